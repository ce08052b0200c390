/*
 * Checks the training drawings of the definitions as SVG text, as rasterised pixmaps and as the
 * geometry they are built from. The two helpers below parse a document into its texts and its
 * circle centres, so the tests compare what is drawn and where, not the raw markup. The whole-set
 * tests tie the list of names to a table of expected labels and notes, and the geometry tests pin
 * the shared curve, the heeled section and the hatching with worked coordinates. The metacentre
 * test then checks one finished drawing against that geometry. QPixmap needs a QGuiApplication to
 * exist before the tests that make one run.
 */
#include "app/drawings/definition_diagrams.h"

#include "app/fixtures/gui_environment.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QPixmap>
#include <QPointF>
#include <QSvgRenderer>
#include <QTransform>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace dd = app::definition_drawing;

namespace {

// Coordinates stay as the strings written in the document, so a comparison also pins the number
// format: "150.0" matches, "150" does not.
struct Text {
    std::string content;
    std::string x;
    std::string y;
};

// The texts of a document, in order; fails the test when it is not well formed.
std::vector<Text> texts_of(const std::string& document)
{
    std::vector<Text> out;
    QXmlStreamReader xml(QByteArray::fromStdString(document));
    // A parse error also makes atEnd() true, so a malformed document ends the loop instead of
    // hanging it. The hasError() check after the loop is what tells the two endings apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
            // The position has to be taken before readElementText(), which moves the reader on to
            // the closing tag, where there are no attributes. That call also raises a parse error
            // when the text element holds a child element, so the labels must be plain text.
            const auto attributes = xml.attributes();
            const std::string x = attributes.value("x").toString().toStdString();
            const std::string y = attributes.value("y").toString().toStdString();
            out.push_back({xml.readElementText().toStdString(), x, y});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// The circles of a document as "cx,cy".
std::set<std::string> circles_of(const std::string& document)
{
    // A set merges circles that share a centre, so its size counts distinct positions, not circles
    // drawn. Unlike texts_of, this reports no parse error and returns whatever was read up to that
    // point.
    std::set<std::string> out;
    QXmlStreamReader xml(QByteArray::fromStdString(document));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("circle")) {
            out.insert((xml.attributes().value("cx").toString() + "," + xml.attributes().value("cy").toString())
                           .toStdString());
        }
    }
    return out;
}

}  // namespace

TEST(DefinitionDiagramsTest, OnlyTheThirtyNineNamesAreDiagrams)
{
    EXPECT_FALSE(app::has_definition_diagram(std::nullopt));
    EXPECT_TRUE(app::has_definition_diagram("def_gz"));
    // Near misses matter here: another case, a trailing space and a name without its prefix must
    // all fail, so the lookup is an exact match. An unknown name yields nullopt from both
    // renderers, not an empty drawing.
    for (const char* other : {"gz", "metacentre", "", "DEF_GZ", "def_gz ", "question"}) {
        EXPECT_FALSE(app::has_definition_diagram(other)) << other;
        EXPECT_EQ(app::definition_svg(other), std::nullopt) << other;
        EXPECT_EQ(app::definition_pixmap(other), std::nullopt) << other;
    }
    EXPECT_EQ(app::definition_svg(std::nullopt), std::nullopt);
    EXPECT_EQ(app::definition_pixmap(std::nullopt), std::nullopt);
    // The set drops duplicates, so the count of 39 is of distinct names.
    std::set<std::string_view> names(app::DEFINITION_DIAGRAM_NAMES.begin(), app::DEFINITION_DIAGRAM_NAMES.end());
    EXPECT_EQ(names.size(), 39u);
    for (const std::string_view name : names) {
        EXPECT_TRUE(app::has_definition_diagram(name)) << name;
    }
}

