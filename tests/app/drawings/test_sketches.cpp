/*
 * Checks small sketches that are written as SVG text and can also be had as pixmaps. The tests ask
 * for a sketch by name, with labels given as key and text, and search the document for exact
 * fragments. Coordinates, colours, attribute order and number format are therefore held here, and
 * a change of layout in a sketch means changing the expected strings too. Lookups return an
 * optional, which is empty for an unknown name. The tests share no state of their own and need no
 * order.
 */
#include "app/drawings/sketches.h"

#include "app/fixtures/gui_environment.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QPixmap>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <string>

using app::sketches::Labels;
using app::sketches::sketch_pixmap;
using app::sketches::sketch_svg;

namespace {

// The reader finds faults only as it goes, so the text is read to the end before the error is
// asked for. atEnd is also true after an error, which ends the loop on a broken document.
bool well_formed(const std::string& document)
{
    QXmlStreamReader xml(QByteArray::fromStdString(document));
    while (!xml.atEnd()) {
        xml.readNext();
    }
    return !xml.hasError();
}

// Builds a label element exactly as the sketches are expected to write it. Numbers come in as
// text, so 112.0 and 112 are different here, and the text is inserted unescaped, so it must hold
// no markup characters.
std::string text_element(const char* x, const char* y, const char* size, const char* weight, const char* fill,
                         const char* anchor, const char* text)
{
    return std::string("<text x=\"") + x + "\" y=\"" + y + "\" font-family=\"Source Sans 3\" font-size=\"" + size +
           "\" font-weight=\"" + weight + "\" fill=\"" + fill + "\" stroke=\"none\" text-anchor=\"" + anchor + "\">" +
           text + "</text>";
}

}  // namespace

TEST(SketchesTest, EveryNamedSketchIsAWellFormedDocumentOfTheRightSize)
{
    const std::string root =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"280\" height=\"150\" viewBox=\"0 0 280 150\" "
        "fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">";
    for (const auto name : app::sketches::NAMES) {
        SCOPED_TRACE(std::string(name));
        const auto document = sketch_svg(name);
        ASSERT_TRUE(document.has_value());
        // rfind from position 0 can match only at the very start, so this is a starts-with test.
        EXPECT_EQ(document->rfind(root, 0), 0u);
        EXPECT_EQ(document->substr(document->size() - 6), "</svg>");
        EXPECT_TRUE(well_formed(*document));
        EXPECT_TRUE(QSvgRenderer(QByteArray::fromStdString(*document)).isValid());
    }
}

