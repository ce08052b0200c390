// A table once read: its columns (printed, derived and equivalent), its rows
// and cells, a view of the rows meeting conditions, finding a row and
// bracketing an entry value.

#include "stability/tables/table.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/tables/table_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace stability {

using detail::join;
using detail::lower;
using detail::trim;

// ---------------------------------------------------------------------------
// Table

Table::Table(std::string name, std::vector<std::string> columns, std::vector<std::vector<Cell>> rows,
             OrderedMap<int> decimals, std::vector<std::string> numeric_columns,
             std::optional<std::filesystem::path> path, std::vector<Erratum> errata)
    : m_name(std::move(name)),
      m_path(std::move(path)),
      m_columns(std::move(columns)),
      m_rows(std::move(rows)),
      m_decimals(std::move(decimals)),
      m_numeric(std::move(numeric_columns)),
      m_errata(std::move(errata))
{
    // Makes the rows rectangular: a short row is filled out with blank cells and a long one loses
    // its extra cells. The later code indexes row[c] for any column without checking.
    for (auto& row : m_rows) {
        row.resize(m_columns.size());
    }
    // Row numbers start at 2 because the header counts as row 1. The cell count is the header's,
    // since the resize above has already hidden the original length. where() replaces both lists
    // in the sub-table it makes.
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        m_row_numbers.push_back(r + 2);
        m_row_cells.push_back(m_columns.size());
    }
    // Raises only entries that exist, and never lowers one: draught_m given with 2 decimals
    // becomes 3, with 4 it stays 4. This must come before m_column_decimals is filled from the
    // same mapping.
    for (std::string_view forced : FORCED_DECIMALS) {
        if (int* d = m_decimals.find(forced)) {
            *d = std::max(*d, 3);
        }
    }
    m_is_numeric.assign(m_columns.size(), false);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const bool numeric = std::find(m_numeric.begin(), m_numeric.end(), m_columns[c]) != m_numeric.end();
        m_is_numeric[c] = numeric;
        if (!numeric) {
            m_text.push_back(m_columns[c]);
        }
    }
    if (!m_columns.empty()) {
        m_argument = m_columns.front();
    }
    m_column_decimals.assign(m_columns.size(), 3);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (const int* d = m_decimals.find(m_columns[c])) {
            m_column_decimals[c] = *d;
        }
        // One repeated name is enough to clear the flag. row() and row_values() then look for each
        // name before adding it, instead of appending directly.
        for (std::size_t k = 0; k < c; ++k) {
            if (m_columns[k] == m_columns[c]) {
                m_unique_columns = false;
            }
        }
    }
    // A text column keeps an empty vector here, so its numbers must not be indexed by row.
    // bracket() turns text columns away before it reads them.
    m_numbers.resize(m_columns.size());
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (!m_is_numeric[c]) {
            continue;
        }
        m_numbers[c].reserve(m_rows.size());
        for (const auto& row : m_rows) {
            // A text cell in a numeric column becomes NaN just as a blank does, which keeps one
            // entry per row and the row indices aligned.
            const auto* number = std::get_if<double>(&row[c]);
            m_numbers[c].push_back(number ? *number : std::numeric_limits<double>::quiet_NaN());
        }
    }
    // Bases are sought among printed columns only, so one derived column never builds on another.
    // displacement_fw_t, for instance, comes straight from displacement_sw_t and not from a
    // derived volume_m3. The stored pointer refers to the constant DERIVED, and the index holds as
    // long as the columns do not change.
    for (const auto& derived : DERIVED) {
        if (column_index(derived.column) != npos) {
            continue;
        }
        for (std::string_view base : derived.bases) {
            // An unused base slot is empty. Without this test it would match a column whose header
            // is blank.
            const std::size_t index = base.empty() ? npos : column_index(base);
            if (index != npos) {
                m_derivable.push_back({&derived, index});
                // The first printed base wins: mctc_fw_tm_per_cm uses mctc_sw_tm_per_cm when it is
                // printed, and mctc_tm_per_cm only otherwise.
                break;
            }
        }
    }
}

