#pragma once
// Small helpers the whole transverse family shares: the sign convention for
// sides, side words, angle functions in degrees, the second moment of a
// rectangular free surface, the rule by which KM is read out of a hydrostatic
// table, and the slugs on which per-tank results are hung. The loll unit uses
// these as they stand and defines none of them again.
//
// Figures and words of a question come through the engine's readers over a
// row of the table of figures: given::num (the first name of the row present;
// one holding anything but a number is refused naming it, a stated 0 counts)
// and given::joined_text (the row's texts, lower-cased, joined by single
// blanks).
//
// Transverse levers, centroids and moments are measured from the centreline,
// starboard positive, port negative; a list or a side is always reported in
// words, never as a sign.
//
//   side_sign("Port side")      PORT          side_word(-0.001)   "port"
//   side_sign("SB")             STBD          side_word(1e-10)    "upright"
//   side_sign("centreline")     nothing       side_word(nothing)  "unknown"
//   inertia_rect(10, 6)         180 m4        atan_deg(-1)        -45
//   slug_variants("After peak tank")  after_peak_tank, after_peak, after, aft
//
// Everything here is pure: no state, no files, no stage records, nothing thrown.

#include "stability/figures/figures.h"
#include "stability/given/given.h"
#include "stability/json.h"
#include "stability/ship/ship.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability::problems::list_fsm {

/// The starboard sign.
inline constexpr int STBD = +1;
/// The port sign.
inline constexpr int PORT = -1;
/// The small-angle limit, degrees: GZ = GM sin(heel) up to and including it,
/// and a list worked by tan(list) = GG1 / GM past it is quoted with the
/// sentence that the formula is no longer defensible there.
inline constexpr double SMALL_ANGLE_DEG = 10.0;
/// How far past her deck edge a list may lie and still be worked: within it
/// the list is the deck-edge angle as printed to two decimals.
inline constexpr double DECK_EDGE_SLACK_DEG = 0.005;
/// That sentence, for an angle of list or heel (either sign) past the
/// small-angle limit; nothing up to it.
std::optional<std::string> small_angle_sentence(double angle_deg);
/// The words for a list the small-angle formula gives past her deck edge:
/// "the formula gives 37.83 degrees, beyond deck-edge immersion at 27.00
/// degrees; it no longer holds there, only the cross curves can give the list".
std::string beyond_deck_edge_words(double list_deg, double deck_edge_deg);
/// The KM reading rule in force: a KM interpolated in a hydrostatic table is
/// carried at the decimals the table prints, with the exact interpolation
/// written beside it in the working. There is no other rule.
inline constexpr const char* KM_PRECISION = "printed";

/// A side from a stated word (PORT or STBD), the one reader of side words.
using given::side_sign;

/// The side of a signed figure in words: "unknown" for nothing, "upright" when
/// |x| < tol, "starboard" when positive, "port" when negative.
std::string side_word(std::optional<double> x, double tol = 1e-9);

/// The tangent of an angle in degrees.
double tan_deg(double deg);
/// The arctangent in degrees, on the principal branch (-90, +90).
double atan_deg(double x);
/// Second moment of one rectangular free surface about its own fore-and-aft
/// axis, length x breadth^3 / 12 (m4). The depth of liquid never enters it.
double inertia_rect(double length_m, double breadth_m);

/// The KM to carry from one hydrostatic reading, and how it was read (the
/// text is the expression of the working line that shows the KM).
struct KmRead {
    std::optional<double> km;
    std::string how;
};

/// The KM reading rule:
///   no exact KM in the reading             -> nothing, ""
///   the printed lookup refuses, or blank   -> exact, "interpolated 8.4342"
///   printed equals exact within 1e-9       -> printed, "read direct"
///   otherwise                              -> printed, "interpolated 8.4342, read
///                                             to the table's decimals as 8.43"
/// The printed figure in the text is written to the decimals the table prints
/// for the column (8.434 for a three-decimal table).
KmRead km_read(const Hydrostatics& h);

/// A lift lands its weight on board: a stow (or an on-board position the
/// weight is lifted from) farther off the centreline than half her breadth is
/// outside the ship, refused naming the figure (`what`, as the question names
/// it). The quay and the landing place over the side are outside her by
/// nature and never come here. Nothing is judged without a breadth. `book`
/// names the book whose printed breadth it is ("Ship A"), empty for the
/// question's own.
void refuse_stow_off_ship(std::optional<double> lever_m, std::optional<double> breadth_m, std::string_view what,
                          std::string_view book = {});

/// A slack tank stated by its dimensions, read by the engine's one reader
/// (ship.h) for both units.
using stability::read_stated_tank;
using stability::StatedTank;

/// The result-key stem of a tank name: lower-cased, full stops deleted, runs
/// of anything but a-z and 0-9 made one "_", trimmed, and "no_2" joined to
/// "no2" ("No. 2 DB tank (centre)" gives no2_db_tank_centre).
std::string slug(std::string_view name);

/// The stems under which per-tank figures are published, in order, each once:
/// the slug (always first, even when empty); the slug without the word "tank";
/// a leading "no" and its digits; the first word; "aft" for a first word
/// "after", "fore" for "forward".
std::vector<std::string> slug_variants(std::string_view name);

}  // namespace stability::problems::list_fsm
