// The conditions of the ship (the final condition, or the phases of a derrick
// operation with its critical instant, then ballast and further loading), the
// stage "list" with the examiner's rounded chain, and stage "maximum".

#include "stability/problems/list_fsm/list_solver.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/problems/list_fsm/list_question_parts.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"
#include "stability/results.h"
#include "stability/tables/table.h"

#include <cmath>

namespace stability::problems::list_fsm {
namespace {

const char* PHASE_FORMULA =
    "W = W0 + sum(w);  KG_solid = sum(w x Kg) / W;  FSC = FSM / W;  KG_fluid = KG_solid + FSC;  KM read at THIS "
    "displacement;  tan(list) = transverse moment / (W x GM_fluid)";

// The lift flag marks the row's moment for the separate lift sum in compute, whether the weight
// hangs or is already stowed; hanging sets only the transient flag.
Item lift_row(std::string name, double w, std::optional<double> kg, double tcg, std::string note, bool hanging)
{
    Item item;
    item.name = std::move(name);
    item.w_t = w;
    item.kg_m = kg;
    item.tcg_m = tcg;
    item.note = std::move(note);
    item.transient = hanging;
    item.lift = true;
    return item;
}

Json opt(std::optional<double> x)
{
    return x ? Json(*x) : Json(nullptr);
}

/// The size of a transverse moment and its side; no side when the side of
/// a stated listing moment is not known.
std::string moment_words(double m, bool side_unknown)
{
    if (std::fabs(m) < 1e-9) {
        return "nil (upright)";
    }
    return fx(std::fabs(m), 1) + " t m" + (side_unknown ? std::string(" (side not stated)") : " to " + side_word(m));
}

}  // namespace

// ---------------------------------------------------------------------------
// Working the conditions

std::vector<Phase> ListSolver::lift_phases() const
{
    // The phases are built weight by weight, in the order of the question. The rows of a phase are
    // the base items, the outcome of the earlier lifts, then the rows of the present lift.
    std::vector<Phase> out_phases;
    std::vector<Item> settled;  // rows settled by the earlier lift weights
    const double kd = *question.derrick_kg_m;
    // settled is captured by reference, so a call sees the lifts settled up to that moment. A
    // lift's own settled row must therefore be pushed after its last phase is built, or its weight
    // would count twice.
    const auto with = [&](std::vector<Item> extra) {
        std::vector<Item> rows = base_items;
        rows.insert(rows.end(), settled.begin(), settled.end());
        rows.insert(rows.end(), extra.begin(), extra.end());
        return rows;
    };
    const auto phase = [](std::string key, std::string title, std::vector<Item> rows, bool hanging) {
        Phase p;
        p.key = std::move(key);
        p.title = std::move(title);
        p.items = std::move(rows);
        p.transient = hanging;
        // Landed and stowed phases carry this flag too, so they compete for the critical instant
        // and appear in the maximum table although nothing hangs in them.
        p.lift_phase = true;
        return p;
    };
    for (const LiftWeight& lw : question.lift_weights) {
        const std::string k = std::to_string(lw.order + 1);
        const double stow = lw.stow_tcg_m.value_or(0.0);
        const double pickup = lw.pickup_tcg_m.value_or(0.0);
        // Swinging out takes the weight off its stow and puts it back at the derrick head, so the
        // displacement stays as it was while the moments change. For 50 t lifted from Kg 5 m to a
        // head at 20 m the vertical moment changes by -250 + 1000 = +750 t m.
        if (question.discharging) {
            out_phases.push_back(phase(
                "swung_out_" + k, lw.name + " swung out at the derrick head, about to be landed",
                with({lift_row(lw.name + " off its stow", -lw.w_t, lw.stow_kg_m, stow, "discharged from where it lay",
                               false),
                      lift_row(lw.name + " at the derrick head", lw.w_t, kd, pickup,
                               "hanging, plumbed over the landing place", true)}),
                true));
            // Once landed, the weight is gone from the ship: the negative row at the stow stays
            // and the positive row at the derrick head is dropped.
            Item landed = lift_row(lw.name + " landed", -lw.w_t, lw.stow_kg_m, stow, "", false);
            out_phases.push_back(phase("landed_" + k, lw.name + " landed", with({landed}), false));
            settled.push_back(landed);
            continue;
        }
        // Without a pick-up distance there is no first phase, and the lift starts with the weight
        // already over its stow.
        if (lw.pickup_tcg_m) {
            out_phases.push_back(phase("picked_up_" + k, lw.name + " first picked up at the derrick head",
                                       with({lift_row(lw.name + " at the derrick head", lw.w_t, kd, pickup,
                                                      "first picked up, plumbed over the quay", true)}),
                                       true));
        }
        if (lw.stow_kg_m) {
            std::string title = lw.name + " swung inboard, suspended over its stow";
            if (stow == 0.0) {
                title += " on the centreline";
            }
            // The weight is already at its stow's transverse distance but still acts at the
            // derrick head's height. Stowing it then changes the Kg alone, from kd to the stow's.
            out_phases.push_back(phase("slewed_" + k, title,
                                       with({lift_row(lw.name + " at the derrick head over its stow", lw.w_t, kd,
                                                      stow, "swung inboard, still hanging", true)}),
                                       true));
            Item stowed = lift_row(lw.name + " stowed", lw.w_t, lw.stow_kg_m, stow, "", false);
            out_phases.push_back(phase("stowed_" + k, lw.name + " stowed", with({stowed}), false));
            settled.push_back(stowed);
        } else if (lw.pickup_tcg_m) {
            // No stow: the weight stays on the hook for the later lifts.
            settled.push_back(lift_row(lw.name + " at the derrick head", lw.w_t, kd, pickup, "", true));
        }
    }
    return out_phases;
}

void ListSolver::stage_phases()
{
    // Without a displacement the stage is skipped, and no phases, final index or answer are set.
    // Past this point both the displacement and the initial condition are dereferenced.
    if (!displacement_initial_t) {
        Stage& s = open("phases", "Weights and moments");
        s.skip("No floating condition, so there is no weight table to form.");
        return;
    }
    // The null stage is how compute knows the initial condition. It runs before the plan and is
    // kept apart from phases, so it cannot become the final or critical condition.
    compute(*initial, nullptr);

    std::vector<Phase> plan;
    const auto settled_phase = [](std::string key, std::string title, std::vector<Item> rows, bool inherit) {
        Phase p;
        p.key = std::move(key);
        p.title = std::move(title);
        p.items = std::move(rows);
        p.inherit = inherit;
        return p;
    };
    if (question.derrick()) {
        programme = question.discharging ? "derrick discharge" : "derrick load";
        // With a derrick, ordinary weights get a condition of their own first. It is not a lift
        // phase, so it cannot be the critical instant.
        if (!base_items.empty()) {
            plan.push_back(settled_phase("loaded", "After the weights loaded and discharged", base_items, false));
        }
        for (Phase& p : lift_phases()) {
            plan.push_back(std::move(p));
        }
    } else {
        plan.push_back(settled_phase("final", "Final condition", base_items, false));
    }
    // Ballast comes after the lifts and before the further loading, so the rows of the further
    // loading do not enter the moment it is sized to cancel. A stated transfer distance keeps this
    // condition out of the plan.
    if (question.ballast_tank && !question.transfer_tcg_m) {
        programme += " + ballast to upright";
        plan.push_back(settled_phase("ballasted", "Ballast loaded to bring her upright", {}, true));
    }
    if (!question.then_items.empty()) {
        plan.push_back(settled_phase("final", "Final condition after the further loading", question.then_items, true));
        programme += " + then loaded";
    }

    // An index is held rather than a pointer because pushing onto phases may move its elements.
    std::optional<std::size_t> last_settled;
    for (Phase& c : plan) {
        Stage& s = open(c.key, (c.lift_phase ? "Phase: " : "") + c.title, PHASE_FORMULA);
        // Inheriting starts from the last condition with nothing hanging, so a weight shown at the
        // derrick head is not carried into the ballast or further loading. With no such condition
        // the rows start empty.
        if (c.inherit) {
            std::vector<Item> rows = last_settled ? phases[*last_settled].items : std::vector<Item>{};
            rows.insert(rows.end(), c.items.begin(), c.items.end());
            c.items = std::move(rows);
        }
        // Sizing needs the inherited rows to sum the moment and adds a row of its own, so it must
        // stand after the inheritance and before compute.
        if (c.key == "ballasted") {
            size_ballast(c, s);
        }
        compute(c, &s);
        phase_stage(c, s);
        // The copy is taken after compute and phase_stage, so later stages read the finished
        // figures from phases and not from plan.
        phases.push_back(c);
        if (!c.transient) {
            last_settled = phases.size() - 1;
        }
    }
    if (!phases.empty()) {
        // The last condition worked is the final one, even when a weight still hangs in it.
        final_index = phases.size() - 1;
    }
    // The critical instant: the lift phase of the greatest list, else of the
    // greatest moment; the earlier on a tie.
    std::optional<std::size_t> by_list;
    std::optional<std::size_t> by_moment;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const Phase& p = phases[i];
        if (!p.lift_phase) {
            continue;
        }
        // The strict comparison keeps the earlier phase on a tie. The angles are still present
        // here even past the deck edge, because stage_list withholds them later, so such a phase
        // can be chosen as critical.
        if (p.heel_deg && (!by_list || std::fabs(*p.heel_deg) > std::fabs(*phases[*by_list].heel_deg))) {
            by_list = i;
        }
        if (!by_moment || std::fabs(p.listing_moment_tm) > std::fabs(phases[*by_moment].listing_moment_tm)) {
            by_moment = i;
        }
    }
    // One lift phase with an angle is enough to decide by list; the moments decide only when no
    // lift phase has an angle.
    critical_index = by_list ? by_list : by_moment;
    have_answer = true;
}

