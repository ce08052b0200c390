// What the loll, wall-sided and free surface types cannot be worked without:
// each figure their route needs, left out, is refused in a sentence naming
// it; each optional figure with a default of its own, left out, is taken
// with a note saying what was taken. Figures are worked by hand in the
// comments.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stability;

namespace {

class LollNeeds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

std::string refusal(const std::string& id, const Json& given)
{
    try {
        (void)solve(id, given);
    } catch (const ValueError& error) {
        return error.what();
    }
    return "(answered)";
}

std::vector<std::string> notes_of(const Json& r)
{
    std::vector<std::string> out;
    for (const Json& stage : r.at("_working")) {
        for (const Json& note : stage.value("notes", Json::array())) {
            out.push_back(note.get<std::string>());
        }
    }
    return out;
}

bool noted(const Json& r, const std::string& words)
{
    for (const std::string& note : notes_of(r)) {
        if (note.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

const Json SHIP_A = {{"ship", "A"}, {"displacement_t", 14101.0}, {"kg_m", 7.6}};
const Json TANK = {{"length_m", 18.0}, {"breadth_m", 14.0}, {"liquid_rd", 0.92}};
const Json BOX = {{"box_length_m", 100.0}, {"box_breadth_m", 20.0}, {"box_depth_m", 10.0}, {"draught_m", 6.0},
                  {"kg_m", 7.5}};

Json with(Json given, const Json& changes)
{
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null()) {
            given.erase(key);
        } else {
            given[key] = value;
        }
    }
    return given;
}

}  // namespace

TEST_F(LollNeeds, AFigureTheRouteCannotDoWithoutIsRefusedByItsName)
{
    struct Case {
        const char* what;
        const char* id;
        Json given;
        const char* refused;
    };
    const Case cases[] = {
        {"a free surface effect with no free surface", "P-FSE", SHIP_A,
         "tank is not stated (nor fsm_tm, fsc_m, weights, load, ballast, flooded_compartment, flooded_deck), and the "
         "free surface effect cannot be worked without it"},
        {"a free surface correction with no W to divide by", "P-FSE",
         with(SHIP_A, {{"displacement_t", nullptr}, {"tank", TANK}}), "displacement_t is not stated"},
        {"her KG", "P-FSE", with(SHIP_A, {{"kg_m", nullptr}, {"tank", TANK}}),
         "kg_m is not stated (nor kg_fluid_m, gm_m, gm_solid_m, observed_loll_deg)"},
        {"a box's length", "P-WALLSIDED", with(BOX, {{"box_length_m", nullptr}, {"heel_deg", 10.0}}),
         "box_length_m is not stated, and a box-shaped vessel cannot be worked without it"},
        {"a box's draught", "P-LOLL", with(BOX, {{"draught_m", nullptr}}),
         "draught_m is not stated (nor displacement_t), and a box-shaped vessel cannot be worked without it"},
        {"a draught forward without the draught aft", "P-LOLL",
         {{"ship", "A"}, {"draught_fwd_m", 6.6}, {"kg_m", 8.25}}, "draught_aft_m is not stated"},
        // KB and KG with no KM and no condition to read her book at.
        {"her KM", "P-LOLL", {{"kb_m", 4.2}, {"kg_m", 8.5}}, "nor her KM (km_m) to work from"},
        // KM 8.40 and KG 8.50 give GM -0.10, but tan^2 = -2 GM / BM needs BM.
        {"her BM", "P-LOLL", {{"km_m", 8.4}, {"kg_m", 8.5}},
         "bm_m is not stated (nor kb_m), and the angle of loll cannot be worked without it"},
        {"a heel on her own figures", "P-WALLSIDED", {{"gm_m", 0.3}, {"bm_m", 5.0}},
         "angles_deg is not stated (nor heel_deg), and the wall-sided GZ cannot be worked without it"},
        {"a box's depth for the GZ at her deck edge", "P-WALLSIDED",
         with(BOX, {{"box_depth_m", nullptr}, {"angles_deg", {15.0}}, {"heel_at", "deck edge"}}),
         "box_depth_m is not stated, and the wall-sided GZ at her deck edge cannot be worked without it"},
        {"a box with neither a heel nor a depth", "P-WALLSIDED", with(BOX, {{"box_depth_m", nullptr}}),
         "nor her depth (box_depth_m)"},
        {"KM held constant with no KM", "P-WALLSIDED",
         {{"kb_m", 4.5}, {"kg_m", 8.6}, {"displacement_t", 9000.0}, {"km_constant", true}, {"angles_deg", {5.0}}},
         "holds KM constant (km_constant) but states no KM (km_m)"},
        {"a weight's Kg", "P-FSE",
         with(SHIP_A, {{"weights", {{{"name", "fuel oil"}, {"w_t", 180.0}, {"inertia_m4", 952.0}}}}}),
         "weights[1].kg_m is not stated"},
        {"a flooded compartment's second moment", "P-FSE",
         {{"ship", "B"}, {"displacement_t", 41561.0}, {"kg_m", 13.1},
          {"flooded_compartment", {{"name", "No. 2 hold"}, {"tabulated_volume_m3", 3000.0}, {"tabulated_kg_m", 3.2}}}},
         "flooded_compartment.tabulated_i_m4 is not stated"},
        // Ship A's book gives no breadth of a deck the question does not size.
        {"the breadth of water on a deck", "P-LOLL",
         with(SHIP_A, {{"flooded_deck", {{"length_m", 24.0}, {"depth_m", 0.2}, {"deck_height_above_keel_m", 11.0}}}}),
         "flooded_deck.breadth_m is not stated"},
        {"the second moment of a tank pressed up", "P-LOLL",
         {{"ship", "A"}, {"displacement_t", 12267.0}, {"kg_m", 8.2},
          {"then_fill", {{"tank", "No. 3 D.B. tank centre"}, {"capacity_m3", 242.4}, {"kg_m", 0.7}}}},
         "then_fill.moment_of_inertia_m4 is not stated (nor inertia_m4, i_m4), and pressing up No. 3 D.B. tank "
         "centre cannot be worked without it"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(refusal(c.id, c.given).find(c.refused), std::string::npos)
            << c.what << ": " << refusal(c.id, c.given);
    }
}

TEST_F(LollNeeds, ADefaultTakenForAFigureLeftOutIsNoted)
{
    // The tank's liquid left out: the sea's RD. i = 18 x 14^3 / 12 =
    // 4116 m4, FSM = 4116 x 1.025 = 4218.9 t m (4116 x 0.92 = 3786.7 stated).
    const Json sea = solve("P-FSE", with(SHIP_A, {{"tank", {{"length_m", 18.0}, {"breadth_m", 14.0}}}}));
    EXPECT_NEAR(sea.at("fsm_initial_tm").get<double>(), 4218.9, 1e-6);
    EXPECT_TRUE(noted(sea, "The RD of the liquid in the tank is not stated (liquid_rd): the water's 1.025 is assumed."));
    EXPECT_TRUE(noted(sea, "it is taken as one compartment, undivided"));

    // A weighed tank's liquid without its free surface: taken full, its
    // weight and Kg alone: (14101 x 7.6 + 180 x 0.9) / 14281 = 7.5155 m.
    const Json full = solve(
        "P-FSE", with(SHIP_A, {{"weights", {{{"name", "fuel oil"}, {"w_t", 180.0}, {"kg_m", 0.9}, {"liquid_rd", 0.95}}}}}));
    EXPECT_NEAR(full.at("kg_final_m").get<double>(), (14101.0 * 7.6 + 180.0 * 0.9) / 14281.0, 1e-9);
    EXPECT_TRUE(noted(full, "weights[1] (fuel oil): a liquid is stated (liquid_rd) but not its free surface"));

    // No heel for a box: GZ at her deck edge, arctan((10 - 6) / 10) =
    // 21.80 degrees; KB 3 + BM 400 / 72 = 5.556, GM 8.556 - 7.5 = 1.056
    // (1.06), sin 21.80 x (1.06 + 0.5 x 5.56 x 0.4^2) = 0.3714 x 1.5048 =
    // 0.559 m.
    const Json edge = solve("P-WALLSIDED", BOX);
    EXPECT_NEAR(edge.at("gz_m").get<double>(), 0.559, 5e-4);
    EXPECT_TRUE(noted(edge, "No heel is stated (angles_deg, heel_deg)"));

    // Her own figures with no displacement: the levers, and no moment.
    const Json levers =
        solve("P-WALLSIDED", {{"km_m", 9.0}, {"kb_m", 4.5}, {"kg_m", 8.6}, {"km_constant", true}, {"angles_deg", {15.0}}});
    EXPECT_FALSE(levers.contains("righting_moment_15_tm"));
    EXPECT_TRUE(noted(levers, "No displacement is stated (displacement_t)"));

    // A loll as she lies says nothing was loaded or left slack.
    EXPECT_TRUE(noted(solve("P-LOLL", {{"ship", "A"}, {"displacement_t", 12267.0}, {"kg_m", 8.31}}),
                      "she is worked as she lies"));
}
