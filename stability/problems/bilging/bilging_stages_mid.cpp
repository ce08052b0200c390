// Bilging: the dispatch, the stages every route shares (the question, the
// permeability, the balance of volumes, the intact metacentre), the midship
// case and the righting moment. KB by moments stands in bilging_kb.cpp.

#include "stability/problems/bilging/bilging_solver.h"

#include "stability/errors.h"
#include "stability/figures/bilging.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/results.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stability::problems::bilging {
namespace {

// Multiplying by DEG turns degrees into radians. sind and tand do this before calling the library
// functions, and extra_righting divides by it to bring an atan result back to degrees.
constexpr double DEG = std::numbers::pi / 180.0;

// The volume of lost buoyancy: a draught, and a breadth of the space (its
// own, or the box's where it runs her full breadth).
constexpr given::Need DRAUGHT_NEEDS[] = {{{&figures::bilging_draught}}};
// Asked for when neither the space nor the box states a breadth. run makes that test itself before
// it refuses the question.
constexpr given::Need BREADTH_NEEDS[] = {{{&figures::bilging_breadth}}};
constexpr given::Route LOST = {"the volume of lost buoyancy", DRAUGHT_NEEDS};
// A bilging needs a damaged space (or a double-bottom tank), unless the
// question asks only a cargo's permeability.
constexpr given::Need SPACE_NEEDS[] = {{{&figures::bilging_space, &figures::bilging_db_tank}}};
constexpr given::Route BILGED_SPACE = {"the bilging of a compartment", SPACE_NEEDS};
// Used when the question names a space but no compartment came of it and there is no cargo to work
// from. The refusal then asks for the length of that space rather than for a space as such.
constexpr given::Need SPACE_LENGTH_NEEDS[] = {{{&figures::bilging_space_length}}};
constexpr given::Route BILGED_SPACE_LENGTH = {"the bilging of a compartment", SPACE_LENGTH_NEEDS};
constexpr given::Route LOST_FULL_BREADTH = {"the volume of lost buoyancy of a space her full breadth",
                                            BREADTH_NEEDS};

double sind(double deg)
{
    return std::sin(deg * DEG);
}

double tand(double deg)
{
    return std::tan(deg * DEG);
}

// The fallback covers every kind other than the two ends, "side" included. read_compartment_line
// therefore replaces the words for a side space, so that the side of the damage is named as well.
const char* place_words(const std::string& kind)
{
    if (kind == "forward") {
        return "at the forward end";
    }
    if (kind == "aft") {
        return "at the after end";
    }
    return "amidships";
}

}  // namespace

// water_rd is taken from question.water, so question must be declared before water_rd in the
// class: C++ initialises members in the order of their declaration, not in the order written here.
BilgingSolver::BilgingSolver(const std::string& problem_id, const Json& given)
    : question(problem_id, given), water_rd(question.water.rd())
{
}

Stage& BilgingSolver::open(const std::string& key, const std::string& title, const std::string& formula, bool extra)
{
    // The count is raised before it is used, so the first stage is number 1 if stage_count starts
    // at 0. Opening a stage through here keeps the numbers in the order the stages are worked.
    return working.stage(++stage_count, key, title, formula, extra);
}

// ---------------------------------------------------------------------------
// Dispatch

Json BilgingSolver::run()
{
    // stage_read must come first, because it copies the box's figures into the members (length_m,
    // breadth_m, draught_m, volume_m3, displacement_t) that the later stages work from. A ballast
    // tank and a set of cases then have programmes of their own and leave early, the tank being
    // tested first.
    stage_read();
    if (question.tank) {
        programme_ballast();
        return results();
    }
    if (!question.cases.empty()) {
        programme_cases();
        return results();
    }
    // With no compartment, the one thing left to find is the permeability of a cargo. A single
    // cargo figure, RD or stowage factor, is enough to pass this test; stage_permeability then
    // says which of the two is missing. With neither, the question is refused.
    if (!question.bilged) {
        const auto [rd, sf] = question.cargo_figures(Json::object(), question.given_map);
        if (!rd && !sf) {
            // A space that is named but gave no compartment gets the narrower refusal, which
            // points at the key the question used and asks for the length.
            if (const auto key = given::key_of(question.given_map, figures::bilging_space)) {
                given::refuse_missing(SPACE_LENGTH_NEEDS[0], BILGED_SPACE_LENGTH, *key);
            }
            given::refuse_missing(SPACE_NEEDS[0], BILGED_SPACE, {}, std::nullopt,
                                  "a cargo (cargo, or cargo_rd and stowage_factor_m3_per_t) to find the "
                                  "permeability of");
        }
    }
    stage_permeability();
    // A question on a cargo's permeability ends here. Below this line question.bilged holds a
    // compartment and may be dereferenced.
    if (!question.bilged) {
        return results();
    }
    // Without all three box figures there is no waterplane or balance of volumes to work, but the
    // volume of lost buoyancy may still be found. That needs a draught and one breadth, the
    // space's or the box's; the box's length may be missing.
    if (!question.length_m || !question.breadth_m || !question.draught_m) {
        if (!question.draught_m) {
            given::refuse_missing(DRAUGHT_NEEDS[0], LOST);
        }
        if (!question.bilged->breadth_m && !question.breadth_m) {
            given::refuse_missing(BREADTH_NEEDS[0], LOST_FULL_BREADTH);
        }
        stage_lost();
        return results();
    }
    // The sinkage must be solved before the branches below, since stages_mid and extra_righting
    // dereference the stored sinkage without testing it.
    stage_sinkage();
    if (question.bilged->is_end()) {
        programme = "end";
        stages_end();
    } else if (question.bilged->kind == "side") {
        programme = "side";
        stages_side();
    } else {
        // Both names lead to the same stages_mid. "midship" is kept for a space that runs from the
        // keel up and is open to the waterline; a raised floor alone, say at 1 m, is enough to
        // make it "under a flat".
        programme = question.bilged->open_to_waterline() && question.bilged->floor_m == 0.0 ? "midship"
                                                                                            : "under a flat";
        stages_mid();
    }
    return results();
}

