/*
 * Trims by moving two indices inward from the ends; text made up wholly of blanks or listed
 * characters comes back empty.
 */
#include "app/edition/text.h"

namespace app {

QString trim_ends(const QString& text, const QString& chars)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start].isSpace() || chars.contains(text[start]))) {
        ++start;
    }
    while (end > start && (text[end - 1].isSpace() || chars.contains(text[end - 1]))) {
        --end;
    }
    return text.mid(start, end - start);
}

}  // namespace app
