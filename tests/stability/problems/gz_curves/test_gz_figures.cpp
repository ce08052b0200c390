// The unit's figures as its rows of the table read them: the free surface,
// however it is stated, is one figure in every type; a figure no ship can
// have, however small or large, is refused naming it; a figure that is not a
// number, or an item without its weight, is refused rather than passed over.

#include "gz_fixture.h"

#include "stability/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gztest::GZFamily;
using stability::Json;
using stability::ValueError;
using testsupport::line_ref;
using testsupport::stage_ref;

class GZFigures : public GZFamily {
protected:
    /// The result of a solve, or the sentence it was refused with.
    static std::string refusal(const std::string& problem, const Json& given)
    {
        try {
            (void)stability::solve(problem, given);
        } catch (const stability::EngineError& error) {
            return error.what();
        }
        return "";
    }

    static Json with(Json given, const std::string& pointer, const Json& value)
    {
        given[Json::json_pointer(pointer)] = value;
        return given;
    }

    static Json without(Json given, const std::string& name)
    {
        given.erase(name);
        return given;
    }
};

// The worked examples of the unit's types.
const Json GZ_CRIT = {{"ship", "A"}, {"displacement_t", 14250}, {"kg_m", 7.45}, {"fsm_tm", 1200}, {"water_rd", 1.025}};
const Json KG_MOMENTS = {{"ship", "A"},
                         {"water_rd", 1.025},
                         {"displacement_t", 12000},
                         {"kg_m", 7.8},
                         {"loaded",
                          {{{"name", "cargo"}, {"w_t", 1500}, {"kg_m", 6.5}},
                           {{"name", "cargo tween deck"}, {"w_t", 800}, {"kg_m", 9.1}},
                           {{"tank", "No. 3 D.B. tank centre"}, {"w_t", 180}, {"kg_m", 0.6}, {"liquid_rd", 0.95}}}},
                         {"discharged", {{{"name", "cargo lower hold"}, {"w_t", 300}, {"kg_m", 2.1}}}}};
// KGG-A10: 10800 t at KG 7.85 m with 500 t m of free surface.
const Json KG_GM = {{"ship", "A"},   {"displacement_t", 10800}, {"kg_m", 7.85},
                    {"fsm_tm", 500}, {"cargo_kg_m", 10.1},      {"gm_required_m", 0.35}};
const Json KG_SOLVE_X = {{"ship", "A"},
                         {"displacement_t", 12000},
                         {"kg_m", 7.5},
                         {"deck_cargo_kg_m", 11.5},
                         {"water_absorption_pct", 12},
                         {"required_arrival_gm_m", 0.3},
                         {"km_constant", true}};
const Json TIMBER = {{"ship", "A"},          {"displacement_t", 11500}, {"kg_m", 7.6},
                     {"timber_kg_m", 11.2},  {"required_gm_m", 0.2},    {"consumed_on_passage_t", 250},
                     {"consumed_kg_m", 0.7}, {"fsm_increase_tm", 300}};
const Json MAXKG = {{"ship", "A"},
                    {"displacement_t", 9000},
                    {"kg_m", 8.3},
                    {"loaded",
                     {{{"name", "cargo lower hold"}, {"w_t", 2600}, {"kg_m", 5.4}},
                      {{"name", "cargo tween deck"}, {"w_t", 900}, {"kg_m", 9.3}},
                      {{"name", "fuel oil"}, {"w_t", 350}, {"kg_m", 0.7}, {"fsm_tm", 420}}}}};
const Json STAGES = {{"gm_m", 0.45}};
const Json SIMPSON = {{"ordinates_m", {0, 0.18, 0.42, 0.68, 0.85}}};

