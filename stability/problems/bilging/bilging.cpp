#include "stability/problems/bilging/bilging.h"

#include "stability/errors.h"
#include "stability/registration.h"
#include "stability/problems/bilging/bilging_solver.h"
#include "stability/problems/units.h"

namespace stability::problems {

namespace bilging {

Json solve(const std::string& problem_id, const Json& given)
{
    if (!given.is_object() && !given.is_null()) {
        const char* kind = given.is_array() ? "a list" : given.is_string() ? "a text" : "a single value";
        throw ValueError(std::string("the question must be a mapping of named figures, not ") + kind);
    }
    return Solver(problem_id, given).run();
}

}  // namespace bilging

void load_bilging()
{
    for (std::string_view id : bilging::PROBLEM_IDS) {
        const std::string problem_id(id);
        register_solver(problem_id, [problem_id](const Json& given) { return bilging::solve(problem_id, given); });
    }
}

}  // namespace stability::problems
