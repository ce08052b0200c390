// The shipped tables of Ship A and the two teaching sheets, read through the
// data layer as the solvers read them: the figures the books are known by,
// the known misprints with the neighbours that make each fit true, and the
// physics a candidate can check between columns (TPC against the change of
// displacement, fresh water against salt, KM = KB + BM, KN against KM at
// small heels, LCB moving towards the LCF, max KG below KM), and the tables
// judged against each other: the maximum KG at the limit of the intact
// criteria as the engine's criteria solver judges it on the book's own
// tables, the grain maximum VCG never above it.
//
// The tables are written by tools/databooks/generate.py; a change to the
// generator that breaks one of these figures fails here.

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"
#include "support/support.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace stability;

namespace {

const std::vector<std::string> kShipATables = {
    "shipA_hydrostatics",
    "shipA_kn_values",
    "shipA_principal_dimensions",
    "shipA_tank_capacities",
    "shipA_cargo_storeroom_capacities",
    "shipA_freeboard_data",
    "shipA_angle_of_heel_data",
    "shipA_max_kg_imo",
    "shipA_grain_full_compartments",
    "shipA_grain_max_permissible_heeling_moments",
    "shipA_grain_max_vcg",
    "shipA_grain_vhm_partly_filled_tweendecks",
};

const std::vector<std::string> kSheetTables = {"dududeraz_hydrostatics", "virovodazi_hydrostatics"};

// The columns of these tables that hold names rather than figures.
const std::set<std::string> kTextColumns = {"item",   "unit",       "tank", "liquid",     "compartment",
                                            "frames", "mark",       "season", "water",    "space_type",
                                            "tween_deck", "note"};

constexpr double kPi = 3.14159265358979323846;
double sin_deg(double deg) { return std::sin(deg * kPi / 180.0); }
double tan_deg(double deg) { return std::tan(deg * kPi / 180.0); }

const TableStore& shipped()
{
    static TableStore store(testsupport::source_data_dir());
    return store;
}

std::shared_ptr<const Table> table(const std::string& name) { return shipped().load(name); }

double number(const Table& t, std::size_t row, std::string_view column)
{
    std::optional<double> value = cell_number(t.cell(row, column));
    if (!value) {
        ADD_FAILURE() << t.name() << " row " << row << " " << column << " holds no number";
        return 0.0;
    }
    return *value;
}

std::vector<double> numbers(const Table& t, std::string_view column)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        out.push_back(number(t, i, column));
    }
    return out;
}

// A column's value entered on `argument`, at full precision or in the
// examiner's rounded view.
double read(const Table& t, std::string_view argument, double value, const std::string& column, bool exact = true)
{
    Lookup lookup = t.interpolate(argument, value, {column});
    std::optional<double> result = lookup.get(column, exact);
    EXPECT_TRUE(result.has_value()) << t.name() << " " << column << " at " << argument << "=" << value;
    return result.value_or(0.0);
}

std::string text(const Table& t, std::size_t row, std::string_view column)
{
    const Cell cell = t.cell(row, column);
    if (const auto* s = std::get_if<std::string>(&cell)) {
        return *s;
    }
    return {};
}

// The cells of a table file as written, row by row (these files quote nothing).
std::vector<std::vector<std::string>> raw_cells(const std::string& name)
{
    std::ifstream in(testsupport::source_data_dir() / (name + ".csv"), std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) {
            cells.push_back(cell);
        }
        if (!line.empty() && line.back() == ',') {
            cells.emplace_back();
        }
        rows.push_back(cells);
    }
    return rows;
}

int written_decimals(const std::string& cell)
{
    const auto point = cell.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(cell.size() - point - 1);
}

// Whether the engine's criteria solver finds Ship A meeting the intact
// criteria at displacement `w` and a KG of `kg`, the book giving KM, KN and the
// flooding angle (the full-precision chain, under the Load Line Rules).
bool complies(double w, double kg)
{
    static const bool on_the_shipped_data = (set_data_dir(testsupport::source_data_dir()), true);
    (void)on_the_shipped_data;
    const Json results = solve("P-GZ-CRIT", {{"ship", "A"}, {"displacement_t", w}, {"kg_m", kg}});
    return results.at("complies_bool").get<bool>();
}

// Whether the grain criteria find Ship A's righting curve alone (the least
// heeling moment, a tonne metre) meeting the residual area at `w` and a VCG of `vcg`.
bool grain_area_met(double w, double vcg)
{
    static const bool on_the_shipped_data = (set_data_dir(testsupport::source_data_dir()), true);
    (void)on_the_shipped_data;
    const Json results = solve("P-GRAIN-KN", {{"ship", "A"}, {"displacement_t", w}, {"kg_m", vcg},
                                              {"total_vhm_m4", 1.0}, {"sf_m3_per_t", 1.0}});
    return results.value("complies_area", "") == "yes";
}

}  // namespace

// ---------------------------------------------------------------------------
// The files

TEST(ShipADataBook, EveryTableIsShippedAndFoundByItsBook)
{
    const std::vector<std::string> available = shipped().available();
    for (const auto& name : kShipATables) {
        EXPECT_NE(std::find(available.begin(), available.end(), name), available.end()) << name;
    }
    for (const auto& name : kSheetTables) {
        EXPECT_NE(std::find(available.begin(), available.end(), name), available.end()) << name;
    }
    std::vector<std::string> sorted = kShipATables;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shipped().book("A").tables(), sorted);
    EXPECT_EQ(shipped().book("A").hydrostatics()->name(), "shipA_hydrostatics");
    EXPECT_EQ(shipped().book("A").kn_values()->name(), "shipA_kn_values");
    EXPECT_EQ(shipped().book("dududeraz").hydrostatics()->name(), "dududeraz_hydrostatics");
    EXPECT_EQ(shipped().book("oow").table("hydrostatics", "virovodazi")->name(), "virovodazi_hydrostatics");
}

