// "P-GRAIN-GHM": grain by the book's table of maximum permissible heeling
// moments, on the loading table both grain solvers build (grain.cpp).
//
//   an actual moment of 400 t m against a limit of 800 t m gives
//   12 x 400 / 800 = 6.00 deg.

#include "stability/problems/special/grain.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/figures/grain.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace stability::problems::special {
namespace {

constexpr const char* MOMENT_TEST = "by the book's table of maximum permissible heeling moments";
constexpr const char* CONVERSION_NOTE =
    "Converting the volumetric moment into a weight moment before the comparison is the step the markers' report "
    "says candidates omit.";
constexpr const char* TWELVE_NOTE =
    "The 12 in that expression is the Grain Code's LIMITING ANGLE OF HEEL. It is not the assumed surface shift, which "
    "is 15 degrees in a filled compartment and 25 degrees in a partly filled one; confusing the two is the standard "
    "error.";

void put_limit(Json& out, const GrainLimit& l)
{
    put(out, {"max_permissible_heeling_moment_tm", "max_permissible_whm_tm", "max_permissible_tm", "allowable_whm_tm"},
        l.limit_tm);
    put(out, {"bracket_lower_displacement_t"}, l.displacement_lower_t);
    put(out, {"bracket_upper_displacement_t"}, l.displacement_upper_t);
    for (const auto& [v, value] : {std::pair{l.vcg_lower_m, l.column_lower_tm}, {l.vcg_upper_m, l.column_upper_tm}}) {
        std::string w = fixed(v, 1);
        const std::string v_name = "column_at_vcg_" + w + "_tm";
        std::replace(w.begin(), w.end(), '.', '_');
        const std::string w_name = "max_permissible_at_vcg_" + w + "_tm";
        put(out, v_name, value);
        put(out, w_name, value);
    }
}

/// Works the grain heeling moment against the book's maximum permissible one, a method per stage.
class GrainGhmSolver : SolverBase {
public:
    GrainGhmSolver(const Json& given, const Settings& settings_in)
        : SolverBase(GRAIN_GHM_ID), question(given), settings(settings_in)
    {
    }

    Json run()
    {
        read();
        if (!stowage_factor_m3_per_t && !vhm_m4 && displacement_t && vcg_m) {
            limit_only();
        } else {
            read_loading();
            choose_vcg();
            stage_actual();
            read_limit();
            stage_verdict();
            publish();
        }
        return finish();
    }

private:
    void read();
    void limit_only();
    void read_loading();
    void choose_vcg();
    void stage_actual();
    void read_limit();
    /// Holds the table's reading to what her own KN allow at the condition.
    void hold_to_kn(Stage& s);
    /// A reading of the table held to what her own KN allow: the moment,
    /// whether it was lowered, and whether her KN allow none.
    struct KnHold {
        double limit_tm;
        bool lowered;
        bool none;
    };
    KnHold kn_hold(double reading);
    /// Whether her own KN pass the least heeling moment at a virtual VCG.
    bool passes_at(double W, double vcg) const { return kn_route_passes(*ship, W, vcg, 1.0, settings); }
    /// Fails off salt water: the moment table gives no verdict there.
    void refuse_off_salt_water() const;
    void stage_verdict();
    void publish();

