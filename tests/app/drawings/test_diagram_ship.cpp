// The drawings of the ship: section, profile, docking, bilging and air
// draught, at the first and the last frame.

#include "app/drawings/diagram_ship.h"

#include "app/fixtures/diagram_support.h"
#include "app/kit/svg.h"

#include "stability/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace app::drawing;
using diagram_test::count;
using diagram_test::text_element;

bool has(const std::string& svg, const std::string& part)
{
    return svg.find(part) != std::string::npos;
}

bool has_text(const std::string& svg, const std::string& content)
{
    return !text_element(svg, content).empty();
}

// ---------------------------------------------------------------------------
// Section

TEST(SectionDrawing, WithoutDraughtNoWaterlineAndGAndMBelowTheDeck)
{
    const SectionFigures f{.kg = 6.0, .km = 7.0};
    const std::string svg = section(f, 1.0);
    EXPECT_FALSE(has(svg, "waterline"));
    EXPECT_FALSE(has(svg, "q4 -3 8 0 t8 0"));
    // No draught and no stated depth: 1.28 KM deep, the keel at y 250.
    const SectionGeometry geo = section_geometry(f, 1.0);
    EXPECT_NEAR(geo.depth, 1.28 * 7.0, 1e-9);
    EXPECT_NEAR(geo.k.y, 250, 1e-9);
    EXPECT_GT(geo.m.y, geo.deck_port.y);
    EXPECT_TRUE(has(svg, "<path class=\"deck\""));
    EXPECT_TRUE(has(svg, "<path class=\"hull\""));
}

TEST(SectionDrawing, WaterlineWithTwentyWavesAtHerDraught)
{
    const SectionFigures f{.kg = 6.0, .km = 7.0, .draught = 5.0};
    const std::string svg = section(f, 1.0);
    const SectionGeometry geo = section_geometry(f, 1.0);
    const std::string y = app::svg::coord(geo.pivot.y);
    EXPECT_TRUE(has(svg, "<path class=\"waterline\" d=\"M 16.0 " + y + " L 348.0 " + y + "\""));
    EXPECT_NEAR(250 - geo.pivot.y, 5.0 * geo.scale, 1e-9);
    EXPECT_EQ(count(svg, "q4 -3 8 0 t8 0"), 20);
    EXPECT_TRUE(has_text(svg, "waterline  5.000 m"));
}

TEST(SectionDrawing, TheHullIsHerDepthOrOneAndAHalfDraughts)
{
    // 1.5 x the draught, deepened to hold M below the deck when no depth is stated.
    EXPECT_NEAR(section_geometry({.kg = 6.0, .km = 7.0, .draught = 6.0}, 1).depth, 9.0, 1e-9);
    EXPECT_NEAR(section_geometry({.kg = 6.0, .km = 10.0, .draught = 3.0}, 1).depth, 10.8, 1e-9);
    // A stated moulded depth is drawn as it is, M above the deck if the figures put it there.
    const SectionGeometry stated = section_geometry({.kg = 6.0, .km = 10.0, .draught = 3.0, .depth = 8.0}, 1);
    EXPECT_NEAR(stated.depth, 8.0, 1e-9);
    EXPECT_LT(stated.m.y, stated.deck_port.y);
}

TEST(SectionDrawing, GAboveMIsRedAndWarned)
{
    const std::string svg = section({.kg = 8.62, .km = 8.4, .kb = 3.9, .draught = 7.1}, 1.0);
    EXPECT_TRUE(has(text_element(svg, "GM"), "fill=\"#C0392B\""));
    EXPECT_TRUE(has(text_element(svg, "-0.220 m"), "fill=\"#C0392B\""));
    EXPECT_TRUE(has_text(svg, "G is ABOVE M"));
    EXPECT_TRUE(has_text(svg, "she is unstable"));

    const std::string stable = section({.kg = 7.0, .km = 8.4}, 1.0);
    EXPECT_TRUE(has(text_element(stable, "1.400 m"), "fill=\"#14395B\""));
    EXPECT_FALSE(has_text(stable, "G is ABOVE M"));
}

