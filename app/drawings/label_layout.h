#pragma once
// Where the texts of a drawing go. Every drawing names one face, the
// interface's bundled sans, and this unit knows that face's advance widths,
// so a painter can tell the box a text will cover before it writes it.
//
// A painter gives each label its preferred position and, where it has one,
// the position on the other side of what the label names. The Placer keeps
// the label where it was asked for unless it would leave the picture, cover
// a text already placed, or meet a stroke the painter asked it to keep clear
// (a hull, a deck, a waterline); then it tries the other side, and then the
// nearest free position round the preferred one, joined to what it names by
// a leader line. The same texts in the same picture are always placed the
// same way.
//
//   Placer placer(520, 300);
//   placer.keep_clear({{16, 117.5}, {348, 117.5}});          the waterline
//   auto at = placer.place("waterline  5.000 m", 10, 700, {16, 109.5});
//   at.spot                                                  (16, 109.5): nothing in the way
//
// A text's box: its advance in the face plus 5 %, from 0.75 of the font size
// above the baseline to 0.25 below it (the face's ascenders, descenders and
// brackets).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app::drawing::layout {

/// The face every drawing's text element names: the theme's bundled sans.
inline constexpr char FACE[] = "Source Sans 3";

/// The share added to a text's advance, as the layout test measures it.
inline constexpr double WIDTH_ALLOWANCE = 1.05;
/// The box above and below the baseline, as shares of the font size.
inline constexpr double ABOVE_BASELINE = 0.75;
inline constexpr double BELOW_BASELINE = 0.25;

enum class Anchor { Start, Middle, End };

struct XY {
    double x = 0;
    double y = 0;
};

struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    /// True when the two boxes share some area (touching edges do not count).
    bool overlaps(const Box& other) const;
    /// The box grown by `by` on every side.
    Box grown(double by) const;
    /// True when the segment from a to b runs through the box or touches it.
    bool meets(XY a, XY b) const;
};

/// The advance of `text` (UTF-8) at `size` px in the face at `weight` (400,
/// 600 or 700; others take the nearest), plus WIDTH_ALLOWANCE.
double text_width(std::string_view text, double size, int weight);

/// The anchor word of an SVG text element.
Anchor anchor_of(std::string_view word);
std::string_view anchor_word(Anchor anchor);

/// The box a text element at (x, y) covers.
Box text_box(double x, double y, std::string_view text, double size, int weight, Anchor anchor);

/// A position for a text: its baseline point and its anchor.
struct Spot {
    double x = 0;
    double y = 0;
    Anchor anchor = Anchor::Start;
};

/// Where a text was put, and the leader line to draw when it was moved off
/// to a free place (from the point it names to the edge of its box).
struct Placed {
    Spot spot{};
    std::optional<std::pair<XY, XY>> leader{};
    bool moved = false;
};

/// Points along a quadratic Bezier curve from p0 (control c) to p2.
std::vector<XY> quad_points(XY p0, XY c, XY p2, int pieces = 12);
/// Points along a circular arc about `centre`, from angle a0 to a1 (degrees,
/// clockwise on screen from +x).
std::vector<XY> arc_points(XY centre, double r, double a0, double a1, int pieces = 16);

class Placer {
public:
    /// A picture of width x height user units; texts keep `margin` inside it.
    Placer(double width, double height, double margin = 1.0);

    /// A stroke that no text may meet: a polyline through the points.
    void keep_clear(const std::vector<XY>& polyline);
    /// An area that no text may cover (a dot, an arrow head).
    void keep_clear(const Box& box);
    /// A text placed without the placer, so later texts keep off it.
    void occupy(const Box& box);

    /// True when a text of that size and weight at the spot would stay inside
    /// the picture and meet nothing kept clear or placed.
    bool fits(std::string_view text, double size, int weight, const Spot& spot) const;

    /// Places the text: at `preferred` when it fits, else at `other` when
    /// given and it fits, else at the nearest free spot round the preferred
    /// one (within `reach` px, then within three times that), with a leader line from `names` (the point
    /// the text labels) when given and the spot is more than 10 px off. When
    /// nothing is free the text stays at `preferred`. The text's box is then
    /// occupied.
    Placed place(std::string_view text, double size, int weight, const Spot& preferred,
                 std::optional<Spot> other = std::nullopt, std::optional<XY> names = std::nullopt,
                 double reach = 60);

private:
    bool free(const Box& box) const;

    double m_width;
    double m_height;
    double m_margin;
    std::vector<std::vector<XY>> m_strokes;
    std::vector<Box> m_clear;
    std::vector<Box> m_texts;
};

}  // namespace app::drawing::layout
