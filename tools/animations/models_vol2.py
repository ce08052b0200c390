"""Drawing models of Volume II, transverse stability: the centre of gravity,
the metacentre, GM and GZ, free surface, list and loll, the GZ curve, cross
curves, the criteria and the inclining experiment."""

from page import (BLUE, BODY, FAINT, FLOOR, GOLD, GOLD_LINE, HANGS, INK, LEVEL, NAVY, NOTE, RED, SIGNED_GM, SIGNED_GZ,
                  SIGNED_RM, small_angle_holds, deck_edge_holds, SOFT, TEAL, WATER, Plot, R, V, circle,
                  group, line, model, n, note, path, point, rect, section_hull, svg, text, waves)


def sea(wly, x1=520):
    """The sea up to x1: short of a graph drawn beside the ship, so that the
    waterline does not run across the graph."""
    return rect(0, wly, x1, 300 - wly, WATER, opacity=0.16) + line(0, wly, x1, wly, WATER, 1.6)


def heeled(hb, depth, r, k, inside=""):
    """A section group (id hull) placed by hullAt in the page; ship coordinates
    with the keel centre at the origin."""
    return group("hull", path(section_hull(hb, depth, r, k), NAVY, 1.8, "#FFFFFF")
                 + line(0, 6, 0, -depth * k - 26, FAINT, 1.2, "4 3") + inside)


# ---------------------------------------------------------------------------
# KG by moments (chapter 14).

def _kg_svg(p):
    k = 13
    body = (path(section_hull(10, 14, 1.5, k), NAVY, 1.8, "#FFFFFF", extra=' transform="translate(150 270)"')
            + line(150, 276, 150, 50, FAINT, 1.2, "4 3")
            + rect(0, 0, 0, 0, GOLD_LINE, id="hold", opacity=0.5) + rect(0, 0, 0, 0, GOLD_LINE, id="deck", opacity=0.8)
            # The weights' centres named right of the centreline, a line
            # apart; G, which they make, left of it.
            + point("Gl", "g light", NOTE, 150, 270 - 7.5 * k, named=True)
            + point("Gh", "g hold", GOLD, 150, 0, named=True) + point("Gd", "g deck", GOLD, 150, 0, named=True)
            + point("G", "G", RED, 150, 0, "left", named=True)
            + line(290, 270, 290, 0, RED, 1.4, id="kgd") + line(284, 270, 296, 270, RED, 1.4)
            + text(298, 0, "KG", 11, RED, 700, id="kgt")
            + note(20, 22, "Section of a ship 20 m broad; lightship 4000 t, its G 7.50 m above the keel")
            + note(330, 60, "Moments about the keel:") + text(330, 80, "", 10.5, INK, id="m1")
            + text(330, 96, "", 10.5, INK, id="m2") + text(330, 112, "", 10.5, INK, id="m3")
            + text(330, 132, "", 10.5, NAVY, 700, id="m4"))
    return svg(body, "A ship's section with the centres of gravity of her weights")


model("kg_moments",
      vars=[V("cargo", "Hold cargo (t)", 0, 8000, 100, 5000, 0, "the cargo stowed in the hold"),
            V("kgc", "Hold cargo Kg (m)", 1.5, 9, 0.1, 4, 1, "the height of the hold cargo's centre above the keel"),
            V("deck", "Deck cargo (t)", 0, 1500, 50, 600, 0, "containers stowed on deck, centre 15.5 m above the keel")],
      readouts=[R("disp", "Displacement (t)", "lightship and both cargoes"),
                R("mom", "Sum of vertical moments (t m)", "each weight times its height above the keel, added"),
                R("kg", "KG (m)", "sum of moments / displacement")],
      params=dict(light=4000, kgl=7.5, kgd=15.5),
      svg=_kg_svg,
      js=r"""
function (P, C) {
  var k = 13, keel = 270;
  return function (s) {
    var W = C.light + s.cargo + s.deck, m = C.light * C.kgl + s.cargo * s.kgc + s.deck * C.kgd, kg = m / W;
    P.out("disp", W, 0); P.out("mom", m, 0); P.out("kg", kg, 2);
    // The cargo's block centred on its Kg, between the tank top (1.2 m) and
    // the main deck (14 m).
    var hh = 2 * Math.min(s.kgc - 1.2, 14 - s.kgc, 6.2) * k * Math.min(1, 0.25 + s.cargo / 8000);
    P.a("hold", { x: 40, y: keel - s.kgc * k - hh / 2, width: 220, height: hh });
    // The deck stack 3 m high on the main deck, its centre at Kg 15.5 m; its
    // length grows with the weight, 180 units at 1500 t.
    var wd = 180 * s.deck / 1500, hd = 2 * (C.kgd - 14) * k;
    P.a("deck", { x: 150 - wd / 2, y: keel - 14 * k - hd, width: wd, height: hd });
    P.at("Gh", 150, keel - s.kgc * k); P.at("Gd", 150, keel - C.kgd * k); P.at("G", 150, keel - kg * k);
    spreadLabels(P, ["Gl", "Gh", "Gd"], [keel - C.kgl * k, keel - s.kgc * k, keel - C.kgd * k], 15, 276);
    P.a("kgd", { y2: keel - kg * k }); P.a("kgt", { y: keel - kg * k / 2 });
    P.t("m1", "lightship  4000 x 7.50 = 30000 t m");
    P.t("m2", "hold  " + fx(s.cargo, 0) + " x " + fx(s.kgc, 1) + " = " + fx(s.cargo * s.kgc, 0) + " t m");
    P.t("m3", "deck  " + fx(s.deck, 0) + " x 15.5 = " + fx(s.deck * C.kgd, 0) + " t m");
    P.t("m4", "KG = " + fx(m, 0) + " / " + fx(W, 0) + " = " + fx(kg, 2) + " m");
  };
}""")


def _rise_svg(p):
    k, ex = p["k"], p["ex"]
    top = 260 - 0.4 * ex * k  # 0.4 m of KG above the first
    body = (path(section_hull(10, p["depth"], 1.5, k), NAVY, 1.8, "#FFFFFF", extra=' transform="translate(160 270)"')
            + line(160, 276, 160, 50, FAINT, 1.2, "4 3")
            + rect(180, 0, 50, 22, GOLD, id="wt") + text(205, 0, "300 t", 10, "#FFFFFF", 700, "middle", id="wtt")
            + point("G", "G", RED, 160, 0, "left")
            + note(330, 40, f"G, drawn {ex:g} times larger:")
            + line(400, top, 400, 260, FAINT, 1) + text(392, top + 4, f"{p['kg0'] + 0.4:.2f}", 9.5, NOTE, anchor="end")
            + text(392, 264, f"{p['kg0']:.2f}", 9.5, NOTE, anchor="end")
            + path("", RED, 2, id="gp") + text(412, 0, "", 11, RED, 700, id="gpt")
            + note(20, 22, "Ship of 10 000 t, KG 7.20 m: 300 t hoisted from the tank top to just under the upper deck"))
    return svg(body, "A weight lifted inside a ship and the rise of G")


model("g_rise",
      vars=[V("h", "Height of the weight above the keel (m)", 1.5, 13, 0.1, 1.5, 1, "where the 300 t weight is")],
      readouts=[R("hv", "Height of the weight above the keel (m)", "how high the weight has been lifted"),
                R("rise", "Rise of G (m)", "weight x distance lifted / displacement"),
                R("kg", "KG (m)", "the ship's centre of gravity above the keel")],
      params=dict(W=10000, w=300, kg0=7.2, h0=1.5, k=13, ex=40, depth=14),
      svg=_rise_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var rise = C.w * (s.h - C.h0) / C.W, kg = C.kg0 - C.w * C.h0 / C.W + C.w * s.h / C.W;
    kg = C.kg0 + rise;
    P.out("hv", s.h, 1); P.out("rise", rise, 3); P.out("kg", kg, 3);
    var y = 270 - C.k * s.h;
    P.a("wt", { y: y - 11 }); P.a("wtt", { y: y + 4 });
    P.at("G", 160, 270 - C.k * kg);
    var yp = 260 - (kg - C.kg0) * C.ex * C.k;
    P.d("gp", arrowPath(440, yp, 404, yp, 7)); P.a("gpt", { x: 444, y: yp + 4 }); P.t("gpt", "KG " + fx(kg, 3) + " m");
  };
}""")


# ---------------------------------------------------------------------------
# Shifting weights and suspended weights (chapter 15).

def _shift_svg(p):
    k = 12
    body = (path(section_hull(10, 14, 1.5, k), NAVY, 1.8, "#FFFFFF", extra=' transform="translate(170 270)"')
            + line(170, 276, 170, 70, FAINT, 1.2, "4 3")
            + rect(0, 0, 34, 18, GOLD_LINE, id="w0", opacity=0.3) + rect(0, 0, 34, 18, GOLD_LINE, id="w1")
            + path("", GOLD, 1.6, id="wm", dash="4 3")
            + point("G", "G", RED, 170, 270 - 7 * k, "left", named=True) + path("", RED, 2.2, id="gg")
            + point("G1", "G1", RED, 170, 0, "left", named=True)
            + note(20, 22, "Ship of 8000 t; the weight starts 4 m above the keel, 2 m to port of the centreline")
            + note(20, 290, f"G's movement drawn {p['ex']:g} times larger; it is parallel to the movement of the weight"))
    return svg(body, "A weight shifted inside a ship and G moving parallel to it")


model("g_shift",
      vars=[V("w", "Weight shifted (t)", 0, 400, 10, 200, 0, "the weight moved"),
            V("dz", "Distance moved {side} (m)", -2.5, 9, 0.5, 6, 1, "how far it moves up or down",
              sides=("down", "up", ""), either="up or down"),
            V("dy", "Distance moved {side} (m)", -6, 10, 0.5, 10, 1, "how far it moves across",
              sides=("to port", "to starboard", ""), either="to port or to starboard")],
      readouts=[R("gz", "Shift of G {side} (m)", "weight x vertical distance / displacement", ("down", "up"), either="up or down"),
                R("gy", "Shift of G {side} (m)", "weight x transverse distance / displacement", ("to port", "to starboard"), either="to port or to starboard"),
                R("gg", "Shift of G (m)", "weight x distance moved / displacement, along the weight's path")],
      params=dict(W=8000, kg=7.0, y0=-2, z0=4, ex=20),
      svg=_shift_svg,
      js=r"""
