#include "stability/problems/special/strength_spaces.h"

#include "stability/problems/special/special_common.h"

#include "stability/errors.h"
#include "stability/figures/grain.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace stability::problems::special {
namespace {

/// A space number as written, when it is a whole number of a plausible size.
std::optional<int> space_number(double n)
{
    if (!std::isfinite(n) || n < 1.0 || n > static_cast<double>(MAX_SPACES)) {
        return std::nullopt;
    }
    return static_cast<int>(n);
}

bool is_plain_number_list(const Json& value)
{
    return value.is_array() && !value.empty() &&
           std::all_of(value.begin(), value.end(), [](const Json& v) { return given::is_number(v); });
}

[[noreturn]] void refuse_cargo(const std::string& where, const Json& value)
{
    std::string stated = value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
    if (stated.size() > 40) {
        stated = stated.substr(0, 37) + "...";
    }
    throw ValueError(where + " = " + stated + " cannot be a space's cargo: it must be a number");
}

/// A cargo item's weight: w_t, else cargo_t (a weight of either name that is
/// not a number is refused by the reader).
std::optional<double> item_weight(const Json& item)
{
    if (auto w = num(item, figures::grain_strength_space_weight)) {
        return w;
    }
    return num(item, figures::grain_strength_space_cargo);
}

/// Cargo by space number, from a mapping of number to tonnes or a list,
/// stated under `name`, with where each space is stated (`places`). Tonnes
/// that are not a number, an item of the list that names its space but
/// states no weight, a space that is not a whole number, and one named twice
/// by any spelling ("2", "2.0"), are refused by name.
std::map<int, double> cargo_by_space(const Json& cargo, const std::string& name, std::map<int, std::string>& places)
{
    std::map<int, double> out;
    std::vector<int> numbers;
    std::vector<std::string> stated_at;
    if (cargo.is_object()) {
        for (const auto& [key, tonnes] : cargo.items()) {
            const std::string where = name + "." + key;
            const int n = space_key(Json(key), where, "a space's number");
            auto t = given::number(tonnes);
            if (!t) {
                refuse_cargo(where, tonnes);
            }
            numbers.push_back(n);
            stated_at.push_back(where);
            places[n] = where;
            if (space_number(n)) {
                out[n] += *t;
            }
        }
    } else if (cargo.is_array()) {
        int place = 0;
        for (const Json& element : cargo) {
            ++place;
            const std::string where = name + "[" + std::to_string(place) + "]";
            if (element.is_object()) {
                auto w = item_weight(element);
                if (!w) {
                    throw ValueError("P-STRENGTH: " + where +
                                     " names a space but states no weight for it (w_t or "
                                     "cargo_t)");
                }
                const std::optional<std::string> key = given::key_of(element, figures::grain_strength_space_number);
                const int n = key ? space_key(given::value_of(element, *key), where + "." + *key, "a space's number")
                                  : place;
                numbers.push_back(n);
                stated_at.push_back(key ? where + "." + *key : where);
                places[n] = stated_at.back();
                if (space_number(n)) {
                    out[n] += *w;
                }
            } else if (auto t = given::number(element)) {
                out[place] += *t;
                places[place] = where;
            } else {
                refuse_cargo(where, element);
            }
        }
    }
    refuse_repeated_spaces(numbers, stated_at, "space");
    return out;
}

/// The first list of spaces laid out by their cargo, length or ends, if any,
/// with a note in `notes` for each space taken as empty for want of a cargo.
/// A space stated by one end and neither the other nor its length is refused
/// naming the end it lacks.
std::optional<std::vector<Compartment>> laid_out_spaces(const Json& given, double length,
                                                        std::vector<std::string>& notes)
{
    for (std::string_view key : figures::grain_strength_space_lists.all_names()) {
        const Json& value = given::value_of(given, key);
        if (!value.is_array() || value.empty() || !value[0].is_object()) {
            continue;
        }
        const Json& first = value[0];
        if (!given::key_of(first, figures::grain_strength_space_cargo) &&
            !given::key_of(first, figures::grain_strength_space_own_length) &&
            !given::key_of(first, figures::grain_strength_space_from)) {
            continue;
        }
        const double share = length / static_cast<double>(value.size());
        std::vector<Compartment> list;
        double previous_end = 0.0;
        int number = 0;
        for (const Json& item : value) {
            ++number;
            const std::string where = std::string(key) + "[" + std::to_string(number) + "]";
            Compartment c;
            auto from = num(item, figures::grain_strength_space_from);
            auto to = num(item, figures::grain_strength_space_to);
            const bool own_length = num(item, figures::grain_strength_space_own_length).has_value();
            if (from.has_value() != to.has_value() && !own_length) {
                const given::Need end = {{from ? &figures::grain_strength_space_to : &figures::grain_strength_space_from}};
                const given::Need ends[] = {end};
                given::refuse_missing(end, {"the space's place along her", ends}, key, number - 1);
            }
            if (from && to) {
                c.start_m = *from;
                c.end_m = *to;
            } else {
                double own = num(item, figures::grain_strength_space_own_length).value_or(0.0);
                if (own == 0.0) {
                    own = share;
                }
                c.start_m = previous_end;
                c.end_m = previous_end + own;
            }
            const Json& name = given::value_of(item, figures::grain_item_name);
            c.name = name.is_null() ? "No. " + std::to_string(number) : given::text_of(name);
            // A space stated with no cargo is empty.
            auto cargo = num(item, figures::grain_strength_space_cargo);
            if (!cargo) {
                cargo = num(item, figures::grain_strength_space_weight);
            }
            c.cargo_t = cargo.value_or(0.0);
            if (!cargo) {
                notes.push_back(where + " (" + c.name + ") states no cargo (cargo_t): it is taken as empty.");
            }
            previous_end = c.end_m;
            list.push_back(c);
        }
        return list;
    }
    return std::nullopt;
}

}  // namespace

