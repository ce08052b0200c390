/*
 * Draws the righting lever curve and the before-and-after comparison of its shape, and prepares
 * the numbers they need: angles read from result names, a curve modelled from its landmarks, and
 * round scale ticks. curve() first fixes the whole scale in a CurvePlot, then adds axes, curve,
 * ordinates and tangent, and writes the texts last. One Placer is passed through all these steps
 * and is told of the strokes through keep_clear, so strokes must be registered before the texts
 * that should avoid them. The animation reveals points one after another on a scale that does not
 * move.
 */
#include "app/drawings/diagram_curves.h"

#include "app/kit/svg.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <regex>
#include <set>

namespace app::drawing {
namespace {

using stability::Json;

constexpr double QUARTER_TURN = std::numbers::pi / 2;

// Rising as a sine to the peak, falling as a cosine to the vanishing angle.
double landmark_value(double angle, double peak, double peak_angle, double vanishing)
{
    // Both branches give the peak itself at peak_angle. With a peak of 0.5 at 30 degrees vanishing
    // at 70, 10 degrees gives 0.25 and 50 degrees gives about 0.354. The peak angle must be above
    // zero, since it divides; the floor of 1e-6 covers a vanishing angle that does not lie beyond
    // the peak.
    double v = angle <= peak_angle
                   ? peak * std::sin(QUARTER_TURN * angle / peak_angle)
                   : peak * std::cos(QUARTER_TURN * (angle - peak_angle) / std::max(vanishing - peak_angle, 1e-6));
    // Just past the vanishing angle the cosine turns negative, and the curve is held at zero
    // there.
    return std::max(v, 0.0);
}

// Samples 37 evenly spaced points from upright to the vanishing angle, with the peak at 42 percent
// of the way: 29.4 degrees when the curve vanishes at 70.
std::vector<Point> model_curve(double peak, double vanishing)
{
    std::vector<Point> points;
    const double peak_angle = 0.42 * vanishing;
    for (int i = 0; i <= 36; ++i) {
        const double a = vanishing * i / 36;
        points.emplace_back(a, landmark_value(a, peak, peak_angle, vanishing));
    }
    return points;
}

struct Direction {
    std::string_view word;
    int way;
};

// Stems rather than whole words, so "increas" matches increase, increased and increasing. They
// must be in lower case, because way() lowers the text before it searches.
constexpr std::array<Direction, 13> DIRECTION = {{
    {"increas", 1}, {"greater", 1}, {"larger", 1}, {"rise", 1}, {"more", 1},
    {"decreas", -1}, {"reduc", -1}, {"smaller", -1}, {"less", -1}, {"fall", -1},
    {"unchanged", 0}, {"same", 0}, {"no change", 0},
}};

}  // namespace

// Joins the points with a Catmull-Rom spline written as cubic Béziers: each control point lies a
// sixth of the chord between the neighbours away from its own point, so the line passes through
// the points themselves. At either end the missing neighbour is replaced by the end point. For
// (0,0), (6,6), (12,0) the first segment has controls (1,1) and (4,6). Fewer than two points give
// an empty string.
std::string smooth(const std::vector<Point>& points)
{
    const std::size_t n = points.size();
    if (n < 2) {
        return {};
    }
    svg::Path path;
    path.move(points[0].first, points[0].second);
    if (n == 2) {
        return path.line(points[1].first, points[1].second).str();
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point& p1 = points[i];
        const Point& p2 = points[i + 1];
        const Point& p0 = i > 0 ? points[i - 1] : p1;
        const Point& p3 = i + 2 < n ? points[i + 2] : p2;
        path.cubic(p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                   p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                   p2.second);
    }
    return path.str();
}

// The curve of smooth() cut off at x_limit. The control points must be worked out exactly as
// there, or the edge of the shaded area would part from the curve stroked over it. The points must
// run in rising x. A limit at or before the first point gives an empty string, and so does a NaN,
// through the negated comparison.
std::string smooth_until(const std::vector<Point>& points, double x_limit)
{
    const std::size_t n = points.size();
    if (n < 2 || !(x_limit > points.front().first)) {
        return {};
    }
    if (x_limit >= points.back().first) {
        return smooth(points);
    }
    svg::Path path;
    path.move(points[0].first, points[0].second);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point& p1 = points[i];
        const Point& p2 = points[i + 1];
        const Point& p0 = i > 0 ? points[i - 1] : p1;
        const Point& p3 = i + 2 < n ? points[i + 2] : p2;
        Point c1{p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6};
        Point c2{p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6};
        // Controls placed on the end points make the cubic a straight line, matching what smooth()
        // draws for two points.
        if (n == 2) {
            c1 = p1;
            c2 = p2;
        }
        if (p2.first <= x_limit) {
            path.cubic(c1.first, c1.second, c2.first, c2.second, p2.first, p2.second);
            continue;
        }
        // Reached when the limit falls exactly on a point: the segment before it was drawn whole
        // and nothing remains to be split.
        if (p1.first >= x_limit) {
            break;
        }
        // The segment the limit falls in: split it where x reaches the limit
        // (x runs monotonically along it), keeping the first part.
        const auto at = [](double a, double b, double u) { return a + (b - a) * u; };
        const auto x_of = [&](double u) {
            const double a = at(p1.first, c1.first, u), b = at(c1.first, c2.first, u), c = at(c2.first, p2.first, u);
            return at(at(a, b, u), at(b, c, u), u);
        };
        double lo = 0;
        double hi = 1;
        // Halves the parameter range 40 times, narrowing it to about 1e-12. This relies on x
        // growing along the segment.
        for (int k = 0; k < 40; ++k) {
            const double mid = (lo + hi) / 2;
            (x_of(mid) < x_limit ? lo : hi) = mid;
        }
        const double u = (lo + hi) / 2;
        // De Casteljau's construction: repeated interpolation at u gives the point on the curve,
        // and q0 and r0 are the control points of the part before it. That part follows the
        // original cubic exactly.
        const Point q0{at(p1.first, c1.first, u), at(p1.second, c1.second, u)};
        const Point q1{at(c1.first, c2.first, u), at(c1.second, c2.second, u)};
        const Point q2{at(c2.first, p2.first, u), at(c2.second, p2.second, u)};
        const Point r0{at(q0.first, q1.first, u), at(q0.second, q1.second, u)};
        const Point r1{at(q1.first, q2.first, u), at(q1.second, q2.second, u)};
        const Point end{at(r0.first, r1.first, u), at(r0.second, r1.second, u)};
        path.cubic(q0.first, q0.second, r0.first, r0.second, end.first, end.second);
        break;
    }
    return path.str();
}

