// The figures the inclining, turning, roll-on/roll-off and wind questions
// read, each through its row of the table: a figure no ship can have, one so
// small or so large it means nothing, and one that is not a number at all
// are refused by a sentence naming the figure, on each type's worked example.

#include "stability/errors.h"
#include "stability/json.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/stages.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace stability;

namespace {

class SpecialFigures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

/// A type's worked example, as the catalogue holds it.
Json example(const std::string& problem)
{
    std::ifstream in(testsupport::source_data_dir() / "examples.json", std::ios::binary);
    return Json::parse(in).at("examples").at(problem).at("given");
}

/// The refusal a solve ends in, or the empty text when it is answered.
std::string refusal(const std::string& problem, const Json& given)
{
    try {
        solve(problem, given);
    } catch (const EngineError& error) {
        return error.what();
    }
    return {};
}

struct Figure {
    const char* problem;
    const char* pointer;                         // where the figure stands in the worked example
    const char* named;                           // how the refusal names it
    std::function<void(Json&)> setup = nullptr;  // what the example needs for the figure to be read
};

// Each numeric figure the types read, on its worked example. At 1e-300 a
// figure whose range takes in zero (an item's Kg at the keel, its weight or
// free surface, a free-surface correction, a bilge keel area, a GZ ordinate)
// is refused as nearer zero than any figure a question prints; the others
// by their rows' lower ends.
const std::vector<Figure>& figures()
{
    auto slack_tank = [](Json& g) { g["slack_tank"] = {{"length_m", 12}, {"breadth_m", 10}, {"rd", 1.025}}; };
    auto relocated = [](Json& g) { g["lifeboat_to_relocate"] = {{"w_t", 3}, {"from_kg_m", 12.0}, {"to_kg_m", 14.0}}; };
    auto boiler = [](Json& g) { g["boiler_water"] = {{"w_t", 20}, {"kg_m", 4.0}, {"fsm_tm", 30}}; };
    auto reverse = [](Json& g) {
        g.erase("radius_m");
        g["heel_deg"] = 3.0;
    };
    static const std::vector<Figure> all = {
        {"P-INCLINE", "/displacement_t", "displacement_t"},
        {"P-INCLINE", "/incl_weight_t", "incl_weight_t"},
        {"P-INCLINE", "/shift_m", "shift_m"},
        {"P-INCLINE", "/pendulum_length_m", "pendulum_length_m"},
        {"P-INCLINE", "/deflection_m", "deflection_m"},
        {"P-INCLINE", "/km_m", "km_m"},
        {"P-INCLINE", "/gm_m", "gm_m"},
        {"P-INCLINE", "/water_rd", "water_rd"},
        {"P-INCLINE", "/slack_tank/length_m", "slack_tank.length_m", slack_tank},
        {"P-INCLINE", "/slack_tank/breadth_m", "slack_tank.breadth_m", slack_tank},
        {"P-INCLINE", "/slack_tank/rd", "slack_tank.rd", slack_tank},
        {"P-TURN", "/draught_m", "draught_m"},
        {"P-TURN", "/kg_m", "kg_m"},
        {"P-TURN", "/speed_kn", "speed_kn"},
        {"P-TURN", "/radius_m", "radius_m"},
        {"P-TURN", "/turning_circle_diameter_m", "turning_circle_diameter_m"},
        {"P-TURN", "/km_m", "km_m"},
        {"P-TURN", "/kb_m", "kb_m"},
        {"P-TURN", "/beam_m", "beam_m"},
        {"P-TURN", "/displacement_t", "displacement_t"},
        {"P-TURN", "/nautical_mile_m", "nautical_mile_m"},
        {"P-TURN", "/g", "g"},
        {"P-TURN", "/depth_of_water_m", "depth_of_water_m"},
        {"P-TURN", "/heel_deg", "heel_deg", reverse},
        {"P-ROLL-RO", "/displacement_t", "displacement_t"},
        {"P-ROLL-RO", "/kg_m", "kg_m"},
        {"P-ROLL-RO", "/km_m", "km_m"},
        {"P-ROLL-RO", "/draught_even_keel_m", "draught_even_keel_m"},
        {"P-ROLL-RO", "/deck/length_m", "deck.length_m"},
        {"P-ROLL-RO", "/deck/width_m", "deck.width_m"},
        {"P-ROLL-RO", "/deck/depth_of_water_m", "deck.depth_of_water_m"},
        {"P-ROLL-RO", "/deck/height_above_keel_m", "deck.height_above_keel_m"},
        {"P-ROLL-RO", "/deck/water_rd", "deck.water_rd"},
        {"P-ROLL-RO", "/water_rd", "water_rd"},
        {"P-WIND", "/displacement_t", "displacement_t"},
        {"P-WIND", "/kg_m", "kg_m"},
        {"P-WIND", "/draught_m", "draught_m"},
        {"P-WIND", "/windage_area_m2", "windage_area_m2"},
        {"P-WIND", "/centroid_above_waterline_m", "centroid_above_waterline_m"},
        {"P-WIND", "/wind_pressure_kg_per_m2", "wind_pressure_kg_per_m2"},
        {"P-WIND", "/gust_factor", "gust_factor"},
        {"P-WIND", "/wind_heeling_moment_tm", "wind_heeling_moment_tm"},
        {"P-WIND", "/km_m", "km_m"},
        {"P-WIND-IMO", "/displacement_t", "displacement_t"},
        {"P-WIND-IMO", "/draught_moulded_m", "draught_moulded_m"},
        {"P-WIND-IMO", "/km_m", "km_m"},
        {"P-WIND-IMO", "/kg_solid_m", "kg_solid_m"},
        {"P-WIND-IMO", "/breadth_moulded_m", "breadth_moulded_m"},
        {"P-WIND-IMO", "/waterline_length_m", "waterline_length_m"},
        {"P-WIND-IMO", "/projected_lateral_area_m2", "projected_lateral_area_m2"},
        {"P-WIND-IMO", "/zcg_lateral_area_m", "zcg_lateral_area_m"},
        {"P-WIND-IMO", "/wind_pressure_pa", "wind_pressure_pa"},
        {"P-WIND-IMO", "/g_m_s2", "g_m_s2"},
        {"P-WIND-IMO", "/x1", "x1"},
        {"P-WIND-IMO", "/x2", "x2"},
        {"P-WIND-IMO", "/k", "k"},
        {"P-WIND-IMO", "/s", "s"},
        {"P-WIND-IMO", "/angle_deck_edge_immersion_deg", "angle_deck_edge_immersion_deg"},
        {"P-WIND-IMO", "/angle_of_downflooding_deg", "angle_of_downflooding_deg"},
        {"P-INCLINE", "/items/0/w_t", "items[1].w_t"},
        {"P-INCLINE", "/items/0/kg_m", "items[1].kg_m"},
        {"P-INCLINE", "/items/1/fsm_tm", "items[2].fsm_tm"},
        {"P-INCLINE", "/to_be_fitted/0/kg_m", "to_be_fitted[1].kg_m"},
        {"P-INCLINE", "/lifeboat_to_relocate/w_t", "lifeboat_to_relocate.w_t", relocated},
        {"P-INCLINE", "/lifeboat_to_relocate/from_kg_m", "lifeboat_to_relocate.from_kg_m", relocated},
        {"P-INCLINE", "/lifeboat_to_relocate/to_kg_m", "lifeboat_to_relocate.to_kg_m", relocated},
        {"P-INCLINE", "/boiler_water/fsm_tm", "boiler_water.fsm_tm", boiler},
        {"P-WIND-IMO", "/fsc_m", "fsc_m"},
        {"P-WIND-IMO", "/bilge_keel_area_m2", "bilge_keel_area_m2"},
        {"P-WIND-IMO", "/gz_curve/10", "gz_curve.10"},
    };
    return all;
}

void expect_refused_naming(const Figure& f, double value)
{
    Json given = example(f.problem);
    if (f.setup) {
        f.setup(given);
    }
    ASSERT_TRUE(refusal(f.problem, given).empty())
        << f.problem << " " << f.pointer << ": " << refusal(f.problem, given);
    given[Json::json_pointer(f.pointer)] = value;
    const std::string said = refusal(f.problem, given);
    EXPECT_NE(said.find(std::string(f.named) + " = "), std::string::npos)
        << f.problem << " " << f.pointer << " = " << value << ": " << (said.empty() ? "worked" : said);
}

}  // namespace

