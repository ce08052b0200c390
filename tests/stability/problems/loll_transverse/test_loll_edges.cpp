// The transverse solver at its edges: the double-bottom transfer's one
// fraction, nothing published past a box's deck edge, a box that cannot
// float, a loll beyond the deck edge, the over-capacity note and the lines
// whose words must agree with their own figures. Each row's figures are
// worked by hand in its comment.

#include "loll_fixture.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace stability;
using testsupport::has_line;
using testsupport::has_note_containing;
using testsupport::line_copy;
using testsupport::stage_copy;

namespace {

double number(const Json& r, const char* key) { return r.at(key).get<double>(); }

/// A box of the given size at a draught, with the rest of the question.
Json box(double length, double breadth, double depth, double draught, Json extra)
{
    Json g = {{"box_length_m", length}, {"box_breadth_m", breadth}, {"box_depth_m", depth}, {"draught_m", draught}};
    for (const auto& [key, value] : extra.items()) {
        g[key] = value;
    }
    return g;
}

/// 100 x 20 x 10 m at 6 m, KG 7.0, discharging 50 t from a 20 m head to a
/// 4 m stow, with the rest of the lift.
Json discharge(Json lift)
{
    Json g = {
        {"kg_m", 7.0}, {"derrick_head_kg_m", 20.0}, {"weight_t", 50.0}, {"stow_kg_m", 4.0}, {"operation", "discharge"}};
    for (const auto& [key, value] : lift.items()) {
        g[key] = value;
    }
    return box(100, 20, 10, 6.0, g);
}

class LollEdges : public ::testing::Test {
protected:
    lolltest::Books books;

    Json solve(const std::string& id, const Json& given) const { return books.solve(id, given); }

