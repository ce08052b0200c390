#pragma once
// Figure texts of the list unit's working lines. Internal to the unit.
//
//   fx(-0.0001, 2)   "0.00"   (a negative figure that prints as nought loses its sign)
//   sx(0.25, 1)      "+0.2"   (the sign always written, "+0.0" for nought)
//   gx(256.25)       "256.25" (six significant figures at most)
//   ox(nothing, 3)   "-"

#include <optional>
#include <string>

namespace stability::problems::list_fsm {

/// Fixed decimals; "-0.00" is written "0.00".
std::string fx(double x, int dp);
/// Fixed decimals with the sign always written; nought is "+0.0".
std::string sx(double x, int dp);
/// The shortest general form, six significant figures at most.
std::string gx(double x);
/// fx of a figure, or "-" for nothing.
std::string ox(std::optional<double> x, int dp);

/// The text with its first letter in capitals.
std::string capitalised(std::string text);
/// The text in capitals (ASCII letters).
std::string upper(std::string text);

}  // namespace stability::problems::list_fsm
