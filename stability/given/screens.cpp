// The screens of a question and of a solve's results: every figure of the
// question judged against the table of figures (figures.inc) and the rules
// between figures (rules.cpp), the weights reshaped, the depth of
// nesting, and the results refused when a figure in them is not finite or a
// final draught cannot float.

#include "stability/given/screens.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/given/rules.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace stability::given {
namespace {

[[noreturn]] void refuse(const std::string& where, double value, const std::string& unit, const std::string& why)
{
    throw ValueError(where + " = " + sentence_figure(value) + (unit.empty() ? "" : " " + unit) + " " + why);
}

// A bound for a sentence: whole numbers without decimals (thousands
// grouped), others in their shortest form.
std::string bound_text(double x)
{
    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        return std::fabs(x) >= 10000.0 ? grouped(x, 0) : shortest(static_cast<std::int64_t>(x));
    }
    return sentence_figure(x);
}

std::string range_text(const Range& range, const std::string& unit)
{
    const std::string top = bound_text(range.high) + (unit.empty() ? "" : " " + unit);
    const std::string zero = range.zero_too ? "it must be zero, or " : "it must ";
    if (range.low_open) {
        const std::string low = range.low == 0.0 ? "zero" : bound_text(range.low);
        return zero + "be above " + low + (range.high_open ? " and below " : " and at most ") + top;
    }
    return zero + "lie from " + bound_text(range.low) + (range.high_open ? " to under " : " to ") + top;
}

[[noreturn]] void refuse_range(const Figure& figure, const Range& range, const char* unit, const char* what,
                               const char* below, const char* above)
{
    const bool under = figure.value < range.low || (range.low_open && figure.value == range.low);
    const char* own = under ? below : above;
    refuse(figure.where, figure.value, unit,
           std::string("cannot be ") + what + ": " + (own ? std::string(own) : range_text(range, unit)));
}

// The numeric rows that judge a name at its level (`top` for a figure of the
// question itself rather than of an item): every row that carries it (but
// those of a part only one type reads, for any other type); the rows of the
// type's own sections when one of them carries it; and of those the type's
// own unit's when one carries it, for a name the shared section gives a
// figure of its own (a tank's length in its mapping) means the unit's figure
// in that unit (a compartment's length in bilging).
std::vector<const FigureDef*> judging_rows(std::string_view name, bool top, std::span<const std::string_view> sections)
{
    auto read_by_type = [&](const FigureDef* row) {
        return std::find(sections.begin(), sections.end(), row->section) != sections.end();
    };
    std::vector<const FigureDef*> all, own, unit;
    for (const FigureDef* row : figures_named(name, top)) {
        if (!row->numeric()) {
            continue;
        }
        if (!read_by_type(row) && read_by_one_type(row->section)) {
            continue;  // a figure of one type's own, judging that type alone
        }
        all.push_back(row);
        if (read_by_type(row)) {
            own.push_back(row);
            if (row->section != "shared") {
                unit.push_back(row);
            }
        }
    }
    return !unit.empty() ? unit : !own.empty() ? own : all;
}

// One named figure judged by the rows that judge its name (above). A name
// no row carries is none a solver reads: it is passed over.
void check_figure(const Figure& figure, std::optional<double> lbp, std::span<const std::string_view> sections)
{
    for (const FigureDef* row : judging_rows(figure.name, figure.top, sections)) {
        const Range range = row->range(lbp);
        if (range.contains(figure.value)) {
            continue;
        }
        if (row->low.past_lbp || row->high.past_lbp) {
            // A position along the ship: the range itself, counted from this
            // ship's LBP, then why it ends there.
            const bool under = figure.value < range.low || (range.low_open && figure.value == range.low);
            const char* why = under ? row->low.reason : row->high.reason;
            refuse(figure.where, figure.value, row->unit,
                   std::string("cannot be ") + row->what + ": " + range_text(range, row->unit) +
                       (why ? std::string(": ") + why : std::string()));
        }
        refuse_range(figure, range, row->unit, row->what, row->low.reason, row->high.reason);
    }
}

bool is_index(const std::string& key)
{
    return !key.empty() && key.find_first_not_of("0123456789.-") == std::string::npos;
}

