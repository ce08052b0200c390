#pragma once
// The question parser: the words of one question turned into a form the
// candidate checks before anything is worked. Every figure it reads keeps the
// exact words it came from (its evidence); a figure it supplies rather than
// reads is marked not confident. All of it is pattern matching over the
// words, so the upload dialog shows everything for review.
//
//   parse("Draught F 6.20 m A 6.80 m in salt water. Load 200 t at 50.0 m foap.")
//     fields   draught_fwd_m 6.2 "Draught F 6.20", draught_aft_m 6.8 "A 6.80 m",
//              water "salt", water_rd 1.025 (supplied, not confident)
//     weights  Loaded 200 t at 50.0 m foap
//     problem_guess  none (no hint phrase)
//   is_theory("State how a vessel ... would be expected to behave.")   true
//   suggest_book("", 180.0)                                           "B"
//   resolve_book("oow", {{"draught_fwd_m", 5.0}})                     "dududeraz"
//
// Patterns: blanks and tabs are folded to one blank and the ligatures a PDF
// writes (U+FB00 to U+FB06) are opened out before matching; letters match in
// either case unless said otherwise; a word boundary means no letter, digit or
// underscore (in any script) on that side. A number is a group of one to three
// digits followed by groups of exactly three, each after one blank, no-break,
// thin or narrow no-break space or one comma ("12 500", "12,500"); or digits
// with at most one "." or "," and more digits. A comma before exactly three
// digits and no fourth separates thousands, any other is a decimal comma
// ("7,20" reads 7.2); a raised point between digits ("7·80") is a point. A
// digit run broken by a letter or a quote mark ("0x7", "7'80") is never read
// but named in a warning, as an exponent is. A number never starts right
// after a digit, a digit and a decimal mark, or a digit and one such space,
// so "1 200 t" is never 200.
// Every number written with a comma or a group space is read not confident.
// A number in exponent form ("9e999", "1.5E-3") is never read: no paper
// writes one, so it is named in a warning and left for the candidate.
//
// A table of weights is a head (its cells joined by " | " as the Word reader
// writes a table row, or, as a PDF gives one, the words alone) and the rows
// under it. Each head cell is mapped by its words to what its column holds:
// the weight (weight, tonnes, t, mass), Kg (Kg, KG, VCG, "m above keel"),
// LCG (LCG, l.c.g., foap, "from AP", "fwd of AP"), TCG, side or moment; the
// cells before the first of them name the items. A head needs a weight and
// one position. In a PDF's row the figures that end it go to those columns,
// right-aligned, in the head's order, and figures before them are the name's
// ("No. 1 hold"). A column the form has no box for (Kg, TCG, side, moment) is
// read, so that it is never taken for another, and named as not used. A head
// cell that names nothing, or a row with fewer figures than the head has
// columns, leaves the whole table unread: it is named, and each row with it.
// A row is a discharge when its words say so or its weight is written
// negative, a load when they say load (or the line over the table does); a
// row that says neither has its sign left open.
//
// Every figure with a unit (t, m, cm, t m, t/cm, degrees, per cent, m3, t/m3)
// that nothing read is named as not used. A ship's figure is never read from
// an item's words: a weight's clause (its verb or tonnes to the end of the
// sentence), "<tonnes> of ..." to the end of its sentence, a table row, a
// bracket after a space's name ("No. 5 hold (LCG 24.5 m foap)") or a figure
// after a space's name and a comma. The water is read only from words about
// the water she floats in ("floats in fresh water", "in dock water", "dock
// water of RD 1.010"), never from a tank's or an item's name.

#include "stability/json.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace stability {
class TableStore;
}

namespace app::parser {

/// One figure read from the question.
struct Field {
    using Value = std::variant<double, QString>;