// Works a condition from the initial displacement and moments plus its full set of rows, not from
// the phase before it. Figures whose inputs are missing stay empty, so a condition without KG or
// KM still gets its weight and moment totals.
void ListSolver::compute(Phase& c, Stage* stage)
{
    const bool is_initial = (stage == nullptr);
    const double W = *displacement_initial_t;
    double sum_w = 0.0;
    double sum_vm = 0.0;
    bool every_vm = true;
    bool any_vm = false;
    double sum_fsm = 0.0;
    double sum_tm = 0.0;
    double lift_tm = 0.0;
    for (const Item& item : c.items) {
        sum_w += item.w_t;
        const auto vm = item.vert_moment_tm();
        if (vm) {
            sum_vm += *vm;
            // A nonzero vertical moment is remembered because it rules out carrying the initial GM
            // over below.
            any_vm = any_vm || *vm != 0.0;
        } else {
            // One weight without a Kg is enough to leave the condition's vertical moment, and so
            // its KG, unknown.
            every_vm = false;
        }
        sum_fsm += item.fsm_tm;
        sum_tm += item.trans_moment_tm();
        if (item.lift) {
            lift_tm += item.trans_moment_tm();
        }
    }
    c.displacement_t = W + sum_w;
    // Written as a negated test so that a displacement that is not a number is refused along with
    // zero and negative ones. The divisions below rely on it.
    if (!(c.displacement_t > 0.0)) {
        throw ValueError("the weights taken off leave no displacement in the condition '" + c.title + "' (" +
                         fx(c.displacement_t, 1) + " t)");
    }
    c.vertical_moment_tm.reset();
    if (kg_initial_solid_m && every_vm) {
        c.vertical_moment_tm = W * *kg_initial_solid_m + sum_vm;
    }
    // The separately stated free surface total belongs to the worked conditions and is left out of
    // the initial one.
    c.fsm_tm = is_initial ? fsm_initial_tm : fsm_initial_tm + sum_fsm + fsm_stated_total_tm;
    c.listing_moment_tm = listing_moment_initial_tm + sum_tm;
    c.lift_listing_moment_tm = lift_tm;
    // Free surface raises KG without touching the solid moment. With 510 t m at 10200 t the
    // correction is 0.05 m: a solid GM of 0.9412 m falls to 0.8912 m, and a 1200 t m moment then
    // gives tan 0.13201, a list of 7.52 degrees.
    c.fsc_m = c.fsm_tm / c.displacement_t;
    if (c.vertical_moment_tm) {
        c.kg_solid_m = *c.vertical_moment_tm / c.displacement_t;
        c.kg_effective_m = *c.kg_solid_m + *c.fsc_m;
    }
    // KM at this displacement.
    const bool unchanged = std::fabs(c.displacement_t - W) <= 1e-9;
    if (is_initial || unchanged) {
        c.draught_m = initial_draught();
    }
    if (is_initial) {
        c.km_m = km_initial_m;
        c.km_source = "initial";
    } else if (unchanged && km_initial_m) {
        // A weight swung out in discharging comes through here, since its two rows cancel, so no
        // KM is looked up for it when the initial KM is known.
        c.km_m = km_initial_m;
        c.km_source = "the displacement is unchanged, so KM is unchanged";
    } else {
        // A TableError costs the condition its KM and leaves a note, while the rest of the working
        // goes on. Errors of other types are not caught here and pass to the caller.
        try {
            // A condition read in her book is one she can be in: never
            // lighter than the lightship the book prints.
            if (!book_ruled_out()) {
                ship(*stage).refuse_below_lightship(c.displacement_t,
                                                    "the displacement in the condition '" + c.title + "'");
            }
            const KmAt at = km_at(c.displacement_t, "KM at " + fx(c.displacement_t, 1) + " t (" + c.title + ")",
                                  *stage);
            c.km_m = at.km_m;
            c.km_source = at.source;
            c.draught_m = at.draught_m;
        } catch (const TableError& error) {
            c.km_m.reset();
            c.notes.push_back("KM cannot be read: " + std::string(error.what()));
        }
    }
    // GM.
    if (c.km_m && c.kg_effective_m) {
        // The solid KG can be read here without a test because it was set together with the
        // effective KG above.
        c.gm_effective_m = *c.km_m - *c.kg_effective_m;
        c.gm_solid_m = *c.km_m - *c.kg_solid_m;
    } else if (!c.kg_effective_m && gm_initial_effective_m && !any_vm && unchanged && !is_initial) {
        // Without a KG the GM can only be carried over when nothing with a Kg
        // moved and the displacement (so KM) is unchanged.
        c.gm_effective_m = *gm_initial_effective_m - (*c.fsc_m - fsm_initial_tm / W);
        c.notes.push_back("KG is not stated; the GM is the initial GM, corrected only for any free surface added, "
                          "because no weight with a Kg has been moved.");
    } else if (is_initial && !c.kg_effective_m && gm_initial_effective_m) {
        c.gm_effective_m = gm_initial_effective_m;
    }
    // The list.
    if (c.gm_effective_m && *c.gm_effective_m > 0.0) {
        // With GM at zero or below the formula gives no true list, so the tangent and the angles
        // stay empty; stage_list tells the two cases apart.
        c.tan_list = c.listing_moment_tm / (c.displacement_t * *c.gm_effective_m);
        c.heel_deg = atan_deg(*c.tan_list);
        // With lift rows GG1 takes the lift's moment alone, with its sign; otherwise it takes the
        // size of the whole moment. If she starts with 100 t m and the lift adds 300 t m, the list
        // comes from 400 and the lift-only angle from 300.
        c.gg1_m = (c.has_lift_rows() ? c.lift_listing_moment_tm : std::fabs(c.listing_moment_tm)) / c.displacement_t;
        c.heel_lift_only_deg = atan_deg(*c.gg1_m / *c.gm_effective_m);
        const std::optional<double> dei = deck_edge(c.displacement_t, c.draught_m);
        // The condition is only marked here. The angle stays for the choice of the critical
        // instant and for the printed working, until withhold_past_deck_edge clears it.
        if (dei && std::fabs(*c.heel_deg) > *dei + DECK_EDGE_SLACK_DEG) {
            c.deck_edge_passed_deg = dei;
        }
    }
}

