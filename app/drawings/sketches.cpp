/*
 * Draws small ship sketches as SVG and renders them to pixmaps. A name picks a drawer, which joins
 * the strings of the helpers into a fragment at fixed coordinates; sketch_svg passes that through
 * settle_texts and wraps it in a document, and sketch_pixmap renders the result. The class on a
 * stroke tells settle_texts to keep labels off it, so it is more than styling. Texts are placed in
 * the order they are written, so a later label gives way to an earlier one. The geometry is fixed
 * except in trim and final_draughts, which take her attitude from the label texts.
 */
#include "app/drawings/sketches.h"

#include "app/drawings/label_settle.h"
#include "app/kit/svg.h"

#include <QPixmap>

#include <cctype>
#include <charconv>
#include <functional>
#include <optional>

namespace app::sketches {
namespace {

using svg::Element;
using svg::Path;

// Without a class the stroke is mere background to settle_texts, and labels may lie across it.
std::string stroke_path(const Path& path, std::string_view colour, double width = 1.5, std::string_view cls = {})
{
    Element element("path");
    if (!cls.empty()) {
        element.attr("class", cls);
    }
    return element.attr("d", path.str()).attr("stroke", colour).num("stroke-width", width).str();
}

// A hull outline: texts keep clear of it.
std::string hull_path(const Path& path, std::string_view colour = HULL, double width = 1.5)
{
    return stroke_path(path, colour, width, "hull");
}

// A stroke from the tip (x, y) back to each of the two points.
std::string head(double x, double y, double ax, double ay, double bx, double by, std::string_view colour,
                 double width = 1.5)
{
    // The path returns to the tip for the second barb, so the two barbs are separate subpaths that
    // meet there.
    return stroke_path(Path().move(x, y).line(ax, ay).move(x, y).line(bx, by), colour, width, "clear");
}

// A vertical arrow from y1 to y2 with heads at both ends pointing outward.
std::string double_arrow(double x, double y1, double y2, std::string_view colour)
{
    // The barbs run from either tip towards the other end: for an arrow from 70 to 120 they end at
    // 75 and at 115. The sign turns when y1 is the lower end on screen.
    const double up = y1 < y2 ? 5 : -5;
    return stroke_path(Path().move(x, y1).line(x, y2), colour, 1.5, "clear") +
           head(x, y1, x - 3, y1 + up, x + 3, y1 + up, colour) + head(x, y2, x - 3, y2 - up, x + 3, y2 - up, colour);
}

// A missing key gives an empty string, for which txt draws nothing, so a sketch can be drawn with
// labels left out.
std::string label(const Labels& labels, const std::string& key)
{
    const auto it = labels.find(key);
    return it == labels.end() ? std::string() : it->second;
}

// A blank value counts as missing too, so the caption does not vanish when the caller passes an
// empty text.
std::string label_or(const Labels& labels, const std::string& key, const std::string& fallback)
{
    const std::string text = label(labels, key);
    return text.empty() ? fallback : text;
}

std::string question(const Labels& labels)
{
    std::string out = stroke_path(Path().move(34, 22).line(150, 22).line(150, 128).line(34, 128).close(), HULL);
    const double ys[] = {44, 60, 76, 92, 108};
    // The right-hand end of the line at the same index in ys. Both arrays and the loop's 5 must
    // change together.
    const double ends[] = {136, 136, 120, 136, 104};
    for (int i = 0; i < 5; ++i) {
        out += line(48, ys[i], ends[i], ys[i], GREY, 1.2);
    }
    out += stroke_path(Path().move(166, 40).line(246, 40).line(246, 128).line(166, 128).close(), GREY);
    out += line(166, 58, 246, 58, GREY, 1);
    out += line(206, 40, 206, 128, GREY, 1);
    out += txt(166, 32, "the worksheet", 10);
    out += txt(34, 16, "the question", 10);
    out += txt(34, 144, label(labels, "question"), 10, INKL);
    return out;
}

std::string tmd(const Labels& labels)
{
    std::string out = waterline(58);
    out += hull_path(Path().move(28, 44).line(252, 44).line(240, 84).quad(140, 96, 42, 92).close());
    out += perpendiculars(28, 252, 32, 44);
    out += txt(232, 54, "WL", 10, WATER);
    out += line(150, 58, 150, 104, GREY, 1, "2 2");
    out += dot(150, 58, WATER, 3.4);
    out += txt(142, 116, "LCF", 11);
    out += dim(28, 252, 128, GREY, 1);
    out += txt(126, 124, "LBP", 10, GREY, 400, Anchor::Middle);
    out += txt(30, 140, "AMD is the average; TMD is read at the LCF", 10);
    // Written last, so this label is the one to move when a caption before it is in the way.
    out += txt(196, 100, label(labels, "tmd"), 11, INKL, 600);
    return out;
}

std::string table(const Labels& labels)
{
    std::string out;
    for (const double y : {40, 56, 72, 88, 104, 120}) {
        out += line(30, y, 250, y, GREY, 1);
    }
    for (const double x : {30, 96, 150, 200, 250}) {
        out += line(x, 24, x, 136, GREY, 1);
    }
    out += line(30, 24, 250, 24, HULL);
    // Painted after the grid, so that it lies on top of it, and before the entry, so that it does
    // not hide the text. It outlines the row between the lines at y 88 and 104, where the entry
    // has its baseline at 100.
    out += Element("path")
               .attr("d", Path().move(30, 88).line(250, 88).line(250, 104).line(30, 104).close().str())
               .attr("fill", ENTRY_FILL)
               .attr("stroke", GOLDL)
               .num("stroke-width", 1.5)
               .str();
    out += txt(34, 20, "draught", 9);
    out += txt(100, 20, "displt", 9);
    out += txt(154, 20, "MCTC", 9);
    out += txt(204, 20, "LCB / LCF", 9);
    out += txt(34, 100, label(labels, "entry"), 10, GOLDD, 600);
    // Set at x 30 the caption runs past the sketch's right edge in a wide
    // sans face (about 252 px at 10 px); from x 20 it ends inside the box.
    out += txt(20, 148, "Read every column at the same entry, in one pass", 10);
    return out;
}

std::string interpolate(const Labels& labels)
{
    std::string out = line(40, 34, 240, 34, GREY);
    out += line(40, 116, 240, 116, GREY);
    out += line(60, 34, 60, 116, GREY, 1, "3 3");
    out += txt(44, 28, "upper printed row", 10);
    out += txt(44, 132, "lower printed row", 10);
    // The point stands at (116 - 82) / (116 - 34), about 0.41 of the way up from the lower row,
    // whatever fraction the label states.
    out += dot(60, 82, GOLDL);
    out += line(60, 82, 190, 82, GOLDL, 1, "3 3");
    // With both ends at x 60 dim draws no shaft, and its four barbs form a small cross on the
    // point.
    out += dim(60, 60, 82, INKL);
    out += txt(70, 78, label_or(labels, "fraction", "fraction f"), 11, GOLDD, 600);
    out += txt(40, 148, "value = lower + f x (upper - lower)", 10);
    return out;
}

std::string moments(const Labels& labels)
{
    std::string out = line(34, 96, 250, 96, HULL);
    out += line(34, 26, 34, 112, GOLDL);
    out += txt(24, 126, "AP", 11, GOLDD, 600);
    const struct {
        double x;
        const char* colour;
        double dim_y;
    } weights[] = {{104, FIRST_LEVER, 112}, {168, BLUEL, 126}, {216, RED_MARK, 140}};
    for (const auto& w : weights) {
        out += line(w.x, 96, w.x, 64, w.colour);
        out += dot(w.x, 62, w.colour, 3.6);
        // The levers start from the AP line at x 34 and so overlap in x. Their heights differ by
        // 14, which keeps one from being drawn over another.
        out += dim(34, w.x, w.dim_y, GREY, 1);
    }
    out += txt(34, 20, "weight x lever, taken about the AP", 10);
    // At size 10 the box of this text reaches down to y 58.5, and the area kept round the first
    // dot starts at 57.9. A label long enough to reach x 99.9 therefore does not fit here, and
    // settle_texts looks for a place near by.
    out += txt(96, 56, label(labels, "moment"), 10, INKL, 600);
    return out;
}

std::string lcg(const Labels& labels)
{
    std::string out = waterline(64);
    out += hull(28, 252, 46, 90);
    out += perpendiculars(28, 252, 34, 46);
    out += dot(150, 58, GREY, 3.6);
    // The box of this text runs from y 42.5 to 52.5, across the deck at 46, so settle_texts looks
    // for a free place near by.
    out += txt(142, 50, "G old", 10, GREY);
    out += dot(120, 58, GOLDL);
    out += txt(108, 40, "G new", 11, GOLDD, 600);
    // The arrow runs from the old G to the new one, starting at the edge of the old dot (150 - 3.6
    // = 146.4).
    out += line(146, 58, 126, 58, GOLDL);
    out += head(126, 58, 131, 55, 131, 61, GOLDL);
    out += txt(34, 124, "LCG = total moment / total weight", 10);
    out += txt(34, 142, label(labels, "lcg"), 11, INKL, 600);
    return out;
}

std::string bg(const Labels& labels)
{
    std::string out = waterline(70);
    out += hull();
    out += perpendiculars();
    out += txt(232, 66, "WL", 10, WATER);
    out += dot(160, 86, BLUEL);
    out += drop(160, 90, 104, BLUEL);
    out += txt(154, 118, "B", 12, BLUEL, 600);
    out += dot(110, 60, GOLDL);
    out += drop(110, 64, 104, GOLDL);
    out += txt(104, 46, "G", 12, GOLDD, 600);
    // The two drops carry B and G down towards this line, so that it shows their distance along
    // the ship and not the slanting one between the dots. It is 50 units long whatever figure the
    // label gives.
    out += dim(110, 160, 130, INKL, 1.5);
    out += txt(112, 145, label(labels, "bg"), 11, INKL);
    out += line(36, 120, 76, 120, GREY, 1);
    out += head(76, 120, 72, 117, 72, 123, GREY, 1);
    out += txt(36, 112, "forward", 10, GREY);
    return out;
}

// Whether the figure starting at `digit` is written with a minus sign
// before it (the hyphen or the typographic minus).
bool minus_before(const std::string& text, std::size_t digit)
{
    // The typographic minus takes three bytes in UTF-8, hence the step back of 3; the tests on
    // digit keep either look back inside the string. The sign must touch the figure: "- 5" is not
    // read as negative.
    return (digit >= 1 && text[digit - 1] == '-') || (digit >= 3 && text.compare(digit - 3, 3, "\xE2\x88\x92") == 0);
}

// Which way a label's figures trim her: +1 by the stern, -1 by the head,
// 0 not known. Words win ("by the head"); else a trim figure below zero is
// by the head, trim being taken positive by the stern.
int trim_way(const std::string& text)
{
    // Looked for first, so "head" decides a text that holds both words.
    if (text.find("head") != std::string::npos) {
        return -1;
    }
    if (text.find("stern") != std::string::npos) {
        return 1;
    }
    const std::size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) {
        return 0;
    }
    // Without either word "-0.250 m" gives -1 and "0.250 m" gives +1; a plain zero also comes out
    // as +1.
    return minus_before(text, digit) ? -1 : 1;
}

// The first figure of a label ("A 10.513 m" gives 10.513), if any.
std::optional<double> figure_in(const std::string& text)
{
    const std::size_t at = text.find_first_of("0123456789");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::string digits;
    for (std::size_t i = at; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) ||
                                                 text[i] == '.' || text[i] == ',');
         ++i) {
        // Commas are dropped, so "1,234.5" is read as 1234.5.
        if (text[i] != ',') {
            digits += text[i];
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc()) {
        return std::nullopt;
    }
    return minus_before(text, at) ? -value : value;
}

