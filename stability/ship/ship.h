#pragma once
// The ship model every solver works on: the water she floats in, a book of
// tables joined to what the question states about her, one reading of the
// hydrostatic table, and the weight table with its totals.
//
//   Ship ship("A", 137.5);                       // Ship A, the question's LBP
//   Hydrostatics h = ship.at_displacement(21789.0, Water(1.025));
//   h.tmd_m, h.lcb_foap_m, h.mctc_tm_per_cm      // full precision, in that water
//   stage.read(h, "the third lookup, at the final displacement");
//
// How the density of the water enters a reading is decided here and nowhere
// else (columns_for): salt water reads the salt-water columns direct; any
// other water reads a printed fresh-water displacement column as the
// underwater volume (a fresh-water displacement in tonnes equals the volume
// in m3) and multiplies by the density; a book without one scales its
// salt-water columns by rd / 1.025. A displacement becomes a table entry only
// by dividing it by that factor, so dock water is always entered through its
// volume, V = W / rho. Lengths in metres, levers forward of the after
// perpendicular ("foap"), trims positive by the stern.

#include "stability/figures/figures.h"
#include "stability/given/rules.h"
#include "stability/json.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability {

// ---------------------------------------------------------------------------
// Figures for working lines

/// A figure for a working line: "-" for nothing, else the value fixed to `dp`
/// decimals (ordinary fixed-point writing, not examiner rounding), then a
/// blank and the unit when one is given. fmt(2.5, 1, "m") is "2.5 m".
std::string fmt(std::optional<double> value, int dp = 3, std::string_view unit = {});

/// "unknown" for nothing, "even keel" when |trim| < tolerance (0.0005 m),
/// else "by the stern" (positive) or "by the head" (negative).
std::string direction_words(std::optional<double> trim_m, double tolerance = 0.0005);

/// A tank's free surface moment in t m: its second moment of area (m4) times
/// the relative density of the liquid in it (not of the water outside).
double fsm_from_inertia(double inertia_m4, double liquid_rd);

// ---------------------------------------------------------------------------
// A slack tank's free surface, however the question states it

/// A slack tank stated by its dimensions: its length and breadth, the equal
/// compartments it is divided into (stated, else its longitudinal bulkheads
/// plus one, whole numbers) and the plane a division is stated in
/// (lower-cased, empty when none is).
struct StatedTank {
    double length_m = 0.0;
    double breadth_m = 0.0;
    int compartments = 1;
    std::string plane;
};
/// The tank's figures in its own mapping `tank` (an object, else nothing;
/// its length and breadth by figures::space_length and space_breadth, else
/// the rows given), each else the question's own figure by the tank's own
/// names (figures::slack_tank_length_stated, ..._breadth_stated); nothing
/// without both a length and a breadth. With `divided` false the
/// compartments are not read (1, no plane): a reader whose questions use
/// those names for lists of spaces. A length or breadth at or below 0, or a
/// count below 1 or above 100, is refused in one sentence.
std::optional<StatedTank> read_stated_tank(const Json& tank, const Json& question);
std::optional<StatedTank> read_stated_tank(const Json& tank, const Json& question, const given::FigureDef& length,
                                           const given::FigureDef& breadth, bool divided = true);

/// The second moment of a slack tank's surface stated as a figure: among the
/// question's own figures when `top` (figures::free_surface_inertia), else
/// in the mapping of a tank or a row (figures::tank_inertia, then the
/// tables' moment figures::tank_tabulated_moment); nothing when none is
/// stated.
std::optional<double> stated_inertia(const Json& mapping, bool top);

/// A slack tank's surface, however stated: its stated inertia, else its
/// dimensions by the tank's own names (in `mapping` for an item, among the
/// question's own figures when `top`), i = l b^3 / 12; no division is read.
struct TankSurface {
    std::optional<double> inertia_m4;
    /// The inertia was worked from the tank's length and breadth.
    bool from_dimensions = false;
};
TankSurface read_tank_surface(const Json& mapping, bool top);

// ---------------------------------------------------------------------------
// Water

/// The water a ship floats in, known by its relative density.
class Water {
public:
    /// ValueError "{rd} is not a relative density of water" (rd in its
    /// shortest form) unless 0.9 < rd < 1.1; a nan is refused too.
    explicit Water(double rd);

    /// The relative density.
    double rd() const { return m_rd; }
    /// "salt" (the same value as 1.025, within 1e-9), "fresh" (1.0) or "dock".
    std::string kind() const;
    /// "salt water (RD 1.025)", "fresh water (RD 1.000)", "dock water (RD 1.010)".
    std::string label() const;
    /// The text form of a water: its label.
    std::string text() const { return label(); }

