#pragma once
// The bilging question read once from `given`: the box, the water, the
// damaged space with its permeability, and the balance of volumes that finds
// the new draught. Internal to the bilging unit.
//
//   permeability_from_cargo(1.30, 1.50, 2)   // solid 0.769.. used as 0.77, mu 0.486667
//   solve_sinkage(50, 10, 4.0, 150, 0.0, 5.0) // "two-stage": D2 5.5, balance 250 m3
//
// The reader enters no table and writes no working line; what it assumes is
// in `notes`, shown in the first stage.

#include "stability/figures/figures.h"
#include "stability/json.h"
#include "stability/ship/ship.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stability::problems::bilging {

/// Decimals to which the solid factor 1 / RD is rounded, as the marking schemes do.
inline constexpr int SOLID_FACTOR_DP = 2;
/// Above this heel the righting lever is taken wall sided unless the question directs otherwise.
inline constexpr double SMALL_ANGLE_LIMIT_DEG = 10.0;
/// The largest heel at which the righting moment is worked: past it a box's
/// bilge or deck edge has long left the wall-sided wedges, and the lever's
/// tan^2 runs to figures no working can print (at 89.9999 degrees, 3e11).
inline constexpr double MAX_HEEL_DEG = 60.0;
/// Accepted band of BM_L / (L^2 / 12 d) in the bilged MCTC check.
inline constexpr double BML_ORDER_LOW = 0.2;
inline constexpr double BML_ORDER_HIGH = 5.0;

/// The permeability of one space, or of a cargo alone.
struct Permeability {
    double mu = 1.0;
    /// "derived" (from the cargo), "stated" (given, or the space declared
    /// empty) or "assumed" (nothing given: an empty space).
    std::string source = "assumed";
    // The cargo's figures; all absent unless a cargo was described.
    std::optional<double> rd;
    std::optional<double> sf_m3_per_t;
    std::optional<double> solid_exact_m3_per_t;
    std::optional<double> solid_used_m3_per_t;
    std::optional<int> solid_dp;
    std::optional<double> mu_exact;
    std::optional<double> broken_stowage_m3_per_t;

    bool from_cargo() const { return rd.has_value() && sf_m3_per_t.has_value(); }
};

/// The damaged space, a rectangle l x b in plan.
struct Compartment {
    double length_m = 0.0;
    /// Absent when the space runs the full breadth of the box.
    std::optional<double> breadth_m;
    double floor_m = 0.0;
    /// The flat or tank top that caps it; absent when open up to the waterline.
    std::optional<double> top_m;
    Permeability permeability;
    /// "midship", "forward", "aft" or "side".
    std::string kind = "midship";
    /// "port" or "starboard" (side compartments), else absent.
    std::optional<std::string> side;
    std::string extent_words;
    std::string breadth_words;
    /// What the question says of the waterplane: true intact, false damaged.
    std::optional<bool> hint_intact;

    double mu() const { return permeability.mu; }
    double breadth(double B) const { return breadth_m.value_or(B); }
    bool open_to_waterline() const { return !top_m.has_value(); }
    bool is_end() const { return kind == "forward" || kind == "aft"; }
};

/// The outcome of the balance of volumes.
struct Sinkage {
    double footprint_m2 = 0.0;
    double waterplane_m2 = 0.0;
    double draught_m = 0.0;
    double floor_m = 0.0;
    std::optional<double> top_m;
    /// "dry", "holed", "two-stage" or "intact".
    std::string mode;
    double draught_final_m = 0.0;
    double lost_initial_m3 = 0.0;
    double waterplane_intact_m2 = 0.0;
    // Two-stage only.
    std::optional<double> recoverable_m3;
    std::optional<double> balance_m3;
    std::optional<double> further_sinkage_m;

    double sinkage() const { return draught_final_m - draught_m; }
    /// The height up to which the space holds water once she has settled.
    double z_top() const { return top_m ? std::min(draught_final_m, *top_m) : draught_final_m; }
    double flooded_final() const { return footprint_m2 * std::max(z_top() - floor_m, 0.0); }
    bool holed() const { return mode == "holed"; }
    double wpa_final() const { return holed() ? waterplane_m2 - footprint_m2 : waterplane_m2; }
};

