#pragma once
// One printed table of a ship's data book, read the way an examiner reads it.
//
// A table file is parsed once (Table::from_csv); each column remembers how
// many decimals it prints. Entering the table (Table::interpolate) finds the
// printed row equal to the entry value, or the two adjacent rows that bracket
// it, interpolates linearly between them and never beyond the printed range,
// and records every step as a line of working. Two views of each figure are
// kept: the exact one at full precision and the examiner's, rounded half away
// from zero to the decimals the table prints (round_half_up).
//
// Fresh-water and dock-water columns that a table does not print are derived
// row by row from its salt-water columns (DERIVED). Blank cells are no value,
// never zero; known misprints (ERRATA) are used as printed, with a warning.
//
// Example: a table whose rows include draught_m 9.90 / tpc_sw_t_per_cm 30.11
// and 10.00 / 30.20, entered on draught_m = 9.95 asking for tpc_sw_t_per_cm,
// gives f = 0.5, the exact value 30.154999999999998 and the examiner's 30.16;
// its last working line reads
//   "  tpc_sw_t_per_cm  30.11 + f x (30.20 - 30.11) = 30.11 + 0.04500  = 30.15500 -> 30.16"

#include "stability/json.h"
#include "stability/numfmt.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace stability {

// ---------------------------------------------------------------------------
// Constants

/// Relative density of salt water.
inline constexpr double SALT_WATER_RD = 1.025;
/// Relative density of fresh water.
inline constexpr double FRESH_WATER_RD = 1.0;

/// Columns printed to at least 3 decimals, whatever the file prints.
inline constexpr std::array<std::string_view, 3> FORCED_DECIMALS{"draught_m", "tmd_m", "height_above_bl_m"};

/// Groups of names that stand for the same quantity, in order. A name asked
/// for is served by the first member of its group that the table prints, else
/// by the first member it can derive.
inline constexpr std::array<std::array<std::string_view, 2>, 7> EQUIVALENT_COLUMNS{{
    {"draught_m", "tmd_m"},
    {"km_m", "kmt_m"},
    {"lcb_foap_m", "lcb_from_ap_m"},
    {"lcf_foap_m", "lcf_from_ap_m"},
    {"volume_m3", "underwater_volume_m3"},
    {"displacement_dock_water_t", "displacement_dw_t"},
    {"mctc_sw_tm_per_cm", "mctc_tm_per_cm"},
}};

/// How a derived column is formed from its base value b, with rd the water's
/// relative density; each formula is worked left to right as written.
enum class Conversion {
    Volume,     ///< forward b / 1.025, back b x 1.025
    ViaVolume,  ///< forward b / 1.025 x rd, back b / rd x 1.025
    Scale,      ///< forward b x rd / 1.025, back b x 1.025 / rd
};

/// One column that a table can form from a salt-water column it prints.
struct DerivedColumn {
    std::string_view column;
    /// The bases in order of preference; the second may be empty.
    std::array<std::string_view, 2> bases;
    Conversion conversion;
    /// The density the conversion uses when it needs none from the caller
    /// (1.0 for the fresh-water columns); 0 when the caller's density is used.
    double fixed_rd;
    /// The formula as the working names it, e.g. "volume_m3 x water_rd".
    std::string_view formula;
    /// The expression of its working line; {s} the base's rounded value,
    /// {rd} the density fixed to 3 decimals.
    std::string_view expression;

    /// True when a dock-water density must be given.
    constexpr bool needs_density() const { return conversion != Conversion::Volume && fixed_rd == 0.0; }
    /// Base value to derived value.
    double forward(double base, double rd) const;
    /// Derived value back to base value.
    double back(double value, double rd) const;
};

