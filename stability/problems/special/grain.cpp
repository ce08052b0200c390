// What both grain solvers build on: the grain spaces and the loading table
// (from the book's compartment tables or the question's own), the reading of
// the book's maximum permissible heeling moments, and the verdict words.
//
//   rows 803 / 901 t m at VCG 6.0 m and 700 / 800 t m at 6.5 m, W 0.45 of the
//   way between them, virtual VCG 6.2345 m: the columns at W are 847.1 -> 847
//   and 745.0 -> 745; at the VCG used, 6.23 m, g = 0.46 and the limit 800.08
//   -> 800 t m.

#include "stability/problems/special/grain.h"

#include "stability/errors.h"
#include "stability/given/rules.h"
#include "stability/figures/grain.h"
#include "stability/figures/special.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace stability::problems::special {
namespace {

// The grain loaded: the condition she loads it in, her displacement and KG.
constexpr given::Need GRAIN_CONDITION_NEEDS[] = {
    {{&figures::grain_initial_displacement, &figures::grain_displacement}},
    {{&figures::grain_initial_kg, &figures::grain_kg}}};
constexpr given::Route GRAIN_CONDITION = {"the condition she loads the grain in", GRAIN_CONDITION_NEEDS};

// A space of a list read from the book's tables: the number that finds its
// row, and for a hold of Ship B the ullage it is entered on.
constexpr given::Need DECK_NUMBER_NEEDS[] = {{{&figures::grain_deck_label}}};
constexpr given::Need HOLD_NUMBER_NEEDS[] = {{{&figures::grain_hold_label}}};
constexpr given::Need HOLD_ULLAGE_NEEDS[] = {{{&figures::grain_space_ullage}}};
constexpr given::Route DECK_ROW = {"the tween deck's row of the book's grain tables", DECK_NUMBER_NEEDS};
constexpr given::Route HOLD_ROW = {"the hold's row of the book's grain tables", HOLD_NUMBER_NEEDS};
// Ship B's grain loading: her book gives partly filled holds only.
constexpr given::Need B_HOLDS_NEEDS[] = {{{&figures::grain_partial_holds}}};
constexpr given::Route B_HOLDS = {"the grain loading of Ship B's holds, each entered on its ullage", B_HOLDS_NEEDS};

constexpr const char* SETTLING_NOTE =
    "The tabulated volumetric heeling moment ALREADY carries the 12 per cent settling allowance. It is never applied "
    "a second time.";
constexpr const char* INITIAL_ROW_NOTE =
    "The initial condition is a ROW of the table, not a separate starting point: 'excluding the vessel's initial "
    "condition' is one of the errors the markers' report names.";

// How near, in metres, a tabulated ullage must be to the one asked for part_deck to take it as the
// same and stop searching.
constexpr double SAME = 1e-9;

// A value that is not text gives an empty string, so the tests for "empty" and "full" in
// tween_decks simply fail on a missing state or a mapping instead of throwing.
std::string lower_text(const Json& value)
{
    return value.is_string() ? given::lower(value.get<std::string>()) : std::string();
}

/// The number of a space a mapping states under a name of `label`, stated
/// at `where`; nothing when it states none (nothing written there, a
/// fraction, or a text naming no number, is refused by space_key).
std::optional<int> space_number(const Json& mapping, const given::FigureDef& label, const std::string& where,
                                std::string_view what)
{
    const std::optional<std::string> key = given::key_of(mapping, label);
    if (!key) {
        return std::nullopt;
    }
    return space_key(given::value_of(mapping, *key), where, what);
}

/// Where an item's label stands: "holds[2].hold".
std::string label_at(const Json& given, const given::FigureDef& list, std::size_t place, const Json& item,
                     const given::FigureDef& label)
{
    return given::key_of(given, list).value_or(std::string(list.main_name())) + "[" + std::to_string(place + 1) + "]." +
           given::key_of(item, label).value_or(std::string(label.main_name()));
}

/// Ship B's partly filled holds, each entered on its ullage. A list of holds
/// none of which states an ullage names holds full (full_holds); in a list
/// where some do, a hold with none is refused by name rather than left out.
std::vector<GrainSpace> ship_b_holds(const Json& given, const Ship& ship, const char* id)
{
    std::vector<GrainSpace> spaces;
    const std::vector<Json> items = items_of(given::value_of(given, figures::grain_partial_holds));
    // One ullage anywhere in the list decides how the rest is read. With hold 2 at 1.5 m and hold
    // 3 stating none, hold 3 is refused below; with neither stating one, the result is empty and
    // grain_loading goes on to its other sources.
    const bool by_ullage = std::any_of(items.begin(), items.end(), [](const Json& item) {
        return num(item, figures::grain_space_ullage).has_value();
    });
    {
        // Each hold once, and each one the book has a partly filled table for.
        std::vector<std::string> named;
        // This first pass only checks names. A hold whose table does not load is left out of
        // `known`, and the exception is swallowed so that refuse_unknown_spaces can answer for the
        // whole list in the question's terms. It has to come before the second pass, which loads
        // the same tables with nothing to catch a missing one.
        std::vector<std::string> known;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Json& item = items[i];
            const auto n = space_number(
                item, figures::grain_hold_label,
                label_at(given, figures::grain_partial_holds, i, item, figures::grain_hold_label), "a hold's number");
            if (!n && num(item, figures::grain_space_ullage)) {
                given::refuse_missing(HOLD_NUMBER_NEEDS[0], HOLD_ROW,
                                      given::key_of(given, figures::grain_partial_holds).value_or("holds"), i);
            }
            if (!n || !num(item, figures::grain_space_ullage)) {
                continue;
            }
            named.push_back("No. " + std::to_string(*n) + " hold");
            try {
                (void)book_table(ship, "grain_partly_filled_hold" + std::to_string(*n));
                known.push_back(named.back());
            } catch (const TableNotFoundError&) {
            }
        }
        given::refuse_unknown_spaces(named, known, "hold", ship.title());
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Json& item = items[i];
        auto n = space_number(item, figures::grain_hold_label,
                              label_at(given, figures::grain_partial_holds, i, item, figures::grain_hold_label),
                              "a hold's number");
        auto ullage = num(item, figures::grain_space_ullage);
        if (n && !ullage && by_ullage) {
            const std::string what =
                "No. " + std::to_string(*n) + " hold, which " + ship.title() + "'s book enters on its ullage,";
            given::refuse_missing(HOLD_ULLAGE_NEEDS[0], {what, HOLD_ULLAGE_NEEDS},
                                  given::key_of(given, figures::grain_partial_holds).value_or("holds"), i);
        }
        if (!n || !ullage) {
            continue;
        }
        const std::shared_ptr<const Table> table = book_table(ship, "grain_partly_filled_hold" + std::to_string(*n));
        // The ullage is interpolated here, unlike a part filled tween deck, which part_deck reads
        // from the nearest printed row. The decimals set below matter later: weight_t rounds the
        // weight of grain by those of the volume, and grain_loading takes its KG decimals from
        // those of the Kg.
        const Lookup l = table->interpolate("ullage_m", *ullage, {"grain_volume_m3", "cgz_m", "grmv_m4"});
        GrainSpace s;
        s.name = "No. " + std::to_string(*n) + " hold";
        s.volume_m3 = l.get("grain_volume_m3", true).value_or(0.0);
        s.kg_m = l.get("cgz_m", true).value_or(0.0);
        s.vhm_m4 = l.get("grmv_m4", true).value_or(0.0);
        s.state = "part filled, ullage " + general(*ullage) + " m";
        s.source = table->name();
        s.volume_decimals = decimals(s.volume_m3);
        s.kg_decimals = decimals(s.kg_m);
        spaces.push_back(std::move(s));
    }
    return spaces;
}

