// The guided-steps window on a laptop screen: after every move the step's
// result card, its row of the step rail and its block of the tally stand in
// their views, and the question bar leaves the room to the step on a short
// screen.
#include "app/startup.h"
#include "app/window/header.h"
#include "app/window/hero.h"
#include "app/window/rails.h"
#include "app/window/window.h"
#include "app/fixtures/worked_examples.h"


#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <string>

namespace {

using namespace app;

using worked_examples::settle;

/// The target's rectangle in the viewport of `area`.
QRect in_port(const QScrollArea& area, const QWidget& target)
{
    return QRect(target.mapTo(area.viewport(), QPoint(0, 0)), target.size());
}

class WindowInView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The program's own fonts and style sheet decide how tall every card is.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        build_application();
    }
};

/// Whether the current entry of the tally stands whole in its view; an entry
/// taller than the view less its margins is shown from its head.
::testing::AssertionResult tally_entry_in_view(const GuidedStepsWindow& window)
{
    const QWidget* entry = window.tally->current_entry();
    if (entry == nullptr) {
        return ::testing::AssertionFailure() << "no current entry";
    }
    const QRect block = in_port(*window.tally->box_scroll, *entry);
    const QRect port = window.tally->box_scroll->viewport()->rect();
    if (port.contains(block) || (block.height() + 8 > port.height() && block.top() >= 0 && block.top() < 8)) {
        return ::testing::AssertionSuccess();
    }
    const QScrollBar* bar = window.tally->box_scroll->verticalScrollBar();
    return ::testing::AssertionFailure() << "entry " << block.top() << " to " << block.bottom() << " in a view of "
                                         << port.height() << ", scrolled " << bar->value() << " of " << bar->maximum()
                                         << " over " << window.tally->box_scroll->widget()->height();
}

TEST_F(WindowInView, EveryStepOfEveryWorkedExampleShowsItsResultRowAndTallyBlock)
{
    for (const QSize size : {QSize(1200, 700), QSize(1280, 800)}) {
        GuidedStepsWindow window;
        window.resize(size);
        window.show();
        settle();
        const std::string at = " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
        int cards = 0;
        int scrolled = 0;
        worked_examples::each_step(window, [&](const std::string& id, int step) {
            const std::string where = id + " step " + std::to_string(step) + at;
            const QRect hero_port = window.hero->viewport()->rect();
            if (const QWidget* card = window.hero->current_result_card()) {
                ++cards;
                scrolled += window.hero->verticalScrollBar()->value() > 0 ? 1 : 0;
                const QRect rect = in_port(*window.hero, *card);
                EXPECT_TRUE(hero_port.contains(rect))
                    << where << ": card " << rect.top() << " to " << rect.bottom() << " in a view of "
                    << hero_port.height() << " scrolled " << window.hero->verticalScrollBar()->value() << " of "
                    << window.hero->verticalScrollBar()->maximum();
            }
            const QWidget* row = window.step_rail->current_row();
            ASSERT_NE(row, nullptr) << where;
            EXPECT_TRUE(window.step_rail->list_scroll->viewport()->rect().contains(
                in_port(*window.step_rail->list_scroll, *row)))
                << where;
            EXPECT_TRUE(tally_entry_in_view(window)) << where;
        });
        EXPECT_GT(cards, 100) << at;
        EXPECT_GT(scrolled, 0) << "some result card lies below the fold before the move" << at;
        // Straight from the first step to the last, as a click on the rail's
        // last row goes: every entry between is made at once.
        worked_examples::each(window, [&](const std::string& id) {
            window.go_to(window.working.count());
            settle();
            EXPECT_TRUE(tally_entry_in_view(window)) << id << " last step, from the first" << at;
        });
    }
}

