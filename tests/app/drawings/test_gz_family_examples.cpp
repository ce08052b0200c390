// The worked examples of the GZ unit's Simpson, KG, maximum-KG and
// qualitative ids as the window shows them: each solves, every titled stage
// it works has a teaching reason, and its drawing is offered on its results.
#include "app/drawings/diagram.h"
#include "app/working/plan.h"
#include "app/working/working.h"

#include <gtest/gtest.h>

namespace {

TEST(GZFamilyExamples, EveryWorkedStageHasAReasonAndTheDrawingShows)
{
    const std::pair<const char*, const char*> cases[] = {
        {"P-SIMPSON", "curve"},   {"P-KG-MOMENTS", "section"}, {"P-KG-GM", "section"},  {"P-KG-SOLVE-X", "section"},
        {"P-TIMBER", "section"},  {"P-MAXKG", "bars"},         {"P-GZ-STAGES", "curve"}, {"P-GZ-SKETCH", "shape"},
    };
    for (const auto& [id, kind] : cases) {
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
        EXPECT_EQ(diagram->kind(), kind) << id;
        EXPECT_NO_THROW(diagram->svg(0.0)) << id;
        EXPECT_NO_THROW(diagram->svg(1.0)) << id;
    }
}

TEST(GZFamilyExamples, TheSketchExampleIsAChangeOfShapeNotTheLollSketches)
{
    const auto working = app::solve_default(QStringLiteral("P-GZ-SKETCH"));
    ASSERT_TRUE(working.has_value());
    EXPECT_FALSE(working->result().contains("sketch_count"));
    EXPECT_TRUE(working->result().contains("scenario"));
}

}  // namespace
