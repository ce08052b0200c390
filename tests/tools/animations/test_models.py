#!/usr/bin/env python3
"""The chapter pages' drawing models, checked by what they draw and say.

Each model's script runs in node with the pages' own runtime and a stand-in
for the panel that records every readout, attribute and verdict, so a check
reads the figures and the drawing's coordinates as the page would show them.
Kinds of check:

- geometry: the wedges of a heeled box lie between the old and the new
  waterline, g and g1 at their centroids, gg1 parallel to BB1; every drawn
  deck stands clear of its water;
- scales: a caption's scale follows the drawing's own scale parameter, and
  every exaggeration is stated with its factor;
- curves: a curve beyond its plot's frame keeps its true values and is
  clipped by an SVG clip path, never flattened along the edge; the mark of
  the present value stands inside the frame at every setting;
- estimates: past a band of its fit an estimate's figures are left empty
  and the verdict says why; inside it they are shown;
- bodies: a hanging body plumb, a free surface level and never below its
  tank's floor or its deck;
- limit cases: every search that finds nothing says so and shows no end
  value; a small-angle formula says when it is past 15 degrees, any heel
  past the deck edge says so; a GM, KG or draught no ship could have is
  called "not a real ship";
- the sweep: every control across its range, alone and together, gives
  figures or a verdict, never NaN;
- motion: whatever a control or the Play loop moves travels far enough to
  be seen in the window's view, or is drawn with a stated exaggeration;
- text against panel, contrast, and a few drawings kept within the ship.

Run by ctest; exits 77 (skipped) where node is not installed.
"""

import html
import itertools
import json
import math
import os
import re
import shutil
import subprocess
import sys
import unittest
from html.parser import HTMLParser

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
TOOL = os.path.join(REPO, "tools", "animations")
sys.path.insert(0, TOOL)

import page  # noqa: E402
import models_vol1  # noqa: E402,F401  (registers the models)
import models_vol2  # noqa: E402,F401
import models_vol3  # noqa: E402,F401
import book  # noqa: E402
import generate  # noqa: E402

NODE = shutil.which("node") or shutil.which("nodejs")

# The panel's stand-in: what the model's script writes, kept by name.
_RECORDER = r"""
function Recorder() { this.rec = { out: {}, side: {}, raw: {}, attrs: {}, text: {}, verdict: null, bad: null }; }
Recorder.prototype.has = function () { return true; };
Recorder.prototype.out = function (n, x, d) {
  this.rec.out[n] = fx(x, d); this.rec.raw[n] = x;
  if (SIDES[n]) { var read = sideOf(x, d, SIDES[n]); this.rec.out[n] = read[0]; this.rec.side[n] = read[1]; }
};
Recorder.prototype.none = function (n) {
  if (this.rec.out[n]) { (this.rec.gone || (this.rec.gone = {}))[n] = this.rec.out[n]; }
  this.rec.out[n] = "";
};
Recorder.prototype.a = function (n, attrs) {
  var held = this.rec.attrs[n] || (this.rec.attrs[n] = {});
  for (var k in attrs) { held[k] = attrs[k]; }
};
Recorder.prototype.t = function (n, s) { this.rec.text[n] = s; };
Recorder.prototype.d = function (n, d) { this.a(n, { d: d }); };
Recorder.prototype.at = function (n, x, y) { this.a(n, { x: x, y: y }); };
Recorder.prototype.turn = function (n, deg, cx, cy) { this.a(n, { turn: [deg, cx, cy] }); };
Recorder.prototype.show = function (n, on) { this.a(n, { visibility: on ? "visible" : "hidden" }); };
Recorder.prototype.arrow = function (n, x1, y1, x2, y2, head) { this.d(n, arrowPath(x1, y1, x2, y2, head)); };
Recorder.prototype.verdict = function (s, bad) { this.rec.verdict = s; this.rec.bad = bad; };
"""


def run(name, states, params=None):
    """Draws model `name` at each state (a mapping of its vars, over its
    defaults); what it wrote, one record per state."""
    m = page.MODELS[name]
    C = dict(m.params, **(params or {}))
    defaults = {v.key: v.value for v in m.vars}
    sides = {r.key: list(r.sides) for r in m.readouts if r.sides}
    script = (page.RUNTIME + "var SIDES = " + json.dumps(sides) + ";\n" + _RECORDER
              + "var make = " + m.js.strip() + ";\n"
              + "var C = " + json.dumps(C) + ", defaults = " + json.dumps(defaults) + ";\n"
              + "var found = " + json.dumps(states) + ".map(function (st) {\n"
              + "  var P = new Recorder(), draw = make(P, C), s = {}, k;\n"
              + "  for (k in defaults) { s[k] = defaults[k]; }\n"
              + "  for (k in st) { s[k] = st[k]; }\n"
              + "  draw(s);\n"
              + "  return P.rec;\n"
              + "});\n"
              + "process.stdout.write(JSON.stringify(found));\n")
    done = subprocess.run([NODE, "-e", script], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"{name}: the script failed: {done.stderr[-2000:]}")
    return json.loads(done.stdout)


def points(d):
    """The vertices of a path written as M x y L x y ... [Z]."""
    nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", d)]
    return list(zip(nums[0::2], nums[1::2]))


def centroid(pts):
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


class Geometry(unittest.TestCase):
    def test_the_wedges_lie_between_the_waterlines_and_gg1_is_parallel_to_bb1(self):
        angles = [1, 3, 6, 10, 14]
        found = run("wedges", [{"th": a} for a in angles])
        for th, rec in zip(angles, found):
            with self.subTest(heel=th):
                # The heel's centre on the screen, from the hull's transform.
                turn = re.match(r"rotate\(([-\d.]+) ([-\d.]+) ([-\d.]+)\)", rec["attrs"]["hull"]["transform"])
                cx, cy = float(turn.group(2)), float(turn.group(3))
                c, s, t = math.cos(math.radians(th)), math.sin(math.radians(th)), math.tan(math.radians(th))

                def ship(p):
                    # Screen to ship coordinates: x across (starboard
                    # positive), up above the old waterline.
                    dx, dy = p[0] - cx, p[1] - cy
                    return dx * c + dy * s, dx * s - dy * c

                for name, side in (("em", -1), ("im", 1)):
                    gx, gu = ship(centroid(points(rec["attrs"][name]["d"])))
                    self.assertEqual(math.copysign(1, gx), side, name)
                    # Between the old waterline (up 0) and the new (up = x tan θ).
                    self.assertLessEqual(min(0, gx * t) - 0.2, gu, name)
                    self.assertLessEqual(gu, max(0, gx * t) + 0.2, name)
                    # Out of the water on the high side, into it on the low.
                    screen_y = centroid(points(rec["attrs"][name]["d"]))[1]
                    self.assertEqual(screen_y < cy, name == "em", name)
                for mark, wedge in (("g", "em"), ("g1", "im")):
                    at = rec["attrs"][mark]
                    cen = centroid(points(rec["attrs"][wedge]["d"]))
                    self.assertLess(math.hypot(at["x"] - cen[0], at["y"] - cen[1]), 1.0, mark)
                g, g1, b0, b1 = (rec["attrs"][k] for k in ("g", "g1", "B0", "B"))
                gg1 = math.degrees(math.atan2(g1["y"] - g["y"], g1["x"] - g["x"]))
                bb1 = math.degrees(math.atan2(b1["y"] - b0["y"], b1["x"] - b0["x"]))
                self.assertLess(abs(gg1 - bb1), 1.0, f"gg1 at {gg1:.2f}°, BB1 at {bb1:.2f}°")


class _Nesting(HTMLParser):
    """Which ids stand inside an element carrying a clip-path, and which
    clip paths a page defines."""

    def __init__(self):
        super().__init__()
        self.stack, self.clipped, self.defined, self.used = [], set(), set(), set()

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        clip = "clip-path" in a
        if clip:
            self.used.add(re.match(r"url\(#(.*)\)", a["clip-path"]).group(1))
        if tag == "clippath":
            self.defined.add(a.get("id"))
        if "id" in a and any(self.stack):
            self.clipped.add(a["id"])
        if tag not in ("rect", "circle", "line", "path", "img", "input", "br", "meta"):
            self.stack.append(clip)

    def handle_startendtag(self, tag, attrs):
        a = dict(attrs)
        if tag == "clippath":
            self.defined.add(a.get("id"))
        if "id" in a and any(self.stack):
            self.clipped.add(a["id"])

    def handle_endtag(self, tag):
        if tag not in ("rect", "circle", "line", "path", "img", "input", "br", "meta") and self.stack:
            self.stack.pop()


class Drawing(unittest.TestCase):
    def test_a_weight_moved_across_stays_on_the_deck(self):
        m = page.MODELS["list_shift"]
        k, hb = 11, m.params["hb"]
        dy = next(v for v in m.vars if v.key == "dy")
        for at in (dy.lo, dy.hi):
            for w in (0, 300):
                with self.subTest(dy=at, w=w):
                    rec = run("list_shift", [{"dy": at, "w": w}])[0]
                    x, width = rec["attrs"]["wt"]["x"], rec["attrs"]["wt"]["width"]
                    self.assertGreaterEqual(x, -hb * k)
                    self.assertLessEqual(x + width, hb * k)


    def test_the_canal_and_the_ship_share_the_scale_the_caption_states(self):
        m = page.MODELS["blockage"]
        caption = m.svg(m.params)
        self.assertIn(f"drawn at {m.params['k']:g} units per m across and {m.params['kv']:g} units per m in depth", caption)
        for wc in (60, 120, 300):
            with self.subTest(canal=wc):
                rec = run("blockage", [{"Wc": wc}])[0]
                ship, canal = rec["attrs"]["ship"]["width"], rec["attrs"]["canal"]["width"]
                self.assertAlmostEqual(ship / canal, m.params["B"] / wc, places=6)
                self.assertAlmostEqual(ship, m.params["B"] * m.params["k"], places=6)


    def test_a_squatting_ship_keeps_her_deck_above_the_water_and_her_keel_at_her_squat(self):
        # Her deepest end at her draught and squat, or on the bottom where
        # she would touch (aground at rest, on it and level); the other end
        # the squat drawn above it (even keel at Cb 0.70), and the whole hull
        # within the drawing.
        m = page.MODELS["squat"]
        kv, wl, depth = m.params["kv"], m.params["wl"], m.params["D"]
        lims = {v.key: (v.lo, v.hi) for v in m.vars if not v.options}
        states = [{"T": t, "h": h, "V": v, "cb": cb, "chan": ch}
                  for t in lims["T"] for h in lims["h"] for v in lims["V"] for cb in lims["cb"] + (0.7,)
                  for ch in (100, 50)]
        for state, rec in zip(states, run("squat", states)):
            with self.subTest(state=state):
                t = rec["attrs"]["ship"]["transform"]
                aft, fwd = (_transform(t, (x, 0))[1] for x in (0, 400))
                sq = state["cb"] * state["V"] ** 2 / state["chan"]
                sq = max(0, min(sq, state["h"] - state["T"]))
                deep = min(state["T"] + sq, state["h"])
                # The drawing's angle is written to a tenth of a degree.
                self.assertAlmostEqual(max(aft, fwd), wl + deep * kv, delta=0.5)
                self.assertAlmostEqual(abs(aft - fwd), 0 if state["cb"] == 0.7 else sq * kv, delta=0.5)
                self.assertLess(max(aft, fwd), 300)
                self.assertGreaterEqual(min(aft, fwd) - depth * kv, 0, "the deck is off the drawing")


    def test_a_trimmed_profile_floats_at_her_draughts(self):
        # The keel at each perpendicular at the draught the panel gives,
        # its difference from the draught at the centre of flotation drawn
        # as many times larger as the caption says.
        cases = [("trim_mctc", {"w": 500, "sh": 80}), ("trim_mctc", {"w": 500, "sh": -80}),
                 ("final_draughts", {"w": 1500, "x": 5}), ("final_draughts", {"w": 0}),
                 ("trim_lcb", {"lcg": 64}), ("trim_lcb", {"lcg": 73})]
        for name, state in cases:
            with self.subTest(model=name, state=state):
                C = page.MODELS[name].params
                rec = run(name, [state])[0]
                da, df = float(rec["out"]["da"]), float(rec["out"]["df"])
                dF = da + (df - da) * C["lcf"] / C["L"]
                t = rec["attrs"]["ship"]["transform"]
                for x, d in ((0, da), (400, df)):
                    want = C["wl"] + (dF + C["ex"] * (d - dF)) * C["kv"]
                    self.assertAlmostEqual(_transform(t, (x, 0))[1], want, delta=0.5)

    def test_the_righting_lever_is_drawn_large_enough_to_see_at_the_scale_it_states(self):
        for name in ("small_heel", "gm_sign"):
            m = page.MODELS[name]
            k, inset = m.params["k"], m.params["inset"]
            caption = m.svg(m.params)
            self.assertIn(f"G, M, Z x{inset / k:g}", caption)
            self.assertIn(f"in the box G, M and Z at {inset:g} units per m", caption)
            states = [{"th": th, "kg": kg} for th in (2, 8, 12) for kg in (5, 6.5, 7.4, 9.5)]
            for state, rec in zip(states, run(name, states)):
                with self.subTest(model=name, state=state):
                    gm = float(rec["out"]["gm"]) if "gm" in rec["out"] else 7.5 - state["kg"]
                    g, z, mm = (rec["attrs"][k2] for k2 in ("iG", "iZ", "iM"))
                    lever = z["x"] - g["x"]
                    # The lever read out: the wall-sided GZ where the panel
                    # gives it, else GM sin θ.
                    want = rec["raw"].get("gz", gm * math.sin(math.radians(state["th"])))
                    self.assertAlmostEqual(lever, want * inset, delta=0.6)
                    self.assertAlmostEqual(z["y"], g["y"], places=6)
                    for mark in (g, z, mm):
                        self.assertTrue(420 <= mark["x"] <= 514 and 40 <= mark["y"] <= 276, mark)
            rec = run(name, [{"th": 12, "kg": 6.5}])[0]
            self.assertGreater(rec["attrs"]["iZ"]["x"] - rec["attrs"]["iG"]["x"], 15)
            # The ship, heeled as far as she goes, stays clear of the box.
            v = m.var("th")
            rec = run(name, [{"th": v.hi, "kg": 6.5}])[0]
            turn = re.match(r"rotate\(([-\d.]+) ([-\d.]+) ([-\d.]+)\)", rec["attrs"]["hull"]["transform"])
            th, cx, cy = (float(x) for x in turn.groups())
            hb, depth, d = 9 * k, 10 * k, m.params["d"] * k
            corner = cx + hb * math.cos(math.radians(th)) + (depth - d) * math.sin(math.radians(th))
            self.assertLess(corner, 420)


    def test_g_fluid_is_drawn_where_it_is_or_not_at_all(self):
        cases = [("fsm", {"gm": 0.3, "n": 1, "b": 20, "l": 30, "W": 4000}), ("fsm", {}), ("deck_water", {}), ("deck_water", {"n": 3})]
        for name, state in cases:
            with self.subTest(model=name, state=state):
                rec = run(name, [state])[0]
                gv = rec["attrs"]["Gv"]
                if gv.get("visibility") == "visible":
                    # At its true height, never pinned to the drawing's edge.
                    self.assertTrue(30 < gv["y"] < 290, gv)
        # The widest tank in the lightest ship puts G fluid far off the top.
        self.assertEqual(run("fsm", [cases[0][1]])[0]["attrs"]["Gv"]["visibility"], "hidden")


def _transform(t, pt):
    """A point through an SVG transform list (translate and rotate)."""
    x, y = pt
    for op, args in reversed(re.findall(r"(translate|rotate)\(([^)]*)\)", t or "")):
        a = [float(v) for v in args.replace(",", " ").split()]
        if op == "translate":
            x, y = x + a[0], y + (a[1] if len(a) > 1 else 0)
        else:
            cx, cy = (a[1], a[2]) if len(a) > 2 else (0, 0)
            c, s = math.cos(math.radians(a[0])), math.sin(math.radians(a[0]))
            x, y = cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c
    return x, y


def _static(svg, name):
    """The attributes an element is written with in the skeleton, and the
    first shape inside it where it is a group."""
    tag = re.search(r'<(\w+) id="@%s"([^>]*)>' % name, svg)
    attrs = dict(re.findall(r'([\w-]+)="([^"]*)"', tag.group(2)))
    shape = None
    if tag.group(1) == "g":
        first = re.compile(r"<(path|rect)\b([^>]*)>").search(svg, tag.end())
        shape = (first.group(1), dict(re.findall(r'([\w-]+)="([^"]*)"', first.group(2))))
    return tag.group(1), attrs, shape


def _outline(kind, attrs):
    if kind == "rect":
        x, y, w, h = (float(attrs[k]) for k in ("x", "y", "width", "height"))
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    return points(attrs["d"])


# The drawings with a deck and a waterline other than a heeled section: the
# hull's element and where the water stands (a height, or an element's
# attribute).
DECKS = {
    "barge_load": ("barge", 150), "barge_rd": ("barge", 140), "freeboard": ("hull", ("wl", "y1")),
    "kb_forms": ("sec", ("wl", "y1")), "box_km": ("hull", ("wl", "y1")),
    "trim_mctc": ("ship", 160), "final_draughts": ("ship", 160), "trim_lcb": ("ship", 160),
    "dock_trim": ("ship", ("sea", "y1")), "bilge_mid": ("hull", ("sea", "y1")), "bilge_end": ("ship", 150),
    "squat": ("ship", ("seaf", "y")), "blockage": ("ship", 60),
}


class Freeboard(unittest.TestCase):
    def test_every_drawing_with_a_deck_and_a_waterline_is_checked(self):
        for name, m in page.MODELS.items():
            body = m.svg(m.params)
            water = re.search(r'stroke="%s" stroke-width="(1\.6|1\.8|2)"' % page.WATER, body)
            hull = re.search(r'stroke="%s" stroke-width="(1\.8|2)"' % page.NAVY, body)
            if water and hull:
                with self.subTest(model=name):
                    self.assertTrue(name in DECKS or _sections(m, m.params), "neither a section nor in DECKS")

    def test_the_deck_stands_above_the_water_at_every_setting(self):
        # Every end of the deck, as drawn, at least 2 units clear of the
        # water (a heeled section is held to this amidships, and at its deck
        # edge to the words that say it is under).
        checked = 0
        for ch, p, m in panels():
            if m.name not in DECKS:
                continue
            hull, water = DECKS[m.name]
            body = m.svg(dict(m.params, **p.params))
            kind, attrs, shape = _static(body, hull)
            with self.subTest(chapter=ch.number, panel=p.anchor):
                for state, rec in swept(ch, p):
                    where = f"chapter {ch.number} {p.anchor} at {state}"
                    own = dict(attrs, **{k: str(v) for k, v in rec["attrs"].get(hull, {}).items()})
                    pts = _outline(*shape) if shape else _outline(kind, own)
                    top = min(y for _, y in pts)
                    deck = [_transform(own.get("transform"), (x, y)) for x, y in pts if y < top + 0.5]
                    if isinstance(water, tuple):
                        el, attr = water
                        wy = float(rec["attrs"].get(el, {}).get(attr, _static(body, el)[1].get(attr)))
                    else:
                        wy = water
                    for x, y in deck:
                        self.assertGreater(wy - y, 2, f"{where}: the deck at x {x:.0f} is {y - wy:.1f} below the water")
                    checked += 1
        self.assertGreater(checked, 100)


# A caption that states a scale or an exaggeration, and the parameters a
# drawing's scales are kept in: units per m (k, kx along, kv in depth, ky
# across), and the factor a part is drawn larger by (ex, inset).
SCALE_WORDS = re.compile(r"units per|times (larger|further|the scale)|\S \bx\d|twice|drawn at|scale of", re.I)
SCALE_PARAMS = ("k", "kx", "kv", "ky", "ex", "inset")


def _captions(m, params, rec=None):
    """Every text a model's drawing shows: its skeleton's and, given a
    record, what its script wrote."""
    texts = [html.unescape(t) for t in re.findall(r"<text[^>]*>([^<]*)</text>", m.svg(params))]
    return texts + (list(rec["text"].values()) if rec else [])


def _exaggerations(C):
    """The exaggerations a drawing's parameters make: (the parameter that
    makes it, its factor). A part drawn ex times larger, depths or breadths
    at another scale than lengths, an inset at another scale than the
    drawing; lengths along a profile 400 units long where no scale along is
    kept."""
    found = []
    if "ex" in C and C["ex"] != 1:
        found.append(("ex", C["ex"]))
    for along, other in (("kx", "kv"), ("kx", "ky"), ("k", "kv"), ("k", "inset")):
        if along in C and other in C and C[along] != C[other]:
            found.append((other, C[other] / C[along]))
    if "kv" in C and "L" in C and "kx" not in C and "k" not in C:
        found.append(("kv", C["kv"] / (400 / C["L"])))
    return found


def _states_factor(words, f):
    """Whether the words give the factor f ("4 times", "x4", "2.8 times")."""
    return any(re.search(r"(\b|x)%s( times|\b)" % re.escape(form), words) for form in {f"{f:g}", f"{f:.1f}"})


class Scales(unittest.TestCase):
    def test_a_caption_states_the_scale_the_drawing_is_drawn_at(self):
        # The drawing follows each of its scale parameters, and its caption
        # follows them: change a factor and what the caption says changes
        # (a scale in units per m may go unstated, but not all of them).
        stated = 0
        for name, m in page.MODELS.items():
            mid = {v.key: v.lo + 0.75 * (v.hi - v.lo) if not v.options else v.options[-1][0] for v in m.vars}
            rec = run(name, [mid])[0]
            # The drawing grows and shrinks with the view: a scale is given in
            # its own units, never in screen pixels.
            self.assertFalse([c for c in _captions(m, m.params, rec) if re.search(r"\bpx\b", c)], name)
            scales = [c for c in _captions(m, m.params, rec) if SCALE_WORDS.search(c)]
            if not scales:
                continue
            stated += 1
            keys = [k for k in SCALE_PARAMS if k in m.params]
            with self.subTest(model=name):
                self.assertTrue(keys, f"a scale stated but none kept as a parameter: {scales}")
            followed = []
            for key in keys:
                with self.subTest(model=name, scale=key):
                    other = dict(m.params, **{key: m.params[key] * 2})
                    moved = run(name, [mid], {key: m.params[key] * 2})[0]
                    again = [c for c in _captions(m, other, moved) if SCALE_WORDS.search(c)]
                    self.assertNotEqual(rec["attrs"], moved["attrs"], "the drawing does not follow the scale")
                    if again != scales:
                        followed.append(key)
                    elif key in ("ex", "inset"):
                        self.fail(f"the caption does not follow {key}: {scales}")
            with self.subTest(model=name):
                self.assertTrue(followed, f"the caption follows none of {keys}: {scales}")
        self.assertGreater(stated, 15)

    def test_every_exaggeration_is_stated(self):
        # A part drawn larger than the rest, or depths at another scale than
        # lengths, is said in so many words, with its factor.
        for name, m in page.MODELS.items():
            C = m.params
            words = " ".join(_captions(m, C, run(name, [{}])[0]))
            for _, f in _exaggerations(C):
                with self.subTest(model=name, factor=f):
                    self.assertTrue(_states_factor(words, f), words)

    def test_an_animation_runs_as_fast_as_it_says(self):
        numbers = {"twice": 2, "three": 3, "four": 4, "five": 5, "ten": 10}
        for ch, p, m in panels():
            for c in _captions(m, dict(m.params, **p.params)):
                said = re.search(r"(\w+) times faster", c)
                if said and p.play:
                    k, lo, hi, ticks = p.play
                    with self.subTest(chapter=ch.number, panel=p.anchor):
                        # A tick every 30 ms.
                        self.assertAlmostEqual(numbers[said.group(1)], (hi - lo) / (ticks * 0.03), delta=0.05)


class Experiment(unittest.TestCase):
    def test_the_inclining_deflection_follows_from_the_true_gm(self):
        # Every setting of the controls gives a real ship: the deflection is
        # the true one read to the millimetre, GM is worked back from that
        # reading, and KG lies between the keel and the deck.
        m = page.MODELS["inclining"]
        lims = {v.key: (v.lo, v.hi) for v in m.vars}
        states = [{"w": w, "dist": d, "tgm": g, "lp": lp}
                  for w in lims["w"] for d in lims["dist"] for g in lims["tgm"] for lp in lims["lp"]]
        for state, rec in zip(states, run("inclining", states)):
            with self.subTest(state=state):
                gm, kg, defl = (float(rec["out"][key]) for key in ("gm", "kg", "defl"))
                W = m.params["W"]
                true = state["lp"] * 100 * state["w"] * state["dist"] / (W * state["tgm"])
                self.assertLessEqual(abs(defl - true), 0.05 + 1e-9)
                self.assertAlmostEqual(gm, state["w"] * state["dist"] / (W * defl / 100 / state["lp"]), delta=0.0006)
                self.assertTrue(0 < kg < 11, kg)


def _values(v):
    """Five settings of a control across its range (its options for a
    select), each on the control's own step."""
    if v.options:
        return [value for value, _ in v.options]
    steps = int(round((v.hi - v.lo) / v.step))
    return sorted({round(v.lo + v.step * round(steps * f), 10) for f in (0, 0.25, 0.5, 0.75, 1)})


def _quantity(label):
    """GM, KG or draught, from a figure's label; None for anything else."""
    if not label.endswith("(m)") or " sin " in label:
        return None
    if re.match(r"(Initial |True )?GM\b", label):
        return "GM"
    if re.match(r"KG\b", label):
        return "KG"
    if re.search(r"\b[Dd]raught\b", label):
        return "draught"
    return None


