/*
 * Takes a ship's righting-lever curve from stated figures to a verdict on stability criteria. The
 * readers pull numbers and texts out of JSON and hand back optionals, so a missing figure stays
 * distinct from zero all the way to the rows. Curve fits a cubic through angle and ordinate pairs;
 * AreaSet takes ordinates from stated readings, the table or that curve and integrates them
 * through simpson(). criteria() then sets those areas and the other figures against an
 * instrument's limits. erratum_flag() stands apart: it has the work redone on fitted KN values and
 * reports what would differ from the printed ones.
 */
#include "stability/problems/gz_curves/gz_curve.h"

#include "stability/figures/shared.h"
#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/tables/store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace stability::problems::gz {
namespace {

/// Angles closer than this are the same angle.
constexpr double SAME_ANGLE = 1e-9;
/// Curve values closer than this are equal.
constexpr double TIE = 1e-12;

Json opt(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rows and verdicts

Json CriterionRow::to_json() const
{
    // An undecided row carries null for value, margin and pass, so a reader of the JSON must not
    // take a null pass for a failure.
    return Json{{"key", key},
                {"label", label},
                {"value", opt(value)},
                {"limit", limit},
                {"unit", unit},
                {"margin", opt(margin)},
                {"pass", pass ? Json(*pass) : Json(nullptr)}};
}

// The pointer leads into rows, so it is good until that vector is changed or destroyed; an unknown
// key gives nullptr.
const CriterionRow* CriteriaVerdict::row(std::string_view key) const
{
    for (const auto& r : rows) {
        if (r.key == key) {
            return &r;
        }
    }
    return nullptr;
}

Json CriteriaVerdict::rows_json() const
{
    Json list = Json::array();
    for (const auto& r : rows) {
        list.push_back(r.to_json());
    }
    return list;
}

// ---------------------------------------------------------------------------
// Readers

std::optional<std::string> text_of_row(const Json& mapping, const given::FigureDef& figure)
{
    // Blank texts are passed over, but the text returned is the original, with any surrounding
    // spaces still on it.
    for (const std::string& text : given::texts(mapping, figure)) {
        if (!given::trimmed(text).empty()) {
            return text;
        }
    }
    return std::nullopt;
}

// Reads the ship's own free surface when top is true, and one item's when it is false. The
// correction and the displacement play a part in the first case alone.
FreeSurface free_surface_of(const Json& mapping, bool top, std::optional<double> displacement_t)
{
    FreeSurface out;
    out.moment_tm = num(mapping, top ? figures::free_surface_moment : figures::gz_item_fsm);
    if (top) {
        out.fsc_m = num(mapping, figures::free_surface_correction);
        // A stated moment wins over a stated correction. Without one, the correction times the
        // displacement gives it: 0.05 m at 10000 t is 500 t m.
        if (!out.moment_tm && out.fsc_m && displacement_t) {
            out.moment_tm = *out.fsc_m * *displacement_t;
        } else {
            // After this, a filled fsc_m means that moment_tm was worked out from it, so the two
            // cannot be counted as separate sources.
            out.fsc_m.reset();
        }
    }
    const TankSurface tank = read_tank_surface(mapping, top);
    out.inertia_m4 = tank.inertia_m4;
    out.from_dimensions = tank.from_dimensions;
    out.liquid_rd = num(mapping, top ? figures::gz_tank_liquid_rd : figures::gz_item_liquid_rd);
    return out;
}

// The tank's moment needs its surface inertia, and is empty without it. A liquid with no stated
// relative density is taken to be as dense as the water passed in.
std::optional<double> FreeSurface::tank_tm(double water_rd) const
{
    if (!inertia_m4) {
        return std::nullopt;
    }
    return fsm_from_inertia(*inertia_m4, liquid_rd.value_or(water_rd));
}

// An entry that is no object, or an empty one, is no item and gives nothing. An entry with content
// but no weight throws, so it cannot drop out of a sum of weights unnoticed. The tests below ask
// whether a figure is present, not whether it is non-zero, so a stated 0 t is returned.
std::optional<double> item_weight(const Json& entry, std::string_view list_name)
{
    if (!entry.is_object() || entry.empty()) {
        return std::nullopt;
    }
    if (auto w = num(entry, figures::gz_item_w)) {
        return w;
    }
    if (auto w = num(entry, figures::gz_item_weight)) {
        return w;
    }
    // The error names the item by its name, else by its tank, else by its list, so the reader can
    // find the entry to complete.
    const std::optional<std::string> named = text_of_row(entry, figures::gz_item_name);
    const std::optional<std::string> tank = text_of_row(entry, figures::gz_item_tank);
    const std::string list(list_name);
    const std::string who = named  ? *named + " (in " + list + ")"
                            : tank ? *tank + " (in " + list + ")"
                                   : "an item of " + list;
    throw ValueError(who + " states no weight: give it as w_t, weight_t or mass_t, in tonnes");
}

std::string simpson_terms(const std::vector<int>& multipliers, const std::vector<double>& ordinates, double sum)
{
    // With lists of unequal length the surplus entries are left out, which keeps both indexings
    // below in range.
    const std::size_t n = std::min(multipliers.size(), ordinates.size());
    // One lambda does two jobs: without a text it just totals the terms at the precision p gives,
    // and with one it also writes them out. The total and the printed terms therefore come from
    // the same rounding.
    auto terms = [&](const Shown& p, std::string* text) {
        double total = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            total += multipliers[i] * p(ordinates[i], 4);
            if (text) {
                *text += (i ? " + " : "") + std::to_string(multipliers[i]) + " x " + p.text(ordinates[i], 4);
            }
        }
        return total;
    };
    std::string text;
    // The inner call offers shown_for the total that a given precision produces, next to the true
    // sum and 3 decimals; the outer call then writes the terms with the precision it returned.
    terms(shown_for([&](const Shown& p) { return terms(p, nullptr); }, sum, 3), &text);
    return text;
}

double sin_deg(double degrees)
{
    return std::sin(degrees * std::numbers::pi / 180.0);
}

// Makes an angle fit for use inside a key. Within 1e-9 of a whole degree it is written as an
// integer, so 30.0000000001 gives "30"; otherwise the decimal point becomes a p, as in "12p5" for
// 12.5.
std::string angle_key(double degrees)
{
    const double whole = std::round(degrees);
    if (std::fabs(degrees - whole) <= SAME_ANGLE) {
        return std::to_string(static_cast<long long>(whole));
    }
    std::string text = shortest(degrees);
    std::replace(text.begin(), text.end(), '.', 'p');
    return text;
}

// The word "yes" is also what shown() looks for when it words a verdict, so the two must stay in
// step.
std::string yes(bool flag)
{
    return flag ? "yes" : "no";
}

std::string pass(bool flag)
{
    return flag ? "pass" : "fail";
}

// Rounds away floating-point dust, so that 0.30000000000000004 at 10 decimals becomes 0.3.
// Infinities and NaN pass through unchanged.
double clean(double x, int decimals)
{
    if (!std::isfinite(x)) {
        return x;
    }
    const double scale = std::pow(10.0, decimals);
    const double scaled = x * scale;
    // Near 9e15 a double has no finer step than about one, so rounding the scaled value would gain
    // nothing; the multiplication may also have overflowed.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9e15) {
        return x;
    }
    return std::nearbyint(scaled) / scale;
}

