#pragma once
// The words that name the five data books and their tables on screen: the
// table picker's cards, its preview, the header's book chip and the upload's
// book rows all name a book or a table through these, never by a file name.
//
//   book_display_name("A")           "MCA-QS Book A - Ship A"
//   book_display_name("ship a")      "Ship A"  (the data layer's title)
//   book_short("oow")                "the OOW pair"
//   book_detail("A", 12)             "Chief Mate examination book - 12 tables"
//   book_detail("C", 3)              "3 tables"
//   table_display_name("shipA_kn_values.csv")   "KN values"

#include <QString>

#include <array>

namespace app {

/// The books in the order the picker lists them and the upload offers them
/// (the data layer's own order differs).
inline constexpr std::array<const char*, 5> BOOK_ORDER = {"A", "B", "oow", "dududeraz", "virovodazi"};

/// How one book is named: in full, in short, what kind of book it is, and
/// the line under its name ("%d" stands for its number of tables).
struct BookWords {
    const char* key;
    const char* name;
    const char* short_name;
    const char* kind;
    const char* detail;
};

/// One record per key of BOOK_ORDER, in that order.
extern const std::array<BookWords, 5> BOOK_WORDS;

/// The words of one of the five keys (compared exactly), or null.
const BookWords* book_words(const QString& key);

/// The book's name; for another key the data layer's title of the book it
/// names (key, title or alias, any case), else the key itself.
QString book_display_name(const QString& key);
/// The kind of book; "" for a key not among the five.
QString book_kind(const QString& key);
/// The short name; book_display_name() for a key not among the five.
QString book_short(const QString& key);
/// The line under a book's name, with `count` in place of its "%d"; "%d
/// tables" for a key not among the five.
QString book_detail(const QString& key, int count);
/// The readable title of a table (table_title()); never a file name.
QString table_display_name(const QString& name);

}  // namespace app
