// The rows of a list question's weight table: the weights, the tank rows, the
// tanks compared, a weight lost, water on deck, a deep tank, an oil transfer, a
// weight shifted across and one loaded to its stow, each read into the
// question in the order read_rows() takes them.

#include "stability/problems/list_fsm/list_question_parts.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/given/screens.h"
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

// A weight shifted across her: its weight and the distance it moves.
constexpr given::Need SHIFT_NEEDS[] = {{{&figures::list_shift_weight}, "weight_shifted_t"},
                                       {{&figures::list_shift_distance}}};
constexpr given::Route SHIFT = {"the list from a weight shifted across her", SHIFT_NEEDS};
// Water trapped on a deck: its extent, its depth and the deck's height.
constexpr given::Need DECK_NEEDS[] = {{{&figures::space_length}, "length_m"},
                                      {{&figures::space_breadth}, "breadth_m"},
                                      {{&figures::list_deck_water_depth}, "depth_m"},
                                      {{&figures::list_deck_height, &figures::list_deck_height_plain}}};
constexpr given::Route DECK = {"the water on deck", DECK_NEEDS};
// A deep tank discharged: its surface, and its weight.
constexpr given::Need DEEP_NEEDS[] = {{{&figures::space_length}, "length_m"},
                                      {{&figures::space_breadth}, "breadth_m"},
                                      {{&figures::list_item_weight, &figures::list_item_signed_weight}}};
constexpr given::Route DEEP = {"the discharge of the deep tank", DEEP_NEEDS};
constexpr given::Need DEEP_TOP_NEEDS[] = {{{&figures::list_deep_tank_length}},
                                          {{&figures::list_deep_tank_breadth}},
                                          {{&figures::list_deep_tank_weight}}};
constexpr given::Route DEEP_TOP = {"the discharge of the deep tank", DEEP_TOP_NEEDS};
constexpr given::Need DEEP_KG_NEEDS[] = {{{&figures::list_item_kg}}};
constexpr given::Need DEEP_TOP_KG_NEEDS[] = {{{&figures::list_deep_tank_kg}}};
constexpr given::Route DEEP_KG = {"her KG after the deep tank is discharged", DEEP_KG_NEEDS};
constexpr given::Route DEEP_TOP_KG = {"her KG after the deep tank is discharged", DEEP_TOP_KG_NEEDS};
// A tank whose opening is compared: its free surface.
constexpr given::Need COMPARED_NEEDS[] = {{{&figures::tank_inertia, &figures::tank_tabulated_moment}, "inertia_m4"}};
constexpr given::Route COMPARED = {"the free surface of the tank opened", COMPARED_NEEDS};
// Oil transferred: its weight, and each tank's lever.
constexpr given::Need TRANSFER_NEEDS[] = {{{&figures::list_transfer_weight}}};
constexpr given::Route TRANSFER = {"the oil transferred", TRANSFER_NEEDS};
constexpr given::Need TRANSFER_TANK_NEEDS[] = {{{&figures::list_item_tcg, &figures::list_item_offset}, "tcg_m"}};
constexpr given::Route TRANSFER_TANK = {"the list from the oil transferred", TRANSFER_TANK_NEEDS};
constexpr given::Need TRANSFER_NAMED_NEEDS[] = {{{&figures::list_item_name}, "tank"}};
constexpr given::Route TRANSFER_NAMED = {"the free surface of a tank the oil is transferred from or to, read from "
                                         "the book by its name where its inertia_m4 is not stated",
                                         TRANSFER_NAMED_NEEDS};

std::string note_rd(double rd)
{
    return fx(rd, 3);
}

// A figure of a row read, a refusal of it naming the row it stands in.
template <typename Read>
auto of_row(const std::string& row, Read read)
{
    try {
        return read();
    } catch (const ValueError& error) {
        throw ValueError(row + ": " + error.what());
    }
}