// ---------------------------------------------------------------------------
// Reading the question

void BilgingSolver::stage_read()
{
    Stage& s = open("read", "Read the question",
                    "A box-shaped vessel: V = L x B x d, KB = d/2, BM = B^2 / (12 d). Lost buoyancy: W and G "
                    "unchanged.");
    if (question.length_m && question.breadth_m) {
        std::string box = "L " + gen(*question.length_m) + " m  x  B " + gen(*question.breadth_m) + " m";
        if (question.depth_m) {
            box += "  x  depth " + gen(*question.depth_m) + " m";
        }
        s.line("Box", "", box);
    }
    if (question.draught_m) {
        s.line("Draught", "", fix(*question.draught_m, 3) + " m even keel");
    }
    // The water is printed even where the question does not state it, marked as assumed, so the
    // reader can see which density the tonnes rest on.
    s.line("Water", "", question.water.label() + (question.water_stated ? "" : " (assumed)"));
    if (question.kg_m) {
        s.line("KG", "", fix(*question.kg_m, 3) + " m (constant: lost buoyancy moves nothing aboard)");
    }
    for (const std::string& note : question.notes) {
        s.note(note);
    }
    // A box bilged in full: what is not found for a figure it does not state.
    if (question.bilged && !question.tank && question.cases.empty() && question.length_m && question.breadth_m &&
        question.draught_m) {
        if (!question.kg_m) {
            s.note("No KG (kg_m) is stated, so the GM and what follows from it are not found.");
        }
        if (!question.depth_m) {
            s.note("The depth (depth_m) is not stated, so her deck edge is not found and she is not judged for "
                   "foundering.");
        }
    }
    if (question.bilged) {
        read_compartment_line(s);
    }
    if (question.mctc_tm_per_cm) {
        s.line("MCTC", "",
               fix(*question.mctc_tm_per_cm, 2) + " t m/cm (given, in the water she floats in; not to be derived)");
    }
    if (question.mctc_sw_tm_per_cm) {
        s.line("MCTC in salt water", "",
               fix(*question.mctc_sw_tm_per_cm, 2) + " t m/cm (given; to be corrected for density)");
    }
    if (question.heel_deg) {
        s.line("Angle for the righting moment", "", gen(*question.heel_deg) + " degrees");
    }
    // wall_sided has three states. Unset prints nothing here and leaves extra_righting to choose
    // by the angle; true or false is the question's direction and overrides that choice.
    if (question.wall_sided) {
        s.line("GZ formula", "",
               *question.wall_sided ? "wall sided, as the question directs"
                                    : "GZ = GM sin(theta), as the question directs");
    }
    if (question.water_depth_m) {
        s.line("Depth of water", "", fix(*question.water_depth_m, 3) + " m (" + question.water_depth_from + ")");
    }
    if (!question.method.empty()) {
        s.line("Method stated", "", question.method);
    }
    // The tank is tested before the cases, in the same order as in run, so that what is printed
    // here agrees with the programme that is then worked.
    if (question.tank) {
        s.line("Tank", "",
               "a double bottom tank, intact, to be filled from the sea: added weight with free surface, not lost "
               "buoyancy");
    } else if (!question.cases.empty()) {
        std::string list;
        for (const auto& [letter, case_map] : question.cases) {
            if (!list.empty()) {
                list += ", ";
            }
            // A case without a draught is listed as such and not refused here. An entry reads like
            // "(a) draught 5 m", followed by the words for what is bilged where the case has them.
            const auto draught = case_draught(question, case_map);
            const std::string bilged = given::joined_text(case_map, figures::bilging_bilged_words);
            list += std::string("(") + letter + ") " +
                    (draught ? "draught " + gen(*draught) + " m" : std::string("no draught stated")) +
                    (bilged.empty() ? "" : ", " + bilged);
        }
        s.line("Cases", "", list);
    }

    results::put(out, "length_m", question.length_m);
    results::put(out, "breadth_m", question.breadth_m);
    results::put(out, "draught_initial_m", question.draught_m);
    results::put(out, "water_rd", water_rd);
    results::put(out, "kg_m", question.kg_m);
    results::put(out, "depth_m", question.depth_m);
    // Missing figures become 0 in these members, so zero can mean "not stated". Code that must
    // know the difference has to test the optional in question, as run does before it goes on to
    // the sinkage.
    length_m = question.length_m.value_or(0.0);
    breadth_m = question.breadth_m.value_or(0.0);
    draught_m = question.draught_m.value_or(0.0);
    whole_waterplane_m2 = length_m * breadth_m;
    // Volume and displacement are set only when all three figures are stated. They are those of
    // the intact box and are not changed by the bilging stages here, which is what the lost
    // buoyancy method needs: 100 x 20 x 5 gives V = 10000 m3 before and after.
    if (question.length_m && question.breadth_m && question.draught_m) {
        volume_m3 = whole_waterplane_m2 * draught_m;
        displacement_t = volume_m3 * water_rd;
        s.line("Volume of displacement V = L B d", gen(length_m) + " x " + gen(breadth_m) + " x " + fix(draught_m, 3),
               fix(volume_m3, 1) + " m3");
        // The lambda repeats the product with the volume as printed to one decimal, and the exact
        // displacement is passed beside it for comparison. Operand and result texts must come from
        // the same PrintedLine. What goes into the results below is the unrounded displacement_t,
        // not the printed figure.
        const PrintedLine w_product = printed_line([&](const Shown& p) { return p(volume_m3, 1) * water_rd; },
                                                   displacement_t, 1);
        s.line("Displacement W = V x rho", w_product.operands.text(volume_m3, 1) + " x " + fix(water_rd, 3),
               w_product.result + " t");
        results::put(out, "volume_m3", volume_m3);
        results::put(out, "displacement_t", displacement_t);
    }
}