std::string Table::text() const
{
    std::string out = "Table " + m_name + " (" + std::to_string(m_rows.size()) + " rows, ";
    out += m_argument ? "argument " + *m_argument : std::string("no argument");
    return out + ")";
}

std::size_t Table::row_number(std::size_t index) const
{
    // An index past the rows still gets a number by the same rule, so a message can be built
    // without raising.
    return index < m_row_numbers.size() ? m_row_numbers[index] : index + 2;
}

std::optional<std::string> Table::padded_row_warning(std::size_t index) const
{
    // A row with at least as many cells as the header gives no warning, nor does an index out of
    // range. With five columns and three cells recorded, the last two were filled in as blanks.
    if (index >= m_row_cells.size() || m_row_cells[index] >= m_columns.size()) {
        return std::nullopt;
    }
    const std::size_t cells = m_row_cells[index];
    return m_name + ": row " + std::to_string(row_number(index)) + " has " + std::to_string(cells) +
           (cells == 1 ? " cell" : " cells") + "; the header has " + std::to_string(m_columns.size()) +
           ", so the cells after them are read as blank (a cell left out shifts the rest)";
}

std::optional<std::string> Table::text_cell_fault(std::string_view name) const
{
    const std::size_t c = column_index(name);
    // A column that has decimals but is not listed as numeric holds both figures and texts. A
    // column of pure text has no decimals entry and a clean numeric one is in the list, so both
    // leave here.
    if (c == npos || m_is_numeric[c] || !m_decimals.contains(m_columns[c])) {
        return std::nullopt;
    }
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        // Blanks and numbers are passed over. The first text from the top is the one reported,
        // under its row number in the file rather than its index.
        if (const auto* text = std::get_if<std::string>(&m_rows[r][c])) {
            return m_name + ": row " + std::to_string(row_number(r)) + ", " + clip_text(m_columns[c]) + " reads " +
                   clip_text(*text) + ", which is not a figure in a column of figures, so the table is refused";
        }
    }
    return std::nullopt;
}

std::size_t Table::column_index(std::string_view name) const
{
    // The match is exact, including case. When a name is repeated the leftmost column answers, and
    // row() keeps the same one.
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c] == name) {
            return c;
        }
    }
    return npos;
}

Row Table::row(std::size_t index) const
{
    Row out;
    out.reserve(m_columns.size());
    // An index past the last row raises std::out_of_range here, before any cell is read.
    const auto& cells = m_rows.at(index);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        // append() does not look for an existing name, so it is used only when the names are known
        // to differ. Otherwise the first column of a repeated name is kept and later ones are
        // dropped.
        if (m_unique_columns) {
            out.append(m_columns[c], cells[c]);
        } else if (!out.contains(m_columns[c])) {
            out.set(m_columns[c], cells[c]);
        }
    }
    return out;
}

namespace {

}  // namespace

// The pointer returned points into m_derivable and is good only while this table lives. Printed
// columns are not found here, because the constructor leaves them out of that list.
const Table::Derivation* Table::derivation(std::string_view name) const
{
    for (const auto& d : m_derivable) {
        if (d.derived->column == name) {
            return &d;
        }
    }
    return nullptr;
}

std::string_view Table::printed_base_of(const DerivedColumn& derived) const
{
    for (std::string_view base : derived.bases) {
        if (!base.empty() && column_index(base) != npos) {
            return base;
        }
    }
    return {};
}

