#pragma once
// The working state of one bilging solve. Internal to the bilging unit:
// callers use bilging::solve() (bilging.h).
//
// Stage orders by route (numbered from 1 in the order opened):
//   midship or under a flat: read, permeability, sinkage, intact, bilged, righting
//   end:  read, permeability, sinkage, lever, mctc, trim, intact, transverse, righting
//   side: read, permeability, sinkage, shift, inertia, bilged, intact, list
//   lost volume only: read, permeability, lost
//   intact tank: read, as_is, full, slack;   lettered cases: read, case_a, case_b, ...
// The righting stage comes only with an angle or a deck-edge angle and a KG;
// the end stages stop at "trim" when no MCTC can be had; "list" needs a KG.
//
// Files: bilging_stages_mid.cpp (dispatch, the common stages, the midship
// case and the righting moment), bilging_stages_ends.cpp (end and side
// compartments), bilging_results.cpp (the lost volume alone, the tank, the
// lettered cases and the results mapping).

#include "stability/json.h"
#include "stability/solver_base.h"
#include "stability/working.h"
#include "stability/problems/bilging/bilging_question.h"

#include <optional>
#include <string>

namespace stability::problems::bilging {

/// The results mapping opens empty: "problem", "programme" and "_working"
/// close it, after the aliases.
class BilgingSolver : SolverBase {
public:
    BilgingSolver(const std::string& problem_id, const Json& given);

    /// Works every stage of the route and returns the results mapping.
    Json run();

private:
    // bilging_stages_mid.cpp
    Stage& open(const std::string& key, const std::string& title, const std::string& formula = {},
                bool extra = false);
    void stage_read();
    void read_compartment_line(Stage& s);
    void stage_permeability();
    void permeability_lines(Stage& s, const Permeability& p);
    void stage_lost();
    Sinkage sink_lines(Stage& s, double d, const Compartment& c);
    void stage_sinkage();
    double kb_table(Stage& s);
    void stage_intact_metacentre();
    void stages_mid();
    void extra_righting();

    // bilging_stages_ends.cpp
    /// What the end stages carry on from the trimming lever: the
    /// compartment's centroid and the new LCF from the AP, the trimming
    /// moment and the way she trims.
    struct EndLever {
        double centre_from_aft_m = 0.0;
        double lcf_final_from_aft_m = 0.0;
        double trimming_moment_tm = 0.0;
        std::string direction;
    };
    void stages_end();
    EndLever stage_end_lever();
    std::optional<double> stage_end_mctc(const EndLever& end);
    /// False when no trim can be found (no MCTC, or one not above zero).
    bool stage_end_trim(const EndLever& end, std::optional<double> mctc);
    void stage_end_transverse();
    /// What the side stages carry on from the shift: the compartment's
    /// centroid from the centreline, the shifts of B and of F, and the
    /// intact waterplane's area.
    struct SideShift {
        double centroid_from_cl_m = 0.0;
        double bb1_m = 0.0;
        double ff1_m = 0.0;
        double area_m2 = 0.0;
    };
    void stages_side();
    SideShift stage_side_shift(const Compartment& c, double b);
    /// The second moment of the intact waterplane about its own centroid.
    double stage_side_inertia(const Compartment& c, double b, const SideShift& shift);
    /// The bilged stage, left open for GM once the box before bilging is known.
    Stage& stage_side_bilged(double i_c);
    void stage_side_list(const Compartment& c, double bb1);

    // bilging_results.cpp
    /// The intact double-bottom tank's dimensions and the liquid it takes.
    struct BallastTank {
        double length_m = 0.0;
        double breadth_m = 0.0;
        double height_m = 0.0;
        double liquid_rd = 0.0;
    };
    void programme_ballast();
    /// The tank read and judged: refusals are the user's sentences.
    BallastTank ballast_tank() const;
    void stage_ballast_as_is();
    void stage_ballast_full(const BallastTank& tank);
    void stage_ballast_slack(const BallastTank& tank);
    void programme_cases();
    Json results();

    Question question;
    int stage_count = 0;
    std::string programme = "midship";

    // Set once L, B and d are known and the sinkage is formed.
    double length_m = 0.0, breadth_m = 0.0, draught_m = 0.0;
    /// L x B, the waterplane before bilging.
    double whole_waterplane_m2 = 0.0;
    double volume_m3 = 0.0, displacement_t = 0.0;
    double water_rd = SALT_WATER_RD;
    std::optional<Sinkage> sinkage;
    /// The transverse metacentre before bilging.
    std::optional<double> kb_initial_m, bm_initial_m, km_initial_m;
    /// After bilging.
    std::optional<double> kb_m, bm_m, km_m, gm_m;
};

}  // namespace stability::problems::bilging
