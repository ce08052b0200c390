// The guide browser, mostly on a dialog that is never shown: the first
// section on opening, one marked row per section shown, the aside and the
// closing words only where they belong, headings no section has, and the
// keyboard's way through it, shown.
#include "app/fixtures/application.h"

#include "app/browsers/guide_view.h"
#include "app/content/guide.h"
#include "app/questions/catalogue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using namespace app;

// Checks that the guide dialog keeps its contents rows, its pane and its current heading in step.
// The fixture reads the pane's labels and the headings of the marked rows; tests call show_section
// or press keys and compare these with the sections the view itself holds. Wording mostly follows
// that data, but the numbers of sections and steps are literal, so a change to the guide's content
// has to be matched here.
class Guide : public ::testing::Test {
protected:
    void SetUp() override { test_app::application(); }

    static QStringList pane_texts(const GuideView& view)
    {
        QStringList out;
        for (QLabel* label : view.pane_scroller->widget()->findChildren<QLabel*>()) {
            // Empty labels are kept, because tests below count the labels as well as look for
            // their words.
            out.push_back(label->text());
        }
        return out;
    }
    static std::vector<QString> marked(const GuideView& view)
    {
        std::vector<QString> out;
        // Every marked row is gathered, so a comparison with one heading also proves that no other
        // row is marked.
        for (const auto& [heading, row] : view.section_rows) {
            if (row->is_selected()) {
                out.push_back(heading);
            }
        }
        return out;
    }
};

TEST_F(Guide, OpensOnTheFirstSection)
{
    GuideView view;
    EXPECT_EQ(view.windowTitle(), "How to use this");
    EXPECT_STREQ(view.metaObject()->className(), "app::GuideView");
    EXPECT_EQ(view.current, "Start here");
    EXPECT_EQ(marked(view), std::vector<QString>{"Start here"});
    const QStringList texts = pane_texts(view);
    EXPECT_TRUE(texts.contains("Start here"));
    EXPECT_TRUE(texts.contains(QString::fromStdString(view.sections.front().steps.front())));
    EXPECT_TRUE(texts.contains("1"));
    EXPECT_TRUE(texts.contains(QString::fromStdString(view.sections.front().note)));
}

TEST_F(Guide, EachSectionMarksOnlyItsRowAndOnlyTheLastCloses)
{
    GuideView view;
    const QString closing = QString::fromUtf8(CLOSING.data(), static_cast<qsizetype>(CLOSING.size()));
    ASSERT_EQ(view.sections.size(), 6u);
    for (const GuideSection& section : view.sections) {
        const QString heading = QString::fromStdString(section.heading);
        view.show_section(heading);
        EXPECT_EQ(view.current, heading);
        EXPECT_EQ(marked(view), std::vector<QString>{heading});
        const QStringList texts = pane_texts(view);
        EXPECT_EQ(texts.front(), heading);
        EXPECT_TRUE(texts.contains(QString::fromStdString(section.lead)));
        for (const std::string& step : section.steps) {
            EXPECT_TRUE(texts.contains(QString::fromStdString(step))) << step;
        }
        EXPECT_TRUE(texts.contains(QString::number(section.steps.size())));
        // Steps are numbered from 1, so a section of three shows "3" but no "4".
        EXPECT_FALSE(texts.contains(QString::number(section.steps.size() + 1)));
        // Comparing the two conditions checks both directions: the closing words must be in the
        // last section and must be absent from the others.
        EXPECT_EQ(texts.contains(closing), heading == "While you are working") << section.heading;
        if (section.note.empty()) {
            // Counts what is left without an aside: heading and lead, then a number and a text for
            // each step, then the closing words if present. An empty label left in place of the
            // aside would make the count too high.
            EXPECT_EQ(texts.size(), 2 + 2 * static_cast<int>(section.steps.size()) + (texts.contains(closing) ? 1 : 0));
        } else {
            EXPECT_TRUE(texts.contains(QString::fromStdString(section.note)));
        }
    }
    EXPECT_EQ(view.sections.back().heading, "While you are working");
    // The one section without an aside.
    view.show_section("Checking and keeping your work");
    // Index 4 is this section, with three steps: 2 + 2 * 3 = 8 labels.
    EXPECT_EQ(pane_texts(view).size(),
              2 + 2 * static_cast<int>(view.sections.at(4).steps.size()));
}

