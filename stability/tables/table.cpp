#include "stability/tables/table.h"

#include "stability/tables/csv.h"
#include "stability/errors.h"
#include "stability/files.h"
#include "stability/numfmt.h"
#include "stability/tables/table_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace stability {

namespace detail {

std::string_view trim(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

std::string shortest_text(const Json& value)
{
    if (value.is_null()) {
        return "(no value)";
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return shortest(value.get<std::int64_t>());
    }
    if (value.is_number_unsigned()) {
        return std::to_string(value.get<std::uint64_t>());
    }
    if (value.is_number_float()) {
        return shortest(value.get<double>());
    }
    return value.dump();
}

std::string name_list(const std::vector<std::string>& names)
{
    // Each name as a message quotes file text, and a damaged header of
    // thousands of names is not listed whole.
    constexpr std::size_t shown = 40;
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
        parts.push_back(clip_text(names[i]));
    }
    std::string out = join(parts, ", ");
    if (names.size() > shown) {
        out += " and " + std::to_string(names.size() - shown) + " more";
    }
    return out;
}

std::string cell_text(const Cell& cell)
{
    if (const auto* number = std::get_if<double>(&cell)) {
        return shortest(*number);
    }
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return *text;
    }
    return {};
}

std::string fixed_text(double value, int decimals)
{
    // The digits of the scaled value rounded to a whole number, unless the
    // scaled value lies so near a half that only exact printing can tell.
    if (std::isfinite(value) && decimals >= 0 && decimals <= 9) {
        double scale = 1.0;
        for (int i = 0; i < decimals; ++i) {
            scale *= 10.0;
        }
        const double y = std::fabs(value) * scale;
        if (y < 1e15) {
            const double whole = std::floor(y);
            const double frac = y - whole;
            if (std::fabs(frac - 0.5) > y * 1e-15 + 1e-300) {
                const auto q = static_cast<std::uint64_t>(frac > 0.5 ? whole + 1.0 : whole);
                std::array<char, 24> digits{};
                const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), q).ptr;
                const auto n = static_cast<std::size_t>(end - digits.data());
                const auto dec = static_cast<std::size_t>(decimals);
                std::array<char, 40> out{};
                std::size_t k = 0;
                if (std::signbit(value)) {
                    out[k++] = '-';
                }
                // Zeros in front so that a digit stands before the point.
                const std::size_t padded = std::max(n, dec + 1);
                for (std::size_t i = 0; i < padded; ++i) {
                    if (dec > 0 && i == padded - dec) {
                        out[k++] = '.';
                    }
                    out[k++] = i < padded - n ? '0' : digits[i - (padded - n)];
                }
                return std::string(out.data(), k);
            }
        }
    }
    return fixed(value, decimals);
}

std::string printed(double value, int decimals)
{
    return fixed_text(round_half_up(value, decimals), decimals);
}

}  // namespace detail

using detail::join;
using detail::lower;
using detail::trim;

// ---------------------------------------------------------------------------
// Constants and values

double DerivedColumn::forward(double base, double rd) const
{
    const double r = fixed_rd != 0.0 ? fixed_rd : rd;
    switch (conversion) {
    case Conversion::Volume:
        return base / SALT_WATER_RD;
    case Conversion::ViaVolume:
        return base / SALT_WATER_RD * r;
    case Conversion::Scale:
        return base * r / SALT_WATER_RD;
    }
    return base;
}

double DerivedColumn::back(double value, double rd) const
{
    const double r = fixed_rd != 0.0 ? fixed_rd : rd;
    switch (conversion) {
    case Conversion::Volume:
        return value * SALT_WATER_RD;
    case Conversion::ViaVolume:
        return checked_div(value, r) * SALT_WATER_RD;
    case Conversion::Scale:
        return checked_div(value * SALT_WATER_RD, r);
    }
    return value;
}

const DerivedColumn* derived_column(std::string_view name)
{
    for (const auto& derived : DERIVED) {
        if (derived.column == name) {
            return &derived;
        }
    }
    return nullptr;
}

std::optional<double> cell_number(const Cell& cell)
{
    if (const auto* number = std::get_if<double>(&cell)) {
        return *number;
    }
    return std::nullopt;
}

bool same_value(double a, double b)
{
    const double diff = std::fabs(a - b);
    return diff <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) || diff <= 1e-9;
}

