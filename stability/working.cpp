/*
 * Gathers the steps of a worked answer and turns them into JSON records or plain text. A caller
 * opens stages on a Working and fills them through chained calls, which return the same stage. The
 * results pass through one checked setter, so a non-finite figure stops the work before it reaches
 * a record. Conversion comes last and has two forms: on a named object it copies, while on an
 * expiring one it moves the contents out and leaves the source emptied.
 */
#include "stability/working.h"

#include "stability/errors.h"

#include <algorithm>
#include <cmath>

namespace stability {

Stage::Stage(int number_, std::string key_, std::string title_, std::string formula_, bool extra_)
    : number(number_), key(std::move(key_)), title(std::move(title_)), formula(std::move(formula_)), extra(extra_)
{
}

Stage& Stage::line(std::string label, std::string expression, std::string result_text)
{
    // Built in place: three fresh keys need no look-up.
    Json::object_t record;
    record.reserve(3);
    record.emplace_back("label", std::move(label));
    record.emplace_back("expression", std::move(expression));
    record.emplace_back("result", std::move(result_text));
    lines.push_back(Json(std::move(record)));
    return *this;
}

Stage& Stage::read(const Json& record)
{
    reads.push_back(record);
    return *this;
}

Stage& Stage::read(Json&& record)
{
    reads.push_back(std::move(record));
    return *this;
}

Stage& Stage::note(const std::string& text)
{
    // The notes are compared by exact text in a linear search, and the first occurrence keeps its
    // place.
    if (!text.empty() && std::find(notes.begin(), notes.end(), text) == notes.end()) {
        notes.push_back(text);
    }
    return *this;
}

Stage& Stage::result(const std::string& name, const Json& value)
{
    if (value.is_null()) {
        return *this;
    }
    // NaN and infinity have no JSON form, so they are stopped here, where the name of the figure
    // is still known for the message.
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        throw ArithmeticError(name + " cannot be formed: the figures give no finite value");
    }
    results[name] = value;
    return *this;
}

Stage& Stage::result(const std::string& name, std::optional<double> value)
{
    if (value) {
        // Wrapping in Json picks the overload with the finite check. An empty optional stores
        // nothing and leaves an earlier value alone.
        result(name, Json(*value));
    }
    return *this;
}

Stage& Stage::result(const std::string& name, double value)
{
    // The explicit Json matters: passing the bare double would select this same overload and
    // recurse without end.
    return result(name, Json(value));
}

Stage& Stage::result(std::initializer_list<std::pair<std::string, Json>> values)
{
    // Values are stored in list order, so a repeated name keeps its last value. If one is refused,
    // those before it remain stored.
    for (const auto& [name, value] : values) {
        result(name, value);
    }
    return *this;
}

Stage& Stage::skip(const std::string& reason)
{
    // Lines and results already on the stage are kept, and a repeated or empty reason adds no
    // note.
    skipped = true;
    return note(reason);
}

namespace {

// The stage record from its parts, copied or moved as the caller passes them.
template <typename Lines, typename Reads, typename Table, typename Notes, typename Results>
Json stage_record(const Stage& s, Lines&& lines, Reads&& reads, Table&& table, Notes&& notes, Results&& results)
{
    // Insertion order becomes the key order of the record, and emplace_back does not look for
    // duplicates, so a key must appear here once.
    Json::object_t record;
    record.reserve(11);
    record.emplace_back("stage", s.number);
    record.emplace_back("key", s.key);
    record.emplace_back("title", s.title);
    record.emplace_back("formula", s.formula);
    record.emplace_back("extra", s.extra);
    record.emplace_back("skipped", s.skipped);
    record.emplace_back("lines", std::forward<Lines>(lines));
    record.emplace_back("table_reads", std::forward<Reads>(reads));
    record.emplace_back("table", std::forward<Table>(table));
    record.emplace_back("notes", std::forward<Notes>(notes));
    record.emplace_back("results", std::forward<Results>(results));
    return Json(std::move(record));
}

}  // namespace

Json Stage::to_dict() const&
{
    return stage_record(*this, lines, reads, table, notes, results);
}

Json Stage::to_dict() &&
{
    // The scalar fields and titles are still copied through the const reference; just the five
    // forwarded members are given up.
    Json record = stage_record(*this, std::move(lines), std::move(reads), std::move(table), std::move(notes),
                               std::move(results));
    // Moved-from members are put back to their starting values, so the stage can be filled again
    // with its number and titles intact.
    lines = Json::array();
    reads = Json::array();
    table = nullptr;
    notes.clear();
    results = Json::object();
    return record;
}

std::string Stage::text() const
{
    std::string out = std::to_string(number) + ". " + title;
    if (!formula.empty()) {
        out += "\n   " + formula;
    }
    for (const auto& l : lines) {
        // The lines member is public, so a record may lack a key; it then reads as empty text.
        const std::string label = l.value("label", "");
        const std::string expression = l.value("expression", "");
        const std::string result_text = l.value("result", "");
        out += "\n   " + label;
        if (!expression.empty()) {
            out += "  " + expression;
        }
        if (!result_text.empty()) {
            out += (expression.empty() ? "  " : "  = ") + result_text;
        }
    }
    for (const auto& n : notes) {
        out += "\n   NOTE: " + n;
    }
    return out;
}

Stage& Working::stage(int number, const std::string& key, const std::string& title, const std::string& formula,
                      bool extra)
{
    // A deque that grows at its end leaves its elements where they are, so references handed out
    // earlier hold. A vector would break them.
    m_stages.emplace_back(number, key, title, formula, extra);
    return m_stages.back();
}

Json Working::to_list() const&
{
    Json::array_t list;
    list.reserve(m_stages.size());
    for (const auto& s : m_stages) {
        list.push_back(s.to_dict());
    }
    return Json(std::move(list));
}

Json Working::to_list() &&
{
    Json::array_t list;
    list.reserve(m_stages.size());
    for (auto& s : m_stages) {
        // The std::move selects the moving to_dict(); a plain call on s would copy.
        list.push_back(std::move(s).to_dict());
    }
    // References returned by stage() dangle from here on.
    m_stages.clear();
    return Json(std::move(list));
}

std::string Working::text() const
{
    std::string out;
    for (const auto& s : m_stages) {
        if (!out.empty()) {
            out += "\n\n";
        }
        out += s.text();
    }
    return out;
}

}  // namespace stability
