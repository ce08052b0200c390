"""Ship A: a general-cargo tween-decker, LBP 137.5 m, and her 12 printed tables.

The hull is built from waterlines: at each height z the half-breadth is the
midship half-breadth b(z) (a circular bilge of radius BILGE_R, wall-sided
above it) times an end shape over the aft body (AP to XA*L) and the fore body
(XF*L to FP), with a parallel middle body between.  Each end shape mixes a
fine form (1 - t^2)^3 and a full form 1 - t^6, t running from the parallel
body (0) to the perpendicular (1).  The two mixing weights at each height are
solved from a target waterplane fullness F(z) and centre of flotation LCF(z),
both quadratics in z, and those six coefficients are calibrated (Newton) so
that the integrated hull meets the book's figures:

    displacement 21789 t at 10.000 m and LCB 68.71 m there,
    19006 t and TPC 24.28 at the summer draught 8.867 m (Cb 0.7437 with
    B 20.45 m), LCF at midships at 5.6 m and 69.79 m at 1.6 m (LCF and LBP - LCF
    differ by at most 3 per cent at the docking draughts).

Above 9.8 m the waterline shape eases towards that of 10.18 m (wall-sided
to the deck), so that the end forms never bulge beyond the parallel body.
For KN the hull is closed by its sheered and cambered upper deck, poop and
forecastle (``ShipAHull``); the maximum KG is then judged on the printed KN
table by the solvers' own arithmetic (judge.py).
"""

import math
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from hull import (Box, Hull, check_weights, clip_halfplane, polygon_area_centroid,  # noqa: E402
                  simpson, waterline_hull)
from csvout import Printed, round_half_up  # noqa: E402
import judge  # noqa: E402

L = 137.5
B = 20.45
D = 11.80
SALT = 1.025
BILGE_R = 2.0
XA, XF = 0.35, 0.60

SUMMER_T = 8.867
SUMMER_W = 19006.0
LIGHT_W = 4430.0
LIGHT_KG = 8.50
LIGHT_LCG = 61.665

DB_TOP = 1.40          # inner bottom
TD_DECK = 8.80         # tween deck
COAMING_TOP = 13.30    # hatch coaming top (upper deck + 1.50 m)
HATCH_B = 10.0         # hatch width
FRAME = 0.75           # frame spacing, frame 0 at the AP


# The watertight envelope above the upper deck, which only the heeled (KN, deck
# edge and flooding) calculation sees: the standard parabolic sheer of the load
# line rules, 25 (L/3 + 10) mm at the AP and twice that at the FP, a parabolic
# deck camber of B/50 on the centreline, a poop 2.50 m high from the AP to
# station 5 (17.19 m, over the steering gear and the after accommodation) and
# a forecastle 2.40 m high from station 36 (123.75 m) to the FP.  Both
# erections are full-breadth and take the deck's sheer and camber.
SHEER_AP = 0.025 * (L / 3.0 + 10.0)       # 1.396 m
SHEER_FP = 0.050 * (L / 3.0 + 10.0)       # 2.792 m
CAMBER = B / 50.0                         # 0.409 m
POOP = (0, 5, 2.50)                       # stations from, to; height (m)
FORECASTLE = (36, 40, 2.40)


def sheer(x):
    """Rise of the upper deck at side above the moulded depth, x from the AP."""
    xm = 0.5 * L
    if x < xm:
        return SHEER_AP * ((xm - x) / xm) ** 2
    return SHEER_FP * ((x - xm) / xm) ** 2


