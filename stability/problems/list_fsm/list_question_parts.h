#pragma once
// What the list question's readers share across their files, internal to the
// unit: the small tests of a stated figure or side, the context the row
// readers take, and the readers of the weight table's rows
// (list_question_rows.cpp) and of a derrick lift (list_question_derrick.cpp),
// which read_question() (list_question.cpp) calls in its fixed order.

#include "stability/figures/figures.h"
#include "stability/json.h"
#include "stability/problems/list_fsm/list_question.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability::problems::list_fsm::reading {

/// The text form of the first name of the row that states something other
/// than a mapping whose text is not empty (a ship's book, a tank's name).
std::optional<std::string> stated_text(const Json& d, const given::FigureDef& figure);

/// A figure of a row of the ship's book (not of the question: no name is
/// recorded as read), or nothing.
std::optional<double> book_number(const Json& row, std::string_view name);

/// An item's weight: the first of two rows that states one (a signed weight
/// row, a weight by its size); both are read, so that a name of either that
/// holds no number is refused.
std::optional<double> item_weight(const Json& d, const given::FigureDef& first, const given::FigureDef& second);

/// `value` when it is a mapping, else an empty one.
const Json& mapping_or_empty(const Json& value);

/// A figure where a stated 0 counts as not stated.
std::optional<double> nonzero(std::optional<double> x);

/// The first side a name of the row gives.
using given::stated_side;

/// Adds `text` to the notes unless they hold it already; nothing without notes.
void note_once(std::vector<std::string>* notes, const std::string& text);

/// The side a word gives; starboard, with the note, for a stated word that
/// gives none; `fallback` when nothing is stated.
int side_or_starboard(const Json& word, int fallback, std::vector<std::string>* notes);

/// The context the row readers need from the earlier steps.
struct RowContext {
    double water_rd = SALT_WATER_RD;
    double table_assumed_rd = 1.0;
    std::vector<std::string>* notes = nullptr;
    /// The question states her KG: every row of some weight then needs its
    /// own Kg, or her KG after it cannot be found.
    bool kg_stated = false;
};

/// The rows of the weight table, in order: the weights and the rows loaded
/// afterwards, the tank rows, a tank loaded with a stated weight, the tanks
/// to compare, a weight lost, water on deck, a deep tank discharged, an oil
/// transfer, a weight shifted across and a weight loaded to its stow; then a
/// tabulated free surface given to the one row that holds a liquid.
void read_rows(const Json& g, Question& q, const RowContext& ctx);

/// The derrick or crane: its head, the operation, the sides, where the weight
/// is picked up and stowed, and the weights it handles; no derrick when it
/// handles none.
void read_derrick(const Json& g, Question& q);

}  // namespace stability::problems::list_fsm::reading
