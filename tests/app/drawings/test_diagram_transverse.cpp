// The worked examples of the loll and transverse problems are drawn in
// section, from the figures their results publish.

#include "app/drawings/diagram.h"
#include "app/working/working.h"

#include <gtest/gtest.h>

namespace {

TEST(DiagramTransverse, EveryWorkedExampleIsDrawnInSection)
{
    const char* ids[] = {"P-LOLL",       "P-WALLSIDED",    "P-FSE",          "P-LIST-MAXGM",    "P-LIST-LIMIT",
                         "P-LIST-DERRICK", "P-MAXLIST",    "P-LIST-UPRIGHT", "P-LIST-DISTRIB", "P-LIST-TRANSFER",
                         "P-LIST-MOMENT"};
    for (const char* id : ids) {
        const auto working = app::solve_default(QString::fromLatin1(id));
        ASSERT_TRUE(working.has_value()) << id;
        EXPECT_EQ(working->problem_id(), QString::fromLatin1(id));
        const auto diagram = app::for_working(*working);
        ASSERT_TRUE(diagram.has_value()) << id;
        EXPECT_EQ(diagram->kind(), "section") << id;
        EXPECT_NO_THROW(diagram->svg(0.0)) << id;
        EXPECT_NO_THROW(diagram->svg(1.0)) << id;
    }
}

}  // namespace
