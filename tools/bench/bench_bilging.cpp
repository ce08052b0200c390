// One bilging solve of the "P-BILGE-MID" worked example, warm. The unit reads
// no table, so this is the cost of the stage record itself; it should stay
// well under the final-draughts solve.

#include "stability/json.h"
#include "stability/registry.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using stability::Json;

/// The worked example as data/examples.json holds it, or the same figures
/// when the file cannot be read.
Json bilge_mid_example()
{
    const std::optional<Json> read = stability::read_json_file(std::filesystem::path(CORVALEN_SOURCE_DIR) / "data" /
                                                               "examples.json");
    if (read) {
        const Json& examples = *read;
        if (examples.is_object() && examples.contains("examples") && examples["examples"].contains("P-BILGE-MID")) {
            return examples["examples"]["P-BILGE-MID"]["given"];
        }
    }
    return {{"length_m", 100.0}, {"breadth_m", 20.0}, {"draught_m", 6.0}, {"depth_m", 10.0}, {"kg_m", 7.0},
            {"water_rd", 1.025}, {"compartment", {{"length_m", 20.0}, {"position", "amidships"}, {"permeability", 1.0}}},
            {"heel_deg", 12.0}};
}

void BM_SolveBilgeMidWorkedExampleWarm(benchmark::State& state)
{
    const Json given = bilge_mid_example();
    benchmark::DoNotOptimize(stability::solve("P-BILGE-MID", given));  // loads the units
    for (auto _ : state) {
        Json results = stability::solve("P-BILGE-MID", given);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_SolveBilgeMidWorkedExampleWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
