// The docking-and-survey unit as the registry loads it.

#include "stability/stability.h"
#include "stability/problems/units.h"

#include "support/registry_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

using namespace stability;

namespace {

// Both tests reload the registry before they look at it, because IMPLEMENTED, FAILED and LOADED
// report the outcome of the last load.
class DockingUnitTest : public testsupport::RegistryTest {};

} // namespace

TEST_F(DockingUnitTest, TheUnitRegistersTheDockingAndSurveyIds)
{
    detail::reset_registry();
    for (const char* id : {"P-TRIM-LCB", "P-DOCK", "P-DOCK-MAXTRIM", "P-SURVEY"}) {
        EXPECT_EQ(IMPLEMENTED().count(id), 1u) << id;
    }
    EXPECT_TRUE(FAILED().empty());
}

TEST_F(DockingUnitTest, AFailedFinalDraughtsUnitTakesTheDockingUnitWithIt)
{
    // One loader is swapped and the rest keep their own, so what else fails to load must follow
    // from trim_lcb alone.
    std::vector<detail::Unit> units = detail::build_units();
    for (auto& unit : units) {
        if (unit.name == "trim_lcb") {
            unit.load = [] { throw ValueError("the final-draughts tables are missing"); };
        }
    }
    detail::reset_registry(units, {MODULES.begin(), MODULES.end()});

    // The docking unit's own loader is untouched, yet it is listed with the same text: the failure
    // it meets is passed on with its kind in front.
    const std::vector<std::pair<std::string, std::string>> failed = {
        {"docking_survey", "ValueError: the final-draughts tables are missing"},
        {"trim_lcb", "ValueError: the final-draughts tables are missing"},
    };
    EXPECT_EQ(FAILED(), failed);
    EXPECT_EQ(LOADED(), (std::vector<std::string>{"bilging", "gz_curves", "list_fsm", "loll_transverse", "special"}));
    for (const char* id : {"P-TRIM-LCB", "P-DOCK", "P-DOCK-MAXTRIM", "P-SURVEY"}) {
        EXPECT_EQ(IMPLEMENTED().count(id), 0u) << id;
    }
    EXPECT_THROW_MESSAGE(solve("P-SURVEY", Json::object()), NotImplementedError, "no solver for P-SURVEY");
    // Stops here if the count is wrong, since the next check indexes warnings[0].
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "problem module 'docking_survey' did not load - ValueError: the final-draughts tables are missing");
}
