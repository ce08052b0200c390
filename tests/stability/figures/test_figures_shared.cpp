// The shared rows several units read alike, on catalogue questions: the deck
// that holds water (its length, its height and the depth of the water on it)
// to the list, loll and roll-on/roll-off units, the Kg of the cargo loaded to
// the list and righting-lever units, the stow's Kg and an item's lever off the
// centreline to the list and loll units. A name new to a unit gives the
// answer of the name it always read; a figure is judged by its row's range in
// every unit; a name that means another figure in one of them stays apart.

#include "support/stages.h"
#include "support/stored_questions.h"
#include "support/support.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

using namespace stability;

namespace {

const Json& catalogue(const std::string& id)
{
    for (const testsupport::StoredQuestion& entry : testsupport::stored_questions()) {
        if (entry.id == id) {
            return entry.given;
        }
    }
    ADD_FAILURE() << "no catalogue question " << id;
    static const Json none = Json::object();
    return none;
}

/// The figure `name` of the mapping `from` ("" for the question itself) moved
/// to the mapping `to` ("" likewise) as `as`.
Json moved(Json given, const std::string& from, const std::string& name, const std::string& to, const std::string& as)
{
    Json& source = from.empty() ? given : given[from];
    const Json value = source.at(name);
    source.erase(name);
    (to.empty() ? given : given[to])[as] = value;
    return given;
}

std::string refusal(const std::string& problem, const Json& given)
{
    try {
        solve(problem, given);
    } catch (const ValueError& error) {
        return error.what();
    }
    return "(not refused)";
}

class SharedFigures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

struct Restated {
    const char* problem;
    const char* id;
    std::function<Json(const Json&)> edit;
    std::vector<const char*> keys;  // the results that must not move
    const char* what;
};

// Each question restated gives the results of the question as it is stored.
void expect_same_answers(std::span<const Restated> cases)
{
    for (const Restated& c : cases) {
        SCOPED_TRACE(std::string(c.id) + ": " + c.what);
        const Json base = solve(c.problem, catalogue(c.id));
        const Json restated = solve(c.problem, c.edit(catalogue(c.id)));
        for (const char* key : c.keys) {
            ASSERT_TRUE(base.contains(key)) << key;
            EXPECT_EQ(restated.value(key, Json()), base.at(key)) << key;
        }
    }
}

// LIST-A06: 18 x 12 x 0.25 m of water, 55.35 t at Kg 11.8 + 0.125 = 11.925 m,
// on 16000 t of KG 7.35: list 1.60 degrees to port with the shift, fluid KG
// 7.531 m. LOLL-A05: 24 x 14 x 0.2 m at 11.0 m above the keel on 14101 t:
// loll 16.45 degrees. RORO-A09: 36 x 14 x 0.3 x 1.025 = 154.98 t at Kg
// 9.2 + 0.15 = 9.35 m, fluid KG 9.043 m. RORO-A01: 60 x 18 x 0.15 m at 9.8 m.
// Each unit reads the deck's figures under every name of its row, in the
// deck's mapping or among the question's own.
TEST_F(SharedFigures, TheDecksFiguresAreOneFigureToEveryUnitThatReadsADeck)
{
    const Restated cases[] = {
        {"P-LIST-FSM",
         "LIST-A06",
         [](const Json& g) {
             return moved(g, "flooded_deck", "deck_height_above_keel_m", "flooded_deck", "deck_height_m");
         },
         {"list_deg", "kg_fluid_m", "gm_fluid_m"},
         "the height under the loll unit's name, in the mapping"},
        {"P-LIST-FSM",
         "LIST-A06",
         [](const Json& g) {
             return moved(g, "flooded_deck", "deck_height_above_keel_m", "", "height_of_deck_above_keel_m");
         },
         {"list_deg", "kg_fluid_m", "gm_fluid_m"},
         "the height on the question"},
        {"P-LIST-FSM",
         "LIST-A06",
         [](const Json& g) {
             return moved(moved(g, "flooded_deck", "depth_m", "", "deck_depth_of_water_m"), "flooded_deck", "length_m",
                          "", "deck_length_m");
         },
         {"list_deg", "kg_fluid_m", "gm_fluid_m"},
         "the depth and length on the question"},
        {"P-LOLL",
         "LOLL-A05",
         [](const Json& g) {
             return moved(g, "flooded_deck", "deck_height_above_keel_m", "", "height_of_deck_above_keel_m");
         },
         {"angle_of_loll_deg", "gm_at_loll_m", "draught_final_m"},
         "the height on the question"},
        {"P-LOLL",
         "LOLL-A05",
         [](const Json& g) { return moved(g, "flooded_deck", "depth_m", "", "deck_depth_of_water_m"); },
         {"angle_of_loll_deg", "gm_at_loll_m", "draught_final_m"},
         "the depth under the vehicle deck's name"},
        {"P-LOLL",
         "LOLL-A05",
         [](const Json& g) { return moved(g, "flooded_deck", "depth_m", "flooded_deck", "depth_of_water_on_deck_m"); },
         {"angle_of_loll_deg", "gm_at_loll_m", "draught_final_m"},
         "the depth under the deck's name, in the mapping"},
        {"P-LOLL",
         "LOLL-A05",
         [](const Json& g) {
             return moved(moved(g, "flooded_deck", "breadth_m", "flooded_deck", "tank_width_m"), "flooded_deck",
                          "length_m", "flooded_deck", "tank_length_m");
         },
         {"angle_of_loll_deg", "gm_at_loll_m", "draught_final_m"},
         "the length and breadth under a space's names, as the list unit reads them"},
        {"P-ROLL-RO",
         "RORO-A09",
         [](const Json& g) { return moved(g, "", "deck_height_above_keel_m", "", "deck_height_m"); },
         {"weight_of_water_t", "kg_fluid_m", "gm_fluid_m"},
         "the height under the loll unit's name"},
        {"P-ROLL-RO",
         "RORO-A09",
         [](const Json& g) { return moved(g, "", "water_depth_on_deck_m", "", "depth_of_water_on_deck_m"); },
         {"weight_of_water_t", "kg_fluid_m", "gm_fluid_m"},
         "the depth under the loll unit's name"},
        {"P-ROLL-RO",
         "RORO-A01",
         [](const Json& g) { return moved(g, "deck", "height_above_keel_m", "", "height_of_deck_above_keel_m"); },
         {"weight_of_water_t", "kg_fluid_m", "gm_fluid_m"},
         "the deck mapping's height on the question"},
    };
    expect_same_answers(cases);
}

// One range for the deck's figures in every unit: a deck stands above the
// keel (0.1 m at least, the list's floor) and within the ship's 60 m depth;
// water on it is none (zero, the figure then taken from the question's own)
// or a centimetre at least.
TEST_F(SharedFigures, TheDecksFiguresHaveOneRangeInEveryUnit)
{
    const struct {
        const char* problem;
        const char* id;
        std::function<Json(Json)> edit;
        const char* message;  // the start of the refusal, or "" for the catalogue's answer
    } cases[] = {
        {"P-ROLL-RO", "RORO-A09",
         [](Json g) {
             g["deck_height_above_keel_m"] = 70.0;
             return g;
         },
         "deck_height_above_keel_m = 70.0 m cannot be a deck's height above the keel: a deck lies within the "
         "ship's 60 m depth"},
        {"P-ROLL-RO", "RORO-A01",
         [](Json g) {
             g["deck"]["height_above_keel_m"] = 0.05;
             return g;
         },
         "deck.height_above_keel_m = 0.05 m cannot be a deck's height above the keel: a deck stands above the keel"},
        {"P-LOLL", "LOLL-A05",
         [](Json g) {
             g["flooded_deck"]["deck_height_m"] = 0.05;
             return g;
         },
         "flooded_deck.deck_height_m = 0.05 m cannot be a deck's height above the keel: a deck stands above the "
         "keel"},
        {"P-LIST-FSM", "LIST-A06",
         [](Json g) {
             g["water_depth_on_deck_m"] = 0.005;
             return g;
         },
         "water_depth_on_deck_m = 0.005 m cannot be a depth of water on the deck: a film of water thinner than a "
         "centimetre does not flow as a free surface"},
        // A dry deck in the mapping leaves the depth stated apart.
        {"P-ROLL-RO", "RORO-A01",
         [](Json g) {
             g["water_depth_on_deck_m"] = g["deck"]["depth_of_water_m"];
             g["deck"]["depth_of_water_m"] = 0.0;
             return g;
         },
         ""},
        {"P-LOLL", "LOLL-A05",
         [](Json g) {
             g["depth_of_water_on_deck_m"] = g["flooded_deck"]["depth_m"];
             g["flooded_deck"].erase("depth_m");
             g["flooded_deck"]["water_depth_on_deck_m"] = 0.0;
             return g;
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Json given = c.edit(catalogue(c.id));
        if (*c.message) {
            EXPECT_EQ(refusal(c.problem, given).rfind(c.message, 0), 0u) << refusal(c.problem, given);
        } else {
            EXPECT_EQ(solve(c.problem, given), solve(c.problem, catalogue(c.id)));
        }
    }
}

// Names that mean another figure in a unit that reads a deck stay out of the
// deck's row: the depth of the sea (water_depth_m, to the turning unit) is no
// depth of water on a vehicle deck, and the moulded depth is the list unit's
// deck height only where no height is stated (it is her depth, a box's to the
// loll and bilging units).
TEST_F(SharedFigures, ANameThatMeansAnotherFigureStaysApart)
{
    EXPECT_EQ(refusal("P-ROLL-RO", moved(catalogue("RORO-A09"), "", "water_depth_on_deck_m", "", "water_depth_m")),
              "deck_depth_of_water_m is not stated, and the free surface of water on the vehicle deck cannot be worked "
              "without it");
    const Json list = solve("P-LIST-FSM", catalogue("LIST-A06"));
    const Json moulded = solve(
        "P-LIST-FSM", moved(catalogue("LIST-A06"), "flooded_deck", "deck_height_above_keel_m", "", "moulded_depth_m"));
    EXPECT_EQ(moulded.at("kg_fluid_m"), list.at("kg_fluid_m"));
}

// LIST-A11: 400 t split between spaces 7.5 m each side at Kg 7.0 m; KGG-A01:
// the cargo to load at Kg 10.4 m for a GM of 0.40 m, 2064.1 t. The cargo's Kg
// is one figure to both units, under every name, and at least 0.1 m in both.
TEST_F(SharedFigures, TheCargosKgIsOneFigureToTheListAndRightingLeverUnits)
{
    const Json split = solve("P-LIST-FSM", catalogue("LIST-A11"));
    const Json timber = solve("P-LIST-FSM", moved(catalogue("LIST-A11"), "", "cargo_kg_m", "", "timber_kg_m"));
    EXPECT_EQ(timber.at("cargo_port_t"), split.at("cargo_port_t"));
    EXPECT_TRUE(testsupport::has_note_containing(timber, "Both spaces are at the same Kg"));
    const Json kg = solve("P-KG-GM", catalogue("KGG-A01"));
    EXPECT_NEAR(kg.at("weight_to_load_t").get<double>(), 2064.1, 0.05);
    for (const char* problem : {"P-LIST-FSM", "P-KG-GM"}) {
        Json low = catalogue(std::string(problem) == "P-KG-GM" ? "KGG-A01" : "LIST-A11");
        low["cargo_kg_m"] = 0.05;
        EXPECT_EQ(refusal(problem, low), "cargo_kg_m = 0.05 m cannot be a Kg: the cargo stows above the keel, at "
                                         "least 0.1 m")
            << problem;
    }
}

// LIST-B02 (the list unit) loads 250 t to a stow at Kg 20 m: fluid KG
// (35000 x 12 + 250 x 20) / 35250 = 12.199 m. DERRICK-A01 (the loll unit)
// discharges 80 t from a stow at Kg 4 m to the derrick head at 22 m. Each
// reads the stow's Kg under every name of the stow's row, and the loll unit
// its on-board names after them.
TEST_F(SharedFigures, TheStowsKgIsOneFigureToTheListAndLollUnits)
{
    const Json load = solve("P-LIST-FSM", catalogue("LIST-B02"));
    EXPECT_NEAR(load.at("kg_fluid_m").get<double>(), 12.199, 5e-4);
    for (const char* name : {"landed_kg_m", "final_stow_kg_m"}) {
        EXPECT_EQ(solve("P-LIST-FSM", moved(catalogue("LIST-B02"), "", "stow_kg_m", "", name)), load) << name;
    }
    const Json discharge = solve("P-LIST-DERRICK", catalogue("DERRICK-A01"));
    for (const char* name : {"landed_kg_m", "final_stow_kg_m", "lift_kg_m", "weight_stow_kg_m"}) {
        EXPECT_EQ(solve("P-LIST-DERRICK", moved(catalogue("DERRICK-A01"), "", "stow_kg_m", "", name)), discharge)
            << name;
    }
    // The stow's own names come first.
    Json both = catalogue("DERRICK-A01");
    both["lift_kg_m"] = 9.0;
    EXPECT_EQ(solve("P-LIST-DERRICK", both), discharge);
}

// LIST-A01's tank: 150 t at 6.56 m to port (a moment of 984 t m to port; the
// list 4.45 degrees to starboard). Its lever as a distance from the
// centreline and a side word reads alike in both units; a distance from the
// centreline has no sign, so a negative one is refused naming it (the list
// unit took -6.56 m "to port" as 6.56 m to starboard: a moment of 984 t m the
// wrong way, a list of 15.95 degrees).
TEST_F(SharedFigures, AnItemsDistanceFromTheCentrelineHasNoSignInEitherUnit)
{
    const Json base = solve("P-LIST-FSM", catalogue("LIST-A01"));
    Json distance = catalogue("LIST-A01");
    Json& tank = distance["operations"][0];
    tank["distance_from_cl_m"] = tank["tcg_m"];
    tank.erase("tcg_m");
    EXPECT_EQ(solve("P-LIST-FSM", distance).at("list_deg"), base.at("list_deg"));
    tank["distance_from_cl_m"] = -6.56;
    EXPECT_EQ(refusal("P-LIST-FSM", distance),
              "operations[1].distance_from_cl_m = -6.56 m cannot be a distance off the centreline: a distance from "
              "the centreline has no sign: its side is stated in words");
    const Json loll = {
        {"ship", "A"},
        {"displacement_t", 14101.0},
        {"kg_m", 7.6},
        {"weights",
         {{{"name", "cargo"}, {"w_t", 100.0}, {"kg_m", 5.0}, {"distance_from_cl_m", -4.0}, {"side", "port"}}}}};
    EXPECT_EQ(refusal("P-LOLL", loll),
              "weights[1].distance_from_cl_m = -4.0 m cannot be a distance off the centreline: a distance from the "
              "centreline has no sign: its side is stated in words");
}

// The ship's own length, breadth and depth are one figure each to every
// unit, at the question's level. LIST-A06's deck at 11.8 m above the keel
// is her moulded depth when the deck states no height: the list unit reads
// it under the bilging and loll units' names too. STR-11's barge is 100 m
// long: her length bounds the positions along her as an LBP does, so a hold
// ending 160 m from her after end is refused (it was judged against the
// 400 m of the longest ship, to 450 m). Each unit judges a dimension by the
// shared row: a hull at least 1 m deep (the loll unit took a box of half a
// metre, the list unit a moulded depth of 0.1 m) and 1 m broad.
TEST_F(SharedFigures, TheShipsLengthBreadthAndDepthAreOneFigureToEveryUnit)
{
    const Json deck = solve("P-LIST-FSM", catalogue("LIST-A06"));
    for (const char* name : {"moulded_depth_m", "depth_m", "box_depth_m", "depth_moulded_m"}) {
        const Json depth = solve("P-LIST-FSM",
                                 moved(catalogue("LIST-A06"), "flooded_deck", "deck_height_above_keel_m", "", name));
        for (const char* key : {"list_deg", "kg_fluid_m", "gm_fluid_m"}) {
            EXPECT_EQ(depth.value(key, Json()), deck.at(key)) << name << " " << key;
        }
    }
    const struct {
        const char* problem;
        const char* id;
        std::function<Json(Json)> edit;
        const char* message;  // the start of the refusal
    } cases[] = {
        {"P-LOLL", "LOLL-X01",
         [](Json g) {
             g["box_depth_m"] = 0.7;
             return g;
         },
         "box_depth_m = 0.7 m cannot be a depth: it must be above zero, and no hull is less than 1 m deep"},
        {"P-LIST-FSM", "LIST-A06",
         [](Json g) {
             g = moved(g, "flooded_deck", "deck_height_above_keel_m", "", "moulded_depth_m");
             g["moulded_depth_m"] = 0.5;
             return g;
         },
         "moulded_depth_m = 0.5 m cannot be a depth: it must be above zero, and no hull is less than 1 m deep"},
        {"P-TURN", "TURN-G01",
         [](Json g) {
             g = moved(g, "", "beam_m", "", "box_breadth_m");
             g["box_breadth_m"] = 0.5;
             return g;
         },
         "box_breadth_m = 0.5 m cannot be a breadth: it must be at least 1 m, as no vessel is narrower"},
        // Her extreme breadth is another figure than the moulded breadth
        // the wind criterion needs.
        {"P-WIND-IMO", "WIMO-01",
         [](const Json& g) { return moved(g, "", "breadth_moulded_m", "", "breadth_max_m"); },
         "breadth_moulded_m is not stated, and the weather criterion cannot be worked without it"},
        {"P-STRENGTH", "STR-11",
         [](Json g) {
             g["compartments"][3]["to_m"] = 160.0;
             return g;
         },
         "compartments[4].to_m = 160.0 m foap cannot be a position along the ship: it must lie from -50 to 150 m foap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string said = refusal(c.problem, c.edit(catalogue(c.id)));
        EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
    }
}

}  // namespace

// The figures of a condition, a cargo's stowage factor and a tank's inertia,
// each one row to every unit that reads it: a name new to a unit gives the
// answer of the name it always read. GHM-A01: 5000 t at KG 7.2 m loaded
// with grain at 1.3 m3/t. FSE-B02: No. 2 hold of 3000 m3 flooded with i
// 24000 m4 on 41561 t. RORO-A01: 12000 t at KG 7.6 m. WIMO-01: a solid KG
// of 9.0 m. INCL-A01: 4700 t as inclined.
TEST_F(SharedFigures, TheirNewNamesGiveTheAnswersOfTheNamesEachUnitAlwaysRead)
{
    const Restated cases[] = {
        {"P-GRAIN-GHM", "GHM-A01",
         [](const Json& g) { return moved(g, "", "sf_m3_per_t", "", "cargo_sf_m3_per_t"); },
         {"grain_weight_t", "displacement_t", "virtual_vcg_m", "heel_deg"},
         "the bilging unit's name for the stowage factor"},
        {"P-FSE", "FSE-B02",
         [](const Json& g) {
             return moved(g, "flooded_compartment", "tabulated_i_m4", "flooded_compartment", "inertia_m4");
         },
         {"fsm_tm", "kg_fluid_m"},
         "a tank's inertia under the tank row's name, in the flooded space"},
        {"P-ROLL-RO", "RORO-A01", [](const Json& g) { return moved(g, "", "kg_m", "", "kg_initial_m"); },
         {"weight_of_water_t", "kg_fluid_m", "gm_fluid_m"},
         "the ship's KG under another of the ship's names"},
        {"P-WIND-IMO", "WIMO-01", [](const Json& g) { return moved(g, "", "kg_solid_m", "", "kg_initial_m"); },
         {"kg_corrected_m", "gm_corrected_m", "phi0_deg"},
         "the solid KG under another of the ship's names"},
        {"P-INCLINE", "INCL-A01",
         [](const Json& g) { return moved(g, "", "displacement_t", "", "displacement_as_inclined_t"); },
         {"lightship_t", "kg_solid_m"},
         "the displacement as inclined under its own name"},
    };
    expect_same_answers(cases);
}

// One range for a stowage factor at either level and in every unit: at
// least 0.1 m3/t, as no cargo is ten times as dense as water.
TEST_F(SharedFigures, AStowageFactorHasOneRangeInEveryUnit)
{
    const char* floor = "cannot be a stowage factor: it must be above zero, at least 0.1 m3/t, as no cargo is ten "
                        "times as dense as water";
    Json grain = catalogue("GHM-A01");
    grain["sf_m3_per_t"] = 0.05;
    EXPECT_EQ(refusal("P-GRAIN-GHM", grain), std::string("sf_m3_per_t = 0.05 m3/t ") + floor);
    Json space = catalogue("BILGE-END-07");
    space["compartment"]["sf_m3_per_t"] = 0.05;
    space["compartment"].erase("stowage_factor_m3_per_t");
    EXPECT_EQ(refusal("P-BILGE-END", space), std::string("compartment.sf_m3_per_t = 0.05 m3/t ") + floor);
    Json stated = catalogue("BILGE-PERM-01");
    stated["stowage_factor"] = 12.0;
    EXPECT_EQ(refusal("P-PERMEABILITY", stated),
              "stowage_factor = 12.0 m3/t cannot be a stowage factor: no cargo stows at more than 10 m3 a tonne");
}

// The displacement as inclined is the ship's at the experiment: a final
// displacement (after the weights are taken off and fitted) is none of it,
// though it is a name of the displacement the other types work from.
TEST_F(SharedFigures, AFinalDisplacementIsNoDisplacementAsInclined)
{
    EXPECT_EQ(refusal("P-INCLINE", moved(catalogue("INCL-A01"), "", "displacement_t", "", "displacement_final_t")),
              "displacement_t is not stated, and the inclining experiment cannot be worked without it");
}
