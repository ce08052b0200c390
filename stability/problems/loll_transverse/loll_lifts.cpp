// Weights handled across the ship: the critical instant of a derrick
// operation and the GM a permitted list demands, the list during one lift
// (or the grabs swung out together). The transfer between double-bottom
// tanks is in loll_dbtransfer.cpp.

#include "stability/problems/loll_transverse/loll_solver.h"

#include "stability/errors.h"
#include "stability/figures/loll.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/loll_transverse/loll_helpers.h"
#include "stability/results.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::loll {
namespace {

// Said only on a discharge, by limit_moment_back and derrick_condition. The rise there is w x
// (derrick Kg - stowed Kg) / W, so putting 0 in place of a stowed Kg of 5 m with the derrick head
// at 25 m works with a lever of 25 m, not 20 m.
const char* const NO_STOWED_KG =
    "No stowed Kg (stow_kg_m) stated; 0 (the keel) assumed, which overstates the rise of G";

// The limit a permitted list sets during a lift: the Kg of the weight where
// it is stowed, which the moments about the keel take off or put back.
constexpr given::Need STOW_NEEDS[] = {{{&figures::loll_stow_kg, &figures::loll_stow_kg_lifted}}};
constexpr given::Route STOW = {"the GM a permitted list demands during a lift", STOW_NEEDS};
// Thrown by solve_limit alone. A single lift in solve_derrick can fall back on the stow's
// distance, and the grabs have a sentence of their own.
const char* const NO_QUAY =
    "The quay's distance from the centreline (quay_tcg_m) is not stated: the listing moment of the lift cannot be "
    "formed without it.";

// Whether `angle` lies past the deck-edge angle `dei` (none known: never).
bool past_deck_edge(std::optional<double> dei, double angle)
{
    // True implies that `dei` holds a value, and callers count on it: they dereference `*dei` only
    // after this has said yes. The sign of the angle does not matter.
    return dei && std::fabs(angle) > *dei + DECK_EDGE_SLACK_DEG;
}

}  // namespace

// Shared by the lift, the grabs, the stowed condition and the tank transfer. The callers must stop
// before taking the arctangent: with GG_H 0.1 m and GM -0.2 m it would give about -26.6 degrees,
// which reads like a list to the other side. `where` falls in mid-sentence, so it must be a phrase
// such as "during the lift".
std::string no_positive_gm(const std::string& where, double gm)
{
    return "She has no positive GM " + where + " (" + sfx(gm, 4) +
           " m): she would loll rather than list, so tan(heel) = GG_H / GM gives no angle of heel.";
}

// Returns the label, the displacement, the listing moment and the rows that lead back to the
// initial condition. The weights of the rows add up to the displacement at the instant less the
// initial one, with a weight taken out of its stow entered as negative. A new case must keep that
// sum, or limit_moment_back divides a moment by a displacement it does not belong to.
Phase LollSolver::phases() const
{
    // Nothing is refused here: an absent weight, distance or displacement counts as 0. solve_limit
    // therefore checks the displacement and the quay before it calls.
    const double w_l = question.lift_weight_t.value_or(0.0);
    const std::optional<double> kd = question.derrick_kg_m;
    const std::optional<double> stowed = question.stow_kg_m;
    // Levers counted positive towards the quay's side.
    const double quay = question.quay_m.value_or(0.0);
    // A stow on the side away from the quay is negative, so weights lying there reduce the moment
    // of the lift on the hook.
    const double stow = question.stow_tcg_m.value_or(0.0);
    const int lifts = question.lift_count;
    // She starting upright says nothing of where the lifts are stowed: it
    // is her initial list of nought, as when none is stated.
    const bool both_aboard = question.lift_sides;
    const double w0 = displacement_initial_t.value_or(0.0);
    if (question.discharging) {
        // n lifts discharged: either the last one goes out with the others
        // already ashore, or the outboard one with the others still on deck
        // the same side. Two lifts keep the wording of the pair.
        const double others = (lifts - 1) * w_l;
        // Having every lift still aboard overrides the outboard-first order, and the case then
        // falls to the branch below. solve_limit repeats this test in stow_counts, so the two must
        // change together.
        if (lifts > 1 && question.outboard_first && !both_aboard) {
            const std::string label = lifts == 2 ? std::string("the second lift swung out over the quay, the first "
                                                               "already ashore")
                                                 : "the last of " + std::to_string(lifts) +
                                                       " lifts swung out over the quay, the others already ashore";
            // With three lifts of 50 t and 10000 t at the start, 100 t is ashore and W is 9900 t.
            // The rows are +50 t at the derrick head, -50 t and -100 t at the stow, which add up
            // to -100 t. The weights ashore no longer list her, so the stow's distance does not
            // enter the moment.
            return {label, w0 - others, w_l * quay, {{w_l, kd}, {-w_l, stowed}, {-others, stowed}}};
        }
        if (lifts > 1) {
            const std::string label =
                lifts == 2 ? std::string("the outboard lift swung out over the quay with the other still on deck the "
                                         "same side")
                           : "the outboard lift swung out over the quay with the other " + std::to_string(lifts - 1) +
                                 " still on deck the same side";
            // The others were aboard at the start and have not moved, so they need no row, but
            // they do add to the moment. Two lifts of 40 t with the quay at 15 m and the stow at 5
            // m give 40 x 15 + 40 x 5 = 800 t m.
            return {label, w0, w_l * quay + others * stow, {{w_l, kd}, {-w_l, stowed}}};
        }
        // The two weights cancel, leaving the displacement as it was. Their moments do not: w x
        // (derrick Kg - stowed Kg) remains.
        return {"the weight swung out at the derrick head, about to be landed", w0, w_l * quay,
                {{w_l, kd}, {-w_l, stowed}}};
    }
    // These are the figures the branch for more than two lifts would give with n = 2; only the
    // wording of the label differs.
    if (lifts == 2) {
        return {"picking up the second lift with the first stowed", w0 + 2.0 * w_l, w_l * quay + w_l * stow,
                {{w_l, kd}, {w_l, stowed}}};
    }
    if (lifts > 2) {
        // The last lift picked up with every other one already stowed: the
        // rows carry all n lifts, so they agree with the displacement.
        const double others = (lifts - 1) * w_l;
        // Three lifts of 30 t with the quay at 12 m and the stow at 4 m give 30 x 12 + 60 x 4 =
        // 600 t m, at 90 t above the initial displacement.
        return {"picking up the last of " + std::to_string(lifts) + " lifts with the others stowed",
                w0 + lifts * w_l, w_l * quay + others * stow, {{w_l, kd}, {others, stowed}}};
    }
    // Nothing is stowed yet at this instant, so there is no row for the stow and its Kg does not
    // affect the limit.
    return {"the weight first picked up at the derrick head", w0 + w_l, w_l * quay, {{w_l, kd}}};
}

