// The definition diagrams of the ship's dimensions and form, and of trim and
// the longitudinal quantities: drawn on the shared hull profile, deck 62,
// keel 134 sagging to 138 amidships, under the waterline at y 100.

#include "app/drawings/definition_diagrams_parts.h"
#include "app/kit/svg.h"

#include <cmath>

namespace app::definition_drawing {
namespace {

using svg::Path;

// Where the stem and the stern of the default profile cross a level y.
double stem_x(double y) { return 262 - 12 * (y - 62) / 72; }
// Both ends are straight lines between deck and keel: the stern runs from x 44 at y 62 to x 57 at
// y 134, and the stem from 262 to 250. At the waterline, y 100, they give about 50.9 and 255.7.
// The numbers repeat the default shape of dprofile() and must change with it.
double stern_x(double y) { return 44 + 13 * (y - 62) / 72; }

// The shared profile trimmed by the stern: turned 4 degrees about F.
constexpr Point TRIM_F{140, 100};
// A negative angle turns anticlockwise on screen, which lowers the stern on the left and lifts the
// bow. F lies on the waterline, so the hull swings about a point that stays at y 100.
constexpr double TRIM_DEG = -4;

// This places single points, and trimmed_profile() turns the drawing. Both use the same centre and
// angle, which is what keeps perpendiculars and draughts on the drawn hull.
Point trimmed(Point p) { return rotate_about(p, TRIM_F, TRIM_DEG); }

std::string trimmed_profile() { return rotated(dprofile(), TRIM_DEG, TRIM_F.x, TRIM_F.y); }

// The keel of the trimmed profile straight below a point of the waterline.
double trimmed_keel_below(double x)
{
    // Turn back into the ship's frame, read the keel there, and turn again;
    // two passes are plenty at four degrees.
    double y = 138;
    // The place to read on the keel depends on the depth, which is the thing sought, so the depth
    // is guessed and refined. At x 140 the first guess of 138 turns back to a ship's x of about
    // 137.3; the keel height read there, turned again, gives the next guess, close to 138.1.
    for (int i = 0; i < 3; ++i) {
        const Point in_ship = rotate_about({x, y}, TRIM_F, -TRIM_DEG);
        y = trimmed({in_ship.x, profile_keel_y(in_ship.x)}).y;
    }
    return y;
}

}  // namespace

std::string def_lbp()
{
    const double ap = 57;
    // The forward perpendicular is taken where the stem cuts the waterline, about x 255.7, and not
    // at the fore end of the keel at 250. The drawn length is then about 198.7.
    const double fp = stem_x(100);
    std::string out = dwater();
    out += dprofile();
    out += line(ap, 22, ap, 150, GREY, 1);
    out += line(fp, 22, fp, 150, GREY, 1);
    out += txt(ap, 162, "AP", 11, NOTE, 400, Anchor::Middle);
    out += txt(fp, 162, "FP", 11, NOTE, 400, Anchor::Middle);
    out += dim(ap, fp, 32, INKL, 1.4);
    out += txt((ap + fp) / 2, 26, "LBP", 11, INKL, 600, Anchor::Middle);
    out += note("The AP at the rudder stock, the FP at the stem");
    return out;
}

std::string def_draught()
{
    std::string out = dwater();
    out += dprofile();
    // The keel line is carried out level past both ends at its lowest height, so the 38 between it
    // and the waterline can be read off amidships.
    out += dpath(Path().move(24, 138).line(282, 138).str(), GREY, 1, "5 3");
    out += vdim(153, 100, 138);
    out += txt(160, 124, "d", 13, INKL, 600);
    out += txt(286, 94, "WL", 10, WATER, 600, Anchor::End);
    out += txt(153, 154, "K", 11, INKL, 600, Anchor::Middle);
    out += note("Keel to waterline, at the point it is quoted");
    return out;
}

std::string def_tmd()
{
    // The ends of the keel turn to about (59.6, 139.7) and (252.1, 126.2). The perpendiculars are
    // then drawn upright through them, though the hull itself is tilted.
    const Point stern = trimmed({57, 134});
    const Point stem = trimmed({250, 134});
    // The drawn draughts are about 39.7 aft and 26.2 forward, with a mean near 33, while the keel
    // below F is about 38 down. That gap is what the diagram is there to show.
    const double keel = trimmed_keel_below(TRIM_F.x);
    std::string out = dwater();
    out += trimmed_profile();
    out += line(stern.x, 30, stern.x, 150, GREY, 1);
    out += line(stem.x, 30, stem.x, 150, GREY, 1);
    out += txt(stern.x, 24, "AP", 11, NOTE, 400, Anchor::Middle);
    out += txt(stem.x, 24, "FP", 11, NOTE, 400, Anchor::Middle);
    out += dot(TRIM_F.x, TRIM_F.y, WATER, 3.6);
    out += txt(TRIM_F.x - 6, TRIM_F.y - 6, "F", 12, WATER, 600, Anchor::End);
    // Starting 4 below the waterline keeps the arrow clear of the dot at F, whose radius is 3.6.
    out += vdim(TRIM_F.x, TRIM_F.y + 4, keel, GOLDL, 1.5);
    out += txt(TRIM_F.x + 7, 126, "TMD", 11, GOLDD, 600);
    out += note("she is trimmed, so the mean of the two will not do", 162, NOTE, 10);
    out += note("The draught at F is the one the table is entered with");
    return out;
}

std::string def_freeboard()
{
    std::string out = dwater();
    out += dprofile();
    out += tie(62, 262, 284);
    // The lower tie is taken from the fore end of the keel at y 134, not from the sag amidships.
    // So 38 of freeboard and 34 of draught add up to the 72 between deck and keel at that end.
    out += tie(134, 250, 284);
    out += vdim(278, 62, 100);
    out += vdim(278, 100, 134);
    out += txt(250, 85, "freeboard", 10, INKL, 600, Anchor::End);
    out += txt(244, 122, "draught", 10, INKL, 600, Anchor::End);
    out += txt(150, 54, "freeboard deck", 10, NOTE, 400, Anchor::Middle);
    out += note("Freeboard plus draught is the depth at the same point");
    return out;
}

std::string def_reserve_buoyancy()
{
    // The ruling is bounded by the hull's length at the waterline. The ends spread wider towards
    // the deck, so narrow slivers stay unruled and no stroke falls outside the hull.
    std::string out = vhatch(stern_x(100), stem_x(100), 63, 99, WATER, 9, 0.9);
    out += dwater();
    out += dprofile();
    out += txt(150, 54, "reserve buoyancy", 11, INKL, 600, Anchor::Middle);
    out += txt(150, 124, "displaced volume", 10, NOTE, 400, Anchor::Middle);
    out += note("The watertight volume still above the water");
    return out;
}

std::string def_block_coefficient()
{
    std::string out = dwater();
    out += dprofile();
    // The box takes its length from the deck, 44 to 262, and its floor at y 140 lies just below
    // the sagging keel. An empty fill leaves the hull visible inside it.
    out += rect(44, 100, 262, 140, GREY, 1.1, {}, "4 3");
    out += txt(150, 127, "V", 14, BLUEL, 600, Anchor::Middle);
    out += dim(44, 262, 152, INKL, 1.4);
    out += txt(153, 166, "L", 11, INKL, 600, Anchor::Middle);
    out += tie(140, 262, 280);
    out += vdim(276, 100, 140);
    out += txt(282, 124, "d", 11, INKL, 600);
    out += txt(40, 124, "the box", 10, NOTE, 400, Anchor::End);
    out += note("Cb = V / (L x B x d), quoted at a stated draught");
    return out;
}

std::string def_air_draught()
{
    // The fixed span, ruled, and a small ship passing under it.
    std::string out = dpath(Path().move(14, 24).line(286, 24).move(14, 34).line(286, 34).str(), HULL, 1.5);
    out += vhatch(14, 286, 24, 34, GREY, 10, 0.8);
    out += dwater(132, 12, 288);
    // This smaller hull has its deck at y 116 and its keel at 146, and it floats at 132. The other
    // heights here belong to this ship and not to the shared profile.
    out += dprofile(84, 234, 116, 146, 5);
    out += rect(104, 98, 136, 116, HULL, 1.3);
    out += line(176, 116, 176, 58, HULL, 1.5);
    out += line(166, 76, 186, 76, HULL, 1.2);
    out += dot(176, 58, RED_MARK, 3.6);
    // The tie stops at x 172, just short of the masthead dot, and carries the mast's height of 58
    // across to the air draught arrow. That arrow spans 74, from the water at 132.
    out += tie(58, 72, 172);
    out += vdim(76, 132, 58, GOLDL, 1.5);
    out += txt(70, 100, "air draught", 10, GOLDD, 600, Anchor::End);
    // The clearance is two arrows leaving y 47 in opposite directions. Each stops 2 short of its
    // mark, the underside of the span at 34 and the masthead at 58.
    out += arrow(176, 47, 176, 36, INKL, 1.2, 5);
    out += arrow(176, 47, 176, 56, INKL, 1.2, 5);
    out += txt(184, 50, "clearance", 10, INKL, 600);
    out += note("Waterline to the highest point, against the fixed span");
    return out;
}

std::string def_waterplane()
{
    std::string out = rect(46, 62, 256, 138, GREY, 1.1, {}, "4 3");
    // The outline starts at the after corner, runs along one side, curves to the bow at (256, 100)
    // and comes back along the other. The sides lie 2 inside the box, so the two lines stay apart.
    out += dpath(Path().move(56, 64).line(186, 64).quad(238, 66, 256, 100).quad(238, 134, 186, 136).line(56, 136)
                     .quad(46, 100, 56, 64)
                     .close()
                     .str(),
                 WATER, 1.8);
    out += dpath(Path().move(40, 100).line(262, 100).str(), GREY, 0.8, "6 3");
    out += txt(150, 90, "the waterplane", 11, WATER, 600, Anchor::Middle);
    out += dim(46, 256, 150, INKL, 1.4);
    out += txt(151, 164, "L", 11, INKL, 600, Anchor::Middle);
    out += vdim(272, 62, 138);
    out += txt(278, 104, "B", 11, INKL, 600);
    out += note("Cw = waterplane area / (L x B), seen from above");
    return out;
}

std::string def_trim()
{
    const Point stern = trimmed({57, 134});
    const Point stem = trimmed({250, 134});
    std::string out = dwater();
    out += trimmed_profile();
    out += line(stern.x, 44, stern.x, 156, GREY, 1);
    out += line(stem.x, 44, stem.x, 156, GREY, 1);
    out += txt(stern.x, 40, "AP", 11, NOTE, 400, Anchor::Middle);
    out += txt(stem.x, 40, "FP", 11, NOTE, 400, Anchor::Middle);
    // The arrows stand beside the perpendiculars for legibility but take their depths from the
    // perpendiculars themselves. About 39.7 aft less 26.2 forward gives a drawn trim of 13.5 by
    // the stern.
    out += vdim(stern.x + 8, 100, stern.y);
    out += txt(stern.x + 14, 126, "aft", 11, INKL, 600);
    out += vdim(stem.x - 10, 100, stem.y);
    out += txt(stem.x - 16, 118, "fwd", 11, INKL, 600, Anchor::End);
    out += note("trim = the difference between the two draughts", 20, NOTE, 10);
    out += note("Deeper aft is trim by the stern, and it is taken positive", 180, NOTE, 9);
    return out;
}

std::string def_mctc()
{
    const Point f{140, 100};
    // The hull is left upright and the waterline tilted instead. With y growing downwards, a
    // positive slope raises the water at the stern, to 93.8 at x 16, and lowers it at the bow, to
    // 107.4 at x 288. That suits a weight placed aft of F.
    const double slope = 0.05;
    std::string out = dwater(100, 12, 288, GREY);
    out += dprofile();
    out += dpath(Path().move(16, f.y + (16 - f.x) * slope).line(288, f.y + (288 - f.x) * slope).str(), WATER, 1.6);
    out += dot(f.x, f.y, WATER, 3.6);
    out += txt(f.x + 6, f.y + 16, "F", 12, WATER, 600);
    out += line(f.x, 46, f.x, 96, GREY, 0.8, "2 2");
    out += arrow(76, 24, 76, 60, GOLDL, 1.6);
    out += txt(82, 32, "w", 12, GOLDD, 600);
    out += dim(76, f.x, 48, INKL, 1.2);
    out += txt(108, 43, "lever d", 10, INKL, 600, Anchor::Middle);
    out += note("one centimetre of trim, drawn large", 152, NOTE, 10);
    out += note("w x d = MCTC gives exactly that centimetre", 166, INKL, 10);
    out += note("MCTC = W x GML / (100 x LBP)");
    return out;
}

std::string def_tpc()
{
    // The layer is drawn 6 units thick, from y 94 to the waterline at 100, so that it can be seen.
    // The division by 100 in the formula turns one centimetre into metres.
    std::string out = vhatch(stern_x(100), stem_x(94), 94, 100, GOLDL, 5, 0.9);
    out += dpath(Path().move(stern_x(94), 94).line(stem_x(94), 94).str(), GOLDL, 1.2);
    out += dwater();
    out += dprofile();
    out += txt(150, 86, "a layer one centimetre thick", 10, GOLDD, 600, Anchor::Middle);
    out += txt(150, 120, "its weight is the TPC", 10, NOTE, 400, Anchor::Middle);
    out += note("TPC = waterplane area x density / 100");
    return out;
}

std::string def_displacement()
{
    // This ruling follows the curved keel. It runs only from 57 to 250, the ends of the keel, and
    // leaves the raked ends bare.
    std::string out = profile_hatch(57, 250, 101, WATER, 10, 0.8);
    out += dwater();
    out += dprofile();
    out += arrow(153, 20, 153, 58, GOLDL, 1.8);
    out += txt(160, 34, "W down", 11, GOLDD, 600);
    // The two upward arrows stand 53 either side of the weight arrow at x 153, so their resultant
    // falls on the same vertical.
    out += arrow(100, 168, 100, 142, BLUEL, 1.6);
    out += arrow(206, 168, 206, 142, BLUEL, 1.6);
    out += txt(94, 158, "buoyancy up", 10, BLUEL, 600, Anchor::End);
    out += txt(212, 158, "buoyancy up", 10, BLUEL, 600);
    out += note("W = the underwater volume times the density of the water", 180, NOTE, 9);
    return out;
}

std::string def_density()
{
    std::string out;
    // Two jars, the same block floating in each: deeper in fresh water.
    const struct {
        double left;
        double block_top;
        const char* water;
        const char* rd;
        const char* depth;
    } jars[] = {{40, 76, "fresh water", "RD 1.000", "deeper"}, {170, 68, "salt water", "RD 1.025", "shallower"}};
    for (const auto& jar : jars) {
        const double right = jar.left + 90;
        const double mid = jar.left + 45;
        out += dpath(Path().move(jar.left, 56).line(jar.left, 150).line(right, 150).line(right, 56).str(), HULL, 1.5);
        out += vhatch(jar.left, right, 91, 149, WATER, 10, 0.7);
        out += line(jar.left, 90, right, 90, WATER, 1.6);
        // Both blocks are 30 high in water whose surface is at y 90. The fresh water one reaches y
        // 106 and so sits 16 deep, the salt water one only 8, far more than the true difference.
        // The white fill hides the ruling behind the block and needs the water drawn first.
        out += rect(mid - 20, jar.block_top, mid + 20, jar.block_top + 30, HULL, 1.4, WHITE_FILL);
        out += txt(mid, 48, jar.rd, 11, INKL, 600, Anchor::Middle);
        out += txt(mid, 164, jar.water, 10, NOTE, 400, Anchor::Middle);
        out += txt(mid, 134, jar.depth, 10, INKL, 600, Anchor::Middle);
    }
    out += note("The same weight, floating at two different draughts");
    return out;
}

std::string def_fwa()
{
    // Not to scale: S level with the disc's bar; T and W a forty-eighth of
    // the summer draught either side; F above S and TF above T by the FWA.
    const double s = 120, t = 98, w = 142, f = 95, tf = 73;
    const double upright = 190;
    std::string out = line(44, 40, 116, 40, HULL, 2.4);
    out += txt(80, 33, "deck line", 9, NOTE, 400, Anchor::Middle);
    // The circle shares the height s with the bar drawn next, so the bar passes through its
    // centre.
    out += svg::Element("circle").num("cx", 80).num("cy", s).num("r", 24).attr("stroke", HULL).num("stroke-width", 2)
               .str();
    out += line(44, s, 116, s, HULL, 2.4);
    out += line(upright, 64, upright, 150, HULL, 2.4);
    // The fresh water marks go to the left of the upright and the others to the right. F at y 95
    // and T at 98 are only 3 apart and would run together on one side.
    for (const double y : {tf, f}) {
        out += line(160, y, upright, y, HULL, 2.4);
    }
    for (const double y : {t, s, w}) {
        out += line(upright, y, 222, y, HULL, 2.4);
    }
    out += txt(166, tf - 5, "TF", 10, INKL, 600, Anchor::Middle);
    out += txt(166, f - 5, "F", 10, INKL, 600, Anchor::Middle);
    out += txt(228, t + 4, "T", 10, INKL, 600);
    out += txt(228, s + 4, "S", 10, INKL, 600);
    out += txt(228, w + 4, "W", 10, INKL, 600);
    out += tie(f, 142, 160);
    out += tie(s, 142, upright);
    // The allowance is drawn as 25, from F at 95 down to S at 120, and TF at 73 stands the same 25
    // above T at 98.
    out += vdim(146, f, s, GOLDL, 1.5);
    out += txt(140, 111, "FWA", 11, GOLDD, 600, Anchor::End);
    out += note("S to F: the millimetres she sinks in fresh water");
    return out;
}

}  // namespace app::definition_drawing
