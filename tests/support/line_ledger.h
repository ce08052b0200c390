#pragma once
// The lines of the stored answers that do not yet work out from their printed
// figures, kept in a text file beside the test that reads them, one line each:
//
//   <question> TAB <stage key> TAB <label> | <expression> | <result>
//
// The list may only shrink. A line that fails and is not on it fails its
// test; a listed line that works out now (or is printed no more) fails it
// too, until it is taken off the list.

#include "stability/json.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

class LineLedger {
public:
    /// Reads the list at `file`, relative to the source tree's tests/ folder.
    explicit LineLedger(const std::filesystem::path& file);

    /// Whether a failing line is on the list; it counts as still failing.
    bool listed(const std::string& question, const std::string& stage, const std::string& line);

    /// Each listed line that did not fail this time, as the list writes it.
    std::vector<std::string> stale() const;

    /// How many lines the list holds.
    std::size_t size() const { return m_listed.size(); }

    /// The line as the list writes it, for a failure message to quote.
    static std::string entry(const std::string& question, const std::string& stage, const std::string& line);

    /// The file's path in the source tree, for a message to name.
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::set<std::string> m_listed;
    std::set<std::string> m_seen;
};

/// The lines of `transformed`, the answer of a question restated or mirrored,
/// that do not work out from their printed figures beyond as many as fail in
/// the same stage of `original` (which its own list keeps): each named by its
/// stage and line, with what its figures give.
std::vector<std::string> failing_beyond(const stability::Json& original, const stability::Json& transformed);

}  // namespace testsupport
