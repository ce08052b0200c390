// The five bilging ids through `solve`: every route of the solver, its
// stages, its figures and its results mapping.

#include "bilging_fixture.h"

#include "stability/errors.h"
#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <string_view>

#include <cmath>
#include <numbers>

using namespace stability;
using namespace bilgetest;

namespace {

using Keys = std::vector<std::string>;

// The space is 20 m of the box's 100 m and empty (permeability 1). With `flat` at 0 or below no
// flat key is written, so the space stands open to the waterline. No breadth, position or side is
// stated, and tests that need one add it to the returned mapping.
Json midship(double flat = 0.0)
{
    Json comp = {{"length_m", 20.0}, {"permeability", 1.0}};
    if (flat > 0.0) {
        comp["flat_height_m"] = flat;
    }
    return with(box(), "compartment", comp);
}

/// The after compartment of the end examples: L 100, B 20, d 5, KG 6.
Json aft_end()
{
    // Waterplane 100 x 20 = 2000 m2, of which the space takes 10 x 20 = 200. The tests below build
    // on what follows: d2 = 5 x 2000 / 1800 = 5.5556 m, and the intact waterplane runs from 10 m
    // to 100 m, so its centroid lies 55 m from aft.
    return Json{{"length_m", 100.0}, {"breadth_m", 20.0}, {"draught_m", 5.0}, {"kg_m", 6.0}, {"water_rd", 1.025},
                {"compartment", {{"length_m", 10.0}, {"position", "aft"}, {"permeability", 1.0}}}};
}

// No side is stated, so the solver has to assume one and say so; a test about port or about a
// stated side must add it. The space is 5 m wide from the ship's side, which puts its centroid 10
// - 2.5 = 7.5 m off the centreline.
Json side_20_by_5()
{
    return with(box(), "compartment", Json{{"length_m", 20.0}, {"breadth_m", 5.0}, {"permeability", 1.0}});
}

}  // namespace

// One midship question serves the five ids, with a single key added where a route cannot start
// without it. A new id that needs a further figure to start has to gain its own branch here.
TEST(Bilging, TheFiveIdsAreRegistered)
{
    for (const char* id : {"P-BILGE-MID", "P-BILGE-END", "P-BILGE-SIDE", "P-BILGE-FLAT", "P-PERMEABILITY"}) {
        EXPECT_TRUE(IMPLEMENTED().count(id)) << id;
        Json given = midship();
        // `id` is a char pointer, so comparing it with a literal directly would compare addresses.
        // Wrapping it in a string_view compares the text.
        if (std::string_view(id) == "P-BILGE-SIDE") {
            given["compartment"]["breadth_m"] = 5.0;  // a side space is worked by its breadth
        }
        if (std::string_view(id) == "P-BILGE-END") {
            given["compartment"]["position"] = "aft";  // an end space by the end it is at
        }
        EXPECT_EQ(solve(id, given)["problem"], id);
    }
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", Json::array()), ValueError,
                         "the question must be a mapping of named figures, not a list");
}

// Each row pairs a question with the programme it must take and its stage keys in order. The id
// alone does not settle the programme: P-BILGE-MID comes out as midship, as lost volume only or as
// an intact tank, by what the question states. A stage added, dropped or moved in the solver
// breaks the rows of that route.
TEST(Bilging, RoutesAndTheirStages)
{
    struct Case {
        const char* what;
        const char* problem;
        Json given;
        const char* programme;
        Keys stages;
    };
    // This question has a tank and no compartment, which sends it down the added-weight route. The
    // same mapping with an ullage gains a last stage, slack, because the tank is then also worked
    // part full.
    Json tank = box(5.0, 6.0);
    tank["breadth_m"] = 16.0;
    tank["db_tank"] = {{"length_m", 20.0}, {"height_m", 1.5}};
    // Without the box's length there is no waterplane area to divide by, so the route ends at the
    // volume lost and has no sinkage stage.
    Json no_length = midship();
    no_length.erase("length_m");
    // Stating the MCTC does not remove the mctc stage. The row that uses this also states a depth
    // and no heel: the depth gives a deck-edge angle, and that alone is enough to bring in the
    // righting stage.
    Json end_given_mctc = with(aft_end(), "mctc_tm_per_cm", 120.0);
    Json end_no_kg = aft_end();
    end_no_kg.erase("kg_m");
    Json side_no_kg = side_20_by_5();
    side_no_kg.erase("kg_m");
    // The rows without KG show where a route ends: the end route stops at trim, with no intact or
    // transverse stage, and the side route keeps its intact stage but loses the list.
    const std::vector<Case> cases = {
        {"permeability of a cargo alone", "P-PERMEABILITY", {{"cargo_rd", 1.3}, {"stowage_factor_m3_per_t", 1.5}},
         "midship", {"read", "permeability"}},
        {"midship", "P-BILGE-MID", midship(), "midship", {"read", "permeability", "sinkage", "intact", "bilged"}},
        {"midship with a heel", "P-BILGE-MID", with(midship(), "heel_deg", 8.0), "midship",
         {"read", "permeability", "sinkage", "intact", "bilged", "righting"}},
        {"under a flat", "P-BILGE-FLAT", midship(4.0), "under a flat",
         {"read", "permeability", "sinkage", "intact", "bilged"}},
        {"end, MCTC derived", "P-BILGE-END", aft_end(), "end",
         {"read", "permeability", "sinkage", "lever", "mctc", "trim", "intact", "transverse"}},
        {"end, MCTC given, deck edge", "P-BILGE-END", with(end_given_mctc, "depth_m", 9.0), "end",
         {"read", "permeability", "sinkage", "lever", "mctc", "trim", "intact", "transverse", "righting"}},
        {"end without KG or MCTC", "P-BILGE-END", end_no_kg, "end",
         {"read", "permeability", "sinkage", "lever", "mctc", "trim"}},
        {"side", "P-BILGE-SIDE", side_20_by_5(), "side",
         {"read", "permeability", "sinkage", "shift", "inertia", "bilged", "intact", "list"}},
        {"side without KG", "P-BILGE-SIDE", side_no_kg, "side",
         {"read", "permeability", "sinkage", "shift", "inertia", "bilged", "intact"}},
        {"lost volume only", "P-BILGE-MID", no_length, "lost volume only", {"read", "permeability", "lost"}},
        {"intact tank", "P-BILGE-MID", tank, "intact tank filled (added weight)", {"read", "as_is", "full"}},
        {"intact tank, slack", "P-BILGE-MID", with(tank, "ullage_m", 0.5), "intact tank filled (added weight)",
         {"read", "as_is", "full", "slack"}},
        {"lettered cases", "P-BILGE-FLAT",
         with(with(midship(), "case_a", {{"flat_height_m", 5.0}}), "case_b", {{"flat_height_m", 9.0}}),
         "several cases", {"read", "case_a", "case_b"}},
    };
    for (const Case& c : cases) {
        const Json r = solve(c.problem, c.given);
        EXPECT_EQ(stage_keys(r), c.stages) << c.what;
        EXPECT_EQ(r["programme"], c.programme) << c.what;
        // Stage numbers must run 1, 2, 3 without a gap, whatever stages the route leaves out, so
        // they have to be given as stages are added and not fixed per key.
        int number = 0;
        for (const Json& s : r["_working"]) {
            EXPECT_EQ(s["stage"], ++number) << c.what;
        }
        expect_clean(r, c.what);
    }
}

// ---------------------------------------------------------------------------
// Permeability and the common stages

TEST(Bilging, PermeabilityOfACargoAlone)
{
    // 1 / 1.3 = 0.7692 is rounded to 0.77 before it is used: (1.5 - 0.77) / 1.5 = 0.4867.
    // Unrounded it would be (1.5 - 0.76923) / 1.5 = 0.4872, which is published beside it and
    // flagged. The order matters: rounding after the subtraction would give another answer.
    const Json r = solve("P-PERMEABILITY", {{"cargo_rd", 1.3}, {"stowage_factor_m3_per_t", 1.5}});
    EXPECT_NEAR(r["permeability"].get<double>(), 0.486667, 1e-6);
    EXPECT_NEAR(r["permeability_pct"].get<double>(), 48.6667, 1e-4);
    EXPECT_NEAR(r["permeability_unrounded"].get<double>(), 0.487179, 1e-6);
    EXPECT_DOUBLE_EQ(r["solid_factor_used_m3_per_t"].get<double>(), 0.77);
    // The solid factor used is published under two names, and both must carry the same figure. A
    // change to one key has to be made to the other.
    EXPECT_DOUBLE_EQ(r["solid_factor"].get<double>(), r["solid_factor_m3_per_t"].get<double>());
    const Json& p = stage_ref(r, "permeability");
    EXPECT_EQ(result_of(p, "Solid factor = 1 / RD"),
              "0.7692 m3/t, taken as 0.77 (rounded to 2 decimals, as the marking schemes do)");
    EXPECT_EQ(result_of(p, "Permeability mu = (SF - solid factor) / SF"), "0.4867 = 48.67 per cent");
    EXPECT_TRUE(has_note(p, "ROUNDING FLAG: with the solid factor unrounded (0.7692) mu would be 0.4872;"));
    // A cargo alone has no box to sink, so no bilged draught may appear among the results.
    EXPECT_FALSE(r.contains("draught_final_m"));

    const Json stated_dp = solve("P-PERMEABILITY", {{"cargo_rd", 1.3}, {"stowage_factor_m3_per_t", 1.5},
                                                    {"solid_factor_dp", 3}});
    // A stated number of decimals replaces the default of two, and the wording follows it: the
    // reference to the marking schemes is dropped, since the rounding is now the question's own
    // choice.
    EXPECT_EQ(result_of(stage_ref(stated_dp, "permeability"), "Solid factor = 1 / RD"),
              "0.7692 m3/t, taken as 0.769 (rounded to 3 decimals)");
}

