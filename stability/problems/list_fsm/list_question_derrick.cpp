// The derrick or crane of a list question: its head, the operation (loading or
// discharging), the sides, where the weight is picked up and stowed, and the
// weights it handles, from the lifts, the weights, the grabs, a pair of
// weights, the rows or the one weight stated.

#include "stability/problems/list_fsm/list_question_parts.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/ship/ship.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::list_fsm::reading {
namespace {

using given::lower;
using given::num;
using given::text_of;
using given::value_of;

// A lift by derrick or crane: the head it hangs from, and the weight it
// handles (one weight, the lifts, the weights in turn, the grabs or a pair).
constexpr given::Need LIFT_NEEDS[] = {
    {{&figures::derrick_head_kg}},
    {{&figures::lift_weight, &figures::list_lifts, &figures::list_lift_weights, &figures::list_grab_weight,
      &figures::list_port_weight, &figures::list_stbd_weight, &figures::list_lift}},
};
constexpr given::Route LIFT = {"a lift by derrick", LIFT_NEEDS};
// Where the weight lifted is stowed on board (loading) or lies before it is
// lifted (discharging).
constexpr given::Need STOW_KG_NEEDS[] = {{{&figures::stow_kg, &figures::stowed_kg}}};
constexpr given::Route STOW = {"her KG with the weight stowed", STOW_KG_NEEDS};

/// Where the derrick plumbs the quay, as `d` states it: a distance off the
/// centreline, its side the one its name tells (if any); else the quay's TCG
/// signed to starboard, its side its sign.
struct Plumb {
    double distance;
    std::optional<int> named_side;  // the side the distance's name tells
    std::optional<int> signed_side; // the side a signed TCG's sign tells
};

std::optional<Plumb> quay_plumb(const Json& d)
{
    if (auto distance = num(d, figures::quay_distance)) {
        return Plumb{*distance, std::nullopt, std::nullopt};
    }
    if (auto distance = num(d, figures::quay_distance_port)) {
        return Plumb{*distance, PORT, std::nullopt};
    }
    if (auto distance = num(d, figures::quay_distance_stbd)) {
        return Plumb{*distance, STBD, std::nullopt};
    }
    if (auto tcg = num(d, figures::quay_tcg)) {
        return Plumb{std::fabs(*tcg), std::nullopt, *tcg < 0.0 ? PORT : STBD};
    }
    return std::nullopt;
}

/// The lifts stated one by one: each its weight, its stow Kg and lever (its
/// own, else the question's) and its quay lever.
void read_lift_rows(const Json& lifts, Question& q, std::optional<double> stow_kg, std::optional<double> signed_pickup,
                    int pickup_side, bool quay_worded)
{
    for (std::size_t i = 0; i < lifts.size(); ++i) {
        const Json& d = lifts[i];
        if (!d.is_object()) {
            continue;
        }
        LiftWeight lw;
        lw.name = "lift " + std::to_string(i + 1);
        const auto w = item_weight(d, figures::list_item_signed_weight, figures::list_item_weight);
        if (!w) {
            throw ValueError("lift " + std::to_string(i + 1) + " of the derrick has no w_t");
        }
        lw.w_t = *w;
        const auto own_stow_kg = num(d, figures::stow_kg);
        const auto own_kg = num(d, figures::list_item_kg);
        lw.stow_kg_m = own_stow_kg ? own_stow_kg : own_kg;
        if (!lw.stow_kg_m) {
            lw.stow_kg_m = stow_kg;
        }
        // Its own stow lever, signed (starboard positive) or sided by its
        // stow side, as the question's own is.
        for (const given::FigureDef* row :
             {&figures::stow_tcg, &figures::stow_distance_stbd, &figures::stow_distance_port}) {
            if (lw.stow_tcg_m) {
                break;
            }
            if (auto t = signed_lever(d, *row, {&figures::stow_side}, &q.notes)) {
                lw.stow_tcg_m = *t;
            }
        }
        // The lift's own quay distance, its side the quay side (or the side
        // its name tells, or the sign of a TCG stated without a side word).
        if (auto plumb = quay_plumb(d)) {
            const int side = plumb->named_side ? *plumb->named_side
                             : quay_worded ? pickup_side
                                           : plumb->signed_side.value_or(pickup_side);
            lw.pickup_tcg_m = plumb->distance * side;
        } else {
            lw.pickup_tcg_m = signed_pickup;
        }
        lw.order = static_cast<int>(i);
        q.lift_weights.push_back(lw);
    }
}

/// A weight to port and one to starboard, in the order the discharge order
/// names (port first unless it starts with starboard).
void read_weight_pair(const Json& g, Question& q, const std::string& order_words, std::optional<double> signed_pickup)
{
    struct Pair {
        const char* name;
        int sign;
        const given::FigureDef* weight;
        const given::FigureDef* tcg;
        const given::FigureDef* kg;
    };
    std::vector<Pair> pair{
        {"Port weight", PORT, &figures::list_port_weight, &figures::list_port_weight_tcg,
         &figures::list_port_weight_kg},
        {"Starboard weight", STBD, &figures::list_stbd_weight, &figures::list_stbd_weight_tcg,
         &figures::list_stbd_weight_kg},
    };
    if (order_words.starts_with("s")) {
        std::reverse(pair.begin(), pair.end());
    }
    for (std::size_t i = 0; i < pair.size(); ++i) {
        if (auto w = num(g, *pair[i].weight)) {
            const double lever = num(g, *pair[i].tcg).value_or(0.0) * pair[i].sign;
            q.lift_weights.push_back(
                {pair[i].name, *w, num(g, *pair[i].kg), lever, signed_pickup, static_cast<int>(i)});
        }
    }
}

/// Every row of the weight table lifted off in turn, the side the discharge
/// order names first; the rows then leave the weight table.
void read_every_row(Question& q, const std::string& order_words, std::optional<double> signed_pickup)
{
    std::vector<const Item*> ordered;
    const auto take = [&](auto wanted) {
        for (const Item& item : q.items) {
            if (wanted(item) && std::find(ordered.begin(), ordered.end(), &item) == ordered.end()) {
                ordered.push_back(&item);
            }
        }
    };
    if (order_words.starts_with("s")) {
        take([](const Item& item) { return item.tcg_m > 0; });
    } else if (order_words.starts_with("p")) {
        take([](const Item& item) { return item.tcg_m < 0; });
    }
    take([](const Item&) { return true; });
    int k = 0;
    for (const Item* item : ordered) {
        // A row stated as a discharge (negative) is the weight on board all the same.
        q.lift_weights.push_back(
            {item->name, std::fabs(item->w_t), item->kg_m, item->tcg_m, signed_pickup, k++});
    }
    q.items.clear();
}

/// The weights the derrick handles, from the lifts, the weights, the grabs,
/// the pair of weights, the rows or the one weight stated.
void read_lift_weights(const Json& g, Question& q, const Json& lift, std::optional<double> stow_kg,
                       std::optional<double> stow_tcg, std::optional<double> signed_pickup, int pickup_side,
                       bool quay_worded)
{
    const Json& lifts = value_of(g, figures::list_lifts);
    const Json& weights_t = value_of(g, figures::list_lift_weights);
    const auto grab = num(g, figures::list_grab_weight);
    const std::string order_words = given::joined_text(g, figures::list_discharge_order);
    if (lifts.is_array()) {
        read_lift_rows(lifts, q, stow_kg, signed_pickup, pickup_side, quay_worded);
    } else if (weights_t.is_array()) {
        for (std::size_t i = 0; i < weights_t.size(); ++i) {
            const auto w = given::number(weights_t[i]);
            if (!w) {
                const Json& stated = weights_t[i];
                throw ValueError("weights_t[" + std::to_string(i + 1) + "] = " +
                                 (stated.is_string() ? "\"" + stated.get<std::string>() + "\"" : stated.dump()) +
                                 " cannot be a weight: it must be a number");
            }
            q.lift_weights.push_back(
                {"weight " + std::to_string(i + 1), *w, stow_kg, stow_tcg, signed_pickup, static_cast<int>(i)});
        }
    } else if (grab) {
        const double n = nonzero(num(g, figures::list_grab_count)).value_or(1.0);
        q.lift_weights.push_back(
            {gx(n) + " grabs x " + gx(*grab) + " t", n * *grab, std::nullopt, std::nullopt, signed_pickup, 0});
    } else if (num(g, figures::list_port_weight) || num(g, figures::list_stbd_weight)) {
        read_weight_pair(g, q, order_words, signed_pickup);
    } else {
        bool positive_with_kg = false;
        for (const Item& item : q.items) {
            positive_with_kg = positive_with_kg || (item.w_t > 0 && item.kg_m);
        }
        const bool every_row = q.discharging && !q.items.empty() && positive_with_kg &&
                               !num(g, figures::lift_weight) && !value_of(g, figures::list_lift).is_object();
        if (every_row) {
            read_every_row(q, order_words, signed_pickup);
        } else {
            auto w = nonzero(num(g, figures::lift_weight));
            if (!w) {
                w = item_weight(lift, figures::list_item_signed_weight, figures::list_item_weight);
            }
            if (w) {
                q.lift_weights.push_back({"the weight", *w, stow_kg, stow_tcg, signed_pickup, 0});
            } else if (!lift.empty()) {
                throw ValueError("the lift states no weight (w_t, weight_t or mass_t, nor weight_t in the question), "
                                 "so the derrick's moments cannot be found");
            }
        }
    }
}

/// The stow's lever, starboard positive: on the centreline where it is said
/// to be, else the question's lever or the lift's, else the centreline when a
/// stow Kg is stated.
std::optional<double> read_stow_tcg(const Json& g, const Json& lift, std::optional<double> stow_kg, Question& q)
{
    std::optional<double> stow_tcg;
    if (given::flag(g, figures::stow_on_centreline).value_or(false)) {
        stow_tcg = 0.0;
    } else {
        for (const Json* source : {&g, &lift}) {
            for (const given::FigureDef* row :
                 {&figures::stow_tcg, &figures::stow_distance_stbd, &figures::stow_distance_port}) {
                if (!stow_tcg) {
                    stow_tcg = signed_lever(*source, *row, {&figures::stow_side}, &q.notes);
                }
            }
        }
        if (!stow_tcg && stow_kg) {
            stow_tcg = 0.0;
            note_once(&q.notes, "The stow's distance off the centreline is not stated (stow_tcg_m): the stow is taken "
                                "on the centreline (assumed).");
        } else if (stow_tcg && *stow_tcg != 0.0 && !given::key_of(g, figures::stow_side) &&
                   !given::key_of(lift, figures::stow_side) && !given::key_of(g, figures::stow_distance_stbd) &&
                   !given::key_of(g, figures::stow_distance_port)) {
            q.stow_side_assumed = true;
            note_once(&q.notes, "The stow's side is not stated (stow_side): its lever of " + fx(std::fabs(*stow_tcg), 2) +
                                    " m is taken to " + side_word(*stow_tcg) + ", as its sign gives (side assumed).");
        }
    }
    return stow_tcg;
}

/// Refuses a lift stowed off the ship, or one with no distance to hang it
/// at over the quay or the landing place.
void refuse_unplaced_lifts(const Json& g, const Question& q)
{
    // The stow is judged against the breadth the question states, else the
    // one printed in the book it names.
    std::optional<double> breadth = q.breadth_m;
    std::string book;
    if (!breadth && !q.lift_weights.empty()) {
        const given::ShipExtent extent = book_extent(g);
        breadth = extent.breadth_m;
        book = extent.book;
    }
    for (const LiftWeight& lw : q.lift_weights) {
        refuse_stow_off_ship(lw.stow_tcg_m, breadth, "The stow of " + lw.name, book);
    }
    // The weight hangs at the derrick head over the quay (or the landing
    // place): a lift cannot be worked without that distance, and it is never
    // taken as nought.
    for (const LiftWeight& lw : q.lift_weights) {
        if (lw.pickup_tcg_m) {
            continue;
        }
        if (q.discharging) {
            throw ValueError("no landing distance is stated for " + lw.name +
                             " (landing_distance_from_cl_m, barge_tcg_m, or a quay distance such as "
                             "quay_distance_from_cl_m), so the moment of the weight hanging at the derrick head over "
                             "the landing place cannot be found");
        }
        throw ValueError("no quay distance is stated for " + lw.name +
                         " (quay_distance_from_cl_m, quay_tcg_m or plumbed_m, off the centreline), so the moment of "
                         "the weight hanging at the derrick head over the quay cannot be found");
    }
}

}  // namespace

