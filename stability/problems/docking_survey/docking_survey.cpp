/*
 * Turns a question into a results mapping by building a fresh solver for it and running that once.
 * The loader hands the registry a row for each problem id, pairing it with its entry function.
 */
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

// Same class as solve_dock; the problem id passed in is what tells the solver which question it
// has.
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
        {docking::DOCK_ID, [](const Json& given) { return solve_dock(given); }},
        {docking::MAXTRIM_ID, [](const Json& given) { return solve_dock_maxtrim(given); }},
        {docking::SURVEY_ID, [](const Json& given) { return solve_survey(given); }},
    };
    register_solvers(rows);
}

} // namespace stability::problems