class ShipAHull(Hull):
    """The hull closed by its sheered and cambered upper deck, poop and forecastle.

    The upright hydrostatics stop below the deck and the tanks are taken from
    the moulded section (``section_polygon``); only the heeled calculation sees
    the outlines above the deck at side (``envelope_polygon``)."""

    def envelope_polygon(self, x, erection=0.0):
        m = max(2, int(math.ceil(self.depth / self.section_dz)))
        zs = [self.depth * k / m for k in range(m + 1)]
        side = self.depth + sheer(x)
        rise = side - self.depth
        if rise > 1e-9:
            n = max(1, int(math.ceil(rise / self.section_dz)))
            zs += [self.depth + rise * k / n for k in range(1, n + 1)]
        star = [(max(0.0, self.half_breadth(x, z)), z) for z in zs]
        b = star[-1][0]
        if b < 0.05:
            return self.section_polygon(x)
        if erection > 0.0:
            star.append((b, side + erection))
        top = side + erection
        hb = 0.5 * self.breadth
        arc = []
        for k in range(1, 10):
            y = b * (1.0 - 2.0 * k / 10.0)
            arc.append((y, top + CAMBER * ((b / hb) ** 2 - (y / hb) ** 2)))
        port = [(-y, z) for (y, z) in reversed(star)]
        poly = star + arc + port
        clean = []
        for p in poly:
            if not clean or abs(p[0] - clean[-1][0]) > 1e-12 or abs(p[1] - clean[-1][1]) > 1e-12:
                clean.append(p)
        return clean

    def station_outlines(self, k):
        x = self.xs[k]
        for first, last, height in (POOP, FORECASTLE):
            if first < k < last:
                return [(1.0, self.envelope_polygon(x, height))]
            if k in (first, last):
                # An erection ending at a station: half of each outline there
                # makes Simpson's rule take the erection's length exactly.  At a
                # perpendicular the erection runs on beyond it.
                if k in (0, self.n - 1):
                    return [(1.0, self.envelope_polygon(x, height))]
                return [(0.5, self.envelope_polygon(x, height)), (0.5, self.envelope_polygon(x))]
        return [(1.0, self.envelope_polygon(x))]


def make_hull(coef):
    f0, f1, f2, c0, c1, c2 = coef
    return waterline_hull(
        L, B, D, BILGE_R, XA, XF,
        lambda z: f0 + f1 * z + f2 * z * z,
        lambda z: c0 + c1 * z + c2 * z * z,
        z_top=9.8, z_soft=0.38, n_stations=41, dz=0.02, section_dz=0.2, name="Ship A",
        hull_class=ShipAHull)


TARGETS = (
    ("volume", 10.0, 21789.0 / SALT),
    ("volume", SUMMER_T, SUMMER_W / SALT),
    ("aw", SUMMER_T, 24.28 * 100.0 / SALT),
    ("lcb", 10.0, 68.71),
    ("lcf", 5.6, 68.75),
    ("lcf", 1.6, 69.79),
)


def _residuals(coef):
    h = make_hull(coef)
    out = []
    for what, t, target in TARGETS:
        u = h.upright(t)
        out.append(getattr(u, what) - target)
    return out


def _solve(a, r):
    n = len(r)
    m = [list(a[i]) + [-r[i]] for i in range(n)]
    for c in range(n):
        piv = max(range(c, n), key=lambda i: abs(m[i][c]))
        m[c], m[piv] = m[piv], m[c]
        for i in range(n):
            if i != c:
                f = m[i][c] / m[c][c]
                for k in range(c, n + 1):
                    m[i][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]


_HULL = None


def hull():
    """The calibrated hull (made once)."""
    global _HULL
    if _HULL is not None:
        return _HULL
    coef = [0.64361, 0.027086, -0.00052593, 70.0446, -0.13028, -0.018021]
    steps = [1e-6, 1e-6, 1e-7, 1e-4, 1e-4, 1e-5]
    for _ in range(4):
        r = _residuals(coef)
        if max(abs(v) for v in r) < 1e-7:
            break
        jac = [[0.0] * 6 for _ in range(6)]
        for j in range(6):
            cc = list(coef)
            cc[j] += steps[j]
            rr = _residuals(cc)
            for i in range(6):
                jac[i][j] = (rr[i] - r[i]) / steps[j]
        d = _solve(jac, r)
        coef = [a + b for a, b in zip(coef, d)]
    _HULL = make_hull(coef)
    _HULL.coef = coef
    check_weights(_HULL, 10.18)
    return _HULL


# ---------------------------------------------------------------- hydrostatics

def draughts():
    """The printed draughts, 10.00 m down to 1.60 m in 0.10 m steps."""
    return [round(10.0 - 0.1 * k, 2) for k in range(85)]


def hydrostatics():
    h = hull()
    header = [
        ("draught_m", 2), ("displacement_sw_t", 0), ("displacement_fw_t", 0),
        ("tpc_sw_t_per_cm", 2), ("tpc_fw_t_per_cm", 2),
        ("mctc_sw_tm_per_cm", 1), ("mctc_fw_tm_per_cm", 1),
        ("kmt_m", 2), ("kb_m", 2), ("lcb_foap_m", 2), ("lcf_foap_m", 2), ("cb", 4),
    ]
    rows = []
    for t in draughts():
        u = h.upright(t)
        w = SALT * u.volume
        rows.append([t, w, u.volume, u.tpc, u.tpc / SALT, u.mctc, u.mctc / SALT,
                     u.kmt, u.kb, u.lcb, u.lcf, u.cb])
    return header, rows


