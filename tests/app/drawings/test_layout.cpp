// Every picture the program draws is legible: each condition drawing of the
// fixtures and of every worked example at the first, middle and last frame,
// the ten stage sketches (bare, and with the labels the worked example
// passes), and the 39 definition diagrams. In each, measured with the face
// the drawings name (registered here from the bundled font files), every
// text lies inside the view box, no two texts overlap, and no text meets a
// hull, deck or waterline. The ship painters are also swept over a spread of
// made-up figures, for the results of problem types still to come.

#include "app/drawings/definition_diagrams.h"
#include "app/drawings/diagram.h"
#include "app/drawings/diagram_curves.h"
#include "app/drawings/diagram_ship.h"
#include "app/drawings/sketches.h"
#include "app/working/working.h"

#include "app/fixtures/diagram_support.h"
#include "app/fixtures/application.h"

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPath>
#include <QRectF>
#include <QRegularExpression>
#include <QTransform>
#include <QXmlStreamReader>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Reading a picture

struct Text {
    // Read by readElementText, so entities are already decoded. It is used for measuring the width
    // and for naming the text in fault messages.
    QString content;
    // In the coordinates of the view box. The anchor point has been through the group transforms,
    // while the box itself stays upright and is sized from the font-size as written.
    QRectF box;
    // The font-family attribute as written, empty when the element has none. It has to be on the
    // text element itself, since nothing is inherited from a group here.
    QString family;
};

// The parts of one SVG that the checks compare. The view, the boxes and the strokes share one
// coordinate system, so they can be tested against each other directly.
struct Picture {
    QRectF view;
    std::vector<Text> texts;
    // One polygon per subpath, so two separate pieces of a hull are never joined by a line that
    // was not drawn.
    std::vector<QPolygonF> strokes;  // the hull, deck and waterline paths, flattened
};

// Loads the font files into Qt, without which another face would be substituted and the measured
// widths would be wrong. Qt's font database needs a running application object, so tests call
// test_app::application() before they read a picture.
void register_face()
{
    // A static initialised by a lambda runs once per process, however many pictures are read. A
    // file that fails to load is therefore reported in the first test that gets here and not again
    // in later ones.
    static const bool done = [] {
        for (const char* file : {"SourceSans3-Regular.ttf", "SourceSans3-SemiBold.ttf", "SourceSans3-Bold.ttf"}) {
            const QString path = QStringLiteral(CORVALEN_SOURCE_DIR "/app/fonts/") + QLatin1String(file);
            EXPECT_GE(QFontDatabase::addApplicationFont(path), 0) << file;
        }
        // The value carries nothing; it exists to give the static something to hold.
        return true;
    }();
    (void)done;
}

// Turns an SVG transform attribute into one matrix. An empty attribute gives the identity, so a
// group without a transform can be passed through here like the rest.
QTransform transform_of(const QString& text)
{
    // The first capture is the function's name, the second its raw argument list, which is split
    // below on spaces or commas.
    static const QRegularExpression PART(QStringLiteral(R"((rotate|translate|scale)\s*\(([^)]*)\))"));
    QTransform out;
    for (auto it = PART.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        std::vector<double> v;
        for (const QString& n : m.captured(2).split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts)) {
            v.push_back(n.toDouble());
        }
        QTransform step;
        if (m.captured(1) == QLatin1String("translate") && !v.empty()) {
            // SVG lets the second argument be left out: a missing shift in y is 0, while a missing
            // scale in y repeats the one in x.
            step.translate(v[0], v.size() > 1 ? v[1] : 0);
        } else if (m.captured(1) == QLatin1String("scale") && !v.empty()) {
            step.scale(v[0], v.size() > 1 ? v[1] : v[0]);
        } else if (m.captured(1) == QLatin1String("rotate") && !v.empty()) {
            // Without a centre the rotation is about the origin. With one, as in rotate(90 100
            // 50), the point (0, 50) goes to (100, -50) and (200, 50) to (100, 150).
            const double cx = v.size() > 2 ? v[1] : 0;
            const double cy = v.size() > 2 ? v[2] : 0;
            // Each QTransform call is applied to a point before the ones already made, so reading
            // from the right gives the order: move the centre to the origin, turn, move back.
            step.translate(cx, cy).rotate(v[0]).translate(-cx, -cy);
        }
        // Qt multiplies a point from the left, so step * out applies the newest step first. For
        // "translate(10 0) scale(2)" the point (1, 0) is scaled to 2 and then shifted to 12; the
        // other order would give 22.
        out = step * out;  // SVG lists transforms outermost first
    }
    return out;
}

