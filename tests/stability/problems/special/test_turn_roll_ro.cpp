// Heel when turning, and water trapped on a vehicle deck.

#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/stages.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace stability;
using namespace stability::problems::special;

namespace {

using testsupport::all_notes;
using testsupport::has_note;
using testsupport::stage;

// Fixture for both the turning and the vehicle deck tests. The data directory is set once, before
// the suite's first test, because several cases leave out KM, KB or beam and so make the solver
// read a ship's book.
class Turn : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

// Base question for the turn: GM is 8.0 - 7.0 = 1.0 m, so it drops out of the heel formula and
// leaves the lever as the figure that decides the answer. KB is 3.6 m and half the draught 3.5 m,
// which keeps the two lever rules 0.1 m apart and their heels distinguishable. Each call returns a
// fresh object, so a test can erase or overwrite keys freely.
Json turn_question()
{
    return {{"km_m", 8.0}, {"kg_m", 7.0}, {"kb_m", 3.6}, {"draught_m", 7.0},
            {"beam_m", 20}, {"speed_kn", 18}, {"radius_m", 500}};
}

}  // namespace

TEST_F(Turn, TheHeelInTheTurnOnTheSqaLever)
{
    // Worked through: 18 kn x 1852 / 3600 = 9.26 m/s, and BG = 7.0 - 3.6 = 3.4 m. Then tan =
    // 9.26^2 x 3.4 / (9.81 x 500 x 1.0) = 0.059438, a heel of 3.40 degrees.
    const Json out = solve("P-TURN", turn_question());
    EXPECT_DOUBLE_EQ(out["v_ms"].get<double>(), 9.26);
    EXPECT_NEAR(out["lever_m"].get<double>(), 3.4, 1e-12);
    EXPECT_EQ(out["lever_rule_used"], "BG = KG - KB (SQA, July 2018 sheet)");
    EXPECT_NEAR(out["tan_theta"].get<double>(), 0.059438, 5e-7);
    EXPECT_NEAR(out["heel_deg"].get<double>(), 3.40, 0.005);
    // The rule not chosen is still worked for comparison: KG - d/2 = 7.0 - 3.5 = 3.5 m, which
    // gives 3.50 degrees.
    EXPECT_NEAR(out["heel_other_lever_deg"].get<double>(), 3.50, 0.005);
    // The bilge goes down as she heels: 7.0 x cos 3.4 + 10 x sin 3.4 = 6.988 + 0.593 = 7.581 m,
    // where 10 m is half the beam.
    EXPECT_NEAR(out["heeled_draught_m"].get<double>(), 7.581, 0.0005);
    EXPECT_NEAR(out["lever_course_m"].get<double>(), 3.5, 1e-12);
    EXPECT_NEAR(out["bg_m"].get<double>(), 3.4, 1e-12);
    // Neither a direction of turn nor a depth of water is stated, so the side of the heel and the
    // clearance under the keel must be left out, not filled with a default.
    EXPECT_FALSE(out.contains("heel_side"));
    EXPECT_FALSE(out.contains("ukc_m"));
    EXPECT_EQ((*stage(out, "heel"))["lines"][0]["expression"], "9.26^2 x 3.400 / (9.81 x 500 x 1.000)");
    EXPECT_EQ((*stage(out, "draught"))["lines"][0]["result"], "7.581 m");
    EXPECT_EQ(out["_working"][0]["stage"], 2);  // no book was needed
    EXPECT_TRUE(has_note(out, "The radius is the figure the formula wants, not the diameter"));
}