function (P, C) {
  var k = 12, cx = 170, keel = 270;
  return function (s) {
    var gz = s.w * s.dz / C.W, gy = s.w * s.dy / C.W;
    P.out("gz", gz, 3); P.out("gy", gy, 3); P.out("gg", Math.sqrt(gz * gz + gy * gy), 3);
    var x0 = cx + C.y0 * k, y0 = keel - C.z0 * k, x1 = cx + (C.y0 + s.dy) * k, y1 = keel - (C.z0 + s.dz) * k;
    P.a("w0", { x: x0 - 17, y: y0 - 9 }); P.a("w1", { x: x1 - 17, y: y1 - 9 });
    P.d("wm", arrowPath(x0, y0, x1, y1, 7));
    var gx = cx, gy0 = keel - C.kg * k, g1x = gx + gy * k * C.ex, g1y = gy0 - gz * k * C.ex;
    P.d("gg", arrowPath(gx, gy0, g1x, g1y, 7)); P.at("G1", g1x, g1y);
    spreadLabels(P, ["G", "G1"], [gy0, g1y], 15, 290, [labelSpan(gx, 1, true), labelSpan(g1x, 2, true)]);
  };
}""")


def _susp_svg(p):
    k = 8
    cx, wly = 180, 200
    # The boom turns with the ship; the fall and its load hang from the head
    # in the drawing's own frame, plumb whatever the list.
    body = (heeled(p["hb"], p["depth"], 1.2, k,
                   line(-4 * k, -p["depth"] * k, -4 * k, -24 * k, INK, 2) + path("", INK, 2, id="boom", extra=BODY))
            + sea(wly) + waves(0, 520, wly)
            + path("", NOTE, 1, id="fall", extra=HANGS) + rect(0, 0, 24, 14, GOLD_LINE, id="load", extra=HANGS)
            + point("G", "G", RED)
            + note(20, 22, "Ship 9000 t, KG 7.20 m, KM 8.30 m; a 60 t load hoisted by the ship's own derrick")
            + note(20, 290, "While the load hangs its weight acts at the derrick head")
            + text(500, 50, "", 12, NAVY, 700, "end", id="ph"))
    return svg(body, "A derrick lifting a load: the weight acts at the head of the derrick")


model("suspended",
      vars=[V("p", "Progress of the lift", 0, 1, 0.01, 0, 2, "rest, hoist, then swing outboard")],
      readouts=[R("h", "Height of the load above the keel (m)", "where the load itself is"),
                R("kg", "KG (m)", "with the load's weight acting at the derrick head once it is lifted"),
                R("th", "Angle of list (°)", "when the derrick swings outboard: tan = w x outreach / (W x GM)")],
      params=dict(W=9000, w=60, kg0=7.2, km=8.3, head=22, h0=2, out=14, hb=9, depth=12, holds=small_angle_holds("th")),
      svg=_susp_svg,
      js=r"""
function (P, C) {
  var k = 8, cx = 180, wly = 200, d = 6;
  return function (s) {
    var p = s.p, lifted = p > 0.15, hoist = clamp((p - 0.15) / 0.45, 0, 1), swing = clamp((p - 0.6) / 0.4, 0, 1);
    var h = C.h0 + hoist * (C.head - 3 - C.h0), y = swing * C.out, hook = lifted ? h : C.head - 3 - (p / 0.15) * (C.head - 3 - C.h0);
    var ks = C.kg0 - C.w * C.h0 / C.W, kg = lifted ? ks + C.w * C.head / C.W : C.kg0;
    var gm = C.km - kg, th = Math.atan(C.w * y / (C.W * gm)) / DEG, words = rangeWords(th, C.depth - d, C.hb, C.holds);
    P.out("h", h, 1); P.out("kg", kg, 3); P.out("th", th, 1); P.verdict(words, words !== "");
    clearRange(P, th, C.depth - d, C.hb, C.holds);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + d * k) });
    P.d("boom", poly([[-4 * k, -14 * k], [y * k, -C.head * k]]));
    var top = heel(cx, wly, th, y * k, (C.head - d) * k);
    P.d("fall", poly([top, [top[0], top[1] + (C.head - hook) * k]]));
    P.a("load", { x: top[0] - 12, y: top[1] + (C.head - h) * k - 7 });
    var g = heel(cx, wly, th, 0, (kg - d) * k);
    P.at("G", g[0], g[1]);
    P.t("ph", !lifted ? "the hook comes down to the load" : swing > 0 ? "swinging outboard" : "hoisting: G has jumped up");
  };
}""")


# ---------------------------------------------------------------------------
# The metacentre through small angles (chapter 16).

def _small_svg(p):
    k = p["k"]
    body = (heeled(p["B"] / 2, p["D"], 0, k) + sea(150) + waves(0, 520, 150)
            + path("", TEAL, 1.2, id="arc", dash="3 3")
            + line(0, 0, 0, 0, NAVY, 1.1, "4 3", id="vert")
            + point("B0", "B", NOTE, 0, 0, "left", named=True) + point("B", "B1", TEAL, named=True)
            + point("G", "G", GOLD, 0, 0, "left", named=True) + point("M", "M", NAVY, named=True) + point("Z", "Z", GOLD, named=True)
            + line(0, 0, 0, 0, GOLD, 2.4, id="gz") + path("", TEAL, 1.8, id="bA") + path("", INK, 1.8, id="wA")
            # The lever at true scale is a few pixels: G, M and Z again, larger.
            + rect(420, 40, 94, 236, "#FFFFFF", FAINT, 1)
            + text(467, 54, f"G, M, Z x{p['inset'] / p['k']:g}", 10, NOTE, 700, "middle")
            + line(0, 0, 0, 0, NAVY, 1.1, "4 3", id="ivert") + line(0, 0, 0, 0, NOTE, 1.1, id="igm")
            + line(0, 0, 0, 0, GOLD, 2.4, id="igz")
            + point("iG", "G", GOLD, 0, 0, "left", named=True) + point("iM", "M", NAVY, 0, 0, "left", named=True)
            + point("iZ", "Z", GOLD, named=True)
            + text(20, 290, "", 11, NAVY, 700, id="verd")
            + note(20, 22, p["title"])
            + note(20, 38, f"Ship drawn at {p['k']:g} units per m; in the box G, M and Z at {p['inset']:g} units per m"))
    return svg(body, "A ship heeled through a small angle with G, B, M and Z")


_SMALL_JS = r"""
function (P, C) {
  var k = C.k, cx = 230, wly = 150;
  return function (s) {
    var d = C.d, kb = d / 2, bm = C.B * C.B / (12 * d), km = kb + bm, kg = s.kg, gm = km - kg;
    var th = s.th, t = Math.tan(th * DEG);
    var gzw = Math.sin(th * DEG) * (gm + bm * t * t / 2), gzs = gm * Math.sin(th * DEG);
    var W = C.L * C.B * d * 1.025, gz = C.wall ? gzw : gzs;
    P.out("thv", th, 1); P.out("gm", gm, 2); P.out("gzs", gzs, 3); P.out("gz", gz, 3); P.out("rm", W * gz, 0);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + d * k) });
    // B moves out to the low side: BM tan, rising BM tan^2 / 2 (wall-sided).
    var b1 = heel(cx, wly, th, bm * t * k, (kb + bm * t * t / 2 - d) * k), b0 = heel(cx, wly, th, 0, (kb - d) * k);
    var g = heel(cx, wly, th, 0, (kg - d) * k), m = heel(cx, wly, th, 0, (km - d) * k);
    P.at("B", b1[0], b1[1]); P.at("B0", b0[0], b0[1]); P.at("G", g[0], g[1]); P.at("M", m[0], m[1]);
    P.at("Z", b1[0], g[1]);
    // Each letter on the side of its dot away from the nearest other dot.
    var z = [b1[0], g[1]], dots = { B0: b0, B: b1, G: g, M: m, Z: z };
    var away = function (n, chars, left) {
      return sideAway(P, n, dots[n][0], dots[n][1], Object.keys(dots).filter(function (o) { return o !== n; })
        .map(function (o) { return dots[o]; }), chars, left);
    };
    spreadLabels(P, ["B0", "B", "G", "M", "Z"], [b0[1], b1[1], g[1], m[1], g[1]], 15, 290,
      [away("B0", 1, true), away("B", 2, false), away("G", 1, true), away("M", 1, false), away("Z", 1, false)]);
    P.a("gz", { x1: g[0], y1: g[1], x2: b1[0], y2: g[1] });
    P.a("vert", { x1: b1[0], y1: b1[1] + 30, x2: b1[0], y2: Math.min(m[1], b1[1]) - 16 });
    var a0 = -Math.min(th, 0) - 16, arc = [];
    for (var i = 0; i <= 20; i++) {
      var a = (-16 + 32 * i / 20) * DEG, tt = Math.tan(a);
      var q = heel(cx, wly, th, bm * tt * k, (kb + bm * tt * tt / 2 - d) * k);
      arc.push(q);
    }
    P.d("arc", poly(arc)); void a0;
    // The box: G fixed, M along the heeled centreline, Z level with G on
    // the vertical through B1, GZ from G (the readout's lever): at small
    // angles that vertical passes through M, further out a little beyond it.
    var ik = C.inset, igx = 462, igy = 262 - Math.min(Math.max(-gm, 0), 2.5) * ik;
    var sn = Math.sin(th * DEG), cs = Math.cos(th * DEG), imx = igx + gm * ik * sn, imy = igy - gm * ik * cs;
    var izx = igx + gz * ik;
    P.at("iG", igx, igy); P.at("iM", imx, imy); P.at("iZ", izx, igy);
    // Each letter on the side away from the dot nearest it: with G above M,
    // Z stands left of G, level with it.
    var iG = [igx, igy], iM = [imx, imy], iZ = [izx, igy];
    spreadLabels(P, ["iG", "iM", "iZ"], [igy, imy, igy], 15, 290,
      [sideAway(P, "iG", igx, igy, [iM, iZ], 1, true), sideAway(P, "iM", imx, imy, [iG, iZ], 1, true),
       sideAway(P, "iZ", izx, igy, [iG, iM], 1, false)]);
    P.a("igz", { x1: igx, y1: igy, x2: izx, y2: igy }); P.a("igm", { x1: igx, y1: igy, x2: imx, y2: imy });
    P.a("ivert", { x1: izx, y1: Math.min(imy, igy) - 12, x2: izx, y2: Math.max(imy, igy) + 12 });
    P.d("bA", arrowPath(b1[0], b1[1] + 44, b1[0], b1[1] + 4, 7));
    P.d("wA", arrowPath(g[0], g[1], g[0], g[1] + 40, 7));
    // G above M in a wall-sided box: she heels only to her loll, where the
    // lever is nought; past it GM sin θ no longer gives her lever.
    // Beyond her deck edge the wall-sided loll is no answer.
    var loll = gm < 0 ? Math.atan(Math.sqrt(-2 * gm / bm)) / DEG : 90, edge = Math.atan((C.D - d) / (C.B / 2)) / DEG;
    P.t("verd", gm > 0.005 ? "G below M: the couple rights her (stable)" :
      gm >= -0.005 ? "G at M: no righting lever (neutral)" :
      loll > edge ? "G above M: unstable, she heels past her deck edge" :
      th > loll ? "GM sin θ no longer holds: she lolls at " + fx(loll, 1) + "\u00b0" :
      "G above M: unstable, she heels to her loll at " + fx(loll, 1) + "\u00b0");
  };
}"""

model("small_heel",
      vars=[V("th", "Angle of heel (°)", 0, 15, 0.5, 0, 1, "how far she is heeled"),
            V("kg", "KG (m)", 5, 9.5, 0.05, 6.5, 2, "the height of G above the keel")],
      readouts=[R("thv", "Angle of heel (°)", "how far she is heeled"),
                R("gzs", "GM sin θ (m)", "the small-angle righting lever"),
                R("gz", "GZ, wall-sided (m)", "the righting lever of this wall-sided ship: sin θ (GM + BM tan² θ / 2)"),
                R("rm", "Righting moment (t m)", "displacement x GZ")],
      params=dict(k=15, inset=75, d=6, B=18, D=10, L=100, wall=True, title="Box ship 18 m broad at 6 m draught: KB 3.00 m, BM 4.50 m, KM 7.50 m, KG 6.50 m"),
      svg=_small_svg, js=_SMALL_JS)

model("gm_sign",
      vars=[V("kg", "KG (m)", 5, 8.5, 0.05, 6.5, 2, "the height of G above the keel"),
            V("th", "Angle of heel (°)", 2, 12, 0.5, 8, 1, "a small angle of heel")],
      readouts=[R("gm", "GM (m)", "KM - KG; negative when G is above M", signed=SIGNED_GM),
                R("gzs", "GZ = GM sin θ (m)", "the lever of the couple at small angles", signed=SIGNED_GZ),
                R("rm", "Righting moment (t m)", "displacement x GZ; negative is a capsizing moment", signed=SIGNED_RM)],
      params=dict(k=15, inset=75, d=6, B=18, D=10, L=100, wall=False, title="Box ship 18 m broad at 6 m draught, KM 7.50 m: move G past M"),
      svg=_small_svg, js=_SMALL_JS)


# ---------------------------------------------------------------------------
# BM: the wedges, and the waterplane's shape (chapter 17).

def _wedge_svg(p):
    k = 11
    body = (heeled(10, 12, 0, k) + path("", GOLD_LINE, 1, GOLD_LINE, id="em", opacity=0.45)
            + path("", TEAL, 1, TEAL, id="im", opacity=0.4) + sea(140)
            + point("g", "g", GOLD, 0, 0, "left") + point("g1", "g1", TEAL) + path("", GOLD, 1.6, id="ga", dash="4 3")
            + point("B0", "B", NOTE, 0, 0, "left") + point("B", "B1", TEAL) + path("", TEAL, 1.6, id="ba")
            + note(20, 22, "Box 100 m x 20 m at 6 m draught:")
            + note(20, 36, "a wedge comes out on the high side, one goes in on the low side")
            + note(20, 290, "BB1 = v x gg1 / V, parallel to gg1; across the ship it is BM x tan θ"))
    return svg(body, "The wedges of emersion and immersion of a heeled box")


model("wedges",
      vars=[V("th", "Angle of heel (°)", 0, 14, 0.5, 0, 1, "how far she is heeled")],
      readouts=[R("thv", "Angle of heel (°)", "how far she is heeled"),
                R("v", "Wedge volume (m³)", "L x B x B x tan θ / 8, each side"),
                R("gg", "Distance gg1 (m)", "between the centres of the two wedges"),
                R("bb", "Shift of B, BB1 (m)", "wedge volume x gg1 / underwater volume, parallel to gg1"),
                R("bbx", "BB1 across the ship (m)", "BM x tan θ")],
      params=dict(L=100, B=20, d=6),
      svg=_wedge_svg,
      js=r"""
