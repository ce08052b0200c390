// Every line the engine prints works out as printed: over every stage of every
// worked example and catalogue question, each arithmetic expression gives its
// result rounded once, half away from zero, to the result's decimals, with no
// slack, and each figure restated at fewer decimals is the half-up rounding
// of the figure as printed. Lines that do not yet are on a list that may only
// shrink; lines that are not arithmetic are counted by their form; each
// form's count may only fall.

#include "support/line_arithmetic.h"
#include "support/line_ledger.h"
#include "support/stored_questions.h"
#include "support/support.h"

#include "stability/json.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace stability;
using testsupport::check_line;
using testsupport::LineVerdict;

namespace {

TEST(LineArithmetic, EvaluatesTheGrammar)
{
    struct Case {
        const char* expression;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0.4867 x 20 x 18", 175.212},
        {"1,500.0 / 200.0", 7.5},
        {"6100 x 8.4407 - 210.0", 51278.27},
        {"20^2 / (12 x 6.000)", 400.0 / 72.0},
        {"100 x 20^3/3 - 20.0000 x 5^3/3", 266666.6667 - 833.3333},
        {"-(+3.0033) x 56.0000 / 120", -1.40154},
        {"6.4286 +1.6018", 8.0304},
        {"8.2027 - -0.5", 8.7027},
        {"|4.000 - 64.0000|", 60.0},
        {"[2 + 3] x 2", 10.0},
        {"sin 30", 0.5},
        {"tan^2 45", 1.0},
        {"6.3158 x cos 60 + 10 x sin 30", 8.1579},
        {"arctan(1)", 45.0},
        {"atan(0.0582 / 0.5630)", 5.9022},
        {"sqrt(-2 x -0.050 / 0.500)", 0.4472},
        {"0.0908 / tan 3", 1.7326},
        {"2 x 3 \xc3\x97 4 \xe2\x88\x92 1", 23.0},
        // A figure against a function multiplies it; a unit after a figure is dropped.
        {"7.2 cos 3.8 + 10.225 sin 3.8", 7.8618},
        {"2 sin 30 cos 60", 0.5},
        {"15000.0 m3 x 3.75", 56250.0},
        {"1500.0 t x 2.40 m / 100 t m", 36.0},
        // Not arithmetic: words, symbols, a comparison, a division by zero, loose brackets.
        {"f x (7.26 - 7.28)", std::nullopt},
        {"12 <= 14.04", std::nullopt},
        {"1 / 0", std::nullopt},
        {"(1 + 2", std::nullopt},
        {"1 + 2)", std::nullopt},
        {"2 (3)", std::nullopt},
        {"50 x -0.6212^2", 19.2945},  // the sign is the number's
        {"sin theta", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = testsupport::evaluate_arithmetic(c.expression);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.expression;
        if (v) {
            EXPECT_NEAR(*v, *c.value, 1e-3) << c.expression;
        }
    }
}

TEST(LineArithmetic, RoundsTheFigureAsPrinted)
{
    struct Case {
        const char* figure;
        int decimals;
        const char* rounded;
    };
    const Case cases[] = {
        {"7.1225", 3, "7.123"}, {"5.4655", 3, "5.466"}, {"8.46495", 3, "8.465"}, {"8.46495", 2, "8.46"},
        {"-0.0045", 3, "-0.005"}, {"+1.2500", 3, "1.250"}, {"9.9996", 3, "10.000"}, {"-0.0004", 3, "0.000"},
        {"5926.6", 0, "5927"},  {"2.5", 3, "2.500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testsupport::round_printed(c.figure, c.decimals), c.rounded) << c.figure;
    }
}

TEST(LineArithmetic, ChecksALineAsAReaderWould)
{
    using Kind = LineVerdict::Kind;
    struct Case {
        const char* expression;
        const char* result;
        Kind kind;
    };
    const Case cases[] = {
        {"0.4867 x 20 x 18", "175.212 m2", Kind::holds},
        {"0.4867 x 20 x 18", "175.200 m2", Kind::fails},
        {"1500.0 / 200.0", "7.50 cm", Kind::holds},
        {"1500.0 / 200.0", "7.51 cm", Kind::fails},     // no slack
        {"768.00 / 1408.000", "0.546 m", Kind::fails},  // 0.54545
        {"768.00 / 1408.000", "0.545 m", Kind::holds},
        {"707 x 0.950", "671.7 t m", Kind::holds},  // the tie 671.65, half away from zero
        {"707 x 0.950", "671.6 t m", Kind::fails},
        {"66 x 19 x 0.1 x 1.025", "128.54 t", Kind::holds},
        {"66 x 19 x 0.1 x 1.025", "128.53 t", Kind::fails},
        {"0.2752 - 0.1307", "0.1444 m rad", Kind::fails},
        {"6.565 - 6.562 x sin 50", "1.539 m", Kind::fails},
        {"1 x 0.0000 + 3 x 0.4499 + 3 x 0.9638 + 1 x 1.2985", "sum 5.539", Kind::fails},
        {"1.150 x 1242.24", "1428.57", Kind::fails},
        {"12300.0 x 2.056 x tan 6", "2657.4 t m", Kind::fails},
        {"12300.0 x 2.0556 x tan 6", "2657.4 t m", Kind::holds},
        {"-0.0045 x 2", "-0.009", Kind::holds},
        {"-0.0045 x 2", "-0.008", Kind::fails},
        {"12300.0 x 0.489", "6014.7 t m", Kind::holds},
        {"6.4286 x 2 = 12.857", "12.857 m", Kind::holds},  // a step rounded once
        {"6.4286 x 2 = 12.858", "12.858 m", Kind::fails},
        {"265833.3 - 1900.000 x 10.3947^2", "60537.3 m4", Kind::fails},
        {"0.39474 / 1.20267", "0.32822", Kind::holds},
        {"4406.0 / (45917.0 x 1.2657)", "4.34 degrees to port", Kind::fails},
        {"arctan(4406.0 / (45917.0 x 1.2657))", "4.34 degrees to port", Kind::holds},
        {"47232.0 / 157.265", "300.33 cm = 3.0033 m by the stern", Kind::holds},
        {"(5000.0) / (3.5000)", "5000.0 / 3.5000 = 1428.57 t", Kind::holds},
        {"6.4286 +1.6018", "8.0304 -> 8.030 m", Kind::holds},
        {"1 x 0.00 + 3 x 0.18", "sum 0.540 -> 0.1623 m rad", Kind::holds},  // a next step, not a rounding
        {"8.16000 - 1.03755", "7.1225 -> 7.122 m (7.12 carried)", Kind::fails},
        {"8.16000 - 1.03755", "7.12245 -> 7.122 m (7.12 carried)", Kind::holds},
        {"", "0.7255 -> 0.725 m", Kind::fails},
        {"", "0.7255 -> 0.726 m", Kind::holds},
        {"interpolated 8.4650", "8.460 m", Kind::fails},
        {"interpolated 8.46495", "8.46 m", Kind::holds},
        {"interpolated 8.1600", "read to the table's decimals as 8.160 m", Kind::holds},
        {"KM interpolated 8.3571, read to the table's decimals as 8.36", "8.360 m", Kind::holds},
        {"KM interpolated 8.3571, read to the table's decimals as 8.35", "8.350 m", Kind::fails},
        // Each step of a chain works out from its own printed figures.
        {"100 x 20^3/3 - 20.0000 x 5^3/3 = 266666.7 - 833.3", "265833.3 m4", Kind::fails},
        {"100 x 20^3/3 - 20.0000 x 5^3/3 = 266666.67 - 833.33", "265833.3 m4", Kind::holds},
        {"100 x 20^3/3 - 20.0000 x 5^3/3 = 266666.7 - 833.3", "265833.4 m4", Kind::holds},
        {"100 x 20^3/3 - 20.0000 x 5^3/3 = 266666.7 - 830.3", "265836.4 m4", Kind::fails},
        {"", "1 (given)", Kind::unread},
        {"12 <= 14.04", "still clear", Kind::unread},
        {"f x (7.26 - 7.28)", "7.2700 -> 7.27 m", Kind::holds},  // the restatement is still read
        {"12000.0 against 12000.0", "passes", Kind::unread},
        {"8 cos 3.0 + 16.13 sin 3.0", "8.833 m", Kind::holds},  // the product's x left out
        {"8 cos 3.0 + 16.13 sin 3.0", "8.840 m", Kind::fails},
        // A closing remark that says how a figure was taken is no part of the sum.
        {"sqrt(-2 x (-0.0500) / 0.5000)   [GM carried in full]", "0.4472", Kind::holds},
        {"sqrt(-2 x (-0.0500) / 0.5000)   [GM carried in full]", "0.4500", Kind::fails},
        {"2 x [GM]", "4.0", Kind::unread},
    };
    for (const Case& c : cases) {
        const LineVerdict v = check_line(c.expression, c.result);
        EXPECT_EQ(v.kind, c.kind) << c.expression << " | " << c.result << ": " << v.why;
    }
}

// The list of known failures holds a failing line once it is listed, and
// names a listed line that no longer fails.
TEST(LineLedger, HoldsListedLinesAndNamesTheStaleOnes)
{
    const testsupport::TempDir folder;
    const std::filesystem::path file = folder.write(
        "failures.txt", "# a comment\nQ-1\tgm\tGM | 0.579 - 0.578 | 0.002 m\nQ-2\tlist\tList | 1 / 2 | 0.6\n");
    testsupport::LineLedger ledger(file);
    EXPECT_EQ(ledger.size(), 2u);
    EXPECT_TRUE(ledger.listed("Q-1", "gm", "GM | 0.579 - 0.578 | 0.002 m"));
    EXPECT_FALSE(ledger.listed("Q-1", "gm", "GM | 0.579 - 0.578 | 0.003 m"));  // a line changed is a new line
    EXPECT_FALSE(ledger.listed("Q-1", "final", "GM | 0.579 - 0.578 | 0.002 m"));
    EXPECT_EQ(ledger.stale(), std::vector<std::string>{"Q-2\tlist\tList | 1 / 2 | 0.6"});
}

// The forms of the lines the grammar does not read, each count at most this;
// lower a count when lines of its form become arithmetic.
const std::map<std::string, int> FORM_LIMITS = {
    {"a comparison", 5},
    {"a figure with its unit inside the expression", 595},
    {"a list of figures", 213},
    {"a product written without its x", 0},
    {"a stated figure", 7507},
    {"a symbol in the expression", 154},
    {"other", 20},
    {"words in the expression", 1111},
};

// What a line says, as the failure list writes it.
std::string line_text(const Json& line)
{
    return line.at("label").get<std::string>() + " | " + line.at("expression").get<std::string>() + " | " +
           line.at("result").get<std::string>();
}

TEST(PrintedLines, EveryLineWorksOutAsPrinted)
{
    testsupport::LineLedger ledger("stability/printed_line_failures.txt");
    std::map<std::string, int> forms;
    int read = 0;
    int lines = 0;
    int failing = 0;
    for (const testsupport::StoredQuestion& q : testsupport::stored_questions()) {
        Json results;
        try {
            results = solve(q.problem, q.given);
        } catch (const std::exception&) {
            continue;  // a refusal prints no working
        }
        for (const Json& stage : results.value("_working", Json::array())) {
            const std::string key = stage.at("key").get<std::string>();
            for (const Json& line : stage.at("lines")) {
                ++lines;
                const LineVerdict v = check_line(line.at("expression").get<std::string>(),
                                                 line.at("result").get<std::string>());
                if (v.kind == LineVerdict::Kind::unread) {
                    ++forms[v.why];
                    continue;
                }
                ++read;
                if (v.kind == LineVerdict::Kind::holds) {
                    continue;
                }
                ++failing;
                if (!ledger.listed(q.id, key, line_text(line))) {
                    ADD_FAILURE() << q.id << ", stage " << key << ": \"" << line_text(line)
                                  << "\" does not work out from its printed figures: " << v.why
                                  << "\n(a line on the list of known failures reads\n"
                                  << testsupport::LineLedger::entry(q.id, key, line_text(line)) << "\n)";
                }
            }
        }
    }
    for (const std::string& entry : ledger.stale()) {
        ADD_FAILURE() << "works out now, or is printed no more; take it off " << ledger.path().string() << ":\n"
                      << entry;
    }
    std::cout << lines << " lines, " << read << " read, " << failing << " failing, " << ledger.size()
              << " on the list\n";
    for (const auto& [form, count] : forms) {
        std::cout << "  not read, " << form << ": " << count << "\n";
        const auto limit = FORM_LIMITS.find(form);
        EXPECT_TRUE(limit != FORM_LIMITS.end()) << "a new form of line: " << form << " (" << count << ")";
        if (limit != FORM_LIMITS.end()) {
            EXPECT_LE(count, limit->second) << "more lines of the form \"" << form << "\" than before";
        }
    }
}

// The lines readers found false, each now printed from the figures the chain
// carries and rounded once, half away from zero: the question, the stage, the
// label and what the line must read ("expression | result").
TEST(PrintedLines, TheLinesOnceFoundFalseNowWorkOut)
{
    struct Case {
        const char* question;
        const char* stage;
        const char* label;
        const char* reads;
    };
    const Case cases[] = {
        // An area by subtraction from areas carried to five places.
        {"GZC-A01", "areas", "30 to 40 deg by subtraction", "0.27516 - 0.13072 | 0.1444 m rad"},
        // GZ = KN - KG sin(heel), KG as carried.
        {"GKN-A01", "gz", "  50 deg", "6.5652 - 6.5617 x sin 50 | 1.539 m"},
        {"GKN-A01", "gz", "  60 deg", "7.0582 - 6.5617 x sin 60 | 1.376 m"},
        // A Simpson's sum from ordinates as carried.
        {"GZC-B01", "areas", "0 to 30 deg, second rule",
         "1 x 0.00000 + 3 x 0.44987 + 3 x 0.96378 + 1 x 1.29850 | sum 5.539;  3/8 x h x sum = 0.3625 m rad"},
        // A GM near zero: the difference of figures carried to four places.
        {"RORO-A07", "gm", "  fluid GM", "0.5793 - 0.5778 | 0.002 m"},
        // A change of displacement under a tenth of a tonne.
        {"AIR-A04", "final", "Change of displacement", "13646.06 - 13646.03 | 0.0 t (no change of displacement)"},
        {"KGX-A02", "solve", "Weight on arrival", "1.150 x 1242.236 | 1428.57 t"},
        // The derrick box: GM before the lift carried 2.0556, printed so.
        {"the derrick box", "lift", "Initial listing moment = W x GM_before_the_lift x tan(list)",
         "12300.00 x 2.0556 x tan 6 | 2657.4 t m to starboard"},
        // Ties printed up: 707 x 0.950 = 671.65, 66 x 19 x 0.1 x 1.025 = 128.535.
        {"example P-KG-MOMENTS", "moments", "Free surface moment carried", " | 671.7 t m"},
        {"example P-KG-MOMENTS", "final", "FSC = FSM / W", "671.7 / 14180.0 | 0.0474 m"},
        {"RORO-A13", "water", "Weight of water", "66 x 19 x 0.1 x 1.025 | 128.54 t"},
        // Labels that say what the figure is.
        {"example P-WALLSIDED", "answer", "Angle of deck edge immersion = arctan((D - d) / (B/2))",
         "arctan((10 - 6.0000) / (20 / 2)) | 21.80 degrees"},
        // KM held at its value for the stated condition: the figure stands, "at" goes.
        {"example P-KG-GM", "solve", "Check: GM with 2064 t",
         "KM 8.4600 held - KG_fluid 8.0600 at 12564.0 t | 0.4000 m against 0.400 m required"},
    };
    // A derrick lift on a box, 100 x 20 x 8 m at 6.0 m, KG 6.5 m, loading 60 t
    // from a quay 14.0 m to starboard with a 18.0 m head, listed 6 degrees to
    // starboard before it: W 12300.0 t, KM 3 + 20^2 / 72 = 8.5556, GM 2.0556.
    const testsupport::StoredQuestion derrick_box{
        "the derrick box",
        "P-LIST-DERRICK",
        {{"box_length_m", 100.0}, {"box_breadth_m", 20.0}, {"box_depth_m", 8.0}, {"draught_m", 6.0},
         {"kg_m", 6.5}, {"derrick_head_kg_m", 18.0}, {"weight_t", 60.0}, {"operation", "load"},
         {"quay_tcg_m", 14.0}, {"quay_side", "starboard"}, {"initial_list_deg", 6.0}, {"list_side", "starboard"},
         {"breadth_m", 20.0}}};
    std::map<std::string, const testsupport::StoredQuestion*> by_id{{derrick_box.id, &derrick_box}};
    for (const testsupport::StoredQuestion& q : testsupport::stored_questions()) {
        by_id[q.id] = &q;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.question) + ", " + c.label);
        const auto found = by_id.find(c.question);
        ASSERT_NE(found, by_id.end());
        const Json results = solve(found->second->problem, found->second->given);
        std::vector<std::string> seen;
        for (const Json& stage : results.at("_working")) {
            if (stage.at("key") != c.stage) {
                continue;
            }
            for (const Json& line : stage.at("lines")) {
                if (line.at("label") == c.label) {
                    seen.push_back(line.at("expression").get<std::string>() + " | " +
                                   line.at("result").get<std::string>());
                }
            }
        }
        if (seen.empty()) {
            ADD_FAILURE() << "no such line";
            continue;
        }
        EXPECT_NE(std::find(seen.begin(), seen.end(), std::string(c.reads)), seen.end()) << "it reads: " << seen.front();
        const LineVerdict v = check_line(seen.front().substr(0, seen.front().find(" | ")),
                                         seen.front().substr(seen.front().find(" | ") + 3));
        EXPECT_NE(v.kind, LineVerdict::Kind::fails) << v.why;
    }
}

}  // namespace

namespace {

// A side is port or starboard: a ship with nothing leaning her is upright, and
// no line says she lists or is moved "to upright".
TEST(PrintedLines, NoLineNamesUprightAsASide)
{
    int lines = 0;
    for (const testsupport::StoredQuestion& q : testsupport::stored_questions()) {
        Json results;
        try {
            results = solve(q.problem, q.given);
        } catch (const std::exception&) {
            continue;
        }
        for (const Json& stage : results.value("_working", Json::array())) {
            for (const Json& line : stage.at("lines")) {
                ++lines;
                std::string text = line.at("expression").get<std::string>() + " | " +
                                   line.at("result").get<std::string>();
                for (char& c : text) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                EXPECT_EQ(text.find("to upright"), std::string::npos)
                    << q.id << ", stage " << stage.at("key").get<std::string>() << ": \""
                    << line.at("label").get<std::string>() << " | " << text << "\"";
            }
        }
    }
    EXPECT_GT(lines, 0);
}

}  // namespace