void collect(const Json& node, const Json::json_pointer& here, const std::string& where, const std::string& name,
             bool top, std::vector<Figure>& out)
{
    if (auto value = number(node)) {
        out.push_back({here, where, name, top, *value});
    } else if (node.is_object()) {
        for (const auto& [key, member_node] : node.items()) {
            // A mapping keyed by angle or hold holds figures of its own name;
            // the members of a deck are the deck's figures.
            std::string member = is_index(key) && !name.empty() ? name : lower(key);
            if (top && name == "deck" && !member.empty()) {
                member = "deck_" + member;
            }
            const bool nested = !where.empty();
            const bool member_top = is_index(key) && !name.empty() ? top : !nested;
            collect(member_node, here / key, nested ? where + "." + key : key, member, member_top, out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i + 1) + "]";
            // A list of figures is the list's own (a curve's ordinates at the
            // question's level); a list of mappings holds items.
            collect(node[i], here / i, at, name, top && !node[i].is_object() && !node[i].is_array(), out);
        }
    }
}

std::string kind_of_value(const Json& value)
{
    if (value.is_number()) {
        return "a number";
    }
    if (value.is_string()) {
        return "a text";
    }
    if (value.is_boolean()) {
        return "true or false";
    }
    if (value.is_array()) {
        return "a list";
    }
    if (value.is_null()) {
        return "nothing";
    }
    return "a mapping";
}

}  // namespace

Screened screen(const Json& given, std::optional<double> lbp_m)
{
    Screened out = reshape_weights(given);
    check_figures(out.given ? *out.given : given, lbp_m);
    return out;
}

void check_figures(const Json& given, std::optional<double> lbp_m, std::span<const std::string_view> sections)
{
    if (given.is_object()) {
        check_numbers(given, sections);
        for (const Figure& figure : figures_of(given)) {
            check_figure(figure, lbp_m, sections);
        }
        check_question_rules(given, sections);
    }
}

std::vector<Figure> figures_of(const Json& given)
{
    std::vector<Figure> out;
    if (given.is_object()) {
        collect(given, Json::json_pointer(), "", "", true, out);
    }
    return out;
}

std::optional<Range> range_of(std::string_view name, bool top, std::optional<double> lbp_m)
{
    return range_of(name, top, lbp_m, {});
}

std::optional<Range> range_of(std::string_view name, bool top, std::optional<double> lbp_m,
                              std::span<const std::string_view> sections)
{
    std::vector<Range> ranges;
    for (const FigureDef* row : judging_rows(name, top, sections)) {
        ranges.push_back(row->range(lbp_m));
    }
    std::optional<Range> out;
    for (const Range& range : ranges) {
        if (!out) {
            out = range;
            continue;
        }
        const bool zero_in_both = out->contains(0.0) && range.contains(0.0);
        if (range.low > out->low || (range.low == out->low && range.low_open)) {
            out->low = range.low;
            out->low_open = range.low_open;
        }
        if (range.high < out->high || (range.high == out->high && range.high_open)) {
            out->high = range.high;
            out->high_open = range.high_open;
        }
        out->zero_too = zero_in_both;
    }
    return out;
}

namespace {

bool is_non_finite(const Json& value)
{
    return value.is_number_float() && !std::isfinite(value.get<double>());
}

// The words of a text that name a figure that is not finite ("nan", "inf",
// "infinity", in any case), each lower-cased: runs of letters, read in place.
template <typename Visit>
void each_non_finite_word(const std::string& text, Visit visit)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (!letter(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && letter(text[end])) {
            ++end;
        }
        const std::size_t size = end - i;
        if (size == 3 || size == 8) {
            std::string word(text, i, size);
            for (char& c : word) {
                c = static_cast<char>(c | 0x20);
            }
            if (word == "nan" || word == "inf" || word == "infinity") {
                visit(word);
            }
        }
        i = end;
    }
}

// The words "nan", "inf" and "infinity" that the question's own texts hold.
void collect_words(const Json& node, std::set<std::string>& out)
{
    if (node.is_string()) {
        each_non_finite_word(node.get_ref<const std::string&>(),
                             [&](const std::string& word) { out.insert(word); });
    } else if (node.is_structured()) {
        for (const Json& value : node) {
            collect_words(value, out);
        }
        if (node.is_object()) {
            for (const auto& [key, value] : node.items()) {
                each_non_finite_word(key, [&](const std::string& word) { out.insert(word); });
            }
        }
    }
}

// True when the value is, or holds anywhere, a figure that is not finite: a
// real that is nan or infinite, or a text in which a word "nan" or "inf"
// (signed or not) stands on its own, unless the question's texts hold it.
// A figure no stated ship can give: 1e15 or more in size, or printed with
// a run of more than 15 digits.
bool is_runaway(const Json& node)
{
    if (node.is_number_float() || node.is_number_integer() || node.is_number_unsigned()) {
        const double x = node.get<double>();
        return std::isfinite(x) && std::fabs(x) >= 1e15;
    }
    if (node.is_string()) {
        std::size_t run = 0;
        for (char c : node.get_ref<const std::string&>()) {
            run = (c >= '0' && c <= '9') ? run + 1 : 0;
            if (run > 15) {
                return true;
            }
        }
    }
    return false;
}

