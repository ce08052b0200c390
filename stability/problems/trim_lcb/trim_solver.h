#pragma once
// The working state of one final-draughts solve, stage by stage. Internal to
// the trim unit: callers use trim::solve() (trim_lcb.h).
//
// Stages, always recorded in this order (1 to 10), then the extras:
//   1 read, 2 tmd, 3 initial, 4 new_draught, 5 moments, 6 lcg, 7 bg,
//   8 trim, 9 apportion, 10 final, 11 transfer (extra), 12 clearance (extra).
// Labels that the interface matches ("Ship", "LBP", "Water, initial",
// "Sum of weights", "LCG_final", "BG =", "Draught aft", ...) are written
// exactly as the guided-steps window and the script expect them.

#include "stability/figures/figures.h"
#include "stability/json.h"
#include "stability/ship/ship.h"
#include "stability/solver_base.h"
#include "stability/working.h"
#include "stability/problems/trim_lcb/trim_question.h"

#include <optional>
#include <string>
#include <vector>

namespace stability::problems::trim {

/// One part of a sought load placed in a space.
struct Placement {
    std::string name;
    double lcg_foap_m = 0.0;
    double w_t = 0.0;
};

/// The results mapping opens empty: "problem", "programme" and "_working"
/// close it, after the aliases.
class TrimSolver : SolverBase {
public:
    /// Reads the question and builds the ship; ValueError "no LBP: neither
    /// the question nor the book states one" without a usable LBP.
    TrimSolver(const Json& given, const TableStore* store);

    /// Works every stage and returns the results mapping.
    Json run();

private:
    // Stages 1 to 5 (trim_stages_early.cpp).
    void stage_read();
    void read_initial_lines(Stage& s);
    void read_weight_lines(Stage& s);
    void read_target_lines(Stage& s);
    void stage_tmd();
    void stage_initial();
    std::optional<double> initial_lines(Stage& s, const Hydrostatics& h, double W, bool on_displacement);
    void initial_lcg(Stage& s, const Hydrostatics& h, double W);
    void stage_new_draught();
    /// "weights[2].lcg_foap_m is not stated": each figure of the kind the
    /// moments lack, named where the question states its item.
    std::string unstated_figures(const given::FigureDef& item_figure, bool (Weight::*has)() const,
                                 const given::FigureDef& initial_figure) const;
    void stage_moments();
    void moment_lines(Stage& s);
    void voyage_subtotals(Stage& s);
    void final_displacement(Stage& s);

    // Stages 6 to 10 (trim_stages_late.cpp).
    void stage_lcg();
    bool fix_final_trim(Stage& s);
    void place_load(Stage& s, double need);
    void printed_chain(Stage& s);
    void stage_bg();
    void stage_trim();
    void stage_apportion();
    void stage_final();
    void rounding_check(Stage& s);

    // Extras and results (trim_results.cpp).
    void stage_transfer();
    void stage_clearance();
    void space_results();
    Json results();

    void water_line(Stage& s, const Water& water, const std::string& which) const;
    void conversion_lines(Stage& s, const Hydrostatics& h) const;
    bool aft_to_keep() const { return question.aft_constant || question.draught_aft_required_m.has_value(); }

    Question question;
    Ship ship;
    double lbp_m = 0.0;

    // The initial condition (stages 1 to 3).
    std::optional<double> amd_m;
    std::optional<double> trim_initial_m;
    std::optional<double> lcf_at_amd_foap_m;
    std::optional<double> tmd_initial_m;
    std::optional<LoadingCondition> initial_condition;

    // The moments (stage 5): the weights known before any load sought.
    Moments moments;
    double displacement_known_t = 0.0;
    std::optional<double> moment_known_tm;
    std::optional<double> lcg_known_foap_m;

    // The final condition (stages 4 to 10).
    /// The third lookup, at the final displacement.
    std::optional<Hydrostatics> hydrostatics_final;
    double displacement_final_t = 0.0;
    /// Stage 4 fixed the final displacement from a requirement.
    bool displacement_final_fixed = false;
    /// The weight to load is sought (or stated with where it goes).
    bool load_unknown = false;
    double load_total_t = 0.0;
    std::optional<double> lcg_final_foap_m;
    std::optional<double> kg_solid_m;
    std::optional<double> kg_effective_m;
    std::optional<double> trim_final_cm;
    /// The final trim a requirement fixes (even keel, an aft draught kept).
    std::optional<double> trim_final_fixed_m;
    std::vector<Placement> placements;
    std::optional<double> load_position_foap_m;
    std::optional<double> draught_fwd_final_m;
    std::optional<double> draught_aft_final_m;
    bool third_lookup_shown = false;
    std::string programme = "forward";
};

/// The result names under which a placed space's weight is also published:
/// "No. 3 Hold" gives no3_hold_t, cargo_no3_hold_t and w_no3_hold_t.
std::vector<std::string> space_keys(const std::string& name);

/// A group word as a result-name slug: "cargo operations" gives "cargo_operations".
std::string slug(const std::string& text);

}  // namespace stability::problems::trim
