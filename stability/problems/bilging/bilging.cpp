#include "stability/problems/bilging/bilging.h"

#include "stability/errors.h"
#include "stability/registration.h"
#include "stability/problems/bilging/bilging_solver.h"
#include "stability/problems/units.h"

#include <string>
#include <string_view>

namespace stability::problems {

namespace bilging {

Json solve(const std::string& problem_id, const Json& given)
{
    if (!given.is_object() && !given.is_null()) {
        const char* kind = given.is_array() ? "a list" : given.is_string() ? "a text" : "a single value";
        throw ValueError(std::string("the question must be a mapping of named figures, not ") + kind);
    }
    return BilgingSolver(problem_id, given).run();
}

namespace {

/// A row of the unit's table: every id runs the one solver, told the id it
/// was asked under.
SolverRow row(std::string_view problem_id)
{
    return {problem_id, [id = std::string(problem_id)](const Json& given) { return solve(id, given); }};
}

}  // namespace

}  // namespace bilging

void load_bilging()
{
    const SolverRow rows[] = {
        bilging::row("P-BILGE-MID"),  bilging::row("P-BILGE-END"),    bilging::row("P-BILGE-SIDE"),
        bilging::row("P-BILGE-FLAT"), bilging::row("P-PERMEABILITY"),
    };
    register_solvers(rows);
}

}  // namespace stability::problems