std::string trim(const Labels& labels)
{
    // Drawn by the stern unless the figure says by the head; the arc over
    // the deck turns her the same way: by the stern her after end goes down.
    const bool by_head = trim_way(label(labels, "trim")) < 0;
    std::string out = waterline(62);
    // The deck and the waterline stay level and just the keel tilts: its deeper end is at y 96 and
    // the other at 88, with the forward end on the right.
    out += by_head ? hull_path(Path().move(28, 48).line(252, 48).line(240, 96).quad(140, 100, 42, 88).close())
                   : hull_path(Path().move(28, 48).line(252, 48).line(240, 88).quad(140, 100, 42, 96).close());
    out += perpendiculars(28, 252, 36, 48);
    out += dot(148, 62, WATER, 3.6);
    out += txt(138, 78, "F", 11, WATER, 600);
    if (by_head) {
        // The ends are 104 apart on a radius of 56, so the arc rises 56 - sqrt(56 * 56 - 52 * 52),
        // about 35, above them. Clockwise from left to right, or anticlockwise back again, it
        // passes over the top. settle_texts sees just its chord at y 44.
        out += stroke_path(Path().move(96, 44).arc(56, 56, 0, false, true, 200, 44), GOLDL, 1.5, "clear");
        out += head(200, 44, 198, 38, 194, 45, GOLDL);
    } else {
        out += stroke_path(Path().move(200, 44).arc(56, 56, 0, false, false, 96, 44), GOLDL, 1.5, "clear");
        out += head(96, 44, 98, 38, 102, 45, GOLDL);
    }
    out += txt(140, 144, "W x BG, turned into centimetres by the MCTC", 10, NOTE, 400, Anchor::Middle);
    out += txt(140, 128, label(labels, "trim"), 11, INKL, 600, Anchor::Middle);
    return out;
}