def draught_at(w):
    return hull().draught_for_volume(w / SALT)


def upright_at(w):
    return hull().upright(draught_at(w))


# ---------------------------------------------------------------- cross curves

KN_ANGLES = (12, 20, 30, 40, 50, 60, 75, 90)
_KN_CACHE = {}


def kn(w, deg):
    key = (round(w, 6), deg)
    if key not in _KN_CACHE:
        _KN_CACHE[key] = hull().kn(w / SALT, deg)
    return _KN_CACHE[key]


def kn_displacements():
    return [3000.0 + 500.0 * k for k in range(39)]


def kn_values():
    header = [("displacement_t", 0)] + [(f"kn_{a}deg_m", 2) for a in KN_ANGLES]
    rows = []
    for w in kn_displacements():
        rows.append([w] + [kn(w, a) for a in KN_ANGLES])
    return header, rows


# ---------------------------------------------------------------- principal dimensions

FUEL_OIL_RD = 0.950
DIESEL_OIL_RD = 0.850


def principal_dimensions():
    header = [("item", None), ("value", 3), ("unit", None)]
    rows = [
        ["lbp", L, "m"],
        ["breadth_moulded", B, "m"],
        ["depth_moulded", D, "m"],
        ["summer_load_draught", SUMMER_T, "m"],
        ["summer_load_displacement", SUMMER_W, "t"],
        ["summer_deadweight", SUMMER_W - LIGHT_W, "t"],
        ["summer_freeboard", FREEBOARD_DECK_LINE - SUMMER_T, "m"],
        ["light_displacement", LIGHT_W, "t"],
        ["light_kg", LIGHT_KG, "m"],
        ["light_lcg_foap", LIGHT_LCG, "m"],
        # The oils the tank table names, by relative density (fresh water 1.000,
        # water ballast the sea's 1.025), so that an oil tank's capacity in
        # tonnes is known without the question stating it.
        ["fuel_oil_rd", FUEL_OIL_RD, ""],
        ["diesel_oil_rd", DIESEL_OIL_RD, ""],
    ]
    return header, rows


FREEBOARD_DECK_LINE = 11.820


# ---------------------------------------------------------------- tanks

def _frames(x0, x1):
    return f"{int(round(x0 / FRAME))}-{int(round(x1 / FRAME))}"


DB_CL = 3.50        # half-width of the centre double-bottom tanks
HB = 0.5 * B + 1.0  # a y bound outside the hull

# name, liquid, x0, x1, y0, y1, z0, z1
TANKS = [
    ("Fore Peak", "water ballast", 129.75, 137.5, -HB, HB, 0.0, 8.80),
    ("No. 1 D.B. tank centre", "water ballast", 110.25, 129.75, -HB, HB, 0.0, DB_TOP),
    ("No. 2 D.B. tank centre", "water ballast", 89.23, 110.25, -DB_CL, DB_CL, 0.0, DB_TOP),
    ("No. 2 D.B. tank port", "water ballast", 89.23, 110.25, -HB, -DB_CL, 0.0, DB_TOP),
    ("No. 2 D.B. tank starboard", "water ballast", 89.23, 110.25, DB_CL, HB, 0.0, DB_TOP),
    ("No. 3 D.B. tank centre", "water ballast", 64.5, 89.23, -DB_CL, DB_CL, 0.0, DB_TOP),
    ("No. 3 D.B. tank port", "water ballast", 64.5, 89.23, -HB, -DB_CL, 0.0, DB_TOP),
    ("No. 3 D.B. tank starboard", "water ballast", 64.5, 89.23, DB_CL, HB, 0.0, DB_TOP),
    ("No. 4 D.B. tank centre", "fuel oil", 45.0, 64.5, -DB_CL, DB_CL, 0.0, DB_TOP),
    ("No. 4 D.B. tank port", "water ballast", 45.0, 64.5, -HB, -DB_CL, 0.0, DB_TOP),
    ("No. 4 D.B. tank starboard", "water ballast", 45.0, 64.5, DB_CL, HB, 0.0, DB_TOP),
    ("No. 5 D.B. tank port", "fuel oil", 27.0, 45.0, -HB, 0.0, 0.0, DB_TOP),
    ("No. 5 D.B. tank starboard", "fuel oil", 27.0, 45.0, 0.0, HB, 0.0, DB_TOP),
    ("Fuel oil settling tank port", "fuel oil", 22.5, 27.0, -7.0, -3.5, DB_TOP, 8.80),
    ("Fuel oil settling tank starboard", "fuel oil", 22.5, 27.0, 3.5, 7.0, DB_TOP, 8.80),
    ("Diesel oil tank centre", "diesel oil", 12.0, 21.0, -2.5, 2.5, 0.0, DB_TOP + 0.6),
    ("Fresh water tank port", "fresh water", 6.75, 12.0, -HB, -3.0, 8.80, D),
    ("Fresh water tank starboard", "fresh water", 6.75, 12.0, 3.0, HB, 8.80, D),
    ("After Peak", "water ballast", 0.0, 6.75, -HB, HB, 3.0, 8.80),
]


