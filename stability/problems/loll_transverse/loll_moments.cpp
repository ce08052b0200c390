// The initial condition's KG and GM with the free surface she lies with,
// the condition the routes start from, and the routes worked from a listing
// moment: the listing and righting moments
// at a stated list, the ballast transfer that brings a list within a limit,
// the cargo split that finishes her upright, and the parcels assigned to
// cancel a list; and the rows into one of the book's tanks held against its
// capacity.

#include "stability/problems/loll_transverse/loll_solver.h"

#include "stability/errors.h"
#include "stability/figures/loll.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/loll_transverse/loll_helpers.h"
#include "stability/results.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace stability::problems::loll {

/// The parcel search tries every ordering; beyond this many parcels it refuses.
inline constexpr std::size_t MAX_PARCELS = 9;

namespace {

/// The skip of a route worked from a listing moment when she has no positive
/// GM: `what` is what cannot be formed ("listing moment", "transfer").
std::string no_positive_gm(double gm, const std::string& what)
{
    return "She has no positive GM (" + sfx(gm, 4) + " m): she would loll rather than list, so no " + what +
           " can be formed.";
}

/// The parcels' ordering the search settles on: `order[i]` is the parcel
/// placed in space i; the moment left uncancelled, the vertical moment and
/// the transverse moment (starboard positive) it gives.
struct ParcelOrder {
    std::vector<std::size_t> order;
    // The size of the miss only, rounded to a millionth of a t m. It does not say to which side
    // she is left, so solve_parcels works the signed remainder again from `moment_tm`.
    double residual = 0.0;
    double vertical_tm = 0.0;
    double moment_tm = 0.0;
};

/// The ordering of `parcels` over the spaces (`offsets` starboard positive,
/// `kgs`) whose moment to the `wanted` side comes nearest `moment`, the
/// lowest vertical moment among equals; the first such in permutation order.
ParcelOrder best_order(const std::vector<double>& parcels, const std::vector<double>& offsets,
                       const std::vector<std::optional<double>>& kgs, int wanted, double moment)
{
    // The spaces set the count, and both `parcels` and `kgs` are indexed up to it, so all three
    // must be of one length. solve_parcels compares the parcels with the spaces before it calls.
    const std::size_t count = offsets.size();
    std::vector<std::size_t> order(count);
    // Counting up from 0 gives the lowest permutation. std::next_permutation only goes upwards, so
    // the loop meets every ordering once only if it starts here; from any other order it would
    // miss the earlier ones.
    std::iota(order.begin(), order.end(), std::size_t{0});
    ParcelOrder best{order, 0.0, 0.0, 0.0};
    bool found = false;
    do {
        double m = 0.0, vertical = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double parcel = parcels[order[i]];
            m += parcel * offsets[i];
            // A space with no Kg counts as 0 here. That touches only the choice between orderings
            // with equal residuals, not the transverse moment.
            vertical += parcel * kgs[i].value_or(0.0);
        }
        // `m` is starboard positive, so multiplying by `wanted` makes a moment to the needed side
        // positive: to cancel 100 t m with -98 to port wanted (-1), the miss is |98 - 100| = 2.
        // Rounding to six decimals lets orderings that differ only by floating-point noise compare
        // equal, which the tie-break on the next lines depends on.
        const double residual = std::round(std::fabs(m * wanted - moment) * 1e6) / 1e6;
        // Both comparisons are strict, so the first ordering met is kept on a full tie. Parcels of
        // 10 and 20 t for two spaces at the same offset with Kg 2 and 8 m leave the same residual;
        // the first ordering gives 10 x 2 + 20 x 8 = 180 t m, the second 20 x 2 + 10 x 8 = 120,
        // and the second wins.
        if (!found || residual < best.residual ||
            (residual == best.residual && vertical < best.vertical_tm - DECIMAL_SLACK)) {
            found = true;
            best = {order, residual, vertical, m};
        }
    } while (std::next_permutation(order.begin(), order.end()));

    return best;
}

}  // namespace

