// The SVG writer, the marks and glyphs, and render_pixmap.
#include "app/fixtures/application.h"

#include "app/kit/marks.h"
#include "app/kit/svg.h"
#include "stability/errors.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

using namespace app;

// QPixmap needs an existing GUI application, so the tests that paint use this fixture. Those that
// only compare text and tables use plain TEST and do without it.
class MarksTest : public ::testing::Test {
protected:
    void SetUp() override { test_app::application(); }
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Whether any pixel is drawn in (nearly) the given colour, at full opacity.
bool has_colour(const QPixmap& pixmap, const QColor& colour)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Full opacity leaves out the blended pixels at the edge of a stroke. Each channel may
            // be off by at most 2, so for the red of #12776B, which is 18, values from 16 to 20
            // pass.
            if (c.alpha() == 255 && std::abs(c.red() - colour.red()) < 3 &&
                std::abs(c.green() - colour.green()) < 3 && std::abs(c.blue() - colour.blue()) < 3) {
                return true;
            }
        }
    }
    return false;
}

TEST(SvgWriterTest, WritesNumbersAsTheDrawingsPrintThem)
{
    // coord writes one decimal unless told otherwise, angle two, whole none, and general only as
    // many as the figure needs.
    EXPECT_EQ(svg::coord(12.345), "12.3");
    EXPECT_EQ(svg::coord(12.35, 2), "12.35");
    EXPECT_EQ(svg::coord(0.0), "0.0");
    EXPECT_EQ(svg::coord(-3.04), "-3.0");
    EXPECT_EQ(svg::angle(7.5), "7.50");
    EXPECT_EQ(svg::whole(11.0), "11");
    // Cut, not rounded: 10.9 gives 10.
    EXPECT_EQ(svg::whole(10.9), "10");
    EXPECT_EQ(svg::general(22.0), "22");
    EXPECT_EQ(svg::general(9.5), "9.5");
}

TEST(SvgWriterTest, RefusesFiguresThatAreNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A figure that is not finite throws instead of being written into the drawing. In the Path
    // case the first coordinate is fine and the second must still be checked.
    EXPECT_THROW(svg::coord(nan), stability::ArithmeticError);
    EXPECT_THROW(svg::angle(inf), stability::ArithmeticError);
    EXPECT_THROW(svg::Path().move(1, -inf), stability::ArithmeticError);
    EXPECT_THROW(svg::Element("circle").num("r", nan), stability::ArithmeticError);
}

TEST(SvgWriterTest, EscapesTextAndAttributes)
{
    EXPECT_EQ(svg::escape("a < b & c > d \"q\""), "a &lt; b &amp; c &gt; d \"q\"");
    // Between tags a quote is plain text, so escape leaves it alone; inside an attribute it would
    // end the value, so escape_attribute replaces it too.
    EXPECT_EQ(svg::escape_attribute("say \"<x>\""), "say &quot;&lt;x&gt;&quot;");
    EXPECT_EQ(svg::Element("text").num("x", 4).attr("fill", "#22303C").text("W < 5 & T").str(),
              "<text x=\"4.0\" fill=\"#22303C\">W &lt; 5 &amp; T</text>");
    EXPECT_EQ(svg::Element("circle").num("cx", 11).num("r", 7.6).str(), "<circle cx=\"11.0\" r=\"7.6\"/>");
}

TEST(SvgWriterTest, BuildsPathsAndDocuments)
{
    // 8.04 comes out as 8.0, the same one-decimal form that coord gives.
    EXPECT_EQ(svg::Path().move(2, 3).line(8.04, 3).quad(1, 2, 3, 4).close().str(),
              "M 2.0 3.0 L 8.0 3.0 Q 1.0 2.0 3.0 4.0 Z");
    // In order: two radii, the rotation with two decimals as angle writes it, the large-arc and
    // sweep flags as 0 or 1, and the end point.
    EXPECT_EQ(svg::Path().arc(5, 5, 0, false, true, 10, 0).str(), "A 5.0 5.0 0.00 0 1 10.0 0.0");
    EXPECT_EQ(svg::open_document(520, 300, 520, 300, "fill=\"none\""),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"520\" height=\"300\" viewBox=\"0 0 520 300\" "
              "fill=\"none\">");
}

TEST(MarkTablesTest, EachDrawingOnceAndNotEmpty)
{
    std::set<std::string> own;
    for (const auto& art : MARKS) {
        EXPECT_TRUE(own.insert(std::string(art.name)).second) << art.name;
        EXPECT_FALSE(art.body.empty()) << art.name;
    }
}