namespace {

// The column that serves the name, or nothing: printed, else the first printed
// (then derivable) member of its group of equivalents, else derived.
std::optional<std::string_view> serving_column(const Table& table, std::string_view name)
{
    // The view returned may be the caller's own name, so it must not outlive that string.
    // resolve_column() copies it before handing it on.
    if (table.column_index(name) != Table::npos) {
        return name;
    }
    for (const auto& group : EQUIVALENT_COLUMNS) {
        if (std::find(group.begin(), group.end(), name) == group.end()) {
            continue;
        }
        // Printed members are all tried before any derivable one. If a table prints
        // underwater_volume_m3 and displacement_sw_t, asking for volume_m3 gives the printed
        // underwater_volume_m3, even though volume_m3 could be derived.
        for (std::string_view member : group) {
            if (table.column_index(member) != Table::npos) {
                return member;
            }
        }
        // This lets an alias reach a derived column: displacement_dw_t is not in DERIVED, but it
        // is served by displacement_dock_water_t when displacement_sw_t is printed.
        for (std::string_view member : group) {
            if (table.is_derived(member)) {
                return member;
            }
        }
    }
    // Reached by names that belong to no group, such as tpc_fw_t_per_cm, and by grouped names for
    // which the group gave nothing.
    if (table.is_derived(name)) {
        return name;
    }
    return std::nullopt;
}

}  // namespace

std::string Table::resolve_column(std::string_view name) const
{
    if (auto column = serving_column(*this, name)) {
        return std::string(*column);
    }
    throw ColumnNotFoundError(m_name + " has no column '" + clip_text(name) + "'; printed columns are " +
                              detail::name_list(m_columns) + " and derivable columns are " +
                              join(derivable_columns(), ", "));
}

bool Table::has_column(std::string_view name) const
{
    // Asked often for columns a table lacks: answered without the error.
    return serving_column(*this, name).has_value();
}

bool Table::is_derived(std::string_view name) const
{
    return derivation(name) != nullptr;
}

std::vector<std::string> Table::derivable_columns() const
{
    std::vector<std::string> out;
    for (const auto& d : m_derivable) {
        out.emplace_back(d.derived->column);
    }
    return out;
}

int Table::decimals_of(std::string_view name) const
{
    const std::string resolved = resolve_column(name);
    const std::size_t index = column_index(resolved);
    // A resolved name that is not printed must be derivable, so derivation() cannot return null
    // here. displacement_fw_t is therefore shown to as many decimals as the displacement_sw_t it
    // comes from.
    return m_column_decimals[index != npos ? index : derivation(resolved)->base];
}

// Reads a printed cell as it stands, or works a derived one from its base in the same row. The row
// index is checked before the name, so a bad row raises std::out_of_range even when the name is
// unknown too.
Cell Table::cell(std::size_t row, std::string_view name, std::optional<double> water_rd) const
{
    const auto& cells = m_rows.at(row);
    std::string resolved = resolve_column(name);
    const std::size_t index = column_index(resolved);
    if (index != npos) {
        return cells[index];
    }
    const Derivation& d = *derivation(resolved);
    const DerivedColumn& derived = *d.derived;
    // Tested before the base is read, so a missing density raises even on a row whose base is
    // blank. column() and printed_range() count on this when they send only their first row
    // through cell().
    if (derived.needs_density() && !water_rd) {
        throw MissingDensityError(m_name + ": " + resolved + " needs water_rd (it is " +
                                  std::string(derived.formula) + ")");
    }
    const auto base = cell_number(cells[d.base]);
    if (!base) {
        return std::monostate{};
    }
    // The fresh-water fallback is reached only for conversions that need no density from the
    // caller, since the others have already raised.
    return derived.forward(*base, water_rd.value_or(FRESH_WATER_RD));
}

std::vector<Cell> Table::column(std::string_view name, std::optional<double> water_rd) const
{
    std::vector<Cell> out;
    out.reserve(m_rows.size());
    const std::string resolved = resolve_column(name);
    const std::size_t index = column_index(resolved);
    if (index != npos) {
        for (const auto& row : m_rows) {
            out.push_back(row[index]);
        }
        return out;
    }
    // With no rows there is nothing to work, so a missing density is not reported and the result
    // is simply empty.
    if (m_rows.empty()) {
        return out;
    }
    out.push_back(cell(0, resolved, water_rd));  // raises for a missing density
    const Derivation& d = *derivation(resolved);
    // The first row has settled the name and the density, so the rest skip both checks and go
    // straight to the base cell. A base without a number gives a blank, which keeps one result per
    // row.
    for (std::size_t r = 1; r < m_rows.size(); ++r) {
        const auto base = cell_number(m_rows[r][d.base]);
        out.push_back(base ? Cell{d.derived->forward(*base, water_rd.value_or(FRESH_WATER_RD))} : Cell{});
    }
    return out;
}

