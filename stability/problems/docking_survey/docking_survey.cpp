#include "stability/problems/docking_survey/docking_survey.h"

#include "stability/problems/docking_survey/docking_common.h"
#include "stability/problems/docking_survey/docking_solver.h"
#include "stability/problems/docking_survey/survey_solver.h"
#include "stability/problems/units.h"

#include "stability/registration.h"

namespace stability::problems {

Json solve_dock(const Json& given)
{
    return docking::DockSolver(given, docking::DOCK_ID).run();
}

Json solve_dock_maxtrim(const Json& given)
{
    return docking::DockSolver(given, docking::MAXTRIM_ID).run();
}

Json solve_survey(const Json& given)
{
    return survey::SurveySolver(given).run();
}

void load_docking_survey()
{
    const SolverRow rows[] = {
        {docking::DOCK_ID, solve_dock},
        {docking::MAXTRIM_ID, solve_dock_maxtrim},
        {docking::SURVEY_ID, solve_survey},
    };
    register_solvers(rows);
}

} // namespace stability::problems
