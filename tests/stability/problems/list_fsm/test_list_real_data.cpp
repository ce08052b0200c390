// The list solver on the shipped data books: the worked example and every
// catalogue question of the type solve with finite figures throughout.

#include "list_fixture.h"

#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace stability;
using namespace listtest;

namespace {

Json read_json(const std::string& name)
{
    std::ifstream in(testsupport::source_data_dir() / name);
    // A file that cannot be opened surfaces here as a parse exception, which fails the calling
    // test.
    return Json::parse(in);
}

class ListRealData : public ::testing::Test {
protected:
    // Set once before the first test, since solve receives only the problem id and the givens, not
    // a folder.
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

TEST_F(ListRealData, TheWorkedExample)
{
    const Json examples = read_json("examples.json");
    // Fatal, because operator[] on a const Json must not be given a missing key, as the next line
    // would do.
    ASSERT_TRUE(examples["examples"].contains("P-LIST-FSM"));
    const Json r = solve("P-LIST-FSM", examples["examples"]["P-LIST-FSM"]["given"]);
    EXPECT_TRUE(all_finite(r));
    // What the section drawing reads.
    for (const char* key : {"kg_fluid_m", "km_m", "tmd_m", "list_deg"}) {
        EXPECT_TRUE(r.contains(key) && r[key].is_number()) << key;
    }
    EXPECT_EQ(r["list_side"], "starboard");
    // A band, not an exact figure: clearly off upright, yet under the 10 degree limit of the
    // small-angle formula.
    EXPECT_GT(r["list_deg"].get<double>(), 0.5);
    EXPECT_LT(r["list_deg"].get<double>(), 10.0);
    EXPECT_NE(stage(r, "initial_list"), nullptr);
    EXPECT_FALSE(stage_ref(r, "fsm")["skipped"].get<bool>());
    EXPECT_EQ(r["complies"], "yes");
}

TEST_F(ListRealData, EveryCatalogueQuestionIsFinite)
{
    const Json practice = read_json("practice.json");
    int count = 0;
    for (const Json& entry : practice["problems"]) {
        if (entry["problem"] != "P-LIST-FSM") {
            continue;
        }
        ++count;
        const Json r = solve("P-LIST-FSM", entry["given"]);
        // A non-finite figure is reported with its question's id and the loop goes on.
        EXPECT_TRUE(all_finite(r)) << entry["id"];
        EXPECT_EQ(r["problem"], "P-LIST-FSM");
    }
    // Without this floor, a book with no matching questions would pass with nothing solved.
    EXPECT_GE(count, 25);
}

}  // namespace
