"""Drawing models of Volume III: dry docking, bilging, grain, wind and rolling,
longitudinal strength, squat and interaction, heel when turning and water on
a vehicle deck."""

from page import (BLUE, BODY, FAINT, FLOOR, GOLD, GOLD_LINE, INK, LEVEL, NAVY, NOTE, RED, SIGNED_GM, SIGNED_GZ,
                  small_angle_holds, SOFT, TEAL, WATER, Plot, R, V, circle,
                  group, line, model, n, note, path, point, rect, section_hull, svg, text, waves)
from models_vol1 import hull_profile, superstructure
from models_vol2 import GZP2, KN_ANGLES, KN_VALUES, _GZ_COMMON, heeled, sea


# ---------------------------------------------------------------------------
# Dry docking (chapter 29).

DOCK = dict(L=140, mctc=200, tpc=25, lcf=68, f0=5.0, a0=6.2, W=12000, km=8.4, gm0=1.2)


def _dock_svg(p):
    lp, dp, kx = 400, 110, 400 / p["L"]
    blocks = "".join(rect(56 + 25 * i, 262, 14, 14, "#B9A77A", NAVY, 1) for i in range(17))
    body = (rect(20, 276, 480, 20, "#D9DEE4") + blocks
            + group("ship", path(hull_profile(lp, dp), NAVY, 1.8, "#FFFFFF") + superstructure(dp))
            + rect(0, 0, 520, 0, WATER, id="seaf", opacity=0.16) + line(0, 0, 520, 0, WATER, 1.6, id="sea")
            + path("", RED, 2.4, id="pA") + text(52, 273, "P", 12, RED, 700, "end")
            + note(20, 22, "Ship 140 m, trimmed 1.20 m by the stern, MCTC 200 t m/cm, LCF 68 m from aft")
            + note(20, 38, f"Lengths at {kx:.1f} units per m, heights and trim at {p['kv']:g} units per m "
                           f"({p['kv'] / kx:.1f} times larger)")
            + text(500, 60, "", 12, NAVY, 700, "end", id="ph"))
    return svg(body, "A ship settling onto the keel blocks of a dry dock")


_DOCK_JS = r"""
function (P, C) {
  var kv = C.kv, ax = 62, blockTop = 262;
  return function (s) {
    var p = s.p, trim0 = (C.a0 - C.f0) * 100, part = C.after ? Math.min(1, p / 0.6) : p;
    var t = trim0 * part, P1 = C.mctc * t / C.lcf, fall = C.after ? Math.max(0, p - 0.6) / 0.4 * 0.3 : 0;
    var Pt = P1 + C.tpc * fall * 100, trim = trim0 - t;
    var da = C.a0 - (P1 / C.tpc + t * C.lcf / C.L) / 100 - fall;
    var loss = Pt * C.km / C.W, gm = C.gm0 - loss;
    P.out("P", Pt, 1); P.out("trim", trim, 1); P.out("da", da, 3); P.out("loss", loss, 3); P.out("gm", gm, 3);
    // The keel rises trim x kv over the 400 px of her length.
    var ang = Math.atan(trim / 100 * kv / 400) / DEG, wy = blockTop - da * kv;
    P.a("ship", { transform: "translate(" + px(ax) + " " + px(blockTop) + ") rotate(" + px(-ang) + " 0 0)" });
    P.a("sea", { y1: wy, y2: wy }); P.a("seaf", { y: wy, height: 276 - wy });
    var len = 12 + 60 * Pt / 1200;
    P.d("pA", arrowPath(ax + 4, blockTop + 30, ax + 4, blockTop + 30 - len, 8));
    P.t("ph", part < 1 ? "pivoting on the after block" : fall > 0 ? "on the blocks all along: water still falling" :
      "critical instant: on the blocks all along");
  };
}"""

model("dock_trim",
      vars=[V("p", "Progress of the docking", 0, 1, 0.01, 0, 2, "how far the water has been pumped out")],
      readouts=[R("P", "Upthrust P (t)", "MCTC x trim removed / distance of the block from the LCF"),
                R("trim", "Trim remaining (cm)", "what is left of the first trim by the stern"),
                R("da", "Draught aft (m)", "the water over the after block: bodily rise and trim change both take it off")],
      params=dict(DOCK, after=False, kv=10),
      svg=_dock_svg, js=_DOCK_JS)


def _dock_gm_svg(p):
    k = 11
    body = (heeled(10, 12, 1, k) + sea(150) + waves(0, 520, 150)
            + rect(150, 0, 220, 8, "#B9A77A", NAVY, 1, id="blk")
            + path("", RED, 2.4, id="pA") + text(0, 0, "P", 12, RED, 700, id="pt")
            + point("G", "G", GOLD, 260, 0, "left")
            + group("M0", circle(0, 0, 6, "none", stroke=NOTE, width=1.6) + text(-9, 4, "M", 12.5, NOTE, 700, "end"),
                    "translate(260 0)")
            + point("M", "M1", NAVY, 260, 0, named=True)
            + note(20, 22, "Ship 12 000 t, KM 8.40 m, GM 1.20 m: the upthrust takes GM away as P x KM / W")
            + note(20, 38, f"GM and its loss drawn {p['ex']:g} times larger; M1 is the effective metacentre")
            + text(20, 290, "", 11, NAVY, 700, id="ph"))
    return svg(body, "The loss of GM while a ship takes the blocks")


model("dock_gm",
      vars=[V("p", "Progress of the docking", 0, 1, 0.01, 0, 2, "how far the water has been pumped out")],
      readouts=[R("P", "Upthrust P (t)", "the load on the keel blocks"),
                R("loss", "Virtual loss of GM (m)", "P x KM / W"),
                R("gm", "GM (m)", "the effective GM: first GM less the loss")],
      params=dict(DOCK, after=True, ex=5),
      svg=_dock_gm_svg,
      js=r"""
function (P, C) {
  var k = 11, cx = 260, wly = 150, d = 5.6;
  return function (s) {
    var p = s.p, trim0 = (C.a0 - C.f0) * 100, part = Math.min(1, p / 0.6), t = trim0 * part;
    var P1 = C.mctc * t / C.lcf, fall = Math.max(0, p - 0.6) / 0.4 * 0.3, Pt = P1 + C.tpc * fall * 100;
    var loss = Pt * C.km / C.W, gm = C.gm0 - loss;
    P.out("P", Pt, 1); P.out("loss", loss, 3); P.out("gm", gm, 3);
    var keel = wly + (d - fall) * k;
    P.a("hull", { transform: hullAt(cx, wly, 0, keel) });
    P.a("blk", { y: keel });
    var len = 12 + 60 * Pt / 1200;
    P.d("pA", arrowPath(cx, keel + 8 + len, cx, keel + 8, 8)); P.a("pt", { x: cx + 8, y: keel + 14 + len / 2 });
    var yg = keel - (C.km - C.gm0) * k;
    P.at("G", cx, yg); P.at("M0", cx, yg - C.gm0 * k * C.ex); P.at("M", cx, yg - gm * k * C.ex);
    // The first M a ring with its letter to the left; the new one a dot
    // inside it at first, its letter to the right, moved off the deck line
    // where the line would run through it.
    var deck = keel - 12 * k, m1 = yg - gm * k * C.ex, lab = m1 + 4;
    if (lab + 3 > deck - 2 && lab - 12 < deck + 2) { lab = m1 < deck ? deck - 5 : deck + 14; }
    P.a("Mt", { y: lab - m1 });
    P.t("ph", part < 1 ? "trim coming off: P grows with the trim removed" : fall > 0 ?
      "after the critical instant: P grows by TPC for every centimetre the water falls" : "critical instant");
  };
}""")


def _crit_svg(p):
    body = (rect(40, 250, 440, 14, "#B9A77A", NAVY, 1)
            + group("ship", path(hull_profile(400, 60), NAVY, 1.8, "#FFFFFF") + superstructure(60), "translate(60 250)")
            + path("", RED, 2.4, id="pA") + text(36, 262, "P", 12, RED, 700, "end")
            + circle(0, 226, 4, TEAL, id="F") + text(0, 244, "F", 11, TEAL, 700, "middle", id="Ft")
            + line(64, 280, 0, 280, NAVY, 1.2, id="ld") + text(0, 294, "", 10.5, NAVY, 700, "middle", id="lt")
            + note(20, 22, "At the critical instant the whole trim has come off onto the after block")
            + note(20, 38, "Ship 12 000 t, KM 8.40 m, GM 1.20 m before docking"))
    return svg(body, "The upthrust at the critical instant of docking")