// Accepts a JSON number, or a string that is a number from end to end once trimmed. Booleans,
// blank strings and other types give nothing.
std::optional<double> to_number(const Json& value)
{
    if (value.is_boolean()) {
        return std::nullopt;
    }
    if (value.is_number()) {
        return given::number(value);
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string text = given::trimmed(value.get<std::string>());
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "30 deg" is refused rather than read as 30. strtod also
    // accepts "inf" and "nan" and turns "1e999" into infinity, which the finite test rejects.
    if (end != text.c_str() + text.size() || !std::isfinite(x)) {
        return std::nullopt;
    }
    return x;
}

// ---------------------------------------------------------------------------
// Simpson's rules

std::vector<int> simpson_multipliers(std::size_t n, std::string_view rule)
{
    // The first rule joins pairs of intervals, hence the odd count: five ordinates get 1, 4, 2, 4,
    // 1.
    if (rule == "first") {
        if (n < 3 || n % 2 == 0) {
            throw ValueError("Simpson's first rule needs an odd number of ordinates, not " + std::to_string(n));
        }
        std::vector<int> m(n, 0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            m[i] = (i % 2 == 1) ? 4 : 2;
        }
        m.front() = 1;
        m.back() = 1;
        return m;
    }
    // The second rule joins groups of three intervals, and an ordinate shared by two groups counts
    // 1 + 1 = 2. Seven ordinates get 1, 3, 3, 2, 3, 3, 1.
    if (rule == "second") {
        if (n < 4 || (n - 1) % 3 != 0) {
            throw ValueError("Simpson's second rule needs 3k + 1 ordinates, not " + std::to_string(n));
        }
        std::vector<int> m(n, 0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            m[i] = (i % 3 == 0) ? 2 : 3;
        }
        m.front() = 1;
        m.back() = 1;
        return m;
    }
    throw ValueError("unknown Simpson rule '" + std::string(rule) + "'");
}

// Any rule other than "first" gets 3/8 here. simpson() calls simpson_multipliers() beforehand, and
// that throws on an unknown name.
double simpson_factor(std::string_view rule)
{
    return rule == "first" ? 1.0 / 3.0 : 3.0 / 8.0;
}

SimpsonResult simpson(const std::vector<double>& ordinates, double interval_deg, std::string_view rule,
                      double divisor)
{
    SimpsonResult r;
    r.rule = std::string(rule);
    // This throws when the count of ordinates does not suit the rule, and otherwise gives one
    // multiplier per ordinate, which the loop below relies on.
    r.multipliers = simpson_multipliers(ordinates.size(), rule);
    double total = 0.0;
    for (std::size_t i = 0; i < ordinates.size(); ++i) {
        const double product = r.multipliers[i] * ordinates[i];
        r.products.push_back(product);
        total += product;
    }
    r.sum_of_products = clean(total, 10);
    r.h_deg = interval_deg;
    // The divisor is the number of degrees to a radian. With 57.3, a 10 degree interval is 0.1745
    // rad, and ordinates 0, 0.1, 0.2, 0.3 by the second rule sum to 1.2 and give 3/8 x 0.1745 x
    // 1.2 = 0.0785 m rad.
    r.h_rad = checked_div(interval_deg, divisor, "the common interval in radians");
    r.area_mrad = require_finite(simpson_factor(rule) * r.h_rad * r.sum_of_products, "Simpson's area");
    return r;
}

// ---------------------------------------------------------------------------
// Curve

Curve::Curve(std::vector<std::pair<double, double>> points, std::optional<double> slope0) : m_slope0(slope0)
{
    // Checked before the sort, because a NaN angle would break the strict ordering that
    // stable_sort requires.
    for (const auto& [x, y] : points) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            throw ValueError("a point of the curve is not a finite number");
        }
    }
    if (slope0 && !std::isfinite(*slope0)) {
        throw ValueError("the curve's initial slope is not a finite number");
    }
    // Stable, so of two points at one angle the one given first comes first
    // and is the one kept: a repeated angle would divide by zero below.
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [x, y] : points) {
        if (!m_x.empty() && std::fabs(x - m_x.back()) <= SAME_ANGLE) {
            continue;
        }
        m_x.push_back(x);
        m_y.push_back(y);
    }
    const std::size_t n = m_x.size();
    // m_m holds the curve's second derivative at each point. With fewer than three points it stays
    // zero, so in_interval() gives the straight line through two points and the initial slope has
    // no effect.
    m_m.assign(n, 0.0);
    if (n < 3) {
        return;
    }
    // Solves the tridiagonal system for the second derivatives in one forward and one backward
    // pass. After the forward pass, m_m[i] = term[i] * m_m[i + 1] + u[i].
    std::vector<double> term(n, 0.0);
    std::vector<double> u(n, 0.0);
    if (m_slope0) {
        const double h0 = m_x[1] - m_x[0];
        // The clamped start is 2 M0 + M1 = 6 / h0 x (chord slope - slope0), solved for M0. Left at
        // zero, term[0] and u[0] make M0 zero, which is the natural end. The slope must be per
        // unit of x, here per degree.
        term[0] = -0.5;
        u[0] = 3.0 / h0 * ((m_y[1] - m_y[0]) / h0 - *m_slope0);
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double sig = (m_x[i] - m_x[i - 1]) / (m_x[i + 1] - m_x[i - 1]);
        const double p = sig * term[i - 1] + 2.0;
        term[i] = (sig - 1.0) / p;
        const double d = (m_y[i + 1] - m_y[i]) / (m_x[i + 1] - m_x[i]) - (m_y[i] - m_y[i - 1]) / (m_x[i] - m_x[i - 1]);
        u[i] = (6.0 * d / (m_x[i + 1] - m_x[i - 1]) - sig * u[i - 1]) / p;
    }
    // The far end is natural, and the backward pass starts from this zero.
    m_m[n - 1] = 0.0;
    // The decrement sits in the condition, so the body runs from n - 2 down to 0 without the
    // unsigned index being used after it wraps.
    for (std::size_t k = n - 1; k-- > 0;) {
        m_m[k] = term[k] * m_m[k + 1] + u[k];
    }
}

