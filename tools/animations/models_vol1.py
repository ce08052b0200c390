"""Drawing models of Volume I, the ship afloat: displacement, density, TPC,
FWA, coefficients, Simpson's rules, KB, BM and KM, the hydrostatic table and
trim."""

from page import (BLUE, FAINT, GOLD, GOLD_LINE, INK, NAVY, NOTE, RED, SOFT, TEAL, WATER, Plot, R, V, circle,
                  _fmt, group, half_up, line, model, n, note, path, point, rect, svg, text, waves)


def water(y, x0=0, x1=520, id=None, bottom=300):
    return (rect(x0, y, x1 - x0, bottom - y, WATER, opacity=0.16, id=id and id + "f")
            + line(x0, y, x1, y, WATER, 1.6, id=id))


def hull_profile(lp, dp):
    """A ship's profile, AP at x 0, FP at x lp, keel at y 0, deck at y -dp."""
    return (f"M {n(-10)} {n(-dp)} L {n(-7)} {n(-0.55 * dp)} Q 0 {n(-0.22 * dp)} 6 0 "
            f"L {n(lp - 10)} 0 Q {n(lp)} 0 {n(lp + 4)} {n(-0.3 * dp)} L {n(lp + 16)} {n(-dp)} Z")


def superstructure(dp):
    return (rect(2, -dp - 20, 34, 20, "#EDF1F5", NAVY, 1.2) + rect(10, -dp - 32, 10, 12, "#EDF1F5", NAVY, 1.2))


# ---------------------------------------------------------------------------
# A box barge loading in still water (chapter 1).

def _barge_svg(p):
    k = 15
    body = (group("barge", rect(60, -10 * k, 400, 10 * k, "#FFFFFF", NAVY, 1.8)
                  + rect(70, -9.4 * k, 380, 8.8 * k, "none", FAINT, 1)
                  + rect(72, -8, 376, 0, GOLD_LINE, id="cargo", opacity=0.35)
                  + path("", INK, 2, id="wA") + path("", TEAL, 2, id="bA")
                  + text(0, 0, "W", 12, INK, 700, "end", id="wL")
                  + text(0, 0, "buoyancy", 11, TEAL, 700, id="bL")
                  + point("G", "G", GOLD) + point("B", "B", TEAL, side="left"),
                  "translate(0 180)")
            + rect(0, 150, 520, 150, WATER, opacity=0.16) + line(0, 150, 520, 150, WATER, 1.6) + waves(0, 60, 150)
            + line(478, 150, 478, 180, NAVY, 1.2, id="dim") + line(472, 150, 484, 150, NAVY, 1.2)
            + text(484, 160, "d", 11, NAVY, 700, id="dimt")
            + note(20, 294, "Box barge 100 m x 20 m x 10 m deep, salt water")
            + note(515, 144, "waterline", "end"))
    return svg(body, "A box barge floating at its draught")


model("barge_load",
      vars=[V("cargo", "Cargo loaded (t)", 0, 16000, 250, 4000, 0, "the cargo put into the barge's hold")],
      readouts=[R("disp", "Displacement (t)", "the barge's whole weight, lightship and cargo together"),
                R("d", "Draught (m)", "the depth of the keel below the waterline"),
                R("f", "Freeboard (m)", "the height of the deck above the waterline"),
                R("vol", "Underwater volume (m³)", "the volume of water the barge pushes aside")],
      params=dict(L=100, B=20, D=10, light=2000, kgl=5.0, rd=1.025),
      svg=_barge_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var W = C.light + s.cargo, d = W / (C.L * C.B * C.rd);
    var hc = 8.4 * s.cargo / 16000, kg = (C.light * C.kgl + s.cargo * (0.8 + hc / 2)) / W;
    P.out("disp", W, 0); P.out("d", d, 2); P.out("f", C.D - d, 2); P.out("vol", W / C.rd, 0);
    var k = 15, ky = 150 + k * d, len = 24 + 50 * W / 18000, yg = -k * kg, yb = -k * d / 2;
    P.at("barge", 0, ky);
    P.a("cargo", { y: -0.8 * k - k * hc, height: k * hc });
    P.at("G", 260, yg); P.at("B", 260, yb);
    P.arrow("wA", 232, yg, 232, yg + len, 8);
    P.arrow("bA", 290, yb + len, 290, yb, 8);
    // W beside the middle of its arrow, whose head may reach the keel line.
    P.a("wL", { x: 226, y: yg + len / 2 + 4 });
    P.a("bL", { x: 296, y: yb + len });
    P.a("dim", { y2: ky }); P.a("dimt", { y: 150 + k * d / 2 + 4 });
  };
}""")


# ---------------------------------------------------------------------------
# The same barge in waters of different density (chapter 2).

def _barge_rd_svg(p):
    kv = p["kv"]
    body = (group("barge", rect(60, -10 * kv, 400, 10 * kv, "#FFFFFF", NAVY, 1.8)
                  + line(440, -kv * p["dsw"], 460, -kv * p["dsw"], RED, 2.4, id="swm")
                  + text(436, -kv * p["dsw"] + 4, "SW", 9.5, RED, 700, "end", id="swt")
                  + point("B", "B", TEAL, 260, 0), "translate(0 200)")
            + rect(0, 140, 520, 160, WATER, opacity=0.16, id="sea") + line(0, 140, 520, 140, WATER, 1.6)
            + waves(0, 60, 140)
            + note(60, 24, "Box barge 100 m x 20 m; the red mark is her salt water draught")
            + note(20, 292, f"Depths {kv / (400 / p['L']):g} times larger than lengths; the sinkage below the mark "
                            f"{p['ex']:g} times larger")
            + text(500, 290, "", 11, NAVY, 700, "end", id="rdt"))
    return svg(body, "A box barge floating in water of chosen density")


model("barge_rd",
      vars=[V("rd", "Water relative density", 1.000, 1.025, 0.001, 1.010, 3,
              "the density of the water compared with fresh water"),
            V("W", "Displacement (t)", 6000, 18000, 250, 12000, 0, "the barge's weight, which does not change")],
      readouts=[R("rdv", "Water relative density", "the density of the water she floats in"),
                R("d", "Draught (m)", "the depth of the keel below the waterline"),
                R("vol", "Underwater volume (m³)", "the volume of water she must push aside: weight over density"),
                R("sink", "Sinkage below the salt water mark (cm)", "how far the waterline stands above her salt water mark")],
      params=dict(L=100, B=20, dsw=12000 / (100 * 20 * 1.025), kv=14, ex=4.5),
      svg=_barge_rd_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var d = s.W / (C.L * C.B * s.rd), dsw = s.W / (C.L * C.B * 1.025);
    P.out("rdv", s.rd, 3); P.out("d", d, 3); P.out("vol", s.W / s.rd, 0); P.out("sink", (d - dsw) * 100, 1);
    // Depths at C.kv units per m, the sinkage below the salt water mark
    // C.ex times larger: at its true size the whole change from fresh to
    // salt water would move her by two units.
    var dd = dsw + C.ex * (d - dsw);
    P.at("barge", 0, 140 + C.kv * dd);
    P.a("swm", { y1: -C.kv * dsw, y2: -C.kv * dsw }); P.a("swt", { y: -C.kv * dsw + 4 });
    P.at("B", 260, -C.kv * dd / 2);
    P.a("sea", { "fill-opacity": px(0.08 + 3.2 * (s.rd - 1)) });
    P.t("rdt", "RD " + fx(s.rd, 3));
  };
}""")