model("dock_crit",
      vars=[V("trim", "Trim by the stern on entering (cm)", 20, 200, 5, 120, 0, "the trim she enters the dock with"),
            V("l", "Distance of the after block from the LCF (m)", 55, 75, 0.5, 68, 1, "the lever of the upthrust"),
            V("mctc", "MCTC (t m/cm)", 120, 300, 5, 200, 0, "moment to change trim one centimetre")],
      readouts=[R("P", "Upthrust at the critical instant (t)", "MCTC x trim / distance from the LCF"),
                R("loss", "Virtual loss of GM (m)", "P x KM / W"),
                R("gm", "GM at the critical instant (m)", "the GM left when she takes the blocks all along")],
      params=DOCK,
      svg=_crit_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var Pt = s.mctc * s.trim / s.l, loss = Pt * C.km / C.W;
    P.out("P", Pt, 1); P.out("loss", loss, 3); P.out("gm", C.gm0 - loss, 3);
    var xf = 60 + s.l * 400 / C.L, len = 12 + 29 * Pt / 1000;
    P.a("F", { cx: xf }); P.a("Ft", { x: xf });
    P.d("pA", arrowPath(64, 250 + len, 64, 250, 8));
    P.a("ld", { x2: xf }); P.a("lt", { x: (64 + xf) / 2 }); P.t("lt", "l = " + fx(s.l, 1) + " m");
  };
}""")


# ---------------------------------------------------------------------------
# Bilging (chapters 30 to 32).

def _bilge_mid_svg(p):
    k = 3.6
    body = (rect(260 - p["L"] * p["kx"] / 2, 0, p["L"] * p["kx"], 0, "#FFFFFF", NAVY, 1.8, id="hull")
            + rect(0, 0, 0, 0, BLUE, id="flood", opacity=0.45)
            + rect(0, 0, 0, 0, "none", NAVY, 1.4, id="comp")
            + rect(0, 0, 520, 0, WATER, id="seaf", opacity=0.16) + line(0, 0, 520, 0, WATER, 1.6, id="sea")
            + line(20, 0, 500, 0, NOTE, 1, "5 4", id="old")
            + note(20, 22, "Box barge 120 m x 18 m x 12 m, KG 6.00 m; a compartment amidships open to the sea")
            + note(20, 280, f"Lengths at {p['kx']:g} units per m, heights at {p['kv']:g} units per m "
                            f"({p['kv'] / p['kx']:.1f} times larger)")
            + note(20, 294, "Dashed: the waterline before bilging")
            + text(20, 266, "", 11.5, NAVY, 700, id="ph"))
    return svg(body, "A box barge bilged amidships: the compartment floods and she sinks bodily")


model("bilge_mid",
      vars=[V("l", "Length of the compartment (m)", 6, 30, 1, 18, 0, "the bilged compartment's length"),
            V("mu", "Permeability", 0.60, 1.00, 0.05, 0.85, 2, "the share of the space the sea can fill"),
            V("d", "Draught before bilging (m)", 3, 8, 0.1, 6, 1, "the even-keel draught before the damage"),
            V("f", "Flooding progress", 0, 1, 0.01, 1, 2, "how far the water has risen inside the compartment")],
      readouts=[R("s", "Sinkage (m)", "lost buoyancy / intact waterplane area: μ l d / (L - μ l)"),
                R("d2", "Draught after bilging (m)", "first draught plus the sinkage"),
                R("gm0", "GM before bilging (m)", "d / 2 + B² / (12 d) - KG"),
                R("gm1", "GM after bilging (m)", "new KB plus the intact waterplane's BM, less KG"),
                R("win", "Water in the compartment (t)", "the sea that has run in so far"),
                R("dn", "Draught (m)", "the barge's draught at this moment")],
      params=dict(L=120, B=18, D=12, kg=6.0, kx=3.6, kv=18, keel=252),
      svg=_bilge_mid_svg,
      js=r"""
function (P, C) {
  var k = C.kx, kv = C.kv;
  return function (s) {
    var L = C.L, B = C.B, ml = s.mu * s.l, sink = ml * s.d / (L - ml), d2 = s.d + sink;
    var gm0 = s.d / 2 + B * B / (12 * s.d) - C.kg;
    var bm1 = B * B * (L - ml) / (12 * L * s.d), gm1 = d2 / 2 + bm1 - C.kg;
    // While it floods the water inside stands at h and she floats at d + mu l h / L (the water's weight).
    var h = s.f * d2, dn = s.d + ml * h / L, win = s.mu * s.l * B * h * 1.025;
    P.out("s", sink, 3); P.out("d2", d2, 3); P.out("gm0", gm0, 3); P.out("gm1", gm1, 3);
    P.out("win", win, 0); P.out("dn", dn, 3);
    // Her keel drawn at C.keel once she has settled, the sea at her final
    // draught above it: as the compartment floods she sinks to it.
    var keel = C.keel - (d2 - dn) * kv, wl = keel - dn * kv, deck = keel - C.D * kv, cx = 260, cl = s.l * k;
    P.a("hull", { y: deck, height: C.D * kv });
    P.a("comp", { x: cx - cl / 2, y: deck, width: cl, height: C.D * kv });
    P.a("flood", { x: cx - cl / 2, y: keel - h * kv, width: cl, height: h * kv });
    P.a("sea", { y1: wl, y2: wl }); P.a("seaf", { y: wl, height: 300 - wl });
    P.a("old", { y1: keel - s.d * kv, y2: keel - s.d * kv });
    P.t("ph", s.f < 1 ? "flooding: the water inside is below the sea" : "settled: the water inside is level with the sea");
  };
}""")


def _bilge_end_svg(p):
    lp, dp, wl = p["L"] * p["kx"], p["D"] * p["kv"], p["d"] * p["kv"]
    body = (group("ship", rect(0, -dp, lp, dp, "#FFFFFF", NAVY, 1.8)
                  + line(0, -wl, lp, -wl, NOTE, 1, "5 4")
                  + rect(0, -dp, 0, dp, "none", NAVY, 1.4, id="comp") + path("", BLUE, 1, BLUE, id="flood", opacity=0.45)
                  + circle(0, -wl, 4, TEAL, id="F") + text(0, -wl - 10, "F1", 11, TEAL, 700, "middle", id="Ft"))
            + rect(0, 150, 520, 150, WATER, opacity=0.16) + line(0, 150, 520, 150, WATER, 1.6) + waves(0, 520, 150)
            + text(30, 50, "", 11.5, NAVY, 700, "start", id="ta") + text(490, 50, "", 11.5, NAVY, 700, "end", id="tf")
            + note(20, 22, "Box barge 100 m x 16 m x 14 m at 6.00 m, KG 5.00 m; the fore end compartment bilged")
            + note(20, 292, f"Heights drawn {p['kv'] / p['kx']:g} times the scale of lengths; dashed on the hull: "
                            "her waterline before bilging"))
    return svg(body, "A box barge bilged at the fore end, sinking and trimming by the head")


model("bilge_end",
      vars=[V("l", "Length of the forward compartment (m)", 4, 14, 0.5, 10, 1, "the bilged compartment at the bow"),
            V("mu", "Permeability", 0.60, 1.00, 0.05, 0.90, 2, "the share of the space the sea can fill")],
      readouts=[R("s", "Sinkage (m)", "lost buoyancy / intact waterplane area"),
                R("trim", "Trim by the head (cm)", "lost buoyancy x its distance from the new F / new MCTC"),
                R("df", "Draught forward (m)", "draught, sinkage and the forward share of the trim"),
                R("da", "Draught aft (m)", "draught and sinkage, less the after share of the trim")],
      params=dict(L=100, B=16, d=6, kg=5.0, D=14, kx=4, kv=8),
      svg=_bilge_end_svg,
      js=r"""
function (P, C) {
  var kx = C.kx, kv = C.kv;
  return function (s) {
    var L = C.L, B = C.B, d = C.d, a = s.mu * s.l * B, A1 = L * B - a, v = a * d, sink = v / A1;
    var xc = L - s.l / 2, xf = (L * B * L / 2 - a * xc) / A1, V = L * B * d, W = V * 1.025;
    var IL = B * L * L * L / 12 + L * B * Math.pow(L / 2 - xf, 2) - (s.mu * B * Math.pow(s.l, 3) / 12 + a * Math.pow(xc - xf, 2));
    var gml = (d + sink) / 2 + IL / V - C.kg, mctc = W * gml / (100 * L), trim = v * 1.025 * (xc - xf) / mctc;
    var df = d + sink + trim / 100 * (L - xf) / L, da = d + sink - trim / 100 * xf / L;
    P.out("s", sink, 3); P.out("trim", trim, 1); P.out("df", df, 3); P.out("da", da, 3);
    var ang = Math.atan((df - da) * kv / (L * kx)) / DEG;
    P.a("ship", { transform: "translate(60 " + px(150 + da * kv) + ") rotate(" + px(ang) + ")" });
    P.a("comp", { x: (L - s.l) * kx, width: s.l * kx });
    P.d("flood", poly([[(L - s.l) * kx, 0], [L * kx, 0], [L * kx, -(df) * kv], [(L - s.l) * kx, -(df - s.l * (df - da) / L) * kv]], true));
    var yF = -(da + (df - da) * xf / L) * kv;
    P.a("F", { cx: xf * kx, cy: yF }); P.a("Ft", { x: xf * kx, y: yF - 10 });
    P.t("ta", "A " + fx(da, 2) + " m"); P.t("tf", "F " + fx(df, 2) + " m");
  };
}""")


def _bilge_side_svg(p):
    k = 10
    body = (heeled(9, 12, 0, k, rect(0, -12 * k, 0, 12 * k, "none", NAVY, 1.4, id="comp", extra=BODY))
            + path("", BLUE, 1, BLUE, id="flood", opacity=0.45)
            + sea(140) + waves(0, 520, 140)
            + point("G", "G", GOLD, 0, 0, "left", named=True) + point("B", "B1", TEAL)
            + note(20, 22, "Box barge 100 m x 18 m x 12 m at 6.00 m, KG 6.00 m; a starboard wing compartment bilged")
            + text(20, 290, "", 11, NAVY, 700, id="ph"))
    return svg(body, "A box barge listing towards a bilged wing compartment")


model("bilge_side",
      vars=[V("l", "Length of the wing compartment (m)", 6, 30, 1, 20, 0, "the bilged compartment's length"),
            V("b", "Breadth of the wing compartment (m)", 2, 8, 0.5, 4, 1, "how far in from the side it reaches"),
            V("mu", "Permeability", 0.60, 1.00, 0.05, 0.95, 2, "the share of the space the sea can fill")],
      readouts=[R("s", "Sinkage (m)", "lost buoyancy / intact waterplane area"),
                R("gm", "GM after bilging (m)", "about the intact waterplane's own centre line"),
                R("th", "Angle of list (°)", "tan = shift of B / GM after bilging, towards the damage")],
      params=dict(L=100, B=18, d=6, kg=6.0, depth=12, holds=small_angle_holds("th")),
      svg=_bilge_side_svg,
      js=r"""
