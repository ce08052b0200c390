// The KG family's stages: the question, the KM, the moments about the keel,
// then the final KG and GM, or the KG a required GM allows (the search for
// the unknown weight that brings her to it is in gz_kg_solve.cpp).

#include "stability/problems/gz_curves/gz_kg.h"

#include "stability/problems/gz_curves/gz_family.h"

#include "stability/errors.h"
#include "stability/figures/gz.h"
#include "stability/given/needs.h"
#include "stability/given/rules.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/problems/gz_curves/gz_search.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::gz {
namespace {

/// The KM of a reading to the table's printed decimals (full precision when
/// the table does not print the column).
std::optional<double> printed_km(const Ship& ship, const Hydrostatics& h)
{
    // An empty reading stays empty here and the caller decides: a KM that is needed is refused,
    // while a comparison with a stated KM is skipped.
    if (!h.km_m) {
        return std::nullopt;
    }
    const Table& table = ship.hydrostatics();
    // With a column printed to two decimals, a reading of 8.346 is carried as 8.35, the figure a
    // reader would take from the page.
    return table.has_column("km_m") ? round_half_up(*h.km_m, table.decimals_of("km_m")) : *h.km_m;
}

}  // namespace

Json solve_kg(const char* problem, const Json& given, const TableStore* store)
{
    return KgSolver(given, problem, store).run();
}

// The order matters, since the stages pass their results on in members: the read stage settles the
// displacement and solid KG, the KM stage settles km_m, km_known and km_book_kept, and the moments
// stage leaves the known weight, moment and free surface moment that both endings work from.
Json KgSolver::run()
{
    stage_read();
    stage_km();
    stage_moments();
    if (solves_unknown()) {
        stage_required();
        stage_solve();
    } else {
        stage_final();
    }
    // Notes gathered after the first stage was written (the book first
    // inferred later on) join it, after those already there: finish()
    // replays them into the first stage.
    return finish();
}

// The count is raised before it is used, so stages are numbered in the order they are opened.
Stage& KgSolver::stage(const std::string& key, const std::string& title, const std::string& formula)
{
    return working.stage(++stage_count, key, title, formula);
}

// True when KM must be taken at the final displacement as well. A KM held constant rules it out,
// and a stated KM allows it only after stage_km has found that the book agrees, so ask this only
// once that comparison is made. A true answer also guarantees that ship can be dereferenced.
bool KgSolver::rereads_km() const { return !km_constant && (!km_stated_m || km_book_kept) && ship.has_value(); }

// ---------------------------------------------------------------------------
// Stage "read"

// The KG by moments: the condition she starts in, her displacement (or a
// draught to read it at) and her KG.
constexpr given::Need KG_CONDITION_NEEDS[] = {{{&figures::gz_displacement, &figures::gz_draught}},
                                             {{&figures::gz_kg_solid}}};
// stage_read picks these needs by position, 0 for the displacement or draught and 1 for the KG, so
// the order of the array must match those checks.
constexpr given::Route KG_CONDITION = {"the KG by moments", KG_CONDITION_NEEDS};