OrderedMap<double> Table::column_key_values(std::string_view prefix) const
{
    OrderedMap<double> out;
    for (const auto& column : m_columns) {
        if (column.size() < prefix.size() || column.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        std::string_view rest = std::string_view(column).substr(prefix.size());
        // Anything before the first digit is skipped, a minus sign included, so the key is not
        // negative. A column with no digit after the prefix is left out of the result.
        std::size_t start = rest.find_first_of("0123456789");
        if (start == std::string_view::npos) {
            continue;
        }
        std::size_t stop = start;
        while (stop < rest.size() && rest[stop] >= '0' && rest[stop] <= '9') {
            ++stop;
        }
        // A point counts only when a digit follows it: with the prefix "kn_", "kn_12.5deg" gives
        // 12.5 while "kn_12.deg" gives 12.
        if (stop + 1 < rest.size() && rest[stop] == '.' && rest[stop + 1] >= '0' && rest[stop + 1] <= '9') {
            ++stop;
            while (stop < rest.size() && rest[stop] >= '0' && rest[stop] <= '9') {
                ++stop;
            }
        }
        double value = 0.0;
        // std::from_chars ignores the locale, so the point is read as the decimal mark whatever
        // the system's settings.
        std::from_chars(rest.data() + start, rest.data() + stop, value);
        if (!out.contains(column)) {
            out.set(column, value);
        }
    }
    return out;
}

Row Table::row_values(std::size_t row, std::optional<double> water_rd) const
{
    const auto& cells = m_rows.at(row);
    Row out;
    out.reserve(m_columns.size() + m_derivable.size());
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (m_unique_columns) {
            out.append(m_columns[c], cells[c]);
        } else if (!out.contains(m_columns[c])) {
            out.set(m_columns[c], cells[c]);
        }
    }
    for (const auto& d : m_derivable) {
        // Left out rather than raised, unlike cell(): a caller without a density still gets the
        // rest of the row, and the name is absent instead of blank.
        if (d.derived->needs_density() && !water_rd) {
            continue;
        }
        const auto base = cell_number(cells[d.base]);
        // append() needs no search here, because a derivable column is by construction not printed
        // and the names in DERIVED differ from one another.
        out.append(std::string(d.derived->column),
                   base ? Cell{d.derived->forward(*base, water_rd.value_or(FRESH_WATER_RD))} : Cell{});
    }
    return out;
}

std::optional<double> Table::round(std::string_view name, std::optional<double> value) const
{
    // The name is resolved even when there is no value, so an unknown column raises in either
    // case.
    return round_half_up(value, decimals_of(name));
}