/// The question's own loading table: the spaces of every list it states,
/// each with its volume (which gives its weight of grain), Kg and volumetric
/// heeling moment. A space that states some of the three and not all is
/// refused by name rather than left out of the table.
std::vector<GrainSpace> own_table(const Json& given, const char* id)
{
    std::vector<GrainSpace> spaces;
    for (std::string_view list : figures::grain_space_lists.all_names()) {
        for (const Json& item : items_of(given::value_of(given, list))) {
            auto volume = num(item, figures::grain_space_volume);
            auto kg = num(item, figures::grain_space_kg);
            auto vhm = num(item, figures::grain_space_vhm);
            const Json& name = given::value_of(item, figures::grain_space_name);
            // An item with none of the three figures is passed over, since it may describe a space
            // for the book's tables to fill in. One with some of them is refused with the rest
            // joined by "or": an item with only a volume "states no Kg or volumetric heeling
            // moment".
            if (!volume || !kg || !vhm) {
                if (volume || kg || vhm) {
                    std::string missing;
                    for (const auto& [stated, what] : {std::pair{volume.has_value(), "volume"},
                                                       std::pair{kg.has_value(), "Kg"},
                                                       std::pair{vhm.has_value(), "volumetric heeling moment"}}) {
                        if (!stated) {
                            missing += (missing.empty() ? "" : " or ") + std::string(what);
                        }
                    }
                    throw ValueError(std::string(id) + ": the space " +
                                     (name.is_null() ? std::string("in ") + std::string(list) : given::text_of(name)) +
                                     " states no " + missing +
                                     "; a space of the question's own loading table needs its volume, Kg and "
                                     "volumetric heeling moment");
                }
                continue;
            }
            GrainSpace s;
            s.name = name.is_null() ? "space" : given::text_of(name);
            const Json& state = given::value_of(item, figures::grain_space_state);
            s.state = state.is_string() ? state.get<std::string>() : "as printed";
            s.volume_m3 = *volume;
            s.kg_m = *kg;
            s.vhm_m4 = *vhm;
            s.source = "the question's own table";
            s.volume_decimals = decimals(volume);
            s.kg_decimals = decimals(kg);
            spaces.push_back(std::move(s));
        }
    }
    return spaces;
}

