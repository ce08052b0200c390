// A ship drawn listed in section shows G, M and the shift of G of the same
// instant as the list: over every worked example and catalogue question the
// engine works now, the figures handed to the section painter agree, GG1 / GM
// being the tangent of the angle.
#include "app/drawings/diagram.h"
#include "app/drawings/diagram_gather.h"
#include "app/working/working.h"

#include "stability/registry.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

namespace {

using namespace app;
using stability::Json;

// The tangent against GG1 / GM: the engine carries its figures at full
// precision, so they agree to the rounding of a printed angle.
void expect_same_instant(const std::string& where, const Json& result, int& checked)
{
    const auto f = gather::section_figures(result);
    ASSERT_TRUE(f) << where;
    if (!f->heel || f->kind != drawing::SectionKind::List || !f->gg1) {
        return;
    }
    const double gm = f->km - f->kg;
    ASSERT_GT(gm, 0) << where;
    const double tangent = std::tan(*f->heel * std::numbers::pi / 180);
    EXPECT_NEAR(*f->gg1 / gm, tangent, 0.005 * tangent + 0.0005)
        << where << ": KG " << f->kg << ", KM " << f->km << ", GG1 " << *f->gg1 << ", list " << *f->heel;
    ++checked;
}

TEST(SectionInstants, EveryListedSectionDrawsGAndItsShiftAtTheListsInstant)
{
    int checked = 0;
    int sections = 0;
    const auto visit = [&](const std::string& where, const Working& working) {
        const auto diagram = for_working(working);
        if (!diagram || diagram->kind() != "section") {
            return;
        }
        ++sections;
        expect_same_instant(where, working.result(), checked);
    };
    for (const std::string& id : stability::IMPLEMENTED()) {
        if (const auto example = solve_default(QString::fromStdString(id))) {
            visit(id + " worked example", *example);
        }
    }
    std::ifstream file(testsupport::source_data_dir() / "practice.json");
    const Json catalogue = Json::parse(file);
    for (const Json& entry : catalogue["problems"]) {
        const std::string problem = entry.value("problem", "");
        if (stability::IMPLEMENTED().count(problem) == 0) {
            continue;
        }
        Json result;
        try {
            result = stability::solve(problem, entry["given"]);
        } catch (const std::exception&) {
            continue;  // a question the engine refuses has no drawing
        }
        visit(entry.value("id", "") + " (" + problem + ")",
              Working(QString::fromStdString(problem), entry["given"], result));
    }
    EXPECT_GT(sections, 100);
    EXPECT_GT(checked, 40);
}

TEST(SectionInstants, TheDerricksWorkedExampleIsDrawnAtTheListDuringTheLift)
{
    const auto working = solve_default(QStringLiteral("P-LIST-DERRICK"));
    ASSERT_TRUE(working);
    const auto f = gather::section_figures(working->result());
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->heel);
    // G raised by the weight at the derrick head: the GM the list was worked from.
    EXPECT_NEAR(f->km - f->kg, working->result().value("gm_lifted_m", 0.0), 1e-9);
}

}  // namespace
