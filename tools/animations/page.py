"""The pieces every chapter page is made of: the style sheet, the page script's
runtime, the panel frame with its controls and readouts, and the SVG helpers
the drawing models use.

A drawing model (see models_vol*.py) is a named unit of three things:

  vars      the quantities a reader may change, each with its label, range,
            step, starting value and decimals (V below);
  readouts  the figures the drawing shows as bare numbers, each with a label
            that names its unit (R below);
  svg, js   the drawing's fixed skeleton and the script that moves it.

Ids inside a skeleton are written id="@name"; the page gives each panel's
ids its anchor as a prefix ("lab1-name"), so one model can serve several
panels of a page. A model's script is `function (P, C) { ...; return draw; }`
where P is the panel (runtime below), C the model's parameters and draw(s)
redraws from the state s: every var by name, from its control, its default
or the Play loop.
"""

import html
import json
from decimal import ROUND_HALF_UP, Decimal

# Theme colours (the interface's palette).
INK = "#22303C"
NAVY = "#14395B"
TEAL = "#12776B"
TEAL_DEEP = "#3E7C74"
WATER = "#3FBFAC"
GOLD = "#876820"
GOLD_LINE = "#C89B3C"
NOTE = "#566A7E"
RED = "#C0392B"
FAINT = "#C9D5E0"
BORDER = "#DCE4EC"
SOFT = "#EDF1F5"
BLUE = "#1F6FB2"

SANS = '"Segoe UI", "Helvetica Neue", Helvetica, Arial, "DejaVu Sans", sans-serif'

W, H = 520, 300


def _either_goes_with_sides(kind, key, sides, either):
    """A sided label names both its sides in one phrase ("forward or aft of",
    "up or down") wherever it is read without a figure, as in the learning
    outcomes: a sided label must have one, and only a sided label."""
    if sides and not (either and either.strip()):
        raise ValueError(f"{kind} {key}: a label with {{side}} needs the phrase that names both sides (either=)")
    if either and not sides:
        raise ValueError(f"{kind} {key}: only a label with {{side}} takes a phrase for both sides")


def _label_text(label, sides, word):
    word = sides[1] if word is None and sides else word
    return " ".join(label.replace("{side}", word or "").split())


class V:
    """A quantity the reader may change: a range control, or a select when
    `options` is given (a list of (value, text)). A control whose sign means a
    side or a direction gives `sides` as a readout does (the words for a
    negative figure, a positive one and nought) and "{side}" in its label:
    the control's figure shows the size, its label the word."""

    def __init__(self, key, label, lo, hi, step, value, dp, meaning, options=None, sides=None, either=None):
        self.key, self.label, self.lo, self.hi = key, label, lo, hi
        self.step, self.value, self.dp, self.meaning = step, value, dp, meaning
        self.options = options
        self.sides = tuple(sides) + ("",) * (3 - len(sides)) if sides else None
        self.either = either
        if bool(self.sides) != ("{side}" in label):
            raise ValueError(f"control {key}: a label with {{side}} goes with its sides, and only then")
        _either_goes_with_sides("control", key, self.sides, either)

    def text(self, word=None):
        """The label as it reads with the side's word (the positive one
        unless given)."""
        return _label_text(self.label, self.sides, word)

    def either_text(self):
        """The label read without a figure: both sides named, as in "Shift
        of G up or down (m)"."""
        return _label_text(self.label, self.sides, self.either or "")

    def words(self, x):
        """A setting as the control shows it: its size and its side's word."""
        if not self.sides:
            return _fmt(x, self.dp), ""
        size = _fmt(abs(x), self.dp)
        return size, self.sides[2] if float(size) == 0 else self.sides[0] if x < 0 else self.sides[1]


# The ranges of the formulae that hold only for small angles or while the
# deck edge is out of the water, as a model declares them in its `holds`
# (with an estimate's bands, if it has any, first): rangeWords and
# deckEdgeWords give their words, clearRange empties the readouts the
# formula forms (each band's `clears`) past them.
SMALL_ANGLE_BAND = dict(what="heel (°)", lo=-15, hi=15, dp=1,
                        says="Beyond the small-angle range: the formula holds only to about 15°")
DECK_EDGE_BAND = dict(what="heel (°)", lo=None, hi=None, dp=1, deck=True,
                      open="the deck edge goes under at the section's own angle, atan(freeboard / half-breadth)",
                      says="Deck edge immersed: the formula no longer holds")


def deck_edge_holds(*clears):
    """The deck-edge range of a wall-sided formula, with the readouts it forms."""
    return [dict(DECK_EDGE_BAND, clears=list(clears))]


def small_angle_holds(*clears):
    """The small-angle and deck-edge ranges of a formula, with the readouts it forms."""
    return [dict(SMALL_ANGLE_BAND, clears=list(clears))] + deck_edge_holds(*clears)


# Why a stability figure is shown with its sign rather than a side: the sign
# is the figure's meaning, not a way it points.
SIGNED_GM = "negative where G stands above M: she is unstable upright"
SIGNED_GZ = "negative where the lever heels her further instead of righting her"
SIGNED_RM = "negative where the moment heels her further: a capsizing moment"


