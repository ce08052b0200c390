/*
 * Sets lines whose printed figures do not work out against failures already known. A ledger loads
 * its list once; listed() marks the entries it finds and stale() returns those left unmarked, so
 * stale() is meaningful only after the failing lines have gone through listed(). failing_beyond()
 * needs no list and compares failure counts per stage key.
 */
#include "support/line_ledger.h"

#include "support/line_arithmetic.h"

#include <fstream>
#include <map>
#include <stdexcept>

namespace testsupport {

LineLedger::LineLedger(const std::filesystem::path& file)
    : m_path(std::filesystem::path(CORVALEN_SOURCE_DIR) / "tests" / file)
{
    std::ifstream in(m_path);
    if (!in) {
        throw std::runtime_error("cannot read " + m_path.string());
    }
    std::string text;
    while (std::getline(in, text)) {
        // The text is kept whole, so an entry matches only if its tabs and spacing equal what
        // entry() builds.
        if (!text.empty() && text.front() != '#') {
            m_listed.insert(text);
        }
    }
}

std::string LineLedger::entry(const std::string& question, const std::string& stage, const std::string& line)
{
    return question + "\t" + stage + "\t" + line;
}

bool LineLedger::listed(const std::string& question, const std::string& stage, const std::string& line)
{
    const std::string at = entry(question, stage, line);
    if (m_listed.count(at) == 0) {
        return false;
    }
    // Marking happens only on a hit, so asking about a line that works out would hide it from
    // stale().
    m_seen.insert(at);
    return true;
}

std::vector<std::string> LineLedger::stale() const
{
    std::vector<std::string> out;
    for (const std::string& at : m_listed) {
        if (m_seen.count(at) == 0) {
            out.push_back(at);
        }
    }
    return out;
}

namespace {

using stability::Json;

std::string line_text(const Json& line)
{
    return line.value("label", "") + " | " + line.value("expression", "") + " | " + line.value("result", "");
}

template <typename Each>
void each_failing_line(const Json& results, const Each& each)
{
    if (!results.is_object()) {
        return;
    }
    for (const Json& stage : results.value("_working", Json::array())) {
        for (const Json& line : stage.value("lines", Json::array())) {
            const LineVerdict v = check_line(line.value("expression", ""), line.value("result", ""));
            // Unread lines are passed over like those that hold.
            if (v.kind == LineVerdict::Kind::fails) {
                each(stage.value("key", ""), line, v);
            }
        }
    }
}

}  // namespace

std::vector<std::string> failing_beyond(const Json& original, const Json& transformed)
{
    std::map<std::string, int> allowed;
    each_failing_line(original, [&](const std::string& key, const Json&, const LineVerdict&) { ++allowed[key]; });
    std::vector<std::string> out;
    each_failing_line(transformed, [&](const std::string& key, const Json& line, const LineVerdict& v) {
        // With two failures allowed, the counter reads 2, 1, 0, so the third is reported; a key
        // absent from the original starts at 0 and reports its first.
        if (allowed[key]-- <= 0) {
            out.push_back("stage " + key + ": \"" + line_text(line) +
                          "\" does not work out from its printed figures: " + v.why);
        }
    });
    return out;
}

}  // namespace testsupport
