// The kit's selectable row and list column: each look's frame chosen and not,
// the labels and glyphs drawn with the state, the keys that move through a
// list and the Tab order it takes part in, the three heads of a column, and a
// column holding a view of its own with a foot.
#include "app/fixtures/application.h"

#include "app/kit/rows.h"
#include "app/kit/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace {

using namespace app;

// Drives real widgets with synthetic key presses and reads back what they hold: focus, selection,
// style sheets, margins and layout items. The fixture asks for the application before each test,
// since Qt widgets can't be made without one. Most keyboard tests go through ListScreen, where a
// key on a row ends in the row's clicked signal and the screen's handler decides which rows are
// selected. Look and column tests build a row or a column directly and never show it; such a
// column has no parent, so the test deletes its frame at the end.
class RowsTest : public ::testing::Test {
protected:
    void SetUp() override { test_app::application(); }
};

/// A dialog of a button, a list column of rows that a click chooses, and a
/// default button: the smallest screen the keyboard works through.
struct ListScreen {
    // The first button, the column and the default button join the dialog in that order, which is
    // also the order Qt's Tab chain takes by default. A caller that wants scrolling passes many
    // rows and a small height: 30 rows of at least 30 px need 900 px or more in a 300 px dialog.
    explicit ListScreen(int count, int height = 400)
    {
        dialog.resize(400, height);
        auto* box = new QVBoxLayout(&dialog);
        before = new QPushButton(QStringLiteral("Before"));
        box->addWidget(before);
        column = list_column({QStringLiteral("Keys"), WHITE, 300, ListHead::Strip, QStringLiteral("Rows")});
        for (int i = 0; i < count; ++i) {
            auto* row = new SelectableRow(QStringLiteral("KeyRow"), RowLook::Bar, TEAL);
            row->setMinimumHeight(30);
            row->set_selected(false);
            // The lambda holds this, so a ListScreen has to stay where it was built; the QDialog
            // member already rules out copying it. Arrow keys, Home, End and Space arrive here
            // too, which is why the tests can count choices made by key in clicks.
            QObject::connect(row, &ClickableFrame::clicked, [this, row] {
                ++clicks;
                for (SelectableRow* each : rows) {
                    each->set_selected(each == row);
                }
            });
            rows.push_back(row);
            add_row(column, row);
        }
        box->addWidget(column.frame, 1);
        ok = new QPushButton(QStringLiteral("OK"));
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        box->addWidget(ok);
        ok->setDefault(true);
    }

    // Waits until the window is active, because QApplication::focusWidget() is null while no
    // widget of the application has the focus and key presses would have no target. Gives false if
    // the wait times out, so callers assert on it before sending keys.
    bool show()
    {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }

    int chosen() const
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->is_selected()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Owns the widgets: the raw pointers below only borrow children that the layouts have parented
    // under the dialog, and those go when it is destroyed.
    QDialog dialog;
    QPushButton* before = nullptr;
    ListColumn column;
    std::vector<SelectableRow*> rows;
    QPushButton* ok = nullptr;
    // Counts clicked signals from all rows together. Calling set_selected() directly leaves it
    // alone, so a test can set up a starting choice and still expect 0.
    int clicks = 0;
};

TEST_F(RowsTest, UpDownHomeAndEndMoveThroughTheListAndChoose)
{
    struct Case {
        const char* name;
        int start;
        std::vector<Qt::Key> keys;
        int chosen;
        // One for each key that moves the choice: down, down, up goes through rows 0, 1, 2, 1 and
        // gives 3, while a key pressed at the end of the list adds none.
        int clicks;
    };
    const Case cases[] = {
        {"down", 0, {Qt::Key_Down}, 1, 1},
        {"down twice, up", 0, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 1, 3},
        {"end", 1, {Qt::Key_End}, 3, 1},
        {"home", 2, {Qt::Key_Home}, 0, 1},
        // At the ends the key is taken and nothing more is chosen.
        {"up from the first", 0, {Qt::Key_Up}, 0, 0},
        {"down from the last", 3, {Qt::Key_Down, Qt::Key_End}, 3, 0},
    };
    for (const Case& c : cases) {
        ListScreen screen(4);
        ASSERT_TRUE(screen.show()) << c.name;
        screen.rows[static_cast<std::size_t>(c.start)]->set_selected(true);
        screen.rows[static_cast<std::size_t>(c.start)]->setFocus();
        for (const Qt::Key key : c.keys) {
            // Asks for the focus widget afresh for each key, as the previous key may have moved
            // the focus to another row.
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        EXPECT_EQ(screen.chosen(), c.chosen) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), screen.rows[static_cast<std::size_t>(c.chosen)]) << c.name;
        EXPECT_EQ(screen.clicks, c.clicks) << c.name;
        EXPECT_TRUE(screen.dialog.isVisible()) << c.name;
    }
}

