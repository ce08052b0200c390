#pragma once
// The list question record: the `given` mapping of one "P-LIST-FSM" question
// read once, in a fixed order, into named fields, with the rows of the weight
// table (Item), the weights a derrick handles (LiftWeight), a divided
// rectangular tank (TankGeometry) and one condition of the ship (Phase).
//
//   Json given = {{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
//                 {"weights", {{{"name", "cargo"}, {"w_t", 200}, {"kg_m", 10},
//                               {"tcg_m", 6}, {"side", "stbd"}}}}};
//   Question q = read_question(given);
//   q.items[0].trans_moment_tm()   // +1200 t m (starboard positive)
//
// The reader enters no table and writes no working line; its assumptions go
// into `notes`. It never changes the caller's mapping.

#include "stability/given/given.h"
#include "stability/json.h"
#include "stability/ship/ship.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability::problems::list_fsm {

/// A rectangular tank, possibly divided by bulkheads into n equal compartments.
struct TankGeometry {
    double length_m = 0.0;
    double breadth_m = 0.0;
    /// The equal compartments it is divided into.
    int compartment_count = 1;
    /// "longitudinal", or any other word for a division across the ship.
    std::string plane = "longitudinal";
    /// Never enters the free surface.
    std::optional<double> depth_m;

    /// Divided fore and aft into more than one compartment.
    bool divided() const { return compartment_count > 1 && plane == "longitudinal"; }
    /// B / n for a longitudinal division, else the whole breadth. A tank
    /// divided across the ship is worked as one compartment, the whole tank.
    double compartment_breadth_m() const;
    double inertia_one_m4() const;
    /// n x inertia_one for a longitudinal division, else l B^3 / 12.
    double inertia_all_m4() const;
    /// (k + 0.5) b - B / 2, from 0 at the port-most; 0 when not divided.
    double centroid_tcg_m(int k) const;
    /// ["tank"], ["port", "starboard"], ["port", "centre", "starboard"] or
    /// "compartment 1" ... "compartment n".
    std::vector<std::string> compartment_names() const;
    /// The compartment a name means: equal, beginning with it, or its
    /// beginning; else the last one for a name beginning "s"; else nothing.
    std::optional<int> index_of(std::string_view name) const;
};

/// One row of the weight table.
struct Item {
    std::string name;
    /// Positive loaded, negative discharged.
    double w_t = 0.0;
    std::optional<double> kg_m;
    /// From the centreline, starboard positive.
    double tcg_m = 0.0;
    /// Its side is not stated: the sign of its lever was taken for it.
    bool side_assumed = false;
    /// Negative when a slack tank is emptied.
    double fsm_tm = 0.0;
    std::string note;
    /// A weight hanging at the derrick head.
    bool transient = false;
    /// A row of the derrick operation.
    bool lift = false;
    /// A pure transverse moment (a weight shifted across), with no weight.
    std::optional<double> moment_tm;
    /// The RD of its liquid, stated or (tank rows) taken.
    std::optional<double> liquid_rd;
    bool is_tank = false;
    std::optional<double> inertia_m4;
    /// A tank row's stated capacity, m3.
    std::optional<double> capacity_m3;

    /// 0 for a moment row or a row of nil weight; nothing without a Kg.
    std::optional<double> vert_moment_tm() const;
    double trans_moment_tm() const;
    /// name, w_t, kg_m, vertical_moment_tm, tcg_m, side, transverse_moment_tm,
    /// fsm_tm, note, transient.
    Json row() const;
};

/// The rows into or out of one tank taken together: their net weight is
/// what the tank must hold (or give up), against its capacity.
struct TankTotal {
    std::string name;
    double capacity_m3 = 0.0;
    double rd = 0.0;
    double w_t = 0.0;
    int rows = 0;
};
/// One total per tank of a known capacity and density, in the order the
/// tanks first appear; a tank's rows are matched by name (case and blanks
/// aside).
std::vector<TankTotal> tank_totals(const std::vector<Item>& items);

/// One weight handled by the derrick.
struct LiftWeight {
    std::string name;
    double w_t = 0.0;
    std::optional<double> stow_kg_m;
    std::optional<double> stow_tcg_m;
    std::optional<double> pickup_tcg_m;
    int order = 0;
};

