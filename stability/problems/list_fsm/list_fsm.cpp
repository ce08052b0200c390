/*
 * Registers a solver under the list problem id and hands each question to a new ListSolver, after
 * refusing a question that is neither a mapping nor null; questions coming through the
 * registration run with a null store.
 */
#include "stability/problems/list_fsm/list_fsm.h"

#include "stability/errors.h"
#include "stability/registration.h"
#include "stability/problems/list_fsm/list_solver.h"
#include "stability/problems/units.h"

#include <string>

namespace stability::problems {

namespace list_fsm {

Json solve(const Json& given, const TableStore* store)
{
    // Null passes this check and reaches ListSolver just as a mapping does.
    if (!given.is_object() && !given.is_null()) {
        const char* kind = given.is_array() ? "a list" : given.is_string() ? "a text" : "a single value";
        throw ValueError(std::string("the question must be a mapping of named figures, not ") + kind);
    }
    return ListSolver(given, store).run();
}

}  // namespace list_fsm

void load_list_fsm()
{
    const SolverRow rows[] = {
        {list_fsm::PROBLEM_ID, [](const Json& given) { return list_fsm::solve(given); }},
    };
    register_solvers(rows);
}

}  // namespace stability::problems
