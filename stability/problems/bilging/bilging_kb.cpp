// Bilging: KB by moments about the keel, the intact volume taken part by
// part: the box to the new waterline less the flooded space.

#include "stability/problems/bilging/bilging_solver.h"

#include "stability/numfmt.h"
#include "stability/results.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::bilging {

// ---------------------------------------------------------------------------
// KB by moments about the keel

double BilgingSolver::kb_table(Stage& s)
{
    // The sinkage must be worked before this runs, as it is read without a test. For a 100 x 20 m
    // box at 6 m with a 400 m2 footprint holed from the keel, d2 is 7.5: 15000 less 3000 m3 leaves
    // 12000, 56250 less 11250 m4 leaves 45000, and KB is 3.75.
    const Sinkage& k = *sinkage;
    const double D2 = k.draught_final_m;
    const double v_box = whole_waterplane_m2 * D2;
    const double m_box = v_box * D2 / 2.0;
    const double v_lost = k.flooded_final();
    const double z_c = (k.floor_m + k.z_top()) / 2.0;
    const double m_lost = v_lost * z_c;
    const double v_net = v_box - v_lost;
    const double m_net = m_box - m_lost;
    const double kb = m_net / v_net;
    const double lbd = length_m * breadth_m * draught_m;
    // The margin is one part in a million plus a floor of 1e-6 m3, about 0.012 m3 on 12000, so
    // rounding in doubles does not fail a true balance.
    const bool passes = std::fabs(v_net - lbd) < 1e-6 * lbd + 1e-6;
    // Each volume is written to the decimals its moment needs, and the
    // figures it is formed from to the decimals the volume needs, so that
    // each step works out from the figures it prints.
    const int box_decimals = factor_decimals(D2 / 2.0, 1, 1);
    const int lost_decimals = factor_decimals(z_c, 1, 1);
    const int half_decimals = factor_decimals(v_box, 1);
    // The moment is settled first, because the extra decimals it asks of the volume fix how finely
    // the volume's own factors must then be printed.
    const Shown box_moment = shown_for(
        [&](const Shown& p) { return p(v_box, box_decimals) * p(D2 / 2.0, half_decimals); }, m_box, 1);
    const int box_shown = box_decimals + box_moment.extra;
    const int d2_decimals = factor_decimals(whole_waterplane_m2, box_shown);
    // The area is printed at one decimal whatever the result, so the trial product uses it rounded
    // and any further decimals fall on d2 alone.
    const double area_printed = round_half_up(whole_waterplane_m2, 1);
    const Shown box_volume =
        shown_for([&](const Shown& p) { return area_printed * p(D2, d2_decimals); }, v_box, box_shown);
    s.line("  Whole box L B d2 at d2/2",
           fix(whole_waterplane_m2, 1) + " x " + box_volume.text(D2, d2_decimals) + " = " +
               box_moment.text(v_box, box_decimals) + " m3 x " + box_moment.text(D2 / 2.0, half_decimals),
           fix(m_box, 1) + " m4");
    const int centroid_decimals = factor_decimals(v_lost, 1);
    const Shown lost_moment = shown_for(
        [&](const Shown& p) { return p(v_lost, lost_decimals) * p(z_c, centroid_decimals); }, m_lost, 1);
    const int lost_shown = lost_decimals + lost_moment.extra;
    const int top_decimals = factor_decimals(k.footprint_m2, lost_shown);
    const double footprint_printed = round_half_up(k.footprint_m2, 3);
    const Shown lost_volume = shown_for(
        [&](const Shown& p) { return footprint_printed * (p(k.z_top(), top_decimals) - k.floor_m); }, v_lost, lost_shown);
    s.line("  less flooded space a (z_top - z_lo) at its centroid",
           fix(k.footprint_m2, 3) + " x (" + lost_volume.text(k.z_top(), top_decimals) + " - " + gen(k.floor_m) +
               ") = " + lost_moment.text(v_lost, lost_decimals) + " m3 x " + lost_moment.text(z_c, centroid_decimals),
           fix(m_lost, 1) + " m4");
    s.line("  Intact volume and moment", fix(v_net, 1) + " m3, " + fix(m_net, 1) + " m4", "");
    s.line("  CHECK intact volume = L B d", fix(v_net, 1) + " against " + fix(lbd, 1), passes ? "passes" : "FAILS");
    // The quotient may need more decimals than the one the volume and moment were printed at
    // above, so its operands are chosen afresh.
    const PrintedLine kb_quotient = printed_line([&](const Shown& p) { return p(m_net, 1) / p(v_net, 1); }, kb, 4);
    s.line("KB bilged = moment / volume",
           kb_quotient.operands.text(m_net, 1) + " / " + kb_quotient.operands.text(v_net, 1),
           kb_quotient.result + " m");
    // A failed check is only reported: the table is still filled and KB is still stored and
    // returned.
    if (!passes) {
        s.note("SELF-CHECK FAILED: the KB table does not total L x B x d.");
    }
    if (k.floor_m == 0.0 && k.mode == "holed") {
        s.note("The flooded space runs keel to waterline, so the intact volume is a prism and KB = d2 / 2 exactly.");
    } else if (k.mode != "dry" && v_lost > 0.0) {
        // With the floor raised to 1 m in the 100 x 20 m box, d2 is 7.25 and KB is 42250 / 12000 =
        // 3.521, below d2 / 2 = 3.625, because the lost volume lies high. A dry space gets neither
        // note.
        s.note("KB is NOT half the new draught: the flooded space does not run keel to waterline, so the intact "
               "volume is not a prism.");
    }
    Json rows = Json::array();
    rows.push_back({{"item", "whole box to the new draught"}, {"volume_m3", v_box}, {"kg_m", D2 / 2.0},
                    {"moment_m4", m_box}});
    // Volume and moment go in negative, so that both columns add down to the intact row; the
    // centroid's height keeps its sign.
    rows.push_back(
        {{"item", "less the flooded space"}, {"volume_m3", -v_lost}, {"kg_m", z_c}, {"moment_m4", -m_lost}});
    rows.push_back({{"item", "intact volume"}, {"volume_m3", v_net}, {"kg_m", kb}, {"moment_m4", m_net}});
    s.table = Json{{"rows", rows},
                   {"totals", {{"volume_m3", v_net}, {"moment_m4", m_net}, {"kb_m", kb}}},
                   {"check_L_B_d_m3", lbd}};
    results::put(out, "volume_box_m3", v_box);
    results::put(out, "moment_box_m4", m_box);
    results::put(out, "flooded_volume_final_m3", v_lost);
    results::put(out, "moment_lost_m4", m_lost);
    results::put(out, "volume_intact_m3", v_net);
    kb_m = kb;
    return kb;
}

}  // namespace stability::problems::bilging