    const Json& question;
    const Settings& settings;
    std::optional<double> stowage_factor_m3_per_t;
    std::optional<double> displacement_t;
    std::optional<double> vcg_m;
    std::optional<double> vhm_m4;
    std::optional<Ship> ship;
    /// Off salt water, the water's words: the book's moment table holds for
    /// salt water only.
    std::optional<std::string> off_salt_water;
    std::optional<GrainLoading> loading;
    /// The virtual VCG the table is entered with, and the decimals it was taken to.
    double vcg_used_m = 0.0;
    int vcg_dp = 2;
    bool rounded = false;
    double actual_tm = 0.0;
    GrainLimit limit;
    /// The table's own reading, when her KN allow less and the lesser governs.
    std::optional<double> table_limit_tm;
    /// Her own KN allow no heeling moment at this virtual VCG.
    bool kn_allow_none = false;
    /// Her own KN, not the book's maximum VCG, fail her on the VCG.
    bool kn_vcg_governs = false;
    /// The KN route's verdicts by moment, for the searches.
    std::map<double, bool> kn_verdicts;
    /// The KN route at her displacement and virtual VCG, worked once for
    /// every moment the searches try.
    std::optional<KnRouteTrials> kn_trials;
    /// The highest virtual VCG at which her own KN allow the least moment,
    /// when that is what fails her.
    std::optional<double> kn_max_vcg_m;
    std::optional<double> unrounded_limit_tm;
    double limit_deg = 0.0;
    std::optional<double> heel_deg;
    bool complies = false;
    bool complies_all = false;
    std::optional<double> per_cent;
};

void GrainGhmSolver::read()
{
    note_unknown_ship(question, notes);
    stowage_factor_m3_per_t = num(question, figures::grain_stowage_factor);
    displacement_t = num(question, figures::grain_displacement);
    vcg_m = num(question, figures::grain_virtual_vcg);
    vhm_m4 = num(question, figures::grain_total_vhm);
    const Water water = water_of(question);
    ship = ship_for(question, displacement_t, std::nullopt, water, &notes);
    if (water.kind() != "salt") {
        off_salt_water = water.label();
    }
}

void GrainGhmSolver::refuse_off_salt_water() const
{
    // The table's moments are her salt water displacement's; in other water
    // the same displacement has another volume and another curve, so no
    // verdict is made on them.
    if (off_salt_water) {
        throw ValueError("the maximum permissible heeling moment table is made for salt water and she floats in " +
                         *off_salt_water + "; work the question by the KN tables instead");
    }
}

void GrainGhmSolver::limit_only()
{
    if (!ship) {
        refuse_if_unknown_ship(question, "the maximum permissible heeling moment table");
        throw ValueError("P-GRAIN-GHM needs a book for the table lookup");
    }
    refuse_off_salt_water();
    const auto [table, prefix] = grain_moment_table(*ship);
    const GrainLimit l = read_grain_limit(*table, prefix, *displacement_t, *vcg_m, working, 1);
    put(out, {"displacement_t"}, displacement_t);
    put(out, {"virtual_vcg_m", "vcg_m"}, vcg_m);
    put_limit(out, l);
}

// The heeling moment against the permissible: her displacement and virtual
// VCG, the volumetric moment and the stowage factor that makes it a weight's,
// each stated or loaded by the table.
constexpr given::Need GHM_NEEDS[] = {{{&figures::grain_displacement}},
                                     {{&figures::grain_virtual_vcg}},
                                     {{&figures::grain_total_vhm}},
                                     {{&figures::grain_stowage_factor}}};
constexpr given::Route GHM = {"the grain heeling moment against the permissible", GHM_NEEDS};
// The permissible moment alone: the table entered on her displacement and
// virtual VCG.
constexpr given::Route LIMIT = {"the maximum permissible heeling moment", std::span(GHM_NEEDS).first(2)};

void GrainGhmSolver::read_loading()
{
    // A question that names no space and states no initial condition loads
    // nothing by the table: it is a question of the permissible moment
    // alone, or of a stated volumetric moment.
    const bool names_spaces = num(question, figures::grain_initial_displacement) ||
                              !given::value_of(question, figures::grain_full_holds).is_null() ||
                              !given::value_of(question, figures::grain_space_lists).is_null() ||
                              !given::value_of(question, figures::grain_tween_decks).is_null() ||
                              !given::value_of(question, figures::grain_full_tween_decks).is_null() ||
                              !given::value_of(question, figures::grain_part_tween_decks).is_null();
    if (!names_spaces && !vhm_m4) {
        if (!stowage_factor_m3_per_t) {
            given::refuse_missing(GHM_NEEDS[displacement_t ? 1 : 0], LIMIT);
        }
        given::refuse_missing(GHM_NEEDS[2], GHM, {}, std::nullopt,
                              "the holds or tween decks (holds, tween_decks) to work it from");
    }
    // An initial condition stated as such, or any space named, asks for the
    // loading table; a displacement_t alone is the loaded ship's.
    const bool wants_table = !vhm_m4 ||
                             num(question, figures::grain_initial_displacement) ||
                             !given::value_of(question, figures::grain_full_holds).is_null() ||
                             !given::value_of(question, figures::grain_space_lists).is_null();
    if (wants_table) {
        given::found(stowage_factor_m3_per_t.has_value(), question, GRAIN_TABLE_NEEDS[0], GRAIN_TABLE);
        if (*stowage_factor_m3_per_t <= 0.0) {
            throw ValueError("P-GRAIN-GHM needs a stowage factor above zero");
        }
        loading = grain_loading(question, ship, *stowage_factor_m3_per_t, working, notes, settings, GRAIN_GHM_ID);
        if (loading) {
            const double fsm = num(question, figures::free_surface_moment).value_or(0.0);
            displacement_t = loading->final_displacement_t;
            vhm_m4 = loading->total_vhm_m4;
            vcg_m = loading->final_kg_m + fsm / *displacement_t;
            vcg_dp = loading->kg_decimals;
        }
    }
    if (!displacement_t || !vcg_m || !vhm_m4 || !stowage_factor_m3_per_t) {
        if (!ship) {
            refuse_if_unknown_ship(question, "her holds' volumes and heeling moments");
        }
        const std::optional<double>* read[] = {&displacement_t, &vcg_m, &vhm_m4, &stowage_factor_m3_per_t};
        for (std::size_t i = 0; i < std::size(GHM_NEEDS); ++i) {
            if (!read[i]->has_value()) {
                given::refuse_missing(GHM_NEEDS[i], GHM, {}, std::nullopt,
                                      i == 2 ? "the holds or tween decks (holds, tween_decks) to work it from"
                                             : std::string_view{});
            }
        }
    }
    if (*stowage_factor_m3_per_t <= 0.0) {
        throw ValueError("P-GRAIN-GHM needs a stowage factor above zero");
    }
}

void GrainGhmSolver::choose_vcg()
{
    vcg_used_m = *vcg_m;
    const std::string rounding = given::lower(given::joined_text(question, figures::grain_vcg_rounding));
    bool round_it = settings.grain_round_vcg;
    if (given::contains(rounding, "two decimal") || given::contains(rounding, "2 decimal") ||
        given::contains(rounding, "2dp")) {
        vcg_dp = 2;
        round_it = true;
    } else if (given::contains(rounding, "unrounded") || given::contains(rounding, "full precision")) {
        round_it = false;
    }
    if (round_it) {
        vcg_used_m = r(*vcg_m, vcg_dp);
    }
    rounded = std::abs(vcg_used_m - *vcg_m) > 1e-9;
}

void GrainGhmSolver::stage_actual()
{
    actual_tm = *vhm_m4 / *stowage_factor_m3_per_t;
    Stage& s2 = working.stage(2, "ahm", "The actual (weight) heeling moment",
                              "actual heeling moment = total volumetric moment / stowage factor");
    s2.line("Actual heeling moment", fixed(*vhm_m4, 0) + " / " + general(*stowage_factor_m3_per_t),
            fmt(actual_tm, 1, "t m"));
    s2.line("Virtual VCG", "", fmt(*vcg_m, 4, "m"));
    if (rounded) {
        s2.note("The virtual VCG is taken to the " + std::to_string(vcg_dp) + " decimals the book carries, " +
                shortest(vcg_used_m) +
                ", before the second interpolation. Nine answers in the corpus land on their printed maximum "
                "permissible moment only that way; two transcriptions of one mock question interpolate on the "
                "unrounded " +
                fixed(*vcg_m, 4) + " m instead, and both figures are returned.");
    }
    s2.note(CONVERSION_NOTE);
}

void GrainGhmSolver::read_limit()
{
    if (!ship) {
        refuse_if_unknown_ship(question, "the maximum permissible heeling moment table");
        throw ValueError("P-GRAIN-GHM needs a book for the maximum permissible heeling moment table");
    }
    refuse_off_salt_water();
    const auto [table, prefix] = grain_moment_table(*ship);
    limit = read_grain_limit(*table, prefix, *displacement_t, vcg_used_m, working, 3);
    hold_to_kn(working.stages().back());
    if (rounded) {
        Working scratch;
        unrounded_limit_tm =
            kn_hold(read_grain_limit(*table, prefix, *displacement_t, *vcg_m, scratch, 3).limit_tm).limit_tm;
    }
}

// The table is formed from her own KN, cell by cell; between its cells the
// straight lines can stand above what her curves allow, so a reading is held
// to the largest moment the criteria on her KN pass at this displacement and
// virtual VCG, and the lesser governs.
GrainGhmSolver::KnHold GrainGhmSolver::kn_hold(double reading)
{
    KnHold held{reading, false, false};
    if (limit.extrapolated || reading <= 0.0) {
        return held;
    }
    auto passes = [&](double moment) {
        const auto known = kn_verdicts.find(moment);
        if (known != kn_verdicts.end()) {
            return known->second;
        }
        if (!kn_trials) {
            kn_trials.emplace(*ship, *displacement_t, *vcg_m, settings);
        }
        const bool ok = kn_trials->passes(moment);
        kn_verdicts.emplace(moment, ok);
        return ok;
    };
    if (passes(reading)) {
        return held;
    }
    held.lowered = true;
    if (!passes(0.0)) {
        held.limit_tm = 0.0;
        held.none = true;
        return held;
    }
    // The residual area does not fall evenly with the moment (its upper limit
    // is searched in 0.1 degree steps), so a moment a little below the last
    // that passes can fail: the limit is taken below every failure found
    // under it, probing 1, 2, 4 ... 64 t m down.
    double lo = 0.0;
    double hi = reading;
    for (;;) {
        lo = 0.0;
        while (hi - lo > 1.0) {
            const double mid = std::floor(0.5 * (lo + hi));
            (passes(mid) ? lo : hi) = mid;
        }
        std::optional<double> failed_below;
        for (double d = 1.0; d <= 64.0 && lo - d > 0.0; d *= 2.0) {
            if (!passes(lo - d)) {
                failed_below = lo - d;
                break;
            }
        }
        if (!failed_below) {
            break;
        }
        hi = *failed_below;
    }
    held.limit_tm = lo;
    return held;
}

void GrainGhmSolver::hold_to_kn(Stage& s)
{
    const KnHold held = kn_hold(limit.limit_tm);
    if (!held.lowered) {
        return;
    }
    table_limit_tm = limit.limit_tm;
    limit.limit_tm = held.limit_tm;
    if (!held.none) {
        s.note("BETWEEN THE CELLS the table's straight lines stand above her own curves: the criteria on her KN "
               "allow " + fixed(held.limit_tm, 0) + " t m here, against the table's " + fixed(*table_limit_tm, 0) +
               " t m. The lesser is the maximum permissible.");
        return;
    }
    kn_allow_none = true;
    s.note("BETWEEN THE CELLS the table's straight lines stand above her own curves: the criteria on her KN fail "
           "the least moment at this virtual VCG, against the table's " + fixed(*table_limit_tm, 0) +
           " t m. No moment is permissible.");
    // The highest VCG at which her curves still take the least moment, to
    // the millimetre below.
    const double W = *displacement_t;
    double lo = *vcg_m - 3.0;
    double hi = *vcg_m;
    if (passes_at(W, lo)) {
        while (hi - lo > 0.0005) {
            const double mid = 0.5 * (lo + hi);
            (passes_at(W, mid) ? lo : hi) = mid;
        }
        kn_max_vcg_m = std::floor(lo * 1000.0 + 1e-9) / 1000.0;
    }
}

void GrainGhmSolver::stage_verdict()
{
    const double W = *displacement_t;
    const double vcg = *vcg_m;
    limit_deg = settings.grain_heel_limit_deg;
    // A table formed from her own curves permits no moment where even the
    // least shift leaves too little residual area: there any actual moment
    // fails, and no heel can be scaled from a maximum of nothing.
    const bool none_permitted = limit.limit_tm <= 0.0;
    if (!none_permitted) {
        heel_deg = limit_deg * actual_tm / limit.limit_tm;
        per_cent = 100.0 * actual_tm / limit.limit_tm;
    }
    complies = actual_tm <= std::max(limit.limit_tm, 0.0) + 1e-9;
    Stage& s4 = working.stage(4, "verdict", "The comparison",
                              "approximate heel = 12 x actual / maximum permissible");
    s4.line("Actual", "", fmt(actual_tm, 0, "t m"));
    s4.line("Maximum permissible", "",
            fmt(std::max(limit.limit_tm, 0.0), 0, "t m") +
                (table_limit_tm ? ", held to what her own KN allow (the table reads " + fixed(*table_limit_tm, 0) +
                                      " t m)"
                                : std::string()));
    if (heel_deg) {
        s4.line("Approximate angle of heel", "12 x " + fixed(actual_tm, 0) + " / " + fixed(limit.limit_tm, 0),
                fmt(*heel_deg, 2, "deg"));
    }
    s4.note(TWELVE_NOTE);
    if (!limit.extrapolated && none_permitted && kn_allow_none) {
        s4.note("Her own KN permit no heeling moment at this displacement and virtual VCG: even the least shift of "
                "grain fails the criteria on her curves, so the vessel " +
                std::string(complies ? "complies only because no grain can shift" : "does not comply") + ".");
    } else if (!limit.extrapolated && none_permitted) {
        s4.note("The book permits no heeling moment at this displacement and virtual VCG: even the least shift of "
                "grain leaves her too little righting area, so the vessel " +
                std::string(complies ? "complies only because no grain can shift" : "does not comply") + ".");
    } else if (!limit.extrapolated) {
        s4.note(grain_verdict(*heel_deg, limit_deg, settings.heel_reading_margin));
        s4.note("The actual heeling moment is " + fixed(*per_cent, 1) + " per cent of the maximum permissible, so "
                "the vessel " + (complies ? std::string("complies") : std::string("does not comply")) +
                " with the maximum permissible moment - IF SHE SAILS UPRIGHT, which the marking scheme allots a mark "
                "for saying.");
    }

    // The GM check: a virtual VCG above the book's maximum VCG at this
    // displacement fails whatever the heeling moment.
    std::optional<bool> vcg_ok;
    std::string gm_words;
    std::shared_ptr<const Table> vcg_table;
    try {
        vcg_table = ship->book().table("grain_max_vcg");
    } catch (const TableNotFoundError&) {
        gm_words = "the GM was not checked: " + ship->title() + " has no table of maximum VCG";
    }
    if (vcg_table) {
        const auto [low, high] = vcg_table->printed_range("displacement_t");
        if (W < low || W > high) {
            gm_words = "the GM check cannot be made at " + fixed(W, 0) + " t";
            if (kn_allow_none) {
                vcg_ok = false;
                kn_vcg_governs = true;
            }
            s4.note("The book's maximum VCG table (" + vcg_table->name() + ") covers " + fixed(low, 0) + " to " +
                    fixed(high, 0) + " t; at " + fixed(W, 0) + " t the GM check cannot be made there.");
        } else {
            const Lookup lk = vcg_table->interpolate("displacement_t", W, {"max_vcg_m"});
            const auto max_vcg = lk.get("max_vcg_m", true);
            if (!max_vcg) {
                throw TableError(vcg_table->name() + ": max_vcg_m is blank at " + fixed(W, 0) + " t");
            }
            vcg_ok = vcg <= *max_vcg + 1e-9;
            // Where the book's line between its rows stands above her curves
            // the lesser of the two governs.
            kn_vcg_governs = *vcg_ok && kn_allow_none;
            s4.line("Maximum VCG", vcg_table->name() + " at " + fixed(W, 0) + " t",
                    fmt(*max_vcg, 3, "m") +
                        (kn_vcg_governs ? "; her own KN take " +
                                              (kn_max_vcg_m ? "no more than " + fixed(*kn_max_vcg_m, 3) + " m"
                                                            : std::string("no VCG")) +
                                              " here, and the lesser governs"
                                        : std::string()));
            if (kn_vcg_governs) {
                vcg_ok = false;
            } else if (!*vcg_ok) {
                s4.note("The virtual VCG of " + fixed(vcg, 3) + " m is above the book's maximum VCG of " +
                        fixed(*max_vcg, 3) + " m at " + fixed(W, 0) +
                        " t: her GM is less than the book allows, so she does not comply whatever the heeling "
                        "moment.");
            }
        }
    }
    complies_all = complies && vcg_ok.value_or(true);
    std::string verdict_words;
    if (limit.extrapolated) {
        // The extrapolated figure is shown as such, but a verdict rests on
        // the table only within its printed displacements.
        const auto [low, high] = ship->book().table(limit.table)->printed_range("displacement_t");
        verdict_words = "the moment check cannot be made at " + fixed(W, 0) + " t: " + limit.table + " covers " +
                        fixed(low, 0) + " to " + fixed(high, 0) + " t";
        s4.note("The book's table of maximum permissible heeling moments (" + limit.table + ") covers " +
                fixed(low, 0) + " to " + fixed(high, 0) + " t; at " + fixed(W, 0) +
                " t the moment check cannot be made there, so no verdict is given.");
    } else if (kn_vcg_governs) {
        verdict_words = "does not comply: her own KN allow no heeling moment at this virtual VCG" +
                        std::string(kn_max_vcg_m ? ", above the " + fixed(*kn_max_vcg_m, 3) + " m they take" : "") +
                        ", though the book's tables read " + fixed(*table_limit_tm, 0) +
                        " t m between their cells";
    } else if (vcg_ok && !*vcg_ok) {
        const bool within_table = actual_tm <= std::max(table_limit_tm.value_or(limit.limit_tm), 0.0) + 1e-9;
        verdict_words = "does not comply: the virtual VCG is above the book's maximum VCG" +
                        std::string(within_table ? "; the moment is within " : " and the moment exceeds ") +
                        "the book's table of maximum permissible heeling moments";
    } else {
        verdict_words = std::string(complies ? "complies" : "does not comply") + " " + MOMENT_TEST +
                        (table_limit_tm ? ", held to the " + fixed(limit.limit_tm, 0) +
                                              " t m her own KN allow (the table reads " + fixed(*table_limit_tm, 0) +
                                              " t m)"
                                        : std::string()) +
                        "; " + (vcg_ok ? "the virtual VCG is within the book's maximum VCG" : gm_words);
    }
    for (const std::string& cell : limit.misprints) {
        verdict_words += "; the reading leans on " + cell + ", kept as printed";
    }
    s4.line("Verdict", "", verdict_words);
}

void GrainGhmSolver::publish()
{
    if (loading) {
        put(out, {"grain_volume_m3"}, loading->total_volume_m3);
        put(out, {"cargo_weight_t", "grain_weight_t"}, loading->cargo_weight_t);
        put(out, {"total_moment_tm"}, loading->total_moment_tm);
        put(out, {"kg_m", "final_kg_m"}, loading->final_kg_m);
        put(out, {"fsc_m"}, num(question, figures::free_surface_moment).value_or(0.0) / *displacement_t);
    }
    put(out, {"displacement_t", "total_weight_t"}, displacement_t);
    put(out, {"virtual_vcg_m", "vcg_m"}, vcg_m);
    put(out, {"total_vhm_m4", "vhm_total_m4", "volumetric_heeling_moment_m4", "total_grmv_m4"}, vhm_m4);
    put(out, {"actual_heeling_moment_tm", "actual_whm_tm", "grain_heeling_moment_tm", "heeling_moment_tm"}, actual_tm);
    put(out, {"max_permissible_heeling_moment_tm", "max_permissible_whm_tm", "max_permissible_tm", "allowable_whm_tm"},
        limit.limit_tm);
    put(out, {"approx_heel_deg", "approximate_heel_deg", "approximate_angle_of_heel_deg", "heel_deg"}, heel_deg);
    put(out, {"heel_limit_deg"}, limit_deg);
    if (heel_deg) {
        put(out, {"heel_margin_deg"}, limit_deg - *heel_deg);
    }
    if (limit.extrapolated) {
        put(out, {"verdict"}, "the check cannot be made");
    } else {
        put(out, {"complies"}, yes(complies_all));
        put(out, {"verdict"}, complies_all ? "complies" : "does not comply");
    }
    if (per_cent) {
        put(out, {"margin_per_cent"}, 100.0 - *per_cent);
    }
    put_limit(out, limit);
    put(out, {"max_permissible_unrounded_vcg_tm"}, unrounded_limit_tm);
}

}  // namespace

Json solve_grain_ghm(const Json& given, const Settings& settings) { return GrainGhmSolver(given, settings).run(); }

}  // namespace stability::problems::special
