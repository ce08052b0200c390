/*
 * Checks how read_question turns a loosely keyed JSON mapping into a Question: which of several
 * key names wins, what is assumed when nothing is stated, how free text yields figures, and what
 * is refused. Each test writes a small mapping in place, reads it once or more and compares the
 * fields, so the tests share no state and need no order. Expected notes are compared word for
 * word, so a change to a sentence in the reader must be made here too.
 */
#include "support/support.h"

#include "stability/errors.h"
#include "stability/problems/trim_lcb/trim_question.h"

#include <gtest/gtest.h>

using namespace stability;
using stability::problems::trim::Question;
using stability::problems::trim::read_question;
using stability::problems::trim::space_title;

namespace {

TEST(TrimQuestion, AnEmptyMappingAssumesSaltWaterAndBookA)
{
    // A null question reads as an empty mapping and is not refused.
    for (const Json& given : {Json::object(), Json(nullptr)}) {
        Question q = read_question(given);
        EXPECT_EQ(q.ship_key, "A");
        EXPECT_FALSE(q.lbp_m.has_value());
        EXPECT_EQ(q.water_initial.kind(), "salt");
        EXPECT_EQ(q.water_final.kind(), "salt");
        // The assumed density must leave exactly this one note, so that an answer can show it was
        // not stated.
        EXPECT_EQ(q.notes, (std::vector<std::string>{"No water density stated; salt water (RD 1.025) assumed."}));
        EXPECT_FALSE(q.has_initial);
        EXPECT_TRUE(q.items.empty());
        EXPECT_EQ(q.fsm_extra_tm, 0.0);
        // One assertion covers five optional fields; a failure here does not say which of them was
        // set.
        EXPECT_FALSE(q.target_draught_m || q.target_displacement_t || q.trim_required_m || q.depth_m || q.transfer);
        EXPECT_TRUE(q.round_cargo);
    }
}

TEST(TrimQuestion, ShipKeyAndLbp)
{
    // An empty ship name counts as not stated, so the book names the ship; a ship that is stated
    // wins over the book.
    EXPECT_EQ(read_question({{"ship", ""}, {"book", "B"}}).ship_key, "B");
    EXPECT_EQ(read_question({{"ship", "dududeraz"}, {"book", "B"}}).ship_key, "dududeraz");
    EXPECT_EQ(read_question({{"lbp", 140}}).lbp_m, 140.0);  // a text under lbp_m is refused (test_trim_figures)
}

TEST(TrimQuestion, WaterAtEachEnd)
{
    struct Case {
        const char* what;
        Json given;
        double initial;
        double final_rd;
        // True when the initial density had to be assumed, which is the one note counted below. A
        // final density alone does not fill the initial one: 1.010 at the end still leaves 1.025
        // at the start, with its note.
        bool assumed;
    };
    // With no word on the final water, the initial density carries over to it. Words such as "in
    // the same water" outrank arrival_water, so that case stays at 1.012 at both ends, and "fresh
    // at arrival" under constraint outranks the salt water of final_condition, giving 1.0.
    const Case cases[] = {
        {"arrival words", {{"water_rd", 1.025}, {"arrival_water", "fresh"}}, 1.025, 1.0, false},
        {"a stated final density wins over words",
         {{"water_rd", 1.025}, {"arrival_water", "fresh"}, {"water_rd_final", 1.0}}, 1.025, 1.0, false},
        {"only the final stated", {{"water_rd_final", 1.010}}, 1.025, 1.010, true},
        {"water words fill both", {{"water", "fresh water"}}, 1.0, 1.0, false},
        {"initial density sets the final too", {{"initial_water_rd", 1.015}}, 1.015, 1.015, false},
        {"same water by requirement",
         {{"water_rd_initial", 1.012}, {"arrival_water", "dock water"}, {"requirement", "in the same water"}},
         1.012, 1.012, false},
        {"a later requirement text wins",
         {{"water_rd", 1.010}, {"final_condition", "sail in salt water"}, {"constraint", "fresh at arrival"}},
         1.010, 1.0, false},
        {"a density under water counts as a number", {{"water", 1.02}}, 1.02, 1.02, false},
    };
    for (const Case& c : cases) {
        Question q = read_question(c.given);
        EXPECT_DOUBLE_EQ(q.water_initial.rd(), c.initial) << c.what;
        EXPECT_DOUBLE_EQ(q.water_final.rd(), c.final_rd) << c.what;
        EXPECT_EQ(q.notes.size(), c.assumed ? 1u : 0u) << c.what;
    }
}

TEST(TrimQuestion, DensitiesOutOfRangeAreRefused)
{
    EXPECT_THROW_MESSAGE(read_question({{"water_rd", 1.2}}), ValueError, "1.2 is not a relative density of water");
    // The range is checked from below as well, and also for a number given under the plain water
    // key.
    EXPECT_THROW(read_question({{"water", 0.5}}), ValueError);
    // A density in kg/m3 is refused, not scaled down to 1.025.
    EXPECT_THROW(read_question({{"arrival_water_rd", 1025}}), ValueError);
}

TEST(TrimQuestion, InitialCondition)
{
    // A single draught with no end draughts stands for both ends and makes the condition an even
    // keel.
    Question even = read_question({{"draught_m", 8.0}});
    EXPECT_EQ(even.draught_fwd_initial_m, 8.0);
    EXPECT_EQ(even.draught_aft_initial_m, 8.0);
    EXPECT_TRUE(even.even_keel_initial);
    EXPECT_TRUE(even.has_initial);

    // Once one end is stated the plain draught_m no longer fills the other: the aft draught stays
    // empty instead of becoming 8.0, and half a pair of draughts does not count as an initial
    // condition.
    Question one_end = read_question({{"draught_m", 8.0}, {"draught_fwd_m", 7.5}});
    EXPECT_EQ(one_end.draught_fwd_initial_m, 7.5);
    EXPECT_FALSE(one_end.draught_aft_initial_m.has_value());
    EXPECT_FALSE(one_end.even_keel_initial);
    EXPECT_FALSE(one_end.has_initial);

    // A displacement and LCG make an initial condition without any draughts, and the words "Even
    // keel" are read as a trim of 0.0 m.
    Question stated = read_question({{"initial_displacement_t", 15000},
                                     {"initial_lcg_foap_m", 70.1},
                                     {"initial_condition", "Even keel"},
                                     {"kg_m", 7.2},
                                     {"initial_gm_m", 0.9}});
    EXPECT_TRUE(stated.has_initial);
    EXPECT_EQ(stated.displacement_initial_t, 15000.0);
    EXPECT_EQ(stated.lcg_initial_foap_m, 70.1);
    EXPECT_EQ(stated.trim_initial_given_m, 0.0);
    EXPECT_EQ(stated.kg_initial_m, 7.2);
    EXPECT_EQ(stated.gm_initial_m, 0.9);

    EXPECT_FALSE(read_question({{"kg_m", 7.2}}).kg_initial_m.has_value());  // no initial condition
    // The ship's VCG is her KG under another name; the plain KG comes first,
    // and an initial KG before either.
    const Json condition = {{"initial_displacement_t", 15000}, {"vcg_m", 7.4}};
    EXPECT_EQ(read_question(condition).kg_initial_m, 7.4);
    // Each key added to this copy has a higher rank than those already there, so the KG read moves
    // from 7.4 to 7.2 and then to 7.0.
    Json both = condition;
    both["kg_m"] = 7.2;
    EXPECT_EQ(read_question(both).kg_initial_m, 7.2);
    both["initial_kg_m"] = 7.0;
    EXPECT_EQ(read_question(both).kg_initial_m, 7.0);
    // A trim figure outranks the words; otherwise "even keel" would give 0.0 here.
    EXPECT_EQ(read_question({{"initial_trim_m", -0.5}, {"initial_trim", "even keel"}}).trim_initial_given_m, -0.5);
}

// Weight is capacity over stowage factor. Whole tonnes are the default, and the unrounded weight
// is kept beside the rounded one so that neither is lost.
TEST(TrimQuestion, WeightsFromCapacityInWholeTonnes)
{
    const Json item = {{"name", "No. 2 Hold"}, {"capacity_m3", 1000}, {"sf_m3_per_t", 1.3}};
    Question rounded = read_question({{"cargo", {item}}});
    ASSERT_EQ(rounded.items.size(), 1u);
    EXPECT_EQ(rounded.items[0].w_t, 769.0);
    EXPECT_EQ(rounded.items[0].group, "cargo");
    EXPECT_NEAR(*rounded.items[0].w_unrounded_t, 769.2307692, 1e-6);
    EXPECT_EQ(rounded.items[0].note, "1000 m3 / 1.3 m3/t = 769.23 t, taken as 769 t (whole tonnes, as the worksheet does)");

    // Any text asking for one decimal only turns the whole-tonne rounding off: the weight stays
    // 769.2307692 and is not cut to 769.2.
    Question exact = read_question({{"cargo", {item}}, {"rounding", "to one decimal"}});
    EXPECT_NEAR(exact.items[0].w_t, 769.2307692, 1e-6);
    EXPECT_EQ(exact.items[0].note, "1000 m3 / 1.3 m3/t = 769.23 t");

    // The flag for cargo outranks the general one for weights when the two disagree.
    Question flags = read_question(
        {{"round_weights_to_whole_tonnes", true}, {"round_cargo_to_whole_tonnes", false}, {"cargo", {item}}});
    EXPECT_FALSE(flags.round_cargo);

    // An item without its own stowage factor takes the one stated for the whole question, 901 /
    // 2.0 = 450.5 t, and an item without a name takes the name of its list.
    Question by_default = read_question({{"sf_m3_per_t", 2.0}, {"cargo", {{{"volume_m3", 901}}}}});
    EXPECT_EQ(by_default.items[0].w_t, 451.0);  // 450.5 rounds half away from zero
    EXPECT_EQ(by_default.items[0].name, "cargo");
}

TEST(TrimQuestion, AnItemWithoutAWeightIsRefused)
{
    EXPECT_THROW_MESSAGE(read_question({{"weights", {{{"name", "fuel"}, {"lcg_foap_m", 20}}}}}), ValueError,
                         "weight 'fuel' has neither w_t nor capacity and stowage factor");
    // A stowage factor of zero is treated like a missing one, so the item is refused before any
    // division. The message calls the nameless item by its list, "cargo".
    EXPECT_THROW_MESSAGE(read_question({{"cargo", {{{"capacity_m3", 100}, {"sf_m3_per_t", 0}}}}}), ValueError,
                         "weight 'cargo' has neither w_t nor capacity and stowage factor");
}

TEST(TrimQuestion, ItemsReadEveryListInOrderWithLightshipFirst)
{
    // The lists are stated in another order than the one expected back. Entries that are not
    // mappings, such as the text and the 7 under cargo and the text under deadweight, are passed
    // over without an error. An item named lightship joins the lightship group whatever its
    // capitals and outer spaces, and keeps its name as written.
    Question q = read_question({
        {"weights", {{{"name", "ballast"}, {"w_t", -50}, {"lcg_m", 10}, {"vcg_m", 1.0}}}},
        {"cargo", {{{"name", "steel"}, {"weight_t", 300}, {"lcg_from_ap_m", 60}}, "not a mapping", 7}},
        {"items", {{{"name", " LightShip "}, {"w_t", 5000}, {"lcg_foap_m", 61}}}},
        {"consumption", {{{"name", "fuel"}, {"w_t", -20}, {"long_moment_tm", -400}}}},
        {"deadweight", "passed over"},
        {"lightship", {{"w_t", 6000}, {"lcg_foap_m", 62.0}, {"kg_m", 9}}},
    });
    std::vector<std::string> names;
    for (const Weight& w : q.items) {
        names.push_back(w.name + "/" + w.group);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Lightship/lightship", " LightShip /lightship", "steel/cargo",
                                               "ballast/weights", "fuel/consumption"}));
    // The item gave vcg_m, which is read as its KG.
    EXPECT_EQ(q.items[3].kg_m, 1.0);
    // Only a moment was given for the fuel, so the lever is worked back: -400 / -20 = 20 m. A
    // weight taken off needs a negative moment to give a lever forward of the AP.
    EXPECT_EQ(q.items[4].lever(), 20.0);
}

