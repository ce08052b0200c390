#pragma once
// Identifiers, constants and the small readers shared by the dry-docking
// solver and the draught survey.
//
//   num(given, figures::dock_draught_fwd)                the first of its names stated
//   entered(7.8125)                                      7.813, the draught a book is entered at
//   stern_sign("by the head")                            -1
//   peak_label("F.P. Tk")                                "fore peak"

#include "stability/figures/docking.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stability {
class Ship;
struct BookChoice;
}

namespace stability::problems::docking {

inline constexpr const char* DOCK_ID = "P-DOCK";
inline constexpr const char* MAXTRIM_ID = "P-DOCK-MAXTRIM";
inline constexpr const char* SURVEY_ID = "P-SURVEY";
/// Decimals of a draught as the book prints it; a book is entered at a draught rounded to these.
inline constexpr int DRAUGHT_PRINTED_DP = 3;
/// A book is chosen by a stated LBP only when its own LBP lies nearer than this (metres).
inline constexpr double BOOK_LBP_TOLERANCE_M = 10.0;

using given::lower;
using given::num;
using given::trimmed;
using given::words;

/// Every name of the figure the question states, in the row's order, with
/// its value: the readers in given.h give the first name present, this
/// gives each (every list of weights, each text that may direct the KM).
std::vector<std::pair<std::string, const Json*>> stated(const Json& given, const given::FigureDef& figure);

/// The value's text form: a text as it stands, a number in its shortest
/// form, a flag "True"/"False", nothing "None".
std::string text_form(const Json& value);

using given::truthy;

/// The draught a book is entered at: examiner rounding to DRAUGHT_PRINTED_DP decimals.
double entered(double draught);

/// The book key for a question: `ship`, else `book`, else the book whose LBP
/// lies nearest the stated LBP (strictly within BOOK_LBP_TOLERANCE_M; an
/// earlier book wins a tie), else "A".
std::string infer_ship_key(const Json& given);
/// The same book, with the reason the line naming it gives: the name's
/// reason where the question names her, the LBP's where it chose her, else
/// the default's (the ship model's words, as every unit gives them).
BookChoice choose_book(const Json& given);

/// direction_words of a trim without "by the ": "stern", "head", "even keel", "unknown".
std::string bare_direction(std::optional<double> trim_m);

/// -1 when the value's text names the head (head, bow, forward, fwd), else +1.
int stern_sign(const Json& value);

/// Whether a tank name names the fore peak (`fore` true) or the after peak.
bool is_peak(std::string_view name, bool fore);

/// "fore peak", "after peak", or the name trimmed and lower-cased.
std::string peak_label(std::string_view name);

/// A tank with its LCG from the AP (unset when not known).
struct Tank {
    std::string name;
    std::optional<double> lcg_foap_m;
};

/// The after peak and the fore peak of the book's tank table, or nothing.
std::optional<std::pair<Tank, Tank>> book_peaks(const Ship* ship);

/// Rewrites `stage` of each record to its position from 1; gives the list back.
Json& renumber(Json& stages);

} // namespace stability::problems::docking
