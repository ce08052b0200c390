#pragma once
// The rule list of the screens in given.h, shared by the screens (given.cpp)
// and the list itself (given_rules.cpp); no part of the engine's interface.

#include "stability/given.h"

#include <span>
#include <string>
#include <vector>
#include <string_view>

namespace stability::given {

// The rule list. Every solve runs it over the question's figures before the
// solver works, so that no solver computes with a figure no ship can have.
//
// A FigureRule gives the figures its `names` knows (by their lower-cased
// name) a range; a figure outside it is refused with "{where} = {figure}
// {unit} cannot be {what}: {reason}", the reason the rule's own words for
// the bound crossed or else the range itself. A figure named by several
// rules must lie in each (the first it falls outside wins). `scope` says
// whether a rule judges the question's own figures, those inside an item (a
// weight, a tank, a space), or both: a weight's Kg is not her KG. A figure in
// a list of figures, or in a mapping keyed by angle or hold number, is judged
// under the name of the list or mapping. A QuestionRule judges figures
// against each other and throws its own ValueError.
//
// Every figure any problem type reads has a rule here: the coverage test
// walks the catalogue and names a figure without one. To give a new figure a
// range, append a rule with each bound's reason.

enum class Scope { all, top, items };

struct FigureRule {
    Scope scope;
    bool (*names)(std::string_view name);
    const char* unit;
    const char* what;           // "a draught": "... cannot be a draught: ..."
    Range range;
    const char* below = nullptr;  // the reason for a figure under the range; else the range is given
    const char* above = nullptr;  // the same over it
    bool past_lbp = false;        // the upper bound counted from the LBP (from 400 m when unknown)
};

/// Every figure rule, in the order they judge a figure.
std::span<const FigureRule> figure_rules();

/// Runs every rule that judges figures against each other, in order; the
/// first to refuse throws its ValueError.
void check_question_rules(const Json& given);

// Rules between the figures a solve works out from the question and the
// book: each throws a ValueError whose sentence names the figure, so that no
// condition a ship cannot be in is answered.

/// A KG at or below the keel (`what`: "the final KG").
void refuse_kg_at_keel(double kg_m, std::string_view what);
/// A displacement below the lightship the book prints.
void refuse_below_lightship(double displacement_t, double lightship_t, std::string_view what,
                            std::string_view book);
/// Weights removed that come to the whole ship or more.
void refuse_removal_of_ship(double removed_t, double displacement_t, std::string_view what);
/// An upthrust at or above the ship's weight: W - P would leave nothing.
void refuse_upthrust_of_ship(double upthrust_t, double displacement_t);
/// A height above the keel (`what`) that leaves a required draught at or
/// below zero.
void refuse_draught_at_keel(double draught_m, std::string_view what);
/// A space the book has no row for, or one named twice, or both full and
/// part full: `names` as the question gives them, `known` the book's.
void refuse_unknown_spaces(const std::vector<std::string>& names, const std::vector<std::string>& known,
                           std::string_view kind, std::string_view book);

}  // namespace stability::given
