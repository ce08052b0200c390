// Bilging: a compartment at one end of the box (the new centre of flotation,
// the trimming moment, MCTC after bilging, the end draughts and the
// transverse metacentre) and one at the side (the shift of F and B, the
// inertia of the intact waterplane and the angle of list).

#include "stability/problems/bilging/bilging_solver.h"

#include "stability/numfmt.h"
#include "stability/results.h"
#include "stability/ship/ship.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stability::problems::bilging {
namespace {

// Degrees to radians: std::atan, std::cos and std::sin work in radians, while the angles here are
// held and printed in degrees. Divide by DEG after an arctangent, multiply by DEG before a sine or
// cosine.
constexpr double DEG = std::numbers::pi / 180.0;

}  // namespace

// ---------------------------------------------------------------------------
// End compartment

void BilgingSolver::stages_end()
{
    // The order is fixed by what each stage hands on. The lever stage forms the new LCF and the
    // moment, the MCTC stage needs that LCF for its parallel-axis terms, and the trim stage needs
    // both.
    const EndLever end = stage_end_lever();
    const std::optional<double> mctc = stage_end_mctc(end);
    // Without a trim the route ends here, so a solve with neither an MCTC nor a KG publishes no
    // transverse metacentre and has no righting stage.
    if (!stage_end_trim(end, mctc)) {
        return;
    }
    stage_end_transverse();
    extra_righting();
}