thread_local bool runaway = false;  // set by holds_non_finite when what it found is a runaway figure

bool holds_non_finite(const Json& node, const std::set<std::string>& own)
{
    if (is_non_finite(node)) {
        return true;
    }
    if (is_runaway(node)) {
        runaway = true;
        return true;
    }
    if (node.is_string()) {
        bool found = false;
        each_non_finite_word(node.get_ref<const std::string&>(),
                             [&](const std::string& word) { found = found || own.count(word) == 0; });
        return found;
    }
    if (node.is_structured()) {
        for (const Json& value : node) {
            if (holds_non_finite(value, own)) {
                return true;
            }
        }
    }
    return false;
}

// A member of a results mapping or a stage record: not a name of the
// question, so not recorded as one read.
const Json& member(const Json& node, std::string_view name)
{
    static const Json nothing = nullptr;
    if (!node.is_object()) {
        return nothing;
    }
    auto found = node.find(std::string(name));
    return found == node.end() ? nothing : *found;
}

// A stage record's part for a sentence: "A note", "A table read", "The table".
std::string part_name(std::string part)
{
    if (part == "notes") {
        return "A note";
    }
    if (part == "table_reads") {
        return "A table read";
    }
    for (char& c : part) {
        if (c == '_') {
            c = ' ';
        }
    }
    return "The " + part;
}

std::string stage_name(const Json& stage)
{
    std::string name = "stage";
    if (auto number = given::number(member(stage, "stage"))) {
        name += " " + shortest(static_cast<std::int64_t>(*number));
    }
    const Json& title = member(stage, "title");
    if (title.is_string() && !title.get_ref<const std::string&>().empty()) {
        name += " (" + title.get<std::string>() + ")";
    }
    return name;
}

[[noreturn]] void refuse_result(const std::string& what)
{
    if (runaway) {
        runaway = false;
        throw ArithmeticError(what + " gives a figure of more than 15 digits, so the question's figures cannot all "
                                     "be right");
    }
    throw ArithmeticError(what + " gives no finite value, so the question's figures cannot all be right");
}


}  // namespace

std::optional<std::string> over_capacity_words(double capacity_m3, double rd, double weight_t, bool drawn)
{
    const double holds = capacity_m3 * rd;
    const double weight = std::fabs(weight_t);
    if (!(weight > holds + 1e-6)) {
        return std::nullopt;
    }
    return "the tank holds " + general(capacity_m3) + " m3 x " + fixed(rd, 3) + " = " + sentence_figure(holds, 1) +
           " t and the question " + (drawn ? "draws " : "puts ") + sentence_figure(weight, 1) +
           (drawn ? " t from it, " : " t into it, ") + sentence_figure(weight - holds, 1) + " t more than it can contain";
}

std::optional<std::string> over_capacity_note(double capacity_m3, double rd, double weight_t, bool drawn)
{
    std::optional<std::string> note = over_capacity_words(capacity_m3, rd, weight_t, drawn);
    if (note) {
        *note += std::string(" (an erratum in the question; ") +
                 (drawn ? "the tank is slack either way)" : "the weight is worked as stated)");
    }
    return note;
}

std::optional<std::string> over_capacity_sentence(double capacity_m3, double rd, double weight_t, bool drawn)
{
    std::optional<std::string> note = over_capacity_note(capacity_m3, rd, weight_t, drawn);
    if (note) {
        note->front() = 'T';
        *note += ".";
    }
    return note;
}

void check_depth(const Json& given)
{
    if (nesting_depth(given) > MAX_JSON_DEPTH) {
        throw ValueError("the question's figures are nested too deeply to read (more than " +
                         std::to_string(MAX_JSON_DEPTH) + " levels)");
    }
}

