// One condition through every transverse route, on Ship A's own book: the
// free surface however stated enters the GM every later figure is formed
// on, no listing moment is formed from a GM at or below zero, the heeled
// draught is formed at the heel she is published to lie at, a present moment
// to port is a moment, a weight moved between tanks implies its fraction, a
// total is the sum of its rows and a verdict that she cannot do a thing
// publishes no figure for doing it.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace stability;

namespace {

class LollCondition : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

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

double figure(const Json& r, const char* name)
{
    return r.contains(name) && r.at(name).is_number() ? r.at(name).get<double>() : -999.0;
}

bool says(const Json& r, const std::string& words)
{
    return r.dump().find(words) != std::string::npos;
}

std::string refusal(const std::string& id, const Json& given)
{
    try {
        (void)solve(id, given);
    } catch (const ValueError& error) {
        return error.what();
    }
    return "(not refused)";
}

// Ship A: KM 8.16 m at 14101 t, 8.14 m at 15972 t.
const Json DERRICK_A01 = {{"ship", "A"},          {"displacement_t", 14101.0}, {"kg_m", 7.6},
                          {"derrick_head_kg_m", 22.0}, {"weight_t", 80.0},      {"quay_tcg_m", 16.0},
                          {"operation", "discharge"}, {"stow_kg_m", 4.0},      {"quay_side", "starboard"}};
const Json DERRICK_A03 = {{"ship", "A"},          {"displacement_t", 15972.0}, {"kg_m", 7.7},
                          {"derrick_head_kg_m", 21.0}, {"weight_t", 70.0},      {"quay_tcg_m", 15.0},
                          {"operation", "discharge"}, {"initial_list_deg", 2.0}, {"list_side", "port"},
                          {"stow_kg_m", 4.5},         {"quay_side", "starboard"}};
const Json UPRIGHT_A01 = {{"ship", "A"},        {"displacement_t", 14101.0}, {"kg_m", 7.6},
                          {"initial_list_deg", 2.5}, {"list_side", "starboard"}, {"total_cargo_t", 600.0},
                          {"offset_m", 6.0}};
const Json TRANSFER_A01 = {{"ship", "A"},      {"displacement_t", 14101.0}, {"kg_m", 7.6},
                           {"present_listing_moment_tm", 900.0}, {"max_list_deg", 1.0},
                           {"tank_centroid_from_cl_m", 6.56}};
const Json DISTRIB_A03 = {{"ship", "A"}, {"displacement_t", 14101.0}, {"kg_m", 7.2},
                          {"transfer", {{"volume_m3", 210.3}, {"fraction", 0.5}, {"rd", 1.025},
                                        {"tank_depth_m", 1.46}, {"tcg_m", 6.56}, {"to_side", "port"}}}};

TEST_F(LollCondition, EveryRouteWorksTheOneConditionAndItsRules)
{
    struct Case {
        const char* what;
        const char* id;
        Json given;
        std::function<void(const Json&)> check;
    };
    const Case cases[] = {
        // KG fluid 7.6 + 1500 / 14101 = 7.7064; GG_v 80 x 18 / 14101 = 0.1021,
        // KG 7.8085, GM 8.16 - 7.8085 = 0.3515; GG_H 1280 / 14101 = 0.0908;
        // heel arctan(0.0908 / 0.3515) = 14.48 degrees (once 11.21, on the
        // solid KG). The same ship stated on her fluid KG agrees.
        {"a derrick lift with the free surface stated apart", "P-LIST-DERRICK",
         with(DERRICK_A01, {{"fsm_tm", 1500.0}}),
         [](const Json& r) {
             EXPECT_NEAR(figure(r, "list_deg"), 14.48, 0.005);
             EXPECT_NEAR(figure(r, "gm_before_lift_m"), 8.16 - (7.6 + 1500.0 / 14101.0), 1e-4);
             const Json fluid = solve("P-LIST-DERRICK", with(DERRICK_A01, {{"kg_m", 7.6 + 1500.0 / 14101.0}}));
             EXPECT_NEAR(figure(r, "list_deg"), figure(fluid, "list_deg"), 1e-9);
         }},
        // A slack tank 18 x 14 m of RD 0.92: FSM 18 x 14^3 / 12 x 0.92 =
        // 3786.7 t m, her KG 3786.7 / 14101 = 0.2685 m higher before the lift
        // as well as during it: the same heel as on that fluid KG.
        {"a derrick lift with a slack tank stated by its dimensions", "P-LIST-DERRICK",
         with(DERRICK_A01, {{"tank", {{"length_m", 18.0}, {"breadth_m", 14.0}, {"liquid_rd", 0.92}}}}),
         [](const Json& r) {
             const double fsc = 18.0 * 14.0 * 14.0 * 14.0 / 12.0 * 0.92 / 14101.0;
             const Json fluid = solve("P-LIST-DERRICK", with(DERRICK_A01, {{"kg_m", 7.6 + fsc}}));
             EXPECT_NEAR(figure(r, "gm_before_lift_m"), 8.16 - 7.6 - fsc, 1e-9);
             EXPECT_NEAR(figure(r, "list_deg"), figure(fluid, "list_deg"), 1e-9);
         }},
        // GM 8.0 - 7.0 - 1000 / 10000 = 0.900; moment 10000 x 0.900 x tan 2
        // = 314.3 t m to port (once 349.2, on the solid GM 1.000); P x 6 - S
        // x 6 = -314.3 with P + S = 600: P = 273.8 t, S = 326.2 t.
        {"a split with the free surface stated apart", "P-LIST-UPRIGHT",
         {{"displacement_t", 10000.0}, {"km_m", 8.0}, {"kg_m", 7.0}, {"fsm_tm", 1000.0}, {"initial_list_deg", 2.0},
          {"list_side", "port"}, {"total_cargo_t", 600.0}, {"offset_m", 6.0}},
         [](const Json& r) {
             EXPECT_NEAR(figure(r, "initial_listing_moment_tm"), 314.3, 0.05);
             EXPECT_NEAR(figure(r, "load_port_t"), 273.8, 0.05);
             EXPECT_NEAR(figure(r, "load_stbd_t"), 326.2, 0.05);
         }},
        // GM 8.16 - 8.30 = -0.14 m: no moment, no split (once -86.2 t m and
        // more cargo on the side she leans to).
        {"a split on a GM below zero", "P-LIST-UPRIGHT", with(UPRIGHT_A01, {{"kg_m", 8.3}}),
         [](const Json& r) {
             EXPECT_TRUE(says(r, "She has no positive GM"));
             EXPECT_FALSE(r.contains("initial_listing_moment_tm"));
             EXPECT_FALSE(r.contains("load_port_t"));
         }},
        // KM 8.20 at 15972 t: GM before 8.20 - 7.70 = 0.50; GG_v 70 x 16.5 /
        // 15972 = 0.0723, GM during 0.4277; GG_H 1050 / 15972 = 0.0657, the
        // lift alone 8.74 degrees; initial 15972 x 0.50 x tan 2 = 278.9 t m to
        // port, net 771.1 t m to starboard, she lies at arctan(771.1 / (15972
        // x 0.4277)) = 6.44 degrees: heeled draught 7.6 cos 6.44 + 10.225 sin
        // 6.44 = 8.699 m (once 9.065 m, formed at the lift's 8.74 degrees).
        {"a heeled draught with an initial list", "P-LIST-DERRICK", with(DERRICK_A03, {{"breadth_m", 20.45}}),
         [](const Json& r) {
             const double heel = figure(r, "max_heel_with_prelist_deg");
             EXPECT_NEAR(heel, 6.44, 0.005);
             EXPECT_NEAR(figure(r, "heeled_draught_m"), 8.699, 5e-4);
             const double d = figure(r, "draught_m");
             EXPECT_NEAR(figure(r, "heeled_draught_m"),
                         d * std::cos(heel * M_PI / 180.0) + 10.225 * std::sin(heel * M_PI / 180.0), 1e-9);
         }},
        // KG 8.3 at KM 8.20: GM -0.10 m before the lift, no initial moment and
        // no resulting heel.
        {"a pre-listed lift on a GM below zero", "P-LIST-DERRICK", with(DERRICK_A03, {{"kg_m", 8.3}}),
         [](const Json& r) {
             EXPECT_TRUE(says(r, "She has no positive GM"));
             EXPECT_FALSE(r.contains("initial_listing_moment_tm"));
             EXPECT_FALSE(r.contains("max_heel_with_prelist_deg"));
         }},
        // Allowed 14101 x 0.56 x tan 1 = 137.8 t m; 900 t m to port is 762.2
        // t m too much: 762.2 / 13.12 = 58.1 t (once "none: -900.0 t m is
        // within the 137.8 t m allowed").
        {"a present listing moment to port", "P-LIST-TRANSFER",
         with(TRANSFER_A01, {{"present_listing_moment_tm", -900.0}}),
         [](const Json& r) { EXPECT_NEAR(figure(r, "ballast_to_transfer_t"), 58.1, 0.05); }},
        // 210.3 x 0.5 x 1.025 = 107.78 t stated as a weight: half the tank,
        // both tanks slack, the same 6.50 degrees (once 5.93, on no free
        // surface).
        {"a double-bottom transfer stated as a weight", "P-LIST-DISTRIB",
         {{"ship", "A"}, {"displacement_t", 14101.0}, {"kg_m", 7.2},
          {"transfer", {{"weight_t", 210.3 * 0.5 * 1.025}, {"tank_depth_m", 1.46}, {"tcg_m", 6.56},
                        {"to_side", "port"}}}},
         [](const Json& r) {
             const Json volume = solve("P-LIST-DISTRIB", DISTRIB_A03);
             EXPECT_NEAR(figure(r, "heel_deg"), figure(volume, "heel_deg"), 1e-9);
             EXPECT_NEAR(figure(r, "fsm_tm"), figure(volume, "fsm_tm"), 1e-9);
             EXPECT_NEAR(figure(r, "heel_deg"), 6.50, 0.005);
         }},
        // A free surface of 500 t m stated apart is her KG 500 / 14101 =
        // 0.0355 m higher before the transfer: the same heel as the question
        // stated on that KG (once the transfer began on the solid KG).
        {"a double-bottom transfer with the free surface stated apart", "P-LIST-DISTRIB",
         with(DISTRIB_A03, {{"fsm_tm", 500.0}}),
         [](const Json& r) {
             const Json fluid = solve("P-LIST-DISTRIB", with(DISTRIB_A03, {{"kg_m", 7.2 + 500.0 / 14101.0}}));
             EXPECT_NEAR(figure(r, "heel_deg"), figure(fluid, "heel_deg"), 1e-9);
             EXPECT_GT(figure(r, "heel_deg"), figure(solve("P-LIST-DISTRIB", DISTRIB_A03), "heel_deg"));
         }},
        // 200 x 1.15 on each of two rows: 460.0 t (once the last row's 230.0).
        {"deck cargo in two rows", "P-LOLL",
         {{"ship", "A"}, {"displacement_t", 14101.0}, {"kg_m", 8.02},
          {"weights", {{{"name", "deck cargo fwd"}, {"w_t", 200.0}, {"kg_m", 13.5}, {"absorption_fraction", 0.15}},
                       {{"name", "deck cargo aft"}, {"w_t", 200.0}, {"kg_m", 13.5}, {"absorption_fraction", 0.15}}}}},
         [](const Json& r) { EXPECT_NEAR(figure(r, "deck_cargo_arrival_t"), 460.0, 1e-9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Json r = solve(c.id, c.given);
        c.check(r);
    }
}

// KM 8.16 at 14101 t: KG 8.3 leaves GM -0.14 m, so the initial list of 2.5
// degrees is a loll and no listing moment is formed from it.
TEST_F(LollCondition, AnInitialListOnNoPositiveGmIsRefusedInTheListUnit)
{
    const Json given = {{"ship", "A"},         {"displacement_t", 14101.0}, {"kg_m", 8.3},
                        {"initial_list_deg", 2.5}, {"list_side", "starboard"},
                        {"weights", {{{"name", "cargo"}, {"w_t", 100.0}, {"kg_m", 5.0}, {"tcg_m", 4.0}}}}};
    EXPECT_EQ(refusal("P-LIST-FSM", given).rfind("She has no positive GM", 0), 0u) << refusal("P-LIST-FSM", given);
}

// A weight stowed on board lies within her breadth: a stow farther off the
// centreline than half of it is refused naming the stow, in the list unit's
// lift and the loll unit's alike; at the half-breadth itself she is worked.
TEST_F(LollCondition, ALiftStowsItsWeightWithinHerBreadth)
{
    const Json lift = {{"ship", "A"},         {"displacement_t", 13500.0}, {"kg_m", 7.2},
                       {"operation", "loading"}, {"derrick_head_kg_m", 24.0}, {"weight_t", 75.0},
                       {"quay_distance_from_cl_m", 15.0}, {"quay_side", "starboard"}, {"stow_kg_m", 5.0},
                       {"stow_side", "port"},     {"breadth_m", 20.0}};
    struct Case {
        const char* id;
        double stow_m;
        const char* refused;  // the refusal's opening, or "" where she is worked
        Json breadth = 20.0;  // the question's breadth, or null for none stated
    };
    // With no breadth stated the book's is held: Ship A is 20.45 m broad
    // moulded, half of it 10.225 m (once not judged at all).
    const Case cases[] = {
        {"P-LIST-FSM", 11.0, "The stow of the weight puts the weight 11.0 m off the centreline, beyond her "
                             "half-breadth of 10.0 m (breadth 20.0 m)"},
        {"P-LIST-DERRICK", 11.0, "The stow (stow_tcg_m) puts the weight 11.0 m off the centreline, beyond her "
                                 "half-breadth of 10.0 m (breadth 20.0 m)"},
        {"P-LIST-FSM", 10.0, ""},
        {"P-LIST-DERRICK", 10.0, ""},
        {"P-LIST-FSM", 10.5, "The stow of the weight puts the weight 10.5 m off the centreline, beyond her "
                             "half-breadth of 10.225 m (Ship A's breadth 20.45 m, as her book prints it)",
         nullptr},
        {"P-LIST-DERRICK", 10.5, "The stow (stow_tcg_m) puts the weight 10.5 m off the centreline, beyond her "
                                 "half-breadth of 10.225 m (Ship A's breadth 20.45 m, as her book prints it)",
         nullptr},
        {"P-LIST-FSM", 10.2, "", nullptr},
        {"P-LIST-DERRICK", 10.2, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " stowed " + std::to_string(c.stow_m) + " m out");
        const Json given = with(lift, {{"stow_tcg_m", c.stow_m}, {"breadth_m", c.breadth}});
        const std::string refused = refusal(c.id, given);
        if (*c.refused) {
            EXPECT_EQ(refused.rfind(c.refused, 0), 0u) << refused;
        } else {
            EXPECT_EQ(refused, "(not refused)");
        }
    }
    // The quay lies outside her by nature: 15 m out over a 20 m ship is the
    // lift itself, not a fault.
    EXPECT_EQ(refusal("P-LIST-DERRICK", with(lift, {{"stow_tcg_m", 3.0}})), "(not refused)");
}

// Ship A's book gives No. 3 D.B. tank port 210.3 m3 of water ballast, 210.3 x
// 1.025 = 215.6 t. Two rows of 120 t into it are 240.0 t together, 24.4 t
// more than it holds: each row alone fits, the sum does not. The question
// states no capacity, so the book's is the one held.
TEST_F(LollCondition, RowsIntoOneTankAreHeldAgainstItsCapacityTogether)
{
    const Json row = {{"tank", "No. 3 D.B. tank port"}, {"weight_t", 120.0}, {"rd", 1.025}, {"kg_m", 0.73},
                      {"tcg_m", 6.56},                   {"side", "port"},     {"inertia_m4", 590.0}};
    const Json list = {{"ship", "A"}, {"displacement_t", 14000.0}, {"kg_m", 7.45}, {"operations", {row, row}}};
    const std::string over = "the tank holds 210.3 m3 x 1.025 = 215.6 t and the question puts 240.0 t into it, "
                             "24.4 t more than it can contain";
    // The list unit gives no maximum-KG verdict on a condition she cannot be in.
    const std::string refused = refusal("P-LIST-FSM", list);
    EXPECT_EQ(refused.rfind("No. 3 D.B. tank port: " + over, 0), 0u) << refused;
    // One row of the two fits the book's tank: worked, with no note on it.
    Json one = list;
    one["operations"] = Json::array({row});
    EXPECT_FALSE(says(solve("P-LIST-FSM", one), "more than it can contain"));

    // The loll unit works the condition, with the book's capacity in its note.
    const Json loll = {{"ship", "A"}, {"displacement_t", 14101.0}, {"kg_m", 7.6},
                       {"weights", {{{"name", "No. 3 D.B. tank port"}, {"w_t", 120.0}, {"kg_m", 0.73}},
                                    {{"name", "No. 3 D.B. tank port"}, {"w_t", 120.0}, {"kg_m", 0.73}}}}};
    const Json r = solve("P-LOLL", loll);
    EXPECT_TRUE(says(r, "No. 3 D.B. tank port, its 2 rows taken together: " + over)) << r.dump();
    Json single = loll;
    single["weights"] = Json::array({loll["weights"][0]});
    EXPECT_FALSE(says(solve("P-LOLL", single), "more than it can contain"));
}

// Past the small-angle limit of 10 degrees every route that works a list by
// its tangent quotes it with the sentence that the formula is stretched
// there. 330 t at Kg 7.0, 840 t m to starboard, W 14 431 t, KM 8.16: on KG
// 7.97, KG (14101 x 7.97 + 330 x 7.0) / 14431 = 7.9478, GM 0.2122, list
// arctan(840 / (14431 x 0.2122)) = 15.34 degrees; on KG 7.6, GM 0.5737 and
// 5.79 degrees, with no such sentence.
TEST_F(LollCondition, AListPastTheSmallAngleLimitCarriesItsSentence)
{
    const Json weights = {{{"name", "cargo"}, {"w_t", 330.0}, {"kg_m", 7.0}, {"tcg_m", 840.0 / 330.0}}};
    const Json given = {{"displacement_t", 14101.0}, {"km_m", 8.16}, {"kg_m", 7.6}, {"weights", weights}};
    for (const char* id : {"P-LIST-DISTRIB", "P-LIST-FSM"}) {
        SCOPED_TRACE(id);
        const Json low = solve(id, with(given, {{"kg_m", 7.97}}));
        EXPECT_GT(figure(low, "list_deg"), 10.0);
        EXPECT_TRUE(says(low, "degrees is beyond the range where tan(list) = GG1/GM is defensible"));
        const Json high = solve(id, given);
        EXPECT_LT(figure(high, "list_deg"), 10.0);
        EXPECT_FALSE(says(high, "is beyond the range where"));
    }
}

// Every number a solve publishes, by its key.
std::map<std::string, double> numbers_of(const Json& r)
{
    std::map<std::string, double> out;
    for (const auto& [key, value] : r.items()) {
        if (value.is_number()) {
            out[key] = value.get<double>();
        }
    }
    return out;
}

// A slack tank stated by the second moment of its surface is one figure
// under every name, in a row of the list, loll and GZ units and among the
// question's own figures: each name gives the answer its first name gives.
// A row of 150 t at Kg 0.6 with i 557 m4 of RD 0.95 is 557 x 0.95 = 529.15
// t m of free surface in every unit (KGM-A07's fuel row).
TEST_F(LollCondition, ATankStatedByItsInertiaIsOneFigureUnderEveryName)
{
    const char* row_names[] = {"tabulated_fsm_tm", "tabulated_fsm_m4", "tabulated_fsm_fw_m4", "fsm_m4",
                               "inertia_m4",       "moment_of_inertia_m4", "fsm_fw_tm",       "i_m4",
                               "fsm_inertia_m4",   "tank_i_m4",            "tank_inertia_m4",
                               "free_surface_moment_of_inertia_m4", "tabulated_i_m4", "i_mom_m4"};
    const char* top_names[] = {"fsm_created_m4", "fsm_m4", "free_surface_moment_of_inertia_m4", "fsm_inertia_m4",
                               "tank_i_m4",      "moment_of_inertia_m4", "tank_inertia_m4", "i_m4", "inertia_m4"};
    const auto fuel = [](const char* name) {
        return Json{{"name", "No. 4 D.B. fuel"}, {"w_t", 150.0}, {"kg_m", 0.6}, {name, 557.0}, {"liquid_rd", 0.95}};
    };
    struct Unit {
        const char* id;
        std::function<Json(const char*)> given;  // the question with the tank under a name
        const char* fsm_key;                     // where the free surface shows
        double fsm_tm;
        bool top;
    };
    const Json ship = {{"ship", "A"}, {"displacement_t", 9500.0}, {"kg_m", 8.4}};
    const Unit units[] = {
        {"P-LIST-FSM", [&](const char* n) { return with(ship, {{"weights", Json::array({fuel(n)})}}); }, "fsm_tm",
         529.15, false},
        {"P-LOLL", [&](const char* n) { return with(ship, {{"weights", Json::array({fuel(n)})}}); }, "fsm_tm",
         529.15, false},
        {"P-KG-MOMENTS", [&](const char* n) { return with(ship, {{"loaded", Json::array({fuel(n)})}}); },
         "fsm_tm", 529.15, false},
        // The question's own tank: GZC-A05's 2440 m4 of RD 1.025, 2501.0 t m.
        {"P-GZ-CRIT",
         [](const char* n) {
             return Json{{"ship", "A"}, {"displacement_t", 15500.0}, {"kg_m", 7.6}, {n, 2440.0},
                         {"ballast_rd", 1.025}, {"water_rd", 1.025}};
         },
         "fsm_tm", 2501.0, true},
        // The free surface the question's operation creates, 600 m4 of RD
        // 1.025: 615.0 t m in the condition after the initial one.
        {"P-LIST-FSM",
         [&](const char* n) {
             return with(ship, {{n, 600.0}, {"liquid_rd", 1.025},
                                {"weights", Json::array({{{"name", "cargo"}, {"w_t", 100.0}, {"kg_m", 5.0}}})}});
         },
         "fsm_tm", 615.0, true},
    };
    for (const Unit& unit : units) {
        const auto& names = unit.top ? std::vector<const char*>(std::begin(top_names), std::end(top_names))
                                     : std::vector<const char*>(std::begin(row_names), std::end(row_names));
        const Json first = solve(unit.id, unit.given(names.front()));
        EXPECT_NEAR(figure(first, unit.fsm_key), unit.fsm_tm, 0.05) << unit.id;
        for (const char* name : names) {
            SCOPED_TRACE(std::string(unit.id) + " with " + name);
            EXPECT_EQ(numbers_of(solve(unit.id, unit.given(name))), numbers_of(first));
        }
    }
}

// The list unit's initial condition carries a free-surface moment stated
// for her as she lies, and every later figure is formed from it. W 10 000 t,
// KM 8.0, KG 7.0 solid, FSM 1000 t m: FSC 0.100, GM 8.0 - 7.1 = 0.900 m in
// the initial stage (once 1.000, on the solid KG), the initial list of 2
// degrees to port 10000 x 0.900 x tan 2 = 314.3 t m (once 349.2); 100 t
// loaded at Kg 7.0 on the centreline: KG solid 7.0, FSC 1000 / 10100 =
// 0.0990, GM 0.9010 and tan(list) = 314.3 / (10100 x 0.9010): 1.98 degrees.
// Stated as her fluid KG 7.1 the same ship is the same ship (once the
// moment counted twice after the initial condition: KG 7.199).
TEST_F(LollCondition, TheListUnitsInitialConditionCarriesTheStatedFreeSurface)
{
    const Json given = {{"displacement_t", 10000.0}, {"km_m", 8.0}, {"kg_m", 7.0}, {"fsm_tm", 1000.0},
                        {"initial_list_deg", 2.0}, {"list_side", "port"},
                        {"weights", {{{"name", "cargo"}, {"w_t", 100.0}, {"kg_m", 7.0}, {"tcg_m", 0.0}}}}};
    const Json r = solve("P-LIST-FSM", given);
    EXPECT_NEAR(figure(r, "gm_initial_m"), 0.9, 1e-9);
    EXPECT_NEAR(figure(r, "gm_solid_initial_m"), 1.0, 1e-9);
    // The GM the initial stage prints is the one the initial condition and
    // its listing moment are worked on.
    EXPECT_NEAR(figure(r, "initial_gm_m"), figure(r, "gm_initial_m"), 1e-12);
    EXPECT_NEAR(figure(r, "initial_listing_moment_tm"), 10000.0 * 0.9 * std::tan(2.0 * M_PI / 180.0), 1e-6);
    EXPECT_NEAR(figure(r, "kg_fluid_m"), 7.0 + 1000.0 / 10100.0, 1e-9);
    EXPECT_NEAR(figure(r, "list_deg"), 1.98, 0.005);

    const Json fluid = solve("P-LIST-FSM", with(given, {{"kg_m", nullptr}, {"kg_fluid_m", 7.1}}));
    for (const char* key : {"gm_initial_m", "initial_listing_moment_tm", "kg_fluid_m", "list_deg"}) {
        SCOPED_TRACE(key);
        EXPECT_NEAR(figure(fluid, key), figure(r, key), 1e-9);
    }
}

// The loll unit's initial stage prints the GM she lies with when a free
// surface is stated, beside the solid one, and the routes start from it.
// Ship A at 14 101 t, KM 8.16, KG 7.6, FSM 1500 t m: FSC 0.1064, GM solid
// 0.5600, fluid 0.4536 (once 0.5600 alone), the GM before the lift.
// With a weight loaded and an initial list of 2 degrees to starboard the
// list from the weights takes 14101 x 0.4536 x tan 2 = 223.4 t m for her
// initial list (once 275.8, on the solid GM).
TEST_F(LollCondition, TheLollUnitsInitialGmIsTheGmSheLiesWith)
{
    const double fsc = 1500.0 / 14101.0;
    const Json lift = solve("P-LIST-DERRICK", with(DERRICK_A01, {{"fsm_tm", 1500.0}}));
    EXPECT_NEAR(figure(lift, "gm_initial_m"), 8.16 - 7.6 - fsc, 1e-9);
    EXPECT_NEAR(figure(lift, "gm_solid_initial_m"), 8.16 - 7.6, 1e-9);
    EXPECT_NEAR(figure(lift, "gm_initial_m"), figure(lift, "gm_before_lift_m"), 1e-12);
    EXPECT_TRUE(says(lift, "GM (initial, fluid) = GM_solid - FSC"));
    // No free surface: one GM, as before.
    const Json plain = solve("P-LIST-DERRICK", DERRICK_A01);
    EXPECT_NEAR(figure(plain, "gm_initial_m"), 8.16 - 7.6, 1e-9);
    EXPECT_FALSE(plain.contains("gm_solid_initial_m"));

    const Json listed = {{"ship", "A"}, {"displacement_t", 14101.0}, {"kg_m", 7.6}, {"fsm_tm", 1500.0},
                         {"initial_list_deg", 2.0}, {"list_side", "starboard"},
                         {"weights", {{{"name", "cargo"}, {"w_t", 0.001}, {"kg_m", 7.6}, {"tcg_m", 0.0}}}}};
    const Json r = solve("P-LOLL", listed);
    EXPECT_TRUE(says(r, "223.4 t m to starboard")) << r.dump();
}

// One reader takes a slack tank stated by its dimensions for the list unit
// and the loll unit alike: the second moment each publishes is the same for
// every way of stating it. A tank 15 x 16 m is 15 x 16^3 / 12 = 5120 m4
// whole; in three compartments by longitudinal bulkheads 5120 / 9 = 568.89
// m4; bulkheads across the ship leave it whole, 5120 m4 (the loll unit once
// divided it by 9 whatever the plane).
TEST_F(LollCondition, OneReaderTakesATankByItsDimensionsForEveryUnit)
{
    struct Case {
        const char* what;
        Json tank;  // in the tank's own mapping
        Json top;   // among the question's own figures
        double inertia_m4;
    };
    const Case cases[] = {
        {"whole", {{"length_m", 15.0}, {"breadth_m", 16.0}}, Json::object(), 5120.0},
        {"three compartments", {{"length_m", 15.0}, {"breadth_m", 16.0}, {"subdivisions", 3}}, Json::object(),
         5120.0 / 9.0},
        {"two bulkheads on the question", {{"length_m", 15.0}, {"breadth_m", 16.0}}, {{"longitudinal_bulkheads", 2}},
         5120.0 / 9.0},
        {"the tank's own names on the question", Json::object(),
         {{"tank_length_m", 15.0}, {"tank_breadth_m", 16.0}, {"n_compartments", 3}}, 5120.0 / 9.0},
        {"divided across the ship",
         {{"length_m", 15.0}, {"breadth_m", 16.0}, {"subdivisions", 3}, {"subdivision_plane", "transverse"}},
         Json::object(), 5120.0},
    };
    const Json ship = {{"ship", "A"}, {"displacement_t", 12267.0}, {"kg_m", 7.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json loll = with(ship, c.top);
        Json list = with(ship, c.top);
        if (!c.tank.empty()) {
            loll["tank"] = with(c.tank, {{"liquid_rd", 1.025}});
            list["db_tank"] = c.tank;
        }
        list["ballast_rd"] = 1.025;
        EXPECT_NEAR(figure(solve("P-FSE", loll), "inertia_m4"), c.inertia_m4, 1e-6);
        EXPECT_NEAR(figure(solve("P-LIST-FSM", list), "inertia_m4"), c.inertia_m4, 1e-6);
    }
    // No tank has fewer than one compartment, in either unit.
    for (const char* id : {"P-FSE", "P-LIST-FSM"}) {
        SCOPED_TRACE(id);
        const Json none = with(ship, {{std::string(id) == "P-FSE" ? "tank" : "db_tank",
                                       {{"length_m", 15.0}, {"breadth_m", 16.0}, {"subdivisions", 0.5}}}});
        EXPECT_NE(refusal(id, none).find("compartment"), std::string::npos) << refusal(id, none);
    }
}

}  // namespace