# Settings inside the ranges that a reader reaches with the sliders and the
# sweep's five values and corners pass by: each where a drawing or its words
# once contradicted the figures beside them.
INTERIOR = {
    # G above M: G's letter by G's own dot in the inset, not on Z's.
    (16, "lab1"): [{"kg": 8.5}, {"kg": 7.55, "th": 2}],
    # The head 6.86 m above the water at a 12.6 degree list, 2 m less at 115 t.
    (22, "lab1"): [{"w": 100, "out": 20, "h": 18}, {"w": 115, "out": 20, "h": 18}],
    (22, "anim1"): [{"w": 150, "out": 18}],
    (23, "lab1"): [{"kg": 7.4}, {"kg": 7.1}],
    (24, "lab1"): [{"kg": 6.0}, {"kg": 6.1}, {"kg": 6.72}, {"kg": 6.8}],
    (27, "lab1"): [{"kg": 6.8}, {"kg": 6.9}],
    (28, "lab1"): [{"lp": 9.5, "w": 30, "dist": 16, "tgm": 1}, {"lp": 9.5}],
    (36, "lab1"): [{"c1": 2000, "c5": 2000}, {"c1": 2000, "c2": 2000, "c5": 2000}],
    (37, "lab1"): [{"H": 6, "c": 0}, {"H": 5.2, "c": 50}],
    (37, "anim1"): [{"H": 6, "c": 52}, {"H": 6, "c": 88}],
    # Depth over draught 1.0965, printed 1.10: inside the band from 1.1.
    (38, "lab1"): [{"T": 11.4, "h": 12.5}],
    # 24 knots on 600 m with GM 0.60: 12.2 degrees, inside the small angles.
    (40, "lab1"): [{"V": 24, "R": 600, "gm": 0.6}, {"V": 24, "R": 300, "gm": 0.4}],
}


def _sweep(p, m, number=None):
    """The settings a panel can be put at: its defaults, every control at
    five values alone, the Play variable along its run, and every
    combination of the controls' ends (with the Play variable at its start,
    middle and end), and the interior settings named for it."""
    controls = [m.var(k) for k in p.controls]
    states = [dict(p.fixed)] + [dict(p.fixed, **st) for st in INTERIOR.get((number, p.anchor), [])]
    plays = [None]
    if p.play:
        k, lo, hi, _ = p.play
        states += [dict(p.fixed, **{k: lo + (hi - lo) * f}) for f in (0, 0.1, 0.25, 0.5, 0.75, 0.9, 1)]
        plays = [lo, (lo + hi) / 2, hi]
    for v in controls:
        states += [dict(p.fixed, **{v.key: x}) for x in _values(v)]
    ends = [(v.lo, v.hi) if not v.options else (v.options[0][0], v.options[-1][0]) for v in controls]
    for combo in itertools.product(*ends):
        for at in plays:
            state = dict(p.fixed, **{v.key: x for v, x in zip(controls, combo)})
            if at is not None:
                state[p.play[0]] = at
            states.append(state)
    return states


_SWEPT = {}


def swept(ch, p):
    """Each setting of _sweep with what the panel's model drew there."""
    key = (ch.number, p.anchor)
    if key not in _SWEPT:
        states = _sweep(p, page.MODELS[p.model], ch.number)
        _SWEPT[key] = list(zip(states, run(p.model, states, p.params)))
    return _SWEPT[key]


def panels():
    for ch in book.CHAPTERS:
        for p in ch.panels:
            yield ch, p, page.MODELS[p.model]


def shown_words(p, rec):
    """What the panel says in words at a setting: its verdict line, where it
    has one, and every text the drawing wrote."""
    said = [rec["verdict"] or ""] if p.verdict else []
    return " | ".join(said + list(rec["text"].values())).lower()


class Sweep(unittest.TestCase):
    """Every panel over its sweep (_sweep: each control at five values alone,
    the Play variable along its run, every combination of the controls'
    ends): the script runs, and every readout is a figure or is left empty
    with a verdict that says why."""

    FIGURE = re.compile(r"^-?\d+(\.\d+)?$")

    def test_an_unreal_ship_is_called_so(self):
        # A GM outside -1 to 10 m, or a KG or a draught at or below the keel
        # or above the deck (where the model gives her depth), wherever a panel shows one (a readout or a
        # control's own figure), comes with the words "not a real ship".
        # Water spread over a vehicle deck is the one real ship past that
        # GM: she capsizes, and the panel says so in its own words.
        capsize = {("deck_water", "gm"): "she will heel over, and may capsize"}
        checked = set()
        for ch, p, m in panels():
            C = dict(m.params, **p.params)
            shown = [(k, m.readout(k).label, "out") for k in p.readouts_of(m)]
            shown += [(k, m.var(k).label, "var") for k in p.controls + ([p.play[0]] if p.play else [])]
            for state, rec in swept(ch, p):
                depth = state.get("D", C.get("D", C.get("depth")))
                for key, label, kind in shown:
                    q = _quantity(label)
                    value = rec["out"].get(key) if kind == "out" else state.get(key, m.var(key).value)
                    if q is None or value in (None, ""):
                        continue
                    value = float(value)
                    checked.add(m.name)
                    # Held to the ship's depth where the model states one.
                    real = (-1 <= value <= 10 if q == "GM" else 0 < value <= (depth or math.inf))
                    if not real:
                        words = capsize.get((m.name, key), "not a real ship")
                        self.assertIn(words, shown_words(p, rec),
                                      f"chapter {ch.number} {p.anchor}: {label} = {value:g} at {state}")
        self.assertGreater(len(checked), 25)

    def test_a_figure_past_its_limit_comes_with_what_it_means(self):
        # A negative under-keel clearance is a ship on the bottom, and a
        # negative GM a ship that will not stay upright: neither is shown as
        # a bare figure. The words must also not stand where the figure is
        # within its limit.
        limits = [
            # label, the words past the limit (and only there), other words that also tell it
            (r"Under-keel clearance", "she would touch the bottom", None),
            (r"(Initial |True )?GM\b", None, r"unstable|lolls|not a real ship|capsize"),
        ]
        checked = set()
        for ch, p, m in panels():
            for key in p.readouts_of(m):
                label = m.readout(key).label
                for pattern, only_past, also in limits:
                    if not re.match(pattern, label):
                        continue
                    for state, rec in swept(ch, p):
                        value = rec["out"].get(key)
                        if value in (None, ""):
                            continue
                        words, past = shown_words(p, rec), float(value) < 0
                        where = f"chapter {ch.number} {p.anchor}: {label} = {value} at {state}"
                        checked.add((ch.number, p.anchor, key))
                        if only_past:
                            self.assertEqual(only_past in words, past, where)
                        elif past:
                            self.assertRegex(words, also, where)
        # Chapters 38 and 39's clearances, and the GM of every stability panel.
        self.assertTrue({(38, "lab1", "ukc"), (38, "anim1", "ukc"), (39, "lab1", "ukc"), (24, "lab1", "gm")} <= checked)

    def test_every_control_across_its_range(self):
        settings = 0
        for ch in book.CHAPTERS:
            for p in ch.panels:
                m = page.MODELS[p.model]
                for state, rec in swept(ch, p):
                    settings += 1
                    where = f"chapter {ch.number} {p.anchor} at {state}"
                    shown = [rec["out"][k] for k in p.readouts_of(m) if k in rec["out"]]
                    for key in p.readouts_of(m):
                        value = rec["out"].get(key)
                        if value is None:
                            continue
                        if value == "":
                            self.assertTrue(p.verdict and rec["verdict"], f"{where}: {key} empty without a verdict")
                        else:
                            self.assertRegex(value, self.FIGURE, f"{where}: {key}")
                    self.assertFalse(any("NaN" in str(v) or "Infinity" in str(v) for v in shown), where)
                    for name, attrs in rec["attrs"].items():
                        for attr, value in attrs.items():
                            self.assertNotRegex(str(value), r"NaN|Infinity|undefined", f"{where}: {name} {attr}")
        self.assertGreater(settings, 500)


# The web view of the Animations screen in a 1280 x 800 window, as the
# chapter pages' ctest sizes it, and the vertical scroll bar a chapter page
# (always taller than the view) takes from its width.
VIEW_WIDTH, SCROLL_BAR = 936, 15
# The least travel a reader sees as a motion, in screen pixels.
SEEN_PX = 8


def _css_px(selector, prop):
    """A length in px the style sheet gives a rule's property (every value of
    a shorthand)."""
    rule = re.search(r"(?:^|\n|\})\s*%s \{([^}]*)\}" % re.escape(selector), page.CSS)
    value = re.search(r"(?:^|;|\s)%s: ([^;]*)" % re.escape(prop), rule.group(1)).group(1)
    return [float(v) for v in re.findall(r"(\d+(?:\.\d+)?)px", value)]


def px_per_unit():
    """Screen pixels per drawing unit at that view. The drawing's SVG is as
    wide as its figure (width 100%, its viewBox page.W units across); the
    figure takes what the panel leaves beside the controls' column at its
    flex basis: 936 - 15 - 2 x 24 (the page's margins) - 1 - 4 - 2 x 18 (the
    panel's borders and padding) = 832 px, less 300 and a gap of 18: 514 px
    for 520 units, 0.988 px a unit."""
    width = VIEW_WIDTH - SCROLL_BAR
    width -= 2 * _css_px("main", "padding")[1]
    width -= _css_px(".lab, .panel", "border")[0] + _css_px(".lab, .panel", "border-left")[0]
    width -= 2 * _css_px(".lab, .panel", "padding")[1]
    side, gap = _css_px(".side", "flex")[0], _css_px(".body", "gap")[0]
    fig = width - gap - side
    assert _css_px(".fig", "flex")[0] <= fig <= _css_px(".fig", "max-width")[0], fig
    return fig / page.W


def _parts(svg):
    """Every element of a skeleton with an id: its tag, its attributes and,
    for a group, the points of the shapes inside it."""
    found = {}
    for tag in re.finditer(r'<(\w+) id="@(\w+)"([^>]*?)(/?)>', svg):
        kind, name, closed = tag.group(1), tag.group(2), tag.group(4)
        attrs = dict(re.findall(r'([\w-]+)="([^"]*)"', tag.group(3)))
        inner = []
        if kind == "g" and not closed:
            depth = 1
            for t in re.finditer(r"<(/?)g\b[^>]*?(/?)>", svg[tag.end():]):
                depth += -1 if t.group(1) else 0 if t.group(2) else 1
                if depth == 0:
                    body = svg[tag.end():tag.end() + t.start()]
                    break
            for s in re.finditer(r"<(\w+)\b([^>]*?)/?>", body):
                inner += _shape(s.group(1), dict(re.findall(r'([\w-]+)="([^"]*)"', s.group(2))))
        found[name] = (kind, attrs, inner)
    return found


def _shape(kind, a):
    """The points that place a shape: a line's ends, a box's corners, a
    circle's extremes, a path's vertices, a text's anchor."""
    def f(key):
        try:
            return float(a.get(key, 0))
        except ValueError:
            return 0.0
    if kind == "line":
        return [(f("x1"), f("y1")), (f("x2"), f("y2"))]
    if kind == "rect":
        x, y, w, h = f("x"), f("y"), f("width"), f("height")
        return [(x, y), (x + w, y), (x, y + h), (x + w, y + h)]
    if kind == "circle":
        x, y, r = f("cx"), f("cy"), f("r")
        return [(x - r, y), (x + r, y), (x, y - r), (x, y + r)]
    if kind == "path":
        return points(a.get("d", ""))
    if kind == "text":
        return [(f("x"), f("y"))]
    return []


def _placed(parts, rec):
    """Where each part the script drew stands, as points in drawing units
    through its transform; hidden parts left out."""
    found = {}
    for name, got in rec["attrs"].items():
        if name not in parts:
            continue
        kind, attrs, inner = parts[name]
        a = dict(attrs, **got)
        if a.get("visibility") == "hidden":
            continue
        if kind == "g" and isinstance(got.get("x"), (int, float)):
            found[name] = [(got["x"], got["y"])]  # moved by P.at
            continue
        pts = inner if kind == "g" else _shape(kind, a)
        found[name] = [_transform(a["transform"], p) for p in pts] if "transform" in a else pts
    return found


def _travel(a, b):
    """How far a part moved between two drawings: its farthest point, point by
    point, or its box's farthest side where the points differ in number."""
    if len(a) == len(b):
        return max((math.hypot(p[0] - q[0], p[1] - q[1]) for p, q in zip(a, b)), default=0.0)
    def box(pts):
        return (min(x for x, _ in pts), max(x for x, _ in pts), min(y for _, y in pts), max(y for _, y in pts))
    return max(abs(u - v) for u, v in zip(box(a), box(b))) if a and b else 0.0


def _farthest(parts, records):
    """How far the part that moves farthest travels between any two of the
    drawings, in drawing units, and its name."""
    drawn = [_placed(parts, rec) for rec in records]
    travel, part = 0.0, None
    for a, b in itertools.combinations(drawn, 2):
        for name in sorted(a.keys() & b.keys()):
            t = _travel(a[name], b[name])
            if t > travel:
                travel, part = t, name
    return travel, part


class Motion(unittest.TestCase):
    def test_whatever_a_control_or_an_animation_moves_travels_far_enough_to_see(self):
        # Each control across its range and each Play variable from its start
        # to its end, the others where the panel starts: something it moves
        # travels 8 px or more in the 1280 x 800 window's view, or it is drawn
        # with an exaggeration the drawing states (the travel grows with the
        # exaggeration's factor, and the captions give the factor). A control
        # that moves nothing (it changes only figures and words) has no motion
        # to see.
        scale = px_per_unit()
        faults, measured = [], 0
        for ch, p, m in panels():
            C = dict(m.params, **p.params)
            parts = _parts(m.svg(C))
            played = p.play[0] if p.play else None
            for key in p.controls + ([played] if played else []):
                states = [state for state, _ in swept(ch, p)
                          if set(state) - set(p.fixed) <= {key}
                          and all(state[k] == v for k, v in p.fixed.items() if k != key)
                          and (key != played or key in state)]
                records = [rec for state, rec in swept(ch, p) if state in states]
                travel, part = _farthest(parts, records)
                measured += 1
                if not 0 < travel * scale < SEEN_PX:
                    continue
                words = " ".join(_captions(m, C, records[0]))
                stated = [name for name, f in _exaggerations(C) if _states_factor(words, f)]
                if any(_farthest(_parts(m.svg(dict(C, **{name: 2 * C[name]}))),
                                 run(p.model, states, dict(p.params, **{name: 2 * C[name]})))[0] > travel * 1.5
                       for name in stated):
                    continue
                faults.append(f"chapter {ch.number} {p.anchor} {key}: travels {travel * scale:.1f} px at most "
                              f"({part}), under {SEEN_PX} px, and no exaggeration is stated for it")
        self.assertEqual(faults, [], f"{len(faults)} motions too small to see, at {scale:.3f} px per unit")
        self.assertGreater(measured, 100)


DECK_WORDS = "deck edge immersed: the formula no longer holds"
SMALL_WORDS = "beyond the small-angle range"

# Every model that shows or takes an angle of heel, list or loll, by the
# formula that gives it: a small-angle formula (tan = w d / (W GM), the
# turning heel, GM sin θ, the free surface's shift of G), a wall-sided one
# (good to the deck edge), the GZ curve read from the cross curves, which
# hold past the deck edge and need no words, or a roll given as it is.
SMALL_ANGLE = {"list_shift", "list_cure", "derrick", "suspended", "turning", "bilge_side", "inclining", "fse",
               "gz_small", "gm_sign", "small_heel", "wallsided"}
WALL_SIDED = {"loll", "loll_cure", "wedges"}
FROM_GZ = {"gz_build", "grain_shift", "grain_arm", "gust", "weather"}
ROLLING = {"two_ships"}


def _angle_key(m):
    """The key of a model's angle of heel: a readout, else a var."""
    for r in m.readouts:
        if re.match(r"Angle of (heel|list|loll)", r.label):
            return r.key
    for v in m.vars:
        if re.match(r"Angle of (heel|list|loll)", v.label):
            return v.key
    return None


def _angle(m, state, rec):
    """The model's angle of heel at a setting, as worked (a heel past an
    estimate's band is worked and drawn, not shown); None where it works
    none."""
    key = _angle_key(m)
    if key is None:
        return None
    if key in rec["out"]:
        return float(rec["out"][key]) if rec["out"][key] else rec["raw"].get(key)
    return float(state.get(key, m.var(key).value))


def _sections(m, params):
    """The heeled sections a model draws: (element, half-breadth, depth) in
    drawing units, from the section's own outline."""
    found = []
    for name, x0, y0, x1 in re.findall(r'<g id="@(\w+)"[^>]*><path d="M (-?[\d.]+) (-?[\d.]+) L (-?[\d.]+) ',
                                       m.svg(params)):
        if float(x0) == float(x1) < 0 and float(y0) < 0:
            found.append((name, -float(x0), -float(y0)))
    return found


class Ranges(unittest.TestCase):
    def test_every_angle_of_heel_is_placed_by_its_formula(self):
        for name, m in page.MODELS.items():
            heels = [x.label for x in list(m.readouts) + list(m.vars)
                     if re.search(r"(heel|list|loll)\b.*\(°\)", x.label, re.I)]
            if heels:
                with self.subTest(model=name):
                    self.assertIn(name, SMALL_ANGLE | WALL_SIDED | FROM_GZ | ROLLING, heels)

    def test_past_the_deck_edge_the_panel_says_so_and_not_before(self):
        # The deck edge's angle is atan(freeboard / half-breadth) of the
        # section as drawn; the heel is the model's own (a drawing may heel
        # further than the ship, and says so).
        checked = 0
        for ch, p, m in panels():
            secs = _sections(m, dict(m.params, **p.params))
            for state, rec in swept(ch, p):
                for name, hb, depth in secs:
                    turn = re.match(r"rotate\(([-\d.]+) ([-\d.]+) ([-\d.]+)\) translate\(([-\d.]+) ([-\d.]+)\)",
                                    rec["attrs"].get(name, {}).get("transform", ""))
                    if not turn:
                        continue
                    drawn, cx, cy, _, ky = (float(x) for x in turn.groups())
                    fb = depth - (ky - cy)
                    edge = math.degrees(math.atan2(fb, hb))
                    heel = _angle(m, state, rec)
                    heel = abs(drawn if heel is None else heel)
                    words = shown_words(p, rec)
                    where = f"chapter {ch.number} {p.anchor} at {state}: heel {heel:.2f}°, deck edge {edge:.2f}°"
                    checked += 1
                    # The deck stands clear of the water amidships.
                    if abs(drawn) <= 60:
                        self.assertGreater(fb * math.cos(math.radians(drawn)), 2, where)
                    if m.name in FROM_GZ:
                        continue
                    low_deck = cy + hb * math.sin(math.radians(abs(drawn))) - fb * math.cos(math.radians(drawn))
                    if heel > edge + 0.1 or low_deck > cy + 0.5:
                        self.assertIn(DECK_WORDS, words, where)
                    elif heel < edge - 0.1:
                        self.assertNotIn(DECK_WORDS, words, where)
        self.assertGreater(checked, 300)

    def test_a_small_angle_formula_past_15_degrees_says_so(self):
        for ch, p, m in panels():
            if m.name not in SMALL_ANGLE:
                continue
            for state, rec in swept(ch, p):
                heel, words = abs(_angle(m, state, rec)), shown_words(p, rec)  # every one works its heel
                where = f"chapter {ch.number} {p.anchor} at {state}: heel {heel:.2f}°"
                if heel > 15.05:
                    self.assertTrue(SMALL_WORDS in words or DECK_WORDS in words, where)
                elif heel < 14.95:
                    self.assertNotIn(SMALL_WORDS, words, where)

    def test_the_models_a_page_keeps_within_range_still_know_their_range(self):
        # Settings beyond what the page's controls reach: the model's own
        # words, whether or not the page has a line to show them.
        cases = [
            # model, state, params, the words
            ("list_cure", {"th": 20}, {}, SMALL_WORDS),
            ("list_cure", {"th": 35}, {}, DECK_WORDS),
            ("suspended", {"p": 1}, {"w": 150}, SMALL_WORDS),
            ("suspended", {"p": 1}, {"w": 300}, DECK_WORDS),
            ("inclining", {"w": 40, "dist": 16, "tgm": 0.5}, {}, SMALL_WORDS),
            ("wallsided", {"th": 20}, {}, SMALL_WORDS),
            ("list_cure", {"th": 12}, {}, None),
            ("suspended", {"p": 1}, {}, None),
        ]
        for name, state, params, words in cases:
            with self.subTest(model=name, state=state, params=params):
                rec = run(name, [state], params)[0]
                said = " | ".join([rec["verdict"] or ""] + list(rec["text"].values())).lower()
                if words is None:
                    self.assertNotIn(SMALL_WORDS, said)
                    self.assertNotIn(DECK_WORDS, said)
                else:
                    self.assertIn(words, said)


class Text(unittest.TestCase):
    def test_the_criteria_fail_in_the_order_the_chapter_says(self):
        m = page.MODELS["criteria"]
        kg = next(v for v in m.vars if v.key == "kg")
        kgs = [round(kg.lo + kg.step * i, 2) for i in range(int(round((kg.hi - kg.lo) / kg.step)) + 1)]
        names = ["a30", "a40", "a3040", "gz30", "at", "gm"]
        first = {}
        for value, rec in zip(kgs, run("criteria", [{"kg": k} for k in kgs])):
            for i, name in enumerate(names):
                if rec["text"].get(f"c{i}") == "NOT OK":
                    first.setdefault(name, value)
        self.assertEqual(min(first, key=first.get), "gm")
        self.assertEqual(first["gm"], 8.06)
        self.assertNotIn("a3040", first)
        ch = next(c for c in book.CHAPTERS if c.number == 27)
        words = " ".join(ch.panels[0].look)
        self.assertIn("GM criterion fails first, at KG 8.06 m", words)
        self.assertIn("never fails", words)


def _contrast(a, b):
    def lum(h):
        c = [int(h[i:i + 2], 16) / 255 for i in (1, 3, 5)]
        c = [x / 12.92 if x <= 0.03928 else ((x + 0.055) / 1.055) ** 2.4 for x in c]
        return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
    hi, lo = sorted([lum(a), lum(b)], reverse=True)
    return (hi + 0.05) / (lo + 0.05)


class Contrast(unittest.TestCase):
    # The page's ground, a panel's and a drawing's.
    GROUNDS = ["#F8FAFC", "#FFFFFF", "#FCFDFE"]

    def test_every_label_and_drawing_note_stands_out_from_its_ground(self):
        # White lettering sits on a drawn shape or a button, not on the ground.
        fills = set()
        for ch in book.CHAPTERS:
            fills |= {f.upper() for f in re.findall(r'<text[^>]*fill="(#[0-9A-Fa-f]{6})"', generate.chapter_html(ch))}
        fills.discard("#FFFFFF")
        css = set(c.upper() for c in re.findall(r"(?<!background: )(?<!background-color: )color: (#[0-9A-Fa-f]{6})", page.CSS))
        self.assertGreater(len(fills), 3)
        for colour in sorted((fills | css) - {"#FFFFFF"}):
            for ground in self.GROUNDS:
                with self.subTest(colour=colour, ground=ground):
                    self.assertGreaterEqual(_contrast(colour, ground), 4.5)


class Curves(unittest.TestCase):
    def test_the_plot_helper_keeps_a_curve_at_its_true_values(self):
        script = (page.RUNTIME + "var pl = plot({x0: 0, y0: 0, w: 100, h: 100, xmin: 0, xmax: 10, ymin: 0, ymax: 1});"
                  "process.stdout.write(pl.curve(function (v) { return v / 5; }, 0, 10, 2));")
        done = subprocess.run([NODE, "-e", script], capture_output=True, text=True, timeout=60)
        # 0, 1 and 2 at x 0, 5 and 10: the last twice the frame's height up.
        self.assertEqual(done.stdout, "M0 100 L50 0 L100 -100")

    def test_every_curve_drawn_on_a_plot_is_clipped_to_it(self):
        # The paths each model fills from its plot's curve helper.
        drawn = {}
        for name, m in page.MODELS.items():
            drawn[name] = set(re.findall(r'P\.d\("(\w+)",\s*\w+\.curve\(', m.js))
        checked = 0
        for ch in book.CHAPTERS:
            text = generate.chapter_html(ch)
            nesting = _Nesting()
            nesting.feed(text)
            self.assertEqual(nesting.used - nesting.defined, set(), f"chapter {ch.number}: an undefined clip path")
            for p in ch.panels:
                for part in drawn[p.model]:
                    with self.subTest(chapter=ch.number, panel=p.anchor, curve=part):
                        self.assertIn(f"{p.anchor}-{part}", nesting.clipped)
                        checked += 1
        self.assertGreater(checked, 10)

    def test_every_value_a_control_reaches_stands_inside_its_plots_axes(self):
        # The dot or line that marks the present value on a plot, at every
        # swept setting: inside the plot's frame, never clipped away. The
        # curves may run past it (they are clipped, their figures read out).
        faults, checked, plots = [], 0, set()
        for ch, p, m in panels():
            framed = _plot_marks(m.svg(dict(m.params, **p.params)))
            for state, rec in (swept(ch, p) if framed else []):
                for frame, marks in framed:
                    for name, (kind, skeleton) in marks.items():
                        a = dict(skeleton, **rec["attrs"].get(name, {}))
                        if a.get("visibility") == "hidden":
                            continue
                        checked += 1
                        plots.add((ch.number, p.anchor))
                        off = _off_frame(frame, kind, a)
                        if off > 0.5:
                            faults.append(f"chapter {ch.number} {p.anchor} {name} at {state}: {off:.1f} past the frame")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        # Chapters 9, 24 and 25 among them, where the old axes fell short.
        self.assertTrue({(9, "lab1"), (9, "anim1"), (24, "anim1"), (25, "lab1")} <= plots)
        self.assertGreater(checked, 300)

    def test_a_gz_curve_above_its_old_frame_keeps_its_top(self):
        rec = run("gz_curve", [{"kg": 6.0}])[0]
        self.assertEqual(rec["out"]["max"], "1.657")
        ys = [p[1] for p in points(rec["attrs"]["curve"]["d"])]
        # Its top drawn at its height, inside the frame, not along its edge.
        self.assertAlmostEqual(min(ys), models_vol2.GZP2.y(1.657), delta=0.15)
        self.assertGreater(min(ys), models_vol2.GZP2.y0 + 5)


def _plot_marks(body):
    """Each plot's frame (x, y, width, height, from its clip path) and the
    marks inside it, by name: the dots and lines that stand for a value."""
    found = []
    for clip in re.finditer(r'<clipPath id="@([\w-]+)"><rect x="([-\d.]+)" y="([-\d.]+)" width="([-\d.]+)" '
                            r'height="([-\d.]+)"/></clipPath><g clip-path="url\(#@\1\)">', body):
        rest, depth = body[clip.end():], 1
        for t in re.finditer(r"<(/?)g\b[^>]*?(/?)>", rest):
            depth += -1 if t.group(1) else 0 if t.group(2) else 1
            if depth == 0:
                rest = rest[:t.start()]
                break
        marks = {m.group(2): (m.group(1), dict(re.findall(r'([\w-]+)="([^"]*)"', m.group(3))))
                 for m in re.finditer(r'<(circle|line) id="@(\w+)"([^>]*?)/?>', rest)}
        found.append((tuple(float(v) for v in clip.groups()[1:]), marks))
    return found