void BilgingSolver::read_compartment_line(Stage& s)
{
    const Compartment& c = *question.bilged;
    std::string where = place_words(c.kind);
    if (c.kind == "side") {
        where = "amidships on the " + c.side.value_or("starboard") + " side";
    }
    std::string text = gen(c.length_m) + " m long " + where + ", ";
    // The width is the space's own, or the box's where it has none. With neither stated the
    // breadth call would fall back on 0, so the words "full breadth" stand instead of a false
    // figure.
    if (c.breadth_m || question.breadth_m) {
        text += gen(c.breadth(question.breadth_m.value_or(0.0))) + " m wide";
    } else {
        text += "full breadth";
    }
    if (!c.breadth_words.empty()) {
        text += " (" + c.breadth_words + ")";
    }
    text += "; " + c.extent_words;
    s.line("Compartment", "", text);
    // Starboard is an assumption for the wording alone. The note is raised only for side damage,
    // since no other kind names a side.
    if (c.kind == "side" && !c.side) {
        s.note("The side of the damage is not stated; starboard is assumed for the words, the angle is the same "
               "either way.");
    }
    if (c.hint_intact) {
        s.line("Question states", "", std::string("the waterplane is ") + (*c.hint_intact ? "intact" : "damaged"));
    }
}

// ---------------------------------------------------------------------------
// Permeability

void BilgingSolver::stage_permeability()
{
    Stage& s = open("permeability", "Permeability of the space",
                    "solid factor = 1 / RD of the cargo;  mu = (SF - solid factor) / SF;  the flooded footprint is "
                    "mu x l x b");
    // The sources are tried in order: the compartment's own permeability, then a cargo asked about
    // alone, then a cargo with both figures whose permeability is settled by
    // question.permeability. What remains is skipped with the reason, so the stage still appears
    // in the working.
    if (question.bilged) {
        permeability_lines(s, question.bilged->permeability);
        return;
    }
    if (const auto p = question.cargo_only()) {
        permeability_lines(s, *p);
        return;
    }
    const auto [rd, sf] = question.cargo_figures(Json::object(), question.given_map);
    if (rd && sf) {
        // A cargo whose permeability the question overrides with its own figure.
        std::vector<std::string> raised;
        const Permeability p = question.permeability(Json::object(), question.given_map, raised);
        for (const std::string& note : raised) {
            s.note(note);
        }
        permeability_lines(s, p);
    } else if (rd) {
        s.skip("Nothing to form a permeability from: no compartment, and the cargo's stowage factor is not stated.");
    } else if (sf) {
        s.skip("Nothing to form a permeability from: no compartment, and the cargo's relative density is not "
               "stated.");
    } else {
        s.skip("Nothing to form a permeability from: no compartment and no cargo.");
    }
}

void BilgingSolver::permeability_lines(Stage& s, const Permeability& p)
{
    // Only a derived permeability carries the solid factor, the broken stowage and the unrounded
    // value; this branch dereferences them without tests, so whoever sets source to "derived" must
    // fill them all.
    if (p.source == "derived") {
        std::string dp_words = "rounded to " + std::to_string(*p.solid_dp) + " decimals";
        if (!question.solid_dp_stated) {
            dp_words += ", as the marking schemes do";
            s.note("The decimals of the solid factor (solid_factor_dp) are not stated; " +
                   std::to_string(*p.solid_dp) + ", as the marking schemes round it, are assumed.");
        }
        s.line("Solid factor = 1 / RD", "1 / " + gen(*p.rd),
               fix(*p.solid_exact_m3_per_t, 4) + " m3/t, taken as " + gen(*p.solid_used_m3_per_t) + " (" + dp_words +
                   ")");
        s.line("Broken stowage = SF - solid factor", gen(*p.sf_m3_per_t) + " - " + gen(*p.solid_used_m3_per_t),
               fix(*p.broken_stowage_m3_per_t, 4) + " m3/t");
        // The solid factor goes in as rounded. With RD 1.4 and SF 1.5, 1 / 1.4 = 0.714286 is taken
        // as 0.714 at three decimals, and mu = (1.5 - 0.714) / 1.5 = 0.5240.
        s.line("Permeability mu = (SF - solid factor) / SF",
               "(" + gen(*p.sf_m3_per_t) + " - " + gen(*p.solid_used_m3_per_t) + ") / " + gen(*p.sf_m3_per_t),
               fix(p.mu, 4) + " = " + fix(p.mu * 100.0, 2) + " per cent");
        // The limit is half a unit in the fourth decimal, the last one printed for mu, with a hair
        // added for floating point noise. For RD 1.4 and SF 1.5, three decimals give 0.5240
        // against 0.5238 unrounded and raise the flag; four decimals (0.7143) differ by about
        // 0.00001 and do not.
        if (std::fabs(p.mu - *p.mu_exact) > 5e-05 + 1e-12) {
            s.note("ROUNDING FLAG: with the solid factor unrounded (" + fix(*p.solid_exact_m3_per_t, 4) +
                   ") mu would be " + fix(*p.mu_exact, 4) +
                   "; the rounded chain is the corpus convention and is the one carried.");
        }
        results::put(out, "solid_factor_m3_per_t", p.solid_exact_m3_per_t);
        results::put(out, "solid_factor_used_m3_per_t", p.solid_used_m3_per_t);
        results::put(out, "broken_stowage_m3_per_t", p.broken_stowage_m3_per_t);
        results::put(out, "permeability_unrounded", p.mu_exact);
        results::put(out, "cargo_rd", p.rd);
        results::put(out, "stowage_factor_m3_per_t", p.sf_m3_per_t);
    } else if (p.source == "stated") {
        s.line("Permeability", "", gen(p.mu) + " (given)");
    } else {
        s.line("Permeability", "", "1.0 (empty space, assumed)");
    }
    // The permeability is stored for all three sources, as a fraction and as a percentage. What
    // follows needs a compartment and is left out for a cargo alone.
    results::put(out, "permeability", p.mu);
    results::put(out, "permeability_pct", p.mu * 100.0);
    if (question.bilged) {
        const Compartment& c = *question.bilged;
        // Permeability shortens the space and leaves its breadth as it is. A 20 m space with mu
        // 0.6 loses 12 m of length, which leaves 88 m of a 100 m waterplane.
        const double l_e = p.mu * c.length_m;
        s.line("Effective length lost = mu x l", fix(p.mu, factor_decimals(c.length_m, 4)) + " x " + gen(c.length_m),
               fix(l_e, 4) + " m");
        results::put(out, "effective_length_m", l_e);
        if (question.length_m) {
            s.line("Effective length of intact waterplane = L - mu l", gen(*question.length_m) + " - " + fix(l_e, 4),
                   fix(*question.length_m - l_e, 4) + " m");
            results::put(out, "intact_length_m", *question.length_m - l_e);
        }
        // The footprint needs a breadth from the space or the box. Without this test a question
        // that states neither would report an area of 0.
        if (c.breadth_m || question.breadth_m) {
            const double b = c.breadth(question.breadth_m.value_or(0.0));
            const double footprint = l_e * b;
            // The decimals printed for mu depend on what multiplies it, because the multiplier
            // enlarges the rounding. At l x b = 200 m2, four decimals of mu can be out by 0.00005
            // x 200 = 0.01 m2, which would show in an area printed to three.
            const int mu_decimals = factor_decimals(c.length_m * b, 3);
            const Shown area = shown_for([&](const Shown& q) { return q(p.mu, mu_decimals) * c.length_m * b; }, footprint, 3);
            s.line("Flooded footprint a = mu x l x b",
                   area.text(p.mu, mu_decimals) + " x " + gen(c.length_m) + " x " + gen(b),
                   fix(footprint, 3) + " m2");
            s.note("Permeability is applied to the LENGTH of the space, so it reduces the lost waterplane area as "
                   "well as the lost volume.");
            results::put(out, "lost_waterplane_area_m2", footprint);
        }
    }
    s.result("permeability", p.mu);
}

