// The one way out of the generated checks (generated_checks.h): a problem
// type kept from one check at some places, each row with the reason it cannot
// hold there. A row with no reason fails every check; a place a row names
// that no longer meets a fault fails its check, so that the table only ever
// shrinks as the faults are mended.

#include "support/generated_checks.h"

namespace testsupport::generated {

namespace {

const char* const DROPPED = "dropped figures";

// Figures a route cannot do without, whose absence its refusal words without
// the name the question gives them ("P-STRENGTH needs the length").
const char* const REFUSED_UNNAMED =
    "left out, it is refused in a sentence that does not give the name the question states it under";

// Figures whose absence is worked as nothing, or as a default no note names.
const char* const WORKED_WITHOUT =
    "left out, it is worked as nothing or as a default no note names, and the answer changes";

const char* const PAST_HER_ENDS = "past her ends";

// A stated draught the route works from without publishing it as the
// condition's: judged only where her table stops, not against her depth.
const char* const DRAUGHT_NOT_PUBLISHED =
    "a stated draught past her depth is worked where her book's table still reaches it, and the route publishes no "
    "draught of that condition for the condition check to judge";

// A ship named by no book but stated by her LBP alone: she is judged by what
// she states, which gives no depth, though the survey reads a book's table.
const char* const DEPTH_NOT_STATED =
    "the question names no ship and states her LBP alone, so her depth is not known to judge a draught by";

// The last of a question's lettered cases left out: what remains is a
// question of fewer cases, which nothing in it tells from one stated so.
const char* const LAST_CASE =
    "the last lettered case left out leaves a question of fewer cases, which nothing stated tells from one asked so";

// Figures a question may leave out with nothing taken in their place: the
// answer is the one the question asks without them, and there is no default
// to note.
const char* const NOTHING_IN_ITS_PLACE =
    "left out, nothing is taken in its place (a deck cargo that takes up no water, no second KG to compare with): "
    "the question is answered as it then stands, and there is no default to name";

}  // namespace

const std::vector<Exemption>& exemptions()
{
    static const std::vector<Exemption> rows = {
        {"P-AIRDRAFT", DROPPED, "draught_m deck_above_keel_m mast_above_deck_m", REFUSED_UNNAMED},
        {"P-AIRDRAFT", DROPPED,
         "bridge_height_above_water_m required_clearance_m draught_fwd_m draught_aft_m aft_mast aft_mast.foap_m "
         "aft_mast.height_above_keel_m fore_mast fore_mast.foap_m fore_mast.height_above_keel_m method water_rd "
         "tpc_t_per_cm lcf_amidships",
         WORKED_WITHOUT},
        {"P-DOCK", DROPPED,
         "heel_deg fsm_tm km_note discharge weights weights[].name ballast_transferred_t aft_peak_kg_m fore_peak_kg_m "
         "aft_peak_inertia_m4 fore_peak_inertia_m4 trim_after_transfer_m required_trim_m transfer_between[].name "
         "km_at_ci_m gm_required_m lbp_m",
         WORKED_WITHOUT},
        {"P-DOCK-MAXTRIM", DROPPED,
         "transfer_between[].name fsm_tm transfer.from transfer.to lbp_m aft_peak_lcg_foap_m fore_peak_lcg_foap_m",
         WORKED_WITHOUT},
        {"P-GRAIN-GHM", DROPPED,
         "sf_m3_per_t holds holds[].ullage_m displacement_t virtual_vcg_m total_vhm_m4",
         REFUSED_UNNAMED},
        {"P-GRAIN-GHM", DROPPED,
         "holds_full tween_decks tween_decks[].td tween_decks[].ullage_m holds[].hold",
         WORKED_WITHOUT},
        {"P-GRAIN-KN", DROPPED, "displacement_t kg_m", REFUSED_UNNAMED},
        {"P-GRAIN-KN", DROPPED,
         "holds_full tween_decks tween_decks[].td tween_decks[].ullage_m fsm_tm draught_m gm_m gz_curve "
         "angle_of_flooding_deg angle_deck_edge_immersion_deg",
         WORKED_WITHOUT},
        {"P-GZ-CRIT", DROPPED, "consumed loaded", WORKED_WITHOUT},
        {"P-INCLINE", DROPPED, "displacement_t gm_m", REFUSED_UNNAMED},
        {"P-INCLINE", DROPPED,
         "items items[].kg_m items[].name items[].fsm_tm to_be_fitted to_be_fitted[].kg_m km_m deductibles "
         "deductibles[].kg_m deductibles[].fsm_tm boiler_water boiler_water.kg_m boiler_water.fsm_tm "
         "boiler_water.include_in_lightship slack_tank slack_tank.length_m slack_tank.breadth_m slack_tank.rd "
         "lifeboat_to_relocate lifeboat_to_relocate.from_kg_m lifeboat_to_relocate.to_kg_m water_rd",
         WORKED_WITHOUT},
        {"P-LIST-FSM", DROPPED,
         "weights operations fsm_tm flooded_deck ballast_tank_tcg_each_side_m max_list_deg heavy_unit_t breadth_m "
         "ballast_tank tanks from_tank to_tank deep_tank",
         WORKED_WITHOUT},
        {"P-MAXKG", DROPPED, "loaded[].fsm_tm on_board[].fsm_tm", WORKED_WITHOUT},
        {"P-ROLL-RO", DROPPED, "km_m km_constant water_rd deck.water_rd centreline_bulkhead", WORKED_WITHOUT},
        {"P-STRENGTH", DROPPED, "breadth_m", REFUSED_UNNAMED},
        {"P-STRENGTH", DROPPED,
         "lightship_t cargo_t draught_loaded_m cargo_in_holds compartments[].from_m compartments[].to_m "
         "compartments[].cargo_t",
         WORKED_WITHOUT},
        {"P-STRESS-CURVES", DROPPED, "breadth_m", REFUSED_UNNAMED},
        {"P-STRESS-CURVES", DROPPED,
         "lightship_t cargo_t lightship_draught_m compartments[].from_m compartments[].to_m compartments[].cargo_t "
         "water_rd draught_loaded_m cargo_in_holds holds[].from_m holds[].to_m holds[].cargo_t",
         WORKED_WITHOUT},
        {"P-SURVEY", DROPPED, "deductibles summer_displacement_t", WORKED_WITHOUT},
        {"P-TRIM-LCB", DROPPED, "deadweight", REFUSED_UNNAMED},
        {"P-TRIM-LCB", DROPPED,
         "lcg_initial_foap_m weights cargo_operations cargo target_even_keel_draught_m spaces spaces[].name "
         "spaces[].lcg_foap_m cargo_t constraint transfer_between[].name transfer_between[].lcg_foap_m "
         "required_trim_m requirement depth_of_water_m water_rd_final final_draught_even_keel_m deadweight[].fsm_tm "
         "days_on_passage daily_consumption daily_consumption[].t_per_day aft_draught_required_m trim_initial_m ship",
         WORKED_WITHOUT},
        {"P-TURN", DROPPED, "speed_kn heel_deg", REFUSED_UNNAMED},
        {"P-TURN", DROPPED, "draught_m turn_direction ship depth_of_water_m km_m beam_m", WORKED_WITHOUT},
        {"P-WIND", DROPPED,
         "draught_m windage_area_m2 centroid_above_waterline_m wind_heeling_moment_tm km_m",
         WORKED_WITHOUT},
        {"P-WIND-IMO", DROPPED,
         "x1 x2 k s angle_of_downflooding_deg gz_curve fsc_m angle_deck_edge_immersion_deg",
         WORKED_WITHOUT},
        {"P-AIRDRAFT", PAST_HER_ENDS, "draught_fwd_m draught_aft_m", DRAUGHT_NOT_PUBLISHED},
        {"P-LIST-FSM", PAST_HER_ENDS, "draught_fwd_m draught_aft_m", DRAUGHT_NOT_PUBLISHED},
        {"P-LOLL", PAST_HER_ENDS, "draught_fwd_m draught_aft_m", DRAUGHT_NOT_PUBLISHED},
        {"P-SURVEY", PAST_HER_ENDS, "draught_fwd_obs_m draught_aft_obs_m", DEPTH_NOT_STATED},
        {"P-WIND", PAST_HER_ENDS, "draught_m", DRAUGHT_NOT_PUBLISHED},
        {"P-BILGE-FLAT", DROPPED, "case_b case_c", LAST_CASE},
        {"P-LOLL", DROPPED, "weights[].absorption_fraction kg_b_m", NOTHING_IN_ITS_PLACE},
    };
    return rows;
}

}  // namespace testsupport::generated
