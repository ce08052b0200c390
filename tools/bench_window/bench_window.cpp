// How long a move to the next step takes in the guided-steps window, from the
// rebuild of the rails, hero, tally and navigation bar to the event loop's
// layout pass and a paint, for each worked example at two window sizes.
// Kept out of ctest: a timed assertion fails on a busy machine, not on a fault.

#include "app/startup.h"
#include "app/window/window.h"
#include "app/working/working.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <optional>

namespace {

using namespace app;

void next_step(benchmark::State& state, const char* problem_id)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::optional<Working> working = solve_default(QString::fromLatin1(problem_id));
    if (!working || working->count() < 2) {
        state.SkipWithError("the worked example does not solve");
        return;
    }
    GuidedStepsWindow window(*working);
    window.resize(width, height);
    window.show();
    QCoreApplication::processEvents();
    int step = 1;
    for (auto _ : state) {
        step = step >= window.working.count() ? 1 : step;
        window.go_to(step);  // from the step before, outside the timing
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        window.go_next();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        (void)window.grab();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        ++step;
    }
    window.hide();
}

void apply_sizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({1280, 800})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(next_step, trim, "P-TRIM-LCB")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, dock, "P-DOCK")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, dock_maxtrim, "P-DOCK-MAXTRIM")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, survey, "P-SURVEY")->Apply(apply_sizes);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    build_application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