    bool operator==(const Water& other) const { return m_rd == other.m_rd; }

private:
    double m_rd;
};

/// The water a value names. Null gives Water(*def), or nothing without a
/// default; a number (true/false are not numbers) gives Water of it (refused
/// out of range as for Water); anything else is read as words, trimmed and
/// lower-cased: a word "fw" or "fresh" gives fresh water, else a word "sw",
/// "salt" or "sea" salt water, else Water(*def) or nothing. Never fails on
/// words ("dock water", "seawater" and "salt-water" give the default).
std::optional<Water> water_from(const Json& value, std::optional<double> def = std::nullopt);

/// Which columns of the hydrostatic table serve a water, and how.
struct ColumnChoice {
    /// The displacement column to read; its value times disp_factor is the mass.
    std::string disp;
    double disp_factor = 1.0;
    /// The MCTC column to read, or nothing; its value times mctc_factor is
    /// the MCTC in this water.
    std::optional<std::string> mctc;
    double mctc_factor = 1.0;
    /// Words for the working ("the salt water columns read direct", ...).
    std::string via;
};

// ---------------------------------------------------------------------------
// One reading of the hydrostatic table

/// The result of one entry into the hydrostatic table, expressed for one
/// water. Figures are the lookup's exact (full precision) values converted to
/// that water; the examiner's rounded figures are in the lookup's working.
struct Hydrostatics {
    Water water{SALT_WATER_RD};
    /// The draught entered, or found at the displacement.
    std::optional<double> tmd_m;
    /// The mass in this water: the displacement column's value x its factor.
    double displacement_t = 0.0;
    /// Underwater volume: the fresh-water displacement (printed or derived)
    /// read as m3, else the salt-water displacement / 1.025.
    std::optional<double> volume_m3;
    std::optional<double> displacement_sw_t;
    /// MCTC in this water (as read x mctc_factor), and as read from its column.
    std::optional<double> mctc_tm_per_cm;
    std::optional<double> mctc_table_tm_per_cm;
    std::optional<std::string> mctc_column;
    double mctc_factor = 1.0;
    /// From the after perpendicular; from LBP/2 minus a figure aft of
    /// midships when the table gives only that (and the LBP is known).
    std::optional<double> lcb_foap_m;
    std::optional<double> lcf_foap_m;
    std::optional<double> km_m;
    std::optional<double> kb_m;
    /// Salt-water TPC x rd / 1.025.
    std::optional<double> tpc_t_per_cm;
    std::string displacement_column;
    double displacement_factor = 1.0;
    /// The column the table was entered on, and the value.
    std::string entered_on;
    double entry_value = 0.0;
    Lookup lookup;
    /// Line records (label, expression, result) of the density conversion made
    /// before entering; empty unless entered on displacement in dock water.
    Json conversion = Json::array();

    /// The table-read record kept by a stage: exactly purpose, table, water,
    /// entered_on, entry_value, on_printed_row, fraction, lower_row, upper_row
    /// (the numeric printed columns, in file order), conversion, read
    /// (tmd_m, displacement_t, volume_m3, displacement_sw_t, mctc_tm_per_cm,
    /// mctc_table_tm_per_cm, lcb_foap_m, lcf_foap_m, km_m), steps (the lookup
    /// step lines) and warnings, in this order.
    Json read_record(const std::string& purpose = {}) const;
};

// ---------------------------------------------------------------------------
// Ship

/// A book of tables plus the question's particulars. Belongs to one solve;
/// its tables are shared read-only through the store.
class Ship {
public:
    /// `book` is any key the store recognises ("A", "Ship B", "dududeraz"...);
    /// `lbp_m` the question's LBP, which overrides the book's (with a note
    /// when they differ by more than 0.000001 m); `store` the default store
    /// when null. The data layer's errors come through: a key that names no
    /// book, a missing data folder or hydrostatic table, and "oow", which is
    /// ambiguous ("...; say which vessel").
    explicit Ship(std::string_view book = "A", std::optional<double> lbp_m = std::nullopt,
                  const TableStore* store = nullptr);

    const TableStore& store() const { return *m_store; }
    const Book& book() const { return *m_book; }
    const std::string& key() const { return m_book->key; }
    const std::string& title() const { return m_book->title; }
    /// The book's hydrostatic table (role "hydrostatics").
    const Table& hydrostatics() const { return *m_hydrostatics; }

    /// Item (trimmed, lower-cased) to value, from the principal-dimensions
    /// table; empty when the book has none.
    const std::map<std::string, double>& particulars() const { return m_particulars; }
    /// One particular by item name, or nothing.
    std::optional<double> particular(std::string_view item) const;
    std::optional<double> lbp_book_m() const { return m_lbp_book; }
    /// The LBP used: the question's when stated, else the book's (or nothing).
    std::optional<double> lbp_m() const { return m_lbp; }
    /// "question" or "book".
    const std::string& lbp_source() const { return m_lbp_source; }
    /// Notes for a solver's first stage (the LBP note), in order.
    const std::vector<std::string>& notes() const { return m_notes; }