class R:
    """A readout: a bare number whose label names its unit. A figure whose
    sign means a side or a direction (trim by the head or the stern, a list
    to port or to starboard, hogging or sagging) gives `sides`: the words for
    a negative figure and for a positive one, and optionally for nought
    (none by default). Its label holds "{side}" where the word goes; the
    readout shows the figure's size and the label the word."""

    def __init__(self, key, label, meaning, sides=None, either=None, signed=None):
        self.key, self.label, self.meaning = key, label, meaning
        self.sides = tuple(sides) + ("",) * (3 - len(sides)) if sides else None
        self.either = either
        # A figure shown with its sign that is no side or direction: why
        # its sign means what it does.
        self.signed = signed
        if signed and sides:
            raise ValueError(f"readout {key}: a sided readout shows no sign")
        if bool(self.sides) != ("{side}" in label):
            raise ValueError(f"readout {key}: a label with {{side}} goes with its sides, and only then")
        _either_goes_with_sides("readout", key, self.sides, either)

    def text(self, word=None):
        """The label as it reads with the side's word (the positive one
        unless given)."""
        return _label_text(self.label, self.sides, word)

    def either_text(self):
        """The label read without a figure: both sides named, as in "Shift
        of G up or down (m)"."""
        return _label_text(self.label, self.sides, self.either or "")


class Model:
    def __init__(self, name, vars, readouts, svg, js, params=None):
        self.name, self.vars, self.readouts = name, vars, readouts
        self.svg, self.js, self.params = svg, js, dict(params or {})
        # A band (an estimate's, or a formula's own range) names the
        # readouts it gives, which are left empty where it is used past the
        # band (clearPast, clearRange).
        keys = {r.key for r in readouts}
        for band in self.params.get("holds", []):
            clears = band.get("clears")
            if not clears or not set(clears) <= keys:
                raise ValueError(f"model {name}: the band of {band['what']} names no readouts of its own to clear")

    def var(self, key):
        for v in self.vars:
            if v.key == key:
                return v
        raise KeyError(f"{self.name} has no var {key}")

    def readout(self, key):
        for r in self.readouts:
            if r.key == key:
                return r
        raise KeyError(f"{self.name} has no readout {key}")


MODELS = {}


def model(name, vars, readouts, svg, js, params=None):
    if name in MODELS:
        raise ValueError(f"model {name} defined twice")
    MODELS[name] = Model(name, vars, readouts, svg, js, params)


# ---------------------------------------------------------------------------
# SVG helpers. Numbers are written to at most one decimal.

def n(x):
    v = round(float(x), 1)
    if v == int(v):
        return str(int(v))
    return f"{v:.1f}"


def _id(i):
    return f' id="@{i}"' if i else ""


# Dark lettering is drawn over a white edge of its own (painted under its
# fill), so that it reads wherever it lies: on the ground, on a tint of
# water or cargo, across a line. White lettering sits on a dark shape.
HALO = ' stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round" paint-order="stroke"'


# A body that hangs freely (a fall, its load, a plumb line) is marked so,
# and a free liquid surface as level: whatever the ship does, the one stays
# plumb in the drawing's frame and the other level.
HANGS = ' data-hangs="true"'
LEVEL = ' data-level="true"'
# Any other body aboard (a weight, a tank, an apparatus) is marked as one: in
# every state it lies inside her hull, or in the air above the sea.
BODY = ' data-body="true"'
# The floor a free liquid lies on (a tank's outline, its floor its lower
# edge, or a deck's line), drawn in the ship's own frame: the liquid's
# surface never lies below it.
FLOOR = ' data-floor="true"'


def text(x, y, s, size=11, fill=INK, weight=400, anchor="start", id=None, extra=""):
    w = f' font-weight="{weight}"' if weight != 400 else ""
    a = f' text-anchor="{anchor}"' if anchor != "start" else ""
    halo = HALO if fill.upper() != "#FFFFFF" else ""
    return (f'<text{_id(id)} x="{n(x)}" y="{n(y)}" font-size="{n(size)}" fill="{fill}"{w}{a}{halo}{extra}>'
            f'{html.escape(s, quote=False)}</text>')


def note(x, y, s, anchor="start", id=None):
    return text(x, y, s, 10, NOTE, 400, anchor, id)


def line(x1, y1, x2, y2, stroke=INK, width=1.4, dash=None, id=None, extra=""):
    d = f' stroke-dasharray="{dash}"' if dash else ""
    return (f'<line{_id(id)} x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}" stroke="{stroke}" '
            f'stroke-width="{n(width) if width != 1.4 else "1.4"}"{d}{extra}/>')


def path(d, stroke=INK, width=1.4, fill="none", id=None, dash=None, opacity=None, extra=""):
    da = f' stroke-dasharray="{dash}"' if dash else ""
    op = f' fill-opacity="{opacity}"' if opacity is not None else ""
    return f'<path{_id(id)} d="{d}" stroke="{stroke}" stroke-width="{width}" fill="{fill}"{op}{da}{extra}/>'


def rect(x, y, w, h, fill="none", stroke="none", width=1, id=None, opacity=None, rx=0, extra=""):
    op = f' fill-opacity="{opacity}"' if opacity is not None else ""
    r = f' rx="{n(rx)}"' if rx else ""
    return (f'<rect{_id(id)} x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" fill="{fill}"{op} '
            f'stroke="{stroke}" stroke-width="{width}"{r}{extra}/>')