TEST(MarkTablesTest, RailOrderAndShortNames)
{
    // Checked first and fatally, because the loop uses one index for both tables.
    ASSERT_EQ(PROBLEM_ORDER.size(), PROBLEM_NAMES.size());
    for (std::size_t i = 0; i < PROBLEM_ORDER.size(); ++i) {
        EXPECT_EQ(PROBLEM_NAMES[i].id, PROBLEM_ORDER[i]);
        EXPECT_TRUE(has_own_mark(PROBLEM_ORDER[i])) << PROBLEM_ORDER[i];
    }
    EXPECT_EQ(PROBLEM_ORDER.front(), "P-TRIM-LCB");
    EXPECT_EQ(PROBLEM_ORDER.back(), "P-AIRDRAFT");
    EXPECT_EQ(problem_name("P-DOCK"), "Drydocking and the virtual rise of G");
    EXPECT_EQ(problem_name("P-DOCK-MAXTRIM"), "");
    EXPECT_EQ(problem_name(""), "");
}

TEST(MarkTablesTest, GlyphsInTheirOrder)
{
    const char* names[] = {"menu",  "play", "more",  "tick",  "print",    "pdf",    "book",   "copy",
                           "help",  "script", "lamp", "back", "next",     "warn",   "table",  "close",
                           "open",  "insert", "verified", "define", "upload", "doc", "search", "edit"};
    // The names and their order are both fixed, so a new glyph has to be added to the list above
    // in its place.
    ASSERT_EQ(GLYPHS.size(), std::size(names));
    for (std::size_t i = 0; i < GLYPHS.size(); ++i) {
        EXPECT_EQ(GLYPHS[i].name, names[i]);
    }
}

TEST(MarkLookupTest, UnknownNamesFallBack)
{
    // A type that borrows a mark is resolved by the content tables before
    // the kit is asked; the kit itself knows only the drawings.
    EXPECT_EQ(mark_body("P-LIST-MOMENT"), FALLBACK_MARK);
    // Without this, a lookup that returned the fallback for every id would pass the mark_body
    // checks around it.
    EXPECT_NE(mark_body("P-WIND"), mark_body("P-LIST-FSM"));
    EXPECT_EQ(mark_body("P-NOT-A-TYPE"), FALLBACK_MARK);
    EXPECT_EQ(mark_body(""), FALLBACK_MARK);
    EXPECT_FALSE(has_own_mark("P-DOCK-MAXTRIM"));
    EXPECT_TRUE(has_own_mark("P-DOCK"));
    EXPECT_EQ(glyph_body("no-such-glyph"), glyph_body("more"));
    EXPECT_EQ(glyph_body(""), glyph_body("more"));
    EXPECT_NE(glyph_body("tick"), glyph_body("more"));
}

TEST(MarkLookupTest, IconDocumentCarriesColourSizeAndStroke)
{
    const std::string doc = mark_svg("P-LIST-FSM", "#12776B", 16);
    // The size changes but the view box stays 22 by 22, so the drawing is scaled. Stroke width is
    // in view box units: at size 16, 1.6 comes out about 1.16 pixels wide (1.6 x 16 / 22).
    EXPECT_EQ(doc, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 22 22\" "
                   "fill=\"none\" stroke=\"#12776B\" stroke-width=\"1.6\" stroke-linecap=\"round\" "
                   "stroke-linejoin=\"round\">" +
                       std::string(mark_body("P-LIST-FSM")) + "</svg>");
    EXPECT_TRUE(contains(glyph_svg("tick", "#FFFFFF", 16, 2.0), "stroke-width=\"2\""));
    EXPECT_TRUE(contains(glyph_svg("tick"), "stroke=\"#6E8398\" stroke-width=\"1.6\""));
    EXPECT_TRUE(contains(mark_svg("P-DOCK"), "width=\"22\" height=\"22\""));
    EXPECT_TRUE(contains(mark_svg("P-DOCK"), "stroke=\"#FFFFFF\""));
}

TEST_F(MarksTest, EveryDrawingIsAValidDocument)
{
    auto valid = [](const std::string& doc) {
        return QSvgRenderer(QByteArray::fromStdString(doc)).isValid();
    };
    for (const auto& art : MARKS) {
        EXPECT_TRUE(valid(mark_svg(art.name))) << art.name;
    }
    EXPECT_TRUE(valid(mark_svg("unknown")));
    for (const auto& art : GLYPHS) {
        EXPECT_TRUE(valid(glyph_svg(art.name))) << art.name;
    }
}