// ---------------------------------------------------------------------------
// The balance of volumes

Sinkage BilgingSolver::sink_lines(Stage& s, double draught, const Compartment& c)
{
    const double b = c.breadth(breadth_m);
    const double footprint = c.mu() * c.length_m * b;
    // The draught is a parameter, so the balance can be worked for a draught other than the member
    // draught_m, but length and breadth are the members and must have been set by stage_read. The
    // solver picks the mode; the branches below only print the working that belongs to it.
    const Sinkage k = solve_sinkage(length_m, breadth_m, draught, footprint, c.floor_m, c.top_m);
    const int mu_decimals = factor_decimals(c.length_m * b, 3);
    const PrintedLine area = printed_line([&](const Shown& p) { return p(c.mu(), mu_decimals) * c.length_m * b; },
                                          footprint, 3);
    s.line("Flooded footprint a = mu l b",
           area.operands.text(c.mu(), mu_decimals) + " x " + gen(c.length_m) + " x " + gen(b), area.result + " m2");
    // A space clear of the water loses no buoyancy, so the lines on volume and sinkage are left
    // out and the result is returned as it stands.
    if (k.mode == "dry") {
        s.line("The space lies above the waterline", "", "nothing is lost; no sinkage");
        return k;
    }
    // The space stays open at the final waterline, so she gains buoyancy over L B - a only. With L
    // B = 2000 m2, a = 200 m2, d = 5 m and the floor at the keel, the loss is 1000 m3, the sinkage
    // 1000 / 1800 = 0.5556 m and d2 = 5.5556 m.
    if (k.mode == "holed") {
        s.line("Trial: the space is open to the waterline", "",
               "the intact waterplane is L B - a = " + fix(k.waterplane_m2, 1) + " - " + fix(k.footprint_m2, 3) +
                   " = " + fix(k.waterplane_intact_m2, 3) + " m2");
        s.line("Volume lost to the initial waterline = a (d - z_lo)",
               fix(k.footprint_m2, 3) + " x (" + fix(draught, 3) + " - " + gen(k.floor_m) + ")",
               fix(k.lost_initial_m3, 2) + " m3");
        const PrintedLine sinkage = printed_line(
            [&](const Shown& p) { return p(k.lost_initial_m3, 2) / p(k.waterplane_intact_m2, 3); }, k.sinkage(), 4);
        s.line("Sinkage = lost volume / intact waterplane",
               sinkage.operands.text(k.lost_initial_m3, 2) + " / " + sinkage.operands.text(k.waterplane_intact_m2, 3),
               sinkage.result + " m");
        const PrintedLine d2 = printed_line([&](const Shown& p) { return p(draught, 3) + p(k.sinkage(), 4); },
                                            k.draught_final_m, 4);
        s.line("New draught d2 = d + sinkage", d2.operands.text(draught, 3) + " + " + d2.operands.text(k.sinkage(), 4),
               d2.result + " m");
        // The closing check depends on the space. Under a flat, it is that d2 has not passed the
        // flat. Above a raised floor, the volume is formed again: with L B = 2000, a = 200, d = 5
        // and the floor at 1 m, d2 = 5.4444 and 2000 x 5.4444 - 200 x 4.4444 = 10000 m3, the
        // original L B d.
        if (k.top_m) {
            s.line("Check against the flat", "d2 " + fix(k.draught_final_m, 4) + " <= flat " + gen(*k.top_m),
                   "the flat stays above the waterline, so the space is open to it and the waterplane IS holed");
        } else if (k.floor_m > 0.0) {
            s.line("Check",
                   fix(k.waterplane_m2, 1) + " x " + fix(k.draught_final_m, 4) + " - " + fix(k.footprint_m2, 3) +
                       " x (" + fix(k.draught_final_m, 4) + " - " + gen(k.floor_m) + ")",
                   fix(k.waterplane_m2 * k.draught_final_m - k.footprint_m2 * (k.draught_final_m - k.floor_m), 1) +
                       " m3 = L B d");
        }
        // The hint is an optional truth value, so it must be both present and true to contradict a
        // holed waterplane. It raises a note and does not alter the figures.
        if (c.hint_intact && *c.hint_intact) {
            s.note("The question calls the waterplane intact but the space is open to the final waterline; the "
                   "working follows the geometry.");
        }
        return k;
    }
    // The flat is already under water, so the loss is fixed by the height of the space and the
    // whole waterplane makes it good. With a = 200 m2, a flat at 3 m, the floor at the keel and L
    // B = 2000 m2, 600 m3 is lost and she sinks 0.3 m.
    if (k.mode == "intact") {
        s.line("The space is capped by the flat at " + gen(*k.top_m) + " m, below the waterline", "",
               "the whole space is lost and the waterplane is WHOLE, " + fix(k.waterplane_m2, 1) + " m2");
        s.line("Volume lost = a (z_hi - z_lo)",
               fix(k.footprint_m2, 3) + " x (" + gen(*k.top_m) + " - " + gen(k.floor_m) + ")",
               fix(k.lost_initial_m3, 2) + " m3");
        const PrintedLine sinkage = printed_line(
            [&](const Shown& p) { return p(k.lost_initial_m3, 2) / p(k.waterplane_m2, 1); }, k.sinkage(), 4);
        s.line("Sinkage = lost volume / L B",
               sinkage.operands.text(k.lost_initial_m3, 2) + " / " + sinkage.operands.text(k.waterplane_m2, 1),
               sinkage.result + " m");
        const PrintedLine d2 = printed_line([&](const Shown& p) { return p(draught, 3) + p(k.sinkage(), 4); },
                                            k.draught_final_m, 4);
        s.line("New draught d2 = d + sinkage", d2.operands.text(draught, 3) + " + " + d2.operands.text(k.sinkage(), 4),
               d2.result + " m");
        // The mirror of the check in the holed case: here a hint that is present and false is the
        // one at odds with the geometry.
        if (c.hint_intact && !*c.hint_intact) {
            s.note("The question calls the waterplane damaged, but the flat lies below the waterline; the waterplane "
                   "is whole.");
        }
        return k;
    }
    // Two stages: holed down to the flat, whole above it.
    s.line("The flat at " + gen(*k.top_m) + " m is ABOVE the initial waterline", "",
           "two stages: the waterplane is reduced while she sinks to the flat, whole after it");
    s.line("Volume lost to the initial waterline = a (d - z_lo)",
           fix(k.footprint_m2, 3) + " x (" + fix(draught, 3) + " - " + gen(k.floor_m) + ")",
           fix(k.lost_initial_m3, 2) + " m3");
    s.line("Recovered on sinking to the flat = (L B - a)(z_hi - d)",
           "(" + fix(k.waterplane_m2, 1) + " - " + fix(k.footprint_m2, 3) + ") x (" + gen(*k.top_m) + " - " +
               fix(draught, 3) + ")",
           fix(*k.recoverable_m3, 2) + " m3");
    // What is left after sinking to the flat is spread over the whole waterplane. With L B = 2000,
    // a = 200, d = 5 and a flat at 5.2 m, 1000 m3 is lost and 1800 x 0.2 = 360 m3 recovered; the
    // balance of 640 m3 gives 0.32 m more and d2 = 5.52 m.
    s.line("Balance still to recover", fix(k.lost_initial_m3, 2) + " - " + fix(*k.recoverable_m3, 2),
           fix(*k.balance_m3, 2) + " m3");
    s.line("Further sinkage over the whole waterplane = balance / L B",
           fix(*k.balance_m3, 2) + " / " + fix(k.waterplane_m2, 1), fix(*k.further_sinkage_m, 4) + " m");
    s.line("Final draught d2 = flat + further sinkage", gen(*k.top_m) + " + " + fix(*k.further_sinkage_m, 4),
           fix(k.draught_final_m, 4) + " m");
    s.line("Total sinkage", fix(k.draught_final_m, 4) + " - " + fix(draught, 3), fix(k.sinkage(), 4) + " m");
    // The same draught in one step: once the flat is under, the whole space is lost, so its full
    // volume over L B is the total sinkage. For a = 200, a height of 5.2 m and L B = 2000, 5 + 200
    // x 5.2 / 2000 = 5.52 m.
    s.line("One-step check: d + a (z_hi - z_lo) / L B",
           fix(draught, 3) + " + " + fix(k.footprint_m2, 3) + " x " + gen(*k.top_m - k.floor_m) + " / " +
               fix(k.waterplane_m2, 1),
           fix(draught + k.footprint_m2 * (*k.top_m - k.floor_m) / k.waterplane_m2, 4) + " m, the same");
    s.note("The final waterline is above the flat, so the whole space is lost and the waterplane is whole again in "
           "the final condition.");
    return k;
}