// SVG path data as a painter path: M L H V Q T C A Z and their relative
// forms (an arc is taken as its chord; no hull is drawn with one).
QPainterPath path_of(const QString& d)
{
    // Matches command letters and numbers and passes over whatever lies between them. A sign
    // starts a new number, so "10-5" yields 10 and -5 without a separator.
    static const QRegularExpression TOKEN(QStringLiteral(R"([MmLlHhVvQqTtCcAaZz]|[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)"));
    std::vector<QString> tokens;
    for (auto it = TOKEN.globalMatch(d); it.hasNext();) {
        tokens.push_back(it.next().captured(0));
    }
    QPainterPath path;
    QPointF pen;
    QPointF start;
    // The control point of the latest quadratic curve, kept because T reflects it.
    QPointF control;
    // The command just carried out, in upper case. It differs from command, which stays in force
    // while further numbers follow without a new letter.
    QChar last;
    QChar command;
    std::size_t i = 0;
    // Reads with at(), so path data that ends in the middle of a coordinate throws instead of
    // reading past the tokens.
    const auto number = [&] { return tokens.at(i++).toDouble(); };
    const auto is_number = [&] { return i < tokens.size() && !tokens[i].at(0).isLetter(); };
    while (i < tokens.size()) {
        // A token that is not a letter leaves the command as it was, so "L 1 1 2 2" draws two
        // lines.
        if (tokens[i].at(0).isLetter()) {
            command = tokens[i++].at(0);
        }
        const bool rel = command.isLower();
        const QChar up = command.toUpper();
        // Relative coordinates are measured from the pen as it stands at the time of the call, so
        // each branch must convert its points before it moves the pen.
        const auto pt = [&](double x, double y) { return rel ? pen + QPointF(x, y) : QPointF(x, y); };
        // Z takes no numbers, so it is handled before the test for one below. The pen returns to
        // the start of the subpath, from which a following relative command is measured.
        if (up == 'Z') {
            path.closeSubpath();
            pen = start;
            last = up;
            continue;
        }
        if (!is_number()) {
            ++i;
            continue;
        }
        if (up == 'M') {
            // The two declarators are evaluated in order, which makes x the first number read.
            // Calling number() twice among the arguments of one function would leave that order
            // open.
            const double x = number(), y = number();
            pen = pt(x, y);
            start = pen;
            path.moveTo(pen);
            // Further pairs after a move are lines, in the same absolute or relative form: "M 0 0
            // 10 0" draws a line to (10, 0).
            command = rel ? 'l' : 'L';
        } else if (up == 'L') {
            const double x = number(), y = number();
            pen = pt(x, y);
            path.lineTo(pen);
        } else if (up == 'H') {
            const double x = number();
            pen = QPointF(rel ? pen.x() + x : x, pen.y());
            path.lineTo(pen);
        } else if (up == 'V') {
            const double y = number();
            pen = QPointF(pen.x(), rel ? pen.y() + y : y);
            path.lineTo(pen);
        } else if (up == 'Q') {
            const double cx = number(), cy = number(), x = number(), y = number();
            // The control point is relative to the old pen position, so it has to be worked out
            // before the end point replaces it.
            control = pt(cx, cy);
            pen = pt(x, y);
            path.quadTo(control, pen);
        } else if (up == 'T') {
            const double x = number(), y = number();
            // The control point is the previous one mirrored in the pen. After "Q 10 20 20 0" the
            // pen is at (20, 0) and the new control at (30, -20). After any command other than Q
            // or T it is the pen itself, which makes the curve a straight line.
            control = (last == 'Q' || last == 'T') ? 2 * pen - control : pen;
            pen = pt(x, y);
            path.quadTo(control, pen);
        } else if (up == 'C') {
            const double a = number(), b = number(), c = number(), e = number(), x = number(), y = number();
            // The three points are converted while the pen is still at the start of the curve;
            // setting the pen first would shift the relative ones.
            path.cubicTo(pt(a, b), pt(c, e), pt(x, y));
            pen = pt(x, y);
        } else if (up == 'A') {
            // The two radii, the rotation and the two flags are read and dropped, so that the next
            // two numbers are the end point.
            for (int k = 0; k < 5; ++k) {
                number();
            }
            const double x = number(), y = number();
            pen = pt(x, y);
            path.lineTo(pen);
        } else {
            ++i;
        }
        last = up;
    }
    return path;
}

