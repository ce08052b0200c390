/*
 * Entry point for final-draughts questions: it checks the shape of the question, hands it to
 * TrimSolver, and registers the solver under its problem id.
 */
#include "stability/problems/trim_lcb/trim_lcb.h"

#include "stability/errors.h"
#include "stability/registration.h"
#include "stability/problems/trim_lcb/trim_solver.h"
#include "stability/problems/units.h"

namespace stability::problems {

namespace trim {

Json solve(const Json& given, const TableStore* store)
{
    // Null passes this check, so an absent question reaches the solver like an empty one.
    if (!given.is_object() && !given.is_null()) {
        const char* kind = given.is_array() ? "a list" : given.is_string() ? "a text" : "a single value";
        throw ValueError(std::string("the question must be a mapping of named figures, not ") + kind);
    }
    return TrimSolver(given, store).run();
}

}  // namespace trim

void load_trim_lcb()
{
    const SolverRow rows[] = {
        {trim::PROBLEM_ID, [](const Json& given) { return trim::solve(given); }},
    };
    register_solvers(rows);
}

}  // namespace stability::problems
