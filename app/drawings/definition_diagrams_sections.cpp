// The definition diagrams drawn on the shared midship section: the centres,
// the transverse quantities and the shifting surfaces. The section's keel is
// at y 152 on the centreline x 150, the waterline at 100, B at 126, G at 110
// and M at 88; a heeled section turns about the keel, and every point on it
// is placed with heeled().

#include "app/drawings/definition_diagrams_parts.h"
#include "app/kit/svg.h"

#include <cmath>
#include <numbers>

namespace app::definition_drawing {
namespace {

using svg::Path;

// The water goes down first, so the section and its centreline lie over it. A diagram that rules
// the underwater part puts the ruling before this call.
std::string upright()
{
    return dwater() + dsection() + centreline();
}

std::string wl_label() { return txt(286, 94, "WL", 10, WATER, 600, Anchor::End); }

std::string k_label() { return txt(CX, 168, "K", 11, INKL, 600, Anchor::Middle); }

// The heeled section of the righting lever and the righting moment: G on the
// centreline, Z level with G on the vertical through B1.
struct Lever {
    // The angle is written out again in the lines for G and B1, so a new heel must be entered in
    // all three places or the points will leave the turned section. Z is built from the two points
    // above it and must stay declared after them.
    double heel = 20;
    Point g = heeled(0, K_Y - G_Y, 20);
    // B1 is set by hand 28 to the right of G, and that 28 is the whole drawn GZ. With G at about
    // (164.4, 112.5), B1 and Z fall at x 192.4.
    Point b1 = {heeled(0, K_Y - G_Y, 20).x + 28, 131};
    Point z = {b1.x, g.y};
};

// One figure serves two diagrams. With the centreline flag set it adds the heeled centreline and
// B1, to show where the lever comes from; without it only the two forces and the lever are left.
// The dots come after the lines and arrows, so they stay on top.
std::string lever_drawing(const Lever& lever, bool with_centreline, std::string_view down,
                          std::string_view up)
{
    std::string out = dwater();
    out += dsection(CX, 56, K_Y, 58, 18, lever.heel);
    out += centreline(56, 162);
    if (with_centreline) {
        const Point top = heeled(0, 104, lever.heel);
        out += dpath(Path().move(CX, K_Y).line(top.x, top.y).str(), NOTE, 1.1, "4 3");
    }
    out += line(lever.g.x, 62, lever.g.x, 160, GOLDL, 1, "3 3");
    out += line(lever.z.x, 62, lever.z.x, 160, BLUEL, 1, "3 3");
    out += dim(lever.g.x + 4, lever.z.x - 3, lever.g.y, INKL, 1.3);
    out += txt((lever.g.x + lever.z.x) / 2 + 4, lever.g.y - 7, "GZ", 11, INKL, 600, Anchor::Middle);
    out += arrow(lever.g.x, lever.g.y + 5, lever.g.x, 142, GOLDL, 1.6);
    // The upward arrow stops 5 below whichever point is the first above it: B1 when that is drawn,
    // otherwise Z. This keeps the arrowhead off the dot.
    const double up_to = with_centreline ? lever.b1.y + 5 : lever.z.y + 5;
    out += arrow(lever.z.x, 160, lever.z.x, up_to, BLUEL, 1.6);
    out += dot(lever.g.x, lever.g.y, GOLDL, 4);
    out += txt(lever.g.x - 7, lever.g.y + 2, "G", 13, GOLDD, 600, Anchor::End);
    out += dot(lever.z.x, lever.z.y, INKL, 3);
    out += txt(lever.z.x + 7, lever.z.y - 3, "Z", 12, INKL, 600);
    if (with_centreline) {
        out += dot(lever.b1.x, lever.b1.y, BLUEL, 3.6);
        out += txt(lever.b1.x + 7, lever.b1.y + 4, "B1", 11, BLUEL, 600);
    }
    out += txt(lever.g.x - 7, 140, down, 11, GOLDD, 600, Anchor::End);
    out += txt(lever.z.x + 7, 154, up, 11, BLUEL, 600);
    return out;
}

}  // namespace

std::string def_metacentre()
{
    const double heel = 14;
    const Point m = heeled(0, K_Y - M_Y, heel);
    const Point b = heeled(0, K_Y - B_Y, heel);
    const Point top = heeled(0, 104, heel);
    // B1 is reached from B by a step square to the heeled centreline, of length BM times the sine
    // of the heel. Here that is 38 x sin 14 degrees, about 9.2.
    const double shift = (B_Y - M_Y) * std::sin(heel * std::numbers::pi / 180);
    // The step goes to the right and slightly down, as the section leans that way. B1 comes to
    // about (165.2, 129.0) and M to (165.5, 89.9), so the vertical through B1 passes within the
    // dot of M.
    const Point b1{b.x + shift * std::cos(heel * std::numbers::pi / 180), b.y + shift * std::sin(heel * std::numbers::pi / 180)};

    std::string out = dwater();
    out += dsection(CX, 56, K_Y, 58, 18, heel);
    out += centreline(56, 162);
    out += dpath(Path().move(CX, K_Y).line(top.x, top.y).str(), NOTE, 1.1);
    out += dpath(Path().move(b1.x, m.y - 6).line(b1.x, 150).str(), BLUEL, 1.2, "3 3");
    out += dot(b1.x, b1.y, BLUEL, 3.6);
    out += txt(b1.x + 8, b1.y + 12, "B1", 11, BLUEL, 600);
    out += dot(m.x, m.y, GOLDL, 4);
    out += txt(m.x + 8, m.y - 2, "M", 13, GOLDD, 600);
    out += heel_arc(heel);
    out += txt(102, 114, "heel", 10, NOTE, 400, Anchor::End);
    out += txt(top.x + 6, top.y + 8, "centreline", 9, NOTE);
    out += note("Where the vertical through B1 cuts the centreline");
    return out;
}

std::string def_centre_of_buoyancy()
{
    // The ruling reaches 58 either side of the centreline and starts one unit under the waterline.
    // It is drawn first so that the outline covers its ends.
    std::string out = section_hatch(92, 208, 101, WATER, 10, 0.8);
    out += upright();
    out += dot(CX, B_Y, BLUEL, 4.4);
    out += txt(CX + 9, B_Y + 4, "B", 13, BLUEL, 600);
    out += wl_label();
    out += k_label();
    out += note("The centroid of the underwater volume, and it moves");
    return out;
}

std::string def_centre_of_gravity()
{
    std::string out = upright();
    // The arrow starts 6 below G, clear of the dot, and the weight is drawn acting straight down
    // the centreline.
    out += arrow(CX, G_Y + 6, CX, 146, GOLDL, 1.6);
    out += dot(CX, G_Y, GOLDL, 4.4);
    out += txt(CX + 9, G_Y - 2, "G", 13, GOLDD, 600);
    out += txt(CX + 8, 142, "W", 12, GOLDD, 600);
    out += wl_label();
    out += note("It moves only when a weight is moved, loaded or discharged", 180, NOTE, 9);
    return out;
}

std::string def_gm()
{
    std::string out = upright();
    out += dot(CX, M_Y, GOLDD, 3.8);
    out += txt(CX - 8, M_Y + 4, "M", 12, GOLDD, 600, Anchor::End);
    out += dot(CX, G_Y, GOLDL, 4);
    out += txt(CX - 8, G_Y + 4, "G", 12, GOLDD, 600, Anchor::End);
    out += dot(CX, B_Y, BLUEL, 3.6);
    out += txt(CX - 8, B_Y + 4, "B", 12, BLUEL, 600, Anchor::End);
    out += tie(M_Y, 155, 240);
    out += tie(G_Y, 155, 240);
    out += tie(K_Y, 208, 240);
    // The two dimensions share the point G and one vertical, so they can be added by eye: GM is 22
    // and KG 42, and together they make the 64 from K at 152 up to M at 88.
    out += vdim(236, M_Y, G_Y);
    out += vdim(236, G_Y, K_Y);
    out += txt(242, 103, "GM", 11, INKL, 600);
    out += txt(242, 135, "KG", 11, INKL, 600);
    out += k_label();
    out += note("GM = KM - KG, and it is the fluid KG that counts");
    return out;
}

std::string def_lcf()
{
    // These are the points where the default profile's ends cross y 100, about x 50.9 and 255.7.
    // The slopes are the same as in stern_x() and stem_x() of the form diagrams and must be kept
    // in step with them.
    const double stern = 44 + 13 * 38.0 / 72;
    const double stem = 262 - 12 * 38.0 / 72;
    const Point f{140, 100};
    std::string out = dwater();
    out += dprofile();
    out += line(stern, 100, stem, 100, GOLDL, 2.6);
    // Angles run clockwise from the right, so 270 is straight up and the arc from 200 to 340
    // passes over the top of F.
    out += arc_arrow(f.x, f.y, 24, 200, 340, INKL, 1.2);
    out += dot(f.x, f.y, WATER, 4);
    out += txt(f.x, f.y + 18, "F", 12, WATER, 600, Anchor::Middle);
    out += txt(214, 94, "the waterplane", 10, GOLDD, 600, Anchor::Middle);
    out += note("The centroid of the waterplane; she trims about it");
    return out;
}

std::string def_bm()
{
    std::string out = upright();
    out += dot(CX, M_Y, GOLDL, 4);
    out += txt(CX - 8, M_Y + 4, "M", 12, GOLDD, 600, Anchor::End);
    out += dot(CX, B_Y, BLUEL, 4);
    out += txt(CX - 8, B_Y + 4, "B", 12, BLUEL, 600, Anchor::End);
    out += tie(M_Y, 155, 240);
    out += tie(B_Y, 155, 240);
    // The drawn BM is 38, from M at 88 to B at 126.
    out += vdim(236, M_Y, B_Y);
    out += txt(242, 111, "BM", 11, INKL, 600);
    out += note("BM = I / V: the waterplane inertia over the volume");
    return out;
}

std::string def_kg()
{
    std::string out = dsection() + centreline();
    // Three weights about the hold, each with its height above the keel.
    const struct {
        double x;
        double y;
    } weights[] = {{114, 134}, {180, 124}, {128, 78}};
    for (const auto& w : weights) {
        out += rect(w.x - 7, w.y - 6, w.x + 7, w.y + 6, HULL, 1.2, WHITE_FILL);
        // The dashed line drops to the section's own bottom at that x, so it meets the outline
        // even where the bottom is not at keel height.
        out += line(w.x, w.y + 6, w.x, section_bottom_y(w.x), GREY, 0.8, "2 2");
    }
    // G stands at its shared height and is not worked out from the three boxes, so changing a
    // weight in the table does not move it.
    out += dot(CX, G_Y, GOLDL, 4.4);
    out += txt(CX + 9, G_Y - 2, "G", 13, GOLDD, 600);
    out += tie(G_Y, 155, 240);
    out += tie(K_Y, 208, 240);
    out += vdim(236, G_Y, K_Y);
    out += txt(242, 135, "KG", 11, INKL, 600);
    out += k_label();
    out += note("moments of every weight about K", 46, NOTE, 10);
    out += note("KG = total moment about the keel / total weight");
    return out;
}

std::string def_list()
{
    const double heel = 13;
    // The first argument puts G 9 units off the centreline before the section is turned, which is
    // what separates this figure from the loll.
    const Point g = heeled(9, K_Y - G_Y, heel);
    // B1 takes its x from G. The ship is at rest in this position, so weight and buoyancy share
    // one vertical and there is no lever between them.
    const Point b1{g.x, 130};
    const Point top = heeled(0, 104, heel);
    std::string out = dwater();
    out += dsection(CX, 56, K_Y, 58, 18, heel);
    out += centreline(56, 162);
    out += dpath(Path().move(CX, K_Y).line(top.x, top.y).str(), NOTE, 1.1);
    out += line(g.x, 72, g.x, 152, BLUEL, 1.2, "3 3");
    out += dot(b1.x, b1.y, BLUEL, 3.6);
    out += txt(b1.x + 8, b1.y + 10, "B1", 11, BLUEL, 600);
    out += dot(g.x, g.y, GOLDL, 4);
    out += txt(g.x + 8, g.y - 3, "G", 13, GOLDD, 600);
    out += heel_arc(heel);
    out += txt(102, 114, "list", 10, NOTE, 400, Anchor::End);
    out += note("G off the centreline: the two verticals line up there");
    return out;
}

std::string def_angle_of_loll()
{
    const double heel = 15;
    const Point g = heeled(0, K_Y - G_Y, heel);
    // This diagram uses its own M, at y 122 before heeling and so 30 above the keel. G is 42 above
    // it, which makes the drawn GM minus 12. The shared M lies above G and would show a stable
    // ship.
    const Point m = heeled(0, K_Y - 122, heel);
    const Point top = heeled(0, 104, heel);
    std::string out = dwater();
    out += dsection(CX, 56, K_Y, 58, 18, heel);
    out += centreline(56, 162);
    out += dpath(Path().move(CX, K_Y).line(top.x, top.y).str(), NOTE, 1.1);
    // One vertical is enough, as weight and buoyancy act along the same line at the angle of rest.
    out += line(g.x, 70, g.x, 150, BLUEL, 1.2, "3 3");
    out += dot(g.x, g.y, GOLDL, 4);
    out += txt(g.x + 8, g.y - 2, "G", 13, GOLDD, 600);
    out += dot(m.x, m.y, RED_MARK, 3.6);
    out += txt(m.x + 8, m.y + 5, "M", 12, RED_MARK, 600);
    out += heel_arc(heel);
    out += txt(102, 114, "loll", 10, NOTE, 400, Anchor::End);
    out += note("M below G, so GM is negative", 28, RED_MARK, 10);
    out += note("She rests here, and G is still on the centreline");
    return out;
}

std::string def_free_surface()
{
    // The tank's liquid: at rest its surface is level at y 128; heeled to
    // starboard, it lies sloping across the tank, deeper to starboard.
    std::string out = dsection() + centreline();
    out += rect(100, 92, 200, 144, HULL, 1.2);
    // The section is kept upright, so the surface slopes across it instead. It falls from y 108 on
    // the right to 128 on the left and crosses the dashed level line, y 118, on the centreline.
    // The wedge lost on one side therefore equals the wedge gained on the other.
    out += slant_hatch(100, 200, 100, 128, 200, 108, 143, WATER, 12, 0.9);
    out += line(100, 128, 200, 108, WATER, 1.6);
    out += line(100, 118, 200, 118, WATER, 1.2, "4 3");
    out += arrow(CX, 131, 164, 128, GOLDL, 1.3, 5);
    // The first dot lies midway between the dashed surface at 118 and the tank bottom at 144, the
    // centroid of the level liquid.
    out += dot(CX, 131, GOLDL, 3.2);
    out += dot(166, 127.5, GOLDL, 3.2);
    out += txt(CX - 7, 135, "g", 12, GOLDD, 600, Anchor::End);
    out += txt(170, 108, "g1", 11, GOLDD, 600);
    out += note("a slack tank", 46, NOTE, 10);
    out += note("The surface stays level, so g moves and G rises with it", 180, NOTE, 9);
    return out;
}

std::string def_fsc()
{
    // The two heights belong to this diagram alone and replace the shared G. They are 32 apart to
    // leave room for the FSC dimension and its label.
    const double solid = 120;
    const double fluid = 88;
    std::string out = upright();
    out += arrow(CX, solid - 5, CX, fluid + 6, GOLDL, 1.3, 5);
    out += dot(CX, solid, GOLDL, 4);
    out += txt(CX - 8, solid + 4, "G solid", 11, GOLDD, 600, Anchor::End);
    out += dot(CX, fluid, GOLDD, 4);
    out += txt(CX - 8, fluid + 4, "Gv fluid", 11, GOLDD, 600, Anchor::End);
    out += tie(fluid, 155, 240);
    out += tie(solid, 155, 240);
    out += vdim(236, fluid, solid);
    out += txt(242, 108, "FSC", 11, INKL, 600);
    out += note("a virtual rise: nothing has moved", 46, NOTE, 10);
    out += note("FSC = free surface moment / displacement");
    return out;
}

std::string def_gz()
{
    // A default Lever gives this diagram and the righting moment the same heel, G and B1, so the
    // two can be compared directly.
    std::string out = lever_drawing(Lever{}, true, "W", "b");
    out += note("GZ is the horizontal distance between the two verticals", 180, NOTE, 9);
    return out;
}

std::string def_righting_moment()
{
    std::string out = lever_drawing(Lever{}, false, "W down", "W up");
    out += note("Two equal forces, a lever apart: the moment is W x GZ");
    return out;
}

std::string def_second_moment()
{
    const double x1 = 64, x2 = 236, y1 = 58, y2 = 132, axis = 95;
    std::string out;
    // The strips are 7 deep, with lines from y 65 to 128. The highlighted element fills exactly
    // one of them, 65 to 72, and its distance to the axis is measured from its middle at 68.5.
    for (double y = y1 + 7; y < y2; y += 7) {
        out += line(x1, y, x2, y, GREY, 0.7);
    }
    out += rect(120, 65, 180, 72, GOLDD, 1, sketches::ENTRY_FILL);
    out += vdim(190, axis, 68.5, GOLDD, 1);
    out += rect(x1, y1, x2, y2, HULL, 1.6);
    out += line(x1 - 14, axis, x2 + 14, axis, GOLDL, 1.6, "6 4");
    out += txt(x1 - 18, axis + 4, "the axis", 10, GOLDD, 600, Anchor::End);
    out += dim(x1, x2, 146, INKL, 1.4);
    out += txt(150, 160, "l", 12, INKL, 600, Anchor::Middle);
    out += vdim(258, y1, y2);
    out += txt(264, 99, "b", 12, INKL, 600);
    out += note("every element, times its distance squared", 46, NOTE, 10);
    out += note("For a rectangle about its centreline, I = l b³ / 12");
    return out;
}

std::string def_grain()
{
    // The grain's level surface at y 80, shifted to lie from (92, 92) to
    // (208, 68): the same volume, its centre g moved to starboard and up.
    std::string out = dsection() + centreline();
    // The sloping surface crosses the dashed level one at y 80 on the centreline, 12 above it on
    // one side and 12 below on the other, which is how the volume stays the same.
    out += slant_hatch(92, 208, 92, 92, 208, 68, 147, GOLDL, 9, 0.8);
    out += line(92, 92, 208, 68, GOLDL, 2);
    out += line(92, 80, 208, 80, GREY, 1.2, "4 3");
    out += arrow(CX, 118, 163, 113, INKL, 1.3, 5);
    out += dot(CX, 118, INKL, 3);
    out += dot(165, 112.5, INKL, 3);
    out += txt(CX - 6, 122, "g", 12, INKL, 600, Anchor::End);
    out += txt(170, 112, "g1", 11, INKL, 600);
    out += note("a part filled hold", 46, NOTE, 10);
    out += note("volume x the distance g moves", 168, NOTE, 10);
    // Volume times distance is a volumetric moment. A stowage factor is volume per unit weight, so
    // dividing by it leaves a moment of weight.
    out += note("Divide by the stowage factor for the heeling moment");
    return out;
}

}  // namespace app::definition_drawing