// The face is measured at a hundred times the size and scaled down, so the
// whole-pixel rounding of small sizes does not come into it.
QRectF text_box(const QString& content, double x, double y, double size, int weight, const QString& anchor)
{
    constexpr double LARGE = 100;
    QFont font(QStringLiteral("Source Sans 3"));
    // Qt takes whole pixels here. At this scale a size of 10.5 becomes 1050 exactly, where the
    // bare size would be cut to 10.
    font.setPixelSize(static_cast<int>(size * LARGE));
    font.setWeight(static_cast<QFont::Weight>(weight));
    const QFontMetricsF metrics(font);
    // Five per cent is added to the advance, so a text must have a little room to spare beside its
    // neighbours and the picture's edge.
    const double width = metrics.horizontalAdvance(content) / LARGE * 1.05;
    // The face's ascenders, descenders and brackets, whatever the text.
    const QRectF large_ink = metrics.tightBoundingRect(QStringLiteral("Hdlbfhk|()gjpqy"));
    // Measured from the baseline, so the top is negative and the bottom positive. Using one fixed
    // string gives texts of the same size and weight the same height, whether or not they have
    // descenders.
    const QRectF ink(large_ink.topLeft() / LARGE, large_ink.bottomRight() / LARGE);
    // An anchor that is missing or is "start" puts the left edge at x. With a width of 40 and x at
    // 100, the box runs from 100 to 140 for start, 80 to 120 for middle and 60 to 100 for end.
    const double left = anchor == QLatin1String("middle") ? x - width / 2 : anchor == QLatin1String("end") ? x - width : x;
    return QRectF(QPointF(left, y + ink.top()), QPointF(left + width, y + ink.bottom()));
}