# ---------------------------------------------------------------------------
# Freeboard and reserve buoyancy (chapter 3).

def _freeboard_svg(p):
    body = (rect(110, 40, 300, 0, GOLD_LINE, id="rbz", opacity=0.22)
            + rect(110, 40, 300, 0, WATER, id="ubz", opacity=0.28)
            + rect(110, 40, 300, 240, "none", NAVY, 2, id="hull")
            + line(40, 100, 480, 100, WATER, 1.8, id="wl")
            + line(440, 40, 440, 100, GOLD, 1.4, id="fdim") + text(446, 74, "freeboard", 10, GOLD, 700, id="ft")
            + line(80, 100, 80, 280, TEAL, 1.4, id="ddim") + text(74, 190, "draught", 10, TEAL, 700, "end", id="dt")
            + text(260, 70, "reserve buoyancy", 11, GOLD, 700, "middle", id="rbt")
            + text(260, 200, "underwater volume", 11, TEAL, 700, "middle", id="ubt")
            + note(110, 296, "Section of a box barge 100 m long and 18 m broad, in salt water"))
    return svg(body, "Freeboard and reserve buoyancy of a box barge")


model("freeboard",
      vars=[V("d", "Draught (m)", 1, 11, 0.1, 7, 1, "how deep the barge floats"),
            V("D", "Moulded depth (m)", 11.5, 16, 0.5, 12, 1, "the height of the watertight deck above the keel")],
      readouts=[R("f", "Freeboard (m)", "the height of the deck above the water: depth less draught"),
                R("rb", "Reserve buoyancy (t)", "the extra weight she could carry before the deck went under"),
                R("rbp", "Reserve buoyancy (%)", "the closed volume above water as a share of the underwater volume"),
                R("disp", "Displacement (t)", "what she weighs at this draught")],
      params=dict(L=100, B=18),
      svg=_freeboard_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var d = s.d, f = s.D - d, k = 240 / 16;
    var keel = 280, deck = keel - k * s.D, wl = keel - k * d;
    P.out("f", f, 1); P.out("rb", C.L * C.B * f * 1.025, 0); P.out("rbp", 100 * f / d, 1);
    P.out("disp", C.L * C.B * d * 1.025, 0);
    P.a("hull", { y: deck, height: keel - deck });
    P.a("rbz", { y: deck, height: wl - deck }); P.a("ubz", { y: wl, height: keel - wl });
    P.a("wl", { y1: wl, y2: wl });
    P.a("fdim", { y1: deck, y2: wl }); P.a("ft", { y: (deck + wl) / 2 + 4 });
    P.a("ddim", { y1: wl, y2: keel }); P.a("dt", { y: (wl + keel) / 2 + 4 });
    P.a("rbt", { y: (deck + wl) / 2 + 4 }); P.a("ubt", { y: (wl + keel) / 2 + 4 });
  };
}""")


# ---------------------------------------------------------------------------
# TPC from the waterplane (chapter 4).

def _tpc_svg(p):
    body = (path("", NAVY, 1.8, "#E6F4F1", id="wp")
            + line(40, 150, 480, 150, FAINT, 1, "4 3")
            + line(0, 0, 0, 0, NOTE, 1, id="ldim") + text(260, 262, "", 10.5, NOTE, 400, "middle", id="lt")
            + line(0, 0, 0, 0, NOTE, 1, id="bdim") + text(0, 0, "", 10.5, NOTE, 400, "start", id="bt")
            + text(260, 154, "", 12, TEAL, 700, "middle", id="at")
            + text(480, 44, "", 11, NAVY, 700, "end", id="layer")
            + note(40, 24, f"Plan of the waterplane: {p['kx']:g} units per m along, {p['ky']:g} across "
                           f"(breadth drawn {p['ky'] / p['kx']:g} times larger)")
            + note(40, 290, "One centimetre of sinkage adds a layer: area x 0.01 m x water density"))
    return svg(body, "The waterplane whose area gives the TPC")


model("tpc",
      vars=[V("Lw", "Length of waterplane (m)", 60, 200, 1, 120, 0, "the length of the ship at the waterline"),
            V("Bw", "Breadth of waterplane (m)", 10, 32, 0.5, 20, 1, "the breadth at the waterline"),
            V("cw", "Waterplane coefficient", 0.60, 0.95, 0.01, 0.80, 2, "how fully the waterplane fills its rectangle"),
            V("rd", "Water relative density", 1.000, 1.025, 0.005, 1.025, 3, "the density of the water")],
      readouts=[R("A", "Waterplane area (m²)", "length x breadth x waterplane coefficient"),
                R("tpc", "TPC (t/cm)", "tonnes that sink her one centimetre: area x density / 100")],
      params=dict(kx=2, ky=5),
      svg=_tpc_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var A = s.Lw * s.Bw * s.cw, tpc = A * s.rd / 100;
    P.out("A", A, 0); P.out("tpc", tpc, 2);
    var q = s.cw / (1 - s.cw), cx = 260, cy = 150, top = [], bot = [];
    var half = s.Lw / 2 * C.kx, hb = s.Bw / 2 * C.ky;
    for (var i = 0; i <= 60; i++) {
      var u = -1 + 2 * i / 60, y = hb * (1 - Math.pow(Math.abs(u), q));
      top.push([cx + u * half, cy - y]); bot.unshift([cx + u * half, cy + y]);
    }
    P.d("wp", poly(top.concat(bot), true));
    P.a("ldim", { x1: cx - half, y1: 248, x2: cx + half, y2: 248 }); P.t("lt", "L " + fx(s.Lw, 0) + " m");
    P.a("ldim", { y1: cy + hb + 14, y2: cy + hb + 14 }); P.a("lt", { y: cy + hb + 28 });
    P.a("bdim", { x1: cx + 4, y1: cy - hb, x2: cx + 4, y2: cy + hb });
    P.a("bt", { x: cx + 10, y: cy - hb + 14 }); P.t("bt", "B " + fx(s.Bw, 1) + " m");
    P.t("at", "A = " + fx(A, 0) + " m\u00b2");
    P.t("layer", "a 1 cm layer of water RD " + fx(s.rd, 3) + " weighs " + fx(tpc, 2) + " t");
  };
}""")


# ---------------------------------------------------------------------------
# Sinkage = w / TPC, watched on the draught marks (chapter 4).