def _off_frame(frame, kind, a):
    """How far a mark stands past its frame, in drawing units (nought inside)."""
    x, y, w, h = frame
    pts = ([(a["cx"], a["cy"])] if kind == "circle" else [(a["x1"], a["y1"]), (a["x2"], a["y2"])])
    return max(max(x - float(px), float(px) - x - w, y - float(py), float(py) - y - h, 0.0) for px, py in pts)


class Limits(unittest.TestCase):
    def test_a_search_that_finds_nothing_says_so(self):
        capsize = "never meets gz: she would capsize"
        cases = [
            # model, state, params, the readouts that must be empty, the words
            ("gz_curve", {"kg": 6.0}, {}, ["vs"], "beyond 90 degrees"),
            ("grain_arm", {"sf": 1.2, "b": 20, "kg": 7.8}, {}, ["th", "res"], "the heeling arm " + capsize),
            ("grain_shift", {"al": 25}, {"kg": 8.4}, ["th"], "the heeling arm " + capsize),
            ("weather", {"A": 4000, "Z": 15, "kg": 7.8}, {"W": 6000}, ["th0", "a", "b"],
             "the wind heeling lever " + capsize),
            ("weather", {"A": 4000, "Z": 15, "kg": 7.8}, {"W": 9000}, ["a", "b"], "the gust lever " + capsize),
            ("gust", {"p": 1}, {"W": 3000}, [], "she would capsize"),
            ("gust", {"p": 1}, {"W": 2000}, [], "she would capsize"),
        ]
        for name, state, params, empty, words in cases:
            with self.subTest(model=name, state=state, params=params):
                rec = run(name, [state], params)[0]
                for key in empty:
                    self.assertEqual(rec["out"].get(key), "", f"{key} shows {rec['out'].get(key)}")
                said = " | ".join([rec["verdict"] or ""] + list(rec["text"].values())).lower()
                self.assertIn(words, said)
                self.assertNotRegex(said, r"\b(40|50|90)\.0\b", "the search's end value given as its answer")

    def test_every_search_is_checked_without_an_answer(self):
        # Each model that searches for a crossing has its case above, bar
        # those whose search always ends on an answer or shows nothing of it.
        searched = {"gz_curve", "grain_arm", "grain_shift", "weather", "gust"}
        # The GZ helper's search for the vanishing angle, unused here.
        unused = {"gz_build", "criteria"}
        for name, m in page.MODELS.items():
            if re.search(r"break;", m.js):
                with self.subTest(model=name):
                    self.assertIn(name, searched | unused)

    def test_a_small_angle_formula_says_when_it_is_past_its_range(self):
        deck = "deck edge immersed: the formula no longer holds"
        small = "beyond the small-angle range"
        cases = [
            # model, state, the heel's floor and ceiling, the words or none (the
            # turning heel past 10 degrees is worked but not shown)
            ("list_shift", {"w": 100, "dy": 6, "gm": 0.8}, (4, 5), None),
            ("list_shift", {"w": 300, "dy": 7, "gm": 0.6}, (15, 29), small),
            ("list_shift", {"w": 300, "dy": 7, "gm": 0.3}, (29, 90), deck),
            ("turning", {"V": 12, "R": 600, "gm": 0.6}, (0, 15), None),
            ("turning", {"V": 20, "R": 400, "gm": 0.3}, (15, 38.6), small),
            ("turning", {"V": 24, "R": 150, "gm": 0.2}, (38.7, 90), deck),
            ("derrick", {"w": 80, "out": 15, "h": 24}, (0, 15), None),
            ("derrick", {"w": 200, "out": 20, "h": 32}, (29, 90), deck),
            ("bilge_side", {"l": 6, "b": 2, "mu": 0.6}, (0, 15), None),
            ("bilge_side", {"l": 20, "b": 5, "mu": 0.95}, (15, 30), small),
            ("bilge_side", {"l": 30, "b": 8, "mu": 1}, (30, 90), deck),
            # The wall-sided angle of loll holds past 15 degrees, to the deck edge.
            ("loll", {"kg": 6.8}, (15, 26.5), None),
            ("loll", {"kg": 7.4}, (26.6, 90), deck),
        ]
        for name, state, (lo, hi), words in cases:
            with self.subTest(model=name, state=state):
                rec = run(name, [state])[0]
                th = abs(float(rec["out"]["th"] or rec["raw"]["th"]))
                self.assertTrue(lo <= th <= hi, th)
                if words is None:
                    self.assertEqual(rec["verdict"], "")
                else:
                    self.assertIn(words, rec["verdict"].lower())
                    self.assertTrue(rec["bad"])

    def test_a_gz_curve_from_g_above_m_gives_her_loll(self):
        # The loll where the curve first climbs back through zero; a GM just
        # below zero may leave the cross curves' GZ above zero from the start.
        cases = [
            (8.40, "GM negative: she lolls to 13.2°, where GZ is zero", True),
            (8.24, "GM negative: she lolls to 3.4°, where GZ is zero", True),
            (8.22, "GM negative: unstable upright, with a loll too small to read off the curve", True),
            (8.20, "", False),
            (7.40, "", False),
        ]
        for kg, words, bad in cases:
            with self.subTest(kg=kg):
                rec = run("gz_curve", [{"kg": kg}])[0]
                self.assertEqual(rec["verdict"], words)
                self.assertEqual(rec["bad"], bad)

    def test_a_search_that_finds_its_answer_shows_it(self):
        cases = [
            ("gz_curve", {"kg": 8.0}, "vs"),
            ("grain_arm", {"sf": 1.3, "b": 14, "kg": 7.2}, "th"),
            ("weather", {"A": 2200, "Z": 9, "kg": 7.4}, "th0"),
        ]
        for name, state, key in cases:
            with self.subTest(model=name, state=state):
                rec = run(name, [state])[0]
                self.assertRegex(rec["out"][key], r"^\d+\.\d$")
                value = float(rec["out"][key])
                self.assertTrue(0 < value < {"gz_curve": 90, "grain_arm": 40, "weather": 50}[name], value)


def _run_cases(cases):
    """What each model drew at each (model, state), one node run a model."""
    by_model = {}
    for i, (name, state) in enumerate(cases):
        by_model.setdefault(name, []).append((i, state))
    found = [None] * len(cases)
    for name, items in by_model.items():
        for (i, _), rec in zip(items, run(name, [st for _, st in items])):
            found[i] = rec
    return found


# A label whose quantity has a side or a direction: its sign means one of two
# ways, so it is never shown as a bare minus.
DIRECTION = re.compile(r"\b(trim|trimming|list|heel|forward|aft|shift of g|bending moment|lcb|sinkage|rise)\b", re.I)


class Sides(unittest.TestCase):
    def test_a_signed_readout_shows_its_size_and_names_its_side(self):
        # At every setting of the sweep: no readout of a side or a direction
        # below nought, and each sided readout's word the one for its sign.
        faults = []
        for ch, p, m in panels():
            for key in p.readouts_of(m):
                r = m.readout(key)
                if not (r.sides or DIRECTION.search(r.label)):
                    continue
                for state, rec in swept(ch, p):
                    value = rec["out"].get(key)
                    if value in (None, ""):
                        continue
                    where = f"chapter {ch.number} {p.anchor} {r.label} at {state}"
                    if float(value) < 0:
                        faults.append(f"{where}: {value}")
                    elif r.sides:
                        raw, word = rec["raw"][key], rec["side"][key]
                        want = r.sides[2] if float(value) == 0 else r.sides[0] if raw < 0 else r.sides[1]
                        if word != want:
                            faults.append(f"{where}: {value} '{word}', wanted '{want}'")
        self.assertEqual(faults, [], f"{len(faults)} readouts show a bare sign or the wrong side")

    def test_the_side_named_is_the_side_worked_by_hand(self):
        cases = [
            # model, state, readout, its figure, its word
            # 600 t at 100 m from aft, LCF 68.0 m: trim 600 x 32 / 185 = 103.8 cm by the
            # head; F 7.60 + (26.7 + 103.8 x 72 / 140) / 100 = 8.400, A 8.20 + (26.7 -
            # 103.8 x 68 / 140) / 100 = 7.963: 43.8 cm by the head.
            ("final_draughts", {"w": 600, "x": 100}, "trim", "103.8", "by the head"),
            ("final_draughts", {"w": 600, "x": 100}, "tr", "43.8", "by the head"),
            # Aft of F: 600 x (5 - 68) / 185 = 204.3 cm by the stern.
            ("final_draughts", {"w": 600, "x": 5}, "trim", "204.3", "by the stern"),
            # 250 t moved 40 m aft: 10 000 t m, 55.6 cm by the stern, 26.6 cm down aft
            # (55.6 x 67 / 140), 29.0 cm up forward.
            ("trim_mctc", {"w": 250, "sh": 40}, "tm", "10000", "by the stern"),
            ("trim_mctc", {"w": 250, "sh": 40}, "ca", "26.6", "sinkage"),
            ("trim_mctc", {"w": 250, "sh": 40}, "cf", "29.0", "rise"),
            ("trim_mctc", {"w": 250, "sh": -40}, "trim", "55.6", "by the head"),
            # LCB 68.71 m, LCG 67.62 m: B 1.09 m forward of G, 21 789 x 1.09 / 270 =
            # 88.0 cm by the stern.
            ("trim_lcb", {"lcg": 67.62}, "bg", "1.09", "forward of"),
            ("trim_lcb", {"lcg": 67.62}, "trim", "88.0", "by the stern"),
            ("trim_lcb", {"lcg": 70.0}, "trim", "104.1", "by the head"),
            # 100 t moved 5 m to port in 10 000 t: G 0.050 m to port, tan = 0.05 / 0.8,
            # 3.6° to port.
            ("list_shift", {"w": 100, "dy": -5, "gm": 0.8}, "gg", "0.050", "to port"),
            ("list_shift", {"w": 100, "dy": -5, "gm": 0.8}, "th", "3.6", "to port"),
            ("list_shift", {"w": 100, "dy": 5, "gm": 0.8}, "th", "3.6", "to starboard"),
            ("list_shift", {"w": 0}, "th", "0.0", ""),
            # 200 t lowered 2 m and moved 6 m to port in 8000 t.
            ("g_shift", {"w": 200, "dz": -2, "dy": -6}, "gz", "0.050", "down"),
            ("g_shift", {"w": 200, "dz": -2, "dy": -6}, "gy", "0.150", "to port"),
            # 1.025 x 15 x 2 x 100² / (2π²) = 15 578 t m: a crest amidships hogs the
            # barge, crests at the ends sag it.
            ("wave_bm", {"H": 4, "c": 50}, "mid", "15578", "hogging"),
            ("wave_bm", {"H": 4, "c": 0}, "mid", "15578", "sagging"),
            # Half the stiff ship's period (12.6 s) after she starts 12° to starboard she
            # is 12° to port.
            ("two_ships", {"t": 6.3}, "h1", "12.0", "to port"),
        ]
        found = _run_cases([(name, state) for name, state, _, _, _ in cases])
        for (name, state, key, figure, word), rec in zip(cases, found):
            with self.subTest(model=name, state=state, readout=key):
                self.assertEqual((rec["out"][key], rec["side"][key]), (figure, word))

    def test_a_sided_label_reads_whole_with_its_word(self):
        m = page.MODELS["final_draughts"]
        self.assertEqual(m.readout("tr").text("by the head"), "Final trim by the head (cm)")
        self.assertEqual(m.readout("tr").text(""), "Final trim (cm)")
        with self.assertRaises(ValueError):
            page.R("x", "Trim (cm)", "no place for the word", ("by the head", "by the stern"))
        with self.assertRaises(ValueError):
            page.R("x", "Trim {side} (cm)", "no words for the place")


# The empirical estimates the models use, each with the quantity its fit was
# made over, worked here from the panel's own settings, and where it holds.
def _aground(st, C):
    return st["h"] <= st["T"]


# Every band each estimate declares, in its order: what, the quantity as the
# panel's settings give it, the band's ends (None for an open end) and the
# decimals its words print the quantity to.
_DEPTH_DRAUGHT = ("depth/draught", lambda st, C: st["h"] / st["T"], 1.1, 1.5, 2)
_CB = ("block coefficient", lambda st, C: st["cb"], 0.5, 0.85, 2)
ESTIMATES = {
    "squat": [_DEPTH_DRAUGHT, _CB],
    "blockage": [("blockage factor", lambda st, C: C["B"] * C["T"] / (st["Wc"] * st["h"]), 0.10, 0.265, 3),
                 ("depth/draught", lambda st, C: st["h"] / C["T"], 1.1, 1.5, 2),
                 ("block coefficient", lambda st, C: C["cb"], 0.5, 0.85, 2)],
    "roll_period": [("breadth/draught", lambda st, C: st["B"] / st["d"], None, 3.5, 2)],
    "weather": [("rolling period (s)", lambda st, C: 2 * (0.373 + 0.023 * C["B"] / C["d"] - 0.043 * C["L"] / 100)
                 * C["B"] / math.sqrt(C["km"] - st["kg"]), None, 20, 1),
                ("breadth/draught", lambda st, C: C["B"] / C["d"], None, 3.5, 2),
                ("KG/draught - 1", lambda st, C: st["kg"] / C["d"] - 1, -0.3, 0.5, 2)],
    "turning": [("heel", lambda st, C: math.degrees(math.atan(
        (st["V"] * 1852 / 3600) ** 2 * (C["kg"] - C["kb"]) / (9.81 * st["R"] * st["gm"]))), 0, 15, 1)],
}
# The figures each estimate gives, left empty where it does not apply; the
# wind heeling lever, the blockage factor and the centrifugal force are
# worked without the fit and stay.
ESTIMATE_FIGURES = {"squat": ["sq", "ukc"], "blockage": ["sq", "ukc"], "roll_period": ["C", "T"],
                    "weather": ["a", "b"], "turning": ["th"]}
# Where one of those figures is empty for a reason of its own: no clearance
# where she touches, no areas where a lever never meets GZ.
OTHERWISE_EMPTY = {"ukc": "she touches", "a": "never meets gz", "b": "never meets gz"}
# Settings where there is nothing to estimate: she is aground at rest.
NO_ESTIMATE = {"squat": _aground}


def _past(x, lo, hi, dp):
    """Whether x, printed to dp decimals as the band's words print it, lies
    outside the band's ends."""
    shown = float(page._fmt(x, dp))
    return (lo is not None and shown < lo) or (hi is not None and shown > hi)


class Estimates(unittest.TestCase):
    def test_every_estimate_carries_where_it_holds(self):
        # An estimate's own bands; a formula's small-angle and deck-edge
        # ranges, which carry their words, apart.
        held = {name for name, m in page.MODELS.items() if any("says" not in h for h in m.params.get("holds", []))}
        self.assertEqual(held, set(ESTIMATES))
        for name, bands in ESTIMATES.items():
            with self.subTest(model=name):
                holds = [h for h in page.MODELS[name].params["holds"] if "says" not in h]
                self.assertEqual([(h["what"], h["lo"], h["hi"], h["dp"]) for h in holds],
                                 [(what, lo, hi, dp) for what, _, lo, hi, dp in bands])
                self.assertEqual([h["clears"] for h in holds], [ESTIMATE_FIGURES[name]] * len(bands))

    def test_a_band_that_clears_no_readout_of_its_own_is_refused(self):
        for clears in (None, [], ["nothing"]):
            with self.subTest(clears=clears):
                with self.assertRaises(ValueError):
                    page.Model("m", [], [page.R("x", "X (m)", "a figure")], None, "",
                               dict(holds=[dict(what="x", lo=0, hi=1, dp=1, clears=clears)]))

    def test_every_band_has_both_ends_or_says_why_it_has_not(self):
        for name, m in page.MODELS.items():
            for band in m.params.get("holds", []):
                with self.subTest(model=name, band=band["what"]):
                    if band["lo"] is None or band["hi"] is None:
                        self.assertTrue(band.get("open", "").strip(), "an open end needs its reason")
                    else:
                        self.assertLess(band["lo"], band["hi"])
                        self.assertNotIn("open", band)

    def test_a_model_whose_script_says_where_it_holds_declares_its_bands(self):
        called = 0
        for name, m in page.MODELS.items():
            holds = m.params.get("holds", [])
            if re.search(r"\b(estimateWords|holdsWords)\(", m.js):
                called += 1
                with self.subTest(model=name):
                    self.assertTrue([h for h in holds if "says" not in h], "no estimate's band declared")
            if re.search(r"\brangeWords\(", m.js):
                called += 1
                with self.subTest(model=name, words="small angle"):
                    self.assertTrue([h for h in holds if h.get("says") and h["hi"] == 15], "no small-angle range")
            if re.search(r"\b(rangeWords|deckEdgeWords)\(", m.js):
                with self.subTest(model=name, words="deck edge"):
                    self.assertTrue([h for h in holds if h.get("deck")], "no deck-edge range")
        self.assertGreater(called, 10)
        # The words come from the declared range, not from the runtime.
        self.assertNotIn("small-angle range", page.RUNTIME)
        self.assertNotIn("Deck edge immersed", page.RUNTIME)

    def test_an_estimate_used_past_its_range_says_so_and_leaves_its_figures_empty(self):
        faults, outside = [], 0
        for ch, p, m in panels():
            if m.name not in ESTIMATES:
                continue
            C = dict(m.params, **p.params)
            for state, rec in swept(ch, p):
                full = dict({v.key: v.value for v in m.vars}, **state)
                if NO_ESTIMATE.get(m.name, lambda st, C: False)(full, C):
                    continue
                past = [(what, x) for what, of, lo, hi, dp in ESTIMATES[m.name] for x in [of(full, C)] if _past(x, lo, hi, dp)]
                words = shown_words(p, rec)
                where = f"chapter {ch.number} {p.anchor} at {state}: {past}"
                said = "the estimate does not apply here: " in words
                if bool(past) != said:
                    faults.append(where + (" without the words" if past else " with the words"))
                elif past and "the estimate does not apply here: " + past[0][0] not in words:
                    faults.append(where + " naming another band")
                if past:
                    outside += 1
                    shown = [k for k in ESTIMATE_FIGURES[m.name] if k in p.readouts_of(m)]
                    self.assertTrue(shown, where)
                    if any(rec["out"][k] != "" for k in shown):
                        faults.append(where + " with a figure shown")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertGreater(outside, 10)

    def test_the_words_come_one_step_past_each_end_and_not_one_step_inside(self):
        # Each control of a panel walked along its steps from the panel's
        # defaults: where the band's quantity crosses an end, the setting
        # either side of it.
        checked, faults, models = 0, [], set()
        for ch, p, m in panels():
            if m.name not in ESTIMATES:
                continue
            C = dict(m.params, **p.params)
            base = dict({v.key: v.value for v in m.vars}, **p.fixed)
            pairs = []
            for v in (m.var(k) for k in p.controls):
                if v.options:
                    continue
                steps = [round(v.lo + v.step * i, 10) for i in range(int(round((v.hi - v.lo) / v.step)) + 1)]
                for what, of, lo, hi, dp in ESTIMATES[m.name]:
                    for a, b in zip(steps, steps[1:]):
                        sa, sb = dict(base, **{v.key: a}), dict(base, **{v.key: b})
                        xa, xb = of(sa, C), of(sb, C)
                        if _past(xa, lo, hi, dp) != _past(xb, lo, hi, dp):
                            pairs += [(what, sa, _past(xa, lo, hi, dp)), (what, sb, _past(xb, lo, hi, dp))]
            recs = run(m.name, [st for _, st, _ in pairs], p.params) if pairs else []
            for (what, st, past), rec in zip(pairs, recs):
                others = [w for w, of, lo, hi, dp in ESTIMATES[m.name] if w != what and _past(of(st, C), lo, hi, dp)]
                if others or NO_ESTIMATE.get(m.name, lambda st, C: False)(st, C):
                    continue
                checked += 1
                models.add(m.name)
                words = shown_words(p, rec)
                said = "the estimate does not apply here: " + what in words
                where = f"chapter {ch.number} {p.anchor} at {st}: {what} {'past' if past else 'inside'}"
                if said != past:
                    faults.append(where)
                # Past the end the estimate's figures empty, inside it shown
                # (but where a figure is empty for a reason of its own).
                for k in (k for k in ESTIMATE_FIGURES[m.name] if k in p.readouts_of(m)):
                    empty = rec["out"][k] == ""
                    if empty != past and not (empty and OTHERWISE_EMPTY.get(k, "@") in words):
                        faults.append(f"{where}: {k} {'shown' if past else 'empty'}")
        self.assertEqual(faults, [])
        self.assertEqual(models, set(ESTIMATES))
        self.assertGreater(checked, 10)

    def test_the_words_give_the_figure_and_the_range(self):
        cases = [
            ("squat", {"cb": 0.85, "V": 16, "T": 6, "h": 20, "chan": 100},
             "The estimate does not apply here: depth/draught 3.33 (it holds from 1.1 to 1.5)."),
            ("squat", {"T": 10, "h": 15}, ""),
            # Afloat but too little water under her for the fit.
            ("squat", {"T": 10, "h": 10.5, "V": 4}, "The estimate does not apply here: depth/draught 1.05 (it holds from 1.1 to 1.5)."),
            ("squat", {"T": 10, "h": 11}, ""),
            ("blockage", {"Wc": 60, "h": 12, "V": 4}, "The estimate does not apply here: blockage factor 0.489 (it holds from 0.1 to 0.265)."),
            ("blockage", {"Wc": 300, "h": 20}, "The estimate does not apply here: blockage factor 0.059 (it holds from 0.1 to 0.265)."),
            ("blockage", {"Wc": 120, "h": 13}, ""),
            # A canal within the blockage factor's band but too deep for the fit.
            ("blockage", {"Wc": 120, "h": 18}, "The estimate does not apply here: depth/draught 1.64 (it holds from 1.1 to 1.5)."),
            ("blockage", {"Wc": 120, "h": 20}, "The estimate does not apply here: depth/draught 1.82 (it holds from 1.1 to 1.5)."),
        ]
        for (name, state, words), rec in zip(cases, _run_cases([(name, state) for name, state, _ in cases])):
            with self.subTest(model=name, state=state):
                self.assertEqual(rec["verdict"], words)
                self.assertEqual(rec["bad"], words != "")


def _in_section(x, up, hb, depth, r):
    """Whether a point (across, up from the keel, in m) lies inside a section
    of half-breadth hb, depth and bilge radius r (or on its edge)."""
    e = 1e-6
    if abs(x) > hb + e or up < -e or up > depth + e:
        return False
    if abs(x) > hb - r and up < r:
        return math.hypot(abs(x) - (hb - r), up - r) <= r + 0.02
    return True


# Bodies drawn in a section, by model: the element, where the section stands
# on the screen (its keel centre), its half-breadth, depth and bilge radius in
# m and its scale, and where the body lies: "hold" below the deck, "deck" on
# it, "either" one or the other but never through it.
BODIES = {
    "g_shift": [("w1", (170, 270), (10, 14, 1.5), 12, "either")],
    "kg_moments": [("hold", (150, 270), (10, 14, 1.5), 13, "hold"), ("deck", (150, 270), (10, 14, 1.5), 13, "deck")],
    "deck_water": [("wat", (260, 230), (9, 14, 1.5), 12, "space")],
}


class Bodies(unittest.TestCase):
    def test_a_body_stays_in_the_hull_and_under_or_on_its_deck(self):
        faults, checked = [], 0
        for ch, p, m in panels():
            for name, (cx, keel), (hb, depth, r), k, where_it_lies in BODIES.get(m.name, []):
                drawn = _static(m.svg(dict(m.params, **p.params)), name)[1]
                for state, rec in swept(ch, p):
                    a = dict(drawn, **rec["attrs"][name])
                    if "d" in a:
                        pts = points(a["d"])
                    else:
                        x, y, w, h = (float(a[key]) for key in ("x", "y", "width", "height"))
                        if w <= 0 or h <= 0:
                            continue
                        pts = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
                    ship = [((px - cx) / k, (keel - py) / k) for px, py in pts]
                    low, high = min(u for _, u in ship), max(u for _, u in ship)
                    where = f"chapter {ch.number} {p.anchor} {name} at {state}"
                    checked += 1
                    if where_it_lies == "space":
                        # Water on the vehicle deck (10 m up), under the deck above it.
                        if low < 10 - 0.05 or high > depth + 0.05 or max(abs(x) for x, _ in ship) > hb + 0.05:
                            faults.append(f"{where}: from {low:.2f} to {high:.2f} m")
                        continue
                    on_deck = low >= depth - 0.05
                    if where_it_lies == "deck" and not on_deck or where_it_lies == "hold" and high > depth + 0.05:
                        faults.append(f"{where}: from {low:.2f} to {high:.2f} m, the deck at {depth} m")
                    elif not on_deck and (high > depth + 0.05 or not all(_in_section(x, u, hb, depth, r) for x, u in ship)):
                        faults.append(f"{where}: a corner outside the hull ({ship})")
                    elif on_deck and max(abs(x) for x, _ in ship) > hb + 0.05:
                        faults.append(f"{where}: beyond the ship's side")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertGreater(checked, 50)

    def test_a_ring_or_disc_is_drawn_whole(self):
        # Every large circle of a drawing, its stroke included, within the
        # drawing's 520 x 300.
        for name, m in page.MODELS.items():
            body = m.svg(m.params)
            for cx, cy, r, sw in re.findall(r'<circle[^>]*cx="([-\d.]+)" cy="([-\d.]+)" r="([\d.]+)"[^>]*stroke-width="([\d.]+)"', body):
                cx, cy, r, sw = (float(v) for v in (cx, cy, r, sw))
                if r < 20:
                    continue
                with self.subTest(model=name, circle=(cx, cy, r)):
                    e = r + sw / 2
                    self.assertTrue(0 <= cx - e and cx + e <= 520 and 0 <= cy - e and cy + e <= 300)



def _panel(number, anchor):
    ch = next(c for c in book.CHAPTERS if c.number == number)
    return ch, next(p for p in ch.panels if p.anchor == anchor)