// Walks the SVG once, keeping the transforms of the open groups on a stack and adding texts and
// marked strokes as they are met.
Picture read(const std::string& svg)
{
    register_face();
    Picture out;
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    // The identity at the bottom stands for being outside any group, so back() is valid before the
    // first group opens and after the last one closes.
    std::vector<QTransform> groups{QTransform()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            // Pairs with the push at the group's start tag. An empty group written as one tag also
            // yields both events, so the stack stays level.
            groups.pop_back();
            continue;
        }
        if (!xml.isStartElement()) {
            continue;
        }
        const auto a = xml.attributes();
        const auto name = xml.name();
        if (name == QLatin1String("svg")) {
            // Expects four numbers with single spaces between them, as in "0 0 520 300".
            const auto v = a.value(QStringLiteral("viewBox")).toString().split(' ');
            out.view = QRectF(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
        } else if (name == QLatin1String("g")) {
            // The group's own transform is applied first and then its parents'. Each entry is thus
            // already the whole transform to the view box, and only the top one is needed.
            groups.push_back(transform_of(a.value(QStringLiteral("transform")).toString()) * groups.back());
        } else if (name == QLatin1String("text")) {
            const QTransform& m = groups.back();
            const QPointF at = m.map(QPointF(a.value(QStringLiteral("x")).toDouble(), a.value(QStringLiteral("y")).toDouble()));
            Text t;
            t.family = a.value(QStringLiteral("font-family")).toString();
            const double size = a.value(QStringLiteral("font-size")).toDouble();
            const int weight = a.value(QStringLiteral("font-weight")).toInt();
            const QString anchor = a.value(QStringLiteral("text-anchor")).toString();
            // Reads on to the closing tag of the text. A child element inside it counts as an
            // error in the reader, which ends the walk and fails the check at the end of this
            // function.
            t.content = xml.readElementText();
            t.box = text_box(t.content, at.x(), at.y(), size, weight, anchor);
            out.texts.push_back(t);
        } else {
            const QString cls = a.value(QStringLiteral("class")).toString();
            // The class has to be exactly one of these three words; other strokes may run through
            // a text without being a fault.
            if (cls != QLatin1String("hull") && cls != QLatin1String("deck") && cls != QLatin1String("waterline")) {
                continue;
            }
            QPainterPath path;
            if (name == QLatin1String("path")) {
                path = path_of(a.value(QStringLiteral("d")).toString());
            } else if (name == QLatin1String("line")) {
                path.moveTo(a.value(QStringLiteral("x1")).toDouble(), a.value(QStringLiteral("y1")).toDouble());
                path.lineTo(a.value(QStringLiteral("x2")).toDouble(), a.value(QStringLiteral("y2")).toDouble());
            } else if (name == QLatin1String("polyline")) {
                const auto v = a.value(QStringLiteral("points")).toString().split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
                // Points come in pairs; the first moves the pen and the rest draw lines. A single
                // number left over at the end is ignored.
                for (int k = 0; k + 1 < v.size(); k += 2) {
                    k == 0 ? path.moveTo(v[k].toDouble(), v[k + 1].toDouble()) : path.lineTo(v[k].toDouble(), v[k + 1].toDouble());
                }
            }
            // The path is mapped before it is flattened, so curves are cut into segments at the
            // size at which they are drawn.
            for (const QPolygonF& poly : (groups.back().map(path)).toSubpathPolygons()) {
                out.strokes.push_back(poly);
            }
        }
    }
    // Broken XML ends the loop early. Without this check a picture read only in part could pass as
    // one with few faults.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// True when the segment touches the box: an end in it or on its edge, or a crossing of one of its
// four sides.
bool meets(const QRectF& box, const QLineF& segment)
{
    if (box.contains(segment.p1()) || box.contains(segment.p2())) {
        return true;
    }
    // The sides are needed for a segment that passes right through, with both ends outside the
    // box.
    const QLineF edges[] = {{box.topLeft(), box.topRight()}, {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()}, {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& edge : edges) {
        // Bounded means that the crossing lies on both segments. An unbounded one is where their
        // extensions would meet, which says nothing about the drawing.
        if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection) {
            return true;
        }
    }
    return false;
}

// The faults of one picture, one line each; empty when it is legible.
std::vector<std::string> faults(const std::string& svg)
{
    const Picture p = read(svg);
    std::vector<std::string> out;
    const auto name = [](const Text& t) { return "\"" + t.content.toStdString() + "\""; };
    for (std::size_t i = 0; i < p.texts.size(); ++i) {
        const Text& t = p.texts[i];
        // A text in another face is still measured in Source Sans 3, so its box would not be the
        // one drawn; the name is therefore a fault in itself.
        if (t.family != QLatin1String("Source Sans 3")) {
            out.push_back(name(t) + " names the face " + t.family.toStdString());
        }
        // A box that just touches the edge of the view still counts as inside.
        if (!p.view.contains(t.box)) {
            out.push_back(name(t) + " leaves the picture");
        }
        // Starting after i reports each overlapping pair once and never compares a text with
        // itself. Boxes that share only an edge do not intersect.
        for (std::size_t j = i + 1; j < p.texts.size(); ++j) {
            if (t.box.intersects(p.texts[j].box)) {
                out.push_back(name(t) + " overlaps " + name(p.texts[j]));
            }
        }
        // Stops at the first segment met, so a text gives at most one such fault however many
        // strokes run through it.
        bool crossed = false;
        for (const QPolygonF& poly : p.strokes) {
            for (int k = 0; !crossed && k + 1 < poly.size(); ++k) {
                crossed = meets(t.box, QLineF(poly[k], poly[k + 1]));
            }
        }
        if (crossed) {
            out.push_back(name(t) + " meets a hull, deck or waterline");
        }
    }
    return out;
}

// Each line brings its own line break in front, so the result can follow a message directly, and
// an empty list adds nothing.
std::string joined(const std::vector<std::string>& lines)
{
    std::ostringstream s;
    for (const auto& line : lines) {
        s << "\n  " << line;
    }
    return s.str();
}

void expect_legible(const app::Diagram& d, const std::string& what)
{
    for (const double t : {0.0, 0.5, 1.0}) {
        const auto found = faults(d.svg(t));
        EXPECT_TRUE(found.empty()) << what << " at t " << t << joined(found);
    }
}

// ---------------------------------------------------------------------------
// Every picture

TEST(Layout, TheCheckFindsEachKindOfFault)
{
    test_app::application();
    const auto doc = [](const std::string& body) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 100\">" + body + "</svg>";
    };
    const auto text = [](double x, double y, const char* content, const char* family = "Source Sans 3") {
        return "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" font-family=\"" + family +
               "\" font-size=\"10\" font-weight=\"400\" text-anchor=\"start\">" + content + "</text>";
    };
    EXPECT_TRUE(faults(doc(text(10, 20, "alone"))).empty());
    // The text starts 10 units from the right edge of a view 200 wide, so its box runs past it.
    EXPECT_EQ(faults(doc(text(190, 20, "off the edge"))).size(), 1u);
    // The anchors are 4 units apart each way, less than the height of the text; the pair is one
    // fault, not one for each text.
    EXPECT_EQ(faults(doc(text(10, 20, "one") + text(14, 24, "two"))).size(), 1u);
    EXPECT_EQ(faults(doc(text(10, 20, "serif", "Georgia"))).size(), 1u);
    // At y 18 the line lies just above the baseline at 20, through the body of the letters.
    const std::string deck = R"(<path class="deck" d="M 0 18 L 200 18"/>)";
    EXPECT_EQ(faults(doc(deck + text(10, 20, "on the deck"))).size(), 1u);
    // A stroke with no class, or another class, is no concern of the check.
    EXPECT_TRUE(faults(doc(R"(<path d="M 0 18 L 200 18"/>)" + text(10, 20, "on a line"))).empty());
    // A hull turned by its group is met where it is drawn.
    const std::string turned = R"x(<g transform="rotate(90 100 50)"><path class="hull" d="M 0 50 L 200 50"/></g>)x";
    // Turned by 90 degrees about (100, 50), the hull stands upright at x 100. The text starting at
    // 98 straddles it and the one at 10 does not. If the transform were ignored, the hull would
    // lie at y 50 and miss both.
    EXPECT_EQ(faults(doc(turned + text(98, 30, "x"))).size(), 1u);
    EXPECT_TRUE(faults(doc(turned + text(10, 30, "x"))).empty());
}

