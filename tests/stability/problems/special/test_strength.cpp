// The longitudinal strength of a box barge: load, shear force and bending
// moment, their greatest values, and the self checks at the forward end.

#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/registry.h"

#include "support/stages.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stability;
using namespace stability::problems::special;

namespace {

using testsupport::has_note;
using testsupport::stage;

// A 100 m barge in five 20 m holds, small enough to work by hand. Her hull weighs 100 / 100 = 1
// t/m and each 20 t of cargo adds 20 / 20 = 1 t/m over its hold, so a loaded hold weighs 2 t/m and
// an empty one 1 t/m. Several tests below change one figure of it, so a new figure here moves
// their expected numbers too.
Json five_holds()
{
    return {{"length_m", 100}, {"holds", 5}, {"lightship_t", 100}, {"cargo_t", {{"2", 20}, {"4", 20}}}};
}

// Reads a curve out of the result as plain doubles. at() throws when the name is absent, so a
// missing curve ends the test instead of comparing as an empty list.
std::vector<double> list_of(const Json& out, const char* name)
{
    return out.at(name).get<std::vector<double>>();
}

}  // namespace

// Works the whole answer by hand. Load is buoyancy less weight: 140 t over 100 m is 1.4 t/m up,
// leaving 1.4 - 1 = +0.4 in an empty hold and 1.4 - 2 = -0.6 in a loaded one. Shear is the running
// sum of load, bending moment the running sum of shear, both from aft.
TEST(Strength, FiveHoldsWithCargoInTheSecondAndFourth)
{
    const Json out = solve("P-STRENGTH", five_holds());
    EXPECT_DOUBLE_EQ(out["displacement_t"].get<double>(), 140.0);
    EXPECT_DOUBLE_EQ(out["buoyancy_t_per_m"].get<double>(), 1.4);
    EXPECT_DOUBLE_EQ(out["hull_weight_per_m_t"].get<double>(), 1.0);
    // Comparing vectors is exact, with no tolerance for the last digit, unlike the
    // EXPECT_DOUBLE_EQ lines around it. There is one load for each hold.
    EXPECT_EQ(list_of(out, "load_t_per_m"), (std::vector<double>{0.4, -0.6, 0.4, -0.6, 0.4}));
    // Shear and moment have six values for five holds, one at each bulkhead and at both ends.
    // Shear steps by load times 20 m: 0.4 x 20 = 8, then 8 - 0.6 x 20 = -4, and so on back to 0.
    EXPECT_EQ(list_of(out, "shear_force_t"), (std::vector<double>{0, 8, -4, 4, -8, 0}));
    // Over a hold the moment grows by the mean shear times the length: 0 to 8 over 20 m gives 80,
    // then 8 to -4 gives 2 x 20 = 40 more, making 120.
    EXPECT_EQ(list_of(out, "bending_moment_tm"), (std::vector<double>{0, 80, 120, 120, 80, 0}));
    EXPECT_DOUBLE_EQ(out["max_shear_force_t"].get<double>(), 8.0);
    // The shear is 8 t in size at both 20 m and 80 m, where it is -8. The position reported is the
    // one nearer aft.
    EXPECT_DOUBLE_EQ(out["max_shear_force_position_m"].get<double>(), 20.0);
    // The peak lies inside a hold, where the shear passes through zero, so the values at the
    // bulkheads (at most 120) miss it. In the second hold the shear falls from 8 at 0.6 t/m and is
    // zero 8 / 0.6 = 13.33 m past the 20 m bulkhead; the moment there is 80 + 8 x 13.33 / 2 =
    // 133.33. The fourth hold mirrors it, and again the one nearer aft is reported.
    EXPECT_NEAR(out["max_bending_moment_tm"].get<double>(), 400.0 / 3.0, 1e-9);
    EXPECT_NEAR(out["max_bending_moment_position_m"].get<double>(), 100.0 / 3.0, 1e-9);
    EXPECT_EQ(out["condition"], "sagging");
    EXPECT_EQ(out["bending"], "sag");
    EXPECT_DOUBLE_EQ(out["shear_at_0m_t"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(out["shear_at_10m_t"].get<double>(), 4.0);
    // At mid-length the moment dips below its bulkhead value: shear runs from -4 to 0 over the 10
    // m from 40 m, so 120 - 4 x 10 / 2 = 100.
    EXPECT_DOUBLE_EQ(out["bm_at_50m_tm"].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(out["load_hold2_t_per_m"].get<double>(), -0.6);
    EXPECT_DOUBLE_EQ(out["load_loaded_hold_t_per_m"].get<double>(), -0.6);
    EXPECT_DOUBLE_EQ(out["load_empty_hold_t_per_m"].get<double>(), 0.4);
    EXPECT_DOUBLE_EQ(out["load_middle_holds_t_per_m"].get<double>(), 0.4);
    EXPECT_DOUBLE_EQ(out["cargo_t_per_m"].get<double>(), 1.0);

    const Json& sf = *stage(out, "sf");
    EXPECT_EQ(sf["lines"].back()["result"], "8.0 t at 20.0 m from aft");
    EXPECT_TRUE(has_note(out, "The shear force is greatest at a bulkhead"));
    // The line is picked by its place in the working, so a line added or removed before it in the
    // bending moment stage breaks this check even when the figures are right.
    EXPECT_EQ((*stage(out, "bm"))["lines"][6]["result"], "133.3 t m at 33.3 m from aft");
    EXPECT_TRUE(has_note(out, "Two self checks close the working: the shear force and the bending moment must both be "
                              "zero at the forward end, and here they are 0.0 t and 0.0 t m."));
    EXPECT_FALSE(has_note(out, "SELF-CHECK FAILED"));
    EXPECT_EQ((*stage(out, "load"))["table"]["rows"].size(), 5u);
    // The load stage puts its working in the table, one row for each hold, and leaves its list of
    // lines empty.
    EXPECT_TRUE((*stage(out, "load"))["lines"].empty());
}

// The id is echoed in the result, so it is checked and then erased from both before the rest is
// compared whole. Any other difference between the two ids, in figures, stages or notes, fails
// here.
TEST(Strength, TheTwoIdsAreOneComputation)
{
    Json a = solve("P-STRENGTH", five_holds());
    Json b = solve("P-STRESS-CURVES", five_holds());
    EXPECT_EQ(b["problem"], "P-STRESS-CURVES");
    a.erase("problem");
    b.erase("problem");
    EXPECT_EQ(a, b);
}

// The signs turn round when the ends are heavy: the end holds load at 1.4 - 2 = -0.6 t/m and the
// middle three at +0.4. The bulkhead moments are then 0, -120, -280, -280, -120 and 0, so hogging
// is the negative side. The bound of 0.0 has no tolerance, so a positive residue at an end would
// fail.
TEST(Strength, CargoInTheEndHoldsHogsHer)
{
    Json given = five_holds();
    given["cargo_t"] = {{"1", 20}, {"5", 20}};
    const Json out = solve("P-STRENGTH", given);
    EXPECT_EQ(out["bending"], "hog");
    EXPECT_EQ(out["condition"], "hogging");
    for (double m : list_of(out, "bending_moment_tm")) {
        EXPECT_LE(m, 0.0);
    }
}

TEST(Strength, LoadedHoldsByNumberShareTheDeadweight)
{
    // The draught is chosen to make the displacement a round figure: 100 x 10 x 1.4 / 1.025 x
    // 1.025 = 1400 t. With 1000 t of lightship, 400 t of deadweight is left for the two listed
    // holds, 200 t each. No tonnage of cargo is stated anywhere.
    const Json given = {{"length_m", 100}, {"breadth_m", 10}, {"draught_loaded_m", 1.4 / 1.025}, {"lightship_t", 1000},
                        {"cargo_in_holds", Json::array({2, 4})}, {"holds", 5}};
    const Json out = solve("P-STRENGTH", given);
    EXPECT_NEAR(out["displacement_t"].get<double>(), 1400.0, 1e-9);
    EXPECT_NEAR(out["cargo_total_t"].get<double>(), 400.0, 1e-9);
    const Json& rows = (*stage(out, "load"))["table"]["rows"];
    EXPECT_NEAR(rows[1]["cargo_t"].get<double>(), 200.0, 1e-9);
    EXPECT_NEAR(rows[3]["cargo_t"].get<double>(), 200.0, 1e-9);
    EXPECT_DOUBLE_EQ(rows[0]["cargo_t"].get<double>(), 0.0);

    // Without a count, the highest space listed fixes how many are laid out.
    Json uncounted = given;
    uncounted.erase("holds");
    uncounted["cargo_in_holds"] = Json::array({1, 3});
    EXPECT_EQ((*stage(solve("P-STRENGTH", uncounted), "load"))["table"]["rows"].size(), 3u);
}

TEST(Strength, TheCargoByTonnesReadsAlikeUnderEachOfItsNames)
{
    // The five holds with 20 t in the second and fourth: the cargo stated
    // under `cargo`, or as a mapping of tonnes under `cargo_in_holds`, is the
    // same loading; stated in tonnes beside a list of loaded holds, the
    // tonnes are read (the list would share a deadweight the question does
    // not give).
    const Json stated = solve("P-STRENGTH", five_holds());
    auto renamed = [](const std::string& to) {
        // The barge is held in a named variable because items() only refers to the object it
        // walks; called on the temporary itself, the loop could read a destroyed object.
        const Json original = five_holds();
        Json given = Json::object();
        for (const auto& [key, value] : original.items()) {
            given[key == "cargo_t" ? to : key] = value;
        }
        return given;
    };
    for (const char* name : {"cargo", "cargo_in_holds"}) {
        const Json out = solve("P-STRENGTH", renamed(name));
        EXPECT_EQ(list_of(out, "load_t_per_m"), list_of(stated, "load_t_per_m")) << name;
        EXPECT_EQ(list_of(out, "bending_moment_tm"), list_of(stated, "bending_moment_tm")) << name;
    }
    Json both = five_holds();
    // Holds 1 and 3 are deliberately not the holds of the stated tonnes, 2 and 4, so the load
    // curve would come out different if the list were the one read.
    both["cargo_in_holds"] = Json::array({1, 3});
    EXPECT_EQ(list_of(solve("P-STRENGTH", both), "load_t_per_m"), list_of(stated, "load_t_per_m"));
}

TEST(Strength, AnUnlabelledDraughtIsJudgedByItsDisplacement)
{
    // This draught gives 1000.5 t, half a tonne from the stated 1000 t lightship, so it is taken
    // as her light draught. The 100 t of cargo then goes on top for 1100 t; taken as a loaded
    // draught it would have left only 0.5 t for the cargo.
    Json light = {{"length_m", 100}, {"breadth_m", 10}, {"lightship_t", 1000}, {"holds", 5},
                  {"cargo_t", {{"3", 100}}}, {"draught_m", 1000.5 / (1000 * 1.025)}};
    const Json as_light = solve("P-STRENGTH", light);
    EXPECT_NEAR(as_light["displacement_t"].get<double>(), 1100.0, 1e-9);

    // No lightship is stated here, and 0.4 m gives 100 x 10 x 0.4 x 1.025 = 410 t, less than the
    // 500 t of cargo alone. It cannot be the loaded displacement, so it becomes the lightship and
    // she displaces 410 + 500 = 910 t.
    Json small = {{"length_m", 100}, {"breadth_m", 10}, {"holds", 5}, {"cargo_t", {{"3", 500}}},
                  {"draught_m", 0.4}};
    const Json as_lightship = solve("P-STRENGTH", small);
    EXPECT_NEAR(as_lightship["lightship_t"].get<double>(), 410.0, 1e-9);
    EXPECT_NEAR(as_lightship["displacement_t"].get<double>(), 910.0, 1e-9);
}

TEST(Strength, AUniformLoadBendsHerNowhere)
{
    // Hull and cargo are each 2.5 t/m and the buoyancy is 400 / 80 = 5 t/m, so the load is zero in
    // each hold and both curves lie flat on zero.
    const Json given = {{"length_m", 80}, {"holds", 4}, {"lightship_t", 200},
                        {"cargo_t", Json::array({50, 50, 50, 50})}};
    const Json out = solve("P-STRENGTH", given);
    EXPECT_DOUBLE_EQ(out["max_bending_moment_tm"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(out["max_bending_moment_position_m"].get<double>(), 0.0);
    // A zero moment neither sags nor hogs her; the answer falls to sagging, and the position of
    // the greatest moment to 0 m.
    EXPECT_EQ(out["condition"], "sagging");
    EXPECT_FALSE(has_note(out, "The shear force is greatest at a bulkhead"));
}

TEST(Strength, SpacesGivenAsAListKeepTheirPositions)
{
    const Json given = {{"length_m", 100},
                        {"lightship_t", 100},
                        {"compartments", Json::array({{{"from_m", 0}, {"to_m", 25}, {"cargo_t", 0}},
                                                      {{"from_m", 25}, {"to_m", 75}, {"cargo_t", 50}, {"name", "Main"}},
                                                      {{"from_m", 75}, {"to_m", 100}, {"cargo_t", 0}}})}};
    const Json out = solve("P-STRENGTH", given);
    // The keys of the mid-space figures carry the position, with a p for the decimal point: the
    // first space runs 0 to 25 m, so its middle is 12.5 m.
    EXPECT_TRUE(out.contains("shear_at_12p5m_t"));
    EXPECT_TRUE(out.contains("bm_at_12p5m_tm"));
    EXPECT_EQ((*stage(out, "load"))["table"]["rows"][1]["space"], "Main");
    EXPECT_DOUBLE_EQ(out["max_bending_moment_position_m"].get<double>(), 50.0);

    // Here holds is a list of spaces, not a count. With neither positions nor lengths they share
    // her length equally, 90 / 3 = 30 m each, and an unnamed space is called by its number.
    const Json equal = {{"length_m", 90}, {"lightship_t", 90},
                        {"holds", Json::array({{{"cargo_t", 30}}, {{"cargo_t", 0}}, {{"cargo_t", 30}}})}};
    const Json solved = solve("P-STRENGTH", equal);
    const Json& rows = (*stage(solved, "load"))["table"]["rows"];
    EXPECT_DOUBLE_EQ(rows[1]["from_m"].get<double>(), 30.0);
    EXPECT_DOUBLE_EQ(rows[1]["to_m"].get<double>(), 60.0);
    EXPECT_EQ(rows[2]["space"], "No. 3");
}

TEST(Strength, AStretchNoSpaceCoversIsAnEmptySpace)
{
    // 200 t in each of 0-40 m and 60-100 m of a 100 m barge of 500 t: the
    // middle 20 m carries only her own weight.
    const Json given = {{"length_m", 100},
                        {"lightship_t", 500},
                        {"compartments", Json::array({{{"from_m", 0}, {"to_m", 40}, {"cargo_t", 200}},
                                                      {{"from_m", 60}, {"to_m", 100}, {"cargo_t", 200}}})}};
    const Json out = solve("P-STRENGTH", given);
    // Buoyancy is 900 / 100 = 9 t/m. The covered spaces weigh 5 + 200 / 40 = 10 t/m, a load of -1,
    // and the gap only 5, a load of +4, so shear goes to -40, up by 4 x 20 to 40, and back to 0.
    EXPECT_EQ(list_of(out, "shear_force_t"), (std::vector<double>{0, -40, 40, 0}));
    EXPECT_EQ(list_of(out, "bending_moment_tm"), (std::vector<double>{0, -800, -800, 0}));
    EXPECT_EQ(list_of(out, "load_t_per_m"), (std::vector<double>{-1, 4, -1}));
    // The greatest moment is given as a size and its sign is carried by the condition. At 50 m it
    // is -800 - 40 x 10 / 2 = -1000, which is reported as 1000 and hogging.
    EXPECT_DOUBLE_EQ(out["max_bending_moment_tm"].get<double>(), 1000.0);
    EXPECT_DOUBLE_EQ(out["max_bending_moment_position_m"].get<double>(), 50.0);
    EXPECT_EQ(out["condition"], "hogging");
    EXPECT_FALSE(has_note(out, "SELF-CHECK FAILED"));
    const Json& rows = (*stage(out, "load"))["table"]["rows"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]["space"], "empty space 40-60 m");
    // The question's two spaces keep their numbers; the stretch takes none.
    EXPECT_DOUBLE_EQ(out["load_per_m_no1_t"].get<double>(), -1.0);
    EXPECT_DOUBLE_EQ(out["load_per_m_no2_t"].get<double>(), -1.0);
    EXPECT_FALSE(out.contains("load_per_m_no3_t"));
    EXPECT_FALSE(out.contains("load_empty_hold_t_per_m"));

    // Uncovered ends, and spaces listed out of order along her.
    const Json ends = {{"length_m", 100},
                       {"lightship_t", 100},
                       {"spaces", Json::array({{{"from_m", 50}, {"to_m", 80}, {"cargo_t", 30}, {"name", "Aft"}},
                                               {{"from_m", 20}, {"to_m", 50}, {"cargo_t", 30}}})}};
    const Json laid = solve("P-STRENGTH", ends);
    std::vector<std::string> names;
    for (const Json& row : (*stage(laid, "load"))["table"]["rows"]) {
        names.push_back(row["space"].get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"empty space 0-20 m", "No. 2", "Aft", "empty space 80-100 m"}));
    EXPECT_NEAR(list_of(laid, "shear_force_t").back(), 0.0, 1e-9);
    EXPECT_NEAR(list_of(laid, "bending_moment_tm").back(), 0.0, 1e-9);
}

TEST(Strength, SpacesThatOverlapOrRunPastHerLengthAreRefusedByName)
{
    struct Case {
        Json spaces;
        std::string message;
    };
    // The three ways a layout can fail: two spaces over the same stretch, a stated end past her
    // length, and spaces given by length alone. The last are laid end to end, so two of 60 m run 0
    // to 60 and 60 to 120 m.
    const Case cases[] = {
        {Json::array({{{"from_m", 0}, {"to_m", 60}, {"cargo_t", 10}, {"name", "No. 1 hold"}},
                      {{"from_m", 50}, {"to_m", 100}, {"cargo_t", 10}, {"name", "No. 2 hold"}}}),
         "P-STRENGTH: No. 1 hold (0 to 60 m) and No. 2 hold (50 to 100 m) overlap"},
        {Json::array({{{"from_m", 0}, {"to_m", 50}, {"cargo_t", 10}},
                      {{"from_m", 50}, {"to_m", 110}, {"cargo_t", 10}, {"name", "Fore"}}}),
         "P-STRENGTH: Fore runs from 50 to 110 m, past the barge's length of 100 m"},
        {Json::array({{{"length_m", 60}, {"cargo_t", 10}}, {{"length_m", 60}, {"cargo_t", 10}}}),
         "P-STRENGTH: No. 2 runs from 60 to 120 m, past the barge's length of 100 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Json given = {{"length_m", 100}, {"lightship_t", 100}, {"compartments", c.spaces}};
        // Both ids must give the same words, so the message begins with P-STRENGTH even when the
        // question was put as P-STRESS-CURVES.
        for (const char* id : {"P-STRENGTH", "P-STRESS-CURVES"}) {
            try {
                (void)solve(id, given);
                ADD_FAILURE() << "not refused";
            } catch (const ValueError& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    }
}

TEST(Strength, AnUnbalancedLoadingIsFlaggedAtTheForwardEnd)
{
    Json given = five_holds();
    // All 40 t at the after end still weighs what the buoyancy lifts, so the shear closes to zero;
    // the moment does not. The cargo's centre is 40 m aft of amidships, leaving 40 x 40 = 1600 t m
    // open at the forward end. The question is answered with a warning note, not refused.
    given["cargo_t"] = {{"1", 40}};
    const Json out = solve("P-STRENGTH", given);
    EXPECT_TRUE(has_note(out, "SELF-CHECK FAILED: the shear force and bending moment do not close to zero at the "
                              "forward end"));
}

TEST(Strength, RefusalsSpeakForBothIds)
{
    struct Case {
        Json given;
        std::string message;
    };
    const Case cases[] = {
        {{{"holds", 5}, {"lightship_t", 100}},
         "length_m is not stated, and the shear forces and bending moments cannot be worked without it"},
        {{{"length_m", 100}, {"lightship_t", 100}}, "P-STRENGTH needs the number of cargo spaces"},
        {{{"length_m", 100}, {"holds", 5}, {"draught_m", 1.0}}, "breadth_m is not stated, and her displacement from a draught cannot be worked without it"},
        {{{"length_m", 100}, {"holds", 5}},
         "lightship_t is not stated (nor lightship_draught_m, draught_loaded_m, draught_m), and the shear forces and "
         "bending moments cannot be worked without it"},
        {{{"length_m", 100}, {"holds", 1e9}, {"lightship_t", 100}},
         "holds = 1000000000.0 cannot be a count of cargo spaces: no ship has 100 holds"},
        {{{"length_m", 100}, {"hold_length_m", 1e-6}, {"lightship_t", 100}},
         "hold_length_m = 1e-06 m cannot be a length: no space is under 1 m long"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MESSAGE(solve("P-STRESS-CURVES", c.given), ValueError, c.message);
    }
    // A stated space length fixes the count, half to even; the 20 m the two
    // holds leave forward is an empty space of its own.
    const Json by_length = {{"length_m", 100}, {"hold_length_m", 40}, {"lightship_t", 100}};
    const Json laid = solve("P-STRENGTH", by_length);
    const Json& rows = (*stage(laid, "load"))["table"]["rows"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]["space"], "No. 2");
    EXPECT_EQ(rows[2]["space"], "empty space 80-100 m");
}

namespace {

TEST(Strength, ACargoInAHoldTheBargeDoesNotHaveIsRefused)
{
    // Half the cargo goes to a hold number the barge does not have: once
    // worked with the weights out of balance with the buoyancy, so that the
    // curves stayed open; now refused by the hold it names.
    const Json given = {{"length_m", 100}, {"breadth_m", 10},           {"holds", 5},
                        {"lightship_t", 100}, {"draught_loaded_m", 0.2}, {"cargo_in_holds", {2, 9}}};
    for (const char* id : {"P-STRENGTH", "P-STRESS-CURVES"}) {
        SCOPED_TRACE(id);
        try {
            solve(id, given);
            ADD_FAILURE() << "worked";
        } catch (const ValueError& error) {
            // The 2 in brackets is the entry's place in the list, counted from one; the 9 is the
            // hold number written there.
            EXPECT_STREQ(error.what(), "cargo_in_holds[2] names space 9, and she has 5 cargo spaces");
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Figures no question can state

namespace {

/// A type's worked example, as the data folder holds it.
Json worked_example(const char* id)
{
    const Json examples = Json::parse(testsupport::read_text(testsupport::source_data_dir() / "examples.json"));
    return examples.at("examples").at(id).at("given");
}

// Catches every standard exception, not only the engine's own, so an unexpected error comes back
// as text and fails the comparison with its own words. An answered question returns a marker that
// matches none of the expected refusals.
std::string refusal(const char* id, const Json& given)
{
    try {
        (void)solve(id, given);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(solved)";
}

}  // namespace

TEST(Strength, TinyAndHugeFiguresAreRefusedNamingThem)
{
    // Each figure put on the worked examples (a barge of 100 m, or 120 m by
    // 15 m) as 1e-300 and as 1e300: a length of 1e-300 m would spread the
    // whole displacement over nothing, a breadth of 1e-300 m make a draught
    // weigh nothing.
    struct Stated {
        const char* pointer;
        // The start the refusal must have. The closing " = " makes the whole name match, and list
        // places count from one here though the pointer counts from zero.
        const char* where;
    };
    const Stated both_ends[] = {
        {"/length_m", "length_m = "},
        {"/lightship_t", "lightship_t = "},
        {"/holds", "holds = "},
        {"/breadth_m", "breadth_m = "},
        {"/water_rd", "water_rd = "},
        {"/draught_loaded_m", "draught_loaded_m = "},
        {"/lightship_draught_m", "lightship_draught_m = "},
        {"/draught_m", "draught_m = "},
        {"/hold_length_m", "hold_length_m = "},
        {"/cargo_in_holds/0", "cargo_in_holds[1] = "},
        {"/compartments/0/length_m", "compartments[1].length_m = "},
        {"/cargo/0/hold", "cargo[1].hold = "},
    };
    // An empty space holds no cargo, and a space may begin at the after end:
    // 1e-300 is a near nothing there, and a discharge is a weight below zero.
    const Stated huge_only[] = {
        {"/cargo_t/2", "cargo_t.2 = "},
        {"/compartments/0/from_m", "compartments[1].from_m = "},
        {"/compartments/0/to_m", "compartments[1].to_m = "},
        {"/cargo/0/w_t", "cargo[1].w_t = "},
    };
    for (const char* id : {"P-STRENGTH", "P-STRESS-CURVES"}) {
        for (const Stated& figure : both_ends) {
            for (double value : {1e-300, 1e300}) {
                Json given = worked_example(id);
                // Writing through a pointer creates whatever the example lacks: a numeric step
                // into a missing value starts a list, any other step an object. The figure can
                // therefore be set whether or not the example states it.
                given[Json::json_pointer(figure.pointer)] = value;
                const std::string said = refusal(id, given);
                // rfind with position 0 looks only at the start of the text, so this asks that the
                // refusal begin with the figure's name.
                EXPECT_EQ(said.rfind(figure.where, 0), 0u) << id << " " << figure.pointer << " = " << value << ": "
                                                           << said;
            }
        }
        for (const Stated& figure : huge_only) {
            Json given = worked_example(id);
            given[Json::json_pointer(figure.pointer)] = 1e300;
            const std::string said = refusal(id, given);
            EXPECT_EQ(said.rfind(figure.where, 0), 0u) << id << " " << figure.pointer << ": " << said;
        }
    }
    Json given = worked_example("P-STRENGTH");
    given["length_m"] = 1e-300;
    EXPECT_EQ(refusal("P-STRENGTH", given),
              "length_m = 1e-300 m cannot be a ship's length between perpendiculars: it must lie from 10 m to 400 m");
}

TEST(Strength, CargoStatedAsSomethingElseThanTonnesIsRefusedNamingIt)
{
    // Once passed over, so that the space was worked as empty and the
    // curves failed their self check for no reason the question showed.
    struct Case {
        const char* pointer;
        Json value;
        std::string said;
    };
    // A number written as text is refused, not converted, and a null counts as a stated figure
    // that is wrong, not as one left out.
    const Case cases[] = {
        {"/cargo_t/2", "20 t", "cargo_t.2 = \"20 t\" cannot be a space's cargo: it must be a number"},
        {"/cargo_t/4", nullptr, "cargo_t.4 = null cannot be a space's cargo: it must be a number"},
        {"/holds", "five", "holds = \"five\" cannot be a count of cargo spaces: it must be a number"},
        {"/lightship_t", "100", "lightship_t = \"100\" cannot be a lightship: it must be a number"},
    };
    for (const Case& c : cases) {
        Json given = worked_example("P-STRENGTH");
        given[Json::json_pointer(c.pointer)] = c.value;
        EXPECT_EQ(refusal("P-STRENGTH", given), c.said) << c.pointer;
    }
    // A list of cargo: an element that is no weight, and an item that names
    // its hold but no tonnes (once taken as an empty hold).
    const Json base = {{"length_m", 100}, {"holds", 5}, {"lightship_t", 100}};
    Json listed = base;
    listed["cargo"] = Json::array({20, "twenty"});
    EXPECT_EQ(refusal("P-STRENGTH", listed), "cargo[2] = \"twenty\" cannot be a space's cargo: it must be a number");
    Json unweighed = base;
    // The first item is complete, so the refusal can only come from the second, which has a hold
    // and no tonnes.
    unweighed["cargo"] = Json::array({{{"hold", 2}, {"w_t", 20}}, {{"hold", 4}}});
    EXPECT_EQ(refusal("P-STRENGTH", unweighed),
              "P-STRENGTH: cargo[2] names a space but states no weight for it (w_t or cargo_t)");
}