/// The permeability formed from a cargo's relative density and stowage factor:
/// the solid factor 1 / rd rounded half away from zero to `dp` decimals, then
/// mu = (sf - solid) / sf, carried unrounded. Source "derived".
Permeability permeability_from_cargo(double rd, double sf, int dp);

/// The balance of volumes of a box L x B at draught d with a flooded footprint
/// a = mu l b from z_lo up to z_hi (absent: open to the waterline).
/// ValueError "the flooded footprint exceeds the waterplane" when a >= L x B,
/// and a refusal when the cap is not above the floor.
Sinkage solve_sinkage(double L, double B, double d, double a, double z_lo, std::optional<double> z_hi);

/// A whole-number angle as the text of a result name ("18" for 18.0), else absent.
std::optional<std::string> deg_key(double angle);

/// One bilging question.
class Question {
public:
    /// Reads everything, each figure through its row of the table of
    /// figures (figures/bilging.inc); refuses impossible figures (a zero or
    /// negative length, breadth, draught or depth, a draught at or above the
    /// depth, a space longer or wider than the box, a permeability outside 0
    /// to 1, a water density outside 0.9 to 1.1, a heel past
    /// MAX_HEEL_DEG to either side, a figure or a space stated as something it cannot be)
    /// with a sentence. The ranges of the rows themselves are the screen's,
    /// judged before a solve reads the question.
    Question(std::string problem, const Json& question_map);

    /// The compartment described by `g`, with the keys of `extra` (a lettered
    /// case) laid over its mapping; absent without a length. Notes raised go
    /// to `raised`.
    std::optional<Compartment> compartment(const Json& g, const Json* extra, std::vector<std::string>& raised) const;
    /// The permeability of the compartment mapping `c` in the question `g`.
    Permeability permeability(const Json& c, const Json& g, std::vector<std::string>& raised) const;
    /// The permeability of a cargo described without a compartment, when it is
    /// derived from the cargo; else absent.
    std::optional<Permeability> cargo_only() const;
    /// The cargo's relative density and stowage factor as `permeability`
    /// reads them (a stated zero reads as not stated), each absent when not given.
    std::pair<std::optional<double>, std::optional<double>> cargo_figures(const Json& c, const Json& g) const;

    std::string problem;
    Json given_map;
    std::vector<std::string> notes;
    std::optional<double> length_m, breadth_m, draught_m, depth_m, kg_m;
    Water water{SALT_WATER_RD};
    bool water_stated = false;
    /// The size of the heel stated for a righting moment, whichever side it is to.
    std::optional<double> heel_deg;
    std::optional<bool> wall_sided;
    std::optional<double> water_depth_m;
    std::string water_depth_from;
    std::optional<double> mctc_tm_per_cm, mctc_sw_tm_per_cm;
    std::string method;
    int solid_dp = SOLID_FACTOR_DP;
    bool solid_dp_stated = false;
    /// Letter and mapping of each lettered case, in the order of `given_map`.
    std::vector<std::pair<char, Json>> cases;
    std::optional<Json> tank;
    std::optional<double> ullage_m;
    std::optional<Compartment> bilged;

private:
    void check_box() const;
    void check_compartment(const Compartment& c) const;
};

/// The case's working draught: its own `draught_m` when that holds a non-zero
/// number, else the question's.
std::optional<double> case_draught(const Question& q, const Json& case_map);

// Figures in working texts. A negative zero prints as zero.

/// {x}: the general form (six significant figures, trailing zeros dropped).
std::string gen(double x);
/// {x:N}: N fixed decimals.
std::string fix(double x, int decimals);
/// {x:+N}: N fixed decimals, the sign always written.
std::string sfix(double x, int decimals);

// Small readers of a mapping.

/// True when the row's flag stands in `m` as true (the last of its names
/// that holds true or false deciding).
bool is_set(const Json& m, const given::FigureDef& row);
/// "yes" or "no".
inline const char* yes_no(bool flag) { return flag ? "yes" : "no"; }

}  // namespace stability::problems::bilging