// Must run after stage_phases, which compares the angles it clears. The tangent and the deck-edge
// angle stay, so a marked condition can still be told from one whose list could not be formed.
void ListSolver::withhold_past_deck_edge()
{
    const auto withhold = [](Phase& p) {
        if (p.deck_edge_passed_deg) {
            p.heel_deg.reset();
            p.heel_lift_only_deg.reset();
        }
    };
    if (initial) {
        withhold(*initial);
    }
    for (Phase& p : phases) {
        withhold(p);
    }
}

void ListSolver::phase_stage(Phase& c, Stage& s)
{
    // A pure moment shows "shift" in place of w x Kg and no vertical result. Transverse and free
    // surface parts appear only when they are not zero.
    for (const Item& item : c.items) {
        std::string expression =
            item.moment_tm ? std::string("shift") : sx(item.w_t, 1) + " t x Kg " + ox(item.kg_m, 3);
        if (item.tcg_m != 0.0) {
            expression += "; x " + fx(std::fabs(item.tcg_m), 2) + " m to " + side_word(item.tcg_m);
        }
        std::string result;
        if (!item.moment_tm) {
            result = ox(item.vert_moment_tm(), 1) + " t m";
        }
        const double tm = item.trans_moment_tm();
        if (tm != 0.0) {
            result += (result.empty() ? "" : "; ") + std::string("transverse ") + sx(tm, 1) + " t m";
        }
        if (item.fsm_tm != 0.0) {
            result += (result.empty() ? "" : "; ") + std::string("FSM ") + sx(item.fsm_tm, 1) + " t m";
        }
        if (!item.note.empty()) {
            result += "  [" + item.note + "]";
        }
        s.line("  " + item.name, expression, result);
    }

    Json rows = Json::array();
    for (const Item& item : c.items) {
        rows.push_back(item.row());
    }
    Json init = Json::object();
    init["w_t"] = *displacement_initial_t;
    init["kg_m"] = opt(kg_initial_solid_m);
    init["vertical_moment_tm"] = kg_initial_solid_m ? Json(*displacement_initial_t * *kg_initial_solid_m)
                                                    : Json(nullptr);
    init["fsm_tm"] = fsm_initial_tm;
    init["transverse_moment_tm"] = listing_moment_initial_tm;
    Json totals = Json::object();
    totals["w_t"] = c.displacement_t;
    totals["vertical_moment_tm"] = opt(c.vertical_moment_tm);
    // This total also includes the separately stated free surface moment, so it need not equal the
    // initial figure plus the rows.
    totals["fsm_tm"] = c.fsm_tm;
    totals["vertical_moment_with_fsm_tm"] = opt(c.vert_moment_with_fsm());
    totals["transverse_moment_tm"] = c.listing_moment_tm;
    s.table = Json::object();
    s.table["rows"] = rows;
    s.table["initial"] = init;
    s.table["totals"] = totals;

    s.line("W", "", fx(c.displacement_t, 1) + " t");
    if (c.vertical_moment_tm) {
        s.line("Sum of vertical moments (solid)", "", fx(*c.vertical_moment_tm, 1) + " t m");
        // The lambda repeats the division on the figures as displayed, and the exact KG goes in
        // beside it. The decimals given to p must match those given to operands.text, or the line
        // would print operands other than the ones tested.
        const PrintedLine kg_quotient = printed_line(
            [&](const Shown& p) { return p(*c.vertical_moment_tm, 1) / p(c.displacement_t, 1); }, *c.kg_solid_m, 4);
        s.line("KG_solid = moment / W",
               kg_quotient.operands.text(*c.vertical_moment_tm, 1) + " / " +
                   kg_quotient.operands.text(c.displacement_t, 1),
               kg_quotient.result + " m");
        if (c.fsm_tm != 0.0) {
            s.line("Total free surface moment", "", fx(c.fsm_tm, 1) + " t m");
            const PrintedLine fsc = printed_line(
                [&](const Shown& p) { return p(c.fsm_tm, 1) / p(c.displacement_t, 1); }, *c.fsc_m, 4);
            s.line("FSC = FSM / W", fsc.operands.text(c.fsm_tm, 1) + " / " + fsc.operands.text(c.displacement_t, 1),
                   fsc.result + " m");
            const PrintedLine kg_sum = printed_line(
                [&](const Shown& p) { return p(*c.kg_solid_m, 4) + p(*c.fsc_m, 4); }, *c.kg_effective_m, 4);
            s.line("KG_fluid = KG_solid + FSC",
                   kg_sum.operands.text(*c.kg_solid_m, 4) + " + " + kg_sum.operands.text(*c.fsc_m, 4),
                   kg_sum.result + " m");
        } else {
            s.line("No free surface in this condition", "", "KG_fluid = KG_solid");
        }
    }
    if (c.km_m) {
        s.line("KM", c.km_source, fx(*c.km_m, 3) + " m");
    }
    if (c.gm_effective_m) {
        // Without a KG the GM was carried over from the initial condition, so there is no
        // subtraction to show and the figure stands alone.
        if (c.kg_effective_m) {
            const PrintedLine gm = printed_line([&](const Shown& p) { return p(*c.km_m, 3) - p(*c.kg_effective_m, 4); },
                                                *c.gm_effective_m, 4);
            s.line(c.fsm_tm != 0.0 ? "GM_fluid = KM - KG" : "GM = KM - KG",
                   gm.operands.text(*c.km_m, 3) + " - " + gm.operands.text(*c.kg_effective_m, 4), gm.result + " m");
            if (*c.gm_effective_m < 0.0) {
                s.note("The fluid GM is NEGATIVE: she is unstable and will loll, and the listing formula does not "
                       "apply.");
            }
        } else {
            s.line("GM", "", rounded_true(*c.gm_effective_m, 4).text + " m");
        }
    }
    s.line("Net transverse moment", "", moment_words(c.listing_moment_tm, side_unknown));
    if (c.heel_deg) {
        if (std::fabs(c.listing_moment_tm) < 1e-9) {
            s.line("List", "", "nil; she is upright");
        } else {
            // The signed moment is kept so that the quotient agrees in sign with the signed
            // tangent beside it; stage_list shows the same division by size.
            const Shown quotient = shown_for(
                [&](const Shown& p) {
                    return p(c.listing_moment_tm, 1) / (p(c.displacement_t, 1) * p(*c.gm_effective_m, 4));
                },
                *c.tan_list, 5);
            s.line("tan(list) = moment / (W x GM)",
                   quotient.signed_text(c.listing_moment_tm, 1) + " / (" + quotient.text(c.displacement_t, 1) + " x " +
                       quotient.text(*c.gm_effective_m, 4) + ")",
                   sx(*c.tan_list, 5));
            s.line("List", "",
                   c.deck_edge_passed_deg ? beyond_deck_edge_words(*c.heel_deg, *c.deck_edge_passed_deg)
                                          : fx(std::fabs(*c.heel_deg), 2) + " degrees" + to_side(c.listing_moment_tm));
        }
    }
    for (const std::string& note : c.notes) {
        s.note(note);
    }
}

