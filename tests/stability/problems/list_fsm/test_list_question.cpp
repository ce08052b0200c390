// The list question reader: names in priority order, signs, tank rows,
// tank geometry and the derrick operation.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/problems/list_fsm/list_question.h"
#include "stability/problems/list_fsm/transverse.h"

#include <gtest/gtest.h>

using namespace stability;
using namespace stability::problems::list_fsm;

namespace {

// Keys here are tried in a fixed order and the first usable one wins. An empty ship does not count
// as stated, so the book decides; with neither, the key falls back to A.
TEST(ListQuestion, BookAndWater)
{
    EXPECT_EQ(read_question({{"ship", "B"}, {"book", "A"}}).ship_key, "B");
    EXPECT_EQ(read_question({{"ship", ""}, {"book", "B"}}).ship_key, "B");
    EXPECT_EQ(read_question(Json::object()).ship_key, "A");

    // With nothing said about the water, RD 1.025 is still filled in. water_stated is what lets
    // later code tell that default from a figure the question gave.
    const Question none = read_question(Json::object());
    EXPECT_FALSE(none.water_stated);
    EXPECT_EQ(none.water.rd(), 1.025);
    const Question fresh = read_question({{"water", "fresh water"}});
    EXPECT_TRUE(fresh.water_stated);
    EXPECT_EQ(fresh.water.kind(), "fresh");
    // The number outranks the word: "fresh" is given as well, yet 1.010 stands.
    EXPECT_EQ(read_question({{"water_rd", 1.010}, {"water", "fresh"}}).water.rd(), 1.010);
    // One figure too heavy and one too light, the second under the other key, density. Both are
    // refused with the figure quoted, not clamped or replaced by the default.
    EXPECT_THROW_MESSAGE(read_question({{"water_rd", 1.2}}), ValueError, "1.2 is not a relative density of water");
    EXPECT_THROW_MESSAGE(read_question({{"density", 0.9}}), ValueError, "0.9 is not a relative density of water");
}

TEST(ListQuestion, KgKindAndKmDerived)
{
    // kg_fluid_m is taken before kg_m, and its mere presence marks the KG as fluid: 7.9 is kept
    // and 7.5 is not used.
    const Question fluid = read_question({{"kg_fluid_m", 7.9}, {"kg_m", 7.5}});
    EXPECT_EQ(fluid.kg_m, 7.9);
    EXPECT_TRUE(fluid.kg_is_fluid);
    // Here the flag changes only the kind of KG; the figure of 7.5 is left as it was given.
    const Question flagged = read_question({{"kg_m", 7.5}, {"kg_is_effective_not_solid", true}});
    EXPECT_EQ(flagged.kg_m, 7.5);
    EXPECT_TRUE(flagged.kg_is_fluid);
    // The flag has to be a JSON true. The string "yes" is not read as one, so the KG stays solid.
    EXPECT_FALSE(read_question({{"kg_m", 7.5}, {"kg_is_effective_not_solid", "yes"}}).kg_is_fluid);

    // With no KM stated it is formed as KG + GM: 7.5 + 0.8 = 8.3. The ASSERT stops the test before
    // the empty optional could be dereferenced, and the tolerance allows for binary rounding of
    // the sum.
    const Question derived = read_question({{"kg_m", 7.5}, {"gm_m", 0.8}});
    ASSERT_TRUE(derived.km_m);
    EXPECT_NEAR(*derived.km_m, 8.3, 1e-12);
    EXPECT_TRUE(derived.km_derived);
    // When both GMs are given, the solid one goes with the KG: 7.5 + 0.9 = 8.4, where gm_m would
    // have given 8.3.
    const Question solid = read_question({{"kg_m", 7.5}, {"gm_m", 0.8}, {"gm_solid_m", 0.9}});
    EXPECT_NEAR(*solid.km_m, 8.4, 1e-12);
    // A stated KM is kept even where it disagrees with the sum, 8.2 against 7.5 + 0.8 = 8.3, and
    // it is not marked as derived.
    const Question stated = read_question({{"kg_m", 7.5}, {"gm_m", 0.8}, {"km_m", 8.2}});
    EXPECT_EQ(stated.km_m, 8.2);
    EXPECT_FALSE(stated.km_derived);
    // A KG alone cannot give a KM, so the optional stays empty; no zero is put in its place.
    EXPECT_FALSE(read_question({{"kg_m", 7.5}}).km_m.has_value());
}

TEST(ListQuestion, InitialListSide)
{
    // A list with no side is worked to starboard, but never silently: the note is what tells the
    // reader of the answer that the side was assumed.
    const Question none = read_question({{"initial_list_deg", 2}});
    EXPECT_EQ(none.list_initial_side, STBD);
    EXPECT_EQ(none.notes, std::vector<std::string>{"The side of the initial list is not stated; starboard assumed."});

    // Where both side keys are present list_initial_side decides, so "stbd" replaces "port". A
    // side was stated, hence no note.
    const Question last = read_question(
        {{"initial_list_deg", 2}, {"initial_list_side", "port"}, {"list_initial_side", "stbd"}});
    EXPECT_EQ(last.list_initial_side, STBD);
    EXPECT_TRUE(last.notes.empty());

    // A present key holding no side word clears the side, so the note stands.
    const Question cleared = read_question({{"initial_list_deg", 2}, {"initial_list_side", "port"},
                                            {"list_initial_side", "centre"}});
    EXPECT_EQ(cleared.list_initial_side, STBD);
    EXPECT_EQ(cleared.notes.size(), 1u);

    // initially_upright overrides the stated 2 degrees and the list becomes 0. One note remains;
    // only the count is checked here, not its wording.
    const Question upright = read_question({{"initial_list_deg", 2}, {"initially_upright", true}});
    EXPECT_EQ(upright.list_initial_deg, 0.0);
    EXPECT_EQ(upright.notes.size(), 1u);
}

TEST(ListQuestion, WeightRowsSignsAndLevers)
{
    // Expected values carry their signs: w is negative for weight taken off the ship, and tcg is
    // negative to port and positive to starboard.
    struct Case {
        Json row;
        double w;
        double tcg;
    };
    // A name that begins with discharge makes the weight negative whichever sign was given, so 120
    // and -120 both end as -120, and leading spaces do not hide the word. A side word sets the
    // sign of the lever in the same way: 4 to port gives -4, and -4 to port stays -4 where a plain
    // negation would wrongly give 4.
    const Case cases[] = {
        {{{"name", "Discharge bunkers"}, {"w_t", 120}}, -120, 0},
        {{{"name", "Discharge bunkers"}, {"w_t", -120}}, -120, 0},
        {{{"name", "  discharged cargo"}, {"weight_t", 50}}, -50, 0},
        {{{"name", "cargo"}, {"mass_t", 50}, {"tcg_m", 4}, {"side", "port"}}, 50, -4},
        {{{"name", "cargo"}, {"w_t", 50}, {"tcg_m", 4}}, 50, 4},
        {{{"name", "cargo"}, {"w_t", 50}, {"tcg_m", -4}, {"side", "port"}}, 50, -4},
        {{{"name", "cargo"}, {"w_t", 50}, {"distance_from_cl_m", 3}, {"side", "Starboard"}}, 50, 3},
    };
    for (const Case& c : cases) {
        const Question q = read_question({{"weights", Json::array({c.row})}});
        // The ASSERT guards the indexing below. It leaves the whole test, so the cases after a
        // failing one are not run; the dumped row shows which case it was.
        ASSERT_EQ(q.items.size(), 1u) << c.row.dump();
        EXPECT_EQ(q.items[0].w_t, c.w) << c.row.dump();
        EXPECT_EQ(q.items[0].tcg_m, c.tcg) << c.row.dump();
    }
    // A number inside quotes is refused, not converted, and the message names the row so that it
    // can be found in the question.
    EXPECT_THROW_MESSAGE(read_question({{"weights", {{{"name", "stores"}, {"w_t", "12"}}}}}), ValueError,
                         "weight 'stores': w_t = \"12\" cannot be a weight: it must be a number");
    // A row with no name of its own is called by the key of its list in the error, here 'weights'.
    EXPECT_THROW_MESSAGE(read_question({{"weights", {{{"kg_m", 3}}}}}), ValueError, "weight 'weights' has no w_t");
    // Elements that are not mappings are passed over.
    EXPECT_TRUE(read_question({{"weights", {1, "x", nullptr}}}).items.empty());
}

TEST(ListQuestion, WeightRowFreeSurfaceFromAnInertia)
{
    // fsm_m4 is an inertia, not yet a moment, so it is multiplied by the density of the liquid:
    // 200 x 0.9 = 180 t m.
    const Question q = read_question(
        {{"weights", {{{"name", "oil"}, {"w_t", 40}, {"fsm_m4", 200}, {"liquid_rd", 0.9}}}}});
    EXPECT_NEAR(q.items[0].fsm_tm, 180.0, 1e-9);
    // The working is matched character for character: the inertia as given, the density to three
    // decimals and the moment to one. A change of format in the reader breaks this line though the
    // figure is still right.
    EXPECT_EQ(q.items[0].note, "FSM = 200 x 0.900 = 180.0 t m");
    // A table worked for another density names its divisor.
    const Question assumed = read_question({{"table_assumed_rd", 1.025},
                                            {"weights", {{{"name", "oil"}, {"w_t", 40}, {"fsm_m4", 205},
                                                          {"liquid_rd", 0.9}}}}});
    // The table's figure already contains its own density, so that is divided out before the
    // liquid's is put in: 205 / 1.025 = 200, then 200 x 0.9 = 180.
    EXPECT_NEAR(assumed.items[0].fsm_tm, 180.0, 1e-9);
    EXPECT_EQ(assumed.items[0].note, "FSM = 205 x 0.900/1.025 = 180.0 t m");
    // fsm_tm is a finished moment and is taken as it stands, with no density applied.
    const Question stated = read_question({{"weights", {{{"name", "oil"}, {"w_t", 40}, {"fsm_tm", 55}}}}});
    EXPECT_EQ(stated.items[0].fsm_tm, 55.0);
}

TEST(ListQuestion, TankRows)
{
    // Reads one row as the only operation and returns its item by value, since the Question it
    // comes from is a temporary. at(0) throws if the row gave no item, where plain indexing would
    // read past the end.
    const auto tank = [](Json row) { return read_question({{"operations", Json::array({row})}}).items.at(0); };
    // With neither a weight nor a state word, the capacity is taken as filled: 300 x 1.025 = 307.5
    // t. A full tank has no free surface, so the inertia of 500 must add nothing.
    const Item full = tank({{"tank", "No. 2 DB"}, {"capacity_m3", 300}, {"rd", 1.025}, {"inertia_m4", 500}});
    EXPECT_NEAR(full.w_t, 307.5, 1e-9);
    EXPECT_EQ(full.fsm_tm, 0.0);
    EXPECT_EQ(full.note, "full: 307.5 t = 300 m3 x 1.025, no free surface");
    EXPECT_TRUE(full.is_tank);

    // No state word here either, but 200 t is less than the 307.5 t the tank can hold, so it is
    // slack. The row states no rd, and 1.025 is used: 500 x 1.025 = 512.5 t m.
    const Item slack = tank({{"tank", "No. 2 DB"}, {"capacity_m3", 300}, {"weight_t", 200}, {"inertia_m4", 500}});
    EXPECT_NEAR(slack.fsm_tm, 512.5, 1e-9);
    EXPECT_EQ(slack.note, "slack: FSM = 500 m4 x RD 1.025 = 512.5 t m");

    // Slack and part are looked for before full and filled.
    const Item partly = tank({{"tank", "No. 2 DB"}, {"capacity_m3", 300}, {"weight_t", 300}, {"state", "Partly filled"},
                              {"inertia_m4", 500}});
    EXPECT_NEAR(partly.fsm_tm, 512.5, 1e-9);
    // With no capacity to compare against, the word alone settles that the tank is full, and the
    // note leaves out the volume times density working.
    const Item filled = tank({{"name", "deep"}, {"weight_t", 100}, {"state", "filled"}, {"inertia_m4", 500}});
    EXPECT_EQ(filled.fsm_tm, 0.0);
    EXPECT_EQ(filled.note, "full: 100.0 t, no free surface");
    // Slack with no inertia: its free surface cannot be formed.
    EXPECT_THROW_MESSAGE(tank({{"tank", "No. 2 DB"}, {"capacity_m3", 300}, {"full", false}}), ValueError,
                         "operations[1].inertia_m4 is not stated, and the free surface of a slack tank cannot be "
                         "worked without it");
    // An rd of 0 is treated as not stated and gives way to 1.025; kept, it would make the contents
    // weigh nothing.
    EXPECT_EQ(tank({{"capacity_m3", 10}, {"rd", 0}}).liquid_rd, 1.025);
    EXPECT_EQ(tank({{"capacity_m3", 10}}).name, "tank");

    // The state says nothing of how much is in the tank, so without a weight or a capacity there
    // is no figure to work from and the row is refused by name.
    EXPECT_THROW_MESSAGE(tank({{"tank", "No. 4 DB"}, {"state", "slack"}}), ValueError,
                         "tank 'No. 4 DB': neither a weight nor a capacity");
}

TEST(ListQuestion, TankGeometry)
{
    // One longitudinal bulkhead makes two compartments, each 10 / 2 = 5 m broad. The inertia of
    // each is length x breadth cubed / 12 = 12 x 125 / 12 = 125 m4, and the pair makes 250.
    const Question q = read_question({{"tank_length_m", 12}, {"tank_breadth_m", 10}, {"longitudinal_bulkheads", 1}});
    ASSERT_TRUE(q.tank);
    const TankGeometry& t = *q.tank;
    EXPECT_EQ(t.compartment_count, 2);
    EXPECT_DOUBLE_EQ(t.compartment_breadth_m(), 5.0);
    EXPECT_DOUBLE_EQ(t.inertia_one_m4(), 125.0);
    EXPECT_DOUBLE_EQ(t.inertia_all_m4(), 250.0);
    // Compartments are counted from port to starboard, so index 0 has the negative lever. Each
    // centroid lies half a compartment, 2.5 m, from the centreline.
    EXPECT_DOUBLE_EQ(t.centroid_tcg_m(0), -2.5);
    EXPECT_DOUBLE_EQ(t.centroid_tcg_m(1), 2.5);
    EXPECT_EQ(t.compartment_names(), (std::vector<std::string>{"port", "starboard"}));
    // Short forms and longer phrases are both matched to a side. With two compartments there is
    // none in the middle, so "centre" gives an empty optional and not a neighbouring index.
    EXPECT_EQ(t.index_of("p"), 0);
    EXPECT_EQ(t.index_of("Port side"), 0);
    EXPECT_EQ(t.index_of("stbd"), 1);
    EXPECT_FALSE(t.index_of("centre").has_value());
    EXPECT_EQ(q.notes, std::vector<std::string>{
                           "No density for the liquid in the tank; the water the ship floats in is assumed."});

    // A transverse bulkhead cuts the length and leaves the breadth whole, so it does not reduce
    // the inertia: 12 x 1000 / 12 = 1000 m4 in all. Athwartships it counts as a single tank
    // centred on the centreline.
    const Question across = read_question(
        {{"db_tank", {{"length_m", 12}, {"breadth_m", 10}, {"n_compartments", 2}, {"subdivision_plane", "Transverse"}}}});
    EXPECT_DOUBLE_EQ(across.tank->inertia_all_m4(), 1000.0);
    EXPECT_EQ(across.tank->compartment_names(), std::vector<std::string>{"tank"});
    EXPECT_EQ(across.tank->centroid_tcg_m(0), 0.0);

    // A fractional count is cut down, not rounded: 3.7 gives 3. An odd count has a middle
    // compartment, so here "centre" is found, at index 1, and starboard moves to 2.
    const Question three = read_question({{"db_tank", {{"length_m", 12}, {"breadth_m", 9}, {"compartments", 3.7},
                                                       {"contents", "fresh water"}}}});
    EXPECT_EQ(three.tank->compartment_count, 3);
    EXPECT_EQ(three.tank_rd, 1.0);
    EXPECT_EQ(three.tank->index_of("centre"), 1);
    EXPECT_EQ(three.tank->index_of("s"), 2);

    // A tank's length without its breadth, in its mapping or among the
    // question's figures, is refused naming the breadth.
    EXPECT_THROW_MESSAGE(read_question({{"tank_length_m", 12}}), ValueError,
                         "tank_breadth_m is not stated, and the free surface of the tank cannot be worked without it");
    EXPECT_THROW_MESSAGE(read_question({{"db_tank", {{"length_m", 12}}}}), ValueError,
                         "db_tank.breadth_m is not stated (nor tank_breadth_m), and the free surface of the tank "
                         "cannot be worked without it");
    // Among the question's own figures a plain length and breadth are the
    // ship's (137.5 x 20.45 m here), never a tank of that size.
    EXPECT_FALSE(read_question({{"length_m", 137.5}, {"breadth_m", 20.45}}).tank.has_value());
    // Once a tank length is stated its breadth must be too: the ship's 20.45 m is not borrowed to
    // complete the tank, and the question is refused.
    EXPECT_THROW(read_question({{"tank_length_m", 12}, {"breadth_m", 20.45}}), ValueError);
    EXPECT_DOUBLE_EQ(read_question({{"tank_length_m", 12}, {"tank_width_m", 10}}).tank->breadth_m, 10.0);
    // So is a plain depth (her moulded depth, 12.4 m); the tank's own is 1.5 m.
    EXPECT_FALSE(read_question({{"tank_length_m", 12}, {"tank_breadth_m", 10}, {"depth_m", 12.4}}).tank->depth_m);
    EXPECT_EQ(read_question({{"tank_length_m", 12}, {"tank_breadth_m", 10}, {"tank_depth_m", 1.5}}).tank->depth_m, 1.5);
    // Cut down as 3.7 was, 0.5 would leave no compartment at all, so it is refused. A length of 0
    // is refused as well, although it is stated.
    EXPECT_THROW(read_question({{"tank_length_m", 12}, {"tank_breadth_m", 10}, {"n_compartments", 0.5}}), ValueError);
    EXPECT_THROW(read_question({{"tank_length_m", 0}, {"tank_breadth_m", 10}}), ValueError);
    EXPECT_THROW(read_question({{"db_tank", {{"length_m", 12}, {"breadth_m", 10}, {"contents", 1.3}}}}), ValueError);
}

TEST(ListQuestion, OtherMappings)
{
    // A weight lost is turned negative, 50 to -50, and is given a default name. It also enters
    // items, so code that sums the items must not add weight_lost a second time.
    const Question lost = read_question({{"weight_lost", {{"weight_t", 50}, {"kg_m", 2}}}});
    ASSERT_TRUE(lost.weight_lost);
    EXPECT_EQ(lost.weight_lost->w_t, -50.0);
    EXPECT_EQ(lost.weight_lost->name, "weight lost");
    EXPECT_EQ(lost.items.size(), 1u);

    const Question compare =
        read_question({{"tanks", {{{"name", "A"}, {"inertia_m4", 100}}, "junk", {{"fsm_m4", 50}, {"rd", 0.8}}}}});
    // The string is passed over, but it keeps its place in the count: the third element lands at
    // index 1 here while its note below still calls it tanks[3].
    ASSERT_EQ(compare.compare_tanks.size(), 2u);
    EXPECT_EQ(compare.compare_tanks[0].name, "A");
    // A states no rd, so the ship's water serves: 100 x 1.025 = 102.5 t m. The other uses its own:
    // 50 x 0.8 = 40.
    EXPECT_NEAR(compare.compare_tanks[0].fsm_tm, 102.5, 1e-9);
    EXPECT_EQ(compare.compare_tanks[1].name, "tank");
    EXPECT_NEAR(compare.compare_tanks[1].fsm_tm, 40.0, 1e-9);
    // What each took for a figure left out is noted: the water's RD for A,
    // the default name for the third.
    EXPECT_EQ(compare.notes,
              (std::vector<std::string>{"tanks[1] states no rd for its liquid: the water she floats in, RD 1.025, is "
                                        "assumed.",
                                        "tanks[3] names no tank: its figures are shown under 'tank' by default."}));
    // A tank compared with no surface is refused, naming it.
    EXPECT_THROW_MESSAGE(read_question({{"tanks", {{{"name", "A"}, {"inertia_m4", 100}}, {{"name", "B"}}}}}),
                         ValueError,
                         "tanks[2].inertia_m4 is not stated (nor tabulated_fsm_tm), and the free surface of the tank "
                         "opened cannot be worked without it");

    // The 0 keeps residual_fsm_tm from being taken, yet it does not stop the inertia, which is
    // looked at separately: 100 x 0.9 = 90 is the one entry left.
    const Question fsm = read_question({{"fsm_tm", 0}, {"residual_fsm_tm", 300}, {"fsm_m4", 100}, {"liquid_rd", 0.9}});
    ASSERT_EQ(fsm.fsm_extra.size(), 1u);  // a stated 0 stops the search for a moment
    EXPECT_EQ(fsm.fsm_extra[0].how, "100 x 0.900 (RD of the liquid) = 90.0 t m");

    const Question shift = read_question({{"shift_m", 6}, {"weight_t", 20}, {"shift_direction", "port"}});
    ASSERT_TRUE(shift.shift);
    EXPECT_EQ(shift.shift->sign, PORT);
    // With no derrick named and no stow Kg, weight_t is not a stowed weight.
    EXPECT_TRUE(shift.items.empty());

    const Question stow = read_question({{"lift", {{"w_t", 30}, {"stow_kg_m", 6}, {"stow_tcg_port_m", 4},
                                                   {"stow_side", "starboard"}}}});
    ASSERT_EQ(stow.items.size(), 1u);
    EXPECT_EQ(stow.items[0].name, "weight loaded to its stow");
    // The key itself says port, and that outranks the stow_side word: 4 m becomes -4 although the
    // side reads starboard.
    EXPECT_EQ(stow.items[0].tcg_m, -4.0);

    // The tabulated moment stands outside the rows and is applied to the oil, which states a
    // liquid_rd. It is scaled from the table's density to the liquid's: 300 x 0.9 / 1.0 = 270 t m.
    const Question tab = read_question({{"tabulated_fsm_tm", 300}, {"table_assumed_rd", 1.0},
                                        {"weights", {{{"name", "oil"}, {"w_t", 40}, {"liquid_rd", 0.9}},
                                                     {{"name", "cargo"}, {"w_t", 10}}}}});
    EXPECT_NEAR(tab.items[0].fsm_tm, 270.0, 1e-9);
    EXPECT_EQ(tab.items[0].note, "FSM = tabulated 300 x 0.900/1.000 = 270.0 t m");
}

TEST(ListQuestion, LoadingIsAWord)
{
    // The match is by whole word and ignores case. "re-load" passes because the hyphen starts a
    // new word; "unloading" and "offload" only contain the letters, and "loadline" runs on past
    // them. Plain substring search would take a discharge for a loading.
    EXPECT_TRUE(says_loading("loading"));
    EXPECT_TRUE(says_loading("Load the heavy lift"));
    EXPECT_TRUE(says_loading("cargo loaded from the quay"));
    EXPECT_TRUE(says_loading("re-load"));
    EXPECT_FALSE(says_loading("unloading"));
    EXPECT_FALSE(says_loading("offload"));
    EXPECT_FALSE(says_loading("loadline"));
    EXPECT_FALSE(says_loading(""));
}

TEST(ListQuestion, DerrickOperations)
{
    // "unloading" with a landing distance is a discharge; "loading" wins.
    const Question unloading = read_question({{"derrick_head_kg_m", 20}, {"weight_t", 50}, {"operation", "unloading"},
                                              {"landing_distance_from_cl_m", 12}, {"barge_side", "port"}});
    EXPECT_TRUE(unloading.discharging);
    ASSERT_EQ(unloading.lift_weights.size(), 1u);
    // In a discharge the landing place is held in the pickup lever, so 12 m out to the port barge
    // becomes -12. Code that uses this field has to look at discharging to know which end of the
    // lift it means.
    EXPECT_EQ(unloading.lift_weights[0].pickup_tcg_m, -12.0);
    const Question loading = read_question({{"derrick_head_kg_m", 20}, {"weight_t", 50}, {"operation", "Loading"},
                                            {"landing_distance_from_cl_m", 12}, {"quay_tcg_m", 10}});
    EXPECT_FALSE(loading.discharging);

    const Question pair = read_question({{"derrick_head_kg_m", 20}, {"stbd_weight_t", 40}, {"quay_tcg_m", 10}});
    // The port weight is not stated, and it leaves no empty lift behind: the list holds the
    // starboard weight alone.
    ASSERT_EQ(pair.lift_weights.size(), 1u);
    EXPECT_EQ(pair.lift_weights[0].name, "Starboard weight");
    EXPECT_EQ(pair.lift_weights[0].order, 1);

    const Question grabs = read_question({{"derrick_head_kg_m", 18}, {"grab_weight_t", 8}, {"n_grabs", 3},
                                          {"pile_distance_from_centreline_m", 9}, {"lift_side", "port"}});
    // The grabs are joined into one lift of 3 x 8 = 24 t, not three lifts of 8, and the pile's 9 m
    // takes its sign from lift_side.
    ASSERT_EQ(grabs.lift_weights.size(), 1u);
    EXPECT_EQ(grabs.lift_weights[0].name, "3 grabs x 8 t");
    EXPECT_EQ(grabs.lift_weights[0].w_t, 24.0);
    EXPECT_EQ(grabs.lift_weights[0].pickup_tcg_m, -9.0);

    // Bare numbers have no names, so each is called by its place counted from 1. The stow height
    // is given without a stow lever, and the stow is then put on the centreline, at 0.
    const Question many = read_question({{"derrick_head_kg_m", 18}, {"weights_t", {30, 40}}, {"stow_kg_m", 5},
                                         {"quay_tcg_m", 10}});
    ASSERT_EQ(many.lift_weights.size(), 2u);
    EXPECT_EQ(many.lift_weights[1].name, "weight 2");
    EXPECT_EQ(many.lift_weights[1].stow_tcg_m, 0.0);
    // A weight in the list that is not a number is refused, naming its place.
    EXPECT_THROW_MESSAGE(read_question({{"derrick_head_kg_m", 18}, {"weights_t", {30, "x", 40}}, {"stow_kg_m", 5},
                                        {"quay_tcg_m", 10}}),
                         ValueError, "weights_t[2] = \"x\" cannot be a weight: it must be a number");

    // Rows on board become the lifts of a discharge, starboard first when asked.
    const Question rows = read_question({{"derrick_head_kg_m", 18}, {"operation", "discharge"},
                                         {"landing_distance_from_cl_m", 12},
                                         {"discharge_order", "stbd first"},
                                         {"weights", {{{"name", "a"}, {"w_t", 20}, {"kg_m", 5}, {"tcg_m", 3}, {"side", "port"}},
                                                      {{"name", "b"}, {"w_t", 30}, {"kg_m", 6}, {"tcg_m", 4}}}}});
    // The rows are moved, not copied: left in items as well, each weight would be counted twice.
    EXPECT_TRUE(rows.items.empty());
    ASSERT_EQ(rows.lift_weights.size(), 2u);
    // The second row comes first because it lies to starboard. Row a follows with its 3 m to port
    // held as a stow lever of -3, since in a discharge the weight starts from its stow.
    EXPECT_EQ(rows.lift_weights[0].name, "b");
    EXPECT_EQ(rows.lift_weights[1].stow_tcg_m, -3.0);

    // A stow lever alone stands for the pickup.
    const Question lever = read_question({{"derrick_head_kg_m", 18}, {"weight_t", 30}, {"stow_tcg_m", 6},
                                          {"stow_side", "port"}});
    EXPECT_EQ(lever.lift_weights[0].pickup_tcg_m, -6.0);
    // The stow lever is left empty once it has been used for the pickup. A 0 here would say
    // something else, namely a stow on the centreline.
    EXPECT_FALSE(lever.lift_weights[0].stow_tcg_m.has_value());

    // A head with no weight to lift is refused naming the weight, never worked as no lift.
    EXPECT_THROW_MESSAGE(read_question({{"derrick_head_kg_m", 18}}), ValueError,
                         "weight_t is not stated (nor lifts, weights_t, grab_weight_t, port_weight_t, stbd_weight_t, "
                         "lift), and a lift by derrick cannot be worked without it");
    // A lifts list is present, so the failure is pinned to the row, by its place counted from 1,
    // and not reported as a weight missing from the whole question.
    EXPECT_THROW_MESSAGE(read_question({{"derrick_head_kg_m", 18}, {"lifts", {{{"stow_kg_m", 3}}}}}), ValueError,
                         "lift 1 of the derrick has no w_t");
    // A lift mapping that names the lift but states no weight.
    const char* no_weight = "the lift states no weight (w_t, weight_t or mass_t, nor weight_t in the question), so ";
    // The ending of the message depends on the derrick head: with one, the moments cannot be
    // found; without one, as in the next check, it is the weight loaded to its stow that fails.
    EXPECT_THROW_MESSAGE(read_question({{"derrick_head_kg_m", 18}, {"quay_tcg_m", 10}, {"lift", {{"stow_kg_m", 3}}}}),
                         ValueError, std::string(no_weight) + "the derrick's moments cannot be found");
    EXPECT_THROW_MESSAGE(read_question({{"lift", {{"stow_kg_m", 3}, {"stow_tcg_m", 2}}}}), ValueError,
                         std::string(no_weight) + "the weight loaded to its stow cannot be worked");
}

TEST(ListQuestion, TheCallersMappingIsNotChanged)
{
    // Nested mappings and a list are both included, so a reader that wrote defaults or signs back
    // into its input at either depth would show up against the copy.
    const Json given = {{"tank", {{"name", "No. 1"}, {"capacity_m3", 100}, {"inertia_m4", 80}}},
                        {"load_t", 50},
                        {"weight_lost", {{"weight_t", 10}}},
                        {"weights", {{{"name", "a"}, {"w_t", 1}}}}};
    const Json copy = given;
    const Question q = read_question(given);
    EXPECT_EQ(given, copy);
    // The three items show that the mappings were really worked through, so the equality above is
    // not that of a reader that did nothing.
    EXPECT_EQ(q.items.size(), 3u);
}

}  // namespace

