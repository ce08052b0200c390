// Final draughts, stages 6 to 10: the final LCG (and, in the inverse shapes,
// where the load goes), the trimming lever, the trim from the third lookup,
// its apportionment by the LCF and the final draughts.

#include "stability/problems/trim_lcb/trim_solver.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/results.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::trim {

// ---------------------------------------------------------------------------
// Stage 6

void TrimSolver::stage_lcg()
{
    Stage& s = working.stage(6, "lcg", "Find the new LCG", "LCG_final = longitudinal moment / W_final");
    // When the weights are already fixed, the final LCG is simply the moment over the
    // displacement. The rest of the method serves the inverse shapes, where the load or its place
    // has to be found.
    if (!load_unknown) {
        if (!moment_known_tm) {
            // Returning here leaves lcg_final_foap_m unassigned by this stage. Stages 7 and 8 test
            // for that and skip their own work instead of dividing by guesswork.
            s.skip("The longitudinal moment is unknown, so no LCG can be formed.");
            return;
        }
        // The stored value is the unrounded quotient. The printed line below is built separately
        // from shown operands, so the rounding of the working does not reach later stages.
        lcg_final_foap_m = checked_div(*moment_known_tm, displacement_final_t, "the final LCG");
        const PrintedLine quotient = printed_line(
            [&](const Shown& p) { return p(*moment_known_tm, 1) / p(displacement_final_t, 1); }, *lcg_final_foap_m, 3);
        s.line("LCG_final = moment / W",
               quotient.operands.text(*moment_known_tm, 1) + " / " + quotient.operands.text(displacement_final_t, 1),
               quotient.result + " m foap");
        results::put(out, "lcg_final_foap_m", lcg_final_foap_m);
        return;
    }
    // Without the moment of the known weights neither a position nor a split can be solved, but
    // load_total_t does not depend on it, so stage_final can still report the weight.
    if (!moment_known_tm) {
        s.note("The levers of the known weights are not all stated, so the final LCG cannot be formed; only the "
               "weight to load is found.");
        return;
    }
    const double M0 = *moment_known_tm;
    s.line("Known moment before loading", "",
           fixed(M0, 1) + " t m on " + fixed(displacement_known_t, 1) + " t (LCG " + fmt(lcg_known_foap_m, 3) +
               " m foap)");
    s.line("Weight to load", "", fixed(load_total_t, 1) + " t");

    // With one space and no aft draught to hold, the position of the load is given, so the final
    // LCG follows by moments and the trim is left for stage_trim to find. With 500000 t m known
    // and 1000 t loaded at 60 m, W being 11000 t, LCG_final = 560000 / 11000 = 50.909 m foap.
    if (question.spaces.size() == 1 && !aft_to_keep()) {
        const Space& space = question.spaces.front();
        programme = "single space";
        lcg_final_foap_m = checked_div(M0 + load_total_t * space.lcg_foap_m, displacement_final_t, "the final LCG");
        const PrintedLine terms = printed_line(
            [&](const Shown& p) {
                return (p(M0, 1) + p(load_total_t, 1) * p(space.lcg_foap_m, 2)) / p(displacement_final_t, 1);
            },
            *lcg_final_foap_m, 3);
        s.line("All of it into " + space.name,
               "(" + terms.operands.text(M0, 1) + " + " + terms.operands.text(load_total_t, 1) + " x " +
                   terms.operands.text(space.lcg_foap_m, 2) + ") / " + terms.operands.text(displacement_final_t, 1),
               "LCG_final " + terms.result + " m foap");
        // The whole load goes in as a single placement, the same form a split uses, so what reads
        // placements need not know which case it was.
        placements = {{space.name, space.lcg_foap_m, load_total_t}};
        space_results();
        return;
    }
    // From here the problem runs backwards: the final trim is fixed first, then the LCG that gives
    // it, then the moment the load must supply. That needs the hydrostatics at the final
    // displacement already at this stage.
    s.read(*hydrostatics_final, "the third lookup, at the final displacement");
    // Tells stage_trim that the lookup has been written into the working, so it adds a note
    // instead of showing it a second time.
    third_lookup_shown = true;
    if (!fix_final_trim(s)) {
        return;
    }
    const auto lcb = hydrostatics_final->lcb_foap_m;
    const auto mctc = hydrostatics_final->mctc_tm_per_cm;
    const double t_cm = *trim_final_fixed_m * 100.0;
    // MCTC matters just when there is a trim to convert into a lever. On an even keel an LCB is
    // enough, so a table without MCTC is still accepted there.
    if (!lcb || (std::fabs(*trim_final_fixed_m) > 1e-12 && (!mctc || *mctc == 0.0))) {
        s.note("The table gives no LCB or MCTC at the final displacement, so the final LCG cannot be formed.");
        return;
    }
    if (std::fabs(*trim_final_fixed_m) > 1e-12) {
        // This is the trim formula of stage_trim turned round. For a trim of +50 cm, MCTC 200 and
        // W 20000 t the lever is 50 x 200 / 20000 = 0.5 m, so an LCB of 72.0 gives an LCG of 71.5
        // m foap. Positive trim is by the stern, hence G lies abaft B and the lever is subtracted.
        lcg_final_foap_m = *lcb - checked_div(t_cm * *mctc, displacement_final_t, "the final LCG");
        s.line("LCG_final = LCB - trim_cm x MCTC / W",
               fixed(*lcb, 3) + " - " + signed_fixed(t_cm, 2) + " x " + fixed(*mctc, 2) + " / " +
                   fixed(displacement_final_t, 1),
               fixed(*lcg_final_foap_m, 3) + " m foap");
    } else {
        lcg_final_foap_m = *lcb;
        s.line("LCG_final = LCB_final", "", fixed(*lcg_final_foap_m, 3) + " m foap");
    }
    // Continuing with W 20000 t and LCG 71.5, the finished ship needs 1430000 t m. If the known
    // weights give 1290000 t m, the load has to supply 140000 t m.
    const double need = displacement_final_t * *lcg_final_foap_m - M0;
    // Each factor gets its decimals from the size of the other, because the product magnifies a
    // rounding error: 0.0005 m on the LCG is already 10 t m at 20000 t.
    const int w_decimals = factor_decimals(*lcg_final_foap_m, 1, 1);
    const int lcg_decimals = factor_decimals(displacement_final_t, 1, 3);
    const PrintedLine terms = printed_line(
        [&](const Shown& p) {
            return p(displacement_final_t, w_decimals) * p(*lcg_final_foap_m, lcg_decimals) - p(M0, 1);
        },
        need, 1);
    s.line("Moment the new weight must supply = W_final x LCG_final - known moment",
           terms.operands.text(displacement_final_t, w_decimals) + " x " +
               terms.operands.text(*lcg_final_foap_m, lcg_decimals) + " - " + terms.operands.text(M0, 1),
           terms.result + " t m");
    // By now the final LCB, trim_final_fixed_m and the known moment are all present. place_load
    // and printed_chain dereference them without testing again, so this call must stay after the
    // checks above.
    place_load(s, need);
}

