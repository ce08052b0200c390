// One "P-KG-MOMENTS" solve of its worked example, warm: the moments about the
// keel with the KM read at the initial and the final displacement and a tank
// row found for its free surface, the most often set calculation.

#include "stability/json.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using stability::Json;

/// The worked example as data/examples.json holds it, or the same figures
/// when the file cannot be read.
Json kg_moments_example()
{
    const std::optional<Json> read = stability::read_json_file(std::filesystem::path(CORVALEN_SOURCE_DIR) / "data" /
                                                               "examples.json");
    if (read) {
        const Json& examples = *read;
        if (examples.is_object() && examples.contains("examples") && examples["examples"].contains("P-KG-MOMENTS")) {
            return examples["examples"]["P-KG-MOMENTS"]["given"];
        }
    }
    return {{"ship", "A"},
            {"water_rd", 1.025},
            {"displacement_t", 12000},
            {"kg_m", 8.2},
            {"loaded",
             {{{"name", "cargo"}, {"w_t", 1500}, {"kg_m", 6.5}},
              {{"name", "cargo tween deck"}, {"w_t", 800}, {"kg_m", 9.1}},
              {{"tank", "No. 3 D.B. tank centre"}, {"w_t", 180}, {"kg_m", 0.6}, {"liquid_rd", 0.95}}}},
            {"discharged", {{{"name", "cargo lower hold"}, {"w_t", 300}, {"kg_m", 2.1}}}}};
}

void BM_SolveKgMomentsWorkedExampleWarm(benchmark::State& state)
{
    stability::set_data_dir(std::filesystem::path(CORVALEN_SOURCE_DIR) / "data");
    const Json given = kg_moments_example();
    benchmark::DoNotOptimize(stability::solve("P-KG-MOMENTS", given));  // loads the units and parses the tables
    for (auto _ : state) {
        Json results = stability::solve("P-KG-MOMENTS", given);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_SolveKgMomentsWorkedExampleWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
