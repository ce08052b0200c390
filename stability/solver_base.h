#pragma once
// What every solver class holds beside its own figures: the results mapping
// (`out`), the working and the notes gathered before any stage; and the one
// helper that records a figure in its stage and publishes it at once.
//
//   class TurnSolver : SolverBase {
//       TurnSolver(const Json& given) : SolverBase("P-TURN") {}   // out opens with "problem"
//       Json run() {
//           Stage& s = working.stage(1, "heel", "Heel when turning");
//           set(s, "heel_deg", 4.2);     // the stage's result and the published figure at once
//           results::put(out, "heel_side", Json("port"));   // published only
//           return finish();             // notes replayed, "_working" last
//       }
//   };
//
// A figure is published through results::put (results.h), set() included:
// the name replaced, nothing for an absent figure (an empty optional or
// null), a figure that is not finite refused.
// A solver whose results open with other names than "problem" starts from
// the default constructor and puts "problem" where its mapping has it.

#include "stability/json.h"
#include "stability/working.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability {

/// Writes the notes gathered before any stage into the working's first stage
/// (a note already there is not repeated); with no stage yet, into a stage 0
/// keyed "notes" and titled "Notes". Nothing with no notes.
void replay_notes(Working& working, const std::vector<std::string>& notes);

class SolverBase {
protected:
    /// The results mapping empty.
    SolverBase() = default;
    /// The results mapping opened with `problem`.
    explicit SolverBase(std::string_view problem_id);

    /// Records `value` as the stage's result `name` and publishes it, both
    /// or neither (nothing for an absent figure).
    void set(Stage& stage, const std::string& name, const Json& value);
    void set(Stage& stage, const std::string& name, std::optional<double> value);
    void set(Stage& stage, const std::string& name, double value) { set(stage, name, std::optional<double>(value)); }
    void set(Stage& stage, const std::string& name, const char* value) { set(stage, name, Json(value)); }
    void set(Stage& stage, const std::string& name, const std::string& value) { set(stage, name, Json(value)); }
    /// A flag is recorded as true or false (a bool would otherwise take the
    /// double overload and come out as 1 or 0).
    void set(Stage& stage, const std::string& name, std::same_as<bool> auto value) { set(stage, name, Json(value)); }

    /// Replays the notes into the working, closes the working into
    /// `_working` (the mapping's last name) and hands the results back.
    /// Called once, last.
    Json finish();

    Json out = Json::object();
    Working working;
    std::vector<std::string> notes;
};

}  // namespace stability