def _marks_svg(p):
    # Metric marks: numerals 10 cm high, their foot at the draught they show.
    k = 3.0  # px per cm
    top_cm = 660
    out = [rect(150, 0, 220, 300, "#3A4B5C", id=None), rect(150, 0, 220, 300, "none", NAVY, 1.5)]
    for cm in range(580, 661, 20):
        y = (top_cm - cm) * k + 40
        label = f"{cm // 100}M" if cm % 100 == 0 else f"{(cm % 100) // 10}"
        out.append(text(260, y, label, 30, "#FFFFFF", 700, "middle", extra=' font-family="inherit"'))
        out.append(note(380, y, f"{cm / 100:.1f} m"))
    body = ("".join(out)
            + rect(0, 300, 520, 0, WATER, id="seaf", opacity=0.45) + line(0, 300, 520, 300, WATER, 2, id="sea")
            + path("", INK, 1.6, id="wA") + text(90, 40, "", 11, INK, 700, "middle", id="wt")
            + note(20, 22, "Marks on the stem")
            + text(512, 30, "", 11, TEAL, 700, "end", id="tpct"))
    return svg(body, "Draught marks at the stem and the waterline creeping up them")


model("tpc_sink",
      vars=[V("w", "Cargo loaded (t)", 0, 700, 10, 0, 0, "the cargo lowered into the holds")],
      readouts=[R("wv", "Cargo loaded (t)", "what has gone aboard so far"),
                R("sink", "Bodily sinkage (cm)", "cargo loaded divided by TPC"),
                R("dm", "Mean draught (m)", "the draught she started at plus the sinkage")],
      params=dict(tpc=19.68, d0=5.80),
      svg=_marks_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var sink = s.w / C.tpc, d = C.d0 + sink / 100, y = (660 - d * 100) * 3 + 40;
    P.out("wv", s.w, 0); P.out("sink", sink, 1); P.out("dm", d, 3);
    P.a("sea", { y1: y, y2: y }); P.a("seaf", { y: y, height: 300 - y });
    P.t("tpct", "TPC " + fx(C.tpc, 2));
    var len = 10 + s.w / 700 * 80;
    P.arrow("wA", 90, 50, 90, 50 + len); P.t("wt", fx(s.w, 0) + " t");
  };
}""")


# ---------------------------------------------------------------------------
# The load line mark and the fresh and dock water allowances (chapter 5).

def _disc(cx, cy, k):
    """The deck-line disc of the load line mark, 300 mm across, drawn at k px per mm."""
    r = 150 * k
    return (circle(cx, cy, r, "none", stroke=NAVY, width=max(1.5, 25 * k))
            + rect(cx - 225 * k, cy, 450 * k, 25 * k, NAVY))


def _fwa_svg(p):
    k = p["k"]
    body = (_disc(150, 230, k)
            + rect(250, 230, 230 * k, 25 * k, NAVY) + text(350, 239, "S", 12, NAVY, 700, id="St")
            + rect(250, 0, 230 * k, 25 * k, TEAL, id="F") + text(350, 0, "F", 12, TEAL, 700, id="Ft")
            + rect(250, 0, 230 * k, 25 * k, BLUE, id="DW", opacity=0.7)
            + text(350, 0, "dock water", 11, BLUE, 700, id="DWt")
            + line(240, 230, 240, 0, TEAL, 1.2, id="fdim")
            + text(234, 0, "FWA", 10.5, TEAL, 700, "end", id="fdt")
            + note(30, 24, f"Load line mark at {k:g} units per mm; the S line is the summer load line")
            + text(30, 290, "", 10, RED, 700, id="clip"))
    return svg(body, "The load line mark with the fresh water and dock water lines")


model("fwa",
      vars=[V("disp", "Displacement at summer draught (t)", 5000, 40000, 500, 15000, 0, "the summer displacement"),
            V("tpc", "TPC in salt water", 15, 60, 0.5, 25, 1, "tonnes per centimetre immersion at the summer draught"),
            V("rd", "Dock water relative density", 1.000, 1.025, 0.001, 1.010, 3,
              "the density of the water she is loading in")],
      readouts=[R("fwa", "FWA (mm)", "how much deeper she floats in fresh water: displacement / (4 x TPC)"),
                R("dwa", "Dock water allowance (mm)", "FWA x (1025 - dock water density in kg/m3) / 25")],
      params=dict(k=0.4),
      svg=_fwa_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var fwa = s.disp / (4 * s.tpc), dwa = fwa * (1025 - 1000 * s.rd) / 25, k = C.k;
    P.out("fwa", fwa, 0); P.out("dwa", dwa, 0);
    var yF = 230 - k * fwa, clipped = yF < 34;
    if (clipped) { yF = 34; }
    var yD = 230 - k * Math.min(dwa, clipped ? (230 - 34) / k : dwa);
    // Each line's name beside it, moved apart where the lines come close
    // (F above the dock water line, that above S).
    var ty = apart([yF + 9, yD + 9, 239], 15, 276);
    P.a("F", { y: yF }); P.a("Ft", { y: ty[0] });
    P.a("DW", { y: yD }); P.a("DWt", { y: ty[1] }); P.a("St", { y: ty[2] });
    P.a("fdim", { y2: yF }); P.a("fdt", { y: (230 + yF) / 2 + 4 });
    P.t("clip", clipped ? "The F line is off the scale: drawn at the top" : "");
  };
}""")


def _loadline_svg(p):
    k = p["k"]
    lines = ""
    # S, T and W point forward of the vertical line; F and TF point aft, towards the disc.
    for key, name, colour, x, tx, anchor in (("TF", "TF", TEAL, 240, 234, "end"), ("F", "F", TEAL, 240, 234, "end"),
                                             ("T", "T", NAVY, 346, 456, "start"), ("S", "S", NAVY, 346, 456, "start"),
                                             ("W", "W", NAVY, 346, 456, "start")):
        lines += rect(x, 0, 104, 25 * k, colour, id=key) + text(tx, 0, name, 12, colour, 700, anchor, id=key + "t")
    body = (_disc(110, 210, k) + rect(340, 210, 8, 400 * k, NAVY, id="vert")
            + lines
            + note(30, 24, f"Load line marks at {k:g} units per mm; each draught is read at a line's upper edge")
            + note(30, 292, "Winter and tropical lines stand 1/48 of the summer draught from S"))
    return svg(body, "The load line mark and its lines")


