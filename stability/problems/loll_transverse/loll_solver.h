#pragma once
// The working state of one transverse solve. Internal to the loll unit:
// callers use loll::solve() (loll_transverse.h).
//
// Stages, numbered in the order they are opened:
//   1 read, 2 hull, 3 initial, 4 weights, 5 final, then one route
//   (answer [+ press_up], moment, transfer, split, assign, critical, lift or
//   dbtransfer), then theory (extra, always last).

#include "stability/json.h"
#include "stability/ship/ship.h"
#include "stability/solver_base.h"
#include "stability/working.h"
#include "stability/problems/loll_transverse/loll_question.h"
#include "stability/problems/loll_transverse/loll_theory.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability::problems::loll {

/// The instant of a derrick operation the answer turns on.
struct Phase {
    std::string label;
    double displacement_t = 0.0;
    double moment_tm = 0.0;
    /// (weight, Kg) rows to take back off the instant's vertical moment.
    std::vector<std::pair<double, std::optional<double>>> rows;
};

/// Her condition during a lift, the weight at the derrick head.
struct LiftCondition {
    double displacement_t = 0.0;
    double kg_m = 0.0;
    /// The rise of G the lift gives.
    double ggv_m = 0.0;
    Metacentre metacentre;
};

/// The condition every route starts from, formed once in the final stage:
/// her initial displacement and KM, her KG solid and with the free surfaces
/// the question states (a stated FSM, FSC or slack tank, however given), and
/// the GM on that fluid KG. With no weight among the rows it is the condition
/// the final stage prints.
struct Start {
    std::optional<double> displacement_t;
    std::optional<double> kg_solid_m;
    double fsm_tm = 0.0;
    std::optional<double> kg_fluid_m;
    std::optional<double> km_m;
    std::optional<double> gm_m;
    /// A GM she can list on: above zero.
    bool can_list() const { return gm_m && *gm_m > 0.0; }
};

/// The sentence for a GM at or below zero `where` (during the lift, once
/// stowed, ...): she would loll, so no angle of heel follows.
std::string no_positive_gm(const std::string& where, double gm);

class LollSolver : SolverBase {
public:
    LollSolver(std::string id, const Json& given, const TableStore* store);

    /// The common stages, one route, the theory stage, then the results.
    Json run();

private:
    // Common stages (loll_stages.cpp).
    /// Refuses, naming it, a figure the route the question asks for cannot
    /// be worked without.
    void require_route_needs() const;
    void require_lift_needs() const;
    void stage_read();
    /// The loll, the wall-sided lever and the free surface effect: the types
    /// worked on her condition alone, whose needs are refused below.
    bool condition_type() const;
    /// Their route in words, for a refusal: "the angle of loll".
    std::string_view route_words() const;
    /// For those types, refuses before the hull is chosen a figure the route
    /// cannot be worked without: a box's dimensions and draught, her KG, an
    /// item's Kg, a draught's pair, the KM held constant.
    void require_condition();
    /// The same once the hull is chosen (a ship named that is no book is
    /// refused there first): a free surface and W (the free surface effect),
    /// a heel or a deck edge (the wall-sided lever); a book needs a condition
    /// to be entered at; her own figures need their KM and, for a wall-sided
    /// lever or a KG from an observed loll, their BM.
    void require_hull();
    /// Refuses, for those types, a GM below zero with no BM to form the
    /// angle of loll on, naming BM (a BM stated as nought is noted instead).
    void refuse_no_bm(std::optional<double> gm, std::optional<double> bm) const;
    void stage_hull();
    /// A note where the rows into one of the book's tanks, taken together,
    /// are more than it holds.
    void book_tank_capacities(Stage& s) const;
    void stage_initial();
    /// A stated list past her deck edge refused, a permitted list past it
    /// held to it with a line: W GM tan(list) does not hold beyond.
    void angles_within_deck_edge(Stage& s);
    void initial_draught(Stage& s);
    void initial_displacement(Stage& s);
    void initial_kg(Stage& s);
    /// The free surface she carries as she lies, from the question.
    double free_surface_as_she_lies() const;
    void stage_weights();
    // The weights stage's rows for water, ballast and slack tanks
    // (loll_weight_rows.cpp): each adds its item, lines and results.
    void deck_flood_row(Stage& s, const DeckFlood& f);
    void ballast_hold_row(Stage& s, const BallastHold& b);
    void slack_tank_row(Stage& s, const SlackTank& t);
    /// For the condition types, notes of what the weights stage takes where
    /// the question leaves it out: a liquid's density, a tank's division, a
    /// weighed tank's free surface.
    void default_notes(Stage& s) const;
    void stage_final();
    /// The final stage with no displacement stated: the geometry alone.
    void final_geometry_only(Stage& s);
    /// A line for each row of the weight table, its moment and free surface.
    void final_item_lines(Stage& s) const;
    /// The final condition's results.
    void final_results();
    /// Forms `start` from the initial condition and the rows' free surfaces.
    void form_start();
    void stage_theory();
    Json results();

