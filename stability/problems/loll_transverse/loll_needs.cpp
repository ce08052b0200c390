// What the loll, wall-sided and free surface types cannot be worked without,
// refused naming it, and the notes of the defaults their weights stage takes
// for a figure left out.

#include "stability/problems/loll_transverse/loll_solver.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/figures/loll.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/problems/loll_transverse/loll_helpers.h"

#include <algorithm>
#include <string>

namespace stability::problems::loll {

// The types worked on her condition alone. Their KG: stated, solid or
// fluid, or the GM it gives, or worked back from the loll she shows.
constexpr given::Need KG_NEEDS[] = {{{&figures::loll_kg, &figures::loll_kg_fluid, &figures::loll_gm,
                                      &figures::loll_gm_solid, &figures::loll_observed_loll}}};
// A box is worked from her dimensions: her length, her breadth and the
// draught she floats at (or the displacement that gives it).
constexpr given::Need BOX_NEEDS[] = {{{&figures::loll_box_length}},
                                     {{&figures::loll_breadth}},
                                     {{&figures::loll_draught, &figures::loll_displacement}, "draught_m"}};
// A condition to enter her book at.
constexpr given::Need CONDITION_NEEDS[] = {
    {{&figures::loll_displacement, &figures::loll_draught, &figures::loll_draught_fwd}}};
// The free surface whose effect is asked, however stated.
constexpr given::Need FREE_SURFACE_NEEDS[] = {
    {{&figures::loll_tank, &figures::free_surface_moment, &figures::free_surface_correction,
      &figures::loll_weight_lists, &figures::loll_load_item, &figures::loll_ballast_holds,
      &figures::loll_flooded_compartment, &figures::loll_deck_flood}}};
// A weight loaded or discharged enters her KG by its Kg.
constexpr given::Need ITEM_NEEDS[] = {{{&figures::loll_item_kg}}};
// The heel a wall-sided lever is worked at.
constexpr given::Need HEEL_NEEDS[] = {{{&figures::loll_heel_angles, &figures::loll_heel}}};
// Her own metacentre, where no book is read: KM (or the GM it gives), and
// BM (or KB beside KM).
constexpr given::Need KM_NEEDS[] = {{{&figures::loll_km, &figures::loll_gm, &figures::loll_gm_solid}}};
constexpr given::Need BM_NEEDS[] = {{{&figures::loll_bm, &figures::loll_kb}}};
constexpr given::Need DEPTH_NEEDS[] = {{{&figures::loll_box_depth}}};
constexpr given::Need DRAUGHT_FWD_NEEDS[] = {{{&figures::loll_draught_fwd}}};
constexpr given::Need DRAUGHT_AFT_NEEDS[] = {{{&figures::loll_draught_aft}}};

bool LollSolver::condition_type() const
{
    return problem_id == LOLL_ID || problem_id == WALLSIDED_ID || problem_id == FSE_ID;
}

std::string_view LollSolver::route_words() const
{
    if (problem_id == WALLSIDED_ID) {
        return "the wall-sided GZ";
    }
    if (problem_id == FSE_ID) {
        return "the free surface effect";
    }
    return "the angle of loll";
}

void LollSolver::require_condition()
{
    if (!condition_type()) {
        return;
    }
    const Json& g = question.stated;
    const given::Route kg_route = {route_words(), KG_NEEDS};
    // Draughts forward and aft are read as a pair.
    if (!given::meets(g, given::Need{{&figures::loll_draught}})) {
        const bool fwd = given::meets(g, DRAUGHT_FWD_NEEDS[0]);
        const bool aft = given::meets(g, DRAUGHT_AFT_NEEDS[0]);
        if (fwd != aft) {
            given::refuse_missing(fwd ? DRAUGHT_AFT_NEEDS[0] : DRAUGHT_FWD_NEEDS[0],
                                  {"her true mean draught", DRAUGHT_AFT_NEEDS});
        }
    }
    // A box: her length and breadth stated, or any dimension under a box's
    // own name, or the box hull named; never where a book is named (a
    // length alone is her LBP, a depth alone her moulded depth).
    const NamedShip named = named_ship(g, store);
    const bool box_stated = question.box || named.kind == NamedShip::Kind::box || g.contains("box_length_m") ||
                            g.contains("box_breadth_m") || g.contains("box_depth_m");
    const bool box_route = box_stated && named.kind != NamedShip::Kind::book;
    if (box_route) {
        given::require(g, {"a box-shaped vessel", BOX_NEEDS});
    }
    given::require(g, kg_route);
    if (question.km_constant && !given::meets(g, given::Need{{&figures::loll_km}}) &&
        !(given::meets(g, given::Need{{&figures::loll_kb}}) && given::meets(g, given::Need{{&figures::loll_bm}}))) {
        throw ValueError("The question holds KM constant (km_constant) but states no KM (km_m) to hold, and " +
                         std::string(route_words()) + " cannot be worked without it.");
    }
    // Every weight loaded or discharged, by its Kg.
    for (std::string_view key : figures::loll_weight_lists.all_names()) {
        const Json& list = given::value_of(g, key);
        for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
            if (list[i].is_object()) {
                given::require(list[i], {route_words(), ITEM_NEEDS}, key, i);
            }
        }
    }
    if (const Json& load = given::value_of(g, figures::loll_load_item); load.is_object() && !load.empty()) {
        given::require(load, {route_words(), ITEM_NEEDS}, given::key_of(g, figures::loll_load_item).value_or("load"));
    }
}