def circle(x, y, r, fill=INK, id=None, stroke="none", width=1, extra=""):
    return (f'<circle{_id(id)} cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{width}"{extra}/>')


def point(id, name, colour, x=0, y=0, side="right", named=False, ring=False):
    """A marked centre: a dot and its letter, placed by its group's transform
    (P.at moves it). `named` gives the letter an id of its own (the point's
    and "t"), so that the script can move it clear of another. A point on a
    drawn line (K on the keel) may have its letter "below" it, to the right,
    clear of the line. A `ring` of white round the dot keeps it apart from
    another dot it may come within a few units of (B over K, M over G)."""
    tx = -7 if side == "left" else 7 if side == "right" else 5
    ty = 17 if side == "below" else 4
    anchor = "end" if side == "left" else "start"
    edge = ' stroke="#FFFFFF" stroke-width="1.2"' if ring else ""
    return (f'<g id="@{id}" transform="translate({n(x)} {n(y)})">'
            f'<circle r="3.4" fill="{colour}"{edge}/>'
            + text(tx, ty, name, 12.5, colour, 700, anchor, id=id + "t" if named else None) + '</g>')


def group(id, body, transform=None):
    t = f' transform="{transform}"' if transform else ""
    return f'<g{_id(id)}{t}>{body}</g>'


def waves(x0, x1, y, id=None):
    d = " ".join(f"M {n(x)} {n(y + 6)} q4 -3 8 0 t8 0" for x in range(int(x0), int(x1) - 15, 16))
    return path(d, WATER, 1, id=id, extra=' opacity="0.5"')


class Plot:
    """A graph's frame: the data box (x0, y0 top-left, w, h) and the ranges it
    shows. The same figures go to the page script as C.plot (or another name),
    whose plot() helper maps values the same way."""

    def __init__(self, x0, y0, w, h, xmin, xmax, ymin, ymax):
        self.x0, self.y0, self.w, self.h = x0, y0, w, h
        self.xmin, self.xmax, self.ymin, self.ymax = xmin, xmax, ymin, ymax

    def x(self, v):
        return self.x0 + (v - self.xmin) / (self.xmax - self.xmin) * self.w

    def y(self, v):
        return self.y0 + self.h - (v - self.ymin) / (self.ymax - self.ymin) * self.h

    def js(self):
        return dict(x0=self.x0, y0=self.y0, w=self.w, h=self.h,
                    xmin=self.xmin, xmax=self.xmax, ymin=self.ymin, ymax=self.ymax)

    def clip(self, body):
        """`body` (the plot's curves and marks) clipped to the plot's frame by
        an SVG clip path, so that a value beyond the frame runs out of sight
        rather than along its edge."""
        name = f"clip-{n(self.x0)}-{n(self.y0)}"
        return (f'<clipPath id="@{name}"><rect x="{n(self.x0)}" y="{n(self.y0)}" width="{n(self.w)}" '
                f'height="{n(self.h)}"/></clipPath><g clip-path="url(#@{name})">{body}</g>')

    def axes(self, xticks, yticks, xlabel, ylabel, xfmt=None, yfmt=None, grid=True, xlabels=True):
        out = []
        x0, y0, w, h = self.x0, self.y0, self.w, self.h
        xfmt = xfmt or (lambda v: f"{v:g}")
        yfmt = yfmt or (lambda v: f"{v:g}")
        if grid:
            for v in yticks:
                out.append(line(x0, self.y(v), x0 + w, self.y(v), SOFT, 1))
            for v in xticks:
                out.append(line(self.x(v), y0, self.x(v), y0 + h, SOFT, 1))
        out.append(rect(x0, y0, w, h, stroke=FAINT, width=1))
        if self.ymin < 0 < self.ymax:
            out.append(line(x0, self.y(0), x0 + w, self.y(0), NOTE, 1))
        for v in xticks if xlabels else []:
            out.append(text(self.x(v), y0 + h + 14.5, xfmt(v), 9.5, NOTE, 400, "middle"))
        for v in yticks:
            out.append(text(x0 - 5, self.y(v) + 3, yfmt(v), 9.5, NOTE, 400, "end"))
        out.append(text(x0 + w, y0 + h + 26, xlabel, 10, NOTE, 400, "end"))
        out.append(text(x0, y0 - 7, ylabel, 10, NOTE, 400, "start"))
        return "".join(out)


def section_hull(hb, depth, r=0.0, k=1.0):
    """A midship section in ship coordinates scaled by k: keel centre at the
    origin, deck at y -depth*k, bilge radius r."""
    hb, depth, r = hb * k, depth * k, r * k
    if r <= 0:
        return f"M {n(-hb)} {n(-depth)} L {n(-hb)} 0 L {n(hb)} 0 L {n(hb)} {n(-depth)} Z"
    return (f"M {n(-hb)} {n(-depth)} L {n(-hb)} {n(-r)} Q {n(-hb)} 0 {n(-hb + r)} 0 "
            f"L {n(hb - r)} 0 Q {n(hb)} 0 {n(hb)} {n(-r)} L {n(hb)} {n(-depth)} Z")


def svg(body, label):
    return (f'<svg viewBox="0 0 {W} {H}" width="{W}" height="{H}" role="img" '
            f'aria-label="{html.escape(label)}">{body}</svg>')