/// The derived columns, in this order.
inline constexpr std::array<DerivedColumn, 7> DERIVED{{
    {"volume_m3", {"displacement_sw_t", ""}, Conversion::Volume, 0.0, "displacement_sw_t / 1.025", "{s} / 1.025"},
    {"displacement_dock_water_t", {"displacement_sw_t", ""}, Conversion::ViaVolume, 0.0, "volume_m3 x water_rd",
     "{s} / 1.025 x {rd}"},
    {"displacement_fw_t", {"displacement_sw_t", ""}, Conversion::ViaVolume, 1.0, "volume_m3 x 1.000",
     "{s} / 1.025 x 1.000"},
    {"mctc_dw_tm_per_cm", {"mctc_sw_tm_per_cm", "mctc_tm_per_cm"}, Conversion::Scale, 0.0,
     "mctc_sw_tm_per_cm x water_rd / 1.025", "{s} x {rd} / 1.025"},
    {"mctc_fw_tm_per_cm", {"mctc_sw_tm_per_cm", "mctc_tm_per_cm"}, Conversion::Scale, 1.0,
     "mctc_sw_tm_per_cm x 1.000 / 1.025", "{s} x 1.000 / 1.025"},
    {"tpc_dw_t_per_cm", {"tpc_sw_t_per_cm", ""}, Conversion::Scale, 0.0, "tpc_sw_t_per_cm x water_rd / 1.025",
     "{s} x {rd} / 1.025"},
    {"tpc_fw_t_per_cm", {"tpc_sw_t_per_cm", ""}, Conversion::Scale, 1.0, "tpc_sw_t_per_cm x 1.000 / 1.025",
     "{s} x 1.000 / 1.025"},
}};

/// The entry of DERIVED for a column name, or null.
const DerivedColumn* derived_column(std::string_view name);

// ---------------------------------------------------------------------------
// Values

/// A printed cell: blank (no value, never zero), a number or a text.
using Cell = std::variant<std::monostate, double, std::string>;

inline bool is_blank(const Cell& cell) { return std::holds_alternative<std::monostate>(cell); }
/// The number a cell holds; nothing for a blank or a text.
std::optional<double> cell_number(const Cell& cell);

/// A small mapping that keeps its names in the order they were set; setting a
/// name already present replaces its value in place.
template <class T>
class OrderedMap {
public:
    using value_type = std::pair<std::string, T>;

    const T* find(std::string_view name) const
    {
        for (const auto& item : m_items) {
            if (item.first == name) {
                return &item.second;
            }
        }
        return nullptr;
    }
    T* find(std::string_view name)
    {
        for (auto& item : m_items) {
            if (item.first == name) {
                return &item.second;
            }
        }
        return nullptr;
    }
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    /// The value of a name that must be present (std::out_of_range otherwise).
    const T& at(std::string_view name) const
    {
        if (const T* value = find(name)) {
            return *value;
        }
        throw std::out_of_range("no entry " + std::string(name));
    }
    void set(std::string name, T value)
    {
        if (T* existing = find(name)) {
            *existing = std::move(value);
        } else {
            m_items.emplace_back(std::move(name), std::move(value));
        }
    }
    /// Adds a name the caller knows is not present yet.
    void append(std::string name, T value) { m_items.emplace_back(std::move(name), std::move(value)); }
    void reserve(std::size_t n) { m_items.reserve(n); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    const std::vector<value_type>& items() const { return m_items; }
    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> m_items;
};

/// One row by column name: the printed columns in file order, then any
/// derived columns that were formed for it.
using Row = OrderedMap<Cell>;

/// Conditions that pick rows: column name to value (null for a blank cell, a
/// number, or a text), in the order given.
using Conditions = std::vector<std::pair<std::string, Json>>;

/// The same-value rule: a and b differ by at most 1e-9 times the larger of
/// their magnitudes, or by at most 1e-9.
bool same_value(double a, double b);

// Examiner rounding, round_half_up, is numfmt.h's: a table's figures are
// rounded and printed the one way every working line prints them.

// ---------------------------------------------------------------------------
// Errata

/// A known misprint: one cell whose printed value is wrong. The table file
/// holds the value as printed; a lookup that reads its row warns.
struct Erratum {
    std::string table;
    /// The conditions that identify the row.
    Conditions row;
    std::string column;
    /// The value as printed (a number).
    Json printed;
    /// The value that fits, or null when the fit is uncertain.
    Json fits;
    std::string note;

    /// True when every condition holds for the row: null matches only a blank
    /// or missing cell; texts must be equal exactly; numbers the same value.
    bool matches_row(const Row& row) const;
    /// "printed value kept: {table} {column} at {row} reads {printed} where
    /// {fits} fits ({note})", the figures fixed to `decimals` when given.
    std::string message(std::optional<int> decimals = std::nullopt) const;
};

/// The 14 known misprints of the data books, in order.
extern const std::vector<Erratum> ERRATA;

/// The errata of ERRATA whose table is `name`, in ERRATA order.
std::vector<Erratum> errata_for_table(std::string_view name);

// ---------------------------------------------------------------------------
// Lookup

/// One line of a lookup's working.
struct Step {
    std::string label;
    std::string expression;
    std::string result;

