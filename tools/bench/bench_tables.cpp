// The data layer's costs: parsing table files and entering a table.
//
// A fixture folder is written to the system temporary folder: a 200-row
// hydrostatic table in 0.05 m steps of draught, a KN table and a small
// capacity table with a text column. Targets on a desktop machine: one
// interpolate under 5 us, parsing the 200-row table under 0.5 ms.

#include "stability/numfmt.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using stability::Table;
using stability::fixed;

std::string number(double x, int decimals)
{
    return fixed(x, decimals);
}

// Builds the CSV text from smooth formulas in the draught, so the same row count gives the same
// table on every run and no shipped data is needed.
std::string hydrostatic_table(int rows)
{
    std::string text = "draught_m,displacement_sw_t,displacement_fw_t,tpc_sw_t_per_cm,mctc_sw_tm_per_cm,"
                       "lcb_foap_m,lcf_foap_m,kb_m,km_m\n";
    for (int i = 0; i < rows; ++i) {
        // With 200 rows the draught runs from 3.00 to 12.95. The first row's salt water
        // displacement is 5000 + 7200 + 27 = 12227, and its fresh water one 12227 / 1.025, written
        // as 11929.
        const double d = 3.0 + 0.05 * i;
        text += number(d, 2) + "," + number(5000 + 2400 * d + 3 * d * d, 0) + "," +
                number((5000 + 2400 * d + 3 * d * d) / 1.025, 0) + "," + number(22.5 + 0.12 * d, 2) + "," +
                number(150 + 4.1 * d, 1) + "," + number(70.2 - 0.04 * d, 3) + "," + number(68.9 - 0.11 * d, 3) +
                "," + number(0.52 * d, 3) + "," + number(9.8 - 0.05 * d + 0.004 * d * d, 3) + "\n";
    }
    return text;
}

// One row per displacement from 6000 to 22000 in steps of 250, 65 rows, with 18 angle columns from
// 5 to 90 degrees. The header loop and the row loop must step through the same angles, or the
// cells no longer match their headings.
std::string kn_table()
{
    std::string text = "displacement_t";
    for (int angle = 5; angle <= 90; angle += 5) {
        text += ",kn_" + std::to_string(angle) + "deg_m";
    }
    text += "\n";
    for (int w = 6000; w <= 22000; w += 250) {
        text += std::to_string(w);
        for (int angle = 5; angle <= 90; angle += 5) {
            // At 5 degrees and 6000 this is 0.4 + 0.15, written as 0.550.
            text += "," + number(0.08 * angle + w / 40000.0, 3);
        }
        text += "\n";
    }
    return text;
}

std::string capacity_table()
{
    std::string text = "tank,capacity_m3,lcg_foap_m,kg_m,fsm_m4\n";
    for (int i = 1; i <= 24; ++i) {
        // The tank name contains a comma, so it is quoted to stay one cell. Every fifth row (5,
        // 10, 15 and 20) leaves its last cell empty, which puts missing values before the parser
        // as well.
        text += "\"No. " + std::to_string(i) + " DB tank, port\"," + number(300 + 7.5 * i, 1) + "," +
                number(10 + 5.5 * i, 2) + "," + number(0.7, 2) + "," + (i % 5 == 0 ? "" : number(400 + i, 0)) + "\n";
    }
    return text;
}

// Writes the three files on the first call and returns the same path afterwards. The folder name
// is fixed, so a later run overwrites the files of an earlier one.
const std::filesystem::path& fixture_folder()
{
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / "corvalen-bench-tables";
        std::filesystem::create_directories(dir);
        auto write = [&](const char* name, const std::string& text) {
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before a benchmark reads it.
            std::ofstream(dir / name, std::ios::binary) << text;
        };
        write("benchA_hydrostatics.csv", hydrostatic_table(200));
        write("benchA_kn_values.csv", kn_table());
        write("benchA_tank_capacities.csv", capacity_table());
        return dir;
    }();
    return folder;
}

void BM_ParseFixtureFolder(benchmark::State& state)
{
    // Fetched before the loop so that writing the files is not timed. Each iteration then covers
    // the directory walk and the parsing of every entry found there.
    const auto& folder = fixture_folder();
    for (auto _ : state) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            benchmark::DoNotOptimize(Table::from_csv(entry.path()));
        }
    }
}
BENCHMARK(BM_ParseFixtureFolder)->Unit(benchmark::kMicrosecond);

void BM_ParseFile200Rows(benchmark::State& state)
{
    const auto path = fixture_folder() / "benchA_hydrostatics.csv";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Table::from_csv(path));
    }
}
BENCHMARK(BM_ParseFile200Rows)->Unit(benchmark::kMicrosecond);

void BM_ParseText200Rows(benchmark::State& state)
{
    // The same table as in BM_ParseFile200Rows but already in memory, so the gap between the two
    // results shows roughly what reading the file costs.
    const std::string text = hydrostatic_table(200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Table::from_csv_text(text, "benchA_hydrostatics"));
    }
}
BENCHMARK(BM_ParseText200Rows)->Unit(benchmark::kMicrosecond);

void BM_InterpolateOneColumn(benchmark::State& state)
{
    auto table = Table::from_csv_text(hydrostatic_table(200), "benchA_hydrostatics");
    for (auto _ : state) {
        // 9.237 lies between the rows for 9.20 and 9.25, so the lookup cannot end on an exact row.
        benchmark::DoNotOptimize(table->interpolate("draught_m", 9.237, {"tpc_sw_t_per_cm"}));
    }
}
BENCHMARK(BM_InterpolateOneColumn);

void BM_InterpolateEveryColumn(benchmark::State& state)
{
    auto table = Table::from_csv_text(hydrostatic_table(200), "benchA_hydrostatics");
    for (auto _ : state) {
        // With no column list given, unlike in BM_InterpolateOneColumn; comparing the two shows
        // what naming a single column saves.
        benchmark::DoNotOptimize(table->interpolate("draught_m", 9.237));
    }
}
BENCHMARK(BM_InterpolateEveryColumn);

void BM_InterpolateDockWaterDisplacement(benchmark::State& state)
{
    auto table = Table::from_csv_text(hydrostatic_table(200), "benchA_hydrostatics");
    for (auto _ : state) {
        // None of these column names is in the table's header, which has only salt and fresh water
        // columns; the last argument is the dock water density. 27000 lies within both
        // displacement columns, which run from about 12000 to 36000.
        benchmark::DoNotOptimize(table->interpolate("displacement_dock_water_t", 27000.0,
                                                    {"draught_m", "mctc_dw_tm_per_cm", "tpc_dw_t_per_cm"}, 1.010));
    }
}
BENCHMARK(BM_InterpolateDockWaterDisplacement);

void BM_StoreLoadCached(benchmark::State& state)
{
    stability::TableStore tables(fixture_folder());
    // Loaded once before timing, so the loop measures only repeated requests to the same store for
    // a table it has already been asked for.
    tables.load("benchA_hydrostatics");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tables.load("benchA_hydrostatics"));
    }
}
BENCHMARK(BM_StoreLoadCached)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, which runs the benchmarks registered anywhere in the program, so no other file
// linked with this one may define its own.
BENCHMARK_MAIN();
