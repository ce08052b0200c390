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

}  // namespace

const std::vector<Exemption>& exemptions()
{
    static const std::vector<Exemption> rows = {
        {"P-AIRDRAFT", DROPPED, "draught_m deck_above_keel_m mast_above_deck_m", REFUSED_UNNAMED},
        {"P-AIRDRAFT", DROPPED,
         "bridge_height_above_water_m required_clearance_m draught_fwd_m draught_aft_m aft_mast "
         "aft_mast.foap_m aft_mast.height_above_keel_m fore_mast fore_mast.foap_m "
         "fore_mast.height_above_keel_m method water_rd tpc_t_per_cm lcf_amidships",
         WORKED_WITHOUT},
        {"P-BILGE-FLAT", DROPPED, "case_b case_c", LAST_CASE},
        {"P-DOCK", DROPPED,
         "heel_deg fsm_tm km_note discharge weights weights[].name ballast_transferred_t aft_peak_kg_m "
         "fore_peak_kg_m aft_peak_inertia_m4 fore_peak_inertia_m4 trim_after_transfer_m required_trim_m "
         "transfer_between[].name km_at_ci_m gm_required_m lbp_m",
         WORKED_WITHOUT},
        {"P-DOCK-MAXTRIM", DROPPED,
         "transfer_between[].name fsm_tm transfer.from transfer.to lbp_m aft_peak_lcg_foap_m "
         "fore_peak_lcg_foap_m",
         WORKED_WITHOUT},
        {"P-GRAIN-GHM", DROPPED, "sf_m3_per_t holds holds[].ullage_m displacement_t virtual_vcg_m total_vhm_m4",
         REFUSED_UNNAMED},
        {"P-GRAIN-GHM", DROPPED, "holds_full tween_decks tween_decks[].td tween_decks[].ullage_m holds[].hold",
         WORKED_WITHOUT},
        {"P-GRAIN-KN", DROPPED, "displacement_t kg_m", REFUSED_UNNAMED},
        {"P-GRAIN-KN", DROPPED,
         "holds_full tween_decks tween_decks[].td tween_decks[].ullage_m fsm_tm draught_m gm_m gz_curve "
         "angle_of_flooding_deg angle_deck_edge_immersion_deg",
         WORKED_WITHOUT},
        {"P-GZ-CRIT", DROPPED,
         "displacement_t kg_m fsm_tm displacement_departure_t kg_departure_m consumed consumed[].kg_m "
         "fsm_inertia_m4 kg_fluid_m gz_10_m criteria min_gm_m draught_m kn_m angle_of_flooding_deg loaded "
         "loaded[].kg_m km_m gz_m rule heel_deg gz_ordinates_m interval_deg",
         WORKED_WITHOUT},
        {"P-GZ-SKETCH", DROPPED, "factors_involved", REFUSED_UNNAMED},
        {"P-GZ-STAGES", DROPPED, "gm_m gm_fluid_m bm_m condition initial_gm_m", WORKED_WITHOUT},
        {"P-INCLINE", DROPPED, "displacement_t gm_m", REFUSED_UNNAMED},
        {"P-INCLINE", DROPPED,
         "items items[].kg_m items[].name items[].fsm_tm to_be_fitted to_be_fitted[].kg_m km_m deductibles "
         "deductibles[].kg_m deductibles[].fsm_tm boiler_water boiler_water.kg_m boiler_water.fsm_tm "
         "boiler_water.include_in_lightship slack_tank slack_tank.length_m slack_tank.breadth_m "
         "slack_tank.rd lifeboat_to_relocate lifeboat_to_relocate.from_kg_m lifeboat_to_relocate.to_kg_m "
         "water_rd",
         WORKED_WITHOUT},
        {"P-KG-GM", DROPPED,
         "cargo_kg_m required_gm_m km_constant km_m min_gm_m kg_of_cargo_m loaded discharged "
         "consumed_on_passage_t fsm_increase_tm required_arrival_gm_m fsm_tm gm_required_m on_board "
         "required_final_gm_m minimum_gm_m",
         WORKED_WITHOUT},
        {"P-KG-MOMENTS", DROPPED,
         "loaded loaded[].tank discharged km_m km_assumption fsm_tm weights loaded[].i_m4 "
         "consumed_on_passage_t fsm_increase_tm fsm_on_arrival_tm consumption water_rd items",
         WORKED_WITHOUT},
        {"P-KG-SOLVE-X", DROPPED,
         "deck_cargo_kg_m water_absorption_pct required_arrival_gm_m km_constant km_m absorption "
         "required_gm_m consumed_on_passage_t water_absorption_fraction absorption_pct consumed "
         "fsm_arrival_tm gm_required_on_arrival_m water_absorption loaded absorption_fraction "
         "fuel_consumed fuel_consumed[].fsm_tm deck_cargo_vcg_m",
         WORKED_WITHOUT},
        {"P-LIST-FSM", DROPPED,
         "weights operations fsm_tm flooded_deck ballast_tank_tcg_each_side_m max_list_deg heavy_unit_t "
         "breadth_m ballast_tank tanks from_tank to_tank deep_tank",
         WORKED_WITHOUT},
        {"P-MAXKG", DROPPED,
         "loaded loaded[].fsm_tm consumed consumed[].fsm_tm fsm_tm consumed_on_passage_t fsm_increase_tm "
         "summer_displacement_t ballast_kg_m consumption consumption[].fsm_tm weights on_board "
         "on_board[].fsm_tm",
         WORKED_WITHOUT},
        {"P-WIND", DROPPED, "draught_m windage_area_m2 centroid_above_waterline_m wind_heeling_moment_tm km_m",
         WORKED_WITHOUT},
        {"P-WIND-IMO", DROPPED, "x1 x2 k s angle_of_downflooding_deg gz_curve fsc_m angle_deck_edge_immersion_deg",
         WORKED_WITHOUT},
        {"P-AIRDRAFT", PAST_HER_ENDS, "draught_fwd_m draught_aft_m", DRAUGHT_NOT_PUBLISHED},
        {"P-LIST-FSM", PAST_HER_ENDS, "draught_fwd_m draught_aft_m", DRAUGHT_NOT_PUBLISHED},
        {"P-LOLL", PAST_HER_ENDS, "draught_fwd_m draught_aft_m", DRAUGHT_NOT_PUBLISHED},
        {"P-SURVEY", PAST_HER_ENDS, "draught_fwd_obs_m draught_aft_obs_m", DEPTH_NOT_STATED},
        {"P-WIND", PAST_HER_ENDS, "draught_m", DRAUGHT_NOT_PUBLISHED},
    };
    return rows;
}

}  // namespace testsupport::generated