model("loadline",
      vars=[V("ds", "Summer draught (m)", 4, 12, 0.1, 9, 1, "the draught at the summer load line"),
            V("fwa", "FWA (mm)", 50, 300, 5, 200, 0, "the ship's fresh water allowance")],
      readouts=[R("dw", "Winter draught (m)", "summer draught less 1/48 of it"),
                R("dt", "Tropical draught (m)", "summer draught plus 1/48 of it"),
                R("df", "Fresh water draught (m)", "summer draught plus the FWA"),
                R("dtf", "Tropical fresh water draught (m)", "tropical draught plus the FWA")],
      params=dict(k=0.3),
      svg=_loadline_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var e = s.ds / 48, f = s.fwa / 1000, k = C.k, yS = 210;
    P.out("dw", s.ds - e, 3); P.out("dt", s.ds + e, 3); P.out("df", s.ds + f, 3); P.out("dtf", s.ds + e + f, 3);
    var off = { S: 0, W: -e * 1000, T: e * 1000, F: s.fwa, TF: e * 1000 + s.fwa };
    var lo = 1e9, hi = -1e9;
    for (var key in off) {
      var y = yS - k * off[key];
      P.a(key, { y: y }); P.a(key + "t", { y: y + 8 });
      lo = Math.min(lo, y); hi = Math.max(hi, y + 25 * k);
    }
    P.a("vert", { y: lo, height: hi - lo });
  };
}""")


def _fresh_svg(p):
    k = p["k"]
    cy = p["cy"]
    body = (_disc(150, cy, k)
            + rect(336, cy, 144, 25 * k, NAVY) + text(488, cy + 14, "S", 12, NAVY, 700)
            + rect(336, cy - p["fwa"] * k, 144, 25 * k, TEAL)
            + text(488, cy + 14 - p["fwa"] * k, "F", 12, TEAL, 700)
            + rect(0, cy, 520, 300 - cy, WATER, id="seaf", opacity=0.3) + line(0, cy, 520, cy, WATER, 2, id="sea")
            + note(30, 24, f"Load line mark at {k:g} units per mm; FWA {p['fwa']:.0f} mm")
            + text(30, 290, "", 11, NAVY, 700, id="rdt"))
    return svg(body, "The water creeping up from the S line to the F line")


model("fwa_sink",
      vars=[V("rd", "Water relative density", 1.000, 1.025, 0.001, 1.025, 3, "the density of the water")],
      readouts=[R("rdv", "Water relative density", "the density of the water she is in"),
                R("sink", "Sinkage (mm)", "FWA x (1025 - density in kg/m3) / 25")],
      # The disc (300 mm across) whole on the drawing, its ring clear of
      # the words below it.
      params=dict(fwa=150.0, k=0.6, cy=170),
      svg=_fresh_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var sink = C.fwa * (1025 - 1000 * s.rd) / 25, y = C.cy - C.k * sink;
    P.out("rdv", s.rd, 3); P.out("sink", sink, 0);
    P.a("sea", { y1: y, y2: y }); P.a("seaf", { y: y, height: 300 - y });
    P.t("rdt", "water RD " + fx(s.rd, 3));
  };
}""")


# ---------------------------------------------------------------------------
# Coefficients of form (chapter 6).

def _coef_svg(p):
    body = (note(20, 22, "Waterplane, in its rectangle L x B")
            + rect(20, 32, 300, 100, "none", FAINT, 1, extra=' stroke-dasharray="4 3"')
            + path("", NAVY, 1.6, "#E6F4F1", id="wp")
            + note(350, 22, "Midship section, in B x d")
            + rect(350, 32, 150, 100, "none", FAINT, 1, extra=' stroke-dasharray="4 3"')
            + path("", NAVY, 1.6, "#E6F4F1", id="ms")
            + note(20, 162, "Each coefficient as a share of its box")
            + rect(20, 175, 480, 18, SOFT) + rect(20, 175, 0, 18, TEAL, id="bcb") + text(26, 188, "Cb", 11, "#FFFFFF", 700)
            + rect(20, 203, 480, 18, SOFT) + rect(20, 203, 0, 18, TEAL, id="bcw") + text(26, 216, "Cw", 11, "#FFFFFF", 700)
            + rect(20, 231, 480, 18, SOFT) + rect(20, 231, 0, 18, TEAL, id="bcm") + text(26, 244, "Cm", 11, "#FFFFFF", 700)
            + rect(20, 259, 480, 18, SOFT) + rect(20, 259, 0, 18, GOLD, id="bcp") + text(26, 272, "Cp", 11, "#FFFFFF", 700))
    return svg(body, "Waterplane and midship section filling their rectangles")


model("coefficients",
      vars=[V("cb", "Block coefficient", 0.50, 0.88, 0.01, 0.72, 2, "underwater volume over L x B x d"),
            V("cw", "Waterplane coefficient", 0.70, 0.95, 0.01, 0.82, 2, "waterplane area over L x B"),
            V("cm", "Midship coefficient", 0.900, 0.995, 0.005, 0.980, 3, "midship section area over B x d")],
      readouts=[R("vol", "Underwater volume (m³)", "L x B x d x Cb"),
                R("disp", "Displacement (t)", "underwater volume x 1.025"),
                R("A", "Waterplane area (m²)", "L x B x Cw"),
                R("am", "Midship section area (m²)", "B x d x Cm"),
                R("cp", "Prismatic coefficient", "Cb / Cm: volume over midship area x L")],
      params=dict(L=150, B=24, d=9),
      svg=_coef_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var vol = C.L * C.B * C.d * s.cb;
    P.out("vol", vol, 0); P.out("disp", vol * 1.025, 0); P.out("A", C.L * C.B * s.cw, 0);
    P.out("am", C.B * C.d * s.cm, 1); P.out("cp", s.cb / s.cm, 3);
    var q = s.cw / (1 - s.cw), top = [], bot = [];
    for (var i = 0; i <= 60; i++) {
      var u = -1 + 2 * i / 60, y = 50 * (1 - Math.pow(Math.abs(u), q));
      top.push([170 + 150 * u, 82 - y]); bot.unshift([170 + 150 * u, 82 + y]);
    }
    P.d("wp", poly(top.concat(bot), true));
    // Midship section: a rectangle with two bilge radii r, (2 - pi/2) r^2 = (1 - Cm) B d.
    var Bp = 150, dp = 100, r = Math.sqrt((1 - s.cm) * Bp * dp / (2 - Math.PI / 2));
    P.d("ms", "M350 32 L350 " + px(132 - r) + " A" + px(r) + " " + px(r) + " 0 0 0 " + px(350 + r) + " 132 L" +
      px(500 - r) + " 132 A" + px(r) + " " + px(r) + " 0 0 0 500 " + px(132 - r) + " L500 32 Z");
    P.a("bcb", { width: 480 * s.cb }); P.a("bcw", { width: 480 * s.cw });
    P.a("bcm", { width: 480 * s.cm }); P.a("bcp", { width: 480 * Math.min(1, s.cb / s.cm) });
    var bad = s.cb > s.cw;
    P.verdict(bad ? "No real hull has Cb above Cw: the sections would overhang the waterplane" : "", bad);
  };
}""")


# ---------------------------------------------------------------------------
# Simpson's first rule for a waterplane (chapter 7).

# From -1.5 to 13.5 m: the parabola through half-ordinates of 0, 12 and 12 m
# rises to 13.5 m, through 12, 0 and 0 m it dips to -1.5 m.
SIMP = Plot(60, 40, 400, 190, 0, 120, -1.5, 13.5)


def _simpson_svg(p):
    pl = SIMP
    out = [pl.axes([0, 30, 60, 90, 120], [0, 3, 6, 9, 12], "distance from the aft end (m)", "half-breadth (m)")]
    out.append(pl.clip(path("", TEAL, 0, "#E6F4F1", id="fill", opacity=0.8) + path("", NAVY, 2, id="curve")))
    for i, m in enumerate([1, 4, 2, 4, 1]):
        out.append(line(pl.x(30 * i), pl.y(0), pl.x(30 * i), pl.y(0), GOLD, 2, id=f"o{i}"))
        out.append(text(pl.x(30 * i), 268, f"x{m}", 11, GOLD, 700, "middle", id=f"m{i}"))
    out.append(rect(0, 34, 0, 200, GOLD_LINE, id="cur", opacity=0.18))
    out.append(text(460, 24, "", 11, TEAL, 700, "end", id="areat"))
    out.append(note(60, 290, "Simpson's multipliers 1 4 2 4 1; common interval 30 m"))
    return svg("".join(out), "Half-ordinates of a waterplane and Simpson's multipliers")


model("simpson",
      vars=[V(f"y{i}", f"Half-ordinate at station {i} (m)", 0, 12, 0.1, v, 1, f"the half-breadth at station {i}")
            for i, v in enumerate([1.2, 8.4, 10.0, 8.8, 2.0])]
      + [V("upto", "Stations worked", 0, 5, 0.05, 5, 2, "the station the working has reached")],
      readouts=[R("st", "Station number", "the station being worked"),
                R("sop", "Sum of products (m)", "half-ordinates times their multipliers, added"),
                R("A", "Waterplane area (m²)", "2 x (interval / 3) x sum of products"),
                R("At", "Area by the trapezoidal rule (m²)", "the straight-line estimate, for comparison")],
      params=dict(h=30, plot=SIMP.js(), gold=GOLD, grey=NOTE),
      svg=_simpson_svg,
      js=r"""
