/*
 * Connects the eleven problem ids to the one solver. load_loll_transverse() registers a row for
 * each id, and each row calls solve() with that id, which checks the shape of the question before
 * a fresh LollSolver runs it. The id travels with the question because the solver chooses its
 * answering route partly by it.
 */
#include "stability/problems/loll_transverse/loll_transverse.h"

#include "stability/errors.h"
#include "stability/registration.h"
#include "stability/problems/loll_transverse/loll_solver.h"
#include "stability/problems/units.h"

#include <string>

namespace stability::problems {

namespace loll {

Json solve(const std::string& problem_id, const Json& given, const TableStore* store)
{
    // A null question is let through to the solver; lists, texts and single values are refused
    // here with a message naming the kind.
    if (!given.is_object() && !given.is_null()) {
        const char* kind = given.is_array() ? "a list" : given.is_string() ? "a text" : "a single value";
        throw ValueError(std::string("the question must be a mapping of named figures, not ") + kind);
    }
    return LollSolver(problem_id, given, store).run();
}

}  // namespace loll

void load_loll_transverse()
{
    // Every id runs the one solver, told the id it was asked under.
    const SolverRow rows[] = {
        {loll::LOLL_ID, [](const Json& given) { return loll::solve(loll::LOLL_ID, given); }},
        {loll::WALLSIDED_ID, [](const Json& given) { return loll::solve(loll::WALLSIDED_ID, given); }},
        {loll::FSE_ID, [](const Json& given) { return loll::solve(loll::FSE_ID, given); }},
        {loll::LIST_MAXGM_ID, [](const Json& given) { return loll::solve(loll::LIST_MAXGM_ID, given); }},
        {loll::LIST_LIMIT_ID, [](const Json& given) { return loll::solve(loll::LIST_LIMIT_ID, given); }},
        {loll::LIST_DERRICK_ID, [](const Json& given) { return loll::solve(loll::LIST_DERRICK_ID, given); }},
        {loll::MAXLIST_ID, [](const Json& given) { return loll::solve(loll::MAXLIST_ID, given); }},
        {loll::LIST_UPRIGHT_ID, [](const Json& given) { return loll::solve(loll::LIST_UPRIGHT_ID, given); }},
        {loll::LIST_DISTRIB_ID, [](const Json& given) { return loll::solve(loll::LIST_DISTRIB_ID, given); }},
        {loll::LIST_TRANSFER_ID, [](const Json& given) { return loll::solve(loll::LIST_TRANSFER_ID, given); }},
        {loll::LIST_MOMENT_ID, [](const Json& given) { return loll::solve(loll::LIST_MOMENT_ID, given); }},
    };
    // The rows repeat PROBLEM_IDS by hand in the same order, so a new id must be added in both
    // places. They pass no store, leaving solve() with its null default.
    register_solvers(rows);
}

}  // namespace stability::problems
