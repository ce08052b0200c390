#pragma once
// The working state of one list solve, stage by stage. Internal to the list
// unit: callers use list_fsm::solve() (list_fsm.h).
//
// Stages, in the order they are opened (numbered from 1 as opened):
//   read, initial, initial_list (list_stages_early.cpp); fsm (list_stage_fsm.cpp);
//   the conditions (final, or loaded and the lift phases, then ballasted and
//   the further loading), list and maximum (list_phases.cpp); the extras
//   inverse, grabs, transfer, split, heavy_unit, heeled_draught, compliance
//   and compare, and the results mapping (list_results.cpp).

#include "stability/json.h"
#include "stability/ship/ship.h"
#include "stability/solver_base.h"
#include "stability/working.h"
#include "stability/problems/list_fsm/list_question.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stability {
class TableStore;
}

namespace stability::problems::list_fsm {

/// One free surface met in the solve.
struct FsSource {
    std::string label;
    std::optional<double> inertia_m4;
    std::optional<double> rd;
    double fsm_tm = 0.0;
};

/// The KM of a condition and how it was found.
struct KmAt {
    std::optional<double> km_m;
    std::string source;
    /// The draught of the reading made, when one was.
    std::optional<double> draught_m;
};

/// One solve. Its results mapping (the base's `out`) holds each figure as the
/// stages publish it, then the groups of results().
class ListSolver : SolverBase {
public:
    ListSolver(const Json& given, const TableStore* store);

    /// Works every stage and returns the results mapping.
    Json run();

private:
    // Frame and the first stages (list_stages_early.cpp).
    Stage& open(const std::string& key, const std::string& title, const std::string& formula = {},
                bool extra = false);
    Ship& ship(Stage& stage);
    void decide_book(Stage& stage, double W, std::optional<double> tmd = std::nullopt);
    KmAt km_at(double W, const std::string& purpose, Stage& stage);
    /// KM of the box hull at W: d = W / (L B rho), KM = d/2 + B^2 / (12 d).
    KmAt box_km_at(double W) const;
    bool book_ruled_out() const { return book_applies.has_value() && !*book_applies; }
    void stage_read();
    void read_row_lines(Stage& s);
    void read_requirement_lines(Stage& s);
    void stage_initial();
    /// The true mean draught from the draughts forward and aft, through the
    /// LCF at the apparent mean draught, with its lines and results.
    double tmd_from_draughts(Stage& s);
    /// The initial condition's results; `reading_draught` is the draught
    /// the table was entered at on the displacement, if it was.
    void initial_results(std::optional<double> reading_draught);
    void identify_water(Stage& s);
    void initial_free_surface(Stage& s);
    void initial_kg(Stage& s, double W);
    void stage_initial_list();
    /// Her deck edge in a condition, as her book gives it; nothing without
    /// a book that describes her.
    std::optional<double> deck_edge(double displacement_t, std::optional<double> draught_m) const;
    /// A stated list past her deck edge refused, a permitted list past it
    /// held to it with a line: W x GM x tan(list) does not hold beyond.
    void angles_within_deck_edge(Stage& s);
    /// Each condition's list past her deck edge withheld (its heel cleared)
    /// once the critical instant is chosen.
    void withhold_past_deck_edge();

    // Free surface (list_stage_fsm.cpp).
    void stage_fsm();
    /// The book's capacity for a tank the question gives none, and the rows
    /// into one tank held against it together.
    void tank_capacities(Stage& s);
    void record(Stage& s, const std::string& label, std::optional<double> i, std::optional<double> rd, double fsm,
                const std::string& how = {});
    void flooded_deck(Stage& s);
    void tank_geometry(Stage& s);
    void transfer_rows(Stage& s);

    // Conditions and the list (list_phases.cpp).
    void stage_phases();
    std::vector<Phase> lift_phases() const;
    void compute(Phase& c, Stage* stage);
    void phase_stage(Phase& c, Stage& s);
    void size_ballast(Phase& c, Stage& s);
    void stage_list();
    void stage_maximum();

    // Extras and results (list_results.cpp).
    void extra_inverse();
    void extra_grabs();
    void extra_upright();
    void extra_heeled_draught();
    /// " to {side}" of a transverse moment, or nothing while the side of a
    /// stated listing moment is not known.
    std::string to_side(double moment) const;
    /// The initial condition's draught (its TMD, or the draught it was read at).
    std::optional<double> initial_draught() const;
    void extra_compliance();
    void extra_compare_tanks();
    /// The results mapping, group by group in this order (the order of its
    /// keys is part of the answer).
    Json results();
    /// The answering condition; with no answer, the recorded free surface.
    void publish_answer();
    /// The final condition and the settled one after the lift.
    void publish_final();
    /// The critical instant of a lift.
    void publish_critical();
    void publish_initial();
    /// Each tank's weight and free surface moment under its names.
    void publish_tank_keys();

    Question question;
    const TableStore* store = nullptr;
    std::unique_ptr<Ship> ship_;
    std::optional<bool> book_applies;
    /// Numbers the stages as they are opened.
    int stages_opened = 0;
    std::string programme = "forward";

    // The initial condition as the first stages find it.
    std::optional<double> displacement_initial_t;
    std::optional<double> km_initial_m;
    std::optional<double> kg_initial_solid_m;
    std::optional<double> kg_initial_effective_m;
    double fsm_initial_tm = 0.0;
    std::optional<double> gm_initial_effective_m;
    std::optional<double> gm_initial_solid_m;
    /// Starboard positive.
    double listing_moment_initial_tm = 0.0;
    bool side_unknown = false;
    std::vector<Item> base_items;
    std::vector<FsSource> fs_sources;
    struct DeepFsm {
        double inertia_m4 = 0.0;
        double rd = 0.0;
        double fsm_tm = 0.0;
    };
    std::optional<DeepFsm> deep_fsm;
    std::vector<Item> tank_items;
    /// The free surface moments the question's operation creates (stated
    /// apart from her own as she lies, which is in `fsm_initial_tm`), in
    /// every condition after the initial one.
    double fsm_stated_total_tm = 0.0;

    std::optional<Phase> initial;
    std::vector<Phase> phases;
    /// Indexes into `phases`; nothing stands for the initial condition.
    std::optional<std::size_t> final_index;
    std::optional<std::size_t> critical_index;
    bool have_answer = false;

    const Phase& last_phase() const { return final_index ? phases[*final_index] : *initial; }
    const Phase* answer() const
    {
        if (!have_answer) {
            return nullptr;
        }
        return critical_index ? &phases[*critical_index] : &last_phase();
    }
    const Phase* critical() const { return critical_index ? &phases[*critical_index] : nullptr; }
};

}  // namespace stability::problems::list_fsm