// A row's Kg, where the question states her KG: without it her KG after
// the row cannot be found.
constexpr given::Need ROW_KG_NEEDS[] = {{{&figures::list_item_kg}}};
constexpr given::Route ROW_KG = {"her KG after the rows of the weight table", ROW_KG_NEEDS};
// A slack tank's free surface.
constexpr given::Need SLACK_NEEDS[] = {{{&figures::tank_inertia}, "inertia_m4"}};
constexpr given::Route SLACK = {"the free surface of a slack tank", SLACK_NEEDS};

// A row as the notes and refusals name it: "weights[2]", or the row's own
// words where it stands alone.
struct RowPlace {
    std::string group;
    std::optional<std::size_t> index;

    std::string text() const { return index ? group + "[" + std::to_string(*index + 1) + "]" : group; }
};

void require_row_kg(const Json& d, double w, const RowContext& ctx, const RowPlace& place, bool recorded = true)
{
    if (!ctx.kg_stated || w == 0.0) {
        return;
    }
    if (recorded) {
        given::require(d, ROW_KG, place.group, place.index);
    } else if (!given::meets(d, ROW_KG_NEEDS[0])) {
        given::refuse_missing(ROW_KG_NEEDS[0], ROW_KG, place.group, place.index);
    }
}

// Whether the row states a side in words.
bool states_side(const Json& d)
{
    for (std::string_view name : figures::item_side.all_names()) {
        const Json& word = value_of(d, name);
        if (!word.is_null() && !trimmed(text_of(word)).empty()) {
            return true;
        }
    }
    return false;
}

// A row's lever off the centreline (starboard positive): one it does not
// state is the centreline, and a side it does not state is the one its
// lever's sign gives, each with a note.
double row_lever(const Json& d, const RowContext& ctx, const RowPlace& place, bool& side_assumed,
                 const std::string& row)
{
    const auto lever = of_row(row, [&] { return item_lever(d, ctx.notes); });
    if (!lever) {
        note_once(ctx.notes, place.text() + " states no tcg_m (nor distance_from_cl_m): it is taken on the "
                                            "centreline (assumed).");
        return 0.0;
    }
    if (*lever != 0.0 && !states_side(d)) {
        side_assumed = true;
        note_once(ctx.notes, place.text() + " states no side: its lever of " + fx(std::fabs(*lever), 2) +
                                 " m is taken to " + side_word(*lever) + ", as its sign gives (side assumed).");
    }
    return *lever;
}

