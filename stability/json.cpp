#include "stability/json.h"

#include "stability/files.h"

#include <string>
#include <string_view>

namespace stability {

std::size_t nesting_depth(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) {
                    return deepest;
                }
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::size_t nesting_depth(const Json& value, std::size_t limit)
{
    if (!value.is_array() && !value.is_object()) {
        return 0;
    }
    if (limit == 0) {
        return 1;
    }
    std::size_t deepest = 0;
    for (const auto& element : value) {
        const std::size_t inner = nesting_depth(element, limit - 1);
        if (inner > deepest) {
            deepest = inner;
            if (deepest >= limit) {
                break;
            }
        }
    }
    return deepest + 1;
}

std::optional<Json> read_json_file(const std::filesystem::path& path)
{
    std::string text;
    try {
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        text = read_data_file(path, folder);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // nlohmann's parser would step over a BOM without a word.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (std::string_view(text).substr(0, bom.size()) == bom) {
        return std::nullopt;
    }
    // Deeper documents are refused before parsing: copying or freeing one
    // recurses once per level.
    if (nesting_depth(std::string_view(text), MAX_JSON_DEPTH) > MAX_JSON_DEPTH) {
        return std::nullopt;
    }
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return std::nullopt;
    }
    return document;
}

}  // namespace stability