void BilgingSolver::stage_sinkage()
{
    Stage& s = open("sinkage", "Lost buoyancy and sinkage",
                    "Intact volume at the new draught = L B d.  sinkage = volume lost / area of the INTACT waterplane");
    // The result is kept in the member because the metacentre and righting stages read the mode
    // and the final draught from it.
    sinkage = sink_lines(s, draught_m, *question.bilged);
    const Sinkage& k = *sinkage;
    const double lost_t = k.lost_initial_m3 * water_rd;
    s.line("Weight of buoyancy lost = volume x rho", fix(k.lost_initial_m3, 2) + " x " + fix(water_rd, 3),
           fix(lost_t, 1) + " t");
    // This test and the next come before the results are stored, so a ship that founders or
    // grounds ends in an error and not in a floating condition. The small tolerance lets a draught
    // equal to the depth pass despite rounding. Without a stated depth the test is not made.
    if (question.depth_m && k.draught_final_m > *question.depth_m + 1e-9) {
        // The reserve is what the intact hull can still displace between
        // the waterline and the deck: the whole waterplane, less the flooded
        // footprint wherever the space is open to the sea.
        const double depth = *question.depth_m;
        // The space takes water up to its flat or up to the deck, whichever is lower; above the
        // flat the footprint counts as buoyant again. With L B = 2000, a = 200, d = 5, a depth of
        // 8 and a flat at 6 m, the reserve is 2000 x 3 - 200 x 1 = 5800 m3.
        const double open_to = k.top_m ? std::min(*k.top_m, depth) : depth;
        const double reserve = k.waterplane_m2 * (depth - draught_m) -
                               k.footprint_m2 * std::max(open_to - draught_m, 0.0);
        throw ValueError("She founders: " + sentence_figure(k.lost_initial_m3, 1) + " m3 of buoyancy lost against " +
                         sentence_figure(reserve, 1) + " m3 of reserve.");
    }
    // Aground before she can list: her bilged draught upright reaches the
    // depth of water she lies in.
    if (question.water_depth_m && k.draught_final_m >= *question.water_depth_m) {
        throw ValueError("She takes the ground: her bilged draught of " + sentence_figure(k.draught_final_m, 3) +
                         " m reaches the depth of water of " + sentence_figure(*question.water_depth_m) +
                         " m, so she cannot float free to list or trim.");
    }
    results::put(out, "lost_volume_m3", k.lost_initial_m3);
    results::put(out, "lost_buoyancy_t", lost_t);
    results::put(out, "flooded_volume_final_m3", k.flooded_final());
    results::put(out, "intact_waterplane_area_m2", k.wpa_final());
    results::put(out, "sinkage_m", k.sinkage());
    results::put(out, "draught_final_m", k.draught_final_m);
    results::put(out, "waterplane", k.holed() ? "lost" : "intact");
    results::put(out, "waterplane_intact", yes_no(!k.holed()));
    results::put(out, "bm_unchanged", yes_no(!k.holed()));
    // These optionals belong to the two-stage balance. The draught at the flat is the height of
    // the flat itself, the point at which the first stage ends.
    if (k.mode == "two-stage") {
        results::put(out, "recoverable_m3", k.recoverable_m3);
        results::put(out, "balance_m3", k.balance_m3);
        results::put(out, "further_sinkage_m", k.further_sinkage_m);
        results::put(out, "draught_at_flat_m", k.top_m);
    }
    // The centre of the lost volume lies midway between the floor of the space and the top of what
    // is flooded. A dry space has no lost volume, so it gets no centre.
    if (k.mode != "dry") {
        results::put(out, "kb_lost_m", (k.floor_m + k.z_top()) / 2.0);
    }
    // The comparison is strict: a final waterline level with the flat is not reported as below it.
    if (k.top_m) {
        results::put(out, "waterline_below_the_flat", yes_no(k.draught_final_m < *k.top_m));
    }
    s.result("sinkage_m", k.sinkage());
    s.result("draught_final_m", k.draught_final_m);
}