    // The default route (loll_answer.cpp).
    void solve_loll_and_list();
    std::optional<double> report_loll(std::optional<double> gm, std::optional<double> bm,
                                      const std::vector<std::string>& names, Stage& s, const std::string& label);
    void wall_sided(Stage& s, std::optional<double> gm, std::optional<double> bm, const std::string& suffix);
    /// Whether GZ at every angle up to the deck edge is the wall-sided
    /// formula: as the question directs (`use_wall_sided`), else for the
    /// wall-sided problem and any box, unless KM is held constant.
    bool wall_sided_throughout() const;
    /// The deck-edge angle of the final condition (a box with a depth only).
    std::optional<double> deck_edge() const;
    /// The deck-edge angle when `angle` lies beyond it (by more than
    /// DECK_EDGE_SLACK_DEG); nothing when it does not, or none is known.
    std::optional<double> beyond_deck_edge(double angle) const;
    /// The result of a list line whose angle lies beyond the deck edge.
    static std::string beyond_deck_edge_text(double list, double dei);
    void kn_ordinates();
    void press_up();
    /// The list a pressed-up wing tank gives her once full: G off the
    /// centreline by all the tanks filled so far, and the wall-sided lever
    /// set equal to it.
    /// Her list signed to starboard, nil once G is back on the centreline;
    /// nothing when no tank has moved G across or the list is past her deck
    /// edge.
    std::optional<double> press_up_list(Stage& s, const PressUp& p, double weight, double w_c, double gm_c,
                                        const Metacentre& m, double moment_across, bool was_across);
    void list_from_weights(Stage& s);

    // Moment routes (loll_moments.cpp).
    /// Notes of what is taken for a free surface the question leaves out:
    /// a slack tank's liquid and subdivisions, or no free surface at all.
    void free_surface_assumptions(Stage& s) const;
    void solve_moment();
    void solve_transfer();
    void solve_split();
    void solve_parcels();
    /// The line of each parcel in the space it is given (`best[i]` into
    /// space i), and its results; the weight loaded.
    double parcel_lines(Stage& s, const std::vector<std::size_t>& best, const std::vector<double>& offsets,
                        const std::vector<std::optional<double>>& kgs);

