// Every worked example and catalogue question states in its words every
// figure its `given` holds: each number of the given (at any depth, and each
// number that keys a mapping, such as the angles of a table of levers) equals
// a number printed in the question's lines (the opening, operations, spaces,
// the asks and the figures shown under them), to the decimals printed. A
// figure the words give without printing it ("in salt water", "on the
// centreline") or that the ship's book gives stands in the table below, and
// only where the words hold the phrase that says it.

#include "support/support.h"

#include "stability/json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

using stability::Json;

namespace {

// A figure of the given that the words state without printing it.
struct Exemption {
    const char* problem;           // "" for every type
    const char* key;               // the figure's place: "tank.liquid_rd", "locations[].tcg_m"
    std::optional<double> value;   // nothing for any value
    const char* phrase;            // lower-case words the question must hold
    const char* reason;
};

const Exemption EXEMPT[] = {
    {"", "water_rd", 1.025, "salt water", "said in words: salt water"},
    {"", "water_rd", 1.0, "fresh water", "said in words: fresh water"},
    {"", "water_rd_final", 1.025, "salt water", "said in words: she sails in salt water"},
    {"", "tank.liquid_rd", 1.025, "salt water", "said in words: salt water ballast"},
    {"", "weights[].liquid_rd", 1.0, "fresh water", "said in words: fresh water run into a tank"},
    {"", "then_fill.liquid_rd", 1.0, "fresh water", "said in words: filled with fresh water"},
    {"", "slack_tank.rd", 1.025, "salt water", "said in words: salt water ballast"},
    {"", "transfer.rd", 1.025, "salt water", "said in words: salt water ballast"},
    {"", "transfer.fraction", 0.5, "half", "said in words: half the tank's contents"},
    {"", "tank.subdivisions", 2.0, "centreline bulkhead", "said in words: a centreline bulkhead makes two"},
    {"", "db_tank.n_compartments", 2.0, "on the centreline by a longitudinal bulkhead",
     "said in words: a centreline bulkhead makes two"},
    {"", "locations[].tcg_m", 0.0, "on the centreline", "said in words: a space on the centreline"},
    {"", "stow_tcg_m", 0.0, "on the centreline", "said in words: stowed on the centreline"},
    {"", "absorption", 0.0, "absorbs no water", "said in words: the cargo absorbs no water"},
    {"P-GZ-CRIT", "heel_deg[]", std::nullopt, "10 degree intervals",
     "said in words: the levers' angles at 10 degree intervals from upright"},
    {"P-LIST-FSM", "operations[].capacity_m3", std::nullopt, "d.b. tank",
     "a book figure: the named tank's capacity in the ship's tank table"},
    {"P-DOCK-MAXTRIM", "trim_by_stern_m", std::nullopt, "maximum trim",
     "the trim is what is asked: the type works it and reads no trim"},
};

std::string lower(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The numbers a line prints: each run of digits with its decimals, read
// alone and, where a space parts groups of three ("14 101"), as one number;
// "N per cent" also as its fraction; the small counts in words.
void numbers_of(const std::string& line, std::vector<double>& out)
{
    const std::string text = lower(line);
    for (std::size_t at = 0; at < text.size();) {
        if (!digit(text[at]) || (at > 0 && (digit(text[at - 1]) || text[at - 1] == '.'))) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && digit(text[end])) {
            ++end;
        }
        std::string whole = text.substr(at, end - at);
        // Groups of three after a space.
        std::size_t grouped = end;
        std::string joined = whole;
        while (grouped + 3 < text.size() + 0 && text[grouped] == ' ' && digit(text[grouped + 1]) &&
               digit(text[grouped + 2]) && digit(text[grouped + 3]) &&
               (grouped + 4 >= text.size() || !digit(text[grouped + 4]))) {
            joined += text.substr(grouped + 1, 3);
            grouped += 4;
        }
        auto decimals = [&](std::size_t from, std::string figure) {
            if (from + 1 < text.size() && text[from] == '.' && digit(text[from + 1])) {
                figure += '.';
                for (++from; from < text.size() && digit(text[from]); ++from) {
                    figure += text[from];
                }
            }
            return std::make_pair(from, figure);
        };
        const auto [stop, figure] = decimals(end, whole);
        std::vector<std::pair<std::size_t, std::string>> read = {{stop, figure}};
        if (grouped != end) {
            read.push_back(decimals(grouped, joined));
        }
        for (const auto& [after, number] : read) {
            const double value = std::stod(number);
            out.push_back(value);
            const std::string rest = text.substr(after, 9);
            if (rest.rfind(" per cent", 0) == 0 || rest.rfind("%", 0) == 0 || rest.rfind(" %", 0) == 0) {
                out.push_back(value / 100.0);
            }
        }
        at = stop;
    }
    static const std::map<std::string, double> WORDS = {
        {"zero", 0},  {"one", 1},   {"two", 2},    {"three", 3},   {"four", 4},   {"five", 5},   {"six", 6},
        {"seven", 7}, {"eight", 8}, {"nine", 9},   {"ten", 10},    {"eleven", 11}, {"twelve", 12},
    };
    std::string word;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) {
            word += text[at];
            continue;
        }
        if (const auto found = WORDS.find(word); found != WORDS.end()) {
            out.push_back(found->second);
        }
        word.clear();
    }
}