TEST(ShipADataBook, FilesFollowTheTableFormat)
{
    const std::regex header_name("^[a-z][a-z0-9_.]*$");
    std::vector<std::string> names = kShipATables;
    names.insert(names.end(), kSheetTables.begin(), kSheetTables.end());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto t = table(name);
        ASSERT_GT(t->size(), 0u);
        for (const auto& column : t->columns()) {
            EXPECT_TRUE(std::regex_match(column, header_name)) << column;
            const bool numeric = std::find(t->numeric_columns().begin(), t->numeric_columns().end(), column) !=
                                 t->numeric_columns().end();
            // A figure column holds numbers or blanks only; a name column only names.
            EXPECT_EQ(numeric, kTextColumns.count(column) == 0) << column;
        }
        // A numeric argument runs strictly one way with no value repeated.
        const std::string argument = *t->argument();
        if (kTextColumns.count(argument) == 0) {
            const std::vector<double> xs = numbers(*t, argument);
            const bool up = xs.size() > 1 && xs[1] > xs[0];
            for (std::size_t i = 1; i < xs.size(); ++i) {
                EXPECT_TRUE(up ? xs[i] > xs[i - 1] : xs[i] < xs[i - 1]) << argument << " row " << i;
            }
        }
        // Every number of a column is written with the same decimals (the
        // one misprint "7.58" in a whole-number column excepted).
        const auto rows = raw_cells(name);
        ASSERT_EQ(rows.size(), t->size() + 1);
        for (std::size_t j = 0; j < rows[0].size(); ++j) {
            if (kTextColumns.count(rows[0][j])) {
                continue;
            }
            std::set<int> seen;
            for (std::size_t i = 1; i < rows.size(); ++i) {
                const std::string& cell = rows[i][j];
                if (!cell.empty() && !(name == "shipA_grain_vhm_partly_filled_tweendecks" && cell == "7.58")) {
                    seen.insert(written_decimals(cell));
                }
            }
            EXPECT_LE(seen.size(), 1u) << rows[0][j];
        }
    }
}

// ---------------------------------------------------------------------------
// Hydrostatics

TEST(ShipAHydrostatics, BuiltInExampleFiguresComeFromTheTable)
{
    const auto t = table("shipA_hydrostatics");
    // The third lookup of the final-draughts example: 21789 t gives 10.000 m and LCB 68.71 m.
    Lookup final_row = t->interpolate("displacement_sw_t", 21789.0, {"draught_m", "lcb_foap_m"});
    EXPECT_TRUE(final_row.on_printed_row);
    EXPECT_NEAR(*final_row.get("draught_m", true), 10.0, 0.002);
    EXPECT_DOUBLE_EQ(*final_row.get("draught_m"), 10.0);
    const double lcb = *final_row.get("lcb_foap_m", true);
    EXPECT_GE(lcb, 68.705);
    EXPECT_LE(lcb, 68.715);
    EXPECT_NEAR(lcb - 67.61795, 1.092, 0.005);
    // The example's initial displacement lies inside the printed range.
    EXPECT_NO_THROW(t->interpolate("displacement_sw_t", 21189.0, {"lcb_foap_m", "mctc_sw_tm_per_cm"}));
    EXPECT_EQ(t->printed_range("draught_m"), (std::pair<double, double>{1.6, 10.0}));
    EXPECT_DOUBLE_EQ(number(*t, 0, "draught_m"), 10.0);  // printed deepest first
    EXPECT_EQ(t->decimals_of("draught_m"), 3);
}

TEST(ShipAHydrostatics, SummerFiguresAndPrintedDecimals)
{
    const auto t = table("shipA_hydrostatics");
    EXPECT_DOUBLE_EQ(read(*t, "draught_m", 8.867, "displacement_sw_t", false), 19006.0);
    EXPECT_DOUBLE_EQ(read(*t, "draught_m", 8.867, "tpc_sw_t_per_cm", false), 24.28);
    EXPECT_DOUBLE_EQ(read(*t, "draught_m", 8.867, "cb", false), 0.7437);
    // 19006 / (4 x 24.28) = 196 mm of fresh water allowance.
    EXPECT_EQ(std::lround(19006.0 / (4.0 * 24.28)), 196);
    EXPECT_EQ(t->decimals_of("kmt_m"), 2);
    EXPECT_EQ(t->decimals_of("kb_m"), 2);
    EXPECT_EQ(t->decimals_of("displacement_sw_t"), 0);
    EXPECT_EQ(t->decimals_of("mctc_sw_tm_per_cm"), 1);
    EXPECT_EQ(t->decimals_of("lcf_foap_m"), 2);
    // Below Ship B's lightest printed displacement, so one book covers a condition.
    const double heaviest = t->printed_range("displacement_sw_t").second;
    EXPECT_LT(heaviest, 24000.0);
    if (shipped().contains("shipB_hydrostatics")) {
        EXPECT_LT(heaviest, table("shipB_hydrostatics")->printed_range("displacement_sw_t").first);
    }
}

