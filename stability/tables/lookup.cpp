// Entering a printed table: the bracketing rows, linear interpolation, the
// examiner's rounded view and the working lines the screen and the printed
// script show.

#include "stability/tables/table.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/tables/table_text.h"

#include <algorithm>
#include <cmath>

namespace stability {

using detail::fixed_text;
using detail::printed;

namespace {

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again. The pattern must not be empty: it would match at every position and the
// text would keep growing.
std::string replace_all(std::string text, std::string_view from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Words a rejected entry value for an error message. Strings are quoted and clipped, so a long one
// cannot swamp the message, and arrays or objects fall through to their JSON form.
std::string entry_text(const Json& value)
{
    if (value.is_null()) {
        return "(no value)";
    }
    if (value.is_string()) {
        return "'" + clip_text(value.get<std::string>()) + "'";
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "true" : "false";
    }
    if (value.is_number()) {
        return detail::shortest_text(value);
    }
    return value.dump();
}

// A row as line L9 prints it: every column in file order, then a derived
// entry column, each name and its value printed to the column's decimals.
std::string row_text(const std::vector<std::string>& columns, const std::vector<int>& decimals, const Row& row,
                     const std::string& entry_column, int entry_decimals, bool derived_entry)
{
    std::string out;
    // 28 characters a column is only a size estimate for name, value and spacing; longer text
    // still fits by reallocating.
    out.reserve(columns.size() * 28);
    auto add = [&](const std::string& column, const Cell* cell, int d) {
        if (!out.empty()) {
            out += "  ";
        }
        out += column;
        out += ' ';
        // A column the row lacks and a cell that is blank both print as a dash, so the line keeps
        // every column name.
        if (!cell || is_blank(*cell)) {
            out += '-';
        } else if (const auto* text = std::get_if<std::string>(cell)) {
            out += *text;
        } else {
            out += printed(std::get<double>(*cell), d);
        }
    };
    // The row holds the printed columns first, in file order.
    const auto& items = row.items();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // The name at the same position is tried first, which saves a search per column. When the
        // position does not match, the lookup by name still finds the right cell.
        const Cell* cell = c < items.size() && items[c].first == columns[c] ? &items[c].second : row.find(columns[c]);
        add(columns[c], cell, decimals[c]);
    }
    if (derived_entry) {
        add(entry_column, row.find(entry_column), entry_decimals);
    }
    return out;
}

}  // namespace

// Takes the value as it arrived in JSON. Anything but a number is refused here, null included, so
// a numeric string such as "5.2" is not converted; a number goes on to the double overload, which
// does the work.
Lookup Table::interpolate(std::string_view argument, const Json& value, const std::vector<std::string>& columns,
                          std::optional<double> water_rd) const
{
    if (!value.is_number()) {
        throw TableError(m_name + ": cannot enter on " + std::string(argument) + " = " + entry_text(value));
    }
    return interpolate(argument, value.get<double>(), columns, water_rd);
}

// An absent value is an error and never stands for zero. A present one goes on to the double
// overload.
Lookup Table::interpolate(std::string_view argument, std::optional<double> value,
                          const std::vector<std::string>& columns, std::optional<double> water_rd) const
{
    if (!value) {
        throw TableError(m_name + ": cannot enter on " + std::string(argument) + " = (no value)");
    }
    return interpolate(argument, *value, columns, water_rd);
}

// One column a lookup works: a printed numeric column or a derived one, and
// what the lookup makes of it.
struct Table::Worked {
    std::string_view name;                   // the table's column or the DERIVED name
    // For a derived column this is the printed column it is converted from, so worked_value can
    // read a cell by this index in either case.
    std::size_t index = Table::npos;         // the printed column, or a derived one's base
    const DerivedColumn* derived = nullptr;  // for a derived column
    // This is a position in the vector of worked columns, not a column number of the table. It is
    // valid only while that vector keeps its order, and stays npos when the base is not worked.
    std::size_t base = Table::npos;          // position of its base among the worked columns
    int decimals = 3;
    bool requested = false;
    // Set for the column entered on and for the figures formed on the way to its printed base.
    // rounded_view rounds these directly even when they are derived.
    bool chain = false;  // in the entry chain
    // Empty when a cell that was read is blank; the figures below then stay empty or, on a printed
    // row, read as zero differences.
    std::optional<double> exact;
    std::optional<double> rounded;
    std::optional<double> difference;
    std::optional<double> increment;
};

// The steps depend on each other. entry_lines and request_columns fill the entry chain and the
// column list that worked_columns reads for its flags, the exact figures must exist before
// rounded_view, and the warnings come last so that they close the working.
Lookup Table::interpolate(std::string_view argument, double value, const std::vector<std::string>& columns,
                          std::optional<double> water_rd) const
{
    // 1-3: the entry value, the density and the entry column.
    if (!std::isfinite(value)) {
        // Infinity and NaN are stopped before the search for rows, since NaN compares false with
        // every figure and has no place between two rows.
        throw TableError(m_name + ": cannot enter on " + std::string(argument) + " = " + shortest(value));
    }
    // The bounds are exclusive and the test is written as a negated range so that NaN fails it
    // too. 1.025 passes; 1025, a density in kg/m3, is refused, and so is 0.9 itself.
    if (water_rd && !(*water_rd > 0.9 && *water_rd < 1.1)) {
        throw TableError(m_name + ": water_rd " + shortest(*water_rd) + " is not a relative density");
    }
    const std::string entry = resolve_column(argument);

    Lookup lookup;
    lookup.table = m_name;
    lookup.entry_column = entry;
    lookup.entry_value = value;
    lookup.water_rd = water_rd;
    // The lookup shares ownership of its table so that worked_column can resolve names later. A
    // table not held by a shared_ptr yields nothing here, and the lookup is then given its own
    // copy.
    lookup.source = weak_from_this().lock();
    if (!lookup.source) {
        lookup.source = std::make_shared<const Table>(*this);
    }

    // 4: the entry lines.
    entry_lines(lookup);

    // 5: the bracketing rows.
    const Bracket found = bracket(entry, value, water_rd);
    lookup.on_printed_row = found.on_printed_row;
    lookup.lower = row_values(found.lower, water_rd);
    lookup.upper = row_values(found.upper, water_rd);

    // 6: the requested columns.
    request_columns(lookup, columns);

    // Must follow entry_lines and request_columns, whose results set the chain and requested
    // flags.
    std::vector<Worked> worked = worked_columns(lookup);
    std::vector<std::string> blank_warnings;
    if (found.on_printed_row) {
        // 7: read direct.
        read_direct(lookup, found, worked);
    } else {
        // 8: interpolate between the two rows.
        blank_warnings = interpolate_rows(lookup, found, worked);
    }

    // 9: the examiner's rounded view.
    rounded_view(lookup, worked);
    // Copies the figures out only after rounding; later changes to the worked columns would not
    // reach the lookup.
    keep_worked(lookup, worked);

    // 10-11: errata of the rows read, then every warning as a line.
    lookup_warnings(lookup, found, !columns.empty(), std::move(blank_warnings));
    return lookup;
}

// Starts the working and the entry chain. A printed entry column needs one line; a derived one is
// first converted back to its printed base, with the conversion shown.
void Table::entry_lines(Lookup& lookup) const
{
    const std::string& entry = lookup.entry_column;
    const double value = lookup.entry_value;
    const std::optional<double> water_rd = lookup.water_rd;
    const std::size_t entry_index = column_index(entry);
    const int d_entry = decimals_of(entry);
    auto& steps = lookup.steps;
    // The entry itself always opens the chain, so a derived entry column is flagged as chain along
    // with its base.
    lookup.entry_chain.set(entry, value);
    if (entry_index != npos) {
        steps.push_back({"Enter " + m_name + " on " + entry + " = " + fixed_text(value, d_entry), "", ""});
    } else {
        const DerivedColumn& derived = *derived_column(entry);
        // A name without a printed index is taken as derived, which is why the pointer above is
        // used without a test.
        if (derived.needs_density() && !water_rd) {
            throw MissingDensityError(m_name + ": entering on " + entry + " needs water_rd");
        }
        // A non-zero fixed density belongs to the column and overrides the water density given.
        // The fresh water fallback serves columns that need no density.
        const double rho = derived.fixed_rd != 0.0 ? derived.fixed_rd : water_rd.value_or(FRESH_WATER_RD);
        const std::string base_column(printed_base_of(derived));
        const int d = d_entry;
        const double base = derived.back(value, rho);
        // The working goes through the volume: 10100 t at rho 1.010 gives V = 10100 / 1.010 =
        // 10000 m3, then 10000 x 1.025 = 10250 t of salt water displacement. The volume joins the
        // chain because it is a figure written down on the way.
        if (derived.conversion == Conversion::ViaVolume) {
            const double volume = checked_div(value, rho);
            lookup.entry_chain.set("volume_m3", volume);
            steps.push_back({"Volume V = W / rho", fixed_text(value, d) + " / " + fixed_text(rho, 3), fixed_text(volume, d + 2) + " m3"});
            steps.push_back({"Salt water displacement = V x 1.025", fixed_text(volume, d + 2) + " x 1.025",
                             fixed_text(base, d + 2) + " t"});
        } else if (derived.conversion == Conversion::Volume) {
            steps.push_back({"Salt water displacement = V x 1.025", fixed_text(value, d) + " x 1.025",
                             fixed_text(base, d + 2) + " t"});
        } else {
            steps.push_back({base_column + " = " + entry + " converted back to salt water", "", fixed_text(base, d + 2)});
        }
        // Puts the printed base in the chain beside the entry, so both are known as entry figures.
        lookup.entry_chain.set(base_column, base);
        // The line names the base column, but the rows are still bracketed on the derived entry
        // column; the note tells the reader how that column is formed in each row.
        steps.push_back({"Enter " + m_name + " on " + base_column + " = " + fixed_text(base, d + 1), "",
                         "(the " + entry + " column of each row is " + std::string(derived.formula) + ")"});
    }
}

// Settles which columns the caller sees, in the order asked for. The first name that cannot be
// served throws, so a lookup is never returned with part of its request missing.
void Table::request_columns(Lookup& lookup, const std::vector<std::string>& columns) const
{
    const std::string& entry = lookup.entry_column;
    const std::optional<double> water_rd = lookup.water_rd;
    std::vector<std::string>& requested = lookup.columns;
    if (columns.empty()) {
        // With no names given, every numeric column but the entry is requested. Derived columns
        // are not requested, though they are still worked and can be read from the lookup by name.
        for (const auto& column : m_numeric) {
            if (column != entry && std::find(requested.begin(), requested.end(), column) == requested.end()) {
                requested.push_back(column);
            }
        }
    } else {
        for (const auto& name : columns) {
            std::string resolved;
            try {
                resolved = resolve_column(name);
            } catch (const ColumnNotFoundError&) {
                std::string message = m_name + ": lookup has no column '" + clip_text(name) + "'";
                // A byte-order mark written into a name hides it from sight.
                for (const auto& column : m_columns) {
                    // EF BB BF is the UTF-8 byte-order mark. The length test demands at least one
                    // character after it, so a header cell holding the mark alone does not match.
                    if (column.size() > 3 && column.compare(0, 3, "\xEF\xBB\xBF") == 0 && column.substr(3) == name) {
                        message += "; the header names it " + clip_text(column) +
                                   ", with a byte-order mark in front (the file was saved with a second one)";
                    }
                }
                throw ColumnNotFoundError(message);
            }
            const std::size_t index = column_index(resolved);
            // Refused here by name because worked_columns passes over density columns silently
            // when no density is given.
            if (index == npos && derived_column(resolved)->needs_density() && !water_rd) {
                throw MissingDensityError(m_name + ": " + resolved + " needs water_rd, which this lookup was not given");
            }
            // Asked before the numeric test below, so that a column with a faulty text cell is
            // reported by that fault and not just as non-numeric.
            if (auto fault = text_cell_fault(resolved)) {
                throw TableError(*fault);
            }
            if (index != npos && !m_is_numeric[index]) {
                throw ColumnNotFoundError(m_name + ": " + resolved + " is not a numeric column");
            }
            // Compares resolved names, so two spellings of one column give one entry, at the place
            // of the first.
            if (std::find(requested.begin(), requested.end(), resolved) == requested.end()) {
                requested.push_back(resolved);
            }
        }
    }
}

// A worked column's value in a row: the printed cell, or the derived value.
std::optional<double> Table::worked_value(std::size_t row, const Worked& w, double rd) const
{
    // The index is the base's for a derived column, so one read serves both kinds. A blank cell
    // returns empty and is never converted.
    const auto number = cell_number(m_rows[row][w.index]);
    if (!w.derived || !number) {
        return number;
    }
    return w.derived->forward(*number, rd);
}

// The worked columns: printed numeric ones, then the derivable ones.
std::vector<Table::Worked> Table::worked_columns(const Lookup& lookup) const
{
    // Works more than was requested: every numeric column, and each derivable one whose density is
    // known. The printed ones must go in first, since a derived column looks for its base among
    // those already there.
    const std::optional<double> water_rd = lookup.water_rd;
    std::vector<Worked> worked;
    worked.reserve(m_numeric.size() + m_derivable.size());
    for (const auto& column : m_numeric) {
        Worked w;
        // The name is a view into text held elsewhere, here the table's own list. keep_worked
        // turns it into a string before it enters the lookup, so the lookup holds no such view.
        w.name = column;
        w.index = column_index(column);
        w.decimals = m_column_decimals[w.index];
        worked.push_back(w);
    }
    for (const auto& d : m_derivable) {
        if (d.derived->needs_density() && !water_rd) {
            continue;
        }
        Worked w;
        w.name = d.derived->column;
        w.derived = d.derived;
        w.index = d.base;
        // A derived column has no printed decimals and takes those of its base.
        w.decimals = m_column_decimals[d.base];
        for (std::size_t k = 0; k < worked.size(); ++k) {
            // Derived columns carry their base's index too, so they are excluded; otherwise a
            // second conversion of the same base could be linked to the first.
            if (!worked[k].derived && worked[k].index == d.base) {
                w.base = k;
            }
        }
        worked.push_back(w);
    }
    for (auto& w : worked) {
        w.requested = std::find(lookup.columns.begin(), lookup.columns.end(), w.name) != lookup.columns.end();
        w.chain = lookup.entry_chain.contains(w.name);
    }
    return worked;
}

void Table::read_direct(Lookup& lookup, const Bracket& found, std::vector<Worked>& worked) const
{
    const std::string& entry = lookup.entry_column;
    const double value = lookup.entry_value;
    const int d_entry = decimals_of(entry);
    const double rd = lookup.water_rd.value_or(FRESH_WATER_RD);
    auto& steps = lookup.steps;
    // Difference, increment and fraction are zero because nothing is interpolated. The exact
    // figure comes from the lower row alone.
    lookup.fraction = 0.0;
    steps.push_back(
        {entry + " = " + printed(value, d_entry) + " is a printed row; read direct, no interpolation", "", ""});
    for (auto& w : worked) {
        w.exact = worked_value(found.lower, w, rd);
        w.difference = 0.0;
        w.increment = 0.0;
        // Requested derived columns get their line from rounded_view, where the conversion is
        // shown. A blank cell prints a dash here.
        if (w.requested && !w.derived) {
            steps.push_back({"  " + std::string(w.name), "", w.exact ? printed(*w.exact, w.decimals) : "-"});
        }
    }
}

// The blank warnings of the requested columns come back, to be given after
// the padded rows' warnings.
std::vector<std::string> Table::interpolate_rows(Lookup& lookup, const Bracket& found,
                                                 std::vector<Worked>& worked) const
{
    const std::string& entry = lookup.entry_column;
    const double value = lookup.entry_value;
    const std::size_t entry_index = column_index(entry);
    const int d_entry = decimals_of(entry);
    const double rd = lookup.water_rd.value_or(FRESH_WATER_RD);
    auto& steps = lookup.steps;
    std::vector<std::string> blank_warnings;
    // Both dereferences rely on the bracket having chosen rows with a number in the entry column.
    const double low = *cell_number(*lookup.lower.find(entry));
    const double high = *cell_number(*lookup.upper.find(entry));
    // For 5.25 between rows at 5.20 and 5.30, f = 0.05 / 0.10 = 0.5. f is measured from the lower
    // row, and the same f serves every column.
    const double f = checked_div(value - low, high - low);
    lookup.fraction = f;
    const int d = d_entry;
    const bool derived_entry = entry_index == npos;
    steps.push_back({"Bracketing rows (by " + entry + ")", "", ""});
    steps.push_back(
        {"  lower: " + row_text(m_columns, m_column_decimals, lookup.lower, entry, d_entry, derived_entry), "", ""});
    steps.push_back(
        {"  upper: " + row_text(m_columns, m_column_decimals, lookup.upper, entry, d_entry, derived_entry), "", ""});
    steps.push_back({"Fraction f = (value - lower) / (upper - lower)",
                     "(" + fixed_text(value, d) + " - " + fixed_text(low, d) + ") / (" + fixed_text(high, d) + " - " +
                         fixed_text(low, d) + ") = " + fixed_text(value - low, d) + " / " + fixed_text(high - low, d),
                     fixed_text(f, 6) + "   (1 - f = " + fixed_text(1.0 - f, 6) + " from the upper row)"});
    for (auto& w : worked) {
        // A derived column is converted in each row first and then interpolated, so its exact
        // figure does not pass through a rounded base.
        const auto a = worked_value(found.lower, w, rd);
        const auto b = worked_value(found.upper, w, rd);
        if (!a || !b) {
            // A blank in either row leaves the column without figures. Only requested columns are
            // reported, since the others are worked without the caller having asked.
            if (w.requested) {
                blank_warnings.push_back(m_name + ": " + std::string(w.name) +
                                         " is blank in a bracketing row; no value can be interpolated");
                steps.push_back({"  " + std::string(w.name) + ": blank in a bracketing row", "", "-"});
            }
            continue;
        }
        // With 100 below, 110 above and f = 0.25, the difference is 10, the increment 2.5 and the
        // result 102.5. Where the column falls from row to row, difference and increment are
        // negative.
        w.difference = require_finite(*b - *a, "the difference between the bracketing rows");
        w.increment = f * *w.difference;
        w.exact = require_finite(*a + *w.increment, "the interpolated value");
        if (w.requested && !w.derived) {
            const int dc = w.decimals;
            const std::string a_text = fixed_text(*a, dc);
            // The sign is written separately and the increment printed by its size, so a falling
            // column reads "a - 2.5" rather than "a + -2.5". Three extra decimals show the figure
            // before rounding.
            steps.push_back({"  " + std::string(w.name),
                             a_text + " + f x (" + fixed_text(*b, dc) + " - " + a_text + ") = " + a_text +
                                 (*w.increment >= 0 ? " + " : " - ") + fixed_text(std::fabs(*w.increment), dc + 3),
                             fixed_text(*w.exact, dc + 3) + " -> " + printed(*w.exact, dc)});
        }
    }
    return blank_warnings;
}

// Printed columns and the entry chain are rounded to their decimals; a
// derived column is formed from its base's rounded value, as the examiner
// converts the figure he has written down.
void Table::rounded_view(Lookup& lookup, std::vector<Worked>& worked) const
{
    const std::string& entry = lookup.entry_column;
    const double value = lookup.entry_value;
    const std::size_t entry_index = column_index(entry);
    const int d_entry = decimals_of(entry);
    const double rd = lookup.water_rd.value_or(FRESH_WATER_RD);
    auto& steps = lookup.steps;
    // Two passes are needed: this one rounds the bases, and the next reads those rounded figures.
    for (auto& w : worked) {
        if (!w.derived || w.chain) {
            w.rounded = round_half_up(w.exact, w.decimals);
        }
    }
    for (auto& w : worked) {
        // Without a rounded base, as after a blank cell, the derived column stays without a
        // rounded figure.
        if (!w.derived || w.chain || w.base == Table::npos || !worked[w.base].rounded) {
            continue;
        }
        const double base = *worked[w.base].rounded;
        // A base of 10250.4 in a column without decimals is written down as 10250, and the
        // conversion starts from 10250. The rounded view can therefore differ from the exact
        // figure rounded.
        const double converted = w.derived->forward(base, rd);
        w.rounded = round_half_up(converted, w.decimals);
        if (w.requested) {
            const double rho = w.derived->fixed_rd != 0.0 ? w.derived->fixed_rd : rd;
            // The placeholders {s} and {rd} stand for the base figure and the density. The working
            // shows the rounded base, the same figure the conversion used.
            std::string expression = replace_all(std::string(w.derived->expression), "{s}", fixed_text(base, w.decimals));
            expression = replace_all(std::move(expression), "{rd}", fixed_text(rho, 3));
            steps.push_back({"  " + std::string(w.name) + " = " + std::string(w.derived->formula), expression,
                             fixed_text(converted, w.decimals + 2) + " -> " + fixed_text(*w.rounded, w.decimals)});
        }
    }
    // A derived entry column shows the value that was entered, rounded, in place of the figure
    // worked back from the rows.
    if (entry_index == npos) {
        for (auto& w : worked) {
            if (w.name == entry) {
                w.rounded = round_half_up(value, d_entry);
            }
        }
    }
}

// The worked columns' figures, kept in the lookup in the order worked.
void Table::keep_worked(Lookup& lookup, const std::vector<Worked>& worked)
{
    // All five maps receive every worked column, blank ones too, with an empty figure. A name
    // found in the exact map therefore means the column was worked, not that it has a value.
    lookup.exact.reserve(worked.size());
    lookup.rounded.reserve(worked.size());
    lookup.differences.reserve(worked.size());
    lookup.increments.reserve(worked.size());
    lookup.decimals.reserve(worked.size());
    for (const auto& w : worked) {
        const std::string name(w.name);
        lookup.exact.append(name, w.exact);
        lookup.rounded.append(name, w.rounded);
        lookup.differences.append(name, w.difference);
        lookup.increments.append(name, w.increment);
        lookup.decimals.append(name, w.decimals);
    }
}

void Table::lookup_warnings(Lookup& lookup, const Bracket& found, bool filter,
                            std::vector<std::string> blank_warnings) const
{
    const std::vector<std::string>& requested = lookup.columns;
    auto& steps = lookup.steps;
    // Pointers into the table's errata list serve as identity: an erratum that matches both rows
    // is reported once.
    std::vector<const Erratum*> touched;
    auto touch = [&](const Row& row) {
        for (const auto& erratum : m_errata) {
            // Errata are narrowed to the requested columns only when the caller named some; a
            // lookup of everything reports each erratum of the rows read, whatever its column.
            if (filter && std::find(requested.begin(), requested.end(), erratum.column) == requested.end()) {
                continue;
            }
            if (erratum.matches_row(row) && std::find(touched.begin(), touched.end(), &erratum) == touched.end()) {
                touched.push_back(&erratum);
            }
        }
    };
    touch(lookup.lower);
    if (!found.on_printed_row) {
        touch(lookup.upper);
    }
    // A row that was short of cells first: its blanks may be shifted figures.
    for (std::size_t row : {found.lower, found.upper}) {
        if (row == found.upper && found.on_printed_row) {
            break;
        }
        if (auto warning = padded_row_warning(row)) {
            lookup.warnings.push_back(std::move(*warning));
        }
    }
    for (auto& warning : blank_warnings) {
        lookup.warnings.push_back(std::move(warning));
    }
    for (const Erratum* erratum : touched) {
        // A column without recorded decimals passes none on, leaving the message to do without
        // them.
        const int* d = m_decimals.find(erratum->column);
        lookup.warnings.push_back(erratum->message(d ? std::optional<int>(*d) : std::nullopt));
    }
    for (const auto& warning : lookup.warnings) {
        steps.push_back({"WARNING: " + warning, "", ""});
    }
}

// ---------------------------------------------------------------------------
// Lookup

std::string Lookup::worked_column(std::string_view name) const
{
    // Names are tried from the strictest match outwards: as worked, as the table resolves it, then
    // by equivalent names. An exact name wins at once, even where an equivalent was worked too.
    if (exact.contains(name)) {
        return std::string(name);
    }
    if (source) {
        try {
            std::string resolved = source->resolve_column(name);
            if (exact.contains(resolved)) {
                return resolved;
            }
            const DerivedColumn* derived = derived_column(resolved);
            // Tells a derived column that was left out for want of a density from one that does
            // not exist, so the caller learns what to supply.
            if (derived && source->column_index(resolved) == Table::npos && derived->needs_density() && !water_rd) {
                throw MissingDensityError(table + ": " + resolved + " needs water_rd, which this lookup was not given");
            }
        } catch (const ColumnNotFoundError&) {
            // Try the equivalent names below.
        }
    }
    for (const auto& group : EQUIVALENT_COLUMNS) {
        if (std::find(group.begin(), group.end(), name) == group.end()) {
            continue;
        }
        // The first member of the group that was worked is taken, so the order within the group
        // sets the preference.
        for (std::string_view member : group) {
            if (exact.contains(member)) {
                return std::string(member);
            }
        }
    }
    if (source) {
        // A faulty text cell explains the absence better than "no column", so it is asked about
        // before the general error.
        if (auto fault = source->text_cell_fault(name)) {
            throw TableError(*fault);
        }
    }
    throw ColumnNotFoundError(table + ": lookup has no column '" + std::string(name) + "'");
}

// Chooses between the unrounded and the examiner's rounded figures. An unknown name throws from
// worked_column, so an empty result means a known column without a figure.
std::optional<double> Lookup::get(std::string_view name, bool exact_view) const
{
    const std::string column = worked_column(name);
    const auto* value = (exact_view ? exact : rounded).find(column);
    return value ? *value : std::nullopt;
}

// Runs the same search as get and takes a TableError as no. A worked column that is blank still
// counts as contained.
bool Lookup::contains(std::string_view name) const
{
    try {
        worked_column(name);
        return true;
    } catch (const TableError&) {
        return false;
    }
}

// The amount added to the lower row's figure, that is f times the difference: negative for a
// falling column, zero on a printed row.
std::optional<double> Lookup::increment(std::string_view name) const
{
    const auto* value = increments.find(worked_column(name));
    return value ? *value : std::nullopt;
}

// Upper row minus lower row, before the fraction is applied; empty where a bracketing cell was
// blank.
std::optional<double> Lookup::difference(std::string_view name) const
{
    const auto* value = differences.find(worked_column(name));
    return value ? *value : std::nullopt;
}

// Returns the requested columns only, in request order and rounded. A blank column stays in the
// result with an empty value, so the caller can see that it was asked for.
OrderedMap<std::optional<double>> Lookup::values() const
{
    OrderedMap<std::optional<double>> out;
    for (const auto& column : columns) {
        const auto* value = rounded.find(column);
        out.set(column, value ? *value : std::nullopt);
    }
    return out;
}

std::string Lookup::working() const
{
    std::string out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The break goes before each line but the first, so the text has no trailing newline and
        // is empty when there are no steps.
        if (i > 0) {
            out += '\n';
        }
        out += steps[i].text();
    }
    return out;
}

}  // namespace stability
