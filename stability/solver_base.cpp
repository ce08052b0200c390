/*
 * Keeps a solver's working and its published results in step: the results open with the problem,
 * set() writes a figure to both, and finish() joins the two into one mapping.
 */
#include "stability/solver_base.h"

#include "stability/results.h"

#include <utility>

namespace stability {

void replay_notes(Working& working, const std::vector<std::string>& notes)
{
    if (notes.empty()) {
        return;
    }
    if (working.stages().empty()) {
        working.stage(0, "notes", "Notes");
    }
    Stage& first = working.stages().front();
    for (const std::string& note : notes) {
        first.note(note);
    }
}

SolverBase::SolverBase(std::string_view problem_id) { results::put(out, "problem", Json(problem_id)); }

void SolverBase::set(Stage& stage, const std::string& name, const Json& value)
{
    stage.result(name, value);
    results::put(out, name, value);
}

void SolverBase::set(Stage& stage, const std::string& name, std::optional<double> value)
{
    stage.result(name, value);
    results::put(out, name, value);
}

Json SolverBase::finish()
{
    // The notes must go in first, because the next step moves the working into its list form.
    replay_notes(working, notes);
    results::put(out, "_working", std::move(working).to_list());
    return std::move(out);
}

}  // namespace stability
