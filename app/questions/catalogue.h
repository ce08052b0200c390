#pragma once
// The practice catalogue: the questions of practice.json that the engine can
// work, grouped by problem type, with the words shown for each (its vessel,
// its prose, the figures it states, a one-line summary). The file is read
// once, on first use; a missing or broken file gives an empty catalogue, never
// an error. Nothing here builds a widget, solves or writes.
//
//   count_for("P-DOCK")               19
//   by_id("DOCK-A01")                 the entry, or null when no kept entry has it
//   ship_of(entry)                    "Ship A"
//   given_lines(entry)                {"LBP: 137.5 m", "LCG initial from the AP: 68.4 m", ...}
//
// An entry is kept when its `problem` is registered with the engine at the
// moment of loading and its `given` is a mapping that is not empty; any other
// entry is invisible to every function here. Entries are handed out as
// stored and are only read.

#include "stability/json.h"

#include <QString>
#include <QStringList>

#include <array>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace app {
struct AskedFigure;
}

namespace app::catalogue {

/// A vessel code and its words.
struct ShipWords {
    std::string_view code;
    std::string_view words;
};
/// "A" Ship A, "B" Ship B, "box" A box-shaped vessel, "generic" and "given"
/// Figures given in the question.
extern const std::array<ShipWords, 5> SHIP_WORDS;
/// The `given` keys that are bookkeeping, never shown as figures.
extern const std::array<std::string_view, 10> NOT_QUESTION;
/// A key's unit ending and the unit printed for it.
struct UnitEnding {
    std::string_view ending;
    std::string_view unit;
};
extern const std::array<UnitEnding, 9> UNITS;
/// A word of a key and the way a candidate says it ("foap" from the AP).
struct Said {
    std::string_view piece;
    std::string_view words;
};
extern const std::array<Said, 19> SAY;

/// The number of kept entries of the problem id; 0 for any other id.
int count_for(const QString& problem_id);
/// A new list of the kept entries of the id, in file order.
std::vector<const stability::Json*> questions_for(const QString& problem_id);
/// The number of kept entries over all problem ids.
int total();
/// The first kept entry with that id (the groups in their order, each in
/// file order); null when there is none.
const stability::Json* by_id(const QString& question_id);

/// The vessel in words: a SHIP_WORDS code gives its words; another code is
/// given with each word capitalised; empty when the entry (or null) names none.
QString ship_of(const stability::Json* entry);
/// The prose of the question (opening, operations, spaces, asked), blank
/// lines dropped.
QStringList question_text(const stability::Json& entry);
/// The stated figures (`other_data`), blank lines dropped.
QStringList question_data(const stability::Json& entry);
/// One line of at most 173 characters: the prose, with the first four figure
/// lines after it when the prose is under 60 characters, cut at 170 with "...".
QString summary(const stability::Json& entry);
/// The figures of the entry's `given`, "name: value unit", in the mapping's
/// order, bookkeeping keys and values that cannot be shown left out; no
/// lines for null.
QStringList given_lines(const stability::Json* entry);
/// The figures shown under the prose: `other_data` when it has three lines or
/// more, else the `given` lines when there are more of them, else `other_data`.
QStringList figures(const stability::Json& entry);
/// The source's answers as (label, value) pairs: the label is `label`, else
/// `key`; pairs without a label or a value are left out.
std::vector<std::pair<QString, QString>> expected(const stability::Json& entry);
/// The result names the question asks for: its answers' keys, in order.
QStringList asked_keys(const stability::Json& entry);
/// The figures the question asks for, in order: each answer's key with its
/// label, unit and decimals.
std::vector<AskedFigure> asked(const stability::Json& entry);

namespace detail {
/// Reads the catalogue from `path` in place of the data folder's file, for
/// tests; an empty path goes back to the data folder on next use.
void reset(const std::filesystem::path& path = {});
}  // namespace detail

}  // namespace app::catalogue
