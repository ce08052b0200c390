#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"
#include "stability/problems/units.h"

#include "stability/registration.h"

namespace stability::problems {
namespace special {

/// A new solver is one file of its own, declared in special_solvers.h and
/// entered here, where its row falls in the registration order; each runs
/// under the unit's own settings.
std::span<const SolverRow> solver_rows()
{
    static const SolverRow rows[] = {
        {INCLINE_ID, [](const Json& given) { return solve_incline(given, Settings{}); }},
        {TURN_ID, [](const Json& given) { return solve_turn(given, Settings{}); }},
        {AIRDRAFT_ID, [](const Json& given) { return solve_airdraft(given, Settings{}); }},
        {GRAIN_GHM_ID, [](const Json& given) { return solve_grain_ghm(given, Settings{}); }},
        {GRAIN_KN_ID, [](const Json& given) { return solve_grain_kn(given, Settings{}); }},
        {STRENGTH_ID, [](const Json& given) { return solve_strength(given, Settings{}); }},
        {STRESS_CURVES_ID, [](const Json& given) { return solve_stress_curves(given, Settings{}); }},
        {WIND_ID, [](const Json& given) { return solve_wind(given, Settings{}); }},
        {WIND_IMO_ID, [](const Json& given) { return solve_wind_imo(given, Settings{}); }},
        {ROLL_RO_ID, [](const Json& given) { return solve_roll_ro(given, Settings{}); }},
    };
    return rows;
}

}  // namespace special

// The "special" unit: inclining, turning, air draught, grain, strength, wind
// and roll-on/roll-off questions. It builds on the GZ unit (the registry
// brings that up first and fails this one with it); ids are registered in
// the order of the unit's table.
void load_special() { register_solvers(special::solver_rows()); }

}  // namespace stability::problems