// Settles what the final trim has to be, from the aft draught to keep or from an even keel, in
// that order of preference. On true, trim_final_fixed_m and programme are both set; on false a
// note has been written and the caller stops. An aft draught that should be kept but was never
// given throws instead.
bool TrimSolver::fix_final_trim(Stage& s)
{
    const Hydrostatics& h = *hydrostatics_final;
    const double tmd = h.tmd_m.value_or(0.0);
    // If even keel is asked for and the aft draught to keep equals TMD within 1e-9 m, the two
    // demands agree and the even keel branch below answers both. If they differ, the aft draught
    // decides the trim.
    const bool aft_is_even_keel = question.even_keel_final && question.draught_aft_required_m &&
                                  std::fabs(*question.draught_aft_required_m - tmd) <= 1e-9;
    if (aft_to_keep() && !aft_is_even_keel) {
        if (!question.draught_aft_required_m) {
            throw ValueError("the aft draught to keep is not stated: give its figure, or the initial draughts");
        }
        // The LCF is the divisor in the next step, so a missing or zero figure has to end the
        // attempt here.
        if (!h.lcf_foap_m || *h.lcf_foap_m == 0.0) {
            s.note("The table gives no LCF at the final displacement, so the aft draught cannot fix the trim.");
            return false;
        }
        const double A = *question.draught_aft_required_m;
        // The aft half of stage_apportion solved for trim. Keeping 8.5 m aft with TMD 8.2 m, LBP
        // 140 m and LCF 70 m gives 0.3 x 140 / 70 = 0.6 m, or 60 cm by the stern. An aft draught
        // less than TMD gives a negative trim, by the head.
        trim_final_fixed_m = (A - tmd) * lbp_m / *h.lcf_foap_m;
        s.line("Draught aft to stay at", "", fixed(A, 3) + " m");
        s.line("TMD at the final displacement", "", fixed(tmd, 3) + " m");
        s.line("trim_final = (A - TMD) x LBP / LCF",
               "(" + fixed(A, 3) + " - " + fixed(tmd, factor_decimals(lbp_m / *h.lcf_foap_m, 4, 3)) + ") x " +
                   fixed(lbp_m, 2) + " / " + fixed(*h.lcf_foap_m, 3),
               signed_fixed(*trim_final_fixed_m, 4) + " m = " + signed_fixed(*trim_final_fixed_m * 100.0, 2) + " cm");
        programme = "aft constant";
        return true;
    }
    // Exactly two spaces, or a target draught, imply an even keel even when the question does not
    // say so. Three or more spaces do not imply it by themselves, although place_load can work
    // with the first two of them.
    if (question.even_keel_final || question.spaces.size() == 2 || question.target_draught_m) {
        trim_final_fixed_m = 0.0;
        s.line("Even keel required", "", "trim_final = 0, so LCG_final = LCB_final");
        programme = "even keel";
        return true;
    }
    s.note("Nothing fixes the final trim, so the final LCG is not determined; the weight to load has been found "
           "but not where to put it.");
    return false;
}

