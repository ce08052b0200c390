// The rules the checks judge by, apart from any page or window: the report
// column, the unit a readout's label asks for, the names a walled-off run
// must not leave on disk, the phases, and the ids the sweep covers.
#include "app/checks/drive.h"
#include "app/checks/selftest.h"

#include "app/content/registry.h"

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using app::checks::report_line;
using app::checks::wanted_units;

TEST(ReportLine, PadsTheLabelToItsColumn)
{
    EXPECT_EQ(report_line("start", "ok"), "start            ok");
    // A label of 16 characters or more is followed by one blank.
    EXPECT_EQ(report_line("animation anchor", "found"), "animation anchor found");
    EXPECT_EQ(report_line("DATA SCAN FAILED!", "x"), "DATA SCAN FAILED! x");
    EXPECT_EQ(report_line("RESULT", "PASS").indexOf("PASS"), 17);
}

struct UnitCase {
    const char* label;
    std::optional<QStringList> units;
};

class UnitRules : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitRules, FirstRuleThatAppliesDecides)
{
    EXPECT_EQ(wanted_units(QString::fromUtf8(GetParam().label)), GetParam().units) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Labels, UnitRules,
    ::testing::Values(UnitCase{"TPC", QStringList{"t/cm"}},
                      UnitCase{"MCTC", QStringList{"t m/cm"}},
                      UnitCase{"Free surface moment", QStringList{"t m"}},
                      UnitCase{"FSM of the tank", QStringList{"t m"}},
                      // Displacement comes before volume in the rules.
                      UnitCase{"Volume of displacement", QStringList{"t"}},
                      UnitCase{"Area under the curve", QStringList{"m²", "m.rad"}},
                      UnitCase{"Underwater volume", QStringList{"m³"}},
                      UnitCase{"Draught (m)", QStringList{"m"}},
                      UnitCase{"Angle of heel", QStringList{"°"}},
                      UnitCase{"Rolling period", QStringList{"s"}},
                      UnitCase{"GM fluid", QStringList{"m"}},
                      UnitCase{"KG", QStringList{"m"}},
                      UnitCase{"KM", QStringList{"m"}},
                      // Whole words only.
                      UnitCase{"Background", std::nullopt},
                      UnitCase{"Areas", std::nullopt},
                      UnitCase{"Trim", std::nullopt}));

TEST(ForbiddenEntries, NamesOnlyWhatTheProgramLeft)
{
    const QStringList added = {"QtWebEngine", "stability-report.md", "Corvalen", "_MEI12345", "unrelated.txt",
                               "mei-not-prefix"};
    EXPECT_EQ(app::checks::forbidden_entries(added),
              (QStringList{"QtWebEngine", "stability-report.md", "Corvalen", "_MEI12345"}));
    EXPECT_TRUE(app::checks::forbidden_entries({}).isEmpty());
}

TEST(Phases, AllRunsEverySection)
{
    for (const char* section : {"animations", "reading", "solver", "robust", "shots"}) {
        EXPECT_TRUE(app::checks::wants("all", section));
        EXPECT_TRUE(app::checks::wants(section, section));
        EXPECT_FALSE(app::checks::wants(section == std::string("solver") ? "reading" : "solver", section));
    }
}

TEST(Memory, WithoutCountersEveryFigureIsMinusOne)
{
#ifndef _WIN32
    EXPECT_EQ(app::checks::rss_mb(), -1.0);
#endif
}

TEST(Snapshot, AFolderThatCannotBeListedIsEmpty)
{
    EXPECT_TRUE(app::checks::snapshot("/no/such/folder/here").isEmpty());
}

TEST(ProblemIds, CoverTheSolvedAndTheOfferedSorted)
{
    const QStringList ids = app::checks::problem_ids();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (const std::string& id : stability::IMPLEMENTED()) {
        EXPECT_TRUE(ids.contains(QString::fromStdString(id))) << id;
    }
    // A type the interface offers counts even while no solver takes it.
    for (const app::Family& family : app::FAMILIES()) {
        for (const char* id : family.problem_ids) {
            EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;
        }
    }
    QStringList unique = ids;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

}  // namespace
