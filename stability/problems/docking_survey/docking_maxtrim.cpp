// The maximum trim she may enter the dock with, worked back from the GM she
// must keep at the critical instant, and the ballast transfer that brings her
// to a trim: allowable loss = GM - GM required; P = loss x W / KM;
// trim_cm = P x LCF / MCTC; w = change of trim_cm x MCTC / d.

#include "stability/problems/docking_survey/docking_solver.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::docking {

namespace {

// Shared tolerance for the float comparisons in these stages: two KM figures, a lever, a change of
// trim or a tank distance closer than this count as equal or as zero.
constexpr double TINY = 1e-9;

} // namespace

// ---------------------------------------------------------------------------
// Stage "allowable"

void DockSolver::stage_allowable_loss()
{
    Stage& st = stage("allowable", "GM as she floats and the loss she can afford",
                      "GM = KM - KG (KM to the decimals the table prints);  allowable loss = GM - GM required at the "
                      "critical instant");
    decide_rule(st);
    // The greatest P is the loss x W / KM: a KM at or below the keel is no
    // figure to work with, and only a question can state one.
    if (afloat.km_m && *(afloat.km_printed_m ? afloat.km_printed_m : afloat.km_m) <= 0.0) {
        // The same choice of KM is tested here as is stored in km_used_m further down, the printed
        // figure before the interpolated one, because that is the divisor in stage_p_max. A KM of
        // exactly zero is refused too, with an error and not a skipped stage.
        throw ValueError("the KM must be above zero: the question states " +
                         fixed(*(afloat.km_printed_m ? afloat.km_printed_m : afloat.km_m)) + " m");
    }
    // kg_eff() is empty either when there is no KG or when a free surface moment has no
    // displacement to be divided by. The KG is tested first, so by the second test an empty value
    // can only mean the missing displacement.
    std::optional<double> kg_eff = afloat.kg_eff();
    if (!afloat.kg_m || !afloat.km_m) {
        st.skip("KG and KM are both needed.");
        return;
    }
    if (!kg_eff) {
        st.skip("No displacement, so the free surface correction cannot be formed.");
        return;
    }
    // Stored on the solver because stage_p_max divides by this same KM. It must not be swapped for
    // afloat.km_m there, or P would rest on a different KM from the GM worked below.
    km_used_m = afloat.km_printed_m ? afloat.km_printed_m : afloat.km_m;
    if (std::abs(*km_used_m - *afloat.km_m) > TINY) {
        // The figure used at the decimals it is carried at (at most three),
        // the interpolation beside it to as many as its rounding needs.
        const std::string used_text = shortest(*km_used_m);
        // Counts the digits after the point: a text of 8.25 has size 4 and its point at index 1,
        // so 4 - 1 - 1 = 2 decimals. A text without a point gives 0, and a longer fraction is held
        // to 3.
        const std::size_t point = used_text.find('.');
        const int used_decimals =
            point == std::string::npos ? 0 : std::min(3, static_cast<int>(used_text.size() - point - 1));
        st.line("KM", "interpolated " + exact_beside(*afloat.km_m, 4, *km_used_m, used_decimals),
                "read as " + fixed(*km_used_m, used_decimals) + " m, as the worksheet does");
        st.note("The maximum trim is worked at the precision the worksheet prints: KM to the table's decimals. "
                "Carrying the interpolation gives 2 cm of trim and 2 t of ballast less, and misses every key in the "
                "corpus.");
    } else {
        st.line("KM", "", fixed(*km_used_m) + " m (" + afloat.km_source + ")");
    }
    // The KG subtracted already holds the free surface correction, so with a moment present this
    // is the fluid GM. With KM 8.000 m and an effective KG of 7.300 m the GM is 0.700 m.
    gm_free_floating_m = *km_used_m - *kg_eff;
    st.line(std::string("GM as she floats = KM - KG") + (afloat.fsm_tm != 0.0 ? " (fluid)" : ""),
            fixed(*km_used_m) + " - " + fixed(*kg_eff), fixed(*gm_free_floating_m) + " m");
    set(st, "km_m", km_used_m);
    set(st, "km_exact_m", afloat.km_m);
    set(st, "gm_solid_m", gm_free_floating_m);
    set(st, "gm_free_floating_m", gm_free_floating_m);
    // The GM has been published by this point and stays so. loss_allowed_m is not assigned on this
    // path, and that is what makes stage_p_max skip in its turn.
    if (!question.gm_required_m) {
        // Without the requirement there is nothing to measure the GM against.
        st.skip("No GM required at the critical instant is stated, so no allowable loss.");
        return;
    }
    // Continuing the figures above, a GM of 0.700 m against a required 0.300 m leaves 0.400 m that
    // may be lost.
    loss_allowed_m = *gm_free_floating_m - *question.gm_required_m;
    st.line("Allowable loss = GM - GM required", fixed(*gm_free_floating_m) + " - " + fixed(*question.gm_required_m),
            fixed(*loss_allowed_m) + " m");
    // A loss of zero or less is still stored and published. stage_p_max needs the value to tell a
    // ship with no GM to spare from a question where no loss could be worked, and it words the two
    // cases differently.
    if (*loss_allowed_m <= 0) {
        st.note("The GM as she floats is already below the requirement: she cannot dock with any trim until it is "
                "improved.");
    }
    set(st, "gm_required_m", question.gm_required_m);
    set(st, "loss_of_gm_m", loss_allowed_m);
}

