#pragma once
// A working line read the way an examiner reads it with a calculator.
//
// The expression is arithmetic over printed figures: numbers (commas group
// thousands), + - / and x (or ×, *) between numbers or brackets, ^ for a
// power, round brackets, square brackets and |..| for a magnitude; sin, cos
// and tan take degrees, arctan and atan give degrees, sqrt; a function applies
// to the number or bracket after it ("sin 12.00", "tan^2 12.00" is the square
// of the tangent), and a figure written against a function multiplies it
// ("7.2 cos 3.8", as the formula prints d cos(heel)). A '-' or '+' where an
// operand is due is a sign. A unit after a figure ("15000.0 m3 x 3.75") is
// dropped, and so is a closing remark in square brackets that holds words
// ("[GM carried in full]").
//
// The result is the result text's first number, its units and side words
// dropped ("0.3947 m toward the port side", "300.33 cm = 3.0033 m by the
// stern"). An expression may itself chain figures ("a x b = c - d"): each
// part must give the next. There is no slack: the value the printed figures
// give, rounded once half away from zero to the printed figure's decimals,
// is the printed figure.
//
// A figure restated at fewer decimals must be the half-up rounding of the
// figure as printed before it: "5.4655 -> 5.466", "interpolated 8.4650" with
// the result 8.465, "interpolated 8.4342, read to the table's decimals as 8.43".
//
// A line that is neither arithmetic nor a restatement is not read and is
// counted under its form (a stated figure, words, a comparison, ...).

#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

/// The value of an arithmetic expression, or nothing when the text is not
/// arithmetic by the grammar above (or divides by zero).
std::optional<double> evaluate_arithmetic(std::string_view expression);

/// The number of decimals a printed figure carries ("8.250" has 3, "12" 0).
int printed_decimals(std::string_view figure);

/// `figure` rounded half away from zero to `decimals`, decided on the decimal
/// text (so "7.1225" rounds to 7.123 at three), as the reader rounds it.
std::string round_printed(std::string_view figure, int decimals);

struct LineVerdict {
    enum class Kind { holds, fails, unread };
    Kind kind = Kind::unread;
    /// For a line that fails, what the figures give ("gives 175.212"); for
    /// one not read, the form it has ("words in the expression", ...).
    std::string why;
    /// How many comparisons the line made (arithmetic and restatements).
    int checks = 0;
};

/// `value` rounded half away from zero to `decimals`, decided on its decimal
/// form to 15 significant figures (the tie 671.65 rounds to 671.7 though its
/// double lies just below it).
std::string half_up(double value, int decimals);

/// Whether `value` rounded once to the decimals of `printed` is that figure.
bool rounds_to(double value, std::string_view printed);

/// One line record, its expression and result texts as the stage prints them.
LineVerdict check_line(std::string_view expression, std::string_view result);

}  // namespace testsupport
