// The one way out of the generated checks (generated_checks.h): a problem
// type kept from one check at some places, each row with the reason it cannot
// hold there. A row with no reason fails every check; a place a row names
// that no longer meets a fault fails its check, so that the table only ever
// shrinks as the faults are mended.

#include "support/generated_checks.h"

namespace testsupport::generated {

namespace {

// This names the check in the second column of a row, and is held once so that the rows cannot
// drift apart in spelling. A row under it carries one of the two reasons below, and which one
// depends on what the route does when the figure is left out: it refuses but does not use the
// question's name for the figure, or it goes on and gives a changed answer. A figure whose
// behaviour moves from one to the other belongs in the other row of its problem type.
const char* const DROPPED = "dropped figures";

// Figures a route cannot do without, whose absence its refusal words without
// the name the question gives them ("P-STRENGTH needs the length").
const char* const REFUSED_UNNAMED =
    "left out, it is refused in a sentence that does not give the name the question states it under";
// Figures whose absence is worked as nothing, or as a default no note names.
const char* const WORKED_WITHOUT =
    "left out, it is worked as nothing or as a default no note names, and the answer changes";

// The second check a row can name. Its rows close the table, and the places they give are all
// draughts, since the question there is whether a stated draught lies beyond what the ship can
// have. Four of the five rows take the first reason below. P-SURVEY takes the second, because
// there it is the depth that is missing, not the published draught.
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

// Gives the whole table as one list, each row reading problem type, check, places, reason. A
// problem type has as many rows as it has pairs of check and reason: P-AIRDRAFT has two for
// dropped figures, one for each reason, and a third for draughts past her ends. An exemption
// covers one check only, so a place needing both is written under both, as draught_fwd_m is for
// P-AIRDRAFT, P-LIST-FSM and P-LOLL.
const std::vector<Exemption>& exemptions()
{
    // The places of a row are one string with spaces between them. The compiler joins neighbouring
    // literals with nothing in between, so a piece that runs on to the next line must end in a
    // space: without it "aft_mast " and "aft_mast.foap_m" would become the single name
    // "aft_mastaft_mast.foap_m", and both places would be lost. A dot steps into a group and []
    // stands for the entries of a list, so "weights" is the list itself and "weights[].kg_m" a
    // figure within its entries; each is written out where it applies. Rows run by check, then by
    // problem type in alphabetical order, with the refused figures ahead of the worked ones.
    static const std::vector<Exemption> rows = {
        {"P-AIRDRAFT", DROPPED, "draught_m deck_above_keel_m mast_above_deck_m", REFUSED_UNNAMED},
        {"P-AIRDRAFT", DROPPED,
         "bridge_height_above_water_m required_clearance_m draught_fwd_m draught_aft_m aft_mast "
         "aft_mast.foap_m aft_mast.height_above_keel_m fore_mast fore_mast.foap_m "
         "fore_mast.height_above_keel_m method water_rd tpc_t_per_cm lcf_amidships",
         WORKED_WITHOUT},
        {"P-BILGE-END", DROPPED,
         "length_m breadth_m draught_m depth_m kg_m compartment.position mctc_tm_per_cm mctc_sw_tm_per_cm "
         "compartment.flat_height_m compartment.cargo_rd compartment.stowage_factor_m3_per_t heel_deg",
         WORKED_WITHOUT},
        {"P-BILGE-FLAT", DROPPED,
         "length_m breadth_m draught_m depth_m kg_m compartment.flat_height_m compartment.extent "
         "compartment.tank_top_m compartment case_a case_a.flat_height_m case_b case_b.flat_height_m "
         "case_c case_a.draught_m case_b.draught_m compartment.cargo_rd "
         "compartment.stowage_factor_m3_per_t compartment.compartment_height_m heel_deg "
         "case_b.permeability",
         WORKED_WITHOUT},
        {"P-BILGE-MID", DROPPED, "db_tank.length_m db_tank.height_m", REFUSED_UNNAMED},
        {"P-BILGE-MID", DROPPED,
         "length_m breadth_m draught_m depth_m kg_m heel_deg compartment.cargo_rd "
         "compartment.stowage_factor_m3_per_t compartment.breadth_m db_tank ullage_m "
         "compartment.tank_top_m compartment.bilged",
         WORKED_WITHOUT},
        {"P-BILGE-SIDE", DROPPED,
         "length_m breadth_m draught_m kg_m centreline_bulkhead water_depth_m compartment.tank_top_m "
         "compartment.to_deck compartment.cargo_rd compartment.stowage_factor_m3_per_t "
         "longitudinal_bulkheads_from_side_m",
         WORKED_WITHOUT},
        {"P-DOCK", DROPPED,
         "heel_deg fsm_tm km_note discharge weights weights[].name ballast_transferred_t aft_peak_kg_m "
         "fore_peak_kg_m aft_peak_inertia_m4 fore_peak_inertia_m4 trim_after_transfer_m required_trim_m "
         "transfer_between[].name km_at_ci_m gm_required_m",
         WORKED_WITHOUT},
        {"P-DOCK-MAXTRIM", DROPPED,
         "transfer_between[].name fsm_tm transfer.from transfer.to aft_peak_lcg_foap_m "
         "fore_peak_lcg_foap_m",
         WORKED_WITHOUT},
        {"P-FSE", DROPPED,
         "displacement_t kg_m tank tank.liquid_rd tank.longitudinal_bulkheads tank.subdivisions fsm_tm "
         "fsc_m weights weights[].kg_m weights[].inertia_m4 weights[].liquid_rd ballast "
         "flooded_compartment flooded_compartment.tabulated_volume_m3 flooded_compartment.tabulated_i_m4 "
         "flooded_compartment.tabulated_kg_m box_length_m box_breadth_m box_depth_m draught_m flooded_deck "
         "flooded_deck.length_m flooded_deck.depth_m flooded_deck.deck_height_above_keel_m gm_solid_m",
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
        {"P-LIST-DERRICK", DROPPED,
         "displacement_t kg_m operation stow_kg_m breadth_m max_list_deg transfer_distance_m "
         "initial_list_deg box_length_m km_m parcels_t locations locations[].tcg_m locations[].side "
         "locations[].kg_m",
         WORKED_WITHOUT},
        {"P-LIST-DISTRIB", DROPPED,
         "weights weights[].side weights[].name initial_list_deg transfer transfer.volume_m3 "
         "transfer.tank_depth_m transfer.tcg_m transfer.to_side transfer.fraction parcels_t locations "
         "locations[].tcg_m locations[].side locations[].kg_m box_length_m box_breadth_m box_depth_m "
         "transfer.weight_t km_m tank tank.liquid_rd",
         WORKED_WITHOUT},
        {"P-LIST-FSM", DROPPED, "deep_tank.weight_t", REFUSED_UNNAMED},
        {"P-LIST-FSM", DROPPED,
         "displacement_t kg_m initial_list_deg weights weights[].kg_m weights[].tcg_m weights[].name "
         "weights[].side operations operations[].tank operations[].weight_t operations[].kg_m "
         "operations[].tcg_m operations[].side operations[].inertia_m4 operations[].rd fsm_tm db_tank "
         "db_tank.length_m db_tank.breadth_m db_tank.longitudinal_bulkheads kg_fluid_m "
         "db_tank.n_compartments db_tank.sounding_m emptied flooded_deck flooded_deck.length_m "
         "flooded_deck.breadth_m flooded_deck.depth_m flooded_deck.deck_height_above_keel_m "
         "shift_direction derrick_head_kg_m stow_kg_m stow_tcg_m stow_side weight_stow_kg_m barge_side "
         "ballast_tank_tcg_each_side_m grab_weight_t max_list_deg cargo_distance_from_cl_m "
         "cargo_remaining_t space_off_centre_m heavy_unit_t draught_fwd_m draught_aft_m breadth_m "
         "ballast_tank ballast_tank.kg_m tanks tanks[].name tanks[].inertia_m4 transfer_w_t oil_rd "
         "from_tank from_tank.tank from_tank.tcg_m from_tank.side from_tank.kg_m to_tank to_tank.tank "
         "to_tank.tcg_m to_tank.kg_m weights[].inertia_m4 draught_m deep_tank deep_tank.length_m "
         "deep_tank.breadth_m deep_tank.contents_rd deep_tank.kg_m fuel_oil_rd fuel_oil_t fill_side gg_h_m "
         "list_deg cargo_to_load_t",
         WORKED_WITHOUT},
        {"P-LIST-LIMIT", DROPPED, "stow_kg_m operation max_list_deg stow_tcg_m n_lifts box_length_m box_breadth_m km_m",
         WORKED_WITHOUT},
        {"P-LIST-MAXGM", DROPPED, "grab_weight_t", REFUSED_UNNAMED},
        {"P-LIST-MAXGM", DROPPED,
         "stow_kg_m operation max_list_deg stow_tcg_m n_lifts box_length_m box_breadth_m km_m kg_m "
         "breadth_m n_cranes",
         WORKED_WITHOUT},
        {"P-LIST-MOMENT", DROPPED,
         "displacement_t kg_m list_deg tank tank.liquid_rd fsm_tm gg_h_m gm_m km_m fsc_m box_length_m "
         "box_breadth_m draught_m tank.subdivisions",
         WORKED_WITHOUT},
        {"P-LIST-TRANSFER", DROPPED,
         "displacement_t kg_m present_listing_moment_tm max_list_deg tank_centroid_from_cl_m "
         "transfer_distance_m box_length_m box_breadth_m draught_m gm_m km_m fsm_tm tank tank.liquid_rd",
         WORKED_WITHOUT},
        {"P-LIST-UPRIGHT", DROPPED,
         "displacement_t kg_m initial_list_deg total_cargo_t offset_m space_port_from_cl_m "
         "space_stbd_from_cl_m weights weights[].kg_m weights[].tcg_m weights[].side weights[].name "
         "box_length_m box_breadth_m draught_m gm_m km_m",
         WORKED_WITHOUT},
        {"P-LOLL", DROPPED,
         "displacement_t kg_m tank tank.subdivisions tank.liquid_rd draught_fwd_m draught_aft_m "
         "flooded_deck flooded_deck.length_m flooded_deck.breadth_m flooded_deck.depth_m "
         "flooded_deck.deck_height_above_keel_m weights weights[].kg_m weights[].absorption_fraction "
         "box_length_m box_breadth_m box_depth_m draught_m rounding km_m kb_m observed_loll_deg bm_m "
         "kg_b_m then_fill then_fill.capacity_m3 then_fill.kg_m then_fill.moment_of_inertia_m4 "
         "then_fill.liquid_rd",
         WORKED_WITHOUT},
        {"P-MAXKG", DROPPED,
         "loaded loaded[].fsm_tm consumed consumed[].fsm_tm fsm_tm consumed_on_passage_t fsm_increase_tm "
         "summer_displacement_t ballast_kg_m consumption consumption[].fsm_tm weights on_board "
         "on_board[].fsm_tm",
         WORKED_WITHOUT},
        {"P-MAXLIST", DROPPED,
         "stow_kg_m operation max_list_deg kg_m breadth_m initial_list_deg box_length_m box_breadth_m km_m "
         "n_lifts",
         WORKED_WITHOUT},
        {"P-PERMEABILITY", DROPPED,
         "length_m breadth_m draught_m depth_m kg_m compartment.cargo_rd "
         "compartment.stowage_factor_m3_per_t cargo_rd stowage_factor_m3_per_t solid_factor_dp "
         "cargo.stowage_factor_m3_per_t",
         WORKED_WITHOUT},
        {"P-ROLL-RO", DROPPED, "km_m km_constant water_rd deck.water_rd centreline_bulkhead", WORKED_WITHOUT},
        {"P-SIMPSON", DROPPED, "displacement_t", WORKED_WITHOUT},
        {"P-STRENGTH", DROPPED, "breadth_m", REFUSED_UNNAMED},
        {"P-STRENGTH", DROPPED,
         "lightship_t cargo_t draught_loaded_m cargo_in_holds compartments[].from_m compartments[].to_m "
         "compartments[].cargo_t",
         WORKED_WITHOUT},
        {"P-STRESS-CURVES", DROPPED, "breadth_m", REFUSED_UNNAMED},
        {"P-STRESS-CURVES", DROPPED,
         "lightship_t cargo_t lightship_draught_m compartments[].from_m compartments[].to_m "
         "compartments[].cargo_t water_rd draught_loaded_m cargo_in_holds holds[].from_m holds[].to_m "
         "holds[].cargo_t",
         WORKED_WITHOUT},
        {"P-SURVEY", DROPPED, "deductibles summer_displacement_t", WORKED_WITHOUT},
        {"P-TIMBER", DROPPED,
         "timber_kg_m required_gm_m consumed_on_passage_t fsm_increase_tm km_m water_absorption_pct "
         "consumed consumed[].fsm_tm km_constant loaded cargo_kg_m absorption fsm_tm",
         WORKED_WITHOUT},
        {"P-TRIM-LCB", DROPPED, "deadweight", REFUSED_UNNAMED},
        {"P-TRIM-LCB", DROPPED,
         "lcg_initial_foap_m weights cargo_operations cargo target_even_keel_draught_m spaces "
         "spaces[].name spaces[].lcg_foap_m cargo_t constraint transfer_between[].name "
         "transfer_between[].lcg_foap_m required_trim_m requirement depth_of_water_m water_rd_final "
         "final_draught_even_keel_m deadweight[].fsm_tm days_on_passage daily_consumption "
         "daily_consumption[].t_per_day aft_draught_required_m trim_initial_m ship",
         WORKED_WITHOUT},
        {"P-TURN", DROPPED, "speed_kn heel_deg", REFUSED_UNNAMED},
        {"P-TURN", DROPPED, "draught_m turn_direction ship depth_of_water_m km_m beam_m", WORKED_WITHOUT},
        {"P-WALLSIDED", DROPPED,
         "box_length_m box_breadth_m box_depth_m draught_m kg_m angles_deg heel_deg heel_at rounding "
         "displacement_t km_m kb_m km_constant gm_m bm_m",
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
    // The table is built on the first call and the same object is handed back on later ones, so a
    // caller may keep the reference or pointers to rows without copying. It is const, so one check
    // cannot alter what another reads, and a change to the exemptions has to be made in the rows
    // above.
    return rows;
}

}  // namespace testsupport::generated
