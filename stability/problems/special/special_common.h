#pragma once
// What the "special" unit's solvers share: their ids, the unit's fixed
// settings, the readers of `given`, the book choice, the water, the replay of
// notes gathered before any stage, the state every solver class holds
// (SolverBase), and two numerical helpers.
//
//   num(given, figures::special_km)         the first of km_m, kmt_m present; a text there is refused
//   all_text({{"ship", "B"}})               "ship b": keys and texts, lower-cased, joined
//   ship_hint({{"ship", "B"}})              "B", so Ship B's book is opened without entering it
//   decimals(12.50)                         1 (as the figure would be written: 12.5)
//   station(22.5)                           "22p5", for result names like shear_at_22p5m_t
//   linear({10, 20}, {0.2, 0.5}, 5.0)       0.1 (in proportion from zero below the first point)
//
// Every refusal of a solver here is a sentence beginning with its problem id
// ("P-TURN needs KM and KG"); the data layer's table errors pass unchanged.
// Each solver fixes its own stage numbers and leaves out the stages that do
// not apply, so numbers may skip or start above 1.

#include "stability/given/given.h"
#include "stability/json.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/results.h"
#include "stability/ship/ship.h"
#include "stability/solver_base.h"
#include "stability/working.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stability::problems::special {

// ---------------------------------------------------------------------------
// Ids, each named where a solver writes it; the unit's table of solvers
// (special.cpp) holds them in the order they are registered.

inline constexpr const char* INCLINE_ID = "P-INCLINE";
inline constexpr const char* TURN_ID = "P-TURN";
inline constexpr const char* AIRDRAFT_ID = "P-AIRDRAFT";
inline constexpr const char* GRAIN_GHM_ID = "P-GRAIN-GHM";
inline constexpr const char* GRAIN_KN_ID = "P-GRAIN-KN";
inline constexpr const char* STRENGTH_ID = "P-STRENGTH";
inline constexpr const char* STRESS_CURVES_ID = "P-STRESS-CURVES";
inline constexpr const char* WIND_ID = "P-WIND";
inline constexpr const char* WIND_IMO_ID = "P-WIND-IMO";
inline constexpr const char* ROLL_RO_ID = "P-ROLL-RO";

// ---------------------------------------------------------------------------
// Settings

/// Which inclining chain carries the canonical names: "exact" (the measured
/// GM in full) or "printed" (the GM first rounded to the question's decimals).
inline constexpr const char* INCLINE_CHAIN = "exact";
/// Whether the free surface of weights put back after the experiment enters
/// the lightship moment.
inline constexpr bool ADDED_FSM_INTO_LIGHTSHIP = false;
/// The default heel-when-turning lever: "sqa" (BG = KG - KB, July 2018
/// sheet) or "course" (KG - d/2, September 2020 sheet).
inline constexpr const char* TURN_LEVER = "sqa";
/// The grain limiting heel, degrees; also the factor of the approximate heel.
inline constexpr double GRAIN_HEEL_LIMIT_DEG = 12.0;
/// Degrees either side of a heel limit within which no verdict is given.
inline constexpr double HEEL_READING_MARGIN = 0.6;
/// Least initial GM of the grain criteria, metres.
inline constexpr double GRAIN_MIN_GM_M = 0.3;
/// Least residual area of the grain criteria, metre radians.
inline constexpr double GRAIN_MIN_AREA_MRAD = 0.075;
/// Most decimals a grain row's weight is rounded to.
inline constexpr int GRAIN_WEIGHT_MAX_DECIMALS = 2;
/// Whether the virtual VCG is rounded before the grain moment table's second
/// interpolation.
inline constexpr bool GRAIN_ROUND_VCG = true;
/// Which GZ chain the grain righting curve uses: "exact" or "printed".
inline constexpr const char* GRAIN_GZ_CHAIN = "exact";