TEST(SketchesTest, ANameThatIsNotASketchGivesNothing)
{
    // BG and the final with a trailing blank differ from real names only in case and in that
    // blank, so names must match exactly.
    for (const char* name : {"clearance", "transfer", "", "BG", "final "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(sketch_svg(name).has_value());
        EXPECT_FALSE(sketch_pixmap(name).has_value());
    }
}

TEST(SketchesTest, TheBgLabelIsWrittenUnderTheLeverAndNothingElseChanges)
{
    const std::string bare = *sketch_svg("bg");
    const std::string labelled = *sketch_svg("bg", Labels{{"bg", "BG 1.092 m"}});
    const std::string figure = text_element("112.0", "145.0", "11", "400", "#22303C", "start", "BG 1.092 m");
    const auto at = labelled.find(figure);
    ASSERT_NE(at, std::string::npos) << labelled;
    // With the label's element cut out of a copy, the rest must equal the unlabelled sketch byte
    // for byte, so a label can't shift or restyle anything else.
    EXPECT_EQ(std::string(labelled).erase(at, figure.size()), bare);
    // An empty label draws nothing, as a missing one does.
    EXPECT_EQ(*sketch_svg("bg", Labels{{"bg", ""}}), bare);
    // Labels meant for other sketches are ignored.
    EXPECT_EQ(*sketch_svg("bg", Labels{{"trim", "Trim 1.2 m"}}), bare);
}

TEST(SketchesTest, TwoSketchesDrawADefaultInPlaceOfAMissingLabel)
{
    const std::string apportion = *sketch_svg("apportion");
    EXPECT_NE(apportion.find(text_element("42.0", "108.0", "10", "600", "#22303C", "start", "Ta")),
              std::string::npos);
    EXPECT_NE(apportion.find(text_element("250.0", "46.0", "10", "600", "#22303C", "end", "Tf")), std::string::npos);
    const std::string shares = *sketch_svg("apportion", Labels{{"ta", "Ta 0.620 m"}, {"tf", "Tf 0.613 m"}});
    EXPECT_NE(shares.find(">Ta 0.620 m<"), std::string::npos);
    EXPECT_NE(shares.find(">Tf 0.613 m<"), std::string::npos);
    // The brackets on both sides make this a search for the whole default text; Ta alone would be
    // found inside Ta 0.620 m.
    EXPECT_EQ(shares.find(">Ta<"), std::string::npos);

    const std::string interpolate = *sketch_svg("interpolate");
    EXPECT_NE(interpolate.find(text_element("70.0", "78.0", "11", "600", "#A07A25", "start", "fraction f")),
              std::string::npos);
    EXPECT_NE(sketch_svg("interpolate", Labels{{"fraction", "0.4"}})->find(">0.4<"), std::string::npos);
}

TEST(SketchesTest, EachSketchWritesTheLabelsTheInterfacePasses)
{
    // apportion and final are listed twice because each takes two labels. A key is passed alone,
    // so its label must be written even when its partner is missing.
    const std::pair<const char*, const char*> keys[] = {
        {"question", "question"}, {"tmd", "tmd"}, {"table", "entry"}, {"interpolate", "fraction"},
        {"moments", "moment"},    {"lcg", "lcg"}, {"bg", "bg"},       {"trim", "trim"},
        {"apportion", "ta"},      {"apportion", "tf"}, {"final", "aft"}, {"final", "fwd"},
    };
    for (const auto& [sketch, key] : keys) {
        SCOPED_TRACE(std::string(sketch) + " " + key);
        const std::string figure = std::string("figure for ") + key;
        const auto document = sketch_svg(sketch, Labels{{key, figure}});
        ASSERT_TRUE(document.has_value());
        EXPECT_NE(document->find(">" + figure + "<"), std::string::npos);
    }
}

TEST(SketchesTest, TheTrimSketchTurnsHerTheWayHerTrimGoes)
{
    // Trim is taken positive by the stern: the arc over the deck turns her
    // after end down, its head at the after end; by the head the other way,
    // and the hull is drawn trimmed the same way as the arc.
    const struct {
        const char* label;
        // Both arcs are the same curve. The two numbers before the end point are the large-arc and
        // sweep flags, and running from x 96 to x 200 with sweep 1 retraces the path from 200 to
        // 96 with sweep 0. Only the direction, and so the end that carries the head, differs.
        const char* arc;
        // y grows downwards in SVG, so the end with the larger y is the deeper one: 96 at x 42 and
        // 88 at x 240 put her down by the stern, the after end being on the left.
        const char* keel;
    } cases[] = {
        {nullptr, "M 200.0 44.0 A 56.0 56.0 0.00 0 0 96.0 44.0", "L 240.0 88.0 Q 140.0 100.0 42.0 96.0"},
        {"Trim 105.43 cm", "M 200.0 44.0 A 56.0 56.0 0.00 0 0 96.0 44.0", "L 240.0 88.0 Q 140.0 100.0 42.0 96.0"},
        {"Trim -105.43 cm", "M 96.0 44.0 A 56.0 56.0 0.00 0 1 200.0 44.0", "L 240.0 96.0 Q 140.0 100.0 42.0 88.0"},
        {"Trim 1.054 m by the head", "M 96.0 44.0 A 56.0 56.0 0.00 0 1 200.0 44.0",
         "L 240.0 96.0 Q 140.0 100.0 42.0 88.0"},
    };
    // No label must draw her as a positive trim does. In the last case the figure is positive, so
    // the words by the head have to turn her.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label ? c.label : "no label");
        const std::string svg = *sketch_svg("trim", c.label ? Labels{{"trim", c.label}} : Labels{});
        EXPECT_NE(svg.find(c.arc), std::string::npos) << svg;
        EXPECT_NE(svg.find(c.keel), std::string::npos);
    }
}

TEST(SketchesTest, TheFinalSketchDrawsHerAtTheTrimHerDraughtsGive)
{
    // The draught arrows run from the waterline (70) to the keel at each end.
    const auto arrows = [](const Labels& labels) {
        const std::string svg = *sketch_svg("final", labels);
        return std::pair{svg.find("M 20.0 70.0 L 20.0 "), svg};
    };
    // Finds the arrow that starts on the waterline at this x and takes the five characters after
    // it, the length of 120.0. A missing arrow gives an empty string, so the comparison fails
    // plainly instead of reading from a wrong place.
    const auto keel_at = [](const std::string& svg, const char* x) {
        const std::string start = std::string("M ") + x + " 70.0 L " + x + " ";
        const std::size_t at = svg.find(start);
        return at == std::string::npos ? std::string() : svg.substr(at + start.size(), 5);
    };
    const std::string stern = arrows({{"aft", "A 10.513 m"}, {"fwd", "F 9.459 m"}}).second;
    // The deeper end is drawn 5 below the level keel at 115 and the other 5 above it, so 10.513 m
    // aft and 9.459 m forward give 120 and 110.
    EXPECT_EQ(keel_at(stern, "20.0"), "120.0");
    EXPECT_EQ(keel_at(stern, "260.0"), "110.0");
    const std::string head = arrows({{"aft", "A 9.459 m"}, {"fwd", "F 10.513 m"}}).second;
    EXPECT_EQ(keel_at(head, "20.0"), "110.0");
    EXPECT_EQ(keel_at(head, "260.0"), "120.0");
    const std::string level = arrows({{"aft", "A 9.500 m"}, {"fwd", "F 9.500 m"}}).second;
    EXPECT_EQ(keel_at(level, "20.0"), "115.0");
    EXPECT_EQ(keel_at(level, "260.0"), "115.0");
    const std::string bare = arrows({}).second;
    // Without draughts she is drawn trimmed by the stern, 118 aft against 113 forward.
    EXPECT_EQ(keel_at(bare, "20.0"), "118.0");
    EXPECT_EQ(keel_at(bare, "260.0"), "113.0");
    // The deck stands above the waterline at both ends.
    EXPECT_NE(stern.find("class=\"hull\" d=\"M 34.0 58.0 L 246.0 48.0"), std::string::npos);
}

