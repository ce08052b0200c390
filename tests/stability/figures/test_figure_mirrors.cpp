// Every worked example and catalogue question that lies across the ship,
// mirrored to the other side, gets the same answer on that side: the same
// magnitudes in every result and printed line, and the other side wherever a
// side is said. Mirroring a question: a side word ("port", "starboard",
// "stbd") in any of its texts is the other side's; a figure whose row of the
// table of figures is signed by side has its sign flipped; a name that holds
// a side ("draught_mid_port_m") is its twin's. One test per problem type.

#include "support/line_ledger.h"
#include "support/stored_questions.h"

#include "stability/figures/figures.h"
#include "stability/given/given.h"
#include "stability/json.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace stability;

namespace {

using testsupport::StoredQuestion;

// A line of a type's answer that cannot read the same mirrored, with the
// reason; the line is left out on both sides (its stage's other lines and
// its results still compare).
struct Exemption {
    const char* problem;
    const char* label;  // a fragment of the line's label
    const char* reason;
};

const Exemption EXEMPT[] = {
    {"P-LIST-UPRIGHT", "P + S = total",
     "P and S are the port and starboard parcels' symbols: mirrored, the equation P x d_port - S x d_starboard "
     "holds the other parcel's figures in each term, the same equation with its terms swapped"},
    {"P-LIST-UPRIGHT", "P x d_",
     "the split's equation again, worked out with the figures of its own side"},
    {"P-SURVEY", "Observed amidships", "the line names the port draught first, whichever side is deeper"},
    {"P-SURVEY", "Mean of <convention>", "the mean adds the port draught first, whichever side is deeper"},
};

bool exempt_line(const std::string& problem, const nlohmann::json& line)
{
    const std::string label = line.is_object() && line.contains("label") && line["label"].is_string()
                                  ? line["label"].get<std::string>()
                                  : "";
    const std::string expression = line.is_object() && line.contains("expression") && line["expression"].is_string()
                                       ? line["expression"].get<std::string>()
                                       : "";
    for (const Exemption& e : EXEMPT) {
        if (problem == e.problem && (label.find(e.label) != std::string::npos ||
                                     (std::string(e.label) == "P x d_" && expression.rfind("P x ", 0) == 0))) {
            return true;
        }
    }
    return false;
}

bool letter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

using Swaps = std::vector<std::pair<const char*, const char*>>;

// The text with every side word the other side's, its capital kept:
// port <-> starboard, stbd -> port.
const Swaps OTHER_SIDE = {
    {"port", "starboard"}, {"starboard", "port"}, {"stbd", "port"},
    {"Port", "Starboard"}, {"Starboard", "Port"}, {"Stbd", "Port"},
    {"PORT", "STARBOARD"}, {"STARBOARD", "PORT"}, {"STBD", "PORT"},
};
// One spelling of each side, for comparing answers: stbd is starboard.
const Swaps ONE_SPELLING = {{"stbd", "starboard"}, {"Stbd", "Starboard"}, {"STBD", "STARBOARD"}};

std::string swap_words(const std::string& text, const Swaps& swaps)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!letter(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && letter(text[j])) {
            ++j;
        }
        std::string word = text.substr(i, j - i);
        for (const auto& [from, to] : swaps) {
            if (word == from) {
                word = to;
                break;
            }
        }
        out += word;
        i = j;
    }
    return out;
}

// A name that holds a side, as its twin's: draught_mid_port_m <-> draught_mid_stbd_m.
std::string twin_name(const std::string& name)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : name + "_") {
        if (c == '_') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    std::string out;
    for (std::size_t i = 0; i + 1 < parts.size() + 1 && i < parts.size(); ++i) {
        std::string p = parts[i];
        if (p == "port") {
            p = "stbd";
        } else if (p == "stbd" || p == "starboard") {
            p = "port";
        }
        out += (i ? "_" : "") + p;
    }
    return out;
}

std::string other_side(const std::string& text);

// The ids of the rows the solve of the question as stated read.
thread_local const std::set<std::string>* read_rows = nullptr;

bool read_row(const given::FigureDef* row)
{
    return read_rows && read_rows->count(std::string(row->id)) > 0;
}

