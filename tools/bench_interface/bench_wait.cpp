// How promptly the kit's bounded wait ends: on an answer that comes while it
// waits, and at its limit when none comes. Each iteration's time is the whole
// wait; the "late_ms" counter is how far past the answer (or the limit) it
// returned, which should be a few milliseconds on an idle desktop.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen build/tools/bench_interface/bench_interface --benchmark_filter=Wait

#include "app/kit/wait.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace {

/// One wait with `limit_ms`, answered `answer_after_ms` after it begins (never
/// when negative); the milliseconds it took.
double timed_wait(int limit_ms, int answer_after_ms)
{
    QObject context;
    QElapsedTimer clock;
    clock.start();
    app::BoundedWait<int> wait(limit_ms);
    if (answer_after_ms >= 0) {
        const std::function<void(int)> answer = wait.answer();
        QTimer::singleShot(answer_after_ms, &context, [answer] { answer(7); });
    }
    benchmark::DoNotOptimize(wait.result());
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_WaitEndsOnItsAnswer(benchmark::State& state)
{
    const int after = int(state.range(0));
    double late = 0;
    for (auto _ : state) {
        late += timed_wait(60000, after) - after;
    }
    state.counters["late_ms"] = benchmark::Counter(late, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WaitEndsOnItsAnswer)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WaitGivesUpAtItsLimit(benchmark::State& state)
{
    const int limit = int(state.range(0));
    double late = 0;
    for (auto _ : state) {
        late += timed_wait(limit, -1) - limit;
    }
    state.counters["late_ms"] = benchmark::Counter(late, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WaitGivesUpAtItsLimit)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
