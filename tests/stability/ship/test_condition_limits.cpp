// Every condition within her ship and every answer within its formula, in
// every route: questions pushed to her ends (her deck edge, her depth, her
// breadth, her length) are refused naming the figure and its limit, or
// answered with the figure withheld and its sentence. The displacement,
// draught and aboard limits of her book are in test_condition_check.cpp.
//
// Ship A: LBP 137.5 m, breadth 20.45 m, moulded depth 11.8 m; at 14 101 t
// she floats at 6.800 m with KM 8.160 m, and her book prints her deck edge
// at 26.79 degrees (27.00 degrees at 14 000 t). The box of the edge cases is
// 100 x 18 x 6.5 m at 6.0 m: freeboard 0.5 m over a half-breadth of 9 m puts
// her deck edge at atan(0.5 / 9) = 3.18 degrees.

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <string>

using namespace stability;

namespace {

struct Case {
    const char* what;
    const char* problem;
    const char* given;
    const char* refusal;   // the start of the refusal, or "" when answered
    const char* words;     // text a line or note of the working holds, or ""
    const char* withheld;  // a figure the answer must not publish, or ""
};

// A box 100 x 18 x 6.5 m at 6.0 m.
#define BOX R"("box_length_m": 100, "box_breadth_m": 18, "box_depth_m": 6.5, "draught_m": 6.0)"

const Case CASES[] = {
    // With the three grabs aboard she displaces 11 070 + 36 = 11 106 t at
    // 11 106 / (100 x 18 x 1.025) = 6.0195 m: her deck edge is at
    // atan(0.4805 / 9) = 3.06 degrees. KM = 3.0098 + 324 / 72.234 = 7.4951,
    // KG = (11 070 x 7 + 36 x 23) / 11 106 = 7.0519, GM 0.4433: one grab
    // lists her atan(168 / (11 106 x 0.4433)) = 1.95 degrees, two 3.90,
    // past the deck edge, and the permitted 10 degrees is held to it.
    {"grabs past a box's deck edge", "P-LIST-MAXGM",
     "{" BOX R"(, "kg_m": 7.0, "n_cranes": 3, "grab_weight_t": 12, "crane_head_kg_m": 23,
         "pile_distance_from_centreline_m": 14, "max_list_deg": 10})",
     "", "the formula gives 3.90 degrees, beyond deck-edge immersion at 3.06 degrees", "list_with_2_grabs_deg"},
    // A stated list past the box's 3.18 degrees, in three routes.
    {"parcels from 6 degrees on the box", "P-LIST-DISTRIB",
     "{" BOX R"(, "kg_m": 6.5, "initial_list_deg": 6, "list_side": "starboard", "parcels_t": [20, 10],
         "locations": [{"tcg_m": 5, "side": "port", "kg_m": 7}, {"tcg_m": 3, "side": "port", "kg_m": 7}]})",
     "the stated list of 6 degrees is past her deck edge, which immerses at 3.18 degrees", "", ""},
    {"moment at 5 degrees on the box", "P-LIST-MOMENT", "{" BOX R"(, "kg_m": 6.5, "list_deg": 5})",
     "the stated list of 5 degrees is past her deck edge, which immerses at 3.18 degrees", "", ""},
    {"split from 5 degrees on the box", "P-LIST-UPRIGHT",
     "{" BOX R"(, "kg_m": 6.5, "initial_list_deg": 5, "list_side": "port", "total_cargo_t": 200, "offset_m": 6})",
     "the stated list of 5 degrees is past her deck edge, which immerses at 3.18 degrees", "", ""},
    // Bilged 20 x 5 m to starboard, the box 100 x 20 m sinks from 6.0 to
    // 6.3158 m; her depth of 7.35 m leaves atan(1.0342 / 10) = 5.90 degrees
    // to her deck edge, short of the formula's 18.17 degrees; 9 m leaves
    // atan(2.6842 / 10) = 15.03.
    {"bilged past a deck edge at 5.90 degrees", "P-BILGE-SIDE",
     R"({"length_m": 100.0, "breadth_m": 20.0, "draught_m": 6.0, "kg_m": 7.0, "depth_m": 7.35,
         "compartment": {"length_m": 20.0, "breadth_m": 5.0, "side": "starboard", "permeability": 1.0}})",
     "", "the formula gives 18.171 degrees, beyond deck-edge immersion at 5.90 degrees", "list_deg"},
    {"bilged past a deck edge at 15.03 degrees", "P-BILGE-SIDE",
     R"({"length_m": 100.0, "breadth_m": 20.0, "draught_m": 6.0, "kg_m": 7.0, "depth_m": 9.0,
         "compartment": {"length_m": 20.0, "breadth_m": 5.0, "side": "starboard", "permeability": 1.0}})",
     "", "beyond deck-edge immersion at 15.03 degrees", "list_deg"},
    // A side space 60 x 10 x 6 m loses 3 600 m3; her 7 m depth holds
    // 100 x 20 x 1 = 2 000 m3 above the water, less the space's own 600.
    {"a side space that sinks her", "P-BILGE-SIDE",
     R"({"length_m": 100, "breadth_m": 20, "draught_m": 6, "kg_m": 6.0, "depth_m": 7,
         "compartment": {"length_m": 60, "breadth_m": 10, "side": "port", "permeability": 1.0}})",
     "She founders: 3600.0 m3 of buoyancy lost against 1400.0 m3 of reserve", "", ""},
    // Ship A's book prints 27.00 degrees at 14 000 t and 26.79 at 14 101 t.
    {"an initial list of 40 degrees", "P-LIST-FSM",
     R"({"ship": "A", "displacement_t": 14000.0, "kg_m": 7.45, "initial_list_deg": 40, "initial_list_side": "port",
         "weights": [{"name": "cargo", "w_t": 300.0, "kg_m": 9.0, "tcg_m": 5.0, "side": "starboard"}]})",
     "the stated list of 40 degrees is past her deck edge, which immerses at 27.00 degrees", "", ""},
    {"a list of 60 degrees", "P-LIST-MOMENT", R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 7.6, "list_deg": 60})",
     "the stated list of 60 degrees is past her deck edge, which immerses at 26.79 degrees", "", ""},
    // 300 t loaded 10 m to starboard at Kg 9 m and 120 t of stores taken
    // off 4 m to port: W 14 180 t, KG (14 000 x 7.95 + 2 700 - 240) / 14 180
    // = 8.0226, GM 0.1374 at KM 8.160; the moment 3 000 + 480 = 3 480 t m
    // gives atan(3 480 / (14 180 x 0.1374)) = 60.75 degrees, past the 26.62
    // her book prints at 14 180 t.
    {"a final list past Ship A's deck edge", "P-LIST-FSM",
     R"({"ship": "A", "displacement_t": 14000.0, "kg_m": 7.95,
         "weights": [{"name": "cargo", "w_t": 300.0, "kg_m": 9.0, "tcg_m": 10.0, "side": "starboard"},
                     {"name": "Discharge stores", "w_t": 120.0, "kg_m": 2.0, "tcg_m": 4.0, "side": "port"}]})",
     "", "beyond deck-edge immersion at 26.62 degrees", "list_deg"},
    // The permitted 45 degrees is held to 26.79: GM 1 280 / (14 101 x tan
    // 26.79) = 0.1798 m.
    {"a permitted list of 45 degrees", "P-LIST-MAXGM",
     R"({"ship": "A", "displacement_t": 14101.0, "derrick_head_kg_m": 22.0, "weight_t": 80.0, "quay_tcg_m": 16.0,
         "stow_kg_m": 4.0, "stow_tcg_m": 0.0, "operation": "discharge", "max_list_deg": 45})",
     "", "45 degrees, past her deck edge at 26.79 degrees: the deck edge is the limit", ""},
    // KG 8.0347 with 80 t at the 22 m head: G rises 80 x 22 / 14 101 =
    // 0.1248 m to 8.1595, leaving GM 0.0005 m, and GG_H = 80 x 16 / 14 101 =
    // 0.0908 m gives atan(0.0908 / 0.0005) = 89.69 degrees.
    {"a heel of 89 degrees on the derrick", "P-LIST-DERRICK",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 8.0347, "derrick_head_kg_m": 22.0, "weight_t": 80.0,
         "quay_tcg_m": 16.0, "operation": "discharge", "quay_side": "starboard"})",
     "", "beyond deck-edge immersion at 26.79 degrees", "max_list_deg"},
    // Positions past Ship A: half-breadth 10.225 m, breadth 20.45 m, LBP
    // 137.5 m with 6.88 m overhang each end (151.25 m at most), depth 11.8 m.
    {"spaces 25 m off her centreline", "P-LIST-UPRIGHT",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 7.6, "initial_list_deg": 2.5, "list_side": "starboard",
         "total_cargo_t": 600.0, "offset_m": 25})",
     "offset_m = 25.0 m off the centreline lies outside her breadth: Ship A's moulded breadth of 20.45 m", "", ""},
    {"ballast moved 30 m across her", "P-LIST-TRANSFER",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 7.6, "present_listing_moment_tm": 900.0,
         "max_list_deg": 1.0, "transfer_distance_m": 30})",
     "transfer_distance_m = 30.0 m across her is more than her breadth: Ship A's moulded breadth is 20.45 m", "", ""},
    {"a mast 30 m abaft her", "P-AIRDRAFT",
     R"({"ship": "A", "bridge_height_above_water_m": 42.0, "required_clearance_m": 1.5, "draught_fwd_m": 6.2,
         "draught_aft_m": 7.4, "aft_mast": {"foap_m": -30, "height_above_keel_m": 48.2},
         "fore_mast": {"foap_m": 115.0, "height_above_keel_m": 45.6}, "method": "ballast bodily, no change of trim"})",
     "aft_mast.foap_m = -30.0 m from the after perpendicular lies outside her length", "", ""},
    {"a mast 180 m forward of her AP", "P-AIRDRAFT",
     R"({"ship": "A", "bridge_height_above_water_m": 42.0, "required_clearance_m": 1.5, "draught_fwd_m": 6.2,
         "draught_aft_m": 7.4, "aft_mast": {"foap_m": 18.0, "height_above_keel_m": 48.2},
         "fore_mast": {"foap_m": 180, "height_above_keel_m": 45.6}, "method": "ballast bodily, no change of trim"})",
     "fore_mast.foap_m = 180.0 m from the after perpendicular lies outside her length", "", ""},
    {"a vehicle deck 40 m wide", "P-ROLL-RO",
     R"({"ship": "A", "displacement_t": 12000, "kg_m": 7.6,
         "deck": {"length_m": 60, "width_m": 40, "depth_of_water_m": 0.15, "height_above_keel_m": 9.8}})",
     "deck.width_m = 40.0 m across her is more than her breadth", "", ""},
    {"a vehicle deck 200 m long", "P-ROLL-RO",
     R"({"ship": "A", "displacement_t": 12000, "kg_m": 7.6,
         "deck": {"length_m": 200, "width_m": 18, "depth_of_water_m": 0.15, "height_above_keel_m": 9.8}})",
     "deck.length_m = 200.0 m is longer than she is: Ship A's LBP is 137.5 m", "", ""},
    {"a vehicle deck 30 m up", "P-ROLL-RO",
     R"({"ship": "A", "displacement_t": 12000, "kg_m": 7.6,
         "deck": {"length_m": 60, "width_m": 18, "depth_of_water_m": 0.15, "height_above_keel_m": 30}})",
     "deck.height_above_keel_m = 30.0 m above the keel lies above her deck: Ship A's moulded depth is 11.8 m", "",
     ""},
    {"a slack tank 30 m broad", "P-FSE",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 7.6,
         "tank": {"length_m": 18.0, "breadth_m": 30, "liquid_rd": 0.92}})",
     "tank.breadth_m = 30.0 m across her is more than her breadth", "", ""},
    {"a slack tank 200 m long", "P-FSE",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 7.6,
         "tank": {"length_m": 200, "breadth_m": 14.0, "liquid_rd": 0.92}})",
     "tank.length_m = 200.0 m is longer than she is", "", ""},
    {"a loll tank 40 m broad", "P-LOLL",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 8.15,
         "tank": {"length_m": 20.0, "breadth_m": 40, "subdivisions": 2, "liquid_rd": 0.95}})",
     "tank.breadth_m = 40.0 m across her is more than her breadth", "", ""},
    // A hull stated by her particulars is judged by them: 12 m off the
    // centreline of an 18 m box lies 3 m past her side.
    {"a weight past a box's side", "P-LIST-DISTRIB",
     "{" BOX R"(, "kg_m": 6.0, "weights": [{"name": "cargo", "w_t": 50.0, "kg_m": 5.0, "tcg_m": 12.0, "side": "port"}]})",
     "weights[1].tcg_m = 12.0 m off the centreline lies outside her breadth: the vessel's moulded breadth of 18.0 m",
     "", ""},
    // 0.1 degree: GG_H = 80 x 16 / 14 101 = 0.0908 m needs a GM of
    // 0.0908 / tan 0.1 = 52.01 m, past her KM of 8.16 m.
    {"a permitted list of 0.1 degree", "P-MAXLIST",
     R"({"ship": "A", "displacement_t": 14101.0, "derrick_head_kg_m": 22.0, "weight_t": 80.0, "quay_tcg_m": 16.0,
         "stow_kg_m": 4.0, "operation": "discharge", "max_list_deg": 0.1})",
     "", "demands a GM of 52.0094 m, at least her KM of 8.1600 m: the KG it allows lies at or below the keel",
     "kg_initial_max_m"},
    // KM 8.29 at 17 500 t against KG 8.35: GM -0.06 m allows no moment.
    {"grabs from a GM below zero", "P-LIST-FSM",
     R"({"ship": "A", "displacement_t": 17500.0, "kg_m": 8.35, "grab_weight_t": 9.0, "max_list_deg": 2.5,
         "cargo_distance_from_cl_m": 13.0})",
     "", "She has no positive GM (-0.0600 m)", "allowable_listing_moment_tm"},
    // 14 101 x 0.56 x tan 2.5 = 344.8 t m to starboard; all 50 t in the
    // port space 6 m out gives only 300 t m.
    {"a split of too little cargo", "P-LIST-UPRIGHT",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 7.6, "initial_list_deg": 2.5, "list_side": "starboard",
         "total_cargo_t": 50.0, "offset_m": 6.0})",
     "", "no split: the whole 50 t on the high side (50 x 6 = 300.0 t m) is less", "load_stbd_t"},
    // Listed to starboard with a space 2.5 m to starboard: the best order
    // puts 100 t there and 150 t 1.5 m to port, 250 - 225 = 25 t m to
    // starboard, on the side she lists to.
    {"parcels on the side she lists to", "P-LIST-DISTRIB",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 7.6, "initial_list_deg": 3.0, "list_side": "starboard",
         "parcels_t": [150.0, 100.0], "locations": [{"tcg_m": 2.5, "side": "starboard", "kg_m": 8.5},
         {"tcg_m": 1.5, "side": "port", "kg_m": 10.5}]})",
     "", "Total moment to the side she lists to", "port_moment_tm"},
};

