#pragma once
// The plan of attack of one solved question, assembled from the working's
// stage records and the fixed tables of app/content/plans.h.
//
//   plan_for(*solve_default())   ten steps, the trim approach, the formulas of stages 1 to 9

#include "app/content/plans.h"

#include <vector>

namespace app {
class Working;
}

namespace app::plans {

/// The plan of one solved question. Throws what the working's accessors
/// throw; a piece that cannot be put in its datasheet form stays as written.
Plan plan_for(const Working& working);

/// The cautions the question raises, in order; empty when it raises none.
std::vector<Caution> cautions_for(const Working& working);

}  // namespace app::plans