    /// The lookup step line: the label; two blanks and the expression when
    /// there is one; two blanks and "= " and the result (after an expression)
    /// or the result alone (without one).
    std::string text() const;
    bool operator==(const Step&) const = default;
};

class Table;

/// What one entry into a table yields: the bracketing rows, the fraction,
/// every worked column in the exact and the examiner's rounded view, and the
/// working. A plain value; it keeps the table it read.
struct Lookup {
    /// The table's name.
    std::string table;
    /// The column the table was entered on, as resolved.
    std::string entry_column;
    double entry_value = 0.0;
    /// The density given, or nothing.
    std::optional<double> water_rd;
    /// Share of the way from the row with the smaller entry value to the row
    /// with the larger; 0 on a printed row.
    double fraction = 0.0;
    bool on_printed_row = false;
    /// The rows either side (smaller entry value first), extended by the
    /// derived columns the table can form; both the same row on a printed row.
    Row lower;
    Row upper;
    /// The requested columns, resolved, in request order.
    std::vector<std::string> columns;
    /// Every worked column: printed numeric columns in file order, then the
    /// derivable ones in DERIVED order (dock-water ones only with a density).
    OrderedMap<std::optional<double>> exact;
    OrderedMap<std::optional<double>> rounded;
    /// Upper minus lower, and the fraction times that (0 on a printed row).
    OrderedMap<std::optional<double>> differences;
    OrderedMap<std::optional<double>> increments;
    /// Printed decimals of every worked column.
    OrderedMap<int> decimals;
    /// The columns the entry passed through: the entry column, then
    /// volume_m3 for an entry by way of the volume, then a derived entry's base.
    OrderedMap<double> entry_chain;
    std::vector<Step> steps;
    std::vector<std::string> warnings;
    /// The table itself, for resolving names.
    std::shared_ptr<const Table> source;

    /// A column's value in the rounded view, or at full precision when `exact`;
    /// nothing for a blank. The name is tried as given, as the table resolves
    /// it, then through its group of EQUIVALENT_COLUMNS. ColumnNotFoundError
    /// when none is worked; MissingDensityError for a dock-water column of a
    /// lookup made without a density.
    std::optional<double> get(std::string_view name, bool exact = false) const;
    /// get() in the rounded view.
    std::optional<double> operator[](std::string_view name) const { return get(name); }
    /// True when get() would find the name (false instead of either error).
    bool contains(std::string_view name) const;
    /// The worked column that serves `name` for get() (the same errors).
    std::string worked_column(std::string_view name) const;
    std::optional<double> increment(std::string_view name) const;
    std::optional<double> difference(std::string_view name) const;
    /// Each requested column's rounded value, in request order.
    OrderedMap<std::optional<double>> values() const;
    std::pair<const Row&, const Row&> rows() const { return {lower, upper}; }
    /// 1 - fraction: the share measured from the upper row.
    double fraction_from_upper() const { return 1.0 - fraction; }
    /// The text forms of the steps joined by line breaks.
    std::string working() const;
    std::string text() const { return working(); }
};

// ---------------------------------------------------------------------------
// Table

/// The result of Table::bracket: row indices into Table::rows().
struct Bracket {
    std::size_t lower = 0;
    std::size_t upper = 0;
    bool on_printed_row = false;
};

/// One parsed printed table. Never changed after it is made; tables are
/// shared as std::shared_ptr<const Table>.
class Table : public std::enable_shared_from_this<Table> {
public:
    /// Reads a table file (UTF-8, a byte-order mark allowed, quoted cells).
    /// `name` defaults to the file's name without its extension. TableError
    /// "{name}: the CSV is empty" without a header row; FileError when the
    /// file cannot be read. The table gets the errata of its name.
    static std::shared_ptr<const Table> from_csv(const std::filesystem::path& path, std::string name = {});
    /// The same from text already in memory.
    static std::shared_ptr<const Table> from_csv_text(std::string_view text, const std::string& name,
                                                      std::optional<std::filesystem::path> path = std::nullopt);