double Curve::lo() const
{
    return m_x.empty() ? 0.0 : m_x.front();
}

double Curve::hi() const
{
    return m_x.empty() ? 0.0 : m_x.back();
}

// Outside its points the curve is held flat at the end ordinate and not extrapolated. An empty
// curve reads 0, so callers for whom that matters must check the range themselves.
double Curve::operator()(double x) const
{
    const std::size_t n = m_x.size();
    if (n == 0) {
        return 0.0;
    }
    if (n == 1 || x <= m_x.front()) {
        return m_y.front();
    }
    if (x >= m_x.back()) {
        return m_y.back();
    }
    std::size_t low = 0;
    std::size_t high = n - 1;
    // Keeps m_x[low] <= x < m_x[high] while halving, so at an interior point the interval to its
    // right is used.
    while (high - low > 1) {
        const std::size_t mid = (low + high) / 2;
        if (m_x[mid] > x) {
            high = mid;
        } else {
            low = mid;
        }
    }
    return in_interval(x, low);
}

// The linear part passes through both points; the cubic part vanishes at them, where a or b is 1
// and the other 0. The caller must make sure that low + 1 is a valid index.
double Curve::in_interval(double x, std::size_t low) const
{
    const std::size_t high = low + 1;
    const double h = m_x[high] - m_x[low];
    const double a = (m_x[high] - x) / h;
    const double b = (x - m_x[low]) / h;
    return a * m_y[low] + b * m_y[high] + ((a * a * a - a) * m_m[low] + (b * b * b - b) * m_m[high]) * h * h / 6.0;
}

