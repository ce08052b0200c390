#include "stability/problems/units.h"

namespace stability::problems {

// The "special" unit: inclining, turning, air draught, grain, strength, wind
// and roll-on/roll-off questions. None of its solvers is built yet.
void load_special() {}

}  // namespace stability::problems
