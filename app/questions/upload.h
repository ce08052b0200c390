#pragma once
// "Upload a question": from a question paper on disk to a `given` the
// candidate has checked. The paper is read and split into questions first,
// so a form never mixes figures from two questions; the chosen question is
// parsed and every figure and weight shown in a box beside the words it was
// read from. Nothing is worked here: the window reads the members after the
// dialog closes with Accepted, which only "Work this problem" does.
//
//   UploadView dialog(window);
//   if (dialog.exec() == QDialog::Accepted && dialog.given)
//       solve(*dialog.problem_guess, *dialog.given);
//
// The body shows one of five states: empty (what kind of file is taken),
// refused (why a file cannot be used), questions (the paper's questions and
// their lettered parts), theory (the question asks for words) and review.

#include "app/questions/parser.h"
#include "app/questions/question_part.h"

#include "stability/json.h"

#include <QDialog>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace app {

class Card;
class FieldRow;
class WeightRow;
class _BookRow;
class WrapLabel;

class UploadView : public QDialog {
    Q_OBJECT
public:
    explicit UploadView(QWidget* parent = nullptr);

    /// The question under review; none before parsing and for a theory
    /// question.
    std::optional<ParsedQuestion> question;
    /// Set only when "Work this problem" succeeds.
    std::optional<stability::Json> given;
    std::optional<QString> problem_guess;
    /// The file last chosen.
    std::optional<QString> source_path;
    /// The text of the last paper read, at most reader::MAX_PAPER_CHARS of
    /// it; `paper_text_cut` tells whether it was cut to that.
    QString paper_text;
    bool paper_text_cut = false;
    /// The paper's questions as split.
    std::vector<QuestionPart> parts;
    std::optional<QuestionPart> chosen_part;
    /// The type the candidate chose where the words fit several equally.
    std::optional<QString> chosen_type;
    /// The type the review form would be worked as: the guess, or on a tie
    /// or with no guess the type chosen (none until one is).
    std::optional<QString> working_type() const;
    /// The sentence naming what that type needs and the form cannot carry;
    /// empty when it carries the type whole.
    QString shortfall() const;
    /// The book chosen on the review form; none lets the solver decide.
    std::optional<QString> book_key;

    /// The rows of the review form on show.
    std::vector<_BookRow*> book_rows;
    std::vector<FieldRow*> field_rows;
    std::vector<WeightRow*> weight_rows;
    /// The types offered to choose from: the tied ones on a tie; with no
    /// guess, every type the form can carry; else none.
    QStringList type_choices;
    /// One button per type offered.
    std::vector<QPushButton*> type_buttons;
    /// "I have checked the figures not used", shown while any figure of the
    /// question is not used; none otherwise.
    QCheckBox* checked_unused = nullptr;
    /// Empty figures offered for what the parser did not read; a filled one
    /// joins the `given`.
    std::vector<parser::Field> missing_fields;

    /// "empty", "refused", "questions", "theory" or "review".
    const QString& state() const { return m_state; }
    QPushButton* choose_button;
    QPushButton* work_button;
    WrapLabel* note;

    void choose_file();
    void load(const QString& path);
    void take_question(QuestionPart part);
    void show_empty();
    void show_refused(const std::exception& error);
    void show_questions();
    void show_theory(const QuestionPart& part);
    void show_review();
    void choose_book(const std::optional<QString>& key);
    /// Takes one of the tied types as the question's.
    void choose_type(const QString& pid);
    /// Writes every row back and, when all read, closes with Accepted.
    void confirm();

signals:
    void questionAccepted(const stability::Json& given, const QString& guess);

private:
    // The review's sections, in the order show_review() lays them out.
    void review_masthead();
    void review_type_choice();
    void review_warnings();
    void review_books();
    void review_figures();
    void review_weights();
    void review_strip();
    QWidget* make_header();
    QWidget* make_footer();
    void begin_state(const QString& state, const QString& note_text, bool choose, bool work);
    void set_note(const QString& text, bool warning);
    void scroll_to_top();
    QString file_name() const;
    QWidget* question_card();
    QWidget* back_button(bool primary, int height);
    void show_refusal(const QString& message, bool scan);
    /// The cards of the questions from `from`, a few at a time, while the
    /// list laid out `shown` is still the one on show.
    void add_question_cards(std::size_t from, int shown);
    /// "Work this problem" enabled only for a type settled and carried
    /// whole, and, while any figure is not used, with the tick; the
    /// shortfall card and the note say why not.
    void update_work();

    QString m_state;
    QScrollArea* m_scroll;
    QVBoxLayout* m_body;
    QLabel* m_note_glyph;
    Card* m_shortfall_card = nullptr;
    /// Counts the layouts of the body, so that a list of questions still
    /// being laid out stops once another state is shown.
    int m_questions_shown = 0;
    QLabel* m_shortfall = nullptr;
};

}  // namespace app
