// The inclining experiment: the GM at the displacement as inclined, the KG at
// the experiment, the weight table and the lightship on both chains.

#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/given/screens.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/stages.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace stability;
using namespace stability::problems::special;

namespace {

using testsupport::has_note;
using testsupport::note_beginning;
using testsupport::stage;
using testsupport::stage_numbers;

// The tests feed a question to the solver and check the returned figures, the working's stages and
// the notes. Most questions start from basic() and change one thing, so the expected numbers trace
// back to its GM of 1.28 m and KG of 6.72 m.
class Incline : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The questions that leave KM to a ship's book
    // need the data directory set before they are solved.
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

Json basic()
{
    return {{"displacement_t", 5000}, {"incl_weight_t", 10}, {"shift_m", 12}, {"pendulum_length_m", 8},
            {"deflection_m", 0.15},   {"km_m", 8.0}};
}

// With no kg the key is left out altogether, not written as null or zero; the test of a weight
// without a Kg depends on that. The free surface is written even when it is zero.
Json item(const std::string& name, double w, std::optional<double> kg, double fsm = 0.0)
{
    Json j = {{"name", name}, {"w_t", w}, {"fsm_tm", fsm}};
    if (kg) {
        j["kg_m"] = *kg;
    }
    return j;
}

// Looks for the exact name in the free surface stage's table and gives the action of the first row
// that bears it, so two rows of one name cannot be told apart. An absent row gives "missing",
// which fails the comparison with a readable word. The result must hold an "fsm" stage, as the
// pointer is followed directly.
std::string action_of(const Json& out, const std::string& name)
{
    for (const Json& row : (*stage(out, "fsm"))["table"]["rows"]) {
        if (row["name"] == name) {
            return row["action"].get<std::string>();
        }
    }
    return "missing";
}

}  // namespace

TEST_F(Incline, ThePendulumGivesTheGmAtTheDisplacementAsInclined)
{
    const Json out = solve("P-INCLINE", basic());
    // The order of the keys is part of the result: the problem's id opens it and the working
    // closes it. This holds only while the Json type keeps insertion order; sorted by name,
    // "_working" would come before "problem".
    EXPECT_EQ(out.begin().key(), "problem");
    EXPECT_EQ((--out.end()).key(), "_working");
    // The deflection over the pendulum's length: 0.15 / 8 = 0.01875.
    EXPECT_NEAR(out["tan_theta"].get<double>(), 0.01875, 1e-12);
    EXPECT_NEAR(out["gm_m"].get<double>(), 1.28, 1e-12);
    EXPECT_NEAR(out["kg_fluid_m"].get<double>(), 6.72, 1e-12);
    // No item or tank carries free surface here, so the solid KG equals the fluid one, and with
    // nothing to take off or put back the lightship keeps the displacement and KG as inclined.
    EXPECT_NEAR(out["kg_solid_m"].get<double>(), 6.72, 1e-12);
    EXPECT_NEAR(out["lightship_t"].get<double>(), 5000.0, 1e-9);
    EXPECT_NEAR(out["light_kg_m"].get<double>(), 6.72, 1e-12);
    EXPECT_EQ(out["chain"], "exact");
    // Stage 1 is the reading of KM from a book; the question states KM, so the working starts at
    // 2.
    EXPECT_EQ(stage_numbers(out), (std::vector<int>{2, 3, 4, 5}));
    const Json& lines = (*stage(out, "gm"))["lines"];
    EXPECT_EQ(lines[0]["result"], "0.018750");
    EXPECT_EQ(lines[2]["expression"], "10 x 12 x 8 / (5000 x 0.15)");
    EXPECT_EQ(lines[2]["result"], "1.2800 m");
    // Nothing was put back, so there is no second convention to report, and 1.28 is unchanged by
    // rounding to two decimals, so the two chains do not part.
    EXPECT_FALSE(out.contains("light_kg_other_fsm_convention_m"));
    EXPECT_FALSE(has_note(out, "Two chains."));
}

TEST_F(Incline, AStatedGmIsUsedAndNoHeelIsFormed)
{
    Json given = basic();
    // Only the deflection goes. The weight, shift and pendulum stay in the question, and the
    // stated GM must still be taken without a tangent or heel being worked from them.
    given.erase("deflection_m");
    given["gm_m"] = 1.25;
    const Json out = solve("P-INCLINE", given);
    EXPECT_FALSE(out.contains("tan_theta"));
    EXPECT_FALSE(out.contains("heel_deg"));
    const Json& lines = (*stage(out, "gm"))["lines"];
    // Stops the test here if the stage is empty, since the next check indexes the first line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["label"], "GM stated by the question");
    // 8.0 - 1.25 = 6.75 m.
    EXPECT_NEAR(out["kg_fluid_m"].get<double>(), 6.75, 1e-12);
}

