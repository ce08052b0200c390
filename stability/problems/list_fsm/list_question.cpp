#include "stability/problems/list_fsm/list_question.h"

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/numfmt.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::list_fsm {
namespace {

using given::lower;
using given::num;
using given::text_of;
using given::trimmed;
using given::value_of;

bool has(const Json& d, std::string_view key)
{
    return d.is_object() && d.contains(std::string(key));
}

const Json& mapping_or_empty(const Json& value)
{
    static const Json empty = Json::object();
    return value.is_object() ? value : empty;
}

/// A figure where a stated 0 counts as not stated.
std::optional<double> nonzero(std::optional<double> x)
{
    if (x && *x == 0.0) {
        return std::nullopt;
    }
    return x;
}

/// The first side one of the keys gives.
std::optional<int> first_side(const Json& d, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        if (auto side = side_sign(value_of(d, key))) {
            return side;
        }
    }
    return std::nullopt;
}

std::string note_rd(double rd)
{
    return fx(rd, 3);
}

/// The context the row readers need from the earlier steps.
struct RowContext {
    double water_rd = SALT_WATER_RD;
    double table_assumed_rd = 1.0;
    std::vector<std::string>* notes = nullptr;
};

void note_once(std::vector<std::string>* notes, const std::string& text)
{
    if (notes && std::find(notes->begin(), notes->end(), text) == notes->end()) {
        notes->push_back(text);
    }
}

/// The side a word gives; starboard, with the note, for a stated word that
/// gives none; `fallback` when nothing is stated.
int side_or_starboard(const Json& word, int fallback, std::vector<std::string>* notes)
{
    if (auto side = side_sign(word)) {
        return *side;
    }
    if (!word.is_null() && !trimmed(text_of(word)).empty()) {
        note_once(notes, SIDE_NOT_RECOGNISED);
        return STBD;
    }
    return fallback;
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

bool is_letter(char c)
{
    return c >= 'a' && c <= 'z';
}

void read_book_and_water(const Json& g, Question& q)
{
    for (const char* key : {"ship", "book"}) {
        const Json& value = value_of(g, key);
        if (!value.is_null() && !text_of(value).empty()) {
            q.ship_key = text_of(value);
            break;
        }
    }
    q.lbp_m = num(g, {"lbp_m", "lbp"});
    q.breadth_m = num(g, {"breadth_m", "breadth_moulded_m"});

    std::optional<Water> water;
    if (auto rd = num(g, {"water_rd", "rd", "density"})) {
        water = Water(*rd);
    } else {
        for (const char* key : {"water", "water_description"}) {
            if (auto found = water_from(value_of(g, key))) {
                water = *found;
                break;
            }
        }
    }
    q.water_stated = water.has_value();
    q.water = water.value_or(Water(SALT_WATER_RD));
}

void read_initial(const Json& g, Question& q)
{
    q.draught_fwd_m = num(g, {"draught_fwd_m", "draught_forward_m"});
    q.draught_aft_m = num(g, {"draught_aft_m"});
    q.draught_even_m = num(g, {"draught_m", "even_keel_draught_m", "draught_even_keel_m", "initial_draught_m",
                               "initial_even_keel_draught_m", "tmd_m"});
    q.displacement_t = num(g, {"displacement_t", "displacement_initial_t", "initial_displacement_t"});
    q.displacement_after_loss_t = num(g, {"displacement_after_loss_t"});
    q.tmd_after_loss_m = num(g, {"tmd_after_loss_m"});

    if (auto kg = num(g, {"kg_fluid_m", "kg_fluid_initial_m", "kg_effective_m", "kg_effective_initial_m",
                          "initial_kg_fluid_m"})) {
        q.kg_m = kg;
        q.kg_is_fluid = true;
    } else if (auto solid = num(g, {"kg_m", "initial_kg_m", "kg_initial_m", "kg_solid_m"})) {
        q.kg_m = solid;
        const Json& flag = value_of(g, "kg_is_effective_not_solid");
        q.kg_is_fluid = flag.is_boolean() && flag.get<bool>();
    }
    q.gm_solid_given_m = num(g, {"solid_gm_m", "gm_solid_m"});
    q.gm_m = num(g, {"gm_m", "gm_initial_m", "initial_gm_m", "gm_effective_initial_m", "gm_effective_m", "gm_fluid_m",
                     "gm_fluid_initial_m"});
    q.km_m = num(g, {"km_m", "km_initial_m", "kmt_initial_m", "kmt_m", "km_initial_given_m"});

    q.list_initial_deg = num(
        g, {"initial_list_deg", "initial_heel_deg", "heel_initial_deg", "prior_list_deg", "list_initial_deg"});
    for (const char* key :
         {"initial_list_side", "initial_heel_side", "heel_initial_side", "prior_list_side", "list_initial_side"}) {
        if (has(g, key)) {
            q.list_initial_side = side_sign(value_of(g, key));
        }
    }
    if (q.list_initial_deg && !q.list_initial_side) {
        q.list_initial_side = STBD;
        q.notes.push_back("The side of the initial list is not stated; starboard assumed.");
    }
    const Json& upright = value_of(g, "initially_upright");
    if (upright.is_boolean() && upright.get<bool>()) {
        q.list_initial_deg = 0.0;
    }
    q.listing_moment_given_tm = num(g, {"listing_moment_tm"});
    q.gg_h_given_m = num(g, {"gg_h_m", "ggh_m", "gg1_m"});
    q.list_given_deg = num(g, {"list_deg", "heel_deg"});

    if (!q.km_m && q.kg_m) {
        const auto same = q.kg_is_fluid ? q.gm_m : q.gm_solid_given_m;
        const auto other = q.kg_is_fluid ? q.gm_solid_given_m : q.gm_m;
        if (auto gm = same ? same : other) {
            q.km_m = *q.kg_m + *gm;
            q.km_derived = true;
        }
    }
}

void read_stated_fsm(const Json& g, Question& q)
{
    if (auto fsm = num(g, {"fsm_tm", "residual_fsm_tm", "fsm_total_tm", "free_surface_moment_tm"})) {
        if (*fsm != 0.0) {
            q.fsm_extra.push_back({"free surface moment stated", *fsm, fx(*fsm, 1) + " t m as stated"});
        }
    }
    if (auto i = num(g, {"fsm_created_m4", "fsm_m4", "free_surface_moment_of_inertia_m4"})) {
        double rd = q.water.rd();
        std::string described = "the water the tank is open to";
        if (auto liquid = num(g, {"liquid_rd", "tank_liquid_rd"})) {
            rd = *liquid;
            described = "RD of the liquid";
        }
        const double fsm = *i * rd;
        q.fsm_extra.push_back({"free surface created, i = " + gx(*i) + " m4", fsm,
                               gx(*i) + " x " + fx(rd, 3) + " (" + described + ") = " + fx(fsm, 1) + " t m"});
    }
    q.tabulated_fsm_top = num(g, {"tabulated_fsm_tm", "tabulated_fsm_m4"});
    if (auto assumed = nonzero(num(g, {"table_assumed_rd"}))) {
        q.table_assumed_rd = *assumed;
    }
}

void read_tank_geometry(const Json& g, Question& q)
{
    const Json& db = value_of(g, "db_tank");
    const Json& source = db.is_object() ? db : g;
    const auto length = num(source, {"tank_length_m", "length_m"});
    const auto breadth = num(source, {"tank_breadth_m", "breadth_m", "tank_width_m", "width_m"});
    if (!length || !breadth) {
        return;
    }
    if (!(*length > 0.0) || !(*breadth > 0.0)) {
        throw ValueError("the tank's length and breadth must both be above 0 m (given " + gx(*length) + " x " +
                         gx(*breadth) + " m)");
    }
    TankGeometry tank;
    tank.length_m = *length;
    tank.breadth_m = *breadth;
    double n = 1.0;
    if (auto stated = num(source, {"n_compartments", "subdivisions", "compartments"})) {
        n = *stated;
    } else if (auto bulkheads = num(source, {"longitudinal_bulkheads"})) {
        n = *bulkheads + 1.0;
    }
    n = std::trunc(n);
    if (n < 1.0 || n > 1000.0) {
        throw ValueError("the tank must have at least one compartment (and not more than 1000), not " + gx(n));
    }
    tank.compartment_count = static_cast<int>(n);
    const Json& plane = value_of(source, "subdivision_plane");
    if (plane.is_string()) {
        tank.plane = lower(plane.get<std::string>());
    }
    tank.depth_m = num(source, {"tank_depth_m", "depth_m"});

    if (auto rd = num(g, {"liquid_rd", "ballast_rd", "fuel_oil_rd", "oil_rd", "contents_rd"})) {
        q.tank_rd = *rd;
    } else if (auto contents = water_from(value_of(source, "contents"))) {
        q.tank_rd = contents->rd();
    } else {
        q.tank_rd = q.water.rd();
        q.notes.push_back("No density for the liquid in the tank; the water the ship floats in is taken.");
    }
    if (!(q.tank_rd > 0.0)) {
        throw ValueError("the relative density of the liquid in the tank must be above 0, not " + gx(q.tank_rd));
    }
    q.tank_ullage_m = num(source, {"ullage_m"});
    q.tank_sounding_m = num(source, {"sounding_m"});
    const Json& emptied = value_of(g, "emptied");
    if (emptied.is_array()) {
        for (const Json& name : emptied) {
            q.tank_emptied.push_back(text_of(name));
        }
    } else if (emptied.is_string()) {
        q.tank_emptied.push_back(emptied.get<std::string>());
    }
    q.tank_fill_side = side_sign(value_of(g, "fill_side"));
    if (!q.tank_fill_side && !value_of(g, "fill_side").is_null()) {
        q.tank_fill_side = side_or_starboard(value_of(g, "fill_side"), STBD, &q.notes);
    }
    q.tank_fill_t = num(g, {"fuel_oil_t", "oil_t", "liquid_t", "ballast_t_loaded"});
    q.tank = tank;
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

void read_rows(const Json& g, Question& q, const RowContext& ctx)
{
    read_weight_and_tank_rows(g, q, ctx);
    read_compared_and_lost(g, q, ctx);
    read_deck_and_deep_tank(g, q, ctx);
    read_transfer_and_shift(g, q, ctx);
    read_stow_weight(g, q, ctx);
    apply_tabulated_fsm(q);
}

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

void read_requirements(const Json& g, Question& q)
{
    q.max_list_deg = num(g, {"max_list_deg", "max_allowable_list_deg", "max_heel_deg_part_b", "list_limit_deg",
                             "max_heel_deg", "permitted_list_deg"});
    q.grab_weight_t = num(g, {"grab_weight_t"});
    q.grab_distance_m = num(g, {"cargo_distance_from_cl_m"});
    q.grab_count_total = num(g, {"n_grabs_total"});
    if (const Json& tank = value_of(g, "ballast_tank"); tank.is_object()) {
        q.ballast_tank = tank;
    }
    q.transfer_tcg_m = num(g, {"ballast_tank_tcg_each_side_m", "ballast_tank_centroid_from_cl_m"});
    if (!q.transfer_tcg_m) {
        q.transfer_tcg_m = num(mapping_or_empty(value_of(g, "transfer_tanks")), {"tcg_each_m", "tcg_m"});
    }
    q.cargo_split_t = num(g, {"cargo_to_load_t", "cargo_remaining_t"});
    q.cargo_split_offset_m = num(g, {"space_off_centre_m", "stow_offset_from_cl_m"});
    q.cargo_split_kg_m = num(g, {"cargo_kg_m"});
    q.heavy_unit_t = num(g, {"heavy_unit_t"});
}

}  // namespace

// ---------------------------------------------------------------------------
// Readers

std::optional<double> signed_lever(const Json& d, given::Names keys, given::Names side_keys,
                                   std::vector<std::string>* notes)
{
    const auto key = given::first_key(d, keys);
    if (!key) {
        return std::nullopt;
    }
    const double figure = *given::number(value_of(d, *key));
    std::optional<int> sign;
    if (given::contains(*key, "_port")) {
        sign = PORT;
    } else if (given::contains(*key, "_stbd") || given::contains(*key, "_starboard")) {
        sign = STBD;
    } else {
        bool stated = false;
        for (std::string_view side_key : side_keys) {
            const Json& word = value_of(d, side_key);
            stated = stated || (!word.is_null() && !trimmed(text_of(word)).empty());
            if ((sign = side_sign(word))) {
                break;
            }
        }
        if (!sign && stated && figure != 0.0) {
            note_once(notes, SIDE_NOT_RECOGNISED);
        }
    }
    return sign ? figure * *sign : figure;
}

std::optional<double> signed_lever(const Json& d, std::initializer_list<std::string_view> keys,
                                   std::initializer_list<std::string_view> side_keys, std::vector<std::string>* notes)
{
    return signed_lever(d, given::Names(keys.begin(), keys.size()), given::Names(side_keys.begin(), side_keys.size()),
                        notes);
}

std::string name_of(const Json& d, const std::string& fallback)
{
    for (const char* key : {"tank", "name"}) {
        const Json& value = value_of(d, key);
        if (!value.is_null() && !value.is_object() && !text_of(value).empty()) {
            return text_of(value);
        }
    }
    return fallback;
}

bool says_loading(std::string_view words)
{
    const std::string text = lower(words);
    for (std::size_t at = text.find("load"); at != std::string::npos; at = text.find("load", at + 1)) {
        if (at > 0 && is_letter(text[at - 1])) {
            continue;
        }
        std::size_t end = at + 4;
        for (std::string_view ending : {"ing", "ed", "s"}) {
            if (text.compare(end, ending.size(), ending) == 0) {
                end += ending.size();
                break;
            }
        }
        if (end >= text.size() || !is_letter(text[end])) {
            return true;
        }
    }
    return false;
}

Question read_question(const Json& given)
{
    const Json g = given.is_object() ? given : Json::object();
    Question q;
    read_book_and_water(g, q);
    read_initial(g, q);
    q.quay_side = first_side(g, {"side_alongside", "berth_side", "ship_berthed", "lift_side", "quay_side"});
    read_stated_fsm(g, q);
    read_tank_geometry(g, q);
    RowContext ctx{q.water.rd(), q.table_assumed_rd, &q.notes};
    read_rows(g, q, ctx);
    read_derrick(g, q);
    read_requirements(g, q);
    return q;
}

}  // namespace stability::problems::list_fsm
