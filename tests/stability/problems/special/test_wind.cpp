// The beam wind heel and the severe wind and rolling criterion.

#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"

#include "support/stages.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace stability;

namespace {

using testsupport::has_note_containing;
using testsupport::stage_numbers;

// Fixture for both wind solvers. The data directory must be set before the first test because
// ships' tables are read by the solver and, in one test, directly through Ship.
class Wind : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

// Returns the message of whatever solve throws, so that refusals can be compared as text. If
// nothing is thrown, the returned marker makes the comparison fail with a readable result.
std::string refusal(const char* id, const Json& given)
{
    try {
        (void)solve(id, given);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(solved)";
}

// Base question for the weather criterion. Corrected GM is 10.2 - 9.0 = 1.2 m, and the centre of
// the windage area stands 12 - 8.0 / 2 = 8 m above half the draught. The curve is steep at the
// start, so the steady wind lever meets it at a very small angle.
Json imo_question()
{
    return {{"displacement_t", 20000}, {"draught_moulded_m", 8.0}, {"km_m", 10.2},
            {"kg_solid_m", 9.0},       {"breadth_moulded_m", 32},  {"bilge_keel_area_m2", 40},
            {"waterline_length_m", 180}, {"projected_lateral_area_m2", 1000}, {"zcg_lateral_area_m", 12},
            {"x1", 0.9}, {"x2", 0.93}, {"k", 0.85}, {"s", 0.05},
            {"gz_curve", {{"0", 0}, {"10", 0.21}, {"20", 0.45}, {"30", 0.62}, {"40", 0.58}, {"50", 0.40}}}};
}

}  // namespace

TEST_F(Wind, TheBeamWindMomentAndTheResidualLevers)
{
    const Json out = solve("P-WIND", {{"ship", "A"}, {"displacement_t", 20000}, {"kg_m", 8.0}, {"draught_m", 8.0},
                                      {"windage_area_m2", 800}, {"centroid_above_waterline_m", 6.0}});
    // The centroid is given above the waterline, so half the draught is added: 6.0 + 8.0 / 2 =
    // 10.0 m. The moment of 388 t m over 20000 t gives the constant lever of 0.0194 m, and the
    // gust is 1.5 times the steady moment.
    EXPECT_NEAR(out["lever_m"].get<double>(), 10.0, 1e-12);
    EXPECT_NEAR(out["steady_wind_heeling_moment_tm"].get<double>(), 388.0, 1e-9);
    EXPECT_NEAR(out["gusting_wind_heeling_moment_tm"].get<double>(), 582.0, 1e-9);
    EXPECT_NEAR(out["wind_heeling_lever_m"].get<double>(), 0.0194, 1e-12);
    EXPECT_EQ(stage_numbers(out), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(has_note_containing(out, "The lever ADDS half the draught"));
    // Each residual is GZ less the constant lever, at every KN angle.
    EXPECT_NEAR(out["residual_gz_m"][0].get<double>(), std::round((out["gz_12_m"].get<double>() - 0.0194) * 1000) / 1000,
                1e-12);
    // The heel lies where GZ rises to the wind lever, before the first tabulated angle of 12
    // degrees. It is also the lower end of the range of positive stability, which is reported to a
    // tenth of a degree.
    const double heel = out["angle_of_steady_wind_heel_deg"].get<double>();
    EXPECT_GT(heel, 0.0);
    EXPECT_LT(heel, 12.0);
    EXPECT_EQ(out["range_of_positive_stability_deg"][0].get<double>(), std::round(heel * 10) / 10);
    EXPECT_GT(out["angle_of_vanishing_stability_deg"].get<double>(), out["angle_of_residual_max_gz_deg"].get<double>());
    EXPECT_FALSE(out.contains("angles_deg"));
    // The KM the book gives at her displacement, and the GM, are shown.
    const Json& km_stage = out["_working"][1];
    // The size is asserted before the lines are indexed. The first line holds the KM and the
    // second the GM, with the stated KG of 8.0 m taken off.
    ASSERT_EQ(km_stage["lines"].size(), 2u);
    const double km = out["km_m"].get<double>();
    EXPECT_EQ(km_stage["lines"][0]["result"], fixed(km, 3) + " m");
    EXPECT_EQ(km_stage["lines"][1]["label"], "GM = KM - KG");
    EXPECT_EQ(km_stage["lines"][1]["result"], fixed(km - 8.0, 3) + " m");
}

// Stages are skipped, not renumbered. A stated KM drops stage 2, a displacement that no book
// covers stops after stage 1, and a missing moment drops stage 4 because there is no lever to take
// from GZ.
TEST_F(Wind, WhatTheQuestionStatesDecidesTheStages)
{
    struct Case {
        const char* label;
        Json given;
        std::vector<int> stages;
    };
    const std::vector<Case> cases = {
        {"KM stated", {{"ship", "A"}, {"displacement_t", 14000}, {"kg_m", 7.5}, {"km_m", 8.2},
                       {"wind_heeling_moment_tm", 470}}, {1, 3, 4}},
        {"no book covers her", {{"displacement_t", 900000}, {"kg_m", 7.5}, {"wind_heeling_moment_tm", 470}}, {1}},
        {"no moment at all", {{"ship", "A"}, {"displacement_t", 14000}, {"kg_m", 7.5}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const Json out = solve("P-WIND", c.given);
        EXPECT_EQ(stage_numbers(out), c.stages) << c.label;
        // The GM key must exist in every case, even where its value can only be null.
        EXPECT_TRUE(out.contains("gm_m")) << c.label;
    }
    const Json column = solve("P-WIND", cases[0].given);
    EXPECT_TRUE(has_note_containing(column, "Book A's 'wind moment' column"));
    // A stated moment needs no area or centroid; it is simply divided by the displacement: 470 /
    // 14000 = 0.0336 m.
    EXPECT_NEAR(column["wind_heeling_lever_m"].get<double>(), 470.0 / 14000, 1e-12);
    EXPECT_NEAR(column["gm_m"].get<double>(), 0.7, 1e-12);
    const Json bookless = solve("P-WIND", cases[1].given);
    EXPECT_TRUE(bookless["gm_m"].is_null());
    EXPECT_FALSE(bookless.contains("gz_m"));
}

// A stated zero is a real answer, not a missing moment, so the heel is exactly 0. The loop guards
// against a division by the zero lever or moment: an infinity or NaN still counts as a number in
// the JSON object and would slip past a plain type check.
TEST_F(Wind, AZeroWindMomentLeavesHerUpright)
{
    const Json out = solve("P-WIND", {{"ship", "A"}, {"displacement_t", 14000}, {"kg_m", 7.5},
                                      {"wind_heeling_moment_tm", 0}});
    EXPECT_DOUBLE_EQ(out["angle_of_steady_wind_heel_deg"].get<double>(), 0.0);
    for (const auto& [key, value] : out.items()) {
        if (value.is_number()) {
            EXPECT_TRUE(std::isfinite(value.get<double>())) << key;
        }
    }
}

// Steady lever: 504 x 1000 x 8 / (1000 x 9.81 x 20000) = 0.0206 m, and the gust lever is 1.5 times
// that.
TEST_F(Wind, TheWeatherCriterionFigures)
{
    const Json out = solve("P-WIND-IMO", imo_question());
    EXPECT_NEAR(out["z_m"].get<double>(), 8.0, 1e-12);
    EXPECT_EQ(fmt(out["lw1_m"].get<double>(), 4), "0.0206");
    EXPECT_EQ(fmt(out["lw2_m"].get<double>(), 4), "0.0308");
    EXPECT_NEAR(out["lw2_m"].get<double>(), 1.5 * 504 * 1000 * 8 / (1000 * 9.81 * 20000), 1e-15);
    // OG is KG less draught, 9.0 - 8.0 = 1.0 m, and r = 0.73 + 0.6 x 1.0 / 8.0 = 0.805.
    EXPECT_NEAR(out["og_m"].get<double>(), 1.0, 1e-12);
    EXPECT_EQ(fmt(out["r"].get<double>(), 4), "0.8050");
    // C = 0.373 + 0.023 x 32 / 8 - 0.043 x 180 / 100 = 0.3876. The period is then 2 x 0.3876 x 32
    // / sqrt(1.2) = 22.65 s, which is why the corrected GM must be above zero.
    EXPECT_EQ(fmt(out["c"].get<double>(), 4), "0.3876");
    EXPECT_EQ(fmt(out["roll_period_s"].get<double>(), 2), "22.65");
    EXPECT_NEAR(out["phi1_deg"].get<double>(), 109 * 0.85 * 0.9 * 0.93 * std::sqrt(0.805 * 0.05), 1e-9);
    // No deck edge angle is stated, so the fixed 16 degrees stands alone as the limit.
    EXPECT_DOUBLE_EQ(out["phi0_limit_deg"].get<double>(), 16.0);
    EXPECT_FALSE(out.contains("programme"));
    // The note on the radical claims no agreement with a printed figure.
    const std::string working = out["_working"].dump();
    EXPECT_NE(working.find("while the formula takes the square root of r s, as worked above."), std::string::npos);
    EXPECT_EQ(working.find("gives the figure the worksheet prints"), std::string::npos);
}

// The limit is the smaller of 16 degrees and 80 % of the deck edge angle: 0.8 x 18 = 14.4.
// Exceeding it fails the criterion outright, but keeping within it settles only one part, so no
// overall verdict may appear until the areas are compared.
TEST_F(Wind, ThePhi0VerdictIsNeverAFullPassOnTheAngleAlone)
{
    struct Case {
        const char* label;
        Json extra;
        double limit;
        std::string heel;
        bool failed;
    };
    // With 2600 m2 of windage the steady lever is 0.0206 x 2.6, about 0.053 m. This curve reaches
    // that only between 20 and 30 degrees, well past 14.4.
    const Json tender = {{"0", 0}, {"10", 0.025}, {"20", 0.05}, {"30", 0.08}, {"40", 0.09}, {"50", 0.07}};
    const std::vector<Case> cases = {
        {"stiff, within 16", Json::object(), 16.0, "yes", false},
        {"deck edge at 18", {{"angle_deck_edge_immersion_deg", 18}}, 14.4, "yes", false},
        {"tender, beyond the deck edge limit",
         {{"angle_deck_edge_immersion_deg", 18}, {"gz_curve", tender}, {"projected_lateral_area_m2", 2600}},
         14.4, "no", true},
    };
    for (const Case& c : cases) {
        Json given = imo_question();
        // The update replaces a whole top-level value, so the tender curve takes the place of the
        // base curve and is not mixed with it.
        given.update(c.extra);
        const Json out = solve("P-WIND-IMO", given);
        EXPECT_DOUBLE_EQ(out["phi0_limit_deg"].get<double>(), c.limit) << c.label;
        EXPECT_EQ(out["complies_heel"], c.heel) << c.label;
        if (c.failed) {
            EXPECT_EQ(out["complies"], "no") << c.label;
            EXPECT_EQ(out["complies_bool"], false) << c.label;
        } else {
            EXPECT_FALSE(out.contains("complies")) << c.label;
            EXPECT_FALSE(out.contains("complies_bool")) << c.label;
            EXPECT_TRUE(has_note_containing(out, "area b against area a not assessed")) << c.label;
        }
    }
}

// Figures that cannot be worked are left out while the rest of the answer is kept. Without s there
// is no angle of roll, and without a crossing there is no angle of heel, but the limit depends on
// neither and stays.
TEST_F(Wind, WithoutACrossingOrAllFourFactorsTheseFiguresAreLeftOut)
{
    Json three = imo_question();
    three.erase("s");
    const Json out = solve("P-WIND-IMO", three);
    EXPECT_FALSE(out.contains("phi1_deg"));

    Json flat = imo_question();
    // A tender ship (GM 0.05 m) whose stated levers stay below lw1 throughout.
    flat["km_m"] = 9.05;
    // The highest lever here, 0.012 m, is below the steady wind lever of 0.0206 m.
    flat["gz_curve"] = {{"10", 0.005}, {"20", 0.01}, {"30", 0.012}};
    const Json none = solve("P-WIND-IMO", flat);
    EXPECT_FALSE(none.contains("phi0_deg"));
    EXPECT_TRUE(none.contains("phi0_limit_deg"));
}

TEST_F(Wind, ADraughtTheDisplacementContradictsIsSaidWithBothFigures)
{
    // Ship B floats at 10.11 m at 52000 t in salt water.
    struct Case {
        double draught;
        bool said;
    };
    // The values lie close on either side of the tolerance: differences of 0.04 and 0.05 m from
    // the book's 10.11 m pass in silence, while 0.06 m is reported. The shallower draught shows
    // that the difference counts in both directions.
    for (const Case& c : {Case{10.11, false}, Case{10.15, false}, Case{10.06, false}, Case{10.17, true},
                          Case{12.90, true}}) {
        SCOPED_TRACE(c.draught);
        const Json out = solve("P-WIND", {{"ship", "B"}, {"displacement_t", 52000}, {"kg_m", 10.8},
                                          {"draught_m", c.draught}, {"windage_area_m2", 3200},
                                          {"centroid_above_waterline_m", 8.0}});
        EXPECT_EQ(has_note_containing(
                      out, "The question states a draught of " + fixed(c.draught, 2) +
                               " m, but Ship B floats at 10.11 m at 52000 t in salt water (RD 1.025): the stated "
                               "draught and displacement do not describe one condition."),
                  c.said);
        // The KN is entered where the question's draught puts it, as before.
        EXPECT_TRUE(out.contains("gz_m"));
    }
}

// The book's note, gathered before any stage, opens the working; the erratum
// flag closes it; the second working on the fit leaves neither twice nor any
// of its own in the answer.
TEST_F(Wind, AnInferredBookAndAMisprintedKnAreEachSaidOnceWhereTheyBelong)
{
    // 13.05 m at 68476 t lies in Ship B's misprinted KN rows, outside Ship A's tables.
    const Json out = solve("P-WIND", {{"displacement_t", 68476}, {"kg_m", 10.8}, {"draught_m", 13.05},
                                      {"windage_area_m2", 3200}, {"centroid_above_waterline_m", 8.0}});
    // Pairs the opening words of a note with the key of the stage that must hold it.
    struct Case {
        const char* note;
        const char* stage_key;
    };
    for (const Case& c : {Case{"The condition lies outside Ship A's tables and inside Ship B's", "wind"},
                          Case{"ERRATUM FLAG:", "residual"}}) {
        SCOPED_TRACE(c.note);
        // Collects a stage key for every matching note, so a repeated note shows up as an extra
        // entry, even within one stage.
        std::vector<std::string> keys;
        for (const Json& s : out["_working"]) {
            for (const Json& n : s["notes"]) {
                if (n.get<std::string>().rfind(c.note, 0) == 0) {
                    keys.push_back(s["key"]);
                }
            }
        }
        // Comparing the whole list checks place and number together: one entry, with the right
        // key. A simple search would miss a duplicate left by the second working.
        EXPECT_EQ(keys, std::vector<std::string>{c.stage_key});
    }
    EXPECT_EQ(stage_numbers(out), (std::vector<int>{1, 2, 3, 4}));
    // The printed chain stays the answer.
    EXPECT_NEAR(out["angle_of_vanishing_stability_deg"].get<double>(), 36.2, 0.05);
}

// A curve without a crossing can still decide the heel. It fails if it stays below the wind lever
// up to the limit, and passes if its first angle is within the limit and already above the lever.
// If it starts beyond the limit or ends short of it, no verdict on the heel is given.
TEST_F(Wind, WhereTheStatedCurveGivesNoCrossingTheVerdictSaysWhy)
{
    // lw1 is 0.0206 m on the question's figures.
    struct Case {
        const char* label;
        Json curve;
        Json extra;
        const char* heel;      // complies_heel, or nothing
        bool failed;           // complies "no" and complies_bool false
        const char* sentence;  // a note the working carries
    };
    // The limits explain the choice of angles. The second curve ends at 15 degrees, just past
    // 14.4, so it still proves a failure; the last ends at 10, short of 16, and proves nothing. In
    // the fourth, the first angle of 20 lies beyond 16, so the crossing could be on either side of
    // the limit.
    const Case cases[] = {
        {"below lw1 at every angle to the limit", {{"10", 0.005}, {"20", 0.01}, {"30", 0.012}}, {{"km_m", 9.05}},
         "no", true,
         "The steady wind lever exceeds her righting lever up to 16 degrees: she would heel beyond the limit or "
         "capsize."},
        {"the same against a deck edge limit", {{"5", 0.002}, {"10", 0.004}, {"15", 0.006}},
         {{"km_m", 9.05}, {"angle_deck_edge_immersion_deg", 18}}, "no", true,
         "exceeds her righting lever up to 14.4 degrees"},
        {"stated without its origin, already above lw1", {{"10", 0.21}, {"20", 0.45}, {"30", 0.62}}, Json::object(),
         "yes", false,
         "phi0 lies below that angle"},
        {"without its origin, first angle beyond the limit", {{"20", 0.45}, {"30", 0.62}}, Json::object(), nullptr,
         false,
         "the stated curve does not decide the criterion"},
        {"ending short of the limit", {{"0", 0.0}, {"5", 0.004}, {"10", 0.008}}, {{"km_m", 9.05}}, nullptr, false,
         "the curve is too short to say where she would settle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Json given = imo_question();
        given.update(c.extra);
        // Set after the update so that each case's own curve replaces the base one, which starts
        // at the origin and would give a crossing.
        given["gz_curve"] = c.curve;
        const Json out = solve("P-WIND-IMO", given);
        // The angle itself is withheld even where the heel is judged to comply, because the curve
        // only bounds it.
        EXPECT_FALSE(out.contains("phi0_deg"));
        if (c.heel) {
            EXPECT_EQ(out["complies_heel"], c.heel);
        } else {
            EXPECT_FALSE(out.contains("complies_heel"));
        }
        if (c.failed) {
            EXPECT_EQ(out["complies"], "no");
            EXPECT_EQ(out["complies_bool"], false);
        } else {
            EXPECT_FALSE(out.contains("complies"));
            EXPECT_FALSE(out.contains("complies_bool"));
        }
        EXPECT_TRUE(has_note_containing(out, c.sentence));
    }
}

// Each case either drops a key or overrides one. KM 8.9 gives a GM of 8.9 - 9.0 = -0.1 m, and a
// centre at 4.0 m is exactly half the draught, which leaves a wind arm of zero and is refused as
// well.
TEST_F(Wind, RefusalsNameTheFigure)
{
    struct Case {
        const char* drop;
        Json set;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"km_m", nullptr, "km_m is not stated, and the weather criterion cannot be worked without it"},
        {"zcg_lateral_area_m", nullptr, "zcg_lateral_area_m is not stated"},
        {"bilge_keel_area_m2", nullptr, "bilge_keel_area_m2 is not stated"},
        {nullptr, {{"km_m", 8.9}}, "P-WIND-IMO needs a corrected GM above zero for the rolling period"},
        {nullptr, {{"zcg_lateral_area_m", 4.0}}, "P-WIND-IMO needs the centre of the windage area above half the draught"},
        {nullptr, {{"projected_lateral_area_m2", 0}},
         "projected_lateral_area_m2 = 0.0 m2 cannot be a windage area: she shows the wind at least a square metre"},
    };
    for (const Case& c : cases) {
        Json given = imo_question();
        if (c.drop) {
            given.erase(c.drop);
        }
        // The dropping cases hold null here, and updating an object from null would throw, so only
        // real objects are applied.
        if (c.set.is_object()) {
            given.update(c.set);
        }
        const std::string said = refusal("P-WIND-IMO", given);
        // Matches the start of the message only, so a case may give just the part that names the
        // figure.
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    }
    EXPECT_EQ(refusal("P-WIND", {{"kg_m", 7.0}}),
              "displacement_t is not stated, and the heel from the wind cannot be worked without it");
}

// Ship B's KN are entered on draught: a question that states her
// displacement alone is entered at the draught her book gives for it, and
// says so; her KM is a stated KB + BM where she gives one.
TEST_F(Wind, ADisplacementAloneEntersADraughtEnteredKnAtTheBooksDraught)
{
    const stability::Ship ship("B");
    const double W = 40000.0;
    // The book's own draught at this displacement, in salt water. Stating it outright must give
    // the same GZ values as leaving it out, which shows where the solver gets its entry to the KN
    // table.
    const double draught = *ship.at_displacement(W, stability::Water(1.025)).tmd_m;
    const Json alone = solve("P-WIND", {{"ship", "B"}, {"displacement_t", W}, {"kg_m", 12.0}});
    const Json stated = solve("P-WIND", {{"ship", "B"}, {"displacement_t", W}, {"kg_m", 12.0}, {"draught_m", draught}});
    EXPECT_EQ(alone["gz_m"], stated["gz_m"]);
    EXPECT_TRUE(has_note_containing(alone, "No draught is stated (draught_m): her KN table is entered on draught"));

    // With the parts stated, KM is 6.0 + 7.5 = 13.5 m and takes precedence over the book, so GM is
    // 13.5 - 12.0 = 1.5 m.
    const Json parts = solve("P-WIND", {{"ship", "B"}, {"displacement_t", W}, {"kg_m", 12.0}, {"kb_m", 6.0},
                                        {"bm_m", 7.5}});
    EXPECT_NEAR(parts["km_m"].get<double>(), 13.5, 1e-12);
    EXPECT_NEAR(parts["gm_m"].get<double>(), 1.5, 1e-12);
}
