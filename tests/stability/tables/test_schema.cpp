// The column schema against the shipped tables, and what it refuses in a
// table read from a file.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/tables/schema.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace stability;
namespace fs = std::filesystem;

namespace {

// Names come back in directory order, which the standard leaves unspecified, so callers may count
// them or look each one up but must not depend on their sequence. The extension test is an exact,
// case-sensitive match, so a file ending in .CSV would not be picked up here.
std::vector<std::string> shipped_tables()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(testsupport::source_data_dir())) {
        if (entry.path().extension() == ".csv") {
            names.push_back(entry.path().stem().string());
        }
    }
    return names;
}

// Every column of every shipped file has its schema row, and every schema row
// names a column of its file: a column added to a book, or a schema row left
// behind by a renamed one, fails here.
TEST(TableSchema, CoversEveryColumnOfEveryShippedTableAndNoOther)
{
    const auto names = shipped_tables();
    // The fixed count keeps the loop from passing on an empty or half-filled folder. Adding or
    // removing a shipped .csv file means changing this number as well.
    EXPECT_EQ(names.size(), 35u);
    std::set<std::string> seen;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const TableSchema* schema = table_schema(name);
        // An assertion rather than an expectation, because the schema is dereferenced from here
        // on. A table without a schema therefore ends the whole test, and the tables after it go
        // unchecked in that run.
        ASSERT_NE(schema, nullptr) << "no schema for the table";
        // The set collects the schema's own table name, not the file's. Two files answered by one
        // schema would count once, and a schema that no file reaches would leave the set smaller
        // than table_schemas() in the last check.
        seen.insert(std::string(schema->table));
        const auto table = Table::from_csv(testsupport::source_data_dir() / (name + ".csv"), name);
        for (const std::string& column : table->columns()) {
            EXPECT_NE(column_schema(*schema, column), nullptr) << "no schema row for column " << column;
        }
        // The opposite direction to the loop above: that one finds file columns without a schema
        // row, this one finds schema rows without a file column. Both are needed to catch a
        // rename, which leaves one of each.
        for (const ColumnSchema& column : schema->columns) {
            EXPECT_TRUE(table->column_index(column.column) != Table::npos)
                << "schema row " << column.column << " names no column of the file";
            if (column.kind == ColumnKind::Figure) {
                EXPECT_FALSE(column.reason.empty()) << column.column << " has a bound without its reason";
            }
        }
    }
    EXPECT_EQ(seen.size(), table_schemas().size()) << "a schema names no shipped table";
}

// The shipped books pass their own schema, under their ship's dimensions.
TEST(TableSchema, TheShippedBooksKeepIt)
{
    // The call has to be qualified: within its own initialiser the local name store already hides
    // the function. Given a folder, the function returns a store for that folder, separate from
    // the default one.
    auto store = stability::store(testsupport::source_data_dir());
    for (const std::string& name : shipped_tables()) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW((void)store->load(name));
    }
}

