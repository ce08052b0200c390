#pragma once
// A book of tables joined to what the question states about her: the ship
// model's one reading of the hydrostatic table, the book's particulars and
// tanks, and the rule that says which book a question is about.

#include "stability/given/rules.h"
#include "stability/json.h"
#include "stability/ship/hull.h"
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
    /// Her angle of deck edge immersion in a condition: the angle her book
    /// prints at the displacement where it prints one, else atan(freeboard /
    /// half-breadth) from her moulded depth and breadth at `draught_m` (the
    /// draught her table gives at the displacement when none); nothing
    /// without her depth or breadth. Past it tan(list) = GG1 / GM does not
    /// hold.
    std::optional<double> deck_edge_deg(double displacement_t, std::optional<double> draught_m,
                                        const Water& water) const;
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

// ---------------------------------------------------------------------------
// Which ship: the one rule every unit calls

/// The ship a question names under `ship`, `book` or `vessel` (the first
/// that holds a text that is not blank).
struct NamedShip {
    enum class Kind { none, book, box, unknown };
    Kind kind = Kind::none;
    /// The book's key (Kind::book).
    std::string key;
    /// The name as the question wrote it, and the name it stood under.
    std::string written;
    std::string field;

    bool named() const { return kind != Kind::none; }
    /// "ship stated in the question": the reason on the line naming the book.
    std::string reason() const;
};
/// The reason on the line naming the book a unit reads when the question
/// names no ship and nothing in it points to one: "no ship named; the MCA
/// Ship A book is the default".
std::string default_book_reason();
/// The reason on the line naming a book chosen by the LBP the question
/// states: "no ship named; her LBP 185.00 m matches Ship B's (185.00 m)".
std::string lbp_book_reason(double stated_lbp_m, const Ship& ship);
/// Which book a unit reads, and why, in the words of the line naming it.
struct BookChoice {
    std::string key;
    std::string reason;
};
/// The ship the question names, matched as the data layer matches a book
/// (TableStore::book: ends trimmed, case and inner runs of blanks folded).
/// "box" and the hull words ("box-shaped", "box barge", ...) name the box
/// hull, never a book. A name of a book of several ships ("oow") is refused
/// in the data layer's words ("...; say which vessel"); a name that is no
/// book is Kind::unknown, for the unit to refuse or note as its route needs.
NamedShip named_ship(const Json& given, const TableStore* store = nullptr);
/// Refuses a named ship that is no book, where the route needs `needed` (a
/// figure the question does not supply): "The question names ship 'Ship
/// Q', which is not one of the books (A (Ship A), ...), and KM at the
/// displacement cannot be read without her book."
[[noreturn]] void refuse_unknown_ship(const NamedShip& named, std::string_view needed,
                                      const TableStore* store = nullptr);
/// The note for a named ship that is no book where the question supplies
/// every figure the route needs: "The question names ship 'Ship Q', which
/// is not one of the books; only the figures the question supplies are
/// used."
std::string unknown_ship_note(const NamedShip& named);
/// The same rule for a unit holding only the question: where her book is
/// needed for `needed` and none is found, a ship named that is no book is
/// refused naming the books; any other question returns, for the unit's own
/// refusal.
void refuse_if_unknown_ship(const Json& given, std::string_view needed, const TableStore* store = nullptr);
/// For a route that reads her book whatever the question states: the key of
/// the book the question names; a name that is no book is refused naming
/// the books, and the box hull as having none; nothing when she is not named.
std::optional<std::string> book_needed(const Json& given, std::string_view needed, const TableStore* store = nullptr);
/// The note of unknown_ship_note when the question names a ship that is no
/// book; else nothing.
std::optional<std::string> unknown_ship_note(const Json& given, const TableStore* store = nullptr);

/// The KM a question states for her: a stated KM, else KB + BM when both
/// are stated (in `given` by `km`, `kb`, `bm`).
struct StatedKm {
    std::optional<double> km_m;
    /// The KM is the sum of a stated KB and BM.
    bool from_kb_bm = false;
    /// "KM 7.100 m from the question" or "KM = KB + BM = 4.260 + 2.840 = 7.100 m from the question".
    std::string words;
};
StatedKm stated_km(std::optional<double> km, std::optional<double> kb, std::optional<double> bm);

/// The probe of a stated KM against the book at the same condition: the
/// book is kept (and read again at later conditions) when its KM is within
/// KM_AGREEMENT_M of the stated one, inclusive; otherwise the stated KM is
/// held at every condition.
inline constexpr double KM_AGREEMENT_M = 0.05;
bool book_km_agrees(double stated_km_m, std::optional<double> book_km_m);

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
/// The hull a question states by her particulars alone (her length, breadth
/// and depth as the question's own figures give them), named "the vessel";
/// empty when it states none of them.
given::ShipExtent stated_hull_extent(const Json& given);
/// Whether the question states her hull of its own: her particulars, or her KM.
bool states_own_hull(const Json& given);
/// The extent of the book whose table `table` is (the book a solve read
/// when the question named none); empty for a table of no book, of the book
/// of several ships, or one whose particulars fail to read.
given::ShipExtent table_book_extent(std::string_view table);
/// The moulded breadth the same book prints, on the same terms as book_lbp.
std::optional<double> book_breadth(const Json& given);

}  // namespace stability
