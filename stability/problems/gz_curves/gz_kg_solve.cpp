// The KG family's search for the unknown weight: the root on the side the
// question asks for, its lines, and the whole-tonnes check.

#include "stability/problems/gz_curves/gz_kg.h"

#include "stability/problems/gz_curves/gz_family.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/problems/gz_curves/gz_search.h"

#include <cmath>

namespace stability::problems::gz {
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
    ArrivalSpan span_found;
    auto report = [&]() {
        if (span_out != nullptr) {
            *span_out = span_found;
        }
    };

    // The weight is loaded: x from nothing (or from the book's lowest
    // displacement, when her known weight lies below it) to the book's top.
    const bool starts_at_edge = x_low > 0.0;
    const double x_start = starts_at_edge ? x_low : 0.0;
    if (x_high < x_start) {
        // Already heavier than the book's top: loading leaves the book.
        span_found.displacement_low_t = displacement_known_t;
        span_found.displacement_high_t = W_high;
        report();
        return std::nullopt;
    }

    // Every 100 t of x whose arrival displacement the book covers, and the
    // book's own ends, entered on their displacements exactly.
    const std::vector<double> xs = search_grid(x_start, x_high, STEP_T);
    std::vector<ArrivalTrial> grid;
    grid.push_back(starts_at_edge ? arrival_trial(x_low, W_low) : arrival_trial(0.0));
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
        grid.push_back(arrival_trial(xs[i]));
    }
    if (xs.size() > 1) {
        grid.push_back(arrival_trial(x_high, W_high));
    }
    span_found.displacement_low_t = grid.front().displacement_t;
    span_found.displacement_high_t = grid.back().displacement_t;
    span_found.gm_low_m = grid.front().gm_m;
    span_found.gm_high_m = grid.front().gm_m;
    for (const ArrivalTrial& t : grid) {
        span_found.gm_low_m = std::min(span_found.gm_low_m, t.gm_m);
        span_found.gm_high_m = std::max(span_found.gm_high_m, t.gm_m);
    }

    // She has the GM with nothing loaded and the first weights only raise
    // it: the least weight is none.
    const bool has_it = grid.front().gm_m - gm_required >= 0.0;
    if (has_it && (grid.size() < 2 || grid[1].gm_m >= grid.front().gm_m)) {
        span_found.none_needed = true;
        report();
        return std::nullopt;
    }
    // Otherwise the first bracket out from nothing: the least weight that
    // brings her up to the GM, or the greatest that keeps her at it.
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i + 1 < grid.size() && !first; ++i) {
        if ((grid[i].gm_m - gm_required) * (grid[i + 1].gm_m - gm_required) <= 0.0) {
            first = i;
        }
    }
    if (!first) {
        span_found.none_needed = has_it;
        report();
        return std::nullopt;
    }
    report();

    ArrivalRoot r;
    const ArrivalTrial& lower = grid[*first];
    const ArrivalTrial& upper = grid[*first + 1];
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

    // The trials a reader follows: from x = 0 out to the far end of the
    // bracket.
    for (const ArrivalTrial& t : grid) {
        if (t.x_t <= r.high_t + 1e-9) {
            r.trials.push_back(t);
        }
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
            if (span.displacement_high_t >= span.displacement_low_t) {
                s.line("GM on arrival over them", "",
                       fixed(span.gm_low_m, 3) + " to " + fixed(span.gm_high_m, 3) + " m against " + required);
            }
            if (!span.none_needed) {
                s.note("No weight x leaves her inside the book's displacements (" +
                       fixed(span.displacement_low_t, 0) + " to " + fixed(span.displacement_high_t, 0) +
                       " t on arrival) with the required GM of " + fixed(*gm_required_m, 3) +
                       " m; no x is published. Loading cannot give her the required GM within the book.");
            }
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
    // KM held: the KG moves from her known KG toward the cargo's as x grows,
    // so one root at most, and the GM with nothing loaded says which side.
    const double kg_now = (moment_known_tm + fsm_arrival_tm) / displacement_known_t;
    const double gm_now = km_m - kg_now;
    const bool has_it = gm_now - *gm_required_m >= -1e-12;
    const auto solved = unknown_for(kg_required_m);
    const bool loaded_root =
        solved && std::isfinite(*solved) && *solved >= 0.0 && displacement_known_t + f * *solved > 0.0;
    if ((has_it && (kg_x < kg_now || !loaded_root)) || (!has_it && !loaded_root)) {
        if (!has_it) {
            s.line("GM with nothing loaded", fixed(km_m, 3) + " - " + fixed(kg_now, 4),
                   fixed(gm_now, 4) + " m against " + fixed(*gm_required_m, 3) + " m required");
            s.note("Weight loaded at Kg " + fixed(kg_x, 2) + " m never brings her KG down to the " +
                   fixed(kg_required_m, 4) + " m allowed: loading cannot give her the required GM; no x is published.");
        }
        return std::nullopt;
    }
    const double x = *solved;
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
    // KM read again at the arrival displacement names it; KM held is held.
    s.line("Check: GM with " + fixed(whole, 0) + " t",
           rereads_km() ? "KM " + fixed(t->km_m, 4) + " at " + fixed(t->displacement_t, 1) + " t - KG_fluid " +
                              fixed(t->kg_fluid_m, 4)
                        : "KM " + fixed(t->km_m, 4) + " held - KG_fluid " + fixed(t->kg_fluid_m, 4) + " at " +
                              fixed(t->displacement_t, 1) + " t",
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
        no_weight_found(s, on_arrival_km, f);
        return;
    }
    const Loaded loaded = loaded_lines(s, on_arrival_km, f, kg_x, *solved_x);
    set(s, "absorption_factor", f);
    for (const char* name :
         {"deck_cargo_t", "cargo_t", "timber_t", "timber_loaded_t", "timber_to_load_t", "weight_to_load_t"}) {
        set(s, name, loaded.x_t);
    }
    set(s, "timber_whole_tonnes_t", loaded.whole_t);
    set(s, "timber_arrival_t", loaded.arrival_t);
    set(s, "timber_arrival_weight_t", loaded.arrival_t);
    set(s, "displacement_departure_t", loaded.departure_t);
    for (const char* name : {"displacement_arrival_t", "arrival_displacement_t", "displacement_final_t"}) {
        set(s, name, loaded.arrival_displacement_t);
    }
    set(s, "kg_solid_arrival_m", loaded.kg_solid_m);
    if (fsm_arrival_tm != 0.0) {
        set(s, "fsc_arrival_m", loaded.fsc_m);
    }
    for (const char* name : {"kg_fluid_arrival_m", "arrival_kg_fluid_m", "kg_final_m", "final_kg_m"}) {
        set(s, name, loaded.kg_fluid_m);
    }
    for (const char* name : {"gm_arrival_m", "gm_m", "gm_final_m"}) {
        set(s, name, loaded.gm_m);
    }
    if (loaded.consumed_t != 0.0) {
        set(s, "consumed_on_passage_t", loaded.consumed_t);
    }
    if (problem == TIMBER_ID) {
        timber_by_instrument(s, on_arrival_km);
    }
}

