// Final draughts: the two extra stages (a ballast transfer to a required
// trim, the under-keel clearance) and the results mapping with its aliases.

#include "stability/problems/trim_lcb/trim_solver.h"

#include "stability/problems/trim_lcb/trim_lcb.h"

#include "stability/errors.h"
#include "stability/given/given.h"
#include "stability/numfmt.h"
#include "stability/results.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

namespace stability::problems::trim {
namespace {

/// The names under which a result is also published, each set only when
/// nothing else has set it.
const results::Alias OUTPUT_ALIASES[] = {
    {"gm_effective_m", {"gm_m", "gm_fluid_m"}},
    {"fsm_total_tm", {"fsm_tm"}},
    {"kg_solid_m", {"kg_final_m"}},
    {"mctc_final_tm_per_cm", {"mctc_dock_tm_per_cm", "mctc_final_dock_tm_per_cm"}},
    {"mctc_initial_tm_per_cm", {"mctc_initial_dock_tm_per_cm"}},
    {"trim_final_cm", {"trim_cm"}},
    {"load_total_t",
     {"cargo_t", "cargo_total_t", "cargo_to_load_t", "grain_t", "grain_to_load_t", "bunkers_t", "bunkers_to_load_t",
      "weight_to_load_t"}},
    {"load_position_foap_m", {"cargo_lcg_foap_m", "cargo_lcg_m"}},
    {"lcg_before_loading_foap_m", {"lcg_before_grain_m", "lcg_before_loading_m", "lcg_before_cargo_foap_m"}},
    {"ballast_transfer_t", {"ballast_to_transfer_t"}},
    {"clearance_m", {"clearance_over_bar_m", "underkeel_clearance_m"}},
    {"clearance_even_keel_m", {"underkeel_clearance_even_keel_m"}},
    {"displacement_before_loading_t", {"displacement_at_boundary_before_grain_t", "displacement_before_grain_t"}},
    {"displacement_after_cargo_operations_t", {"displacement_departure_t"}},
};

// The names a result also goes by in some shapes of question only.
const results::Alias AFTER_BUNKERS[] = {{"lcg_final_foap_m", {"lcg_after_bunkers_foap_m"}}};
// Published only when one of the weights in `moments` is in the group "consumption": the final
// displacement is then also the arrival figure.
const results::Alias ARRIVAL[] = {{"displacement_final_t", {"arrival_displacement_t"}}};
// Used when the required draught is stated in a water unlike the initial one; the two
// displacements are then compared as masses.
const results::Alias TWO_WATERS[] = {{"displacement_final_t", {"mass_allowed_t"}},
                                     {"displacement_initial_t", {"mass_now_t"}}};
const results::Alias DOCK_WATER[] = {{"displacement_initial_sw_t", {"displacement_salt_basis_t"}}};

// Replaces each `from`, left to right. `from` must not be empty: find would match it at once every
// time and the loop would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps past the text just put in, so a replacement that itself contains `from` is not
        // searched again.
        at += to.size();
    }
    return text;
}

// Plain comparison keeps the test to ASCII and free of the locale, and takes a negative char
// without harm.
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// Letters and digits are kept in lower case, and a run of other characters becomes one underscore.
// The underscore is written only when a further letter or digit follows, so none stands at either
// end: " No. 3 Hold " gives "no_3_hold".
std::string slug(const std::string& text)
{
    std::string out;
    bool gap = false;
    for (char c : given::lower(text)) {
        if ((c >= 'a' && c <= 'z') || is_digit(c)) {
            if (gap && !out.empty()) {
                out.push_back('_');
            }
            gap = false;
            out.push_back(c);
        } else {
            gap = true;
        }
    }
    return out;
}

// Dots go first, so "T.D." becomes "td" and not "t_d". Then a "no_" before a digit is closed up:
// "No. 3 Hold" passes through "no_3_hold" to "no3_hold". A name with "tween deck" gives nine keys,
// another name three.
std::vector<std::string> space_keys(const std::string& name)
{
    std::string base = slug(replace_all(name, ".", ""));
    if (base.size() > 3 && base.compare(0, 3, "no_") == 0 && is_digit(base[3])) {
        base.erase(2, 1);
    }
    // The same closing up inside a name: "hold_no_3" becomes "hold_no3". Only the underscore
    // between "no" and a digit is dropped, so "hold_no_name" stays as it is.
    for (std::size_t at = base.find("_no_"); at != std::string::npos; at = base.find("_no_", at + 1)) {
        if (at + 4 < base.size() && is_digit(base[at + 4])) {
            base.erase(at + 3, 1);
        }
    }
    std::vector<std::string> variants{base};
    // Without "tween_deck" in the name both replacements return the base unchanged, and the search
    // drops them as duplicates.
    for (std::string_view short_form : {"td", "tweendeck"}) {
        std::string variant = replace_all(base, "tween_deck", short_form);
        if (std::find(variants.begin(), variants.end(), variant) == variants.end()) {
            variants.push_back(std::move(variant));
        }
    }
    std::vector<std::string> keys;
    for (const std::string& v : variants) {
        keys.push_back(v + "_t");
        keys.push_back("cargo_" + v + "_t");
        keys.push_back("w_" + v + "_t");
    }
    return keys;
}

