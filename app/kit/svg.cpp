/*
 * Turns figures into SVG text and SVG text into pixmaps. Numbers pass through the formatting
 * functions at the top, which check them before a digit is written, and Element and Path call
 * these as they append to their own strings. Fragments are joined by value through str(), so a
 * child is finished before raw() puts it in its parent. A document starts with open_document() and
 * its caller closes it; render_pixmap() then paints it at device resolution, or a plain frame when
 * told there is no renderer.
 */
#include "app/kit/svg.h"

#include "stability/numfmt.h"

#include <QByteArray>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QSvgRenderer>

#include <cmath>

namespace app::svg {
namespace {

// The frame drawn in place of a picture when SVG cannot be rendered; the
// theme's MUTED, written here so the picture code does not lean on the theme.
constexpr const char* FRAME_COLOUR = "#9DB3C8";

// Runs before any formatting, and callers build their whole piece before appending it, so a throw
// in Path or Element::num() leaves the text gathered so far unchanged.
double finite(double value)
{
    return stability::require_finite(value, "a drawing figure");
}

}  // namespace

std::string coord(double value, int decimals)
{
    return stability::fixed(finite(value), decimals);
}

std::string angle(double value)
{
    return stability::fixed(finite(value), 2);
}

std::string whole(double value)
{
    // Cut before formatting, because fixing to no decimals would otherwise round: 11.9 gives "11",
    // not "12".
    return stability::fixed(std::trunc(finite(value)), 0);
}

std::string general(double value)
{
    return stability::general(finite(value));
}

std::string escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the "&" of an entity just written is not escaped again. Text
    // that already holds entities is: "&lt;" comes out as "&amp;lt;".
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string escape_attribute(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"') {
            out += "&quot;";
        } else {
            out += escape(std::string_view(&c, 1));
        }
    }
    return out;
}

Element::Element(std::string_view tag) : m_tag(tag) {}

// Only the value is escaped; the name goes in as given. A name added twice is written twice, so
// give each one once.
Element& Element::attr(std::string_view name, std::string_view value)
{
    m_attrs += ' ';
    m_attrs += name;
    m_attrs += "=\"";
    m_attrs += escape_attribute(value);
    m_attrs += '"';
    return *this;
}

Element& Element::num(std::string_view name, double value, int decimals)
{
    return attr(name, coord(value, decimals));
}

Element& Element::text(std::string_view content)
{
    // Shares one buffer with raw(), so text and child elements appear in the order of the calls.
    // Even empty content sets the flag, and the element then gets a closing tag.
    m_content += escape(content);
    m_has_content = true;
    return *this;
}

Element& Element::raw(std::string_view content)
{
    m_content += content;
    m_has_content = true;
    return *this;
}

std::string Element::str() const
{
    std::string out = "<" + m_tag + m_attrs;
    if (!m_has_content) {
        return out + "/>";
    }
    return out + ">" + m_content + "</" + m_tag + ">";
}

Path& Path::word(std::string_view command)
{
    // The blank goes before every command but the first, so the data never starts or ends with
    // one.
    if (!m_d.empty()) {
        m_d += ' ';
    }
    m_d += command;
    return *this;
}

Path& Path::move(double x, double y)
{
    return word("M " + coord(x) + " " + coord(y));
}

Path& Path::line(double x, double y)
{
    return word("L " + coord(x) + " " + coord(y));
}

Path& Path::quad(double cx, double cy, double x, double y)
{
    return word("Q " + coord(cx) + " " + coord(cy) + " " + coord(x) + " " + coord(y));
}

Path& Path::cubic(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    return word("C " + coord(c1x) + " " + coord(c1y) + " " + coord(c2x) + " " + coord(c2y) + " " +
                coord(x) + " " + coord(y));
}

// The two flags must be a bare 1 or 0 in path data, so they bypass coord(). For example, arc(5, 5,
// 0, false, true, 10, 0) gives "A 5.0 5.0 0.00 0 1 10.0 0.0".
Path& Path::arc(double rx, double ry, double rotation, bool large, bool sweep, double x, double y)
{
    return word("A " + coord(rx) + " " + coord(ry) + " " + angle(rotation) + " " + (large ? "1" : "0") +
                " " + (sweep ? "1" : "0") + " " + coord(x) + " " + coord(y));
}

Path& Path::close()
{
    return word("Z");
}

std::string open_document(double width, double height, double view_width, double view_height,
                          std::string_view root_attrs)
{
    std::string out = "<svg xmlns=\"";
    out += NAMESPACE;
    out += "\" width=\"" + general(width) + "\" height=\"" + general(height) + "\" viewBox=\"0 0 " +
           general(view_width) + " " + general(view_height) + "\"";
    if (!root_attrs.empty()) {
        out += ' ';
        out += root_attrs;
    }
    return out + ">";
}

bool have_svg()
{
    // Qt's SVG module is linked into the interface, so the renderer is always
    // there; the fallback frame stays reachable through detail::render_pixmap.
    static const bool present = true;
    return present;
}

QPixmap render_pixmap(std::string_view svg_source, double width, double height, double ratio)
{
    return detail::render_pixmap(svg_source, width, height, ratio, have_svg());
}

namespace detail {

QPixmap render_pixmap(std::string_view svg_source, double width, double height, double ratio,
                      bool with_svg)
{
    // Converting a nan or infinity to int is undefined, so those, like zero and negative sizes,
    // become 0 and give a null pixmap. Fractions are cut: 15.5 at ratio 1.5 is 23.25, hence 23
    // pixels.
    auto device = [](double v) { return std::isfinite(v) && v > 0 ? static_cast<int>(v) : 0; };
    QPixmap pixmap(device(width * ratio), device(height * ratio));
    // A new pixmap's pixels are uninitialised, so they are cleared before painting.
    pixmap.fill(Qt::transparent);
    if (pixmap.isNull()) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (with_svg) {
        QSvgRenderer renderer(QByteArray(svg_source.data(), static_cast<qsizetype>(svg_source.size())));
        // The target is in device pixels because the pixmap's own ratio is still 1 here. Setting
        // that ratio before painting would scale the drawing twice.
        renderer.render(&painter, QRectF(0, 0, width * ratio, height * ratio));
    } else {
        QPen pen{QColor(FRAME_COLOUR)};
        pen.setWidthF(1.6 * ratio);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(2 * ratio, 2 * ratio, (width - 4) * ratio, (height - 4) * ratio),
                                3 * ratio, 3 * ratio);
    }
    painter.end();
    // Set last, so that 48 device pixels at ratio 2 are shown as 24 logical ones.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace detail
}  // namespace app::svg