// On the smallest screen the written lines can push the result card a whole
// view below the step's title: the title then stands in the strip above the
// view, so the reader always sees which step the result is of, and the card
// stays in the view that is left. At the larger size the strip shows only
// where the title has gone.
TEST_F(WindowInView, TheStepsTitleStaysInViewWithItsResultCard)
{
    for (const QSize size : {QSize(1200, 700), QSize(1280, 800)}) {
        GuidedStepsWindow window;
        window.resize(size);
        window.show();
        settle();
        int pinned = 0;
        worked_examples::each_step(window, [&](const std::string& id, int step) {
            const std::string where = id + " step " + std::to_string(step) + " at " + std::to_string(size.width()) +
                                      "x" + std::to_string(size.height());
            const QWidget* card = window.hero->current_result_card();
            const QWidget* title = window.hero->body()->findChild<QWidget*>(QStringLiteral("StepTitle"));
            if (card == nullptr || title == nullptr) {
                return;
            }
            const QRect port = window.hero->viewport()->rect();
            EXPECT_TRUE(port.contains(in_port(*window.hero, *card))) << where;
            const QLabel* strip = window.hero->pinned_title();
            // Cut at the view's top, the title is named by the strip.
            const bool title_cut = in_port(*window.hero, *title).top() < 0;
            EXPECT_TRUE(port.contains(in_port(*window.hero, *title)) || (strip->isVisible() && title_cut))
                << where << ": the title is cut";
            EXPECT_EQ(strip->isVisible(), title_cut) << where;
            if (strip->isVisible()) {
                ++pinned;
                const QString head = QStringLiteral("Step %1 of %2").arg(step).arg(window.working.count());
                EXPECT_TRUE(strip->text().startsWith(head)) << where << ": " << strip->text().toStdString();
                EXPECT_GE(strip->geometry().bottom() + 1, window.hero->viewport()->geometry().top() - 1) << where;
                EXPECT_LE(strip->geometry().bottom(), window.hero->viewport()->geometry().top()) << where;
            }
        });
        if (size.height() == 700) {
            EXPECT_GT(pinned, 0) << "at 1200x700 no result card lies a view below its title";
        }
    }
}

// On the smallest screen the column is about 500 px wide: every card fits it
// (a long input term wraps, a check line makes no moments table), so nothing
// scrolls sideways and no card is cut at the right.
TEST_F(WindowInView, NoStepOfAnyWorkedExampleScrollsSidewaysAt1200x700)
{
    GuidedStepsWindow window;
    window.resize(1200, 700);
    window.show();
    settle();
    int steps = 0;
    worked_examples::each_step(window, [&](const std::string& id, int step) {
        ++steps;
        EXPECT_EQ(window.hero->horizontalScrollBar()->maximum(), 0)
            << id << " step " << step << ": the column needs " << window.hero->widget()->minimumSizeHint().width()
            << " px in a view of " << window.hero->viewport()->width();
    });
    EXPECT_GT(steps, 200);
}

TEST_F(WindowInView, AResultCardInViewAlreadyLeavesTheColumnAtItsTop)
{
    GuidedStepsWindow window;
    window.resize(1920, 1080);
    window.show();
    settle();
    window.go_to(3);  // the initial displacement: a short step
    settle();
    ASSERT_NE(window.hero->current_result_card(), nullptr);
    EXPECT_EQ(window.hero->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(window.hero->viewport()->rect().contains(in_port(*window.hero, *window.hero->current_result_card())));
}

TEST_F(WindowInView, TheQuestionBarCollapsesOnlyWhenFirstShownOnAShortScreen)
{
    struct Case {
        int height;
        bool expanded;
    };
    for (const Case c : {Case{700, false}, Case{899, false}, Case{900, true}, Case{1080, true}}) {
        GuidedStepsWindow window;
        window.resize(1280, c.height);
        window.show();
        settle();
        EXPECT_EQ(window.question_bar->expanded(), c.expanded) << c.height;
        window.hide();
    }

    // The candidate's toggle is kept from then on: neither a resize nor
    // showing the window again undoes it.
    GuidedStepsWindow window;
    window.resize(1280, 800);
    window.show();
    settle();
    ASSERT_FALSE(window.question_bar->expanded());
    window.question_bar->toggle();
    window.resize(1280, 720);
    window.hide();
    window.show();
    settle();
    EXPECT_TRUE(window.question_bar->expanded());
    window.resize(1920, 1080);
    settle();
    EXPECT_TRUE(window.question_bar->expanded());
}

}  // namespace