Item weight_item(const Json& d, const std::string& group, const RowContext& ctx, const RowPlace& place)
{
    Item item;
    item.name = group;
    bool named = false;
    for (std::string_view key : figures::list_item_name.all_names()) {
        const Json& name = value_of(d, key);
        if (name.is_string() && !name.get<std::string>().empty()) {
            item.name = name.get<std::string>();
            named = true;
            break;
        }
    }
    const std::string row = "weight '" + item.name + "'";
    const auto w = of_row(row, [&] { return item_weight(d, figures::list_item_signed_weight, figures::list_item_weight); });
    if (!w) {
        throw ValueError(row + " has no w_t");
    }
    item.w_t = *w;
    if (place.index) {
        const auto key = given::key_of(d, figures::list_item_signed_weight);
        given::record_need(place.group + "." + (key ? *key : *given::key_of(d, figures::list_item_weight)));
    }
    if (item.w_t > 0 && lower(trimmed(item.name)).starts_with("discharge")) {
        item.w_t = -item.w_t;
    }
    if (!named && place.index && item.w_t > 0.0) {
        note_once(ctx.notes, place.text() + " is not named, so nothing marks it as discharged: its " + fx(item.w_t, 1) +
                                 " t is taken as loaded (assumed).");
    }
    item.tcg_m = row_lever(d, ctx, place, item.side_assumed, row);
    item.kg_m = of_row(row, [&] { return num(d, figures::list_item_kg); });
    require_row_kg(d, item.w_t, ctx, place);
    item.liquid_rd = of_row(row, [&] { return num(d, figures::tank_liquid_rd); });
    const auto stated_fsm = of_row(row, [&] { return num(d, figures::list_item_fsm); });
    if (auto i = of_row(row, [&] { return stated_inertia(d, false); })) {
        const double rd = item.liquid_rd.value_or(ctx.water_rd);
        item.fsm_tm = *i * rd / ctx.table_assumed_rd;
        // The divisor is written whenever the table assumed another density.
        const std::string divisor = ctx.table_assumed_rd == 1.0 ? "" : "/" + note_rd(ctx.table_assumed_rd);
        item.note = "FSM = " + gx(*i) + " x " + note_rd(rd) + divisor + " = " + fx(item.fsm_tm, 1) + " t m";
    } else if (stated_fsm) {
        item.fsm_tm = *stated_fsm;
    } else if (item.liquid_rd && place.index) {
        note_once(ctx.notes, place.text() + " is a liquid (its RD is stated) but states no inertia_m4 nor fsm_tm: "
                                            "no free surface is formed for it (assumed pressed up or emptied).");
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

Item tank_item(const Json& d, const RowContext& ctx, const RowPlace& place)
{
    Item item;
    item.name = name_of(d, "tank");
    if (place.index && !reading::stated_text(d, figures::list_item_name)) {
        note_once(ctx.notes, place.text() + " names no tank: its figures are shown under 'tank' by default.");
    }
    const std::string row = "tank '" + item.name + "'";
    const std::string state = lower(text_of(value_of(d, figures::list_item_state)));
    double rd = ctx.water_rd;
    if (auto stated = nonzero(of_row(row, [&] { return num(d, figures::tank_liquid_rd); }))) {
        rd = *stated;
    } else if (place.index) {
        note_once(ctx.notes, place.text() + " states no rd for its liquid: the water she floats in, RD " +
                                 note_rd(rd) + ", is assumed.");
    }
    const auto capacity = of_row(row, [&] { return num(d, figures::list_item_capacity); });
    auto w = of_row(row, [&] { return item_weight(d, figures::list_item_weight, figures::list_item_signed_weight); });
    std::optional<bool> full = truth_of(value_of(d, figures::list_item_full));
    if (!w) {
        if (!capacity) {
            throw ValueError(row + ": neither a weight nor a capacity");
        }
        if (full != true && (given::contains(state, "slack") || given::contains(state, "part"))) {
            throw ValueError(row + " is stated as " + state +
                             " but its weight is not: a slack tank needs its contents, so its weight and moments "
                             "cannot be found");
        }
        w = *capacity * rd;
        if (!full) {
            full = true;
        }
        if (place.index) {
            note_once(ctx.notes, place.text() + " states no weight_t: the tank is taken full (assumed), its " +
                                     gx(*capacity) + " m3 x RD " + note_rd(rd) + " = " + fx(*w, 1) + " t.");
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
    item.kg_m = of_row(row, [&] { return num(d, figures::list_item_kg); });
    require_row_kg(d, item.w_t, ctx, place, false);
    item.tcg_m = row_lever(d, ctx, place, item.side_assumed, row);
    item.inertia_m4 = of_row(row, [&] { return stated_inertia(d, false); });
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
        given::require(d, SLACK, place.group, place.index);
    }
    item.capacity_m3 = capacity;
    if (capacity) {
        if (const auto erratum = tank_capacity(nullptr, std::nullopt, capacity, rd, item.w_t, item.w_t < 0.0).note) {
            item.note += "; " + *erratum;
        }
    }
    return item;
}

/// The weights, the rows loaded afterwards, the tank rows and a tank loaded with a stated weight.
void read_weight_and_tank_rows(const Json& g, Question& q, const RowContext& ctx)
{
    // 1. weights and the rows loaded afterwards
    const auto each_row = [](const Json& rows, const std::string& group, auto read) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].is_object()) {
                read(rows[i], RowPlace{group, i});
            }
        }
    };
    if (const auto key = given::key_of(g, figures::list_weights); key && value_of(g, *key).is_array()) {
        each_row(value_of(g, *key), *key,
                 [&](const Json& d, const RowPlace& place) { q.items.push_back(weight_item(d, "weights", ctx, place)); });
    }
    if (const auto key = given::key_of(g, figures::list_then_load); key && value_of(g, *key).is_array()) {
        each_row(value_of(g, *key), *key, [&](const Json& d, const RowPlace& place) {
            q.then_items.push_back(weight_item(d, "then_load", ctx, place));
        });
    }
    // 2. tank rows
    for (std::string_view key : figures::list_tank_rows.all_names()) {
        if (const Json& rows = value_of(g, key); rows.is_array()) {
            each_row(rows, std::string(key),
                     [&](const Json& d, const RowPlace& place) { q.items.push_back(tank_item(d, ctx, place)); });
        }
    }
    // 3. a tank loaded with a stated weight
    if (const Json& tank = value_of(g, figures::list_tank); tank.is_object()) {
        if (auto load = num(g, figures::list_tank_load)) {
            Json copy = tank;
            copy["w_t"] = *load;
            copy["liquid_rd"] = nonzero(num(g, figures::list_tank_liquid_rd)).value_or(ctx.water_rd);
            copy["state"] = "slack";
            q.items.push_back(tank_item(copy, ctx, RowPlace{"tank", std::nullopt}));
        }
    }
}

