// The bilging question reader, the permeability of a space and the balance
// of volumes.

#include "bilging_fixture.h"

#include "stability/errors.h"
#include "stability/problems/bilging/bilging_question.h"

#include "support/support.h"

#include <gtest/gtest.h>

using namespace stability;
using namespace stability::problems::bilging;

namespace {

// Every refusal tested through this helper is raised while the Question is being built or in the
// member call chained to it, so a whole read(...) expression goes inside the throw macros. The
// type is an argument because it can decide the kind of space by itself, as P-BILGE-SIDE does
// below.
Question read(const Json& given, const std::string& problem = "P-BILGE-MID")
{
    return Question(problem, given);
}

}  // namespace

// ---------------------------------------------------------------------------
// Permeability from a cargo

TEST(BilgingPermeability, TheSolidFactorIsRoundedBeforeTheFractionIsFormed)
{
    // 1 / 1.30 = 0.769231 is rounded to 0.77 at two decimals, the broken stowage is 1.50 - 0.77 =
    // 0.73, and mu = 0.73 / 1.50 = 0.486667. The unrounded factor gives 0.730769 / 1.50 =
    // 0.487179. The two differ in the fourth decimal, so the 1e-6 tolerances would catch a
    // rounding that was dropped or done later.
    const Permeability p = permeability_from_cargo(1.30, 1.50, 2);
    EXPECT_EQ(p.source, "derived");
    EXPECT_NEAR(*p.solid_exact_m3_per_t, 0.769231, 1e-6);
    EXPECT_DOUBLE_EQ(*p.solid_used_m3_per_t, 0.77);
    EXPECT_NEAR(*p.broken_stowage_m3_per_t, 0.73, 1e-12);
    EXPECT_NEAR(p.mu, 0.486667, 1e-6);
    EXPECT_NEAR(*p.mu_exact, 0.487179, 1e-6);

    // With three decimals the same cargo keeps 0.769, so the count passed in governs the rounding
    // rather than a fixed two places.
    EXPECT_DOUBLE_EQ(*permeability_from_cargo(1.30, 1.50, 3).solid_used_m3_per_t, 0.769);
    // The stated decimals reach the reader as a whole number; a negative count is held at none.
    EXPECT_EQ(read({{"solid_factor_dp", 3.7}}).solid_dp, 3);
    EXPECT_TRUE(read({{"solid_factor_dp", 3}}).solid_dp_stated);
    EXPECT_EQ(read({{"solid_factor_dp", -2}}).solid_dp, 0);
    // With nothing stated the count falls back to the constant, and solid_dp_stated lets a caller
    // tell a stated count from that default.
    EXPECT_EQ(read(Json::object()).solid_dp, SOLID_FACTOR_DP);
}

// Two cargoes on either side of the limit: 0.605 differs from the stated 0.60 by 0.005, so the
// derived figure is taken; 0.62 differs by 0.02, so the stated one stands.
TEST(BilgingPermeability, AStatedFigureYieldsToTheCargoWithinOneHundredth)
{
    // rd 1.265 gives a solid factor 0.79 and, on sf 2.0, mu 0.605; rd 1.316 gives 0.76 and 0.62.
    const Json near = {{"length_m", 100}, {"compartment", {{"length_m", 20}, {"cargo_rd", 1.265},
                                                          {"stowage_factor_m3_per_t", 2.0}, {"permeability", 0.60}}}};
    const Question a = read(near);
    ASSERT_TRUE(a.bilged);
    EXPECT_EQ(a.bilged->permeability.source, "derived");
    EXPECT_NEAR(a.bilged->mu(), 0.605, 1e-12);
    // Taking the derived figure in place of a close stated one adds no note about permeability;
    // only a real disagreement is reported.
    EXPECT_TRUE(std::none_of(a.notes.begin(), a.notes.end(),
                             [](const std::string& n) { return n.rfind("Permeability", 0) == 0; }));

    // Copying the near case and changing the density alone makes the choice of source depend on
    // that one figure.
    Json far = near;
    far["compartment"]["cargo_rd"] = 1.316;
    const Question b = read(far);
    EXPECT_EQ(b.bilged->permeability.source, "stated");
    EXPECT_DOUBLE_EQ(b.bilged->mu(), 0.60);
    EXPECT_DOUBLE_EQ(*b.bilged->permeability.sf_m3_per_t, 2.0);  // the cargo's fields are kept
    // The whole sentence is matched, so its number formats are fixed too: three decimals for the
    // stated figure and four for the derived one.
    EXPECT_NE(std::find(b.notes.begin(), b.notes.end(),
                        "Permeability 0.600 is stated and 0.6200 follows from the cargo; the stated figure is used."),
              b.notes.end());
}