// ---------------------------------------------------------------------------
// Stage "p_max"

void DockSolver::stage_p_max()
{
    Stage& st = stage("p_max", "The greatest P she can stand",
                      "P = allowable loss x W / KM  (loss = P x KM / W rearranged; W the displacement afloat)");
    // Besides the missing figures this keeps a zero KM out of the division. It relies on
    // stage_allowable_loss having run first, since that stage sets both loss_allowed_m and
    // km_used_m.
    if (!loss_allowed_m || !afloat.displacement_t || *afloat.displacement_t == 0.0 || !km_used_m || *km_used_m == 0.0) {
        st.skip("No allowable loss, or no displacement.");
        return;
    }
    if (*loss_allowed_m <= 0.0) {
        // With no GM to spare she can stand no P at all: no trim is published
        // beside the verdict that she cannot dock.
        st.skip("She has no GM to spare (allowable loss " + fixed(*loss_allowed_m) +
                " m), so she can stand no P: she cannot dock with any trim.");
        return;
    }
    // With a loss of 0.400 m, W of 6000 t and KM of 8.000 m, P = 0.400 x 6000 / 8.000 = 300 t.
    // This unrounded figure is the one carried on; the rounding below concerns the printed line.
    p_force_t = *loss_allowed_m * *afloat.displacement_t / *km_used_m;
    // W / KM is the number of tonnes P moves for each metre of loss. At 6000 / 8 = 750, an error
    // of 0.0005 m in the printed loss already shifts P by 0.375 t, so the decimals shown for the
    // loss depend on this factor.
    const int loss_decimals = factor_decimals(*afloat.displacement_t / *km_used_m, 2, 3);
    // The lambda repeats the formula on the operands as they are shown. Its value and decimals
    // pairs must match those in the text calls below, or the printed operands would not be the
    // ones the printed result was checked with.
    const PrintedLine p_terms = printed_line(
        [&](const Shown& p) {
            return p(*loss_allowed_m, loss_decimals) * p(*afloat.displacement_t, 1) / p(*km_used_m, 3);
        },
        *p_force_t, 2, 1, false);
    st.line("P = loss x W / KM",
            p_terms.operands.text(*loss_allowed_m, loss_decimals) + " x " +
                p_terms.operands.text(*afloat.displacement_t, 1) + " / " + p_terms.operands.text(*km_used_m, 3),
            p_terms.result + " t");
    // The refined pass starts from the first P, so it has to follow the constant KM working. It
    // may replace p_force_t or clear it, which is why the figure is published only afterwards.
    if (rule_used == "refined") {
        refinement_pass(st);
    }
    set(st, "p_force_t", p_force_t);
}

