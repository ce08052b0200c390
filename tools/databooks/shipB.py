"""Ship B: the 21 printed tables of the 57000 DWT bulk carrier's data book.

Ship B is a single-deck bulk carrier, LBP 185.000 m, breadth 32.260 m, depth
18.000 m, summer draught 12.900 m, with five cargo holds between the engine
room and the collision bulkhead (No. 3 hold also serves as the heavy-weather
ballast hold), hopper and topside tanks beside every hold, and hatch coamings
2.10 m high under hatch covers 0.40 m deep.

Every figure is worked from one hull model (``half_breadth``) by the shared
integrator in hull.py:

* upright hydrostatics at even keel in 0.05 m steps of draught;
* KN by inclining the hull at constant volume, fixed trim, with the deck,
  the hatch coamings and covers, the poop and the forecastle as the closed
  watertight envelope (``ShipBHull.section_polygon``).  The three columns the
  errata concern (30, 40 and 80 degrees) are drawn through the figures the
  book prints round 12.5 to 13.2 m by a small correction that is smooth in
  draught and in heel (``kn_correction``); the other columns take the same
  correction interpolated in heel, so each row stays one smooth curve;
* hold, hopper, topside, double-bottom, peak and engine-room tanks as the hull
  space inside their boundaries;
* the maximum KG from the intact stability criteria of the 2008 IS Code
  (areas 0.055 / 0.090 / 0.030 m rad, GZ 0.20 m at 30 degrees or beyond,
  maximum GZ at 25 degrees or beyond, GM 0.15 m), the angle of flooding
  governing the areas where it lies below 40 degrees;
* the allowable grain heeling moments from the Grain Code's criteria (heel at
  most 12 degrees, residual area 0.075 m rad, GM 0.30 m) with the heeling arm
  falling to 0.8 of its upright value at 40 degrees;
* the grain shift moments by shifting the grain surface in the hold section,
  15 degrees in the voids of a filled, trimmed hold (void depth 0.60 m under
  the deck clear of the hatchway) and 25 degrees in a partly filled hold; the
  transverse moments are multiplied by 1.06 and 1.12 for the vertical
  component, so the printed figures already carry that allowance.  Ullages
  are measured down from the top of the hatch coaming; at 0.00 m the grain
  lies against the hatch covers and the row carries the full, trimmed hold's
  moment;
* the hold capacities by height on the same levels as the ullages, so that
  every partly filled row stands on a printed row of its capacity table.

The KN correction stands for what the simple hull leaves out (deck camber,
sheer, bulwarks and the round of the gunwale); it is nil up to 20 degrees,
about 0.11 m at 30 degrees and 0.15 m from 40 degrees on.

``tables()`` returns the tables keyed by name in the form csvout.py describes.
The output is deterministic.  Run ``python3 tools/databooks/generate.py --only
shipB`` to write them (running this file does the same).
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import hull as H  # noqa: E402
import judge  # noqa: E402
from csvout import Printed, round_half_up  # noqa: E402

# ---------------------------------------------------------------- particulars

LBP = 185.0
LOA = 190.0
BREADTH = 32.26
DEPTH = 18.0
HALF = 0.5 * BREADTH
SUMMER_DRAUGHT = 12.9
DEADWEIGHT = 57000
LIGHT_KG = 9.9
LIGHT_LCG = 80.85
FRAME = 0.8

SALT = 1.025

# Hull form.  Waterlines: a parallel middle body between an aft shoulder xa(z)
# and a forward shoulder xf(z), an entrance 1 - u**pf and a run
# 1 - (1 - s) u**pa, u running from the shoulder to the stem or sternpost; the
# counter gives a transom of breadth s at the AP above z = 11 m.  Sections: a
# bilge radius of 1.6 m amidships, growing towards the ends.
FORM = {
    "xf0": 164.4, "xf1": -24.4, "pf0": 1.40, "pf1": 2.41,
    "xa0": 59.5, "xa1": -39.8, "pa0": 1.10, "pa1": 1.70,
    "bilge": 1.6, "bilge_ends": 12.36, "transom_z": 11.0, "transom": 0.55,
    "sternpost": 6.0,
}


def _waterline_fraction(x, z):
    f = FORM
    zz = z / 13.0
    xf = f["xf0"] + f["xf1"] * zz
    pf = f["pf0"] + f["pf1"] * zz
    xa = f["xa0"] + f["xa1"] * zz
    pa = f["pa0"] + f["pa1"] * zz
    x0 = f["sternpost"] * max(0.0, 1.0 - z / f["transom_z"])
    if z > f["transom_z"]:
        s = f["transom"] * min(1.0, (z - f["transom_z"]) / (DEPTH - f["transom_z"]))
    else:
        s = 0.0
    if x > xf:
        u = min(1.0, (x - xf) / (LBP - xf))
        return 1.0 - u ** pf
    if x < xa:
        if x <= x0:
            return s
        u = (xa - x) / (xa - x0)
        return 1.0 - (1.0 - s) * u ** pa
    return 1.0


def half_breadth(x, z):
    """Half-breadth of the moulded hull (m) at x forward of the AP, z above base."""
    y = HALF * max(0.0, _waterline_fraction(x, z))
    r = FORM["bilge"] + FORM["bilge_ends"] * (1.0 - _waterline_fraction(x, 13.0))
    if z < r:
        y = y - r + math.sqrt(max(0.0, r * r - (r - z) ** 2))
    return max(0.0, y)


# ---------------------------------------------------------------- arrangement

INNER_BOTTOM = 1.80
HOPPER_Y = 10.50          # half-breadth of the flat inner bottom
HOPPER_SLOPE = 45.0       # degrees
TOPSIDE_SLOPE = 30.0      # degrees
COAMING = 2.10            # coaming height above the deck; holds measured to its top
COVER = 0.40              # hatch cover depth above the coaming (watertight envelope only)
CENTRE_GIRDER_TANK = 3.2  # half-breadth of the centre double-bottom tanks
VOID_DEPTH = 0.60         # void under the deck clear of the hatchway, filled hold

# Holds, aft to forward: number, frames, hatch length, hatch half-breadth
# (the topside tanks meet the deck at the hatch side).
HOLDS = [
    (1, 182, 215, 18.4, 8.0),
    (2, 147, 182, 20.8, 9.0),
    (3, 109, 147, 22.4, 9.0),
    (4, 73, 109, 21.6, 9.0),
    (5, 39, 73, 20.0, 9.0),
]
POOP = (0.0, 28.0, 2.80)
FORECASTLE = (173.0, LBP, 2.60)


class Hold:
    def __init__(self, number, fr_aft, fr_fwd, hatch_length, hatch_half):
        self.number = number
        self.frames = f"{fr_aft}-{fr_fwd}"
        self.x0 = fr_aft * FRAME
        self.x1 = fr_fwd * FRAME
        mid = 0.5 * (self.x0 + self.x1)
        self.hx0 = mid - 0.5 * hatch_length
        self.hx1 = mid + 0.5 * hatch_length
        self.hatch_half = hatch_half
        self.top = DEPTH + COAMING

    @property
    def name(self):
        return f"No. {self.number} Hold"

    def zones(self):
        """(x0, x1, hatchway) pieces of the hold along its length."""
        return [(self.x0, self.hx0, False), (self.hx0, self.hx1, True), (self.hx1, self.x1, False)]

    def section(self, x, hatchway):
        """Closed outline of the hold at x, with the hatchway when it has one."""
        poly = hull_model().section_polygon_bare(x)
        th = math.tan(math.radians(HOPPER_SLOPE))
        tt = math.tan(math.radians(TOPSIDE_SLOPE))
        b = self.hatch_half
        poly = H.clip_halfplane(poly, 0.0, -1.0, -INNER_BOTTOM)
        poly = H.clip_halfplane(poly, th, -1.0, th * HOPPER_Y - INNER_BOTTOM)
        poly = H.clip_halfplane(poly, -th, -1.0, th * HOPPER_Y - INNER_BOTTOM)
        poly = H.clip_halfplane(poly, tt, 1.0, DEPTH + tt * b)
        poly = H.clip_halfplane(poly, -tt, 1.0, DEPTH + tt * b)
        poly = _dedupe(poly)
        if hatchway:
            poly = _insert_on_top(poly, DEPTH, b, self.top)
        return poly


def _dedupe(poly):
    out = []
    for p in poly:
        if not out or abs(p[0] - out[-1][0]) > 1e-9 or abs(p[1] - out[-1][1]) > 1e-9:
            out.append(p)
    while len(out) > 1 and abs(out[0][0] - out[-1][0]) < 1e-9 and abs(out[0][1] - out[-1][1]) < 1e-9:
        out.pop()
    return out


def _insert_on_top(poly, z, b, top):
    """Raise the part |y| <= b of the polygon's top edge at level z to `top`."""
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        if abs(p[1] - z) < 1e-9 and abs(q[1] - z) < 1e-9 and p[0] >= b - 1e-9 and q[0] <= -b + 1e-9:
            insert = []
            if p[0] > b + 1e-9:
                insert.append((b, z))
            insert += [(b, top), (-b, top)]
            if q[0] < -b - 1e-9:
                insert.append((-b, z))
            return poly[:i + 1] + insert + poly[i + 1:]
    raise ValueError("section has no deck edge spanning the hatchway")