// Examiner rounding is worked on the decimal digits of the value's shortest
// form, so 2.675 (stored just below the half) is rounded as the 2.675 that
// was printed. The 1e-9 nudge away from zero settles values that an earlier
// sum left a hair under a printed half.
namespace {

constexpr std::array<std::uint64_t, 20> kPowers = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) {
        p[i] = p[i - 1] * 10;
    }
    return p;
}();

// Whole-number arithmetic when every figure fits in 64 bits (the ordinary
// case: a table figure rounded to a few decimals); false otherwise.
bool round_fast(const std::string& digits, int scale, int decimals, bool negative, double& out)
{
    const int common = std::max({scale, 9, decimals + 1});
    const int shift = common - scale;
    const int drop = common - decimals;
    if (digits.size() + static_cast<std::size_t>(shift) > 18 || drop > 18 || decimals > 22 || decimals < 0) {
        return false;
    }
    std::uint64_t m = 0;
    for (char c : digits) {
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
    }
    m = m * kPowers[static_cast<std::size_t>(shift)] + kPowers[static_cast<std::size_t>(common - 9)];
    std::uint64_t kept = m / kPowers[static_cast<std::size_t>(drop)];
    if (m % kPowers[static_cast<std::size_t>(drop)] >= 5 * kPowers[static_cast<std::size_t>(drop - 1)]) {
        ++kept;
    }
    if (kept >= (std::uint64_t{1} << 53)) {
        return false;
    }
    // Both operands are exact, so the one correctly rounded division gives
    // the double nearest the decimal result.
    const double magnitude = static_cast<double>(kept) / static_cast<double>(kPowers[static_cast<std::size_t>(decimals)]);
    out = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

double round_half_up(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return value;
    }
    decimals = std::clamp(decimals, -330, 400);
    // Far from a half the decimal form cannot change the outcome: round the
    // scaled binary value directly. Near a half, work the decimal digits.
    if (decimals >= 0 && decimals <= 15) {
        const double scale = static_cast<double>(kPowers[static_cast<std::size_t>(decimals)]);
        const double y = std::fabs(value) * scale;
        if (y < 1e15) {
            const double whole = std::floor(y);
            const double margin = 2e-9 * scale + y * 1e-14 + 1e-300;
            if (std::fabs(y - whole - 0.5) > margin) {
                const double q = y - whole > 0.5 ? whole + 1.0 : whole;
                const double magnitude = q / scale;
                return value < 0 ? -magnitude : magnitude;
            }
        }
    }
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    if (ec != std::errc{}) {
        return value;
    }
    std::string_view sci(buf.data(), static_cast<std::size_t>(end - buf.data()));
    const bool negative = value < 0;
    if (sci.front() == '-') {
        sci.remove_prefix(1);
    }
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    if (!exp_text.empty() && exp_text.front() == '+') {
        exp_text.remove_prefix(1);
    }
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    // value = digits x 10^-scale; bring it to a common scale that holds the
    // nudge and the first dropped digit.
    const int scale = static_cast<int>(digits.size()) - 1 - exponent;
    if (double fast = 0.0; round_fast(digits, scale, decimals, negative, fast)) {
        return fast;
    }
    const int common = std::max({scale, 9, decimals + 1});
    std::string m = digits + std::string(static_cast<std::size_t>(common - scale), '0');

    // Add 1e-9 to the magnitude: one unit at position (common - 9) from the right.
    const std::size_t place = static_cast<std::size_t>(common - 9);
    if (m.size() < place + 1) {
        m.insert(0, place + 1 - m.size(), '0');
    }
    for (std::size_t i = m.size() - 1 - place;; --i) {
        if (m[i] == '9') {
            m[i] = '0';
            if (i == 0) {
                m.insert(0, 1, '1');
                break;
            }
        } else {
            ++m[i];
            break;
        }
    }

    // Drop (common - decimals) digits, rounding half away from zero.
    const std::size_t drop = static_cast<std::size_t>(common - decimals);
    if (m.size() < drop + 1) {
        m.insert(0, drop + 1 - m.size(), '0');
    }
    std::string kept = m.substr(0, m.size() - drop);
    if (m[m.size() - drop] >= '5') {
        std::size_t i = kept.size();
        while (i > 0) {
            --i;
            if (kept[i] == '9') {
                kept[i] = '0';
                if (i == 0) {
                    kept.insert(0, 1, '1');
                }
            } else {
                ++kept[i];
                break;
            }
        }
    }
    std::string text = (negative ? "-" : "") + kept + "e" + std::to_string(-decimals);
    double out = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

std::optional<double> round_half_up(std::optional<double> value, int decimals)
{
    if (!value) {
        return std::nullopt;
    }
    return round_half_up(*value, decimals);
}

std::string Step::text() const
{
    std::string out = label;
    if (!expression.empty()) {
        out += "  ";
        out += expression;
    }
    if (!result.empty()) {
        out += expression.empty() ? "  " : "  = ";
        out += result;
    }
    return out;
}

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
/// draught are no more than 60 m. Nothing for a column of any other quantity.
struct FigureBound {
    const char* quantity;  // "an angle", "a KN", ...
    double low;
    double high;
    bool angle;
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
        return FigureBound{"a draught", NO_LOW, 60.0, false};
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
    if (!bound || (*number >= bound->low && *number <= bound->high)) {
        return;
    }
    const std::string quantity = bound->quantity;
    if (bound->angle) {
        throw TableError(where + " degrees; " + quantity + " lies within 0 to 90 degrees, so the table is refused");
    }
    throw TableError(where + " m; " + quantity + " is never above 60 m, so the table is refused");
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
    for (auto& row : m_rows) {
        row.resize(m_columns.size());
    }
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        m_row_numbers.push_back(r + 2);
        m_row_cells.push_back(m_columns.size());
    }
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
        for (std::size_t k = 0; k < c; ++k) {
            if (m_columns[k] == m_columns[c]) {
                m_unique_columns = false;
            }
        }
    }
    m_numbers.resize(m_columns.size());
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (!m_is_numeric[c]) {
            continue;
        }
        m_numbers[c].reserve(m_rows.size());
        for (const auto& row : m_rows) {
            const auto* number = std::get_if<double>(&row[c]);
            m_numbers[c].push_back(number ? *number : std::numeric_limits<double>::quiet_NaN());
        }
    }
    for (const auto& derived : DERIVED) {
        if (column_index(derived.column) != npos) {
            continue;
        }
        for (std::string_view base : derived.bases) {
            const std::size_t index = base.empty() ? npos : column_index(base);
            if (index != npos) {
                m_derivable.push_back({&derived, index});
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
    return index < m_row_numbers.size() ? m_row_numbers[index] : index + 2;
}

std::optional<std::string> Table::padded_row_warning(std::size_t index) const
{
    if (index >= m_row_cells.size() || m_row_cells[index] >= m_columns.size()) {
        return std::nullopt;
    }
    const std::size_t cells = m_row_cells[index];
    return m_name + ": row " + std::to_string(row_number(index)) + " has " + std::to_string(cells) +
           (cells == 1 ? " cell" : " cells") + "; the header has " + std::to_string(m_columns.size()) +
           ", so the cells after them are read as blank (a cell left out shifts the rest)";
}

std::size_t Table::column_index(std::string_view name) const
{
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
    const auto& cells = m_rows.at(index);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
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
    if (table.column_index(name) != Table::npos) {
        return name;
    }
    for (const auto& group : EQUIVALENT_COLUMNS) {
        if (std::find(group.begin(), group.end(), name) == group.end()) {
            continue;
        }
        for (std::string_view member : group) {
            if (table.column_index(member) != Table::npos) {
                return member;
            }
        }
        for (std::string_view member : group) {
            if (table.is_derived(member)) {
                return member;
            }
        }
    }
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
    return m_column_decimals[index != npos ? index : derivation(resolved)->base];
}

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
    if (derived.needs_density() && !water_rd) {
        throw MissingDensityError(m_name + ": " + resolved + " needs water_rd (it is " +
                                  std::string(derived.formula) + ")");
    }
    const auto base = cell_number(cells[d.base]);
    if (!base) {
        return std::monostate{};
    }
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
    if (m_rows.empty()) {
        return out;
    }
    out.push_back(cell(0, resolved, water_rd));  // raises for a missing density
    const Derivation& d = *derivation(resolved);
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
        std::size_t start = rest.find_first_of("0123456789");
        if (start == std::string_view::npos) {
            continue;
        }
        std::size_t stop = start;
        while (stop < rest.size() && rest[stop] >= '0' && rest[stop] <= '9') {
            ++stop;
        }
        if (stop + 1 < rest.size() && rest[stop] == '.' && rest[stop + 1] >= '0' && rest[stop + 1] <= '9') {
            ++stop;
            while (stop < rest.size() && rest[stop] >= '0' && rest[stop] <= '9') {
                ++stop;
            }
        }
        double value = 0.0;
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
        if (d.derived->needs_density() && !water_rd) {
            continue;
        }
        const auto base = cell_number(cells[d.base]);
        out.append(std::string(d.derived->column),
                   base ? Cell{d.derived->forward(*base, water_rd.value_or(FRESH_WATER_RD))} : Cell{});
    }
    return out;
}