std::string apportion(const Labels& labels)
{
    std::string out = classed_line(28, 74, 252, 74, WATER, 1.5, "4 4", "waterline");
    // The trimmed line lies 18 below the level one at the after edge (92 against 74) and 18 above
    // it at the forward edge (56 against 74). The arrows for Ta and Tf below span these gaps.
    out += classed_line(28, 92, 252, 56, HULL, 1.5, {}, "hull");
    out += perpendiculars(28, 252, 34, 56);
    out += dot(150, 68, GOLDL);
    out += txt(140, 100, "LCF", 11, GOLDD, 600);
    out += drop(150, 72, 96, GOLDL);
    out += dim(34, 34, 74, INKL);
    out += line(34, 74, 34, 92, INKL);
    out += head(34, 92, 31, 87, 37, 87, INKL);
    out += txt(42, 108, label_or(labels, "ta", "Ta"), 10, INKL, 600);
    out += line(246, 74, 246, 56, INKL);
    out += head(246, 56, 243, 61, 249, 61, INKL);
    // Anchored at its end, so a longer figure grows to the left, into the sketch and not over its
    // edge.
    out += txt(250, 46, label_or(labels, "tf", "Tf"), 10, INKL, 600, Anchor::End);
    out += txt(30, 140, "She trims about F, so the ends do not share equally", 10);
    return out;
}