# ---------------------------------------------------------------------------
# Style sheet and runtime.

CSS = """
:root { color-scheme: light; }
html { font-size: 15px; }
body { margin: 0; background: #F8FAFC; color: #22303C; font-family: %(sans)s; line-height: 1.5; }
main { max-width: 1480px; margin: 0 auto; padding: 18px 24px 120px; }
header.chap { max-width: 1480px; margin: 0 auto; padding: 22px 24px 4px; }
.kicker { font-size: 11px; font-weight: 700; letter-spacing: 1px; text-transform: uppercase; color: #3E7C74; }
h1 { font-size: 25px; font-weight: 600; color: #14395B; margin: 4px 0 6px; line-height: 1.25; }
.intro p, .close p, .close li { max-width: 72ch; font-size: 14.5px; }
.intro p { margin: 0 0 10px; }
.close { margin-top: 28px; border-top: 1px solid #DCE4EC; padding-top: 10px; }
.close h2 { font-size: 15px; color: #14395B; margin: 6px 0; }
.close ul { margin: 0; padding-left: 20px; }
.lab, .panel { background: #FFFFFF; border: 1px solid #DCE4EC; border-left: 4px solid #12776B;
  border-radius: 10px; margin: 18px 0; padding: 12px 18px 10px; }
.panel { border-left-color: #14395B; }
.lab h2, .panel h2 { font-size: 16px; font-weight: 600; color: #14395B; margin: 0 0 4px; line-height: 1.3; }
.tag { display: inline-block; font-size: 10.5px; font-weight: 700; letter-spacing: 1px; text-transform: uppercase;
  color: #12776B; margin-right: 8px; }
.panel .tag { color: #876820; }
.labb p { margin: 0 0 8px; font-size: 13.5px; max-width: 80ch; }
.body { display: flex; gap: 18px; align-items: flex-start; }
.fig { flex: 1 1 480px; min-width: 360px; max-width: 1040px; }
.fig svg { display: block; width: 100%%; height: auto; background: #FCFDFE; border: 1px solid #EDF1F5;
  border-radius: 6px; font-family: %(sans)s; }
.side { flex: 0 1 300px; min-width: 220px; max-width: 380px; }
.ctrl { display: grid; grid-template-columns: 1fr auto; grid-template-areas: "l v" "i i"; column-gap: 8px;
  margin-bottom: 5px; }
.ctrl label { grid-area: l; font-size: 12.5px; color: #566A7E; }
.ctrl input, .ctrl select { grid-area: i; width: 100%%; margin: 1px 0 0; accent-color: #12776B; font: inherit; font-size: 13px; }
.ctrl output { grid-area: v; font-size: 13px; font-weight: 600; color: #12776B; font-variant-numeric: tabular-nums;
  white-space: nowrap; }
.figs { margin-top: 6px; }
.row { display: flex; justify-content: space-between; gap: 10px; border-bottom: 1px solid #EDF1F5;
  padding: 2px 0; font-size: 13px; }
.row .k { color: #566A7E; }
.row .val { font-weight: 600; color: #14395B; font-variant-numeric: tabular-nums; white-space: nowrap; }
.verdict { font-size: 12.5px; font-weight: 600; color: #12776B; margin-top: 5px; min-height: 1.4em; }
.verdict.bad { color: #C0392B; }
button.play { margin-top: 8px; background: #14395B; color: #FFFFFF; border: 0; border-radius: 6px;
  padding: 6px 20px; font: inherit; font-size: 13px; font-weight: 600; cursor: pointer; }
button.play:hover { background: #1F6FB2; }
.pb { margin-top: 8px; border-top: 1px dashed #DCE4EC; padding-top: 6px; font-size: 12.5px; color: #4A5D6E; }
.pb p { margin: 0; }
.f { font-family: Georgia, "Times New Roman", "DejaVu Serif", serif; font-style: italic; white-space: nowrap; }
""" % {"sans": SANS}