function (P, C) {
  var k = 10, cx = 260, wly = 140;
  return function (s) {
    var L = C.L, B = C.B, d = C.d, a = s.mu * s.l * s.b, A1 = L * B - a, v = a * d, sink = v / A1;
    var yc = B / 2 - s.b / 2, yf = -a * yc / A1, V = L * B * d;
    var Icl = L * B * B * B / 12 - (s.mu * s.l * Math.pow(s.b, 3) / 12 + a * yc * yc), I1 = Icl - A1 * yf * yf;
    var gm = (d + sink) / 2 + I1 / V - C.kg, bb = v * (yc - yf) / V, th = Math.atan(bb / gm) / DEG;
    P.out("s", sink, 3); P.out("gm", gm, 3); P.out("th", th, 1);
    var d1 = d + sink, words = rangeWords(th, C.depth - d1, B / 2, C.holds);
    P.verdict(words, words !== "");
    var past = clearRange(P, th, C.depth - d1, B / 2, C.holds);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + d1 * k) });
    P.a("comp", { x: (B / 2 - s.b) * k, width: s.b * k });
    // The sea inside stands level with the sea outside.
    var comp = [[(B / 2 - s.b) * k, 0], [B / 2 * k, 0], [B / 2 * k, 12 * k], [(B / 2 - s.b) * k, 12 * k]];
    P.d("flood", poly(onScreen(clipBelow(comp, Math.tan(th * DEG), d1 * k), cx, wly, th, d1 * k), true));
    var G = heel(cx, wly, th, 0, (C.kg - d1) * k), b1 = heel(cx, wly, th, 0, (d1 / 2 - d1) * k);
    P.at("G", G[0], G[1]); P.at("B", G[0], b1[1]);
    // G lies about on the waterline: its letter just above the line, where
    // the line would run through it.
    var gl = G[1] + 4;
    if (gl + 3 > wly - 2 && gl - 12 < wly + 2) { gl = wly - 6; }
    P.a("Gt", { y: gl - G[1] });
    P.t("ph", past ? "She lists past 15\u00b0 towards the damaged side, until B1 is under G" :
      "She lists " + fx(th, 1) + "\u00b0 towards the damaged side, until B1 is under G");
  };
}""")


# ---------------------------------------------------------------------------
# Grain (chapter 33).

# To 1.2 m: GZ at 40 degrees at the least KG, 6.60 m, is 1.21 m.
GRP = Plot(310, 50, 190, 170, 0, 40, 0, 1.25)


def _grain_svg(p):
    k = 9
    body = (heeled(10, 14, 1, k, rect(-7 * k, -13 * k, 14 * k, 11 * k, "none", NAVY, 1.3, id="hold", extra=BODY)
                   + path("", GOLD_LINE, 1, GOLD_LINE, id="grain", opacity=0.6, extra=BODY))
            + sea(170, 280) + waves(0, 272, 170)
            + GRP.axes([0, 10, 20, 30, 40], [0, 0.4, 0.8, 1.2], "heel (°)", "lever (m)")
            + GRP.clip(path("", GOLD, 2.2, id="gzc") + path("", RED, 1.8, id="arm") + circle(0, 0, 4, RED, id="x"))
            + text(392, 43, "GZ", 10.5, GOLD, 700, "end") + text(500, 43, "grain heeling arm", 10.5, RED, 700, "end")
            + note(20, 22, p["title"]) + text(20, 292, "", 11, NAVY, 700, id="ph"))
    return svg(body, "A partly filled hold of grain shifting, and the grain heeling arm against the GZ curve")


_GRAIN_JS = r"""
function (P, C) {""" + _GZ_COMMON + r"""
  var k = 9, cx = 150, wly = 170;
  return function (s) {
    var b = s.b === undefined ? C.b : s.b, sf = s.sf === undefined ? C.sf : s.sf, kg = s.kg === undefined ? C.kg : s.kg;
    var al = s.al === undefined ? 25 : s.al;
    var vhm = C.l * b * b * b * Math.tan(al * DEG) / 12, hm = vhm / sf, l0 = hm / C.W;
    var arm = function (a) { return l0 * (1 - 0.2 * a / 40); };
    // The heel where the heeling arm meets GZ; none within the curve's 40
    // degrees and she would capsize.
    var th = null;
    for (var a = 0; a <= 40; a += 0.05) { if (gzAt(kg, a) >= arm(a)) { th = a; break; } }
    if (th === null) {
      P.out("al", al, 1); P.out("hm", hm, 0); P.out("l0", l0, 3); P.out("gm", C.km - kg, 2); P.none("th"); P.none("res");
      P.a("hull", { transform: hullAt(cx, wly, 40, wly + C.d * k) });
      P.d("gzc", pl.curve(function (x) { return gzAt(kg, x); }, 0, 40, 40));
      P.d("arm", pl.curve(arm, 0, 40, 4));
      P.show("x", false);
      P.verdict("The heeling arm never meets GZ: she would capsize", true);
      P.t("ph", "The heeling arm never meets GZ: she would capsize");
      return;
    }
    P.show("x", true);
    var lim = th, best = -1e9;
    for (a = th; a <= 40; a += 0.1) { var dd = gzAt(kg, a) - arm(a); if (dd > best) { best = dd; lim = a; } }
    var res = lim > th ? simpson(function (x) { return gzAt(kg, x) - arm(x); }, th, lim, 20) / 57.3 : 0;
    P.out("al", al, 1); P.out("hm", hm, 0); P.out("l0", l0, 3); P.out("gm", C.km - kg, 2); P.out("th", th, 1); P.out("res", res, 3);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + C.d * k) });
    // The grain surface tilts al degrees from the ship's deck, about the hold's centre line.
    // The hold 14 m broad, or as broad as the grain's surface up to 19 m of
    // her 20: the grain never runs through its sides.
    var top = -4 * k, hb = Math.min(b / 2, 9.5) * k, wall = Math.max(7 * k, hb), t = Math.tan(al * DEG);
    P.a("hold", { x: -wall, width: 2 * wall });
    // A surface tilted so far that its low end would pass the hold's floor
    // (2 m up) meets the floor where it reaches it.
    var x0 = t > 0 ? (top + 2 * k) / t : -1e9;
    P.d("grain", poly(x0 > -hb ? [[x0, -2 * k], [wall, -2 * k], [wall, top - hb * t], [hb, top - hb * t]] :
      [[-wall, -2 * k], [wall, -2 * k], [wall, top - hb * t], [hb, top - hb * t], [-hb, top + hb * t], [-wall, top + hb * t]], true));
    P.d("gzc", pl.curve(function (x) { return gzAt(kg, x); }, 0, 40, 40));
    P.d("arm", pl.curve(arm, 0, 40, 4));
    P.a("x", { cx: pl.x(th), cy: pl.y(arm(th)) });
    var bad = th > 12 || res < 0.075 || C.km - kg < 0.3;
    P.verdict(bad ? "Does not meet the grain criteria (heel at most 12°, residual area at least 0.075 m.rad, GM at least 0.30 m)" :
      "Meets the grain criteria: heel at most 12°, residual area at least 0.075 m.rad, GM at least 0.30 m", bad);
    P.t("ph", "heel where the heeling arm meets GZ: " + fx(th, 1) + "\u00b0");
  };
}"""

model("grain_shift",
      vars=[V("al", "Grain surface angle (°)", 0, 25, 0.5, 0, 1, "how far the grain surface has shifted")],
      readouts=[R("al", "Grain surface angle (°)", "the slope of the shifted grain surface"),
                R("hm", "Heeling moment (t m)", "volumetric heeling moment / stowage factor"),
                R("th", "Angle of heel (°)", "where the grain heeling arm meets the GZ curve")],
      params=dict(angles=KN_ANGLES, kn=KN_VALUES, km=8.2, plot=GRP.js(), W=12000, l=30, b=14, sf=1.3, kg=7.2, d=6.5,
                  title="Ship 12 000 t, KG 7.20 m; a hold 30 m long, grain surface 14 m across, SF 1.30 m³/t"),
      svg=_grain_svg, js=_GRAIN_JS)

model("grain_arm",
      vars=[V("sf", "Stowage factor (m³/t)", 1.2, 1.8, 0.01, 1.3, 2, "the grain's volume per tonne"),
            V("b", "Breadth of the grain surface (m)", 8, 20, 0.5, 14, 1, "the width of the void over the grain"),
            V("kg", "KG (m)", 6.6, 7.8, 0.02, 7.2, 2, "the fluid KG of the loaded ship")],
      readouts=[R("hm", "Heeling moment (t m)", "volumetric heeling moment for a 25° shift / stowage factor"),
                R("l0", "Heeling arm at 0° (m)", "heeling moment / displacement; 0.8 of it at 40°"),
                R("gm", "GM (m)", "KM 8.20 m - KG"),
                R("th", "Angle of heel (°)", "where the heeling arm meets the GZ curve"),
                R("res", "Residual area (m.rad)", "between the curves, from the heel to the angle of greatest difference or 40°")],
      params=dict(angles=KN_ANGLES, kn=KN_VALUES, km=8.2, plot=GRP.js(), W=12000, l=30, d=6.5,
                  title="Ship 12 000 t; a partly filled hold 30 m long, its grain assumed to shift 25 degrees"),
      svg=_grain_svg, js=_GRAIN_JS)


# ---------------------------------------------------------------------------
# Wind heeling and the weather criterion (chapter 34).

# From -0.8 to 1.2 m: GZ at the least KG, 6.80 m, is -0.73 m at 25 degrees to
# windward and 1.04 m at 50 to leeward.
WXP = Plot(50, 50, 440, 195, -25, 50, -0.8, 1.2)


def _weather_svg(p):
    pl = WXP
    body = (pl.axes([-20, -10, 0, 10, 20, 30, 40, 50], [-0.8, -0.4, 0, 0.4, 0.8, 1.2], "angle of heel (°)", "lever (m)")
            + pl.clip(path("", RED, 0, RED, id="aa", opacity=0.25) + path("", TEAL, 0, TEAL, id="ab", opacity=0.25)
                      + path("", GOLD, 2.4, id="gzc") + line(0, 0, 0, 0, NAVY, 1.4, "6 3", id="l1")
                      + line(0, 0, 0, 0, NAVY, 2, id="l2"))
            + text(0, 0, "a", 13, RED, 700, "middle", id="at") + text(0, 0, "b", 13, TEAL, 700, "middle", id="bt")
            + text(494, 0, "lw1", 10, NAVY, 700, "end", id="l1t") + text(494, 0, "lw2", 10, NAVY, 700, "end", id="l2t")
            + circle(0, 0, 4, RED, id="dot")
            + note(50, 22, "Ship 12 000 t: steady wind lever lw1, gust lever lw2 = 1.5 lw1, roll back to windward"))
    return svg(body, "The weather criterion: wind levers on the GZ curve with areas a and b")


_WX_COMMON = r"""
  /* The steady heel th0 where lw1 meets GZ and the angle thc where lw2
     does; either stays null when its lever never meets GZ within 50
     degrees, and then there are no areas a and b: she would capsize. */
  function wind(s) {
    var kg = s.kg, lw1 = 0.0514 * s.A * s.Z / C.W, lw2 = 1.5 * lw1, th0 = null, thc = null;
    for (var a = 0; a <= 50; a += 0.02) { if (gzAt(kg, a) >= lw1) { th0 = a; break; } }
    for (a = th0 === null ? 51 : th0; a <= 50; a += 0.02) { if (gzAt(kg, a) >= lw2) { thc = a; break; } }
    var gzs = function (x) { return x < 0 ? -gzAt(kg, -x) : gzAt(kg, x); };
    var from = th0 === null ? null : th0 - s.roll, A = null, Bv = null, to = null;
    if (thc !== null) {
      // Area b ends at 50 degrees, or where GZ falls back below lw2 if
      // that comes first: beyond it her stability has nothing left.
      to = 50;
      for (a = thc + 0.02; a <= 50; a += 0.02) { if (gzs(a) < lw2) { to = a; break; } }
      A = simpson(function (x) { return lw2 - gzs(x); }, from, thc, 40) / 57.3;
      Bv = to > thc ? simpson(function (x) { return gzs(x) - lw2; }, thc, to, 40) / 57.3 : 0;
    }
    return { lw1: lw1, lw2: lw2, th0: th0, thc: thc, to: to, from: from, a: A, b: Bv, gz: gzs };
  }
