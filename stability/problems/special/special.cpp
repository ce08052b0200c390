#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"
#include "stability/problems/units.h"

#include "stability/registration.h"

namespace stability::problems {
namespace special {
namespace {

template <Json (*Solve)(const Json&, const Settings&)>
Json with_unit_settings(const Json& given)
{
    return Solve(given, Settings{});
}

}  // namespace

/// A new solver is one file of its own, declared in special_solvers.h and
/// entered here, where its row falls in the registration order.
std::span<const SolverRow> solver_rows()
{
    static const SolverRow rows[] = {
        {INCLINE_ID, with_unit_settings<solve_incline>},
        {TURN_ID, with_unit_settings<solve_turn>},
        {AIRDRAFT_ID, with_unit_settings<solve_airdraft>},
        {GRAIN_GHM_ID, with_unit_settings<solve_grain_ghm>},
        {GRAIN_KN_ID, with_unit_settings<solve_grain_kn>},
        {STRENGTH_ID, with_unit_settings<solve_strength>},
        {STRESS_CURVES_ID, with_unit_settings<solve_stress_curves>},
        {WIND_ID, with_unit_settings<solve_wind>},
        {WIND_IMO_ID, with_unit_settings<solve_wind_imo>},
        {ROLL_RO_ID, with_unit_settings<solve_roll_ro>},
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
