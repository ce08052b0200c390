// Docking and the draught survey on the real data books.

#include "support/stages.h"
#include "support/support.h"

#include "stability/stability.h"
#include "stability/problems/docking_survey/docking_common.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

using namespace stability;
using testsupport::stage_copy;

namespace {

// Solves stored worked examples and practice questions end to end, then checks how a ship's book
// is chosen by length, where its peaks lie and two results that hang on its printed figures. Suite
// set-up points the library at the source data directory once, and the tests rely on that shared
// setting. The two JSON files are opened from the same directory, and their "given" mappings go
// straight to solve, whose JSON result is then inspected.
class DockingBooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

} // namespace

TEST_F(DockingBooks, TheWorkedExamplesRunEveryStageTheTutorCanExplain)
{
    // The stage keys of these three problem types that the step reasons cover.
    const std::set<std::string> explained = {
        "read",        "tmd",           "floating", "p",        "critical", "loss",        "gm_ci",
        "lost_weight", "allowable",     "p_max",    "max_trim", "transfer", "marks",       "perpendiculars",
        "amidships",   "mean_of_means", "table",    "first",    "second",   "displacement"};
    std::ifstream in(testsupport::source_data_dir() / "examples.json", std::ios::binary);
    ASSERT_TRUE(in.good());
    const Json examples = Json::parse(in)["examples"];
    for (const char* id : {"P-DOCK", "P-DOCK-MAXTRIM", "P-SURVEY"}) {
        ASSERT_TRUE(examples.contains(id)) << id;
        const Json r = solve(id, examples[id]["given"]);
        for (const auto& record : r["_working"]) {
            const std::string key = record["key"];
            // A stage key absent from the set counts as 0 and fails, so a new stage in these
            // examples must be added to the list. EXPECT lets the loop go on and name every such
            // stage.
            EXPECT_TRUE(explained.count(key)) << id << " stage " << key;
            EXPECT_FALSE(record["skipped"].get<bool>()) << id << " stage " << key;
        }
        EXPECT_EQ(r["problem"], id);
    }
}

TEST_F(DockingBooks, EachProblemTypeHasItsPracticeQuestions)
{
    std::ifstream in(testsupport::source_data_dir() / "practice.json", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::map<std::string, int> count;
    std::map<std::string, std::set<std::string>> routes;
    const Json practice = Json::parse(in);
    for (const Json& entry : practice["problems"]) {
        const std::string problem = entry["problem"];
        if (problem == "P-DOCK" || problem == "P-DOCK-MAXTRIM" || problem == "P-SURVEY") {
            ++count[problem];
            // Solving each question also proves it can be worked, since an exception fails the
            // test. The set keeps one copy of each programme name reached.
            routes[problem].insert(solve(problem, entry["given"])["programme"].get<std::string>());
        }
    }
    for (const char* id : {"P-DOCK", "P-DOCK-MAXTRIM", "P-SURVEY"}) {
        // A lower bound lets questions be added freely. A type with no questions reads as 0 here,
        // because the map's operator[] creates the entry, and so fails.
        EXPECT_GE(count[id], 14) << id;
    }
    // Equality works both ways: the P-DOCK questions must between them reach all three programmes,
    // and a renamed or additional one fails too.
    EXPECT_EQ(routes["P-DOCK"], (std::set<std::string>{"GM at the critical instant", "maximum trim",
                                                       "ballast transfer to a required trim"}));
}

TEST_F(DockingBooks, TheBooksAreKnownByTheirLbp)
{
    using problems::docking::infer_ship_key;
    EXPECT_EQ(infer_ship_key({{"lbp_m", 137.5}}), "A");
    EXPECT_EQ(infer_ship_key({{"lbp_m", 185.0}}), "B");
    EXPECT_EQ(infer_ship_key({{"lbp_m", 160.0}}), "A"); // 22.5 m from A, 25 m from B: neither is near enough
    // The teaching sheets print no particulars, so they are never chosen by length.
    EXPECT_EQ(infer_ship_key({{"lbp_m", 110.0}}), "A");
}

TEST_F(DockingBooks, EachExaminationBookHasBothPeaks)
{
    for (const char* key : {"A", "B"}) {
        Ship ship(key);
        auto peaks = problems::docking::book_peaks(&ship);
        // The peaks come back as an optional that is dereferenced below, so a missing pair has to
        // end the test here.
        ASSERT_TRUE(peaks) << key;
        EXPECT_EQ(peaks->first.name, "After Peak");
        EXPECT_EQ(peaks->second.name, "Fore Peak");
        EXPECT_LT(*peaks->first.lcg_foap_m, *peaks->second.lcg_foap_m);
    }
}

TEST_F(DockingBooks, ShipAsCentreOfFlotationCrossesMidshipsNearFiveAndAHalfMetres)
{
    // The survey's teaching note tells the candidate this; the book must bear it out.
    auto survey_at = [](double mid) {
        // The ends stand 0.5 m either side of the midship draught, so the trim stays 1.0 m by the
        // stern and the mean of the ends equals mid. Only the depth of the ship changes between
        // calls.
        return solve("P-SURVEY", {{"ship", "A"},
                                  {"draught_fwd_obs_m", mid - 0.5},
                                  {"draught_aft_obs_m", mid + 0.5},
                                  {"draught_mid_m", mid}});
    };
    auto arm_words = [&](double mid) {
        const Json first = stage_copy(survey_at(mid), "first");
        return first["lines"][0]["result"].get<std::string>();
    };
    EXPECT_NE(arm_words(5.0).find("(LCF forward of midships)"), std::string::npos);
    EXPECT_NE(arm_words(6.2).find("(LCF abaft midships)"), std::string::npos);
}

TEST_F(DockingBooks, DockWaterOnABookWithoutFreshWaterColumnsIsScaled)
{
    // Ship B prints salt-water columns only: the MCTC as she floats is scaled by rd / 1.025.
    const Json r = solve(
        "P-DOCK", {{"ship", "B"}, {"water_rd", 1.010}, {"draught_fwd_m", 7.0}, {"draught_aft_m", 8.0}, {"kg_m", 14.6}});
    const Json floating = stage_copy(r, "floating");
    bool scaled = false;
    for (const auto& line : floating["lines"]) {
        if (line["label"] == "MCTC") {
            // 1.010 / 1.025 = 0.98537, printed as 0.9854. The flag starts false, so a stage
            // without an MCTC line fails as well.
            scaled = line["expression"].get<std::string>().find(" x 0.9854") != std::string::npos;
        }
    }
    EXPECT_TRUE(scaled);
    // The tight tolerance demands the unrounded ratio: on an MCTC of 200, the printed 0.9854 would
    // give 197.080 instead of 197.073.
    EXPECT_NEAR(r["mctc_tm_per_cm"].get<double>(), r["mctc_sw_tm_per_cm"].get<double>() * 1.010 / 1.025, 1e-9);
    EXPECT_TRUE(r["gm_at_ci_positive"].get<bool>());
}