// The hull of the final draughts stands 62 px deep with its keel 50 px
// under the waterline (70) aft and 40 forward when she trims by the stern
// (the other way by the head, 45 at both ends when level), so the deck is
// above the water at both ends, as in the other hull sketches. Without both
// figures she keeps the keel of the plain sketch: 118 aft, 113 forward.
std::string final_draughts(const Labels& labels)
{
    const auto aft = figure_in(label(labels, "aft"));
    const auto fwd = figure_in(label(labels, "fwd"));
    double keel_aft = 118;
    double keel_fwd = 113;
    if (aft && fwd) {
        // Only which figure is greater counts, not by how much: 10.5 aft and 10.2 forward put the
        // keel at 120 and 110, and so the deck at 58 and 48.
        keel_aft = *aft > *fwd ? 120 : *aft < *fwd ? 110 : 115;
        keel_fwd = *aft > *fwd ? 110 : *aft < *fwd ? 120 : 115;
    }
    const double deck_aft = keel_aft - 62;
    const double deck_fwd = keel_fwd - 62;
    std::string out = waterline(70);
    out += hull_path(Path()
                         .move(34, deck_aft)
                         .line(246, deck_fwd)
                         .line(236, keel_fwd)
                         .quad(140, (keel_aft + keel_fwd) / 2 + 8, 44, keel_aft)
                         .close());
    out += line(34, 40, 34, deck_aft, GREY, 1);
    out += line(246, 40, 246, deck_fwd, GREY, 1);
    out += txt(26, 34, "AP");
    out += txt(238, 34, "FP");
    // The arrows run from the waterline to the keel. Their lengths, 50 and 40 when she trims, show
    // which end is deeper and are not the draughts to scale.
    out += double_arrow(20, 70, keel_aft, NAVY_LINE);
    out += double_arrow(260, 70, keel_fwd, NAVY_LINE);
    out += txt(26, 136, label(labels, "aft"), 11, INKL, 600);
    out += txt(254, 136, label(labels, "fwd"), 11, INKL, 600, Anchor::End);
    out += txt(26, 62, "aft", 10);
    out += txt(254, 62, "fwd", 10, NOTE, 400, Anchor::End);
    return out;
}

