// The two grain methods on one condition: Ship A's table of maximum
// permissible heeling moments and her maximum-VCG book are formed from her
// own KN by the heel and residual area criteria, so that the table's verdict
// and the verdict of the criteria on her righting curve are one. Swept over
// every cell of the table.

#include "stability/registry.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include "support/stages.h"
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
                EXPECT_EQ(kn.at("complies"), "no");
                // The table's method gives the same verdict, and no heel
                // scaled from a maximum of nothing.
                const Json ghm = solve("P-GRAIN-GHM", condition(W, vcg, 1.0));
                EXPECT_EQ(ghm.at("complies"), "no") << ghm.at("verdict");
                EXPECT_FALSE(ghm.contains("approx_heel_deg"));
                continue;
            }
            ++swept;
            // At the tabulated maximum the criteria sit at their limit: the
            // heel at the heel limit, or the residual area at its least.
            const Json at = solve("P-GRAIN-KN", condition(W, vcg, M));
            const double heel = at.at("heel_deg").get<double>();
            const double limit = at.at("heel_limit_deg").get<double>();
            const double area = at.at("residual_area_m_rad").get<double>();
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
                EXPECT_EQ(ghm.at("complies"), kn.at("complies")) << ghm.at("verdict") << " / " << kn.at("verdict");
                if (vcg <= read(*max_vcg, "displacement_t", W, "max_vcg_m") + 1e-9) {
                    EXPECT_EQ(kn.at("complies"), m <= M ? "yes" : "no");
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
    // The three misprints the book is known by are kept as printed: the table
    // read alone gives the printed figure. At it the criteria on her own
    // curve give these heels, above the 12 degree limit, and the table's
    // verdict, held to what her KN allow, says so and names the cell.
    struct Misprint {
        double W, vcg, printed, heel_deg;
        const char* cell;
    };
    const Misprint cases[] = {
        {12000, 7.0, 4630, 14.50, "the misprinted cell at 12000 t, VCG 7 m (printed 4630, fits 3633)"},
        {14000, 6.3, 7576, 14.37, "the misprinted cell at 14000 t, VCG 6.3 m (printed 7576, fits 6108)"},
        {19000, 5.9, 11539, 12.54, "the misprinted cell at 19000 t, VCG 5.9 m (printed 11539, fits 10982)"},
    };
    for (const Misprint& c : cases) {
        SCOPED_TRACE(c.W);
        const Json lookup = solve("P-GRAIN-GHM", Json{{"ship", "A"}, {"displacement_t", c.W}, {"virtual_vcg_m", c.vcg}});
        EXPECT_DOUBLE_EQ(lookup.at("max_permissible_heeling_moment_tm").get<double>(), c.printed);
        const Json kn = solve("P-GRAIN-KN", condition(c.W, c.vcg, c.printed));
        EXPECT_NEAR(kn.at("heel_deg").get<double>(), c.heel_deg, 0.005);
        EXPECT_EQ(kn.at("complies"), "no");
        const Json ghm = solve("P-GRAIN-GHM", condition(c.W, c.vcg, c.printed));
        EXPECT_EQ(ghm.at("complies"), "no");
        EXPECT_LT(ghm.at("max_permissible_heeling_moment_tm").get<double>(), c.printed);
        const std::string verdict = testsupport::line_ref(testsupport::stage_ref(ghm, "verdict"), "Verdict")
                                        .at("result")
                                        .get<std::string>();
        EXPECT_NE(verdict.find(std::string("the reading leans on ") + c.cell + ", kept as printed"), std::string::npos)
            << verdict;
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
        EXPECT_DOUBLE_EQ(ghm.at("max_permissible_heeling_moment_tm").get<double>(), 2306.0);
        EXPECT_NEAR(ghm.at("approx_heel_deg").get<double>(), c.approx_heel_deg, 0.005);
        const Json kn = solve("P-GRAIN-KN", condition(c.W, c.vcg, c.moment_tm));
        EXPECT_NEAR(kn.at("heel_deg").get<double>(), c.heel_deg, 0.005);
        EXPECT_EQ(ghm.at("complies"), c.complies);
        EXPECT_EQ(kn.at("complies"), c.complies);
    }
}

namespace {

/// The table route's limit at a condition (the moment table held to what
/// her KN allow) and its verdict on the least moment.
struct TableRoute {
    double limit_tm;
    bool passes_least;
    bool checked;  // false where the limit lies beyond her tables and no verdict is given
};

TableRoute table_route(double W, double vcg)
{
    const Json r = solve("P-GRAIN-GHM", condition(W, vcg, 1.0));
    return {r.at("max_permissible_heeling_moment_tm").get<double>(), r.value("complies", "") == "yes",
        r.contains("complies")};
}

}  // namespace

