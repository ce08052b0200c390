#pragma once
// The curve of statical stability and the intact criteria: the machinery the
// GZ unit's solvers share, and that the special unit takes over (Curve,
// DEG_PER_RAD, simpson, kn_from_book, angle_key). Nothing here writes a
// working stage; the solvers do.
//
//   simpson({0, 0.1, 0.2, 0.3}, 10, "second").area_mrad    0.0785 (3/8 x 10/57.3 x 1.2)
//   Curve c({{0, 0}, {10, 0.14}, {20, 0.32}, {30, 0.47}}, 0.80 / DEG_PER_RAD);
//   c(15.0)                                               the clamped cubic at 15 deg
//   c.maximum()                                           (angle, value), lowest angle on a tie
//   angle_key(9.5)                                        "9p5", for result names like gz_9p5_m
//   GZRow(30, 4.60, 4.60, 8.25, 8.25, 2).gz_printed        0.47 (KG sin 4.125 -> 4.13)
//
// The rules held throughout: a righting lever is KN less KG x sin(heel) with
// the fluid KG; every area is in metre radians, the spacing in degrees
// divided by 57.3 (never 180/pi); the GM fixes the curve's slope at the
// origin (GM / 57.3 per degree); each ordinate is worked twice, the printed
// chain (examiner rounding at each step, canonical names) and the exact one.

#include "stability/figures/gz.h"
#include "stability/given/given.h"
#include "stability/json.h"
#include "stability/ship/ship.h"
#include "stability/tables/table.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stability {
class TableStore;
}

namespace stability::problems::gz {

// ---------------------------------------------------------------------------
// Constants and the two instruments

/// Degrees per radian as the examination papers take it.
inline constexpr double DEG_PER_RAD = 57.3;
/// The chain whose figures carry the canonical result names: the one the verdict
/// is decided on. The printed chain's figures are published beside them.
inline constexpr const char* GZ_CHAIN = "exact";
/// The chain the criteria are judged on: full precision, so that a higher KG never
/// passes where a lower one fails. The printed chain's verdict is shown beside it.
inline constexpr const char* VERDICT_CHAIN = "exact";
/// The chain shown beside the verdict chain.
inline constexpr const char* SHOWN_CHAIN = "printed";
/// Decimals of a printed-chain GZ.
inline constexpr int GZ_DECIMALS = 2;

/// One set of intact stability criteria. Every criterion is a minimum.
struct CriteriaInstrument {
    std::string_view name;
    double area_0_30_mrad;
    double area_0_40_mrad;
    double area_30_40_mrad;
    double gz_at_30_or_beyond_m;
    double angle_max_gz_deg;
    double gm_m;
};

inline constexpr CriteriaInstrument LOAD_LINE_1998{
    "MS (Load Line) Regulations 1998, MSN 1752(M)", 0.055, 0.09, 0.03, 0.2, 30.0, 0.15};
inline constexpr CriteriaInstrument IS_CODE_2008{
    "IMO 2008 IS Code, Part A 2.2", 0.055, 0.09, 0.03, 0.2, 25.0, 0.15};

/// One criterion judged under one instrument. Without a value there is
/// neither margin nor verdict.
struct CriterionRow {
    std::string key;
    std::string label;
    std::optional<double> value;
    double limit = 0.0;
    /// "m rad", "m" or "deg".
    std::string unit;
    std::optional<double> margin;
    std::optional<bool> pass;

    /// key, label, value, limit, unit, margin, pass (null where nothing).
    Json to_json() const;
};

/// An instrument's six rows and its overall verdict.
struct CriteriaVerdict {
    std::string instrument;
    std::vector<CriterionRow> rows;
    /// False when any decided row fails, true when every row is decided and
    /// passes, nothing (not decided) otherwise.
    std::optional<bool> complies;
    /// Keys of the rows without a value, in row order.
    std::vector<std::string> undecided;