// The multipliers of Simpson's first rule, which needs an even number of intervals: 5 ordinates
// give 1, 4, 2, 4, 1. An even count, or one below 3, gives an empty list.
std::vector<double> simpson_multipliers(std::size_t count)
{
    if (count < 3 || count % 2 == 0) {
        return {};
    }
    std::vector<double> m(count, 0);
    m.front() = 1;
    m.back() = 1;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        m[i] = i % 2 == 1 ? 4 : 2;
    }
    return m;
}

// Recovers the angles from names such as gz_30_m or gz_12p5deg_m, where p stands for the decimal
// point, giving 30 and 12.5. The set sorts them by value and merges duplicates, so gz_30_m and
// gz_30deg_m count as one angle.
std::optional<std::vector<double>> angles_from_keys(const Json& result, std::size_t count)
{
    if (!result.is_object()) {
        return std::nullopt;
    }
    // Static because compiling a regex is costly compared with matching these short names.
    static const std::regex PER_ANGLE(R"(^gz_(\d+)(p\d+)?(deg)?_m$)");
    std::set<double> angles;
    for (const auto& [key, value] : result.items()) {
        std::smatch m;
        if (std::regex_match(key, m, PER_ANGLE)) {
            std::string digits = m[1].str();
            if (m[2].matched) {
                digits += "." + m[2].str().substr(1);
            }
            double angle = 0;
            // from_chars ignores the locale, so the point put in above is read as a decimal point
            // even where a comma is customary.
            std::from_chars(digits.data(), digits.data() + digits.size(), angle);
            angles.insert(angle);
        }
    }
    // Refuses a mismatch, since the angles could not then be paired with the ordinates one to one.
    if (angles.size() != count) {
        return std::nullopt;
    }
    return std::vector<double>(angles.begin(), angles.end());
}

