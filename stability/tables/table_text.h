#pragma once
// Small text helpers shared by the data layer's sources.

#include "stability/json.h"
#include "stability/tables/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace stability::detail {

/// Trimmed of blanks (ASCII white space) at both ends.
std::string_view trim(std::string_view text);
/// ASCII lower case.
std::string lower(std::string_view text);
/// The parts joined by `separator`.
std::string join(const std::vector<std::string>& parts, std::string_view separator);

/// Names as a message lists them: each clipped as quoted file text, at
/// most 40 of them, then how many more there are.
std::string name_list(const std::vector<std::string>& names);

/// A value's shortest form: a real keeps ".0", an integer has no point, a
/// text is taken whole, nothing is "(no value)".
std::string shortest_text(const Json& value);
/// A cell's text form: a number in its shortest form, a text whole, "" for a blank.
std::string cell_text(const Cell& cell);

/// Examiner rounding then fixed decimals: the value "printed to N decimals".
std::string printed(double value, int decimals);

/// The same text as stability::fixed(), quicker for the ordinary figures of
/// a working line.
std::string fixed_text(double value, int decimals);

}  // namespace stability::detail
