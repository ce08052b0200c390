// The curve drawings and their helpers: the smooth path, Simpson's
// multipliers, angles from result names, the landmark curve, directions of
// change, and the curve, stress, bars, wind and shape painters.

#include "app/drawings/diagram_curves.h"

#include "app/fixtures/diagram_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace app::drawing;
using diagram_test::count;
using diagram_test::path_data;
using diagram_test::text_element;
using stability::Json;

// Matches raw text, so the expected parts must keep the painter's attribute order and its one
// decimal for coordinates.
bool has(const std::string& svg, const std::string& part)
{
    return svg.find(part) != std::string::npos;
}

bool has_text(const std::string& svg, const std::string& content)
{
    return !text_element(svg, content).empty();
}

// ---------------------------------------------------------------------------
// Helpers

TEST(CurveHelpers, SmoothPath)
{
    // A path needs two points. With none or one the result is empty, which is why the first frame
    // of a curve has no line; with two it is a straight line.
    EXPECT_EQ(smooth({}), "");
    EXPECT_EQ(smooth({{1, 2}}), "");
    EXPECT_EQ(smooth({{1, 2}, {3, 4}}), "M 1.0 2.0 L 3.0 4.0");
    // First segment: p0 = p1 at the start, so c1 = p1 + (p2 - p1) / 6 and c2 = p2 - (p3 - p1) / 6.
    EXPECT_EQ(smooth({{0, 0}, {6, 6}, {12, 0}}), "M 0.0 0.0 C 1.0 1.0 4.0 6.0 6.0 6.0 C 8.0 6.0 11.0 1.0 12.0 0.0");
}

TEST(CurveHelpers, SimpsonMultipliers)
{
    EXPECT_EQ(simpson_multipliers(5), (std::vector<double>{1, 4, 2, 4, 1}));
    EXPECT_EQ(simpson_multipliers(3), (std::vector<double>{1, 4, 1}));
    EXPECT_EQ(simpson_multipliers(7), (std::vector<double>{1, 4, 2, 4, 2, 4, 1}));
    // The first rule takes intervals in pairs, so it needs an odd count of at least three. Other
    // counts give an empty list, which the curve painter takes as no row of multipliers.
    EXPECT_TRUE(simpson_multipliers(4).empty());
    EXPECT_TRUE(simpson_multipliers(1).empty());
}

TEST(CurveHelpers, AnglesFromPerAngleNames)
{
    // gz_10_m and gz_10deg_m name the same angle and count once. The names with at or exact in
    // them and the plain list gz_m are not read as angles, which leaves 10, 20 and 30.
    const Json r = {{"gz_10_m", 0.1}, {"gz_10deg_m", 0.1}, {"gz_20_m", 0.2}, {"gz_30_m", 0.3},
                    {"gz_at_40_m", 0.4}, {"gz_50_exact_m", 0.5}, {"gz_m", {0.1, 0.2, 0.3}}};
    EXPECT_EQ(angles_from_keys(r, 3), (std::vector<double>{10, 20, 30}));
    // The count must equal the number of ordinates exactly; three angles for four ordinates would
    // shift or lose a point, so nothing is returned.
    EXPECT_EQ(angles_from_keys(r, 4), std::nullopt);
    // The p stands for the decimal point. The answer is sorted by value: in the order of the
    // names, 12p5 would come before 9p5.
    EXPECT_EQ(angles_from_keys(Json{{"gz_12p5deg_m", 1}, {"gz_9p5_m", 1}, {"gz_0_m", 0}}, 3),
              (std::vector<double>{0, 9.5, 12.5}));
}