namespace {

// The permitted list whose GM leaves no KG above the keel.
std::string keel_limit_sentence(double permitted_deg, double gm_needed_m, double km_m)
{
    return "A permitted list of " + gx(permitted_deg) + " degrees demands a GM of " + fx(gm_needed_m, 4) +
           " m, at least her KM of " + fx(km_m, 4) +
           " m: the KG it allows lies at or below the keel, so no loading keeps her within it.";
}

}  // namespace

// Works backwards from the permitted list: the GM it demands at the critical displacement, the KG
// that leaves under KM, then the moments of the lift taken off to reach the greatest initial KG.
// Results are published only after the last test that can end the work, so a skipped stage leaves
// no partial set in `out`.
void LollSolver::solve_limit()
{
    programme = "the GM a permitted list demands";
    Stage& s = open("critical", "The critical instant and the GM it demands",
                    "GM required = listing moment / (W x tan(list));  KG at that instant = KM - GM, with KM read AT "
                    "THAT displacement");
    // The initial displacement is also the divisor of the maximum initial KG further down, so
    // nothing can be worked without it.
    if (!displacement_initial_t) {
        s.skip("The initial condition cannot be established.");
        return;
    }
    if (!question.quay_m) {
        throw ValueError(NO_QUAY);
    }
    // The stow's Kg may stand among the question's own figures or in its lift block, so both are
    // searched.
    given::require_in_any({&question.stated, &question.lift}, STOW);
    // The stow's distance off the centreline counts where a lift is stowed
    // while the one the answer turns on is on the hook.
    const bool stow_counts = !question.discharging ||
                             (question.lift_count > 1 && !(question.outboard_first && !question.lift_sides));
    // On loading, the distance counts even for a single lift: it does not enter the critical
    // moment, but limit_stowed uses it for the list once the weight is stowed.
    if (stow_counts && !question.stow_tcg_m) {
        s.note("The stow's distance off the centreline (stow_tcg_m) is not stated: the weight is taken to stow on "
               "the centreline, 0 m assumed.");
    }
    if (!given::meets(question.stated, {{&figures::loll_lift_count, &figures::loll_lifts}}) &&
        !given::meets(question.lift, {{&figures::loll_lift_count}})) {
        s.note("The number of lifts (n_lifts) is not stated: a single lift is assumed.");
    }
    if (question.list_initial_deg && *question.list_initial_deg != 0.0) {
        // Her initial list comes of a moment her GM gives, and her GM is what
        // is sought: the demand is worked for the lift's moment from upright.
        s.note("The initial list of " + gx(*question.list_initial_deg) +
               " degrees stated is not used: the GM the permitted list demands is worked for the lift's moment "
               "alone, from upright.");
    }
    // The moment can come out negative. One lift of 40 t at 15 m with two more stowed 20 m off on
    // the other side gives 600 - 1600 = -1000 t m, and the GM is then worked for 1000 t m.
    const Phase ph = phases();
    const double w_c = ph.displacement_t;
    // The GM a permitted list demands holds to either side.
    const double mt = std::fabs(ph.moment_tm);
    s.line("Critical instant", "", ph.label);
    s.line("Displacement at that instant", "", fx(w_c, 1) + " t");
    s.line("Maximum listing moment", "", fx(mt, 1) + " t m");
    // W divides the moment both in the GM required and in GG_H. Writing the test as a negation
    // turns away a NaN as well as nought and negative values.
    if (!(w_c > 0.0)) {
        throw ValueError("The displacement at the critical instant works out at " + sentence_figure(w_c, 1) +
                         " t, so there is no ship to work: check the lift weight and the displacement.");
    }
    // KM changes with displacement, so it is read afresh at the critical one. The initial KM
    // serves only for the minimum initial GM.
    const Metacentre m = hull->metacentre(w_c);
    if (!m.km_m) {
        s.skip("KM cannot be read at the critical displacement.");
        return;
    }
    s.line("KM at the critical instant", m.how, fmx(m.km_m) + " m");
    // The permitted list is read without a test, so it must be set before this stage is run.
    const double permitted = *question.max_list_deg;
    const double tan_permitted = tan_deg(permitted);
    // A permitted list of nought would divide the moment by nought and demand an infinite GM.
    if (!(std::fabs(tan_permitted) > 1e-12)) {
        s.skip("A permitted list of " + gx(permitted) +
               " degrees allows no listing moment at all, so no GM can keep her to it while the weight is swung "
               "out.");
        return;
    }
    // A moment of 1000 t m at 10000 t with 5 degrees permitted gives 1000 / (10000 x 0.08749) =
    // 1.143 m.
    const double gm_req = mt / (w_c * tan_permitted);
    // The lambda restates the formula of gm_req in terms of the operands as shown. The formula,
    // the decimals given to p() and those given to text() below have to be changed together.
    const PrintedLine quotient = printed_line(
        [&](const Shown& p) { return p(mt, 1) / (p(w_c, 1) * tan_deg(permitted)); }, gm_req, 4);
    s.line("GM required = moment / (W x tan(list))",
           quotient.operands.text(mt, 1) + " / (" + quotient.operands.text(w_c, 1) + " x tan " + gx(permitted) + ")",
           quotient.result + " m");
    const double kg_c = *m.km_m - gm_req;
    // With KM 8.0 m and a GM of 8.5 m demanded, KG would be -0.5 m, below the keel. The sentence
    // takes the place of an answer.
    if (!(kg_c > 0.0)) {
        s.skip(keel_limit_sentence(permitted, gm_req, *m.km_m));
        return;
    }
    const int dp = hull->carried_decimals;
    // The rounding carries through to the answer. A KG of 7.2468 m carried at two decimals is 7.25
    // m, which at 10000 t makes the moment 72500 t m instead of 72468 t m. The unrounded kg_c is
    // the one published.
    const double kg_p = round_half_up(kg_c, dp);
    // The moments below carry KG at the table's decimals; the line says so
    // when that is not the figure it shows.
    s.line("Maximum KG at that instant = KM - GM", fx(*m.km_m, 5) + " - " + fx(gm_req, 5),
           std::fabs(kg_p - kg_c) > 1e-12 ? carried_figure_text(kg_c, 3, kg_p, "m") : fx(kg_c, 4) + " m");

    const double total = limit_moment_back(s, ph, w_c, kg_p, dp);
    s.line("Moment before the operation began", "", fx(total, 1) + " t m");
    // The rows have taken the operation out of the moment, so what is left belongs to the initial
    // displacement, not to the critical one.
    const double kg0_max = total / *displacement_initial_t;
    if (!(kg0_max > 0.0)) {
        s.skip("Maximum initial KG = " + fx(total, 1) + " / " + fx(*displacement_initial_t, 1) + " = " +
               fx(kg0_max, 4) + " m, at or below the keel: no loading keeps her within a permitted list of " +
               gx(permitted) + " degrees.");
        return;
    }
    s.line("Maximum initial KG = moment / W", fx(total, 1) + " / " + fx(*displacement_initial_t, 1),
           fx(kg0_max, 4) + " m");
    std::optional<double> gm0_min;
    // The limit on KG stands without an initial KM. Only the minimum GM drawn from it is then left
    // empty.
    if (metacentre_initial.km_m) {
        gm0_min = *metacentre_initial.km_m - kg0_max;
        const PrintedLine difference = printed_line(
            [&](const Shown& p) { return p(*metacentre_initial.km_m, 4) - p(kg0_max, 4); }, *gm0_min, 4);
        s.line("Minimum initial GM = KM - KG",
               difference.operands.text(*metacentre_initial.km_m, 4) + " - " + difference.operands.text(kg0_max, 4),
               difference.result + " m");
        s.note("KM is read TWICE: once at the critical displacement and once at the initial one. Carrying a single KM "
               "through is the error the markers name most often in this question.");
    }
    // GG_H divided by the GM required is the tangent of the permitted list, a quick check on the
    // two published figures.
    const double ggh = mt / w_c;
    s.line("GG_H at the critical instant = moment / W", fx(mt, 1) + " / " + fx(w_c, 1), fx(ggh, 4) + " m");
    results::put(out, {"gg_h_at_lift_m", "gg_h_m", "ggh_m"}, ggh);

    const double w_l = question.lift_weight_t.value_or(0.0);
    // Carries the limiting KG forward to the loaded ship and publishes its own results. On a
    // discharge it does nothing.
    limit_stowed(s, w_l, kg0_max);
    std::optional<double> rise;
    // A weight counts at the derrick head as soon as it is lifted. With 50 t, a derrick Kg of 25
    // m, a stowed Kg of 5 m and 10000 t, G rises 50 x 20 / 10000 = 0.1 m. Both heights must be
    // stated; no assumed 0 is used here.
    if (question.discharging && question.stow_kg_m && question.derrick_kg_m) {
        rise = w_l * (*question.derrick_kg_m - *question.stow_kg_m) / w_c;
        const PrintedLine quotient = printed_line(
            [&](const Shown& p) { return w_l * (*question.derrick_kg_m - *question.stow_kg_m) / p(w_c, 1); }, *rise, 4);
        s.line("Rise of G on lifting = w x d / W",
               gx(w_l) + " x (" + gx(*question.derrick_kg_m) + " - " + gx(*question.stow_kg_m) + ") / " +
                   quotient.operands.text(w_c, 1),
               quotient.result + " m");
    }

    results::put(out, "critical_instant", ph.label);
    results::put(
        out, {"displacement_at_critical_t", "displacement_at_critical_instant_t", "displacement_critical_instant_t"},
        w_c);
    results::put(out, "volume_at_critical_m3", m.volume_m3);
    results::put(out, "draught_at_critical_m", m.draught_m);
    // The plain name km_m carries the KM at the critical instant, while kg_m below carries the
    // greatest initial KG. Their difference is therefore not the GM published here.
    results::put(out, {"km_m", "km_at_critical_m", "km_critical_instant_m", "km_at_critical_instant_m"}, m.km_m);
    results::put(out, "km_initial_m", metacentre_initial.km_m);
    results::put(out,
                 {"gm_at_lift_m", "min_gm_at_lift_m", "gm_required_at_lift_m", "gm_critical_instant_m",
                  "gm_at_critical_instant_m", "required_gm_m", "gm_at_limit_m"},
                 gm_req);
    results::put(out, {"kg_at_lift_m", "max_kg_at_lift_m", "kg_at_critical_instant_m", "kg_critical_instant_m"}, kg_c);
    results::put(out, {"total_moments_tm", "total_moment_tm"}, total);
    results::put(out, {"kg_initial_max_m", "max_initial_kg_m", "max_allowable_kg_m", "kg_m"}, kg0_max);
    results::put(out, {"min_initial_gm_m", "gm_initial_required_m"}, gm0_min);
    results::put(out,
                 {"max_listing_moment_tm", "max_heeling_moment_tm", "max_moment_tm", "transverse_moment_tm",
                  "listing_moment_tm"},
                 mt);
    results::put(out, "rise_of_g_m", rise);
    results::put(out, "limit_sense", std::string("minimum"));
    results::put(out, "displacement_t", *displacement_initial_t);
    // Comes after the put of gm0_min because it takes over gm_initial_required_m. With the rise
    // known, that name holds the GM demanded plus the rise, for example 1.143 + 0.1 = 1.243 m.
    // min_initial_gm_m keeps the KM - KG figure and uses the sum only when no initial KM was read.
    if (rise) {
        results::put(out, "gm_initial_required_m", gm_req + *rise);
        results::put(out, "min_initial_gm_m", gm0_min ? *gm0_min : gm_req + *rise);
    }
}