"""

model("weather",
      vars=[V("A", "Windage area (m²)", 1000, 4000, 50, 2200, 0, "the ship's side area above water"),
            V("Z", "Lever of the wind pressure (m)", 5, 15, 0.1, 9, 1, "from the centre of the windage area to half the draught"),
            V("roll", "Roll to windward (°)", 12, 25, 0.5, 18, 1, "how far the waves roll her back against the wind"),
            V("kg", "KG (m)", 6.8, 7.8, 0.02, 7.4, 2, "the fluid KG")],
      readouts=[R("lw1", "Wind heeling lever (m)", "P x A x Z / W with P 0.0514 t/m²"),
                R("th0", "Steady heel angle (°)", "where lw1 meets the GZ curve"),
                R("a", "Area a (m.rad)", "the gust's excess over GZ, from the roll back to where lw2 meets GZ"),
                R("b", "Area b (m.rad)", "GZ's excess over lw2, from there to 50° or where GZ falls back below lw2")],
      # The gust factor and the roll back the criterion supposes were fitted
      # to ships with B/d under 3.5, KG/d - 1 from -0.3 to 0.5 and a rolling
      # period under 20 s. This ship, 140 m x 18 m at 6.50 m, keeps the first
      # two at every KG of the panel (B/d 2.77, KG/d - 1 at most 0.20); her
      # period T = 2 C B / √GM passes 20 s as a high KG takes her GM away.
      params=dict(angles=KN_ANGLES, kn=KN_VALUES, km=8.2, plot=WXP.js(), W=12000, L=140, B=18, d=6.5,
                  holds=[dict(what="rolling period (s)", lo=None, hi=20, dp=1, clears=["a", "b"],
                              open="a shorter period takes the first row of the roll-back table"),
                         dict(what="breadth/draught", lo=None, hi=3.5, dp=2, clears=["a", "b"],
                              open="a narrower form takes the first row of the roll-back table"),
                         dict(what="KG/draught - 1", lo=-0.3, hi=0.5, dp=2, clears=["a", "b"])]),
      svg=_weather_svg,
      js=r"""
function (P, C) {""" + _GZ_COMMON + _WX_COMMON + r"""
  return function (s) {
    var w = wind(s), c = 0.373 + 0.023 * C.B / C.d - 0.043 * C.L / 100;
    var xs = [2 * c * C.B / Math.sqrt(C.km - s.kg), C.B / C.d, s.kg / C.d - 1], words = holdsWords(C.holds, xs);
    var past = words ? ". " + words : "";
    P.out("lw1", w.lw1, 3);
    if (w.th0 === null) { P.none("th0"); } else { P.out("th0", w.th0, 1); }
    if (w.thc === null) { P.none("a"); P.none("b"); } else { P.out("a", w.a, 4); P.out("b", w.b, 4); }
    // Past the fit of the gust and the roll back the areas are not given,
    // and no verdict is read from them.
    clearPast(P, C.holds, xs);
    P.d("gzc", pl.curve(w.gz, -25, 50, 75));
    P.a("l1", { x1: pl.x(-25), y1: pl.y(w.lw1), x2: pl.x(50), y2: pl.y(w.lw1) });
    P.a("l2", { x1: pl.x(-25), y1: pl.y(w.lw2), x2: pl.x(50), y2: pl.y(w.lw2) });
    P.a("l1t", { y: pl.y(w.lw1) + 12 }); P.a("l2t", { y: pl.y(w.lw2) - 4 });
    var never = w.th0 === null ? "wind heeling lever" : w.thc === null ? "gust lever" : null;
    P.show("dot", w.th0 !== null); P.show("at", !never); P.show("bt", !never);
    if (never) {
      P.d("aa", "M0 0"); P.d("ab", "M0 0");
      P.verdict("The " + never + " never meets GZ: she would capsize" + past, true);
      return;
    }
    var top = function (x) { return Math.max(w.lw2, w.gz(x)); }, bot = function (x) { return Math.min(w.lw2, w.gz(x)); };
    var ptsA = [], ptsB = [], i, x;
    for (i = 0; i <= 30; i++) { x = w.from + (w.thc - w.from) * i / 30; ptsA.push([pl.x(x), pl.y(w.lw2)]); }
    for (i = 30; i >= 0; i--) { x = w.from + (w.thc - w.from) * i / 30; ptsA.push([pl.x(x), pl.y(bot(x))]); }
    for (i = 0; i <= 30; i++) { x = w.thc + (w.to - w.thc) * i / 30; ptsB.push([pl.x(x), pl.y(top(x))]); }
    for (i = 30; i >= 0; i--) { x = w.thc + (w.to - w.thc) * i / 30; ptsB.push([pl.x(x), pl.y(w.lw2)]); }
    P.d("aa", poly(ptsA, true)); P.d("ab", poly(ptsB, true));
    // The letter a inside its area, under lw1's dashed line where that
    // line would run through it.
    var ay = pl.y(w.lw2) + 18, y1 = pl.y(w.lw1);
    if (ay + 3 > y1 - 2 && ay - 12 < y1 + 2) { ay = y1 + 15; }
    P.a("at", { x: pl.x(w.from + (w.thc - w.from) * 0.4), y: ay });
    P.a("bt", { x: pl.x((w.thc + w.to) / 2), y: pl.y(w.lw2) - 12 });
    P.a("dot", { cx: pl.x(w.th0), cy: pl.y(w.lw1) });
    var ok = w.b >= w.a && w.th0 <= 16;
    if (words) { P.verdict(words, true); return; }
    P.verdict(ok ? "Meets the weather criterion: b is at least a and the steady heel at most 16°" :
      "Fails the weather criterion", !ok);
  };
}""")


def _gust_svg(p):
    k = 8
    body = (heeled(9, 12, 1, k) + sea(150, 238) + waves(0, 230, 150)
            + path("", NAVY, 1.6, id="wind") + text(20, 70, "wind", 11, NAVY, 700)
            + GUSTP.axes([-20, 0, 20, 40], [-0.6, -0.3, 0, 0.3, 0.6], "heel (°)", "lever (m)")
            + GUSTP.clip(path("", GOLD, 2, id="gzc") + line(0, 0, 0, 0, NAVY, 1.6, id="l2") + circle(0, 0, 4, RED, id="dot"))
            + note(250, 40, "GZ and the gust lever lw2, -25° to 50°")
            + note(20, 22, "Heeled by the steady wind, rolled back to windward, then struck by the gust")
            + text(20, 290, "", 11, NAVY, 700, id="ph"))
    return svg(body, "A ship rolled to windward and struck by a gust")


# From -0.6 to 0.8 m: at KG 7.40 m GZ is -0.47 m at 25 degrees to windward.
GUSTP = Plot(250, 60, 250, 180, -25, 50, -0.6, 0.8)

model("gust",
      vars=[V("p", "Progress", 0, 1, 0.005, 0, 3, "the roll back to windward, then the gust")],
      readouts=[R("th", "Angle of heel {side} (°)", "where the ship is now", ("to windward", "to leeward"), either="to windward or to leeward"),
                R("gz", "GZ (m)", "her righting lever at that angle", signed=SIGNED_GZ)],
      params=dict(angles=KN_ANGLES, kn=KN_VALUES, km=8.2, plot=GUSTP.js(), W=12000, A=2200, Z=9, roll=18, kg=7.4, d=6.5),
      svg=_gust_svg,
      js=r"""
