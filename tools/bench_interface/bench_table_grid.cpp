// Filling the table preview grid with the largest shipped table: the model
// (every cell's text and erratum mark), the columns sized to their contents,
// and one paint of the grid as it stands in the picker. Target on a desktop
// machine: under 30 ms for the whole fill. The table is parsed once before
// timing, as the data layer keeps it for the run.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen build/tools/bench_interface/bench_interface

#include "app/books/table_grid.h"

#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

/// The shipped table with the most cells.
std::shared_ptr<const stability::Table> largest_table()
{
    std::shared_ptr<const stability::Table> largest;
    for (const std::string& name : stability::available()) {
        auto table = stability::load(name);
        if (!largest || table->size() * table->columns().size() > largest->size() * largest->columns().size()) {
            largest = table;
        }
    }
    return largest;
}

void BM_FillGridWithLargestTable(benchmark::State& state)
{
    const auto table = largest_table();
    app::TableView view;
    view.resize(760, 460);
    for (auto _ : state) {
        app::TableModel* model = view.show_table(table);
        benchmark::DoNotOptimize(model);
        if (state.range(0) != 0) {
            QPixmap shot = view.grab();
            benchmark::DoNotOptimize(shot);
        }
    }
    state.SetLabel(table->name() + ", " + std::to_string(table->size()) + " rows x " +
                   std::to_string(table->columns().size()) + " columns");
}
BENCHMARK(BM_FillGridWithLargestTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ModelOfLargestTable(benchmark::State& state)
{
    const auto table = largest_table();
    for (auto _ : state) {
        app::TableModel model(table);
        benchmark::DoNotOptimize(model.flag_count());
    }
}
BENCHMARK(BM_ModelOfLargestTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
