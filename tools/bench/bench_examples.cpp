// A warm solve of every worked example in data/examples.json, one benchmark
// each (BM_WarmSolve/<problem id>): the first solve, before timing starts,
// parses the tables the example reads.

#include "stability/registry.h"
#include "stability/tables/store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using stability::Json;

void warm_solve(benchmark::State& state, const std::string& problem, const Json& given)
{
    stability::set_data_dir(std::filesystem::path(CORVALEN_SOURCE_DIR) / "data");
    benchmark::DoNotOptimize(stability::solve(problem, given));
    for (auto _ : state) {
        Json results = stability::solve(problem, given);
        benchmark::DoNotOptimize(results);
    }
}

// Registered while the program starts, before the benchmarks run.
const bool registered = [] {
    const Json examples = stability::read_json_file(std::filesystem::path(CORVALEN_SOURCE_DIR) / "data" /
                                                    "examples.json")
                              .value_or(Json());
    if (!examples.is_object() || !examples.contains("examples")) {
        return false;
    }
    for (const auto& [problem, example] : examples["examples"].items()) {
        benchmark::RegisterBenchmark(("BM_WarmSolve/" + problem).c_str(), warm_solve, problem, example.at("given"))
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
