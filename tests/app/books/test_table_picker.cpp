// The table picker on the shipped books: opening on a given book and table,
// switching books, the preview's chips, notes and errata card, the full
// table window, the keyboard's way through it and the ways the dialog ends.
#include "app/fixtures/application.h"

#include "app/books/table_grid.h"
#include "app/books/table_picker.h"
#include "app/kit/widgets.h"

#include "stability/tables/table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using namespace app;

// Reads the chip labels in layout order, so callers can check chips by position. An item that
// holds no widget, or a widget that is not a QLabel, casts to null and is left out, which keeps
// spacing out of the count.
QStringList chip_texts(const TablePicker& picker)
{
    QStringList out;
    for (int i = 0; i < picker.chip_row->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(picker.chip_row->itemAt(i)->widget())) {
            out.push_back(label->text());
        }
    }
    return out;
}

// Collects every selected row rather than stopping at the first. Comparing the result with a
// one-element vector therefore proves two things: the expected row is selected, and no other row
// still is.
std::vector<QString> selected_rows(const TablePicker& picker)
{
    std::vector<QString> out;
    for (const auto& [name, row] : picker.table_rows) {
        if (row->is_selected()) {
            out.push_back(name);
        }
    }
    return out;
}

/// A press and release of `button` in the middle of the widget.
void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    // sendEvent delivers before it returns, so a test can check the picker's state straight after
    // a click without running the event loop. It does not take ownership, which is why the events
    // can live on the stack.
    QApplication::sendEvent(widget, &press);
    // On release the button that changed is still named, but the set of buttons held is empty, as
    // Qt reports a real release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Sends the key straight to the given widget, whichever widget has the focus, so the window need