function (P, C) {""" + _GZ_COMMON + _WX_COMMON + r"""
  var k = 8, cx = 120, wly = 150, w = wind({ kg: C.kg, A: C.A, Z: C.Z, roll: C.roll });
  // The gust's energy balance: she rolls on until the work of lw2 less GZ
  // from the roll back is used up; dyn stays null when it never is within
  // 50 degrees (or the wind alone overcomes GZ): she would capsize.
  var dyn = null, acc = 0, th0 = w.th0 === null ? 0 : w.th0, from = th0 - C.roll;
  if (w.thc !== null) {
    for (var x = from; x <= 50; x += 0.05) { acc += (w.lw2 - w.gz(x)) * 0.05; if (x > w.thc && acc <= 0) { dyn = x; break; } }
  }
  var end = dyn === null ? 50 : dyn;
  return function (s) {
    var p = s.p, th;
    if (p < 0.35) { th = th0 - C.roll * (1 - Math.cos(Math.PI * p / 0.35)) / 2; }
    else { var q = (p - 0.35) / 0.65; th = from + (end - from) * (1 - Math.cos(Math.PI * q)) / 2; }
    P.out("th", th, 1); P.out("gz", w.gz(th), 3);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + C.d * k) });
    P.d("gzc", pl.curve(w.gz, -25, 50, 75));
    P.a("l2", { x1: pl.x(-25), y1: pl.y(w.lw2), x2: pl.x(50), y2: pl.y(w.lw2) });
    P.a("dot", { cx: pl.x(th), cy: pl.y(w.gz(th)) });
    P.d("wind", p < 0.35 ? arrowPath(10, 80, 40, 80, 6) : arrowPath(10, 80, 70, 80, 9));
    P.t("ph", p < 0.35 ? "rolling back to windward" : dyn === null ?
      "the gust strikes: GZ never stores enough to stop her roll: she would capsize" :
      "the gust strikes: she rolls to leeward, to " + fx(dyn, 1) + "\u00b0 at most");
  };
}""")


# ---------------------------------------------------------------------------
# Rolling (chapter 35).

RLP = Plot(50, 60, 440, 170, 0, 60, -20, 20)


def _roll_svg(p):
    pl = RLP
    body = (pl.axes([0, 10, 20, 30, 40, 50, 60], [-20, -10, 0, 10, 20], "time (s)", "roll (°)")
            + pl.clip(path("", NAVY, 2.2, id="curve")) + line(0, 0, 0, 0, RED, 1.6, id="per") + text(0, 0, "", 10.5, RED, 700, "middle", id="pt")
            + note(50, 22, "Ship 150 m long: T = 2 C B / √GM, C = 0.373 + 0.023 B / d - 0.043 L / 100")
            + note(50, 40, "A free roll of 15 degrees, undamped, for one minute"))
    return svg(body, "A ship's free roll over one minute")


model("roll_period",
      vars=[V("gm", "GM (m)", 0.2, 3, 0.05, 1, 2, "the metacentric height"),
            V("B", "Breadth (m)", 15, 40, 0.5, 24, 1, "the moulded breadth"),
            V("d", "Draught (m)", 5, 14, 0.1, 9, 1, "the mean draught")],
      readouts=[R("C", "Roll coefficient C", "0.373 + 0.023 B / d - 0.043 L / 100"),
                R("T", "Rolling period (s)", "2 C B / square root of GM")],
      # C was fitted to ships with B/d under 3.5.
      params=dict(L=150, plot=RLP.js(), holds=[dict(what="breadth/draught", lo=None, hi=3.5, dp=2, clears=["C", "T"],
                                                     open="the fit reaches down to the narrowest hulls")]),
      svg=_roll_svg,
      js=r"""
function (P, C) {
  var pl = plot(C.plot);
  return function (s) {
    var c = 0.373 + 0.023 * s.B / s.d - 0.043 * C.L / 100, T = 2 * c * s.B / Math.sqrt(s.gm);
    var words = holdsWords(C.holds, [s.B / s.d]);
    P.out("C", c, 4); P.out("T", T, 1); P.verdict(words, words !== "");
    // Past its fit the period is drawn but not given, on the drawing or off it.
    var past = clearPast(P, C.holds, [s.B / s.d]);
    P.d("curve", pl.curve(function (t) { return 15 * Math.cos(2 * Math.PI * t / T); }, 0, 60, 240));
    P.a("per", { x1: pl.x(0), y1: pl.y(17), x2: pl.x(Math.min(60, T)), y2: pl.y(17) });
    P.a("pt", { x: pl.x(Math.min(60, T) / 2), y: pl.y(17) - 5 }); P.t("pt", past ? "T" : "T = " + fx(T, 1) + " s");
  };
}""")


def _two_svg(p):
    k = 6
    body = (group("h1", path(section_hull(12, 14, 1.5, k), NAVY, 1.8, "#FFFFFF") + line(0, 4, 0, -100, FAINT, 1, "4 3"))
            + group("h2", path(section_hull(12, 14, 1.5, k), NAVY, 1.8, "#FFFFFF") + line(0, 4, 0, -100, FAINT, 1, "4 3"))
            + sea(170) + waves(0, 520, 170)
            + text(130, 60, "stiff: GM 2.00 m", 12, NAVY, 700, "middle") + text(390, 60, "tender: GM 0.30 m", 12, NAVY, 700, "middle")
            + text(130, 78, "", 10.5, NOTE, 400, "middle", id="t1") + text(390, 78, "", 10.5, NOTE, 400, "middle", id="t2")
            + note(20, 22, "Two ships 24 m broad at 9 m draught, both rolling 12 degrees: shown four times faster than life")
            + text(260, 290, "", 11, NAVY, 700, "middle", id="clock"))
    return svg(body, "A stiff ship and a tender ship rolling side by side")


model("two_ships",
      vars=[V("t", "Time (s)", 0, 40, 0.1, 0, 1, "seconds of the ships' motion")],
      readouts=[R("h1", "Stiff ship's heel {side} (°)", "12 degrees x cos(2 pi t / T) with T 12.6 s", ("to port", "to starboard"), either="to port or to starboard"),
                R("h2", "Tender ship's heel {side} (°)", "the same with T 32.4 s", ("to port", "to starboard"), either="to port or to starboard")],
      params=dict(B=24, d=9, L=150),
      svg=_two_svg,
      js=r"""
function (P, C) {
  var c = 0.373 + 0.023 * C.B / C.d - 0.043 * C.L / 100, T1 = 2 * c * C.B / Math.sqrt(2), T2 = 2 * c * C.B / Math.sqrt(0.3);
  return function (s) {
    var h1 = 12 * Math.cos(2 * Math.PI * s.t / T1), h2 = 12 * Math.cos(2 * Math.PI * s.t / T2);
    P.out("h1", h1, 1); P.out("h2", h2, 1);
    P.a("h1", { transform: hullAt(130, 170, h1, 170 + 9 * 6) }); P.a("h2", { transform: hullAt(390, 170, h2, 170 + 9 * 6) });
    P.t("t1", "period " + fx(T1, 1) + " s"); P.t("t2", "period " + fx(T2, 1) + " s");
    P.t("clock", "t = " + fx(s.t, 1) + " s");
  };
}""")


# ---------------------------------------------------------------------------
# Shear force and bending moment (chapters 36 and 37).

def _sfw(top):
    """The load's strip, weight and buoyancy from nought to top t per m."""
    return Plot(60, 48, 420, 62, 0, 100, 0, top)


def _sfs(top):
    """The shear force's plot, from -top to +top t."""
    return Plot(60, 130, 420, 62, 0, 100, -top, top)


def _sfb(top):
    """The bending moment's plot, from -top to +top t m."""
    return Plot(60, 212, 420, 56, 0, 100, -top, top)


def _sf_axes(q_top, sf_top, bm_top):
    """Each plot's reach, as a model's parameters hold it: every load,
    shear force and moment its controls can reach stands on its axis."""
    return dict(pw=_sfw(q_top).js(), ps=_sfs(sf_top).js(), pb=_sfb(bm_top).js(), q_top=q_top, sf_top=sf_top,
                bm_top=bm_top)


def _spaced(v):
    """A whole number as the notes write it: 5000, 20 000."""
    return f"{v:,}".replace(",", " ") if abs(v) >= 10000 else f"{v}"


def _kilo(v):
    return "0" if v == 0 else f"{v / 1000:g}k"