void KgSolver::stage_read()
{
    Stage& s = stage("read", "Read the question",
                     "Moments about the keel: KG_final = sum(w x Kg) / sum(w);  GM = KM - KG_fluid");
    s.line("Water", "", water.label());
    // A stated displacement wins over a stated draught; the book is entered here only when the
    // draught is all there is.
    if (!displacement_initial_t && draught_initial_m) {
        const Ship* sh = book();
        if (sh == nullptr) {
            refuse_if_unknown_ship(question, "the displacement at her draught", store);
            throw ValueError("a draught is stated but no book can be entered on it");
        }
        // The reading is kept in hydro_initial, so stage_km can take the KM from it without
        // entering the table a second time.
        hydro_initial = sh->at_draught(*draught_initial_m, water);
        s.read(*hydro_initial, "displacement at the stated draught");
        displacement_initial_t = hydro_initial->displacement_t;
        s.line("Displacement at the stated draught", "", fixed(*displacement_initial_t, 1) + " t");
        set(s, "displacement_underdeck_t", *displacement_initial_t);
        set(s, "displacement_initial_t", *displacement_initial_t);
    }
    // The division below needs a displacement above zero, so a zero or negative one passes by this
    // step. A fluid KG that does enter replaces any solid KG already held.
    if (displacement_initial_t && *displacement_initial_t > 0.0 && kg_fluid_stated_m) {
        // A fluid KG already holds her free surface: the solid KG is it
        // less the FSC, so that the surface is counted once.
        kg_initial_m = *kg_fluid_stated_m - fsm_initial_tm / *displacement_initial_t;
        // For example, a fluid KG of 8.000 m with 1000 t m of free surface at 10000 t becomes a
        // solid KG of 7.900 m. The free surface moment itself is kept, and stage_final divides it
        // by the final displacement instead.
        if (fsm_initial_tm != 0.0) {
            s.line("KG_solid = KG_fluid - FSM / W",
                   fixed(*kg_fluid_stated_m, 3) + " - " + fixed(fsm_initial_tm, 1) + " / " +
                       fixed(*displacement_initial_t, 1),
                   fixed(*kg_initial_m, 4) + " m");
        }
    }
    // Both values are dereferenced from here on, so these two checks have to come before the first
    // use.
    given::found(displacement_initial_t.has_value(), question, KG_CONDITION_NEEDS[0], KG_CONDITION);
    given::found(kg_initial_m.has_value(), question, KG_CONDITION_NEEDS[1], KG_CONDITION);
    // Written as a negated comparison so that a displacement that is not a number is refused along
    // with zero and negative ones.
    if (!(*displacement_initial_t > 0.0)) {
        throw ValueError("the initial displacement must be above zero, not " + general(*displacement_initial_t) + " t");
    }
    s.line("Initial condition", "",
           fixed(*displacement_initial_t, 1) + " t at KG " + fixed(*kg_initial_m, 3) + " m" +
               (fsm_initial_tm != 0.0 ? ", FSM " + fixed(fsm_initial_tm, 0) + " t m" : ""));
    // An item without a Kg is still listed here; it is refused in stage_moments, where its lever
    // is first needed.
    for (const KgItem& item : items) {
        s.line("  " + item.name, "",
               signed_fixed(item.w_t, 1) + " t at Kg " + fmt(item.kg_m, 2) + " m" +
                   (item.note.empty() ? "" : "  [" + item.note + "]"));
    }
    if (cargo_kg_m) {
        std::string what = "at Kg " + fixed(*cargo_kg_m, 2) + " m";
        if (absorption_fraction && *absorption_fraction != 0.0) {
            what += ", absorbing " + general(*absorption_fraction * 100.0) +
                    " per cent of its weight in water on passage";
        }
        s.line("Unknown weight x", "", what);
    }
    if (gm_required_m) {
        s.line("Required GM", "(" + required_gm_key + ")", fixed(*gm_required_m, 3) + " m");
    }
    for (const std::string& note : notes) {
        s.note(note);
    }
}

// ---------------------------------------------------------------------------
// Stage "km"