TEST_F(Incline, TheActionOfEachItemFollowsItsListItsFlagsAndItsWords)
{
    Json given = basic();
    // One row for each way an action is settled. The first three go by the name alone: boiler
    // water stays, "still ashore" is put on, plain stores come off. The rest are steered by a keep
    // flag, an action word in mixed case, a deductible flag set false, an add flag and the words
    // of a note.
    given["items"] = Json::array({
        item("Boiler water", 20, 4.0, 30),
        item("spare anchor (still ashore)", 5, 9.0),
        item("stores", 12, 7.0),
        {{"name", "crane"}, {"w_t", 8}, {"kg_m", 12.0}, {"keep", true}},
        {{"name", "paint"}, {"w_t", 1}, {"kg_m", 10.0}, {"action", "Ignore"}},
        {{"name", "gangway"}, {"w_t", 2}, {"kg_m", 10.0}, {"deductible", false}},
        {{"name", "ladder"}, {"w_t", 1}, {"kg_m", 10.0}, {"add", true}},
        {{"name", "radar"}, {"w_t", 1}, {"kg_m", 20.0}, {"note", "not yet fitted"}},
    });
    // The list an entry stands in decides here: "boiler feed" is taken off although its name
    // mentions a boiler, and the davit goes on without any flag or note.
    given["deductibles"] = Json::array({item("boiler feed", 3, 3.0)});
    given["to_be_fitted"] = Json::array({item("davit", 4, 11.0)});
    const Json out = solve("P-INCLINE", given);
    EXPECT_EQ(action_of(out, "Boiler water"), "keep");
    EXPECT_EQ(action_of(out, "spare anchor (still ashore)"), "add");
    EXPECT_EQ(action_of(out, "stores"), "remove");
    EXPECT_EQ(action_of(out, "crane"), "keep");
    EXPECT_EQ(action_of(out, "paint"), "keep");
    EXPECT_EQ(action_of(out, "gangway"), "keep");
    EXPECT_EQ(action_of(out, "ladder"), "add");
    EXPECT_EQ(action_of(out, "radar"), "add");
    EXPECT_EQ(action_of(out, "boiler feed"), "remove");
    EXPECT_EQ(action_of(out, "davit"), "add");

    // The boiler water's free surface is present and stays with the lightship.
    EXPECT_NEAR(out["total_fsm_tm"].get<double>(), 30.0, 1e-9);
    // The total counts the 30 t m, but none of it is removed, because the only item that carries
    // free surface is one that is kept.
    EXPECT_NEAR(out["fsm_removed_tm"].get<double>(), 0.0, 1e-9);
    const Json& lines = (*stage(out, "fsm"))["lines"];
    EXPECT_EQ(lines[2]["label"], "and belonging to the lightship");
    EXPECT_EQ(lines[2]["result"], "30.0 t m");
    // The correction is spread over the displacement as inclined, 30 / 5000 = 0.006 m, not over
    // the lightship's 4996 t.
    EXPECT_NEAR(out["fsc_m"].get<double>(), 30.0 / 5000.0, 1e-12);

    // Lightship: 5000 - 12 - 3 + 5 + 1 + 1 + 4 by weight, moments likewise.
    EXPECT_NEAR(out["lightship_t"].get<double>(), 4996.0, 1e-9);
    // 33600 - 84 - 9 + 45 + 10 + 20 + 44 = 33626 t m, which over 4996 t gives a KG of about 6.7306
    // m. The boiler water's 30 t m is not taken off, since it belongs to the lightship. The kept
    // crane, paint and gangway do not appear because they are already in the 5000 t.
    const double moment = 5000 * 6.72 - 12 * 7.0 - 3 * 3.0 + 5 * 9.0 + 1 * 10.0 + 1 * 20.0 + 4 * 11.0;
    EXPECT_NEAR(out["lightship_moment_tm"].get<double>(), moment, 1e-9);
    EXPECT_NEAR(out["light_kg_m"].get<double>(), moment / 4996.0, 1e-12);
    // Only the weights taken off count: 12 t of stores and 3 t of boiler feed. What is kept or put
    // on leaves this figure alone.
    EXPECT_NEAR(out["deductible_weight_t"].get<double>(), 15.0, 1e-12);
    EXPECT_TRUE(has_note(out, "Boiler water: water in boilers to working level is part of the lightship"));
}