// Besides the source, each row checks mu, because a wrong fall-through can still give a plausible
// source. A stated 0 must not be read as absent, or the space would end as assumed empty with mu =
// 1, the opposite extreme.
TEST(BilgingPermeability, SourcesInOrder)
{
    struct Case {
        const char* what;
        Json compartment;
        Json question;
        const char* source;
        double mu;
    };
    // Both cargo rows come to (1.5 - 0.77) / 1.5 = 0.4867. In the second, the zero cargo_rd is
    // skipped and 1.3 is taken from the mapping while the stowage factor still comes from the
    // question, so the two halves of a cargo may be found in different places.
    const std::vector<Case> cases = {
        {"stated in the compartment", {{"length_m", 10}, {"mu", 0.85}}, Json::object(), "stated", 0.85},
        {"stated in the question", {{"length_m", 10}}, {{"permeability", 0.6}}, "stated", 0.6},
        {"a stated zero counts", {{"length_m", 10}, {"permeability", 0}}, Json::object(), "stated", 0.0},
        {"declared empty", {{"length_m", 10}, {"empty", true}}, Json::object(), "stated", 1.0},
        {"the question's cargo mapping", {{"length_m", 10}},
         {{"cargo", {{"relative_density", 1.3}, {"stowage_factor", 1.5}}}}, "derived", 0.73 / 1.5},
        {"a zero cargo figure falls through to the mapping", {{"length_m", 10}},
         {{"cargo_rd", 0}, {"cargo_sf_m3_per_t", 1.5}, {"cargo", {{"rd", 1.3}}}}, "derived", 0.73 / 1.5},
        {"nothing", {{"length_m", 10}}, Json::object(), "assumed", 1.0},
    };
    for (const Case& c : cases) {
        Json given = c.question;
        given["compartment"] = c.compartment;
        const Question q = read(given);
        // The assertion ends the test before an empty bilged is dereferenced in the checks that
        // follow.
        ASSERT_TRUE(q.bilged) << c.what;
        EXPECT_EQ(q.bilged->permeability.source, c.source) << c.what;
        EXPECT_NEAR(q.bilged->mu(), c.mu, 1e-12) << c.what;
    }
    // The last row's input is read again, since an assumed figure must also be announced in the
    // notes and the table checks only the source and mu.
    const Question assumed = read({{"compartment", {{"length_m", 10}}}});
    EXPECT_NE(std::find(assumed.notes.begin(), assumed.notes.end(),
                        "No permeability stated and no cargo described; the space is taken as empty, mu = 1."),
              assumed.notes.end());
}

TEST(BilgingPermeability, CargoOnlyGivesADerivedFigureAlone)
{
    // Both cargo figures and no stated permeability are needed for a true answer, and no
    // compartment has to be given.
    EXPECT_TRUE(read({{"cargo_rd", 1.3}, {"stowage_factor_m3_per_t", 1.5}}).cargo_only());
    // Half a cargo gives no permeability: it is refused, naming the half missing.
    EXPECT_THROW(read({{"cargo_rd", 1.3}}).cargo_only(), ValueError);
    // A stated permeability ends the cargo-only case even though the cargo is complete and gives
    // 0.487, far from the stated 0.3.
    EXPECT_FALSE(read({{"cargo_rd", 1.3}, {"stowage_factor_m3_per_t", 1.5}, {"permeability", 0.3}}).cargo_only());
}