TEST(SectionDrawing, CloseCentresSpreadTheDimensionTo16PxWithLeadersAtTheTrueHeights)
{
    const SectionFigures f{.kg = 7.9, .km = 8.0};
    const std::string svg = section(f, 1.0);
    const SectionGeometry geo = section_geometry(f, 1.0);
    const double mid = (geo.g.y + geo.m.y) / 2;
    const auto c = [](double v) { return app::svg::coord(v); };
    EXPECT_TRUE(has(svg, "M 372.0 " + c(mid + 8) + " L 372.0 " + c(mid - 8)));
    EXPECT_TRUE(has(svg, "L 372.0 " + c(geo.g.y) + "\""));
    EXPECT_TRUE(has(svg, "L 372.0 " + c(geo.m.y) + "\""));
}

TEST(SectionDrawing, CloseCentresKeepTheirHeightsApart)
{
    // G and M 0.22 m apart: each height is written beside its own letter,
    // never on the other centre's row.
    const std::string svg = section({.kg = 8.23, .km = 8.45, .kb = 3.9, .draught = 7.2}, 1.0);
    const auto y_of = [&](const std::string& content) {
        const std::string e = text_element(svg, content);
        const std::size_t at = e.find(" y=\"") + 4;
        return std::stod(e.substr(at, e.find('"', at) - at));
    };
    const double g = y_of("G");
    const double m = y_of("M");
    EXPECT_GT(std::abs(y_of("8.450 m") - g), 6);
    EXPECT_GT(std::abs(y_of("8.230 m") - m), 6);
    EXPECT_GT(std::abs(g - m), 1);
}

TEST(SectionDrawing, UprightCentresAppearInTurn)
{
    const SectionFigures f{.kg = 6.0, .km = 7.0, .kb = 3.0};
    const std::string first = section(f, 0.0);
    for (const char* letter : {"K", "B", "G", "M"}) {
        EXPECT_FALSE(has_text(first, letter)) << letter;
    }
    const std::string half = section(f, 0.5);  // e(0.5) = 0.5: K and B shown
    EXPECT_TRUE(has_text(half, "K"));
    EXPECT_TRUE(has_text(half, "B"));
    EXPECT_FALSE(has_text(half, "G"));
    const std::string last = section(f, 1.0);
    for (const char* letter : {"K", "B", "G", "M"}) {
        EXPECT_TRUE(has_text(last, letter)) << letter;
    }
    EXPECT_FALSE(has_text(last, "GZ"));
}