TEST(CurveHelpers, LandmarkCurve)
{
    // The step is an eighth of the vanishing angle, rounded to a whole degree: 78 / 8 = 9.75
    // becomes 10.
    const auto built = landmark_curve(Json{{"max_gz_m", 0.55}, {"angle_max_gz_deg", 42},
                                           {"angle_vanishing_stability_deg", 78}});
    ASSERT_TRUE(built);
    // Every 10 degrees to 70, then the vanishing angle it states, where GZ is nil.
    EXPECT_EQ(built->angles, (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 78}));
    // The values follow a quarter sine up to the maximum and a quarter cosine down to nil, to
    // three decimals. At 30 degrees: 0.55 x sin(90 x 30 / 42) = 0.496; at 60: 0.55 x cos(90 x 18 /
    // 36) = 0.389. The peak at 42 is not on the step, so the highest value listed is 0.548.
    EXPECT_EQ(built->values, (std::vector<double>{0, 0.201, 0.374, 0.496, 0.548, 0.517, 0.389, 0.188, 0}));

    // No vanishing angle: 2.2 x 30 = 66, step 66 / 8 = 8.25 rounded to 8, and the curve closes at 66.
    const auto guessed = landmark_curve(Json{{"gz_max_m", 0.4}, {"angle_of_max_gz_deg", 30}});
    ASSERT_TRUE(guessed);
    EXPECT_EQ(guessed->angles, (std::vector<double>{0, 8, 16, 24, 32, 40, 48, 56, 64, 66}));
    EXPECT_EQ(guessed->values.back(), 0);

    // A vanishing angle on the step is not written twice.
    const auto on_step = landmark_curve(Json{{"max_gz_m", 0.5}, {"angle_max_gz_deg", 40}, {"angle_vanishing_stability", 80}});
    ASSERT_TRUE(on_step);
    EXPECT_EQ(on_step->angles.back(), 80);
    // The last two angles are 70 and 80, so the closing point has taken the place of the step at
    // 80 and not been added after it.
    EXPECT_EQ(on_step->angles[on_step->angles.size() - 2], 70);

    // A greatest GZ without its angle, or with an angle below zero, gives no place for the peak,
    // so no curve is built.
    EXPECT_FALSE(landmark_curve(Json{{"max_gz_m", 0.4}}));
    EXPECT_FALSE(landmark_curve(Json{{"max_gz_m", 0.4}, {"angle_max_gz_deg", -5}}));
}

TEST(CurveHelpers, DirectionWords)
{
    // The words are found inside a phrase and case is ignored. In the phrase more or less, more
    // wins over less. No change gives 0, a known answer, while empty or unknown words give
    // nothing.
    const struct {
        const char* word;
        std::optional<int> way;
    } cases[] = {
        {"slight increase", 1}, {"Greater", 1}, {"more or less", 1}, {"decreased", -1}, {"REDUCED", -1},
        {"no change", 0},       {"the same", 0}, {"", std::nullopt}, {"sideways", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(way(c.word), c.way) << c.word;
    }
}

// ---------------------------------------------------------------------------
// Curve

CurveFigures seven()
{
    // Several tests below use these figures. The highest ordinate is 0.67, so with a tenth of
    // headroom the scale runs to 0.737, and 60 degrees falls on the right-hand end at x 494.
    return {.ordinates = {0, 0.18, 0.39, 0.58, 0.67, 0.6, 0.42}, .angles = {0, 10, 20, 30, 40, 50, 60}};
}

TEST(CurveDrawing, FirstFrameShowsOneOrdinateWithoutCurveOrShading)
{
    const std::string svg = curve(seven(), 0.0);
    // One point is shown at position 0, so there is a single circle and its angle label, and too
    // few points for a path or an area under it.
    EXPECT_EQ(count(svg, "<circle "), 1);
    EXPECT_FALSE(has(svg, "opacity=\"0.14\""));
    EXPECT_FALSE(has(svg, " C "));
    EXPECT_TRUE(has_text(svg, "0"));
    EXPECT_FALSE(has_text(svg, "10"));
}

TEST(CurveDrawing, RoundTicksTakeAStepOfOneTwoTwoAndAHalfOrFive)
{
    struct Case {
        double lowest;
        double top;
        std::vector<double> ticks;
    };
    // These rows fit the smallest round step that is at least a quarter of the range: 0.9 / 4 =
    // 0.225 takes 0.25, but 1.1 / 4 = 0.275 is past that and takes 0.5. Ticks are multiples of the
    // step inside the range, so a range from -0.1 starts at 0 and not at -0.2.
    const Case cases[] = {
        {-0.64, 1.065, {-0.5, 0, 0.5, 1.0}},
        {0, 0.737, {0, 0.2, 0.4, 0.6}},
        {0, 1.1, {0, 0.5, 1.0}},
        {0, 0.9, {0, 0.25, 0.5, 0.75}},
        {-0.1, 0.56, {0, 0.2, 0.4}},
        {0, 44, {0, 20, 40}},
    };
    for (const Case& c : cases) {
        const std::vector<double> ticks = round_ticks(c.lowest, c.top);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.lowest << " to " << c.top;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            // Multiples of steps such as 0.2 are not exact in binary, hence the small tolerance.
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12) << c.lowest << " to " << c.top;
        }
    }
}