function (P, C) {
  var k = 11, cx = 260, wly = 140, hb = C.B / 2;
  return function (s) {
    var th = s.th, t = Math.tan(th * DEG), v = C.L * C.B * C.B * t / 8, V = C.L * C.B * C.d;
    // g and g1 a third of the way in from the wedges' outer corners: gg1
    // runs 2B / 3 across and B tan θ / 3 up, so BB1 runs BM tan θ across.
    var gg = 2 * C.B / 3 * Math.sqrt(1 + t * t / 4), bb = v * gg / V;
    P.out("thv", th, 1); P.out("v", v, 0); P.out("gg", gg, 3); P.out("bb", bb, 3); P.out("bbx", bb / Math.sqrt(1 + t * t / 4), 3);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + C.d * k) });
    // The wedges in ship coordinates (x across, starboard positive; up above
    // the old waterline's centre). Heeled to starboard, the new waterline is
    // up = x tan θ: the port wedge between it and the old waterline has come
    // out of the water, the starboard wedge above the old waterline has gone in.
    var sc = function (pts) { return pts.map(function (q) { return [q[0] * k, q[1] * k]; }); };
    P.d("em", poly(onScreen(sc([[-hb, 0], [0, 0], [-hb, -hb * t]]), cx, wly, th, 0), true));
    P.d("im", poly(onScreen(sc([[0, 0], [hb, 0], [hb, hb * t]]), cx, wly, th, 0), true));
    var g = heel(cx, wly, th, -2 * hb / 3 * k, -hb * t / 3 * k), g1 = heel(cx, wly, th, 2 * hb / 3 * k, hb * t / 3 * k);
    P.at("g", g[0], g[1]); P.at("g1", g1[0], g1[1]); P.d("ga", arrowPath(g[0], g[1], g1[0], g1[1], 7));
    var b0 = heel(cx, wly, th, 0, -C.d / 2 * k), b1 = heel(cx, wly, th, bb * k, (-C.d / 2 + bb * t / 2) * k);
    P.at("B0", b0[0], b0[1]); P.at("B", b1[0], b1[1]); P.d("ba", arrowPath(b0[0], b0[1], b1[0], b1[1], 6));
  };
}""")


def _wp_svg(p):
    body = (path("", NAVY, 1.8, "#E6F4F1", id="wp") + line(40, 130, 480, 130, NAVY, 1, "6 3")
            + text(484, 126, "axis", 10, NOTE, 400)
            + text(260, 270, "", 11.5, NAVY, 700, "middle", id="it")
            + text(260, 288, "", 10.5, NOTE, 400, "middle", id="ft")
            + note(20, 22, f"Plan of the waterplane, {p['L']:g} m long, drawn at {p['k']:g} units per m both ways")
            + note(20, 36, "BM = its second moment about the centreline / the underwater volume"))
    return svg(body, "Waterplanes of three shapes and their second moments")


model("wp_shapes",
      vars=[V("shape", "Waterplane shape", 0, 2, 1, 0, 0, "the outline of a wall-sided vessel's waterplane",
              options=[(0, "Rectangle"), (1, "Ellipse"), (2, "Diamond")]),
            V("B", "Breadth (m)", 10, 30, 0.5, 20, 1, "the greatest breadth"),
            V("d", "Draught (m)", 2, 12, 0.1, 6, 1, "how deep she floats")],
      readouts=[R("A", "Waterplane area (m²)", "the area of the outline"),
                R("V", "Underwater volume (m³)", "waterplane area x draught, for a wall-sided vessel"),
                R("bm", "BM (m)", "second moment about the centreline / underwater volume")],
      params=dict(L=100, k=4.2),
      svg=_wp_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var L = C.L, B = s.B, f = [[1, 1 / 12], [Math.PI / 4, Math.PI / 64], [0.5, 1 / 48]][s.shape];
    var A = f[0] * L * B, I = f[1] * L * B * B * B, V = A * s.d;
    P.out("A", A, 0); P.out("V", V, 0); P.out("bm", I / V, 2);
    // Length and breadth at the one scale, so that the outline's shape is the ship's.
    var k = C.k, cx = 260, cy = 130, hx = L / 2 * k, hy = B / 2 * k, pts = [];
    for (var i = 0; i <= 72; i++) {
      var a = 2 * Math.PI * i / 72, c = Math.cos(a), sn = Math.sin(a), x, y;
      if (s.shape === 0) { var m = Math.max(Math.abs(c), Math.abs(sn)); x = c / m; y = sn / m; }
      else if (s.shape === 1) { x = c; y = sn; }
      else { var q = Math.abs(c) + Math.abs(sn); x = c / q; y = sn / q; }
      pts.push([cx + x * hx, cy + y * hy]);
    }
    P.d("wp", poly(pts, true));
    P.t("it", "I = " + ["L B\u00b3 / 12", "\u03c0 L B\u00b3 / 64", "L B\u00b3 / 48"][s.shape] + " = " + fx(I, 0) + " m\u2074");
    P.t("ft", "so BM = B\u00b2 / (" + ["12", "16", "24"][s.shape] + " d) = " + fx(I / V, 2) + " m at " + fx(s.d, 1) + " m draught");
  };
}""")


# ---------------------------------------------------------------------------
# GZ at small angles (chapter 18).

GZP = Plot(330, 50, 170, 180, 0, 15, 0, 0.8)


def _gzs_svg(p):
    k = 12
    body = (heeled(8, 11, 1, k) + sea(150, 318) + waves(0, 300, 150)
            + line(0, 0, 0, 0, NAVY, 1.1, "4 3", id="vert")
            + point("G", "G", GOLD, 0, 0, "left", named=True) + point("M", "M", NAVY, named=True)
            + point("Z", "Z", GOLD, named=True) + line(0, 0, 0, 0, GOLD, 2.6, id="gz")
            + GZP.axes([0, 5, 10, 15], [0, 0.2, 0.4, 0.6, 0.8], "heel (°)", "GZ (m)")
            + GZP.clip(path("", GOLD, 2, id="curve") + circle(0, 0, 3.5, GOLD, id="dot"))
            + note(20, 22, "GZ = GM sin θ holds while B moves on an arc about M: up to about 10 to 15 degrees")
            + text(20, 290, "", 11, NAVY, 700, id="rmt"))
    return svg(body, "The righting lever GZ of a ship heeled through a small angle")


