/*
 * Turns a book's key into the words shown for it. Lookups go through one fixed table, searched by
 * book_words(). For a key outside it, the name and short name fall back to the data layer's title
 * and then to the key itself, the kind becomes empty and the detail a plain table count.
 */
#include "app/working/book_words.h"

#include "app/working/working.h"

#include "stability/errors.h"
#include "stability/tables/store.h"

namespace app {

// book_words() hands out pointers into this array, which stay valid for as long as the program
// runs.
const std::array<BookWords, 5> BOOK_WORDS = {{
    {"A", "MCA-QS Book A - Ship A", "Ship A", "Chief Mate examination book",
     "Chief Mate examination book - %d tables"},
    {"B", "MCA-QS Book A - Ship B", "Ship B", "Chief Mate examination book",
     "Chief Mate examination book - %d tables"},
    {"oow", "OOW Hydrostatic Particulars", "the OOW pair", "College tables, not an examination book",
     "OOW exam tables - MV Dududeraz, MV Virovodazi"},
    {"dududeraz", "MV Dududeraz", "MV Dududeraz", "College tables, not an examination book",
     "College table - hydrostatic particulars sheet"},
    {"virovodazi", "MV Virovodazi", "MV Virovodazi", "College tables, not an examination book",
     "College table - hydrostatic particulars sheet"},
}};

const BookWords* book_words(const QString& key)
{
    for (const BookWords& words : BOOK_WORDS) {
        if (key == QLatin1String(words.key)) {
            return &words;
        }
    }
    return nullptr;
}

QString book_display_name(const QString& key)
{
    if (const BookWords* words = book_words(key)) {
        return QString::fromUtf8(words->name);
    }
    try {
        // Only TableError means an unknown book here; any other exception passes on to the caller.
        return QString::fromStdString(stability::book(key.toStdString()).title);
    } catch (const stability::TableError&) {
        return key;
    }
}

QString book_kind(const QString& key)
{
    const BookWords* words = book_words(key);
    return words ? QString::fromUtf8(words->kind) : QString();
}

QString book_short(const QString& key)
{
    const BookWords* words = book_words(key);
    return words ? QString::fromUtf8(words->short_name) : book_display_name(key);
}

QString book_detail(const QString& key, int count)
{
    const BookWords* words = book_words(key);
    if (!words) {
        return QStringLiteral("%1 tables").arg(count);
    }
    QString detail = QString::fromUtf8(words->detail);
    // This is a text replacement, not printf formatting. A count of 9 for "B" ends in "9 tables",
    // while a detail without "%d", such as that of "oow", ignores the count.
    detail.replace(QLatin1String("%d"), QString::number(count));
    return detail;
}

QString table_display_name(const QString& name) { return table_title(name); }

}  // namespace app