TEST_F(Incline, BoilerWaterGivenApartIsKeptUnlessTheQuestionTakesItOut)
{
    Json given = basic();
    // This entry has no name of its own, so its row appears in the table as "boiler water".
    given["boiler_water"] = {{"w_t", 20}, {"kg_m", 4.0}, {"fsm_tm", 30}};
    const Json kept = solve("P-INCLINE", given);
    EXPECT_EQ(action_of(kept, "boiler water"), "keep");
    EXPECT_NEAR(kept["lightship_t"].get<double>(), 5000.0, 1e-9);

    // The flag reverses the default. Both the weight's moment of 20 x 4.0 = 80 t m and its free
    // surface of 30 t m then leave: 33600 - 30 - 80 = 33490 t m at 4980 t. The note that explains
    // why boiler water stays must go as well.
    given["boiler_water"]["include_in_lightship"] = false;
    const Json removed = solve("P-INCLINE", given);
    EXPECT_EQ(action_of(removed, "boiler water"), "remove");
    EXPECT_NEAR(removed["lightship_t"].get<double>(), 4980.0, 1e-9);
    EXPECT_NEAR(removed["fsm_removed_tm"].get<double>(), 30.0, 1e-9);
    EXPECT_NEAR(removed["light_moment_tm"].get<double>(), 5000 * 6.72 - 30 - 20 * 4.0, 1e-9);
    EXPECT_FALSE(has_note(removed, "boiler water: water in boilers"));
}

TEST_F(Incline, AWeightWithoutAKgIsDeductibleButLeftInTheLightshipWithANote)
{
    Json given = basic();
    given["items"] = Json::array({item("unknown stores", 7, std::nullopt)});
    const Json out = solve("P-INCLINE", given);
    // Without a Kg no moment can be taken off, and removing the weight alone would falsify the KG.
    // So the 7 t counts as deductible while the lightship stays at 5000 t.
    EXPECT_NEAR(out["lightship_t"].get<double>(), 5000.0, 1e-9);
    EXPECT_NEAR(out["deductible_weight_t"].get<double>(), 7.0, 1e-12);
    // The note counts the items from one: items[1] is the first entry of the array.
    EXPECT_TRUE(has_note(out, "unknown stores has no Kg (items[1].kg_m is not stated), so its weight is left in the lightship."));
}

TEST_F(Incline, ASlackTankGivesItsFreeSurfaceToItsItemOrStandsAlone)
{
    Json given = basic();
    // The item states a free surface of 5 t m of its own. The tank's name differs in capitals and
    // outer spaces, yet has to be matched to this row.
    given["items"] = Json::array({item("No. 2 DB", 40, 0.8, 5)});
    given["slack_tank"] = {{"name", " no. 2 db "}, {"length_m", 12}, {"breadth_m", 10}, {"rd", 1.025}};
    const Json matched = solve("P-INCLINE", given);
    // Length x breadth cubed / 12 x density = 12 x 1000 / 12 x 1.025 = 1025 t m. When matched it
    // replaces the item's 5 t m, so the total is 1025 and not 1030, and the table keeps a single
    // row.
    const double fsm = 12 * 1000 / 12.0 * 1.025;
    EXPECT_NEAR(matched["total_fsm_tm"].get<double>(), fsm, 1e-9);
    EXPECT_EQ((*stage(matched, "fsm"))["table"]["rows"].size(), 1u);

    // Without a name the tank matches no item and gets a row of its own. The item keeps its 5 t m,
    // so 5 + 1025 = 1030 t m is removed. The tank brings only free surface, so no note about a
    // missing Kg is due.
    given["slack_tank"].erase("name");
    const Json alone = solve("P-INCLINE", given);
    EXPECT_EQ(action_of(alone, "slack tank"), "remove");
    EXPECT_NEAR(alone["fsm_removed_tm"].get<double>(), 5 + fsm, 1e-9);
    EXPECT_FALSE(has_note(alone, "slack tank has no Kg"));
}

