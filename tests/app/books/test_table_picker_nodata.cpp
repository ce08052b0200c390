// Without a data folder the data layer cannot list a book's tables: the
// picker still opens, with empty books and nothing to insert.
#include "app/fixtures/application.h"

#include "app/books/table_picker.h"

#include "stability/tables/store.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace {

TEST(PickerWithoutData, OpensOnEmptyBooks)
{
    testsupport::TempDir parent;
    stability::set_data_dir(parent.path() / "missing");
    test_app::application();
    app::TablePicker picker("B", QString("shipB_kn_values"));
    EXPECT_EQ(picker.chosen_book, "B");
    EXPECT_FALSE(picker.chosen_table.has_value());
    EXPECT_EQ(picker.tables_count->text(), "0 of 0");
    EXPECT_FALSE(picker.insert_button->isEnabled());
    EXPECT_EQ(picker.book_cards.size(), 5u);
    bool counted = false;
    for (QLabel* label : picker.book_cards.at("A")->findChildren<QLabel*>()) {
        counted = counted || label->text() == "Chief Mate examination book - 0 tables";
    }
    EXPECT_TRUE(counted);
}

}  // namespace