TEST(Layout, EveryFixtureDrawingAtEveryFrame)
{
    test_app::application();
    for (const std::string& name : diagram_test::fixture_names()) {
        const auto result = diagram_test::fixture(name);
        const auto d = app::for_result(result.value("problem", ""), result);
        // A fixture for which no drawing is offered ends the test here, as every fixture is
        // expected to have one.
        ASSERT_TRUE(d) << name;
        expect_legible(*d, name);
    }
}

TEST(Layout, TheDrawingOfEveryWorkedExample)
{
    test_app::application();
    int drawn = 0;
    for (const std::string& id : stability::IMPLEMENTED()) {
        const auto working = app::solve_default(QString::fromStdString(id));
        // Ids without a solved default, and below those without a drawing, are passed over without
        // a failure.
        if (!working) {
            continue;
        }
        if (const auto d = app::for_working(*working)) {
            expect_legible(*d, id);
            ++drawn;
        }
    }
    // Since examples may be skipped above, this floor keeps the test from passing with little or
    // nothing drawn.
    EXPECT_GT(drawn, 10);
}

TEST(Layout, TheStageSketchesBareAndWithTheWorkedExamplesLabels)
{
    test_app::application();
    const auto working = app::solve_default();
    ASSERT_TRUE(working);
    // Labels by sketch name, then by label key. Stages that share a sketch add to the same set,
    // and a later stage replaces a key given by an earlier one.
    std::map<std::string, app::sketches::Labels> labels;
    for (int number = 1; number <= working->count(); ++number) {
        if (const auto& sketch = working->teaching(number).sketch) {
            const auto given = working->sketch_labels(number);
            for (auto it = given.cbegin(); it != given.cend(); ++it) {
                labels[sketch->toStdString()][it.key().toStdString()] = it.value().toStdString();
            }
        }
    }
    // An entry is made only when a stage passes a label, so this counts sketches that have some.
    // It must come before the loop below, whose lookup adds an empty entry for a sketch without
    // any.
    EXPECT_GE(labels.size(), 8u);
    for (const std::string_view name : app::sketches::NAMES) {
        for (const auto& given : {app::sketches::Labels{}, labels[std::string(name)]}) {
            const auto svg = app::sketches::sketch_svg(name, given);
            ASSERT_TRUE(svg);
            const auto found = faults(*svg);
            EXPECT_TRUE(found.empty()) << name << (given.empty() ? " bare" : " labelled") << joined(found);
        }
    }
}