// Builds a tabulated curve from a peak and its angle, both of which must be present and the angle
// above zero.
std::optional<Landmarks> landmark_curve(const Json& result)
{
    const auto peak = num(result, {"max_gz_m", "gz_max_m", "max_gz"});
    const auto peak_angle = num(result, {"angle_max_gz_deg", "angle_of_max_gz_deg", "angle_max_gz"});
    if (!peak || !peak_angle || !(*peak_angle > 0)) {
        return std::nullopt;
    }
    double vanishing =
        num(result, {"angle_vanishing_stability_deg", "angle_of_vanishing_stability_deg", "angle_vanishing_stability"})
            .value_or(0);
    // An absent or zero vanishing angle is estimated as 2.2 times the angle of the peak, so a peak
    // at 30 gives 66.
    if (vanishing == 0) {
        vanishing = 2.2 * *peak_angle;
    }
    // About eight steps, in whole degrees and not below 5. For 66 degrees the step is 8, giving 0,
    // 8 and so on to 64, after which the closing point at 66 is added below.
    const double step = std::max(5.0, std::nearbyint(vanishing / 8));
    Landmarks out{{}, {}, *peak, *peak_angle};
    for (int i = 0;; ++i) {
        // Multiplied out instead of summed, so rounding does not build up. The slack of 0.01 in
        // the test keeps a last angle that falls on the vanishing angle.
        const double a = step * i;
        if (!(a <= vanishing + 0.01)) {
            break;
        }
        out.angles.push_back(rounded(a, 1));
        out.values.push_back(rounded(landmark_value(a, *peak, *peak_angle, vanishing), 3));
    }
    // The curve reaches the angle of vanishing stability it states.
    if (out.angles.back() < rounded(vanishing, 1)) {
        out.angles.push_back(rounded(vanishing, 1));
        out.values.push_back(0);
    }
    return out;
}

// Returns 1, -1 or 0 for up, down or unchanged, and nothing when no stem is found, so callers can
// tell "unchanged" from "not understood". If several stems occur, the order of the table decides
// and not their order in the text: "less, then more" gives 1.
std::optional<int> way(std::string_view word)
{
    std::string lower(word);
    // The unsigned char matters: tolower is undefined for negative values, which plain char can
    // hold for bytes outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Direction& d : DIRECTION) {
        if (lower.find(d.word) != std::string::npos) {
            return d.way;
        }
    }
    return std::nullopt;
}

std::vector<double> round_ticks(double lowest, double top)
{
    const double span = top - lowest;
    // Without a positive, finite span the logarithm and the loop below would have no meaning, so
    // the lowest value is the single tick.
    if (!(span > 0) || !std::isfinite(span)) {
        return {lowest};
    }
    const double raw = span / 4;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * power;
    for (double m : {1.0, 2.0, 2.5, 5.0}) {
        if (m * power >= raw - 1e-12) {
            step = m * power;
            break;
        }
    }
    std::vector<double> out;
    // Counts in whole steps from the first multiple inside the range; the small slack keeps ticks
    // that lie on either end despite rounding.
    for (double i = std::ceil(lowest / step - 1e-9); i * step <= top + 1e-9 * step; ++i) {
        // ceil can give a negative zero here, which is replaced by a plain one.
        out.push_back(i == 0 ? 0.0 : i * step);
    }
    return out;
}

namespace {

// A tick's figure at the step's own decimals; zero is "0".
std::string tick_text(double v, double step)
{
    if (v == 0) {
        return "0";
    }
    int places = 0;
    // Finds the fewest decimals, up to four, at which the step is a whole number: 0.2 needs one
    // and 0.25 needs two. The tolerance is there because such steps have no exact binary form.
    while (places < 4 && std::abs(step * std::pow(10.0, places) - std::round(step * std::pow(10.0, places))) > 1e-9) {
        ++places;
    }
    return fmt(v, places, "");
}

// The plot of a curve drawing: the angles across, the ordinates up, the scale
// running a tenth above the highest figure.
struct CurvePlot {
    // A reference, so the plot must not outlive the figures it was made from.
    const CurveFigures& f;
    std::size_t n = 0;
    double lowest = 0;
    double vspan = 1.0;
    double x0 = 0;
    double x1 = 0;
    double xspan = 1.0;