TEST_F(RowsTest, SpaceChoosesTheRowAndReturnPressesTheDialogsDefaultButton)
{
    ListScreen screen(3);
    ASSERT_TRUE(screen.show());
    // Nothing chosen: Tab reaches the first row, Space chooses it.
    screen.before->setFocus();
    QTest::keyClick(screen.before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), screen.rows[0]);
    QTest::keyClick(screen.rows[0], Qt::Key_Space);
    EXPECT_EQ(screen.chosen(), 0);
    EXPECT_TRUE(screen.dialog.isVisible());
    // The keypad's Enter and Return both go on to the dialog.
    QTest::keyClick(screen.rows[0], Qt::Key_Enter, Qt::KeypadModifier);
    // A new QDialog's result is 0, which is Rejected, so Accepted here comes from the OK button's
    // connection to accept(), which also hides the dialog.
    EXPECT_EQ(screen.dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(screen.dialog.isVisible());
    EXPECT_EQ(screen.clicks, 1);

    ListScreen again(3);
    ASSERT_TRUE(again.show());
    again.rows[2]->setFocus();
    QTest::keyClick(again.rows[2], Qt::Key_Return);
    EXPECT_EQ(again.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(again.clicks, 0);
}

TEST_F(RowsTest, TabStopsAtTheChosenRowOfAListAndSkipsTheRest)
{
    ListScreen screen(5);
    ASSERT_TRUE(screen.show());
    screen.rows[3]->set_selected(true);
    // One Tab stop in the list: the chosen row; the rest the mouse and the
    // arrows reach.
    for (std::size_t i = 0; i < screen.rows.size(); ++i) {
        // StrongFocus includes both TabFocus and ClickFocus, while Tab skips a widget with
        // ClickFocus alone. Only set_selected() has run here, so the change of policy comes from
        // it and not from a click.
        EXPECT_EQ(screen.rows[i]->focusPolicy(), i == 3 ? Qt::StrongFocus : Qt::ClickFocus) << i;
    }
    screen.before->setFocus();
    QTest::keyClick(screen.before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen.rows[3]);
    QTest::keyClick(screen.rows[3], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen.ok);
    QTest::keyClick(screen.ok, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), screen.rows[3]);
    // The stop follows the choice.
    QTest::keyClick(screen.rows[3], Qt::Key_Up);
    EXPECT_EQ(screen.rows[2]->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(screen.rows[3]->focusPolicy(), Qt::ClickFocus);
    // A hidden or disabled row is passed over.
    screen.rows[1]->hide();
    // With row 1 hidden and row 0 disabled nothing above row 2 can be reached, so Up and Home both
    // leave the choice where it is.
    screen.rows[0]->setEnabled(false);
    QTest::keyClick(screen.rows[2], Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), screen.rows[2]);
    EXPECT_EQ(screen.chosen(), 2);
    QTest::keyClick(screen.rows[2], Qt::Key_Home);
    EXPECT_EQ(screen.chosen(), 2);
}

