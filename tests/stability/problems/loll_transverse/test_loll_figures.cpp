// The figures of a transverse question as the table of figures reads them,
// on Ship A's own book: a side told by a sign or by a word is one side, a
// figure the route needs is refused when missing, an angle a tangent is
// taken of lies below 90 degrees, and a tank's figures come under every name
// they may take.

#include "support/stages.h"
#include "support/support.h"

#include "stability/errors.h"
#include "stability/problems/loll_transverse/loll_theory.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace stability;
using testsupport::result_of;
using testsupport::stage_copy;

namespace {

class LollFigures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }

    /// The question with its figures changed: a null removes one.
    static Json with(Json given, const Json& changes)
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

    /// The solve's results without its working, for comparing two solves.
    static Json answer(const std::string& id, const Json& given)
    {
        Json out = solve(id, given);
        out.erase("_working");
        return out;
    }

    static std::string refusal(const std::string& id, const Json& given)
    {
        try {
            solve(id, given);
        } catch (const ValueError& error) {
            return error.what();
        }
        return "(not refused)";
    }
};

// MAXGM-A01: 80 t discharged from the derrick head at 22 m, swung out 16 m
// over the quay, W 14101 t, 5 degrees permitted. Moment 80 x 16 = 1280 t m;
// GM required = 1280 / (14101 x tan 5) = 1280 / 1233.68 = 1.0375 m; KM 8.16
// at 14101 t, so the maximum KG is 8.16 - 1.0375 = 7.1225, 7.12 m. A quay to
// port, as a TCG of -16 or as 16 m with the word "port", asks the same GM.
const Json MAXGM_A01 = {{"ship", "A"},          {"displacement_t", 14101.0}, {"derrick_head_kg_m", 22.0},
                        {"weight_t", 80.0},     {"quay_tcg_m", 16.0},        {"stow_kg_m", 4.0},
                        {"stow_tcg_m", 0.0},    {"operation", "discharge"},  {"max_list_deg", 5.0}};

TEST_F(LollFigures, APortQuayByItsSignAsksTheGmOfAStarboardOne)
{
    for (const char* id : {"P-LIST-MAXGM", "P-LIST-LIMIT", "P-MAXLIST"}) {
        const Json starboard = answer(id, MAXGM_A01);
        EXPECT_NEAR(starboard.at("gm_at_lift_m").get<double>(), 1.0375, 5e-5) << id;
        EXPECT_NEAR(starboard.at("kg_at_lift_m").get<double>(), 7.1225, 5e-5) << id;
        const Json by_sign = solve(id, with(MAXGM_A01, {{"quay_tcg_m", -16.0}}));
        const Json by_word = answer(id, with(MAXGM_A01, {{"quay_side", "port"}}));
        Json signed_answer = by_sign;
        signed_answer.erase("_working");
        EXPECT_EQ(signed_answer, starboard) << id;
        EXPECT_EQ(by_word, starboard) << id;
        const Json critical = stage_copy(by_sign, "critical");
        EXPECT_EQ(result_of(critical, "Maximum listing moment"), "1280.0 t m") << id;
        EXPECT_EQ(result_of(critical, "GM required = moment / (W x tan(list))"), "1.0375 m") << id;
    }
}

// DERRICK-A02: 60 t loaded from 14 m off the centreline at a head 20 m up,
// W 12267 t at KG 7.5. W 12327 t, KG (92002.5 + 1200) / 12327 = 7.5608 m,
// KM 8.23, GM 0.6692 m; GG_H = 840 / 12327 = 0.0681 m; heel = arctan(0.0681
// / 0.6692) = 5.81 degrees, to the quay's side.
const Json DERRICK_A02 = {{"ship", "A"},           {"displacement_t", 12267.0}, {"kg_m", 7.5},
                          {"derrick_head_kg_m", 20.0}, {"weight_t", 60.0},      {"quay_tcg_m", 14.0},
                          {"operation", "load"},   {"breadth_m", 20.45}};

