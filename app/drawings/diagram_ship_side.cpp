// The drawings of the ship other than her midship section: the profile with
// her draughts and trim, the ship settling onto the keel blocks, the box with
// a bilged compartment and the masthead under a span.

#include "app/drawings/diagram_ship.h"

#include "app/drawings/diagram_kit.h"
#include "app/drawings/diagram_ship_parts.h"
#include "app/kit/svg.h"

#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app::drawing {

using layout::Placer;
using layout::Spot;
using layout::XY;
using ship_parts::closed;
using ship_parts::dimension;
using ship_parts::keep_dimension;
using ship_parts::path_through;
using ship_parts::ring;
using ship_parts::tame;
using svg::Path;

// ---------------------------------------------------------------------------
// Profile

std::string profile(const ProfileFigures& f, double t)
{
    auto drawn = [t](std::optional<double> initial, double final_d) {
        return tame(initial ? *initial + (final_d - *initial) * t : final_d);
    };
    const double aft = drawn(f.aft_initial, f.aft_final);
    const double fwd = drawn(f.fwd_initial, f.fwd_final);
    std::vector<double> all = {tame(f.fwd_final), tame(f.aft_final)};
    if (f.fwd_initial) all.push_back(tame(*f.fwd_initial));
    if (f.aft_initial) all.push_back(tame(*f.aft_initial));
    const double deepest = std::max(*std::max_element(all.begin(), all.end()), 1.0);
    const double shallowest = std::min(*std::min_element(all.begin(), all.end()), deepest);
    const double spread = deepest - shallowest;
    // The hull is 164 px deep as a rule; a trim too great for the picture
    // takes room from the depth, and then from the scale.
    const double scale = std::min(164 / (1.5 * deepest), 174 / (spread + 1.15 * deepest));
    const double depth = std::min(164.0, 174 - spread * scale);
    // The waterline is level; the deepest draught of the animation puts her keel at y 238.
    const double yw = 238 - deepest * scale;

    // The hull at her trim: each point lowered by the draught at its station,
    // the draughts read at the marks (x 80 aft, 454 forward).
    auto keel_at = [&](double x) { return yw + scale * (aft + (fwd - aft) * (x - 80) / (454 - 80)); };
    auto at = [&](double x, double above_keel) { return XY{x, keel_at(x) - above_keel}; };
    const std::vector<XY> hull = {at(74, depth),  at(74, 6),           at(84, 0),
                                  at(414, 0),     at(460, 0.42 * depth), at(460, depth)};
    Placer placer(W, H);
    std::string out = classed(closed(hull, NAVY, 1.8), "hull");
    out += classed(line(20, yw, 500, yw, WATER, 1.7), "waterline");
    placer.keep_clear(ring(hull));
    placer.keep_clear(std::vector<XY>{{20, yw}, {500, yw}});

    struct Mark {
        double x;
        double d;
        const char* letter;
        double caption_x;
        const char* anchor;
        double other_x;
        const char* other_anchor;
    };
    const Mark marks[] = {{80, aft, "A", 90, "start", 70, "end"}, {454, fwd, "F", 444, "end", 464, "start"}};
    for (const Mark& m : marks) {
        out += dimension(m.x, yw, keel_at(m.x), 10, GOLD, 1.6);
        keep_dimension(placer, m.x, yw, keel_at(m.x), 10);
    }

    std::optional<double> lcf_x;
    if (f.lcf && f.lbp && *f.lbp != 0) {
        lcf_x = std::clamp(74 + 386 * tame(*f.lcf) / tame(*f.lbp), 82.0, 452.0);
        out += line(*lcf_x, 64, *lcf_x, 246, TEAL, 1.3, "4 3");
        placer.keep_clear(std::vector<XY>{{*lcf_x, 64}, {*lcf_x, 246}});
    }

    for (const Mark& m : marks) {
        const double mid = (yw + keel_at(m.x)) / 2 + 4;
        out += placed(placer, m.caption_x, mid, std::string(m.letter) + " " + fmt(m.d), 11, GOLD, 700, m.anchor,
                      Spot{m.other_x, mid, layout::anchor_of(m.other_anchor)}, XY{m.x, mid - 4});
    }
    const double trim = aft - fwd;
    out += placed(placer, 260, 282, "trim " + fmt(std::abs(trim)) + (trim >= 0 ? " by the stern" : " by the head"),
                  11, NAVY, 700, "middle");
    if (lcf_x) {
        out += placed(placer, *lcf_x, 58, "F", 11, TEAL, 700, "middle");
        out += placed(placer, *lcf_x, 46, "centre of flotation", 9, NOTE, 400, "middle");
    }
    out += placed_note(placer, 66, 256, "aft", "end");
    out += placed_note(placer, 468, 256, "forward");
    out += placed_note(placer, 20, 26, "draughts to scale; length compressed");
    return out;
}

