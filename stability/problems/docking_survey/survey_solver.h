#pragma once
// The draught survey behind "P-SURVEY": observed draughts to displacement,
// and from it the cargo on board or still to load.
//
// Worked example: F 5.000, A 6.000, midships 5.450, forward marks 2.00 m aft
// of the FP, aft marks 3.00 m forward of the AP, LBP 137.5 m:
//   L_marks = 137.50 -2.00 -3.00 = 132.50 m; d_FP 4.9849, d_AP 6.0226 m;
//   true trim +1.0377 m; mean of means (FP + AP + 6 x mid) / 8 = 5.46344,
//   entered at 5.463 m in salt water; then the layer correction, Nemoto's
//   second correction, and only then the density of the dock water.

#include "stability/problems/docking_survey/survey_marks.h"

#include "stability/json.h"
#include "stability/ship/ship.h"
#include "stability/solver_base.h"
#include "stability/working.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stability::problems::survey {

/// A survey question, read once from its `given` mapping.
struct SurveyQuestion {
    explicit SurveyQuestion(const Json& given);

    std::vector<std::string> notes;
    std::string ship_key;
    /// Why her book is the one read, for the line naming it.
    std::string book_reason;
    std::optional<double> lbp_m;
    Water water{SALT_WATER_RD};
    double draught_forward_m = 0.0;
    double draught_aft_m = 0.0;
    std::optional<double> draught_mid_port_m;
    std::optional<double> draught_mid_stbd_m;
    /// The midship draught used: stated, else the mean of the sides stated.
    double draught_mid_m = 0.0;
    /// True when the midship draught was stated rather than formed from the sides.
    bool draught_mid_stated = false;
    MarkPositions marks;
    std::optional<double> summer_displacement_t;
    std::optional<double> lightship_t;
    std::vector<std::pair<std::string, double>> deductibles;
};

/// The results mapping opens empty: "problem", "programme" and "_working"
/// close it, after the aliases. The question's notes go straight into the
/// read stage, after the book's.
class SurveySolver : SolverBase {
public:
    explicit SurveySolver(const Json& given);
    /// Works every stage and gives the results mapping.
    Json run();

private:
    Stage& stage(const std::string& key, const std::string& title, const std::string& formula, bool extra = false);

    void stage_read();
    void stage_marks();
    void stage_perpendiculars();
    void stage_amidships();
    void stage_mean_of_means();
    void stage_table();
    std::optional<double> mctc_at(Stage& st, const std::string& label, double draught);
    void stage_first();
    void stage_second();
    void stage_displacement();
    void stage_cargo();
    Json results();

    SurveyQuestion question;
    std::optional<Ship> ship;
    double lbp_m = 0.0;
    int stage_count = 0;

    double marks_distance_m = 0.0;
    double observed_trim_m = 0.0;
    double draught_fp_m = 0.0;
    double draught_ap_m = 0.0;
    double true_trim_m = 0.0;
    double draught_amidships_m = 0.0;
    double draught_entered_m = 0.0;
    double displacement_sw_t = 0.0;
    std::optional<double> tpc_sw_t_per_cm;
    std::optional<double> lcf_foap_m;
    /// MCTC half a metre above and below the draught entered.
    std::optional<double> mctc_upper_tm_per_cm;
    std::optional<double> mctc_lower_tm_per_cm;
    std::optional<double> first_correction_t;
    std::optional<double> second_correction_t;
    /// The corrected displacement in the water she floats in.
    double displacement_dw_t = 0.0;
};

} // namespace stability::problems::survey
