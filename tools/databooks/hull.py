"""Generic hull model for the data-book generator.

A hull is described by its half-breadth function ``half_breadth(x, z)`` (metres),
with ``x`` measured forward from the aft perpendicular (0 .. lbp) and ``z`` upward
from the base line (0 .. depth).  Everything below is computed from offsets taken
off that function at ``n_stations`` equally spaced stations and integrated
numerically (Simpson's rule), at even keel, on the book's LBP.

Interface used by the ship modules (shipA.py, shipB.py, sheets.py):

    hull = Hull(lbp, breadth, depth, half_breadth, n_stations=41, dz=0.02)

    hull.waterplane(t)          -> Waterplane(aw, lcf, it, il)   (il about the LCF)
    hull.upright(t, rho=1.025)  -> Upright with fields
            draught, volume, displacement, aw, lcf, lcb, kb, it, il,
            tpc, bmt, bml, kmt, kml, mctc, cb, cw, cm
        (mctc = displacement * BML / (100 * lbp), i.e. rho * I_L / (100 * lbp);
         lcf/lcb in metres forward of the AP; fresh-water figures are the salt
         ones divided by 1.025 and are formed by the caller.)
    hull.volume(t), hull.draught_for_volume(v)
    hull.heeled(volume, heel_deg) -> Heeled(c, kn, yb, zb)
        KN by inclining at constant volume, the station outlines clipped at
        the heeled waterline (``station_outlines``: by default the section
        closed by a flat deck at ``depth``, no superstructure; a subclass
        may add sheer, camber and erections).
    hull.kn(volume, heel_deg)   -> KN in metres
    hull.immersion_angle(volume, y, z, lo, hi, steps) -> heel (degrees) at which
        the point (y, z) of the midship section (y to starboard) reaches the
        water, the ship heeled to starboard at constant volume.
    hull.deck_edge_angle(volume) -> immersion_angle of the midship deck edge.
    hull.section_polygon(x)     -> closed section outline [(y, z), ...]

Tank and compartment geometry:

    polygon_area_centroid(poly)        -> (area, cy, cz)
    clip_halfplane(poly, a, b, c)      -> part of poly with a*y + b*z <= c
    clip_box(poly, y0, y1, z0, z1)     -> part of poly inside the box
    filled_section(poly, z, crown)     -> (area, cy, cz, width) filled to z
    Prism(x0, x1, section)             a compartment of constant section
        .full()            -> Fill(height, volume, lcg, tcg, kg, inertia, breadth)
        .at_height(z)      -> Fill at a sounding level z (absolute, above base)
        .at_volume(v)      -> Fill holding volume v
    Box(x0, x1, y0, y1, z0, z1)        a Prism with a rectangular section
    hull.tank(x0, x1, y0, y1, z0, z1, n=9) -> Fill of the hull space inside
        that box (double-bottom tanks, peaks, wing tanks): volume, centroid and
        the free-surface second moment of the top surface, sum of w^3/12 dx.

The module uses the Python standard library only and is deterministic.
"""

import math
from collections import namedtuple

SALT = 1.025

Waterplane = namedtuple("Waterplane", "aw lcf it il")
Upright = namedtuple(
    "Upright",
    "draught volume displacement aw lcf lcb kb it il tpc bmt bml kmt kml mctc cb cw cm",
)
Heeled = namedtuple("Heeled", "c kn yb zb")
Fill = namedtuple("Fill", "height volume lcg tcg kg inertia breadth")


def simpson(values, h):
    """Composite Simpson's rule over an odd number of equally spaced values."""
    n = len(values) - 1
    if n < 2 or n % 2:
        raise ValueError("simpson needs an even number of intervals")
    s = values[0] + values[-1]
    s += 4.0 * sum(values[1:n:2])
    s += 2.0 * sum(values[2:n - 1:2])
    return s * h / 3.0


# ---------------------------------------------------------------- polygons