// ---------------------------------------------------------------------------
// Docking

std::string docking(const DockingFigures& f, double t)
{
    // The keel's flat runs from x 102, over the first block, to 394; the
    // draughts are those at its two ends.
    constexpr double XA = 102;
    constexpr double XF = 394;
    constexpr double BLOCK_TOP = 255;
    const double aft = tame(f.aft);
    const double fwd = tame(f.fwd);
    const double deepest = std::max({fwd, aft, 1.0});
    // The scale of her first frame, 30 px above the blocks, held throughout.
    const double scale = std::min(13.0, (BLOCK_TOP - 30 - 96) / (1.1 * deepest));
    const double depth = 1.16 * deepest * scale;
    // The keel's fall from aft to forward, as her draughts trim her.
    const double fall = std::clamp((aft - fwd) * scale, -60.0, 60.0);
    const bool by_head = fall < 0;
    // The end that lands first: the aft end over the first block, or by the
    // head the forward end over the last block under the flat of the keel.
    const double contact_x = by_head ? 102 + 39.5 * 7 : XA;

    // She comes down until that end touches (t 0.4), then pivots about it
    // until the keel lies on every block.
    const double down = std::min(t / 0.4, 1.0);
    const double turn = std::clamp((t - 0.4) / 0.6, 0.0, 1.0);
    const double contact_y = BLOCK_TOP - 30 * (1 - down);
    const double slope = fall / (XF - XA) * (1 - turn);
    auto keel_at = [&](double x) { return contact_y - slope * (x - contact_x); };
    // The waterline is level: at the landing end's draught while she comes
    // down, then at the free end's while she pivots and the water leaves her.
    const double free_x = by_head ? XA : XF;
    const double free_d = by_head ? aft : fwd;
    const double land_d = by_head ? fwd : aft;
    const double yw = turn > 0 ? keel_at(free_x) - free_d * scale : keel_at(contact_x) - land_d * scale;

    Placer placer(W, H);
    std::string out = line(18, 268, 502, 268, INK, 2.4);
    out += line(26, 268, 26, 136, INK, 2.4);
    out += line(494, 268, 494, 136, INK, 2.4);
    for (double ty : {250.0, 220.0, 190.0, 160.0}) {
        out += line(26, ty, 36, ty, FAINT, 1.2);
        out += line(484, ty, 494, ty, FAINT, 1.2);
    }
    for (int i = 0; i < 9; ++i) {
        const double cx = 102 + 39.5 * i;
        out += svg::Element("rect")
                   .num("x", cx - 5.5)
                   .num("y", BLOCK_TOP)
                   .num("width", 11)
                   .num("height", 13)
                   .num("rx", 1.5)
                   .attr("stroke", NOTE)
                   .num("stroke-width", 1.3)
                   .str();
        placer.keep_clear(layout::Box{cx - 6, BLOCK_TOP - 1, cx + 6, 269});
    }
    placer.keep_clear(layout::Box{17, 266, 503, 270});
    placer.keep_clear(std::vector<XY>{{26, 268}, {26, 136}});
    placer.keep_clear(std::vector<XY>{{494, 268}, {494, 136}});

    const std::vector<XY> hull = {{96, keel_at(96) - depth},  {96, keel_at(96) - 6},
                                  {XA, keel_at(XA)},          {XF, keel_at(XF)},
                                  {424, keel_at(424) - 0.26 * depth}, {424, keel_at(424) - depth}};
    out += classed(closed(hull, NAVY, 1.8), "hull");
    out += classed(line(18, yw, 502, yw, WATER, 1.7), "waterline");
    placer.keep_clear(ring(hull));
    placer.keep_clear(std::vector<XY>{{18, yw}, {502, yw}});

    // P, the upthrust of the block she landed on, from first touch: an arrow
    // up from the keel at that block, its figure growing with the load.
    const bool landed = t >= 0.4;
    const double keel_p = keel_at(contact_x);
    const double arrow = std::min(38.0, 0.7 * (keel_p - yw));
    if (landed && arrow > 6) {
        const double tip = keel_p - arrow;
        std::string shaft = Path()
                                .move(contact_x, keel_p - 2)
                                .line(contact_x, tip)
                                .move(contact_x, tip)
                                .line(contact_x - 5.5, tip + 9)
                                .move(contact_x, tip)
                                .line(contact_x + 5.5, tip + 9)
                                .str();
        out += stroke(shaft, RED, 2.8);
        placer.keep_clear(layout::Box{contact_x - 7, tip - 2, contact_x + 7, keel_p});
    }

    double row = 32;
    if (f.rise) {
        out += placed(placer, 486, row, "virtual rise of G  " + fmt(tame(*f.rise) * turn), 11, NAVY, 700, "end");
        row += 17;
    }
    if (f.gm) {
        out += placed(placer, 486, row, "GM at the critical instant  " + fmt(f.gm), 11, NAVY, 700, "end");
    }
    if (landed) {
        const double cy = keel_p - std::max(arrow, 12.0) / 2 + 4;
        const Spot right{contact_x + 12, cy, layout::Anchor::Start};
        const Spot left{contact_x - 12, cy, layout::Anchor::End};
        out += placed(placer, by_head ? left.x : right.x, cy, "P  " + fmt(tame(f.p.value_or(0)) * turn, 1, "t"), 11,
                      RED, 700, by_head ? "end" : "start", by_head ? right : left, XY{contact_x, cy - 4});
    }
    out += placed_note(placer, 34, 288, "the blocks");
    const char* first = fall > 0 ? "she takes the blocks aft first"
                        : by_head ? "she takes the blocks forward first"
                                  : "she takes the blocks all along at once";
    out += placed_note(placer, 34, 32, first);
    return out;
}

