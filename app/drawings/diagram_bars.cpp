// The stress curves, the bars against a limit and the wind criterion: the
// painters of diagram_curves.h that draw levels rather than one curve.

#include "app/drawings/diagram_curves.h"

#include "app/kit/svg.h"

#include <algorithm>
#include <cmath>

namespace app::drawing {
namespace {

// A dimension line: an upright from y1 to y2 with a crossbar centred on each end. The tick is the
// crossbar's full length, so 10 reaches 5 px to either side of x.
std::string ticked(double x, double y1, double y2, double tick, std::string_view colour, double width)
{
    const double h = tick / 2;
    return line(x, y1, x, y2, colour, width) + line(x - h, y1, x + h, y1, colour, width) +
           line(x - h, y2, x + h, y2, colour, width);
}

}  // namespace

// Stacks the panels in equal bands, each scaled to its own largest absolute value. Heights can
// therefore be compared within a panel but not between panels.
std::string stress(const StressFigures& f, double t)
{
    layout::Placer placer(W, H);
    std::string out;
    // Counting at least one panel keeps the division defined when there are none. With two panels
    // a band is 127 px, the midlines lie at 87.5 and 214.5, and a peak reaches about 43 px from
    // its midline.
    const double count = static_cast<double>(std::max<std::size_t>(f.panels.size(), 1));
    const double band = 254 / count;
    const double half = 0.34 * band;
    for (std::size_t i = 0; i < f.panels.size(); ++i) {
        const StressPanel& panel = f.panels[i];
        const double mid = 24 + band * static_cast<double>(i) + band / 2;
        double peak = 0;
        for (double v : panel.values) {
            peak = std::max(peak, std::abs(v));
        }
        // A panel of zeros is divided by 1 and drawn as a flat line on its midline.
        peak = peak == 0 ? 1.0 : peak;
        // The number of intervals, taken from the full set of values rather than from those shown,
        // so points keep their x while the animation adds more. A single value uses 1 and lands at
        // x 74, avoiding 0/0.
        const std::size_t n = panel.values.size() > 1 ? panel.values.size() - 1 : 1;
        std::vector<Point> pts;
        for (std::size_t j = 0; j < shown(t, panel.values.size(), 2); ++j) {
            pts.emplace_back(74 + 422.0 * static_cast<double>(j) / static_cast<double>(n),
                             mid - half * panel.values[j] / peak);
        }
        const std::string colour = panel.colour.empty() ? std::string(TEAL) : panel.colour;

        out += line(74, mid, 496, mid, FAINT, 1.2);
        if (panel.steps) {
            svg::Path path;
            for (std::size_t j = 0; j < pts.size(); ++j) {
                if (j == 0) {
                    path.move(pts[j].first, pts[j].second);
                } else {
                    // Holds the previous level as far as the new x and then jumps: values 2 and 5
                    // give a run at 2 followed by an upright to 5.
                    path.line(pts[j].first, pts[j - 1].second).line(pts[j].first, pts[j].second);
                }
            }
            out += stroke(path.str(), colour, 2);
            std::vector<layout::XY> traced;
            for (std::size_t j = 0; j < pts.size(); ++j) {
                if (j > 0) {
                    // The corner of the step is registered too, so the placer knows the outline as
                    // drawn and not a diagonal between the points.
                    traced.push_back({pts[j].first, pts[j - 1].second});
                }
                traced.push_back({pts[j].first, pts[j].second});
            }
            placer.keep_clear(traced);
        } else {
            out += stroke(smooth(pts), colour, 2.2);
            std::vector<layout::XY> traced;
            for (const auto& [x, y] : pts) {
                out += dot(x, y, colour, 2.4);
                traced.push_back({x, y});
            }
            placer.keep_clear(traced);
        }
        // Placed after this panel's curve has been registered, so that the labels can be kept off
        // it. The curves of later panels are not yet known to the placer at this point.
        out += placed(placer, 66, mid + 4, panel.label, 10, NOTE, 700, "end");
        out += placed(placer, 496, mid - half - 4, panel.peak_caption, 10, colour, 700, "end");
    }
    out += placed_note(placer, 74, 288, "aft");
    out += placed_note(placer, 496, 288, "forward  (" + svg::general(f.length.value_or(1.0)) + " m)", "end");
    return out;
}

// Draws two levels on a scale fitted around them, which need not start at zero; the caption under
// the axis states where it starts. With hers 8.0 and limit 8.5 the pad is 0.8, so the scale runs
// from 7.2 at y 236 to 9.3 at y 56, the limit lies near y 125 and her level ends near y 167.
std::string bars(const BarsFigures& f, double t)
{
    const double lo = std::min(f.hers, f.limit);
    const double hi = std::max(f.hers, f.limit);
    // The second and third terms keep the scale from collapsing when the two figures are equal:
    // both at 10 give a pad of 0.12, both at 0 give 0.000001. Without them y() would divide by
    // zero.
    const double pad = std::max({1.6 * (hi - lo), 0.012 * std::abs(hi), 0.000001});
    const double low = lo - pad;
    const double high = hi + pad;
    auto y = [&](double v) { return 236 - 180 * (v - low) / (high - low); };
    // Her level rises from the bottom of the scale at t = 0 to its true place at t = 1, and the
    // figure printed beside it counts up with it.
    const double drawn = low + (f.hers - low) * t;
    const double yl = y(f.limit);
    const double yh = y(drawn);
    // A figure exactly on the limit counts as within it.
    const bool within = f.hers <= f.limit;

    // The first 236 is the width, from x 108 to 344, while the second is the y of the base line.
    // The two zones meet at the limit, so they must both use yl.
    std::string out = shade(108, yl, 236, 236 - yl, TEAL, 0.12);
    out += shade(108, 56, 236, yl - 56, RED, 0.10);
    out += line(108, 236, 344, 236, INK, 1.5);
    out += line(108, 56, 108, 236, NOTE, 1.2);

    out += line(108, yl, 344, yl, RED, 2.4);
    out += line(108, yh, 344, yh, NAVY, 2.4);
    // Taken from the final figure and not from the moving one, so the margin bracket and its
    // caption stand still while her level moves.
    const double yf = y(f.hers);
    const double middle = (yl + yf) / 2;
    out += ticked(74, yl, yf, 10, GOLD, 1.8);

    layout::Placer placer(W, H);
    placer.keep_clear(std::vector<layout::XY>{{108, 236}, {344, 236}});
    placer.keep_clear(std::vector<layout::XY>{{108, 56}, {108, 236}});
    placer.keep_clear(std::vector<layout::XY>{{74, yl}, {74, yf}});
    out += placed(placer, 356, yl - 3, f.limit_label, 11, RED, 700);
    out += placed(placer, 356, yl + 13, fmt(f.limit, f.places, f.unit), 12, RED, 700);
    out += placed(placer, 356, yh - 3, f.her_label, 11, NAVY, 700);
    out += placed(placer, 356, yh + 13, fmt(drawn, f.places, f.unit), 12, NAVY, 700);
    out += placed(placer, 64, middle - 2, "margin", 10, GOLD, 700, "end");
    // The margin is shown without a sign; which side of the limit she lies on is told by the
    // verdict and its colour.
    out += placed(placer, 64, middle + 13, fmt(std::abs(f.limit - f.hers), f.places, f.unit), 11, GOLD, 700, "end");
    out += placed(placer, 108, 254, "scale starts at " + fmt(low, f.places, f.unit), 9, NOTE);
    out += placed(placer, 108, 30, f.verdict, 12, within ? TEAL : RED, 700);
    out += placed_note(placer, 356, 242, f.side_caption);
    return out;
}

// Draws the two wind levers as level lines across a scale of heel angles, with an upright at each
// of phi1, phi0 and phi2. The levers grow with t, while the angles and the texts are complete from
// the first frame.
std::string wind_criterion(const WindFigures& f, double t)
{
    // An absent or zero phi2 is taken as 50 degrees, both for the scale and for the upright drawn.
    const double phi2 = f.phi2 && *f.phi2 != 0 ? *f.phi2 : 50.0;
    // The scale starts left of upright to make room for phi1, with a quarter to spare. For phi1
    // 20, phi0 5 and phi2 50 it runs from -25 to 52.5, which puts zero near x 208 and phi2 near x
    // 477.
    const double low = -1.25 * std::abs(f.phi1);
    const double high = 1.05 * std::max(phi2, f.phi0 + 25);
    const double span = high - low == 0 ? 1.0 : high - low;
    auto px = [&](double a) { return 74 + 416 * (a - low) / span; };
    // Twice the larger lever, so that lever sits a little below half height, near y 151, with room
    // for captions above it. When both are zero, 1 is used to keep py() from dividing by zero.
    const double peak = 2 * std::max(f.lw1, f.lw2) == 0 ? 1.0 : 2 * std::max(f.lw1, f.lw2);
    auto py = [&](double v) { return 238 - 192 * v / (1.1 * peak); };
    const double grown = 74 + 416 * ease(t);

    layout::Placer placer(W, H);
    std::string out = line(74, 238, 490, 238, INK, 1.5);
    out += line(px(0), 238, px(0), 42, FAINT, 1.2, "4 3");
    placer.keep_clear(std::vector<layout::XY>{{74, 238}, {490, 238}});

    struct Lever {
        const char* name;
        double value;
        const char* colour;
        const char* dash;
    };
    const Lever levers[] = {Lever{"lw1  steady wind", f.lw1, NOTE, "5 4"}, Lever{"lw2  gust", f.lw2, RED, ""}};
    for (const Lever& lever : levers) {
        const double y = py(lever.value);
        out += line(74, y, grown, y, lever.colour, 1.8, lever.dash);
        placer.keep_clear(std::vector<layout::XY>{{74, y}, {grown, y}});
    }

    // The position is kept apart from the figure because phi1 is drawn to the left of zero
    // whatever its sign, yet captioned as supplied: 20 stands at -20 and still reads 20.
    struct Angle {
        const char* name;
        double drawn_at;
        double value;
        const char* colour;
    };
    const Angle angles[] = {Angle{"phi1", -std::abs(f.phi1), f.phi1, TEAL}, Angle{"phi0", f.phi0, f.phi0, NAVY},
                            Angle{"phi2", phi2, phi2, GOLD}};
    for (const Angle& a : angles) {
        const double x = px(a.drawn_at);
        out += line(x, 238, x, 52, a.colour, 1.4, "3 3");
        placer.keep_clear(std::vector<layout::XY>{{x, 238}, {x, 52}});
    }

    // The texts: the angles' names and figures on their lines, then the
    // levers' captions, kept off the angle lines they would cross.
    for (const Angle& a : angles) {
        const double x = px(a.drawn_at);
        out += placed(placer, x, 44, a.name, 11, a.colour, 700, "middle");
        out += placed(placer, x, 253, fmt(a.value, 1, ""), 9, a.colour, 400, "middle");
    }
    out += placed(placer, px(0), 253, "0", 9, NOTE, 400, "middle");
    for (const Lever& lever : levers) {
        const double y = py(lever.value);
        // The extra spot offers a place 14 px below the lever in addition to the usual one 7 px
        // above it, which helps when the two levers lie close together.
        out += placed(placer, 490, y - 7, std::string(lever.name) + "  " + fmt(lever.value), 10, lever.colour, 700,
                      "end", layout::Spot{490, y + 14, layout::Anchor::End});
    }
    // With no verdict in the figures nothing is written, so an unknown outcome is not shown as a
    // failure.
    if (f.complies) {
        out += *f.complies ? placed(placer, 490, 24, "complies", 11, TEAL, 700, "end")
                           : placed(placer, 490, 24, "DOES NOT comply", 11, RED, 700, "end");
    }
    out += placed_note(placer, 282, 286, "angle of heel, degrees", "middle");
    out += placed_note(placer, 66, 48, "lever, metres", "end");
    out += placed_note(placer, 74, 268,
                       f.areas_assessed ? "area b, from phi1, must exceed area a"
                                        : "area b against area a not assessed: phi0 is within its limit");
    return out;
}

}  // namespace app::drawing
