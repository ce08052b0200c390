// The tables each book prints, and the columns of each that the solvers
// read. A data folder that lacks one of them, or holds one short of such a
// column, is a damaged book: the solve fails in the data layer's words rather
// than going on as if the book never printed the table.

#include "stability/tables/store.h"

#include "stability/errors.h"
#include "stability/tables/table_text.h"

#include <system_error>
#include <utility>
#include <vector>

namespace stability::detail {

namespace {

// The columns named are those a solver reads by name and would otherwise
// pass over when absent (the principal dimensions are read as item and
// value). A hydrostatic table's columns are not listed: a solver that reads
// one of them by name is refused by the lookup when it is not there. A KN
// table is read as a curve through whichever angles it prints, so its
// angles are listed as the curve's columns, which the curve's reader asks
// for (a table without its 12 degree column would draw a coarser curve).
const std::vector<PrintedTable>& printed_tables()
{
    static const std::vector<PrintedTable> list = {
        {"dududeraz_hydrostatics", "MV Dududeraz", {}},
        {"shipA_angle_of_heel_data",
         "Ship A",
         {"displacement_t", "angle_deck_edge_immersion_deg", "angle_of_flooding_deg"}},
        {"shipA_cargo_storeroom_capacities", "Ship A", {"compartment"}},
        {"shipA_freeboard_data", "Ship A", {"mark"}},
        {"shipA_grain_full_compartments", "Ship A", {"space_type"}},
        {"shipA_grain_max_permissible_heeling_moments",
         "Ship A",
         {"displacement_t",
          "max_heeling_moment_tm_at_virtual_vcg_5.5m",
          "max_heeling_moment_tm_at_virtual_vcg_5.6m",
          "max_heeling_moment_tm_at_virtual_vcg_5.7m",
          "max_heeling_moment_tm_at_virtual_vcg_5.8m",
          "max_heeling_moment_tm_at_virtual_vcg_5.9m",
          "max_heeling_moment_tm_at_virtual_vcg_6.0m",
          "max_heeling_moment_tm_at_virtual_vcg_6.1m",
          "max_heeling_moment_tm_at_virtual_vcg_6.2m",
          "max_heeling_moment_tm_at_virtual_vcg_6.3m",
          "max_heeling_moment_tm_at_virtual_vcg_6.4m",
          "max_heeling_moment_tm_at_virtual_vcg_6.5m",
          "max_heeling_moment_tm_at_virtual_vcg_6.6m",
          "max_heeling_moment_tm_at_virtual_vcg_6.7m",
          "max_heeling_moment_tm_at_virtual_vcg_6.8m",
          "max_heeling_moment_tm_at_virtual_vcg_6.9m",
          "max_heeling_moment_tm_at_virtual_vcg_7.0m",
          "max_heeling_moment_tm_at_virtual_vcg_7.1m",
          "max_heeling_moment_tm_at_virtual_vcg_7.2m",
          "max_heeling_moment_tm_at_virtual_vcg_7.3m",
          "max_heeling_moment_tm_at_virtual_vcg_7.4m",
          "max_heeling_moment_tm_at_virtual_vcg_7.5m",
          "max_heeling_moment_tm_at_virtual_vcg_7.6m",
          "max_heeling_moment_tm_at_virtual_vcg_7.7m",
          "max_heeling_moment_tm_at_virtual_vcg_7.8m",
          "max_heeling_moment_tm_at_virtual_vcg_7.9m",
          "max_heeling_moment_tm_at_virtual_vcg_8.0m"}},
        {"shipA_grain_max_vcg", "Ship A", {"displacement_t", "max_vcg_m"}},
        {"shipA_grain_vhm_partly_filled_tweendecks", "Ship A", {"tween_deck"}},
        {"shipA_hydrostatics", "Ship A", {}},
        {"shipA_kn_values",
         "Ship A",
         {},
         {"displacement_t", "kn_12deg_m", "kn_20deg_m", "kn_30deg_m", "kn_40deg_m", "kn_50deg_m", "kn_60deg_m",
          "kn_75deg_m", "kn_90deg_m"}},
        {"shipA_max_kg_imo", "Ship A", {"displacement_t", "max_kg_m"}},
        {"shipA_principal_dimensions", "Ship A", {"item", "value"}},
        {"shipA_tank_capacities", "Ship A", {"tank"}},
        {"shipB_allowable_grain_shift_moments",
         "Ship B",
         {"displacement_t", "allowable_heeling_moment_tm_at_vcg_10.0m", "allowable_heeling_moment_tm_at_vcg_10.5m",
          "allowable_heeling_moment_tm_at_vcg_11.0m", "allowable_heeling_moment_tm_at_vcg_11.5m",
          "allowable_heeling_moment_tm_at_vcg_12.0m", "allowable_heeling_moment_tm_at_vcg_12.5m",
          "allowable_heeling_moment_tm_at_vcg_13.0m"}},
        {"shipB_cargo_hold_capacities", "Ship B", {"compartment"}},
        {"shipB_flooding_angle", "Ship B", {"draught_m", "angle_of_flooding_deg"}},
        {"shipB_freeboard_data", "Ship B", {"mark"}},
        {"shipB_grain_partly_filled_hold1", "Ship B", {"ullage_m"}},
        {"shipB_grain_partly_filled_hold2", "Ship B", {"ullage_m"}},
        {"shipB_grain_partly_filled_hold3", "Ship B", {"ullage_m"}},
        {"shipB_grain_partly_filled_hold4", "Ship B", {"ullage_m"}},
        {"shipB_grain_partly_filled_hold5", "Ship B", {"ullage_m"}},
        {"shipB_grain_shift_moments_full_holds", "Ship B", {"compartment"}},
        {"shipB_hold1_capacity_by_height", "Ship B", {"height_above_bl_m"}},
        {"shipB_hold2_capacity_by_height", "Ship B", {"height_above_bl_m"}},
        {"shipB_hold3_capacity_by_height", "Ship B", {"height_above_bl_m"}},
        {"shipB_hold4_capacity_by_height", "Ship B", {"height_above_bl_m"}},
        {"shipB_hold5_capacity_by_height", "Ship B", {"height_above_bl_m"}},
        {"shipB_hydrostatics", "Ship B", {}},
        {"shipB_imo_intact_stability_limits", "Ship B", {"displacement_t", "max_kg_m"}},
        {"shipB_kn_values",
         "Ship B",
         {},
         {"draught_m", "kn_10deg_m", "kn_20deg_m", "kn_30deg_m", "kn_40deg_m", "kn_50deg_m", "kn_60deg_m",
          "kn_70deg_m", "kn_80deg_m", "kn_90deg_m"}},
        {"shipB_principal_dimensions", "Ship B", {"item", "value"}},
        {"shipB_tank_capacities", "Ship B", {"tank"}},
        {"shipB_wind_profile_data", "Ship B", {"draught_m"}},
        {"virovodazi_hydrostatics", "MV Virovodazi", {}},
    };
    return list;
}

}  // namespace

const PrintedTable* printed_table(std::string_view name)
{
    // Each printed table's name as a file name finds it, formed once.
    static const std::vector<std::pair<std::string, const PrintedTable*>> by_name = [] {
        std::vector<std::pair<std::string, const PrintedTable*>> out;
        for (const PrintedTable& table : printed_tables()) {
            out.emplace_back(normal_table_name(table.name), &table);
        }
        return out;
    }();
    const std::string wanted = normal_table_name(name);
    for (const auto& [normal, table] : by_name) {
        if (normal == wanted) {
            return table;
        }
    }
    return nullptr;
}

void refuse_absent_printed_table(const PrintedTable& table, const std::filesystem::path& folder)
{
    const std::string file = std::string(table.name) + ".csv";
    std::error_code ec;
    if (std::filesystem::is_directory(folder / file, ec)) {
        throw FileError(std::string(table.name) + ": " + file + " in the data folder " + clip_text(folder.string()) +
                        " is a folder, not a table file, so the table cannot be read");
    }
    throw FileError(std::string(table.name) + ": the data folder " + clip_text(folder.string()) + " has no file " +
                    file + ", though " + std::string(table.book) +
                    "'s book prints this table, so the table cannot be read");
}

namespace {

void check_columns(const PrintedTable& printed, const std::vector<std::string_view>& columns, const Table& table)
{
    for (std::string_view column : columns) {
        if (!table.has_column(column)) {
            throw TableError(table.name() + ": the header has no column " + std::string(column) + ", which " +
                             std::string(printed.book) + "'s book prints, so the table is refused");
        }
    }
}

}  // namespace

void check_printed_columns(const PrintedTable& printed, const Table& table)
{
    check_columns(printed, printed.columns, table);
}

void check_curve_columns(const PrintedTable& printed, const Table& table)
{
    check_columns(printed, printed.curve_columns, table);
}

}  // namespace stability::detail