TEST_F(RowsTest, TheRowTheKeysMoveToIsScrolledIntoView)
{
    ListScreen screen(30, 300);
    ASSERT_TRUE(screen.show());
    screen.rows[0]->set_selected(true);
    screen.rows[0]->setFocus();
    QTest::keyClick(screen.rows[0], Qt::Key_End);
    auto* area = screen.column.frame->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // The list's own scroller never takes the keyboard: the rows do.
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
    const QRect seen = area->viewport()->rect();
    // The row's rectangle in the viewport's coordinates, so it moves as the list scrolls while
    // seen stays the same. That lets seen serve again after Home, with only the row's position
    // measured anew.
    const QRect last(screen.rows.back()->mapTo(area->viewport(), QPoint(0, 0)), screen.rows.back()->size());
    EXPECT_TRUE(seen.contains(last)) << last.y() << " of " << seen.height();
    QTest::keyClick(screen.rows.back(), Qt::Key_Home);
    const QRect first(screen.rows.front()->mapTo(area->viewport(), QPoint(0, 0)), screen.rows.front()->size());
    EXPECT_TRUE(seen.contains(first)) << first.y();
}

TEST_F(RowsTest, TheReadingOrderPutsARebuiltListBackInItsPlace)
{
    QDialog dialog;
    auto* box = new QVBoxLayout(&dialog);
    auto* top = new QPushButton(QStringLiteral("Top"));
    box->addWidget(top);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    box->addWidget(list);
    auto* bottom = new QPushButton(QStringLiteral("Bottom"));
    box->addWidget(bottom);
    // A row made after the bottom button comes after it in Qt's own order.
    auto* row = new KeyedRow;
    // Laid out between the two buttons but added after both, so its place on screen and its place
    // in the focus chain differ until follow_reading_order() runs.
    rows->addWidget(row);
    auto* inner = new QDialog(&dialog);  // a window of its own: left out
    new QPushButton(QStringLiteral("Inner"), inner);
    auto* quiet = new QLabel(QStringLiteral("takes no focus"));
    rows->addWidget(quiet);
    // The next widget Tab stops at.
    const auto after = [](QWidget* widget) {
        // The chain is a ring, so the loop ends as long as one widget in it takes Tab; widgets
        // without TabFocus, such as the label, are stepped over. It reads the chain directly, so
        // the dialog needn't be shown.
        do {
            widget = widget->nextInFocusChain();
        } while (!(widget->focusPolicy() & Qt::TabFocus));
        return widget;
    };
    EXPECT_EQ(after(top), bottom);
    follow_reading_order(&dialog);
    EXPECT_EQ(after(top), row);
    EXPECT_EQ(after(row), bottom);
}

TEST_F(RowsTest, EachLookDrawsItsFrameChosenAndNot)
{
    struct Case {
        RowLook look;
        QString chosen;
        QString rest;
    };
    // Where the keyboard rests, a row not chosen shows its hover look (a
    // quiet card, which has none, the accent's edge), a chosen one NAVY.
    const QString navy_edge = QStringLiteral(" QFrame#R:focus { border-color: #14395B; }");
    // Bar and QuietCard have a 1.5px border in both states, transparent at rest, so being chosen
    // doesn't alter its width; Card goes from 1px to 1.5px. Bar fills with the accent itself and
    // not with the tint. Where %1 stands twice, one arg() call fills both places.
    const Case cases[] = {
        {RowLook::Card,
         QStringLiteral("QFrame#R { background: #E6F4F1; border: 1.5px solid #12776B; border-radius: 8px; }") +
             navy_edge,
         QStringLiteral("QFrame#R { background: %1; border: 1px solid %2; border-radius: 8px; } "
                        "QFrame#R:hover { border-color: #12776B; } QFrame#R:focus { border-color: #12776B; }")
             .arg(WHITE, BORDER)},
        {RowLook::QuietCard,
         QStringLiteral("QFrame#R { background: #E6F4F1; border: 1.5px solid #12776B; border-radius: 8px; }") +
             navy_edge,
         QStringLiteral("QFrame#R { background: transparent; border: 1.5px solid transparent; border-radius: 8px; } "
                        "QFrame#R:focus { border-color: #12776B; }")},
        {RowLook::Bar,
         QStringLiteral("QFrame#R { background: #12776B; border: 1.5px solid transparent; border-radius: 6px; }") +
             navy_edge,
         QStringLiteral("QFrame#R { background: transparent; border: 1.5px solid transparent; border-radius: 6px; } "
                        "QFrame#R:hover { background: %1; } QFrame#R:focus { background: %1; }")
             .arg(BG)},
    };
    for (const Case& c : cases) {
        // The name given here becomes the object name, and the QFrame#R selectors match on it, so
        // the rules don't reach other frames inside the row.
        SelectableRow row(QStringLiteral("R"), c.look, TEAL, TEAL_TINT);
        EXPECT_EQ(row.objectName(), "R");
        row.set_selected(false);
        EXPECT_FALSE(row.is_selected());
        EXPECT_EQ(row.styleSheet(), c.rest);
        row.set_selected(true);
        EXPECT_TRUE(row.is_selected());
        EXPECT_EQ(row.styleSheet(), c.chosen);
    }
}