// not be active. Tests that follow the focus use key() instead.
void press_key(QWidget* widget, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

class Picker : public ::testing::Test {
protected:
    // A QApplication must exist before any widget is constructed, so this runs ahead of each test
    // body.
    void SetUp() override { test_app::application(); }
};

TEST_F(Picker, OpensOnTheBookAndTableItIsGiven)
{
    TablePicker picker("B", QString("shipB_kn_values"));
    EXPECT_EQ(picker.windowTitle(), "Insert ship data table");
    EXPECT_STREQ(picker.metaObject()->className(), "app::TablePicker");
    EXPECT_EQ(picker.chosen_book, "B");
    // value_or turns a missing choice into an empty string, so having no table chosen shows up as
    // an ordinary mismatch.
    EXPECT_EQ(picker.chosen_table.value_or(""), "shipB_kn_values");
    EXPECT_TRUE(picker.book_cards.at("B")->is_selected());
    EXPECT_FALSE(picker.book_cards.at("A")->is_selected());
    EXPECT_EQ(picker.tables_eyebrow->text(), "TABLES IN SHIP B");
    const int count = static_cast<int>(tables_in("B").size());
    // arg() replaces every occurrence of the marker, so one argument fills both places: 2 tables
    // give "2 of 2".
    EXPECT_EQ(picker.tables_count->text(), QString("%1 of %1").arg(count));
    EXPECT_EQ(selected_rows(picker), std::vector<QString>{"shipB_kn_values"});
    EXPECT_EQ(picker.preview_title->text(), "KN values");
    EXPECT_EQ(picker.provenance->text(),
              "MCA-QS Book A - Ship B  \u00b7  Chief Mate examination book  \u00b7  values as printed");
    ASSERT_NE(picker.model, nullptr);
    // Compares pointers: the grid must show the picker's own model, not another one with equal
    // contents.
    EXPECT_EQ(picker.grid->table_model(), picker.model);
    EXPECT_EQ(picker.model->table()->name(), "shipB_kn_values");
    EXPECT_TRUE(picker.insert_button->isEnabled());
    // Return in a dialog presses the default button, and the tests that insert with Return depend
    // on this.
    EXPECT_TRUE(picker.insert_button->isDefault());
}

TEST_F(Picker, AnUnknownKeyOrTableOpensOnBookAAndItsFirstTable)
{
    // Three ways to miss: a key no book has, a key in the wrong case, and a real book paired with
    // another book's table. In the last the book stands and only the table falls back, so the
    // table's name does not pull the picker over to Ship B.
    for (const auto& [book, table] : std::vector<std::pair<QString, std::optional<QString>>>{
             {"C", std::nullopt}, {"a", std::nullopt}, {"A", QString("shipB_kn_values")}}) {
        TablePicker picker(book, table);
        EXPECT_EQ(picker.chosen_book, "A") << book.toStdString();
        EXPECT_TRUE(picker.book_cards.at("A")->is_selected());
        EXPECT_EQ(picker.chosen_table.value_or(""), "shipA_hydrostatics");
        EXPECT_EQ(picker.tables_eyebrow->text(), "TABLES IN SHIP A");
    }
}

TEST_F(Picker, TheGrainTablesSayTheyAreFormedFromTheShipsOwnCurves)
{
    // Two tables carry the special wording; the third, from the same book, shows that the wording
    // goes by table and not by book.
    for (const auto& [table, words] : std::vector<std::pair<QString, QString>>{
             {"shipA_grain_max_permissible_heeling_moments", "formed from the ship\u2019s own curves"},
             {"shipA_grain_max_vcg", "formed from the ship\u2019s own curves"},
             {"shipA_max_kg_imo", "values as printed"}}) {
        TablePicker picker("A", table);
        EXPECT_EQ(picker.chosen_table.value_or(""), table);
        // The separator is part of the expected ending, so the words must make up the whole last
        // part of the line.
        EXPECT_TRUE(picker.provenance->text().endsWith(QStringLiteral("\u00b7  ") + words))
            << picker.provenance->text().toStdString();
    }
}

TEST_F(Picker, ChoosingAnotherBookPreviewsItsFirstTable)
{
    TablePicker picker("A", QString("shipA_max_kg_imo"));
    EXPECT_EQ(picker.chosen_table.value_or(""), "shipA_max_kg_imo");
    // No table is named here, so the new book's first one has to be chosen and the table chosen in
    // Ship A must not linger.
    picker.select_book("oow");
    EXPECT_EQ(picker.chosen_book, "oow");
    EXPECT_EQ(picker.tables_eyebrow->text(), "TABLES IN THE OOW PAIR");
    EXPECT_EQ(picker.tables_count->text(), "2 of 2");
    EXPECT_EQ(picker.chosen_table.value_or(""), "dududeraz_hydrostatics");
    EXPECT_EQ(picker.provenance->text(),
              "OOW Hydrostatic Particulars  \u00b7  College tables, not an examination book  \u00b7  values as printed");
    // A click on a card and on a row.
    click(picker.book_cards.at("B"));
    EXPECT_EQ(picker.chosen_book, "B");
    EXPECT_EQ(picker.chosen_table.value_or(""), "shipB_hydrostatics");
    // The row is looked up only after the book has changed, because table_rows holds the rows of
    // the chosen book and a pointer taken earlier would belong to the replaced list.
    click(picker.table_rows.at("shipB_kn_values"));
    EXPECT_EQ(picker.chosen_table.value_or(""), "shipB_kn_values");
    EXPECT_EQ(selected_rows(picker), std::vector<QString>{"shipB_kn_values"});
    // A right click is not a choice.
    click(picker.table_rows.at("shipB_hydrostatics"), Qt::RightButton);
    EXPECT_EQ(picker.chosen_table.value_or(""), "shipB_kn_values");
}

TEST_F(Picker, TheBookCardsCountTheirTablesAndMarkTheTeachingSheets)
{
    TablePicker picker;
    ASSERT_EQ(picker.book_cards.size(), 5u);
    // findChildren searches at every depth, so labels in nested widgets are found too. The checks
    // use contains() and so do not depend on the order of the labels.
    auto texts = [](QWidget* card) {
        QStringList out;
        for (QLabel* label : card->findChildren<QLabel*>()) {
            out.push_back(label->text());
        }
        return out;
    };
    const QStringList a = texts(picker.book_cards.at("A"));
    EXPECT_TRUE(a.contains("MCA-QS Book A - Ship A"));
    EXPECT_TRUE(a.contains(QString("Chief Mate examination book - %1 tables").arg(tables_in("A").size())));
    EXPECT_FALSE(a.contains("Teaching only"));
    const QStringList oow = texts(picker.book_cards.at("oow"));
    EXPECT_TRUE(oow.contains("Teaching only"));
    EXPECT_TRUE(oow.contains("OOW exam tables - MV Dududeraz, MV Virovodazi"));
}

TEST_F(Picker, APreviewWithErrataShowsTheCardAndCentresTheFirstFlaggedRow)
{
    TablePicker picker("B", QString("shipB_kn_values"));
    // isVisible() is true only once the window itself is shown, and the viewport height and scroll
    // range used below need a finished layout. Showing the picker and processing events provides
    // both.
    picker.show();
    QApplication::processEvents();
    // Flags count cells and flagged rows count distinct rows, so the two differ: 9 flags on 4 rows
    // means at least one row carries three or more.
    const int flags = picker.model->flag_count();
    const int rows = static_cast<int>(picker.model->flagged_rows().size());
    ASSERT_EQ(flags, 9);
    ASSERT_EQ(rows, 4);
    EXPECT_TRUE(picker.errata_card->isVisible());
    EXPECT_EQ(picker.errata_detail->text(), "9 flagged values in this table, on 4 rows.");
    const int total = picker.model->rowCount();
    EXPECT_TRUE(picker.footer_provenance->text().endsWith(
        QString("%1 rows read  \u00b7  checked against the printed book, 9 flagged values  \u00b7  verified").arg(total)));
    EXPECT_TRUE(picker.footer_provenance->text().startsWith("From MCA-QS Book A - Ship B, KN values  \u00b7  "));
    // The first flagged row stands in the middle of the grid.
    const int first = picker.model->flagged_rows().front();
    const QRect row = picker.grid->visualRect(picker.model->index(first, 0));
    const int middle = picker.grid->viewport()->height() / 2;
    // A scroll value above zero shows that the grid really moved, and that the row is not central
    // merely because of where it lies in an unscrolled table.
    EXPECT_GT(picker.grid->verticalScrollBar()->value(), 0);
    // visualRect is in viewport coordinates, the same as the middle. In a viewport 400 pixels high
    // the middle is 200, so a row centred anywhere from 174 to 226 passes.
    EXPECT_LE(std::abs(row.center().y() - middle), 26);

    // The same picker goes on to a table without flags, so the card and the scroll position left
    // by the previous table must both be reset.
    picker.select_table("shipB_hydrostatics");
    EXPECT_FALSE(picker.errata_card->isVisible());
    EXPECT_EQ(picker.grid->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(picker.footer_provenance->text().endsWith(
        "checked against the printed book, no flagged values  \u00b7  verified"));
    EXPECT_EQ(picker.rows_note->text(), QString("All %1 printed rows shown").arg(picker.model->rowCount()));
}

TEST_F(Picker, TheChipsAreCountsAndTheRangeWhereTheArgumentIsNumeric)
{
    TablePicker picker("A", QString("shipA_hydrostatics"));
    const auto table = picker.model->table();
    const QStringList chips = chip_texts(picker);
    // Stops the test here if a chip is missing, since the lines below index the list up to 2.
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips.at(0), QString("%1 rows").arg(table->size()));
    EXPECT_EQ(chips.at(1), QString("%1 columns").arg(table->columns().size()));
    EXPECT_EQ(chips.at(2), printed_range_text(*table));
    EXPECT_TRUE(chips.at(2).startsWith("Draught "));
    auto* chip = qobject_cast<QLabel*>(picker.chip_row->itemAt(0)->widget());
    EXPECT_EQ(chip->height(), 20);

    // With no numeric range to show, the third chip is absent rather than empty, leaving the two
    // counts.
    picker.select_table("shipA_principal_dimensions");
    EXPECT_EQ(chip_texts(picker).size(), 2);
}

TEST_F(Picker, InsertHandsBackTheChoiceAndEndsAccepted)
{
    TablePicker picker("A", QString("shipA_kn_values"));
    std::vector<std::pair<QString, QString>> chosen;
    QObject::connect(&picker, &TablePicker::tableChosen,
                     [&](const QString& book, const QString& table) { chosen.emplace_back(book, table); });
    // exec() blocks, so the key press is queued first and runs once the dialog's event loop
    // starts. It goes to the dialog itself, which passes Return on to its default button.
    QTimer::singleShot(0, &picker, [&] {
        press_key(&picker, Qt::Key_Return);
    });
    // Should Return press another button, the test ends rather than hangs.
    QTimer::singleShot(3000, &picker, [&] {
        // A second modal window would run its own event loop above the picker's, so it is closed
        // first; otherwise rejecting the picker could not let exec() return. When Return works,
        // the picker is destroyed before the three seconds are up, and as the timer's context
        // object it takes the timer with it.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &picker) {
            modal->close();
        }
        picker.reject();
    });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), (std::pair<QString, QString>{"A", "shipA_kn_values"}));
}