// The caller owns low, starts it at 0 and passes it back on each call, so a rising scan walks the
// points once.
double Curve::scan_value(double x, std::size_t& low) const
{
    // The same interval the bisection finds (x_low <= x < x_high), walked
    // forwards for a scan that only moves up the curve.
    const std::size_t n = m_x.size();
    if (n < 2 || x <= m_x.front() || x >= m_x.back()) {
        return (*this)(x);
    }
    while (low + 2 < n && m_x[low + 1] <= x) {
        ++low;
    }
    // A hint already past x cannot be walked back, so the bisection takes over.
    if (m_x[low] > x) {
        return (*this)(x);
    }
    return in_interval(x, low);
}

// Samples the curve at from and then at whole steps from it, and returns the best sample as angle
// and value; no refinement between samples follows. If the upper bound is not above the lower, the
// sample at from is the answer.
std::pair<double, double> Curve::maximum(std::optional<double> lo, std::optional<double> hi, double step) const
{
    if (!(step > 0.0) || !std::isfinite(step)) {
        throw ValueError("the scan step of a curve must be a positive number");
    }
    const double from = lo.value_or(this->lo());
    const double to = hi.value_or(this->hi());
    std::pair<double, double> best{from, (*this)(from)};
    // Rounded to the nearest count, so that a quotient falling a hair short of a whole number does
    // not lose the last sample.
    const long long k = std::llround((to - from) / step);
    std::size_t low = 0;
    for (long long i = 1; i <= k; ++i) {
        // Computed from the index rather than by repeated adding, so rounding errors do not build
        // up along the scan.
        const double x = from + static_cast<double>(i) * step;
        const double v = scan_value(x, low);
        // Values within floating-point dust of each other are a tie, which the
        // lower angle keeps (a flat top would otherwise go to the noise).
        if (v > best.second + TIE) {
            best = {x, v};
        }
    }
    return best;
}

