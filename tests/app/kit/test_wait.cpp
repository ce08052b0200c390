// The kit's bounded wait: an answer in hand ends it at once, one that comes
// later ends it early, none ends it at its limit, the first answer counts and
// an answer after the wait has gone touches nothing.
#include "app/fixtures/pieces_app.h"

#include "app/kit/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace {

using namespace app;

class WaitTest : public ::testing::Test {
protected:
    void SetUp() override { pieces_test::application(); }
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
        {"answered before waiting", -1, 5000, 7},
        {"answered while waiting", 30, 5000, 7},
        {"no answer in time", 3000, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject context;
        QElapsedTimer clock;
        clock.start();
        BoundedWait<int> wait(c.limit_ms);
        const std::function<void(int)> answer = wait.answer();
        if (c.answer_after_ms < 0) {
            answer(7);
        } else {
            QTimer::singleShot(c.answer_after_ms, &context, [answer] { answer(7); });
        }
        EXPECT_EQ(wait.result(), c.expected);
        // The wait never outlasts its limit by much, nor its answer.
        EXPECT_LT(clock.elapsed(), std::min(c.limit_ms, c.answer_after_ms < 0 ? 0 : c.answer_after_ms) + 2000);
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