void check_results(const Json& results, const Json& given)
{
    if (!results.is_object()) {
        return;
    }
    // A word the question itself holds (a ship named "Infinity") is its own.
    std::set<std::string> own;
    collect_words(given, own);
    for (const auto& [key, value] : results.items()) {
        if (key != "_working" && holds_non_finite(value, own)) {
            refuse_result("The result " + key);
        }
    }
    const Json& stages = member(results, "_working");
    if (!stages.is_array()) {
        return;
    }
    for (const Json& stage : stages) {
        if (!stage.is_object()) {
            continue;
        }
        const Json& lines = member(stage, "lines");
        if (lines.is_array()) {
            for (const Json& line : lines) {
                // A line's label names a figure in words ("inf tank" may be
                // a tank's name); its figures are the rest of it.
                bool found = false;
                if (line.is_object()) {
                    for (const auto& [part, value] : line.items()) {
                        found = found || (part != "label" && holds_non_finite(value, own));
                    }
                } else {
                    found = holds_non_finite(line, own);
                }
                if (found) {
                    refuse_result("The line \"" + text_of(member(line, "label")) + "\" of " + stage_name(stage));
                }
            }
        }
        const Json& stage_results = member(stage, "results");
        if (stage_results.is_object()) {
            for (const auto& [key, value] : stage_results.items()) {
                if (holds_non_finite(value, own)) {
                    refuse_result("The result " + key + " of " + stage_name(stage));
                }
            }
        }
        // Notes, table reads, the table and every other part of the record.
        for (const auto& [part, value] : stage.items()) {
            if (part != "lines" && part != "results" && holds_non_finite(value, own)) {
                refuse_result(part_name(part) + " of " + stage_name(stage));
            }
        }
    }
}

void refuse_impossible_results(const Json& results)
{
    if (!results.is_object()) {
        return;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> FINAL_DRAUGHTS{{
        {"draught_fwd_final_m", "forward"},
        {"draught_aft_final_m", "aft"},
        {"draught_final_m", "at her mean"},
        {"final_draught_m", "at her mean"},
        {"draught_mean_final_m", "at her mean"},
        {"final_draught_even_keel_m", "on an even keel"},
    }};
    for (const auto& [name, end] : FINAL_DRAUGHTS) {
        auto found = results.find(std::string(name));
        if (found == results.end()) {
            continue;
        }
        if (auto draught = number(*found); draught && *draught <= 0.0) {
            throw ValueError("the final draught " + std::string(end) + " works out at " + sentence_figure(*draught, 3) +
                             " m, at or below zero: she cannot float so, so the question's figures cannot all be "
                             "right");
        }
    }
}

std::vector<std::string> unused_name_notes(const Json& given, const ReadLog& log)
{
    std::vector<std::string> names;
    auto consider = [&](const std::string& key, bool top) {
        const std::string name = lower(key);
        if (figures_named(name, top).empty() || log.saw(name) ||
            std::find(names.begin(), names.end(), name) != names.end()) {
            return;
        }
        names.push_back(name);
    };
    auto items_of = [&](const Json& value) {
        auto one = [&](const Json& item) {
            if (item.is_object()) {
                for (const auto& [key, member] : item.items()) {
                    consider(key, false);
                }
            }
        };
        if (value.is_array()) {
            for (const Json& item : value) {
                one(item);
            }
        } else if (value.is_object()) {
            for (const auto& [key, item] : value.items()) {
                one(item);
            }
        }
    };
    if (given.is_object()) {
        for (const auto& [key, value] : given.items()) {
            consider(key, true);
            if (log.saw(lower(key))) {
                items_of(value);
            }
        }
    }
    std::vector<std::string> notes;
    for (const std::string& name : names) {
        notes.push_back(name + " is not used by this type.");
    }
    return notes;
}

void add_screen_notes(Json& results, const std::vector<std::string>& notes)
{
    if (!notes.empty() && results.is_object()) {
        auto stages = results.find("_working");
        if (stages != results.end() && stages->is_array() && !stages->empty() && stages->front().is_object()) {
            Json& stage_notes = stages->front()["notes"];
            if (!stage_notes.is_array()) {
                stage_notes = Json::array();
            }
            for (const auto& note : notes) {
                stage_notes.push_back(note);
            }
        }
    }
}

Screened reshape_weights(const Json& given)
{
    Screened out;
    if (!given.is_object()) {
        return out;
    }
    const Json& weights = value_of(given, figures::weights);
    if (weights.is_object()) {
        out.given = given;
        (*out.given)[std::string(figures::weights.main_name())] = Json::array({weights});
        out.notes.push_back("The weights were given as one weight rather than a list; it is taken as a list of one.");
    } else if (!weights.is_null() && !weights.is_array()) {
        throw ValueError("weights must be a list of weights, each a mapping such as {\"w_t\": 200, "
                         "\"lcg_foap_m\": 60.0}; the question gives " + kind_of_value(weights));
    } else if (weights.is_array()) {
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (!weights[i].is_object()) {
                throw ValueError("weights must be a list of weights, each a mapping such as {\"w_t\": 200, "
                                 "\"lcg_foap_m\": 60.0}; item " + std::to_string(i + 1) + " of the list is " +
                                 kind_of_value(weights[i]));
            }
        }
    }
    return out;
}

}  // namespace stability::given