#pragma once
// The upload dialog the guided-steps window opens besides the problem chooser
// and the book screens. It is modal, computes nothing and never calls the
// engine; the window reads its attributes only after it closes with Accepted.
// Until the paper reader is written it stands as a short dialog with the same
// attributes that says what it will hold and closes with Rejected.

#include "app/questions/parser.h"
#include "app/questions/question_part.h"

#include "stability/json.h"

#include <QDialog>
#include <QString>

#include <optional>

namespace app {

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
