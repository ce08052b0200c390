// The inclining experiment, the box barge's strength, grain by the KN tables
// and the weather criterion, each solved from its
// worked example in the shipped examples.json, warm: a first solve loads the
// units and parses the tables before timing starts.

#include "stability/registry.h"
#include "stability/tables/store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using stability::Json;

const std::filesystem::path& data_folder()
{
    static const std::filesystem::path folder = std::filesystem::path(CORVALEN_SOURCE_DIR) / "data";
    return folder;
}

/// The worked example's `given`, or nothing when the file lacks it.
Json worked_example(const std::string& problem)
{
    const Json examples = stability::read_json_file(data_folder() / "examples.json").value_or(Json());
    if (!examples.is_object() || !examples.contains("examples") || !examples["examples"].contains(problem)) {
        return nullptr;
    }
    return examples["examples"][problem].value("given", Json());
}

void solve_worked_example(benchmark::State& state, const std::string& problem)
{
    stability::set_data_dir(data_folder());
    const Json given = worked_example(problem);
    if (given.is_null()) {
        state.SkipWithError("no worked example in examples.json");
        return;
    }
    benchmark::DoNotOptimize(stability::solve(problem, given));
    for (auto _ : state) {
        Json results = stability::solve(problem, given);
        benchmark::DoNotOptimize(results);
    }
}

void BM_SolveInclineWorkedExampleWarm(benchmark::State& state)
{
    solve_worked_example(state, "P-INCLINE");
}
BENCHMARK(BM_SolveInclineWorkedExampleWarm)->Unit(benchmark::kMicrosecond);

void BM_SolveStrengthWorkedExampleWarm(benchmark::State& state)
{
    solve_worked_example(state, "P-STRENGTH");
}
BENCHMARK(BM_SolveStrengthWorkedExampleWarm)->Unit(benchmark::kMicrosecond);

void BM_SolveGrainKnWorkedExampleWarm(benchmark::State& state)
{
    solve_worked_example(state, "P-GRAIN-KN");
}
BENCHMARK(BM_SolveGrainKnWorkedExampleWarm)->Unit(benchmark::kMicrosecond);

void BM_SolveWindImoWorkedExampleWarm(benchmark::State& state)
{
    solve_worked_example(state, "P-WIND-IMO");
}
BENCHMARK(BM_SolveWindImoWorkedExampleWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