// The rule may arrive under any of several keys and in free wording. Text that names d/2 must
// select the 3.5 m lever (3.50 degrees), while text that names KB, or no rule at all, leaves the
// 3.4 m lever (3.40 degrees). The setting is consulted when the question itself asks for nothing.
TEST_F(Turn, TheLeverTheQuestionAsksForWinsElseTheSetting)
{
    struct Case {
        const char* key;
        const char* text;
        double heel;
    };
    const Case cases[] = {
        {"formula", "KG - d/2", 3.50},
        {"method", "the course lever, KG - d / 2", 3.50},
        {"lever_rule", "BG = KG - KB", 3.40},
        {"lever", "whatever the sheet says", 3.40},
    };
    for (const Case& c : cases) {
        Json given = turn_question();
        given[c.key] = c.text;
        const Json out = solve("P-TURN", given);
        EXPECT_NEAR(out["heel_deg"].get<double>(), c.heel, 0.005) << c.text;
    }
    Json given = turn_question();
    given["formula"] = "KG - d/2";
    EXPECT_EQ(solve("P-TURN", given)["lever_rule_used"], "KG - d/2 (September 2020 sheet)");

    // The setting is passed by calling the solver directly. The unchanged question names no rule,
    // so the course lever here can come from nowhere but the setting.
    Settings course;
    course.turn_lever = "course";
    EXPECT_NEAR(solve_turn(turn_question(), course)["heel_deg"].get<double>(), 3.50, 0.005);
}

// With KM missing the solver has to infer a book, but a book it merely inferred is not used for
// KB. The lever therefore falls back to KG - d/2 even though BG is the default, and a note has to
// say so.
TEST_F(Turn, WithoutKbAndAnInferredBookTheCourseLeverIsUsedAndSaid)
{
    Json given = turn_question();
    given.erase("kb_m");
    given.erase("km_m");
    const Json out = solve("P-TURN", given);
    EXPECT_EQ(out["lever_rule_used"], "KG - d/2 (September 2020 sheet)");
    // BG is absent, not zero or null, because no KB was ever established.
    EXPECT_FALSE(out.contains("bg_m"));
    EXPECT_EQ(out["_working"][0]["key"], "book");
    EXPECT_TRUE(has_note(out, "The SQA lever BG = KG - KB is the default, but this question prints no KB"));
    // The KM is Ship A's printed figure at 7.0 m.
    const double km = out["km_m"].get<double>();
    // A figure that survives rounding to two decimals unchanged was taken as the table prints it,
    // not interpolated to more places.
    EXPECT_DOUBLE_EQ(km, round_half_up(km, 2));
}

// Here the ship is named, which is enough for her book to supply KB and beam, so the default BG
// lever applies again. Compare the inferred book above, where KB was withheld.
TEST_F(Turn, ANamedBookSuppliesKbAndTheBeam)
{
    const Json out = solve("P-TURN", Json{{"ship", "A"}, {"kg_m", 7.5}, {"draught_m", 7.0}, {"speed_kn", 15},
                                          {"diameter_m", 800}, {"direction", "to port"}});
    EXPECT_EQ(out["lever_rule_used"], "BG = KG - KB (SQA, July 2018 sheet)");
    EXPECT_TRUE(out.contains("kb_m"));
    EXPECT_NEAR(out["beam_m"].get<double>(), 20.45, 1e-9);
    // The formula takes the radius, so a stated diameter of 800 m must be halved to 400 m first.
    // Used as it stands, it would halve the tangent of the heel.
    EXPECT_NEAR(out["radius_m"].get<double>(), 400.0, 1e-12);
    EXPECT_NEAR(out["diameter_m"].get<double>(), 800.0, 1e-12);
    EXPECT_EQ(out["heel_side"], "starboard");
    EXPECT_EQ(out["heel_direction"], "starboard");
    EXPECT_TRUE(has_note(out, "No beam is stated (beam_m): the beam is the moulded breadth from the principal "
                              "dimensions"));
    EXPECT_TRUE(has_note(out, "The radius is half the stated diameter"));
    EXPECT_TRUE(has_note(out, "The ship heels OUTWARD, away from the centre of the turn, so a turn to port heels her "
                              "to starboard."));
}