bool is_number_text(const std::string& text)
{
    if (text.empty()) {
        return false;
    }
    std::size_t used = 0;
    try {
        std::stod(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size();
}

struct Figure {
    std::string key;  // its place, as the exemptions name it
    double value;
};

// Every number of a given: members by name, list items as "[]", and a
// number keying a mapping as "{}" after the mapping's name.
void figures_of(const Json& value, const std::string& key, std::vector<Figure>& out)
{
    if (value.is_object()) {
        for (const auto& [name, member] : value.items()) {
            if (is_number_text(name)) {
                out.push_back({key + "{}", std::stod(name)});
            }
            figures_of(member, key.empty() ? name : key + "." + name, out);
        }
    } else if (value.is_array()) {
        for (const Json& item : value) {
            figures_of(item, key + "[]", out);
        }
    } else if (value.is_number()) {
        out.push_back({key, value.get<double>()});
    }
}

bool printed(double figure, const std::vector<double>& numbers)
{
    for (double n : numbers) {
        if (std::fabs(std::fabs(figure) - n) <= 1e-9 * std::max(1.0, std::fabs(figure))) {
            return true;
        }
    }
    return false;
}

Json read_data(const char* name)
{
    std::ifstream in(testsupport::source_data_dir() / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name << " is missing";
    return in.good() ? Json::parse(in) : Json::object();
}

struct Entry {
    std::string id;
    std::string problem;
    const Json* given;
    const Json* question;
};

TEST(GivenInWords, EveryFigureOfEveryQuestionIsPrintedInItsWordsOrSaidThere)
{
    const Json practice = read_data("practice.json");
    const Json examples = read_data("examples.json");
    std::map<std::string, const Json*> by_id;
    for (const Json& entry : practice.at("problems")) {
        by_id[entry.at("id").get<std::string>()] = &entry;
    }
    std::vector<Entry> entries;
    for (const auto& [problem, example] : examples.at("examples").items()) {
        const auto words = by_id.find(example.at("case_id").get<std::string>());
        ASSERT_NE(words, by_id.end()) << "the worked example of " << problem << " names no catalogue question";
        entries.push_back({"example " + problem, problem, &example.at("given"), &words->second->at("question")});
    }
    for (const Json& entry : practice.at("problems")) {
        entries.push_back(
            {entry.at("id").get<std::string>(), entry.at("problem").get<std::string>(), &entry.at("given"),
             &entry.at("question")});
    }

    std::vector<int> used(std::size(EXEMPT), 0);
    int figures = 0;
    int exempted = 0;
    for (const Entry& entry : entries) {
        std::vector<double> numbers;
        std::string words;
        for (const auto& [part, lines] : entry.question->items()) {
            for (const Json& line : lines) {
                numbers_of(line.get<std::string>(), numbers);
                words += " " + lower(line.get<std::string>());
            }
        }
        std::vector<Figure> found;
        figures_of(*entry.given, "", found);
        for (const Figure& figure : found) {
            ++figures;
            if (printed(figure.value, numbers)) {
                continue;
            }
            bool said = false;
            for (std::size_t i = 0; i < std::size(EXEMPT) && !said; ++i) {
                const Exemption& e = EXEMPT[i];
                if ((*e.problem == '\0' || entry.problem == e.problem) && figure.key == e.key &&
                    (!e.value || std::fabs(*e.value - figure.value) < 1e-12) &&
                    words.find(e.phrase) != std::string::npos) {
                    said = true;
                    ++used[i];
                }
            }
            if (said) {
                ++exempted;
                continue;
            }
            char shown[32];
            std::snprintf(shown, sizeof shown, "%g", figure.value);
            ADD_FAILURE() << entry.id << " (" << entry.problem << "): " << figure.key << " " << shown
                          << " is in its given but not in its words";
        }
    }
    for (std::size_t i = 0; i < std::size(EXEMPT); ++i) {
        EXPECT_GT(used[i], 0) << "the exemption " << EXEMPT[i].problem << " " << EXEMPT[i].key
                              << " fits no question: take it out";
    }
    EXPECT_EQ(entries.size(), examples.at("examples").size() + practice.at("problems").size());
    RecordProperty("entries", static_cast<int>(entries.size()));
    RecordProperty("figures", figures);
    RecordProperty("exempted", exempted);
    std::printf("%zu entries, %d figures, %d said in words or the book\n", entries.size(), figures, exempted);
}

// The reader of printed numbers, on the forms the catalogue's words use.
TEST(GivenInWords, NumbersAreReadAsTheLinesPrintThem)
{
    struct Case {
        const char* line;
        double figure;
        bool found;
    };
    const Case cases[] = {
        {"at a displacement of 14 101 t", 14101, true},
        {"at a displacement of 14 101 t", 101, true},
        {"Parcels of 150, 100 t", 150100, false},
        {"KG 7.60 m", 7.6, true},
        {"relative density 1.26", 1.265, false},
        {"GZ -0.05 m at 50 deg", 0.05, true},
        {"ballasted to 30 per cent of its capacity", 0.3, true},
        {"ballasted to 30 per cent of its capacity", 30, true},
        {"its three cranes", 3, true},
        {"No. 3 D.B. tank", 3.1, false},
        {"12 000.5 m3", 12000.5, true},
    };
    for (const Case& c : cases) {
        std::vector<double> numbers;
        numbers_of(c.line, numbers);
        EXPECT_EQ(printed(c.figure, numbers), c.found) << c.line << " / " << c.figure;
    }
}

}  // namespace