void KgSolver::no_weight_found(Stage& s, bool on_arrival_km, double f)
{
    const double gm_now = on_arrival_km ? (span.none_needed ? arrival_trial(0.0).gm_m : 0.0)
                                        : km_m - (moment_known_tm + fsm_arrival_tm) / displacement_known_t;
    if (on_arrival_km ? span.none_needed : gm_now - *gm_required_m >= -1e-12) {
        s.note("She already has a GM of " + fixed(gm_now, 3) + " m, above the " + fixed(*gm_required_m, 3) +
               " m required; no weight is needed.");
        set(s, "absorption_factor", f);
        for (const char* name : {"gm_arrival_m", "gm_m", "gm_final_m"}) {
            set(s, name, gm_now);
        }
        return;
    }
    // Nothing loaded gives the GM: the answer is that, with the GM she
    // keeps unloaded where the book reaches her known displacement.
    set(s, "weight_to_load",
        std::string(on_arrival_km ? "none: loading cannot give her the required GM within "
                                    "the book"
                                  : "none: loading cannot give her the required GM"));
    if (!on_arrival_km) {
        set(s, "gm_unloaded_m", gm_now);
    } else if (span.displacement_low_t == displacement_known_t && span.displacement_high_t >= span.displacement_low_t) {
        set(s, "gm_unloaded_m", arrival_trial(0.0).gm_m);
    }
}

KgSolver::Loaded KgSolver::loaded_lines(Stage& s, bool on_arrival_km, double f, double kg_x, double x)
{
    // The GM rises with x when the weight goes in below the KG allowed: x is
    // then the least weight that gives the GM, otherwise the greatest.
    const bool least = on_arrival_km ? root->rises : kg_x < kg_required_m;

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
    const PrintedLine weight = printed_line([&](const Shown& p) { return f * p(x, 2); }, arrival, 2);
    s.line("Weight on arrival", fixed(f, 3) + " x " + weight.operands.text(x, 2), weight.result + " t");
    const PrintedLine departing = printed_line([&](const Shown& p) { return p(in_port, 1) + p(x, 2); }, departure, 1);
    s.line("Displacement on departure", departing.operands.text(in_port, 1) + " + " + departing.operands.text(x, 2),
           departing.result + " t");
    const PrintedLine arriving = printed_line(
        [&](const Shown& p) { return p(displacement_known_t, 1) + p(arrival, 2); }, W_f, 1);
    s.line("Displacement on arrival",
           arriving.operands.text(displacement_known_t, 1) + " + " + arriving.operands.text(arrival, 2),
           arriving.result + " t");
    const PrintedLine kg_quotient = printed_line([&](const Shown& p) { return p(M_f, 1) / p(W_f, 1); }, kg_solid, 4);
    s.line("Check: KG_solid on arrival", kg_quotient.operands.text(M_f, 1) + " / " + kg_quotient.operands.text(W_f, 1),
           kg_quotient.result + " m");
    if (fsm_arrival_tm != 0.0) {
        const PrintedLine fsc_line = printed_line([&](const Shown& p) { return p(fsm_arrival_tm, 1) / p(W_f, 1); }, fsc,
                                                  4);
        s.line("Check: FSC", fsc_line.operands.text(fsm_arrival_tm, 1) + " / " + fsc_line.operands.text(W_f, 1),
               fsc_line.result + " m");
    }
    s.line("Check: KG_fluid", "",
           rounded_true(kg_fluid, 4).text + " m against " + rounded_true(kg_required_m, 4).text + " required");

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
    return {x, whole, arrival, departure, W_f, kg_solid, fsc, kg_fluid, gm, consumed};
}

void KgSolver::timber_by_instrument(Stage& s, bool on_arrival_km)
{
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

}  // namespace stability::problems::gz