/// The number of each space a list of `figure` names: a number, a name with
/// one ("No. 3"), or an item labelled so (`label`). An element that is none of
/// these is refused by its place in the list.
std::vector<int> listed_numbers(const Json& given, const given::FigureDef& figure, const given::FigureDef& label,
                                const char* what)
{
    std::vector<int> numbers;
    const Json& list = given::value_of(given, figure);
    if (!list.is_array()) {
        return numbers;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        const std::string where = *given::key_of(given, figure) + "[" + std::to_string(i + 1) + "]";
        if (item.is_object()) {
            if (auto n = space_number(item, label, label_at(given, figure, i, item, label), what)) {
                numbers.push_back(*n);
            }
        } else if (item.is_number() || item.is_string()) {
            numbers.push_back(space_key(item, where, what));
        } else {
            std::string stated = item.is_string() ? "\"" + item.get<std::string>() + "\"" : item.dump();
            // A long value is cut to 37 characters and three dots, so at most 40 are quoted in the
            // message.
            if (stated.size() > 40) {
                stated = stated.substr(0, 37) + "...";
            }
            throw ValueError(*given::key_of(given, figure) + "[" + std::to_string(i + 1) + "] = " + stated +
                             " cannot be " + what + ": it must be a number, or a name with one");
        }
    }
    return numbers;
}