def _sf_svg(p):
    sfb, top, sfw, sfs = _sfb(p["bm_top"]), p["bm_top"], _sfw(p["q_top"]), _sfs(p["sf_top"])
    q, f = p["q_top"], p["sf_top"]
    out = [sfw.axes([0, 20, 40, 60, 80, 100], [0, q // 2, q], "", "load (t per m)", grid=False, xlabels=False),
           sfs.axes([0, 20, 40, 60, 80, 100], [-f, 0, f], "", "shear force (t)", grid=False, xlabels=False),
           sfb.axes([0, 20, 40, 60, 80, 100], [-top, 0, top], "distance from aft (m)",
                    f"bending moment (t m), axis to ±{_spaced(top)}", yfmt=_kilo, grid=False),
           sfw.clip(path("", GOLD_LINE, 0, GOLD_LINE, id="wt", opacity=0.55) + path("", TEAL, 2, id="bu")),
           sfs.clip(path("", NAVY, 2, id="sf")), sfb.clip(path("", RED, 2, id="bm")),
           text(480, 41, "buoyancy", 10, TEAL, 700, "end"), text(420, 41, "weight", 10, GOLD, 700, "end"),
           note(60, 20, p["title"]), text(476, 224, "", 10.5, RED, 700, "end", id="hs")]
    for i in range(1, 5):
        out.append(line(sfw.x(20 * i), 48, sfw.x(20 * i), 110, FAINT, 1, "3 3"))
    return svg("".join(out), "Load, shear force and bending moment along a box barge")


_SF_JS = r"""
function (P, C) {
  var pw = plot(C.pw), ps = plot(C.ps), pb = plot(C.pb), N = 400, dx = C.L / N;
  return function (s) {
    var w = [], b = [], i, x, W = 0, M = 0;
    for (i = 0; i < N; i++) {
      x = (i + 0.5) * dx;
      var q = C.light / C.L;
      if (C.wave) { q = C.uniform / C.L; }
      else if (C.moving) { q += C.uniform / C.L + (Math.abs(x - s.xb) <= C.bl / 2 ? C.block / C.bl : 0); }
      else { q += s["c" + (5 - Math.min(4, Math.floor(x / 20)))] / 20; }
      w.push(q); W += q * dx; M += q * dx * x;
    }
    if (C.wave) {
      // Buoyancy of the wave profile, with the barge's heave and trim found to balance weight and moment.
      var a = s.H / 2, base = [], sumx = 0, sumxx = 0, m0 = 0, m1 = 0;
      for (i = 0; i < N; i++) {
        x = (i + 0.5) * dx; var u = x - C.L / 2, ww = Math.cos(2 * Math.PI * (x - s.c) / C.L) * a;
        base.push(ww); m0 += ww * dx; m1 += ww * u * dx; sumxx += u * u * dx;
      }
      var d = W / (1.025 * C.B * C.L) - m0 / C.L, tr = -m1 / sumxx;
      for (i = 0; i < N; i++) { x = (i + 0.5) * dx; b.push(1.025 * C.B * Math.max(0, d + tr * (x - C.L / 2) + base[i])); }
    } else {
      // The buoyancy of the trimmed box with its centre under G: a trapezium
      // while G lies within the middle third of her length; beyond it one
      // end lifts clear of the water and the buoyancy is a triangle, its
      // centre a third of its length from its deep end.
      var lcg = M / W, b0 = W / C.L, b1 = 12 * W * (lcg - C.L / 2) / Math.pow(C.L, 3);
      var x0 = 3 * lcg - 2 * C.L, x1 = 3 * lcg;
      for (i = 0; i < N; i++) {
        x = (i + 0.5) * dx;
        if (lcg > C.L * 2 / 3) { b.push(x > x0 ? 2 * W * (x - x0) / Math.pow(C.L - x0, 2) : 0); }
        else if (lcg < C.L / 3) { b.push(x < x1 ? 2 * W * (x1 - x) / (x1 * x1) : 0); }
        else { b.push(b0 + b1 * (x - C.L / 2)); }
      }
    }
    var sf = [0], bm = [0], smax = 0, bmax = 0, mid = 0;
    for (i = 0; i < N; i++) {
      sf.push(sf[i] + (b[i] - w[i]) * dx);
      bm.push(bm[i] + (sf[i] + sf[i + 1]) / 2 * dx);
    }
    for (i = 0; i <= N; i++) {
      if (Math.abs(sf[i]) > Math.abs(smax)) { smax = sf[i]; }
      if (Math.abs(bm[i]) > Math.abs(bmax)) { bmax = bm[i]; }
    }
    mid = bm[N / 2];
    P.out("xb", s.xb || 0, 1); P.out("smax", Math.abs(smax), 0); P.out("bmax", Math.abs(bmax), 0); P.out("mid", mid, 0);
    var wp = [[pw.x(0), pw.y(0)]], bp = [];
    for (i = 0; i < N; i += 2) {
      x = (i + 0.5) * dx;
      wp.push([pw.x(i * dx), pw.y(w[i])]); wp.push([pw.x((i + 2) * dx), pw.y(w[i])]);
      bp.push([pw.x(x), pw.y(b[i])]);
    }
    wp.push([pw.x(C.L), pw.y(0)]);
    P.d("wt", poly(wp, true)); P.d("bu", poly(bp));
    var sp = [], mp = [];
    for (i = 0; i <= N; i += 4) { sp.push([ps.x(i * dx), ps.y(sf[i])]); mp.push([pb.x(i * dx), pb.y(bm[i])]); }
    P.d("sf", poly(sp)); P.d("bm", poly(mp));
    P.t("hs", Math.abs(bmax) < 1 ? "no bending" : bmax > 0 ? "sagging" : "hogging");
  };
}"""

_SF_PARAMS = dict(L=100, B=15, light=1000, moving=False, wave=False, uniform=0, block=0, bl=10)

model("sfbm",
      vars=[V(f"c{i}", f"Cargo in hold {i} (t)", 0, 2000, 50, v, 0, f"the cargo in hold {i}, counted from forward")
            for i, v in zip(range(1, 6), [800, 1200, 1200, 1200, 800])],
      readouts=[R("smax", "Greatest shear force (t)", "the largest shear force anywhere along the barge"),
                R("bmax", "Greatest bending moment (t m)", "the largest bending moment; sagging or hogging as marked")],
      # Holds 2 to 4 full and the ends empty: 1200 t of shear and 30 000 t m
      # of sagging; the last three full: 142 t per m of buoyancy aft.
      params=dict(_SF_PARAMS, **_sf_axes(150, 1200, 30000),
                  title="Box barge 100 m, lightweight 10 t per m, five holds of 20 m (hold 1 forward)"),
      svg=_sf_svg, js=_SF_JS)

model("sfbm_moving",
      vars=[V("xb", "Position of the load from aft (m)", 5, 95, 0.5, 5, 1, "the centre of the 400 t block")],
      readouts=[R("xb", "Position of the load from aft (m)", "the centre of the moving block"),
                R("smax", "Greatest shear force (t)", "the largest shear force anywhere along the barge"),
                R("bmax", "Greatest bending moment (t m)", "the largest bending moment")],
      params=dict(_SF_PARAMS, **_sf_axes(120, 600, 5000), moving=True, uniform=3000, block=400,
                  title="Box barge 100 m, 4000 t spread evenly, and a 400 t block 10 m long moving along her"),
      svg=_sf_svg, js=_SF_JS)

model("wave_bm",
      vars=[V("H", "Wave height (m)", 0, 6, 0.1, 4, 1, "from trough to crest; the wave is as long as the barge"),
            V("c", "Crest position from aft (m)", 0, 50, 50, 50, 0, "where the crest stands",
              options=[(50, "Crest amidships"), (0, "Crests at the ends")])],
      readouts=[R("mid", "Bending moment amidships, {side} (t m)", "the moment of the loads about amidships", ("hogging", "sagging"), either="hogging or sagging"),
                R("smax", "Greatest shear force (t)", "the largest shear force along the barge"),
                R("bmax", "Greatest bending moment (t m)", "the largest bending moment along the barge")],
      # A 6 m wave: 23 357 t m, 741 t of shear and 140 t per m of buoyancy.
      params=dict(_SF_PARAMS, **_sf_axes(150, 800, 25000), wave=True, uniform=100 * 15 * 5 * 1.025, light=0,
                  title="Box barge 100 m x 15 m at 5 m draught, weight spread evenly, on a 100 m wave"),
      svg=_sf_svg, js=_SF_JS)

model("wave_pass",
      vars=[V("c", "Crest position from aft (m)", 0, 100, 1, 0, 0, "where the crest stands"),
            V("H", "Wave height (m)", 0, 6, 0.1, 4, 1, "from trough to crest")],
      readouts=[R("mid", "Bending moment amidships, {side} (t m)", "the moment of the loads about amidships", ("hogging", "sagging"), either="hogging or sagging"),
                R("smax", "Greatest shear force (t)", "the largest shear force along the barge")],
      # A 6 m wave: 23 357 t m, 741 t of shear and 140 t per m of buoyancy.
      params=dict(_SF_PARAMS, **_sf_axes(150, 800, 25000), wave=True, uniform=100 * 15 * 5 * 1.025, light=0,
                  title="Box barge 100 m x 15 m at 5 m draught; a 100 m wave runs aft to forward"),
      svg=_sf_svg, js=_SF_JS)


# ---------------------------------------------------------------------------
# Squat and blockage (chapters 38 and 39).

def _squat_svg(p):
    kv, wl, dp = p["kv"], p["wl"], p["D"] * p["kv"]
    body = (rect(0, 0, 520, 0, "#D9C9A0", id="bed") + line(0, 0, 520, 0, GOLD, 1.6, id="bedl")
            + rect(0, wl, 520, 0, WATER, id="seaf", opacity=0.16) + line(0, wl, 520, wl, WATER, 1.6)
            # Aground, the waterline she would float at is marked on her hull:
            # the water she lacks stands between it and the sea's surface.
            + group("ship", path(hull_profile(400, dp), NAVY, 1.8, "#FFFFFF")
                    + line(14, 0, 386, 0, RED, 1.2, "5 3", id="afloat")
                    + text(20, 0, "her waterline afloat", 10, RED, 700, id="afloatt"))
            + line(0, 0, 0, 0, RED, 1.6, id="ukc") + text(0, 0, "", 10.5, RED, 700, id="ukct")
            + note(20, 22, f"Lengths {400 / p['L']:g} units per m; depths, squat and trim {kv:g} units per m "
                           f"({kv / (400 / p['L']):g} times larger); ship {p['D']:g} m deep")
            + text(500, 40, "", 11, NAVY, 700, "end", id="ph"))
    return svg(body, "A ship squatting in shallow water")


model("squat",
      vars=[V("cb", "Block coefficient", 0.55, 0.85, 0.01, 0.75, 2, "fullness of the hull"),
            V("V", "Ship speed (knots)", 2, 16, 0.5, 10, 1, "speed through the water"),
            V("chan", "Water", 100, 100, 50, 100, 0, "open water or a confined channel",
              options=[(100, "Open water"), (50, "Confined channel")]),
            V("T", "Static draught (m)", 6, 14, 0.1, 10, 1, "the draught at rest"),
            V("h", "Water depth (m)", 8, 20, 0.1, 12.5, 1, "the depth of water at rest")],
      readouts=[R("Vv", "Ship speed (knots)", "speed through the water"),
                R("sq", "Squat (m)", "Cb x V² / 100 in open water, Cb x V² / 50 in a confined channel"),
                R("ukc", "Under-keel clearance (m)", "depth - draught - squat")],
      # Cb V² / 100 is a fit for shallow water: a depth from a tenth to a
      # half as much again as the draught (deeper there is no squat to speak
      # of), over the block coefficients of merchant hulls.
      params=dict(kv=7, wl=150, D=20, L=200,
                  holds=[dict(what="depth/draught", lo=1.1, hi=1.5, dp=2, clears=["sq", "ukc"]),
                         dict(what="block coefficient", lo=0.5, hi=0.85, dp=2, clears=["sq", "ukc"])]),
      svg=_squat_svg,
      js=r"""
function (P, C) {
  var kv = C.kv, wl = C.wl;
  return function (s) {
    var sq = s.cb * s.V * s.V / s.chan, ukc = s.h - s.T - sq, bed = wl + s.h * kv;
    // Aground at rest: no squat to estimate, no clearance, her keel on the
    // bottom. Afloat, a squat deeper than her clearance at rest puts the end
    // that goes deepest on the bottom, and there she stays.
    // Past a band of the fit the squat and the clearance are left empty, and
    // the words name no squat.
    var aground = s.T >= s.h, touches = aground || ukc < 0, ground = "", xs = [s.h / s.T, s.cb];
    var words = aground ? "" : holdsWords(C.holds, xs);
    if (aground) {
      ground = "Aground: the static draught " + fx(s.T, 1) + " m is " + (s.T > s.h ? "more than" : "as much as") +
        " the depth " + fx(s.h, 1) + " m.";
    } else if (touches) {
      ground = "She touches: the " + (words ? "estimated squat" : "squat " + fx(sq, 2) + " m") +
        " is more than the clearance at rest " + fx(s.h - s.T, 2) + " m.";
    }
    if (touches) { ground += " Under-keel clearance: none, she touches."; }
    var said = [ground, words].filter(Boolean).join(" ");
    P.out("Vv", s.V, 1);
    if (aground) { P.none("sq"); } else { P.out("sq", sq, 2); }
    if (touches) { P.none("ukc"); } else { P.out("ukc", ukc, 2); }
    if (!aground) { clearPast(P, C.holds, xs); }
    P.verdict(said, said !== "");
    // The squat at the end that goes deepest, the other end the squat less
    // deep: depths and trim alike at kv px per m, lengths at 400 px over her
    // length; a squat drawn no deeper than the water lets her go.
    var drawn = aground ? 0 : Math.min(sq, s.h - s.T), keel = aground ? bed : wl + (s.T + drawn) * kv;
    P.a("bed", { y: Math.min(bed, 290), height: 300 - Math.min(bed, 290) }); P.a("bedl", { y1: bed, y2: bed });
    P.a("seaf", { height: bed - wl });
    var trim = s.cb > 0.705 ? 1 : s.cb < 0.695 ? -1 : 0, aft = keel - (trim > 0 ? drawn * kv : 0), fwd = keel - (trim < 0 ? drawn * kv : 0);
    P.a("ship", { transform: "translate(60 " + px(aft) + ") rotate(" + px(Math.asin((fwd - aft) / 400) / DEG) + ")" });
    var ux = trim < 0 ? 80 : 440;
    P.a("ukc", { x1: ux, y1: keel, x2: ux, y2: bed }); P.a("ukct", { x: ux + 6, y: (keel + bed) / 2 + 4 });
    P.t("ukct", touches ? "" : "UKC");
    P.a("afloat", { y1: -s.T * kv, y2: -s.T * kv }); P.a("afloatt", { y: -s.T * kv - 4 });
    P.show("afloat", aground); P.show("afloatt", aground);
    P.t("ph", aground ? "Aground before she moves" : touches ? "She would touch the bottom" :
      trim > 0 ? "Full form: she squats by the head" :
      trim < 0 ? "Fine form: she squats by the stern" : "Cb 0.70: she squats evenly");
  };
}""")


def _block_svg(p):
    body = (path("", GOLD, 1.2, "#D9C9A0", id="bank") + rect(0, 60, 0, 0, WATER, id="canal", opacity=0.22)
            + rect(0, 0, 0, 0, "#FFFFFF", NAVY, 1.8, id="ship")
            + line(0, 60, 0, 60, WATER, 1.6, id="wl")
            + note(20, 20, f"Canal and ship drawn at {p['k']:g} units per m across and {p['kv']:g} units per m in depth "
                           f"(depths {p['kv'] / p['k']:g} times larger)")
            + note(20, 34, f"Ship {p['B']:g} m broad at {p['T']:g} m, Cb {p['cb']:.2f}")
            + rect(12, 274, 436, 21, "#FFFFFF", rx=3)
            + text(20, 289, "S = ship's midship area / canal section area; squat = Cb S⁰·⁸¹ V²·⁰⁸ / 20", 11, INK)
            + text(500, 264, "", 11, NAVY, 700, "end", id="ph"))
    return svg(body, "A ship's midship section in the section of a canal")


model("blockage",
      vars=[V("Wc", "Canal breadth (m)", 60, 300, 5, 120, 0, "the breadth of the channel at the water"),
            V("h", "Water depth (m)", 12, 20, 0.1, 13, 1, "the depth of the channel"),
            V("V", "Ship speed (knots)", 2, 14, 0.5, 8, 1, "speed through the water")],
      readouts=[R("S", "Blockage factor", "ship's section / canal's section"),
                R("sq", "Squat (m)", "Cb x S to the power 0.81 x V to the power 2.08 / 20"),
                R("ukc", "Under-keel clearance (m)", "depth - draught - squat")],
      # The confined-channel form was fitted to blockage factors of about
      # 0.10 to 0.265, in the same band of depth over draught as the open
      # water estimate, and over the block coefficients of merchant hulls.
      params=dict(B=32, T=11, cb=0.8, k=1.5, kv=9,
                  holds=[dict(what="blockage factor", lo=0.1, hi=0.265, dp=3, clears=["sq", "ukc"]),
                         dict(what="depth/draught", lo=1.1, hi=1.5, dp=2, clears=["sq", "ukc"]),
                         dict(what="block coefficient", lo=0.5, hi=0.85, dp=2, clears=["sq", "ukc"])]),
      svg=_block_svg,
      js=r"""
function (P, C) {
  var k = C.k, kv = C.kv, cx = 260;
  return function (s) {
    var S = C.B * C.T / (s.Wc * s.h), sq = C.cb * Math.pow(S, 0.81) * Math.pow(s.V, 2.08) / 20, ukc = s.h - C.T - sq;
    // Past a band of the fit the squat and the clearance are left empty, and
    // the words name no squat.
    var xs = [S, s.h / C.T, C.cb], words = holdsWords(C.holds, xs), touches = ukc < 0;
    var said = [touches ? "She touches: the " + (words ? "estimated squat" : "squat " + fx(sq, 2) + " m") +
      " is more than the clearance at rest " + fx(s.h - C.T, 2) + " m. Under-keel clearance: none, she touches." : "",
      words].filter(Boolean).join(" ");
    P.out("S", S, 3); P.out("sq", sq, 2);
    if (touches) { P.none("ukc"); } else { P.out("ukc", ukc, 2); }
    clearPast(P, C.holds, xs);
    P.verdict(said, said !== "");
    var bed = 60 + s.h * kv, hw = s.Wc / 2 * k;
    // The banks stand a little above the water either side of the canal,
    // the ground under its bed; the water and its line only between them.
    var l = cx - hw, r = cx + hw, top = 52;
    P.d("bank", poly([[0, top], [l, top], [l, bed], [r, bed], [r, top], [520, top], [520, 300], [0, 300]], true));
    P.a("canal", { x: l, width: 2 * hw, height: bed - 60 });
    P.a("wl", { x1: l, x2: r });
    // The ship at the canal's own scales: her breadth against its breadth.
    // A squat deeper than the water puts her keel on the bed.
    P.a("ship", { x: cx - C.B / 2 * k, y: 60 - 20, width: C.B * k, height: 20 + Math.min(C.T + sq, s.h) * kv });
    P.t("ph", ukc < 0 ? "She would touch the bottom" : "");
  };
}""")


# ---------------------------------------------------------------------------
# Heel when turning and water on deck (chapter 40).

def _turn_svg(p):
    k = 9
    body = (heeled(10, 14, 1.5, k) + sea(150) + waves(0, 520, 150)
            + point("G", "G", GOLD, 0, 0, "left", named=True) + point("B", "B", TEAL)
            + path("", RED, 2.2, id="cf") + path("", TEAL, 2.2, id="res")
            + text(0, 0, "centrifugal force", 10.5, RED, 700, id="cft") + text(0, 0, "water's resistance", 10.5, TEAL, 700, "end", id="rt")
            + note(20, 22, "Ship 14 000 t, KG 8.00 m, KB 3.00 m, turning to port: she heels outward, to starboard")
            + text(500, 290, "", 11, NAVY, 700, "end", id="ph"))
    return svg(body, "A ship heeling outward in a turn")


model("turning",
      vars=[V("V", "Ship speed (knots)", 0, 24, 0.5, 18, 1, "speed in the turn"),
            V("R", "Radius of the turn (m)", 150, 1500, 10, 600, 0, "the radius of the turning circle"),
            V("gm", "GM (m)", 0.2, 2, 0.05, 0.6, 2, "the ship's metacentric height")],
      readouts=[R("Vv", "Ship speed (knots)", "speed in the turn"),
                R("F", "Centrifugal force (t)", "W x v² / (g x R), with v in metres per second"),
                R("hm", "Heeling moment (t m)", "centrifugal force x BG"),
                R("th", "Angle of heel (°)", "tan = v² x BG / (g x R x GM)")],
      # The water's resistance is put at half the upright draught, here at B
      # (KB 3.00 m at 6 m): where it acts on a heeled hull is hard to say,
      # and the estimate is taken to hold through the small angles, to 15
      # degrees of heel: past that the heel is no figure and the words name
      # the range without it.
      params=dict(W=14000, kg=8.0, kb=3.0, d=6, hb=10, depth=14,
                  holds=[dict(what="heel", of="th", lo=0, hi=15, dp=1, clears=["th"])] + small_angle_holds("th")),
      svg=_turn_svg,
      js=r"""
function (P, C) {
  var k = 9, cx = 260, wly = 150;
  return function (s) {
    var v = s.V * 1852 / 3600, bg = C.kg - C.kb, F = C.W * v * v / (9.81 * s.R), th = Math.atan(v * v * bg / (9.81 * s.R * s.gm)) / DEG;
    var words = [rangeWords(th, C.depth - C.d, C.hb, C.holds), holdsWords(C.holds, [th])].filter(Boolean).join(". ");
    P.out("Vv", s.V, 1); P.out("F", F, 0); P.out("hm", F * bg, 0); P.out("th", th, 1); P.verdict(words, words !== "");
    clearPast(P, C.holds, [th]);
    clearRange(P, th, C.depth - C.d, C.hb, C.holds);
    P.a("hull", { transform: hullAt(cx, wly, th, wly + C.d * k) });
    var g = heel(cx, wly, th, 0, (C.kg - C.d) * k), b = heel(cx, wly, th, 0, (C.kb - C.d) * k), len = 8 + 70 * F / 1000;
    P.at("G", g[0], g[1]); P.at("B", b[0], b[1]);
    // Heeled far, G comes down to the waterline: its letter then stands
    // just above the line.
    var gl = g[1] + 4;
    if (gl + 3 > wly - 2 && gl - 12 < wly + 2) { gl = wly - 6; }
    P.a("Gt", { y: gl - g[1] });
    // Each force's name beyond its arrow and clear of the hull's side over
    // the height of its letters; a force that is nought is not drawn.
    var rim = [], q;
    for (q = -C.d * k; q <= (C.depth - C.d) * k; q += 3) { rim.push([-C.hb * k, q], [C.hb * k, q]); }
    for (q = -C.hb * k; q <= C.hb * k; q += 3) { rim.push([q, -C.d * k], [q, (C.depth - C.d) * k]); }
    var side = function (y, f, from) {
      rim.forEach(function (r) {
        var at = heel(cx, wly, th, r[0], r[1]);
        if (at[1] > y - 13 && at[1] < y + 9) { from = f(from, at[0]); }
      });
      return from;
    };
    var right = side(g[1], Math.max, -1e9), left = side(b[1], Math.min, 1e9);
    var shown = fx(F, 0) !== "0";
    ["cf", "cft", "res", "rt"].forEach(function (n) { P.show(n, shown); });
    P.d("cf", arrowPath(g[0], g[1], g[0] + len, g[1], 8)); P.a("cft", { x: Math.max(g[0] + len, right) + 6, y: g[1] + 4 });
    P.d("res", arrowPath(b[0], b[1], b[0] - len, b[1], 8)); P.a("rt", { x: Math.min(b[0] - len, left) - 6, y: b[1] + 4 });
    P.t("ph", "v = " + fx(v, 2) + " m/s");
  };
}""")


def _deck_svg(p):
    k = 12
    body = (heeled(9, 14, 1.5, k, line(-9 * k, -10 * k, 9 * k, -10 * k, NAVY, 1.6, extra=FLOOR)
                   + path("", NAVY, 1.4, id="divs"))
            + path("", BLUE, 1, BLUE, id="wat", opacity=0.55, extra=LEVEL)
            + sea(170) + waves(0, 520, 170)
            + point("G", "G", GOLD, 0, 0, "left", named=True) + point("Gv", "G fluid", RED, named=True) + point("M", "M", NAVY, named=True)
            + note(20, 22, "Ferry 8000 t, KG 8.00 m, KM 9.40 m (taken as unchanged); a vehicle deck 100 m x 18 m, 10 m up")
            + note(20, 38, f"The water's depth is drawn {p['ex']:g} times larger")
            + text(20, 290, "", 11, RED, 700, id="ph"))
    return svg(body, "Water on a vehicle deck and the rise of G it causes")


model("deck_water",
      vars=[V("h", "Depth of water on deck (m)", 0.05, 0.5, 0.01, 0.15, 2, "how deep the water lies on the deck"),
            V("n", "Number of divisions across the deck", 1, 3, 1, 1, 0, "casings or bulkheads that split the deck",
              options=[(1, "One open deck"), (2, "A centre casing: two parts"), (3, "Three parts")])],
      readouts=[R("w", "Water on deck (t)", "100 x 18 x depth x 1.025"),
                R("fsm", "Free surface moment (t m)", "l b³ / 12 x 1.025 / n²: it does not depend on the depth while the water spans the deck"),
                R("gm", "GM fluid (m)", "KM less the new solid KG less the virtual rise", signed=SIGNED_GM)],
      params=dict(W=8000, kg=8.0, km=9.4, l=100, b=18, deck=10, d=5, ex=8),
      svg=_deck_svg,
      js=r"""
function (P, C) {
  var k = 12, cx = 260, wly = 170;
  return function (s) {
    var w = C.l * C.b * s.h * 1.025, W = C.W + w, kgs = (C.W * C.kg + w * (C.deck + s.h / 2)) / W;
    var fsm = C.l * Math.pow(C.b, 3) / 12 * 1.025 / (s.n * s.n), kgf = kgs + fsm / W, gm = C.km - kgf;
    P.out("w", w, 0); P.out("fsm", fsm, 0); P.out("gm", gm, 2);
    P.a("hull", { transform: hullAt(cx, wly, 0, wly + C.d * k) });
    var dv = [];
    for (var i = 1; i < s.n; i++) { var x = (-9 + 18 * i / s.n) * k; dv.push("M" + px(x) + " " + px(-10 * k) + " L" + px(x) + " " + px(-12 * k)); }
    P.d("divs", dv.length ? dv.join(" ") : "M0 0");
    var y = wly + C.d * k - 10 * k;
    P.d("wat", poly([[cx - 9 * k, y], [cx + 9 * k, y], [cx + 9 * k, y - s.h * k * C.ex], [cx - 9 * k, y - s.h * k * C.ex]], true));
    P.at("G", cx, wly - (kgs - C.d) * k); P.at("M", cx, wly - (C.km - C.d) * k);
    var yv = wly - (kgf - C.d) * k, onDrawing = yv >= 30 && yv <= 290;
    P.at("Gv", cx, onDrawing ? yv : wly - (kgs - C.d) * k); P.show("Gv", onDrawing);
    // The letters kept apart, and G fluid's off the deck lines (the upper
    // deck's and the vehicle deck's): where a line would run through it, it
    // stands just above or below the line.
    var ym = wly - (C.km - C.d) * k, lines = [wly + (C.d - 14) * k, wly + (C.d - 10) * k];
    var offLines = function (y) {
      for (var pass = 0; pass < 2; pass++) {
        lines.forEach(function (ly) {
          if (y + 7 > ly - 2 && y - 8 < ly + 2) { y = y < ly ? ly - 10 : ly + 10; }
        });
      }
      return y;
    };
    // G fluid's letter right of its dot, kept a line from M's; where the two
    // dots come within a line of each other, left of it instead, a line
    // from G's.
    var yg = wly - (kgs - C.d) * k, left = onDrawing && Math.abs(yv - ym) < 15;
    var other = left ? ["G", yg] : ["M", ym];
    var want = [onDrawing ? offLines(yv) : 0, other[1]], dots = [onDrawing ? yv : 0, other[1]], names = ["Gv", other[0]];
    var order = want[0] <= want[1] ? [0, 1] : [1, 0], at = apart([want[order[0]], want[order[1]]], 15, 276);
    order.forEach(function (i, j) { P.a(names[i] + "t", { y: 4 + at[j] - dots[i] }); });
    P.a(left ? "Mt" : "Gt", { y: 4 });
    P.a("Gvt", { x: left ? -7 : 7, "text-anchor": left ? "end" : "start" });
    P.t("ph", gm < 0 ? "GM fluid negative: she will heel over, and may capsize" : "GM fluid " + fx(gm, 2) + " m");
  };
}""")
