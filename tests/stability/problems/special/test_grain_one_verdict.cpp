// The two grain methods on one condition: Ship A's table of maximum
// permissible heeling moments and her maximum-VCG book are formed from her
// own KN by the heel and residual area criteria, so that the table's verdict
// and the verdict of the criteria on her righting curve are one. Swept over
// every cell of the table.

#include "stability/registry.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <optional>
#include <string>

using namespace stability;

namespace {

const TableStore& shipped()
{
    static TableStore store(testsupport::source_data_dir());
    return store;
}

double read(const Table& t, std::string_view argument, double value, const std::string& column)
{
    const Lookup lookup = t.interpolate(argument, value, {column});
    const std::optional<double> result = lookup.get(column, true);
    EXPECT_TRUE(result.has_value()) << t.name() << " " << column << " at " << value;
    return result.value_or(0.0);
}

/// One condition, put to either method: Ship A at W with the virtual VCG
/// (the fluid KG) and the grain's heeling moment, whole tonne metres.
Json condition(double W, double vcg, double moment_tm)
{
    return Json{{"ship", "A"},          {"displacement_t", W}, {"virtual_vcg_m", vcg}, {"kg_m", vcg},
                {"total_vhm_m4", moment_tm}, {"sf_m3_per_t", 1.0}};
}

struct Cell {
    double W;
    double vcg;
    double moment_tm;
    std::string column;
};

bool misprinted(const Table& t, std::size_t row, const std::string& column)
{
    for (const Erratum& e : t.errata()) {
        if (e.column == column && e.matches_row(t.row(row))) {
            return true;
        }
    }
    return false;
}

class GrainOneVerdict : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

}  // namespace

TEST_F(GrainOneVerdict, BothMethodsGiveOneVerdictAtEveryCellOfTheMomentTable)
{
    const auto moments = shipped().load("shipA_grain_max_permissible_heeling_moments");
    const auto max_vcg = shipped().load("shipA_grain_max_vcg");
    const auto max_kg = shipped().load("shipA_max_kg_imo");
    const auto vcgs = moments->column_key_values("max_heeling_moment_tm_at_virtual_vcg_");
    int swept = 0, by_heel = 0, by_area = 0, none_allowed = 0, above_max_kg = 0, misprints = 0;
    for (std::size_t i = 0; i < moments->size(); ++i) {
        const double W = *cell_number(moments->cell(i, "displacement_t"));
        for (const auto& [column, vcg] : vcgs.items()) {
            SCOPED_TRACE(std::to_string(W) + " t, VCG " + std::to_string(vcg));
            const double M = *cell_number(moments->cell(i, column));
            if (misprinted(*moments, i, column)) {
                ++misprints;  // the printed figure is kept; see the next test
                continue;
            }
            // The intact criteria's maximum KG is the book's too; the
            // criteria on the grain curve alone do not judge it.
            if (vcg > read(*max_kg, "displacement_t", W, "max_kg_m") + 1e-9) {
                ++above_max_kg;
                continue;
            }
            if (M == 0.0) {
                // No moment meets the residual area: the criteria fail the
                // least shift, and the maximum-VCG book already excludes her.
                ++none_allowed;
                EXPECT_GT(vcg, read(*max_vcg, "displacement_t", W, "max_vcg_m"));
                const Json kn = solve("P-GRAIN-KN", condition(W, vcg, 1.0));
                EXPECT_EQ(kn["complies"], "no");
                // The table's method gives the same verdict, and no heel
                // scaled from a maximum of nothing.
                const Json ghm = solve("P-GRAIN-GHM", condition(W, vcg, 1.0));
                EXPECT_EQ(ghm["complies"], "no") << ghm["verdict"];
                EXPECT_FALSE(ghm.contains("approx_heel_deg"));
                continue;
            }
            ++swept;
            // At the tabulated maximum the criteria sit at their limit: the
            // heel at the heel limit, or the residual area at its least.
            const Json at = solve("P-GRAIN-KN", condition(W, vcg, M));
            const double heel = at["heel_deg"].get<double>();
            const double limit = at["heel_limit_deg"].get<double>();
            const double area = at["residual_area_m_rad"].get<double>();
            const bool heel_binds = std::abs(heel - limit) < 0.01;
            // (the area falls in small steps as the moment rises, its upper
            // limit being searched in 0.1 degree steps from the heel: the least
            // area met can lie a little above 0.075)
            const bool area_binds = area >= 0.075 && area < 0.076;
            EXPECT_TRUE(heel_binds || area_binds) << heel << " deg against " << limit << ", area " << area;
            by_heel += heel_binds ? 1 : 0;
            by_area += heel_binds ? 0 : 1;
            // One verdict on either side of it.
            for (double m : {std::round(0.9 * M), M, M + 1.0, std::round(1.05 * M) + 1.0}) {
                SCOPED_TRACE(m);
                const Json kn = solve("P-GRAIN-KN", condition(W, vcg, m));
                const Json ghm = solve("P-GRAIN-GHM", condition(W, vcg, m));
                EXPECT_EQ(ghm["complies"], kn["complies"]) << ghm["verdict"] << " / " << kn["verdict"];
                if (vcg <= read(*max_vcg, "displacement_t", W, "max_vcg_m") + 1e-9) {
                    EXPECT_EQ(kn["complies"], m <= M ? "yes" : "no");
                }
            }
        }
    }
    EXPECT_EQ(misprints, 3);
    EXPECT_EQ(swept + none_allowed + above_max_kg + misprints,
              static_cast<int>(moments->size() * vcgs.size()));
    EXPECT_GT(by_heel, 250);
    EXPECT_GT(by_area, 5);
    std::cout << "cells swept " << swept << " (heel limit " << by_heel << ", residual area " << by_area
              << "), no moment allowed " << none_allowed << ", above the maximum KG " << above_max_kg
              << ", misprints " << misprints << "\n";
}