model("gz_small",
      vars=[V("gm", "GM (m)", 0.1, 3, 0.05, 1, 2, "the metacentric height"),
            V("th", "Angle of heel (°)", 0, 15, 0.5, 8, 1, "how far she is heeled"),
            V("disp", "Displacement (t)", 5000, 30000, 500, 12000, 0, "her weight")],
      readouts=[R("gz", "GZ (m)", "GM x sin θ"), R("rm", "Righting moment (t m)", "displacement x GZ")],
      params=dict(plot=GZP.js(), kg=6.0, d=5.5),
      svg=_gzs_svg,
      js=r"""
function (P, C) {
  var k = 12, cx = 150, wly = 150, pl = plot(C.plot);
  return function (s) {
    var th = s.th, gz = s.gm * Math.sin(th * DEG);
    P.out("gz", gz, 3); P.out("rm", s.disp * gz, 0);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + C.d * k) });
    var g = heel(cx, wly, th, 0, (C.kg - C.d) * k), m = heel(cx, wly, th, 0, (C.kg + s.gm - C.d) * k);
    P.at("G", g[0], g[1]); P.at("M", m[0], m[1]);
    P.at("Z", m[0], g[1]); P.a("gz", { x1: g[0], y1: g[1], x2: m[0], y2: g[1] });
    spreadLabels(P, ["G", "M", "Z"], [g[1], m[1], g[1]], 15, 290,
      [labelSpan(g[0], 1, true), labelSpan(m[0], 1), labelSpan(m[0], 1)]);
    P.a("vert", { x1: m[0], y1: m[1] - 10, x2: m[0], y2: g[1] + 60 });
    P.d("curve", pl.curve(function (a) { return s.gm * Math.sin(a * DEG); }, 0, 15, 30));
    P.a("dot", { cx: pl.x(th), cy: pl.y(gz) });
    P.t("rmt", "righting moment " + fx(s.disp, 0) + " t x " + fx(gz, 3) + " m = " + fx(s.disp * gz, 0) + " t m");
  };
}""")


# ---------------------------------------------------------------------------
# Free surface (chapter 19).

def _fse_svg(p):
    k = 13
    body = (heeled(9, 11, 1, k, rect(-6 * k, -3.5 * k, 12 * k, 2 * k, "none", NAVY, 1.2, extra=FLOOR + BODY))
            + path("", BLUE, 1, BLUE, id="liq", opacity=0.45, extra=LEVEL)
            + sea(200) + waves(0, 520, 200)
            + line(0, 0, 0, 0, NAVY, 1.1, "4 3", id="vert")
            + note(20, 40, f"G1, Gv and M drawn {p['ex']:g} times further from G than they are")
            + point("G", "G", GOLD, 0, 0, "left") + point("G1", "G1", RED) + point("Gv", "Gv", RED, 0, 0, "left")
            + point("M", "M", NAVY) + point("g", "g", BLUE, 0, 0, "left") + point("g1", "g1", BLUE)
            + note(20, 22, "Ship 6000 t, KM 7.20 m, KG 6.20 m; double-bottom tank 20 m x 12 m, half full of sea water")
            + text(20, 290, "", 11, RED, 700, id="gvt"))
    return svg(body, "Liquid in a slack tank shifting as the ship heels")


model("fse",
      vars=[V("th", "Angle of heel (°)", 0, 8, 0.1, 0, 1, "how far she is heeled")],
      readouts=[R("thv", "Angle of heel (°)", "how far she is heeled"),
                R("gg", "Horizontal shift of G (m)", "GGv x tan θ: the shift the moving liquid makes"),
                R("gzs", "GZ if the tank were frozen solid (m)", "GM solid x sin θ"),
                R("gzf", "GZ with the free surface (m)", "GM fluid x sin θ, smaller")],
      params=dict(W=6000, km=7.2, kg=6.2, l=20, b=12, d=6, ex=10),
      svg=_fse_svg,
      js=r"""
function (P, C) {
  var k = 13, cx = 260, wly = 200, X = C.ex;
  return function (s) {
    var th = s.th, t = Math.tan(th * DEG), fsm = C.l * Math.pow(C.b, 3) / 12 * 1.025, ggv = fsm / C.W;
    var gm = C.km - C.kg, gmf = gm - ggv;
    P.out("thv", th, 1); P.out("gg", ggv * t, 3);
    P.out("gzs", gm * Math.sin(th * DEG), 3); P.out("gzf", gmf * Math.sin(th * DEG), 3);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + C.d * k) });
    var tank = [[-6, 1.5], [6, 1.5], [6, 3.5], [-6, 3.5]].map(function (q) { return [q[0] * k, q[1] * k]; });
    var liq = liquid(tank, 0.5, th);
    P.d("liq", poly(onScreen(liq, cx, wly, th, C.d * k), true));
    // g is the liquid's centre upright, g1 its centre as it lies now.
    var g0c = centroid(liquid(tank, 0.5, 0)), gc = centroid(liq);
    var g0 = heel(cx, wly, th, g0c[0], g0c[1] - C.d * k), g1 = heel(cx, wly, th, gc[0], gc[1] - C.d * k);
    P.at("g", g0[0], g0[1]); P.at("g1", g1[0], g1[1]);
    var G = heel(cx, wly, th, 0, (C.kg - C.d) * k), G1 = heel(cx, wly, th, X * ggv * t * k, (C.kg - C.d) * k);
    var Gv = heel(cx, wly, th, 0, (C.kg + X * ggv - C.d) * k), M = heel(cx, wly, th, 0, (C.kg + X * gm - C.d) * k);
    P.at("G", G[0], G[1]); P.at("G1", G1[0], G1[1]); P.at("Gv", Gv[0], Gv[1]); P.at("M", M[0], M[1]);
    P.a("vert", { x1: G1[0], y1: G1[1] + 30, x2: G1[0], y2: Gv[1] - 20 });
    P.t("gvt", "G acts as if raised to Gv: GGv = FSM / W = " + fx(ggv, 3) + " m at every small angle");
  };
}""")


def _fsm_svg(p):
    body = (rect(40, 60, 0, 0, BLUE, id="tank", opacity=0.25, extra=LEVEL) + rect(40, 60, 0, 0, "none", NAVY, 1.6, id="tankl")
            + path("", NAVY, 1.4, id="divs")
            + note(40, 40, f"Plan of the tank at {p['k']:g} units per m")
            + line(380, 50, 380, 270, FAINT, 1)
            + point("M", "M", NAVY, 380, 0, named=True) + point("G", "G solid", GOLD, 380, 0, "left", named=True)
            + point("Gv", "G fluid", RED, 380, 0, "left", named=True)
            + line(0, 0, 0, 0, RED, 2, id="rise")
            + note(400, 40, "Heights above the keel")
            + rect(448, 60, 68, 200, "none", FAINT, 1) + line(482, 250, 482, 250, RED, 2, id="irise")
            + circle(482, 250, 3.4, GOLD) + circle(482, 250, 3.4, RED, id="iGv")
            + note(482, 274, f"rise x{p['ex']:g}", "middle")
            + text(510, 290, "", 11, NAVY, 700, id="gmt", anchor="end")
            + note(20, 22, "Free surface moment = l b\u00b3 / 12 x liquid density, divided by n\u00b2 for n equal divisions"))
    return svg(body, "A slack tank in plan and the virtual rise of G")


model("fsm",
      vars=[V("l", "Tank length (m)", 5, 30, 0.5, 16, 1, "the tank's length fore and aft"),
            V("b", "Tank breadth (m)", 4, 20, 0.5, 12, 1, "the tank's breadth across the ship"),
            V("rd", "Liquid relative density", 0.80, 1.025, 0.005, 0.95, 3, "fuel oil about 0.95, sea water 1.025"),
            V("n", "Number of longitudinal divisions", 1, 3, 1, 1, 0, "equal tanks side by side",
              options=[(1, "None: one tank"), (2, "One bulkhead: two tanks"), (3, "Two bulkheads: three tanks")]),
            V("W", "Displacement (t)", 4000, 20000, 250, 8000, 0, "the ship's weight"),
            V("gm", "GM solid (m)", 0.3, 2.5, 0.05, 1.0, 2, "the GM before allowing for the free surface")],
      readouts=[R("fsm", "Free surface moment (t m)", "l x b cubed / 12 x density / n squared"),
                R("rise", "Virtual rise of G (m)", "free surface moment / displacement"),
                R("gmf", "GM fluid (m)", "GM solid less the virtual rise", signed=SIGNED_GM)],
      params=dict(km=8.0, k=10, ex=6),
      svg=_fsm_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var fsm = s.l * Math.pow(s.b, 3) / 12 * s.rd / (s.n * s.n), rise = fsm / s.W, gmf = s.gm - rise;
    P.out("fsm", fsm, 0); P.out("rise", rise, 3); P.out("gmf", gmf, 3);
    var w = s.l * C.k, h = s.b * C.k;
    P.a("tank", { width: w, height: h }); P.a("tankl", { width: w, height: h });
    var d = [];
    for (var i = 1; i < s.n; i++) { d.push("M40 " + px(60 + h * i / s.n) + " L" + px(40 + w) + " " + px(60 + h * i / s.n)); }
    P.d("divs", d.length ? d.join(" ") : "M40 60");
    var k = 22, keel = 270, ym = keel - C.km * k, yg = keel - (C.km - s.gm) * k, yv = keel - (C.km - gmf) * k;
    // G fluid where it is; off the drawing it is not shown, and the words
    // below say where it went.
    var onDrawing = yv >= 30 && yv <= 290;
    P.at("M", 380, ym); P.at("G", 380, yg); P.at("Gv", 380, onDrawing ? yv : yg); P.show("Gv", onDrawing);
    // M's letter right of its dot; G fluid's and G solid's left of theirs,
    // kept a line apart: G fluid, the higher, by its dot, G solid lowered
    // under it where the two come close.
    spreadLabels(P, ["Gv", "G"], [onDrawing ? yv : -1000, yg], 15, 1000);
    P.a("rise", { x1: 372, y1: yg, x2: 372, y2: onDrawing ? yv : 30 });
    // The rise again in the box beside, C.ex times larger, from G solid at its
    // foot: there a change of the liquid's density shows; a rise too large
    // for the box runs off its top.
    var iv = 250 - C.ex * k * rise, inBox = iv >= 64;
    P.a("irise", { y2: inBox ? iv : 60 }); P.a("iGv", { cy: inBox ? iv : 250 }); P.show("iGv", inBox);
    // A GM fluid far below zero comes only from a tank broader than so light
    // a ship could carry.
    P.t("gmt", gmf < -1 ? "GM fluid " + fx(gmf, 2) + " m: not a real ship, the tank is too broad for her" :
      gmf > 0 ? "GM fluid " + fx(gmf, 2) + " m" : "G fluid above M: unstable");
  };
}""")


# ---------------------------------------------------------------------------
# List (chapters 20 and 21).

def _list_svg(p):
    k = 11
    body = (heeled(p["hb"], p["depth"], 1, k, rect(0, -p["depth"] * k - 18, 30, 18, GOLD_LINE, id="wt", extra=BODY))
            + sea(150) + waves(0, 520, 150)
            + line(0, 0, 0, 0, NAVY, 1.1, "4 3", id="vert")
            + point("G", "G", GOLD, 0, 0, "left", named=True) + point("G1", "G1", RED, named=True) + point("M", "M", NAVY, named=True)
            + note(20, 22, p["title"]) + text(20, 290, "", 11, NAVY, 700, id="lt"))
    return svg(body, "A ship listed by a weight moved across her deck")


model("list_shift",
      vars=[V("w", "Weight shifted (t)", 0, 300, 5, 100, 0, "the weight moved across the deck"),
            V("dy", "Distance moved {side} (m)", -7, 7, 0.5, 5, 1, "how far it moves across",
              sides=("to port", "to starboard", ""), either="to port or to starboard"),
            V("gm", "GM (m)", 0.3, 2, 0.05, 0.8, 2, "the ship's metacentric height")],
      readouts=[R("gg", "Shift of G {side} (m)", "weight x distance / displacement", ("to port", "to starboard"), either="to port or to starboard"),
                R("th", "Angle of list {side} (°)", "tan = w x d / (W x GM)", ("to port", "to starboard"), either="to port or to starboard")],
      params=dict(W=10000, kg=7.4, d=6, hb=9, depth=11, ex=4, holds=small_angle_holds("th"),
                  title="Ship 10 000 t, KG 7.40 m: a weight moved across the upper deck"),
      svg=_list_svg,
      js=r"""