TEST(CurveDrawing, TheInitialTangentRisesByTheGmInOneRadian)
{
    CurveFigures f{.ordinates = {0, 0.2, 0.5, 0.7, 0.6}, .angles = {0, 15, 30, 45, 60}};
    // GM is below the highest ordinate of 0.7, and the scale stays at 0.7 x 1.1 = 0.77, the
    // divisor in the sum below.
    f.tangent_gm = 0.626;
    const std::string svg = curve(f, 1.0);
    // px(57.3) = 66 + 428 x 57.3 / 60 = 474.7, py(0.626) = 244 - 202 x 0.626 / 0.77 = 79.8.
    EXPECT_TRUE(has(svg, "M 66.0 244.0 L 474.7 79.8\" stroke=\"#A07A25\"")) << svg;
    // The two escaped bytes are the degree sign in UTF-8.
    EXPECT_TRUE(has_text(svg, "GM 0.626 m at 57.3\xC2\xB0"));
    f.tangent_gm.reset();
    EXPECT_FALSE(has_text(curve(f, 1.0), "GM 0.626 m at 57.3\xC2\xB0"));
}

TEST(CurveDrawing, HalfWaySevenOrdinatesShowFour)
{
    const std::string svg = curve(seven(), 0.5);
    // The count shown grows from one to all seven: 1 + 0.5 x 6 = 4, which are the ordinates at 0,
    // 10, 20 and 30 degrees.
    EXPECT_EQ(count(svg, "<circle "), 4);
    EXPECT_TRUE(has_text(svg, "30"));
    EXPECT_FALSE(has_text(svg, "40"));
    const std::string last = curve(seven(), 1.0);
    EXPECT_EQ(count(last, "<circle "), 7);
    EXPECT_TRUE(has(last, "opacity=\"0.14\""));
    EXPECT_TRUE(has_text(last, "GZ, metres"));
    EXPECT_TRUE(has_text(last, "angle of heel, degrees"));
}