void read_derrick(const Json& g, Question& q)
{
    const Json& lift = mapping_or_empty(value_of(g, figures::list_lift));
    q.derrick_kg_m = num(g, figures::derrick_head_kg);
    if (!q.derrick_kg_m) {
        q.derrick_kg_m = num(lift, figures::derrick_head_kg);
    }
    q.critical_text = text_of(value_of(g, figures::list_critical_instant));
    if (!q.derrick_kg_m) {
        // A weight to be hung over the quay with no head to hang it from
        // (grabs over a pile are counted by their moments across alone).
        const bool hung = quay_plumb(g) || quay_plumb(lift) || given::key_of(g, figures::landing_distance) ||
                          given::key_of(g, figures::derrick_head_tcg) || given::key_of(g, figures::stowed_kg);
        if (hung && !given::key_of(g, figures::list_grab_weight)) {
            // Nothing to lift is named first: a question of no weight may be
            // one of grabs whose weight was left out.
            if (!given::meets(g, LIFT_NEEDS[1]) && !given::meets(lift, LIFT_NEEDS[1]) &&
                !given::key_of(g, figures::list_shift_weight)) {
                given::refuse_missing(LIFT_NEEDS[1], LIFT);
            }
            given::refuse_missing(LIFT_NEEDS[0], LIFT);
        }
        return;
    }
    // Discharging or loading.
    const std::string operation = given::joined_text(g, figures::list_operation);
    std::string words = operation;
    for (const given::FigureDef* figure : {&figures::list_critical_instant, &figures::list_discharge_order}) {
        const std::string more = given::joined_text(g, *figure);
        if (!more.empty()) {
            words += (words.empty() ? "" : " ") + more;
        }
    }
    auto landing = num(g, figures::landing_distance);
    const auto head_tcg = num(g, figures::derrick_head_tcg);
    if (!landing) {
        landing = head_tcg;
    }
    const auto on_board_kg = num(g, figures::stowed_kg);
    q.discharging = given::contains(words, "discharg") || given::contains(words, "land") || landing.has_value() ||
                    on_board_kg.has_value();
    if (says_loading(lower(text_of(value_of(g, figures::list_operation))))) {
        q.discharging = false;
    }
    // Sides: the quay side for every moment formed at the quay, the barge's (else the quay's) where a weight is landed.
    const auto quay = stated_side(g, figures::quay_side);
    const auto barge = stated_side(g, figures::barge_side);
    const int landing_side = barge ? *barge : quay.value_or(STBD);
    if (!barge && !quay && (landing || head_tcg)) {
        note_once(&q.notes, "The side of the landing place is not stated (barge_side): starboard is assumed.");
    }
    int pickup_side = quay.value_or(STBD);
    // Where it is picked up: the question's quay distance, else the lift's
    // own; a quay TCG stated with no side word tells its side by its sign.
    auto plumb = quay_plumb(g);
    const Json* pickup_from = &g;
    if (!plumb) {
        plumb = quay_plumb(lift);
        pickup_from = &lift;
    }
    std::optional<double> pickup;
    bool quay_worded = quay.has_value();
    if (plumb) {
        pickup = plumb->distance;
        std::optional<int> lift_word;
        if (pickup_from == &lift) {
            lift_word = stated_side(lift, figures::item_side);
        }
        quay_worded = quay_worded || lift_word.has_value();
        if (plumb->named_side) {
            pickup_side = *plumb->named_side;
        } else if (lift_word) {
            pickup_side = *lift_word;
        } else if (!quay && plumb->signed_side) {
            pickup_side = *plumb->signed_side;
        }
    }
    // Where it is stowed.
    const auto stated_stow_kg = num(g, figures::stow_kg);
    auto stow_kg = nonzero(stated_stow_kg ? stated_stow_kg : on_board_kg);
    if (!stow_kg) {
        stow_kg = num(lift, figures::stow_kg);
    }
    std::optional<double> stow_tcg = read_stow_tcg(g, lift, stow_kg, q);
    // A stow stated by its place across her is one she needs the Kg of.
    const bool stow_placed = given::flag(g, figures::stow_on_centreline).value_or(false) ||
                             nonzero(num(g, figures::stow_tcg)) || given::key_of(g, figures::stow_side) ||
                             given::key_of(g, figures::stow_distance_stbd) ||
                             given::key_of(g, figures::stow_distance_port);
    if (stow_placed && !stow_kg && q.kg_m) {
        given::refuse_missing(STOW_KG_NEEDS[0], STOW);
    }
    if (!pickup && !stow_kg && stow_tcg) {
        pickup = std::fabs(*stow_tcg);
        pickup_side = *stow_tcg >= 0 ? STBD : PORT;
        stow_tcg.reset();
    }
    if (q.discharging) {
        if (landing) {
            pickup = landing;
            pickup_side = landing_side;
        }
        if (given::key_of(g, figures::derrick_head_tcg) && !q.quay_side) {
            pickup_side = STBD;
        }
    }
    std::optional<double> signed_pickup;
    if (pickup) {
        signed_pickup = *pickup * pickup_side;
    }
    read_lift_weights(g, q, lift, stow_kg, stow_tcg, signed_pickup, pickup_side, quay_worded);
    // A weight stated as the weight that lists her is read for the lift later;
    // a lift of nothing is no lift, and is refused as one left out.
    if (q.lift_weights.empty() && !nonzero(num(g, figures::list_shift_weight))) {
        given::refuse_missing(LIFT_NEEDS[1], LIFT);
    }
    refuse_unplaced_lifts(g, q);
}

}  // namespace stability::problems::list_fsm::reading
