// One final-draughts solve of the built-in worked example against the
// shipped Ship A tables, warm: the tables are parsed by a first solve before
// timing starts. Target: under 300 us.

#include "stability/registry.h"
#include "stability/tables/store.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using stability::Json;

Json built_in_example()
{
    return {{"lbp_m", 137.5},
            {"water_rd", 1.025},
            {"initial_displacement_t", 21189.0},
            {"lcg_initial_foap_m", 68.4},
            {"weights",
             {{{"name", "cargo"}, {"w_t", 800.0}, {"lcg_foap_m", 50.0}},
              {{"name", "ballast"}, {"w_t", -200.0}, {"lcg_foap_m", 80.0}}}}};
}

void BM_SolveTrimBuiltInExampleWarm(benchmark::State& state)
{
    stability::set_data_dir(std::filesystem::path(CORVALEN_SOURCE_DIR) / "data");
    const Json given = built_in_example();
    benchmark::DoNotOptimize(stability::solve("P-TRIM-LCB", given));  // loads the units and parses the tables
    for (auto _ : state) {
        Json results = stability::solve("P-TRIM-LCB", given);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_SolveTrimBuiltInExampleWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