// Turns the moment the load must supply into a split between two spaces or, with fewer than two,
// into one position for the whole load. It then checks the result by moments, reworks it with
// rounded figures and writes the space results.
void TrimSolver::place_load(Stage& s, double need)
{
    // Both branches divide by the total, so a nil load has to be stopped before either is entered.
    if (load_total_t == 0.0) {
        throw ValueError("the weight to load comes out as nil, so there is no load to place: neither a split nor "
                         "a position can be formed");
    }
    const double M0 = *moment_known_tm;
    if (question.spaces.size() >= 2) {
        const Space& a = question.spaces[0];
        const Space& b = question.spaces[1];
        if (question.spaces.size() > 2) {
            s.note("Only the first two spaces are used: " + a.name + " and " + b.name + ".");
        }
        // The difference of the two LCGs is the divisor for X. With equal levers every split gives
        // the same moment, so there would be no single answer.
        if (same_value(a.lcg_foap_m, b.lcg_foap_m)) {
            throw ValueError("the spaces " + a.name + " and " + b.name + " are at the same LCG (" +
                             fixed(a.lcg_foap_m, 2) + " m foap), so the load cannot be split between them");
        }
        // Solves X x lcg1 + (total - X) x lcg2 = need. With need 140000 t m, 2000 t to load and
        // spaces at 100 m and 40 m, X = (140000 - 80000) / 60 = 1000 t, leaving 1000 t for the
        // other space.
        const double x = (need - load_total_t * b.lcg_foap_m) / (a.lcg_foap_m - b.lcg_foap_m);
        const double y = load_total_t - x;
        s.line("Let X go in " + a.name + " and (" + fixed(load_total_t, 1) + " - X) in " + b.name,
               "X x " + fixed(a.lcg_foap_m, 2) + " + (" + fixed(load_total_t, 1) + " - X) x " + fixed(b.lcg_foap_m, 2) +
                   " = " + fixed(need, 1),
               "");
        // The moment and the total to the decimals the quotient's two places need.
        const double across = std::max(std::fabs(a.lcg_foap_m - b.lcg_foap_m), 1e-9);
        // An error in the moment reaches X multiplied by 1 / across and an error in the total by
        // lcg2 / across, so spaces close together call for more decimals in the operands.
        s.line("X = (moment - total x lcg2) / (lcg1 - lcg2)",
               "(" + fixed(need, factor_decimals(1.0 / across, 2, 1)) + " - " +
                   fixed(load_total_t, factor_decimals(b.lcg_foap_m / across, 2, 1)) + " x " + fixed(b.lcg_foap_m, 2) +
                   ") / (" + fixed(a.lcg_foap_m, 2) + " - " + fixed(b.lcg_foap_m, 2) + ")",
               rounded_true(x, 2, 1, false).text + " t in " + a.name);
        const PrintedLine rest = printed_line([&](const Shown& p) { return p(load_total_t, 2) - p(x, 2); }, y, 2);
        s.line(b.name, rest.operands.text(load_total_t, 2) + " - " + rest.operands.text(x, 2), rest.result + " t");
        // A negative share means the load's centre would have to lie outside the stretch between
        // the two spaces. For need 60000 t m in the same example the centre is at 30 m, abaft both
        // spaces, and X = -333.3 t. The figures are still recorded and the note explains them.
        if (x < 0 || y < 0) {
            s.note("One space comes out negative: the required LCG cannot be reached with these two spaces.");
        }
        // The combined centre is kept for a split as well, so a filled load_position_foap_m does
        // not by itself mean that a position was asked for. Readers look at placements to tell the
        // two apart.
        load_position_foap_m = need / load_total_t;
        const PrintedLine quotient = printed_line([&](const Shown& p) { return p(need, 1) / p(load_total_t, 1); },
                                                  *load_position_foap_m, 2);
        s.line("LCG of the cargo as a whole = moment / weight",
               quotient.operands.text(need, 1) + " / " + quotient.operands.text(load_total_t, 1),
               quotient.result + " m foap");
        // Extends the name fix_final_trim gave, producing for instance "even keel split" or "aft
        // constant split".
        programme += " split";
        placements = {{a.name, a.lcg_foap_m, x}, {b.name, b.lcg_foap_m, y}};
    } else {
        // One weight at one lever, so the position is moment over weight: 140000 / 2000 = 70 m
        // foap. No placement is written in this branch, which is how the check below and
        // stage_final recognise a lone position.
        load_position_foap_m = need / load_total_t;
        const PrintedLine quotient = printed_line([&](const Shown& p) { return p(need, 1) / p(load_total_t, 1); },
                                                  *load_position_foap_m, 2);
        s.line("Position = moment / weight",
               quotient.operands.text(need, 1) + " / " + quotient.operands.text(load_total_t, 1),
               quotient.result + " m foap");
        // The position is a small difference of two large moments divided by the load, so an LCG
        // error is magnified by about W / load. With 20000 t and a load of 2000 t, 0.01 m on the
        // LCG becomes 0.1 m on the position.
        s.note("The position is ill conditioned: 0.01 m on either LCG moves it by about " +
               fixed(std::fabs(displacement_final_t * 0.01 / load_total_t), 2) + " m. LCGs are carried unrounded.");
        programme += " position";
    }
    // Builds the moment afresh from the known weights and the load as placed, instead of reusing
    // need, so a slip in the split would show as an LCG different from the one required.
    double completed = M0;
    if (placements.empty()) {
        completed += load_total_t * *load_position_foap_m;
    } else {
        for (const Placement& p : placements) {
            completed += p.w_t * p.lcg_foap_m;
        }
    }
    const PrintedLine check = printed_line([&](const Shown& p) { return p(completed, 1) / p(displacement_final_t, 1); },
                                           completed / displacement_final_t, 3);
    s.line("Check: LCG_final from the completed table",
           check.operands.text(completed, 1) + " / " + check.operands.text(displacement_final_t, 1),
           check.result + " m foap");
    // Has to follow the filling of placements or load_position_foap_m, since it compares against
    // them.
    printed_chain(s);
    space_results();
}

