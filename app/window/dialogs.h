#pragma once
// The dialogs the guided-steps window opens besides the problem chooser:
// uploading a question from a file, picking a data table, the definitions and
// the guide. Each is modal, computes nothing and never calls the engine; the
// window reads a dialog's attributes only after it closes with Accepted.
// Until their own screens are written these stand as short dialogs with the
// same attributes that say what they will hold and close with Rejected.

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

/// "Insert ship data table".
class TablePicker : public QDialog {
    Q_OBJECT
public:
    TablePicker(const QString& book_key, const std::optional<QString>& table_name, QWidget* parent = nullptr);

    std::optional<QString> chosen_book;
    std::optional<QString> chosen_table;
};

/// "Definitions".
class DefinitionsView : public QDialog {
    Q_OBJECT
public:
    DefinitionsView(const std::optional<QString>& term, QWidget* parent = nullptr);
};

/// "How to use this".
class GuideView : public QDialog {
    Q_OBJECT
public:
    explicit GuideView(QWidget* parent = nullptr);
};

}  // namespace app