def tank_capacities():
    h = hull()
    header = [("tank", None), ("liquid", None), ("capacity_m3", 1), ("lcg_foap_m", 2),
              ("kg_m", 2), ("tcg_from_centreline_m", 2),
              ("free_surface_moment_of_inertia_m4", 0)]
    rows = []
    for name, liquid, x0, x1, y0, y1, z0, z1 in TANKS:
        f = h.tank(x0, x1, y0, y1, z0, z1, n=11)
        # The free surface is taken at mid-depth of the tank (the largest for these shapes).
        mid = h.tank(x0, x1, y0, y1, z0, 0.5 * (z0 + z1) if z1 - z0 > 2.0 else z1 - 0.05, n=11)
        rows.append([name, liquid, f.volume, f.lcg, f.kg, abs(f.tcg), mid.inertia])
    return header, rows


# ---------------------------------------------------------------- cargo spaces

# (space_type, number, name, x0, x1, z0, z1, has_trunk)
HOLDS = [
    ("hold", 1, "No. 1 Hold", 110.25, 129.75, DB_TOP, TD_DECK, False),
    ("hold", 2, "No. 2 Hold", 89.23, 110.25, DB_TOP, TD_DECK, False),
    ("hold", 3, "No. 3 Hold", 64.5, 89.23, DB_TOP, TD_DECK, False),
    ("hold", 4, "No. 4 Hold", 45.0, 64.5, DB_TOP, TD_DECK, False),
    ("hold", 5, "No. 5 Hold", 27.0, 45.0, DB_TOP, D, True),
    ("tween_deck", 1, "No. 1 Tween Deck", 110.25, 129.75, TD_DECK, D, True),
    ("tween_deck", 2, "No. 2 Tween Deck", 89.23, 110.25, TD_DECK, D, True),
    ("tween_deck", 3, "No. 3 Tween Deck", 64.5, 89.23, TD_DECK, D, True),
    ("tween_deck", 4, "No. 4 Tween Deck", 45.0, 64.5, TD_DECK, D, True),
]
HATCH_FRACTION = 0.62    # hatch length / compartment length
VOID_DEPTH = 1.00        # void under the deckhead outboard of the hatch when full
FULL_SHIFT = 15.0
PART_SHIFT = 25.0


def _mean_section(x0, x1, z0, z1, nz=12):
    """Section polygon with the mean half-breadth of the hull over x0..x1."""
    h = hull()
    nx = 21
    zs = [z0 + (z1 - z0) * k / nz for k in range(nz + 1)]
    star = []
    for z in zs:
        ys = [max(0.0, h.half_breadth(x0 + (x1 - x0) * i / (nx - 1), z)) for i in range(nx)]
        star.append((simpson(ys, (x1 - x0) / (nx - 1)) / (x1 - x0), z))
    return star + [(-y, z) for (y, z) in reversed(star)]


def tilt_moment(poly, level, deg):
    """Transverse moment (m3 per metre) of the grain below level when its surface tilts."""
    base = clip_halfplane(poly, 0.0, 1.0, level)
    a0, y0, _ = polygon_area_centroid(base)
    if a0 <= 0.0:
        return 0.0
    k = math.tan(math.radians(deg))
    lo, hi = level - 30.0, level + 30.0
    for _ in range(80):
        c = 0.5 * (lo + hi)
        a = polygon_area_centroid(clip_halfplane(poly, -k, 1.0, c))[0]
        if a < a0:
            lo = c
        else:
            hi = c
    a1, y1, _ = polygon_area_centroid(clip_halfplane(poly, -k, 1.0, 0.5 * (lo + hi)))
    return a0 * (y1 - y0)