TEST(Bilging, APermeabilityWithoutACompartmentNeedsTheWholeCargo)
{
    // Neither a space nor a cargo, or a cargo by one of its two figures,
    // gives nothing to work: each is refused naming what is missing.
    struct Refused {
        Json given;
        const char* message;
    };
    // Two rows share this text: an empty question, and one stating a permeability and nothing
    // else. The second is refused too, because with no space and no cargo there is nothing to
    // apply or check the figure against.
    const char* const nothing = "compartment is not stated (nor db_tank), nor a cargo (cargo, or cargo_rd and "
                                "stowage_factor_m3_per_t) to find the permeability of, and the bilging of a "
                                "compartment cannot be worked without it";
    // A compartment given as words still counts as stated, so its refusal moves on to the missing
    // length. The cargo rows show the same refusal reached by a figure at the top level and by one
    // nested under `cargo`, and the shorter key `stowage_factor` read like the long one.
    const std::vector<Refused> refused = {
        {Json::object(), nothing},
        {{{"permeability", 0.6}}, nothing},
        {{{"compartment", "the forward hold"}},
         "compartment.length_m is not stated, and the bilging of a compartment cannot be worked without it"},
        {{{"cargo_rd", 1.3}},
         "the cargo's stowage factor (stowage_factor_m3_per_t) is not stated beside its relative density, and the "
         "permeability of a space filled with it cannot be worked without it"},
        {{{"stowage_factor", 1.5}},
         "the cargo's relative density (cargo_rd) is not stated beside its stowage factor, and the permeability of "
         "a space filled with it cannot be worked without it"},
        {{{"cargo", {{"relative_density", 1.2}}}},
         "the cargo's stowage factor (stowage_factor_m3_per_t) is not stated beside its relative density, and the "
         "permeability of a space filled with it cannot be worked without it"},
    };
    for (const Refused& c : refused) {
        EXPECT_THROW_MESSAGE(solve("P-PERMEABILITY", c.given), ValueError, c.message);
    }
    // A cargo the question overrides is still worked, and says so.
    const Json r = solve("P-PERMEABILITY", {{"cargo_rd", 1.3}, {"stowage_factor", 1.5}, {"permeability", 0.3}});
    const Json& p = stage_ref(r, "permeability");
    // The stated 0.300 wins over the 0.4867 that follows from the cargo, yet the cargo is still
    // worked and the stage is not marked skipped, so the reader sees both figures.
    EXPECT_FALSE(p["skipped"].get<bool>());
    EXPECT_EQ(p["notes"][0], "Permeability 0.300 is stated and 0.4867 follows from the cargo; the stated figure is used.");
    // `mu` is read as another name for the permeability and overrides the cargo in the same way as
    // the full key does.
    const Json overridden = solve("P-PERMEABILITY", {{"cargo_rd", 1.3}, {"stowage_factor", 1.5}, {"mu", 0.3}});
    EXPECT_DOUBLE_EQ(overridden["permeability"].get<double>(), 0.3);
    EXPECT_EQ(result_of(stage_ref(overridden, "permeability"), "Permeability"), "0.3 (given)");
    // Half a cargo beside a stated permeability: the permeability is worked,
    // and the figure missing is named.
    const Json half = solve("P-BILGE-MID", with(box(), "compartment",
                                                {{"length_m", 20.0}, {"cargo_rd", 1.3}, {"permeability", 0.6}}));
    // The same half-stated cargo that is refused when it is the only source of a permeability is
    // harmless here, because 0.6 is stated. The difference must show as a note in the read stage,
    // not as a refusal.
    EXPECT_DOUBLE_EQ(half["permeability"].get<double>(), 0.6);
    EXPECT_TRUE(has_note(stage_ref(half, "read"), "The cargo's stowage factor (stowage_factor_m3_per_t) is not "
                                                  "stated beside its relative density, so the stated permeability "
                                                  "0.6 is used."));
}

TEST(Bilging, TheReadStage)
{
    // One question carries several figures at once so that the lines of the read stage can be
    // checked together: a depth, a heel, an MCTC for salt water, no water density and no side.
    Json given = with(with(side_20_by_5(), "depth_m", 9.0), "heel_deg", 12.0);
    given.erase("water_rd");
    given["mctc_sw_tm_per_cm"] = 150.0;
    const Json r = solve("P-BILGE-SIDE", given);
    const Json& s = stage_ref(r, "read");
    EXPECT_EQ(result_of(s, "Box"), "L 100 m  x  B 20 m  x  depth 9 m");
    EXPECT_EQ(result_of(s, "Draught"), "6.000 m even keel");
    EXPECT_EQ(result_of(s, "Water"), "salt water (RD 1.025) (assumed)");
    // The words for where the space lies are put together from what is stated and what is assumed:
    // amidships, starboard and full depth come from the solver here, since the question gives a
    // length, a breadth and a permeability and nothing more.
    EXPECT_EQ(result_of(s, "Compartment"), "20 m long amidships on the starboard side, 5 m wide (5 m from the side); "
                                           "full depth, keel to waterline");
    EXPECT_EQ(result_of(s, "MCTC in salt water"), "150.00 t m/cm (given; to be corrected for density)");
    EXPECT_EQ(result_of(s, "Angle for the righting moment"), "12 degrees");
    // Her depth is no depth of water.
    EXPECT_EQ(result_of(s, "Depth of water"), "<no line Depth of water>");
    // 100 x 20 x 6 = 12000 m3, and at the assumed density of 1.025 that weighs 12300 t. The
    // density taken by default is therefore used in the working and also published as `water_rd`.
    EXPECT_EQ(result_of(s, "Volume of displacement V = L B d"), "12000.0 m3");
    EXPECT_EQ(result_of(s, "Displacement W = V x rho"), "12300.0 t");
    // The note on the assumed density is looked up by position, so it must stay the first note of
    // the stage.
    EXPECT_EQ(s["notes"][0], "No water density stated; salt water (RD 1.025) assumed.");
    EXPECT_TRUE(has_note(s, "The side of the damage is not stated; starboard is assumed"));
    EXPECT_DOUBLE_EQ(r["water_rd"].get<double>(), 1.025);
    EXPECT_DOUBLE_EQ(r["draught_initial_m"].get<double>(), 6.0);
}

TEST(Bilging, LostVolumeWhenTheBoxIsNotFullyDescribed)
{
    // The box's length is the figure missing. The flat at 4 m lies below the 6 m draught, so the
    // space floods to the flat and not to the waterline: 0.6 x 20 x 20 x 4 = 960 m3.
    Json given = {{"draught_m", 6.0}, {"breadth_m", 20.0},
                  {"compartment", {{"length_m", 20.0}, {"permeability", 0.6}, {"flat_height_m", 4.0}}}};
    const Json r = solve("P-BILGE-MID", given);
    const Json& s = stage_ref(r, "lost");
    // The bracket is the top of the flooded part less its bottom: the flat at 4 m, less the keel
    // at 0. The space states no breadth, so the second 20 is the box's.
    EXPECT_EQ(s["lines"][0]["expression"], "0.600000 x 20 x 20 x (4.000 - 0)");
    EXPECT_DOUBLE_EQ(r["lost_volume_m3"].get<double>(), 0.6 * 20 * 20 * 4);
    EXPECT_TRUE(has_note(s, "The ship's length (length_m) is not stated, so the sinkage cannot be found; only the "
                            "volume of lost buoyancy is worked."));

    // No volume is lost below a waterline no draught gives, nor across a
    // space whose breadth is the box's when the box's is not stated.
    Json no_draught = given;
    no_draught.erase("draught_m");
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", no_draught), ValueError,
                         "draught_m is not stated, and the volume of lost buoyancy cannot be worked without it");
    // This starts again from `given`, not from `no_draught`, so that one figure is missing at a
    // time and the refusal cannot be for the other.
    Json no_breadth = given;
    no_breadth.erase("breadth_m");
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", no_breadth), ValueError,
                         "breadth_m is not stated, and the volume of lost buoyancy of a space her full breadth cannot "
                         "be worked without it");
    // A space of its own breadth loses its volume all the same.
    no_breadth["compartment"]["breadth_m"] = 10.0;
    const Json narrow = solve("P-BILGE-MID", no_breadth);
    // With 10 m of its own breadth the space no longer needs the box's: 0.6 x 20 x 10 x 4 = 480
    // m3. The missing breadth of the box turns from a refusal into a note.
    EXPECT_DOUBLE_EQ(narrow["lost_volume_m3"].get<double>(), 0.6 * 20 * 10 * 4);
    EXPECT_TRUE(has_note(stage_ref(narrow, "lost"), "The box's breadth (breadth_m) is not stated"));
}