// Undoes the operation row by row and returns the moment about the keel before it began. With
// 10000 t at a KG of 7.25 m the moment is 72500 t m; taking off 50 t at 25 m and putting back 50 t
// at 5 m leaves 72500 - 1250 + 250 = 71500 t m, a KG of 7.15 m.
double LollSolver::limit_moment_back(Stage& s, const Phase& ph, double w_c, double kg_p, int dp)
{
    double total = w_c * kg_p;
    s.line("Total moment about the keel at that instant", fx(w_c, 1) + " x " + fx(kg_p, dp), fx(total, 1) + " t m");
    bool kg_missing = false;
    for (const auto& [weight, kg] : ph.rows) {
        // A row without a Kg takes nothing off the moment, though its weight is still part of the
        // displacement. The flag gathers over the rows so that one note covers them.
        const double moment = weight * kg.value_or(0.0);
        kg_missing = kg_missing || !kg;
        total -= moment;
        // A negative weight has left its stow, so subtracting its negative moment adds it back.
        // The wording turns with the sign, and the figure shown is the change made to the total.
        const std::string row = weight < 0.0 ? "  put back " + fx(-weight, 1) + " t at Kg " + fmx(kg, 2) + " m"
                                              : "  less " + sfx(weight, 1) + " t at Kg " + fmx(kg, 2) + " m";
        s.line(row, "", sfx(-moment, 1) + " t m");
    }
    if (kg_missing) {
        s.note(question.discharging ? NO_STOWED_KG : "No stowed Kg stated; 0 taken for the lifts already stowed.");
    }
    return total;
}