    /// The row of that key, or null.
    const CriterionRow* row(std::string_view key) const;
    /// The rows as a list of mappings.
    Json rows_json() const;
};

// ---------------------------------------------------------------------------
// Small readers

using given::first_key;
using given::num;

/// The first of the figure's names that holds a text not blank, the text; nothing when none does.
std::optional<std::string> text_of_row(const Json& mapping, const given::FigureDef& figure);

/// The free surface a question or one of its items states, however it is
/// stated: a moment (figures::free_surface_moment, an item's
/// figures::gz_item_fsm), or for the question's own an FSC
/// (figures::free_surface_correction) times the displacement; and a tank's
/// moment of inertia or a rectangular tank's length and breadth
/// (i = l b^3 / 12), as the engine's one reader of a tank's surface reads
/// them (read_tank_surface), with the relative density of its liquid
/// (figures::gz_tank_liquid_rd for the question's own tank, whose `rd` and
/// `density` are the water's; figures::gz_item_liquid_rd for an item's).
struct FreeSurface {
    std::optional<double> moment_tm;
    /// The moment was stated as an FSC (the FSC, in metres).
    std::optional<double> fsc_m;
    std::optional<double> inertia_m4;
    /// The inertia was worked from the tank's length and breadth.
    bool from_dimensions = false;
    std::optional<double> liquid_rd;

    /// The tank's moment: its inertia x its liquid's RD (`water_rd` when
    /// the liquid's is not stated); nothing without a tank.
    std::optional<double> tank_tm(double water_rd) const;
};
/// `top` for the question's own free surface, whose FSC is worked on
/// `displacement_t` (an FSC without a displacement gives no moment).
FreeSurface free_surface_of(const Json& mapping, bool top, std::optional<double> displacement_t = std::nullopt);

/// An item's weight: its signed w_t, else a weight under a name without a
/// sign. An item that states no weight is refused with a sentence naming it
/// (by its name, its tank, or as an item of `list_name`); an empty mapping
/// states nothing and gives nothing.
std::optional<double> item_weight(const Json& entry, std::string_view list_name);

/// A weight line that goes into or out of a tank: the tank the line names
/// (under `tank`), its stated capacity and its liquid's RD, with the weight.
struct TankLoad {
    /// The line as the working names it: its tank, else its name.
    std::string name;
    std::optional<std::string> tank;
    std::optional<double> capacity_m3;
    std::optional<double> rd;
    /// Tonnes, negative drawn from the tank.
    double w_t = 0.0;
    bool drawn = false;
};
/// The tank of one weight line, or nothing when it names no tank and states
/// no capacity.
std::optional<TankLoad> tank_load_of(const Json& entry, double w_t, bool drawn);
/// Refuses, naming the tank, a condition with a tank asked to hold more
/// than it can (the capacity the question's, else the row of `ship`'s book
/// for the named tank): a verdict is never given on a condition she cannot
/// be in.
void refuse_tanks_over_capacity(const std::vector<TankLoad>& loads, const Ship* ship);

/// The sine of an angle in degrees.
double sin_deg(double degrees);

/// "1 x 0.0000 + 3 x 0.4499 + ...": each multiplier with its ordinate, the
/// ordinates to four decimals, more where the printed terms would not give
/// `sum` at three.
std::string simpson_terms(const std::vector<int>& multipliers, const std::vector<double>& ordinates, double sum);

/// An angle as a fragment of a result name: "12" within 1e-9 of a whole
/// number, else the shortest decimal text with "p" for the point ("9p5").
std::string angle_key(double degrees);

/// "yes" or "no"; "pass" or "fail".
std::string yes(bool flag);
std::string pass(bool flag);

/// x rounded to `decimals` by ordinary rounding, to shed the floating-point
/// dust of a difference of printed figures (1.73 - 1.42 gives 0.31).
double clean(double x, int decimals = 10);

/// A stated figure as a number: a number (never true/false), or a text that
/// reads wholly as one ("10", " 0.25 "); finite only. Nothing otherwise.
std::optional<double> to_number(const Json& value);

// ---------------------------------------------------------------------------
// Simpson's rules, in metre radians

struct SimpsonResult {
    /// "first" or "second".
    std::string rule;
    std::vector<int> multipliers;
    std::vector<double> products;
    /// The sum of the products, rounded to 10 decimals.
    double sum_of_products = 0.0;
    /// The interval over the divisor, and as given.
    double h_rad = 0.0;
    double h_deg = 0.0;
    double area_mrad = 0.0;
};

/// 1 4 2 4 ... 2 4 1 for "first" (n odd, at least 3); 1 3 3 2 3 3 ... 3 3 1
/// for "second" (n = 3k + 1, at least 4). ValueError otherwise:
/// "Simpson's first rule needs an odd number of ordinates, not {n}",
/// "Simpson's second rule needs 3k + 1 ordinates, not {n}",
/// "unknown Simpson rule '{rule}'".
std::vector<int> simpson_multipliers(std::size_t n, std::string_view rule);
/// 1/3 for "first", 3/8 for anything else.
double simpson_factor(std::string_view rule);
/// factor x (interval / divisor) x sum(multiplier x ordinate).
SimpsonResult simpson(const std::vector<double>& ordinates, double interval_deg, std::string_view rule,
                      double divisor = DEG_PER_RAD);

// ---------------------------------------------------------------------------
// The fitted curve

/// A cubic spline through (angle, value) points: clamped to `slope0` (value
/// per degree) at the first point when given, else natural; always natural at
/// the last. Fewer than three points make straight lines. Held constant
/// beyond its ends, never extrapolated. Fully built by its constructor.
class Curve {
public:
    /// Points are sorted by angle (then value); of points at the same angle
    /// (within 1e-9) the first given is kept. ValueError when a figure is
    /// not finite.
    explicit Curve(std::vector<std::pair<double, double>> points, std::optional<double> slope0 = std::nullopt);

