#pragma once
// The engine's single entry and the registry of solver units behind it.
//
//   Json results = stability::solve("P-TRIM-LCB", given);
//   results["_working"]   // the ordered stage records
//
// Solver units are a fixed table, loaded once in the order of MODULES the
// first time the registry is touched. A unit that fails to load is entered
// in FAILED ("Kind: message") and its problem ids stay out of IMPLEMENTED;
// a unit that builds on a failed one fails with it; every other unit works.
//
// The table the units register their solvers into belongs to the core
// (registration.h), below the units; the unit table, loading, the lists and
// solve() sit above them (registry.cpp).

#include "stability/json.h"
#include "stability/registration.h"

#include <array>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stability {

/// The solver units, in the fixed order in which they are loaded.
inline constexpr std::array<std::string_view, 7> MODULES = {
    "bilging", "docking_survey", "gz_curves", "list_fsm", "loll_transverse", "special", "trim_lcb",
};

/// Solves one question with the solver registered for `problem_id`.
/// Throws NotImplementedError "no solver for <id>" for an unknown id; any
/// error of the solver reaches the caller unchanged.
Json solve(const std::string& problem_id, const Json& given);

/// The figures the routes a question takes cannot do without, as the
/// question states them ("weights.w_t" for an item's figure, "tank" for a
/// sub-mapping): the needs every route its solve requires declares, in order,
/// whether the question is answered or refused.
std::vector<std::string> needs(const std::string& problem_id, const Json& given);

/// Loads every solver unit (once; later calls do nothing).
void load_units();

/// The problem ids that have a solver.
const std::set<std::string>& IMPLEMENTED();
/// The units that loaded, in the order they were asked for.
const std::vector<std::string>& LOADED();
/// Unit name to failure text ("Kind: message"), in the order of failure.
const std::vector<std::pair<std::string, std::string>>& FAILED();
/// Units present in the build but not named in MODULES, in the order found.
const std::vector<std::string>& UNDECLARED();

/// The parts of the table of figures the type `problem_id` reads (its
/// unit's, the unit it builds on, the shared part, and a part of its own
/// where it has one): the parts whose rows judge its stated figures. Empty
/// for an id no unit registered.
std::span<const std::string_view> figure_sections(const std::string& problem_id);

/// Whether the names `a` and `b` ("initial_displacement_t",
/// "displacement_t"; an item's figure as "weights.kg_m") name one figure of
/// the table of figures for the type `problem_id`: the same name, or two
/// names of one row of the parts the type reads (any part for an id no unit
/// registered).
bool same_figure(const std::string& problem_id, std::string_view a, std::string_view b);

/// Where the registry's warnings go; by default the standard error stream
/// when the process has one. A sink never throws.
using WarningSink = std::function<void(const std::string&)>;
void set_warning_sink(WarningSink sink);

namespace detail {

/// One solver unit: its name, the unit it builds on (empty for none), and the
/// function that registers its ids.
struct Unit {
    std::string name;
    std::string builds_on;
    std::function<void()> load;
};

/// Every unit present in the build.
std::vector<Unit> build_units();

/// Test seam: forgets every registration and loads `units` instead of the
/// build's, in the order of `modules` and then any unit not named there.
void reset_registry(std::vector<Unit> units, std::vector<std::string> modules);
/// Test seam: back to the build's own units and MODULES, nothing loaded yet.
void reset_registry();

}  // namespace detail
}  // namespace stability
