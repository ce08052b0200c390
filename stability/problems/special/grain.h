#pragma once
// What the two grain solvers share: the grain loading table, the reading of
// the book's maximum permissible heeling moments, and the words of the heel
// verdict.
//
//   the loading table: w = volume / SF rounded to the decimals the volume was
//   printed with (at most two), KG = (initial moment + sum w Kg) / final W,
//   the volumetric heeling moments summed as printed (they already carry the
//   settling allowance);
//   the permissible moment: displacement first, each column rounded to a
//   whole t m, then the virtual VCG, rounded again; beyond the printed rows
//   the last two are extrapolated, with a note.

#include "stability/figures/figures.h"
#include "stability/figures/grain.h"
#include "stability/given/needs.h"
#include "stability/json.h"
#include "stability/problems/special/special_common.h"
#include "stability/ship/ship.h"
#include "stability/tables/table.h"
#include "stability/working.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stability::problems::special {

// The grain heeling moments from her book's tables of the holds: the
// stowage factor that turns them into tonnes.
inline constexpr given::Need GRAIN_TABLE_NEEDS[] = {{{&figures::grain_stowage_factor}}};
inline constexpr given::Route GRAIN_TABLE = {"the grain heeling moments from her book's tables", GRAIN_TABLE_NEEDS};

/// The book's table of a role, read straight by its full name when the book
/// has a single prefix (one look at the data folder instead of two); the
/// book's own role lookup, with its errors, otherwise.
std::shared_ptr<const Table> book_table(const Ship& ship, const std::string& role);

/// A cell of a book table's row by its column: its number (nothing when the
/// column is missing or the cell is blank), or its text (a number in its
/// shortest form; empty when missing).
std::optional<double> cell_at(const Table& table, std::size_t row, const std::string& column);
std::string cell_text(const Table& table, std::size_t row, const std::string& column);

/// Whether the question states `figure` under its main name, with a value
/// that is not null (a question that names its holds in `holds_full`, not in
/// `holds`).
bool states_under_main_name(const Json& given, const given::FigureDef& figure);

/// One row of the grain loading table.
struct GrainSpace {
    std::string name;
    double volume_m3 = 0.0;
    double kg_m = 0.0;
    double vhm_m4 = 0.0;
    std::string state;
    std::string source;
    /// The decimals the volume was written with.
    int volume_decimals = 0;
    /// The decimals the Kg was written with.
    int kg_decimals = 2;

    /// volume / sf, half up to the volume's decimals, at most `max_decimals`.
    double weight_t(double sf, int max_decimals) const;
    /// space, state, volume_m3, w_t, kg_m, moment_tm, vhm_m4.
    Json row(double sf, int max_decimals) const;
};

/// The loading table's totals.
struct GrainLoading {
    std::vector<GrainSpace> spaces;
    double total_volume_m3 = 0.0;
    double cargo_weight_t = 0.0;
    double final_displacement_t = 0.0;
    double total_moment_tm = 0.0;
    double final_kg_m = 0.0;
    double total_vhm_m4 = 0.0;
    double initial_displacement_t = 0.0;
    double initial_kg_m = 0.0;
    /// The most decimals of any space's Kg, held between 2 and 3.
    int kg_decimals = 2;
};

/// Builds the loading table as stage 1 ("loading") when the question names
/// any space; nothing when it names none. `id` begins the refusals; notes on
/// spaces the book lacks are gathered into `notes`.
std::optional<GrainLoading> grain_loading(const Json& given, const std::optional<Ship>& ship, double sf,
                                          Working& working, std::vector<std::string>& notes, const Settings& settings,
                                          const char* id);

/// One reading of the permissible heeling moment table.
struct GrainLimit {
    double limit_tm = 0.0;
    double column_lower_tm = 0.0;
    double column_upper_tm = 0.0;
    double vcg_lower_m = 0.0;
    double vcg_upper_m = 0.0;
    double displacement_lower_t = 0.0;
    double displacement_upper_t = 0.0;
    bool extrapolated = false;
    std::string table;
    /// Each misprinted cell the reading leans on (a share above nothing in
    /// the interpolation), as "the cell at 12000 t, VCG 7.0 m (printed 4630,
    /// fits 3641)".
    std::vector<std::string> misprints;
};

/// The table of permissible moments a book carries and the prefix of its
/// VCG columns. TableError "{title} has no maximum permissible grain heeling
/// moment table" when it carries neither.
std::pair<std::shared_ptr<const Table>, std::string> grain_moment_table(const Ship& ship);

/// Reads the permissible moment at a displacement and a virtual VCG, as the
/// stage (`stage_number`, key "limit"). Every misprint of a row read is noted
/// on the stage. TableError "the maximum permissible moment table is blank at
/// this displacement and virtual VCG" at a blank cell.
GrainLimit read_grain_limit(const Table& table, const std::string& prefix, double displacement_t, double vcg_m,
                            Working& working, int stage_number);

/// Whether the grain criteria on her own KN (P-GRAIN-KN: GM, heel and
/// residual area) pass a heeling moment at a displacement and virtual VCG in
/// salt water, the ship named by her book's key.
bool kn_route_passes(const Ship& ship, double displacement_t, double vcg_m, double moment_tm,
                     const Settings& settings);

/// kn_route_passes at one displacement and virtual VCG for many heeling
/// moments, as a search asks: her KM, her curve and her angles are read
/// once, on the first moment asked, and each moment then works only the
/// arms, the heel, the residual area and the criteria. Every verdict and
/// every refusal is kn_route_passes' own; where her KN read through
/// misprinted cells, each moment is worked by kn_route_passes itself.
class KnRouteTrials {
public:
    KnRouteTrials(const Ship& ship, double displacement_t, double vcg_m, const Settings& settings);
    ~KnRouteTrials();
    KnRouteTrials(const KnRouteTrials&) = delete;
    KnRouteTrials& operator=(const KnRouteTrials&) = delete;
    bool passes(double moment_tm);

private:
    struct Worked;
    const Ship& m_ship;
    double m_displacement_t;
    double m_vcg_m;
    const Settings& m_settings;
    std::unique_ptr<Worked> m_worked;
};

/// The verdict words on a heel against its limit: the marginal form when the
/// margin lies within the reading margin, else the short form.
std::string grain_verdict(double heel_deg, double limit_deg, double reading_margin = HEEL_READING_MARGIN);

/// A heel limit in degrees as it is used: whole degrees when it is whole,
/// otherwise to the tenth ("12", "11.8").
std::string limit_degrees(double limit_deg);

/// True when a margin lies within the width of a graph reading (a stated
/// tolerance keeps 12 - 11.4 inside).
bool within_reading_margin(double margin, double reading_margin = HEEL_READING_MARGIN);

}  // namespace stability::problems::special
