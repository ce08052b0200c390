// The derrick or crane of a list question: its head, the operation (loading or
// discharging), the sides, where the weight is picked up and stowed, and the
// weights it handles, from the lifts, the weights, the grabs, a pair of
// weights, the rows or the one weight stated.

#include "stability/problems/list_fsm/list_question_parts.h"

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/numfmt.h"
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

/// The weights the derrick handles, from the lifts, the weights, the grabs,
/// the pair of weights, the rows or the one weight stated.
void read_lift_weights(const Json& g, Question& q, const Json& lift, std::optional<double> stow_kg,
                       std::optional<double> stow_tcg, std::optional<double> signed_pickup, int pickup_side)
{
    const Json& lifts = value_of(g, "lifts");
    const Json& weights_t = value_of(g, "weights_t");
    const auto grab = num(g, {"grab_weight_t", "grab_weight_each_t"});
    const std::string order_words = given::joined_text(g, {"discharge_order"});
    if (lifts.is_array()) {
        for (std::size_t i = 0; i < lifts.size(); ++i) {
            const Json& d = lifts[i];
            if (!d.is_object()) {
                continue;
            }
            LiftWeight lw;
            lw.name = "lift " + std::to_string(i + 1);
            const auto w = num(d, {"w_t"});
            if (!w) {
                throw ValueError("lift " + std::to_string(i + 1) + " of the derrick has no w_t");
            }
            lw.w_t = *w;
            lw.stow_kg_m = num(d, {"stow_kg_m", "kg_m"});
            if (!lw.stow_kg_m) {
                lw.stow_kg_m = stow_kg;
            }
            if (auto t = num(d, {"stow_tcg_m"})) {
                lw.stow_tcg_m = *t * pickup_side;
            }
            if (auto t = num(d, {"quay_tcg_m"})) {
                lw.pickup_tcg_m = *t * pickup_side;
            }
            lw.order = static_cast<int>(i);
            q.lift_weights.push_back(lw);
        }
    } else if (weights_t.is_array()) {
        for (std::size_t i = 0; i < weights_t.size(); ++i) {
            if (auto w = given::number(weights_t[i])) {
                q.lift_weights.push_back(
                    {"weight " + std::to_string(i + 1), *w, stow_kg, stow_tcg, signed_pickup, static_cast<int>(i)});
            }
        }
    } else if (grab) {
        const double n = nonzero(num(g, {"grabs_over_pile", "n_grabs"})).value_or(1.0);
        q.lift_weights.push_back(
            {gx(n) + " grabs x " + gx(*grab) + " t", n * *grab, std::nullopt, std::nullopt, signed_pickup, 0});
    } else if (num(g, {"port_weight_t"}) || num(g, {"stbd_weight_t"})) {
        struct Pair {
            const char* name;
            int sign;
            const char* prefix;
        };
        std::vector<Pair> pair{{"Port weight", PORT, "port_weight"}, {"Starboard weight", STBD, "stbd_weight"}};
        if (order_words.starts_with("s")) {
            std::reverse(pair.begin(), pair.end());
        }
        for (std::size_t i = 0; i < pair.size(); ++i) {
            const std::string prefix = pair[i].prefix;
            if (auto w = num(g, {prefix + "_t"})) {
                const double lever = num(g, {prefix + "_tcg_m"}).value_or(0.0) * pair[i].sign;
                q.lift_weights.push_back(
                    {pair[i].name, *w, num(g, {prefix + "_kg_m"}), lever, signed_pickup, static_cast<int>(i)});
            }
        }
    } else {
        bool positive_with_kg = false;
        for (const Item& item : q.items) {
            positive_with_kg = positive_with_kg || (item.w_t > 0 && item.kg_m);
        }
        const bool every_row = q.discharging && !q.items.empty() && positive_with_kg &&
                               !num(g, {"weight_t", "lift_t", "lift_w_t"}) && !value_of(g, "lift").is_object();
        if (every_row) {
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
        } else {
            auto w = nonzero(num(g, {"weight_t", "lift_t", "lift_w_t"}));
            if (!w) {
                w = num(lift, {"w_t"});
            }
            if (w) {
                q.lift_weights.push_back({"the weight", *w, stow_kg, stow_tcg, signed_pickup, 0});
            }
        }
    }
}

}  // namespace

void read_derrick(const Json& g, Question& q)
{
    const Json& lift = mapping_or_empty(value_of(g, "lift"));
    q.derrick_kg_m = num(g, DERRICK_KEYS);
    if (!q.derrick_kg_m) {
        q.derrick_kg_m = num(lift, DERRICK_KEYS);
    }
    q.critical_text = text_of(value_of(g, "critical_instant"));
    if (!q.derrick_kg_m) {
        return;
    }
    // Discharging or loading.
    const std::string words = given::joined_text(g, {"operation", "critical_instant", "discharge_order"});
    const auto landing = num(g, LANDING_KEYS);
    q.discharging = given::contains(words, "discharg") || given::contains(words, "land") || landing.has_value() ||
                    num(g, {"weight_stow_kg_m", "kg_on_deck_m", "kg_stowed_m", "lift_kg_m"}).has_value();
    if (says_loading(lower(text_of(value_of(g, "operation"))))) {
        q.discharging = false;
    }
    // Sides.
    const int landing_side = first_side(g, {"barge_side", "quay_side"}).value_or(STBD);
    int pickup_side = first_side(g, {"lift_side", "quay_side"}).value_or(STBD);
    // Where it is picked up.
    auto pickup = num(g, PICKUP_KEYS);
    if (!pickup) {
        pickup = num(lift, {"quay_tcg_m", "plumbed_m", "quay_tcg_port_m", "quay_tcg_stbd_m"});
        if (pickup) {
            if (has(lift, "quay_tcg_port_m")) {
                pickup_side = PORT;
            } else if (has(lift, "quay_tcg_stbd_m")) {
                pickup_side = STBD;
            } else if (auto side = side_sign(value_of(lift, "side"))) {
                pickup_side = *side;
            }
        }
    }
    // Where it is stowed.
    auto stow_kg = nonzero(num(g, {"stow_kg_m", "weight_stow_kg_m", "kg_on_deck_m", "kg_stowed_m", "lift_kg_m"}));
    if (!stow_kg) {
        stow_kg = num(lift, {"stow_kg_m"});
    }
    std::optional<double> stow_tcg;
    const Json& on_centreline = value_of(g, "stow_on_centreline");
    if (on_centreline.is_boolean() && on_centreline.get<bool>()) {
        stow_tcg = 0.0;
    } else {
        stow_tcg = signed_lever(g,
                                {"stow_tcg_m", "weight_stow_tcg_m", "stow_offset_from_cl_m",
                                 "stow_transverse_from_centreline_m", "lift_tcg_m"},
                                {"stow_side", "weight_stow_side", "lift_side"}, &q.notes);
        if (!stow_tcg) {
            stow_tcg = signed_lever(lift, {"stow_tcg_m"}, {"stow_side"}, &q.notes);
        }
        if (!stow_tcg && stow_kg) {
            stow_tcg = 0.0;
        }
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
        if (has(g, "derrick_head_tcg_m") && !q.quay_side) {
            pickup_side = STBD;
        }
    }
    std::optional<double> signed_pickup;
    if (pickup) {
        signed_pickup = *pickup * pickup_side;
    }
    read_lift_weights(g, q, lift, stow_kg, stow_tcg, signed_pickup, pickup_side);
    if (q.lift_weights.empty()) {
        q.derrick_kg_m.reset();
    }
}

}  // namespace stability::problems::list_fsm::reading
