// The worked examples of the five bilging ids as the window shows them: each
// solves, every titled stage it works has a teaching reason, and the bilging
// drawing is offered on its results.
#include "app/drawings/diagram.h"
#include "app/working/plan.h"
#include "app/working/working.h"

#include <gtest/gtest.h>

namespace {

using stability::Json;

TEST(BilgingExamples, EveryWorkedStageHasAReasonAndTheDrawingShows)
{
    for (const char* id : {"P-BILGE-MID", "P-BILGE-END", "P-BILGE-SIDE", "P-BILGE-FLAT", "P-PERMEABILITY"}) {
        const auto working = app::solve_default(QString::fromLatin1(id));
        ASSERT_TRUE(working.has_value()) << id;
        const app::plans::Plan plan = app::plans::plan_for(*working);
        EXPECT_FALSE(plan.steps.empty()) << id;
        for (const auto& step : plan.steps) {
            if (!step.skipped) {
                EXPECT_FALSE(step.reason.isEmpty()) << id << " step " << step.position << " "
                                                    << step.title.toStdString();
            }
        }
        const auto diagram = app::for_working(*working);
        ASSERT_TRUE(diagram.has_value()) << id;
        EXPECT_EQ(diagram->kind(), "bilge") << id;
        EXPECT_NO_THROW(diagram->svg(1.0)) << id;
    }
}

TEST(BilgingExamples, TheEndExampleIsATrueEndCompartment)
{
    const auto working = app::solve_default(QStringLiteral("P-BILGE-END"));
    ASSERT_TRUE(working.has_value());
    const Json& result = working->result();
    EXPECT_EQ(result.value("programme", ""), "end");
    bool transverse = false;
    for (const Json& stage : result.at("_working")) {
        transverse = transverse || stage.at("key") == "transverse";
    }
    EXPECT_TRUE(transverse);
}

}  // namespace