TEST_F(MarksTest, PixmapSizesFollowTheRatio)
{
    const QPixmap glyph = glyph_pixmap("tick", "#6E8398", 16, 2.0);
    EXPECT_EQ(glyph.width(), 32);
    EXPECT_EQ(glyph.height(), 32);
    EXPECT_DOUBLE_EQ(glyph.devicePixelRatio(), 2.0);
    EXPECT_EQ(glyph.deviceIndependentSize().toSize(), QSize(16, 16));

    const QPixmap mark = mark_pixmap("P-TRIM-LCB");
    EXPECT_EQ(mark.size(), QSize(44, 44));

    // 15 x 1.5 = 22.5 device pixels, truncated to 22.
    const QPixmap odd = glyph_pixmap("tick", "#6E8398", 15, 1.5);
    EXPECT_EQ(odd.size(), QSize(22, 22));
    EXPECT_DOUBLE_EQ(odd.devicePixelRatio(), 1.5);

    EXPECT_EQ(glyph_icon("back", "#14395B", 16).availableSizes().size(), 1);
}

TEST_F(MarksTest, DrawsInTheColourAsked)
{
    EXPECT_TRUE(has_colour(mark_pixmap("P-LIST-FSM", "#12776B", 22), QColor("#12776B")));
    // The default white must not show when another colour is asked for. This also shows that
    // has_colour can answer no.
    EXPECT_FALSE(has_colour(mark_pixmap("P-LIST-FSM", "#12776B", 22), QColor("#FFFFFF")));
    EXPECT_TRUE(has_colour(mark_pixmap("P-WIND"), QColor("#FFFFFF")));
    // An unknown name still paints, in the default colour, because the fallback glyph takes its
    // place.
    EXPECT_TRUE(has_colour(glyph_pixmap("nothing-by-this-name"), QColor("#6E8398")));
    EXPECT_TRUE(has_colour(mark_pixmap(""), QColor("#FFFFFF")));
}

TEST_F(MarksTest, RenderScalesTheViewBoxToFillThePixmap)
{
    // A document that declares 10 x 10 but is asked for at 40 x 20: the view
    // box fills the whole pixmap whatever the document's own size.
    const std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" "
                            "viewBox=\"0 0 10 10\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" "
                            "fill=\"#C0392B\"/></svg>";
    // The ratio doubles 40 by 20 to 80 by 40 pixels, so the 10 unit box is stretched 8 times
    // across and 4 times down.
    const QImage image = svg::render_pixmap(doc, 40, 20, 2.0).toImage();
    ASSERT_EQ(image.size(), QSize(80, 40));
    // Both points lie one pixel in from opposite corners. If the square kept its shape it would
    // cover 40 pixels centred in the 80, and both would be clear.
    EXPECT_EQ(image.pixelColor(1, 1), QColor("#C0392B"));
    EXPECT_EQ(image.pixelColor(78, 38), QColor("#C0392B"));
}

TEST_F(MarksTest, WithoutSvgOnlyAFrameIsDrawn)
{
    // Passing false takes the path without SVG, so the document's content plays no part.
    const QPixmap frame = svg::detail::render_pixmap("<svg/>", 300, 190, 2.0, false);
    ASSERT_EQ(frame.size(), QSize(600, 380));
    EXPECT_DOUBLE_EQ(frame.devicePixelRatio(), 2.0);
    const QImage image = frame.toImage();
    // The frame's left edge is at x 4 with a 3.2 px pen; inside and outside
    // it stay transparent.
    EXPECT_EQ(image.pixelColor(4, 190).rgb(), QColor("#9DB3C8").rgb());
    // rgb() drops the opacity, so alpha is asked for on its own.
    EXPECT_EQ(image.pixelColor(4, 190).alpha(), 255);
    EXPECT_EQ(image.pixelColor(0, 190).alpha(), 0);
    // A 3.2 pen centred on x 4 covers about 2.4 to 5.6, so x 0 and x 9 fall on either side of it.
    EXPECT_EQ(image.pixelColor(9, 190).alpha(), 0);
    EXPECT_EQ(image.pixelColor(300, 190).alpha(), 0);
    // The bottom edge mirrors the left one, 4 in from the border: 380 - 4 = 376.
    EXPECT_EQ(image.pixelColor(300, 376).alpha(), 255);
    // Rounded corners of radius 6: the edge is solid below the corner, and
    // the corner point of the inset box itself is left (nearly) clear.
    EXPECT_EQ(image.pixelColor(4, 12).alpha(), 255);
    EXPECT_LT(image.pixelColor(4, 4).alpha(), 64);
}

TEST_F(MarksTest, EmptyOrBrokenDocumentsGiveATransparentPixmap)
{
    // Text that can't be parsed still gives a pixmap of the asked size, 16 at the default ratio of
    // 2 making 32, with nothing painted on it.
    const QImage broken = svg::render_pixmap("not svg at all", 16, 16).toImage();
    EXPECT_EQ(broken.size(), QSize(32, 32));
    EXPECT_EQ(broken.pixelColor(16, 16).alpha(), 0);
    // A width of 0 leaves no pixels to hold, so the result is a null pixmap.
    EXPECT_TRUE(svg::render_pixmap("", 0, 10).isNull());
}

}  // namespace
