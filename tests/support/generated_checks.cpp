/*
 * Solves stored questions and variants of them, and reports where a variant's answer breaks the
 * relation a check states. The driver solves a question as stored, has the check make its variants
 * from that answer, solves those in turn and passes both answers to the judge; a fault is then
 * either counted against an exemption row or reported as a test failure. The other functions serve
 * the checks: they find the figures a question states, compare two answers, search text for a name
 * and work out the ship's dimensions and deck edge.
 */
#include "support/generated_checks.h"

#include "stability/figures/figures.h"
#include "stability/given/given.h"
#include "stability/registry.h"
#include "stability/ship/condition_check.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using stability::Json;

namespace testsupport::generated {

Answer answer(const std::string& problem, const Json& given)
{
    Answer out;
    // The log has to exist before the solve to record what it reads. It is read out after the
    // catch, so a refused answer also carries the rows read up to the refusal.
    stability::given::ReadLog log;
    Json results;
    try {
        results = stability::solve(problem, given);
    } catch (const std::exception& error) {
        out.refused = true;
        out.message = error.what();
    }
    for (std::string_view id : log.rows()) {
        out.read.insert(std::string(id));
    }
    if (out.refused) {
        return out;
    }
    // The stage record is taken out of the results so that first_difference compares figures only
    // and not the wording of the working.
    if (results.contains("_working")) {
        out.working = std::move(results["_working"]);
        results.erase("_working");
    }
    for (const Json& stage : out.working) {
        for (const Json& note : stage.value("notes", Json::array())) {
            if (note.is_string()) {
                out.notes.push_back(note.get<std::string>());
            }
        }
    }
    out.figures = std::move(results);
    return out;
}

std::vector<std::string> new_notes(const Answer& before, const Answer& after)
{
    std::vector<std::string> out;
    for (const std::string& note : after.notes) {
        // Notes are compared by their whole text, so one that quotes a changed number counts as
        // new.
        if (std::find(before.notes.begin(), before.notes.end(), note) == before.notes.end()) {
            out.push_back(note);
        }
    }
    return out;
}

namespace {

std::string shown(const Json& value)
{
    const std::string text = value.dump();
    return text.size() > 80 ? text.substr(0, 80) + "..." : text;
}

// Numbers within a part in 10^9 of each other are one figure: a figure
// worked again by another road may differ in its last bits.
std::string difference(const Json& a, const Json& b, const std::string& at)
{
    // Numbers are compared before types, so an integer 7 and a floating 7.0 are one figure.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        // The 1.0 in the maximum makes the limit an absolute 1e-9 for figures below 1, where a
        // relative one would shrink towards nothing near zero. For 20000 the limit is 2e-5.
        if (std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)})) {
            return "";
        }
        return at + ": " + shown(a) + " -> " + shown(b);
    }
    // Past this point both values have the same type, and they are either equal scalars or two
    // lists or two mappings still to be searched.
    if (a.type() != b.type() || (!a.is_structured() && a != b)) {
        return at + ": " + shown(a) + " -> " + shown(b);
    }
    if (a.is_array()) {
        if (a.size() != b.size()) {
            return at + ": " + std::to_string(a.size()) + " entries -> " + std::to_string(b.size());
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::string found = difference(a[i], b[i], at + "[" + std::to_string(i) + "]");
            if (!found.empty()) {
                return found;
            }
        }
        return "";
    }
    if (a.is_object()) {
        // Members are matched by name, so their order makes no difference. Names that only b holds
        // are looked at last, once every member of a has agreed.
        for (const auto& [key, value] : a.items()) {
            const std::string here = at.empty() ? key : at + "." + key;
            if (!b.contains(key)) {
                return here + ": " + shown(value) + " -> (not published)";
            }
            std::string found = difference(value, b.at(key), here);
            if (!found.empty()) {
                return found;
            }
        }
        for (const auto& [key, value] : b.items()) {
            if (!a.contains(key)) {
                return (at.empty() ? key : at + "." + key) + ": (not published) -> " + shown(value);
            }
        }
    }
    return "";
}

bool known_at(const std::string& name, bool top)
{
    return !stability::given::figures_named(stability::given::lower(name), top).empty();
}

