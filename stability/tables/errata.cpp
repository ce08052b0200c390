// The known misprints of the data books. The table files keep every one of
// them as printed; a lookup that reads an affected row says so.

#include "stability/tables/table.h"

#include "stability/numfmt.h"
#include "stability/tables/table_text.h"

#include <array>
#include <cstdlib>
#include <string>

namespace stability {

namespace {

Erratum kn(double draught, const char* column, double printed, double fits, const char* note)
{
    // The draught alone picks out the row, so each misprinted cell of that table needs its own
    // entry.
    return {"shipB_kn_values", {{"draught_m", draught}}, column, printed, fits, note};
}

/// A misprinted cell of the grain heeling moment table at a displacement and
/// virtual VCG: what it prints, what the generator forms there, and the cells
/// beside it (along the row at VCG - 0.1 and + 0.1 m, down the column at
/// 1000 t less and more), each pair's mean being the fit it gives.
Erratum heeling(std::int64_t displacement, const char* vcg, std::int64_t printed, std::int64_t fits,
                std::array<std::int64_t, 2> row, std::array<std::int64_t, 2> column)
{
    // The VCG arrives as text because it is spelled into the column name below; the number serves
    // only to name the neighbouring columns.
    const double at = std::strtod(vcg, nullptr);
    auto mean = [](std::array<std::int64_t, 2> pair) {
        // Whole-number arithmetic keeps the half exact: 6418 + 5799 = 12217 gives "6108.5". The
        // ".5" is right only for sums that are not negative.
        const std::int64_t sum = pair[0] + pair[1];
        return std::to_string(sum / 2) + (sum % 2 != 0 ? ".5" : "");
    };
    // For 14000 t at 6.3 m the sentence sets 6418 at 6.2 m and 5799 at 6.4 m against 5810 at 13000
    // t and 6545 at 15000 t. The pairs must be passed in that order, lower neighbour first, or the
    // figures are tied to the wrong cells.
    const std::string note = "the cells beside it give " + mean(row) + " along the row (" +
                             std::to_string(row[0]) + " at " + fixed(at - 0.1, 1) + " m, " + std::to_string(row[1]) +
                             " at " + fixed(at + 0.1, 1) + " m) and " + mean(column) + " down the column (" +
                             std::to_string(column[0]) + " at " + std::to_string(displacement - 1000) + " t, " +
                             std::to_string(column[1]) + " at " + std::to_string(displacement + 1000) +
                             " t); the table's own working forms " + std::to_string(fits) +
                             " at the cell, and the table keeps the printed figure";
    return {"shipA_grain_max_permissible_heeling_moments",
            {{"displacement_t", displacement}},
            std::string("max_heeling_moment_tm_at_virtual_vcg_") + vcg + "m",
            printed,
            fits,
            note};
}

std::vector<Erratum> make_errata()
{
    const char* above = "the column above runs 8.687 to 8.589";
    const char* step = "step printed as 0.090 where the column steps 0.009";
    // Row conditions must use the table's own column names, or the entry matches no row. The fits
    // follow the column's step: in the 30 degree column 6.785 less 0.027 gives 6.758.
    return {
        kn(12.9, "kn_40deg_m", 6.556, 8.556, above),
        kn(13.0, "kn_40deg_m", 6.523, 8.523, above),
        kn(13.1, "kn_40deg_m", 6.49, 8.49, above),
        kn(13.2, "kn_40deg_m", 6.457, 8.457, above),
        kn(12.9, "kn_80deg_m", 10.596, 10.677, step),
        kn(13.0, "kn_80deg_m", 10.506, 10.668, step),
        kn(13.1, "kn_80deg_m", 10.416, 10.659, step),
        kn(13.2, "kn_80deg_m", 10.326, 10.65, step),
        kn(13.2, "kn_30deg_m", 6.785, 6.758, "duplicates the 13.1 m cell; the column steps 0.027"),
        heeling(14000, "6.3", 7576, 6108, {6418, 5799}, {5810, 6545}),
        heeling(12000, "7.0", 4630, 3633, {3898, 3368}, {3681, 3797}),
        heeling(19000, "5.9", 11539, 10982, {11402, 10561}, {10021, 11772}),
        {"shipA_grain_vhm_partly_filled_tweendecks",
         {{"tween_deck", "No. 3 Tween Deck"}, {"note", "max_vhm"}},
         "volume_of_grain_m3",
         7.58,
         758,
         "the 'ullage for maximum' row of No. 3 tween deck; the 3.00 m ullage row above it reads 758"},
    };
}

std::string figure(const Json& value, std::optional<int> decimals)
{
    // Decimals apply to numbers only; text, and numbers when no count is given, go out in their
    // shortest form.
    if (decimals && value.is_number()) {
        return fixed(value.get<double>(), *decimals);
    }
    return detail::shortest_text(value);
}

}  // namespace

// Filled during static initialisation, so it must not be read from another source file's static
// initialiser, which may run earlier.
const std::vector<Erratum> ERRATA = make_errata();

std::vector<Erratum> errata_for_table(std::string_view name)
{
    std::vector<Erratum> out;
    for (const auto& erratum : ERRATA) {
        // The name must match exactly; a table with no entry gives an empty list.
        if (erratum.table == name) {
            out.push_back(erratum);
        }
    }
    return out;
}

bool Erratum::matches_row(const Row& cells) const
{
    for (const auto& [column_name, wanted] : row) {
        const Cell* cell = cells.find(column_name);
        // A column the row does not have is treated like a blank cell.
        const bool blank = !cell || is_blank(*cell);
        // A null condition asks for a blank cell and is met by nothing else, while a blank cell
        // fails any other condition.
        if (wanted.is_null() || blank) {
            if (wanted.is_null() && blank) {
                continue;
            }
            return false;
        }
        // If either side is text, both are compared in their text forms, so a number is not read
        // as a double from a text cell.
        if (wanted.is_string() || std::holds_alternative<std::string>(*cell)) {
            if (detail::shortest_text(wanted) != detail::cell_text(*cell)) {
                return false;
            }
            continue;
        }
        // Numbers are compared through same_value, as doubles, so a whole-number condition such as
        // 14000 can match a cell held as a double.
        if (!wanted.is_number() || !same_value(std::get<double>(*cell), wanted.get<double>())) {
            return false;
        }
    }
    // All conditions have held; an entry with no conditions would match every row.
    return true;
}

std::string Erratum::message(std::optional<int> decimals) const
{
    std::vector<std::string> conditions;
    for (const auto& [column_name, value] : row) {
        conditions.push_back(column_name + "=" + detail::shortest_text(value));
    }
    std::string out = "printed value kept: " + table + " " + column + " at " + detail::join(conditions, ", ") +
                      " reads " + figure(printed, decimals) + " where ";
    // With three decimals the first entry reads "printed value kept: shipB_kn_values kn_40deg_m at
    // draught_m=12.9 reads 6.556 where 8.556 fits", then its note in brackets. The decimals touch
    // only the printed and fitting figures, not the row conditions.
    out += fits.is_null() ? std::string("the fit is uncertain") : figure(fits, decimals) + " fits";
    if (!note.empty()) {
        out += " (" + note + ")";
    }
    return out;
}

}  // namespace stability
