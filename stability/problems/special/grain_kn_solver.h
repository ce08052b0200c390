// The P-GRAIN-KN solver, for the route in grain_kn.cpp and the trials that
// judge one condition at many heeling moments.

#pragma once

#include "stability/problems/special/grain.h"
#include "stability/problems/special/special_solvers.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stability::problems::special::grain_kn {

/// P-GRAIN-KN worked a stage per method, on the book's KN or on `fitted_kn`
/// in its place (the erratum's second pass, whose working is not kept).
class GrainKnSolver : SolverBase {
public:
    GrainKnSolver(const Json& given, const Settings& unit_settings, const gz::KNSet* fitted = nullptr);

    Json run();
    /// The verdict run() gives ("yes", "no"), its working left open.
    std::string verdict();

    /// The moment-free part of the work, for KnRouteTrials: the question
    /// read, her KM, her curve and her angles. False where a trial would not
    /// be the whole route's verdict: her KN read through misprinted cells
    /// (the route works them again on the fit), or a figure the results
    /// would refuse.
    bool prepare_trials();
    /// The route's verdict at a heeling moment on the prepared condition:
    /// the arms, the heel, the residual area and the criteria worked afresh.
    /// Nothing where the results would refuse a figure.
    std::optional<bool> trial(double moment_tm);

private:
    /// Every stage and the results, without the erratum flag and the working.
    void work();
    void read();
    void read_loading();
    void stage_km();
    void stage_arms();
    void stage_gz();
    void stage_gz_stated(const Json& stated_curve);
    void stage_gz_book();
    void read_angles();
    void stage_heel();
    void find_limit();
    void stage_area();
    void stage_criteria();
    void publish();
    /// Worked again on the fit of a misprinted KN: the flag on the last stage.
    void flag_erratum();

    /// The heeling arm at an angle, on the straight line from lambda_0 to lambda_40.
    double arm_m(double angle_deg) const { return lambda_0_m + (lambda_40_m - lambda_0_m) * angle_deg / 40.0; }

    const Json& question;
    const Settings& settings;
    const gz::KNSet* fitted_kn;
    /// The KN the curve was formed on; none when the question prints the curve.
    std::optional<gz::KNSet> book_kn;
    Water water;
    std::optional<Ship> ship;
    std::optional<GrainLoading> loading;

    std::optional<double> stowage_factor_m3_per_t;
    std::optional<double> displacement_t;
    std::optional<double> kg_m;
    std::optional<double> vhm_m4;
    std::optional<double> draught_m;
    std::optional<double> km_m;
    std::optional<double> gm_m;

    double lambda_0_m = 0.0;
    double lambda_40_m = 0.0;
    /// The righting levers carried, (angle, GZ), from the first angle above 0.
    std::vector<std::pair<double, double>> gz_points;
    Json kn_printed_m = Json::array();
    /// The GZ of the chain not carried, by angle key.
    std::vector<std::pair<std::string, double>> other_chain_gz_m;
    /// "printed" or "exact": the GZ chain the answer carries.
    std::string gz_chain;
    double largest_angle_deg = 0.0;
    std::optional<double> flooding_deg;
    std::optional<double> deck_edge_deg;

    std::optional<gz::Curve> righting_curve;
    std::optional<double> heel_deg;
    /// The residual levers the question reads off its own plot.
    std::vector<std::pair<double, double>> graph_readings;
    std::optional<double> max_difference_deg;
    double limit_deg = 40.0;
    std::string limit_words = "40 degrees";
    std::optional<double> residual_area_mrad;

    double heel_limit_deg = 0.0;
    std::optional<bool> gm_ok;
    std::optional<bool> area_ok;
    bool heel_ok = false;
    bool complies_all = false;
};

}  // namespace stability::problems::special::grain_kn