// Re-enters the book at W - P and works the loss and P once more on the KM found there. The
// displacement, the effective KG, the required GM and p_force_t are dereferenced without a test:
// stage_p_max calls this only with a positive allowable loss, which cannot exist unless they were
// known.
void DockSolver::refinement_pass(Stage& st)
{
    double first = *p_force_t;
    // W less the first P: 6000 - 300 = 5700 t is the displacement the book is entered with.
    double w_ci = *afloat.displacement_t - first;
    // A first pass figure stated in the question is only shown beside the solver's own. The
    // working below goes on from the solver's value.
    if (question.p_first_pass_t) {
        st.line("First pass P as printed", "",
                fixed(*question.p_first_pass_t, 1) + " t (the solver's " + fixed(first, 2) + " t)");
    }
    // Without a book the method leaves before any member is changed, so the P, KM and loss of the
    // first pass remain in force for the later stages.
    const Ship* b = book(&st);
    if (!b) {
        st.note("The refined pass needs the book, which is not available; the first pass stands.");
        return;
    }
    Hydrostatics h = b->at_displacement(w_ci, question.water);
    st.read(h, "the book re-entered at W - P for the refined KM");
    at_ci.emplace("first pass, at the critical instant", question.water);
    at_ci->fill(h);
    // The KG is the one of the afloat condition, so its free surface correction is still formed on
    // W and not on W - P. Only the KM differs between the two passes.
    double kg_eff = *afloat.kg_eff();
    // Takes the printed KM, then the interpolated one, then the KM of the first pass when the book
    // gives none, in which case the second pass repeats the first.
    double km_refined = at_ci->km_printed_m ? *at_ci->km_printed_m : at_ci->km_m.value_or(*km_used_m);
    double gm_refined = km_refined - kg_eff;
    double loss_refined = gm_refined - *question.gm_required_m;
    // With a KM of 8.100 m re-read at 5700 t and the KG of 7.300 m, the GM is 0.800 m, the loss
    // 0.500 m and P = 0.500 x 6000 / 8.100 = 370.4 t. The floor at zero keeps a negative loss from
    // giving a negative P.
    double p_refined = checked_div(std::max(loss_refined, 0.0) * *afloat.displacement_t, km_refined);
    const PrintedLine difference = printed_line(
        [&](const Shown& p) { return p(*afloat.displacement_t, 1) - p(first, 2); }, w_ci, 1);
    st.line("W - P", difference.operands.text(*afloat.displacement_t, 1) + " - " + difference.operands.text(first, 2),
            difference.result + " t, draught " + fmt(h.tmd_m) + " m");
    st.line("KM re-read there", "", fixed(km_refined) + " m (" + at_ci->km_source + ")");
    st.line("GM on the refined KM", fixed(km_refined) + " - " + fixed(kg_eff), fixed(gm_refined) + " m");
    st.line("Allowable loss", fixed(gm_refined) + " - " + fixed(*question.gm_required_m), fixed(loss_refined) + " m");
    const PrintedLine refined_terms = printed_line(
        [&](const Shown& p) {
            return std::max(p(loss_refined, 3), 0.0) * p(*afloat.displacement_t, 1) / p(km_refined, 3);
        },
        p_refined, 2);
    st.line("P = loss x W / KM_refined (W still the initial displacement)",
            refined_terms.operands.text(loss_refined, 3) + " x " +
                refined_terms.operands.text(*afloat.displacement_t, 1) + " / " +
                refined_terms.operands.text(km_refined, 3),
            refined_terms.result + " t");
    st.note("One iteration, as the source works it. The theory text recommends the constant KM for the exam because "
            "it errs on the side of safety.");
    set(st, "p_first_pass_t", first);
    set(st, "displacement_at_ci_t", w_ci);
    set(st, "draught_at_ci_m", h.tmd_m);
    set(st, "km_at_ci_m", km_refined);
    set(st, "gm_solid_m", gm_refined);
    set(st, "gm_free_floating_m", gm_free_floating_m);
    set(st, "loss_of_gm_m", loss_refined);
    // The members are replaced only now, since km_used_m serves as a fallback above.
    // gm_free_floating_m is left alone and still holds the GM as she floats.
    p_force_t = p_refined;
    km_used_m = km_refined;
    loss_allowed_m = loss_refined;
    // P is cleared rather than left at zero, so that stage_max_trim skips instead of publishing a
    // maximum trim of 0 cm.
    if (loss_refined <= 0.0) {
        st.note("On the refined KM she has no GM to spare: she cannot dock with any trim.");
        p_force_t.reset();
    }
}

