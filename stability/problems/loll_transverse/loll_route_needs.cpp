// What each list and lift route cannot be worked without, declared beside
// the route, and the refusals of a figure left out that it needs.

#include "stability/problems/loll_transverse/loll_solver.h"

#include "stability/figures/list.h"
#include "stability/figures/loll.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"

#include <algorithm>

namespace stability::problems::loll {

// The weight a lift or a grab handles.
constexpr given::Need LIFTED_NEEDS[] = {{{&figures::lift_weight, &figures::list_grab_weight}}};
// The weights whose list is asked: placed, moved across in a transfer, or
// parcels to assign.
constexpr given::Need DISTRIBUTED_NEEDS[] = {
    {{&figures::loll_weight_lists, &figures::loll_load_item, &figures::loll_transfer, &figures::loll_parcels}}};
constexpr given::Route DISTRIBUTED = {"the list from the weights placed across her", DISTRIBUTED_NEEDS};
// The list she finishes with: the cargo split, or the weights placed.
constexpr given::Need FINISHED_NEEDS[] = {
    {{&figures::loll_total_to_load, &figures::loll_weight_lists, &figures::loll_load_item}}};
constexpr given::Route FINISHED = {"the loading that finishes her upright", FINISHED_NEEDS};

// A box-shaped vessel: her length and breadth give her displacement and KM,
// her depth the angle her deck edge immerses at.
constexpr given::Need BOX_NEEDS[] = {{{&figures::loll_box_length}, "box_length_m"},
                                     {{&figures::loll_breadth}, "box_breadth_m"},
                                     {{&figures::loll_box_depth}, "box_depth_m"}};
constexpr given::Route BOX = {"a box-shaped vessel", BOX_NEEDS};

// Her condition for a route worked from a listing moment or a list: a
// displacement (or a draught to read it at), and a KG (or the GM it gives).
constexpr given::Need CONDITION_NEEDS[] = {
    {{&figures::loll_displacement, &figures::loll_draught, &figures::loll_draught_fwd}},
    {{&figures::loll_kg, &figures::loll_kg_fluid, &figures::loll_gm, &figures::loll_gm_solid}}};
constexpr given::Need DISPLACEMENT_NEED[] = {
    {{&figures::loll_displacement, &figures::loll_draught, &figures::loll_draught_fwd}}};

// The listing moment at a stated list (or from a stated shift of G).
constexpr given::Need MOMENT_ANGLE_NEEDS[] = {
    {{&figures::loll_list_signed, &figures::loll_initial_list, &figures::loll_heel, &figures::loll_gg_h}}};
constexpr given::Route MOMENT_ANGLE = {"the listing moment", MOMENT_ANGLE_NEEDS};
constexpr given::Route MOMENT_CONDITION = {"the listing moment at a stated list", CONDITION_NEEDS};
constexpr given::Route MOMENT_BY_GGH = {"the listing moment from GG_H", DISPLACEMENT_NEED};

// The ballast moved across to bring a list within a limit.
constexpr given::Need TRANSFER_NEEDS[] = {{{&figures::loll_listing_moment}},
                                          {{&figures::loll_transfer_distance, &figures::loll_tank_centroid}}};
constexpr given::Route TRANSFER = {"the ballast transfer", TRANSFER_NEEDS};
constexpr given::Route TRANSFER_CONDITION = {"the ballast transfer", CONDITION_NEEDS};

// The cargo split that finishes her upright: the total, the two spaces,
// and the moment she lists by (stated, or from her list and condition).
constexpr given::Need SPLIT_NEEDS[] = {{{&figures::loll_total_to_load}},
                                       {{&figures::loll_offset_each, &figures::loll_space_port}},
                                       {{&figures::loll_offset_each, &figures::loll_space_stbd}}};
constexpr given::Route SPLIT = {"the cargo split that finishes her upright", SPLIT_NEEDS};
constexpr given::Need SPLIT_LIST_NEEDS[] = {
    {{&figures::loll_initial_list, &figures::loll_list_signed, &figures::loll_listing_moment}}};
constexpr given::Route SPLIT_LIST = {"the cargo split that finishes her upright", SPLIT_LIST_NEEDS};
constexpr given::Route SPLIT_CONDITION = {"the cargo split that finishes her upright", CONDITION_NEEDS};

// Parcels assigned to the spaces to cancel a list: the parcels, the
// spaces, each space's place, and the list and condition that give the
// moment to cancel.
constexpr given::Need PARCELS_NEEDS[] = {{{&figures::loll_parcels}}, {{&figures::loll_locations}}};
constexpr given::Route PARCELS = {"the parcels assigned to cancel the list", PARCELS_NEEDS};
constexpr given::Need PARCELS_LIST_NEEDS[] = {{{&figures::loll_initial_list, &figures::loll_list_signed}}};
constexpr given::Route PARCELS_LIST = {"the parcels assigned to cancel the list", PARCELS_LIST_NEEDS};
constexpr given::Route PARCELS_CONDITION = {"the parcels assigned to cancel the list", CONDITION_NEEDS};
constexpr given::Need SPACE_NEEDS[] = {{{&figures::loll_item_tcg, &figures::loll_item_offset}},
                                       {{&figures::loll_item_kg}}};
constexpr given::Route SPACE = {"the parcels assigned to cancel the list", SPACE_NEEDS};

// A lift by derrick: whether the weight is loaded or discharged.
constexpr given::Need OPERATION_NEEDS[] = {{{&figures::loll_operation}}};
constexpr given::Route OPERATION = {"a lift by derrick", OPERATION_NEEDS};
// The limiting types: the permitted list the GM is worked for, else the
// KG the list during the lift is worked from.
constexpr given::Need LIMIT_NEEDS[] = {
    {{&figures::loll_max_list, &figures::loll_kg, &figures::loll_kg_fluid, &figures::loll_gm}}};
constexpr given::Route LIMIT = {"the GM a permitted list demands during a lift", LIMIT_NEEDS};
// The grabs swung out together: how many cranes there are.
constexpr given::Need GRABS_NEEDS[] = {{{&figures::loll_crane_count}}};
constexpr given::Route GRABS = {"the list from the grabs swung out together", GRABS_NEEDS};
constexpr given::Route GRABS_CONDITION = {"the list from the grabs swung out together", CONDITION_NEEDS};

namespace {

// A lift by derrick or crane: the head it hangs from and the weight it handles.
constexpr given::Need LIFT_NEEDS[] = {{{&figures::derrick_head_kg, &figures::loll_crane_head_kg}},
                                      {{&figures::lift_weight, &figures::list_grab_weight}}};
constexpr given::Route LIFT = {"a lift by derrick", LIFT_NEEDS};
// The lift worked on her: her condition (a displacement, or a draught to
// read it at), the head, the weight and where it hangs over the quay (or,
// with no quay, its stow off the centreline).
constexpr given::Need LIFT_CONDITION_NEEDS[] = {
    {{&figures::loll_displacement, &figures::loll_draught, &figures::loll_draught_fwd}},
    {{&figures::derrick_head_kg, &figures::loll_crane_head_kg}},
    {{&figures::lift_weight, &figures::list_grab_weight, &figures::loll_item_signed_weight,
      &figures::loll_item_weight}},
    {{&figures::quay_tcg, &figures::quay_distance, &figures::quay_distance_port, &figures::quay_distance_stbd,
      &figures::loll_stow_tcg, &figures::loll_stow_distance}},
};
constexpr given::Route LIFT_CONDITION = {"the list during a lift by derrick", LIFT_CONDITION_NEEDS};
// The list during the lift from a KG stated (the limiting types find it).
constexpr given::Need LIFT_KG_NEEDS[] = {{{&figures::loll_kg, &figures::loll_kg_fluid, &figures::loll_gm}}};
constexpr given::Route LIFT_KG = {"the list during a lift by derrick", LIFT_KG_NEEDS};

// A weight placed across her, for the list it gives.
constexpr given::Need PLACED_NEEDS[] = {{{&figures::loll_item_signed_weight, &figures::loll_item_weight}},
                                        {{&figures::loll_item_kg}},
                                        {{&figures::loll_item_tcg, &figures::loll_item_offset}}};
constexpr given::Route PLACED = {"the list from the weights placed across her", PLACED_NEEDS};
// Her condition: a displacement (or a draught to read it at), and a KG (or
// the GM it gives).
constexpr given::Need PLACED_CONDITION_NEEDS[] = {
    {{&figures::loll_displacement, &figures::loll_draught, &figures::loll_draught_fwd}},
    {{&figures::loll_kg, &figures::loll_kg_fluid, &figures::loll_gm, &figures::loll_gm_solid}}};
constexpr given::Route PLACED_CONDITION = {"the list from the weights placed across her", PLACED_CONDITION_NEEDS};

bool is_type(const std::string& id, std::initializer_list<const char*> ids)
{
    return std::any_of(ids.begin(), ids.end(), [&](const char* each) { return id == each; });
}

}  // namespace

void LollSolver::require_route_needs() const
{
    const Json& g = question.stated;
    // A box described by any of her box dimensions, with no book named, is
    // worked by her length and breadth, never from a default book: the
    // list and lift routes refuse her without them.
    const bool list_route = is_type(problem_id, {LIST_DERRICK_ID, LIST_DISTRIB_ID, LIST_LIMIT_ID, LIST_MAXGM_ID,
                                                 LIST_MOMENT_ID, LIST_TRANSFER_ID, LIST_UPRIGHT_ID, MAXLIST_ID});
    const NamedShip::Kind named = named_ship(g, store).kind;
    if (list_route && (named == NamedShip::Kind::none || named == NamedShip::Kind::box)) {
        for (const char* name : {"box_length_m", "box_breadth_m", "box_depth_m"}) {
            if (g.contains(name)) {
                given::require(g, BOX);
                break;
            }
        }
    }
    const bool cranes = given::meets(g, GRABS_NEEDS[0]);
    if (cranes) {
        given::require(g, GRABS_CONDITION);
    }
    if (!cranes && given::meets(g, LIFTED_NEEDS[0]) && !given::meets(g, {{&figures::lift_weight}}) &&
        question.derrick_kg_m) {
        // A grab's weight stated with no count of the cranes swinging them.
        given::require(g, GRABS);
    }
    const bool lift = question.derrick_kg_m || question.lift_weight_t;
    if (lift && !cranes && is_type(problem_id, {LIST_DERRICK_ID, LIST_LIMIT_ID, LIST_MAXGM_ID, MAXLIST_ID})) {
        given::require(g, OPERATION);
        if (problem_id != LIST_DERRICK_ID) {
            given::require(g, LIMIT);
        }
    }
    if (problem_id == LIST_MOMENT_ID) {
        given::require(g, MOMENT_ANGLE);
        given::require(g, question.gg_h_m && !question.list_initial_deg ? MOMENT_BY_GGH : MOMENT_CONDITION);
    } else if (problem_id == LIST_TRANSFER_ID) {
        given::require(g, TRANSFER_CONDITION);
        given::require(g, TRANSFER);
    } else if (problem_id == LIST_DISTRIB_ID) {
        given::require(g, DISTRIBUTED);
    } else if (problem_id == LIST_UPRIGHT_ID) {
        given::require(g, FINISHED);
    }
    // Either figure of the parcels stated asks for their assignment.
    if (given::meets(g, PARCELS_NEEDS[0]) || given::meets(g, PARCELS_NEEDS[1])) {
        given::require(g, PARCELS);
        given::require(g, PARCELS_LIST);
        given::require(g, PARCELS_CONDITION);
        const std::string key = given::key_of(g, figures::loll_locations).value_or("locations");
        const Json& spaces = given::value_of(g, figures::loll_locations);
        for (std::size_t i = 0; spaces.is_array() && i < spaces.size(); ++i) {
            if (spaces[i].is_object()) {
                given::require(spaces[i], SPACE, key, i);
            }
        }
    }
    // Any figure of the split stated asks for it.
    const bool split = question.total_to_load_t || question.space_port_m || question.space_stbd_m ||
                       question.offset_each_m;
    if (split && problem_id == LIST_UPRIGHT_ID) {
        given::require(g, SPLIT);
        given::require(g, SPLIT_LIST);
        if (!question.listing_moment_tm) {
            given::require(g, SPLIT_CONDITION);
        }
    }
}

// A lift stated must be workable: a head for the weight, a weight for the
// head, and her condition at the lift; weights placed across her, each by
// its size, Kg and lever, on a condition.
void LollSolver::require_lift_needs() const
{
    if (question.derrick_kg_m && !question.lift_weight_t) {
        given::refuse_missing(LIFT_NEEDS[1], LIFT);
    }
    require_route_needs();
    // The list from weights placed across her: every weight's size, Kg and
    // distance off the centreline.
    if (problem_id == LIST_DISTRIB_ID || problem_id == LIST_UPRIGHT_ID) {
        for (std::string_view key : figures::loll_weight_lists.all_names()) {
            const Json& list = given::value_of(question.stated, key);
            for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
                if (list[i].is_object()) {
                    given::require(list[i], PLACED, key, i);
                }
            }
        }
    }
    // A weight to be hung over the quay with no head to hang it from.
    if (!question.derrick_kg_m && question.lift_weight_t && question.quay_m) {
        given::refuse_missing(LIFT_NEEDS[0], LIFT);
    }
    const bool lift_stated = question.derrick_kg_m && question.lift_weight_t;
    if (lift_stated) {
        given::require_in_any({&question.stated, &question.lift}, LIFT_CONDITION);
        if (problem_id == LIST_DERRICK_ID) {
            given::require(question.stated, LIFT_KG);
        }
    }
    if (problem_id == LIST_DISTRIB_ID || (problem_id == LIST_UPRIGHT_ID && !question.items.empty())) {
        given::require(question.stated, PLACED_CONDITION);
    }
}

}  // namespace stability::problems::loll
