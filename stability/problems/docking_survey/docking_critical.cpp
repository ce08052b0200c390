// The GM at the critical instant: the moment she sits on the blocks along her
// whole length. P = MCTC x trim_cm / lever, the lever the LCF from the AP (she
// lands aft first); loss = P x KM / W with W the displacement afloat;
// GM_ci = KM_ci - KG (fluid) - loss.

#include "stability/problems/docking_survey/docking_solver.h"

#include "stability/errors.h"
#include "stability/given/rules.h"
#include "stability/numfmt.h"

#include <cmath>
#include <numbers>

namespace stability::problems::docking {

namespace {

// One threshold serves three uses: a trim in centimetres counted as even keel, a lever in metres
// too short to divide by, and two KM values in metres taken as the same. A change made for one of
// them moves the other two.
constexpr double TINY = 1e-9;

} // namespace

// Besides returning the lever, this leaves lever_from_fp, lever_m and lever_words set for stage_p,
// which prints the words and picks its closing note by the flag. Without an LCF it returns early
// and leaves all three as they were.
std::optional<double> DockSolver::lever_arm()
{
    if (!afloat.lcf_foap_m) {
        return std::nullopt;
    }
    // A negative trim is by the head. With an LBP of 200 m and an LCF 98 m from the AP, such a
    // ship gets a lever of 200 - 98 = 102 m, while one trimmed by the stern keeps the 98 m.
    lever_from_fp = afloat.trim_cm && *afloat.trim_cm < 0 && lbp();
    if (lever_from_fp) {
        lever_m = *lbp() - *afloat.lcf_foap_m;
        lever_words = "LBP - LCF = " + fixed(*lbp(), 2) + " - " + fixed(*afloat.lcf_foap_m) + " = " + fixed(*lever_m) +
                      " m (she trims by the head and lands forward first)";
    } else {
        lever_m = afloat.lcf_foap_m;
        lever_words = "LCF from the AP = " + fixed(*afloat.lcf_foap_m) + " m (she lands aft first, where P acts)";
    }
    return lever_m;
}

// Settles rule_used by precedence: a KM stated for the critical instant, then a rule the question
// directs, then the mode of the question. critical_reenter, critical_km and stage_gm_ci branch on
// the exact words "refined" and "constant", so the spelling matters.
std::string DockSolver::decide_rule(Stage& st)
{
    // A stated KM is also recorded as "refined", so that word alone does not mean the book was
    // read again. critical_reenter and critical_km therefore test question.km_at_ci_m separately.
    if (question.km_at_ci_m) {
        rule_used = "refined";
        st.note("The KM at the critical instant, " + fixed(*question.km_at_ci_m) + " m, is stated in the question.");
    } else if (!question.km_rule.empty()) {
        rule_used = question.km_rule;
        st.note("KM rule as the question directs: " + question.km_rule + " (" + question.km_rule_source + ").");
    } else if (question.mode() == Mode::max_trim) {
        rule_used = "constant";
        st.note("A required or maximum trim: KM is held constant, as the papers direct ('assume KM constant'). The "
                "scoped ruling.");
    } else {
        rule_used = "refined";
        st.note("GM at the critical instant: KM is refined, re-read at the displacement less P, because the "
                "waterplane has changed. The scoped ruling; the markers' reports name the initial KM as the usual "
                "error.");
    }
    return rule_used;
}

// ---------------------------------------------------------------------------
// Stage "p"

void DockSolver::stage_p()
{
    // The stage is opened before its inputs are tested, so a question that lacks them still shows
    // the stage with the reason it was skipped. p_force_t then stays unset, and the later stages
    // take that as their signal to stop.
    Stage& st = stage("p", "The upthrust P at the critical instant",
                      "P = MCTC x trim_cm / LCF,  the LCF measured from the after perpendicular");
    std::optional<double> arm = lever_arm();
    // A zero lever (LCF on the AP) would put P at infinity: treat it as missing.
    if (!afloat.trim_cm || !afloat.mctc_tm_per_cm || !arm || std::abs(*arm) < TINY) {
        st.skip("P needs the trim, the MCTC and the LCF; one of them is missing.");
        return;
    }
    double trim_cm = *afloat.trim_cm;
    if (std::abs(trim_cm) < TINY) {
        // P is set to zero here, not left unset. The later stages test only whether P exists, so
        // an even-keel ship still goes through them, with W - P equal to W and a loss of zero.
        p_force_t = 0.0;
        st.line("Even keel", "", "she lands along the whole keel at once; P at the critical instant is nil");
        set(st, "p_force_t", 0.0);
        return;
    }
    // Only the size of the trim enters, since its direction has already chosen the lever. A trim
    // of 100 cm with an MCTC of 150 t m per cm is a moment of 15000 t m; over a lever of 100 m
    // that gives P = 150 t.
    p_force_t = std::abs(trim_cm) * *afloat.mctc_tm_per_cm / *arm;
    st.line("Trim to be removed", "", fixed(std::abs(trim_cm), 1) + " cm " + direction_words(trim_cm / 100.0));
    st.line("Lever", "", lever_words);
    // Each factor's decimals are worked out from what multiplies it in the formula, which is how
    // far P moves per unit of that factor. With an MCTC of 150 and a lever of 100 m, one
    // centimetre of trim moves P by 1.5 t.
    const int trim_decimals = factor_decimals(*afloat.mctc_tm_per_cm / *arm, 2, 1);
    const int mctc_decimals = factor_decimals(std::abs(trim_cm) / *arm, 2, 2);
    // The lambda works the formula again from figures at the decimals asked for. The operand texts
    // below must use the same values and decimals as the lambda, or the line would show figures
    // other than those it was worked from.
    const PrintedLine p_terms = printed_line(
        [&](const Shown& p) {
            return p(std::abs(trim_cm), trim_decimals) * p(*afloat.mctc_tm_per_cm, mctc_decimals) / p(*arm, 3);
        },
        *p_force_t, 2, 1, false);
    st.line("P = trim_cm x MCTC / lever",
            p_terms.operands.text(std::abs(trim_cm), trim_decimals) + " x " +
                p_terms.operands.text(*afloat.mctc_tm_per_cm, mctc_decimals) + " / " + p_terms.operands.text(*arm, 3),
            p_terms.result + " t");
    // The note names the lever this question used.
    st.note(lever_from_fp
                ? "The trim is in centimetres, as in every MCTC formula, and the lever is LBP - LCF, the LCF's distance "
                  "from the FP where she lands first, not the LCF from the AP: at Ship A's docking draughts the two "
                  "differ by up to 3 per cent and the wrong one still looks plausible."
                : "The trim is in centimetres, as in every MCTC formula, and the lever is the LCF from the AP, not LBP - "
                  "LCF: at Ship A's docking draughts the two differ by up to 3 per cent and the wrong one still looks "
                  "plausible.");
    set(st, "p_force_t", p_force_t);
    set(st, "change_of_trim_cm", std::abs(trim_cm));
    set(st, "change_of_trim_m", std::abs(trim_cm) / 100.0);
    // P in tonnes over TPC in tonnes per centimetre gives centimetres: 150 t at a TPC of 20 is 7.5
    // cm. The same quotient is stored under two keys, and a missing or zero TPC leaves both out.
    if (afloat.tpc_t_per_cm && *afloat.tpc_t_per_cm != 0.0) {
        set(st, "reduction_in_tmd_cm", *p_force_t / *afloat.tpc_t_per_cm);
        set(st, "bodily_rise_cm", *p_force_t / *afloat.tpc_t_per_cm);
    }
}

// ---------------------------------------------------------------------------
// Stage "critical"

void DockSolver::stage_critical_instant()
{
    Stage& st = stage("critical", "The critical instant: displacement less P and the KM there",
                      "W_ci = W - P;  V_ci = W_ci / rho;  re-enter the book on the volume for the draught and the KM "
                      "at the critical instant");
    // This tests whether P exists, not whether it is above zero, so the nil P of an even-keel ship
    // goes on to be worked.
    if (!p_force_t) {
        st.skip("No P, so no critical instant.");
        return;
    }
    // The rule must be settled before the two helpers below run, because both read rule_used. The
    // returned text is not needed here.
    decide_rule(st);
    // at_ci must exist before critical_reenter and critical_km, which use it without a test. It
    // begins with only its label and the water; the displacement, the book's figures and the TPC
    // draught are added as they become known.
    at_ci.emplace("at the critical instant", question.water);
    if (afloat.displacement_t) {
        given::refuse_upthrust_of_ship(*p_force_t, *afloat.displacement_t);
        at_ci->displacement_t = *afloat.displacement_t - *p_force_t;
        const PrintedLine difference = printed_line(
            [&](const Shown& p) { return p(*afloat.displacement_t, 1) - p(*p_force_t, 2); }, *at_ci->displacement_t, 1);
        st.line("W - P",
                difference.operands.text(*afloat.displacement_t, 1) + " - " + difference.operands.text(*p_force_t, 2),
                difference.result + " t");
    }
    // critical_reenter raises this flag only after the book's figures are in at_ci, and
    // critical_km trusts a re-read KM only when it is raised.
    bool reentered = false;
    critical_reenter(st, reentered);
    critical_km(st, reentered);
    set(st, "displacement_at_ci_t", at_ci->displacement_t);
    set(st, "volume_at_ci_m3", at_ci->volume_m3);
    set(st, "displacement_sw_at_ci_t", at_ci->displacement_sw_t);
    set(st, "displacement_fw_at_ci_t", at_ci->displacement_fw_t);
    set(st, "draught_at_ci_m", at_ci->tmd_m);
    set(st, "km_at_ci_m", km_at_ci_m);
    set(st, "km_rule_used", Json(rule_used));
}

// Fills at_ci by two routes: the book entered at W - P, and the rise P / TPC taken from the
// floating draught. Where both work, the table's draught is the one kept and the other is printed
// beside it.
void DockSolver::critical_reenter(Stage& st, bool& reentered)
{
    // The book is wanted for a refined KM that the question does not state, or when no TPC is
    // known and the draught cannot be had from the rise. Under a constant KM with a TPC known, it
    // is not opened at all.
    bool wanted = (rule_used == "refined" && !question.km_at_ci_m) || !afloat.tpc_t_per_cm;
    const Ship* b = wanted ? book(&st) : nullptr;
    if (at_ci->displacement_t && *at_ci->displacement_t > 0 && b) {
        try {
            Hydrostatics h = b->at_displacement(*at_ci->displacement_t, question.water);
            st.read(h, "the book re-entered at the displacement less P");
            for (const auto& line : h.conversion) {
                st.line(line.value("label", ""), line.value("expression", ""), line.value("result", ""));
            }
            // W - P is held aside and put back after the fill, so the displacement stored and
            // printed later is the subtracted figure whatever the fill writes there.
            double w_ci = *at_ci->displacement_t;
            at_ci->fill(h);
            at_ci->displacement_t = w_ci;
            reentered = true;
            // She settles on the blocks at the end she trimmed towards.
            bool by_head = afloat.trim_cm && *afloat.trim_cm < 0;
            st.line(std::string("Draught at the critical instant (even keel, on the blocks ") +
                        (by_head ? "forward)" : "aft)"),
                    "", to_three(*h.tmd_m) + " m");
            if (at_ci->volume_m3) {
                st.line("Volume at the critical instant", "", fixed(*at_ci->volume_m3, 1) + " m3");
            }
            if (at_ci->displacement_sw_t && question.water.kind() != "salt" && at_ci->volume_m3) {
                // The table's own salt water figure, not the volume worked
                // over again: the two differ in the last place.
                st.line("Salt water equivalent", "", fixed(*at_ci->displacement_sw_t, 1) + " t (the table's)");
            }
            if (at_ci->displacement_fw_t && question.water.kind() == "dock") {
                st.line("Fresh water column entered", "", fixed(*at_ci->displacement_fw_t, 1) + " t");
            }
        } catch (const OutOfRangeError& e) {
            // Only a displacement outside the book takes the fallback below; any
            // other fault of the table fails the solve in the table's words.
            st.note(std::string("The book could not be re-entered (") + e.what() + ").");
        }
    }
    if (afloat.tpc_t_per_cm && *afloat.tpc_t_per_cm != 0.0 && afloat.tmd_m) {
        // The rise is in centimetres and the draught in metres, hence the division by 100. With P
        // = 150 t and a TPC of 20, the rise is 7.5 cm, and a mean draught of 5.000 m becomes 4.925
        // m.
        double rise = *p_force_t / *afloat.tpc_t_per_cm;
        double draught = *afloat.tmd_m - rise / 100.0;
        std::string result = to_three(draught) + " m";
        if (reentered && at_ci->tmd_m) {
            result += " (the table gives " + fixed(*at_ci->tmd_m) + " m)";
        }
        const PrintedLine quotient = printed_line(
            [&](const Shown& p) { return p(*p_force_t, 2) / p(*afloat.tpc_t_per_cm, 2); }, rise, 2);
        st.line("Bodily rise = P / TPC",
                quotient.operands.text(*p_force_t, 2) + " / " + quotient.operands.text(*afloat.tpc_t_per_cm, 2),
                quotient.result + " cm");
        st.line("Draught at the critical instant = TMD - rise",
                fixed(*afloat.tmd_m, 5) + " - " + fixed(rise / 100.0, 5),
                result);
        // The draught by TPC is stored only where the book gave none; a draught from the table is
        // not overwritten.
        if (!reentered || !at_ci->tmd_m) {
            at_ci->tmd_m = draught;
        }
    }
}

// Chooses the KM by precedence: stated, held constant, re-read, and last the floating value as a
// fallback. If the floating KM is missing too, km_at_ci_m stays unset and stage_loss skips.
void DockSolver::critical_km(Stage& st, bool reentered)
{
    // The re-read KM is kept even when the rule does not use it, as when the book was opened only
    // for want of a TPC. stage_loss and stage_gm_ci use it to print the result under the other KM.
    if (reentered && at_ci->km_m) {
        km_reread_m = at_ci->km_m;
    }
    if (question.km_at_ci_m) {
        km_at_ci_m = question.km_at_ci_m;
        km_ci_how = "stated in the question";
    } else if (rule_used == "constant") {
        km_at_ci_m = afloat.km_m;
        km_ci_how = "held constant at the freely floating value, as directed";
    } else if (km_reread_m) {
        km_at_ci_m = km_reread_m;
        km_ci_how = "re-read at " + fixed(*at_ci->displacement_t, 1) + " t: " + at_ci->km_source;
    } else {
        km_at_ci_m = afloat.km_m;
        km_ci_how = "held at the freely floating value: the book could not be re-entered";
        if (afloat.km_m) {
            st.note("REFINED KM WANTED BUT NOT AVAILABLE: the KM is held constant. Treat the answer as approximate.");
        }
    }
    if (km_at_ci_m) {
        st.line("KM at the critical instant", "", to_three(*km_at_ci_m) + " m (" + km_ci_how + ")");
    }
    if (afloat.km_m && km_reread_m && rule_used == "refined" && std::abs(*km_reread_m - *afloat.km_m) > TINY) {
        st.note("Had KM been held at the freely floating " + fixed(*afloat.km_m) + " m the answer would differ by " +
                signed_fixed(*km_reread_m - *afloat.km_m) + " m in the GM; the refinement is not a nicety.");
    }
}

// ---------------------------------------------------------------------------
// Stages "loss" and "gm_ci"

void DockSolver::stage_loss()
{
    // Needs P from stage_p and the KM from stage_critical_instant, so it has to run after both. An
    // unset loss in turn makes stage_gm_ci skip.
    Stage& st = stage("loss", "Virtual loss of GM",
                      "loss = P x KM / W,  W the INITIAL displacement (before the blocks took any weight)");
    if (!p_force_t || !km_at_ci_m || !afloat.displacement_t || *afloat.displacement_t == 0.0) {
        st.skip("P, KM and W are all needed.");
        return;
    }
    // With P = 150 t, a KM of 8 m and W = 6000 t, the loss is 150 x 8 / 6000 = 0.2 m.
    loss_of_gm_m = *p_force_t * *km_at_ci_m / *afloat.displacement_t;
    // Each figure to the decimals the loss is written to.
    const std::string loss_text = to_three(*loss_of_gm_m);
    const std::size_t loss_point = loss_text.find('.');
    const std::size_t loss_end = loss_text.find(' ');
    // Counts the digits between the point and the first blank: in a text that starts "0.2000 " the
    // point is at 1 and the blank at 6, so 6 - 1 - 1 = 4. A text without a point falls back to 4.
    const int loss_decimals = loss_point < loss_end ? static_cast<int>(loss_end - loss_point - 1) : 4;
    const double w_t = *afloat.displacement_t;
    st.line("loss = P x KM / W",
            fixed(*p_force_t, factor_decimals(*km_at_ci_m / w_t, loss_decimals, 2)) + " x " +
                fixed(*km_at_ci_m, factor_decimals(*p_force_t / w_t, loss_decimals, 4)) + " / " +
                fixed(w_t, factor_decimals(*loss_of_gm_m / w_t, loss_decimals, 1)),
            loss_text + " m");
    st.note("W is the displacement she floated at, not W - P. The KM is the one at the critical instant (the "
            "'current waterplane'), the same KM the KG is taken from.");
    // The comparison is printed only when the re-read and floating KM really differ; otherwise it
    // would repeat the line above.
    if (km_reread_m && afloat.km_m && std::abs(*km_reread_m - *afloat.km_m) > TINY) {
        double alt = *p_force_t * *afloat.km_m / *afloat.displacement_t;
        st.line("(with the initial KM in the loss)",
                fixed(*p_force_t, 2) + " x " + fixed(*afloat.km_m, 4) + " / " + fixed(*afloat.displacement_t, 1),
                to_three(alt) + " m, " + signed_fixed(alt - *loss_of_gm_m, 4) + " m from the figure used");
    }
    set(st, "loss_of_gm_m", loss_of_gm_m);
}

void DockSolver::stage_gm_ci()
{
    Stage& st = stage("gm_ci", "GM at the critical instant", "GM_ci = KM_ci - KG (fluid) - virtual loss");
    // kg_eff is the KG with the free surface correction in it. It can be unset although a KG is
    // stated, so the two are tested apart and the skip can say which was lacking.
    std::optional<double> kg_eff = afloat.kg_eff();
    if (!loss_of_gm_m || !km_at_ci_m || !afloat.kg_m || !kg_eff) {
        st.skip("KG, KM at the critical instant and the loss are all needed.");
        if (!afloat.kg_m) {
            st.note("No KG is stated, so only P has been found.");
        } else if (!kg_eff) {
            st.note("No displacement, so the free surface correction cannot be formed.");
        }
        return;
    }
    double gm_solid = *km_at_ci_m - *afloat.kg_m;
    // The fluid GM carries the free surface correction and is the one the loss comes off. The
    // solid GM is only printed and stored. With no free surface moment the separate fluid line is
    // left out.
    double gm_fluid = *km_at_ci_m - *kg_eff;
    st.line("GM solid = KM_ci - KG", fixed(*km_at_ci_m, 4) + " - " + fixed(*afloat.kg_m, 4), to_three(gm_solid) + " m");
    if (afloat.fsm_tm != 0.0) {
        const Shown difference = shown_for([&](const Shown& p) { return p(*km_at_ci_m, 4) - p(*kg_eff, 4); }, gm_fluid, 4);
        st.line("GM fluid = KM_ci - KG_effective", difference.text(*km_at_ci_m, 4) + " - " + difference.text(*kg_eff, 4),
                to_three(gm_fluid) + " m");
    }
    gm_at_ci_m = gm_fluid - *loss_of_gm_m;
    const PrintedLine remaining_gm = printed_line([&](const Shown& p) { return p(gm_fluid, 4) - p(*loss_of_gm_m, 4); },
                                                  *gm_at_ci_m, 4, true);
    st.line("GM at the critical instant = GM - loss",
            remaining_gm.operands.text(gm_fluid, 4) + " - " + remaining_gm.operands.text(*loss_of_gm_m, 4),
            remaining_gm.result + " m -> " + signed_fixed(*gm_at_ci_m) + " m");
    // The test is strict, so a GM of exactly zero takes the second verdict.
    bool positive = *gm_at_ci_m > 0;
    std::string verdict = positive ? "positive: she has adequate stability at the critical instant"
                                   : "NEGATIVE: she is unstable at the critical instant and must not be docked in "
                                     "this condition";
    st.line("Verdict", "", verdict);
    if (afloat.km_m) {
        set(st, "gm_free_floating_m", *afloat.km_m - *kg_eff);
        set(st, "gm_free_floating_solid_m", *afloat.km_m - *afloat.kg_m);
    }
    if (km_reread_m && afloat.km_m && std::abs(*km_reread_m - *afloat.km_m) > TINY && afloat.displacement_t &&
        *afloat.displacement_t != 0.0) {
        bool refined = rule_used == "refined";
        double other_km = refined ? *afloat.km_m : *km_reread_m;
        std::string other_rule = refined ? "constant" : "refined";
        // The other KM goes into both the height and the loss, since changing one alone would mix
        // two rules. For a KM of 8.1 m, a KG of 7 m, P = 150 t and W = 6000 t: 8.1 - 7 - 0.2025 =
        // 0.8975 m.
        double other = other_km - *kg_eff - *p_force_t * other_km / *afloat.displacement_t;
        bool sign_differs = (other > 0) != positive;
        st.note("With the " + other_rule + " KM (" + fixed(other_km) + " m) the GM at the critical instant would be " +
                signed_fixed(other) + " m" + (sign_differs ? " and the SIGN would differ." : "."));
        set(st, "gm_at_ci_" + other_rule + "_km_m", other);
    }
    set(st, "gm_solid_m", gm_solid);
    set(st, "gm_fluid_m", gm_fluid);
    set(st, "gm_at_ci_m", gm_at_ci_m);
    set(st, "gm_at_ci_positive", Json(positive));
    set(st, "km_m", afloat.km_m);
    set(st, "verdict", Json(verdict));
}

// ---------------------------------------------------------------------------
// Extra stage "lost_weight"

void DockSolver::extra_lost_weight()
{
    // The inputs are tested before the stage is opened, so when one is missing this extra leaves
    // no trace, unlike the main stages, which show a skip. W - P must be above zero because it is
    // the divisor below.
    std::optional<double> kg_eff = afloat.kg_eff();
    if (!p_force_t || !afloat.kg_m || !kg_eff || !km_at_ci_m || !afloat.displacement_t ||
        *afloat.displacement_t == 0.0 || *afloat.displacement_t - *p_force_t <= 0) {
        return;
    }
    Stage& st = stage("lost_weight", "The other bookkeeping: P as a weight removed from the keel",
                      "GGv = P x KG / (W - P);  GvM = KM_ci - KG - GGv;  righting moment = (W - P) x GvM x sin(heel), "
                      "equal to W x GM_ci x sin(heel)",
                      true);
    double remaining = *afloat.displacement_t - *p_force_t;
    // With P = 150 t, W = 6000 t, a KG of 7 m and a KM of 8 m, GGv is 150 x 7 / 5850 = 0.1795 m
    // and GvM is 8 - 7 - 0.1795 = 0.8205 m.
    double ggv = *p_force_t * *kg_eff / remaining;
    double gvm = *km_at_ci_m - *kg_eff - ggv;
    const Shown ggv_terms =
        shown_for([&](const Shown& p) { return p(*p_force_t, 2) * p(*kg_eff, 3) / p(remaining, 1); }, ggv, 4);
    st.line("GGv = P x KG / (W - P)",
            ggv_terms.text(*p_force_t, 2) + " x " + ggv_terms.text(*kg_eff, 3) + " / " + ggv_terms.text(remaining, 1),
            to_three(ggv) + " m");
    st.line("GvM = KM_ci - KG - GGv", fixed(*km_at_ci_m, 5) + " - " + fixed(*kg_eff, 5) + " - " + fixed(ggv, 5),
            to_three(gvm) + " m");
    st.note("Method 1 (loss = P x KM / W, applied to the full displacement) gives the larger loss and is the one "
            "taught; the two agree on the righting moment.");
    set(st, "loss_of_gm_method2_m", ggv);
    set(st, "gm_effective_method2_m", gvm);
    // The moments need gm_at_ci_m, so stage_gm_ci has to run first; without it or a heel, only GGv
    // and GvM are given.
    if (question.heel_deg && gm_at_ci_m) {
        // She rights alike heeled to either side: the moment is the heel's
        // size's, and the heel is printed by its size.
        const double heel = std::fabs(*question.heel_deg);
        double s = std::sin(heel * std::numbers::pi / 180.0);
        double m1 = *afloat.displacement_t * *gm_at_ci_m * s;
        // Both products reduce to (W x (KM - KG) - P x KM) x sin(heel), so m1 and m2 agree apart
        // from floating-point rounding. With the figures above, 6000 x 0.8 and 5850 x 0.8205 both
        // come to 4800 t m before the sine.
        double m2 = remaining * gvm * s;
        const int gm_decimals = factor_decimals(*afloat.displacement_t * s, 1);
        const int sin_decimals = factor_decimals(*afloat.displacement_t * *gm_at_ci_m, 1);
        const PrintedLine m1_terms = printed_line(
            [&](const Shown& p) {
                return p(*afloat.displacement_t, 0) * p(*gm_at_ci_m, gm_decimals) * p(s, sin_decimals);
            },
            m1, 1);
        st.line("Righting moment at " + general(heel) + " deg, method 1 = W x GM_ci x sin",
                m1_terms.operands.text(*afloat.displacement_t, 0) + " x " +
                    m1_terms.operands.text(*gm_at_ci_m, gm_decimals) + " x " + m1_terms.operands.text(s, sin_decimals),
                m1_terms.result + " t m");
        const int gvm_decimals = factor_decimals(remaining * s, 1);
        const int sin2_decimals = factor_decimals(remaining * gvm, 1);
        const PrintedLine m2_terms = printed_line(
            [&](const Shown& p) { return p(remaining, 0) * p(gvm, gvm_decimals) * p(s, sin2_decimals); }, m2, 1);
        st.line("method 2 = (W - P) x GvM x sin",
                m2_terms.operands.text(remaining, 0) + " x " + m2_terms.operands.text(gvm, gvm_decimals) + " x " +
                    m2_terms.operands.text(s, sin2_decimals),
                m2_terms.result + " t m");
        set(st, "righting_moment_method1_tm", m1);
        set(st, "righting_moment_method2_tm", m2);
    }
}

} // namespace stability::problems::docking