using Drawer = std::string (*)(const Labels&);

Drawer drawer_for(std::string_view name)
{
    // Names are matched exactly, case included. A new sketch needs an entry here, or sketch_svg
    // returns nothing for its name.
    static const std::pair<std::string_view, Drawer> drawers[] = {
        {"question", question}, {"tmd", tmd},   {"table", table},         {"interpolate", interpolate},
        {"moments", moments},   {"lcg", lcg},   {"bg", bg},               {"trim", trim},
        {"apportion", apportion}, {"final", final_draughts},
    };
    for (const auto& [known, drawer] : drawers) {
        if (known == name) {
            return drawer;
        }
    }
    return nullptr;
}

Labels to_labels(const QMap<QString, QString>& labels)
{
    Labels out;
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
        // toStdString gives UTF-8, the form in which minus_before looks for the typographic minus.
        out[it.key().toStdString()] = it.value().toStdString();
    }
    return out;
}

const char* anchor_word(Anchor anchor)
{
    switch (anchor) {
    case Anchor::Middle: return "middle";
    case Anchor::End: return "end";
    // Start leaves the switch for the return below, which also gives the function a result after
    // the switch.
    case Anchor::Start: break;
    }
    return "start";
}

}  // namespace

std::string txt(double x, double y, std::string_view text, double size, std::string_view fill, int weight,
                Anchor anchor)
{
    // An empty text gives no element, so it takes up no room when the other labels are settled.
    if (text.empty()) {
        return {};
    }
    // settle_texts reads x, y, font-size, font-weight and text-anchor back out of this tag to
    // measure the text, so a change to these names must be made there too.
    return Element("text")
        .num("x", x)
        .num("y", y)
        .attr("font-family", drawing::layout::FACE)
        .attr("font-size", svg::whole(size))
        .attr("font-weight", svg::whole(weight))
        .attr("fill", fill)
        .attr("stroke", "none")
        .attr("text-anchor", anchor_word(anchor))
        .text(text)
        .str();
}

// The ends slope inwards, by 14 at x1 and 12 at x2. The control point lies sag below the keel, so
// the bottom dips by half of sag at the middle.
std::string hull(double x1, double x2, double deck, double keel, double sag, std::string_view colour, double width)
{
    return hull_path(
        Path().move(x1, deck).line(x2, deck).line(x2 - 12, keel).quad((x1 + x2) / 2, keel + sag, x1 + 14, keel).close(),
        colour, width);
}

