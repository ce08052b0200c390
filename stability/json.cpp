#include "stability/json.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace stability {

std::optional<Json> read_json_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (in.bad()) {
        return std::nullopt;
    }
    // nlohmann's parser would step over a BOM without a word.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (std::string_view(text).substr(0, bom.size()) == bom) {
        return std::nullopt;
    }
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return std::nullopt;
    }
    return document;
}

}  // namespace stability