// Goes down the question depth first, carrying three forms of the position: the JSON pointer to
// the holding mapping, the readable path and the pattern that exemptions match. For {"weights":
// [{"kg_m": 5}]} the figure gets the holder /weights/0, the path weights[0].kg_m and the pattern
// weights[].kg_m. Names the table does not know are not recorded, but what lies below them is
// still walked.
void walk(const Json::json_pointer& at, const Json& holder, bool top, const std::string& path,
          const std::string& pattern, std::vector<Place>& out)
{
    for (const auto& [key, value] : holder.items()) {
        const bool known = known_at(key, top);
        const std::string member = path.empty() ? key : path + "." + key;
        const std::string member_pattern = pattern.empty() ? key : pattern + "." + key;
        if (known) {
            out.push_back({at, key, top, member, member_pattern});
        }
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                // List entries that are not mappings, such as plain numbers, hold no named members
                // and are passed over.
                if (value[i].is_object()) {
                    walk(at / key / i, value[i], false, member + "[" + std::to_string(i) + "]", member_pattern + "[]",
                         out);
                }
            }
        } else if (value.is_object()) {
            if (known || top) {
                // A single sub-mapping (a tank, a compartment) or a mapping
                // of items keyed by number or name: its members are walked
                // as they come.
                walk(at / key, value, false, member, member_pattern, out);
            } else {
                // An item of a mapping of items ("holds": {"2": {...}}).
                walk(at / key, value, false, path + "[" + key + "]", pattern + "[]", out);
            }
        }
    }
}

}  // namespace

std::string first_difference(const Answer& before, const Answer& after)
{
    return difference(before.figures, after.figures, "");
}

std::vector<Place> stated_figures(const Json& given)
{
    std::vector<Place> out;
    // A question that is not a mapping states no figures and gives an empty list.
    if (given.is_object()) {
        walk(Json::json_pointer(), given, true, "", "", out);
    }
    return out;
}

std::vector<std::string> names_of(const std::string& name, bool top)
{
    std::vector<std::string> out = {name};
    // The lookup is in lower case, while the first entry of the result keeps the spelling given. A
    // name may belong to several rows, so names already listed are skipped; an unknown name gives
    // itself alone.
    for (const stability::given::FigureDef* row : stability::given::figures_named(stability::given::lower(name), top)) {
        for (std::string_view other : row->all_names()) {
            if (std::find(out.begin(), out.end(), other) == out.end()) {
                out.emplace_back(other);
            }
        }
    }
    return out;
}

bool names(const std::string& text, const std::string& name)
{
    auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // A hit inside a longer word does not end the search. For gm_m in "old_gm_m gm_m" the hit at 4
    // follows an underscore and is rejected, and the one at 9 is accepted.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const bool starts = at == 0 || !word_char(text[at - 1]);
        const std::size_t end = at + name.size();
        if (starts && (end == text.size() || !word_char(text[end]))) {
            return true;
        }
    }
    return false;
}

::testing::internal::ParamGenerator<std::string> problem_types() { return ::testing::ValuesIn(stored_problem_types()); }

// Tries three sources in turn: the book the question names, the book whose tables the solve
// entered, and the hull stated by its particulars. An LBP stated in the question takes precedence
// over the LBP of any of them.
ShipEnds ends_of(const Json& given, const Answer& answer)
{
    stability::given::ShipExtent extent = stability::book_extent(given);
    if (extent.book.empty()) {
        // table_entered is given a whole result, so the stage record that answer took out is put
        // back under its key.
        const Json record = {{"_working", answer.working}};
        extent = stability::table_book_extent(stability::table_entered(record));
    }
    ShipEnds ends;
    if (extent.book.empty()) {
        extent = stability::stated_hull_extent(given);
        if (const auto lbp = stability::given::stated_lbp(given)) {
            extent.lbp_m = lbp;
        }
    } else {
        // The extent carries the book's title, while Ship is later opened by key, so the key is
        // looked up here. If no title matches, book_key stays empty and deck_edge_of works from
        // the dimensions.
        for (const stability::Book& book : stability::books()) {
            if (book.title == extent.book) {
                ends.book_key = book.key;
                const auto range = book.hydrostatics()->printed_range("displacement_sw_t");
                ends.greatest_displacement_t = range.second;
            }
        }
        if (const auto lbp = stability::given::stated_lbp(given)) {
            extent.lbp_m = lbp;
        }
    }
    ends.ship = extent.book;
    ends.lbp_m = extent.lbp_m;
    ends.breadth_m = extent.breadth_m;
    ends.depth_m = extent.depth_m;
    ends.lightship_t = extent.light_displacement_t;
    return ends;
}