class Space:
    def __init__(self, layout):
        self.kind, self.number, self.name, self.x0, self.x1, self.z0, self.z1, trunk = layout
        self.length = self.x1 - self.x0
        self.section = _mean_section(self.x0, self.x1, self.z0, self.z1)
        self.trunk = trunk
        self.hatch_l = HATCH_FRACTION * self.length
        self.xc = hull().tank(self.x0, self.x1, -HB, HB, self.z0, self.z1, n=11).lcg

    def _box(self, level):
        part = clip_halfplane(self.section, 0.0, 1.0, level)
        a, _, cz = polygon_area_centroid(part)
        return a * self.length, cz

    def filled(self, level):
        """(volume, kg) with grain up to level (the trunk above the deck included)."""
        v, kg = self._box(min(level, self.z1))
        m = v * kg
        if self.trunk and level > self.z1:
            top = min(level, COAMING_TOP)
            vt = HATCH_B * self.hatch_l * (top - self.z1)
            v += vt
            m += vt * 0.5 * (top + self.z1)
        return v, m / v

    def full(self):
        return self.filled(COAMING_TOP if self.trunk else self.z1)

    def vhm_full(self):
        """Volumetric heeling moment of the full space: the wing voids shift 15 degrees."""
        half = max(p[0] for p in self.section if abs(p[1] - self.z1) < 1e-9)
        edge = 0.5 * HATCH_B
        wing = [(edge, self.z1 - 2.0), (half, self.z1 - 2.0), (half, self.z1), (edge, self.z1)]
        m = tilt_moment(wing, self.z1 - VOID_DEPTH, FULL_SHIFT)
        return 2.0 * m * self.length

    def vhm_part(self, level):
        """Volumetric heeling moment with the grain surface at level, shifted 25 degrees."""
        if level > self.z1:
            trunk = [(-0.5 * HATCH_B, self.z1), (0.5 * HATCH_B, self.z1),
                     (0.5 * HATCH_B, COAMING_TOP), (-0.5 * HATCH_B, COAMING_TOP)]
            return tilt_moment(trunk, level, PART_SHIFT) * self.hatch_l
        return tilt_moment(self.section, level, PART_SHIFT) * self.length


_SPACES = None


def spaces():
    global _SPACES
    if _SPACES is None:
        _SPACES = [Space(s) for s in HOLDS]
    return _SPACES


def grain_full_compartments():
    header = [("space_type", None), ("number", 0), ("grain_capacity_m3", 0), ("kg_m", 2),
              ("volumetric_heeling_moment_m4", 0)]
    rows = []
    for s in spaces():
        v, kg = s.full()
        rows.append([s.kind, s.number, v, kg, s.vhm_full()])
    return header, rows


def cargo_storeroom_capacities():
    header = [("compartment", None), ("frames", None), ("grain_capacity_m3", 0),
              ("bale_capacity_m3", 0), ("lcg_foap_m", 2), ("kg_m", 2)]
    rows = []
    for s in spaces():
        v, kg = s.full()
        rows.append([s.name, _frames(s.x0, s.x1), v, 0.93 * round_half_up(v, 0), s.xc, kg])
    # the storerooms forward, above the fore peak
    st = Box(129.75, 134.25, -4.0, 4.0, 8.80, D)
    f = st.full()
    rows.append(["Bosun's store", _frames(129.75, 134.25), None, f.volume, f.lcg, f.kg])
    return header, rows


# ---------------------------------------------------------------- partly filled tween decks

TD_ULLAGES = [0.25 * k for k in range(1, 13)]     # 0.25 .. 3.00 m below the coaming top


def grain_vhm_partly_filled_tweendecks():
    header = [("tween_deck", None), ("note", None), ("ullage_m", 2), ("volume_of_grain_m3", 0),
              ("kg_of_grain_m", 2), ("volumetric_heeling_moment_m4", 0)]
    rows = []
    for s in spaces():
        if s.kind != "tween_deck":
            continue
        block = []
        for u in TD_ULLAGES:
            level = COAMING_TOP - u
            v, kg = s.filled(level)
            block.append([s.name, None, u, v, kg, s.vhm_part(level)])
        best = max(block, key=lambda r: (round_half_up(r[5], 0), r[2]))
        mx = [s.name, "max_vhm", best[2], best[3], best[4], best[5]]
        if s.name == "No. 3 Tween Deck":
            mx[3] = Printed("7.58")
        rows.extend(block)
        rows.append(mx)
    return header, rows


# ---------------------------------------------------------------- freeboard

