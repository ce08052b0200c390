// Reading a table file: its figures checked as plain decimal numbers within
// their bounds, then the columns, the rows and the decimals each column prints.

#include "stability/tables/table.h"

#include "stability/tables/csv.h"
#include "stability/errors.h"
#include "stability/files.h"
#include "stability/numfmt.h"
#include "stability/tables/table_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace stability {

using detail::lower;
using detail::trim;

// ---------------------------------------------------------------------------
// Reading a table file

namespace {

// A plain decimal number: an optional sign; digits with an optional point and
// further digits, or a point and digits; an optional exponent. `decimals` is
// the count of digits after the mantissa's point.
bool parse_plain_number(std::string_view text, double& value, int& decimals, bool* too_large = nullptr)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t int_digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++int_digits;
    }
    std::size_t frac_digits = 0;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++frac_digits;
        }
    }
    if (int_digits == 0 && frac_digits == 0) {
        return false;
    }
    bool negative_exponent = false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negative_exponent = text[i] == '-';
            ++i;
        }
        std::size_t exp_digits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++exp_digits;
        }
        if (exp_digits == 0) {
            return false;
        }
    }
    if (i != n) {
        return false;
    }
    std::string_view body = text;
    if (body.front() == '+') {
        body.remove_prefix(1);
    }
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large to hold is no usable figure.
        if (!negative_exponent) {
            if (too_large != nullptr) {
                *too_large = true;
            }
            return false;
        }
        value = body.front() == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc{} || ptr != body.data() + body.size() || !std::isfinite(value)) {
        return false;
    }
    decimals = static_cast<int>(frac_digits);
    return true;
}

/// True for a cell that spells a figure no table can hold: nan, inf or
/// infinity (any case, signed or not), or a number too large for a double.
bool is_non_finite_figure(std::string_view cell)
{
    double value = 0.0;
    int decimals = 0;
    bool too_large = false;
    if (!parse_plain_number(cell, value, decimals, &too_large) && too_large) {
        return true;
    }
    std::string_view body = cell;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        body.remove_prefix(1);
    }
    std::string lower;
    for (char c : body) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "nan" || lower == "inf" || lower == "infinity";
}

/// The physical bound a column's figures must keep, by the quantity its name
/// says it holds: an angle lies within 0 to 90 degrees; a KN, a KM, a KG and a
/// draught are no more than 60 m, and a draught is above 0 (a keel at or above
/// the waterline floats nothing). Nothing for a column of any other quantity.
struct FigureBound {
    const char* quantity;  // "an angle", "a KN", ...
    double low;
    double high;
    bool angle;
    bool above_low = false;  // the low bound itself refused
};

std::optional<FigureBound> figure_bound(std::string_view column)
{
    auto ends_with = [column](std::string_view tail) {
        return column.size() >= tail.size() && column.substr(column.size() - tail.size()) == tail;
    };
    auto starts_with = [column](std::string_view head) { return column.substr(0, head.size()) == head; };
    constexpr double NO_LOW = -std::numeric_limits<double>::infinity();
    if (ends_with("_deg")) {
        return FigureBound{"an angle", 0.0, 90.0, true};
    }
    if (!ends_with("_m")) {
        return std::nullopt;
    }
    if (starts_with("kn_")) {
        return FigureBound{"a KN", NO_LOW, 60.0, false};
    }
    if (column == "km_m" || column == "kmt_m") {
        return FigureBound{"a KM", NO_LOW, 60.0, false};
    }
    if (column == "draught_m" || column == "tmd_m" || starts_with("draught_")) {
        return FigureBound{"a draught", 0.0, 60.0, false, true};
    }
    // kg_m, max_kg_m, kg_above_bl_m, kg_of_grain_m, max_vcg_m ...
    for (std::size_t start = 0; start < column.size();) {
        std::size_t end = column.find('_', start);
        if (end == std::string_view::npos) {
            end = column.size();
        }
        const std::string_view word = column.substr(start, end - start);
        if (word == "kg" || word == "vcg") {
            return FigureBound{"a KG", NO_LOW, 60.0, false};
        }
        start = end + 1;
    }
    return std::nullopt;
}