TEST(TrimQuestion, LightshipFromFigures)
{
    // Three loose figures build the same kind of item as a lightship mapping does.
    Question q = read_question({{"light_displacement_t", 6000}, {"light_lcg_foap_m", 61.665}, {"light_kg_m", 9}});
    ASSERT_EQ(q.items.size(), 1u);
    EXPECT_EQ(q.items[0].name, "Lightship");
    EXPECT_EQ(q.items[0].group, "lightship");
    EXPECT_EQ(q.items[0].lcg_foap_m, 61.665);
    EXPECT_EQ(q.items[0].kg_m, 9.0);
}

TEST(TrimQuestion, VoyageConsumption)
{
    // The 5 days at sea outrank the 3 days steaming. The entry "x" has no daily rate and is
    // dropped. daily_fw_t takes its name and its lever key from the part between "daily_" and
    // "_t"; the last two keys have nothing there and add no item.
    Question q = read_question({
        {"days_steaming", 3},
        {"days_at_sea", 5},
        {"daily_consumption", {{{"name", "Fuel"}, {"t_per_day", 30}, {"lcg_m", 40}}, {{"name", "x"}}}},
        {"daily_fw_t", 10},
        {"fw_lcg_foap_m", 120},
        {"daily__t", 4},
        {"daily_t", 4},
    });
    ASSERT_EQ(q.items.size(), 2u);
    EXPECT_EQ(q.items[0].name, "Fuel (30 t/day x 5 days)");
    // Consumption leaves the ship, so 30 t a day over 5 days is stored as a negative weight.
    EXPECT_EQ(q.items[0].w_t, -150.0);
    EXPECT_EQ(q.items[0].lcg_foap_m, 40.0);
    EXPECT_EQ(q.items[0].group, "consumption");
    EXPECT_EQ(q.items[1].name, "FW (10 t/day x 5 days)");
    EXPECT_EQ(q.items[1].w_t, -50.0);
    EXPECT_EQ(q.items[1].lcg_foap_m, 120.0);

    // No days at sea gives no item at all, not one of 0 t.
    EXPECT_TRUE(read_question({{"days", 0}, {"daily_fw_t", 10}}).items.empty());
}