RUNTIME = r"""
"use strict";
var M = {};
var DEG = Math.PI / 180;
/* A figure to d decimals, halves away from nought (as the generator's
   figures are): the value is read at twelve significant figures first, so
   that a half worked in binary (6.835 held as 6.83499...) rounds as the half
   it is, not by the binary digits beyond it. */
function fx(x, d) {
  if (typeof x !== "number" || !isFinite(x)) { throw new Error("not a figure: " + x); }
  var a = Math.abs(x), t = a.toPrecision(12), s;
  if (/e/.test(t)) {
    s = a.toFixed(d);
  } else {
    var parts = t.split("."), frac = parts[1] || "";
    while (frac.length < d + 1) { frac += "0"; }
    var digits = (parts[0] + frac.slice(0, d)).split("").map(Number), i = digits.length - 1;
    if (frac.charAt(d) >= "5") {
      while (i >= 0 && digits[i] === 9) { digits[i] = 0; i -= 1; }
      if (i < 0) { digits.unshift(1); } else { digits[i] += 1; }
    }
    var all = digits.join(""), whole = all.length - d;
    s = d > 0 ? all.slice(0, whole) + "." + all.slice(whole) : all;
  }
  if (x < 0) { s = "-" + s; }
  if (/^-0(\.0+)?$/.test(s)) { s = s.slice(1); }
  return s;
}
function px(x) {
  if (typeof x !== "number" || !isFinite(x)) { throw new Error("not a coordinate: " + x); }
  var v = Math.round(x * 10) / 10;
  return String(v === 0 ? 0 : v);
}
function clamp(x, a, b) { return Math.max(a, Math.min(b, x)); }
function lerp(a, b, t) { return a + (b - a) * t; }
/* The bands of its model (holds) a small-angle or wall-sided formula's heel
   th is past: beyond the small-angle band, or past the deck edge of a
   section with freeboard fb and half-breadth hb. Each is compared with th as
   the heel's readout prints it, to the band's decimals. */
function rangeBands(th, fb, hb, holds) {
  var past = [];
  for (var i = 0; i < holds.length; i++) {
    var b = holds[i];
    if (b.deck ? fb > 0 && hb > 0 && shownPast(Math.abs(th), Math.atan(fb / hb) / DEG, b.dp) :
        b.says && estimateWords(th, b)) { past.push(b); }
  }
  return past;
}
/* Whether x as printed to dp decimals lies beyond the end hi as printed. */
function shownPast(x, hi, dp) { return parseFloat(fx(x, dp)) > parseFloat(fx(hi, dp)); }
/* The words of the first of those bands (the deck edge's first), or
   nothing within them. */
function rangeWords(th, fb, hb, holds) {
  var past = rangeBands(th, fb, hb, holds);
  for (var i = 0; i < past.length; i++) { if (past[i].deck) { return past[i].says; } }
  return past.length ? past[0].says : "";
}
/* The same for a wall-sided formula, which holds until the deck edge goes
   under (or the bilge comes out): its deck band's words past that angle. */
function deckEdgeWords(th, fb, hb, holds) {
  var past = rangeBands(th, fb, hb, holds).filter(function (b) { return b.deck; });
  return past.length ? past[0].says : "";
}
/* The readouts the formula forms (each band's clears), left empty past any
   of its bands: true where any was passed. */
function clearRange(P, th, fb, hb, holds) {
  var past = rangeBands(th, fb, hb, holds);
  past.forEach(function (b) { b.clears.forEach(function (n) { P.none(n); }); });
  return past.length > 0;
}
/* A signed figure read as its size and the word for its side: sides holds the
   words for a negative figure, a positive one and nought. */
function sideOf(x, d, sides) {
  var s = fx(Math.abs(x), d);
  return [s, /^0(\.0+)?$/.test(s) ? sides[2] || "" : x < 0 ? sides[0] : sides[1]];
}
/* What an empirical estimate is worth at x, the quantity its fit was made
   over: nothing to add within the range held in the model (holds: what, lo,
   hi, dp; either end may be null), else the words that say so. x is
   compared as the words print it, to dp decimals, so that a figure printed
   inside the range is never refused by it nor one printed outside accepted.
   A band that empties the readout of the quantity it bounds (`of` among its
   clears) names the range without the figure. */
function estimateWords(x, holds) {
  var lo = holds.lo, hi = holds.hi, dp = holds.dp, shown = parseFloat(fx(x, dp));
  if ((lo === null || shown >= lo) && (hi === null || shown <= hi)) { return ""; }
  var range = lo === null ? "up to " + hi : hi === null ? "from " + lo : "from " + lo + " to " + hi;
  var bare = holds.of && holds.clears && holds.clears.indexOf(holds.of) >= 0;
  return "The estimate does not apply here: " + holds.what + (bare ? " past its range" : " " + fx(x, dp)) +
    " (it holds " + range + ").";
}
/* The same over every band an estimate declares (holds: a list of ranges as
   above, one for each quantity its source bounds) at xs, one value a band in
   the same order: the words of the first band left, else nothing. */
function holdsWords(holds, xs) {
  for (var i = 0; i < holds.length; i++) {
    if (holds[i].says) { continue; }  // a formula's own range, said by rangeWords
    var words = estimateWords(xs[i], holds[i]);
    if (words) { return words; }
  }
  return "";
}
/* The readouts an estimate gives, left empty where it is used past a band
   (each band's clears; bands and xs as holdsWords reads them): true where
   any band was left. */
function clearPast(P, holds, xs) {
  var left = false;
  for (var i = 0; i < holds.length; i++) {
    if (holds[i].says || !estimateWords(xs[i], holds[i])) { continue; }
    holds[i].clears.forEach(function (n) { P.none(n); });
    left = true;
  }
  return left;
}
/* Where labels stacked down a drawing go so that none lies on the next: ys
   their wanted heights from the top down, each at least gap below the one
   above it and none below hi. */
function apart(ys, gap, hi) {
  var out = ys.slice(), i;
  for (i = 1; i < out.length; i++) { out[i] = Math.max(out[i], out[i - 1] + gap); }
  if (out[out.length - 1] > hi) { out[out.length - 1] = hi; }
  for (i = out.length - 2; i >= 0; i--) { out[i] = Math.min(out[i], out[i + 1] - gap); }
  return out;
}
/* The letters of points (each made with point(..., named=True) and placed at
   height ys[i]) moved apart where they come close; each dot stays where it
   is. Without xs the letters stand in one column; with xs (each letter's
   left and right) only letters whose extents overlap across are kept gap
   apart, the lower moved down. */
function spreadLabels(P, names, ys, gap, hi, xs) {
  var order = names.map(function (n, i) { return i; }).sort(function (a, b) { return ys[a] - ys[b] || a - b; });
  var at;
  if (!xs) {
    at = apart(order.map(function (i) { return ys[i]; }), gap, hi);
  } else {
    at = [];
    order.forEach(function (i, j) {
      var y = ys[i];
      for (var q = 0; q < j; q++) {
        var o = order[q];
        if (xs[o][0] < xs[i][1] + 2 && xs[i][0] < xs[o][1] + 2) { y = Math.max(y, at[q] + gap); }
      }
      at.push(y);
    });
  }
  order.forEach(function (i, j) { P.a(names[i] + "t", { y: 4 + at[j] - ys[i] }); });
}
/* A named point's letter put on the side of its dot away from the nearest
   of the other dots (others, each [x, y]) where that one lies to one side
   of it, else on its own side (left true for the left): the letter's extent
   across, as labelSpan gives it. */
function sideAway(P, name, x, y, others, chars, left) {
  var best = null, far = 1e9;
  others.forEach(function (o) {
    var r = Math.sqrt((o[0] - x) * (o[0] - x) + (o[1] - y) * (o[1] - y));
    if (r < far) { far = r; best = o; }
  });
  if (best && Math.abs(best[0] - x) >= 0.05) { left = best[0] > x; }
  P.a(name + "t", { x: left ? -7 : 7, "text-anchor": left ? "end" : "start" });
  return labelSpan(x, chars, left);
}
/* A point's letter's extent across: right of the dot, or left of it. */
function labelSpan(x, chars, left) {
  var w = 9 * chars;
  return left ? [x - 7 - w, x - 7] : [x + 7, x + 7 + w];
}
function plot(g) {
  return {
    x: function (v) { return g.x0 + (v - g.xmin) / (g.xmax - g.xmin) * g.w; },
    y: function (v) { return g.y0 + g.h - (v - g.ymin) / (g.ymax - g.ymin) * g.h; },
    /* A curve's path at its true values; the plot's clip path hides what
       lies beyond the frame. */
    curve: function (f, a, b, steps) {
      var d = [];
      for (var i = 0; i <= steps; i++) {
        var v = a + (b - a) * i / steps;
        d.push((i ? "L" : "M") + px(this.x(v)) + " " + px(this.y(f(v))));
      }
      return d.join(" ");
    }
  };
}
function poly(pts, close) {
  var d = [];
  for (var i = 0; i < pts.length; i++) { d.push((i ? "L" : "M") + px(pts[i][0]) + " " + px(pts[i][1])); }
  return d.join(" ") + (close ? " Z" : "");
}
/* A force or movement arrow from (x1, y1) to (x2, y2), its head at the end. */
function arrowPath(x1, y1, x2, y2, head) {
  var dx = x2 - x1, dy = y2 - y1, len = Math.sqrt(dx * dx + dy * dy);
  if (len < 0.5) { return "M" + px(x1) + " " + px(y1); }
  var ux = dx / len, uy = dy / len, h = Math.min(head || 7, len * 0.6);
  return "M" + px(x1) + " " + px(y1) + " L" + px(x2) + " " + px(y2) +
    " M" + px(x2 - h * ux - h * 0.5 * uy) + " " + px(y2 - h * uy + h * 0.5 * ux) +
    " L" + px(x2) + " " + px(y2) +
    " L" + px(x2 - h * ux + h * 0.5 * uy) + " " + px(y2 - h * uy - h * 0.5 * ux);
}
/* Simpson's first rule over n (even) equal intervals of f on [a, b]. */
function simpson(f, a, b, n) {
  var h = (b - a) / n, s = f(a) + f(b);
  for (var i = 1; i < n; i++) { s += (i % 2 ? 4 : 2) * f(a + i * h); }
  return s * h / 3;
}
/* Linear interpolation in a table of rows [x, y1, y2, ...] sorted by x. */
function interp(rows, x, col) {
  if (x <= rows[0][0]) { return rows[0][col]; }
  for (var i = 1; i < rows.length; i++) {
    if (x <= rows[i][0]) {
      var t = (x - rows[i - 1][0]) / (rows[i][0] - rows[i - 1][0]);
      return rows[i - 1][col] + t * (rows[i][col] - rows[i - 1][col]);
    }
  }
  return rows[rows.length - 1][col];
}
/* A point of a heeled ship: x across (starboard +), up above the pivot, on a
   ship turned th degrees to starboard about the screen point (cx, cy). */
function heel(cx, cy, th, x, up) {
  var c = Math.cos(th * DEG), s = Math.sin(th * DEG);
  return [cx + x * c + up * s, cy + x * s - up * c];
}
function hullAt(cx, cy, th, ky) {
  return "rotate(" + px(th) + " " + px(cx) + " " + px(cy) + ") translate(" + px(cx) + " " + px(ky) + ")";
}
/* A natural cubic spline through (xs, ys). */
function spline(xs, ys) {
  var n = xs.length, h = [], al = [], l = [1], mu = [0], z = [0], b = [], c = [], d = [], i;
  for (i = 0; i < n - 1; i++) { h[i] = xs[i + 1] - xs[i]; }
  for (i = 1; i < n - 1; i++) { al[i] = 3 / h[i] * (ys[i + 1] - ys[i]) - 3 / h[i - 1] * (ys[i] - ys[i - 1]); }
  for (i = 1; i < n - 1; i++) {
    l[i] = 2 * (xs[i + 1] - xs[i - 1]) - h[i - 1] * mu[i - 1];
    mu[i] = h[i] / l[i];
    z[i] = (al[i] - h[i - 1] * z[i - 1]) / l[i];
  }
  c[n - 1] = 0;
  for (i = n - 2; i >= 0; i--) {
    c[i] = z[i] - mu[i] * c[i + 1];
    b[i] = (ys[i + 1] - ys[i]) / h[i] - h[i] * (c[i + 1] + 2 * c[i]) / 3;
    d[i] = (c[i + 1] - c[i]) / (3 * h[i]);
  }
  return function (x) {
    var j = n - 2;
    for (var k = 0; k < n - 1; k++) { if (x <= xs[k + 1]) { j = k; break; } }
    var dx = x - xs[j];
    return ys[j] + b[j] * dx + c[j] * dx * dx + d[j] * dx * dx * dx;
  };
}
/* The part of a polygon (ship coordinates x, up) below the line up = c + t x. */
function clipBelow(pts, t, c) {
  var out = [];
  for (var i = 0; i < pts.length; i++) {
    var a = pts[i], b = pts[(i + 1) % pts.length];
    var fa = a[1] - (c + t * a[0]), fb = b[1] - (c + t * b[0]);
    if (fa <= 0) { out.push(a); }
    if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) {
      var u = fa / (fa - fb);
      out.push([a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1])]);
    }
  }
  return out;
}
function area(pts) {
  var s = 0;
  for (var i = 0; i < pts.length; i++) {
    var a = pts[i], b = pts[(i + 1) % pts.length];
    s += a[0] * b[1] - b[0] * a[1];
  }
  return Math.abs(s) / 2;
}
function centroid(pts) {
  var s = 0, cx = 0, cy = 0;
  for (var i = 0; i < pts.length; i++) {
    var a = pts[i], b = pts[(i + 1) % pts.length], f = a[0] * b[1] - b[0] * a[1];
    s += f; cx += (a[0] + b[0]) * f; cy += (a[1] + b[1]) * f;
  }
  return s === 0 ? [0, 0] : [cx / (3 * s), cy / (3 * s)];
}
/* Liquid filling a share of a tank (polygon in ship coordinates) with its
   surface level in the world while the ship is heeled th degrees. */
function liquid(pts, share, th) {
  var t = Math.tan(th * DEG), whole = area(pts), lo = 1e9, hi = -1e9;
  if (share <= 0) { return []; }
  if (share >= 1) { return pts.slice(); }
  pts.forEach(function (p) { var c = p[1] - t * p[0]; lo = Math.min(lo, c); hi = Math.max(hi, c); });
  for (var i = 0; i < 50; i++) {
    var mid = (lo + hi) / 2;
    if (area(clipBelow(pts, t, mid)) < share * whole) { lo = mid; } else { hi = mid; }
  }
  return clipBelow(pts, t, (lo + hi) / 2);
}
/* Ship coordinates to the screen for a heeled section. */
function onScreen(pts, cx, cy, th, pivotUp) {
  return pts.map(function (p) { return heel(cx, cy, th, p[0], p[1] - pivotUp); });
}
function Panel(id, defaults) {
  this.id = id;
  this.root = document.getElementById(id);
  this.defaults = defaults;
}
Panel.prototype.e = function (n) {
  var el = document.getElementById(this.id + "-" + n);
  if (!el) { throw new Error("no element " + this.id + "-" + n); }
  return el;
};
Panel.prototype.has = function (n) { return !!document.getElementById(this.id + "-" + n); };
Panel.prototype.out = function (n, x, d) {
  if (!this.has("r-" + n)) { return; }
  var el = this.e("r-" + n), s = fx(x, d);
  if (this.has("s-" + n)) {
    var side = this.e("s-" + n), read = sideOf(x, d, side.getAttribute("data-sides").split("|"));
    s = read[0];
    if (side.textContent !== read[1]) { side.textContent = read[1]; }
  }
  if (el.textContent !== s) { el.textContent = s; }
};
/* A readout with no figure to show: a search that found nothing, a formula
   past its range. The panel's verdict says why. */
Panel.prototype.none = function (n) {
  if (!this.has("r-" + n)) { return; }
  var el = this.e("r-" + n);
  if (el.textContent !== "") { el.textContent = ""; }
};
Panel.prototype.a = function (n, attrs) {
  var el = this.e(n);
  for (var k in attrs) {
    var v = attrs[k], s = typeof v === "number" ? px(v) : v;
    if (el.getAttribute(k) !== s) { el.setAttribute(k, s); }
  }
};
Panel.prototype.t = function (n, s) {
  var el = this.e(n);
  if (el.textContent !== s) { el.textContent = s; }
};
Panel.prototype.d = function (n, d) { this.a(n, { d: d }); };
Panel.prototype.at = function (n, x, y) { this.a(n, { transform: "translate(" + px(x) + " " + px(y) + ")" }); };
Panel.prototype.turn = function (n, deg, cx, cy) {
  this.a(n, { transform: "rotate(" + px(deg) + " " + px(cx) + " " + px(cy) + ")" });
};
Panel.prototype.show = function (n, on) { this.a(n, { visibility: on ? "visible" : "hidden" }); };
Panel.prototype.arrow = function (n, x1, y1, x2, y2, head) { this.d(n, arrowPath(x1, y1, x2, y2, head)); };
Panel.prototype.verdict = function (s, bad) {
  if (!this.has("verdict")) { return; }
  var el = this.e("verdict");
  if (el.textContent !== s) { el.textContent = s; }
  var c = bad ? "verdict bad" : "verdict";
  if (el.getAttribute("class") !== c) { el.setAttribute("class", c); }
};
Panel.prototype.run = function (draw, play) {
  var self = this, s = {}, k;
  for (k in this.defaults) { s[k] = this.defaults[k]; }
  var inputs = this.root.querySelectorAll("input, select");
  function read() {
    for (var i = 0; i < inputs.length; i++) {
      var el = inputs[i], key = el.getAttribute("data-k"), v = parseFloat(el.value);
      if (!isFinite(v)) { v = self.defaults[key]; }
      s[key] = v;
      var o = document.getElementById(el.id + "-v"), side = document.getElementById(el.id + "-s");
      if (o) {
        var t = fx(v, parseInt(el.getAttribute("data-dp"), 10));
        if (side) {
          var read = sideOf(v, parseInt(el.getAttribute("data-dp"), 10), side.getAttribute("data-sides").split("|"));
          t = read[0];
          if (side.textContent !== read[1]) { side.textContent = read[1]; }
        }
        if (o.textContent !== t) { o.textContent = t; }
      }
    }
  }
  function redraw() { read(); draw(s); }
  for (var i = 0; i < inputs.length; i++) {
    inputs[i].addEventListener("input", redraw);
    inputs[i].addEventListener("change", redraw);
  }
  if (play) {
    var btn = this.e("play"), tick = 0, timer = null;
    s[play.k] = play.from;
    var step = function () {
      tick += 1;
      var t = tick / play.ticks;
      if (play.back) { t = t <= 0.5 ? 2 * t : 2 - 2 * t; }
      s[play.k] = play.from + (play.to - play.from) * t;
      redraw();
      if (tick >= play.ticks) {
        clearInterval(timer); timer = null; tick = 0;
        btn.textContent = "Play";
      }
    };
    btn.addEventListener("click", function () {
      if (timer) {
        clearInterval(timer); timer = null;
        btn.textContent = "Play";
      } else {
        timer = setInterval(step, 30);
        btn.textContent = "Pause";
      }
    });
  }
  redraw();
};
function boot(id, name, params, defaults, play) {
  var P = new Panel(id, defaults);
  var draw = M[name](P, params);
  P.run(draw, play);
}
"""