std::optional<double> Table::round(std::string_view name, std::optional<double> value) const
{
    return round_half_up(value, decimals_of(name));
}

std::string Table::format(std::string_view name, const Cell& value, std::optional<int> decimals) const
{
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
    if (wanted.is_null() || is_blank(cell)) {
        return wanted.is_null() && is_blank(cell);
    }
    if (wanted.is_string() || std::holds_alternative<std::string>(cell)) {
        return lower(trim(detail::shortest_text(wanted))) == lower(trim(detail::cell_text(cell)));
    }
    if (!wanted.is_number() && !wanted.is_boolean()) {
        return false;
    }
    const double number = wanted.is_boolean() ? (wanted.get<bool>() ? 1.0 : 0.0) : wanted.get<double>();
    return same_value(std::get<double>(cell), number);
}

}  // namespace

std::shared_ptr<const Table> Table::where(const Conditions& conditions) const
{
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
    auto sub = std::make_shared<Table>(m_name + "[" + join(parts, ", ") + "]", m_columns, std::move(kept),
                                       m_decimals, m_numeric, m_path, m_errata);
    sub->m_row_numbers = std::move(kept_numbers);
    sub->m_row_cells = std::move(kept_cells);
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
        return row(*index);
    }
    return std::nullopt;
}

std::pair<double, double> Table::printed_range(std::string_view name, std::optional<double> water_rd) const
{
    const auto numbers = column_numbers(*this, resolve_column(name), water_rd);
    std::optional<std::pair<double, double>> range;
    for (const auto& number : numbers) {
        if (!number) {
            continue;
        }
        if (!range) {
            range = std::pair{*number, *number};
        } else {
            range->first = std::min(range->first, *number);
            range->second = std::max(range->second, *number);
        }
    }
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
        if (columns && std::find(columns->begin(), columns->end(), erratum.column) == columns->end()) {
            continue;
        }
        if (erratum.matches_row(row)) {
            out.push_back(erratum);
        }
    }
    return out;
}