// Starts from the greatest initial KG and adds all the lifts at their stowed Kg. With 10000 t at
// 7.15 m and 50 t stowed at 5 m, KG is (71500 + 250) / 10050 = 7.1393 m.
void LollSolver::limit_stowed(Stage& s, double w_l, double kg0_max)
{
    // A stow with no distance off the centreline stated is on it, as one stated as nought.
    if (!question.discharging && question.stow_kg_m) {
        const double stow_tcg = question.stow_tcg_m.value_or(0.0);
        const double nw = question.lift_count * w_l;
        const double w_f = *displacement_initial_t + nw;
        const double kg_f = (*displacement_initial_t * kg0_max + nw * *question.stow_kg_m) / w_f;
        // The weight and its Kg are printed by gx, not at fixed decimals, so they stay outside
        // p().
        const PrintedLine terms = printed_line(
            [&](const Shown& p) {
                return (p(*displacement_initial_t, 1) * p(kg0_max, 4) + nw * *question.stow_kg_m) / p(w_f, 1);
            },
            kg_f, 4);
        s.line("KG when the weight is stowed",
               "(" + terms.operands.text(*displacement_initial_t, 1) + " x " + terms.operands.text(kg0_max, 4) + " + " +
                   gx(nw) + " x " + gx(*question.stow_kg_m) + ") / " + terms.operands.text(w_f, 1),
               terms.result + " m");
        // The KG line above stands in the working either way, but without a KM at this
        // displacement none of the final figures is published.
        const Metacentre m_f = hull->metacentre(w_f);
        if (m_f.km_m) {
            const double gm_f = *m_f.km_m - kg_f;
            s.line("GM when stowed", fx(*m_f.km_m, 3) + " - " + fx(kg_f, 4), fx(gm_f, 4) + " m");
            results::put(out, {"kg_final_m", "kg_after_m"}, kg_f);
            results::put(out, "gm_final_m", gm_f);
            // Both names of W after the operation, replacing the condition before it.
            results::put(out, "displacement_final_t", w_f);
            results::put(out, "final_displacement_t", w_f);
            results::put(out, "km_final_m", m_f.km_m);
            results::put(out, "draught_after_m", m_f.draught_m);
            // Only the list depends on a positive GM. The KG, GM and displacement above are
            // published even when she would loll.
            if (gm_f > 0.0) {
                // The size only, with no side. 50 t stowed 6 m off gives 300 t m; at 10050 t with
                // a GM of 1.0 m that is a list of 1.71 degrees.
                const double list = std::fabs(atan_deg(nw * stow_tcg / (w_f * gm_f)));
                s.line("List when stowed = atan(w d / (W GM))",
                       "atan(" + fx(nw * stow_tcg, 1) + " / (" + fx(w_f, 1) + " x " + fx(gm_f, 4) + "))",
                       fx(list, 2) + " degrees");
                if (const auto sentence = small_angle_sentence(list)) {
                    s.note(*sentence);
                }
                results::put(out, "list_final_deg", list);
            } else {
                s.note(no_positive_gm("once the weight is stowed", gm_f));
            }
        }
    }
}

