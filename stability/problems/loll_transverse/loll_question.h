#pragma once
// The loll unit's question record: everything the question states, read once
// from a copy of `given`. Each figure is read through its row of the table of
// figures (figures/loll.inc): the first of its names present, in the row's
// order; a name of a numeric figure holding anything but a number is refused.
//
//   Question q(given);
//   q.water.label()     "salt water (RD 1.025)" when nothing is stated
//   q.items             the weight rows, discharges negative
//   q.discharging       the operation text names a discharge and not a loading

#include "stability/json.h"
#include "stability/ship/ship.h"
#include "stability/problems/loll_transverse/loll_theory.h"

#include <optional>
#include <string>
#include <vector>

namespace stability::problems::loll {

/// One row of the weight table.
struct Item {
    std::string name;
    /// Tonnes: positive loaded, negative discharged.
    double w_t = 0.0;
    std::optional<double> kg_m;
    /// From the centreline, starboard positive.
    double tcg_m = 0.0;
    double fsm_tm = 0.0;
    std::string note;
    /// No side word and no sign for its distance off the centreline:
    /// starboard is taken.
    bool side_assumed = false;

    std::optional<double> vert_moment_tm() const
    {
        return kg_m ? std::optional<double>(w_t * *kg_m) : std::nullopt;
    }
    double trans_moment_tm() const { return w_t * tcg_m; }
};

/// Water lying on a deck.
struct DeckFlood {
    double length_m = 0.0, breadth_m = 0.0, depth_m = 0.0, deck_height_m = 0.0, rd = 1.025;
};

/// A flooded compartment read from its capacity table.
struct TabulatedFlood {
    std::string name;
    double volume_m3 = 0.0;
    std::optional<double> inertia_m4, kg_m;
    double rd = 1.025;
};

/// A rectangular slack tank in n equal compartments.
struct SlackTank {
    double length_m = 0.0, breadth_m = 0.0;
    int compartments = 1;
    double rd = 1.025;
};

/// A part-filled hold.
struct BallastHold {
    std::string name;
    std::string place;                 // where the question states it: "ballast[1]"
    std::optional<double> capacity_m3; // nothing: the book's for the hold
    double fill_fraction = 0.0, rd = 1.025;
};

/// The tank filled to cure a loll.
struct PressUp {
    std::string name;
    std::optional<double> inertia_m4, volume_m3, kg_m, weight_t;
    /// Its centre off the centreline, signed to starboard: its side by its
    /// sign or word, else by the side its name says.
    std::optional<double> tcg_m;
    double rd = 1.025;
    /// The density of its liquid is stated (else the water's is taken).
    bool rd_stated = false;
    bool negligible = false;
    /// The refusal of a figure pressing it up cannot be worked without (its
    /// free surface; unless its weight is negligible, its weight and Kg):
    /// empty when it states them all. The route refuses it; the reader does not.
    std::string unstated;
};

/// A transfer between double-bottom tanks across the ship.
struct DbTransfer {
    /// The fraction of a tank moved: the weight, the levels and the free
    /// surfaces all take it; half a tank when none is stated.
    double fraction = 0.5;
    /// Whether the question states the fraction.
    bool fraction_stated = false;
    double rd = 1.025;
    std::optional<double> depth_m, volume_m3, weight_t, tcg_m;
    /// The side of the tank that receives the liquid (`to_side`).
    std::optional<int> to_side;
};

class Question {
public:
    /// Reads a copy of `given`. ValueError for a density that is not water's,
    /// a weight without a weight, a figure list holding something that is
    /// not a number, a tank of no compartments.
    explicit Question(const Json& given);

    /// The question as stated, for the readings the routes and the book's
    /// inference make of it again.
    Json stated;
    /// Notes for the first stage.
    std::vector<std::string> notes;

    // Water and geometry
    Water water{SALT_WATER_RD};
    bool water_stated = false;
    std::optional<double> lbp_m;
    std::optional<double> breadth_m;
    std::optional<Box> box;
    bool rounding_stated = false;

    // The condition
    std::optional<double> draught_fwd_m, draught_aft_m, draught_m, displacement_t;
    std::optional<double> kg_m;
    bool kg_is_fluid = false;
    std::optional<double> kg_b_m;
    std::optional<double> km_m, kb_m, bm_m;
    bool km_constant = false;
    std::optional<double> gm_m, gm_solid_m;
    std::optional<double> list_initial_deg;
    std::optional<int> list_initial_side;
    /// The question names no side for the initial list: the side is taken.
    bool list_initial_side_assumed = false;
    /// `initially_upright` stated true.
    bool initially_upright = false;
    std::optional<double> observed_loll_deg;
    std::optional<int> loll_side;

    std::vector<Item> items;

    // Free surfaces and tanks
    std::optional<DeckFlood> flood;
    std::optional<TabulatedFlood> flood_tabulated;
    std::optional<SlackTank> tank;
    std::vector<BallastHold> ballast_holds;
    /// The tanks pressed up, in the order they are filled.
    std::vector<PressUp> press_ups;
    std::optional<DbTransfer> transfer;
    std::optional<double> fsm_stated_tm, fsc_stated_m;

    // Requirements and operations
    std::optional<double> max_list_deg;
    std::vector<double> heel_angles_deg;
    /// The single heel the question states (`heel_deg`).
    std::optional<double> heel_deg;
    bool at_deck_edge = false;
    /// `use_wall_sided` when it is true or false: true takes the wall-sided
    /// formula at every angle, false keeps GM sin(heel) up to 10 degrees.
    std::optional<bool> use_wall_sided;
    Json lift = Json::object();
    std::optional<double> derrick_kg_m, lift_weight_t;
    /// How far off the centreline the weight hangs over the quay, without a
    /// sign: its side is quay_side.
    std::optional<double> quay_m;
    /// The stow's lever, positive towards the quay's side (starboard when
    /// the quay's side is not stated).
    std::optional<double> stow_tcg_m;
    std::optional<double> stow_kg_m;
    int lift_count = 1;
    std::string operation;
    bool discharging = false;
    bool outboard_first = false;
    bool lift_sides = false;
    /// The quay's side: a side word, else port for a TCG stated negative;
    /// nothing when neither says (starboard is then assumed, and said).
    std::optional<int> quay_side;
    /// The quay's side is told by nothing but the sign of its TCG.
    bool quay_side_by_sign = false;
    std::optional<double> crane_count;
    std::vector<double> parcels_t;
    std::vector<Json> locations;
    std::optional<double> total_to_load_t, space_port_m, space_stbd_m, offset_each_m;
    std::optional<double> listing_moment_tm, gg_h_m, transfer_distance_m, tank_centroid_m;

private:
    void read_water_and_geometry();
    void read_condition();
    void read_items();
    Item read_item(const Json& m, const std::string& fallback_name) const;
    /// The free surfaces and tanks, each part read by its own reader below
    /// (liquids default to the water's density `sea`), then the stated FSM
    /// and FSC.
    void read_free_surfaces();
    void read_deck_flood(double sea);
    void read_flooded_compartment(double sea);
    void read_slack_tank(double sea);
    void read_ballast_holds(double sea);
    void read_press_up(double sea);
    void read_db_transfer(double sea);
    void read_requirements();
    /// The derrick or crane, the weight it lifts, where it is picked up and
    /// stowed, how many lifts and the operation.
    void read_lift();
};

/// True when the operation text names a discharge and no loading: it holds
/// "discharg", "landed", "outboard", "unload" or "offload", and not the word
/// load, loads, loaded or loading.
bool is_discharge_text(const std::string& text);

}  // namespace stability::problems::loll
