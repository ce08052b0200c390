#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"
#include "stability/problems/units.h"

#include "stability/registration.h"

#include <map>
#include <string_view>

namespace stability::problems {
namespace {

using special::Settings;

template <Json (*Solve)(const Json&, const Settings&)>
Json with_unit_settings(const Json& given)
{
    return Solve(given, Settings{});
}

/// The solvers built so far, by id. An id of PROBLEM_IDS without an entry
/// here is not registered, so nothing offers a problem that cannot be worked.
/// A new solver is one file of its own, declared in special_solvers.h and
/// entered here; registration keeps the order of PROBLEM_IDS whatever the
/// order of this table.
const std::map<std::string_view, Solver>& built_solvers()
{
    static const std::map<std::string_view, Solver> solvers = {
        {special::INCLINE_ID, with_unit_settings<special::solve_incline>},
        {special::TURN_ID, with_unit_settings<special::solve_turn>},
        {special::AIRDRAFT_ID, with_unit_settings<special::solve_airdraft>},
        {special::GRAIN_GHM_ID, with_unit_settings<special::solve_grain_ghm>},
        {special::GRAIN_KN_ID, with_unit_settings<special::solve_grain_kn>},
        {special::WIND_ID, with_unit_settings<special::solve_wind>},
        {special::WIND_IMO_ID, with_unit_settings<special::solve_wind_imo>},
        {special::STRENGTH_ID, with_unit_settings<special::solve_strength>},
        {special::STRESS_CURVES_ID, with_unit_settings<special::solve_stress_curves>},
        {special::ROLL_RO_ID, with_unit_settings<special::solve_roll_ro>},
    };
    return solvers;
}

}  // namespace

// The "special" unit: inclining, turning, air draught, grain, strength, wind
// and roll-on/roll-off questions. It builds on the GZ unit (the registry
// brings that up first and fails this one with it); ids are registered in
// the order of PROBLEM_IDS.
void load_special()
{
    const auto& solvers = built_solvers();
    for (const char* id : special::PROBLEM_IDS) {
        if (auto found = solvers.find(id); found != solvers.end()) {
            register_solver(id, found->second);
        }
    }
}

}  // namespace stability::problems