    /// The fixture's Ship A at 13000 t (KM 8.47 read direct), KG 7.2, moving
    /// liquid between the two DB tanks of about 200 m3 (i 300 and 310 m4).
    Json transfer(Json fraction) const
    {
        Json t = {{"volume_m3", 200.0}, {"rd", 1.025}, {"tank_depth_m", 1.2}, {"tcg_m", 4.5}, {"to_side", "port"}};
        if (!fraction.is_null()) {
            t["fraction"] = fraction;
        }
        return solve("P-LIST-DISTRIB", {{"ship", "A"}, {"displacement_t", 13000.0}, {"kg_m", 7.2}, {"transfer", t}});
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The double-bottom transfer: one fraction for the weight, the levels and
// the free surfaces.

TEST_F(LollEdges, OneFractionForTheWeightTheLevelsAndTheFreeSurfaces)
{
    struct Row {
        const char* what;
        Json fraction;
        double weight, gm, heel;
        bool slack, half_label;
    };
    // Half a tank: w = 200 x 0.5 x 1.025 = 102.5 t, from Kg 0.9 to Kg 0.3:
    // KG = 7.2 - 102.5 x 0.6 / 13000 = 7.19527; both slack, FSM (300 + 310)
    // x 1.025 = 625.25 t m, FSC 0.04810; GM = 8.47 - 7.24337 = 1.22663;
    // heel = atan(102.5 x 9 / (13000 x 1.22663)) = 3.311 degrees.
    // The whole tank: w = 205 t from Kg 0.6 to Kg 0.6, KG 7.2, no free
    // surface; GM 1.27, heel = atan(1845 / (13000 x 1.27)) = 6.376 degrees.
    const Row rows[] = {
        {"no fraction", Json(), 102.5, 1.226635, 3.310905, true, true},
        {"fraction 0", 0.0, 102.5, 1.226635, 3.310905, true, true},
        {"fraction 0.5", 0.5, 102.5, 1.226635, 3.310905, true, false},
        {"whole tank", 1.0, 205.0, 1.27, 6.376374, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Json r = transfer(row.fraction);
        const Json s = stage_copy(r, "dbtransfer");
        EXPECT_NEAR(number(r, "transferred_t"), row.weight, 1e-9);
        EXPECT_NEAR(number(r, "gm_m"), row.gm, 1e-6);
        EXPECT_NEAR(number(r, "heel_deg"), row.heel, 1e-5);
        EXPECT_EQ(r.contains("fsm_tm"), row.slack);
        EXPECT_EQ(has_note_containing(s, "Both tanks are slack"), row.slack);
        EXPECT_EQ(has_note_containing(s, "neither has a free surface"), !row.slack);
        const std::string label = "Weight transferred = volume x fraction x RD";
        EXPECT_EQ(has_line(s, label + " (no fraction stated: half a tank taken)"), row.half_label);
        EXPECT_EQ(has_line(s, label), !row.half_label);
    }
}

TEST_F(LollEdges, ATransferFractionOutsideNoughtToOneIsRefused)
{
    EXPECT_THROW_MESSAGE(transfer(1.2), ValueError,
                         "A transfer fraction of 1.2 is outside 0 to 1; state it as a fraction of the tank (0.5 for "
                         "half a tank).");
    EXPECT_THROW_MESSAGE(transfer(-0.5), ValueError,
                         "A transfer fraction of -0.5 is outside 0 to 1; state it as a fraction of the tank (0.5 for "
                         "half a tank).");
}

TEST_F(LollEdges, ATransferOfMoreThanTheTankHoldsIsRefusedInTheSharedWords)
{
    auto moved = [&](double weight) {
        const Json t = {{"weight_t", weight}, {"volume_m3", 200.0}, {"rd", 1.025}, {"tank_depth_m", 1.2},
                        {"tcg_m", 4.5},       {"to_side", "port"}};
        return solve("P-LIST-DISTRIB", {{"ship", "A"}, {"displacement_t", 13000.0}, {"kg_m", 7.2}, {"transfer", t}});
    };
    // 200 m3 x 1.025 = 205.0 t: all of it moves, the whole tank.
    EXPECT_NEAR(number(moved(205.0), "gm_m"), 1.27, 1e-6);
    EXPECT_THROW_MESSAGE(moved(230.0), ValueError,
                         "The weight transferred cannot be moved: the tank holds 200 m3 x 1.025 = 205.0 t and the "
                         "question draws 230.0 t from it, 25.0 t more than it can contain (an erratum in the question; "
                         "the tank is slack either way).");
}

// ---------------------------------------------------------------------------
// A box heeled past her deck edge publishes no heel, in every route.

TEST_F(LollEdges, NoHeelIsPublishedPastABoxsDeckEdge)
{
    struct Row {
        const char* what;
        const char* id;
        const char* stage;
        Json given;
        const char* heel_label;
        const char* beyond;  // the deck-edge sentence, or null when she stays inside it
        double heel;
    };
    const Json lift = {
        {"kg_m", 6.9}, {"derrick_head_kg_m", 20.0}, {"weight_t", 150.0}, {"operation", "load"}, {"breadth_m", 18.0}};
    Json far = lift;
    far["quay_tcg_m"] = 15.0;
    Json near = lift;
    near["quay_tcg_m"] = 1.0;
    const Json db = {{"kg_m", 7.0},
                     {"transfer", {{"weight_t", 150.0}, {"tcg_m", 8.0}, {"tank_depth_m", 1.2}, {"to_side", "port"}}}};
    // 100 x 18 x 6.5 m at 6.0 m, W 11070 t. Loading 150 t: W 11220 t, d =
    // 11220 / (1800 x 1.025) = 6.0813 m, deck edge atan(0.4187 / 9) = 2.66
    // degrees; KG (11070 x 6.9 + 150 x 20) / 11220 = 7.0751, KM 7.4805, GM
    // 0.4054. At 15 m: atan(2250 / 11220 / 0.4054) = 26.32 degrees, beyond;
    // at 1 m: atan(150 / 11220 / 0.4054) = 1.889 degrees, inside.
    // The transfer at 6.0 m: deck edge atan(0.5 / 9) = 3.18 degrees; KG
    // 7.0 - 150 x 0.6 / 11070 = 6.99187, GM 0.50813, heel atan(2400 /
    // (11070 x 0.50813)) = 23.11 degrees, beyond.
    const Row rows[] = {
        {"lift, 15 m out", "P-LIST-DERRICK", "lift", box(100, 18, 6.5, 6.0, far), "Heel = arctan(GG_H / GM)",
         "the formula gives 26.32 degrees, beyond deck-edge immersion at 2.66 degrees; it no longer holds there, only "
         "the cross curves can give the list",
         0.0},
        {"lift, 1 m out", "P-LIST-DERRICK", "lift", box(100, 18, 6.5, 6.0, near), "Heel = arctan(GG_H / GM)", nullptr,
         1.888977},
        {"transfer", "P-LIST-DISTRIB", "dbtransfer", box(100, 18, 6.5, 6.0, db), "Heel = arctan(moment / (W x GM))",
         "the formula gives 23.11 degrees, beyond deck-edge immersion at 3.18 degrees; it no longer holds there, only "
         "the cross curves can give the list",
         0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Json r = solve(row.id, row.given);
        const Json line = line_copy(stage_copy(r, row.stage), row.heel_label);
        ASSERT_FALSE(line.is_null());
        if (row.beyond) {
            EXPECT_EQ(line["result"], row.beyond);
            for (const char* key : {"list_deg", "heel_deg", "max_heel_deg", "heeled_draught_m", "list_side"}) {
                EXPECT_FALSE(r.contains(key)) << key;
            }
        } else {
            EXPECT_NEAR(number(r, "list_deg"), row.heel, 1e-5);
            EXPECT_TRUE(r.contains("heeled_draught_m"));
        }
    }
}

// ---------------------------------------------------------------------------
// A box at or above her depth cannot float: refused as the bilging unit
// refuses it.

TEST_F(LollEdges, ABoxAtOrAboveHerDepthIsRefusedInTheBilgingUnitsWords)
{
    struct Row {
        double depth, draught;
        const char* message;
    };
    const Row rows[] = {
        {6.0, 7.0, "the draught of 7 m is not below the depth of 6 m: the deck would be under water before any damage"},
        {7.0, 7.0, "the draught of 7 m is not below the depth of 7 m: the deck would be under water before any damage"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.depth);
        EXPECT_THROW_MESSAGE(solve("P-LOLL", box(100, 20, row.depth, row.draught, {{"kg_m", 5.0}})), ValueError,
                             row.message);
        const Json bilged = {{"length_m", 100.0},    {"breadth_m", 20.0},
                             {"depth_m", row.depth}, {"draught_m", row.draught},
                             {"kg_m", 5.0},          {"compartment", {{"length_m", 20.0}, {"position", "amidships"}}}};
        EXPECT_THROW_MESSAGE(stability::solve("P-BILGE-MID", bilged), ValueError, row.message);
    }
    // Loaded past her depth: 100 x 20 x 6.5 m at 6.0 m (12300 t) takes 1100 t,
    // W 13400 t, d = 13400 / (2000 x 1.025) = 6.537 m.
    EXPECT_THROW(
        solve("P-LOLL", box(100, 20, 6.5, 6.0, {{"kg_m", 5.0}, {"weights", {{{"w_t", 1100.0}, {"kg_m", 3.0}}}}})),
        ValueError);
    // Just below the depth she is worked.
    EXPECT_NO_THROW(solve("P-LOLL", box(100, 20, 7.0, 6.99, {{"kg_m", 5.0}})));
}

// ---------------------------------------------------------------------------
// A loll beyond the deck edge is dangerous, and a negative moment there
// capsizes.

TEST_F(LollEdges, ALollBeyondTheDeckEdgeHasItsVerdictAndACapsizingMoment)
{
    struct Row {
        double depth;
        const char* loll;
        const char* moment_label;
        double moment;
    };
    // 100 x 20 m at 6 m, KG 8.7: KB 3, BM 5.5556, KM 8.5556, GM -0.1444; the
    // loll atan(sqrt(2 x 0.1444 / 5.5556)) = 12.85 degrees. Depth 7 m: the
    // deck edge atan(1 / 10) = 5.71 degrees, so the loll lies beyond it; GZ
    // there sin 5.71 x (-0.14 + 0.5 x 5.56 x 0.01) = -0.01116 m, x 12300 t =
    // -137.3 t m. Depth 10 m: the deck edge atan(4 / 10) = 21.80 degrees, the
    // loll inside it, GZ sin 21.80 x (-0.14 + 0.5 x 5.56 x 0.16) = +0.1132 m.
    const Row rows[] = {
        {7.0, "She lolls beyond the deck edge (5.71 degrees): the condition is dangerous.",
         "Capsizing moment at 5.71059 degrees = W x GZ", -137.3},
        {10.0, "12.85 degrees, either side", "Righting moment at 21.8014 degrees = W x GZ", 1392.4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.depth);
        const Json r = solve("P-LOLL", box(100, 20, row.depth, 6.0, {{"kg_m", 8.7}}));
        const Json answer = stage_copy(r, "answer");
        EXPECT_TRUE(has_line(answer, "Angle of loll", row.loll));
        const Json moment = line_copy(answer, row.moment_label);
        ASSERT_FALSE(moment.is_null());
        EXPECT_EQ(moment["result"], fixed(row.moment, 1) + " t m");
        EXPECT_FALSE(has_line(answer, row.moment < 0.0 ? "Righting moment at 5.71059 degrees = W x GZ"
                                                       : "Capsizing moment at 21.8014 degrees = W x GZ"));
    }
}

// ---------------------------------------------------------------------------
// Pressing up over a tank's capacity takes the note every unit gives.

TEST_F(LollEdges, PressingUpOverTheCapacityTakesTheSharedNote)
{
    auto pressed = [&](double weight) {
        return stage_copy(solve("P-LOLL", box(100, 20, 10, 6.0,
                                              {{"kg_m", 8.7},
                                               {"press_up",
                                                {{"tank", "No. 2 DB"},
                                                 {"volume_m3", 242.4},
                                                 {"weight_t", weight},
                                                 {"rd", 1.0},
                                                 {"kg_m", 0.6},
                                                 {"moment_of_inertia_m4", 1200.0}}}})),
                          "press_up");
    };
    // 242.4 m3 x 1.000 = 242.4 t; 300 t is 57.6 t more.
    EXPECT_TRUE(has_note_containing(pressed(300.0),
                                    "The tank holds 242.4 m3 x 1.000 = 242.4 t and the question puts 300.0 t "
                                    "into it, 57.6 t more than it can contain (an erratum in the question; the "
                                    "weight is worked as stated)."));
    EXPECT_FALSE(has_note_containing(pressed(200.0), "The tank holds"));
}

// ---------------------------------------------------------------------------
// Lines whose words agree with their figures.

TEST_F(LollEdges, EachLineSaysWhatItsFiguresShow)
{
    // 100 x 20 x 10 m at 6 m: W 12300 t, KM 8.5556 m.
    const Json at_rest = {{"km_m", 8.0}, {"km_constant", true}, {"kg_m", 8.0}, {"displacement_t", 10000.0}};
    EXPECT_TRUE(has_line(stage_copy(solve("P-LOLL", at_rest), "answer"), "GM",
                         "+0.0000 m, zero: she is in neutral equilibrium upright"));

    // KG 7.0, GM 1.5556: 60 t at 5 m to starboard, W 12360 t; the list is
    // an angle, arctan(GG_H / GM), never a tangent.
    const Json listed = solve(
        "P-LOLL",
        box(100, 20, 10, 6.0,
            {{"kg_m", 7.0}, {"weights", {{{"w_t", 60.0}, {"kg_m", 7.0}, {"tcg_m", 5.0}, {"side", "starboard"}}}}}));
    const Json list = line_copy(stage_copy(listed, "answer"), "List = arctan(GG_H / GM)");
    ASSERT_FALSE(list.is_null());
    EXPECT_EQ(list["expression"].get<std::string>().rfind("arctan(", 0), 0u);
    EXPECT_FALSE(has_line(stage_copy(listed, "answer"), "tan(list) = GG_H / GM"));

    // Allowed at 3 degrees: 12300 x 1.5556 x tan 3 = 1002.7 t m, above the
    // 600 t m present: nothing to move.
    const Json within = solve("P-LIST-TRANSFER", box(100, 20, 10, 6.0,
                                                     {{"kg_m", 7.0},
                                                      {"present_listing_moment_tm", 600.0},
                                                      {"max_list_deg", 3.0},
                                                      {"transfer_distance_m", 11.0}}));
    EXPECT_TRUE(has_line(stage_copy(within, "transfer"), "Change of listing moment required",
                         "none: 600.0 t m is within the 1002.7 t m allowed"));
    for (const char* key : {"change_in_listing_moment_tm", "moment_to_shift_tm", "ballast_to_transfer_t"}) {
        EXPECT_EQ(number(within, key), 0.0) << key;
    }

    // Discharging 50 t from a 20 m head to a 4 m stow, 15 m out: KG 7.0 +
    // 50 x 16 / 12300 = 7.06504, GM 1.49051; allowed at 2 degrees 12300 x
    // 1.49051 x tan 2 = 640.2 t m; moment to shift 750 - 640.2 = 109.8 t m,
    // 10.98 t over 10 m.
    const Json lift = solve("P-LIST-DERRICK",
                            discharge({{"quay_tcg_m", 15.0}, {"max_list_deg", 2.0}, {"transfer_distance_m", 10.0}}));
    const Json shift = line_copy(stage_copy(lift, "lift"), "Moment to shift = heeling moment - allowed moment");
    ASSERT_FALSE(shift.is_null());
    EXPECT_EQ(shift["expression"], "750.0 - 640.2");
    EXPECT_EQ(shift["result"], "109.8 t m");
    EXPECT_TRUE(has_line(stage_copy(lift, "lift"), "Ballast to transfer = moment to shift / distance", "11.0 t"));

    // A slack tank whose weight is already aboard shows its FSM alone: i =
    // 20 x 12^3 / 12 = 2880 m4, x 0.95 = 2736.0 t m.
    const Json slack = solve(
        "P-FSE", box(100, 20, 10, 6.0,
                     {{"kg_m", 7.0}, {"tank", {{"length_m", 20.0}, {"breadth_m", 12.0}, {"liquid_rd", 0.95}}}}));
    const Json row = line_copy(stage_copy(slack, "final"), "  slack tank");
    ASSERT_FALSE(row.is_null());
    EXPECT_EQ(row["expression"], "");
    EXPECT_EQ(row["result"], "FSM +2736.0 t m");
}

TEST_F(LollEdges, AZeroHeelHasNoSide)
{
    // No lever: the lift heels her 0 degrees, to neither side.
    const Json lift = solve("P-LIST-DERRICK", discharge({{"quay_tcg_m", 0.0}, {"quay_side", "port"}}));
    EXPECT_EQ(number(lift, "list_deg"), 0.0);
    EXPECT_FALSE(lift.contains("heel_side"));
    // Tanks on the centreline: no moment, no side.
    const Json db = solve(
        "P-LIST-DISTRIB",
        box(100, 20, 10, 6.0,
            {{"kg_m", 7.0},
             {"transfer", {{"weight_t", 100.0}, {"tcg_m", 0.0}, {"tank_depth_m", 1.2}, {"to_side", "port"}}}}));
    EXPECT_TRUE(has_line(stage_copy(db, "dbtransfer"), "Heel = arctan(moment / (W x GM))", "0.00 degrees"));
    EXPECT_FALSE(db.contains("list_side"));
}
