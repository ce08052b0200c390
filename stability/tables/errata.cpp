// The known misprints of the data books. The table files keep every one of
// them as printed; a lookup that reads an affected row says so.

#include "stability/tables/table.h"

#include "stability/numfmt.h"
#include "stability/tables/table_text.h"

namespace stability {

namespace {

Erratum kn(double draught, const char* column, double printed, double fits, const char* note)
{
    return {"shipB_kn_values", {{"draught_m", draught}}, column, printed, fits, note};
}

Erratum heeling(std::int64_t displacement, const char* column, std::int64_t printed, std::int64_t fits)
{
    return {"shipA_grain_max_permissible_heeling_moments",
            {{"displacement_t", displacement}},
            column,
            printed,
            fits,
            "the neighbouring cells in the row and column agree on the fit"};
}

std::vector<Erratum> make_errata()
{
    const char* above = "the column above runs 8.687 to 8.589";
    const char* step = "step printed as 0.090 where the column steps 0.009";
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
        heeling(14000, "max_heeling_moment_tm_at_virtual_vcg_6.3m", 7576, 6576),
        heeling(12000, "max_heeling_moment_tm_at_virtual_vcg_7.0m", 4630, 4530),
        heeling(19000, "max_heeling_moment_tm_at_virtual_vcg_5.9m", 11539, 11359),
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
    if (decimals && value.is_number()) {
        return fixed(value.get<double>(), *decimals);
    }
    return detail::shortest_text(value);
}

}  // namespace

const std::vector<Erratum> ERRATA = make_errata();

std::vector<Erratum> errata_for_table(std::string_view name)
{
    std::vector<Erratum> out;
    for (const auto& erratum : ERRATA) {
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
        const bool blank = !cell || is_blank(*cell);
        if (wanted.is_null() || blank) {
            if (wanted.is_null() && blank) {
                continue;
            }
            return false;
        }
        if (wanted.is_string() || std::holds_alternative<std::string>(*cell)) {
            if (detail::shortest_text(wanted) != detail::cell_text(*cell)) {
                return false;
            }
            continue;
        }
        if (!wanted.is_number() || !same_value(std::get<double>(*cell), wanted.get<double>())) {
            return false;
        }
    }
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
    out += fits.is_null() ? std::string("the fit is uncertain") : figure(fits, decimals) + " fits";
    if (!note.empty()) {
        out += " (" + note + ")";
    }
    return out;
}

}  // namespace stability
