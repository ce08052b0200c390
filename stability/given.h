#pragma once
// Readers of a question's `given` mapping, shared by every solver.
//
// A question arrives as one flat mapping of named values. A figure may come
// under several names, so a solver asks for it through an ordered list of the
// names it accepts, and the first name present that holds a number wins:
//
//   Json given = {{"lbp", "137.5"}, {"lbp_m", 137.5}, {"rd", true}};
//   given::num(given, {"lbp", "lbp_m"})        // 137.5 (the text "137.5" is passed over)
//   given::first_key(given, {"lbp", "lbp_m"})  // "lbp_m"
//   given::num(given, {"rd"})                  // nothing: true and false never count
//
// None of these readers throws and none changes the mapping. A mapping that
// is not an object (null, a list, a number) simply holds no names.

#include "stability/json.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stability::given {

/// An ordered list of accepted names, as a constant array or a braced list.
using Names = std::span<const std::string_view>;

/// True when the value is a finite number (integer or real). true, false,
/// texts, lists, mappings, null and a non-finite real are not numbers.
bool is_number(const Json& value);

/// The value as a real number when is_number(value), else nothing.
std::optional<double> number(const Json& value);

/// The first of `names` present in `given` whose value is a number, taken as
/// a real number; nothing when none is. A stated zero counts.
std::optional<double> num(const Json& given, Names names);
std::optional<double> num(const Json& given, std::initializer_list<std::string_view> names);

/// The name that num() would take its figure from, or nothing.
std::optional<std::string> first_key(const Json& given, Names names);
std::optional<std::string> first_key(const Json& given, std::initializer_list<std::string_view> names);

/// The values of `names` that are texts, in the order of the names (names
/// missing or holding anything else are passed over).
std::vector<std::string> texts(const Json& given, Names names);
std::vector<std::string> texts(const Json& given, std::initializer_list<std::string_view> names);

/// The texts of `names` (as texts() finds them), each lower-cased, joined by
/// single blanks; the empty text when there is none. It serves word tests:
/// joined_text({{"operation", "Discharge"}, {"order", 3}}, {"operation", "order"})
/// is "discharge".
std::string joined_text(const Json& given, Names names);
std::string joined_text(const Json& given, std::initializer_list<std::string_view> names);

/// The last of `names` that holds true or false, or nothing when none does
/// ("each one that is stated sets it, a later one winning").
std::optional<bool> flag(const Json& given, Names names);
std::optional<bool> flag(const Json& given, std::initializer_list<std::string_view> names);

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

/// What screen() makes of a question before it is solved.
struct Screened {
    /// The question to solve in place of the one given, when it had to be
    /// reshaped (a single weight mapping made a list of one); else nothing.
    std::optional<Json> given;
    /// Notes on what was reshaped, for the first stage of the working.
    std::vector<std::string> notes;
};

/// Refuses, with ValueError naming the figure and its range, a question
/// whose stated figures no ship can have: every figure is judged against the
/// range the rule list gives its name (a draught, a displacement, a KG, a
/// weight, a position along the ship within 50 m of the perpendiculars when
/// `lbp_m` is known, ...), then figures against each other (a KB above the
/// KM; weights consumed and discharged coming to all she weighs); `weights`
/// that is not a list of weight mappings is refused too (a single mapping is
/// taken as a list of one, with a note). A name no rule knows is passed over,
/// as the solvers pass it over; the catalogue's coverage test holds that
/// every name a problem type reads has a rule.
Screened screen(const Json& given, std::optional<double> lbp_m);

/// A figure's physical range: from `low` to `high`, a bound itself outside
/// the range when it is open.
struct Range {
    double low;
    bool low_open;
    double high;
    bool high_open;
    bool contains(double value) const;
};

/// One figure of a question, as the rules judge it.
struct Figure {
    Json::json_pointer pointer;  // where it stands in the question
    std::string where;           // the same for a sentence: "weights[2].kg_m"
    std::string name;            // the name its range is known by (lower-cased): a
                                 // figure in a list, or in a mapping keyed by angle or
                                 // hold, goes by the list's name; a deck's by "deck_..."
    bool top;                    // a figure of the question itself, not of an item in it
    double value;
};

/// Every figure of a question, in its order.
std::vector<Figure> figures_of(const Json& given);

/// The range the rule list gives a figure of that name (`top` as in Figure),
/// the ranges of several rules that name it taken together; nothing when no
/// rule names it. A position along the ship reaches 50 m past the LBP
/// (400 m when it is not known).
std::optional<Range> range_of(std::string_view name, bool top, std::optional<double> lbp_m);

/// The `weights` part of screen(): a single mapping made a list of one
/// (with its note); anything else that is not a list of mappings refused.
Screened reshape_weights(const Json& given);
/// The figures part of screen(): the ValueError of the first figure no
/// ship can have.
void check_figures(const Json& given, std::optional<double> lbp_m);

/// Refuses, with ValueError "the question's figures are nested too deeply to
/// read (more than 64 levels)", a question whose lists and mappings nest
/// deeper than MAX_JSON_DEPTH; measured before anything copies it, as copying
/// a value recurses once per level.
void check_depth(const Json& given);

/// Refuses, with ArithmeticError naming the stage, a solve whose answer holds
/// a figure that is not finite anywhere: a result, a stage's line, note,
/// table read, table or result that is nan or infinite or whose text prints
/// "nan" or "inf" (as a word of its own that the question's texts in `given`
/// do not hold).
void check_results(const Json& results, const Json& given = Json::object());

/// Refuses, with ValueError, a solve whose final draught (forward, aft, mean
/// or on an even keel) works out at or below zero: the stated figures cannot
/// all be true.
void refuse_impossible_results(const Json& results);

/// Adds screen()'s notes on a reshaped question to the notes of the first
/// stage of the results' working (when the results have one).
void add_screen_notes(Json& results, const std::vector<std::string>& notes);

/// The note on a tank asked to hold more than its capacity, the same in
/// every unit: "the tank holds {capacity:g} m3 x {rd:.3f} = {holds:.1f} t and
/// the question draws {|w|:.1f} t from it, {excess:.1f} t more than it can
/// contain (an erratum in the question; the tank is slack either way)", or,
/// for liquid put into the tank (`drawn` false), "... the question puts
/// {|w|:.1f} t into it, ... (an erratum in the question; the weight is worked
/// as stated)". Nothing when the tank holds the weight (within 1e-6 t).
std::optional<std::string> over_capacity_note(double capacity_m3, double rd, double weight_t, bool drawn);
/// The same note as a sentence of its own, for a stage's notes: "The tank
/// holds ... as stated)."
std::optional<std::string> over_capacity_sentence(double capacity_m3, double rd, double weight_t, bool drawn);

/// The LBP the question states (lbp_m, else lbp), or nothing.
std::optional<double> stated_lbp(const Json& given);

}  // namespace stability::given