    // If the angles do not match the ordinates in number they are set aside and the positions 0,
    // 1, 2 and so on are used instead.
    double angle_of(std::size_t i) const { return f.angles.size() == n ? f.angles[i] : static_cast<double>(i); }
    double px(double a) const { return 66 + 428 * (a - x0) / xspan; }
    // The lowest value lies on y 244, and the top of the scale, 1.1 spans higher, on y 42.
    double py(double v) const { return 244 - 202 * (v - lowest) / (1.1 * vspan); }
};

CurvePlot curve_plot(const CurveFigures& f)
{
    CurvePlot p{f, f.ordinates.size()};
    // The second line shares the scale, so its values must be counted in or it could leave the
    // plot.
    std::vector<double> all = f.ordinates;
    if (f.second) {
        all.insert(all.end(), f.second->values.begin(), f.second->values.end());
    }
    // Starting both at zero keeps the zero line inside the scale. Ordinates from -0.1 to 0.5 give
    // a span of 0.6 and put zero near y 213, above the base axis.
    double highest = 0;
    double lowest = 0;
    for (double v : all) {
        highest = std::max(highest, v);
        lowest = std::min(lowest, v);
    }
    if (!(highest > 0)) {
        highest = 1.0;
    }
    double vspan = highest - lowest;
    if (vspan == 0) {
        vspan = 1.0;
    }
    p.lowest = lowest;
    p.vspan = vspan;
    for (std::size_t i = 0; i < p.n; ++i) {
        p.x0 = i == 0 ? p.angle_of(i) : std::min(p.x0, p.angle_of(i));
        p.x1 = i == 0 ? p.angle_of(i) : std::max(p.x1, p.angle_of(i));
    }
    p.xspan = p.x1 == p.x0 ? 1.0 : p.x1 - p.x0;
    return p;
}

// The area the caption speaks of, the curve through the ordinates shown and
// the line at the angle the area stops at.
std::string curve_line(const CurvePlot& p, const std::vector<Point>& pts, layout::Placer& placer)
{
    using layout::XY;
    const CurveFigures& f = p.f;
    const double zero = p.py(0);
    std::string out;
    // The area the caption speaks of: to the angle it names, else the whole.
    std::string area = f.area_to ? smooth_until(pts, p.px(*f.area_to)) : smooth(pts);
    if (!area.empty()) {
        // While the curve is still being revealed the shading stops at the last point shown, even
        // if the area is to run further. The path then drops to the zero line and returns along it
        // to close.
        const double right = f.area_to ? std::min(p.px(*f.area_to), pts.back().first) : pts.back().first;
        area += " L " + svg::coord(right) + " " + svg::coord(zero);
        area += " L " + svg::coord(pts.front().first) + " " + svg::coord(zero) + " Z";
        out += svg::Element("path").attr("d", area).attr("fill", TEAL).attr("opacity", "0.14").str();
    }
    out += stroke(smooth(pts), TEAL, 2.2);
    std::vector<XY> traced;
    for (const auto& [x, y] : pts) {
        traced.push_back({x, y});
    }
    placer.keep_clear(traced);
    // The line at the stopping angle appears once the revealed curve has passed it, and is left
    // out where the area runs to the end of the curve.
    if (f.area_to && p.px(*f.area_to) < pts.back().first) {
        const double x = p.px(*f.area_to);
        out += line(x, zero, x, 52, TEAL, 1, "3 3");
        placer.keep_clear(std::vector<XY>{{x, zero}, {x, 52}});
    }
    return out;
}

// The initial tangent: from the origin, rising by the GM in one radian
// (57.3 degrees), cut at the plot's edge; its end, where it is drawn.
std::string curve_tangent(const CurvePlot& p, layout::Placer& placer, std::optional<layout::XY>& tangent_end)
{
    using layout::XY;
    const CurveFigures& f = p.f;
    const double zero = p.py(0);
    std::string out;
    // Needs a positive GM and a scale that holds the origin with some room to its right.
    if (f.tangent_gm && *f.tangent_gm > 0 && p.x0 <= 0 && p.x1 > 0) {
        double a = std::min(57.3, p.x1);
        const double top = p.lowest + 1.1 * p.vspan;
        // Shortens the line along its own slope so that it ends at the top of the scale: with a GM
        // of 1.0 and a top of 0.55 it stops near 31.5 degrees instead of 57.3.
        if (*f.tangent_gm * a / 57.3 > top) {
            a = top * 57.3 / *f.tangent_gm;
        }
        const XY end{p.px(a), p.py(*f.tangent_gm * a / 57.3)};
        out += line(p.px(0), zero, end.x, end.y, GOLD, 1.4, "5 3");
        placer.keep_clear(std::vector<XY>{{p.px(0), zero}, end});
        // The exact comparison works because min() returns the literal itself unless the line was
        // cut short. The upright that marks the GM is thus drawn just where the tangent really
        // reaches 57.3 degrees.
        if (a == 57.3) {
            out += line(end.x, zero, end.x, end.y, GOLD, 1, "2 3");
            placer.keep_clear(std::vector<XY>{{end.x, zero}, end});
        }
        // Handed back so that curve_texts() writes the GM label for a tangent that was drawn and
        // skips it otherwise.
        tangent_end = end;
    }
    return out;
}

// The texts, the axes' first: the caption, the tangent's GM, the angles and
// multipliers under the ordinates shown, the scale, and the second line's
// label.
std::string curve_texts(const CurvePlot& p, const std::vector<Point>& pts, const std::optional<layout::XY>& tangent_end,
                        const std::vector<layout::XY>& second_line, layout::Placer& placer)
{
    using layout::Spot;
    using layout::XY;
    const CurveFigures& f = p.f;
    std::string out = placed(placer, 494, 32, f.area_caption, 11, TEAL, 700, "end");
    if (tangent_end) {
        out += placed(placer, tangent_end->x + 6, tangent_end->y - 4, "GM " + fmt(*f.tangent_gm, 3, "m") + " at 57.3\xC2\xB0",
                      10, GOLD, 700, "start");
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const double x = pts[i].first;
        out += placed(placer, x, 259, svg::general(p.angle_of(i)), 9, NOTE, 400, "middle");
        if (i < f.multipliers.size()) {
            out += placed(placer, x, 272, svg::general(f.multipliers[i]), 10, GOLD, 700, "middle");
        }
    }
    // Round figures up the scale, the zero line among them labelled 0.
    const std::vector<double> ticks = round_ticks(p.lowest, p.lowest + 1.1 * p.vspan);
    // A single tick has no neighbour to measure from, so the step defaults to 1.
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    for (double v : ticks) {
        if (p.py(v) < 36) {
            continue;
        }
        out += line(62, p.py(v), 66, p.py(v), NOTE, 1.2);
        out += placed(placer, 58, p.py(v) + 4, tick_text(v, step), 9, NOTE, 400, "end");
    }
    out += placed_note(placer, 58, 44, "GZ, metres", "end");
    out += placed_note(placer, 280, 286, f.x_caption, "middle");
    if (!f.multipliers.empty()) {
        out += placed(placer, 58, 272, "x", 10, GOLD, 700, "end");
    }
    if (!second_line.empty()) {
        // The label follows the last point shown of the second line, so it moves along with the
        // animation.
        const XY last = second_line.back();
        out += placed(placer, 494, last.y - 8, f.second->label, 10, RED, 700, "end",
                      Spot{494, last.y + 16, layout::Anchor::End});
    }
    return out;
}

}  // namespace

