/*
 * Pins the exact text a figure is printed with, since a reader must be able to rework a line from
 * its printed figures. The plain formatters come first, then the helpers that pick how many
 * decimals a figure needs so that its longer and shorter printings agree. Division is checked to
 * refuse results that have no finite value, and the last test checks which broader types an error
 * can be caught by and the kind it reports. The tests share no state, so they can run in any
 * order.
 */
#include "stability/stability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace stability;

// The double nearest 2.675 lies just below the tie, at 2.67499..., so rounding its binary value
// would give 2.67. Rounding the shortest decimal form gives 2.68, as a reader would by hand.
TEST(NumFmtTest, WritesFiguresAsTheWorkingLinesPrintThem)
{
    struct Case {
        // Filled while the table is built, so a formatter that throws ends the test before the
        // first comparison.
        std::string got;
        std::string want;
    };
    // A whole double keeps its ".0" in the shortest form (13.0), while an integer has none (7576).
    // That form stays plain at 0.0001 and 100000.0 but takes an exponent at 0.00001 and 1e16.
    const Case cases[] = {
        {fixed(30.155, 3), "30.155"},
        // Rounded once, half away from zero, on the figure's shortest decimal
        // form, whichever side of the tie its double lies.
        {fixed(2.675, 2), "2.68"},
        {fixed(707 * 0.950, 1), "671.7"},
        {fixed(66 * 19 * 0.1 * 1.025, 2), "128.54"},
        {fixed(1.005, 2), "1.01"},
        {fixed(-2.5, 0), "-3"},
        {fixed(-0.125, 2), "-0.13"},
        {fixed(0.1249999, 2), "0.12"},
        {signed_fixed(0.0455, 3), "+0.046"},
        {grouped(21789.05, 1), "21,789.1"},
        {fixed(-0.0, 3), "-0.000"},
        {fixed(21789.0, 1), "21789.0"},
        {signed_fixed(0.25, 3), "+0.250"},
        {signed_fixed(0.0, 2), "+0.00"},
        {signed_fixed(-1.5, 1), "-1.5"},
        {grouped(21789.04, 1), "21,789.0"},
        {grouped(-1234567.0, 0), "-1,234,567"},
        {grouped(999.0, 0), "999"},
        {general(1234567.0), "1.23457e+06"},
        {general(0.5), "0.5"},
        {general(0.00001), "1e-05"},
        {general(100.0), "100"},
        {shortest(13.0), "13.0"},
        {shortest(100000.0), "100000.0"},
        {shortest(0.1 + 0.2), "0.30000000000000004"},
        {shortest(1e16), "1e+16"},
        {shortest(0.0001), "0.0001"},
        {shortest(0.00001), "1e-05"},
        {shortest(-2.5), "-2.5"},
        {shortest(std::int64_t{7576}), "7576"},
        {fixed(std::numeric_limits<double>::quiet_NaN(), 2), "nan"},
        {shortest(-std::numeric_limits<double>::infinity()), "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(NumFmtTest, CheckedDivisionRefusesZeroAndNonFinite)
{
    EXPECT_DOUBLE_EQ(checked_div(1.0, 4.0), 0.25);
    EXPECT_THROW(checked_div(1.0, 0.0), ArithmeticError);
    // Negative zero compares equal to zero, so it is refused as a divisor too.
    EXPECT_THROW(checked_div(1.0, -0.0), ArithmeticError);
    // Neither operand is zero or infinite here; the quotient, about 1e616, overflows a double, so
    // the result has to be checked as well as the divisor.
    EXPECT_THROW(checked_div(1e308, 1e-308), ArithmeticError);
    EXPECT_THROW(require_finite(std::nan(""), "GM"), ArithmeticError);
    try {
        checked_div(1.0, 0.0);
    } catch (const EngineError& e) {
        // The kind is finer than the C++ type: the same throw is caught above as ArithmeticError.
        EXPECT_STREQ(e.kind(), "ZeroDivisionError");
        EXPECT_STREQ(e.what(), "a figure cannot be formed: the figures divide by zero");
    }
    // A named figure gives the user a sentence, not the bare name.
    const std::pair<double, const char*> named[] = {
        {0.0, "the solid KG cannot be formed: the figures divide by zero"},
        {1e-308, "the solid KG cannot be formed: the figures give no finite value"},
        {std::nan(""), "the solid KG cannot be formed: the figures give no finite value"},
    };
    // The numerator 1e308 makes the second divisor overflow. NaN is not equal to zero, so it gets
    // the "no finite value" sentence rather than the one about dividing by zero.
    for (const auto& [divisor, message] : named) {
        try {
            checked_div(1e308, divisor, "the solid KG");
            ADD_FAILURE() << message;
        } catch (const ArithmeticError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(NumFmtTest, ToThreeFollowsALongFigureWithItsOwnRoundingOfTheValue)
{
    // The longer figure takes the decimals its own rounding needs.
    EXPECT_EQ(to_three(5.465454545), "5.46545 -> 5.465");
    // Four decimals would print 0.7255, which a reader rounds to 0.726, but the value itself
    // rounds to 0.725; a fifth decimal settles it.
    EXPECT_EQ(to_three(0.72549), "0.72549 -> 0.725");
    EXPECT_EQ(to_three(7.12245), "7.12245 -> 7.122");  // 7.1225 would read as 7.123
    // Four decimals are enough here: 5.4655 rounds to 5.466, and so does the value.
    EXPECT_EQ(to_three(5.46554), "5.4655 -> 5.466");
    EXPECT_EQ(signed_to_three(-0.004545), "-0.0045 -> -0.005");
    // The sign does not change the rule: -0.0045 would read as -0.005, so the fifth decimal is
    // kept.
    EXPECT_EQ(signed_to_three(-0.00449), "-0.00449 -> -0.004");
    EXPECT_EQ(signed_to_three(1.03771), "+1.0377 -> +1.038");
    // The second argument sets the decimals to start from: 5.4634 would already round to 5.463,
    // yet five are printed.
    EXPECT_EQ(to_three(5.46344, 5), "5.46344 -> 5.463");
    // A tie however long it is written: the shorter figure is its rounding.
    EXPECT_EQ(to_three(5.4505), "5.4505 -> 5.451");
}

// A line's operands take the fewest extra decimals at which the line, worked
// from them as printed, gives its printed result.
TEST(NumFmtTest, OperandsArePrintedAsTheChainCarriesThem)
{
    // Used outside the Shown calls, so the tangent enters the product unrounded and no extra
    // decimals are spent on it.
    const double tan6 = std::tan(6.0 * 3.14159265358979323846 / 180.0);
    struct Case {
        const char* what;
        // Reworks the line with each operand passed through the Shown at its own base decimals.
        // One extra decimal therefore widens them all together: 12300.0 to 12300.00 and 2.056 to
        // 2.0556.
        std::function<double(const Shown&)> worked;
        double result;
        int decimals;
        int extra;
    };
    const double gm = 2.055556;
    const Case cases[] = {
        // 12300.0 x 2.056 x tan 6 is 2658.0: the GM carried 2.0556 gives 2657.4.
        {"the derrick box", [&](const Shown& p) { return p(12300.0, 1) * p(gm, 3) * tan6; }, 12300.0 * gm * tan6, 1, 1},
        // 0.2752 - 0.1308 is 0.1444; carried, 0.27524 - 0.13075 is 0.1445.
        {"a difference", [](const Shown& p) { return p(0.27524, 4) - p(0.13075, 4); }, 0.27524 - 0.13075, 4, 1},
        {"nothing to add", [](const Shown& p) { return p(1.25, 2) + p(2.5, 2); }, 3.75, 2, 0},
        // Figures that cannot give the result keep their own decimals.
        {"no printing will do", [](const Shown& p) { return p(1.0, 1) + p(2.0, 1); }, 4.0, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown_for(c.worked, c.result, c.decimals).extra, c.extra) << c.what;
    }
    // This Shown holds one extra decimal, so a figure asked for at three comes out at four.
    const Shown carried = shown_for(cases[0].worked, cases[0].result, 1);
    EXPECT_EQ(carried.text(gm, 3), "2.0556");
    EXPECT_EQ(carried.signed_text(-gm, 3), "-2.0556");
    // Exact equality is intended: the call returns the figure as printed, not the 2.055556 passed
    // in.
    EXPECT_EQ(carried(gm, 3), 2.0556);
    EXPECT_EQ(fixed(cases[0].result, 1), "2657.4");
}

TEST(NumFmtTest, AnExactFigureBesideItsCarriedOneRoundsToIt)
{
    struct Case {
        double exact;
        double carried;
        // The decimals at which the printed exact figure must round back to the carried one.
        int carried_decimals;
        const char* text;
    };
    const Case cases[] = {
        {8.2536, 8.25, 2, "8.2536"},
        {8.464951, 8.46, 2, "8.46495"},  // "8.4650" would read as 8.47
        {8.1234, 8.123, 3, "8.1234"},
    };
    for (const Case& c : cases) {
        // The 4 is where the search for decimals starts; 8.464951 needs a fifth, because 8.46495
        // rounds to 8.46.
        EXPECT_EQ(exact_beside(c.exact, 4, c.carried, c.carried_decimals), c.text) << c.exact;
    }
}

TEST(NumFmtTest, CarriedFigureTextNamesTheFigureTheNextStageCarries)
{
    struct Case {
        double full;
        // Decimals of the figure after the arrow; the one before it has four in each case here.
        int shown;
        // Given separately because it need not match the shown figure: 7.1225 is shown as 7.12
        // while 7.123 is carried.
        double carried;
        // An empty unit takes its space with it, giving "0.5 (0.5 carried)".
        const char* unit;
        const char* text;
    };
    const Case cases[] = {
        {7.122537, 3, 7.12, "m", "7.1225 -> 7.123 m (7.12 carried)"},
        {7.1225, 2, 7.123, "m", "7.1225 -> 7.12 m (7.123 carried)"},
        {-0.004545, 3, -0.0, "m", "-0.0045 -> -0.005 m (-0.0 carried)"},
        // A carried figure longer than four decimals is fixed at four, and
        // one too small for a plain decimal is never written with an exponent.
        {1.23456789, 3, 1.23456789, "m", "1.2346 -> 1.235 m (1.2346 carried)"},
        {0.00001, 3, 0.00001, "", "0.0000 -> 0.000 (0.0000 carried)"},
        {21789.0449, 1, 21789.0, "t m", "21789.0449 -> 21789.0 t m (21789.0 carried)"},
        {7.5342, 2, 7.534, "m", "7.5342 -> 7.53 m (7.534 carried)"},
        {8.2162162, 2, 8.2162162, "m", "8.2162 -> 8.22 m (8.2162 carried)"},
        {0.5, 1, 0.5, "", "0.5000 -> 0.5 (0.5 carried)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(carried_figure_text(c.full, c.shown, c.carried, c.unit), c.text) << c.full;
    }
}

TEST(NumFmtTest, SentenceFiguresStayShort)
{
    EXPECT_EQ(sentence_figure(137.5), "137.5");
    EXPECT_EQ(sentence_figure(5.0), "5.0");
    // The sum's shortest form is 0.30000000000000004, too long for a sentence, so the noise digits
    // are dropped.
    EXPECT_EQ(sentence_figure(0.1 + 0.2), "0.3");
    EXPECT_EQ(sentence_figure(1e300), "1e+300");
    EXPECT_EQ(sentence_figure(1e9), "1000000000.0");
    // In plain form this would be thirteen characters, one more than the line above prints in
    // full, and it takes an exponent instead.
    EXPECT_EQ(sentence_figure(-1e9), "-1e+09");
    // The second argument fixes the decimals, but a huge figure still takes an exponent, as the
    // next case shows.
    EXPECT_EQ(sentence_figure(-1234.56, 1), "-1234.6");
    EXPECT_EQ(sentence_figure(-1e300, 1), "-1e+300");
    EXPECT_EQ(sentence_figure(std::nan(""), 3), "nan");
}

TEST(ErrorsTest, TableErrorsAlsoCountAsValueOrKeyErrors)
{
    // No failure call is needed after the throw: an error that is not a ValueError escapes the
    // handler and fails the test.
    try {
        throw OutOfRangeError("out");
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "out");
        EXPECT_STREQ(e.kind(), "OutOfRangeError");
    }
    try {
        throw TableNotFoundError("missing");
    } catch (const KeyError& e) {
        // Caught as a KeyError, the error still reports the name of the type thrown.
        EXPECT_STREQ(error_kind(e), "TableNotFoundError");
    }
    EXPECT_THROW(throw MissingDensityError("x"), TableError);
    // An exception from outside the engine's own types gets the general kind, so a caller can ask
    // for the kind of a standard exception too.
    EXPECT_STREQ(error_kind(std::runtime_error("y")), "Error");
}