TEST(Layout, TheDefinitionDiagrams)
{
    test_app::application();
    for (const std::string_view name : app::DEFINITION_DIAGRAM_NAMES) {
        const auto svg = app::definition_svg(name);
        ASSERT_TRUE(svg);
        const auto found = faults(*svg);
        EXPECT_TRUE(found.empty()) << name << joined(found);
    }
}

// The ship painters over figures no fixture holds: deep and shallow, close
// and far apart centres, trims both ways, heels to either side.
TEST(Layout, TheShipPaintersOverASpreadOfFigures)
{
    test_app::application();
    using namespace app::drawing;
    // The fixed seed gives the same figures on each run of the same build, so the case number in a
    // message is enough to find a failure again. Adding or removing a draw changes the figures of
    // the cases after it.
    std::mt19937 random(19);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
    for (int i = 0; i < 90; ++i) {
        // The last thirty reach further: light and deep ships, large heels,
        // no draught at all.
        const bool far = i >= 60;
        SectionFigures s;
        s.draught = far ? between(0.3, 25) : between(2, 14);
        // Scaled from the draught, so it must be set before the draught may be cleared below. In
        // the first sixty cases a draught of 10 gives a value from 6 to 19.
        s.km = between(0.6, far ? 4.0 : 1.6) * *s.draught + between(0, 3);
        // The difference km - kg runs from -0.6 to 2.0, so the two centres come in either order
        // and also very close together.
        s.kg = s.km - between(-0.6, 2.0);
        s.kb = *s.draught * between(0.45, 0.55);
        // Cases 60, 65 and so on to 85 have no draught; kb and km keep the values worked out from
        // it.
        if (far && i % 5 == 0) {
            s.draught.reset();
        }
        // Every third case keeps the default heel and kind. In the others the kind changes every
        // three cases while the side alternates: cases 1 and 2 share kind 0 on opposite sides, 4
        // and 5 share kind 1, 7 and 8 kind 2.
        if (i % 3 != 0) {
            s.heel = between(1, far ? 60 : 40);
            s.kind = static_cast<SectionKind>((i / 3) % 3);
            s.to_port = i % 2 == 0;
        }
        if (i % 4 == 0) {
            s.gg1 = between(0.01, 0.8);
        }
        ProfileFigures p{between(2, 14), between(2, 14), between(2, 14), between(2, 14), between(20, 120), 140};
        DockingFigures k{between(2, 9), between(2, 9), between(50, 900), between(0.05, 0.9), between(0.1, 2)};
        BilgingFigures b{between(2, 9), between(2, 12), between(0.06, 0.5), i % 2 == 0, between(2, 12), between(2, 12)};
        for (const double t : {0.0, 0.5, 1.0}) {
            const auto check = [&](const std::string& svg, const char* what) {
                // The painters return the content without a root element, so the wrapper supplies
                // the view box that the texts must stay inside.
                const std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 520 300\">" + svg +
                                        "</svg>";
                const auto found = faults(doc);
                EXPECT_TRUE(found.empty()) << what << " case " << i << " at t " << t << joined(found);
            };
            check(section(s, t), "section");
            check(profile(p, t), "profile");
            check(docking(k, t), "docking");
            check(bilging(b, t), "bilging");
        }
    }
}