TEST(ShipAHydrostatics, CentreOfFlotationCrossesMidshipsNearFivePointSix)
{
    const auto t = table("shipA_hydrostatics");
    const double midships = 137.5 / 2.0;
    EXPECT_GT(read(*t, "draught_m", 5.5, "lcf_foap_m"), midships);
    EXPECT_LT(read(*t, "draught_m", 5.7, "lcf_foap_m"), midships);
    EXPECT_NEAR(read(*t, "draught_m", 5.6, "lcf_foap_m"), midships, 0.02);
    // At the light docking draughts LCF and LBP - LCF differ by up to 3 per cent.
    for (double d : {1.6, 2.0, 2.5, 3.0, 4.0}) {
        const double lcf = read(*t, "draught_m", d, "lcf_foap_m");
        EXPECT_LE((2.0 * lcf - 137.5) / lcf, 0.030) << d;
    }
    const double lightest = read(*t, "draught_m", 1.6, "lcf_foap_m");
    EXPECT_GE((2.0 * lightest - 137.5) / lightest, 0.028);
}

TEST(ShipAHydrostatics, ColumnsAgreeWithEachOther)
{
    // The three hydrostatic tables that print salt and fresh columns, or TPC per row.
    struct Sheet {
        std::string name;
        bool fresh_mctc;
    };
    for (const Sheet& sheet : {Sheet{"shipA_hydrostatics", true}, Sheet{"dududeraz_hydrostatics", false},
                               Sheet{"virovodazi_hydrostatics", false}}) {
        SCOPED_TRACE(sheet.name);
        const auto t = table(sheet.name);
        const auto d = numbers(*t, "draught_m");
        const auto w = numbers(*t, "displacement_sw_t");
        const auto tpc = numbers(*t, "tpc_sw_t_per_cm");
        const std::string km_column = t->resolve_column("km_m");
        const auto km = numbers(*t, km_column);
        const auto kb = numbers(*t, "kb_m");
        for (std::size_t i = 0; i + 1 < d.size(); ++i) {
            // The change of displacement between rows is the mean TPC times the centimetres.
            const double cm = (d[i + 1] - d[i]) * 100.0;
            EXPECT_NEAR(w[i + 1] - w[i], 0.5 * (tpc[i] + tpc[i + 1]) * cm, 1.5) << d[i];
            EXPECT_GT(km[i] - kb[i], 0.0) << d[i];
        }
        // KM is smooth: its second differences are small and it has one minimum.
        int turns = 0;
        for (std::size_t i = 1; i + 1 < km.size(); ++i) {
            EXPECT_LE(std::abs(km[i + 1] - 2.0 * km[i] + km[i - 1]), 0.35) << d[i];
            if ((km[i] - km[i - 1]) * (km[i + 1] - km[i]) < 0.0) {
                ++turns;
            }
        }
        EXPECT_LE(turns, 1);
        if (t->has_column("displacement_fw_t") && !t->is_derived("displacement_fw_t")) {
            const auto fw = numbers(*t, "displacement_fw_t");
            for (std::size_t i = 0; i < d.size(); ++i) {
                EXPECT_NEAR(fw[i], w[i] / 1.025, 1.0) << d[i];
            }
        }
        if (sheet.fresh_mctc) {
            const auto tpc_fw = numbers(*t, "tpc_fw_t_per_cm");
            const auto mctc = numbers(*t, "mctc_sw_tm_per_cm");
            const auto mctc_fw = numbers(*t, "mctc_fw_tm_per_cm");
            for (std::size_t i = 0; i < d.size(); ++i) {
                EXPECT_NEAR(tpc_fw[i], tpc[i] / 1.025, 0.0101) << d[i];
                EXPECT_NEAR(mctc_fw[i], mctc[i] / 1.025, 0.101) << d[i];
            }
        }
        // MCTC rises with the draught.
        const auto mctc = numbers(*t, t->resolve_column("mctc_sw_tm_per_cm"));
        for (std::size_t i = 0; i + 1 < d.size(); ++i) {
            EXPECT_GT((mctc[i + 1] - mctc[i]) * (d[i + 1] - d[i]), 0.0) << d[i];
        }
    }
}

TEST(ShipAHydrostatics, BuoyancyCentreMovesTowardsTheFlotationCentre)
{
    // LCB = integral of Aw x LCF dz / V, so dLCB/dT has the sign of LCF - LCB.
    const auto t = table("shipA_hydrostatics");
    const auto d = numbers(*t, "draught_m");
    const auto lcb = numbers(*t, "lcb_foap_m");
    const auto lcf = numbers(*t, "lcf_foap_m");
    for (std::size_t i = 0; i + 1 < d.size(); ++i) {
        const double dlcb = (lcb[i + 1] - lcb[i]) / (d[i + 1] - d[i]);
        const double pull = 0.5 * (lcf[i] + lcf[i + 1] - lcb[i] - lcb[i + 1]);
        EXPECT_TRUE(dlcb * pull >= 0.0 || std::abs(lcb[i + 1] - lcb[i]) <= 0.01) << d[i];
    }
}