// derrick_condition gives W, KG and KM with the weight on the hook, and the lift's own heel
// follows from them. derrick_prelist then combines that with a list she already had, and
// heeled_draught and lift_permitted_list work on from the result.
void LollSolver::solve_derrick()
{
    programme = "the list during the lift";
    Stage& s = open("lift", "The lift",
                    "the weight rises to the derrick head: GG_v = w x d / W;  GG_H = w x d / W athwartships;  "
                    "tan(list) = GG_H / GM");
    // grabs() reads the start condition without testing it again, so this test has to stay ahead
    // of the call below.
    if (!start.displacement_t || !start.km_m || !start.kg_fluid_m || !start.gm_m) {
        s.skip("The initial condition cannot be established.");
        return;
    }
    if (question.crane_count && *question.crane_count != 0.0) {
        grabs(s);
        return;
    }
    // The lift starts from the one condition the final stage formed: its
    // displacement, its KG with the free surfaces, its KM and GM.
    const double w0 = *start.displacement_t;
    const double kg0 = *start.kg_fluid_m;
    const double km0 = *start.km_m;
    const double gm_before = *start.gm_m;
    if (!question.quay_m && !question.stow_tcg_m) {
        throw ValueError("Neither the quay's distance from the centreline (quay_tcg_m) nor the stow's (stow_tcg_m) is "
                         "stated: the heeling moment of the lift cannot be formed without one of them.");
    }
    // The lift weight, and the derrick's Kg in derrick_condition, are read without a test and must
    // be set by now.
    const double w_l = *question.lift_weight_t;
    const LiftCondition lift = derrick_condition(s, w0, kg0, km0);
    const double w_lift = lift.displacement_t;
    const double kg_l = lift.kg_m;
    const double ggv = lift.ggv_m;
    const Metacentre& m = lift.metacentre;
    // Where no KM can be read at the new displacement, the initial KM stands in for it. On a
    // discharge the two are the same, since derrick_condition puts km0 there.
    const double km = m.km_m.value_or(km0);
    s.line("KM at that displacement", m.how, fmx(km) + " m");
    const double gm_during = km - kg_l;
    s.line("GM before the lift", fx(km0, 3) + " - " + fx(kg0, 3), fx(gm_before, 4) + " m");
    s.line("GM during the lift", fx(km, 3) + " - " + fx(kg_l, 4), fx(gm_during, 4) + " m");
    // The condition during the lift is the answer: its displacement, KG and
    // draught replace the final condition's under the final names.
    results::put(out, "displacement_t", w_lift);
    // Both names of W after the operation, replacing the condition before it.
    results::put(out, "displacement_final_t", w_lift);
    results::put(out, "final_displacement_t", w_lift);
    results::put(out, "km_m", km);
    results::put(out, "kg_lifted_m", kg_l);
    results::put(out, {"kg_final_m", "kg_m"}, kg_l);
    results::put(out, "ggv_m", ggv);
    results::put(out, {"gm_m", "gm_lifted_m"}, gm_during);
    results::put(out, "gm_before_lift_m", gm_before);
    results::put(out, "draught_m", m.draught_m);
    results::put(out, "draught_final_m", m.draught_m);
    // The condition is already published by this point. What drops out is everything that divides
    // by GM: the heel, its side and the heeled draught.
    if (!(gm_during > 0.0)) {
        s.note(no_positive_gm("during the lift", gm_during));
        return;
    }

    // The lever towards the quay's side: the quay's distance, else the
    // stow's; the moment to starboard turns it by the side.
    const double lever = question.quay_m ? *question.quay_m : *question.stow_tcg_m;
    const int lift_side = question.quay_side.value_or(STBD);
    const double moment = w_l * lever;
    const double ggh = moment / w_lift;
    // A size without a side: derrick_prelist works out the direction from the signed moment. A
    // moment of 1000 t m at 10000 t gives GG_H 0.1 m, and a GM of 0.8 m then makes the heel 7.13
    // degrees.
    const double heel = std::fabs(atan_deg(ggh / gm_during));
    // She lifts her deck edge out of the small-angle range at the condition
    // she has during the lift; past it no heel is published.
    const std::optional<double> d = m.draught_m ? m.draught_m : draught_initial_m;
    // Without a draught at the lift's displacement the initial draught is used. With no deck-edge
    // angle, no heel counts as past it.
    const std::optional<double> dei = hull->deck_edge_deg(d, w_lift);
    auto past_edge = [&](double angle) { return past_deck_edge(dei, angle); };
    s.line("Heeling moment = w x d", gx(w_l) + " x " + gx(lever), fx(moment, 1) + " t m");
    s.line("GG_H = moment / W", fx(moment, 1) + " / " + fx(w_lift, 1), fx(ggh, 4) + " m");
    const PrintedLine ratio = printed_line(
        [&](const Shown& p) { return std::fabs(atan_deg(p(ggh, 4) / p(gm_during, 4))); }, heel, 2);
    s.line("Heel = arctan(GG_H / GM)",
           "arctan(" + ratio.operands.text(ggh, 4) + " / " + ratio.operands.text(gm_during, 4) + ")",
           past_edge(heel) ? beyond_deck_edge_text(heel, *dei) : ratio.result + " degrees");
    // Past the small-angle limit the tangent rule is quoted with its sentence.
    if (const auto sentence = small_angle_sentence(heel); sentence && !past_edge(heel)) {
        s.note(*sentence);
    }
    // No side word: the side taken (starboard, or the side a signed TCG's
    // sign gives) is said either way.
    if ((!question.quay_side || question.quay_side_by_sign) && moment != 0.0) {
        s.note("Quay side not stated; " + side_word(static_cast<double>(lift_side)) + " assumed.");
    }
    // The heel she is published to lie at: with an initial list, the
    // resulting heel; else the lift's own.
    const bool listed = question.list_initial_deg && *question.list_initial_deg != 0.0;
    // Silent when she is said to be upright or when a list of 0 is stated, since nought is then
    // given and not assumed.
    if (!listed && !question.initially_upright &&
        !given::meets(question.stated, {{&figures::loll_initial_list, &figures::loll_list_signed}})) {
        s.note("No initial list (initial_list_deg) is stated: she is taken upright before the lift, 0 degrees "
               "assumed.");
    }
    // Runs before the deck-edge return below, because an opposite initial list can bring her back
    // inside an edge that the lift alone would pass.
    std::optional<double> lies_at =
        derrick_prelist(s, listed, w0, gm_before, w_lift, gm_during, moment, lift_side, dei);
    results::put(out, {"ggh_m", "gg_h_m"}, ggh);
    results::put(out, {"heeling_moment_tm", "listing_moment_tm"}, moment);
    // Past the deck edge neither the lift's heel nor a heeled draught is given, but the work on
    // the permitted list still goes ahead.
    if (past_edge(heel)) {
        lift_permitted_list(s, w_lift, ggv, km, gm_during, ggh, moment);
        return;
    }
    results::put(out, {"max_list_deg", "max_heel_deg", "list_deg"}, heel);
    if (!listed) {
        lies_at = heel;
    }

    // With an initial list, `lies_at` is empty if she had no positive GM before the lift or if the
    // resulting heel passes the deck edge. No heeled draught is then worked.
    heeled_draught(s, d, lies_at);
    lift_permitted_list(s, w_lift, ggv, km, gm_during, ggh, moment);
}

