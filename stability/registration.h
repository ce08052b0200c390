#pragma once
// The table of solvers, in the core below the solver units: a unit registers
// its ids here while it loads, without reaching the registry above it
// (registry.h), which holds the fixed unit table, loads the units and reads
// this table for solve().
//
//   const SolverRow rows[] = {{"P-TURN", [](const Json& g) { return TurnSolver(g).run(); }}};
//   register_solvers(rows);

#include "stability/json.h"

#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace stability {

/// Works one question: takes its `given` mapping, returns the results mapping.
using Solver = std::function<Json(const Json& given)>;

/// Puts `solver` under `problem_id` (replacing an earlier one) and adds the id
/// to the registered ids. Called by the units while they load.
void register_solver(const std::string& problem_id, Solver solver);

/// One row of a unit's table of solvers: a problem id and what works it.
/// A unit keeps its ids and solvers in one such table and registers it
/// whole, in the table's order.
struct SolverRow {
    std::string_view problem_id;
    Solver solver;
};

/// Registers each row's solver under its id, in order.
void register_solvers(std::span<const SolverRow> rows);

namespace detail {

/// The solver registered for `problem_id`, or null.
const Solver* find_solver(const std::string& problem_id);

/// The problem ids registered so far.
const std::set<std::string>& registered_ids();

/// Forgets every solver registered (the registration listener stays).
void forget_solvers();

/// Test seam: told each problem id as register_solver() receives it, so a
/// test can see the order a unit registers in; none by default. Outlives
/// the registry's reset.
void set_registration_listener(std::function<void(const std::string& problem_id)> listener);

}  // namespace detail
}  // namespace stability