    /// `rows` are aligned to `columns`. Works out the text columns and the
    /// argument, and raises the decimals given for FORCED_DECIMALS to 3.
    Table(std::string name, std::vector<std::string> columns, std::vector<std::vector<Cell>> rows,
          OrderedMap<int> decimals, std::vector<std::string> numeric_columns,
          std::optional<std::filesystem::path> path = std::nullopt, std::vector<Erratum> errata = {});

    const std::string& name() const { return m_name; }
    const std::optional<std::filesystem::path>& path() const { return m_path; }
    const std::vector<std::string>& columns() const { return m_columns; }
    /// The printed rows in file order, each aligned to columns().
    const std::vector<std::vector<Cell>>& rows() const { return m_rows; }
    /// Printed decimals of every column that printed a number.
    const OrderedMap<int>& decimals() const { return m_decimals; }
    const std::vector<std::string>& numeric_columns() const { return m_numeric; }
    const std::vector<std::string>& text_columns() const { return m_text; }
    /// The first column's name; nothing for a table without columns.
    const std::optional<std::string>& argument() const { return m_argument; }
    const std::vector<Erratum>& errata() const { return m_errata; }
    /// The table a filtered sub-table came from; null otherwise.
    const std::shared_ptr<const Table>& parent() const { return m_parent; }

    std::size_t size() const { return m_rows.size(); }
    /// One line for diagnostics: the name, the number of rows and the argument.
    std::string text() const;

    /// Row `index` as a mapping of the printed columns.
    Row row(std::size_t index) const;
    /// True when resolve_column() finds a column for the name.
    bool has_column(std::string_view name) const;
    /// The column that serves the name: printed, else the first printed (then
    /// derivable) member of its EQUIVALENT_COLUMNS group, else derived.
    /// ColumnNotFoundError otherwise.
    std::string resolve_column(std::string_view name) const;
    /// True when the table does not print the name and can derive it.
    bool is_derived(std::string_view name) const;
    /// The names of DERIVED this table can derive, in DERIVED order.
    std::vector<std::string> derivable_columns() const;
    /// Printed decimals of the resolved column (a derived one has its base's);
    /// 3 when it printed no number.
    int decimals_of(std::string_view name) const;
    /// The column's value for every row, in file order (derived row by row).
    std::vector<Cell> column(std::string_view name, std::optional<double> water_rd = std::nullopt) const;
    /// For each printed column beginning with `prefix`, the first number in
    /// the rest of its name ("kn_40deg_m" with "kn_" gives 40).
    OrderedMap<double> column_key_values(std::string_view prefix) const;
    /// Row `row`'s value of the resolved column; a derived value is nothing
    /// when its base is blank.
    Cell cell(std::size_t row, std::string_view name, std::optional<double> water_rd = std::nullopt) const;
    /// A copy of row `row` extended by every derived column the table can
    /// form (dock-water ones only when a density is given).
    Row row_values(std::size_t row, std::optional<double> water_rd = std::nullopt) const;
    /// round_half_up(value, decimals_of(name)).
    std::optional<double> round(std::string_view name, std::optional<double> value) const;
    /// "-" for a blank, a text unchanged, a number printed (examiner rounding)
    /// to `decimals`, else to decimals_of(name).
    std::string format(std::string_view name, const Cell& value, std::optional<int> decimals = std::nullopt) const;
    /// The sub-table of the rows meeting every condition, named
    /// "{name}[{column}={value}, ...]". Texts match trimmed and ignoring case.
    std::shared_ptr<const Table> where(const Conditions& conditions) const;
    /// The one row whose value of the column is the same as `value`, or
    /// nothing; AmbiguousEntryError when several are.
    std::optional<Row> find_row(std::string_view name, double value,
                                std::optional<double> water_rd = std::nullopt) const;
    /// Index form of find_row().
    std::optional<std::size_t> find_row_index(std::string_view name, double value,
                                              std::optional<double> water_rd = std::nullopt) const;
    /// Lowest and highest non-blank value of the column.
    std::pair<double, double> printed_range(std::string_view name, std::optional<double> water_rd = std::nullopt) const;
    /// This table's errata whose conditions match the row, and whose column is
    /// one of `columns` when that is given.
    std::vector<Erratum> errata_touching(const Row& row,
                                         const std::optional<std::vector<std::string>>& columns = std::nullopt) const;
    /// The rows either side of `value` on the column, or the one printed row
    /// equal to it. OutOfRangeError outside the printed range,
    /// AmbiguousEntryError when matched or bracketed more than once.
    Bracket bracket(std::string_view name, double value, std::optional<double> water_rd = std::nullopt) const;

