#pragma once
// What every column of every book's table holds: its kind (a figure or a
// text, declared, so a word in a column of figures is a damaged cell), its
// unit, the bound physics sets on it with the reason, whether it may be left
// blank, and whether it runs with the table's key (a displacement rises with
// the draught). A table read from a data folder is checked against it once,
// when the store first parses it; a cell outside it refuses the table in a
// sentence naming the table, the row and the column.

#include "stability/tables/table.h"

#include <optional>
#include <string_view>
#include <vector>

namespace stability {

enum class ColumnKind { Figure, Text };

/// How a column runs with its table's key, row by row.
enum class KeyOrder {
    Free,     ///< no order
    Key,      ///< the key itself: strictly one way, no value twice
    Rises,    ///< never turns against the key's direction
    Falls,    ///< never turns with it
};

/// The ship's dimension an upper bound scales with, from the book's principal
/// dimensions (none for a sheet that prints no principal dimensions).
enum class Scale {
    None,
    TwiceDepth,      ///< at most twice the moulded depth
    Length,          ///< within the length between perpendiculars (by 10 %)
    HalfBreadth,     ///< at most half the moulded breadth
    Box,             ///< at most length x breadth x depth (a volume)
    Waterplane,      ///< at most length x breadth x 1.025 / 100 (a TPC)
    Lever,           ///< a KN at its angle: at most B/2 cos(angle) + D sin(angle)
};

struct ColumnSchema {
    std::string_view column;
    ColumnKind kind = ColumnKind::Figure;
    std::string_view unit;
    /// The low bound; `low_open` refuses the bound itself.
    std::optional<double> low;
    bool low_open = false;
    /// A fixed high bound; `scale` adds one from the ship's dimensions.
    std::optional<double> high;
    Scale scale = Scale::None;
    /// Why the figure keeps its bound, as the refusal says it.
    std::string_view reason;
    KeyOrder order = KeyOrder::Free;
    /// A blank cell (or a short row that leaves it out) is allowed.
    bool optional = false;
};

struct TableSchema {
    std::string_view table;
    std::vector<ColumnSchema> columns;
    /// The particulars the book prints (the principal dimensions' items).
    std::vector<std::string_view> items = {};
    /// The columns that together name a row: no two rows share them.
    std::vector<std::string_view> names = {};
    /// A column whose change of value starts the key's order afresh (a
    /// table of several spaces, one after another).
    std::string_view group = {};
    /// A column whose filled cell sets its row aside from the key's order
    /// (a row that repeats another with a note).
    std::string_view aside = {};
};

/// The ship's dimensions the bounds scale with.
struct ShipDimensions {
    std::optional<double> lbp;
    std::optional<double> breadth;
    std::optional<double> depth;
};

/// Every book table's schema, one per shipped file.
const std::vector<TableSchema>& table_schemas();
/// The schema of the table of that name (normal names compared), or null.
const TableSchema* table_schema(std::string_view name);
/// The column's schema in that table, or null.
const ColumnSchema* column_schema(const TableSchema& schema, std::string_view column);

/// Refuses (TableError) a table that breaks its schema: a column its schema
/// has no row for, a word in a column of figures, a blank or a cell left out
/// of a column that may not be blank, a figure outside its bound, a key or a
/// column out of order. Nothing for a table without a schema.
void check_table_schema(const Table& table, const ShipDimensions& ship = {});

/// The dimensions a principal dimensions table prints (lbp,
/// breadth_moulded, depth_moulded).
ShipDimensions ship_dimensions(const Table& principal_dimensions);

}  // namespace stability
