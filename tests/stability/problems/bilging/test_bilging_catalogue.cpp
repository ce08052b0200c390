// The bilging questions of the shipped practice catalogue and the five worked
// examples: enough of each id, every one solved with finite figures and a
// clean working, and the figures the bilging drawing reads.

#include "bilging_fixture.h"

#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace stability;
using namespace bilgetest;

namespace {

const char* const IDS[] = {"P-BILGE-MID", "P-BILGE-END", "P-BILGE-SIDE", "P-BILGE-FLAT", "P-PERMEABILITY"};

Json read(const std::string& name)
{
    std::ifstream in(testsupport::source_data_dir() / name, std::ios::binary);
    return in ? Json::parse(in) : Json::object();
}

bool is_bilging(const std::string& problem)
{
    return std::find(std::begin(IDS), std::end(IDS), problem) != std::end(IDS);
}

}  // namespace

TEST(BilgingCatalogue, EveryQuestionSolvesCleanAndEachIdHasThirteen)
{
    std::map<std::string, int> count;
    std::map<std::string, int> programmes;
    for (const Json& entry : read("practice.json").value("problems", Json::array())) {
        const std::string problem = entry.at("problem").get<std::string>();
        if (!is_bilging(problem)) {
            continue;
        }
        ++count[problem];
        const std::string id = entry.at("id").get<std::string>();
        Json r;
        ASSERT_NO_THROW(r = solve(problem, entry.at("given"))) << id;
        expect_clean(r, id);
        ++programmes[r.at("programme").get<std::string>()];
    }
    for (const char* id : IDS) {
        EXPECT_GE(count[id], 13) << id;
    }
    // The catalogue covers every route of the solver.
    for (const char* route : {"midship", "under a flat", "end", "side", "lost volume only",
                              "intact tank filled (added weight)", "several cases"}) {
        EXPECT_GT(programmes[route], 0) << route;
    }
}

TEST(BilgingCatalogue, WorkedExamplesCarryBothDraughtsForTheDrawing)
{
    const Json examples = read("examples.json").value("examples", Json::object());
    for (const char* id : IDS) {
        ASSERT_TRUE(examples.contains(id)) << id;
        const Json r = solve(id, examples[id].at("given"));
        expect_clean(r, id);
        EXPECT_TRUE(r.contains("draught_initial_m")) << id;
        EXPECT_TRUE(r.contains("draught_final_m")) << id;
        EXPECT_LT(r["draught_final_m"].get<double>(), r.value("depth_m", 1e9)) << id;
    }
    EXPECT_EQ(solve("P-BILGE-END", examples["P-BILGE-END"]["given"])["programme"], "end");
    EXPECT_EQ(solve("P-BILGE-SIDE", examples["P-BILGE-SIDE"]["given"])["programme"], "side");
    EXPECT_EQ(solve("P-BILGE-FLAT", examples["P-BILGE-FLAT"]["given"])["programme"], "under a flat");
}