function (P, C) {
  var pl = plot(C.plot), SM = [1, 4, 2, 4, 1];
  return function (s) {
    // The station being worked (j) is the one the band stands on; its
    // product is in the sum from the moment the band reaches it. Past the
    // last station the working is done and the band goes.
    var y = [s.y0, s.y1, s.y2, s.y3, s.y4], sop = 0, done = s.upto >= 5 - 1e-9;
    var j = Math.min(4, Math.floor(s.upto + 1e-9)), n = done ? 5 : j + 1;
    for (var i = 0; i < n; i++) { sop += SM[i] * y[i]; }
    var full = 0;
    for (i = 0; i < 5; i++) { full += SM[i] * y[i]; }
    var A = 2 * C.h / 3 * full, At = 2 * C.h * (y[0] / 2 + y[1] + y[2] + y[3] + y[4] / 2);
    P.out("st", j, 0); P.out("sop", sop, 1); P.out("A", A, 0); P.out("At", At, 0);
    // The two parabolas of Simpson's rule through stations 0-1-2 and 2-3-4.
    function par(a, x) {
      var x0 = 30 * a, t = (x - x0) / 30, p0 = y[a], p1 = y[a + 1], p2 = y[a + 2];
      return p0 * (t - 1) * (t - 2) / 2 - p1 * t * (t - 2) + p2 * t * (t - 1) / 2;
    }
    var d = pl.curve(function (x) { return x <= 60 ? par(0, x) : par(2, x); }, 0, 120, 80);
    P.d("curve", d);
    // The shading sweeps on towards the next station while the band waits
    // on the one being worked.
    var xe = 30 * Math.min(4, s.upto);
    P.d("fill", xe > 0 ? pl.curve(function (x) { return x <= 60 ? par(0, x) : par(2, x); }, 0, xe, 60) +
      " L" + px(pl.x(xe)) + " " + px(pl.y(0)) + " L" + px(pl.x(0)) + " " + px(pl.y(0)) + " Z" : "M0 0");
    for (i = 0; i < 5; i++) {
      P.a("o" + i, { y2: pl.y(y[i]), "stroke-opacity": i < n ? "1" : "0.35" });
      // A multiplier not yet reached in grey, still readable.
      P.a("m" + i, { fill: i < n ? C.gold : C.grey, "font-weight": i < n ? "700" : "400" });
    }
    var cx = pl.x(30 * j);
    P.a("cur", { x: cx - 10, width: done ? 0 : 20 });
    P.t("areat", done ? "area " + fx(A, 0) + " m\u00b2" : "working station " + j);
  };
}""")


# ---------------------------------------------------------------------------
# KB of three underwater forms (chapter 8).

def _kb_svg(p):
    body = (path("", TEAL, 0, WATER, id="uw", opacity=0.3)
            + path("", NAVY, 2, id="sec")
            + line(60, 0, 460, 0, WATER, 1.8, id="wl")
            + line(260, 36, 260, 276, FAINT, 1.2, "4 3")
            + point("K", "K", INK, 260, 270, "below") + point("B", "B", TEAL, 260, 200, "right")
            + line(360, 0, 360, 270, TEAL, 1.2, id="kbd") + text(366, 0, "KB", 11, TEAL, 700, id="kbt")
            + note(20, 22, f"Midship section, breadth {p['B']:g} m, depth {p['D']:g} m (drawn at {p['k']:g} units per m)"))
    return svg(body, "A hull section with its centre of buoyancy")


model("kb_forms",
      vars=[V("form", "Underwater form", 0, 2, 1, 0, 0, "the shape of the hull below water",
              options=[(0, "Box"), (1, "V-section"), (2, "Ship form (Morrish)")]),
            V("d", "Draught (m)", 1, 11, 0.1, 6, 1, "how deep she floats")],
      readouts=[R("kb", "KB (m)", "the height of the centre of buoyancy above the keel"),
                R("ratio", "Ratio KB / d", "1/2 for a box, 2/3 for a V, between for a ship"),
                R("vol", "Underwater volume (m³)", "for a length of 100 m")],
      params=dict(L=100, B=20, D=12, cb=0.72, cw=0.82, k=15),
      svg=_kb_svg,
      js=r"""
