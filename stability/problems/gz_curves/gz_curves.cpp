// The GZ unit: the curve of statical stability, Simpson's rules and the
// intact criteria. Its problem ids and solvers are one table, registered in
// the unit's own order.

#include "stability/problems/units.h"

#include "stability/registration.h"
#include "stability/problems/gz_curves/gz_family.h"
#include "stability/problems/gz_curves/gz_solver.h"

namespace stability::problems {

void load_gz_curves()
{
    const SolverRow rows[] = {
        {gz::GZ_CRIT_ID, [](const Json& given) { return gz::solve_gz_crit(given); }},
        {gz::SIMPSON_ID, [](const Json& given) { return gz::solve_simpson(given); }},
        {gz::KG_MOMENTS_ID, [](const Json& given) { return gz::solve_kg(gz::KG_MOMENTS_ID, given); }},
        {gz::KG_GM_ID, [](const Json& given) { return gz::solve_kg(gz::KG_GM_ID, given); }},
        {gz::KG_SOLVE_X_ID, [](const Json& given) { return gz::solve_kg(gz::KG_SOLVE_X_ID, given); }},
        {gz::TIMBER_ID, [](const Json& given) { return gz::solve_kg(gz::TIMBER_ID, given); }},
        {gz::MAXKG_ID, [](const Json& given) { return gz::solve_maxkg(given); }},
        {gz::GZ_STAGES_ID, [](const Json& given) { return gz::solve_gz_stages(given); }},
        {gz::GZ_SKETCH_ID, [](const Json& given) { return gz::solve_gz_sketch(given); }},
    };
    register_solvers(rows);
}

}  // namespace stability::problems
