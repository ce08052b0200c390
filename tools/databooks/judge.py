"""The stability criteria judged from printed tables, as the program's solvers judge them.

A table is read back from its printed cells (the figures as the CSV file holds
them), and each criterion is evaluated on those figures alone, by the same
arithmetic the solvers use: linear interpolation between printed rows, the
righting levers GZ = KN - KG sin(heel) at the tabulated angles (KN as printed,
KG unrounded), a cubic through them leaving the origin along the initial
tangent GM / 57.3 per degree, and areas by Simpson's rules with the interval
in degrees divided by 57.3.  The generator makes Ship A's maximum KG with it,
so that the table agrees with the KN table it is judged against; check.py
uses it to compare the printed tables with the criteria.  The criteria solver judges
the full-precision chain (`levers`), and both ships' maximum KG are made on it; the
printed chain (`printed_levers`) is the one it shows beside its verdict.

    Printed(header, rows)            a table read back from its printed cells
    Printed.from_csv(path)           the same from a file of the data folder
        .column(name), .at(argument, value, column), .row_at(argument, value)
    Curve(points, slope0=None)       the cubic through the levers
    intact_ok(...)                   the intact criteria (areas, GZ, angle of max GZ, GM)
    grain_judgement(...), grain_ok(...)
                                     the grain criteria (GM, heel, residual area): the
                                     heel where the heeling arm (falling to 0.8 of its
                                     upright value at 40 degrees) meets the cubic, at most
                                     12 degrees or the deck edge angle; the residual area
                                     by Simpson's first rule on three ordinates up to the
                                     least of 40 degrees, the flooding angle and (once the
                                     curve has turned by 40 degrees) the angle of greatest
                                     difference
"""

import csv
import math
from decimal import Decimal, ROUND_HALF_UP

from csvout import format_rows, round_half_up

DEG_PER_RAD = 57.3


class Printed:
    """A table as its printed cells read: numbers where the cell holds one."""

    def __init__(self, header, rows):
        self._read(format_rows(header, rows))

    @classmethod
    def from_csv(cls, path):
        """The table as a CSV file of the data folder holds it."""
        with open(path, encoding="utf-8", newline="") as f:
            texts = list(csv.reader(f))
        table = cls.__new__(cls)
        table._read(texts)
        return table

    def _read(self, texts):
        self.names = texts[0]
        self.rows = []
        for cells in texts[1:]:
            row = []
            for c in cells:
                try:
                    row.append(float(c))
                except ValueError:
                    row.append(None if c == "" else c)
            self.rows.append(row)

    def column(self, name):
        j = self.names.index(name)
        return [r[j] for r in self.rows]

    def at(self, argument, value, column):
        """The column at argument = value, linear between the bracketing printed rows."""
        xs, ys = self.column(argument), self.column(column)
        for i in range(len(xs) - 1):
            a, b = xs[i], xs[i + 1]
            if min(a, b) - 1e-9 <= value <= max(a, b) + 1e-9:
                if abs(value - a) <= 1e-9:
                    return ys[i]
                if abs(value - b) <= 1e-9:
                    return ys[i + 1]
                return ys[i] + (value - a) / (b - a) * (ys[i + 1] - ys[i])
        raise ValueError(f"{argument} {value} outside the printed rows")

    def row_at(self, argument, value):
        j = self.names.index(argument)
        for r in self.rows:
            if abs(r[j] - value) <= 1e-9:
                return r
        raise ValueError(f"{argument} {value} is not a printed row")