def polygon_area_centroid(poly):
    """Area and centroid (cy, cz) of a simple polygon given as [(y, z), ...]."""
    a = cy = cz = 0.0
    for (y0, z0), (y1, z1) in zip(poly, poly[1:] + poly[:1]):
        cross = y0 * z1 - y1 * z0
        a += cross
        cy += (y0 + y1) * cross
        cz += (z0 + z1) * cross
    a *= 0.5
    if abs(a) < 1e-15:
        return 0.0, 0.0, 0.0
    return abs(a), cy / (6.0 * a), cz / (6.0 * a)


def clip_halfplane(poly, a, b, c):
    """Sutherland-Hodgman clip: the part of poly where a*y + b*z <= c."""
    if not poly:
        return []
    fs = [a * y + b * z - c for y, z in poly]
    # Wholly inside or wholly outside: the clip is the polygon or nothing.
    if max(fs) <= 0.0:
        return list(poly)
    if min(fs) > 0.0:
        return []
    out = []
    append = out.append
    for p, q, fp, fq in zip(poly, poly[1:] + poly[:1], fs, fs[1:] + fs[:1]):
        if fp <= 0.0:
            append(p)
        if (fp < 0.0 < fq) or (fq < 0.0 < fp):
            t = fp / (fp - fq)
            append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def clip_box(poly, y0, y1, z0, z1):
    """The part of poly inside y0 <= y <= y1, z0 <= z <= z1."""
    p = clip_halfplane(poly, 1.0, 0.0, y1)
    p = clip_halfplane(p, -1.0, 0.0, -y0)
    p = clip_halfplane(p, 0.0, 1.0, z1)
    p = clip_halfplane(p, 0.0, -1.0, -z0)
    return p


def chord_at(poly, z):
    """Width (y extent) of the polygon's cut by the horizontal line at z."""
    ys = []
    n = len(poly)
    for i in range(n):
        y0, z0 = poly[i]
        y1, z1 = poly[(i + 1) % n]
        if (z0 - z) * (z1 - z) < 0.0 or (z0 == z and z1 != z):
            t = (z - z0) / (z1 - z0)
            ys.append(y0 + t * (y1 - y0))
    if len(ys) < 2:
        return 0.0
    return max(ys) - min(ys)


def filled_section(poly, z, crown):
    """(area, cy, cz, width) of the section poly filled to the level z: the wetted
    area and its centroid, and the breadth of the free surface (nil at or above
    the level ``crown``, where the compartment is pressed up)."""
    area, cy, cz = polygon_area_centroid(clip_halfplane(poly, 0.0, 1.0, z))
    width = chord_at(poly, z) if z < crown else 0.0
    return area, cy, cz, width


# ---------------------------------------------------------------- compartments

class Prism:
    """A compartment of constant cross-section between x0 and x1 (from the AP)."""

    def __init__(self, x0, x1, section):
        self.x0 = float(x0)
        self.x1 = float(x1)
        self.section = list(section)
        zs = [p[1] for p in self.section]
        self.zmin = min(zs)
        self.zmax = max(zs)

    @property
    def length(self):
        return self.x1 - self.x0

    def at_height(self, z):
        """The compartment filled to the level z (above base)."""
        z = min(max(z, self.zmin), self.zmax)
        area, cy, cz, width = filled_section(self.section, z, self.zmax)
        l = self.length
        return Fill(z, area * l, 0.5 * (self.x0 + self.x1), cy, cz if area > 0 else z,
                    l * width ** 3 / 12.0, width)

    def full(self):
        f = self.at_height(self.zmax)
        # The free surface of a full tank is taken at the level just below the crown.
        top = self.at_height(self.zmax - 1e-6 * max(1.0, self.zmax - self.zmin))
        return f._replace(inertia=top.inertia, breadth=top.breadth)

    def at_volume(self, v):
        lo, hi = self.zmin, self.zmax
        for _ in range(100):
            mid = 0.5 * (lo + hi)
            if self.at_height(mid).volume < v:
                lo = mid
            else:
                hi = mid
        return self.at_height(0.5 * (lo + hi))