// ---------------------------------------------------------------------------
// The compartment

TEST(BilgingCompartment, ADescriptionInWordsWithFiguresInTheQuestion)
{
    // When the compartment is a text, its words settle the kind and the breadth, while the length
    // comes from compartment_length_m and the flat from flat_height_m in the question itself.
    const Question q = read({{"compartment", "Forward hold, full breadth"},
                             {"compartment_length_m", 20},
                             {"flat_height_m", 1.5}});
    ASSERT_TRUE(q.bilged);
    EXPECT_EQ(q.bilged->kind, "forward");
    // An empty breadth stands for the full breadth of the vessel; the wording is kept apart so
    // that the working can still say so.
    EXPECT_FALSE(q.bilged->breadth_m);
    EXPECT_EQ(q.bilged->breadth_words, "full breadth");
    EXPECT_DOUBLE_EQ(q.bilged->floor_m, 1.5);  // "hold" makes it the space above the flat
    // An empty top means that no flat caps the space and water can rise in it with the waterline.
    EXPECT_FALSE(q.bilged->top_m);
    EXPECT_EQ(q.bilged->extent_words, "above a watertight flat 1.5 m above the keel, open to the waterline");
}

TEST(BilgingCompartment, KindsFromThePositionWords)
{
    // The rows cover position words in the compartment, the same words under the question's own
    // keys, and keys that make a side space by being present. Where words compete, as in
    // "amidships, side", the side wins; a space with no telling word is midship.
    struct Case {
        Json compartment;
        Json question;
        const char* kind;
    };
    const std::vector<Case> cases = {
        {{{"position", "aft peak"}}, Json::object(), "aft"},
        {{{"position", "No. 4 hold, after end"}}, Json::object(), "aft"},
        {{{"end", "forward"}}, Json::object(), "forward"},
        {{{"position", "forepeak"}}, Json::object(), "forward"},
        {Json::object(), {{"compartment_position", "forepeak"}}, "forward"},
        {Json::object(), {{"compartment_end", "fwd"}}, "forward"},
        {{{"type", "wing tank, outboard"}}, Json::object(), "side"},
        {{{"position", "amidships, side"}}, Json::object(), "side"},
        {{{"position", "sideways"}}, Json::object(), "midship"},  // "side" only as a whole word
        {{{"side", "port"}}, Json::object(), "side"},
        {{{"bulkhead", false}}, Json::object(), "side"},  // the key alone sets it
        {Json::object(), {{"centreline_bulkhead", true}}, "side"},
        {{{"position", "midships"}}, Json::object(), "midship"},
        {{{"position", "draft marks"}}, Json::object(), "midship"},  // "aft" must open a word
    };
    for (const Case& c : cases) {
        Json comp = c.compartment;
        // A compartment mapping without a length is refused, so each row is given one before it is
        // read.
        comp["length_m"] = 10;
        comp["breadth_m"] = 4;  // a side space cannot be worked without its breadth
        Json given = c.question;
        given["compartment"] = comp;
        const Question q = read(given);
        ASSERT_TRUE(q.bilged) << comp.dump();
        EXPECT_EQ(q.bilged->kind, c.kind) << comp.dump() << " " << c.question.dump();
    }
    // Nothing in this compartment speaks of a side, and under the default type such a space would
    // be midship; here the problem type alone makes it a side space.
    EXPECT_EQ(read({{"compartment", {{"length_m", 10}, {"breadth_m", 4}}}}, "P-BILGE-SIDE").bilged->kind, "side");
}