TEST_F(RowsTest, LabelsAndGlyphsFollowTheSelection)
{
    SelectableRow row(QStringLiteral("R"), RowLook::Bar, BLUE);
    auto* title = new QLabel(QStringLiteral("KN values"), &row);
    auto* glyph = new QLabel(&row);
    glyph->setFixedSize(14, 14);
    // The first pair is the look at rest, the second the look when selected; shade_glyph() takes
    // its two in the same order.
    row.shade_label(title, {INK, sans(13)}, {WHITE, sans(13, QFont::DemiBold)});
    row.shade_glyph(glyph, {"table", MUTED, 14, 1.4}, {"tick", WHITE, 14});

    row.set_selected(true);
    EXPECT_EQ(title->styleSheet(), QStringLiteral("color: %1; background: transparent;").arg(WHITE));
    EXPECT_EQ(title->font().weight(), QFont::DemiBold);
    const QImage chosen = glyph->pixmap().toImage();
    EXPECT_FALSE(chosen.isNull());

    row.set_selected(false);
    EXPECT_EQ(title->styleSheet(), QStringLiteral("color: %1; background: transparent;").arg(INK));
    EXPECT_EQ(title->font().weight(), QFont::Normal);
    EXPECT_NE(glyph->pixmap().toImage(), chosen);
}

TEST_F(RowsTest, AColumnWithAnEyebrowPadsItsListAndEndsInItsNote)
{
    // The paddings are given as top, right, bottom, left, while QMargins takes left, top, right,
    // bottom: {14, 16, 12, 10} has to come out as QMargins(10, 14, 16, 12). With an eyebrow they
    // sit on the frame's layout, not on the list's.
    const ListColumn column =
        list_column({QStringLiteral("Book"), BG, 380, ListHead::Eyebrow, QStringLiteral("Data book"), {14, 16, 12, 10},
                     8, QStringLiteral("A note.")});
    EXPECT_EQ(column.frame->objectName(), "BookColumn");
    EXPECT_EQ(column.frame->width(), 380);
    EXPECT_EQ(column.count, nullptr);
    EXPECT_EQ(column.heading->text(), "DATA BOOK");
    EXPECT_EQ(column.frame->layout()->contentsMargins(), QMargins(10, 14, 16, 12));
    EXPECT_EQ(column.rows->spacing(), 8);
    EXPECT_EQ(column.rows->parentWidget()->objectName(), "BookList");

    // Rows go before the closing stretch, in the order added.
    auto* first = new QLabel(QStringLiteral("one"));
    auto* second = new QLabel(QStringLiteral("two"));
    add_row(column, first);
    add_row(column, second);
    // Two rows and the stretch. spacerItem() is null for a widget's item, so the last check shows
    // that the stretch stayed at the end.
    ASSERT_EQ(column.rows->count(), 3);
    EXPECT_EQ(column.rows->itemAt(0)->widget(), first);
    EXPECT_EQ(column.rows->itemAt(1)->widget(), second);
    EXPECT_NE(column.rows->itemAt(2)->spacerItem(), nullptr);

    QStringList texts;
    for (const QLabel* label : column.frame->findChildren<QLabel*>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains("A note.")) << texts.join("|").toStdString();
    delete column.frame;
}

