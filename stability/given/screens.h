#pragma once
// The screens of a question and of a solve's results, which solve() runs
// around every solver: the question's figures judged against the table of
// figures and the rules between figures (rules.h), its weights reshaped, its depth
// of nesting; the results refused when a figure in them is not finite or a
// final draught cannot float; and the notes a solve adds to its first stage.

#include "stability/given/given.h"

#include <span>
#include <string_view>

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
/// range the table of figures gives its name (a draught, a displacement, a
/// KG, a weight, a position along the ship within 50 m of the perpendiculars
/// when `lbp_m` is known, ...), then figures against each other (a KB above
/// the KM; weights consumed and discharged coming to all she weighs);
/// `weights` that is not a list of weight mappings is refused too (a single
/// mapping is taken as a list of one, with a note). A name no row carries is
/// passed over, as the solvers pass it over: the solves record every name
/// they look up, and the tests hold each of them to be a name of the table.
Screened screen(const Json& given, std::optional<double> lbp_m);

/// One figure of a question, as the screen judges it.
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

/// The range the table gives a figure of that name (`top` as in Figure), the
/// ranges of several rows that carry it taken together; nothing when no row
/// carries it. A position along the ship reaches 50 m past the LBP
/// (400 m when it is not known).
std::optional<Range> range_of(std::string_view name, bool top, std::optional<double> lbp_m);
/// The same for a type that reads `sections` of the table, as check_figures()
/// judges the name for it.
std::optional<Range> range_of(std::string_view name, bool top, std::optional<double> lbp_m,
                              std::span<const std::string_view> sections);

/// The `weights` part of screen(): a single mapping made a list of one
/// (with its note); anything else that is not a list of mappings refused.
Screened reshape_weights(const Json& given);
/// The figures part of screen(): the ValueError of the first figure no
/// ship can have.
/// `sections`, when given, are the parts of the table of figures the solving
/// type reads (its unit's, the unit it builds on, the shared one): a name
/// any of their rows carries is judged by those rows alone, so that a name
/// means the figure the type reads it as; a name only other parts carry is
/// judged by all the rows that carry it.
void check_figures(const Json& given, std::optional<double> lbp_m,
                   std::span<const std::string_view> sections = {});

/// Refuses, with ValueError naming it, a figure that is not a number where
/// only a number can stand: a member of a table keyed by angle or hold, or of
/// a list of figures (KN, GZ or Simpson ordinates, a hold's cargo), that
/// holds a word, a flag or nothing; a key of a table of figures that is no
/// number; and a figure of an item (a mapping in a list, or a mapping of the
/// question's) holding anything but a number under a name every row takes
/// as a number there ("tank.liquid_rd = \"0.92\" cannot be a relative
/// density: it must be a number"), named by the row of the solving type's
/// `sections` where one carries it. check_figures() runs it.
void check_numbers(const Json& given, std::span<const std::string_view> sections = {});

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

/// The note for each name of the table of figures that the question states,
/// at its own level or in an item, and that `log` never saw looked up:
/// "{name} is not used by this type.", in the question's order, once each.
std::vector<std::string> unused_name_notes(const Json& given, const ReadLog& log);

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
/// The note's own sum without its closing words ("the tank holds ... 169.7 t
/// more than it can contain"), for a sentence that goes on differently.
std::optional<std::string> over_capacity_words(double capacity_m3, double rd, double weight_t, bool drawn);
/// The same note as a sentence of its own, for a stage's notes: "The tank
/// holds ... as stated)."
std::optional<std::string> over_capacity_sentence(double capacity_m3, double rd, double weight_t, bool drawn);

}  // namespace stability::given