TEST_F(LollFigures, AHeelIsPrintedWithoutASignAndItsSideInWords)
{
    struct Case {
        const char* what;
        Json changes;
        const char* side;
        bool side_assumed;
    };
    const Case cases[] = {
        {"a quay to starboard by its sign", Json::object(), "starboard", true},
        {"a quay to port by its sign", {{"quay_tcg_m", -14.0}}, "port", false},
        {"a quay to port in words", {{"quay_side", "port"}}, "port", false},
        {"a distance with the word port", {{"quay_tcg_m", nullptr}, {"quay_distance_from_cl_m", 14.0},
                                           {"quay_side", "port"}}, "port", false},
        // The word names the side; the figure's size is the distance.
        {"a negative TCG with the word starboard", {{"quay_tcg_m", -14.0}, {"quay_side", "starboard"}}, "starboard",
         false},
    };
    for (const Case& c : cases) {
        const Json r = solve("P-LIST-DERRICK", with(DERRICK_A02, c.changes));
        const Json lift = stage_copy(r, "lift");
        EXPECT_EQ(result_of(lift, "Heel = arctan(GG_H / GM)"), "5.81 degrees") << c.what;
        EXPECT_EQ(result_of(lift, "Heeling moment = w x d"), "840.0 t m") << c.what;
        EXPECT_EQ(r.at("heel_side"), c.side) << c.what;
        EXPECT_NEAR(r.at("list_deg").get<double>(), 5.8146, 5e-5) << c.what;
        EXPECT_NEAR(r.at("gg_h_m").get<double>(), 840.0 / 12327.0, 1e-9) << c.what;
        bool assumed = false;
        for (const Json& note : lift.at("notes")) {
            assumed = assumed || note == "Quay side not stated; starboard assumed.";
        }
        EXPECT_EQ(assumed, c.side_assumed) << c.what;
    }
}

// A side told by the sign of a signed figure, or by a name that holds it, is
// the side every line and result takes, in both units that read the quay.
// LIST-A15 (list unit): 90 t loaded from 14 m off the centreline, W 12800 t:
// moment 90 x 14 = 1260 t m, list 5.15 degrees, to the quay's side.
// WALL-X03: 10 degrees heeled, W 6918.7 t, RM = 6918.7 x 0.07090 = 490.5 t m,
// a righting moment whichever side she heels to (to port, -490.5 t m). MOMENT-A02: W 12267 t listed
// 2 degrees, to the side its sign gives.
const Json LIST_A15 = {{"ship", "A"},    {"water_rd", 1.025},        {"displacement_t", 12800.0},
                       {"kg_m", 7.0},    {"derrick_head_kg_m", 22.0}, {"weight_t", 90.0},
                       {"quay_tcg_m", 14.0}, {"max_list_deg", 5.0}, {"operation", "loading"}};
const Json WALL_X03 = {{"box_length_m", 90.0}, {"box_breadth_m", 15.0}, {"box_depth_m", 8.0},
                       {"draught_m", 5.0},     {"kg_m", 5.9},          {"heel_deg", 10.0}};
const Json MOMENT_A02 = {{"ship", "A"},   {"displacement_t", 12267.0}, {"kg_m", 7.5}, {"list_deg", 2.0},
                         {"tank", {{"length_m", 18.0}, {"breadth_m", 14.0}, {"liquid_rd", 0.92}}}};