TEST_F(Incline, ARelocatedWeightLeavesOneHeightForAnother)
{
    Json given = basic();
    // The weight stays on board, so only the moment changes: 3 x (14 - 12) = 6 t m is added and
    // the lightship remains 5000 t.
    given["lifeboat_to_relocate"] = {{"w_t", 3}, {"from_kg_m", 12.0}, {"to_kg_m", 14.0}};
    const Json out = solve("P-INCLINE", given);
    EXPECT_NEAR(out["lightship_t"].get<double>(), 5000.0, 1e-9);
    EXPECT_NEAR(out["light_moment_tm"].get<double>(), 5000 * 6.72 + 3 * 2.0, 1e-9);
}

TEST_F(Incline, TheAddedFreeSurfaceIsReturnedOnBothConventions)
{
    Json given = basic();
    // The weight put back brings 20 x 4.0 = 80 t m of moment and a separate 50 t m of free
    // surface. Whether the 50 enters the lightship moment is the convention the two results differ
    // by.
    given["to_add"] = Json::array({item("boiler water", 20, 4.0, 50)});
    const Json off = solve("P-INCLINE", given);
    const double weight = 5020.0;
    // 33600 + 80 = 33680 t m over 5020 t gives 6.7092 m; with the 50 t m added it gives 6.7191 m.
    // The default settings leave the free surface out of the main answer and report the other
    // figure beside it.
    const double moment = 5000 * 6.72 + 80.0;
    EXPECT_NEAR(off["light_kg_m"].get<double>(), moment / weight, 1e-12);
    EXPECT_NEAR(off["light_kg_other_fsm_convention_m"].get<double>(), (moment + 50) / weight, 1e-12);
    EXPECT_TRUE(has_note(off, "The boiler water put back carries 50 t m of free surface."));
    EXPECT_NE(note_beginning(off, "The boiler water put back").find("because the lightship KG is a solid figure"),
              std::string::npos);

    // A free surface of her own kept at the test stays in the lightship
    // moment, so the note does not call her KG solid.
    Json kept = given;
    kept["items"] = Json::array({item("Boiler water", 20, 4.0, 30)});
    const std::string words = note_beginning(solve("P-INCLINE", kept), "The boiler water put back");
    EXPECT_EQ(words.find("solid figure"), std::string::npos) << words;
    EXPECT_NE(words.find("the lightship KG here keeps the 30 t m of free surface that belongs to her"),
              std::string::npos)
        << words;

    // With the setting on, the two figures change places: the main KG includes the 50 t m and the
    // alternative leaves it out. The solver is called directly because the settings have to be
    // handed to it.
    Settings on;
    on.added_fsm_into_lightship = true;
    const Json in = solve_incline(given, on);
    EXPECT_NEAR(in["light_kg_m"].get<double>(), (moment + 50) / weight, 1e-12);
    EXPECT_NEAR(in["light_kg_other_fsm_convention_m"].get<double>(), moment / weight, 1e-12);
    const Json& lines = (*stage(in, "lightship"))["lines"];
    // The label is compared whole, with its leading spaces and plus sign, so a change in the
    // working's layout fails this check.
    const bool line = std::any_of(lines.begin(), lines.end(),
                                  [](const Json& l) { return l["label"] == "  + free surface of the weight put back"; });
    EXPECT_TRUE(line);
}

TEST_F(Incline, ThePrintedChainRoundsTheGmToTheQuestionsDecimals)
{
    // GM = 7 x 9 x 6 / (4000 x 0.11) = 0.859090..., KM to 2 dp and a Kg to 3:
    // the printed chain carries GM 0.859 and differs by under 0.0005 m.
    Json given = {{"displacement_t", 4000}, {"w_t", 7},  {"d_m", 9}, {"plumb_line_length_m", 6},
                  {"mean_deflection_m", 0.11}, {"km_m", 7.45}, {"items", Json::array({item("stores", 5, 6.125)})}};
    // The question gives its weight, shift, pendulum and deflection under other names than basic()
    // does, and they must be read alike. The fluid KG is 7.45 - 0.8591 = 6.5909 m in full and
    // 6.591 m when printed, too close for a note.
    const Json exact = solve("P-INCLINE", given);
    EXPECT_NEAR(exact["gm_printed_m"].get<double>(), 0.859, 1e-12);
    EXPECT_NEAR(exact["gm_m"].get<double>(), 7 * 9 * 6 / (4000 * 0.11), 1e-12);
    EXPECT_FALSE(has_note(exact, "Two chains."));

    // Two decimals only: the printed GM 0.86 moves the fluid KG by 0.0009 m.
    given["items"][0]["kg_m"] = 6.1;
    const Json two = solve("P-INCLINE", given);
    EXPECT_NEAR(two["gm_printed_m"].get<double>(), 0.86, 1e-12);
    EXPECT_TRUE(has_note(two, "Two chains. Carrying the measured GM in full gives a fluid KG of 6.5909 m; rounding it "
                              "to 2 decimals first"));

    Settings printed;
    // The setting carries the rounded figure forward as gm_m, and the full one moves to
    // gm_exact_m. The key gm_printed_m then disappears, as it would only repeat gm_m.
    printed.incline_chain = "printed";
    const Json p = solve_incline(given, printed);
    EXPECT_EQ(p["chain"], "printed");
    EXPECT_NEAR(p["gm_m"].get<double>(), 0.86, 1e-12);
    EXPECT_NEAR(p["gm_exact_m"].get<double>(), 7 * 9 * 6 / (4000 * 0.11), 1e-12);
    EXPECT_TRUE(p.contains("kg_fluid_exact_m"));
    EXPECT_FALSE(p.contains("gm_printed_m"));
}

