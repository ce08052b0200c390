#pragma once
// "Choose a problem": the six syllabus families on the left, the chosen
// family's problem types in the middle, and on the right the type's worked
// example and its practice questions. Only types the engine solves are
// listed, and every count is counted now from the registry and the catalogue.
// The dialog only records the choice; the window works it after Accepted:
//
//   ProblemChooser dialog(active_problem, window);
//   if (dialog.exec() == QDialog::Accepted)
//       solve(*dialog.chosen_problem, *dialog.chosen_given);   // label: *dialog.chosen_label
//
// It is always in one of three states: a type shown with its questions (one
// selected, "Work this problem" enabled), a type with none (the button
// disabled), or a search that matches nothing (the button disabled).

#include "stability/json.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class FamilyRow;
class TypeRow;
class QuestionRow;
class WrapLabel;

/// The question key of the worked example: no catalogue id can be it.
inline const QString EXAMPLE_KEY = QStringLiteral("\x01" "example");

class ProblemChooser : public QDialog {
    Q_OBJECT
public:
    /// Opens on `current`'s family and type when the engine solves it, else
    /// on the first family's first type.
    explicit ProblemChooser(const QString& current = QString(), QWidget* parent = nullptr);

    /// The families in syllabus order, each with the ids the engine solves;
    /// a family left with none is dropped.
    std::vector<std::pair<QString, QStringList>> families;

    /// Set only when the dialog closes with Accepted.
    std::optional<QString> chosen_problem;
    /// The worked example's or the catalogue entry's own mapping, as stored.
    const stability::Json* chosen_given = nullptr;
    /// "the worked example" or the catalogue question's id.
    std::optional<QString> chosen_label;

    /// The rows on show, replaced whenever their column is rebuilt.
    std::map<QString, FamilyRow*> _family_rows;
    std::map<QString, TypeRow*> _type_rows;
    std::map<QString, QuestionRow*> _question_rows;

    /// The type whose questions are on show.
    std::optional<QString> current_type;
    const QString& current_family() const { return m_family; }
    const std::optional<QString>& selected_question() const { return m_selected; }

    /// Shows the family's types, selecting `want_type` when it is one of them,
    /// else the first.
    void select_family(const QString& name, const std::optional<QString>& want_type = std::nullopt);
    /// Lists the types of every family whose id or title holds the text
    /// (trimmed, any case); an empty text goes back to the current family.
    void filter_types(const QString& text);
    void select_type(const QString& pid);
    void select_question(const QString& key);
    /// Takes the selected question and closes; does nothing while no question
    /// is selected or its `given` cannot be found.
    void accept() override;

    QLineEdit* search = nullptr;
    QPushButton* work_button = nullptr;
    QLabel* types_heading = nullptr;
    WrapLabel* question_heading = nullptr;
    WrapLabel* question_subtitle = nullptr;
    WrapLabel* count_line = nullptr;

protected:
    /// Tab goes in reading order, whatever lists were rebuilt since.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* make_header();
    QWidget* make_family_column();
    QWidget* make_type_column();
    QWidget* make_question_column();
    QWidget* make_footer();
    void show_types(const QStringList& ids, const std::optional<QString>& want_type);
    void show_questions(const QString& pid);
    void show_nothing_matches(const QString& text);
    void clear_questions();

    QString m_family;
    std::optional<QString> m_selected;
    QVBoxLayout* m_type_list = nullptr;
    QVBoxLayout* m_question_list = nullptr;
};

}  // namespace app
