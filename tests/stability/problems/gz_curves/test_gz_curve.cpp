// The GZ curve machinery: Simpson's rules, the fitted curve and its scans,
// the readers, the book and KN entry, the GZ row, the area set and criteria.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace stability;
using namespace stability::problems::gz;

namespace {

// SetUpTestSuite runs once, before the first test of the suite, so tests that open a ship's book
// find its tables. Plain TEST cases get no such set-up; a test that reads a book belongs on this
// fixture.
class GZData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

// ---------------------------------------------------------------------------
// Simpson

TEST(Simpson, MultipliersForEachAdmissibleCount)
{
    struct Case {
        std::size_t n;
        const char* rule;
        std::vector<int> expected;
    };
    // Seven ordinates suit both rules (7 is odd, and 7 = 3 x 2 + 1), so the count alone cannot
    // choose the multipliers and the rule's name must. The inner 2s are shared ends: 1 3 3 1 laid
    // end to end with 1 3 3 1 gives 1 3 3 2 3 3 1.
    const std::vector<Case> cases = {
        {3, "first", {1, 4, 1}},
        {5, "first", {1, 4, 2, 4, 1}},
        {7, "first", {1, 4, 2, 4, 2, 4, 1}},
        {4, "second", {1, 3, 3, 1}},
        {7, "second", {1, 3, 3, 2, 3, 3, 1}},
        {10, "second", {1, 3, 3, 2, 3, 3, 2, 3, 3, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(simpson_multipliers(c.n, c.rule), c.expected) << c.rule << " on " << c.n;
    }
}

TEST(Simpson, InadmissibleCountsAndRulesAreRefusedWithTheCount)
{
    EXPECT_THROW_MESSAGE(simpson_multipliers(4, "first"), ValueError,
                         "Simpson's first rule needs an odd number of ordinates, not 4");
    // One ordinate is odd, so the parity test alone would let it through; it spans no interval and
    // needs its own refusal.
    EXPECT_THROW_MESSAGE(simpson_multipliers(1, "first"), ValueError,
                         "Simpson's first rule needs an odd number of ordinates, not 1");
    EXPECT_THROW_MESSAGE(simpson_multipliers(5, "second"), ValueError,
                         "Simpson's second rule needs 3k + 1 ordinates, not 5");
    // The same trap for the second rule: 1 = 3 x 0 + 1 satisfies the formula with k = 0, yet
    // encloses no area.
    EXPECT_THROW_MESSAGE(simpson_multipliers(1, "second"), ValueError,
                         "Simpson's second rule needs 3k + 1 ordinates, not 1");
    EXPECT_THROW_MESSAGE(simpson_multipliers(5, "third"), ValueError, "unknown Simpson rule 'third'");
}

TEST(Simpson, AreasAreInMetreRadiansOnFiftySevenPointThree)
{
    // Multipliers 1 3 3 1 give products 0, 0.3, 0.6 and 0.3, which sum to 1.2.
    const SimpsonResult to30 = simpson({0.0, 0.1, 0.2, 0.3}, 10.0, "second");
    EXPECT_EQ(to30.rule, "second");
    EXPECT_DOUBLE_EQ(to30.sum_of_products, 1.2);
    // The tolerance of 5e-5 on the area cannot tell 57.3 from 180/pi, so this near-exact
    // comparison is what pins the divisor.
    EXPECT_DOUBLE_EQ(to30.h_rad, 10.0 / 57.3);
    EXPECT_NEAR(to30.area_mrad, 0.0785, 5e-5);
    EXPECT_DOUBLE_EQ(to30.area_mrad, 3.0 / 8.0 * (10.0 / 57.3) * 1.2);

    const SimpsonResult to40 = simpson({0.0, 0.1, 0.2, 0.3, 0.4}, 10.0, "first");
    EXPECT_NEAR(to40.area_mrad, 0.1396, 5e-5);
    // Exact equality holds here because multiplying a double by 1, 2 or 4 does not round it. The
    // sum is 2.4, and 2.4 / 3 x 10 / 57.3 = 0.1396.
    EXPECT_EQ(to40.products, (std::vector<double>{0.0, 0.4, 0.4, 1.2, 0.4}));
    EXPECT_DOUBLE_EQ(simpson_factor("first"), 1.0 / 3.0);
    // An unknown rule gets the 3/8 factor without an error, so the refusal of a bad name rests
    // with simpson_multipliers.
    EXPECT_DOUBLE_EQ(simpson_factor("anything"), 3.0 / 8.0);
}

// ---------------------------------------------------------------------------
// Readers

TEST(Readers, AngleKeysCleanAndNumbers)
{
    EXPECT_EQ(angle_key(12.0), "12");
    // Floating-point noise in an angle must not make a new key, or a lookup for 12 degrees would
    // miss.
    EXPECT_EQ(angle_key(12.0000000001), "12");
    EXPECT_EQ(angle_key(9.5), "9p5");
    EXPECT_EQ(angle_key(0.25), "0p25");
    EXPECT_EQ(angle_key(0.0), "0");

    // In binary the raw difference is not the double nearest 0.31, as the next assertion shows;
    // clean brings it back, so exact comparison works.
    EXPECT_EQ(clean(1.73 - 1.42), 0.31);
    EXPECT_NE(1.73 - 1.42, 0.31);

    EXPECT_EQ(to_number(Json("10")), 10.0);
    EXPECT_EQ(to_number(Json(" 0.25 ")), 0.25);
    EXPECT_EQ(to_number(Json(7)), 7.0);
    // Text must be a number from end to end and finite: trailing words, "nan" and the overflowing
    // "1e999" yield nothing. A boolean is not read as 1 or 0, nor null as zero.
    for (const Json& bad : {Json("ten"), Json(""), Json(true), Json(nullptr), Json("nan"), Json("1e999"),
                            Json("10 deg"), Json::array({1})}) {
        EXPECT_FALSE(to_number(bad).has_value()) << bad.dump();
    }

    // The criteria are named under any of the row's names, the texts joined in its order.
    EXPECT_EQ(stability::given::joined_text(Json{{"instrument", "2008"}, {"regulations", 5}, {"criteria", "IS Code"}},
                                            stability::figures::gz_criteria),
              "is code 2008");
    // With none of the names present the result is an empty string. In the case above, the text is
    // lower-cased, the number 5 is skipped because it is not text, and criteria comes before
    // instrument whatever order the object was written in.
    EXPECT_EQ(stability::given::joined_text(Json::object(), stability::figures::gz_criteria), "");
    // A blank name is no name.
    EXPECT_EQ(text_of_row(Json{{"ship", "  "}}, stability::figures::gz_ship_name), std::nullopt);
    EXPECT_EQ(text_of_row(Json{{"vessel", "B"}}, stability::figures::gz_ship_name), "B");
    EXPECT_EQ(yes(true), "yes");
    EXPECT_EQ(pass(false), "fail");
    EXPECT_NEAR(sin_deg(30.0), 0.5, 1e-15);
}

// ---------------------------------------------------------------------------
// Curve

TEST(CurveFit, NaturalSplineMatchesHandValues)
{
    // Through 0, 1, 0 at 0, 10, 20 the natural spline has m1 = -0.03, so on
    // the first interval S(x) = 0.15 x - 0.0005 x^3 and S(5) = 0.6875.
    const Curve c({{0.0, 0.0}, {10.0, 1.0}, {20.0, 0.0}});
    // m holds the second derivatives at the points. With both ends zero, the middle equation is
    // (20 / 3) m1 = -0.1 - 0.1, so m1 = -0.03.
    EXPECT_NEAR(c.m()[1], -0.03, 1e-15);
    EXPECT_DOUBLE_EQ(c.m()[0], 0.0);
    EXPECT_DOUBLE_EQ(c.m()[2], 0.0);
    EXPECT_NEAR(c(5.0), 0.6875, 1e-12);
    EXPECT_NEAR(c(15.0), 0.6875, 1e-12);
    EXPECT_DOUBLE_EQ(c(10.0), 1.0);
    // No slope was given, so slope0 stays empty and the first end is natural, with zero second
    // derivative.
    EXPECT_FALSE(c.slope0().has_value());
}

TEST(CurveFit, ClampedSplineLeavesTheFirstPointAtTheGivenSlope)
{
    const Curve c({{0.0, 0.0}, {10.0, 1.0}, {20.0, 1.0}}, 0.2);
    // With h = 10 the clamped end gives 2 m0 + m1 = 0.6 x (0.1 - 0.2) = -0.06, and the middle
    // point gives m0 + 4 m1 = 0.6 x (0 - 0.1) = -0.06, the last end still being natural. Solving
    // the pair gives -0.18 / 7 and -0.06 / 7.
    EXPECT_NEAR(c.m()[0], -0.18 / 7.0, 1e-15);  // -0.0257142...
    EXPECT_NEAR(c.m()[1], -0.06 / 7.0, 1e-15);  // -0.0085714...
    // At mid-interval the cubic is the mean of the ends less h squared / 16 x (m0 + m1): 0.5 +
    // 6.25 x 0.24 / 7 = 0.7143.
    EXPECT_NEAR(c(5.0), 0.5 + 1.5 / 7.0, 1e-12);
    EXPECT_NEAR((c(1e-6) - c(0.0)) / 1e-6, 0.2, 1e-6);
}

TEST(CurveFit, FewPointsEndsAndRepeatedAngles)
{
    // The points are given in descending order to show that the constructor sorts them; two points
    // make a straight line.
    const Curve line({{20.0, 0.4}, {10.0, 0.2}});
    EXPECT_EQ(line.x(), (std::vector<double>{10.0, 20.0}));  // sorted
    EXPECT_DOUBLE_EQ(line(15.0), 0.3);
    EXPECT_DOUBLE_EQ(line(25.0), 0.4);  // constant beyond the last angle
    EXPECT_DOUBLE_EQ(line(0.0), 0.2);   // and before the first

    // No points read as zero at any angle asked, and a single point as its own value, so
    // evaluating a sparse curve needs no check by the caller.
    EXPECT_DOUBLE_EQ(Curve({})(12.0), 0.0);
    EXPECT_DOUBLE_EQ(Curve({{5.0, 0.7}})(12.0), 0.7);

    // A repeated angle keeps the first point given and never divides by zero.
    const Curve dup({{0.0, 0.0}, {10.0, 0.2}, {10.0, 0.9}, {20.0, 0.3}, {30.0, 0.35}});
    // Five points go in and four stay: the second entry at 10 degrees is dropped, since a
    // zero-width interval would be a divisor in the fit.
    EXPECT_EQ(dup.size(), 4u);
    EXPECT_DOUBLE_EQ(dup(10.0), 0.2);
    EXPECT_TRUE(std::isfinite(dup(12.5)));

    // A NaN is refused on construction, before it can spread through the fit to every ordinate.
    EXPECT_THROW(Curve({{0.0, 0.0}, {10.0, std::nan("")}}), ValueError);
}

TEST(CurveFit, MaximumTakesTheLowestAngleOnATie)
{
    const Curve flat({{0.0, 0.3}, {10.0, 0.3}, {20.0, 0.3}});
    EXPECT_EQ(flat.maximum(), (std::pair<double, double>{0.0, 0.3}));
    // Over a part of the curve, the tie goes to the start of the range asked for, not to the start
    // of the curve.
    EXPECT_EQ(flat.maximum(5.0, 15.0).first, 5.0);

    const Curve hump({{0.0, 0.0}, {10.0, 1.0}, {20.0, 0.0}});
    const auto [angle, value] = hump.maximum();
    EXPECT_NEAR(angle, 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(value, 1.0);
    // A step of zero would never move the scan forward, so it is refused.
    EXPECT_THROW(hump.maximum(0.0, 20.0, 0.0), ValueError);

    // The scan reads the same values as evaluating the curve point by point.
    const Curve gz({{0.0, 0.0}, {12.0, 0.17}, {20.0, 0.36}, {30.0, 0.62}, {40.0, 0.78}, {50.0, 0.70}, {75.0, 0.02}},
                   0.63 / DEG_PER_RAD);
    // This loop repeats the default scan by hand: 75 degrees in steps of 0.01 is 7500 steps. Each
    // angle is worked from its index, not by adding steps, so rounding does not build up. A later
    // value must win by more than 1e-12, which leaves the lowest angle standing on a tie.
    std::pair<double, double> best{0.0, gz(0.0)};
    for (int i = 1; i <= 7500; ++i) {
        const double x = 0.0 + i * 0.01;
        if (gz(x) > best.second + 1e-12) {
            best = {x, gz(x)};
        }
    }
    // The pairs are compared exactly, so a faster scan must still visit the same angles and
    // compute the same bits.
    EXPECT_EQ(gz.maximum(), best);
}

TEST(CurveFit, CrossingsByScanAndBisection)
{
    const Curve falling({{60.0, 0.30}, {70.0, -0.10}});  // two points: a straight line
    // The line falls 0.40 m in 10 degrees, or 0.04 a degree, so 0.30 m is lost in 7.5 degrees: 60
    // + 7.5 = 67.5.
    EXPECT_NEAR(*falling.zero_after(60.0), 67.5, 1e-9);

    // A zero exactly at a scan step's end: the step starting above zero and
    // ending at zero is the crossing.
    const Curve at_step({{0.0, 0.1}, {10.0, -0.1}});
    // The ordinate is 0.1 - 0.02 x 5 = 0 at the very end of the step. A test that demanded a
    // negative value there would miss it.
    EXPECT_NEAR(*at_step.zero_after(0.0, 5.0), 5.0, 1e-9);

    const Curve loll({{0.0, 0.0}, {5.0, -0.04}, {15.0, 0.05}, {30.0, 0.3}});
    // The search starts at 0.5 degrees because the curve is also zero when upright, and that zero
    // is not the one wanted.
    const auto up = loll.zero_up_after(0.5);
    ASSERT_TRUE(up.has_value());
    EXPECT_GT(*up, 5.0);
    EXPECT_LT(*up, 15.0);
    // The root of the cubic has no simple hand value, so the test brackets it and then checks that
    // the curve vanishes there.
    EXPECT_NEAR(loll(*up), 0.0, 1e-9);

    const Curve positive({{0.0, 0.0}, {30.0, 0.5}, {60.0, 0.2}});
    EXPECT_FALSE(positive.zero_after(30.0).has_value());
    // An upward crossing needs the curve to be below zero first; being positive already at the
    // start does not count.
    EXPECT_FALSE(positive.zero_up_after(0.5).has_value());
    // An empty curve reads zero everywhere, yet that is not a crossing, so the result is empty.
    EXPECT_FALSE(Curve({}).zero_after(0.0).has_value());
}

// ---------------------------------------------------------------------------
// GZ row

TEST(GZRowChains, PrintedChainRoundsBeforeSubtracting)
{
    const GZRow row(30.0, 4.60, 4.60, 8.25, 8.25, 2);
    // KG sin 30 = 8.25 x 0.5 = 4.125, which rounds half up to 4.13, and 4.60 - 4.13 = 0.47.
    // Rounding only the final 0.475 would give 0.48, so the order of the steps shows in the
    // answer.
    EXPECT_DOUBLE_EQ(row.kg_sin_printed_m, 4.13);
    EXPECT_DOUBLE_EQ(*row.gz_printed_m, 0.47);
    EXPECT_NEAR(*row.gz_exact_m, 0.475, 1e-12);
    EXPECT_EQ(row.gz("printed"), row.gz_printed_m);
    EXPECT_EQ(row.gz("exact"), row.gz_exact_m);
    EXPECT_FALSE(row.given);

    // A stated GZ fills both chains as it stands; the zero KG beside it plays no part.
    const GZRow stated(40.0, std::nullopt, std::nullopt, 0.0, 0.0, 2, 0.62);
    EXPECT_TRUE(stated.given);
    EXPECT_EQ(stated.gz_printed_m, 0.62);
    EXPECT_EQ(stated.gz_exact_m, 0.62);

    // Without KN or a stated GZ both chains stay empty, so a missing figure cannot pass for a GZ
    // of zero or a negative one.
    const GZRow no_kn(40.0, std::nullopt, std::nullopt, 8.0, 8.0, 2);
    EXPECT_FALSE(no_kn.gz_printed_m.has_value());
    EXPECT_FALSE(no_kn.gz_exact_m.has_value());
}

// ---------------------------------------------------------------------------
// Areas

std::map<double, double> straight_points()
{
    // GZ rises 0.01 m a degree. Simpson's rules are exact on a straight line, so areas can be
    // checked as triangles: 0.5 x 30 x 0.3 / 57.3 = 0.0785.
    return {{0.0, 0.0}, {10.0, 0.1}, {20.0, 0.2}, {30.0, 0.3}, {40.0, 0.4}};
}

TEST(Areas, TabulatedOrdinatesToThirtyAndForty)
{
    AreaSet a(straight_points(), 40.0, DEG_PER_RAD, std::nullopt);
    EXPECT_NEAR(*a.to_30, 0.0785, 5e-5);
    EXPECT_NEAR(*a.to_upper, 0.1396, 5e-5);
    // The area from 30 degrees up is the difference of the two areas, 0.1396 - 0.0785 = 0.0611,
    // with no integration of its own.
    EXPECT_DOUBLE_EQ(*a.between, *a.to_upper - *a.to_30);
    // Four ordinates to 30 degrees take the second rule; the five to 40 take the first.
    EXPECT_EQ(a.mult_30, (std::vector<int>{1, 3, 3, 1}));
    EXPECT_EQ(a.mult_upper, (std::vector<int>{1, 4, 2, 4, 1}));
    EXPECT_TRUE(a.readings.empty());  // tabulated ordinates are not stored
    EXPECT_EQ(a.ordinate(20.0).second, "tabulated");
}

TEST(Areas, TenDegreeOrdinateBelowTheFirstTabulatedAngleIsTheTangentReading)
{
    const std::map<double, double> pts{{0.0, 0.0}, {12.0, 0.17}, {20.0, 0.32}, {30.0, 0.47}, {40.0, 0.52}};
    const double slope0 = 0.80 / DEG_PER_RAD;
    // The slope is GM / 57.3 per degree, so the fitted curve leaves the origin along the initial
    // tangent that the 10 degree reading is taken from.
    const Curve c({pts.begin(), pts.end()}, slope0);
    AreaSet a(pts, 40.0, DEG_PER_RAD, c, {}, slope0);
    ASSERT_EQ(a.readings.count(10.0), 1u);
    EXPECT_DOUBLE_EQ(a.readings.at(10.0).value, 0.14);  // 0.80 / 57.3 x 10 = 0.1396
    // A result of 0 from rfind at position 0 means the text starts with this. The sentence ends in
    // the cubic's own reading, which is left unpinned.
    EXPECT_EQ(a.readings.at(10.0).source.rfind("read off the drawn curve by the solver: the initial tangent's "
                                               "ordinate GM x 10/57.3 = 0.1396, read to 0.01 m; the fitted cubic reads ",
                                               0),
              0u);
    ASSERT_TRUE(a.to_30.has_value());
    EXPECT_EQ(a.ordinates_30.at(1), (std::pair<double, double>{10.0, 0.14}));

    // A reading handed in wins over the tangent.
    AreaSet stated(pts, 40.0, DEG_PER_RAD, c, {{10.0, {0.15, "read off the drawn curve by the question (gz_10_m)"}}},
                   slope0);
    // Readings handed in are keyed by angle, and index 1 of ordinates_30 is the 10 degree one:
    // 0.15 replaces the tangent's 0.14.
    EXPECT_EQ(stated.ordinates_30.at(1).second, 0.15);
}

TEST(Areas, FloodingAngleBelowFortyTakesQuarters)
{
    const std::map<double, double> pts = straight_points();
    // An upper limit of 36 degrees is cut into four steps of 9, keeping the five ordinates the
    // first rule needs.
    AreaSet a(pts, 36.0, DEG_PER_RAD, Curve({pts.begin(), pts.end()}));
    EXPECT_TRUE(a.below_40());
    EXPECT_EQ(a.upper_angles(), (std::vector<double>{0.0, 9.0, 18.0, 27.0, 36.0}));
    ASSERT_TRUE(a.to_upper.has_value());
    // None of the four quarter angles is tabulated, so each is read off the curve and stored as a
    // reading.
    EXPECT_EQ(a.readings.count(9.0) + a.readings.count(18.0) + a.readings.count(27.0) + a.readings.count(36.0), 4u);
    // No initial slope was passed, so the source names the natural cubic.
    EXPECT_EQ(a.readings.at(27.0).source, "read off the drawn curve (natural cubic through the tabulated ordinates)");
    // The spline through points on a line is that line, so the ordinates are 0.09, 0.18, 0.27 and
    // 0.36. The products sum to 2.16, and 2.16 x 3 / 57.3 = 0.1131.
    EXPECT_NEAR(*a.to_upper, 1.0 / 3.0 * 9.0 / 57.3 * (4 * 0.09 + 2 * 0.18 + 4 * 0.27 + 0.36), 1e-9);

    AreaSet forty(pts, 40.0, DEG_PER_RAD, std::nullopt);
    EXPECT_EQ(forty.upper_angles(), (std::vector<double>{0.0, 10.0, 20.0, 30.0, 40.0}));
}

TEST(Areas, AnOrdinateNotAvailableLeavesItsAreaNothing)
{
    // The 10 degree ordinate is left out and there is no curve to read it from. Both areas use it,
    // so both go, and their difference with them.
    AreaSet a({{0.0, 0.0}, {20.0, 0.2}, {30.0, 0.3}, {40.0, 0.4}}, 40.0, DEG_PER_RAD, std::nullopt);
    EXPECT_EQ(a.ordinate(10.0), (std::pair<std::optional<double>, std::string>{std::nullopt, "not available"}));
    EXPECT_FALSE(a.to_30.has_value());
    EXPECT_FALSE(a.to_upper.has_value());
    EXPECT_FALSE(a.between.has_value());
}

// ---------------------------------------------------------------------------
// Criteria

TEST(Criteria, SixRowsInOrderWithMarginsAndVerdict)
{
    AreaSet a(straight_points(), 40.0, DEG_PER_RAD, std::nullopt);
    const CriteriaVerdict v = criteria(0.15, 0.4, 40.0, &a, LOAD_LINE_1998);
    ASSERT_EQ(v.rows.size(), 6u);
    std::vector<std::string> keys;
    for (const auto& r : v.rows) {
        keys.push_back(r.key);
    }
    // Callers may index rows by position, as this file does, so the order is pinned as well as the
    // names.
    EXPECT_EQ(keys, (std::vector<std::string>{"area_0_30", "area_0_40", "area_30_40", "gz_30", "angle_max_gz", "gm"}));
    EXPECT_EQ(v.rows[1].label, "Area 0 to 40 deg");
    EXPECT_EQ(v.rows[2].label, "Area 30 to 40 deg");
    // GM exactly at its limit passes with a margin of nothing at all.
    EXPECT_EQ(v.row("gm")->margin, 0.0);
    EXPECT_EQ(v.row("gm")->pass, true);
    EXPECT_EQ(v.row("area_30_40")->pass, true);  // 0.0611 against 0.03
    EXPECT_EQ(v.complies, true);
    EXPECT_TRUE(v.undecided.empty());
    EXPECT_EQ(v.instrument, "MS (Load Line) Regulations 1998, MSN 1752(M)");

    // GM misses its limit of 0.15 by 0.001, and the maximum comes at 28 degrees, too early for
    // this instrument; the same 28 passes under IS_CODE_2008 below.
    const CriteriaVerdict low = criteria(0.149, 0.4, 28.0, &a, LOAD_LINE_1998);
    EXPECT_EQ(low.row("gm")->pass, false);
    EXPECT_EQ(low.row("angle_max_gz")->pass, false);
    EXPECT_EQ(low.complies, false);
    EXPECT_EQ(criteria(0.149, 0.4, 28.0, &a, IS_CODE_2008).row("angle_max_gz")->pass, true);
    // The last argument replaces the instrument's own GM limit; 0.30 would clear 0.15 easily.
    EXPECT_EQ(criteria(0.30, 0.4, 40.0, &a, LOAD_LINE_1998, 0.35).row("gm")->limit, 0.35);
}

TEST(Criteria, MissingValuesAreUndecidedNeverFailed)
{
    // A GM that passes proves nothing of the rows left undecided; one that
    // fails proves she does not comply.
    const CriteriaVerdict gm_only = criteria(0.5, std::nullopt, std::nullopt, nullptr, IS_CODE_2008);
    // complies has three states: true, false and empty. Empty means that no row failed but some
    // could not be judged.
    EXPECT_FALSE(gm_only.complies.has_value());
    EXPECT_EQ(criteria(0.1, std::nullopt, std::nullopt, nullptr, IS_CODE_2008).complies, false);
    EXPECT_EQ(gm_only.undecided,
              (std::vector<std::string>{"area_0_30", "area_0_40", "area_30_40", "gz_30", "angle_max_gz"}));
    EXPECT_FALSE(gm_only.rows[0].margin.has_value());
    // An undecided row is written as null, so a reader of the JSON cannot mistake it for a fail.
    EXPECT_TRUE(gm_only.rows[0].to_json().at("pass").is_null());

    const CriteriaVerdict none = criteria(std::nullopt, std::nullopt, std::nullopt, nullptr, IS_CODE_2008);
    EXPECT_FALSE(none.complies.has_value());

    // Flooding at 36 degrees calls for ordinates at 9, 18, 27 and 36, which the table lacks, and
    // no curve is passed to supply them.
    AreaSet flooded(straight_points(), 36.0, DEG_PER_RAD, std::nullopt);
    const CriteriaVerdict f = criteria(0.5, 0.4, 40.0, &flooded, LOAD_LINE_1998);
    EXPECT_EQ(f.rows[1].label, "Area 0 to 36 deg (the flooding angle)");
    EXPECT_EQ(f.rows[2].label, "Area 30 to 36 deg");
    EXPECT_FALSE(f.rows[1].value.has_value());  // no curve to read 9, 18, 27, 36 from
}

// ---------------------------------------------------------------------------
// The book and KN

TEST_F(GZData, InferShipByTheTablesThatCoverTheCondition)
{
    const Water salt(1.025);
    std::vector<std::string> notes;
    // Ship A's tables cover 15000 t, so her book is taken without a note, though nobody named her.
    auto a = infer_ship(Json::object(), 15000.0, std::nullopt, salt, notes);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->key(), "A");
    EXPECT_TRUE(notes.empty());

    auto b = infer_ship(Json::object(), 50000.0, std::nullopt, salt, notes);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->key(), "B");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "The condition lies outside Ship A's tables and inside Ship B's, so Ship B's book is read; "
                        "the question did not name the ship.");

    // infer_ship adds to the list it is given, so the note from the call above must go before the
    // list is checked for emptiness.
    notes.clear();
    // A displacement outside both ships' tables gives no ship and no note.
    EXPECT_FALSE(infer_ship(Json::object(), 500000.0, std::nullopt, salt, notes).has_value());
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(infer_ship(Json::object(), std::nullopt, 13.0, salt, notes)->key(), "B");
    notes.clear();
    // With neither displacement nor draught there is nothing to test against the tables, and the
    // choice falls to Ship A.
    EXPECT_EQ(infer_ship(Json::object(), std::nullopt, std::nullopt, salt, notes)->key(), "A");
}

TEST_F(GZData, InferShipTakesANamedBookUntested)
{
    const Water salt(1.025);
    std::vector<std::string> notes;
    // Unnamed, 15000 t led to Ship A above; a stated name settles the book whatever the
    // displacement.
    EXPECT_EQ(infer_ship(Json{{"ship", "B"}}, 15000.0, std::nullopt, salt, notes)->key(), "B");
    // A number is not a name, so the search goes on to the next key, and "Ship B" is understood as
    // well as "B".
    EXPECT_EQ(infer_ship(Json{{"ship", 7}, {"vessel", "Ship B"}}, 15000.0, std::nullopt, salt, notes)->key(), "B");
    // With no usable name at all, the choice goes back to the tables, and 15000 t gives Ship A.
    EXPECT_EQ(infer_ship(Json{{"ship", true}}, 15000.0, std::nullopt, salt, notes)->key(), "A");
    EXPECT_TRUE(notes.empty());

    // A name that is no book gives no book; the unit's reader notes her.
    EXPECT_FALSE(infer_ship(Json{{"book", "MV Nowhere"}}, 15000.0, std::nullopt, salt, notes).has_value());
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(unknown_ship_note(Json{{"book", "MV Nowhere"}}),
              "The question names ship 'MV Nowhere', which is not one of the books; only the figures the question "
              "supplies are used.");
    EXPECT_FALSE(book_ship(std::nullopt).has_value());
    EXPECT_FALSE(book_ship(std::string("oow")).has_value());  // ambiguous: refused, not raised
}

TEST_F(GZData, FindShipNotesAsItsSearchSays)
{
    // One search, two ways of speaking: the options alone decide the notes.
    const Water salt(1.025);
    // The text is the note written when Ship B is chosen by range. With the flag set, a draught at
    // odds with the chosen ship is noted too, as the cases at 2.00 m show against GZ_SHIP_SEARCH.
    const ShipSearch quiet{"Ship B by range.", true};
    struct Case {
        std::optional<std::string> named;
        std::optional<double> displacement_t;
        std::optional<double> draught_m;
        const ShipSearch* search;
        std::optional<std::string> key;
        std::string first_note;  // the start of the only note; empty for none
    };
    const Case cases[] = {
        {std::nullopt, 50000.0, std::nullopt, &quiet, "B", "Ship B by range."},
        {std::nullopt, 15000.0, 2.0, &quiet, "A", "The question states a draught of 2.00 m, but "},
        {std::nullopt, 15000.0, 2.0, &GZ_SHIP_SEARCH, "A", ""},
        {"A", 15000.0, 2.0, &quiet, "A", "The question states a draught of 2.00 m, but "},
        {"MV Nowhere", 15000.0, std::nullopt, &quiet, std::nullopt, ""},
        {"MV Nowhere", 15000.0, std::nullopt, &GZ_SHIP_SEARCH, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> notes;
        const auto ship = find_ship(c.named, c.displacement_t, c.draught_m, salt, *c.search, &notes);
        const std::string label = c.named.value_or("-") + " " + std::to_string(c.displacement_t.value_or(0.0));
        EXPECT_EQ(ship ? std::optional<std::string>(ship->key()) : std::nullopt, c.key) << label;
        if (c.first_note.empty()) {
            EXPECT_TRUE(notes.empty()) << label;
        } else {
            // ASSERT stops the test here, because the next line would index an empty list if no
            // note had been written.
            ASSERT_EQ(notes.size(), 1u) << label;
            EXPECT_EQ(notes[0].rfind(c.first_note, 0), 0u) << label << ": " << notes[0];
        }
        // Without a place for notes the same book is found.
        const auto again = find_ship(c.named, c.displacement_t, c.draught_m, salt, *c.search, nullptr);
        EXPECT_EQ(again.has_value(), ship.has_value()) << label;
    }
}

TEST_F(GZData, KNFromShipAOnDisplacementAndInFreshWater)
{
    const Ship a("A");
    const auto table = a.book().kn_values();
    // The entry is taken from the table itself, so it lands on a printed row without the test
    // holding a copy of the figure.
    const double W = cell_number(table->rows().at(2).at(0)).value();  // a printed row
    const KNSet kn = kn_from_book(a, W, std::nullopt, Water(1.025));
    EXPECT_EQ(kn.entered_on, "displacement_t");
    EXPECT_EQ(kn.source, table->name() + " entered on displacement_t = " + general(W) + " (a printed row)");
    ASSERT_EQ(kn.size(), table->column_key_values("kn_").size());
    EXPECT_TRUE(std::is_sorted(kn.angles.begin(), kn.angles.end()));
    for (std::size_t i = 0; i < kn.size(); ++i) {
        // The printed value is the exact one rounded half up to the table's decimals; the GZ rows
        // rely on having both.
        EXPECT_EQ(kn.printed[i], round_half_up(kn.exact[i], kn.decimals));
    }
    EXPECT_TRUE(kn.notes.empty());

    // Midway between two printed rows the interpolation fraction is 0.5, which the source text
    // must show as f = 0.5000.
    const double between = 0.5 * (W + cell_number(table->rows().at(3).at(0)).value());
    // Dividing by 1.025 gives the fresh water displacement whose salt water equivalent is the
    // midpoint again: W / 1.000 x 1.025.
    const KNSet fresh = kn_from_book(a, between / 1.025, std::nullopt, Water(1.0));
    EXPECT_NEAR(*fresh.entry_value, between, 1e-9);
    ASSERT_EQ(fresh.notes.size(), 1u);
    EXPECT_EQ(fresh.notes[0], "KN is a function of the underwater volume, so the table is entered on the salt water "
                              "equivalent displacement W / 1.000 x 1.025 = " +
                                  fixed(between, 1) + " t.");
    EXPECT_NE(fresh.source.find(" (f = 0.5000 between the bracketing rows)"), std::string::npos);

    // A stated draught does not stand in for the missing displacement; this table is entered on
    // displacement alone.
    EXPECT_THROW_MESSAGE(kn_from_book(a, std::nullopt, 8.0, Water(1.025)), TableError,
                         table->name() + " is entered on displacement and none is known");
}

TEST_F(GZData, KNFromShipBOnDraughtCarriesTheErrata)
{
    const Ship b("B");
    // The same fresh water that led to a conversion for Ship A changes nothing here: a draught
    // already fixes the underwater volume.
    const KNSet kn = kn_from_book(b, 60000.0, 13.0, Water(1.0));  // no water conversion on draught
    EXPECT_EQ(kn.entered_on, "draught_m");
    EXPECT_EQ(kn.decimals, 3);
    EXPECT_TRUE(kn.notes.empty());
    ASSERT_FALSE(kn.warnings.empty());
    bool kn40 = false;
    // Other warnings may be present, so the loop looks for one that both opens with the kept-value
    // wording and names the 40 degree column.
    for (const auto& w : kn.warnings) {
        kn40 = kn40 || (w.rfind("printed value kept:", 0) == 0 && w.find("kn_40deg_m") != std::string::npos);
    }
    EXPECT_TRUE(kn40);
    EXPECT_THROW_MESSAGE(kn_from_book(b, 60000.0, std::nullopt, Water(1.025)), TableError,
                         "shipB_kn_values is entered on draught and none is known");
    // A draught beyond the table is refused, not extrapolated.
    EXPECT_THROW(kn_from_book(b, std::nullopt, 2.0, Water(1.025)), OutOfRangeError);
}

TEST(StatedKN, MappingAndListForms)
{
    // Entries whose key is not an angle ("ten") or whose value is blank ("20") are dropped, text
    // such as "1.7" is read as a number, and the angles come out ascending.
    const auto mapped = kn_from_given(Json{{"kn_m", {{"30", 4.6}, {"10", "1.7"}, {"ten", 2.0}, {"20", ""}}}});
    ASSERT_TRUE(mapped.has_value());
    EXPECT_EQ(mapped->angles, (std::vector<double>{10.0, 30.0}));
    EXPECT_EQ(mapped->values, (std::vector<double>{1.7, 4.6}));
    EXPECT_EQ(mapped->how, "kn_m as a table keyed by angle");

    // The two angles under angles_deg cannot match three KN values, so that list is passed over
    // for heel_deg, which has three.
    const auto listed = kn_from_given(Json{{"angles_deg", {10, 20}}, {"heel_deg", {10, 20, 30}}, {"kn_m", {1.7, 3.3, 4.6}}});
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->angles, (std::vector<double>{10.0, 20.0, 30.0}));
    EXPECT_EQ(listed->how, "kn_m as a list against the stated angles");

    // A list with no angles beside it cannot be placed, so the result is empty and no spacing is
    // assumed.
    EXPECT_FALSE(kn_from_given(Json{{"kn_m", {1.7, 3.3}}}).has_value());
    EXPECT_FALSE(kn_from_given(Json{{"kn_m", 4.6}}).has_value());
    EXPECT_FALSE(kn_from_given(Json::object()).has_value());
}

}  // namespace