class Box(Prism):
    """A rectangular tank block."""

    def __init__(self, x0, x1, y0, y1, z0, z1):
        super().__init__(x0, x1, [(y0, z0), (y1, z0), (y1, z1), (y0, z1)])


# ---------------------------------------------------------------- the hull

class Hull:
    def __init__(self, lbp, breadth, depth, half_breadth, n_stations=41, dz=0.02,
                 section_dz=0.2, name=""):
        if n_stations < 3 or n_stations % 2 == 0:
            raise ValueError("n_stations must be odd")
        self.lbp = float(lbp)
        self.breadth = float(breadth)
        self.depth = float(depth)
        self.half_breadth = half_breadth
        self.name = name
        self.n = n_stations
        self.hx = self.lbp / (n_stations - 1)
        self.xs = [i * self.hx for i in range(n_stations)]
        self.dz = dz
        self.section_dz = section_dz
        self._wp_cache = {}
        self._t_cache = {}
        self._sections = None

    # ---- waterplanes
    def _wp_raw(self, z):
        key = round(z, 9)
        hit = self._wp_cache.get(key)
        if hit is not None:
            return hit
        ys = [max(0.0, self.half_breadth(x, z)) for x in self.xs]
        h = self.hx
        aw = simpson([2.0 * y for y in ys], h)
        mx = simpson([2.0 * y * x for y, x in zip(ys, self.xs)], h)
        mxx = simpson([2.0 * y * x * x for y, x in zip(ys, self.xs)], h)
        it = simpson([2.0 / 3.0 * y ** 3 for y in ys], h)
        val = (aw, mx, mxx, it)
        self._wp_cache[key] = val
        return val

    def waterplane(self, t):
        aw, mx, mxx, it = self._wp_raw(t)
        lcf = mx / aw if aw > 0 else 0.5 * self.lbp
        il = mxx - aw * lcf * lcf
        return Waterplane(aw, lcf, it, il)

    def _integrals(self, t):
        """(V, moment about AP, moment about base) of the hull below draught t."""
        h = self.dz
        m = int(math.floor(t / h + 1e-9))
        if m % 2:
            m -= 1
        zm = m * h
        v = mxv = mzv = 0.0
        if m >= 2:
            aws, mxs, mzs = [], [], []
            for k in range(m + 1):
                z = k * h
                aw, mx, _, _ = self._wp_raw(z)
                aws.append(aw)
                mxs.append(mx)
                mzs.append(aw * z)
            v += simpson(aws, h)
            mxv += simpson(mxs, h)
            mzv += simpson(mzs, h)
        if t - zm > 1e-12:
            pts = [zm, 0.5 * (zm + t), t]
            raw = [self._wp_raw(z) for z in pts]
            hh = 0.5 * (t - zm)
            v += simpson([r[0] for r in raw], hh)
            mxv += simpson([r[1] for r in raw], hh)
            mzv += simpson([r[0] * z for r, z in zip(raw, pts)], hh)
        return v, mxv, mzv

    def volume(self, t):
        return self._integrals(t)[0]

    def draught_for_volume(self, v):
        key = round(v, 9)
        hit = self._t_cache.get(key)
        if hit is not None:
            return hit
        # Newton on V(t) = v with dV/dt = Aw, kept inside a bisection bracket.
        lo, hi = 0.0, self.depth
        t = 0.5 * self.depth
        for _ in range(60):
            f = self.volume(t) - v
            if f < 0:
                lo = t
            else:
                hi = t
            if abs(f) <= 1e-10 * max(1.0, v):
                break
            aw = self._wp_raw(t)[0]
            nt = t - f / aw if aw > 0 else 0.5 * (lo + hi)
            if not (lo < nt < hi):
                nt = 0.5 * (lo + hi)
            if abs(nt - t) < 1e-12:
                t = nt
                break
            t = nt
        self._t_cache[key] = t
        return t

    def upright(self, t, rho=SALT):
        v, mxv, mzv = self._integrals(t)
        wp = self.waterplane(t)
        lcb = mxv / v
        kb = mzv / v
        bmt = wp.it / v
        bml = wp.il / v
        w = rho * v
        cb = v / (self.lbp * self.breadth * t)
        cw = wp.aw / (self.lbp * self.breadth)
        xm = 0.5 * self.lbp
        am = self.section_area(xm, t)
        cm = am / (self.breadth * t)
        return Upright(
            draught=t, volume=v, displacement=w, aw=wp.aw, lcf=wp.lcf, lcb=lcb, kb=kb,
            it=wp.it, il=wp.il, tpc=rho * wp.aw / 100.0, bmt=bmt, bml=bml,
            kmt=kb + bmt, kml=kb + bml, mctc=w * bml / (100.0 * self.lbp),
            cb=cb, cw=cw, cm=cm,
        )

    def section_area(self, x, t):
        n = max(2, 2 * int(math.ceil(t / (2 * self.dz))))
        h = t / n
        return simpson([2.0 * max(0.0, self.half_breadth(x, k * h)) for k in range(n + 1)], h)

    # ---- sections and heeled conditions
    def section_polygon(self, x):
        """Closed outline of the section at x up to the deck, counter-clockwise."""
        m = max(2, int(math.ceil(self.depth / self.section_dz)))
        zs = [self.depth * k / m for k in range(m + 1)]
        star = [(max(0.0, self.half_breadth(x, z)), z) for z in zs]
        port = [(-y, z) for (y, z) in reversed(star)]
        poly = star + port
        # drop coincident points on the centreline (fine ends)
        clean = []
        for p in poly:
            if not clean or abs(p[0] - clean[-1][0]) > 1e-12 or abs(p[1] - clean[-1][1]) > 1e-12:
                clean.append(p)
        if len(clean) > 1 and clean[0] == clean[-1]:
            clean.pop()
        return clean

    def station_outlines(self, k):
        """The watertight outlines of station k for the heeled calculation, as
        (weight, outline) pairs whose weights add up to 1.  A hull with erections
        returns two outlines, each at weight 0.5, at a station where an erection
        ends, so that Simpson's rule takes its length exactly."""
        return [(1.0, self.section_polygon(self.xs[k]))]

    def _section_list(self):
        if self._sections is None:
            self._sections = [self.station_outlines(k) for k in range(self.n)]
        return self._sections

    def _immersed(self, c, sphi, cphi):
        """Volume and centroid (y, z) below the heeled waterline z cos - y sin = c."""
        areas, ms_y, ms_z = [], [], []
        for outlines in self._section_list():
            sa = sy = sz = 0.0
            for weight, poly in outlines:
                part = clip_halfplane(poly, -sphi, cphi, c)
                if len(part) < 3:
                    continue
                a, cy, cz = polygon_area_centroid(part)
                sa += weight * a
                sy += weight * (a * cy)
                sz += weight * (a * cz)
            areas.append(sa)
            ms_y.append(sy)
            ms_z.append(sz)
        h = self.hx
        v = simpson(areas, h)
        if v <= 0.0:
            return 0.0, 0.0, 0.0
        return v, simpson(ms_y, h) / v, simpson(ms_z, h) / v

    def _upright_polygon_volume(self, t):
        return self._immersed(t, 0.0, 1.0)[0]

    def heeled(self, volume, heel_deg):
        phi = math.radians(heel_deg)
        sphi, cphi = math.sin(phi), math.cos(phi)
        # The waterline offset c lies between the lowest and highest point of the hull.
        lo = -self.breadth * sphi - 1.0
        hi = self.depth * cphi + self.breadth * sphi + 1.0
        vlo, vhi = 0.0, None
        t0 = self.draught_for_volume(volume)
        c = t0 * cphi
        best = None
        # Illinois false position with a bracket, seeded near the upright draught.
        v_c = self._immersed(c, sphi, cphi)[0]
        if v_c < volume:
            lo, vlo = c, v_c
            hi_v = self._immersed(hi, sphi, cphi)[0]
            vhi = hi_v
        else:
            hi, vhi = c, v_c
            vlo = self._immersed(lo, sphi, cphi)[0]
        side = 0
        for _ in range(60):
            if vhi - vlo <= 0:
                break
            c = hi - (vhi - volume) * (hi - lo) / (vhi - vlo)
            if not (lo < c < hi):
                c = 0.5 * (lo + hi)
            vc, yb, zb = self._immersed(c, sphi, cphi)
            best = (c, yb, zb)
            if abs(vc - volume) <= 1e-9 * volume:
                break
            if vc < volume:
                lo, vlo = c, vc
                if side == -1:
                    vhi = volume + (vhi - volume) * 0.5
                side = -1
            else:
                hi, vhi = c, vc
                if side == 1:
                    vlo = volume - (volume - vlo) * 0.5
                side = 1
            if hi - lo < 1e-10:
                break
        c, yb, zb = best
        kn = yb * cphi + zb * sphi
        return Heeled(c, kn, yb, zb)

    def kn(self, volume, heel_deg):
        return self.heeled(volume, heel_deg).kn

    def immersion_angle(self, volume, y, z, lo=0.5, hi=90.0, steps=24):
        """Heel at which the point (y, z) of a section reaches the water, found by
        ``steps`` halvings of lo..hi; ``hi`` when it stays dry up to that heel,
        ``lo`` when it is wet from the start."""
        def above(deg):
            phi = math.radians(deg)
            c = self.heeled(volume, deg).c
            return z * math.cos(phi) - y * math.sin(phi) - c
        flo, fhi = above(lo), above(hi)
        if flo <= 0:
            return lo
        if fhi > 0:
            return hi
        for _ in range(steps):
            mid = 0.5 * (lo + hi)
            if above(mid) > 0:
                lo = mid
            else:
                hi = mid
        return 0.5 * (lo + hi)

    def deck_edge_angle(self, volume, x=None):
        x = 0.5 * self.lbp if x is None else x
        return self.immersion_angle(volume, max(0.0, self.half_breadth(x, self.depth)), self.depth)

    # ---- tanks inside the hull
    def tank(self, x0, x1, y0, y1, z0, z1, n=9):
        """The hull space inside a box: volume, centroid and top free-surface inertia."""
        if n % 2 == 0:
            n += 1
        h = (x1 - x0) / (n - 1)
        xs = [x0 + k * h for k in range(n)]
        areas, my, mz, mx, inert, width = [], [], [], [], [], []
        for x in xs:
            poly = clip_box(self.section_polygon(x), y0, y1, z0, z1)
            if len(poly) < 3:
                a = cy = cz = 0.0
            else:
                a, cy, cz = polygon_area_centroid(poly)
            areas.append(a)
            my.append(a * cy)
            mz.append(a * cz)
            mx.append(a * x)
            w = chord_at(poly, z1 - 1e-6) if len(poly) >= 3 else 0.0
            inert.append(w ** 3 / 12.0)
            width.append(w)
        v = simpson(areas, h)
        if v <= 0:
            return Fill(z1, 0.0, 0.5 * (x0 + x1), 0.0, 0.5 * (z0 + z1), 0.0, 0.0)
        return Fill(z1, v, simpson(mx, h) / v, simpson(my, h) / v, simpson(mz, h) / v,
                    simpson(inert, h), max(width))