// ---------------------------------------------------------------------------
// The midship case

TEST(Bilging, AMidshipCompartmentOpenToTheWaterline)
{
    // 20 x 20 x 6 = 2400 m3 lost over 2000 - 400 = 1600 m2 gives 1.5 m of sinkage. Displacement
    // stays at 12000 m3, since lost buoyancy adds no weight, so KB = 7.5 / 2 and BM = (80 x 20^3 /
    // 12) / 12000 = 4.4444 m.
    const Json r = solve("P-BILGE-MID", midship());
    EXPECT_DOUBLE_EQ(r["draught_final_m"].get<double>(), 7.5);
    EXPECT_DOUBLE_EQ(r["draught_bilged_m"].get<double>(), 7.5);
    EXPECT_EQ(r["waterplane"], "lost");
    EXPECT_NEAR(r["kb_m"].get<double>(), 3.75, 1e-12);
    EXPECT_NEAR(r["bm_m"].get<double>(), 4.4444, 1e-4);
    EXPECT_NEAR(r["km_m"].get<double>(), 8.1944, 1e-4);
    EXPECT_NEAR(r["km_initial_m"].get<double>(), 8.5556, 1e-4);
    EXPECT_NEAR(r["gm_m"].get<double>(), 1.1944, 1e-4);
    const Json& b = stage_ref(r, "bilged");
    // KG does not change when buoyancy is lost, so GM changes by as much as KM does: 8.1944 -
    // 8.5556 = -0.3611 m. The deeper KB does not make up for the waterplane lost.
    EXPECT_EQ(result_of(b, "Change in GM = change in KM (KG constant)"), "-0.3611 m (a loss of 0.361 m)");
    EXPECT_TRUE(has_note(b, "The flooded space runs keel to waterline, so the intact volume is a prism"));
    EXPECT_EQ(result_of(b, "  CHECK intact volume = L B d"), "passes");
    // ASSERT rather than EXPECT, because the lines after it index into the table and have nothing
    // to read if it is null.
    ASSERT_TRUE(b["table"].is_object());
    EXPECT_EQ(b["table"]["rows"].size(), 3u);
    EXPECT_DOUBLE_EQ(b["table"]["totals"]["volume_m3"].get<double>(), 12000.0);
    EXPECT_DOUBLE_EQ(b["table"]["check_L_B_d_m3"].get<double>(), 12000.0);
    EXPECT_EQ(result_of(stage_ref(r, "sinkage"), "New draught d2 = d + sinkage"), "7.5000 m");
}

TEST(Bilging, AMidshipCompartmentUnderAFlat)
{
    // The flat caps the loss at 20 x 20 x 4 = 1600 m3 and leaves the waterplane of 2000 m2 whole,
    // so she sinks 0.8 m. KB is taken by moments: (2000 x 6.8 x 3.4 - 1600 x 2) / 12000 = 3.5867
    // m, more than half of 6.8.
    const Json r = solve("P-BILGE-FLAT", midship(4.0));
    EXPECT_EQ(r["programme"], "under a flat");
    EXPECT_NEAR(r["draught_final_m"].get<double>(), 6.8, 1e-12);
    EXPECT_NEAR(r["kb_m"].get<double>(), 3.5867, 1e-4);
    EXPECT_NEAR(r["bm_m"].get<double>(), 5.5556, 1e-4);
    // The waterplane keeps its inertia and the displacement its volume, so BM stays at 66666.7 /
    // 12000 = 5.5556 m.
    EXPECT_EQ(r["bm_unchanged"], "yes");
    EXPECT_EQ(r["waterline_below_the_flat"], "no");
    EXPECT_TRUE(has_note(stage_ref(r, "bilged"), "KB is NOT half the new draught"));
    EXPECT_TRUE(has_note(stage_ref(r, "bilged"), "The waterplane is untouched"));
    EXPECT_EQ(stage_ref(r, "sinkage")["lines"][1]["label"],
              "The space is capped by the flat at 4 m, below the waterline");

    // A flat above the waterline that the waterline does not reach leaves the space open.
    const Json open = solve("P-BILGE-FLAT", midship(9.0));
    // The flat's own height does not decide the case; the final waterline does. Open to the sea
    // she sinks to 7.5 m, which is short of the flat at 9 m, so the result is that of a space with
    // no flat.
    EXPECT_EQ(result_of(stage_ref(open, "sinkage"), "Check against the flat"),
              "the flat stays above the waterline, so the space is open to it and the waterplane IS holed");
    EXPECT_EQ(open["waterline_below_the_flat"], "yes");
}

TEST(Bilging, TheRightingMoment)
{
    struct Case {
        Json extra;
        const char* formula;
        const char* why;
    };
    // The limit belongs to the small-angle side: 10 degrees still takes GM sin, 10.5 takes the
    // wall-sided formula. `use_wall_sided` overrides the limit both ways, as the rows at 15
    // degrees with false and at 5 with true show.
    const std::vector<Case> cases = {
        {{{"heel_deg", 10.0}}, "small angle", "the angle is within 10 degrees"},
        {{{"heel_deg", 10.5}}, "wall-sided", "the angle exceeds 10 degrees"},
        {{{"heel_deg", 15.0}, {"use_wall_sided", false}}, "small angle", "the question directs it"},
        {{{"heel_deg", 5.0}, {"use_wall_sided", true}}, "wall-sided", "the question directs it"},
    };
    for (const Case& c : cases) {
        Json given = midship();
        // The extras are merged key by key, since a row may carry two of them and `with` sets one.
        for (const auto& [k, v] : c.extra.items()) {
            given[k] = v;
        }
        const Json r = solve("P-BILGE-MID", given);
        EXPECT_EQ(r["gz_formula"], c.formula) << c.extra.dump();
        EXPECT_NE(result_of(stage_ref(r, "righting"), "GZ taken").find(c.why), std::string::npos) << c.extra.dump();
        // The moment is checked against the published displacement and GZ to within a few units in
        // the last place, so it must be formed from the unrounded GZ and not from the figure
        // printed in the working.
        EXPECT_DOUBLE_EQ(r["righting_moment_tm"].get<double>(),
                         r["displacement_t"].get<double>() * r["gz_m"].get<double>());
    }
    // At 10 degrees the GZ and the moment are published a second time under keys with the angle in
    // their names.
    const Json whole = solve("P-BILGE-MID", with(midship(), "heel_deg", 10.0));
    EXPECT_TRUE(whole.contains("gz_10deg_m"));
    EXPECT_TRUE(whole.contains("righting_moment_10deg_tm"));
    EXPECT_TRUE(stage_ref(whole, "righting")["extra"].get<bool>());

    // With a depth: the deck-edge angle, and a heel beyond it still worked with its note.
    const Json deck = solve("P-BILGE-MID", with(with(midship(), "depth_m", 9.0), "heel_deg", 20.0));
    // The freeboard is taken at the bilged draught, 9 - 7.5 = 1.5 m, over the half-breadth of 10
    // m, giving 8.53 degrees. From the draught before bilging it would be 3 m, and the angle far
    // too large.
    EXPECT_NEAR(deck["theta_deck_edge_deg"].get<double>(), std::atan(1.5 / 10.0) * 180.0 / std::numbers::pi, 1e-9);
    EXPECT_TRUE(has_note(stage_ref(deck, "righting"), "The deck edge is immersed at this angle"));
    // With a depth and no heel, the righting moment is worked at the deck-edge angle itself, and a
    // note says that no angle was stated.
    const Json at_edge = solve("P-BILGE-MID", with(midship(), "depth_m", 9.0));
    EXPECT_DOUBLE_EQ(at_edge["gz_angle_deg"].get<double>(), at_edge["theta_deck_edge_deg"].get<double>());
    EXPECT_TRUE(has_note(stage_ref(at_edge, "righting"), "No angle is stated;"));
    // A heel to port (negative) rights as the same heel to starboard: the
    // space lies on the centreline, so the box is alike either side. The
    // working prints the heel's size, 12 degrees, never -12.
    const Json starboard = solve("P-BILGE-MID", with(midship(), "heel_deg", 12.0));
    const Json port = solve("P-BILGE-MID", with(midship(), "heel_deg", -12.0));
    // The two results are compared as text, working included, so a sign left in any line or figure
    // would fail the test.
    EXPECT_EQ(port.dump(), starboard.dump());
    EXPECT_EQ(result_of(stage_ref(port, "read"), "Angle for the righting moment"), "12 degrees");
    // No KG: no righting stage.
    Json no_kg = with(midship(), "heel_deg", 12.0);
    no_kg.erase("kg_m");
    // A stated heel is not enough for a righting moment: with no KG there is no GM, and the stages
    // end at the bilged condition.
    EXPECT_EQ(stage_keys(solve("P-BILGE-MID", no_kg)).back(), "bilged");
}

