// The final-draughts solver on small fixture books (trim_fixture.h).

#include "trim_fixture.h"

#include "stability/errors.h"
#include "stability/problems/trim_lcb/trim_lcb.h"
#include "stability/problems/trim_lcb/trim_solver.h"
#include "stability/registry.h"

#include "support/stages.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stability;

namespace {

using testsupport::expression_of;
using testsupport::has_note;
using testsupport::line_of;
using testsupport::result_of;
using testsupport::stage_ref;

// Fetches one number from the results by key. A missing key is recorded as a non-fatal failure
// that names the key, and NaN is returned: a NaN fails every EXPECT_NEAR and EXPECT_DOUBLE_EQ it
// reaches, so the test runs on and still cannot pass by accident. A key that is present but holds
// text or null makes the JSON library throw instead.
double figure(const Json& results, const std::string& name)
{
    EXPECT_TRUE(results.contains(name)) << name;
    return results.value(name, std::nan(""));
}

// Builds the question used by the worked example. A nested list of string-and-value pairs becomes
// a JSON object and a list of such objects becomes an array, so the brace depth under "weights"
// matters. Weights are signed: cargo is loaded at +800 t and ballast discharged at -200 t, giving
// 21189 + 800 - 200 = 21789 t. Many expected figures below rest on these values, so changing one
// means reworking them.
Json built_in_example()
{
    return {{"lbp_m", 137.5},
            {"water_rd", 1.025},
            {"initial_displacement_t", 21189.0},
            {"lcg_initial_foap_m", 68.4},
            {"weights",
             {{{"name", "cargo"}, {"w_t", 800.0}, {"lcg_foap_m", 50.0}},
              {{"name", "ballast"}, {"w_t", -200.0}, {"lcg_foap_m", 80.0}}}}};
}

// Runs the solver on the fixture books and looks at two layers of its answer: flat top-level
// figures, and "_working", an ordered array of stages that each carry lines, notes, table reads
// and results. GoogleTest builds a fresh fixture object for each test, so each one has its own
// Books member. The expected figures lean on a few table points: 9.0 m goes with 19420 t and LCB
// 69.50 m, 10.0 m with 21789 t and LCB 68.71 m.
class TrimSolve : public ::testing::Test {
protected:
    trimtest::Books books;
    // Lends the store to the solver as a raw pointer; the books member keeps ownership and
    // outlives the call.
    Json solve(const Json& given) { return problems::trim::solve(given, books.store.get()); }
};

// ---------------------------------------------------------------------------
// The worked example

TEST_F(TrimSolve, WorkedExampleFigures)
{
    const Json r = solve(built_in_example());
    // Every term is a whole number of tonnes, so the sum is exact in a double and needs no
    // tolerance.
    EXPECT_DOUBLE_EQ(figure(r, "displacement_final_t"), 21789.0);
    // Sum of moments over sum of weights: (21189 x 68.4 + 800 x 50 - 200 x 80) / 21789 = 1473327.6
    // / 21789 = 67.61795.
    EXPECT_NEAR(figure(r, "lcg_final_foap_m"), 67.61795, 1e-5);
    EXPECT_NEAR(figure(r, "tmd_final_m"), 10.0, 1e-9);
    EXPECT_NEAR(figure(r, "lcb_final_foap_m"), 68.71, 1e-9);
    // LCB less LCG: 68.71 - 67.61795 = 1.09205. Levers are measured forward of the after
    // perpendicular, so a positive BG puts G abaft B and she trims by the stern.
    EXPECT_NEAR(figure(r, "bg_m"), 1.092, 0.0005);
    EXPECT_EQ(r["problem"], "P-TRIM-LCB");
    EXPECT_EQ(r["programme"], "forward");
    EXPECT_EQ(r["trim_direction"], "by the stern");
    EXPECT_EQ(r["trim_cm"], r["trim_final_cm"]);  // alias
    // Fixes the sign convention: trim is aft draught less forward draught, so it is positive by
    // the stern. It also ties the two final draughts to the trim they were apportioned from.
    EXPECT_NEAR(figure(r, "draught_aft_final_m") - figure(r, "draught_fwd_final_m"), figure(r, "trim_final_m"),
                1e-9);
    // The ten regular stages are listed even when some are skipped. Extras such as the clearance
    // add entries beyond these ten.
    EXPECT_EQ(r["_working"].size(), 10u);  // no extra stage
}

TEST_F(TrimSolve, WorkedExampleStages)
{
    const Json r = solve(built_in_example());
    const Json& read = stage_ref(r, "read");
    EXPECT_EQ(result_of(read, "Ship"), "Ship A (no ship named; the MCA Ship A book is the default), table "
                                       "shipA_hydrostatics");
    EXPECT_EQ(result_of(read, "LBP"), "137.50 m (from the question)");
    EXPECT_EQ(result_of(read, "Water, initial"), "salt water (RD 1.025); the salt water columns read direct");
    // No second water is stated, so the stage has no line for it; line_of gives nullptr for a
    // label that is not there.
    EXPECT_EQ(line_of(read, "Water, final"), nullptr);
    EXPECT_EQ(result_of(read, "Initial displacement"), "21189.0 t (given)");
    EXPECT_EQ(result_of(read, "  cargo"), "+800.0 t at 50.00 m foap");
    EXPECT_TRUE(read["notes"].empty());

    const Json& tmd = stage_ref(r, "tmd");
    // A skipped stage stays in the working with its flag set, and its first note says why. Readers
    // of the working can therefore look up any regular stage by key.
    EXPECT_TRUE(tmd["skipped"].get<bool>());
    EXPECT_EQ(tmd["notes"][0], "The displacement is given rather than the draughts; the true mean draught is read "
                               "from the table at stage 3.");
    const Json& new_draught = stage_ref(r, "new_draught");
    EXPECT_TRUE(new_draught["skipped"].get<bool>());

    const Json& initial = stage_ref(r, "initial");
    // One read is enough here: entering the table on displacement gives the draught together with
    // the other hydrostatics.
    EXPECT_EQ(initial["table_reads"].size(), 1u);
    EXPECT_EQ(initial["table_reads"][0]["purpose"], "initial hydrostatics, entered on displacement");
    EXPECT_NE(line_of(initial, "Draught at this displacement"), nullptr);
    EXPECT_NE(line_of(initial, "Initial trim = W x (LCB - LCG) / MCTC"), nullptr);

    const Json& moments = stage_ref(r, "moments");
    // The two leading spaces are part of the label. They mark the lines for single items, as
    // against the unindented totals, and line lookups need them.
    EXPECT_EQ(expression_of(moments, "  Initial condition"), "+21189.0 t x 68.400 m");
    EXPECT_EQ(result_of(moments, "  Initial condition"), "1449327.6 t m");
    EXPECT_EQ(result_of(moments, "  cargo"), "40000.0 t m");
    EXPECT_EQ(expression_of(moments, "  ballast"), "-200.0 t x 80.000 m");
    EXPECT_EQ(result_of(moments, "  ballast"), "-16000.0 t m");
    EXPECT_EQ(result_of(moments, "Sum of weights"), "21789.0 t");
    EXPECT_EQ(result_of(moments, "Sum of longitudinal moments"), "1473327.6 t m");
    EXPECT_EQ(result_of(moments, "W_final"), "21789.0 t");
    ASSERT_TRUE(moments["table"].is_object());
    // One row for the initial condition and one for each of the two weights.
    EXPECT_EQ(moments["table"]["rows"].size(), 3u);
    EXPECT_EQ(moments["table"]["rows"][0]["group"], "initial");
    EXPECT_TRUE(moments["table"].contains("totals"));
    EXPECT_TRUE(moments["table"].contains("subtotals"));
    // The weight table is the first stage whose table is set.
    for (const Json& stage : r["_working"]) {
        // Stops at the weight table, so the check covers the stages before it and says nothing of
        // those after.
        if (stage["key"] == "moments") {
            break;
        }
        EXPECT_TRUE(stage["table"].is_null());
    }

    EXPECT_EQ(result_of(stage_ref(r, "lcg"), "LCG_final = moment / W"), "67.618 m foap");
    // The sign, the position of G against B and the direction of trim are printed together, so the
    // three have to agree.
    EXPECT_EQ(result_of(stage_ref(r, "bg"), "BG = LCB - LCG"), "+1.0920 m (G abaft B, by the stern)");
    const Json& trim = stage_ref(r, "trim");
    EXPECT_EQ(trim["table_reads"][0]["purpose"], "the third lookup, at the final displacement");
    EXPECT_EQ(result_of(trim, "TMD at the final displacement"), "10.000 m");

    const Json& final_stage = stage_ref(r, "final");
    EXPECT_FALSE(final_stage["skipped"].get<bool>());
    EXPECT_EQ(final_stage["results"]["programme"], "forward");
    EXPECT_TRUE(final_stage["results"].contains("draught_fwd_printed_chain_m"));
    // Compares the last twelve characters, the length of "by the stern", because the figure before
    // them is not under test here. A result shorter than twelve characters would make the
    // subtraction wrap round and substr throw.
    EXPECT_EQ(result_of(final_stage, "Trim").substr(result_of(final_stage, "Trim").size() - 12), "by the stern");
}

TEST_F(TrimSolve, RegisteredUnderItsProblemId)
{
    // The solver has to be reachable through the registry under the same id that it writes to
    // "problem", not just by a direct call.
    EXPECT_TRUE(IMPLEMENTED().count("P-TRIM-LCB"));
}

// Checks the rounding flag against the stage's own figures rather than against a fixed answer for
// each LCG. The note must be there when either final draught differs from its printed-chain value
// by 0.0015 m or more, and absent otherwise: a gap of 0.0010 m stays silent, one of 0.0020 m is
// flagged.
TEST_F(TrimSolve, RoundingFlagOnlyWhenThePrintedChainMovesADraught)
{
    for (double lcg : {68.4, 68.3, 66.0, 70.2}) {
        Json given = built_in_example();
        given["lcg_initial_foap_m"] = lcg;
        const Json r = solve(given);
        const Json& final_stage = stage_ref(r, "final");
        const double F = r["draught_fwd_final_m"];
        const double A = r["draught_aft_final_m"];
        const double Fp = final_stage["results"]["draught_fwd_printed_chain_m"];
        const double Ap = final_stage["results"]["draught_aft_printed_chain_m"];
        const bool moved = std::fabs(F - Fp) >= 0.0015 || std::fabs(A - Ap) >= 0.0015;
        // The LCG is streamed into the failure message, since all four passes of the loop share
        // this line.
        EXPECT_EQ(has_note(final_stage, "ROUNDING FLAG:"), moved) << lcg;
    }
}

// ---------------------------------------------------------------------------
// Stages 1 to 5

TEST_F(TrimSolve, TrueMeanDraughtFromTheDraughts)
{
    // Follows the correction from apparent to true mean draught. Trim is 9.0 - 8.0 = 1.0 m and the
    // apparent mean 8.5 m, where the LCF reads 66.0 m. Midships is at 137.5 / 2 = 68.75 m, so the
    // LCF lies 2.75 m abaft it. The correction is 1.0 x 2.75 / 137.5 = 0.02 m, and the true mean
    // draught is 8.52 m.
    const Json r = solve({{"draught_fwd_m", 8.0}, {"draught_aft_m", 9.0}, {"lbp_m", 137.5}});
    const Json& read = stage_ref(r, "read");
    EXPECT_EQ(result_of(read, "Draughts"), "F 8.000 m   A 9.000 m");
    EXPECT_EQ(result_of(read, "Initial trim = A - F"), "+1.000 m = +100.0 cm (by the stern)");
    EXPECT_EQ(result_of(read, "Apparent mean draught AMD = (A + F) / 2"), "8.500 m");
    const Json& tmd = stage_ref(r, "tmd");
    EXPECT_EQ(tmd["table_reads"][0]["purpose"], "LCF at the apparent mean draught");
    EXPECT_EQ(result_of(tmd, "LCF at AMD"), "66.000 m foap");
    EXPECT_EQ(result_of(tmd, "LBP/2 - LCF"), "+2.750 m (LCF abaft midships)");
    EXPECT_EQ(result_of(tmd, "Correction = trim x (LBP/2 - LCF) / LBP"), "+0.0200 m");
    EXPECT_EQ(expression_of(tmd, "TMD = AMD + correction"), "8.500 +0.02000");
    EXPECT_EQ(result_of(tmd, "TMD = AMD + correction"), "8.5200 -> 8.520 m");
    EXPECT_TRUE(has_note(tmd, "The LCF end is the deeper end"));
    EXPECT_NEAR(figure(r, "tmd_initial_m"), 8.52, 1e-12);
    EXPECT_NEAR(figure(r, "lcf_at_amd_foap_m"), 66.0, 1e-12);
    EXPECT_EQ(stage_ref(r, "initial")["table_reads"][0]["purpose"], "initial hydrostatics at the TMD");
    // With draughts given the trim is known and the LCG is not, so the trim formula is turned
    // round to find the LCG that explains the trim observed.
    EXPECT_NE(line_of(stage_ref(r, "initial"), "LCG_initial = LCB - trim_cm x MCTC / W  (stage 8 rearranged)"),
              nullptr);
    EXPECT_TRUE(has_note(stage_ref(r, "initial"), "She trims by the stern"));

    // The same draughts the other way round. The LCF is still abaft midships but the stern is now
    // the shallower end, so the correction changes sign and the note changes with it.
    const Json head = solve({{"draught_fwd_m", 9.0}, {"draught_aft_m", 8.0}});
    EXPECT_TRUE(has_note(stage_ref(head, "tmd"), "The LCF lies on the shallower side of midships"));
    EXPECT_TRUE(has_note(stage_ref(head, "initial"), "She trims by the head"));
}

TEST_F(TrimSolve, AnEvenKeelDraughtNeedsNoTableAtStageTwo)
{
    // With no trim the correction is zero whatever the LCF is, so looking up the LCF would be a
    // wasted read.
    const Json r = solve({{"draught_m", 9.0}});
    const Json& tmd = stage_ref(r, "tmd");
    EXPECT_TRUE(tmd["table_reads"].empty());
    EXPECT_EQ(result_of(tmd, "Even keel"), "TMD = draught = 9.000 m; no LCF correction needed");
    EXPECT_EQ(result_of(stage_ref(r, "read"), "Draughts"), "F 9.000 m   A 9.000 m  (even keel)");
    EXPECT_EQ(result_of(stage_ref(r, "initial"), "Even keel, so LCG_initial = LCB"), "69.500 m foap");
    // No weight is moved, so the final condition is the initial one and the trim has to come back
    // as zero.
    EXPECT_NEAR(figure(r, "trim_final_m"), 0.0, 1e-9);
}

TEST_F(TrimSolve, AStatedDisplacementWinsOverTheDraughts)
{
    // 19420 t is exactly the table displacement at 9.0 m, so the two statements of the initial
    // condition agree.
    const Json agree = solve({{"draught_m", 9.0}, {"initial_displacement_t", 19420.0}});
    EXPECT_TRUE(has_note(stage_ref(agree, "initial"), "The draughts give TMD 9.000 m, which agrees"));
    const Json differ = solve({{"draught_m", 9.0}, {"initial_displacement_t", 19500.0}});
    EXPECT_TRUE(has_note(stage_ref(differ, "initial"),
                         "The draughts give a TMD of 9.000 m against 9.033 m at the stated displacement; the "
                         "question's displacement is used."));
    // The draught is interpolated from the stated displacement. 19500 t is 80 t above the 9.0 m
    // entry, and the table gains 1230 t over the next 0.5 m, so the rise is 80 / 1230 x 0.5 =
    // 0.0325 m, printed as 9.033 m.
    EXPECT_NEAR(figure(differ, "tmd_initial_m"), 9.0 + 80.0 / 1230.0 * 0.5, 1e-9);
}

TEST_F(TrimSolve, DisplacementWithoutTrimOrLcgIsTakenAsEvenKeel)
{
    // A displacement alone does not say how she floats, so even keel is assumed and the note has
    // to say so. The KG is given to bring out the GM figures: KM is 8.4 m at this displacement, so
    // GM is 8.4 - 7.0 = 1.4 m.
    const Json r = solve({{"initial_displacement_t", 19420.0}, {"kg_initial_m", 7.0}});
    EXPECT_TRUE(has_note(stage_ref(r, "read"), "No initial trim or LCG stated; the initial condition is taken as even "
                                               "keel, LCG = LCB."));
    EXPECT_EQ(result_of(stage_ref(r, "initial"), "Even keel, so LCG_initial = LCB"), "69.500 m foap");
    EXPECT_NEAR(figure(r, "gm_initial_m"), 1.4, 1e-9);
    // Nothing is loaded, so the final solid GM equals the initial one.
    EXPECT_NEAR(figure(r, "gm_solid_m"), 1.4, 1e-9);
    // The plain name stands for the GM after free surface, unlike kg_final_m, which stands for the
    // solid KG.
    EXPECT_EQ(r["gm_m"], r["gm_effective_m"]);
}

TEST_F(TrimSolve, KgFromAStatedGm)
{
    // The relation used backwards: KM 8.4 m less the stated GM of 1.2 m gives KG 7.2 m.
    const Json r = solve({{"draught_m", 9.0}, {"gm_initial_m", 1.2}});
    EXPECT_EQ(result_of(stage_ref(r, "initial"), "KG_initial = KM - GM"), "7.200 m");
    EXPECT_NEAR(figure(r, "kg_initial_m"), 7.2, 1e-9);
}

TEST_F(TrimSolve, BuiltUpFromLightshipWithoutAnInitialCondition)
{
    // A ship built from nothing: 6000 + 12000 + 1420 = 19420 t, chosen so that the final draught
    // falls on the 9.0 m table entry. Free surface comes from two places, 300 t m on the fuel item
    // and 200 t m stated for the ship, and the two must be added, not one taken over the other.
    const Json r = solve({{"lightship", {{"w_t", 6000}, {"lcg_foap_m", 61.665}, {"kg_m", 9.0}}},
                          {"deadweight",
                           {{{"name", "cargo"}, {"w_t", 12000}, {"lcg_foap_m", 72.0}, {"kg_m", 6.5}},
                            {{"name", "fuel"}, {"w_t", 1420}, {"lcg_foap_m", 50.0}, {"kg_m", 1.0}, {"fsm_tm", 300}}}},
                          {"fsm_tm", 200}});
    EXPECT_EQ(result_of(stage_ref(r, "read"), "Initial condition"),
              "none; the ship is built up from lightship and every item on the worksheet");
    // With no floating condition to start from, the draught and initial stages have nothing to
    // work on. They stay in the list as skipped.
    EXPECT_TRUE(stage_ref(r, "tmd")["skipped"].get<bool>());
    EXPECT_EQ(stage_ref(r, "tmd")["notes"][0], "No initial floating condition; there is no draught to correct.");
    EXPECT_TRUE(stage_ref(r, "initial")["skipped"].get<bool>());
    const Json& moments = stage_ref(r, "moments");
    EXPECT_EQ(moments["lines"][0]["label"], "  Lightship");
    // The item line carries both moments, 1420 x 50 = 71000 longitudinally and 1420 x 1 = 1420
    // vertically, besides its free surface moment.
    EXPECT_EQ(result_of(moments, "  fuel"), "71000.0 t m;  x Kg 1.000 = 1420.0 t m;  FSM 300.0 t m");
    EXPECT_EQ(result_of(moments, "  free surface stated separately"), "FSM 200.0 t m");
    EXPECT_EQ(result_of(moments, "Total free surface moment"), "500.0 t m");
    EXPECT_EQ(result_of(moments, "FSC = FSM / W"), "0.026 m");
    // The free surface correction raises the effective KG by moment over displacement, 500 / 19420
    // = 0.0257 m, which the line above prints as 0.026.
    EXPECT_NEAR(figure(r, "kg_effective_m"), figure(r, "kg_solid_m") + 500.0 / 19420.0, 1e-12);
    EXPECT_EQ(r["kg_final_m"], r["kg_solid_m"]);
    EXPECT_EQ(r["fsm_tm"], r["fsm_total_tm"]);
    // The running displacement is kept after each group of items, under a key formed from the
    // group's name: 6000 t after lightship, then 19420 t after deadweight.
    EXPECT_DOUBLE_EQ(figure(r, "displacement_after_lightship_t"), 6000.0);
    EXPECT_DOUBLE_EQ(figure(r, "displacement_after_deadweight_t"), 19420.0);
    EXPECT_TRUE(has_note(stage_ref(r, "trim"), "No initial floating condition, so the trim found is the whole trim"));
    EXPECT_EQ(r["change_of_trim_m"], r["trim_final_m"]);
}

TEST_F(TrimSolve, AWeightWithoutALeverLeavesTheTrimUnformed)
{
    // The item has a weight but no lever. The displacement can still be summed, so the final
    // draught on an even keel exists, but no longitudinal moment can be formed. Everything resting
    // on the LCG must then be left out rather than worked with a lever of zero.
    const Json r = solve({{"draught_m", 9.0}, {"weights", {{{"name", "stores"}, {"w_t", 50}}}}});
    const Json& moments = stage_ref(r, "moments");
    EXPECT_EQ(expression_of(moments, "  stores"), "+50.0 t x - m");
    EXPECT_EQ(result_of(moments, "  stores"), "-");
    EXPECT_EQ(line_of(moments, "Sum of longitudinal moments"), nullptr);
    // Matched as a whole note, because the path weights[0].lcg_foap_m tells the reader which entry
    // to complete.
    EXPECT_TRUE(testsupport::has_note_exactly(
        moments, "weights[0].lcg_foap_m is not stated, so the longitudinal moment and the LCG cannot be formed."));
    EXPECT_TRUE(stage_ref(r, "lcg")["skipped"].get<bool>());
    EXPECT_TRUE(stage_ref(r, "bg")["skipped"].get<bool>());
    EXPECT_TRUE(stage_ref(r, "trim")["skipped"].get<bool>());
    EXPECT_TRUE(stage_ref(r, "apportion")["skipped"].get<bool>());
    EXPECT_TRUE(has_note(stage_ref(r, "final"), "No final draughts are asked for"));
    // A figure that cannot be formed is absent from the results, not present as null or zero, so
    // callers must test for the key.
    EXPECT_FALSE(r.contains("trim_final_m"));
    EXPECT_TRUE(r.contains("tmd_final_m"));
}

TEST_F(TrimSolve, VoyageSubtotalsAndConsumption)
{
    // Loads 1000 t and then burns 25 t a day for 4 days: 19420 + 1000 = 20420 t on departure, less
    // 100 t gives 20320 t on arrival. Consumption comes after the cargo operations, and this order
    // is what gives the subtotal after cargo its meaning as the departure displacement.
    const Json r = solve({{"draught_m", 9.0},
                          {"cargo_operations", {{{"name", "load"}, {"w_t", 1000}, {"lcg_foap_m", 70}}}},
                          {"days_at_sea", 4},
                          {"daily_consumption", {{{"name", "HFO"}, {"t_per_day", 25}, {"lcg_m", 40}}}}});
    EXPECT_DOUBLE_EQ(figure(r, "displacement_after_cargo_operations_t"), 20420.0);
    EXPECT_DOUBLE_EQ(figure(r, "displacement_after_consumption_t"), 20320.0);
    EXPECT_DOUBLE_EQ(figure(r, "consumption_t"), 100.0);
    EXPECT_EQ(r["arrival_displacement_t"], r["displacement_final_t"]);
    EXPECT_EQ(r["displacement_departure_t"], r["displacement_after_cargo_operations_t"]);
    const Json& moments = stage_ref(r, "moments");
    EXPECT_EQ(result_of(moments, "Displacement after cargo operations"), "20420.0 t");
    // Fuel burnt is a negative weight, so its moment is -100 x 40 = -4000 t m. Just the first
    // eight characters are compared, which leaves the rest of the line free.
    EXPECT_EQ(result_of(moments, "  HFO (25 t/day x 4 days)").substr(0, 8), "-4000.0 ");
}

TEST_F(TrimSolve, StatedLoadAgainstARequiredDraught)
{
    // The question states both a load and a draught, and they disagree: 19420 + 2000 = 21420 t,
    // while 10.0 m needs 21789 t. The stated weight wins and a note reports the conflict, so the
    // required draught is not reached.
    const Json r = solve({{"draught_m", 9.0}, {"final_draught_m", 10.0}, {"cargo_t", 2000}, {"load_lcg_foap_m", 60}});
    EXPECT_TRUE(has_note(stage_ref(r, "moments"), "The weight to load is stated as 2000.0 t, giving 21420.0 t against "
                                                  "21789.0 t at the required draught; the stated weight is used."));
    EXPECT_DOUBLE_EQ(figure(r, "displacement_final_t"), 21420.0);
    EXPECT_EQ(r["programme"], "single space");
    EXPECT_EQ(r["cargo_t"], 2000.0);
}

// ---------------------------------------------------------------------------
// Stage 6 routes

TEST_F(TrimSolve, EvenKeelSplitBetweenTwoHolds)
{
    // To finish on an even keel the LCG must equal the LCB at 10.0 m, 68.71 m. The load is 21789 -
    // 19420 = 2369 t and its moment 21789 x 68.71 - 19420 x 69.5 = 147432 t m. With levers of 110
    // m and 40 m the first hold takes (147432 - 2369 x 40) / 70, about 752.5 t, and the second the
    // remaining 1616.5 t.
    const Json r = solve({{"draught_m", 9.0},
                          {"target_even_keel_draught_m", 10.0},
                          {"spaces", {{{"name", "No. 1 Hold"}, {"lcg_m", 110}}, {{"name", "No. 4 Tween Deck"}, {"lcg_m", 40}}}}});
    EXPECT_EQ(r["programme"], "even keel split");
    const double w1 = figure(r, "load_space_1_t");
    const double w2 = figure(r, "load_space_2_t");
    EXPECT_NEAR(w1 + w2, figure(r, "load_total_t"), 1e-9);
    EXPECT_NEAR(figure(r, "load_total_t"), 21789.0 - 19420.0, 1e-9);
    EXPECT_EQ(r["load_space_1_name"], "No. 1 Hold");
    // The weight is also stored under names made from the space's own name, so an answer can be
    // found by whichever form the question uses.
    EXPECT_EQ(r["no1_hold_t"], w1);
    EXPECT_EQ(r["cargo_no1_hold_t"], w1);
    EXPECT_EQ(r["w_no1_hold_t"], w1);
    // "Tween Deck" has two further spellings, "td" and "tweendeck", and each spelling comes bare,
    // with "cargo_" and with "w_".
    for (const char* key : {"no4_tween_deck_t", "no4_td_t", "no4_tweendeck_t", "cargo_no4_td_t", "w_no4_tweendeck_t"}) {
        EXPECT_EQ(r[key], w2) << key;
    }
    EXPECT_NEAR(figure(r, "trim_final_m"), 0.0, 1e-9);
    EXPECT_NEAR(figure(r, "draught_aft_final_m"), 10.0, 1e-9);
    EXPECT_EQ(r["cargo_lcg_foap_m"], r["load_position_foap_m"]);
    const Json& lcg = stage_ref(r, "lcg");
    // The LCB at the final draught is needed here to fix the LCG, so the third lookup happens at
    // this stage. The trim stage reuses it and must show no read of its own, as checked further
    // down.
    EXPECT_EQ(lcg["table_reads"].size(), 1u);
    EXPECT_EQ(result_of(lcg, "Even keel required"), "trim_final = 0, so LCG_final = LCB_final");
    EXPECT_EQ(result_of(lcg, "LCG_final = LCB_final"), "68.710 m foap");
    EXPECT_TRUE(lcg["results"].contains("split_space_1_printed_chain_t"));
    const double x_p = lcg["results"]["split_space_1_printed_chain_t"];
    // The split has its own threshold: a difference of 1 t or more in the first space raises the
    // flag, where the draughts use 0.0015 m.
    EXPECT_EQ(has_note(lcg, "ROUNDING FLAG:"), std::fabs(x_p - w1) >= 1.0);
    EXPECT_TRUE(has_note(stage_ref(r, "trim"), "The final hydrostatics were read at stage 6"));
    EXPECT_TRUE(stage_ref(r, "trim")["table_reads"].empty());
    const Json& final_stage = stage_ref(r, "final");
    EXPECT_EQ(result_of(final_stage, "Draught forward"), "10.000 m");
}

TEST_F(TrimSolve, ThreeSpacesUseTheFirstTwo)
{
    // Two equations, total weight and total moment, fix two unknown loads and no more, so the
    // third space is left out and a note names the two used. The spaces are read from numbered
    // keys here, and hold_1_lcg_m yields the name "Hold 1".
    const Json r = solve({{"draught_m", 9.0},
                          {"final_draught_m", 10.0},
                          {"hold_1_lcg_m", 100},
                          {"hold_2_lcg_m", 75},
                          {"hold_3_lcg_m", 50}});
    EXPECT_TRUE(has_note(stage_ref(r, "lcg"), "Only the first two spaces are used: Hold 1 and Hold 2."));
    EXPECT_EQ(r["programme"], "even keel split");
}

TEST_F(TrimSolve, ASplitThatNeedsANegativeWeightIsStillWritten)
{
    // The load must have its centre at about 147432 / 2369 = 62.2 m, abaft both spaces, so no
    // split into two positive weights can reach it. The arithmetic gives roughly -6578 t in A and
    // +8947 t in B. The figures are still written, with a note, instead of being refused.
    const Json r = solve({{"draught_m", 9.0},
                          {"final_draught_m", 10.0},
                          {"spaces", {{{"name", "A"}, {"lcg_m", 100}}, {{"name", "B"}, {"lcg_m", 90}}}}});
    EXPECT_TRUE(has_note(stage_ref(r, "lcg"), "One space comes out negative"));
    EXPECT_TRUE(figure(r, "load_space_1_t") < 0 || figure(r, "load_space_2_t") < 0);
}

TEST_F(TrimSolve, BunkersIntoOneSpace)
{
    // Weight and position are both given, so the final LCG follows from moments alone and this
    // stage reads no table. The single read comes at the trim stage, once the final displacement
    // of 19920 t is known.
    const Json r = solve({{"draught_m", 9.0}, {"bunkers_t", 500}, {"bunkers_lcg_m", 30}});
    EXPECT_EQ(r["programme"], "single space");
    EXPECT_TRUE(stage_ref(r, "lcg")["table_reads"].empty());
    EXPECT_EQ(stage_ref(r, "trim")["table_reads"].size(), 1u);
    EXPECT_EQ(r["lcg_after_bunkers_foap_m"], r["lcg_final_foap_m"]);
    EXPECT_EQ(r["bunkers_t"], 500.0);
    EXPECT_EQ(r["load_space_1_name"], "Bunkers");
    EXPECT_NE(line_of(stage_ref(r, "lcg"), "All of it into Bunkers"), nullptr);
}

TEST_F(TrimSolve, AftDraughtKeptWithoutSpacesGivesAPosition)
{
    // The weight is known and its position is not. The constraint is plain text without a figure,
    // so the value to hold is taken from the initial aft draught of 9.4 m. With no space named,
    // the solver works back from the trim that keeps this draught to the one lever that produces
    // it.
    const Json r = solve({{"draught_fwd_m", 8.6},
                          {"draught_aft_m", 9.4},
                          {"cargo_t", 1000},
                          {"constraint", "keep the draught aft unchanged"}});
    EXPECT_EQ(r["programme"], "aft constant position");
    const Json& lcg = stage_ref(r, "lcg");
    EXPECT_EQ(result_of(lcg, "Draught aft to stay at"), "9.400 m");
    EXPECT_TRUE(has_note(lcg, "The position is ill conditioned"));
    EXPECT_TRUE(lcg["results"].contains("load_position_printed_chain_foap_m"));
    EXPECT_NEAR(figure(r, "draught_aft_final_m"), 9.4, 1e-9);
    EXPECT_EQ(result_of(stage_ref(r, "read"), "Constraint"), "draught aft unchanged at 9.400 m");
}

TEST_F(TrimSolve, AftDraughtKeptWithTwoSpacesSplits)
{
    // The same condition, but the aft draught is stated as a number and two holds are given. The
    // load is then divided between the holds instead of being placed at a single position.
    const Json r = solve({{"draught_fwd_m", 8.6},
                          {"draught_aft_m", 9.4},
                          {"cargo_t", 1000},
                          {"aft_draught_required_m", 9.4},
                          {"no_1_hold_lcg_m", 110},
                          {"no_3_hold_lcg_m", 60}});
    EXPECT_EQ(r["programme"], "aft constant split");
    EXPECT_NEAR(figure(r, "draught_aft_final_m"), 9.4, 1e-9);
    EXPECT_EQ(r["load_space_1_name"], "No 1 Hold");
}

TEST_F(TrimSolve, NothingFixesTheTrim)
{
    // A final displacement fixes how much to load, 21000 - 19420 = 1580 t, but not the trim.
    // Unlike a required final draught, which leads to an even keel split, it gives no condition
    // for choosing between spaces. The weight is reported and the LCG left out.
    const Json r = solve({{"draught_m", 9.0},
                          {"final_displacement_t", 21000},
                          {"spaces", {{{"name", "A"}, {"lcg_m", 10}}, {{"name", "B"}, {"lcg_m", 20}}, {{"name", "C"}, {"lcg_m", 30}}}}});
    EXPECT_TRUE(has_note(stage_ref(r, "lcg"), "Nothing fixes the final trim"));
    EXPECT_EQ(r["programme"], "forward");
    EXPECT_FALSE(r.contains("lcg_final_foap_m"));
    EXPECT_EQ(result_of(stage_ref(r, "final"), "Weight to load"), "1580.0 t");
}

// Checks the naming helpers without the solver or the books, hence a plain TEST. The keys they
// form are part of the results, so a change here renames figures that callers look up.
TEST(TrimNames, SpaceKeysAndSlugs)
{
    using problems::trim::space_keys;
    EXPECT_EQ(space_keys("No. 3 Hold"), (std::vector<std::string>{"no3_hold_t", "cargo_no3_hold_t", "w_no3_hold_t"}));
    // Three spellings of the tween deck, each in three forms: bare, "cargo_" and "w_".
    EXPECT_EQ(space_keys("No. 4 Tween Deck").size(), 9u);
    // "no" and its number are joined even in the middle of a name, and the comma leaves no trace.
    EXPECT_EQ(space_keys("Deep tank, no 2 port")[0], "deep_tank_no2_port_t");
    EXPECT_EQ(space_keys("Bunkers")[0], "bunkers_t");
    EXPECT_EQ(problems::trim::slug("cargo operations"), "cargo_operations");
    // Spaces and punctuation at the ends are dropped, and a run of them in the middle becomes a
    // single underscore.
    EXPECT_EQ(problems::trim::slug(" Lightship & stores! "), "lightship_stores");
}

TEST_F(TrimSolve, AnEarlierSpaceKeepsASharedName)
{
    // Both names reduce to no2_hold_t, and the second must not overwrite the first.
    const Json r = solve({{"draught_m", 9.0},
                          {"final_draught_m", 10.0},
                          {"spaces", {{{"name", "No. 2 Hold"}, {"lcg_m", 100}}, {{"name", "No 2 hold"}, {"lcg_m", 40}}}}});
    EXPECT_EQ(r["no2_hold_t"], r["load_space_1_t"]);
    // The levers differ, so the two loads differ as well. Without this the check above could pass
    // with either load stored under the shared name.
    EXPECT_NE(r["load_space_1_t"], r["load_space_2_t"]);
}

// ---------------------------------------------------------------------------
// Extras and waters

TEST_F(TrimSolve, TransferToARequiredTrim)
{
    // She starts on an even keel and must reach 0.5 m by the stern. That takes 50 cm x 210 t m per
    // cm = 10500 t m, and the tanks are 133 - 3 = 130 m apart, so 10500 / 130 = 80.8 t has to move
    // aft.
    const Json r = solve(
        {{"draught_m", 9.0}, {"required_trim_m", 0.5}, {"aft_peak_lcg_m", 3.0}, {"fore_peak_lcg_m", 133.0}});
    const Json& transfer = stage_ref(r, "transfer");
    EXPECT_EQ(transfer["stage"], 11);
    EXPECT_TRUE(transfer["extra"].get<bool>());
    EXPECT_EQ(result_of(transfer, "Direction"),
              "trim by the stern must increase, so G moves aft: transfer from Fore Peak to After Peak");
    EXPECT_NEAR(figure(r, "ballast_transfer_t"), 50.0 * 210.0 / 130.0, 1e-6);
    EXPECT_EQ(r["transfer_from"], "Fore Peak");
    EXPECT_EQ(r["ballast_to_transfer_t"], r["ballast_transfer_t"]);
    // The top-level programme records the transfer as an addition, while the final stage keeps the
    // name of the main route.
    EXPECT_EQ(r["programme"], "forward + transfer");
    EXPECT_EQ(stage_ref(r, "final")["results"]["programme"], "forward");

    // No trim is requested here, so the transfer aims at zero. She is 0.8 m by the stern, so
    // weight must go forward. The tanks are listed with FP first, which shows that the direction
    // comes from the trim to be corrected and the levers, not from the order given.
    const Json level = solve({{"draught_fwd_m", 8.6}, {"draught_aft_m", 9.4},
                              {"transfer_between", {{{"name", "FP"}, {"lcg_m", 130}}, {{"name", "AP"}, {"lcg_m", 4}}}}});
    EXPECT_DOUBLE_EQ(figure(level, "trim_after_transfer_m"), 0.0);
    EXPECT_EQ(level["transfer_from"], "AP");
    EXPECT_EQ(result_of(stage_ref(level, "transfer"), "Direction"),
              "trim by the stern must reduce, so G moves forward: transfer from AP to FP");

    // A trim is asked for with nothing to shift. The stage still appears, marked as skipped with
    // its reason, so the request is not dropped in silence.
    const Json no_pair = solve({{"draught_m", 9.0}, {"required_trim_cm", 30}});
    EXPECT_TRUE(stage_ref(no_pair, "transfer")["skipped"].get<bool>());
    EXPECT_EQ(stage_ref(no_pair, "transfer")["notes"][0], "No pair of tanks to transfer between was stated.");
}

TEST_F(TrimSolve, ClearanceIsStageTwelveEvenWithoutATransfer)
{
    // The stage number is fixed, not counted: clearance is 12 even though stage 11 is absent and
    // the list has just 11 entries. Look stages up by key, since number and position do not match
    // here.
    const Json r = solve({{"draught_fwd_m", 8.6}, {"draught_aft_m", 9.4}, {"depth_of_water_m", 11.5}});
    const Json& last = r["_working"].back();
    EXPECT_EQ(last["key"], "clearance");
    EXPECT_EQ(last["stage"], 12);
    EXPECT_EQ(r["_working"].size(), 11u);
    // She is deeper aft, so the aft draught governs the clearance.
    EXPECT_NEAR(figure(r, "clearance_m"), 11.5 - figure(r, "draught_aft_final_m"), 1e-12);
    EXPECT_EQ(r["underkeel_clearance_m"], r["clearance_m"]);

    // The weight has no lever, so there are no final draughts to measure from. Only the clearance
    // on an even keel, from the mean draught, can be given, and clearance_m is left out rather
    // than filled with that value.
    const Json no_draughts = solve({{"draught_m", 9.0}, {"weights", {{{"name", "x"}, {"w_t", 10}}}}, {"depth_m", 12.0}});
    const Json& clearance = stage_ref(no_draughts, "clearance");
    EXPECT_EQ(line_of(clearance, "Clearance trimmed = depth - deepest draught"), nullptr);
    EXPECT_NE(line_of(clearance, "Clearance on an even keel = depth - TMD"), nullptr);
    EXPECT_FALSE(no_draughts.contains("clearance_m"));
    EXPECT_TRUE(no_draughts.contains("clearance_even_keel_m"));
}

TEST_F(TrimSolve, TwoWatersWithARequiredDraught)
{
    // She loads in dock water for a draught in salt water. The salt water column gives 19420 t at
    // 9.0 m, but in water of 1.010 she weighs 19420 x 1.010 / 1.025, about 19136 t. The limit of
    // 21789 t is read for the final water. Mixing the two bases would misstate the load by some
    // 284 t.
    const Json r = solve({{"draught_m", 9.0},
                          {"water_rd", 1.010},
                          {"water_rd_final", 1.025},
                          {"final_draught_m", 10.0},
                          {"bunkers_lcg_m", 40}});
    EXPECT_EQ(r["mass_allowed_t"], r["displacement_final_t"]);
    EXPECT_EQ(r["mass_now_t"], r["displacement_initial_t"]);
    EXPECT_EQ(r["displacement_salt_basis_t"], r["displacement_initial_sw_t"]);
    const Json& read = stage_ref(r, "read");
    EXPECT_EQ(result_of(read, "Water, initial"),
              "dock water (RD 1.010); salt water columns scaled by 1.010/1.025");
    EXPECT_EQ(result_of(read, "Water, final"), "salt water (RD 1.025); the salt water columns read direct");
    EXPECT_TRUE(has_note(stage_ref(r, "new_draught"), "Mass is conserved between waters: the limit is the displacement "
                                                      "in the final water, 21789.0 t."));
    EXPECT_NE(line_of(stage_ref(r, "initial"), "Displacement W = V x rho"), nullptr);
}

TEST_F(TrimSolve, DockWaterOnDisplacementShowsTheConversion)
{
    // This book has fresh water columns, so the mass is turned into a volume, 42000 / 1.010 =
    // 41584.2 m3, and entered there: at RD 1.000 tonnes and cubic metres are the same number. The
    // MCTC must come from the fresh water column too, which the prefix check below confirms.
    const Json r = solve({{"ship", "B"}, {"initial_displacement_t", 42000}, {"water_rd", 1.010},
                          {"weights", {{{"name", "cargo"}, {"w_t", 2000}, {"lcg_foap_m", 95}}}}});
    EXPECT_EQ(result_of(stage_ref(r, "initial"), "Volume V = W / rho"),
              "41584.2 m3, entered in the fresh water displacement column (V x 1.000)");
    EXPECT_NE(line_of(stage_ref(r, "trim"), "Volume V = W / rho"), nullptr);
    EXPECT_EQ(expression_of(stage_ref(r, "trim"), "MCTC").substr(0, 17), "mctc_fw_tm_per_cm");
    EXPECT_EQ(result_of(stage_ref(r, "read"), "LBP"), "185.00 m (from the book)");
}

TEST_F(TrimSolve, SummerDisplacementFromTheBook)
{
    // The target is given in words, so the figure comes from the book and a note says so. It is a
    // displacement, not a draught, which makes the new draught stage enter the table on
    // displacement.
    const Json r = solve({{"draught_m", 9.0}, {"requirement", "load to the summer displacement"}, {"hold_2_lcg_m", 80}});
    EXPECT_TRUE(has_note(stage_ref(r, "read"), "Summer displacement 21789 t taken from the book."));
    EXPECT_EQ(result_of(stage_ref(r, "read"), "Required final displacement"), "21789.0 t");
    EXPECT_EQ(stage_ref(r, "new_draught")["table_reads"][0]["purpose"],
              "final hydrostatics at the required displacement");
    EXPECT_EQ(r["programme"], "single space");
}

// ---------------------------------------------------------------------------
// Refusals

TEST_F(TrimSolve, CasesWithoutAnOutcomeAreRefusedWithASentence)
{
    // One refusal: the question given and the sentence expected.
    struct Case {
        const char* what;
        Json given;
        const char* message;
    };
    // Each question is well formed but leads to no answer: a divisor that vanishes, such as the
    // distance between two spaces or tanks, a load of nil, or a figure that is needed and not
    // stated. A zero LBP has its own sentence, different from the one for an LBP left out. Where
    // several figures would serve, the sentence names the alternatives.
    const Case cases[] = {
        {"two spaces at one lever",
         {{"draught_m", 9.0}, {"final_draught_m", 10.0},
          {"spaces", {{{"name", "A"}, {"lcg_m", 50}}, {{"name", "B"}, {"lcg_m", 50}}}}},
         "the spaces A and B are at the same LCG (50.00 m foap), so the load cannot be split between them"},
        {"a sought load of zero",
         {{"draught_m", 9.0}, {"final_draught_m", 9.0},
          {"spaces", {{{"name", "A"}, {"lcg_m", 50}}, {{"name", "B"}, {"lcg_m", 60}}}}},
         "the weight to load comes out as nil, so there is no load to place: neither a split nor a position can be "
         "formed"},
        {"a transfer pair at one lever",
         {{"draught_m", 9.0}, {"required_trim_m", 0.5},
          {"transfer_between", {{{"name", "P"}, {"lcg_m", 70}}, {{"name", "S"}, {"lcg_m", 70}}}}},
         "the tanks P and S are at the same LCG (70.00 m foap), so no transfer between them can change the trim"},
        {"an aft draught to keep with no figure",
         {{"initial_displacement_t", 19420}, {"cargo_t", 500}, {"constraint", "aft draught constant"}},
         "the aft draught to keep is not stated: give its figure, or the initial draughts"},
        {"no LBP",
         {{"ship", "dududeraz"}, {"draught_m", 3.5}},
         "lbp_m is not stated, nor printed in her book, and the trim and the final draughts cannot be worked without "
         "it"},
        {"a zero LBP", {{"lbp_m", 0}, {"draught_m", 9.0}}, "no LBP: neither the question nor the book states one"},
        // No condition to start from, and no lightship to build one on.
        {"nothing to work",
         Json::object(),
         "draught_fwd_m is not stated (nor draught_aft_m, draught_even_keel_m, displacement_initial_t, lightship, "
         "lightship_t), and the condition she starts from cannot be worked without it"},
        {"one draught of the two",
         {{"draught_fwd_m", 8.0}, {"weights", {{{"name", "stores"}, {"w_t", 50}, {"lcg_foap_m", 60}}}}},
         "draught_aft_m is not stated, and the condition she starts from cannot be worked without it"},
        {"weights and no lightship",
         {{"weights", {{{"name", "stores"}, {"w_t", 50}, {"lcg_foap_m", 60}}}}},
         "draught_fwd_m is not stated (nor draught_aft_m, draught_even_keel_m, displacement_initial_t, lightship, "
         "lightship_t), and the condition she starts from cannot be worked without it"},
    };
    // Type and sentence are both given, so a refusal for some other reason does not count.
    for (const Case& c : cases) {
        EXPECT_THROW_MESSAGE(solve(c.given), ValueError, c.message);
    }
}

TEST_F(TrimSolve, AFinalDisplacementOfNothingNamesTheFigureItCannotForm)
{
    // Her lightship and a discharge of as much leave her weighing nothing:
    // the KG divides by zero.
    const Json given = {{"lightship", {{"w_t", 500.0}, {"lcg_foap_m", 60.0}, {"kg_m", 6.0}}},
                        {"weights", Json::array({{{"name", "cargo out"}, {"w_t", -500.0}, {"lcg_foap_m", 60.0},
                                                  {"kg_m", 6.0}}})}};
    // The weights sum to 500 - 500 = 0 and so do the vertical moments. In floating point 0 / 0
    // gives NaN without any error, so the solver has to catch it itself. This is an
    // ArithmeticError, where the refusals above are ValueErrors.
    EXPECT_THROW_MESSAGE(solve(given), ArithmeticError, "the solid KG cannot be formed: the figures divide by zero");
}

TEST_F(TrimSolve, AStatedLcgWithNoLcbIsRefused)
{
    // A book with draught, displacement, MCTC and LCF but no LCB column. The stated 5500 t lies
    // between its two rows, so the displacement lookup itself is in range and the refusal comes
    // from the absent LCB.
    books.dir.write("virovodazi_hydrostatics.csv",
                    "draught_m,displacement_sw_t,mctc_sw_tm_per_cm,lcf_foap_m\n5.00,5000,50.0,39.00\n6.00,6100,55.0,38.70\n");
    // Opened after the file is written, so the test does not depend on when the fixture's own
    // store looks at the directory. It must outlive the solve call below, which gets its address.
    TableStore store(books.dir.path());
    EXPECT_THROW_MESSAGE(
        problems::trim::solve({{"ship", "virovodazi"}, {"lbp_m", 80}, {"initial_displacement_t", 5500},
                               {"initial_lcg_m", 40}},
                              &store),
        ValueError,
        "the table gives no LCB at the initial condition, so the initial trim cannot be found from the stated LCG");
}

/// Every number anywhere in the results is finite.
void expect_finite(const Json& value, const std::string& where)
{
    // Integers cannot hold NaN or infinity, so just the floating values are tested.
    if (value.is_number_float()) {
        EXPECT_TRUE(std::isfinite(value.get<double>())) << where;
    } else if (value.is_structured()) {
        // Objects and arrays are walked alike: for an array items() gives the index as the key, so
        // a failure is reported with a path such as /_working/3/results.
        for (const auto& [key, item] : value.items()) {
            expect_finite(item, where + "/" + key);
        }
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Catches a bad number already formatted into a sentence. The match is on plain letters,
        // so output text with a word such as "information" would fail the next check as well.
        EXPECT_EQ(text.find("nan"), std::string::npos) << where << ": " << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << where << ": " << text;
    }
}

TEST_F(TrimSolve, MalformedQuestionsGiveASentenceOrAnAnswerNeverACrash)
{
    // Questions with the wrong shape, the wrong types or impossible figures. Either outcome is
    // accepted, a finite answer or an engine error with a sentence. Entries 2, 8 and 15 are used
    // again by index below, so add new ones at the end or adjust those indices.
    const Json cases[] = {
        Json::array({1, 2}),
        Json("P-TRIM-LCB"),
        {{"initial_displacement_t", "21189"}, {"weights", {{{"w_t", 10}, {"lcg_m", 50}}}}},
        {{"initial_displacement_t", -500}},
        {{"water_rd", 1.3}, {"draught_m", 9.0}},
        {{"draught_m", 9.0}, {"weights", {{{"name", "x"}, {"lcg_m", 50}}}}},
        {{"draught_m", 9.0}, {"weights", {{{"name", "x"}, {"w_t", 10}}}}},
        {{"draught_m", 9.0}, {"weights", "ten tonnes"}},
        {{"draught_m", 9.0}, {"weights", {{{"name", {1, 2}}, {"w_t", true}, {"capacity_m3", 10}, {"sf_m3_per_t", 2}}}}},
        {{"ship", 42}, {"draught_m", 9.0}},
        {{"ship", "oow"}, {"draught_m", 9.0}},
        {{"draught_m", 14.0}},
        {{"draught_m", 9.0}, {"lbp_m", -137.5}},
        {{"draught_m", 9.0}, {"weights", {{{"w_t", -30000}, {"lcg_m", 50}}}}},
        {{"draught_m", 9.0}, {"fsm_m4", 1e6}, {"liquid_rd", 0}},
        {{"draught_m", 9.0}, {"days_at_sea", "five"}, {"daily_fw_t", 10}, {"required_trim_direction", 3}},
    };
    // Counts the questions that were answered, so that a solver refusing everything cannot pass.
    int answered = 0;
    for (const Json& given : cases) {
        try {
            const Json r = solve(given);
            expect_finite(r, given.dump());
            ++answered;
        } catch (const EngineError& error) {
            // Handlers are tried in order, so this one stands before the general one. An engine
            // error is an accepted outcome as long as it says something and prints no NaN.
            const std::string message = error.what();
            EXPECT_FALSE(message.empty()) << given.dump();
            EXPECT_EQ(message.find("nan"), std::string::npos) << message;
        } catch (const std::exception& other) {
            // Any other exception, for instance one from the JSON library on a wrong type, means
            // bad input got past the solver's own checks. The failure is recorded and the loop
            // goes on to the next question.
            ADD_FAILURE() << given.dump() << " gave a non-engine error: " << other.what();
        }
    }
    // Three of the cases state a figure as something that is not a number
    // (a text, true, a word for the days): each is refused, naming it.
    EXPECT_GT(answered, 2);
    // Text that looks like a number is not converted. The offending value is quoted as it stands
    // in the JSON, quotation marks included, so the reader can see that it was text.
    EXPECT_THROW_MESSAGE(solve(cases[2]), ValueError,
                         "initial_displacement_t = \"21189\" cannot be a displacement: it must be a number");
    // The same entry has a list as its name, but the refusal concerns the weight: true is not
    // taken as 1.
    EXPECT_THROW_MESSAGE(solve(cases[8]), ValueError, "w_t = true cannot be a weight: it must be a number");
    EXPECT_THROW_MESSAGE(solve(cases[15]), ValueError,
                         "days_at_sea = \"five\" cannot be a passage's length in days: it must be a number");
}

}  // namespace
