#include "app/drawings/diagram_ship.h"

#include "app/drawings/diagram_kit.h"
#include "app/drawings/diagram_ship_parts.h"
#include "app/kit/svg.h"

#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace app::drawing {

namespace ship_parts {

using svg::Path;

double tame(double v)
{
    return std::clamp(v, -LARGEST, LARGEST);
}

std::string path_through(const std::vector<XY>& points, bool close)
{
    Path path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        i == 0 ? path.move(points[i].x, points[i].y) : path.line(points[i].x, points[i].y);
    }
    if (close) {
        path.close();
    }
    return path.str();
}

std::string closed(const std::vector<XY>& points, std::string_view colour, double width)
{
    return stroke(path_through(points, true), colour, width);
}

std::vector<XY> ring(std::vector<XY> points)
{
    if (!points.empty()) {
        points.push_back(points.front());
    }
    return points;
}

std::string dimension(double x, double y1, double y2, double tick, std::string_view colour, double width)
{
    const double h = tick / 2;
    return line(x, y1, x, y2, colour, width) + line(x - h, y1, x + h, y1, colour, width) +
           line(x - h, y2, x + h, y2, colour, width);
}

void keep_dimension(Placer& placer, double x, double y1, double y2, double tick)
{
    const double h = tick / 2;
    placer.keep_clear(std::vector<XY>{{x, y1}, {x, y2}});
    placer.keep_clear(std::vector<XY>{{x - h, y1}, {x + h, y1}});
    placer.keep_clear(std::vector<XY>{{x - h, y2}, {x + h, y2}});
}

}  // namespace ship_parts

