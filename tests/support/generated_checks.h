#pragma once
// The driver of the generated checks: relations that every worked example and
// catalogue question must keep under a transform of its `given` (a figure
// dropped, a zero stated, a name restated, ...). A check is a function that
// gives the variants of one question and a function that judges one
// variant's answer against the question's own; the driver walks the stored
// questions of one problem type, solves each variant and reports every fault
// as a failure naming the question, the place and the check. One gtest per
// problem type, so that ctest runs the types side by side:
//
//   const generated::Check DROPPED = {"dropped figures", variants_fn, judge_fn};
//   class Dropped : public ::testing::TestWithParam<std::string> {};
//   TEST_P(Dropped, EachStatedFigure) { generated::run(GetParam(), DROPPED); }
//   INSTANTIATE_TEST_SUITE_P(Catalogue, Dropped, generated::problem_types(), testsupport::type_test_name);
//
// The one way out is the exemption table (generated_exemptions.cpp): rows of
// (type, check, places, reason). A row without a reason fails every check, and
// a row that no longer matches a fault fails the check it names.

#include "support/stored_questions.h"

#include "stability/json.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testsupport::generated {

/// One solve, as the checks compare it. The solve runs under a log of its
/// own, so it is never the outermost and adds no notes on unused names.
struct Answer {
    bool refused = false;
    std::string message;             // the refusal's sentence
    stability::Json figures;         // the results, the stage record aside
    stability::Json working;         // the stage record
    std::vector<std::string> notes;  // every stage's notes, in order
    std::set<std::string> read;      // the ids of the rows of the table of figures it read
};

Answer answer(const std::string& problem, const stability::Json& given);

/// The notes of `after` that `before` does not hold.
std::vector<std::string> new_notes(const Answer& before, const Answer& after);

/// The first figure the two answers differ in, as "name: was -> now"; empty
/// when they give the same figures.
std::string first_difference(const Answer& before, const Answer& after);

/// A member of a question: at its own level, in an item of a list or of a
/// mapping of items, or in a single sub-mapping.
struct Place {
    stability::Json::json_pointer holder;  // the mapping that holds it
    std::string name;                      // its name there
    bool top = true;                       // the question's own level
    std::string path;                      // "kg_m", "weights[2].kg_m", "tank.breadth_m"
    std::string pattern;                   // the path with item indexes as "[]": "weights[].kg_m"
};

/// Every member of the question that the table of figures knows at its
/// place, at every depth. A keyed table's entries (a KN ordinate by its
/// angle, a hold by its number) are no members: the mapping of them is.
std::vector<Place> stated_figures(const stability::Json& given);

/// The names of the rows that carry `name` at its level, `name` first.
std::vector<std::string> names_of(const std::string& name, bool top);

/// True when `text` holds `name` as a whole word (an underscore is part of a word).
bool names(const std::string& text, const std::string& name);

/// One variant of a question.
struct Variant {
    Place place;
    stability::Json given;
    std::string what;  // "kg_m dropped", "fsm_tm stated as 0"
    /// Another statement of the question that must answer as this one does:
    /// when set, the judge's `base` is its answer, not the question's own.
    std::optional<stability::Json> against;
};

struct Check {
    const char* name;  // as the exemption table names it: "dropped figures"
    /// The variants of one question, given its own answer.
    std::function<std::vector<Variant>(const StoredQuestion&, const Answer&)> variants;
    /// The fault of one variant's answer, or nothing when the relation holds.
    std::function<std::optional<std::string>(const Variant&, const Answer& base, const Answer& after)> judge;
};

/// The ends of the ship a question is of, as the ship model gives them: her
/// book's (the book the question names, else the book the solve read) or
/// the hull she states by her particulars; a figure neither gives is
/// nothing.
struct ShipEnds {
    std::string ship;  // "Ship A", "the vessel", or "" for a hull of neither
    std::string book_key;
    std::optional<double> lbp_m;
    std::optional<double> breadth_m;
    std::optional<double> depth_m;
    std::optional<double> lightship_t;
    std::optional<double> greatest_displacement_t;  // her book's deepest row
};
ShipEnds ends_of(const stability::Json& given, const Answer& answer);

/// Her deck edge in the condition an answer publishes (its displacement and
/// draught under their plain or final names): her book's as it prints it,
/// else atan(freeboard / half-breadth); nothing where her depth is unknown.
std::optional<double> deck_edge_of(const ShipEnds& ends, const stability::Json& given, const Answer& answer);

/// Every label, expression, result and note of an answer's working.
std::string working_text(const Answer& answer);

/// Runs the check over every stored question of the type: a failure per
/// fault not exempted, one for an exemption row of the type and check that
/// matched no fault, and the counts printed and recorded.
void run(const std::string& problem, const Check& check);

/// The problem types the stored questions are of, as gtest parameters.
::testing::internal::ParamGenerator<std::string> problem_types();

/// A row of the exemption table.
struct Exemption {
    const char* problem;   // the type
    const char* check;     // the check's name
    const char* patterns;  // the places' patterns, blank-separated ("tank tank.breadth_m")
    const char* reason;
};

/// The exemption table (generated_exemptions.cpp).
const std::vector<Exemption>& exemptions();

}  // namespace testsupport::generated