def freeboard_data():
    h = hull()
    fwa = SUMMER_W / (4.0 * 24.28) / 1000.0       # 0.196 m
    step = SUMMER_T / 48.0                         # 0.185 m
    fwa = round_half_up(fwa, 3)
    step = round_half_up(step, 3)
    marks = [
        ("TF", "tropical fresh", SUMMER_T + step + fwa, 1.000),
        ("F", "fresh", SUMMER_T + fwa, 1.000),
        ("T", "tropical", SUMMER_T + step, SALT),
        ("S", "summer", SUMMER_T, SALT),
        ("W", "winter", SUMMER_T - step, SALT),
    ]
    header = [("mark", None), ("season", None), ("water", None), ("freeboard_mm", 0),
              ("draught_m", 3), ("displacement_t", 0), ("deadweight_t", 0)]
    rows = []
    for mark, season, t, rho in marks:
        t = round_half_up(t, 3)
        w = SUMMER_W if mark == "S" else rho * h.volume(t)
        rows.append([mark, season, "fresh" if rho == 1.0 else "salt",
                     1000.0 * (FREEBOARD_DECK_LINE - t), t, w, w - LIGHT_W])
    return header, rows


# ---------------------------------------------------------------- angles of heel and wind

FLOOD_POINT = (6.50, 17.50)    # engine-room ventilator opening (y, z); 90.0 when dry to 90 deg
SUPERSTRUCTURE_AREA = 620.0    # lateral area of houses, masts and hatch coamings, m2
SUPERSTRUCTURE_Z = 15.10       # its centroid above base
WIND_PRESSURE = 0.0485         # t/m2 (48.5 kg/m2 steady)


def heel_displacements():
    return [3000.0 + 1000.0 * k for k in range(20)]


def _wind_moment(t):
    hull_area = 140.0 * (D - t)
    a = hull_area + SUPERSTRUCTURE_AREA
    z = (hull_area * 0.5 * (D + t) + SUPERSTRUCTURE_AREA * SUPERSTRUCTURE_Z) / a
    return WIND_PRESSURE * a * (z - t + 0.5 * t)


def angle_of_heel_data():
    h = hull()
    header = [("displacement_t", 0), ("angle_deck_edge_immersion_deg", 1),
              ("angle_of_flooding_deg", 1), ("wind_moment_tm", 0)]
    rows = []
    for w in heel_displacements():
        v = w / SALT
        t = h.draught_for_volume(v)
        rows.append([w, h.deck_edge_angle(v), h.immersion_angle(v, *FLOOD_POINT),
                     _wind_moment(t)])
    return header, rows


# ---------------------------------------------------------------- maximum KG (intact criteria)

_PRINTED = {}


def printed(name):
    """One of the book's own tables as its printed cells read (made once)."""
    if name not in _PRINTED:
        make = {"kn": kn_values, "hydrostatics": hydrostatics, "heel": angle_of_heel_data,
                "max_kg": max_kg_imo}[name]
        _PRINTED[name] = judge.Printed(*make())
    return _PRINTED[name]


def book_km(w):
    """KM at displacement w as the hydrostatic table gives it; beyond its deepest row
    (the last maximum-KG row lies there) the hull's KM at the printed decimals."""
    try:
        return printed("hydrostatics").at("displacement_sw_t", w, "kmt_m")
    except ValueError:
        return round_half_up(upright_at(w).kmt, 2)


def criteria_reading(w):
    """(KN column, KM, flooding angle) at displacement w as the criteria solver reads the
    printed tables: each KN column linear between the printed rows at full precision, KM
    linear and then read to the hydrostatic table's decimals, the flooding angle linear."""
    kn = printed("kn")
    kns = [kn.at("displacement_t", w, f"kn_{a}deg_m") for a in KN_ANGLES]
    km = judge.examiner_round(book_km(w), 2)
    flood = printed("heel").at("displacement_t", w, "angle_of_flooding_deg")
    return kns, km, flood


def criteria_pass(w, kg):
    """Whether the criteria solver passes KG at w: the intact criteria on the full-precision
    chain it judges (`judge.intact_ok`, exact): areas 0-30 >= 0.055, 0-40 (or the flooding
    angle) >= 0.090 and 30-40 >= 0.030 m rad, GZ >= 0.20 m at 30 degrees or beyond, the
    greatest tabulated GZ at 30 degrees or beyond, GM >= 0.15 m."""
    kns, km, flood = criteria_reading(w)
    return judge.intact_ok(KN_ANGLES, kns, kg, km, flood, chain="exact")