void KgSolver::stage_km()
{
    // Ends in one of three ways: the question's KM, a KM read from the book at the initial
    // displacement, or no KM at all with km_known false. The last is allowed only when the final
    // KG alone can answer the question.
    Stage& s = stage("km", "KM for the final condition",
                     "The third lookup: KM read at the final displacement, unless the paper says 'assume KM constant' "
                     "or the question states the KM");
    // A stated KM is the question's own: a book it does not name is not read
    // for it.
    const Ship* sh = km_stated_m && named_ship(question).kind != NamedShip::Kind::book ? nullptr : book();
    if (km_stated_m) {
        km_m = *km_stated_m;
        km_source = "stated in the question (" + km_key + ")";
        if (sh != nullptr) {
            // Only a comparison: a book whose range does not reach her condition
            // says nothing; a damaged one fails the solve.
            try {
                // A reading already made at her draught is used again; otherwise the book is
                // entered at the initial displacement.
                const Hydrostatics h = hydro_initial ? *hydro_initial
                                                     : sh->at_displacement(*displacement_initial_t, water);
                // The test is strict, so a difference of exactly 0.05 m still counts as agreement.
                // A book that prints no KM takes neither branch and leaves no note.
                if (const auto book_km = printed_km(*sh, h); book_km && clean(std::fabs(*book_km - km_m)) > 0.05) {
                    s.note("The book gives KM " + fixed(*book_km, 2) +
                           " m at the initial displacement against the "
                           "question's " +
                           fixed(km_m, 2) +
                           " m; the question describes a different ship and its own KM is used "
                           "throughout.");
                } else if (book_km) {
                    // This flag is what lets rereads_km() allow the third lookup for a stated KM.
                    // The question's figure still serves the initial condition, and the book's is
                    // read at the final one.
                    km_book_kept = !km_constant;
                    s.note("The book gives KM " + fixed(*book_km, 2) +
                           " m at the initial displacement, within 0.05 m "
                           "of the question's " +
                           fixed(km_m, 2) + " m: the book describes this ship" +
                           (km_constant ? "." : " and is read again at the final displacement."));
                }
            } catch (const OutOfRangeError&) {
            }
        }
    } else if (sh != nullptr) {
        if (!hydro_initial) {
            hydro_initial = sh->at_displacement(*displacement_initial_t, water);
        }
        s.read(*hydro_initial, "hydrostatics at the initial displacement");
        const auto read_km = printed_km(*sh, *hydro_initial);
        if (!read_km) {
            throw ValueError("no KM: the question states none and " + sh->title() + " prints none at " +
                             fixed(*displacement_initial_t, 0) + " t");
        }
        km_m = *read_km;
        // An interpolated KM is carried at the table's decimals, and its line
        // says so: the exact figure beside the one carried.
        const Table& table = sh->hydrostatics();
        // Only an interpolated KM takes its shown decimals from the table; a printed row leaves
        // km_shown as it was.
        if (!hydro_initial->lookup.on_printed_row && table.has_column("km_m")) {
            km_shown = table.decimals_of("km_m");
        }
        km_source = sh->title() + " at " + fixed(*displacement_initial_t, 0) + " t (draught " +
                    fmt(hydro_initial->tmd_m, 3) + " m), " +
                    (hydro_initial->lookup.on_printed_row
                         ? "a printed row"
                         : "interpolated " + exact_beside(*hydro_initial->km_m, 4, km_m, km_shown));
        // The draught is published only when the reading holds one.
        if (hydro_initial->tmd_m) {
            set(s, "draught_initial_m", *hydro_initial->tmd_m);
            set(s, "tmd_initial_m", *hydro_initial->tmd_m);
        }
        set(s, "km_exact_m", *hydro_initial->km_m);
        if (!km_constant) {
            s.note("The paper does not say to assume KM constant; the KM at the final displacement is read again "
                   "once the final displacement is known (the third lookup).");
        }
        if (!named_ship(question).named()) {
            s.note("No ship is named; KM is read from " + sh->title() + "'s book, the default.");
        } else {
            s.note("No KM is stated (km_m); it is read from " + sh->title() + "'s book.");
        }
    } else {
        // This check has the first chance to refuse, so a question naming an unknown ship gets
        // that reason rather than the general one below.
        refuse_if_unknown_ship(question, "KM at her displacement", store);
        // An unknown weight is found from a required GM, which cannot be formed without a KM, so
        // that question is refused. So is one that names a ship whose book gives nothing.
        if (solves_unknown() || named_ship(question).named()) {
            throw ValueError("no KM: the question states none and no book can be entered");
        }
        // The KG by moments needs no KM: the final KG is the answer, and no
        // GM is formed from a book that does not reach her.
        km_known = false;
        s.line("KM", "", "not stated, and no book reaches her displacement");
        s.note("No KM is stated and no ship is named, so only the final KG is found; no GM is formed.");
        // Returning here leaves the KM results unset, since km_m holds no reading; stage_final
        // tests km_known before it asks for one.
        return;
    }
    // Read again at the final displacement, this KM is the initial
    // condition's only, and its line says so.
    s.line(rereads_km() ? "KM at the initial displacement" : "KM", km_source, fixed(km_m, km_shown) + " m");
    if (km_constant) {
        s.line("KM held constant", "", "as the paper instructs; the third lookup is not made");
    }
    set(s, "km_m", km_m);
    set(s, "kmt_m", km_m);
    set(s, "km_initial_m", km_m);
}