TEST(BilgingCompartment, SidesAndBreadthsOfASideCompartment)
{
    // No breadth is stated for the space, so it is taken from the beam: 20 / 2 = 10 m. The side is
    // stored in lower case whatever the question's spelling.
    const Question port = read({{"breadth_m", 20}, {"compartment", {{"length_m", 10}, {"side", "Port"}}},
                                {"centreline_bulkhead", true}});
    EXPECT_EQ(port.bilged->side, "port");
    EXPECT_DOUBLE_EQ(*port.bilged->breadth_m, 10.0);
    EXPECT_EQ(port.bilged->breadth_words, "a centreline bulkhead, so the space is half the beam");

    // The abbreviation "stbd" inside the position gives the side, and the bulkhead's own text is
    // joined with the stated 4 m to form the wording.
    const Question wing = read({{"compartment", {{"length_m", 10}, {"position", "stbd wing"},
                                                 {"bulkhead", "wing bulkheads"}, {"breadth_m", 4}}}});
    EXPECT_EQ(wing.bilged->side, "starboard");
    EXPECT_EQ(wing.bilged->breadth_words, "wing bulkheads 4 m inboard from the side");

    // A distance in from the side is enough to make the space a side one and also serves as its
    // breadth. Which side it lies on stays unset rather than being given a default.
    const Question plain = read({{"compartment", {{"length_m", 10}, {"inboard_from_side_m", 3.5}}}});
    EXPECT_EQ(plain.bilged->kind, "side");
    EXPECT_FALSE(plain.bilged->side);
    EXPECT_DOUBLE_EQ(*plain.bilged->breadth_m, 3.5);
    EXPECT_EQ(plain.bilged->breadth_words, "3.5 m from the side");

    // A stated breadth stands whatever the full-breadth flags say.
    const Question stated = read({{"compartment", {{"length_m", 10}, {"breadth_m", 8}, {"full_breadth", true}}}});
    EXPECT_DOUBLE_EQ(*stated.bilged->breadth_m, 8.0);
    EXPECT_EQ(stated.bilged->breadth_words, "");
}

TEST(BilgingCompartment, VerticalExtents)
{
    // An empty z_hi stands for a space open to the waterline. The same height can be a ceiling or
    // a floor: a flat at 4 m caps the space at 0 to 4 m, but becomes its floor once the extent
    // says "above the flat", and to_deck turns a tank top into a floor in the same way.
    struct Case {
        Json compartment;
        double z_lo;
        std::optional<double> z_hi;
        const char* words;
    };
    const std::vector<Case> cases = {
        {{{"flat_height_m", 4}}, 0.0, 4.0, "below a watertight flat 4 m above the keel"},
        {{{"flat_height_m", 4}, {"extent", "above the flat"}}, 4.0, std::nullopt,
         "above a watertight flat 4 m above the keel, open to the waterline"},
        {{{"tank_top_m", 1.2}}, 0.0, 1.2, "the tank itself, keel to tank top 1.2 m"},
        {{{"watertight_flat_below_m", 1.2}}, 1.2, std::nullopt,
         "from the tank top 1.2 m above the keel up to the waterline"},
        // A tank top stated with a flat named below the space: the tank top
        // is read first, so the space is the tank itself.
        {{{"tank_top_m", 1.2}, {"watertight_flat_below_m", 1.5}}, 0.0, 1.2, "the tank itself, keel to tank top 1.2 m"},
        {{{"tank_top_m", 1.2}, {"to_deck", true}}, 1.2, std::nullopt,
         "from the tank top 1.2 m above the keel up to the waterline"},
        {{{"depth_m", 3}}, 0.0, 3.0, "3 m high from the keel, capped by a watertight flat"},
        {{{"flat_height_m", 4}, {"full_depth", true}}, 0.0, std::nullopt, "full depth, keel to waterline"},
        {Json::object(), 0.0, std::nullopt, "full depth, keel to waterline"},
    };
    for (const Case& c : cases) {
        Json comp = c.compartment;
        comp["length_m"] = 10;
        // The ship's depth of 12 m is always present, which shows that it is never taken for the
        // top of the space. Only a depth_m inside the compartment, 3 m in one row, is a height of
        // the space.
        const Question q = read({{"depth_m", 12}, {"compartment", comp}});
        EXPECT_DOUBLE_EQ(q.bilged->floor_m, c.z_lo) << comp.dump();
        // Two empty optionals compare equal, so this one check covers both the open and the capped
        // rows.
        EXPECT_EQ(q.bilged->top_m, c.z_hi) << comp.dump();
        EXPECT_EQ(q.bilged->extent_words, c.words) << comp.dump();
    }
}