TEST_F(SpecialFigures, TinyAndHugeFiguresAreRefusedNamingThem)
{
    for (const Figure& f : figures()) {
        expect_refused_naming(f, 1e-300);
        expect_refused_naming(f, 1e300);
    }
    Json tiny = example("P-INCLINE");
    tiny["items"][0]["kg_m"] = 1e-300;
    EXPECT_EQ(refusal("P-INCLINE", tiny), "P-INCLINE cannot work items[1].kg_m = 1e-300 m as a Kg: it is nearer zero "
                                          "than 0.0001 m and not zero, which no question prints");
    // Zero itself is a figure they may take: a weight at the keel, no free
    // surface, no bilge keels.
    Json zero = example("P-WIND-IMO");
    zero["bilge_keel_area_m2"] = 0;
    EXPECT_EQ(refusal("P-WIND-IMO", zero), "");
    Json keel = example("P-INCLINE");
    keel["items"][2]["kg_m"] = 0.0;
    keel["items"][2]["fsm_tm"] = 0;
    EXPECT_EQ(refusal("P-INCLINE", keel), "");
}

TEST_F(SpecialFigures, TheSpeedAndGravityOfATurnHaveRangesUnderEveryName)
{
    struct Case {
        const char* name;
        double value;
        const char* said;
    };
    // TURN-A01 at 1e6 knots: v = 1e6 x 1852 / 3600 = 514 444 m/s, and
    // tan(heel) = 514444^2 x BG / (9.81 x 450 x GM) is some 1e8, a heel of
    // 89.9999996 degrees; g of 0.5 m/s2 would make the heel twenty times the
    // true tangent. Both are refused before the turn is worked.
    const Case cases[] = {
        {"speed_knots", 1e6,
         "speed_knots = 1000000.0 kn cannot be a ship's speed: no ship in these questions makes more than 40 knots"},
        {"speed_kts", -2.0, "speed_kts = -2.0 kn cannot be a ship's speed: a ship's speed is not below zero"},
        {"speed_kt", 41.0, "speed_kt = 41.0 kn cannot be a ship's speed"},
        {"g_m_per_s2", 0.5,
         "g_m_per_s2 = 0.5 m/s2 cannot be the acceleration of gravity: gravity at the earth's surface lies from 9.78 "
         "to 9.83 m/s2"},
        {"g", 10.0, "g = 10.0 m/s2 cannot be the acceleration of gravity"},
        {"nm_m", 2000.0, "nm_m = 2000.0 m cannot be a nautical mile: no mile in use is longer than the sea mile"},
    };
    for (const Case& c : cases) {
        Json given = example("P-TURN");
        if (std::string(c.name).rfind("speed", 0) == 0) {
            given.erase("speed_kn");  // so that the speed is read under the other name
        }
        given[c.name] = c.value;
        const std::string said = refusal("P-TURN", given);
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << c.name << ": " << said;
    }
    // The speed the turn squares is rounded to the hundredth of a m/s: one
    // that rounds to nothing is no turn. 0.005 kn x 1852 / 3600 = 0.0026 m/s.
    Json crawl = example("P-TURN");
    crawl["speed_kn"] = 0.005;
    EXPECT_EQ(
        refusal("P-TURN", crawl).rfind("P-TURN needs a speed to turn at: speed_kn = 0.005 kn is under 0.01 m/s", 0), 0u)
        << refusal("P-TURN", crawl);
    // TURN-A01 in reverse at 8.23 m/s: r = 8.23^2 x lever / (9.81 x GM x tan(heel)).
    // At 0.01 degrees, tan 0.000175, that is 39.5 km for each metre of lever
    // over a metre of GM; at 89.9 degrees, tan 573, 1.2 cm: neither is a turn.
    Json slight = example("P-TURN");
    slight.erase("radius_m");
    slight["heel_deg"] = 0.01;
    EXPECT_EQ(refusal("P-TURN", slight).rfind("P-TURN in reverse finds no turn for heel_deg = 0.01 deg", 0), 0u)
        << refusal("P-TURN", slight);
    EXPECT_NE(refusal("P-TURN", slight).find("no ship turns on a circle 20 km across"), std::string::npos);
    slight["heel_deg"] = 89.9;
    EXPECT_NE(refusal("P-TURN", slight).find("no ship turns on a circle less than twice her length"), std::string::npos)
        << refusal("P-TURN", slight);
}