/// The hold numbers of `holds_full` (else `holds`): numbers from a list; a
/// text with "all", or no key, holds 1 to 5; any other text none.
std::vector<int> full_holds(const Json& given)
{
    const Json& stated = given::value_of(given, figures::grain_full_holds);
    const Json* value = stated.is_null() ? nullptr : &stated;
    std::vector<int> numbers;
    // A key that is absent and one that is null are read alike, as all five holds; book_spaces
    // makes the same test on the same figure to add its note that they were assumed.
    if (!value || (value->is_string() && given::contains(given::lower(value->get<std::string>()), "all"))) {
        numbers = {1, 2, 3, 4, 5};
    } else if (value->is_array()) {
        numbers = listed_numbers(given, figures::grain_full_holds, figures::grain_hold_label, "a hold's number");
    } else if (value->is_number()) {
        numbers.push_back(space_key(*value, *given::key_of(given, figures::grain_full_holds), "a hold's number"));
    }
    // Empty holds are taken away last, so they also thin out the assumed five: with no full holds
    // listed and hold 3 empty, 1, 2, 4 and 5 remain. They may be stated as a list or as a single
    // number, which is read straight from the question with the figure itself as the label.
    std::vector<int> empty;
    const Json& empties = given::value_of(given, figures::grain_empty_holds);
    if (empties.is_array()) {
        empty = listed_numbers(given, figures::grain_empty_holds, figures::grain_hold_label, "a hold's number");
    } else if (auto n = space_number(given, figures::grain_empty_holds,
                                     given::key_of(given, figures::grain_empty_holds).value_or(""),
                                     "a hold's number")) {
        empty.push_back(*n);
    }
    std::vector<int> kept;
    for (int n : numbers) {
        if (std::find(empty.begin(), empty.end(), n) == empty.end()) {
            kept.push_back(n);
        }
    }
    return kept;
}

/// A tween deck item: its number and ullage (nothing for a full one), or
/// passed over.
struct DeckItem {
    int number = 0;
    std::optional<double> ullage;
};

// Brings both ways of stating tween decks to one list of items. In a mapping, a key stands in as
// the item's name unless the item has its own label, and a text value becomes its state: "No. 2":
// "full" turns into an item named "No. 2" in the state "full". Each key yields exactly one item,
// in the mapping's own order, and tween_decks relies on this to pair items with keys.
std::vector<Json> deck_items(const Json& value)
{
    if (!value.is_object()) {
        return items_of(value);
    }
    std::vector<Json> items;
    for (const auto& [key, v] : value.items()) {
        Json item = v.is_object() ? v : Json::object();
        if (!given::key_of(item, figures::grain_deck_label)) {
            item[std::string(figures::grain_item_name.main_name())] = key;
        }
        if (v.is_string()) {
            item[std::string(figures::grain_space_state.main_name())] = v;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Collects the tween decks from three figures: the general list, the full ones and the part filled
// ones. A deck without an ullage in the result is a full one, and that alone decides which book
// table book_spaces reads it from. Decks repeated across the figures are not merged here; they go
// on to the check of names in book_spaces.
std::vector<DeckItem> tween_decks(const Json& given, std::vector<std::string>& notes)
{
    std::vector<DeckItem> decks;
    const Json& listed = given::value_of(given, figures::grain_tween_decks);
    const std::string name = given::key_of(given, figures::grain_tween_decks).value_or("");
    std::vector<std::string> keys;
    if (listed.is_object()) {
        for (const auto& [key, value] : listed.items()) {
            keys.push_back(key);
        }
    }
    const std::vector<Json> items = deck_items(listed);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Json& item = items[i];
        const std::string where = listed.is_object()
                                      ? name + "." + keys[i]
                                      : label_at(given, figures::grain_tween_decks, i, item, figures::grain_deck_label);
        auto n = space_number(item, figures::grain_deck_label, where, "a tween deck's number");
        // The number is required before the state is looked at, so even a deck stated as empty
        // must say which one it is.
        if (!n) {
            given::refuse_missing(DECK_NUMBER_NEEDS[0], DECK_ROW, name, i);
        }
        const Json& state = given::value_of(item, figures::grain_space_state);
        if (given::contains(lower_text(state), "empty")) {
            continue;
        }
        auto ullage = num(item, figures::grain_space_ullage);
        // The ullage may also stand inside the state, when that is a mapping. If neither place
        // gives one and the state does not say "full", the deck is still loaded as full, but a
        // note tells the reader that this was assumed.
        if (!ullage && state.is_object()) {
            ullage = num(state, figures::grain_space_ullage);
        }
        if (!ullage && !given::contains(lower_text(state), "full")) {
            const std::string at = listed.is_object() ? name + "." + keys[i] : name + "[" + std::to_string(i + 1) + "]";
            notes.push_back(at + " (No. " + std::to_string(*n) +
                            " tween deck) states no ullage (ullage_m): it is taken as full.");
        }
        decks.push_back({*n, ullage});
    }
    for (int n : listed_numbers(given, figures::grain_full_tween_decks, figures::grain_deck_label,
                                "a tween deck's number")) {
        decks.push_back({n, std::nullopt});
    }
    const std::vector<Json> part = items_of(given::value_of(given, figures::grain_part_tween_decks));
    for (std::size_t i = 0; i < part.size(); ++i) {
        const Json& item = part[i];
        auto n = space_number(item, figures::grain_deck_label,
                              label_at(given, figures::grain_part_tween_decks, i, item, figures::grain_deck_label),
                              "a tween deck's number");
        auto ullage = num(item, figures::grain_space_ullage);
        if (n && ullage) {
            decks.push_back({*n, ullage});
        }
    }
    return decks;
}

// Finds the first row of the full compartment table with this type ("hold" or "tween_deck") and
// number. Type is compared trimmed and in lower case, and the number cell is rounded to a whole
// number first. A matching row that lacks its volume, Kg or heeling moment ends the search with
// nothing, and book_spaces turns that into a note.
std::optional<GrainSpace> full_row(const Table& table, const std::string& type, int number, const std::string& label)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string kind = given::lower(given::trimmed(cell_text(table, i, "space_type")));
        const auto n = cell_at(table, i, "number");
        if (kind != type || !n || std::lround(*n) != number) {
            continue;
        }
        auto volume = cell_at(table, i, "grain_capacity_m3");
        auto kg = cell_at(table, i, "kg_m");
        auto vhm = cell_at(table, i, "volumetric_heeling_moment_m4");
        if (!volume || !kg || !vhm) {
            return std::nullopt;
        }
        GrainSpace s;
        s.name = label;
        s.volume_m3 = *volume;
        s.kg_m = *kg;
        s.vhm_m4 = *vhm;
        s.state = "full";
        s.source = table.name();
        s.volume_decimals = decimals(volume);
        s.kg_decimals = table.decimals_of("kg_m");
        return s;
    }
    return std::nullopt;
}