// Repeats the placing with LCB, MCTC and the initial LCG rounded as a hand worker would print
// them, to show how far the answer moves. Its figures go out under their own result names;
// placements and load_position_foap_m stay at full precision.
void TrimSolver::printed_chain(Stage& s)
{
    const double lcb_p = round_half_up(*hydrostatics_final->lcb_foap_m, 2);
    // Zero can stand in for a missing MCTC because stage_lcg lets that case through just when the
    // trim is nil, and the product below then vanishes anyway.
    const double mctc_p = hydrostatics_final->mctc_tm_per_cm ? round_half_up(*hydrostatics_final->mctc_tm_per_cm, 1)
                                                             : 0.0;
    const double lcg_p = lcb_p - *trim_final_fixed_m * 100.0 * mctc_p / displacement_final_t;
    // The known moment is rebuilt from the rounded LCG instead of taken from moment_known_tm,
    // since that rounding is part of what is being tested. At 18000 t, 71.66667 taken as 71.667
    // adds about 6 t m.
    const double need_p = displacement_final_t * lcg_p -
                          displacement_known_t * round_half_up(lcg_known_foap_m.value_or(0.0), 3);
    if (placements.size() == 2) {
        const Placement& a = placements[0];
        const Placement& b = placements[1];
        const double x_p = (need_p - load_total_t * b.lcg_foap_m) / (a.lcg_foap_m - b.lcg_foap_m);
        s.result("split_space_1_printed_chain_t", x_p);
        s.result("split_space_2_printed_chain_t", load_total_t - x_p);
        // Differences under one tonne pass without remark. An LCB of 72.004 rounded to 72.00
        // shifts the moment by 80 t m at 20000 t, which over spaces 60 m apart is 1.33 t and
        // raises the flag.
        if (std::fabs(x_p - a.w_t) >= 1.0) {
            s.note("ROUNDING FLAG: with LCB " + fixed(lcb_p, 2) +
                   " and LCG_initial to three decimals the split would be " + fixed(x_p, 1) + " / " +
                   fixed(load_total_t - x_p, 1) + " t against " + fixed(a.w_t, 1) + " / " + fixed(b.w_t, 1) +
                   " t at full precision.");
        }
    } else if (load_position_foap_m) {
        const double pos_p = need_p / load_total_t;
        s.result("load_position_printed_chain_foap_m", pos_p);
        // A position is held to 0.02 m, just above the last printed place, so ordinary rounding of
        // the second decimal does not raise the flag.
        if (std::fabs(pos_p - *load_position_foap_m) >= 0.02) {
            s.note("ROUNDING FLAG: with LCB " + fixed(lcb_p, 2) +
                   " (as printed) and LCG_initial to three decimals the position would be " + fixed(pos_p, 2) +
                   " m foap against " + fixed(*load_position_foap_m, 2) + " m at full precision.");
        }
    }
}