    const std::vector<double>& x() const { return m_x; }
    const std::vector<double>& y() const { return m_y; }
    /// Second derivatives at the points.
    const std::vector<double>& m() const { return m_m; }
    const std::optional<double>& slope0() const { return m_slope0; }
    std::size_t size() const { return m_x.size(); }

    /// First and last angle (0 for an empty curve).
    double lo() const;
    double hi() const;

    /// The value at x: 0 with no points; the end values beyond the ends.
    double operator()(double x) const;
    double at(double x) const { return (*this)(x); }

    /// The greatest value on the grid lo, lo + step, ... (k = round((hi - lo)
    /// / step) steps); only a greater value (by more than 1e-12) replaces the
    /// best, so of equal values the lowest angle wins. lo and hi default to
    /// the ends.
    std::pair<double, double> maximum(std::optional<double> lo = std::nullopt, std::optional<double> hi = std::nullopt,
                                      double step = 0.01) const;
    /// The first downward crossing after x0: scanned in steps (the last cut
    /// at the last angle), the first step starting above zero and ending at
    /// or below it bisected 40 times; nothing when the curve never crosses.
    std::optional<double> zero_after(double x0, double step = 0.05) const;
    /// The same for the first upward crossing (below zero to zero or above):
    /// the angle of loll of a curve that leaves the origin downwards.
    std::optional<double> zero_up_after(double x0, double step = 0.05) const;

private:
    std::optional<double> crossing(double x0, double step, bool upward) const;
    /// The cubic of the interval starting at point `low`, at x.
    double in_interval(double x, std::size_t low) const;
    /// The value at x for a scan rising through the points, `low` its cursor.
    double scan_value(double x, std::size_t& low) const;

    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_m;
    std::optional<double> m_slope0;
};

// ---------------------------------------------------------------------------
// The book

/// The ship of a book key, or nothing when there is no key, no such book (or
/// no hydrostatic table in it), or the key names a book of several ships. A
/// book whose tables are damaged fails in its table's words.
std::optional<Ship> book_ship(const std::optional<std::string>& key, const TableStore* store = nullptr);

/// How a search for a question's book speaks: the two units that infer the
/// book word their notes differently, and only one checks a stated draught.
struct ShipSearch {
    /// The note when Ship B is chosen because the condition lies outside
    /// Ship A's tables.
    const char* ship_b_note;
    /// Whether a stated draught is held against the book's at the stated
    /// displacement: more than half the 0.1 m a paper states a draught to
    /// apart, the two describe different conditions, and a note says so.
    bool compares_draught = false;
};

/// The search of the GZ solvers.
inline constexpr ShipSearch GZ_SHIP_SEARCH{
    "The condition lies outside Ship A's tables and inside Ship B's, so Ship B's book is read; the question did not "
    "name the ship.",
    false};

/// The book for a question: the one `named` (not tested against the
/// condition), else Ship A then Ship B, whichever hydrostatic table covers
/// the displacement (else the draught) in `water`; Ship A when neither figure
/// is known. Notes, when `notes` is given, as `search` says. Nothing when no
/// book will do; a damaged table fails in its own words.
std::optional<Ship> find_ship(const std::optional<std::string>& named, std::optional<double> displacement_t,
                              std::optional<double> draught_m, const Water& water, const ShipSearch& search,
                              std::vector<std::string>* notes, const TableStore* store = nullptr);

/// The book for a question: the one it names under `ship`, `book` or
/// `vessel` (the first holding a text; a named book is not tested against the
/// condition), else Ship A then Ship B, whichever hydrostatic table covers the
/// displacement (else the draught) in `water`; Ship A when neither figure is
/// known. Appends the note for Ship B chosen by inference; a named ship that
/// is no book gives nothing, and the unit's reader notes her
/// (unknown_ship_note). Nothing when no book will do.
std::optional<Ship> infer_ship(const Json& given, std::optional<double> displacement_t,
                               std::optional<double> draught_m, const Water& water,
                               std::vector<std::string>& notes, const TableStore* store = nullptr);

// ---------------------------------------------------------------------------
// KN

/// The KN column for one condition.
struct KNSet {
    /// Degrees, ascending.
    std::vector<double> angles;
    /// Full precision and rounded half up to `decimals`; nothing at a blank.
    std::vector<std::optional<double>> exact;
    std::vector<std::optional<double>> printed;
    int decimals = 2;
    /// Where the column came from, for the working.
    std::string source;
    /// The book's lookup, or nothing for a column the question states.
    std::optional<Lookup> lookup;
    /// The lookup's warnings (misprints touched, blank cells).
    std::vector<std::string> warnings;
    std::vector<std::string> notes;
    std::optional<std::string> entered_on;
    std::optional<double> entry_value;