// Gives the KM to use at displacement W and writes any new lookup into the stage passed in. When
// no rereading is due it returns km_m and writes nothing. Full precision keeps the book's
// interpolated figure, otherwise it is rounded to the printed decimals.
double KgSolver::km_final(double W, Stage& s, bool full_precision)
{
    if (!rereads_km()) {
        return km_m;
    }
    // Reaching this line means rereads_km() was true, so ship holds a value. The lightship check
    // comes before the lookup, so a weight she cannot have is refused as such.
    ship->refuse_below_lightship(W, "the final displacement");
    const Hydrostatics h = ship->at_displacement(W, water);
    s.read(h, "the third lookup, at the final displacement");
    const auto read_km = full_precision ? h.km_m : printed_km(*ship, h);
    if (!read_km) {
        throw ValueError(ship->title() + " prints no KM at " + fixed(W, 0) + " t");
    }
    s.line("KM at the final displacement", ship->title() + " at " + fixed(W, 0) + " t",
           fixed(*read_km, full_precision ? 4 : 3) + " m");
    set(s, "km_final_m", *read_km);
    set(s, "km_m", *read_km);
    set(s, "kmt_m", *read_km);
    // The results km_m and kmt_m, set earlier for the initial condition, are set again above for
    // the final one. The member km_m and the result km_initial_m keep the initial figure.
    return *read_km;
}

// ---------------------------------------------------------------------------
// Stage "moments"

void KgSolver::stage_moments()
{
    Stage& s = stage("moments", "Take moments about the keel",
                     "W = W0 + sum(w);  M = W0 x KG0 + sum(w x Kg);  FSM = sum(FSM)");
    // The sums start from the initial condition. With 10000 t at KG 8.00 m and one weight of 500 t
    // at Kg 10.00 m, W becomes 10500 t and M becomes 80000 + 5000 = 85000 t m.
    double W = *displacement_initial_t;
    double M = *displacement_initial_t * *kg_initial_m;
    double fsm = fsm_initial_tm;
    s.line("Initial", fixed(*displacement_initial_t, 1) + " x " + fixed(*kg_initial_m, 3), fixed(M, 1) + " t m");
    for (const KgItem& item : items) {
        // The Kg must be known before the moment is dereferenced below; a missing one is refused
        // rather than counted as zero.
        if (!item.kg_m) {
            throw ValueError(item.name + " has no Kg");
        }
        // The weight is signed, so a negative one takes both weight and moment off the totals.
        W += item.w_t;
        M += *item.moment();
        fsm += item.fsm_tm;
        s.line("  " + item.name, signed_fixed(item.w_t, 1) + " x " + fixed(*item.kg_m, 2),
               signed_fixed(*item.moment(), 1) + " t m" +
                   (item.fsm_tm != 0.0 ? ";  FSM " + signed_fixed(item.fsm_tm, 1) + " t m" : ""));
    }
    s.note(weight_lists_note(weight_lists));
    // A stated arrival figure replaces the whole sum, including the initial free surface and that
    // of each item; it is not added to them.
    if (fsm_arrival_stated_tm) {
        fsm = *fsm_arrival_stated_tm;
        s.line("Free surface on arrival", "as stated", fixed(fsm, 1) + " t m");
    } else if (std::any_of(items.begin(), items.end(), [](const KgItem& item) { return item.on_passage; })) {
        s.note("No free surface on arrival is stated (fsm_on_arrival_tm); the moments stated for her condition and "
               "her weights are taken, " + fixed(fsm, 1) + " t m.");
    }
    // Both totals are checked before they are stored, so an overflow or a value that is not a
    // number stops here instead of spreading through the later divisions.
    W = require_finite(W, "the known weight");
    M = require_finite(M, "the known moment");
    s.line("Known weight", "", fixed(W, 1) + " t");
    s.line("Known moment", "", fixed(M, 1) + " t m");
    if (fsm != 0.0) {
        s.line("Free surface moment carried", "", fixed(fsm, 1) + " t m");
    }
    // stage_final and arrival_trial work from these three members. A total of zero or less is not
    // refused at this point.
    displacement_known_t = W;
    moment_known_tm = M;
    fsm_arrival_tm = fsm;
    for (const char* name : {"moment_tm", "moments_total_tm", "vertical_moment_tm"}) {
        set(s, name, M);
    }
    if (fsm_arrival_tm != 0.0) {
        for (const char* name : {"fsm_tm", "corrected_fsm_tm", "fsm_on_arrival_tm", "fsm_arrival_tm"}) {
            set(s, name, fsm_arrival_tm);
        }
    }
    // The final stage refuses a displacement of nothing; GGv waits for it.
    if (items.size() == 1 && !solves_unknown() && W > 0.0) {
        const KgItem& item = items.front();
        // The shift agrees with the moments: 500 x (10.00 - 8.00) / 10500 = 0.0952 m, and 85000 /
        // 10500 = 8.0952 m is the same rise from 8.00 m. The formula holds for a single weight,
        // hence the test on the item count.
        const double ggv = item.w_t * (*item.kg_m - *kg_initial_m) / W;
        s.line("GGv = w x (Kg - KG) / W_final",
               fixed(item.w_t, 1) + " x (" + fixed(*item.kg_m, 2) + " - " + fixed(*kg_initial_m, 2) + ") / " +
                   fixed(W, 1),
               signed_fixed(ggv, 4) + " m");
        set(s, "gg_v_m", ggv);
        set(s, "ggv_m", ggv);
    }
}

