#pragma once
// Locale-free writing of figures, exactly as the working lines print them.
//
//   fixed(2.675, 2)         "2.67"  (the binary value decides, as any fixed-point
//                           print does; examiner rounding is round_half_up's job)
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
#include <string>

namespace stability {

/// {x:.Nf}: fixed decimals from the stored binary value.
std::string fixed(double x, int decimals = 3);

/// {x:+.Nf}: fixed decimals with the sign always written.
std::string signed_fixed(double x, int decimals = 3);

/// {x:,.Nf}: fixed decimals with thousands separated by commas.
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

/// a / b, refusing a zero divisor or a non-finite quotient with an
/// ArithmeticError: "{what} cannot be formed: the figures divide by zero"
/// ("... give no finite value" for an overflow), `what` naming the figure
/// being formed; "a figure cannot be formed: ..." when no figure is named.
double checked_div(double a, double b, const char* what = nullptr);

/// x itself; an ArithmeticError naming `what` when x is nan or infinite.
double require_finite(double x, const char* what);

}  // namespace stability
