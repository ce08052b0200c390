// The bounded searches under the unknown weight: a grid of trials and the
// halving of a bracket end within their counts however wide the span.

#include "stability/problems/gz_curves/gz_search.h"

#include "stability/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
        const Bracket b = halve(g, {c.low, c.high, g(c.low), g(c.high)}, 0.01);
        EXPECT_LE(calls, 2 + MAX_HALVINGS);
        EXPECT_LE(b.low, c.root);
        EXPECT_GE(b.high, c.root);
        EXPECT_GE(b.g_low, 0.0);
        EXPECT_LE(b.g_high, 0.0);
    }
    // Where a double resolves it, the bracket is no wider than asked.
    const Bracket fine = halve([](double x) { return 459.3 - x; }, {400.0, 500.0, 59.3, -40.7}, 0.01);
    EXPECT_LE(fine.high - fine.low, 0.01);
}

}  // namespace