// Walks from x0 to the curve's end in steps and bisects the first step in which the sign changes.
// Two crossings inside one step cancel out and go unseen, so the step sets how close together
// zeros may lie.
std::optional<double> Curve::crossing(double x0, double step, bool upward) const
{
    if (!(step > 0.0) || !std::isfinite(step)) {
        throw ValueError("the scan step of a curve must be a positive number");
    }
    if (m_x.empty()) {
        return std::nullopt;
    }
    // Still on the near side of zero: above it for a downward crossing,
    // below it for an upward one.
    auto before = [upward](double v) { return upward ? v < 0.0 : v > 0.0; };
    const double last = hi();
    double pos = x0;
    // Counted, so a step too small to move pos (or a span too wide for it)
    // still ends: at most one step more than the span holds, and no more
    // than MAX_SCAN_STEPS.
    constexpr long MAX_SCAN_STEPS = 1000000;
    const double span_steps = std::ceil((last - x0) / step) + 1.0;
    // Written as a negation so that a NaN count, for instance from a NaN x0, also leaves here.
    if (!(span_steps > 0.0)) {
        return std::nullopt;
    }
    const long steps = span_steps < static_cast<double>(MAX_SCAN_STEPS) ? static_cast<long>(span_steps) : MAX_SCAN_STEPS;
    for (long k = 0; k < steps && pos < last - 1e-9; ++k) {
        const double next = std::min(pos + step, last);
        // The near side is strict. A curve that starts at exactly zero at the origin is therefore
        // not reported as crossing there.
        if (before((*this)(pos)) && !before((*this)(next))) {
            double a = pos;
            double b = next;
            // Throughout, a stays on the near side and b off it. Forty halvings shrink a 1 degree
            // step to about 1e-12 degrees.
            for (int i = 0; i < 40; ++i) {
                const double mid = 0.5 * (a + b);
                if (before((*this)(mid))) {
                    a = mid;
                } else {
                    b = mid;
                }
            }
            return 0.5 * (a + b);
        }
        pos = next;
    }
    return std::nullopt;
}

std::optional<double> Curve::zero_after(double x0, double step) const
{
    return crossing(x0, step, false);
}

std::optional<double> Curve::zero_up_after(double x0, double step) const
{
    return crossing(x0, step, true);
}

// ---------------------------------------------------------------------------
// The question's own KN

std::optional<StatedKN> kn_from_given(const Json& given)
{
    // Takes KN either as an object keyed by angle or as a list parallel to the stated angles.
    // Pairs in which either part is no number are dropped, so the result may be shorter than the
    // input, or even empty. Any other form gives nothing.
    const Json& kn = given::value_of(given, figures::gz_kn);
    std::vector<std::pair<double, double>> pairs;
    StatedKN out;
    if (kn.is_object()) {
        for (const auto& [key, value] : kn.items()) {
            auto angle = to_number(Json(key));
            auto figure = to_number(value);
            if (angle && figure) {
                pairs.emplace_back(*angle, *figure);
            }
        }
        out.how = "kn_m as a table keyed by angle";
    } else if (kn.is_array()) {
        const Json* angles = &given::value_of(given, figures::gz_angles);
        // A list means something only by position, so a differing number of angles rejects it
        // whole instead of pairing values with the wrong angles.
        if (!angles->is_array() || angles->size() != kn.size()) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < kn.size(); ++i) {
            auto angle = to_number((*angles)[i]);
            auto figure = to_number(kn[i]);
            if (angle && figure) {
                pairs.emplace_back(*angle, *figure);
            }
        }
        out.how = "kn_m as a list against the stated angles";
    } else {
        return std::nullopt;
    }
    // As in Curve, the sort is stable so that the first figure given for a repeated angle is kept,
    // and angles come out rising.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [angle, value] : pairs) {
        if (!out.angles.empty() && std::fabs(angle - out.angles.back()) <= SAME_ANGLE) {
            continue;
        }
        out.angles.push_back(angle);
        out.values.push_back(value);
    }
    return out;
}

// ---------------------------------------------------------------------------
// GZ row