// Settles her initial KG and GM in two passes. The first takes one source for the KG, in order of
// preference: the observed loll, the stated KG, the stated GM, the stated solid GM. The second
// finds the free surface she lies with, takes it out of a KG that already holds it, and then forms
// the fluid pair from the solid one. form_start and the routes after it read the members left
// here.
void LollSolver::initial_kg(Stage& s)
{
    // A loll can give a GM only through BM, so without a BM, or with a BM of zero, the observed
    // angle is passed over and the stated figures are used.
    const bool loll_known = question.observed_loll_deg && metacentre_initial.bm_m && *metacentre_initial.bm_m != 0.0;
    if (loll_known) {
        // The result is negative, as a ship at an angle of loll has a negative GM upright. With BM
        // 4 m and a loll of 10 degrees the printed formula gives -4 x 0.0311 / 2 = -0.0622 m.
        gm_initial_m = gm_from_loll(*question.observed_loll_deg, *metacentre_initial.bm_m);
        s.line("A loll, not a list: GM = -BM tan^2(loll) / 2",
               "-" + fx(*metacentre_initial.bm_m, 3) + " x tan^2 " + gx(*question.observed_loll_deg) + " / 2",
               sfx(*gm_initial_m, 4) + " m");
        s.note("G is on the centreline throughout: the angle is where GZ returns to zero, not where a listing moment "
               "balances.");
        if (metacentre_initial.km_m) {
            kg_initial_m = *metacentre_initial.km_m - *gm_initial_m;
            s.line("KG = KM - GM", fx(*metacentre_initial.km_m, 3) + " - (" + sfx(*gm_initial_m, 4) + ")",
                   fx(*kg_initial_m, 4) + " m");
            // The stated KG prints to three decimals, so a difference up to half a unit in the
            // third is taken as rounding and passes without a note.
            if (question.kg_m && std::fabs(*question.kg_m - *kg_initial_m) > 0.0005) {
                s.note("The observed loll gives KG " + fx(*kg_initial_m, 4) + " m; the question also states KG " +
                       fx(*question.kg_m, 3) + " m. The loll is what she shows, so it is used.");
            }
        }
    } else if (question.kg_m) {
        // Taken as stated, whether solid or fluid; a fluid one is reduced to solid further down,
        // once the free surface is known.
        kg_initial_m = question.kg_m;
    } else if (question.gm_m && metacentre_initial.km_m) {
        kg_initial_m = *metacentre_initial.km_m - *question.gm_m;
        s.line("KG = KM - GM", fx(*metacentre_initial.km_m, 3) + " - " + fx(*question.gm_m, 3),
               fx(*kg_initial_m, 4) + " m");
    } else if (question.gm_solid_m && metacentre_initial.km_m) {
        kg_initial_m = *metacentre_initial.km_m - *question.gm_solid_m;
    }
    // A GM worked from the loll is kept. Otherwise KM - KG comes before the stated GM, so that KM,
    // KG and GM agree with one another whenever all three are known.
    if (!gm_initial_m) {
        if (metacentre_initial.km_m && kg_initial_m) {
            gm_initial_m = *metacentre_initial.km_m - *kg_initial_m;
        } else if (question.gm_m) {
            gm_initial_m = question.gm_m;
        } else {
            gm_initial_m = question.gm_solid_m;
        }
    }
    // A missing displacement becomes 0, and both ways of setting the free surface moment below
    // require W above 0. A non-zero `fsm_initial_tm` therefore guarantees that the divisions by
    // `w0` further down have a divisor.
    const double w0 = displacement_initial_t.value_or(0.0);
    fsm_initial_tm = w0 > 0.0 ? free_surface_as_she_lies() : 0.0;
    // A stated correction is turned into a moment only when the rows, the tank and the stated
    // moment gave none, so the two are not added together: an FSC of 0.05 m at 10,000 t becomes
    // 500 t m.
    if (fsm_initial_tm == 0.0 && question.fsc_stated_m && w0 > 0.0) {
        fsm_initial_tm = *question.fsc_stated_m * w0;
    }
    // A KG stated fluid, or worked back from the loll she shows, already
    // holds the free surface she lies with: her solid KG is it less the FSC,
    // so that the correction is made once.
    const bool found_fluid = loll_known || (question.kg_is_fluid && kg_initial_m == question.kg_m);
    // KG drops and GM rises by the same amount, which leaves KM unchanged. A fluid KG of 8.00 m
    // with an FSC of 0.05 m becomes 7.95 m solid, and the fluid step below brings it back to 8.00.
    // This has to come before the fluid members are set, or the correction would be counted twice.
    if (found_fluid && fsm_initial_tm != 0.0) {
        const double fsc0 = fsm_initial_tm / w0;
        if (kg_initial_m) {
            s.line("KG (initial, solid) = KG_fluid - FSC",
                   fx(*kg_initial_m, 4) + " - " + fx(fsc0, 4),
                   fx(*kg_initial_m - fsc0, 4) + " m");
            kg_initial_m = *kg_initial_m - fsc0;
        }
        if (gm_initial_m) {
            gm_initial_m = *gm_initial_m + fsc0;
        }
    } else if (kg_initial_m) {
        s.line("KG (initial, solid)", "", fx(*kg_initial_m, 4) + " m");
    }
    // With no free surface the solid and fluid figures are the same. These values stand unless the
    // branch below replaces them.
    kg_initial_fluid_m = kg_initial_m;
    gm_initial_fluid_m = gm_initial_m;
    if (fsm_initial_tm == 0.0) {
        if (gm_initial_m) {
            s.line("GM (initial)", "", sfx(*gm_initial_m, 4) + " m");
        }
    } else {
        // She lies with her free surface: the solid and the fluid GM, the
        // fluid one the GM she has.
        const double fsc0 = fsm_initial_tm / w0;
        const RoundedTrue fsc_text = rounded_true(fsc0, 4);
        // The lambda repeats the formula of the line printed next, so the two have to be changed
        // together. The same holds for the other lambdas passed to shown_for and printed_line.
        const Shown ratio = shown_for([&](const Shown& q) { return q(fsm_initial_tm, 1) / q(w0, 1); }, fsc0,
                                      fsc_text.decimals);
        s.line("FSC (initial) = FSM present initially / W", ratio.text(fsm_initial_tm, 1) + " / " + ratio.text(w0, 1),
               fsc_text.text + " m");
        if (kg_initial_m) {
            kg_initial_fluid_m = *kg_initial_m + fsc0;
            const RoundedTrue kg_text = rounded_true(*kg_initial_fluid_m, 4);
            const Shown sum = shown_for([&](const Shown& q) { return q(*kg_initial_m, 4) + q(fsc0, 4); },
                                        *kg_initial_fluid_m, kg_text.decimals);
            s.line("KG (initial, fluid) = KG_solid + FSC", sum.text(*kg_initial_m, 4) + " + " + sum.text(fsc0, 4),
                   kg_text.text + " m");
        }
        if (gm_initial_m) {
            // KM less the fluid KG where both are known; a GM that was stated without enough to
            // form a KG has the FSC taken straight off it.
            gm_initial_fluid_m = metacentre_initial.km_m && kg_initial_fluid_m
                                     ? *metacentre_initial.km_m - *kg_initial_fluid_m
                                     : *gm_initial_m - fsc0;
            if (metacentre_initial.km_m && kg_initial_m) {
                s.line("GM (initial, solid) = KM - KG_solid",
                       fx(*metacentre_initial.km_m, 4) + " - " + fx(*kg_initial_m, 4), sfx(*gm_initial_m, 4) + " m");
            } else {
                s.line("GM (initial, solid)", "", sfx(*gm_initial_m, 4) + " m");
            }
            const RoundedTrue gm_text = rounded_true(*gm_initial_fluid_m, 4, true);
            const Shown difference = shown_for([&](const Shown& q) { return q(*gm_initial_m, 4) - q(fsc0, 4); },
                                               *gm_initial_fluid_m, gm_text.decimals);
            s.line("GM (initial, fluid) = GM_solid - FSC",
                   difference.signed_text(*gm_initial_m, 4) + " - " + difference.text(fsc0, 4), gm_text.text + " m");
        }
        // These keys are published only when she has a free surface; the three after the branch
        // are put in either case.
        results::put(out, "fsm_initial_tm", fsm_initial_tm);
        results::put(out, "fsc_initial_m", fsc0);
        results::put(out, {"kg_fluid_initial_m", "kg_effective_initial_m"}, kg_initial_fluid_m);
        results::put(out, "gm_solid_initial_m", gm_initial_m);
    }
    // The two keys are on different footings: `kg_initial_m` carries the solid KG, while
    // `gm_initial_m` carries the fluid GM. With a free surface, KM - KG - GM from these keys
    // therefore leaves the FSC, not zero.
    results::put(out, "kg_initial_m", kg_initial_m);
    results::put(out, "gm_initial_m", gm_initial_fluid_m);
    results::put(out, "kg_solid_initial_m", kg_initial_m);
}

