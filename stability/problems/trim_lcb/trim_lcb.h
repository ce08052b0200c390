#pragma once
// Final draughts by the LCB/LCG method ("P-TRIM-LCB"), forward and inverse.
//
// Forward: the initial condition is entered in the hydrostatic table, every
// weight goes into a moments table about the after perpendicular, the final
// displacement is entered again (the third lookup), and the trim follows from
// W x (LCB - LCG) / MCTC, apportioned to the ends by the LCF. Inverse: a
// required draught or displacement gives the weight to load, and an even
// keel, an aft draught to keep or two spaces say where it goes; a required
// trim sizes a ballast transfer and a depth of water gives the clearance.
//
// The built-in worked example (Ship A, LBP 137.5 m, salt water, 21189.0 t
// with LCG 68.4 m foap; cargo +800 t at 50.0 m, ballast -200 t at 80.0 m)
// gives W_final 21789.0 t, LCG_final 1473327.6 / 21789.0 = 67.618 m foap,
// and at the third lookup TMD 10.000 m and LCB 68.71 m, so BG = +1.092 m,
// G abaft B: she trims by the stern.
//
// The results mapping holds the figures under names with their units
// (displacement_final_t, tmd_final_m, lcb_final_foap_m, lcg_final_foap_m,
// bg_m, trim_final_m, draught_fwd_final_m, draught_aft_final_m, ...), their
// alias names, `problem`, `programme` (the route taken) and `_working`.

#include "stability/json.h"

namespace stability {
class TableStore;
}

namespace stability::problems::trim {

/// The problem id this unit registers.
inline constexpr const char* PROBLEM_ID = "P-TRIM-LCB";

/// Solves one final-draughts question against `store` (the default store when
/// null). Value errors name what is missing; the data layer's errors (a book
/// that is not there, an entry outside the printed range) come through
/// unchanged. Nothing is returned on an error.
Json solve(const Json& given, const TableStore* store = nullptr);

}  // namespace stability::problems::trim