// With no radius but a heel stated, the same formula is turned round: R = v^2 x BG / (g x tan heel
// x GM). For 3.4 degrees that is 291.54 / (9.81 x 0.05941 x 1.0), about 500.2 m, close to the 500
// m of the forward case.
TEST_F(Turn, TheReverseCaseFindsTheRadius)
{
    Json given = turn_question();
    given.erase("radius_m");
    given["heel_deg"] = 3.4;
    given["turn_direction"] = "starboard";
    given["depth_of_water_m"] = 9.0;
    // A zero nautical mile counts as not stated. The expected radius below still uses 9.26 m/s,
    // which needs the usual 1852 m; taking the zero literally would give no speed at all.
    given["nautical_mile_m"] = 0;
    const Json out = solve("P-TURN", given);
    EXPECT_EQ((*stage(out, "radius"))["title"], "The turn the stated heel implies");
    const double r = 9.26 * 9.26 * 3.4 / (9.81 * std::tan(3.4 * std::numbers::pi / 180.0) * 1.0);
    EXPECT_NEAR(out["radius_m"].get<double>(), r, 1e-9);
    EXPECT_NEAR(out["diameter_m"].get<double>(), 2 * r, 1e-9);
    EXPECT_DOUBLE_EQ(out["heel_deg"].get<double>(), 3.4);
    EXPECT_EQ(out["heel_side"], "port");
    // Clearance is measured from the heeled draught, not the upright 7.0 m, since the lowered
    // bilge is what would touch first.
    EXPECT_NEAR(out["ukc_m"].get<double>(), 9.0 - out["heeled_draught_m"].get<double>(), 1e-12);

    // With no side in words, a heel of 3.4 degrees to port (-3.4) is the same
    // turn the other way: the same radius from tan 3.4, the heel by its size.
    given.erase("turn_direction");
    const Json starboard = solve("P-TURN", given);
    given["heel_deg"] = -3.4;
    const Json port = solve("P-TURN", given);
    EXPECT_NEAR(port["radius_m"].get<double>(), r, 1e-9);
    EXPECT_EQ(port["radius_m"], starboard["radius_m"]);
    EXPECT_DOUBLE_EQ(port["heel_deg"].get<double>(), 3.4);
    EXPECT_EQ(port["heeled_draught_m"], starboard["heeled_draught_m"]);
}

// Each case alters a single base question so that one divisor or input fails, and the exact
// sentence is checked. Zero GM, zero radius and zero heel would each divide by zero if they
// reached the formula.
TEST_F(Turn, RefusalsAreSentencesNeverADivisionByZero)
{
    struct Case {
        std::function<void(Json&)> change;
        std::string message;
    };
    // KG of 8.0 gives a GM of exactly zero and 8.2 gives -0.2, so the bound is strict. A stated
    // variant forces the reverse working even while a radius is present, which changes what the
    // message says is being found. The -90 case shows that the limit applies to the size of the
    // heel, whatever its sign.
    const Case cases[] = {
        {[](Json& g) { g.erase("kg_m"); }, "kg_m is not stated, and the heel when turning cannot be worked without it"},
        {[](Json& g) { g["kg_m"] = 8.0; }, "P-TURN needs a positive GM"},
        {[](Json& g) { g["kg_m"] = 8.2; }, "P-TURN needs a positive GM"},
        {[](Json& g) { g["radius_m"] = 0; },
         "radius_m = 0.0 m cannot be a turning radius: no ship turns on a circle less than twice her length, and none "
         "is under 10 m"},
        {[](Json& g) { g.erase("radius_m"); },
         "radius_m is not stated (nor diameter_m), nor a heel_deg to find the radius from, and the heel when turning "
         "cannot be worked without it"},
        {[](Json& g) { g.erase("speed_kn"); },
         "speed_kn is not stated, and the heel when turning cannot be worked without it"},
        {[](Json& g) { g["variant"] = "find the radius"; g.erase("speed_kn"); g["heel_deg"] = 2; },
         "speed_kn is not stated, and the radius of the turn a heel implies cannot be worked without it"},
        {[](Json& g) { g["variant"] = "find the radius"; g.erase("radius_m"); },
         "heel_deg is not stated, and the radius of the turn a heel implies cannot be worked without it"},
        {[](Json& g) { g.erase("radius_m"); g["heel_deg"] = 0; }, "P-TURN in reverse needs a heel above zero"},
        {[](Json& g) { g.erase("radius_m"); g["heel_deg"] = -90; },
         "P-TURN in reverse needs a heel below 90 degrees"},
        {[](Json& g) { g.erase("kb_m"); g.erase("draught_m"); g.erase("beam_m"); },
         "P-TURN needs KB (kb_m) or the upright draught (draught_m) for the lever of the turn"},
    };
    for (const Case& c : cases) {
        // Rebuilt for every case so that one case's erasures cannot leak into the next.
        Json given = turn_question();
        c.change(given);
        EXPECT_THROW_MESSAGE(solve("P-TURN", given), ValueError, c.message);
    }
}