TEST(TrimQuestion, FreeSurface)
{
    // An inertia in m4 becomes a moment when multiplied by a density. The created surface has none
    // of its own and takes the initial water's, 1000 x 1.010 = 1010 t m, which is added to the 100
    // t m stated outright.
    Question q = read_question({{"water_rd", 1.010},
                                {"fsm_tm", 100},
                                {"fsm_created_m4", 1000},
                                {"weights",
                                 {{{"name", "DB"}, {"w_t", 100}, {"lcg_m", 50}, {"fsm_m4", 200}, {"rd", 0.85}},
                                  {{"name", "slop"}, {"capacity_m3", 130}, {"sf_m3_per_t", 1.3}, {"fsm_m4", 50}}}}});
    EXPECT_NEAR(q.fsm_extra_tm, 100 + 1010.0, 1e-9);
    // The part from inertia is also kept apart with the density used; the assertion guards the
    // dereferences that follow.
    ASSERT_TRUE(q.fsm_extra_from_inertia.has_value());
    EXPECT_NEAR(q.fsm_extra_from_inertia->moment_tm, 1010.0, 1e-9);
    EXPECT_DOUBLE_EQ(q.fsm_extra_from_inertia->rd, 1.010);
    EXPECT_NEAR(q.items[0].fsm_tm, 170.0, 1e-9);
    EXPECT_EQ(q.items[0].note, "FSM = 200 m4 x RD 0.850 = 170.0 t m");
    // The slop tank states no density, so the water's 1.010 is used: 50 x 1.010 = 50.5. Its weight
    // note comes first and the free surface note is joined on, even though 100.00 t needed no
    // rounding.
    EXPECT_EQ(q.items[1].note, "130 m3 / 1.3 m3/t = 100.00 t, taken as 100 t (whole tonnes, as the worksheet "
                               "does); FSM = 50 m4 x RD 1.010 = 50.5 t m");
}