// ---------------------------------------------------------------------------
// Stage 7

void TrimSolver::stage_bg()
{
    Stage& s = working.stage(7, "bg", "Trimming lever BG",
                             "BG = LCB_final - LCG_final;  positive: G abaft B, she settles by the stern");
    // The LCG is tested first, so when it is missing the hydrostatics are not touched at all.
    if (!lcg_final_foap_m || !hydrostatics_final->lcb_foap_m) {
        s.skip("No final LCG, so no trimming lever.");
        return;
    }
    const double lcb = *hydrostatics_final->lcb_foap_m;
    const double bg = lcb - *lcg_final_foap_m;
    // Levers within 1e-9 m of zero count as even keel, so floating point residue from an LCG set
    // equal to LCB, or worked back from moments, is not reported as a trim.
    const char* side = bg > 1e-9 ? "G abaft B, by the stern" : bg < -1e-9 ? "G forward of B, by the head"
                                                                           : "G under B, even keel";
    // Four decimals are needed because the lever is a small difference of two long ones and W
    // multiplies it: at 20000 t and MCTC 200, 0.0001 m of BG is 0.01 cm of trim.
    const PrintedLine difference = printed_line([&](const Shown& p) { return p(lcb, 4) - p(*lcg_final_foap_m, 4); }, bg,
                                                4, true);
    s.line("BG = LCB - LCG", difference.operands.text(lcb, 4) + " - " + difference.operands.text(*lcg_final_foap_m, 4),
           difference.result + " m (" + side + ")");
    results::put(out, "bg_m", bg);
}

// ---------------------------------------------------------------------------
// Stage 8