def _v1_raw(key, dp, f=lambda x: x):
    """A figure worked from the raw readout `key` of the first record."""
    return lambda recs: _v1_fx(f(recs[0]["raw"][key]), dp)


def _v1_rise(key, dp):
    """How much the raw readout `key` grows from the first record to the second."""
    return lambda recs: _v1_fx(recs[1]["raw"][key] - recs[0]["raw"][key], dp)


def _v1_shown(key):
    """A readout as the panel shows it, with its side's word where it has one."""
    return lambda recs: " ".join(w for w in (recs[0]["out"][key], recs[0]["side"].get(key, "")) if w)


def _v1_fx(x, dp):
    return f"{x:.{dp}f}"


# Every figure the pages of chapters 1 to 13 quote, read back from the panel's
# model at the setting the words describe: chapter, panel, the words quoted,
# the settings, how the figure is read from what the model drew there, and
# the figure the words give.
QUOTED_VOL1 = [
    (1, "lab1", "1025 t of cargo sinks this barge 0.50 m", [{"cargo": 0}, {"cargo": 1025}], _v1_rise("d", 2), "0.50"),
    (1, "lab1", "Each 1025 t of cargo sinks the barge a further 0.50 m", [{"cargo": 8000}, {"cargo": 9025}], _v1_rise("d", 2), "0.50"),
    # 12 000 / 2000 - 12 000 / 2050 = 0.146 m.
    (2, "anim1", "about 14.6 cm", [{"rd": 1.0}], _v1_shown("sink"), "14.6"),
    (4, "lab1", "a waterplane of 1920 m² gives 19.68 t per cm", [{}], _v1_shown("A"), "1920"),
    (4, "lab1", "a waterplane of 1920 m² gives 19.68 t per cm", [{}], _v1_shown("tpc"), "19.68"),
    (4, "anim1", "700 t sinks her about 35.6 cm", [{"w": 700}], _v1_shown("sink"), "35.6"),
    (4, "anim1", "over the 35.6 cm she sinks", [{"w": 700}], _v1_shown("sink"), "35.6"),
    (4, "anim1", "from 5.80 m to about 6.16 m", [{"w": 0}], _v1_raw("dm", 2), "5.80"),
    (4, "anim1", "from 5.80 m to about 6.16 m", [{"w": 700}], _v1_raw("dm", 2), "6.16"),
    (5, "lab1", "For 15 000 t and TPC 25 the FWA is 150 mm", [{"disp": 15000, "tpc": 25}], _v1_shown("fwa"), "150"),
    (5, "lab1", "in dock water of RD 1.010 she may load 90 mm deeper", [{"disp": 15000, "tpc": 25, "rd": 1.01}],
     _v1_shown("dwa"), "90"),
    (5, "anim1", "at RD 1.010 she has sunk 90 mm", [{"rd": 1.01}], _v1_shown("sink"), "90"),
    (5, "anim1", "at 1.000 the whole 150 mm", [{"rd": 1.0}], _v1_shown("sink"), "150"),
    # 150 x 24 x 9 x 0.50.
    (6, "lab1", "a ship 150 m x 24 m at a draught of 9 m", [{"cb": 0.5}], _v1_shown("vol"), "16200"),
    # A straight side 6 m out all along 120 m: 2 x 6 x 120.
    (7, "lab1", "a waterplane 120 m long", [{f"y{i}": 6 for i in range(5)}], _v1_shown("A"), "1440"),
    (8, "lab1", "Morrish puts B at 0.541 of the draught", [{"form": 2}], _v1_shown("ratio"), "0.541"),
    (9, "lab1", "At 20 m breadth and 5 m draught: KB 2.50 m, BM 6.67 m, KM 9.17 m", [{"B": 20, "d": 5}], _v1_shown("kb"), "2.50"),
    (9, "lab1", "At 20 m breadth and 5 m draught: KB 2.50 m, BM 6.67 m, KM 9.17 m", [{"B": 20, "d": 5}], _v1_shown("bm"), "6.67"),
    (9, "lab1", "At 20 m breadth and 5 m draught: KB 2.50 m, BM 6.67 m, KM 9.17 m", [{"B": 20, "d": 5}], _v1_shown("km"), "9.17"),
    # 24.5 / √6 = 10.00 m, the end of the curve drawn.
    (9, "anim1", "above 24.5 m of breadth that draught lies beyond the 10 m drawn", [{"B": 24.5}], _v1_shown("dmin"), "10.00"),
    (10, "lab1", "At 6.84 m: 68 % of the way from 6.50 m to 7.00 m", [{"d": 6.5}, {"d": 6.84}, {"d": 7.0}],
     lambda r: _v1_fx(100 * (r[1]["raw"]["tpc"] - r[0]["raw"]["tpc"]) / (r[2]["raw"]["tpc"] - r[0]["raw"]["tpc"]), 0), "68"),
    (11, "lab1", "250 t moved 40 m aft: 10 000 t m, 55.6 cm by the stern, 26.6 cm of it aft", [{"w": 250, "sh": 40}],
     _v1_shown("tm"), "10000 by the stern"),
    (11, "lab1", "250 t moved 40 m aft: 10 000 t m, 55.6 cm by the stern, 26.6 cm of it aft", [{"w": 250, "sh": 40}],
     _v1_shown("trim"), "55.6 by the stern"),
    (11, "lab1", "250 t moved 40 m aft: 10 000 t m, 55.6 cm by the stern, 26.6 cm of it aft", [{"w": 250, "sh": 40}],
     _v1_shown("ca"), "26.6 sinkage"),
    (12, "lab1", "600 t at 100 m from aft: sinkage 26.7 cm, trim 103.8 cm by the head", [{"w": 600, "x": 100}],
     _v1_shown("sink"), "26.7"),
    (12, "lab1", "600 t at 100 m from aft: sinkage 26.7 cm, trim 103.8 cm by the head", [{"w": 600, "x": 100}],
     _v1_shown("trim"), "103.8 by the head"),
    (12, "lab1", "With the cargo at 68 m from aft the trim does not change", [{"w": 1500, "x": 68}], _v1_shown("trim"), "0.0"),
    (12, "lab1", "the first trim of 60 cm by the stern", [{"w": 0}], _v1_shown("tr"), "60.0 by the stern"),
    # 600 t at 30 m: 123.2 cm by the stern; 60 + 123.2 = 183.2 cm by the stern.
    (12, "lab1", "or plus a change by the stern", [{"w": 600, "x": 30}], _v1_shown("tr"), "183.2 by the stern"),
    (13, "lab1", "LCG 67.62 m: BG 1.09 m, trim 88.0 cm by the stern", [{"lcg": 67.62}], _v1_shown("bg"), "1.09 forward of"),
    (13, "lab1", "LCG 67.62 m: BG 1.09 m, trim 88.0 cm by the stern", [{"lcg": 67.62}], _v1_shown("trim"), "88.0 by the stern"),
    # 21 789 / 270 = 80.7 cm for each metre.
    (13, "lab1", "One metre of separation trims this ship about 81 cm", [{"lcg": 67.71}], _v1_raw("trim", 0), "81"),
    # Trimmed 3.46 m by the head, still 10.00 m at F, 66.0 m from aft.
    (13, "lab1", "about F, 66.0 m from aft, where she keeps her 10.00 m draught", [{"lcg": 73}],
     lambda r: _v1_fx(r[0]["raw"]["da"] + (r[0]["raw"]["df"] - r[0]["raw"]["da"]) * 66.0 / 137.5, 2), "10.00"),
]

# The formulas of chapters 1 to 13 that hold only so far, by model, and the
# words each panel that uses one gives for where it stops.
LIMITS_VOL1 = {
    "barge_load": r"\bbox\b|sides are vertical",
    "barge_rd": r"\bbox\b",
    "freeboard": r"for a box",
    "tpc_sink": r"TPC is taken as constant",
    "fwa": r"sides as vertical between the S and F lines",
    "fwa_sink": r"sides as vertical between the S and F lines",
    "simpson": r"exact where .* for any other outline an estimate",
    "kb_forms": r"approximation for ordinary ship forms",
    "box_km": r"small angles of heel only",
    "hydro_table": r"straight between two rows",
    "trim_mctc": r"waterplane much as it was",
    "final_draughts": r"mean of the first and last draughts",
    "trim_lcb": r"waterplane much as it was",
}

# The formulas the pages of chapters 1 to 13 give, by model and readout,
# worked here from a setting (s, every var) and the model's parameters (C):
# the panel must work each readout it shows by the formula its text names.
FORMULAS_VOL1 = {
    # d = W / (L x B x 1.025); freeboard = depth - draught.
    "barge_load": {"disp": lambda s, C: C["light"] + s["cargo"],
                   "d": lambda s, C: (C["light"] + s["cargo"]) / (C["L"] * C["B"] * 1.025),
                   "f": lambda s, C: C["D"] - (C["light"] + s["cargo"]) / (C["L"] * C["B"] * 1.025),
                   "vol": lambda s, C: (C["light"] + s["cargo"]) / 1.025},
    # d = W / (L x B x RD); underwater volume = displacement / density.
    "barge_rd": {"d": lambda s, C: s["W"] / (C["L"] * C["B"] * s["rd"]), "vol": lambda s, C: s["W"] / s["rd"],
                 "sink": lambda s, C: 100 * (s["W"] / (C["L"] * C["B"] * s["rd"]) - s["W"] / (C["L"] * C["B"] * 1.025))},
    # Reserve buoyancy = L x B x freeboard x 1.025.
    "freeboard": {"f": lambda s, C: s["D"] - s["d"], "rb": lambda s, C: C["L"] * C["B"] * (s["D"] - s["d"]) * 1.025,
                  "disp": lambda s, C: C["L"] * C["B"] * s["d"] * 1.025},
    # TPC = A x RD / 100; sinkage = w / TPC.
    "tpc": {"A": lambda s, C: s["Lw"] * s["Bw"] * s["cw"], "tpc": lambda s, C: s["Lw"] * s["Bw"] * s["cw"] * s["rd"] / 100},
    "tpc_sink": {"sink": lambda s, C: s["w"] / C["tpc"], "dm": lambda s, C: C["d0"] + s["w"] / C["tpc"] / 100},
    # FWA = W / (4 x TPC); DWA = FWA x (1025 - density) / 25.
    "fwa": {"fwa": lambda s, C: s["disp"] / (4 * s["tpc"]),
            "dwa": lambda s, C: s["disp"] / (4 * s["tpc"]) * (1025 - 1000 * s["rd"]) / 25},
    "fwa_sink": {"sink": lambda s, C: C["fwa"] * (1025 - 1000 * s["rd"]) / 25},
    # W and T 1/48 of the summer draught below and above S; F and TF the FWA above S and T.
    "loadline": {"dw": lambda s, C: s["ds"] * 47 / 48, "dt": lambda s, C: s["ds"] * 49 / 48,
                 "df": lambda s, C: s["ds"] + s["fwa"] / 1000, "dtf": lambda s, C: s["ds"] * 49 / 48 + s["fwa"] / 1000},
    # Volume L x B x d x Cb, displacement x 1.025, areas L x B x Cw and B x d x Cm, Cp = Cb / Cm.
    "coefficients": {"vol": lambda s, C: C["L"] * C["B"] * C["d"] * s["cb"],
                     "disp": lambda s, C: C["L"] * C["B"] * C["d"] * s["cb"] * 1.025,
                     "A": lambda s, C: C["L"] * C["B"] * s["cw"], "am": lambda s, C: C["B"] * C["d"] * s["cm"],
                     "cp": lambda s, C: s["cb"] / s["cm"]},
    # A = 2 x (h / 3) x (1y0 + 4y1 + 2y2 + 4y3 + 1y4).
    "simpson": {"A": lambda s, C: 2 * C["h"] / 3 * (s["y0"] + 4 * s["y1"] + 2 * s["y2"] + 4 * s["y3"] + s["y4"])},
    # Box d / 2, V 2d / 3, Morrish d x (5/6 - Cb / (3 Cw)).
    "kb_forms": {"kb": lambda s, C: s["d"] * [0.5, 2 / 3, 5 / 6 - C["cb"] / (3 * C["cw"])][int(s["form"])]},
    # KB = d / 2, BM = B² / (12 d), least KM at B / √6.
    "box_km": {"kb": lambda s, C: s["d"] / 2, "bm": lambda s, C: s["B"] ** 2 / (12 * s["d"]),
               "km": lambda s, C: s["d"] / 2 + s["B"] ** 2 / (12 * s["d"]), "dmin": lambda s, C: s["B"] / math.sqrt(6)},
    # Change of trim = w x d / MCTC, aft LCF / LBP of it.
    "trim_mctc": {"tm": lambda s, C: s["w"] * s["sh"], "trim": lambda s, C: s["w"] * s["sh"] / C["mctc"],
                  "ca": lambda s, C: s["w"] * s["sh"] / C["mctc"] * C["lcf"] / C["L"],
                  "cf": lambda s, C: -s["w"] * s["sh"] / C["mctc"] * (C["L"] - C["lcf"]) / C["L"],
                  "da": lambda s, C: C["d0"] + s["w"] * s["sh"] / C["mctc"] * C["lcf"] / C["L"] / 100},
    # Sinkage w / TPC; trim w x distance from F / MCTC, shared (LBP - LCF) / LBP forward.
    "final_draughts": {"sink": lambda s, C: s["w"] / C["tpc"], "trim": lambda s, C: s["w"] * (s["x"] - C["lcf"]) / C["mctc"],
                       "df": lambda s, C: C["f0"] + (s["w"] / C["tpc"] + s["w"] * (s["x"] - C["lcf"]) / C["mctc"]
                                                     * (C["L"] - C["lcf"]) / C["L"]) / 100},
    # Trim = displacement x (LCB - LCG) / MCTC; aft = draught at F + trim x LCF / LBP.
    "trim_lcb": {"trim": lambda s, C: C["disp"] * (C["lcb"] - s["lcg"]) / C["mctc"],
                 "da": lambda s, C: C["tmd"] + C["disp"] * (C["lcb"] - s["lcg"]) / C["mctc"] * C["lcf"] / C["L"] / 100,
                 "df": lambda s, C: C["tmd"] - C["disp"] * (C["lcb"] - s["lcg"]) / C["mctc"]
                 * (C["L"] - C["lcf"]) / C["L"] / 100},
}

_FAKE_CONTROLS = r"""
function El(attrs, text) { this.attrs = attrs; this.id = attrs.id; this.textContent = text || ""; }
El.prototype.getAttribute = function (k) { return k in this.attrs ? this.attrs[k] : null; };
El.prototype.setAttribute = function (k, v) { this.attrs[k] = v; };
El.prototype.addEventListener = function () {};
var ELS = {}, INPUTS = [];
var document = { getElementById: function (id) { return ELS[id] || null; } };
"""


class TextAgainstPanelVolume1(unittest.TestCase):
    """Chapters 1 to 13: what the pages say against what the panels draw and
    work out."""

    def test_every_figure_the_text_quotes_is_the_one_the_panel_shows(self):
        faults = []
        for number, anchor, quote, states, read, figure in QUOTED_VOL1:
            ch, p = _panel(number, anchor)
            where = f"chapter {number} {anchor}: '{quote}'"
            if quote not in _panel_words(ch, p):
                faults.append(f"{where} is not in the page")
                continue
            got = read(run(p.model, states, p.params))
            if got != figure:
                faults.append(f"{where}: the panel shows {got}, the words {figure}")
        self.assertEqual(faults, [], f"{len(faults)} quotations")

    def test_every_readout_follows_the_formula_its_text_names_at_every_setting(self):
        faults, checked = [], set()
        for ch in book.CHAPTERS[:13]:
            for p in ch.panels:
                m = page.MODELS[p.model]
                C = dict(m.params, **p.params)
                for state, rec in swept(ch, p):
                    full = dict({v.key: v.value for v in m.vars}, **state)
                    for key, f in FORMULAS_VOL1.get(p.model, {}).items():
                        checked.add((p.model, key))
                        want, got = f(full, C), rec["raw"][key]
                        if abs(got - want) > 1e-9 * max(1, abs(want)):
                            faults.append(f"chapter {ch.number} {p.anchor} {key} at {state}: {got} against {want}")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertEqual({name for name, _ in checked}, set(FORMULAS_VOL1))

    def test_every_formula_with_a_limit_says_where_it_stops(self):
        faults, checked = [], set()
        for ch in book.CHAPTERS[:13]:
            for p in ch.panels:
                words = LIMITS_VOL1.get(p.model)
                if words is None:
                    continue
                checked.add(p.model)
                said = " ".join(re.sub(r"<[^>]+>", "", t) for t in list(p.text) + [p.note] + list(p.look))
                if not re.search(words, said):
                    faults.append(f"chapter {ch.number} {p.anchor} ({p.model})")
        self.assertEqual(faults, [], f"{len(faults)} panels say nothing of where their formula stops")
        self.assertEqual(checked, set(LIMITS_VOL1))

    def test_a_control_whose_sign_means_a_side_names_the_side(self):
        # Every control that goes below nought and whose sign means a side or
        # a direction (a distance moved; a GM below nought is a GM) names its
        # side as a readout does: no bare minus in its figure.
        def directed(v):
            return v.lo < 0 and (DIRECTION.search(v.label) or re.search(r"\bmoved\b", v.label))
        bare = [f"chapter {ch.number} {p.anchor} {p.model}.{k}" for ch in book.CHAPTERS for p in ch.panels
                for k in p.controls if directed(page.MODELS[p.model].var(k)) and not page.MODELS[p.model].var(k).sides]
        self.assertEqual(bare, [], f"{len(bare)} controls show a bare minus")
        with self.assertRaises(ValueError):
            page.V("x", "Distance moved (m)", -1, 1, 1, 0, 0, "no place for the word", sides=("forward", "aft"))
        with self.assertRaises(ValueError):
            page.V("x", "Distance moved {side} (m)", -1, 1, 1, 0, 0, "no words for the place")

    def test_a_sided_control_shows_its_size_and_its_side_on_the_page(self):
        # The control as the page writes it, driven by the page's own
        # runtime on a stand-in document: the figure beside the slider is the
        # size, the word in the label the side.
        v = page.MODELS["trim_mctc"].var("sh")
        written = page.control_html("lab1", v)
        self.assertIn('Distance moved <span class="side" id="lab1-in-sh-s" data-sides="forward|aft|">aft</span> (m)', written)
        self.assertIn('>40</output>', written)
        settings = [(-36, "36", "forward"), (-2, "2", "forward"), (0, "0", ""), (80, "80", "aft")]
        script = (page.RUNTIME + _FAKE_CONTROLS
                  + "var inp = new El(" + json.dumps({"id": "lab1-in-sh", "data-k": "sh", "data-dp": "0"}) + ");\n"
                  + "ELS['lab1'] = { querySelectorAll: function () { return [inp]; } };\n"
                  + "ELS['lab1-in-sh'] = inp; ELS['lab1-in-sh-v'] = new El({}, '40');\n"
                  + "ELS['lab1-in-sh-s'] = new El({'data-sides': " + json.dumps("|".join(v.sides)) + "}, 'aft');\n"
                  + "var seen = " + json.dumps([x for x, _, _ in settings]) + ".map(function (x) {\n"
                  + "  inp.value = String(x); var got = null;\n"
                  + "  new Panel('lab1', { sh: 40 }).run(function (s) { got = s.sh; }, null);\n"
                  + "  return [got, ELS['lab1-in-sh-v'].textContent, ELS['lab1-in-sh-s'].textContent];\n"
                  + "});\n"
                  + "process.stdout.write(JSON.stringify(seen));\n")
        done = subprocess.run([NODE, "-e", script], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        for (x, size, word), (state, figure, said) in zip(settings, json.loads(done.stdout)):
            with self.subTest(setting=x):
                # The model still gets the signed figure.
                self.assertEqual((state, figure, said), (x, size, word))
        controls = next(o for o in generate.outcomes_json()["outcomes"] if o["chapter"] == 11)["controls"]
        self.assertIn("Distance moved forward or aft (m), 36 forward to 80 aft: how far the weight moves, aft or forward, from where it "
                      "starts 100 m forward of the aft perpendicular", controls)

    def test_a_weight_shifted_along_the_deck_is_drawn_where_the_figures_put_it(self):
        # Chapter 11: the block moves the distance the trimming moment is
        # worked with and stays on the ship's length at every setting.
        faults, checked = [], 0
        for ch in book.CHAPTERS[10:11]:
            for p in ch.panels:
                C = dict(page.MODELS[p.model].params, **p.params)
                k = 400 / C["L"]
                for state, rec in swept(ch, p):
                    sh = state.get("sh", page.MODELS[p.model].var("sh").value)
                    at = (rec["attrs"]["blk"]["x"] + 13) / k
                    checked += 1
                    if abs(at - (C["x0"] - sh)) > 0.05 or not 0 <= at <= C["L"]:
                        faults.append(f"{p.anchor} moved {sh} m: drawn at {at:.1f} m from aft, not {C['x0'] - sh} m")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertGreater(checked, 20)

    def test_b_is_the_centre_of_the_shaded_area_for_the_forms_the_text_names(self):
        # Chapter 8: the text names the forms whose B is the centre of the
        # shaded underwater area; B is drawn there for exactly those forms.
        ch, p = _panel(8, "lab1")
        C = page.MODELS["kb_forms"].params
        k, keel, r = C["k"], 270, 4.0

        def centre_height(form, d):
            if form == 0:
                return d / 2
            if form == 1:
                return 2 * d / 3
            # The section's bilge of radius 4 m, as drawn, summed in thin layers.
            n, a, m = 4000, 0.0, 0.0
            for i in range(n):
                z = (i + 0.5) * d / n
                w = C["B"] - (2 * (r - math.sqrt(r * r - (r - z) ** 2)) if z < r else 0)
                a, m = a + w, m + w * z
            return m / a

        at_centre = set()
        for form in (0, 1, 2):
            states = [{"form": form, "d": d} for d in (2, 6, 11)]
            if all(abs((keel - rec["attrs"]["B"]["y"]) / k - centre_height(form, st["d"])) < 0.02
                   for st, rec in zip(states, run("kb_forms", states))):
                at_centre.add(form)
        sentence = next(t for t in re.split(r"(?<=[.;])\s+", " ".join(p.text)) if "centre of the shaded area" in t)
        # The sentence that says so, up to its semicolon; naming no form, it
        # speaks of them all.
        named = {f for f, w in ((0, r"\bbox\b"), (1, r"\bV\b"), (2, r"\bship\b")) if re.search(w, sentence)} or {0, 1, 2}
        self.assertEqual(at_centre, {0, 1})
        self.assertEqual(named, at_centre, sentence)

    def test_simpson_and_the_trapezia_agree_where_the_text_says(self):
        # Chapter 7: the two areas agree on a straight outline, the trapezia
        # fall short on one that bulges out, and agreement alone does not
        # make an outline straight, so the page does not say "only".
        ch, p = _panel(7, "lab1")
        look = " ".join(p.look)
        sets = [((6, 6, 6, 6, 6), "straight"), ((2, 4, 6, 8, 10), "straight"), ((1.2, 8.4, 10, 8.8, 2), "bulges"),
                ((2, 7, 9, 7, 2), "bulges"), ((2, 1, 5, 5, 0), "neither")]
        found = run("simpson", [{f"y{i}": y for i, y in enumerate(ys)} for ys, _ in sets])
        for (ys, shape), rec in zip(sets, found):
            with self.subTest(ordinates=ys):
                A, At = rec["raw"]["A"], rec["raw"]["At"]
                if shape == "straight":
                    self.assertAlmostEqual(A, At, 6)
                elif shape == "bulges":
                    self.assertLess(At, A)
                else:
                    # Equal areas from an outline of two parabolas that are not straight.
                    self.assertAlmostEqual(A, At, 6)
        self.assertIn("agree when the ordinates lie on a straight line", look)
        self.assertIn("the trapezia fall short", look)
        self.assertNotRegex(look, r"agree only")

    def test_the_trim_is_shared_from_the_draught_at_f_not_the_mean_draught(self):
        # Chapter 13: the end draughts are the draught at F plus and less the
        # shares of the trim; the mean of the two ends is another figure, and
        # the page does not call the draught at F the mean draught.
        ch, p = _panel(13, "lab1")
        C = page.MODELS["trim_lcb"].params
        rec = run("trim_lcb", [{"lcg": 73}])[0]["raw"]
        at_f = rec["da"] + (rec["df"] - rec["da"]) * C["lcf"] / C["L"]
        self.assertAlmostEqual(at_f, C["tmd"], 6)
        # 3.46 m by the head: the ends' mean 6.9 cm above her draught at F.
        self.assertGreater(abs((rec["da"] + rec["df"]) / 2 - C["tmd"]), 0.05)
        m = page.MODELS["trim_lcb"]
        said = [_panel_words(ch, p)] + [m.readout(k).meaning for k in ("da", "df")]
        self.assertEqual([t for t in said if "mean draught" in t], [])




def _shoelace(pts):
    return abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(pts, pts[1:] + pts[:1]))) / 2