namespace {

// The ballast's Kg, where her KG is stated: the tank's own, else its book's.
constexpr given::Need BALLAST_KG_NEEDS[] = {{{&figures::list_item_kg}}};
constexpr given::Route BALLAST_KG = {"her KG after the ballast", BALLAST_KG_NEEDS};

}  // namespace

// Adds to the condition the ballast row that brings the net transverse moment to zero, along with
// the free surface that the part-filled tank brings. On the skip path no row is added and compute
// works the condition as inherited.
void ListSolver::size_ballast(Phase& c, Stage& s)
{
    const Json& tank = *question.ballast_tank;
    const std::string name = name_of(tank, "");
    double M = listing_moment_initial_tm;
    for (const Item& item : c.items) {
        M += item.trans_moment_tm();
    }
    std::optional<Json> book_row;
    if (!name.empty() && !book_ruled_out()) {
        book_row = ship(s).tank(name);
    }
    // The tank's own centroid comes before the book's. Zero is refused below because it is the
    // divisor, and ballast on the centreline cannot cancel a moment.
    auto centroid = item_tcg_stated(tank);
    if (!centroid && book_row) {
        centroid = reading::book_number(*book_row, "tcg_from_centreline_m");
    }
    if (!centroid || *centroid == 0.0) {
        s.skip("The ballast tank has no transverse centroid, so the ballast cannot be sized.");
        return;
    }
    // The centroid is taken by its size: the ballast goes where it cancels the moment.
    const double lever = std::fabs(*centroid);
    // The sign of the moment picks the opposite side. For 1200 t m to starboard and a centroid 8 m
    // off, 150 t goes to port; its row then has a tcg of -8 m and a moment of -1200 t m.
    const int side = M > 0.0 ? PORT : STBD;
    const double wb = std::fabs(M) / lever;
    double rd = question.water.rd();
    // A stated density of zero counts as not stated and leaves the density of the question's water
    // in place.
    if (auto stated = given::num(tank, figures::tank_liquid_rd); stated && *stated != 0.0) {
        rd = *stated;
    }
    auto i = stated_inertia(tank, false);
    if (!i && book_row) {
        i = reading::book_number(*book_row, "free_surface_moment_of_inertia_m4");
    }
    // With no inertia stated or found in the book, the tank adds no free surface moment and no
    // source is recorded for it.
    const double fsm = i ? *i * rd : 0.0;
    const std::string shown = name.empty() ? "the tank" : name;
    s.line("Listing moment to cancel", "", fx(std::fabs(M), 1) + " t m to " + side_word(M));
    s.line("Ballast w = moment / tcg", fx(std::fabs(M), 1) + " / " + fx(lever, 2),
           fx(wb, 2) + " t into " + shown + " (" + side_word(side) + " side)");
    const std::vector<std::string> words = given::words(name);
    // The side is read from the last word of the tank's name. A clash with the side worked out
    // adds a note but does not alter the figures or the row.
    if (!words.empty()) {
        if (auto named = side_sign(words.back()); named && *named != side) {
            s.note("The tank named lies on the same side as the list; ballast there would increase it. The figure is "
                   "the weight needed on the opposite side.");
        }
    }
    if (i) {
        s.line("The tank is now slack: FSM = i x RD", gx(*i) + " x " + fx(rd, 3), fx(fsm, 1) + " t m");
        fs_sources.push_back({"FSM of " + (name.empty() ? std::string("the ballast tank") : name) +
                                  ", slack after ballasting",
                              i, rd, fsm});
    }
    Item row;
    row.name = "ballast into " + (name.empty() ? std::string("tank") : name);
    row.w_t = wb;
    row.kg_m = given::num(tank, figures::list_item_kg);
    if (!row.kg_m && book_row) {
        row.kg_m = reading::book_number(*book_row, "kg_m");
        if (row.kg_m) {
            s.note("The ballast tank states no kg_m: the book's " + fx(*row.kg_m, 2) + " m for " + name + " is taken.");
        }
    }
    // Without the tank's Kg compute would drop the KG of the whole condition, so the gap is
    // refused when the question states a KG. When it states none, the row goes on without one.
    if (!row.kg_m && question.kg_m) {
        given::refuse_missing(BALLAST_KG_NEEDS[0], BALLAST_KG, "ballast_tank");
    }
    row.tcg_m = lever * side;
    row.fsm_tm = fsm;
    c.items.push_back(row);
    results::put(out, "ballast_to_load_t", wb);
    results::put(out, "ballast_t", wb);
    results::put(out, "ballast_side", side_word(side));
}