void TrimSolver::stage_trim()
{
    Stage& s = working.stage(8, "trim", "Trimming moment and change of trim",
                             "trim_final_cm = W_final x (LCB_final - LCG_final) / MCTC_final;  change of trim = "
                             "trim_final - trim_initial.  MCTC, LCB and LCF read at the FINAL displacement (the third "
                             "lookup)");
    // Dereferenced before any test, so the final hydrostatics must have been looked up before this
    // stage runs.
    const Hydrostatics& h = *hydrostatics_final;
    if (third_lookup_shown) {
        s.note("The final hydrostatics were read at stage 6 (the third lookup) and are used here.");
    } else {
        s.read(h, "the third lookup, at the final displacement");
        third_lookup_shown = true;
    }
    conversion_lines(s, h);
    s.line("TMD at the final displacement", "", fmt(h.tmd_m, 3, "m"));
    // The table figure times its factor is shown when the factor really changes the value;
    // otherwise the working has just the MCTC in use.
    const bool scaled = std::fabs(h.mctc_factor - 1.0) > 1e-9;
    s.line("MCTC",
           scaled && h.mctc_table_tm_per_cm
               ? *h.mctc_column + " " + fixed(*h.mctc_table_tm_per_cm, 2) + " x " + fixed(h.mctc_factor, 4)
               : std::string(),
           fmt(h.mctc_tm_per_cm, 2, "t m/cm"));
    s.line("LCB", "", fmt(h.lcb_foap_m, 3, "m foap"));
    s.line("LCF", "", fmt(h.lcf_foap_m, 3, "m foap"));
    s.line("KM", "", fmt(h.km_m, 3, "m"));
    // Stored ahead of the check below, so the final hydrostatics are returned even when no trim
    // can be formed.
    results::put(out, "tmd_final_m", h.tmd_m);
    results::put(out, "volume_final_m3", h.volume_m3);
    results::put(out, "mctc_final_tm_per_cm", h.mctc_tm_per_cm);
    results::put(out, "lcb_final_foap_m", h.lcb_foap_m);
    results::put(out, "lcf_final_foap_m", h.lcf_foap_m);
    results::put(out, "km_final_m", h.km_m);
    results::put(out, "displacement_final_sw_t", h.displacement_sw_t);

    if (!lcg_final_foap_m || !h.mctc_tm_per_cm || *h.mctc_tm_per_cm == 0.0 || !h.lcb_foap_m) {
        s.skip("No final LCG (or no MCTC), so the final trim cannot be formed.");
        return;
    }
    const double bg = *h.lcb_foap_m - *lcg_final_foap_m;
    // Lever times weight gives the trimming moment, and MCTC converts it to centimetres: 20000 x
    // 0.5 / 200 = 50 cm by the stern. Where stage_lcg worked back from a fixed trim, this returns
    // that same trim and so closes the loop.
    trim_final_cm = displacement_final_t * bg / *h.mctc_tm_per_cm;
    const double t = *trim_final_cm / 100.0;
    const PrintedLine terms = printed_line(
        [&](const Shown& p) { return p(displacement_final_t, 1) * p(bg, 4) / p(*h.mctc_tm_per_cm, 2); }, *trim_final_cm,
        2, true);
    s.line("trim_final = W x BG / MCTC",
           terms.operands.text(displacement_final_t, 1) + " x " + terms.operands.signed_text(bg, 4) + " / " +
               terms.operands.text(*h.mctc_tm_per_cm, 2),
           terms.result + " cm = " + signed_fixed(t, 3) + " m (" + direction_words(t) + ")");
    results::put(out, "trim_final_cm", trim_final_cm);
    results::put(out, "trim_final_m", t);
    results::put(out, "trim_direction", direction_words(t));
    if (trim_initial_m) {
        // Signed like the trim itself: going from 0.8 m to 0.5 m by the stern is a change of -0.3
        // m, by the head, though she still trims by the stern.
        const double change = t - *trim_initial_m;
        const PrintedLine difference = printed_line([&](const Shown& p) { return p(t, 3) - p(*trim_initial_m, 3); },
                                                    change, 3, true);
        s.line("Change of trim = trim_final - trim_initial",
               difference.operands.signed_text(t, 3) + " - " + difference.operands.signed_text(*trim_initial_m, 3),
               difference.result + " m = " + signed_fixed(change * 100.0, 1) + " cm" +
                   (change > 0 ? " (by the stern)" : " (by the head)"));
        results::put(out, "change_of_trim_m", change);
        results::put(out, "change_of_trim_cm", change * 100.0);
    } else {
        s.note("No initial floating condition, so the trim found is the whole trim: the change of trim equals the "
               "final trim.");
        results::put(out, "change_of_trim_m", t);
        results::put(out, "change_of_trim_cm", *trim_final_cm);
    }
}

// ---------------------------------------------------------------------------
// Stage 9