TEST(BilgingCompartment, SourcesAndTheTank)
{
    const Json tank = {{"length_m", 20}, {"height_m", 1.5}};
    // When both are stated, the compartment is the space bilged and the tank is left unset; the
    // length of 12 m rather than 20 m shows whose figures were read.
    const Question both = read({{"db_tank", tank}, {"compartment", {{"length_m", 12}}}});
    EXPECT_FALSE(both.tank);
    ASSERT_TRUE(both.bilged);
    EXPECT_DOUBLE_EQ(both.bilged->length_m, 12.0);

    // A double-bottom tank by itself is kept as a tank and is not turned into a bilged
    // compartment.
    const Question alone = read({{"db_tank", tank}});
    EXPECT_TRUE(alone.tank);
    EXPECT_FALSE(alone.bilged);

    // A compartment without its length cannot be bilged: refused naming it.
    EXPECT_THROW_MESSAGE(read({{"compartment", {{"breadth_m", 5}}}}), ValueError,
                         "compartment.length_m is not stated, and the bilging of the compartment cannot be worked without it");
    // The ship's own length is never the compartment's.
    EXPECT_FALSE(read({{"length_m", 100}, {"compartment", "midships hold"}}).bilged);
}

TEST(BilgingQuestion, WaterCasesAndTheDepthOfWater)
{
    // The assumption about the water is expected as the first note, so a note added ahead of it in
    // the reader would break this check.
    const Question salt = read(Json::object());
    EXPECT_FALSE(salt.water_stated);
    EXPECT_EQ(salt.notes.front(), "No water density stated; salt water (RD 1.025) assumed.");
    EXPECT_EQ(read({{"water", "fresh water"}}).water.kind(), "fresh");
    EXPECT_TRUE(read({{"water", "fresh water"}}).water_stated);
    EXPECT_DOUBLE_EQ(read({{"density", 1.01}}).water.rd(), 1.01);
    EXPECT_THROW_MESSAGE(read({{"water_rd", 1.2}}), ValueError, "1.2 is not a relative density of water");

    // Only a key with a single lower-case letter after "case_" that holds a mapping counts: "ab",
    // "C" and the text under "d" are left out. Case b comes before a because the stated order is
    // kept, not the alphabetical one.
    const Question cases = read({{"case_b", {{"length_m", 5}}},
                                 {"case_a", {{"length_m", 6}}},
                                 {"case_ab", {{"length_m", 7}}},
                                 {"case_C", {{"length_m", 8}}},
                                 {"case_d", "text"}});
    ASSERT_EQ(cases.cases.size(), 2u);
    EXPECT_EQ(cases.cases[0].first, 'b');
    EXPECT_EQ(cases.cases[1].first, 'a');

    // Her depth is hers, whatever the space bilged; the water's depth is
    // only ever stated as such.
    const Question side = read({{"depth_m", 9}, {"compartment", {{"length_m", 10}, {"breadth_m", 4}, {"side", "port"}}}});
    // A depth_m beside a side compartment remains the ship's depth, and the depth of water stays
    // empty until water_depth_m states it.
    EXPECT_EQ(side.depth_m, 9.0);
    EXPECT_FALSE(side.water_depth_m);
    EXPECT_FALSE(read({{"moulded_depth_m", 9}, {"compartment", {{"length_m", 10}, {"breadth_m", 4}, {"side", "port"}}}}).water_depth_m);
    EXPECT_EQ(read({{"water_depth_m", 12}, {"compartment", {{"length_m", 10}, {"breadth_m", 4}, {"side", "port"}}}}).water_depth_m, 12.0);
}

