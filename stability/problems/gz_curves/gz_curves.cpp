// The GZ unit: the curve of statical stability, Simpson's rules and the
// intact criteria. Its problem ids register in the unit's own order.

#include "stability/problems/units.h"

#include "stability/registry.h"
#include "stability/problems/gz_curves/gz_solver.h"

#include <utility>

namespace stability::problems {

void load_gz_curves()
{
    const std::pair<const char*, Solver> solvers[] = {
        {gz::GZ_CRIT_ID, [](const Json& given) { return gz::solve_gz_crit(given); }},
    };
    for (const auto& [id, solver] : solvers) {
        register_solver(id, solver);
    }
}

}  // namespace stability::problems
