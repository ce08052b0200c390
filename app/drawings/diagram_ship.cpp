#include "app/drawings/diagram_ship.h"

#include "app/drawings/diagram_kit.h"
#include "app/kit/svg.h"

#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app::drawing {
namespace {

using svg::Path;

constexpr double DEG = std::numbers::pi / 180.0;

// Section frame: the centreline, the keel and the GM dimension's column.
constexpr double CX = 178;
constexpr double KEEL = 250;
constexpr double GM_X = 372;

std::string closed(std::initializer_list<Point> points, std::string_view colour, double width)
{
    Path path;
    bool first = true;
    for (const auto& [x, y] : points) {
        first ? path.move(x, y) : path.line(x, y);
        first = false;
    }
    return stroke(path.close().str(), colour, width);
}

// A vertical dimension at x from y1 to y2 with level ticks `tick` wide at both ends.
std::string dimension(double x, double y1, double y2, double tick, std::string_view colour, double width)
{
    const double h = tick / 2;
    return line(x, y1, x, y2, colour, width) + line(x - h, y1, x + h, y1, colour, width) +
           line(x - h, y2, x + h, y2, colour, width);
}

// A point at height h on a centreline turned by -heel about (CX, KEEL): the
// deck swings to the left.
Point turned(double h_px, double heel_deg)
{
    const double a = heel_deg * DEG;
    return {CX - h_px * std::sin(a), KEEL - h_px * std::cos(a)};
}

std::string hull_path(double half, double depth)
{
    return Path()
        .move(CX - half, KEEL - depth)
        .line(CX - half, KEEL - 16)
        .quad(CX - half, KEEL, CX - half + 16, KEEL)
        .line(CX + half - 16, KEEL)
        .quad(CX + half, KEEL, CX + half, KEEL - 16)
        .line(CX + half, KEEL - depth)
        .str();
}

std::string waves(double yw)
{
    std::string d;
    for (int i = 0; i < 20; ++i) {
        if (!d.empty()) {
            d += ' ';
        }
        d += "M " + svg::coord(16 + 16.0 * i) + " " + svg::coord(yw + 7) + " q4 -3 8 0 t8 0";
    }
    return svg::Element("path")
        .attr("d", d)
        .attr("stroke", WATER)
        .num("stroke-width", 1)
        .attr("opacity", "0.45")
        .str();
}

}  // namespace

std::string section(const SectionFigures& f, double t)
{
    const double et = ease(t);
    const double draught = f.draught.value_or(0);
    const double scale = 204 / std::max({1.1 * f.km, 1.1 * f.kg, 1.25 * draught, 1.0});
    auto y = [&](double h) { return KEEL - h * scale; };
    // A stated draught of 0 draws like no draught at all.
    const double hull_height = draught != 0 ? draught : f.km;
    const double depth = std::min(hull_height * 1.28 * scale, 168.0);
    const double half = std::clamp(depth * 0.42, 34.0, 58.0);
    const bool heeled = f.heel && *f.heel != 0;
    const double heel = heeled ? *f.heel * et : 0;

    std::string out;
    if (draught != 0) {
        const double yw = y(draught);
        out += line(16, yw, 348, yw, WATER, 1.6);
        out += waves(yw);
        out += text(16, yw - 8, "waterline  " + fmt(draught), 10, WATER, 700);
    }

    std::string hull = stroke(hull_path(half, depth), NAVY, 1.8) +
                       line(CX, KEEL, CX, KEEL - depth - 14, FAINT, 1.2, "4 3");
    if (heel != 0) {
        hull = "<g transform=\"rotate(" + svg::angle(-heel) + " " + svg::coord(CX) + " " + svg::coord(KEEL) +
               ")\">" + hull + "</g>";
    }
    out += hull;

    auto visible = [&](double from) { return heeled || et >= from; };
    if (visible(0.125)) {
        out += point(CX, KEEL, "K", INK, "left");
    }
    if (f.kb && visible(0.375)) {
        const auto [bx, by] = turned(*f.kb * scale, heel);
        out += point(bx, by, "B", TEAL, "left", fmt(f.kb));
    }
    const auto [gx, gy] = turned(f.kg * scale, heel);
    if (visible(0.625)) {
        out += point(gx, gy, "G", GOLD, "right", fmt(f.kg));
    }
    if (visible(0.875)) {
        out += point(CX, y(f.km), "M", NAVY, "right", fmt(f.km));
    }

    if (heel != 0) {
        out += line(CX, y(f.km), CX, 258, NAVY, 1.1, "4 3");
        out += line(gx, gy, CX, gy, GOLD, 2.4);
        out += dot(CX, gy, GOLD, 2.6);
        out += text((gx + CX) / 2, gy - 9, "GZ", 11, GOLD, 700, "middle");
    }

    const double gm = f.km - f.kg;
    const double true_ky = y(f.kg);
    const double true_ym = y(f.km);
    double ky = true_ky;
    double ym = true_ym;
    if (std::abs(ky - ym) < 16) {
        const double mid = (ky + ym) / 2;
        ky = mid + 8;
        ym = mid - 8;
    }
    out += line(GM_X, ky, GM_X, ym, NAVY, 1.5);
    out += line(GM_X - 5, ym, GM_X + 5, ym, NAVY, 1.5);
    out += line(GM_X - 5, ky, GM_X + 5, ky, NAVY, 1.5);
    out += line(CX + half + 6, true_ky, GM_X, true_ky, FAINT, 1, "3 3");
    out += line(CX + half + 6, true_ym, GM_X, true_ym, FAINT, 1, "3 3");

    const double label_y = std::clamp((true_ky + true_ym) / 2, 60.0, 250.0);
    const std::string_view gm_colour = gm < 0 ? RED : NAVY;
    out += text(383, label_y - 2, "GM", 11, gm_colour, 700);
    out += text(383, label_y + 14, fmt(gm), 12, gm_colour, 700);
    if (gm < 0) {
        out += text(383, label_y + 30, "G is ABOVE M", 10, RED, 700);
        out += text(383, label_y + 43, "she is unstable", 10, RED, 400);
    }

    out += line(20, KEEL, 348, KEEL, FAINT, 1, "3 3");
    out += note_text(16, 267, "keel");
    if (heeled) {
        out += text(16, 30, "heeled " + fmt(f.heel, 1, "") + " degrees", 11, GOLD, 700);
    }
    return out;
}