function (P, C) {
  var k = 11, cx = 260, wly = 150;
  return function (s) {
    var gg = s.w * s.dy / C.W, th = Math.atan(gg / s.gm) / DEG, words = rangeWords(th, C.depth - C.d, C.hb, C.holds);
    P.out("gg", gg, 3); P.out("th", th, 1); P.verdict(words, words !== "");
    clearRange(P, th, C.depth - C.d, C.hb, C.holds);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + C.d * k) });
    var ww = 14 + 26 * s.w / 300;  // drawn centred on where it stands
    P.a("wt", { x: s.dy * k - ww / 2, width: ww });
    // G1 and M drawn C.ex times further from G than they are (small enough to
    // keep M on the drawing at the greatest GM).
    var g1 = heel(cx, wly, th, gg * k * C.ex, (C.kg - C.d) * k), g = heel(cx, wly, th, 0, (C.kg - C.d) * k);
    var m = heel(cx, wly, th, 0, (C.kg + C.ex * s.gm - C.d) * k);
    P.at("G", g[0], g[1]); P.at("G1", g1[0], g1[1]); P.at("M", m[0], m[1]);
    // M's letter (right of its dot, 9 units tall above its foot) kept off
    // the deck line where M comes near the deck: above the line when M is
    // above it, below when under it.
    var deck = heel(cx, wly, th, 0, (C.depth - C.d) * k)[1] + 11 * Math.tan(th * DEG) - m[1], foot = 4;
    if (deck >= foot - 11 && deck <= foot + 2) { foot = deck >= 0 ? Math.min(foot, deck - 3) : deck + 12; }
    P.a("Mt", { y: foot });
    // G1's letter (right of its dot) kept a line below M's where the two
    // stand side by side, as they do at a small GM.
    // G's and G1's letters each on the side away from the other's dot.
    // G's letter, where G1 stands left of it, right of its dot and lowered clear of M's.
    P.a("Gt", { y: sideAway(P, "G", g[0], g[1], [g1], 1, true)[0] > g[0] ? 12 : 4 });
    var mSpan = labelSpan(m[0], 1), gSpan = sideAway(P, "G1", g1[0], g1[1], [g], 2, false), g1y = 4;
    if (mSpan[0] < gSpan[1] + 2 && gSpan[0] < mSpan[1] + 2) { g1y = Math.max(4, m[1] + foot + 15 - g1[1]); }
    P.a("G1t", { y: g1y });
    P.a("vert", { x1: m[0], y1: m[1] - 14, x2: m[0], y2: m[1] + 120 });
    P.t("lt", "She lists until G1 is under M (G1 and M drawn " + fx(C.ex, 0) + " times further from G)");
  };
}""")


def _cure_svg(p):
    k, tw, lo, hi = 10, p["tw"], p["tlo"], p["thi"]
    # The wing tanks' outlines and their ballast are placed by the script,
    # their centres the set distance apart.
    tank = lambda i: rect(0, -hi * k, tw * k, (hi - lo) * k, "none", NAVY, 1.2, id=i, extra=BODY)
    body = (heeled(p["hb"], p["depth"], 1, k, tank("wp") + tank("ws")
                   + rect(0, -lo * k, tw * k, 0, BLUE, id="tp", opacity=0.5, extra=BODY)
                   + rect(0, -lo * k, tw * k, 0, BLUE, id="ts", opacity=0.5, extra=BODY))
            + sea(150) + waves(0, 520, 150) + path("", BLUE, 2, id="tr")
            + note(20, 22, "Ship 12 000 t, 20 m broad, listed to starboard: ballast pumped from low to high wing tank")
            + text(20, 290, "", 11, NAVY, 700, id="ct"))
    return svg(body, "A listed ship and the ballast that brings her upright")


model("list_cure",
      vars=[V("th", "Angle of list (°)", 0.5, 12, 0.5, 5, 1, "the list to be removed"),
            # Wing tanks 2 m broad against the sides of a ship 20 m broad:
            # their centres at most 18 m apart.
            V("dist", "Distance between the wing tanks (m)", 8, 18, 0.5, 18, 1, "the lever of the transfer, between the tanks' centres"),
            V("gm", "GM (m)", 0.3, 2, 0.05, 0.9, 2, "the ship's metacentric height")],
      readouts=[R("lm", "Listing moment (t m)", "W x GM x tan of the list"),
                R("bt", "Ballast to transfer (t)", "listing moment / distance between the tanks")],
      params=dict(W=12000, d=6, hb=10, depth=12, tw=2, tlo=1, thi=3.5, holds=small_angle_holds("lm", "bt")),
      svg=_cure_svg,
      js=r"""
function (P, C) {
  var k = 10, cx = 260, wly = 150;
  return function (s) {
    var lm = C.W * s.gm * Math.tan(s.th * DEG), bt = lm / s.dist, words = rangeWords(s.th, C.depth - C.d, C.hb, C.holds);
    P.out("lm", lm, 0); P.out("bt", bt, 1); P.verdict(words, words !== "");
    clearRange(P, s.th, C.depth - C.d, C.hb, C.holds);
    P.a("hull", { transform: hullAt(cx, wly, s.th, wly + C.d * k) });
    // Each tank centred dist / 2 from the centreline, port and starboard.
    var xs = s.dist / 2 * k, half = C.tw / 2 * k;
    P.a("wp", { x: -xs - half }); P.a("tp", { x: -xs - half });
    P.a("ws", { x: xs - half }); P.a("ts", { x: xs - half });
    // The level in the low wing tank gives the ballast to move, the tank
    // drawn full at 200 t (more than that fills it).
    var full = (C.thi - C.tlo) * k, h = full * clamp(bt / 200, 0.05, 1);
    P.a("ts", { y: -C.tlo * k - h, height: h }); P.a("tp", { y: -C.tlo * k - 2, height: 2 });
    var up = (C.tlo + C.thi) / 2, a = heel(cx, wly, s.th, xs, -(C.d - up) * k), b = heel(cx, wly, s.th, -xs, -(C.d - up) * k);
    P.d("tr", arrowPath(a[0], a[1], b[0], b[1], 8));
    P.t("ct", "Move " + fx(bt, 1) + " t from starboard to port and she comes upright");
  };
}""")


# ---------------------------------------------------------------------------
# Heavy lifts (chapter 22).

def _derrick_svg(p):
    k = 7
    # The boom turns with the ship; the fall and the load hang from its head
    # in the drawing's own frame, plumb whatever the list.
    body = (heeled(9, 11, 1, k, line(-5 * k, -11 * k, -5 * k, -30 * k, INK, 2.2) + path("", INK, 2, id="boom", extra=BODY))
            + sea(200) + waves(0, 520, 200)
            + path("", NOTE, 1, id="fall", extra=HANGS) + rect(0, 0, 22, 14, GOLD_LINE, id="load", extra=HANGS)
            + point("G", "G1", RED)
            + note(20, 22, "Ship 9000 t, KG 7.50 m, KM 8.60 m, lifting from a quay on her starboard side")
            + text(20, 290, "", 11, NAVY, 700, id="vt"))
    return svg(body, "A heavy lift at the critical instant")


model("derrick",
      vars=[V("w", "Load (t)", 10, 150, 5, 80, 0, "the weight of the lift"),
            V("out", "Outreach from the centreline (m)", 0, 20, 0.5, 15, 1, "how far outboard the derrick head is"),
            V("h", "Derrick head height above keel (m)", 18, 32, 0.5, 24, 1, "where the load's weight acts while it hangs")],
      readouts=[R("o", "Outreach from the centreline (m)", "how far outboard the load hangs"),
                R("kg1", "KG when the load hangs (m)", "with the load's weight at the derrick head"),
                R("gm1", "GM when the load hangs (m)", "KM - KG at that instant"),
                R("th", "Angle of list (°)", "tan = w x outreach / ((W + w) x GM)")],
      params=dict(W=9000, kg=7.5, km=8.6, d=6.5, hb=9, depth=11, holds=small_angle_holds("th")),
      svg=_derrick_svg,
      js=r"""