def max_kg(w):
    """The largest KG in whole centimetres at which the criteria solver passes the book's
    own KN row at w (`criteria_pass`). The full-precision chain falls as KG rises, so every
    lower KG passes too and the centimetre above fails."""
    _, km, _ = criteria_reading(w)
    cm = math.floor(km * 100.0 + 1e-9)
    while cm > 0:
        kg = cm / 100.0
        if criteria_pass(w, kg):
            return kg
        cm -= 1
    raise ValueError(f"no KG meets the intact criteria at {w:.0f} t")


def max_kg_displacements():
    return [3000.0 + 500.0 * k for k in range(39)]


def on_least_gm(w):
    """KM less the criteria's least GM of 0.15 m, KM read as the criteria solver reads it:
    where the straight line between two rows stands above it, the maximum KG reader takes it."""
    return criteria_reading(w)[1] - judge.MIN_GM


def max_kg_imo():
    """Each row the largest KG, in whole centimetres, at which the criteria pass (`max_kg`)
    and every reading between it and its neighbours (the straight line, or KM - 0.15 where
    that is lower) passes too: where the line stands above the criteria at a twentieth of
    the interval, the row nearer that point comes down a centimetre."""
    header = [("displacement_t", 0), ("max_kg_m", 2)]
    ws = max_kg_displacements()
    kgs = [max_kg(w) for w in ws]
    lowered = True
    while lowered:
        lowered = False
        for i in range(len(ws) - 1):
            for k in range(1, 20):
                f = k / 20.0
                w = ws[i] + f * (ws[i + 1] - ws[i])
                reading = min(kgs[i] + f * (kgs[i + 1] - kgs[i]), on_least_gm(w))
                if not criteria_pass(w, reading):
                    j = i if f < 0.5 else i + 1
                    kgs[j] = round(kgs[j] - 0.01, 2)
                    lowered = True
                    break
    return header, [[w, kg] for w, kg in zip(ws, kgs)]


# ---------------------------------------------------------------- grain stability

GRAIN_VCGS = [round(5.5 + 0.1 * k, 1) for k in range(26)]
GRAIN_WS = [10000.0 + 1000.0 * k for k in range(12)]
GRAIN_VCG_WS = [10000.0 + 500.0 * k for k in range(24)]
# The three cells the book misprints, kept as printed: (displacement, vcg, printed).
GRAIN_MISPRINTS = ((12000.0, 7.0, 4630), (14000.0, 6.3, 7576), (19000.0, 5.9, 11539))
# The least heeling moment the table tells from none (a whole tonne metre): the
# criteria at it judge the righting curve alone.
GRAIN_VANISHING_TM = 1.0


def grain_condition(w):
    """The book's own figures at w, read as the grain solver reads them: the printed KN
    row, KM (linear between the hydrostatic rows, full precision), the deck edge
    immersion and flooding angles (linear between the rows of their table)."""
    return (printed("kn").row_at("displacement_t", w)[1:],
            printed("hydrostatics").at("displacement_sw_t", w, "kmt_m"),
            printed("heel").at("displacement_t", w, "angle_deck_edge_immersion_deg"),
            printed("heel").at("displacement_t", w, "angle_of_flooding_deg"))


def grain_moment_ok(w, vcg, moment, condition=None):
    """Whether a grain heeling moment meets the heel and residual area criteria of the
    grain solver on the book's own KN (the GM criterion is the maximum-VCG book's)."""
    kns, km, deck, flood = condition or grain_condition(w)
    heel, limit, area, _ = judge.grain_judgement(KN_ANGLES, kns, vcg, km, moment, w, deck, flood)
    return (heel is not None and heel <= limit + 1e-12
            and area is not None and area >= judge.GRAIN_MIN_AREA - 1e-12)