// ---------------------------------------------------------------------------
// Stage "max_trim"

void DockSolver::stage_max_trim()
{
    Stage& st = stage("max_trim", "The maximum trim she may enter with",
                      "trim_cm = P x LCF / MCTC  (P = MCTC x trim / LCF rearranged)");
    // The maximum trim is a stern trim by definition: she lands aft first, so
    // P acts at the LCF from the AP whatever her present trim.
    std::optional<double> arm = afloat.lcf_foap_m;
    // MCTC is the divisor, and a lever of nearly zero would give no trim whatever the P, so both
    // are turned away along with the missing figures.
    if (!p_force_t || !afloat.mctc_tm_per_cm || *afloat.mctc_tm_per_cm == 0.0 || !arm || std::abs(*arm) < TINY) {
        st.skip("P, MCTC and LCF are all needed.");
        return;
    }
    lever_words = "LCF from the AP = " + fixed(*arm) + " m (she lands aft first, where P acts)";
    lever_m = arm;
    // Tonnes times metres over tonne-metres per centimetre gives centimetres: 300 t x 60 m / 150 =
    // 120 cm, or 1.20 m.
    max_trim_cm = *p_force_t * *arm / *afloat.mctc_tm_per_cm;
    st.line("Lever", "", lever_words);
    const PrintedLine trim_terms = printed_line(
        [&](const Shown& p) { return p(*p_force_t, 2) * p(*arm, 3) / p(*afloat.mctc_tm_per_cm, 2); }, *max_trim_cm, 2,
        1, false);
    st.line("trim = P x lever / MCTC",
            trim_terms.operands.text(*p_force_t, 2) + " x " + trim_terms.operands.text(*arm, 3) + " / " +
                trim_terms.operands.text(*afloat.mctc_tm_per_cm, 2),
            trim_terms.result + " cm = " + fixed(*max_trim_cm / 100.0) + " m by the stern");
    st.note("Quote it in words: the maximum trim by the stern. A ship enters dock stern trimmed and lands aft first.");
    // This adds a remark only and the maximum is still published. stage_transfer deals with the
    // head trim by setting the ballast to zero.
    if (afloat.trim_cm && *afloat.trim_cm < 0) {
        st.note("She trims by the head as she floats; she must be brought by the stern before she enters.");
    }
    set(st, "max_trim_cm", max_trim_cm);
    set(st, "max_trim_m", *max_trim_cm / 100.0);
    set(st, "trim_direction", Json("by the stern"));
}

// ---------------------------------------------------------------------------
// Stage "transfer"

