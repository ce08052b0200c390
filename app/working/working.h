#pragma once
// The interface's read-only view of one solved problem. Every panel, the
// drawings' dispatcher and the printed script take their strings from it:
// it selects lines, splits results into figure, unit and meaning, tidies
// figures for display (never recomputing them), turns engine identifiers
// into words and pairs each stage with its teaching text by stage number.
// Where a figure is wanted that the engine did not write, an accessor gives
// nothing; it never works the figure out.
//
//   split_result("21789.0 t (final displacement)")   {"21789.0", "t", "final displacement"}
//   tidy_number("-2.0005", "m", false, "2.000")      "-2.000"   (a metre figure at its shorter form)
//   tidy_number("-2.0005", "m")                      "-2.0005"  (never rounded again here)
//   humanise("Ship A, table shipA_hydrostatics")     "Book A, Ship A"
//   humanise("kb_m read at rho 1.025")               "KB read at ρ 1.025"
//
// Step numbers are 1-based positions in `_working`; only all_table_reads,
// provenance and moments_table speak in the engine's own `stage` numbers.

#include "app/content/registry.h"

#include "stability/json.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace app {

/// One line of a stage: all three texts as the engine formatted them.
struct LineRec {
    QString label;
    QString expression;
    QString result;
};

/// One entry into a hydrostatic table, as the engine recorded it.
struct TableRead {
    QString purpose;
    QString table;
    QString water;
    QString entered_on;
    stability::Json entry_value;
    bool on_printed_row = false;
    std::optional<double> fraction;
    stability::Json lower_row;
    stability::Json upper_row;
    std::vector<LineRec> conversion;
    /// The full-precision figures, in the engine's order; never shown.
    std::vector<std::pair<QString, std::optional<double>>> read;
    QStringList steps;
    QStringList warnings;

    /// The `read` figure under `key`, or nothing.
    std::optional<double> read_value(const QString& key) const;
};

/// One stage record of `_working`.
struct StageRec {
    int stage = 0;
    QString key;
    QString title;
    QString formula;
    bool extra = false;
    bool skipped = false;
    std::vector<LineRec> lines;
    std::vector<TableRead> table_reads;
    /// Whether the solver set its own table for the stage.
    bool table_set = false;
    stability::Json table;
    QStringList notes;
    stability::Json results;
};

// ---------------------------------------------------------------------------
// Tables

/// The 35 data tables' readable titles, in the table picker's order.
const std::vector<std::pair<const char*, const char*>>& TABLE_TITLES();
/// Engine identifiers to words: the written rows, then every table of
/// TABLE_TITLES as "Book A, KN values" and so on (62 rows).
const std::vector<std::pair<QString, QString>>& HUMAN_NAMES();

/// One cell of the tally's hydrostatics grid: label, column key, unit.
struct TableColumn {
    const char* label;
    const char* column;
    const char* unit;
};
const std::vector<TableColumn>& TABLE_COLUMNS();

// ---------------------------------------------------------------------------
// Text rules

/// The figure the text begins with (leading blanks allowed), as written.
std::optional<QString> leading_number(const QString& text);
/// A number for comparison only: the whole text when it is one figure, else
/// its leading figure; commas and plus signs dropped. Nothing without a figure.
std::optional<double> as_float(const QString& text);

struct SplitResult {
    std::optional<QString> figure;
    QString unit;
    QString meaning;
};
/// A result cut into its figure, its unit (at most two words) and its meaning.
SplitResult split_result(const QString& text);

/// The operands of an expression, split at x / × ÷ + - between blanks and
/// before a signed figure (the sign stays with its operand).
QStringList operands(const QString& expression);
/// The named terms right of a label's first "="; empty when any is blank or
/// holds a bracket.
QStringList term_names(const QString& label);
/// The label before its first "=", stripped.
QString label_subject(const QString& label);
/// "rho" as ρ and a free-standing x as ×.
QString symbols(const QString& text);
/// Engine identifiers turned into words (table names into book words,
/// result names into plain words), then symbols().
QString humanise(const QString& text);
/// A table file's readable title.
QString table_title(const QString& name);
/// "t m/cm" as "tm/cm", "t m" as "tm", "m3" as "m³", whole words only.
QString tidy_unit(const QString& text);
/// A figure for display: a metre figure printed to more than three decimals
/// becomes `prefer` when one is given, else stays as printed (a printed text
/// is never rounded again); a plus is dropped unless `keep_sign`; a minus is
/// never dropped.
std::optional<QString> tidy_number(const std::optional<QString>& figure, const QString& unit,
                                   bool keep_sign = false, const std::optional<QString>& prefer = std::nullopt);
/// A meaning without the plus signs of its figures and without a leading "=".
QString tidy_note(const QString& text);
/// The figure the engine printed for one column of a table read, taken from
/// its lookup step lines; nothing when it printed none.
std::optional<QString> read_display(const TableRead* read, const QString& column);