class Curve:
    """Cubic spline through (angle, value) points: clamped to slope0 (per degree)
    at the first point when given, else natural; natural at the last point.
    Held constant beyond its ends."""

    def __init__(self, points, slope0=None):
        pts = sorted(points)
        self.x = [p[0] for p in pts]
        self.y = [p[1] for p in pts]
        n = len(pts)
        self.m = [0.0] * n
        if n < 3:
            return
        x, y = self.x, self.y
        term = [0.0] * n
        u = [0.0] * n
        if slope0 is not None:
            h0 = x[1] - x[0]
            term[0] = -0.5
            u[0] = 3.0 / h0 * ((y[1] - y[0]) / h0 - slope0)
        for i in range(1, n - 1):
            sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1])
            p = sig * term[i - 1] + 2.0
            term[i] = (sig - 1.0) / p
            d = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])
            u[i] = (6.0 * d / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p
        m = self.m
        for k in range(n - 2, -1, -1):
            m[k] = term[k] * m[k + 1] + u[k]

    def __call__(self, v):
        x, y, m = self.x, self.y, self.m
        n = len(x)
        if n == 0:
            return 0.0
        if n == 1 or v <= x[0]:
            return y[0]
        if v >= x[-1]:
            return y[-1]
        lo, hi = 0, n - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if x[mid] > v:
                hi = mid
            else:
                lo = mid
        h = x[hi] - x[lo]
        a = (x[hi] - v) / h
        b = (v - x[lo]) / h
        if n < 3:
            return a * y[lo] + b * y[hi]
        return a * y[lo] + b * y[hi] + ((a ** 3 - a) * m[lo] + (b ** 3 - b) * m[hi]) * h * h / 6.0


def levers(angles, kns, kg):
    """GZ at the tabulated angles, the exact chain: printed KN less KG sin(heel)."""
    return [kn - kg * math.sin(math.radians(a)) for a, kn in zip(angles, kns)]


def examiner_round(value, decimals):
    """The solvers' rounding of a working figure: 1e-9 added to the magnitude of its
    shortest decimal form, then half away from zero."""
    d = Decimal(repr(float(value)))
    nudge = Decimal("1e-9")
    d = d + nudge if d >= 0 else d - nudge
    return float(d.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))


def printed_levers(angles, kns, kg, decimals=2):
    """GZ at the tabulated angles, the printed chain the criteria solver judges: KG to
    0.01 m, KG sin(heel) to the KN table's decimals half up before the subtraction, and
    the GZ to 0.01 m half up, each by `examiner_round` (a tie between two tabulated
    angles then goes to the lower one)."""
    kg_printed = examiner_round(kg, 2)
    out = []
    for a, kn in zip(angles, kns):
        kg_sin = examiner_round(kg_printed * math.sin(a * math.pi / 180.0), decimals)
        out.append(examiner_round(round(kn - kg_sin, 10), 2))
    return out


# ---------------------------------------------------------------- intact criteria

AREA_0_30 = 0.055
AREA_0_40 = 0.090
AREA_30_40 = 0.030
GZ_30 = 0.20
ANGLE_MAX_GZ = 30.0
MIN_GM = 0.15


def intact_areas(angles, gz, gm, flood=None):
    """(area 0-30, area 0-upper, upper): Simpson's second rule on 0, 10, 20, 30 and the
    first rule on five ordinates to 40 degrees or the flooding angle below it.  An
    ordinate below the first tabulated angle is the initial tangent's, read to 0.01 m;
    one between tabulated angles is read off the cubic."""
    slope0 = gm / DEG_PER_RAD
    curve = Curve([(0.0, 0.0)] + list(zip(angles, gz)), slope0)
    first = min(angles)

    def ordinate(a):
        if a <= 1e-9:
            return 0.0
        for t, g in zip(angles, gz):
            if abs(t - a) <= 1e-9:
                return g
        if a < first:
            return round_half_up(slope0 * a, 2)
        return curve(a)
    h30 = 10.0 / DEG_PER_RAD
    to_30 = 3.0 / 8.0 * h30 * (ordinate(0) + 3 * ordinate(10) + 3 * ordinate(20) + ordinate(30))
    upper = 40.0 if flood is None or flood >= 40.0 else flood
    if upper >= 39.999999999:
        step = 10.0
    else:
        step = upper / 4.0
    ys = [ordinate(k * step) for k in range(5)]
    to_upper = step / DEG_PER_RAD / 3.0 * (ys[0] + 4 * ys[1] + 2 * ys[2] + 4 * ys[3] + ys[4])
    return to_30, to_upper, upper