// What the picture teaches, case by case: where Z, G1 and B1 stand.
TEST(SectionPhysics, TheCoupleTheListAndTheLoll)
{
    enum class Expect { Righting, Capsizing, ListAtRest, Loll };
    const struct {
        const char* what;
        SectionFigures f;
        Expect expect;
    } cases[] = {
        {"heel, positive GM", {.kg = 6.0, .km = 7.0, .kb = 3.0, .draught = 5.0, .heel = 10.0}, Expect::Righting},
        {"heel to port", {.kg = 6.0, .km = 7.0, .kb = 3.0, .draught = 5.0, .heel = 10.0, .to_port = true},
         Expect::Righting},
        {"heel, negative GM", {.kg = 7.3, .km = 7.0, .kb = 3.0, .draught = 5.0, .heel = 10.0}, Expect::Capsizing},
        {"list", {.kg = 7.85, .km = 8.45, .kb = 3.6, .draught = 7.2, .heel = 6.8, .kind = SectionKind::List,
                  .gg1 = 0.0715},
         Expect::ListAtRest},
        {"list to port", {.kg = 6.0, .km = 7.0, .kb = 3.0, .draught = 5.0, .heel = 12.0, .kind = SectionKind::List,
                          .to_port = true},
         Expect::ListAtRest},
        {"loll", {.kg = 7.2, .km = 7.0, .kb = 3.0, .draught = 5.0, .heel = 14.3, .kind = SectionKind::Loll},
         Expect::Loll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SectionGeometry geo = section_geometry(c.f, 1.0);
        const std::string svg = section(c.f, 1.0);
        // The low side is the side she heels to: right (starboard) unless port.
        const double low = c.f.to_port ? -1 : 1;
        EXPECT_EQ(geo.heel > 0 ? 1 : -1, low);
        EXPECT_GT(low * (geo.deck_starboard.y - geo.deck_port.y), 0);  // her low deck edge lower
        // B has moved out to the low side of her centreline.
        ASSERT_TRUE(geo.b);
        const double centreline_at_b = geo.k.x + (geo.pivot.x - geo.k.x) * (geo.k.y - geo.b->y) / (geo.k.y - geo.pivot.y);
        EXPECT_GT(low * (geo.b->x - centreline_at_b), 0);
        // G and M are fixed in the ship, on her centreline.
        const auto on_centreline = [&](layout::XY p) {
            return std::abs((geo.pivot.x - geo.k.x) * (p.y - geo.k.y) - (geo.pivot.y - geo.k.y) * (p.x - geo.k.x));
        };
        EXPECT_LT(on_centreline(geo.g), 1e-6);
        EXPECT_LT(on_centreline(geo.m), 1e-6);
        switch (c.expect) {
        case Expect::Righting:
        case Expect::Capsizing: {
            ASSERT_TRUE(geo.z);
            EXPECT_NEAR(geo.z->y, geo.g.y, 1e-9);
            EXPECT_NEAR(geo.z->x, geo.m.x, 1e-9);
            EXPECT_NEAR(geo.b->x, geo.m.x, 1e-9);
            const double side = c.expect == Expect::Righting ? low : -low;
            EXPECT_GT(side * (geo.z->x - geo.g.x), 0);
            EXPECT_TRUE(has_text(svg, "GZ"));
            EXPECT_EQ(has_text(svg, "G is ABOVE M"), c.expect == Expect::Capsizing);
            break;
        }
        case Expect::ListAtRest:
            ASSERT_TRUE(geo.g1);
            EXPECT_FALSE(geo.z);
            EXPECT_NEAR(geo.g1->x, geo.m.x, 1e-9);
            EXPECT_NEAR(geo.b->x, geo.m.x, 1e-9);
            EXPECT_GT(low * (geo.g1->x - geo.g.x), 0);
            EXPECT_TRUE(has_text(svg, "G1"));
            EXPECT_FALSE(has_text(svg, "GZ"));
            break;
        case Expect::Loll:
            EXPECT_FALSE(geo.z);
            EXPECT_FALSE(geo.g1);
            EXPECT_LT(geo.g.y, geo.m.y);  // G above M
            EXPECT_NEAR(geo.b->x, geo.g.x, 1e-9);
            EXPECT_TRUE(has_text(svg, "GZ 0"));
            EXPECT_TRUE(has_text(svg, "angle of loll 14.3 degrees"));
            EXPECT_TRUE(has_text(svg, "14.3\u00B0"));
            break;
        }
    }
}

TEST(SectionPhysics, UprightAtTheFirstFrameAndTurnedAtTheLast)
{
    const SectionFigures f{.kg = 6.0, .km = 7.0, .kb = 3.0, .draught = 5.0, .heel = 10.0};
    const SectionGeometry first = section_geometry(f, 0.0);
    EXPECT_EQ(first.heel, 0);
    EXPECT_FALSE(first.z);
    EXPECT_NEAR(first.g.x, 178, 1e-9);
    EXPECT_NEAR(first.m.x, 178, 1e-9);
    EXPECT_FALSE(has_text(section(f, 0.0), "GZ"));
    EXPECT_TRUE(has_text(section(f, 0.0), "heeled 10.0 degrees"));
    EXPECT_NEAR(section_geometry(f, 1.0).heel, 10, 1e-9);
    // The picture is the same size at every frame: heeling turns it, never rescales it.
    EXPECT_EQ(first.scale, section_geometry(f, 1.0).scale);
    // The ship turns about the point where her centreline meets the waterline.
    EXPECT_NEAR(first.pivot.y, section_geometry(f, 1.0).pivot.y, 1e-9);
    EXPECT_NEAR(section_geometry(f, 1.0).pivot.x, 178, 1e-9);
}

TEST(SectionDrawing, NonFiniteFigureFailsInsteadOfWritingNan)
{
    EXPECT_THROW(section({.kg = std::numeric_limits<double>::quiet_NaN(), .km = 7.0}, 1.0),
                 stability::ArithmeticError);
}

// ---------------------------------------------------------------------------
// Profile

TEST(ProfileDrawing, WithoutInitialDraughtsTheWaterlineStands)
{
    const ProfileFigures f{.fwd_final = 9.5031, .aft_final = 10.4614};
    EXPECT_EQ(profile(f, 0.0), profile(f, 1.0));
    EXPECT_TRUE(has_text(profile(f, 1.0), "trim 0.958 m by the stern"));
}

TEST(ProfileDrawing, DraughtsRunFromInitialToFinal)
{
    const ProfileFigures f{.fwd_final = 9.5031, .aft_final = 10.4614, .fwd_initial = 9.82, .aft_initial = 9.96};
    EXPECT_TRUE(has_text(profile(f, 0.0), "A 9.960 m"));
    EXPECT_TRUE(has_text(profile(f, 0.0), "F 9.820 m"));
    EXPECT_TRUE(has_text(profile(f, 1.0), "A 10.461 m"));
    EXPECT_TRUE(has_text(profile(f, 1.0), "F 9.503 m"));
}

TEST(ProfileDrawing, TheWaterlineIsLevelAndTheHullAtHerTrim)
{
    // Deepest 10.4614 m at 164 / (1.5 x 10.4614) px a metre: the waterline
    // level at y 128.7, the keel 10.461 m under it at the after mark (x 80)
    // and 9.503 m under it at the forward mark (x 454).
    const ProfileFigures f{.fwd_final = 9.5031, .aft_final = 10.4614};
    const std::string svg = profile(f, 1.0);
    EXPECT_TRUE(has(svg, "<path class=\"waterline\" d=\"M 20.0 128.7 L 500.0 128.7\""));
    EXPECT_TRUE(has(svg, "M 80.0 128.7 L 80.0 238.0"));
    EXPECT_TRUE(has(svg, "M 454.0 128.7 L 454.0 228.0"));
    // The hull's keel runs down to the stern: at x 84 it is deeper than at x 414.
    const std::string hull = svg.substr(svg.find("<path class=\"hull\""));
    EXPECT_TRUE(has(hull, "L 84.0 237.9 L 414.0 229.1"));
    const ProfileFigures by_head{.fwd_final = 6.5, .aft_final = 6.2};
    EXPECT_TRUE(has_text(profile(by_head, 1.0), "trim 0.300 m by the head"));
}

TEST(ProfileDrawing, EqualDraughtsAndTheHead)
{
    EXPECT_TRUE(has_text(profile({.fwd_final = 6.2, .aft_final = 6.2}, 1.0), "trim 0.000 m by the stern"));
    EXPECT_TRUE(has_text(profile({.fwd_final = 6.5, .aft_final = 6.2}, 1.0), "trim 0.300 m by the head"));
}

TEST(ProfileDrawing, CentreOfFlotationMarkIsHeldInsideTheHull)
{
    const std::string at = profile({.fwd_final = 9.5, .aft_final = 10.4, .lcf = 68.4, .lbp = 137.5}, 1.0);
    EXPECT_TRUE(has(at, "M 266.0 64.0 L 266.0 246.0"));
    EXPECT_TRUE(has_text(at, "centre of flotation"));
    const std::string beyond = profile({.fwd_final = 9.5, .aft_final = 10.4, .lcf = 150, .lbp = 137.5}, 1.0);
    EXPECT_TRUE(has(beyond, "M 452.0 64.0 L 452.0 246.0"));
    const std::string no_lbp = profile({.fwd_final = 9.5, .aft_final = 10.4, .lcf = 68.4, .lbp = 0}, 1.0);
    EXPECT_FALSE(has_text(no_lbp, "centre of flotation"));
}

// ---------------------------------------------------------------------------
// Docking

TEST(DockingDrawing, SheComesDownTrimmedThenPivotsAboutTheFirstBlock)
{
    // 13 px a metre; the keel falls 1.4 m x 13 = 18.2 px from aft to forward
    // over its flat, from the first block (x 102) to x 394.
    const DockingFigures f{.fwd = 4.2, .aft = 5.6, .p = 245.3, .rise = 0.318, .gm = 0.762};
    const std::string first = docking(f, 0.0);
    EXPECT_TRUE(has(first, "L 102.0 225.0 L 394.0 206.8"));  // 30 px above the first block, trimmed
    EXPECT_TRUE(has(first, "<path class=\"waterline\" d=\"M 18.0 152.2 L 502.0 152.2\""));  // level, 5.6 m above the keel aft
    EXPECT_FALSE(has(first, "P  "));  // no upthrust before she touches
    EXPECT_TRUE(has_text(first, "virtual rise of G  0.000 m"));
    EXPECT_TRUE(has_text(first, "she takes the blocks aft first"));

    const std::string touching = docking(f, 0.4);
    EXPECT_TRUE(has(touching, "L 102.0 255.0 L 394.0 236.8"));  // the after end on its block, still trimmed
    EXPECT_TRUE(has_text(touching, "P  0.0 t"));
    EXPECT_TRUE(has(touching, "M 102.0 253.0 L 102.0 217.0"));  // P at that block, up from the keel

    const std::string last = docking(f, 1.0);
    EXPECT_TRUE(has(last, "L 102.0 255.0 L 394.0 255.0"));  // the keel on every block
    EXPECT_TRUE(has(last, "M 18.0 200.4 L 502.0 200.4"));
    EXPECT_TRUE(has_text(last, "P  245.3 t"));
    EXPECT_TRUE(has_text(last, "virtual rise of G  0.318 m"));
    EXPECT_TRUE(has(text_element(last, "GM at the critical instant  0.762 m"), "y=\"49.0\""));
    EXPECT_EQ(count(last, "<rect "), 9);
}

TEST(DockingDrawing, ByTheHeadTheForwardEndLandsFirst)
{
    const std::string touching = docking({.fwd = 5.6, .aft = 4.2, .p = 100}, 0.4);
    EXPECT_TRUE(has_text(touching, "she takes the blocks forward first"));
    EXPECT_TRUE(has(touching, "M 378.5 253.0 L 378.5 217.0"));  // at the last block under the flat of the keel
    EXPECT_TRUE(has_text(docking({.fwd = 5.0, .aft = 5.0}, 1.0), "she takes the blocks all along at once"));
}

TEST(DockingDrawing, WithoutARiseTheGmLineMovesUp)
{
    const std::string svg = docking({.fwd = 4.2, .aft = 5.6, .gm = 0.762}, 1.0);
    EXPECT_TRUE(has(text_element(svg, "GM at the critical instant  0.762 m"), "y=\"32.0\""));
    EXPECT_FALSE(has(svg, "virtual rise"));
    EXPECT_TRUE(has_text(svg, "P  0.0 t"));
}

// ---------------------------------------------------------------------------
// Bilging

TEST(BilgingDrawing, CompartmentAtTheEndOrCentred)
{
    const std::string end = bilging({.intact = 3.6, .bilged = 4.05, .fraction = 0.1, .at_end = true}, 1.0);
    EXPECT_TRUE(has(end, "d=\"M 44.0 134.3 L 75.2 134.3 L 75.2 244.0 L 44.0 244.0 Z\" fill=\"#3FBFAC\""));
    EXPECT_TRUE(has_text(end, "trim not drawn"));
    const std::string wide = bilging({.intact = 3.6, .bilged = 4.05, .fraction = 0.9}, 1.0);
    EXPECT_TRUE(has(wide, "d=\"M 122.0 134.3 L 278.0 134.3 L 278.0 244.0 L 122.0 244.0 Z\""));
    EXPECT_FALSE(has_text(wide, "trim not drawn"));
    const std::string narrow = bilging({.intact = 3.6, .bilged = 4.05, .fraction = 0.01}, 1.0);
    EXPECT_TRUE(has(narrow, "d=\"M 190.6 134.3 L 209.4 134.3"));
}

TEST(BilgingDrawing, AnEndCompartmentWithItsDraughtsTrimsHerDownAtThatEnd)
{
    // Bilged aft: deeper aft, the compartment at the after (left) end, the
    // waterline sloping down to the stern as the box is the reference.
    const BilgingFigures aft{.intact = 3.6, .bilged = 4.05, .fraction = 0.1, .at_end = true, .fwd_bilged = 3.5,
                             .aft_bilged = 4.6};
    const std::string svg = bilging(aft, 1.0);
    EXPECT_FALSE(has_text(svg, "trim not drawn"));
    EXPECT_TRUE(has_text(svg, "A 4.600 m"));
    EXPECT_TRUE(has_text(svg, "F 3.500 m"));
    EXPECT_TRUE(has(svg, "d=\"M 44.0 "));
    // Scale 170 / (1.55 x 4.6): the draughts of 4.6 and 3.5 m at y 134.3 and
    // 160.5 at the box's ends (x 44 and 356), the line running on to x 20 and 364.
    EXPECT_TRUE(has(svg, "<path class=\"waterline\" d=\"M 20.0 132.3 L 364.0 161.2\""));
    EXPECT_TRUE(has(svg, "d=\"M 44.0 134.3 L 75.2 136.9 L 75.2 244.0 L 44.0 244.0 Z\""));
    // Bilged forward: the compartment goes to the forward (right) end.
    const BilgingFigures fwd{.intact = 3.6, .bilged = 4.05, .fraction = 0.1, .at_end = true, .fwd_bilged = 4.6,
                             .aft_bilged = 3.5};
    EXPECT_TRUE(has(bilging(fwd, 1.0), "d=\"M 324.8 "));
    // At the first frame both ends float at the intact draught.
    EXPECT_TRUE(has_text(bilging(aft, 0.0), "A 3.600 m"));
}

TEST(BilgingDrawing, WaterlineSettlesBySinkage)
{
    const BilgingFigures f{.intact = 4.0, .bilged = 4.72};
    EXPECT_TRUE(has_text(bilging(f, 0.0), "waterline  4.000 m"));
    const std::string last = bilging(f, 1.0);
    EXPECT_TRUE(has_text(last, "waterline  4.720 m"));
    EXPECT_TRUE(has_text(last, "0.720 m"));
    EXPECT_TRUE(has_text(last, "intact 4.000 m"));
}

TEST(BilgingDrawing, NoDraughtAtAllFails)
{
    EXPECT_THROW(bilging({.intact = 0, .bilged = 0}, 1.0), stability::ArithmeticError);
}

// ---------------------------------------------------------------------------
// Air draught

TEST(AirDraughtDrawing, TooTallComesDownToTheSpan)
{
    const AirDraughtFigures f{.present = 38.64, .permitted = 36.9};
    const std::string first = airdraught(f, 0.0);
    EXPECT_TRUE(has(text_element(first, "she is 1.740 m TOO TALL as she lies"), "fill=\"#C0392B\""));
    EXPECT_TRUE(has_text(first, "38.640 m"));
    // Scale 194 / (1.16 x 38.64): the span at y 90.3, her masthead at 82.8.
    EXPECT_TRUE(has(first, "<circle cx=\"228.8\" cy=\"82.8\""));
    const std::string last = airdraught(f, 1.0);
    EXPECT_TRUE(has(last, "M 20.0 90.3 L 500.0 90.3"));
    EXPECT_TRUE(has(last, "<circle cx=\"228.8\" cy=\"90.3\""));
    EXPECT_TRUE(has_text(last, "as she lies  38.640 m"));
}

TEST(AirDraughtDrawing, PassingRisesToTheSpan)
{
    const std::string last = airdraught({.present = 30.0, .permitted = 36.9}, 1.0);
    EXPECT_TRUE(has(text_element(last, "she passes, with 6.900 m to spare"), "fill=\"#12776B\""));
    EXPECT_TRUE(has_text(last, "36.900 m"));
}

TEST(AirDraughtDrawing, NoHeightAtAllFails)
{
    EXPECT_THROW(airdraught({.present = 0, .permitted = 0}, 0.0), stability::ArithmeticError);
}

}  // namespace
