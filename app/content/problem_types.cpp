/*
 * Keeps the facts about the problem types in one table and answers lookups from it. A row carries
 * its wording, its drawing, the input names it needs and the id whose mark it goes under, with
 * separate place numbers for ordering rows in lists. The functions below only read the table:
 * problem_type finds one row by id, placed gathers and sorts rows by a chosen place number,
 * MARK_ALIASES turns the borrowed marks into a list through placed, and mark_of resolves a single
 * id through problem_type. Table and alias list are built on first use, so no set-up call is
 * needed.
 */
#include "app/content/problem_types.h"

#include <algorithm>

namespace app {

// Content table: one row per problem type, data only.
const std::vector<ProblemType>& PROBLEM_TYPES()
{
    // C++20 wants designated initialisers in the order the fields are declared, so a new row must
    // keep the order used here: id, title, family, mark, borrowed_at, approach, approach_at,
    // errors, errors_at, drawing, section_at, hints, hint_at, needs. Fields left out take their
    // defaults. In the present rows a mark that differs from the id comes with a borrowed_at and
    // names a row standing under its own id, so one step reaches the final mark. Each kind of
    // place number is a series of its own without repeats, such as 1 to 20 for borrowed_at and 1
    // to 7 for errors_at.
    static const std::vector<ProblemType> types = {
        // Trim and draught
        {.id = "P-TRIM-LCB",
         .title = "Final draughts, LCB and LCG",
         .family = "Trim and draught",
         .mark = "P-TRIM-LCB",
         .approach =
             "You are asked where she floats after cargo is worked. Get the initial condition and its LCG, add every "
             "weight by moments about the after perpendicular, then read the book again at the new displacement and "
             "split the trim about the centre of flotation.",
         .approach_at = 1,
         .errors =
             {"Take moments about the after perpendicular throughout, with ONE sign convention: mixing levers \"foap\" "
              "with levers \"from midships\" loses the LCG.",
              "The third lookup: once the final displacement is known, go back into the book for MCTC, LCB, LCF and KM "
              "AT THAT DISPLACEMENT.",
              "A discharge is a NEGATIVE weight with a negative moment; subtract it a second time and you have added "
              "it back.",
              "The question's own LBP governs the split of the trim by LCF / LBP, even when the tables were drawn for "
              "ANOTHER length."},
         .errors_at = 1,
         .drawing = "profile",
         .hints = {{"final\\s+draughts?"},
                   {"draughts?\\s+(?:forward|F)\\s+and\\s+aft"},
                   {"change\\s+of\\s+trim"},
                   {"trim"}},
         .hint_at = 1,
         .needs = {"initial_displacement_t", "weights.w_t"}},
        {.id = "P-SURVEY",
         .title = "Draught survey and the light condition",
         .family = "Trim and draught",
         .mark = "P-SURVEY",
         .approach =
             "You are asked what she weighs. Correct the draughts for where the marks are, apply the trim and density "
             "corrections in order, and deduct everything aboard down to the light condition.",
         .approach_at = 6,
         .errors =
             {"Correct the draughts for where the marks are BEFORE entering the book: an uncorrected midship draught "
              "carries the hog or sag into the displacement.",
              "Apply the first and second trim corrections IN ORDER, and the density correction to the DISPLACEMENT, "
              "never to the draught.",
              "The light condition is what is LEFT once everything aboard, ballast, fuel, fresh water and stores, has "
              "been deducted."},
         .errors_at = 4,
         .drawing = "profile",
         .hints = {{"draught\\s+survey"}, {"draft\\s+survey"}},
         .hint_at = 7,
         .needs = {"draught_fwd_obs_m", "draught_aft_obs_m", "draught_mid_m"}},
        {.id = "P-DOCK",
         .title = "Dry docking and the virtual rise of G",
         .family = "Trim and draught",
         .mark = "P-DOCK",
         .approach =
             "You are asked the stability she has left at the worst moment of the docking. Find P from the trim to be "
             "taken out, then the virtual rise of G it causes, and subtract that from the GM she starts with.",
         .approach_at = 3,
         .errors =
             {"The lever of P is the LCF measured FROM THE AFTER PERPENDICULAR, not LBP minus LCF.",
              "KM is REFINED for the GM at the critical instant (P subtracted and the book re-entered at the reduced "
              "displacement), and held CONSTANT when the question asks for a required trim.",
              "P = MCTC x change of trim in CENTIMETRES / LCF: a trim in metres or a wrong lever spoils everything "
              "after it.",
              "The virtual rise of G is P x KM / W at the instant considered. Using the initial displacement where the "
              "refined rule applies overstates the remaining GM."},
         .errors_at = 3,
         .drawing = "dock",
         .hints = {{"dry\\s*dock"}, {"critical\\s+instant"}, {"keel\\s+blocks"}},
         .hint_at = 3,
         .needs = {"draught_fwd_m", "draught_aft_m", "kg_m"}},
        {.id = "P-DOCK-MAXTRIM",
         .title = "Dry docking: the maximum trim",
         .family = "Trim and draught",
         .mark = "P-DOCK",
         .borrowed_at = 1,
         .drawing = "dock",
         .needs = {"draught_fwd_m", "draught_aft_m", "kg_m", "gm_required_m"}},
        // List and the transverse problems
        {.id = "P-LIST-FSM",
         .title = "Angle of list with free surface",
         .family = "List and the transverse problems",
         .mark = "P-LIST-FSM",
         .approach =
             "You are asked the angle she lies at. Take transverse moments about the centreline, correct the KG for "
             "free surface to the fluid GM, then tan(list) = listing moment / (W x GM), and name the side.",
         .approach_at = 2,
         .errors =
             {"Free surface moment is i x RD of the liquid IN THE TANK, not of the sea outside.",
              "Divide the free surface moment by the FINAL displacement, every weight added first.",
              "A tank divided into n equal compartments has its free surface moment divided by n SQUARED, not by n.",
              "In a derrick problem the greatest list is not always at the outboard swing: work EVERY stage of the "
              "lift to find the critical instant."},
         .errors_at = 2,
         .drawing = "section",
         .section_at = 1,
         .hints = {{"angle\\s+of\\s+list"}, {"list", true}, {"heel"}, {"free\\s+surface"}},
         .hint_at = 2,
         .needs = {"displacement_t", "kg_m", "weights.w_t", "weights.kg_m"}},
        {.id = "P-FSE",
         .title = "Free surface effect on its own",
         .family = "List and the transverse problems",
         .mark = "P-FSE",
         .drawing = "section",
         .section_at = 10,
         .needs = {"displacement_t", "kg_m", "tank"}},
        {.id = "P-LIST-MAXGM",
         .title = "Minimum GM for a permitted list",
         .family = "List and the transverse problems",
         .mark = "P-LIST-FSM",
         .borrowed_at = 4,
         .drawing = "section",
         .section_at = 2,
         .needs = {"displacement_t", "operation", "max_list_deg", "derrick_head_kg_m", "weight_t", "quay_tcg_m",
                   "stow_kg_m"}},
        {.id = "P-LIST-LIMIT",
         .title = "The limiting weight for a permitted list",
         .family = "List and the transverse problems",
         .mark = "P-LIST-FSM",
         .borrowed_at = 5,
         .drawing = "section",
         .section_at = 3,
         .needs = {"displacement_t", "operation", "max_list_deg", "derrick_head_kg_m", "weight_t", "quay_tcg_m",
                   "stow_kg_m"}},
        {.id = "P-LIST-DERRICK",
         .title = "List during a derrick lift, and its cure",
         .family = "List and the transverse problems",
         .mark = "P-LIST-FSM",
         .borrowed_at = 6,
         .drawing = "section",
         .section_at = 4,
         .needs = {"displacement_t", "kg_m", "operation", "derrick_head_kg_m", "weight_t", "quay_tcg_m"}},
        {.id = "P-LIST-UPRIGHT",
         .title = "Cargo split between spaces to finish upright",
         .family = "List and the transverse problems",
         .mark = "P-LIST-FSM",
         .borrowed_at = 7,
         .drawing = "section",
         .section_at = 5,
         .needs = {"displacement_t", "kg_m", "initial_list_deg", "total_cargo_t", "offset_m"}},
        {.id = "P-LIST-DISTRIB",
         .title = "Distributing a parcel between two spaces",
         .family = "List and the transverse problems",
         .mark = "P-LIST-FSM",
         .borrowed_at = 8,
         .drawing = "section",
         .section_at = 6,
         .needs = {"displacement_t", "kg_m", "weights", "weights.w_t", "weights.kg_m", "weights.tcg_m"}},
        {.id = "P-LIST-TRANSFER",
         .title = "Ballast moved across to reduce a list",
         .family = "List and the transverse problems",
         .mark = "P-LIST-FSM",
         .borrowed_at = 9,
         .drawing = "section",
         .section_at = 7,
         .needs = {"displacement_t", "kg_m", "present_listing_moment_tm", "tank_centroid_from_cl_m"}},
        {.id = "P-LIST-MOMENT",
         .title = "Listing and righting moments",
         .family = "List and the transverse problems",
         .mark = "P-LIST-FSM",
         .borrowed_at = 10,
         .drawing = "section",
         .section_at = 8,
         .needs = {"displacement_t", "kg_m", "list_deg"}},
        {.id = "P-MAXLIST",
         .title = "The maximum list during the operation",
         .family = "List and the transverse problems",
         .mark = "P-LIST-FSM",
         .borrowed_at = 11,
         .drawing = "section",
         .section_at = 9,
         .needs = {"displacement_t", "operation", "max_list_deg", "derrick_head_kg_m", "weight_t", "quay_tcg_m",
                   "stow_kg_m"}},
        // Stability and the GZ curve
        {.id = "P-LOLL",
         .title = "Angle of loll and its correction",
         .family = "Stability and the GZ curve",
         .mark = "P-LOLL",
         .approach =
             "You are asked the angle an UNSTABLE ship comes to rest at. Find the negative GM and the BM, then tan "
             "squared(loll) = -2 GM / BM with G still on the centreline.",
         .approach_at = 4,
         .drawing = "section",
         .section_at = 11,
         .hints = {{"angle\\s+of\\s+loll"}, {"loll", true}},
         .hint_at = 4,
         .needs = {"displacement_t", "kg_m"}},
        {.id = "P-WALLSIDED",
         .title = "The wall sided formula for GZ",
         .family = "Stability and the GZ curve",
         .mark = "P-GZ-CRIT",
         .borrowed_at = 12,
         .drawing = "section",
         .section_at = 12,
         .needs = {"box_length_m", "box_breadth_m", "draught_m", "kg_m"}},
        {.id = "P-GZ-CRIT",
         .title = "The GZ curve against the IMO criteria",
         .family = "Stability and the GZ curve",
         .mark = "P-GZ-CRIT",
         .approach =
             "You are asked whether she meets the stability criteria. Take the levers from KN with the KG correction, "
             "work the areas in metre-radians, and set each figure against its criterion with the margin.",
         .approach_at = 5,
         .drawing = "curve",
         .section_at = 25,
         .hints = {{"GZ\\s+curve"}, {"righting\\s+lever"}, {"statical\\s+stability"}},
         .hint_at = 5,
         .needs = {"displacement_t", "kg_m"}},
        {.id = "P-GZ-STAGES",
         .title = "Stages of the GZ curve",
         .family = "Stability and the GZ curve",
         .mark = "P-GZ-CRIT",
         .borrowed_at = 13,
         .drawing = "curve",
         .needs = {"gm_m"}},
        {.id = "P-GZ-SKETCH",
         .title = "Sketching the GZ curve",
         .family = "Stability and the GZ curve",
         .mark = "P-GZ-CRIT",
         .borrowed_at = 14,
         .drawing = "shape",
         .needs = {"scenario"}},
        {.id = "P-MAXKG",
         .title = "Maximum permissible KG",
         .family = "Stability and the GZ curve",
         .mark = "P-KG-MOMENTS",
         .borrowed_at = 15,
         .approach =
             "You are asked whether she is inside the limit. Read the maximum permissible KG at her displacement and "
             "set her fluid KG against it, not the solid one.",
         .approach_at = 12,
         .errors =
             {"The maximum KG curve is entered at the displacement and gives a FLUID KG, to be compared with her fluid "
              "KG, not the solid one.",
              "Where the limit is a minimum GM, KG max = KM minus the GM required, BOTH at the same displacement."},
         .errors_at = 7,
         .drawing = "bars",
         .section_at = 16,
         .needs = {"displacement_t", "kg_m", "loaded.kg_m", "loaded.w_t"}},
        {.id = "P-KG-MOMENTS",
         .title = "KG by moments about the keel",
         .family = "Stability and the GZ curve",
         .mark = "P-KG-MOMENTS",
         .drawing = "section",
         .section_at = 13,
         .needs = {"displacement_t", "kg_m", "loaded.kg_m", "loaded.w_t", "discharged.kg_m", "discharged.w_t"}},
        {.id = "P-KG-GM",
         .title = "KG from a stated GM",
         .family = "Stability and the GZ curve",
         .mark = "P-KG-MOMENTS",
         .borrowed_at = 16,
         .drawing = "section",
         .section_at = 14,
         .needs = {"displacement_t", "kg_m", "cargo_kg_m", "required_gm_m"}},
        {.id = "P-KG-SOLVE-X",
         .title = "Solving for an unknown weight",
         .family = "Stability and the GZ curve",
         .mark = "P-KG-MOMENTS",
         .borrowed_at = 17,
         .drawing = "section",
         .section_at = 15,
         .needs = {"displacement_t", "kg_m", "deck_cargo_kg_m", "required_arrival_gm_m"}},
        {.id = "P-INCLINE",
         .title = "The inclining experiment",
         .family = "Stability and the GZ curve",
         .mark = "P-INCLINE",
         .approach =
             "You are asked her lightship figures. The pendulum gives the GM at the displacement as inclined, not at "
             "the lightship displacement; the KG follows once the free surface is taken out.",
         .approach_at = 7,
         .errors =
             {"The GM the pendulum gives is at the displacement AS INCLINED, not at the lightship displacement.",
              "Correct for free surface AS THE TANKS WERE during the experiment, then take the SOLID KG.",
              "State the conditions of the experiment: upright and free of the quay, moorings slack, no free surfaces "
              "beyond those recorded, still water and no wind, weights and distances verified, and only essential "
              "people aboard, at known places."},
         .errors_at = 5,
         .drawing = "section",
         .section_at = 17,
         .hints = {{"inclining\\s+experiment"}, {"pendulum"}},
         .hint_at = 8,
         .needs = {"displacement_t", "incl_weight_t", "shift_m", "pendulum_length_m", "deflection_m", "items.w_t",
                   "to_be_fitted.w_t"}},
        {.id = "P-TIMBER",
         .title = "Timber deck cargo",
         .family = "Stability and the GZ curve",
         .mark = "P-TIMBER",
         .drawing = "section",
         .section_at = 18,
         .needs = {"displacement_t", "kg_m", "consumed_kg_m", "timber_kg_m", "required_gm_m"}},
        {.id = "P-ROLL-RO",
         .title = "Water on a vehicle deck",
         .family = "Stability and the GZ curve",
         .mark = "P-ROLL-RO",
         .drawing = "section",
         .section_at = 19,
         .needs = {"displacement_t", "kg_m", "deck", "deck.length_m", "deck.width_m", "deck.depth_of_water_m",
                   "deck.height_above_keel_m"}},
        // Bilging and damage
        {.id = "P-BILGE-MID",
         .title = "Bilging a midship compartment",
         .family = "Bilging and damage",
         .mark = "P-BILGE-MID",
         .approach =
             "You are asked how much deeper she floats. Treat the space as lost buoyancy: displacement and KG are "
             "unchanged, and the intact waterplane does the work.",
         .approach_at = 10,
         .drawing = "bilge",
         .hints = {{"bilg"}, {"compartment\\s+(?:is\\s+)?(?:bilged|flooded)"}},
         .hint_at = 6,
         .needs = {"length_m", "breadth_m", "draught_m", "compartment"}},
        {.id = "P-BILGE-END",
         .title = "Bilging an end compartment",
         .family = "Bilging and damage",
         .mark = "P-BILGE-END",
         .approach =
             "You are asked the new draughts. The breached space is at one end, so the centre of flotation moves: find "
             "the sinkage, then the trim about the new centre of flotation.",
         .approach_at = 11,
         .drawing = "bilge",
         .needs = {"length_m", "breadth_m", "draught_m", "compartment"}},
        {.id = "P-BILGE-SIDE",
         .title = "Bilging a side compartment",
         .family = "Bilging and damage",
         .mark = "P-BILGE-MID",
         .borrowed_at = 2,
         .drawing = "bilge",
         .needs = {"length_m", "breadth_m", "draught_m", "compartment"}},
        {.id = "P-BILGE-FLAT",
         .title = "Bilging to a watertight flat",
         .family = "Bilging and damage",
         .mark = "P-BILGE-END",
         .borrowed_at = 3,
         .drawing = "bilge",
         .needs = {"length_m", "breadth_m", "draught_m", "compartment"}},
        {.id = "P-PERMEABILITY",
         .title = "Permeability",
         .family = "Bilging and damage",
         .mark = "P-PERMEABILITY",
         .drawing = "bilge",
         .needs = {"length_m", "breadth_m", "draught_m", "compartment"}},
        // Grain, wind and turning
        {.id = "P-GRAIN-GHM",
         .title = "Grain by the heeling moment table",
         .family = "Grain, wind and turning",
         .mark = "P-GRAIN-GHM",
         .drawing = "bars",
         .section_at = 21,
         .needs = {"initial_displacement_t", "initial_kg_m", "sf_m3_per_t"}},
        {.id = "P-GRAIN-KN",
         .title = "Grain by the KN tables and residual area",
         .family = "Grain, wind and turning",
         .mark = "P-GRAIN-GHM",
         .borrowed_at = 18,
         .drawing = "section",
         .section_at = 22,
         .needs = {"initial_displacement_t", "initial_kg_m", "sf_m3_per_t"}},
        {.id = "P-WIND",
         .title = "Beam wind against the righting curve",
         .family = "Grain, wind and turning",
         .mark = "P-WIND",
         .drawing = "curve",
         .section_at = 23,
         .needs = {"displacement_t", "kg_m"}},
        {.id = "P-WIND-IMO",
         .title = "The severe wind and rolling criterion",
         .family = "Grain, wind and turning",
         .mark = "P-WIND",
         .borrowed_at = 19,
         .drawing = "wind",
         .section_at = 24,
         .needs = {"displacement_t", "draught_moulded_m", "km_m", "kg_solid_m", "breadth_moulded_m",
                   "bilge_keel_area_m2", "waterline_length_m", "projected_lateral_area_m2", "zcg_lateral_area_m"}},
        {.id = "P-TURN",
         .title = "Heel when turning",
         .family = "Grain, wind and turning",
         .mark = "P-TURN",
         .approach =
             "You are asked how far she heels in the turn. State which lever you are using, BG = KG - KB or KG - d/2, "
             "because the two editions of the formula sheet differ and both are marked.",
         .approach_at = 13,
         .drawing = "section",
         .section_at = 20,
         .needs = {"draught_m", "kg_m", "speed_kn", "radius_m"}},
        {.id = "P-AIRDRAFT",
         .title = "Air draught under a fixed span",
         .family = "Grain, wind and turning",
         .mark = "P-AIRDRAFT",
         .approach =
             "You are asked whether she passes under. Find the height of her highest point above the waterline as she "
             "lies, hold it against what is permitted, and work the change of draught that closes the gap.",
         .approach_at = 8,
         .errors =
             {"Air draught runs from the WATERLINE to the highest point, so it GROWS as she rises: ballasting her down "
              "reduces it.",
              "Trimmed, work the draught AT THE MAST, not the mean draught.",
              "Allow for the height of the TIDE at the time of passage."},
         .errors_at = 6,
         .drawing = "airdraught",
         .needs = {"draught_fwd_m", "draught_aft_m"}},
        // Strength and calculation
        {.id = "P-STRENGTH",
         .title = "Shear force and bending moment",
         .family = "Strength and calculation",
         .mark = "P-STRENGTH",
         .drawing = "stress",
         .needs = {"length_m", "lightship_t"}},
        {.id = "P-STRESS-CURVES",
         .title = "The load, shear force and bending moment curves",
         .family = "Strength and calculation",
         .mark = "P-STRENGTH",
         .borrowed_at = 20,
         .drawing = "stress",
         .needs = {"length_m", "lightship_t"}},
        {.id = "P-SIMPSON",
         .title = "Simpson's rules",
         .family = "Strength and calculation",
         .mark = "P-SIMPSON",
         .approach =
             "You are asked an area under a curve. Use an odd number of evenly spaced ordinates, put the spacing in "
             "radians (h = degrees / 57.3), and apply the multipliers 1, 4, 2, 4, 1.",
         .approach_at = 9,
         .drawing = "curve",
         .needs = {"ordinates_m"}},

    };
    // The reference stays good until the program shuts down, because the table is a function-local
    // static, built once on the first call even if several threads arrive together. Being const,
    // the vector never grows or moves its rows, and that is what lets the functions below hand out
    // bare pointers into it. Making the table a plain local, or letting rows be added at run time,
    // would leave such pointers dangling.
    return types;
}

// Scans the table from the top and returns the first row with this id, or null when there is none,
// so a caller must test the result as mark_of does. The row belongs to the table and must not be
// deleted. If two rows shared an id, only the upper one could be found here while placed could
// still list both, so ids have to stay unique.
const ProblemType* problem_type(std::string_view problem_id)
{
    // The loop variable has to be a reference. The address returned from the loop is then that of
    // the row inside the static table; with a copy it would point at a local that is gone once the
    // function returns.
    for (const ProblemType& type : PROBLEM_TYPES()) {
        // The whole id has to match, letter case included. "P-DOCK" finds the P-DOCK row and never
        // P-DOCK-MAXTRIM, though one is the beginning of the other, while "p-dock" or an id with a
        // trailing blank finds nothing.
        if (problem_id == type.id) {
            return &type;
        }
    }
    // An unknown id is an ordinary outcome rather than an error: nothing is thrown, and the caller
    // chooses the fallback.
    return nullptr;
}

// Takes a pointer to member so that one function serves any int place field of a row. The caller
// names the field, as in placed(&ProblemType::borrowed_at), and that same field both picks the
// rows and orders them. Each call walks the table and sorts afresh, so a list that is wanted often
// is better kept, as MARK_ALIASES keeps its own.
std::vector<const ProblemType*> placed(int ProblemType::*place)
{
    std::vector<const ProblemType*> rows;
    for (const ProblemType& type : PROBLEM_TYPES()) {
        // Zero or less means the row has no place in this list, so numbering has to start at 1: a
        // row numbered 0 would drop out silently. The test looks at the chosen field alone, which
        // lets a row appear in one list and be absent from another. P-TURN, for example, has an
        // approach_at of 13 but sets no errors_at.
        if (type.*place > 0) {
            // Only the address is stored, so the long texts of a row are not copied and the sort
            // below moves nothing but pointers.
            rows.push_back(&type);
        }
    }
    // Table order and place order differ. For borrowed_at the rows are gathered as P-DOCK-MAXTRIM
    // (1), P-LIST-MAXGM (4) and onwards, with P-BILGE-SIDE (2) and P-BILGE-FLAT (3) met much
    // later; the sort brings those two up to second and third. Gaps in the numbers do no harm,
    // since only their order counts. Stability settles ties by table order: a new row numbered 4
    // and written below P-LIST-MAXGM would follow it directly, ahead of 5, with nothing
    // renumbered. The comparison must stay a strict <, because <= would break the ordering the
    // sort relies on.
    std::stable_sort(rows.begin(), rows.end(),
                     [place](const ProblemType* a, const ProblemType* b) { return a->*place < b->*place; });
    // The caller owns the vector but not the rows it points to. No entry is null, and the vector
    // is empty when no row has a positive number in the chosen field.
    return rows;
}

// Pairs each type that borrows a mark with the id it borrows from, in borrowed_at order. The pairs
// are derived from the rows, so an alias is added or changed in the table above and nowhere else.
// Only borrowed_at decides what is listed, and it is not checked against mark. A row with
// another's mark but no positive borrowed_at would be missing here although mark_of still resolved
// it, and a row with a borrowed_at under its own mark would be listed as an alias of itself.
const std::vector<MarkAlias>& MARK_ALIASES()
{
    // The lambda is called on the spot so that a const vector can be filled by a loop, once, and
    // then kept. Its run reaches PROBLEM_TYPES through placed, so the table is finished before
    // this list is and, statics being destroyed in reverse order, outlives it at shutdown.
    // PROBLEM_TYPES must not come to call this function in turn, since re-entering the
    // initialisation of a static is undefined behaviour.
    static const std::vector<MarkAlias> aliases = [] {
        std::vector<MarkAlias> out;
        // The loop keeps the temporary vector from placed alive until it ends. With the present
        // rows it yields twenty pairs, starting with P-DOCK-MAXTRIM to P-DOCK, P-BILGE-SIDE to
        // P-BILGE-MID, P-BILGE-FLAT to P-BILGE-END and P-LIST-MAXGM to P-LIST-FSM.
        for (const ProblemType* type : placed(&ProblemType::borrowed_at)) {
            out.push_back({type->id, type->mark});
        }
        return out;
    }();
    return aliases;
}

// Resolves an id to its mark by reading the row directly, without going through MARK_ALIASES.
// P-BILGE-SIDE gives P-BILGE-MID, P-TURN gives P-TURN, and an id not in the table comes back
// unchanged, so the result can be used without a test. It takes one step only and does not look up
// the mark it finds, so a row must name the final mark and not another borrower.
std::string_view mark_of(std::string_view problem_id)
{
    const ProblemType* type = problem_type(problem_id);
    // The two outcomes have different lifetimes. A mark found in the table lasts as long as the
    // table, but for an unknown id the result is a view of the caller's own characters, so it must
    // not be kept beyond the string that was passed in. The null test has to come before the mark
    // is read.
    return type == nullptr ? problem_id : std::string_view(type->mark);
}

}  // namespace app