def intact_ok(angles, kns, kg, km, flood=None, chain="exact"):
    """Whether KG meets the intact criteria on the printed KN column, on the exact chain
    or on the printed one (`printed_levers`)."""
    gz = printed_levers(angles, kns, kg) if chain == "printed" else levers(angles, kns, kg)
    gm = km - kg
    to_30, to_upper, _ = intact_areas(angles, gz, gm, flood)
    beyond = [g for a, g in zip(angles, gz) if a >= 29.999999999]
    best = max(range(len(gz)), key=lambda i: (gz[i], -i))
    tol = 1e-12
    return (to_30 >= AREA_0_30 - tol and to_upper >= AREA_0_40 - tol
            and to_upper - to_30 >= AREA_30_40 - tol
            and bool(beyond) and max(beyond) >= GZ_30 - tol
            and angles[best] >= ANGLE_MAX_GZ - tol and gm >= MIN_GM - tol)


def largest(test, lo, hi, iterations=60):
    """The largest value in lo..hi passing a test that holds below a limit; lo - 1 when none."""
    if not test(lo):
        return lo - 1.0
    if test(hi):
        return hi
    for _ in range(iterations):
        mid = 0.5 * (lo + hi)
        if test(mid):
            lo = mid
        else:
            hi = mid
    return lo


# ---------------------------------------------------------------- grain criteria

GRAIN_HEEL = 12.0
GRAIN_MIN_GM = 0.30
GRAIN_MIN_AREA = 0.075


def cross(f, g, lo, hi, step=0.02):
    """The first angle above lo where f rises to meet g, or None."""
    def d(x):
        return f(x) - g(x)
    prev_x, prev = lo, d(lo)
    n = int(math.ceil((hi - lo) / step - 1e-12))
    for i in range(1, n + 1):
        x = min(lo + i * step, hi)
        cur = d(x)
        if prev < 0.0 <= cur:
            a, b = max(lo, prev_x - step), x
            for _ in range(60):
                mid = 0.5 * (a + b)
                if d(mid) < 0.0:
                    a = mid
                else:
                    b = mid
            return 0.5 * (a + b)
        prev_x, prev = x, cur
    return None


def grain_judgement(angles, kns, vcg, km, moment, w, deck_edge=None, flood=None):
    """(heel, heel limit, residual area, GM) of a grain heeling moment, each None when
    not formed, as the grain solver judges them on the printed KN column."""
    gz = levers(angles, kns, vcg)
    gm = km - vcg
    slope0 = gm / DEG_PER_RAD if abs(gm) > 0.0 else None
    curve = Curve([(0.0, 0.0)] + list(zip(angles, gz)), slope0)
    lam0 = moment / w
    lam40 = 0.8 * lam0

    def arm(t):
        return lam0 + (lam40 - lam0) * t / 40.0
    heel = cross(curve, arm, 0.0, min(60.0, max(angles)))
    limit_heel = GRAIN_HEEL if deck_edge is None or deck_edge >= GRAIN_HEEL else deck_edge
    area = None
    if heel is not None:
        candidates = [40.0]
        if flood is not None:
            candidates.append(flood)
        top = min(max(angles), flood if flood else 90.0)
        best_t, best = heel, curve(heel) - arm(heel)
        k = 1
        while heel + 0.1 * k <= top + 1e-9:
            t = heel + 0.1 * k
            v = curve(t) - arm(t)
            if v > best:
                best_t, best = t, v
            k += 1
        low = [(a, g) for a, g in zip(angles, gz) if a <= 40.0 + 1e-9]
        if len(low) >= 2 and low[-1][1] < low[-2][1]:
            candidates.append(best_t)
        limit = min(candidates)
        if limit > heel:
            h = 0.5 * (limit - heel)
            y1 = curve(heel + h) - arm(heel + h)
            y2 = curve(limit) - arm(limit)
            area = h / DEG_PER_RAD / 3.0 * (4.0 * y1 + y2)
    return heel, limit_heel, area, gm


def grain_ok(angles, kns, vcg, km, moment, w, deck_edge=None, flood=None):
    """Whether the grain heeling moment meets all three grain criteria."""
    heel, limit, area, gm = grain_judgement(angles, kns, vcg, km, moment, w, deck_edge, flood)
    return (gm >= GRAIN_MIN_GM and heel is not None and heel <= limit
            and area is not None and area >= GRAIN_MIN_AREA)