class TextAgainstPanelVolume3(unittest.TestCase):
    """Chapters 27 to 40: what the words say against what the panels draw
    and work out."""

    def test_every_figure_a_note_quotes_is_what_its_panel_shows(self):
        cases = [
            # chapter, panel, setting, readout (or a drawing text), the figure as the note gives it
            (28, "lab1", {}, "gm", "2.370"), (28, "lab1", {}, "kg", "4.830"),
            (29, "anim1", {"p": 1}, "P", "352.9"),
            (29, "anim2", {"p": 0.6}, "gm", "0.953"),
            (30, "lab1", {}, "s", "0.877"), (30, "lab1", {}, "gm0", "1.500"), (30, "lab1", {}, "gm1", "1.365"),
            (30, "anim1", {"f": 1}, "dn", "6.877"),
            (32, "lab1", {}, "s", "0.265"), (32, "lab1", {}, "gm", "1.263"), (32, "lab1", {}, "th", "13.7"),
            (33, "anim1", {"al": 25}, "hm", "2461"),
            (34, "lab1", {}, "lw1", "0.085"),
            (35, "lab1", {}, "C", "0.3698"), (35, "lab1", {}, "T", "17.8"),
            (35, "anim1", {}, "text:t1", "12.6"), (35, "anim1", {}, "text:t2", "32.4"),
            (36, "lab1", {}, "smax", "240"), (36, "lab1", {}, "bmax", "6000"),
            (37, "lab1", {"H": 2}, "mid", "7789"), (37, "anim1", {"c": 50}, "mid", "15578"),
            (38, "lab1", {}, "sq", "0.75"), (38, "lab1", {"chan": 50}, "sq", "1.50"),
            (38, "anim1", {"V": 14}, "sq", "1.47"),
            (39, "lab1", {}, "S", "0.226"), (39, "lab1", {}, "sq", "0.91"),
            (40, "lab1", {}, "th", "6.9"),
            (40, "lab2", {}, "fsm", "49815"),
        ]
        for chapter, anchor, state, key, figure in cases:
            ch, p = _panel(chapter, anchor)
            with self.subTest(chapter=chapter, panel=anchor, figure=figure):
                words = " ".join([p.note] + p.text + p.look).replace("\u00a0", " ")
                self.assertIn(figure, words.replace(" ", "").replace(",", "") if len(figure) > 4 else words)
                rec = run(p.model, [dict(p.fixed, **state)], p.params)[0]
                shown = rec["text"][key[5:]] if key.startswith("text:") else rec["out"][key]
                self.assertIn(figure, shown)

    def test_a_rolling_period_past_20_seconds_starts_where_the_note_says(self):
        # "past 20 s at a KG above 7.74 m", for the ship the note names.
        ch, p = _panel(34, "lab1")
        C = page.MODELS["weather"].params
        self.assertIn(f"{C['L']:g} m x {C['B']:g} m at {C['d']:.2f} m", p.note)
        c = 0.373 + 0.023 * C["B"] / C["d"] - 0.043 * C["L"] / 100
        self.assertIn(f"2 x {c:.4f} x {C['B']:g} / √GM", p.note)
        below, above = run("weather", [{"kg": 7.74}, {"kg": 7.76}])
        self.assertNotIn("does not apply", below["verdict"])
        self.assertIn("The estimate does not apply here: rolling period (s) 20.4 (it holds up to 20).", above["verdict"])

    def test_the_words_of_each_estimate_in_the_volume(self):
        cases = [
            # model, setting, the verdict
            # B/d = 40 / 5 = 8.00, past the 3.5 the roll coefficient was fitted to; 24 / 9 = 2.67 within it.
            ("roll_period", {"B": 40, "d": 5}, "The estimate does not apply here: breadth/draught 8.00 (it holds up to 3.5)."),
            ("roll_period", {"B": 24, "d": 9}, ""),
            # 22 knots on 600 m, GM 0.60: atan(128.1 x 5 / (9.81 x 600 x 0.6)) = 10.3 degrees, and 24
            # knots 12.2 degrees, inside the 15 degrees of the small angles.
            ("turning", {"V": 22, "R": 600, "gm": 0.6}, ""),
            ("turning", {"V": 24, "R": 600, "gm": 0.6}, ""),
            ("turning", {"V": 18, "R": 600, "gm": 0.6}, ""),
            # 24 knots on 300 m, GM 0.40: 32.9 degrees; the heel is emptied and the words quote no figure.
            ("turning", {"V": 24, "R": 300, "gm": 0.4},
             "Beyond the small-angle range: the formula holds only to about 15°. "
             "The estimate does not apply here: heel past its range (it holds from 0 to 15)."),
            ("turning", {"V": 24, "R": 150, "gm": 0.2},
             "Deck edge immersed: the formula no longer holds. "
             "The estimate does not apply here: heel past its range (it holds from 0 to 15)."),
            # GM 0.40: T = 2 x 0.3765 x 18 / √0.40 = 21.4 s.
            # No verdict on the criterion read from areas the fit does not give.
            ("weather", {"A": 4000, "Z": 15, "roll": 25, "kg": 7.8},
             "The estimate does not apply here: rolling period (s) 21.4 (it holds up to 20)."),
        ]
        for (name, state, words), rec in zip(cases, _run_cases([(name, state) for name, state, _ in cases])):
            with self.subTest(model=name, state=state):
                self.assertEqual(rec["verdict"], words)
                self.assertEqual(rec["bad"], words != "")

    def test_the_areas_a_and_b_are_the_areas_shaded(self):
        # Each readout is the red or the teal area as drawn, over the range
        # the drawing shades: area b never counts GZ below lw2.
        ch, p = _panel(34, "lab1")
        pl = page.MODELS["weather"].params["plot"]
        per = (pl["w"] / (pl["xmax"] - pl["xmin"])) * (pl["h"] / (pl["ymax"] - pl["ymin"])) * 57.3
        faults, checked = [], 0
        for state, rec in swept(ch, p):
            if rec["out"].get("b") in (None, ""):
                continue
            for key, part in (("a", "aa"), ("b", "ab")):
                shaded = _shoelace(points(rec["attrs"][part]["d"])) / per
                shown = float(rec["out"][key])
                checked += 1
                if abs(shaded - shown) > max(0.003, 0.03 * shown):
                    faults.append(f"{state}: area {key} {shown} against {shaded:.4f} shaded")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertGreater(checked, 50)

    def test_a_box_barge_never_floats_on_negative_buoyancy(self):
        # The buoyancy curve stays on or above the load plot's zero, its
        # area the barge's weight: G outside the middle third lifts an end
        # clear and makes the buoyancy a triangle. Worked for 2000 t in hold
        # 1 alone: W 3000 t, G at 76.67 m, the triangle from 30 m to the bow;
        # shear 730.6 t at the after bulkhead of hold 1, 12 533 t m hogging at
        # 61.76 m where the shear crosses zero.
        ch, p = _panel(36, "lab1")
        zero = page.MODELS["sfbm"].params["pw"]
        zero_y = zero["y0"] + zero["h"]
        faults = []
        for state, rec in swept(ch, p):
            low = max(y for _, y in points(rec["attrs"]["bu"]["d"]))
            if low > zero_y + 0.05:
                faults.append(f"{state}: the buoyancy {low - zero_y:.1f} units below nought")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        rec = run("sfbm", [{"c1": 2000, "c2": 0, "c3": 0, "c4": 0, "c5": 0}])[0]
        self.assertEqual((rec["out"]["smax"], rec["out"]["bmax"], rec["text"]["hs"]), ("731", "12533", "hogging"))

    def test_the_criteria_read_gz_at_30_degrees_or_beyond(self):
        # A curve 0.15 m at 30 degrees and 0.35 m at 50: it has its 0.20 m at
        # an angle of 30 degrees or more.
        gz = [0, 0.05, 0.1, 0.12, 0.13, 0.15, 0.25, 0.35, 0.3, 0.2, 0.1, 0]
        m = page.MODELS["criteria"]
        kn = [g + 7.5 * math.sin(math.radians(a)) for a, g in zip(m.params["angles"], gz)]
        rec = run("criteria", [{"kg": 7.5}], {"kn": kn})[0]
        self.assertEqual(rec["out"]["gz30"], "0.150")
        self.assertEqual(rec["text"]["c3"], "OK")

    def test_the_criteria_that_never_fail_are_the_ones_the_chapter_names(self):
        m = page.MODELS["criteria"]
        kg = m.var("kg")
        kgs = [round(kg.lo + kg.step * i, 2) for i in range(int(round((kg.hi - kg.lo) / kg.step)) + 1)]
        found = run("criteria", [{"kg": k} for k in kgs])
        names = {0: "areas up to 30", 1: "up to 40", 2: "30 to 40 degree area", 3: "0.20 m at 30 degrees or more",
                 4: "angle of greatest GZ", 5: "GM criterion"}
        never = [i for i in names if all(rec["text"][f"c{i}"] == "OK" for rec in found)]
        self.assertEqual(never, [2, 3, 4])
        ch, p = _panel(27, "lab1")
        held = p.look[1]
        for i in never:
            with self.subTest(criterion=names[i]):
                self.assertIn(names[i], held)

    def test_the_water_on_deck_spans_it_only_to_the_angle_the_note_works(self):
        ch, p = _panel(40, "lab2")
        m = page.MODELS["deck_water"]
        h = m.var("h").value
        angle = math.degrees(math.atan(2 * h / m.params["b"]))
        self.assertIn(f"atan(2 x {h:.2f} / {m.params['b']:g}) = {angle:.1f}° of heel", p.note)
        self.assertIn("spans the deck", " ".join(ch.intro))

    def test_a_grain_surface_halved_in_breadth_has_an_eighth_of_the_moment(self):
        # The note: a centre line division, each half half as broad, cuts the
        # heeling moment to a quarter.
        whole, half = run("grain_arm", [{"b": 16}, {"b": 8}])
        self.assertAlmostEqual(2 * float(half["out"]["hm"]), float(whole["out"]["hm"]) / 4, delta=1)
        self.assertIn("to a quarter", _panel(33, "lab1")[1].note)


def _panel_words(ch, p):
    """Everything the page says of a panel in words: the chapter's
    introduction and points, the panel's text, note, look lines, outcome
    and what its Play button does."""
    said = ch.intro + ch.points + p.text + [p.note, p.outcome, p.play_words or ""] + p.look
    return " ".join(re.sub(r"<[^>]+>", "", t) for t in said)


def _ship(a, k):
    """A rect of a heeled section (group coordinates, keel centre at the
    origin) in m: (left, right, bottom, top)."""
    x, y, w, h = (float(a[key]) for key in ("x", "y", "width", "height"))
    return x / k, (x + w) / k, -(y + h) / k, -y / k


class TextAgainstPanelVolume2(unittest.TestCase):
    """Chapters 14 to 26: every figure the text quotes is the one the panel
    shows at that setting, every formula named is the one worked, and every
    formula with a limit says where it stops."""

    VOLUME = range(14, 27)

    def test_every_figure_quoted_is_the_one_the_panel_shows(self):
        cases = [
            # chapter, panel, setting, the readouts there (or "text:" a drawing text holding
            # the figure), the words the page quotes them in
            # (30 000 + 5000 x 4 + 600 x 15.5) / 9600 = 59 300 / 9600 = 6.177 m.
            (14, "lab1", {}, {"mom": "59300", "kg": "6.18"}, "/ 9600 = 6.18 m"),
            # 300 x (13 - 1.5) / 10 000 = 0.345 m.
            (14, "anim1", {"h": 13}, {"rise": "0.345", "kg": "7.545"}, "300 x 11.5 / 10 000 = 0.345 m"),
            (15, "lab1", {}, {"gz": "0.150", "gy": "0.250"}, "G moves 0.150 m up and 0.250 m across"),
            # KG 7.20 + 60 x 20 / 9000 = 7.333 m, GM 0.967; atan(840 / (9000 x 0.967)) = 5.5°.
            (15, "anim1", {"p": 1}, {"kg": "7.333", "th": "5.5"}, "(9000 x 0.967): 5.5 degrees"),
            # sin 15 (1.00 + 4.5 x 0.0718 / 2) = 0.301 against sin 15 = 0.259: 0.042 short.
            (16, "anim1", {"th": 15}, {"gzs": "0.259", "gz": "0.301"}, "short by 0.042 m at 15 degrees"),
            # BM 5.556 x tan 14 = 1.385 across; along gg1 1.385 x √(1 + tan² 14 / 4) = 1.396.
            (17, "anim1", {"th": 14}, {"bbx": "1.385", "bb": "1.396"}, "at 14 degrees 1.385 m of BB1's 1.396 m"),
            (18, "lab1", {"gm": 1, "th": 8, "disp": 12000}, {"gz": "0.139", "rm": "1670"},
             "GZ 0.139 m; at 12 000 t the righting moment is 1670 t m"),
            # 20 x 1728 / 12 x 1.025 = 2952 t m over 6000 t: 0.492 m; GM 1.00 - 0.49.
            (19, "anim1", {"th": 8}, {"text:gvt": "0.492"}, "GGv = 2952 / 6000 = 0.49 m, so GM fluid is 0.51 m"),
            (19, "lab1", {}, {"fsm": "2189"}, "RD 0.95: 2189 t m"),
            (19, "lab1", {"n": 2}, {"fsm": "547"}, "cuts it to 547 t m"),
            (20, "lab1", {"w": 100, "dy": 5, "gm": 0.8}, {"gg": "0.050", "th": "3.6"}, "GG1 0.050 m, tan θ 0.0625, list 3.6 degrees"),
            # 12 000 x 0.9 x tan 5 = 944.9 t m; / 18 = 52.5 t.
            (21, "lab1", {"th": 5, "dist": 18, "gm": 0.9}, {"lm": "945", "bt": "52.5"}, "945 t m; with tanks 18 m apart, 52.5 t"),
            (22, "lab1", {"w": 80, "out": 15, "h": 24}, {"kg1": "7.645", "gm1": "0.955", "th": "7.9"},
             "KG 7.645 m, GM 0.955 m, list 7.9 degrees"),
            (23, "lab1", {"kg": 6.8}, {"gm": "-0.244", "th": "20.3"}, "GM -0.244 m, tan loll = √(0.489 / 3.556) = 0.371, loll 20.3 degrees"),
            # Empty: KG 6.75, GM 6.556 - 6.75 = -0.194, loll 18.3°.
            (23, "anim1", {"p": 0}, {"th": "18.3"}, "from 18.3 to"),
            (24, "lab1", {"kg": 7.4}, {"gz30": "0.600"}, "GZ at 30 degrees = 4.30 - 7.40 x 0.5 = 0.60 m"),
            (25, "lab1", {"gm": 0.4, "bm": 4, "th": 15}, {"gzs": "0.104", "gzw": "0.141"}, "GM sin θ 0.104 m, wall-sided 0.141 m"),
            (26, "lab1", {"disp": 10500, "kg": 7.4}, {"k30": "4.35", "gz30": "0.650"}, "KN at 30 degrees is 4.35 m; with KG 7.40 m GZ at 30 degrees is 0.65 m"),
        ]
        found = _run_cases([(_panel(c, a)[1].model, state) for c, a, state, _, _ in cases])
        faults = []
        for (number, anchor, state, figures, words), rec in zip(cases, found):
            ch, p = _panel(number, anchor)
            where = f"chapter {number} {anchor} at {state}"
            if words not in _panel_words(ch, p):
                faults.append(f"{where}: the page does not say '{words}'")
            for key, figure in figures.items():
                shown = rec["text"].get(key[5:], "") if key.startswith("text:") else rec["out"].get(key)
                if (figure not in shown) if key.startswith("text:") else shown != figure:
                    faults.append(f"{where}: {key} shows {shown!r}, the page quotes {figure}")
        self.assertEqual(faults, [], f"{len(faults)} quoted figures")

    def test_every_formula_the_text_names_is_the_one_worked_at_every_setting(self):
        # Each chapter's formula in its own words, worked here from the
        # panel's settings over its whole sweep and held against the readout
        # as the page writes it (a sided readout by its size).
        sin, tan, atan, rad = math.sin, math.tan, math.atan, math.radians
        cc = models_vol2.CC_DISP, {a: v for a, v in models_vol2.CC_KN.items()}

        def kn(a, disp):
            xs, ys = cc[0], cc[1][a]
            i = max(j for j in range(len(xs) - 1) if xs[j] <= disp) if disp < xs[-1] else len(xs) - 2
            return ys[i] + (ys[i + 1] - ys[i]) * (disp - xs[i]) / (xs[i + 1] - xs[i])

        def loll_bm(kg):
            return 16 ** 2 / 72, 3 + 16 ** 2 / 72 - kg

        formulas = {
            # KG = sum of (weight x Kg) / sum of weights.
            (14, "lab1"): {"kg": lambda s: (4000 * 7.5 + s["cargo"] * s["kgc"] + s["deck"] * 15.5)
                           / (4000 + s["cargo"] + s["deck"])},
            # GG1 = w x d / W, parallel to the shift.
            (15, "lab1"): {"gz": lambda s: s["w"] * s["dz"] / 8000, "gy": lambda s: s["w"] * s["dy"] / 8000,
                           "gg": lambda s: s["w"] * math.hypot(s["dz"], s["dy"]) / 8000},
            # Righting moment = displacement x GM x sin θ, KM 7.50, 100 x 18 x 6 x 1.025 t.
            (16, "lab1"): {"gzs": lambda s: (7.5 - s["kg"]) * sin(rad(s["th"])),
                           "rm": lambda s: 11070 * (7.5 - s["kg"]) * sin(rad(s["th"]))},
            # BM = I / V: B² / (12 d), B² / (16 d), B² / (24 d).
            (17, "lab1"): {"bm": lambda s: s["B"] ** 2 / ((12, 16, 24)[s["shape"]] * s["d"])},
            # GZ = GM sin θ, righting moment = W x GZ.
            (18, "lab1"): {"gz": lambda s: s["gm"] * sin(rad(s["th"])), "rm": lambda s: s["disp"] * s["gm"] * sin(rad(s["th"]))},
            # FSM = l b³ / 12 x density / n²; rise = FSM / W; GM fluid = GM solid - rise.
            (19, "lab1"): {"fsm": lambda s: s["l"] * s["b"] ** 3 / 12 * s["rd"] / s["n"] ** 2,
                           "rise": lambda s: s["l"] * s["b"] ** 3 / 12 * s["rd"] / s["n"] ** 2 / s["W"],
                           "gmf": lambda s: s["gm"] - s["l"] * s["b"] ** 3 / 12 * s["rd"] / s["n"] ** 2 / s["W"]},
            # tan list = w x d / (W x GM).
            (20, "lab1"): {"th": lambda s: math.degrees(atan(s["w"] * s["dy"] / (10000 * s["gm"])))},
            # Listing moment = W x GM x tan θ; ballast = moment / distance between the tanks.
            (21, "lab1"): {"lm": lambda s: 12000 * s["gm"] * tan(rad(s["th"])),
                           "bt": lambda s: 12000 * s["gm"] * tan(rad(s["th"])) / s["dist"]},
            # KG1 = (W x KG + w x head) / (W + w); tan list = w x outreach / ((W + w) x GM1).
            (22, "lab1"): {"kg1": lambda s: (9000 * 7.5 + s["w"] * s["h"]) / (9000 + s["w"]),
                           "th": lambda s: math.degrees(atan(s["w"] * s["out"] / (
                               (9000 + s["w"]) * (8.6 - (9000 * 7.5 + s["w"] * s["h"]) / (9000 + s["w"])))))},
            # tan loll = √(2 x -GM / BM); there GM is 2 x -GM / cos θ.
            (23, "lab1"): {"th": lambda s: math.degrees(atan(math.sqrt(max(0, -2 * loll_bm(s["kg"])[1]) / loll_bm(s["kg"])[0]))),
                           "gms": lambda s: (loll_bm(s["kg"])[1] if loll_bm(s["kg"])[1] >= 0 else -2 * loll_bm(s["kg"])[1] / math.cos(
                               atan(math.sqrt(-2 * loll_bm(s["kg"])[1] / loll_bm(s["kg"])[0]))))},
            # GZ = KN - KG sin θ, KN 4.30 at 30 degrees.
            (24, "lab1"): {"gz30": lambda s: 4.30 - s["kg"] * 0.5},
            # GZ = sin θ (GM + BM tan² θ / 2), against GM sin θ.
            (25, "lab1"): {"gzw": lambda s: sin(rad(s["th"])) * (s["gm"] + s["bm"] * tan(rad(s["th"])) ** 2 / 2),
                           "gzs": lambda s: s["gm"] * sin(rad(s["th"]))},
            # KN read at the displacement; GZ = KN - KG sin θ.
            (26, "lab1"): {"gz30": lambda s: kn(30, s["disp"]) - s["kg"] * 0.5,
                           "gz60": lambda s: kn(60, s["disp"]) - s["kg"] * sin(rad(60))},
        }
        faults, checked = [], 0
        for (number, anchor), readouts in formulas.items():
            ch, p = _panel(number, anchor)
            m = page.MODELS[p.model]
            for state, rec in swept(ch, p):
                full = dict({v.key: v.value for v in m.vars}, **state)
                for key, f in readouts.items():
                    shown, want = rec["out"][key], f(full)
                    if key in rec["side"]:
                        want = abs(want)
                    if shown == "":
                        # Emptied past the formula's range: worked all the same.
                        shown, want = f"{abs(rec['raw'][key]) if key in rec['side'] else rec['raw'][key]:.6f}", want
                    dp = len(shown.split(".")[1]) if "." in shown else 0
                    checked += 1
                    if abs(float(shown) - want) > 0.5 * 10 ** -dp + 1e-9:
                        faults.append(f"chapter {number} {anchor} {key} at {state}: {shown}, worked {want:.4f}")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertGreater(checked, 500)

    def test_the_loll_a_slack_tank_grows_to_is_the_one_quoted(self):
        # Over the whole Play: from the empty tank's loll to the largest, on the
        # first tick the tank is slack (its free surface 1312 t m over 9842 t).
        ch, p = _panel(23, "anim1")
        k, lo, hi, ticks = p.play
        lolls = [float(r["out"]["th"]) for r in run(p.model, [{k: lo + (hi - lo) * i / ticks} for i in range(ticks + 1)])]
        self.assertEqual((lolls[0], max(lolls), lolls[-1]), (18.3, 23.2, 0.0))
        self.assertIn(f"from {lolls[0]:.1f} to {max(lolls):.1f} degrees", _panel_words(ch, p))
        # Worse at first, then easing tick by tick while it is slack, and gone
        # only when it is pressed up: what the chapter's point says.
        top = lolls.index(max(lolls))
        self.assertLessEqual(top, 1)
        self.assertTrue(all(a >= b > 0 for a, b in zip(lolls[top:-2], lolls[top + 1:-1])))
        self.assertLess(lolls[-2], lolls[0])
        self.assertIn("first makes the loll worse; as it fills it eases, and pressed up it cures it", _panel_words(ch, p))

    def test_wing_tanks_are_drawn_the_set_distance_apart_inside_the_ship(self):
        ch, p = _panel(21, "lab1")
        m = page.MODELS[p.model]
        C, k = dict(m.params, **p.params), 10
        dist, drawn = m.var("dist"), m.svg(C)
        faults = []
        # The control reaches no further than the ship's breadth allows, tanks 2 m broad.
        if dist.hi > 2 * C["hb"] - C.get("tw", 2):
            faults.append(f"the tanks may be set {dist.hi:g} m apart in a ship {2 * C['hb']:g} m broad")
        for state, rec in swept(ch, p):
            d = state.get("dist", dist.value)
            for tank, liquid, side in (("wp", "tp", -1), ("ws", "ts", 1)):
                for name in (tank, liquid):
                    if f'id="@{name}"' not in drawn:
                        faults.append(f"no {name} drawn")
                        continue
                    a = dict(_static(drawn, name)[1], **rec["attrs"].get(name, {}))
                    left, right, bottom, top = _ship(a, k)
                    where = f"{name} at {state}"
                    if abs((left + right) / 2 - side * d / 2) > 0.01:
                        faults.append(f"{where}: centred {(left + right) / 2:.2f} m out, the tanks {d} m apart")
                    if not all(_in_section(x, u, C["hb"], C["depth"], 1) for x in (left, right) for u in (bottom, top)):
                        faults.append(f"{where}: outside the hull ({left:.2f} to {right:.2f}, {bottom:.2f} to {top:.2f} m)")
        self.assertEqual(faults, [], f"{len(faults)} settings")

    def test_each_cargo_is_drawn_about_the_centre_its_moment_is_taken_at(self):
        # The hold block centred on its Kg, the deck stack on 15.5 m, and each
        # one's g where its block is.
        ch, p = _panel(14, "lab1")
        m = page.MODELS[p.model]
        k, keel, kgd = 13, 270, m.params["kgd"]
        states = [dict(st) for st, _ in swept(ch, p)]
        for st, rec in zip(states, run(p.model, states)):
            full = dict({v.key: v.value for v in m.vars}, **st)
            for block, mark, kg, weight in (("hold", "Gh", full["kgc"], full["cargo"]), ("deck", "Gd", kgd, full["deck"])):
                a = rec["attrs"][block]
                if a["width"] <= 0 or a["height"] <= 0 or weight <= 0:
                    continue
                with self.subTest(block=block, state=st):
                    self.assertAlmostEqual((keel - a["y"] - a["height"] / 2) / k, kg, 6)
                    self.assertAlmostEqual(rec["attrs"][mark]["y"], a["y"] + a["height"] / 2, 6)

    def test_the_hoisted_weight_ends_just_under_the_upper_deck(self):
        # The 300 t (22 units high at 13 units per m) from its lowest to its
        # highest: inside the hold, its top at the end within 0.5 m of the deck.
        m = page.MODELS["g_rise"]
        h, k, depth = m.var("h"), m.params["k"], m.params["depth"]
        ch, p = _panel(14, "anim1")
        self.assertEqual((p.play[1], p.play[2]), (h.lo, h.hi))
        recs = run("g_rise", [{"h": h.lo}, {"h": h.hi}])
        bottom, top = ((270 - r["attrs"]["wt"]["y"] - f) / k for r, f in zip(recs, (22, 0)))
        self.assertGreater(bottom, 0)
        self.assertTrue(depth - 0.5 <= top <= depth, top)
        self.assertIn("to just under the upper deck", p.play_words)

    def test_the_liquid_centres_are_drawn_where_the_liquid_is(self):
        # g at the centre of the liquid upright (half of the 2 m tank standing
        # 1.5 m above the keel: 2.0 m), g1 at the centre of the liquid drawn.
        angles = [0, 2, 5, 8]
        for th, rec in zip(angles, run("fse", [{"th": a} for a in angles])):
            with self.subTest(heel=th):
                turn = re.match(r"rotate\(([-\d.]+) ([-\d.]+) ([-\d.]+)\) translate\(([-\d.]+) ([-\d.]+)\)",
                                rec["attrs"]["hull"]["transform"])
                cx, cy, ky = float(turn.group(2)), float(turn.group(3)), float(turn.group(5))
                c, s = math.cos(math.radians(th)), math.sin(math.radians(th))

                def up(pt):
                    # Screen to m above the keel, across the ship.
                    dx, dy = pt[0] - cx, pt[1] - cy
                    return (dx * c + dy * s) / 13, ((ky - cy) - (dy * c - dx * s)) / 13

                g, g1 = (rec["attrs"][n] for n in ("g", "g1"))
                self.assertAlmostEqual(up((g["x"], g["y"]))[1], 2.0, 2)
                self.assertAlmostEqual(up((g["x"], g["y"]))[0], 0.0, 2)
                liq = [up(q) for q in points(rec["attrs"]["liq"]["d"])]
                area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(liq, liq[1:] + liq[:1])) / 2
                cen = [sum((a[i] + b[i]) * (a[0] * b[1] - b[0] * a[1]) for a, b in zip(liq, liq[1:] + liq[:1])) / (6 * area)
                       for i in (0, 1)]
                self.assertLess(math.dist(up((g1["x"], g1["y"])), cen), 0.02)

    def test_bb1_is_the_wedge_moment_over_the_volume_along_gg1_as_drawn(self):
        m = page.MODELS["wedges"]
        L, B, d, k = m.params["L"], m.params["B"], m.params["d"], 11
        angles = [2, 6, 10, 14]
        for th, rec in zip(angles, run("wedges", [{"th": a} for a in angles])):
            with self.subTest(heel=th):
                g, g1 = rec["attrs"]["g"], rec["attrs"]["g1"]
                gg1 = math.hypot(g1["x"] - g["x"], g1["y"] - g["y"]) / k
                v = L * B * B * math.tan(math.radians(th)) / 8
                self.assertAlmostEqual(float(rec["out"]["gg"]), gg1, 2)
                self.assertAlmostEqual(float(rec["out"]["bb"]), v * gg1 / (L * B * d), 3)
                self.assertAlmostEqual(float(rec["out"]["bbx"]), B * B / (12 * d) * math.tan(math.radians(th)), 3)

    def test_the_lever_in_the_box_is_the_lever_read_out(self):
        # The inset's Z stands GZ (the readout) from G, at its own scale.
        for name, play in (("small_heel", [0, 5, 10, 15]), ("gm_sign", [2, 8, 12])):
            m = page.MODELS[name]
            for th, rec in zip(play, run(name, [{"th": a} for a in play])):
                with self.subTest(model=name, heel=th):
                    gz = rec["raw"]["gz"]
                    self.assertAlmostEqual((rec["attrs"]["iZ"]["x"] - rec["attrs"]["iG"]["x"]) / m.params["inset"], gz, 4)
                    self.assertAlmostEqual(rec["attrs"]["ivert"]["x1"], rec["attrs"]["iZ"]["x"], 6)

    def test_small_angle_levers_past_the_loll_say_they_no_longer_hold(self):
        # The box of chapter 16 (BM 4.50 m, deck edge at atan(4 / 9) = 24.0°)
        # lolls at atan(√(2 x -GM / 4.5)); GM sin θ gives no lever past it.
        ch, p = _panel(16, "lab1")
        states = [{"kg": kg, "th": th} for kg in (7.45, 7.55, 7.6, 7.8, 8.1, 8.5) for th in (2, 6, 8, 10, 12)]
        faults = []
        for st, rec in zip(states, run(p.model, states)):
            gm = 7.5 - st["kg"]
            loll = math.degrees(math.atan(math.sqrt(max(0, -2 * gm) / 4.5)))
            words = shown_words(p, rec)
            want = ("unstable, she heels past her deck edge" if loll > 23.96 else
                    f"gm sin θ no longer holds: she lolls at {loll:.1f}°" if st["th"] > loll else
                    f"unstable, she heels to her loll at {loll:.1f}°") if gm < 0 else "stable"
            if want not in words:
                faults.append(f"{st}: '{words}', wanted '{want}'")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertIn("above M it heels her further: to her angle of loll, or past her deck edge", " ".join(p.text))

    def test_a_caption_states_no_figure_for_what_a_control_sets(self):
        # A drawing's fixed caption may not quote KG, GM or a distance the
        # reader moves with a control of the panel.
        quoted = {"kg": r"\bKG \d+\.\d+ m", "gm": r"\bGM \d+\.\d+ m", "dist": r"\b\d+ m apart"}
        faults = []
        for ch, p, m in panels():
            if ch.number not in self.VOLUME:
                continue
            captions = " | ".join(_captions(m, dict(m.params, **p.params)))
            for key in p.controls:
                if key in quoted and re.search(quoted[key], captions):
                    faults.append(f"chapter {ch.number} {p.anchor}: '{captions}' fixes {key}")
        self.assertEqual(faults, [])

    LIMIT = re.compile(r"small angles|small-angle|small heels|up to about \d+|good to about \d+|holds (only )?(to|until|while)"
                       r"|to \d+(\.\d+)? degrees|at \d+(\.\d+)? degrees|deck edge", re.I)
    FSM_LIMIT = re.compile(r"from side to side|meets its bottom or its top|spans", re.I)

    def test_every_formula_with_a_limit_says_where_it_stops(self):
        # A small-angle or wall-sided formula: its note or its drawing's captions
        # give the limit, or a verdict line the panel shows says when it is
        # passed; a free surface moment l b³ / 12 says in the note when the
        # surface no longer runs from side to side of the tank.
        faults, checked = [], 0
        for ch, p, m in panels():
            if ch.number not in self.VOLUME:
                continue
            said = " | ".join([p.note] + _captions(m, dict(m.params, **p.params)))
            verdict = p.verdict and re.search(r"rangeWords|deckEdgeWords", m.js)
            if m.name in SMALL_ANGLE | WALL_SIDED:
                checked += 1
                if not (verdict or self.LIMIT.search(said)):
                    faults.append(f"chapter {ch.number} {p.anchor} ({m.name}): no limit in '{said}'")
            # (The loll model's script also works a tank, only where it cures the loll.)
            if re.search(r"Math\.pow\([\w.]+, 3\) / 12", m.js) and dict(m.params, **p.params).get("cure") is not False:
                checked += 1
                if not self.FSM_LIMIT.search(p.note):
                    faults.append(f"chapter {ch.number} {p.anchor} ({m.name}): the free surface's limit not in '{p.note}'")
        self.assertEqual(faults, [], f"{len(faults)} panels")
        self.assertGreater(checked, 14)