// Reads a part filled tween deck from the printed row whose ullage is nearest, without
// interpolating. With rows at 1.0 m and 1.5 m, an ullage of 1.3 m has gaps of 0.3 and 0.2 and
// takes the 1.5 m row; at 1.25 m the gaps are equal and the row printed first is kept. Rows that
// carry a note are left out. The state text gives the ullage of the row used, not the one asked
// for.
std::optional<GrainSpace> part_deck(const Table& table, int number, double ullage, const std::string& label)
{
    std::optional<std::size_t> best;
    double best_gap = 0.0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (number_in_name(cell_text(table, i, "tween_deck")) != number ||
            !given::trimmed(cell_text(table, i, "note")).empty()) {
            continue;
        }
        auto u = cell_at(table, i, "ullage_m");
        if (!u) {
            continue;
        }
        const double gap = std::abs(*u - ullage);
        if (gap <= SAME) {
            best = i;
            break;
        }
        if (!best || gap < best_gap) {
            best = i;
            best_gap = gap;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    auto volume = cell_at(table, *best, "volume_of_grain_m3");
    auto kg = cell_at(table, *best, "kg_of_grain_m");
    auto vhm = cell_at(table, *best, "volumetric_heeling_moment_m4");
    if (!volume || !kg || !vhm) {
        return std::nullopt;
    }
    GrainSpace s;
    s.name = label;
    s.volume_m3 = *volume;
    s.kg_m = *kg;
    s.vhm_m4 = *vhm;
    s.state = "part filled, ullage " + general(*cell_at(table, *best, "ullage_m")) + " m";
    s.source = table.name();
    s.volume_decimals = decimals(volume);
    s.kg_decimals = table.decimals_of("kg_of_grain_m");
    return s;
}

/// The spaces from the book's full compartment and tween deck tables.
std::vector<GrainSpace> book_spaces(const Json& given, const Ship& ship, std::vector<std::string>& notes)
{
    std::vector<GrainSpace> spaces;
    const std::vector<int> holds = full_holds(given);
    const std::vector<DeckItem> decks = tween_decks(given, notes);
    if (given::value_of(given, figures::grain_full_holds).is_null()) {
        notes.push_back("No full holds are listed (holds_full): Nos. 1 to 5 are taken as full.");
    }
    if (given::value_of(given, figures::grain_tween_decks).is_null() &&
        given::value_of(given, figures::grain_full_tween_decks).is_null() &&
        given::value_of(given, figures::grain_part_tween_decks).is_null()) {
        notes.push_back("No tween decks are listed (tween_decks): none is taken as loaded.");
    }
    std::shared_ptr<const Table> full;
    // The full compartment table is loaded only when a hold or a deck without an ullage needs it.
    // The lookups below dereference `full` untested, so this condition must keep covering every
    // case that reaches them.
    const bool any_full = !holds.empty() || std::any_of(decks.begin(), decks.end(),
                                                        [](const DeckItem& d) { return !d.ullage; });
    if (any_full) {
        full = book_table(ship, "grain_full_compartments");
    }
    {
        // Each space once (a tween deck full and part full is named twice),
        // and each one the book prints.
        std::vector<std::string> named;
        // Names are compared as text, so both lists must use the same wording, such as "No. 2
        // tween deck"; those from the part filled table are taken as printed. A name in either
        // table passes, so a deck can be known and still have no usable row for its ullage, which
        // is why the lookups below keep a branch that only adds a note.
        std::vector<std::string> known;
        for (int n : holds) {
            named.push_back("No. " + std::to_string(n) + " hold");
        }
        for (const DeckItem& deck : decks) {
            named.push_back("No. " + std::to_string(deck.number) + " tween deck");
        }
        if (full) {
            for (std::size_t i = 0; i < full->size(); ++i) {
                const auto n = cell_at(*full, i, "number");
                const std::string kind = given::lower(given::trimmed(cell_text(*full, i, "space_type")));
                if (n) {
                    known.push_back("No. " + std::to_string(std::lround(*n)) +
                                    (kind == "hold" ? " hold" : " tween deck"));
                }
            }
        }
        if (std::any_of(decks.begin(), decks.end(), [](const DeckItem& d) { return d.ullage.has_value(); })) {
            const auto part_table = book_table(ship, "grain_vhm_partly_filled_tweendecks");
            for (std::size_t i = 0; i < part_table->size(); ++i) {
                known.push_back(given::trimmed(cell_text(*part_table, i, "tween_deck")));
            }
        }
        given::refuse_unknown_spaces(named, known, "space", ship.title());
    }
    for (int n : holds) {
        const std::string label = "No. " + std::to_string(n) + " hold";
        if (auto s = full_row(*full, "hold", n, label)) {
            spaces.push_back(*s);
        } else {
            notes.push_back(label + ": no row in the book's full compartment table");
        }
    }
    std::shared_ptr<const Table> part;
    for (const DeckItem& deck : decks) {
        const std::string label = "No. " + std::to_string(deck.number) + " tween deck";
        if (!deck.ullage) {
            if (auto s = full_row(*full, "tween_deck", deck.number, label)) {
                spaces.push_back(*s);
            } else {
                notes.push_back(label + ": no row in the book's full compartment table");
            }
            continue;
        }
        if (!part) {
            part = book_table(ship, "grain_vhm_partly_filled_tweendecks");
        }
        if (auto s = part_deck(*part, deck.number, *deck.ullage, label)) {
            spaces.push_back(*s);
        } else {
            notes.push_back(label + ": no ullage row in the book");
        }
    }
    return spaces;
}

}  // namespace

