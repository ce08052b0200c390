// The kit's selectable row and list column: each look's frame chosen and not,
// the labels and glyphs drawn with the state, the three heads of a column, and
// a column holding a view of its own with a foot.
#include "app/fixtures/pieces_app.h"

#include "app/kit/rows.h"
#include "app/kit/theme.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using namespace app;

class RowsTest : public ::testing::Test {
protected:
    void SetUp() override { pieces_test::application(); }
};

TEST_F(RowsTest, EachLookDrawsItsFrameChosenAndNot)
{
    struct Case {
        RowLook look;
        QString chosen;
        QString rest;
    };
    const Case cases[] = {
        {RowLook::Card,
         QStringLiteral("QFrame#R { background: #E6F4F1; border: 1.5px solid #12776B; border-radius: 8px; }"),
         QStringLiteral("QFrame#R { background: %1; border: 1px solid %2; border-radius: 8px; } "
                        "QFrame#R:hover { border-color: #12776B; }")
             .arg(WHITE, BORDER)},
        {RowLook::QuietCard,
         QStringLiteral("QFrame#R { background: #E6F4F1; border: 1.5px solid #12776B; border-radius: 8px; }"),
         QStringLiteral("QFrame#R { background: transparent; border: 1.5px solid transparent; border-radius: 8px; }")},
        {RowLook::Bar, QStringLiteral("QFrame#R { background: #12776B; border-radius: 6px; }"),
         QStringLiteral("QFrame#R { background: transparent; border-radius: 6px; } QFrame#R:hover { background: %1; }")
             .arg(BG)},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(tree->parentWidget(), column.frame);
    EXPECT_EQ(words->parentWidget(), column.frame);
    delete column.frame;
}

}  // namespace