// ---------------------------------------------------------------------------
// The metacentre before and after bilging

void BilgingSolver::stage_intact_metacentre()
{
    Stage& s = open("intact", "Metacentric height before bilging",
                    "KB = d/2;  BM = I / V = L B^3 / (12 L B d) = B^2 / (12 d);  KM = KB + BM");
    // The KB, BM and KM of the upright box need no KG, so they are found even when GM cannot be.
    // With B = 20 and d = 5, KB = 2.5, BM = 400 / 60 = 6.6667 and KM = 9.1667 m.
    kb_initial_m = draught_m / 2.0;
    bm_initial_m = breadth_m * breadth_m / (12.0 * draught_m);
    km_initial_m = *kb_initial_m + *bm_initial_m;
    s.line("KB = d / 2", fix(draught_m, 3) + " / 2", fix(*kb_initial_m, 4) + " m");
    s.line("BM = B^2 / (12 d)", gen(breadth_m) + "^2 / (12 x " + fix(draught_m, 3) + ")", fix(*bm_initial_m, 4) + " m");
    s.line("KM = KB + BM", fix(*kb_initial_m, 4) + " + " + fix(*bm_initial_m, 4), fix(*km_initial_m, 4) + " m");
    results::put(out, "kb_initial_m", kb_initial_m);
    results::put(out, "bm_initial_m", bm_initial_m);
    results::put(out, "km_initial_m", km_initial_m);
    if (question.kg_m) {
        const double gm1 = *km_initial_m - *question.kg_m;
        s.line("GM = KM - KG", fix(*km_initial_m, 4) + " - " + fix(*question.kg_m, 3), fix(gm1, 4) + " m");
        results::put(out, "gm_initial_m", gm1);
    }
    s.result("km_initial_m", *km_initial_m);
}

