#pragma once
// Readers of a solve's stage record for the tests: the stages' keys and
// numbers in order; a stage by its key (as a pointer, a reference or a copy);
// a line by its label (the same three ways, whether there is one, or just its
// result or expression text), or by stage key and label at once; a note by
// how it begins, what it holds or whole, and every note of those kinds; and
// whether any figure came out not finite. A test file takes the ones it reads with `using testsupport::...`.

#include "stability/json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

/// The stage record of `results` with this key (the first, or the `nth`
/// from 0); null when there is none.
inline const stability::Json* stage(const stability::Json& results, const std::string& key, int nth = 0)
{
    if (!results.is_object() || !results.contains("_working")) {
        return nullptr;
    }
    for (const stability::Json& record : results["_working"]) {
        if (record.value("key", "") == key && nth-- == 0) {
            return &record;
        }
    }
    return nullptr;
}

/// The keys of the stages, in order.
inline std::vector<std::string> stage_keys(const stability::Json& results)
{
    std::vector<std::string> keys;
    for (const stability::Json& record : results.at("_working")) {
        keys.push_back(record.at("key").get<std::string>());
    }
    return keys;
}

/// The numbers of the stages, in order.
inline std::vector<int> stage_numbers(const stability::Json& results)
{
    std::vector<int> numbers;
    for (const stability::Json& record : results.at("_working")) {
        numbers.push_back(record.at("stage").get<int>());
    }
    return numbers;
}

/// The stage record with this key (the first, or the `nth` from 0); a test
/// failure and an empty record when there is none.
inline const stability::Json& stage_ref(const stability::Json& results, const std::string& key, int nth = 0)
{
    if (const stability::Json* found = stage(results, key, nth)) {
        return *found;
    }
    static const stability::Json none = stability::Json::object();
    ADD_FAILURE() << "no stage " << key;
    return none;
}

/// A copy of the stage record with this key; null when there is none.
inline stability::Json stage_copy(const stability::Json& results, const std::string& key)
{
    const stability::Json* found = stage(results, key);
    return found ? *found : stability::Json(nullptr);
}

/// The first line of the stage record whose label is exactly `label`; null
/// when there is none.
inline const stability::Json* line_of(const stability::Json& record, const std::string& label)
{
    if (!record.is_object() || !record.contains("lines")) {
        return nullptr;
    }
    for (const stability::Json& line : record["lines"]) {
        if (line.value("label", "") == label) {
            return &line;
        }
    }
    return nullptr;
}

/// The first line with this label; a test failure and an empty line record
/// when there is none.
inline const stability::Json& line_ref(const stability::Json& record, const std::string& label)
{
    if (const stability::Json* found = line_of(record, label)) {
        return *found;
    }
    static const stability::Json none = {{"label", ""}, {"expression", ""}, {"result", ""}};
    ADD_FAILURE() << "no line " << label;
    return none;
}

/// A copy of the first line with this label; null when there is none.
inline stability::Json line_copy(const stability::Json& record, const std::string& label)
{
    const stability::Json* found = line_of(record, label);
    return found ? *found : stability::Json(nullptr);
}

/// The first line labelled `label` of the stage with this key; null when
/// the stage or the line is not there.
inline const stability::Json* stage_line(const stability::Json& results, const std::string& key,
                                         const std::string& label)
{
    const stability::Json* record = stage(results, key);
    return record ? line_of(*record, label) : nullptr;
}

/// Whether a line has this label (and, when given, this result).
inline bool has_line(const stability::Json& record, const std::string& label, const std::string& result = {})
{
    if (!record.is_object() || !record.contains("lines")) {
        return false;
    }
    for (const stability::Json& line : record["lines"]) {
        if (line.value("label", "") == label && (result.empty() || line.value("result", "") == result)) {
            return true;
        }
    }
    return false;
}

/// The result text of the first line with this label; "<no line label>" when
/// there is none.
inline std::string result_of(const stability::Json& record, const std::string& label)
{
    const stability::Json* found = line_of(record, label);
    return found ? found->at("result").get<std::string>() : "<no line " + label + ">";
}

