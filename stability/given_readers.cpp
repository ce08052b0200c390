/*
 * Looks figures, texts and flags up in a JSON mapping under alternative names, and turns single
 * values into numbers, text or truth. Lookups by name go through value_of(), which answers a
 * missing name with a shared null, so the readers test a value's type and not its presence. num()
 * and first_key() both rest on is_number(), so for the same names first_key() gives the name whose
 * figure num() returns. A missing name or a value of the wrong type is no error here: the answer
 * is nothing, or an empty text or list.
 */
#include "stability/given.h"

#include "stability/numfmt.h"

#include <cmath>

// The readers of a question's `given` mapping; the screens of a question and
// of a solve's results, with the rule list, are in given.cpp.

namespace stability::given {
namespace {

const Json& null_value()
{
    // One static null outlives every call, so value_of() can return a reference for a missing name
    // without pointing at a temporary.
    static const Json nothing = nullptr;
    return nothing;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

Names as_names(std::initializer_list<std::string_view> names)
{
    // The array behind an initializer list lasts until the caller's full expression ends, so the
    // result serves the forwarding call and must not be stored.
    return Names(names.begin(), names.size());
}

}  // namespace

bool is_number(const Json& value)
{
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return true;
    }
    // A nan or an infinity counts as no number, so num() and first_key() go on to the next name.
    return value.is_number_float() && std::isfinite(value.get<double>());
}

std::optional<double> number(const Json& value)
{
    if (!is_number(value)) {
        return std::nullopt;
    }
    return value.get<double>();
}

// The reference points into `given` or at the shared null, so `given` must outlive it. Names match
// exactly, case included.
const Json& value_of(const Json& given, std::string_view name)
{
    if (!given.is_object()) {
        return null_value();
    }
    auto found = given.find(std::string(name));
    return found == given.end() ? null_value() : *found;
}

std::optional<double> num(const Json& given, Names names)
{
    // The order of names is the order of preference: for {"km_m", "kmt_m"}, a km_m that holds a
    // word is passed over and kmt_m = 8.2 is returned.
    for (std::string_view name : names) {
        if (auto figure = number(value_of(given, name))) {
            return figure;
        }
    }
    return std::nullopt;
}

std::optional<double> num(const Json& given, std::initializer_list<std::string_view> names)
{
    return num(given, as_names(names));
}

std::optional<std::string> first_key(const Json& given, Names names)
{
    for (std::string_view name : names) {
        if (is_number(value_of(given, name))) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

std::optional<std::string> first_key(const Json& given, std::initializer_list<std::string_view> names)
{
    return first_key(given, as_names(names));
}

std::vector<std::string> texts(const Json& given, Names names)
{
    std::vector<std::string> found;
    for (std::string_view name : names) {
        const Json& value = value_of(given, name);
        if (value.is_string()) {
            found.push_back(value.get<std::string>());
        }
    }
    return found;
}

std::vector<std::string> texts(const Json& given, std::initializer_list<std::string_view> names)
{
    return texts(given, as_names(names));
}

std::string joined_text(const Json& given, Names names)
{
    std::string out;
    for (const std::string& text : texts(given, names)) {
        if (!out.empty()) {
            out += ' ';
        }
        out += lower(text);
    }
    return out;
}

std::string joined_text(const Json& given, std::initializer_list<std::string_view> names)
{
    return joined_text(given, as_names(names));
}

std::optional<bool> flag(const Json& given, Names names)
{
    // Unlike num(), the loop runs to the end and the last boolean wins: false under the first name
    // and true under the second gives true.
    std::optional<bool> state;
    for (std::string_view name : names) {
        const Json& value = value_of(given, name);
        if (value.is_boolean()) {
            state = value.get<bool>();
        }
    }
    return state;
}

std::optional<bool> flag(const Json& given, std::initializer_list<std::string_view> names)
{
    return flag(given, as_names(names));
}

bool truthy(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() != 0.0;
    }
    // A string counts by its length, not its meaning, so "false" and "0" are both true.
    if (value.is_string()) {
        return !value.get_ref<const std::string&>().empty();
    }
    if (value.is_array() || value.is_object()) {
        return !value.empty();
    }
    return false;
}

std::string text_of(const Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return {};
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "true" : "false";
    }
    if (value.is_number_integer()) {
        return shortest(static_cast<std::int64_t>(value.get<std::int64_t>()));
    }
    if (value.is_number_unsigned()) {
        return std::to_string(value.get<std::uint64_t>());
    }
    if (value.is_number_float()) {
        return shortest(value.get<double>());
    }
    return value.dump();
}

std::string trimmed(std::string_view text)
{
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && is_blank(text[start])) {
        ++start;
    }
    while (end > start && is_blank(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(start, end - start));
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // Only ASCII letters change, so the bytes of accented UTF-8 letters survive and the locale
        // has no say.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (is_blank(c)) {
            if (!current.empty()) {
                out.push_back(std::move(current));
                // A moved-from string has unspecified content, so it is cleared before the next
                // word is gathered.
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        out.push_back(std::move(current));
    }
    return out;
}

}  // namespace stability::given
