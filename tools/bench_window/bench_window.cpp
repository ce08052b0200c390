// How long a move to the next step takes in the guided-steps window, from the
// rebuild of the rails, hero, tally and navigation bar to the event loop's
// layout pass and the window's paint, for each worked example at two window
// sizes:
// walking the steps round and round (after the first round every step's cards
// are kept), leaving the plan step, and every step seen for the first time
// (a new window for each round).
// Kept out of ctest: a timed assertion fails on a busy machine, not on a fault.

#include "app/startup.h"
#include "app/window/window.h"
#include "app/working/working.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>

namespace {

using namespace app;

std::optional<Working> worked_example(benchmark::State& state, const char* problem_id)
{
    std::optional<Working> working = solve_default(QString::fromLatin1(problem_id));
    if (!working || working->count() < 2) {
        state.SkipWithError("the worked example does not solve");
        return std::nullopt;
    }
    return working;
}

std::unique_ptr<GuidedStepsWindow> open_window(const Working& working, const benchmark::State& state)
{
    auto window = std::make_unique<GuidedStepsWindow>(working);
    window->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    window->show();
    QCoreApplication::processEvents();
    return window;
}

double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// Counts the paint events the application delivers while it is installed,
/// and notes whether `window` itself was painted: the window is painted when
/// its update request is delivered, which may be after one turn of the loop.
class PaintCount : public QObject
{
public:
    explicit PaintCount(const QWidget& window) : m_window(&window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            window_painted = window_painted || watched == m_window;
        }
        return QObject::eventFilter(watched, event);
    }

    int count = 0;
    bool window_painted = false;

private:
    const QWidget* m_window;
};

struct Move {
    double cpu_ms = 0;
    int paints = 0;
};

/// Times one move to the next step, to the end of the window's paint into
/// its backing store (what the user waits for), and gives the thread's
/// processor time for it: summed over the iterations it becomes the counter
/// cpu_ms, the steadier figure on a machine busy with other work. The wall
/// time includes any wait for the update request (idle).
Move time_next(benchmark::State& state, GuidedStepsWindow& window)
{
    PaintCount paints(window);
    const double cpu_start = thread_cpu_ms();
    QElapsedTimer clock;
    clock.start();
    window.go_next();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    while (!paints.window_painted && clock.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (!paints.window_painted) {
        state.SkipWithError("the window was not painted after the move");
    }
    return Move{thread_cpu_ms() - cpu_start, paints.count};
}

void report(benchmark::State& state, const Move& sum)
{
    state.counters["cpu_ms"] = benchmark::Counter(sum.cpu_ms, benchmark::Counter::kAvgIterations);
    state.counters["paints"] = benchmark::Counter(sum.paints, benchmark::Counter::kAvgIterations);
}

void add(Move& sum, const Move& move)
{
    sum.cpu_ms += move.cpu_ms;
    sum.paints += move.paints;
}

void next_step(benchmark::State& state, const char* problem_id)
{
    const std::optional<Working> working = worked_example(state, problem_id);
    if (!working) {
        return;
    }
    const std::unique_ptr<GuidedStepsWindow> window = open_window(*working, state);
    // One round first, outside the timing: a run may be fewer moves than the
    // example has steps, and the moves timed here are those between steps
    // seen before (first_visit times the others).
    for (int number = 1; number <= window->working.count(); ++number) {
        window->go_to(number);
        QCoreApplication::processEvents();
    }
    int step = 1;
    Move sum;
    for (auto _ : state) {
        step = step >= window->working.count() ? 1 : step;
        window->go_to(step);  // from the step before, outside the timing
        QCoreApplication::processEvents();
        add(sum, time_next(state, *window));
        ++step;
    }
    report(state, sum);
    window->hide();
}

void from_plan(benchmark::State& state, const char* problem_id)
{
    const std::optional<Working> working = worked_example(state, problem_id);
    if (!working) {
        return;
    }
    const std::unique_ptr<GuidedStepsWindow> window = open_window(*working, state);
    Move sum;
    for (auto _ : state) {
        window->go_to(1);
        QCoreApplication::processEvents();
        add(sum, time_next(state, *window));
    }
    report(state, sum);
    window->hide();
}

void first_visit(benchmark::State& state, const char* problem_id)
{
    const std::optional<Working> working = worked_example(state, problem_id);
    if (!working) {
        return;
    }
    std::unique_ptr<GuidedStepsWindow> window;
    Move sum;
    for (auto _ : state) {
        if (!window || window->current >= window->working.count()) {
            window.reset();  // outside the timing, as every move's set-up
            window = open_window(*working, state);
        }
        add(sum, time_next(state, *window));
    }
    report(state, sum);
}

void apply_sizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({1280, 800})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The final-draughts and docking types, and one each of the list, curve,
// bilging and wind families, whose steps carry longer formulas, tables and
// drawings of other kinds.
BENCHMARK_CAPTURE(next_step, trim, "P-TRIM-LCB")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, dock, "P-DOCK")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, dock_maxtrim, "P-DOCK-MAXTRIM")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, survey, "P-SURVEY")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, list_fsm, "P-LIST-FSM")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, gz_crit, "P-GZ-CRIT")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, bilge_end, "P-BILGE-END")->Apply(apply_sizes);
BENCHMARK_CAPTURE(next_step, wind, "P-WIND")->Apply(apply_sizes);
BENCHMARK_CAPTURE(from_plan, trim, "P-TRIM-LCB")->Apply(apply_sizes);
BENCHMARK_CAPTURE(from_plan, dock, "P-DOCK")->Apply(apply_sizes);
BENCHMARK_CAPTURE(from_plan, dock_maxtrim, "P-DOCK-MAXTRIM")->Apply(apply_sizes);
BENCHMARK_CAPTURE(from_plan, survey, "P-SURVEY")->Apply(apply_sizes);
BENCHMARK_CAPTURE(from_plan, list_fsm, "P-LIST-FSM")->Apply(apply_sizes);
BENCHMARK_CAPTURE(from_plan, gz_crit, "P-GZ-CRIT")->Apply(apply_sizes);
BENCHMARK_CAPTURE(from_plan, bilge_end, "P-BILGE-END")->Apply(apply_sizes);
BENCHMARK_CAPTURE(from_plan, wind, "P-WIND")->Apply(apply_sizes);
BENCHMARK_CAPTURE(first_visit, trim, "P-TRIM-LCB")->Apply(apply_sizes);
BENCHMARK_CAPTURE(first_visit, dock, "P-DOCK")->Apply(apply_sizes);
BENCHMARK_CAPTURE(first_visit, dock_maxtrim, "P-DOCK-MAXTRIM")->Apply(apply_sizes);
BENCHMARK_CAPTURE(first_visit, survey, "P-SURVEY")->Apply(apply_sizes);
BENCHMARK_CAPTURE(first_visit, list_fsm, "P-LIST-FSM")->Apply(apply_sizes);
BENCHMARK_CAPTURE(first_visit, gz_crit, "P-GZ-CRIT")->Apply(apply_sizes);
BENCHMARK_CAPTURE(first_visit, bilge_end, "P-BILGE-END")->Apply(apply_sizes);
BENCHMARK_CAPTURE(first_visit, wind, "P-WIND")->Apply(apply_sizes);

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