TEST(DefinitionDiagramsTest, EveryDiagramIsAValidDocumentWithItsLabelsAndNote)
{
    // The viewBox has the same size as the document, so one drawing unit is one layout pixel and
    // the coordinates in these tests can be read directly as positions in a 300 by 190 picture.
    const std::string root =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"190\" viewBox=\"0 0 300 190\" "
        "fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">";
    // Labels must each appear at least once, in any order, and extra texts in the drawing do not
    // fail the test. The note must match exactly and sit at its fixed place.
    struct Expected {
        std::vector<std::string> labels;
        std::string note;  // empty: no note line
    };
    const std::map<std::string, Expected> expected = {
        {"def_lbp", {{"AP", "FP", "LBP"}, "The AP at the rudder stock, the FP at the stem"}},
        {"def_draught", {{"d", "WL", "K"}, "Keel to waterline, at the point it is quoted"}},
        {"def_tmd",
         {{"AP", "FP", "F", "TMD", "she is trimmed, so the mean of the two will not do"},
          "The draught at F is the one the table is entered with"}},
        {"def_freeboard",
         {{"freeboard", "draught", "freeboard deck"}, "Freeboard plus draught is the depth at the same point"}},
        {"def_reserve_buoyancy",
         {{"reserve buoyancy", "displaced volume"}, "The watertight volume still above the water"}},
        {"def_block_coefficient",
         {{"L", "d", "V", "the box"}, "Cb = V / (L x B x d), quoted at a stated draught"}},
        {"def_air_draught",
         {{"air draught", "clearance"}, "Waterline to the highest point, against the fixed span"}},
        {"def_waterplane", {{"L", "B", "the waterplane"}, "Cw = waterplane area / (L x B), seen from above"}},
        {"def_centre_of_buoyancy",
         {{"B", "WL", "K"}, "The centroid of the underwater volume, and it moves"}},
        {"def_centre_of_gravity",
         {{"G", "W", "WL"}, "It moves only when a weight is moved, loaded or discharged"}},
        {"def_metacentre",
         {{"B1", "M", "heel", "centreline"}, "Where the vertical through B1 cuts the centreline"}},
        {"def_gm", {{"M", "G", "B", "GM", "KG", "K"}, "GM = KM - KG, and it is the fluid KG that counts"}},
        {"def_lcf", {{"F", "the waterplane"}, "The centroid of the waterplane; she trims about it"}},
        {"def_bm", {{"M", "B", "BM"}, "BM = I / V: the waterplane inertia over the volume"}},
        {"def_kg",
         {{"G", "KG", "K", "moments of every weight about K"}, "KG = total moment about the keel / total weight"}},
        {"def_list", {{"G", "B1", "list"}, "G off the centreline: the two verticals line up there"}},
        {"def_angle_of_loll",
         {{"G", "M", "loll", "M below G, so GM is negative"}, "She rests here, and G is still on the centreline"}},
        {"def_free_surface",
         {{"g", "g1", "a slack tank"}, "The surface stays level, so g moves and G rises with it"}},
        {"def_fsc",
         {{"G solid", "Gv fluid", "a virtual rise: nothing has moved"}, "FSC = free surface moment / displacement"}},
        {"def_gz",
         {{"G", "Z", "B1", "GZ", "W", "b"}, "GZ is the horizontal distance between the two verticals"}},
        {"def_righting_moment",
         {{"G", "Z", "GZ", "W down", "W up"}, "Two equal forces, a lever apart: the moment is W x GZ"}},
        {"def_second_moment",
         {{"b", "l", "the axis", "every element, times its distance squared"},
          "For a rectangle about its centreline, I = l b³ / 12"}},
        {"def_trim",
         {{"AP", "FP", "aft", "fwd", "trim = the difference between the two draughts"},
          "Deeper aft is trim by the stern, and it is taken positive"}},
        {"def_mctc",
         {{"F", "w", "lever d", "one centimetre of trim, drawn large", "w x d = MCTC gives exactly that centimetre"},
          "MCTC = W x GML / (100 x LBP)"}},
        {"def_tpc",
         {{"a layer one centimetre thick", "its weight is the TPC"}, "TPC = waterplane area x density / 100"}},
        {"def_displacement",
         {{"W down", "buoyancy up"}, "W = the underwater volume times the density of the water"}},
        {"def_density",
         {{"fresh water", "salt water", "deeper", "shallower", "RD 1.000", "RD 1.025"},
          "The same weight, floating at two different draughts"}},
        {"def_fwa", {{"TF", "F", "T", "S", "W", "FWA"}, "S to F: the millimetres she sinks in fresh water"}},
        {"def_gz_curve",
         {{"maximum GZ", "at 30°", "0", "30", "60", "90", "GZ, m", "heel, degrees"},
          "The righting lever at every angle, at one displacement"}},
        {"def_range",
         {{"GZ zero", "range of stability", "GZ, m", "heel, degrees"},
          "From upright to the angle of vanishing stability"}},
        {"def_vanishing",
         {{"angle of vanishing stability", "GZ back to zero", "30"}, "Past this angle the lever capsizes her instead"}},
        {"def_dynamical",
         {{"up to the angle", "area", "30"}, "Work done = displacement x the area under the curve"}},
        {"def_simpson",
         {{"SM", "h", "1", "4", "2"}, "Area = h/3 x the ordinates, each by its multiplier"}},
        {"def_permeability",
         {{"cargo, and the space around it", "water can only fill what is empty"},
          "Permeability = the space water can occupy / the whole"}},
        {"def_lost_buoyancy",
         {{"open to the sea", "W unchanged, G unchanged"}, "The rest of the hull makes the lost buoyancy up"}},
        {"def_added_weight",
         {{"w", "W increases, G moves, and she sinks to suit"}, "A weight loaded, with a free surface on top of it"}},
        {"def_grain",
         {{"g", "g1", "a part filled hold", "volume x the distance g moves"},
          "Divide by the stowage factor for the heeling moment"}},
        {"def_critical_instant",
         {{"P", "the stern takes the blocks first", "GM is at its least at this moment"}, ""}},
        {"def_inclining",
         {{"w moved d", "deflection", "pendulum", "GM = w x d x length / (W x deflection)"}, ""}},
    };
    // A map keeps only the first of two equal keys, so a row entered twice makes this fall short
    // of 39. Adding a diagram means adding its row here and raising the count both here and in the
    // names test.
    ASSERT_EQ(expected.size(), 39u);
    for (const std::string_view name : app::DEFINITION_DIAGRAM_NAMES) {
        SCOPED_TRACE(std::string(name));
        const auto document = app::definition_svg(name);
        // The document is dereferenced straight after, so a missing one has to end the test here.
        ASSERT_TRUE(document);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" check.
        EXPECT_EQ(document->rfind(root, 0), 0u);
        EXPECT_EQ(document->substr(document->size() - 6), "</svg>");
        QSvgRenderer renderer(QByteArray::fromStdString(*document));
        EXPECT_TRUE(renderer.isValid());

        const std::vector<Text> texts = texts_of(*document);
        std::multiset<std::string> contents;
        for (const Text& text : texts) {
            contents.insert(text.content);
        }
        // A name that has no row in the table throws here and fails the test, so a new diagram
        // cannot go in without its expected labels.
        const Expected& wanted = expected.at(std::string(name));
        for (const std::string& label : wanted.labels) {
            EXPECT_TRUE(contents.count(label)) << "label " << label;
        }
        // The note is recognised by position alone: the first text at x 150, the middle of the
        // width, and y 180, ten units above the bottom edge. Moving the note line in the drawings
        // breaks this lookup for all those that have one.
        const auto note = std::find_if(texts.begin(), texts.end(),
                                       [](const Text& t) { return t.x == "150.0" && t.y == "180.0"; });
        if (wanted.note.empty()) {
            // With no note expected, nothing at all may be written at that position, not even an
            // ordinary label.
            EXPECT_EQ(note, texts.end()) << "no note line";
        } else {
            ASSERT_NE(note, texts.end()) << "note line";
            EXPECT_EQ(note->content, wanted.note);
        }
    }
}

