// The list a lift is held to: the GM and KG a permitted list demands at the
// instant of the lift, and the moment (or the ballast) to shift when the
// heeling moment is more than the permitted list allows.

#include "stability/problems/loll_transverse/loll_solver.h"

#include "stability/figures/loll.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/loll_transverse/loll_helpers.h"
#include "stability/results.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::loll {

namespace {

// The ballast moved to keep the lift within a permitted list.
constexpr given::Need PERMITTED_NEEDS[] = {{{&figures::loll_max_list}}};
constexpr given::Route PERMITTED = {"the ballast to transfer for a permitted list", PERMITTED_NEEDS};

}  // namespace

// Turns the permitted list into a GM, that GM into a KG limit at the instant of the lift, and that
// into a limit before the operation; the heeling moment is then compared with what the actual
// gm_during allows. ggh and moment enter by size only, so the side she heels to makes no
// difference. The lift weight and derrick KG must be set before the call, and so must the initial
// displacement when loading, since they are dereferenced unchecked.
void LollSolver::lift_permitted_list(Stage& s, double w_lift, double ggv, double km, double gm_during, double ggh,
                                     double moment)
{
    // With no permitted list there is nothing to work, unless a transfer distance is stated: that
    // asks for ballast, which cannot be found without the list.
    if (!question.max_list_deg) {
        if (question.transfer_distance_m) {
            given::refuse_missing(PERMITTED_NEEDS[0], PERMITTED);
        }
        return;
    }
    if (!question.transfer_distance_m) {
        s.note("The distance the ballast moves (transfer_distance_m) is not stated, so no ballast to transfer is "
               "worked.");
    }
    const double w_l = *question.lift_weight_t;
    const double kd = *question.derrick_kg_m;
    const double permitted = *question.max_list_deg;
    const double tan_permitted = tan_deg(permitted);
    // tan_permitted divides below, so a list of zero has to stop here. The negated comparison
    // stops a NaN as well.
    if (!(std::fabs(tan_permitted) > 1e-12)) {
        s.note("A permitted list of " + gx(permitted) +
               " degrees allows no listing moment at all, so no GM or KG can keep her to it.");
        return;
    }
    const double gm_needed = std::fabs(ggh) / tan_permitted;
    const double kg_limit = km - gm_needed;
    // Discharging leaves the displacement unchanged during the lift, so only the rise ggv comes
    // off. Loading adds the weight at the derrick head, so its moment is taken out: with a limit
    // of 6.857 m at 10100 t, and 100 t lifted at 20 m, (69255.7 - 2000) / 10000 gives 6.726 m.
    const double kg0_limit = question.discharging ? kg_limit - ggv
                                                  : (w_lift * kg_limit - w_l * kd) / *displacement_initial_t;
    if (!(kg_limit > 0.0) || !(kg0_limit > 0.0)) {
        s.note("A permitted list of " + gx(permitted) + " degrees demands a GM of " + fx(gm_needed, 4) +
               " m during the lift: the KG it allows (" + fx(!(kg_limit > 0.0) ? kg_limit : kg0_limit, 4) +
               " m) lies at or below the keel, so no loading keeps her within it.");
        return;
    }
    s.line("GM needed for " + gx(permitted) + " degrees = GG_H / tan(list)",
           fx(std::fabs(ggh), factor_decimals(1.0 / tan_permitted, 4)) + " / tan " + gx(permitted),
           fx(gm_needed, 4) + " m");
    s.line("Maximum KG at that instant", fx(km, 5) + " - " + fx(gm_needed, 5), fx(kg_limit, 4) + " m");
    s.line("Maximum KG before the operation began", "", fx(kg0_limit, 4) + " m");
    const double allowed = w_lift * gm_during * tan_permitted;
    // The formula and the decimals here (1 and 4) must match those in the line printed below,
    // which shows the same operands.
    const PrintedLine product = printed_line(
        [&](const Shown& p) { return p(w_lift, 1) * p(gm_during, 4) * tan_deg(permitted); }, allowed, 1);
    s.line("Moment the permitted list allows = W x GM x tan(list)",
           product.operands.text(w_lift, 1) + " x " + product.operands.text(gm_during, 4) + " x tan " + gx(permitted),
           product.result + " t m");
    // Within the allowed moment nothing has to be shifted.
    const double shift = std::max(std::fabs(moment) - allowed, 0.0);
    if (shift > 0.0) {
        s.line("Moment to shift = heeling moment - allowed moment", fx(std::fabs(moment), 1) + " - " + fx(allowed, 1),
               fx(shift, 1) + " t m");
    } else {
        s.line("Moment to shift", "",
               "none: " + fx(std::fabs(moment), 1) + " t m is within the " + fx(allowed, 1) + " t m allowed");
    }
    // The KG put out is the limit before the operation, not the one at the instant of the lift.
    results::put(out, {"max_allowable_kg_m", "max_kg_permitted_m"}, kg0_limit);
    results::put(out, "required_gm_m", gm_needed);
    results::put(out, "allowable_moment_tm", allowed);
    results::put(out, "moment_to_shift_tm", shift);
    // A distance of zero gives no ballast figure, as it would divide the shift. With 600 t m
    // heeling, 437.4 allowed and 10 m to move, 162.6 / 10 gives 16.3 t.
    if (question.transfer_distance_m && *question.transfer_distance_m != 0.0) {
        if (shift <= 0.0) {
            s.line("Ballast to transfer", "", "0.0 t: no transfer needed");
            results::put(out, {"ballast_transfer_t", "ballast_to_transfer_t"}, 0.0);
        } else {
            const double ballast = shift / *question.transfer_distance_m;
            s.line("Ballast to transfer = moment to shift / distance",
                   fx(shift, 1) + " / " + gx(*question.transfer_distance_m), fx(ballast, 1) + " t");
            results::put(out, {"ballast_transfer_t", "ballast_to_transfer_t"}, ballast);
        }
    }
}

}  // namespace stability::problems::loll