// Adds up the free surface moments present before any cargo is worked: rows without weight, the
// slack tank and the stated moment. The three are summed, not taken as alternatives, so a tank
// given both as a row and as the slack tank counts twice.
double LollSolver::free_surface_as_she_lies() const
{
    // The same rows of no weight the weights stage enters.
    double fsm = 0.0;
    for (const Item& item : question.items) {
        // A row with a weight brings its free surface with that weight, so it is no part of the
        // condition she starts from.
        if (item.w_t == 0.0) {
            fsm += item.fsm_tm;
        }
    }
    if (question.tank) {
        const SlackTank& t = *question.tank;
        // Each compartment has the full length but only its share of the breadth, and breadth
        // enters as a cube. A tank 10 m long and 12 m wide gives 10 x 12^3 / 12 = 1440 m4
        // undivided, and 2 x 10 x 6^3 / 12 = 360 in two compartments: n compartments cut the
        // moment to 1/n^2.
        fsm += t.compartments * inertia_rect(t.length_m, t.breadth_m / t.compartments) * t.rd;
    }
    if (question.fsm_stated_tm) {
        fsm += *question.fsm_stated_tm;
    }
    return fsm;
}

// Fills `start`, the condition solve_split and solve_parcels read their displacement, KG and GM
// from. It reads both the initial and the final members, so both stages have to be worked before
// it is called.
void LollSolver::form_start()
{
    // Cleared first, so that a figure not known this time is left empty and not carried over from
    // an earlier call.
    start = Start{};
    // A discharge, with its negative weight, counts as weighed too; only rows of exactly zero
    // weight leave her condition unchanged.
    const bool weighed = std::any_of(items.begin(), items.end(), [](const Item& item) { return item.w_t != 0.0; });
    if (!weighed) {
        // Nothing loaded or discharged: the condition the final stage printed
        // is the one every route starts from.
        start.displacement_t = displacement_final_t ? displacement_final_t : displacement_initial_t;
        start.kg_solid_m = kg_initial_m;
        start.fsm_tm = fsm_tm;
        // The final stage's fluid KG is used only when there is a free surface moment; without one
        // the initial KG serves as both solid and fluid.
        start.kg_fluid_m = kg_initial_m && fsm_tm != 0.0 ? kg_fluid_m : kg_initial_m;
        start.km_m = metacentre_final.km_m;
        // Worked again from the KM and fluid KG just stored, so the three members agree; the final
        // stage's GM is the fallback when either is unknown.
        start.gm_m = start.km_m && start.kg_fluid_m ? *start.km_m - *start.kg_fluid_m : gm_final_m;
        return;
    }
    // Weights among the rows: she starts from her initial condition as the
    // initial stage printed it, with the free surface she lies with.
    start.displacement_t = displacement_initial_t;
    start.kg_solid_m = kg_initial_m;
    start.km_m = metacentre_initial.km_m;
    start.fsm_tm = fsm_initial_tm;
    start.kg_fluid_m = kg_initial_fluid_m;
    start.gm_m = gm_initial_fluid_m;
}

// Puts into notes what the working took for granted about the free surface. It changes no figure.
// solve_moment and solve_transfer call it only on the paths that use a GM or a permitted list,
// after the early returns for a missing or non-positive GM.
void LollSolver::free_surface_assumptions(Stage& s) const
{
    const Json tank = given::value_of(question.stated, figures::loll_tank);
    if (question.tank && tank.is_object()) {
        // A slack tank's liquid and compartments, where the question leaves
        // them out.
        if (!first_present(tank, figures::tank_liquid_rd)) {
            s.note("The slack tank's liquid RD (tank.liquid_rd) is not stated: RD " + fx(question.tank->rd, 3) +
                   " assumed.");
        }
        // The compartments, or the bulkheads that imply them, may be stated inside the tank or at
        // the top level of the question, so the note appears only when both places lack them.
        if (!given::meets(tank, {{&figures::slack_tank_compartments, &figures::slack_tank_bulkheads}}) &&
            !given::meets(question.stated, {{&figures::slack_tank_compartments, &figures::slack_tank_bulkheads}})) {
            s.note("The slack tank's subdivisions (tank.subdivisions) are not stated: one undivided compartment "
                   "assumed.");
        }
    }
    const bool weights_fsm = std::any_of(items.begin(), items.end(),
                                         [](const Item& item) { return item.fsm_tm != 0.0; });
    // Each source of a free surface has to be absent, including a moment the final stage may have
    // found, before the note says that none was assumed.
    if (!question.tank && !question.fsm_stated_tm && !question.fsc_stated_m && !weights_fsm && fsm_tm == 0.0) {
        s.note("No free surface (fsm_tm, fsc_m or a slack tank) is stated: her KG is taken as the fluid KG, no "
               "free surface assumed.");
    }
}