LiftCondition LollSolver::derrick_condition(Stage& s, double w0, double kg0, double km0)
{
    const double w_l = *question.lift_weight_t;
    const double kd = *question.derrick_kg_m;
    LiftCondition c;
    // References into `c`, so the assignments in both branches fill the result that is returned.
    double& w_lift = c.displacement_t;
    double& kg_l = c.kg_m;
    double& ggv = c.ggv_m;
    Metacentre& m = c.metacentre;
    if (question.discharging) {
        const double stowed = question.stow_kg_m.value_or(0.0);
        w_lift = w0;
        // The displacement stays as it was, so only the lift from stow to derrick head moves G: w
        // x (derrick Kg - stowed Kg) / W.
        ggv = w_l * (kd - stowed) / w_lift;
        kg_l = kg0 + ggv;
        s.line("GG_v = w x d / W", gx(w_l) + " x (" + gx(kd) + " - " + gx(stowed) + ") / " + fx(w_lift, 1),
               fx(ggv, 4) + " m");
        s.line("KG with the weight at the derrick head", fx(kg0, 3) + " + " + fx(ggv, 4), fx(kg_l, 4) + " m");
        s.note("Discharging: the weight is still on board at the critical instant, so the displacement does not "
               "change.");
        if (!question.stow_kg_m) {
            s.note(NO_STOWED_KG);
        }
        // The draught and the rest come from the initial reading, but KM is set to the one the
        // caller worked the GM before the lift with. The two GMs then differ by the rise of G
        // alone.
        m = metacentre_initial;
        m.km_m = km0;
    } else {
        w_lift = w0 + w_l;
        if (!(w_lift > 0.0)) {
            throw ValueError("The displacement with the weight aboard works out at " + sentence_figure(w_lift, 1) +
                             " t, so there is no ship to work.");
        }
        // Taking moments covers both the added weight and its height. 10000 t at 7 m with 50 t at
        // 25 m gives 71250 / 10050 = 7.0896 m, and the rise is the 0.0896 m above the old KG.
        kg_l = (w0 * kg0 + w_l * kd) / w_lift;
        ggv = kg_l - kg0;
        m = hull->metacentre(w_lift);
        s.line("W with the weight aboard", "", fx(w_lift, 1) + " t");
        s.line("KG = moments / W",
               "(" + fx(w0, 1) + " x " + fx(kg0, 3) + " + " + gx(w_l) + " x " + gx(kd) + ") / " + fx(w_lift, 1),
               fx(kg_l, 4) + " m");
    }
    return c;
}

