#pragma once
// The GZ criteria solver ("P-GZ-CRIT"): from a loading condition read KM and
// KN from the book (or take the question's own figures), form the GZ table in
// the printed and the exact chain, fit the curve and read its landmarks,
// integrate the areas by Simpson's rules and judge the intact criteria under
// both instruments. Internal to the GZ unit; callers use solve_gz_crit().
//
// Programmes, the first that applies:
//   "simpson on stated ordinates"  a rule, a gz_m list and its angles: one stage
//   "areas from stated ordinates"  gz_ordinates_m with no displacement or KG: read, areas
//   "interval only"                nothing to assess: the interval in radians
//   "compliance"                   read, condition, hydrostatics, kn, gz (gz_table.cpp),
//                                  curve, areas, criteria (gz_criteria.cpp)
// Stages are numbered from 1 in the order they are made.

#include "stability/json.h"
#include "stability/ship/ship.h"
#include "stability/solver_base.h"
#include "stability/working.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/problems/gz_curves/gz_question.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stability {
class TableStore;
}

namespace stability::problems::gz {

inline constexpr const char* GZ_CRIT_ID = "P-GZ-CRIT";

/// Solves one GZ criteria question against `store` (the default store when
/// null). Errors are sentences for the user; the data layer's pass unchanged.
Json solve_gz_crit(const Json& given, const TableStore* store = nullptr);

class GZSolver : SolverBase {
public:
    GZSolver(const Json& given, const TableStore* store);

    /// Works the programme and returns the results mapping.
    Json run();
    /// Refuses a question that states part of what a programme needs and
    /// not the rest, naming what it lacks.
    void refuse_missing_figures() const;
    /// Leaves out the book's maximum KG beside the verdict.
    void without_book() { with_book = false; }
    /// Hands back the results without closing the working into them.
    void without_working() { with_working = false; }

private:
    // The frame (gz_solver.cpp).
    Stage& stage(const std::string& key, const std::string& title, const std::string& formula);
    void interval_line(Stage& s, double interval_deg);
    void run_interval();
    void run_simpson();

    // Read, condition, hydrostatics, KN and GZ (gz_table.cpp).
    void stage_read();
    void stage_condition();
    void stage_hydrostatics();
    void stage_kn();
    void kn_lines(Stage& s);
    void stage_gz();
    void gz_results(Stage& s);

    // Curve, areas and criteria (gz_criteria.cpp).
    void stage_curve();
    /// The initial tangent and the drawn curves of every chain.
    void curve_tangent(Stage& s);
    /// The tabulated and the drawn maximum; `shown` is the printed chain
    /// where it differs from the verdict's, else null.
    const GZRow* curve_maximum(Stage& s, const std::vector<const GZRow*>& canon, const std::vector<const GZRow*>* shown,
                               int gd);
    /// GZ at 30 degrees (tabulated, else off the drawn curve) and the largest
    /// at or beyond it.
    std::pair<std::optional<double>, std::optional<double>> gz_at_30(const std::vector<const GZRow*>& of,
                                                                     const char* chain) const;
    void curve_at_30(Stage& s, const std::vector<const GZRow*>& canon, const std::vector<const GZRow*>* shown, int gd);
    /// The angle of loll where the GM is negative.
    void curve_loll(Stage& s);
    void curve_range(Stage& s, const std::vector<const GZRow*>& rows, double angle_max, int gz_decimals);
    void flooding_and_deck_edge(Stage& s);
    void stage_areas();
    void areas_stage(AreaSet& areas, bool compliance);
    void run_areas_from_ordinates();
    void stage_criteria();
    /// The criteria stage's results: the verdicts `p` and `sec` under the
    /// primary and secondary instrument, the primary's angle of maximum GZ
    /// row, the criteria failed. `is_code` says the primary is the IS Code.
    void criteria_results(Stage& s, const CriteriaInstrument& primary, const CriteriaVerdict& p,
                          const CriteriaInstrument& secondary, const CriteriaVerdict& sec, const CriterionRow* angle_p,
                          bool is_code, const Json& failed);
    CriteriaVerdict evaluate(const CriteriaInstrument& instrument, const std::string& chain);
    /// When the book's KN passed through misprinted cells with a known fit,
    /// works the question again on the fit and notes each landmark, area and
    /// verdict it changes (the printed figures stay the answer).
    void erratum_flag();
    /// Where the book's maximum KG at the condition and the criteria's own
    /// limit part, the verdict names the book's figure beside its own
    /// (gz_limits.cpp).
    void book_beside();

    std::optional<double> slope0() const;
    /// The rows of a chain that have a GZ, in angle order.
    std::vector<const GZRow*> rows_of(const std::string& chain) const;
    /// The origin and each row's GZ of the chain (a row at 0 replaces the origin).
    std::map<double, double> points_of(const std::string& chain) const;

    GZQuestion question;
    const TableStore* store = nullptr;
    int stage_count = 0;
    std::string programme = "compliance";

    std::optional<Ship> ship;
    std::optional<Hydrostatics> hydro;
    std::optional<double> displacement_t;
    std::optional<double> draught_m;
    std::optional<double> kg_solid_m;
    std::optional<double> kg_fluid_m;
    std::optional<double> km_m;
    std::optional<double> km_exact_m;
    std::optional<double> gm_m;
    std::optional<KNSet> kn;
    std::vector<GZRow> rows;
    int decimals = 2;
    std::optional<double> flooding_deg;
    std::optional<double> deck_edge_deg;
    double upper_deg = 40.0;
    std::map<std::string, Curve> curves;
    /// The canonical curve's maximum from 0 to its last angle (angle, value).
    std::optional<std::pair<double, double>> curve_peak;
    std::map<std::string, AreaSet> areas;
    /// Set only on the second working of a question: the KN to use in place
    /// of the book's reading, its misprints taken at the erratum's fit.
    std::optional<KNSet> fitted_kn;
    bool with_book = true;
    bool with_working = true;
};

}  // namespace stability::problems::gz
