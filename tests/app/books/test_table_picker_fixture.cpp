// The table picker over a small data folder written here: Ship A with a
// one-row table and a table whose first column is text, Ship B with a
// table carrying three known misprints on two rows and a table file that
// cannot be read, and the college sheets with no tables at all.
#include "app/fixtures/application.h"

#include "app/books/table_grid.h"
#include "app/books/table_picker.h"
#include "app/kit/widgets.h"

#include "stability/tables/store.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace app;

/// The data folder of this executable, fixed before anything reads it.
const testsupport::TempDir& data_folder()
{
    static const testsupport::TempDir folder;
    return folder;
}

class FixtureData : public ::testing::Environment {
public:
    void SetUp() override
    {
        const auto& folder = data_folder();
        // Ship B's KN table: of the data layer's known errata of that
        // table, one falls on the 12.9 m row and two on the 13.2 m row.
        folder.write("shipB_kn_values.csv",
                     "draught_m,kn_40deg_m,kn_30deg_m\n"
                     "12.8,8.720,6.839\n"
                     "12.9,6.556,6.812\n"
                     "13.2,6.457,6.785\n");
        folder.write("shipB_hydrostatics.csv", "");
        folder.write("shipA_hydrostatics.csv",
                     "draught_m,displacement_sw_t,tpc_fw_t_per_cm\n"
                     "10.0,21000,30.2\n"
                     "5.5,11000,\n"
                     "1.6,3000,20.05\n");
        folder.write("shipA_kn_values.csv", "displacement_t,kn_30deg_m\n12000,6.5\n");
        // Every particular the book prints: principal dimensions short of one
        // are refused, and with them every table of the book bounded by them.
        folder.write("shipA_principal_dimensions.csv",
                     "item,value\nlbp,137.5\nbreadth_moulded,20.45\ndepth_moulded,11.8\nsummer_load_draught,8.867\n"
                     "summer_load_displacement,19006\nsummer_deadweight,14576\nsummer_freeboard,2.953\n"
                     "light_displacement,4430\nlight_kg,8.5\nlight_lcg_foap,61.665\nfuel_oil_rd,0.95\n"
                     "diesel_oil_rd,0.85\n");
        stability::set_data_dir(folder.path());
    }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new FixtureData);