namespace {

// The order of the names is the order of preference; a name that is absent or holds something
// other than a number gives way to the next.
std::optional<double> first_number(const Json& figures, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (figures.contains(name) && figures.at(name).is_number()) {
            return figures.at(name).get<double>();
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> deck_edge_of(const ShipEnds& ends, const Json& given, const Answer& answer)
{
    // The final names come first, so that an answer publishing both a first and a final condition
    // is judged on the final one.
    const std::optional<double> displacement = first_number(
        answer.figures, {"displacement_final_t", "final_displacement_t", "displacement_t"});
    const std::optional<double> draught = first_number(
        answer.figures, {"draught_final_m", "final_draught_m", "tmd_final_m", "draught_m"});
    if (!ends.book_key.empty()) {
        if (!displacement) {
            return std::nullopt;
        }
        // Salt water of 1.025 is assumed when the question gives no numeric density.
        const double rd = given.contains("water_rd") && given.at("water_rd").is_number()
                              ? given.at("water_rd").get<double>()
                              : 1.025;
        return stability::Ship(ends.book_key).deck_edge_deg(*displacement, draught, stability::Water(rd));
    }
    // The negated comparison also turns away a breadth that is not a number, besides zero and
    // negative ones.
    if (!ends.depth_m || !ends.breadth_m || !draught || !(*ends.breadth_m > 0.0)) {
        return std::nullopt;
    }
    // The angle at which the deck edge meets the water, in degrees: depth 12, draught 8 and
    // breadth 32 give atan(4 / 16), about 14.0. A draught greater than the depth gives a negative
    // angle.
    return std::atan((*ends.depth_m - *draught) / (*ends.breadth_m / 2.0)) * 180.0 / 3.14159265358979323846;
}

std::string working_text(const Answer& answer)
{
    std::string text;
    for (const Json& stage : answer.working) {
        for (const Json& line : stage.value("lines", Json::array())) {
            for (const char* part : {"label", "expression", "result"}) {
                if (line.contains(part) && line.at(part).is_string()) {
                    // Each part ends in a newline, which keeps the last word of one from joining
                    // the first of the next when names searches the text.
                    text += line.at(part).get<std::string>() + "\n";
                }
            }
        }
        for (const Json& note : stage.value("notes", Json::array())) {
            if (note.is_string()) {
                text += note.get<std::string>() + "\n";
            }
        }
    }
    return text;
}

void run(const std::string& problem, const Check& check)
{
    // Every row of the table is checked for a reason here, including rows for other types and
    // checks.
    for (const Exemption& row : exemptions()) {
        EXPECT_TRUE(row.reason != nullptr && *row.reason != '\0')
            << "the exemption of " << row.problem << " from " << row.check << " at '" << row.patterns
            << "' gives no reason";
    }
    // Each place a row of the type and check names, with the faults it kept.
    std::map<std::pair<const Exemption*, std::string>, int> used;
    for (const Exemption& row : exemptions()) {
        if (problem == row.problem && std::string(check.name) == row.check) {
            for (const std::string& pattern : stability::given::words(row.patterns)) {
                used[{&row, pattern}] = 0;
            }
        }
    }
    // Counts only the first entry that matches, so a pattern repeated in a second row stays at
    // zero there and is reported as unused.
    auto exempting = [&](const Place& place) {
        for (auto& [key, count] : used) {
            if (place.pattern == key.second) {
                ++count;
                return true;
            }
        }
        return false;
    };
    int questions = 0;
    int variants = 0;
    int exempted = 0;
    int faults = 0;
    for (const StoredQuestion& entry : stored_questions()) {
        if (entry.problem != problem) {
            continue;
        }
        ++questions;
        const Answer base = answer(problem, entry.given);
        // Without an answer to the stored question there is nothing to compare variants with, so
        // the refusal is itself a failure and the question is left.
        if (base.refused) {
            ADD_FAILURE() << entry.id << " is refused as stored: " << base.message;
            continue;
        }
        for (const Variant& variant : check.variants(entry, base)) {
            ++variants;
            // A refused variant is not a fault in itself; it goes to the judge like any other
            // answer.
            const Answer after = answer(problem, variant.given);
            const std::optional<std::string> fault =
                variant.against ? check.judge(variant, answer(problem, *variant.against), after)
                                : check.judge(variant, base, after);
            if (!fault) {
                continue;
            }
            // Asked only once a fault is found, so the counts are of faults excused and not of
            // places visited.
            if (exempting(variant.place)) {
                ++exempted;
                continue;
            }
            ++faults;
            ADD_FAILURE() << problem << " " << entry.id << ", " << variant.what << " (" << check.name
                          << "): " << *fault;
        }
    }
    // Can be judged only after all questions of the type are done, as a row may be needed by just
    // one of them.
    for (const auto& [key, count] : used) {
        EXPECT_GT(count, 0) << "the exemption of " << problem << " from " << check.name << " at " << key.second
                            << " matches no fault any more: remove it";
    }
    ::testing::Test::RecordProperty("questions", questions);
    ::testing::Test::RecordProperty("variants", variants);
    ::testing::Test::RecordProperty("exempted", exempted);
    std::printf("%s, %s: %d questions, %d variants, %d faults, %d exempted\n", problem.c_str(), check.name, questions,
                variants, faults, exempted);
}

}  // namespace testsupport::generated
