// The KG family's stages: the question, the KM, the moments about the keel,
// then the final KG and GM, or the KG a required GM allows and the unknown
// weight that brings her to it.

#include "stability/problems/gz_curves/gz_kg.h"

#include "stability/problems/gz_curves/gz_family.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/tables/table.h"
#include "stability/problems/gz_curves/gz_curve.h"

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
    return KgEngine(given, problem, store).run();
}

Json KgEngine::run()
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
    // inferred later on) join it, after those already there.
    for (const std::string& note : notes) {
        w.stages().front().note(note);
    }
    Json results = {{"problem", problem}};
    results.update(out);
    results["_working"] = std::move(w).to_list();
    return results;
}

Stage& KgEngine::stage(const std::string& key, const std::string& title, const std::string& formula)
{
    return w.stage(++n, key, title, formula);
}

void KgEngine::set(Stage& s, const std::string& name, const Json& value)
{
    if (value.is_null()) {
        return;
    }
    s.result(name, value);
    out[name] = value;
}

bool KgEngine::rereads_km() const
{
    return !km_constant && !km_given && ship.has_value();
}

// ---------------------------------------------------------------------------
// Stage "read"

void KgEngine::stage_read()
{
    Stage& s = stage("read", "Read the question",
                     "Moments about the keel: KG_final = sum(w x Kg) / sum(w);  GM = KM - KG_fluid");
    s.line("Water", "", water.label());
    if (!W0 && draught0) {
        const Ship* sh = book();
        if (sh == nullptr) {
            throw ValueError("a draught is stated but no book can be entered on it");
        }
        hydro0 = sh->at_draught(*draught0, water);
        s.read(*hydro0, "displacement at the stated draught");
        W0 = hydro0->displacement_t;
        s.line("Displacement at the stated draught", "", fixed(*W0, 1) + " t");
        set(s, "displacement_underdeck_t", *W0);
        set(s, "displacement_initial_t", *W0);
    }
    if (!W0 || !kg0) {
        throw ValueError("the initial displacement and KG are both needed");
    }
    if (!(*W0 > 0.0)) {
        throw ValueError("the initial displacement must be above zero, not " + general(*W0) + " t");
    }
    s.line("Initial condition", "",
           fixed(*W0, 1) + " t at KG " + fixed(*kg0, 3) + " m" + (fsm0 != 0.0 ? ", FSM " + fixed(fsm0, 0) + " t m" : ""));
    for (const KgItem& item : items) {
        s.line("  " + item.name, "",
               signed_fixed(item.w, 1) + " t at Kg " + fmt(item.kg, 2) + " m" +
                   (item.note.empty() ? "" : "  [" + item.note + "]"));
    }
    if (cargo_kg) {
        std::string what = "at Kg " + fixed(*cargo_kg, 2) + " m";
        if (absorption && *absorption != 0.0) {
            what += ", absorbing " + general(*absorption * 100.0) + " per cent of its weight in water on passage";
        }
        s.line("Unknown weight x", "", what);
    }
    if (required_gm) {
        s.line("Required GM", "(" + required_gm_key + ")", fixed(*required_gm, 3) + " m");
    }
    for (const std::string& note : notes) {
        s.note(note);
    }
}

// ---------------------------------------------------------------------------
// Stage "km"

