// The bounded searches under the unknown weight: a grid of trials and the
// halving of a bracket end within their counts however wide the span; the
// reads between a table's rows give the table's own figures to the last bit.

#include "stability/problems/gz_curves/gz_search.h"

#include "support/support.h"

#include "stability/errors.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace stability;
using namespace stability::problems::gz;

namespace {

TEST(GzSearch, TheGridHoldsBothEndsAndTheMultiplesBetween)
{
    EXPECT_EQ(search_grid(-250.0, 120.0, 100.0), (std::vector<double>{-250.0, -200.0, -100.0, 0.0, 100.0, 120.0}));
    // An end on a multiple is not repeated.
    EXPECT_EQ(search_grid(0.0, 200.0, 100.0), (std::vector<double>{0.0, 100.0, 200.0}));
    EXPECT_EQ(search_grid(5.0, 5.0, 100.0), (std::vector<double>{5.0}));
    EXPECT_EQ(search_grid(5.0, -5.0, 100.0), (std::vector<double>{5.0}));
}

TEST(GzSearch, ASpanOfAnySizeIsWalkedWithinTheBound)
{
    struct Case {
        const char* name;
        double lo;
        double hi;
    };
    // The second lies where a double no longer tells 100 t apart.
    const Case cases[] = {{"a span of 1e20 t", 0.0, 1e20},
                          {"20 000 t out at 1e20 t", 1e20, 1e20 + 20000.0},
                          {"the whole range of a double", -1e308, 1e308}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> grid = search_grid(c.lo, c.hi, 100.0);
        EXPECT_LE(grid.size(), MAX_GRID_POINTS);
        EXPECT_EQ(grid.front(), c.lo);
        EXPECT_EQ(grid.back(), c.hi);
        EXPECT_TRUE(std::is_sorted(grid.begin(), grid.end()));
    }
}

TEST(GzSearch, NoFiniteSpanOrStepIsRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [lo, hi, step] : {std::tuple{0.0, inf, 100.0}, std::tuple{nan, 1.0, 100.0},
                                       std::tuple{0.0, 1.0, 0.0}, std::tuple{0.0, 1.0, -1.0},
                                       std::tuple{0.0, 1.0, nan}}) {
        EXPECT_THROW(search_grid(lo, hi, step), ValueError);
    }
}

