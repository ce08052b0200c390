// The definition diagrams of the GZ curve, of bilging and damage, and of the
// special cases. The five curve diagrams read off the one shared curve: 0 to
// 90 degrees across x 52 to 276, GZ nil at y 138, back to nil at 75 degrees.

#include "app/drawings/definition_diagrams_parts.h"
#include "app/kit/svg.h"

#include <algorithm>
#include <cmath>

namespace app::definition_drawing {
namespace {

using svg::Path;

// Y grows downwards on the page, so the sample with the smallest y is the top of the curve. The
// answer is one of the sampled points, not a computed peak, so it is only as fine as the spacing
// of gz_points(). On a tie the first sample wins. The list must not be empty, because the iterator
// is dereferenced at once.
Point highest_sample()
{
    const std::vector<Point> points = gz_points();
    return *std::min_element(points.begin(), points.end(), [](Point a, Point b) { return a.y < b.y; });
}

// A bulkheaded space of the profile, between two bulkheads from the deck to the keel.
constexpr double SPACE_AFT = 130;
// The bulkheads stand 48 apart with their middle at x 154. The breach, its label and the weight
// arrow further down are placed around 154 by hand, so moving a bulkhead means moving them as
// well.
constexpr double SPACE_FWD = 178;

// The heads stop at the deck, y 62, and each foot takes the keel's height at its own x, so the
// pair fits only the default dprofile().
std::string bulkheads()
{
    return line(SPACE_AFT, 62, SPACE_AFT, profile_keel_y(SPACE_AFT), HULL, 1.6) +
           line(SPACE_FWD, 62, SPACE_FWD, profile_keel_y(SPACE_FWD), HULL, 1.6);
}

}  // namespace

std::string def_gz_curve()
{
    const Point top = highest_sample();
    const double at30 = curve_x(30);
    std::string out = axes();
    out += line(at30, CURVE_BASE, at30, curve_y(30), GREY, 1, "3 3");
    out += txt(at30 - 4, 130, "at 30°", 9, NOTE, 400, Anchor::End);
    out += curve_path();
    out += dot(top.x, top.y, GOLDL, 4);
    out += txt(top.x + 8, top.y - 6, "maximum GZ", 10, GOLDD, 600);
    out += note("The righting lever at every angle, at one displacement");
    return out;
}

std::string def_range()
{
    // At 75 degrees this is 52 + 75 x 224 / 90, about x 238.7.
    const double end = curve_x(CURVE_END_DEG);
    std::string out = axes("GZ, m", false);
    out += curve_path();
    out += dot(end, CURVE_BASE, RED_MARK, 4);
    out += txt(end + 6, 130, "GZ zero", 10, RED_MARK, 600);
    out += txt(140, 112, "every angle at which", 9, NOTE, 400, Anchor::Middle);
    out += txt(140, 124, "GZ is positive", 9, NOTE, 400, Anchor::Middle);
    // The span sits 12 below the base line, and its label is centred between the two ends, at
    // about x 145.3.
    out += dim(CURVE_X0, end, 150, GOLDL, 1.5);
    out += txt((CURVE_X0 + end) / 2, 163, "range of stability", 10, GOLDD, 600, Anchor::Middle);
    out += note("From upright to the angle of vanishing stability");
    return out;
}

std::string def_vanishing()
{
    const double end = curve_x(CURVE_END_DEG);
    std::string out = axes();
    out += line(end, 44, end, CURVE_BASE, RED_MARK, 1.3, "4 3");
    out += curve_path();
    out += dot(end, CURVE_BASE, RED_MARK, 3.4);
    // Both labels are anchored at their end and run back to the left, since little room is left
    // between the 75 degree line and the end of the axis at x 276.
    out += txt(end - 4, 40, "angle of vanishing stability", 10, RED_MARK, 600, Anchor::End);
    out += txt(end - 6, 56, "GZ back to zero", 9, NOTE, 400, Anchor::End);
    out += note("Past this angle the lever capsizes her instead");
    return out;
}

std::string def_dynamical()
{
    const double limit = curve_x(40);
    // The strokes are gathered as separate move and line pairs in one path, so the whole shaded
    // area is a single element.
    Path rule;
    for (double x = CURVE_X0 + 4; x < limit; x += 6) {
        // This is curve_x() turned round, and it holds only while the degree scale is linear. The
        // first stroke, at x 56, gives 4 x 90 / 224, about 1.6 degrees; the last is at x 146, as
        // 152 would pass the 40 degree limit at about 151.6.
        const double degrees = (x - CURVE_X0) * 90 / (CURVE_X1 - CURVE_X0);
        // The 1.5 is added downwards, so a stroke ends just under the curve and does not poke
        // through it.
        rule.move(x, CURVE_BASE).line(x, curve_y(degrees) + 1.5);
    }
    std::string out = dpath(rule.str(), GOLDL, 0.9);
    out += axes();
    out += line(limit, CURVE_BASE, limit, 56, GREY, 1, "3 3");
    out += curve_path();
    out += txt(limit + 5, 58, "up to the angle", 10, NOTE);
    // A white patch, edged in white so that no border shows, clears the ruling behind the word. It
    // has to come after the ruling and before the text.
    out += rect(88, 114, 120, 130, WHITE_FILL, 1, WHITE_FILL);
    out += txt(104, 126, "area", 12, GOLDD, 600, Anchor::Middle);
    out += note("Work done = displacement x the area under the curve");
    return out;
}

std::string def_simpson()
{
    // Simpson's first rule: five ordinates 15 degrees apart, 0 to 60.
    const struct {
        // The rule needs an even number of intervals, here four, and the multipliers run 1, 4, 2,
        // 4, 1. They are held as text because they are only printed, and no area is worked out
        // here.
        double degrees;
        const char* multiplier;
    } ordinates[] = {{0, "1"}, {15, "4"}, {30, "2"}, {45, "4"}, {60, "1"}};
    std::string out = axes("GZ, m", false);
    out += curve_path();
    for (const auto& o : ordinates) {
        const double x = curve_x(o.degrees);
        out += line(x, CURVE_BASE, x, curve_y(o.degrees), GOLDL, 2);
        out += txt(x, 153, o.multiplier, 10, GOLDD, 600, Anchor::Middle);
    }
    out += txt(40, 153, "SM", 9, NOTE, 600, Anchor::End);
    // The 15 degree ordinate is carried on above the curve to y 78, so that the dimension h at y
    // 84 has a line to end against.
    out += line(curve_x(15), curve_y(15) - 3, curve_x(15), 78, GREY, 0.8, "2 2");
    out += dim(curve_x(0), curve_x(15), 84, INKL, 1.2);
    out += txt((curve_x(0) + curve_x(15)) / 2, 79, "h", 11, INKL, 600, Anchor::Middle);
    out += note("Area = h/3 x the ordinates, each by its multiplier");
    return out;
}

std::string def_permeability()
{
    // The ruling covers the whole hold first. The opaque boxes drawn over it then leave water
    // showing only in the gaps, so the order of the two must stay.
    std::string out = vhatch(50, 250, 52, 149, WATER, 8, 0.8);
    out += line(50, 51, 250, 51, WATER, 1.5);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 5; ++col) {
            // Boxes 32 wide at a pitch of 38 leave gaps of 6. The five columns run from x 58 to
            // 242, which is 8 clear of either side of the hold.
            const double x = 58 + col * 38;
            const double y = 60 + row * 30;
            out += rect(x, y, x + 32, y + 24, HULL, 1.2, WHITE_FILL);
        }
    }
    out += dpath(Path().move(50, 36).line(50, 150).line(250, 150).line(250, 36).str(), HULL, 1.8);
    out += note("cargo, and the space around it", 28, NOTE, 10);
    out += note("water can only fill what is empty", 165, WATER, 10);
    out += note("Permeability = the space water can occupy / the whole");
    return out;
}