TEST(Bilging, ABilgedDraughtAboveTheDepthFounders)
{
    // d2 would be 7.5 m in a box 7 m deep: 400 x 6 = 2400 m3 lost against
    // (2000 - 400) x 1 = 1600 m3 of reserve, and no bilged condition.
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", with(midship(), "depth_m", 7.0)), ValueError,
                         "She founders: 2400.0 m3 of buoyancy lost against 1600.0 m3 of reserve.");
}

TEST(Bilging, PermeabilityReducesTheFootprint)
{
    // Permeability scales the area lost as well as the volume: 0.6 x 400 = 240 m2, so d2 = 12000 /
    // 1760 = 6.818 m. The intact length is likewise 100 - 0.6 x 20 = 88 m, not the 80 m outside
    // the space.
    Json given = midship();
    given["compartment"]["permeability"] = 0.6;
    const Json r = solve("P-BILGE-MID", given);
    EXPECT_DOUBLE_EQ(r["lost_waterplane_area_m2"].get<double>(), 0.6 * 20 * 20);
    EXPECT_DOUBLE_EQ(r["draught_final_m"].get<double>(), 2000.0 * 6.0 / (2000.0 - 240.0));
    EXPECT_DOUBLE_EQ(r["intact_length_m"].get<double>(), 88.0);

    // An empty space as long as the box takes the whole 2000 m2, so no intact waterplane is left
    // to divide by. A footprint equal to the waterplane is refused as well as a larger one.
    given["compartment"]["permeability"] = 1.0;
    given["compartment"]["length_m"] = 100.0;
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", given), ValueError, "the flooded footprint exceeds the waterplane");
}

// ---------------------------------------------------------------------------
// End compartments

