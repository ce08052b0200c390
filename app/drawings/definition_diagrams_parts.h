#pragma once
// Inside the definition diagrams: the helpers several diagrams share and the
// drawing function of each diagram. Each function gives the diagram's
// elements, in drawing order, without the document around them.

#include "app/drawings/definition_diagrams.h"

#include <string>
#include <string_view>

namespace app::definition_drawing {

using sketches::BLUEL;
using sketches::GOLDD;
using sketches::GOLDL;
using sketches::GREY;
using sketches::HULL;
using sketches::INKL;
using sketches::NOTE;
using sketches::RED_MARK;
using sketches::WATER;
using sketches::dim;
using sketches::dot;
using sketches::line;
using sketches::txt;

inline constexpr char WHITE_FILL[] = "#FFFFFF";

/// (x, y) turned `degrees` about (cx, cy), clockwise on screen for a positive angle.
Point rotate_about(Point p, Point centre, double degrees);
/// The keel of the default profile, dprofile(), at x (its curved part).
double profile_keel_y(double x);
/// The bottom of the default upright section, dsection(), at x.
double section_bottom_y(double x);
/// Vertical ruling inside the default upright section, from ytop down to its bottom.
std::string section_hatch(double x1, double x2, double ytop, std::string_view colour, double step = 12,
                          double width = 0.8);
/// Vertical ruling inside the default profile, from ytop down to its keel.
std::string profile_hatch(double x1, double x2, double ytop, std::string_view colour, double step = 12,
                          double width = 0.8);
/// A closed rectangle; `fill` empty for none.
std::string rect(double x1, double y1, double x2, double y2, std::string_view colour, double width = 1.5,
                 std::string_view fill = {}, std::string_view dash = {});
/// Elements wrapped in a group turned `degrees` about (cx, cy).
std::string rotated(const std::string& content, double degrees, double cx, double cy);
/// An arc of radius r about (cx, cy) from angle a0 to a1 (degrees, measured
/// clockwise on screen from the +x axis), with a head at its end.
std::string arc_arrow(double cx, double cy, double r, double a0, double a1, std::string_view colour,
                      double width = 1.2);
/// The heel arc of a heeled section: radius 42 about the keel, clockwise from
/// the upright centreline to the heeled one.
std::string heel_arc(double heel);

// The 39 diagrams.
std::string def_lbp();
std::string def_draught();
std::string def_tmd();
std::string def_freeboard();
std::string def_reserve_buoyancy();
std::string def_block_coefficient();
std::string def_air_draught();
std::string def_waterplane();
std::string def_centre_of_buoyancy();
std::string def_centre_of_gravity();
std::string def_metacentre();
std::string def_gm();
std::string def_lcf();
std::string def_bm();
std::string def_kg();
std::string def_list();
std::string def_angle_of_loll();
std::string def_free_surface();
std::string def_fsc();
std::string def_gz();
std::string def_righting_moment();
std::string def_second_moment();
std::string def_trim();
std::string def_mctc();
std::string def_tpc();
std::string def_displacement();
std::string def_density();
std::string def_fwa();
std::string def_gz_curve();
std::string def_range();
std::string def_vanishing();
std::string def_dynamical();
std::string def_simpson();
std::string def_permeability();
std::string def_lost_buoyancy();
std::string def_added_weight();
std::string def_grain();
std::string def_critical_instant();
std::string def_inclining();

}  // namespace app::definition_drawing
