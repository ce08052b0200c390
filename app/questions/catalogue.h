#pragma once
// The practice catalogue as the window's question bar reads it: the entry of
// a question id and the words shown for it (its vessel, its prose, the
// figures it states). The catalogue file is read once; a
// missing or broken file gives an empty catalogue, never an error.
//
//   by_id("DOCK-A01")                 the entry, or null when no kept entry has it
//   ship_of(entry)                    "Ship A"

#include "stability/json.h"

#include <QString>
#include <QStringList>

#include <filesystem>

namespace app::catalogue {

/// The kept entry with that id (its `problem` registered, its `given` a
/// non-empty mapping), as stored; null when there is none.
const stability::Json* by_id(const QString& question_id);

/// The number of kept entries.
int total();

/// The vessel in words: "Ship A", "Ship B", "A box-shaped vessel", "Figures
/// given in the question"; another code with each word capitalised; empty
/// when the entry (or null) names none.
QString ship_of(const stability::Json* entry);
/// The prose of the question, in paper order, blank lines dropped.
QStringList question_text(const stability::Json& entry);
/// The stated figures (`other_data`), blank lines dropped.
QStringList question_data(const stability::Json& entry);
/// The figures of the entry's `given`, "name: value unit", bookkeeping keys
/// left out; no lines for null.
QStringList given_lines(const stability::Json* entry);
/// The figures shown under the prose: `other_data` when it has three lines or
/// more, else the `given` lines when there are more of them.
QStringList figures(const stability::Json& entry);

namespace detail {
/// Reads the catalogue from `path` in place of the data folder's file, for
/// tests; an empty path goes back to the data folder on next use.
void reset(const std::filesystem::path& path = {});
}  // namespace detail

}  // namespace app::catalogue