def _prose_of(body):
    """A page's running text: what is left with its style, script and
    drawings taken out."""
    for tag in ("style", "script", "svg"):
        body = re.sub(rf"<{tag}\b.*?</{tag}>", " ", body, flags=re.S)
    return body


def _css_rule(selector):
    rule = re.search(re.escape(selector) + r"\s*\{([^}]*)\}", page.CSS)
    return rule.group(1) if rule else ""


class OnScreenVolumesOneAndTwo(unittest.TestCase):
    """Faults a reader sees on the screen: figures broken across lines,
    highlights that disagree with their words, marks drawn where their
    figures do not put them, letters run into lines."""

    def test_a_readout_and_a_figure_with_thousands_stay_on_one_line(self):
        # With the units aid on, "11.9 cm" is one readout; "10 000 t" one figure.
        for selector in (".row .val", ".ctrl output"):
            with self.subTest(rule=selector):
                self.assertIn("white-space: nowrap", _css_rule(selector))
        broken = []
        for name, body in generate.files().items():
            text = _prose_of(body) if name.endswith(".html") else body
            broken += [f"{name}: {m.group()!r}" for m in re.finditer(r"(?<![\d.,])\d{1,3} \d{3}(?!\d)", text)]
        self.assertEqual(broken, [])
        # The words of the description are left as they are written.
        ch, p = _panel(14, "anim1")
        self.assertIn("a ship of 10 000 t", p.text[0])
        self.assertIn("a ship of 10\u00a0000 t", generate.chapter_html(ch))

    def test_the_simpson_band_the_station_named_and_the_sum_agree_at_every_tick(self):
        # Chapter 7 animation: 250 ticks from station 0 to the finished sum.
        ch, p = _panel(7, "anim1")
        m = page.MODELS[p.model]
        key, lo, hi, ticks = p.play
        pl, SM = m.params["plot"], [1, 4, 2, 4, 1]
        ys = [m.var(f"y{i}").value for i in range(5)]
        states = [{key: lo + (hi - lo) * t / ticks} for t in range(ticks + 1)]
        faults = []
        for st, rec in zip(states, run(p.model, states, p.params)):
            band, at = rec["attrs"]["cur"], f"{key} {st[key]:.2f}"
            if band["width"] == 0:
                seen = (st[key] >= hi - 1e-9, rec["text"]["areat"], rec["out"]["sop"])
                wanted = (True, f"area {rec['out']['A']} m²", f"{sum(a * b for a, b in zip(SM, ys)):.1f}")
            else:
                # The band's centre, in stations from the first.
                x = (band["x"] + band["width"] / 2 - pl["x0"]) / pl["w"] * (pl["xmax"] - pl["xmin"]) / m.params["h"]
                j = round(x)
                seen = (round(x, 2), rec["out"]["st"], rec["text"]["areat"], rec["out"]["sop"])
                wanted = (j, str(j), f"working station {j}", f"{sum(a * b for a, b in zip(SM[:j + 1], ys)):.1f}")
            if seen != wanted:
                faults.append(f"{at}: {seen}, not {wanted}")
        self.assertEqual(faults, [], f"{len(faults)} of {len(states)} ticks")

    def test_m_is_drawn_at_its_height_or_marked_off_the_scale(self):
        # Chapter 9: KM = d / 2 + B² / (12 d), drawn at k units per m up from the keel at 270.
        m = page.MODELS["box_km"]
        k, keel, top = m.params["k"], 270, 30
        states = [{"d": d, "B": B} for d in (1, 1.5, 2, 3, 5, 10) for B in (10, 20, 30)]
        for st, rec in zip(states, run("box_km", states)):
            km = st["d"] / 2 + st["B"] ** 2 / (12 * st["d"])
            with self.subTest(**st):
                shown = rec["attrs"]["M"].get("visibility", "visible") == "visible"
                if keel - km * k >= top:
                    self.assertTrue(shown)
                    self.assertAlmostEqual(rec["attrs"]["M"]["y"], keel - km * k, 0)
                    self.assertEqual(rec["text"]["moff"], "")
                else:
                    self.assertFalse(shown, f"M drawn at {rec['attrs']['M']['y']} for a KM of {km:.1f} m")
                    self.assertIn(f"off the scale: {km:.1f} m up", rec["text"]["moff"])

    def test_k_has_its_letter_clear_of_the_keel_line(self):
        # Chapters 8 and 9: the keel line runs through K's dot; its letter
        # stands below the line, where B's (above the keel) never comes.
        for name in ("kb_forms", "box_km"):
            m = page.MODELS[name]
            skel = m.svg(m.params)
            with self.subTest(model=name):
                g = re.search(r'<g id="@K" transform="translate\(([-\d.]+) ([-\d.]+)\)">(.*?)</g>', skel)
                ty = float(re.search(r'<text x="[-\d.]+" y="([-\d.]+)"', g.group(3)).group(1))
                self.assertGreater(ty - 12.5 * 0.75, 2, "K's letter on the keel line")

    def test_the_draught_read_in_the_table_crosses_no_printed_row(self):
        # Chapter 10: the draught's line and its figure stand in the margin
        # left of the table (and a tick right of it), whatever the draught.
        m = page.MODELS["hydro_table"]
        skel = m.svg(m.params)
        band = float(re.search(r'<rect id="@band" x="([-\d.]+)"', skel).group(1))
        right = band + float(re.search(r'<rect id="@band" x="[-\d.]+" y="[-\d.]+" width="([-\d.]+)"', skel).group(1))
        cells = [(float(x), s) for x, s in re.findall(r'<text x="([-\d.]+)" y="[-\d.]+" font-size="11" fill="#22303C"'
                                                      r'[^>]*text-anchor="middle"[^>]*>([^<]*)</text>', skel)]
        self.assertGreater(len(cells), 40)
        left_cell = min(x - 3.3 * len(t) for x, t in cells)
        self.assertGreater(left_cell, band)
        lines = {i: tuple(float(v) for v in re.search(rf'<line id="@{i}" x1="([-\d.]+)" y1="[-\d.]+" x2="([-\d.]+)"',
                                                      skel).groups()) for i in ("cur", "curr")}
        self.assertLessEqual(max(lines["cur"]), band)
        self.assertGreaterEqual(min(lines["curr"]), right)
        tag_x = float(re.search(r'<text id="@curt" x="([-\d.]+)"', skel).group(1))
        for d in (5.0, 6.94, 9.0):
            with self.subTest(draught=d):
                rec = run("hydro_table", [{"d": d}])[0]
                # Bold 10 px figures, about 6 px a character.
                self.assertLess(tag_x + 6 * len(rec["text"]["curt"]), band - 2)

    def test_one_ship_s_two_levers_have_two_names_and_her_displacement_is_stated(self):
        # Chapter 16: the animation's wall-sided lever and the laboratory's
        # GM sin θ differ for the same box at the same heel; each readout is
        # named for its formula, and the righting moment over the lever gives
        # a displacement the panel's words state.
        ch = next(c for c in book.CHAPTERS if c.number == 16)
        state = {"kg": 6.5, "th": 8}
        levers = {}
        for p in ch.panels:
            m = page.MODELS[p.model]
            rec = run(p.model, [dict(p.fixed, **state)], p.params)[0]
            words = " ".join([p.note] + p.text + _captions(m, dict(m.params, **p.params))).replace("\u00a0", " ")
            shown = [k for k in p.readouts_of(m) if k in ("gz", "gzs")]
            for k in shown:
                levers[(p.anchor, m.readout(k).label)] = rec["raw"][k]
            with self.subTest(panel=p.anchor):
                lever = rec["raw"]["gz"]
                self.assertIn("rm", p.readouts_of(m))
                W = rec["raw"]["rm"] / lever
                self.assertIn(f"{round(W, -1):,.0f} t".replace(",", " "), words)
        by_label = {}
        for (anchor, label), value in levers.items():
            by_label.setdefault(label, set()).add(round(value, 3))
        self.assertEqual({lab: v for lab, v in by_label.items() if len(v) > 1}, {}, "one name, two levers")
        for (anchor, label), value in levers.items():
            with self.subTest(readout=label):
                self.assertRegex(label, r"GM sin θ|wall-sided", f"{anchor}: a lever not named for its formula")

    def test_a_plan_is_drawn_at_one_scale_both_ways_and_says_so(self):
        # Chapter 17: the waterplane's outline, L long and B broad, drawn at
        # the caption's units per m along and across.
        m = page.MODELS["wp_shapes"]
        k, L = m.params["k"], m.params["L"]
        self.assertIn(f"{L:g} m long, drawn at {k:g} units per m both ways", " | ".join(_captions(m, m.params)))
        states = [{"shape": sh, "B": B} for sh in (0, 1, 2) for B in (10, 20, 30)]
        for st, rec in zip(states, run("wp_shapes", states)):
            with self.subTest(**st):
                pts = points(rec["attrs"]["wp"]["d"])
                xs, ys = [p[0] for p in pts], [p[1] for p in pts]
                self.assertAlmostEqual((max(xs) - min(xs)) / k, L, delta=0.3)
                self.assertAlmostEqual((max(ys) - min(ys)) / k, st["B"], delta=0.3)

    def test_the_loll_laboratory_draws_no_tank_it_does_not_fill(self):
        # Chapter 23: the centre double-bottom tank belongs to the cure; the
        # laboratory's hull holds no outline of it, the animation's does and
        # its caption names it.
        for anchor, cure in (("lab1", False), ("anim1", True)):
            ch, p = _panel(23, anchor)
            m = page.MODELS[p.model]
            params = dict(m.params, **p.params)
            hull = re.search(r'<g id="@hull"[^>]*>(.*?)</g>', m.svg(params)).group(1)
            with self.subTest(panel=anchor):
                self.assertEqual("<rect" in hull, cure)
                if cure:
                    self.assertRegex(" | ".join(_captions(m, params)), r"tank \d+ m x \d+ m x \d+ m")

    def test_two_dots_that_come_within_a_few_units_read_as_two(self):
        # B over K at a light draught (chapter 9), M over G near a loll
        # (chapter 23): the dot drawn on top carries a white ring.
        cases = [("box_km", "K", "B", [{"d": d, "B": 20} for d in (1, 1.5, 2, 4)]),
                 ("loll", "G", "M", [{"kg": kg} for kg in (6.5, 6.6, 6.7, 6.9, 7.1)]),
                 ("loll_cure", "G", "M", [{"p": f} for f in (0, 0.1, 0.5, 0.9)])]
        for name, under, over, states in cases:
            m = page.MODELS[name]
            skel = m.svg(m.params)
            ring = re.search(rf'<g id="@{over}"[^>]*><circle[^>]*stroke="#FFFFFF"', skel)
            near = []
            for st, rec in zip(states, run(name, states)):
                a, b = rec["attrs"].get(under, {}), rec["attrs"][over]
                if "x" not in a:
                    a = dict(a, x=float(re.search(rf'<g id="@{under}" transform="translate\(([-\d.]+)', skel).group(1)),
                             y=float(re.search(rf'<g id="@{under}" transform="translate\([-\d.]+ ([-\d.]+)', skel).group(1)))
                near.append(math.hypot(a["x"] - b["x"], a["y"] - b["y"]))
            with self.subTest(model=name):
                self.assertLess(min(near), 8, "the case no longer comes close")
                self.assertLess(skel.index(f'id="@{under}"'), skel.index(f'id="@{over}"'))
                self.assertIsNotNone(ring, f"{over}'s dot drawn over {under}'s with no ring")

    def test_a_readout_s_label_names_its_unit_or_says_it_has_none(self):
        # "TPC (t/cm)", not a bare "TPC": the units aid and the reader both
        # read the unit from the label; a label with no unit names a ratio,
        # a count or a density.
        bare = re.compile(r"(?i)\b(density|coefficient|number|ratio|factor)\b")
        faults = sorted({f"{m.name}: {m.readout(k).label!r}" for ch, p, m in panels() if ch.number <= 26
                         for k in p.readouts_of(m)
                         if not re.search(r"\([^)]+\)\s*$", m.readout(k).label) and not bare.search(m.readout(k).label)})
        self.assertEqual(faults, [])

    def test_letters_stand_clear_of_the_lines_beside_them(self):
        # A letter 12.5 units high stands about 9 above its foot. Chapter 1:
        # W beside its arrow, never on the keel line (the barge's 0); chapter
        # 13: G above the waterline at every trim; chapter 20: M's letter
        # off the deck line at every GM and list.
        faults = []
        states = [{"cargo": c} for c in range(0, 16001, 250)]
        for st, rec in zip(states, run("barge_load", states)):
            if rec["attrs"]["wL"]["y"] > -2:
                faults.append(f"barge_load {st}: W's foot at {rec['attrs']['wL']['y']}, on the keel")
        C = page.MODELS["trim_lcb"].params
        states = [{"lcg": x} for x in (64, 66, 67.62, 68.71, 70, 73)]
        for st, rec in zip(states, run("trim_lcb", states)):
            g, t = rec["attrs"]["G"], rec["attrs"]["ship"]["transform"]
            low = max(_transform(t, (g["x"] + dx, g["y"] + dy))[1] for dx in (7, 16) for dy in (-5, 4))
            if low > C["wl"] - 1:
                faults.append(f"trim_lcb {st}: G's letter down to {low:.1f}, the waterline at {C['wl']}")
        m = page.MODELS["list_shift"]
        C, k, cx, wly = m.params, 11, 260, 150
        states = [{"gm": gm, "dy": dy, "w": w} for gm in (0.3, 0.8, 0.85, 0.9, 0.95, 1.0, 1.2, 2.0)
                  for dy in (-7, 0, 5, 7) for w in (0, 100, 300)]
        for st, rec in zip(states, run("list_shift", states)):
            M, foot = rec["attrs"]["M"], rec["attrs"].get("Mt", {}).get("y", 4)
            th = math.radians(float(rec["raw"]["th"]))
            # The deck line under the letter (7 to 16 right of M), on screen.
            up = (C["depth"] - C["d"]) * k
            for dx in (7, 16):
                deck = wly - up * math.cos(th) + ((M["x"] + dx - cx) - up * math.sin(th)) * math.tan(th)
                if M["y"] + foot - 9 - 1 < deck < M["y"] + foot + 1:
                    faults.append(f"list_shift {st}: M's letter on the deck line")
                    break
        # Chapter 19: "G solid" stands left of its dot, G fluid's dot just
        # above it at a small rise (not on it): the letters' top below that dot.
        states = [{"l": l, "b": b, "W": W} for l in (5, 8, 12, 16) for b in (4, 6, 8, 10, 12) for W in (8000, 20000)]
        for st, rec in zip(states, run("fsm", states)):
            g, gv = rec["attrs"]["G"], rec["attrs"]["Gv"]
            foot = rec["attrs"].get("Gt", {}).get("y", 4)
            if gv.get("visibility") != "hidden" and 3 < g["y"] - gv["y"] < 14 and g["y"] + foot - 9 < gv["y"] + 3.4 + 1:
                faults.append(f"fsm {st}: 'G solid' against G fluid's dot")
        self.assertEqual(faults, [])


def _v3_box(x, y, s, size, anchor="start"):
    """The box a drawing text covers (left, top, right, bottom): about 0.56
    of its size a letter, from its font's ascent to its descent."""
    w = 0.56 * size * len(s)
    left = x - (w if anchor == "end" else w / 2 if anchor == "middle" else 0)
    return left, y - 0.9 * size, left + w, y + 0.24 * size


def _v3_texts(body):
    """Every drawing text of a skeleton: (id or None, words, box)."""
    found = []
    for t in re.finditer(r"<text([^>]*)>([^<]*)</text>", body):
        a = dict(re.findall(r'([\w-]+)="([^"]*)"', t.group(1)))
        words = html.unescape(t.group(2))
        found.append((a.get("id", "@")[1:] or None, words,
                      _v3_box(float(a["x"]), float(a["y"]), words, float(a.get("font-size", 11)),
                              a.get("text-anchor", "start"))))
    return found


def _v3_crosses(pts, box, clip=None):
    """Whether a polyline runs through a box (left, top, right, bottom); a
    curve clipped to a plot's frame (x0, y0, w, h) only where it is inside
    the frame."""
    l, t, r, b = box
    if clip:
        l, t = max(l, clip[0]), max(t, clip[1])
        r, b = min(r, clip[0] + clip[2]), min(b, clip[1] + clip[3])
        if l > r or t > b:
            return False
    for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
        # The segment clipped to the box (Liang and Barsky): p u <= q for
        # each side, u along the segment from 0 to 1.
        lo, hi, dx, dy, inside = 0.0, 1.0, x2 - x1, y2 - y1, True
        for p_, q in ((-dx, x1 - l), (dx, r - x1), (-dy, y1 - t), (dy, b - y1)):
            if p_ == 0:
                inside = inside and q >= 0
            elif p_ < 0:
                lo = max(lo, q / p_)
            else:
                hi = min(hi, q / p_)
        if inside and lo <= hi:
            return True
    return False


def _v3_inside(pt, poly):
    """Whether a point lies inside a closed outline (even-odd)."""
    x, y, inside = pt[0], pt[1], False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def _v3_labels(body, rec):
    """Every drawing text as the script left it: {id or words: (words, box)},
    a point's letter placed with its group (a named letter moved by the
    script as it moved it)."""
    found = {}
    for t in re.finditer(r"<text([^>]*)>([^<]*)</text>", body):
        a = dict(re.findall(r'([\w-]+)="([^"]*)"', t.group(1)))
        name = a.get("id", "@")[1:] or None
        got = rec["attrs"].get(name, {}) if name else {}
        if got.get("visibility") == "hidden":
            continue
        words = rec["text"].get(name, html.unescape(t.group(2))) if name else html.unescape(t.group(2))
        x, y = float(got.get("x", a["x"])), float(got.get("y", a["y"]))
        # A letter inside a point's group stands where the group was put.
        group = None
        for g in re.finditer(r'<g id="@(\w+)"( transform="([^"]*)")?>((?:(?!</g>).)*)</g>', body):
            if g.start(4) <= t.start() < g.end(4):
                group = g
        if group:
            at = rec["attrs"].get(group.group(1), {})
            if at.get("visibility") == "hidden":
                continue
            if isinstance(at.get("x"), (int, float)):
                x, y = x + at["x"], y + at["y"]
            else:
                x, y = _transform(at.get("transform", group.group(3)), (x, y))
        if words:
            found[name or words] = (words, _v3_box(x, y, words, float(a.get("font-size", 11)),
                                                   got.get("text-anchor", a.get("text-anchor", "start"))))
    return found