// Finds where the waterplane now balances, then takes the trimming moment about that point. The
// answer is checked by a second road, the shift of B, before the figures are handed on. It reads
// the sinkage, so the sinkage stage must have run first; the optional is dereferenced without a
// test.
BilgingSolver::EndLever BilgingSolver::stage_end_lever()
{
    const Compartment& c = *question.bilged;
    const Sinkage& k = *sinkage;
    // Kinds other than "forward" are worked as the aft end: the centroid is then l/2 from the AP
    // and she trims by the stern.
    const bool forward = c.kind == "forward";
    const double b = c.breadth(breadth_m);
    const bool holed = k.holed();
    // An exact comparison is enough, because the flag merely adds printed lines giving the short
    // closed forms. No published figure depends on it.
    const bool full_patch = b == breadth_m && c.mu() == 1.0;

    // 1. The new centre of flotation and the trimming moment.
    Stage& lever_stage = open("lever", "The new centre of flotation and the trimming lever",
                              "LCF = centroid of the INTACT waterplane;  lever = compartment centroid to LCF;  "
                              "trimming moment = w x lever = W x BB1");
    // Distances are measured from the AP. With L = 100 and l = 10 the centroid is at 95 m for a
    // forward compartment and at 5 m for an aft one.
    const double x_c = forward ? length_m - c.length_m / 2.0 : c.length_m / 2.0;
    lever_stage.line("Compartment centroid from the AP", forward ? "L - l/2" : "l/2", fix(x_c, 3) + " m");
    lever_stage.line("LCF before bilging = L / 2", "", fix(length_m / 2.0, 3) + " m foap");
    double F = length_m / 2.0;
    if (holed) {
        // Moments of area about the AP, the lost patch taken away from the whole. With L = 100, B
        // = 20, a lost patch of 200 m2 and x_c = 95: (2000 x 50 - 200 x 95) / 1800 = 45 m. That is
        // the middle of the 90 m left intact, as the closed form printed below also gives.
        F = (whole_waterplane_m2 * length_m / 2.0 - k.footprint_m2 * x_c) / (whole_waterplane_m2 - k.footprint_m2);
        // The lambda restates the formula on the operands at the decimals shown, and the text
        // below prints the same operands at the same decimals. Change the two together, or the
        // printed working will no longer be the sum that was worked. The unrounded F is what later
        // stages carry.
        const PrintedLine lcf = printed_line(
            [&](const Shown& p) {
                return (p(whole_waterplane_m2, 1) * (length_m / 2.0) - p(k.footprint_m2, 3) * p(x_c, 3)) /
                       p(k.wpa_final(), 3);
            },
            F, 4);
        lever_stage.line("Waterplane holed: LCF = (L B x L/2 - a x_c) / (L B - a)",
                         "(" + lcf.operands.text(whole_waterplane_m2, 1) + " x " + gen(length_m / 2.0) + " - " +
                             lcf.operands.text(k.footprint_m2, 3) + " x " + lcf.operands.text(x_c, 3) + ") / " +
                             lcf.operands.text(k.wpa_final(), 3),
                         lcf.result + " m foap");
        if (full_patch) {
            lever_stage.line("  which is the centroid of the intact length", forward ? "(L - l)/2" : "l + (L - l)/2",
                             fix(F, 3) + " m");
        }
        lever_stage.note("The centre of flotation moves AWAY from the damage. Taking the lever from midships here is "
                         "the first trap in the markers' reports.");
    } else {
        lever_stage.line("Waterplane whole: LCF stays at midships", "", fix(F, 3) + " m foap");
        lever_stage.note("Assuming the waterplane was reduced, and so not taking the LCF at midships, is a named error "
                         "in the Mar 2010 and Mar 2013 markers' reports.");
    }
    // The lever runs to the new LCF, not to midships. In the 100 m box above it is 95 - 45 = 50 m,
    // where midships would give 45 m. The sign is dropped here; the direction is settled by which
    // end is flooded.
    const double lever = std::fabs(x_c - F);
    lever_stage.line("Trimming lever = |x_c - LCF|", "|" + fix(x_c, 3) + " - " + fix(F, 4) + "|",
                     fix(lever, 4) + " m");
    // With the waterplane whole the buoyancy lost is the whole flooded space,
    // the same volume the shift of B is formed on. When a cap above the
    // initial waterline is overtopped that is more than was lost to the
    // initial waterline.
    const double lost_volume = holed ? k.lost_initial_m3 : k.flooded_final();
    // Lost volume times the relative density of the water she floats in gives tonnes. 800 m3 in
    // water of 1.025 is 820 t, and on a lever of 50 m that makes 41000 t m.
    const double w_lost = lost_volume * water_rd;
    if (k.mode == "two-stage") {
        lever_stage.line("Buoyancy lost w = whole capped volume x rho", fix(lost_volume, 2) + " x " + fix(water_rd, 3),
                         fix(w_lost, 2) + " t");
        lever_stage.note("The final waterline is above the flat, so the whole capped space is lost with the "
                         "waterplane whole: the trimming moment is taken on its " +
                         fix(lost_volume, 2) + " m3, not on the " + fix(k.lost_initial_m3, 2) +
                         " m3 lost to the initial waterline.");
    } else {
        lever_stage.line("Buoyancy lost w = lost volume x rho", fix(lost_volume, 2) + " x " + fix(water_rd, 3),
                         fix(w_lost, 2) + " t");
    }
    const double tm = w_lost * lever;
    // The decimals for one factor are chosen from the size of the other: a rounding slip in the
    // weight is multiplied by the lever, and the other way about. The printed product can then
    // agree with its printed result.
    const int w_decimals = factor_decimals(lever, 1, 2);
    const int lever_decimals = factor_decimals(w_lost, 1);
    const PrintedLine moment_product = printed_line(
        [&](const Shown& p) { return p(w_lost, w_decimals) * p(lever, lever_decimals); }, tm, 1);
    lever_stage.line("Trimming moment = w x lever",
                     moment_product.operands.text(w_lost, w_decimals) + " x " +
                         moment_product.operands.text(lever, lever_decimals),
                     moment_product.result + " t m");
    // The same moment by another road: the flooded volume up to the final waterline, on a lever
    // from midships instead of from the new LCF. The sign is kept, positive when the compartment
    // is forward of midships, and B then moves aft. This is why the LCB is formed by subtracting
    // it.
    const double bb1 = k.flooded_final() * (x_c - length_m / 2.0) / volume_m3;
    const double lcb = length_m / 2.0 - bb1;
    const PrintedLine shift_quotient = printed_line(
        [&](const Shown& p) { return p(k.flooded_final(), 2) * (p(x_c, 3) - length_m / 2.0) / p(volume_m3, 1); }, bb1,
        4, true);
    lever_stage.line(
        "Check by the shift of B: BB1 = flooded volume x (x_c - L/2) / V",
        shift_quotient.operands.text(k.flooded_final(), 2) + " x (" + shift_quotient.operands.text(x_c, 3) + " - " +
            gen(length_m / 2.0) + ") / " + shift_quotient.operands.text(volume_m3, 1),
        shift_quotient.result + " m (" + (bb1 > 0 ? "aft" : "forward") + "); LCB bilged " + fix(lcb, 4) + " m foap");
    // Worked on the 100 m box at 4 m draught: she sinks to 4.444 m, so 888.9 m3 is flooded, BB1 =
    // 888.9 x 45 / 8000 = 5 m, and 8200 t x 5 m = 41000 t m, equal to w x lever.
    const double check = displacement_t * std::fabs(bb1);
    const int w_places = factor_decimals(bb1, 1, 1);
    const int bb1_places = factor_decimals(displacement_t, 1);
    const PrintedLine check_product = printed_line(
        [&](const Shown& p) { return p(displacement_t, w_places) * p(std::fabs(bb1), bb1_places); }, check, 1);
    // "The same moment" is printed when the two roads agree within half a tonne-metre plus a
    // millionth of the moment. A wider gap just leaves the words off; it neither stops the solve
    // nor changes the moment carried on.
    lever_stage.line("  W x BB1",
                     check_product.operands.text(displacement_t, w_places) + " x " +
                         check_product.operands.text(std::fabs(bb1), bb1_places),
                     check_product.result + " t m" +
                         (std::fabs(check - tm) < 1e-6 * tm + 0.5 ? ", the same moment" : ""));
    const std::string direction = forward ? "by the head" : "by the stern";
    lever_stage.line("Direction", "",
                     std::string("buoyancy is lost ") + (forward ? "forward" : "aft") + ", so she trims " + direction);
    results::put(out, "compartment_centre_from_aft_m", x_c);
    results::put(out, "lcf_initial_from_aft_m", length_m / 2.0);
    results::put(out, "lcf_final_from_aft_m", F);
    results::put(out, "trimming_lever_m", lever);
    results::put(out, "trimming_moment_tm", tm);
    // BB1 is published as a size without its sign. The way B moved can be had from the LCB, which
    // keeps it.
    results::put(out, "bb1_longitudinal_m", std::fabs(bb1));
    results::put(out, "lcb_final_from_aft_m", lcb);
    // Put here as well as in the trim stage, so the results still say which way she trims when no
    // MCTC can be had and that stage stops early.
    results::put(out, "trim_direction", direction);
    lever_stage.result("lcf_final_from_aft_m", F);
    lever_stage.result("trimming_moment_tm", tm);
    // The values are matched to EndLever by position, and the next two stages unpack them by
    // position too. Reordering its three doubles would still compile, but would swap lengths and
    // moment without a word.
    return {x_c, F, tm, direction};
}