std::string waterline(double y, std::string_view colour)
{
    return classed_line(12, y, 268, y, colour, 1.5, "4 4", "waterline");
}

std::string perpendiculars(double x1, double x2, double top, double bottom)
{
    // The lines carry no class, so a label may cross them. The letters have their baseline 6 above
    // the lines and start 8 to the left, which puts them roughly over the line.
    return line(x1, bottom, x1, top, GREY, 1) + line(x2, bottom, x2, top, GREY, 1) + txt(x1 - 8, top - 6, "AP") +
           txt(x2 - 8, top - 6, "FP");
}

std::string dim(double x1, double x2, double y, std::string_view colour, double width)
{
    Path path;
    // With no distance to span the shaft is left out, and the barbs alone mark the point.
    if (x1 != x2) {
        path.move(x1, y).line(x2, y);
    }
    // The barbs run right from x1 and left from x2, so the heads point outward as long as x1 is
    // the smaller.
    path.move(x1, y).line(x1 + 5, y - 3).move(x1, y).line(x1 + 5, y + 3);
    path.move(x2, y).line(x2 - 5, y - 3).move(x2, y).line(x2 - 5, y + 3);
    return stroke_path(path, colour, width, "clear");
}

std::string dot(double x, double y, std::string_view colour, double r)
{
    // No class is needed here, since settle_texts keeps texts off a circle by its tag.
    return Element("circle").num("cx", x).num("cy", y).num("r", r).attr("fill", colour).attr("stroke", "none").str();
}

std::string drop(double x, double y1, double y2, std::string_view colour)
{
    // A guide without a class, which labels may cross.
    return line(x, y1, x, y2, colour, 1, "2 2");
}

std::string line(double x1, double y1, double x2, double y2, std::string_view colour, double width,
                 std::string_view dash)
{
    return classed_line(x1, y1, x2, y2, colour, width, dash, {});
}

std::string classed_line(double x1, double y1, double x2, double y2, std::string_view colour, double width,
                         std::string_view dash, std::string_view cls)
{
    Element element("line");
    if (!cls.empty()) {
        element.attr("class", cls);
    }
    element.num("x1", x1).num("y1", y1).num("x2", x2).num("y2", y2).attr("stroke", colour).num("stroke-width", width);
    // An empty pattern leaves the attribute out, and the line is solid.
    if (!dash.empty()) {
        element.attr("stroke-dasharray", dash);
    }
    return element.str();
}

std::optional<std::string> sketch_svg(std::string_view name, const Labels& labels)
{
    const Drawer drawer = drawer_for(name);
    if (drawer == nullptr) {
        return std::nullopt;
    }
    // The fragment is settled before it is wrapped, in the same size as the document, so labels
    // are tested against the picture's real edges. The fill of none on the root makes closed paths
    // outlines unless they set a fill of their own.
    return svg::open_document(WIDTH, HEIGHT, WIDTH, HEIGHT,
                              "fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\"") +
           drawing::layout::settle_texts(drawer(labels), WIDTH, HEIGHT) + "</svg>";
}

std::optional<std::string> sketch_svg(const QString& name, const QMap<QString, QString>& labels)
{
    return sketch_svg(name.toStdString(), to_labels(labels));
}

std::optional<QPixmap> sketch_pixmap(std::string_view name, const Labels& labels, double width, double height,
                                     double ratio)
{
    const auto document = sketch_svg(name, labels);
    if (!document) {
        return std::nullopt;
    }
    // The labels were settled in the sketch's own units, so their places do not depend on the
    // pixel size or ratio asked for.
    return svg::render_pixmap(*document, width, height, ratio);
}

std::optional<QPixmap> sketch_pixmap(const QString& name, const QMap<QString, QString>& labels, double width,
                                     double height, double ratio)
{
    return sketch_pixmap(name.toStdString(), to_labels(labels), width, height, ratio);
}

}  // namespace app::sketches