// Looks a cell up by its column's name, and a table without that column gives nothing. The row is
// not checked, so callers must keep it below the table's size.
std::optional<double> cell_at(const Table& table, std::size_t row, const std::string& column)
{
    const auto& columns = table.columns();
    const auto it = std::find(columns.begin(), columns.end(), column);
    if (it == columns.end()) {
        return std::nullopt;
    }
    return cell_number(table.rows()[row][static_cast<std::size_t>(it - columns.begin())]);
}

// Text comes back as it stands and a number is written out, so a column can be searched as text
// whichever way its cells were stored. A missing column or any other kind of cell gives an empty
// string, which part_deck counts as a row without a note.
std::string cell_text(const Table& table, std::size_t row, const std::string& column)
{
    const auto& columns = table.columns();
    const auto it = std::find(columns.begin(), columns.end(), column);
    if (it == columns.end()) {
        return {};
    }
    const Cell& cell = table.rows()[row][static_cast<std::size_t>(it - columns.begin())];
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return *text;
    }
    if (const auto* number = std::get_if<double>(&cell)) {
        return general(*number);
    }
    return {};
}

// ---------------------------------------------------------------------------
// The loading table

bool states_under_main_name(const Json& given, const given::FigureDef& figure)
{
    // True only when the figure stands under its main name with a value; one stated under another
    // of its names, or left null, does not count.
    const auto key = given::key_of(given, figure);
    return key && *key == figure.main_name() && !given::value_of(given, figure).is_null();
}