/// A key as the window system delivers it, to whatever holds the keyboard.
void key(Qt::Key key)
{
    // The target is looked up on each call because the previous key may have moved the focus.
    QTest::keyClick(QApplication::focusWidget(), key);
    QTest::qWait(0);  // lets the rows that were replaced go
}

TEST_F(Picker, TheKeyboardChoosesABookAndATableAndReturnInsertsIt)
{
    TablePicker picker("A", QString("shipA_kn_values"));
    std::vector<std::pair<QString, QString>> chosen;
    QObject::connect(&picker, &TablePicker::tableChosen,
                     [&](const QString& book, const QString& table) { chosen.emplace_back(book, table); });
    picker.show();
    picker.activateWindow();
    // Without an active window the application has no focus widget, and each step below reads or
    // types into that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    // Reading order: the close button, the chosen book, the chosen table,
    // then the footer's two buttons; the grid is passed over.
    EXPECT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget())->toolTip(), "Close without inserting a table");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker.book_cards.at("A"));
    // One Tab leads from the chosen book to the chosen table, without stopping at the other cards
    // or rows. Inside each list the arrow keys do the moving.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker.table_rows.at("shipA_kn_values"));
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker.open_button);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker.insert_button);
    // Three steps back from the insert button: the open button, the table row, then the book card.
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), picker.book_cards.at("A"));

    // Down to Ship B, whose first table is chosen; on into its tables.
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), picker.book_cards.at("B"));
    EXPECT_EQ(picker.chosen_book, "B");
    const QStringList names = tables_in("B");
    // Two presses of Down from the first row end on index 2, so the book needs at least three
    // tables.
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(picker.chosen_table.value_or(""), names.front());
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker.table_rows.at(names.front()));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(picker.chosen_table.value_or(""), names.at(2));
    EXPECT_EQ(picker.model->table()->name(), names.at(2).toStdString());
    EXPECT_EQ(selected_rows(picker), std::vector<QString>{names.at(2)});
    // End chooses the last row and Up the one before it: with seven tables, index 6 and then index
    // 5.
    key(Qt::Key_End);
    EXPECT_EQ(picker.chosen_table.value_or(""), names.back());
    key(Qt::Key_Up);
    EXPECT_EQ(picker.chosen_table.value_or(""), names.at(names.size() - 2));

    // Return is pressed while a table row has the focus and must still insert. The picker was
    // shown without exec(), so the outcome is read from result(). A single entry in chosen also
    // shows that moving through the lists does not emit tableChosen.
    key(Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), (std::pair<QString, QString>{"B", names.at(names.size() - 2)}));
}