std::string Table::format(std::string_view name, const Cell& value, std::optional<int> decimals) const
{
    // Blanks and texts return before the name is used. An unknown column therefore raises only for
    // a number given without decimals.
    if (is_blank(value)) {
        return "-";
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    const double number = std::get<double>(value);
    return detail::printed(number, decimals ? *decimals : decimals_of(name));
}

namespace {

bool condition_matches(const Cell& cell, const Json& wanted)
{
    // Null and blank match only each other. Settling this first means the comparisons below meet
    // only cells that hold something.
    if (wanted.is_null() || is_blank(cell)) {
        return wanted.is_null() && is_blank(cell);
    }
    // One text on either side is enough to compare both as text, so the condition "summer" matches
    // a cell " Summer ", and a numeric condition is compared with a text cell through its written
    // form.
    if (wanted.is_string() || std::holds_alternative<std::string>(cell)) {
        return lower(trim(detail::shortest_text(wanted))) == lower(trim(detail::cell_text(cell)));
    }
    // An array or object cannot equal a figure, so it matches no numeric cell.
    if (!wanted.is_number() && !wanted.is_boolean()) {
        return false;
    }
    // A boolean condition stands for 1 or 0, so true matches a cell holding 1.
    const double number = wanted.is_boolean() ? (wanted.get<bool>() ? 1.0 : 0.0) : wanted.get<double>();
    return same_value(std::get<double>(cell), number);
}

}  // namespace

std::shared_ptr<const Table> Table::where(const Conditions& conditions) const
{
    // Column indices are found once, in the order of the conditions, so that indices[k] belongs to
    // conditions[k]. In an empty table an unknown column leaves npos here, which is harmless
    // because no row is tested.
    std::vector<std::size_t> indices;
    for (const auto& condition : conditions) {
        const std::size_t index = column_index(condition.first);
        // A condition on a column the table lacks fails once a row is tested.
        if (index == npos && !m_rows.empty()) {
            throw ColumnNotFoundError(m_name + " has no column '" + clip_text(condition.first) + "'");
        }
        indices.push_back(index);
    }
    std::vector<std::vector<Cell>> kept;
    std::vector<std::size_t> kept_numbers;
    std::vector<std::size_t> kept_cells;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const auto& row = m_rows[r];
        // A row starts as accepted, so an empty list of conditions keeps every row.
        bool all = true;
        for (std::size_t k = 0; k < conditions.size() && all; ++k) {
            all = condition_matches(row[indices[k]], conditions[k].second);
        }
        if (all) {
            kept.push_back(row);
            kept_numbers.push_back(row_number(r));
            kept_cells.push_back(r < m_row_cells.size() ? m_row_cells[r] : m_columns.size());
        }
    }
    std::vector<std::string> parts;
    for (const auto& condition : conditions) {
        parts.push_back(condition.first + "=" + detail::shortest_text(condition.second));
    }
    // The parent's decimals and numeric columns are passed on instead of being judged again from
    // the rows kept, so a filtered table prints its figures as the whole one does.
    auto sub = std::make_shared<Table>(m_name + "[" + join(parts, ", ") + "]", m_columns, std::move(kept),
                                       m_decimals, m_numeric, m_path, m_errata);
    // The constructor has just numbered the kept rows 2, 3 and so on. Putting the old numbers back
    // makes messages point at the file: if rows 0 and 3 are kept, they stay rows 2 and 5.
    sub->m_row_numbers = std::move(kept_numbers);
    sub->m_row_cells = std::move(kept_cells);
    // lock() gives null when this table is not held by a shared_ptr, for example a local variable.
    // The sub-table then keeps a copy as its parent, so the parent cannot vanish before it.
    sub->m_parent = weak_from_this().lock();
    if (!sub->m_parent) {
        sub->m_parent = std::make_shared<const Table>(*this);
    }
    return sub;
}

namespace {

std::vector<std::optional<double>> column_numbers(const Table& table, const std::string& resolved,
                                                  std::optional<double> water_rd)
{
    std::vector<std::optional<double>> out;
    out.reserve(table.size());
    const std::size_t index = table.column_index(resolved);
    // A printed column is read in place, without the copy of its cells that column() makes. Blanks
    // and texts both become nothing, and positions still match row indices.
    if (index != Table::npos) {
        for (const auto& row : table.rows()) {
            out.push_back(cell_number(row[index]));
        }
        return out;
    }
    for (const auto& cell : table.column(resolved, water_rd)) {
        out.push_back(cell_number(cell));
    }
    return out;
}

}  // namespace

std::optional<std::size_t> Table::find_row_index(std::string_view name, double value,
                                                 std::optional<double> water_rd) const
{
    const std::string resolved = resolve_column(name);
    const auto numbers = column_numbers(*this, resolved, water_rd);
    std::optional<std::size_t> found;
    std::size_t count = 0;
    // The walk goes on after the first match so that the error can give the full count. Nothing is
    // returned when more than one row matches, because the choice between them would be arbitrary.
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        if (numbers[r] && same_value(*numbers[r], value)) {
            if (!found) {
                found = r;
            }
            ++count;
        }
    }
    if (count > 1) {
        throw AmbiguousEntryError(m_name + ": " + std::to_string(count) + " rows have " + std::string(name) +
                                  " = " + shortest(value));
    }
    return found;
}