// Loads the table a role names in the ship's book. When the book has exactly one prefix, the
// ship's store is tried first with prefix and role joined, and a table not found there falls
// through to the book's own lookup. What that lookup throws reaches the caller: ship_b_holds
// depends on this to learn which holds have a table.
std::shared_ptr<const Table> book_table(const Ship& ship, const std::string& role)
{
    const Book& book = ship.book();
    if (book.prefixes.size() == 1) {
        try {
            return ship.store().load(book.prefixes.front() + role);
        } catch (const TableNotFoundError&) {
        }
    }
    return book.table(role);
}

// The weight is rounded to the decimals of the volume, capped by max_decimals. A volume of 1234 m3
// at a stowage factor of 1.25 is 987.2 t and becomes 987 t; 1234.5 m3 gives 987.6 t and keeps its
// decimal.
double GrainSpace::weight_t(double sf, int max_decimals) const
{
    return r(checked_div(volume_m3, sf, "the grain weight"), std::min(volume_decimals, max_decimals));
}

// The weight comes from weight_t and the moment is formed on that rounded weight, as in
// grain_loading's own sums, so the printed rows add up to the totals.
Json GrainSpace::row(double sf, int max_decimals) const
{
    const double w = weight_t(sf, max_decimals);
    Json out = Json::object();
    put(out, "space", name);
    put(out, "state", state);
    put(out, "volume_m3", volume_m3);
    put(out, "w_t", w);
    put(out, "kg_m", kg_m);
    put(out, "moment_tm", w * kg_m);
    put(out, "vhm_m4", vhm_m4);
    return out;
}