TEST_F(Picker, TheCloseButtonAndEscapeReject)
{
    {
        TablePicker picker;
        int chosen = 0;
        QObject::connect(&picker, &TablePicker::tableChosen, [&] { ++chosen; });
        QTimer::singleShot(0, &picker, [&] {
            // The close button is recognised by its tooltip, the same text the keyboard test
            // expects on the first focused button.
            for (QPushButton* button : picker.findChildren<QPushButton*>()) {
                if (button->toolTip() == "Close without inserting a table") {
                    button->click();
                }
            }
        });
        EXPECT_EQ(picker.exec(), QDialog::Rejected);
        EXPECT_EQ(chosen, 0);
    }
    {
        TablePicker picker;
        QTimer::singleShot(0, &picker, [&] { press_key(&picker, Qt::Key_Escape); });
        EXPECT_EQ(picker.exec(), QDialog::Rejected);
    }
}

TEST_F(Picker, OpensAtItsSizeWithinTheScreenButNeverBelowItsMinimum)
{
    TablePicker picker("B", QString("shipB_kn_values"));
    // The order matters: the size is cut to the room first and raised to the minimum last, so the
    // minimum wins. Room of 1200 by 700 gives 1200 by 700, while room of 1000 by 600 gives 1100 by
    // 660.
    EXPECT_EQ(picker.size(), QSize(1320, 820).boundedTo(room_for_window(&picker)).expandedTo(QSize(1100, 660)));
}

TEST_F(Picker, TheFullTableOpensOverThePickerAndLeavesItsChoice)
{
    TablePicker picker("B", QString("shipB_kn_values"));
    // Kept so that the end of the test can show the picker still holds the same model, not a
    // rebuilt one.
    TableModel* preview = picker.model;
    QString title;
    // No table has -1 rows, so if the lambda finds no single grid with a model, the row comparison
    // below fails.
    int rows = -1;
    QSize size;
    QSize room;
    // open_full_table() does not return until its window closes, so the window is inspected from a
    // queued call. What it finds is copied into locals for checking afterwards.
    QTimer::singleShot(0, &picker, [&] {
        auto* full = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT inside a lambda leaves only the lambda, not the test; the checks after
        // the call then fail on the untouched locals.
        ASSERT_NE(full, nullptr);
        title = full->windowTitle();
        size = full->size();
        room = room_for_window(full);
        const auto views = full->findChildren<TableView*>();
        if (views.size() == 1 && views.front()->table_model()) {
            rows = views.front()->table_model()->rowCount();
        }
        for (QPushButton* button : full->findChildren<QPushButton*>()) {
            if (button->text() == "Close") {
                button->click();
            }
        }
    });
    picker.open_full_table();
    EXPECT_EQ(title, "MCA-QS Book A - Ship B  KN values");
    // No larger than the screen, and it has no minimum.
    EXPECT_EQ(size, QSize(1180, 820).boundedTo(room));
    EXPECT_EQ(rows, preview->rowCount());
    EXPECT_EQ(picker.model, preview);
    EXPECT_EQ(picker.chosen_book, "B");
    EXPECT_EQ(picker.chosen_table.value_or(""), "shipB_kn_values");
}

}  // namespace
