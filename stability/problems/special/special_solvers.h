#pragma once
// The solvers of the "special" unit, one file each. A solver takes the
// question's `given` mapping and returns the flat results mapping: `problem`
// first, the canonical names and their aliases, `_working` last. The
// settings default to the unit's fixed values; tests hand in the others.

#include "stability/json.h"
#include "stability/problems/special/special_common.h"
#include "stability/registration.h"

#include <span>

namespace stability::problems::special {

/// The unit's problem ids and their solvers (at the unit's fixed settings),
/// in the order they are registered.
std::span<const SolverRow> solver_rows();

/// "P-INCLINE": the inclining experiment and the lightship condition.
Json solve_incline(const Json& given, const Settings& settings = {});
/// "P-TURN": the heel in a steady turn, or the radius a heel implies.
Json solve_turn(const Json& given, const Settings& settings = {});
/// "P-ROLL-RO": water trapped on a vehicle deck.
Json solve_roll_ro(const Json& given, const Settings& settings = {});
/// "P-AIRDRAFT": the clearance of her masts under a span.
Json solve_airdraft(const Json& given, const Settings& settings = {});
/// "P-STRENGTH" and "P-STRESS-CURVES": load, shear force and bending moment
/// along a box barge; the two differ only in the `problem` they write.
Json solve_strength(const Json& given, const Settings& settings = {});
Json solve_stress_curves(const Json& given, const Settings& settings = {});

/// "P-GRAIN-GHM": grain by the book's maximum permissible heeling moments.
Json solve_grain_ghm(const Json& given, const Settings& settings = {});
/// "P-GRAIN-KN": grain by the heeling arms, the KN curve and the three criteria.
Json solve_grain_kn(const Json& given, const Settings& settings = {});
/// "P-WIND": the beam wind heel and the residual righting levers.
Json solve_wind(const Json& given, const Settings& settings = {});
/// "P-WIND-IMO": the severe wind and rolling criterion, on the steady heel.
Json solve_wind_imo(const Json& given, const Settings& settings = {});

}  // namespace stability::problems::special