TEST_F(RowsTest, AColumnWithAHeadStripCountsInIt)
{
    const ListColumn column = list_column({QStringLiteral("Term"), WHITE, 280, ListHead::Strip, QStringLiteral("Terms")});
    ASSERT_NE(column.count, nullptr);
    const auto* head = column.frame->findChild<QFrame*>(QStringLiteral("TermHead"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->height(), RAIL_HEADER_H);
    EXPECT_EQ(column.heading->parentWidget(), head);
    EXPECT_EQ(column.count->parentWidget(), head);
    // The frame keeps only one pixel free, on the right; with a strip the padding belongs to the
    // list, 8 on each side when none is given.
    EXPECT_EQ(column.frame->layout()->contentsMargins(), QMargins(0, 0, 1, 0));
    EXPECT_EQ(column.rows->contentsMargins(), QMargins(8, 8, 8, 8));
    // No note: the list is the column's last piece.
    EXPECT_EQ(column.frame->findChildren<QScrollArea*>().size(), 1);
    EXPECT_EQ(column.frame->layout()->count(), 2);
    delete column.frame;
}

TEST_F(RowsTest, AColumnWithItsHeadingInTheListScrollsItWithTheRows)
{
    const ListColumn column = list_column(
        {QStringLiteral("Guide"), BG, 250, ListHead::InList, QStringLiteral("Contents"), {16, 14, 12, 10}, 4});
    EXPECT_EQ(column.count, nullptr);
    EXPECT_EQ(column.rows->itemAt(0)->widget(), column.heading);
    // The paddings turn round as they do for an eyebrow, {16, 14, 12, 10} becoming QMargins(10,
    // 16, 14, 12), but here they are on the list's layout, around heading and rows alike.
    EXPECT_EQ(column.rows->contentsMargins(), QMargins(10, 16, 14, 12));
    auto* row = new QLabel(QStringLiteral("one"));
    add_row(column, row);
    // The heading, its gap, the row, the closing stretch.
    ASSERT_EQ(column.rows->count(), 4);
    EXPECT_EQ(column.rows->itemAt(2)->widget(), row);
    delete column.frame;
}

TEST_F(RowsTest, AColumnWithAViewOfItsOwnHoldsItEdgeToEdgeAboveItsFoot)
{
    auto* tree = new QTreeWidget;
    auto* foot = new QHBoxLayout;
    auto* words = new QLabel(QStringLiteral("40 chapters"));
    foot->addWidget(words);
    const ListColumn column = list_column({.stem = QStringLiteral("Chapters"),
                                           .ground = WHITE,
                                           .width = 344,
                                           .head = ListHead::None,
                                           .view = tree,
                                           .foot = foot});
    EXPECT_EQ(column.frame->objectName(), "ChaptersColumn");
    EXPECT_EQ(column.frame->width(), 344);
    // No list of rows, no heading, no scroller of the column's own.
    EXPECT_EQ(column.rows, nullptr);
    EXPECT_EQ(column.heading, nullptr);
    EXPECT_EQ(column.count, nullptr);
    EXPECT_EQ(column.frame->findChild<QWidget*>(QStringLiteral("ChaptersList")), nullptr);
    auto* box = qobject_cast<QVBoxLayout*>(column.frame->layout());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 1, 0));
    EXPECT_EQ(box->spacing(), 0);
    // The view taking the height, a rule, the foot.
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemAt(0)->widget(), tree);
    EXPECT_EQ(box->stretch(0), 1);
    EXPECT_NE(qobject_cast<QFrame*>(box->itemAt(1)->widget()), nullptr);
    EXPECT_EQ(box->itemAt(2)->layout(), foot);
    // The tree and the label were made without a parent. Adding the view and the foot's layout to
    // the column hands them to its frame, so the delete below frees them and the test must not.
    EXPECT_EQ(tree->parentWidget(), column.frame);
    EXPECT_EQ(words->parentWidget(), column.frame);
    delete column.frame;
}

}  // namespace