// The figure painters the same way: curves of every shape, limits near and
// far, levers and angles of the wind criterion.
TEST(Layout, TheFigurePaintersOverASpreadOfFigures)
{
    test_app::application();
    using namespace app::drawing;
    std::mt19937 random(1919);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
    const auto check = [&](const std::string& svg, const std::string& what) {
        const auto found = faults("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 520 300\">" + svg + "</svg>");
        EXPECT_TRUE(found.empty()) << what << joined(found);
    };
    for (int i = 0; i < 40; ++i) {
        const std::string n = " case " + std::to_string(i);
        CurveFigures c;
        // From 3 to 19 ordinates. Even cases step by 10 and odd ones by 5, so the longest curve,
        // in case 16, runs from 0 to 180.
        const int count = 3 + i % 17;
        const double step = i % 2 ? 5 : 10;
        const double peak = between(0.05, 3);
        for (int k = 0; k < count; ++k) {
            c.angles.push_back(step * k);
            // The sine's argument stays below 3 radians, so the curve is a single hump above zero.
            // Every fifth case is lowered by a third of the peak and starts below the axis.
            c.ordinates.push_back(peak * std::sin(3.0 * k / count) - (i % 5 == 0 ? peak / 3 : 0));
        }
        if (i % 3 == 0) {
            // A level line with one value for each angle, between a tenth and nine tenths of the
            // peak.
            c.second = SecondCurve{std::vector<double>(count, peak * between(0.1, 0.9)), "heeling lever"};
        }
        // Case 0 has angles 0, 10 and 20 only, so its area limit of 30 lies beyond the end of the
        // curve.
        if (i % 4 == 0) {
            c.area_caption = "area to 30 degrees 0.1107 metre-radians";
            c.area_to = 30;
        }
        if (i % 7 == 0) {
            c.multipliers = simpson_multipliers(count);
        }
        const double hers = between(1, 20);
        // The second value lies within 30 per cent of the first on either side, which includes
        // bars of nearly equal length. The verdict's wording stays the same whichever is greater,
        // since only its placing is checked.
        BarsFigures b{hers, hers * between(0.7, 1.3)};
        b.her_label = "her KG, fluid";
        b.limit_label = "maximum permissible KG";
        b.verdict = "Her KG is within the limit";
        // The optional angle is left out in every third case, so the figure is also checked
        // without it.
        WindFigures w{between(0.01, 0.2), between(0.02, 0.3), between(1, 25), between(5, 30),
                      i % 3 ? std::optional<double>(between(20, 60)) : std::nullopt, i % 2 == 0};
        AirDraughtFigures a{between(10, 60), between(10, 60)};
        for (const double t : {0.0, 0.5, 1.0}) {
            const std::string at = n + " at t " + std::to_string(t);
            check(curve(c, t), "curve" + at);
            check(bars(b, t), "bars" + at);
            check(wind_criterion(w, t), "wind" + at);
            check(airdraught(a, t), "air draught" + at);
        }
    }
}

}  // namespace