TEST(CurveDrawing, NegativeOrdinateGetsTheZeroLineAndRoundTicks)
{
    const CurveFigures f{.ordinates = {-0.1, 0.2, 0.5, 0.4}, .angles = {0, 10, 20, 30}};
    const std::string svg = curve(f, 1.0);
    // Highest 0.5, lowest -0.1: py(0) = 244 - 202 x 0.1 / 0.66 = 213.4.
    EXPECT_TRUE(has(svg, "M 66.0 213.4 L 494.0 213.4\" stroke=\"#C9D5E0\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\""));
    // The scale runs to 0.56 with its headroom: round ticks every 0.2, the
    // zero line labelled 0, never the extremes to two decimals.
    EXPECT_EQ(count(svg, "stroke=\"#6E8398\" stroke-width=\"1.2\""), 3);
    for (const char* tick : {"0", "0.2", "0.4"}) {
        EXPECT_TRUE(has_text(svg, tick)) << tick;
    }
    for (const char* tick : {"0.50", "-0.10", "0.20"}) {
        EXPECT_FALSE(has_text(svg, tick)) << tick;
    }
    // The shading closes along the zero line at 213.4, not along the foot of the frame at 244, so
    // that it covers the area between the curve and GZ = 0.
    EXPECT_TRUE(has(svg, "L 494.0 213.4 L 66.0 213.4 Z\" fill=\"#12776B\" opacity=\"0.14\""));

    const std::string positive = curve(seven(), 1.0);
    // 0, 0.2, 0.4 and 0.6 fit under 0.737. With no negative ordinate the foot of the frame is
    // itself zero, so no dashed line is drawn and the shading closes at 244.
    EXPECT_EQ(count(positive, "stroke=\"#6E8398\" stroke-width=\"1.2\""), 4);
    EXPECT_FALSE(has(positive, "stroke-dasharray=\"4 3\""));
    EXPECT_TRUE(has(positive, "L 494.0 244.0 L 66.0 244.0 Z"));
}

TEST(CurveDrawing, MultipliersUnderThePoints)
{
    CurveFigures f{.ordinates = {0, 0.12, 0.3, 0.46, 0.52}, .angles = {0, 10, 20, 30, 40}};
    f.multipliers = simpson_multipliers(5);
    const std::string svg = curve(f, 1.0);
    const std::string gold = "fill=\"#A07A25\" font-weight=\"700\" text-anchor=\"middle\">";
    // Five ordinates carry 1, 4, 2, 4, 1. The angle brackets close the number in, so a longer
    // number is not counted by its first or last digit.
    EXPECT_EQ(count(svg, gold + "1<"), 2);
    EXPECT_EQ(count(svg, gold + "4<"), 2);
    EXPECT_EQ(count(svg, gold + "2<"), 1);
    EXPECT_TRUE(has(text_element(svg, "x"), "x=\"58.0\" y=\"272.0\""));

    CurveFigures four{.ordinates = {0, 0.12, 0.3, 0.46}, .angles = {0, 10, 20, 30}};
    // Four ordinates give an empty list, and then even the x that heads the row is left out.
    four.multipliers = simpson_multipliers(4);
    EXPECT_FALSE(has_text(curve(four, 1.0), "x"));
}

TEST(CurveDrawing, TheShadingStopsAtTheAngleItsCaptionNames)
{
    // The area to 30 degrees of a curve worked to 60: shaded to x 280, the
    // curve itself drawn on to x 494.
    CurveFigures f = seven();
    f.area_caption = "area to 30 degrees 0.1107 metre-radians";
    f.area_to = 30;
    const std::string svg = curve(f, 1.0);
    // The shaded path is found by its opacity and traced back to its own opening tag, so the
    // checks on area cannot be met by the line of the curve itself.
    const std::size_t shaded = svg.find("opacity=\"0.14\"");
    const std::size_t from = svg.rfind("<path", shaded);
    const std::string area = svg.substr(from, shaded - from);
    EXPECT_TRUE(has(area, "L 280.0 244.0 L 66.0 244.0 Z")) << area;
    EXPECT_FALSE(has(area, "494.0"));
    EXPECT_TRUE(has(svg, "494.0 128.9\" stroke=\"#12776B\" stroke-width=\"2.2\""));
    // At 30 degrees GZ is 0.58, so the edge stands at y 244 - 202 x 0.58 / 0.737 = 85.0 and drops
    // straight to the axis.
    EXPECT_TRUE(has(area, "280.0 85.0 L 280.0 244.0"));

    // Between two ordinates the spline is cut where it reaches the angle, on the curve itself.
    f.area_to = 35;
    const std::string between = curve(f, 1.0);
    EXPECT_TRUE(has(between, "315.7 "));
    EXPECT_TRUE(has(between, "L 315.7 244.0 L 66.0 244.0 Z"));
    const std::vector<Point> pts = {{0, 0}, {10, 5}, {20, 8}, {30, 9}};
    // Cutting at the last point gives the whole path back, and cutting at the first leaves nothing
    // to shade.
    EXPECT_EQ(smooth_until(pts, 30), smooth(pts));
    EXPECT_EQ(smooth_until(pts, 0), "");
    const std::string to_20 = smooth_until(pts, 20);
    EXPECT_EQ(to_20.substr(to_20.size() - 8), "20.0 8.0") << to_20;
    EXPECT_EQ(count(to_20, " C "), 2);
    // Searching from character 30 passes the first segment and stops at the start of the second.
    // What is compared is the move and the first segment, which a cut further on must leave
    // unchanged.
    EXPECT_EQ(to_20.substr(0, smooth(pts).find(" C ", 30)), smooth(pts).substr(0, smooth(pts).find(" C ", 30)));
}