TEST(Bilging, AnAfterCompartmentWithTheMctcDerived)
{
    // Weight lost at the old draught is 10 x 20 x 5 x 1.025 = 1025 t, and its lever is from the
    // space's centre at 5 m to the new LCF at 55 m: 1025 x 50 = 51250 t m. Measured from midships
    // the lever would be 45 m and the moment short.
    const Json r = solve("P-BILGE-END", aft_end());
    EXPECT_NEAR(r["draught_final_m"].get<double>(), 5.5556, 1e-4);
    EXPECT_NEAR(r["lcf_final_from_aft_m"].get<double>(), 55.0, 1e-9);
    EXPECT_NEAR(r["trimming_lever_m"].get<double>(), 50.0, 1e-9);
    EXPECT_NEAR(r["trimming_moment_tm"].get<double>(), 51250.0, 1e-6);
    // The same moment is reached by the shift of B, with the volume flooded to the final
    // waterline: 10 x 20 x 5.5556 x 45 / 10000 = 5 m, and 10250 t x 5 m = 51250. Mixing one
    // method's volume with the other's lever breaks the agreement.
    EXPECT_NEAR(r["bb1_longitudinal_m"].get<double>(), 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(r["bb1_m"].get<double>(), r["bb1_longitudinal_m"].get<double>());
    EXPECT_NEAR(r["i_l_intact_m4"].get<double>(), 1215000.0, 1e-6);
    EXPECT_NEAR(r["bml_m"].get<double>(), 121.5, 1e-9);
    EXPECT_NEAR(r["kml_m"].get<double>(), 124.2778, 1e-4);
    EXPECT_NEAR(r["gml_m"].get<double>(), 118.2778, 1e-4);
    // The MCTC is formed in the bilged condition from the 90 m left intact: I_L = 20 x 90^3 / 12 =
    // 1215000 m4, BM_L = 121.5 m, GM_L = 118.278 m, then 10250 x 118.278 / (100 x 100) = 121.235 t
    // m per cm.
    EXPECT_NEAR(r["mctc_tm_per_cm"].get<double>(), 121.235, 1e-3);
    EXPECT_NEAR(r["change_of_trim_cm"].get<double>(), 422.73, 1e-2);
    // The trim is shared out about the new LCF, 55 m from aft, not about midships: 4.2273 x 55 /
    // 100 = 2.325 m is added aft to 5.5556, and the other 1.902 m comes off forward.
    EXPECT_NEAR(r["draught_aft_final_m"].get<double>(), 7.881, 5e-4);
    EXPECT_NEAR(r["draught_fwd_final_m"].get<double>(), 3.653, 5e-4);
    EXPECT_EQ(r["trim_direction"], "by the stern");
    EXPECT_TRUE(r.contains("change_of_trim_m_by_stern"));
    EXPECT_NEAR(r["bm_m"].get<double>(), 6.0, 1e-9);
    EXPECT_NEAR(r["km_m"].get<double>(), 8.7778, 1e-4);
    EXPECT_NEAR(r["km_initial_m"].get<double>(), 9.1667, 1e-4);

    const Json& lever = stage_ref(r, "lever");
    EXPECT_EQ(result_of(lever, "  W x BB1"), "51250.0 t m, the same moment");
    // B moves away from the damage, so an after space sends it forward. The forward case further
    // down expects the opposite word.
    EXPECT_NE(result_of(lever, "Check by the shift of B: BB1 = flooded volume x (x_c - L/2) / V").find("(forward)"),
              std::string::npos);
    // L^2 / (12 d) = 10000 / 60 = 166.7 m is the BM_L of the box before damage, and 121.5 / 166.7
    // = 0.73. The check tests the order of size, so a ratio well away from 1 can still pass.
    EXPECT_EQ(result_of(stage_ref(r, "mctc"), "CHECK BM_L is of the order L^2 / (12 d)"), "ratio 0.73, passes");
    EXPECT_TRUE(stage_ref(r, "mctc")["table"].is_object());  // the KB table goes with the derived MCTC
    EXPECT_TRUE(stage_ref(r, "transverse")["table"].is_null());
    EXPECT_TRUE(has_note(stage_ref(r, "trim"), "The trim is a large fraction of the draught"));
    EXPECT_EQ(result_of(stage_ref(r, "trim"), "Draught aft = d2 + change aft"), "7.8806 -> 7.881 m");
    EXPECT_TRUE(stage_ref(r, "transverse")["extra"].get<bool>());
}

TEST(Bilging, AGivenMctcMovesTheKbTableToTheTransverseStage)
{
    // The KB table appears in the first stage that needs KB. With the MCTC stated no GM_L is
    // formed, so the table moves on to the transverse stage, and exactly one of the two stages
    // carries it.
    const Json r = solve("P-BILGE-END", with(aft_end(), "mctc_tm_per_cm", 120.0));
    EXPECT_TRUE(stage_ref(r, "mctc")["table"].is_null());
    EXPECT_TRUE(stage_ref(r, "transverse")["table"].is_object());
    EXPECT_TRUE(has_note(stage_ref(r, "mctc"), "KG is stated but not needed while MCTC is given."));
    EXPECT_NEAR(r["kb_m"].get<double>(), 2.7778, 1e-4);
    EXPECT_NEAR(r["change_of_trim_cm"].get<double>(), 51250.0 / 120.0, 1e-9);

    // A salt-water MCTC in dock water is corrected for density.
    Json dock = with(aft_end(), "mctc_sw_tm_per_cm", 120.0);
    dock["water_rd"] = 1.010;
    const Json d = solve("P-BILGE-END", dock);
    // The correction is in proportion to density, 120 x 1.010 / 1.025 = 118.24. It applies to the
    // key for salt water; the plain `mctc_tm_per_cm` above is used as stated.
    EXPECT_NEAR(d["mctc_tm_per_cm"].get<double>(), 120.0 * 1.010 / 1.025, 1e-12);
    EXPECT_DOUBLE_EQ(d["mctc_dock_tm_per_cm"].get<double>(), d["mctc_tm_per_cm"].get<double>());
    EXPECT_TRUE(has_note(stage_ref(d, "mctc"), "Failing to correct the MCTC for density"));
}

TEST(Bilging, AForwardCompartmentTrimsHerByTheHead)
{
    // The mirror of the after case: the space's centre is at 95 m and the intact waterplane runs
    // from aft to 90 m, so the LCF falls at 45 m.
    Json given = aft_end();
    given["compartment"]["position"] = "forward";
    const Json r = solve("P-BILGE-END", given);
    EXPECT_NEAR(r["compartment_centre_from_aft_m"].get<double>(), 95.0, 1e-12);
    EXPECT_NEAR(r["lcf_final_from_aft_m"].get<double>(), 45.0, 1e-9);
    EXPECT_EQ(r["trim_direction"], "by the head");
    // Trim is signed with the stern as positive, so by the head is negative. The change of trim
    // also carries its direction in its key, and the key for the other direction must be absent.
    EXPECT_LT(r["trim_final_m"].get<double>(), 0.0);
    EXPECT_TRUE(r.contains("change_of_trim_m_by_head"));
    EXPECT_FALSE(r.contains("change_of_trim_m_by_stern"));
    EXPECT_GT(r["draught_fwd_final_m"].get<double>(), r["draught_aft_final_m"].get<double>());
    EXPECT_NE(result_of(stage_ref(r, "lever"), "Check by the shift of B: BB1 = flooded volume x (x_c - L/2) / V")
                  .find("(aft)"),
              std::string::npos);
}

TEST(Bilging, AnEndSpaceUnderAFlatTrimsOnTheWholeCappedVolume)
{
    // A flat above the initial waterline that the final waterline overtops:
    // the whole space is lost with the waterplane whole, so the moment is
    // taken on the capped volume about midships, and W x BB1 agrees.
    Json given = aft_end();
    // Taken as open, the space would lose 3000 m3 over 1400 m2 and sink her 2.14 m to 7.14 m, past
    // the flat at 5.5 m. So the loss is capped at 30 x 20 x 5.5 = 3300 m3 over the whole 2000 m2,
    // a sinkage of 1.65 m.
    given["compartment"]["length_m"] = 30.0;
    given["compartment"]["flat_height_m"] = 5.5;
    const Json r = solve("P-BILGE-END", given);
    const Json& sinkage = stage_ref(r, "sinkage");
    EXPECT_EQ(sinkage["lines"][1]["label"], "The flat at 5.5 m is ABOVE the initial waterline");
    const double capped = 30.0 * 20.0 * 5.5;
    EXPECT_NEAR(r["flooded_volume_final_m3"].get<double>(), capped, 1e-9);
    EXPECT_NEAR(r["lcf_final_from_aft_m"].get<double>(), 50.0, 1e-12);
    // The waterplane is whole, so the LCF stays at 50 m and the lever is 50 - 15 = 35 m. The
    // volume is the capped 3300 m3, not the 3000 m3 below the old waterline, since the part up to
    // the flat is lost as well.
    EXPECT_NEAR(r["trimming_moment_tm"].get<double>(), capped * 1.025 * 35.0, 1e-6);
    EXPECT_NE(result_of(stage_ref(r, "lever"), "  W x BB1").find(", the same moment"), std::string::npos);
    EXPECT_TRUE(has_note(stage_ref(r, "trim"), "The LCF is at midships"));
}

TEST(Bilging, NoMctcStopsTheEndStagesAtTheTrim)
{
    Json given = aft_end();
    given.erase("kg_m");
    const Json r = solve("P-BILGE-END", given);
    EXPECT_TRUE(stage_ref(r, "trim")["skipped"].get<bool>());
    EXPECT_EQ(stage_ref(r, "trim")["notes"][0], "No MCTC, so the trim cannot be found.");
    EXPECT_TRUE(has_note(stage_ref(r, "mctc"), "No KG is stated, so GM_L and the MCTC cannot be formed;"));
    // BM_L needs no KG and is still published; the MCTC needs GM_L and is left out. The trim stage
    // stays in the working, marked skipped, so that the reader sees why it stops.
    EXPECT_TRUE(r.contains("bml_m"));
    EXPECT_FALSE(r.contains("mctc_tm_per_cm"));
}

// ---------------------------------------------------------------------------
// Side compartments

TEST(Bilging, ASideCompartmentAndItsList)
{
    // The footprint is 100 m2 at 7.5 m off the centreline, so F shifts 100 x 7.5 / 1900 = 0.3947
    // m. B shifts by the same amount because the space runs from keel to waterline and loses
    // volume as it loses area.
    const Json r = solve("P-BILGE-SIDE", side_20_by_5());
    EXPECT_NEAR(r["compartment_centroid_from_cl_m"].get<double>(), 7.5, 1e-12);
    EXPECT_NEAR(r["draught_final_m"].get<double>(), 6.3158, 1e-4);
    EXPECT_NEAR(r["ff1_m"].get<double>(), 0.3947, 1e-4);
    EXPECT_NEAR(r["bb1_m"].get<double>(), r["ff1_m"].get<double>(), 1e-12);
    // Two steps for the inertia: the strip's own and its transfer come off the box, 66666.7 -
    // (208.3 + 100 x 7.5^2) = 60833.3 m4, then 1900 x 0.3947^2 = 296 is taken off to reach the new
    // centroid. BM uses the second figure.
    EXPECT_NEAR(r["i_about_centreline_m4"].get<double>(), 60833.3, 0.05);
    EXPECT_NEAR(r["i_about_centroid_m4"].get<double>(), 60537.3, 0.05);
    EXPECT_NEAR(r["bm_m"].get<double>(), 5.0448, 1e-4);
    EXPECT_NEAR(r["km_m"].get<double>(), 8.2027, 1e-4);
    EXPECT_EQ(r["list_side"], "starboard");
    EXPECT_EQ(r["heel_direction"], "toward the bilged side");
    // The expected angle is rebuilt from the published shift and GM, tan = 0.3947 / 1.2027, which
    // holds the three results to one another and not just to fixed figures.
    const double list = std::atan(r["bb1_m"].get<double>() / r["gm_m"].get<double>()) * 180.0 / std::numbers::pi;
    EXPECT_NEAR(r["list_deg"].get<double>(), list, 1e-9);
    EXPECT_EQ(r["angle_of_list_deg"], r["list_deg"]);
    // One shift is published under five names, counting `bb1_m`. The four here must follow it
    // whenever it changes.
    for (const char* alias : {"waterplane_centroid_shift_m", "waterplane_centroid_off_cl_m", "bb_h_m", "bbh_m"}) {
        EXPECT_EQ(r[alias], r["bb1_m"]) << alias;
    }
    const Json& ls = stage_ref(r, "list");
    EXPECT_NE(result_of(ls, "List").find(" degrees to starboard (side assumed)"), std::string::npos);
    EXPECT_EQ(result_of(stage_ref(r, "shift"), "Check by moments of volume: flooded volume x s / V"),
              "0.3947 m, the same");
    EXPECT_FALSE(r.contains("clearance_m"));

    // With the damage to port she lists to port, while F and B shift to starboard, away from the
    // space. The two directions must not be tied together.
    Json port = side_20_by_5();
    port["compartment"]["side"] = "port";
    const Json p = solve("P-BILGE-SIDE", port);
    EXPECT_EQ(p["list_side"], "port");
    EXPECT_NE(
        result_of(stage_ref(p, "shift"), "Shift of F (and of B) = a s / (L B - a)").find("toward the starboard side"),
        std::string::npos);
}

TEST(Bilging, ASideSpaceAboveATankTopShiftsBByMomentsOfVolume)
{
    // The space starts at 1.5 m, so its flooded volume is less than its footprint times the
    // draught. B then shifts less than F, and the short cut of taking the two as equal no longer
    // holds.
    Json given = side_20_by_5();
    given["compartment"]["tank_top_m"] = 1.5;
    given["compartment"]["to_deck"] = true;
    const Json r = solve("P-BILGE-SIDE", given);
    const double by_moments = r["flooded_volume_final_m3"].get<double>() * 7.5 / 12000.0;
    EXPECT_NEAR(r["bb1_m"].get<double>(), by_moments, 1e-12);
    EXPECT_LT(r["bb1_m"].get<double>(), r["ff1_m"].get<double>());
    const std::string check = result_of(stage_ref(r, "shift"), "Check by moments of volume: flooded volume x s / V");
    EXPECT_EQ(check.find(", the same"), std::string::npos);
    // The list is worked from the shift of B, not of F; using F here would overstate it.
    EXPECT_NEAR(r["tan_list"].get<double>(), by_moments / r["gm_m"].get<double>(), 1e-12);
}

TEST(Bilging, TheHeeledDraughtAndTheClearanceAgainstTheDepthOfWater)
{
    // 20 m x 5 m to the side of L 100, B 20, d 6, KG 7 (mu 1): 600 m3 lost
    // over 1 900 m2 intact, d2 = 6 + 600 / 1900 = 6.3158 m; she lists 18.171
    // degrees. A depth of water of 14 m leaves her clear of the ground.
    const Json deep = solve("P-BILGE-SIDE", with(side_20_by_5(), "water_depth_m", 14.0));
    const double theta = deep["list_deg"].get<double>() * std::numbers::pi / 180.0;
    // The low side's depth is d2 cos(theta) plus the half-breadth times sin(theta): 6.3158 x
    // 0.9501 + 10 x 0.3119 = 9.1186 m, which leaves 4.88 m in 14 m of water.
    const double heeled = deep["draught_final_m"].get<double>() * std::cos(theta) + 10.0 * std::sin(theta);
    EXPECT_NEAR(deep["heeled_draught_m"].get<double>(), heeled, 1e-12);
    EXPECT_NEAR(deep["clearance_m"].get<double>(), 14.0 - heeled, 1e-12);
    // At 9.0 m of water the heeled draught (9.1186 m) is deeper: she grounds.
    const Json shoal = solve("P-BILGE-SIDE", with(side_20_by_5(), "depth_of_water_m", 9.0));
    // The clearance is published with its sign, 9.0 - 9.1186 = -0.1186 m, so a negative figure
    // means grounding. The depth of water is read here from a second key, `depth_of_water_m`.
    ASSERT_LT(shoal["clearance_m"].get<double>(), 0.0);
    const std::string clearance = result_of(stage_ref(shoal, "list"), "Clearance = depth of water - heeled draught");
    EXPECT_NE(clearance.find(" m (she grounds)"), std::string::npos);
}

TEST(Bilging, HerDepthIsNoDepthOfWaterAndBoundsEveryRoute)
{
    // Her depth (depth_m, moulded_depth_m) is the box's, never the water's:
    // no clearance is formed against it, her deck edge at the bilged draught
    // bounds the list, a bilged draught past it founders her and an upright
    // draught reaching the depth of water grounds her, in every route.
    struct Case {
        const char* what;
        const char* problem;
        Json given;
        const char* refusal;     // "" when answered
        double list_deg;         // -1 when no list is published
        double deck_edge_deg;    // -1 when none is formed
    };
    const Json side01 = with(side_20_by_5(), "compartment",
                             Json{{"length_m", 20.0}, {"breadth_m", 5.0}, {"side", "starboard"}, {"permeability", 1.0}});
    // 60 x 10 = 600 m2 is lost out of 2000, so d2 = 12000 / 1400 = 8.571 m. The depth of 7 m is
    // passed before any list is judged, which is why the row expects a refusal.
    const Json port_60 = Json{{"length_m", 100.0}, {"breadth_m", 20.0}, {"draught_m", 6.0}, {"kg_m", 6.0},
                              {"water_rd", 1.025}, {"depth_m", 7.0},
                              {"compartment", {{"length_m", 60.0}, {"breadth_m", 10.0}, {"side", "port"},
                                               {"permeability", 1.0}}}};
    const Case cases[] = {
        // atan((9 - 6.3158) / 10) = 15.03 degrees: the 18.171 of the formula
        // lies past it.
        {"9 m deep", "P-BILGE-SIDE", with(side01, "depth_m", 9.0), "", -1.0, 15.03},
        // atan((7.35 - 6.3158) / 10) = 5.90 degrees.
        {"moulded depth 7.35 m", "P-BILGE-SIDE", with(side01, "moulded_depth_m", 7.35), "", -1.0, 5.90},
        // atan((12 - 6.3158) / 10) = 29.61 degrees: the list stands.
        {"12 m deep", "P-BILGE-SIDE", with(side01, "depth_m", 12.0), "", 18.171, 29.61},
        // 60 x 10 m to the side: 3 600 m3 lost over 1 400 m2, d2 = 8.571 m,
        // past her 7 m depth.
        {"sunk past her depth", "P-BILGE-SIDE", port_60, "She founders: ", -1.0, -1.0},
        // d2 6.3158 m upright in 6.2 m of water.
        {"aground upright", "P-BILGE-SIDE", with(side01, "water_depth_m", 6.2),
         "She takes the ground: her bilged draught of 6.316 m reaches the depth of water of 6.2 m", -1.0, -1.0},
        {"aground amidships", "P-BILGE-MID", with(midship(), "water_depth_m", 6.2), "She takes the ground: ", -1.0,
         -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.refusal != '\0') {
            try {
                solve(c.problem, c.given);
                ADD_FAILURE() << "answered";
            } catch (const std::exception& error) {
                // rfind with position 0 looks for the text at the very start, so a row may give
                // the opening words and leave out the figures that follow.
                EXPECT_EQ(std::string(error.what()).rfind(c.refusal, 0), 0u) << error.what();
            }
            continue;
        }
        const Json r = solve(c.problem, c.given);
        EXPECT_FALSE(r.contains("clearance_m"));
        EXPECT_EQ(result_of(stage_ref(r, "read"), "Depth of water"), "<no line Depth of water>");
        if (c.deck_edge_deg >= 0.0) {
            // The rows give the angle to two decimals, so the tolerance is half of the last one;
            // the list below is given to three and held to 0.0005.
            EXPECT_NEAR(r["theta_deck_edge_deg"].get<double>(), c.deck_edge_deg, 0.005);
        }
        // When the formula's angle lies past the deck edge, no list and no heeled draught are
        // published, as the wall-sided geometry they rest on has ended. The List line stays in the
        // working and says why.
        if (c.list_deg < 0.0) {
            EXPECT_FALSE(r.contains("list_deg"));
            EXPECT_FALSE(r.contains("heeled_draught_m"));
            EXPECT_NE(result_of(stage_ref(r, "list"), "List").find("beyond deck-edge immersion"), std::string::npos);
        } else {
            EXPECT_NEAR(r["list_deg"].get<double>(), c.list_deg, 0.0005);
            EXPECT_TRUE(r.contains("heeled_draught_m"));
        }
    }
}

TEST(Bilging, ASideCompartmentWithoutPositiveGmHasNoList)
{
    // KM is 8.2027 m, so a KG of 8.5 m makes GM about -0.30 m. An arctangent of the shift over
    // that would still give a number, so the stage has to test the sign itself and skip.
    const Json r = solve("P-BILGE-SIDE", with(side_20_by_5(), "kg_m", 8.5));
    EXPECT_TRUE(stage_ref(r, "list")["skipped"].get<bool>());
    EXPECT_EQ(stage_ref(r, "list")["notes"][0],
              "GM is not positive; there is no angle of list, she lolls or capsizes.");
    EXPECT_FALSE(r.contains("list_deg"));
    expect_clean(r, "negative GM");
}

// ---------------------------------------------------------------------------
// The intact tank and lettered cases

TEST(Bilging, AnIntactTankFilledFromTheSeaIsAddedWeight)
{
    // The tank states no breadth and is worked across the box's 16 m: 20 x 16 x 1.5 x 1.025 = 492
    // t. Unlike lost buoyancy this changes the displacement and KG: 8692 t, draught 8692 / 1640 =
    // 5.3 m, KG = (8200 x 6 + 492 x 0.75) / 8692 = 5.7028 m.
    Json given = {{"length_m", 100.0}, {"breadth_m", 16.0}, {"draught_m", 5.0}, {"kg_m", 6.0},
                  {"db_tank", {{"length_m", 20.0}, {"height_m", 1.5}, {"liquid_rd", 1.025}}}};
    const Json r = solve("P-BILGE-MID", given);
    EXPECT_NEAR(r["displacement_a_t"].get<double>(), 8200.0, 1e-9);
    EXPECT_NEAR(r["km_a_m"].get<double>(), 6.7667, 1e-4);
    EXPECT_NEAR(r["gm_a_m"].get<double>(), 0.7667, 1e-4);
    EXPECT_NEAR(r["ballast_full_t"].get<double>(), 492.0, 1e-9);
    EXPECT_NEAR(r["displacement_b_t"].get<double>(), 8692.0, 1e-9);
    EXPECT_NEAR(r["draught_b_m"].get<double>(), 5.3, 1e-12);
    EXPECT_NEAR(r["km_b_m"].get<double>(), 6.6752, 1e-4);
    EXPECT_NEAR(r["kg_b_m"].get<double>(), 5.7028, 1e-4);
    EXPECT_NEAR(r["gm_b_m"].get<double>(), 0.9723, 1e-4);
    EXPECT_TRUE(has_note(stage_ref(r, "full"), "The tank is intact and open only to the pump: this is ADDED WEIGHT"));
    EXPECT_EQ(stage_ref(r, "full")["table"]["rows"].size(), 2u);
    EXPECT_FALSE(r.contains("draught_final_m"));

    // An ullage of 0.5 m leaves 1 m of water, 328 t, and a free surface. Its moment, 20 x 16^3 /
    // 12 x 1.025, is divided by the slack displacement of 8528 t, not by the full 8692 t, and
    // raises KG to the effective figure.
    given["tank_ullage_m"] = 0.5;
    const Json slack = solve("P-BILGE-MID", given);
    EXPECT_NEAR(slack["ballast_c_t"].get<double>(), 328.0, 1e-9);
    EXPECT_NEAR(slack["fsm_c_tm"].get<double>(), 20.0 * 4096.0 / 12.0 * 1.025, 1e-9);
    EXPECT_NEAR(slack["fsc_c_m"].get<double>(), slack["fsm_c_tm"].get<double>() / 8528.0, 1e-12);
    EXPECT_NEAR(slack["gm_effective_c_m"].get<double>(),
                slack["km_c_m"].get<double>() - slack["kg_effective_c_m"].get<double>(), 1e-12);

    // Both a tank and lettered cases: the tank is worked.
    EXPECT_EQ(solve("P-BILGE-MID", with(given, "case_a", {{"length_m", 10}}))["programme"],
              "intact tank filled (added weight)");
}

TEST(Bilging, TheTankProgrammeRefusesWhatItCannotWork)
{
    const Json base = {{"length_m", 100.0}, {"breadth_m", 16.0}, {"draught_m", 5.0}, {"kg_m", 6.0}};
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", with(base, "db_tank", {{"length_m", 20.0}})), ValueError,
                         "db_tank.height_m is not stated, and the filling of a double bottom tank cannot be worked "
                         "without it");
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", with(base, "db_tank", {{"height_m", 1.2}})), ValueError,
                         "db_tank.length_m is not stated, and the filling of a double bottom tank cannot be worked "
                         "without it");
    Json no_kg = with(base, "db_tank", {{"length_m", 20.0}, {"height_m", 1.2}});
    no_kg.erase("kg_m");
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", no_kg), ValueError,
                         "kg_m is not stated, and the filling of a double bottom tank cannot be worked without it");
    Json deep_ullage = with(base, "db_tank", {{"length_m", 20.0}, {"height_m", 1.2}});
    // An ullage equal to the height would leave no water in the tank, and it is refused: the upper
    // limit is not part of the range.
    deep_ullage["ullage_m"] = 1.2;
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", deep_ullage), ValueError,
                         "an ullage of 1.2 m does not lie within the tank's height of 1.2 m");
}

