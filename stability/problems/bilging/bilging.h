#pragma once
// Bilging of a box-shaped vessel and the permeability of a space: "P-BILGE-MID",
// "P-BILGE-END", "P-BILGE-SIDE", "P-BILGE-FLAT" and "P-PERMEABILITY".
//
// A damaged space open to the sea is lost buoyancy: nothing is added aboard,
// W and G stay as they were, and the box sinks bodily until its intact part
// displaces L x B x d again. Water let into an intact double-bottom tank is
// added weight with free surface instead. All five ids run one solver; the
// question's content decides the route (midship, under a flat, end, side,
// lost volume only, the intact tank, lettered cases), and only "P-BILGE-SIDE"
// changes the reading, by making the space a side compartment.
//
//   Json r = bilging::solve("P-BILGE-MID",
//       {{"length_m", 100}, {"breadth_m", 20}, {"draught_m", 6}, {"kg_m", 7},
//        {"compartment", {{"length_m", 20}, {"permeability", 1.0}}}});
//   r["draught_final_m"]   // 7.5
//   r["gm_m"]              // 1.1944...
//
// The unit reads no book and no table.

#include "stability/json.h"

#include <string>

namespace stability::problems::bilging {

/// The unit's problem ids, in the order they register.
inline constexpr const char* MID_ID = "P-BILGE-MID";
inline constexpr const char* END_ID = "P-BILGE-END";
inline constexpr const char* SIDE_ID = "P-BILGE-SIDE";
inline constexpr const char* FLAT_ID = "P-BILGE-FLAT";
inline constexpr const char* PERMEABILITY_ID = "P-PERMEABILITY";

/// Works one bilging question. The question's own refusals (a compartment
/// longer than the vessel, a permeability outside 0 to 1, a footprint that
/// reaches the waterplane, ...) are ValueErrors whose message is the sentence
/// for the user; nothing is returned on an error.
Json solve(const std::string& problem_id, const Json& given);

}  // namespace stability::problems::bilging