TEST(CurveDrawing, NoOrdinatesDrawsOnlyTheFrame)
{
    // An empty curve has no highest or lowest value to scale by, yet the frame and the axis title
    // must still be drawn.
    const std::string svg = curve({}, 1.0);
    EXPECT_EQ(count(svg, "<circle "), 0);
    EXPECT_TRUE(has_text(svg, "GZ, metres"));
}

TEST(CurveDrawing, SecondCurveLabelRidesWithItsLastShownValue)
{
    CurveFigures f = seven();
    // One lever for each ordinate, all 0.12, below the greatest GZ, so the scale stays at 0.737.
    f.second = SecondCurve{std::vector<double>(7, 0.12), "heeling lever"};
    EXPECT_FALSE(has_text(curve(f, 0.0), "heeling lever"));
    const std::string svg = curve(f, 1.0);
    EXPECT_TRUE(has(svg, "stroke=\"#C0392B\" stroke-width=\"1.8\" stroke-dasharray=\"6 4\""));
    // py(0.12) = 244 - 202 x 0.12 / 0.737 = 211.1; the label 8 px above.
    EXPECT_TRUE(has(text_element(svg, "heeling lever"), "x=\"494.0\" y=\"203.1\""));
}

// ---------------------------------------------------------------------------
// Stress

TEST(StressDrawing, TwoPanelsShareTheHeightAndLoadIsSteps)
{
    StressFigures f;
    f.panels.push_back({{-4, 3, 5, -2}, "load", NOTE, true, ""});
    f.panels.push_back({{0, -80, 20, 90, 0}, "shear", TEAL, false, "max 90 t"});
    f.length = 120;
    const std::string svg = stress(f, 1.0);
    EXPECT_TRUE(has(svg, "M 74.0 87.5 L 496.0 87.5"));
    EXPECT_TRUE(has(svg, "M 74.0 214.5 L 496.0 214.5"));
    // Load: peak 5, half-height 43.18; level runs then rises, no curves.
    const auto paths = path_data(svg);
    ASSERT_GE(paths.size(), 4u);
    // Four values stand at x 74, 214.7, 355.3 and 496, and each is held level until the next. The
    // last has no run of its own, just the drop to its height: 87.5 + 43.18 x 2 / 5 = 104.8.
    EXPECT_EQ(paths[1], "M 74.0 122.0 L 214.7 122.0 L 214.7 61.6 L 355.3 61.6 L 355.3 44.3 L 496.0 44.3 L 496.0 104.8");
    // All five belong to the shear panel; a stepped panel gets no circles.
    EXPECT_EQ(count(svg, "<circle "), 5);
    // The peak of 90 reaches 214.5 - 43.18 = 171.3, and the caption sits 4 px above it.
    EXPECT_TRUE(has(text_element(svg, "max 90 t"), "y=\"167.3\""));
    EXPECT_TRUE(has_text(svg, "forward  (120 m)"));

    const std::string first = stress(f, 0.0);
    EXPECT_EQ(count(first, "<circle "), 2);  // at least two points of each panel
}