TEST(Bilging, LetteredCasesAreWorkedInTheOrderWritten)
{
    Json given = {{"length_m", 50.0}, {"breadth_m", 10.0}, {"draught_m", 4.0}};
    // The cases are written b, a, c on purpose: the Cases line must list them in that order, so
    // the mapping has to keep the order of insertion and the solver must not sort the letters.
    given["case_b"] = {{"length_m", 15.0}, {"flat_height_m", 5.0}, {"permeability", 1.0}, {"bilged", "Under a flat"}};
    given["case_a"] = {{"flat_height_m", 5.0}};  // no length anywhere: passed over
    given["case_c"] = {{"length_m", 15.0}, {"permeability", 1.0}, {"draught_m", 3.0}};
    const Json r = solve("P-BILGE-FLAT", given);
    EXPECT_EQ(stage_keys(r), (Keys{"read", "case_b", "case_c"}));
    // As an open space (b) would sink to 4 x 500 / 350 = 5.71 m, past its flat at 5 m. So 15 x 10
    // x 5 = 750 m3 is lost over the whole 500 m2, 1.5 m. `lost_volume_b_m3` is the 600 m3 below
    // the first waterline.
    EXPECT_NEAR(r["draught_final_b_m"].get<double>(), 5.5, 1e-12);
    EXPECT_NEAR(r["lost_volume_b_m3"].get<double>(), 600.0, 1e-9);
    EXPECT_EQ(r["waterplane_b"], "intact");
    EXPECT_NEAR(r["intact_waterplane_area_b_m2"].get<double>(), 500.0, 1e-12);
    EXPECT_NEAR(r["draught_final_c_m"].get<double>(), 3.0 * 500.0 / 350.0, 1e-12);
    EXPECT_EQ(r["waterplane_c"], "lost");
    // A case passed over for want of a length publishes no figures and has no stage, yet it is
    // still listed among the cases read.
    EXPECT_FALSE(r.contains("sinkage_a_m"));
    EXPECT_EQ(stage_ref(r, "case_b")["title"], "Case (b): draught 4 m, below a watertight flat 5 m above the keel");
    EXPECT_EQ(result_of(stage_ref(r, "read"), "Cases"),
              "(b) draught 4 m, under a flat, (a) draught 4 m, (c) draught 3 m");
    EXPECT_EQ(stage_ref(r, "case_b")["results"].size(), 2u);

    given["case_c"]["length_m"] = 50.0;
    EXPECT_THROW_MESSAGE(solve("P-BILGE-FLAT", given), ValueError, "the flooded footprint exceeds the waterplane");
}