# ---------------------------------------------------------------- a waterline-built hull

_E_P0 = 16.0 / 35.0     # fullness of the fine end form (1 - t^2)^3
_E_T0 = 1.0 / 8.0       # its first moment about the parallel body


def end_weights(fullness, lcf_frac, xa, xf, full_power=6):
    """Mixing weights (aft, fore) of the end forms for a waterline of the given
    fullness (area / (2 b L)) and centre of flotation (fraction of L from the AP)."""
    xp, xe = xf - xa, 1.0 - xf
    p1 = full_power / (full_power + 1.0)
    t1 = 0.5 - 1.0 / (full_power + 2.0)
    dp, dt = p1 - _E_P0, t1 - _E_T0
    a_const = xp + (xa + xe) * _E_P0
    m_const = xp * (xa + 0.5 * xp) + xa ** 2 * (_E_P0 - _E_T0) + xe * xf * _E_P0 + xe ** 2 * _E_T0
    a11, a12 = xa * dp, xe * dp
    a21, a22 = xa ** 2 * (dp - dt), xe * xf * dp + xe ** 2 * dt
    r1 = fullness - a_const
    r2 = fullness * lcf_frac - m_const
    det = a11 * a22 - a12 * a21
    return (r1 * a22 - a12 * r2) / det, (a11 * r2 - a21 * r1) / det


