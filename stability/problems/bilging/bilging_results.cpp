// Bilging: the volume of lost buoyancy alone (the box not fully described),
// the intact double-bottom tank filled from the sea (added weight), the
// lettered cases, and the results mapping with its alias names.

#include "stability/problems/bilging/bilging_solver.h"

#include "stability/errors.h"
#include "stability/figures/bilging.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/results.h"
#include "stability/ship/ship.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

namespace stability::problems::bilging {
namespace {

using results::Alias;

// An intact double-bottom tank filled from the sea: the box and her KG, and
// the tank's length and height (its breadth is the box's unless stated).
constexpr given::Need BALLAST_NEEDS[] = {{{&figures::bilging_length}},
                                         {{&figures::bilging_breadth}},
                                         {{&figures::bilging_draught}},
                                         {{&figures::bilging_kg}}};
// The box's own figures are required of the question's mapping. The KG matters as much as the
// dimensions, because the three ballast stages read it without a test of their own.
constexpr given::Route BALLAST = {"the filling of a double bottom tank", BALLAST_NEEDS};
constexpr given::Need DB_TANK_NEEDS[] = {{{&figures::bilging_tank_length}}, {{&figures::bilging_tank_height}}};
// Required of the tank's own mapping, not of the question's, so a length stated for the box cannot
// stand in for the tank's.
constexpr given::Route DB_TANK = {"the filling of a double bottom tank", DB_TANK_NEEDS};

// Lettered cases: each sinks the box's waterplane from a draught.
constexpr given::Need CASE_BOX_NEEDS[] = {{{&figures::bilging_length}}, {{&figures::bilging_breadth}}};
constexpr given::Route CASE_BOX = {"the sinkage of each lettered case", CASE_BOX_NEEDS};
// Kept apart from CASE_BOX because a case may state its own draught; the need is raised case by
// case, after the question's draught has been tried as the fallback.
constexpr given::Need CASE_DRAUGHT_NEEDS[] = {{{&figures::bilging_draught}}};
constexpr given::Route CASE_DRAUGHT = {"the sinkage of each lettered case", CASE_DRAUGHT_NEEDS};
constexpr given::Need CASE_SPACE_NEEDS[] = {{{&figures::bilging_space, &figures::bilging_space_length_stated}}};
// One need with two rows: either a mapping for the space or a length of it meets the need. It is
// raised when no lettered case yields a compartment.
constexpr given::Route CASE_SPACE = {"the sinkage of each lettered case", CASE_SPACE_NEEDS};

// Pairs each result name with the further names under which the same figure is published. Initial
// and final volume share one figure, as do the displacements, because lost buoyancy leaves the
// ship's weight unchanged; the change of KM likewise serves for the change of GM, the KG being
// unchanged. A name whose meaning turns on where the space lies belongs in kind_aliases() instead.
const std::vector<Alias>& output_aliases()
{
    // Built on the first call and kept for the life of the program, so returning a reference is
    // sound.
    static const std::vector<Alias> ALIASES = {
        {"volume_m3",
         {"volume_of_displacement_m3", "underwater_volume_m3", "uw_volume_m3", "volume_initial_m3", "volume_final_m3",
          "volume_displacement_m3"}},
        {"displacement_t", {"displacement_final_t", "displacement_initial_t"}},
        {"solid_factor_m3_per_t", {"solid_factor"}},
        {"effective_length_m", {"effective_length_lost_m", "effective_length_removed_m", "length_lost_m"}},
        {"intact_length_m", {"effective_waterplane_length_m", "intact_waterplane_length_m"}},
        {"lost_waterplane_area_m2", {"waterplane_area_lost_m2", "area_lost_m2"}},
        {"intact_waterplane_area_m2",
         {"intact_waterplane_m2", "intact_wpa_m2", "waterplane_area_m2", "waterplane_area_intact_m2"}},
        {"lost_volume_m3",
         {"lost_buoyancy_m3", "volume_lost_m3", "volume_of_lost_buoyancy_m3", "volume_lost_buoyancy_m3",
          "lost_buoyancy_volume_m3"}},
        {"lost_buoyancy_t", {"weight_of_lost_buoyancy_t", "lost_buoyancy_weight_t"}},
        {"sinkage_m", {"parallel_sinkage_m", "bodily_sinkage_m"}},
        {"draught_final_m",
         {"final_draught_m", "draught_bilged_m", "bilged_draught_m", "new_draught_m", "draught_mean_final_m",
          "bilged_mean_draught_m", "mean_draught_bilged_m", "draught_mean_m", "draught_mean_new_m",
          "new_mean_draught_m", "level_draught_m", "draught_new_m", "tmd_final_m"}},
        {"balance_m3", {"remaining_m3"}},
        {"kb_initial_m", {"kb1_m", "kb_old_m", "kb_intact_m"}},
        {"bm_initial_m", {"bm1_m", "bm_old_m", "bm_intact_m", "bm_t_old_m"}},
        {"km_initial_m", {"km1_m", "km_old_m", "km_intact_m", "km_t_old_m"}},
        {"gm_initial_m", {"gm1_m", "gm_old_m", "gm_intact_m"}},
        {"kb_m", {"kb2_m", "kb_final_m", "kb_bilged_m", "kb_new_m"}},
        {"bm_m", {"bm2_m", "bm_final_m", "bm_bilged_m", "bm_new_m", "bm_t_new_m"}},
        {"km_m", {"km2_m", "km_final_m", "km_bilged_m", "km_new_m", "km_t_new_m"}},
        {"gm_m", {"gm2_m", "gm_final_m", "gm_bilged_m", "gm_new_m"}},
        {"change_in_gm_m", {"gm_change_m", "change_of_gm_m", "change_in_km_m"}},
        {"second_moment_bilged_m4", {"i_t_bilged_m4", "inertia_bilged_m4"}},
        {"theta_deck_edge_deg", {"theta_de_deg", "deck_edge_immersion_deg"}},
        {"compartment_centre_from_aft_m", {"compartment_centroid_foap_m"}},
        {"lcf_initial_from_aft_m", {"lcf_initial_foap_m"}},
        {"lcf_final_from_aft_m",
         {"lcf_foap_m", "lcf_final_foap_m", "lcf_from_ap_m", "new_lcf_foap_m", "lcf_bilged_foap_m"}},
        {"trimming_lever_m", {"lever_m", "trim_lever_m", "lever_from_cf_m", "trimming_arm_m"}},
        {"trimming_moment_tm", {"trim_moment_tm"}},
        {"bb1_longitudinal_m", {"bb_shift_m", "bg_longitudinal_m", "lcb_shift_m"}},
        {"lcb_final_from_aft_m", {"lcb_bilged_foap_m", "lcb_final_foap_m"}},
        {"bml_m", {"bm_l_m"}},
        {"kml_m", {"km_l_m"}},
        {"gml_m", {"gm_l_m"}},
        {"mctc_tm_per_cm", {"mctc_tmcm", "mctc_final_tm_per_cm"}},
        {"mctc_dock_tm_per_cm", {"mctc_dw_tm_per_cm", "mctc_dock_water_tm_per_cm"}},
        {"change_of_trim_cm", {"cot_cm", "trim_cm"}},
        {"change_of_trim_m", {"trim_m", "cot_m"}},
        {"trim_direction", {"change_of_trim_direction"}},
        {"change_aft_m", {"trim_aft_m"}},
        {"change_fwd_m", {"trim_fwd_m"}},
        {"draught_fwd_final_m", {"draught_fwd_m", "draught_forward_m"}},
        {"draught_aft_final_m", {"draught_aft_m"}},
        {"i_about_side_m4", {"i_about_bilged_side_m4", "inertia_about_side_m4"}},
        {"i_about_centreline_m4",
         {"inertia_about_cl_m4", "second_moment_about_cl_m4", "i_about_cl_m4"}},
        {"i_about_centroid_m4",
         {"i_about_new_centroid_m4", "inertia_about_centroid_m4", "inertia_about_new_centroid_m4",
          "second_moment_about_centroid_m4", "second_moment_about_new_centroid_m4"}},
        {"list_deg", {"angle_of_heel_deg", "heel_deg", "angle_of_list_deg"}},
        {"list_side", {"heel_side"}},
        {"heeled_draught_m", {"draught_heeled_m"}},
        {"clearance_m", {"underkeel_clearance_m"}},
    };
    return ALIASES;
}

/// Aliases that depend on the kind of compartment.
struct KindAlias {
    Alias alias;
    // Values of Compartment::kind for which the alias holds, compared as exact text; a new kind
    // must be added here to receive the names.
    std::vector<std::string_view> kinds;
};

// The name bb1_m has two meanings, which is why it cannot stand in the common table. For an end
// compartment it is another name for the longitudinal shift; for a side compartment it is a result
// in its own right, with further names of its own. A midship space matches neither row.
const std::vector<KindAlias>& kind_aliases()
{
    static const std::vector<KindAlias> ALIASES = {
        {{"bb1_longitudinal_m", {"bb1_m"}}, {"forward", "aft"}},
        {{"bb1_m", {"waterplane_centroid_shift_m", "waterplane_centroid_off_cl_m", "bb_h_m", "bbh_m"}}, {"side"}},
    };
    return ALIASES;
}

// Fills one row for a Moments sum. The free surface moment defaults to zero, which suits the ship
// herself and a full tank; the slack stage passes one.
Weight weight(const std::string& name, double w_t, double kg_m, const std::string& group, double fsm_tm = 0.0)
{
    Weight item;
    item.name = name;
    item.w_t = w_t;
    item.kg_m = kg_m;
    item.group = group;
    item.fsm_tm = fsm_tm;
    return item;
}

// KM of a box from KB = d/2 and BM = B^2/(12 d). At a draught of 4 m and a breadth of 10 m this is
// 2 + 100/48 = 4.0833 m. The draught must not be zero, since it divides.
double box_km(double draught, double B)
{
    return draught / 2.0 + B * B / (12.0 * draught);
}

}  // namespace

// ---------------------------------------------------------------------------
// Lost volume only (the box not fully described)

void BilgingSolver::stage_lost()
{
    Stage& s = open("lost", "Volume of lost buoyancy",
                    "lost volume = mu x l x b x (depth of the space below the waterline)");
    // The compartment and the draught are both read without a test in this stage, so the caller
    // must have established them first.
    const Compartment& c = *question.bilged;
    // The two missing dimensions are tested separately, so a question that lacks both gets both
    // notes.
    if (!question.length_m) {
        s.note("The ship's length (length_m) is not stated, so the sinkage cannot be found; only the volume of lost "
               "buoyancy is worked.");
    }
    if (!question.breadth_m) {
        s.note("The box's breadth (breadth_m) is not stated, so the sinkage cannot be found; only the volume of lost "
               "buoyancy is worked.");
    }
    const double b = c.breadth(question.breadth_m.value_or(0.0));
    // Buoyancy is lost no higher than the waterline, and no higher than the flat that caps the
    // space. With a draught of 5 m and a flat at 3 m, the lost volume is reckoned to 3 m.
    const double top = c.top_m ? std::min(*question.draught_m, *c.top_m) : *question.draught_m;
    // A floor above the waterline loses nothing, where the bare formula would give a negative
    // volume. Otherwise, with mu 0.6, a space 10 m x 12 m, a floor at 1 m and a top at 4 m, the
    // loss is 0.6 x 10 x 12 x 3 = 216 m3.
    const double lost = top < c.floor_m ? 0.0 : c.mu() * c.length_m * b * (top - c.floor_m);
    // The volume that multiplies mu governs how finely mu must be printed: over 360 m3, a rounding
    // of 0.005 in mu moves the product by 1.8 m3, far more than the two decimals of the answer.
    const int mu_decimals = factor_decimals(c.length_m * b * (top - c.floor_m), 2);
    // The function works the product again from figures as printed, to be compared with the exact
    // loss at two decimals. It must keep the same formula, operands and decimals as the text of
    // the line below, or the printed working and its answer can part.
    const Shown lost_terms = shown_for(
        [&](const Shown& p) {
            return top < c.floor_m ? 0.0 : p(c.mu(), mu_decimals) * c.length_m * b * (p(top, 3) - c.floor_m);
        },
        lost, 2);
    s.line("Lost volume",
           lost_terms.text(c.mu(), mu_decimals) + " x " + gen(c.length_m) + " x " +
               gen(b) + " x (" + lost_terms.text(top, 3) + " - " + gen(c.floor_m) +
               ")",
           fix(lost, 2) + " m3");
    // The unrounded volume is stored; rounding belongs to the printed line alone.
    results::put(out, "lost_volume_m3", lost);
    results::put(out, "lost_buoyancy_t", lost * water_rd);
    programme = "lost volume only";
}

// ---------------------------------------------------------------------------
// Intact double-bottom tank: added weight

void BilgingSolver::programme_ballast()
{
    programme = "intact tank filled (added weight)";
    // This must come before the stages, which read the KG without testing that it is there.
    given::require(question.given_map, BALLAST);
    // The tank is read and checked before the first ballast stage is opened, so an impossible tank
    // is refused before any of its working is begun.
    const BallastTank tank = ballast_tank();
    stage_ballast_as_is();
    stage_ballast_full(tank);
    if (question.ullage_m) {
        stage_ballast_slack(tank);
    } else {
        // The note lands on the stage opened last, which here is the full tank's, so this must
        // follow stage_ballast_full.
        working.stages().back().note("No ullage (ullage_m) is stated, so the tank is not worked slack.");
    }
}

BilgingSolver::BallastTank BilgingSolver::ballast_tank() const
{
    const Json& tank = *question.tank;
    const auto l = given::num(tank, figures::bilging_tank_length);
    const auto h = given::num(tank, figures::bilging_tank_height);
    // The length and height are read above but not used until this check has passed. The refusal
    // names the tank by the key the question used, falling back to "db_tank".
    given::require(tank, DB_TANK, given::key_of(question.given_map, figures::bilging_db_tank).value_or("db_tank"));
    auto bt = given::num(tank, figures::bilging_space_breadth);
    // The full-breadth flag wins even over a breadth that is stated; without either, the tank
    // takes the box's breadth.
    if (!bt || is_set(tank, figures::bilging_tank_full_breadth)) {
        bt = breadth_m;
    }
    auto liquid = given::num(tank, figures::bilging_tank_liquid_rd);
    // A stated zero counts as not stated, and the tank is then filled with the water the box
    // floats in. The later test on the density therefore has negative values alone to catch.
    if (!liquid || *liquid == 0.0) {
        liquid = water_rd;
    }
    if (*l <= 0.0 || *h <= 0.0 || *bt <= 0.0) {
        throw ValueError("the double bottom tank's length, breadth and height must all be above zero");
    }
    // The small allowance lets a tank exactly as long or as broad as the box pass when the two
    // figures differ by floating-point rounding.
    if (*l > length_m + 1e-9 || *bt > breadth_m + 1e-9) {
        throw ValueError("the double bottom tank (" + gen(*l) + " m x " + gen(*bt) +
                         " m) does not fit inside the box (" + gen(length_m) + " m x " + gen(breadth_m) + " m)");
    }
    if (*liquid < 0.0) {
        throw ValueError("a liquid relative density of " + gen(*liquid) + " is not possible; it must be above zero");
    }
    // An ullage equal to the height is refused along with larger ones: no liquid would be left,
    // yet the free surface moment, which does not depend on depth, would still be charged.
    if (question.ullage_m && (*question.ullage_m < 0.0 || *question.ullage_m >= *h)) {
        throw ValueError("an ullage of " + gen(*question.ullage_m) + " m does not lie within the tank's height of " +
                         gen(*h) + " m");
    }
    // The order is length, breadth, height, liquid density. All four are plain doubles, so a swap
    // would compile without complaint.
    return {*l, *bt, *h, *liquid};
}

void BilgingSolver::stage_ballast_as_is()
{
    // (a) As she floats.
    Stage& as = open("as_is", "(a) As she floats", "W = L B d rho;  KM = d/2 + B^2/(12 d);  GM = KM - KG");
    // Required by programme_ballast before this stage runs.
    const double kg = *question.kg_m;
    const double W0 = displacement_t;
    // A box 100 m x 10 m at 4 m in water of 1.025 displaces 4100 t and has a KM of 4.0833 m; with
    // a KG of 3 m her GM is 1.0833 m. The later ballast examples carry on from this ship.
    const double km0 = box_km(draught_m, breadth_m);
    const double gm0 = km0 - kg;
    as.line("W", gen(length_m) + " x " + gen(breadth_m) + " x " + fix(draught_m, 3) + " x " + fix(water_rd, 3),
            fix(W0, 1) + " t");
    as.line("KM = d/2 + B^2/(12 d)",
            fix(draught_m, 3) + "/2 + " + gen(breadth_m) + "^2/(12 x " + fix(draught_m, 3) + ")", fix(km0, 4) + " m");
    as.line("GM = KM - KG", fix(km0, 4) + " - " + fix(kg, 3), fix(gm0, 4) + " m");
    // The suffixes _a, _b and _c keep the three conditions apart in the results, so one does not
    // overwrite another.
    results::put(out, "displacement_a_t", W0);
    results::put(out, "km_a_m", km0);
    results::put(out, "gm_a_m", gm0);
    results::put(out, "kg_a_m", kg);
}

void BilgingSolver::stage_ballast_full(const BallastTank& tank)
{
    const double kg = *question.kg_m;
    const double W0 = displacement_t;
    const double rd = tank.liquid_rd;
    const double b = tank.breadth_m;
    const double l = tank.length_m;
    const double h = tank.height_m;

    // (b) The tank full: no free surface.
    Stage& full = open("full", "(b) The tank filled from the sea",
                       "w = l b h rho (a full tank has no free surface);  new draught = W / (L B rho);  KG by moments "
                       "about the keel");
    full.note("The tank is intact and open only to the pump: this is ADDED WEIGHT, not lost buoyancy. The word "
              "'flooded' does not decide the method; whether the space is open to the sea does.");
    // A tank 20 m x 10 m x 1.5 m of water at 1.025 holds 307.5 t.
    const double w_full = l * b * h * rd;
    Moments mb;
    // The ballast's centre is put at half the tank's height above the keel, which takes the tank
    // to stand on the keel.
    mb.add(weight("Ship as she floats", W0, kg, "initial"), weight("Ballast, tank full", w_full, h / 2.0, "ballast"));
    const double Wb = mb.weight_t();
    // The waterplane of a box is the same at every draught, so the draught follows directly from
    // the weight: (4100 + 307.5) / (1000 x 1.025) = 4.3 m.
    const double db = Wb / (whole_waterplane_m2 * water_rd);
    const double kmb = box_km(db, breadth_m);
    // Moments about the keel: (4100 x 3 + 307.5 x 0.75) / 4407.5 = 2.8430 m. With a KM of 4.0880 m
    // at the new draught, the GM comes to 1.2450 m.
    const double kgb = *mb.kg_solid_m();
    const double gmb = kmb - kgb;
    full.line("Ballast w = l b h rho", gen(l) + " x " + gen(b) + " x " + gen(h) + " x " + fix(rd, 3),
              fix(w_full, 2) + " t");
    full.line("W = W0 + w", fix(W0, 1) + " + " + fix(w_full, 2), fix(Wb, 2) + " t");
    full.line("New draught = W / (L B rho)",
              fix(Wb, 2) + " / (" + fix(whole_waterplane_m2, 1) + " x " + fix(water_rd, 3) + ")", fix(db, 4) + " m");
    full.line("KM at the new draught", fix(db, 4) + "/2 + " + gen(breadth_m) + "^2/(12 x " + fix(db, 4) + ")",
              fix(kmb, 4) + " m");
    full.line("KG = sum(w Kg) / W",
              "(" + fix(W0, 1) + " x " + fix(kg, 3) + " + " + fix(w_full, 2) + " x " + gen(h / 2.0) + ") / " +
                  fix(Wb, 2),
              fix(kgb, 4) + " m");
    // Two figures rounded separately can disagree with their rounded difference: 1.00004 - 0.50006
    // would print as 1.0000 - 0.5001 beside an answer of 0.5000. The subtraction is therefore
    // handed over as a function of the printed figures, and the operands and the result are both
    // taken from what comes back.
    const PrintedLine difference = printed_line([&](const Shown& p) { return p(kmb, 4) - p(kgb, 4); }, gmb, 4);
    full.line("GM = KM - KG", difference.operands.text(kmb, 4) + " - " + difference.operands.text(kgb, 4),
              difference.result + " m");
    // The same Moments object supplies the rows and the totals, so the table agrees with the
    // weight and KG worked above.
    full.table = Json{{"rows", mb.rows()}, {"totals", mb.totals()}};
    results::put(out, "ballast_full_t", w_full);
    results::put(out, "displacement_b_t", Wb);
    results::put(out, "draught_b_m", db);
    results::put(out, "km_b_m", kmb);
    results::put(out, "kg_b_m", kgb);
    results::put(out, "gm_b_m", gmb);
}

void BilgingSolver::stage_ballast_slack(const BallastTank& tank)
{
    const double kg = *question.kg_m;
    const double W0 = displacement_t;
    const double rd = tank.liquid_rd;
    const double b = tank.breadth_m;
    const double l = tank.length_m;
    const double h = tank.height_m;
    // (c) Slack to the stated ullage: free surface over the whole breadth.
    Stage& sl = open("slack", "(c) The tank slack, to the stated ullage",
                     "depth of liquid = h - ullage;  FSM = l b^3 rho / 12 (undivided tank);  FSC = FSM / W;  GM_fluid "
                     "= KM - KG - FSC");
    // Read without a test: programme_ballast calls this stage only when an ullage is stated, and
    // ballast_tank has already held it within the tank's height.
    const double u = *question.ullage_m;
    // The ullage is measured down from the tank top, so an ullage of 0.5 m in a tank 1.5 m high
    // leaves 1.0 m of liquid.
    const double h_c = h - u;
    const double w_c = l * b * h_c * rd;
    // The moment grows with the cube of the tank's breadth and takes no account of the depth of
    // liquid. For the 20 m x 10 m tank it is 20 x 1000 / 12 x 1.025 = 1708.3 t m.
    const double fsm = l * b * b * b / 12.0 * rd;
    Moments mc;
    // The sum starts again from the ship as she floats, not from the full-tank condition, so the
    // two ballast weights are alternatives and are never added together. The ballast's centre is
    // at half the liquid's depth, not half the tank's height.
    mc.add(weight("Ship as she floats", W0, kg, "initial"), weight("Ballast, slack", w_c, h_c / 2.0, "ballast", fsm));
    const double Wc = mc.weight_t();
    const double dc = Wc / (whole_waterplane_m2 * water_rd);
    const double kmc = box_km(dc, breadth_m);
    const double kg_solid = *mc.kg_solid_m();
    // The moment is divided by the displacement with the slack ballast aboard, not the original
    // one: 1708.3 / (4100 + 205) = 0.3968 m.
    const double fsc = fsm / Wc;
    // The free surface acts as a rise of the centre of gravity. It is added here to the solid KG,
    // so the GM below takes KG fluid alone; taking off the correction again would count it twice.
    const double kg_fluid = kg_solid + fsc;
    const double gm_fluid = kmc - kg_fluid;
    sl.line("Depth of liquid = h - ullage", gen(h) + " - " + gen(u), fix(h_c, 3) + " m");
    sl.line("Ballast w = l b (h - u) rho", gen(l) + " x " + gen(b) + " x " + fix(h_c, 3) + " x " + fix(rd, 3),
            fix(w_c, 3) + " t");
    sl.line("W", fix(W0, 1) + " + " + fix(w_c, 3), fix(Wc, 3) + " t");
    sl.line("New draught = W / (L B rho)",
            fix(Wc, 3) + " / (" + fix(whole_waterplane_m2, 1) + " x " + fix(water_rd, 3) + ")", fix(dc, 4) + " m");
    sl.line("KM at the new draught", "", fix(kmc, 4) + " m");
    sl.line("KG solid = sum(w Kg) / W",
            "(" + fix(W0, 1) + " x " + fix(kg, 3) + " + " + fix(w_c, 3) + " x " + fix(h_c / 2.0, 4) + ") / " +
                fix(Wc, 3),
            fix(kg_solid, 4) + " m");
    sl.line("FSM = l b^3 rho / 12", gen(l) + " x " + gen(b) + "^3 x " + fix(rd, 3) + " / 12", fix(fsm, 1) + " t m");
    sl.note("The tank has no longitudinal subdivision, so the free surface is the full breadth.");
    sl.line("FSC = FSM / W", fix(fsm, 1) + " / " + fix(Wc, 3), fix(fsc, 4) + " m");
    sl.line("GM fluid = KM - KG - FSC", fix(kmc, 4) + " - " + fix(kg_solid, 4) + " - " + fix(fsc, 4),
            fix(gm_fluid, 4) + " m");
    sl.table = Json{{"rows", mc.rows()}, {"totals", mc.totals()}};
    results::put(out, "ballast_c_t", w_c);
    results::put(out, "displacement_c_t", Wc);
    results::put(out, "draught_c_m", dc);
    results::put(out, "km_c_m", kmc);
    results::put(out, "kg_solid_c_m", kg_solid);
    results::put(out, "fsm_c_tm", fsm);
    results::put(out, "fsc_c_m", fsc);
    results::put(out, "kg_effective_c_m", kg_fluid);
    results::put(out, "gm_effective_c_m", gm_fluid);
}

// ---------------------------------------------------------------------------
// Lettered cases: one compartment at several draughts or flat positions

void BilgingSolver::programme_cases()
{
    // Each case lays its own figures over the question's compartment, is worked as a separate
    // stage, and leaves results named by its letter. Notes about gaps between the cases go to the
    // stage already open, so one must exist before this runs.
    programme = "several cases";
    // The draught is not required here, because each case may bring its own.
    given::require(question.given_map, CASE_BOX);
    // A figure one case states and another does not: the other works the
    // compartment's or the question's, and says so.
    // A figure is one under any of its names.
    auto states_figure = [](const Json& case_map, const std::string& key) {
        // The literal key is tried first, which also settles keys that name no figure in the
        // tables.
        if (case_map.contains(key)) {
            return true;
        }
        // Otherwise the key is resolved to the figures it may name, and the case counts as stating
        // it if it holds any name of one of them. Two cases that spell one figure differently are
        // thus not reported as differing.
        for (const given::FigureDef* row : given::figures_named(given::lower(key), false)) {
            if (given::key_of(case_map, *row)) {
                return true;
            }
        }
        return false;
    };
    // The figures stated across all the cases, one entry to a figure, under the spelling met
    // first.
    std::vector<std::string> case_keys;
    for (const auto& [letter, case_map] : question.cases) {
        for (const auto& [key, value] : case_map.items()) {
            const bool listed = std::any_of(case_keys.begin(), case_keys.end(), [&](const std::string& seen) {
                // A throwaway mapping holding just the earlier key lets states_figure judge
                // whether the two keys name one figure; the value true is a filler and is not read
                // as a figure.
                return seen == key || states_figure(Json{{seen, true}}, key);
            });
            if (!listed) {
                case_keys.push_back(key);
            }
        }
    }
    // The cases run from (a): a letter passed over is said so.
    for (char letter = 'a'; !question.cases.empty() && letter < question.cases.back().first; ++letter) {
        // Letters are tested from (a) up to, but not including, the last case's. With cases (a)
        // and (d) stated, (b) and (c) are noted; nothing can be told of letters after the last.
        const bool stated = std::any_of(question.cases.begin(), question.cases.end(),
                                        [&](const auto& entry) { return entry.first == letter; });
        if (!stated) {
            working.stages().back().note(std::string("No case (") + letter + ") is stated (case_" + letter +
                                         "); the cases stated are worked.");
        }
    }
    if (!question.draught_m) {
        working.stages().back().note("The question states no draught of its own (draught_m); each case is worked at "
                                     "the draught it states.");
    }
    // Counts the cases that yield a compartment, so that a question where none does is refused at
    // the end.
    int worked = 0;
    for (const auto& [letter, case_map] : question.cases) {
        const auto draught = case_draught(question, case_map);
        // Fresh for each case, so one case's notes do not carry over to the next.
        std::vector<std::string> raised;
        const auto c = question.compartment(question.given_map, &case_map, raised);
        // A case without a length of space is passed over before its draught is looked at, so a
        // missing draught is not held against a case that could not be worked anyway.
        if (!c) {
            continue;
        }
        if (!draught) {
            // This must not return, since the draught is read without a test further down.
            given::refuse_missing(CASE_DRAUGHT_NEEDS[0], CASE_DRAUGHT, "case_" + std::string(1, letter));
        }
        ++worked;
        for (const std::string& key : case_keys) {
            // Measured against the collected keys, so a figure that no case states raises no note;
            // the key "bilged" is passed over.
            if (!states_figure(case_map, key) && key != "bilged") {
                raised.push_back(std::string("Case (") + letter + ") does not state " + key +
                                 ", as another case does; the compartment's or the question's figure is worked.");
            }
        }
        // The upper limit applies only when the question states a depth; a draught equal to the
        // depth is refused as well, as it leaves no freeboard.
        if (*draught <= 0.0 || (question.depth_m && *draught >= *question.depth_m)) {
            throw ValueError("case (" + std::string(1, letter) + "): a draught of " + gen(*draught) +
                             " m is not possible for this box");
        }
        const std::string x(1, letter);
        Stage& s = open("case_" + x, "Case (" + x + "): draught " + gen(*draught) + " m, " + c->extent_words,
                        "sinkage = volume lost / intact waterplane; the intact volume returns to L B d");
        for (const std::string& note : raised) {
            s.note(note);
        }
        // Writes the working into this case's stage and returns the balance of volumes from which
        // the results below are taken.
        const Sinkage k = sink_lines(s, *draught, *c);
        results::put(out, "sinkage_" + x + "_m", k.sinkage());
        results::put(out, "draught_final_" + x + "_m", k.draught_final_m);
        results::put(out, "lost_volume_" + x + "_m3", k.lost_initial_m3);
        results::put(out, "intact_waterplane_area_" + x + "_m2", k.wpa_final());
        // Only a "holed" waterplane counts as lost. In the two-stage case of a 50 m x 10 m box at
        // 4 m with a 150 m2 footprint capped at 5 m, she settles at 5.5 m, above the cap, so the
        // whole 500 m2 is intact again although part of the sinkage was worked on 350 m2.
        results::put(out, "waterplane_" + x, k.holed() ? "lost" : "intact");
        // The two main answers are given to the stage as well as to the results mapping, under the
        // same names.
        s.result("sinkage_" + x + "_m", k.sinkage());
        s.result("draught_final_" + x + "_m", k.draught_final_m);
    }
    // Without this, a question whose cases all lack a length would end with no sinkage and no
    // reason given.
    if (worked == 0) {
        given::refuse_missing(CASE_SPACE_NEEDS[0], CASE_SPACE, {}, std::nullopt, "a length of the space in any case");
    }
}

// ---------------------------------------------------------------------------
// The results mapping

Json BilgingSolver::results()
{
    // Only figures are ever set (an absent one is passed over), so no result
    // holds null for an alias row to copy or fill.
    results::publish_aliases(out, output_aliases());
    // The ballast programme and a cargo-only question may have no compartment, and then there is
    // no kind to choose by.
    if (question.bilged) {
        for (const KindAlias& row : kind_aliases()) {
            if (std::find(row.kinds.begin(), row.kinds.end(), question.bilged->kind) != row.kinds.end()) {
                // The span presents the single row as a list of one without copying it; the row
                // lives in a static table, so the pointer stays good.
                results::publish_aliases(out, std::span(&row.alias, 1));
            }
        }
    }
    results::put(out, "problem", Json(question.problem));
    results::put(out, "programme", Json(programme));
    // Comes last, so that the aliases, the problem and the programme are all in the mapping when
    // it is closed.
    return finish();
}

}  // namespace stability::problems::bilging