// Takes the MCTC from the first source that serves: one stated for the water she is in, then one
// stated for salt water and corrected, then one formed from the box. Returns nothing when it has
// to be formed and there is no KG, which makes the trim stage skip.
std::optional<double> BilgingSolver::stage_end_mctc(const EndLever& end)
{
    const Compartment& c = *question.bilged;
    const Sinkage& k = *sinkage;
    const double b = c.breadth(breadth_m);
    const double l_e = c.mu() * c.length_m;
    const bool holed = k.holed();
    const bool full_patch = b == breadth_m && c.mu() == 1.0;
    const auto& [x_c, F, tm, direction] = end;

    // 2. MCTC in the bilged condition.
    Stage& m = open("mctc", "MCTC in the bilged condition",
                    "KB by moments;  BM_L = I_L of the INTACT waterplane about its own centroid / V;  GM_L = KB + "
                    "BM_L - KG;  MCTC = W x GM_L / (100 L), L the SHIP's length");
    std::optional<double> mctc;
    if (question.mctc_tm_per_cm) {
        // On this branch neither KB nor BM_L is formed, so the transverse stage may be the first
        // to need the KB table.
        mctc = question.mctc_tm_per_cm;
        m.line("MCTC", "",
               fix(*mctc, 2) + " t m/cm, given; not derived (deriving a given MCTC is penalised in the markers' "
                               "reports)");
        if (question.kg_m) {
            m.note("KG is stated but not needed while MCTC is given.");
        }
    } else if (question.mctc_sw_tm_per_cm) {
        // MCTC varies directly with density at a given draught. 100 t m/cm in salt water becomes
        // 100 x 1.000 / 1.025 = 97.561 in fresh water. In water of 1.025 the factor is one and the
        // figure stands.
        mctc = *question.mctc_sw_tm_per_cm * water_rd / SALT_WATER_RD;
        m.line("MCTC given for salt water", "", fix(*question.mctc_sw_tm_per_cm, 2) + " t m/cm");
        m.line("Corrected for density: MCTC x rho / 1.025",
               fix(*question.mctc_sw_tm_per_cm, 2) + " x " + fix(water_rd, 3) + " / 1.025", fix(*mctc, 3) + " t m/cm");
        if (question.water.kind() != "salt") {
            m.note("Failing to correct the MCTC for density is a named error in the Mar 2010 and Mar 2013 markers' "
                   "reports.");
        }
        results::put(out, "mctc_sw_tm_per_cm", question.mctc_sw_tm_per_cm);
    } else {
        m.note("No MCTC is stated (mctc_tm_per_cm, or mctc_sw_tm_per_cm for salt water), so it is formed from the "
               "box's GM_L in the bilged condition.");
        const double kb = kb_table(m);
        // The value for a whole waterplane, replaced below when the patch is lost. With the
        // waterplane whole F is at midships, so no parallel-axis term is needed.
        double i_l = length_m * length_m * length_m * breadth_m / 12.0;
        if (holed) {
            // Both parts are carried to the new LCF before they are subtracted, since second
            // moments can be subtracted only about the same axis. For the 100 m box: 1716666.7 -
            // 501666.7 = 1215000 m4, which is also 20 x 90^3 / 12.
            const double whole = length_m * length_m * length_m * breadth_m / 12.0 +
                                 whole_waterplane_m2 * (length_m / 2.0 - F) * (length_m / 2.0 - F);
            const double lost = l_e * l_e * l_e * b / 12.0 + k.footprint_m2 * (x_c - F) * (x_c - F);
            i_l = whole - lost;
            const PrintedLine parts = printed_line([&](const Shown& p) { return p(whole, 1) - p(lost, 1); }, i_l, 1);
            m.line("I_L of intact waterplane about the new LCF",
                   "[L^3 B/12 + L B (L/2 - F)^2] - [l_e^3 b/12 + a (x_c - F)^2] = " + parts.operands.text(whole, 1) +
                       " - " + parts.operands.text(lost, 1),
                   parts.result + " m4");
            if (full_patch) {
                m.line("  which is B (L - l)^3 / 12",
                       gen(breadth_m) + " x (" + gen(length_m) + " - " + gen(c.length_m) + ")^3 / 12",
                       fix(breadth_m * std::pow(length_m - c.length_m, 3) / 12.0, 1) + " m4");
            }
        } else {
            m.line("I_L of the whole waterplane = L^3 B / 12", gen(length_m) + "^3 x " + gen(breadth_m) + " / 12",
                   fix(i_l, 1) + " m4");
        }
        // The volume is the one before bilging: the flooded space is counted as lost buoyancy, so
        // her weight and displacement do not change. 1215000 / 8000 = 151.875 m.
        const double bml = i_l / volume_m3;
        const PrintedLine bml_quotient = printed_line([&](const Shown& p) { return p(i_l, 1) / p(volume_m3, 1); }, bml,
                                                      4);
        m.line("BM_L = I_L / V, V the ORIGINAL L B d",
               bml_quotient.operands.text(i_l, 1) + " / " + bml_quotient.operands.text(volume_m3, 1),
               bml_quotient.result + " m");
        // For a box with its waterplane whole, I_L / V is exactly L^2 / (12 d), so the ratio is 1.
        // Losing waterplane lowers it: in the 100 m box 151.875 / 208.33 = 0.729. The 1e-9 lets a
        // ratio sitting on a limit pass. A failure adds a note, and the figures are still used.
        const double order = length_m * length_m / (12.0 * draught_m);
        const double ratio = bml / order;
        const bool in_band = ratio >= BML_ORDER_LOW - 1e-9 && ratio <= BML_ORDER_HIGH + 1e-9;
        m.line("CHECK BM_L is of the order L^2 / (12 d)",
               gen(length_m) + "^2 / (12 x " + fix(draught_m, 3) + ") = " + fix(order, 1) + " m",
               "ratio " + fix(ratio, 2) + ", " + (in_band ? "passes" : "FAILS: a factor-of-ten slip is likely"));
        if (!in_band) {
            m.note("SELF-CHECK FAILED: BM_L is not of the order L^2 / (12 d).");
        }
        const double kml = kb + bml;
        const PrintedLine kml_sum = printed_line([&](const Shown& p) { return p(kb, 4) + p(bml, 4); }, kml, 4);
        m.line("KM_L = KB + BM_L", kml_sum.operands.text(kb, 4) + " + " + kml_sum.operands.text(bml, 4),
               kml_sum.result + " m");
        results::put(out, "kb_m", kb);
        results::put(out, "bml_m", bml);
        results::put(out, "kml_m", kml);
        results::put(out, "i_l_intact_m4", i_l);
        // With no KG, mctc stays empty. KB, BM_L, KM_L and I_L have already been put in the
        // results, so the solve still shows how far it could go.
        if (!question.kg_m) {
            m.note("No KG is stated, so GM_L and the MCTC cannot be formed; BM_L is not a substitute for GM_L in the "
                   "bilged condition.");
        } else {
            const double gml = kml - *question.kg_m;
            // The 100 turns metres of trim into centimetres. W = 8200 t, GM_L = 147 m and L = 100
            // m give 8200 x 147 / 10000 = 120.54 t m/cm. A GM_L at or below zero gives an MCTC
            // that the trim stage refuses.
            mctc = displacement_t * gml / (100.0 * length_m);
            m.line("GM_L = KM_L - KG", fix(kml, 4) + " - " + fix(*question.kg_m, 3), fix(gml, 4) + " m");
            const PrintedLine mctc_product = printed_line(
                [&](const Shown& p) { return p(displacement_t, 1) * p(gml, 4) / (100.0 * length_m); }, *mctc, 3, 2,
                false);
            m.line("MCTC = W x GM_L / (100 L)",
                   mctc_product.operands.text(displacement_t, 1) + " x " + mctc_product.operands.text(gml, 4) +
                       " / (100 x " + gen(length_m) + ")",
                   mctc_product.result + " t m/cm");
            m.note("GM_L, not BM_L, and the ship's full length, not the intact waterplane's: on BM_L the answer is "
                   "about 60 mm out at each end (July 2020 Q4(b)).");
            results::put(out, "gml_m", gml);
        }
    }
    if (mctc) {
        results::put(out, "mctc_tm_per_cm", mctc);
        // For dock water the same figure is published under a second key as well. Whichever branch
        // produced it, it is by now the MCTC for the water she floats in.
        if (question.water.kind() == "dock") {
            results::put(out, "mctc_dock_tm_per_cm", mctc);
        }
        m.result("mctc_tm_per_cm", *mctc);
    }
    return mctc;
}