TEST_F(GZFigures, TheFreeSurfaceIsOneFigureUnderEachOfItsNamesInEveryType)
{
    // KGG-A10 by hand: KG fluid at x = 0 is (10800 x 7.85 + 500) / 10800 =
    // 85280 / 10800 = 7.8963 m, and the GM of 0.35 m on arrival is met at
    // x = 483.67 t. Without the 500 t m the first trial reads KG 7.8500.
    const Json a10 = run("P-KG-GM", KG_GM);
    EXPECT_EQ(line_ref(stage_ref(a10, "solve"), "Try x = 0 t").at("expression"),
              "KM 8.4110 at 10800.0 t - KG_fluid 7.8963");
    EXPECT_NEAR(a10.at("weight_to_load_t").get<double>(), 483.67, 0.005);
    EXPECT_EQ(line_ref(stage_ref(run("P-KG-GM", without(KG_GM, "fsm_tm")), "solve"), "Try x = 0 t").at("expression"),
              "KM 8.4110 at 10800.0 t - KG_fluid 7.8500");

    // The question's own free surface: the same answer under every name of
    // the moment, in every type that reads one.
    struct Case {
        const char* problem;
        Json given;
    };
    const Case cases[] = {
        {"P-GZ-CRIT", GZ_CRIT},
        {"P-KG-GM", KG_GM},
        {"P-KG-MOMENTS", with(KG_MOMENTS, "/fsm_tm", 500)},
        {"P-TIMBER", TIMBER},
        {"P-MAXKG", with(MAXKG, "/fsm_tm", 500)},
        {"P-KG-SOLVE-X", with(KG_SOLVE_X, "/fsm_tm", 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        Json given = c.given;
        if (!given.contains("fsm_tm")) {
            given["fsm_tm"] = 500;
        }
        const Json stated = run(c.problem, given);
        EXPECT_NE(stated, run(c.problem, without(given, "fsm_tm"))) << "the moment counts";
        for (const char* name : {"fsm_total_tm", "fsm_departure_tm", "free_surface_moment_tm"}) {
            SCOPED_TRACE(name);
            Json renamed = without(given, "fsm_tm");
            renamed[name] = given.at("fsm_tm");
            EXPECT_EQ(run(c.problem, renamed), stated);
        }
    }

    // An item's free surface: 420 t m stated, or a tank of 420 m4 of liquid
    // of RD 1.000 (420 x 1.000 = 420 t m), is the same moment.
    const Json stated = run("P-MAXKG", MAXKG);
    Json renamed = MAXKG;
    renamed["loaded"][2].erase("fsm_tm");
    renamed["loaded"][2]["free_surface_moment_tm"] = 420;
    EXPECT_EQ(run("P-MAXKG", renamed), stated);
    // A tank's inertia with its liquid's RD, or a rectangular tank 10 m by
    // 6 m (i = 10 x 6^3 / 12 = 180 m4) of liquid of RD 1.000, is its moment,
    // 180 t m, on an item and on the question itself, in every type that
    // reads a free surface.
    struct Stated {
        const char* problem;
        Json given;
        const char* pointer;  // where the tank stands: an item, or the question
        const char* result;
    };
    const Json tank = {{"tank_length_m", 10}, {"tank_breadth_m", 6}, {"liquid_rd", 1.0}};
    const Json ballast_tank = {{"tank_length_m", 10}, {"tank_width_m", 6}, {"ballast_rd", 1.0}};
    const Stated stated_cases[] = {
        {"P-KG-MOMENTS", KG_MOMENTS, "/loaded/0", "kg_fluid_m"},
        {"P-MAXKG", MAXKG, "/loaded/0", "kg_fluid_m"},
        {"P-GZ-CRIT", with(GZ_CRIT, "/loaded", {{{"name", "ballast"}, {"w_t", 100}, {"kg_m", 1.0}}}), "/loaded/0",
         "kg_fluid_m"},
        {"P-GZ-CRIT", without(GZ_CRIT, "fsm_tm"), "", "kg_fluid_m"},
        {"P-KG-GM", without(KG_GM, "fsm_tm"), "", "weight_to_load_t"},
        {"P-MAXKG", MAXKG, "", "kg_fluid_m"},
    };
    for (const Stated& c : stated_cases) {
        SCOPED_TRACE(std::string(c.problem) + " at '" + c.pointer + "'");
        const bool top = std::string(c.pointer).empty();
        Json moment = c.given;
        Json dimensions = c.given;
        moment[Json::json_pointer(c.pointer + std::string("/fsm_tm"))] = 180;
        dimensions[Json::json_pointer(c.pointer)].update(top ? ballast_tank : tank);
        Json inertia = c.given;
        inertia[Json::json_pointer(c.pointer)].update(top ? Json{{"fsm_inertia_m4", 180}, {"ballast_rd", 1.0}}
                                                          : Json{{"i_m4", 180}, {"liquid_rd", 1.0}});
        const double expected = run(c.problem, moment).at(c.result).get<double>();
        EXPECT_NE(expected, run(c.problem, c.given).at(c.result).get<double>()) << "the tank counts";
        EXPECT_NEAR(run(c.problem, dimensions).at(c.result).get<double>(), expected, 1e-9);
        EXPECT_NEAR(run(c.problem, inertia).at(c.result).get<double>(), expected, 1e-9);
    }

    // The question's FSC is its moment on the displacement: KGG-A10's 500 t
    // m on 10800 t is an FSC of 0.0463 m (500 / 10800), the same weight.
    EXPECT_NEAR(run("P-KG-GM", with(without(KG_GM, "fsm_tm"), "/fsc_m", 500.0 / 10800.0)).at("weight_to_load_t"),
                a10.at("weight_to_load_t").get<double>(), 0.005);
}

TEST_F(GZFigures, TheShipsKgAndATanksLiquidAreOneFigureUnderEachOfTheirNames)
{
    // The ship's VCG is her KG: the same answer in every type that reads a
    // KG, and a KG stated beside it under its own name comes first.
    struct Case {
        const char* problem;
        Json given;
    };
    const Case cases[] = {
        {"P-GZ-CRIT", GZ_CRIT}, {"P-KG-MOMENTS", KG_MOMENTS}, {"P-KG-GM", KG_GM},
        {"P-KG-SOLVE-X", KG_SOLVE_X}, {"P-TIMBER", TIMBER},    {"P-MAXKG", MAXKG},
    };
    // The answer as text, the name the KG came under printed alike.
    auto text = [](const Json& answer) {
        std::string out = answer.dump(1);
        for (std::size_t at = out.find("(vcg_m)"); at != std::string::npos; at = out.find("(vcg_m)", at)) {
            out.replace(at, 7, "(kg_m)");
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const Json stated = run(c.problem, c.given);
        Json renamed = without(c.given, "kg_m");
        renamed["vcg_m"] = c.given.at("kg_m");
        EXPECT_EQ(text(run(c.problem, renamed)), text(stated));
        // A VCG 0.5 m higher beside the KG is not taken for it.
        EXPECT_EQ(run(c.problem, with(c.given, "/vcg_m", c.given.at("kg_m").get<double>() + 0.5)), stated);
    }
    // The liquid of an item's tank under each of its names: KG_MOMENTS's
    // double bottom tank of RD 0.95 is the same tank stated as ballast.
    const Json stated = run("P-KG-MOMENTS", with(KG_MOMENTS, "/loaded/2/fsm_m4", 400));
    EXPECT_NE(stated, run("P-KG-MOMENTS", with(KG_MOMENTS, "/loaded/2/fsm_m4", 300))) << "the tank counts";
    for (const char* name : {"contents_rd", "rd", "tank_liquid_rd", "density", "ballast_rd"}) {
        SCOPED_TRACE(name);
        Json renamed = with(KG_MOMENTS, "/loaded/2/fsm_m4", 400);
        renamed["loaded"][2].erase("liquid_rd");
        renamed["loaded"][2][name] = 0.95;
        EXPECT_EQ(run("P-KG-MOMENTS", renamed), stated);
    }
}

TEST_F(GZFigures, TinyAndHugeFiguresAreRefusedNamingThem)
{
    struct Case {
        const char* problem;
        Json given;
        const char* pointer;
        const char* where;  // as the sentence names it
        bool holds_zero;    // the figure may be zero, so 1e-300 is a figure of it
    };
    const Json angles = {0, 10};
    const Case cases[] = {
        {"P-GZ-CRIT", GZ_CRIT, "/water_rd", "water_rd", false},
        {"P-GZ-CRIT", GZ_CRIT, "/displacement_t", "displacement_t", false},
        {"P-GZ-CRIT", GZ_CRIT, "/draught_m", "draught_m", false},
        {"P-GZ-CRIT", without(GZ_CRIT, "kg_m"), "/kg_fluid_m", "kg_fluid_m", false},
        {"P-GZ-CRIT", GZ_CRIT, "/kg_m", "kg_m", false},
        {"P-GZ-CRIT", GZ_CRIT, "/km_m", "km_m", false},
        {"P-GZ-CRIT", GZ_CRIT, "/fsm_tm", "fsm_tm", true},
        {"P-GZ-CRIT", GZ_CRIT, "/fsm_inertia_m4", "fsm_inertia_m4", true},
        {"P-GZ-CRIT", with(GZ_CRIT, "/fsm_inertia_m4", 100), "/ballast_rd", "ballast_rd", false},
        {"P-GZ-CRIT", GZ_CRIT, "/angle_of_flooding_deg", "angle_of_flooding_deg", false},
        {"P-GZ-CRIT", GZ_CRIT, "/deck_edge_immersion_deg", "deck_edge_immersion_deg", false},
        {"P-GZ-CRIT", GZ_CRIT, "/gz_10_m", "gz_10_m", true},
        {"P-GZ-CRIT", GZ_CRIT, "/min_gm_m", "min_gm_m", false},
        {"P-GZ-CRIT", GZ_CRIT, "/gm_m", "gm_m", true},
        {"P-GZ-CRIT", GZ_CRIT, "/radians_per_degree_divisor", "radians_per_degree_divisor", false},
        {"P-GZ-CRIT", GZ_CRIT, "/interval_deg", "interval_deg", false},
        {"P-GZ-CRIT", with(GZ_CRIT, "/gz_m", {{"0", 0}}), "/gz_m/10", "gz_m.10", true},
        {"P-GZ-CRIT", with(GZ_CRIT, "/gz_ordinates_m", {{"0", 0}}), "/gz_ordinates_m/10", "gz_ordinates_m.10", true},
        {"P-GZ-CRIT", with(with(GZ_CRIT, "/heel_deg", angles), "/kn_m", {0, 1}), "/kn_m/1", "kn_m[2]", true},
        {"P-GZ-CRIT", with(GZ_CRIT, "/heel_deg", angles), "/heel_deg/1", "heel_deg[2]", true},
        {"P-GZ-CRIT", with(GZ_CRIT, "/loaded", Json::array({{{"w_t", 100}, {"kg_m", 1.0}}})),
         "/loaded/0/capacity_m3", "loaded[1].capacity_m3", false},
        {"P-GZ-CRIT", with(GZ_CRIT, "/loaded", Json::array({{{"w_t", 100}, {"kg_m", 1.0}, {"capacity_m3", 500}}})),
         "/loaded/0/liquid_rd", "loaded[1].liquid_rd", false},
        {"P-KG-MOMENTS", KG_MOMENTS, "/loaded/0/w_t", "loaded[1].w_t", true},
        {"P-KG-MOMENTS", KG_MOMENTS, "/loaded/0/weight_t", "loaded[1].weight_t", true},
        {"P-KG-MOMENTS", KG_MOMENTS, "/loaded/0/kg_m", "loaded[1].kg_m", true},
        {"P-KG-MOMENTS", KG_MOMENTS, "/loaded/2/capacity_m3", "loaded[3].capacity_m3", false},
        {"P-KG-MOMENTS", KG_MOMENTS, "/loaded/2/liquid_rd", "loaded[3].liquid_rd", false},
        {"P-KG-MOMENTS", KG_MOMENTS, "/loaded/2/i_m4", "loaded[3].i_m4", true},
        {"P-KG-MOMENTS", KG_MOMENTS, "/loaded/2/tank_length_m", "loaded[3].tank_length_m", false},
        {"P-KG-MOMENTS", KG_MOMENTS, "/loaded/2/tank_breadth_m", "loaded[3].tank_breadth_m", false},
        {"P-KG-GM", without(KG_GM, "fsm_tm"), "/fsc_m", "fsc_m", true},
        {"P-KG-GM", KG_GM, "/cargo_kg_m", "cargo_kg_m", false},
        {"P-KG-GM", KG_GM, "/gm_required_m", "gm_required_m", false},
        {"P-KG-SOLVE-X", KG_SOLVE_X, "/water_absorption_pct", "water_absorption_pct", true},
        {"P-KG-SOLVE-X", without(KG_SOLVE_X, "water_absorption_pct"), "/absorption", "absorption", true},
        {"P-KG-SOLVE-X", without(KG_SOLVE_X, "water_absorption_pct"), "/absorption_fraction", "absorption_fraction",
         true},
        {"P-TIMBER", TIMBER, "/consumed_on_passage_t", "consumed_on_passage_t", true},
        {"P-TIMBER", TIMBER, "/consumed_kg_m", "consumed_kg_m", true},
        {"P-TIMBER", TIMBER, "/fsm_increase_tm", "fsm_increase_tm", true},
        {"P-TIMBER", TIMBER, "/fsm_on_arrival_tm", "fsm_on_arrival_tm", true},
        {"P-MAXKG", MAXKG, "/light_displacement_t", "light_displacement_t", false},
        {"P-MAXKG", MAXKG, "/light_kg_m", "light_kg_m", false},
        {"P-MAXKG", MAXKG, "/summer_displacement_t", "summer_displacement_t", false},
        // The ballast's Kg is read beside the summer displacement it ballasts to.
        {"P-MAXKG", with(MAXKG, "/summer_displacement_t", 19006), "/ballast_kg_m", "ballast_kg_m", true},
        {"P-MAXKG", MAXKG, "/loaded/2/capacity_m3", "loaded[3].capacity_m3", false},
        {"P-MAXKG", with(MAXKG, "/loaded/2/capacity_m3", 500), "/loaded/2/liquid_rd", "loaded[3].liquid_rd", false},
        {"P-GZ-STAGES", STAGES, "/bm_m", "bm_m", false},
        {"P-SIMPSON", SIMPSON, "/ordinates_m/1", "ordinates_m[2]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.problem) + " " + c.pointer);
        for (const double figure : {1e300, -1e300, 1e-300}) {
            SCOPED_TRACE(figure);
            const std::string said = refusal(c.problem, with(c.given, c.pointer, figure));
            if (figure == 1e-300 && c.holds_zero) {
                // A figure that may be zero is one as small as this: the
                // solve stands, every figure of it finite.
                EXPECT_EQ(said, "");
                continue;
            }
            EXPECT_EQ(said.rfind(std::string(c.where) + " = ", 0), 0u) << said;
            EXPECT_NE(said.find(" cannot be "), std::string::npos) << said;
        }
    }
}

TEST_F(GZFigures, AFigureThatIsNotANumberOrAnItemWithoutItsWeightIsRefused)
{
    struct Case {
        const char* problem;
        Json given;
        const char* message;
    };
    Json unweighed = MAXKG;
    unweighed["loaded"][1].erase("w_t");
    Json unnamed = KG_MOMENTS;
    unnamed["discharged"][0].erase("w_t");
    unnamed["discharged"][0].erase("name");
    const Case cases[] = {
        // A later name holding the number does not save the text under an earlier one.
        {"P-KG-GM", with(KG_GM, "/fsm_total_tm", "500"),
         "fsm_total_tm = \"500\" cannot be a free-surface moment: it must be a number"},
        {"P-GZ-CRIT", with(GZ_CRIT, "/displacement_t", Json::array({14250})),
         "displacement_t = [14250] cannot be a displacement: it must be a number"},
        {"P-KG-MOMENTS", with(KG_MOMENTS, "/loaded/1/kg_m", true),
         "loaded[2].kg_m = true cannot be a Kg: it must be a number"},
        {"P-GZ-STAGES", with(STAGES, "/gm_fluid_m", Json()), "gm_fluid_m = null cannot be a GM: it must be a number"},
        {"P-MAXKG", unweighed,
         "cargo tween deck (in loaded) states no weight: give it as w_t, weight_t or mass_t, in tonnes"},
        {"P-KG-MOMENTS", unnamed, "an item of discharged states no weight"},
        {"P-GZ-CRIT", with(GZ_CRIT, "/loaded", {{{"name", "stores"}, {"kg_m", 9.0}}}),
         "stores (in loaded) states no weight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_THROW(run(c.problem, c.given), ValueError);
        const std::string said = refusal(c.problem, c.given);
        EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
    }
}

}  // namespace
