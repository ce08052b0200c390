// The drawings of the ship: section, profile, docking, bilging and air
// draught, at the first and the last frame.

#include "app/drawings/diagram_ship.h"

#include "app/fixtures/diagram_support.h"

#include "stability/errors.h"

#include <gtest/gtest.h>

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

TEST(SectionDrawing, WithoutDraughtNoWaterlineAndTheHullAtMost168Deep)
{
    const std::string svg = section({.kg = 6.0, .km = 7.0}, 1.0);
    EXPECT_FALSE(has(svg, "waterline"));
    EXPECT_FALSE(has(svg, "q4 -3 8 0 t8 0"));
    // 1.28 KM in scale is 237 px, held at 168: the deck at y 82, the half-breadth at 58.
    EXPECT_TRUE(has(svg, "M 120.0 82.0 L 120.0 234.0 Q 120.0 250.0 136.0 250.0 L 220.0 250.0 Q 236.0 250.0 236.0 "
                         "234.0 L 236.0 82.0"));
}

TEST(SectionDrawing, WaterlineWithTwentyWaves)
{
    const std::string svg = section({.kg = 6.0, .km = 7.0, .draught = 5.0}, 1.0);
    // Scale 204 / 7.7: the draught of 5 m at y 117.5.
    EXPECT_TRUE(has(svg, "M 16.0 117.5 L 348.0 117.5"));
    EXPECT_EQ(count(svg, "q4 -3 8 0 t8 0"), 20);
    EXPECT_TRUE(has(svg, "M 320.0 124.5 q4 -3 8 0 t8 0"));
    EXPECT_TRUE(has_text(svg, "waterline  5.000 m"));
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
    // KG 7.9 and KM 8.0 at 204 / 8.8 px a metre: 66.9 and 64.5, spread to 73.7 and 57.7.
    const std::string svg = section({.kg = 7.9, .km = 8.0}, 1.0);
    EXPECT_TRUE(has(svg, "M 372.0 73.7 L 372.0 57.7"));
    EXPECT_TRUE(has(svg, "M 367.0 57.7 L 377.0 57.7"));
    EXPECT_TRUE(has(svg, "M 367.0 73.7 L 377.0 73.7"));
    EXPECT_TRUE(has(svg, "M 242.0 66.9 L 372.0 66.9"));
    EXPECT_TRUE(has(svg, "M 242.0 64.5 L 372.0 64.5"));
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
    EXPECT_FALSE(has(last, "rotate("));
    EXPECT_FALSE(has_text(last, "GZ"));
}

TEST(SectionDrawing, HeeledTurnsHullAndGButLeavesMUpright)
{
    const SectionFigures f{.kg = 6.0, .km = 7.0, .kb = 3.0, .draught = 5.0, .heel = 10.0};
    const std::string first = section(f, 0.0);
    for (const char* letter : {"K", "B", "G", "M"}) {
        EXPECT_TRUE(has_text(first, letter)) << letter;
    }
    EXPECT_FALSE(has(first, "rotate("));
    EXPECT_FALSE(has_text(first, "GZ"));
    EXPECT_TRUE(has_text(first, "heeled 10.0 degrees"));

    const std::string last = section(f, 1.0);
    EXPECT_TRUE(has(last, "<g transform=\"rotate(-10.00 178.0 250.0)\">"));
    // Scale 204 / 7.7. M stays on the centreline at y 64.5; G, 159.0 px up, turns
    // to x 178 - 159.0 sin 10 = 150.4, y 250 - 159.0 cos 10 = 93.5.
    EXPECT_TRUE(has(last, "<circle cx=\"178.0\" cy=\"64.5\" r=\"3.2\" fill=\"#14395B\"/>"));
    EXPECT_TRUE(has(last, "<circle cx=\"150.4\" cy=\"93.5\" r=\"3.2\" fill=\"#A07A25\"/>"));
    EXPECT_TRUE(has(last, "M 150.4 93.5 L 178.0 93.5"));  // GZ
    EXPECT_TRUE(has(last, "M 178.0 64.5 L 178.0 258.0"));
    EXPECT_TRUE(has_text(last, "GZ"));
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
    EXPECT_TRUE(has(profile(f, 1.0), "M 74.0 74.0 L 74.0 232.0 L 84.0 238.0 L 414.0 238.0 L 460.0 169.1 L 460.0 74.0 Z"));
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

TEST(DockingDrawing, SheComesDownOntoTheBlocks)
{
    const DockingFigures f{.fwd = 4.2, .aft = 5.6, .p = 245.3, .rise = 0.318, .gm = 0.762};
    const std::string first = docking(f, 0.0);
    EXPECT_TRUE(has(first, "L 106.0 225.0 L 394.0 225.0"));  // 30 px above the block tops
    EXPECT_TRUE(has_text(first, "P  0.0 t"));
    EXPECT_TRUE(has_text(first, "virtual rise of G  0.000 m"));
    const std::string last = docking(f, 1.0);
    EXPECT_TRUE(has(last, "L 106.0 255.0 L 394.0 255.0"));
    EXPECT_TRUE(has_text(last, "P  245.3 t"));
    EXPECT_TRUE(has_text(last, "virtual rise of G  0.318 m"));
    EXPECT_TRUE(has(text_element(last, "GM at the critical instant  0.762 m"), "y=\"49.0\""));
    EXPECT_EQ(count(last, "<rect "), 9);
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
    EXPECT_TRUE(has(end, "<rect x=\"44.0\""));
    const std::string wide = bilging({.intact = 3.6, .bilged = 4.05, .fraction = 0.9}, 1.0);
    EXPECT_TRUE(has(wide, "<rect x=\"122.0\" y=\"134.3\" width=\"156.0\" height=\"109.7\""));
    const std::string narrow = bilging({.intact = 3.6, .bilged = 4.05, .fraction = 0.01}, 1.0);
    EXPECT_TRUE(has(narrow, "width=\"18.7\""));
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
