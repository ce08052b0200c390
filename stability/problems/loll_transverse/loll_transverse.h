#pragma once
// Loll and the transverse problems: eleven problem ids worked by one solver.
//
// Every question runs five common stages (the question, the hull and where
// KM comes from, the initial condition, the weights and free surfaces, the
// final condition), then one answering route chosen by the id and by what
// the question states, then a closing theory stage:
//
//   P-LIST-MOMENT                     the listing and righting moments
//   P-LIST-TRANSFER                   the ballast moved across to meet a limit
//   parcels and locations             the parcels placed to cancel a list
//   a total to load and two spaces    the split that finishes her upright
//   a lift with a permitted list      the critical instant and its minimum GM
//     (P-LIST-MAXGM, P-LIST-LIMIT, P-MAXLIST, no cranes)
//   a derrick head and a lift weight  the list during the lift, or the grabs
//   a double-bottom transfer          the list and GM after it
//   otherwise                         the angle of loll, GZ, pressing up, list
//
// For example a box 100 x 20 m at 6.000 m in salt water with KG 7.5 m has
// KB 3.000, BM 5.556, KM 8.556 and GM +1.056 m: stable upright, no loll.

#include "stability/json.h"
#include "stability/problems/loll_transverse/loll_theory.h"

#include <string>

namespace stability {
class TableStore;
}

namespace stability::problems::loll {

/// Solves one question of the unit's ids against `store` (the default store
/// when null). ValueError for a question that is not a mapping or that the
/// reader refuses; the data layer's errors come through unchanged.
Json solve(const std::string& problem_id, const Json& given, const TableStore* store = nullptr);

}  // namespace stability::problems::loll
