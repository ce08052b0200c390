#pragma once
// What every condition drawing shares: the 520 x 300 picture, its eight
// colours, the text, line, dot and marked-centre primitives, the figure
// formatter, the easing of the animation and the two readers that take
// figures out of a results mapping.
//
//   fmt(8.35)                   "8.350 m"
//   fmt(1234.4, 0, "tm")        "1234 tm"
//   fmt(std::nullopt)           ""
//   num(result, {"kg_fluid_m", "kg_m"})    the first real, finite number under those names
//   list_of(result, {"gz_m"})               a list of three or more numbers, or nothing
//
// No figure that is nan or infinite reaches the SVG text: the writers throw
// stability::ArithmeticError, so a drawing that cannot be formed fails whole.

#include "app/drawings/label_layout.h"

#include "stability/json.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app::drawing {

inline constexpr double W = 520;
inline constexpr double H = 300;

// The palette; each equals a theme colour except WATER and FAINT.
inline constexpr char INK[] = "#22303C";    // INK
inline constexpr char NAVY[] = "#14395B";   // NAVY
inline constexpr char TEAL[] = "#12776B";   // TEAL
inline constexpr char WATER[] = "#3FBFAC";
inline constexpr char GOLD[] = "#A07A25";   // GOLD_DARK
inline constexpr char NOTE[] = "#6E8398";   // MID
inline constexpr char RED[] = "#C0392B";    // RED
inline constexpr char FAINT[] = "#C9D5E0";

/// The face every text element names: the theme's bundled sans. Qt's SVG
/// renderer takes one family name, not a list.
inline constexpr const char* FONT_FAMILY = layout::FACE;

using Names = std::initializer_list<std::string_view>;
using Point = std::pair<double, double>;

// ---------------------------------------------------------------------------
// Primitives

/// A text element; an empty text gives no element. Anchor "start", "middle" or "end".
std::string text(double x, double y, std::string_view content, double size = 11, std::string_view colour = INK,
                 int weight = 400, std::string_view anchor = "start");
/// A default caption: 10 px, NOTE, weight 400.
std::string note_text(double x, double y, std::string_view content, std::string_view anchor = "start");
/// A straight stroke from (x1, y1) to (x2, y2), dashed when `dash` is given.
std::string line(double x1, double y1, double x2, double y2, std::string_view colour = INK, double width = 1.4,
                 std::string_view dash = {});
/// A filled circle.
std::string dot(double x, double y, std::string_view colour = INK, double r = 3.2);
/// A marked centre: a dot, its 13 px bold letter beside it on `side`
/// ("left" or "right") and, when given, a 10 px note under the letter.
std::string point(double x, double y, std::string_view name, std::string_view colour = INK,
                  std::string_view side = "left", std::string_view note = {});
/// A stroked path, dashed when `dash` is given; empty data gives no element.
std::string stroke(const std::string& d, std::string_view colour, double width, std::string_view dash = {});
/// The element with a class attribute after its tag name ("hull", "deck",
/// "waterline"), so the strokes that texts must keep clear of can be found.
std::string classed(const std::string& element, std::string_view cls);

/// A text put where the placer finds room for it (Placer::place), with its
/// leader line when it had to be moved off; an empty text gives nothing.
std::string placed(layout::Placer& placer, double x, double y, std::string_view content, double size = 11,
                   std::string_view colour = INK, int weight = 400, std::string_view anchor = "start",
                   std::optional<layout::Spot> other = std::nullopt, std::optional<layout::XY> names = std::nullopt);
/// A default caption (10 px, NOTE) put by the placer.
std::string placed_note(layout::Placer& placer, double x, double y, std::string_view content,
                        std::string_view anchor = "start", std::optional<layout::Spot> other = std::nullopt);

/// A rectangle filled in `colour` at `opacity`, no stroke.
std::string shade(double x, double y, double width, double height, std::string_view colour, double opacity);

// ---------------------------------------------------------------------------
// Figures and motion

/// The value to `places` decimals, a blank and the unit (a trailing blank
/// trimmed); nothing gives the empty text.
std::string fmt(std::optional<double> value, int places = 3, std::string_view unit = "m");
/// t held to 0..1 (nan counts as 0) and eased: t x t x (3 - 2t).
double ease(double t);
/// How many of `count` points show at t: t x count rounded to the nearest
/// whole number (halves to even), at least `floor`, at most `count`.
std::size_t shown(double t, std::size_t count, std::size_t floor);
/// A value rounded to `places` decimals the way a fixed-point print rounds it.
double rounded(double value, int places);

// ---------------------------------------------------------------------------
// Readers of the results mapping

/// A real, finite number (true/false never counts).
bool is_figure(const stability::Json& value);
/// The first of `names` holding a real, finite number; a stated 0 counts.
std::optional<double> num(const stability::Json& result, Names names);
/// The first of `names` holding a list of three or more items, every one a
/// real, finite number.
std::optional<std::vector<double>> list_of(const stability::Json& result, Names names);
/// The value under `name` when it is text, else nothing.
std::optional<std::string> text_of(const stability::Json& result, std::string_view name);

}  // namespace app::drawing
