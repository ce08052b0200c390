// The registry above the solver units: their fixed table, the loading of
// them in MODULES order, and solve(), the engine's entry, with the screens
// run around a solver. The solvers themselves are kept in the core's table
// (registration.h), which the units register into from below.

#include "stability/registry.h"

#include "stability/errors.h"
#include "stability/given/given.h"
#include "stability/given/screens.h"
#include "stability/registration.h"
#include "stability/problems/units.h"
#include "stability/ship/condition_check.h"
#include "stability/ship/ship.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace stability {
namespace {

struct Registry {
    Registry(std::vector<detail::Unit> u, std::vector<std::string> m) : units(std::move(u)), modules(std::move(m)) {}

    std::vector<detail::Unit> units;
    std::vector<std::string> modules;
    bool loaded = false;
    std::vector<std::string> loaded_units;
    std::vector<std::pair<std::string, std::string>> failed;
    std::vector<std::string> undeclared;
    // Units whose registration ran, and the failure text of those that threw.
    std::set<std::string> brought_up;
    std::map<std::string, std::string> bring_up_failures;
    // The unit whose registration brought each problem id.
    std::map<std::string, std::string> unit_of;
    WarningSink sink;
};

// The parts of the table of figures each unit's types read: its own, the
// unit it builds on, and the shared part every type reads.
const std::map<std::string, std::vector<std::string_view>>& sections_by_unit()
{
    static const std::map<std::string, std::vector<std::string_view>> table = {
        {"trim_lcb", {"shared", "trim"}},
        {"docking_survey", {"shared", "docking", "trim"}},
        {"list_fsm", {"shared", "list"}},
        {"loll_transverse", {"shared", "loll", "list"}},
        {"bilging", {"shared", "bilging"}},
        {"gz_curves", {"shared", "gz"}},
        {"special", {"shared", "special", "grain", "gz"}},
    };
    return table;
}

// A type that reads a part of the table its unit's other types do not: the
// inclining experiment's GM is at least 0.01 m, where the grain and curve
// types read the same name as a GM that may be nothing, or less.
const std::map<std::string, std::vector<std::string_view>, std::less<>>& sections_by_type()
{
    static const std::map<std::string, std::vector<std::string_view>, std::less<>> table = {
        {"P-INCLINE", {"shared", "special", "incline"}},
    };
    return table;
}

void default_warning(const std::string& text)
{
    // A windowed program may have no standard error stream; writing to a
    // closed one only fails, which is ignored.
    if (stderr != nullptr) {
        std::fprintf(stderr, "warning: %s\n", text.c_str());
    }
}

std::vector<std::string> declared_modules()
{
    return {MODULES.begin(), MODULES.end()};
}

Registry& registry()
{
    static Registry r{detail::build_units(), declared_modules()};
    return r;
}

void warn(const std::string& text)
{
    auto& r = registry();
    try {
        if (r.sink) {
            r.sink(text);
        } else {
            default_warning(text);
        }
    } catch (...) {
        // a warning never fails the load
    }
}

std::string failure_text(const std::exception& e)
{
    return std::string(error_kind(e)) + ": " + e.what();
}

const detail::Unit* find_unit(const std::string& name)
{
    auto& units = registry().units;
    auto it = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u.name == name; });
    return it == units.end() ? nullptr : &*it;
}

/// Registers a unit's ids after its base's; gives the failure text when it
/// (or its base) cannot be brought up.
std::optional<std::string> bring_up(const std::string& name)
{
    auto& r = registry();
    if (r.brought_up.count(name)) {
        return std::nullopt;
    }
    if (auto f = r.bring_up_failures.find(name); f != r.bring_up_failures.end()) {
        return f->second;
    }
    std::optional<std::string> failure;
    const detail::Unit* unit = find_unit(name);
    if (!unit) {
        failure = "ValueError: no unit named '" + name + "' in this build";
    } else if (!unit->builds_on.empty()) {
        failure = bring_up(unit->builds_on);
    }
    if (!failure && unit->load) {
        try {
            const std::set<std::string> before = detail::registered_ids();
            unit->load();
            for (const std::string& id : detail::registered_ids()) {
                if (!before.count(id)) {
                    r.unit_of.emplace(id, name);
                }
            }
        } catch (const std::exception& e) {
            failure = failure_text(e);
        } catch (...) {
            failure = "Error: the unit raised an unknown error";
        }
    }
    if (failure) {
        r.bring_up_failures[name] = *failure;
        return failure;
    }
    r.brought_up.insert(name);
    return std::nullopt;
}

void load_one(const std::string& name)
{
    auto& r = registry();
    bool done = std::find(r.loaded_units.begin(), r.loaded_units.end(), name) != r.loaded_units.end();
    bool failed = std::any_of(r.failed.begin(), r.failed.end(), [&](const auto& f) { return f.first == name; });
    if (done || failed) {
        return;
    }
    if (auto failure = bring_up(name)) {
        r.failed.emplace_back(name, *failure);
        warn("problem module '" + name + "' did not load - " + *failure);
    } else {
        r.loaded_units.push_back(name);
    }
}

}  // namespace