// Works the listing moment from GG_H when that is stated, otherwise from GM and the angle of list.
// The second way keeps two chains: one with the GM rounded as a hand calculation would round it,
// one with the GM in full.
void LollSolver::solve_moment()
{
    programme = "listing moment";
    Stage& s = open("moment", "The listing moment",
                    "listing moment = W x GM_fluid x tan(list) = GG_H x W;  righting moment = W x GZ = W x GM "
                    "sin(heel) at a small angle");
    const std::optional<double> wm = displacement_final_t ? displacement_final_t : displacement_initial_t;
    if (!wm) {
        s.skip("No displacement is stated.");
        return;
    }
    const std::optional<double> gmv = gm_final_m ? gm_final_m : question.gm_m;
    // Tested before the GG_H branch, so a GM known to be zero or negative stops that way as well;
    // an unknown GM does not.
    if (gmv && *gmv <= 0.0) {
        s.skip(no_positive_gm(*gmv, "listing moment"));
        return;
    }
    // GG_H needs neither GM nor angle: 0.05 m at 10,000 t gives 500 t m. Returning here means no
    // righting moment and no GM is published on this path.
    if (question.gg_h_m) {
        const double moment = *wm * *question.gg_h_m;
        s.line("Listing moment = GG_H x W", gx(*question.gg_h_m) + " x " + fx(*wm, 0), fx(moment, 1) + " t m");
        results::put(out, "listing_moment_tm", moment);
        results::put(out, "displacement_t", *wm);
        return;
    }
    free_surface_assumptions(s);
    if (kg_fluid_m) {
        s.line("KG_fluid = KG_solid + FSC", "", rounded_true(*kg_fluid_m, 4).text + " m");
    }
    // The list's size, else the heel's: a moment at a heel is the same to
    // either side, and its angle prints with no sign.
    std::optional<double> angle = question.list_initial_deg;
    if (!angle && question.heel_deg) {
        angle = std::fabs(*question.heel_deg);
    }
    if (!gmv || !angle) {
        s.skip("Neither a GM nor an angle is stated.");
        return;
    }
    // Written as a negated comparison so that an angle that is not a number is refused too. Unlike
    // the skips above, this throws and ends the working.
    if (!(std::fabs(*angle) < 90.0)) {
        throw ValueError("A heel of " + gx(*angle) +
                         " degrees has no tangent, so no listing moment W x GM x tan(list) can be formed: the angle "
                         "must lie below 90 degrees.");
    }
    // The GM of the hand-rounded chain. With solid KG 7.943 m, FSC 0.046 m and KM 8.50 m, the FSC
    // rounds to 0.05, the KG to 7.99 and the GM to 0.51 m, where the full chain has 0.511. Without
    // a free surface nothing is rounded and the two chains are equal.
    double printed = *gmv;
    if (fsc_m != 0.0) {
        if (kg_solid_m) {
            const double kg_p = round_half_up(*kg_solid_m + round_half_up(fsc_m, 2), 2);
            // A KM that is missing or zero cannot be used for the subtraction, so the GM itself is
            // rounded to two decimals.
            printed = metacentre_final.km_m && *metacentre_final.km_m != 0.0
                          ? round_half_up(*metacentre_final.km_m - kg_p, 2)
                          : round_half_up(*gmv, 2);
        } else {
            printed = round_half_up(*gmv, 2);
        }
    }
    // The tangent belongs to the listing moment, because the lever of an off-centre weight shrinks
    // with the cosine of the list while GZ grows with its sine. The example above, at 10,000 t and
    // 5 degrees, gives about 447.1 t m exact and 446.2 printed; they differ by more than 0.5, so
    // the note below is written.
    const double exact = *wm * *gmv * tan_deg(*angle);
    const double printed_moment = *wm * printed * tan_deg(*angle);
    s.line("Listing moment = W x GM x tan(list)", fx(*wm, 0) + " x " + fx(printed, 3) + " x tan " + gx(*angle),
           fx(printed_moment, 1) + " t m");
    if (std::fabs(printed_moment - exact) > 0.5) {
        s.note("The exact chain, with GM carried in full at " + fx(*gmv, 4) + " m, gives " + fx(exact, 1) +
               " t m; the printed chain, with the figures the examiner writes down, gives " + fx(printed_moment, 1) +
               " t m.");
    }
    const double righting = *wm * *gmv * sin_deg(*angle);
    s.line("Righting moment = W x GZ = W x GM sin(heel)",
           fx(*wm, 0) + " x " + fx(*gmv, factor_decimals(*wm * sin_deg(*angle), 1)) + " x sin " + gx(*angle),
           fx(righting, 1) + " t m");
    s.note("GZ = GM sin(heel) holds only to about 10 degrees of heel.");
    // The plain key carries the hand-rounded moment; the one worked in full goes under the `exact`
    // key. The righting moment uses the full GM.
    results::put(out, "listing_moment_tm", printed_moment);
    results::put(out, "listing_moment_exact_tm", exact);
    results::put(out, "righting_moment_tm", righting);
    results::put(out, "displacement_t", *wm);
    results::put(out, {"gm_fluid_m", "gm_m", "fluid_gm_m"}, *gmv);
    results::put(out, {"kg_fluid_m", "fluid_kg_m"}, kg_fluid_m);
}