#undef BOX

// Every label, expression, result and note of the working, one after another.
std::string working_text(const Json& results)
{
    std::string text;
    for (const Json& stage : results.at("_working")) {
        for (const Json& line : stage.value("lines", Json::array())) {
            for (const char* part : {"label", "expression", "result"}) {
                if (line.contains(part) && line.at(part).is_string()) {
                    text += line.at(part).get<std::string>() + "\n";
                }
            }
        }
        for (const Json& note : stage.value("notes", Json::array())) {
            text += note.get<std::string>() + "\n";
        }
    }
    return text;
}

}  // namespace

TEST(ConditionLimits, EveryQuestionPushedToHerEndsIsRefusedOrWithheldNamingTheFigureAndItsLimit)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        const Json given = Json::parse(c.given);
        if (*c.refusal != '\0') {
            try {
                solve(c.problem, given);
                ADD_FAILURE() << "answered";
            } catch (const std::exception& error) {
                EXPECT_EQ(std::string(error.what()).rfind(c.refusal, 0), 0u) << error.what();
            }
            continue;
        }
        Json results;
        ASSERT_NO_THROW(results = solve(c.problem, given));
        if (*c.words != '\0') {
            EXPECT_NE(working_text(results).find(c.words), std::string::npos) << working_text(results);
        }
        if (*c.withheld != '\0') {
            EXPECT_FALSE(results.contains(c.withheld)) << c.withheld << " = " << results.at(c.withheld).dump();
        }
    }
}

// The parcels' moment goes by the side its sign names, the port key left out.
TEST(ConditionLimits, TheParcelsMomentIsPublishedUnderTheSideItsSignNames)
{
    const Json results = solve("P-LIST-DISTRIB", Json::parse(CASES[std::size(CASES) - 1].given));
    ASSERT_TRUE(results.contains("starboard_moment_tm"));
    EXPECT_NEAR(results.at("starboard_moment_tm").get<double>(), 25.0, 1e-9);
}
