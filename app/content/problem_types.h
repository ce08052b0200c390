#pragma once
// One row per problem type: everything the interface knows about a type apart
// from the engine's own stage records. The teaching tables (titles, families,
// borrowed marks, approaches, common errors, the section drawing's types, the
// question reader's guesses) are read off these rows, so a new type is one row
// here beside its engine unit and its catalogue source.
//
// A table with an order of its own (the marks borrowed, the approaches, the
// errors, the section drawing's types, the guesses) takes each row that has a
// place in it, by that place; a row with place 0 stays out of it.
//
//   problem_type("P-WIND-IMO")->mark   "P-WIND"
//   problem_type("P-NEW")              nullptr
//   mark_of("P-WIND-IMO")              "P-WIND"

#include <string_view>
#include <vector>

namespace app {

/// A phrasing that suggests the type in a question's text: a pattern, matched
/// without regard to case, and whether it must stand as a whole word.
struct Phrasing {
    const char* pattern;
    bool whole_word = false;
};

/// What the condition drawing of a type's worked example is (the kind the
/// drawing names itself by); NO_DRAWING marks a type that is meant to have none.
inline constexpr char NO_DRAWING[] = "none";

struct ProblemType {
    const char* id;
    const char* title;
    /// The family the chooser lists it under; families stand in the order
    /// their first type does.
    const char* family;
    /// The id whose drawing is its mark: its own id, or the one it borrows.
    const char* mark;
    /// Its place among the borrowed marks (0 for a mark of its own).
    int borrowed_at = 0;
    /// Its own approach paragraph and its place among them; none: the
    /// family's paragraph.
    const char* approach = nullptr;
    int approach_at = 0;
    /// Its own common errors and its place among the lists; none: the
    /// family's list.
    std::vector<const char*> errors = {};
    int errors_at = 0;
    /// The kind of its worked example's condition drawing, or NO_DRAWING.
    const char* drawing = NO_DRAWING;
    /// Its place among the types that may take the section drawing (0: never).
    int section_at = 0;
    /// The phrasings by which the question reader guesses it, and its place
    /// among the guesses: an earlier type wins a tie.
    std::vector<Phrasing> hints = {};
    int hint_at = 0;
    /// The `given` keys its solver cannot work without: a question read off
    /// a paper is offered as this type only when a form can fill them all.
    std::vector<const char*> needs = {};
};

/// Every problem type the interface knows, in the chooser's order.
const std::vector<ProblemType>& PROBLEM_TYPES();

/// The row of the id; nullptr for an id no row holds.
const ProblemType* problem_type(std::string_view problem_id);

/// The rows that have a place in a table, by that place.
std::vector<const ProblemType*> placed(int ProblemType::*place);

/// A problem id that borrows another id's mark.
struct MarkAlias {
    std::string_view id;
    std::string_view mark_of;
};

/// The ids that borrow another id's mark, in their places.
const std::vector<MarkAlias>& MARK_ALIASES();
/// The id whose drawing is the type's mark: its row's mark, else the id
/// itself (which the marks draw as a clock when it has no drawing).
std::string_view mark_of(std::string_view problem_id);

}  // namespace app