bool signed_by_side(const std::string& name, bool top)
{
    for (const given::FigureDef* row : given::figures_named(name, top)) {
        if (row->side == given::Side::sign && read_row(row)) {
            return true;
        }
    }
    return false;
}

// Whether a mapping says a side in words: its signed figures then keep their
// sign, the word giving the side.
bool says_a_side(const Json& mapping)
{
    for (const auto& [key, value] : mapping.items()) {
        if (value.is_string() && other_side(value.get<std::string>()) != value.get<std::string>()) {
            return true;
        }
    }
    return false;
}

Json mirrored(const Json& node, bool top)
{
    if (node.is_string()) {
        return other_side(node.get<std::string>());
    }
    if (node.is_array()) {
        Json out = Json::array();
        for (const Json& item : node) {
            out.push_back(mirrored(item, item.is_object() ? false : top));
        }
        return out;
    }
    if (!node.is_object()) {
        return node;
    }
    Json out = Json::object();
    const bool worded = says_a_side(node);
    for (const auto& [key, value] : node.items()) {
        const std::string name = given::lower(key);
        Json member;
        if (value.is_number() && !worded && signed_by_side(name, top)) {
            member = -value.get<double>();
        } else if (value.is_object() && !top) {
            member = mirrored(value, false);
        } else if (value.is_object()) {
            // A mapping of items keyed by name, or the question's own sub-mapping.
            bool items = !value.empty();
            for (const auto& [k, v] : value.items()) {
                items = items && v.is_object();
            }
            member = mirrored(value, !items && top);
        } else {
            member = mirrored(value, top);
        }
        out[twin_name(key)] = member;
    }
    return out;
}

// The answer as text with its side words swapped (for the question as
// stated) and every sign before a digit dropped: magnitudes and sides alone.
std::string magnitudes(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] == '-' || text[i] == '+') && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
            (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string other_side(const std::string& text)
{
    return swap_words(text, OTHER_SIDE);
}

std::string answer(const std::string& problem, const Json& given)
{
    try {
        return solve(problem, given).dump(1);
    } catch (const std::exception& error) {
        return std::string("refused: ") + error.what();
    }
}

// The first line of two texts that differs, with the line before it.
std::string first_difference(const std::string& expected, const std::string& got)
{
    auto lines = [](const std::string& text) {
        std::vector<std::string> out(1);
        for (char c : text) {
            if (c == '\n') {
                out.emplace_back();
            } else {
                out.back() += c;
            }
        }
        return out;
    };
    const auto a = lines(expected);
    const auto b = lines(got);
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    const std::string before = i > 0 && i - 1 < a.size() ? a[i - 1] : "";
    return "after\n  " + before + "\nexpected\n  " + (i < a.size() ? a[i] : "(end)") + "\ngot\n  " +
           (i < b.size() ? b[i] : "(end)");
}

// The answer's own words for its convention of signs, or for both sides,
// name no side of the answer: "port positive" reads the same either way.
std::string conventions_aside(std::string text)
{
    for (const char* phrase : {"port positive", "starboard positive", "starboard negative", "port negative",
                               "port and starboard", "starboard and port"}) {
        for (std::size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at)) {
            text.replace(at, std::string(phrase).size(), "<convention>");
        }
    }
    return text;
}

// Every real figure to ten significant figures: a sum taken in the other
// order may differ in its last binary digit.
void round_figures(nlohmann::json& node)
{
    if (node.is_number_float()) {
        const double x = node.get<double>();
        if (x != 0.0 && std::isfinite(x)) {
            const double scale = std::pow(10.0, 9 - static_cast<int>(std::floor(std::log10(std::fabs(x)))));
            node = std::round(x * scale) / scale;
        }
    } else if (node.is_structured()) {
        for (auto& member : node) {
            round_figures(member);
        }
    }
}