// ---------------------------------------------------------------------------
// The view

struct Shown {
    std::optional<QString> figure;
    QString unit;
};

struct ShownResult {
    std::optional<QString> figure;
    QString unit;
    QString meaning;
};

struct GridCell {
    QString label;
    std::optional<QString> value;
    QString unit;
};

struct HydrostaticsGrid {
    std::optional<QString> draught;
    QString table;
    QString water;
    bool on_printed_row = false;
    QString purpose;
    std::vector<GridCell> cells;
};

struct InputCard {
    QString term;
    std::optional<QString> value;
    QString unit;
    QString source;
};

struct MomentsRow {
    QString item;
    QString weight;
    QString lever;
    QString moment;
    bool negative = false;
};

struct MomentsTable {
    int stage = 0;
    std::vector<MomentsRow> rows;
    std::optional<QString> total_weight;
    std::optional<QString> total_moment;
};

/// One result the question asks for, as the working states it: the first
/// stage line whose figure is the result's value, and the side or direction
/// the question asks with it (the result of a side key asked beside it),
/// which a line that does not say it already is to be read with.
struct AskedRow {
    QString key;
    int step = 0;
    LineRec line;
    /// The line's figure that is the result, as the engine printed it.
    QString figure;
    QString side;
    /// The result itself, by which a later line that repeats it is known.
    double value = 0.0;
};

/// One figure the question asks for, as its catalogue entry names it: the
/// result's key, the label and the unit its answer gives it, and the
/// decimals it is stated at (nothing where only the key is known).
struct AskedFigure {
    QString key;
    QString label;
    QString unit;
    std::optional<int> decimals;
};

/// One row of "The answer": one asked key under the label the question
/// gives it, what the row states and the side asked with it (empty when the
/// statement says it already). A row stated by a stage line carries that
/// line; an asked figure no line states stands with the result at its asked
/// decimals and the asked unit.
struct AnswerRow {
    /// The key, and its figure as the row states it without its sign (a
    /// text answer's words for a text key); both empty for a line of the
    /// last stage given where no keys are asked.
    QString key;
    QString figure;
    QString label;
    QString stated;
    QString side;
    /// The stage (1-based) of the line, 0 for a row no line states.
    int step = 0;
    std::optional<LineRec> line;
};

/// Whether `figure` is the figure a line states first: the one its result
/// opens with, or of a result rounded on the spot the one carried forward.
bool states_first(const LineRec& line, const QString& figure);

/// A line the tally or the rail shows, with the asked figure it states and
/// the side asked with it (either empty when none is asked of it). A line
/// that states an asked result, wherever it stands, takes that result's
/// side.
struct TallyFigure {
    LineRec line;
    QString figure;
    QString side;
};

class Working {
public:
    /// The empty working: no problem, no stages.
    Working();
    /// Wraps one solve. `content` defaults to content_for(problem_id, stages).
    Working(QString problem_id, stability::Json given, stability::Json result,
            std::optional<TeachingContent> content = std::nullopt);

    const QString& problem_id() const { return m_problem_id; }
    const stability::Json& given() const { return m_given; }
    /// The question's words as it was set (the catalogue's prose, an
    /// uploaded text), which the window that found them hands over; empty
    /// when none are known. The script sets them out under its question.
    const QStringList& question_words() const { return m_question_words; }
    void set_question_words(const QStringList& words) { m_question_words = words; }
    /// The result names the question asks for, in its order (its catalogue
    /// entry's answer keys), which the window that read the catalogue hands
    /// over; empty when none are known.
    const QStringList& asked_keys() const { return m_asked_keys; }
    void set_asked_keys(const QStringList& keys);
    /// The asked figures with their catalogue labels, units and decimals;
    /// sets the asked keys too.
    void set_asked(const std::vector<AskedFigure>& asked);
    const std::vector<AskedFigure>& asked() const { return m_asked; }
    /// For each asked key the results hold a number under, the first line of
    /// a worked stage whose figure equals it (the question's own statement
    /// last; of an angle asked in degrees, a line in degrees where one
    /// states it), with the side asked beside it. A side or direction key is no
    /// row of its own: it joins the row of the figure it goes with. Empty
    /// when no keys are asked.
    const std::vector<AskedRow>& asked_rows() const;
    /// An asked result as the answer gives it: the results' value rounded
    /// once, half away from zero, at the decimals the question asks, without
    /// its sign; nothing when the key is not asked at known decimals or the
    /// results hold no number under it.
    std::optional<QString> asked_figure(const QString& key) const;
    /// "The answer": every asked key in the question's order, each side
    /// with its figure; without asked keys, the lines of the last stage
    /// worked.
    std::vector<AnswerRow> answer_rows() const;
    /// What the tally shows of a stage: its headlines, then the asked
    /// figures the stage states that are not among them, each with its side.
    std::vector<TallyFigure> tally_figures(int number) const;
    /// The asked figures of a stage beyond the lines `shown`.
    std::vector<TallyFigure> asked_beyond(int number, const std::vector<LineRec>& shown) const;
    /// A shown line's figure as the tally states it: its figure and unit, or
    /// its whole result where the asked figure is not its first or the result
    /// says the side; then the side when the text does not say it.
    QString figure_value(const TallyFigure& figure) const;
    /// The results mapping, with any non-finite number replaced by null.
    const stability::Json& result() const { return m_result; }
    const std::vector<StageRec>& stages() const { return m_stages; }
    const TeachingContent& content() const { return m_content; }