TEST_F(LollFigures, ASideToldByASignOrANameIsTheSideTaken)
{
    struct Case {
        const char* what;
        const char* id;
        Json given;
        const char* stage;
        const char* label;
        const char* result;
    };
    const Case cases[] = {
        {"a quay to starboard by its sign", "P-LIST-FSM", LIST_A15, "list", "List", "5.15 degrees to STARBOARD"},
        // Once refused: "quay_tcg_m = -14.0 m cannot be a distance off the centreline".
        {"a quay to port by its sign", "P-LIST-FSM", with(LIST_A15, {{"quay_tcg_m", -14.0}}), "list", "List",
         "5.15 degrees to PORT"},
        {"a negative TCG with the word starboard", "P-LIST-FSM",
         with(LIST_A15, {{"quay_tcg_m", -14.0}, {"quay_side", "starboard"}}), "list", "List",
         "5.15 degrees to STARBOARD"},
        {"a distance whose name says port", "P-LIST-FSM",
         with(LIST_A15, {{"quay_tcg_m", nullptr}, {"quay_tcg_port_m", 14.0}}), "list", "List", "5.15 degrees to PORT"},
        {"a distance whose name says port", "P-LIST-DERRICK",
         with(DERRICK_A02, {{"quay_tcg_m", nullptr}, {"quay_tcg_port_m", 14.0}}), "lift", "Heel = arctan(GG_H / GM)",
         "5.81 degrees"},
        // Once "Capsizing moment at -10 degrees", then "Righting moment at -10
        // degrees" and -490.5 t m: the lever is the same to either side, worked
        // at the heel's size and printed with no sign (W 9 810 t x GZ 0.0500 m).
        {"a heel to port", "P-WALLSIDED", with(WALL_X03, {{"heel_deg", -10.0}}), "answer",
         "Righting moment at 10 degrees = W x GZ", "490.5 t m"},
        // Once "2.00 degrees to starboard". No side word: the side its sign
        // gives is the side taken, and the line says so.
        {"a list to port by its sign", "P-LIST-MOMENT", with(MOMENT_A02, {{"list_deg", -2.0}}), "read", "Initial list",
         "2.00 degrees to port (side assumed)"},
    };
    for (const Case& c : cases) {
        const Json r = solve(c.id, c.given);
        EXPECT_EQ(result_of(stage_copy(r, c.stage), c.label), c.result) << c.id << ": " << c.what;
    }
    // A heel by its sign in place of the list: its moments are its size's,
    // and no angle prints with a sign (once "tan -2" and "sin -2").
    const Json heel_port = solve("P-LIST-MOMENT", with(MOMENT_A02, {{"list_deg", nullptr}, {"heel_deg", -2.0}}));
    const Json heel_stbd = solve("P-LIST-MOMENT", with(MOMENT_A02, {{"list_deg", nullptr}, {"heel_deg", 2.0}}));
    for (const char* key : {"listing_moment_tm", "righting_moment_tm"}) {
        EXPECT_EQ(heel_port.at(key), heel_stbd.at(key)) << key;
        EXPECT_GT(heel_port.at(key).get<double>(), 0.0) << key;
    }
    EXPECT_EQ(heel_port.at("_working").dump().find("tan -"), std::string::npos);
    EXPECT_EQ(heel_port.at("_working").dump().find("sin -"), std::string::npos);
    const Json port = solve("P-LIST-DERRICK", with(DERRICK_A02, {{"quay_tcg_m", nullptr}, {"quay_tcg_port_m", 14.0}}));
    EXPECT_EQ(port.at("heel_side"), "port");
    EXPECT_EQ(solve("P-LIST-FSM", with(LIST_A15, {{"quay_tcg_m", -14.0}})).at("list_side"), "port");
}