// Turns the moment into a change of trim, shares it between the ends about the new LCF and adds
// the shares to the bilged draught. The stage is opened before the MCTC is judged, so that a
// refusal appears in the working as a skipped stage with its reason.
bool BilgingSolver::stage_end_trim(const EndLever& end, std::optional<double> mctc)
{
    const Compartment& c = *question.bilged;
    const Sinkage& k = *sinkage;
    const bool forward = c.kind == "forward";
    const bool holed = k.holed();
    const auto& [x_c, F, tm, direction] = end;

    // 3. Change of trim and the end draughts.
    Stage& t_stage = open("trim", "Change of trim and the final draughts",
                          "COT (cm) = trimming moment / MCTC, apportioned about the NEW LCF:  aft = d2 + t x LCF / L;  "
                          "fwd = d2 - t x (L - LCF) / L  (t positive by the stern)");
    if (!mctc) {
        t_stage.skip("No MCTC, so the trim cannot be found.");
        return false;
    }
    // Zero would divide by nought below, and a negative MCTC would turn the trim the wrong way
    // round.
    if (*mctc <= 0.0) {
        t_stage.skip("The MCTC is not positive (GM_L is not above zero), so the trim cannot be found.");
        return false;
    }
    const double D2 = k.draught_final_m;
    const double cot = tm / *mctc;
    // Centimetres become metres and the sign takes on the direction, positive by the stern. A
    // change of 100 cm with the forward end flooded is t = -1.0 m. The formulas below rely on this
    // sign and do not look at the flooded end again.
    const double t = (forward ? -cot : cot) / 100.0;
    const PrintedLine cot_quotient = printed_line([&](const Shown& p) { return p(tm, 1) / p(*mctc, 3); }, cot, 2, 1,
                                                  false);
    t_stage.line("COT = trimming moment / MCTC",
                 cot_quotient.operands.text(tm, 1) + " / " + cot_quotient.operands.text(*mctc, 3),
                 cot_quotient.result + " cm = " + fix(cot / 100.0, 4) + " m " + direction);
    // The ends share the trim in proportion to their distance from the LCF, so change aft less
    // change forward is t. With t = -1.0, F = 45 and L = 100 the draught falls 0.45 m aft and
    // rises 0.55 m forward.
    const double change_aft = t * F / length_m;
    const double change_fwd = -t * (length_m - F) / length_m;
    const PrintedLine aft_share = printed_line([&](const Shown& p) { return p(t, 4) * p(F, 4) / length_m; }, change_aft,
                                               4, true);
    t_stage.line("Change aft = t x LCF / L",
                 "(" + aft_share.operands.signed_text(t, 4) + ") x " + aft_share.operands.text(F, 4) + " / " +
                     gen(length_m),
                 aft_share.result + " m");
    const PrintedLine fwd_share = printed_line([&](const Shown& p) { return -p(t, 4) * p(length_m - F, 4) / length_m; },
                                               change_fwd, 4, true);
    t_stage.line("Change fwd = -t x (L - LCF) / L",
                 "-(" + fwd_share.operands.signed_text(t, 4) + ") x " + fwd_share.operands.text(length_m - F, 4) +
                     " / " + gen(length_m),
                 fwd_share.result + " m");
    if (!holed) {
        t_stage.note("The LCF is at midships, so the change of trim splits equally between the ends.");
    }
    // The changes are added to the draught after sinkage, not to the one before bilging: sinkage
    // first, then trim. From d2 = 4.444 m the example ends at 3.994 m aft and 4.994 m forward.
    const double aft = D2 + change_aft;
    const double fwd = D2 + change_fwd;
    t_stage.line("Draught aft = d2 + change aft", fix(D2, 5) + " " + sfix(change_aft, 5),
                 to_three(aft) + " m");
    t_stage.line("Draught fwd = d2 + change fwd", fix(D2, 5) + " " + sfix(change_fwd, 5),
                 to_three(fwd) + " m");
    const std::string words = direction_words(t);
    t_stage.line("Trim", "", fix(std::fabs(t), 3) + " m " + words);
    // The test is on the size of the trim against half the bilged draught: at d2 = 4.444 m it
    // speaks above 2.222 m. This note and the two below it are warnings; the draughts are
    // published just the same.
    if (std::fabs(t) > 0.5 * D2) {
        t_stage.note("The trim is a large fraction of the draught: the linear trim theory has been used outside its "
                     "range and the end draughts are what the examination expects, not what the ship would do.");
    }
    if (aft < 0.0 || fwd < 0.0) {
        t_stage.note("A draught has come out negative: an end of the box has lifted clear of the water.");
    }
    // Tested only when a depth is given, and on the deeper end. A draught equal to the depth is
    // not reported, the 1e-9 allowing for rounding in the sum.
    if (question.depth_m && std::max(aft, fwd) > *question.depth_m + 1e-9) {
        const bool by_stern = aft >= fwd;
        t_stage.note(std::string("The deck is under water at the ") + (by_stern ? "aft" : "forward") + " end (" +
                     fix(by_stern ? aft : fwd, 3) + " m against a depth of " + gen(*question.depth_m) +
                     " m): the box formulas no longer hold there, so the figures that follow are indicative only.");
    }
    results::put(out, "change_of_trim_cm", cot);
    results::put(out, "change_of_trim_m", cot / 100.0);
    results::put(out, "trim_final_m", t);
    results::put(out, "trim_final_cm", t * 100.0);
    // The changes at the ends are published as sizes, without the sign. To learn which end rose,
    // use the signed trim_final_m or the two end draughts.
    results::put(out, "change_aft_m", std::fabs(change_aft));
    results::put(out, "change_fwd_m", std::fabs(change_fwd));
    results::put(out, "draught_aft_final_m", aft);
    results::put(out, "draught_fwd_final_m", fwd);
    results::put(out, "trim_direction", words);
    results::put(out, forward ? "change_of_trim_m_by_head" : "change_of_trim_m_by_stern", cot / 100.0);
    t_stage.result("draught_fwd_final_m", fwd);
    t_stage.result("draught_aft_final_m", aft);
    return true;
}