/// One condition of the ship: the initial condition plus the rows in force.
struct Phase {
    std::string key;
    std::string title;
    std::vector<Item> items;
    bool transient = false;
    bool lift_phase = false;
    bool inherit = false;
    double displacement_t = 0.0;
    std::optional<double> vertical_moment_tm;
    double fsm_tm = 0.0;
    /// Starboard positive.
    double listing_moment_tm = 0.0;
    std::optional<double> kg_solid_m;
    std::optional<double> fsc_m;
    std::optional<double> kg_effective_m;
    std::optional<double> km_m;
    std::string km_source;
    /// The draught the condition's KM was read at, when one is known.
    std::optional<double> draught_m;
    std::optional<double> gm_solid_m;
    std::optional<double> gm_effective_m;
    /// The tangent of the list.
    std::optional<double> tan_list;
    std::optional<double> heel_deg;
    /// Her deck edge, where the list by tan(list) passes it: the list is
    /// then withheld.
    std::optional<double> deck_edge_passed_deg;
    /// The transverse moment of the derrick's rows alone.
    double lift_listing_moment_tm = 0.0;
    /// The shift of G across: by the derrick's rows alone in a condition that
    /// has them, else by the whole listing moment.
    std::optional<double> gg1_m;
    std::optional<double> heel_lift_only_deg;
    std::vector<std::string> notes;

    std::string side() const;
    std::optional<double> vert_moment_with_fsm() const;
    bool has_lift_rows() const;
};

/// A stated free surface moment of the question.
struct FsmExtra {
    std::string label;
    double fsm_tm = 0.0;
    std::string how;
    /// The free surface of her tanks as she lies (a stated moment), present
    /// in the initial condition; else one the question's operation creates.
    bool present_initially = false;
};

/// A tank whose opening is compared with the others.
struct CompareTank {
    std::string name;
    double fsm_tm = 0.0;
    double inertia_m4 = 0.0;
    double rd = 0.0;
};

/// Water trapped on a deck; any figure may be missing.
struct FloodedDeck {
    std::optional<double> length_m;
    std::optional<double> breadth_m;
    std::optional<double> depth_m;
    std::optional<double> height_m;
    double rd = SALT_WATER_RD;
};

/// Oil moved from one tank to another.
struct Transfer {
    double w_t = 0.0;
    double rd = SALT_WATER_RD;
    Json from = Json::object();
    Json to = Json::object();
};

/// A weight moved across the ship.
struct Shift {
    std::optional<double> w_t;
    double distance_m = 0.0;
    int sign = 1;
    /// No direction is stated: starboard was taken for it.
    bool side_assumed = false;
};

/// One list question. Lengths m, weights t, moments t m, levers from the
/// centreline starboard positive.
struct Question {
    // book
    std::string ship_key = "A";
    /// The question names the book (the key above is then its own).
    bool ship_named = false;
    /// The ship the question names, by the one rule (named_ship).
    NamedShip named;
    /// A box-shaped hull, by her length and breadth (box_length_m,
    /// box_breadth_m) or named by the hull words with them: no book is read.
    struct BoxHull {
        double length_m = 0.0;
        double breadth_m = 0.0;
    };
    std::optional<BoxHull> box;
    std::optional<double> lbp_m;
    std::optional<double> breadth_m;
    // water
    Water water{SALT_WATER_RD};
    bool water_stated = false;
    // initial
    std::optional<double> draught_fwd_m;
    std::optional<double> draught_aft_m;
    std::optional<double> draught_even_m;
    std::optional<double> displacement_t;
    std::optional<double> displacement_after_loss_t;
    std::optional<double> tmd_after_loss_m;
    std::optional<double> kg_m;
    bool kg_is_fluid = false;
    std::optional<double> gm_solid_given_m;
    std::optional<double> gm_m;
    std::optional<double> km_m;
    bool km_derived = false;
    /// The KM is the sum of a stated KB and BM.
    bool km_from_kb_bm = false;
    std::optional<double> list_initial_deg;
    /// STBD or PORT.
    std::optional<int> list_initial_side;
    std::optional<double> listing_moment_given_tm;
    std::optional<double> gg_h_given_m;
    std::optional<double> list_given_deg;
    // side alongside
    std::optional<int> quay_side;
    // stated free surface
    std::vector<FsmExtra> fsm_extra;
    std::optional<double> tabulated_fsm_top;
    double table_assumed_rd = 1.0;
    // tank geometry
    std::optional<TankGeometry> tank;
    double tank_rd = SALT_WATER_RD;
    std::optional<double> tank_ullage_m;
    std::optional<double> tank_sounding_m;
    std::vector<std::string> tank_emptied;
    std::optional<int> tank_fill_side;
    std::optional<double> tank_fill_t;
    // weights
    std::vector<Item> items;
    std::vector<Item> then_items;
    std::vector<CompareTank> compare_tanks;
    std::optional<Item> weight_lost;
    std::optional<FloodedDeck> flooded;
    std::optional<Json> deep_tank;
    std::optional<Transfer> transfer;
    std::optional<Shift> shift;
    // derrick
    std::optional<double> derrick_kg_m;
    std::vector<LiftWeight> lift_weights;
    bool discharging = false;
    /// The stow's side is not stated: its lever's sign was taken for it.
    bool stow_side_assumed = false;
    std::string critical_text;
    // requirements
    std::optional<double> max_list_deg;
    std::optional<double> grab_weight_t;
    /// Where the grabs take the cargo, off the centreline.
    std::optional<double> grab_distance_m;
    /// The grabs to be worked in all.
    std::optional<double> grab_count_total;
    std::optional<Json> ballast_tank;
    std::optional<double> transfer_tcg_m;
    std::optional<double> cargo_split_t;
    /// The spaces' distance off the centreline.
    std::optional<double> cargo_split_offset_m;
    std::optional<double> cargo_split_kg_m;
    std::optional<double> heavy_unit_t;
    /// No KG nor GM is stated, and the permitted list is: the question is
    /// answered by the greatest KG she may have.
    bool kg_by_permitted_list = false;
    /// Texts for the first stage's notes, in the order made.
    std::vector<std::string> notes;