TEST(TrimQuestion, TargetsFromFiguresAndTexts)
{
    Question ek = read_question({{"requirement", "Finish on an even keel draught of 9.25 m"}});
    EXPECT_EQ(ek.target_draught_m, 9.25);
    EXPECT_EQ(ek.target_key, "requirement text");
    EXPECT_TRUE(ek.even_keel_final);

    // An even-keel name outranks a plain final draught, so 9.1 is the target and not 9.0.
    Question named = read_question({{"final_draught_m", 9.0}, {"target_even_keel_draught_m", 9.1}});
    EXPECT_EQ(named.target_draught_m, 9.1);
    EXPECT_EQ(named.target_key, "target_even_keel_draught_m");
    EXPECT_TRUE(named.even_keel_final);

    // The figure in the text, 8.40 m, outranks the initial aft draught of 8.9 m.
    Question aft = read_question(
        {{"draught_aft_m", 8.9}, {"draught_fwd_m", 8.1}, {"constraint", "Keep the draught aft constant at 8.40 m"}});
    EXPECT_TRUE(aft.aft_constant);
    EXPECT_EQ(aft.draught_aft_required_m, 8.40);

    Question aft_initial =
        read_question({{"draught_aft_m", 8.9}, {"draught_fwd_m", 8.1}, {"requirement", "after draught unchanged"}});
    EXPECT_TRUE(aft_initial.aft_constant);
    EXPECT_EQ(aft_initial.draught_aft_required_m, 8.9);

    // With no figure in the text and no initial draught, the flag is set while the required
    // draught stays empty, so code using the flag must test the draught first.
    Question aft_none = read_question({{"requirement", "aft draught to remain constant"}});
    EXPECT_TRUE(aft_none.aft_constant);
    EXPECT_FALSE(aft_none.draught_aft_required_m.has_value());

    Question summer = read_question({{"final_condition", "load to the Summer displacement"}});
    EXPECT_TRUE(summer.wants_summer_displacement);
    // A stated summer displacement clears the wish for one to be looked up.
    EXPECT_FALSE(read_question({{"final_condition", "summer displacement"}, {"summer_displacement_t", 19000}})
                     .wants_summer_displacement);
}

