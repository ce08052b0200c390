// The GZ criteria worked example (Ship A, 14250 t, KG 7.45 m, FSM 1200 t m),
// warm, against the final-draughts solve; and the curve fit with the areas on
// eight ordinates, the step every GZ solver repeats per chain.

#include "stability/registry.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/tables/store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

namespace {

using stability::Json;
namespace gz = stability::problems::gz;

void BM_SolveGZCritWorkedExampleWarm(benchmark::State& state)
{
    stability::set_data_dir(std::filesystem::path(CORVALEN_SOURCE_DIR) / "data");
    const Json given = {{"ship", "A"}, {"displacement_t", 14250}, {"kg_m", 7.45}, {"fsm_tm", 1200}, {"water_rd", 1.025}};
    benchmark::DoNotOptimize(stability::solve("P-GZ-CRIT", given));  // loads the units and parses the tables
    for (auto _ : state) {
        Json results = stability::solve("P-GZ-CRIT", given);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_SolveGZCritWorkedExampleWarm)->Unit(benchmark::kMicrosecond);

void BM_CurveFitAndAreasOnEightOrdinates(benchmark::State& state)
{
    const std::map<double, double> points = {{0.0, 0.0},  {12.0, 0.17}, {20.0, 0.36}, {30.0, 0.62},
                                             {40.0, 0.78}, {50.0, 0.70}, {60.0, 0.45}, {75.0, 0.02}};
    const double slope0 = 0.63 / gz::DEG_PER_RAD;
    for (auto _ : state) {
        gz::Curve curve({points.begin(), points.end()}, slope0);
        gz::AreaSet areas(points, 40.0, gz::DEG_PER_RAD, curve, {}, slope0);
        benchmark::DoNotOptimize(curve.maximum());
        benchmark::DoNotOptimize(areas.to_upper);
    }
}
BENCHMARK(BM_CurveFitAndAreasOnEightOrdinates)->Unit(benchmark::kMicrosecond);

}  // namespace
