// The shipped practice catalogue and worked examples: every question of a
// registered problem type is solved again and must give its stored answer.
// The files are written by tools/catalogue/make_catalogue; when an answer
// here changes on purpose, rebuild the target `catalogue`.

#include "support/stages.h"
#include "support/support.h"

#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace stability;

namespace {

using testsupport::line_of;

class Catalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }

    static Json read(const std::string& name)
    {
        std::ifstream in(testsupport::source_data_dir() / name, std::ios::binary);
        EXPECT_TRUE(in.good()) << name << " is missing";
        return in.good() ? Json::parse(in) : Json::object();
    }
};

std::string lower(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

/// The lines of the named parts of a question's words, lower-cased and run
/// together.
std::string words_of(const Json& entry, std::initializer_list<const char*> parts)
{
    std::string words;
    const Json& question = entry.at("question");
    for (const char* part : parts) {
        for (const Json& text : question.value(part, Json::array())) {
            words += " " + lower(text.get<std::string>());
        }
    }
    return words;
}

/// The practice questions of one problem type.
std::vector<Json> questions_of(const Json& practice, const std::string& problem)
{
    std::vector<Json> found;
    for (const Json& entry : practice.value("problems", Json::array())) {
        if (entry.value("problem", "") == problem) {
            found.push_back(entry);
        }
    }
    return found;
}

/// A stored answer item against the engine's figure: a number rounded half
/// away from zero to the stored decimals, a text exactly.
void expect_answer(const std::string& id, const Json& item, const Json& results)
{
    const std::string key = item.at("key").get<std::string>();
    ASSERT_TRUE(results.contains(key)) << id << ": the engine no longer gives " << key;
    const Json& stored = item.at("value");
    if (stored.is_number()) {
        const int decimals = item.value("decimals", 3);
        const double now = round_half_up(results[key].get<double>(), decimals);
        EXPECT_NEAR(now, stored.get<double>(), 1e-9) << id << " " << key;
    } else {
        EXPECT_EQ(results[key], stored) << id << " " << key;
    }
}

TEST_F(Catalogue, EveryRegisteredQuestionGivesItsStoredAnswer)
{
    const Json practice = read("practice.json");
    ASSERT_TRUE(practice.contains("problems"));
    std::set<std::string> ids;
    int solved = 0;
    for (const Json& entry : practice["problems"]) {
        const std::string id = entry.at("id").get<std::string>();
        EXPECT_TRUE(ids.insert(id).second) << "id used twice: " << id;
        for (const char* part : {"given", "ship", "question", "answer", "source"}) {
            EXPECT_TRUE(entry.contains(part)) << id << " lacks " << part;
        }
        const std::string problem = entry.at("problem").get<std::string>();
        if (!IMPLEMENTED().count(problem)) {
            continue;
        }
        Json results;
        try {
            results = solve(problem, entry.at("given"));
        } catch (const std::exception& error) {
            ADD_FAILURE() << id << ": " << error.what();
            continue;
        }
        EXPECT_FALSE(entry["answer"].empty()) << id;
        for (const Json& item : entry["answer"]) {
            expect_answer(id, item, results);
        }
        ++solved;
    }
    EXPECT_GT(solved, 0);
}

/// A line's result that prints the figure `value` at more decimals than its
/// stored answer gives it, as the figure the candidate is to read off it:
/// the text's own rounding to the stored decimals, or, where the line writes
/// "longer -> shorter", the shorter. Nothing when the line prints another
/// figure.
std::optional<std::string> read_off(const std::string& result, double value, int decimals)
{
    static const std::regex figure(R"(^\s*([+-]?\d+\.(\d+))(\s*->\s*([+-]?\d+(\.\d+)?))?)");
    std::smatch m;
    if (!std::regex_search(result, m, figure)) {
        return std::nullopt;
    }
    const int printed = static_cast<int>(m[2].length());
    const double longer = std::stod(m[1].str());
    if (printed <= decimals || round_half_up(value, printed) != longer) {
        return std::nullopt;
    }
    // A shorter form at no fewer decimals than the answer is what the line
    // gives the candidate; one coarser than the answer leaves the longer.
    if (m[3].matched && m[5].length() >= decimals + 1) {
        return fixed(std::stod(m[4].str()), decimals);
    }
    return fixed(round_half_up(longer, decimals), decimals);
}

TEST_F(Catalogue, EveryLinePrintingAnAskedFigureLongerReadsAsItsStoredAnswer)
{
    // A figure worked to four decimals and asked at three, 0.291457, is
    // printed 0.2915 on its line: rounded again that reads 0.292, where the
    // answer is 0.291. Such a line writes "0.29146 -> 0.291", so that what
    // the working shows and what the answer gives are one figure.
    const Json practice = read("practice.json");
    int lines = 0;
    for (const Json& entry : practice["problems"]) {
        const std::string id = entry.at("id").get<std::string>();
        Json results;
        try {
            results = solve(entry.at("problem").get<std::string>(), entry.at("given"));
        } catch (const std::exception&) {
            continue;  // the stored-answer test names it
        }
        for (const Json& item : entry["answer"]) {
            const std::string key = item.at("key").get<std::string>();
            if (!item.at("value").is_number() || !results.contains(key) || !results[key].is_number()) {
                continue;
            }
            const int decimals = item.value("decimals", 3);
            const std::string answer = fixed(item["value"].get<double>(), decimals);
            const double value = results[key].get<double>();
            for (const Json& stage : results.value("_working", Json::array())) {
                for (const Json& line : stage.value("lines", Json::array())) {
                    const auto shown = read_off(line.value("result", ""), value, decimals);
                    if (!shown) {
                        continue;
                    }
                    ++lines;
                    EXPECT_EQ(*shown, answer) << id << " " << key << ": " << line.value("label", "") << " | "
                                              << line.value("expression", "") << " | " << line.value("result", "");
                }
            }
        }
    }
    EXPECT_GT(lines, 1000);
}

TEST_F(Catalogue, FinalDraughtsHaveTheirQuestions)
{
    int count = 0;
    for (const Json& entry : read("practice.json").value("problems", Json::array())) {
        count += entry.value("problem", "") == "P-TRIM-LCB" ? 1 : 0;
    }
    EXPECT_GE(count, 14);
}

TEST_F(Catalogue, WorkedExamplesAreCatalogueQuestions)
{
    const Json examples = read("examples.json");
    ASSERT_TRUE(examples.contains("examples"));
    const Json practice = read("practice.json");
    for (const auto& [problem, example] : examples["examples"].items()) {
        const std::string case_id = example.at("case_id").get<std::string>();
        const Json* question = nullptr;
        for (const Json& entry : practice["problems"]) {
            if (entry["id"] == case_id) {
                question = &entry;
            }
        }
        ASSERT_NE(question, nullptr) << problem << " names " << case_id;
        EXPECT_EQ((*question)["problem"], problem);
        EXPECT_EQ((*question)["given"], example.at("given")) << problem;
        if (IMPLEMENTED().count(problem)) {
            EXPECT_NO_THROW(solve(problem, example["given"])) << problem;
        }
    }
    EXPECT_TRUE(examples["examples"].contains("P-TRIM-LCB"));
}

TEST_F(Catalogue, KgQuestionsWhoseWordsHoldKmConstantSayItInTheirGiven)
{
    // The KG family reads KM again at the final displacement unless the
    // given holds it constant; words alone do not reach the solver.
    const std::set<std::string> family = {"P-KG-MOMENTS", "P-KG-GM", "P-KG-SOLVE-X", "P-TIMBER"};
    int held = 0;
    for (const Json& entry : read("practice.json").value("problems", Json::array())) {
        if (!family.count(entry.value("problem", ""))) {
            continue;
        }
        const std::string words = words_of(entry, {"opening", "operations", "spaces", "asked", "other_data"});
        if (words.find("km constant") == std::string::npos && words.find("km held") == std::string::npos) {
            continue;
        }
        ++held;
        const Json& given = entry.at("given");
        const Json& key = given.contains("km_constant") ? given.at("km_constant") : Json();
        const Json& words_kept = given.contains("km_assumption") ? given.at("km_assumption") : Json();
        const bool flagged = (key.is_boolean() && key.get<bool>()) ||
                             (words_kept.is_string() &&
                              lower(words_kept.get<std::string>()).find("constant") != std::string::npos);
        EXPECT_TRUE(flagged) << entry.at("id") << " holds KM constant in its words but not in its given";
    }
    EXPECT_GT(held, 0);
}

TEST_F(Catalogue, KgAnswersOnTheBooksKmMeetTheGmTheyAnswer)
{
    // Solved on the KM at the arrival displacement: the published GM, the
    // check line and the GM at the whole-tonne figure all meet the GM asked.
    int on_book = 0;
    for (const char* problem : {"P-KG-GM", "P-KG-SOLVE-X", "P-TIMBER"}) {
        for (const Json& entry : questions_of(read("practice.json"), problem)) {
            const std::string id = entry.at("id").get<std::string>();
            const Json r = solve(problem, entry.at("given"));
            const Json& stages = r.at("_working");
            const Json* check = line_of(stages.back(), "Check: GM on arrival = KM - KG_fluid");
            if (check == nullptr) {
                continue;
            }
            ++on_book;
            const double required = std::stod(line_of(stages.front(), "Required GM")->at("result").get<std::string>());
            EXPECT_GE(r.at("gm_m").get<double>(), required) << id;
            EXPECT_GE(std::stod(check->at("result").get<std::string>()), required) << id;
            EXPECT_GE(r.at("gm_whole_tonnes_m").get<double>(), required) << id;
            const Json* km = line_of(stages.back(), "KM at the final displacement");
            ASSERT_NE(km, nullptr) << id;
            EXPECT_EQ(km->at("result"), fixed(r.at("km_final_m").get<double>(), 4) + " m") << id;
        }
    }
    EXPECT_GT(on_book, 20);
    for (const Json& entry : questions_of(read("practice.json"), "P-KG-GM")) {
        if (entry.at("id") == "KGG-A04") {
            const Json r = solve("P-KG-GM", entry.at("given"));
            EXPECT_DOUBLE_EQ(r.at("timber_whole_tonnes_t").get<double>(), 460.0);
            EXPECT_GE(r.at("gm_whole_tonnes_m").get<double>(), 0.6);
        }
    }
}

TEST_F(Catalogue, EveryProblemTypeHasItsOwnSetOfQuestions)
{
    const Json practice = read("practice.json");
    for (const std::string& problem : IMPLEMENTED()) {
        EXPECT_GE(questions_of(practice, problem).size(), 13u) << problem;
    }
    // The curves questions share their solver with the strength questions,
    // which makes a copied question easy to miss: none may repeat one.
    std::set<Json> strength;
    for (const Json& entry : questions_of(practice, "P-STRENGTH")) {
        strength.insert(entry.at("given"));
    }
    std::set<Json> curves;
    for (const Json& entry : questions_of(practice, "P-STRESS-CURVES")) {
        EXPECT_FALSE(strength.count(entry.at("given"))) << entry.at("id") << " repeats a strength question";
        EXPECT_TRUE(curves.insert(entry.at("given")).second) << entry.at("id") << " repeats a curves question";
    }
}

/// A row of one of the weather criterion's tables: the argument and the
/// factor, read by straight-line interpolation and held at either end.
struct Row {
    double at;
    double factor;
};

double read_row(const std::vector<Row>& rows, double at)
{
    if (at <= rows.front().at) {
        return rows.front().factor;
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (at <= rows[i].at) {
            const Row& a = rows[i - 1];
            const Row& b = rows[i];
            return a.factor + (b.factor - a.factor) * (at - a.at) / (b.at - a.at);
        }
    }
    return rows.back().factor;
}

TEST_F(Catalogue, WeatherCriterionFactorsAreTheTablesReadingsForTheShipsOwnRatios)
{
    // X1 against B/d, k against 100 Ak / (L B), s against the rolling
    // period, at the ratios the solve itself prints; a question states X1
    // and k to two decimals and s to three.
    const std::vector<Row> x1_rows = {{2.4, 1.0},  {2.5, 0.98}, {2.6, 0.96}, {2.7, 0.95},
                                      {2.8, 0.93}, {2.9, 0.91}, {3.0, 0.90}, {3.1, 0.88},
                                      {3.2, 0.86}, {3.4, 0.82}, {3.5, 0.80}};
    const std::vector<Row> k_rows = {{0.0, 1.0},  {1.0, 0.98}, {1.5, 0.95}, {2.0, 0.88},
                                     {2.5, 0.79}, {3.0, 0.74}, {3.5, 0.72}, {4.0, 0.70}};
    const std::vector<Row> s_rows = {{6.0, 0.100},  {7.0, 0.098},  {8.0, 0.093},  {12.0, 0.065},
                                     {14.0, 0.053}, {16.0, 0.044}, {18.0, 0.038}, {20.0, 0.035}};
    const std::vector<Json> questions = questions_of(read("practice.json"), "P-WIND-IMO");
    ASSERT_FALSE(questions.empty());
    for (const Json& entry : questions) {
        const std::string id = entry.at("id").get<std::string>();
        const Json& given = entry.at("given");
        Json results;
        ASSERT_NO_THROW(results = solve("P-WIND-IMO", given)) << id;
        const double b_over_d = results.at("b_over_d").get<double>();
        const double ak_ratio = results.at("ak_ratio").get<double>();
        const double period = results.at("roll_period_s").get<double>();
        EXPECT_NEAR(given.at("x1").get<double>(), read_row(x1_rows, b_over_d), 0.005 + 1e-9)
            << id << " X1 at B/d " << b_over_d;
        EXPECT_NEAR(given.at("k").get<double>(), read_row(k_rows, ak_ratio), 0.005 + 1e-9)
            << id << " k at 100 Ak/(L B) " << ak_ratio;
        EXPECT_NEAR(given.at("s").get<double>(), read_row(s_rows, period), 0.0005 + 1e-9)
            << id << " s at T " << period << " s";
        // A ship rolls in a few seconds to a score or so; half a minute and
        // more means dimensions no ship has.
        EXPECT_GE(period, 3.0) << id;
        EXPECT_LE(period, 25.0) << id;
    }
}

TEST_F(Catalogue, ADeckDividedByACentrelineBulkheadIsAnsweredDivided)
{
    // A question whose deck has one in its words says so in its given, is
    // answered by the divided figures, never the undivided fluid KG or GM
    // under a plain label, and is not called unstable when divided she is not.
    int divided = 0;
    for (const Json& entry : questions_of(read("practice.json"), "P-ROLL-RO")) {
        if (words_of(entry, {"opening", "operations"}).find("centreline bulkhead") == std::string::npos) {
            continue;
        }
        ++divided;
        std::set<std::string> keys;
        for (const Json& item : entry.at("answer")) {
            const std::string key = item.at("key").get<std::string>();
            keys.insert(key);
            const std::string label = lower(item.value("label", key));
            if (key == "kg_fluid_m" || key == "gm_fluid_m") {
                EXPECT_NE(label.find("not been divided"), std::string::npos)
                    << entry.at("id") << " answers its divided deck with " << key << " as \"" << label << "\"";
            }
        }
        EXPECT_TRUE(keys.count("gm_fluid_one_bulkhead_m")) << entry.at("id");
        EXPECT_EQ(entry.at("given").value("centreline_bulkhead", false), true) << entry.at("id");
        const Json r = solve("P-ROLL-RO", entry.at("given"));
        if (r.at("gm_fluid_one_bulkhead_m").get<double>() > 0.0) {
            EXPECT_EQ(r.at("_working").dump().find("NEGATIVE"), std::string::npos) << entry.at("id");
        }
    }
    EXPECT_GT(divided, 0) << "no question states a centreline bulkhead on the deck";
}

TEST_F(Catalogue, ACurveSketchAnswersTheChangeItsWordsName)
{
    // A deck cargo that is not timber only raises KG; only timber buys back
    // reserve buoyancy.
    int sketched = 0;
    for (const Json& entry : questions_of(read("practice.json"), "P-GZ-SKETCH")) {
        const std::string words = lower(entry.at("given").value("change", ""));
        if (words.find("deck cargo") == std::string::npos) {
            continue;
        }
        ++sketched;
        const Json r = solve("P-GZ-SKETCH", entry.at("given"));
        const bool timber = words.find("timber") != std::string::npos;
        EXPECT_EQ(r.at("scenario"), timber ? "timber deck cargo loaded" : "KG raised") << entry.at("id");
    }
    EXPECT_GT(sketched, 0);
}

TEST_F(Catalogue, BeamWindQuestionsStateOneCondition)
{
    // The draught a question states is the book's at its displacement.
    const std::vector<Json> questions = questions_of(read("practice.json"), "P-WIND");
    ASSERT_FALSE(questions.empty());
    for (const Json& entry : questions) {
        const Json r = solve("P-WIND", entry.at("given"));
        EXPECT_EQ(r.at("_working").dump().find("do not describe one condition"), std::string::npos) << entry.at("id");
    }
}

TEST_F(Catalogue, NoShippedJsonMentionsVideo)
{
    for (const auto& file : std::filesystem::recursive_directory_iterator(testsupport::source_data_dir())) {
        if (!file.is_regular_file() || file.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(file.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        EXPECT_EQ(text.find("video"), std::string::npos) << file.path();
    }
}

}  // namespace