TEST(ShipAHydrostatics, MomentToChangeTrimIsOfTheWaterplaneInertia)
{
    // MCTC = 1.025 I_L / (100 L). The book prints no I_L, so check the waterplane's
    // longitudinal inertia that the MCTC implies against its area: I_L = k Aw L^2 / 12,
    // with k rising with the draught within the band of ships' waterplanes.
    for (const auto& [name, lbp] : std::vector<std::pair<std::string, double>>{
             {"shipA_hydrostatics", 137.5}, {"dududeraz_hydrostatics", 110.0}, {"virovodazi_hydrostatics", 150.0}}) {
        SCOPED_TRACE(name);
        const auto t = table(name);
        const auto range = t->printed_range("draught_m");
        double previous = 0.0;
        for (double d = range.first; d <= range.second + 1e-9; d += 0.5) {
            const double aw = read(*t, "draught_m", d, "tpc_sw_t_per_cm") * 100.0 / 1.025;
            const double il = read(*t, "draught_m", d, "mctc_sw_tm_per_cm") * 100.0 * lbp / 1.025;
            const double k = il / (aw * lbp * lbp / 12.0);
            EXPECT_GT(k, 0.55) << d;
            EXPECT_LT(k, 0.85) << d;
            EXPECT_GT(k, previous - 0.002) << d;
            previous = k;
        }
    }
}

// ---------------------------------------------------------------------------
// Cross curves, heel angles and maximum KG

TEST(ShipAKnValues, EnteredOnDisplacementFromTwelveDegrees)
{
    const auto t = table("shipA_kn_values");
    EXPECT_EQ(*t->argument(), "displacement_t");
    const auto angles = t->column_key_values("kn_");
    ASSERT_FALSE(angles.empty());
    EXPECT_DOUBLE_EQ(angles.items().front().second, 12.0);
    for (double a : {20.0, 30.0, 40.0}) {
        EXPECT_TRUE(std::any_of(angles.begin(), angles.end(), [a](const auto& kv) { return kv.second == a; })) << a;
    }
    for (std::size_t i = 1; i < angles.size(); ++i) {
        EXPECT_GT(angles.items()[i].second, angles.items()[i - 1].second);
    }
    EXPECT_EQ(t->decimals_of("kn_12deg_m"), 2);
    // Every row rises with heel to 40 degrees.
    for (std::size_t i = 0; i < t->size(); ++i) {
        EXPECT_LT(number(*t, i, "kn_12deg_m"), number(*t, i, "kn_20deg_m"));
        EXPECT_LT(number(*t, i, "kn_20deg_m"), number(*t, i, "kn_30deg_m"));
        EXPECT_LT(number(*t, i, "kn_30deg_m"), number(*t, i, "kn_40deg_m"));
    }
}

TEST(ShipAKnValues, SmallAngleKnAgreesWithTheMetacentre)
{
    // Wall-sided at 12 degrees (the bilge of the high side still under water and
    // the deck edge of the low side still dry), KN(12) = sin 12 (KM + BM tan^2 12 / 2).
    const auto kn = table("shipA_kn_values");
    const auto hydro = table("shipA_hydrostatics");
    const auto heel = table("shipA_angle_of_heel_data");
    const auto range = hydro->printed_range("displacement_sw_t");
    for (std::size_t i = 0; i < kn->size(); ++i) {
        const double w = number(*kn, i, "displacement_t");
        if (w < range.first || w > range.second ||
            read(*heel, "displacement_t", w, "angle_deck_edge_immersion_deg") < 13.0 ||
            read(*hydro, "displacement_sw_t", w, "draught_m") < 2.0 + 20.45 / 2.0 * tan_deg(12.0)) {
            continue;
        }
        const double km = read(*hydro, "displacement_sw_t", w, "kmt_m");
        const double bm = km - read(*hydro, "displacement_sw_t", w, "kb_m");
        const double wall_sided = sin_deg(12.0) * (km + 0.5 * bm * tan_deg(12.0) * tan_deg(12.0));
        EXPECT_NEAR(number(*kn, i, "kn_12deg_m"), wall_sided, 0.025) << w;
    }
}

TEST(ShipAStabilityLimits, MaxKgAndHeelAnglesArePhysical)
{
    const auto maxkg = table("shipA_max_kg_imo");
    const auto hydro = table("shipA_hydrostatics");
    const auto range = hydro->printed_range("displacement_sw_t");
    EXPECT_EQ(*maxkg->argument(), "displacement_t");
    for (std::size_t i = 0; i < maxkg->size(); ++i) {
        const double w = number(*maxkg, i, "displacement_t");
        if (w < range.first || w > range.second) {
            continue;
        }
        const double km = read(*hydro, "displacement_sw_t", w, "kmt_m");
        EXPECT_LE(number(*maxkg, i, "max_kg_m"), km - 0.15 + 0.01) << w;
    }
    const auto heel = table("shipA_angle_of_heel_data");
    for (std::size_t i = 0; i < heel->size(); ++i) {
        const double deck = number(*heel, i, "angle_deck_edge_immersion_deg");
        EXPECT_GT(number(*heel, i, "angle_of_flooding_deg"), deck);
        if (i > 0) {
            EXPECT_LT(deck, number(*heel, i - 1, "angle_deck_edge_immersion_deg"));
            EXPECT_LT(number(*heel, i, "wind_moment_tm"), number(*heel, i - 1, "wind_moment_tm"));
        }
    }
    // About 16 degrees to the deck edge at the summer displacement.
    EXPECT_NEAR(read(*heel, "displacement_t", 19006.0, "angle_deck_edge_immersion_deg"), 16.3, 0.5);
}