void BilgingSolver::stages_mid()
{
    // This must run before the bilged stage opens: it sets km_initial_m, from which the change in
    // GM is taken below.
    stage_intact_metacentre();
    Stage& s = open("bilged", "Metacentric height after bilging",
                    "KB by moments about the keel (whole box less the flooded space);  BM = I of the INTACT "
                    "waterplane / ORIGINAL volume L B d;  KM = KB + BM");
    const double kb = kb_table(s);
    const Compartment& c = *question.bilged;
    const double b = c.breadth(breadth_m);
    double inertia = 0.0;
    // The lost patch is centred on the centreline, so its own b^3 term is all that comes off and
    // no shift of axis is needed; side damage goes to stages_side. With L = 100, B = 20, mu = 0.5
    // and l = 10 at full breadth, 66666.7 - 3333.3 = 63333.3 m4.
    if (sinkage->holed()) {
        const double whole = length_m * breadth_m * breadth_m * breadth_m / 12.0;
        const double patch = c.mu() * c.length_m * b * b * b / 12.0;
        inertia = whole - patch;
        const PrintedLine parts = printed_line([&](const Shown& p) { return p(whole, 1) - p(patch, 1); }, inertia, 1);
        s.line("I of intact waterplane = L B^3/12 - mu l b^3/12",
               gen(length_m) + " x " + gen(breadth_m) + "^3/12 - " +
                   fix(c.mu(), factor_decimals(c.length_m * b * b * b / 12.0, 1)) + " x " + gen(c.length_m) + " x " +
                   gen(b) + "^3/12 = " + parts.operands.text(whole, 1) + " - " + parts.operands.text(patch, 1),
               parts.result + " m4");
        // Exact equality is meant: a space with no breadth of its own takes the box's value
        // unchanged. The shorter form L - mu l holds only then, as a narrower space leaves strips
        // of waterplane on either side.
        if (b == breadth_m) {
            const double ml = c.mu() * c.length_m;
            s.line("  which is (L - mu l) B^3 / 12",
                   "(" + gen(length_m) + " - " + fix(ml, 4) + ") x " + gen(breadth_m) + "^3 / 12",
                   fix((length_m - ml) * breadth_m * breadth_m * breadth_m / 12.0, 1) + " m4");
        }
    } else {
        inertia = length_m * breadth_m * breadth_m * breadth_m / 12.0;
        s.line("I of the waterplane, which is WHOLE = L B^3 / 12", gen(length_m) + " x " + gen(breadth_m) + "^3 / 12",
               fix(inertia, 1) + " m4");
        s.note("The waterplane is untouched, so BM is unchanged and the whole change in GM is the rise of B.");
    }
    // The divisor is the original volume because her weight, and so the buoyancy she needs, is
    // unchanged. An inertia of 63333.3 m4 over 10000 m3 gives a BM of 6.3333 m, against 6.6667 m
    // before bilging.
    bm_m = inertia / volume_m3;
    km_m = kb + *bm_m;
    const PrintedLine bm_quotient = printed_line([&](const Shown& p) { return p(inertia, 1) / p(volume_m3, 1); }, *bm_m,
                                                 4);
    s.line("BM bilged = I / V, V the ORIGINAL L B d",
           bm_quotient.operands.text(inertia, 1) + " / " + bm_quotient.operands.text(volume_m3, 1),
           bm_quotient.result + " m");
    const PrintedLine km_sum = printed_line([&](const Shown& p) { return p(kb, 4) + p(*bm_m, 4); }, *km_m, 4);
    s.line("KM bilged = KB + BM", km_sum.operands.text(kb, 4) + " + " + km_sum.operands.text(*bm_m, 4),
           km_sum.result + " m");
    // KG cancels, so the change in GM is found even when no KG is stated. A negative value is a
    // loss: with KM going from 9.1667 to 8.9649 m, dgm is -0.2018 m.
    const double dgm = *km_m - *km_initial_m;
    const PrintedLine change = printed_line([&](const Shown& p) { return p(*km_m, 4) - p(*km_initial_m, 4); }, dgm, 4,
                                            true);
    s.line("Change in GM = change in KM (KG constant)",
           change.operands.text(*km_m, 4) + " - " + change.operands.text(*km_initial_m, 4),
           change.result + " m (" + (dgm < 0 ? "a loss" : "a gain") + " of " + fix(std::fabs(dgm), 3) + " m)");
    results::put(out, "kb_m", kb);
    results::put(out, "bm_m", bm_m);
    results::put(out, "km_m", km_m);
    results::put(out, "change_in_gm_m", dgm);
    results::put(out, "second_moment_bilged_m4", inertia);
    // gm_m stays unset without a KG, and extra_righting takes that as the sign to leave out the
    // righting moment.
    if (question.kg_m) {
        gm_m = *km_m - *question.kg_m;
        const PrintedLine gm_line = printed_line([&](const Shown& p) { return p(*km_m, 4) - p(*question.kg_m, 3); },
                                                 *gm_m, 4);
        s.line("GM bilged = KM - KG",
               gm_line.operands.text(*km_m, 4) + " - " + gm_line.operands.text(*question.kg_m, 3),
               gm_line.result + " m");
        results::put(out, "gm_m", gm_m);
        if (*gm_m < 0) {
            s.note("The bilged GM is negative: she is unstable in the damaged condition.");
        }
    }
    s.result("km_m", *km_m);
    s.result("change_in_gm_m", dgm);
    // Comes last because it needs the bilged BM and GM held in the members above.
    extra_righting();
}

// ---------------------------------------------------------------------------
// The righting moment in the bilged condition

