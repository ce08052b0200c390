#pragma once
// Identifiers, constants and the small readers shared by the dry-docking
// solver and the draught survey.
//
//   num(given, {"draught_fwd_m", "draught_forward_m"})   first name holding a number
//   entered(7.8125)                                      7.813, the draught a book is entered at
//   stern_sign("by the head")                            -1
//   peak_label("F.P. Tk")                                "fore peak"

#include "stability/given.h"
#include "stability/json.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace stability {
class Ship;
}

namespace stability::problems::docking {

inline constexpr const char* DOCK_ID = "P-DOCK";
inline constexpr const char* MAXTRIM_ID = "P-DOCK-MAXTRIM";
inline constexpr const char* SURVEY_ID = "P-SURVEY";
/// Decimals of a draught as the book prints it; a book is entered at a draught rounded to these.
inline constexpr int DRAUGHT_PRINTED_DP = 3;
/// A book is chosen by a stated LBP only when its own LBP lies nearer than this (metres).
inline constexpr double BOOK_LBP_TOLERANCE_M = 10.0;

/// The GM required at the critical instant.
inline constexpr std::array<std::string_view, 11> GM_REQUIRED_KEYS = {
    "gm_required_at_ci_m",
    "gm_required_at_critical_instant_m",
    "required_gm_at_critical_instant_m",
    "required_gm_at_ci_m",
    "min_gm_at_critical_instant_m",
    "min_gm_at_ci_m",
    "minimum_gm_at_critical_instant_m",
    "gm_required_m",
    "required_gm_m",
    "min_gm_m",
    "minimum_gm_m",
};
/// Texts that may direct how KM is treated.
inline constexpr std::array<std::string_view, 8> RULE_TEXT_KEYS = {
    "km_rule", "km_treatment", "km_assumption", "km_note", "note_on_paper", "note_in_question", "assumption", "note",
};
/// Flags that may direct it.
inline constexpr std::array<std::string_view, 5> RULE_BOOL_KEYS = {
    "assume_km_constant", "km_constant", "km_assumed_constant", "km_remains_constant", "km_held_constant",
};

/// The value of the first listed name of `d` holding a number (true/false
/// never counts), as a real; nothing when none does or `d` is no mapping.
using given::lower;
using given::num;
using given::trimmed;
using given::words;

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