TEST(DefinitionDiagramsTest, PixmapIsTwiceTheLayoutSize)
{
    // With the default arguments the 300 by 190 layout is rendered at a ratio of 2, giving 600 by
    // 380 real pixels. Dividing by the ratio must give the layout size back, otherwise the picture
    // would show at double size.
    const auto pixmap = app::definition_pixmap("def_fwa");
    ASSERT_TRUE(pixmap);
    EXPECT_EQ(pixmap->width(), 600);
    EXPECT_EQ(pixmap->height(), 380);
    EXPECT_DOUBLE_EQ(pixmap->devicePixelRatio(), 2.0);
    EXPECT_EQ(pixmap->deviceIndependentSize().toSize(), QSize(300, 190));
    // At a ratio of 1 the requested size is the real pixel size.
    const auto small = app::definition_pixmap("def_gz", 150, 95, 1.0);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(150, 95));
}

TEST(DefinitionDiagramsTest, TheSharedCurvePeaksEarlyAndEndsOnTheBase)
{
    // The base line is y = 138, and y grows downwards, so a smaller y is a larger lever. Angles
    // below zero and beyond 75 degrees stay on the base instead of dipping under it.
    EXPECT_DOUBLE_EQ(dd::curve_y(0), 138);
    EXPECT_NEAR(dd::curve_y(75), 138, 1e-9);
    EXPECT_DOUBLE_EQ(dd::curve_y(90), 138);
    EXPECT_DOUBLE_EQ(dd::curve_y(-5), 138);
    EXPECT_NEAR(dd::curve_y(30), 77.923, 0.0005);
    // Thirty degrees span 74.667 units, about 2.489 a degree. From 126.667 at 30 degrees, a
    // further 3.333 degrees gives 134.963, the x expected of the peak below.
    EXPECT_NEAR(dd::curve_x(30), 126.667, 0.0005);
    EXPECT_NEAR(dd::curve_x(60), 201.333, 0.0005);

    const auto points = dd::gz_points();
    // The 37 points make 36 equal steps over 0 to 75 degrees, 2.0833 degrees each.
    ASSERT_EQ(points.size(), 37u);
    // The smallest y is the highest point on the screen. Index 16 stands for 16 x 2.0833 = 33.333
    // degrees, so the peak is the highest sampled point, not a solved maximum.
    const auto top = std::min_element(points.begin(), points.end(),
                                      [](const dd::Point& a, const dd::Point& b) { return a.y < b.y; });
    EXPECT_EQ(top - points.begin(), 16) << "33.333 degrees";
    EXPECT_NEAR(top->x, 134.963, 0.0005);
    EXPECT_NEAR(top->y, 77.126, 0.0005);
    EXPECT_NEAR(points.back().y, 138, 1e-9);
}

