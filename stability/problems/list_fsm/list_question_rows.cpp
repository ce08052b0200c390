// The rows of a list question's weight table: the weights, the tank rows, the
// tanks compared, a weight lost, water on deck, a deep tank, an oil transfer, a
// weight shifted across and one loaded to its stow, each read into the
// question in the order read_rows() takes them.

#include "stability/problems/list_fsm/list_question_parts.h"

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/given_screens.h"
#include "stability/numfmt.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"

#include <cmath>

namespace stability::problems::list_fsm::reading {
namespace {

using given::lower;
using given::num;
using given::text_of;
using given::trimmed;
using given::value_of;

std::string note_rd(double rd)
{
    return fx(rd, 3);
}


Item weight_item(const Json& d, const std::string& group, const RowContext& ctx)
{
    Item item;
    const Json& name = value_of(d, "name");
    item.name = (name.is_string() && !name.get<std::string>().empty()) ? name.get<std::string>() : group;
    const auto w = num(d, {"w_t", "weight_t", "mass_t"});
    if (!w) {
        throw ValueError("weight '" + item.name + "' has no w_t");
    }
    item.w_t = *w;
    if (item.w_t > 0 && lower(trimmed(item.name)).starts_with("discharge")) {
        item.w_t = -item.w_t;
    }
    item.tcg_m =
        signed_lever(d, {"tcg_m", "tcg_from_centreline_m", "distance_from_cl_m"}, {"side"}, ctx.notes).value_or(0.0);
    item.kg_m = num(d, {"kg_m", "vcg_m"});
    item.liquid_rd = num(d, {"liquid_rd", "rd"});
    if (auto i = num(d, {"tabulated_fsm_tm", "tabulated_fsm_m4", "fsm_m4", "inertia_m4", "moment_of_inertia_m4"})) {
        const double rd = item.liquid_rd.value_or(ctx.water_rd);
        item.fsm_tm = *i * rd / ctx.table_assumed_rd;
        // The divisor is written whenever the table assumed another density.
        const std::string divisor = ctx.table_assumed_rd == 1.0 ? "" : "/" + note_rd(ctx.table_assumed_rd);
        item.note = "FSM = " + gx(*i) + " x " + note_rd(rd) + divisor + " = " + fx(item.fsm_tm, 1) + " t m";
    } else if (auto fsm = num(d, {"fsm_tm"})) {
        item.fsm_tm = *fsm;
    }
    return item;
}

/// Truth of a stated value: true/false as stated, a number when not 0, a
/// text when not empty; nothing for null or absence.
std::optional<bool> truth_of(const Json& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() != 0.0;
    }
    if (value.is_string()) {
        return !value.get<std::string>().empty();
    }
    return !value.empty();
}

Item tank_item(const Json& d, const RowContext& ctx)
{
    Item item;
    item.name = name_of(d, "tank");
    const std::string state = lower(text_of(value_of(d, "state")));
    double rd = ctx.water_rd;
    if (auto stated = nonzero(num(d, {"rd", "liquid_rd", "contents_rd"}))) {
        rd = *stated;
    }
    const auto capacity = num(d, {"capacity_m3"});
    auto w = num(d, {"weight_t", "w_t"});
    std::optional<bool> full = truth_of(value_of(d, "full"));
    if (!w) {
        if (!capacity) {
            throw ValueError("tank '" + item.name + "': neither a weight nor a capacity");
        }
        if (full != true && (given::contains(state, "slack") || given::contains(state, "part"))) {
            throw ValueError("tank '" + item.name + "' is stated as " + state +
                             " but its weight is not: a slack tank needs its contents, so its weight and moments "
                             "cannot be found");
        }
        w = *capacity * rd;
        if (!full) {
            full = true;
        }
    }
    if (!full) {
        // Slack or partly filled is looked for first: "partly filled" is slack.
        if (given::contains(state, "slack") || given::contains(state, "part")) {
            full = false;
        } else if (given::contains(state, "full") || given::contains(state, "filled")) {
            full = true;
        } else if (capacity) {
            full = *w >= *capacity * rd - 1e-6;
        } else {
            full = false;
        }
    }
    item.w_t = *w;
    item.kg_m = num(d, {"kg_m"});
    item.tcg_m = signed_lever(d, {"tcg_m"}, {"side"}, ctx.notes).value_or(0.0);
    item.inertia_m4 = num(d, {"tabulated_fsm_fw_m4", "inertia_m4", "moment_of_inertia_m4", "fsm_m4"});
    item.liquid_rd = rd;
    item.is_tank = true;
    if (*full) {
        item.fsm_tm = 0.0;
        item.note = "full: " + fx(item.w_t, 1) + " t";
        // The product is shown only where it is the weight: a stated weight
        // that differs from the capacity's takes the over-capacity note below.
        if (capacity && std::fabs(item.w_t - *capacity * rd) < 0.05) {
            item.note += " = " + gx(*capacity) + " m3 x " + note_rd(rd);
        }
        item.note += ", no free surface";
    } else if (item.inertia_m4) {
        item.fsm_tm = *item.inertia_m4 * rd;
        item.note = "slack: FSM = " + gx(*item.inertia_m4) + " m4 x RD " + note_rd(rd) + " = " +
                    fx(item.fsm_tm, 1) + " t m";
    } else {
        item.fsm_tm = 0.0;
        item.note = "slack, but no moment of inertia is available; no FSM formed";
    }
    if (capacity) {
        if (auto erratum = given::over_capacity_note(*capacity, rd, item.w_t, item.w_t < 0.0)) {
            item.note += "; " + *erratum;
        }
    }
    return item;
}

/// The weights, the rows loaded afterwards, the tank rows and a tank loaded with a stated weight.
void read_weight_and_tank_rows(const Json& g, Question& q, const RowContext& ctx)
{
    // 1. weights and the rows loaded afterwards
    if (const Json& weights = value_of(g, "weights"); weights.is_array()) {
        for (const Json& d : weights) {
            if (d.is_object()) {
                q.items.push_back(weight_item(d, "weights", ctx));
            }
        }
    }
    if (const Json& later = value_of(g, "then_load"); later.is_array()) {
        for (const Json& d : later) {
            if (d.is_object()) {
                q.then_items.push_back(weight_item(d, "then_load", ctx));
            }
        }
    }
    // 2. tank rows
    for (const char* key : {"operations", "tanks_filled"}) {
        if (const Json& rows = value_of(g, key); rows.is_array()) {
            for (const Json& d : rows) {
                if (d.is_object()) {
                    q.items.push_back(tank_item(d, ctx));
                }
            }
        }
    }
    // 3. a tank loaded with a stated weight
    if (const Json& tank = value_of(g, "tank"); tank.is_object()) {
        if (auto load = num(g, {"load_t"})) {
            Json copy = tank;
            copy["w_t"] = *load;
            copy["liquid_rd"] = nonzero(num(g, {"liquid_rd"})).value_or(ctx.water_rd);
            copy["state"] = "slack";
            q.items.push_back(tank_item(copy, ctx));
        }
    }
}

/// The tanks to compare and a weight lost.
void read_compared_and_lost(const Json& g, Question& q, const RowContext& ctx)
{
    // 4. tanks to compare
    if (const Json& tanks = value_of(g, "tanks"); tanks.is_array()) {
        for (const Json& d : tanks) {
            if (!d.is_object()) {
                continue;
            }
            const auto i = num(d, {"moment_of_inertia_m4", "inertia_m4", "fsm_m4"});
            if (!i) {
                continue;
            }
            const double rd = nonzero(num(d, {"liquid_rd", "rd"})).value_or(ctx.water_rd);
            const Json& name = value_of(d, "name");
            const std::string text = name.is_null() || text_of(name).empty() ? "tank" : text_of(name);
            q.compare_tanks.push_back({text, *i * rd, *i, rd});
        }
    }
    // 5. a weight lost
    if (const Json& lost = value_of(g, "weight_lost"); lost.is_object()) {
        Json copy = lost;
        const double w = num(lost, {"w_t", "weight_t", "mass_t"}).value_or(0.0);
        copy.erase("weight_t");
        copy.erase("mass_t");
        copy["w_t"] = -std::fabs(w);
        const Json& name = value_of(lost, "name");
        if (!name.is_string() || name.get<std::string>().empty()) {
            copy["name"] = "weight lost";
        }
        Item item = weight_item(copy, "weight lost", ctx);
        q.weight_lost = item;
        q.items.push_back(item);
    }
}

/// Water on deck and a deep tank discharged.
void read_deck_and_deep_tank(const Json& g, Question& q, const RowContext& ctx)
{
    // 6. water on deck
    const Json& deck = value_of(g, "flooded_deck");
    if (deck.is_object() || num(g, {"water_depth_on_deck_m"})) {
        const Json& m = mapping_or_empty(deck);
        FloodedDeck f;
        f.length_m = nonzero(num(m, {"length_m"}));
        if (!f.length_m) {
            f.length_m = num(g, {"deck_length_m"});
        }
        f.breadth_m = nonzero(num(m, {"breadth_m"}));
        if (!f.breadth_m) {
            f.breadth_m = num(g, {"breadth_moulded_m", "breadth_m"});
        }
        f.depth_m = nonzero(num(m, {"depth_m"}));
        if (!f.depth_m) {
            f.depth_m = num(g, {"water_depth_on_deck_m"});
        }
        f.height_m = nonzero(num(m, {"deck_height_above_keel_m", "height_above_keel_m"}));
        if (!f.height_m) {
            f.height_m = num(g, {"deck_height_above_keel_m", "moulded_depth_m"});
        }
        f.rd = nonzero(num(m, {"water_rd", "liquid_rd"})).value_or(ctx.water_rd);
        q.flooded = f;
    }
    // 7. a deep tank discharged
    if (const Json& deep = value_of(g, "deep_tank"); deep.is_object()) {
        q.deep_tank = deep;
    } else if (auto length = num(g, {"deep_tank_length_m"})) {
        Json built = Json::object();
        built["length_m"] = *length;
        const auto put = [&](const char* key, std::initializer_list<std::string_view> names) {
            if (auto x = num(g, names)) {
                built[key] = *x;
            }
        };
        put("breadth_m", {"deep_tank_breadth_m", "deep_tank_width_m"});
        put("contents_rd", {"oily_water_rd", "contents_rd", "liquid_rd"});
        put("weight_t", {"oily_water_weight_t", "oily_water_w_t", "deep_tank_weight_t"});
        put("kg_m", {"oily_water_kg_m", "deep_tank_kg_m"});
        q.deep_tank = built;
    }
}

/// An oil transfer and a weight shifted across.
void read_transfer_and_shift(const Json& g, Question& q, const RowContext& ctx)
{
    // 8. an oil transfer
    if (auto w = num(g, {"transfer_w_t"})) {
        const Json& from = value_of(g, "from_tank");
        const Json& to = value_of(g, "to_tank");
        if (from.is_object() && to.is_object()) {
            Transfer t;
            t.w_t = *w;
            t.rd = num(g, {"oil_rd", "liquid_rd"}).value_or(ctx.water_rd);
            t.from = from;
            t.to = to;
            q.transfer = t;
        }
    }
    // 9. a weight shifted across
    if (auto d = num(g, {"shift_m"})) {
        Shift s;
        s.w_t = num(g, {"weight_causing_list_t", "weight_shifted_t", "weight_t"});
        s.distance_m = *d;
        s.sign = side_or_starboard(value_of(g, "shift_direction"), STBD, ctx.notes);
        q.shift = s;
    }
}

/// A weight loaded to its stow, when no derrick is named.
void read_stow_weight(const Json& g, Question& q, const RowContext& ctx)
{
    // 10. a weight loaded to its stow, when no derrick is named
    bool derrick_named = false;
    for (std::string_view key : DERRICK_KEYS) {
        derrick_named = derrick_named || has(g, key);
    }
    if (!derrick_named) {
        const Json& lift = mapping_or_empty(value_of(g, "lift"));
        auto w = nonzero(num(g, {"weight_t"}));
        if (!w) {
            w = num(lift, {"w_t"});
        }
        auto kg = nonzero(num(g, {"stow_kg_m"}));
        if (!kg) {
            kg = num(lift, {"stow_kg_m"});
        }
        if (w && kg) {
            auto lever = signed_lever(g, {"stow_tcg_m", "stow_transverse_from_centreline_m", "stow_offset_from_cl_m"},
                                      {"stow_side"}, ctx.notes);
            if (!lever) {
                lever = signed_lever(lift, {"stow_tcg_m", "stow_tcg_stbd_m", "stow_tcg_port_m"}, {"stow_side", "side"},
                                     ctx.notes);
            }
            Item item;
            item.name = "weight loaded to its stow";
            item.w_t = *w;
            item.kg_m = kg;
            item.tcg_m = lever.value_or(0.0);
            q.items.push_back(item);
        }
    }
}

/// A tabulated free surface for the one row that holds a liquid.
void apply_tabulated_fsm(Question& q)
{
    // 11. a tabulated free surface for the one row that holds a liquid
    if (q.tabulated_fsm_top) {
        Item* only = nullptr;
        int count = 0;
        for (Item& item : q.items) {
            if (item.liquid_rd) {
                ++count;
                only = &item;
            }
        }
        if (count == 1 && only->fsm_tm == 0.0) {
            const double rd = *only->liquid_rd;
            only->fsm_tm = *q.tabulated_fsm_top * rd / q.table_assumed_rd;
            only->note = "FSM = tabulated " + gx(*q.tabulated_fsm_top) + " x " + fx(rd, 3) + "/" +
                         fx(q.table_assumed_rd, 3) + " = " + fx(only->fsm_tm, 1) + " t m";
        }
    }
}

}  // namespace

void read_rows(const Json& g, Question& q, const RowContext& ctx)
{
    read_weight_and_tank_rows(g, q, ctx);
    read_compared_and_lost(g, q, ctx);
    read_deck_and_deep_tank(g, q, ctx);
    read_transfer_and_shift(g, q, ctx);
    read_stow_weight(g, q, ctx);
    apply_tabulated_fsm(q);
}

}  // namespace stability::problems::list_fsm::reading