// Works KM across the ship from KB and the inertia of what is left of the waterplane, then
// compares it with KM before bilging. The stages are opened in the order "intact" then
// "transverse", and the comparison needs both.
void BilgingSolver::stage_end_transverse()
{
    const Compartment& c = *question.bilged;
    const Sinkage& k = *sinkage;
    const double b = c.breadth(breadth_m);
    const bool holed = k.holed();

    // 4, 5. The box before bilging, then the transverse metacentre after it.
    stage_intact_metacentre();
    Stage& tr = open("transverse", "Transverse metacentre after bilging",
                     "BM_T = I_T of the intact waterplane / V;  KM_T = KB + BM_T", true);
    // KB is formed here only if the MCTC stage did not already form it, as when the MCTC was
    // given. The lines below read kb_m, so kb_table() must have set it as well as returned it.
    if (!kb_m) {
        results::put(out, "kb_m", kb_table(tr));
    }
    double i_t = length_m * breadth_m * breadth_m * breadth_m / 12.0;
    if (holed) {
        // The patch is taken as centred on the centreline, so its own inertia is subtracted with
        // no parallel-axis term. With L = 100, B = b = 20, l = 10 and mu = 1: (800000 - 80000) /
        // 12 = 60000 m4, against 66666.7 whole.
        i_t = (length_m * breadth_m * breadth_m * breadth_m - c.mu() * c.length_m * b * b * b) / 12.0;
        tr.line("I_T of intact waterplane = (L B^3 - mu l b^3) / 12", "", fix(i_t, 1) + " m4");
    } else {
        tr.line("I_T of the whole waterplane = L B^3 / 12", "", fix(i_t, 1) + " m4");
    }
    bm_m = i_t / volume_m3;
    km_m = *kb_m + *bm_m;
    const PrintedLine bm_quotient = printed_line([&](const Shown& p) { return p(i_t, 1) / p(volume_m3, 1); }, *bm_m, 4);
    tr.line("BM_T bilged = I_T / V",
            bm_quotient.operands.text(i_t, 1) + " / " + bm_quotient.operands.text(volume_m3, 1),
            bm_quotient.result + " m");
    const PrintedLine km_sum = printed_line([&](const Shown& p) { return p(*kb_m, 4) + p(*bm_m, 4); }, *km_m, 4);
    tr.line("KM_T bilged = KB + BM_T", km_sum.operands.text(*kb_m, 4) + " + " + km_sum.operands.text(*bm_m, 4),
            km_sum.result + " m");
    // G and the displacement do not move when buoyancy is lost, so the change in KM is the change
    // in GM and no KG is needed. In the example KM goes from 10.3333 to 9.7222 m, a loss of 0.6111
    // m.
    const PrintedLine change = printed_line([&](const Shown& p) { return p(*km_m, 4) - p(*km_initial_m, 4); },
                                            *km_m - *km_initial_m, 4, true);
    tr.line("Change in GM_T = KM_T bilged - KM_T intact",
            change.operands.text(*km_m, 4) + " - " + change.operands.text(*km_initial_m, 4), change.result + " m");
    results::put(out, "bm_m", bm_m);
    results::put(out, "km_m", km_m);
    results::put(out, "change_in_gm_m", *km_m - *km_initial_m);
    if (question.kg_m) {
        gm_m = *km_m - *question.kg_m;
        results::put(out, "gm_m", gm_m);
    }
}

// ---------------------------------------------------------------------------
// Side compartment