    /// The `given` key it fills.
    QString key;
    /// The name on the review form.
    QString label;
    /// The figure; the water's kind ("salt", "fresh", "dock") as text.
    Value value;
    /// Shown beside the value; may be empty.
    QString unit;
    /// The exact words matched, trimmed.
    QString evidence;
    /// False for a figure supplied rather than read.
    bool confident = true;
};

/// One load, discharge or half of a shift.
struct Weight {
    /// "Loaded", "Discharged", "Shifted from", "Shifted to", or for a row of
    /// a table of weights the row's first cell.
    QString name;
    /// Tonnes; negative for a discharge and for the first half of a shift.
    double w_t = 0.0;
    /// Metres forward of the after perpendicular; none when not found.
    std::optional<double> lcg_foap_m;
    /// The matched words from the verb to the tonne unit (from the tonnes to
    /// the verb when the tonnes come first; the row of a table), trimmed.
    QString evidence;
    /// True when it has a position (for a shift, when both halves have one)
    /// and neither its tonnes nor its position was written with a comma or a
    /// digit-group space.
    bool confident = false;
    /// The two halves of a shift carry the same number (-1 for any other
    /// weight); they go into the `given` together or not at all.
    int shift = -1;
    /// A row of a table of weights whose words say neither load nor
    /// discharge: its sign is the candidate's to choose, and until it is
    /// chosen the weight stays out of the `given`.
    bool sign_open = false;
};

/// What the review asks the candidate to look at: the fields that are not
/// confident, or, when every field is, the warnings.
struct Review {
    std::vector<Field> fields;
    QStringList warnings;
};

/// What was read from one question.
struct ParsedQuestion {
    /// The name shown for the file.
    QString source = QStringLiteral("the uploaded file");
    /// The question's words, as given.
    QString text;
    std::vector<Field> fields;
    std::vector<Weight> weights;
    /// Never empty after parse: the closing caution is always last.
    QStringList warnings;
    /// The figures found and not used, each in a sentence naming its words
    /// (a table not read names its head, then each row; a weight without a
    /// position is one too, being left out of the working); they stand among
    /// the warnings too. While there is any, the review form asks the
    /// candidate to say they were checked.
    QStringList not_used;
    /// What the question asks for and no box of the form can take, in the
    /// question's words ("each weight's Kg" where it asks for the GM after a
    /// table of weights with their Kg): such a question is not worked from
    /// the form. Empty for a question the form carries.
    QStringList not_carried;
    /// The type the asked line points to when the form cannot carry it
    /// ("P-KG-MOMENTS" for the GM after weights with their Kg), or none.
    std::optional<QString> asked_type;
    /// The figures of the weights that the question states and no box of
    /// the form takes ("Kg", "TCG"): a type that works the ship's KG cannot
    /// be worked from the form without them.
    QStringList item_figures;
    /// One of the eight ids the hints name, or none.
    std::optional<QString> problem_guess;
    /// When two ids or more share the highest score, all of them in the
    /// order of the hint table (`problem_guess` is the first); else empty.
    /// Which one the question is, is the candidate's to say.
    QStringList tied_guesses;

    /// The `given` from the fields and weights as they stand: each field's
    /// key and value in field order (a later field of the same key replaces
    /// an earlier one), then, when any weight was read, `weights` holding
    /// each weight that has a position (and a sign) as {name, w_t,
    /// lcg_foap_m}; a shift enters only when both its halves have one. A figure that is not a
    /// finite number stays out.
    stability::Json as_given() const;
    Review needs_review() const;
};

/// A figure the parser looks for: its `given` key, its name on the review
/// form and its unit.
struct FigureName {
    QString key;
    QString label;
    QString unit;
};
/// Every figure the parser looks for, in the order it reads them (the water
/// is not among them).
std::vector<FigureName> figure_names();

/// Reads the figures, the water, the weights and the problem type of one
/// question; never refuses.
ParsedQuestion parse(const QString& text, const QString& source = QStringLiteral("the uploaded file"));

/// True when the question asks for words rather than arithmetic.
bool is_theory(const QString& text);

/// The book a question is set on, from its words, else from its LBP (within
/// 6 m of Ship B's 185.0, else within 10 m of Ship A's 137.5); none to
/// leave the choice open.
std::optional<QString> suggest_book(const QString& text, std::optional<double> lbp = std::nullopt);

/// The key, with "oow" replaced by the college sheet whose printed draughts
/// hold the mean of the stated draughts; otherwise unchanged.
QString resolve_book(const QString& key, const stability::Json& given);
/// The same against the tables of `store`.
QString resolve_book(const QString& key, const stability::Json& given, const stability::TableStore& store);

/// "oow" names the two college sheets together.
inline constexpr std::array<std::pair<std::string_view, std::array<std::string_view, 2>>, 1> PAIRED_BOOKS = {{
    {"oow", {"dududeraz", "virovodazi"}},
}};

inline constexpr char THEORY_HEADLINE[] = "This one is a theory question";
inline constexpr char THEORY_EXPLANATION[] =
    "It asks for an explanation rather than a calculation, and this program works the arithmetic. There is "
    "nothing here it can compute for you.";
inline constexpr char THEORY_FUTURE[] =
    "Answering theory questions is not built yet. Please watch for a future update. In the meantime, Definitions "
    "in the header carries the terms these questions ask you to define, each with its diagram and a note on where "
    "it costs marks.";

/// The pattern of one number (no group captured).
const QString& number_pattern();
/// True when the number was written with a comma or a digit-group space.
bool loosely_written(const QString& number);
/// The value of a number that number_pattern matched (or a candidate typed:
/// group spaces and thousands commas dropped, a decimal comma read as a
/// point); none when it is no finite decimal number.
std::optional<double> number_value(const QString& number);

/// The warning for a number written in exponent form.
QString exponent_warning(const QString& written);
/// The warning, of the same form, for a digit run broken by a character the
/// number rule does not know ("0x7", "7'80").
QString unknown_number_warning(const QString& written);

/// The raised decimal points of printed papers (the middle dot, the bullet
/// operator, the hyphenation point), each read as a point between digits.
inline constexpr char16_t RAISED_POINTS[] = {u'\u00B7', u'\u2219', u'\u2027'};

/// The text as the patterns see it: runs of blanks and tabs one blank, the
/// ligatures opened out, a raised decimal point between digits a point,
/// line breaks kept.
QString prepared(const QString& text);

}  // namespace app::parser

namespace app {
using parser::ParsedQuestion;
}  // namespace app
