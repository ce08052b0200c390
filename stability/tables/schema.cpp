// The schema of every book's table, and the check a table read from the data
// folder passes before any solver sees it.

#include "stability/tables/schema.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/tables/store.h"
#include "stability/tables/table_text.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <string>

namespace stability {

namespace {

using detail::normal_table_name;

// ---------------------------------------------------------------------------
// Column builders

/// A figure above zero (`open`) or at or above it.
ColumnSchema above_zero(std::string_view column, std::string_view unit, std::string_view noun,
                        Scale scale = Scale::None, KeyOrder order = KeyOrder::Free)
{
    ColumnSchema out;
    out.column = column;
    out.unit = unit;
    out.low = 0.0;
    out.low_open = true;
    out.scale = scale;
    out.reason = noun;
    out.order = order;
    return out;
}

ColumnSchema not_below_zero(std::string_view column, std::string_view unit, std::string_view noun,
                            Scale scale = Scale::None, KeyOrder order = KeyOrder::Free)
{
    ColumnSchema out = above_zero(column, unit, noun, scale, order);
    out.low_open = false;
    return out;
}

ColumnSchema angle(std::string_view column, std::string_view noun, KeyOrder order = KeyOrder::Free)
{
    ColumnSchema out = not_below_zero(column, "degrees", noun, Scale::None, order);
    out.high = 90.0;
    return out;
}

/// A draught: above the keel, never deeper than any ship floats.
ColumnSchema draught(std::string_view column, KeyOrder order)
{
    ColumnSchema out = above_zero(column, "m", "a draught", Scale::TwiceDepth, order);
    out.high = 60.0;
    return out;
}

/// A height above the keel (KG, KM, KB, KN, a centre of grain).
ColumnSchema height(std::string_view column, std::string_view noun, KeyOrder order = KeyOrder::Free)
{
    ColumnSchema out = above_zero(column, "m", noun, Scale::TwiceDepth, order);
    out.high = 60.0;
    return out;
}

/// A KN at the angle its name gives: above the keel, within the ship's
/// section heeled to that angle.
ColumnSchema lever(std::string_view column)
{
    ColumnSchema out = above_zero(column, "m", "a KN", Scale::Lever);
    out.high = 60.0;
    return out;
}

ColumnSchema coefficient(std::string_view column, std::string_view noun)
{
    ColumnSchema out = above_zero(column, "", noun);
    out.high = 1.0;
    return out;
}

/// A position along the ship from a reference that need not lie inside her
/// (midships): either sign, within the length.
ColumnSchema about_midships(std::string_view column, std::string_view noun)
{
    ColumnSchema out;
    out.column = column;
    out.unit = "m";
    out.low = -100.0;
    out.high = 100.0;
    out.reason = noun;
    return out;
}

/// A distance off the centreline, either side (a book may sign port and
/// starboard), within half the breadth.
ColumnSchema from_centreline(std::string_view column)
{
    ColumnSchema out;
    out.column = column;
    out.unit = "m";
    out.scale = Scale::HalfBreadth;
    out.reason = "a distance from the centreline";
    return out;
}

ColumnSchema text(std::string_view column, bool optional = false)
{
    ColumnSchema out;
    out.column = column;
    out.kind = ColumnKind::Text;
    out.optional = optional;
    return out;
}

ColumnSchema optional(ColumnSchema column)
{
    column.optional = true;
    return column;
}

// ---------------------------------------------------------------------------
// The tables

std::vector<ColumnSchema> heeling_moment_columns(std::string_view key, const std::vector<std::string_view>& columns)
{
    std::vector<ColumnSchema> out = {above_zero(key, "t", "a displacement", Scale::None, KeyOrder::Key)};
    for (std::string_view column : columns) {
        out.push_back(not_below_zero(column, "t m", "a heeling moment"));
    }
    return out;
}

std::vector<ColumnSchema> hold_by_height()
{
    return {
        height("height_above_bl_m", "a height in the hold", KeyOrder::Key),
        not_below_zero("net_volume_m3", "m3", "a hold's volume", Scale::Box, KeyOrder::Rises),
        height("kg_above_bl_m", "a KG", KeyOrder::Rises),
        not_below_zero("i_mom_m4", "m4", "a free surface moment of inertia"),
    };
}

std::vector<ColumnSchema> grain_partly_filled()
{
    ColumnSchema ullage = not_below_zero("ullage_m", "m", "an ullage", Scale::TwiceDepth, KeyOrder::Key);
    ullage.high = 60.0;
    return {
        ullage,
        above_zero("grain_volume_m3", "m3", "a volume of grain", Scale::Box, KeyOrder::Falls),
        height("cgz_m", "a KG", KeyOrder::Falls),
        not_below_zero("grmv_m4", "m4", "a volumetric heeling moment"),
    };
}

std::vector<ColumnSchema> tanks()
{
    return {
        text("tank"),
        text("liquid"),
        above_zero("capacity_m3", "m3", "a capacity", Scale::Box),
        not_below_zero("lcg_foap_m", "m", "a position forward of the after perpendicular", Scale::Length),
        height("kg_m", "a KG"),
        from_centreline("tcg_from_centreline_m"),
        not_below_zero("free_surface_moment_of_inertia_m4", "m4", "a free surface moment of inertia"),
    };
}

std::vector<ColumnSchema> holds()
{
    return {
        text("compartment"),
        text("frames"),
        optional(above_zero("grain_capacity_m3", "m3", "a capacity", Scale::Box)),
        above_zero("bale_capacity_m3", "m3", "a capacity", Scale::Box),
        not_below_zero("lcg_foap_m", "m", "a position forward of the after perpendicular", Scale::Length),
        height("kg_m", "a KG"),
    };
}

std::vector<ColumnSchema> particulars()
{
    return {text("item"), above_zero("value", "", "a principal dimension"), text("unit", true)};
}

std::vector<std::string_view> columns_of(std::string_view head, const std::vector<std::string_view>& tails)
{
    static std::vector<std::string> kept;  // the names live for the run
    std::vector<std::string_view> out;
    for (std::string_view tail : tails) {
        kept.push_back(std::string(head) + std::string(tail) + "m");
    }
    for (std::size_t i = kept.size() - tails.size(); i < kept.size(); ++i) {
        out.push_back(kept[i]);
    }
    return out;
}

std::vector<TableSchema> make_schemas()
{
    const ColumnSchema displacement_rises = above_zero("displacement_sw_t", "t", "a displacement", Scale::None,
                                                       KeyOrder::Rises);
    const ColumnSchema tpc = above_zero("tpc_sw_t_per_cm", "t/cm", "a TPC", Scale::Waterplane);
    const ColumnSchema mctc = above_zero("mctc_sw_tm_per_cm", "t m/cm", "an MCTC");
    const ColumnSchema kmt = height("kmt_m", "a KM");
    const ColumnSchema kb = height("kb_m", "a KB", KeyOrder::Rises);
    const ColumnSchema lcb = not_below_zero("lcb_foap_m", "m", "a position forward of the after perpendicular",
                                            Scale::Length);
    const ColumnSchema lcf = not_below_zero("lcf_foap_m", "m", "a position forward of the after perpendicular",
                                            Scale::Length);

    std::vector<TableSchema> out;
    out.push_back({"dududeraz_hydrostatics",
                   {draught("draught_m", KeyOrder::Key), displacement_rises,
                    above_zero("displacement_fw_t", "t", "a displacement", Scale::None, KeyOrder::Rises), tpc, mctc,
                    kmt, kb, lcb, lcf}});
    out.push_back({"shipA_angle_of_heel_data",
                   {above_zero("displacement_t", "t", "a displacement", Scale::None, KeyOrder::Key),
                    angle("angle_deck_edge_immersion_deg", "an angle of deck edge immersion"),
                    angle("angle_of_flooding_deg", "an angle of flooding"),
                    above_zero("wind_moment_tm", "t m", "a wind heeling moment")}});
    out.push_back({"shipA_cargo_storeroom_capacities", holds(), {}, {"compartment"}});
    out.push_back({"shipA_freeboard_data",
                   {text("mark"), text("season"), text("water"), above_zero("freeboard_mm", "mm", "a freeboard"),
                    draught("draught_m", KeyOrder::Free), above_zero("displacement_t", "t", "a displacement"),
                    above_zero("deadweight_t", "t", "a deadweight")},
                   {},
                   {"mark"}});
    {
        ColumnSchema number = above_zero("number", "", "a space's number");
        out.push_back({"shipA_grain_full_compartments",
                       {text("space_type"), number, above_zero("grain_capacity_m3", "m3", "a capacity", Scale::Box),
                        height("kg_m", "a KG"),
                        not_below_zero("volumetric_heeling_moment_m4", "m4", "a volumetric heeling moment")},
                       {},
                       {"space_type", "number"}});
    }
    {
        std::vector<std::string_view> tails;
        for (const char* vcg : {"5.5", "5.6", "5.7", "5.8", "5.9", "6.0", "6.1", "6.2", "6.3", "6.4", "6.5", "6.6",
                                "6.7", "6.8", "6.9", "7.0", "7.1", "7.2", "7.3", "7.4", "7.5", "7.6", "7.7", "7.8",
                                "7.9", "8.0"}) {
            tails.push_back(vcg);
        }
        out.push_back({"shipA_grain_max_permissible_heeling_moments",
                       heeling_moment_columns("displacement_t",
                                              columns_of("max_heeling_moment_tm_at_virtual_vcg_", tails))});
    }
    out.push_back({"shipA_grain_max_vcg",
                   {above_zero("displacement_t", "t", "a displacement", Scale::None, KeyOrder::Key),
                    height("max_vcg_m", "a KG"), above_zero("corresponding_gm_m", "m", "a GM", Scale::TwiceDepth)}});
    {
        ColumnSchema ullage = not_below_zero("ullage_m", "m", "an ullage", Scale::TwiceDepth, KeyOrder::Key);
        out.push_back({"shipA_grain_vhm_partly_filled_tweendecks",
                       {text("tween_deck"), text("note", true), ullage,
                        above_zero("volume_of_grain_m3", "m3", "a volume of grain", Scale::Box),
                        height("kg_of_grain_m", "a KG"),
                        not_below_zero("volumetric_heeling_moment_m4", "m4", "a volumetric heeling moment")},
                       {},
                       {"tween_deck", "note", "ullage_m"},
                       "tween_deck",
                       "note"});
    }
    out.push_back({"shipA_hydrostatics",
                   {draught("draught_m", KeyOrder::Key), displacement_rises,
                    optional(above_zero("displacement_fw_t", "t", "a displacement", Scale::None, KeyOrder::Rises)),
                    tpc, optional(above_zero("tpc_fw_t_per_cm", "t/cm", "a TPC", Scale::Waterplane)), mctc,
                    optional(above_zero("mctc_fw_tm_per_cm", "t m/cm", "an MCTC")), kmt, kb, lcb, lcf,
                    coefficient("cb", "a block coefficient")}});
    {
        std::vector<ColumnSchema> kn = {above_zero("displacement_t", "t", "a displacement", Scale::None, KeyOrder::Key)};
        for (const char* column : {"kn_12deg_m", "kn_20deg_m", "kn_30deg_m", "kn_40deg_m", "kn_50deg_m", "kn_60deg_m",
                                   "kn_75deg_m", "kn_90deg_m"}) {
            kn.push_back(lever(column));
        }
        out.push_back({"shipA_kn_values", kn});
    }
    out.push_back({"shipA_max_kg_imo",
                   {above_zero("displacement_t", "t", "a displacement", Scale::None, KeyOrder::Key),
                    height("max_kg_m", "a KG")}});
    out.push_back({"shipA_principal_dimensions",
                   particulars(),
                   {"lbp", "breadth_moulded", "depth_moulded", "summer_load_draught", "summer_load_displacement",
                    "summer_deadweight", "summer_freeboard", "light_displacement", "light_kg", "light_lcg_foap",
                    "fuel_oil_rd", "diesel_oil_rd"},
                   {"item"}});
    out.push_back({"shipA_tank_capacities", tanks(), {}, {"tank"}});
    out.push_back({"shipB_allowable_grain_shift_moments",
                   heeling_moment_columns("displacement_t",
                                          columns_of("allowable_heeling_moment_tm_at_vcg_",
                                                     {"10.0", "10.5", "11.0", "11.5", "12.0", "12.5", "13.0"}))});
    out.push_back({"shipB_cargo_hold_capacities", holds(), {}, {"compartment"}});
    out.push_back({"shipB_flooding_angle",
                   {draught("draught_m", KeyOrder::Key), angle("angle_of_flooding_deg", "an angle of flooding")}});
    out.push_back({"shipB_freeboard_data",
                   {text("mark"), text("season"), above_zero("freeboard_mm", "mm", "a freeboard"),
                    draught("draught_m", KeyOrder::Free), above_zero("displacement_t", "t", "a displacement"),
                    above_zero("deadweight_t", "t", "a deadweight")},
                   {},
                   {"mark"}});
    for (const char* name : {"shipB_grain_partly_filled_hold1", "shipB_grain_partly_filled_hold2",
                             "shipB_grain_partly_filled_hold3", "shipB_grain_partly_filled_hold4",
                             "shipB_grain_partly_filled_hold5"}) {
        out.push_back({name, grain_partly_filled()});
    }
    out.push_back({"shipB_grain_shift_moments_full_holds",
                   {text("compartment"), above_zero("grain_capacity_m3", "m3", "a capacity", Scale::Box),
                    height("kg_m", "a KG"),
                    not_below_zero("volumetric_heeling_moment_m4", "m4", "a volumetric heeling moment")},
                   {},
                   {"compartment"}});
    for (const char* name : {"shipB_hold1_capacity_by_height", "shipB_hold2_capacity_by_height",
                             "shipB_hold3_capacity_by_height", "shipB_hold4_capacity_by_height",
                             "shipB_hold5_capacity_by_height"}) {
        out.push_back({name, hold_by_height()});
    }
    out.push_back({"shipB_hydrostatics",
                   {draught("draught_m", KeyOrder::Key), displacement_rises,
                    not_below_zero("deadweight_t", "t", "a deadweight", Scale::None, KeyOrder::Rises), tpc, mctc, kmt,
                    kb, above_zero("kml_m", "m", "a longitudinal KM"), lcb, lcf}});
    out.push_back({"shipB_imo_intact_stability_limits",
                   {above_zero("displacement_t", "t", "a displacement", Scale::None, KeyOrder::Key),
                    draught("draught_m", KeyOrder::Rises), height("max_kg_m", "a KG"),
                    above_zero("min_gm_m", "m", "a GM", Scale::TwiceDepth)}});
    {
        std::vector<ColumnSchema> kn = {draught("draught_m", KeyOrder::Key)};
        for (const char* column : {"kn_10deg_m", "kn_20deg_m", "kn_30deg_m", "kn_40deg_m", "kn_50deg_m", "kn_60deg_m",
                                   "kn_70deg_m", "kn_80deg_m", "kn_90deg_m"}) {
            kn.push_back(lever(column));
        }
        out.push_back({"shipB_kn_values", kn});
    }
    out.push_back({"shipB_principal_dimensions",
                   particulars(),
                   {"length_overall", "lbp", "breadth_moulded", "depth_moulded", "summer_load_draught",
                    "summer_load_displacement", "deadweight", "light_displacement", "light_kg", "light_lcg_foap",
                    "frame_spacing", "fuel_oil_rd", "diesel_oil_rd"},
                   {"item"}});
    out.push_back({"shipB_tank_capacities", tanks(), {}, {"tank"}});
    out.push_back({"shipB_wind_profile_data",
                   {draught("draught_m", KeyOrder::Key),
                    above_zero("profile_area_above_wl_m2", "m2", "a profile area", Scale::None, KeyOrder::Falls),
                    above_zero("lever_m", "m", "a wind lever", Scale::TwiceDepth),
                    above_zero("moment_from_centre_of_underwater_part_m3", "m3", "a moment of the profile area")}});
    out.push_back({"virovodazi_hydrostatics",
                   {draught("draught_m", KeyOrder::Key), displacement_rises, tpc,
                    above_zero("mctc_tm_per_cm", "t m/cm", "an MCTC"), height("km_m", "a KM"), kb,
                    about_midships("lcb_aft_of_midships_m", "a position aft of midships"),
                    about_midships("lcf_aft_of_midships_m", "a position aft of midships"),
                    coefficient("cb", "a block coefficient"), coefficient("cw", "a waterplane coefficient")}});
    return out;
}

// ---------------------------------------------------------------------------
// The check

std::string figure_text(double value)
{
    if (std::fabs(value) < 1e15 && value == std::floor(value)) {
        return std::to_string(static_cast<long long>(value));
    }
    return detail::shortest_text(Json(value));
}

/// The high bound the ship's dimensions set, with its basis; nothing when the
/// book prints none of them.
std::optional<std::pair<double, std::string>> scaled_bound(Scale scale, const ShipDimensions& ship,
                                                          std::string_view column)
{
    switch (scale) {
    case Scale::Lever: {
        // KN = y_B cos(angle) + z_B sin(angle), the centre of buoyancy never
        // further off the centreline than half the breadth nor higher than
        // the depth.
        const auto deg = column.find("deg");
        if (!ship.breadth || !ship.depth || column.size() < 4 || deg == std::string_view::npos) {
            return std::nullopt;
        }
        const double angle = std::stod(std::string(column.substr(3, deg - 3))) * std::numbers::pi / 180.0;
        return std::pair{*ship.breadth / 2.0 * std::cos(angle) + *ship.depth * std::sin(angle),
                         "half the breadth x cos(heel) + the depth x sin(heel), " + fixed(*ship.breadth, 3) +
                             " / 2 and " + fixed(*ship.depth, 3) + " m"};
    }
    case Scale::None:
        return std::nullopt;
    case Scale::TwiceDepth:
        if (ship.depth) {
            return std::pair{2.0 * *ship.depth, "twice the moulded depth of " + fixed(*ship.depth, 3) + " m"};
        }
        return std::nullopt;
    case Scale::Length:
        if (ship.lbp) {
            return std::pair{1.1 * *ship.lbp,
                             "the length between perpendiculars of " + fixed(*ship.lbp, 3) + " m, by 10 %"};
        }
        return std::nullopt;
    case Scale::HalfBreadth:
        if (ship.breadth) {
            return std::pair{*ship.breadth / 2.0, "half the moulded breadth of " + fixed(*ship.breadth, 3) + " m"};
        }
        return std::nullopt;
    case Scale::Box:
        if (ship.lbp && ship.breadth && ship.depth) {
            return std::pair{*ship.lbp * *ship.breadth * *ship.depth,
                             "the ship's length x breadth x depth, " + fixed(*ship.lbp, 3) + " x " +
                                 fixed(*ship.breadth, 3) + " x " + fixed(*ship.depth, 3) + " m"};
        }
        return std::nullopt;
    case Scale::Waterplane:
        if (ship.lbp && ship.breadth) {
            return std::pair{1.1 * *ship.lbp * *ship.breadth * SALT_WATER_RD / 100.0,
                             "a waterplane no larger than 1.1 x the length by the breadth, " + fixed(*ship.lbp, 3) +
                                 " x " + fixed(*ship.breadth, 3) + " m"};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string with_unit(const std::string& figure, std::string_view unit)
{
    return unit.empty() ? figure : figure + " " + std::string(unit);
}

void check_bound(const Table& table, std::size_t r, const ColumnSchema& schema, double value,
                 const ShipDimensions& ship)
{
    const std::string where = table.name() + ": row " + std::to_string(table.row_number(r)) + ", " +
                              std::string(schema.column) + " reads " +
                              fixed(value, table.decimals_of(schema.column));
    const std::string noun(schema.reason);
    if (schema.low && (schema.low_open ? value <= *schema.low : value < *schema.low)) {
        throw TableError(where + "; " + noun + " is " + (schema.low_open ? "always above " : "never below ") +
                         with_unit(figure_text(*schema.low), schema.unit) + ", so the table is refused");
    }
    if (schema.high && value > *schema.high) {
        throw TableError(where + "; " + noun + " is never above " + with_unit(figure_text(*schema.high), schema.unit) +
                         ", so the table is refused");
    }
    const double size = schema.scale == Scale::HalfBreadth ? std::fabs(value) : value;
    if (auto bound = scaled_bound(schema.scale, ship, schema.column); bound && size > bound->first) {
        throw TableError(where + "; " + noun + " is never above " + bound->second + ", so the table is refused");
    }
}

std::string cell_words(const Cell& cell) { return detail::lower(detail::trim(detail::cell_text(cell))); }

void check_order(const Table& table, const TableSchema& table_schema, const std::vector<const ColumnSchema*>& schemas)
{
    const auto& rows = table.rows();
    const std::size_t group = table_schema.group.empty() ? Table::npos : table.column_index(table_schema.group);
    const std::size_t aside = table_schema.aside.empty() ? Table::npos : table.column_index(table_schema.aside);
    std::size_t key_column = Table::npos;
    for (std::size_t c = 0; c < schemas.size(); ++c) {
        if (schemas[c]->order == KeyOrder::Key) {
            key_column = c;
            break;
        }
    }
    if (key_column == Table::npos) {
        return;
    }
    // The key's direction: of its first step.
    int direction = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t c = 0; c < schemas.size(); ++c) {
            const ColumnSchema* schema = schemas[c];
            const bool key = c == key_column;
            if (schema->order == KeyOrder::Free || (pass == 0) != key || (!key && direction == 0)) {
                continue;
            }
            std::optional<std::size_t> previous;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (aside != Table::npos && !is_blank(rows[r][aside])) {
                    continue;
                }
                if (previous && group != Table::npos && cell_words(rows[r][group]) != cell_words(rows[*previous][group])) {
                    previous.reset();
                }
                const auto* value = std::get_if<double>(&rows[r][c]);
                if (!value) {
                    continue;
                }
                if (previous) {
                    const double before = std::get<double>(rows[*previous][c]);
                    const int step = *value > before ? 1 : *value < before ? -1 : 0;
                    if (key && direction == 0) {
                        direction = step;
                    }
                    const bool fails = key ? (step == 0 || step != direction)
                                           : schema->order == KeyOrder::Rises ? step == -direction
                                                                              : step == direction;
                    if (fails) {
                        const std::string& key_name = table.columns()[key_column];
                        const std::string what =
                            key ? "the table's key, so it runs strictly one way, row by row, with no value twice"
                                : "a column that " +
                                      std::string(schema->order == KeyOrder::Rises ? "rises" : "falls") + " as " +
                                      key_name + " " + (direction > 0 ? "rises" : "falls");
                        throw TableError(table.name() + ": row " + std::to_string(table.row_number(r)) + ", " +
                                         std::string(schema->column) + " reads " +
                                         fixed(*value, table.decimals_of(schema->column)) + " after " +
                                         fixed(before, table.decimals_of(schema->column)) + " in row " +
                                         std::to_string(table.row_number(*previous)) + "; " +
                                         std::string(schema->column) + " is " + what + ", so the table is refused");
                    }
                }
                previous = r;
            }
        }
    }
}

/// Refuses two rows that share the columns naming a row.
void check_names(const Table& table, const TableSchema& schema)
{
    if (schema.names.empty()) {
        return;
    }
    std::vector<std::size_t> columns;
    for (std::string_view name : schema.names) {
        const std::size_t c = table.column_index(name);
        if (c != Table::npos) {
            columns.push_back(c);
        }
    }
    if (columns.empty()) {
        return;
    }
    std::vector<std::string> seen;
    for (std::size_t r = 0; r < table.rows().size(); ++r) {
        std::string name;
        std::string shown;
        for (std::size_t c : columns) {
            name += cell_words(table.rows()[r][c]) + "|";
            const std::string text = detail::cell_text(table.rows()[r][c]);
            if (!text.empty()) {
                shown += (shown.empty() ? "" : " ") + text;
            }
        }
        for (std::size_t k = 0; k < seen.size(); ++k) {
            if (seen[k] == name) {
                throw TableError(table.name() + ": row " + std::to_string(table.row_number(r)) + " names " +
                                 clip_text(shown) + " again, as row " + std::to_string(table.row_number(k)) +
                                 " does; the book prints each row once, so the table is refused");
            }
        }
        seen.push_back(name);
    }
}

/// A column the data layer reads under another name or derives.
bool known_column(std::string_view column)
{
    for (const auto& group : EQUIVALENT_COLUMNS) {
        if (std::find(group.begin(), group.end(), column) != group.end()) {
            return true;
        }
    }
    return derived_column(column) != nullptr;
}

/// The schema of a known column no book's schema lists: a text or a figure,
/// unbounded, in no order.
const ColumnSchema UNCHECKED = [] {
    ColumnSchema out;
    out.kind = ColumnKind::Text;
    out.optional = true;
    return out;
}();

}  // namespace

const std::vector<TableSchema>& table_schemas()
{
    static const std::vector<TableSchema> schemas = make_schemas();
    return schemas;
}

const TableSchema* table_schema(std::string_view name)
{
    const std::string wanted = normal_table_name(name);
    for (const TableSchema& schema : table_schemas()) {
        if (normal_table_name(schema.table) == wanted) {
            return &schema;
        }
    }
    return nullptr;
}

const ColumnSchema* column_schema(const TableSchema& schema, std::string_view column)
{
    for (const ColumnSchema& candidate : schema.columns) {
        if (candidate.column == column) {
            return &candidate;
        }
    }
    return nullptr;
}

void check_table_schema(const Table& table, const ShipDimensions& ship)
{
    const TableSchema* schema = table_schema(table.name());
    if (!schema) {
        return;
    }
    const auto& columns = table.columns();
    std::vector<const ColumnSchema*> schemas;
    std::deque<ColumnSchema> foreign;
    for (const std::string& column : columns) {
        // A column of another book (a KM as km_m where this one prints kmt_m)
        // is read under that book's schema; one no book prints, or that the
        // data layer can stand in for, is a damaged header.
        const ColumnSchema* found = column_schema(*schema, column);
        for (const TableSchema& other : table_schemas()) {
            if (!found) {
                found = column_schema(other, column);
            }
        }
        if (!found && !known_column(column)) {
            throw TableError(table.name() + ": the header has a column " + clip_text(column) +
                             ", which the book does not print, so the table is refused");
        }
        if (found && !column_schema(*schema, column)) {
            // Another book's column: its bounds hold, a blank is the
            // reader's to judge.
            foreign.push_back(*found);
            foreign.back().optional = true;
            found = &foreign.back();
        }
        schemas.push_back(found ? found : &UNCHECKED);
    }
    const auto& rows = table.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t cells = table.row_cell_count(r);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const ColumnSchema& column = *schemas[c];
            const Cell& cell = rows[r][c];
            const std::string where =
                table.name() + ": row " + std::to_string(table.row_number(r)) + ", " + std::string(column.column);
            if (is_blank(cell)) {
                if (column.optional) {
                    continue;
                }
                if (c >= cells) {
                    throw TableError(table.name() + ": row " + std::to_string(table.row_number(r)) + " has " +
                                     std::to_string(cells) + (cells == 1 ? " cell" : " cells") + "; the header has " +
                                     std::to_string(columns.size()) + ", so " + columns[c] +
                                     " is missing from the row; the table is refused");
                }
                throw TableError(where + " is blank, where the book prints " +
                                 (column.kind == ColumnKind::Figure ? "a figure" : "a name") +
                                 "; the table is refused");
            }
            if (column.kind == ColumnKind::Text) {
                continue;
            }
            const auto* number = std::get_if<double>(&cell);
            if (!number) {
                throw TableError(where + " reads " + clip_text(std::get<std::string>(cell)) +
                                 ", which is not a figure in a column of figures, so the table is refused");
            }
            check_bound(table, r, column, *number, ship);
        }
    }
    if (!schema->items.empty()) {
        // Every particular the book prints is read by some solver (every
        // lever is placed against the LBP, a displacement against the
        // lightship): principal dimensions without one are a damaged table,
        // not a book that prints none.
        const std::size_t item = table.column_index("item");
        for (std::string_view wanted : schema->items) {
            bool found = false;
            for (std::size_t r = 0; item != Table::npos && r < rows.size(); ++r) {
                found = found || cell_words(rows[r][item]) == wanted;
            }
            if (!found) {
                throw TableError(table.name() + ": no row for " + std::string(wanted) +
                                 (wanted == "lbp" ? ", the length between perpendiculars," : ",") +
                                 " which the book prints, so the table is refused");
            }
        }
    }
    check_names(table, *schema);
    check_order(table, *schema, schemas);
}

ShipDimensions ship_dimensions(const Table& principal_dimensions)
{
    ShipDimensions out;
    const std::size_t item = principal_dimensions.column_index("item");
    const std::size_t value = principal_dimensions.column_index("value");
    if (item == Table::npos || value == Table::npos) {
        return out;
    }
    for (const auto& row : principal_dimensions.rows()) {
        const auto* name = std::get_if<std::string>(&row[item]);
        const auto* number = std::get_if<double>(&row[value]);
        if (!name || !number) {
            continue;
        }
        const std::string key = detail::lower(detail::trim(*name));
        if (key == "lbp") {
            out.lbp = *number;
        } else if (key == "breadth_moulded") {
            out.breadth = *number;
        } else if (key == "depth_moulded") {
            out.depth = *number;
        }
    }
    return out;
}

}  // namespace stability
