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
        {"P-DOCK", DROPPED,
         "heel_deg fsm_tm km_note discharge weights weights[].name ballast_transferred_t aft_peak_kg_m fore_peak_kg_m "
         "aft_peak_inertia_m4 fore_peak_inertia_m4 trim_after_transfer_m required_trim_m transfer_between[].name "
         "km_at_ci_m gm_required_m",
         WORKED_WITHOUT},
        {"P-DOCK-MAXTRIM", DROPPED,
         "transfer_between[].name fsm_tm transfer.from transfer.to aft_peak_lcg_foap_m fore_peak_lcg_foap_m",
         WORKED_WITHOUT},
        {"P-GZ-CRIT", DROPPED, "consumed loaded", WORKED_WITHOUT},
        {"P-LIST-FSM", DROPPED,
         "weights operations fsm_tm flooded_deck ballast_tank_tcg_each_side_m max_list_deg heavy_unit_t breadth_m "
         "ballast_tank tanks from_tank to_tank deep_tank",
         WORKED_WITHOUT},
        {"P-MAXKG", DROPPED, "loaded[].fsm_tm on_board[].fsm_tm", WORKED_WITHOUT},
        {"P-SURVEY", DROPPED, "deductibles summer_displacement_t", WORKED_WITHOUT},
        {"P-TRIM-LCB", DROPPED, "deadweight", REFUSED_UNNAMED},
        {"P-TRIM-LCB", DROPPED,
         "lcg_initial_foap_m weights cargo_operations cargo target_even_keel_draught_m spaces spaces[].name "
         "spaces[].lcg_foap_m cargo_t constraint transfer_between[].name transfer_between[].lcg_foap_m "
         "required_trim_m requirement depth_of_water_m water_rd_final final_draught_even_keel_m deadweight[].fsm_tm "
         "days_on_passage daily_consumption daily_consumption[].t_per_day aft_draught_required_m trim_initial_m ship",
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
