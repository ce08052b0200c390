#include "stability/problems/special/incline_items.h"

#include "stability/problems/special/special_common.h"

#include "stability/errors.h"
#include "stability/figures/incline.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <cmath>
#include <span>

namespace stability::problems::special {
namespace {

struct Action {
    std::string action;
    std::string reason;
};

bool starts_with(const std::string& text, std::string_view head)
{
    return text.rfind(head, 0) == 0;
}

bool contains_any(const std::string& text, auto const& words)
{
    return std::any_of(std::begin(words), std::end(words),
                       [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

/// The action a listed item asks for, the first rule that applies.
Action incline_action(const Json& item, const std::string& fallback)
{
    const Json& stated = given::value_of(item, figures::incline_item_action);
    if (stated.is_string()) {
        const std::string text = given::lower(given::trimmed(stated.get<std::string>()));
        if (starts_with(text, "add")) {
            return {"add", "the question puts this weight on"};
        }
        if (starts_with(text, "remove") || starts_with(text, "deduct")) {
            return {"remove", "the question takes this weight off"};
        }
        if (starts_with(text, "ignore") || starts_with(text, "keep")) {
            return {"keep", "the question leaves this weight in place"};
        }
    }
    // A weight to deduct is taken off; one to keep stays.
    for (const given::FigureDef* row : {&figures::incline_item_deduct, &figures::incline_item_keep}) {
        const Json& value = given::value_of(item, *row);
        if (!value.is_boolean()) {
            continue;
        }
        const bool set = value.get<bool>();
        const bool keep = row == &figures::incline_item_keep ? set : !set;
        return {keep ? "keep" : "remove", "the question's own '" + *given::key_of(item, *row) + "' flag"};
    }
    if (given::value_of(item, figures::incline_item_add) == Json(true)) {
        return {"add", "the question's own 'add' flag"};
    }
    if (given::value_of(item, figures::incline_in_lightship) == Json(true)) {
        return {"keep", "the question says it belongs to the lightship"};
    }
    std::string words = given::joined_text(item, figures::incline_item_name);
    const std::string note = given::joined_text(item, figures::incline_item_note);
    words += (words.empty() || note.empty() ? "" : " ") + note;
    if (contains_any(words, TO_ADD_WORDS)) {
        return {"add", "the item is still ashore and is to be fitted"};
    }
    if (fallback == "remove" && contains_any(words, LIGHTSHIP_WORDS)) {
        return {"keep",
                "water in boilers to working level is part of the lightship condition, so neither it nor its free "
                "surface is taken out (Nov 2008 markers' report)"};
    }
    return {fallback, ""};
}

std::string name_of(const Json& mapping, const std::string& fallback)
{
    const Json& value = given::value_of(mapping, figures::incline_item_name);
    if (value.is_null()) {
        return fallback;
    }
    return given::text_of(value);
}

/// An item's weight: its signed w_t, else its weight under another name.
std::optional<double> weight_of(const Json& item)
{
    if (auto w = num(item, figures::incline_item_w)) {
        return w;
    }
    return num(item, figures::incline_item_weight);
}

/// An item that states no weight is refused, naming it, when it names
/// itself: without a weight it can be neither taken off nor put on. An
/// entry with nothing to name it is passed over.
[[noreturn]] void refuse_weightless(const std::string& where, const Json& item)
{
    const Json& name = given::value_of(item, figures::incline_item_name);
    throw ValueError("P-INCLINE needs the weight of " + where +
                     (name.is_null() ? std::string() : " (" + given::text_of(name) + ")") + ": " + where +
                     ".w_t is not stated, so it can be neither taken off nor put on");
}

/// The figures of an item (its weight, Kg, free surface) stated nearer
/// zero than a question prints are refused, named as `where` (items[2])
/// places the item.
void refuse_tiny_figures(const Json& entry, const std::string& where, std::span<const given::FigureDef* const> rows)
{
    for (const given::FigureDef* row : rows) {
        if (auto key = given::first_key(entry, *row)) {
            refuse_unprinted(entry, *row, num(entry, *row), INCLINE_ID, where + "." + *key);
        }
    }
}

/// An item's own figures.
const given::FigureDef* const ITEM_FIGURES[] = {&figures::incline_item_w, &figures::incline_item_weight,
                                                &figures::incline_item_kg, &figures::incline_item_fsm};
const given::FigureDef* const RELOCATED_FIGURES[] = {&figures::incline_item_w, &figures::incline_item_weight,
                                                     &figures::incline_from_kg, &figures::incline_to_kg};

/// The weight table, in the order the question's lists give it.
// A weight aboard at the experiment, or to come aboard or go ashore: its
// size (one with no Kg is left in the lightship, with a note saying so).
constexpr given::Need ITEM_NEEDS[] = {{{&figures::incline_item_w, &figures::incline_item_weight}}};
constexpr given::Route ITEM = {"the lightship from the weights aboard at the experiment", ITEM_NEEDS};

// A slack tank gives its free surface by its length and breadth; a weight
// moved to a new height needs both heights.
constexpr given::Need SLACK_TANK_NEEDS[] = {{{&figures::incline_tank_length}}, {{&figures::incline_tank_breadth}}};
constexpr given::Route SLACK_TANK = {"the free surface of the slack tank", SLACK_TANK_NEEDS};
constexpr given::Need RELOCATED_NEEDS[] = {{{&figures::incline_from_kg}}, {{&figures::incline_to_kg}}};
constexpr given::Route RELOCATED = {"the weight moved to a new height", RELOCATED_NEEDS};

}  // namespace

/// The weight table; `notes` says what was taken for a figure an item
/// leaves out (no name, no free surface) and which lists the question states
/// none of.
std::vector<InclineItem> build_items(const Json& given, std::vector<std::string>& notes)
{
    std::string without_fsm;
    struct ListRow {
        const given::FigureDef& row;
        const char* action;
        bool forced;
    };
    static const ListRow LISTS[] = {
        {figures::incline_items_aboard, "remove", false},
        {figures::incline_deductibles, "remove", true},
        {figures::incline_to_add, "add", true},
    };
    std::vector<InclineItem> items;
    for (const ListRow& list : LISTS) {
        // Every list the row names is read, not only the first present.
        for (std::string_view key : list.row.all_names()) {
            const Json& stated = given::value_of(given, key);
            auto take = [&](const Json& entry, const std::string& where, std::optional<std::size_t> index) {
                auto w = weight_of(entry);
                if (!w) {
                    if (given::value_of(entry, figures::incline_item_name).is_null()) {
                        return;
                    }
                    refuse_weightless(where, entry);
                }
                given::require(entry, ITEM, key, index);
                if (given::value_of(entry, figures::incline_item_name).is_null()) {
                    notes.push_back(where + " is not named (name): it is " +
                                    (list.forced ? std::string(list.action == "add" ? "put on" : "taken off")
                                                 : "taken off as a weight aboard at the experiment") +
                                    ", as its list has it.");
                }
                if (!num(entry, figures::incline_item_fsm)) {
                    without_fsm += (without_fsm.empty() ? "" : ", ") + where;
                }
                InclineItem item;
                item.name = name_of(entry, "weight");
                item.where = where;
                item.w_t = *w;
                item.kg_m = num(entry, figures::incline_item_kg);
                item.fsm_tm = num(entry, figures::incline_item_fsm).value_or(0.0);
                refuse_tiny_figures(entry, where, ITEM_FIGURES);
                if (list.forced) {
                    item.action = list.action;
                } else {
                    Action a = incline_action(entry, list.action);
                    item.action = a.action;
                    item.reason = a.reason;
                }
                items.push_back(item);
            };
            // A list's items are named by their place in it (items[2]); a
            // single mapping is a list of one. Entries that are not mappings
            // are passed over.
            if (stated.is_object()) {
                take(stated, std::string(key), std::nullopt);
            } else if (stated.is_array()) {
                for (std::size_t i = 0; i < stated.size(); ++i) {
                    if (stated[i].is_object()) {
                        take(stated[i], std::string(key) + "[" + std::to_string(i + 1) + "]", i);
                    }
                }
            }
        }
    }

    const Json& boiler = given::value_of(given, figures::incline_boiler_water);
    if (boiler.is_object()) {
        auto w = weight_of(boiler);
        if (!w) {
            refuse_weightless(*given::key_of(given, figures::incline_boiler_water), boiler);
        }
        InclineItem item;
        item.name = name_of(boiler, "boiler water");
        item.where = *given::key_of(given, figures::incline_boiler_water);
        item.w_t = *w;
        item.kg_m = num(boiler, figures::incline_item_kg);
        item.fsm_tm = num(boiler, figures::incline_item_fsm).value_or(0.0);
        if (!num(boiler, figures::incline_item_fsm)) {
            without_fsm += (without_fsm.empty() ? "" : ", ") + item.where;
        }
        refuse_tiny_figures(boiler, *given::key_of(given, figures::incline_boiler_water), ITEM_FIGURES);
        const Json& in_lightship = given::value_of(boiler, figures::incline_in_lightship);
        if (in_lightship == Json(false)) {
            item.action = "remove";
            item.reason = "the question says this water is not part of the lightship";
        } else {
            item.action = "keep";
            item.reason = "water in boilers to working level is part of the lightship";
            if (in_lightship.is_null()) {
                item.reason += " (" + item.where + ".include_in_lightship is not stated)";
            }
        }
        items.push_back(item);
    }

    const Json& moved = given::value_of(given, figures::incline_relocated);
    if (moved.is_object()) {
        auto w = weight_of(moved);
        if (!w) {
            refuse_weightless(*given::key_of(given, figures::incline_relocated), moved);
        }
        auto from = num(moved, figures::incline_from_kg);
        auto to = num(moved, figures::incline_to_kg);
        given::require(moved, RELOCATED, *given::key_of(given, figures::incline_relocated));
        refuse_tiny_figures(moved, *given::key_of(given, figures::incline_relocated), RELOCATED_FIGURES);
        if (from && to) {
            items.push_back({"relocated weight, from", *w, from, 0.0, "remove", "the weight leaves its old height"});
            items.push_back({"relocated weight, to", *w, to, 0.0, "add", "and is refitted at the new one"});
        }
    }

    const Json& tank = given::value_of(given, figures::incline_slack_tank);
    auto length = num(tank, figures::incline_tank_length);
    auto breadth = num(tank, figures::incline_tank_breadth);
    if (tank.is_object()) {
        given::require(tank, SLACK_TANK, *given::key_of(given, figures::incline_slack_tank));
    }
    if (tank.is_object() && length && breadth && *length != 0.0 && *breadth != 0.0) {
        const auto stated_rd = num(tank, figures::incline_tank_rd);
        const double rd = stated_rd.value_or(1.0);
        if (!stated_rd) {
            notes.push_back(*given::key_of(given, figures::incline_slack_tank) +
                            ".rd is not stated: its liquid is taken as fresh water, RD 1.000.");
        }
        const double fsm = fsm_from_inertia(*length * std::pow(*breadth, 3) / 12.0, rd);
        const Json& tank_name = given::value_of(tank, figures::incline_item_name);
        InclineItem* match = nullptr;
        if (!tank_name.is_null()) {
            const std::string wanted = given::lower(given::trimmed(given::text_of(tank_name)));
            for (InclineItem& item : items) {
                if (given::lower(given::trimmed(item.name)) == wanted) {
                    match = &item;
                    break;
                }
            }
        }
        if (match) {
            match->fsm_tm = fsm;
        } else {
            items.push_back({tank_name.is_null() ? "slack tank" : given::text_of(tank_name), 0.0, std::nullopt, fsm,
                             "remove", "free surface from the tank dimensions"});
        }
    }
    if (!without_fsm.empty()) {
        notes.push_back("No free surface is stated for " + without_fsm + " (fsm_tm): none is taken for them.");
    }
    // The lists the question states none of are none: nothing of them is
    // taken off, put on or moved.
    std::string none;
    for (const given::FigureDef* row : {&figures::incline_items_aboard, &figures::incline_deductibles,
                                        &figures::incline_to_add, &figures::incline_boiler_water,
                                        &figures::incline_slack_tank, &figures::incline_relocated}) {
        if (given::value_of(given, *row).is_null()) {
            none += (none.empty() ? "" : ", ") + std::string(row->main_name());
        }
    }
    if (!none.empty()) {
        notes.push_back("Not stated, and taken as none: " + none + ".");
    }
    return items;
}

}  // namespace stability::problems::special
