/*
 * Builds the SVG text of the drawings out of small string-returning primitives, and reads and
 * formats the figures they show. The primitives return plain element strings that callers join,
 * and later strings paint over earlier ones. The thin ones delegate: captions go through text,
 * straight lines through stroke, and placed texts through the placer for a position before text
 * writes them. Missing data travels as an empty optional from the readers, becomes an empty string
 * in fmt, and then yields no element. A nan or infinite figure given to fmt or rounded is refused
 * by require_finite instead.
 */
#include "app/drawings/diagram_kit.h"

#include "app/kit/svg.h"

#include "stability/numfmt.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app::drawing {

using stability::Json;
using svg::Element;

std::string text(double x, double y, std::string_view content, double size, std::string_view colour, int weight,
                 std::string_view anchor)
{
    // Callers can append the result without testing it first; point relies on this when it has no
    // note.
    if (content.empty()) {
        return {};
    }
    return Element("text")
        .num("x", x)
        .num("y", y)
        .attr("font-family", FONT_FAMILY)
        .attr("font-size", svg::whole(size))
        .attr("fill", colour)
        .attr("font-weight", svg::whole(weight))
        .attr("text-anchor", anchor)
        .text(content)
        .str();
}

std::string note_text(double x, double y, std::string_view content, std::string_view anchor)
{
    return text(x, y, content, 10, NOTE, 400, anchor);
}

std::string stroke(const std::string& d, std::string_view colour, double width, std::string_view dash)
{
    if (d.empty()) {
        return {};
    }
    Element path("path");
    path.attr("d", d).attr("stroke", colour).num("stroke-width", width);
    if (!dash.empty()) {
        path.attr("stroke-dasharray", dash);
    }
    return path.str();
}

std::string line(double x1, double y1, double x2, double y2, std::string_view colour, double width,
                 std::string_view dash)
{
    return stroke(svg::Path().move(x1, y1).line(x2, y2).str(), colour, width, dash);
}

std::string dot(double x, double y, std::string_view colour, double r)
{
    return Element("circle").num("cx", x).num("cy", y).num("r", r).attr("fill", colour).str();
}

std::string point(double x, double y, std::string_view name, std::string_view colour, std::string_view side,
                  std::string_view note)
{
    // Any side other than "left" counts as right. The anchor flips with the side, so the words
    // always run away from the dot.
    const bool left = side == "left";
    const double lx = left ? x - 9 : x + 9;
    const std::string_view anchor = left ? "end" : "start";
    std::string out = dot(x, y, colour, 3.2);
    out += text(lx, y + 4.5, name, 13, colour, 700, anchor);
    out += text(lx, y + 17, note, 10, NOTE, 400, anchor);
    return out;
}

std::string classed(const std::string& element, std::string_view cls)
{
    if (element.empty() || element[0] != '<') {
        return element;
    }
    // The tag name ends at the first blank, slash or bracket. In <path d="..."> that is the blank
    // at index 5, so the class goes in before d. Only the first element of a joined string gets
    // the class.
    const std::size_t end = element.find_first_of(" />", 1);
    if (end == std::string::npos) {
        return element;
    }
    return element.substr(0, end) + " class=\"" + std::string(cls) + "\"" + element.substr(end);
}

std::string placed(layout::Placer& placer, double x, double y, std::string_view content, double size,
                   std::string_view colour, int weight, std::string_view anchor, std::optional<layout::Spot> other,
                   std::optional<layout::XY> names)
{
    if (content.empty()) {
        return {};
    }
    const layout::Placed at =
        placer.place(content, size, weight, {x, y, layout::anchor_of(anchor)}, other, names);
    // The leader goes out before the text, so the letters paint over it where they meet.
    std::string out;
    if (at.leader) {
        out += line(at.leader->first.x, at.leader->first.y, at.leader->second.x, at.leader->second.y, NOTE, 0.8);
    }
    return out + text(at.spot.x, at.spot.y, content, size, colour, weight, layout::anchor_word(at.spot.anchor));
}

