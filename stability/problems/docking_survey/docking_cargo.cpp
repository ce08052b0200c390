// Cargo worked before docking (by the final-draughts solver, whose stages are
// spliced in under keys prefixed "trim_"), ballast moved between the peaks
// before docking, and the results mapping of the docking solve.

#include "stability/problems/docking_survey/docking_solver.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/results.h"

#include <cmath>

namespace stability::problems::docking {

namespace {

// Each entry pairs a result name used by the solve with further names for the same figure. The
// groups matter more than their order: quantities that differ physically, such as displacement_t,
// displacement_initial_t and displacement_at_ci_t, keep separate entries, so a name added to the
// wrong group would report a figure for another condition of the ship.
const std::vector<results::Alias> DOCK_ALIASES = {
    {"lcf_at_amd_foap_m", {"lcf_at_amd_m"}},
    {"tmd_m", {"true_mean_draught_m", "draught_m", "tmd_docking_m", "tmd_on_departure_m", "tmd_final_m"}},
    {"tmd_initial_m", {"draught_on_entry_m", "tmd_on_entry_m"}},
    {"displacement_t",
     {"displacement_final_t", "displacement_docking_t", "displacement_after_discharge_t", "displacement_on_departure_t",
      "displacement_after_loading_t"}},
    {"displacement_initial_t", {"displacement_on_entry_t"}},
    {"displacement_dw_t", {"displacement_dock_water_t"}},
    {"volume_m3", {"uw_volume_m3", "volume_final_m3", "underwater_volume_m3"}},
    {"mctc_tm_per_cm", {"mctc_final_tm_per_cm", "mctc_after_discharge_tm_per_cm", "mctc_on_departure_tm_per_cm"}},
    {"mctc_dw_tm_per_cm", {"mctc_dock_tm_per_cm"}},
    {"mctc_initial_tm_per_cm", {"mctc_on_entry_tm_per_cm"}},
    {"lcf_foap_m",
     {"lcf_m", "lcf_final_foap_m", "lcf_at_tmd_m", "lcf_at_tmd_foap_m", "lcf_after_discharge_foap_m",
      "lcf_on_departure_foap_m"}},
    {"lcf_initial_foap_m", {"lcf_on_entry_foap_m", "lcf_on_entry_m"}},
    {"lcb_foap_m", {"lcb_m", "lcb_final_foap_m"}},
    {"lcb_initial_foap_m", {"lcb_on_entry_m", "lcb_on_entry_foap_m"}},
    {"lcg_final_foap_m", {"lcg_after_discharge_foap_m", "lcg_on_departure_foap_m", "lcg_after_loading_foap_m"}},
    {"lcg_initial_foap_m", {"lcg_on_entry_m", "lcg_on_entry_foap_m"}},
    {"kg_solid_m",
     {"kg_final_m", "kg_after_discharge_m", "kg_after_transfer_m", "kg_after_loading_m", "kg_on_departure_m"}},
    {"kg_effective_m", {"kg_fluid_m"}},
    {"fsm_total_tm", {"fsm_tm"}},
    {"km_m",
     {"km_initial_m", "kmt_m", "kmt_initial_m", "kmt_free_floating_m", "km_free_floating_m", "km_on_departure_m",
      "km_final_m", "km_at_initial_displacement_m", "km_on_entry_m"}},
    {"gm_solid_m", {"gm_m", "gm_initial_m"}},
    {"gm_free_floating_m", {"gm_as_floating_m", "gm_floating_m", "gm_after_transfer_m", "gm_before_docking_m"}},
    {"p_force_t", {"p_t", "p_max_t", "upthrust_t"}},
    {"displacement_at_ci_t",
     {"displacement_at_critical_instant_t", "displacement_after_p_t", "displacement_after_p_dw_t",
      "displacement_dw_at_ci_t", "displacement_at_ci_dw_t"}},
    {"volume_at_ci_m3", {"volume_after_p_m3", "volume_at_critical_instant_m3"}},
    {"displacement_sw_at_ci_t", {"displacement_after_p_sw_t", "displacement_sw_at_critical_instant_t"}},
    {"displacement_fw_at_ci_t", {"displacement_fw_at_critical_instant_t", "displacement_after_p_fw_t"}},
    {"draught_at_ci_m",
     {"draught_at_critical_instant_m", "draught_critical_instant_m", "tmd_at_critical_instant_m", "tmd_at_ci_m"}},
    {"km_at_ci_m", {"km_at_critical_m", "km_at_critical_instant_m", "km_refined_m", "kmt_refined_m"}},
    {"gm_at_ci_m",
     {"gm_at_critical_m", "gm_at_critical_instant_m", "gm_critical_instant_m", "gm_effective_m",
      "gm_effective_method1_m", "gm_effective_at_ci_m"}},
    {"loss_of_gm_m", {"virtual_loss_of_gm_m", "loss_of_gm_method1_m", "virtual_rise_of_g_m"}},
    {"max_trim_cm", {"maximum_trim_cm", "trim_available_cm", "required_trim_cm"}},
    {"max_trim_m", {"maximum_trim_m"}},
    {"trim_direction", {"maximum_trim_direction", "max_trim_direction"}},
    {"change_of_trim_cm", {"change_of_trim_required_cm", "cot_required_cm"}},
    {"change_of_trim_m", {"cot_required_m"}},
    {"ballast_to_transfer_t", {"ballast_transfer_t", "transfer_t", "ballast_t"}},
    {"transfer_lever_m", {"separation_m", "distance_between_tanks_m"}},
    {"trim_cm", {"present_trim_cm", "trim_docking_cm"}},
    {"trim_m", {"present_trim_m", "trim_docking_m"}},
    {"trim_on_departure_cm", {"trim_after_discharge_cm", "trim_after_loading_cm"}},
};

// Kept apart from DOCK_ALIASES because results() applies it only in max_trim mode, where the loss
// of GM is the amount allowed. In the other modes these "allowed" names are not published from
// this table.
const std::vector<results::Alias> MAXTRIM_LOSS_ALIASES = {
    {"loss_of_gm_m",
     {"loss_allowed_m", "allowed_loss_m", "allowable_loss_m", "allowable_loss_of_gm_m", "allowed_loss_of_gm_m",
      "permitted_loss_of_gm_m", "maximum_loss_of_gm_m"}},
};

// Gives an empty optional when the name is absent, so callers can chain fallbacks or test the
// value without first asking whether the solver produced it.
std::optional<double> result_number(const Json& results, const char* name)
{
    auto found = results.find(name);
    return found == results.end() ? std::nullopt : given::number(*found);
}

} // namespace

// ---------------------------------------------------------------------------
// Stage "cargo"

/// The final-draughts question for the cargo operations before docking.
Json DockSolver::trim_question() const
{
    // Optional data is copied only when the docking question has it. An absent key therefore tells
    // the final-draughts solver "not given", which is different from a given zero.
    Json g = Json::object();
    g["ship"] = question.ship_key;
    g["water_rd"] = question.water.rd();
    if (question.lbp_m) {
        g["lbp_m"] = *question.lbp_m;
    }
    // A pair of end draughts takes precedence over an even-keel draught. The even-keel figure is
    // passed on only when the pair is incomplete, and a lone forward or aft draught is not passed
    // on at all.
    if (question.has_both_draughts()) {
        g["draught_fwd_m"] = *question.draught_forward_m;
        g["draught_aft_m"] = *question.draught_aft_m;
    } else if (question.draught_even_keel_m) {
        g["draught_even_keel_m"] = *question.draught_even_keel_m;
    }
    // Displacement and stated trim go in alongside the draughts, not in place of them.
    if (question.displacement_t) {
        g["displacement_initial_t"] = *question.displacement_t;
    }
    if (question.trim_given_m) {
        g["trim_initial_m"] = *question.trim_given_m;
    }
    if (question.kg_m) {
        // A fluid KG already carries the free surface.
        g["kg_initial_m"] = *question.kg_m;
    }
    if (question.fsm_extra_tm != 0.0 && !question.kg_is_fluid) {
        g["fsm_tm"] = question.fsm_extra_tm;
    }
    Json weights = Json::array();
    // Name, weight and free surface moment are written for each item, even a zero moment, while
    // LCG and KG are left out when unknown.
    for (const auto& wt : question.weights) {
        Json item = {{"name", wt.name}, {"w_t", wt.w_t}};
        if (wt.lcg_foap_m) {
            item["lcg_foap_m"] = *wt.lcg_foap_m;
        }
        if (wt.kg_m) {
            item["kg_m"] = *wt.kg_m;
        }
        item["fsm_tm"] = wt.fsm_tm;
        weights.push_back(std::move(item));
    }
    g["weights"] = weights;
    return g;
}

// Solves the cargo problem as a separate question, then turns its answer into the floating
// condition held in afloat. It leaves three things behind: trim_result, which cargo_condition()
// and results() read, trim_stages, which results() splices into the working, and afloat itself.
void DockSolver::stage_cargo_operations()
{
    Stage& st = stage("cargo", "Cargo operations before docking: the new trim",
                      "The weights change W, LCG and KG; the trim she docks with is the NEW trim, found by the "
                      "LCB/LCG method (P-TRIM-LCB, spliced in below)");
    trim_result = solve("P-TRIM-LCB", trim_question());
    // Each record is taken by value, so the prefix is added to a copy and trim_result keeps its
    // own keys. A record keyed "lcf" is stored as "trim_lcf", which keeps it distinct from a
    // docking stage with the same key. Records are appended, so running the stage twice would
    // store them twice.
    for (Json record : trim_result.value("_working", Json::array())) {
        record["key"] = "trim_" + record.value("key", std::string());
        trim_stages.push_back(std::move(record));
    }
    for (const auto& wt : question.weights) {
        st.line("  " + wt.name, "", signed_fixed(wt.w_t, 1) + " t at " + fmt(wt.lcg_foap_m, 2) + " m foap");
    }
    set(st, "ballast_weight_t", question.ballast_t);
    // These results keep the same name in the docking solve. Most describe the ship before the
    // cargo was worked; the final floating condition goes through afloat in cargo_condition()
    // instead.
    for (const char* name : {"displacement_initial_t", "tmd_initial_m", "volume_initial_m3", "mctc_initial_tm_per_cm",
                             "lcb_initial_foap_m", "lcg_initial_foap_m", "km_initial_m", "kg_initial_m", "amd_m",
                             "lcf_at_amd_foap_m", "trim_initial_m", "trim_initial_cm", "lcg_final_foap_m",
                             "longitudinal_moment_tm", "vertical_moment_tm", "bg_m"}) {
        set(st, name, result_number(trim_result, name));
    }
    // The LCF at the initial true mean draught is preferred, and the plain initial LCF is used
    // only when that one is missing.
    std::optional<double> lcf_initial = result_number(trim_result, "lcf_at_tmd_initial_foap_m");
    set(st, "lcf_initial_foap_m", lcf_initial ? lcf_initial : result_number(trim_result, "lcf_initial_foap_m"));
    cargo_condition(st);
}

// Builds afloat in layers, and the order decides which source wins: the ship's data at the final
// displacement first, then the figures of the cargo solve, then a KM stated in the question.
void DockSolver::cargo_condition(Stage& st)
{
    afloat = Condition("as she floats after the cargo operations, before docking", question.water);
    std::optional<double> w_final = result_number(trim_result, "displacement_final_t");
    // The lightship check comes before the lookup, so an impossible displacement is refused before
    // any hydrostatics are read for it.
    if (ship() && w_final) {
        ship()->refuse_below_lightship(*w_final, "the displacement after the cargo operations");
        afloat.fill(ship()->at_displacement(*w_final, question.water));
    }
    // Set after fill(), so the displacement is exactly the one the cargo solve found, or empty if
    // it found none.
    afloat.displacement_t = w_final;
    // Only a value that exists replaces the one filled from the ship's data, so a gap in the cargo
    // results does not wipe out a known figure.
    for (auto [field, name] :
         {std::pair{&afloat.tmd_m, "tmd_final_m"}, std::pair{&afloat.mctc_tm_per_cm, "mctc_final_tm_per_cm"},
          std::pair{&afloat.lcf_foap_m, "lcf_final_foap_m"}, std::pair{&afloat.lcb_foap_m, "lcb_final_foap_m"}}) {
        if (auto value = result_number(trim_result, name)) {
            *field = value;
        }
    }
    // Unlike the four fields above, trim and KG are assigned even when the result is missing,
    // which leaves them empty. They depend on the loading, so only the cargo solve can supply them
    // here.
    afloat.trim_cm = result_number(trim_result, "trim_final_cm");
    afloat.kg_m = result_number(trim_result, "kg_solid_m");
    afloat.fsm_tm = result_number(trim_result, "fsm_total_tm").value_or(0.0);
    // A stated KM is applied last so that it overrides the one from the ship's data, and the
    // source text is changed with it.
    if (question.km_m) {
        afloat.km_m = question.km_m;
        afloat.km_printed_m = question.km_m;
        afloat.km_source = "stated in the question";
    }
    std::optional<double> lcg = result_number(trim_result, "lcg_final_foap_m");
    st.line("Displacement after the operations", "", fmt(afloat.displacement_t, 1, "t"));
    st.line("LCG after", "", fmt(lcg, 3, "m foap"));
    st.line("KG after", "", fmt(afloat.kg_m, 3, "m"));
    st.line("TMD after", "", fmt(afloat.tmd_m, 3, "m"));
    // The zero stands in only for this printed line. Everything published below tests
    // afloat.trim_cm itself, so an unknown trim is not reported as even keel. The division by 100
    // is there because direction_words() takes metres.
    double trim_cm = afloat.trim_cm.value_or(0.0);
    st.line("Trim after = trim she docks with", "",
            fixed(std::abs(trim_cm), 1) + " cm " + direction_words(trim_cm / 100.0));
    // Signed difference, final minus initial: from -10.0 cm to +20.0 cm gives +30.0 cm, published
    // also as 0.30 m.
    std::optional<double> initial = result_number(trim_result, "trim_initial_cm");
    if (initial && afloat.trim_cm) {
        double change = *afloat.trim_cm - *initial;
        st.line("Change of trim caused by the operations",
                signed_fixed(*afloat.trim_cm, 1) + " - " + signed_fixed(*initial, 1), signed_fixed(change, 1) + " cm");
        set(st, "change_of_trim_from_cargo_cm", change);
        set(st, "change_of_trim_from_cargo_m", change / 100.0);
    }
    st.note("It is the NEW trim that goes into P. Using the trim on entry after a discharge in dock is a named error "
            "in the markers' reports.");
    if (afloat.trim_cm) {
        set(st, "trim_on_departure_cm", afloat.trim_cm);
        set(st, "trim_on_departure_m", *afloat.trim_cm / 100.0);
        set(st, "trim_on_departure_direction", Json(bare_direction(*afloat.trim_cm / 100.0)));
    }
    // Recorded last, once all the layers above have settled.
    record_condition(st, afloat);
}

// ---------------------------------------------------------------------------
// Stage "pre_transfer"

void DockSolver::stage_pre_transfer()
{
    // Changes afloat in place, so it needs a condition already holding displacement and KG, and
    // whatever reads afloat afterwards sees the shifted KG.
    Stage& st = stage("pre_transfer", "Ballast transferred before docking",
                      "KG_after = KG + w x (Kg_to - Kg_from) / W;  FSM = sum(i x RD);  FSC = FSM / W;  the trim after "
                      "the transfer is the one stated");
    // Dereferenced without a test: the stage may run only for a question that has a pre-docking
    // transfer.
    const PreTransfer& t = *question.pre_transfer;
    // Both GG1 and FSC divide by the displacement. Leaving here keeps afloat as it was, and the
    // stated trim below is not applied either.
    if (!afloat.displacement_t || *afloat.displacement_t == 0.0 ||
        !afloat.kg_m) {  // a zero displacement cannot carry the shift either
        st.skip("No displacement or KG to shift.");
        return;
    }
    // The ballast stays on board, so W does not change and only G moves. Shifting 50 t from Kg 2 m
    // to Kg 6 m in a ship of 5000 t gives 50 x 4 / 5000 = +0.040 m; a shift downwards comes out
    // negative.
    double gg1 = t.weight_t * (t.kg_to_m - t.kg_from_m) / *afloat.displacement_t;
    double kg_new = *afloat.kg_m + gg1;
    st.line("GG1 = w x (Kg_to - Kg_from) / W",
            fixed(t.weight_t, 2) + " x (" + fixed(t.kg_to_m, 2) + " - " + fixed(t.kg_from_m, 2) + ") / " +
                fixed(*afloat.displacement_t, 1),
            signed_to_three(gg1) + " m");
    st.line("KG after the transfer", fixed(*afloat.kg_m) + " " + signed_fixed(gg1, 4), to_three(kg_new) + " m");
    // Stored before fsc() and kg_eff() are used below, so the fluid KG and the GM are built on the
    // shifted KG.
    afloat.kg_m = kg_new;
    std::vector<std::string> parts;
    double sum = 0.0;
    // The labels are compared with t.to as well as printed, so rewording them would break the
    // match. Unless both peaks are slack, only the receiving one counts: with t.to "fore peak",
    // the after peak is skipped even if its inertia is given. A peak without an inertia is skipped
    // in any case.
    for (auto [peak, inertia] : {std::pair{std::string("after peak"), t.inertia_ap_m4},
                                 std::pair{std::string("fore peak"), t.inertia_fp_m4}}) {
        if (!inertia || (!t.both_slack && peak != t.to)) {
            continue;
        }
        // Uses the relative density of the water in the tanks, not that of the water she floats
        // in.
        double moment = fsm_from_inertia(*inertia, t.rd);
        sum += moment;
        parts.push_back(peak + " " + general(*inertia) + " x " + fixed(t.rd) + " = " + fixed(moment, 1));
    }
    // With no peak counted, afloat keeps the free surface moment it already had.
    if (!parts.empty()) {
        std::string joined;
        for (const auto& part : parts) {
            joined += (joined.empty() ? "" : ";  ") + part;
        }
        st.line("FSM of the slack peaks (i x RD of the water in them)", joined, fixed(sum, 1) + " t m");
        // Replaces the earlier moment with the sum for the peaks. It must be stored before the
        // next lines, because fsc() and kg_eff() read it from afloat.
        afloat.fsm_tm = sum;
        st.line("FSC = FSM / W", fixed(sum, 1) + " / " + fixed(*afloat.displacement_t, 1),
                to_three(*afloat.fsc()) + " m");
        st.line("KG fluid", fixed(*afloat.kg_m, 4) + " + " + fixed(*afloat.fsc(), 4),
                to_three(*afloat.kg_eff()) + " m");
    }
    if (afloat.km_m) {
        double gm = *afloat.km_m - *afloat.kg_eff();
        st.line("GM after the transfer = KM - KG fluid", fixed(*afloat.km_m) + " - " + fixed(*afloat.kg_eff(), 4),
                to_three(gm) + " m");
        set(st, "gm_after_transfer_m", gm);
    }
    // The trim after the transfer is taken from the question, not worked out from the shift.
    // Stated in metres and held in centimetres, -0.25 m becomes -25.0 cm and prints as 25.0 cm
    // with its direction in words. With none stated, the earlier trim stands.
    if (question.trim_given_m) {
        afloat.trim_cm = *question.trim_given_m * 100.0;
        st.line("Trim after the transfer", "",
                fixed(std::abs(*afloat.trim_cm), 1) + " cm " + direction_words(*question.trim_given_m) + " (stated)");
    }
    set(st, "kg_after_transfer_m", afloat.kg_m);
    set(st, "kg_solid_m", afloat.kg_m);
    if (afloat.fsm_tm != 0.0) {
        set(st, "fsm_total_tm", afloat.fsm_tm);
        set(st, "fsc_m", afloat.fsc());
    }
    set(st, "kg_effective_m", afloat.kg_eff());
    if (afloat.trim_cm) {
        set(st, "trim_cm", afloat.trim_cm);
        set(st, "trim_m", *afloat.trim_cm / 100.0);
    }
}

// ---------------------------------------------------------------------------
// The results mapping

Json DockSolver::results()
{
    // Merges the cargo solve's results with the docking solve's own, and adds aliases only after
    // both are in, so that a figure from either source can get its other names.
    Json res = Json::object();
    // Not an object when no cargo solve was stored, and then there is nothing to merge.
    if (trim_result.is_object()) {
        for (const auto& [name, value] : trim_result.items()) {
            // These three describe the nested solve itself; the docking solve writes its own under
            // the same names below.
            if (name != "_working" && name != "problem" && name != "programme") {
                results::put(res, name, value);
            }
        }
    }
    for (const auto& [name, value] : out.items()) {
        results::put(res, name, value);
    }
    results::publish_aliases(res, DOCK_ALIASES);
    if (question.mode() == Mode::max_trim) {
        results::publish_aliases(res, MAXTRIM_LOSS_ALIASES);
    }
    results::put(res, "problem", Json(problem_id));
    results::put(res, "programme", Json(programme));
    // Moves the working out of the solver, so results() is meant to be called once, after the last
    // stage.
    Json records = std::move(working).to_list();
    Json stages = Json::array();
    for (Json& record : records) {
        // The key is read before the record is moved into the array, since it could not be relied
        // on afterwards.
        const bool cargo = record.value("key", std::string()) == "cargo";
        stages.push_back(std::move(record));
        if (cargo) {
            // The cargo solve's records follow straight after the stage that called for them:
            // stages A, cargo, B with two spliced records come out as A, cargo, trim_x, trim_y, B.
            // Without a cargo stage none are inserted.
            for (const Json& spliced : trim_stages) {
                stages.push_back(spliced);
            }
        }
    }
    // Renumbered only after the splice, because the inserted records come from another solve and
    // shift the stages behind them.
    results::put(res, "_working", renumber(stages));
    return res;
}

} // namespace stability::problems::docking
