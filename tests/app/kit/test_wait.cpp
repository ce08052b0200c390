// The kit's bounded wait: an answer in hand ends it at once, one that comes
// later ends it early, none ends it at its limit, the first answer counts and
// an answer after the wait has gone touches nothing.
#include "app/fixtures/application.h"

#include "app/kit/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <functional>

namespace {

using namespace app;

class WaitTest : public ::testing::Test {
protected:
    void SetUp() override { test_app::application(); }
};

TEST_F(WaitTest, TheAnswerEndsTheWait)
{
    struct Case {
        const char* name;
        int answer_after_ms;  // -1: answered before the wait begins
        int limit_ms;
        std::optional<int> expected;
    };
    const Case cases[] = {
        // The limits of the answered cases are far beyond any run, so a
        // wait that ignored its answer would hang the test, not pass it.
        // How promptly it ends is measured by bench_interface.
        {"answered before waiting", -1, 600000, 7},
        {"answered while waiting", 30, 600000, 7},
        {"no answer in time", 3000, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject context;
        BoundedWait<int> wait(c.limit_ms);
        const std::function<void(int)> answer = wait.answer();
        if (c.answer_after_ms < 0) {
            answer(7);
        } else {
            QTimer::singleShot(c.answer_after_ms, &context, [answer] { answer(7); });
        }
        EXPECT_EQ(wait.result(), c.expected);
    }
}

TEST_F(WaitTest, TheFirstAnswerCounts)
{
    BoundedWait<int> wait(5000);
    const auto answer = wait.answer();
    answer(1);
    answer(2);
    EXPECT_EQ(wait.result(), 1);
}

TEST_F(WaitTest, AnAnswerAfterTheWaitHasGoneTouchesNothing)
{
    std::function<void(int)> late;
    {
        BoundedWait<int> wait(20);
        late = wait.answer();
        EXPECT_EQ(wait.result(), std::nullopt);
    }
    late(3);  // the loop and the timer are gone
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