// ---------------------------------------------------------------------------
// Bars

TEST(BarsDrawing, KgAboveTheLimit)
{
    const BarsFigures f{.hers = 8.350, .limit = 8.243, .verdict = "Her KG is ABOVE the limit"};
    const std::string last = bars(f, 1.0);
    EXPECT_TRUE(has(last, "M 108.0 167.4 L 344.0 167.4\" stroke=\"#C0392B\""));
    EXPECT_TRUE(has(last, "M 108.0 124.6 L 344.0 124.6\" stroke=\"#14395B\""));
    // The scale does not start at zero, where a margin of 0.107 m in 8 m would be hard to see, so
    // the drawing says where it starts. 8.072 is 0.171 m below the lower figure, 1.6 times the
    // margin.
    EXPECT_TRUE(has_text(last, "scale starts at 8.072 m"));
    EXPECT_TRUE(has_text(last, "0.107 m"));
    EXPECT_TRUE(has_text(last, "8.350 m"));
    EXPECT_TRUE(has(text_element(last, "Her KG is ABOVE the limit"), "fill=\"#C0392B\""));

    // Her line rises from the foot of the scale.
    const std::string first = bars(f, 0.0);
    EXPECT_TRUE(has(first, "M 108.0 236.0 L 344.0 236.0\" stroke=\"#14395B\""));
    // Her label moves with her line, so at the start it reads the foot of the scale and not her
    // KG.
    EXPECT_TRUE(has_text(first, "8.072 m"));
    EXPECT_TRUE(has_text(first, "0.107 m"));  // the margin is hers at its final height
}

TEST(BarsDrawing, EqualFiguresStillGetAScale)
{
    // Equal figures leave no difference to scale by, so the pad is taken from their size instead.
    const std::string svg = bars({.hers = 10, .limit = 10, .verdict = "within"}, 1.0);
    EXPECT_TRUE(has_text(svg, "scale starts at 9.880 m"));  // pad 1.2 % of 10
    EXPECT_TRUE(has(text_element(svg, "within"), "fill=\"#12776B\""));
    const std::string moments =
        bars({.hers = 4212.5, .limit = 5630, .unit = "tm", .places = 0, .side_caption = "approximate heel 9.0 degrees"},
             1.0);
    // 4212.5 rounds half away from zero, not to the even 4212.
    EXPECT_TRUE(has_text(moments, "4213 tm"));
    EXPECT_TRUE(has_text(moments, "5630 tm"));
    EXPECT_TRUE(has(text_element(moments, "approximate heel 9.0 degrees"), "x=\"356.0\" y=\"242.0\""));
}

// ---------------------------------------------------------------------------
// Wind criterion

TEST(WindDrawing, LeversGrowAndTheAnglesStand)
{
    const WindFigures f{.lw1 = 0.062, .lw2 = 0.093, .phi0 = 6.4, .phi1 = 17.2, .phi2 = 42.0, .complies = true};
    const std::string first = wind_criterion(f, 0.0);
    EXPECT_TRUE(has(first, "M 74.0 179.8 L 74.0 179.8"));  // no length yet
    // The peak in the sum below is twice the gust lever, 2 x 0.093, and 0.2046 is that with a
    // tenth of headroom.
    const std::string last = wind_criterion(f, 1.0);
    // Peak 0.186: lw1 at y 238 - 192 x 0.062 / 0.2046 = 179.8, lw2 at 150.7.
    EXPECT_TRUE(has(last, "M 74.0 179.8 L 490.0 179.8\" stroke=\"#6E8398\" stroke-width=\"1.8\" stroke-dasharray=\"5 4\""));
    EXPECT_TRUE(has(last, "M 74.0 150.7 L 490.0 150.7\" stroke=\"#C0392B\""));
    EXPECT_TRUE(has_text(last, "lw1  steady wind  0.062 m"));
    EXPECT_TRUE(has_text(last, "lw2  gust  0.093 m"));
    for (const char* label : {"phi1", "phi0", "phi2", "17.2", "6.4", "42.0"}) {
        EXPECT_TRUE(has_text(last, label)) << label;
    }
    EXPECT_TRUE(has(text_element(last, "complies"), "fill=\"#12776B\""));
}