void TrimSolver::stage_apportion()
{
    Stage& s = working.stage(9, "apportion", "Apportion by the LCF",
                             "draught_aft = TMD + trim x LCF / LBP;  draught_fwd = TMD - trim x (LBP - LCF) / LBP");
    const Hydrostatics& h = *hydrostatics_final;
    // TMD and LCF are required here but not by stage_trim, so a trim can be reported without
    // draughts.
    if (!trim_final_cm || !h.lcf_foap_m || !h.tmd_m) {
        s.skip("No final trim, so the draughts cannot be apportioned.");
        return;
    }
    const double t = *trim_final_cm / 100.0;
    const double lcf = *h.lcf_foap_m;
    const double tmd = *h.tmd_m;
    // She trims about the LCF, where the draught remains TMD, so each end changes in proportion to
    // its distance from it. With LBP 140 m, LCF 65 m, TMD 8 m and trim 0.5 m, the aft share is
    // 0.2321 and the forward share 0.2679, giving 8.2321 m aft and 7.7321 m forward, 0.5 m apart.
    const double ta = t * lcf / lbp_m;
    const double tf = t * (lbp_m - lcf) / lbp_m;
    draught_aft_final_m = tmd + ta;
    // Subtracted because positive trim is by the stern: the bow rises as the stern sinks. With a
    // negative trim both signs turn over and the bow goes deeper.
    draught_fwd_final_m = tmd - tf;
    const PrintedLine aft = printed_line([&](const Shown& p) { return p(t, 4) * p(lcf, 3) / lbp_m; }, ta, 4, true);
    s.line("Trim aft = trim x LCF / LBP",
           aft.operands.signed_text(t, 4) + " x " + aft.operands.text(lcf, 3) + " / " + fixed(lbp_m, 2),
           aft.result + " m");
    const PrintedLine fwd = printed_line([&](const Shown& p) { return p(t, 4) * p(lbp_m - lcf, 3) / lbp_m; }, tf, 4,
                                         true);
    s.line("Trim fwd = trim x (LBP - LCF) / LBP",
           fwd.operands.signed_text(t, 4) + " x " + fwd.operands.text(lbp_m - lcf, 3) + " / " + fixed(lbp_m, 2),
           fwd.result + " m");
    const PrintedLine draught_aft = printed_line([&](const Shown& p) { return p(tmd, 4) + p(ta, 4); },
                                                 *draught_aft_final_m, 4);
    s.line("Draught aft = TMD + trim aft",
           draught_aft.operands.text(tmd, 4) + " " + draught_aft.operands.signed_text(ta, 4),
           draught_aft.result + " m");
    const PrintedLine draught_fwd = printed_line([&](const Shown& p) { return p(tmd, 4) - p(tf, 4); },
                                                 *draught_fwd_final_m, 4);
    s.line("Draught fwd = TMD - trim fwd",
           draught_fwd.operands.text(tmd, 4) + " - " + draught_fwd.operands.signed_text(tf, 4),
           draught_fwd.result + " m");
    // The shares are returned as plain sizes. Their direction has to be read from trim_direction
    // or from the sign of trim_final_m, both stored by stage_trim.
    results::put(out, "trim_aft_m", std::fabs(ta));
    results::put(out, "trim_fwd_m", std::fabs(tf));
    results::put(out, "draught_aft_final_m", draught_aft_final_m);
    results::put(out, "draught_fwd_final_m", draught_fwd_final_m);
}

// ---------------------------------------------------------------------------
// Stage 10

