/*
 * Moves the colliding texts of a finished SVG fragment by scanning its tags, and flattens path
 * data into polylines to that end. settle_texts first collects the texts and hands the marked
 * strokes and circles to a Placer; after that it places the texts and copies the fragment out,
 * with new x and y values where a text moved. The two stages must stay apart, since a text has to
 * keep off strokes written after it. A stack of Affine maps brings obstacles inside groups into
 * the picture's coordinates. PathTracer keeps the pen between path commands, so it must be fed in
 * written order.
 */
#include "app/drawings/label_settle.h"

#include "app/kit/svg.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <regex>
#include <utility>

namespace app::drawing::layout {
namespace {

// An affine map: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    // The defaults are the identity map, from which parse_transform and the group stack start.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    XY operator()(XY p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // Folds two maps into one, so that a.then(b)(p) equals a(b(p)). The order matters: scale(2)
    // after translate(10 0) takes x 1 to 22, the other way round to 12.
    Affine then(const Affine& inner) const  // this applied after `inner`
    {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    // Compares exactly, so a rotation through 360 degrees does not count as identity: its computed
    // sine is a tiny number other than 0.
    bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
};

// Gathers the numbers of a string in order and skips what lies between them, so commas, blanks and
// units need no handling of their own: "10-5,3px" gives 10, -5 and 3.
std::vector<double> numbers_in(std::string_view s)
{
    std::vector<double> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char ch = s[i];
        if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '+' || ch == '.') {
            double v = 0;
            // from_chars takes a leading minus but not a plus, so a plus is stepped over first.
            const char* begin = s.data() + i + (ch == '+' ? 1 : 0);
            const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
            if (ec == std::errc() && end > begin) {
                out.push_back(v);
                i = static_cast<std::size_t>(end - s.data());
                continue;
            }
        }
        ++i;
    }
    return out;
}

// Folds a transform list into one map. A new entry goes on the inside of those before it, so the
// rightmost acts on a point first, as SVG defines it: "translate(10 0) scale(2)" takes x 1 to 12.
Affine parse_transform(std::string_view t)
{
    static const std::regex PART(R"((rotate|translate|scale)\s*\(([^)]*)\))");
    Affine out;
    const std::string text(t);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), PART); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1].str();
        const auto v = numbers_in((*it)[2].str());
        Affine m;
        if (kind == "translate" && !v.empty()) {
            m.e = v[0];
            m.f = v.size() > 1 ? v[1] : 0;
        } else if (kind == "scale" && !v.empty()) {
            m.a = v[0];
            // A single factor scales both directions, while a translate with a single number
            // leaves y alone.
            m.d = v.size() > 1 ? v[1] : v[0];
        } else if (kind == "rotate" && !v.empty()) {
            const double r = v[0] * std::numbers::pi / 180;
            const double cx = v.size() > 2 ? v[1] : 0;
            const double cy = v.size() > 2 ? v[2] : 0;
            m.a = std::cos(r);
            m.b = std::sin(r);
            m.c = -std::sin(r);
            m.d = std::cos(r);
            // Shifts the turned plane so that the centre stays put. For rotate(90 10 20), a and d
            // are about 0, b is 1 and c is -1, so e = 10 + 20 = 30 and f = 20 - 10 = 10, and (10,
            // 20) maps to (-20 + 30, 10 + 10), itself again.
            m.e = cx - m.a * cx - m.c * cy;
            m.f = cy - m.b * cx - m.d * cy;
        }
        out = out.then(m);
    }
    return out;
}

std::optional<std::string> attribute(std::string_view tag, std::string_view name)
{
    // The blank in front keeps a search for x from stopping at cx, and the equals sign behind
    // keeps it from stopping at x1. The attribute must therefore follow a plain blank and use
    // double quotes.
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t from = at + key.size();
    const std::size_t to = tag.find('"', from);
    if (to == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(tag.substr(from, to - from));
}

// Reads the first number in the value, so "11px" gives 11. The fallback serves both a missing
// attribute and a value without a number.
double number_attribute(std::string_view tag, std::string_view name, double fallback)
{
    const auto value = attribute(tag, name);
    if (!value) {
        return fallback;
    }
    const auto v = numbers_in(*value);
    return v.empty() ? fallback : v.front();
}

bool kept_clear(std::string_view tag)
{
    const auto cls = attribute(tag, "class");
    // The whole class value is compared, so a stroke that lists a second class beside one of these
    // is not kept clear.
    return cls && (*cls == "hull" || *cls == "deck" || *cls == "waterline" || *cls == "clear");
}

std::string unescape(std::string s)
{
    // The ampersand comes last so that a text is decoded just once: "&amp;lt;" must end as "&lt;",
    // and decoding the ampersand first would turn it into "<".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                                            {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) {
            s.replace(at, std::string_view(from).size(), to);
        }
    }
    return s;
}

