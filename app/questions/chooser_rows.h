#pragma once
// The rows of the problem chooser's three columns: a syllabus family, a
// problem type, a question. Each is one clickable frame (its labels let the
// mouse through) that restyles itself when selected, and that the keyboard
// reaches and chooses as well (the kit's KeyedRow).

#include "app/kit/rows.h"
#include "app/kit/widgets.h"

#include <QString>
#include <QStringList>

class QLabel;

namespace app {

/// A family: the menu glyph, its name, and "%d types  -  %d questions".
class FamilyRow : public KeyedRow {
    Q_OBJECT
public:
    FamilyRow(const QString& name, const QStringList& types, QWidget* parent = nullptr);
    void set_selected(bool selected);

    const QString name;

private:
    QLabel* m_glyph;
    QLabel* m_title;
};

/// A problem type: its mark, its title, and "%s  -  %d questions".
class TypeRow : public KeyedRow {
    Q_OBJECT
public:
    explicit TypeRow(const QString& pid, QWidget* parent = nullptr);
    void set_selected(bool selected);

    const QString pid;

private:
    QLabel* m_mark;
    QLabel* m_title;
};

/// A question: its heading, the source line and the preview (each left out
/// when empty).
class QuestionRow : public KeyedRow {
    Q_OBJECT
public:
    QuestionRow(const QString& key, const QString& heading, const QString& source, const QString& preview,
                QWidget* parent = nullptr);
    void set_selected(bool selected);

    const QString key;
};

/// "%d %s" with the word made plural unless the number is 1: "1 type",
/// "3 questions".
QString counted(int number, const QString& word);

}  // namespace app
