#pragma once
// The engine's dynamic values: `given` mappings, results, stage records and
// table-read records. Insertion order is part of the contract (a question's
// names are read in the order it wrote them), so the ordered flavour is used
// throughout.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>

namespace stability {

using Json = nlohmann::ordered_json;

/// The JSON document in the file at `path`, its objects in file order;
/// nothing when the file is missing or unreadable, is not UTF-8 JSON, or
/// begins with a byte-order mark (which the program's files never carry).
/// The one reader of the data folder's JSON files.
std::optional<Json> read_json_file(const std::filesystem::path& path);

}  // namespace stability
