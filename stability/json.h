#pragma once
// The engine's dynamic values: `given` mappings, results, stage records and
// table-read records. Insertion order is part of the contract (a question's
// names are read in the order it wrote them), so the ordered flavour is used
// throughout.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace stability {

using Json = nlohmann::ordered_json;

/// The deepest nesting of lists and mappings a file or a question may have.
inline constexpr std::size_t MAX_JSON_DEPTH = 64;

/// How deeply the lists and mappings of a JSON text nest (a bare value is 0,
/// [] is 1); counting stops once it passes `limit`.
std::size_t nesting_depth(std::string_view text, std::size_t limit = MAX_JSON_DEPTH);
/// The same for a value; counting stops once it reaches past `limit`, so a
/// value of any depth is measured without deep recursion.
std::size_t nesting_depth(const Json& value, std::size_t limit = MAX_JSON_DEPTH);

/// Where the first mapping of a JSON text that writes one member twice does
/// so, as a sentence naming the member and its path ("the member kg_m is
/// written twice in one mapping, at weights[2].kg_m"; lists counted from 1);
/// nothing when every mapping writes each member once, or the text is not
/// JSON.
std::optional<std::string> repeated_member(std::string_view text);

/// The JSON document of a text, its objects in their order. Refused with
/// ValueError giving the reason when the text is not JSON, nests more than
/// MAX_JSON_DEPTH deep, or writes a member twice in one mapping (where a
/// plain parse would keep the last with no word): every question's text and
/// data file the program reads goes through it.
Json parse_json_text(std::string_view text);

/// The JSON document in the file at `path`, its objects in file order;
/// nothing when the file is missing or unreadable (as the data folder's
/// reader refuses it: not a regular file inside its folder, or over 64 MB),
/// begins with a byte-order mark (which the program's files never carry), or
/// parse_json_text refuses its text. When `reason` is given, a refusal puts
/// why in it. The one reader of the data folder's JSON files.
std::optional<Json> read_json_file(const std::filesystem::path& path, std::string* reason = nullptr);

}  // namespace stability
