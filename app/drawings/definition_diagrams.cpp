#include "app/drawings/definition_diagrams.h"

#include "app/drawings/definition_diagrams_parts.h"
#include "app/drawings/label_settle.h"
#include "app/kit/svg.h"

#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {
namespace definition_drawing {
namespace {

using svg::Element;
using svg::Path;

constexpr double RADIAN = std::numbers::pi / 180.0;

}  // namespace

std::string dpath(std::string_view d, std::string_view colour, double width, std::string_view dash)
{
    Element element("path");
    element.attr("d", d).attr("stroke", colour).num("stroke-width", width);
    if (!dash.empty()) {
        element.attr("stroke-dasharray", dash);
    }
    return element.str();
}

namespace {

// The strokes texts keep clear of carry a class: "hull" or "waterline".
std::string with_class(const std::string& element, std::string_view cls)
{
    return "<path class=\"" + std::string(cls) + "\"" + element.substr(std::string_view("<path").size());
}

}  // namespace

std::string dwater(double y, double x1, double x2, std::string_view colour)
{
    return with_class(dpath(Path().move(x1, y).line(x2, y).str(), colour, 1.5, "4 4"), "waterline");
}

std::string dprofile(double x1, double x2, double deck, double keel, double sag, std::string_view colour,
                     double width)
{
    return with_class(dpath(Path()
                                .move(x1, deck)
                                .line(x2, deck)
                                .line(x2 - 12, keel)
                                .quad((x1 + x2) / 2, keel + sag, x1 + 13, keel)
                                .close()
                                .str(),
                            colour, width),
                      "hull");
}

std::string dsection(double cx, double top, double bot, double half, double bilge, double heel,
                     std::string_view colour, double width)
{
    const std::string path = with_class(dpath(Path()
                                       .move(cx - half, top)
                                       .line(cx - half, bot - bilge)
                                       .quad(cx - half, bot, cx - half + bilge, bot)
                                       .line(cx + half - bilge, bot)
                                       .quad(cx + half, bot, cx + half, bot - bilge)
                                       .line(cx + half, top)
                                       .str(),
                                   colour, width), "hull");
    if (heel == 0) {
        return path;
    }
    return rotated(path, heel, cx, bot);
}

Point heeled(double dx, double height, double heel, double cx, double keel)
{
    const double a = heel * RADIAN;
    return {cx + dx * std::cos(a) + height * std::sin(a), keel + dx * std::sin(a) - height * std::cos(a)};
}

std::string vdim(double x, double y1, double y2, std::string_view colour, double width)
{
    const double along = y2 > y1 ? 5 : -5;
    return with_class(dpath(Path()
                     .move(x, y1)
                     .line(x, y2)
                     .move(x, y1)
                     .line(x - 3, y1 + along)
                     .move(x, y1)
                     .line(x + 3, y1 + along)
                     .move(x, y2)
                     .line(x - 3, y2 - along)
                     .move(x, y2)
                     .line(x + 3, y2 - along)
                     .str(),
                 colour, width), "clear");
}

std::string tie(double y, double x1, double x2, std::string_view colour)
{
    return dpath(Path().move(x1, y).line(x2, y).str(), colour, 0.8, "2 2");
}

std::string arrow(double x1, double y1, double x2, double y2, std::string_view colour, double width, double head)
{
    const double a = std::atan2(y2 - y1, x2 - x1);
    const std::string shaft = with_class(dpath(Path().move(x1, y1).line(x2, y2).str(), colour, width), "clear");
    const std::string heads = with_class(dpath(Path()
                                        .move(x2 - head * std::cos(a - 0.42), y2 - head * std::sin(a - 0.42))
                                        .line(x2, y2)
                                        .line(x2 - head * std::cos(a + 0.42), y2 - head * std::sin(a + 0.42))
                                        .str(),
                                    colour, width), "clear");
    return shaft + heads;
}

std::vector<double> hatch_xs(double x1, double x2, double step)
{
    std::vector<double> xs;
    if (!(step > 0)) {
        return xs;
    }
    for (double x = x1 + step / 2; x < x2; x += step) {
        xs.push_back(x);
    }
    return xs;
}

std::string vhatch(double x1, double x2, double ytop, double ybot, std::string_view colour, double step,
                   double width)
{
    Path path;
    for (const double x : hatch_xs(x1, x2, step)) {
        path.move(x, ytop).line(x, ybot);
    }
    return path.empty() ? std::string() : dpath(path.str(), colour, width);
}

std::string slant_hatch(double x1, double x2, double sx1, double sy1, double sx2, double sy2, double ybot,
                        std::string_view colour, double step, double width)
{
    const double span = sx2 - sx1 == 0 ? 1.0 : sx2 - sx1;
    Path path;
    for (const double x : hatch_xs(x1, x2, step)) {
        const double y = sy1 + (sy2 - sy1) * (x - sx1) / span;
        path.move(x, y).line(x, ybot);
    }
    return path.empty() ? std::string() : dpath(path.str(), colour, width);
}

std::string note(std::string_view text, double y, std::string_view colour, double size)
{
    return txt(150, y, text, size, colour, 400, Anchor::Middle);
}

std::string centreline(double top, double bottom, double x, std::string_view colour)
{
    return dpath(Path().move(x, top).line(x, bottom).str(), colour, 1, "3 3");
}

double curve_x(double degrees)
{
    return CURVE_X0 + degrees * (CURVE_X1 - CURVE_X0) / 90.0;
}

std::vector<Point> gz_points(int steps)
{
    std::vector<Point> points;
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        const double degrees = CURVE_END_DEG * i / steps;
        const double t = degrees / CURVE_END_DEG;
        const double height = 76.0 * std::sin(std::numbers::pi * t) * (0.58 + 0.42 * (1 - t));
        points.push_back({curve_x(degrees), CURVE_BASE - height});
    }
    return points;
}