function (P, C) {
  var k = 7, cx = 200, wly = 200;
  return function (s) {
    var W1 = C.W + s.w, kg1 = (C.W * C.kg + s.w * s.h) / W1, gm1 = C.km - kg1;
    var th = Math.atan(s.w * s.out / (W1 * gm1)) / DEG, words = rangeWords(th, C.depth - C.d, C.hb, C.holds);
    P.out("o", s.out, 1); P.out("kg1", kg1, 3); P.out("gm1", gm1, 3); P.out("th", th, 1); P.verdict(words, words !== "");
    var past = clearRange(P, th, C.depth - C.d, C.hb, C.holds);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + C.d * k) });
    P.d("boom", poly([[-5 * k, -12 * k], [s.out * k, -s.h * k]]));
    // The load (2 m deep) hangs at most 8 m of fall under the head, just
    // clear of what lies under it: her deck where it hangs over her, else
    // the quay, a metre above the water.
    var top = heel(cx, wly, th, s.out * k, (s.h - C.d) * k), under = wly - k;
    var dl = heel(cx, wly, th, -C.hb * k, (C.depth - C.d) * k), dr = heel(cx, wly, th, C.hb * k, (C.depth - C.d) * k);
    [top[0] - 11, top[0] + 11].forEach(function (x) {
      if (x >= dl[0] && x <= dr[0]) { under = Math.min(under, dl[1] + (dr[1] - dl[1]) * (x - dl[0]) / (dr[0] - dl[0]) - k); }
    });
    var fall = clamp(under - 14 - top[1], 0, 8 * k);
    P.d("fall", poly([top, [top[0], top[1] + fall]]));
    P.a("load", { x: top[0] - 11, y: top[1] + fall });
    var g = heel(cx, wly, th, 0, (kg1 - C.d) * k);
    P.at("G", g[0], g[1]);
    P.t("vt", (past ? "Listed past the small angles" : fx(th, 1) === "0.0" ? "Upright" :
      "List " + fx(th, 1) + "\u00b0 to starboard") + "; the derrick head " + fx((wly - top[1]) / k, 1) + " m above the water");
  };
}""")


# ---------------------------------------------------------------------------
# Loll (chapter 23).

LOLLP = Plot(340, 60, 160, 130, 0, 40, -0.25, 0.4)


def _loll_svg(p):
    k = 14
    # The centre double-bottom tank is drawn only where it is filled.
    tank = rect(-4 * k, -2 * k, 8 * k, 2 * k, "none", NAVY, 1.1, extra=FLOOR + BODY) if p["cure"] else ""
    body = (heeled(8, 10, 0.8, k, tank)
            + path("", BLUE, 1, BLUE, id="liq", opacity=0.5, extra=LEVEL)
            + sea(150, 328) + waves(0, 320, 150)
            # Near the loll M stands a few units from G: a white ring keeps the dots two.
            + point("G", "G", GOLD, 0, 0, "left", named=True) + point("M", "M", NAVY, ring=True, named=True)
            + LOLLP.axes([0, 10, 20, 30, 40], [-0.2, -0.1, 0, 0.1, 0.2, 0.3, 0.4], "heel (°)", "GZ (m)")
            + LOLLP.clip(path("", GOLD, 2, id="curve") + circle(0, 0, 3.5, RED, id="dot"))
            + note(20, 22, p["title"]) + text(20, 290, "", 11, NAVY, 700, id="vt"))
    return svg(body, "A box barge lolled over, with her GZ curve")


_LOLL_JS = r"""
function (P, C) {
  var k = 14, cx = 170, wly = 150, pl = plot(C.plot);
  return function (s) {
    var W = C.W0, kgs = s.kg === undefined ? C.kg0 : s.kg, fsm = 0, w = 0, fill = 0;
    if (C.cure) {
      fill = s.p; w = C.cap * fill; W = C.W0 + w;
      kgs = (C.W0 * C.kg0 + w * (2 * fill / 2)) / W;
      fsm = fill > 0 && fill < 1 ? C.tl * Math.pow(C.tb, 3) / 12 * 1.025 : 0;
    }
    var d = W / (C.L * C.B * 1.025), kb = d / 2, bm = C.B * C.B / (12 * d), km = kb + bm, kg = kgs + fsm / W;
    var gm = km - kg, th = gm < 0 ? Math.atan(Math.sqrt(-2 * gm / bm)) / DEG : 0;
    var settle = gm < 0 ? 2 * -gm / Math.cos(th * DEG) : gm, words = deckEdgeWords(th, C.depth - d, C.B / 2, C.holds);
    P.verdict(words, words !== "");
    P.out("w", w, 0); P.out("gm", gm, 3); P.out("th", th, 1); P.out("gms", settle, 3);
    var past = clearRange(P, th, C.depth - d, C.B / 2, C.holds);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + d * k) });
    var tank = [[-4 * k, 0], [4 * k, 0], [4 * k, 2 * k], [-4 * k, 2 * k]];
    P.d("liq", fill > 0 ? poly(onScreen(liquid(tank, fill, th), cx, wly, th, d * k), true) : "M0 0");
    var g = heel(cx, wly, th, 0, (kg - d) * k), m = heel(cx, wly, th, 0, (km - d) * k);
    P.at("G", g[0], g[1]); P.at("M", m[0], m[1]);
    sideAway(P, "G", g[0], g[1], [m], 1, true); sideAway(P, "M", m[0], m[1], [g], 1, false);
    // The wall-sided lever drawn as far as it holds, to her deck edge.
    var edge = Math.atan((C.depth - d) / (C.B / 2)) / DEG;
    P.d("curve", pl.curve(function (a) { var t = Math.tan(a * DEG); return Math.sin(a * DEG) * (gm + bm * t * t / 2); }, 0, edge, 60));
    P.show("dot", !past); P.a("dot", { cx: pl.x(past ? 0 : th), cy: pl.y(0) });
    P.t("vt", gm > 0.002 ? "GM positive: she floats upright" : past ? "GM negative: unstable, she heels past her deck edge" :
      gm < -0.002 ? "GM negative: she lolls to " + fx(th, 1) + "\u00b0, where GZ is zero" : "GM zero: neutral");
  };
}"""

model("loll",
      vars=[V("kg", "KG (m)", 6.2, 7.4, 0.02, 6.8, 2, "the height of G above the keel")],
      readouts=[R("gm", "Initial GM (m)", "KM - KG; negative means loll", signed=SIGNED_GM),
                R("th", "Angle of loll (°)", "tan = square root of (2 x -GM / BM)"),
                R("gms", "GM where she settles (m)", "upright GM, or 2 x -GM / cos of the loll angle")],
      params=dict(L=100, B=16, depth=10, W0=9840, kg0=6.8, cure=False, holds=deck_edge_holds("th", "gms"), plot=LOLLP.js(), cap=0, tl=0, tb=0,
                  title="Box barge 100 m x 16 m at 6.00 m: KB 3.00 m, BM 3.56 m, KM 6.56 m"),
      svg=_loll_svg, js=_LOLL_JS)

model("loll_cure",
      vars=[V("p", "Share of the tank filled", 0, 1, 0.01, 0, 2, "how full the double-bottom tank is")],
      readouts=[R("w", "Ballast run in (t)", "sea water in the centre double-bottom tank"),
                R("gm", "GM fluid (m)", "KM less KG, with the tank's free surface while it is slack", signed=SIGNED_GM),
                R("th", "Angle of loll (°)", "where she lies while GM is negative")],
      params=dict(L=100, B=16, depth=10, W0=9840, kg0=6.75, cure=True, holds=deck_edge_holds("th"), plot=LOLLP.js(), cap=30 * 8 * 2 * 1.025, tl=30, tb=8,
                  title="Box barge 100 m x 16 m x 10 m, KG 6.75 m, lolled; the centre tank 30 m x 8 m x 2 m is filled"),
      svg=_loll_svg, js=_LOLL_JS)


# ---------------------------------------------------------------------------
# The GZ curve from KN (chapters 24 and 27).

KN_ANGLES = [0, 5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90]
KN_VALUES = [0, 0.72, 1.45, 2.18, 2.90, 4.30, 5.45, 6.25, 6.75, 6.95, 6.90, 6.60]
# From -1.8 to 1.8 m: KN 6.60 m less the greatest KG, 8.40 m, at 90 degrees,
# and the top of the curve at the least KG, 1.66 m.
GZP2 = Plot(60, 40, 420, 190, 0, 90, -1.8, 1.8)


def _gzc_svg(p):
    pl = GZP2
    body = (pl.axes([0, 10, 20, 30, 40, 50, 60, 70, 80, 90], [-1.8, -1.2, -0.6, 0, 0.6, 1.2, 1.8], "angle of heel (°)",
                    "GZ (m)")
            + pl.clip(path("", NAVY, 1.2, id="tan", dash="5 3") + path("", GOLD, 2.4, id="curve")
                      + circle(0, 0, 4, RED, id="mx") + circle(0, 0, 4, NAVY, id="vs")
                      + text(0, 0, "max GZ", 10, RED, 700, "middle", id="mxt")
                      + text(0, 0, "vanishing", 10, NAVY, 700, "middle", id="vst"))
            + note(60, 22, "Ship at 12 000 t, KM 8.20 m: GZ = KN - KG sin θ; the dashed line rises GM at 57.3°")
            + note(60, 292, "KN read from the ship's cross curves at 12 000 t"))
    return svg(body, "A GZ curve from the cross curves")


_GZ_COMMON = r"""
  var kn = spline(C.angles, C.kn), pl = plot(C.plot);
  function gzAt(kg, a) { return kn(a) - kg * Math.sin(a * DEG); }
  function features(kg) {
    var best = -1e9, at = 0, vs = null;
    for (var a = 0; a <= 90; a += 0.1) { var g = gzAt(kg, a); if (g > best) { best = g; at = a; } }
    for (a = at; a <= 90; a += 0.1) { if (gzAt(kg, a) < 0) { vs = a; break; } }
    // vs stays null when GZ is still positive at 90 degrees: the curve
    // vanishes beyond the cross curves' range, at no angle they can give.
    return { max: best, at: at, vs: vs };
  }
"""

model("gz_curve",
      vars=[V("kg", "KG (m)", 6.0, 8.4, 0.02, 7.4, 2, "the height of G above the keel")],
      readouts=[R("gm", "GM (m)", "KM - KG, the slope of the curve at the start", signed=SIGNED_GM),
                R("gz30", "GZ at 30° (m)", "KN at 30 degrees less KG sin 30"),
                R("max", "Maximum GZ (m)", "the top of the curve"),
                R("at", "Angle of maximum GZ (°)", "where the top is"),
                R("vs", "Angle of vanishing stability (°)", "where the curve comes back to zero")],
      params=dict(angles=KN_ANGLES, kn=KN_VALUES, km=8.2, plot=GZP2.js()),
      svg=_gzc_svg,
      js=r"""