function (P, C) {
  var k = C.k, cx = 260, keel = 270;
  return function (s) {
    var d = s.d, kb, vol, hb = C.B / 2 * k, top = keel - C.D * k, wl = keel - d * k, sec, uw;
    if (s.form === 0) {
      kb = d / 2; vol = C.L * C.B * d;
      sec = poly([[cx - hb, top], [cx - hb, keel], [cx + hb, keel], [cx + hb, top]]);
      uw = poly([[cx - hb, wl], [cx - hb, keel], [cx + hb, keel], [cx + hb, wl]], true);
    } else if (s.form === 1) {
      kb = 2 * d / 3; var b = C.B * d / C.D; vol = C.L * b * d / 2;
      sec = poly([[cx - hb, top], [cx, keel], [cx + hb, top]]);
      uw = poly([[cx - b / 2 * k, wl], [cx, keel], [cx + b / 2 * k, wl]], true);
    } else {
      kb = d * (5 / 6 - C.cb / (3 * C.cw)); vol = C.L * C.B * d * C.cb;
      var r = 4 * k;
      sec = "M" + px(cx - hb) + " " + px(top) + " L" + px(cx - hb) + " " + px(keel - r) + " A" + px(r) + " " + px(r) +
        " 0 0 0 " + px(cx - hb + r) + " " + px(keel) + " L" + px(cx + hb - r) + " " + px(keel) + " A" + px(r) + " " +
        px(r) + " 0 0 0 " + px(cx + hb) + " " + px(keel - r) + " L" + px(cx + hb) + " " + px(top);
      var yr = Math.max(wl, keel - r);
      uw = "M" + px(cx - hb) + " " + px(wl) + " L" + px(cx - hb) + " " + px(yr) +
        (wl < keel - r ? " A" + px(r) + " " + px(r) + " 0 0 0 " + px(cx - hb + r) + " " + px(keel) + " L" +
          px(cx + hb - r) + " " + px(keel) + " A" + px(r) + " " + px(r) + " 0 0 0 " + px(cx + hb) + " " + px(keel - r)
          : " L" + px(cx + hb) + " " + px(yr)) + " L" + px(cx + hb) + " " + px(wl) + " Z";
    }
    P.out("kb", kb, 2); P.out("ratio", kb / d, 3); P.out("vol", vol, 0);
    P.d("sec", sec); P.d("uw", uw);
    P.a("wl", { y1: wl, y2: wl });
    P.at("B", cx, keel - kb * k);
    P.a("kbd", { y1: keel - kb * k }); P.a("kbt", { y: keel - kb * k / 2 + 4 });
  };
}""")


# ---------------------------------------------------------------------------
# KB, BM and KM of a box barge (chapter 9).

# Up to 80 m: KM at the lightest draught of the broadest barge is 75.5 m.
KMP = Plot(300, 40, 200, 200, 0, 10, 0, 80)


def _km_svg(p):
    pl = KMP
    body = (rect(40, 0, 180, 0, WATER, id="uw", opacity=0.25)
            + rect(40, 130, 180, 140, "none", NAVY, 2, id="hull")
            + line(20, 0, 240, 0, WATER, 1.6, id="wl")
            + line(130, 20, 130, 276, FAINT, 1.2, "4 3")
            + point("K", "K", INK, 130, 270, "below")
            # At a light draught B stands a few units above K.
            + point("B", "B", TEAL, 130, 250, "right", ring=True)
            + point("M", "M", NAVY, 130, 100, "left")
            + path("", NAVY, 1.6, id="moffa") + text(138, 19, "", 10, NAVY, 700, id="moff")
            + note(152, 292, f"Section, {p['k']:g} units per m")
            + pl.axes([0, 2, 4, 6, 8, 10], [0, 20, 40, 60, 80], "draught (m)", "height above keel (m)")
            + pl.clip(path("", TEAL, 1.6, id="ckb") + path("", GOLD, 1.6, id="cbm", dash="5 3")
                      + path("", NAVY, 2.2, id="ckm") + line(0, 40, 0, 240, RED, 1, "3 3", id="cur")
                      + circle(0, 0, 3.5, NAVY, id="dot"))
            + text(497, 56, "KM", 10.5, NAVY, 700, "end") + text(497, 70, "BM", 10.5, GOLD, 700, "end")
            + text(497, 84, "KB", 10.5, TEAL, 700, "end"))
    return svg(body, "A box barge's section with K, B and M, and the curves of KB, BM and KM")


model("box_km",
      vars=[V("d", "Draught (m)", 1, 10, 0.1, 4, 1, "how deep the barge floats"),
            V("B", "Breadth (m)", 10, 30, 0.5, 20, 1, "the barge's beam")],
      readouts=[R("kb", "KB (m)", "the centre of buoyancy is half way down the draught: d / 2"),
                R("bm", "BM (m)", "the metacentric radius of a box: B squared / (12 d)"),
                R("km", "KM (m)", "KB + BM, the height of the metacentre above the keel"),
                R("dmin", "Draught of least KM (m)", "where KM is lowest: B / (square root of 6)")],
      params=dict(plot=KMP.js(), progressive=False, k=8, dmin=1),
      svg=_km_svg,
      js=r"""
function (P, C) {
  var pl = plot(C.plot);
  return function (s) {
    var d = s.d, B = s.B, kb = d / 2, bm = B * B / (12 * d), km = kb + bm, k = C.k, keel = 270;
    P.out("kb", kb, 2); P.out("bm", bm, 2); P.out("km", km, 2); P.out("dmin", B / Math.sqrt(6), 2);
    var hb = B / 2 * k, wl = keel - d * k;
    P.a("hull", { x: 130 - hb, width: 2 * hb });
    P.a("uw", { x: 130 - hb, width: 2 * hb, y: wl, height: keel - wl });
    P.a("wl", { y1: wl, y2: wl });
    P.at("B", 130, keel - kb * k);
    // An M above the drawing is not drawn at its top, as if that were its
    // height: an arrow up the centreline and the words give where it is.
    var ym = keel - km * k, off = ym < 30;
    P.at("M", 130, off ? 30 : ym); P.show("M", !off);
    P.d("moffa", off ? arrowPath(130, 46, 130, 22, 7) : "M130 22");
    P.t("moff", off ? "M off the scale: " + fx(km, 1) + " m up" : "");
    var to = C.progressive ? d : 10;
    // Drawn over the draughts the control reaches, from its least.
    var lo = C.dmin;
    P.d("ckb", pl.curve(function (x) { return x / 2; }, lo, Math.max(lo, to), 60));
    P.d("cbm", pl.curve(function (x) { return B * B / (12 * x); }, lo, Math.max(lo, to), 60));
    P.d("ckm", pl.curve(function (x) { return x / 2 + B * B / (12 * x); }, lo, Math.max(lo, to), 60));
    P.a("cur", { x1: pl.x(d), x2: pl.x(d) });
    P.a("dot", { cx: pl.x(d), cy: pl.y(km) });
  };
}""")


# ---------------------------------------------------------------------------
# Reading the hydrostatic table (chapter 10).

def _hydro_rows():
    rows = []
    for i in range(9):
        d = 5.0 + 0.5 * i
        x = d - 5.0
        tpc = 21.0 + 0.55 * x
        disp = 9600 + 100 * (21.0 * x + 0.275 * x * x)
        mctc = 165.0 + 7.0 * x + 0.4 * x * x
        lcf = 70.20 - 0.45 * x
        km = 8.90 - 0.30 * x + 0.06 * x * x
        rows.append([half_up(d, 2), half_up(disp, 0), half_up(tpc, 2), half_up(mctc, 1), half_up(lcf, 2),
                     half_up(km, 2)])
    return rows


HYDRO = _hydro_rows()


def _hydro_svg(p):
    # The table stands right of a margin that holds the draught read: its
    # line and figure run there, never across the printed rows.
    cols = [("Draught", "m", 118), ("Displ.", "t", 184), ("TPC", "t/cm", 254), ("MCTC", "t m/cm", 326),
            ("LCF", "m from AP", 400), ("KM", "m", 466)]
    out = [rect(74, 18, 426, 40, SOFT), rect(74, 0, 426, 22, TEAL, id="band", opacity=0.12),
           rect(74, 0, 426, 22, "none", TEAL, 1.2, id="bandl")]
    for name, unit, x in cols:
        out.append(text(x, 34, name, 11, NAVY, 700, "middle"))
        out.append(text(x, 50, unit, 9.5, NOTE, 400, "middle"))
    for i, row in enumerate(HYDRO):
        y = 74 + 22 * i
        for (name, unit, x), v, dp in zip(cols, row, [2, 0, 2, 1, 2, 2]):
            out.append(text(x, y, _fmt(v, dp), 11, INK, 400, "middle"))
    out.append(line(6, 0, 74, 0, RED, 1.4, "5 3", id="cur") + line(500, 0, 514, 0, RED, 1.4, id="curr"))
    out.append(text(8, 0, "", 10, RED, 700, "start", id="curt"))
    out.append(note(74, 292, "Ship in salt water; figures between rows are read in proportion"))
    return svg("".join(out), "A hydrostatic table with the draught read between two rows")


model("hydro_table",
      vars=[V("d", "Draught (m)", 5.0, 9.0, 0.02, 6.84, 2, "the mean draught to read the table at")],
      readouts=[R("disp", "Displacement (t)", "read between the two rows in proportion"),
                R("tpc", "TPC (t/cm)", "tonnes per centimetre immersion at this draught"),
                R("mctc", "MCTC (t m/cm)", "moment to change trim one centimetre"),
                R("lcf", "LCF from the aft perpendicular (m)", "where the waterplane's centre lies"),
                R("km", "KM (m)", "the transverse metacentre above the keel")],
      params=dict(rows=HYDRO),
      svg=_hydro_svg,
      js=r"""