/// The tanks to compare and a weight lost.
void read_compared_and_lost(const Json& g, Question& q, const RowContext& ctx)
{
    // 4. tanks to compare
    if (const Json& tanks = value_of(g, figures::list_compare_tanks); tanks.is_array()) {
        for (std::size_t k = 0; k < tanks.size(); ++k) {
            const Json& d = tanks[k];
            if (!d.is_object()) {
                continue;
            }
            const RowPlace place{"tanks", k};
            const auto i = stated_inertia(d, false);
            const auto stated_rd = num(d, figures::tank_liquid_rd);
            if (!i) {
                given::require(d, COMPARED, place.group, place.index);
            }
            const double rd = nonzero(stated_rd).value_or(ctx.water_rd);
            if (!nonzero(stated_rd)) {
                note_once(ctx.notes, place.text() + " states no rd for its liquid: the water she floats in, RD " +
                                         note_rd(rd) + ", is assumed.");
            }
            if (!reading::stated_text(d, figures::list_item_name)) {
                note_once(ctx.notes, place.text() + " names no tank: its figures are shown under 'tank' by default.");
            }
            const std::string text = name_of(d, "tank");
            q.compare_tanks.push_back({text, *i * rd, *i, rd});
        }
    }
    // 5. a weight lost
    if (const Json& lost = value_of(g, figures::list_weight_lost); lost.is_object()) {
        const auto w = item_weight(lost, figures::list_item_signed_weight, figures::list_item_weight);
        if (!w) {
            throw ValueError("the weight lost states no weight (w_t, weight_t or mass_t), so its loss cannot be worked");
        }
        Json copy = lost;
        for (std::string_view name : figures::list_item_weight.all_names()) {
            copy.erase(std::string(name));
        }
        copy["w_t"] = -std::fabs(*w);
        Item item = weight_item(copy, "weight lost", ctx, RowPlace{"weight_lost", std::nullopt});
        q.weight_lost = item;
        q.items.push_back(item);
    }
}

