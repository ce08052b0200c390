#pragma once
// The interface's small pictures: the marks of the problem types (the problem
// rail's tiles, the header's problem pill, the chooser's rows) and 24 glyphs
// asked for by name (buttons, list rows, warnings). Each is line art in a
// 22 x 22 box that carries no colour of its own: the icon document strokes it
// in the caller's colour, so one drawing serves white on the teal rail and
// teal in a chip. A mark is asked for by the id whose drawing it is (a type
// that borrows another's mark is resolved by the content tables first).
// Asking for a name that is not in the tables never fails: an unknown mark
// gets a clock, an unknown glyph the three dots of "more".
//
//   mark_svg("P-WIND")       the "P-WIND" drawing, white, 22 px
//   glyph_pixmap("tick", "#FFFFFF", 16, 2.0, 2.2)   32 x 32 device pixels

#include <array>
#include <span>
#include <string>
#include <string_view>

class QIcon;
class QPixmap;

namespace app {

/// Marks default to white, glyphs to the secondary grey; both values are
/// written here rather than read from the theme.
inline constexpr std::string_view MARK_COLOUR = "#FFFFFF";
inline constexpr std::string_view GLYPH_COLOUR = "#6E8398";

/// One drawing: its name and its elements in the 22 x 22 box.
struct Art {
    std::string_view name;
    std::string_view body;
};

struct ProblemName {
    std::string_view id;
    std::string_view name;
};

/// The problem ids with a drawing of their own.
extern const std::span<const Art> MARKS;
/// A clock face, for any id without a drawing.
extern const std::string_view FALLBACK_MARK;
/// The 24 glyphs, in their fixed order.
extern const std::array<Art, 24> GLYPHS;
/// The name of the glyph drawn for a name not in GLYPHS.
inline constexpr std::string_view FALLBACK_GLYPH = "more";

/// The problem rail's ten ids, top to bottom.
extern const std::array<std::string_view, 10> PROBLEM_ORDER;
/// The short name of each of the ten rail ids, and of no other.
extern const std::array<ProblemName, 10> PROBLEM_NAMES;

/// The short name of a rail id; empty for any other id.
std::string_view problem_name(std::string_view problem_id);

/// Whether the id has a drawing of its own in MARKS (the header pill shows a
/// mark only then).
bool has_own_mark(std::string_view problem_id);

/// The drawing of the mark, else the clock.
std::string_view mark_body(std::string_view mark);
/// The glyph's drawing, else the drawing of "more".
std::string_view glyph_body(std::string_view name);

/// The icon document of a drawing: size x size, view box 22, fill none,
/// stroked in `colour` at `stroke` with round caps and joins.
std::string icon_svg(std::string_view body, std::string_view colour, int size, double stroke);

/// A mark's icon document; a mark is always stroked 1.6.
std::string mark_svg(std::string_view problem_id, std::string_view colour = MARK_COLOUR, int size = 22);
std::string glyph_svg(std::string_view name, std::string_view colour = GLYPH_COLOUR, int size = 16,
                      double stroke = 1.6);

/// size x size logical pixels at `ratio` device pixels each.
QPixmap mark_pixmap(std::string_view problem_id, std::string_view colour = MARK_COLOUR, int size = 22,
                    double ratio = 2.0);
QPixmap glyph_pixmap(std::string_view name, std::string_view colour = GLYPH_COLOUR, int size = 16,
                     double ratio = 2.0, double stroke = 1.6);
/// A button icon holding glyph_pixmap(name, colour, size).
QIcon glyph_icon(std::string_view name, std::string_view colour = GLYPH_COLOUR, int size = 16);

}  // namespace app