TEST_F(Guide, AHeadingNoSectionHasUnmarksEveryRowAndKeepsThePane)
{
    GuideView view;
    view.show_section("Working a problem");
    const QStringList before = pane_texts(view);
    // Three ways to miss: a real heading in the wrong case, one that does not exist, and a null
    // string.
    for (const QString& heading : {QString("working a problem"), QString("Not a section"), QString()}) {
        view.show_section(heading);
        // The heading asked for is recorded even when no section has it, so the current heading
        // need not name what the pane shows.
        EXPECT_EQ(view.current, heading);
        EXPECT_TRUE(marked(view).empty());
        EXPECT_EQ(pane_texts(view), before);
    }
}

TEST_F(Guide, RowsAndFooterCountTheSteps)
{
    GuideView view;
    // The steps of each section in order; together they make the 22 that the footer gives.
    const std::vector<int> counts = {3, 4, 5, 5, 3, 2};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const QString heading = QString::fromStdString(view.sections.at(i).heading);
        QStringList row_texts;
        for (QLabel* label : view.section_rows.at(heading)->findChildren<QLabel*>()) {
            row_texts.push_back(label->text());
        }
        EXPECT_TRUE(row_texts.contains(QString("%1 steps").arg(counts[i]))) << row_texts.join("|").toStdString();
        EXPECT_TRUE(row_texts.contains(QString::number(i + 1)));
    }
    bool footer = false;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        footer = footer || label->text() == "6 sections  -  22 steps in all";
    }
    EXPECT_TRUE(footer);
}

TEST_F(Guide, TheQuestionCountIsTheCataloguesOwn)
{
    GuideView view;
    const int total = catalogue::total();
    ASSERT_GT(total, 0);
    view.show_section("Choosing a question");
    // The sections are built anew from the catalogue's total, so the lead matches only if the view
    // was built with the same number.
    EXPECT_TRUE(pane_texts(view).contains(QString::fromStdString(SECTIONS(total).at(1).lead)));
    EXPECT_EQ(view.sections.at(1).lead, SECTIONS(total).at(1).lead);
}

TEST_F(Guide, CloseAcceptsAndHasNoHeaderButton)
{
    GuideView view;
    const auto buttons = view.findChildren<QPushButton*>();
    // Exactly one button in the whole dialog rules out one in a header, and makes front() valid
    // below.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), "Close");
    EXPECT_TRUE(buttons.front()->isDefault());
    // Queued first because exec() blocks; the click runs once the dialog's event loop is going.
    QTimer::singleShot(0, &view, [&] { buttons.front()->click(); });
    EXPECT_EQ(view.exec(), QDialog::Accepted);
}

/// A key as the window system delivers it, to whatever holds the keyboard.
void key(Qt::Key key)
{
    // The focus is asked for at each press, so it must be held by some widget. The key is handled
    // before this returns, so checks can follow directly.
    QTest::keyClick(QApplication::focusWidget(), key);
}

TEST_F(Guide, TheArrowsShowTheSectionsAndReturnCloses)
{
    GuideView view;
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const auto heading = [&](std::size_t i) { return QString::fromStdString(view.sections.at(i).heading); };
    // The contents come first in reading order, at the section shown.
    ASSERT_EQ(QApplication::focusWidget(), view.section_rows.at(heading(0)));
    key(Qt::Key_Down);
    EXPECT_EQ(view.current, heading(1));
    EXPECT_EQ(marked(view), std::vector<QString>{heading(1)});
    EXPECT_TRUE(pane_texts(view).contains(heading(1)));
    EXPECT_EQ(QApplication::focusWidget(), view.section_rows.at(heading(1)));
    key(Qt::Key_End);
    EXPECT_EQ(view.current, heading(view.sections.size() - 1));
    key(Qt::Key_Up);
    // Up from End gives index 4 of the six sections, the one before the last.
    EXPECT_EQ(view.current, heading(view.sections.size() - 2));
    key(Qt::Key_Home);
    EXPECT_EQ(view.current, heading(0));
    // Then the pane, which scrolls by key, then Close.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.pane_scroller);
    key(Qt::Key_Tab);
    EXPECT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget())->text(), "Close");
    // Tab wraps round from Close to the row of the section shown, not to the other rows: the whole
    // list is one stop.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.section_rows.at(heading(0)));
    // Pressed on a row, Return still accepts the dialog, so the reader need not move to Close
    // first.
    key(Qt::Key_Return);
    EXPECT_EQ(view.result(), QDialog::Accepted);
}

}  // namespace