    // Lift routes (loll_lifts.cpp).
    Phase phases() const;
    void solve_limit();
    /// The keel moment at the critical instant (KG `kg_p`, carried at `dp`
    /// decimals) less the instant's rows: the moment before the operation.
    double limit_moment_back(Stage& s, const Phase& ph, double w_c, double kg_p, int dp);
    /// KG, GM and list once the weights are stowed, from the maximum initial
    /// KG, when the question loads them and states where they stow.
    void limit_stowed(Stage& s, double w_l, double kg0_max);
    void solve_derrick();
    /// The displacement, KG and metacentre with the weight at the derrick
    /// head, from the start's displacement, KG and KM, with their lines.
    LiftCondition derrick_condition(Stage& s, double w0, double kg0, double km0);
    /// The initial list's moment added to the lift's (`moment` to `lift_side`);
    /// the resulting heel she lies at, nothing when she is not listed or it
    /// lies past the deck edge.
    std::optional<double> derrick_prelist(Stage& s, bool listed, double w0, double gm_before, double w_lift,
                                          double gm_during, double moment, int lift_side,
                                          std::optional<double> dei);
    /// The heeled draught at `lies_at` when the breadth is stated.
    void heeled_draught(Stage& s, std::optional<double> d, std::optional<double> lies_at);
    /// The GM, KG and moment the permitted list allows during the lift, and
    /// the ballast to transfer; nothing when no permitted list is stated.
    void lift_permitted_list(Stage& s, double w_lift, double ggv, double km, double gm_during, double ggh,
                             double moment);
    void grabs(Stage& s);
    // The double-bottom transfer (loll_dbtransfer.cpp).
    void solve_dbtransfer();
    /// KG after moving `moved` t from the top of one tank to the bottom of
    /// the other (a fraction `f` of the tank's depth), when the depth is stated.
    std::optional<double> transfer_kg(Stage& s, const DbTransfer& t, double f, const std::string& f_label,
                                      std::optional<double> moved, double w0, std::optional<double> kg0);
    /// The free surfaces of the book's two slack tanks of `volume`, with
    /// their lines; none when the whole tank is moved.
    double transfer_fsm(Stage& s, double f, std::optional<double> volume, double rd);
    /// The heel the transfer's `moment` gives on `gm_db`; nothing past the
    /// deck edge or with no positive GM.
    std::optional<double> transfer_heel(Stage& s, const DbTransfer& t, double moment, double w0,
                                        std::optional<double> gm_db);
    std::vector<Json> tanks_by_capacity(std::optional<double> volume_m3) const;
    /// The capacity shared by the book's tanks lying `offset_m` off the
    /// centreline; nothing when none does, or tanks of different capacities do.
    std::optional<double> capacity_at_offset(double offset_m) const;

    /// Opens the next stage.
    Stage& open(const std::string& key, const std::string& title, const std::string& formula = {},
                bool extra = false);
    /// KM, KB and BM lines of a metacentre.
    void metacentre_lines(Stage& s, const Metacentre& m, const std::string& km_label, const std::string& kb_label);
    bool has_ship() const { return hull && hull->ship.has_value(); }

    std::string problem_id;
    const TableStore* store = nullptr;
    Question question;
    int stage_count = 0;
    std::optional<Hull> hull;

    // The initial condition.
    /// KG and GM solid: KG on the weights alone, GM = KM - that KG.
    std::optional<double> displacement_initial_t, draught_initial_m, kg_initial_m, gm_initial_m;
    /// The free surface she carries as she lies (the rows of no weight: a
    /// stated FSM, a slack tank; else a stated FSC x W), and the KG and GM
    /// with it: the initial condition every later stage takes.
    double fsm_initial_tm = 0.0;
    std::optional<double> kg_initial_fluid_m, gm_initial_fluid_m;
    Metacentre metacentre_initial;
    std::optional<Hydrostatics> initial_reading;
    /// The question's weights with the water and free surfaces the weights
    /// stage adds.
    std::vector<Item> items;

    // The final condition (KG and GM with the free surfaces).
    std::optional<double> displacement_final_t;
    std::optional<double> kg_solid_m;
    double fsm_tm = 0.0;
    double fsc_m = 0.0;
    std::optional<double> kg_fluid_m;
    Metacentre metacentre_final;
    std::optional<double> gm_final_m;
    std::optional<double> gm_solid_final_m;
    std::optional<double> draught_final_m;
    Start start;
    std::string programme = "loll";
};

}  // namespace stability::problems::loll
