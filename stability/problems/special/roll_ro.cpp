// "P-ROLL-RO": water trapped on a vehicle deck, worked as weight taken aboard
// that brings a large free surface with it (never as lost buoyancy).
//
//   W 10000 t, KG 8.0 m, a deck of 40 x 20 m under 0.2 m of salt water, 10.0 m
//   above the keel, KM 9.0 m: the water weighs 40 x 20 x 0.2 x 1.025 = 164.00 t
//   at Kg 10.100 m; solid KG 8.034 m; FSM 40 x 20^3 / 12 x 1.025 = 27333 t m,
//   FSC 2.689 m, fluid KG 10.723 m: solid GM 0.966 m, fluid GM -1.723 m. One
//   centreline bulkhead quarters the FSM and leaves a fluid GM of 0.294 m.

#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <cmath>

namespace stability::problems::special {
namespace {

/// A deck figure: from the `deck` mapping, unless absent or zero there, else
/// from `given` itself.
std::optional<double> deck_figure(const Json& deck, std::initializer_list<std::string_view> in_deck,
                                  const Json& given, std::string_view in_given)
{
    if (auto figure = num(deck, in_deck); figure && *figure != 0.0) {
        return figure;
    }
    return num(given, {in_given});
}

}  // namespace

Json solve_roll_ro(const Json& given, const Settings& /*settings*/)
{
    Working working;
    std::vector<std::string> notes;
    Json out = Json::object();
    out["problem"] = ROLL_RO_ID;

    const Water water = water_of(given);
    auto W = num(given, {"displacement_t"});
    auto d = num(given, {"draught_even_keel_m", "draught_m"});
    auto kg = num(given, {"kg_m"});
    auto km = num(given, {"km_m", "kmt_m"});
    const bool km_constant = given::truthy(given::value_of(given, "km_constant"));
    const auto ship = ship_for(given, W, d, water, &notes);

    if (!W && ship && d) {
        const Hydrostatics h = ship->at_draught(*d, water);
        W = h.displacement_t;
        Stage& s1 = working.stage(1, "initial", "The condition she starts in");
        s1.read(h, "displacement at the even keel draught");
        s1.line("Displacement at " + fixed(*d, 3) + " m", "", fmt(W, 1, "t"));
        if (!km && km_constant) {
            km = h.lookup.get("km_m");
            s1.line("KM, held constant", "", fmt(km, ship->hydrostatics().decimals_of("km_m"), "m"));
        }
    }
    if (!W || !kg) {
        throw ValueError("P-ROLL-RO needs the displacement and KG");
    }
    if (*W <= 0.0) {
        throw ValueError("P-ROLL-RO needs a displacement above zero");
    }

    const Json& deck = given::value_of(given, "deck");
    auto l = deck_figure(deck, {"length_m"}, given, "deck_length_m");
    auto b = deck_figure(deck, {"width_m", "breadth_m"}, given, "deck_breadth_m");
    auto depth = deck_figure(deck, {"depth_of_water_m"}, given, "water_depth_on_deck_m");
    auto height = deck_figure(deck, {"height_above_keel_m"}, given, "deck_height_above_keel_m");
    const double rd = num(deck, {"water_rd"}).value_or(water.rd());
    if (!l || !b || !depth || !height) {
        throw ValueError("P-ROLL-RO needs the deck length, breadth, the depth of water and the height of the deck "
                         "above the keel");
    }

    const double w = *l * *b * *depth * rd;
    const double kg_water = *height + *depth / 2.0;
    Stage& s2 = working.stage(2, "water", "The water on the deck",
                              "w = l x b x depth x rd;  its Kg is the deck plus half the depth");
    s2.line("Weight of water", general(*l) + " x " + general(*b) + " x " + general(*depth) + " x " + general(rd),
            fmt(w, 2, "t"));
    s2.line("Kg of the water", general(*height) + " + " + general(*depth) + " / 2", fmt(kg_water, 3, "m"));
    s2.note("This is ADDED WEIGHT WITH FREE SURFACE and not a bilging problem. The markers' report is emphatic: "
            "candidates who treated it as bilging produced 'a completely confused calculation with absurd "
            "results'.");

    const double w_final = *W + w;
    const double kg_solid = (*W * *kg + w * kg_water) / w_final;
    const double fsm = fsm_from_inertia(*l * std::pow(*b, 3) / 12.0, rd);
    const double fsc = fsm / w_final;
    const double kg_fluid = kg_solid + fsc;
    Stage& s3 = working.stage(3, "kg", "The new KG", "FSM = l x b^3 / 12 x rd;  FSC = FSM / W");
    s3.line("Final displacement", general(*W) + " + " + fixed(w, 2), fmt(w_final, 2, "t"));
    s3.line("Solid KG",
            "(" + general(*W) + " x " + general(*kg) + " + " + fixed(w, 2) + " x " + fixed(kg_water, 3) + ") / " +
                fixed(w_final, 2),
            fmt(kg_solid, 3, "m"));
    s3.line("Free surface moment", general(*l) + " x " + general(*b) + "^3 / 12 x " + general(rd), fmt(fsm, 0, "t m"));
    s3.line("Free surface correction", fixed(fsm, 0) + " / " + fixed(w_final, 2), fmt(fsc, 3, "m"));
    s3.line("Fluid KG", fixed(kg_solid, 3) + " + " + fixed(fsc, 3), fmt(kg_fluid, 3, "m"));
    s3.note("The breadth in b^3 is the width of the DECK the question gives, not the ship's moulded breadth, unless "
            "the question says the water spreads over the full breadth.");

    // The book at the flooded displacement, unless the question holds KM constant.
    std::optional<double> draught_final;
    std::optional<double> km_final;
    std::optional<double> kb_final;
    if (!(km && km_constant) && ship) {
        const Hydrostatics h = ship->at_displacement(w_final, water);
        Stage& s4 = working.stage(4, "final", "The condition she ends in");
        s4.read(h, "the flooded condition");
        draught_final = h.tmd_m;
        km_final = h.lookup.get("km_m");
        if (h.lookup.contains("kb_m")) {
            kb_final = h.lookup.get("kb_m");
        }
        const Table& table = ship->hydrostatics();
        s4.line("Draught", "", fmt(draught_final, 3, "m"));
        s4.line("KM", "", fmt(km_final, table.decimals_of("km_m"), "m"));
        if (kb_final) {
            s4.line("KB", "", fmt(kb_final, table.decimals_of("kb_m"), "m"));
        }
        if (!km) {
            km = km_final;
        }
    }

    const double fsm_one = fsm / 4.0;
    const double fsc_one = fsm_one / w_final;
    std::optional<double> gm_solid;
    std::optional<double> gm_fluid;
    std::optional<double> gm_fluid_one;
    Stage& s5 = working.stage(5, "gm", "The GM she is left with");
    if (km) {
        gm_solid = *km - kg_solid;
        gm_fluid = *km - kg_fluid;
        gm_fluid_one = *gm_solid - fsc_one;
        s5.line("Solid GM", fixed(*km, 3) + " - " + fixed(kg_solid, 3), fmt(gm_solid, 3, "m"));
        s5.line("Fluid GM", fixed(*km, 3) + " - " + fixed(kg_fluid, 3), fmt(gm_fluid, 3, "m"));
        if (*gm_fluid < 0.0) {
            s5.note("The fluid GM is NEGATIVE: she is unstable and will loll or capsize. That is the whole point of "
                    "the question.");
        }
        s5.line("With one centreline bulkhead, n = 2, FSM / n^2", fixed(fsm, 0) + " / 4", fmt(fsm_one, 0, "t m"));
        s5.line("  fluid GM", fixed(*gm_solid, 3) + " - " + fixed(fsc_one, 3), fmt(gm_fluid_one, 3, "m"));
        if (*gm_fluid < 0.0 && *gm_fluid_one > 0.0) {
            s5.note("One centreline bulkhead divides the free surface moment by n^2 = 4, which is what turns a "
                    "negative GM back into a positive one.");
        } else if (*gm_fluid_one <= 0.0) {
            s5.note("One centreline bulkhead divides the free surface moment by n^2 = 4, and still leaves a fluid GM "
                    "of " + fixed(*gm_fluid_one, 3) + " m: one bulkhead does not make her stable.");
        } else {
            s5.note("One centreline bulkhead divides the free surface moment by n^2 = 4, raising the fluid GM from " +
                    fixed(*gm_fluid, 3) + " to " + fixed(*gm_fluid_one, 3) + " m.");
        }
    }

    put(out, {"displacement_initial_t"}, W);
    put(out, {"draught_final_m"}, draught_final);
    put(out, {"kmt_final_m"}, km_final);
    put(out, {"kb_final_m"}, kb_final);
    put(out, {"weight_of_water_t", "water_weight_t"}, w);
    put(out, {"kg_of_water_m", "water_kg_m"}, kg_water);
    put(out, {"displacement_final_t"}, w_final);
    put(out, {"kg_solid_m"}, kg_solid);
    put(out, {"fsm_tm"}, fsm);
    put(out, {"fsc_m"}, fsc);
    put(out, {"kg_fluid_m"}, kg_fluid);
    // Held as null without a KM, so a reader sees that no GM was formed: put
    // passes an absent figure over, so each name is first opened as null.
    for (const auto& [name, value] : {std::pair{"km_m", km}, {"kmt_m", km}, {"gm_solid_m", gm_solid},
                                      {"gm_fluid_m", gm_fluid}}) {
        out[name] = nullptr;
        put(out, name, value);
    }
    put(out, {"fsm_one_bulkhead_tm"}, fsm_one);
    put(out, {"fsc_one_bulkhead_m"}, fsc_one);
    put(out, {"gm_fluid_one_bulkhead_m"}, gm_fluid_one);

    replay_notes(working, notes);
    out["_working"] = std::move(working).to_list();
    return out;
}

}  // namespace stability::problems::special