// Finds how much of the listing moment must go and divides it by the distance the ballast moves.
// At 10,000 t with GM 0.5 m, a 2 degree limit allows 174.6 t m; from 500 t m present that leaves
// 325.4 to remove, and over 16 m this takes 20.3 t.
void LollSolver::solve_transfer()
{
    programme = "ballast transfer";
    Stage& s = open("transfer", "The ballast to move across",
                    "moment to remove = present listing moment - the moment the permitted list allows;  w = moment / "
                    "distance moved");
    const std::optional<double> wt = displacement_final_t ? displacement_final_t : displacement_initial_t;
    const std::optional<double> gmt = gm_final_m ? gm_final_m : question.gm_m;
    if (gmt && *gmt <= 0.0) {
        s.skip(no_positive_gm(*gmt, "transfer"));
        return;
    }
    std::optional<double> allowed;
    // Left empty when the limit, the displacement or the GM is missing. An empty `allowed` then
    // counts as 0 below, so the whole of the present moment is to be removed.
    if (question.max_list_deg && wt && *wt != 0.0 && gmt && *gmt != 0.0) {
        allowed = *wt * *gmt * tan_deg(*question.max_list_deg);
        const double permitted = *question.max_list_deg;
        const PrintedLine product = printed_line(
            [&](const Shown& p) { return p(*wt, 0) * p(*gmt, 3) * tan_deg(permitted); }, *allowed, 1);
        s.line("Moment the permitted list allows = W x GM x tan(list)",
               product.operands.text(*wt, 0) + " x " + product.operands.text(*gmt, 3) + " x tan " + gx(permitted),
               product.result + " t m");
    }
    free_surface_assumptions(s);
    if (!question.max_list_deg) {
        s.note("No permitted list (max_list_deg) is stated: she is to be brought upright, 0 degrees assumed.");
    }
    if (!question.listing_moment_tm) {
        s.skip("No listing moment is stated.");
        return;
    }
    // The moment she has, to whichever side (a port moment is stated
    // negative): the limit holds to either side.
    const double present = std::fabs(*question.listing_moment_tm);
    const double change = present - allowed.value_or(0.0);
    // The wording "within the allowed" needs an allowance to print, so a present moment of zero
    // with none known takes the other branch and shows a change of 0.0.
    if (change <= 0.0 && allowed) {
        s.line("Change of listing moment required", "",
               "none: " + fx(present, 1) + " t m is within the " + fx(*allowed, 1) + " t m allowed");
    } else {
        s.line("Change of listing moment required",
               allowed && *allowed != 0.0 ? fx(present, 1) + " - " + fx(*allowed, 1) : fx(present, 1),
               fx(change, 1) + " t m");
    }
    // A stated distance has precedence over the tank centroid. From a centroid 8 m off the
    // centreline the ballast crosses 8 + 8 = 16 m.
    std::optional<double> distance = question.transfer_distance_m;
    if (!distance && question.tank_centroid_m) {
        const double c = *question.tank_centroid_m;
        distance = 2.0 * c;
        s.line("Distance the ballast moves = centroid + centroid", gx(c) + " + " + gx(c), gx(*distance) + " m");
        s.note("A transfer from one wing tank to the other moves the ballast the SUM of the two centroid offsets, not "
               "one of them.");
    }
    // Comes before the checks on the distance, so a question that needs no transfer is answered
    // even when the distance is not stated.
    if (change <= 0.0) {
        // Already inside the limit: nothing has to move.
        s.line("Ballast to transfer", "", "0.0 t: no transfer needed");
        s.note("The present listing moment is already within what the permitted list allows, so no transfer is "
               "needed.");
        results::put(out, "allowed_listing_moment_tm", allowed);
        results::put(out, {"change_in_listing_moment_tm", "moment_to_shift_tm"}, 0.0);
        results::put(out, {"ballast_to_transfer_t", "ballast_transfer_t"}, 0.0);
        results::put(out, "displacement_t", wt);
        return;
    }
    if (!distance) {
        s.skip("The distance the ballast moves is not stated.");
        return;
    }
    // Guards the division below.
    if (*distance == 0.0) {
        s.skip("The distance the ballast moves is stated as 0 m, so moving ballast cannot change the listing "
               "moment.");
        return;
    }
    const double ballast = change / *distance;
    const PrintedLine quotient = printed_line([&](const Shown& p) { return p(change, 1) / *distance; }, ballast, 1);
    s.line("w = change of moment / distance", quotient.operands.text(change, 1) + " / " + gx(*distance),
           quotient.result + " t");
    results::put(out, "allowed_listing_moment_tm", allowed);
    results::put(out, {"change_in_listing_moment_tm", "moment_to_shift_tm"}, change);
    results::put(out, {"ballast_to_transfer_t", "ballast_transfer_t"}, ballast);
    results::put(out, "displacement_t", wt);
}