// ---------------------------------------------------------------------------
// Figures left out: refused naming them where the route cannot do without
// them, else worked without them with a note naming them or the default taken

TEST(Bilging, AFigureARouteCannotDoWithoutIsRefusedNamingIt)
{
    struct Refused {
        const char* what;
        const char* problem;
        Json given;
        const char* message;
    };
    Json no_end = aft_end();
    no_end["compartment"].erase("position");
    // The space has a side and no breadth; the centreline bulkhead supplies it as half the beam,
    // 10 m. Taking the beam away as well leaves nothing to halve, and that is the row built from
    // the next mapping.
    Json half_beam = with(box(), "compartment", {{"length_m", 10.0}, {"side", "port"}});
    half_beam["centreline_bulkhead"] = true;
    Json no_beam = half_beam;
    no_beam.erase("breadth_m");
    // Case (a) has its own draught and (b) has none, nor has the question, so the refusal must
    // name `case_b.draught_m` and not the question's key.
    Json cases = {{"length_m", 60.0}, {"breadth_m", 12.0},
                  {"compartment", {{"length_m", 10.0}, {"permeability", 1.0}}},
                  {"case_a", {{"draught_m", 4.0}}}, {"case_b", {{"flat_height_m", 3.0}}}};
    Json cases_no_space = {{"length_m", 60.0}, {"breadth_m", 12.0}, {"draught_m", 4.0},
                           {"case_a", {{"flat_height_m", 3.0}}}};
    // A draught is added first so that the case without one no longer stops the solver; otherwise
    // the refusal would be for the draught and the missing beam would go untested.
    Json cases_no_beam = with(cases, "draught_m", 4.0);
    cases_no_beam.erase("breadth_m");
    const std::vector<Refused> rows = {
        // Which end is bilged decides which way she trims.
        {"an end space at no end", "P-BILGE-END", no_end,
         "compartment.position is not stated (nor end), nor compartment_position or compartment_end, and the trim "
         "from bilging an end compartment cannot be worked without it"},
        // Half the beam is no figure while the beam is not stated.
        {"a centreline bulkhead with no beam", "P-BILGE-SIDE", no_beam,
         "breadth_m is not stated, nor a breadth of the space itself, to halve at the centreline bulkhead, and the "
         "list from bilging a side compartment cannot be worked without it"},
        {"a side space with no breadth", "P-BILGE-SIDE", with(box(), "compartment", {{"length_m", 10.0}, {"side", "port"}}),
         "compartment.breadth_m is not stated (nor inboard_from_side_m, compartment_breadth_m), nor "
         "longitudinal_bulkheads_from_side_m, nor centreline_bulkhead to make it half her breadth, and the list "
         "from bilging a side compartment cannot be worked without it"},
        // A case with no draught of its own where the question states none.
        {"a case at no draught", "P-BILGE-FLAT", cases,
         "case_b.draught_m is not stated, and the sinkage of each lettered case cannot be worked without it"},
        {"cases of no space", "P-BILGE-FLAT", cases_no_space,
         "compartment is not stated (nor compartment_length_m), nor a length of the space in any case, and the "
         "sinkage of each lettered case cannot be worked without it"},
        {"cases with no beam", "P-BILGE-FLAT", cases_no_beam,
         "breadth_m is not stated, and the sinkage of each lettered case cannot be worked without it"},
    };
    for (const Refused& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_THROW_MESSAGE(solve(row.problem, row.given), ValueError, row.message);
    }
    // The same spaces with the figure stated are worked.
    EXPECT_EQ(solve("P-BILGE-END", aft_end())["programme"], "end");
    // Half the beam of 20 m is 10 m, so 10 x 10 x 6 = 600 m3 is lost. No permeability is stated,
    // and the space is taken as empty.
    EXPECT_DOUBLE_EQ(solve("P-BILGE-SIDE", half_beam)["lost_volume_m3"].get<double>(), 10.0 * 10.0 * 6.0);
}