/// Water on deck and a deep tank discharged.
void read_deck_and_deep_tank(const Json& g, Question& q, const RowContext& ctx)
{
    // 6. water on deck
    const Json& deck = value_of(g, figures::list_flooded_deck);
    const auto stated_depth = num(g, figures::list_deck_water_depth_stated);
    if (deck.is_object() || stated_depth) {
        const Json& m = mapping_or_empty(deck);
        // The deck's own figure first (a stated 0 counts as not stated), then the question's.
        const auto either = [](std::optional<double> own, std::optional<double> question) {
            own = nonzero(own);
            return own ? own : question;
        };
        FloodedDeck f;
        f.length_m = either(num(m, figures::space_length), num(g, figures::list_deck_length));
        f.breadth_m = either(num(m, figures::space_breadth), num(g, figures::list_breadth));
        f.depth_m = either(num(m, figures::list_deck_water_depth), stated_depth);
        // The deck's height: in the mapping under its own names, then the
        // plain one; on the question under the deck's names, then as her
        // moulded depth.
        const auto own_height = num(m, figures::list_deck_height);
        const auto plain_height = num(m, figures::list_deck_height_plain);
        const auto stated_height = num(g, figures::list_deck_height);
        const auto moulded_depth = num(g, figures::list_deck_moulded_depth);
        f.height_m = either(own_height ? own_height : plain_height, stated_height ? stated_height : moulded_depth);
        const auto water = num(m, figures::list_deck_water_rd);
        const auto liquid = num(m, figures::tank_liquid_rd);
        f.rd = nonzero(water ? water : liquid).value_or(ctx.water_rd);
        const std::string_view holder = deck.is_object() ? "flooded_deck" : "";
        const std::optional<double>* figures_of[] = {&f.length_m, &f.breadth_m, &f.depth_m, &f.height_m};
        const char* also[] = {"deck_length_m among the question's figures", "breadth_m among the question's figures",
                              "water_depth_on_deck_m among the question's figures",
                              "deck_height_above_keel_m or moulded_depth_m among the question's figures"};
        for (std::size_t k = 0; k < 4; ++k) {
            if (!*figures_of[k]) {
                given::refuse_missing(DECK_NEEDS[k], DECK, holder, std::nullopt, also[k]);
            }
        }
        if (!nonzero(water ? water : liquid) && deck.is_object()) {
            note_once(ctx.notes, "The water on deck states no water_rd: that she floats in, RD " + note_rd(f.rd) +
                                     ", is assumed.");
        }
        q.flooded = f;
    }
    // 7. a deep tank discharged, in its mapping or by the question's own figures;
    // the mapping built of those is read as a stated one is
    if (const Json& deep = value_of(g, figures::list_deep_tank); deep.is_object()) {
        given::require(deep, DEEP, "deep_tank");
        if (ctx.kg_stated) {
            given::require(deep, DEEP_KG, "deep_tank");
        }
        if (!nonzero(num(deep, figures::tank_liquid_rd))) {
            note_once(ctx.notes, "The deep tank states no contents_rd: the water she floats in, RD " +
                                     note_rd(ctx.water_rd) + ", is assumed for its contents.");
        }
        q.deep_tank = deep;
    } else if (given::key_of(g, figures::list_deep_tank_length) || given::key_of(g, figures::list_deep_tank_breadth)) {
        given::require(g, DEEP_TOP);
        if (ctx.kg_stated) {
            given::require(g, DEEP_TOP_KG);
        }
    }
    if (auto length = num(g, figures::list_deep_tank_length); length && !q.deep_tank) {
        Json built = Json::object();
        built["length_m"] = *length;
        const auto put = [&](const char* key, const given::FigureDef& figure) {
            if (auto x = num(g, figure)) {
                built[key] = *x;
            }
        };
        put("breadth_m", figures::list_deep_tank_breadth);
        put("contents_rd", figures::list_deep_tank_rd);
        put("weight_t", figures::list_deep_tank_weight);
        put("kg_m", figures::list_deep_tank_kg);
        q.deep_tank = built;
    }
}

