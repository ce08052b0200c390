#pragma once
// The definition diagrams: 39 small labelled line drawings at 300 x 190, one
// for each examined definition that has a picture (the draught, B, G and M on
// a midship section, GZ on a heeled section, the range of stability on a GZ
// curve ...). They take no figures: every text on them is fixed.
//
// Related diagrams read off the same shapes: one midship section (keel at y
// 152, waterline 100, B 126, G 110, M 88 on the centreline x 150), one hull
// profile and one GZ curve (0 to 90 degrees across x 52 to 276, nil at y 138,
// back to nil at 75 degrees). A heeled section turns about the keel, and every
// point marked on it is placed with the same rotation (heeled()), so a marked
// point sits on the drawn section.
//
//   has_definition_diagram("def_gz")   true
//   has_definition_diagram("gz")       false
//   definition_svg("def_metacentre")   the document, 300 x 190
//   definition_pixmap("def_fwa")       600 x 380 device pixels at ratio 2

#include "app/drawings/sketches.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPixmap;

namespace app {

inline constexpr double DEFINITION_DIAGRAM_W = 300;
inline constexpr double DEFINITION_DIAGRAM_H = 190;

/// The 39 diagram names, in the table's order.
inline constexpr std::array<std::string_view, 39> DEFINITION_DIAGRAM_NAMES = {
    "def_lbp",          "def_draught",          "def_tmd",
    "def_freeboard",    "def_reserve_buoyancy", "def_block_coefficient",
    "def_air_draught",  "def_waterplane",       "def_centre_of_buoyancy",
    "def_centre_of_gravity", "def_metacentre",  "def_gm",
    "def_lcf",          "def_bm",               "def_kg",
    "def_list",         "def_angle_of_loll",    "def_free_surface",
    "def_fsc",          "def_gz",               "def_righting_moment",
    "def_second_moment", "def_trim",            "def_mctc",
    "def_tpc",          "def_displacement",     "def_density",
    "def_fwa",          "def_gz_curve",         "def_range",
    "def_vanishing",    "def_dynamical",        "def_simpson",
    "def_permeability", "def_lost_buoyancy",    "def_added_weight",
    "def_grain",        "def_critical_instant", "def_inclining"};

/// True when `name` is one of the 39 diagram names; false for any other value,
/// nothing included.
bool has_definition_diagram(std::optional<std::string_view> name);

/// The diagram document, or nothing when no diagram of that name is drawn.
std::optional<std::string> definition_svg(std::optional<std::string_view> name);

/// The diagram rendered through svg::render_pixmap at width x height logical
/// pixels and `ratio` device pixels per pixel, or nothing when there is no
/// such diagram.
std::optional<QPixmap> definition_pixmap(std::optional<std::string_view> name,
                                         double width = DEFINITION_DIAGRAM_W,
                                         double height = DEFINITION_DIAGRAM_H, double ratio = 2.0);

// The building blocks the diagrams share. Each primitive gives an SVG
// fragment; the diagrams also use sketches::txt, sketches::dim and
// sketches::dot, and the sketches' palette.
namespace definition_drawing {

using sketches::Anchor;

// The midship section's levels.
inline constexpr double CX = 150.0;    // the centreline
inline constexpr double K_Y = 152.0;   // the keel
inline constexpr double WL_Y = 100.0;  // the waterline
inline constexpr double B_Y = 126.0;   // B
inline constexpr double G_Y = 110.0;   // G
inline constexpr double M_Y = 88.0;    // M

// The GZ curve's frame.
inline constexpr double CURVE_X0 = 52.0;       // x of 0 degrees of heel
inline constexpr double CURVE_X1 = 276.0;      // x of 90 degrees
inline constexpr double CURVE_BASE = 138.0;    // y of GZ nil
inline constexpr double CURVE_END_DEG = 75.0;  // where the curve returns to nil

struct Point {
    double x;
    double y;
};

/// A path element: the path data, stroke colour and width, and a
/// stroke-dasharray only when `dash` is given.
std::string dpath(std::string_view d, std::string_view colour = sketches::HULL, double width = 1.5,
                  std::string_view dash = {});
/// A waterline from x1 to x2 at y, width 1.5, dashed 4 4.
std::string dwater(double y = WL_Y, double x1 = 12, double x2 = 288, std::string_view colour = sketches::WATER);
/// A hull in profile: deck, stem, a curved keel (quadratic, sagging by `sag`)
/// and the stern, closed.
std::string dprofile(double x1 = 44, double x2 = 262, double deck = 62, double keel = 134, double sag = 8,
                     std::string_view colour = sketches::HULL, double width = 1.5);
/// A midship section open at the top, with round bilges; a heel other than 0
/// turns it about the keel (cx, bot), a positive heel clockwise on screen.
std::string dsection(double cx = CX, double top = 56, double bot = K_Y, double half = 58, double bilge = 18,
                     double heel = 0, std::string_view colour = sketches::HULL, double width = 1.5);
/// Where a point fixed in the ship lands once she heels `heel` degrees: `dx`
/// its offset from the centreline (positive to starboard), `height` its
/// height above the keel. The same rotation as dsection()'s.
Point heeled(double dx, double height, double heel, double cx = CX, double keel = K_Y);
/// A vertical dimension line with two head strokes at each end.
std::string vdim(double x, double y1, double y2, std::string_view colour = sketches::INKL, double width = 1.4);
/// The thin dashed extension line carrying a level out to its dimension.
std::string tie(double y, double x1, double x2, std::string_view colour = sketches::GREY);
/// A shaft from (x1, y1) to (x2, y2) and its two head strokes at the tip.
std::string arrow(double x1, double y1, double x2, double y2, std::string_view colour = sketches::INKL,
                  double width = 1.5, double head = 6.5);
/// The x positions of a ruling: x1 + step / 2, then every step while below x2.
std::vector<double> hatch_xs(double x1, double x2, double step);
/// Vertical ruling of an area, from ytop to ybot.
std::string vhatch(double x1, double x2, double ytop, double ybot, std::string_view colour = sketches::GREY,
                   double step = 12, double width = 0.8);
/// Ruling under a sloping surface through (sx1, sy1) and (sx2, sy2), down to
/// ybot, at the same x positions as vhatch().
std::string slant_hatch(double x1, double x2, double sx1, double sy1, double sx2, double sy2, double ybot,
                        std::string_view colour = sketches::WATER, double step = 13, double width = 0.9);
/// The diagram's note, centred at x 150.
std::string note(std::string_view text, double y = 180, std::string_view colour = sketches::NOTE,
                 double size = 10);
/// The upright centreline, width 1, dashed 3 3.
std::string centreline(double top = 54, double bottom = 160, double x = CX,
                       std::string_view colour = sketches::GREY);

/// The x of a heel angle on the curve's axis.
double curve_x(double degrees);
/// The shared curve's steps + 1 samples, from 0 to 75 degrees.
std::vector<Point> gz_points(int steps = 36);
/// The curve's y at curve_x(degrees), linear between neighbouring samples;
/// the base (138) beyond them.
double curve_y(double degrees);
/// The curve's axes, ticks at 0, 30, 60 and 90 degrees, their figures when
/// `numbers`, and the two axis labels.
std::string axes(std::string_view ylabel = "GZ, m", bool numbers = true);
/// A polyline through the curve's samples.
std::string curve_path(std::string_view colour = sketches::HULL, double width = 1.8);

}  // namespace definition_drawing
}  // namespace app