TEST(GzSearch, HalvingStopsWithinItsCountAtAnyWidth)
{
    struct Case {
        const char* name;
        double low;
        double high;
        double root;
    };
    const Case cases[] = {{"100 t", 400.0, 500.0, 459.3},
                          {"a span of 1e20 t", 0.0, 1e20, 3.3e19},
                          {"100 t out at 1e20 t", 1e20, 1e20 + 100000.0, 1e20 + 50000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        auto g = [&calls, &c](double x) {
            ++calls;
            return c.root - x;
        };
        const problems::gz::Bracket b = halve(g, {c.low, c.high, g(c.low), g(c.high)}, 0.01);
        EXPECT_LE(calls, 2 + MAX_HALVINGS);
        EXPECT_LE(b.low, c.root);
        EXPECT_GE(b.high, c.root);
        EXPECT_GE(b.g_low, 0.0);
        EXPECT_LE(b.g_high, 0.0);
    }
    // Where a double resolves it, the bracket is no wider than asked.
    const problems::gz::Bracket fine = halve([](double x) { return 459.3 - x; }, {400.0, 500.0, 59.3, -40.7}, 0.01);
    EXPECT_LE(fine.high - fine.low, 0.01);
}

// Every book's KM along its displacement column, in salt, fresh and dock
// water: wherever the segments give a figure it is the one the book's lookup
// gives, bit for bit, and they give one everywhere inside the book but on a
// printed row.
TEST(GzSearch, RowSegmentsReadEachBookAsItsLookupDoes)
{
    set_data_dir(testsupport::source_data_dir());
    for (const char* key : {"A", "B", "dududeraz", "virovodazi"}) {
        const Ship ship(key);
        const Table& table = ship.hydrostatics();
        for (const double rd : {1.025, 1.0, 1.012}) {
            SCOPED_TRACE(std::string(key) + " in water of " + std::to_string(rd));
            const Water water(rd);
            const ColumnChoice choice = ship.columns_for(water);
            const auto segments = RowSegments::of(table, choice.disp, "km_m");
            ASSERT_TRUE(segments);
            std::vector<double> rows;
            for (const Cell& cell : table.column(choice.disp)) {
                rows.push_back(cell_number(cell).value_or(std::numeric_limits<double>::quiet_NaN()));
            }
            int read = 0;
            int direct = 0;
            // Each row, hair's breadths either side of it, and fractions of
            // the way to the next; then a little beyond the book's ends.
            std::vector<double> entries;
            for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
                const double a = rows[r];
                const double span = rows[r + 1] - a;
                for (const double t : {0.0, 1e-13, -1e-13, 0.013, 0.3, 0.5, 0.77, 0.999}) {
                    entries.push_back(a + t * span);
                }
            }
            const auto [low, high] = table.printed_range(choice.disp);
            entries.insert(entries.end(), {rows.back(), low - 0.5, high + 0.5});
            for (const double entry : entries) {
                const double W = entry * choice.disp_factor;
                const double at = W / choice.disp_factor;
                Hydrostatics h;
                try {
                    h = ship.at_displacement(W, water);
                } catch (const OutOfRangeError&) {
                    EXPECT_FALSE(segments->at(at)) << at;
                    continue;
                }
                const auto fast = segments->at(at);
                if (h.lookup.on_printed_row) {
                    EXPECT_FALSE(fast) << at;
                    ++direct;
                } else {
                    ASSERT_TRUE(fast) << at;
                    EXPECT_EQ(*fast, *h.km_m) << at;
                    ++read;
                }
            }
            EXPECT_GE(read, 5 * static_cast<int>(rows.size() - 1));
            EXPECT_GE(direct, static_cast<int>(rows.size()));
        }
    }
}

// Where the table itself would read direct, refuse or find nothing, the
// segments give nothing and leave the entry to it.
TEST(GzSearch, RowSegmentsLeaveToTheTableWhatItDoesNotInterpolate)
{
    // Descending, a blank KM in the second stretch and a blank displacement
    // in the fourth row.
    const auto table = Table::from_csv_text("draught_m,displacement_sw_t,kmt_m\n"
                                            "4.0,4000,7.10\n"
                                            "3.0,3000,7.40\n"
                                            "2.0,2000,\n"
                                            "1.5,,8.20\n"
                                            "1.0,1000,8.90\n",
                                            "T");
    const auto segments = RowSegments::of(*table, "displacement_sw_t", "km_m");
    ASSERT_TRUE(segments);
    struct Case {
        const char* name;
        double entry;
        bool read;
    };
    const Case cases[] = {{"between two printed rows", 3500.0, true},
                          {"a hair's breadth inside a row", 3000.0 + 1e-7, false},
                          {"on a printed row", 3000.0, false},
                          {"a blank KM in a bracketing row", 2500.0, false},
                          {"across a row with a blank displacement", 1200.0, false},
                          {"below the book", 999.0, false},
                          {"above the book", 4000.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fast = segments->at(c.entry);
        EXPECT_EQ(fast.has_value(), c.read);
        if (fast) {
            EXPECT_EQ(*fast, table->interpolate("displacement_sw_t", c.entry).get("km_m", true));
        }
    }
    EXPECT_THROW(table->interpolate("displacement_sw_t", 1200.0), TableError);
    // A column that is not printed, or an entry column out of order: every
    // read is left to the table.
    EXPECT_FALSE(RowSegments::of(*table, "displacement_fw_t", "km_m"));
    EXPECT_FALSE(RowSegments::of(*table, "displacement_sw_t", "kb_m"));
    const auto swapped = Table::from_csv_text("displacement_sw_t,km_m\n1000,8.9\n3000,7.4\n2000,7.9\n", "S");
    EXPECT_FALSE(RowSegments::of(*swapped, "displacement_sw_t", "km_m"));
}

}  // namespace