void LollSolver::require_hull()
{
    if (!condition_type()) {
        return;
    }
    const Json& g = question.stated;
    // What the route itself works on, once the ship the question is about
    // is known.
    const bool box_route = hull->kind == "box";
    if (problem_id == FSE_ID) {
        // A tank stated by its own names among the question's figures is
        // read as a tank too.
        if (!question.tank || given::meets(g, FREE_SURFACE_NEEDS[0])) {
            given::require(g, {"the free surface effect", FREE_SURFACE_NEEDS});
        }
        if (!box_route) {
            given::require(g, {"the free surface effect", CONDITION_NEEDS});
        }
    }
    if (problem_id == WALLSIDED_ID) {
        // A box's deck edge is the heel worked when none is stated; with no
        // depth there is no deck edge to work at.
        const bool depth = question.box && question.box->depth_m && *question.box->depth_m > 0.0;
        if (!given::meets(g, HEEL_NEEDS[0]) && !depth) {
            given::refuse_missing(HEEL_NEEDS[0], {route_words(), HEEL_NEEDS}, {}, std::nullopt,
                                  box_route ? "her depth (box_depth_m) to find her deck edge at" : "");
        }
        if (question.at_deck_edge && !depth) {
            given::refuse_missing(DEPTH_NEEDS[0], {"the wall-sided GZ at her deck edge", DEPTH_NEEDS});
        }
    }
    // Her own figures: KM stated, or as KB + BM, or the GM it gives.
    const bool kb = given::meets(g, given::Need{{&figures::loll_kb}});
    const bool bm = given::meets(g, given::Need{{&figures::loll_bm}});
    const bool km = given::meets(g, KM_NEEDS[0]) || (kb && bm);
    if (hull->kind == "book" || hull->kind == "book_held") {
        // Her book is entered at the condition the question states; with
        // none, only her own figures can serve.
        if (given::meets(g, CONDITION_NEEDS[0])) {
            given::require(g, {route_words(), CONDITION_NEEDS});
            return;
        }
        if (!km) {
            given::refuse_missing(CONDITION_NEEDS[0], {route_words(), CONDITION_NEEDS}, {}, std::nullopt,
                                  "her KM (km_m) to work from");
        }
    } else if (hull->kind != "given") {
        return;
    }
    given::found(km, g, KM_NEEDS[0], {route_words(), KM_NEEDS});
    // The wall-sided lever is formed on BM at every heel, and so is the GM
    // an observed loll gives; an angle of loll only where GM is below zero
    // (refuse_no_bm).
    const bool kg_from_loll = !given::meets(g, given::Need{{&figures::loll_kg, &figures::loll_kg_fluid,
                                                            &figures::loll_gm, &figures::loll_gm_solid}});
    if (problem_id == WALLSIDED_ID || kg_from_loll) {
        const bool has_km = given::meets(g, given::Need{{&figures::loll_km}});
        given::found(bm || (kb && has_km), g, BM_NEEDS[0], {route_words(), BM_NEEDS});
    }
}

void LollSolver::refuse_no_bm(std::optional<double> gm, std::optional<double> bm) const
{
    if (condition_type() && gm && *gm < 0.0 && !bm) {
        given::refuse_missing(BM_NEEDS[0], {route_words(), BM_NEEDS});
    }
}

void LollSolver::default_notes(Stage& s) const
{
    if (!condition_type()) {
        return;
    }
    const Json& g = question.stated;
    const std::string sea = fx(question.water.rd(), 3);
    if (question.tank) {
        const Json tank = dict_of(g, figures::loll_tank);
        if (!first_present(tank, figures::tank_liquid_rd) && !first_present(g, figures::loll_tank_rd_top)) {
            s.note("The RD of the liquid in the tank is not stated (liquid_rd): the water's " + sea + " is assumed.");
        }
        bool divided = false;
        for (const Json* source : {&tank, &g}) {
            divided = divided || first_present(*source, figures::slack_tank_compartments) ||
                      first_present(*source, figures::slack_tank_bulkheads);
        }
        if (!divided) {
            s.note("The tank's division is not stated (subdivisions, longitudinal_bulkheads): it is taken as one "
                   "compartment, undivided.");
        }
    }
    // A weighed tank: the density of its liquid and its free surface.
    for (std::string_view key : figures::loll_weight_lists.all_names()) {
        const Json& list = given::value_of(g, key);
        for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
            const Json& row = list[i];
            if (!row.is_object()) {
                continue;
            }
            const std::string name = given::text_of(given::value_of(row, figures::loll_item_name));
            const std::string place =
                std::string(key) + "[" + std::to_string(i + 1) + "]" + (name.empty() ? "" : " (" + name + ")");
            const bool rd = first_present(row, figures::tank_liquid_rd) != nullptr;
            const bool surface = stated_inertia(row, false) || first_present(row, figures::loll_item_fsm);
            if (surface && !rd) {
                s.note(place + ": the RD of the liquid in it is not stated (liquid_rd); the water's " + sea +
                       " is assumed.");
            } else if (rd && !surface) {
                s.note(place + ": a liquid is stated (liquid_rd) but not its free surface (inertia_m4, fsm_tm); it "
                                "is taken as a full tank, with none.");
            }
        }
    }
    // The loll of a ship as she lies.
    const bool surface = std::any_of(items.begin(), items.end(), [](const Item& item) { return item.fsm_tm != 0.0; });
    if (problem_id == LOLL_ID && items.empty() && !surface && question.press_ups.empty() && !question.fsc_stated_m) {
        s.note("Nothing is loaded, discharged, flooded or left slack (no weights, tank, fsm_tm, fsc_m, flooded_deck or "
               "then_fill is stated): she is worked as she lies.");
    }
}

}  // namespace stability::problems::loll
