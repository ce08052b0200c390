/*
 * Supplies the parts of an error message: a kind name for an exception, and an excerpt cut by
 * UTF-8 characters, not bytes.
 */
#include "stability/errors.h"

namespace stability {

const char* error_kind(const std::exception& error) noexcept
{
    // EngineError is a virtual base, so this cast stays unambiguous for kinds with two parents.
    if (const auto* engine = dynamic_cast<const EngineError*>(&error)) {
        return engine->kind();
    }
    if (dynamic_cast<const std::invalid_argument*>(&error) || dynamic_cast<const std::out_of_range*>(&error)) {
        return "ValueError";
    }
    return "Error";
}

std::string clip_text(std::string_view text, std::size_t limit)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    std::string out;
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // One character: a lead byte and its continuation bytes.
        std::size_t len = 1;
        while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0u) == 0x80u) {
            ++len;
        }
        // Tested only while text remains: with limit 3, "abc" returns whole and "abcd" gives
        // "abc...".
        if (count == limit) {
            return out + "...";
        }
        if (text.substr(i, len) == bom) {
            out += "(byte-order mark)";
        } else {
            out.append(text.substr(i, len));
        }
        // A byte-order mark counts as one, however long its replacement.
        ++count;
        i += len;
    }
    return out;
}

}  // namespace stability