TEST(DefinitionDiagramsTest, HeeledPointsSitOnTheHeeledSection)
{
    // With no heel, a height above the keel is simply subtracted from the keel's y of 152, and the
    // point stays on the centreline at x = 150.
    for (const double h : {0.0, 26.0, 64.0}) {
        const dd::Point p = dd::heeled(0, h, 0);
        EXPECT_DOUBLE_EQ(p.x, 150);
        EXPECT_DOUBLE_EQ(p.y, 152 - h);
    }
    // The section's group turns about the keel; the renderer's own rotation
    // of a corner of the section lands where heeled() puts it.
    const std::string section = dd::dsection(dd::CX, 56, dd::K_Y, 58, 18, 20);
    EXPECT_NE(section.find("rotate(20.00 150.000 152.000)"), std::string::npos) << section;
    QTransform turn;
    // Qt applies the last call first: a point is shifted so the keel is the origin, turned, then
    // shifted back. Reordering the calls would turn it about the corner of the picture instead.
    turn.translate(150, 152).rotate(20).translate(-150, -152);
    // These are the top corner and the two ends of the bilge curve. For (58, 18) at 20 degrees, x
    // = 150 + 58 cos 20 + 18 sin 20 = 210.66 and y = 152 + 58 sin 20 - 18 cos 20 = 154.92, so the
    // low side goes below the keel point.
    for (const auto& [dx, height] : std::vector<std::pair<double, double>>{{-58, 96}, {58, 18}, {40, 0}}) {
        const QPointF expected = turn.map(QPointF(150 + dx, 152 - height));
        const dd::Point p = dd::heeled(dx, height, 20);
        EXPECT_NEAR(p.x, expected.x(), 1e-9);
        EXPECT_NEAR(p.y, expected.y(), 1e-9);
    }
    // The default section is upright and carries no rotation. Its sides stand 58 either side of
    // 150, at 92 and 208, and the bilge radius of 18 starts the curve at 152 - 18 = 134 and ends
    // it at 92 + 18 = 110.
    EXPECT_EQ(dd::dsection(), "<path class=\"hull\" d=\"M 92.0 56.0 L 92.0 134.0 Q 92.0 152.0 110.0 152.0 L 190.0 152.0 "
                              "Q 208.0 152.0 208.0 134.0 L 208.0 56.0\" stroke=\"#14395B\" stroke-width=\"1.5\"/>");
    EXPECT_EQ(dd::dprofile(), "<path class=\"hull\" d=\"M 44.0 62.0 L 262.0 62.0 L 250.0 134.0 Q 153.0 142.0 57.0 134.0 Z\" "
                              "stroke=\"#14395B\" stroke-width=\"1.5\"/>");
}

