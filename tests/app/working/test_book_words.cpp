// The words naming the data books and their tables.
#include "app/working/book_words.h"
#include "app/working/working.h"

#include <gtest/gtest.h>

#include <QString>

#include <string_view>
#include <vector>

namespace {

using namespace app;

TEST(BookWords, NameTheFiveBooksInThePickersOrder)
{
    // Turned into string_views so that the keys are compared by their characters. The parentheses
    // round the expected list are needed because the macro would otherwise split it at its commas.
    EXPECT_EQ(std::vector<std::string_view>(BOOK_ORDER.begin(), BOOK_ORDER.end()),
              (std::vector<std::string_view>{"A", "B", "oow", "dududeraz", "virovodazi"}));
    // An ASSERT, because the loop below indexes BOOK_WORDS with positions counted from BOOK_ORDER
    // and could run past the end if the sizes differed.
    ASSERT_EQ(BOOK_WORDS.size(), BOOK_ORDER.size());
    for (std::size_t i = 0; i < BOOK_ORDER.size(); ++i) {
        // The two tables are matched by position, so adding or moving a book means changing both
        // in the same way.
        EXPECT_STREQ(BOOK_WORDS[i].key, BOOK_ORDER[i]);
    }
    EXPECT_EQ(book_display_name("A"), "MCA-QS Book A - Ship A");
    EXPECT_EQ(book_display_name("B"), "MCA-QS Book A - Ship B");
    EXPECT_EQ(book_display_name("oow"), "OOW Hydrostatic Particulars");
    EXPECT_EQ(book_display_name("dududeraz"), "MV Dududeraz");
    EXPECT_EQ(book_display_name("virovodazi"), "MV Virovodazi");
    EXPECT_EQ(book_short("oow"), "the OOW pair");
    EXPECT_EQ(book_kind("B"), "Chief Mate examination book");
    EXPECT_EQ(book_kind("virovodazi"), "College tables, not an examination book");
}

TEST(BookWords, AKeyOutsideTheFiveGoesToTheDataLayerThenToItself)
{
    // Not a key of the book words (they compare exactly), but an alias the
    // data layer knows.
    EXPECT_EQ(book_display_name("ship a"), "Ship A");
    // Case decides the path: "A" is a key and gives "MCA-QS Book A - Ship A", while "a" is not and
    // gives the data layer's shorter "Ship A".
    EXPECT_EQ(book_display_name("a"), "Ship A");
    EXPECT_EQ(book_short("Ship B"), "Ship B");
    // The kind does not fall back as the names do: a key outside the five gives an empty text,
    // even for a known alias.
    EXPECT_EQ(book_kind("ship a"), "");
    EXPECT_EQ(book_display_name("no such book"), "no such book");
    EXPECT_EQ(book_short("no such book"), "no such book");
    EXPECT_EQ(book_display_name(""), "");
}

TEST(BookWords, DetailCarriesTheCountWhereItHasAPlace)
{
    EXPECT_EQ(book_detail("A", 12), "Chief Mate examination book - 12 tables");
    // The count is put in as it is, with no singular form, so one table reads "1 tables".
    EXPECT_EQ(book_detail("B", 1), "Chief Mate examination book - 1 tables");
    // This book's wording has no place for a number, so the 2 passed in does not appear.
    EXPECT_EQ(book_detail("oow", 2), "OOW exam tables - MV Dududeraz, MV Virovodazi");
    EXPECT_EQ(book_detail("dududeraz", 1), "College table - hydrostatic particulars sheet");
    // Without a kind to put in front, the detail is the count alone, with no leading dash.
    EXPECT_EQ(book_detail("C", 3), "3 tables");
    EXPECT_EQ(book_detail("ship a", 0), "0 tables");
}

TEST(BookWords, TableNamesAreTitlesNeverFileNames)
{
    EXPECT_EQ(table_display_name("shipA_kn_values"), "KN values");
    // The name gives the same title with or without its .csv ending.
    EXPECT_EQ(table_display_name("shipA_kn_values.csv"), "KN values");
    EXPECT_EQ(table_display_name("dududeraz_hydrostatics"), "MV Dududeraz - hydrostatic particulars");
    // A table with no wording of its own takes the title that table_title() makes from its name,
    // and the next check holds that title free of underscores.
    EXPECT_EQ(table_display_name("shipB_hold9_extra"), table_title("shipB_hold9_extra"));
    EXPECT_FALSE(table_display_name("shipB_hold9_extra").contains('_'));
}

}  // namespace