// ---------------------------------------------------------------------------
// Stage 11

void TrimSolver::stage_transfer()
{
    Stage& s = working.stage(11, "transfer", "Ballast transfer to the required trim",
                             "COT_cm = required trim - present trim;  w = COT_cm x MCTC / d,  d = distance between the "
                             "tank centroids",
                             true);
    // The transfer is sized from the present trim, so without it the stage is recorded as skipped
    // and publishes nothing.
    if (!trim_final_cm) {
        s.skip("The present trim is unknown, so no transfer can be sized.");
        return;
    }
    // run() also enters this stage for a required trim stated alone, so the pair of tanks may be
    // absent here.
    if (!question.transfer) {
        s.skip("No pair of tanks to transfer between was stated.");
        return;
    }
    const auto& [aft, fwd] = *question.transfer;
    const double d = fwd.lcg_foap_m - aft.lcg_foap_m;
    // Equal centroids leave no lever to divide by, so the question is refused before the division
    // below.
    if (same_value(fwd.lcg_foap_m, aft.lcg_foap_m)) {
        throw ValueError("the tanks " + aft.name + " and " + fwd.name + " are at the same LCG (" +
                         fixed(aft.lcg_foap_m, 2) + " m foap), so no transfer between them can change the trim");
    }
    const double mctc = *hydrostatics_final->mctc_tm_per_cm;
    // Where no trim is asked for, the transfer is sized to bring her to an even keel.
    const double required = question.trim_required_m.value_or(0.0);
    const double present = *trim_final_cm / 100.0;
    const double change = required - present;
    // The size comes from the absolute change and the direction from its sign further down.
    // Present trim +0.60 m, required 0, MCTC 150 and tanks at 20 and 120 m foap: 60 x 150 / 100 =
    // 90 t, moved from the aft tank to the forward one.
    const double cot_cm = std::fabs(change) * 100.0;
    const double transfer = cot_cm * mctc / d;
    s.line("Present trim", "", signed_fixed(present, 4) + " m (" + direction_words(present) + ")");
    s.line("Required trim", "", signed_fixed(required, 3) + " m (" + direction_words(required) + ")");
    s.line("Change of trim needed", signed_fixed(required, 3) + " - " + signed_fixed(present, 4),
           signed_fixed(change, 4) + " m = " + signed_fixed(change * 100.0, 2) + " cm");
    s.line("Lever d between tanks", fixed(fwd.lcg_foap_m, 2) + " - " + fixed(aft.lcg_foap_m, 2), fixed(d, 2) + " m");
    s.line("MCTC at the final displacement", "", fixed(mctc, 2) + " t m/cm");
    s.line("w = COT_cm x MCTC / d", fixed(cot_cm, 2) + " x " + fixed(mctc, 2) + " / " + fixed(d, 2),
           fixed(transfer, 2) + " t");
    const bool forward = change < 0;
    const Space& from = forward ? aft : fwd;
    const Space& to = forward ? fwd : aft;
    s.line("Direction", "",
           forward ? "trim by the stern must reduce, so G moves forward: transfer from " + aft.name + " to " + fwd.name
                   : "trim by the stern must increase, so G moves aft: transfer from " + fwd.name + " to " + aft.name);
    results::put(out, "trim_before_transfer_m", present);
    results::put(out, "trim_before_transfer_cm", *trim_final_cm);
    results::put(out, "cot_required_cm", cot_cm);
    results::put(out, "cot_required_m", std::fabs(change));
    results::put(out, "transfer_lever_m", d);
    results::put(out, "ballast_transfer_t", transfer);
    results::put(out, "transfer_from", from.name);
    results::put(out, "transfer_to", to.name);
    // Not worked again from the moved weight: the transfer was sized to give exactly this trim.
    results::put(out, "trim_after_transfer_m", required);
    // Added at the end of the name, because results() tests how `programme` begins.
    programme += " + transfer";
}

// ---------------------------------------------------------------------------
// Stage 12