TEST_F(SpecialFigures, AFigureThatIsNotANumberIsRefusedNamingIt)
{
    struct Case {
        const char* problem;
        const char* pointer;
        Json value;
        const char* said;
    };
    const Case cases[] = {
        {"P-TURN", "/speed_kn", "16 knots", "speed_kn = \"16 knots\" cannot be a ship's speed: it must be a number"},
        {"P-TURN", "/radius_m", nullptr, "radius_m = null cannot be a turning radius: it must be a number"},
        {"P-INCLINE", "/deflection_m", true, "deflection_m = true cannot be a deflection: it must be a number"},
        {"P-INCLINE", "/items/2/kg_m", "0.65", "items[3].kg_m = \"0.65\" cannot be a Kg: it must be a number"},
        {"P-ROLL-RO", "/deck/width_m", Json::array({18}),
         "deck.width_m = [18] cannot be a breadth of the deck: it must be a number"},
        {"P-WIND", "/windage_area_m2", "abc",
         "windage_area_m2 = \"abc\" cannot be a windage area: it must be a number"},
        {"P-WIND-IMO", "/k", "0.99", "k = \"0.99\" cannot be the factor k: it must be a number"},
    };
    for (const Case& c : cases) {
        Json given = example(c.problem);
        given[Json::json_pointer(c.pointer)] = c.value;
        const std::string said = refusal(c.problem, given);
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << c.problem << " " << c.pointer << ": " << said;
    }
}