TEST_F(LollFigures, AFigureTheRouteNeedsIsRefusedNamingIt)
{
    struct Case {
        const char* what;
        const char* id;
        Json given;
        const char* names;
    };
    const Json grabs = {{"ship", "A"},     {"displacement_t", 12267.0}, {"kg_m", 7.2},         {"n_cranes", 3},
                        {"grab_weight_t", 12.0}, {"crane_head_kg_m", 23.0}, {"max_list_deg", 4.0}};
    const Case cases[] = {
        // LIMIT-A01 without its quay: once worked as a lever of 0 m, "GM
        // required = 0.0 / (14101.0 x tan 4) = 0.0000 m".
        {"a lift with no quay", "P-LIST-LIMIT", with(MAXGM_A01, {{"quay_tcg_m", nullptr}, {"max_list_deg", 4.0}}),
         "quay_tcg_m"},
        {"a lift with no quay", "P-LIST-MAXGM", with(MAXGM_A01, {{"quay_tcg_m", nullptr}}), "quay_tcg_m"},
        {"a lift with no quay", "P-MAXLIST", with(MAXGM_A01, {{"quay_tcg_m", nullptr}}), "quay_tcg_m"},
        // Once a list of 0.00 degrees.
        {"a lift with neither a quay nor a stow", "P-LIST-DERRICK", with(DERRICK_A02, {{"quay_tcg_m", nullptr}}),
         "quay_tcg_m"},
        {"grabs with no pile", "P-LIST-MAXGM", grabs, "quay_distance_from_cl_m"},  // the pile is a quay distance
        // LIST-A07's lift without its weight: once "List 0.00 degrees".
        {"a derrick with no weight", "P-LIST-DERRICK", with(DERRICK_A02, {{"weight_t", nullptr}}), "weight_t"},
        {"a weight that is a text", "P-LIST-DERRICK", with(DERRICK_A02, {{"weight_t", "abc"}}),
         "weight_t = \"abc\" cannot be a weight: it must be a number"},
        {"a quay distance that is a text", "P-LIST-MAXGM", with(MAXGM_A01, {{"quay_tcg_m", "16 m"}}),
         "quay_tcg_m = \"16 m\""},
    };
    for (const Case& c : cases) {
        EXPECT_NE(refusal(c.id, c.given).find(c.names), std::string::npos)
            << c.what << " (" << c.id << "): " << refusal(c.id, c.given);
    }
}