void load_units()
{
    auto& r = registry();
    if (r.loaded) {
        return;
    }
    r.loaded = true;
    for (const auto& name : r.modules) {
        load_one(name);
    }
    for (const auto& unit : r.units) {
        bool declared = std::find(r.modules.begin(), r.modules.end(), unit.name) != r.modules.end();
        if (declared || unit.name.empty() || unit.name[0] == '_') {
            continue;
        }
        r.undeclared.push_back(unit.name);
        warn("problem module '" + unit.name +
             "' is in the folder but not in MODULES - it will work from source and VANISH from a packaged "
             "build. Add it to MODULES in stability/registry.h");
        load_one(unit.name);
    }
}

Json solve(const std::string& problem_id, const Json& given)
{
    load_units();
    const Solver* solver = detail::find_solver(problem_id);
    if (!solver) {
        throw NotImplementedError("no solver for " + problem_id);
    }
    given::check_depth(given);
    // The data folder is listed once for the whole solve, its screens too.
    const SolveListing listing;
    given::Screened screened = given::reshape_weights(given);
    const Json& question = screened.given ? *screened.given : given;
    // Every figure within its range before any solver works with it.
    given::ShipExtent extent = book_extent(question);
    std::optional<double> lbp = given::stated_lbp(question);
    if (!lbp) {
        lbp = extent.lbp_m;
    }
    given::check_figures(question, lbp, figure_sections(problem_id));
    // Every figure aboard within her length, breadth and depth: her book's
    // where she is named by it, else the hull the question states.
    extent.lbp_m = lbp;
    const given::ShipExtent stated_hull = stated_hull_extent(question);
    given::refuse_positions_outside(question, extent.book.empty() ? stated_hull : extent, figure_sections(problem_id));
    // A question that states her hull (her particulars or her KM) is not
    // bounded by a book the solve reads for her.
    const bool hull_stated = states_own_hull(question);
    if (problem_id != "P-INCLINE") {
        given::refuse_stated_below_lightship(question, extent);
    }
    given::refuse_more_than_aboard(question, extent, figure_sections(problem_id));
    // The names of the table the solver looks up, so that a figure the
    // question states and the type never reads is said, not lost.
    given::ReadLog read;
    Json results = (*solver)(question);
    given::check_results(results, question);
    given::refuse_impossible_results(results);
    // A book the solve read for a question that named none, and that
    // states no hull of her own (her particulars or her KM), bounds it as
    // her own book would.
    if (extent.book.empty() && !hull_stated) {
        given::ShipExtent read_book = table_book_extent(table_entered(results));
        if (lbp) {
            read_book.lbp_m = lbp;
        }
        if (!read_book.book.empty()) {
            try {
                given::refuse_positions_outside(question, read_book, figure_sections(problem_id));
            } catch (const ValueError& error) {
                throw ValueError("no ship is named, so " + read_book.book + "'s book is read: " + error.what());
            }
            extent = read_book;
        }
    }
    check_condition(extent, results);
    if (read.outermost()) {
        std::vector<std::string> unused = given::unused_name_notes(question, read);
        screened.notes.insert(screened.notes.end(), unused.begin(), unused.end());
    }
    given::add_screen_notes(results, screened.notes);
    return results;
}

std::span<const std::string_view> figure_sections(const std::string& problem_id)
{
    load_units();
    if (auto own = sections_by_type().find(problem_id); own != sections_by_type().end()) {
        return own->second;
    }
    if (auto unit = registry().unit_of.find(problem_id); unit != registry().unit_of.end()) {
        if (auto found = sections_by_unit().find(unit->second); found != sections_by_unit().end()) {
            return found->second;
        }
    }
    return {};
}

const std::set<std::string>& IMPLEMENTED()
{
    load_units();
    return detail::registered_ids();
}

const std::vector<std::string>& LOADED()
{
    load_units();
    return registry().loaded_units;
}

const std::vector<std::pair<std::string, std::string>>& FAILED()
{
    load_units();
    return registry().failed;
}

const std::vector<std::string>& UNDECLARED()
{
    load_units();
    return registry().undeclared;
}

void set_warning_sink(WarningSink sink)
{
    registry().sink = std::move(sink);
}

namespace detail {

std::vector<Unit> build_units()
{
    using namespace problems;
    return {
        {"bilging", "", load_bilging},
        {"docking_survey", "trim_lcb", load_docking_survey},
        {"gz_curves", "", load_gz_curves},
        {"list_fsm", "", load_list_fsm},
        {"loll_transverse", "list_fsm", load_loll_transverse},
        {"special", "gz_curves", load_special},
        {"trim_lcb", "", load_trim_lcb},
    };
}

void reset_registry(std::vector<Unit> units, std::vector<std::string> modules)
{
    auto& r = registry();
    WarningSink sink = r.sink;
    r = Registry{std::move(units), std::move(modules)};
    r.sink = std::move(sink);
    forget_solvers();
}

void reset_registry()
{
    reset_registry(build_units(), declared_modules());
}

}  // namespace detail
}  // namespace stability