/// An oil transfer and a weight shifted across.
void read_transfer_and_shift(const Json& g, Question& q, const RowContext& ctx)
{
    // 8. an oil transfer
    const Json& from_tank = value_of(g, figures::list_transfer_from);
    const Json& to_tank = value_of(g, figures::list_transfer_to);
    if (from_tank.is_object() || to_tank.is_object()) {
        given::require(g, TRANSFER);
    }
    if (auto w = num(g, figures::list_transfer_weight)) {
        const Json& from = from_tank;
        const Json& to = to_tank;
        if (from.is_object() && to.is_object()) {
            for (const auto& [tank, holder] : {std::pair{&from, "from_tank"}, std::pair{&to, "to_tank"}}) {
                given::require(*tank, TRANSFER_TANK, holder);
                if (ctx.kg_stated) {
                    given::require(*tank, ROW_KG, holder);
                }
                if (!stated_inertia(*tank, false)) {
                    given::require(*tank, TRANSFER_NAMED, holder);
                }
                const auto lever = item_lever(*tank, nullptr);
                if (lever && *lever != 0.0 && !states_side(*tank)) {
                    note_once(ctx.notes, std::string(holder) + " states no side: its lever of " +
                                             fx(std::fabs(*lever), 2) + " m is taken to " + side_word(*lever) +
                                             ", as its sign gives (side assumed).");
                }
            }
            Transfer t;
            t.w_t = *w;
            t.rd = num(g, figures::list_transfer_rd).value_or(ctx.water_rd);
            if (!num(g, figures::list_transfer_rd)) {
                note_once(ctx.notes, "The oil transferred states no oil_rd: the water she floats in, RD " +
                                         note_rd(ctx.water_rd) + ", is assumed.");
            }
            t.from = from;
            t.to = to;
            q.transfer = t;
        }
    }
    // 9. a weight shifted across: taken by its distance or by a weight named
    // as the one shifted; it needs both ("weight_t" alone is as much a lift's,
    // and beside a derrick's head any weight named is the lift's).
    const bool lifted = given::key_of(g, figures::derrick_head_kg).has_value();
    const auto shift_weight_key = lifted ? std::nullopt : given::key_of(g, figures::list_shift_weight);
    if (given::key_of(g, figures::list_shift_distance) || (shift_weight_key && *shift_weight_key != "weight_t")) {
        given::require(g, SHIFT);
    }
    if (auto d = num(g, figures::list_shift_distance)) {
        Shift s;
        s.w_t = num(g, figures::list_shift_weight);
        s.distance_m = *d;
        const Json& direction = value_of(g, figures::list_shift_direction);
        s.sign = side_or_starboard(direction, STBD, ctx.notes);
        if (direction.is_null()) {
            s.side_assumed = true;
            note_once(ctx.notes, "The direction of the shift is not stated (shift_direction): starboard is assumed.");
        }
        q.shift = s;
    }
}

/// A weight loaded to its stow, when no derrick is named.
void read_stow_weight(const Json& g, Question& q, const RowContext& ctx)
{
    // 10. a weight loaded to its stow, when no derrick is named
    if (!given::key_of(g, figures::derrick_head_kg)) {
        const Json& lift = mapping_or_empty(value_of(g, figures::list_lift));
        auto w = nonzero(num(g, figures::lift_weight));
        if (!w) {
            w = item_weight(lift, figures::list_item_signed_weight, figures::list_item_weight);
        }
        auto kg = nonzero(num(g, figures::stow_kg));
        if (!kg) {
            kg = num(lift, figures::stow_kg);
        }
        if (kg && !w && !lift.empty()) {
            throw ValueError("the lift states no weight (w_t, weight_t or mass_t, nor weight_t in the question), so "
                             "the weight loaded to its stow cannot be worked");
        }
        if (w && kg) {
            std::optional<double> lever;
            for (const given::FigureDef* row :
                 {&figures::stow_tcg, &figures::stow_distance_stbd, &figures::stow_distance_port}) {
                if (!lever) {
                    lever = signed_lever(g, *row, {&figures::stow_side}, ctx.notes);
                }
            }
            for (const given::FigureDef* row :
                 {&figures::stow_tcg, &figures::stow_distance_stbd, &figures::stow_distance_port}) {
                if (!lever) {
                    lever = signed_lever(lift, *row, {&figures::stow_side, &figures::item_side}, ctx.notes);
                }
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
