// The list question read through the table of figures, on the shipped books:
// a figure under any name of its row is read alike in weight rows and tank
// rows; the quay side is one side for every moment formed at the quay; a
// lift's quay distance is refused when it is missing, never taken as nought;
// and a figure that is not a number, or a row with no weight, is refused
// naming it.

#include "list_fixture.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace stability;
using namespace listtest;

namespace {

using testsupport::has_note_containing;

Json catalogue_question(const std::string& id)
{
    std::ifstream in(testsupport::source_data_dir() / "practice.json");
    const Json practice = Json::parse(in);
    for (const Json& entry : practice.at("problems")) {
        if (entry.at("id") == id) {
            return entry.at("given");
        }
    }
    ADD_FAILURE() << "no catalogue question " << id;
    return Json::object();
}

Json with(Json base, const Json& more)
{
    base.update(more, false);
    return base;
}

Json without(Json base, const char* name)
{
    base.erase(name);
    return base;
}

class ListFigures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

// LIST-A01 by hand: W = 14000 + 300 - 120 + 150 = 14330 t; KG solid
// 106869.5 / 14330 = 7.4577 m, FSC 590 x 1.025 / 14330 = 0.0422 m, KG fluid
// 7.4999 m, KM 8.160 m, GM 0.6601 m. Transverse moments (starboard +): the
// initial list 14000 x 0.7100 x tan 1.5 = -260.3, cargo +300 x 5 = +1500,
// stores discharged -120 x -4 = +480, the tank +150 x -6.56 = -984.0; net
// +735.7 t m, tan(list) = 735.7 / (14330 x 0.6601) = 0.07778: 4.45 degrees to
// starboard. A tank lever dropped leaves +1719.7 t m: tan 0.1818, 10.30
// degrees, the fault.
TEST_F(ListFigures, ATankRowsLeverIsReadUnderEveryNameOfItsRow)
{
    const Json base = catalogue_question("LIST-A01");
    for (const char* name : {"tcg_m", "tcg_from_centreline_m", "distance_from_cl_m"}) {
        Json given = base;
        Json& tank = given["operations"][0];
        const Json lever = tank["tcg_m"];
        tank.erase("tcg_m");
        tank[name] = lever;
        const Json r = solve("P-LIST-FSM", given);
        EXPECT_NEAR(r["list_deg"].get<double>(), 4.4477, 5e-4) << name;
        EXPECT_EQ(r["list_side"], "starboard") << name;
        EXPECT_FALSE(has_note_containing(r, "is not used by this type")) << name;
    }
    // A weight row takes the same names.
    Json weights = base;
    Json& cargo = weights["weights"][0];
    cargo["tcg_from_centreline_m"] = cargo["tcg_m"];
    cargo.erase("tcg_m");
    EXPECT_NEAR(solve("P-LIST-FSM", weights)["list_deg"].get<double>(), 4.4477, 5e-4);
}

// LIST-B02 by hand, loading 250 t from the quay 22 m off the centreline with
// the head 40 m above the keel: W = 35250 t, KG 430000 / 35250 = 12.1986 m,
// KM 15.668 m, GM 3.4694 m; the initial list 35000 x 3.7210 x tan 0.5 =
// 1136.5 t m to port. At first pick-up the weight at the quay gives
// 250 x 22 = 5500 t m to the quay side, net 4363.5 t m to that side:
// tan(list) = 4363.5 / (35250 x 3.4694) = 0.03568, 2.04 degrees, the worst of
// the lift. Mirrored (initial list and stow to starboard, the quay to port)
// it is 2.04 degrees to port under every name of the quay side; the quay
// taken on the wrong side would give 6636.5 t m: 3.11 degrees to starboard.
TEST_F(ListFigures, TheQuaySideIsOneSideUnderEveryName)
{
    const Json stated = catalogue_question("LIST-B02");
    const Json r = solve("P-LIST-FSM", stated);
    EXPECT_NEAR(r["max_list_deg"].get<double>(), 2.0434, 5e-4);
    EXPECT_EQ(r["max_list_side"], "starboard");

    const Json mirrored = without(with(stated, {{"initial_list_side", "starboard"}, {"stow_side", "starboard"}}),
                                  "side_alongside");
    for (const char* name : {"quay_side", "side_alongside", "berth_side"}) {
        const Json m = solve("P-LIST-FSM", with(mirrored, {{name, "port"}}));
        EXPECT_NEAR(m["max_list_deg"].get<double>(), 2.0434, 5e-4) << name;
        EXPECT_EQ(m["max_list_side"], "port") << name;
        EXPECT_EQ(m["critical_instant"], "the weight first picked up at the derrick head") << name;
    }
}

TEST_F(ListFigures, ALiftsQuayDistanceIsNeverTakenAsNought)
{
    const Json stated = catalogue_question("LIST-B02");
    // plumbed_m is a name of the quay distance, at the question's level, in
    // the lift mapping and in a list of lifts: the same 2.04 degrees each way.
    const Json plumbed = with(without(stated, "quay_distance_from_cl_m"), {{"plumbed_m", 22.0}});
    const Json in_lift = with(without(without(stated, "quay_distance_from_cl_m"), "weight_t"),
                              {{"lift", {{"w_t", 250.0}, {"plumbed_m", 22.0}}}});
    const Json in_lifts = with(without(without(stated, "quay_distance_from_cl_m"), "weight_t"),
                               {{"lifts", {{{"w_t", 250.0}, {"plumbed_m", 22.0}}}}});
    for (const Json& given : {plumbed, in_lift, in_lifts}) {
        const Json r = solve("P-LIST-FSM", given);
        EXPECT_NEAR(r["max_list_deg"].get<double>(), 2.0434, 5e-4) << given.dump();
        EXPECT_EQ(r["max_list_side"], "starboard") << given.dump();
    }

    // No quay distance at all: refused, naming what is missing.
    EXPECT_THROW_MESSAGE(solve("P-LIST-FSM", without(stated, "quay_distance_from_cl_m")), ValueError,
                         "no quay distance is stated for the weight (quay_distance_from_cl_m, quay_tcg_m or plumbed_m, "
                         "off the centreline), so the moment of the weight hanging at the derrick head over the quay "
                         "cannot be found");
    // A discharge with nowhere to land the weight.
    const Json discharge = {{"ship", "B"},          {"water_rd", 1.025},         {"displacement_t", 35000.0},
                            {"kg_m", 12.0},          {"crane_head_above_keel_m", 40.0},
                            {"weight_t", 250.0},     {"weight_stow_kg_m", 20.0}, {"stow_tcg_m", 4.0},
                            {"stow_side", "port"},   {"operation", "discharge"}};
    EXPECT_THROW_MESSAGE(solve("P-LIST-FSM", discharge), ValueError,
                         "no landing distance is stated for the weight (landing_distance_from_cl_m, barge_tcg_m, or a "
                         "quay distance such as quay_distance_from_cl_m), so the moment of the weight hanging at the "
                         "derrick head over the landing place cannot be found");
}

// LIST-B02 by hand, its weight stowed 4 m to port: the initial list gives
// 1136.5 t m to port, the stow 250 x 4 = 1000 t m more to port; W = 35250 t,
// GM 3.6113 m: tan = 2136.5 / (35250 x 3.6113) = 0.016784, 0.96 degrees to
// port once stowed. A weight of a list of lifts keeps its own stow lever's
// sign, or takes its own stow side, whichever side the ship lies to the quay:
// its lever once taken as the quay side's gave 1136.5 - 1000 = 136.5 t m,
// 0.06 degrees, mirrored (and the stated side word was passed over).
TEST_F(ListFigures, ALiftsOwnStowLeverKeepsItsSide)
{
    const Json stated = catalogue_question("LIST-B02");
    Json lifted = stated;
    for (const char* name : {"weight_t", "stow_kg_m", "stow_tcg_m", "stow_side"}) {
        lifted.erase(name);
    }
    const Json mirrored = with(lifted, {{"initial_list_side", "starboard"}, {"side_alongside", "port"}});
    struct Case {
        const char* what;
        Json given;
        const char* side;
    };
    const Case cases[] = {
        {"as catalogued", stated, "port"},
        {"a lift's signed lever", with(lifted, {{"lifts", {{{"w_t", 250.0}, {"stow_kg_m", 20.0}, {"stow_tcg_m", -4.0}}}}}),
         "port"},
        {"a lift's lever and its side",
         with(lifted, {{"lifts", {{{"w_t", 250.0}, {"stow_kg_m", 20.0}, {"stow_tcg_m", 4.0}, {"stow_side", "port"}}}}}),
         "port"},
        {"a lift's lever named by its side",
         with(lifted, {{"lifts", {{{"w_t", 250.0}, {"stow_kg_m", 20.0}, {"stow_tcg_port_m", 4.0}}}}}), "port"},
        {"mirrored, signed",
         with(mirrored, {{"lifts", {{{"w_t", 250.0}, {"stow_kg_m", 20.0}, {"stow_tcg_m", 4.0}}}}}), "starboard"},
        {"mirrored, by its side",
         with(mirrored,
              {{"lifts", {{{"w_t", 250.0}, {"stow_kg_m", 20.0}, {"stow_tcg_m", 4.0}, {"stow_side", "starboard"}}}}}),
         "starboard"},
    };
    for (const Case& c : cases) {
        const Json r = solve("P-LIST-FSM", c.given);
        EXPECT_NEAR(r["final_list_deg"].get<double>(), 0.9616, 5e-4) << c.what;
        EXPECT_EQ(r["final_list_side"], c.side) << c.what;
        EXPECT_NEAR(r["max_list_deg"].get<double>(), 2.0434, 5e-4) << c.what;
    }
}

TEST_F(ListFigures, AFigureThatIsNotANumberOrARowWithNoWeightIsRefused)
{
    const Json base = catalogue_question("LIST-A01");
    struct Case {
        const char* what;
        Json given;
        const char* message;
    };
    Json text_weight = base;
    text_weight["weights"][0].erase("w_t");
    text_weight["weights"][0]["weight_t"] = "abc";
    Json beside = base;
    beside["weights"][0]["weight_t"] = "abc";  // beside a w_t that is a number
    Json no_weight = base;
    no_weight["weights"][0].erase("w_t");
    Json null_weight = base;
    null_weight["weights"][0]["w_t"] = nullptr;
    Json tank_lever = base;
    tank_lever["operations"][0]["tcg_m"] = "6.56";
    Json tank_weight = base;
    tank_weight["operations"][0]["weight_t"] = true;
    const Case cases[] = {
        {"a weight stated as a word", text_weight,
         "weights[1].weight_t = \"abc\" cannot be a weight: it must be a number"},
        {"a word beside a weight", beside, "weights[1].weight_t = \"abc\" cannot be a weight: it must be a number"},
        {"a row with no weight", no_weight, "weight 'cargo' has no w_t"},
        {"a weight of null", null_weight, "weights[1].w_t = null cannot be a weight: it must be a number"},
        {"a tank's lever as a text", tank_lever,
         "operations[1].tcg_m = \"6.56\" cannot be a distance off the centreline: it must be a number"},
        {"a tank's weight as a flag", tank_weight,
         "operations[1].weight_t = true cannot be a weight: it must be a number"},
        {"a KG stated as a word", with(base, {{"kg_m", "7.45"}}),
         "kg_m = \"7.45\" cannot be a KG: it must be a number"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MESSAGE(solve("P-LIST-FSM", c.given), ValueError, c.message);
    }
}

}  // namespace
