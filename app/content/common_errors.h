#pragma once
// The common errors: short warnings on the errors the examiners' reports name
// for a kind of question, shown on a card at step one. A problem type's own
// list is used when it has one, else its family's.
//
//   for_problem("P-DOCK")           the four docking errors
//   for_problem("P-DOCK-MAXTRIM")   the four of "Trim and draught"
//   for_problem("P-NEW")            empty: no list and no family

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace app::common_errors {

/// The errors of one problem id or one family, in order.
struct ErrorList {
    const char* name;
    std::vector<const char*> entries;
};

/// The problem ids with lists of their own, read off their rows.
const std::vector<ErrorList>& BY_PROBLEM();
/// The families of the chooser, by name.
const std::vector<ErrorList>& BY_FAMILY();

/// The id's own list when it has a non-empty one, else its family's, else
/// empty. Never throws.
QStringList for_problem(const QString& problem_id);

}  // namespace app::common_errors
