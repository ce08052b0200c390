#pragma once
// The dialogs the guided-steps window opens: choosing a question, uploading
// one from a file, picking a data table, the definitions and the guide. Each
// is modal, computes nothing and never calls the engine; the window reads a
// dialog's attributes only after it closes with Accepted. Until their own
// screens are written these stand as short dialogs with the same attributes:
// the chooser offers the worked example of each problem type the engine
// solves, and the others say what they will hold and close with Rejected.

#include "stability/json.h"

#include <QDialog>
#include <QString>

#include <optional>

class QListWidget;

namespace app {

/// One question or lettered part of a paper.
struct QuestionPart {
    QString text;
    /// "Question %s", "%s (%s)" or "The whole document".
    QString label;
    /// Empty for the whole document, else the number (and letter).
    QString number;
};

/// What the paper reader found in one question; the window reads its words.
struct ParsedQuestion {
    QString text;
};

/// "Choose a problem".
class ProblemChooser : public QDialog {
    Q_OBJECT
public:
    ProblemChooser(const QString& current, QWidget* parent = nullptr);

    std::optional<QString> chosen_problem;
    /// The `given` as stored (the worked example's cached mapping); not copied.
    const stability::Json* chosen_given = nullptr;
    /// "the worked example" or the catalogue question's id.
    std::optional<QString> chosen_label;

    QListWidget* list;

private:
    void take_selection();
};

/// "Upload a question".
class UploadView : public QDialog {
    Q_OBJECT
public:
    explicit UploadView(QWidget* parent = nullptr);

    std::optional<stability::Json> given;
    std::optional<QString> problem_guess;
    std::optional<QuestionPart> chosen_part;
    std::optional<ParsedQuestion> question;
    std::optional<QString> source_path;
};

}  // namespace app