function (P, C) {
  return function (s) {
    var r = C.rows, d = s.d;
    P.out("disp", interp(r, d, 1), 0); P.out("tpc", interp(r, d, 2), 2); P.out("mctc", interp(r, d, 3), 1);
    P.out("lcf", interp(r, d, 4), 2); P.out("km", interp(r, d, 5), 3);
    var i = Math.min(r.length - 2, Math.max(0, Math.floor((d - r[0][0]) / 0.5 + 1e-9)));
    var y0 = 74 + 22 * i - 15;
    P.a("band", { y: y0, height: 44 }); P.a("bandl", { y: y0, height: 44 });
    var yc = 74 + 22 * ((d - r[0][0]) / 0.5) - 4;
    P.a("cur", { y1: yc, y2: yc }); P.a("curr", { y1: yc, y2: yc });
    P.a("curt", { y: yc - 3 }); P.t("curt", fx(d, 2) + " m");
  };
}""")


# ---------------------------------------------------------------------------
# Trim by shifting a weight (chapter 11) and final draughts (chapter 12).

def _profile_scale(p):
    """The words for a profile's scales: lengths, draughts, and the trim's
    exaggeration over the draughts."""
    kx = 400 / p["L"]
    return (f"Lengths {kx:.1f}, draughts {p['kv']:g} units per m ({p['kv'] / kx:.1f} times larger), ship {p['D']:g} m "
            f"deep; trim {p['ex']:g} times larger")


_PROFILE_JS = r"""
  /* The ship drawn at her draughts aft and forward at C.kv px per m, the
     trim exaggerated C.ex times about the centre of flotation, where the
     draught is drawn as it is. */
  function place(da, df) {
    var dF = da + (df - da) * C.lcf / C.L, ya = C.wl + (dF + C.ex * (da - dF)) * C.kv;
    var yf = C.wl + (dF + C.ex * (df - dF)) * C.kv;
    P.a("ship", { transform: "translate(60 " + px(ya) + ") rotate(" + px(Math.asin((yf - ya) / 400) / DEG) + ")" });
  }
"""


def _profile_svg(p, title):
    lp, dp = 400, p["D"] * p["kv"]
    body = (group("ship", group("hullr",
                                path(hull_profile(lp, dp), NAVY, 1.8, "#FFFFFF") + superstructure(dp)
                                + rect(0, -dp - 12, 26, 12, GOLD_LINE, id="blk0", opacity=0.25)
                                + rect(0, -dp - 12, 26, 12, GOLD_LINE, id="blk")
                                + path("", GOLD, 1.4, id="mv", dash="4 3")
                                + circle(0, 0, 4, TEAL, id="lcf") + text(0, 14, "F", 11, TEAL, 700, "middle", id="lcft")),
                  "translate(60 200)")
            + rect(0, p["wl"], 520, 300 - p["wl"], WATER, opacity=0.16) + line(0, p["wl"], 520, p["wl"], WATER, 1.6)
            + waves(0, 520, p["wl"])
            + text(30, 60, "", 11.5, NAVY, 700, "start", id="ta") + text(490, 60, "", 11.5, NAVY, 700, "end", id="tf")
            + note(20, 22, title) + note(20, 292, _profile_scale(p)))
    return svg(body, "A ship's profile trimming about the centre of flotation")


model("trim_mctc",
      vars=[V("w", "Weight shifted (t)", 0, 500, 10, 250, 0, "the weight moved along the deck"),
            # From 100 m forward of the aft perpendicular: 80 m aft, or 36 m
            # forward, leaves the weight on the ship's 140 m.
            V("sh", "Distance moved {side} (m)", -36, 80, 2, 40, 0, "how far the weight moves, aft or forward, from where "
              "it starts 100 m forward of the aft perpendicular", sides=("forward", "aft", ""), either="forward or aft")],
      readouts=[R("tm", "Trimming moment {side} (t m)", "weight times the distance moved", ("by the head", "by the stern"), either="by the head or the stern"),
                R("trim", "Change of trim {side} (cm)", "trimming moment / MCTC", ("by the head", "by the stern"), either="by the head or the stern"),
                R("ca", "Aft {side} (cm)", "trim change x LCF from aft / LBP", ("rise", "sinkage", "change"), either="rise or sinkage"),
                R("cf", "Forward {side} (cm)", "the rest of the trim change, the other way", ("rise", "sinkage", "change"), either="rise or sinkage"),
                R("da", "Draught aft (m)", "after the shift"), R("df", "Draught forward (m)", "after the shift")],
      params=dict(L=140, mctc=180, lcf=67.0, d0=8.0, x0=100, kv=5, D=14, ex=4, wl=160),
      svg=lambda p: _profile_svg(p, "Ship 140 m, even keel at 8.00 m, MCTC 180 t m/cm, LCF 67.0 m from aft"),
      js=r"""