GZRow::GZRow(double angle, std::optional<double> kn_ex, std::optional<double> kn_pr, double kg_printed, double kg_exact,
             int dec, std::optional<double> gz_given)
    : angle_deg(angle), sin(sin_deg(angle)), kn_exact_m(kn_ex), kn_printed_m(kn_pr), decimals(dec)
{
    kg_sin_exact_m = kg_exact * sin;
    // The printed chain subtracts KG sin as rounded for the page, so that the page's own
    // subtraction works out; the exact chain keeps full precision.
    kg_sin_printed_m = round_half_up(kg_printed * sin, decimals);
    // A GZ stated outright serves both chains, and any KN figures are not used for it.
    if (gz_given) {
        gz_printed_m = *gz_given;
        gz_exact_m = *gz_given;
        given = true;
        return;
    }
    if (kn_printed_m) {
        // The difference is cleaned first, because dust just under a half would otherwise round
        // the wrong way.
        gz_printed_m = round_half_up(clean(*kn_printed_m - kg_sin_printed_m), GZ_DECIMALS);
    }
    if (kn_exact_m) {
        gz_exact_m = *kn_exact_m - kg_sin_exact_m;
    }
}

// Any chain name other than "printed" selects the exact value.
std::optional<double> GZRow::gz(std::string_view chain) const { return chain == "printed" ? gz_printed_m : gz_exact_m; }

// ---------------------------------------------------------------------------
// Areas

AreaSet::AreaSet(std::map<double, double> pts, double upper_deg, double div, std::optional<Curve> c,
                 std::map<double, Reading> given_readings, std::optional<double> s0)
    : points(std::move(pts)),
      upper(upper_deg),
      divisor(div),
      curve(std::move(c)),
      readings(std::move(given_readings)),
      slope0(s0)
{
    // The map is in rising order, so the first key above zero is the lowest tabulated angle past
    // the origin. It must be set before compute(), since ordinate() uses it.
    for (const auto& [angle, value] : points) {
        if (angle > SAME_ANGLE) {
            first_tabulated = angle;
            break;
        }
    }
    compute();
}

// Tries, in order, a stored reading, the table, the initial tangent and the fitted curve, and
// returns the value with words on its source. Values read by tangent or curve are stored in
// readings, so a later request for the same angle gets the same figure and wording.
std::pair<std::optional<double>, std::string> AreaSet::ordinate(double angle)
{
    if (auto stored = readings.find(angle); stored != readings.end()) {
        return {stored->second.value, stored->second.source};
    }
    for (const auto& [x, value] : points) {
        if (std::fabs(x - angle) <= SAME_ANGLE) {
            return {value, "tabulated"};
        }
    }
    // Before the first tabulated angle the tangent stands in for the curve. The slope must be GM /
    // divisor for the wording to hold: GM 1.0 and divisor 57.3 at 5 degrees give 0.0873, read as
    // 0.09.
    if (slope0 && first_tabulated && angle > 0.0 && angle < *first_tabulated) {
        const double tangent = *slope0 * angle;
        Reading r{round_half_up(tangent, 2), "read off the drawn curve by the solver: the initial tangent's ordinate GM x " +
                                                 general(angle) + "/" + general(divisor) + " = " + fixed(tangent, 4) +
                                                 ", read to 0.01 m"};
        if (curve) {
            r.source += "; the fitted cubic reads " + fixed((*curve)(angle), 3);
        }
        readings[angle] = r;
        return {r.value, r.source};
    }
    // The range test is needed because Curve would return its flat end ordinate for an angle
    // beyond the table.
    if (curve && angle >= curve->lo() - SAME_ANGLE && angle <= curve->hi() + SAME_ANGLE) {
        Reading r{(*curve)(angle), slope0 ? "read off the drawn curve (cubic through the tabulated ordinates, clamped "
                                            "to the initial tangent at the origin and natural at the far end)"
                                          : "read off the drawn curve (natural cubic through the tabulated ordinates)"};
        readings[angle] = r;
        return {r.value, r.source};
    }
    return {std::nullopt, "not available"};
}