TEST(DefinitionDiagramsTest, RulingsStartHalfAStepInAndStopBeforeTheEnd)
{
    // The first line is at 96 + 13 / 2 = 102.5. The next after 193.5 would be 206.5, past the end
    // at 204, so it is dropped.
    EXPECT_EQ(dd::hatch_xs(96, 204, 13),
              (std::vector<double>{102.5, 115.5, 128.5, 141.5, 154.5, 167.5, 180.5, 193.5}));
    EXPECT_TRUE(dd::hatch_xs(0, 10, 0).empty()) << "a step of nothing draws nothing, and never loops";
    // Half of 12 puts the first line at 6, exactly on the end, and the end itself is excluded. The
    // result is an empty string, not a path with no data.
    EXPECT_EQ(dd::vhatch(0, 6, 0, 10, "#000000", 12), "") << "no line fits";
    // The surface runs from (0, 10) to (20, 30). At x = 5 it is at y = 15 and at x = 15 it is at y
    // = 25, and each line drops from there to the bottom at 40.
    EXPECT_EQ(dd::slant_hatch(0, 20, 0, 10, 20, 30, 40, "#000000", 10),
              "<path d=\"M 5.0 15.0 L 5.0 40.0 M 15.0 25.0 L 15.0 40.0\" stroke=\"#000000\" stroke-width=\"0.9\"/>");
    // A vertical surface line is taken as a span of 1, never a division by nothing.
    EXPECT_NE(dd::slant_hatch(0, 20, 5, 10, 5, 30, 40).find("M 6.5 40.0 L 6.5 40.0"), std::string::npos);
}

TEST(DefinitionDiagramsTest, MetacentreMarksMAndB1WhereTheHeelPutsThem)
{
    const auto document = app::definition_svg("def_metacentre");
    ASSERT_TRUE(document);
    const auto circles = circles_of(*document);
    // Positions are compared as rounded to one decimal. M fits a point 64 up the centreline at 14
    // degrees of heel: 150 + 64 sin 14 = 165.5 and 152 - 64 cos 14 = 89.9.
    EXPECT_TRUE(circles.count("165.5,89.9")) << "M";
    EXPECT_TRUE(circles.count("165.2,129.0")) << "B1";
    EXPECT_EQ(circles.size(), 2u) << "B itself is not drawn";
    // The arc is centred on the keel with radius 42, from the upright at 152 - 42 = 110 round to
    // the same 14 degrees, at (160.2, 111.2).
    EXPECT_NE(document->find("M 150.0 110.0 A 42.0 42.0 0.00 0 1 160.2 111.2"), std::string::npos) << "heel arc";
    // The line keeps the x of B1 and starts 6 above M, so that it visibly crosses the centreline
    // there.
    EXPECT_NE(document->find("M 165.2 83.9 L 165.2 150.0"), std::string::npos) << "vertical through B1";
    // The centreline starts at the keel and runs 104 units at 14 degrees, past M at 64. A change
    // of heel moves this end, the arc, M and B1 together, so these numbers must be worked out
    // again as a set.
    EXPECT_NE(document->find("M 150.0 152.0 L 175.2 51.1"), std::string::npos) << "heeled centreline";
    const auto texts = texts_of(*document);
    const auto centreline = std::find_if(texts.begin(), texts.end(), [](const Text& t) { return t.content == "centreline"; });
    ASSERT_NE(centreline, texts.end());
    // The label is placed from the upper end of the heeled centreline, 6 to the right of 175.2 and
    // 8 below 51.1.
    EXPECT_EQ(centreline->x, "181.2");
    EXPECT_EQ(centreline->y, "59.1");
}
