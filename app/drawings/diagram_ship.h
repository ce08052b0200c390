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
//
// The physics the pictures show:
// - the section turns about the point where her centreline meets the
//   waterline, her low side the side she heels to (starboard unless the
//   results say port); B moves out onto the vertical through M. A heel marks
//   the lever GZ from G to that vertical (on the low side of G while GM is
//   positive, the high side when G is above M); a list draws G1 at rest,
//   under M, with no lever; a loll keeps G on the centreline above M, with B
//   under G and GZ nil. The hull is her moulded depth deep, else 1.5 x the
//   draught, deep enough to keep G and M under the deck when no depth is
//   stated;
// - the profile keeps the waterline level and draws the hull at her trim;
// - in dock she comes down trimmed until the end that lands first touches
//   its block (t 0.4), then pivots about that block until the keel lies on
//   every block, P growing at that block from first touch;
// - an end compartment trims the box down at the bilged end when the bilged
//   draughts at the ends are known, and says the trim is not drawn when not.
//
// Every text goes through the shared placer (label_layout.h): it keeps its
// preferred position unless that would leave the picture, cover another
// text or meet the hull, deck or waterline. Those three strokes carry the
// classes "hull", "deck" and "waterline".

#include "app/drawings/label_layout.h"

#include <optional>
#include <string>

namespace app::drawing {

/// What the angle of a section is: a heel held by an outside moment, a list
/// at rest with G off the centreline, or a loll with G above M.
enum class SectionKind { Heel, List, Loll };

struct SectionFigures {
    double kg = 0;
    double km = 0;
    std::optional<double> kb{};           // only between 0 and KM
    std::optional<double> draught{};
    std::optional<double> heel{};         // degrees, a magnitude of at most 60
    SectionKind kind = SectionKind::Heel;
    std::optional<double> gg1{};          // the shift of G off the centreline, for a list
    std::optional<double> depth{};        // moulded depth; else 1.5 x the draught
    bool to_port = false;                 // the side she heels to; starboard unless port is named
    bool side_named = false;              // whether the results named the side
};

/// Where the section drawing puts the ship's centres at t, in the picture's
/// units: the physics the picture shows, open to tests.
struct SectionGeometry {
    double scale = 0;                     // px per metre
    double heel = 0;                      // drawn heel, degrees, positive to starboard (right)
    double depth = 0;                     // the hull's depth in metres
    layout::XY pivot{};                   // where the centreline meets the waterline
    layout::XY k{};
    std::optional<layout::XY> b{};        // B, moved to the low side as she heels
    layout::XY g{};                       // G on the centreline
    std::optional<layout::XY> g1{};       // a list: G off the centreline, under M
    layout::XY m{};
    std::optional<layout::XY> z{};        // a heel: the foot of the righting lever
    layout::XY deck_port{};               // the ends of the deck line
    layout::XY deck_starboard{};
};

SectionGeometry section_geometry(const SectionFigures& f, double t);

struct ProfileFigures {
    double fwd_final = 0;
    double aft_final = 0;
    std::optional<double> fwd_initial{};
    std::optional<double> aft_initial{};
    std::optional<double> lcf{};          // from the after perpendicular
    std::optional<double> lbp{};
};

struct DockingFigures {
    double fwd = 0;                       // her draughts as she comes into the dock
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
    std::optional<double> fwd_bilged{};   // an end compartment: the bilged draughts
    std::optional<double> aft_bilged{};   //   at the ends; without both, no trim is drawn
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