// Takes the spaces from the first source that gives any: for Ship B her holds by ullage, then the
// question's own table, then the book's tables if there is a ship. Sources are not mixed. Ship B
// is refused early only when she has no spaces, no table of the question's own and no list of
// holds at all. With no spaces from any source the result is empty, and neither the initial
// condition is asked for nor a stage written.
std::optional<GrainLoading> grain_loading(const Json& given, const std::optional<Ship>& ship, double sf,
                                          Working& working, std::vector<std::string>& notes, const Settings& settings,
                                          const char* id)
{
    std::vector<GrainSpace> spaces;
    if (ship && ship->key() == "B") {
        spaces = ship_b_holds(given, *ship, id);
        if (spaces.empty() && own_table(given, id).empty() &&
            given::value_of(given, figures::grain_partial_holds).is_null()) {
            given::refuse_missing(B_HOLDS_NEEDS[0], B_HOLDS);
        }
    }
    if (spaces.empty()) {
        spaces = own_table(given, id);
    }
    if (spaces.empty() && ship) {
        spaces = book_spaces(given, *ship, notes);
    }
    if (spaces.empty()) {
        return std::nullopt;
    }
    // The initial condition as such, else the displacement and the KG the
    // question states.
    auto W0 = num(given, figures::grain_initial_displacement);
    if (!W0) {
        W0 = num(given, figures::grain_displacement);
    }
    auto KG0 = num(given, figures::grain_initial_kg);
    if (!KG0) {
        KG0 = num(given, figures::grain_kg);
    }
    // Both values are dereferenced just below, so these two calls must not return when one is
    // missing.
    given::found(W0.has_value(), given, GRAIN_CONDITION_NEEDS[0], GRAIN_CONDITION);
    given::found(KG0.has_value(), given, GRAIN_CONDITION_NEEDS[1], GRAIN_CONDITION);
    const int max_dp = settings.grain_weight_max_decimals;
    GrainLoading t;
    t.initial_displacement_t = *W0;
    t.initial_kg_m = *KG0;
    // The sum starts from the initial moment, and the spaces are added to it. For 5000 t at 7.00 m
    // it starts at 35000 t m; 1000 m3 at a stowage factor of 1.25 and a Kg of 6.0 m adds 800 t and
    // 4800 t m, so the final KG is 39800 / 5800 = 6.862 m. Heeling moments are summed in m4 as
    // they stand, with no stowage factor applied.
    t.total_moment_tm = *W0 * *KG0;
    int kg_dp = 0;
    Json rows = Json::array();
    for (const GrainSpace& s : spaces) {
        const double w = s.weight_t(sf, max_dp);
        t.total_volume_m3 += s.volume_m3;
        t.cargo_weight_t += w;
        t.total_moment_tm += w * s.kg_m;
        t.total_vhm_m4 += s.vhm_m4;
        kg_dp = std::max(kg_dp, s.kg_decimals);
        rows.push_back(s.row(sf, max_dp));
    }
    // The finest Kg among the spaces sets the decimals, held between 2 and 3: one decimal becomes
    // two, four become three. The initial KG has no say in it.
    t.kg_decimals = std::clamp(kg_dp, 2, 3);
    t.final_displacement_t = *W0 + t.cargo_weight_t;
    t.final_kg_m = checked_div(t.total_moment_tm, t.final_displacement_t, "the final KG");
    // `spaces` is moved from here on, so the code below must read t.spaces.
    t.spaces = std::move(spaces);

    Stage& s = working.stage(1, "loading", "The grain loading table",
                             "w = volume / stowage factor;  KG = total moment / total weight");
    Json table = Json::object();
    table["columns"] = Json::array({"space", "state", "volume_m3", "w_t", "kg_m", "moment_tm", "vhm_m4"});
    table["rows"] = rows;
    s.table = table;
    s.line("Initial condition", general(*W0) + " t at Kg " + general(*KG0), fmt(*W0 * *KG0, 1, "t m"));
    s.line("Grain volume", "", fmt(t.total_volume_m3, 1, "m3"));
    // Each space's weight is rounded to the decimals its volume is stated to,
    // and the whole is their sum: so the line adds them, or, for one space,
    // divides its volume as stated.
    int weight_dp = 0;
    // The most decimals in use among the weights, so that one count suits the whole sum: 800 and
    // 512.4 are shown as 800.0 + 512.4 and total 1312.4.
    for (const GrainSpace& space : t.spaces) {
        weight_dp = std::max(weight_dp, std::min(space.volume_decimals, max_dp));
    }
    std::string weights;
    if (t.spaces.size() == 1) {
        weights = fixed(t.spaces.front().volume_m3, t.spaces.front().volume_decimals) + " / " + general(sf);
    } else {
        for (const GrainSpace& space : t.spaces) {
            weights += (weights.empty() ? "" : " + ") + fixed(space.weight_t(sf, max_dp), weight_dp);
        }
    }
    s.line("Grain weight", weights, fmt(t.cargo_weight_t, weight_dp, "t"));
    s.line("Final displacement", "", fmt(t.final_displacement_t, 1, "t"));
    s.line("Total moment", "", fmt(t.total_moment_tm, 1, "t m"));
    s.line("Final KG", "", fmt(t.final_kg_m, 3, "m"));
    s.line("Total volumetric heeling moment", "", fmt(t.total_vhm_m4, 0, "m4"));
    s.note(SETTLING_NOTE);
    s.note(INITIAL_ROW_NOTE);
    return t;
}

}  // namespace stability::problems::special