// ---------------------------------------------------------------------------
// Stage "final"

void KgSolver::stage_final()
{
    Stage& s = stage("final", "Final KG and GM",
                     "KG_solid = M / W;  FSC = FSM / W;  KG_fluid = KG_solid + FSC;  GM = KM - KG_fluid");
    const double W = displacement_known_t;
    if (!(W > 0.0)) {
        throw ValueError("the weights leave a final displacement of " + fixed(W, 1) + " t; it must be above zero");
    }
    // Without a ship there is no lightship to compare with, and the solution goes on from the
    // stated figures alone.
    if (ship) {
        ship->refuse_below_lightship(W, "the final displacement");
    }
    const double kg_solid = moment_known_tm / W;
    given::refuse_kg_at_keel(kg_solid, "the final KG (KG_solid = M / W)");
    const double fsc = fsm_arrival_tm / W;
    const double kg_fluid = kg_solid + fsc;
    // The lambda works the quotient from the operands as they are printed, so that it can be set
    // against the exact kg_solid. The value carried on is the unrounded one.
    const PrintedLine solid = printed_line([&](const Shown& p) { return p(moment_known_tm, 1) / p(W, 1); }, kg_solid,
                                           4);
    s.line("KG_solid = M / W", solid.operands.text(moment_known_tm, 1) + " / " + solid.operands.text(W, 1),
           solid.result + " m");
    if (fsm_arrival_tm != 0.0) {
        const PrintedLine fsc_line = printed_line([&](const Shown& p) { return p(fsm_arrival_tm, 1) / p(W, 1); }, fsc,
                                                  4);
        s.line("FSC = FSM / W", fsc_line.operands.text(fsm_arrival_tm, 1) + " / " + fsc_line.operands.text(W, 1),
               fsc_line.result + " m");
        const PrintedLine sum = printed_line([&](const Shown& p) { return p(kg_solid, 4) + p(fsc, 4); }, kg_fluid, 4);
        s.line("KG_fluid", sum.operands.text(kg_solid, 4) + " + " + sum.operands.text(fsc, 4), sum.result + " m");
    }
    // An empty value stands for no KM, and it skips both the GM line here and the GM results at
    // the end.
    const std::optional<double> km_now = km_known ? std::optional<double>(km_final(W, s)) : std::nullopt;
    if (km_now) {
        s.line("GM = KM - KG_fluid", fixed(*km_now, 4) + " - " + fixed(kg_fluid, 4),
               fixed(*km_now - kg_fluid, 4) + " m");
        // With KM 8.504 m and KG 8.0952 m the GM is 0.4088 m, or 0.41 to two decimals; rounding KG
        // to 8.10 first gives 0.404, or 0.40.
        s.note("KG is carried unrounded into the subtraction; rounding it first to two decimals would give GM " +
               fixed(*km_now - round_half_up(kg_fluid, 2), 2) + " m.");
    }
    set(s, "displacement_final_t", W);
    set(s, "displacement_arrival_t", W);
    for (const char* name : {"kg_final_m", "kg_fluid_m", "kg_effective_m", "final_kg_m"}) {
        set(s, name, kg_fluid);
    }
    set(s, "kg_solid_m", kg_solid);
    if (fsm_arrival_tm != 0.0) {
        set(s, "fsc_m", fsc);
    }
    // The KG results are already set by now, so a question without a KM still gets its answer.
    if (!km_now) {
        return;
    }
    const double gm = *km_now - kg_fluid;
    for (const char* name : {"gm_m", "gm_final_m", "gm_arrival_m", "gm_fluid_m"}) {
        set(s, name, gm);
    }
}