TEST_F(GrainOneVerdict, TheTableNeverPassesWhatHerKnFailBetweenItsCells)
{
    // Every cell, the mid-point of every pair of rows and of columns and the
    // centre of every four cells, and the maximum-VCG book at its rows and
    // their mid-points (the VCG there taken down to the book's two
    // decimals): at 99 per cent of the table route's limit both routes pass
    // her, and at 101 per cent the table route fails her.
    const auto moments = shipped().load("shipA_grain_max_permissible_heeling_moments");
    const auto max_vcg = shipped().load("shipA_grain_max_vcg");
    std::vector<double> ws, vcgs;
    for (std::size_t i = 0; i < moments->size(); ++i) {
        ws.push_back(*cell_number(moments->cell(i, "displacement_t")));
    }
    for (const auto& [column, vcg] : moments->column_key_values("max_heeling_moment_tm_at_virtual_vcg_").items()) {
        vcgs.push_back(vcg);
    }
    auto with_mids = [](const std::vector<double>& xs) {
        std::vector<double> out;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            out.push_back(xs[i]);
            if (i + 1 < xs.size()) {
                out.push_back(std::round(50.0 * (xs[i] + xs[i + 1])) / 100.0);
            }
        }
        return out;
    };
    std::vector<std::pair<double, double>> points;
    for (const double W : with_mids(ws)) {
        for (const double vcg : with_mids(vcgs)) {
            points.emplace_back(W, vcg);
        }
    }
    std::vector<double> vcg_rows;
    for (std::size_t i = 0; i < max_vcg->size(); ++i) {
        vcg_rows.push_back(*cell_number(max_vcg->cell(i, "displacement_t")));
    }
    int on_the_vcg_book = 0;
    for (std::size_t i = 0; i < vcg_rows.size(); ++i) {
        for (const double W : {vcg_rows[i], i + 1 < vcg_rows.size() ? 0.5 * (vcg_rows[i] + vcg_rows[i + 1]) : -1.0}) {
            if (W < 0.0) {
                continue;
            }
            const double vcg = std::floor(read(*max_vcg, "displacement_t", W, "max_vcg_m") * 100.0 + 1e-9) / 100.0;
            points.emplace_back(W, vcg);
            ++on_the_vcg_book;
        }
    }
    int swept = 0, held_to_kn = 0, none_allowed = 0, outside = 0, beyond_table = 0;
    for (const auto& [W, vcg] : points) {
        SCOPED_TRACE(std::to_string(W) + " t, VCG " + std::to_string(vcg));
        const TableRoute table = table_route(W, vcg);
        if (!table.checked) {
            // The maximum-VCG book runs past the moment table's heaviest
            // row; there no verdict is given, and nowhere else.
            EXPECT_GT(W, ws.back());
            ++beyond_table;
            continue;
        }
        const Json lookup = solve("P-GRAIN-GHM", Json{{"ship", "A"}, {"displacement_t", W}, {"virtual_vcg_m", vcg}});
        held_to_kn += table.limit_tm < lookup.at("max_permissible_heeling_moment_tm").get<double>() ? 1 : 0;
        if (!table.passes_least) {
            // The table route passes no moment here: above the maximum VCG,
            // or no moment allowed.
            ++(table.limit_tm <= 0.0 ? none_allowed : outside);
            continue;
        }
        ++swept;
        const double under = std::floor(0.99 * table.limit_tm);
        const double over = std::ceil(1.01 * table.limit_tm);
        const Json kn_under = solve("P-GRAIN-KN", condition(W, vcg, under));
        const Json ghm_under = solve("P-GRAIN-GHM", condition(W, vcg, under));
        EXPECT_EQ(kn_under.at("complies"), "yes") << under << " t m: " << kn_under.at("verdict");
        EXPECT_EQ(ghm_under.at("complies"), "yes") << under << " t m: " << ghm_under.at("verdict");
        EXPECT_EQ(solve("P-GRAIN-GHM", condition(W, vcg, over)).at("complies"), "no") << over << " t m";
    }
    EXPECT_EQ(static_cast<int>(points.size()), 23 * 51 + on_the_vcg_book);
    EXPECT_EQ(on_the_vcg_book, 24 + 23);
    EXPECT_GT(swept, 800);
    EXPECT_GT(held_to_kn, 0);
    std::cout << "points " << points.size() << ": swept " << swept << " (held to her KN " << held_to_kn
              << "), no moment allowed " << none_allowed << ", outside the maximum VCG " << outside
              << ", beyond the moment table " << beyond_table << "\n";
}

TEST_F(GrainOneVerdict, TheExamplesBetweenCellsGetOneVerdict)
{
    // Between the cells the table's straight lines stood above her curves:
    // 18500 t at 7.85 m read 892 t m where her KN allow 665, 20500 t at
    // 7.45 m read 2184 where they allow 1768, and on the maximum-VCG row at
    // 18000 t (7.99 m) the 7.9 m column towards the nil cell read 102 t m
    // where the residual area is 0.0740 m rad at 100 t m. 12500 t at 7.05 m
    // leaned on the misprinted 4630 t m (the 7.0 m column's 4630 + 0.5000 x
    // (3797 - 4630) = 4214) and read 3827 t m; her KN heel her 12.52 degrees
    // at 3700 t m.
    struct Case {
        double W, vcg, moment_tm;
        const char* complies;
        bool leans_on_misprint;
    };
    const Case cases[] = {
        {18500, 7.85, 850, "no", false},  {20500, 7.45, 2000, "no", false}, {18000, 7.99, 100, "no", false},
        {12500, 7.05, 3700, "no", true},  {11500, 7.05, 3700, "no", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        const Json kn = solve("P-GRAIN-KN", condition(c.W, c.vcg, c.moment_tm));
        const Json ghm = solve("P-GRAIN-GHM", condition(c.W, c.vcg, c.moment_tm));
        EXPECT_EQ(kn.at("complies"), c.complies);
        EXPECT_EQ(ghm.at("complies"), c.complies) << ghm.at("verdict");
        const std::string verdict =
            testsupport::line_ref(testsupport::stage_ref(ghm, "verdict"), "Verdict").at("result").get<std::string>();
        EXPECT_EQ(verdict.find("the reading leans on the misprinted cell") != std::string::npos,
                  c.leans_on_misprint)
            << verdict;
    }
}