std::optional<Row> Table::find_row(std::string_view name, double value, std::optional<double> water_rd) const
{
    if (auto index = find_row_index(name, value, water_rd)) {
        // The row returned holds printed columns only, even when it was found through a derived
        // one. row_values() is the call that adds the derived columns.
        return row(*index);
    }
    return std::nullopt;
}

std::pair<double, double> Table::printed_range(std::string_view name, std::optional<double> water_rd) const
{
    // The column's numbers are taken in place, one row at a time: a solve
    // asks for the range of the column it enters at every lookup.
    std::optional<std::pair<double, double>> range;
    // Blanks and texts leave the range alone, and the first number sets both ends, so no starting
    // value can be mistaken for a figure of the table.
    auto take = [&range](std::optional<double> number) {
        if (!number) {
            return;
        }
        if (!range) {
            range = std::pair{*number, *number};
        } else {
            range->first = std::min(range->first, *number);
            range->second = std::max(range->second, *number);
        }
    };
    const std::string resolved = resolve_column(name);
    const std::size_t index = column_index(resolved);
    if (index != npos) {
        for (const auto& row : m_rows) {
            take(cell_number(row[index]));
        }
    } else if (!m_rows.empty()) {
        take(cell_number(cell(0, resolved, water_rd)));  // raises for a missing density
        const Derivation& d = *derivation(resolved);
        for (std::size_t r = 1; r < m_rows.size(); ++r) {
            const auto base = cell_number(m_rows[r][d.base]);
            if (base) {
                take(cell_number(Cell{d.derived->forward(*base, water_rd.value_or(FRESH_WATER_RD))}));
            }
        }
    }
    // Reached for a table without rows as well as for a column of blanks or texts. An empty table
    // asked for a dock-water column ends here even without a density.
    if (!range) {
        throw TableError(m_name + ": column " + std::string(name) + " has no numeric values");
    }
    return *range;
}

std::vector<Erratum> Table::errata_touching(const Row& row,
                                            const std::optional<std::vector<std::string>>& columns) const
{
    std::vector<Erratum> out;
    for (const auto& erratum : m_errata) {
        // No list means no filter, while an empty list lets nothing through. Names are compared
        // exactly, so an equivalent name does not select the erratum.
        if (columns && std::find(columns->begin(), columns->end(), erratum.column) == columns->end()) {
            continue;
        }
        if (erratum.matches_row(row)) {
            out.push_back(erratum);
        }
    }
    return out;
}

