// The practice catalogue's readers, on small catalogue files written for the
// case and on the shipped data.
#include "app/questions/catalogue.h"

#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

namespace {

using namespace app::catalogue;
using stability::Json;

class CatalogueFile : public ::testing::Test {
protected:
    void TearDown() override { detail::reset(); }

    void load(const Json& problems)
    {
        const auto path = folder.write("practice.json", Json::object({{"problems", problems}}).dump());
        detail::reset(path);
    }

    testsupport::TempDir folder;
};

Json entry(const std::string& id, const std::string& problem, const Json& given)
{
    return Json::object({{"id", id}, {"problem", problem}, {"given", given}});
}

TEST_F(CatalogueFile, KeepsOnlyRegisteredProblemsThatCarryAGiven)
{
    load(Json::array({entry("KEEP-1", "P-TRIM-LCB", {{"kg_m", 7.0}}),
                      entry("NOSOLVER-1", "P-NO-SUCH-TYPE", {{"kg_m", 7.0}}),
                      entry("EMPTY-1", "P-TRIM-LCB", Json::object()),
                      Json::object({{"id", "NOGIVEN-1"}, {"problem", "P-TRIM-LCB"}}),
                      entry("KEEP-1", "P-TRIM-LCB", {{"kg_m", 8.0}})}));
    ASSERT_NE(by_id("KEEP-1"), nullptr);
    EXPECT_EQ(by_id("KEEP-1")->at("given").at("kg_m"), 7.0) << "the first of a repeated id";
    EXPECT_EQ(by_id("NOSOLVER-1"), nullptr);
    EXPECT_EQ(by_id("EMPTY-1"), nullptr);
    EXPECT_EQ(by_id("NOGIVEN-1"), nullptr);
    EXPECT_EQ(total(), 2);
}

TEST_F(CatalogueFile, AMissingOrBrokenFileIsAnEmptyCatalogue)
{
    detail::reset(folder.path() / "absent.json");
    EXPECT_EQ(by_id("KEEP-1"), nullptr);
    EXPECT_EQ(total(), 0);
    detail::reset(folder.write("broken.json", "{ not json"));
    EXPECT_EQ(total(), 0);
    detail::reset(folder.write("list.json", "[1, 2]"));
    EXPECT_EQ(total(), 0);
}

TEST(CatalogueWords, ShipInWords)
{
    const struct {
        Json ship;
        const char* words;
    } cases[] = {
        {"A", "Ship A"},
        {"B", "Ship B"},
        {"box", "A box-shaped vessel"},
        {"generic", "Figures given in the question"},
        {"given", "Figures given in the question"},
        {"  tall ship  ", "Tall Ship"},
        {"MV DUDUDERAZ", "Mv Dududeraz"},
    };
    for (const auto& c : cases) {
        const Json e = Json::object({{"ship", c.ship}});
        EXPECT_EQ(ship_of(&e), c.words) << c.ship.dump();
    }
    const Json none = Json::object();
    EXPECT_EQ(ship_of(&none), "");
    EXPECT_EQ(ship_of(nullptr), "");
}

TEST(CatalogueWords, QuestionTextIsTheProseInPaperOrderWithoutBlankLines)
{
    const Json e = Json::object(
        {{"question", Json::object({{"asked", Json::array({"Find the draughts."})},
                                    {"opening", Json::array({"Ship A.", "  ", ""})},
                                    {"operations", Json::array({"Load 100 t."})},
                                    {"other_data", Json::array({"KG 7.0 m"})}})}});
    EXPECT_EQ(question_text(e), (QStringList{"Ship A.", "Load 100 t.", "Find the draughts."}));
    EXPECT_EQ(question_text(Json::object()), QStringList());
}

TEST(CatalogueWords, FiguresPreferThreeStatedLinesElseTheLongerList)
{
    const auto with = [](const Json& other, const Json& given) {
        return Json::object({{"question", Json::object({{"other_data", other}})}, {"given", given}});
    };
    const Json five = {{"kg_m", 7.0}, {"heel_deg", 12.5}, {"lbp_m", 137.5}, {"water_rd", 1.025}, {"ship", "A"},
                       {"lcg_initial_foap_m", 68.4}};
    EXPECT_EQ(figures(with(Json::array({"a", "b", "c"}), five)), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(figures(with(Json::array({"a", "b"}), five)),
              (QStringList{"KG: 7 m", "Heel: 12.5 degrees", "LBP: 137.5 m", "Water RD: 1.025",
                           "LCG initial from the AP: 68.4 m"}));
    EXPECT_EQ(figures(with(Json::array({"a", "b"}), Json::object({{"kg_m", 7.0}, {"gm_m", 1.0}}))),
              (QStringList{"a", "b"}));
}

TEST(CatalogueWords, GivenLinesSkipWhatCannotBeShown)
{
    Json thirteen = Json::array();
    for (int i = 0; i < 13; ++i) {
        thirteen.push_back(i);
    }
    const Json e = Json::object({{"given", Json::object({{"angles_deg", Json::array({0, 10, 20})},
                                                         {"ordinates_m", thirteen},
                                                         {"ballast", true},
                                                         {"note", "bookkeeping"},
                                                         {"blank", "  "},
                                                         {"volume_m3", 120.0},
                                                         {"name", " Hold 1 "}})}});
    EXPECT_EQ(given_lines(&e),
              (QStringList{"Angles: 0, 10, 20 degrees", "Ballast: yes", "Volume: 120 m3", "Name: Hold 1"}));
    EXPECT_EQ(given_lines(nullptr), QStringList());
}

TEST(ShippedCatalogue, HoldsTheWorkedExamplesQuestions)
{
    detail::reset();
    const Json* dock = by_id("DOCK-A01");
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(ship_of(dock), "Ship A");
    EXPECT_FALSE(question_text(*dock).isEmpty());
    EXPECT_GT(total(), 0);
}

}  // namespace
