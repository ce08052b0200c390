#pragma once
// SVG written as text, the way every drawing of the interface is made: the
// condition drawings, the marks and glyphs, the stage sketches and the
// definition diagrams all build their documents with these helpers and reach
// the screen through render_pixmap().
//
// Numbers are written the way the drawings print them, locale-free:
//   coord(12.345)   "12.3"    coordinates, radii and stroke widths
//   angle(7.5)      "7.50"    rotation angles
//   whole(11.0)     "11"      font sizes and weights
//   general(22.0)   "22"      the shortest general form (view box sides, angle labels)
// A nan or infinite figure never reaches the text: every writer throws
// stability::ArithmeticError instead, so a drawing that cannot be formed fails
// as a whole and its box is left out.
//
//   svg::Element("circle").num("cx", 11).num("cy", 11).num("r", 7.6).str()
//       <circle cx="11.0" cy="11.0" r="7.6"/>
//   svg::Element("text").num("x", 4).num("y", 9).attr("fill", "#22303C").text("a < b").str()
//       <text x="4.0" y="9.0" fill="#22303C">a &lt; b</text>
//   svg::Path().move(2, 3).line(8, 3).close().str()
//       M 2.0 3.0 L 8.0 3.0 Z

#include <string>
#include <string_view>

class QPixmap;

namespace app::svg {

/// The standard SVG namespace, as the root element names it.
inline constexpr std::string_view NAMESPACE = "http://www.w3.org/2000/svg";

/// A coordinate, radius or stroke width: fixed to `decimals` (one by default).
std::string coord(double value, int decimals = 1);

/// A rotation angle: fixed to two decimals.
std::string angle(double value);

/// A font size or weight: the whole part, no decimal point.
std::string whole(double value);

/// The general form of at most six significant figures, trailing zeros and a
/// trailing point dropped ("22", "9.5", "1e+06").
std::string general(double value);

/// Text content with "&", "<" and ">" written as entities.
std::string escape(std::string_view text);

/// An attribute value: as escape(), and a double quote as "&quot;".
std::string escape_attribute(std::string_view text);

/// One element, written with its attributes in the order they were added.
class Element {
public:
    explicit Element(std::string_view tag);

    /// A text attribute, escaped.
    Element& attr(std::string_view name, std::string_view value);
    /// A number attribute, fixed to `decimals` (one by default).
    Element& num(std::string_view name, double value, int decimals = 1);
    /// The element's text content, escaped; an element with content is
    /// written with an opening and a closing tag, one without as "<tag .../>".
    Element& text(std::string_view content);
    /// Content written as it stands (child elements already made).
    Element& raw(std::string_view content);

    std::string str() const;
    operator std::string() const { return str(); }  // NOLINT: fragments concatenate freely

private:
    std::string m_tag;
    std::string m_attrs;
    std::string m_content;
    bool m_has_content = false;
};

/// Path data, each command followed by its coordinates (one decimal).
class Path {
public:
    Path& move(double x, double y);
    Path& line(double x, double y);
    Path& quad(double cx, double cy, double x, double y);
    Path& cubic(double c1x, double c1y, double c2x, double c2y, double x, double y);
    Path& arc(double rx, double ry, double rotation, bool large, bool sweep, double x, double y);
    Path& close();

    bool empty() const { return m_d.empty(); }
    const std::string& str() const { return m_d; }

private:
    Path& word(std::string_view command);
    std::string m_d;
};

/// The opening tag of a document: the root svg element in the standard
/// namespace with the width, height and view box given, followed by
/// `root_attrs` (already written, such as fill="none"). Close with "</svg>".
std::string open_document(double width, double height, double view_width, double view_height,
                          std::string_view root_attrs = {});

/// Whether Qt's SVG renderer is present; settled once, when the program loads.
bool have_svg();

/// A pixmap of any SVG text at width x height logical pixels and `ratio`
/// device pixels per logical pixel: int(width x ratio) by int(height x ratio)
/// device pixels, transparent, antialiased, the document's view box scaled to
/// fill the whole of (0, 0, width x ratio, height x ratio) unrounded. Without
/// SVG support only a rounded frame is drawn. Never fails.
QPixmap render_pixmap(std::string_view svg_source, double width, double height, double ratio = 2.0);

namespace detail {
/// render_pixmap() with the renderer's presence given; `with_svg` false draws
/// the fallback frame (pen 1.6 x ratio in #9DB3C8, inset 2 x ratio, radius
/// 3 x ratio).
QPixmap render_pixmap(std::string_view svg_source, double width, double height, double ratio,
                      bool with_svg);
}  // namespace detail

}  // namespace app::svg
