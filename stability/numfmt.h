#pragma once
// Locale-free writing of figures, exactly as the working lines print them.
//
//   fixed(2.675, 2)         "2.68"  (rounded once, half away from zero, on the
//   fixed(671.65, 1)        "671.7"  figure's shortest decimal form: the tie
//                           the reader sees is a tie, whatever the double)
//   fixed(-0.0, 3)          "-0.000"
//   signed_fixed(0.25, 3)   "+0.250"
//   general(1234567.0)      "1.23457e+06"   (at most six significant figures)
//   general(0.5)            "0.5"
//   shortest(13.0)          "13.0"          (shortest round-trip form; a whole
//   shortest(0.1 + 0.2)     "0.30000000000000004"   real keeps ".0")
//   shortest(std::int64_t{7576})  "7576"
//   grouped(21789.04, 1)    "21,789.0"
//   to_three(5.465455)      "5.46546 -> 5.465"  (the longer figure written to
//   to_three(5.46554)       "5.4655 -> 5.466"    as many decimals as it takes
//   signed_to_three(-0.004545)  "-0.0045 -> -0.005"   for its own half-up
//                           rounding to be the shorter one)
//   carried_figure_text(7.122537, 3, 7.12, "m")   "7.1225 -> 7.123 m (7.12 carried)"
//
// Non-finite values print "nan", "inf" and "-inf"; solvers keep them from
// working lines with checked_div() and require_finite().

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace stability {

/// Examiner rounding: the shortest decimal form of the value, moved 1e-9 away
/// from zero, then rounded half away from zero to `decimals` places.
/// round_half_up(2.675, 2) is 2.68, round_half_up(-2.5, 0) is -3,
/// round_half_up(128.535, 2) is 128.54. A value that is not finite comes back
/// unchanged.
double round_half_up(double value, int decimals);
/// Nothing gives nothing.
std::optional<double> round_half_up(std::optional<double> value, int decimals);

/// The value at fixed decimals, rounded once by round_half_up, so that a
/// figure at one number of decimals reads the same wherever it is printed.
std::string fixed(double x, int decimals = 3);

/// fixed(), with the sign always written.
std::string signed_fixed(double x, int decimals = 3);

/// fixed(), with thousands separated by commas.
std::string grouped(double x, int decimals = 0);

/// {x:g}: the general form, six significant figures, trailing zeros dropped.
std::string general(double x);

/// {x:.4f} -> {x:.3f}: a figure written at working precision followed by the
/// same value fixed to three decimals. The longer figure takes more decimals
/// (up to eight) where the reader's half-up rounding of it would not give the
/// shorter one: 5.465455 is "5.46546 -> 5.465", never "5.4655 -> 5.465".
std::string to_three(double x, int decimals = 4);

/// {x:+.4f} -> {x:+.3f}: the same with the sign always written.
std::string signed_to_three(double x, int decimals = 4);

/// {full:.4f} -> {full:.Nf} {unit} ({carried} carried): the result of a line
/// whose figure is not the one the next stage carries (a KG worked to four
/// decimals and carried at the table's two), so the reader sees both. The
/// carried figure is written in its shortest form, at most four decimals;
/// `unit` may be empty ("7.1225 -> 7.123 (7.12 carried)").
std::string carried_figure_text(double full, int shown_decimals, double carried, const std::string& unit);

/// A line's result as printed: the figure at `decimals`, and its decimals.
/// Where that text, rounded again to the `shown` decimals the figure is given
/// at, would read as another figure than the value rounded once there
/// (0.291457 at four is 0.2915, which reads 0.292 at three for the figure's
/// 0.291), the figure is written longer, at the fewest further decimals whose
/// own rounding reads true, with that rounding beside it: "0.29146 -> 0.291".
/// `decimals` is then the longer text's, the decimals the line's operands are
/// to be worked to. Unless said, a figure worked to four decimals (a length,
/// a lever, a KG) is given at three, and any other at the decimals it is
/// printed at, so is never written so.
struct RoundedTrue {
    std::string text;
    int decimals = 0;
};
RoundedTrue rounded_true(double x, int decimals, bool sign = false);
RoundedTrue rounded_true(double x, int decimals, int shown, bool sign);

/// An exact figure written beside the figure it is carried at: `least`
/// decimals, more (up to eight) where its half-up rounding to
/// `carried_decimals` would not read as `carried` ("8.46495" beside a carried
/// 8.46, where "8.4650" would round to 8.47).
std::string exact_beside(double exact, int least, double carried, int carried_decimals);

/// A figure for a sentence: its shortest form while that is at most twelve
/// characters ("137.5", "-0.25"), else six significant figures ("1e+300",
/// "0.3" for 0.30000000000000004), so that no sentence prints 309 digits.
std::string sentence_figure(double x);

/// The same at fixed decimals: {x:.Nf} while |x| is under 1e12, else the
/// six-figure general form.
std::string sentence_figure(double x, int decimals);

/// The shortest form that reads back to the same double; a whole real keeps ".0".
std::string shortest(double x);

/// An integer held as an integer: no decimal point.
std::string shortest(std::int64_t x);

/// The decimals a factor needs in a written product "multiplier x factor =
/// product" for the product, written at `product_decimals`, to follow from
/// the figures as printed: at least `least`, more as the multiplier grows
/// (11808.0 x 0.15143 = 1788.0, where 0.1514 would give 1787.7).
int factor_decimals(double multiplier, int product_decimals, int least = 4);

/// Operands as a line prints them: each at its own least decimals plus the
/// same `extra`, rounded once. A line written with these works out, from its
/// printed figures, to the result it prints.
struct Shown {
    int extra = 0;
    /// The operand as printed, as a number.
    double operator()(double value, int least) const { return round_half_up(value, least + extra); }
    /// The operand as printed.
    std::string text(double value, int least) const { return fixed(value, least + extra); }
    /// The same with the sign always written.
    std::string signed_text(double value, int least) const { return signed_fixed(value, least + extra); }
};

/// The operands' printing for a line whose result, at `result_decimals`, is
/// `result`: the fewest extra decimals (none to six) at which `worked`, the
/// line's arithmetic on its operands as printed, rounds to the same figure.
/// Where the chain carries more than an operand shows, the operand is so
/// printed as carried: 12300.0 x 2.0556 x tan 6 = 2657.4, never 2.056.
/// No extra decimals where none would do.
Shown shown_for(const std::function<double(const Shown&)>& worked, double result, int result_decimals);

/// A line's operands and its result printed together: the result as
/// rounded_true writes it at `result_decimals`, and the operands as carried
/// to the decimals it is then written at (shown_for), so that the line works
/// out from what it prints and reads as the figure the answer gives.
struct PrintedLine {
    Shown operands;
    std::string result;
};
PrintedLine printed_line(const std::function<double(const Shown&)>& worked, double result, int result_decimals,
                         bool sign = false);
/// The same for a figure given at `shown` decimals (an MCTC worked to three
/// and given at two).
PrintedLine printed_line(const std::function<double(const Shown&)>& worked, double result, int result_decimals,
                         int shown, bool sign);

/// a / b, refusing a zero divisor or a non-finite quotient with an
/// ArithmeticError: "{what} cannot be formed: the figures divide by zero"
/// ("... give no finite value" for an overflow), `what` naming the figure
/// being formed; "a figure cannot be formed: ..." when no figure is named.
double checked_div(double a, double b, const char* what = nullptr);

/// x itself; an ArithmeticError naming `what` when x is nan or infinite.
double require_finite(double x, const char* what);

}  // namespace stability
