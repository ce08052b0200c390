#include "stability/problems/loll_transverse/loll_transverse.h"

#include "stability/errors.h"
#include "stability/registration.h"
#include "stability/problems/loll_transverse/loll_solver.h"
#include "stability/problems/units.h"

#include <string>
#include <string_view>
#include <vector>

namespace stability::problems {

namespace loll {

Json solve(const std::string& problem_id, const Json& given, const TableStore* store)
{
    if (!given.is_object() && !given.is_null()) {
        const char* kind = given.is_array() ? "a list" : given.is_string() ? "a text" : "a single value";
        throw ValueError(std::string("the question must be a mapping of named figures, not ") + kind);
    }
    return LollSolver(problem_id, given, store).run();
}

}  // namespace loll

void load_loll_transverse()
{
    // One row an id, in the order of the unit's ids; the one solver works
    // each, told which id it answers.
    std::vector<SolverRow> rows;
    for (std::string_view id : loll::PROBLEM_IDS) {
        rows.push_back({id, [id](const Json& given) { return loll::solve(std::string(id), given); }});
    }
    register_solvers(rows);
}

}  // namespace stability::problems