class OnScreenVolumeThree(unittest.TestCase):
    """What a reader sees in chapters 27 to 40: curves filling their axes,
    lines and labels kept apart, nothing drawn for a force that is nought."""

    def test_an_animated_bending_moment_fills_its_axis_and_its_ticks_read_plainly(self):
        # Play cannot change the axis, so the moment it sweeps with the
        # controls as they start should fill at least 40 per cent of it and
        # stay on it; a nought tick reads 0, never "0k".
        for ch, p, m in panels():
            if m.name not in ("sfbm", "sfbm_moving", "wave_bm", "wave_pass"):
                continue
            with self.subTest(chapter=ch.number, panel=p.anchor):
                params = dict(m.params, **p.params)
                ticks = [w for _, w, _ in _v3_texts(m.svg(params))]
                self.assertNotIn("0k", ticks)
                if p.play:
                    top = params["pb"]["ymax"]
                    most = max(abs(rec["raw"]["bmax"]) for st, rec in swept(ch, p)
                               if set(st) <= {p.play[0], *p.fixed})
                    self.assertGreater(most, 0.4 * top, f"moments to {most:.0f} t m on an axis to {top} t m")
                    self.assertLessEqual(most, top * 1.001, "the moment runs off its axis")
                    self.assertTrue(any(f"±{top:g}" in w.replace(" ", "") for w in ticks), "the axis's reach stated")

    def test_the_canal_banks_leave_its_water_and_the_ships_freeboard_clear(self):
        ch, p = _panel(39, "lab1")
        m = page.MODELS[p.model]
        body = m.svg(m.params)
        fill = re.search(r'<path id="@bank"[^>]*fill="(#\w+)"', body).group(1)
        for state, rec in swept(ch, p):
            with self.subTest(state=state):
                bank = points(rec["attrs"]["bank"]["d"])
                ship, canal = rec["attrs"]["ship"], rec["attrs"]["canal"]
                mid = ship["x"] + ship["width"] / 2
                for y in range(int(ship["y"]) + 1, 300, 4):
                    # Air over her freeboard, water in the canal to its bed,
                    # ground under it.
                    bed = 60 + canal["height"]
                    if abs(y - bed) < 1:
                        continue
                    under = y > bed
                    self.assertEqual(_v3_inside((mid, y), bank), under, f"at height {y}")
                for x in (canal["x"] + 1, canal["x"] + canal["width"] - 1):
                    self.assertFalse(_v3_inside((x, 61), bank), f"the bank over the water at x {x}")
                # Every text standing on the ground reads against it.
                for _, words, (l, t, r, b) in _v3_texts(body):
                    if words and all(_v3_inside(c, bank) for c in ((l, t), (r, b))):
                        colour = re.search(r'>%s<' % re.escape(html.escape(words, quote=False)), body) and \
                            re.search(r'fill="(#\w+)"[^>]*>%s<' % re.escape(html.escape(words, quote=False)), body).group(1)
                        self.assertGreaterEqual(_contrast(colour, fill), 4.5, words)

    def test_no_power_is_written_with_a_caret(self):
        # "S^0.81" reads as code: a power is a superscript, as "8³" is.
        for ch, p, m in panels():
            if ch.number < 27:
                continue
            said = [p.note, *p.text, *p.look, *ch.intro, *ch.points] + _captions(m, dict(m.params, **p.params))
            with self.subTest(chapter=ch.number, panel=p.anchor):
                self.assertEqual([w for w in said if re.search(r"\w\^[\d.]", w)], [])

    # (chapter, panel, the lines drawn, the labels none of them may run
    # through: an id, or the words of a text without one; the plot whose
    # frame clips the lines, if any).
    CLEAR = [
        (33, "anim1", ["gzc", "arm"], ["GZ", "grain heeling arm"], "plot"),
        (33, "lab1", ["gzc", "arm"], ["GZ", "grain heeling arm"], "plot"),
        (27, "lab1", ["curve"], ["0.20 m"], "plot"),
        (34, "lab1", ["l1", "l2"], ["at"], "plot"),
    ]

    def test_no_line_runs_through_a_label(self):
        for number, anchor, lines, labels, plot in self.CLEAR:
            ch, p = _panel(number, anchor)
            m = page.MODELS[p.model]
            params = dict(m.params, **p.params)
            clip = tuple(params[plot][k] for k in ("x0", "y0", "w", "h")) if plot else None
            body = m.svg(params)
            parts = _parts(body)
            # The panel's sweep, and each control and the Play run finely.
            fine = [dict(p.fixed, **{v.key: v.lo + (v.hi - v.lo) * i / 40})
                    for v in map(m.var, p.controls) if not v.options for i in range(41)]
            if p.play:
                k, lo, hi, _ = p.play
                fine += [dict(p.fixed, **{k: lo + (hi - lo) * i / 40}) for i in range(41)]
            for state, rec in swept(ch, p) + list(zip(fine, run(m.name, fine, p.params))):
                drawn, shown = _placed(parts, rec), _v3_labels(body, rec)
                for line_, label in itertools.product(lines, labels):
                    if line_ not in drawn or label not in shown:
                        continue
                    with self.subTest(chapter=number, panel=anchor, line=line_, label=label, state=state):
                        self.assertFalse(_v3_crosses(drawn[line_], shown[label][1], clip))

    def test_no_tick_of_a_plot_stands_on_the_water(self):
        # The sea of a section drawn beside a plot, and its waves, stop short
        # of the plot's ticks.
        for ch, p, m in panels():
            if m.name not in ("grain_shift", "grain_arm"):
                continue
            body = m.svg(dict(m.params, **p.params))
            sea = re.search(r'<rect x="0" y="([\d.]+)" width="([\d.]+)" height="[\d.]+" fill="%s"' % page.WATER, body)
            wly, x1 = float(sea.group(1)), float(sea.group(2))
            with self.subTest(chapter=ch.number, panel=p.anchor):
                for _, words, (l, t, r, b) in _v3_texts(body):
                    if re.fullmatch(r"[\d.]+", words) and b > wly - 4:
                        self.assertGreater(l, x1 + 3, f"tick {words} on the sea")

    def test_every_criterion_a_verdict_names_has_its_figure_shown(self):
        # A verdict that checks the GM is checked by the reader against a GM
        # the panel shows.
        for ch, p, m in panels():
            if ch.number < 27 or not p.verdict:
                continue
            shown = " | ".join(m.readout(k).label for k in p.readouts_of(m))
            for state, rec in swept(ch, p)[:1]:
                if re.search(r"\bGM at least", rec["verdict"] or ""):
                    with self.subTest(chapter=ch.number, panel=p.anchor):
                        self.assertRegex(shown, r"\bGM\b")

    def test_a_threshold_in_a_drawing_names_its_unit_and_angles_read_in_degrees(self):
        # "Area 0-30 >= 0.055" leaves the reader to guess m.rad; "deg" beside
        # "°" in one list reads as two units.
        for ch, p, m in panels():
            if ch.number < 27:
                continue
            said = _captions(m, dict(m.params, **p.params))
            with self.subTest(chapter=ch.number, panel=p.anchor):
                self.assertEqual([w for w in said if re.search(r"\d\s*deg\b|>=|<=", w)], [])
                for w in said:
                    for bare in re.finditer(r"[≥≤]\s*([\d.]+)(?![\d.])(?!\s*(m\b|m\.rad|°|t\b|s\b|%))", w):
                        self.fail(f"'{w}': {bare.group(1)} without its unit")

    def test_no_two_drawing_texts_touch(self):
        # Every panel of the chapters at its defaults: the boxes of its
        # drawing's texts do not overlap.
        for ch, p, m in panels():
            if ch.number < 27:
                continue
            body = m.svg(dict(m.params, **p.params))
            rec = swept(ch, p)[0][1]
            shown = list(_v3_labels(body, rec).items())
            with self.subTest(chapter=ch.number, panel=p.anchor):
                for (ka, (wa, a)), (kb, (wb, b)) in itertools.combinations(shown, 2):
                    apart = a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1]
                    self.assertTrue(apart, f"'{wa}' and '{wb}' touch")

    def test_the_upthrust_letter_stands_clear_of_the_blocks(self):
        # Red on the blocks' tan does not read.
        for number in (29,):
            ch = next(c for c in book.CHAPTERS if c.number == number)
            for p in ch.panels:
                m = page.MODELS[p.model]
                body = m.svg(dict(m.params, **p.params))
                for state, rec in swept(ch, p):
                    blocks = []
                    for b in re.finditer(r'<rect( id="@(\w+)")? x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" '
                                         r'height="([\d.]+)" fill="#B9A77A"', body):
                        x, y, w, h = (float(v) for v in b.group(3, 4, 5, 6))
                        got = rec["attrs"].get(b.group(2), {}) if b.group(2) else {}
                        x, y = float(got.get("x", x)), float(got.get("y", y))
                        blocks.append((x, y, x + w, y + h))
                    label = _v3_labels(body, rec)["pt" if "pt" in _v3_labels(body, rec) else "P"][1]
                    with self.subTest(chapter=number, panel=p.anchor, state=state):
                        self.assertTrue(blocks)
                        for l, t, r, b in blocks:
                            self.assertTrue(label[2] <= l or r <= label[0] or label[3] <= t or b <= label[1],
                                            f"P on the block at {l:.0f}, {t:.0f}")

    def test_the_new_metacentre_and_its_letter_stay_clear_of_the_first_and_of_the_deck(self):
        ch, p = _panel(29, "anim2")
        m = page.MODELS[p.model]
        body = m.svg(dict(m.params, **p.params))
        # The first M is drawn round the new one, so that both show where
        # they coincide.
        ring = re.search(r'<g id="@M0"[^>]*><circle cx="0" cy="0" r="([\d.]+)" fill="none"', body)
        self.assertIsNotNone(ring)
        self.assertGreater(float(ring.group(1)), 4.5)
        fine = [{"p": i / 40} for i in range(41)]
        for state, rec in list(zip(fine, run(m.name, fine))):
            shown = _v3_labels(body, rec)
            hull = rec["attrs"]["hull"]["transform"]
            outline = points(re.search(r'<g id="@hull"><path d="([^"]*)"', body).group(1))
            deck = [_transform(hull, outline[0]), _transform(hull, outline[-1])]
            with self.subTest(state=state):
                self.assertFalse(_v3_crosses(deck, shown["Mt"][1]), "the deck through M1")
                a, b = shown["Mt"][1], shown["M"][1]
                self.assertTrue(a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1], "M1 on M")

    def test_a_force_that_is_nought_is_not_drawn_and_the_forces_names_stand_off_the_hull(self):
        forces = ["cf", "cft", "res", "rt"]
        for anchor in ("lab1", "anim1"):
            ch, p = _panel(40, anchor)
            m = page.MODELS[p.model]
            body = m.svg(dict(m.params, **p.params))
            outline = points(re.search(r'<g id="@hull"><path d="([^"]*)"', body).group(1))
            fine = [{"V": v / 2, "R": r, "gm": g} for v in range(0, 49, 3) for r in (150, 600, 1500) for g in (0.2, 2)]
            for state, rec in swept(ch, p) + list(zip(fine, run(m.name, fine, p.params))):
                with self.subTest(panel=anchor, state=state):
                    nought = rec["out"]["F"] == "0"
                    for n_ in forces:
                        self.assertEqual(rec["attrs"][n_].get("visibility"), "hidden" if nought else "visible", n_)
                    if nought:
                        continue
                    hull = [_transform(rec["attrs"]["hull"]["transform"], q) for q in outline]
                    shown = _v3_labels(body, rec)
                    for n_ in ("cft", "rt"):
                        l, t, r, b = shown[n_][1]
                        self.assertFalse(_v3_crosses(hull + hull[:1], (l - 1.5, t - 1.5, r + 1.5, b + 1.5)),
                                         f"'{shown[n_][0]}' on the hull")

    def test_g_fluids_letter_stands_off_the_deck_lines(self):
        ch, p = _panel(40, "lab2")
        m = page.MODELS[p.model]
        body = m.svg(dict(m.params, **p.params))
        fine = [{"h": 0.05 + 0.45 * i / 45, "n": n_} for i in range(46) for n_ in (1, 2, 3)]
        for state, rec in list(zip(fine, run(m.name, fine, p.params))):
            shown = _v3_labels(body, rec)
            if "Gvt" not in shown:
                continue
            hull = rec["attrs"]["hull"]["transform"]
            # The upper deck, the first edge of the section, and the vehicle
            # deck drawn across it.
            outline = points(re.search(r'<g id="@hull"><path d="([^"]*)"', body).group(1))
            car = points(re.search(r'<g id="@hull"><path[^>]*/><line[^>]*/><line x1="([-\d.]+)" y1="([-\d.]+)" '
                                   r'x2="([-\d.]+)" y2="([-\d.]+)"', body).group(0).split("<line")[-1]
                         .replace('"', " "))
            for name, deck in (("upper deck", [outline[0], outline[-1]]), ("vehicle deck", car[:2])):
                with self.subTest(state=state, deck=name):
                    self.assertFalse(_v3_crosses([_transform(hull, q) for q in deck], shown["Gvt"][1]))

    def test_the_test_weight_starts_and_ends_on_the_deck_its_shift_apart(self):
        m = page.MODELS["inclining"]
        k, hb = 9, m.params["hb"]
        body = m.svg(m.params)
        ghost = dict(re.findall(r'([\w-]+)="([^"]*)"', re.search(r'<rect id="@wt0"([^>]*)>', body).group(1)))
        g0, gw = float(ghost["x"]), float(ghost["width"])
        dist = m.var("dist")
        for at, rec in zip(_values(dist), run("inclining", [{"dist": d} for d in _values(dist)])):
            with self.subTest(dist=at):
                x = rec["attrs"]["wt"]["x"]
                width = float(re.search(r'<rect id="@wt" x="[^"]*" y="[^"]*" width="([\d.]+)"', body).group(1))
                for left, w in ((g0, gw), (x, width)):
                    self.assertGreaterEqual(left, -hb * k)
                    self.assertLessEqual(left + w, hb * k)
                self.assertAlmostEqual(x - g0, at * k, delta=0.1)

    def test_the_bilged_barges_words_stand_off_her_keel(self):
        for ch, p, m in panels():
            if m.name != "bilge_mid":
                continue
            body = m.svg(dict(m.params, **p.params))
            for state, rec in swept(ch, p):
                hull = dict(_static(body, "hull")[1], **rec["attrs"]["hull"])
                x, y, w, h = (float(hull[k_]) for k_ in ("x", "y", "width", "height"))
                keel = [(x, y + h), (x + w, y + h)]
                shown = _v3_labels(body, rec)
                with self.subTest(chapter=ch.number, panel=p.anchor, state=state):
                    self.assertFalse(_v3_crosses(keel, shown["ph"][1]), shown["ph"][0])

    def test_no_waterline_runs_through_a_points_letter(self):
        # A fixed waterline across a section and the letters of its points
        # (G, B, M and their like) over each panel's sweep.
        checked = 0
        for ch, p, m in panels():
            if ch.number < 27:
                continue
            body = m.svg(dict(m.params, **p.params))
            water = re.search(r'<line x1="0" y1="([\d.]+)" x2="([\d.]+)" y2="\1" stroke="%s"' % page.WATER, body)
            letters = re.findall(r'<g id="@(\w+)" transform="translate\([^)]*\)"><circle r="3.4"', body)
            if not water or not letters:
                continue
            wl = [(0, float(water.group(1))), (float(water.group(2)), float(water.group(1)))]
            for state, rec in swept(ch, p):
                shown = _v3_labels(body, rec)
                for name, (words, box) in shown.items():
                    if words in ("G", "B", "B1", "M", "M1", "G fluid", "G1", "K") and rec["attrs"].get(name.rstrip("t"), {}).get("visibility") != "hidden":
                        checked += 1
                        with self.subTest(chapter=ch.number, panel=p.anchor, letter=words, state=state):
                            self.assertFalse(_v3_crosses(wl, box))
        self.assertGreater(checked, 20)


class _Marked(HTMLParser):
    """Each element of a skeleton marked as hanging or level: its tag, its
    attributes and the groups round it (innermost first), with theirs."""

    def __init__(self):
        super().__init__()
        self.open, self.found = [], []

    MARKS = ("data-hangs", "data-level", "data-floor", "data-body")

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if any(k in a for k in self.MARKS):
            self.found.append((tag, a, [g for g in reversed(self.open)]))
        if tag == "g":
            self.open.append(a)

    def handle_startendtag(self, tag, attrs):
        a = dict(attrs)
        if any(k in a for k in self.MARKS):
            self.found.append((tag, a, [g for g in reversed(self.open)]))

    def handle_endtag(self, tag):
        if tag == "g" and self.open:
            self.open.pop()


def _marked(body, mark=("data-hangs", "data-level")):
    parser = _Marked()
    parser.feed(body)
    return [f for f in parser.found if any(k in f[1] for k in mark)]


def _in_frame(pt, groups, rec):
    """A point of a shape through the transforms of the groups round it, as
    the script left them: the drawing's own frame."""
    for g in groups:
        name = g.get("id", "").lstrip("@")
        got = rec["attrs"].get(name, {}) if name else {}
        if isinstance(got.get("x"), (int, float)) and "transform" not in got:
            pt = (pt[0] + got["x"], pt[1] + got["y"])  # placed by P.at
        else:
            pt = _transform(got.get("transform", g.get("transform")), pt)
    return pt


def _ends(tag, a, groups, rec):
    """A marked body's ends in the drawing's frame: a line's or a fall's
    ends, a box's top corners, a surface's outline."""
    name = a.get("id", "").lstrip("@")
    a = dict(a, **rec["attrs"].get(name, {}))
    if tag == "line":
        pts = [(float(a["x1"]), float(a["y1"])), (float(a["x2"]), float(a["y2"]))]
    elif tag == "circle":
        pts = [(float(a["cx"]), float(a["cy"]))]
    elif tag == "rect":
        x, y, w = float(a["x"]), float(a["y"]), float(a["width"])
        pts = [(x, y), (x + w, y), (x, y + float(a["height"]))]
    else:
        pts = points(a.get("d", ""))
    return [_in_frame(q, groups, rec) for q in pts]


# Where a liquid fills its whole tank it has no free surface to keep level.
FULL = {"loll_cure": lambda st: st.get("p", 0) >= 1}
HANGING_WORDS = re.compile(r"\b(hang|hangs|hanging|pendulum|plumb|free surface)\b", re.I)


def _model_words(m):
    body = m.svg(m.params)
    said = [html.unescape(t) for t in re.findall(r">([^<>]+)</text>", body)]
    said += [x.label + " " + x.meaning for x in list(m.vars) + list(m.readouts)]
    return " ".join(said)


def _floor(tag, a, groups, rec):
    """A floor's two ends in the drawing's frame and a point above it in the
    ship's own frame (inside the tank, over the deck)."""
    f = lambda k: float(a[k])
    if tag == "rect":
        ends, above = [(f("x"), f("y") + f("height")), (f("x") + f("width"), f("y") + f("height"))], (f("x"), f("y"))
    else:
        ends = [(f("x1"), f("y1")), (f("x2"), f("y2"))]
        above = ((ends[0][0] + ends[1][0]) / 2, (ends[0][1] + ends[1][1]) / 2 - 10)
    return [_in_frame(q, groups, rec) for q in ends], _in_frame(above, groups, rec)


def _below_floor(pts, floor):
    """How far the lowest of pts lies on the other side of the floor's line
    from the point above it (nought where none does), in drawing units."""
    (x1, y1), (x2, y2) = floor[0]
    length = math.hypot(x2 - x1, y2 - y1)
    side = lambda p: ((x2 - x1) * (p[1] - y1) - (y2 - y1) * (p[0] - x1)) / length
    up = math.copysign(1, side(floor[1]))
    return max([0.0] + [-side(p) * up for p in pts])


# Free surfaces drawn in plan, with no floor in the drawing.
PLANS = {"fsm": "the tank seen from above"}


class Hanging(unittest.TestCase):
    """A body that hangs freely stays plumb in the drawing's frame, and a
    free surface level, whatever the ship does."""

    def test_a_hanging_body_is_plumb_and_a_free_surface_level_at_every_setting(self):
        faults, plumb, level = [], 0, 0
        for ch, p, m in panels():
            marked = _marked(m.svg(dict(m.params, **p.params)))
            for state, rec in (swept(ch, p) if marked else []):
                for tag, a, groups in marked:
                    name = a["id"].lstrip("@")
                    if rec["attrs"].get(name, {}).get("visibility") == "hidden":
                        continue
                    pts = _ends(tag, a, groups, rec)
                    where = f"chapter {ch.number} {p.anchor} {name} at {state}"
                    if "data-hangs" in a:
                        plumb += 1
                        # A fall or plumb line: its two ends one above the
                        # other; a hanging box: its top level.
                        a_, b_ = (pts[0], pts[-1]) if tag != "rect" else (pts[0], pts[1])
                        off = abs(a_[0] - b_[0]) if tag != "rect" else abs(a_[1] - b_[1])
                        if off > 0.25:
                            faults.append(f"{where}: {off:.1f} off plumb")
                    else:
                        full = FULL.get(m.name, lambda st: False)(dict({v.key: v.value for v in m.vars}, **state))
                        if len(pts) < 3 or full:
                            continue
                        level += 1
                        top = sorted(y for _, y in pts)[:2]
                        if top[1] - top[0] > 0.25:
                            faults.append(f"{where}: its surface {top[1] - top[0]:.1f} off level")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertGreater(plumb, 50)
        self.assertGreater(level, 20)

    def test_a_load_on_a_derrick_hangs_plumb_at_a_steep_list(self):
        # 150 t at 20 m outreach from a 32 m head lists the ship far: the fall straight down
        # from the head, the load under it.
        rec = run("derrick", [{"w": 150, "out": 20, "h": 32}])[0]
        self.assertGreater(rec["raw"]["th"], 25)
        fall = points(rec["attrs"]["fall"]["d"])
        self.assertAlmostEqual(fall[0][0], fall[-1][0], delta=0.1)
        self.assertGreater(fall[-1][1], fall[0][1])
        load = rec["attrs"]["load"]
        self.assertAlmostEqual(load["x"] + 11, fall[0][0], delta=0.1)
        self.assertAlmostEqual(load["y"], fall[-1][1], delta=0.1)

    def test_no_liquid_surface_lies_below_its_floor_at_every_setting(self):
        # Each free surface against the floor its model marks, both through
        # the transforms the script left: at every swept setting no point
        # of the liquid lies under the tank's floor or the deck.
        faults, checked, models = [], 0, set()
        for ch, p, m in panels():
            body = m.svg(dict(m.params, **p.params))
            liquids, floors = _marked(body, ("data-level",)), _marked(body, ("data-floor",))
            if not liquids or m.name in PLANS:
                continue
            if not floors:
                # A liquid only where its tank is drawn (the loll panel fills none).
                self.assertTrue(all(len(points(rec["attrs"][lq[1]["id"].lstrip("@")]["d"])) < 3
                                    for lq in liquids for _, rec in swept(ch, p)), f"{m.name}: a liquid with no floor")
                continue
            self.assertEqual(len(floors), 1, m.name)
            models.add(m.name)
            for state, rec in swept(ch, p):
                floor = _floor(*floors[0], rec)
                for tag, a, groups in liquids:
                    pts = _ends(tag, a, groups, rec)
                    if len(pts) < 3:
                        continue
                    checked += 1
                    under = _below_floor(pts, floor)
                    if under > 0.3:
                        faults.append(f"chapter {ch.number} {p.anchor} at {state}: {under:.1f} below the floor")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertEqual(models, {"fse", "loll_cure", "deck_water"})
        self.assertGreater(checked, 30)

    def test_a_surface_under_a_heeled_floor_is_found(self):
        # A floor 20 units long heeled 30 degrees about its left end, the
        # tank above it: a point 5 units under its middle, one on it.
        c, s_ = math.cos(math.radians(30)), math.sin(math.radians(30))
        floor = ([(0, 0), (20 * c, -20 * s_)], (-10 * s_, -10 * c))
        mid = (10 * c, -10 * s_)
        self.assertAlmostEqual(_below_floor([(mid[0] + 5 * s_, mid[1] + 5 * c)], floor), 5)
        self.assertAlmostEqual(_below_floor([mid, (mid[0] - 3 * s_, mid[1] - 3 * c)], floor), 0)

    def test_a_model_that_speaks_of_hanging_draws_a_marked_body(self):
        for name, m in page.MODELS.items():
            if HANGING_WORDS.search(_model_words(m)):
                with self.subTest(model=name):
                    self.assertTrue(_marked(m.svg(m.params)), "no body marked data-hangs or data-level")


def _lowest(kind, a, rec_attrs):
    a = dict(a, **rec_attrs)
    pts = _outline(kind, a)
    return max((_transform(a.get("transform"), q)[1] if kind != "rect" else q[1]) for q in pts)


class Ground(unittest.TestCase):
    """A ship on or above her sea bed, and her figures where she touches."""

    def test_the_hull_stands_on_or_above_the_drawn_sea_bed_at_every_setting(self):
        faults, checked = [], 0
        for ch, p, m in panels():
            if m.name not in ("squat", "blockage"):
                continue
            body = m.svg(dict(m.params, **p.params))
            hull = _static(body, "ship")
            for state, rec in swept(ch, p):
                full = dict({v.key: v.value for v in m.vars}, **state)
                bed = m.params["wl"] + full["h"] * m.params["kv"] if m.name == "squat" else 60 + full["h"] * m.params["kv"]
                if hull[0] == "g":
                    kind, a = hull[2]
                    a = dict(a, transform=rec["attrs"]["ship"]["transform"])
                    low = max(_transform(a["transform"], q)[1] for q in _outline(kind, a))
                else:
                    a = dict(hull[1], **rec["attrs"]["ship"])
                    low = float(a["y"]) + float(a["height"])
                checked += 1
                if low > bed + 0.6:
                    faults.append(f"chapter {ch.number} {p.anchor} at {state}: keel {low - bed:.1f} below the bed")
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertGreater(checked, 100)

    def test_aground_or_touching_there_is_no_clearance_and_the_verdict_says_why(self):
        cases = [
            # model, state, squat shown, verdict
            ("squat", {"T": 14, "h": 8, "V": 10, "cb": 0.75, "chan": 100}, "",
             "Aground: the static draught 14.0 m is more than the depth 8.0 m. "
             "Under-keel clearance: none, she touches."),
            ("squat", {"T": 10, "h": 10, "V": 4}, "",
             "Aground: the static draught 10.0 m is as much as the depth 10.0 m. "
             "Under-keel clearance: none, she touches."),
            ("squat", {"T": 10, "h": 11, "V": 16, "cb": 0.85, "chan": 50}, "4.35",
             "She touches: the squat 4.35 m is more than the clearance at rest 1.00 m. "
             "Under-keel clearance: none, she touches."),
            # Past the blockage factor's band: no squat given, in the readout or the words.
            ("blockage", {"Wc": 60, "h": 12, "V": 14}, "",
             "She touches: the estimated squat is more than the clearance at rest 1.00 m. "
             "Under-keel clearance: none, she touches. "
             "The estimate does not apply here: blockage factor 0.489 (it holds from 0.1 to 0.265)."),
        ]
        for (name, state, sq, words), rec in zip(cases, _run_cases([(n_, st) for n_, st, _, _ in cases])):
            with self.subTest(model=name, state=state):
                self.assertEqual(rec["out"]["sq"], sq)
                self.assertEqual(rec["out"]["ukc"], "")
                self.assertEqual(rec["verdict"], words)
                self.assertTrue(rec["bad"])


# A caption or note cut short: its last word an article, a preposition or a
# possessive.
CUT_SHORT = re.compile(r"(\b(the|a|an|of|to|in|on|at|by|for|with|from|into|onto|and|or|its)|'s|s')$", re.I)
# What makes a claim of "does not change", "always" or "never" hold: the
# clause that bounds it.
ABSOLUTE = re.compile(r"does not change|does not depend|\balways\b|\bnever\b", re.I)
QUALIFIER = re.compile(r"\b(as long as|while|until|only to|within|up to|unless)\b", re.I)


def _page_sentences(ch, p):
    texts = list(ch.intro) + list(ch.points) + list(p.text) + [p.note]
    return [t for text_ in texts for t in re.split(r"(?<=[.;])\s+", text_) if t]


