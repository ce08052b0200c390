/*
 * Estimates how wide a text will be drawn and finds each label a spot clear of the picture's edge,
 * its strokes and the labels before it. Text is read as UTF-8, summed from a table of advances
 * into a width, and turned into a box about its anchor and baseline. A Placer gathers strokes,
 * boxes and text boxes; place() tests candidate boxes against them through free() and records the
 * one it settles on. Only what is already registered counts, so a drawing calls keep_clear() for
 * its lines before placing the texts that must avoid them, and earlier texts have first claim.
 */
#include "app/drawings/label_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <numbers>

namespace app::drawing::layout {
namespace {

// Advance widths of the printable ASCII characters (32 to 126) in the face,
// in thousandths of the font size, at weights 400, 600 and 700.
constexpr std::array<std::array<short, 95>, 3> ADVANCES = {{
    {200, 289, 426, 497, 497, 824, 609, 249, 303, 303, 418, 497, 249, 311, 249, 350, 497, 497, 497, 497,
     497, 497, 497, 497, 497, 497, 249, 249, 497, 497, 497, 425, 847, 544, 588, 571, 615, 527, 494, 617,
     652, 263, 480, 579, 486, 727, 647, 664, 566, 664, 569, 534, 536, 645, 515, 786, 513, 476, 539, 303,
     350, 303, 497, 500, 542, 504, 553, 456, 555, 496, 292, 504, 544, 246, 247, 495, 255, 829, 547, 542,
     555, 555, 347, 419, 338, 544, 467, 719, 446, 467, 425, 303, 241, 303, 497},
    {200, 315, 482, 513, 513, 841, 639, 275, 324, 324, 438, 513, 275, 322, 275, 344, 513, 513, 513, 513,
     513, 513, 513, 513, 513, 513, 275, 275, 513, 513, 513, 444, 875, 558, 597, 576, 625, 538, 510, 628,
     663, 282, 494, 597, 502, 745, 657, 674, 582, 674, 592, 545, 546, 655, 536, 800, 541, 501, 540, 324,
     344, 324, 513, 500, 549, 516, 563, 462, 564, 507, 317, 520, 558, 262, 263, 522, 271, 843, 560, 549,
     564, 564, 373, 431, 361, 556, 495, 748, 481, 495, 443, 324, 255, 324, 513},
    {200, 340, 537, 528, 528, 857, 667, 300, 344, 344, 457, 528, 300, 332, 300, 339, 528, 528, 528, 528,
     528, 528, 528, 528, 528, 528, 300, 300, 528, 528, 528, 463, 902, 573, 605, 582, 635, 548, 524, 638,
     674, 301, 509, 614, 518, 762, 665, 684, 596, 684, 613, 556, 556, 665, 556, 813, 567, 525, 541, 344,
     339, 344, 528, 500, 555, 527, 573, 467, 573, 518, 341, 534, 571, 276, 278, 548, 286, 857, 572, 555,
     573, 573, 398, 443, 383, 568, 523, 776, 514, 521, 460, 344, 268, 344, 528},
}};

// The few characters beyond ASCII the drawings write: degree, cube, times,
// en dash; anything else counts as a wide letter.
int other_advance(char32_t c, std::size_t w)
{
    // Each array is indexed by w, the row from weight_row(), so w must be 0, 1 or 2.
    constexpr std::array<short, 3> DEGREE = {331, 348, 365};
    constexpr std::array<short, 3> CUBE = {367, 372, 376};
    constexpr std::array<short, 3> TIMES = {497, 513, 528};
    switch (c) {
    case U'\u00B0': return DEGREE[w];
    case U'\u00B3':
    case U'\u00B2': return CUBE[w];
    case U'\u00D7':
    case U'\u2264':
    case U'\u2265': return TIMES[w];
    case U'\u2013': return 480;
    default: return 700;
    }
}

// The cuts lie midway between the table's weights: 500 between 400 and 600, 650 between 600 and
// 700. A weight on a cut takes the heavier row.
std::size_t weight_row(int weight)
{
    if (weight >= 650) {
        return 2;
    }
    return weight >= 500 ? 1 : 0;
}

// The next code point of UTF-8 text, advancing i.
char32_t next_code_point(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = lead;
    // The lead byte tells how many continuation bytes follow, and its remaining low bits start the
    // code point. Bytes C2 B0 give c = 2 and one extra byte, then (2 << 6) | 0x30 = 0xB0, the
    // degree sign.
    if (lead >= 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    }
    // The lead byte is consumed whatever it holds, so a caller's loop moves on even over malformed
    // text. The bound on i below ends a sequence cut short by the end of the text.
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) {
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return c;
}

// The point of the box nearest to p.
XY nearest_on(const Box& b, XY p)
{
    // A point already inside the box comes back unchanged, at distance nought. The box must have
    // left <= right and top <= bottom, as std::clamp requires.
    return {std::clamp(p.x, b.left, b.right), std::clamp(p.y, b.top, b.bottom)};
}

bool inside(const Box& b, XY p)
{
    return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom;
}

// Whether segments ab and cd cross or touch.
bool segments_meet(XY a, XY b, XY c, XY d)
{
    const auto cross = [](XY o, XY p, XY q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    const auto on = [](XY o, XY p, XY q) {
        return std::min(o.x, p.x) <= q.x && q.x <= std::max(o.x, p.x) && std::min(o.y, p.y) <= q.y &&
               q.y <= std::max(o.y, p.y);
    };
    // The signs say on which side of one segment each end of the other lies; opposite signs for
    // both pairs mean a true crossing. For (0,0)-(4,4) against (0,4)-(4,0) they are -16, 16, 16
    // and -16.
    const double d1 = cross(c, d, a);
    const double d2 = cross(c, d, b);
    const double d3 = cross(a, b, c);
    const double d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    // A zero means the point is in line with the other segment, and counts as a touch only when it
    // also falls within that segment's extent.
    return (d1 == 0 && on(c, d, a)) || (d2 == 0 && on(c, d, b)) || (d3 == 0 && on(a, b, c)) ||
           (d4 == 0 && on(a, b, d));
}

// The offsets tried round a preferred spot, nearest first; among equals the
// smaller vertical move, then up before down and left before right.
const std::vector<XY>& offsets(double reach)
{
    // A list keeps every cached entry where it is as others are added.
    static std::list<std::pair<double, std::vector<XY>>> cache;
    for (const auto& [r, list] : cache) {
        if (r == reach) {
            return list;
        }
    }
    std::vector<XY> list;
    // The 1e-9 keeps the far edge of the grid in when the added steps overshoot it by a rounding
    // error. The zero offset is left out because place() has already tried the preferred spot.
    for (double dy = -reach; dy <= reach + 1e-9; dy += 3) {
        for (double dx = -reach; dx <= reach + 1e-9; dx += 6) {
            if (dx != 0 || dy != 0) {
                list.push_back({dx, dy});
            }
        }
    }
    // With a reach of 12 the order starts (-6,0), (6,0), (0,-3), (0,3): all four cost 3, and the
    // later tests settle the tie.
    std::stable_sort(list.begin(), list.end(), [](XY a, XY b) {
        // Horizontal moves cost half as much as vertical ones: a label slid
        // along its row reads as the same label.
        const double da = std::hypot(a.x / 2, a.y);
        const double db = std::hypot(b.x / 2, b.y);
        if (da != db) {
            return da < db;
        }
        if (std::abs(a.y) != std::abs(b.y)) {
            return std::abs(a.y) < std::abs(b.y);
        }
        if (a.y != b.y) {
            return a.y < b.y;
        }
        return a.x < b.x;
    });
    cache.emplace_back(reach, std::move(list));
    return cache.back().second;
}

// Space kept between a text and a stroke, and between two texts.
constexpr double STROKE_GAP = 1.0;
// Only one of the two boxes is grown by this, so the gap is not counted twice.
constexpr double TEXT_GAP = 1.0;
// How far a label may slide before it gets a leader line.
constexpr double LEADER_AFTER = 10.0;

}  // namespace

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool Box::overlaps(const Box& o) const
{
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
}

Box Box::grown(double by) const
{
    return {left - by, top - by, right + by, bottom + by};
}

// An end inside the box settles it, which also covers a segment lying wholly within. A segment
// passing right through has both ends outside, so it is then tried against the four sides. Unlike
// overlaps(), touching counts.
bool Box::meets(XY a, XY b) const
{
    if (inside(*this, a) || inside(*this, b)) {
        return true;
    }
    const XY tl{left, top};
    const XY tr{right, top};
    const XY br{right, bottom};
    const XY bl{left, bottom};
    return segments_meet(a, b, tl, tr) || segments_meet(a, b, tr, br) || segments_meet(a, b, br, bl) ||
           segments_meet(a, b, bl, tl);
}

double text_width(std::string_view text, double size, int weight)
{
    const std::size_t row = weight_row(weight);
    double thousandths = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = next_code_point(text, i);
        // Control characters and DEL are outside the table and go to other_advance() as well. At
        // weight 700 "10" adds 528 twice, so at size 10 it measures 10.56 before the allowance.
        thousandths += c >= 32 && c < 127 ? ADVANCES[row][c - 32] : other_advance(c, row);
    }
    return thousandths / 1000.0 * size * WIDTH_ALLOWANCE;
}

// Any word other than "middle" and "end", an empty one included, means Start.
Anchor anchor_of(std::string_view word)
{
    if (word == "middle") {
        return Anchor::Middle;
    }
    return word == "end" ? Anchor::End : Anchor::Start;
}

std::string_view anchor_word(Anchor anchor)
{
    switch (anchor) {
    case Anchor::Middle: return "middle";
    case Anchor::End: return "end";
    case Anchor::Start: break;
    }
    return "start";
}

// y is the text's baseline, so the box reaches above and below it in proportion to the font size.
// A text 40 wide at x 100 spans 100 to 140 for Start, 80 to 120 for Middle and 60 to 100 for End.
Box text_box(double x, double y, std::string_view text, double size, int weight, Anchor anchor)
{
    const double w = text_width(text, size, weight);
    const double left = anchor == Anchor::Start ? x : anchor == Anchor::Middle ? x - w / 2 : x - w;
    return {left, y - ABOVE_BASELINE * size, left + w, y + BELOW_BASELINE * size};
}

// Samples the quadratic Bézier curve from p0 to p2 with control point c, giving pieces + 1 points
// with both ends included. The chords stand in for the curve, so more pieces follow a tight bend
// more closely.
std::vector<XY> quad_points(XY p0, XY c, XY p2, int pieces)
{
    std::vector<XY> out;
    pieces = std::max(pieces, 1);
    for (int i = 0; i <= pieces; ++i) {
        const double u = static_cast<double>(i) / pieces;
        const double a = (1 - u) * (1 - u);
        const double b = 2 * u * (1 - u);
        const double d = u * u;
        out.push_back({a * p0.x + b * c.x + d * p2.x, a * p0.y + b * c.y + d * p2.y});
    }
    return out;
}

// Angles are in degrees from the positive x axis; as y grows downwards in the picture, 90 points
// down. An a1 below a0 runs the arc the other way.
std::vector<XY> arc_points(XY centre, double r, double a0, double a1, int pieces)
{
    std::vector<XY> out;
    pieces = std::max(pieces, 1);
    for (int i = 0; i <= pieces; ++i) {
        const double a = (a0 + (a1 - a0) * i / pieces) * std::numbers::pi / 180;
        out.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return out;
}

Placer::Placer(double width, double height, double margin) : m_width(width), m_height(height), m_margin(margin) {}

// Takes the polyline as given and does not close it: an outline needs its first point repeated at
// the end, or its last side goes unguarded.
void Placer::keep_clear(const std::vector<XY>& polyline)
{
    if (!polyline.empty()) {
        m_strokes.push_back(polyline);
    }
}

void Placer::keep_clear(const Box& box)
{
    m_clear.push_back(box);
}

// Reserves room as if a text stood there, so later texts keep TEXT_GAP from it; a box given to
// keep_clear() may be touched.
void Placer::occupy(const Box& box)
{
    m_texts.push_back(box);
}

bool Placer::free(const Box& box) const
{
    // A box exactly on the margin still passes.
    if (box.left < m_margin || box.top < m_margin || box.right > m_width - m_margin ||
        box.bottom > m_height - m_margin) {
        return false;
    }
    const Box near_text = box.grown(TEXT_GAP);
    for (const Box& other : m_texts) {
        if (near_text.overlaps(other)) {
            return false;
        }
    }
    for (const Box& other : m_clear) {
        if (box.overlaps(other)) {
            return false;
        }
    }
    const Box near_stroke = box.grown(STROKE_GAP);
    for (const auto& stroke : m_strokes) {
        // A single point has no segments for the loop below to test, so it is checked by itself.
        if (stroke.size() == 1 && inside(near_stroke, stroke.front())) {
            return false;
        }
        for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
            if (near_stroke.meets(stroke[i], stroke[i + 1])) {
                return false;
            }
        }
    }
    return true;
}

// Only asks: nothing is reserved, so a later place() may still find the spot taken.
bool Placer::fits(std::string_view text, double size, int weight, const Spot& spot) const
{
    return free(text_box(spot.x, spot.y, text, size, weight, spot.anchor));
}

// Tries the preferred spot, then the other one, then the offsets round the preferred spot, and
// takes the first that is free. An empty text returns at once and reserves nothing. Only a label
// found by sliding can get a leader; one put at the other spot never does.
Placed Placer::place(std::string_view text, double size, int weight, const Spot& preferred,
                     std::optional<Spot> other, std::optional<XY> names, double reach)
{
    const auto box_at = [&](const Spot& s) { return text_box(s.x, s.y, text, size, weight, s.anchor); };
    Placed out{preferred, std::nullopt, false};
    if (text.empty()) {
        return out;
    }
    if (!free(box_at(preferred))) {
        out.moved = true;
        bool found = false;
        if (other && free(box_at(*other))) {
            out.spot = *other;
            found = true;
        }
        // Round the preferred spot, nearest first; a crowded picture may send
        // the label further, out to three times the reach.
        for (const double r : {reach, 3 * reach}) {
            const std::vector<XY>& tried = offsets(r);
            for (std::size_t i = 0; !found && i < tried.size(); ++i) {
                const XY d = tried[i];
                const Spot s{preferred.x + d.x, preferred.y + d.y, preferred.anchor};
                if (!free(box_at(s))) {
                    continue;
                }
                out.spot = s;
                found = true;
                // A label slid a little still reads as its own; one moved
                // further off is joined back to what it names.
                if (names && std::hypot(d.x, d.y) > LEADER_AFTER) {
                    // The leader ends on a box 1.5 larger than the text's, so it stops short of
                    // the letters. If that leaves 4 or less to draw, no leader is made.
                    const Box b = box_at(s).grown(1.5);
                    const XY end = nearest_on(b, *names);
                    if (std::hypot(end.x - names->x, end.y - names->y) > 4) {
                        out.leader = std::pair{*names, end};
                        // The leader becomes a stroke too, so that later texts stay off it.
                        m_strokes.push_back({*names, end});
                    }
                }
            }
        }
        // With no room anywhere the text goes at its preferred spot regardless, so moved being
        // false does not prove that the spot was free.
        if (!found) {
            out.spot = preferred;
            out.moved = false;
        }
    }
    // Recorded even after that fallback, so later texts still avoid this one.
    m_texts.push_back(box_at(out.spot));
    return out;
}

}  // namespace app::drawing::layout
