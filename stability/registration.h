#pragma once
// The table of solvers behind the registry (registry.h). It sits in the core,
// below the solver units, so that a unit registers its ids without reaching
// the registry's fixed unit table, which looks at the units from above.
// register_solver() (declared in registry.h) writes into it; the registry
// reads it and clears it.

#include "stability/registry.h"

#include <set>
#include <string>

namespace stability::detail {

/// The solver registered for `problem_id`, or null.
const Solver* find_solver(const std::string& problem_id);

/// The problem ids registered so far.
const std::set<std::string>& registered_ids();

/// Forgets every solver registered (the registration listener stays).
void forget_solvers();

}  // namespace stability::detail