TEST(TrimQuestion, ATargetDraughtIsAnEvenKeelOnlyUnderAnEvenKeelName)
{
    // The draught to reach, under each of its names: an even-keel name asks
    // for an even keel, a plain one (a load line's draught, a final draught)
    // for that draught however she trims. Stated both ways, the even keel
    // is the target whichever comes first in the question.
    struct Case {
        Json given;
        double draught;
        const char* key;
        bool even_keel;
    };
    // The last two rows set two names against each other: 8.8 under an even-keel name beats a
    // maximum of 9.0, and between plain names target_draught_m beats summer_draught_m.
    const Case cases[] = {
        {{{"target_even_keel_draught_m", 8.8}}, 8.8, "target_even_keel_draught_m", true},
        {{{"final_draught_even_keel_m", 8.8}}, 8.8, "final_draught_even_keel_m", true},
        {{{"final_even_keel_draught_m", 8.8}}, 8.8, "final_even_keel_draught_m", true},
        {{{"arrival_draught_even_keel_m", 8.8}}, 8.8, "arrival_draught_even_keel_m", true},
        {{{"target_draught_m", 8.8}}, 8.8, "target_draught_m", false},
        {{{"final_draught_m", 8.8}}, 8.8, "final_draught_m", false},
        {{{"summer_draught_m", 8.8}}, 8.8, "summer_draught_m", false},
        {{{"max_draught_m", 8.8}}, 8.8, "max_draught_m", false},
        {{{"max_draught_m", 9.0}, {"final_even_keel_draught_m", 8.8}}, 8.8, "final_even_keel_draught_m", true},
        {{{"target_draught_m", 9.0}, {"summer_draught_m", 9.1}}, 9.0, "target_draught_m", false},
    };
    for (const Case& c : cases) {
        const Question q = read_question(c.given);
        EXPECT_EQ(q.target_draught_m, c.draught) << c.given.dump();
        EXPECT_EQ(q.target_key, c.key) << c.given.dump();
        EXPECT_EQ(q.even_keel_final, c.even_keel) << c.given.dump();
    }
}