void BilgingSolver::stages_side()
{
    const Compartment& c = *question.bilged;
    const double b = c.breadth(breadth_m);
    // The shift must come first: its FF1 and area place the axis for the inertia, which in turn
    // gives BM in the bilged stage.
    const SideShift shift = stage_side_shift(c, b);
    const double i_c = stage_side_inertia(c, b, shift);
    // The reference is held while the "intact" stage is opened, and lines are written through it
    // afterwards. The container of stages must therefore not move its elements when another is
    // added.
    Stage& bs = stage_side_bilged(i_c);

    // 4. The box before bilging; GM after bilging is written into the bilged stage.
    stage_intact_metacentre();
    results::put(out, "change_in_gm_m", *km_m - *km_initial_m);
    // The list divides by GM, so without a KG the route ends here, after the change in GM, which
    // needs none, has been published.
    if (!question.kg_m) {
        bs.note("No KG is stated, so GM and the list cannot be formed.");
        return;
    }
    gm_m = *km_m - *question.kg_m;
    const PrintedLine gm_line = printed_line([&](const Shown& p) { return p(*km_m, 4) - p(*question.kg_m, 3); }, *gm_m,
                                             4);
    bs.line("GM bilged = KM - KG", gm_line.operands.text(*km_m, 4) + " - " + gm_line.operands.text(*question.kg_m, 3),
            gm_line.result + " m");
    results::put(out, "gm_m", gm_m);
    stage_side_list(c, shift.bb1_m);
}

// Finds how far F and B move across the ship. F follows the lost area and B the flooded volume, so
// the two are worked separately and agree only in the plain case of a space flooded from the keel
// up through the waterline.
BilgingSolver::SideShift BilgingSolver::stage_side_shift(const Compartment& c, double b)
{
    const Sinkage& k = *sinkage;
    const bool holed = k.holed();
    const std::string other = c.side.value_or("starboard") == "starboard" ? "port" : "starboard";

    // 1. The shift of F and of B.
    Stage& sh = open("shift", "Shift of the centre of flotation and of B",
                     "BB1 = a x s / (L B - a), s the compartment centroid from the centreline; F and B both move AWAY "
                     "from the damage");
    // The compartment lies against the ship's side, so its centroid is half its own breadth in
    // from the side. B = 20 and b = 5 give 7.5 m; a compartment of full breadth gives 0 and moves
    // nothing across.
    const double s = breadth_m / 2.0 - b / 2.0;
    sh.line("Compartment centroid from the centreline s = B/2 - b/2", gen(breadth_m / 2.0) + " - " + gen(b / 2.0),
            fix(s, 4) + " m");
    const double by_moments = k.flooded_final() * s / volume_m3;
    double area = whole_waterplane_m2;
    double ff1 = 0.0;
    // B moves by the moment of the flooded volume over the volume; for a floor
    // at the keel that is the shift of F, for a floor above it less.
    const double bb1 = by_moments;
    if (holed) {
        area = whole_waterplane_m2 - k.footprint_m2;
        // Moment of the lost patch over the area left. For L = 100, B = 20 and d = 4 with a 20 m x
        // 5 m space: 100 x 7.5 / 1900 = 0.3947 m. By volume, 421.05 x 7.5 / 8000 gives the same.
        ff1 = k.footprint_m2 * s / area;
        sh.line("Shift of F (and of B) = a s / (L B - a)",
                fix(k.footprint_m2, 3) + " x " + fix(s, 4) + " / " + fix(area, 3),
                fix(ff1, 4) + " m toward the " + other + " side");
        const bool same = std::fabs(by_moments - ff1) < 1e-6;
        sh.line("Check by moments of volume: flooded volume x s / V",
                fix(k.flooded_final(), 2) + " x " + fix(s, 4) + " / " + fix(volume_m3, 1),
                fix(by_moments, 4) + " m" + (same ? ", the same" : ""));
        if (!same) {
            sh.line("BB1 taken by moments of volume", "",
                    fix(bb1, 4) + " m (the floor is above the keel, so B moves less than F)");
            sh.note("The floor of the space is above the keel: F moves by a s / (L B - a), but B moves only by the "
                    "moment of the flooded volume over the displacement volume, and the list follows B.");
        }
    } else {
        sh.line("Waterplane whole, so F does not move", "", "0 m");
        sh.line("BB1 by moments of volume = flooded volume x s / V",
                fix(k.flooded_final(), 2) + " x " + fix(s, 4) + " / " + fix(volume_m3, 1), fix(bb1, 4) + " m");
    }
    results::put(out, "bb1_m", bb1);
    results::put(out, "ff1_m", ff1);
    results::put(out, "compartment_centroid_from_cl_m", s);
    sh.result("bb1_m", bb1);
    // Matched to SideShift by position: s, BB1, FF1, area. With the waterplane whole FF1 is 0 and
    // the area is L x B, so the inertia stage can use them without a special case.
    return {s, bb1, ff1, area};
}

