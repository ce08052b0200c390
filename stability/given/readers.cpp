#include "stability/given/given.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/numfmt.h"

#include <algorithm>

#include <cmath>

// The readers of a question's `given` mapping; the screens of a question and
// of a solve's results are in screens.cpp.

namespace stability::given {
namespace {

const Json& null_value()
{
    static const Json nothing = nullptr;
    return nothing;
}

// The member of a mapping under a name, or null: found without making a key.
const Json& member(const Json& given, std::string_view name)
{
    if (given.is_object()) {
        for (auto it = given.begin(); it != given.end(); ++it) {
            if (it.key() == name) {
                return it.value();
            }
        }
    }
    return null_value();
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool is_number(const Json& value)
{
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return true;
    }
    return value.is_number_float() && std::isfinite(value.get<double>());
}

std::optional<double> number(const Json& value)
{
    if (!is_number(value)) {
        return std::nullopt;
    }
    return value.get<double>();
}

const Json& value_of(const Json& given, std::string_view name)
{
    note_read(name);
    return member(given, name);
}

namespace {

using Names = std::span<const std::string_view>;

// The readers over a list of names, under the readers over a row.

// The row readers note the row, and with it every name, so these read each
// name without noting it again.
std::vector<std::string> texts(const Json& given, Names names)
{
    std::vector<std::string> found;
    for (std::string_view name : names) {
        const Json& value = member(given, name);
        if (value.is_string()) {
            found.push_back(value.get<std::string>());
        }
    }
    return found;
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

std::optional<bool> flag(const Json& given, Names names)
{
    std::optional<bool> state;
    for (std::string_view name : names) {
        const Json& value = member(given, name);
        if (value.is_boolean()) {
            state = value.get<bool>();
        }
    }
    return state;
}

}  // namespace

bool truthy(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() != 0.0;
    }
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

// ---------------------------------------------------------------------------
// Readers over a row of the table of figures, and the log of names read

namespace stability::given {
namespace {

thread_local ReadLog* current_log = nullptr;

void note_row(const FigureDef& figure)
{
    if (current_log) {
        current_log->add_row(figure);
    }
}

[[noreturn]] void refuse_non_number(const FigureDef& figure, std::string_view name, const Json& value)
{
    std::string stated = value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
    if (stated.size() > 40) {
        stated = stated.substr(0, 37) + "...";
    }
    const std::string what = *figure.what ? std::string(figure.what) : std::string("a figure");
    throw ValueError(std::string(name) + " = " + stated + " cannot be " + what + ": it must be a number");
}

}  // namespace

ReadLog::ReadLog() : m_outer(current_log)
{
    current_log = this;
}

ReadLog::~ReadLog()
{
    current_log = m_outer;
    if (m_outer) {
        for (const FigureDef* figure : m_figures) {
            m_outer->add_row(*figure);
        }
        for (const std::string& name : m_names) {
            m_outer->add(name);
        }
    }
}

UnloggedReads::UnloggedReads() : m_log(current_log)
{
    current_log = nullptr;
}

UnloggedReads::~UnloggedReads() { current_log = m_log; }

bool ReadLog::saw_row(std::string_view id) const
{
    return std::find(m_rows.begin(), m_rows.end(), id) != m_rows.end();
}

void ReadLog::add_row(const FigureDef& figure)
{
    const auto seen = std::lower_bound(m_seen.begin(), m_seen.end(), &figure, std::less<const FigureDef*>());
    if (seen != m_seen.end() && *seen == &figure) {
        return;
    }
    m_seen.insert(seen, &figure);
    m_figures.push_back(&figure);
    const auto id = std::lower_bound(m_ids.begin(), m_ids.end(), figure.id);
    if (id == m_ids.end() || *id != figure.id) {
        m_ids.insert(id, figure.id);
        m_rows.push_back(figure.id);
    }
}

std::vector<std::string> ReadLog::names() const
{
    std::vector<std::string> out;
    auto take = [&out](std::string name) {
        if (std::find(out.begin(), out.end(), name) == out.end()) {
            out.push_back(std::move(name));
        }
    };
    for (const FigureDef* figure : m_figures) {
        for (std::string_view name : figure->all_names()) {
            take(lower(name));
        }
    }
    for (const std::string& name : m_names) {
        take(name);
    }
    return out;
}

bool ReadLog::saw(std::string_view name) const
{
    if (std::find(m_names.begin(), m_names.end(), name) != m_names.end()) {
        return true;
    }
    for (const FigureDef* figure : m_figures) {
        for (std::string_view own : figure->all_names()) {
            if (own.size() == name.size() && lower(own) == name) {
                return true;
            }
        }
    }
    return false;
}

void ReadLog::add(std::string_view name)
{
    // Compared lower-cased in place: a name is read far more often than it
    // is new.
    auto same = [name](const std::string& kept) {
        if (kept.size() != name.size()) {
            return false;
        }
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char c = name[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kept[i]) {
                return false;
            }
        }
        return true;
    };
    if (std::none_of(m_names.begin(), m_names.end(), same)) {
        m_names.push_back(lower(name));
    }
}

void note_read(std::string_view name)
{
    if (current_log) {
        current_log->add(name);
    }
}

const Json& value_of(const Json& given, const FigureDef& figure)
{
    note_row(figure);
    for (std::string_view name : figure.all_names()) {
        const Json& value = member(given, name);
        if (&value != &null_value()) {
            return value;
        }
    }
    return null_value();
}

std::optional<std::string> key_of(const Json& given, const FigureDef& figure)
{
    note_row(figure);
    for (std::string_view name : figure.all_names()) {
        if (&member(given, name) != &null_value()) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

namespace {

// The first name of the row the mapping holds, with its value; any name it
// holds whose value is no number is refused.
std::pair<std::string_view, const Json*> first_number(const Json& given, const FigureDef& figure)
{
    note_row(figure);
    std::pair<std::string_view, const Json*> found{{}, nullptr};
    for (std::string_view name : figure.all_names()) {
        const Json& value = member(given, name);
        if (&value == &null_value()) {
            continue;
        }
        if (!is_number(value)) {
            refuse_non_number(figure, name, value);
        }
        if (!found.second) {
            found = {name, &value};
        }
    }
    return found;
}

}  // namespace

std::optional<std::string> first_key(const Json& given, const FigureDef& figure)
{
    const auto found = first_number(given, figure);
    return found.second ? std::optional<std::string>(found.first) : std::nullopt;
}

std::optional<double> num(const Json& given, const FigureDef& figure)
{
    const auto found = first_number(given, figure);
    return found.second ? number(*found.second) : std::nullopt;
}

std::vector<std::string> texts(const Json& given, const FigureDef& figure)
{
    note_row(figure);
    return texts(given, figure.all_names());
}

std::string joined_text(const Json& given, const FigureDef& figure)
{
    note_row(figure);
    return joined_text(given, figure.all_names());
}

std::optional<bool> flag(const Json& given, const FigureDef& figure)
{
    note_row(figure);
    return flag(given, figure.all_names());
}

std::optional<double> stated_lbp(const Json& given)
{
    return num(given, figures::lbp);
}

std::optional<int> side_sign(const Json& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    const std::string text = lower(trimmed(text_of(value)));
    if (text.empty()) {
        return std::nullopt;
    }
    if (text[0] == 'p') {
        return -1;
    }
    if (text[0] == 's') {
        return 1;
    }
    return std::nullopt;
}

std::optional<int> stated_side(const Json& mapping, const FigureDef& side)
{
    for (std::string_view name : side.all_names()) {
        if (auto found = side_sign(value_of(mapping, name))) {
            return found;
        }
    }
    return std::nullopt;
}

double across(double figure, std::optional<int> side, std::string_view figure_name, std::string_view word_name)
{
    if (!side || figure == 0.0) {
        return figure;
    }
    if (figure < 0.0 && *side > 0) {
        throw ValueError(std::string(figure_name) + " = " + sentence_figure(figure) +
                         " m lies to port by its sign, and " + std::string(word_name) +
                         " says starboard: a side word and the sign of the figure beside it name one side");
    }
    return std::fabs(figure) * *side;
}

std::optional<double> sided(const Json& mapping, const FigureDef& lever, const FigureDef& side)
{
    const std::optional<std::string> key = first_key(mapping, lever);
    if (!key) {
        return std::nullopt;
    }
    std::optional<std::string> word;
    std::optional<int> sign;
    for (std::string_view name : side.all_names()) {
        if ((sign = side_sign(value_of(mapping, name)))) {
            word = std::string(name);
            break;
        }
    }
    return across(*num(mapping, lever), sign, *key, word.value_or(""));
}

}  // namespace stability::given
