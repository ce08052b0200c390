// The plain text helpers the kit and the content share.
#include "app/edition/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, TrimEndsTakesBlanksAndTheGivenCharactersFromTheEndsOnly)
{
    struct Case {
        const char* text;
        const char* chars;
        const char* trimmed;
    };
    const Case cases[] = {
        {"  GM = KM - KG;  ", ";,", "GM = KM - KG"},
        {";, (a, b); ,;", ";,", "(a, b)"},   // inside ones stay
        {"(note)", "()", "note"},
        {"end.", ".,", "end"},
        {"end.", ",;", "end."},              // only the characters given
        {"\t x \n", "", "x"},                // blanks whatever the set
        {";;, ,", ";,", ""},                 // nothing left
        {"", ";,", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::trim_ends(QString::fromUtf8(c.text), QString::fromUtf8(c.chars)).toStdString(), c.trimmed)
            << c.text;
    }
}

}  // namespace