TEST(WindDrawing, NoDownfloodingAngleAndNoVerdict)
{
    const std::string svg = wind_criterion({.lw1 = 0.05, .lw2 = 0.075, .phi0 = 5, .phi1 = 15}, 1.0);
    // 50 degrees is used when no phi2 is given, and the second drawing below shows that a phi2 of
    // 0 counts as not given.
    EXPECT_TRUE(has_text(svg, "50.0"));
    // An absent verdict differs from false: absent writes nothing, false writes the failure in
    // red.
    EXPECT_FALSE(has_text(svg, "complies"));
    EXPECT_FALSE(has_text(svg, "DOES NOT comply"));
    const std::string fails =
        wind_criterion({.lw1 = 0.05, .lw2 = 0.075, .phi0 = 5, .phi1 = 15, .phi2 = 0, .complies = false}, 1.0);
    EXPECT_TRUE(has_text(fails, "50.0"));
    EXPECT_TRUE(has(text_element(fails, "DOES NOT comply"), "fill=\"#C0392B\""));
}

// ---------------------------------------------------------------------------
// Shape of a change

TEST(ShapeDrawing, OnlyTheGmKnownDrawsTheSameCurveTwice)
{
    const std::string svg = shape_change({}, 1.0);
    const auto paths = path_data(svg);
    ASSERT_EQ(paths.size(), 4u);  // two axes, before, after
    // With no direction given for either change, the curve after is the same path as the curve
    // before, point for point.
    EXPECT_EQ(paths[2], paths[3]);
}

TEST(ShapeDrawing, BothUpAndNotesInsideThePicture)
{
    // Five notes are given on purpose, one more than the drawing has room for.
    const ShapeFigures f{1, 1, {"maximum GZ: increased", "angle of vanishing stability: increased",
                                "range of positive stability: greater", "GM: increased", "a fifth"}};
    const std::string svg = shape_change(f, 1.0);
    const auto paths = path_data(svg);
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_NE(paths[2], paths[3]);
    // After: vanishing at 82, the widest angle, at x 66 + 424 / 1.04; before at 70.
    EXPECT_TRUE(paths[3].ends_with("473.7 240.0"));
    EXPECT_TRUE(paths[2].ends_with("414.0 240.0"));
    EXPECT_TRUE(has(text_element(svg, "GM: increased"), "y=\"289.0\""));
    // The notes run from y 256 to 289 in steps of 11 px. A fifth would fall at 300, the lower edge
    // of the picture, so it is dropped.
    EXPECT_FALSE(has_text(svg, "a fifth"));
    EXPECT_TRUE(has(text_element(svg, "maximum GZ: increased"), "y=\"256.0\""));

    const std::string escaped = shape_change({0, 0, {"GM: <less> & lower"}}, 1.0);
    // The notes carry words from the results, so markup characters must be escaped or the document
    // would no longer parse. The search uses the escaped form, as it stands in the SVG.
    EXPECT_TRUE(has_text(escaped, "GM: &lt;less&gt; &amp; lower"));

    const auto first = path_data(shape_change(f, 0.0));
    EXPECT_EQ(first[3].find(" C "), std::string::npos);  // two points at the start: a straight line
    EXPECT_EQ(diagram_test::count(first[3], " L "), 1);
}

}  // namespace
