// The KG family's stages: the question, the KM, the moments about the keel,
// then the final KG and GM, or the KG a required GM allows and the unknown
// weight that brings her to it.

#include "stability/problems/gz_curves/gz_kg.h"

#include "stability/problems/gz_curves/gz_family.h"

#include "stability/errors.h"
#include "stability/given_rules.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/problems/gz_curves/gz_search.h"
#include "stability/tables/table.h"

#include <array>
#include <cmath>
#include <string_view>

namespace stability::problems::gz {
namespace {

struct TimberGM {
    std::string_view instrument;
    double gm_m;
};

/// The minimum GM for a timber deck cargo under each instrument a paper may cite.
constexpr std::array<TimberGM, 3> TIMBER_GM = {{
    {"MS (Load Line) Regulations 1998 / MSN 1752(M)", 0.05},
    {"IMO Code of Safe Practice for Ships Carrying Timber Deck Cargoes 2011", 0.1},
    {"SQA December 2020 paper (the marker lists 0.05 as an error there)", 0.2},
}};

/// The KM of a reading to the table's printed decimals (full precision when
/// the table does not print the column).
std::optional<double> printed_km(const Ship& ship, const Hydrostatics& h)
{
    if (!h.km_m) {
        return std::nullopt;
    }
    const Table& table = ship.hydrostatics();
    return table.has_column("km_m") ? round_half_up(*h.km_m, table.decimals_of("km_m")) : *h.km_m;
}

}  // namespace

Json solve_kg(const char* problem, const Json& given, const TableStore* store)
{
    return KgSolver(given, problem, store).run();
}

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

Stage& KgSolver::stage(const std::string& key, const std::string& title, const std::string& formula)
{
    return working.stage(++stage_count, key, title, formula);
}

bool KgSolver::rereads_km() const { return !km_constant && !km_stated_m && ship.has_value(); }

// ---------------------------------------------------------------------------
// Stage "read"

void KgSolver::stage_read()
{
    Stage& s = stage("read", "Read the question",
                     "Moments about the keel: KG_final = sum(w x Kg) / sum(w);  GM = KM - KG_fluid");
    s.line("Water", "", water.label());
    if (!displacement_initial_t && draught_initial_m) {
        const Ship* sh = book();
        if (sh == nullptr) {
            throw ValueError("a draught is stated but no book can be entered on it");
        }
        hydro_initial = sh->at_draught(*draught_initial_m, water);
        s.read(*hydro_initial, "displacement at the stated draught");
        displacement_initial_t = hydro_initial->displacement_t;
        s.line("Displacement at the stated draught", "", fixed(*displacement_initial_t, 1) + " t");
        set(s, "displacement_underdeck_t", *displacement_initial_t);
        set(s, "displacement_initial_t", *displacement_initial_t);
    }
    if (!displacement_initial_t || !kg_initial_m) {
        throw ValueError("the initial displacement and KG are both needed");
    }
    if (!(*displacement_initial_t > 0.0)) {
        throw ValueError("the initial displacement must be above zero, not " + general(*displacement_initial_t) + " t");
    }
    s.line("Initial condition", "",
           fixed(*displacement_initial_t, 1) + " t at KG " + fixed(*kg_initial_m, 3) + " m" +
               (fsm_initial_tm != 0.0 ? ", FSM " + fixed(fsm_initial_tm, 0) + " t m" : ""));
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
    Stage& s = stage("km", "KM for the final condition",
                     "The third lookup: KM read at the final displacement, unless the paper says 'assume KM constant' "
                     "or the question states the KM");
    const Ship* sh = book();
    if (km_stated_m) {
        km_m = *km_stated_m;
        km_source = "stated in the question (" + km_key + ")";
        if (sh != nullptr) {
            // Only a comparison: a book whose range does not reach her condition
            // says nothing; a damaged one fails the solve.
            try {
                const Hydrostatics h = hydro_initial ? *hydro_initial
                                                     : sh->at_displacement(*displacement_initial_t, water);
                if (const auto book_km = printed_km(*sh, h); book_km && clean(std::fabs(*book_km - km_m)) > 0.05) {
                    s.note("The book gives KM " + fixed(*book_km, 2) +
                           " m at the initial displacement against the "
                           "question's " +
                           fixed(km_m, 2) +
                           " m; the question describes a different ship and its own KM is used "
                           "throughout.");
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
        km_source = sh->title() + " at " + fixed(*displacement_initial_t, 0) + " t (draught " +
                    fmt(hydro_initial->tmd_m, 3) + " m), " +
                    (hydro_initial->lookup.on_printed_row ? "a printed row"
                                                          : "interpolated " + fixed(*hydro_initial->km_m, 4));
        if (hydro_initial->tmd_m) {
            set(s, "draught_initial_m", *hydro_initial->tmd_m);
            set(s, "tmd_initial_m", *hydro_initial->tmd_m);
        }
        set(s, "km_exact_m", *hydro_initial->km_m);
        if (!km_constant) {
            s.note("The paper does not hold KM constant; the KM at the final displacement is read again once the "
                   "final displacement is known (the third lookup).");
        }
    } else {
        throw ValueError("no KM: the question states none and no book can be entered");
    }
    // Read again at the final displacement, this KM is the initial
    // condition's only, and its line says so.
    s.line(rereads_km() ? "KM at the initial displacement" : "KM", km_source, fixed(km_m, 3) + " m");
    if (km_constant) {
        s.line("KM held constant", "", "as the paper instructs; the third lookup is not made");
    }
    set(s, "km_m", km_m);
    set(s, "kmt_m", km_m);
    set(s, "km_initial_m", km_m);
}

double KgSolver::km_final(double W, Stage& s, bool full_precision)
{
    if (!rereads_km()) {
        return km_m;
    }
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
    return *read_km;
}

// ---------------------------------------------------------------------------
// Stage "moments"

void KgSolver::stage_moments()
{
    Stage& s = stage("moments", "Take moments about the keel",
                     "W = W0 + sum(w);  M = W0 x KG0 + sum(w x Kg);  FSM = sum(FSM)");
    double W = *displacement_initial_t;
    double M = *displacement_initial_t * *kg_initial_m;
    double fsm = fsm_initial_tm;
    s.line("Initial", fixed(*displacement_initial_t, 1) + " x " + fixed(*kg_initial_m, 3), fixed(M, 1) + " t m");
    for (const KgItem& item : items) {
        if (!item.kg_m) {
            throw ValueError(item.name + " has no Kg");
        }
        W += item.w_t;
        M += *item.moment();
        fsm += item.fsm_tm;
        s.line("  " + item.name, signed_fixed(item.w_t, 1) + " x " + fixed(*item.kg_m, 2),
               signed_fixed(*item.moment(), 1) + " t m" +
                   (item.fsm_tm != 0.0 ? ";  FSM " + signed_fixed(item.fsm_tm, 1) + " t m" : ""));
    }
    if (fsm_arrival_stated_tm) {
        fsm = *fsm_arrival_stated_tm;
        s.line("Free surface on arrival", "as stated", fixed(fsm, 1) + " t m");
    }
    W = require_finite(W, "the known weight");
    M = require_finite(M, "the known moment");
    s.line("Known weight", "", fixed(W, 1) + " t");
    s.line("Known moment", "", fixed(M, 1) + " t m");
    if (fsm != 0.0) {
        s.line("Free surface moment carried", "", fixed(fsm, 1) + " t m");
    }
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
    const double kg_solid = moment_known_tm / W;
    given::refuse_kg_at_keel(kg_solid, "the final KG (KG_solid = M / W)");
    const double fsc = fsm_arrival_tm / W;
    const double kg_fluid = kg_solid + fsc;
    s.line("KG_solid = M / W", fixed(moment_known_tm, 1) + " / " + fixed(W, 1), fixed(kg_solid, 4) + " m");
    if (fsm_arrival_tm != 0.0) {
        s.line("FSC = FSM / W", fixed(fsm_arrival_tm, 1) + " / " + fixed(W, 1), fixed(fsc, 4) + " m");
        s.line("KG_fluid", fixed(kg_solid, 4) + " + " + fixed(fsc, 4), fixed(kg_fluid, 4) + " m");
    }
    const double km_now = km_final(W, s);
    const double gm = km_now - kg_fluid;
    s.line("GM = KM - KG_fluid", fixed(km_now, 3) + " - " + fixed(kg_fluid, 4), fixed(gm, 4) + " m");
    s.note("KG is carried unrounded into the subtraction; rounding it first to two decimals would give GM " +
           fixed(km_now - round_half_up(kg_fluid, 2), 2) + " m.");
    set(s, "displacement_final_t", W);
    set(s, "displacement_arrival_t", W);
    for (const char* name : {"kg_final_m", "kg_fluid_m", "kg_effective_m", "final_kg_m"}) {
        set(s, name, kg_fluid);
    }
    set(s, "kg_solid_m", kg_solid);
    if (fsm_arrival_tm != 0.0) {
        set(s, "fsc_m", fsc);
    }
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
        root = arrival_root(*gm_required_m, &span);
        if (root) {
            const double f = 1.0 + absorption_fraction.value_or(0.0);
            const Hydrostatics h = ship->at_displacement(displacement_known_t + f * root->x_t, water);
            km_arrival_m = h.km_m;
            if (!km_arrival_m) {
                throw ValueError(ship->title() + " prints no KM at " + fixed(h.displacement_t, 0) + " t");
            }
        }
    }
    const double km_for_kg = km_arrival_m.value_or(km_m);
    if (rereads_km() && !root) {
        s.line("KG_required = KM - GM_required", "", "not formed: no weight within the book gives the required GM");
    } else {
        kg_required_m = km_for_kg - *gm_required_m;
        if (!(kg_required_m > 0.0)) {
            throw ValueError("the required GM of " + fixed(*gm_required_m, 3) + " m is not below the KM of " +
                             fixed(km_for_kg, 3) + " m, so no KG above the keel gives it");
        }
        s.line(km_arrival_m ? "KG_required = KM_arrival - GM_required" : "KG_required = KM - GM_required",
               fixed(km_for_kg, km_arrival_m ? 4 : 3) + " - " + fixed(*gm_required_m, 3),
               fixed(kg_required_m, 4) + " m");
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
    if (rereads_km() && !root) {
        return;
    }
    for (const char* name : {"required_arrival_kg_m", "required_final_kg_m", "kg_final_required_m",
                             "required_arrival_fluid_kg_m", "required_kg_m", "kg_required_m"}) {
        set(s, name, kg_required_m);
    }
}

ArrivalTrial KgSolver::arrival_trial(double x, std::optional<double> W) const
{
    const double f = 1.0 + absorption_fraction.value_or(0.0);
    ArrivalTrial t;
    t.x_t = x;
    t.displacement_t = W.value_or(displacement_known_t + f * x);
    // Strictly between two printed rows the KM is the book's interpolation,
    // worked as its lookup works it, without the lookup's working.
    if (!book_km) {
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
        if (cached == arrival_km.end()) {
            const Hydrostatics h = ship->at_displacement(t.displacement_t, water);
            if (!h.km_m) {
                throw ValueError(ship->title() + " prints no KM at " + fixed(t.displacement_t, 0) + " t");
            }
            cached = arrival_km.emplace(t.displacement_t, *h.km_m).first;
        }
        t.km_m = cached->second;
    }
    t.kg_fluid_m = (moment_known_tm + fsm_arrival_tm + f * x * *cargo_kg_m) / t.displacement_t;
    t.gm_m = t.km_m - t.kg_fluid_m;
    return t;
}

std::optional<ArrivalRoot> KgSolver::arrival_root(double gm_required, ArrivalSpan* span_out) const
{
    constexpr double STEP_T = 100.0;
    const double f = 1.0 + absorption_fraction.value_or(0.0);
    const ColumnChoice choice = ship->columns_for(water);
    const auto [low, high] = ship->hydrostatics().printed_range(choice.disp);
    const double W_low = low * choice.disp_factor;
    const double W_high = high * choice.disp_factor;
    const double x_low = (W_low - displacement_known_t) / f;
    const double x_high = (W_high - displacement_known_t) / f;

    // Every 100 t of x whose arrival displacement the book covers, and the
    // book's own ends, entered on their displacements exactly.
    const std::vector<double> xs = search_grid(x_low, x_high, STEP_T);
    std::vector<ArrivalTrial> grid;
    grid.push_back(arrival_trial(x_low, W_low));
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
        grid.push_back(arrival_trial(xs[i]));
    }
    if (xs.size() > 1) {
        grid.push_back(arrival_trial(x_high, W_high));
    }
    if (span_out != nullptr) {
        span_out->displacement_low_t = W_low;
        span_out->displacement_high_t = W_high;
        span_out->gm_low_m = grid.front().gm_m;
        span_out->gm_high_m = grid.front().gm_m;
        for (const ArrivalTrial& t : grid) {
            span_out->gm_low_m = std::min(span_out->gm_low_m, t.gm_m);
            span_out->gm_high_m = std::max(span_out->gm_high_m, t.gm_m);
        }
    }

    // The bracket nearest x = 0, the loading side first on a tie.
    std::optional<std::size_t> best;
    double best_distance = 0.0;
    for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
        const double ga = grid[i].gm_m - gm_required;
        const double gb = grid[i + 1].gm_m - gm_required;
        if (ga * gb > 0.0) {
            continue;
        }
        const double a = grid[i].x_t;
        const double b = grid[i + 1].x_t;
        const double distance = (a <= 0.0 && b >= 0.0) ? 0.0 : std::min(std::fabs(a), std::fabs(b));
        if (!best || distance < best_distance || (distance == best_distance && a >= 0.0)) {
            best = i;
            best_distance = distance;
        }
    }
    if (!best) {
        return std::nullopt;
    }

    ArrivalRoot r;
    const ArrivalTrial& lower = grid[*best];
    const ArrivalTrial& upper = grid[*best + 1];
    r.low_t = lower.x_t;
    r.high_t = upper.x_t;
    // GM rising with x makes x the least weight that gives the GM; falling,
    // the greatest. x is the end of the halved bracket on the side that
    // meets the requirement, so the GM at x is never below it.
    r.rises = upper.gm_m > lower.gm_m;
    Bracket b{lower.x_t, upper.x_t, lower.gm_m - gm_required, upper.gm_m - gm_required};
    if (b.g_low != 0.0 && b.g_high != 0.0) {
        b = halve([this, gm_required](double x) { return arrival_trial(x).gm_m - gm_required; }, b, 0.01);
    }
    r.x_t = b.g_low >= 0.0 ? b.low : b.high;

    // The trials a reader follows: from the one nearest x = 0 out to the
    // far end of the bracket.
    if (r.low_t >= 0.0) {
        for (const ArrivalTrial& t : grid) {
            if (t.x_t >= -1e-9 && t.x_t <= r.high_t + 1e-9) {
                r.trials.push_back(t);
            }
        }
    } else if (r.high_t <= 0.0) {
        for (auto it = grid.rbegin(); it != grid.rend(); ++it) {
            if (it->x_t <= 1e-9 && it->x_t >= r.low_t - 1e-9) {
                r.trials.push_back(*it);
            }
        }
    } else {
        r.trials = {lower, upper};
    }
    return r;
}

std::optional<double> KgSolver::unknown_for(double kg_req) const
{
    const double f = 1.0 + absorption_fraction.value_or(0.0);
    const double denominator = f * (*cargo_kg_m - kg_req);
    if (std::fabs(denominator) < 1e-12) {
        return std::nullopt;
    }
    return (kg_req * displacement_known_t - moment_known_tm - fsm_arrival_tm) / denominator;
}

std::optional<double> KgSolver::solve_lines(Stage& s, bool on_arrival_km, double f, double kg_x)
{
    if (on_arrival_km) {
        const std::string required = fixed(*gm_required_m, 3) + " m required";
        if (!root) {
            s.line("Arrival displacements in the book", "",
                   fixed(span.displacement_low_t, 0) + " to " + fixed(span.displacement_high_t, 0) + " t");
            s.line("GM on arrival over them", "",
                   fixed(span.gm_low_m, 3) + " to " + fixed(span.gm_high_m, 3) + " m against " + required);
            s.note("No weight x leaves her inside the book's displacements (" + fixed(span.displacement_low_t, 0) +
                   " to " + fixed(span.displacement_high_t, 0) + " t on arrival) with the required GM of " +
                   fixed(*gm_required_m, 3) + " m; no x is published.");
            return std::nullopt;
        }
        for (const ArrivalTrial& t : root->trials) {
            const double margin = t.gm_m - *gm_required_m;
            s.line("Try x = " + general(t.x_t) + " t",
                   "KM " + fixed(t.km_m, 4) + " at " + fixed(t.displacement_t, 1) + " t - KG_fluid " +
                       fixed(t.kg_fluid_m, 4),
                   "GM " + fixed(t.gm_m, 4) + " m, " +
                       (margin > 0.0   ? "above"
                        : margin < 0.0 ? "below"
                                       : "at") +
                       " the " + required);
        }
        s.line("Bracket", "x between " + general(root->low_t) + " and " + general(root->high_t) + " t",
               "the GM on arrival passes " + fixed(*gm_required_m, 3) + " m");
        const ArrivalTrial last = arrival_trial(root->x_t);
        s.line("Final pass",
               "bisected to 0.01 t: KM " + fixed(last.km_m, 4) + " at " + fixed(last.displacement_t, 1) +
                   " t - KG_fluid " + fixed(last.kg_fluid_m, 4),
               "x = " + fixed(root->x_t, 2) + " t, GM " + fixed(last.gm_m, 4) + " m");
        return root->x_t;
    }
    const auto solved = unknown_for(kg_required_m);
    if (!solved) {
        throw ValueError("the cargo Kg equals the required KG; x is indeterminate");
    }
    const double x = require_finite(*solved, "the unknown weight");
    const double denominator = f * (kg_x - kg_required_m);
    const double left = kg_required_m * displacement_known_t;
    const double right = moment_known_tm + fsm_arrival_tm;
    s.line("Left side", fixed(kg_required_m, 4) + " x (" + fixed(displacement_known_t, 1) + " + " + fixed(f, 3) + " x)",
           fixed(left, 1) + " + " + fixed(kg_required_m * f, 4) + " x");
    s.line("Right side",
           fixed(moment_known_tm, 1) + " + " + fixed(fsm_arrival_tm, 1) + " + " + fixed(f, 3) + " x " + fixed(kg_x, 2) +
               " x",
           fixed(right, 1) + " + " + fixed(f * kg_x, 4) + " x");
    s.line("x",
           "(" + fixed(left, 1) + " - " + fixed(right, 1) + ") / (" + fixed(f * kg_x, 4) + " - " +
               fixed(kg_required_m * f, 4) + ")",
           fixed(left - right, 1) + " / " + fixed(denominator, 4) + " = " + fixed(x, 2) + " t");
    return x;
}

void KgSolver::whole_tonnes_check(Stage& s, double whole, double f, double kg_x)
{
    std::optional<ArrivalTrial> t;
    if (rereads_km()) {
        // At the book's edge the whole tonne may fall outside it: no check.
        try {
            t = arrival_trial(whole);
        } catch (const OutOfRangeError&) {
            return;
        }
    } else {
        ArrivalTrial linear;
        linear.x_t = whole;
        linear.displacement_t = displacement_known_t + f * whole;
        if (!(linear.displacement_t > 0.0)) {
            return;
        }
        linear.km_m = km_m;
        linear.kg_fluid_m = (moment_known_tm + fsm_arrival_tm + f * whole * kg_x) / linear.displacement_t;
        linear.gm_m = linear.km_m - linear.kg_fluid_m;
        t = linear;
    }
    s.line("Check: GM with " + fixed(whole, 0) + " t",
           "KM " + fixed(t->km_m, 4) + " at " + fixed(t->displacement_t, 1) + " t - KG_fluid " +
               fixed(t->kg_fluid_m, 4),
           fixed(t->gm_m, 4) + " m against " + fixed(*gm_required_m, 3) + " m required");
    set(s, "gm_whole_tonnes_m", t->gm_m);
}

void KgSolver::stage_solve()
{
    const bool on_arrival_km = rereads_km();
    Stage& s = stage("solve", "Solve for the unknown weight x",
                     on_arrival_km
                         ? "GM_arrival(x) = KM(W_known + f x) - (M_known + FSM + f x Kg_x) / (W_known + f x) = "
                           "GM_required, KM read at each arrival displacement;  f = 1 + absorption, on BOTH the "
                           "weight and the moment"
                         : "KG_req x (W_known + f x) = M_known + FSM + f x Kg_x;  f = 1 + absorption, on BOTH the "
                           "weight and the moment");
    const double f = 1.0 + absorption_fraction.value_or(0.0);
    const double kg_x = *cargo_kg_m;
    if (f != 1.0) {
        s.line("Absorption factor f", "1 + " + general(*absorption_fraction), fixed(f, 3));
        s.note("The absorbed water rides at the cargo's own Kg, so the arrival weight is f x and its moment f x Kg_x. "
               "The factor applies to the weight LOADED, not to the arrival weight.");
    }
    const auto solved_x = solve_lines(s, on_arrival_km, f, kg_x);
    if (!solved_x) {
        return;
    }
    const double x = *solved_x;
    // The GM rises with x when the weight goes in below the KG allowed: x is
    // then the least weight that gives the GM, otherwise the greatest.
    const bool least = on_arrival_km ? root->rises : kg_x < kg_required_m;
    if (x < 0.0 && least) {
        const double gm_now = on_arrival_km ? arrival_trial(0.0).gm_m
                                            : km_m - (moment_known_tm + fsm_arrival_tm) / displacement_known_t;
        s.note("She already has a GM of " + fixed(gm_now, 3) + " m, above the " + fixed(*gm_required_m, 3) +
               " m required; no weight is needed.");
        set(s, "absorption_factor", f);
        for (const char* name : {"gm_arrival_m", "gm_m", "gm_final_m"}) {
            set(s, name, gm_now);
        }
        return;
    }
    if (x < 0.0) {
        s.note("x is negative: the required GM cannot be met by loading; weight must come off.");
    }

    const double arrival = f * x;
    const double W_f = displacement_known_t + arrival;
    if (!(W_f > 0.0)) {
        throw ValueError("with x = " + fixed(x, 2) + " t the arrival displacement would be " + fixed(W_f, 1) +
                         " t; no loading gives the required GM");
    }
    const double M_f = moment_known_tm + arrival * kg_x;
    const double kg_solid = M_f / W_f;
    const double fsc = fsm_arrival_tm / W_f;
    const double kg_fluid = kg_solid + fsc;
    // Aboard at departure: the initial condition, every weight loaded or
    // discharged in port, and x; only what is used on passage is left out.
    double in_port = *displacement_initial_t;
    double consumed = 0.0;
    for (const KgItem& item : items) {
        if (item.on_passage) {
            consumed += std::fabs(item.w_t);
        } else {
            in_port += item.w_t;
        }
    }
    const double departure = in_port + x;
    s.line("Weight on arrival", fixed(f, 3) + " x " + fixed(x, 2), fixed(arrival, 2) + " t");
    s.line("Displacement on departure", fixed(in_port, 1) + " + " + fixed(x, 2), fixed(departure, 1) + " t");
    s.line("Displacement on arrival", fixed(displacement_known_t, 1) + " + " + fixed(arrival, 2), fixed(W_f, 1) + " t");
    s.line("Check: KG_solid on arrival", fixed(M_f, 1) + " / " + fixed(W_f, 1), fixed(kg_solid, 4) + " m");
    if (fsm_arrival_tm != 0.0) {
        s.line("Check: FSC", fixed(fsm_arrival_tm, 1) + " / " + fixed(W_f, 1), fixed(fsc, 4) + " m");
    }
    s.line("Check: KG_fluid", "", fixed(kg_fluid, 4) + " m against " + fixed(kg_required_m, 4) + " required");

    // On the book's KM the check re-reads it at the arrival displacement at
    // full precision, the KM x was solved on; otherwise the KM stage's KM
    // stands.
    double km_used = km_m;
    double gm = km_used - kg_fluid;
    if (on_arrival_km) {
        km_used = km_final(W_f, s, true);
        gm = arrival_trial(x).gm_m;
        s.line("Check: GM on arrival = KM - KG_fluid", fixed(km_used, 4) + " - " + fixed(kg_fluid, 4),
               fixed(gm, 4) + " m against " + fixed(*gm_required_m, 3) + " m required");
    }
    // Whole tonnes in the safe direction: up for a least weight, down for a
    // greatest.
    const double whole = least ? std::ceil(x - 1e-9) : std::floor(x + 1e-9);
    s.note(std::string(least ? "As the least weight (ballast) needed, " : "As a maximum permissible weight, ") +
           fixed(x, 2) + " t is " + fixed(whole, 0) + " t in whole tonnes; the unrounded figure is returned.");
    whole_tonnes_check(s, whole, f, kg_x);

    set(s, "absorption_factor", f);
    for (const char* name : {"deck_cargo_t", "cargo_t", "timber_t", "timber_loaded_t", "timber_to_load_t",
                             "weight_to_load_t"}) {
        set(s, name, x);
    }
    set(s, "timber_whole_tonnes_t", whole);
    set(s, "timber_arrival_t", arrival);
    set(s, "timber_arrival_weight_t", arrival);
    set(s, "displacement_departure_t", departure);
    for (const char* name : {"displacement_arrival_t", "arrival_displacement_t", "displacement_final_t"}) {
        set(s, name, W_f);
    }
    set(s, "kg_solid_arrival_m", kg_solid);
    if (fsm_arrival_tm != 0.0) {
        set(s, "fsc_arrival_m", fsc);
    }
    for (const char* name : {"kg_fluid_arrival_m", "arrival_kg_fluid_m", "kg_final_m", "final_kg_m"}) {
        set(s, name, kg_fluid);
    }
    for (const char* name : {"gm_arrival_m", "gm_m", "gm_final_m"}) {
        set(s, name, gm);
    }
    if (consumed != 0.0) {
        set(s, "consumed_on_passage_t", consumed);
    }

    if (problem == TIMBER_ID) {
        Json by_instrument = Json::object();
        for (const TimberGM& row : TIMBER_GM) {
            if (on_arrival_km) {
                if (const auto alt = arrival_root(row.gm_m)) {
                    by_instrument[std::string(row.instrument)] = alt->x_t;
                }
            } else if (const auto alt = unknown_for(km_m - row.gm_m); alt && std::isfinite(*alt)) {
                by_instrument[std::string(row.instrument)] = *alt;
            }
        }
        set(s, "timber_by_instrument_t", by_instrument);
        set(s, "timber_gm_used_m", *gm_required_m);
        set(s, "timber_gm_source", required_gm_key);
    }
}

}  // namespace stability::problems::gz