// The value of an attribute replaced in the tag.
std::string with_attribute(std::string tag, std::string_view name, const std::string& value)
{
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    // A tag without the attribute comes back as it was; nothing is added.
    if (at == std::string::npos) {
        return tag;
    }
    const std::size_t from = at + key.size();
    const std::size_t to = tag.find('"', from);
    return tag.substr(0, from) + value + tag.substr(to);
}

// The polylines an SVG path traces, its curves flattened into short lines:
// fed one command at a time with the numbers gathered for it.
class PathTracer {
public:
    /// Works one command (none before the first) over its numbers.
    void run(char command, const std::vector<double>& args);
    /// The polylines traced, the one in hand closed off.
    std::vector<std::vector<XY>> finish()
    {
        flush();
        return std::move(m_out);
    }

private:
    // Ends the polyline in hand but leaves the pen alone, so a stroke that follows begins a new
    // polyline from where the pen stands.
    void flush()
    {
        if (m_current.size() > 1) {
            m_out.push_back(m_current);
        }
        m_current.clear();
    }
    void add(XY p)
    {
        // The starting point goes in with the first stroke, not with the move, so a move without a
        // stroke leaves no polyline, and drawing on after a Z begins at the closing point.
        if (m_current.empty()) {
            m_current.push_back(m_pen);
        }
        m_current.push_back(p);
        m_pen = p;
    }
    /// One segment of the command from args[k], k moved past its numbers;
    /// false when too few numbers are left for it.
    bool segment(char up, bool rel, const std::vector<double>& args, std::size_t& k, bool first);

    std::vector<std::vector<XY>> m_out;
    std::vector<XY> m_current;
    XY m_pen{};
    XY m_start{};
    // The control point of the latest quadratic segment, for a T to mirror. It counts only while
    // m_last is Q or T.
    XY m_last_control{};
    char m_last = 0;
};

void PathTracer::run(char command, const std::vector<double>& args)
{
    const bool rel = command != 0 && std::islower(static_cast<unsigned char>(command));
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    if (up == 'Z') {
        if (!m_current.empty()) {
            m_current.push_back(m_start);
        }
        m_pen = m_start;
        flush();
    }
    std::size_t k = 0;
    bool first = true;
    // One letter can serve several segments: L with four numbers draws two lines. The loop ends
    // when fewer numbers are left than a segment takes, and the rest are dropped.
    while (command != 0 && up != 'Z' && segment(up, rel, args, k, first)) {
        m_last = up;
        first = false;
    }
    // After a Z there is no curve to carry on, so a T that follows draws a straight line.
    m_last = up == 'Z' ? 0 : m_last;
}