namespace {

TEST(ListQuestion, ASideThatNamesNoSideIsStarboardWithANote)
{
    // Two rows have words that name no side, yet the note appears once, not once for each row. The
    // lever keeps its value and its positive sign, which is starboard.
    const Question q = read_question({{"weights", {{{"name", "a"}, {"w_t", 10}, {"tcg_m", 3}, {"side", "centre"}},
                                                   {{"name", "b"}, {"w_t", 10}, {"tcg_m", 2}, {"side", "middle"}}}}});
    EXPECT_EQ(q.items[0].tcg_m, 3.0);
    EXPECT_EQ(q.notes, std::vector<std::string>{SIDE_NOT_RECOGNISED});
    // No word: the lever's sign gives the side, and the note says it was assumed.
    EXPECT_EQ(read_question({{"weights", {{{"name", "a"}, {"w_t", 10}, {"tcg_m", -3}}}}}).notes,
              std::vector<std::string>{"weights[1] states no side: its lever of 3.00 m is taken to port, as its sign "
                                       "gives (side assumed)."});
    // A lever of 0 needs no side.
    EXPECT_TRUE(
        read_question({{"weights", {{{"name", "a"}, {"w_t", 10}, {"tcg_m", 0}, {"side", "centreline"}}}}}).notes.empty());
    // A shift direction falls back in the same way as a row's side: starboard, with the same note.
    const Question shift = read_question({{"shift_m", 6}, {"weight_t", 20}, {"shift_direction", "athwartships"}});
    EXPECT_EQ(shift.shift->sign, STBD);
    EXPECT_EQ(shift.notes, std::vector<std::string>{SIDE_NOT_RECOGNISED});
}

}  // namespace