void TrimSolver::stage_clearance()
{
    Stage& s = working.stage(12, "clearance", "Under-keel clearance",
                             "clearance = depth of water - deepest draught;  on an even keel, depth - TMD", true);
    // Read without a test, so the stage may be called only with a depth stated, as run() does.
    const double depth = *question.depth_m;
    s.line("Depth of water", "", fixed(depth, 3) + " m");
    if (draught_fwd_final_m && draught_aft_final_m) {
        // Equal end draughts are reported as the aft one. With 7.800 forward, 8.400 aft and 9.000
        // m of water the clearance is 9.000 - 8.400 = 0.600 m.
        const bool aft_deeper = *draught_aft_final_m >= *draught_fwd_final_m;
        const double deepest = aft_deeper ? *draught_aft_final_m : *draught_fwd_final_m;
        const double clearance = depth - deepest;
        s.line(aft_deeper ? "Deepest draught (aft)" : "Deepest draught (forward)", "", fixed(deepest, 3) + " m");
        s.line("Clearance trimmed = depth - deepest draught", fixed(depth, 3) + " - " + fixed(deepest, 3),
               fixed(clearance, 3) + " m");
        results::put(out, "clearance_m", clearance);
    }
    // Independent of the end draughts above, so this clearance can be given even when they are
    // unknown.
    if (const auto tmd = hydrostatics_final->tmd_m) {
        const double even = depth - *tmd;
        s.line("Clearance on an even keel = depth - TMD", fixed(depth, 3) + " - " + fixed(*tmd, 3),
               fixed(even, 3) + " m");
        s.note("The even keel draught is the true mean draught already found, not a recomputed arithmetic mean.");
        results::put(out, "clearance_even_keel_m", even);
    }
}

// ---------------------------------------------------------------------------
// Results

void TrimSolver::space_results()
{
    // Two names can reduce to the same key ("No. 3 Hold" and "no 3 hold"). The first placement
    // then keeps it, while the numbered load_space keys still give every placement its own entry.
    std::set<std::string> taken;
    int index = 0;
    for (const Placement& p : placements) {
        const std::string stem = "load_space_" + std::to_string(++index);
        results::put(out, stem + "_t", p.w_t);
        results::put(out, stem + "_lcg_foap_m", p.lcg_foap_m);
        results::put(out, stem + "_name", p.name);
        for (const std::string& key : space_keys(p.name)) {
            if (taken.insert(key).second) {
                results::put(out, key, p.w_t);
            }
        }
    }
    results::put(out, "load_position_foap_m", load_position_foap_m);
    results::put(out, "lcg_final_foap_m", lcg_final_foap_m);
}

Json TrimSolver::results()
{
    // Aliases copy results already put, so this must follow the stages. The narrower sets below
    // add names that fit only some questions.
    results::publish_aliases(out, OUTPUT_ALIASES);
    const bool two_waters = !(question.water_initial == question.water_final) && question.target_draught_m.has_value();
    const bool voyage = std::any_of(moments.items.begin(), moments.items.end(),
                                    [](const Weight& weight) { return weight.group == "consumption"; });
    // rfind from position 0 tests the beginning of the text only, so a suffix such as " +
    // transfer" does not matter.
    if (programme.rfind("single space", 0) == 0) {
        results::publish_aliases(out, AFTER_BUNKERS);
    }
    if (voyage) {
        results::publish_aliases(out, ARRIVAL);
    }
    if (two_waters) {
        results::publish_aliases(out, TWO_WATERS);
    }
    if (question.water_initial.kind() == "dock") {
        results::publish_aliases(out, DOCK_WATER);
    }
    results::put(out, "problem", Json(PROBLEM_ID));
    results::put(out, "programme", Json(programme));
    return finish();
}

// The order is fixed by the members passed on: stage 1 sets the AMD and trim for stage 2, stage 2
// the TMD for stage 3, and stages 3 and 4 what stage 5 sums and closes. Call it once per solver,
// since stage 5 appends to `moments` and a second run would count each weight again.
Json TrimSolver::run()
{
    stage_read();
    stage_tmd();
    stage_initial();
    stage_new_draught();
    stage_moments();
    stage_lcg();
    stage_bg();
    stage_trim();
    stage_apportion();
    stage_final();
    // Either figure opens the stage; with only one of them stated, stage_transfer() itself decides
    // whether to skip or to assume an even keel.
    if (question.transfer || question.trim_required_m) {
        stage_transfer();
    }
    if (question.depth_m) {
        stage_clearance();
    }
    return results();
}

}  // namespace stability::problems::trim