    std::size_t size() const { return angles.size(); }
};

/// The book's KN column. A table whose first column is displacement_t is
/// entered on the displacement (in fresh or dock water on the salt water
/// equivalent W / RD x 1.025, with a note); any other on the draught, with
/// no conversion. TableError "{table} is entered on displacement and none is
/// known" (or "on draught"); the lookup's own errors pass through.
KNSet kn_from_book(const Ship& ship, std::optional<double> displacement_t, std::optional<double> draught_m,
                   const Water& water);

/// The same column worked again with every misprinted cell its reading
/// passed through (an erratum of the book with a known fit) taken at the
/// fit; nothing when the reading touched no such cell or the column is not
/// the book's. Each misprint used is described in `misprints`, as
/// "{column} at {row}: {printed} printed, {fit} fits".
std::optional<KNSet> kn_on_fit(const KNSet& kn, std::vector<std::string>* misprints = nullptr);

/// A figure of a curve's working as it is shown: the result key, its words
/// and decimals and unit; `text_key`, when set, names the result holding the
/// figure in words when it is not a number (an angle beyond the curve).
struct ShownFigure {
    const char* key;
    std::string words;
    int decimals;
    const char* unit;
    const char* text_key = nullptr;
};

/// A verdict of a curve's working: the result key ("yes"/"no") and its words.
struct ShownVerdict {
    const char* key;
    const char* words;
};

/// The curve worked on the book's KN (`read`, its results `printed`) is worked
/// again by `again` on the erratum's fit when the reading passes through
/// misprinted cells the book keeps as printed. The "ERRATUM FLAG:" note naming
/// the cells and every shown figure or verdict that differs on the fit;
/// nothing when none differs or no misprinted cell was read. The printed
/// figures stay the answer.
std::optional<std::string> erratum_flag(const KNSet& read, const Json& printed,
                                        const std::function<Json(const KNSet& fit)>& again,
                                        const std::vector<ShownFigure>& figures,
                                        const std::vector<ShownVerdict>& verdicts);

/// A KN column the question states under `kn_m`.
struct StatedKN {
    std::vector<double> angles;
    std::vector<double> values;
    /// "kn_m as a table keyed by angle" or "kn_m as a list against the stated angles".
    std::string how;
};

/// `kn_m` as a mapping of angle to KN (pairs that do not read as numbers are
/// skipped; the first of a repeated angle kept), sorted by angle; or as a
/// list against the stated angles (figures::gz_angles) when they are a list
/// of the same length. Nothing otherwise.
std::optional<StatedKN> kn_from_given(const Json& given);

// ---------------------------------------------------------------------------
// One angle of the GZ table

struct GZRow {
    /// kg_sin_printed = (KG printed x sin) half up to `decimals`; the printed
    /// GZ = (KN printed - that), dust shed, half up to GZ_DECIMALS; the exact
    /// GZ = KN exact - KG exact x sin. A stated GZ sets both chains.
    GZRow(double angle, std::optional<double> kn_exact, std::optional<double> kn_printed, double kg_printed,
          double kg_exact, int decimals, std::optional<double> gz_given = std::nullopt);

