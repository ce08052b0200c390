/*
 * Puts the five bilging ids on the solver register and gives them their one way in. A registered
 * row passes its own id and the question to solve(), which checks the question's shape and then
 * builds and runs a new BilgingSolver for it. The ids become known once load_bilging() has run.
 */
#include "stability/problems/bilging/bilging.h"

#include "stability/errors.h"
#include "stability/registration.h"
#include "stability/problems/bilging/bilging_solver.h"
#include "stability/problems/units.h"

#include <string>

namespace stability::problems {

namespace bilging {

Json solve(const std::string& problem_id, const Json& given)
{
    // Null is let through to the solver like a mapping; a list, a text, a number or a boolean is
    // refused here, before a solver is built.
    if (!given.is_object() && !given.is_null()) {
        const char* kind = given.is_array() ? "a list" : given.is_string() ? "a text" : "a single value";
        throw ValueError(std::string("the question must be a mapping of named figures, not ") + kind);
    }
    return BilgingSolver(problem_id, given).run();
}

}  // namespace bilging

void load_bilging()
{
    // Every id runs the one solver, told the id it was asked under.
    const SolverRow rows[] = {
        {bilging::MID_ID, [](const Json& given) { return bilging::solve(bilging::MID_ID, given); }},
        {bilging::END_ID, [](const Json& given) { return bilging::solve(bilging::END_ID, given); }},
        {bilging::SIDE_ID, [](const Json& given) { return bilging::solve(bilging::SIDE_ID, given); }},
        {bilging::FLAT_ID, [](const Json& given) { return bilging::solve(bilging::FLAT_ID, given); }},
        {bilging::PERMEABILITY_ID, [](const Json& given) { return bilging::solve(bilging::PERMEABILITY_ID, given); }},
    };
    register_solvers(rows);
}

}  // namespace stability::problems