// ---------------------------------------------------------------------------
// Water on a vehicle deck

namespace {

// Base question for the deck: 40 x 20 x 0.2 = 160 m3 of water on a ship whose GM is 1.0 m before
// flooding. The depth is small, yet the width makes the free surface far more harmful than the
// added weight.
Json deck_question()
{
    return {{"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 9.0},
            {"deck", {{"length_m", 40}, {"width_m", 20}, {"depth_of_water_m", 0.2}, {"height_above_keel_m", 10.0}}}};
}

}  // namespace

TEST_F(Turn, WaterOnTheDeckIsAddedWeightWithAFreeSurface)
{
    // The water counts twice. As weight, 160 x 1.025 = 164 t at 10.0 + 0.1 = 10.1 m raises KG to
    // 81656.4 / 10164 = 8.034 m. As a free surface, it adds 27333 / 10164 = 2.689 m more, so the
    // fluid GM is 9.0 - 10.723 = -1.723 m.
    const Json out = solve("P-ROLL-RO", deck_question());
    EXPECT_NEAR(out["weight_of_water_t"].get<double>(), 164.0, 1e-9);
    EXPECT_NEAR(out["kg_of_water_m"].get<double>(), 10.1, 1e-12);
    EXPECT_NEAR(out["displacement_final_t"].get<double>(), 10164.0, 1e-9);
    EXPECT_NEAR(out["kg_solid_m"].get<double>(), 8.034, 0.0005);
    EXPECT_NEAR(out["fsm_tm"].get<double>(), 40 * 8000 / 12.0 * 1.025, 1e-9);
    EXPECT_NEAR(out["fsc_m"].get<double>(), 2.689, 0.0005);
    EXPECT_NEAR(out["kg_fluid_m"].get<double>(), 10.723, 0.0005);
    EXPECT_NEAR(out["gm_solid_m"].get<double>(), 0.966, 0.0005);
    EXPECT_NEAR(out["gm_fluid_m"].get<double>(), -1.723, 0.0005);
    EXPECT_NEAR(out["gm_fluid_one_bulkhead_m"].get<double>(), 0.294, 0.0005);
    // The moment goes with the cube of the width, so two halves give 2 x (1/2)^3 = 1/4 of it. The
    // correction drops to 0.672 m and the GM becomes 0.966 - 0.672 = +0.294 m.
    EXPECT_NEAR(out["fsm_one_bulkhead_tm"].get<double>(), out["fsm_tm"].get<double>() / 4, 1e-9);
    EXPECT_DOUBLE_EQ(out["km_m"].get<double>(), 9.0);  // the stated KM, though the book was read
    EXPECT_TRUE(out.contains("draught_final_m"));
    EXPECT_TRUE(out.contains("kb_final_m"));
    EXPECT_TRUE(has_note(out, "The fluid GM is NEGATIVE"));
    // The flooded KM and KB name the book and displacement they were read at.
    const Json* flooded = stage(out, "final");
    // An assertion, not an expectation, because the pointer is dereferenced in the loop that
    // follows.
    ASSERT_NE(flooded, nullptr);
    int read = 0;
    for (const Json& line : (*flooded)["lines"]) {
        if (line["label"] == "KM" || line["label"] == "KB") {
            EXPECT_EQ(line["expression"], "Ship A at 10164.00 t") << line["label"];
            ++read;
        }
    }
    // Proves that both lines were met; if the labels changed, the checks inside the loop would
    // otherwise pass by never running.
    EXPECT_EQ(read, 2);
}

// The three widths give three different sentences. At 20 m the GM goes from -1.723 to +0.294 m; at
// 30 m from about -8.05 to -1.30 m, still negative; at 8 m from about 0.81 to 0.94 m, so it was
// never negative.
TEST_F(Turn, TheCentrelineBulkheadIsSaidToRestoreTheGmOnlyWhenItDoes)
{
    struct Case {
        double width_m;
        const char* words;
    };
    const Case cases[] = {
        {20, "which is what turns a negative GM back into a positive one."},
        {30, "and still leaves a fluid GM of -"},
        {8, "raising the fluid GM from 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width_m);
        Json given = deck_question();
        given["deck"]["width_m"] = c.width_m;
        const Json out = solve("P-ROLL-RO", given);
        // Searches for a fragment because the notes carry worked figures around the fixed wording.
        const auto says = [&out](const std::string& part) {
            for (const std::string& n : all_notes(out)) {
                if (n.find(part) != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(says(c.words));
        EXPECT_EQ(says("turns a negative GM back into a positive one"), c.width_m == 20);
        // Ties the wording to the numbers: the figures themselves must cross from negative to
        // positive in the one case where the note claims they do.
        const bool restored =
            out["gm_fluid_m"].get<double>() < 0.0 && out["gm_fluid_one_bulkhead_m"].get<double>() > 0.0;
        EXPECT_EQ(restored, c.width_m == 20);
    }
}

// A bulkhead stated in the question makes the divided GM the ship's real one. At 20 m that removes
// the negative warning, since +0.294 m then applies, while at 30 m the warning stays because the
// divided GM is negative too.
TEST_F(Turn, TheDeckAsTheQuestionStatesItDecidesTheNegativeNote)
{
    struct Case {
        double width_m;
        bool stated;
        bool negative;
        const char* words;
    };
    // 20 m wide the undivided GM is negative and the divided one positive.
    const Case cases[] = {
        {20, false, true, "which is what turns a negative GM back into a positive one."},
        {20, true, false, "which is what turns a negative GM back into a positive one."},
        {30, true, true, "and still leaves a fluid GM of -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width_m) + (c.stated ? " divided" : " open"));
        Json given = deck_question();
        given["deck"]["width_m"] = c.width_m;
        given["centreline_bulkhead"] = c.stated;
        std::string notes;
        for (const std::string& n : all_notes(solve("P-ROLL-RO", given))) {
            notes += n + "\n";
        }
        EXPECT_EQ(notes.find("The fluid GM is NEGATIVE") != std::string::npos, c.negative) << notes;
        EXPECT_NE(notes.find(c.words), std::string::npos) << notes;
        // What draws her reads the divided deck where the question divides it.
        const Json out = solve("P-ROLL-RO", given);
        // The key is present only where the question itself divides the deck, although the figures
        // with one bulkhead are worked for comparison in either case.
        EXPECT_EQ(out.contains("deck_divided"), c.stated);
        if (c.stated) {
            EXPECT_NEAR(out["kg_fluid_one_bulkhead_m"].get<double>(),
                        out["kg_solid_m"].get<double>() + out["fsc_one_bulkhead_m"].get<double>(), 1e-12);
        }
    }
}

TEST_F(Turn, ADividedDeckAtAboutZeroGmIsSaidToBeThere)
{
    // Divided, she is left at +0.002 m: not a GM "turned positive".
    const Json given = {{"ship", "A"}, {"water_rd", 1.0}, {"displacement_t", 13000}, {"kg_m", 7.55},
                        {"deck", {{"length_m", 52}, {"width_m", 19}, {"depth_of_water_m", 0.18},
                                  {"height_above_keel_m", 10.4}, {"water_rd", 1.025}}}};
    // Undivided, the free surface costs about 2.311 m and leaves her near -1.73 m. A quarter of
    // that, 0.578 m, brings her to +0.002 m, which is positive in sign but must not be reported as
    // a recovery.
    const Json out = solve("P-ROLL-RO", given);
    // The wording below depends on this near-zero result, so the test stops here if the book's KM
    // ever moves it.
    ASSERT_NEAR(out["gm_fluid_one_bulkhead_m"].get<double>(), 0.002, 0.0005);
    std::string notes;
    for (const std::string& n : all_notes(out)) {
        notes += n + "\n";
    }
    EXPECT_NE(notes.find("which leaves her at about zero GM (+0.002 m), with no margin of stability."),
              std::string::npos)
        << notes;
    EXPECT_EQ(notes.find("turns a negative GM back"), std::string::npos);
}

// The nested deck object is read first and the flat keys second. Its zero length counts as not
// stated, so 40 m comes from the flat key.
TEST_F(Turn, TheDeckFiguresComeFromTheDeckThenFromGiven)
{
    Json given = {{"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 9.0}, {"deck", {{"length_m", 0}}},
                  {"deck_length_m", 40},     {"deck_breadth_m", 20},     {"water_depth_on_deck_m", 0.2},
                  {"deck_height_above_keel_m", 10.0}, {"water", "fresh"}};
    // Fresh water gives 40 x 20 x 0.2 x 1.000 = 160 t. The density then set on the deck itself
    // outranks the word in the question and gives 164 t.
    const Json out = solve("P-ROLL-RO", given);
    EXPECT_NEAR(out["weight_of_water_t"].get<double>(), 160.0, 1e-9);
    given["deck"]["water_rd"] = 1.025;
    EXPECT_NEAR(solve("P-ROLL-RO", given)["weight_of_water_t"].get<double>(), 164.0, 1e-9);
}

// Without a displacement, the book is entered at the draught and the initial stage opens the
// working. Holding KM constant removes the final stage; dropping that flag makes the flooded KM
// replace it in the answer.
TEST_F(Turn, ADraughtFromTheBookAndKmHeldConstant)
{
    Json given = deck_question();
    given.erase("displacement_t");
    given.erase("km_m");
    given["draught_even_keel_m"] = 6.0;
    given["km_constant"] = true;
    const Json out = solve("P-ROLL-RO", given);
    EXPECT_EQ(out["_working"][0]["key"], "initial");
    EXPECT_EQ(stage(out, "final"), nullptr);
    EXPECT_TRUE(out["km_m"].is_number());
    EXPECT_FALSE(out.contains("draught_final_m"));

    given.erase("km_constant");
    const Json read = solve("P-ROLL-RO", given);
    ASSERT_NE(stage(read, "final"), nullptr);
    EXPECT_EQ(read["km_m"], read["kmt_final_m"]);
}

// At 900000 t there is no KM to be read and none is stated. Displacement and KG alone cannot give
// a GM, so the GM keys stay present as null and the stage stays with no lines.
TEST_F(Turn, WithoutAnyKmTheGmsAreHeldAsNothing)
{
    Json given = deck_question();
    given.erase("km_m");
    given["displacement_t"] = 900000;
    const Json out = solve("P-ROLL-RO", given);
    EXPECT_TRUE(out["km_m"].is_null());
    EXPECT_TRUE(out["gm_solid_m"].is_null());
    EXPECT_TRUE(out["gm_fluid_m"].is_null());
    EXPECT_FALSE(out.contains("gm_fluid_one_bulkhead_m"));
    EXPECT_TRUE((*stage(out, "gm"))["lines"].empty());
}

// A missing deck figure is named by its nested path. A displacement of zero is refused as an
// impossible value instead of being treated as missing, unlike the zero deck length above.
TEST_F(Turn, RollRoRefusals)
{
    Json no_kg = deck_question();
    no_kg.erase("kg_m");
    EXPECT_THROW_MESSAGE(solve("P-ROLL-RO", no_kg), ValueError,
                         "kg_m is not stated, and the free surface of water on the vehicle deck cannot be worked "
                         "without it");
    Json no_deck = deck_question();
    no_deck["deck"].erase("height_above_keel_m");
    EXPECT_THROW_MESSAGE(solve("P-ROLL-RO", no_deck), ValueError,
                         "deck.height_above_keel_m is not stated, and the free surface of water on the vehicle deck "
                         "cannot be worked without it");
    Json zero = deck_question();
    zero["displacement_t"] = 0;
    EXPECT_THROW_MESSAGE(solve("P-ROLL-RO", zero), ValueError,
                         "displacement_t = 0.0 t cannot be a displacement: no ship weighs less than a tonne");
}