function (P, C) {""" + _GZ_COMMON + r"""
  return function (s) {
    var f = features(s.kg), gm = C.km - s.kg;
    P.out("gm", gm, 2); P.out("gz30", gzAt(s.kg, 30), 3); P.out("max", f.max, 3); P.out("at", f.at, 1);
    if (f.vs === null) { P.none("vs"); } else { P.out("vs", f.vs, 1); }
    // With G above M she lies at the angle where the curve climbs back
    // through zero; a GM only a little below zero may leave the curve from
    // the cross curves above zero from the start.
    var loll = null;
    if (gm < -0.002) { for (var a = 0.1; a <= 90 && gzAt(s.kg, a) < 0; a += 0.1) { loll = a + 0.1; } }
    P.verdict(f.vs === null ? "GZ is still positive at 90°: the angle of vanishing stability lies beyond 90 degrees" :
              gm >= -0.002 ? "" : loll === null ? "GM negative: unstable upright, with a loll too small to read off the curve" :
              "GM negative: she lolls to " + fx(loll, 1) + "\u00b0, where GZ is zero", gm < -0.002);
    P.show("vs", f.vs !== null); P.show("vst", f.vs !== null);
    P.d("curve", pl.curve(function (a) { return gzAt(s.kg, a); }, 0, 90, 90));
    // The tangent at the start rises GM at 57.3 degrees: drawn that far, or
    // to the frame's edge where GM is larger than the axis.
    var tx = Math.abs(gm) > 1e-9 ? Math.min(57.3, 57.3 * (gm > 0 ? C.plot.ymax : C.plot.ymin) / gm) : 57.3;
    P.d("tan", poly([[pl.x(0), pl.y(0)], [pl.x(tx), pl.y(gm * tx / 57.3)]]));
    // The top's name over its dot, or under it where the frame's top is too near.
    var my = pl.y(f.max);
    // Each name centred under or over its dot, kept inside the frame.
    var inside = function (x, half) { return clamp(x, C.plot.x0 + half + 2, C.plot.x0 + C.plot.w - half - 2); };
    P.a("mx", { cx: pl.x(f.at), cy: my }); P.a("mxt", { x: inside(pl.x(f.at), 18), y: my - 18 >= C.plot.y0 ? my - 9 : my + 17 });
    var vx = pl.x(f.vs === null ? 90 : f.vs);
    P.a("vs", { cx: vx, cy: pl.y(0) }); P.a("vst", { x: inside(vx, 26), y: pl.y(0) + 16 });
  };
}""")

# From -2 to 2 m: KN 6.60 m less 8.40 m at 90 degrees, and the top of the
# curve at the least KG, 1.66 m.
GZB = Plot(300, 50, 200, 170, 0, 90, -2, 2)


def _gzb_svg(p):
    k = 9
    body = (heeled(9, 12, 1, k) + sea(150, 288)
            + point("K", "K", INK, 0, 0, "left") + point("G", "G", GOLD, 0, 0, "left")
            + line(0, 0, 0, 0, TEAL, 1.4, "5 3", id="bl") + line(0, 0, 0, 0, TEAL, 2, id="knl")
            + line(0, 0, 0, 0, GOLD, 2.6, id="gzl")
            + text(0, 0, "KN", 10.5, TEAL, 700, "middle", id="knt") + text(0, 0, "GZ", 10.5, GOLD, 700, "middle", id="gzt")
            + GZB.axes([0, 30, 60, 90], [-2, -1, 0, 1, 2], "heel (°)", "GZ (m)")
            + GZB.clip(path("", GOLD, 2.2, id="curve") + circle(0, 0, 3.5, GOLD, id="dot"))
            + note(20, 22, "Ship at 12 000 t, KG as set: at each angle GZ = KN - KG sin θ"))
    return svg(body, "Building a GZ curve angle by angle from KN and KG sin θ")


model("gz_build",
      vars=[V("th", "Angle of heel (°)", 0, 90, 1, 0, 0, "the angle being worked"),
            V("kg", "KG (m)", 6.0, 8.4, 0.02, 7.4, 2, "the height of G above the keel")],
      readouts=[R("thv", "Angle of heel (°)", "the angle being worked"),
                R("kn", "KN (m)", "read from the cross curves"),
                R("ks", "KG sin θ (m)", "the correction for G above K"),
                R("gz", "GZ (m)", "KN - KG sin θ", signed=SIGNED_GZ)],
      params=dict(angles=KN_ANGLES, kn=KN_VALUES, km=8.2, plot=GZB.js(), d=6.5),
      svg=_gzb_svg,
      js=r"""
function (P, C) {""" + _GZ_COMMON + r"""
  var k = 9, cx = 150, wly = 150;
  return function (s) {
    var th = s.th, knv = kn(th), ks = s.kg * Math.sin(th * DEG), gz = knv - ks;
    P.out("thv", th, 0); P.out("kn", knv, 2); P.out("ks", ks, 2); P.out("gz", gz, 3);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + C.d * k) });
    var K = heel(cx, wly, th, 0, -C.d * k), G = heel(cx, wly, th, 0, (s.kg - C.d) * k);
    P.at("K", K[0], K[1]); P.at("G", G[0], G[1]);
    var xb = K[0] + knv * k;
    P.a("bl", { x1: xb, y1: 40, x2: xb, y2: 290 });
    // Each lever's name at its middle, or clear to the right of the point's
    // own letter (left of the point) where the lever is short.
    var mk = (K[0] + xb) / 2, mg = (G[0] + xb) / 2;
    P.a("knl", { x1: K[0], y1: K[1], x2: xb, y2: K[1] }); P.a("knt", { x: mk - K[0] < 24 ? K[0] + 22 : mk, y: K[1] + 14 });
    P.a("gzl", { x1: G[0], y1: G[1], x2: xb, y2: G[1] }); P.a("gzt", { x: Math.abs(mg - G[0]) < 24 ? G[0] + 22 : mg, y: G[1] - 7 });
    P.d("curve", pl.curve(function (a) { return gzAt(s.kg, a); }, 0, Math.max(th, 0.5), Math.max(2, Math.round(th))));
    P.a("dot", { cx: pl.x(th), cy: pl.y(gz) });
  };
}""")


# ---------------------------------------------------------------------------
# The wall-sided formula (chapter 25).

# From -0.4 to 1.6 m: GM sin θ at GM -0.5 m and 30 degrees is -0.25 m, the
# wall-sided lever at GM 1.5 m and BM 8 m 1.42 m.
WSP = Plot(60, 40, 420, 200, 0, 30, -0.4, 1.6)


def _ws_svg(p):
    pl = WSP
    body = (pl.axes([0, 5, 10, 15, 20, 25, 30], [-0.4, 0, 0.4, 0.8, 1.2, 1.6], "angle of heel (°)", "GZ (m)")
            + pl.clip(path("", NAVY, 1.8, id="cs", dash="6 3") + path("", GOLD, 2.4, id="cw")
                      + line(0, 40, 0, 240, RED, 1, "3 3", id="cur") + circle(0, 0, 3.5, NAVY, id="ds")
                      + circle(0, 0, 3.5, GOLD, id="dw"))
            + text(470, 60, "wall-sided", 10.5, GOLD, 700, "end") + text(470, 74, "GM sin θ", 10.5, NAVY, 700, "end")
            + note(60, 22, "GZ = sin θ (GM + BM tan² θ / 2) holds while the side is vertical where the water meets it")
            + text(60, 290, "", 10.5, RED, 700, id="ph"))
    return svg(body, "The wall-sided GZ against GM sin θ")


model("wallsided",
      vars=[V("gm", "GM (m)", -0.5, 1.5, 0.05, 0.4, 2, "the initial metacentric height"),
            V("bm", "BM (m)", 1, 8, 0.1, 4, 1, "the metacentric radius"),
            V("th", "Angle of heel (°)", 0, 30, 0.5, 15, 1, "the angle to compare at")],
      readouts=[R("gzs", "GZ by GM sin θ (m)", "the small-angle lever", signed=SIGNED_GZ),
                R("gzw", "Wall-sided GZ (m)", "sin θ (GM + BM tan² θ / 2)", signed=SIGNED_GZ),
                R("diff", "Difference (m)", "what the small-angle formula leaves out: sin θ x BM tan² θ / 2")],
      params=dict(plot=WSP.js()),
      svg=_ws_svg,
      js=r"""
function (P, C) {
  var pl = plot(C.plot);
  return function (s) {
    var f = function (a) { var t = Math.tan(a * DEG); return Math.sin(a * DEG) * (s.gm + s.bm * t * t / 2); };
    var g = function (a) { return s.gm * Math.sin(a * DEG); };
    P.out("gzs", g(s.th), 3); P.out("gzw", f(s.th), 3); P.out("diff", f(s.th) - g(s.th), 3);
    P.d("cs", pl.curve(g, 0, 30, 60)); P.d("cw", pl.curve(f, 0, 30, 60));
    P.a("cur", { x1: pl.x(s.th), x2: pl.x(s.th) });
    P.a("ds", { cx: pl.x(s.th), cy: pl.y(g(s.th)) }); P.a("dw", { cx: pl.x(s.th), cy: pl.y(f(s.th)) });
    P.t("ph", s.th > 15 ? "Beyond the small-angle range: GM sin θ holds only to about 15°" : "");
  };
}""")


# ---------------------------------------------------------------------------
# Cross curves (chapter 26).

CC_DISP = [6000, 9000, 12000, 15000, 18000]
CC_KN = {15: [2.35, 2.22, 2.18, 2.17, 2.19], 30: [4.55, 4.40, 4.30, 4.22, 4.15], 45: [6.20, 6.00, 5.88, 5.72, 5.55],
         60: [7.10, 6.92, 6.75, 6.55, 6.33], 75: [7.30, 7.12, 6.95, 6.74, 6.50], 90: [7.00, 6.82, 6.60, 6.38, 6.15]}
CCP = Plot(60, 40, 330, 200, 6000, 18000, 0, 8)


def _cc_svg(p):
    pl = CCP
    out = [pl.axes(CC_DISP, [0, 2, 4, 6, 8], "displacement (t)", "KN (m)")]
    # Each curve's name at its right-hand end; where the ends crowd, the
    # names are spread 11 apart about their ends' mean height.
    groups = [[(pl.y(vals[-1]) + 4, a)] for a, vals in sorted(CC_KN.items(), key=lambda kv: -kv[1][-1])]

    def spread(g):
        mean = sum(y for y, _ in g) / len(g)
        return [mean + 11 * (i - (len(g) - 1) / 2) for i in range(len(g))]

    merged = True
    while merged:
        merged = False
        for i in range(len(groups) - 1):
            if spread(groups[i])[-1] + 11 > spread(groups[i + 1])[0]:
                groups[i:i + 2] = [groups[i] + groups[i + 1]]
                merged = True
                break
    at = {a: y for g in groups for y, (_, a) in zip(spread(g), g)}
    for a, vals in CC_KN.items():
        pts = " ".join(("M" if i == 0 else "L") + f"{n(pl.x(d))} {n(pl.y(v))}" for i, (d, v) in enumerate(zip(CC_DISP, vals)))
        out.append(path(pts, TEAL if a % 30 == 0 else NAVY, 1.6))
        out.append(text(pl.x(18000) + 4, at[a], f"{a}°", 10, NAVY, 700))
        out.append(circle(0, 0, 3.2, RED, id=f"d{a}"))
    out.append(line(0, 40, 0, 240, RED, 1.2, "4 3", id="cur"))
    out.append(note(60, 22, "Cross curves of stability: KN against displacement for six angles of heel"))
    out.append(text(404, 212, "", 10, NAVY, 700, id="gt1") + text(404, 228, "", 10, NAVY, 700, id="gt2"))
    return svg("".join(out), "Cross curves of stability")


model("cross_curves",
      vars=[V("disp", "Displacement (t)", 6000, 18000, 100, 10500, 0, "the displacement to read the curves at"),
            V("kg", "KG (m)", 6.0, 8.4, 0.02, 7.4, 2, "the height of G above the keel")],
      readouts=[R("k30", "KN at 30° (m)", "read up from the displacement"),
                R("k45", "KN at 45° (m)", "read up from the displacement"),
                R("k60", "KN at 60° (m)", "read up from the displacement"),
                R("gz30", "GZ at 30° (m)", "KN at 30 less KG sin 30", signed=SIGNED_GZ),
                R("gz60", "GZ at 60° (m)", "KN at 60 less KG sin 60", signed=SIGNED_GZ)],
      params=dict(disp=CC_DISP, kn={str(a): v for a, v in CC_KN.items()}, plot=CCP.js()),
      svg=_cc_svg,
      js=r"""