/// Refuses a table whose cell holds a figure that is not finite, or one
/// outside the physical bound of its column, naming the cell as printed.
void check_figure(const std::string& name, std::size_t row_number, const std::string& column,
                  const std::optional<FigureBound>& bound, std::string_view cell, const std::optional<double>& number)
{
    const std::string where = name + ": row " + std::to_string(row_number) + ", " + clip_text(column) + " reads " +
                              clip_text(cell);
    if (!number) {
        if (is_non_finite_figure(cell)) {
            throw TableError(where + ", which is not a finite figure; the table is refused");
        }
        return;
    }
    if (!bound || ((bound->above_low ? *number > bound->low : *number >= bound->low) && *number <= bound->high)) {
        return;
    }
    const std::string quantity = bound->quantity;
    if (bound->above_low && *number <= bound->low) {
        throw TableError(where + " m; " + quantity + " is always above 0 m, so the table is refused");
    }
    if (bound->angle) {
        throw TableError(where + " degrees; " + quantity + " lies within 0 to 90 degrees, so the table is refused");
    }
    throw TableError(where + " m; " + quantity + " is never above 60 m, so the table is refused");
}

/// True for a hydrostatic table: its name ends in "hydrostatics".
bool is_hydrostatic_table(std::string_view name)
{
    constexpr std::string_view tail = "hydrostatics";
    if (name.size() < tail.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - tail.size());
    return std::equal(end.begin(), end.end(), tail.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

/// Refuses a hydrostatic table whose draught or displacement does not run
/// strictly one way, the same way for both, row by row: whichever of the two
/// a solver enters on, a row out of order would be bracketed unseen by the
/// other. Rows with a blank cell in a column are passed over for that column.
void check_hydrostatic_order(const std::string& name, const std::vector<std::string>& columns,
                             const std::vector<std::vector<Cell>>& rows, const std::vector<std::size_t>& row_numbers,
                             const std::vector<int>& decimals)
{
    std::vector<std::size_t> keys;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string& column = columns[c];
        if (column == "draught_m" || column == "tmd_m" || column.rfind("displacement", 0) == 0) {
            keys.push_back(c);
        }
    }
    int direction = 0;  // of the first key column that steps
    for (std::size_t c : keys) {
        std::optional<std::size_t> previous;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto* value = std::get_if<double>(&rows[r][c]);
            if (!value) {
                continue;
            }
            if (previous) {
                const double before = std::get<double>(rows[*previous][c]);
                const int step = *value > before ? 1 : *value < before ? -1 : 0;
                if (direction == 0 && step != 0) {
                    direction = step;
                }
                if (step == 0 || step != direction) {
                    throw TableError(name + ": row " + std::to_string(row_numbers[r]) + ", " + clip_text(columns[c]) +
                                     " reads " + fixed(*value, decimals[c]) + " after " + fixed(before, decimals[c]) + " in row " +
                                     std::to_string(row_numbers[*previous]) +
                                     "; a hydrostatic table's draught and displacement run strictly one way "
                                     "together, row by row, so the table is refused");
                }
            }
            previous = r;
        }
    }
}

}  // namespace

