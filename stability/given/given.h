#pragma once
// Readers of a question's `given` mapping, shared by every solver.
//
// A question arrives as one flat mapping of named values. A figure may come
// under several names, and the first name of its row present wins:
//
//   Json given = {{"lbp", 120.0}, {"lbp_m", 137.5}};
//   given::num(given, figures::lbp)        // 137.5: lbp_m is the row's first name
//   given::first_key(given, figures::lbp)  // "lbp_m"
//   given::num(Json{{"lbp_m", "137.5"}}, figures::lbp)  // refused: not a number
//
// A solver reads a figure through its row of the table of figures
// (figures.h), which holds every name the figure may take: no reader takes a
// list of names of its own. A reader given a row refuses a name of a numeric
// figure that holds anything but a number. No reader changes the mapping. A
// mapping that is not an object (null, a list, a number) simply holds no
// names.
//
// While a ReadLog is open on the thread, every name a reader looks up
// (present or not) and every row it reads are recorded: a solve notes the
// names of the table a question states and its type never looks up.

#include "stability/figures/figures.h"
#include "stability/json.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace stability::given {

/// True when the value is a finite number (integer or real). true, false,
/// texts, lists, mappings, null and a non-finite real are not numbers.
bool is_number(const Json& value);

/// The value as a real number when is_number(value), else nothing.
std::optional<double> number(const Json& value);

/// Whether a value counts as stated: true, a non-zero number, a non-empty
/// text, list or mapping. Null, false, zero and empty values do not.
bool truthy(const Json& value);

/// The value under `name`, or null when `given` is not a mapping or lacks it.
const Json& value_of(const Json& given, std::string_view name);

/// The text form of a value: a text itself; an integer in digits; a real in
/// its shortest round-trip form (13.0 keeps ".0"); true and false as "true"
/// and "false"; null as the empty text; a list or mapping as compact JSON.
std::string text_of(const Json& value);

/// The text with blanks (spaces, tabs, line breaks) trimmed from both ends.
std::string trimmed(std::string_view text);

/// The text in lower case (ASCII letters only; other bytes unchanged).
std::string lower(std::string_view text);

/// True when `text` contains `word` as a plain substring ("aft" is found
/// inside "after"); both are compared as written, so lower-case them first.
bool contains(std::string_view text, std::string_view word);

/// The text split into words at runs of blanks, empty words dropped.
std::vector<std::string> words(std::string_view text);

}  // namespace stability::given

namespace stability::given {

/// The first name of the figure present in `given` whose value is a number,
/// taken as a real number; nothing when no name is present. A name of the
/// figure that holds anything else (a text, a list, true or false, null) is
/// refused with ValueError naming it, even when a later name holds a number.
std::optional<double> num(const Json& given, const FigureDef& figure);

/// The name num() takes its figure from, or nothing.
std::optional<std::string> first_key(const Json& given, const FigureDef& figure);

/// The first name of the figure present in `given`, whatever it holds.
std::optional<std::string> key_of(const Json& given, const FigureDef& figure);

/// The value under the first name of the figure present, or null.
const Json& value_of(const Json& given, const FigureDef& figure);

/// The values of the figure's names that are texts, in the order of the
/// names (names missing or holding anything else are passed over).
std::vector<std::string> texts(const Json& given, const FigureDef& figure);
/// Those texts, each lower-cased, joined by single blanks; the empty text
/// when there is none. It serves word tests.
std::string joined_text(const Json& given, const FigureDef& figure);
/// The last of the figure's names that holds true or false, or nothing when
/// none does ("each one that is stated sets it, a later one winning").
std::optional<bool> flag(const Json& given, const FigureDef& figure);

/// Records the names a solve looks up, on this thread, while it is open.
/// Logs nest: an inner log's names reach the outer one too.
class ReadLog {
public:
    ReadLog();
    ~ReadLog();
    ReadLog(const ReadLog&) = delete;
    ReadLog& operator=(const ReadLog&) = delete;
    /// The names looked up since the log opened, lower-cased: every name of
    /// each row read, then the names read otherwise, each once.
    std::vector<std::string> names() const;
    bool saw(std::string_view name) const;
    /// The rows of the table of figures read since the log opened, by id.
    const std::vector<std::string_view>& rows() const { return m_rows; }
    bool saw_row(std::string_view id) const;
    /// A row read: its id, and all its names as looked up. A row is kept
    /// once however often it is read, so a read costs a pointer's look-up.
    void add_row(const FigureDef& figure);
    /// True for the first log open on the thread.
    bool outermost() const { return m_outer == nullptr; }
    void add(std::string_view name);

private:
    std::vector<std::string> m_names;
    std::vector<std::string_view> m_rows;
    std::vector<const FigureDef*> m_figures;
    // m_figures and m_rows again, sorted, so that a read finds a row kept
    // before by halving rather than by a walk.
    std::vector<const FigureDef*> m_seen;
    std::vector<std::string_view> m_ids;
    ReadLog* m_outer;
};

/// While alive, nothing is recorded on this thread's logs: a solver that
/// works another question of its own (a trial condition of her own ship)
/// reads that question's names, not the one asked.
class UnloggedReads {
public:
    UnloggedReads();
    ~UnloggedReads();
    UnloggedReads(const UnloggedReads&) = delete;
    UnloggedReads& operator=(const UnloggedReads&) = delete;

private:
    ReadLog* m_log;
};

/// Records a name looked up otherwise than through a reader (a walk over a
/// mapping's own names that takes this one).
void note_read(std::string_view name);

/// The LBP the question states, or nothing.
std::optional<double> stated_lbp(const Json& given);

// Sides. Across the ship, starboard is positive and port negative; a side is
// stated in words, or by a figure's sign.

/// A side from a stated word: the value's text form, trimmed and
/// lower-cased, beginning with "p" is -1 (port), with "s" +1 (starboard);
/// anything else (centre, the empty text, a number, true/false, null) gives
/// nothing. So P, port and Port side are port; S, stbd and SB starboard.
std::optional<int> side_sign(const Json& value);

/// The side the first name of `side` in `mapping` that names one gives
/// (names holding no side word are passed over); nothing when none does.
std::optional<int> stated_side(const Json& mapping, const FigureDef& side);

/// A figure across the ship read with the side its word states: without a
/// word the figure itself; with one, its size to that side, so that a signed
/// figure whose sign agrees with the word (-5 with "port") means that side,
/// never its mirror. A negative figure beside a starboard word contradicts it
/// and is refused with ValueError naming both ("tcg_m = -5 m lies to port by
/// its sign, and side says starboard").
double across(double figure, std::optional<int> side, std::string_view figure_name, std::string_view word_name);

/// The figure of `lever` in `mapping` read across the ship with the side the
/// first word of `side` states (across() above); nothing when the lever is
/// not stated.
std::optional<double> sided(const Json& mapping, const FigureDef& lever, const FigureDef& side);

}  // namespace stability::given
