#include "stability/ship/condition_check.h"

#include "stability/errors.h"
#include "stability/given/given.h"
#include "stability/given/rules.h"
#include "stability/numfmt.h"
#include "stability/tables/store.h"

#include <array>
#include <string_view>

namespace stability {
namespace {

// Published figures are held to 0.05 t and 0.5 mm beyond a limit: a limit
// met within the printing of its own figure is met.
constexpr double DISPLACEMENT_TOLERANCE_T = 0.05;
constexpr double LENGTH_TOLERANCE_M = 0.0005;

bool has_word(std::string_view key, std::string_view word)
{
    return key.find(word) != std::string_view::npos;
}

bool has_any(std::string_view key, std::initializer_list<std::string_view> words)
{
    for (std::string_view word : words) {
        if (has_word(key, word)) {
            return true;
        }
    }
    return false;
}

bool ends_with(std::string_view key, std::string_view tail)
{
    return key.size() >= tail.size() && key.substr(key.size() - tail.size()) == tail;
}

// A displacement of a condition she is in: not one asked for, bracketing a
// table, or of a part of her.
bool names_displacement(std::string_view key)
{
    return has_word(key, "displacement") && ends_with(key, "_t") && !has_word(key, "volume") &&
           !has_any(key, {"required", "bracket", "underdeck", "summer", "light", "lifted_t", "_per_"});
}

// An upright or end draught of a condition she is in: not an air draught, a
// heeled or turning draught (judged by her deck edge), a change of one, or
// a draught asked for.
bool names_draught(std::string_view key)
{
    return has_word(key, "draught") && ends_with(key, "_m") &&
           !has_any(key, {"air_draught", "heeled", "in_turn", "max_draught", "increase", "change", "distance",
                          "required", "sinkage", "marks"});
}

// Her own KG in a condition: not a limit on it, nor the Kg of an item.
bool names_kg(std::string_view key)
{
    if (!ends_with(key, "_m")) {
        return false;
    }
    const bool hers = key.rfind("kg_", 0) == 0 || key.rfind("final_kg", 0) == 0 ||
                      key.rfind("fluid_kg", 0) == 0 || key.rfind("light_kg", 0) == 0 ||
                      key.rfind("lightship_kg", 0) == 0;
    return hers && !has_any(key, {"max", "required", "sin_", "permitted", "allowable", "lifted", "suspended",
                                  "stowed", "of_water", "parcel", "kg_at_max_list"});
}

}  // namespace

std::string table_entered(const Json& results)
{
    // Read in place: a conditional between a member and a temporary would copy the member.
    static const Json nothing;
    const Json& working = results.is_object() && results.contains("_working") ? results.at("_working") : nothing;
    if (!working.is_array()) {
        return {};
    }
    for (const Json& stage : working) {
        const Json& reads = stage.is_object() && stage.contains("table_reads") ? stage.at("table_reads") : nothing;
        if (!reads.is_array()) {
            continue;
        }
        for (const Json& read : reads) {
            if (read.is_object() && read.contains("table") && read.at("table").is_string()) {
                return read.at("table").get<std::string>();
            }
        }
    }
    return {};
}

ConditionLimits condition_limits(const given::ShipExtent& extent, const Json& results)
{
    ConditionLimits limits;
    limits.ship = extent.book;
    limits.lightship_t = extent.light_displacement_t;
    limits.moulded_depth_m = extent.depth_m;
    // The table the solve entered, else the named book's own: a damaged
    // one fails the solve in its words, as the book's particulars do.
    try {
        const std::string entered = table_entered(results);
        std::shared_ptr<const Table> table = entered.empty() ? nullptr : store().load(entered);
        if (!table && !extent.book.empty()) {
            table = store().book(extent.book).hydrostatics();
        }
        if (table && table->column_index("displacement_sw_t") != Table::npos) {
            limits.greatest_displacement_t = table->printed_range("displacement_sw_t").second;
        }
    } catch (const std::exception& error) {
        if (is_damaged_book_error(error)) {
            throw;
        }
    }
    return limits;
}

void check_condition(const given::ShipExtent& extent, const Json& results)
{
    if (!results.is_object()) {
        return;
    }
    const ConditionLimits limits = condition_limits(extent, results);
    const std::string her = limits.ship.empty() ? std::string("her") : limits.ship + "'s";
    for (const auto& [key, value] : results.items()) {
        if (!value.is_number()) {
            continue;
        }
        const double x = value.get<double>();
        if (names_displacement(key)) {
            if (limits.greatest_displacement_t && x > *limits.greatest_displacement_t + DISPLACEMENT_TOLERANCE_T) {
                throw ValueError(key + " of " + sentence_figure(x, 1) + " t is more than " + her + " book reaches (" +
                                 sentence_figure(*limits.greatest_displacement_t, 1) +
                                 " t at its deepest row): the condition lies outside her tables");
            }
            if (limits.lightship_t && x < *limits.lightship_t - DISPLACEMENT_TOLERANCE_T) {
                given::refuse_below_lightship(x, *limits.lightship_t, key, limits.ship);
            }
        } else if (names_draught(key)) {
            if (x < -LENGTH_TOLERANCE_M) {
                throw ValueError(key + " works out at " + sentence_figure(x, 3) +
                                 " m, below zero: that end of her is out of the water, so the question's figures "
                                 "cannot all be right");
            }
            if (limits.moulded_depth_m && x >= *limits.moulded_depth_m - LENGTH_TOLERANCE_M) {
                throw ValueError(key + " of " + sentence_figure(x, 3) +
                                 " m is at or above her moulded depth of " + sentence_figure(*limits.moulded_depth_m) +
                                 " m: her deck would be under water");
            }
        } else if (names_kg(key)) {
            given::refuse_kg_at_keel(x, key);
        }
    }
}

}  // namespace stability