double curve_y(double degrees)
{
    const double x = curve_x(degrees);
    const std::vector<Point> points = gz_points();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        if (x >= a.x && x <= b.x) {
            return b.x == a.x ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    return CURVE_BASE;
}

std::string axes(std::string_view ylabel, bool numbers)
{
    std::string out = dpath(Path().move(52, 42).line(52, 138).line(276, 138).str(), INKL, 1.4);
    const char* figures[] = {"0", "30", "60", "90"};
    for (int i = 0; i < 4; ++i) {
        const double x = curve_x(30.0 * i);
        out += dpath(Path().move(x, 138).line(x, 142).str(), GREY, 1);
        if (numbers) {
            out += txt(x, 153, figures[i], 9, NOTE, 400, Anchor::Middle);
        }
    }
    out += txt(46, 40, ylabel, 9, NOTE, 400, Anchor::End);
    out += txt(276, 166, "heel, degrees", 9, NOTE, 400, Anchor::End);
    return out;
}

std::string curve_path(std::string_view colour, double width)
{
    std::string points;
    for (const Point& p : gz_points()) {
        if (!points.empty()) {
            points += ' ';
        }
        points += svg::coord(p.x) + "," + svg::coord(p.y);
    }
    return Element("polyline").attr("points", points).attr("stroke", colour).num("stroke-width", width).str();
}

// Shared helpers of the diagrams.

Point rotate_about(Point p, Point centre, double degrees)
{
    const double a = degrees * RADIAN;
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + dx * std::cos(a) - dy * std::sin(a), centre.y + dx * std::sin(a) + dy * std::cos(a)};
}

