#pragma once
// Dry docking and the draught survey: the entries behind "P-DOCK",
// "P-DOCK-MAXTRIM" and "P-SURVEY", registered when the unit loads (after the
// final-draughts unit it builds on: cargo worked before docking is solved by
// "P-TRIM-LCB" inside the docking solve).
//
//   Json r = stability::solve("P-DOCK", {{"ship", "A"}, {"draught_fwd_m", 5.0},
//                                        {"draught_aft_m", 6.0}, {"kg_m", 7.5}});
//   r["gm_at_ci_m"], r["p_force_t"], r["verdict"], r["_working"]

#include "stability/json.h"

namespace stability::problems {

/// A "P-DOCK" question: the GM at the critical instant, the maximum trim when
/// a required GM is stated, or a ballast transfer to a required trim.
Json solve_dock(const Json& given);
/// A "P-DOCK-MAXTRIM" question: always the maximum trim for a required GM.
Json solve_dock_maxtrim(const Json& given);
/// A "P-SURVEY" question: displacement (and cargo) from a draught survey.
Json solve_survey(const Json& given);

} // namespace stability::problems
