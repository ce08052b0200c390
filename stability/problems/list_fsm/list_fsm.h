#pragma once
// The angle of list with free surface effect ("P-LIST-FSM") and the variants
// that share its machinery: loading, discharging, shifting and transferring
// weights with slack tanks, water on deck and a deep tank discharged; the
// derrick lift with its critical instant; the permitted list (minimum GM,
// maximum KG); ballast, a transfer, a split or a heavy unit to bring her
// upright; grabs over a pile; the draught when heeled; the book's maximum KG;
// and which tank to open first.
//
// W0 10000 t, solid KG 7.0 m, KM 8.0 m, 200 t loaded at Kg 10 m 6 m to
// starboard: W 10200 t, KG 7.0588 m, GM 0.9412 m, tan(list) 0.12500, list
// 7.13 degrees to starboard.
//
// The results mapping holds the answer condition's figures under every name
// the question sources use (displacement_t, kg_fluid_m, km_m, gm_m, list_deg,
// list_side, ...), the final, settled, critical and initial conditions' own
// names, the per-tank keys, `problem`, `programme` (the route taken) and
// `_working`.

#include "stability/json.h"

namespace stability {
class TableStore;
}

namespace stability::problems::list_fsm {

/// The problem id this unit registers.
inline constexpr const char* PROBLEM_ID = "P-LIST-FSM";

/// Solves one list question against `store` (the default store when null).
/// The reader's errors and the data layer's errors come through unchanged.
Json solve(const Json& given, const TableStore* store = nullptr);

}  // namespace stability::problems::list_fsm