void BilgingSolver::extra_righting()
{
    // The deck edge immerses first where she floats deepest: at the deeper
    // end once an end compartment has trimmed her, else at the bilged draught.
    double d_edge = sinkage->draught_final_m;
    std::string deeper;
    const Json& aft = out.contains("draught_aft_final_m") ? out["draught_aft_final_m"] : Json();
    const Json& fwd = out.contains("draught_fwd_final_m") ? out["draught_fwd_final_m"] : Json();
    // Both end draughts must be present as numbers; a missing key gives a null value and fails the
    // test. The trimmed draughts must therefore be in the results before this is called. Equal
    // draughts count as by the stern, which gives the same d_edge.
    if (aft.is_number() && fwd.is_number()) {
        const bool by_stern = aft.get<double>() >= fwd.get<double>();
        d_edge = by_stern ? aft.get<double>() : fwd.get<double>();
        deeper = by_stern ? "aft" : "forward";
    }
    std::optional<double> theta_de;
    // Once the deck is under water at the upright there is no deck-edge angle.
    if (question.depth_m && bm_m && d_edge < *question.depth_m) {
        // The freeboard over half the breadth is the tangent of the angle at which the deck edge
        // meets the water. With a depth of 8, d_edge 5.2632 and B = 20, atan(2.7368 / 10) is about
        // 15.31 degrees.
        theta_de = std::atan((*question.depth_m - d_edge) / (breadth_m / 2.0)) / DEG;
    }
    // The note is given only when GM is known and the angle is the one thing lacking. No righting
    // stage is opened in that case, so it is hung on the last stage worked.
    if (!question.heel_deg && !theta_de && question.kg_m && gm_m && !working.stages().empty()) {
        working.stages().back().note(
            "No angle of heel (heel_deg) is stated, nor a deck-edge angle found, so no righting moment is worked.");
    }
    // Past this point there is a GM and at least one of the two angles, which is what makes the
    // dereferences below valid.
    if ((!question.heel_deg && !theta_de) || !question.kg_m || !gm_m) {
        return;
    }
    Stage& s = open("righting", "Righting moment in the bilged condition",
                    "wall sided: GZ = (GM + 0.5 BM tan^2 theta) sin theta;  small angle: GZ = GM sin theta;  RM = W "
                    "x GZ, W at the ORIGINAL draught",
                    true);
    if (theta_de) {
        s.line(deeper.empty() ? std::string("Angle of deck edge immersion = atan((D - d2) / (B/2))")
                              : "Angle of deck edge immersion = atan((D - d) / (B/2)), d the draught " + deeper +
                                    ", the deeper end",
               "atan((" + gen(*question.depth_m) + " - " + fix(d_edge, 4) + ") / " + gen(breadth_m / 2.0) + ")",
               fix(*theta_de, 2) + " degrees");
        results::put(out, "theta_deck_edge_deg", theta_de);
    }
    double theta = 0.0;
    // A stated heel takes precedence over the deck-edge angle, even when it is the larger. It is
    // then still worked, with a note that the deck edge is immersed. Without a stated depth
    // nothing can be said of the deck edge, and neither remark is made.
    if (question.heel_deg) {
        theta = *question.heel_deg;
        s.line("Angle of heel", "", gen(theta) + " degrees (given)");
        if (theta_de && theta <= *theta_de + 1e-9) {
            s.line("Deck edge", gen(theta) + " <= " + fix(*theta_de, 2),
                   "still clear; the wall sided formula holds");
        } else if (question.depth_m) {
            s.note("The deck edge is immersed at this angle; the wall sided formula is outside its range and the "
                   "figure is indicative only.");
        }
    } else {
        // With no heel stated, the guard above has already made sure that the deck-edge angle
        // exists.
        theta = *theta_de;
        s.note("No angle is stated; the righting moment is quoted at the deck-edge angle, the largest at which the "
               "wall sided formula holds (heel_deg not stated).");
    }
    const double gm = *gm_m;
    const double bm = *bm_m;
    const double t = tand(theta);
    // Both formulae are worked whichever is taken, because both are printed and stored. They
    // differ by the term 0.5 BM tan^2 theta, which grows with the angle and does not depend on GM.
    const double gz_wall = (gm + 0.5 * bm * t * t) * sind(theta);
    const double gz_small = gm * sind(theta);
    // The limit itself counts as a small angle, since the comparison is strict. A direction in the
    // question replaces both this choice and the reason printed for it.
    bool wall = theta > SMALL_ANGLE_LIMIT_DEG;
    std::string why = wall ? "the angle exceeds " + gen(SMALL_ANGLE_LIMIT_DEG) + " degrees"
                           : "the angle is within " + gen(SMALL_ANGLE_LIMIT_DEG) + " degrees";
    if (question.wall_sided) {
        wall = *question.wall_sided;
        why = "the question directs it";
    }
    const double gz = wall ? gz_wall : gz_small;
    // The weight is the intact displacement, since lost buoyancy takes no water aboard as weight.
    // The GZ beside it belongs to the bilged condition.
    const double rm = displacement_t * gz;
    s.line("GZ wall sided = (GM + 0.5 BM tan^2 theta) sin theta",
           "(" + fix(gm, 4) + " + 0.5 x " + fix(bm, 4) + " x tan^2 " + fix(theta, 3) + ") x sin " + fix(theta, 3),
           fix(gz_wall, 4) + " m");
    s.line("GZ small angle = GM sin theta", fix(gm, 4) + " x sin " + fix(theta, 3), fix(gz_small, 4) + " m");
    s.line("GZ taken", "", fix(gz, 4) + " m, " + (wall ? "wall sided" : "small angle") + " (" + why + ")");
    // GZ is multiplied by a large weight, so its printed decimals follow from W. At 10250 t, a GZ
    // rounded to four decimals could put the moment out by about 0.5 t m, though it is printed to
    // one decimal.
    const int gz_decimals = factor_decimals(displacement_t, 1);
    const PrintedLine moment = printed_line([&](const Shown& p) { return p(displacement_t, 1) * p(gz, gz_decimals); },
                                            rm, 1);
    s.line("Righting moment = W x GZ",
           moment.operands.text(displacement_t, 1) + " x " + moment.operands.text(gz, gz_decimals),
           moment.result + " t m");
    // Asked only when the small angle figure was taken. With GM = 1, BM = 4 and 10 degrees, the
    // extra term is 0.5 x 4 x 0.0311 = 0.062 of GM, so the note is given. The floor of 1e-9 keeps
    // a GZ of zero from dividing.
    if (!wall && std::fabs(gz_wall - gz_small) / std::max(gz, 1e-9) > 0.05) {
        s.note("The two formulae differ by more than 5 per cent at this angle.");
    }
    results::put(out, "gz_angle_deg", theta);
    results::put(out, "gz_m", gz);
    results::put(out, "righting_moment_tm", rm);
    results::put(out, "gz_wall_sided_m", gz_wall);
    results::put(out, "gz_small_angle_m", gz_small);
    results::put(out, "righting_moment_wall_sided_tm", displacement_t * gz_wall);
    results::put(out, "righting_moment_small_angle_tm", displacement_t * gz_small);
    results::put(out, "gz_formula", wall ? "wall-sided" : "small angle");
    // The chosen figures are stored a second time under a name that holds the angle, such as
    // gz_10deg_m when the key is "10". An angle for which deg_key returns nothing keeps only the
    // general names above.
    if (const auto key = deg_key(theta)) {
        results::put(out, "gz_" + *key + "deg_m", gz);
        results::put(out, "righting_moment_" + *key + "deg_tm", rm);
    }
    s.result("gz_m", gz);
    s.result("righting_moment_tm", rm);
}

}  // namespace stability::problems::bilging
