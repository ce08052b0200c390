#include "stability/problems/units.h"

namespace stability::problems {

// No solver of this family is built yet.
void load_list_fsm() {}

}  // namespace stability::problems