/// The expression text of the first line with this label; "<no line label>"
/// when there is none.
inline std::string expression_of(const stability::Json& record, const std::string& label)
{
    const stability::Json* found = line_of(record, label);
    return found ? found->at("expression").get<std::string>() : "<no line " + label + ">";
}

namespace detail {

/// The first note that `match` accepts: a note of the stage record, or of any
/// of its stages when given a whole results mapping; null when there is none.
template <class Match>
const stability::Json* first_note(const stability::Json& record, const Match& match)
{
    if (!record.is_object()) {
        return nullptr;
    }
    if (record.contains("_working")) {
        for (const stability::Json& each : record["_working"]) {
            if (const stability::Json* note = first_note(each, match)) {
                return note;
            }
        }
        return nullptr;
    }
    if (!record.contains("notes")) {
        return nullptr;
    }
    for (const stability::Json& note : record["notes"]) {
        if (note.is_string() && match(note.get<std::string>())) {
            return &note;
        }
    }
    return nullptr;
}

}  // namespace detail

/// Whether a note begins with `start`: a note of the stage record, or of any
/// of its stages when given a whole results mapping.
inline bool has_note(const stability::Json& record, const std::string& start)
{
    return detail::first_note(record, [&](const std::string& note) { return note.rfind(start, 0) == 0; }) != nullptr;
}

/// Whether a note holds `part` anywhere in it (stage record or whole results).
inline bool has_note_containing(const stability::Json& record, const std::string& part)
{
    return detail::first_note(record, [&](const std::string& note) { return note.find(part) != std::string::npos; }) !=
           nullptr;
}

/// Whether a note is exactly `text` (stage record or whole results).
inline bool has_note_exactly(const stability::Json& record, const std::string& text)
{
    return detail::first_note(record, [&](const std::string& note) { return note == text; }) != nullptr;
}

/// The first note beginning with `start` (stage record or whole results); a
/// test failure and empty text when there is none.
inline std::string note_beginning(const stability::Json& record, const std::string& start)
{
    if (const stability::Json* note = detail::first_note(
            record, [&](const std::string& text) { return text.rfind(start, 0) == 0; })) {
        return note->get<std::string>();
    }
    ADD_FAILURE() << "no note beginning " << start;
    return {};
}

/// Every note, in order, that `match` accepts (stage record or whole results).
template <class Match>
std::vector<std::string> notes_where(const stability::Json& record, const Match& match)
{
    std::vector<std::string> found;
    detail::first_note(record, [&](const std::string& note) {
        if (match(note)) {
            found.push_back(note);
        }
        return false;
    });
    return found;
}

/// Every note, in order (stage record or whole results).
inline std::vector<std::string> all_notes(const stability::Json& record)
{
    return notes_where(record, [](const std::string&) { return true; });
}

/// Every note beginning with `start`, in order (stage record or whole results).
inline std::vector<std::string> notes_beginning(const stability::Json& record, const std::string& start)
{
    return notes_where(record, [&](const std::string& note) { return note.rfind(start, 0) == 0; });
}

/// Every note holding `part`, in order (stage record or whole results).
inline std::vector<std::string> notes_containing(const stability::Json& record, const std::string& part)
{
    return notes_where(record, [&](const std::string& note) { return note.find(part) != std::string::npos; });
}

/// True when no number anywhere in the value is nan or infinite, and no text
/// holds "nan" or "inf" as a word.
inline bool all_finite(const stability::Json& value)
{
    if (value.is_number_float()) {
        return std::isfinite(value.get<double>());
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        for (const char* bad : {"nan", "inf"}) {
            for (std::size_t at = text.find(bad); at != std::string::npos; at = text.find(bad, at + 1)) {
                const bool before = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
                const bool after = at + 3 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at + 3]));
                if (before && after) {
                    return false;
                }
            }
        }
        return true;
    }
    if (value.is_structured()) {
        for (const stability::Json& item : value) {
            if (!all_finite(item)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace testsupport