void TrimSolver::stage_final()
{
    Stage& s = working.stage(10, "final", "Final draughts",
                             "Quote F and A to three decimals with the trim and its direction");
    // Draughts come from stage_apportion, which needs trim_final_cm, so the trim can be
    // dereferenced below. The same chain guarantees the LCB, LCG, MCTC, TMD and LCF that
    // rounding_check reads untested.
    if (draught_fwd_final_m && draught_aft_final_m) {
        const double t = *trim_final_cm / 100.0;
        s.line("Draught forward", "", fixed(*draught_fwd_final_m, 3) + " m");
        s.line("Draught aft", "", fixed(*draught_aft_final_m, 3) + " m");
        s.line("Trim", "", fixed(std::fabs(t), 3) + " m " + direction_words(t));
        if (lcg_final_foap_m) {
            rounding_check(s);
        }
    } else if (load_unknown) {
        s.line("Weight to load", "", fixed(load_total_t, 1) + " t");
        for (const Placement& p : placements) {
            s.line("  " + p.name, "", fixed(p.w_t, 1) + " t at " + fixed(p.lcg_foap_m, 2) + " m foap");
        }
        // A split also fills load_position_foap_m, so the empty placements are what mark a single
        // position; without that test a split would be listed twice.
        if (load_position_foap_m && placements.empty()) {
            s.line("  at", "", fixed(*load_position_foap_m, 2) + " m foap");
        }
    } else {
        s.note("No final draughts are asked for by this shape of question.");
    }
    const auto km = hydrostatics_final->km_m;
    // Stability is worked whether or not draughts were found, since it rests on KM and KG alone.
    if (kg_solid_m && km) {
        const double gm = *km - *kg_solid_m;
        // Without an effective KG the solid one is used, and the two GMs come out equal. With KM
        // 8.5, solid KG 7.5 and effective KG 7.7 they are 1.0 m and 0.8 m.
        const double kge = kg_effective_m.value_or(*kg_solid_m);
        const double gme = *km - kge;
        s.line("KM at the final displacement", "", fixed(*km, 3) + " m");
        s.line("GM_solid = KM - KG_solid", fixed(*km, 3) + " - " + fixed(*kg_solid_m, 3), fixed(gm, 3) + " m");
        s.line("GM_effective = KM - KG_effective", fixed(*km, 3) + " - " + fixed(kge, 3), fixed(gme, 3) + " m");
        results::put(out, "gm_solid_m", gm);
        results::put(out, "gm_effective_m", gme);
    }
    s.result("programme", programme);
}

// Reworks stages 8 and 9 from figures rounded as they would be written by hand and reports when
// the draughts differ noticeably. It adds results and possibly a note, but leaves the final
// draughts as they are.
void TrimSolver::rounding_check(Stage& s)
{
    const Hydrostatics& h = *hydrostatics_final;
    const double W = round_half_up(displacement_final_t, 0);
    const double lcb = round_half_up(*h.lcb_foap_m, 2);
    const double lcg = round_half_up(*lcg_final_foap_m, 2);
    const double mctc = round_half_up(*h.mctc_tm_per_cm, 1);
    const double tmd = round_half_up(*h.tmd_m, 3);
    const double lcf = round_half_up(*h.lcf_foap_m, 2);
    // stage_trim has excluded a zero MCTC, but a value such as 0.04 still becomes 0.0 once rounded
    // to one decimal, and the next step divides by it.
    if (mctc == 0.0) {
        return;
    }
    // The trim is rounded again before it is apportioned, so errors build up as in a hand
    // calculation. With W 20000 t and MCTC 200, LCB 72.004 and LCG 71.496 round to a lever of 0.50
    // instead of 0.508, and the trim drops from 50.8 to 50.0 cm.
    const double trim_cm = round_half_up(W * (lcb - lcg) / mctc, 1);
    const double trim = trim_cm / 100.0;
    const double A = tmd + trim * lcf / lbp_m;
    const double F = tmd - trim * (lbp_m - lcf) / lbp_m;
    s.result("draught_fwd_printed_chain_m", F);
    s.result("draught_aft_printed_chain_m", A);
    // The limit lets a difference of one unit in the third decimal pass. The 0.8 cm of trim lost
    // in the example moves the aft draught by 0.008 x 65 / 140 = 0.0037 m, which is flagged.
    if (std::fabs(F - *draught_fwd_final_m) >= 0.0015 || std::fabs(A - *draught_aft_final_m) >= 0.0015) {
        s.note("ROUNDING FLAG: with the intermediates rounded as printed (W " + fixed(W, 0) + ", LCB " + fixed(lcb, 2) +
               ", LCG " + fixed(lcg, 2) + ", MCTC " + fixed(mctc, 1) + ", TMD " + fixed(tmd, 3) + ", trim " +
               fixed(trim_cm, 1) + " cm) the draughts would be F " + fixed(F, 3) + " / A " + fixed(A, 3) +
               ", against F " + fixed(*draught_fwd_final_m, 3) + " / A " + fixed(*draught_aft_final_m, 3) +
               " carried at full precision. The full-precision figures are the ones returned.");
    }
}

}  // namespace stability::problems::trim