// Five ordinates suit Simpson's first rule. An upper limit of 36 degrees, for example, is split at
// 0, 9, 18, 27 and 36.
std::vector<double> AreaSet::upper_angles() const
{
    if (!below_40()) {
        return {0.0, 10.0, 20.0, 30.0, 40.0};
    }
    const double h = upper / 4.0;
    return {0.0, h, 2.0 * h, 3.0 * h, 4.0 * h};
}

void AreaSet::compute()
{
    // Clearing everything first lets compute() run again without leaving results from earlier
    // inputs.
    to_30.reset();
    to_upper.reset();
    between.reset();
    sum_30.reset();
    sum_upper.reset();
    mult_30.clear();
    mult_upper.clear();
    ordinates_30.clear();
    ordinates_upper.clear();

    // One missing ordinate empties the whole set, and the area that needs it then stays unset.
    // Readings made up to that point remain stored.
    auto read_all = [this](const std::vector<double>& angles) {
        std::vector<std::pair<double, double>> pairs;
        for (double a : angles) {
            auto [value, source] = ordinate(a);
            if (!value) {
                return std::vector<std::pair<double, double>>{};
            }
            pairs.emplace_back(a, *value);
        }
        return pairs;
    };
    auto values_of = [](const std::vector<std::pair<double, double>>& pairs) {
        std::vector<double> v;
        for (const auto& p : pairs) {
            v.push_back(p.second);
        }
        return v;
    };

    if (auto pairs = read_all({0.0, 10.0, 20.0, 30.0}); !pairs.empty()) {
        SimpsonResult s = simpson(values_of(pairs), 10.0, "second", divisor);
        to_30 = s.area_mrad;
        sum_30 = s.sum_of_products;
        mult_30 = s.multipliers;
        ordinates_30 = std::move(pairs);
    }
    // An upper angle at or below zero has no area to integrate.
    if (upper > SAME_ANGLE) {
        const std::vector<double> angles = upper_angles();
        if (auto pairs = read_all(angles); !pairs.empty()) {
            // The list starts at 0, so its second angle is also the common interval.
            SimpsonResult s = simpson(values_of(pairs), angles[1], "first", divisor);
            to_upper = s.area_mrad;
            sum_upper = s.sum_of_products;
            mult_upper = s.multipliers;
            ordinates_upper = std::move(pairs);
        }
    }
    // The strip from 30 degrees up is a difference of two areas, one by the second rule and one by
    // the first, so it is undecided unless both exist.
    if (to_30 && to_upper) {
        between = *to_upper - *to_30;
    }
}

// ---------------------------------------------------------------------------
// Criteria

CriteriaVerdict criteria(std::optional<double> gm, std::optional<double> gz_at_30_or_beyond,
                         std::optional<double> angle_max, const AreaSet* areas, const CriteriaInstrument& instrument,
                         std::optional<double> gm_limit)
{
    // Without areas the labels fall back to 40 degrees and the three area rows are left undecided.
    const double upper = areas ? areas->upper : 40.0;
    const bool below = areas ? areas->below_40() : false;
    const std::string up = general(upper);
    auto area = [areas](std::optional<double> AreaSet::*member) -> std::optional<double> {
        return areas ? areas->*member : std::nullopt;
    };

    CriteriaVerdict v;
    v.instrument = std::string(instrument.name);
    auto add = [&v](std::string key, std::string label, std::optional<double> value, double limit, std::string unit) {
        CriterionRow r{std::move(key), std::move(label), value, limit, std::move(unit), std::nullopt, std::nullopt};
        if (value) {
            r.margin = *value - limit;
            // The small allowance keeps a value that equals its limit apart from dust from
            // failing; the margin is not adjusted, so it may show a tiny negative number on a
            // passing row.
            r.pass = *value >= limit - 1e-12;
        }
        v.rows.push_back(std::move(r));
    };
    add("area_0_30", "Area under the curve 0 to 30 deg", area(&AreaSet::to_30), instrument.area_0_30_mrad, "m rad");
    add("area_0_40", "Area 0 to " + up + " deg" + (below ? " (the flooding angle)" : ""), area(&AreaSet::to_upper),
        instrument.area_0_40_mrad, "m rad");
    add("area_30_40", "Area 30 to " + up + " deg", area(&AreaSet::between), instrument.area_30_40_mrad, "m rad");
    add("gz_30", "GZ at 30 deg or beyond", gz_at_30_or_beyond, instrument.gz_at_30_or_beyond_m, "m");
    add("angle_max_gz", "Angle of maximum GZ", angle_max, instrument.angle_max_gz_deg, "deg");
    // A limit passed by the caller replaces the instrument's GM limit.
    add("gm", "Initial GM (fluid)", gm, gm_limit.value_or(instrument.gm_m), "m");

    // A failed row proves she does not comply; she complies only when every
    // row is decided and passes, and otherwise the verdict is not decided.
    bool any_fails = false;
    for (const auto& r : v.rows) {
        if (!r.pass) {
            v.undecided.push_back(r.key);
        } else if (!*r.pass) {
            any_fails = true;
        }
    }
    if (any_fails) {
        v.complies = false;
    } else if (v.undecided.empty()) {
        v.complies = true;
    }
    return v;
}

