// The bilging questions of the shipped practice catalogue and the five worked
// examples: enough of each id, every one solved with finite figures and a
// clean working, and the figures the bilging drawing reads.

#include "bilging_fixture.h"

#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

using namespace stability;
using namespace bilgetest;

namespace {

// Each catalogue check loops over this list, so an id added here needs at least thirteen practice
// questions and a worked example before the tests pass.
const char* const IDS[] = {"P-BILGE-MID", "P-BILGE-END", "P-BILGE-SIDE", "P-BILGE-FLAT", "P-PERMEABILITY"};

// Returns an empty object when the file cannot be opened. Callers then find no entries and fail on
// their own count or contains checks, while malformed JSON throws from the parse.
Json read(const std::string& name)
{
    std::ifstream in(testsupport::source_data_dir() / name, std::ios::binary);
    return in ? Json::parse(in) : Json::object();
}

bool is_bilging(const std::string& problem)
{
    // The search compares text, not pointers, because the value sought is a std::string.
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
        // A throw ends the whole test here, since r would hold no result for the checks below.
        ASSERT_NO_THROW(r = solve(problem, entry.at("given"))) << id;
        expect_clean(r, id);
        // Tallies the route the solver reports, so the route check below rests on what was
        // actually run and not on the question's wording.
        ++programmes[r.at("programme").get<std::string>()];
    }
    for (const char* id : IDS) {
        // Thirteen is a minimum, so more questions may be added freely. An id with no questions
        // reads as 0 and fails.
        EXPECT_GE(count[id], 13) << id;
    }
    // The catalogue covers every route of the solver.
    for (const char* route : {"midship", "under a flat", "end", "side", "lost volume only",
                              "intact tank filled (added weight)", "several cases"}) {
        // The route names must match the solver's text exactly, as a misspelt one simply counts 0.
        EXPECT_GT(programmes[route], 0) << route;
    }
}

TEST(BilgingCatalogue, WorkedExamplesCarryBothDraughtsForTheDrawing)
{
    const Json examples = read("examples.json").value("examples", Json::object());
    for (const char* id : IDS) {
        // This must stop the test, because the lookup on the next line uses operator[] on a const
        // object, which needs the key to exist.
        ASSERT_TRUE(examples.contains(id)) << id;
        const Json r = solve(id, examples[id].at("given"));
        expect_clean(r, id);
        EXPECT_TRUE(r.contains("draught_initial_m")) << id;
        EXPECT_TRUE(r.contains("draught_final_m")) << id;
        // A result without a depth is compared with 1e9, so the limit bites only where a depth is
        // reported.
        EXPECT_LT(r["draught_final_m"].get<double>(), r.value("depth_m", 1e9)) << id;
    }
    EXPECT_EQ(solve("P-BILGE-END", examples["P-BILGE-END"]["given"])["programme"], "end");
    EXPECT_EQ(solve("P-BILGE-SIDE", examples["P-BILGE-SIDE"]["given"])["programme"], "side");
    EXPECT_EQ(solve("P-BILGE-FLAT", examples["P-BILGE-FLAT"]["given"])["programme"], "under a flat");
}

TEST(BilgingCatalogue, TheDeckEdgeOfAnEndCompartmentIsAtTheDeeperEnd)
{
    set_data_dir(testsupport::source_data_dir());
    struct Case {
        Json given;
        const char* deeper;  // the end draught that decides, and the deck edge there
        double degrees;
        bool immersed;  // at the stated heel
    };
    const Case cases[] = {
        // Aft 8.030 m of a 10 m deep box 16 m broad: atan(1.970 / 8).
        {{{"length_m", 120.0}, {"breadth_m", 16.0}, {"draught_m", 6.0}, {"depth_m", 10.0}, {"kg_m", 6.0},
          {"water_rd", 1.025}, {"compartment", {{"length_m", 8.0}, {"position", "aft"}, {"permeability", 1.0}}}},
         "draught_aft_final_m", 13.83, false},
        // Forward 7.137 m of an 8 m deep box: atan(0.863 / 8), so a 10 degree heel immerses it.
        {{{"length_m", 100.0}, {"breadth_m", 16.0}, {"draught_m", 5.0}, {"depth_m", 8.0}, {"kg_m", 5.6},
          {"water_rd", 1.025}, {"compartment", {{"length_m", 8.0}, {"position", "forward"}, {"permeability", 1.0}}},
          {"heel_deg", 10.0}},
         "draught_fwd_final_m", 6.16, true},
    };
    for (const Case& c : cases) {
        const Json r = solve("P-BILGE-END", c.given);
        const double d = r.at(c.deeper).get<double>();
        // The 8.0 is half the 16 m breadth shared by both cases, so a case of another breadth
        // needs another divisor. For the aft case, 10 - 8.030 = 1.970 m of freeboard over 8 m
        // gives 13.83 degrees.
        const double expected = std::atan((c.given["depth_m"].get<double>() - d) / 8.0) * 180.0 / M_PI;
        // The expected angle uses the solver's own unrounded draught, hence the tight tolerance.
        EXPECT_NEAR(r.at("theta_deck_edge_deg").get<double>(), expected, 1e-9) << c.deeper;
        // Pins the draught itself to the hand-worked angle. Without it, a wrong draught with a
        // matching angle would pass. The tolerance is half a unit in the second decimal, to which
        // the angles are given.
        EXPECT_NEAR(expected, c.degrees, 0.005);
        const std::string working = r.at("_working").dump();
        // The sentence must appear exactly when the stated heel passes the edge angle: 10 degrees
        // against 6.16 does, while the first case states no heel.
        EXPECT_EQ(working.find("The deck edge is immersed at this angle") != std::string::npos, c.immersed);
    }
}

TEST(BilgingCatalogue, ASideCompartmentOfFullBreadthListsHerNowhere)
{
    set_data_dir(testsupport::source_data_dir());
    // The compartment's 20 m breadth equals the ship's, so the lost waterplane is symmetrical
    // about the centreline and there is nothing to list her.
    const Json r = solve("P-BILGE-SIDE", {{"length_m", 100.0}, {"breadth_m", 20.0}, {"draught_m", 6.0},
                                          {"kg_m", 7.0}, {"water_rd", 1.025},
                                          {"compartment", {{"length_m", 20.0}, {"breadth_m", 20.0},
                                                           {"side", "starboard"}, {"permeability", 1.0}}}});
    EXPECT_EQ(r.at("list_deg").get<double>(), 0.0);
    EXPECT_FALSE(r.contains("list_side"));
    bool found = false;
    for (const Json& stage : r.at("_working")) {
        for (const Json& line : stage.at("lines")) {
            if (line.at("label") == "List") {
                found = true;
                // rfind from position 0 tests for a prefix, so the reason after the colon may be
                // reworded without breaking this.
                EXPECT_EQ(line.at("result").get<std::string>().rfind("0.000 degrees: ", 0), 0u) << line.dump();
            }
        }
    }
    // Without this the loops would pass silently if the working had no List line.
    EXPECT_TRUE(found);
}