TEST(TrimQuestion, RequirementPhrases)
{
    struct Case {
        const char* text;
        std::optional<double> draught;
        std::optional<double> aft;
    };
    // The even-keel figure must follow the phrase directly: a comma or "about" in between leaves
    // no target. For a constant aft draught the figure may stand before or after the word, but it
    // must be a clean number in metres, and 8.1 is not taken when the 2 of "2 tanks" comes first.
    const Case cases[] = {
        {"even keel at 9 m", 9.0, std::nullopt},
        {"EVEN KEEL DRAUGHT OF 8.75m", 8.75, std::nullopt},
        {"evenkeel at 7.5 metres", 7.5, std::nullopt},
        {"even keel, at 9 m", std::nullopt, std::nullopt},
        {"even keel at about 9 m", std::nullopt, std::nullopt},
        {"aft draught constant at 8.4x m", std::nullopt, std::nullopt},
        {"keep her aft draught unchanged: 7.95 m", std::nullopt, 7.95},
        {"aft unchanged, 2 tanks, 8.1 m", std::nullopt, std::nullopt},
        {"draught after loading 6 m; aft constant", std::nullopt, 6.0},
    };
    for (const Case& c : cases) {
        Question q = read_question({{"requirement", c.text}});
        // An empty optional equals only another empty one, so these rows also prove that no stray
        // number is picked up.
        EXPECT_EQ(q.target_draught_m, c.draught) << c.text;
        EXPECT_EQ(q.draught_aft_required_m, c.aft) << c.text;
    }
}