class Words(unittest.TestCase):
    """Texts made from labels stay whole, and a claim keeps its limit."""

    def test_an_outcome_text_reads_whole(self):
        faults = []
        for e in generate.outcomes_json()["outcomes"]:
            where = f"chapter {e['chapter']} {e['anchor']}"
            for key in ("numbers", "controls"):
                heads = [t.split(":")[0] for t in e[key]]
                for h in {h for h in heads if heads.count(h) > 1}:
                    faults.append(f"{where}: {key} read twice as {h!r}")
            for t in e["numbers"] + e["controls"] + e["look_for"] + [e["outcome"]]:
                if ", (" in t or "  " in t or " )" in t or "( " in t:
                    faults.append(f"{where}: {t!r}")
        self.assertEqual(faults, [])

    def test_a_sided_label_is_read_with_both_sides_where_it_has_no_figure(self):
        cases = [
            # chapter, anchor, the text's start
            (13, "lab1", "LCB forward or aft of LCG (m): the lever of the trimming couple"),
            (11, "lab1", "Aft rise or sinkage (cm): "),
            (11, "lab1", "Forward rise or sinkage (cm): "),
            (15, "lab1", "Shift of G up or down (m): "),
            (15, "lab1", "Shift of G to port or to starboard (m): "),
            (37, "lab1", "Bending moment amidships, hogging or sagging (t m): "),
        ]
        found = {(e["chapter"], e["anchor"]): e["numbers"] + e["controls"] for e in generate.outcomes_json()["outcomes"]}
        for number, anchor, start in cases:
            with self.subTest(chapter=number, text=start):
                self.assertTrue(any(t.startswith(start) for t in found[(number, anchor)]), found[(number, anchor)])
        for name, m in page.MODELS.items():
            for x in list(m.vars) + list(m.readouts):
                if x.sides:
                    with self.subTest(model=name, key=x.key):
                        self.assertNotIn("{side}", x.either_text())
                        self.assertIn(x.either, x.either_text())

    def test_a_sided_label_without_the_words_for_both_sides_is_refused(self):
        for make in (lambda: page.R("t", "Trim {side} (cm)", "m", ("by the head", "by the stern")),
                     lambda: page.V("d", "Moved {side} (m)", -1, 1, 0.5, 0, 1, "m", sides=("down", "up", "")),
                     lambda: page.R("t", "Trim (cm)", "m", either="by the head or the stern")):
            with self.assertRaises(ValueError):
                make()

    def test_no_caption_stops_short(self):
        for ch, p, m in panels():
            for t in re.findall(r">([^<>]+)</text>", m.svg(dict(m.params, **p.params))):
                t = html.unescape(t).strip().rstrip(".")
                if len(t.split()) >= 3:
                    with self.subTest(chapter=ch.number, panel=p.anchor, caption=t):
                        self.assertIsNone(CUT_SHORT.search(t))
        self.assertIsNotNone(CUT_SHORT.search("it is parallel to the weight's"))

    def test_a_claim_without_limit_keeps_the_limit_its_page_gives(self):
        checked = 0
        for ch, p, m in panels():
            for look in p.look:
                if ABSOLUTE.search(look):
                    checked += 1
                    with self.subTest(chapter=ch.number, panel=p.anchor, look=look):
                        self.assertIsNone(_unbounded(look, _page_sentences(ch, p)))
        self.assertGreater(checked, 5)
        # The claim as it was, without the limit the chapter gives it.
        ch = next(c for c in book.CHAPTERS if c.number == 40)
        self.assertIsNotNone(_unbounded("The free surface moment does not change with the depth of water.",
                                        _page_sentences(ch, ch.panels[-1])))


def _unbounded(look, sentences):
    """The page's sentence that bounds the claim a look-for line makes
    without a bound; None where the line keeps it or the page gives none."""
    if not ABSOLUTE.search(look) or QUALIFIER.search(look):
        return None
    subject = re.sub(r"^the ", "", ABSOLUTE.split(look)[0].strip().lower())
    for said in sentences:
        if subject and subject in said.lower() and ABSOLUTE.search(said) and QUALIFIER.search(said):
            return said
    return None


# Halves as the engine rounds them: away from nought.
HALVES = [(6.835, 2, "6.84"), (9.3875, 3, "9.388"), (8.8125, 3, "8.813"), (2.675, 2, "2.68"),
          (1.005, 2, "1.01"), (-0.125, 2, "-0.13"), (0.5, 0, "1"), (-2.5, 0, "-3"), (9.995, 2, "10.00"),
          (21.275, 2, "21.28"), (0.0049, 2, "0.00"), (-0.004, 2, "0.00"), (125250.5, 0, "125251"),
          (6.834999999999999, 2, "6.84"), (6.8349, 2, "6.83")]


class Rounding(unittest.TestCase):
    def test_the_page_and_the_generator_round_halves_up(self):
        script = page.RUNTIME + "process.stdout.write(JSON.stringify(%s.map(function (c) { return fx(c[0], c[1]); })));" % (
            json.dumps([[x, d] for x, d, _ in HALVES]))
        done = subprocess.run([NODE, "-e", script], capture_output=True, text=True, timeout=60)
        shown = json.loads(done.stdout)
        for (x, d, want), got in zip(HALVES, shown):
            with self.subTest(figure=x, decimals=d):
                self.assertEqual(got, want, "page")
                self.assertEqual(page._fmt(x, d), want, "generator")

    def test_a_lever_formed_from_a_half_shows_the_half_it_was_formed_from(self):
        # KN at 60 deg reads 6.835 somewhere between the curves' points: the
        # KN shown and the GZ formed from it agree.
        disps = list(range(6000, 18001, 100))
        for state, rec in zip(disps, run("cross_curves", [{"disp": d, "kg": 7.4} for d in disps])):
            kn = rec["raw"]["k60"]
            with self.subTest(displacement=state):
                self.assertEqual(rec["out"]["k60"], page._fmt(kn, 2))
        # The page's own case: KN 6.835 between two points of the curve.
        rec = run("cross_curves", [{"disp": 10500, "kg": 7.4}])[0]
        if abs(rec["raw"]["k60"] - 6.835) < 1e-9:
            self.assertEqual(rec["out"]["k60"], "6.84")


class Letters(unittest.TestCase):
    def test_g1_and_m_stand_apart_while_the_weight_travels_at_a_small_gm(self):
        states = [{"w": w, "gm": gm, "dy": dy / 2} for w in (0, 100, 200, 300) for gm in (0.3, 0.35, 0.5)
                  for dy in range(0, 15)]
        for state, rec in zip(states, run("list_shift", states)):
            a = rec["attrs"]
            g1 = _v3_box(a["G1"]["x"] + 7, a["G1"]["y"] + a["G1t"]["y"], "G1", 12.5)
            mb = _v3_box(a["M"]["x"] + 7, a["M"]["y"] + a["Mt"]["y"], "M", 12.5)
            apart = g1[2] <= mb[0] or mb[2] <= g1[0] or g1[3] <= mb[1] or mb[3] <= g1[1]
            with self.subTest(state=state):
                self.assertTrue(apart, (g1, mb))


class Signs(unittest.TestCase):
    def test_a_readout_that_takes_both_signs_names_its_sides_or_says_why_not(self):
        # Over every panel's sweep: a figure shown both above and below
        # nought either has sides or declares why its sign is no direction.
        both, checked = {}, 0
        for ch, p, m in panels():
            shown = set(p.readouts_of(m))
            for state, rec in swept(ch, p):
                for k, figure in rec["out"].items():
                    if k not in shown or not figure or float(figure) == 0:
                        continue
                    checked += 1
                    both.setdefault((m.name, k), set()).add(float(figure) > 0)
        faults = [f"{name} {k}" for (name, k), seen in sorted(both.items())
                  if len(seen) == 2 and not page.MODELS[name].readout(k).signed]
        self.assertEqual(faults, [])
        self.assertGreater(checked, 1000)
        # The righting moment that goes negative says it is then a capsizing one.
        self.assertIn("capsizing", page.MODELS["gm_sign"].readout("rm").signed)
        with self.assertRaises(ValueError):
            page.R("t", "Trim {side} (cm)", "m", ("by the head", "by the stern"), "by the head or the stern",
                   signed="no")



# ---------------------------------------------------------------------------
# Rules over every panel at every swept setting: what a plot draws stands on
# its axes; a body lies in the hull or in the air; a point's letter stands by
# its own dot; a band's words agree with the figure they print.

def _clipped_parts(body):
    """Each plot's frame (from its clip path) and every part drawn inside
    its clip, by name: (tag, skeleton attributes, skeleton words)."""
    found = []
    for clip in re.finditer(r'<clipPath id="@([\w-]+)"><rect x="([-\d.]+)" y="([-\d.]+)" width="([-\d.]+)" '
                            r'height="([-\d.]+)"/></clipPath><g clip-path="url\(#@\1\)">', body):
        rest, depth = body[clip.end():], 1
        for t in re.finditer(r"<(/?)g\b[^>]*?(/?)>", rest):
            depth += -1 if t.group(1) else 0 if t.group(2) else 1
            if depth == 0:
                rest = rest[:t.start()]
                break
        parts = {m.group(2): (m.group(1), dict(re.findall(r'([\w-]+)="([^"]*)"', m.group(3))), html.unescape(m.group(4) or ""))
                 for m in re.finditer(r'<(circle|line|path|text) id="@(\w+)"([^>]*?)(?:/>|>([^<]*)</text>|>)', rest)}
        found.append((tuple(float(v) for v in clip.groups()[1:]), parts))
    return found


def _drawn_points(tag, a, words):
    """The points a part covers in its plot: a path's vertices, a line's
    ends, a dot's centre, a text's box corners; none for an empty one."""
    if tag == "path":
        pts = points(a.get("d", ""))
        return pts if len(pts) > 1 else []
    if tag == "circle":
        return [(float(a["cx"]), float(a["cy"]))]
    if tag == "line":
        return [(float(a["x1"]), float(a["y1"])), (float(a["x2"]), float(a["y2"]))]
    if not words:
        return []
    l, t, r, b = _v3_box(float(a["x"]), float(a["y"]), words, float(a.get("font-size", 11)), a.get("text-anchor", "start"))
    return [(l, t), (r, b)]


def _outside(frame, pts):
    x, y, w, h = frame
    return max([max(x - px, px - x - w, y - py, py - y - h, 0.0) for px, py in pts] or [0.0])


def frame_faults():
    """Every part of a plot past its frame, at every swept setting: (faults,
    parts measured, plots)."""
    faults, measured, plots = [], 0, set()
    for ch, p, m in panels():
        framed = _clipped_parts(m.svg(dict(m.params, **p.params)))
        for state, rec in (swept(ch, p) if framed else []):
            for frame, parts in framed:
                for name, (tag, skeleton, words) in parts.items():
                    a = dict(skeleton, **rec["attrs"].get(name, {}))
                    if a.get("visibility") == "hidden":
                        continue
                    pts = _drawn_points(tag, a, rec["text"].get(name, words))
                    if not pts:
                        continue
                    measured += 1
                    plots.add((ch.number, p.anchor))
                    off = _outside(frame, pts)
                    if off > 0.5:
                        faults.append(f"chapter {ch.number} {p.anchor} {name} at {state}: {off:.1f} past the frame")
    return faults, measured, plots


def _sea_line(body):
    """The height of the drawn sea's surface: the waterline of sea()."""
    found = re.search(r'<line x1="0" y1="([-\d.]+)" x2="[-\d.]+" y2="\1" stroke="%s" stroke-width="1.6"/>' % page.WATER, body)
    return float(found.group(1)) if found else None


def _hull_outline(body, rec):
    """A heeled section's outline in the drawing's frame, as the script left it."""
    kind, attrs, shape = _static(body, "hull")
    own = dict(attrs, **rec["attrs"].get("hull", {}))
    return [_transform(own.get("transform"), q) for q in _outline(*shape)]


def _corners(tag, a):
    """Every corner of a body in its own frame (a dot's box, a box's four)."""
    if tag == "circle":
        x, y, r = float(a["cx"]), float(a["cy"]), float(a.get("r", 0))
        return [(x - r, y - r), (x + r, y - r), (x - r, y + r), (x + r, y + r)]
    if tag == "rect":
        return _outline("rect", a)
    if tag == "line":
        return [(float(a["x1"]), float(a["y1"])), (float(a["x2"]), float(a["y2"]))]
    return points(a.get("d", ""))


def body_faults():
    """Every marked body (hanging, aboard or a free liquid) of a heeled
    section that lies neither inside her hull nor in the air above the
    sea: (faults, bodies measured)."""
    faults, measured = [], 0
    for ch, p, m in panels():
        body = m.svg(dict(m.params, **p.params))
        sea_y = _sea_line(body)
        marked = _marked(body, ("data-hangs", "data-body", "data-level"))
        if sea_y is None or 'id="@hull"' not in body or not marked:
            continue
        for state, rec in swept(ch, p):
            hull = _hull_outline(body, rec)
            for tag, a, groups in marked:
                name = a.get("id", "").lstrip("@")
                got = dict(a, **rec["attrs"].get(name, {}))
                if got.get("visibility") == "hidden":
                    continue
                pts = [_in_frame(q, groups, rec) for q in _corners(tag, got)]
                if not pts:
                    continue
                measured += 1
                wet = [q for q in pts if q[1] > sea_y + 0.5 and not _within(q, hull, 1.5)]
                if wet:
                    faults.append(f"chapter {ch.number} {p.anchor} {name} at {state}: "
                                  f"{len(wet)} corners in the sea, outside her hull ({wet[0][0]:.0f}, {wet[0][1]:.0f})")
    return faults, measured


def _within(pt, poly, slack):
    """Inside the outline, or within slack units of its edge."""
    if _v3_inside(pt, poly):
        return True
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        dx, dy = x2 - x1, y2 - y1
        u = max(0.0, min(1.0, ((pt[0] - x1) * dx + (pt[1] - y1) * dy) / (dx * dx + dy * dy or 1)))
        if math.hypot(x1 + u * dx - pt[0], y1 + u * dy - pt[1]) <= slack:
            return True
    return False


_POINT = re.compile(r'<g id="@(\w+)" transform="translate\(([-\d.]+) ([-\d.]+)\)"><circle r="3.4"[^>]*/>'
                    r'<text([^>]*)>([^<]*)</text></g>')


def _points_drawn(body, rec):
    """Each point's dot and its letter's box as the script left them."""
    found = []
    for g in _POINT.finditer(body):
        name = g.group(1)
        at = rec["attrs"].get(name, {})
        if at.get("visibility") == "hidden":
            continue
        if isinstance(at.get("x"), (int, float)) and "transform" not in at:
            dot = (at["x"], at["y"])
        else:
            dot = _transform(at.get("transform", f"translate({g.group(2)} {g.group(3)})"), (0, 0))
        a = dict(re.findall(r'([\w-]+)="([^"]*)"', g.group(4)))
        a.update({k: str(v) for k, v in rec["attrs"].get(name + "t", {}).items()} if "id" in a else {})
        words = html.unescape(g.group(5))
        found.append((name, words, dot, _v3_box(dot[0] + float(a["x"]), dot[1] + float(a["y"]), words,
                                                float(a["font-size"]), a.get("text-anchor", "start"))))
    return found


def _box_gap(a, b):
    """How far apart two boxes stand (negative where they overlap)."""
    return max(b[0] - a[2], a[0] - b[2], b[1] - a[3], a[1] - b[3])


def label_faults():
    """Every point's letter at every swept setting that lies nearer another
    dot than its own, on another dot, on another point's letter or on any
    other text of the drawing: (faults, letters measured)."""
    faults, measured = [], 0
    for ch, p, m in panels():
        body = m.svg(dict(m.params, **p.params))
        if not _POINT.search(body):
            continue
        for state, rec in swept(ch, p):
            drawn = _points_drawn(body, rec)
            letters = {name + "t" for name, _, _, _ in drawn} | {words for _, words, _, _ in drawn}
            texts = [(k, w, b) for k, (w, b) in _v3_labels(body, rec).items() if k not in letters]
            for name, words, dot, box in drawn:
                measured += 1
                for key, twords, tbox in texts:
                    if _box_gap(box, tbox) < -0.5:
                        faults.append(f"chapter {ch.number} {p.anchor} {words} ({name}) at {state}: on the text '{twords}'")
                mid = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
                own = math.hypot(mid[0] - dot[0], mid[1] - dot[1])
                where = f"chapter {ch.number} {p.anchor} {words} ({name}) at {state}"
                for other, owords, odot, obox in drawn:
                    if other == name or math.hypot(odot[0] - dot[0], odot[1] - dot[1]) < 0.5:
                        continue  # a point drawn on another (G on M at GM nought) is one place
                    if math.hypot(mid[0] - odot[0], mid[1] - odot[1]) < own - 0.5:
                        faults.append(f"{where}: nearer {owords}'s dot than its own")
                    elif _box_gap(box, (odot[0] - 3.4, odot[1] - 3.4, odot[0] + 3.4, odot[1] + 3.4)) < -0.5:
                        faults.append(f"{where}: on {owords}'s dot")
                    elif other > name and _box_gap(box, obox) < -0.5:
                        faults.append(f"{where}: on {owords}'s letter")
    return faults, measured


def band_faults():
    """Every declared band of every model, its quantity swept across each
    printed end in tenths of a printed unit: where the words refuse a figure
    printed inside the band's ends or accept one printed outside them."""
    cases, where = [], []
    for name, m in page.MODELS.items():
        for i, band in enumerate(m.params.get("holds", [])):
            if band.get("deck"):
                continue
            unit = 10 ** -band["dp"]
            for end in (band["lo"], band["hi"]):
                if end is None:
                    continue
                for j in range(-25, 26):
                    x = end + j * unit / 10
                    cases.append((band, x))
                    where.append(f"{name} band {band['what']} at {x:.6f}")
    script = (page.RUNTIME + "var cases = " + json.dumps([[b, x] for b, x in cases]) + ";\n"
              "process.stdout.write(JSON.stringify(cases.map(function (c) {"
              " var b = c[0], deck = b.says ? rangeWords(c[1], 0, 0, [b]) : estimateWords(c[1], b);"
              " return [deck !== '', fx(c[1], b.dp)]; })));")
    done = subprocess.run([NODE], input=script, capture_output=True, text=True, timeout=120)
    faults = []
    for (band, x), (refused, printed), at in zip(cases, json.loads(done.stdout), where):
        inside = (band["lo"] is None or float(printed) >= band["lo"]) and (band["hi"] is None or float(printed) <= band["hi"])
        if refused == inside:
            faults.append(f"{at}: printed {printed}, {'refused' if refused else 'accepted'}")
    return faults, len(cases)


def range_faults():
    """Every panel whose model declares a band (an estimate's, or a formula's
    small-angle or deck-edge range), at every swept setting: past a band (its
    words said) each readout it clears is empty and no word the panel shows
    quotes its figure; within every band none of them is empty but for a
    reason of its own. (faults, settings past a band, settings within)."""
    faults, past_n, within_n = [], 0, 0
    for ch, p, m in panels():
        bands = m.params.get("holds", [])
        if not bands:
            continue
        shown = set(p.readouts_of(m))
        for state, rec in swept(ch, p):
            words = shown_words(p, rec)
            where = f"chapter {ch.number} {p.anchor} at {state}"
            past = [b for b in bands if (b["says"] if b.get("says") else "the estimate does not apply here: " + b["what"])
                    .lower() in words]
            if not p.verdict and not past:
                continue
            cleared = {k for b in past for k in b["clears"] if k in shown}
            for k in sorted(cleared):
                if rec["out"][k] != "":
                    faults.append(f"{where}: {k} shows {rec['out'][k]} past the range")
                gone = (rec.get("gone") or {}).get(k)
                if gone and re.search(r"(?<![\d.])" + re.escape(gone) + r"(?![\d])", words):
                    faults.append(f"{where}: the words quote {k}'s {gone}")
            for k in sorted({k for b in bands for k in b["clears"] if k in shown} - cleared):
                if rec["out"][k] == "" and not any(w in words for w in OTHERWISE_EMPTY.values()):
                    faults.append(f"{where}: {k} empty within every range")
            past_n += bool(past)
            within_n += not past
    return faults, past_n, within_n


class Rules(unittest.TestCase):
    """The four rules over every panel, with the settings each was once
    broken at among the swept ones."""

    def test_every_curve_area_mark_and_label_of_a_plot_stands_inside_its_axes(self):
        faults, measured, plots = frame_faults()
        self.assertEqual(faults, [], f"{len(faults)} parts past their frames")
        # The plots of chapters 24, 27, 36 and 37 among them.
        self.assertTrue({(24, "lab1"), (27, "lab1"), (36, "lab1"), (37, "lab1"), (37, "anim1")} <= plots)
        self.assertGreater(measured, 1000)

    def test_every_body_lies_in_her_hull_or_in_the_air_above_the_sea(self):
        faults, measured = body_faults()
        self.assertEqual(faults, [], f"{len(faults)} bodies in the sea")
        self.assertGreater(measured, 600)

    def test_every_points_letter_stands_by_its_own_dot_and_on_nothing_else(self):
        faults, measured = label_faults()
        self.assertEqual(faults, [], f"{len(faults)} letters")
        self.assertGreater(measured, 1000)

    def test_every_band_refuses_only_what_it_prints_outside_its_ends(self):
        faults, measured = band_faults()
        self.assertEqual(faults, [], f"{len(faults)} figures")
        self.assertGreater(measured, 500)

    def test_past_a_formulas_range_its_figures_are_emptied_and_not_quoted(self):
        faults, past, within = range_faults()
        self.assertEqual(faults, [], f"{len(faults)} settings")
        self.assertGreater(past, 20)
        self.assertGreater(within, 150)

    def test_the_deck_edge_is_passed_where_the_heel_printed_passes_it(self):
        # A box 18 m broad with 4.5 m of freeboard: its deck edge at
        # atan(0.5) = 26.565 degrees, printed 26.6; the heel swept across it
        # in hundredths of a degree.
        band = dict(page.DECK_EDGE_BAND, clears=["th"])
        ths = [26.4 + 0.01 * i for i in range(41)]
        script = (page.RUNTIME + "process.stdout.write(JSON.stringify(" + json.dumps(ths)
                  + ".map(function (t) { return [deckEdgeWords(t, 4.5, 9, [" + json.dumps(band) + "]) !== '', fx(t, 1)]; })));")
        done = subprocess.run([NODE], input=script, capture_output=True, text=True, timeout=60)
        for th, (said, printed) in zip(ths, json.loads(done.stdout)):
            with self.subTest(th=th):
                self.assertEqual(said, float(printed) > 26.6, printed)

    def test_an_estimate_over_the_heel_holds_as_far_as_its_formula_and_its_words(self):
        # A band over the heel, in a model whose formula is taken to hold
        # through the small angles, reaches their 15 degrees; and where the
        # page says how far the estimate is taken to hold, it says the band's end.
        checked = 0
        for ch, p, m in panels():
            holds = m.params.get("holds", [])
            small = [b for b in holds if b.get("says") and not b.get("deck")]
            for band in (b for b in holds if not b.get("says") and b["what"].startswith("heel")):
                with self.subTest(chapter=ch.number, panel=p.anchor):
                    checked += 1
                    if small:
                        self.assertGreaterEqual(band["hi"], small[0]["hi"])
                    for said in re.findall(r"to hold to (\d+) degrees", _panel_words(ch, p)):
                        self.assertEqual(float(said), band["hi"])
        self.assertGreater(checked, 1)

    def test_the_settings_once_broken(self):
        # G above M: G's letter right of its dot, away from Z left of it.
        ins = run("gm_sign", [{"kg": 8.5}])[0]["attrs"]
        self.assertLess(ins["iZ"]["x"], ins["iG"]["x"])
        self.assertEqual((ins["iGt"]["text-anchor"], ins["iZt"]["text-anchor"]), ("start", "end"))
        # 100 t at 20 m from an 18 m head: the head 6.9 m above the water, the
        # load's foot a metre above it, the list named with its side.
        d = run("derrick", [{"w": 100, "out": 20, "h": 18}])[0]
        self.assertEqual(d["out"]["th"], "12.6")
        self.assertEqual("List 12.6° to starboard; the derrick head 6.9 m above the water", d["text"]["vt"])
        self.assertAlmostEqual(d["attrs"]["load"]["y"] + 14, 200 - 7, delta=0.2)
        # Depth over draught 12.5 / 11.4 = 1.0965, printed 1.10: the estimate holds.
        sq = run("squat", [{"T": 11.4, "h": 12.5}])[0]
        self.assertNotIn("does not apply", sq["verdict"] or "")
        self.assertNotEqual(sq["out"]["sq"], "")
        # 24 knots, 600 m, GM 0.60: 12.2 degrees shown; at 32.9 degrees the
        # heel is emptied and no verdict quotes it.
        t = run("turning", [{"V": 24, "R": 600, "gm": 0.6}, {"V": 24, "R": 300, "gm": 0.4}])
        self.assertEqual((t[0]["out"]["th"], t[0]["verdict"]), ("12.2", ""))
        self.assertEqual(t[1]["out"]["th"], "")
        self.assertNotIn("32.9", t[1]["verdict"])
        # Loll past her deck edge: no loll angle, no GM where she settles, and
        # the drawing's words quote neither.
        lo = run("loll", [{"kg": 7.4}])[0]
        self.assertEqual((lo["out"]["th"], lo["out"]["gms"]), ("", ""))
        self.assertNotIn("34.", lo["text"]["vt"])
        # The longest pendulum ends inside the hull; none longer is offered.
        self.assertEqual(page.MODELS["inclining"].var("lp").hi, 9.5)


class Modules(unittest.TestCase):
    def test_the_generators_modules_import_without_a_circle(self):
        import ast
        graph = {}
        for name in os.listdir(TOOL):
            if name.endswith(".py"):
                tree = ast.parse(open(os.path.join(TOOL, name), encoding="utf-8").read())
                named = set()
                for node in ast.walk(tree):
                    if isinstance(node, ast.Import):
                        named |= {a.name for a in node.names}
                    elif isinstance(node, ast.ImportFrom) and node.module:
                        named.add(node.module)
                graph[name[:-3]] = {m for m in named if os.path.exists(os.path.join(TOOL, m + ".py"))}

        def circle_from(start, path):
            for nxt in sorted(graph[path[-1]]):
                if nxt == start:
                    return path + [nxt]
                if nxt not in path:
                    found = circle_from(start, path + [nxt])
                    if found:
                        return found
            return None

        for module in sorted(graph):
            circle = circle_from(module, [module])
            self.assertIsNone(circle, " imports ".join(circle or []))
        self.assertIn("chapters_vol1", graph["book"])


if __name__ == "__main__":
    if NODE is None:
        print("node is not installed: the model checks are skipped")
        sys.exit(77)
    unittest.main()