void KgEngine::stage_km()
{
    Stage& s = stage("km", "KM for the final condition",
                     "The third lookup: KM read at the final displacement, unless the paper says 'assume KM constant' "
                     "or the question states the KM");
    const Ship* sh = book();
    if (km_given) {
        km = *km_given;
        km_source = "stated in the question (" + km_key + ")";
        if (sh != nullptr) {
            // Only a comparison: a book that cannot be entered here says nothing.
            try {
                const Hydrostatics h = hydro0 ? *hydro0 : sh->at_displacement(*W0, water);
                if (const auto book_km = printed_km(*sh, h); book_km && clean(std::fabs(*book_km - km)) > 0.05) {
                    s.note("The book gives KM " + fixed(*book_km, 2) + " m at the initial displacement against the "
                           "question's " +
                           fixed(km, 2) + " m; the question describes a different ship and its own KM is used "
                                          "throughout.");
                }
            } catch (const TableError&) {
            }
        }
    } else if (sh != nullptr) {
        if (!hydro0) {
            hydro0 = sh->at_displacement(*W0, water);
        }
        s.read(*hydro0, "hydrostatics at the initial displacement");
        const auto read_km = printed_km(*sh, *hydro0);
        if (!read_km) {
            throw ValueError("no KM: the question states none and " + sh->title() + " prints none at " +
                             fixed(*W0, 0) + " t");
        }
        km = *read_km;
        km_source = sh->title() + " at " + fixed(*W0, 0) + " t (draught " + fmt(hydro0->tmd_m, 3) + " m), " +
                    (hydro0->lookup.on_printed_row ? "a printed row" : "interpolated " + fixed(*hydro0->km_m, 4));
        if (hydro0->tmd_m) {
            set(s, "draught_initial_m", *hydro0->tmd_m);
            set(s, "tmd_initial_m", *hydro0->tmd_m);
        }
        set(s, "km_exact_m", *hydro0->km_m);
        if (!km_constant) {
            s.note("The paper does not hold KM constant; the KM at the final displacement is read again once the "
                   "final displacement is known (the third lookup).");
        }
    } else {
        throw ValueError("no KM: the question states none and no book can be entered");
    }
    s.line("KM", km_source, fixed(km, 3) + " m");
    if (km_constant) {
        s.line("KM held constant", "", "as the paper instructs; the third lookup is not made");
    }
    set(s, "km_m", km);
    set(s, "kmt_m", km);
    set(s, "km_initial_m", km);
}

double KgEngine::km_final(double W, Stage& s)
{
    if (!rereads_km()) {
        return km;
    }
    const Hydrostatics h = ship->at_displacement(W, water);
    s.read(h, "the third lookup, at the final displacement");
    const auto read_km = printed_km(*ship, h);
    if (!read_km) {
        throw ValueError(ship->title() + " prints no KM at " + fixed(W, 0) + " t");
    }
    s.line("KM at the final displacement", ship->title() + " at " + fixed(W, 0) + " t", fixed(*read_km, 3) + " m");
    set(s, "km_final_m", *read_km);
    set(s, "km_m", *read_km);
    set(s, "kmt_m", *read_km);
    return *read_km;
}

// ---------------------------------------------------------------------------
// Stage "moments"

void KgEngine::stage_moments()
{
    Stage& s = stage("moments", "Take moments about the keel",
                     "W = W0 + sum(w);  M = W0 x KG0 + sum(w x Kg);  FSM = sum(FSM)");
    double W = *W0;
    double M = *W0 * *kg0;
    double fsm = fsm0;
    s.line("Initial", fixed(*W0, 1) + " x " + fixed(*kg0, 3), fixed(M, 1) + " t m");
    for (const KgItem& item : items) {
        if (!item.kg) {
            throw ValueError(item.name + " has no Kg");
        }
        W += item.w;
        M += *item.moment();
        fsm += item.fsm;
        s.line("  " + item.name, signed_fixed(item.w, 1) + " x " + fixed(*item.kg, 2),
               signed_fixed(*item.moment(), 1) + " t m" +
                   (item.fsm != 0.0 ? ";  FSM " + signed_fixed(item.fsm, 1) + " t m" : ""));
    }
    if (fsm_arrival_stated) {
        fsm = *fsm_arrival_stated;
        s.line("Free surface on arrival", "as stated", fixed(fsm, 1) + " t m");
    }
    W = require_finite(W, "the known weight");
    M = require_finite(M, "the known moment");
    s.line("Known weight", "", fixed(W, 1) + " t");
    s.line("Known moment", "", fixed(M, 1) + " t m");
    if (fsm != 0.0) {
        s.line("Free surface moment carried", "", fixed(fsm, 1) + " t m");
    }
    W_known = W;
    M_known = M;
    FSM = fsm;
    for (const char* name : {"moment_tm", "moments_total_tm", "vertical_moment_tm"}) {
        set(s, name, M);
    }
    if (FSM != 0.0) {
        for (const char* name : {"fsm_tm", "corrected_fsm_tm", "fsm_on_arrival_tm", "fsm_arrival_tm"}) {
            set(s, name, FSM);
        }
    }
    // The final stage refuses a displacement of nothing; GGv waits for it.
    if (items.size() == 1 && !solves_unknown() && W > 0.0) {
        const KgItem& item = items.front();
        const double ggv = item.w * (*item.kg - *kg0) / W;
        s.line("GGv = w x (Kg - KG) / W_final",
               fixed(item.w, 1) + " x (" + fixed(*item.kg, 2) + " - " + fixed(*kg0, 2) + ") / " + fixed(W, 1),
               signed_fixed(ggv, 4) + " m");
        set(s, "gg_v_m", ggv);
        set(s, "ggv_m", ggv);
    }
}

