#pragma once
// The drawings of the ship herself: the midship section with K, B, G and M,
// the profile with her draughts and trim, the ship settling onto the keel
// blocks, a box with a bilged compartment and the masthead under a span.
//
// Each painter takes its figures (metres, degrees, tonnes) and the eased
// animation position t from 0 to 1 and returns the SVG elements of a
// 520 x 300 picture, without the enclosing svg element. The metres are
// scaled into fixed pixel boxes, so a picture never grows off the canvas.
//
//   section({.kg = 7.2, .km = 8.1, .draught = 9.0}, 1.0)   K, G and M at their heights
//   bilging({.intact = 0, .bilged = 0}, 1.0)                throws: nothing to scale

#include <optional>
#include <string>

namespace app::drawing {

struct SectionFigures {
    double kg = 0;
    double km = 0;
    std::optional<double> kb{};           // only between 0 and KM
    std::optional<double> draught{};
    std::optional<double> heel{};         // degrees, a magnitude of at most 60
};

struct ProfileFigures {
    double fwd_final = 0;
    double aft_final = 0;
    std::optional<double> fwd_initial{};
    std::optional<double> aft_initial{};
    std::optional<double> lcf{};          // from the after perpendicular
    std::optional<double> lbp{};
};

struct DockingFigures {
    double fwd = 0;
    double aft = 0;
    std::optional<double> p{};            // tonnes; missing counts as 0
    std::optional<double> rise{};         // virtual rise of G
    std::optional<double> gm{};
};

struct BilgingFigures {
    double intact = 0;
    double bilged = 0;
    std::optional<double> fraction{};     // of the length; 0.22 when missing
    bool at_end = false;                  // an end compartment, else amidships
};

struct AirDraughtFigures {
    double present = 0;
    double permitted = 0;
};

std::string section(const SectionFigures& f, double t);
std::string profile(const ProfileFigures& f, double t);
std::string docking(const DockingFigures& f, double t);
/// Throws stability::ArithmeticError when both draughts are 0.
std::string bilging(const BilgingFigures& f, double t);
/// Throws stability::ArithmeticError when both air draughts are 0.
std::string airdraught(const AirDraughtFigures& f, double t);

}  // namespace app::drawing