std::string profile(const ProfileFigures& f, double t)
{
    auto drawn = [t](std::optional<double> initial, double final_d) {
        return initial ? *initial + (final_d - *initial) * t : final_d;
    };
    const double aft = drawn(f.aft_initial, f.aft_final);
    const double fwd = drawn(f.fwd_initial, f.fwd_final);
    const double deepest =
        std::max({f.fwd_final, f.aft_final, f.fwd_initial.value_or(0), f.aft_initial.value_or(0), 1.0});
    const double scale = 164 / (1.5 * deepest);
    auto y = [&](double d) { return 238 - d * scale; };

    std::string out = closed({{74, 74}, {74, 232}, {84, 238}, {414, 238}, {460, 238 - 0.42 * 164}, {460, 74}},
                             NAVY, 1.8);
    out += line(20, y(aft), 500, y(fwd), WATER, 1.7);

    auto mark = [&](double x, double d, std::string_view letter, double caption_x, std::string_view anchor) {
        const double top = y(d);
        std::string m = dimension(x, top, 238, 10, GOLD, 1.6);
        m += text(caption_x, (top + 238) / 2 + 4, std::string(letter) + " " + fmt(d), 11, GOLD, 700, anchor);
        return m;
    };
    out += mark(80, aft, "A", 90, "start");
    out += mark(454, fwd, "F", 444, "end");

    const double trim = aft - fwd;
    out += text(260, 282, "trim " + fmt(std::abs(trim)) + (trim >= 0 ? " by the stern" : " by the head"), 11, NAVY,
                700, "middle");

    if (f.lcf && f.lbp && *f.lbp != 0) {
        const double x = std::clamp(74 + 386 * *f.lcf / *f.lbp, 82.0, 452.0);
        out += line(x, 64, x, 246, TEAL, 1.3, "4 3");
        out += text(x, 58, "F", 11, TEAL, 700, "middle");
        out += text(x, 46, "centre of flotation", 9, NOTE, 400, "middle");
    }

    out += note_text(66, 256, "aft", "end");
    out += note_text(468, 256, "forward");
    out += note_text(20, 26, "draughts to scale; length compressed");
    return out;
}

std::string docking(const DockingFigures& f, double t)
{
    const double keel = 255 - 30 * (1 - t);
    const double deepest = std::max({f.fwd, f.aft, 1.0});
    const double scale = std::min(13.0, (keel - 96) / (1.1 * deepest));
    const double depth = 1.16 * deepest * scale;
    const double deck = keel - depth;

    std::string out = line(18, 268, 502, 268, INK, 2.4);
    out += line(26, 268, 26, 136, INK, 2.4);
    out += line(494, 268, 494, 136, INK, 2.4);
    for (double ty : {250.0, 220.0, 190.0, 160.0}) {
        out += line(26, ty, 36, ty, FAINT, 1.2);
        out += line(484, ty, 494, ty, FAINT, 1.2);
    }
    for (int i = 0; i < 9; ++i) {
        const double cx = 102 + 39.5 * i;
        out += svg::Element("rect")
                   .num("x", cx - 5.5)
                   .num("y", 255)
                   .num("width", 11)
                   .num("height", 13)
                   .num("rx", 1.5)
                   .attr("stroke", NOTE)
                   .num("stroke-width", 1.3)
                   .str();
    }
    out += closed({{96, deck}, {96, keel - 6}, {106, keel}, {394, keel}, {424, keel - 0.26 * depth}, {424, deck}},
                  NAVY, 1.8);
    out += line(18, keel - f.aft * scale, 502, keel - f.fwd * scale, WATER, 1.7);

    std::string arrow = Path()
                            .move(126, keel + 42)
                            .line(126, keel + 3)
                            .move(126, keel + 3)
                            .line(120.5, keel + 12)
                            .move(126, keel + 3)
                            .line(131.5, keel + 12)
                            .str();
    out += stroke(arrow, RED, 2.8);
    out += text(140, keel + 25, "P  " + fmt(f.p.value_or(0) * t, 1, "t"), 11, RED, 700);

    double row = 32;
    if (f.rise) {
        out += text(486, row, "virtual rise of G  " + fmt(*f.rise * t), 11, NAVY, 700, "end");
        row += 17;
    }
    if (f.gm) {
        out += text(486, row, "GM at the critical instant  " + fmt(f.gm), 11, NAVY, 700, "end");
    }
    out += note_text(34, 288, "the blocks");
    out += note_text(34, 32, "she takes the blocks aft first");
    return out;
}