// ---------------------------------------------------------------------------
// Stage "final"

void KgEngine::stage_final()
{
    Stage& s = stage("final", "Final KG and GM",
                     "KG_solid = M / W;  FSC = FSM / W;  KG_fluid = KG_solid + FSC;  GM = KM - KG_fluid");
    const double W = W_known;
    if (!(W > 0.0)) {
        throw ValueError("the weights leave a final displacement of " + fixed(W, 1) + " t; it must be above zero");
    }
    const double kg_solid = M_known / W;
    const double fsc = FSM / W;
    const double kg_fluid = kg_solid + fsc;
    s.line("KG_solid = M / W", fixed(M_known, 1) + " / " + fixed(W, 1), fixed(kg_solid, 4) + " m");
    if (FSM != 0.0) {
        s.line("FSC = FSM / W", fixed(FSM, 1) + " / " + fixed(W, 1), fixed(fsc, 4) + " m");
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
    if (FSM != 0.0) {
        set(s, "fsc_m", fsc);
    }
    for (const char* name : {"gm_m", "gm_final_m", "gm_arrival_m", "gm_fluid_m"}) {
        set(s, name, gm);
    }
}

// ---------------------------------------------------------------------------
// Stages "required" and "solve"

void KgEngine::stage_required()
{
    Stage& s = stage("required", "The KG the required GM allows", "KG_required (fluid) = KM - GM_required");
    if (rereads_km()) {
        s.note("KM depends on the final displacement, which depends on x; KM is held at the initial reading and re-read "
               "once x is known.");
    }
    kg_required = km - *required_gm;
    if (!(kg_required > 0.0)) {
        throw ValueError("the required GM of " + fixed(*required_gm, 3) + " m is not below the KM of " + fixed(km, 3) +
                         " m, so no KG above the keel gives it");
    }
    s.line("KG_required = KM - GM_required", fixed(km, 3) + " - " + fixed(*required_gm, 3),
           fixed(kg_required, 4) + " m");
    if (problem == TIMBER_ID) {
        std::string rows;
        for (const TimberGM& row : TIMBER_GM) {
            rows += (rows.empty() ? "" : "; ") + fixed(row.gm_m, 2) + " m under the " + std::string(row.instrument);
        }
        s.note("CURRENCY POINT, timber GM: " + rows + ". The question states " + fixed(*required_gm, 2) +
               " m and that figure is used, as the December 2020 marker requires; the alternatives are reported "
               "beside it.");
    }
    for (const char* name : {"required_arrival_kg_m", "required_final_kg_m", "kg_final_required_m",
                             "required_arrival_fluid_kg_m", "required_kg_m", "kg_required_m"}) {
        set(s, name, kg_required);
    }
}

std::optional<double> KgEngine::unknown_for(double kg_req) const
{
    const double f = 1.0 + absorption.value_or(0.0);
    const double denominator = f * (*cargo_kg - kg_req);
    if (std::fabs(denominator) < 1e-12) {
        return std::nullopt;
    }
    return (kg_req * W_known - M_known - FSM) / denominator;
}

void KgEngine::stage_solve()
{
    Stage& s = stage("solve", "Solve for the unknown weight x",
                     "KG_req x (W_known + f x) = M_known + FSM + f x Kg_x;  f = 1 + absorption, on BOTH the weight "
                     "and the moment");
    const double f = 1.0 + absorption.value_or(0.0);
    const double kg_x = *cargo_kg;
    if (f != 1.0) {
        s.line("Absorption factor f", "1 + " + general(*absorption), fixed(f, 3));
        s.note("The absorbed water rides at the cargo's own Kg, so the arrival weight is f x and its moment f x Kg_x. "
               "The factor applies to the weight LOADED, not to the arrival weight.");
    }
    const auto solved = unknown_for(kg_required);
    if (!solved) {
        throw ValueError("the cargo Kg equals the required KG; x is indeterminate");
    }
    const double x = require_finite(*solved, "the unknown weight");
    const double denominator = f * (kg_x - kg_required);
    const double left = kg_required * W_known;
    const double right = M_known + FSM;
    s.line("Left side", fixed(kg_required, 4) + " x (" + fixed(W_known, 1) + " + " + fixed(f, 3) + " x)",
           fixed(left, 1) + " + " + fixed(kg_required * f, 4) + " x");
    s.line("Right side", fixed(M_known, 1) + " + " + fixed(FSM, 1) + " + " + fixed(f, 3) + " x " + fixed(kg_x, 2) + " x",
           fixed(right, 1) + " + " + fixed(f * kg_x, 4) + " x");
    s.line("x", "(" + fixed(left, 1) + " - " + fixed(right, 1) + ") / (" + fixed(f * kg_x, 4) + " - " +
                    fixed(kg_required * f, 4) + ")",
           fixed(left - right, 1) + " / " + fixed(denominator, 4) + " = " + fixed(x, 2) + " t");
    if (x < 0.0) {
        s.note("x is negative: the required GM cannot be met by loading; weight must come off.");
    }

    const double arrival = f * x;
    const double W_f = W_known + arrival;
    if (!(W_f > 0.0)) {
        throw ValueError("with x = " + fixed(x, 2) + " t the arrival displacement would be " + fixed(W_f, 1) +
                         " t; no loading gives the required GM");
    }
    const double M_f = M_known + arrival * kg_x;
    const double kg_solid = M_f / W_f;
    const double fsc = FSM / W_f;
    const double kg_fluid = kg_solid + fsc;
    // Aboard at departure: the initial condition, every weight loaded or
    // discharged in port, and x; only what is used on passage is left out.
    double in_port = *W0;
    double consumed = 0.0;
    for (const KgItem& item : items) {
        if (item.on_passage) {
            consumed += std::fabs(item.w);
        } else {
            in_port += item.w;
        }
    }
    const double departure = in_port + x;
    s.line("Weight on arrival", fixed(f, 3) + " x " + fixed(x, 2), fixed(arrival, 2) + " t");
    s.line("Displacement on departure", fixed(in_port, 1) + " + " + fixed(x, 2), fixed(departure, 1) + " t");
    s.line("Displacement on arrival", fixed(W_known, 1) + " + " + fixed(arrival, 2), fixed(W_f, 1) + " t");
    s.line("Check: KG_solid on arrival", fixed(M_f, 1) + " / " + fixed(W_f, 1), fixed(kg_solid, 4) + " m");
    if (FSM != 0.0) {
        s.line("Check: FSC", fixed(FSM, 1) + " / " + fixed(W_f, 1), fixed(fsc, 4) + " m");
    }
    s.line("Check: KG_fluid", "", fixed(kg_fluid, 4) + " m against " + fixed(kg_required, 4) + " required");

    const double gm = km - kg_fluid;
    const double km_before = km;
    if (rereads_km()) {
        const double km_arrival = km_final(W_f, s);
        if (std::fabs(km_arrival - km_before) > 1e-9) {
            s.note("KM at the arrival displacement is " + fixed(km_arrival, 3) + " m against " + fixed(km_before, 3) +
                   " m assumed; the GM on arrival with this x is " + fixed(km_arrival - kg_fluid, 3) +
                   " m. Iterate if the paper does not hold KM constant.");
        }
    }
    const double whole = std::floor(x + 1e-9);
    s.note("As a maximum permissible weight, " + fixed(x, 2) + " t is " + fixed(whole, 0) +
           " t in whole tonnes; the unrounded figure is returned.");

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
    if (FSM != 0.0) {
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
            if (const auto alt = unknown_for(km - row.gm_m); alt && std::isfinite(*alt)) {
                by_instrument[std::string(row.instrument)] = *alt;
            }
        }
        set(s, "timber_by_instrument_t", by_instrument);
        set(s, "timber_gm_used_m", *required_gm);
        set(s, "timber_gm_source", required_gm_key);
    }
}

}  // namespace stability::problems::gz
