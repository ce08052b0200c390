#pragma once
// The final-draughts question record: the `given` mapping of one "P-TRIM-LCB"
// question read once, before any table is entered.
//
//   Json given = {{"lbp_m", 137.5}, {"water_rd", 1.025},
//                 {"initial_displacement_t", 21189.0}, {"lcg_initial_foap_m", 68.4},
//                 {"weights", {{{"name", "cargo"}, {"w_t", 800.0}, {"lcg_foap_m", 50.0}}}}};
//   trim::Question q = trim::read_question(given);
//   q.displacement_initial_t // 21189.0
//   q.items[0].name          // "cargo", group "weights"
//
// Which fields are filled decides the route of the solver: forward to the
// final draughts, or back from a required draught, displacement, trim or
// aft draught to the weight to load and where it goes. The reader enters no
// table and writes no working line; its assumptions are in `notes`.

#include "stability/figures/figures.h"
#include "stability/json.h"
#include "stability/ship/ship.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stability::problems::trim {

/// A space the load may go into, or one tank of a transfer pair.
struct Space {
    std::string name;
    /// LCG from the after perpendicular, m.
    double lcg_foap_m = 0.0;
};

/// The part of the separately stated free surface moment formed from an inertia.
struct InertiaFsm {
    double inertia_m4 = 0.0;
    double rd = 0.0;
    double moment_tm = 0.0;
};

/// One final-draughts question. Lengths m, weights t, moments t m, levers foap,
/// trims positive by the stern.
struct Question {
    /// Assumption notes, shown at stage 1.
    std::vector<std::string> notes;
    /// `ship`, else `book`, else "A".
    std::string ship_key = "A";
    /// Why her book is the one read, for the line naming it.
    std::string book_reason = default_book_reason();
    /// The question's LBP; it overrides the book's.
    std::optional<double> lbp_m;
    Water water_initial{SALT_WATER_RD};
    Water water_final{SALT_WATER_RD};

    // The initial condition.
    std::optional<double> draught_fwd_initial_m;
    std::optional<double> draught_aft_initial_m;
    /// Both end draughts came from one even-keel draught.
    bool even_keel_initial = false;
    std::optional<double> displacement_initial_t;
    std::optional<double> lcg_initial_foap_m;
    std::optional<double> kg_initial_m;
    std::optional<double> gm_initial_m;
    std::optional<double> trim_initial_given_m;
    /// Both end draughts, or the initial displacement, are known.
    bool has_initial = false;

    // The weights.
    /// Weights worked from a capacity are taken in whole tonnes.
    bool round_cargo = true;
    std::optional<double> sf_default_m3_per_t;
    /// Every weight of the question, lightship first.
    std::vector<Weight> items;
    /// Where the question states each item ("weights[2]", "lightship"), by
    /// the item's place in `items`; empty for an item worked from others.
    std::vector<std::string> item_places;
    /// Free surface moment stated apart from the items; 0 when none.
    double fsm_extra_tm = 0.0;
    std::optional<InertiaFsm> fsm_extra_from_inertia;

    // What the final condition must satisfy.
    /// The name the required draught came from, or "requirement text".
    std::optional<std::string> target_key;
    /// Required final draught, in the final water.
    std::optional<double> target_draught_m;
    std::optional<double> target_displacement_t;
    bool even_keel_final = false;
    /// The aft draught must not change.
    bool aft_constant = false;
    std::optional<double> draught_aft_required_m;
    /// A text asks for the summer displacement without stating it.
    bool wants_summer_displacement = false;

    // The load sought, and where it may go.
    std::optional<double> load_total_given_t;
    std::vector<Space> spaces;
    /// Tank pair for a ballast transfer, the aft tank first.
    std::optional<std::pair<Space, Space>> transfer;
    /// Required trim, positive by the stern.
    std::optional<double> trim_required_m;
    std::optional<double> depth_m;
    std::optional<std::string> depth_key;
};

/// Reads the question (book and LBP, water, initial condition, weights,
/// targets, in that order), every figure through its row of the table of
/// figures (figures/trim.inc). ValueError "weight '{name}' has neither w_t nor
/// capacity and stowage factor" for an item without a weight; the refusal of
/// a row's reader for a figure stated as anything but a number ("w_t =
/// \"abc\" cannot be a weight: it must be a number"); the refusal of Water
/// for a stated density outside 0.9 to 1.1. The ranges of the rows are judged
/// by the engine's screen before a solve, not here. Anything else odd in the
/// mapping (a list that is not one, an item that is not a mapping) is passed
/// over; the mapping itself is never changed.
Question read_question(const Json& given);

/// "hold_2" gives "Hold 2", "no_2_hold" "No 2 Hold", "no3_tween_deck" "No3 Tween Deck":
/// underscores as blanks, each letter that opens a run of letters in capitals.
std::string space_title(const std::string& stem);

/// The mappings of a value read as a list: a list's elements, or a single
/// mapping taken as a list of one where `single_mapping_counts`.
std::vector<const Json*> mappings_of(const Json& value, bool single_mapping_counts);
/// Whether an item's name is the lightship's.
bool is_lightship_name(const std::string& name);
/// The first name of `figure` the question states it under.
std::string stated_key(const Json& given, const given::FigureDef& figure);
/// Puts the lightship first among the question's items, each keeping its place.
void lightship_first(Question& question);

}  // namespace stability::problems::trim