    /// A derrick operation: a derrick Kg with at least one lift weight.
    bool derrick() const { return derrick_kg_m.has_value() && !lift_weights.empty(); }
};

/// Reads the question, each figure through its row of the table of figures
/// (figures/list.inc). ValueError for a name of a row that holds anything but
/// a number (within a weight or tank row, "weight '{name}': ..." or "tank
/// '{name}': ..."), "weight '{name}' has no w_t", "tank '{name}': neither a
/// weight nor a capacity", a lift or a weight lost that states no weight, a
/// lift with no quay distance (no landing distance, discharging), the refusal
/// of Water for a density outside 0.9 to 1.1, and "the tank must have at
/// least one compartment" / "the tank's length and breadth must both be above
/// 0 m" for a tank that cannot be worked. The mapping is never changed.
Question read_question(const Json& given);

/// Refuses, naming it, what the condition she lists from lacks where the
/// question works anything on her: her displacement (or both draughts), and
/// her KG or a GM, unless a permitted list answers for the KG (then
/// `kg_by_permitted_list` is set). Each need met is recorded as stated.
void require_condition(const Json& given, Question& q);

/// The signed lever: the first name of the `lever` row present (one that
/// holds no number is refused, as given::num refuses it); a name holding
/// "_port" or "_stbd"/"_starboard" forces its sign, else the first side the
/// names of the `sides` rows give, in turn; times the sign (starboard when
/// none). Nothing without one. A lever other than 0 whose side names state
/// words that give no side is taken as starboard, and SIDE_NOT_RECOGNISED is
/// added to `notes` (once).
std::optional<double> signed_lever(const Json& d, const given::FigureDef& lever,
                                   std::initializer_list<const given::FigureDef*> sides,
                                   std::vector<std::string>* notes = nullptr);

/// A row's lever off the centreline, by signed_lever(): its TCG signed to
/// starboard, else its distance off the centreline with no sign; the row's
/// side word gives the side of either.
std::optional<double> item_lever(const Json& d, std::vector<std::string>* notes = nullptr);

/// A row's lever as it stands, its side word aside: its signed TCG, else its
/// distance off the centreline.
std::optional<double> item_tcg_stated(const Json& d);

/// The side a name tells of itself: "_port" in it is PORT, "_stbd" or
/// "_starboard" STBD; else nothing.
std::optional<int> side_in_name(std::string_view name);

/// The note of a stated side that names no side.
inline constexpr const char* SIDE_NOT_RECOGNISED = "side not recognised; starboard assumed";

/// The name a mapping gives itself: the first non-empty of the names of its
/// name row (`tank`, `name`), else the fallback.
std::string name_of(const Json& d, const std::string& fallback = "tank");

/// True when the words hold "load", "loads", "loaded" or "loading" as a word
/// (so "unloading" and "offload" do not).
bool says_loading(std::string_view words);

}  // namespace stability::problems::list_fsm
