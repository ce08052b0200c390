// Warm solves of worked examples against the shipped tables: the tables are
// parsed by a first solve before timing starts. The final-draughts example's
// target is under 300 us; the loll example (Ship A with a slack tank: the
// book at one displacement and the KN table) should be no slower; so should the
// list-with-free-surface example (catalogue LIST-A01).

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

/// The angle-of-loll worked example (catalogue question LOLL-A01).
Json loll_example()
{
    return {{"ship", "A"},
            {"water_rd", 1.025},
            {"displacement_t", 14101.0},
            {"kg_m", 8.15},
            {"tank", {{"length_m", 20.0}, {"breadth_m", 12.0}, {"subdivisions", 2}, {"liquid_rd", 0.95}}}};
}

void BM_SolveLollWorkedExampleWarm(benchmark::State& state)
{
    stability::set_data_dir(std::filesystem::path(CORVALEN_SOURCE_DIR) / "data");
    const Json given = loll_example();
    benchmark::DoNotOptimize(stability::solve("P-LOLL", given));
    for (auto _ : state) {
        Json results = stability::solve("P-LOLL", given);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_SolveLollWorkedExampleWarm)->Unit(benchmark::kMicrosecond);

/// The worked example of "P-LIST-FSM" as data/examples.json holds it.
Json list_example()
{
    return {{"ship", "A"},
            {"water_rd", 1.025},
            {"displacement_t", 14000.0},
            {"kg_m", 7.45},
            {"initial_list_deg", 1.5},
            {"initial_list_side", "port"},
            {"weights",
             {{{"name", "cargo"}, {"w_t", 300.0}, {"kg_m", 9.0}, {"tcg_m", 5.0}, {"side", "starboard"}},
              {{"name", "Discharge stores"}, {"w_t", 120.0}, {"kg_m", 2.0}, {"tcg_m", 4.0}, {"side", "port"}}}},
            {"operations",
             {{{"tank", "No. 3 D.B. tank port"},
               {"weight_t", 150.0},
               {"capacity_m3", 210.3},
               {"rd", 1.025},
               {"kg_m", 0.73},
               {"tcg_m", 6.56},
               {"side", "port"},
               {"inertia_m4", 590.0}}}}};
}

void BM_SolveListExampleWarm(benchmark::State& state)
{
    stability::set_data_dir(std::filesystem::path(CORVALEN_SOURCE_DIR) / "data");
    const Json given = list_example();
    benchmark::DoNotOptimize(stability::solve("P-LIST-FSM", given));
    for (auto _ : state) {
        Json results = stability::solve("P-LIST-FSM", given);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_SolveListExampleWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