std::string placed_note(layout::Placer& placer, double x, double y, std::string_view content,
                        std::string_view anchor, std::optional<layout::Spot> other)
{
    return placed(placer, x, y, content, 10, NOTE, 400, anchor, other);
}

std::string shade(double x, double y, double width, double height, std::string_view colour, double opacity)
{
    // Negative sizes are held to 0, as SVG does not allow a negative width or height.
    return Element("rect")
        .num("x", x)
        .num("y", y)
        .num("width", std::max(0.0, width))
        .num("height", std::max(0.0, height))
        .attr("fill", colour)
        .attr("opacity", svg::general(opacity))
        .str();
}

namespace {

// A figure at `places` decimals, rounded half away from zero on its shortest
// decimal form (8.465 is 8.47), never on the binary value's longer digits.
std::string half_away(double value, int places)
{
    return stability::fixed(stability::round_half_up(value, places), places);
}

}  // namespace

std::string fmt(std::optional<double> value, int places, std::string_view unit)
{
    if (!value) {
        return {};
    }
    std::string out = half_away(stability::require_finite(*value, "a drawing figure"), places);
    if (!unit.empty()) {
        out += ' ';
        out += unit;
    }
    return out;
}

double ease(double t)
{
    // Written as a negated test so that nan, which fails every comparison, also gives 0.
    if (!(t > 0)) {
        return 0;
    }
    if (t > 1) {
        t = 1;
    }
    // The slope is 0 at both ends, so motion starts and stops gently: 0.25 gives 0.15625 and 0.5
    // gives 0.5.
    return t * t * (3 - 2 * t);
}

std::size_t shown(double t, std::size_t count, std::size_t floor)
{
    const double wanted = std::nearbyint(t * static_cast<double>(count));
    // Casting a negative or nan value to an unsigned type is undefined, so both become 0 here.
    std::size_t n = wanted > 0 ? static_cast<std::size_t>(wanted) : 0;
    n = std::max(n, floor);
    // The cap comes after the floor, so count wins when they conflict: a floor of 2 with 1 point
    // shows 1.
    return std::min(n, count);
}

double rounded(double value, int places)
{
    // Reading back the printed digits makes the number agree exactly with what fmt shows at the
    // same places.
    const std::string printed = half_away(stability::require_finite(value, "a drawing figure"), places);
    double out = 0;
    std::from_chars(printed.data(), printed.data() + printed.size(), out);
    return out;
}

bool is_figure(const Json& value)
{
    // The type test must come first, so that get runs on numbers only.
    return value.is_number() && std::isfinite(value.get<double>());
}

std::optional<double> num(const Json& result, Names names)
{
    if (!result.is_object()) {
        return std::nullopt;
    }
    for (std::string_view name : names) {
        const auto it = result.find(std::string(name));
        // A null, text or boolean under an earlier name does not end the search; the next name is
        // tried.
        if (it != result.end() && is_figure(*it)) {
            return it->get<double>();
        }
    }
    return std::nullopt;
}

std::optional<std::vector<double>> list_of(const Json& result, Names names)
{
    if (!result.is_object()) {
        return std::nullopt;
    }
    for (std::string_view name : names) {
        const auto it = result.find(std::string(name));
        if (it == result.end() || !it->is_array() || it->size() < 3) {
            continue;
        }
        // One bad item rejects the whole list rather than being dropped, so each value keeps its
        // original index.
        if (std::all_of(it->begin(), it->end(), is_figure)) {
            std::vector<double> values;
            for (const Json& item : *it) {
                values.push_back(item.get<double>());
            }
            return values;
        }
    }
    return std::nullopt;
}

std::optional<std::string> text_of(const Json& result, std::string_view name)
{
    if (!result.is_object()) {
        return std::nullopt;
    }
    const auto it = result.find(std::string(name));
    if (it == result.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

}  // namespace app::drawing