std::string def_lost_buoyancy()
{
    const double keel = profile_keel_y((SPACE_AFT + SPACE_FWD) / 2);
    // The ruling starts just under the sea's waterline at y 100, because the breached space is
    // open to the sea and shares its level.
    std::string out = vhatch(SPACE_AFT, SPACE_FWD, 101, keel - 2, WATER, 8, 0.9);
    out += dwater();
    out += dprofile();
    out += bulkheads();
    // The breach in the bottom.
    out += dpath(Path().move(146, keel - 5).line(150, keel + 4).line(154, keel - 4).line(158, keel + 5).str(),
                 RED_MARK, 1.6);
    out += txt(154, 158, "open to the sea", 10, RED_MARK, 600, Anchor::Middle);
    out += note("W unchanged, G unchanged", 50, INKL, 10);
    out += note("The rest of the hull makes the lost buoyancy up");
    return out;
}

std::string def_added_weight()
{
    const double surface = 112;
    const double keel = profile_keel_y((SPACE_AFT + SPACE_FWD) / 2);
    // Here the water in the space has its own surface, at y 112 and so 12 below the sea outside,
    // since it is treated as a weight on board.
    std::string out = vhatch(SPACE_AFT, SPACE_FWD, surface + 1, keel - 2, WATER, 8, 0.9);
    out += line(SPACE_AFT, surface, SPACE_FWD, surface, WATER, 1.6);
    out += dwater();
    out += dprofile();
    out += bulkheads();
    out += arrow(154, 20, 154, 58, GOLDL, 1.8);
    out += txt(161, 34, "w", 12, GOLDD, 600);
    out += note("W increases, G moves, and she sinks to suit", 158, INKL, 10);
    out += note("A weight loaded, with a free surface on top of it");
    return out;
}