def grain_allowed_moment(w, vcg):
    """The largest heeling moment (t m, full precision) that the heel and residual area
    criteria allow at w and vcg, 0 when they allow none.  The heel criterion alone
    allows the moment whose arm, falling to 0.8 of its upright value at 40 degrees,
    meets the righting curve at the heel limit; a residual area short of its least
    lowers it (the area falls as the moment rises, in small steps: the upper limit of
    the area is searched in 0.1 degree steps from the heel)."""
    condition = grain_condition(w)
    kns, km, deck, flood = condition
    if not grain_moment_ok(w, vcg, GRAIN_VANISHING_TM, condition):
        return 0.0
    limit = judge.GRAIN_HEEL if deck >= judge.GRAIN_HEEL else deck
    gm = km - vcg
    curve = judge.Curve([(0.0, 0.0)] + list(zip(KN_ANGLES, judge.levers(KN_ANGLES, kns, vcg))),
                        gm / judge.DEG_PER_RAD if abs(gm) > 0.0 else None)
    by_heel = w * curve(limit) / (1.0 - 0.2 * limit / 40.0)

    def ok(m):
        return grain_moment_ok(w, vcg, m, condition)
    # The crossing is found by bisection, so the heel at by_heel sits a hair either side
    # of the limit: the largest moment is searched for just below it.
    return judge.largest(ok, GRAIN_VANISHING_TM, by_heel * (1.0 + 1e-9), iterations=60)


def grain_moment(w, vcg):
    """The table's cell: the allowed moment rounded down to a whole tonne metre, so that
    a moment at the cell meets the criteria and one a tonne metre above it does not."""
    return float(math.floor(grain_allowed_moment(w, vcg)))


def grain_max_permissible_heeling_moments():
    """The maximum permissible heeling moments, formed from the ship's own KN, hydrostatics
    and heel angles by the grain solver's heel and residual area criteria; the book's three
    misprinted cells keep their printed figures."""
    header = [("displacement_t", 0)] + [
        (f"max_heeling_moment_tm_at_virtual_vcg_{v:.1f}m", 0) for v in GRAIN_VCGS]
    misprints = {(w, v): p for w, v, p in GRAIN_MISPRINTS}
    rows = []
    for w in GRAIN_WS:
        row = [w]
        for v in GRAIN_VCGS:
            row.append(misprints.get((w, v), grain_moment(w, v)))
        rows.append(row)
    return header, rows


def _down(value, decimals):
    """value rounded down to the decimals (a hair of float noise kept on the figure)."""
    scale = 10 ** decimals
    return math.floor(value * scale + 1e-9) / scale


def grain_area_vcg(w):
    """The highest VCG at which the righting curve alone (the least heeling moment, a
    tonne metre) still meets the grain residual area criterion at w, to 1e-6 m."""
    condition = grain_condition(w)
    return judge.largest(lambda v: grain_moment_ok(w, v, GRAIN_VANISHING_TM, condition),
                         0.0, condition[1], iterations=40)


def grain_max_vcg():
    """The least of KM - 0.30 (the grain criteria's least GM), the VCG at which the
    residual area criterion is still met under the least heeling moment (`grain_area_vcg`;
    above it the moment table allows none), and the book's maximum
    KG of the intact criteria, each rounded down to the book's two decimals so that no
    criterion is exceeded at the printed figure.  KM is the lower of the hydrostatic
    table's reading at full precision (linear between its rows, as the grain solvers
    read it) and that reading at the table's printed decimals; the GM printed beside
    the VCG is that KM less the VCG."""
    header = [("displacement_t", 0), ("max_vcg_m", 2), ("corresponding_gm_m", 3)]
    decimals = 2    # the hydrostatic table prints KM to two decimals
    rows = []
    for w in GRAIN_VCG_WS:
        km_full = printed("hydrostatics").at("displacement_sw_t", w, "kmt_m")
        km = min(km_full, judge.examiner_round(km_full, decimals))
        vcg = min(_down(km - 0.300, 2), _down(grain_area_vcg(w), 2),
                  _down(printed("max_kg").at("displacement_t", w, "max_kg_m"), 2))
        rows.append([w, vcg, km - vcg])
    return header, rows


# ---------------------------------------------------------------- all tables

def tables():
    return {
        "shipA_hydrostatics": hydrostatics(),
        "shipA_kn_values": kn_values(),
        "shipA_principal_dimensions": principal_dimensions(),
        "shipA_tank_capacities": tank_capacities(),
        "shipA_cargo_storeroom_capacities": cargo_storeroom_capacities(),
        "shipA_freeboard_data": freeboard_data(),
        "shipA_angle_of_heel_data": angle_of_heel_data(),
        "shipA_max_kg_imo": max_kg_imo(),
        "shipA_grain_full_compartments": grain_full_compartments(),
        "shipA_grain_max_permissible_heeling_moments": grain_max_permissible_heeling_moments(),
        "shipA_grain_max_vcg": grain_max_vcg(),
        "shipA_grain_vhm_partly_filled_tweendecks": grain_vhm_partly_filled_tweendecks(),
    }