Bracket Table::bracket(std::string_view name, double value, std::optional<double> water_rd) const
{
    const std::string resolved = resolve_column(name);
    const std::size_t index = column_index(resolved);
    if (index != npos && !m_is_numeric[index]) {
        throw ColumnNotFoundError(m_name + ": " + resolved + " is not a numeric column");
    }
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
    const std::vector<double>& numbers = index == npos ? derived_numbers : m_numbers[index];
    std::size_t same = 0;
    std::size_t same_row = 0;
    std::size_t pairs = 0;
    Bracket pair;
    const double magnitude = std::fabs(value);
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        const double current = numbers[r];
        const double diff = std::fabs(current - value);
        if (diff <= 1e-9 || diff <= 1e-9 * std::max(std::fabs(current), magnitude)) {
            if (same++ == 0) {
                same_row = r;
            }
        }
        if (r > 0) {
            const double previous = numbers[r - 1];
            if ((previous < value && value < current) || (current < value && value < previous)) {
                if (pairs++ == 0) {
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
    const auto [low, high] = printed_range(resolved, water_rd);
    const int d = decimals_of(resolved);
    std::string message = m_name + ": " + resolved + " = " + fixed(value, d) + " is outside the printed range " +
                          fixed(low, d) + " to " + fixed(high, d) +
                          "; this book stops there and the solver does not extrapolate";
    if (low <= value && value <= high) {
        message += "; the rows either side of it are blank";
    }
    throw OutOfRangeError(message);
}

}  // namespace stability
