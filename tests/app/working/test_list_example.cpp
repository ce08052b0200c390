// The worked example of the list with free surface, seen through the
// interface's Working: every worked stage has a reason and the section
// drawing is offered.

#include "app/drawings/diagram.h"
#include "app/working/plan.h"
#include "app/working/working.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

namespace {

TEST(ListExample, EveryWorkedStageHasAReasonAndTheDrawingShows)
{
    ASSERT_EQ(stability::IMPLEMENTED().count("P-LIST-FSM"), 1u);
    const auto w = app::solve_default(QStringLiteral("P-LIST-FSM"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->problem_id(), QStringLiteral("P-LIST-FSM"));
    ASSERT_GE(w->count(), 6);

    const app::plans::Plan plan = app::plans::plan_for(*w);
    ASSERT_EQ(static_cast<int>(plan.steps.size()), w->count());
    for (const app::plans::PlanStep& step : plan.steps) {
        if (!step.skipped && !step.title.isEmpty()) {
            EXPECT_FALSE(step.reason.isEmpty()) << step.title.toStdString();
        }
    }
    const auto diagram = app::for_working(*w);
    ASSERT_TRUE(diagram);
    EXPECT_NE(diagram->svg(1.0).find("<svg"), std::string::npos);
    EXPECT_EQ(w->result()["list_side"], "starboard");
}

}  // namespace