    double angle_deg = 0.0;
    double sin = 0.0;
    std::optional<double> kn_exact_m;
    std::optional<double> kn_printed_m;
    int decimals = 2;
    double kg_sin_exact_m = 0.0;
    double kg_sin_printed_m = 0.0;
    std::optional<double> gz_printed_m;
    std::optional<double> gz_exact_m;
    bool given = false;

    /// The printed GZ for "printed", the exact one for any other chain.
    std::optional<double> gz(std::string_view chain) const;
};

// ---------------------------------------------------------------------------
// Areas

/// A reading of an ordinate: value and where it came from.
struct Reading {
    double value = 0.0;
    std::string source;
};

/// The Simpson areas of one chain, computed on construction: to 30 deg by the
/// second rule on 0, 10, 20, 30; to the governing upper angle by the first
/// rule on 0 to 40 by tens (or on quarters of an upper angle below 40); the
/// band between by subtraction. An ordinate that cannot be read leaves its
/// area nothing.
class AreaSet {
public:
    /// `points` angle to GZ (callers include the origin); `upper` 40 or a
    /// flooding angle below it; `readings` the caller's own readings, kept and
    /// extended with every tangent or curve reading taken.
    AreaSet(std::map<double, double> points, double upper, double divisor, std::optional<Curve> curve,
            std::map<double, Reading> readings = {}, std::optional<double> slope0 = std::nullopt);

    std::map<double, double> points;
    double upper = 40.0;
    double divisor = DEG_PER_RAD;
    std::optional<Curve> curve;
    std::map<double, Reading> readings;
    std::optional<double> slope0;
    /// The least angle above 1e-9 among the points.
    std::optional<double> first_tabulated;

    std::optional<double> to_30;
    std::optional<double> to_upper;
    std::optional<double> between;
    std::optional<double> sum_30;
    std::optional<double> sum_upper;
    std::string rule_30 = "second";
    std::string rule_upper = "first";
    std::vector<int> mult_30;
    std::vector<int> mult_upper;
    std::vector<std::pair<double, double>> ordinates_30;
    std::vector<std::pair<double, double>> ordinates_upper;

    /// The ordinate at an angle, the first that applies: a stored reading; a
    /// point within 1e-9 ("tabulated"); below the first tabulated angle with
    /// a slope0, the initial tangent's ordinate read to 0.01 m; within the
    /// curve, the curve's value; else (nothing, "not available"). Tangent and
    /// curve readings are stored.
    std::pair<std::optional<double>, std::string> ordinate(double angle);
    /// Forms the areas (again).
    void compute();
    /// True when the governing angle is below 40 degrees.
    bool below_40() const { return upper < 39.999999999; }
    /// The angles of the area to the governing angle.
    std::vector<double> upper_angles() const;
};

// ---------------------------------------------------------------------------
// Criteria

/// Six rows in order area_0_30, area_0_40, area_30_40, gz_30, angle_max_gz,
/// gm; a row passes when its value is at least the limit less 1e-12. The GM
/// limit is `gm_limit` when given (a question's minimum GM), else the
/// instrument's.
CriteriaVerdict criteria(std::optional<double> gm, std::optional<double> gz_at_30_or_beyond,
                         std::optional<double> angle_max, const AreaSet* areas, const CriteriaInstrument& instrument,
                         std::optional<double> gm_limit = std::nullopt);

}  // namespace stability::problems::gz