// Finds the port and starboard loads from two conditions: they add up to the total, and their net
// moment cancels the listing moment. The listing moment is the stated one if there is one,
// otherwise W x GM x tan(list) from `start`.
void LollSolver::solve_split()
{
    programme = "load to finish upright";
    Stage& s = open("split", "The cargo split that finishes her upright",
                    "the condition is a net transverse moment of nil, which does not involve the GM after loading at "
                    "all");
    // The list is her starting condition's: its displacement and its GM on
    // the fluid KG.
    const std::optional<double> w0 = start.displacement_t;
    const std::optional<double> gms = start.gm_m;
    int side = STBD;
    double moment = 0.0;
    if (question.listing_moment_tm) {
        // The moment she lists by, stated: the split cancels it and needs
        // neither her list nor her GM.
        side = *question.listing_moment_tm < 0.0 ? PORT : STBD;
        moment = std::fabs(*question.listing_moment_tm);
        s.line("Initial listing moment", "", fx(moment, 1) + " t m to " + side_word(static_cast<double>(side)));
        if (question.list_initial_deg && *question.list_initial_deg != 0.0) {
            s.note("The listing moment stated, " + fx(moment, 1) + " t m, is the moment cancelled; the initial list "
                   "of " + gx(*question.list_initial_deg) + " degrees stated beside it is not used.");
        }
    } else {
        if (!w0 || !gms || !question.list_initial_deg || *question.list_initial_deg == 0.0) {
            s.skip("The initial list or the listing moment, with the displacement and the GM, is needed.");
            return;
        }
        // After the check for an empty GM, because the skip text reads the GM's value.
        if (!start.can_list()) {
            s.skip(no_positive_gm(*gms, "listing moment"));
            return;
        }
        side = question.list_initial_side.value_or(STBD);
        moment = *w0 * *gms * tan_deg(*question.list_initial_deg);
        const double list0 = *question.list_initial_deg;
        const PrintedLine product = printed_line(
            [&](const Shown& p) { return p(*w0, 1) * p(*gms, 3) * tan_deg(list0); }, moment, 1);
        s.line("Initial listing moment = W x GM x tan(list)",
               product.operands.text(*w0, 1) + " x " + product.operands.text(*gms, 3) + " x tan " + gx(list0),
               product.result + " t m to " + side_word(static_cast<double>(side)) +
                   (question.list_initial_side_assumed ? " (side assumed)" : ""));
    }
    // A space stated for one side goes before the common offset, and each side falls back
    // separately, so one stated space can be combined with the common offset on the other side.
    const std::optional<double> d_p = question.space_port_m ? question.space_port_m : question.offset_each_m;
    const std::optional<double> d_s = question.space_stbd_m ? question.space_stbd_m : question.offset_each_m;
    if (!d_p || !d_s || !question.total_to_load_t) {
        s.skip("The two spaces and the total to load are all needed.");
        return;
    }
    if (*d_p + *d_s == 0.0) {
        s.skip("Both spaces lie on the centreline, so no split of the cargo can cancel a listing moment.");
        return;
    }
    const double total = *question.total_to_load_t;
    // From P x d_port - S x d_stbd = moment x side with S = total - P. For 500 t m to starboard,
    // 200 t to load and both spaces at 5 m: P = (500 + 1000) / 10 = 150 t and S = 50 t, and 750 -
    // 250 = 500. For the same list to port the first term is negative and the loads change places.
    const double port = (moment * side + total * *d_s) / (*d_p + *d_s);
    const double stbd = total - port;
    // The equation as it balances for the side she lists to: a list to port
    // is cancelled by the starboard parcel's moment exceeding the port one's.
    // A split with a load below zero is no split: the line says so and
    // publishes neither load.
    const bool splits = !(port < 0.0 || stbd < 0.0);
    const std::string loads = splits ? "P = " + fx(port, 1) + " t,  S = " + fx(stbd, 1) + " t"
                                     : "no split: the whole " + gx(total) + " t on the high side (" + gx(total) +
                                           " x " + gx(side == PORT ? *d_s : *d_p) + " = " +
                                           fx(total * (side == PORT ? *d_s : *d_p), 1) + " t m) is less";
    if (side == PORT) {
        s.line("P + S = total, and S x d_stbd - P x d_port cancels the listing moment",
               "S x " + gx(*d_s) + " - P x " + gx(*d_p) + " = " + fx(moment, 1), loads);
    } else {
        s.line("P + S = total, and P x d_port - S x d_stbd cancels the listing moment",
               "P x " + gx(*d_p) + " - S x " + gx(*d_s) + " = " + fx(moment, 1), loads);
    }
    if (!splits) {
        s.skip("The listing moment is more than this cargo can cancel from these spaces: one of the two loads works "
               "out negative, so even the whole cargo on the high side leaves her listed.");
        return;
    }
    results::put(out, {"initial_listing_moment_tm", "listing_moment_tm"}, moment);
    results::put(out, {"load_port_t", "port_t"}, port);
    results::put(out, {"load_stbd_t", "starboard_t"}, stbd);
    results::put(out, "displacement_t", w0);
    results::put(out, {"gm_m", "gm_initial_m"}, gms);
    results::put(out, "km_m", metacentre_initial.km_m);
}