TEST_F(Incline, ABookKmIsTheTablesPrintedFigureAndSetsTheDecimals)
{
    Json given = basic();
    given.erase("km_m");
    given["displacement_t"] = 15000;
    given["ship"] = "A";
    const Json out = solve("P-INCLINE", given);
    // With KM left out it is read from Ship A's book, which adds stage 1 to the working.
    EXPECT_EQ(stage_numbers(out), (std::vector<int>{1, 2, 3, 4, 5}));
    const double km = out["km_m"].get<double>();
    EXPECT_DOUBLE_EQ(km, round_half_up(km, 2));  // Ship A prints KM to two decimals
    EXPECT_EQ((*stage(out, "km"))["table_reads"].size(), 1u);
    EXPECT_NEAR(out["gm_printed_m"].get<double>(), round_half_up(out["gm_m"].get<double>(), 2), 1e-12);

    // Ship B prints KM to three decimals, so the printed chain carries three.
    given["displacement_t"] = 40000;
    given["ship"] = "B";
    const Json b = solve("P-INCLINE", given);
    EXPECT_NEAR(b["gm_printed_m"].get<double>(), round_half_up(b["gm_m"].get<double>(), 3), 1e-12);
}

TEST_F(Incline, RefusalsBeginWithTheId)
{
    // One refusal: a change made to a fresh basic() and the message the solver must then give.
    struct Case {
        std::function<void(Json&)> change;
        std::string message;
    };
    // An initial displacement is not accepted in place of the displacement. At 900000 t with no
    // ship named, neither book covers the condition, so the refusal asks for KM. A zero deflection
    // or pendulum length is refused by its range with a reason, not left to end in a division.
    const Case cases[] = {
        {[](Json& g) { g.erase("displacement_t"); g["initial_displacement_t"] = 5000; },
         "displacement_t is not stated, and the inclining experiment cannot be worked without it"},
        {[](Json& g) { g["displacement_t"] = 0; },
         "displacement_t = 0.0 t cannot be a displacement: no vessel displaces less than a tonne"},
        {[](Json& g) { g.erase("km_m"); g["displacement_t"] = 900000; }, "P-INCLINE needs KM, and no book was identified"},
        {[](Json& g) { g.erase("shift_m"); },
         "shift_m is not stated, and the GM measured by the pendulum cannot be worked without it"},
        {[](Json& g) { g["deflection_m"] = 0; },
         "deflection_m = 0.0 m cannot be a deflection: a deflection under a millimetre cannot be read off the batten"},
        {[](Json& g) { g["pendulum_length_m"] = 0; },
         "pendulum_length_m = 0.0 m cannot be a pendulum's length: an inclining pendulum hangs at least a metre"},
        // Neither a GM nor anything to measure it by.
        {[](Json& g) {
             // All four must go together to reach this message. With only shift_m missing, as in
             // the case above, the refusal names that one figure.
             for (const char* name : {"incl_weight_t", "shift_m", "pendulum_length_m", "deflection_m"}) {
                 g.erase(name);
             }
         },
         "gm_m is not stated, nor the weight shifted, its distance, the pendulum and its deflection to measure it "
         "by, and the inclining experiment cannot be worked without it"},
        // A slack tank without its breadth gives no free surface, and a
        // weight moved without its new height no moment: neither is passed
        // over.
        {[](Json& g) { g["slack_tank"] = {{"name", "No. 2 DB"}, {"length_m", 12.0}}; },
         "slack_tank.breadth_m is not stated, and the free surface of the slack tank cannot be worked without it"},
        {[](Json& g) { g["lifeboat_to_relocate"] = {{"w_t", 3.5}, {"from_kg_m", 13.2}}; },
         "lifeboat_to_relocate.to_kg_m is not stated, and the weight moved to a new height cannot be worked without "
         "it"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that one case's erasures do not reach the next.
        Json given = basic();
        c.change(given);
        EXPECT_THROW_MESSAGE(solve("P-INCLINE", given), ValueError, c.message);
    }
    Json named = basic();
    named.erase("km_m");
    // Naming Ship A settles the book. At 40000 t her tables are left, and the solver must refuse
    // and not turn to Ship B, whose book does answer at that displacement.
    named["ship"] = "A";
    named["displacement_t"] = 40000;
    EXPECT_THROW(solve("P-INCLINE", named), OutOfRangeError);
}

// A ship with a GM under 0.01 m is too tender to incline, under either name
// of the GM stated; the grain and curve types of the same unit read `gm_m`
// as a GM that may be nothing or less, and keep that range, as does every
// other type.
TEST_F(Incline, AStatedGmUnderTheTenderestInclinableIsRefusedByNameInThisTypeAlone)
{
    const std::string why = " m cannot be a GM: an inclining experiment needs a GM of at least 0.01 m: a ship so "
                            "tender cannot be inclined";
    // The floor belongs to the range: 0.01 m is answered while 0.005 m is refused. The refusal
    // quotes the name the question used, so each row carries its own.
    const struct {
        const char* name;
        double gm_m;
        std::string refusal;  // empty: answered
    } cases[] = {
        {"gm_m", 0.005, "gm_m = 0.005" + why},
        {"gm_m", 0.0, "gm_m = 0.0" + why},
        {"gm_fluid_m", -0.2, "gm_fluid_m = -0.2" + why},
        {"gm_m", 0.01, ""},
        {"gm_fluid_m", 1.25, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.gm_m));
        Json given = basic();
        given.erase("deflection_m");
        given[c.name] = c.gm_m;
        if (c.refusal.empty()) {
            // Whichever name stated the GM, the result gives it back under gm_fluid_m.
            EXPECT_NEAR(solve("P-INCLINE", given)["gm_fluid_m"].get<double>(), c.gm_m, 1e-12);
        } else {
            EXPECT_THROW_MESSAGE(solve("P-INCLINE", given), ValueError, c.refusal);
        }
    }
    // Nor does the floor reach a type that reads no GM of its own under the
    // name (the trim unit's), or a question whose type is not known.
    const auto inclined = given::range_of("gm_m", true, std::nullopt, figure_sections("P-INCLINE"));
    // A range must have been found before its lower bound is read.
    ASSERT_TRUE(inclined);
    EXPECT_EQ(inclined->low, 0.01);
    // The floor is tied to the sections looked up for the inclining type. With the other ids, or
    // an empty one, the same name must still admit zero and a negative GM.
    for (const char* other : {"P-GRAIN-KN", "P-TRIM-LCB", ""}) {
        SCOPED_TRACE(other);
        const auto range = given::range_of("gm_m", true, std::nullopt, figure_sections(other));
        ASSERT_TRUE(range);
        EXPECT_TRUE(range->contains(0.0));
        EXPECT_TRUE(range->contains(-0.5));
    }
}

// A KM stated as KB + BM is the stated KM, not the book's: 3.9 + 4.1 = 8.0 m
// gives the GM of 1.0 m a fluid KG of 7.0 m, where Ship A's book at 5 000 t
// would give another.
TEST_F(Incline, AKmStatedAsKbAndBmIsTheStatedKm)
{
    Json given = basic();
    given.erase("km_m");
    given["ship"] = "A";
    given["kb_m"] = 3.9;
    given["bm_m"] = 4.1;
    // The deflection is still in the question and would measure 1.28 m, but the stated GM takes
    // precedence: 8.0 - 1.0 = 7.0 m.
    given["gm_m"] = 1.0;
    const Json out = solve("P-INCLINE", given);
    EXPECT_NEAR(out["km_m"].get<double>(), 8.0, 1e-12);
    EXPECT_NEAR(out["kg_fluid_m"].get<double>(), 7.0, 1e-12);
    EXPECT_TRUE(has_note(out, "KM = KB + BM = 3.900 + 4.100 = 8.000 m from the question."));
}
