#pragma once
// The engine's record of how a question was worked.
//
// A solver creates its stages in order, fills each with lines, table reads,
// notes and results, and returns `to_list()` under "_working". The stage
// record has exactly these keys, in this order:
//   stage, key, title, formula, extra, skipped, lines, table_reads, table,
//   notes, results
// and each line record exactly label, expression, result (all text, as the
// solver formatted it; nothing downstream re-rounds a figure).
//
//   Working w;
//   w.stage(1, "tmd", "True mean draught", "TMD = ...")
//       .line("Draught aft", "", "6.500 m")
//       .line("TMD", "6.2 + 0.3", "6.500 m")
//       .result("tmd_m", 6.5);

#include "stability/json.h"

#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stability {

/// The engine's version text.
inline constexpr const char* VERSION = "0.1.0";

class Stage {
public:
    Stage(int number, std::string key, std::string title, std::string formula = {}, bool extra = false);

    int number = 0;
    std::string key;
    std::string title;
    std::string formula;
    bool extra = false;
    bool skipped = false;
    Json lines = Json::array();
    Json reads = Json::array();
    std::vector<std::string> notes;
    Json results = Json::object();
    /// Nothing (null), or the solver's own mapping for the stage (e.g. the
    /// weight table with "rows" and "totals").
    Json table = nullptr;

    /// Appends a line record.
    Stage& line(std::string label, std::string expression = {}, std::string result = {});
    /// Appends a table-read record (made by the ship model's read_record).
    Stage& read(const Json& record);
    Stage& read(Json&& record);
    /// Appends a table-read record from anything with read_record(purpose).
    template <typename Reading>
    Stage& read(const Reading& reading, const std::string& purpose)
    {
        return read(reading.read_record(purpose));
    }
    /// Appends the note unless it is empty or already noted on this stage.
    Stage& note(const std::string& text);
    /// Stores a named value; a null value is ignored and leaves an earlier
    /// value in place. A non-finite number is refused with ArithmeticError.
    Stage& result(const std::string& name, const Json& value);
    Stage& result(const std::string& name, std::optional<double> value);
    Stage& result(const std::string& name, double value);
    Stage& result(const std::string& name, const char* value) { return result(name, Json(value)); }
    Stage& result(const std::string& name, const std::string& value) { return result(name, Json(value)); }
    Stage& result(std::initializer_list<std::pair<std::string, Json>> values);
    /// Marks the stage skipped and notes the reason.
    Stage& skip(const std::string& reason);

    /// The stage record (copies of the lists and results).
    Json to_dict() const&;
    /// The stage record, taking the lists and results out of this stage.
    Json to_dict() &&;
    /// "N. Title", the formula, the lines and the notes, one per line.
    std::string text() const;
};

class Working {
public:
    /// Appends a new stage and returns it; numbers are the caller's and are
    /// not checked. References stay valid as further stages are added.
    Stage& stage(int number, const std::string& key, const std::string& title, const std::string& formula = {},
                 bool extra = false);

    const std::deque<Stage>& stages() const { return m_stages; }
    std::deque<Stage>& stages() { return m_stages; }

    /// The stage records, in order.
    Json to_list() const&;
    /// The stage records, moved out rather than copied; the working is left
    /// without stages. What a solver returns once its working is complete:
    /// `std::move(w).to_list()`.
    Json to_list() &&;
    /// The text forms of the stages separated by one empty line.
    std::string text() const;

private:
    std::deque<Stage> m_stages;
};

}  // namespace stability