TEST_F(LollFigures, FiguresOutsideTheirMeaningAreRefused)
{
    const Json moment = {{"ship", "A"}, {"displacement_t", 14101.0}, {"kg_m", 7.6}, {"list_deg", 3.0}};
    const Json grabs = {{"ship", "A"},     {"displacement_t", 12267.0}, {"kg_m", 7.2},         {"n_cranes", 3},
                        {"grab_weight_t", 12.0}, {"crane_head_kg_m", 23.0}, {"max_list_deg", 4.0}};
    struct Case {
        const char* id;
        Json given;
        const char* message;
    };
    const Case cases[] = {
        // W x GM x tan 90 was 1.29e20 t m.
        // The list section's rows judge these names too, so the sentence's
        // reason is whichever row refuses first; the figure and its range are
        // what is asserted.
        {"P-LIST-MOMENT", with(moment, {{"list_deg", 90.0}}), "list_deg = 90.0 deg cannot be"},
        {"P-LIST-MOMENT", with(moment, {{"list_deg", nullptr}, {"heel_deg", 90.0}}), "has no tangent"},
        // A permitted list of -5 degrees once asked a negative GM.
        {"P-LIST-MAXGM", with(MAXGM_A01, {{"max_list_deg", -5.0}}),
         "max_list_deg = -5.0 deg cannot be a permitted list"},
        {"P-LIST-MAXGM", with(MAXGM_A01, {{"max_list_deg", 90.0}}), "max_list_deg = 90.0 deg cannot be a permitted"},
        // A distance from the centreline has no sign: -13 m once gave 0 grabs.
        {"P-LIST-MAXGM", with(grabs, {{"cargo_distance_from_cl_m", -13.0}}),
         "cargo_distance_from_cl_m = -13.0 m cannot be a distance off the centreline"},
        {"P-LIST-DERRICK", with(DERRICK_A02, {{"quay_tcg_m", nullptr}, {"quay_distance_from_cl_m", -14.0}}),
         "quay_distance_from_cl_m = -14.0 m cannot be"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(refusal(c.id, c.given).find(c.message), std::string::npos)
            << c.id << " " << c.given.dump() << ": " << refusal(c.id, c.given);
    }
    // A list of 89 degrees is within the figure's range but past her deck
    // edge (26.79 degrees at the example's 14 101 t), where the small-angle
    // moment does not hold; a distance of 0 m is a lever of none.
    EXPECT_NE(refusal("P-LIST-MOMENT", with(moment, {{"list_deg", 89.0}}))
                  .find("the stated list of 89 degrees is past her deck edge, which immerses at 26.79 degrees"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(solve("P-LIST-MAXGM", with(grabs, {{"cargo_distance_from_cl_m", 0.0}}))
                         .at("max_grabs")
                         .get<double>(),
                     3.0);
}

// FSE-A01: a tank 18 x 14 m of oil of RD 0.92: i = 18 x 14^3 / 12 = 4116 m4,
// FSM = 4116 x 0.92 = 3786.7 t m, FSC = 3786.72 / 14101 = 0.2685 m.
TEST_F(LollFigures, ATanksFiguresComeUnderEveryNameTheyTake)
{
    const Json base = {{"ship", "A"}, {"displacement_t", 14101.0}, {"kg_m", 7.6}};
    const std::vector<Json> questions = {
        with(base, {{"tank", {{"length_m", 18.0}, {"breadth_m", 14.0}, {"liquid_rd", 0.92}}}}),
        with(base, {{"tank", {{"tank_length_m", 18.0}, {"breadth_m", 14.0}, {"liquid_rd", 0.92}}}}),
        with(base, {{"tank", {{"length_m", 18.0}, {"tank_width_m", 14.0}, {"rd", 0.92}}}}),
        with(base, {{"tank", {{"liquid_rd", 0.92}}}, {"tank_length_m", 18.0}, {"tank_breadth_m", 14.0}}),
        with(base, {{"tank_length_m", 18.0}, {"tank_breadth_m", 14.0}, {"oil_rd", 0.92}}),
    };
    for (const Json& given : questions) {
        const Json r = solve("P-FSE", given);
        EXPECT_NEAR(r.at("fsm_tm").get<double>(), 3786.72, 1e-6) << given.dump();
        EXPECT_NEAR(r.at("fsc_m").get<double>(), 3786.72 / 14101.0, 1e-9) << given.dump();
    }
}

// The quay's names of the list unit are names of the one figure: LIMIT-A01
// with its quay as `plumbed_m` asks what it asks with `quay_tcg_m`.
TEST_F(LollFigures, EveryNameOfTheQuayIsTheOneFigure)
{
    const Json limit = with(MAXGM_A01, {{"weight_t", 75.0}, {"max_list_deg", 4.0}});
    const Json stated = answer("P-LIST-LIMIT", limit);
    for (const char* name : {"plumbed_m", "quay_distance_from_cl_m", "pile_distance_from_centreline_m",
                             "lift_distance_from_cl_m", "jetty_tcg_m"}) {
        EXPECT_EQ(answer("P-LIST-LIMIT", with(limit, {{"quay_tcg_m", nullptr}, {name, 16.0}})), stated) << name;
    }
}

// Every figure the unit's catalogue questions state is read through the
// table, so none is said to be unused by its type.
TEST_F(LollFigures, EveryStatedFigureOfTheCatalogueIsRead)
{
    std::ifstream in(testsupport::source_data_dir() / "practice.json", std::ios::binary);
    const Json catalogue = Json::parse(in);
    const auto& ids = problems::loll::PROBLEM_IDS;
    int solved = 0;
    for (const Json& entry : catalogue.at("problems")) {
        const std::string id = entry.at("problem").get<std::string>();
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            continue;
        }
        const Json r = solve(id, entry.at("given"));
        ++solved;
        for (const Json& note : r.at("_working").at(0).at("notes")) {
            EXPECT_EQ(note.get<std::string>().find("is not used by this type"), std::string::npos)
                << entry.at("id") << ": " << note;
        }
    }
    EXPECT_GT(solved, 100);
}

}  // namespace