TEST(ShipAStabilityLimits, MaxKgIsTheLimitOfTheIntactCriteriaOnTheBooksOwnKn)
{
    // The criteria solver passes the KG the table prints at that displacement
    // and fails a KG one centimetre higher, but at the two rows set a
    // centimetre lower so that the straight line to a neighbour stays inside
    // the criteria; below her 4430 t lightship it judges no condition at all.
    const std::set<double> lowered_for_the_line = {17000.0, 19000.0};
    const auto maxkg = table("shipA_max_kg_imo");
    const auto hydro = table("shipA_hydrostatics");
    const auto range = hydro->printed_range("displacement_sw_t");
    int judged = 0;
    for (std::size_t i = 0; i < maxkg->size(); ++i) {
        const double w = number(*maxkg, i, "displacement_t");
        if (w < std::max(range.first, 4430.0) || w > range.second) {
            continue;
        }
        const double kg = number(*maxkg, i, "max_kg_m");
        const double above = lowered_for_the_line.count(w) ? 0.02 : 0.01;
        EXPECT_TRUE(complies(w, kg + above - 0.01)) << w;
        EXPECT_FALSE(complies(w, kg + above)) << w;
        ++judged;
    }
    EXPECT_GE(judged, 35);
}

TEST(ShipAStabilityLimits, DeepMaxKgLevelsOffAndFallsGently)
{
    // Loaded, the book asks a GM of a few decimetres: past 16500 t the limit no
    // longer rises with KM (by no more than the 0.02 m the centimetre rows
    // step by to 18000 t, where the area to 30 degrees governs, and not at all
    // beyond), falls at most 0.25 m per 500 t, and
    // still admits the grain criteria's KM - 0.30 at 17500 t.
    const auto maxkg = table("shipA_max_kg_imo");
    const auto hydro = table("shipA_hydrostatics");
    const double summer = 19006.0;
    const double gm_summer = read(*hydro, "displacement_sw_t", summer, "kmt_m") -
                             read(*maxkg, "displacement_t", summer, "max_kg_m");
    EXPECT_GE(gm_summer, 0.15);
    EXPECT_LE(gm_summer, 0.50);
    for (std::size_t i = 1; i < maxkg->size(); ++i) {
        const double w = number(*maxkg, i, "displacement_t");
        if (w <= 16500.0) {
            continue;
        }
        const double fall = number(*maxkg, i - 1, "max_kg_m") - number(*maxkg, i, "max_kg_m");
        EXPECT_GE(fall, w > 18000.0 ? 0.0 : -0.02 - 1e-9) << w;
        EXPECT_LE(fall, 0.25 * (w - number(*maxkg, i - 1, "displacement_t")) / 500.0 + 1e-9) << w;
    }
    EXPECT_GE(read(*maxkg, "displacement_t", 17500.0, "max_kg_m"),
              read(*hydro, "displacement_sw_t", 17500.0, "kmt_m") - 0.30 - 1e-9);
}

// ---------------------------------------------------------------------------
// Principal dimensions, freeboard, tanks and cargo spaces

TEST(ShipAParticulars, PrincipalDimensionsAndFreeboardMarks)
{
    const auto dims = table("shipA_principal_dimensions");
    std::map<std::string, double> item;
    for (std::size_t i = 0; i < dims->size(); ++i) {
        item[text(*dims, i, "item")] = number(*dims, i, "value");
    }
    EXPECT_EQ(dims->decimals_of("value"), 3);
    EXPECT_DOUBLE_EQ(item.at("lbp"), 137.5);
    EXPECT_DOUBLE_EQ(item.at("breadth_moulded"), 20.45);
    EXPECT_DOUBLE_EQ(item.at("summer_load_draught"), 8.867);
    EXPECT_DOUBLE_EQ(item.at("summer_load_displacement"), 19006.0);
    EXPECT_DOUBLE_EQ(item.at("light_lcg_foap"), 61.665);
    EXPECT_TRUE(item.count("depth_moulded") && item.count("light_displacement") && item.count("light_kg"));
    // Cb = V / (L B d) = 0.7437 at the summer draught.
    EXPECT_NEAR(19006.0 / 1.025 / (137.5 * item.at("breadth_moulded") * 8.867), 0.7437, 0.00005);
    // "Eight metres of lever, 165 cm of trim": light W x 8.015 / MCTC at a loaded draught.
    const double mctc = read(*table("shipA_hydrostatics"), "draught_m", 8.867, "mctc_sw_tm_per_cm");
    EXPECT_NEAR(item.at("light_displacement") * (69.68 - 61.665) / mctc, 165.0, 2.0);

    const auto fb = table("shipA_freeboard_data");
    std::map<std::string, std::size_t> mark;
    for (std::size_t i = 0; i < fb->size(); ++i) {
        mark[text(*fb, i, "mark")] = i;
    }
    const double s = number(*fb, mark.at("S"), "draught_m");
    EXPECT_DOUBLE_EQ(s, 8.867);
    EXPECT_DOUBLE_EQ(number(*fb, mark.at("S"), "displacement_t"), 19006.0);
    EXPECT_NEAR(number(*fb, mark.at("F"), "draught_m") - s, 0.196, 1e-9);
    EXPECT_NEAR(number(*fb, mark.at("T"), "draught_m") - s, 0.185, 1e-9);
    EXPECT_NEAR(s - number(*fb, mark.at("W"), "draught_m"), 0.185, 1e-9);
    EXPECT_NEAR(number(*fb, mark.at("TF"), "draught_m") - number(*fb, mark.at("T"), "draught_m"), 0.196, 1e-9);
    for (const auto& [name, row] : mark) {
        EXPECT_NEAR(number(*fb, row, "freeboard_mm") + 1000.0 * number(*fb, row, "draught_m"),
                    number(*fb, mark.at("S"), "freeboard_mm") + 1000.0 * s, 0.5)
            << name;
    }
}