// ---------------------------------------------------------------------------
// Stages "required" and "solve"

void KgSolver::stage_required()
{
    Stage& s = stage("required", "The KG the required GM allows", "KG_required (fluid) = KM - GM_required");
    if (rereads_km()) {
        s.note("KM depends on the final displacement, which depends on x; x is found so that the GM on arrival, "
               "with KM read at the arrival displacement, meets the requirement, and the KG required is formed on "
               "that KM.");
        // The search must run before the KG is formed, because the KM depends on the displacement
        // that x gives. It leaves the weight in root, and span tells whether none was needed.
        root = arrival_root(*gm_required_m, &span);
        if (root || span.none_needed) {
            // With no weight needed, the KG allowed is the one at her known
            // displacement.
            const double f = 1.0 + absorption_fraction.value_or(0.0);
            const double x = root ? root->x_t : 0.0;
            // Water absorbed on passage adds to the displacement: with a fraction of 0.1, an x of
            // 1000 t adds 1100 t. The KM is taken unrounded from this reading.
            const Hydrostatics h = ship->at_displacement(displacement_known_t + f * x, water);
            km_arrival_m = h.km_m;
            if (!km_arrival_m) {
                throw ValueError(ship->title() + " prints no KM at " + fixed(h.displacement_t, 0) + " t");
            }
        }
    }
    // km_arrival_m is set only when KM is read again; in the other cases the KM from stage_km
    // serves.
    const double km_for_kg = km_arrival_m.value_or(km_m);
    // With no weight found there is no arrival displacement, and so no KM to subtract from. The
    // line says so and kg_required_m is left unformed.
    if (rereads_km() && !root && !span.none_needed) {
        s.line("KG_required = KM - GM_required", "", "not formed: no weight within the book gives the required GM");
    } else {
        kg_required_m = km_for_kg - *gm_required_m;
        // The negated test also refuses a result that is not a number.
        if (!(kg_required_m > 0.0)) {
            throw ValueError("the required GM of " + fixed(*gm_required_m, 3) + " m is not below the KM of " +
                             fixed(km_for_kg, 3) + " m, so no KG above the keel gives it");
        }
        // The arrival KM is interpolated and unrounded, so it is shown to four decimals rather
        // than three.
        const int km_decimals = km_arrival_m ? 4 : 3;
        const PrintedLine required = printed_line(
            [&](const Shown& p) { return p(km_for_kg, km_decimals) - p(*gm_required_m, 3); }, kg_required_m, 4);
        s.line(km_arrival_m ? "KG_required = KM_arrival - GM_required" : "KG_required = KM - GM_required",
               required.operands.text(km_for_kg, km_decimals) + " - " + required.operands.text(*gm_required_m, 3),
               required.result + " m");
    }
    if (problem == TIMBER_ID) {
        std::string rows;
        for (const TimberGM& row : TIMBER_GM) {
            rows += (rows.empty() ? "" : "; ") + fixed(row.gm_m, 2) + " m under the " + std::string(row.instrument);
        }
        s.note("CURRENCY POINT, timber GM: " + rows + ". The question states " + fixed(*gm_required_m, 2) +
               " m and that figure is used, as the December 2020 marker requires; the alternatives are reported "
               "beside it.");
    }
    // The same condition as above: a KG that was not formed must not be published.
    if (rereads_km() && !root && !span.none_needed) {
        return;
    }
    for (const char* name : {"required_arrival_kg_m", "required_final_kg_m", "kg_final_required_m",
                             "required_arrival_fluid_kg_m", "required_kg_m", "kg_required_m"}) {
        set(s, name, kg_required_m);
    }
}