// Works the inertia about the bilged side and about the centreline, then moves the latter to the
// shifted centroid. The first figure is kept as an independent check on the same answer.
double BilgingSolver::stage_side_inertia(const Compartment& c, double b, const SideShift& shift)
{
    const Sinkage& k = *sinkage;
    const bool holed = k.holed();
    const double l_e = c.mu() * c.length_m;
    const double s = shift.centroid_from_cl_m;
    const double ff1 = shift.ff1_m;
    const double area = shift.area_m2;

    // 2. The second moments of the intact waterplane.
    Stage& in = open("inertia", "Second moment of the intact waterplane",
                     "about the bilged side: L B^3/3 - l_e b^3/3;  about the centreline: L B^3/12 - (l_e b^3/12 + a "
                     "s^2);  about the new centroid: I_cl - A x FF1^2");
    const double b3 = b * b * b;
    const double side_whole = length_m * breadth_m * breadth_m * breadth_m / 3.0;
    // The terms of the patch are zero when the waterplane is whole, and FF1 is zero as well, so
    // the formulas below then reduce to L B^3 / 12.
    const double side_patch = holed ? l_e * b3 / 3.0 : 0.0;
    const double cl_whole = length_m * breadth_m * breadth_m * breadth_m / 12.0;
    const double cl_own = holed ? l_e * b3 / 12.0 : 0.0;
    const double cl_shift = holed ? k.footprint_m2 * s * s : 0.0;
    const double i_side = side_whole - side_patch;
    const double i_cl = cl_whole - (cl_own + cl_shift);
    const double y_c = breadth_m / 2.0 + ff1;
    // The parallel-axis theorem used backwards: the inertia about a centroid is the least, so A x
    // FF1^2 comes off. For the 20 m x 5 m space: 60833.3 - 1900 x 0.3947^2 = 60537.3 m4.
    const double i_c = i_cl - area * ff1 * ff1;
    const PrintedLine side_parts = printed_line([&](const Shown& p) { return p(side_whole, 1) - p(side_patch, 1); },
                                                i_side, 1);
    in.line("I about the bilged side = L B^3/3 - l_e b^3/3",
            gen(length_m) + " x " + gen(breadth_m) + "^3/3 - " + fix(l_e, 4) + " x " + gen(b) +
                "^3/3 = " + side_parts.operands.text(side_whole, 1) + " - " + side_parts.operands.text(side_patch, 1),
            side_parts.result + " m4");
    const PrintedLine cl_terms = printed_line(
        [&](const Shown& p) { return p(cl_whole, 1) - (p(cl_own, 1) + p(cl_shift, 1)); }, i_cl, 1);
    in.line("I about the centreline = L B^3/12 - (l_e b^3/12 + a s^2)",
            cl_terms.operands.text(cl_whole, 1) + " - (" + cl_terms.operands.text(cl_own, 1) + " + " +
                cl_terms.operands.text(cl_shift, 1) + ")",
            cl_terms.result + " m4");
    in.line("Centroid of the intact waterplane from the bilged side", gen(breadth_m / 2.0) + " + " + fix(ff1, 4),
            fix(y_c, 4) + " m");
    // A x FF1^2 changes by 2 x A x FF1 for a unit change in FF1, and that rate sets the decimals
    // FF1 must show. The same reasoning serves y_c below, where the rate is far greater.
    const int ff1_decimals = factor_decimals(2.0 * area * ff1, 1);
    const PrintedLine centroid_terms = printed_line(
        [&](const Shown& p) { return p(i_cl, 1) - p(area, 3) * p(ff1, ff1_decimals) * p(ff1, ff1_decimals); }, i_c, 1);
    in.line("I about the new centroid = I_cl - A x FF1^2",
            centroid_terms.operands.text(i_cl, 1) + " - " + centroid_terms.operands.text(area, 3) + " x " +
                centroid_terms.operands.text(ff1, ff1_decimals) + "^2",
            centroid_terms.result + " m4");
    const int yc_decimals = factor_decimals(2.0 * area * y_c, 1);
    // The second road to the same inertia: 265833.3 - 1900 x 10.3947^2 = 60537.3 m4 in the
    // example. It is printed for the reader to compare; the code does not test it, and i_c is what
    // goes on.
    const PrintedLine side_terms = printed_line(
        [&](const Shown& p) { return p(i_side, 1) - p(area, 3) * p(y_c, yc_decimals) * p(y_c, yc_decimals); },
        i_side - area * y_c * y_c, 1);
    in.line("  the same from the side: I_side - A x y_c^2",
            side_terms.operands.text(i_side, 1) + " - " + side_terms.operands.text(area, 3) + " x " +
                side_terms.operands.text(y_c, yc_decimals) + "^2",
            side_terms.result + " m4");
    in.note("Drop the parallel-axis term of the removed patch, or take the inertia about the centreline instead of the "
            "shifted centroid, and the list is degrees out.");
    results::put(out, "i_about_side_m4", i_side);
    results::put(out, "i_about_centreline_m4", i_cl);
    results::put(out, "i_about_centroid_m4", i_c);
    return i_c;
}

// Sets bm_m and km_m, which stages_side() reads as soon as this returns. The inertia is divided by
// the volume before bilging, for the displacement has not changed; the loss of buoyancy shows in
// the inertia and in KB.
Stage& BilgingSolver::stage_side_bilged(double i_c)
{
    // 3. KB, BM and KM after bilging.
    Stage& bs = open("bilged", "KB, BM, KM and GM after bilging",
                     "KB by moments about the keel;  BM = I about the new centroid / V (ORIGINAL);  GM = KB + BM - KG");
    const double kb = kb_table(bs);
    bm_m = i_c / volume_m3;
    km_m = kb + *bm_m;
    const PrintedLine bm_quotient = printed_line([&](const Shown& p) { return p(i_c, 1) / p(volume_m3, 1); }, *bm_m, 4);
    bs.line("BM bilged = I_centroid / V",
            bm_quotient.operands.text(i_c, 1) + " / " + bm_quotient.operands.text(volume_m3, 1),
            bm_quotient.result + " m");
    const PrintedLine km_sum = printed_line([&](const Shown& p) { return p(kb, 4) + p(*bm_m, 4); }, *km_m, 4);
    bs.line("KM bilged = KB + BM", km_sum.operands.text(kb, 4) + " + " + km_sum.operands.text(*bm_m, 4),
            km_sum.result + " m");
    results::put(out, "kb_m", kb);
    results::put(out, "bm_m", bm_m);
    results::put(out, "km_m", km_m);
    return bs;
}