double tidy(double x) { return clean(x) + 0.0; }

Spaces compartments(const Json& given, double length)
{
    std::vector<std::string> notes;
    if (auto list = laid_out_spaces(given, length, notes)) {
        return {std::move(*list), {}, std::move(notes)};
    }
    // Equal spaces.
    Spaces spaces;
    // The cargo in tonnes by space, else the spaces it fills by number (a
    // mapping of tonnes under that name is read as the tonnes).
    const given::FigureDef& cargo_row = given::value_of(given, figures::grain_strength_cargo).is_null()
                                            ? figures::grain_strength_cargo_words
                                            : figures::grain_strength_cargo;
    const Json& stated_cargo = given::value_of(given, cargo_row);
    const Json& in_holds = given::value_of(given, figures::grain_strength_loaded_holds);
    const bool in_tonnes = !stated_cargo.is_null() || !is_plain_number_list(in_holds);
    const Json& cargo = stated_cargo.is_null() ? in_holds : stated_cargo;
    const std::string cargo_name = stated_cargo.is_null()
                                       ? given::key_of(given, figures::grain_strength_loaded_holds).value_or("cargo_t")
                                       : *given::key_of(given, cargo_row);
    if (cargo.is_null()) {
        spaces.notes.push_back("No cargo is stated (cargo_t, cargo_in_holds): every space is taken as empty.");
    }
    // The cargo named by the numbers of the spaces it fills, and no tonnes.
    const bool by_number = !in_tonnes;
    std::map<int, double> tonnes;
    std::map<int, std::string> places;
    if (by_number) {
        std::vector<int> numbers;
        std::vector<std::string> stated_at;
        for (const Json& n : in_holds) {
            stated_at.push_back(cargo_name + "[" + std::to_string(stated_at.size() + 1) + "]");
            numbers.push_back(space_key(n, stated_at.back(), "a space's number"));
            places[numbers.back()] = stated_at.back();
            // A number naming no space still takes its share, which the self
            // check at the forward end then shows as unbalanced.
            spaces.loaded_by_number.push_back(space_number(numbers.back()).value_or(0));
        }
        refuse_repeated_spaces(numbers, stated_at, "space");
    } else {
        tonnes = cargo_by_space(cargo, cargo_name, places);
    }

    std::optional<double> count;
    if (auto n = num(given, figures::grain_strength_space_count)) {
        count = std::trunc(*n);
    }
    auto space_length = num(given, figures::grain_strength_space_length);
    if (!count) {
        // The highest space named as carrying cargo; with a list of loaded
        // space numbers, the highest number listed.
        int highest = 0;
        if (by_number) {
            for (int n : spaces.loaded_by_number) {
                highest = std::max(highest, n);
            }
        } else {
            for (const auto& [n, t] : tonnes) {
                if (t != 0.0) {
                    highest = std::max(highest, n);
                }
            }
        }
        if (highest > 0) {
            count = highest;
        } else if (space_length && *space_length > 0.0) {
            count = std::nearbyint(length / *space_length);
        }
    }
    if (!count || *count < 1) {
        throw ValueError("P-STRENGTH needs the number of cargo spaces");
    }
    if (*count > static_cast<double>(MAX_SPACES)) {
        throw ValueError("P-STRENGTH lays out at most " + std::to_string(MAX_SPACES) + " cargo spaces, not " +
                         general(*count));
    }
    // A space the question names beyond those she has.
    if (!places.empty() && places.rbegin()->first > static_cast<long>(*count)) {
        throw ValueError(places.rbegin()->second + " names space " + std::to_string(places.rbegin()->first) +
                         ", and she has " + general(*count) + " cargo spaces");
    }
    const double each = space_length && *space_length > 0.0 ? *space_length : length / static_cast<double>(*count);
    for (long n = 1; n <= static_cast<long>(*count); ++n) {
        Compartment c;
        c.name = "No. " + std::to_string(n);
        c.start_m = static_cast<double>(n - 1) * each;
        c.end_m = static_cast<double>(n) * each;
        if (auto found = tonnes.find(static_cast<int>(n)); found != tonnes.end()) {
            c.cargo_t = found->second;
        }
        spaces.list.push_back(c);
    }
    return spaces;
}

}  // namespace stability::problems::special
