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
    std::optional<double> unrounded_limit_tm;
    double limit_deg = 0.0;
    std::optional<double> heel_deg;
    bool complies = false;
    bool complies_all = false;
    std::optional<double> per_cent;
};

void GrainGhmSolver::read()
{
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
        throw ValueError("P-GRAIN-GHM needs a book for the table lookup");
    }
    refuse_off_salt_water();
    const auto [table, prefix] = grain_moment_table(*ship);
    const GrainLimit l = read_grain_limit(*table, prefix, *displacement_t, *vcg_m, working, 1);
    put(out, {"displacement_t"}, displacement_t);
    put(out, {"virtual_vcg_m", "vcg_m"}, vcg_m);
    put_limit(out, l);
}

void GrainGhmSolver::read_loading()
{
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
        throw ValueError("P-GRAIN-GHM needs the displacement, the virtual VCG, the total volumetric heeling moment "
                         "and the stowage factor");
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
        throw ValueError("P-GRAIN-GHM needs a book for the maximum permissible heeling moment table");
    }
    refuse_off_salt_water();
    const auto [table, prefix] = grain_moment_table(*ship);
    limit = read_grain_limit(*table, prefix, *displacement_t, vcg_used_m, working, 3);
    if (rounded) {
        Working scratch;
        unrounded_limit_tm = read_grain_limit(*table, prefix, *displacement_t, *vcg_m, scratch, 3).limit_tm;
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
    s4.line("Maximum permissible", "", fmt(std::max(limit.limit_tm, 0.0), 0, "t m"));
    if (heel_deg) {
        s4.line("Approximate angle of heel", "12 x " + fixed(actual_tm, 0) + " / " + fixed(limit.limit_tm, 0),
                fmt(*heel_deg, 2, "deg"));
    }
    s4.note(TWELVE_NOTE);
    if (!limit.extrapolated && none_permitted) {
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
            s4.note("The book's maximum VCG table (" + vcg_table->name() + ") covers " + fixed(low, 0) + " to " +
                    fixed(high, 0) + " t; at " + fixed(W, 0) + " t the GM check cannot be made there.");
        } else {
            const Lookup lk = vcg_table->interpolate("displacement_t", W, {"max_vcg_m"});
            const auto max_vcg = lk.get("max_vcg_m", true);
            if (!max_vcg) {
                throw TableError(vcg_table->name() + ": max_vcg_m is blank at " + fixed(W, 0) + " t");
            }
            s4.line("Maximum VCG", vcg_table->name() + " at " + fixed(W, 0) + " t", fmt(*max_vcg, 3, "m"));
            vcg_ok = vcg <= *max_vcg + 1e-9;
            if (!*vcg_ok) {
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
    } else if (vcg_ok && !*vcg_ok) {
        verdict_words = "does not comply: the virtual VCG is above the book's maximum VCG" +
                        std::string(complies ? "; the moment is within " : " and the moment exceeds ") +
                        "the book's table of maximum permissible heeling moments";
    } else {
        verdict_words = std::string(complies ? "complies" : "does not comply") + " " + MOMENT_TEST + "; " +
                        (vcg_ok ? "the virtual VCG is within the book's maximum VCG" : gm_words);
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