std::string bilging(const BilgingFigures& f, double t)
{
    const double drawn_d = f.intact + (f.bilged - f.intact) * t;
    const double deepest = std::max(f.intact, f.bilged);
    const double scale = stability::checked_div(170, 1.55 * deepest, "the scale of the box drawing");
    auto y = [&](double d) { return 244 - d * scale; };
    const double width = 312 * std::clamp(f.fraction.value_or(0.22), 0.06, 0.5);
    const double x0 = f.at_end ? 44 : 200 - width / 2;
    const double x1 = x0 + width;
    const double yd = y(drawn_d);

    std::string out = closed({{44, 74}, {356, 74}, {356, 244}, {44, 244}}, NAVY, 1.8);
    out += shade(x0, yd, width, 244 - yd, WATER, 0.22);
    out += line(x0, 74, x0, 244, INK, 1.5);
    out += line(x1, 74, x1, 244, INK, 1.5);
    out += text((x0 + x1) / 2, 64, "bilged", 11, RED, 700, "middle");
    out += line(x0 + 5, 244, x1 - 5, 244, RED, 3.2);
    out += line(20, yd, 364, yd, WATER, 1.7);
    out += text(20, yd - 9, "waterline  " + fmt(drawn_d), 10, WATER, 700);

    const double y0 = y(f.intact);
    const double y1 = y(f.bilged);
    out += line(20, y0, 364, y0, FAINT, 1.2, "4 3");
    out += dimension(380, y0, y1, 10, GOLD, 1.6);
    const double mid = (y0 + y1) / 2;
    out += text(391, mid - 2, "sinkage", 11, GOLD, 700);
    out += text(391, mid + 14, fmt(std::abs(f.bilged - f.intact)), 12, GOLD, 700);
    out += note_text(391, y0 + 16, "intact " + fmt(f.intact));
    out += note_text(20, 262, "keel");
    out += note_text(20, 30, "lost buoyancy: nothing is added");
    return out;
}

std::string airdraught(const AirDraughtFigures& f, double t)
{
    const double scale =
        stability::checked_div(194, 1.16 * std::max(f.present, f.permitted), "the scale of the span drawing");
    const double ys = 250 - f.permitted * scale;
    const double drawn_a = f.present + (f.permitted - f.present) * ease(t);
    const double ym = 250 - drawn_a * scale;
    constexpr double MAST = 228.8;

    std::string out = line(20, ys, 500, ys, INK, 5);
    out += line(38, ys, 38, 250, INK, 3);
    out += line(482, ys, 482, 250, INK, 3);
    out += text(24, ys - 12, "maximum permitted air draught  " + fmt(f.permitted), 10, INK, 700);
    out += line(20, 250, 500, 250, WATER, 1.8);
    out += closed({{150.8, 235}, {306.8, 235}, {290.8, 267}, {166.8, 267}}, NAVY, 1.8);
    out += line(MAST, 235, MAST, ym, NAVY, 2.6);
    out += line(MAST - 15, ym + 16, MAST + 15, ym + 16, NAVY, 1.8);
    out += dot(MAST, ym, NAVY, 3);

    out += dimension(350.8, 250, ym, 12, GOLD, 1.7);
    const double mid = (250 + ym) / 2;
    out += text(362.8, mid - 2, "air draught", 11, GOLD, 700);
    out += text(362.8, mid + 14, fmt(drawn_a), 12, GOLD, 700);

    if (f.present <= f.permitted) {
        out += text(24, 26, "she passes, with " + fmt(f.permitted - f.present) + " to spare", 11, TEAL, 700);
    } else {
        out += text(24, 26, "she is " + fmt(f.present - f.permitted) + " TOO TALL as she lies", 11, RED, 700);
    }
    out += note_text(24, 270, "as she lies  " + fmt(f.present));
    return out;
}

}  // namespace app::drawing
