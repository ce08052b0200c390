#pragma once
// The condition drawing of a solved problem: a picture of the ship in the
// condition the working leaves her in, or of the curve or limit the answer
// turns on, built from the figures of the results mapping and animated into
// place.
//
//   auto d = for_working(working);      nothing when the type has no drawing
//   d->kind()                           "profile"
//   d->svg(0.0)                         the first frame, 520 x 300
//   d->svg(1.0)                         the finished picture
//
// for_working never fails on missing or ill-typed figures: it offers no
// drawing. svg() can fail (stability::ArithmeticError) when the figures
// cannot be scaled, such as a bilged box with no draught at all; the box that
// shows it then hides itself.

#include "stability/json.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Working;

class Diagram {
public:
    /// The painter: the eased animation position in, the picture's elements out.
    using Painter = std::function<std::string(double)>;

    Diagram(std::string kind, std::string title, std::string note, Painter painter);

    /// "curve", "shape", "stress", "bars", "airdraught", "dock", "wind",
    /// "bilge", "profile" or "section".
    const std::string& kind() const { return m_kind; }
    const std::string& title() const { return m_title; }
    const std::string& note() const { return m_note; }

    /// The whole SVG document at animation position t; t outside 0..1 acts
    /// as 0 or 1, and the painter receives it eased.
    std::string svg(double t = 1.0) const;

private:
    std::string m_kind;
    std::string m_title;
    std::string m_note;
    Painter m_painter;
};

/// The problem types that may be drawn in section, read off their rows.
const std::vector<std::string_view>& SECTION_TYPES();
/// The result names an angle of heel is read from, in order.
extern const std::array<std::string_view, 11> ANGLE_KEYS;

/// The drawing for a results mapping of `problem_id`, or nothing.
std::optional<Diagram> for_result(std::string_view problem_id, const stability::Json& result);
/// The drawing for a solved problem: its problem id and results mapping.
std::optional<Diagram> for_working(const Working& working);

}  // namespace app
