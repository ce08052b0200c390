// Questions no ship can have are refused before a solver works them, with a
// sentence naming the figure; a question nested too deeply to copy is
// refused before any copy is made.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/given/given.h"
#include "stability/given/rules.h"
#include "stability/given/screens.h"
#include "stability/json.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace stability;

namespace {

// Tests the checks that stand around a solve: a question's figures on the way in, the results on
// the way out, and how deeply JSON may nest. Most tests hand small literal mappings straight to
// the `given` functions and look for a fragment of the exception's text, with passing neighbours
// beside the refused cases to fix where a bound lies. ValueError stands for a refused question or
// an impossible draught, ArithmeticError for a result that is not finite or has too many digits.
// Tests that run whole solves share the Solve fixture, which sets the data folder first, and they
// vary one worked example.
Json trim_example()
{
    // The file is read and parsed again on every call, so a test may change its copy without
    // touching another's.
    std::ifstream in(testsupport::source_data_dir() / "examples.json", std::ios::binary);
    // at() throws on a missing key, so a renamed example stops the test here instead of passing on
    // a null. The references point into a temporary document, and returning by value copies the
    // mapping out before that document is freed.
    return Json::parse(in).at("examples").at("P-TRIM-LCB").at("given");
}

// One row of a refusal table. The label is for failure output only. The fragment is searched for
// inside the error text, so a row can pin just the wording that matters to it.
struct Impossible {
    const char* what;
    Json given;
    const char* message;  // a fragment of the refusal
};

TEST(Screen, RefusesFiguresNoShipCanHave)
{
    // Integers are expected back as decimals: a stated 5 is reported as 5.0 m. The position bounds
    // come from the row's own LBP with 50 m at each end, so 137.5 gives 187.5 and 100 gives 150.
    // List items are counted from 1 in the message, hence weights[1] for the first weight.
    const Impossible cases[] = {
        {"a negative draught", {{"draught_aft_m", -0.278}}, "draught_aft_m = -0.278 m cannot be a draught"},
        {"a zero displacement", {{"displacement_t", 0}}, "cannot be a displacement: a stated displacement must be above zero"},
        {"a draught over 60 m", {{"draught_fwd_m", 61.0}}, "draught_fwd_m = 61.0 m cannot be a draught"},
        {"an LBP of 1e-12", {{"lbp_m", 1e-12}}, "cannot be a ship's length between perpendiculars"},
        {"an LBP over 400 m", {{"lbp_m", 401.0}}, "it must lie from 10 m to 400 m"},
        {"a KG of -1e6", {{"kg_m", -1e6}}, "cannot be a KG: the centre of gravity lies above the keel"},
        {"a KM over 60 m", {{"km_m", 75.0}}, "km_m = 75.0 m cannot be a KM"},
        {"a weight far forward of the FP",
         {{"lbp_m", 137.5}, {"weights", {{{"w_t", 100}, {"lcg_foap_m", 500.0}}}}},
         "weights[1].lcg_foap_m = 500.0 m foap cannot be a position along the ship: it must lie from -50 to 187.5 m "
         "foap"},
        {"an LCG far abaft the AP", {{"lbp_m", 100.0}, {"lcg_initial_foap_m", -50.5}}, "it must lie from -50 to 150 m foap"},
        {"a cargo density of zero", {{"cargo_rd", 0.0}}, "cargo_rd = 0.0 cannot be a relative density"},
        {"a negative stowage factor", {{"stowage_factor_m3_per_t", -1.2}}, "cannot be a stowage factor"},
        {"a box 5 m long", {{"box_length_m", 5}}, "box_length_m = 5.0 m cannot be the length of a vessel: it must lie "
                                                  "from 10 m to 400 m"},
        {"a box 1e300 m long", {{"length_m", 1e300}}, "length_m = 1e+300 m cannot be a ship's length between perpendiculars"},
        {"a breadth of zero", {{"box_breadth_m", 0}}, "box_breadth_m = 0.0 m cannot be a breadth: it must be at least 1 m"},
        {"a breadth over 60 m", {{"breadth_m", 61}}, "breadth_m = 61.0 m cannot be a breadth: it must be at most 60 m"},
        {"a negative depth", {{"depth_m", -9}}, "depth_m = -9.0 m cannot be a depth: it must be above zero"},
        {"a depth over 60 m", {{"box_depth_m", 75}}, "box_depth_m = 75.0 m cannot be a depth: it must be at most 60 m"},
        {"a KM of zero", {{"kmt_m", 0}}, "kmt_m = 0.0 m cannot be a KM: the metacentre lies above the keel"},
        {"a GM over 60 m", {{"gm_m", 61.5}}, "gm_m = 61.5 m cannot be a GM: no ship's GM is more than 60 m either way"},
        {"a GM under -60 m", {{"initial_gm_m", -1e9}}, "initial_gm_m = -1e+09 m cannot be a GM"},
        {"a KB above the KM", {{"km_m", 9.0}, {"kb_m", 9.5}},
         "kb_m = 9.5 m lies above km_m = 9.0 m: the centre of buoyancy is always below the metacentre"},
        {"an initial KB above the initial KM", {{"km_initial_m", 7.0}, {"kb_initial_m", 7.25}},
         "kb_initial_m = 7.25 m lies above km_initial_m = 7.0 m"},
        {"a derrick head 120 m up", {{"derrick_head_kg_m", 120}},
         "derrick_head_kg_m = 120.0 m cannot be the height of a derrick or crane head: it must be at most 100 m"},
        {"a crane head in a lift mapping", {{"lift", {{"crane_head_kg_m", 1e9}}}}, "lift.crane_head_kg_m = "},
        {"weights as a number", {{"weights", 42}}, "weights must be a list of weights"},
        {"weights holding a text", {{"weights", {{{"w_t", 1}}, "cargo"}}}, "item 2 of the list is a text"},
    };
    for (const auto& item : cases) {
        try {
            // The LBP is read from the same question that is screened, so a row without one is
            // judged by the bounds that hold when no LBP is known.
            given::screen(item.given, given::stated_lbp(item.given));
            // ADD_FAILURE records the miss and carries on, so one row that slips through does not
            // hide the rows after it.
            ADD_FAILURE() << item.what << " was not refused";
        } catch (const ValueError& error) {
            EXPECT_NE(std::string(error.what()).find(item.message), std::string::npos)
                << item.what << ": " << error.what();
        }
    }
}

TEST(Screen, RefusesCurveAndSpecialFiguresNoShipCanHave)
{
    // A figure inside a mapping is reported by its path, deck.width_m, while the same sort of
    // figure stated at the top keeps its plain name, as deck_length_m does. Both spellings need a
    // row, since the reader has to find the figure from the message.
    const Impossible cases[] = {
        {"a KM at the keel", {{"km_m", 0.0}}, "km_m = 0.0 m cannot be a KM: the metacentre lies above the keel"},
        {"a negative KMT", {{"kmt_m", -8.2}}, "kmt_m = -8.2 m cannot be a KM"},
        {"a lightship of nothing", {{"lightship_t", 0}}, "lightship_t = 0.0 t cannot be a lightship"},
        {"a negative lightweight", {{"lightweight_t", -500.0}}, "lightweight_t = -500.0 t cannot be a lightship"},
        {"a negative nautical mile", {{"nm_m", -1852.0}}, "nm_m = -1852.0 m cannot be a nautical mile"},
        // A barge's length is her length between perpendiculars, as the shared row words it.
        {"a barge of negative length", {{"length_m", -100}, {"breadth_m", 10}},
         "length_m = -100.0 m cannot be a ship's length between perpendiculars"},
        {"a barge of negative breadth", {{"length_m", 100}, {"breadth_m", -10}}, "breadth_m = -10.0 m cannot be"},
        {"a negative barge depth", {{"depth_m", -2.0}}, "depth_m = -2.0 m cannot be a depth"},
        {"a deck of negative width", {{"deck", {{"length_m", 40}, {"width_m", -20}}}},
         "deck.width_m = -20.0 m cannot be"},
        {"a negative depth of water on deck", {{"deck", {{"depth_of_water_m", -0.2}}}},
         "deck.depth_of_water_m = -0.2 m cannot be a depth of water on the deck"},
        {"a deck length stated apart", {{"deck_length_m", -40.0}}, "deck_length_m = -40.0 m cannot be"},
        {"a negative depth of water stated apart", {{"water_depth_on_deck_m", -0.1}}, "cannot be a depth"},
    };
    for (const auto& item : cases) {
        try {
            given::screen(item.given, given::stated_lbp(item.given));
            ADD_FAILURE() << item.what << " was not refused";
        } catch (const ValueError& error) {
            EXPECT_NE(std::string(error.what()).find(item.message), std::string::npos)
                << item.what << ": " << error.what();
        }
    }
    // What may stand: the default nautical mile, a dry deck, a deck length
    // left to the figure stated apart, a change of KM.
    for (const Json& given : {Json{{"nm_m", 0}}, Json{{"deck", {{"depth_of_water_m", 0.0}}}},
                              Json{{"deck", {{"length_m", 0}}}, {"deck_length_m", 40}},
                              Json{{"km_change_m", -0.1}}}) {
        // These sit right beside refused rows: nm_m passes at 0 but not at -1852, and the depth of
        // water on deck passes at 0.0 but not at -0.2. Tightening a rule to "above zero" would
        // break them.
        EXPECT_NO_THROW(given::screen(given, given::stated_lbp(given))) << given.dump();
    }
}

TEST(Screen, PassesOverWhatMayBeTrue)
{
    // Several values sit on or near a bound. With an LBP of 100 a lever of 140 is inside the 150
    // limit; with none stated, 440 is inside 450. A GM of -60 and a box of 10 m by 60 m by 60 m
    // lie exactly on their limits, so those limits must be inclusive.
    const Json sound[] = {
        // A weight's Kg at the keel, a discharge, a lever without a known
        // LBP, a change of draught, a water word, a lever just past the FP.
        {{"weights", {{{"w_t", -200}, {"kg_m", 0.0}, {"lcg_foap_m", 80.0}}}}},
        {{"lcg_foap_m", 440.0}},
        {{"change_in_draught_m", -0.2}, {"water", "dock water"}},
        {{"lbp_m", 100.0}, {"lcg_foap_m", 140.0}, {"lcb_foap_m", -20.0}},
        {{"gm_m", -0.1}, {"list_deg", -3.0}},
        // A KB equal to the KM, a GM required at its 10 m bound, a tank's length
        // inside a mapping, a box at the limits.
        {{"km_m", 8.0}, {"kb_m", 8.0}, {"gm_required_m", 10.0}, {"tank", {{"length_m", 2.0}}}},
        {{"box_length_m", 10.0}, {"box_breadth_m", 60.0}, {"box_depth_m", 60.0}, {"gm_m", -60.0}},
    };
    for (const Json& given : sound) {
        EXPECT_NO_THROW(given::screen(given, given::stated_lbp(given))) << given.dump();
    }
}

TEST(CheckResults, AFigureThatIsNotFiniteFailsTheSolveNamingWhereItIs)
{
    // Wraps one line of working in a complete stage. The number 6 and the title are what the
    // expected messages repeat as "stage 6 (The lift)".
    auto stage = [](const Json& line) {
        return Json{{"stage", 6}, {"title", "The lift"}, {"lines", Json::array({line})}, {"results", Json::object()}};
    };
    // Words that merely begin with "inf", and a label reading "inf tank", must not be taken for an
    // infinite figure. The text standing among the stages must be passed over without an error.
    const Json sound = {{"gm_m", 1.2},
                        {"note", "Information: infinite care"},
                        {"_working", Json::array({stage({{"label", "inf tank"}, {"expression", "1 x 2"},
                                                         {"result", "2.0 t m"}}),
                                                  Json("not a stage")})}};
    EXPECT_NO_THROW(given::check_results(sound));
    // Results that are not a mapping hold no named figures to judge, so a bare list passes.
    EXPECT_NO_THROW(given::check_results(Json::array()));

    struct Case {
        Json results;
        const char* message;
    };
    // The rows put the bad figure in different places: a number in the results, the text of a
    // line's result, the text of its expression, and a number in a stage's own results. In the GM
    // row the result is only "-", so the expression has to be read as well for the line to be
    // refused.
    const Case cases[] = {
        {{{"gm_m", std::nan("")}}, "The result gm_m gives no finite value"},
        {{{"_working", Json::array({stage({{"label", "tan(heel) = GG_H / GM"}, {"expression", "0.1 / 0.0"},
                                           {"result", "inf degrees"}})})}},
         "The line \"tan(heel) = GG_H / GM\" of stage 6 (The lift) gives no finite value, so the question's figures "
         "cannot all be right"},
        {{{"_working", Json::array({stage({{"label", "GM"}, {"expression", "8.000 - nan"}, {"result", "-"}})})}},
         "The line \"GM\" of stage 6"},
        {{{"_working", Json::array({Json{{"stage", 2}, {"title", "Hull"}, {"lines", Json::array()},
                                         {"results", {{"km_m", -HUGE_VAL}}}}})}},
         "The result km_m of stage 2 (Hull) gives no finite value"},
    };
    for (const Case& c : cases) {
        try {
            given::check_results(c.results);
            ADD_FAILURE() << c.message << ": not refused";
        } catch (const ArithmeticError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(CheckResults, NotesTableReadsAndTablesAreLookedAtToo)
{
    // Builds a stage whose lines and results are empty, so the part passed in is the only place a
    // bad figure can come from. Assigning by key adds the part, or replaces it if the stage
    // already has one.
    auto with_stage = [](const char* part, const Json& value) {
        Json stage = {{"stage", 3}, {"title", "Wind"}, {"lines", Json::array()}, {"results", Json::object()}};
        stage[part] = value;
        return Json{{"_working", Json::array({stage})}};
    };
    // Each pair holds only the start of the message, the words that name the place; the common
    // ending is added in the loop. The verdict row shows that a text nested inside a result is
    // reported under the outer name.
    const std::pair<Json, std::string> refused[] = {
        {with_stage("notes", Json::array({"the bare product is inf degrees"})), "A note of stage 3 (Wind)"},
        {with_stage("table_reads", Json::array({{{"value", "nan"}, {"table", "kn"}}})),
         "A table read of stage 3 (Wind)"},
        {with_stage("table", Json::array({Json::array({1.0, HUGE_VAL})})), "The table of stage 3 (Wind)"},
        {{{"verdict", {{"heel", "-inf deg"}}}}, "The result verdict"},
    };
    for (const auto& [results, message] : refused) {
        EXPECT_THROW_MESSAGE(given::check_results(results), ArithmeticError,
                             message + " gives no finite value, so the question's figures cannot all be right");
    }
    // A word the question's own texts hold is its own, not a figure.
    const Json named = with_stage("notes", Json::array({"the tank Inf aft is slack"}));
    // The second argument is the question. Its tank is called "Inf aft", the note repeats that
    // name, and so the "Inf" there is not read as a figure.
    EXPECT_NO_THROW(given::check_results(named, {{"tank", "Inf aft"}}));
    // The same note with a question that does not hold the name is refused, which shows that the
    // pass above came from the question's text and not from the capital letter.
    EXPECT_THROW(given::check_results(named, {{"tank", "No. 3"}}), ArithmeticError);
}

TEST(FigureRanges, EachFigureIsKnownByItsNameAndPlace)
{
    // Holds one of each shape a figure can take: at the top, in a list of mappings, in a mapping
    // keyed by angle, in a plain list and in a named mapping. The ship's letter is a text and must
    // yield no figure.
    const Json question = {{"kg_m", 7.5},
                           {"weights", {{{"w_t", -200}, {"kg_m", 0.0}}}},
                           {"gz_curve", {{"10", 0.2}}},
                           {"ordinates_m", {0.0, 0.3}},
                           {"deck", {{"length_m", 0.0}}},
                           {"ship", "A"}};
    std::vector<std::string> seen;
    for (const given::Figure& f : given::figures_of(question)) {
        // The place counts list items from 1 for the reader, while the JSON pointer counts from 0,
        // so weights[1] goes with /weights/0. Changing one count without the other would point at
        // the wrong item.
        seen.push_back(f.where + " " + f.name + (f.top ? " top" : " item") + " " + f.pointer.to_string());
    }
    // The name used for choosing a rule can differ from the key: length_m inside deck becomes
    // deck_length_m. Numbers in a plain list still count as the question's own figures, whereas
    // those in a weight or the deck count as an item's.
    const std::vector<std::string> expected = {
        "kg_m kg_m top /kg_m",
        "weights[1].w_t w_t item /weights/0/w_t",
        "weights[1].kg_m kg_m item /weights/0/kg_m",
        "gz_curve.10 gz_curve top /gz_curve/10",  // a curve keyed by angle is the curve's own figure
        "ordinates_m[1] ordinates_m top /ordinates_m/0",
        "ordinates_m[2] ordinates_m top /ordinates_m/1",
        "deck.length_m deck_length_m item /deck/length_m",
    };
    // Whole vectors are compared, so the order matters too: figures come out in the order in which
    // the question states its members.
    EXPECT_EQ(seen, expected);

    // The ship's KG stands at least 0.1 m above the keel, a weight's may
    // stand at it; a ship weighs at least a tonne; a position along the ship
    // reaches 50 m past the LBP, or past 400 m.
    struct Case {
        const char* name;
        // Part of what selects the range, not just a label: kg_m starts at 0.1 for the question's
        // own figure and at 0.0 for an item's.
        bool top;
        // Empty when no LBP is stated. The upper limit of a position is then 400 + 50 = 450,
        // against 120 + 50 = 170 when the LBP is 120.
        std::optional<double> lbp;
        double low;
        bool low_open;
        double high;
    };
    const Case cases[] = {
        {"kg_m", true, {}, 0.1, false, 60.0},
        {"kg_m", false, {}, 0.0, false, 60.0},
        {"lcg_foap_m", false, 120.0, -50.0, false, 170.0},
        {"lcg_foap_m", false, {}, -50.0, false, 450.0},
        {"required_gm_m", true, {}, 0.01, false, 10.0},
        {"w_t", false, {}, -1e6, false, 1e6},
        {"displacement_t", true, {}, 1.0, false, 1e6},
        {"derrick_head_kg_m", true, {}, 0.0, false, 100.0},  // a head's own bound, not a Kg's 60 m
    };
    for (const Case& c : cases) {
        const auto range = given::range_of(c.name, c.top, c.lbp);
        // An ASSERT, because the lines below dereference the optional; with an empty one that
        // would be undefined behaviour. It ends the test at the first name without a range.
        ASSERT_TRUE(range) << c.name;
        EXPECT_EQ(range->low, c.low) << c.name;
        EXPECT_EQ(range->low_open, c.low_open) << c.name;
        EXPECT_EQ(range->high, c.high) << c.name;
    }
    EXPECT_FALSE(given::range_of("hull_colour_code", true, {})) << "a name no rule knows has no range";
}

// A name the shared section gives a figure of its own (a tank's or a
// space's length in its mapping, at least 0.1 m) is judged, in a type whose
// own unit reads the same name as its figure, by that unit's row: a bilged
// compartment is at least 1 m long, a flooded deck at least 0.1 m, and a
// type with no such row of its own takes the shared one.
TEST(FigureRanges, AUnitsOwnRowOfANameJudgesItBeforeTheSharedOne)
{
    struct Case {
        // The sections whose rows may judge the name. "shared" comes first in these lists, yet the
        // rows expect a later section's own row to win over it.
        std::vector<std::string_view> sections;
        const char* name;
        double low;
    };
    // Rows are paired so that a section's effect shows: "shared" with "gz" gives 0.1, but with
    // "special" and "grain" added the low rises to 1.0, so one of those two brings the stricter
    // row.
    const Case cases[] = {
        {{"shared", "bilging"}, "length_m", 1.0},
        {{"shared", "list"}, "length_m", 0.1},
        {{"shared", "loll", "list"}, "length_m", 0.1},
        {{"shared", "gz"}, "length_m", 0.1},
        {{"shared", "special", "grain", "gz"}, "length_m", 1.0},
        {{"shared", "bilging"}, "breadth_m", 1.0},
        {{"shared", "list"}, "tank_breadth_m", 0.1},
    };
    for (const Case& c : cases) {
        // Index 1 names the section under test, since index 0 is "shared" throughout. A row with a
        // single section would read past the end of the vector.
        SCOPED_TRACE(std::string(c.sections[1]) + " " + c.name);
        const auto range = given::range_of(c.name, false, {}, c.sections);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->low, c.low);
    }
    // 0.05 m is below both the shared 0.1 and bilging's 1.0, so a refusal alone would not tell
    // which row judged it. The wording checked below does.
    const Json compartment = {{"compartments", {{{"name", "hold"}, {"length_m", 0.05}}}}};
    std::string refused;
    try {
        const std::string_view bilging[] = {"shared", "bilging"};
        given::check_figures(compartment, std::nullopt, bilging);
    } catch (const ValueError& error) {
        refused = error.what();
    }
    // If nothing was thrown the text is still empty and the search fails, so this one check covers
    // a missing refusal as well as a wrong message.
    EXPECT_NE(refused.find("at least 1 m long"), std::string::npos) << refused;
}

TEST(Screen, WeightsLeavingTheShipAreLessThanAllSheWeighs)
{
    const std::string tail = ": she cannot lose all she weighs, so the question's figures cannot all be right";
    // Reaching the total is already too much. In the second row 8000 + 500 loaded makes 8500, and
    // 6000 discharged + 2500 consumed makes the same 8500, so it is refused. In the third the
    // signs decide: +1000 raises 3000 to 4000, and -4500 counts as 4500 leaving.
    const std::pair<Json, std::string> refused[] = {
        {{{"displacement_t", 8000}, {"consumed_on_passage_t", 8000}},
         "the weights consumed and discharged come to 8000.0 t, at least the 8000.0 t of displacement_t" + tail},
        {{{"displacement_t", 8000},
          {"loaded", {{{"w_t", 500}}}},
          {"discharged", {{{"w_t", 6000}}}},
          {"consumed", {{{"w_t", 2500}}}}},
         "come to 8500.0 t, at least the 8500.0 t of displacement_t and the weights loaded" + tail},
        {{{"initial_displacement_t", 3000}, {"weights", {{{"w_t", 1000}}, {{"w_t", -4500}}}}},
         "come to 4500.0 t, at least the 4000.0 t of initial_displacement_t and the weights loaded" + tail},
    };
    for (const auto& [question, message] : refused) {
        try {
            given::check_figures(question, std::nullopt);
            ADD_FAILURE() << question.dump() << " was not refused";
        } catch (const ValueError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // Less than all of her, or no displacement to weigh it against.
    for (const Json& question : {Json{{"displacement_t", 8000}, {"consumed_on_passage_t", 7999.9}},
                                 Json{{"displacement_t", 8000}, {"loaded", {{{"w_t", 500}}}},
                                      {"discharged", {{{"w_t", 8400}}}}},
                                 Json{{"consumed_on_passage_t", 900000}}}) {
        // 8400 discharged is more than the 8000 stated but less than 8500 with the loaded weight,
        // so loading has to be added before the comparison. The 900000 t row has nothing to be
        // compared with and passes.
        EXPECT_NO_THROW(given::check_figures(question, std::nullopt)) << question.dump();
    }
}

TEST(ImpossibleResults, AFinalDraughtAtOrBelowZeroIsRefusedNamingTheEnd)
{
    const std::string tail = " m, at or below zero: she cannot float so, so the question's figures cannot all be right";
    // The value is judged, not its printed form: -0.0004 is refused although it prints as -0.000.
    // Exactly 0.0 is refused too.
    const std::pair<Json, std::string> refused[] = {
        {{{"draught_fwd_final_m", 0.0}}, "the final draught forward works out at 0.000" + tail},
        {{{"draught_aft_final_m", -0.25}}, "the final draught aft works out at -0.250" + tail},
        {{{"final_draught_m", -1}}, "the final draught at her mean works out at -1.000" + tail},
        {{{"final_draught_even_keel_m", -0.0004}}, "the final draught on an even keel works out at -0.000" + tail},
        // The forward end is looked at first, whatever the mapping's order.
        {{{"draught_aft_final_m", -2.0}, {"draught_fwd_final_m", -1.0}},
         "the final draught forward works out at -1.000" + tail},
    };
    for (const auto& [results, message] : refused) {
        EXPECT_THROW_MESSAGE(given::refuse_impossible_results(results), ValueError, message);
    }
    // Afloat, not a final draught, not a number, not a mapping.
    const Json passed[] = {
        {{"draught_fwd_final_m", 0.001}, {"draught_aft_final_m", 9.0}},
        {{"draught_fwd_initial_m", -1.0}, {"change_of_draught_m", -0.5}},
        {{"draught_aft_final_m", "-1.0"}, {"draught_final_m", nullptr}, {"final_draught_m", false}},
        Json::array({{{"draught_fwd_final_m", -1.0}}}),
    };
    for (const Json& results : passed) {
        EXPECT_NO_THROW(given::refuse_impossible_results(results)) << results.dump();
    }
}

TEST(ScreenNotes, GoToTheFirstStageOfTheWorking)
{
    const std::vector<std::string> notes = {"weights: taken as a list of one"};
    struct Case {
        const char* what;
        Json results;
        Json first_notes;  // the first stage's notes afterwards
    };
    // The note goes after those the stage already has. Where the stage has none, a list is made,
    // and where notes is not a list its old value is replaced rather than kept.
    const Case cases[] = {
        {"after the stage's own",
         {{"_working", {{{"notes", {"own"}}}, {{"notes", Json::array()}}}}},
         {"own", "weights: taken as a list of one"}},
        {"a stage without notes", {{"_working", {{{"stage", 1}}}}}, {"weights: taken as a list of one"}},
        {"notes that are not a list", {{"_working", {{{"notes", "odd"}}}}}, {"weights: taken as a list of one"}},
    };
    for (const Case& c : cases) {
        // add_screen_notes changes the mapping it is given, so it works on a copy and the table
        // row stays as written.
        Json results = c.results;
        given::add_screen_notes(results, notes);
        EXPECT_EQ(results["_working"][0]["notes"], c.first_notes) << c.what;
        // Only the first row has a second stage; its empty notes must stay empty, which shows that
        // the note is not spread over the whole working.
        if (results["_working"].size() > 1) {
            EXPECT_EQ(results["_working"][1]["notes"], Json::array()) << c.what;
        }
    }
    // Nothing to add, or nowhere to add it: the results stay as they were.
    const Json untouched[] = {
        Json{{"gm_m", 1.0}},
        Json{{"_working", Json::array()}},
        Json{{"_working", {"not a stage"}}},
        Json{{"_working", "not a list"}},
        Json::array({1, 2}),
    };
    for (const Json& before : untouched) {
        Json results = before;
        given::add_screen_notes(results, notes);
        EXPECT_EQ(results, before) << before.dump();
    }
    // With no notes to add, even a malformed "odd" must survive. Tidying the field before looking
    // for something to add would break this.
    Json results = {{"_working", {{{"notes", "odd"}}}}};
    given::add_screen_notes(results, {});
    EXPECT_EQ(results["_working"][0]["notes"], "odd");
}

class Solve : public ::testing::Test {
protected:
    // Runs once before the fixture's first test, not before each one. A test that calls solve()
    // belongs in this fixture, so that the data folder is set by then.
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

TEST_F(Solve, ASingleWeightMappingIsAListOfOneWithANote)
{
    Json as_list = trim_example();
    // The right-hand side is built in full before the assignment, so the second weight is copied
    // out before the list holding it is replaced.
    as_list["weights"] = Json::array({as_list["weights"][1]});
    Json as_mapping = trim_example();
    // The same weight with no list round it. Both questions now differ only in that wrapping.
    as_mapping["weights"] = as_list["weights"][0];
    const Json listed = solve("P-TRIM-LCB", as_list);
    const Json mapped = solve("P-TRIM-LCB", as_mapping);
    EXPECT_EQ(mapped.at("draught_aft_final_m"), listed.at("draught_aft_final_m"));
    // Guards the equality above: had the weights been ignored altogether, both forms would agree
    // for the wrong reason, and this draught would match the full example's as well.
    EXPECT_NE(mapped.at("draught_aft_final_m"), solve("P-TRIM-LCB", trim_example()).at("draught_aft_final_m"));
    EXPECT_NE(mapped.at("_working")[0].at("notes").dump().find("taken as a list of one"), std::string::npos);
}

TEST_F(Solve, AFinalDraughtAtOrBelowZeroIsRefusedNamingTheEnd)
{
    // A heavy discharge far aft lifts her stern out of the water.
    Json given = trim_example();
    given["weights"] = Json::array({{{"name", "ballast"}, {"w_t", -9000.0}, {"lcg_foap_m", 5.0}}});
    try {
        const Json results = solve("P-TRIM-LCB", given);
        ADD_FAILURE() << "solved to a draught aft of " << results.at("draught_aft_final_m");
    } catch (const EngineError& error) {
        // The fragment ends at the minus sign, so the test asks for a negative draught aft without
        // pinning its value, which may shift with the worked example.
        EXPECT_NE(std::string(error.what()).find("the final draught aft works out at -"), std::string::npos)
            << error.what();
    }
}

TEST_F(Solve, AQuestionNestedTooDeeplyIsRefusedBeforeItIsCopied)
{
    Json deep = trim_example();
    Json nest = Json::array();
    // Built from the inside out, moving the nest into a new outer list each time. A move hands
    // over the contents without walking them, so the cost of a level does not grow with the depth.
    for (int level = 0; level < 200000; ++level) {
        Json outer = Json::array();
        outer.push_back(std::move(nest));
        nest = std::move(outer);
    }
    deep["extra"] = std::move(nest);
    // Two problem types are tried, so the depth check has to hold for more than one type of
    // question.
    for (const char* problem : {"P-TRIM-LCB", "P-DOCK"}) {
        EXPECT_THROW_MESSAGE(solve(problem, deep), ValueError,
                             "the question's figures are nested too deeply to read (more than 64 levels)");
    }
    // Unwound level by level: freeing it whole would recurse as deep.
    while (deep["extra"].is_array() && !deep["extra"].empty()) {
        // Taken into a local first: the list then holds only a null when the next line frees it,
        // so one level is released per pass. The loop ends at the empty innermost list.
        Json inner = std::move(deep["extra"][0]);
        deep["extra"] = std::move(inner);
    }
    Json shallow = trim_example();
    // The control case: the same unknown key with two shallow lists solves, so it was the depth
    // and not the extra key that caused the refusal.
    shallow["extra"] = Json::array({Json::array({1})});
    EXPECT_NO_THROW(solve("P-TRIM-LCB", shallow));
}

TEST(NestingDepth, CountsListsAndMappingsInTextAndValue)
{
    EXPECT_EQ(nesting_depth(std::string_view("7")), 0u);
    // The mapping is 1, the list 2, the mapping inside it 3 and the empty list 4: an empty
    // container still counts as a level.
    EXPECT_EQ(nesting_depth(std::string_view("{\"a\": [1, {\"b\": []}]}")), 4u);
    // The escaped quote must not end the text early; if it did, the two brackets after it would be
    // counted and the depth would come out above 1.
    EXPECT_EQ(nesting_depth(std::string_view("[\"[[[[\", \"\\\"[[\"]")), 1u) << "brackets inside texts";
    EXPECT_EQ(nesting_depth(Json::parse("{\"a\": [1, {\"b\": []}]}")), 4u);
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // 100 levels are reported as 65, so any answer above 64 means only "too deep" and must not be
    // read as the true depth.
    EXPECT_EQ(nesting_depth(std::string_view(deep)), 65u) << "counting stops past 64";
}

}  // namespace

namespace {

TEST(ReadJsonFile, DeepOrStrangeFilesCountAsUnreadable)
{
    testsupport::TempDir dir;
    EXPECT_TRUE(read_json_file(dir.write("fine.json", "{\"problems\": [[1]]}")));
    // The brackets balance, so the text is well-formed JSON and its depth is the only ground for
    // refusing it.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_FALSE(read_json_file(dir.write("deep.json", deep)));
    std::string at_limit = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(read_json_file(dir.write("limit.json", at_limit))) << "64 levels are read";
    // One more pair round the 64-level text makes 65, the first depth refused.
    EXPECT_FALSE(read_json_file(dir.write("over.json", "[" + at_limit + "]")));
    // A missing file gives an empty result like the unreadable ones, not an exception.
    EXPECT_FALSE(read_json_file(dir.path() / "missing.json"));
#ifdef __linux__
    // A link that leads out of its folder, and a device, are not read.
    testsupport::TempDir other;
    // The target is a valid, shallow file in another folder, so refusing the link can only come
    // from where it leads.
    const auto outside = other.write("practice.json", "{\"problems\": []}");
    std::filesystem::create_symlink(outside, dir.path() / "linked.json");
    EXPECT_FALSE(read_json_file(dir.path() / "linked.json"));
    // This device never reaches an end of file, so a reader that took it for an ordinary file and
    // read to the end would not return.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.json");
    EXPECT_FALSE(read_json_file(dir.path() / "zero.json"));
#endif
}

}  // namespace

TEST(ResultScreen, RefusesAFigureOfMoreThanFifteenDigits)
{
    // The printed result has 16 digits before the decimal point. It is finite, so the check for
    // inf and nan alone would let it through.
    const Json printed = {{"_working", {{{"stage", 2}, {"title", "Metacentre"},
                                         {"lines", {{{"label", "BM"}, {"result", "3333333333333333.3 m"}}}}}}}};
    EXPECT_THROW(given::check_results(printed), ArithmeticError);
    EXPECT_THROW(given::check_results(Json{{"gm_m", 2.67e301}}), ArithmeticError);
    try {
        given::check_results(Json{{"gm_m", 1e16}});
    } catch (const ArithmeticError& error) {
        EXPECT_NE(std::string(error.what()).find("more than 15 digits"), std::string::npos) << error.what();
    }
    // Both stay within the limit: the moment has 13 digits in all, and the number in the text has
    // exactly 15, which is not more than 15.
    EXPECT_NO_THROW(given::check_results(Json{{"moment_tm", 123456789012.5}, {"text", "No. 123456789012345"}}));
}

// An item is placed within the ship her book describes; one on the quay or
// hung over the side is not aboard. A dimension the book does not print is
// not judged.
TEST(GivenRules, AnItemAboardLiesWithinHerLengthBreadthAndDepth)
{
    // Name, LBP, breadth, depth and lightship. The cases below are set from these: half the
    // breadth is 10.225 m, and three times the depth is 35.4 m.
    const given::ShipExtent ship_a{"Ship A", 137.5, 20.45, 11.8, 4430.0};
    struct Case {
        Json item;
        const char* refusal;  // the start of it; empty: kept
    };
    // Kept and refused values bracket each limit. A lever passes 6.8 m beyond either perpendicular
    // (144.3 and -6.8) and fails at 7 m (144.5 and -7). Off the centreline 10.225 passes and 10.3
    // fails on either side; above the keel 35.4 passes and 35.5 fails.
    const Case cases[] = {
        {{{"w_t", 100}, {"lcg_foap_m", 144.3}, {"tcg_m", 10.225}, {"kg_m", 35.4}}, ""},
        {{{"w_t", 100}, {"lcg_foap_m", -6.8}}, ""},
        {{{"w_t", 100}, {"lcg_foap_m", 144.5}}, "weights[1].lcg_foap_m = 144.5 m from the after perpendicular"},
        {{{"w_t", 100}, {"lcg_m", -7}}, "weights[1].lcg_m = -7.0 m from the after perpendicular"},
        {{{"w_t", 100}, {"tcg_m", -10.3}}, "weights[1].tcg_m = -10.3 m off the centreline lies outside"},
        {{{"w_t", 100}, {"tcg_from_centreline_m", 11}}, "weights[1].tcg_from_centreline_m = 11.0 m off"},
        {{{"w_t", 100}, {"kg_m", 35.5}}, "weights[1].kg_m = 35.5 m above the keel lies above her"},
        // Off the ship by its own words.
        {{{"w_t", 100}, {"tcg_m", 18}, {"position", "on the quay"}}, ""},
        {{{"w_t", 100}, {"outreach_m", 18}, {"tcg_m", 18}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.dump());
        const Json given = {{"ship", "A"}, {"weights", Json::array({c.item})}};
        try {
            given::refuse_positions_outside(given, ship_a);
            // Reached only when nothing was thrown, so a row that expects a refusal fails here.
            EXPECT_STREQ(c.refusal, "");
        } catch (const ValueError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.refusal, 0), 0u) << error.what();
            // An empty fragment is a prefix of any text, so the check above cannot catch a row
            // that should have been kept but was refused. This one does.
            EXPECT_STRNE(c.refusal, "") << error.what();
        }
    }
    // A figure of the question itself is no item's position; nor is one the
    // book cannot bound.
    EXPECT_NO_THROW(given::refuse_positions_outside(Json{{"quay_tcg_m", 25.0}, {"kg_m", 40.0}}, ship_a));
    // This extent has a length but no depth, so a Kg of 90 m has nothing to be held against and
    // passes.
    EXPECT_NO_THROW(given::refuse_positions_outside(Json{{"weights", Json::array({{{"kg_m", 90.0}}})}},
                                                    given::ShipExtent{"dududeraz", 137.5, {}, {}, {}}));
}

TEST(GivenRules, ADisplacementStatedBelowTheLightshipIsRefused)
{
    const given::ShipExtent ship_a{"Ship A", 137.5, 20.45, 11.8, 4430.0};
    // A tenth of a tonne under the lightship is enough for a refusal, while the exact 4430.0
    // passes below, so the comparison is strict and has no tolerance of that size.
    EXPECT_THROW_MESSAGE(given::refuse_stated_below_lightship(Json{{"initial_displacement_t", 4429.9}}, ship_a),
                         ValueError,
                         "initial_displacement_t of 4429.9 t is below Ship A's lightship of 4430.0 t: she never weighs "
                         "less than her light ship, so the question's figures cannot all be right");
    EXPECT_NO_THROW(given::refuse_stated_below_lightship(Json{{"displacement_t", 4430.0}}, ship_a));
    // A lightship of her own, or a change of displacement, is no condition.
    EXPECT_NO_THROW(given::refuse_stated_below_lightship(
        Json{{"light_displacement_t", 4000.0}, {"displacement_change_t", 200.0}}, ship_a));
    // An extent with no lightship sets no lower limit, so even 100 t passes.
    EXPECT_NO_THROW(given::refuse_stated_below_lightship(Json{{"displacement_t", 100.0}}, given::ShipExtent{}));
}