// ---------------------------------------------------------------------------
// The list

void ListSolver::stage_list()
{
    Stage& s = open("list", "The angle of list", "tan(list) = listing moment / (W x GM_fluid);  name the side");
    // Given both GG_H and the list, the stage works backwards to the GM and returns without
    // looking at the conditions.
    if (question.gg_h_given_m && question.list_given_deg) {
        const double t = tan_deg(*question.list_given_deg);
        // A list near zero would make the division below blow up, so no GM is offered for it.
        if (std::fabs(t) < 1e-12) {
            s.skip("A list of 0 degrees gives no GM from GG_H: the GM cannot be found from the list.");
            return;
        }
        // GG_H of 0.10 m with a list of 5 degrees gives 0.10 / 0.0875, a GM of about 1.143 m.
        const double gm = *question.gg_h_given_m / t;
        // The list at its size, with GG_H taken to the list's side (a G off to
        // the other side gives a GM below zero), so the line works out as
        // printed and shows no angle with a sign.
        const double list = std::fabs(*question.list_given_deg);
        const double gg_h = *question.list_given_deg < 0.0 ? -*question.gg_h_given_m : *question.gg_h_given_m;
        s.line("GM = GG_H / tan(list)", fx(gg_h, 4) + " / tan " + fx(list, 2), fx(gm, 4) + " m");
        results::put(out, "gm_m", gm);
        results::put(out, "gm_from_list_m", gm);
        programme = "GM from the list";
        return;
    }
    const Phase* a = answer();
    if (!a) {
        s.skip("No floating condition, so there is no list to find.");
        return;
    }
    // This must come before the withholding call, so that the working can show the angle the
    // formula gives while the answer leaves it out.
    if (a->deck_edge_passed_deg && a->tan_list) {
        const double list = std::fabs(atan_deg(*a->tan_list));
        s.line("tan(list) = moment / (W x GM)",
               fx(std::fabs(a->listing_moment_tm), 1) + " / (" + fx(a->displacement_t, 1) + " x " +
                   fx(*a->gm_effective_m, 4) + ")",
               fx(std::fabs(*a->tan_list), 5));
        s.line("List", "arctan " + fx(std::fabs(*a->tan_list), 5),
               beyond_deck_edge_words(list, *a->deck_edge_passed_deg));
        s.note("Her deck edge immerses at " + fx(*a->deck_edge_passed_deg, 2) +
               " degrees: the list is withheld, and no verdict stands on it.");
    }
    // Clears marked conditions throughout, not just the answer. It has to come before
    // stage_maximum, which prints whatever angles remain.
    withhold_past_deck_edge();
    if (a->deck_edge_passed_deg) {
        if (critical_index) {
            stage_maximum();
        }
        return;
    }
    // The order of the reasons matters: a known GM that is negative or zero is reported first,
    // then a missing KG, and the last branch takes what is left, such as an unknown KM.
    if (!a->heel_deg) {
        if (a->gm_effective_m && *a->gm_effective_m < 0.0) {
            s.skip("The fluid GM is negative; there is no angle of list, she lolls.");
        } else if (a->gm_effective_m && *a->gm_effective_m == 0.0) {
            s.skip("GM is 0.0000 m: she has no stability upright, so no angle of list can be formed.");
        } else if (!a->kg_effective_m) {
            s.skip("KG is not known, so no list can be found; the question is answered through the permitted list "
                   "instead.");
        } else {
            s.skip("The list cannot be formed (GM or W unknown).");
        }
        return;
    }
    const double size = std::fabs(*a->heel_deg);
    const std::string word = side_word(a->listing_moment_tm);
    const std::string SIDE = side_unknown ? std::string() : word == "upright" ? "; she is upright" : " to " + upper(word);
    // This compares addresses, so the line appears only when the answer is the critical phase
    // itself and not one with equal figures.
    if (a == critical()) {
        s.line("Critical instant", "", a->title);
    }
    s.line("Listing moment", "", fx(std::fabs(a->listing_moment_tm), 1) + " t m" + to_side(a->listing_moment_tm));
    s.line("W", "", fx(a->displacement_t, 1) + " t");
    s.line("GM_fluid", "", rounded_true(*a->gm_effective_m, 4).text + " m");
    const double moment = std::fabs(a->listing_moment_tm);
    const PrintedLine quotient = printed_line(
        [&](const Shown& p) { return p(moment, 1) / (p(a->displacement_t, 1) * p(*a->gm_effective_m, 4)); },
        std::fabs(*a->tan_list), 5);
    s.line("tan(list) = moment / (W x GM)",
           quotient.operands.text(moment, 1) + " / (" + quotient.operands.text(a->displacement_t, 1) + " x " +
               quotient.operands.text(*a->gm_effective_m, 4) + ")",
           quotient.result);
    s.line("List", "arctan " + fx(std::fabs(*a->tan_list), 5), fx(size, 2) + " degrees" + SIDE);
    if (const auto sentence = small_angle_sentence(size)) {
        s.note(*sentence);
    }
    if (a->km_m && a->kg_effective_m) {
        // KM and KG are each rounded to two decimals before subtracting. KM 8.00 with KG 7.0588
        // gives 8.00 - 7.06 = 0.94 m; 1200 t m at 10200 t then lists her 7.13 degrees, too close
        // to the exact figure for a flag.
        const double km_r = round_half_up(*a->km_m, 2);
        const double kg_r = round_half_up(*a->kg_effective_m, 2);
        const double gm_r = km_r - kg_r;
        // Rounding can bring a small positive GM to zero or below, and then there is no rounded
        // list to form.
        if (gm_r > 0.0) {
            const double list_r = std::fabs(atan_deg(a->listing_moment_tm / (a->displacement_t * gm_r)));
            s.result("list_printed_chain_deg", list_r);
            s.result("gm_printed_chain_m", gm_r);
            // The tiny allowance lets a difference of 0.05 degrees raise the flag even when
            // floating point leaves it a hair short. Both rounded figures are recorded whether or
            // not the flag is raised.
            if (std::fabs(list_r - size) >= 0.05 - 1e-9) {
                s.note("ROUNDING FLAG: with KM " + fx(km_r, 2) + " and KG " + fx(kg_r, 2) + " rounded as printed (GM " +
                       fx(gm_r, 2) + ") the list would be " + fx(list_r, 2) + " degrees against " + fx(size, 2) +
                       " at full precision. The full-precision figure is the one returned.");
            }
        }
    }
    if (critical_index) {
        stage_maximum();
    }
}