/// The settings a solve runs under: the unit's fixed values by default. Tests
/// hand in the other branch of a two-way setting.
struct Settings {
    std::string incline_chain = INCLINE_CHAIN;
    bool added_fsm_into_lightship = ADDED_FSM_INTO_LIGHTSHIP;
    std::string turn_lever = TURN_LEVER;
    double grain_heel_limit_deg = GRAIN_HEEL_LIMIT_DEG;
    double heel_reading_margin = HEEL_READING_MARGIN;
    double grain_min_gm_m = GRAIN_MIN_GM_M;
    double grain_min_area_mrad = GRAIN_MIN_AREA_MRAD;
    int grain_weight_max_decimals = GRAIN_WEIGHT_MAX_DECIMALS;
    bool grain_round_vcg = GRAIN_ROUND_VCG;
    std::string grain_gz_chain = GRAIN_GZ_CHAIN;
};

// ---------------------------------------------------------------------------
// Word lists

/// Words that mark a weight as part of the lightship.
inline constexpr std::array<std::string_view, 1> LIGHTSHIP_WORDS = {"boiler"};
/// Words that mark a weight as not yet aboard, in the order tried.
inline constexpr std::array<std::string_view, 5> TO_ADD_WORDS = {
    "to be fitted", "still ashore", "not yet fitted", "to be added", "ashore",
};

/// The first run of decimal digits in a text ("No. 3 Tween Deck" gives 3);
/// nothing when there is none.
std::optional<int> number_in_name(std::string_view text);

/// The number of a hold or space as the question writes it at `where`
/// ("holds[2].hold"): a whole number (2, 2.0), a text of one ("2", "2.0"), or
/// a name with one ("No. 2 hold"), from 1. A fraction (4.5, "4.5"), a text
/// naming no number ("two") or any other value is refused with ValueError
/// naming the place: "... cannot be {what}" ("a hold's number").
int space_key(const Json& value, const std::string& where, std::string_view what);

/// Refuses a space named a second time by any spelling: `numbers` the spaces
/// in the order stated, `places` where each is stated, `what` the kind
/// ("space").
void refuse_repeated_spaces(const std::vector<int>& numbers, const std::vector<std::string>& places,
                            std::string_view what);

// ---------------------------------------------------------------------------
// Readers of `given`

using given::num;

/// Item mappings: null gives none; a mapping a list of a copy of it; a list
/// copies of its mappings (other elements skipped); anything else none.
std::vector<Json> items_of(const Json& value);

/// (angle, ordinate) pairs, sorted by angle then ordinate: from a mapping
/// keyed by angle (keys and values converted, "10" reads as 10), or from a
/// list of two-element lists; entries that do not convert are skipped.
std::vector<std::pair<double, double>> pairs_from_curve(const Json& value);

/// Every text anywhere inside the value, lower-cased and joined by single
/// blanks: a mapping gives each key and then its value walked; a list each
/// element; numbers, flags and null nothing.
std::string all_text(const Json& value);

/// The decimals a figure was written with: its shortest form with trailing
/// zeros dropped (7.0 gives 0, 0.325 gives 3); 0 for nothing and for a form
/// in exponent notation (1e-05).
int decimals(std::optional<double> value);

// ---------------------------------------------------------------------------
// Figures and words

/// Examiner rounding (round_half_up).
double r(double value, int decimals);
using gz::clean;
/// Sine and cosine of an angle in degrees.
double sin_deg(double degrees);
double cos_deg(double degrees);
/// tan and arc tangent in degrees.
double tan_deg(double degrees);
double atan_deg(double ratio);
/// A position as a result-name fragment: a whole number as its digits
/// ("20"), else six significant figures with "p" for the point ("22p5").
std::string station(double position_m);
using gz::yes;
/// "OK" or "NOT OK".
std::string ok(bool flag);

// ---------------------------------------------------------------------------
// Book, water and notes

