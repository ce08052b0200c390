#include "stability/problems/loll_transverse/loll_transverse.h"

#include "stability/errors.h"
#include "stability/registration.h"
#include "stability/problems/loll_transverse/loll_solver.h"
#include "stability/problems/units.h"

namespace stability::problems {

namespace loll {

Json solve(const std::string& problem_id, const Json& given, const TableStore* store)
{
    if (!given.is_object() && !given.is_null()) {
        const char* kind = given.is_array() ? "a list" : given.is_string() ? "a text" : "a single value";
        throw ValueError(std::string("the question must be a mapping of named figures, not ") + kind);
    }
    return Solver(problem_id, given, store).run();
}

}  // namespace loll

void load_loll_transverse()
{
    for (std::string_view id : loll::PROBLEM_IDS) {
        const std::string pid(id);
        register_solver(pid, [pid](const Json& given) { return loll::solve(pid, given); });
    }
}

}  // namespace stability::problems