// The angles an answer prints with a sign ("-10 degrees", "sin -10"), in
// any of its texts: an angle's side is said in words, never by a sign.
std::vector<std::string> signed_angles(const std::string& text)
{
    std::vector<std::string> out;
    if (text.rfind("refused: ", 0) == 0) {
        return out;
    }
    static const std::regex angle(R"((^|[^\w.])[-+]\d+(\.\d+)? ?(degrees|deg)\b|\b(sin|cos|tan)(\^2)? [-+]\d)");
    // A margin is a difference of two angles, and its sign says which way the
    // criterion is met: "margin -0.2 degrees" names no side.
    static const std::regex margin(R"(margin (of )?[-+]\d)");
    // Every text of the answer: its lines, its notes, its summaries.
    auto walk = [&](const Json& node, auto&& self) -> void {
        if (node.is_string()) {
            const std::string words = node.get<std::string>();
            if (std::regex_search(std::regex_replace(words, margin, "margin"), angle)) {
                out.push_back(words);
            }
        } else if (node.is_structured()) {
            for (const auto& member : node) {
                self(member, self);
            }
        }
    };
    walk(Json::parse(text), walk);
    return out;
}

class Mirrored : public ::testing::TestWithParam<std::string> {};

TEST_P(Mirrored, TheOtherSideGivesTheSameMagnitudesOnThatSide)
{
    const std::string& problem = GetParam();
    int questions = 0;
    int mirrors = 0;
    for (const StoredQuestion& entry : testsupport::stored_questions()) {
        if (entry.problem != problem) {
            continue;
        }
        ++questions;
        std::set<std::string> read;
        {
            given::ReadLog log;
            for (const std::string& text : signed_angles(answer(problem, entry.given))) {
                ADD_FAILURE() << entry.id << " prints an angle with a sign: " << text;
            }
            for (std::string_view id : log.rows()) {
                read.insert(std::string(id));
            }
        }
        read_rows = &read;
        const Json other = mirrored(entry.given, true);
        read_rows = nullptr;
        if (other == entry.given) {
            continue;
        }
        ++mirrors;
        // Keys sorted, so that a mapping's port and starboard members compare
        // whichever the solver wrote first.
        // The lines of a stage as a set, so that the port tank's line may come
        // before the starboard tank's on either side.
        auto sorted = [&](const std::string& text) {
            if (text.rfind("refused: ", 0) == 0) {
                return text;
            }
            nlohmann::json parsed = nlohmann::json::parse(text);
            round_figures(parsed);
            if (parsed.contains("_working")) {
                for (auto& stage : parsed["_working"]) {
                    if (stage.contains("lines") && stage["lines"].is_array()) {
                        nlohmann::json kept = nlohmann::json::array();
                        for (const auto& line : stage["lines"]) {
                            if (!exempt_line(problem, line)) {
                                kept.push_back(line);
                            }
                        }
                        std::sort(kept.begin(), kept.end());
                        stage["lines"] = kept;
                    }
                }
            }
            return parsed.dump(1);
        };
        const std::string was = answer(problem, entry.given);
        const std::string now = answer(problem, other);
        for (const std::string& text : signed_angles(now)) {
            ADD_FAILURE() << entry.id << " mirrored prints an angle with a sign: " << text;
        }
        // Its lines work out from their printed figures as the question's do.
        if (was.rfind("refused: ", 0) != 0 && now.rfind("refused: ", 0) != 0) {
            for (const std::string& fault : testsupport::failing_beyond(Json::parse(was), Json::parse(now))) {
                ADD_FAILURE() << entry.id << " mirrored, " << fault;
            }
        }
        const std::string expected = sorted(magnitudes(other_side(swap_words(conventions_aside(was), ONE_SPELLING))));
        const std::string got = sorted(magnitudes(swap_words(conventions_aside(now), ONE_SPELLING)));
        if (expected != got) {
            ADD_FAILURE() << entry.id << " mirrored: " << first_difference(expected, got);
        }
    }
    RecordProperty("questions", questions);
    RecordProperty("mirrors", mirrors);
    std::printf("%s: %d questions, %d mirrored\n", problem.c_str(), questions, mirrors);
}


INSTANTIATE_TEST_SUITE_P(Catalogue, Mirrored, ::testing::ValuesIn(testsupport::stored_problem_types()),
                         testsupport::type_test_name);

}  // namespace