TEST_F(SpecialFigures, AnInclinedItemNamedWithoutAWeightIsRefusedNamingIt)
{
    // INCL-A01's "No. 3 DB ballast" without its 35 t cannot be taken off:
    // the lightship would keep 35 t at Kg 0.65 m and its 180 t m of free
    // surface that the question means to remove.
    Json given = example("P-INCLINE");
    given["items"][2].erase("w_t");
    EXPECT_EQ(refusal("P-INCLINE", given),
              "P-INCLINE needs the weight of items[3] (No. 3 DB ballast): items[3].w_t is not stated, so it can be "
              "neither taken off nor put on");

    Json boiler = example("P-INCLINE");
    boiler["boiler_water"] = {{"kg_m", 4.0}, {"fsm_tm", 30}};
    EXPECT_EQ(refusal("P-INCLINE", boiler).rfind("P-INCLINE needs the weight of boiler_water:", 0), 0u)
        << refusal("P-INCLINE", boiler);

    // Named by its place in the list, whatever stands before it.
    Json placed = example("P-INCLINE");
    placed["to_be_fitted"] = Json::array({"a spare anchor", {{"name", "rescue boat"}, {"kg_m", 15.6}}});
    EXPECT_EQ(refusal("P-INCLINE", placed).rfind("P-INCLINE needs the weight of to_be_fitted[2] (rescue boat):", 0), 0u)
        << refusal("P-INCLINE", placed);

    // An entry that names nothing and weighs nothing is no item.
    Json blank = example("P-INCLINE");
    blank["to_be_fitted"].push_back({{"kg_m", 9.0}});
    EXPECT_EQ(refusal("P-INCLINE", blank), "");
}

namespace {

std::vector<std::string> unused_notes(const Json& out)
{
    return testsupport::notes_containing(out, " is not used by this type.");
}

}  // namespace