double profile_keel_y(double x)
{
    // The quadratic from (250, 134) through control (153, 142) to (57, 134).
    const double p0 = 250, c = 153, p2 = 57;
    // x(t) = (1-t)^2 p0 + 2t(1-t) c + t^2 p2 is monotonic here: solve by halving.
    double lo = 0, hi = 1;
    for (int i = 0; i < 50; ++i) {
        const double t = (lo + hi) / 2;
        const double xt = (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * c + t * t * p2;
        (xt > x ? lo : hi) = t;
    }
    const double t = (lo + hi) / 2;
    return 134 + 2 * t * (1 - t) * 8;
}

double section_bottom_y(double x)
{
    const double off = std::abs(x - CX);
    if (off <= 40) {
        return K_Y;
    }
    // The bilge: x runs 92 + 18 t^2 from the side, y = 152 - 18 (1 - t)^2.
    const double t = std::sqrt(std::clamp((58 - off) / 18.0, 0.0, 1.0));
    return K_Y - 18 * (1 - t) * (1 - t);
}

std::string section_hatch(double x1, double x2, double ytop, std::string_view colour, double step, double width)
{
    Path path;
    for (const double x : hatch_xs(x1, x2, step)) {
        path.move(x, ytop).line(x, section_bottom_y(x) - 1.5);
    }
    return path.empty() ? std::string() : dpath(path.str(), colour, width);
}

std::string profile_hatch(double x1, double x2, double ytop, std::string_view colour, double step, double width)
{
    Path path;
    for (const double x : hatch_xs(x1, x2, step)) {
        path.move(x, ytop).line(x, profile_keel_y(x) - 1.5);
    }
    return path.empty() ? std::string() : dpath(path.str(), colour, width);
}

std::string rect(double x1, double y1, double x2, double y2, std::string_view colour, double width,
                 std::string_view fill, std::string_view dash)
{
    Element element("path");
    element.attr("d", Path().move(x1, y1).line(x2, y1).line(x2, y2).line(x1, y2).close().str());
    if (!fill.empty()) {
        element.attr("fill", fill);
    }
    element.attr("stroke", colour).num("stroke-width", width);
    if (!dash.empty()) {
        element.attr("stroke-dasharray", dash);
    }
    return element.str();
}

std::string rotated(const std::string& content, double degrees, double cx, double cy)
{
    return "<g transform=\"rotate(" + svg::angle(degrees) + " " + svg::coord(cx, 3) + " " + svg::coord(cy, 3) +
           ")\">" + content + "</g>";
}

std::string arc_arrow(double cx, double cy, double r, double a0, double a1, std::string_view colour, double width)
{
    const auto at = [&](double a) { return Point{cx + r * std::cos(a * RADIAN), cy + r * std::sin(a * RADIAN)}; };
    const Point start = at(a0);
    const Point end = at(a1);
    const bool clockwise = a1 > a0;
    const bool large = std::abs(a1 - a0) > 180;
    std::string out = dpath(Path().move(start.x, start.y).arc(r, r, 0, large, clockwise, end.x, end.y).str(),
                            colour, width);
    // The head lies along the tangent at the end.
    const Point before = at(a1 + (clockwise ? -8.0 : 8.0));
    const double a = std::atan2(end.y - before.y, end.x - before.x);
    const double head = 6;
    out += dpath(Path()
                     .move(end.x - head * std::cos(a - 0.42), end.y - head * std::sin(a - 0.42))
                     .line(end.x, end.y)
                     .line(end.x - head * std::cos(a + 0.42), end.y - head * std::sin(a + 0.42))
                     .str(),
                 colour, width);
    return out;
}

std::string heel_arc(double heel)
{
    const Point start = heeled(0, 42, 0);
    const Point end = heeled(0, 42, heel);
    return dpath(Path().move(start.x, start.y).arc(42, 42, 0, false, true, end.x, end.y).str(), NOTE, 1);
}

namespace {

using Drawer = std::string (*)();

struct Diagram {
    std::string_view name;
    Drawer draw;
};

constexpr std::array<Diagram, 39> TABLE = {{
    {"def_lbp", def_lbp},
    {"def_draught", def_draught},
    {"def_tmd", def_tmd},
    {"def_freeboard", def_freeboard},
    {"def_reserve_buoyancy", def_reserve_buoyancy},
    {"def_block_coefficient", def_block_coefficient},
    {"def_air_draught", def_air_draught},
    {"def_waterplane", def_waterplane},
    {"def_centre_of_buoyancy", def_centre_of_buoyancy},
    {"def_centre_of_gravity", def_centre_of_gravity},
    {"def_metacentre", def_metacentre},
    {"def_gm", def_gm},
    {"def_lcf", def_lcf},
    {"def_bm", def_bm},
    {"def_kg", def_kg},
    {"def_list", def_list},
    {"def_angle_of_loll", def_angle_of_loll},
    {"def_free_surface", def_free_surface},
    {"def_fsc", def_fsc},
    {"def_gz", def_gz},
    {"def_righting_moment", def_righting_moment},
    {"def_second_moment", def_second_moment},
    {"def_trim", def_trim},
    {"def_mctc", def_mctc},
    {"def_tpc", def_tpc},
    {"def_displacement", def_displacement},
    {"def_density", def_density},
    {"def_fwa", def_fwa},
    {"def_gz_curve", def_gz_curve},
    {"def_range", def_range},
    {"def_vanishing", def_vanishing},
    {"def_dynamical", def_dynamical},
    {"def_simpson", def_simpson},
    {"def_permeability", def_permeability},
    {"def_lost_buoyancy", def_lost_buoyancy},
    {"def_added_weight", def_added_weight},
    {"def_grain", def_grain},
    {"def_critical_instant", def_critical_instant},
    {"def_inclining", def_inclining},
}};

Drawer drawer_for(std::optional<std::string_view> name)
{
    if (!name) {
        return nullptr;
    }
    const auto it = std::find_if(TABLE.begin(), TABLE.end(), [&](const Diagram& d) { return d.name == *name; });
    return it == TABLE.end() ? nullptr : it->draw;
}

}  // namespace
}  // namespace definition_drawing

bool has_definition_diagram(std::optional<std::string_view> name)
{
    return definition_drawing::drawer_for(name) != nullptr;
}

std::optional<std::string> definition_svg(std::optional<std::string_view> name)
{
    const auto drawer = definition_drawing::drawer_for(name);
    if (drawer == nullptr) {
        return std::nullopt;
    }
    return svg::open_document(DEFINITION_DIAGRAM_W, DEFINITION_DIAGRAM_H, DEFINITION_DIAGRAM_W,
                              DEFINITION_DIAGRAM_H,
                              "fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\"") +
           drawing::layout::settle_texts(drawer(), DEFINITION_DIAGRAM_W, DEFINITION_DIAGRAM_H) + "</svg>";
}

std::optional<QPixmap> definition_pixmap(std::optional<std::string_view> name, double width, double height,
                                         double ratio)
{
    const auto document = definition_svg(name);
    if (!document) {
        return std::nullopt;
    }
    return svg::render_pixmap(*document, width, height, ratio);
}

}  // namespace app