    /// Enters the table on `argument` at `value` and works `columns` (every
    /// numeric column but the entry column when empty), in `water_rd` when
    /// given (strictly between 0.9 and 1.1).
    Lookup interpolate(std::string_view argument, double value, const std::vector<std::string>& columns = {},
                       std::optional<double> water_rd = std::nullopt) const;
    /// The same; a missing value is refused ("cannot enter on").
    Lookup interpolate(std::string_view argument, std::optional<double> value,
                       const std::vector<std::string>& columns = {},
                       std::optional<double> water_rd = std::nullopt) const;
    /// The same for a value of any kind; anything but a finite number is refused.
    Lookup interpolate(std::string_view argument, const Json& value, const std::vector<std::string>& columns = {},
                       std::optional<double> water_rd = std::nullopt) const;

    /// Index of a printed column, or npos.
    std::size_t column_index(std::string_view name) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    struct Derivation {
        const DerivedColumn* derived = nullptr;
        std::size_t base = 0;  // index of the printed base column
    };
    /// How the table derives a name it does not print, or null.
    const Derivation* derivation(std::string_view name) const;
    /// The first base of a derived column that this table prints, or empty.
    std::string_view printed_base_of(const DerivedColumn& derived) const;

    // The steps of interpolate() (lookup.cpp), each on the lookup as it stands.
    struct Worked;
    void entry_lines(Lookup& lookup) const;
    void request_columns(Lookup& lookup, const std::vector<std::string>& columns) const;
    std::vector<Worked> worked_columns(const Lookup& lookup) const;
    std::optional<double> worked_value(std::size_t row, const Worked& w, double rd) const;
    void read_direct(Lookup& lookup, const Bracket& found, std::vector<Worked>& worked) const;
    std::vector<std::string> interpolate_rows(Lookup& lookup, const Bracket& found, std::vector<Worked>& worked) const;
    void rounded_view(Lookup& lookup, std::vector<Worked>& worked) const;
    static void keep_worked(Lookup& lookup, const std::vector<Worked>& worked);
    void lookup_warnings(Lookup& lookup, const Bracket& found, bool filter,
                         std::vector<std::string> blank_warnings) const;

    std::string m_name;
    std::optional<std::filesystem::path> m_path;
    std::vector<std::string> m_columns;
    std::vector<std::vector<Cell>> m_rows;
    OrderedMap<int> m_decimals;
    std::vector<std::string> m_numeric;
    std::vector<std::string> m_text;
    std::optional<std::string> m_argument;
    std::vector<Erratum> m_errata;
    std::shared_ptr<const Table> m_parent;
    std::vector<bool> m_is_numeric;       // by column index
    std::vector<int> m_column_decimals;   // by column index; 3 when it printed no number
    std::vector<Derivation> m_derivable;  // in DERIVED order
    // The numbers of each numeric column by row, NaN for a blank (never
    // handed out); empty for a text column.
    std::vector<std::vector<double>> m_numbers;
    bool m_unique_columns = true;
    // Where each row stood in its file: its row number counting the header
    // as row 1, and how many cells it had there (fewer than the header's
    // when the row was completed with blanks).
    std::vector<std::size_t> m_row_numbers;
    std::vector<std::size_t> m_row_cells;

public:
    /// The row number of row `index` in its file, the header being row 1.
    std::size_t row_number(std::size_t index) const;
    /// The warning for a row that was short of cells and completed with
    /// blanks, or nothing for a full row.
    std::optional<std::string> padded_row_warning(std::size_t index) const;
    /// How many cells row `index` had in its file (the header's count for a
    /// full row or a table not read from a file).
    std::size_t row_cell_count(std::size_t index) const
    {
        return index < m_row_cells.size() ? m_row_cells[index] : m_columns.size();
    }
    /// For a printed column of figures spoilt by a text cell (it prints both),
    /// the sentence naming the first such cell and refusing the table;
    /// nothing for a column of figures, a column of texts or no column.
    std::optional<std::string> text_cell_fault(std::string_view name) const;
};

}  // namespace stability
