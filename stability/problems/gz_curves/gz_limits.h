#pragma once
// The two readings of a maximum KG at one condition, set beside each other:
// the book's table as the maximum KG solver reads it, and the largest KG the
// intact criteria pass on her own KN. Between the book's rows the two can
// part by a few millimetres either way; each solver then names the other's
// figure, and the book governs, as the examination uses it.

#include "stability/json.h"
#include "stability/ship/ship.h"

#include <optional>
#include <string>

namespace stability {
class TableStore;
}

namespace stability::problems::gz {

/// "P-MAXKG" without the criteria's figure beside the book's (gz_maxkg.cpp).
Json solve_maxkg_alone(const Json& given, const TableStore* store);
/// "P-GZ-CRIT" without the book's figure beside the criteria's (gz_solver.cpp),
/// its results without the working: the search reads its verdict alone.
Json solve_gz_crit_alone(const Json& given, const TableStore* store);

/// The book's maximum KG at displacement W in water of `water_rd`, at full
/// precision, as the maximum KG solver reads it; nothing when the book's
/// table cannot be read there.
std::optional<double> book_max_kg(const std::string& ship, double W, double water_rd, const TableStore* store);

/// The largest KG in whole millimetres at which the criteria solver passes
/// her at W in water of `water_rd` on her book's KN, searched outward from
/// `from_kg`; nothing when the criteria cannot be worked there or pass no KG
/// within a metre and a half of it.
std::optional<double> criteria_max_kg(const std::string& ship, double W, double water_rd, double from_kg,
                                      const TableStore* store);

/// The book's printed precision of its maximum KG: one unit of the table's
/// last decimal (0.01 m for a table printed to two decimals); nothing when
/// the book has no maximum KG table.
std::optional<double> book_precision(const Ship& ship);

/// Whether the book's maximum (full precision) and the criteria's (whole
/// millimetres) part by more than the book's printed precision: the
/// criteria allow at least a unit of it more, or anything less.
bool maxima_part(double book_kg, double criteria_kg, double precision_m);

}  // namespace stability::problems::gz