// Finds the row or the pair of rows to read between. The walk only counts candidates; the checks
// after it run in a fixed order, first repeated matches, then the order of the column, then the
// answer, so a doubtful column is refused before any row is returned.
Bracket Table::bracket(std::string_view name, double value, std::optional<double> water_rd) const
{
    const std::string resolved = resolve_column(name);
    const std::size_t index = column_index(resolved);
    if (index != npos && !m_is_numeric[index]) {
        throw ColumnNotFoundError(m_name + ": " + resolved + " is not a numeric column");
    }
    // Must come before the walk: NaN compares false with every figure and would otherwise be
    // reported as out of range.
    if (!std::isfinite(value)) {
        throw TableError(m_name + ": cannot enter on " + std::string(name) + " = " + shortest(value));
    }
    // One walk down the column: the rows the same as the value, and the
    // adjacent pairs (both printed) that have it strictly between them.
    // Blanks are NaN here, which no comparison accepts.
    std::vector<double> derived_numbers;
    if (index == npos) {
        for (const auto& number : column_numbers(*this, resolved, water_rd)) {
            derived_numbers.push_back(number ? *number : std::numeric_limits<double>::quiet_NaN());
        }
    }
    // Both choices are existing vectors, so this binds a reference and a printed column is not
    // copied.
    const std::vector<double>& numbers = index == npos ? derived_numbers : m_numbers[index];
    std::size_t same = 0;
    std::size_t same_row = 0;
    std::size_t pairs = 0;
    Bracket pair;
    const double magnitude = std::fabs(value);
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        const double current = numbers[r];
        const double diff = std::fabs(current - value);
        // The same-value rule written out: the relative part matters for large figures, the
        // absolute part near zero. At 20000 the allowance is 0.00002, at 0.5 it is 1e-9.
        if (diff <= 1e-9 || diff <= 1e-9 * std::max(std::fabs(current), magnitude)) {
            if (same++ == 0) {
                same_row = r;
            }
        }
        if (r > 0) {
            const double previous = numbers[r - 1];
            // The second half serves columns that descend. A blank between two figures breaks the
            // pair, since neither comparison with NaN holds.
            if ((previous < value && value < current) || (current < value && value < previous)) {
                if (pairs++ == 0) {
                    // lower is the row with the smaller figure, not the earlier one. With 10.00 in
                    // row 0 and 9.90 in row 1, entering 9.95 gives lower 1 and upper 0.
                    pair = previous < current ? Bracket{r - 1, r, false} : Bracket{r, r - 1, false};
                }
            }
        }
    }
    if (same > 1) {
        throw AmbiguousEntryError(m_name + ": " + std::to_string(same) + " printed rows have " + resolved + " = " +
                                  shortest(value) + ", so the table gives no single reading there");
    }
    // The column entered must run one way, ascending or descending, over
    // the rows that hold a figure: a misprinted figure or two rows swapped
    // would otherwise bracket the entry between the wrong rows unseen.
    std::size_t previous = npos;
    int direction = 0;
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        if (std::isnan(numbers[r])) {
            continue;
        }
        if (previous != npos) {
            // Each figure is compared with the last one present, so blanks do not hide a reversal.
            // Figures 9.80, 9.90, 9.85 step up and then down and are refused, wherever in the
            // column the entry falls. Two equal figures give step 0 and are refused as well.
            const int step = numbers[r] > numbers[previous] ? 1 : numbers[r] < numbers[previous] ? -1 : 0;
            if (step == 0 || (direction != 0 && step != direction)) {
                throw AmbiguousEntryError(m_name + ": " + resolved + " is not in order between rows " +
                                          std::to_string(row_number(previous)) + " and " +
                                          std::to_string(row_number(r)) +
                                          ", so the rows that bracket " + shortest(value) + " cannot be told");
            }
            direction = step;
        }
        previous = r;
    }
    // Comes before the pair: a value within the tolerance of a printed figure, but not exactly on
    // it, may also lie strictly between two rows, and the printed row is preferred.
    if (same == 1) {
        return {same_row, same_row, true};
    }
    if (pairs == 1) {
        return pair;
    }
    if (pairs > 1) {
        throw AmbiguousEntryError(m_name + ": " + resolved + " = " + shortest(value) + " lies between " +
                                  std::to_string(pairs) + " different pairs of rows, so the table gives no single "
                                  "reading there");
    }
    // No row and no pair is left at this point. A column without any figure raises from
    // printed_range() instead of being called out of range.
    const auto [low, high] = printed_range(resolved, water_rd);
    const int d = decimals_of(resolved);
    std::string message = m_name + ": " + resolved + " = " + sentence_figure(value, d) +
                          " is outside the printed range " + fixed(low, d) + " to " + fixed(high, d) +
                          "; this book stops there and the solver does not extrapolate";
    // Inside the range yet without a pair means a gap: with 9.90, blank, 10.10, an entry of 10.00
    // has no two adjacent figures around it, and the message says so.
    if (low <= value && value <= high) {
        message += "; the rows either side of it are blank";
    }
    throw OutOfRangeError(message);
}

}  // namespace stability