    std::optional<double> light_displacement_t() const { return particular("light_displacement"); }
    std::optional<double> light_kg_m() const { return particular("light_kg"); }
    std::optional<double> light_lcg_foap_m() const { return particular("light_lcg_foap"); }
    std::optional<double> summer_displacement_t() const { return particular("summer_load_displacement"); }
    std::optional<double> summer_draught_m() const { return particular("summer_load_draught"); }
    /// Her moulded breadth as the principal dimensions print it, or nothing.
    std::optional<double> breadth_m() const { return particular("breadth_moulded"); }
    /// Refuses (ValueError, given::refuse_below_lightship) a condition she is
    /// worked in (`what`: "the final displacement") whose displacement is below
    /// the lightship the book prints; nothing for a book that prints none.
    void refuse_below_lightship(double displacement_t, std::string_view what) const;

    /// A copy of the first row of the tank table whose `tank` (as text,
    /// trimmed, lower-cased) equals the name trimmed and lower-cased; each
    /// cell null, a number or a text. Nothing without a match or a table.
    std::optional<Json> tank(std::string_view name) const;

    /// The columns that serve this water in the hydrostatic table.
    ColumnChoice columns_for(const Water& water) const;
    /// The reading at a true mean draught. OutOfRangeError outside the table.
    Hydrostatics at_draught(double tmd_m, const Water& water) const;
    /// The reading at a displacement (the mass in that water), entered on
    /// W / disp_factor. OutOfRangeError outside the table; TableError
    /// "{table}: {column} is blank at this entry" on a blank entry cell.
    Hydrostatics at_displacement(double displacement_t, const Water& water) const;

    /// One line for diagnostics: the book's key, the LBP used, the table.
    std::string text() const;

private:
    std::vector<std::string> wanted_columns(const ColumnChoice& choice) const;
    Hydrostatics reading(Lookup lookup, const ColumnChoice& choice, const Water& water, Json conversion) const;
    void read_particulars();

    const TableStore* m_store = nullptr;
    const Book* m_book = nullptr;
    std::shared_ptr<const Table> m_hydrostatics;
    std::map<std::string, double> m_particulars;
    std::optional<double> m_lbp_book;
    std::optional<double> m_lbp;
    std::string m_lbp_source;
    std::vector<std::string> m_notes;
};

/// A tank asked to take in or give up a weight, against what it holds. The
/// capacity is the question's when it states one, else the capacity of the
/// book's row for the named tank; the density the question's, else that of
/// the book's liquid: water's own, an oil's as the book prints it among its
/// particulars (fuel_oil_rd for "fuel oil"). A load puts the weight into the tank,
/// a discharge (or a negative weight) draws it from it, and the note says
/// which, in given::over_capacity_note's words: "the tank holds 242.4 m3 x
/// 0.950 = 230.3 t and the question puts 400.0 t into it, 169.7 t more than it
/// can contain (...)". Every unit that loads, discharges or presses up a tank
/// words it through this helper.
struct TankCapacity {
    std::optional<double> capacity_m3;
    /// "question" or "book" (empty when no capacity is known).
    std::string source;
    std::optional<double> rd;
    /// The note over capacity, or nothing when the tank holds the weight.
    std::optional<std::string> note;

    /// The note as a sentence of its own, for a stage's notes ("The tank
    /// holds ... as stated."), or nothing.
    std::optional<std::string> sentence() const;
};
TankCapacity tank_capacity(const Ship* ship, std::optional<std::string> tank, std::optional<double> stated_capacity_m3,
                           std::optional<double> rd, double weight_t, bool discharged);

/// The LBP printed in the principal dimensions of the book a question names
/// (under `ship`, `book` or `vessel`, the first that holds a text), so that
/// the question's levers can be screened against it; nothing when it names
/// no book, names "oow" or a book that does not print its LBP, and nothing
/// for any fault of the book (the solver meets the same book and reports it).
std::optional<double> book_lbp(const Json& given);
/// The same book's length, breadth and depth as its principal dimensions
/// print them, under its title, so that the question's positions can be
/// screened against her (given::refuse_positions_outside); empty on the same
/// terms as book_lbp.
given::ShipExtent book_extent(const Json& given);
/// The moulded breadth the same book prints, on the same terms as book_lbp.
std::optional<double> book_breadth(const Json& given);

// ---------------------------------------------------------------------------
// Weights and moments