std::string curve(const CurveFigures& f, double t)
{
    using layout::XY;
    const CurvePlot p = curve_plot(f);
    const double zero = p.py(0);
    // The number of ordinates revealed so far. It bounds the index into the ordinates below, so it
    // must not exceed their count.
    const std::size_t k = shown(t, p.n, 1);
    layout::Placer placer(W, H);

    std::string out = line(66, 244, 494, 244, INK, 1.5) + line(66, 244, 66, 36, INK, 1.5);
    placer.keep_clear(std::vector<XY>{{66, 244}, {494, 244}});
    placer.keep_clear(std::vector<XY>{{66, 244}, {66, 36}});
    // The zero line needs its own stroke when negative ordinates lift it off the base axis;
    // otherwise the two coincide.
    if (p.lowest < 0) {
        out += line(66, zero, 494, zero, FAINT, 1.2, "4 3");
    }

    std::vector<Point> pts;
    for (std::size_t i = 0; i < k; ++i) {
        pts.emplace_back(p.px(p.angle_of(i)), p.py(f.ordinates[i]));
    }
    // A single point has no line or area yet, so just its ordinate and dot are drawn.
    if (k > 1) {
        out += curve_line(p, pts, placer);
    }
    std::vector<XY> second_line;
    if (f.second && k > 1) {
        std::vector<Point> second;
        // The second line may have fewer values than the first, and is then drawn as far as it
        // goes.
        for (std::size_t i = 0; i < k && i < f.second->values.size(); ++i) {
            second.emplace_back(p.px(p.angle_of(i)), p.py(f.second->values[i]));
            second_line.push_back({second.back().first, second.back().second});
        }
        out += stroke(smooth(second), RED, 1.8, "6 4");
        placer.keep_clear(second_line);
    }
    // Drawn after the curves because SVG paints later elements on top, which leaves the dots
    // visible. The box kept clear is slightly larger than the dot's radius of 2.8.
    for (std::size_t i = 0; i < k; ++i) {
        const auto [x, y] = pts[i];
        out += line(x, zero, x, y, NAVY, 1.1);
        out += dot(x, y, NAVY, 2.8);
        placer.keep_clear(layout::Box{x - 3.5, y - 3.5, x + 3.5, y + 3.5});
    }
    std::optional<XY> tangent_end;
    out += curve_tangent(p, placer, tangent_end);
    out += curve_texts(p, pts, tangent_end, second_line, placer);
    return out;
}