TEST(SketchesTest, ALabelInTheWayOfAStrokeIsMovedAndOnlyThen)
{
    // "G old" at (142, 50) is struck by the lcg sketch's deck (y 46): it is moved.
    const std::string lcg = *sketch_svg("lcg");
    // The element at its given place must be gone while its text is still found below, which tells
    // a moved label from a dropped one.
    EXPECT_EQ(lcg.find(text_element("142.0", "50.0", "10", "400", "#9DB3C8", "start", "G old")), std::string::npos);
    EXPECT_NE(lcg.find(">G old<"), std::string::npos);
    // Labels clear of everything keep the coordinates they were given.
    EXPECT_NE(lcg.find(text_element("108.0", "40.0", "11", "600", "#A07A25", "start", "G new")), std::string::npos);
    EXPECT_NE(sketch_svg("bg")->find(text_element("232.0", "66.0", "10", "400", "#3FBFAC", "start", "WL")),
              std::string::npos);
}

TEST(SketchesTest, LabelTextsAreEscaped)
{
    const auto document = sketch_svg("trim", Labels{{"trim", "Trim <1 & >0"}});
    ASSERT_TRUE(document.has_value());
    EXPECT_NE(document->find(">Trim &lt;1 &amp; &gt;0<"), std::string::npos);
    // Left unescaped, the < would be read as the start of a tag and this would fail.
    EXPECT_TRUE(well_formed(*document));
    EXPECT_EQ(app::sketches::txt(1, 2, ""), "");
}

TEST(SketchesTest, TheLabelsOfTheWorkingDrawTheSame)
{
    QMap<QString, QString> qlabels;
    qlabels.insert(QStringLiteral("aft"), QStringLiteral("A 10.62 m"));
    qlabels.insert(QStringLiteral("fwd"), QStringLiteral("F 9.39 m"));
    // The QString overload must give the same document as the std::string one, and below it the
    // same empty result for an unknown name.
    EXPECT_EQ(sketch_svg(QStringLiteral("final"), qlabels), sketch_svg("final", Labels{{"aft", "A 10.62 m"}, {"fwd", "F 9.39 m"}}));
    EXPECT_FALSE(sketch_svg(QStringLiteral("nothing"), qlabels).has_value());
}

TEST(SketchesTest, APixmapAtTheDefaultsIsTwiceTheSizeInDevicePixels)
{
    const auto pixmap = sketch_pixmap("final", Labels{{"aft", "A 10.62 m"}});
    ASSERT_TRUE(pixmap.has_value());
    EXPECT_EQ(pixmap->width(), 560);
    EXPECT_EQ(pixmap->height(), 300);
    EXPECT_DOUBLE_EQ(pixmap->devicePixelRatio(), 2.0);
    EXPECT_EQ(pixmap->deviceIndependentSize().toSize(), QSize(280, 150));
    // Something was drawn.
    const QImage image = pixmap->toImage();
    // Looks at every second pixel each way and stops at the first that is not fully transparent. A
    // blank pixmap of the right size would pass the checks above.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; y += 2) {
        for (int x = 0; x < image.width() && !inked; x += 2) {
            inked = qAlpha(image.pixel(x, y)) > 0;
        }
    }
    EXPECT_TRUE(inked);
    const auto small = sketch_pixmap(QStringLiteral("bg"), {}, 140, 75, 1.0);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), QSize(140, 75));
}

TEST(SketchesTest, ADimensionOfNoLengthIsASmallCross)
{
    // With both ends at x 60 the two arrowheads meet at (60, 82), and their four barbs, 5 across
    // and 3 up or down, form the cross. The line between the ends is left out, having no length.
    EXPECT_EQ(app::sketches::dim(60, 60, 82),
              "<path class=\"clear\" d=\"M 60.0 82.0 L 65.0 79.0 M 60.0 82.0 L 65.0 85.0 M 60.0 82.0 L 55.0 79.0 M 60.0 82.0 L 55.0 "
              "85.0\" stroke=\"#22303C\" stroke-width=\"1.5\"/>");
    EXPECT_NE(app::sketches::dim(110, 160, 130).find("M 110.0 130.0 L 160.0 130.0"), std::string::npos);
    // Called without arguments the hull is level: the deck is at y 52 at both ends and the keel
    // ends are both at 96.
    EXPECT_EQ(app::sketches::hull(),
              "<path class=\"hull\" d=\"M 28.0 52.0 L 252.0 52.0 L 240.0 96.0 Q 140.0 106.0 42.0 96.0 Z\" stroke=\"#14395B\" "
              "stroke-width=\"1.5\"/>");
}
