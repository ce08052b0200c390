// How long a move to the next step takes in the guided-steps window, piece by
// piece: the step rail, the hero, the tally and the navigation bar rebuilt,
// then the event loop's layout, polish and deferred-delete pass, then a paint.
// It reports its figures; only the shown step is asserted, since a timed
// assertion fails on a busy machine rather than on a fault.
#include "app/window/hero.h"
#include "app/window/rails.h"
#include "app/startup.h"
#include "app/kit/theme.h"
#include "app/window/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {

using namespace app;

struct Split {
    double rail = 0;
    double hero = 0;
    double tally = 0;
    double nav = 0;
    double events = 0;
    double paint = 0;
    double total() const { return rail + hero + tally + nav + events + paint; }
};

double ms(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

/// One step's move as `refresh` makes it, with each piece timed.
Split move_to(GuidedStepsWindow& window, int step)
{
    Split split;
    QElapsedTimer clock;
    window.current = step;
    clock.start();
    window.step_rail->rebuild(window.working, step);
    split.rail = ms(clock);
    clock.restart();
    window.hero->show_stage(window.working, step);
    split.hero = ms(clock);
    clock.restart();
    window.tally->rebuild(window.working, step);
    split.tally = ms(clock);
    clock.restart();
    window.nav->rebuild(window.working, step);
    window.hero->verticalScrollBar()->setValue(0);
    split.nav = ms(clock);
    clock.restart();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    split.events = ms(clock);
    clock.restart();
    (void)window.grab();
    split.paint = ms(clock);
    return split;
}

void report(const char* name, int width, int height, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    std::printf("  %-7s %4dx%-4d median %6.1f ms   slowest %6.1f ms\n", name, width, height, median, values.back());
}

TEST(StepTiming, ReportsEachPieceOfAMoveToTheNextStep)
{
    // The program's own application: its fonts and its style sheet.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    build_application();
    const std::vector<std::pair<int, int>> sizes = {{1280, 800}, {1600, 1000}, {1920, 1080}};
    for (const auto& [width, height] : sizes) {
        GuidedStepsWindow window;
        window.resize(width, height);
        window.show();
        QCoreApplication::processEvents();
        const int count = window.working.count();
        ASSERT_GE(count, 2);
        std::vector<double> rail, hero, tally, nav, events, paint, move, total, back_to_first;
        for (int round = 0; round < 3; ++round) {
            for (int step = 1; step <= count; ++step) {
                const Split split = move_to(window, step);
                if (round == 0) {
                    continue;  // the first pass fills the caches
                }
                if (step == 1) {
                    back_to_first.push_back(split.total() - split.paint);
                    continue;  // a jump from the last stage, not a move to the next
                }
                rail.push_back(split.rail);
                hero.push_back(split.hero);
                tally.push_back(split.tally);
                nav.push_back(split.nav);
                events.push_back(split.events);
                paint.push_back(split.paint);
                move.push_back(split.total() - split.paint);
                total.push_back(split.total());
            }
        }
        std::printf("window %dx%d, moves to the next stage over two rounds (to 1: back from the last):\n", width,
                    height);
        report("rail", width, height, rail);
        report("hero", width, height, hero);
        report("tally", width, height, tally);
        report("nav", width, height, nav);
        report("events", width, height, events);
        report("paint", width, height, paint);
        report("move", width, height, move);
        report("+paint", width, height, total);
        report("to 1", width, height, back_to_first);
        RecordProperty("median_move_ms_" + std::to_string(width),
                       static_cast<int>(move[move.size() / 2] + 0.5));
        EXPECT_EQ(window.current, count);
        window.hide();
    }
}

}  // namespace