def half_up(v, dp):
    """A figure rounded to dp decimals, halves away from nought, as _fmt
    writes it (a whole number where dp is 0)."""
    x = float(_fmt(v, dp))
    return int(x) if dp == 0 else x


def _fmt(v, dp):
    """A figure to dp decimals, halves away from nought, as the page's fx
    writes it: read at twelve significant figures first, so that a half
    worked in binary (6.835 held as 6.83499...) rounds as the half it is."""
    d = Decimal(format(abs(float(v)), ".12g")).quantize(Decimal(1).scaleb(-dp), rounding=ROUND_HALF_UP)
    s = f"{d:.{dp}f}"
    return "-" + s if v < 0 and d != 0 else s


def control_html(pid, v):
    cid = f"{pid}-in-{v.key}"
    lab = f'<label for="{cid}">{html.escape(v.label)}</label>'
    shown = _fmt(v.value, v.dp)
    if v.sides and not v.options:
        # The side's word in the label, as a sided readout has it.
        before, after = (html.escape(part.strip()) for part in v.label.split("{side}"))
        shown, word = v.words(v.value)
        lab = (f'<label for="{cid}">{before} <span class="side" id="{cid}-s" '
               f'data-sides="{html.escape("|".join(v.sides))}">{html.escape(word)}</span> {after}</label>')
    if v.options:
        opts = "".join(
            f'<option value="{val}"{" selected" if val == v.value else ""}>{html.escape(t)}</option>'
            for val, t in v.options)
        return f'<div class="ctrl">{lab}<select id="{cid}" data-k="{v.key}">{opts}</select></div>'
    return (f'<div class="ctrl">{lab}<input type="range" id="{cid}" data-k="{v.key}" '
            f'min="{v.lo:g}" max="{v.hi:g}" step="{v.step:g}" value="{v.value:g}" data-dp="{v.dp}">'
            f'<output class="val" id="{cid}-v" for="{cid}">{shown}</output></div>')


def readout_html(pid, r):
    label = html.escape(r.label)
    if r.sides:
        before, after = (html.escape(part.strip()) for part in r.label.split("{side}"))
        words = html.escape("|".join(r.sides))
        label = (f'{before} <span class="side" id="{pid}-s-{r.key}" data-sides="{words}">{html.escape(r.sides[1])}</span>'
                 f' {after}')
    return (f'<div class="row"><span class="k">{label}</span>'
            f'<span class="val" id="{pid}-r-{r.key}">0</span></div>')


def js_value(obj):
    return json.dumps(obj, separators=(",", ":"), sort_keys=True, ensure_ascii=False)