TEST(BilgingQuestion, ImpossibleFiguresAreRefusedWithASentence)
{
    // Several rows sit exactly on a limit, which shows that it is excluded: a draught equal to the
    // depth, a top level with the floor at 0 m, and dimensions of zero. In the stowage row, 1 /
    // 1.3 = 0.77 exceeds 0.5, so mu would be (0.5 - 0.77) / 0.5 = -0.54.
    struct Case {
        Json given;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{{"length_m", 50}, {"compartment", {{"length_m", 60}}}},
         "the compartment is 60 m long, longer than the vessel's length of 50 m"},
        {{{"breadth_m", 10}, {"compartment", {{"length_m", 6}, {"breadth_m", 12}}}},
         "the compartment is 12 m wide, wider than the vessel's breadth of 10 m"},
        {{{"compartment", {{"length_m", 6}, {"permeability", 1.5}}}},
         "a permeability of 1.5 is outside 0 to 1; state it as a fraction (0.6 for 60 per cent)"},
        {{{"compartment", {{"length_m", 6}, {"permeability", -0.2}}}},
         "a permeability of -0.2 is outside 0 to 1; state it as a fraction (0.6 for 60 per cent)"},
        {{{"compartment", {{"length_m", 6}, {"flat_height_m", 0}}}},
         "the top of the space (0 m above the keel) is not above its floor (0 m)"},
        {{{"compartment", {{"length_m", 6}, {"flat_height_m", 1.0}, {"tank_top_m", 1.5}}}},
         "the watertight flat at 1 m above the keel lies below the top of the tank it stands over, at 1.5 m: a flat "
         "over a tank cannot be lower than the tank top"},
        {{{"compartment", {{"length_m", 6}, {"tank_top_m", -1}, {"to_deck", true}}}},
         "the floor of the space (-1 m) is below the keel"},
        {{{"draught_m", 6}, {"depth_m", 6}}, "the draught of 6 m is not below the depth of 6 m: the deck would be "
                                             "under water before any damage"},
        {{{"breadth_m", 0}}, "the box's breadth must be above zero (the question gives 0 m)"},
        {{{"compartment", {{"length_m", 0}}}}, "the compartment's length must be above zero (the question gives 0 m)"},
        {{{"compartment", {{"length_m", 6}, {"cargo_rd", 1.3}, {"stowage_factor", 0.5}}}},
         "the stowage factor of 0.5 m3/t is smaller than the solid factor of 0.77 m3/t, so the cargo leaves no room "
         "for water"},
        {{{"cargo_rd", -1.3}, {"compartment", {{"length_m", 6}}}},
         "a cargo relative density of -1.3 is not possible; it must be above zero"},
        {{{"heel_deg", 90}},
         "an angle of heel of 90.0 degrees is outside 0 to 60 degrees, the heels at which a bilged box's righting moment "
         "is worked"},
        {{{"mctc_tm_per_cm", 0}}, "an MCTC of 0 t m/cm is not possible; it must be above zero"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MESSAGE(read(c.given), ValueError, c.message);
    }
}

// ---------------------------------------------------------------------------
// The balance of volumes