// Works the moment to cancel from the list, turns the spaces into signed offsets, lets best_order
// pick the assignment, and then works her condition with the parcels on board. Whatever moment is
// left is reported as a final list if she has a positive GM, otherwise as a moment.
void LollSolver::solve_parcels()
{
    programme = "assign the parcels";
    Stage& s = open("assign", "Where each parcel goes",
                    "the assignment that cancels the listing moment, heaviest parcel to the lowest Kg");
    const std::optional<double> w0 = start.displacement_t;
    const std::optional<double> gmp = start.gm_m;
    if (!w0 || !gmp || !question.list_initial_deg || *question.list_initial_deg == 0.0) {
        s.skip("The list, the displacement and the GM are all needed.");
        return;
    }
    if (!start.can_list()) {
        s.skip(no_positive_gm(*gmp, "listing moment"));
        return;
    }
    const int side = question.list_initial_side.value_or(STBD);
    const double moment = *w0 * *gmp * tan_deg(*question.list_initial_deg);
    const double list0 = *question.list_initial_deg;
    const PrintedLine product = printed_line([&](const Shown& p) { return p(*w0, 1) * p(*gmp, 3) * tan_deg(list0); },
                                             moment, 1);
    s.line("Listing moment to cancel = W x GM x tan(list)",
           product.operands.text(*w0, 1) + " x " + product.operands.text(*gmp, 3) + " x tan " + gx(list0),
           product.result + " t m to " + side_word(static_cast<double>(side)) +
               (question.list_initial_side_assumed ? " (side assumed)" : ""));
    // The sides are +1 for starboard and -1 for port, so the negative is the side opposite the
    // list.
    const int wanted = -side;

    const std::size_t count = question.locations.size();
    std::vector<double> offsets(count, 0.0);
    std::vector<std::optional<double>> kgs(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Json& location = question.locations[i];
        // A space's offset to the side its word names, starboard when none does.
        const std::optional<int> side = given::stated_side(location, figures::loll_item_side);
        offsets[i] = given::sided(location, figures::loll_item_tcg, figures::loll_item_side).value_or(0.0);
        if (!side) {
            // Without a side word the sign of the stated offset is dropped, so a negative figure
            // also ends up to starboard.
            offsets[i] = std::fabs(offsets[i]);
            if (offsets[i] != 0.0) {
                s.note("locations[" + std::to_string(i + 1) + "].side is not stated; the space " + gx(offsets[i]) +
                       " m off the centreline is taken to starboard (side assumed).");
            }
        }
        kgs[i] = given::num(location, figures::loll_item_kg);
    }
    // Must stay ahead of the search, which indexes the parcels by the number of spaces.
    if (question.parcels_t.size() != count) {
        s.skip("The parcels and the spaces do not match.");
        return;
    }
    // The work grows as a factorial: ten parcels would take 3,628,800 orderings. The message
    // spells out 9 and 362,880, so it has to be changed along with MAX_PARCELS.
    if (count > MAX_PARCELS) {
        s.skip("More than 9 parcels: every ordering would be tried, and the search stops at 9 parcels (362,880 "
               "orderings).");
        return;
    }

    const ParcelOrder chosen = best_order(question.parcels_t, offsets, kgs, wanted, moment);
    const std::vector<std::size_t>& best = chosen.order;
    const double best_residual = chosen.residual;
    const double best_moment = chosen.moment_tm;
    // Prints and publishes each parcel's place as well as returning the total weight loaded.
    const double loaded = parcel_lines(s, best, offsets, kgs);
    // The side word follows the sign of the parcels' moment: parcels that
    // can only go to the side she lists to add to her list.
    const int moment_side = best_moment == 0.0 ? wanted : best_moment > 0.0 ? STBD : PORT;
    if (moment_side == wanted) {
        s.line("Total moment to the side opposite the list", "", fx(std::fabs(best_moment), 1) + " t m");
    } else {
        s.line("Total moment to the side she lists to", "",
               fx(std::fabs(best_moment), 1) + " t m to " + side_word(best_moment));
    }
    // The moment given by the parcels, not the one they were to cancel; the two are equal only
    // when the assignment cancels the list exactly.
    results::put(out, "listing_moment_tm", std::fabs(best_moment));
    results::put(out, moment_side == STBD ? "starboard_moment_tm" : "port_moment_tm", std::fabs(best_moment));
    // What the parcels leave, starboard positive: the list they did not
    // cancel, or the list they overshot into.
    const double residual = moment * side + best_moment;
    // Moments print to one decimal, so a remainder up to 0.05 t m is treated as cancelled.
    bool uncancelled = best_residual > 0.05;

    const double w2 = *w0 + loaded;
    s.line("W after loading", "", fx(w2, 1) + " t");
    std::optional<double> kg2;
    if (start.kg_fluid_m) {
        // Starting from the fluid KG carries the free surface moment she lies with into the sum
        // unchanged. For example, 10,000 t at 8.00 m and 200 t at 5 m give 81,000 / 10,200 = 7.941
        // m.
        double vertical = *w0 * *start.kg_fluid_m;
        for (std::size_t i = 0; i < count; ++i) {
            // A space with no Kg adds nothing here, which places its parcel at the keel, as in the
            // search.
            vertical += question.parcels_t[best[i]] * kgs[i].value_or(0.0);
        }
        kg2 = vertical / w2;
        const PrintedLine quotient = printed_line([&](const Shown& p) { return p(vertical, 1) / p(w2, 1); }, *kg2, 4);
        s.line("KG = moments / W", quotient.operands.text(vertical, 1) + " / " + quotient.operands.text(w2, 1),
               quotient.result + " m");
    } else {
        s.note("Her initial KG is not known, so the KG and GM after loading cannot be worked.");
    }
    const Metacentre m2 = hull->metacentre(w2);
    if (m2.km_m) {
        s.line("KM re-read at the new displacement", m2.how, fmx(m2.km_m) + " m");
        if (kg2) {
            const double gm2 = *m2.km_m - *kg2;
            const PrintedLine difference = printed_line([&](const Shown& p) { return p(*m2.km_m, 3) - p(*kg2, 4); },
                                                        gm2, 4, true);
            s.line("GM = KM - KG", difference.operands.text(*m2.km_m, 3) + " - " + difference.operands.text(*kg2, 4),
                   difference.result + " m");
            results::put(out, "gm_final_m", gm2);
            // The slack keeps a GM that equals the minimum from failing through floating-point
            // noise.
            results::put(out, "complies", std::string(gm2 >= IMO_MIN_GM_M - DECIMAL_SLACK ? "yes" : "no"));
            // The arctangent gives an angle of list only with a positive GM. With 20 t m left,
            // 10,200 t and GM 0.5 m it is arctan(20 / 5100), about 0.22 degrees.
            if (uncancelled && gm2 > 0.0) {
                const double list = std::fabs(atan_deg(residual / (w2 * gm2)));
                s.line("Final list = arctan(moment left / (W x GM))",
                       "arctan(" + fx(std::fabs(residual), 1) + " / (" + fx(w2, 1) + " x " + fx(gm2, 4) + "))",
                       fx(list, 2) + " degrees to " + side_word(residual));
                if (const auto sentence = small_angle_sentence(list)) {
                    s.note(*sentence);
                }
                s.note("No assignment of these parcels cancels the list exactly: she is left " + fx(list, 1) +
                       " degrees to " + side_word(residual) + ".");
                results::put(out, "list_final_deg", list);
                results::put(out, "list_final_side", side_word(residual));
                // Cleared once the remainder has been given as an angle, so that the block after
                // this one does not report it again as a moment.
                uncancelled = false;
            }
        }
        // Needs only the KM, so it is given even when her own KG after loading is unknown.
        s.line("Maximum KG for the IS Code minimum GM of " + gx(IMO_MIN_GM_M) + " m",
               fx(*m2.km_m, 3) + " - " + gx(IMO_MIN_GM_M), fx(*m2.km_m - IMO_MIN_GM_M, 3) + " m");
        results::put(out, "max_kg_permitted_m", *m2.km_m - IMO_MIN_GM_M);
    }
    // A GM after loading of zero or less ends up here too, as does a missing KM or KG.
    if (uncancelled) {
        // No GM after loading to turn the moment into an angle.
        s.line("Listing moment left", "", fx(std::fabs(residual), 1) + " t m to " + side_word(residual));
        s.note("No assignment of these parcels cancels the list exactly: the nearest leaves " +
               fx(std::fabs(residual), 1) + " t m to " + side_word(residual) + ".");
        results::put(out, "residual_moment_tm", std::fabs(residual));
        results::put(out, "residual_moment_side", side_word(residual));
    }
    results::put(out, {"displacement_final_t", "displacement_t"}, w2);
    results::put(out, "kg_final_m", kg2);
    results::put(out, "km_final_m", m2.km_m);
    // The condition once the parcels are loaded.
    results::put(out, "draught_after_m", m2.draught_m);
    results::put(out, "kg_after_m", kg2);
    results::put(out, "km_initial_m", metacentre_initial.km_m);
    results::put(out, "kg_initial_m", kg_initial_m);
}