void DockSolver::stage_transfer()
{
    bool maxtrim = question.mode() == Mode::max_trim;
    Stage& st = stage("transfer", "Ballast transfer to bring her to the trim",
                      "change of trim = present trim - trim allowed;  w = COT_cm x MCTC / d,  d the distance between "
                      "the tank centroids",
                      maxtrim);
    // The trim worked by stage_max_trim comes before one required by the question, so that stage
    // has to run first. Both targets are held in centimetres here, though the question states its
    // own in metres.
    std::optional<double> target = max_trim_cm;
    if (!target && question.required_trim_m) {
        target = *question.required_trim_m * 100.0;
    }
    std::optional<double> present = afloat.trim_cm;
    if (!present && question.trim_given_m) {
        present = *question.trim_given_m * 100.0;
    }
    if (!target || !present) {
        st.skip("Both the present trim and the trim to reach are needed.");
        return;
    }
    if (!afloat.mctc_tm_per_cm || *afloat.mctc_tm_per_cm == 0.0) {
        st.skip("No MCTC to size the transfer with.");
        return;
    }
    // Trims are positive by the stern, so a positive change means too much stern trim: 150 cm
    // present against 120 cm allowed gives 30 cm to take off.
    double change = *present - *target;
    st.line("Present trim", "", fixed(*present, 1) + " cm " + direction_words(*present / 100.0));
    // A required trim by the head (or none) is worded as what it is.
    bool stern_target = maxtrim || *target / 100.0 >= 0.0005;
    st.line("Trim to reach", "",
            fixed(*target, 1) + " cm " +
                (stern_target ? std::string("by the stern") : direction_words(*target / 100.0)));
    st.line("Change of trim = present - allowed", fixed(*present, 2) + " - " + fixed(*target, 2),
            signed_fixed(change, 2) + " cm");
    set(st, "change_of_trim_cm", change);
    set(st, "change_of_trim_m", change / 100.0);
    // This test stands before the next one because a head trim is negative and would pass as being
    // within the maximum, hiding the advice to bring her by the stern.
    if (maxtrim && *present / 100.0 <= -0.0005) {
        // A head trim is not reduced by moving weight forward: she must be
        // brought by the stern first, which the maximum does not size.
        st.note("She is trimmed by the head: bring her by the stern before she enters dock; no transfer to reduce a "
                "stern trim is needed.");
        set(st, "ballast_to_transfer_t", 0.0);
        return;
    }
    // A maximum is a ceiling, so any smaller trim is good enough and the test is one-sided. A
    // required trim has to be met from either side, hence the absolute value in the test after
    // this one.
    if (maxtrim && change <= TINY) {
        st.note("The present trim is within the maximum; no transfer is needed.");
        set(st, "ballast_to_transfer_t", 0.0);
        return;
    }
    if (std::abs(change) <= TINY) {
        st.note("She is already at the required trim; no transfer is needed.");
        set(st, "ballast_to_transfer_t", 0.0);
        return;
    }
    std::string after;
    std::string fore;
    double d = 0.0;
    // On failure the helper has already marked the stage as skipped with its reason, so nothing
    // more is recorded here.
    if (!transfer_tanks(st, after, fore, d)) {
        return;
    }
    // A stern trim to reduce moves the weight forward; one to increase (or a
    // head trim to take out) moves it aft, from the forward tank.
    bool forward = change >= 0;
    // The size is worked from the absolute change, and the direction is carried separately by the
    // sign: 30 cm x 150 / 100 m = 45 t.
    double w_t = std::abs(change) * *afloat.mctc_tm_per_cm / d;
    const int cot_decimals = factor_decimals(*afloat.mctc_tm_per_cm / d, 2, 2);
    const int mctc_decimals = factor_decimals(std::abs(change) / d, 2, 2);
    const PrintedLine w_terms = printed_line(
        [&](const Shown& p) {
            return p(std::abs(change), cot_decimals) * p(*afloat.mctc_tm_per_cm, mctc_decimals) / p(d, 3);
        },
        w_t, 2, 1, false);
    st.line("w = COT_cm x MCTC / d",
            w_terms.operands.text(std::abs(change), cot_decimals) + " x " +
                w_terms.operands.text(*afloat.mctc_tm_per_cm, mctc_decimals) + " / " + w_terms.operands.text(d, 3),
            w_terms.result + " t");
    // The helper returns the tanks by position, after and fore. They become source and destination
    // only here, according to whether the stern trim must fall or grow.
    const std::string& source = forward ? after : fore;
    const std::string& destination = forward ? fore : after;
    std::string direction = peak_label(source) + " to " + peak_label(destination);
    st.line("Direction", "",
            std::string(forward ? "the stern trim must reduce, so the weight moves forward"
                                : "the stern trim must increase, so the weight moves aft") +
                ": transfer from the " + peak_label(source) + " to the " + peak_label(destination));
    set(st, "ballast_to_transfer_t", w_t);
    set(st, "transfer_lever_m", d);
    set(st, "transfer_direction", Json(direction));
    set(st, "transfer_from", Json(source));
    set(st, "transfer_to", Json(destination));
    set(st, "trim_after_transfer_cm", *target);
    set(st, "trim_after_transfer_m", *target / 100.0);
}