function (P, C) {
  var pl = plot(C.plot);
  function kn(a, d) { return interp(C.disp.map(function (x, i) { return [x, C.kn[a][i]]; }), d, 1); }
  return function (s) {
    var k30 = kn("30", s.disp), k45 = kn("45", s.disp), k60 = kn("60", s.disp);
    P.out("k30", k30, 2); P.out("k45", k45, 2); P.out("k60", k60, 2);
    P.out("gz30", k30 - s.kg * 0.5, 3); P.out("gz60", k60 - s.kg * Math.sin(60 * DEG), 3);
    P.a("cur", { x1: pl.x(s.disp), x2: pl.x(s.disp) });
    ["15", "30", "45", "60", "75", "90"].forEach(function (a) { P.a("d" + a, { cx: pl.x(s.disp), cy: pl.y(kn(a, s.disp)) }); });
    P.t("gt1", "KG sin 30 = " + fx(s.kg * 0.5, 2) + " m");
    P.t("gt2", "KG sin 60 = " + fx(s.kg * Math.sin(60 * DEG), 2) + " m");
  };
}""")


# ---------------------------------------------------------------------------
# The intact stability criteria (chapter 27).

# From -0.4 to 1.2 m: the top of the curve at the least KG, 1.09 m, and its
# foot at 60 degrees at the greatest, -0.35 m.
CRP = Plot(50, 44, 264, 196, 0, 60, -0.4, 1.2)


def _crit_svg(p):
    pl = CRP
    out = [pl.axes([0, 10, 20, 30, 40, 50, 60], [-0.4, -0.2, 0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2], "angle of heel (°)", "GZ (m)"),
           pl.clip(path("", TEAL, 0, TEAL, id="a1", opacity=0.25) + path("", GOLD_LINE, 0, GOLD_LINE, id="a2", opacity=0.35)
                   + path("", GOLD, 2.4, id="curve")), line(pl.x(0), pl.y(0.2), pl.x(60), pl.y(0.2), RED, 1, "3 3"),
           text(pl.x(60) + 4, pl.y(0.2) + 3, "0.20 m", 9.5, RED, 400)]
    names = ["Area 0-30° ≥ 0.055 m.rad", "Area 0-40° ≥ 0.090 m.rad", "Area 30-40° ≥ 0.030 m.rad",
             "GZ ≥ 0.20 m at 30° or more", "Max GZ at 25° or more", "GM ≥ 0.15 m"]
    for i, nm in enumerate(names):
        out.append(text(322, 52 + 21 * i, nm, 10, INK))
        out.append(text(510, 52 + 21 * i, "", 10.5, TEAL, 700, "end", id=f"c{i}"))
    out.append(note(50, 18, "Ship at 12 000 t: areas by Simpson's first rule at 5 degree intervals (divided by 57.3)"))
    return svg("".join(out), "A GZ curve held against the intact stability criteria")


model("criteria",
      vars=[V("kg", "KG (m)", 6.8, 8.2, 0.02, 7.5, 2, "the height of G above the keel")],
      readouts=[R("a30", "Area 0 to 30° (m.rad)", "under the curve up to 30 degrees"),
                R("a40", "Area 0 to 40° (m.rad)", "under the curve up to 40 degrees"),
                R("a3040", "Area 30° to 40° (m.rad)", "between 30 and 40 degrees"),
                R("gz30", "GZ at 30° (m)", "the lever at 30 degrees"),
                R("at", "Angle of maximum GZ (°)", "where the curve peaks"),
                R("gm", "GM (m)", "KM - KG")],
      params=dict(angles=KN_ANGLES, kn=KN_VALUES, km=8.2, plot=CRP.js()),
      svg=_crit_svg,
      js=r"""
function (P, C) {""" + _GZ_COMMON + r"""
  function areaTo(kg, a, n) { return simpson(function (x) { return gzAt(kg, x); }, 0, a, n) / 57.3; }
  return function (s) {
    var a30 = areaTo(s.kg, 30, 6), a40 = areaTo(s.kg, 40, 8), a3040 = a40 - a30, gz30 = gzAt(s.kg, 30);
    var f = features(s.kg), gm = C.km - s.kg, past30 = gz30;
    // A GZ of 0.20 m at 30 degrees or any greater angle.
    for (var a = 30; a <= 90; a += 0.1) { past30 = Math.max(past30, gzAt(s.kg, a)); }
    P.out("a30", a30, 4); P.out("a40", a40, 4); P.out("a3040", a3040, 4); P.out("gz30", gz30, 3);
    P.out("at", f.at, 1); P.out("gm", gm, 2);
    var ok = [a30 >= 0.055, a40 >= 0.09, a3040 >= 0.03, past30 >= 0.2, f.at >= 25, gm >= 0.15], fails = 0;
    for (var i = 0; i < 6; i++) {
      P.t("c" + i, ok[i] ? "OK" : "NOT OK"); P.a("c" + i, { fill: ok[i] ? "#12776B" : "#C0392B" });
      if (!ok[i]) { fails++; }
    }
    var g = function (a) { return Math.max(0, gzAt(s.kg, a)); };
    P.d("curve", pl.curve(function (a) { return gzAt(s.kg, a); }, 0, 60, 60));
    P.d("a1", pl.curve(g, 0, 30, 30) + " L" + px(pl.x(30)) + " " + px(pl.y(0)) + " Z");
    P.d("a2", pl.curve(g, 30, 40, 10) + " L" + px(pl.x(40)) + " " + px(pl.y(0)) + " L" + px(pl.x(30)) + " " + px(pl.y(0)) + " Z");
    P.verdict(fails ? "Does not comply: " + fails + " of the six criteria failed" : "Complies with all six criteria", fails > 0);
  };
}""")


# ---------------------------------------------------------------------------
# The inclining experiment (chapter 28).

def _incl_svg(p):
    k = 9
    hb, depth = p["hb"], p["depth"]
    # The weight 1.8 m across, so that the longest shift (16 m) still ends on
    # the 18 m deck; its first place, faint, at the deck's port edge.
    body = (heeled(hb, depth, 1, k, rect(0, -depth * k - 16, 16, 16, GOLD_LINE, id="wt", extra=BODY)
                   + rect(-hb * k + 1, -depth * k - 16, 16, 16, GOLD_LINE, id="wt0", opacity=0.3, extra=BODY))
            + sea(170) + waves(0, 520, 170)
            # The pendulum hangs in the hold from under the deck, its bob
            # over a batten fixed across the ship near the tank top.
            + line(0, 0, 0, 0, INK, 1.4, id="pend", extra=HANGS) + circle(0, 0, 5, INK, id="bob", extra=HANGS)
            + line(0, 0, 0, 0, NAVY, 2, id="batten", extra=BODY) + line(0, 0, 0, 0, RED, 2, id="defl", extra=BODY)
            + note(20, 22, f"Ship 4500 t at the experiment, KM 7.20 m; the heel is drawn {p['ex']:g} times larger")
            + text(20, 290, "", 11, NAVY, 700, id="it"))
    return svg(body, "The inclining experiment: a weight moved across and a pendulum's deflection")


model("inclining",
      vars=[V("w", "Test weight (t)", 5, 30, 1, 20, 0, "the weight moved across the deck"),
            V("dist", "Distance the weight is shifted (m)", 4, 16, 0.5, 10, 1, "how far it moves across"),
            V("tgm", "True GM (m)", 1, 4, 0.01, 2.37, 2, "the ship's GM, which the experiment sets out to find"),
            # Hung half a metre under her 11 m deck, the longest pendulum
            # ends 1 m above her keel.
            V("lp", "Pendulum length (m)", 4, 9.5, 0.5, 8, 1, "from the point of suspension to the batten")],
      readouts=[R("defl", "Pendulum deflection (cm)", "how far the plumb bob moves along the batten, read to the millimetre"),
                R("th", "Angle of heel (°)", "tan = deflection / pendulum length"),
                R("gm", "GM (m)", "w x d / (W x tan θ)"),
                R("kg", "KG (m)", "KM - GM, the KG at the experiment")],
      params=dict(W=4500, km=7.2, d=5.5, hb=9, depth=11, ex=5, holds=small_angle_holds("gm", "kg")),
      svg=_incl_svg,
      js=r"""
function (P, C) {
  var k = 9, cx = 230, wly = 170;
  return function (s) {
    // The ship heels by the true GM; the pendulum shows it, read to the
    // millimetre, and GM is worked back from the reading as in the experiment.
    var defl = Math.round(s.lp * 1000 * s.w * s.dist / (C.W * s.tgm)) / 10;
    var t = defl / 100 / s.lp, th = Math.atan(t) / DEG, gm = s.w * s.dist / (C.W * t);
    var words = rangeWords(th, C.depth - C.d, C.hb, C.holds);
    P.out("defl", defl, 1); P.out("th", th, 2); P.out("gm", gm, 3); P.out("kg", C.km - gm, 3); P.verdict(words, words !== "");
    clearRange(P, th, C.depth - C.d, C.hb, C.holds);
    var shown = th * C.ex;
    P.a("hull", { transform: hullAt(cx, wly, shown, wly + C.d * k) });
    P.a("wt", { x: (-C.hb + s.dist) * k + 1 });
    // Hung 2 m to port of the centreline, half a metre under the deck, at
    // true length: the bob, plumb, swings out along the batten under it
    // (the heel drawn C.ex times larger, and the deflection with it).
    var px0 = -2, up = C.depth - 0.5 - C.d, len = s.lp * k, top = heel(cx, wly, shown, px0 * k, up * k);
    var bx = top[0], by = top[1] + len, along = s.lp * Math.sin(shown * DEG);
    P.a("pend", { x1: top[0], y1: top[1], x2: bx, y2: by }); P.a("bob", { cx: bx, cy: by });
    // The batten just under the bob, where the bob stands in her frame.
    var low = (up - s.lp * Math.cos(shown * DEG) - 0.8) * k, b0 = heel(cx, wly, shown, (px0 - 1.5) * k, low);
    var b1 = heel(cx, wly, shown, (px0 + Math.max(along, 0) + 1.5) * k, low);
    P.a("batten", { x1: b0[0], y1: b0[1], x2: b1[0], y2: b1[1] });
    var d0 = heel(cx, wly, shown, px0 * k, low + 3), d1 = heel(cx, wly, shown, (px0 + along) * k, low + 3);
    P.a("defl", { x1: d0[0], y1: d0[1], x2: d1[0], y2: d1[1] });
    P.t("it", "GM = " + fx(s.w, 0) + " x " + fx(s.dist, 1) + " / (4500 x " + fx(t, 4) + ") = " + fx(gm, 3) + " m");
  };
}""")