// Returns the size of the resulting heel, or nothing when she had no initial list, had no positive
// GM to form its moment, or would pass her deck edge.
std::optional<double> LollSolver::derrick_prelist(Stage& s, bool listed, double w0, double gm_before,
                                                  double w_lift, double gm_during, double moment, int lift_side,
                                                  std::optional<double> dei)
{
    // Starboard is positive from here on, so the lift and the initial list can be added with their
    // signs.
    const double to_starboard = moment * lift_side;
    std::optional<double> lies_at;
    auto past_edge = [&](double angle) { return past_deck_edge(dei, angle); };
    if (listed && !(gm_before > 0.0)) {
        s.note("She has no positive GM before the lift (" + sfx(gm_before, 4) +
               " m): she would loll rather than list, so no initial listing moment can be formed.");
    } else if (listed) {
        const int side0 = question.list_initial_side.value_or(STBD);
        // 10000 t with a GM of 1.0 m and 2 degrees to port gives -349.2 t m. A lift of 1000 t m to
        // starboard leaves 650.8 t m, and at 10050 t with a GM of 0.8 m she heels 4.63 degrees to
        // starboard.
        const double initial = w0 * gm_before * tan_deg(*question.list_initial_deg) * side0;
        const double list0 = *question.list_initial_deg;
        const PrintedLine product = printed_line(
            [&](const Shown& p) { return p(w0, 1) * p(gm_before, 3) * tan_deg(list0); }, std::fabs(initial), 1);
        s.line("Initial listing moment = W x GM_before_the_lift x tan(list)",
               product.operands.text(w0, 1) + " x " + product.operands.text(gm_before, 3) + " x tan " + gx(list0),
               product.result + " t m to " + side_word(initial));
        s.note("Two different GMs in one question: the initial listing moment uses the GM BEFORE the lift, the "
               "resulting heel the GM DURING it.");
        const double net = to_starboard + initial;
        const double resulting = atan_deg(net / (w_lift * gm_during));
        // Moments that balance may leave a tiny remainder from rounding. Without the tolerance a
        // side would be named for a ship that is upright.
        const bool upright = std::fabs(net) < 1e-9;
        s.line("Net moment", "", fx(std::fabs(net), 1) + " t m" + (upright ? "" : " to " + side_word(net)));
        s.line("Resulting heel",
               "arctan(" + fx(std::fabs(net), 1) + " / (" + fx(w_lift, 1) + " x " + fx(gm_during, 4) + "))",
               past_edge(resulting)
                   ? beyond_deck_edge_text(std::fabs(resulting), *dei)
                   : fx(std::fabs(resulting), 2) + " degrees" + (upright ? "" : " to " + side_word(net)));
        results::put(out, "initial_listing_moment_tm", std::fabs(initial));
        results::put(out, "net_moment_tm", std::fabs(net));
        if (!past_edge(resulting)) {
            if (const auto sentence = small_angle_sentence(resulting)) {
                s.note(*sentence);
            }
            results::put(out, "max_heel_with_prelist_deg", std::fabs(resulting));
            lies_at = std::fabs(resulting);
        }
        // The side follows from the net moment alone, so it is published even where the angle is
        // withheld.
        if (!upright) {
            results::put(out, "heel_side", side_word(net));
        }
    } else if (moment != 0.0) {
        // A lift with no lever heels her to neither side.
        results::put(out, "heel_side", side_word(to_starboard));
    }
    return lies_at;
}

void LollSolver::heeled_draught(Stage& s, std::optional<double> d, std::optional<double> lies_at)
{
    // The note is given only when breadth is the one thing lacking. Without a draught or a heel,
    // nothing is said.
    if (!question.breadth_m && d && lies_at) {
        s.note("Her breadth (breadth_m) is not stated, so the heeled draught is not worked.");
    }
    if (question.breadth_m && d && lies_at) {
        const double size = *lies_at;
        // The low side gains half the breadth times the sine and loses a little of the upright
        // draught through the cosine. At 8 m draught, 20 m breadth and 5 degrees: 7.970 + 0.872 =
        // 8.841 m, an increase of 0.841 m.
        const double heeled = *d * cos_deg(size) + (*question.breadth_m / 2.0) * sin_deg(size);
        const double half = *question.breadth_m / 2.0;
        const PrintedLine terms = printed_line(
            [&](const Shown& p) { return p(*d, 3) * cos_deg(p(size, 2)) + p(half, 3) * sin_deg(p(size, 2)); }, heeled,
            3);
        s.line("Heeled draught = d cos(heel) + (B/2) sin(heel)",
               terms.operands.text(*d, 3) + " x cos " + terms.operands.text(size, 2) + " + " +
                   terms.operands.text(half, 3) + " x sin " + terms.operands.text(size, 2),
               terms.result + " m");
        results::put(out, "heeled_draught_m", heeled);
        results::put(out, "increase_in_draught_m", heeled - *d);
        s.note("The question asks for the INCREASE in draught, not the heeled draught itself, as often as the other "
               "way about.");
    }
}