// Prints one line for each space, in the order of the spaces, and returns the sum of the parcels.
// `best` holds indices into the question's parcels, so it must come from a search over the same
// spaces.
double LollSolver::parcel_lines(Stage& s, const std::vector<std::size_t>& best, const std::vector<double>& offsets,
                                const std::vector<std::optional<double>>& kgs)
{
    const std::size_t count = offsets.size();
    double loaded = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double parcel = question.parcels_t[best[i]];
        loaded += parcel;
        const std::string where = std::fabs(offsets[i]) < 1e-9
                                      ? std::string("the centreline")
                                      : gx(std::fabs(offsets[i])) + " m to " + side_word(offsets[i]);
        // The moment keeps its sign, starboard positive, so these lines add up to the `moment_tm`
        // of the chosen ordering.
        s.line("  " + gx(parcel) + " t", "Kg " + fmx(kgs[i], 2) + " m, " + where, sfx(parcel * offsets[i], 1) + " t m");
        if (std::fabs(offsets[i]) < 1e-9) {
            results::put(out, "parcel_at_centreline_t", parcel);
        }
        if (kgs[i]) {
            // The Kg becomes part of the key with its point replaced: a Kg of 7.5 m gives
            // `parcel_at_kg_7_50_t`. Two spaces whose Kg agree to two decimals share a key.
            std::string key = fx(*kgs[i], 2);
            std::replace(key.begin(), key.end(), '.', '_');
            results::put(out, "parcel_at_kg_" + key + "_t", parcel);
        }
    }
    return loaded;
}

// The book's tanks the weight rows fill.

void LollSolver::book_tank_capacities(Stage& s) const
{
    // The capacities come from the ship's own book, and the ship is dereferenced further down, so
    // without one there is nothing to compare.
    if (!has_ship()) {
        return;
    }
    // The rows into one of the book's tanks, taken together, against the
    // capacity the book gives it.
    std::vector<std::string> seen;
    for (const Item& first : question.items) {
        // Names are compared trimmed and in one case, so rows that differ only in spacing at the
        // ends or in capitals count as the same tank. The first spelling met is the one looked up
        // and printed.
        const std::string key = given::lower(given::trimmed(first.name));
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            continue;
        }
        seen.push_back(key);
        double total = 0.0;
        int rows = 0;
        for (const Item& item : question.items) {
            if (given::lower(given::trimmed(item.name)) == key) {
                // Weights keep their signs, so a tank with 100 t in and 30 t out in two rows is
                // held against its capacity as 70 t.
                total += item.w_t;
                ++rows;
            }
        }
        // The last argument marks a net discharge, when more leaves the tank than enters it.
        const TankCapacity held =
            tank_capacity(&*hull->ship, first.name, std::nullopt, std::nullopt, total, total < 0.0);
        if (held.note) {
            s.note(first.name + (rows > 1 ? ", its " + std::to_string(rows) + " rows taken together" : std::string()) +
                   ": " + *held.note + ".");
        }
    }
}

}  // namespace stability::problems::loll
