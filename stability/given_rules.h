#pragma once
// The rules between a question's figures, run by the screens
// (given_screens.cpp); no part of the engine's interface.

#include "stability/given.h"

namespace stability::given {

// The rules between figures. Every solve runs them over the question before
// the solver works (a figure's own range is its row's in the table of
// figures, figures.h): a QuestionRule judges figures against each other and
// throws its own ValueError.

/// Runs every rule that judges figures against each other, in order; the
/// first to refuse throws its ValueError.
void check_question_rules(const Json& given);

}  // namespace stability::given
