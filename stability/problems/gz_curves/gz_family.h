#pragma once
// The GZ unit's other solvers, beside the criteria solver: Simpson's rules on
// stated ordinates, the final KG by moments about the keel with its three
// unknown-weight variants, the maximum KG check, and the two qualitative
// questions on the shape of the curve. Internal to the GZ unit; the unit's
// loader registers them (gz_curves.cpp).
//
//   solve_simpson({{"ordinates_m", {0, 0.1, 0.2, 0.3, 0.4}}})["area_mrad"]   0.1396
//   solve_kg(KG_MOMENTS_ID, {{"displacement_t", 10000}, {"kg_m", 8.0},
//            {"km_m", 9.0}, {"loaded", {{{"w_t", 500}, {"kg_m", 12.0}}}}})["gm_m"]   0.8095
//   solve_gz_stages({{"gm_m", 0.29}})["condition_key"]                        "small positive"
//
// Each returns the results mapping with "problem" first and "_working" last;
// none writes "programme". Errors are sentences for the user; the data
// layer's pass unchanged.

#include "stability/json.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace stability {
class TableStore;
}

namespace stability::problems::gz {

inline constexpr const char* SIMPSON_ID = "P-SIMPSON";
inline constexpr const char* KG_MOMENTS_ID = "P-KG-MOMENTS";
inline constexpr const char* KG_GM_ID = "P-KG-GM";
inline constexpr const char* KG_SOLVE_X_ID = "P-KG-SOLVE-X";
inline constexpr const char* TIMBER_ID = "P-TIMBER";
inline constexpr const char* MAXKG_ID = "P-MAXKG";
inline constexpr const char* GZ_STAGES_ID = "P-GZ-STAGES";
inline constexpr const char* GZ_SKETCH_ID = "P-GZ-SKETCH";

/// Stated ordinates integrated by every rule their count admits; the areas
/// to 30 and 40 degrees from 0 at 10 degree spacing; W x area.
Json solve_simpson(const Json& given);

/// The KG family: the final KG and GM by moments ("P-KG-MOMENTS"), or, with
/// an unknown weight's Kg and a required GM, the weight that gives it ("P-KG-GM",
/// "P-KG-SOLVE-X" with water absorbed, "P-TIMBER" with the timber GM rows).
/// The question decides the route; `problem` names the id in the results.
Json solve_kg(const char* problem, const Json& given, const TableStore* store = nullptr);

/// Each condition's fluid KG held against the book's maximum KG table.
Json solve_maxkg(const Json& given, const TableStore* store = nullptr);

/// The stage of equilibrium and the shape of the curve for a size and sign of GM.
Json solve_gz_stages(const Json& given);

/// The direction each landmark of the curve moves for a stated change, or the
/// four sketches of a vessel at an angle of loll.
Json solve_gz_sketch(const Json& given);

/// The note on the lists of weights a condition is worked from: those
/// worked, each with its rows, and those the question does not give (a list
/// under a name the reader does not know is never worked).
std::string weight_lists_note(const std::vector<std::pair<std::string, std::size_t>>& weight_lists);

}  // namespace stability::problems::gz
