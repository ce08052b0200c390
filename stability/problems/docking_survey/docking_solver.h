#pragma once
// The dry-docking solver behind "P-DOCK" and "P-DOCK-MAXTRIM".
//
// One DockSolver works one question through a fixed run of stages:
//   read; tmd and floating (or cargo, when weights are worked before docking);
//   pre_transfer (ballast moved between the peaks, when stated); then by mode
//   gm_at_ci:  p, critical, loss, gm_ci, lost_weight (extra)
//   max_trim:  allowable, p_max, max_trim, transfer (extra)
//   transfer:  transfer
// Example: F 5.000 A 6.000 on Ship A, KG 7.5 m: P = MCTC x trim_cm / LCF,
// loss = P x KM / W, GM at the critical instant = KM - KG - loss.

#include "stability/problems/docking_survey/docking_question.h"

#include "stability/json.h"
#include "stability/ship/ship.h"
#include "stability/solver_base.h"
#include "stability/working.h"

#include <optional>
#include <string>

namespace stability::problems::docking {

/// The results mapping opens empty and is closed by results(), not by
/// finish(): the final-draughts solve's results come first, and its stage
/// records are spliced in after the cargo stage before the stages are
/// numbered again.
class DockSolver : SolverBase {
public:
    DockSolver(const Json& given, std::string problem_id);
    /// Works every stage and gives the results mapping.
    Json run();

private:
    // The frame (docking_solver.cpp)
    Stage& stage(const std::string& key, const std::string& title, const std::string& formula = {}, bool extra = false);
    const Ship* ship();
    std::optional<double> lbp();
    const Ship* book(Stage* st = nullptr);
    bool decide_book(Stage* st);
    void record_condition(Stage& st, const Condition& cond);

    void stage_read();
    void read_lines(Stage& st);
    void read_figure_lines(Stage& st);
    void read_operation_lines(Stage& st);
    void stage_tmd();
    void tmd_correction(Stage& st, double trim);
    void stage_floating();
    bool floating_needs_book() const;
    void floating_enter_book(Stage& st);
    void floating_overrides(Stage& st);
    void floating_lines(Stage& st);

    // At the critical instant (docking_critical.cpp)
    std::optional<double> lever_arm();
    std::string decide_rule(Stage& st);
    void stage_p();
    void stage_critical_instant();
    void critical_reenter(Stage& st, bool& reentered);
    void critical_km(Stage& st, bool reentered);
    void stage_loss();
    void stage_gm_ci();
    void extra_lost_weight();

    // Cargo operations, the pre-docking transfer and the results (docking_cargo.cpp)
    Json trim_question() const;
    void stage_cargo_operations();
    void cargo_condition(Stage& st);
    void stage_pre_transfer();
    Json results();

    // The maximum trim and the trim transfer (docking_maxtrim.cpp)
    void stage_allowable_loss();
    void stage_p_max();
    void refinement_pass(Stage& st);
    void stage_max_trim();
    void stage_transfer();
    bool transfer_tanks(Stage& st, std::string& after, std::string& fore, double& distance);

    DockQuestion question;
    std::string problem_id;
    int stage_count = 0;

    std::optional<Ship> ship_;
    bool ship_tried = false;
    std::optional<double> lbp_m;
    /// Her condition as she floats before docking.
    Condition afloat;
    /// The final-draughts solver's stage records and results, when it ran.
    Json trim_stages = Json::array();
    Json trim_result;
    std::optional<double> amd_m;
    std::optional<double> lcf_at_amd_foap_m;
    std::optional<bool> book_applies;

    std::optional<double> p_force_t;
    std::optional<double> lever_m;
    std::string lever_words;
    /// Whether the lever is LBP - LCF (she trims by the head and lands forward).
    bool lever_from_fp = false;
    std::string rule_used;
    /// Her condition at the critical instant.
    std::optional<Condition> at_ci;
    std::optional<double> km_at_ci_m;
    std::string km_ci_how;
    /// The KM re-read from the book at W - P, when it was.
    std::optional<double> km_reread_m;
    std::optional<double> loss_of_gm_m;
    std::optional<double> gm_at_ci_m;

    std::optional<double> km_used_m;
    std::optional<double> gm_free_floating_m;
    std::optional<double> loss_allowed_m;
    std::optional<double> max_trim_cm;
    std::string programme;
};

} // namespace stability::problems::docking