// Shows directions of change, not measured amounts. The curve before has a peak of 1 and vanishes
// at 70 degrees; the one after moves by 0.28 and by 12 degrees according to the signs. A higher
// peak with a smaller range gives 1.28 and 58.
std::string shape_change(const ShapeFigures& f, double t)
{
    const auto before = model_curve(1.0, 70);
    const auto after = model_curve(1.0 + 0.28 * f.peak_way, 70 + 12.0 * f.vanishing_way);
    double high = 0;
    double wide = 0;
    // The scale is taken from both complete curves, so it stays fixed while the second one is
    // being revealed.
    for (const auto* c : {&before, &after}) {
        for (const auto& [a, v] : *c) {
            high = std::max(high, v);
            wide = std::max(wide, a);
        }
    }
    high = high == 0 ? 1.0 : high;
    wide = wide == 0 ? 1.0 : wide;
    auto place = [&](const std::vector<Point>& c, std::size_t count) {
        std::vector<Point> out;
        for (std::size_t i = 0; i < count; ++i) {
            // The factors 1.04 and 1.15 leave a little room to the right of the wider curve and
            // above the higher one.
            out.emplace_back(66 + 424 * c[i].first / (1.04 * wide), 240 - 188 * c[i].second / (1.15 * high));
        }
        return out;
    };

    layout::Placer placer(W, H);
    std::string out = line(66, 240, 490, 240, INK, 1.5) + line(66, 240, 66, 46, INK, 1.5);
    placer.keep_clear(std::vector<layout::XY>{{66, 240}, {490, 240}});
    placer.keep_clear(std::vector<layout::XY>{{66, 240}, {66, 46}});
    const auto drawn_before = place(before, before.size());
    // The earlier curve stands complete from the first frame, and just the later one grows with t.
    const auto drawn_after = place(after, shown(t, after.size(), 2));
    out += stroke(smooth(drawn_before), NOTE, 1.8, "5 4");
    out += stroke(smooth(drawn_after), TEAL, 2.4);
    for (const auto* curve : {&drawn_before, &drawn_after}) {
        std::vector<layout::XY> traced;
        for (const auto& [x, y] : *curve) {
            traced.push_back({x, y});
        }
        placer.keep_clear(traced);
    }
    out += placed(placer, 490, 44, "after", 11, TEAL, 700, "end");
    out += placed(placer, 490, 60, "before", 11, NOTE, 700, "end");
    out += placed_note(placer, 58, 54, "GZ", "end");
    // Under the axis at its right end, beside the note lines rather than among them.
    out += placed_note(placer, 490, 254, "angle of heel", "end");
    // Four lines 11 px apart from 16 px under the axis keep inside the picture.
    for (std::size_t i = 0; i < f.notes.size() && i < 4; ++i) {
        out += placed_note(placer, 72, 256 + 11.0 * static_cast<double>(i), f.notes[i]);
    }
    return out;
}

}  // namespace app::drawing