def waterline_hull(lbp, breadth, depth, bilge_r, xa, xf, fullness, lcf, z_top,
                   n_stations=41, dz=0.02, section_dz=0.2, name="", body=None, full_power=6,
                   z_soft=0.0, hull_class=None):
    """A hull built from its waterlines.

    At height z the half-breadth is the midship half-breadth b(z) (a circular
    bilge of radius bilge_r, wall-sided above) times an end form over the aft
    body (AP to xa*L) and the fore body (xf*L to FP), with a parallel middle
    body between.  Each end form mixes a fine form (1 - t^2)^3 and a full form
    1 - t^n, n = full_power (t from 0 at the parallel body to 1 at the perpendicular); the
    mixing weights are solved at each height from ``fullness(z)`` (waterplane
    area / (2 b(z) L)) and ``lcf(z)`` (metres from the AP).  Above ``z_top``
    the waterlines keep the shape they have at z_top; with ``z_soft`` > 0 they
    approach the shape of z_top + z_soft smoothly instead (the shape of height
    z_top + z_soft tanh((z - z_top) / z_soft)), so the curves have no kink.  The weights must stay
    within 0..1 over the draughts used (``check_weights``).  ``body(z)``, when
    given, returns the ends of the parallel body (xa, xf) at height z in place
    of the fixed xa, xf.
    """
    half_b = 0.5 * breadth

    def bilge(z):
        if z >= bilge_r:
            return half_b
        return half_b - bilge_r + math.sqrt(max(0.0, bilge_r ** 2 - (bilge_r - z) ** 2))

    cache = {}

    def ends(z):
        return body(z) if body is not None else (xa, xf)

    def weights(z):
        k = round(z, 9)
        hit = cache.get(k)
        if hit is None:
            a, f = ends(z)
            hit = end_weights(fullness(z), lcf(z) / lbp, a, f, full_power) + (a, f)
            cache[k] = hit
        return hit

    def shape_height(z):
        if z <= z_top:
            return z
        if z_soft > 0.0:
            return z_top + z_soft * math.tanh((z - z_top) / z_soft)
        return z_top

    def half_breadth(x, z):
        wa, wf, a, f = weights(shape_height(z))
        b = bilge(z)
        xi = x / lbp
        if xi < a:
            t, w = (a - xi) / a, wa
        elif xi > f:
            t, w = (xi - f) / (1.0 - f), wf
        else:
            return b
        t2 = t * t
        return b * (w * (1.0 - t ** full_power) + (1.0 - w) * (1.0 - t2) ** 3)

    h = (hull_class or Hull)(lbp, breadth, depth, half_breadth, n_stations=n_stations, dz=dz,
                             section_dz=section_dz, name=name)
    h.end_weights = weights
    h.bilge = bilge
    return h


def check_weights(h, z_top, step=0.1):
    """Raise ValueError when a waterline_hull's end-form weights leave 0..1
    (checked from the keel to z_top)."""
    k = 0
    while k * step <= z_top + 1e-9:
        wa, wf = h.end_weights(k * step)[:2]
        if not (0.0 <= wa <= 1.0 and 0.0 <= wf <= 1.0):
            raise ValueError(f"{h.name}: end-form weights {wa:.3f}, {wf:.3f} at z = {k * step:.2f}")
        k += 1