function (P, C) {""" + _PROFILE_JS + r"""
  var k = 400 / C.L;
  return function (s) {
    var tm = s.w * s.sh, trim = tm / C.mctc, ca = trim * C.lcf / C.L, cf = -(trim - ca);
    P.out("tm", tm, 0); P.out("trim", trim, 1); P.out("ca", ca, 1); P.out("cf", cf, 1);
    var da = C.d0 + ca / 100, df = C.d0 + cf / 100;
    P.out("da", da, 3); P.out("df", df, 3);
    var x0 = C.x0, x1 = C.x0 - s.sh, xf = C.lcf * k;
    place(da, df);
    P.a("blk0", { x: x0 * k - 13 }); P.a("blk", { x: x1 * k - 13 });
    P.d("mv", s.w > 0 ? arrowPath(x0 * k, -76, x1 * k, -76, 6) : "M0 0");
    P.a("lcf", { cx: xf, cy: -40 }); P.a("lcft", { x: xf, y: -26 });
    P.t("ta", "A " + fx(da, 2) + " m"); P.t("tf", "F " + fx(df, 2) + " m");
  };
}""")


model("final_draughts",
      vars=[V("w", "Cargo loaded (t)", 0, 1500, 25, 600, 0, "the cargo put aboard"),
            V("x", "Cargo's centre from the aft perpendicular (m)", 5, 135, 1, 100, 0,
              "where along the ship it is stowed")],
      readouts=[R("sink", "Bodily sinkage (cm)", "cargo / TPC"),
                R("trim", "Change of trim {side} (cm)", "cargo x distance from the LCF / MCTC", ("by the stern", "by the head"), either="by the head or the stern"),
                R("df", "Draught forward (m)", "first draught, sinkage and the forward share of the trim change"),
                R("da", "Draught aft (m)", "first draught, sinkage and the after share of the trim change"),
                R("tr", "Final trim {side} (cm)", "draught aft less draught forward", ("by the head", "by the stern"), either="by the head or the stern")],
      params=dict(L=140, tpc=22.5, mctc=185, lcf=68.0, f0=7.60, a0=8.20, kv=5, D=14, ex=1.5, wl=160),
      svg=lambda p: _profile_svg(p, "Ship 140 m at F 7.60 m, A 8.20 m; TPC 22.5, MCTC 185 t m/cm, LCF 68.0 m from aft"),
      js=r"""
function (P, C) {""" + _PROFILE_JS + r"""
  var k = 400 / C.L;
  return function (s) {
    var sink = s.w / C.tpc, trim = s.w * (s.x - C.lcf) / C.mctc;
    var df = C.f0 + (sink + trim * (C.L - C.lcf) / C.L) / 100, da = C.a0 + (sink - trim * C.lcf / C.L) / 100;
    P.out("sink", sink, 1); P.out("trim", trim, 1); P.out("df", df, 3); P.out("da", da, 3);
    P.out("tr", (da - df) * 100, 1);
    var xf = C.lcf * k;
    place(da, df);
    P.a("blk0", { x: -100 }); P.a("blk", { x: s.x * k - 13, width: 10 + 30 * s.w / 1500 });
    P.d("mv", "M0 0");
    P.a("lcf", { cx: xf, cy: -40 }); P.a("lcft", { x: xf, y: -26 });
    P.t("ta", "A " + fx(da, 2) + " m"); P.t("tf", "F " + fx(df, 2) + " m");
  };
}""")


# ---------------------------------------------------------------------------
# Trim from the LCB and the LCG (chapter 13).

def _lcb_svg(p):
    lp, dp = 400, p["D"] * p["kv"]
    body = (group("ship", group("hullr",
                                path(hull_profile(lp, dp), NAVY, 1.8, "#FFFFFF") + superstructure(dp)
                                + line(0, -110, 0, 40, GOLD, 1.4, "4 3", id="gl") + point("G", "G", GOLD)
                                + line(0, -110, 0, 40, TEAL, 1.4, "4 3", id="bl") + point("B", "B", TEAL, side="left")
                                + path("", INK, 1.6, id="wA") + path("", TEAL, 1.6, id="bA")),
                  "translate(60 200)")
            + rect(0, p["wl"], 520, 300 - p["wl"], WATER, opacity=0.16) + line(0, p["wl"], 520, p["wl"], WATER, 1.6)
            + waves(0, 520, p["wl"])
            + text(30, 60, "", 11.5, NAVY, 700, "start", id="ta") + text(490, 60, "", 11.5, NAVY, 700, "end", id="tf")
            + note(20, 22, "Ship 137.5 m, displacement 21 789 t, LCB 68.71 m from aft, MCTC 270 t m/cm")
            + note(20, 38, f"LCF {p['lcf']:.1f} m from aft, draught at F {p['tmd']:.2f} m; B and G drawn as if on "
                           "even keel")
            + note(20, 292, _profile_scale(p)))
    return svg(body, "B and G along the ship's length and the trim they make")


model("trim_lcb",
      vars=[V("lcg", "LCG from the aft perpendicular (m)", 64, 73, 0.01, 67.62, 2,
              "where the ship's weight acts along her length")],
      readouts=[R("bg", "LCB {side} LCG (m)", "the lever of the trimming couple", ("aft of", "forward of", "level with"), either="forward or aft of"),
                R("trim", "Trim {side} (cm)", "displacement x (LCB - LCG) / MCTC", ("by the head", "by the stern"), either="by the head or the stern"),
                R("da", "Draught aft (m)", "the draught at F plus the after share of the trim"),
                R("df", "Draught forward (m)", "the draught at F less the forward share of the trim")],
      params=dict(L=137.5, disp=21789, lcb=68.71, mctc=270, lcf=66.0, tmd=10.0, kv=5, D=14, ex=1.8, wl=160),
      svg=_lcb_svg,
      js=r"""
function (P, C) {""" + _PROFILE_JS + r"""
  var k = 400 / C.L;
  return function (s) {
    var bg = C.lcb - s.lcg, trim = C.disp * bg / C.mctc;
    var da = C.tmd + trim * C.lcf / C.L / 100, df = C.tmd - trim * (C.L - C.lcf) / C.L / 100;
    P.out("bg", bg, 2); P.out("trim", trim, 1); P.out("da", da, 3); P.out("df", df, 3);
    place(da, df);
    var xg = s.lcg * k, xb = C.lcb * k;
    // G drawn above the waterline (at 10 m, 50 units up), clear of it at every trim.
    P.at("G", xg, -63); P.at("B", xb, -22);
    P.a("gl", { x1: xg, x2: xg }); P.a("bl", { x1: xb, x2: xb });
    P.arrow("wA", xg, -63, xg, 0); P.arrow("bA", xb, 20, xb, -22);
    P.t("ta", "A " + fx(da, 2) + " m"); P.t("tf", "F " + fx(df, 2) + " m");
    P.verdict(Math.abs(trim) < 0.05 ? "Even keel: G is over B" : trim > 0 ? "Trimmed by the stern" : "Trimmed by the head", false);
  };
}""")