class ShipBHull(H.Hull):
    """The hull closed by its deck, hatch coamings with covers, poop and forecastle.

    Only the heeled (KN) calculation sees the erections; the upright
    hydrostatics stop below the deck and read the half-breadth directly.
    """

    def section_polygon_bare(self, x):
        return H.Hull.section_polygon(self, x)

    def section_polygon(self, x):
        poly = _dedupe(H.Hull.section_polygon(self, x))
        for x0, x1, height in (POOP, FORECASTLE):
            if x0 <= x <= x1:
                yd = max(0.0, self.half_breadth(x, DEPTH))
                if yd < 0.05:
                    return poly
                return _insert_on_top(poly, DEPTH, yd, DEPTH + height)
        for hold in holds():
            if hold.hx0 <= x <= hold.hx1:
                return _insert_on_top(poly, DEPTH, hold.hatch_half, DEPTH + COAMING + COVER)
        return poly


_CACHE = {}


def _memo(key, make):
    if key not in _CACHE:
        _CACHE[key] = make()
    return _CACHE[key]


def hull_model():
    return _memo("hull", lambda: ShipBHull(LBP, BREADTH, DEPTH, half_breadth, n_stations=41,
                                           dz=0.02, name="Ship B"))


def holds():
    return _memo("holds", lambda: [Hold(*h) for h in HOLDS])


# ---------------------------------------------------------------- small helpers

def frange(lo, hi, step):
    """lo, lo + step, ... up to hi inclusive, each rounded to 6 decimals."""
    n = int(round((hi - lo) / step))
    return [round(lo + k * step, 6) for k in range(n + 1)]


def _pchip(xs, ys, d0=None):
    """Monotone piecewise-cubic Hermite interpolant; d0 fixes the first slope."""
    n = len(xs)
    h = [xs[i + 1] - xs[i] for i in range(n - 1)]
    delta = [(ys[i + 1] - ys[i]) / h[i] for i in range(n - 1)]
    d = [0.0] * n
    for i in range(1, n - 1):
        if delta[i - 1] * delta[i] <= 0:
            d[i] = 0.0
        else:
            w1 = 2 * h[i] + h[i - 1]
            w2 = h[i] + 2 * h[i - 1]
            d[i] = (w1 + w2) / (w1 / delta[i - 1] + w2 / delta[i])
    d[0] = delta[0] if d0 is None else d0
    d[-1] = delta[-1]

    def f(x):
        if x <= xs[0]:
            return ys[0] + d[0] * (x - xs[0]) if d0 is None else ys[0]
        if x >= xs[-1]:
            return ys[-1]
        i = 0
        while x > xs[i + 1]:
            i += 1
        t = (x - xs[i]) / h[i]
        h00 = (1 + 2 * t) * (1 - t) ** 2
        h10 = t * (1 - t) ** 2
        h01 = t * t * (3 - 2 * t)
        h11 = t * t * (t - 1)
        return h00 * ys[i] + h10 * h[i] * d[i] + h01 * ys[i + 1] + h11 * h[i] * d[i + 1]
    return f