/// One item of the weight table. An aggregate: set the fields you have.
/// A stated moment stands in for a missing lever (lever() = moment / w when
/// the weight is not zero); a zero weight with a stated moment keeps no
/// lever but still contributes its moment.
struct Weight {
    std::string name;
    /// Tonnes: positive loaded, negative discharged.
    double w_t = 0.0;
    std::optional<double> lcg_foap_m;
    std::optional<double> kg_m;
    double fsm_tm = 0.0;
    /// Groups make the running subtotals ("lightship", "cargo", ...).
    std::string group = "weights";
    /// Moments stated instead of levers.
    std::optional<double> longitudinal_moment_tm;
    std::optional<double> vertical_moment_tm;
    /// What a weight from capacity was worked from, carried into its row.
    std::optional<double> capacity_m3;
    std::optional<double> sf_m3_per_t;
    std::optional<double> w_unrounded_t;
    std::string note;

    /// The LCG: stated, else the longitudinal moment / w (w not zero).
    std::optional<double> lever() const;
    /// The Kg: stated, else the vertical moment / w (w not zero).
    std::optional<double> kg() const;
    /// True when an LCG or a longitudinal moment is given.
    bool has_lever() const { return lcg_foap_m.has_value() || longitudinal_moment_tm.has_value(); }
    bool has_kg() const { return kg_m.has_value() || vertical_moment_tm.has_value(); }
    /// w x lever(), else the stated moment, else nothing.
    std::optional<double> long_moment_tm() const;
    std::optional<double> vert_moment_tm() const;
    /// name, group, w_t, lcg_foap_m, longitudinal_moment_tm, kg_m,
    /// vertical_moment_tm, fsm_tm, capacity_m3, sf_m3_per_t, w_unrounded_t,
    /// note (missing figures null).
    Json row() const;
};

/// The weight table and its totals.
class Moments {
public:
    Moments() = default;
    explicit Moments(std::vector<Weight> weights) : items(std::move(weights)) {}

    std::vector<Weight> items;
    /// A free surface moment stated apart from the items.
    double extra_fsm_tm = 0.0;

    /// Appends weights in order; returns this accumulator.
    Moments& add(Weight weight);
    template <typename... More>
    Moments& add(Weight first, Weight second, More... more)
    {
        add(std::move(first));
        return add(std::move(second), std::move(more)...);
    }
    std::size_t size() const { return items.size(); }

    /// Sum of the weights (0 with none).
    double weight_t() const;
    /// At least one weight, and every weight has a lever (a Kg).
    bool lcg_known() const;
    bool kg_known() const;
    /// Sum of the longitudinal (vertical) moments, when known.
    std::optional<double> longitudinal_moment_tm() const;
    std::optional<double> vertical_moment_tm() const;
    /// The items' free surface moments plus extra_fsm_tm.
    double fsm_tm() const;
    /// Moment / total weight; nothing when unknown or the total is zero.
    std::optional<double> lcg_foap_m() const;
    std::optional<double> kg_solid_m() const;
    /// Free surface correction: FSM / total weight; nothing for a zero total.
    std::optional<double> fsc_m() const;
    /// kg_solid_m + fsc_m; nothing without a solid KG.
    std::optional<double> kg_effective_m() const;

    /// Per group, in the order of its first weight: group, weight_t (its own
    /// sum), displacement_t (running total) and lcg_foap_m (running moment /
    /// running total; null from the first group holding a weight without a
    /// lever on, and while the running total is zero).
    Json subtotals_by_group() const;
    /// The weight rows, in order.
    Json rows() const;
    /// weight_t, longitudinal_moment_tm, vertical_moment_tm, fsm_tm,
    /// lcg_foap_m, kg_solid_m, fsc_m, kg_effective_m.
    Json totals() const;
};

/// A displacement with its centres.
struct LoadingCondition {
    Water water{SALT_WATER_RD};
    double displacement_t = 0.0;
    std::optional<double> lcg_foap_m;
    std::optional<double> kg_solid_m;
    double fsm_tm = 0.0;
    std::optional<double> trim_m;
    std::optional<Hydrostatics> hydrostatics;
    std::string label;

    /// FSM / displacement; nothing for a zero displacement.
    std::optional<double> fsc_m() const;
    std::optional<double> kg_effective_m() const;
    /// The reading's KM, or nothing.
    std::optional<double> km_m() const;
    std::optional<double> gm_solid_m() const;
    std::optional<double> gm_effective_m() const;
    /// The reading's LCB - LCG: positive when G lies abaft B (by the stern).
    std::optional<double> bg_m() const;
    /// displacement x BG / MCTC in this water, in cm, positive by the stern;
    /// nothing without BG, a reading, or a non-zero MCTC.
    std::optional<double> trim_from_centres_cm() const;
};

}  // namespace stability