/// The pair of tanks and the distance between them: the question's, else the
/// book's peaks. Gives false (the stage skipped) when there is none.
bool DockSolver::transfer_tanks(Stage& st, std::string& after, std::string& fore, double& distance)
{
    // Only tanks with a stated lever can be placed along the ship, so the others are left out of
    // the pair and at most lend their names further down.
    std::vector<Tank> known;
    for (const auto& t : question.tanks) {
        if (t.lcg_foap_m) {
            known.push_back(t);
        }
    }
    std::string source = "the question";
    // A stated distance is enough to size the transfer, so the book is consulted only when that is
    // missing too. A single stated tank with a lever is then replaced by the book's pair, not
    // matched with one of its peaks.
    if (known.size() < 2 && !question.tank_distance_m) {
        auto peaks = book_peaks(ship());
        if (!peaks) {
            st.skip("No pair of tanks to transfer between, in the question or the book.");
            return false;
        }
        known = {peaks->first, peaks->second};
        source = "the book's tank table";
        st.note("No tanks stated; the " + peaks->first.name + " and " + peaks->second.name +
                " of the book are assumed.");
    }
    if (known.size() >= 2) {
        std::vector<Tank> pair(known.begin(), known.begin() + 2);
        // Sorting by the lever from the AP puts the after tank first whatever order the question
        // lists them in, so the distance is not negative: levers of 95 and 5 m give 90 m. With
        // more than two tanks the first two stated are used.
        std::stable_sort(pair.begin(), pair.end(),
                         [](const Tank& a, const Tank& b) { return *a.lcg_foap_m < *b.lcg_foap_m; });
        double d_calc = *pair[1].lcg_foap_m - *pair[0].lcg_foap_m;
        st.line("Distance between the tanks", fixed(*pair[1].lcg_foap_m) + " - " + fixed(*pair[0].lcg_foap_m),
                fixed(d_calc) + " m (levers from " + source + ")");
        distance = d_calc;
        // The stated distance is used in either branch. The tolerance of 0.01 m only decides
        // whether the difference deserves a note, so 90.005 against 90.000 passes without one.
        if (question.tank_distance_m && std::abs(*question.tank_distance_m - d_calc) > 0.01) {
            distance = *question.tank_distance_m;
            st.note("The question states " + fixed(distance) + " m between the tanks, which is used.");
        } else if (question.tank_distance_m) {
            distance = *question.tank_distance_m;
        }
        after = pair[0].name;
        fore = pair[1].name;
    } else {
        // There are no two levers to sort by here, so the order of listing decides: the first tank
        // is taken as the after one and the second as the fore one.
        after = !question.tanks.empty() ? question.tanks[0].name : "after peak";
        fore = question.tanks.size() > 1 ? question.tanks[1].name : "fore peak";
        distance = *question.tank_distance_m;
        st.line("Distance between the tanks", "", fixed(distance) + " m (stated)");
    }
    // The distance is the divisor of the weight to transfer, so a zero has to stop the stage
    // before stage_transfer divides by it.
    if (std::abs(distance) < TINY) {
        st.skip("The tanks are no distance apart, so no transfer can change the trim.");
        return false;
    }
    return true;
}

} // namespace stability::problems::docking
