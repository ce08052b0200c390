/*
 * Turns JSON text and files into ordered documents, refusing text that nests too deeply, does not
 * parse or repeats a member within one mapping. A file read passes through the folder reader and a
 * byte-order-mark check, then takes the same path as bare text: a depth scan of the characters,
 * the parse, and a second, event-driven pass that looks for repeats. The depth scan has to come
 * first, since the parse builds the nested value. Text refusals travel as ValueError; the file
 * reader turns them into an empty result with an optional reason.
 */
#include "stability/json.h"

#include "stability/errors.h"
#include "stability/files.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace stability {
namespace {

// A reader of a JSON text's events that stops at the first member a mapping
// writes twice, keeping where it stands.
class RepeatFinder {
public:
    using Number = Json::number_float_t;

    bool null() { return element(); }
    bool boolean(bool) { return element(); }
    bool number_integer(Json::number_integer_t) { return element(); }
    bool number_unsigned(Json::number_unsigned_t) { return element(); }
    bool number_float(Number, const std::string&) { return element(); }
    bool string(std::string&) { return element(); }
    bool binary(Json::binary_t&) { return element(); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // The name is stored in the frame before the duplicate test, so path() ends in the repeated
    // member. Returning false stops the parser with every enclosing frame still on the stack,
    // which path() relies on.
    bool key(std::string& name)
    {
        Frame& here = m_frames.back();
        here.key = name;
        if (!here.keys.insert(name).second) {
            m_repeated = name;
            return false;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    const std::optional<std::string>& repeated() const { return m_repeated; }
    // The path of the member being read: "weights[2].kg_m".
    std::string path() const
    {
        std::string out;
        for (const Frame& frame : m_frames) {
            if (frame.object) {
                out += (out.empty() ? "" : ".") + frame.key;
            } else {
                // The count already includes the element being read, so positions start at 1:
                // inside the second weight the frames give "weights", "[2]" and ".kg_m".
                out += "[" + std::to_string(frame.count) + "]";
            }
        }
        return out;
    }

private:
    struct Frame {
        bool object = false;
        // Kept per mapping, so two items of a list may both have a kg_m.
        std::unordered_set<std::string> keys;
        std::string key;
        std::size_t count = 0;  // the elements of a list begun so far
    };

    bool element()
    {
        if (!m_frames.empty() && !m_frames.back().object) {
            ++m_frames.back().count;
        }
        return true;
    }
    bool open(bool object)
    {
        // A nested list or mapping is itself an element of the list around it, so it is counted
        // there before its own frame hides that list.
        element();
        m_frames.push_back(Frame{object, {}, {}, 0});
        return true;
    }
    bool close()
    {
        m_frames.pop_back();
        return true;
    }

    std::vector<Frame> m_frames;
    std::optional<std::string> m_repeated;
};

}  // namespace

std::optional<std::string> repeated_member(std::string_view text)
{
    RepeatFinder finder;
    // The result is ignored because it is false for a repeat and for bad syntax alike; only the
    // finder tells them apart.
    Json::sax_parse(text, &finder);
    if (!finder.repeated()) {
        return std::nullopt;
    }
    return "the member " + *finder.repeated() + " is written twice in one mapping, at " + finder.path();
}

Json parse_json_text(std::string_view text)
{
    // Deeper documents are refused before parsing: copying or freeing one
    // recurses once per level.
    if (nesting_depth(text, MAX_JSON_DEPTH) > MAX_JSON_DEPTH) {
        throw ValueError("the text nests its lists and mappings more than " + std::to_string(MAX_JSON_DEPTH) +
                         " levels deep");
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        throw ValueError("the text is not JSON");
    }
    if (std::optional<std::string> repeated = repeated_member(text)) {
        throw ValueError(*repeated + "; a mapping names each member once");
    }
    return document;
}

std::size_t nesting_depth(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string and
                // brackets after it stay uncounted.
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
                    // The result is then limit + 1: with a limit of 64, the 65th open bracket ends
                    // the scan.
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
    // A list or mapping met with no limit left counts as 1 without a look inside, which bounds the
    // recursion. With limit 1, [[[]]] gives 1 for the inner list and 2 in all.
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

std::optional<Json> read_json_file(const std::filesystem::path& path, std::string* reason)
{
    auto refused = [&](const std::string& why) -> std::optional<Json> {
        if (reason) {
            *reason = path.filename().string() + ": " + why;
        }
        return std::nullopt;
    };
    std::string text;
    try {
        // A bare file name has an empty parent path, so the current folder stands in for it.
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        text = read_data_file(path, folder);
    } catch (const std::exception& error) {
        return refused(error.what());
    }
    // nlohmann's parser would step over a BOM without a word.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (std::string_view(text).substr(0, bom.size()) == bom) {
        return refused("the file begins with a byte-order mark");
    }
    try {
        return parse_json_text(text);
    } catch (const ValueError& error) {
        return refused(error.what());
    }
}

}  // namespace stability
