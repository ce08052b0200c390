// Ship B's data book as shipped in data/: read through the engine's own data
// layer, every figure the book is known to print, and the physics a candidate
// checking the tables would find sound (weight per centimetre against the
// waterplane, KM = KB + BM, MCTC against the longitudinal metacentre, KN at
// small angles against KM, the hold capacities against the grain tables, the
// maximum KG against the engine's criteria solver).
// The generator is tools/databooks/shipB.py; a change there that breaks one of
// these figures fails here.

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"
#include "support/stages.h"
#include "support/support.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace stability;

namespace {

const TableStore& shipped()
{
    static const TableStore store(testsupport::source_data_dir());
    return store;
}

const Book& ship_b() { return shipped().book("B"); }

std::shared_ptr<const Table> table(const std::string& role) { return ship_b().table(role); }

double num(const Table& t, std::size_t row, std::string_view column)
{
    const auto value = cell_number(t.cell(row, column));
    if (!value) {
        ADD_FAILURE() << t.name() << " row " << row << " column " << column << " holds no number";
        return 0.0;
    }
    return *value;
}

std::vector<double> numbers(const Table& t, std::string_view column)
{
    std::vector<double> out;
    for (std::size_t r = 0; r < t.size(); ++r) {
        out.push_back(num(t, r, column));
    }
    return out;
}

std::string text(const Table& t, std::size_t row, std::string_view column)
{
    const Cell cell = t.cell(row, column);
    return std::holds_alternative<std::string>(cell) ? std::get<std::string>(cell) : std::string{};
}

double sin_deg(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
double tan_deg(double degrees) { return std::tan(degrees * std::numbers::pi / 180.0); }

// The exact value of a column at an entry, through the data layer.
double read(const std::string& role, std::string_view argument, double value, const std::string& column)
{
    const Lookup lookup = table(role)->interpolate(argument, value, {column});
    const auto v = lookup.get(column, true);
    EXPECT_TRUE(v.has_value()) << role << " " << column << " at " << argument << " = " << value;
    return v.value_or(0.0);
}

double particular(const std::string& item)
{
    const auto dims = table("principal_dimensions");
    for (std::size_t r = 0; r < dims->size(); ++r) {
        if (text(*dims, r, "item") == item) {
            return num(*dims, r, "value");
        }
    }
    ADD_FAILURE() << "no principal dimension " << item;
    return 0.0;
}

// The text columns of each table; every other column must be numeric.
const std::map<std::string, std::set<std::string>>& text_columns()
{
    static const std::map<std::string, std::set<std::string>> cols{
        {"shipB_principal_dimensions", {"item", "unit"}},
        {"shipB_tank_capacities", {"tank", "liquid"}},
        {"shipB_cargo_hold_capacities", {"compartment", "frames"}},
        {"shipB_freeboard_data", {"mark", "season"}},
        {"shipB_grain_shift_moments_full_holds", {"compartment"}},
    };
    return cols;
}

std::vector<std::string> split_csv_line(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) {
        cells.push_back(cell);
    }
    if (!line.empty() && line.back() == ',') {
        cells.emplace_back();
    }
    return cells;
}

// Whether the engine's criteria solver finds Ship B meeting the intact
// criteria at displacement `w` and a KG of `kg`, the book giving KM, KN and the
// flooding angle.
bool complies(double w, double kg)
{
    static const bool on_the_shipped_data = (set_data_dir(testsupport::source_data_dir()), true);
    (void)on_the_shipped_data;
    const Json results = solve("P-GZ-CRIT", {{"ship", "B"}, {"displacement_t", w}, {"kg_m", kg}});
    return results.at("complies_bool").get<bool>();
}

/// The criteria solver's verdict with the misprinted KN cells its reading
/// passes through taken at the erratum's fit, as its erratum flag names it;
/// nothing when the reading meets no misprint.
std::optional<bool> complies_on_fit(double w, double kg)
{
    const Json results = solve("P-GZ-CRIT", {{"ship", "B"}, {"displacement_t", w}, {"kg_m", kg}});
    const std::vector<std::string> flags = testsupport::notes_beginning(results, "ERRATUM FLAG:");
    if (flags.empty()) {
        return std::nullopt;
    }
    const std::string& text = flags.front();
    const std::string verdict = "the verdict under the 1998 Load Line Regulations is ";
    return text.find(verdict + "'does not comply' as printed and 'complies' on the fit") != std::string::npos ||
           text.find(verdict + "'complies' both as printed and on the fit") != std::string::npos;
}

int decimals_written(const std::string& cell)
{
    const auto dot = cell.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(cell.size() - dot - 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// The files

TEST(ShipBBook, HoldsItsTwentyOneTablesEachWellFormed)
{
    const auto names = ship_b().tables();
    ASSERT_EQ(names.size(), 21u);
    const std::regex column_name("^[a-z][a-z0-9_.]*$");
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto t = shipped().load(name);
        ASSERT_GT(t->size(), 0u);
        const auto text_cols = text_columns().count(name) ? text_columns().at(name) : std::set<std::string>{};
        for (const auto& column : t->columns()) {
            EXPECT_TRUE(std::regex_match(column, column_name)) << column;
            const bool numeric = std::find(t->numeric_columns().begin(), t->numeric_columns().end(), column) !=
                                 t->numeric_columns().end();
            EXPECT_EQ(numeric, text_cols.count(column) == 0) << column;
        }
        // A numeric argument runs strictly one way, without repeats.
        const auto& argument = *t->argument();
        if (text_cols.count(argument) == 0) {
            const auto values = numbers(*t, argument);
            for (std::size_t i = 1; i < values.size(); ++i) {
                EXPECT_GT(values[i], values[i - 1]) << argument << " row " << i;
            }
        }
        // Every cell of a numeric column is written with the column's decimals,
        // so that no stray digit changes how the column prints.
        std::ifstream file(testsupport::source_data_dir() / (name + ".csv"));
        std::string line;
        ASSERT_TRUE(std::getline(file, line));
        const auto header = split_csv_line(line);
        ASSERT_EQ(header, t->columns());
        while (std::getline(file, line)) {
            const auto cells = split_csv_line(line);
            ASSERT_EQ(cells.size(), header.size()) << line;
            for (std::size_t j = 0; j < cells.size(); ++j) {
                if (text_cols.count(header[j]) == 0 && !cells[j].empty()) {
                    const int printed = header[j] == "draught_m" || header[j] == "height_above_bl_m"
                                            ? std::max(3, decimals_written(cells[j]))
                                            : decimals_written(cells[j]);
                    EXPECT_EQ(printed, t->decimals_of(header[j])) << header[j] << " in " << line;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Hydrostatics

TEST(ShipBHydrostatics, PrintsTheBooksColumnsInFiveCentimetreSteps)
{
    const auto hydro = ship_b().hydrostatics();
    EXPECT_EQ(hydro->name(), "shipB_hydrostatics");
    EXPECT_EQ(*hydro->argument(), "draught_m");
    const auto draughts = numbers(*hydro, "draught_m");
    ASSERT_EQ(draughts.size(), 171u);
    EXPECT_DOUBLE_EQ(draughts.front(), 5.0);
    EXPECT_DOUBLE_EQ(draughts.back(), 13.5);
    for (std::size_t i = 1; i < draughts.size(); ++i) {
        EXPECT_NEAR(draughts[i] - draughts[i - 1], 0.05, 1e-9);
    }
    // The names the working and the tally print, at the book's decimals: KM
    // to three decimals in this book.
    const std::map<std::string, int> decimals{{"draught_m", 3},        {"displacement_sw_t", 0},
                                              {"tpc_sw_t_per_cm", 2},  {"mctc_sw_tm_per_cm", 1},
                                              {"kmt_m", 3},            {"kb_m", 3},
                                              {"lcb_foap_m", 2},       {"lcf_foap_m", 2}};
    for (const auto& [column, dp] : decimals) {
        EXPECT_NE(hydro->column_index(column), Table::npos) << column;
        EXPECT_EQ(hydro->decimals_of(column), dp) << column;
    }
    // Salt water only: fresh water is read by scaling the salt water columns.
    EXPECT_TRUE(hydro->is_derived("displacement_fw_t"));
    EXPECT_TRUE(hydro->is_derived("mctc_fw_tm_per_cm"));
    EXPECT_EQ(hydro->resolve_column("km_m"), "kmt_m");

    // The summer row prints the summer displacement of the principal
    // dimensions, and the lightship is the summer displacement less 57000 t.
    const Lookup summer = hydro->interpolate("draught_m", particular("summer_load_draught"));
    EXPECT_TRUE(summer.on_printed_row);
    EXPECT_DOUBLE_EQ(*summer.get("displacement_sw_t"), particular("summer_load_displacement"));
    EXPECT_DOUBLE_EQ(particular("summer_load_displacement") - particular("light_displacement"), 57000.0);
    EXPECT_DOUBLE_EQ(particular("deadweight"), 57000.0);
    const Lookup back = hydro->interpolate("displacement_sw_t", particular("summer_load_displacement"));
    EXPECT_NEAR(*back.get("draught_m", true), 12.9, 1e-9);

    // Every Ship B displacement lies above Ship A's heaviest, so one book
    // covers any condition.
    const auto [a_low, a_high] = shipped().book("A").hydrostatics()->printed_range("displacement_sw_t");
    const auto [b_low, b_high] = hydro->printed_range("displacement_sw_t");
    (void)a_low;
    EXPECT_GT(b_low, a_high);
    EXPECT_GT(b_high, 70000.0);
    const Lookup lightest = hydro->interpolate("displacement_sw_t", b_low + 1.0, {"draught_m"});
    EXPECT_FALSE(lightest.on_printed_row);
}

TEST(ShipBHydrostatics, IsPhysicallyConsistentRowByRow)
{
    const auto hydro = ship_b().hydrostatics();
    const double lbp = particular("lbp");
    const double light = particular("light_displacement");
    const auto t = numbers(*hydro, "draught_m");
    const auto w = numbers(*hydro, "displacement_sw_t");
    const auto dwt = numbers(*hydro, "deadweight_t");
    const auto tpc = numbers(*hydro, "tpc_sw_t_per_cm");
    const auto mctc = numbers(*hydro, "mctc_sw_tm_per_cm");
    const auto km = numbers(*hydro, "kmt_m");
    const auto kb = numbers(*hydro, "kb_m");
    const auto kml = numbers(*hydro, "kml_m");
    const auto lcb = numbers(*hydro, "lcb_foap_m");
    const auto lcf = numbers(*hydro, "lcf_foap_m");
    std::size_t km_turns = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE("draught " + std::to_string(t[i]));
        EXPECT_NEAR(dwt[i], w[i] - light, 1.0);
        // KM = KB + BM with BM > 0; KB about half the draught for a full hull.
        EXPECT_GT(km[i] - kb[i], 0.0);
        EXPECT_GT(kb[i] / t[i], 0.50);
        EXPECT_LT(kb[i] / t[i], 0.56);
        // MCTC = W GML / (100 L) with GML taken as BML = KML - KB.
        EXPECT_NEAR(mctc[i], w[i] * (kml[i] - kb[i]) / (100.0 * lbp), 0.005 * mctc[i]);
        // A beamy bulk carrier: KM stays above 13 m over the whole range.
        EXPECT_GT(km[i], 13.0);
        if (i == 0) {
            continue;
        }
        // Weight per centimetre: the change of displacement over 5 cm is the
        // mean TPC times 5, within rounding.
        EXPECT_NEAR(w[i] - w[i - 1], 0.5 * (tpc[i] + tpc[i - 1]) * (t[i] - t[i - 1]) * 100.0, 1.5);
        EXPECT_GT(tpc[i], tpc[i - 1] - 0.005);
        EXPECT_GT(mctc[i], mctc[i - 1]);
        // LCB moves towards the LCF as the draught rises.
        const double dlcb = lcb[i] - lcb[i - 1];
        if (std::abs(dlcb) > 0.015) {
            EXPECT_EQ(dlcb > 0, lcf[i] > lcb[i]);
        }
        // KM is smooth and has a single minimum.
        if (i >= 2) {
            EXPECT_LT(std::abs(km[i] - 2 * km[i - 1] + km[i - 2]), 0.006);
            const bool falling_before = km[i - 1] < km[i - 2];
            const bool rising_now = km[i] > km[i - 1];
            if (falling_before && rising_now) {
                ++km_turns;
            }
        }
    }
    EXPECT_LE(km_turns, 1u);
    // The LCF lies abaft the LCB throughout, so the LCB moves aft as she loads.
    EXPECT_LT(lcb.back(), lcb.front());
}

TEST(ShipBHydrostatics, ServesTheShipModelInAnyWater)
{
    const Ship ship("B", std::nullopt, &shipped());
    EXPECT_EQ(ship.key(), "B");
    EXPECT_EQ(ship.lbp_book_m(), 185.0);
    EXPECT_EQ(ship.summer_draught_m(), 12.9);
    const Hydrostatics salt = ship.at_draught(12.9, Water(SALT_WATER_RD));
    EXPECT_DOUBLE_EQ(salt.displacement_t, *ship.summer_displacement_t());
    ASSERT_TRUE(salt.km_m && salt.kb_m && salt.mctc_tm_per_cm && salt.lcb_foap_m && salt.lcf_foap_m &&
                salt.tpc_t_per_cm);
    // A bulk carrier's figures at her summer draught.
    EXPECT_GT(*salt.km_m, 13.4);
    EXPECT_LT(*salt.km_m, 13.6);
    EXPECT_GT(*salt.lcb_foap_m, 92.5);  // the LCB forward of midships,
    EXPECT_LT(*salt.lcf_foap_m, 92.5);  // the LCF abaft it
    // Without fresh water columns the salt water ones are scaled; in fresh
    // water she floats deeper at the same mass, on the salt water TPC scaled.
    const Water fresh(FRESH_WATER_RD);
    EXPECT_EQ(ship.columns_for(fresh).via, "salt water columns scaled by 1.000/1.025");
    const Hydrostatics fw = ship.at_displacement(salt.displacement_t, fresh);
    EXPECT_GT(*fw.tmd_m, 12.9);
    EXPECT_NEAR(*fw.tpc_t_per_cm, *ship.at_draught(*fw.tmd_m, Water(SALT_WATER_RD)).tpc_t_per_cm / 1.025, 1e-9);
    // The tanks the solvers name are found.
    for (const char* tank : {"No. 2 D.B. tank centre", "no. 3 d.b. tank centre", "Fore Peak", "After Peak"}) {
        EXPECT_TRUE(ship.tank(tank).has_value()) << tank;
    }
}

// ---------------------------------------------------------------------------
// KN

TEST(ShipBKnValues, IsEnteredOnDraughtInTenthMetreSteps)
{
    const auto kn = ship_b().kn_values();
    EXPECT_EQ(kn->name(), "shipB_kn_values");
    EXPECT_EQ(*kn->argument(), "draught_m");
    const auto draughts = numbers(*kn, "draught_m");
    for (std::size_t i = 1; i < draughts.size(); ++i) {
        EXPECT_NEAR(draughts[i] - draughts[i - 1], 0.1, 1e-9);
    }
    // Covering the hydrostatic table's range, and the rows round the misprints.
    EXPECT_DOUBLE_EQ(draughts.front(), 5.0);
    EXPECT_DOUBLE_EQ(draughts.back(), 13.5);
    std::vector<double> angles;
    for (const auto& [column, angle] : kn->column_key_values("kn_")) {
        angles.push_back(angle);
        EXPECT_EQ(kn->decimals_of(column), 3) << column;
    }
    EXPECT_EQ(angles, (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

TEST(ShipBKnValues, KeepsTheErrataAsPrintedWithNeighboursThatFit)
{
    const auto kn = ship_b().kn_values();
    ASSERT_EQ(kn->errata().size(), 9u);
    auto at = [&](double draught, const std::string& column) {
        const auto row = kn->find_row_index("draught_m", draught);
        EXPECT_TRUE(row.has_value()) << draught;
        return num(*kn, row.value_or(0), column);
    };
    // Each misprinted cell holds the value as printed.
    for (const auto& erratum : kn->errata()) {
        ASSERT_EQ(erratum.row.size(), 1u);
        const double draught = erratum.row.front().second.get<double>();
        EXPECT_NEAR(at(draught, erratum.column), erratum.printed.get<double>(), 1e-9)
            << erratum.column << " at " << draught;
    }
    // kn_40: the column above runs 8.687 to 8.589, and the fits continue it,
    // as does the first row below the misprints.
    const std::vector<double> above40{8.687, 8.654, 8.622, 8.589};
    for (std::size_t k = 0; k < above40.size(); ++k) {
        EXPECT_DOUBLE_EQ(at(12.5 + 0.1 * static_cast<double>(k), "kn_40deg_m"), above40[k]);
    }
    // kn_80: the 12.8 m row is the 12.9 m misprint plus the 0.090 step, and the
    // column steps 0.009.
    for (double d : {12.5, 12.6, 12.7}) {
        EXPECT_NEAR(at(d, "kn_80deg_m") - at(d + 0.1, "kn_80deg_m"), 0.009, 1e-9) << d;
    }
    EXPECT_NEAR(at(12.8, "kn_80deg_m") - at(12.9, "kn_80deg_m"), 0.090, 1e-9);
    // kn_30: the 13.2 m cell duplicates the 13.1 m one; the column steps 0.027.
    for (double d = 12.5; d < 13.05; d += 0.1) {
        EXPECT_NEAR(at(d, "kn_30deg_m") - at(d + 0.1, "kn_30deg_m"), 0.027, 1e-9) << d;
    }
    EXPECT_DOUBLE_EQ(at(13.2, "kn_30deg_m"), at(13.1, "kn_30deg_m"));
    // Every fit is the value the column's true neighbours give: the last good
    // row above plus the column's step, and the row below less one step.
    struct Column {
        std::string name;
        double last_good_draught;
        double step;
    };
    for (const Column& c : {Column{"kn_40deg_m", 12.8, -0.033}, Column{"kn_80deg_m", 12.8, -0.009},
                            Column{"kn_30deg_m", 13.1, -0.027}}) {
        for (const auto& erratum : kn->errata()) {
            if (erratum.column != c.name) {
                continue;
            }
            const double draught = erratum.row.front().second.get<double>();
            const double rows_on = std::round((draught - c.last_good_draught) / 0.1);
            const double fit = erratum.fits.get<double>();
            EXPECT_NEAR(fit, at(c.last_good_draught, c.name) + rows_on * c.step, 0.0015)
                << c.name << " at " << draught;
            if (std::abs(draught - 13.2) < 1e-9) {
                EXPECT_NEAR(at(13.3, c.name), fit + c.step, 0.0015) << c.name;
            }
        }
    }
    // No other cell of the table stands off its neighbours: with the fits in
    // place of the misprints every column is smooth.
    auto fitted = [&](std::size_t row, const std::string& column) {
        for (const auto& e : kn->errata_touching(kn->row(row), std::vector<std::string>{column})) {
            return e.fits.get<double>();
        }
        return num(*kn, row, column);
    };
    for (const auto& [column, angle] : kn->column_key_values("kn_")) {
        for (std::size_t r = 1; r + 1 < kn->size(); ++r) {
            const double second = fitted(r - 1, column) - 2 * fitted(r, column) + fitted(r + 1, column);
            EXPECT_LT(std::abs(second), 0.006) << column << " row " << r;
        }
    }
    // The picker flags nine cells on four rows.
    std::size_t flagged_cells = 0;
    std::size_t flagged_rows = 0;
    for (std::size_t r = 0; r < kn->size(); ++r) {
        const auto touching = kn->errata_touching(kn->row(r));
        flagged_cells += touching.size();
        flagged_rows += touching.empty() ? 0 : 1;
    }
    EXPECT_EQ(flagged_cells, 9u);
    EXPECT_EQ(flagged_rows, 4u);
}

TEST(ShipBKnValues, ALookupWarnsOfTheMisprintsItReads)
{
    const auto kn = ship_b().kn_values();
    const Lookup between = kn->interpolate("draught_m", 12.95, {"kn_40deg_m"});
    ASSERT_EQ(between.warnings.size(), 2u);
    EXPECT_NE(between.warnings[0].find("at draught_m=12.9 reads 6.556 where 8.556 fits"), std::string::npos);
    EXPECT_NE(between.warnings[1].find("reads 6.523 where 8.523 fits"), std::string::npos) << between.warnings[1];
    EXPECT_NEAR(*between.get("kn_40deg_m", true), 0.5 * (6.556 + 6.523), 1e-9);
    const Lookup on_row = kn->interpolate("draught_m", 13.1, {"kn_40deg_m"});
    ASSERT_EQ(on_row.warnings.size(), 1u);
    EXPECT_EQ(on_row.warnings[0],
              "printed value kept: shipB_kn_values kn_40deg_m at draught_m=13.1 reads 6.490 where 8.490 fits "
              "(the column above runs 8.687 to 8.589)");
    EXPECT_TRUE(kn->interpolate("draught_m", 12.95, {"kn_20deg_m", "kn_90deg_m"}).warnings.empty());
    EXPECT_EQ(kn->interpolate("draught_m", 12.85, {"kn_40deg_m", "kn_80deg_m"}).warnings.size(), 2u);
}

TEST(ShipBKnValues, AgreesWithTheHydrostaticsAndRisesThenFlattens)
{
    const auto kn = ship_b().kn_values();
    const auto hydro = ship_b().hydrostatics();
    const auto angles = kn->column_key_values("kn_");
    for (std::size_t r = 0; r < kn->size(); ++r) {
        const double draught = num(*kn, r, "draught_m");
        SCOPED_TRACE("draught " + std::to_string(draught));
        const Lookup h = hydro->interpolate("draught_m", draught, {"kmt_m", "kb_m"});
        ASSERT_TRUE(h.on_printed_row);
        const double km = *h.get("kmt_m");
        const double bm = km - *h.get("kb_m");
        // At 10 degrees the section is still wall-sided at every draught.
        EXPECT_NEAR(num(*kn, r, "kn_10deg_m"), sin_deg(10) * (km + 0.5 * bm * tan_deg(10) * tan_deg(10)), 0.02);
        // The row rises to its greatest KN and then does not rise again, the
        // fits standing in for the misprints.
        std::vector<double> row;
        for (const auto& [column, angle] : angles) {
            const auto touching = kn->errata_touching(kn->row(r), std::vector<std::string>{column});
            row.push_back(touching.empty() ? num(*kn, r, column) : touching.front().fits.get<double>());
        }
        const auto peak = std::max_element(row.begin(), row.end()) - row.begin();
        EXPECT_GE(peak, 4) << "KN peaks below 50 degrees";
        for (long i = 1; i < static_cast<long>(row.size()); ++i) {
            if (i <= peak) {
                EXPECT_GT(row[i], row[i - 1]) << i;
            } else {
                EXPECT_LE(row[i], row[i - 1] + 1e-9) << i;
            }
        }
        // The rise slows: the wall-sided chord at 20 degrees bounds KN there.
        EXPECT_LT(row[1], sin_deg(20) * (km + 0.5 * bm * tan_deg(20) * tan_deg(20)) + 0.01);
    }
}

// ---------------------------------------------------------------------------
// Intact stability limits, flooding angle and grain moments

TEST(ShipBStabilityLimits, MaximumKgLiesBelowKmAndMeetsTheIntactCriteria)
{
    const auto limits = table("imo_intact_stability_limits");
    EXPECT_EQ(*limits->argument(), "displacement_t");
    EXPECT_EQ(limits->decimals_of("max_kg_m"), 3);
    EXPECT_EQ(limits->decimals_of("min_gm_m"), 3);
    const auto hydro = ship_b().hydrostatics();
    const auto [w_low, w_high] = hydro->printed_range("displacement_sw_t");
    // The criteria solver, reading the KN as printed, passes the limiting KG
    // at every displacement, and fails a KG one centimetre higher from
    // 32500 t on (below, the book sets the row under the criteria's limit),
    // but at the two rows brought down so that the straight line between
    // them stays inside the criteria where the reading runs through the
    // misprinted cells of 12.9 to 13.2 m. At 67500 t the row passes on the
    // misprints' fit too.
    const std::set<double> lowered_for_the_line = {67500.0, 70000.0};
    int judged = 0;
    for (std::size_t r = 0; r < limits->size(); ++r) {
        const double w = num(*limits, r, "displacement_t");
        SCOPED_TRACE("displacement " + std::to_string(w));
        ASSERT_GE(w, w_low);
        ASSERT_LE(w, w_high);
        const Lookup h = hydro->interpolate("displacement_sw_t", w, {"draught_m", "kmt_m"});
        const double draught = *h.get("draught_m", true);
        const double km = *h.get("kmt_m", true);
        const double max_kg = num(*limits, r, "max_kg_m");
        EXPECT_NEAR(num(*limits, r, "draught_m"), draught, 0.006);
        EXPECT_LE(max_kg, km - 0.15 + 0.002);
        EXPECT_NEAR(num(*limits, r, "min_gm_m"), km - max_kg, 0.0005 + 1e-9);
        EXPECT_GE(num(*limits, r, "min_gm_m"), 0.15 - 0.0005);
        EXPECT_TRUE(complies(w, max_kg));
        if (lowered_for_the_line.count(w) != 0) {
            EXPECT_TRUE(complies(w, max_kg + 0.01));
        } else if (w >= 32500.0) {
            EXPECT_FALSE(complies(w, max_kg + 0.01));
        }
        EXPECT_EQ(complies_on_fit(w, max_kg), w == 67500.0 ? std::optional<bool>(true) : std::nullopt);
        ++judged;
    }
    EXPECT_EQ(judged, 19);
}

TEST(ShipBStabilityLimits, FloodingAngleFallsAsSheLoads)
{
    const auto flooding = table("flooding_angle");
    EXPECT_EQ(*flooding->argument(), "draught_m");
    EXPECT_EQ(flooding->decimals_of("angle_of_flooding_deg"), 1);
    const auto [low, high] = flooding->printed_range("draught_m");
    const auto [h_low, h_high] = ship_b().hydrostatics()->printed_range("draught_m");
    EXPECT_DOUBLE_EQ(low, h_low);
    EXPECT_DOUBLE_EQ(high, h_high);
    const auto angles = numbers(*flooding, "angle_of_flooding_deg");
    for (std::size_t i = 1; i < angles.size(); ++i) {
        EXPECT_LT(angles[i], angles[i - 1]);
        EXPECT_GT(angles[i], 30.0);
    }
}

TEST(ShipBGrain, AllowableMomentsFallWithTheVcgAndKeepTheHeelCriterion)
{
    const auto allowable = table("allowable_grain_shift_moments");
    EXPECT_EQ(*allowable->argument(), "displacement_t");
    const auto vcgs = allowable->column_key_values("allowable_heeling_moment_tm_at_vcg_");
    ASSERT_EQ(vcgs.size(), 7u);
    EXPECT_DOUBLE_EQ(vcgs.items().front().second, 10.0);
    EXPECT_DOUBLE_EQ(vcgs.items().back().second, 13.0);
    const auto hydro = ship_b().hydrostatics();
    for (std::size_t r = 0; r < allowable->size(); ++r) {
        const double w = num(*allowable, r, "displacement_t");
        SCOPED_TRACE("displacement " + std::to_string(w));
        // KN at 12 degrees by the wall-sided formula: the deck edge is still dry.
        const Lookup h = hydro->interpolate("displacement_sw_t", w, {"kmt_m", "kb_m"});
        const double km = *h.get("kmt_m", true);
        const double bm = km - *h.get("kb_m", true);
        const double kn12 = sin_deg(12) * (km + 0.5 * bm * tan_deg(12) * tan_deg(12));
        double previous = 1e12;
        for (const auto& [column, vcg] : vcgs) {
            EXPECT_EQ(allowable->decimals_of(column), 0);
            const double moment = num(*allowable, r, column);
            EXPECT_GE(moment, 0.0);
            if (moment > 0.0) {
                EXPECT_LT(moment, previous) << column;
            }
            previous = moment;
            // The heel may not pass 12 degrees: the heeling arm there,
            // 0.94 of the upright one, is at most the righting lever.
            const double by_heel = w * (kn12 - vcg * sin_deg(12)) / 0.94;
            EXPECT_LE(moment, 1.01 * by_heel + 20.0) << column;
        }
    }
}

// ---------------------------------------------------------------------------
// Holds

TEST(ShipBHolds, CapacityTablesAgreeWithTheHoldAndGrainTables)
{
    const auto capacities = table("cargo_hold_capacities");
    const auto full = table("grain_shift_moments_full_holds");
    ASSERT_EQ(capacities->size(), 5u);
    ASSERT_EQ(full->size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("hold " + std::to_string(n));
        const std::string name = "No. " + std::to_string(n) + " Hold";
        const auto by_height = table("hold" + std::to_string(n) + "_capacity_by_height");
        const auto partly = table("grain_partly_filled_hold" + std::to_string(n));
        EXPECT_EQ(*by_height->argument(), "height_above_bl_m");
        EXPECT_EQ(by_height->decimals_of("height_above_bl_m"), 3);
        EXPECT_EQ(by_height->decimals_of("kg_above_bl_m"), 3);
        EXPECT_EQ(by_height->decimals_of("i_mom_m4"), 0);
        const auto heights = numbers(*by_height, "height_above_bl_m");
        const auto volumes = numbers(*by_height, "net_volume_m3");
        const auto kgs = numbers(*by_height, "kg_above_bl_m");
        const auto inertia = numbers(*by_height, "i_mom_m4");
        EXPECT_DOUBLE_EQ(volumes.front(), 0.0);
        for (std::size_t i = 1; i < heights.size(); ++i) {
            EXPECT_GT(volumes[i], volumes[i - 1]);  // the entry the solvers use
            EXPECT_GT(kgs[i], kgs[i - 1]);
            EXPECT_GT(kgs[i], heights[0]);
            EXPECT_LT(kgs[i], heights[i]);
            EXPECT_GE(inertia[i], 0.0);
        }
        // The full hold is the top row: the same volume and Kg in the
        // capacity, full-hold and partly filled tables.
        const auto cap_row = capacities->where({{"compartment", name}});
        const auto full_row = full->where({{"compartment", name}});
        ASSERT_EQ(cap_row->size(), 1u);
        ASSERT_EQ(full_row->size(), 1u);
        EXPECT_NEAR(num(*cap_row, 0, "grain_capacity_m3"), volumes.back(), 0.5);
        EXPECT_DOUBLE_EQ(num(*full_row, 0, "grain_capacity_m3"), num(*cap_row, 0, "grain_capacity_m3"));
        EXPECT_NEAR(num(*cap_row, 0, "kg_m"), kgs.back(), 0.005);
        EXPECT_DOUBLE_EQ(num(*full_row, 0, "kg_m"), num(*cap_row, 0, "kg_m"));
        EXPECT_LT(num(*cap_row, 0, "bale_capacity_m3"), num(*cap_row, 0, "grain_capacity_m3"));
        const double vhm_full = num(*full_row, 0, "volumetric_heeling_moment_m4");
        EXPECT_GT(vhm_full, 0.0);
        // Partly filled: the ullage runs down from the coaming top, and each
        // row's grain is the capacity table's at that height.
        const double top = heights.back();
        const auto ullages = numbers(*partly, "ullage_m");
        double max_grmv = 0.0;
        for (std::size_t r = 0; r < partly->size(); ++r) {
            const double level = top - ullages[r];
            const Lookup at = by_height->interpolate("height_above_bl_m", level, {"net_volume_m3", "kg_above_bl_m"});
            EXPECT_TRUE(at.on_printed_row) << level;
            EXPECT_NEAR(num(*partly, r, "grain_volume_m3"), *at.get("net_volume_m3"), 0.5) << level;
            EXPECT_NEAR(num(*partly, r, "cgz_m"), *at.get("kg_above_bl_m"), 0.0005) << level;
            if (r > 0) {
                EXPECT_LT(num(*partly, r, "grain_volume_m3"), num(*partly, r - 1, "grain_volume_m3"));
            }
            max_grmv = std::max(max_grmv, num(*partly, r, "grmv_m4"));
        }
        // At no ullage the hold is full and trimmed: the full hold's moment.
        EXPECT_DOUBLE_EQ(ullages.front(), 0.0);
        EXPECT_DOUBLE_EQ(num(*partly, 0, "grmv_m4"), vhm_full);
        EXPECT_DOUBLE_EQ(num(*partly, 0, "grain_volume_m3"), num(*full_row, 0, "grain_capacity_m3"));
        // A slack hold's grain shifts far more than a full, trimmed one's.
        EXPECT_GT(max_grmv, 10.0 * vhm_full);
        // The free surface the loll solver reads at a part-filled volume.
        const Lookup half = by_height->interpolate("net_volume_m3", 0.5 * volumes.back(), {"kg_above_bl_m", "i_mom_m4"});
        EXPECT_GT(*half.get("i_mom_m4"), 0.0);
        EXPECT_GT(*half.get("kg_above_bl_m"), heights.front());
    }
}

// ---------------------------------------------------------------------------
// Tanks, particulars and freeboard

TEST(ShipBTanks, NamesSidesAndCapacitiesServeTheSolvers)
{
    const auto tanks = table("tank_capacities");
    const std::regex fore(R"(fore\s*peak|f\.?\s*p\.?\s*(tk|tank|$))", std::regex::icase);
    const std::regex after(R"(aft(er)?\s*peak|a\.?\s*p\.?\s*(tk|tank|$))", std::regex::icase);
    std::vector<std::string> fore_names;
    std::vector<std::string> after_names;
    std::map<std::string, std::size_t> by_name;
    for (std::size_t r = 0; r < tanks->size(); ++r) {
        const std::string name = text(*tanks, r, "tank");
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(by_name.emplace(name, r).second) << "two rows named " << name;
        if (std::regex_search(name, fore)) {
            fore_names.push_back(name);
        }
        if (std::regex_search(name, after)) {
            after_names.push_back(name);
        }
        EXPECT_GE(num(*tanks, r, "tcg_from_centreline_m"), 0.0) << name;
        EXPECT_GT(num(*tanks, r, "capacity_m3"), 0.0) << name;
        EXPECT_GE(num(*tanks, r, "free_surface_moment_of_inertia_m4"), 0.0) << name;
    }
    EXPECT_EQ(fore_names, std::vector<std::string>{"Fore Peak"});
    EXPECT_EQ(after_names, std::vector<std::string>{"After Peak"});
    EXPECT_GT(num(*tanks, by_name.at("Fore Peak"), "lcg_foap_m"), 170.0);
    EXPECT_LT(num(*tanks, by_name.at("After Peak"), "lcg_foap_m"), 8.0);
    EXPECT_TRUE(by_name.count("No. 2 D.B. tank centre"));
    EXPECT_TRUE(by_name.count("No. 3 D.B. tank centre"));
    // Each port tank has a starboard twin with the same figures; only twins
    // share a capacity, so a stated volume finds one tank or one pair.
    auto side_of = [](const std::string& name) -> std::string {
        const auto blank = name.rfind(' ');
        return name.substr(blank + 1);
    };
    for (const auto& [name, r] : by_name) {
        const std::string side = side_of(name);
        const double tcg = num(*tanks, r, "tcg_from_centreline_m");
        if (side == "port" || side == "starboard") {
            EXPECT_GT(tcg, 0.0) << name;
        } else {
            EXPECT_DOUBLE_EQ(tcg, 0.0) << name;
        }
        if (side == "port") {
            const std::string twin = name.substr(0, name.size() - 4) + "starboard";
            if (!by_name.count(twin)) {
                ADD_FAILURE() << name << " has no starboard twin";
                continue;
            }
            for (const char* column : {"capacity_m3", "lcg_foap_m", "kg_m", "tcg_from_centreline_m",
                                       "free_surface_moment_of_inertia_m4"}) {
                EXPECT_DOUBLE_EQ(num(*tanks, r, column), num(*tanks, by_name.at(twin), column)) << name << column;
            }
        }
        for (const auto& [other, s] : by_name) {
            const bool twins = side == "port" && other == name.substr(0, name.size() - 4) + "starboard";
            if (other <= name || twins) {
                continue;
            }
            EXPECT_GT(std::abs(num(*tanks, r, "capacity_m3") - num(*tanks, s, "capacity_m3")), 1.0)
                << name << " and " << other;
        }
    }
    // Double-bottom tanks: Kg about half the tank depth, the free surface
    // that of the tank's breadth.
    const double inner_bottom = numbers(*table("hold3_capacity_by_height"), "height_above_bl_m").front();
    for (const auto& [name, r] : by_name) {
        if (name.find("D.B. tank") != std::string::npos) {
            EXPECT_NEAR(num(*tanks, r, "kg_m"), 0.5 * inner_bottom, 0.1) << name;
        }
    }
}

TEST(ShipBParticulars, PrincipalDimensionsAndLoadLinesAgree)
{
    EXPECT_DOUBLE_EQ(particular("lbp"), 185.0);
    EXPECT_DOUBLE_EQ(particular("breadth_moulded"), 32.26);
    EXPECT_DOUBLE_EQ(particular("depth_moulded"), 18.0);
    EXPECT_DOUBLE_EQ(particular("summer_load_draught"), 12.9);
    EXPECT_EQ(table("principal_dimensions")->decimals_of("value"), 3);
    const double summer_w = particular("summer_load_displacement");
    const double light = particular("light_displacement");
    // Block coefficient of a bulk carrier at her summer draught.
    const double cb = summer_w / 1.025 / (185.0 * 32.26 * 12.9);
    EXPECT_GT(cb, 0.84);
    EXPECT_LT(cb, 0.87);

    const auto freeboard = table("freeboard_data");
    std::map<std::string, std::size_t> mark;
    for (std::size_t r = 0; r < freeboard->size(); ++r) {
        mark[text(*freeboard, r, "mark")] = r;
        EXPECT_NEAR(num(*freeboard, r, "freeboard_mm") + 1000.0 * num(*freeboard, r, "draught_m"), 18000.0, 0.5);
        EXPECT_NEAR(num(*freeboard, r, "deadweight_t"), num(*freeboard, r, "displacement_t") - light, 0.5);
    }
    for (const char* m : {"S", "W", "T", "F", "TF"}) {
        ASSERT_TRUE(mark.count(m)) << m;
    }
    auto draught = [&](const char* m) { return num(*freeboard, mark.at(m), "draught_m"); };
    auto displacement = [&](const char* m) { return num(*freeboard, mark.at(m), "displacement_t"); };
    EXPECT_DOUBLE_EQ(draught("S"), 12.9);
    EXPECT_DOUBLE_EQ(displacement("S"), summer_w);
    // Tropical and winter a forty-eighth of the summer draught either side.
    const double step = std::round(12900.0 / 48.0) / 1000.0;
    EXPECT_NEAR(draught("T") - draught("S"), step, 1e-9);
    EXPECT_NEAR(draught("S") - draught("W"), step, 1e-9);
    // Fresh water allowance W / (4 TPC) at the summer draught.
    const double tpc = read("hydrostatics", "draught_m", 12.9, "tpc_sw_t_per_cm");
    const double fwa = std::round(summer_w / (4.0 * tpc)) / 1000.0;
    EXPECT_NEAR(draught("F") - draught("S"), fwa, 1e-9);
    EXPECT_NEAR(draught("TF") - draught("T"), fwa, 1e-9);
    EXPECT_DOUBLE_EQ(displacement("F"), summer_w);
    EXPECT_DOUBLE_EQ(displacement("TF"), displacement("T"));
    EXPECT_NEAR(displacement("T"), read("hydrostatics", "draught_m", draught("T"), "displacement_sw_t"), 1.0);
    EXPECT_NEAR(displacement("W"), read("hydrostatics", "draught_m", draught("W"), "displacement_sw_t"), 1.0);
    // The tropical fresh line lies inside the hydrostatic table.
    EXPECT_LE(draught("TF"), ship_b().hydrostatics()->printed_range("draught_m").second);
}

TEST(ShipBWindProfile, AreaShrinksAsSheLoadsAndTheMomentIsAreaTimesLever)
{
    const auto wind = table("wind_profile_data");
    EXPECT_EQ(*wind->argument(), "draught_m");
    for (std::size_t r = 0; r < wind->size(); ++r) {
        const double area = num(*wind, r, "profile_area_above_wl_m2");
        const double lever = num(*wind, r, "lever_m");
        // Within the rounding of the area to whole square metres and of the lever to millimetres.
        EXPECT_NEAR(num(*wind, r, "moment_from_centre_of_underwater_part_m3"), area * lever,
                    0.5 + 0.5 * lever + 0.0005 * area);
        // The lever runs from half the draught below the waterline to the
        // centroid of the windage, above the deck's height over the water.
        EXPECT_GT(lever, 0.5 * num(*wind, r, "draught_m") + (18.0 - num(*wind, r, "draught_m")) / 2.0);
        if (r > 0) {
            EXPECT_LT(area, num(*wind, r - 1, "profile_area_above_wl_m2"));
        }
    }
}