// A column of figures takes figures only; its bound is physics', the upper
// one from the ship's own dimensions where the book prints them.
TEST(TableSchema, RefusesACellOutsideItsColumnNamingTableRowAndColumn)
{
    // The figures are length, breadth and depth in metres, and several cases sit close to limits
    // worked from them. At 30 degrees the KN limit is 20.45 / 2 x cos 30 + 11.8 x sin 30 = 8.855 +
    // 5.9 = 14.755 m, so 14.7 is kept and 14.8 refused. Half the breadth is 10.225 m, so a tank
    // centroid at 10.3 m is refused.
    const ShipDimensions ship_a{137.5, 20.45, 11.8};
    struct Case {
        const char* table;
        const char* csv;
        const char* expected;  // a fragment of the refusal; empty: kept
    };
    // Row numbers in the refusals count the header as row 1, so the second line of figures is row
    // 3. The cases with an empty fragment mark where the check must stay quiet: a zero moment of
    // inertia, a blank grain capacity, a column left out that may be, and a table name that no
    // schema covers.
    const Case cases[] = {
        {"shipA_hydrostatics", "draught_m,kmt_m\n6.80,8.16\n6.90,-8.16\n",
         "shipA_hydrostatics: row 3, kmt_m reads -8.16; a KM is always above 0 m"},
        {"shipA_kn_values", "displacement_t,kn_30deg_m\n13000,4.5\n14000,44.6\n",
         "shipA_kn_values: row 3, kn_30deg_m reads 44.6; a KN is never above half the breadth x cos(heel) + the "
         "depth x sin(heel)"},
        {"shipA_kn_values", "displacement_t,kn_30deg_m\n13000,4.5\n14000,14.7\n", ""},
        {"shipA_kn_values", "displacement_t,kn_30deg_m\n13000,4.5\n14000,14.8\n", "kn_30deg_m reads 14.8"},
        {"shipA_max_kg_imo", "displacement_t,max_kg_m\n14000,-8.01\n", "max_kg_m reads -8.01; a KG is always above 0 m"},
        {"shipA_tank_capacities",
         "tank,liquid,capacity_m3,free_surface_moment_of_inertia_m4\nNo. 3 D.B. tank port,water ballast,210.3,abc\n",
         "shipA_tank_capacities: row 2, free_surface_moment_of_inertia_m4 reads abc, which is not a figure"},
        {"shipA_tank_capacities", "tank,capacity_m3,free_surface_moment_of_inertia_m4\nFore Peak,270.6,-1\n",
         "free_surface_moment_of_inertia_m4 reads -1; a free surface moment of inertia is never below 0 m4"},
        {"shipA_tank_capacities", "tank,capacity_m3,free_surface_moment_of_inertia_m4\nFore Peak,270.6,0\n", ""},
        {"shipA_tank_capacities", "tank,tcg_from_centreline_m\nFore Peak,10.3\n",
         "tcg_from_centreline_m reads 10.3; a distance from the centreline is never above half the moulded breadth"},
        {"shipA_angle_of_heel_data", "displacement_t,angle_of_flooding_deg\n3000,90.0\n4000,90.1\n",
         "angle_of_flooding_deg reads 90.1 degrees; an angle lies within 0 to 90 degrees"},
        {"shipA_hydrostatics", "draught_m,tpc_sw_t_per_cm\n6.80,248.3\n",
         "tpc_sw_t_per_cm reads 248.3; a TPC is never above a waterplane"},
        {"shipA_hydrostatics", "draught_m,cb\n6.80,1.7\n", "cb reads 1.7; a block coefficient is never above 1"},
        {"shipA_hydrostatics", "draught_m,kmt_m\n6.80,\n", "shipA_hydrostatics: row 2, kmt_m is blank"},
        {"shipA_hydrostatics", "draught_m,displacement_sw_t,displacement_fw_t\n6.80,13000\n",
         ""},  // a fresh-water column may be left out
        {"shipA_hydrostatics", "draught_m,displacement_sw_t,kmt_m\n6.80,13000\n",
         "row 2 has 2 cells; the header has 3, so kmt_m is missing from the row"},
        {"shipA_hydrostatics", "draught_m,displacement_sw_t_x\n6.80,13000\n",
         "the header has a column displacement_sw_t_x, which the book does not print"},
        {"shipB_imo_intact_stability_limits", "displacement_t,draught_m\n25000,5.09\n27500,5.00\n",
         "row 3, draught_m reads 5.000 after 5.090 in row 2; draught_m is a column that rises as displacement_t "
         "rises"},
        {"shipB_hold3_capacity_by_height", "height_above_bl_m,net_volume_m3\n2.10,194.3\n2.10,194.3\n",
         "row 3, height_above_bl_m reads 2.100 after 2.100 in row 2; height_above_bl_m is the table's key"},
        {"shipB_grain_partly_filled_hold1", "ullage_m,grain_volume_m3\n0.50,12001\n1.00,12100\n",
         "grain_volume_m3 is a column that falls as ullage_m rises"},
        {"shipA_grain_vhm_partly_filled_tweendecks",
         "tween_deck,note,ullage_m,volume_of_grain_m3\nNo. 1 Tween Deck,,0.25,1039\nNo. 1 Tween Deck,max_vhm,,1009\n",
         "row 3, ullage_m is blank"},
        {"shipA_cargo_storeroom_capacities", "compartment,grain_capacity_m3,bale_capacity_m3\nStore,,108\n", ""},
        {"shipA_principal_dimensions", "item,value\nlbp,137.5\nremark,see plan\n",
         "shipA_principal_dimensions: row 3, value reads see plan, which is not a figure"},
        {"shipA_principal_dimensions", "item,value\nbreadth_moulded,20.45\n", "no row for lbp"},
        // Every particular the book prints, not only its LBP.
        {"shipA_principal_dimensions", "item,value\nlbp,137.5\nbreadth_moulded,20.45\n",
         "shipA_principal_dimensions: no row for depth_moulded, which the book prints, so the table is refused"},
        {"shipA_tank_capacities", "tank,capacity_m3\nFore Peak,270.6\nfore peak,270.6\n",
         "row 3 names fore peak again, as row 2 does"},
        {"shipB_hydrostatics", "draught_m,km_m,displacement_fw_t\n5.00,19.2,24000\n", ""},  // another book's names
        {"no_such_book", "a,b\n1,-5\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.csv);
        try {
            // Parsing stands inside the try as well, so a TableError from reading the text is
            // matched in the same way as one from the schema check. An exception of another type
            // leaves the test and fails it.
            check_table_schema(*Table::from_csv_text(c.csv, c.table), ship_a);
            // Reached only when nothing was thrown, so it fails each case that names a refusal.
            EXPECT_STREQ(c.expected, "") << "kept";
        } catch (const TableError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
            // The search above cannot catch an unwanted refusal by itself: an empty fragment is
            // found at position 0 of every message. This line fails a case that should have been
            // kept.
            EXPECT_STRNE(c.expected, "") << error.what();
        }
    }
}

// Without principal dimensions the bound is the absolute one.
TEST(TableSchema, ASheetWithoutDimensionsKeepsTheFixedBounds)
{
    const auto high = Table::from_csv_text("draught_m,kmt_m\n4.00,45.0\n", "dududeraz_hydrostatics");
    // Empty braces give a ShipDimensions with no figures from a ship, so only the fixed limits
    // apply. The two tables test different columns: a KM of 45.0 m lies within its limit and a KB
    // of 61.0 m lies past its own, so together they do not bracket a single figure.
    EXPECT_NO_THROW(check_table_schema(*high, {}));
    const auto past = Table::from_csv_text("draught_m,kb_m\n4.00,61.0\n", "dududeraz_hydrostatics");
    EXPECT_THROW(check_table_schema(*past, {}), TableError);
}

}  // namespace