    int count() const { return static_cast<int>(m_stages.size()); }
    const StageRec* stage(int number) const;
    /// The stage's teaching text, or an empty one.
    const StageText& teaching(int number) const;
    QString title(int number) const;
    bool is_skipped(int number) const;
    QString skipped_text(int number) const;
    QStringList notes(int number) const;
    std::vector<LineRec> given_lines(int number) const;
    std::vector<LineRec> computed_lines(int number) const;
    std::vector<LineRec> headlines(int number) const;
    /// What the step rail says under a finished stage: the line its rule
    /// names (or every line, for a rule that names several), then the asked
    /// figures the stage states beyond it, each with its side. One line
    /// alone is said by its result; several each by its name and figure.
    QString rail_summary(int number) const;
    /// The lines behind rail_summary, with the asked figures and sides.
    std::vector<TallyFigure> rail_figures(int number) const;
    /// The lines the stage's rail rule names, before any asked figure.
    std::vector<LineRec> rail_lines(int number) const;
    /// Whether the stage's figure is an angle (a list, a loll, a heel, the
    /// weather criterion's angles): its rail line and its tally then show an
    /// angle in degrees or nothing.
    bool finds_angle(int number) const;

    QString unit_for(const QString& value) const;
    /// The engine's own shorter printing of a figure it wrote out longer
    /// (the B of its "A -> B"), without signs; nothing when it wrote none.
    std::optional<QString> short_form(const QString& value) const;
    Shown show(const QString& value, const std::optional<QString>& unit = std::nullopt) const;
    ShownResult show_result(const LineRec& line) const;
    QString result_text(const LineRec& line) const;
    QString label_text(const LineRec& line) const;
    QString expression_text(const LineRec& line) const;

    std::vector<TableRead> table_reads(int number) const;
    /// (engine stage number, read) for every read, in order.
    std::vector<std::pair<int, TableRead>> all_table_reads() const;
    std::optional<TableRead> latest_table_read() const;
    std::optional<HydrostaticsGrid> hydrostatics_grid() const;

    /// Where an input figure came from; `before_stage` is an engine stage number.
    QString provenance(const QString& term, const QString& value, int before_stage) const;
    std::vector<InputCard> input_cards(int number, const LineRec& line) const;
    std::optional<MomentsTable> moments_table() const;
    std::optional<LineRec> given_line(const QString& fragment) const;
    QString ship_and_water() const;
    QMap<QString, QString> sketch_labels(int number) const;

private:
    struct UnitEntry {
        double value;
        QString unit;
        QString figure;
    };
    const std::vector<UnitEntry>& unit_index() const;
    QString tidy_figures(const QString& text, bool operator_signs) const;
    /// `text`, a shown line's statement, with the line's first figure as the
    /// answer gives it where that figure is an asked result printed longer
    /// than asked (on whichever line states it).
    QString as_asked(const LineRec& line, const QString& text) const;

    QString m_problem_id;
    stability::Json m_given;
    QStringList m_question_words;
    QStringList m_asked_keys;
    std::vector<AskedFigure> m_asked;
    mutable std::optional<std::vector<AskedRow>> m_asked_rows;
    stability::Json m_result;
    std::vector<StageRec> m_stages;
    TeachingContent m_content;
    std::vector<int> m_teaching;  // index into m_content.STAGES per position, -1 for none
    mutable std::optional<std::vector<UnitEntry>> m_units;
    /// The longer figure of every "A -> B" result, the engine's shorter
    /// printing of it (both without signs) and their unit; filled with the
    /// unit index.
    struct Carried {
        QString longer;
        QString shorter;
        QString unit;
    };
    mutable std::optional<std::vector<Carried>> m_carried;
    const Carried* carried_for(const QString& value) const;
};

/// The type's worked example solved and wrapped; nothing when the id has no
/// solver, no example, or the solve fails.
std::optional<Working> solve_default(const QString& problem_id = QStringLiteral("P-TRIM-LCB"));

/// A worked example that could not be solved; the message is a sentence for
/// the user that carries the engine's own (which names the file or figure).
class ExampleFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The type's worked example solved and wrapped, as solve_default does;
/// ExampleFailure when it cannot be, saying why.
Working solve_example(const QString& problem_id = QStringLiteral("P-TRIM-LCB"));

}  // namespace app