TEST(TrimQuestion, LoadSpacesTransferTrimAndDepth)
{
    // Spaces come from the lists first, then from single lever keys. A space without a lever is
    // dropped, a nameless one takes its list's name, and nope_lcg_m is ignored because its name is
    // not that of a space.
    Question q = read_question({
        {"cargo_t", 500},
        {"spaces", {{{"name", "No 1 Hold"}, {"lcg_m", 110}}, {{"name", "no lever"}}}},
        {"holds", {{"lcg_foap_m", 20}}},
        {"no_2_hold_lcg_foap_m", 90},
        {"hold_4_lcg_m", 40},
        {"no3_tween_deck_lcg_m", 70},
        {"nope_lcg_m", 5},
        {"bunkers_lcg_m", 30},
        {"transfer_between", {{{"name", "Fore Peak"}, {"lcg_m", 130}}, {{"name", "After Peak"}, {"lcg_m", 5}}}},
        {"required_trim_m", 1.5},
        {"required_trim_direction", "by the head"},
        {"depth_moulded_m", 13.0},
        {"depth_of_water_m", 12.0},
    });
    EXPECT_EQ(q.load_total_given_t, 500.0);
    std::vector<std::string> spaces;
    for (const auto& s : q.spaces) {
        spaces.push_back(s.name);
    }
    EXPECT_EQ(spaces, (std::vector<std::string>{"No 1 Hold", "holds", "No 2 Hold", "Hold 4", "No3 Tween Deck",
                                                "Bunkers"}));
    ASSERT_TRUE(q.transfer.has_value());
    // The after space comes first in the pair although it was stated second.
    EXPECT_EQ(q.transfer->first.name, "After Peak");
    EXPECT_EQ(q.transfer->second.lcg_foap_m, 130.0);
    // Trim by the stern is positive, so 1.5 m by the head is stored as -1.5.
    EXPECT_EQ(q.trim_required_m, -1.5);
    EXPECT_EQ(q.depth_m, 12.0);
    EXPECT_EQ(q.depth_key, "depth_of_water_m");

    // A figure in centimetres keeps its own sign, -50 cm giving -0.5 m.
    EXPECT_EQ(read_question({{"required_trim_cm", -50}}).trim_required_m, -0.5);
    EXPECT_EQ(read_question({{"required_trim_m", -0.8}}).trim_required_m, 0.8);  // by the stern by default
    // Two peak levers stated alone make up a transfer without a transfer_between list.
    Question peaks = read_question({{"after_peak_lcg_foap_m", 4}, {"fore_peak_lcg_m", 132}});
    EXPECT_EQ(peaks.transfer->first.name, "After Peak");
    EXPECT_EQ(peaks.transfer->second.name, "Fore Peak");
    // A transfer needs two spaces; one alone is ignored, not refused.
    EXPECT_FALSE(read_question({{"transfer_between", {{{"lcg_m", 5}}}}}).transfer.has_value());
    // With one brace level fewer, spaces is a single mapping and not a list, and is read as one
    // space.
    EXPECT_EQ(read_question({{"spaces", {{"name", "Deep tank"}, {"lcg_m", 80}}}}).spaces.at(0).name, "Deep tank");
    // A space stated alone is one figure under either ending of its name:
    // stated under both, it is one space, at its figure in m foap; another
    // hold's number or another spelling of "No. 3" is another space.
    Question alone = read_question({{"hold_2_lcg_m", 60},
                                    {"hold_3_lcg_m", 75},
                                    {"hold_2_lcg_foap_m", 61},
                                    {"no_3_hold_lcg_m", 80},
                                    {"no3_hold_lcg_m", 81}});
    std::vector<std::pair<std::string, double>> levers;
    for (const auto& s : alone.spaces) {
        levers.emplace_back(s.name, s.lcg_foap_m);
    }
    EXPECT_EQ(levers, (std::vector<std::pair<std::string, double>>{
                          {"Hold 2", 61}, {"Hold 3", 75}, {"No 3 Hold", 80}, {"No3 Hold", 81}}));
}

TEST(TrimQuestion, SpaceTitles)
{
    EXPECT_EQ(space_title("hold_2"), "Hold 2");
    EXPECT_EQ(space_title("no_2_hold"), "No 2 Hold");
    // A digit joined to its word stays joined, which keeps "No3" and "No 3" apart as space names.
    EXPECT_EQ(space_title("no3_tween_deck"), "No3 Tween Deck");
}

TEST(TrimQuestion, TheCallersMappingIsNotChanged)
{
    const Json given = {{"draught_m", 8.0}, {"weights", {{{"w_t", 10}, {"lcg_m", 5}}}}};
    // A JSON value owns its contents, so this copy would not follow a change made to the original.
    const Json copy = given;
    read_question(given);
    EXPECT_EQ(given, copy);
}

}  // namespace