std::string def_critical_instant()
{
    // The profile, its keel straight, trimmed by the stern and lowered until
    // the after end of the keel rests on the aft block.
    const double trim = -3;
    const Point centre{150, 100};
    // The corner must be turned by the same centre and angle as the drawn profile, or the keel
    // will miss the block. It lands near (58.9, 138.8), which makes the drop about 11.2.
    const Point heel_of_keel = rotate_about({57, 134}, centre, trim);
    const double floor = 162;
    const double block_top = 150;
    const double drop = block_top - heel_of_keel.y;
    const double aft_block = heel_of_keel.x + 7;
    std::string out = dwater(100 + drop - 6, 12, 288);
    // The turn is the inner transform and the shift the outer one, so the hull is trimmed first
    // and then lowered straight down the page.
    out += "<g transform=\"translate(0 " + svg::coord(drop, 3) + ")\">" +
           rotated(dprofile(44, 262, 62, 134, 0), trim, centre.x, centre.y) + "</g>";
    out += line(14, floor, 286, floor, HULL, 2);
    out += vhatch(14, 286, floor + 1, floor + 8, GREY, 8, 0.8);
    for (const double x : {aft_block, 150.0, 232.0}) {
        out += rect(x - 9, block_top, x + 9, floor, HULL, 1.2, sketches::ENTRY_FILL);
    }
    out += arrow(aft_block, 186, aft_block, floor + 2, RED_MARK, 2);
    out += txt(aft_block + 8, 182, "P", 13, RED_MARK, 600);
    out += note("the stern takes the blocks first", 24, NOTE, 10);
    out += note("GM is at its least at this moment", 38, INKL, 10);
    return out;
}

std::string def_inclining()
{
    const Point hang{150, 80};
    // The bob hangs 70 below the pivot and 16 to one side, so the drawn tangent of the heel is 16
    // / 70. The deck stays level and the pendulum swings, as seen from on board.
    const Point bob{166, 150};
    std::string out = line(30, 70, 270, 70, HULL, 2.2);
    out += rect(64, 54, 86, 70, GREY, 1.2, {}, "3 2");
    out += rect(204, 54, 226, 70, HULL, 1.4, sketches::ENTRY_FILL);
    out += arrow(90, 48, 200, 48, GOLDL, 1.5);
    out += txt(145, 42, "w moved d", 10, GOLDD, 600, Anchor::Middle);
    out += line(hang.x - 8, 70, hang.x - 8, hang.y, HULL, 1.2);
    out += line(hang.x - 8, hang.y, hang.x + 4, hang.y, HULL, 1.2);
    out += line(hang.x, hang.y, hang.x, 164, GREY, 1, "3 3");
    out += line(hang.x, hang.y, bob.x, bob.y, HULL, 1.3);
    out += dot(bob.x, bob.y, INKL, 4.4);
    out += line(130, 158, 196, 158, GREY, 1);
    out += dim(hang.x, bob.x, 168, INKL, 1.2);
    out += txt(bob.x + 8, 172, "deflection", 10, INKL, 600);
    out += txt(hang.x - 6, 122, "pendulum", 10, NOTE, 400, Anchor::End);
    out += note("GM = w x d x length / (W x deflection)", 24, INKL, 10);
    return out;
}

}  // namespace app::definition_drawing