TEST_F(SpecialFigures, EveryNameTheTypesReadIsNotedAsRead)
{
    // Each worked example states only what its type reads.
    for (const char* problem : {"P-INCLINE", "P-TURN", "P-ROLL-RO", "P-WIND", "P-WIND-IMO"}) {
        EXPECT_EQ(unused_notes(solve(problem, example(problem))), std::vector<std::string>{}) << problem;
    }
    // The deck's own names (its breadth_m is also a tank's name elsewhere)
    // and those stated apart are read; a name of another type is not.
    Json deck = example("P-ROLL-RO");
    deck["deck"] = {{"length_m", 40},
                    {"breadth_m", 20},
                    {"depth_of_water_m", 0.2},
                    {"height_above_keel_m", 10.0},
                    {"water_rd", 1.0}};
    deck["lbp_m"] = 150.0;
    EXPECT_EQ(unused_notes(solve("P-ROLL-RO", deck)), std::vector<std::string>{"lbp_m is not used by this type."});
    // Every list of weights the inclining experiment names is read, each
    // item's figures with it; a KM stated leaves the book unread, and the
    // ship's name is read all the same, to tell a book from a name that is
    // no book.
    Json incline = example("P-INCLINE");
    incline["deductibles"] = Json::array({{{"name", "ballast"}, {"mass_t", 20}, {"vcg_m", 0.7}, {"fsm", 40}}});
    incline["on_board"] = Json::array({{{"name", "stores"}, {"weight_t", 2}, {"kg", 9.0}, {"keep", true}}});
    EXPECT_EQ(unused_notes(solve("P-INCLINE", incline)), std::vector<std::string>{});
    incline["km_m"] = 8.0;
    EXPECT_EQ(unused_notes(solve("P-INCLINE", incline)), std::vector<std::string>{});
}

// The floors of a wind heeling moment and of the angles of flooding and of
// deck edge immersion are their rows' ranges, judged under every name before
// any solver reads the figure: a wind moment is zero (no wind) or at least
// 1 t m, an angle at least a degree.
TEST_F(SpecialFigures, TheWindMomentAndTheAnglesHaveTheirFloorsUnderEveryName)
{
    struct Case {
        const char* problem;
        const char* name;
        double value;
        const char* said;  // the start of the refusal; empty: answered
    };
    const Case cases[] = {
        {"P-WIND", "wind_heeling_moment_tm", 0.5,
         "wind_heeling_moment_tm = 0.5 t m cannot be a wind heeling moment: it is zero for no wind, or at least 1 t "
         "m, as a moment so slight heels no ship"},
        {"P-WIND", "wind_heeling_moment_tm", -1.0, "wind_heeling_moment_tm = -1.0 t m cannot be a wind heeling "},
        {"P-WIND", "wind_heeling_moment_tm", 0.0, ""},
        {"P-WIND", "wind_heeling_moment_tm", 1.0, ""},
        {"P-WIND-IMO", "angle_of_downflooding_deg", 0.5, "angle_of_downflooding_deg = 0.5 deg cannot be an angle of "
                                                         "flooding: "},
        {"P-WIND-IMO", "angle_of_flooding_deg", 0.5, "angle_of_flooding_deg = 0.5 deg cannot be an angle of "
                                                     "flooding: "},
        {"P-WIND-IMO", "angle_of_downflooding_deg", 1.0, ""},
        {"P-GRAIN-KN", "theta_f_deg", 0.5,
         "theta_f_deg = 0.5 deg cannot be an angle of flooding: water floods in at an angle of heel, at least 1 "
         "degree"},
        {"P-GRAIN-KN", "theta_f_deg", 0.0,
         "theta_f_deg = 0.0 deg cannot be an angle of flooding: water floods in at an angle of heel, at least 1 "
         "degree"},
        {"P-GRAIN-KN", "angle_of_flooding_deg", 0.5, "angle_of_flooding_deg = 0.5 deg cannot be an angle of "
                                                     "flooding: "},
        {"P-GRAIN-KN", "theta_de_deg", 0.9,
         "theta_de_deg = 0.9 deg cannot be an angle of deck edge immersion: no deck edge is awash with her upright"},
        {"P-GRAIN-KN", "angle_deck_edge_immersion_deg", 0.9, "angle_deck_edge_immersion_deg = 0.9 deg cannot be an "
                                                             "angle of deck edge immersion: "},
        {"P-GRAIN-KN", "theta_f_deg", 35.0, ""},
    };
    for (const Case& c : cases) {
        Json given = example(c.problem);
        given[c.name] = c.value;
        const std::string said = refusal(c.problem, given);
        if (*c.said == '\0') {
            EXPECT_EQ(said, "") << c.problem << " " << c.name << " = " << c.value;
        } else {
            EXPECT_EQ(said.rfind(c.said, 0), 0u) << c.problem << " " << c.name << " = " << c.value << ": " << said;
        }
    }
}