TEST(BilgingSinkage, EveryModeOfTheBalance)
{
    // Lost volume is the footprint times the flooded height below the old waterline. Open from 1
    // m: 50 x 3 = 150 m3 over 500 - 50 = 450 m2, a sinkage of 0.333 m. In the two-stage row a
    // single step would give 4 + 600 / 350 = 5.71 m, above the flat at 5 m, so the balance has to
    // be split there. A flat at or below the waterline leaves the full 500 m2 to make good the
    // loss.
    struct Case {
        const char* what;
        double a, z_lo;
        std::optional<double> z_hi;
        const char* mode;
        double D2, lost, wpa_final;
    };
    // L 50, B 10, d 4.0: the waterplane is 500 m2 and the volume 2000 m3.
    const std::vector<Case> cases = {
        {"open from a tank top", 50, 1.0, std::nullopt, "holed", 4.0 + 150.0 / 450.0, 150, 450},
        {"under a flat the waterline stays below", 50, 0.0, 5.0, "holed", 2000.0 / 450.0, 200, 450},
        {"under a flat the waterline overtops", 150, 0.0, 5.0, "two-stage", 5.5, 600, 500},
        {"under a flat at the waterline", 150, 0.0, 4.0, "intact", 4.0 + 150.0 * 4.0 / 500.0, 600, 500},
        {"under a flat below the waterline", 100, 0.0, 2.0, "intact", 4.4, 200, 500},
        {"above the waterline", 100, 4.5, std::nullopt, "dry", 4.0, 0, 500},
        {"a space from exactly the waterline", 100, 4.0, std::nullopt, "dry", 4.0, 0, 500},
    };
    for (const Case& c : cases) {
        // The arguments are length, breadth, draught, footprint, then the floor and top of the
        // space above the keel.
        const Sinkage s = solve_sinkage(50, 10, 4.0, c.a, c.z_lo, c.z_hi);
        EXPECT_EQ(s.mode, c.mode) << c.what;
        EXPECT_NEAR(s.draught_final_m, c.D2, 1e-9) << c.what;
        EXPECT_NEAR(s.lost_initial_m3, c.lost, 1e-9) << c.what;
        EXPECT_NEAR(s.wpa_final(), c.wpa_final, 1e-9) << c.what;
        // The intact volume at the new draught is L B d in every mode.
        EXPECT_NEAR(s.waterplane_m2 * s.draught_final_m - s.flooded_final(), 2000.0, 1e-9) << c.what;
    }
    // Up to the flat the vessel regains (500 - 150) x 1 = 350 m3 of the 600 m3 lost. The remaining
    // 250 m3 is spread over the whole 500 m2, since the waterplane is intact again above the flat,
    // and adds 0.5 m to the 5 m.
    const Sinkage two = solve_sinkage(50, 10, 4.0, 150, 0.0, 5.0);
    EXPECT_NEAR(*two.recoverable_m3, 350.0, 1e-9);
    EXPECT_NEAR(*two.balance_m3, 250.0, 1e-9);
    EXPECT_NEAR(*two.further_sinkage_m, 0.5, 1e-12);
    // The same draught is reached in one step by treating the filled space as added volume: 150 x
    // 5 = 750 m3 over 500 m2 is 1.5 m of sinkage.
    EXPECT_NEAR(two.draught_final_m, 4.0 + 150.0 * 5.0 / 500.0, 1e-12);
}

TEST(BilgingSinkage, AFootprintThatReachesTheWaterplaneIsRefused)
{
    // Equality is refused as well: 500 m2 out of 500 m2 leaves no waterplane to divide the lost
    // volume by.
    EXPECT_THROW_MESSAGE(solve_sinkage(50, 10, 4.0, 500.0, 0.0, std::nullopt), ValueError,
                         "the flooded footprint exceeds the waterplane");
    // One square metre is enough to be answered, although the sinkage is then 499 x 4 / 1 = 1996
    // m, so the limit here is on the footprint and not on the draught that results.
    EXPECT_NO_THROW(solve_sinkage(50, 10, 4.0, 499.0, 0.0, std::nullopt));
}

// The general form keeps six significant digits and turns to an exponent for 1234567. A minus sign
// is dropped only when the rounded figure is zero: -0.00001 prints as 0.00 but -0.016 as -0.02,
// and the signed form shows zero with a plus.
TEST(BilgingFigures, GeneralFormAndNegativeZero)
{
    EXPECT_EQ(gen(12.0), "12");
    EXPECT_EQ(gen(0.5), "0.5");
    EXPECT_EQ(gen(-0.0), "0");
    EXPECT_EQ(gen(1234567.0), "1.23457e+06");
    EXPECT_EQ(fix(-0.00001, 2), "0.00");
    EXPECT_EQ(fix(-0.016, 2), "-0.02");
    EXPECT_EQ(sfix(-0.0, 3), "+0.000");
    EXPECT_EQ(sfix(0.25, 3), "+0.250");
    // A whole number of degrees gives a key even with a rounding error of 1e-12, so a computed
    // heel can still find its entry; 18.5 gives no key rather than the nearest one.
    EXPECT_EQ(deg_key(18.0), "18");
    EXPECT_EQ(deg_key(18.0 + 1e-12), "18");
    EXPECT_FALSE(deg_key(18.5));
}