// ---------------------------------------------------------------------------
// The erratum flag

namespace {

// Gives the figure as the reader sees it, rounded and with its unit, else its text, else "not
// reached". erratum_flag() compares these strings, so a difference too small to show does not
// count as a change.
std::string shown(const Json& results, const ShownFigure& figure)
{
    const auto found = results.find(figure.key);
    if (found != results.end() && found->is_number()) {
        return fixed(found->get<double>(), figure.decimals) + " " + figure.unit;
    }
    if (figure.text_key != nullptr) {
        if (const auto text = results.find(figure.text_key); text != results.end() && text->is_string()) {
            return text->get<std::string>();
        }
    }
    return "not reached";
}

// A missing or non-text verdict is "undecided"; text other than "yes" is "does not comply".
std::string shown(const Json& results, const ShownVerdict& verdict)
{
    const auto found = results.find(verdict.key);
    if (found == results.end() || !found->is_string()) {
        return "undecided";
    }
    return found->get<std::string>() == "yes" ? "complies" : "does not comply";
}

}  // namespace

// Returns the flag when the KN reading has a fit and at least one displayed figure or verdict
// differs on it; otherwise nothing. The callback repeats the calculation with the fitted KN set,
// and must return results under the same keys as printed.
std::optional<std::string> erratum_flag(const KNSet& read, const Json& printed,
                                        const std::function<Json(const KNSet& fit)>& again,
                                        const std::vector<ShownFigure>& figures,
                                        const std::vector<ShownVerdict>& verdicts)
{
    std::vector<std::string> misprints;
    const std::optional<KNSet> fit = kn_on_fit(read, &misprints);
    if (!fit) {
        return std::nullopt;
    }
    const Json redo = again(*fit);
    std::string changes;
    auto add = [&](const std::string& words, const std::string& as_printed, const std::string& on_fit, const char* quote) {
        if (as_printed != on_fit) {
            changes += (changes.empty() ? "" : "; ") + words + " is " + quote + as_printed + quote +
                       " as printed and " + quote + on_fit + quote + " on the fit";
        }
    };
    for (const ShownFigure& figure : figures) {
        add(figure.words, shown(printed, figure), shown(redo, figure), "");
    }
    // A verdict the fit leaves as it is is named too: the flag says what the
    // fit decides, not only what it changes.
    std::string kept;
    for (const ShownVerdict& verdict : verdicts) {
        const std::string as_printed = shown(printed, verdict);
        const std::string on_fit = shown(redo, verdict);
        add(verdict.words, as_printed, on_fit, "'");
        if (as_printed == on_fit && !on_fit.empty()) {
            kept += "; " + std::string(verdict.words) + " is '" + on_fit + "' both as printed and on the fit";
        }
    }
    // Tested before the unchanged verdicts are added, since those alone do not justify a flag.
    if (changes.empty()) {
        return std::nullopt;
    }
    changes += kept;
    std::string list;
    for (const std::string& misprint : misprints) {
        list += (list.empty() ? "" : "; ") + misprint;
    }
    // read.lookup is dereferenced here, so a reading that has a fit must also carry its lookup.
    return "ERRATUM FLAG: the KN reading passes through misprinted cells of " + read.lookup->table +
           " that the book keeps as printed (" + list + "). Worked again on the fit, " + changes +
           ". The printed figures stay the answer.";
}

}  // namespace stability::problems::gz