TEST(Bilging, WhatABoxLeftShortOfAFigureDoesNotFindIsNamed)
{
    struct Noted {
        const char* what;
        const char* problem;
        Json given;
        const char* stage;
        const char* note;
    };
    Json no_kg = midship();
    no_kg.erase("kg_m");
    Json side_no_kg = side_20_by_5();
    side_no_kg.erase("kg_m");
    const std::vector<Noted> rows = {
        {"no KG", "P-BILGE-MID", no_kg, "read", "No KG (kg_m) is stated, so the GM and what follows from it are not found."},
        {"no KG beside a side space", "P-BILGE-SIDE", side_no_kg, "read", "No KG (kg_m) is stated"},
        {"no depth", "P-BILGE-MID", midship(), "read",
         "The depth (depth_m) is not stated, so her deck edge is not found and she is not judged for foundering."},
        {"no heel and no deck edge", "P-BILGE-MID", midship(), "bilged",
         "No angle of heel (heel_deg) is stated, nor a deck-edge angle found, so no righting moment is worked."},
        {"no MCTC", "P-BILGE-END", aft_end(), "mctc",
         "No MCTC is stated (mctc_tm_per_cm, or mctc_sw_tm_per_cm for salt water), so it is formed from the box's "
         "GM_L in the bilged condition."},
        {"no depth of water", "P-BILGE-SIDE", side_20_by_5(), "list",
         "No depth of water (water_depth_m) is stated, so no clearance under her low side is found."},
    };
    for (const Noted& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(has_note(stage_ref(solve(row.problem, row.given), row.stage), row.note));
    }
    // A figure not stated publishes nothing in its place.
    const Json without_kg = solve("P-BILGE-MID", no_kg);
    // GM needs KG and is left out altogether, not published as zero or null; KM comes from the
    // box's shape and stays.
    EXPECT_FALSE(without_kg.contains("gm_m"));
    EXPECT_TRUE(without_kg.contains("km_m"));
    // Stated, each is worked and no note says otherwise.
    Json full = with(with(with(midship(), "depth_m", 10.0), "heel_deg", 12.0), "mctc_tm_per_cm", 150.0);
    // The notes on missing figures name the key in brackets, so searching the whole working for
    // the bracketed keys shows that none of these notes was written.
    const std::string text = solve("P-BILGE-MID", full)["_working"].dump();
    for (const char* name : {"(kg_m)", "(depth_m)", "(heel_deg)"}) {
        EXPECT_EQ(text.find(name), std::string::npos) << name;
    }
}

TEST(Bilging, ADefaultTakenForTheSpaceIsSaidAssumed)
{
    struct Noted {
        const char* what;
        Json compartment;
        const char* note;
    };
    // Each row leaves out one thing about the space and expects the note for that one. With a flat
    // or a tank top and no word on which side the space lies, it is taken to be the part below.
    const std::vector<Noted> rows = {
        {"no bounds", {{"length_m", 20.0}, {"permeability", 1.0}},
         "No flat, tank top or height bounds the space; it is assumed to run full depth, from the keel up to the "
         "waterline."},
        {"no breadth", {{"length_m", 20.0}, {"permeability", 1.0}},
         "No breadth is stated for the space; it is assumed to run the full breadth of the box."},
        {"a flat, no side of it", {{"length_m", 20.0}, {"flat_height_m", 4.0}},
         "Nothing states whether the space lies above or below the flat at 4 m; it is assumed to lie below it, "
         "from the keel up to the flat."},
        {"a tank top, no side of it", {{"length_m", 20.0}, {"tank_top_m", 1.2}},
         "Nothing states whether the space lies above or below the tank top at 1.2 m; the tank itself, below it, "
         "is assumed bilged."},
        {"no permeability", {{"length_m", 20.0}},
         "No permeability stated and no cargo described; the space is taken as empty, mu = 1."},
    };
    for (const Noted& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(has_note(stage_ref(solve("P-BILGE-MID", with(box(), "compartment", row.compartment)), "read"),
                             row.note));
    }
    // Words that place the space say nothing is assumed of its bounds.
    const Json above = solve("P-BILGE-FLAT", with(box(), "compartment",
                                                  {{"length_m", 20.0}, {"flat_height_m", 4.0}, {"extent", "above the flat"}}));
    // The words in `extent` settle which side of the flat is meant. The whole working is searched,
    // so the assumption may not be voiced in a later stage either.
    EXPECT_EQ(above["_working"].dump().find("assumed to lie below"), std::string::npos);
    // The solid factor's decimals, not stated, are the marking schemes' two.
    const Json cargo = solve("P-PERMEABILITY", {{"cargo_rd", 1.3}, {"stowage_factor_m3_per_t", 1.5}});
    EXPECT_TRUE(has_note(stage_ref(cargo, "permeability"),
                         "The decimals of the solid factor (solid_factor_dp) are not stated; 2, as the marking "
                         "schemes round it, are assumed."));
}

TEST(Bilging, ACaseShortOfAFigureAnotherStatesSaysSo)
{
    // Length, flat and permeability are given once in the compartment and shared by the cases.
    // Case (c) states a permeability of its own, which makes its absence from (b) worth a note,
    // while (c) leaves out nothing that (b) states.
    Json given = {{"length_m", 100.0}, {"breadth_m", 16.0},
                  {"compartment", {{"length_m", 12.0}, {"permeability", 1.0}, {"flat_height_m", 5.0}}},
                  {"case_b", {{"draught_m", 4.0}}}, {"case_c", {{"draught_m", 6.0}, {"permeability", 0.6}}}};
    const Json r = solve("P-BILGE-FLAT", given);
    EXPECT_TRUE(has_note(stage_ref(r, "read"), "No case (a) is stated (case_a); the cases stated are worked."));
    EXPECT_TRUE(has_note(stage_ref(r, "read"), "The question states no draught of its own (draught_m)"));
    EXPECT_TRUE(has_note(stage_ref(r, "case_b"), "Case (b) does not state permeability, as another case does; the "
                                                  "compartment's or the question's figure is worked."));
    EXPECT_FALSE(has_note(stage_ref(r, "case_c"), "Case (c) does not state"));
    // (b) at 4 m under the flat at 5 m: a = 12 x 16 = 192 m2 lost 4 m deep, 768 m3, over the intact
    // 1600 - 192 = 1408 m2: 0.545 m, to 4.545 m, still under the flat, so the waterplane stays holed.
    EXPECT_NEAR(r["sinkage_b_m"].get<double>(), 768.0 / (1600.0 - 192.0), 1e-12);
}

TEST(Bilging, ABoxFigureLeftOutIsTakenFromTheBookTheQuestionNames)
{
    // Ship A's book prints LBP 137.5 m, breadth 20.45 m and depth 11.8 m:
    // her length and depth are taken for the box's, and each is said so;
    // the breadth the question states is kept.
    Json given = midship();
    // The length is taken out here and the depth was never in the box, so two figures are open for
    // the book to fill, while the breadth of 20 m is stated and must win over the book's 20.45 m.
    given.erase("length_m");
    given["ship"] = "Ship A";
    const Json r = solve("P-BILGE-MID", given);
    EXPECT_DOUBLE_EQ(r["length_m"].get<double>(), 137.5);
    EXPECT_DOUBLE_EQ(r["breadth_m"].get<double>(), 20.0);
    EXPECT_DOUBLE_EQ(r["depth_m"].get<double>(), 11.8);
    const Json& read = stage_ref(r, "read");
    EXPECT_TRUE(has_note(read, "length_m is not stated; Ship A's length between perpendiculars of 137.5 m, as her "
                               "book's principal dimensions print it, is taken for the box's."));
    EXPECT_TRUE(has_note(read, "depth_m is not stated; Ship A's moulded depth of 11.8 m"));
    EXPECT_FALSE(has_note(read, "breadth_m is not stated"));
    // V = 137.5 x 20 x 6 = 16 500 m3; the space 20 x 20 x 6 = 2 400 m3 over the
    // intact 2 750 - 400 = 2 350 m2: sinkage 1.0213 m.
    EXPECT_NEAR(r["sinkage_m"].get<double>(), 2400.0 / 2350.0, 1e-9);
    // Named by no book, she is only the box the question states.
    given["ship"] = "Ship Q";
    // The length is still missing, so with a name that no book answers to she falls back to the
    // route for a box not fully described, without a refusal.
    EXPECT_EQ(solve("P-BILGE-MID", given)["programme"], "lost volume only");
}
