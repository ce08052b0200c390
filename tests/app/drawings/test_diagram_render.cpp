// Every fixture's drawing, at the first, middle and last frame, is an SVG
// document Qt's renderer accepts, writes no nan or inf, and renders.

#include "app/drawings/diagram.h"
#include "app/kit/svg.h"

#include "app/fixtures/diagram_support.h"
#include "app/fixtures/application.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

#include <regex>
#include <set>
#include <string>

namespace {

using diagram_test::fixture;
using diagram_test::fixture_names;

// The bytes are copied into the QByteArray, so the renderer doesn't depend on the string
// afterwards; the parent owns the renderer and deletes it.
QSvgRenderer* renderer_for(const std::string& svg, QObject* parent)
{
    return new QSvgRenderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())), parent);
}

TEST(DiagramRender, EveryFixtureParsesAtEveryFrame)
{
    test_app::application();
    // Matches nan or inf in either case only when no letter touches it, so "-inf" and "nan m" are
    // caught but "information" is not.
    static const std::regex NON_FINITE(R"((^|[^a-z])(nan|inf)([^a-z]|$))", std::regex::icase);
    std::set<std::string> kinds;
    const auto names = fixture_names();
    // Ten kinds are expected at the end, one from each drawing, so fewer than ten fixtures could
    // never cover them.
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto result = fixture(name);
        const auto diagram = app::for_result(result.value("problem", ""), result);
        ASSERT_TRUE(diagram.has_value());
        kinds.insert(diagram->kind());
        for (double t : {0.0, 0.5, 1.0}) {
            const std::string svg = diagram->svg(t);
            // Scoped to one frame, so each renderer is freed before the next is made.
            QObject owner;
            EXPECT_TRUE(renderer_for(svg, &owner)->isValid()) << "t " << t;
            for (const std::string& text : diagram_test::texts(svg)) {
                EXPECT_FALSE(std::regex_search(text, NON_FINITE)) << text;
            }
        }
    }
    // Set equality fails both ways: a kind that loses its last fixture, or a new kind not listed
    // here.
    EXPECT_EQ(kinds, (std::set<std::string>{"curve", "shape", "stress", "bars", "airdraught", "dock", "wind", "bilge",
                                            "profile", "section"}));
}

TEST(DiagramRender, TheFinishedPictureDrawsSomethingAtItsSize)
{
    // QPixmap needs the GUI application to exist first.
    test_app::application();
    const auto result = fixture("trim_lcb");
    const auto diagram = app::for_result("P-TRIM-LCB", result);
    ASSERT_TRUE(diagram);
    const QPixmap pixmap = app::svg::render_pixmap(diagram->svg(1.0), 520, 300, 2.0);
    ASSERT_EQ(pixmap.width(), 1040);
    ASSERT_EQ(pixmap.height(), 600);
    const QImage image = pixmap.toImage();
    int painted = 0;
    // Every fourth pixel each way gives 260 x 150 = 39000 samples, so the threshold of 200 asks
    // for about 0.5% with any opacity.
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(painted, 200);
}

}  // namespace