/// "B" when the text of `given` holds "shipb", "ship b" or "vessel b"; else
/// "A" for "shipa", "ship a" or "vessel a"; else nothing. A book the
/// question names under its ship's names (named_ship) comes first. Plain substrings:
/// the key `ship` with the value "B" joins to "ship b".
std::optional<std::string> ship_hint(const Json& given);

/// The book a question is read from: the hinted one (opened with its own LBP
/// and not tested against the condition); else Ship A, then Ship B, the first
/// whose hydrostatic table takes the displacement (else the draught) in that
/// water; Ship A when neither figure is known. Choosing Ship B by inference
/// adds its note. Nothing when no book will do; never fails.
/// A ship named that is no book (named_ship) is refused naming the books
/// when `needed` names a figure the question does not supply that only her
/// book gives; otherwise it gets the note that only the question's figures
/// are used, and nothing is returned.
/// Appends the note that a ship the question names is no book and only the
/// question's figures are used (unknown_ship_note), once; nothing for any
/// other question. Every unit of the family calls it as it reads the question.
void note_unknown_ship(const Json& given, std::vector<std::string>& notes);

std::optional<Ship> ship_for(const Json& given, std::optional<double> displacement_t = std::nullopt,
                             std::optional<double> draught_m = std::nullopt,
                             const Water& water = Water(SALT_WATER_RD), std::vector<std::string>* notes = nullptr,
                             std::string_view needed = {});

/// The water: the first number of water_rd, water_rd_initial, rd; else the
/// words or number under `water`; else the default. No note is written. A
/// density outside 0.9 to 1.1 is refused by Water.
Water water_of(const Json& given, double def = SALT_WATER_RD);

/// The KM the question states: its KM, else its KB and BM added; with the
/// words that say which (stated_km).
StatedKm question_km(const Json& given);

/// Whether the question states her water, by a density or in words.
bool water_stated(const Json& given);

/// The water as water_of() reads it, with a note in `notes` saying what was
/// assumed when the question states none.
Water water_noted(const Json& given, std::vector<std::string>& notes, double def = SALT_WATER_RD);

using stability::replay_notes;

/// The finest figure a question prints. A figure whose range takes in zero
/// (an item's Kg at the keel, a free-surface correction of none) stated
/// nearer zero than this, and not zero, is none a question prints: it is
/// refused with a sentence naming it as `where` ("items[1].kg_m"), or under
/// the name it was read by when `where` is empty.
inline constexpr double FINEST_PRINTED = 0.0001;
void refuse_unprinted(const Json& given, const given::FigureDef& row, std::optional<double> value, const char* problem,
                      const std::string& where = {});

/// The erratum flag of a curve worked on a misprinted KN, shared with the
/// GZ solvers.
using gz::ShownFigure;
using gz::ShownVerdict;
using gz::erratum_flag;

// ---------------------------------------------------------------------------
// Curves

/// A tabulated curve (xs ascending, at least one point) read by straight
/// lines: below the first point in proportion from zero, beyond the last its
/// last ordinate.
double linear(const std::vector<double>& xs, const std::vector<double>& ys, double x);

/// The first angle above lo, up to hi, at which `curve` rises to meet
/// `other`: sampled every `step`, the first sample where the difference turns
/// from below zero to zero or above bisected 60 times. A curve already at or
/// above the other at lo is not reported there. Nothing when it never meets.
std::optional<double> cross(const std::function<double(double)>& curve, const std::function<double(double)>& other,
                            double lo, double hi, double step = 0.02);

// ---------------------------------------------------------------------------
// Solvers

/// Every solver class of the unit derives from the engine's SolverBase
/// (solver_base.h): `out` opened with its `problem`, the working, the notes.
using stability::SolverBase;

// ---------------------------------------------------------------------------
// Results

/// Results are published as every unit publishes them (results.h): the first
/// name replaced, the others set only when not yet held, nothing for nothing,
/// a figure that is not finite refused.
using stability::results::put;
using stability::results::put_new;

}  // namespace stability::problems::special