class Spline:
    """Natural cubic spline through (x, y) points."""

    def __init__(self, xs, ys):
        n = len(xs)
        self.x, self.y = list(xs), list(ys)
        m = [0.0] * n
        if n > 2:
            a = [0.0] * n
            b = [0.0] * n
            c = [0.0] * n
            r = [0.0] * n
            for i in range(1, n - 1):
                h0 = xs[i] - xs[i - 1]
                h1 = xs[i + 1] - xs[i]
                a[i], b[i], c[i] = h0, 2 * (h0 + h1), h1
                r[i] = 6 * ((ys[i + 1] - ys[i]) / h1 - (ys[i] - ys[i - 1]) / h0)
            for i in range(2, n - 1):
                w = a[i] / b[i - 1]
                b[i] -= w * c[i - 1]
                r[i] -= w * r[i - 1]
            for i in range(n - 2, 0, -1):
                m[i] = (r[i] - c[i] * m[i + 1]) / b[i]
        self.m = m

    def __call__(self, x):
        xs, ys, m = self.x, self.y, self.m
        if x <= xs[0]:
            return ys[0]
        if x >= xs[-1]:
            return ys[-1]
        lo, hi = 0, len(xs) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if xs[mid] > x:
                hi = mid
            else:
                lo = mid
        h = xs[hi] - xs[lo]
        a = (xs[hi] - x) / h
        b = (x - xs[lo]) / h
        return a * ys[lo] + b * ys[hi] + ((a ** 3 - a) * m[lo] + (b ** 3 - b) * m[hi]) * h * h / 6.0


def _simpson_fn(f, a, b, n=60):
    if b <= a:
        return 0.0
    n += n % 2
    h = (b - a) / n
    return H.simpson([f(a + k * h) for k in range(n + 1)], h)


# ---------------------------------------------------------------- hydrostatics

HYDRO_DRAUGHTS = frange(5.0, 13.5, 0.05)


def upright(t):
    return _memo(("up", round(t, 6)), lambda: hull_model().upright(t))


def summer_displacement():
    """The printed displacement of the summer draught's row."""
    return int(round(upright(SUMMER_DRAUGHT).displacement))


def light_displacement():
    return summer_displacement() - DEADWEIGHT


def draught_at(w):
    """Even-keel draught (m) at a salt-water displacement w (t)."""
    return hull_model().draught_for_volume(w / SALT)


def hydrostatics():
    header = [("draught_m", 2), ("displacement_sw_t", 0), ("deadweight_t", 0),
              ("tpc_sw_t_per_cm", 2), ("mctc_sw_tm_per_cm", 1), ("kmt_m", 3), ("kb_m", 3),
              ("kml_m", 2), ("lcb_foap_m", 2), ("lcf_foap_m", 2)]
    light = light_displacement()
    rows = []
    for t in HYDRO_DRAUGHTS:
        u = upright(t)
        rows.append([t, u.displacement, u.displacement - light, u.tpc, u.mctc, u.kmt, u.kb,
                     u.kml, u.lcb, u.lcf])
    return header, rows


# ---------------------------------------------------------------- KN

KN_ANGLES = [10, 20, 30, 40, 50, 60, 70, 80, 90]
KN_DRAUGHTS = frange(5.0, 13.5, 0.1)

# The printed figures round the misprints: the true column values at 12.5 to
# 13.2 m (at the misprinted rows, the figure that fits).
KN_PINS = {
    30: [6.947, 6.920, 6.893, 6.866, 6.839, 6.812, 6.785, 6.758],
    40: [8.687, 8.654, 8.622, 8.589, 8.556, 8.523, 8.490, 8.457],
    80: [10.713, 10.704, 10.695, 10.686, 10.677, 10.668, 10.659, 10.650],
}
PIN_DRAUGHTS = [12.5, 12.6, 12.7, 12.8, 12.9, 13.0, 13.1, 13.2]
PIN_CENTRE = 12.85
PIN_SPREAD = 2.0

# The misprinted cells, written as the book prints them.
KN_MISPRINTS = {
    (12.9, 40): "6.556", (13.0, 40): "6.523", (13.1, 40): "6.490", (13.2, 40): "6.457",
    (12.9, 80): "10.596", (13.0, 80): "10.506", (13.1, 80): "10.416", (13.2, 80): "10.326",
    (13.2, 30): "6.785",
}


def kn_model(t, phi):
    """KN (m) of the hull model at draught t, heel phi (degrees)."""
    def make():
        if phi == 0:
            return 0.0
        return hull_model().kn(upright(t).volume, phi)
    return _memo(("kn", round(t, 6), round(phi, 6)), make)


def _g(t):
    return PIN_SPREAD * math.tanh((t - PIN_CENTRE) / PIN_SPREAD)


