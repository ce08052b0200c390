#pragma once
// The drawings of figures rather than of the ship: a curve over its
// ordinates with the area beneath it, the stacked load, shear force and
// bending moment curves, a figure against the limit it must not cross, the
// severe wind and rolling criterion, and the change of shape of a curve;
// with the helpers that build their figures.
//
// Each painter takes its figures and the eased animation position t from 0
// to 1 and returns the SVG elements of a 520 x 300 picture.
//
//   simpson_multipliers(5)                {1, 4, 2, 4, 1}
//   way("slight increase")                1
//   landmark_curve({max_gz_m 0.55, angle_max_gz_deg 42, angle_vanishing_stability_deg 78})
//       angles 0, 10 ... 70, 78; values 0, 0.201, 0.374, 0.496, 0.548, 0.517, 0.389, 0.188, 0

#include "app/drawings/diagram_kit.h"

#include "stability/json.h"

#include <optional>
#include <string>
#include <vector>

namespace app::drawing {

struct SecondCurve {
    std::vector<double> values{};         // at the same angles as the ordinates
    std::string label{};
};

struct CurveFigures {
    std::vector<double> ordinates{};
    std::vector<double> angles{};         // as many as the ordinates, else 0, 1, 2 ... are used
    std::optional<SecondCurve> second{};
    std::vector<double> multipliers{};    // empty: none written
    std::string x_caption = "angle of heel, degrees";
    std::string area_caption{};           // empty: none written
    std::optional<double> area_to{};      // the angle the area caption names; the shading stops there
    std::optional<double> tangent_gm{};   // metres: the initial tangent, from the origin to GM at 57.3 degrees
};

struct StressPanel {
    std::vector<double> values{};
    std::string label{};
    std::string colour = TEAL;
    bool steps = false;
    std::string peak_caption{};
};

struct StressFigures {
    std::vector<StressPanel> panels{};
    std::optional<double> length{};       // metres; 1.0 when missing
};

struct BarsFigures {
    double hers = 0;
    double limit = 0;
    std::string unit = "m";
    int places = 3;
    std::string her_label = "hers";
    std::string limit_label = "maximum permissible";
    std::string verdict{};
    std::string side_caption{};
};

struct WindFigures {
    double lw1 = 0;
    double lw2 = 0;
    double phi0 = 0;
    double phi1 = 0;
    std::optional<double> phi2{};         // missing or 0: drawn at 50.0
    std::optional<bool> complies{};
    bool areas_assessed = true;           // false: phi0 within its limit, the areas not compared
};

struct ShapeFigures {
    int peak_way = 0;                     // 1 up, -1 down, 0 unchanged
    int vanishing_way = 0;
    std::vector<std::string> notes{};     // the first four are written
};

struct Landmarks {
    std::vector<double> angles{};
    std::vector<double> values{};
    double peak = 0;
    double peak_angle = 0;
};

std::string curve(const CurveFigures& f, double t);
std::string stress(const StressFigures& f, double t);
std::string bars(const BarsFigures& f, double t);
std::string wind_criterion(const WindFigures& f, double t);
std::string shape_change(const ShapeFigures& f, double t);

/// Path data of a uniform Catmull-Rom spline through the points, as cubic
/// Beziers; empty for fewer than two points, a straight line for two.
std::string smooth(const std::vector<Point>& points);
/// The same spline cut where it reaches x = `x_limit` (the points run left to
/// right): the segments up to it, and the piece of the one it falls in.
std::string smooth_until(const std::vector<Point>& points, double x_limit);
/// Round values for a scale from `lowest` to `top`: a step of 1, 2, 2.5 or 5
/// times a power of ten giving at most five ticks, zero among them when the
/// scale holds it.
std::vector<double> round_ticks(double lowest, double top);
/// Simpson's first-rule multipliers for an odd count of three or more, else empty.
std::vector<double> simpson_multipliers(std::size_t count);
/// The distinct angles named by per-angle GZ result names (gz_10_m,
/// gz_10deg_m, gz_9p5_m), ascending, only when there are exactly `count`.
std::optional<std::vector<double>> angles_from_keys(const stability::Json& result, std::size_t count);
/// A curve of the right shape built from the maximum GZ, its angle and the
/// angle of vanishing stability, ending at (vanishing angle, 0); nothing
/// without the peak and an angle above 0.
std::optional<Landmarks> landmark_curve(const stability::Json& result);
/// The direction a word of change reads: 1, -1, 0 or nothing.
std::optional<int> way(std::string_view word);

}  // namespace app::drawing
