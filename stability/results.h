#pragma once
// Publishing figures into a solve's results mapping, the same way in every
// unit.
//
// A result goes in under its own name; the other names readers know it by
// (its aliases) never replace a name already set (a name holding null counts
// as not set), whether they are written
// with it or filled in from it once the solve is done:
//
//   results::put(out, "gm_m", 0.82);                       // gm_m = 0.82
//   results::put(out, {"kg_m", "kg_final_m"}, 7.4);         // both set, kg_final_m only if not yet held
//   const results::Alias ROWS[] = {{"gm_m", {"gm_fluid_m"}}};
//   results::publish_aliases(out, ROWS);                     // gm_fluid_m = 0.82 unless already set
//
// Nothing is published for an absent figure (an empty optional or null), and
// a number that is not finite is refused with ArithmeticError naming the
// result, so that nan or inf never reaches a figure.

#include "stability/json.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace stability::results {

/// A result's own name and the other names its value is published under.
struct Alias {
    std::string_view name;
    std::vector<std::string_view> aliases;
};

/// Sets `name` to `value`, replacing what it held. Null is passed over; a
/// number that is not finite throws ArithmeticError naming `name`.
void put(Json& results, std::string_view name, const Json& value);
void put(Json& results, std::string_view name, std::optional<double> value);
void put(Json& results, std::string_view name, double value);

/// Sets the first of `names` as put() does and each of the others only when
/// the results do not hold it yet.
void put(Json& results, std::initializer_list<std::string_view> names, const Json& value);
void put(Json& results, std::initializer_list<std::string_view> names, std::optional<double> value);
void put(Json& results, std::initializer_list<std::string_view> names, double value);

/// Sets `name` only when the results do not hold it yet, or hold null there
/// (same checks as put()).
void put_new(Json& results, std::string_view name, const Json& value);

/// For each row, in order, whose name the results hold with a value other
/// than null: each of its aliases not yet held (or holding null) is set to
/// that value. Aliases
/// set by an earlier row count as held. Results that are not a mapping are
/// left alone.
void publish_aliases(Json& results, std::span<const Alias> rows);

}  // namespace stability::results
