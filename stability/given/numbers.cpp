// Numbers wherever they stand: a member of a keyed table or of a list of
// figures, and a figure of an item, that holds anything but a number where
// the table of figures has only numbers under its name.

#include "stability/given/screens.h"

#include "stability/errors.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace stability::given {
namespace {

// What the rows carrying `name` (at either level) take: a number, or
// something else too (a word, a flag, rows of items).
struct Takes {
    const FigureDef* numeric = nullptr;  // the first numeric row
    bool numbers = false;                // some row is a list or table of numbers
    bool other = false;                  // some row takes a word or a flag
    bool rows = false;                   // some row takes items
};

// The numeric row a sentence names the figure by is the first of the
// solving type's own parts of the table (`sections`), else the first of all;
// an item's rows before the question's.
Takes takes(std::string_view name, std::optional<bool> top, std::span<const std::string_view> sections)
{
    Takes out;
    bool own = false;
    for (bool level : {false, true}) {
        if (top && *top != level) {
            continue;
        }
        for (const FigureDef* row : figures_named(name, level)) {
            if (row->numeric()) {
                const bool ours = std::find(sections.begin(), sections.end(), row->section) != sections.end();
                if (!out.numeric || (ours && !own)) {
                    out.numeric = row;
                    own = ours;
                }
                out.numbers = out.numbers || row->kind == Kind::numbers;
            } else if (row->kind == Kind::rows) {
                out.rows = true;
            } else {
                out.other = true;
            }
        }
    }
    return out;
}

bool is_key_number(const std::string& key)
{
    if (key.empty() || key.find_first_not_of("0123456789.-+") != std::string::npos) {
        return false;
    }
    std::size_t used = 0;
    try {
        (void)std::stod(key, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == key.size();
}

std::string stated(const Json& value)
{
    std::string text = value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

class Walk {
public:
    explicit Walk(std::span<const std::string_view> sections) : m_sections(sections) {}

    void node(const Json& value, const std::string& name, bool top, bool in_table)
    {
        if (value.is_object()) {
            mapping(value, name, top);
        } else if (value.is_array()) {
            list(value, name, top);
        } else if (!is_number(value) && !name.empty()) {
            scalar(value, name, top, in_table);
        }
    }

private:
    void mapping(const Json& value, const std::string& name, bool top)
    {
        const Takes table = name.empty() ? Takes{} : takes(name, std::nullopt, m_sections);
        bool keyed = !name.empty() && table.numbers;
        for (const auto& [key, member] : value.items()) {
            keyed = keyed || (!name.empty() && is_key_number(key));
        }
        for (const auto& [key, member] : value.items()) {
            m_path.push_back({&key, 0});
            if (keyed) {
                // A table keyed by angle or hold: its members are figures of
                // its own name.
                if (table.numbers && !is_key_number(key)) {
                    throw ValueError(path() + ": " + name + " is a table keyed by number (an angle or a hold), and \"" +
                                     key + "\" is no number");
                }
                node(member, name, top, true);
            } else {
                node(member, lower(key), name.empty() && top, false);
            }
            m_path.pop_back();
        }
    }

    void list(const Json& value, const std::string& name, bool top)
    {
        for (std::size_t i = 0; i < value.size(); ++i) {
            m_path.push_back({nullptr, i + 1});
            const Json& element = value[i];
            // A list of mappings holds items; a list of figures is the list's own.
            if (element.is_object()) {
                mapping(element, std::string(), false);
            } else {
                node(element, name, top, true);
            }
            m_path.pop_back();
        }
    }

    // A word, a flag or nothing where a figure stands: refused where every
    // row of its name takes a number there. In a table or list of figures,
    // a figure with a unit (an ordinate, a hold's cargo; a list of spaces
    // may name them, and its unit judges those names); in an item, any
    // figure no row takes as a word, a flag or items. The question's own
    // figures are judged by the readers as they read them.
    void scalar(const Json& value, const std::string& name, bool top, bool in_table)
    {
        if (top && !in_table) {
            return;
        }
        const Takes row = takes(name, in_table ? std::nullopt : std::optional<bool>(false), m_sections);
        if (row.numeric == nullptr || row.other || (in_table ? *row.numeric->unit == '\0' : row.rows)) {
            return;
        }
        throw ValueError(path() + " = " + stated(value) + " cannot be " + row.numeric->what + ": it must be a number");
    }

    std::string path() const
    {
        std::string out;
        for (const Step& step : m_path) {
            if (step.key) {
                out += (out.empty() ? "" : ".") + *step.key;
            } else {
                out += "[" + std::to_string(step.index) + "]";
            }
        }
        return out;
    }

    // Where the walk stands: a member's name, or an element's place counted from 1.
    struct Step {
        const std::string* key;
        std::size_t index;
    };
    std::vector<Step> m_path;
    std::span<const std::string_view> m_sections;
};

}  // namespace

void check_numbers(const Json& given, std::span<const std::string_view> sections)
{
    if (given.is_object()) {
        Walk(sections).node(given, std::string(), true, false);
    }
}

}  // namespace stability::given