// ---------------------------------------------------------------------------
// Bilging

std::string bilging(const BilgingFigures& f, double t)
{
    const double intact = tame(f.intact);
    const double bilged = tame(f.bilged);
    const bool trimmed = f.at_end && f.fwd_bilged && f.aft_bilged;
    const double aft_b = trimmed ? tame(*f.aft_bilged) : bilged;
    const double fwd_b = trimmed ? tame(*f.fwd_bilged) : bilged;
    const double deepest = std::max({intact, bilged, aft_b, fwd_b});
    const double scale = stability::checked_div(170, 1.55 * deepest, "the scale of the box drawing");
    auto y = [&](double d) { return 244 - d * scale; };
    const double width = 312 * std::clamp(f.fraction.value_or(0.22), 0.06, 0.5);
    // The bilged end goes down: an end compartment lies at the deeper end,
    // the after (left) end unless she trims by the head.
    const bool forward_end = trimmed && fwd_b > aft_b;
    const double x0 = f.at_end ? (forward_end ? 356 - width : 44) : 200 - width / 2;
    const double x1 = x0 + width;

    // The drawn waterline runs from the intact draught to the bilged one at
    // each end, through the mean between them.
    const double aft_d = intact + (aft_b - intact) * t;
    const double fwd_d = intact + (fwd_b - intact) * t;
    const double mean_d = intact + (bilged - intact) * t;
    auto wl = [&](double x) { return y(aft_d + (fwd_d - aft_d) * (x - 44) / 312); };

    Placer placer(W, H);
    const std::vector<XY> box = {{44, 74}, {356, 74}, {356, 244}, {44, 244}};
    std::string out = classed(closed(box, NAVY, 1.8), "hull");
    placer.keep_clear(ring(box));
    const double top0 = std::min(std::max(wl(x0), 74.0), 244.0);
    const double top1 = std::min(std::max(wl(x1), 74.0), 244.0);
    out += svg::Element("path")
               .attr("d", path_through({{x0, top0}, {x1, top1}, {x1, 244}, {x0, 244}}, true))
               .attr("fill", WATER)
               .attr("opacity", "0.22")
               .str();
    out += classed(line(x0, 74, x0, 244, INK, 1.5), "hull");
    out += classed(line(x1, 74, x1, 244, INK, 1.5), "hull");
    placer.keep_clear(std::vector<XY>{{x0, 74}, {x0, 244}});
    placer.keep_clear(std::vector<XY>{{x1, 74}, {x1, 244}});
    out += line(x0 + 5, 244, x1 - 5, 244, RED, 3.2);

    const XY wl_aft{20, wl(20)};
    const XY wl_fwd{364, wl(364)};
    out += classed(line(wl_aft.x, wl_aft.y, wl_fwd.x, wl_fwd.y, WATER, 1.7), "waterline");
    placer.keep_clear(std::vector<XY>{wl_aft, wl_fwd});
    const double y0 = y(intact);
    const double y1 = y(bilged);
    out += classed(line(20, y0, 364, y0, FAINT, 1.2, "4 3"), "waterline");
    placer.keep_clear(std::vector<XY>{{20, y0}, {364, y0}});
    out += dimension(380, y0, y1, 10, GOLD, 1.6);
    keep_dimension(placer, 380, y0, y1, 10);

    out += placed(placer, (x0 + x1) / 2, 64, "bilged", 11, RED, 700, "middle");
    {
        // Where the caption starts left of the box it crosses its side; its
        // other place is inside the box, clear of the flooded compartment.
        const std::string caption = "waterline  " + fmt(mean_d);
        const double w = layout::text_width(caption, 10, 700);
        const double inside_x = f.at_end && !forward_end ? x1 + 8 : 52;
        const double inside_y = std::min(wl(inside_x), wl(inside_x + w)) - 9;
        out += placed(placer, 20, wl_aft.y - 9, caption, 10, WATER, 700, "start",
                      Spot{inside_x, inside_y, layout::Anchor::Start});
    }
    const double mid = (y0 + y1) / 2;
    out += placed(placer, 391, mid - 2, "sinkage", 11, GOLD, 700);
    out += placed(placer, 391, mid + 14, fmt(std::abs(bilged - intact)), 12, GOLD, 700);
    out += placed(placer, 391, y0 + 16, "intact " + fmt(intact), 10, NOTE, 400, "start",
                  Spot{391, std::min(y0, y1) - 22, layout::Anchor::Start});
    if (trimmed) {
        out += placed(placer, 50, wl(50) + 14, "A " + fmt(aft_d), 10, WATER, 700, "start",
                      Spot{50, wl(50) - 6, layout::Anchor::Start});
        out += placed(placer, 350, wl(350) + 14, "F " + fmt(fwd_d), 10, WATER, 700, "end",
                      Spot{350, wl(350) - 6, layout::Anchor::End});
    }
    out += placed_note(placer, 20, 262, "keel");
    out += placed_note(placer, 20, 30, "lost buoyancy: nothing is added");
    if (f.at_end && !trimmed) {
        out += placed_note(placer, 20, 44, "trim not drawn");
    }
    return out;
}