// Works the condition on arrival for a trial weight x. When W is given it is taken as the
// displacement, but the moment is still formed from x, so the two must agree. cargo_kg_m must be
// set beforehand.
ArrivalTrial KgSolver::arrival_trial(double x, std::optional<double> W) const
{
    const double f = 1.0 + absorption_fraction.value_or(0.0);
    ArrivalTrial t;
    t.x_t = x;
    t.displacement_t = W.value_or(displacement_known_t + f * x);
    // Strictly between two printed rows the KM is the book's interpolation,
    // worked as its lookup works it, without the lookup's working.
    if (!book_km) {
        // Built on the first trial and kept for the later ones, so the ship and water must not
        // change between trials.
        const ColumnChoice choice = ship->columns_for(water);
        book_km = BookKm{RowSegments::of(ship->hydrostatics(), choice.disp, "km_m"), choice.disp_factor};
    }
    std::optional<double> between_rows;
    if (book_km->rows) {
        between_rows = book_km->rows->at(t.displacement_t / book_km->disp_factor);
    }
    if (between_rows) {
        t.km_m = *between_rows;
    } else {
        // On a printed row, or where the book refuses the entry: the full
        // reading. The searches for the required GM and for each timber
        // instrument try the same displacements: each is read once per solve.
        auto cached = arrival_km.find(t.displacement_t);
        // The cache is keyed on the exact displacement, so only an identical value is found again.
        // A refused reading throws before anything is stored.
        if (cached == arrival_km.end()) {
            const Hydrostatics h = ship->at_displacement(t.displacement_t, water);
            if (!h.km_m) {
                throw ValueError(ship->title() + " prints no KM at " + fixed(t.displacement_t, 0) + " t");
            }
            cached = arrival_km.emplace(t.displacement_t, *h.km_m).first;
        }
        t.km_m = cached->second;
    }
    // Absorbed water is given the cargo's own Kg, and the free surface moment in the sum makes
    // this a fluid KG. With M 90000 and FSM 1000 t m, x 1000 t, f 1.1, Kg 10 m and 11000 t known,
    // it is 102000 / 12100 = 8.430 m.
    t.kg_fluid_m = (moment_known_tm + fsm_arrival_tm + f * x * *cargo_kg_m) / t.displacement_t;
    t.gm_m = t.km_m - t.kg_fluid_m;
    return t;
}

// Lists with a count go into the first part and empty ones into the second: "loaded" with 2 and
// "discharged" with 0 give "Weights worked: loaded (2); no weights are stated as discharged."
std::string weight_lists_note(const std::vector<std::pair<std::string, std::size_t>>& weight_lists)
{
    std::string worked;
    std::string absent;
    for (const auto& [list, count] : weight_lists) {
        std::string& into = count > 0 ? worked : absent;
        into += (into.empty() ? "" : ", ") + list + (count > 0 ? " (" + std::to_string(count) + ")" : "");
    }
    return (worked.empty() ? "No weights are stated in any list" : "Weights worked: " + worked) +
           (absent.empty() ? "." : "; no weights are stated as " + absent + ".");
}

}  // namespace stability::problems::gz