// Needs critical_index to be set, which both calls in stage_list test first. It prints the lift
// phases already worked and computes no new angles.
void ListSolver::stage_maximum()
{
    Stage& s = open("maximum", "Maximum list during the operation",
                    "The list at every instant of the derrick work; the largest is the critical one");
    const Phase& c = phases[*critical_index];
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const Phase& p = phases[i];
        if (!p.lift_phase) {
            continue;
        }
        // A dash stands for a phase without an angle: no GM, a GM not above zero, or a list
        // withheld past the deck edge.
        std::string result = p.heel_deg ? fx(std::fabs(*p.heel_deg), 2) : std::string("-");
        result += " degrees";
        if (i == *critical_index) {
            result += "  <- critical";
        }
        s.line("  " + p.title,
               "W " + fx(p.displacement_t, 1) + " t, GM " + ox(p.gm_effective_m, 4) + " m, moment " +
                   fx(std::fabs(p.listing_moment_tm), 1) + " t m " + side_word(p.listing_moment_tm),
               result);
    }
    if (c.transient) {
        s.note("The maximum is with the weight hanging from the derrick, where its Kg is the derrick head and the GM "
               "is least.");
    }
    if (question.discharging) {
        s.note("Discharging: the critical instant is when the weight is about to be landed, swung out over the side, "
               "still the ship's weight.");
    } else if (c.key.rfind("slewed", 0) == 0) {
        s.note("The maximum is NOT at first pick-up: the weight comes off the quay on the high side and reduces the "
               "list until the derrick slews inboard.");
    }
    const Phase& f = last_phase();
    // The closing line is left out when the critical phase is also the last one, or when the last
    // phase still has the weight hanging and the operation has not ended.
    if (&f != &c && !f.transient) {
        s.line("After the operation", "W " + fx(f.displacement_t, 1) + " t, GM " + ox(f.gm_effective_m, 4) + " m",
               (f.heel_deg ? fx(std::fabs(*f.heel_deg), 2) : std::string("-")) + " degrees" +
                   to_side(f.listing_moment_tm));
    }
}

}  // namespace stability::problems::list_fsm