// Gives the list from the shift of B and the bilged GM, and from it the draught at the low side.
// gm_m must be set by the caller beforehand. A GM at or below zero skips the stage, and a list
// past deck-edge immersion ends it early.
void BilgingSolver::stage_side_list(const Compartment& c, double bb1)
{
    const Sinkage& k = *sinkage;
    const std::string side = c.side.value_or("starboard");

    // 5, 6. The angle of list and the draught at the low side.
    Stage& ls = open("list", "The angle of list",
                     "tan(theta) = BB1 / GM;  B moves to the intact side, G stays on the centreline, so she lists "
                     "TOWARD the bilged side");
    if (*gm_m <= 0.0) {
        ls.skip("GM is not positive; there is no angle of list, she lolls or capsizes.");
        return;
    }
    // BB1 = 0.3947 m on a GM of 2.0 m gives tan(theta) = 0.1974, a list of 11.17 degrees. The
    // angle is then in degrees and must be multiplied by DEG before it goes into a sine or cosine.
    const double tan_theta = bb1 / *gm_m;
    const double theta = std::atan(tan_theta) / DEG;
    const PrintedLine quotient = printed_line([&](const Shown& p) { return p(bb1, 5) / p(*gm_m, 5); }, tan_theta, 5);
    ls.line("tan(theta) = BB1 / GM", quotient.operands.text(bb1, 5) + " / " + quotient.operands.text(*gm_m, 5),
            quotient.result);
    // A compartment of full breadth moves B nowhere across: she stays upright.
    const bool upright = std::fabs(bb1) < 1e-12;
    // Her deck edge at the bilged draught (a ship whose bilged draught passes
    // her depth has foundered before this stage): past it the small-angle
    // list does not hold, so no list, heeled draught or clearance is given.
    if (question.depth_m && !upright) {
        const double half_breadth = breadth_m / 2.0;
        // The angle at which the freeboard left after sinkage is used up over half the breadth.
        // With d2 = 4.2105 and B/2 = 10, a depth of 6 m gives 10.15 degrees, so the list of 11.17
        // is refused; a depth of 7 m gives 15.59 and it stands.
        const double deck_edge = std::atan((*question.depth_m - k.draught_final_m) / half_breadth) / DEG;
        ls.line("Angle of deck edge immersion = atan((D - d2) / (B/2))",
                "atan((" + gen(*question.depth_m) + " - " + fix(k.draught_final_m, 4) + ") / " + gen(half_breadth) + ")",
                fix(deck_edge, 2) + " degrees");
        results::put(out, "theta_deck_edge_deg", deck_edge);
        if (theta > deck_edge) {
            ls.line("List", "",
                    "the formula gives " + fix(theta, 3) + " degrees, beyond deck-edge immersion at " +
                        fix(deck_edge, 2) + " degrees; it no longer holds there, only the cross curves can give the list");
            ls.note("Her deck edge is under water before the small-angle list is reached, so no angle of list is "
                    "published.");
            // Leaves with the deck-edge angle in the results but without the list, its tangent,
            // the heeled draught and the clearance, since the last two are formed from the list.
            return;
        }
    }
    // Nothing floods a space of permeability nought: it spans nothing.
    const std::string why = c.mu() == 0.0 ? "nothing floods" : "the compartment spans her breadth";
    ls.line("List", "",
            upright
                ? fix(0.0, 3) + " degrees: " + why + ", so she stays upright"
                : rounded_true(theta, 3, 2, false).text + " degrees to " + side + (c.side ? "" : " (side assumed)"));
    if (theta > 15.0) {
        ls.note("Beyond about 15 degrees the small-angle list formula is approximate.");
    }
    // When she stays upright a plain 0.0 is published in place of whatever tiny angle rounding
    // left in theta, and no side of list is given, there being none.
    results::put(out, "list_deg", upright ? 0.0 : theta);
    results::put(out, "tan_list", tan_theta);
    ls.result("list_deg", upright ? 0.0 : theta);
    if (!upright) {
        results::put(out, "list_side", side);
        results::put(out, "heel_direction", "toward the bilged side");
        ls.result("list_side", side);
    }

    const double D2 = k.draught_final_m;
    // The depth of the low bilge corner below the waterline: her draught turned through the angle,
    // plus the drop of half her breadth. With d2 = 4.2105, theta = 11.17 degrees and B/2 = 10 it
    // is 4.131 + 1.936 = 6.067 m. Upright, it comes back to d2.
    const double heeled = D2 * std::cos(theta * DEG) + (breadth_m / 2.0) * std::sin(theta * DEG);
    const PrintedLine terms = printed_line(
        [&](const Shown& p) {
            return p(D2, 4) * std::cos(p(theta, 3) * DEG) + (breadth_m / 2.0) * std::sin(p(theta, 3) * DEG);
        },
        heeled, 4);
    ls.line("Draught at the low side when heeled = d2 cos(theta) + (B/2) sin(theta)",
            terms.operands.text(D2, 4) + " x cos " + terms.operands.text(theta, 3) + " + " + gen(breadth_m / 2.0) +
                " x sin " + terms.operands.text(theta, 3),
            terms.result + " m");
    ls.note("The angle is carried unrounded into the heeled draught: 0.1 degree is worth about " +
            fix((breadth_m / 2.0) * 0.1 * DEG * 100.0, 1) + " cm here.");
    results::put(out, "heeled_draught_m", heeled);
    if (question.water_depth_m) {
        // Measured under the low corner, not under the keel at the centreline. In 6.5 m of water
        // the example leaves 0.433 m. A negative figure is published as it stands, with the words
        // that she grounds.
        const double clearance = *question.water_depth_m - heeled;
        ls.line("Clearance = depth of water - heeled draught", fix(*question.water_depth_m, 3) + " - " + fix(heeled, 4),
                fix(clearance, 4) + " m" + (clearance < 0 ? " (she grounds)" : ""));
        results::put(out, "clearance_m", clearance);
    } else {
        ls.note("No depth of water (water_depth_m) is stated, so no clearance under her low side is found.");
    }
}

}  // namespace stability::problems::bilging
