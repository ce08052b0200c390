#pragma once
// "How to use this": the guide to the program, a contents column of its
// sections with their step counts beside a pane showing one section as a
// lead, numbered steps and an optional note. It only reads the guide
// content and returns nothing; show_section works before the dialog is
// ever shown.
//
//   GuideView guide;                       opens on "Start here"
//   guide.show_section("While you are working");   the last, with the closing words

#include "app/content/guide.h"
#include "app/kit/rows.h"
#include "app/kit/widgets.h"

#include <QDialog>
#include <QString>

#include <map>
#include <vector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace app {

/// One section in the contents column.
class SectionRow : public SelectableRow {
    Q_OBJECT
public:
    SectionRow(int number, const QString& heading, int steps, QWidget* parent = nullptr);

    const QString heading;
};

class GuideView : public QDialog {
    Q_OBJECT
public:
    static constexpr char TITLE[] = "How to use this";
    static constexpr char SUBTITLE[] =
        "The working method, in the order you meet it. Six short sections; start at the top.";
    static constexpr int CONTENTS_W = 250;

    explicit GuideView(QWidget* parent = nullptr);

    /// Shows the section whose heading is exactly `heading` and marks its
    /// row; a heading no section has unmarks every row and keeps the pane.
    void show_section(const QString& heading);

    /// The heading last asked for.
    QString current;
    /// The guide's sections, its question count the catalogue's own.
    const std::vector<GuideSection> sections;

    // What the screen holds, for the checks and the tests.
    std::map<QString, SectionRow*> section_rows;
    /// The box the section is built in.
    QVBoxLayout* pane;
    QScrollArea* pane_scroller;

private:
    QWidget* _header();
    QWidget* _contents();
    QWidget* _pane();
    QWidget* _footer();

    QPushButton* m_close = nullptr;
};

}  // namespace app