TEST_F(GrainOneVerdict, TheMisprintedCellsKeepTheirPrintedFigures)
{
    // The three misprints the book is known by are kept as printed; at each
    // printed figure the criteria on her own curve give these heels, above
    // the 12 degree limit.
    struct Misprint {
        double W, vcg, printed, heel_deg;
        const char* complies;
    };
    const Misprint cases[] = {
        {12000, 7.0, 4630, 14.50, "no"},
        {14000, 6.3, 7576, 14.37, "no"},
        {19000, 5.9, 11539, 12.54, "no"},
    };
    for (const Misprint& c : cases) {
        SCOPED_TRACE(c.W);
        const Json lookup = solve("P-GRAIN-GHM", Json{{"ship", "A"}, {"displacement_t", c.W}, {"virtual_vcg_m", c.vcg}});
        EXPECT_DOUBLE_EQ(lookup["max_permissible_heeling_moment_tm"].get<double>(), c.printed);
        const Json kn = solve("P-GRAIN-KN", condition(c.W, c.vcg, c.printed));
        EXPECT_NEAR(kn["heel_deg"].get<double>(), c.heel_deg, 0.005);
        EXPECT_EQ(kn["complies"], c.complies);
        // ... while the table, read at its own figure, passes her: the sweep
        // exempts these cells.
        EXPECT_EQ(solve("P-GRAIN-GHM", condition(c.W, c.vcg, c.printed))["complies"], "yes");
    }
}

TEST_F(GrainOneVerdict, TheConditionsWorkedByHandGetOneVerdict)
{
    // 12000 t at a VCG of 7.50 m: GZ at 12 degrees is KN 1.74 - 7.50 sin 12 =
    // 0.1807 m, and the table's 2306 t m is the arm 2306 / 12000 x 0.94 =
    // 0.1806 m there. 90 per cent of it, 2075 t m, is an approximate heel of
    // 12 x 0.9 = 10.80 degrees, and its arm at 12 degrees, 0.1625 m, lies
    // under her curve: she heels 11.08 degrees. 2883 t m (90 per cent of the
    // 3203 t m an answer-fitted table gave) is over the table and heels her
    // 14.09 degrees on her curve.
    struct Case {
        double W, vcg, moment_tm, approx_heel_deg, heel_deg;
        const char* complies;
    };
    const Case cases[] = {
        {12000, 7.50, 2075, 10.80, 11.08, "yes"},
        {12000, 7.50, 2883, 15.00, 14.09, "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment_tm);
        const Json ghm = solve("P-GRAIN-GHM", condition(c.W, c.vcg, c.moment_tm));
        EXPECT_DOUBLE_EQ(ghm["max_permissible_heeling_moment_tm"].get<double>(), 2306.0);
        EXPECT_NEAR(ghm["approx_heel_deg"].get<double>(), c.approx_heel_deg, 0.005);
        const Json kn = solve("P-GRAIN-KN", condition(c.W, c.vcg, c.moment_tm));
        EXPECT_NEAR(kn["heel_deg"].get<double>(), c.heel_deg, 0.005);
        EXPECT_EQ(ghm["complies"], c.complies);
        EXPECT_EQ(kn["complies"], c.complies);
    }
}