void press_key(QWidget* widget, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

class PickerOnFixture : public ::testing::Test {
protected:
    void SetUp() override { test_app::application(); }
};

TEST_F(PickerOnFixture, ThreeFlagsOnTwoRows)
{
    TablePicker picker("B", QString("shipB_kn_values"));
    ASSERT_NE(picker.model, nullptr);
    EXPECT_EQ(picker.model->flag_count(), 3);
    EXPECT_EQ(picker.model->flagged_rows(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(picker.errata_card->isHidden());
    EXPECT_EQ(picker.errata_detail->text(), "3 flagged values in this table, on 2 rows.");
    EXPECT_EQ(picker.footer_provenance->text(),
              "From MCA-QS Book A - Ship B, KN values  \u00b7  3 rows read  \u00b7  checked against the printed "
              "book, 3 flagged values  \u00b7  verified");
}

TEST_F(PickerOnFixture, AOneRowTableSaysSoInTheSingular)
{
    TablePicker picker("A", QString("shipA_kn_values"));
    QStringList chips;
    for (int i = 0; i < picker.chip_row->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(picker.chip_row->itemAt(i)->widget())) {
            chips.push_back(label->text());
        }
    }
    EXPECT_EQ(chips, (QStringList{"1 row", "2 columns", "Displacement 12000 to 12000 t"}));
    EXPECT_EQ(picker.rows_note->text(), "All 1 printed row shown");
    EXPECT_TRUE(picker.errata_card->isHidden());
    EXPECT_EQ(picker.footer_provenance->text(),
              "From MCA-QS Book A - Ship A, KN values  \u00b7  1 rows read  \u00b7  checked against the printed "
              "book, no flagged values  \u00b7  verified");
}

TEST_F(PickerOnFixture, ADescendingTableShowsItsRangeAsPrinted)
{
    TablePicker picker("A");
    ASSERT_EQ(picker.chosen_table.value_or(""), "shipA_hydrostatics");
    ASSERT_NE(picker.model->table(), nullptr);
    EXPECT_EQ(printed_range_text(*picker.model->table()), "Draught 10.000 to 1.600 m");
    // The blank cell of a column that may be blank (the fresh-water TPC) is
    // blank on screen.
    EXPECT_EQ(picker.model->data(picker.model->index(1, 2)).toString(), "");
    EXPECT_EQ(picker.model->data(picker.model->index(1, 0)).toString(), "5.500");
}

TEST_F(PickerOnFixture, ATableTheDataLayerRefusesShowsWhyAndCannotBeInserted)
{
    TablePicker picker("A", QString("shipA_kn_values"));
    TableModel* before = picker.model;
    picker.select_book("B", QString("shipB_hydrostatics"));
    EXPECT_FALSE(picker.chosen_table.has_value());
    EXPECT_TRUE(picker.table_rows.at("shipB_hydrostatics")->is_selected());
    EXPECT_TRUE(picker.refusal->text().contains("the CSV is empty")) << picker.refusal->text().toStdString();
    EXPECT_EQ(picker.preview_title->text(), "Hydrostatic particulars");
    EXPECT_FALSE(picker.insert_button->isEnabled());
    EXPECT_FALSE(picker.open_button->isEnabled());
    EXPECT_TRUE(picker.errata_card->isHidden());
    EXPECT_EQ(picker.grid->table_model(), before);  // the grid is not shown, and nothing was lost
    EXPECT_EQ(picker.shown_table, nullptr);

    // Insert does nothing; Return does not accept either.
    int chosen = 0;
    QObject::connect(&picker, &TablePicker::tableChosen, [&] { ++chosen; });
    picker.accept_choice();
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(picker.result(), 0);
    picker.open_full_table();  // nothing to open: returns at once

    // A readable table of the same book brings everything back.
    picker.select_table("shipB_kn_values");
    EXPECT_EQ(picker.chosen_table.value_or(""), "shipB_kn_values");
    EXPECT_TRUE(picker.insert_button->isEnabled());
    EXPECT_TRUE(picker.refusal->isHidden() || !picker.refusal->isVisibleTo(&picker));
}

TEST_F(PickerOnFixture, ABookWithoutTablesLeavesNothingChosen)
{
    TablePicker picker("B", QString("shipB_kn_values"));
    const QString title_before = picker.preview_title->text();
    picker.select_book("dududeraz");
    EXPECT_EQ(picker.chosen_book, "dududeraz");
    EXPECT_EQ(picker.tables_count->text(), "0 of 0");
    EXPECT_TRUE(picker.table_rows.empty());
    EXPECT_FALSE(picker.chosen_table.has_value());
    EXPECT_FALSE(picker.insert_button->isEnabled());
    EXPECT_FALSE(picker.open_button->isEnabled());
    EXPECT_EQ(picker.preview_title->text(), title_before);  // the preview keeps what it showed

    int chosen = 0;
    QObject::connect(&picker, &TablePicker::tableChosen, [&] { ++chosen; });
    QTimer::singleShot(0, &picker, [&] {
        press_key(&picker, Qt::Key_Return);  // disabled: nothing happens
        picker.insert_button->click();
        QTimer::singleShot(0, &picker, [&] { picker.reject(); });
    });
    EXPECT_EQ(picker.exec(), QDialog::Rejected);
    EXPECT_EQ(chosen, 0);

    // Opening on an empty book chooses nothing either.
    TablePicker empty("oow");
    EXPECT_FALSE(empty.chosen_table.has_value());
    EXPECT_EQ(empty.model, nullptr);
    EXPECT_FALSE(empty.insert_button->isEnabled());
}

}  // namespace