TEST(ShipATanks, NamesCapacitiesAndCentroidsServeTheSolvers)
{
    const auto t = table("shipA_tank_capacities");
    const std::regex fore(R"(fore\s*peak|f\.?\s*p\.?\s*(tk|tank|$))", std::regex::icase);
    const std::regex after(R"(aft(er)?\s*peak|a\.?\s*p\.?\s*(tk|tank|$))", std::regex::icase);
    std::vector<std::string> fores, afters, names;
    for (std::size_t i = 0; i < t->size(); ++i) {
        const std::string name = text(*t, i, "tank");
        names.push_back(name);
        if (std::regex_search(name, fore)) {
            fores.push_back(name);
            EXPECT_GT(number(*t, i, "lcg_foap_m"), 128.0);
        }
        if (std::regex_search(name, after)) {
            afters.push_back(name);
            EXPECT_LT(number(*t, i, "lcg_foap_m"), 8.0);
        }
        EXPECT_GE(number(*t, i, "tcg_from_centreline_m"), 0.0) << name;
        EXPECT_GT(number(*t, i, "free_surface_moment_of_inertia_m4"), 0.0) << name;
        EXPECT_GT(number(*t, i, "capacity_m3"), 0.0) << name;
    }
    EXPECT_EQ(fores, std::vector<std::string>{"Fore Peak"});
    EXPECT_EQ(afters, std::vector<std::string>{"After Peak"});
    for (const char* name : {"No. 2 D.B. tank centre", "No. 3 D.B. tank centre"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // Only a port and starboard pair share a capacity (within 0.5 m3), and the pair
    // agrees in every figure but the side.
    int pairs = 0;
    for (std::size_t i = 0; i < t->size(); ++i) {
        for (std::size_t j = i + 1; j < t->size(); ++j) {
            if (std::abs(number(*t, i, "capacity_m3") - number(*t, j, "capacity_m3")) > 0.5) {
                continue;
            }
            const std::string a = names[i], b = names[j];
            EXPECT_EQ(a.substr(0, a.rfind(' ')), b.substr(0, b.rfind(' '))) << a << " / " << b;
            EXPECT_EQ(a.substr(a.rfind(' ') + 1), "port");
            EXPECT_EQ(b.substr(b.rfind(' ') + 1), "starboard");
            EXPECT_DOUBLE_EQ(number(*t, i, "tcg_from_centreline_m"), number(*t, j, "tcg_from_centreline_m"));
            EXPECT_DOUBLE_EQ(number(*t, i, "free_surface_moment_of_inertia_m4"),
                             number(*t, j, "free_surface_moment_of_inertia_m4"));
            ++pairs;
        }
    }
    EXPECT_GE(pairs, 3);
}

TEST(ShipACargoSpaces, StoreroomAndGrainTablesAgree)
{
    const auto spaces = table("shipA_cargo_storeroom_capacities");
    const auto grain = table("shipA_grain_full_compartments");
    std::map<std::string, std::pair<double, double>> by_name;
    for (std::size_t i = 0; i < spaces->size(); ++i) {
        if (cell_number(spaces->cell(i, "grain_capacity_m3"))) {
            by_name[text(*spaces, i, "compartment")] = {number(*spaces, i, "grain_capacity_m3"),
                                                        number(*spaces, i, "kg_m")};
        }
    }
    std::set<int> holds;
    for (std::size_t i = 0; i < grain->size(); ++i) {
        const std::string type = text(*grain, i, "space_type");
        const int n = static_cast<int>(number(*grain, i, "number"));
        const std::string name = "No. " + std::to_string(n) + (type == "hold" ? " Hold" : " Tween Deck");
        ASSERT_TRUE(by_name.count(name)) << name;
        EXPECT_DOUBLE_EQ(by_name[name].first, number(*grain, i, "grain_capacity_m3")) << name;
        EXPECT_DOUBLE_EQ(by_name[name].second, number(*grain, i, "kg_m")) << name;
        if (type == "hold") {
            holds.insert(n);
        }
        EXPECT_EQ(grain->decimals_of("grain_capacity_m3"), 0);
    }
    EXPECT_EQ(holds, (std::set<int>{1, 2, 3, 4, 5}));
}

// ---------------------------------------------------------------------------
// Grain tables and their misprints

TEST(ShipAGrainMoments, MisprintsAreKeptAndStandOffTheirNeighbours)
{
    const auto t = table("shipA_grain_max_permissible_heeling_moments");
    ASSERT_EQ(t->errata().size(), 3u);
    for (double w : {12000.0, 14000.0, 19000.0}) {
        EXPECT_TRUE(t->find_row_index("displacement_t", w).has_value()) << w;
    }
    const auto vcgs = t->column_key_values("max_heeling_moment_tm_at_virtual_vcg_");
    for (double v : {5.9, 6.3, 7.0}) {
        EXPECT_TRUE(std::any_of(vcgs.begin(), vcgs.end(), [v](const auto& kv) { return same_value(kv.second, v); }));
    }
    auto column_at = [&](double v) {
        for (const auto& [name, key] : vcgs) {
            if (same_value(key, v)) {
                return name;
            }
        }
        return std::string{};
    };
    std::set<std::pair<std::size_t, std::string>> misprinted;
    for (const Erratum& e : t->errata()) {
        SCOPED_TRACE(e.column);
        std::vector<std::size_t> hits;
        for (std::size_t i = 0; i < t->size(); ++i) {
            if (e.matches_row(t->row(i))) {
                hits.push_back(i);
            }
        }
        ASSERT_EQ(hits.size(), 1u);
        const std::size_t i = hits[0];
        misprinted.insert({i, e.column});
        EXPECT_DOUBLE_EQ(number(*t, i, e.column), e.printed.get<double>());
        const double v = vcgs.at(e.column);
        // The cells either side along the row and down the column agree with
        // each other and not with the printed figure.
        const double along = 0.5 * (number(*t, i, column_at(v - 0.1)) + number(*t, i, column_at(v + 0.1)));
        const double down = 0.5 * (number(*t, i - 1, e.column) + number(*t, i + 1, e.column));
        EXPECT_NEAR(along, down, 0.05 * along);
        EXPECT_GT(std::abs(e.printed.get<double>() - along), 0.05 * along);
        // A lookup on the row warns that the printed value is kept.
        Lookup lookup = t->interpolate("displacement_t", number(*t, i, "displacement_t"), {e.column});
        ASSERT_EQ(lookup.warnings.size(), 1u);
        EXPECT_EQ(lookup.warnings[0].rfind("printed value kept: " + t->name() + " " + e.column, 0), 0u);
    }
    // Along a row the moment falls as VCG rises, linearly in the rows where
    // the heel criterion governs throughout.
    int linear_rows = 0;
    for (std::size_t i = 0; i < t->size(); ++i) {
        bool linear = true;
        for (std::size_t k = 1; k + 1 < vcgs.size(); ++k) {
            const std::string& a = vcgs.items()[k - 1].first;
            const std::string& b = vcgs.items()[k].first;
            const std::string& c = vcgs.items()[k + 1].first;
            if (misprinted.count({i, a}) || misprinted.count({i, b}) || misprinted.count({i, c})) {
                continue;
            }
            if (number(*t, i, c) == 0.0) {
                continue;  // no moment meets the criteria there
            }
            EXPECT_GT(number(*t, i, a), number(*t, i, b)) << b;
            const double second = number(*t, i, a) - 2.0 * number(*t, i, b) + number(*t, i, c);
            linear = linear && std::abs(second) <= 2.0;
        }
        linear_rows += linear ? 1 : 0;
    }
    EXPECT_GE(linear_rows, 8);
}

TEST(ShipAGrainMaxVcg, NeverAllowsAGmBelowThirtyCentimetresNorAKgAboveTheMaximum)
{
    // Each row is the least of KM - 0.30, the VCG at which her righting
    // curve alone still meets the grain residual area and the intact
    // criteria's maximum KG, rounded down to the book's two decimals, with KM the lower of the
    // hydrostatics' reading at full precision (what the grain solvers use)
    // and at its printed decimals; the GM beside it is that KM less the row.
    const auto t = table("shipA_grain_max_vcg");
    const auto hydro = table("shipA_hydrostatics");
    const auto maxkg = table("shipA_max_kg_imo");
    EXPECT_TRUE(t->errata().empty());
    EXPECT_EQ(t->decimals_of("max_vcg_m"), 2);
    EXPECT_EQ(t->decimals_of("corresponding_gm_m"), 3);
    const int km_decimals = hydro->decimals_of("kmt_m");
    int by_max_kg = 0, by_area = 0;
    for (std::size_t i = 0; i < t->size(); ++i) {
        const double w = number(*t, i, "displacement_t");
        SCOPED_TRACE(w);
        const double vcg = number(*t, i, "max_vcg_m");
        const double km_full = read(*hydro, "displacement_sw_t", w, "kmt_m");
        const double km = std::min(km_full, round_half_up(km_full, km_decimals));
        const double limit = read(*maxkg, "displacement_t", w, "max_kg_m");
        // The grain criteria's GM on either KM, and the intact maximum.
        EXPECT_GE(km_full - vcg, 0.30 - 1e-9);
        EXPECT_GE(round_half_up(km_full, km_decimals) - vcg, 0.30 - 1e-9);
        EXPECT_LE(vcg, limit + 1e-9);
        EXPECT_TRUE(grain_area_met(w, vcg));
        // ... and no centimetre lower than they need.
        const bool area_governs = !grain_area_met(w, vcg + 0.01);
        if (!area_governs) {
            EXPECT_GT(vcg + 0.01, std::min(km - 0.30, limit) + 1e-9);
        } else {
            ++by_area;
        }
        EXPECT_NEAR(number(*t, i, "corresponding_gm_m"), km - vcg, 0.0005 + 1e-9);
        if (vcg < km - 0.30 - 0.01) {
            ++by_max_kg;
        }
    }
    // Deep, the residual area governs (the summer displacement among them),
    // and deeper still the maximum KG.
    EXPECT_GE(by_max_kg, 5);
    EXPECT_GE(by_area, 3);
    const auto deepest = t->find_row_index("displacement_t", 21500.0);
    ASSERT_TRUE(deepest.has_value());
    EXPECT_DOUBLE_EQ(number(*t, *deepest, "max_vcg_m"), read(*maxkg, "displacement_t", 21500.0, "max_kg_m"));
    EXPECT_FALSE(grain_area_met(19000.0, number(*t, *t->find_row_index("displacement_t", 19000.0), "max_vcg_m") + 0.01));
}

TEST(ShipAGrainTweenDecks, UllageForMaximumRowsAndTheMisprintedVolume)
{
    const auto t = table("shipA_grain_vhm_partly_filled_tweendecks");
    ASSERT_EQ(t->errata().size(), 1u);
    EXPECT_EQ(t->decimals_of("volume_of_grain_m3"), 2);
    std::map<std::string, std::vector<std::size_t>> decks;
    for (std::size_t i = 0; i < t->size(); ++i) {
        decks[text(*t, i, "tween_deck")].push_back(i);
    }
    ASSERT_TRUE(decks.count("No. 3 Tween Deck"));
    for (const auto& [deck, rows] : decks) {
        SCOPED_TRACE(deck);
        std::optional<std::size_t> max_row;
        double largest = 0.0;
        std::size_t largest_row = 0;
        for (std::size_t i : rows) {
            if (text(*t, i, "note") == "max_vhm") {
                EXPECT_FALSE(max_row.has_value());
                max_row = i;
                continue;
            }
            EXPECT_TRUE(is_blank(t->cell(i, "note")));
            if (number(*t, i, "volumetric_heeling_moment_m4") > largest) {
                largest = number(*t, i, "volumetric_heeling_moment_m4");
                largest_row = i;
            }
        }
        ASSERT_TRUE(max_row.has_value());
        // The "ullage for maximum" row repeats the printed row of the largest moment.
        EXPECT_DOUBLE_EQ(number(*t, *max_row, "ullage_m"), number(*t, largest_row, "ullage_m"));
        EXPECT_DOUBLE_EQ(number(*t, *max_row, "volumetric_heeling_moment_m4"), largest);
        EXPECT_DOUBLE_EQ(number(*t, *max_row, "kg_of_grain_m"), number(*t, largest_row, "kg_of_grain_m"));
        const double volume = number(*t, *max_row, "volume_of_grain_m3");
        if (deck == "No. 3 Tween Deck") {
            EXPECT_DOUBLE_EQ(number(*t, largest_row, "ullage_m"), 3.0);
            EXPECT_DOUBLE_EQ(number(*t, largest_row, "volume_of_grain_m3"), 758.0);
            EXPECT_DOUBLE_EQ(volume, 7.58);
            EXPECT_TRUE(t->errata()[0].matches_row(t->row(*max_row)));
            EXPECT_FALSE(t->errata()[0].matches_row(t->row(largest_row)));
        } else {
            EXPECT_DOUBLE_EQ(volume, number(*t, largest_row, "volume_of_grain_m3"));
        }
        // Whole cubic metres everywhere but the misprint.
        for (std::size_t i : rows) {
            if (i != *max_row || deck != "No. 3 Tween Deck") {
                const double v = number(*t, i, "volume_of_grain_m3");
                EXPECT_DOUBLE_EQ(v, std::round(v));
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Teaching sheets

TEST(TeachingSheets, RangesColumnsAndDecimals)
{
    const auto dud = table("dududeraz_hydrostatics");
    EXPECT_EQ(dud->printed_range("draught_m"), (std::pair<double, double>{2.0, 8.0}));
    EXPECT_EQ(dud->columns(), (std::vector<std::string>{"draught_m", "displacement_sw_t", "displacement_fw_t",
                                                        "tpc_sw_t_per_cm", "mctc_sw_tm_per_cm", "kmt_m", "kb_m",
                                                        "lcb_foap_m", "lcf_foap_m"}));
    EXPECT_TRUE(dud->is_derived("mctc_fw_tm_per_cm"));
    EXPECT_EQ(dud->decimals_of("kmt_m"), 2);

    const auto viro = table("virovodazi_hydrostatics");
    EXPECT_EQ(viro->printed_range("draught_m"), (std::pair<double, double>{4.0, 11.0}));
    EXPECT_EQ(viro->resolve_column("mctc_sw_tm_per_cm"), "mctc_tm_per_cm");
    EXPECT_EQ(viro->resolve_column("kmt_m"), "km_m");
    EXPECT_EQ(viro->decimals_of("km_m"), 3);
    EXPECT_EQ(viro->decimals_of("kb_m"), 3);
    EXPECT_TRUE(viro->has_column("lcb_aft_of_midships_m"));
    EXPECT_TRUE(viro->has_column("lcf_aft_of_midships_m"));
    EXPECT_FALSE(viro->has_column("lcb_foap_m"));
    EXPECT_TRUE(viro->is_derived("displacement_fw_t"));
    // Aft of midships is positive aft: the LCF moves aft as she deepens.
    EXPECT_LT(number(*viro, 0, "lcf_aft_of_midships_m"), 0.0);
    EXPECT_GT(number(*viro, viro->size() - 1, "lcf_aft_of_midships_m"), 0.0);
    // A mean draught of 2 to 8 m is Dududeraz's, 8 to 11 m Virovodazi's.
    EXPECT_THROW(dud->interpolate("draught_m", 9.5), OutOfRangeError);
    EXPECT_NO_THROW(viro->interpolate("draught_m", 9.5));
    EXPECT_THROW(viro->interpolate("draught_m", 3.0), OutOfRangeError);
}
