// The extra stages that answer the variants of the list question, and the
// results mapping.

#include "stability/problems/list_fsm/list_solver.h"

#include "stability/errors.h"
#include "stability/given/rules.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"
#include "stability/results.h"
#include "stability/tables/store.h"

#include <cmath>

namespace stability::problems::list_fsm {
namespace {

// Slack in metres that the two KG verdicts add to the limit, so a KG equal to its maximum but for
// floating-point rounding still counts as within it.
constexpr double MARGIN = 1e-9;

/// The inverse results under the other names the question sources use: the
/// initial KG and GM limits, the critical instant's maximum KG and the GM the
/// permitted list requires.
const results::Alias INVERSE_ALIASES[] = {
    {"kg_initial_max_m",
     {"max_initial_kg_m", "max_allowable_initial_kg_m", "kg_initial_required_m", "max_kg_initial_m", "kg_initial_m"}},
    {"gm_initial_min_m", {"minimum_initial_gm_m", "gm_initial_required_m", "min_initial_gm_m", "gm_initial_m"}},
    {"kg_max_at_critical_m",
     {"max_kg_m", "kg_at_ci_m", "kg_at_max_list_m", "kg_at_critical_m", "max_kg_at_critical_instant_m"}},
    {"gm_required_m", {"gm_required_at_ci_m", "gm_required_at_lift_m", "gm_required_at_critical_m"}},
};

// Drops the sign of a heel for publishing, so -3.2 becomes 3.2, and passes an unknown heel on as
// unknown. The side the sign stood for goes out under separate keys, which is why nothing is lost
// here.
std::optional<double> size_of(std::optional<double> x)
{
    if (!x) {
        return std::nullopt;
    }
    return std::fabs(*x);
}

}  // namespace

// ---------------------------------------------------------------------------
// Extras

void ListSolver::extra_inverse()
{
    // Works the list formula backwards, from the permitted list to the GM and KG that would just
    // give it. A stated grab weight turns this stage off, because extra_grabs then uses the same
    // permitted list to count grabs.
    if (!question.max_list_deg || question.grab_weight_t) {
        return;
    }
    // The critical instant is preferred where there is one; otherwise the answer condition stands
    // in for it. KM is needed as well, since the KG limit is measured down from it.
    const Phase* c = critical() ? critical() : answer();
    if (!c || !c->km_m) {
        return;
    }
    Stage& s = open("inverse", "The permitted list: minimum GM and maximum KG",
                    "GM_required = moment / (W x tan(list_max));  KG_max = KM - GM_required at the critical instant;  "
                    "KG_initial_max = (W x KG_max - sum(w x Kg)) / W_initial",
                    true);
    const double t = tan_deg(*question.max_list_deg);
    // The tangent is a divisor below, so a permitted list of practically zero stops here with a
    // reason in the working. Written as a negated comparison, the test also catches a NaN.
    if (!(std::fabs(t) > 1e-12)) {
        s.skip("A permitted list of 0 degrees allows no listing moment at all, so no minimum GM can be found.");
        return;
    }
    // Added after the check above, so a skipped stage does not appear in the programme name.
    programme += " + inverse";
    const double M = std::fabs(c->listing_moment_tm);
    // Magnitudes on both sides make the result the same for a list to port or to starboard. For
    // 500 t m at 10000 t and a permitted 5 degrees, 500 / (10000 x 0.08749) gives about 0.572 m;
    // with a KM of 8.000 m the KG may then be at most about 7.428 m.
    const double gm_req = M / (c->displacement_t * std::fabs(t));
    const double kg_max = *c->km_m - gm_req;
    s.line("Critical instant", "", c->title);
    s.line("Listing moment at the critical instant", "", fx(M, 1) + " t m");
    s.line("GM_required = moment / (W x tan)",
           fx(M, 1) + " / (" + fx(c->displacement_t, 1) + " x tan " + gx(*question.max_list_deg) + ")",
           fx(gm_req, 4) + " m");
    s.line("KG_max at the critical instant = KM - GM_required", fx(*c->km_m, 3) + " - " + fx(gm_req, 4),
           fx(kg_max, 4) + " m");
    s.note("This GM belongs to the critical instant, with the weight at the derrick head; the initial condition is "
           "found by taking the weight off again.");
    results::put(out, "max_listing_moment_tm", M);
    results::put(out, "gm_required_m", gm_req);
    results::put(out, "kg_max_at_critical_m", kg_max);
    // The permitted list is part of this key, so the name changes with the question, unlike the
    // fixed names above it.
    results::put(out, "gm_required_at_" + gx(*question.max_list_deg) + "deg_m", gm_req);

    // S collects the vertical moments of the weights added since the initial condition. One row
    // without a known moment makes the sum useless, so the flag ends the stage at the next test
    // while the critical-instant results already stored stay.
    bool every = true;
    double S = 0.0;
    for (const Item& item : c->items) {
        if (auto vm = item.vert_moment_tm()) {
            S += *vm;
        } else {
            every = false;
        }
    }
    if (!every || !displacement_initial_t || *displacement_initial_t == 0.0) {
        return;
    }
    // Solves W x KG_max = W_initial x KG_initial + S for the initial KG. With 10100 t at 7.400 m
    // and a 100 t weight hung at 25 m, (74740 - 2500) / 10000 gives 7.224 m. The initial
    // displacement is a divisor, hence the zero test above.
    const double kg_i_max = (c->displacement_t * kg_max - S) / *displacement_initial_t;
    s.line("Vertical moments of the rows at the critical instant", "", sx(S, 1) + " t m");
    // The lambda repeats the formula of kg_i_max with each operand passed through p at the
    // decimals it is printed with. Change one formula and the other must follow, along with the
    // decimals in the text below. The stored result is the unrounded kg_i_max, not the printed
    // figure.
    const PrintedLine terms = printed_line(
        [&](const Shown& p) {
            return (p(c->displacement_t, 1) * p(kg_max, 4) - p(S, 1)) / p(*displacement_initial_t, 1);
        },
        kg_i_max, 4);
    s.line("KG_initial_max = (W x KG_max - sum) / W_initial",
           "(" + terms.operands.text(c->displacement_t, 1) + " x " + terms.operands.text(kg_max, 4) + " - " +
               terms.operands.signed_text(S, 1) + ") / " + terms.operands.text(*displacement_initial_t, 1),
           terms.result + " m");
    results::put(out, "kg_initial_max_m", kg_i_max);
    if (km_initial_m) {
        // The highest initial KG leaves the least height below KM, so subtracting a maximum here
        // yields a minimum.
        const double gm_i_min = *km_initial_m - kg_i_max;
        s.line("GM_initial_min = KM_initial - KG_initial_max", fx(*km_initial_m, 3) + " - " + fx(kg_i_max, 4),
               fx(gm_i_min, 4) + " m");
        results::put(out, "gm_initial_min_m", gm_i_min);
    }
    if (kg_initial_effective_m) {
        // The effective initial KG is compared, not the solid one, and MARGIN settles a tie in
        // favour of "within".
        const bool within = *kg_initial_effective_m <= kg_i_max + MARGIN;
        s.line("Actual initial KG", "",
               fx(*kg_initial_effective_m, 3) + " m, " + (within ? "within" : "ABOVE") + " the maximum");
        results::put(out, "initial_kg_within_limit", within ? "yes" : "no");
    }
}

// Finds how many grabs may hang over the pile at once by dividing the moment that gives the
// permitted list by the moment of one grab. It needs the grab weight, its distance, the permitted
// list and the initial displacement, and does nothing if one of them is absent.
void ListSolver::extra_grabs()
{
    if (!question.grab_weight_t || !question.max_list_deg || !question.grab_distance_m || !displacement_initial_t) {
        return;
    }
    const Phase* a = answer();
    // The answer condition's effective GM is used when it was worked, otherwise the initial one.
    // The displacement further down is the initial one in both cases.
    std::optional<double> gm = (a && a->gm_effective_m) ? a->gm_effective_m : gm_initial_effective_m;
    if (!gm) {
        return;
    }
    Stage& s = open("grabs", "How many grabs may be over the pile",
                    "allowable moment = W x GM x tan(list_max);  moment per grab = w x d", true);
    // The list formula holds for a positive GM alone. Zero, negative and NaN all take this branch,
    // and the working then explains why no count is given.
    if (!(*gm > 0.0)) {
        s.skip("She has no positive GM (" + sx(*gm, 4) +
               " m): she would loll rather than list, so no listing moment is allowable and no grab may be over the "
               "pile.");
        return;
    }
    // The formula tan(list) = moment / (W x GM) turned round. At 8000 t, GM 0.600 m and 3 degrees
    // this is 8000 x 0.600 x 0.05241, about 251.6 t m; with 12 t grabs at 10 m, 120 t m each, the
    // ratio is 2.10 and two grabs are allowed.
    const double allowable = *displacement_initial_t * *gm * tan_deg(*question.max_list_deg);
    const double per = *question.grab_weight_t * *question.grab_distance_m;
    if (!(std::fabs(per) > 1e-12)) {
        s.skip("A grab of no weight, or a pile on the centreline, gives no listing moment per grab, so the number of "
               "grabs is not limited by the list.");
        return;
    }
    // The programme name is replaced here, not extended as in extra_inverse and extra_upright, so
    // whatever an earlier stage wrote into it is lost.
    programme = "grabs at the limit";
    const double ratio = allowable / per;
    // The small addition keeps a ratio such as 2.9999999999, which is 3 spoilt by rounding, from
    // being cut down to 2.
    double count = std::floor(ratio + 1e-9);
    // A distance or permitted list entered with a negative sign makes the ratio negative, and a
    // count cannot be.
    if (count < 0.0) {
        count = 0.0;
    }
    // She cannot have more grabs over the pile than she carries; a fractional total is cut to
    // whole grabs first.
    if (question.grab_count_total) {
        count = std::min(count, std::trunc(*question.grab_count_total));
    }
    const double permitted = *question.max_list_deg;
    const PrintedLine product = printed_line(
        [&](const Shown& p) { return p(*displacement_initial_t, 1) * p(*gm, 3) * tan_deg(permitted); }, allowable, 1);
    s.line("Allowable listing moment = W x GM x tan",
           product.operands.text(*displacement_initial_t, 1) + " x " + product.operands.text(*gm, 3) + " x tan " +
               gx(permitted),
           product.result + " t m");
    s.line("Moment per grab = w x d", gx(*question.grab_weight_t) + " x " + gx(*question.grab_distance_m),
           fx(per, 1) + " t m");
    s.line("Grabs over the pile = allowable / per grab", fx(allowable, 1) + " / " + fx(per, 1),
           fx(ratio, 2) + ", so " + gx(count) + " (the rest plumbed over the centreline)");
    results::put(out, "allowable_listing_moment_tm", allowable);
    results::put(out, "listing_moment_per_grab_tm", per);
    results::put(out, "max_grabs_over_pile", count);
}

// Answers up to three separate questions on how to finish upright: ballast moved across, cargo
// split between two sides, or one heavy unit placed off the centreline. Each has its own stage and
// runs if its own inputs are given, and none of them alters the condition the next one starts
// from.
void ListSolver::extra_upright()
{
    // R starts from the initial condition, so without one there is nothing to bring upright.
    if (!initial) {
        return;
    }
    // R: the last condition worked that is not hanging, else the initial one.
    const Phase* R = &*initial;
    for (const Phase& p : phases) {
        if (!p.transient) {
            R = &p;
        }
    }
    // The sign carries the side: negative is port, as the tally in publish_answer counts it. Hence
    // side_word(M) names the side she lists to and side_word(-M) the side that must gain weight.
    const double M = R->listing_moment_tm;
    if (question.transfer_tcg_m) {
        Stage& s = open("transfer", "Ballast transfer to bring her upright",
                        "w = listing moment / (2 x tcg): the lever is the whole distance between the two tanks, twice "
                        "the centroid",
                        true);
        // Ballast pumped across takes w x tcg off one side and adds w x tcg to the other, so each
        // tonne counts twice. A moment of 240 t m with tanks 6 m off gives a lever of 12 m and a
        // transfer of 20 t.
        const double lever = 2.0 * std::fabs(*question.transfer_tcg_m);
        if (!(lever > 0.0)) {
            s.skip("The transfer tanks lie on the centreline (centroid 0 m), so no transfer can bring her upright.");
        } else {
            const double wt = std::fabs(M) / lever;
            s.line("Listing moment to remove", "",
                   fx(std::fabs(M), 1) + " t m to " + side_word(M) + " (" + R->title + ")");
            s.line("Lever = 2 x tcg", "2 x " + fx(std::fabs(*question.transfer_tcg_m), 2), fx(lever, 2) + " m");
            s.line("w = moment / lever", fx(std::fabs(M), 1) + " / " + fx(lever, 2), fx(wt, 2) + " t");
            s.line("Direction", "", "from the " + side_word(M) + " tank to the " + side_word(-M) + " tank");
            s.note("Dividing by the tank centroid alone, instead of twice it, is a named error.");
            // One figure goes out under two names; a change to one must be made to both.
            results::put(out, "ballast_transfer_t", wt);
            results::put(out, "ballast_to_transfer_t", wt);
            results::put(out, "transfer_lever_m", lever);
            results::put(out, "transfer_from", side_word(M));
            results::put(out, "transfer_to", side_word(-M));
            programme += " + transfer";
        }
    }
    // The offset is a divisor below, so an offset of zero leaves the stage out altogether, without
    // a line in the working.
    if (question.cargo_split_t && question.cargo_split_offset_m && *question.cargo_split_offset_m != 0.0) {
        Stage& s = open("split", "Split the cargo to finish upright",
                        "x_high - x_low = moment / d;  x_high + x_low = total", true);
        const double d = std::fabs(*question.cargo_split_offset_m);
        const double total = *question.cargo_split_t;
        const double diff = std::fabs(M) / d;
        // The two parcels are fixed by their sum and their difference. For 400 t in all, 600 t m
        // to cancel and a spacing of 6 m, the difference is 100 t and the parcels are 250 t and
        // 150 t; 250 x 6 - 150 x 6 gives back the 600 t m.
        const double high = (total + diff) / 2.0;
        const double low = total - high;
        // The larger parcel goes opposite to the listing moment, the smaller one on the side she
        // already lists to.
        const std::string hs = side_word(-M);
        const std::string ls = side_word(M);
        s.line("Listing moment to cancel", "", fx(std::fabs(M), 1) + " t m to " + ls);
        const PrintedLine quotient = printed_line([&](const Shown& p) { return p(std::fabs(M), 1) / p(d, 2); }, diff,
                                                  2);
        s.line("Difference between the parcels = moment / d",
               quotient.operands.text(std::fabs(M), 1) + " / " + quotient.operands.text(d, 2),
               quotient.result + " t more to " + hs);
        const PrintedLine half = printed_line([&](const Shown& p) { return (total + p(diff, 2)) / 2.0; }, high, 2);
        s.line(capitalised(hs) + " parcel = (total + difference) / 2",
               "(" + gx(total) + " + " + half.operands.text(diff, 2) + ") / 2", half.result + " t");
        const PrintedLine rest = printed_line([&](const Shown& p) { return total - p(high, 2); }, low, 2);
        s.line(capitalised(ls) + " parcel = total - " + hs, gx(total) + " - " + rest.operands.text(high, 2),
               rest.result + " t");
        if (question.cargo_split_kg_m) {
            s.note("Both spaces are at the same Kg and the same distance off the centreline, so the final KG plays no "
                   "part in the split.");
        }
        // This happens once the difference is larger than the total: 100 t of cargo with a
        // difference of 150 t gives parcels of 125 t and -25 t. The note explains the negative
        // figure, which is still stored below.
        if (low < 0.0) {
            s.note("The moment to cancel exceeds what the whole parcel can right at this spacing: the low side's "
                   "figure is negative, so the cargo alone cannot bring her upright.");
        }
        // Turns high and low into port and starboard for the keys. With no moment to cancel the
        // parcels are equal, so it does not matter which way the test falls.
        const double port = hs == "port" ? high : low;
        const double stbd = hs == "port" ? low : high;
        results::put(out, "load_port_t", port);
        results::put(out, "cargo_port_t", port);
        results::put(out, "load_stbd_t", stbd);
        results::put(out, "cargo_starboard_t", stbd);
        results::put(out, "cargo_stbd_t", stbd);
        programme += " + split";
    }
    if (question.heavy_unit_t) {
        Stage& s = open("heavy_unit", "Where to place the heavy unit to finish upright",
                        "tcg = listing moment / w, on the side opposite the list", true);
        // The unit is placed against the phase at final_index where that is set, and against R
        // otherwise, so this moment can differ from the M used by the two stages above.
        const double Ml = (final_index ? phases[*final_index] : *R).listing_moment_tm;
        if (!(std::fabs(*question.heavy_unit_t) > 0.0)) {
            s.skip("A heavy unit of 0 t has no moment to give, so it cannot bring her upright.");
        } else {
            // The distance off the centreline at which the unit's own moment equals the listing
            // moment: 300 t m and a 60 t unit give 5 m, on the opposite side.
            const double tcg = std::fabs(Ml) / std::fabs(*question.heavy_unit_t);
            s.line("Listing moment to cancel", "", fx(std::fabs(Ml), 1) + " t m to " + side_word(Ml));
            s.line("tcg = moment / w", fx(std::fabs(Ml), 1) + " / " + gx(*question.heavy_unit_t),
                   fx(tcg, 3) + " m to " + side_word(-Ml));
            results::put(out, "heavy_unit_tcg_m", tcg);
            results::put(out, "heavy_unit_side", side_word(-Ml));
            programme += " + heavy unit";
        }
    }
}

// Gives the words that follow a moment or list in a sentence, with their leading space. If the
// side is not known the result is empty, so the caller's sentence simply ends without one.
std::string ListSolver::to_side(double moment) const
{
    if (side_unknown) {
        return {};
    }
    // No moment leans her to either side: she is upright, not listed "to upright".
    const std::string word = side_word(moment);
    return word == "upright" ? " (upright)" : " to " + word;
}

// Reads the draught back from the results already stored, trying tmd_initial_m before tmd_m, so it
// depends on one of them having been put earlier. A key holding something other than a number is
// passed over.
std::optional<double> ListSolver::initial_draught() const
{
    for (const char* name : {"tmd_initial_m", "tmd_m"}) {
        if (out.contains(name) && out.at(name).is_number()) {
            return out.at(name).get<double>();
        }
    }
    return std::nullopt;
}

// Finds how much deeper she sits when heeled: the draught on the centreline shrinks with the
// cosine while the bilge goes down by half the breadth times the sine. It needs the breadth and a
// heel worked for the answer condition.
void ListSolver::extra_heeled_draught()
{
    const Phase* a = answer();
    if (!question.breadth_m || !a || !a->heel_deg) {
        return;
    }
    // d is the draught of the condition the list is found in, the one its KM
    // was read at. With end draughts stated: while the weights leave the
    // displacement as it was, the deeper stated end; otherwise the final
    // TMD, the trim after loading not being worked.
    std::optional<double> d = a->draught_m;
    std::string which;
    std::string note;
    const bool ends = question.draught_fwd_m && question.draught_aft_m;
    // The stated end draughts still hold while the displacement is unchanged; the tolerance allows
    // for weights that were added and removed again and left a rounding residue.
    if (ends && displacement_initial_t && std::fabs(a->displacement_t - *displacement_initial_t) <= 1e-9) {
        // Equal end draughts count as aft, which changes the label in the working but not the
        // figure.
        const bool aft = *question.draught_aft_m >= *question.draught_fwd_m;
        d = aft ? *question.draught_aft_m : *question.draught_fwd_m;
        which = std::string(" (the deeper end: ") + (aft ? "aft " : "forward ") + fx(*d, 3) + " m)";
    } else if (ends && d) {
        which = " (the final TMD)";
        // Begin this text with a lower-case letter and leave off the full stop: the end of the
        // method supplies both the capital and the stop.
        note = "the trim after loading is not worked; at the deeper end she lies deeper than this";
    }
    if (!d) {
        return;
    }
    Stage& s = open("heeled_draught", "Draught when heeled",
                    "d_heeled = d cos(theta) + (B/2) sin(theta);  the question asks for the INCREASE", true);
    // The magnitude is used because a heel to either side deepens the low side by the same amount.
    const double theta = std::fabs(*a->heel_deg);
    const double half = *question.breadth_m / 2.0;
    const double rad = theta * 3.14159265358979323846 / 180.0;
    // With a draught of 8.000 m, a breadth of 20 m and 5 degrees of heel this is 7.970 + 0.872,
    // about 8.841 m, an increase of 0.841 m.
    const double heeled = *d * std::cos(rad) + half * std::sin(rad);
    const double to_rad = 3.14159265358979323846 / 180.0;
    // Same formula as heeled, but with the angle rounded in degrees, as it is printed, before it
    // is turned into radians. The two have to be kept in step.
    const PrintedLine terms = printed_line(
        [&](const Shown& p) {
            return p(*d, 3) * std::cos(p(theta, 2) * to_rad) + p(half, 3) * std::sin(p(theta, 2) * to_rad);
        },
        heeled, 3);
    s.line("Heeled draught" + which,
           terms.operands.text(*d, 3) + " x cos " + terms.operands.text(theta, 2) + " + " +
               terms.operands.text(half, 3) + " x sin " + terms.operands.text(theta, 2),
           terms.result + " m");
    s.line("Increase in draught", fx(heeled, 3) + " - " + fx(*d, 3), fx(heeled - *d, 3) + " m");
    if (!note.empty()) {
        // Shifts the first character from lower to upper case by its distance from 'a', which is
        // right for the letters a to z and nothing else.
        s.note(std::string(1, static_cast<char>(note[0] - 'a' + 'A')) + note.substr(1) + ".");
    }
    results::put(out, "heeled_draught_m", heeled);
    results::put(out, "increase_in_draught_m", heeled - *d);
}

// Compares the fluid KG of the last condition with the book's maximum at that displacement. Where
// there is no answer, no ship, no table or no known KG, the method leaves quietly; a displacement
// off the table gets a stage with a note instead.
void ListSolver::extra_compliance()
{
    if (!have_answer || !ship_ || book_ruled_out()) {
        return;
    }
    const Phase& F = last_phase();
    // No verdict on a condition whose list is past the formula's reach.
    if (!F.kg_effective_m || F.deck_edge_passed_deg || (answer() && answer()->deck_edge_passed_deg)) {
        return;
    }
    std::optional<double> max_kg;
    std::string table_name;
    try {
        // The book's table of that role is its prefix and the role; loaded by
        // that name, the data folder is listed once rather than twice.
        std::shared_ptr<const Table> table;
        // Prefixes are tried in the book's order and the first table found is used. A missing
        // table just moves on to the next prefix, while other errors leave the loop.
        for (const std::string& prefix : ship_->book().prefixes) {
            try {
                table = ship_->store().load(prefix + "max_kg_imo");
                break;
            } catch (const TableNotFoundError&) {
            }
        }
        if (!table) {
            return;
        }
        table_name = table->name();
        const auto argument = table->argument();
        if (!argument) {
            return;
        }
        // The table is entered at the displacement of the last condition, which need not be the
        // one the answer was found in. An out-of-range value here is what leads to the note below.
        const Lookup lookup = table->interpolate(*argument, F.displacement_t);
        max_kg = lookup.get("max_kg_m", true);
    } catch (const OutOfRangeError& off_table) {
        // Off the table the book gives no maximum KG, so no verdict. Any
        // other fault of the table fails the solve in the table's words.
        Stage& s = open("compliance", "Maximum permitted KG",
                        "Read the maximum KG table at the final displacement and compare the fluid KG", true);
        s.note("The KG check cannot be made: " + std::string(off_table.what()) + ".");
        return;
    }
    if (!max_kg) {
        return;
    }
    // The list is worked with the tank's note; a verdict is not given on a
    // condition she cannot be in.
    for (const TankTotal& tank : tank_totals(F.items)) {
        given::refuse_tank_over_capacity(tank.name, tank.capacity_m3, tank.rd, tank.w_t, tank.w_t < 0.0);
    }
    Stage& s = open("compliance", "Maximum permitted KG",
                    "Read the maximum KG table at the final displacement and compare the fluid KG", true);
    // A fluid KG exactly on the limit complies, and MARGIN keeps rounding from turning that into a
    // failure.
    const bool complies = *F.kg_effective_m <= *max_kg + MARGIN;
    s.line("Maximum KG from " + table_name + " at " + fx(F.displacement_t, 1) + " t", "", fx(*max_kg, 3) + " m");
    s.line("Fluid KG", "", fx(*F.kg_effective_m, 3) + " m");
    s.line("Verdict", "", complies ? "complies" : "does NOT comply");
    results::put(out, "max_kg_permitted_m", max_kg);
    results::put(out, "complies", complies ? "yes" : "no");
}

// Ranks the tanks by the effective GM left at the instant each is opened, when its free surface
// already acts but no weight has yet moved. That is why the initial displacement serves for each
// tank unchanged.
void ListSolver::extra_compare_tanks()
{
    if (question.compare_tanks.empty() || !displacement_initial_t) {
        return;
    }
    Stage& s = open("compare", "Which tank to open first",
                    "The instant a valve opens the whole free surface appears while the weight is still nil:  "
                    "GM_effective = GM_solid - FSM / W",
                    true);
    // The solid GM is the better start because each tank's free surface is taken off below. The
    // effective GM is used when no solid one is known.
    const std::optional<double> gm = gm_initial_solid_m ? gm_initial_solid_m : gm_initial_effective_m;
    std::optional<std::size_t> best;
    std::optional<double> best_gm;
    for (std::size_t k = 0; k < question.compare_tanks.size(); ++k) {
        const CompareTank& t = question.compare_tanks[k];
        std::optional<double> eff;
        if (gm) {
            // For a GM of 0.800 m, a free surface moment of 3000 t m and 10000 t, the loss is
            // 0.300 m and 0.500 m remains.
            eff = *gm - t.fsm_tm / *displacement_initial_t;
        }
        std::string result = fx(t.fsm_tm, 1) + " t m";
        if (eff) {
            result += ";  GM_effective = " + fx(*gm, 3) + " - " + fx(t.fsm_tm, 1) + "/" +
                      fx(*displacement_initial_t, 1) + " = " + fx(*eff, 4) + " m";
        }
        s.line(t.name + ": FSM = i x RD", gx(t.inertia_m4) + " x " + fx(t.rd, 3), result);
        for (const std::string& v : slug_variants(t.name)) {
            results::put(out, "fsm_" + v + "_tm", t.fsm_tm);
            results::put(out, "effective_gm_" + v + "_m", eff);
        }
        if (eff && *eff < 0.0) {
            s.note("Opening " + t.name + " first puts her at a negative GM.");
        }
        // The tank leaving the largest GM wins, and with a strict comparison the one listed first
        // keeps its place in a tie. Without a GM there is no ranking: the moments are still
        // listed, but no preferred order is stored.
        if (eff && (!best_gm || *eff > *best_gm)) {
            best = k;
            best_gm = eff;
        }
    }
    if (best) {
        const std::string text = question.compare_tanks[*best].name + " first";
        s.line("Preferred order", "", text);
        results::put(out, "preferred_order", text);
    }
    // Replaces the programme name outright, as extra_grabs does.
    programme = "free surface comparison";
}

// ---------------------------------------------------------------------------
// The results mapping

void ListSolver::publish_answer()
{
    // Sum of the free surface moments on record, kept as a last resort for when neither the
    // answer, the last condition nor the initial one carries any.
    double record_total = 0.0;
    for (const FsSource& source : fs_sources) {
        record_total += source.fsm_tm;
    }

    const Phase* A = answer();
    const Phase* I = initial ? &*initial : nullptr;
    if (A) {
        results::put(out, "displacement_t", A->displacement_t);
        results::put(out, {"kg_final_m", "kg_effective_m", "kg_fluid_m", "final_kg_m", "fluid_kg_m"},
                     A->kg_effective_m);
        results::put(out, {"km_m", "kmt_m"}, A->km_m);
        results::put(out, {"gm_m", "gm_effective_m", "gm_fluid_m", "fluid_gm_m"}, A->gm_effective_m);
        results::put(out, "gm_solid_m", A->gm_solid_m);
        results::put(out, "kg_solid_m", A->kg_solid_m);
        // A zero here is not published, because the fallbacks further down look for a free surface
        // moment elsewhere and use the same keys.
        if (A->fsm_tm != 0.0) {
            results::put(out, {"fsc_m", "virtual_loss_gm_m", "virtual_loss_of_gm_m"}, A->fsc_m);
            results::put(out, "fsm_tm", A->fsm_tm);
        }
        results::put(out, {"list_deg", "heel_deg"}, size_of(A->heel_deg));
        if (A->heel_deg) {
            results::put(out, {"list_side", "heel_side", "heel_direction"}, A->side());
        }
        results::put(out, {"listing_moment_tm", "net_listing_moment_tm"}, std::fabs(A->listing_moment_tm));
        results::put(out, {"total_moments_tm", "vertical_moment_with_fsm_tm"}, A->vert_moment_with_fsm());
        results::put(out, "vertical_moment_tm", A->vertical_moment_tm);
        results::put(out, {"gg1_m", "ggh_m", "gg_h_m"}, A->gg1_m);

        // The change in listing moment since the initial condition, without its sign: from -150 to
        // +50 t m is 200. It differs from listing_moment_tm, which is the moment she ends with,
        // and it relies on an answer having an initial condition behind it.
        results::put(out, "transverse_moment_tm", std::fabs(A->listing_moment_tm - I->listing_moment_tm));
        double port = 0.0;
        double stbd = 0.0;
        // Sorts moments by sign into two positive totals, counting the initial list as one of
        // them. An initial -100 with items of +250 and -50 gives 150 to port and 250 to starboard,
        // so the net 100 is to starboard.
        const auto tally = [&](double m) {
            if (m < 0.0) {
                port += -m;
            } else {
                stbd += m;
            }
        };
        tally(I->listing_moment_tm);
        for (const Item& item : A->items) {
            tally(item.trans_moment_tm());
        }
        results::put(out, "port_moments_tm", port);
        results::put(out, "stbd_moments_tm", stbd);

        // The answer has no free surface of its own, so the figures come from the last condition,
        // then the initial one, then the recorded sources. The order matters: the first that has a
        // moment supplies the set.
        if (A->fsm_tm == 0.0) {
            const Phase& F = last_phase();
            if (F.fsm_tm != 0.0) {
                results::put(out, "fsm_tm", F.fsm_tm);
                results::put(out, "fsc_m", F.fsc_m);
                results::put(out, "kg_solid_m", F.kg_solid_m);
                results::put(out, "virtual_loss_gm_m", F.fsc_m);
                results::put(out, "virtual_loss_of_gm_m", F.fsc_m);
            } else if (fsm_initial_tm != 0.0) {
                results::put(out, "fsm_tm", fsm_initial_tm);
                // The initial moment is divided by the initial displacement, since that is the
                // condition it belongs to; 1500 t m at 10000 t is a loss of 0.150 m.
                results::put(out, "fsc_m", fsm_initial_tm / I->displacement_t);
                results::put(out, "kg_solid_m", kg_initial_solid_m);
                results::put(out, "virtual_loss_gm_m", fsm_initial_tm / I->displacement_t);
                results::put(out, "virtual_loss_of_gm_m", fsm_initial_tm / I->displacement_t);
            } else if (!fs_sources.empty()) {
                results::put_new(out, "fsm_tm", Json(record_total));
                if (A->displacement_t != 0.0) {
                    results::put_new(out, "virtual_loss_gm_m", Json(record_total / A->displacement_t));
                    results::put_new(out, "virtual_loss_of_gm_m", Json(record_total / A->displacement_t));
                }
            }
        }
    } else if (!fs_sources.empty()) {
        // Without an answer there is no displacement to divide by here, so the moment goes out
        // alone, with no loss of GM.
        results::put(out, "fsm_tm", record_total);
    }
}

// Publishes the condition she ends in, which is not always the one that answers the question: with
// a critical instant the two are different phases. The last phase is read only once an answer is
// known to exist.
void ListSolver::publish_final()
{
    if (!have_answer) {
        return;
    }
    const Phase& F = last_phase();
    results::put(out, {"displacement_final_t", "final_displacement_t"}, F.displacement_t);
    // Where the answer is the critical instant, its KG is the final KG
    // (kg_final_m); the KG once the weight has landed goes by the names of
    // the condition after the lift alone, never by another name of the final
    // KG.
    if (!critical_index) {
        results::put(out, "kg_solid_final_m", F.kg_solid_m);
        results::put(out, {"kg_effective_final_m", "kg_fluid_final_m", "final_kg_effective_m"}, F.kg_effective_m);
    }
    results::put(out, {"km_final_m", "kmt_final_m", "final_km_m"}, F.km_m);
    results::put(out, {"gm_final_m", "gm_effective_final_m", "gm_fluid_final_m"}, F.gm_effective_m);
    // The draught the final condition was read at (the initial one where her
    // displacement is unchanged), for the drawing of the condition she ends in.
    results::put(out, "tmd_final_m", F.draught_m);
    results::put(out, {"final_heel_deg", "final_list_deg", "heel_final_deg"}, size_of(F.heel_deg));
    if (F.heel_deg) {
        results::put(out, {"final_heel_side", "final_list_side", "heel_final_direction"}, F.side());
    }
    if (F.fsm_tm != 0.0) {
        results::put(out, "fsc_final_m", F.fsc_m);
        results::put(out, "fsm_final_tm", F.fsm_tm);
    }

    // S becomes the last settled phase of the lift, the one with the weight landed. Without such a
    // phase the final condition takes its place, unless there is a critical instant; then the
    // "after" names are left out.
    const Phase* S = nullptr;
    for (const Phase& p : phases) {
        if (p.lift_phase && !p.transient) {
            S = &p;
        }
    }
    if (!S && !critical_index) {
        S = &F;
    }
    if (S) {
        results::put(out, "kg_solid_after_m", S->kg_solid_m);
        results::put(out, {"kg_fluid_after_m", "kg_effective_after_m", "kg_after_m", "kg_stowed_m"}, S->kg_effective_m);
        if (S->fsm_tm != 0.0) {
            results::put(out, "fsc_after_m", S->fsc_m);
        }
        results::put(out, "displacement_after_t", S->displacement_t);
        results::put(out, {"gm_after_m", "gm_stowed_m"}, S->gm_effective_m);
        results::put(out, {"heel_after_deg", "list_stowed_deg", "list_after_deg"}, size_of(S->heel_deg));
        results::put(out, "km_after_m", S->km_m);
        if (S->heel_deg) {
            results::put(out, "list_after_side", S->side());
        }
    }
    if (question.transfer) {
        if (F.kg_solid_m) {
            results::put(out, "kg_after_transfer_m", F.kg_solid_m);
        } else {
            // Takes the key out when the final solid KG is unknown, so a value stored earlier
            // cannot be mistaken for this one.
            out.erase("kg_after_transfer_m");
        }
    }
}

// Publishes the worst moment of a lift under the names used for it, and does nothing when the
// question has no critical instant.
void ListSolver::publish_critical()
{
    if (const Phase* C = critical()) {
        results::put(out,
                     {"displacement_at_critical_t", "displacement_at_critical_instant_t", "displacement_at_ci_t",
                      "displacement_with_weight_t", "displacement_lifted_t", "displacement_at_lift_t"},
                     C->displacement_t);
        results::put(
            out, {"kg_critical_instant_m", "kg_at_critical_instant_m", "kg_lifted_m", "kg_at_lift_m", "kg_suspended_m"},
            C->kg_effective_m);
        results::put(out,
                     {"km_critical_instant_m", "km_at_critical_m", "km_at_ci_m", "km_with_weight_m", "km_lifted_m",
                      "kmt_lifted_m", "km_at_lift_m"},
                     C->km_m);
        results::put(
            out, {"gm_critical_instant_m", "gm_at_critical_instant_m", "gm_lifted_m", "gm_at_lift_m", "gm_suspended_m"},
            C->gm_effective_m);
        // Two different maxima with similar names: max_heel_deg is the heel from the lift alone,
        // while max_list_deg takes in the list she already had. Swapping them would go unnoticed
        // for a ship that starts upright.
        results::put(out, {"max_heel_deg", "heel_max_deg"}, size_of(C->heel_lift_only_deg));
        results::put(out, {"max_list_deg", "max_heel_with_prior_list_deg"}, size_of(C->heel_deg));
        if (C->heel_deg) {
            results::put(out, "max_list_side", C->side());
        }
        results::put(out, {"max_list_occurs", "critical_instant"}, C->title);
        // The same key is written by extra_inverse, which takes the same phase when there is a
        // critical instant, so the two agree.
        results::put(out, "max_listing_moment_tm", std::fabs(C->listing_moment_tm));
    }
}

// Stores the condition before any weight moved under keys that begin or end with its "initial"
// names, and leaves them absent when no initial condition was worked.
void ListSolver::publish_initial()
{
    const Phase* I = initial ? &*initial : nullptr;
    if (I) {
        results::put(out, "initial_displacement_t", I->displacement_t);
        results::put(out, {"initial_km_m", "kmt_initial_m"}, I->km_m);
        results::put(out, {"initial_gm_m", "gm_effective_initial_m"}, I->gm_effective_m);
        results::put(out, "kg_initial_fluid_m", I->kg_effective_m);
        results::put(out, "kg_initial_solid_m", I->kg_solid_m);
    }
}

// Builds keys from the tanks' own names, one set for each spelling slug_variants returns, so a
// tank can be found under more than one name.
void ListSolver::publish_tank_keys()
{
    for (const Item& tank : tank_items) {
        for (const std::string& v : slug_variants(tank.name)) {
            results::put(out, v + "_weight_t", tank.w_t);
            results::put(out, "weight_" + v + "_t", tank.w_t);
            // A tank without free surface gets its weight keys but no moment keys, rather than a
            // moment of zero.
            if (tank.fsm_tm != 0.0) {
                results::put(out, v + "_fsm_tm", tank.fsm_tm);
                results::put(out, "fsm_" + v + "_tm", tank.fsm_tm);
                results::put(out, "corrected_fsm_" + v + "_tm", tank.fsm_tm);
            }
        }
    }
    if (initial) {
        for (const Item& row : base_items) {
            // Tank rows are left to the loop above; what remains here is the other rows of the
            // base condition that carry a free surface.
            if (row.is_tank || row.fsm_tm == 0.0) {
                continue;
            }
            for (const std::string& v : slug_variants(row.name)) {
                results::put_new(out, "corrected_fsm_" + v + "_tm", Json(row.fsm_tm));
                results::put_new(out, "fsm_" + v + "_tm", Json(row.fsm_tm));
            }
        }
    }
    // Counts the base rows with a positive free surface, tanks included. The key without a tank
    // name is given when there is exactly one, since with two or more it would not say which is
    // meant.
    int positive = 0;
    double only = 0.0;
    for (const Item& row : base_items) {
        if (row.fsm_tm > 0.0) {
            ++positive;
            only = row.fsm_tm;
        }
    }
    if (positive == 1) {
        results::put_new(out, "corrected_fsm_tm", Json(only));
    }
}

// Gathers the results once the working is done. The aliases come after the publishers so that the
// values they copy are in place, and the sides are overwritten after that, because the publishers
// have just written them.
Json ListSolver::results()
{
    publish_answer();
    publish_final();
    publish_critical();
    publish_initial();
    results::publish_aliases(out, INVERSE_ALIASES);
    publish_tank_keys();

    // The heel was worked but its side was never given, so the sign means nothing. Keys already
    // present are overwritten with words, and absent ones are not created.
    if (side_unknown) {
        for (const char* key : {"list_side", "heel_side", "heel_direction", "final_list_side", "final_heel_side",
                                "heel_final_direction", "max_list_side", "list_after_side"}) {
            if (out.contains(key)) {
                results::put(out, key, Json("not stated"));
            }
        }
    }
    results::put(out, "problem", Json("P-LIST-FSM"));
    results::put(out, "programme", Json(programme));
    return finish();
}

}  // namespace stability::problems::list_fsm