def _solve3(m, r):
    """Solve the 3 x 3 system m x = r (Cramer's rule)."""
    def det(a):
        return (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
                - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    d = det(m)
    out = []
    for j in range(3):
        a = [row[:] for row in m]
        for i in range(3):
            a[i][j] = r[i]
        out.append(det(a) / d)
    return out


def kn_correction():
    """Functions (A, B, C) of heel: KN = model + A + B g(T) + C g(T)^2.

    A, B and C are fitted by least squares to the printed figures of the 30, 40
    and 80 degree columns at 12.5 to 13.2 m, and interpolated in heel between
    those angles (monotone cubic, nil up to 20 degrees, where the deck edge is
    still dry or just awash, and constant beyond 80).
    g(T) runs with the draught through the printed rows and levels off away
    from them, so the correction never grows without bound.
    """
    def make():
        coef = {}
        gs = [_g(t) for t in PIN_DRAUGHTS]
        basis = [[1.0, g, g * g] for g in gs]
        for phi, pins in KN_PINS.items():
            r = [p - kn_model(t, phi) for p, t in zip(pins, PIN_DRAUGHTS)]
            m = [[sum(b[i] * b[j] for b in basis) for j in range(3)] for i in range(3)]
            v = [sum(b[i] * x for b, x in zip(basis, r)) for i in range(3)]
            coef[phi] = _solve3(m, v)
        knots = [10.0, 20.0, 30.0, 40.0, 80.0, 90.0]
        fns = []
        for k in range(3):
            vals = [0.0, 0.0, coef[30][k], coef[40][k], coef[80][k], coef[80][k]]
            fns.append(_pchip(knots, vals, d0=0.0))

        def part(f):
            return lambda phi: 0.0 if phi <= 10.0 else f(phi)
        return tuple(part(f) for f in fns)
    return _memo("kncorr", make)


def kn_book(t, phi):
    """KN (m) as the book tabulates it: the model with its correction."""
    a_of, b_of, c_of = kn_correction()
    g = _g(t)
    return kn_model(t, phi) + a_of(phi) + b_of(phi) * g + c_of(phi) * g * g


def kn_values(as_printed=True):
    """The KN table; with as_printed False, the misprinted cells hold the figure that fits."""
    header = [("draught_m", 2)] + [(f"kn_{a}deg_m", 3) for a in KN_ANGLES]
    rows = []
    pins = {(t, phi): KN_PINS[phi][i] for phi in KN_PINS for i, t in enumerate(PIN_DRAUGHTS)}
    for t in KN_DRAUGHTS:
        row = [t]
        for phi in KN_ANGLES:
            v = kn_book(t, phi)
            key = (round(t, 1), phi)
            if key in pins:
                if abs(v - pins[key]) > 0.0011:
                    raise ValueError(f"KN {phi} at {t}: curve {v:.4f} far from the printed {pins[key]}")
                v = pins[key]
            if as_printed and key in KN_MISPRINTS:
                v = Printed(KN_MISPRINTS[key])
            row.append(v)
        rows.append(row)
    return header, rows


# ---------------------------------------------------------------- stability curves

CURVE_ANGLES = [0.0, 5.0, 10.0, 15.0, 20.0, 25.0, 30.0, 35.0, 40.0, 45.0, 50.0, 55.0,
                60.0, 65.0, 70.0, 75.0, 80.0, 85.0, 90.0]


def kn_curve(t):
    """The book's KN against heel at draught t, as a spline through 5 degree points."""
    return _memo(("kncurve", round(t, 6)),
                 lambda: Spline(CURVE_ANGLES, [kn_book(t, a) for a in CURVE_ANGLES]))


def _area(gz, a, b):
    """Area under gz (m) from a to b degrees, in metre radians."""
    return _simpson_fn(gz, a, b, n=max(2, int(math.ceil((b - a) / 0.5)))) * math.pi / 180.0


# ---------------------------------------------------------------- flooding angle

# The lowest unprotected openings: the engine-room ventilators on the poop
# deck, 2.4 m high, 12.4 m off the centreline.
VENT_Y = 12.4
VENT_Z = DEPTH + POOP[2] + 2.4
FLOOD_DRAUGHTS = frange(5.0, 13.5, 0.5)


FLOOD_SEARCH = (20.0, 89.0)


def flooding_angle_at(t):
    def make():
        lo, hi = FLOOD_SEARCH
        angle = hull_model().immersion_angle(upright(t).volume, VENT_Y, VENT_Z, lo, hi, steps=30)
        # The search answers its lower end only when the point is wet from the start.
        if angle == lo:
            raise ValueError(f"the ventilators are awash below {lo} degrees at {t} m")
        return angle
    return _memo(("flood", round(t, 6)), make)


def flooding_angle_interp(t):
    """The angle as a reader takes it from the table: linear between rows."""
    ts = FLOOD_DRAUGHTS
    if t <= ts[0]:
        return round_half_up(flooding_angle_at(ts[0]), 1)
    for a, b in zip(ts, ts[1:]):
        if a <= t <= b:
            fa = round_half_up(flooding_angle_at(a), 1)
            fb = round_half_up(flooding_angle_at(b), 1)
            return fa + (t - a) / (b - a) * (fb - fa)
    return round_half_up(flooding_angle_at(ts[-1]), 1)


def flooding_angle():
    header = [("draught_m", 2), ("angle_of_flooding_deg", 1)]
    return header, [[t, flooding_angle_at(t)] for t in FLOOD_DRAUGHTS]


# ---------------------------------------------------------------- IMO limits

IMO_DISPLACEMENTS = list(range(25000, 70001, 2500))


def max_kg_at(w):
    """Largest KG meeting the intact stability criteria at displacement w."""
    t = draught_at(w)
    kn = kn_curve(t)
    km = kmt_at(t)
    upper = min(40.0, flooding_angle_interp(t))

    def sin(a):
        return math.sin(math.radians(a))
    limits = []
    # Areas are linear in KG: A = int KN - KG int sin.
    for a, b, need in ((0.0, 30.0, 0.055), (0.0, upper, 0.090), (30.0, upper, 0.030)):
        ikn = _area(kn, a, b)
        isin = _area(sin, a, b)
        limits.append((ikn - need) / isin)
    limits.append(km - 0.15)

    def gz_ok(kg):
        best = max(kn(a) - kg * sin(a) for a in frange(30.0, 90.0, 0.5))
        return best >= 0.20

    def peak_ok(kg):
        angles = frange(0.0, 90.0, 0.1)
        vals = [kn(a) - kg * sin(a) for a in angles]
        i = max(range(len(vals)), key=lambda k: vals[k])
        return angles[i] >= 25.0
    for test in (gz_ok, peak_ok):
        lo, hi = 0.0, km
        if test(hi):
            limits.append(hi)
            continue
        for _ in range(50):
            mid = 0.5 * (lo + hi)
            if test(mid):
                lo = mid
            else:
                hi = mid
        limits.append(lo)
    return min(limits), km


def kmt_at(t):
    return upright(t).kmt


def book_km_at(w):
    """KM at displacement w as the criteria solver reads it: the printed hydrostatic
    rows interpolated on displacement, to the table's three decimals."""
    return judge.examiner_round(judge.Printed(*hydrostatics()).at("displacement_sw_t", w, "kmt_m"), 3)


def criteria_reading(w, as_printed=True):
    """(KN column, KM, flooding angle) at displacement w as the criteria solver reads the
    printed tables: the draught linear on displacement in the hydrostatics, each KN column
    linear on that draught between the printed rows (misprinted cells as printed, or with
    as_printed False on the figure that fits), KM linear and then read to the table's three
    decimals, the flooding angle linear on the draught."""
    def make():
        hydro = judge.Printed(*hydrostatics())
        t = hydro.at("displacement_sw_t", w, "draught_m")
        kn = judge.Printed(*kn_values(as_printed))
        kns = [kn.at("draught_m", t, f"kn_{a}deg_m") for a in KN_ANGLES]
        flood = judge.Printed(*flooding_angle()).at("draught_m", t, "angle_of_flooding_deg")
        return kns, book_km_at(w), flood
    return _memo(("criteria_reading", round(w, 6), as_printed), make)


def criteria_pass(w, kg, as_printed=True):
    """Whether the criteria solver passes KG at w on the full-precision chain it judges
    (`judge.intact_ok`, exact), the printed tables read as `criteria_reading` reads them."""
    kns, km, flood = criteria_reading(w, as_printed)
    return judge.intact_ok(KN_ANGLES, kns, kg, km, flood, chain="exact")


def printed_max_kg(w):
    """The largest KG in whole millimetres that the criteria solver passes at w on the
    KN cells as printed. The full-precision chain falls as KG rises, so every lower KG
    passes and the millimetre above fails. A row whose KN reading runs through a
    misprinted cell is set on the printed cells too: the table keeps the misprint and
    the criteria read it, so a row set on the figure that fits would pass what they fail."""
    _, km, _ = criteria_reading(w)
    limit = judge.largest(lambda kg: criteria_pass(w, kg), 0.0, km)
    mm = math.floor(limit * 1000.0 + 1e-6)
    while mm > 0 and not criteria_pass(w, mm / 1000.0):
        mm -= 1
    return mm / 1000.0


def on_least_gm(w):
    """KM less the criteria's least GM of 0.15 m, KM read as the criteria solver reads it:
    where the straight line between two rows stands above it, the maximum KG reader takes it."""
    return book_km_at(w) - 0.15


def line_inside(ws, kgs, steps=20):
    """The rows brought down a millimetre at a time until every reading between two rows
    (the straight line, or KM - 0.15 where that is lower) passes the criteria at each
    twentieth of the interval: where the line fails, the row nearer the point comes down."""
    kgs = list(kgs)
    lowered = True
    while lowered:
        lowered = False
        for i in range(len(ws) - 1):
            k = 1
            while k < steps:
                f = k / steps
                w = ws[i] + f * (ws[i + 1] - ws[i])
                reading = min(kgs[i] + f * (kgs[i + 1] - kgs[i]), on_least_gm(w))
                if criteria_pass(w, reading):
                    k += 1
                    continue
                j = i if f < 0.5 else i + 1
                kgs[j] = round(kgs[j] - 0.001, 3)
                lowered = True
    return kgs


def imo_limits():
    """The maximum KG at each displacement: the hull's own limit (`max_kg_at`), brought
    down to the limit the criteria solver finds on the printed tables where that is
    lower, so that every KG up to the row passes there, and further where the straight
    line to a neighbouring row would stand above the criteria (`line_inside`). The least
    GM is the printed KM less the maximum KG."""
    header = [("displacement_t", 0), ("draught_m", 2), ("max_kg_m", 3), ("min_gm_m", 3)]
    ws = IMO_DISPLACEMENTS
    kgs = [min(round_half_up(max_kg_at(w)[0], 3), printed_max_kg(w)) for w in ws]
    kgs = line_inside(ws, kgs)
    return header, [[w, draught_at(w), kg, book_km_at(w) - kg] for w, kg in zip(ws, kgs)]


# ---------------------------------------------------------------- grain: allowable moments

GRAIN_DISPLACEMENTS = list(range(40000, 70001, 2500))
GRAIN_VCGS = [10.0, 10.5, 11.0, 11.5, 12.0, 12.5, 13.0]


def allowable_grain_moment(w, vcg):
    """Largest grain heeling moment (t m) the Grain Code's criteria allow."""
    t = draught_at(w)
    kn = kn_curve(t)
    km = kmt_at(t)
    if km - vcg < 0.30:
        return 0.0
    theta_f = flooding_angle_interp(t)

    def gz(a):
        return kn(a) - vcg * math.sin(math.radians(a))

    def arm(l0, a):
        return l0 * (1.0 - 0.2 * a / 40.0)

    def heel(l0):
        lo, hi = 0.0, 40.0
        if gz(hi) - arm(l0, hi) < 0:
            return None
        for _ in range(50):
            mid = 0.5 * (lo + hi)
            if gz(mid) - arm(l0, mid) < 0:
                lo = mid
            else:
                hi = mid
        return 0.5 * (lo + hi)

    def residual_ok(l0):
        h = heel(l0)
        if h is None:
            return False
        top = min(40.0, theta_f)
        angles = frange(h, top, (top - h) / 200.0) if top > h else [h]
        diffs = [gz(a) - arm(l0, a) for a in angles]
        i = max(range(len(diffs)), key=lambda k: diffs[k])
        end = angles[i] if diffs[-1] < diffs[i] else top
        area = _area(lambda a: gz(a) - arm(l0, a), h, end)
        return area >= 0.075
    by_heel = gz(12.0) / 0.94
    lo, hi = 0.0, by_heel
    if not residual_ok(hi):
        for _ in range(50):
            mid = 0.5 * (lo + hi)
            if residual_ok(mid):
                lo = mid
            else:
                hi = mid
        by_heel = lo
    return max(0.0, by_heel * w)


def allowable_grain_shift_moments():
    header = [("displacement_t", 0)] + [(f"allowable_heeling_moment_tm_at_vcg_{v:.1f}m", 0)
                                         for v in GRAIN_VCGS]
    rows = []
    for w in GRAIN_DISPLACEMENTS:
        rows.append([w] + [allowable_grain_moment(w, v) for v in GRAIN_VCGS])
    return header, rows


# ---------------------------------------------------------------- holds

def _stations(x0, x1, n=7):
    h = (x1 - x0) / (n - 1)
    return [x0 + k * h for k in range(n)], h


def hold_sections(hold):
    def make():
        out = []
        for x0, x1, hatch in hold.zones():
            xs, h = _stations(x0, x1)
            out.append((xs, h, [hold.section(x, hatch) for x in xs]))
        return out
    return _memo(("holdsec", hold.number), make)


def hold_fill(hold, z):
    """(volume, lcg, kg, i_mom) of the hold filled to level z."""
    vol = mx = mz = inert = 0.0
    for xs, h, polys in hold_sections(hold):
        areas, axs, azs, ws = [], [], [], []
        for x, poly in zip(xs, polys):
            a, _, cz, w = H.filled_section(poly, z, max(p[1] for p in poly) - 1e-9)
            areas.append(a)
            axs.append(a * x)
            azs.append(a * cz)
            ws.append(w ** 3 / 12.0)
        vol += H.simpson(areas, h)
        mx += H.simpson(axs, h)
        mz += H.simpson(azs, h)
        inert += H.simpson(ws, h)
    if vol <= 0:
        return 0.0, 0.5 * (hold.x0 + hold.x1), z, inert
    return vol, mx / vol, mz / vol, inert


def _shift_moment(poly, z, angle):
    """Transverse volumetric moment (m3 per m) of grain at level z when its surface tilts."""
    part = H.clip_halfplane(poly, 0.0, 1.0, z)
    if len(part) < 3:
        return 0.0
    a0, cy0, _ = H.polygon_area_centroid(part)
    top = max(p[1] for p in poly)
    if a0 <= 0 or z >= top - 1e-9:
        return 0.0
    k = math.tan(math.radians(angle))

    def area(c):
        p = H.clip_halfplane(poly, k, 1.0, c)
        return H.polygon_area_centroid(p) if len(p) >= 3 else (0.0, 0.0, 0.0)
    ys = [p[0] for p in poly]
    zs = [p[1] for p in poly]
    lo = min(zs) + k * min(ys) - 1.0
    hi = max(zs) + k * max(ys) + 1.0
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        if area(mid)[0] < a0:
            lo = mid
        else:
            hi = mid
    a, cy, _ = area(0.5 * (lo + hi))
    return a0 * abs(cy - cy0)


def hold_shift_moment(hold, z, angle, zones=None):
    """Transverse volumetric moment (m4) of the hold's grain at level z."""
    total = 0.0
    for (x0, x1, hatch), (xs, h, polys) in zip(hold.zones(), hold_sections(hold)):
        if zones is not None and hatch not in zones:
            continue
        total += H.simpson([_shift_moment(p, z, angle) for p in polys], h)
    return total


def hold_full(hold):
    return _memo(("holdfull", hold.number), lambda: hold_fill(hold, hold.top))


def full_hold_vhm(hold):
    """VHM (m4) of the filled, trimmed hold: the voids under the deck clear of the hatchway."""
    return 1.06 * hold_shift_moment(hold, DEPTH - VOID_DEPTH, 15.0, zones=(False,))


HOLD_HEIGHTS_STEP = 0.5


def hold_heights(hold):
    tops = frange(INNER_BOTTOM + 0.3, hold.top, HOLD_HEIGHTS_STEP)
    return [INNER_BOTTOM] + tops


def hold_capacity_by_height(hold):
    header = [("height_above_bl_m", 2), ("net_volume_m3", 1), ("kg_above_bl_m", 3), ("i_mom_m4", 0)]
    rows = []
    for z in hold_heights(hold):
        if z <= INNER_BOTTOM + 1e-9:
            _, _, _, inert = hold_fill(hold, INNER_BOTTOM + 1e-6)
            rows.append([z, 0.0, z, inert])
            continue
        v, _, kg, inert = hold_fill(hold, z)
        rows.append([z, v, kg, inert])
    return header, rows


ULLAGES = frange(0.0, 14.0, 0.5)


def grain_partly_filled(hold):
    """Grain by ullage from the coaming top; at 0.00 m the hold is full and trimmed."""
    header = [("ullage_m", 2), ("grain_volume_m3", 0), ("cgz_m", 3), ("grmv_m4", 0)]
    rows = []
    for u in ULLAGES:
        z = round(hold.top - u, 6)
        if u == 0.0:
            v, _, kg, _ = hold_full(hold)
            rows.append([u, v, kg, full_hold_vhm(hold)])
            continue
        v, _, kg, _ = hold_fill(hold, z)
        rows.append([u, v, kg, 1.12 * hold_shift_moment(hold, z, 25.0)])
    return header, rows


def bale_capacity(hold):
    """Bale capacity: the grain capacity less the spaces between the side frames
    and under the hatch-end beams, taken as 3 per cent."""
    return 0.97 * hold_full(hold)[0]


def cargo_hold_capacities():
    header = [("compartment", None), ("frames", None), ("grain_capacity_m3", 0),
              ("bale_capacity_m3", 0), ("lcg_foap_m", 2), ("kg_m", 2)]
    rows = []
    for hold in sorted(holds(), key=lambda h: h.number):
        v, lcg, kg, _ = hold_full(hold)
        rows.append([hold.name, hold.frames, v, bale_capacity(hold), lcg, kg])
    return header, rows


def grain_shift_moments_full_holds():
    header = [("compartment", None), ("grain_capacity_m3", 0), ("kg_m", 2),
              ("volumetric_heeling_moment_m4", 0)]
    rows = []
    for hold in sorted(holds(), key=lambda h: h.number):
        v, _, kg, _ = hold_full(hold)
        rows.append([hold.name, v, kg, full_hold_vhm(hold)])
    return header, rows


# ---------------------------------------------------------------- tanks

def _space(x0, x1, clip, n=9):
    """Hull space between x0 and x1 cut by `clip(poly) -> poly`: (volume, lcg, tcg, kg, i).

    The free-surface second moment is that of the widest free surface the tank
    can have (the sum of w^3/12 over its length at the level where it is largest).
    """
    hl = hull_model()
    if n % 2 == 0:
        n += 1
    h = (x1 - x0) / (n - 1)
    xs = [x0 + k * h for k in range(n)]
    polys = [clip(hl.section_polygon_bare(x)) for x in xs]
    areas, my, mz, mx = [], [], [], []
    for x, poly in zip(xs, polys):
        if len(poly) >= 3:
            a, cy, cz = H.polygon_area_centroid(poly)
        else:
            a = cy = cz = 0.0
        areas.append(a)
        my.append(a * cy)
        mz.append(a * cz)
        mx.append(a * x)
    v = H.simpson(areas, h)
    zs = [p[1] for poly in polys for p in poly]
    zlo, zhi = min(zs), max(zs)
    best = 0.0
    for k in range(1, 40):
        z = zlo + (zhi - zlo) * k / 40.0
        best = max(best, H.simpson([H.chord_at(p, z) ** 3 / 12.0 if len(p) >= 3 else 0.0
                                    for p in polys], h))
    return v, H.simpson(mx, h) / v, H.simpson(my, h) / v, H.simpson(mz, h) / v, best


def _box_clip(y0, y1, z0, z1):
    return lambda poly: H.clip_box(poly, y0, y1, z0, z1)


def _hopper_clip(poly):
    th = math.tan(math.radians(HOPPER_SLOPE))
    p = H.clip_halfplane(poly, -1.0, 0.0, 0.0)
    p = H.clip_halfplane(p, 0.0, -1.0, -INNER_BOTTOM)
    return H.clip_halfplane(p, -th, 1.0, INNER_BOTTOM - th * HOPPER_Y)


def _topside_clip(b):
    tt = math.tan(math.radians(TOPSIDE_SLOPE))

    def clip(poly):
        p = H.clip_halfplane(poly, -1.0, 0.0, 0.0)
        return H.clip_halfplane(p, -tt, -1.0, -DEPTH - tt * b)
    return clip


WIDE = 40.0


def tank_list():
    """(name, liquid, x0, x1, clip) of every tank, starboard side only for a pair."""
    out = [("Fore Peak", "water ballast", 172.0, LBP, _box_clip(-WIDE, WIDE, 0.0, 13.0), None)]
    for hold in sorted(holds(), key=lambda h: h.number):
        n = hold.number
        x0, x1 = hold.x0, hold.x1
        centre = "fuel oil" if n in (3, 4) else "water ballast"
        out.append((f"No. {n} D.B. tank centre", centre, x0, x1,
                    _box_clip(-CENTRE_GIRDER_TANK, CENTRE_GIRDER_TANK, 0.0, INNER_BOTTOM), None))
        out.append((f"No. {n} D.B. tank", "water ballast", x0, x1,
                    _box_clip(CENTRE_GIRDER_TANK, WIDE, 0.0, INNER_BOTTOM), "pair"))
    for hold in sorted(holds(), key=lambda h: h.number):
        out.append((f"No. {hold.number} hopper tank", "water ballast", hold.x0, hold.x1,
                    _hopper_clip, "pair"))
    for hold in sorted(holds(), key=lambda h: h.number):
        out.append((f"No. {hold.number} topside tank", "water ballast", hold.x0, hold.x1,
                    _topside_clip(hold.hatch_half), "pair"))
    out += [
        ("After Peak", "water ballast", 0.0, 6.4, _box_clip(-WIDE, WIDE, 4.0, 14.0), None),
        ("Fresh water tank", "fresh water", 6.4, 12.0, _box_clip(4.0, WIDE, 12.0, DEPTH), "pair"),
        ("Fuel oil service tank starboard", "fuel oil", 17.6, 20.0,
         _box_clip(5.0, 8.6, 12.0, DEPTH), None),
        ("Fuel oil settling tank starboard", "fuel oil", 20.0, 22.4,
         _box_clip(5.0, 8.0, 12.0, DEPTH), None),
        ("Diesel oil tank", "diesel oil", 18.4, 22.4, _box_clip(9.0, WIDE, 12.0, DEPTH), "pair"),
        ("Fuel oil bunker tank", "fuel oil", 22.4, 31.2, _box_clip(8.0, WIDE, INNER_BOTTOM, DEPTH),
         "pair"),
    ]
    return out


def tank_capacities():
    header = [("tank", None), ("liquid", None), ("capacity_m3", 1), ("lcg_foap_m", 2),
              ("kg_m", 2), ("tcg_from_centreline_m", 2), ("free_surface_moment_of_inertia_m4", 0)]
    rows = []
    for name, liquid, x0, x1, clip, pair in tank_list():
        v, lcg, tcg, kg, inert = _space(x0, x1, clip)
        if pair:
            for side in ("port", "starboard"):
                rows.append([f"{name} {side}", liquid, v, lcg, kg, abs(tcg), inert])
        else:
            if name.endswith("centre") or "Peak" in name:
                tcg = 0.0
            rows.append([name, liquid, v, lcg, kg, abs(tcg), inert])
    return header, rows


# ---------------------------------------------------------------- principal dimensions, freeboard

FUEL_OIL_RD = 0.950
DIESEL_OIL_RD = 0.850


def principal_dimensions():
    header = [("item", None), ("value", 3), ("unit", None)]
    w = summer_displacement()
    rows = [
        ["length_overall", LOA, "m"],
        ["lbp", LBP, "m"],
        ["breadth_moulded", BREADTH, "m"],
        ["depth_moulded", DEPTH, "m"],
        ["summer_load_draught", SUMMER_DRAUGHT, "m"],
        ["summer_load_displacement", w, "t"],
        ["deadweight", DEADWEIGHT, "t"],
        ["light_displacement", light_displacement(), "t"],
        ["light_kg", LIGHT_KG, "m"],
        ["light_lcg_foap", LIGHT_LCG, "m"],
        ["frame_spacing", FRAME, "m"],
        # The oils the tank table names, by relative density (fresh water 1.000,
        # water ballast the sea's 1.025), so that an oil tank's capacity in
        # tonnes is known without the question stating it.
        ["fuel_oil_rd", FUEL_OIL_RD, ""],
        ["diesel_oil_rd", DIESEL_OIL_RD, ""],
    ]
    return header, rows


def _hydro_interp(t, column):
    """A reader's linear interpolation in the printed hydrostatic table."""
    header, rows = hydrostatics()
    j = [h[0] for h in header].index(column)
    dec = header[j][1]
    for a, b in zip(rows, rows[1:]):
        if a[0] <= t + 1e-9 and t <= b[0] + 1e-9:
            va, vb = round_half_up(a[j], dec), round_half_up(b[j], dec)
            return va + (t - a[0]) / (b[0] - a[0]) * (vb - va)
    raise ValueError(f"draught {t} outside the hydrostatic table")


def freeboard_marks():
    """(mark, season, draught, displacement) of each load line."""
    ws = summer_displacement()
    tpc = _hydro_interp(SUMMER_DRAUGHT, "tpc_sw_t_per_cm")
    fwa = round_half_up(ws / (4.0 * tpc), 0) / 1000.0
    step = round_half_up(SUMMER_DRAUGHT * 1000.0 / 48.0, 0) / 1000.0
    t_t = round(SUMMER_DRAUGHT + step, 3)
    t_w = round(SUMMER_DRAUGHT - step, 3)
    w_t = round_half_up(_hydro_interp(t_t, "displacement_sw_t"), 0)
    w_w = round_half_up(_hydro_interp(t_w, "displacement_sw_t"), 0)
    return [
        ("TF", "Tropical fresh", round(t_t + fwa, 3), w_t),
        ("F", "Fresh", round(SUMMER_DRAUGHT + fwa, 3), ws),
        ("T", "Tropical", t_t, w_t),
        ("S", "Summer", SUMMER_DRAUGHT, ws),
        ("W", "Winter", t_w, w_w),
    ]


def freeboard_data():
    header = [("mark", None), ("season", None), ("freeboard_mm", 0), ("draught_m", 3),
              ("displacement_t", 0), ("deadweight_t", 0)]
    light = light_displacement()
    rows = []
    for mark, season, t, w in freeboard_marks():
        rows.append([mark, season, round(DEPTH * 1000.0 - t * 1000.0), t, w, w - light])
    return header, rows


# ---------------------------------------------------------------- wind profile

# The lateral profile above the hull side, (x0, x1, z0, z1) blocks: the poop,
# the forecastle, the accommodation (five tiers), the funnel, the hatch
# coamings with their covers (added below) and the four deck cranes between
# the hatches.
HULL_ENDS = (-4.0, LOA - 4.0)
PROFILE_BLOCKS = [
    (HULL_ENDS[0], POOP[1], DEPTH, DEPTH + POOP[2]),
    (FORECASTLE[0], HULL_ENDS[1], DEPTH, DEPTH + FORECASTLE[2]),
    (4.0, 24.0, DEPTH + POOP[2], DEPTH + POOP[2] + 14.0),
    (10.0, 16.0, DEPTH + POOP[2] + 14.0, DEPTH + POOP[2] + 19.0),
]
CRANES = [(59.6, 4.0, DEPTH, DEPTH + 26.0), (88.0, 4.0, DEPTH, DEPTH + 26.0),
          (117.6, 4.0, DEPTH, DEPTH + 26.0), (146.0, 4.0, DEPTH, DEPTH + 26.0)]
WIND_DRAUGHTS = frange(5.0, 13.5, 0.5)


def wind_profile(t):
    """(area m2, centroid height above base m) of the profile above the waterline t."""
    blocks = [(HULL_ENDS[0], HULL_ENDS[1], t, DEPTH)] + list(PROFILE_BLOCKS)
    for hold in holds():
        blocks.append((hold.hx0, hold.hx1, DEPTH, DEPTH + COAMING + COVER))
    for xc, width, z0, z1 in CRANES:
        blocks.append((xc - 0.5 * width, xc + 0.5 * width, z0, z1))
    area = mom = 0.0
    for x0, x1, z0, z1 in blocks:
        a = (x1 - x0) * (z1 - z0)
        area += a
        mom += a * 0.5 * (z0 + z1)
    return area, mom / area


def wind_profile_data():
    header = [("draught_m", 2), ("profile_area_above_wl_m2", 0), ("lever_m", 3),
              ("moment_from_centre_of_underwater_part_m3", 0)]
    rows = []
    for t in WIND_DRAUGHTS:
        a, zc = wind_profile(t)
        lever = zc - t + 0.5 * t
        rows.append([t, a, lever, a * lever])
    return header, rows


# ---------------------------------------------------------------- the book

def tables():
    out = {
        "shipB_hydrostatics": hydrostatics(),
        "shipB_kn_values": kn_values(),
        "shipB_principal_dimensions": principal_dimensions(),
        "shipB_tank_capacities": tank_capacities(),
        "shipB_cargo_hold_capacities": cargo_hold_capacities(),
    }
    for hold in sorted(holds(), key=lambda h: h.number):
        out[f"shipB_hold{hold.number}_capacity_by_height"] = hold_capacity_by_height(hold)
    out["shipB_freeboard_data"] = freeboard_data()
    out["shipB_flooding_angle"] = flooding_angle()
    out["shipB_imo_intact_stability_limits"] = imo_limits()
    out["shipB_wind_profile_data"] = wind_profile_data()
    out["shipB_grain_shift_moments_full_holds"] = grain_shift_moments_full_holds()
    out["shipB_allowable_grain_shift_moments"] = allowable_grain_shift_moments()
    for hold in sorted(holds(), key=lambda h: h.number):
        out[f"shipB_grain_partly_filled_hold{hold.number}"] = grain_partly_filled(hold)
    return out


if __name__ == "__main__":
    import generate
    sys.exit(generate.main(["--only", "shipB"] + sys.argv[1:]))
