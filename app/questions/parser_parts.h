#pragma once
// Inside the question reader: what its figure reading and its weight reading
// share (the word bounds, the pattern maker, where the figures read so far
// stand) and the weight reading's entry points, which parse() calls in turn.

#include "app/questions/parser.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace app::parser::parts {

// Nothing of a word (a letter, digit or underscore of any script) to the left
// or to the right.
const QString WORD_START = QStringLiteral("(?<![\\p{L}\\p{N}_])");
const QString WORD_END = QStringLiteral("(?![\\p{L}\\p{N}_])");

/// The inner pattern as a whole word.
QString as_word(const QString& inner);

/// The pattern, case-insensitive, with Unicode classes.
QRegularExpression pattern(const QString& text);

/// The first `count` characters of the text (characters, not UTF-16 units).
QString first_characters(const QString& text, int count);

/// Where the figures read so far stand in the question's words, so that no
/// figure is read twice and the leftovers can be named.
struct Taken {
    /// The starts of the numbers a field, a weight or a position took.
    std::vector<qsizetype> numbers;
    /// Where each weight's verb ends.
    std::vector<qsizetype> verbs;
    /// The [start, end) of each table row that gave a weight.
    std::vector<std::pair<qsizetype, qsizetype>> rows;

    /// The figures of the items a table gives in a column no box of the form
    /// takes ("Kg", "TCG"), in words, once each.
    QStringList item_columns;

    /// The weights the tables gave, each with where its row starts;
    /// read_weights puts them among the phrases' in the order of the paper.
    std::vector<std::pair<qsizetype, Weight>> table_weights;
    /// The [start, end) of the words no ship figure is read from: each
    /// weight's clause (its verb or tonnes to the end of its sentence) and
    /// each bracket after a space's name ("No. 5 hold (LCG 24.5 m foap)").
    std::vector<std::pair<qsizetype, qsizetype>> items;

    bool in_item(qsizetype at) const
    {
        return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.first <= at && at < item.second; });
    }
    /// True where no ship figure is read: in a table row or an item's words.
    bool not_ship(qsizetype at) const { return in_row(at) || in_item(at); }
    bool number(qsizetype at) const { return std::find(numbers.begin(), numbers.end(), at) != numbers.end(); }
    bool in_row(qsizetype at) const
    {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.first <= at && at < row.second; });
    }
};

/// The tables of weights: their rows into `taken`, each row read as a
/// weight or named in `unused`.
void read_table_weights(const QString& text, Taken& taken, QStringList& unused);

/// The weights loaded, discharged and shifted: the tables' (read before)
/// and the phrases', all in the order of the paper.
void read_weights(const QString& text, ParsedQuestion& question, Taken& taken);

/// The brackets after a space's name, and a centre of gravity after a
/// space's name and a comma, added to the items of `taken`.
void read_space_brackets(const QString& text, Taken& taken);

/// The clause of each tonne figure of an item ("200 t of fuel ..."), added
/// to the items of `taken`, whether or not a verb made it a weight.
void read_item_tonnes(const QString& text, Taken& taken);

/// Where the clause that holds `at` ends: at a full stop that ends a
/// sentence (not "No. 3"), a blank line or the end of the text.
qsizetype clause_end(const QString& text, qsizetype at);

/// The ship's own LCG before the operations, as the field lcg_initial_foap_m.
void read_initial_lcg(const QString& text, ParsedQuestion& question, Taken& taken);

/// A sentence for each figure with a unit that nothing took, none of the
/// `bound` values (the figures read) said again.
QStringList unused_figures(const QString& text, const Taken& taken, const std::vector<double>& bound);

/// True when the words that govern the figure make it one the ship is to
/// reach, not her present condition ("so as to finish at a draught aft of
/// 8.10 m", "not to exceed", "8.10 m is required").
bool governed_as_target(const QString& text, qsizetype start, qsizetype number_end);

/// The one draught of a ship at an even keel, as both ends' draughts, when
/// neither end's was read.
void read_even_keel(const QString& text, ParsedQuestion& question, Taken& taken, std::vector<qsizetype>& field_at);

/// The weights' figures no box holds (their Kg), and what the asked line
/// needs that the form cannot take.
void read_asked_needs(const QString& text, ParsedQuestion& question, const Taken& taken);

/// The text without the characters that show as nothing; each figure that
/// held one is added to `touched` as it now reads.
QString without_hidden_marks(const QString& text, QStringList& touched);

/// Every figure read from words that held a hidden character, marked for
/// checking and named in a warning.
void mark_hidden(ParsedQuestion& question, const QStringList& touched);

}  // namespace app::parser::parts