std::shared_ptr<const Table> Table::from_csv(const std::filesystem::path& path, std::string name)
{
    if (name.empty()) {
        name = path.stem().string();
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        throw FileError("cannot read " + clip_text(path.string()) + ": it is a folder");
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return from_csv_text(read_data_file(path, folder), name, path);
}

std::shared_ptr<const Table> Table::from_csv_text(std::string_view text, const std::string& name,
                                                  std::optional<std::filesystem::path> path)
{
    if (!detail::is_valid_utf8(text)) {
        throw TableError(name + ": the CSV is not UTF-8 text");
    }
    std::vector<detail::CsvRecord> records = detail::parse_csv(text);
    if (records.empty()) {
        throw TableError(name + ": the CSV is empty");
    }
    std::vector<std::string> columns;
    columns.reserve(records.front().size());
    for (const auto& cell : records.front()) {
        columns.emplace_back(trim(cell));
    }
    // Blank names after the last column are the empty cells of a spreadsheet
    // export, not columns.
    while (!columns.empty() && columns.back().empty()) {
        columns.pop_back();
    }
    // Two columns of one name would let one shadow the other unseen.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        for (std::size_t k = 0; k < c; ++k) {
            if (columns[k] == columns[c]) {
                throw TableError(name + ": the header names " +
                                 (columns[c].empty() ? std::string("a blank column") : clip_text(columns[c])) +
                                 " twice (columns " + std::to_string(k + 1) + " and " + std::to_string(c + 1) +
                                 "); each column needs a name of its own");
            }
        }
    }
    const std::size_t width = columns.size();

    std::vector<std::vector<Cell>> rows;
    rows.reserve(records.size() - 1);
    std::vector<std::size_t> row_numbers;
    std::vector<std::size_t> row_cells;
    std::vector<int> max_decimals(width, -1);  // -1: no number cell yet
    std::vector<bool> has_text(width, false);
    std::vector<std::optional<FigureBound>> bounds;
    bounds.reserve(width);
    for (const auto& column : columns) {
        bounds.push_back(figure_bound(column));
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        const auto& record = records[r];
        // Cells past the header are ignored while blank (a trailing comma);
        // one that holds anything means the row does not fit the header,
        // as when a figure written 21,789 splits into two cells.
        std::size_t used = record.size();
        while (used > 0 && trim(record[used - 1]).empty()) {
            --used;
        }
        if (used > width) {
            throw TableError(name + ": row " + std::to_string(r + 1) + " has " + std::to_string(used) +
                             (used == 1 ? " cell" : " cells") + "; the header has " + std::to_string(width));
        }
        std::vector<Cell> row(width);
        bool any = false;
        for (std::size_t c = 0; c < width && c < record.size(); ++c) {
            std::string_view cell = trim(record[c]);
            if (cell.empty()) {
                continue;
            }
            any = true;
            double value = 0.0;
            int decimals = 0;
            if (parse_plain_number(cell, value, decimals)) {
                check_figure(name, r + 1, columns[c], bounds[c], cell, value);
                row[c] = value;
                max_decimals[c] = std::max(max_decimals[c], decimals);
            } else {
                check_figure(name, r + 1, columns[c], bounds[c], cell, std::nullopt);
                row[c] = std::string(cell);
                has_text[c] = true;
            }
        }
        if (any) {
            rows.push_back(std::move(row));
            row_numbers.push_back(r + 1);
            row_cells.push_back(std::min(record.size(), width));
        }
    }

    if (rows.empty()) {
        throw TableError(name + ": the CSV has a header but no rows; the table is refused");
    }
    if (is_hydrostatic_table(name)) {
        check_hydrostatic_order(name, columns, rows, row_numbers, max_decimals);
    }

    OrderedMap<int> decimals;
    std::vector<std::string> numeric;
    for (std::size_t c = 0; c < width; ++c) {
        if (max_decimals[c] >= 0) {
            decimals.set(columns[c], max_decimals[c]);
            if (!has_text[c]) {
                numeric.push_back(columns[c]);
            }
        }
    }
    auto table = std::make_shared<Table>(name, std::move(columns), std::move(rows), std::move(decimals),
                                         std::move(numeric), std::move(path), errata_for_table(name));
    table->m_row_numbers = std::move(row_numbers);
    table->m_row_cells = std::move(row_cells);
    return table;
}

}  // namespace stability