// ---------------------------------------------------------------------------
// Air draught

std::string airdraught(const AirDraughtFigures& f, double t)
{
    const double present = tame(f.present);
    const double permitted = tame(f.permitted);
    const double scale =
        stability::checked_div(194, 1.16 * std::max(present, permitted), "the scale of the air-draught drawing");
    const double ys = 250 - permitted * scale;
    const double drawn_a = present + (permitted - present) * ease(t);
    const double ym = 250 - drawn_a * scale;
    constexpr double MAST = 228.8;

    Placer placer(W, H);
    std::string out = line(20, ys, 500, ys, INK, 5);
    out += line(38, ys, 38, 250, INK, 3);
    out += line(482, ys, 482, 250, INK, 3);
    placer.keep_clear(std::vector<XY>{{20, ys}, {500, ys}});
    placer.keep_clear(layout::Box{18, ys - 3.5, 502, ys + 3.5});
    placer.keep_clear(std::vector<XY>{{38, ys}, {38, 250}});
    placer.keep_clear(std::vector<XY>{{482, ys}, {482, 250}});
    out += classed(line(20, 250, 500, 250, WATER, 1.8), "waterline");
    placer.keep_clear(std::vector<XY>{{20, 250}, {500, 250}});
    const std::vector<XY> hull = {{150.8, 235}, {306.8, 235}, {290.8, 267}, {166.8, 267}};
    out += classed(closed(hull, NAVY, 1.8), "hull");
    placer.keep_clear(ring(hull));
    out += line(MAST, 235, MAST, ym, NAVY, 2.6);
    out += line(MAST - 15, ym + 16, MAST + 15, ym + 16, NAVY, 1.8);
    out += dot(MAST, ym, NAVY, 3);
    placer.keep_clear(std::vector<XY>{{MAST, 235}, {MAST, ym}});
    placer.keep_clear(std::vector<XY>{{MAST - 15, ym + 16}, {MAST + 15, ym + 16}});

    out += dimension(350.8, 250, ym, 12, GOLD, 1.7);
    keep_dimension(placer, 350.8, 250, ym, 12);
    const double mid = (250 + ym) / 2;

    if (present <= permitted) {
        out += placed(placer, 24, 26, "she passes, with " + fmt(f.permitted - f.present) + " to spare", 11, TEAL, 700);
    } else {
        out += placed(placer, 24, 26, "she is " + fmt(f.present - f.permitted) + " TOO TALL as she lies", 11, RED,
                      700);
    }
    out += placed(placer, 24, ys - 12, "maximum permitted air draught  " + fmt(f.permitted), 10, INK, 700, "start",
                  Spot{24, ys + 16, layout::Anchor::Start});
    out += placed(placer, 362.8, mid - 2, "air draught", 11, GOLD, 700);
    out += placed(placer, 362.8, mid + 14, fmt(drawn_a), 12, GOLD, 700);
    out += placed_note(placer, 24, 270, "as she lies  " + fmt(f.present));
    return out;
}

}  // namespace app::drawing