bool PathTracer::segment(char up, bool rel, const std::vector<double>& args, std::size_t& k, bool first)
{
    // Relative numbers count from the pen as it stands now, so the points of a curve must be
    // worked out before add moves the pen.
    const auto P = [&](double x, double y) { return rel ? XY{m_pen.x + x, m_pen.y + y} : XY{x, y}; };
    const auto take = [&](std::size_t n) { return k + n <= args.size(); };
    if (up == 'M' && take(2)) {
        const XY p = P(args[k], args[k + 1]);
        k += 2;
        // The first pair after an M lifts the pen and opens a subpath; further pairs are drawn as
        // lines, as SVG has it.
        if (first) {
            flush();
            m_pen = p;
            m_start = p;
        } else {
            add(p);
        }
    } else if (up == 'L' && take(2)) {
        add(P(args[k], args[k + 1]));
        k += 2;
    } else if (up == 'H' && take(1)) {
        add({rel ? m_pen.x + args[k] : args[k], m_pen.y});
        k += 1;
    } else if (up == 'V' && take(1)) {
        add({m_pen.x, rel ? m_pen.y + args[k] : args[k]});
        k += 1;
    } else if ((up == 'Q' && take(4)) || (up == 'T' && take(2))) {
        XY c;
        XY p;
        if (up == 'Q') {
            c = P(args[k], args[k + 1]);
            p = P(args[k + 2], args[k + 3]);
            k += 4;
        } else {
            const bool smooth = m_last == 'Q' || m_last == 'T';
            // The control is the last one mirrored in the pen: with the pen at (100, 50) and the
            // last control at (80, 30) it is (120, 70). With no quadratic segment before it, the
            // control falls on the pen itself.
            c = smooth ? XY{2 * m_pen.x - m_last_control.x, 2 * m_pen.y - m_last_control.y} : m_pen;
            p = P(args[k], args[k + 1]);
            k += 2;
        }
        const XY p0 = m_pen;
        for (const XY q : quad_points(p0, c, p, 8)) {
            // add puts the starting point in by itself, so points equal to it are left out here
            // and not doubled.
            if (q.x != p0.x || q.y != p0.y) {
                add(q);
            }
        }
        m_last_control = c;
    } else if (up == 'C' && take(6)) {
        const XY c1 = P(args[k], args[k + 1]);
        const XY c2 = P(args[k + 2], args[k + 3]);
        const XY p = P(args[k + 4], args[k + 5]);
        k += 6;
        const XY p0 = m_pen;
        for (int n = 1; n <= 10; ++n) {
            const double u = n / 10.0;
            // The four Bernstein weights sum to 1; at u = 0.5 they are 0.125, 0.375, 0.375 and
            // 0.125. At n = 10 the first three are 0, so the curve ends on p itself.
            const double a = (1 - u) * (1 - u) * (1 - u), b = 3 * u * (1 - u) * (1 - u);
            const double c = 3 * u * u * (1 - u), e = u * u * u;
            add({a * p0.x + b * c1.x + c * c2.x + e * p.x, a * p0.y + b * c1.y + c * c2.y + e * p.y});
        }
    } else if (up == 'A' && take(7)) {
        // The end point is the sixth and seventh number; the radii, the rotation and the two flags
        // before it are passed over.
        add(P(args[k + 5], args[k + 6]));
        k += 7;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::vector<XY>> path_polylines(std::string_view d)
{
    PathTracer tracer;
    std::vector<double> args;
    std::size_t i = 0;
    char command = 0;
    // Commands and their numbers, read in turn.
    while (i <= d.size()) {
        // The letter E stands in for a command past the end, so that the last real one is run too:
        // a command waits for the next letter, when its numbers are complete. "M0 0L10-5" runs M
        // with 0 and 0 on meeting L, and L with 10 and -5 at the end.
        const bool at_end = i == d.size();
        const char ch = at_end ? 'E' : d[i];
        if (std::isalpha(static_cast<unsigned char>(ch)) && ch != 'e') {
            // Execute the previous command with the numbers gathered.
            tracer.run(command, args);
            if (at_end) {
                break;
            }
            command = ch;
            args.clear();
            ++i;
            continue;
        }
        // A number.
        if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '+' || ch == '.') {
            double v = 0;
            const char* begin = d.data() + i + (ch == '+' ? 1 : 0);
            const auto [end, ec] = std::from_chars(begin, d.data() + d.size(), v);
            if (ec == std::errc() && end > begin) {
                args.push_back(v);
                i = static_cast<std::size_t>(end - d.data());
                continue;
            }
        }
        ++i;
    }
    return tracer.finish();
}

std::string settle_texts(const std::string& fragment, double width, double height)
{
    struct TextAt {
        std::size_t from = 0;  // the opening tag
        std::size_t to = 0;    // end of the opening tag
        std::string content;
        bool transformed = false;
        XY at{};
    };
    Placer placer(width, height);
    std::vector<TextAt> texts;
    // The maps from the open groups to the picture. The identity at the bottom is not popped, so
    // back() has an entry even after a stray closing tag.
    std::vector<Affine> groups{Affine{}};

    for (std::size_t at = fragment.find('<'); at != std::string::npos; at = fragment.find('<', at + 1)) {
        const std::size_t close = fragment.find('>', at);
        if (close == std::string::npos) {
            break;
        }
        const std::string_view tag(fragment.data() + at, close + 1 - at);
        if (tag.starts_with("</g")) {
            if (groups.size() > 1) {
                groups.pop_back();
            }
            continue;
        }
        if (tag.starts_with("<g")) {
            const auto t = attribute(tag, "transform");
            groups.push_back(t ? groups.back().then(parse_transform(*t)) : groups.back());
            // A self-closed group has no closing tag to take its map off again.
            if (tag.ends_with("/>")) {
                groups.pop_back();
            }
            continue;
        }
        const Affine& m = groups.back();
        if (tag.starts_with("<text")) {
            const std::size_t end = fragment.find("</text>", close);
            if (end == std::string::npos) {
                continue;
            }
            TextAt t;
            t.from = at;
            t.to = close + 1;
            // Decoded for measuring, since an entity is drawn as one character. The output keeps
            // the escaped form.
            t.content = unescape(fragment.substr(close + 1, end - close - 1));
            t.transformed = !m.identity();
            // Without a transform this is the written position itself, which is why a new one can
            // go straight back into the attributes.
            t.at = m({number_attribute(tag, "x", 0), number_attribute(tag, "y", 0)});
            texts.push_back(std::move(t));
            continue;
        }
        if (tag.starts_with("<circle")) {
            // A marked point: no text sits on it.
            const XY c = m({number_attribute(tag, "cx", 0), number_attribute(tag, "cy", 0)});
            // Half a unit is added all round: a dot of radius 3.4 at x 150 keeps 146.1 to 153.9
            // free.
            const double r = number_attribute(tag, "r", 0) + 0.5;
            placer.keep_clear(Box{c.x - r, c.y - r, c.x + r, c.y + r});
            continue;
        }
        if (!kept_clear(tag)) {
            continue;
        }
        std::vector<std::vector<XY>> lines;
        if (tag.starts_with("<path")) {
            if (const auto d = attribute(tag, "d")) {
                lines = path_polylines(*d);
            }
        } else if (tag.starts_with("<line")) {
            lines.push_back({{number_attribute(tag, "x1", 0), number_attribute(tag, "y1", 0)},
                             {number_attribute(tag, "x2", 0), number_attribute(tag, "y2", 0)}});
        } else if (tag.starts_with("<polyline")) {
            if (const auto points = attribute(tag, "points")) {
                const auto v = numbers_in(*points);
                std::vector<XY> poly;
                // An odd number at the end has no partner and is dropped.
                for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
                    poly.push_back({v[k], v[k + 1]});
                }
                lines.push_back(poly);
            }
        }
        for (auto& poly : lines) {
            for (XY& p : poly) {
                p = m(p);
            }
            placer.keep_clear(poly);
        }
    }

    // Transformed texts keep their places; the rest are placed in order.
    for (const TextAt& t : texts) {
        // These boxes go in before the first text is placed, so a text also keeps off a
        // transformed one that comes later in the document.
        if (t.transformed) {
            const std::string_view tag(fragment.data() + t.from, t.to - t.from);
            placer.occupy(text_box(t.at.x, t.at.y, t.content, number_attribute(tag, "font-size", 11),
                                   static_cast<int>(number_attribute(tag, "font-weight", 400)),
                                   anchor_of(attribute(tag, "text-anchor").value_or("start"))));
        }
    }
    std::string out;
    std::size_t copied = 0;
    for (const TextAt& t : texts) {
        if (t.transformed) {
            continue;
        }
        const std::string tag = fragment.substr(t.from, t.to - t.from);
        const double size = number_attribute(tag, "font-size", 11);
        const int weight = static_cast<int>(number_attribute(tag, "font-weight", 400));
        const Anchor anchor = anchor_of(attribute(tag, "text-anchor").value_or("start"));
        // No other side and no named point are given, so a text that does not fit goes straight to
        // the search for a free spot, and there is no leader line to draw.
        const Placed placed = placer.place(t.content, size, weight, {t.at.x, t.at.y, anchor});
        if (!placed.moved) {
            continue;
        }
        // Copies the stretch since the last replaced tag, then the tag with its new position. This
        // relies on the texts being in document order. The content behind the tag goes out with
        // the next stretch or with the final copy.
        out += fragment.substr(copied, t.from - copied);
        out += with_attribute(with_attribute(tag, "x", svg::coord(placed.spot.x)), "y", svg::coord(placed.spot.y));
        copied = t.to;
    }
    out += fragment.substr(copied);
    return out;
}

}  // namespace app::drawing::layout