namespace {

using layout::Placer;
using layout::Spot;
using layout::XY;
using ship_parts::dimension;
using ship_parts::keep_dimension;
using ship_parts::tame;
using svg::Path;

constexpr double DEG = std::numbers::pi / 180.0;

layout::Box dot_box(XY p, double r)
{
    return {p.x - r - 1, p.y - r - 1, p.x + r + 1, p.y + r + 1};
}

// The letter of a marked centre and its note under it, each kept on its
// preferred side unless something is in the way. A note keeps off the rows
// of the other centres' letters, so a height is never read as another's.
std::string point_labels(Placer& placer, XY p, std::string_view name, std::string_view colour, bool left,
                         std::string_view note, const std::vector<layout::Box>& rows = {})
{
    const auto spot = [&](bool on_left, double dy) {
        return Spot{on_left ? p.x - 9 : p.x + 9, p.y + dy, on_left ? layout::Anchor::End : layout::Anchor::Start};
    };
    const auto leader = [](const layout::Placed& at) {
        return at.leader ? line(at.leader->first.x, at.leader->first.y, at.leader->second.x, at.leader->second.y,
                                NOTE, 0.8)
                         : std::string();
    };
    std::string out;
    const layout::Placed letter = placer.place(name, 13, 700, spot(left, 4.5), spot(!left, 4.5), p);
    out += leader(letter);
    out += text(letter.spot.x, letter.spot.y, name, 13, colour, 700, layout::anchor_word(letter.spot.anchor));
    if (!note.empty()) {
        // The note follows its letter: under it, else over it, on the side the letter went to.
        Placer trial = placer;
        for (const layout::Box& row : rows) {
            trial.keep_clear(row);
        }
        const Spot under{letter.spot.x, letter.spot.y + 12.5, letter.spot.anchor};
        const Spot over{letter.spot.x, letter.spot.y - 13.5, letter.spot.anchor};
        const layout::Placed at = trial.place(note, 10, 400, under, over, p);
        placer.occupy(layout::text_box(at.spot.x, at.spot.y, note, 10, 400, at.spot.anchor));
        if (at.leader) {
            placer.keep_clear(std::vector<XY>{at.leader->first, at.leader->second});
        }
        out += leader(at);
        out += text(at.spot.x, at.spot.y, note, 10, NOTE, 400, layout::anchor_word(at.spot.anchor));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Section

// The frame: the centreline at x 178, the keel at y 250 when upright, the GM
// dimension's column at x 372; the ship may use x 14 to 352 and y 42 to 262.
constexpr double CX = 178;
constexpr double KEEL = 250;
constexpr double GM_X = 372;
constexpr double SEC_LEFT = 14;
constexpr double SEC_RIGHT = 352;
constexpr double SEC_TOP = 42;
constexpr double SEC_BOTTOM = 262;

struct SectionFrame {
    double s = 1;       // px per metre
    double y0 = KEEL;   // the keel's y when upright: 250, unless her heel needs room below it
    double hp = 0;      // the height the ship turns about: the waterline
    double depth = 1;   // metres
    double half = 0.5;  // half-breadth, metres
    double full = 0;    // the heel, degrees, positive to starboard

    // A point fixed in the ship, `ox` metres to starboard of the centreline
    // and `h` above the keel, once she is heeled `heel` degrees.
    XY at(double ox, double h, double heel) const
    {
        const double a = heel * DEG;
        const double rx = ox * s;
        const double ry = -(h - hp) * s;
        return {CX + rx * std::cos(a) - ry * std::sin(a), y0 - hp * s + rx * std::sin(a) + ry * std::cos(a)};
    }
};

SectionFrame section_frame(const SectionFigures& f)
{
    const double kg = tame(f.kg);
    const double km = tame(f.km);
    const double d = f.draught && *f.draught > 0 ? tame(*f.draught) : 0;
    SectionFrame fr;
    const bool stated_depth = f.depth && *f.depth > 0;
    if (stated_depth) {
        fr.depth = tame(*f.depth);
    } else {
        // 1.5 x the draught, else 1.28 x KM; deep enough to hold G and M
        // below the deck, since no figure puts them above it.
        fr.depth = d > 0 ? 1.5 * d : 1.28 * km;
        fr.depth = std::max(fr.depth, 1.08 * std::max(km, kg));
    }
    fr.depth = std::max(fr.depth, 1e-3);
    fr.hp = d > 0 ? d : fr.depth / 2;
    fr.full = f.heel ? (f.to_port ? -1 : 1) * std::min(std::abs(*f.heel), 60.0) : 0;

    // Heights scaled as the working has them, then shrunk until the ship,
    // upright and at her full heel, stays inside her part of the picture;
    // a heeled ship may be lifted so that her low bilge keeps inside it.
    const double gm = km - kg;
    const auto fit = [&](double half, double& lowest) {
        double s = 196 / std::max({1.1 * km, 1.1 * kg, 1.25 * d, 1.08 * fr.depth, 1.0});
        lowest = 0;
        double highest = 0;
        std::vector<std::pair<double, double>> points = {{-half, 0}, {half, 0}, {-half, fr.depth},
                                                         {half, fr.depth}, {0, 1.08 * fr.depth}, {0, km}, {0, kg}};
        if (f.kb) {
            points.emplace_back(0, tame(*f.kb));
        }
        for (const double heel : {0.0, fr.full}) {
            const double a = heel * DEG;
            std::vector<std::pair<double, double>> these = points;
            if (f.kind == SectionKind::List && gm > 0) {
                these.emplace_back(gm * std::tan(a), kg);
            }
            for (const auto& [ox, h] : these) {
                // The point's place at 1 px a metre, from the upright keel.
                const double rx = ox;
                const double ry = -(h - fr.hp);
                const double vx = rx * std::cos(a) - ry * std::sin(a);
                const double vy = -fr.hp + rx * std::sin(a) + ry * std::cos(a);
                if (vx > 1e-12) s = std::min(s, (SEC_RIGHT - CX) / vx);
                if (vx < -1e-12) s = std::min(s, (SEC_LEFT - CX) / vx);
                if (vy < -1e-12) s = std::min(s, (SEC_TOP - KEEL) / vy);
                highest = std::min(highest, vy);
                lowest = std::max(lowest, vy);
            }
        }
        if (lowest - highest > 1e-12) {
            s = std::min(s, (SEC_BOTTOM - SEC_TOP) / (lowest - highest));
        }
        return std::max(s, 1e-9);
    };
    // The half-breadth is 0.42 of the drawn depth, held between 34 and 58 px,
    // which leaves room beside the hull for the captions; a few rounds settle
    // it with the scale it is drawn at.
    double lowest = 0;
    fr.half = 0.42 * fr.depth;
    for (int round = 0; round < 4; ++round) {
        const double s = fit(fr.half, lowest);
        fr.half = std::clamp(0.42 * fr.depth * s, 34.0, 58.0) / s;
    }
    fr.s = fit(fr.half, lowest);
    fr.y0 = std::min(KEEL, SEC_BOTTOM - fr.s * lowest);
    return fr;
}

std::string section_hull_path(const SectionFrame& fr, double heel)
{
    const double r = 16 / fr.s;  // the bilge, 16 px
    const auto p = [&](double ox, double h) { return fr.at(ox, h, heel); };
    const XY a = p(-fr.half, fr.depth), b = p(-fr.half, r), c = p(-fr.half, 0), d = p(-fr.half + r, 0);
    const XY e = p(fr.half - r, 0), g = p(fr.half, 0), h = p(fr.half, r), i = p(fr.half, fr.depth);
    return Path()
        .move(a.x, a.y)
        .line(b.x, b.y)
        .quad(c.x, c.y, d.x, d.y)
        .line(e.x, e.y)
        .quad(g.x, g.y, h.x, h.y)
        .line(i.x, i.y)
        .str();
}

std::vector<XY> section_hull_points(const SectionFrame& fr, double heel)
{
    const double r = 16 / fr.s;
    const auto p = [&](double ox, double h) { return fr.at(ox, h, heel); };
    std::vector<XY> out = {p(-fr.half, fr.depth), p(-fr.half, r)};
    for (const XY q : layout::quad_points(p(-fr.half, r), p(-fr.half, 0), p(-fr.half + r, 0), 6)) out.push_back(q);
    for (const XY q : layout::quad_points(p(fr.half - r, 0), p(fr.half, 0), p(fr.half, r), 6)) out.push_back(q);
    out.push_back(p(fr.half, fr.depth));
    return out;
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

std::string side_words(const SectionFigures& f)
{
    if (!f.side_named) {
        return {};
    }
    return f.to_port ? " to port" : " to starboard";
}

}  // namespace

SectionGeometry section_geometry(const SectionFigures& f, double t)
{
    const SectionFrame fr = section_frame(f);
    const double heel = fr.full * ease(t);
    const double a = heel * DEG;
    const double kg = tame(f.kg);
    const double km = tame(f.km);
    SectionGeometry out;
    out.scale = fr.s;
    out.heel = heel;
    out.depth = fr.depth;
    out.pivot = fr.at(0, fr.hp, heel);
    out.k = fr.at(0, 0, heel);
    out.g = fr.at(0, kg, heel);
    out.m = fr.at(0, km, heel);
    out.deck_port = fr.at(-fr.half, fr.depth, heel);
    out.deck_starboard = fr.at(fr.half, fr.depth, heel);
    const double gm = km - kg;
    if (f.kind == SectionKind::List && heel != 0) {
        // At rest G1 lies on the vertical through M: GG1 = GM tan(list).
        // Without a positive GM nothing puts it under M; it is drawn the
        // stated GG1 off the centreline, to the low side.
        const double low = heel > 0 ? 1 : -1;
        const double off = gm > 0 ? gm * std::tan(a) : low * std::abs(tame(f.gg1.value_or(0))) * ease(t);
        out.g1 = fr.at(off, kg, heel);
    }
    if (f.kb) {
        // B moves out to the low side, onto the vertical through M (through
        // G at a loll, where the lever is nil).
        const double kb = tame(*f.kb);
        const double ref = f.kind == SectionKind::Loll ? out.g.x : out.m.x;
        const double u = ((ref - CX) / fr.s - (kb - fr.hp) * std::sin(a)) / std::cos(a);
        out.b = fr.at(heel != 0 ? u : 0, kb, heel);
    }
    if (f.kind == SectionKind::Heel && heel != 0) {
        out.z = XY{out.m.x, out.g.y};
    }
    return out;
}

namespace {

// The midship section, drawn in passes over what they share: the strokes
// first, so every text can keep clear of them; the GM dimension at the
// heights the centres are drawn at; the centres' marks; then the texts.
class SectionDrawing {
public:
    SectionDrawing(const SectionFigures& figures, double t)
        : f(figures), fr(section_frame(figures)), geo(section_geometry(figures, t)), et(ease(t)),
          heeled(fr.full != 0), heel(geo.heel), draught(figures.draught.value_or(0)), gm(figures.km - figures.kg),
          yw(fr.y0 - fr.hp * fr.s)
    {
    }

    std::string strokes();
    std::string gm_dimension();
    std::string centres();
    std::string texts();

private:
    struct Mark {
        XY at;
        std::string name;
        std::string_view colour;
        bool left;
        std::string note;
    };

    const SectionFigures& f;
    const SectionFrame fr;
    const SectionGeometry geo;
    const double et;
    const bool heeled;
    const double heel;
    const double draught;
    const double gm;
    const double yw;  // the waterline
    Placer placer{W, H};
    std::vector<Mark> marks;
};

std::string SectionDrawing::strokes()
{
    std::string out;
    if (draught > 0) {
        out += classed(line(16, yw, 348, yw, WATER, 1.6), "waterline");
        out += waves(yw);
        placer.keep_clear(std::vector<XY>{{16, yw}, {348, yw}});
        placer.keep_clear(layout::Box{16, yw + 3, 344, yw + 8});
    }
    out += classed(stroke(section_hull_path(fr, heel), NAVY, 1.8), "hull");
    out += classed(line(geo.deck_port.x, geo.deck_port.y, geo.deck_starboard.x, geo.deck_starboard.y, NAVY, 1.4),
                   "deck");
    placer.keep_clear(section_hull_points(fr, heel));
    placer.keep_clear(std::vector<XY>{geo.deck_port, geo.deck_starboard});
    const XY top = fr.at(0, fr.depth + 14 / fr.s, heel);
    out += line(geo.k.x, geo.k.y, top.x, top.y, FAINT, 1.2, "4 3");

    out += line(20, fr.y0, 348, fr.y0, FAINT, 1, "3 3");

    // The vertical the centres are read against: through M, or through G at a loll.
    if (heel != 0) {
        const XY through = f.kind == SectionKind::Loll ? geo.g : geo.m;
        out += line(through.x, through.y, through.x, fr.y0 + 8, NAVY, 1.1, "4 3");
        placer.keep_clear(std::vector<XY>{through, {through.x, fr.y0 + 8}});
        // The angle, marked between the upright and her centreline below the waterline.
        const double r = 44;
        const auto arc = layout::arc_points(geo.pivot, r, 90, 90 + heel, 12);
        Path path;
        path.move(arc.front().x, arc.front().y).arc(r, r, 0, false, heel > 0, arc.back().x, arc.back().y);
        out += stroke(path.str(), NOTE, 1);
        out += line(geo.pivot.x, geo.pivot.y, geo.pivot.x, geo.pivot.y + r + 6, FAINT, 1, "2 2");
        placer.keep_clear(arc);
    }

    // The lever and the marks of the centres.
    if (geo.z) {
        out += line(geo.g.x, geo.g.y, geo.z->x, geo.z->y, GOLD, 2.4);
        out += dot(geo.z->x, geo.z->y, GOLD, 2.6);
        placer.keep_clear(std::vector<XY>{geo.g, *geo.z});
    }
    if (geo.g1) {
        out += line(geo.g.x, geo.g.y, geo.g1->x, geo.g1->y, GOLD, 1.4);
        placer.keep_clear(std::vector<XY>{geo.g, *geo.g1});
    }
    return out;
}

std::string SectionDrawing::gm_dimension()
{
    std::string out;
    const double true_ky = geo.g.y;
    const double true_ym = geo.m.y;
    double ky = true_ky;
    double ym = true_ym;
    if (std::abs(ky - ym) < 16) {
        const double mid = (ky + ym) / 2;
        ky = mid + 8;
        ym = mid - 8;
    }
    double hull_right = 0;
    for (const XY p : section_hull_points(fr, heel)) {
        hull_right = std::max(hull_right, p.x);
    }
    const double leader_from = std::min(hull_right + 6, GM_X - 4);
    out += line(GM_X, ky, GM_X, ym, NAVY, 1.5);
    out += line(GM_X - 5, ym, GM_X + 5, ym, NAVY, 1.5);
    out += line(GM_X - 5, ky, GM_X + 5, ky, NAVY, 1.5);
    out += line(leader_from, true_ky, GM_X, true_ky, FAINT, 1, "3 3");
    out += line(leader_from, true_ym, GM_X, true_ym, FAINT, 1, "3 3");
    keep_dimension(placer, GM_X, ky, ym, 10);
    placer.keep_clear(std::vector<XY>{{leader_from, true_ky}, {GM_X, true_ky}});
    placer.keep_clear(std::vector<XY>{{leader_from, true_ym}, {GM_X, true_ym}});
    return out;
}

/// The marks of the centres, each as it comes into view, and their dots.
std::string SectionDrawing::centres()
{
    std::string out;
    auto visible = [&](double from) { return heeled || et >= from; };
    if (visible(0.125)) {
        marks.push_back({geo.k, "K", INK, true, ""});
    }
    if (geo.b && visible(0.375)) {
        marks.push_back({*geo.b, heel != 0 ? "B1" : "B", TEAL, true, fmt(f.kb)});
    }
    // G1 so near G that the two letters cannot both be read is marked alone,
    // with the height they share.
    const bool g1_alone = geo.g1 && std::hypot(geo.g1->x - geo.g.x, geo.g1->y - geo.g.y) < 6;
    if (visible(0.625) && !g1_alone) {
        marks.push_back({geo.g, "G", GOLD, false, fmt(f.kg)});
    }
    if (geo.g1) {
        marks.push_back({*geo.g1, "G1", GOLD, geo.g1->x < geo.g.x, g1_alone ? fmt(f.kg) : ""});
    }
    if (visible(0.875)) {
        marks.push_back({geo.m, "M", f.kind == SectionKind::Loll ? RED : NAVY, false, fmt(f.km)});
    }
    // At a loll G is drawn over M, the two being so near.
    if (f.kind == SectionKind::Loll && marks.size() >= 2 && marks.back().name == "M" &&
        marks[marks.size() - 2].name == "G") {
        std::swap(marks[marks.size() - 1], marks[marks.size() - 2]);
    }
    for (const Mark& m : marks) {
        out += dot(m.at.x, m.at.y, m.colour, 3.2);
        placer.keep_clear(dot_box(m.at, 3.2));
    }
    return out;
}

std::string SectionDrawing::texts()
{
    std::string out;
    // The fixed captions first.
    if (heeled) {
        const char* what = f.kind == SectionKind::List ? "list " : f.kind == SectionKind::Loll ? "angle of loll "
                                                                                             : "heeled ";
        out += placed(placer, 16, 30, what + fmt(f.heel, 1, "") + " degrees" + side_words(f), 11, GOLD, 700);
    }
    if (draught > 0) {
        out += placed(placer, 16, yw - 8, "waterline  " + fmt(draught), 10, WATER, 700);
    }
    const double label_y = std::clamp((geo.g.y + geo.m.y) / 2, 60.0, 250.0);
    const std::string_view gm_colour = gm < 0 ? RED : NAVY;
    out += placed(placer, 383, label_y - 2, "GM", 11, gm_colour, 700);
    out += placed(placer, 383, label_y + 14, fmt(gm), 12, gm_colour, 700);
    if (gm < 0) {
        out += placed(placer, 383, label_y + 30, "G is ABOVE M", 10, RED, 700);
        out += placed(placer, 383, label_y + 43,
                      f.kind == SectionKind::Loll ? "unstable upright" : "she is unstable", 10, RED, 400);
    }
    for (const Mark& m : marks) {
        std::vector<layout::Box> rows;
        for (const Mark& other : marks) {
            if (&other != &m) {
                rows.push_back({SEC_LEFT, other.at.y - 6, GM_X, other.at.y + 6});
            }
        }
        out += point_labels(placer, m.at, m.name, m.colour, m.left, m.note, rows);
    }
    if (geo.z) {
        const XY mid{(geo.g.x + geo.z->x) / 2, geo.g.y};
        out += placed(placer, mid.x, mid.y - 9, "GZ", 11, GOLD, 700, "middle", Spot{mid.x, mid.y + 17,
                      layout::Anchor::Middle}, mid);
    }
    if (f.kind == SectionKind::Loll && heel != 0) {
        out += placed(placer, geo.g.x + 9, geo.g.y - 12, "GZ 0", 11, GOLD, 700, "start",
                      Spot{geo.g.x - 9, geo.g.y - 12, layout::Anchor::End}, geo.g);
    }
    if (geo.g1 && f.gg1) {
        const XY mid{(geo.g.x + geo.g1->x) / 2, (geo.g.y + geo.g1->y) / 2};
        out += placed(placer, mid.x, mid.y + 28, "GG1 " + fmt(f.gg1), 10, GOLD, 700, "middle",
                      Spot{mid.x, mid.y - 22, layout::Anchor::Middle}, mid);
    }
    if (heel != 0) {
        const XY end = fr.at(0, fr.hp - 52 / fr.s, heel);
        const double sign = heel > 0 ? -1 : 1;
        out += placed(placer, end.x + sign * 4, end.y + 12, fmt(std::abs(heel), 1, "") + "\u00B0", 10, NOTE, 400,
                      heel > 0 ? "end" : "start");
    }
    out += placed_note(placer, 16, fr.y0 + 17, "keel");
    return out;
}

}  // namespace

std::string section(const SectionFigures& f, double t)
{
    SectionDrawing drawing(f, t);
    std::string out = drawing.strokes();
    out += drawing.gm_dimension();
    out += drawing.centres();
    out += drawing.texts();
    return out;
}

}  // namespace app::drawing