// Finds how many grabs may swing out at once. W, KG and GM are worked once with all of them
// loaded, then the list is worked for each count from one upwards.
void LollSolver::grabs(Stage& s)
{
    // A fraction is cut off, so 3.7 counts as 3, while 0.5 becomes 0 and is refused. Too large a
    // number is turned away before the cast to int below.
    const double count = std::trunc(*question.crane_count);
    if (count < 1.0 || count > 100.0) {
        throw ValueError("The number of cranes must be a whole number from 1 to 100; the question states " +
                         gx(*question.crane_count) + ".");
    }
    if (!question.quay_m) {
        throw ValueError("The distance of the pile or quay from the centreline (pile_distance_from_centreline_m) is "
                         "not stated: the listing moment of the grabs cannot be formed without it.");
    }
    const int cranes = static_cast<int>(count);
    const double w_g = *question.lift_weight_t;
    const double kd = *question.derrick_kg_m;
    const double w0 = *start.displacement_t;
    const double kg0 = *start.kg_fluid_m;
    const double w_all = w0 + cranes * w_g;
    if (!(w_all > 0.0)) {
        throw ValueError("The displacement with the grabs aboard works out at " + sentence_figure(w_all, 1) +
                         " t, so there is no ship to work.");
    }
    // Every grab is taken at the derrick head's Kg, whether or not it is swung out. That is why KG
    // stays the same through the loop.
    const double kg_all = (w0 * kg0 + cranes * w_g * kd) / w_all;
    const Metacentre m = hull->metacentre(w_all);
    s.line("All " + std::to_string(cranes) + " grabs are loaded whatever the answer", "", "W = " + fx(w_all, 1) + " t");
    s.line("KG = moments / W",
           "(" + fx(w0, 1) + " x " + fx(kg0, 3) + " + " + std::to_string(cranes) +
               " x " + gx(w_g) + " x " + gx(kd) + ") / " + fx(w_all, 1),
           fx(kg_all, 4) + " m");
    // With all the grabs aboard: the displacement and KG replace the final
    // condition's under the final names.
    results::put(out, "displacement_t", w_all);
    // Both names of W after the operation, replacing the condition before it.
    results::put(out, "displacement_final_t", w_all);
    results::put(out, "final_displacement_t", w_all);
    results::put(out, "kg_m", kg_all);
    results::put(out, {"kg_final_m", "kg_lifted_m"}, kg_all);
    results::put(out, "draught_m", m.draught_m);
    if (!m.km_m) {
        s.note("KM cannot be read at the grabs' displacement, so no list can be worked.");
        return;
    }
    const double gm_all = *m.km_m - kg_all;
    s.line("KM at that displacement", m.how, fmx(m.km_m) + " m");
    s.line("GM", fx(*m.km_m, 3) + " - " + fx(kg_all, 4), fx(gm_all, 4) + " m");
    s.note("Only the listing moment changes with the number of grabs swung out; the displacement and the GM do not.");
    results::put(out, "km_m", m.km_m);
    results::put(out, "gm_m", gm_all);
    if (!(gm_all > 0.0)) {
        s.note(no_positive_gm("with the grabs aboard", gm_all));
        return;
    }
    const double quay = *question.quay_m;
    // Past her deck edge with the grabs aboard the list formula does not
    // hold: no list is published there, and no grab counts that reaches it.
    const std::optional<double> dei = hull->deck_edge_deg(m.draught_m, w_all);
    // 0 is a real answer: it stands when even one grab over the pile breaks the limit or passes
    // the deck edge.
    int answer = 0;
    double largest = 0.0;
    bool edge_reached = false;
    for (int i = 1; i <= cranes; ++i) {
        // With 10 t grabs 20 m off, 10000 t and a GM of 0.5 m, the lists are 2.29, 4.57 and 6.84
        // degrees for one, two and three grabs. A limit of 5 degrees gives an answer of 2.
        const double list = std::fabs(atan_deg(i * w_g * quay / (w_all * gm_all)));
        const std::string label = "  " + std::to_string(i) + " grab(s) over the pile";
        const std::string moment = std::to_string(i) + " x " + gx(w_g) + " x " + gx(quay) + " t m";
        if (past_deck_edge(dei, list)) {
            s.line(label, moment, beyond_deck_edge_text(list, *dei));
            edge_reached = true;
            // Goes on instead of breaking off, so that the working still has a line for each
            // count. The withheld angles stay out of `largest` and out of the answer.
            continue;
        }
        largest = std::max(largest, list);
        s.line(label, moment, fx(list, 2) + " degrees");
        results::put(out, "list_with_" + std::to_string(i) + "_grabs_deg", list);
        results::put(out, "heel_with_" + std::to_string(i) + "_grabs_deg", list);
        // The list grows with each grab, so the last count to pass is the greatest. With no
        // permitted list stated, the deck edge is the only limit. The slack keeps a list equal to
        // the limit from failing through rounding.
        if (!question.max_list_deg || list <= *question.max_list_deg + DECIMAL_SLACK) {
            answer = i;
        }
    }
    // The flag is set only where past_deck_edge said yes, so `dei` holds a value here.
    if (edge_reached) {
        s.note("Her deck edge immerses at " + fx(*dei, 2) +
               " degrees with the grabs aboard: the lists past it are withheld, and the deck edge is the limit.");
    }
    if (const auto sentence = small_angle_sentence(largest)) {
        s.note(*sentence);
    }
    s.line("Greatest number that keeps her inside the limit", "", std::to_string(answer));
    results::put(out, {"max_grabs_over_pile", "max_grabs"}, static_cast<double>(answer));
}

}  // namespace stability::problems::loll
