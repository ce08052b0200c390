// The shipped practice catalogue and worked examples: every question of a
// registered problem type is solved again and must give its stored answer.
// The files are written by tools/catalogue/make_catalogue; when an answer
// here changes on purpose, rebuild the target `catalogue`.

#include "support/support.h"

#include "stability/registry.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <set>

using namespace stability;

namespace {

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
    const auto lower = [](std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    int held = 0;
    for (const Json& entry : read("practice.json").value("problems", Json::array())) {
        if (!family.count(entry.value("problem", ""))) {
            continue;
        }
        std::string words;
        for (const auto& [part, texts] : entry.at("question").items()) {
            for (const Json& text : texts) {
                words += " " + lower(text.get<std::string>());
            }
        }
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
