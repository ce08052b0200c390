#include "stability/registration.h"

#include <map>
#include <utility>

namespace stability {
namespace {

struct SolverTable {
    std::map<std::string, Solver> solvers;
    std::set<std::string> ids;
};

SolverTable& solver_table()
{
    static SolverTable table;
    return table;
}

std::function<void(const std::string&)>& registration_listener()
{
    static std::function<void(const std::string&)> listener;
    return listener;
}

}  // namespace

void register_solver(const std::string& problem_id, Solver solver)
{
    auto& table = solver_table();
    table.solvers[problem_id] = std::move(solver);
    table.ids.insert(problem_id);
    if (const auto& listener = registration_listener()) {
        listener(problem_id);
    }
}

void register_solvers(std::span<const SolverRow> rows)
{
    for (const SolverRow& row : rows) {
        register_solver(std::string(row.problem_id), row.solver);
    }
}

namespace detail {

const Solver* find_solver(const std::string& problem_id)
{
    auto& solvers = solver_table().solvers;
    auto found = solvers.find(problem_id);
    return found == solvers.end() ? nullptr : &found->second;
}

const std::set<std::string>& registered_ids()
{
    return solver_table().ids;
}

void forget_solvers()
{
    solver_table() = SolverTable{};
}

void set_registration_listener(std::function<void(const std::string& problem_id)> listener)
{
    registration_listener() = std::move(listener);
}

}  // namespace detail
}  // namespace stability
