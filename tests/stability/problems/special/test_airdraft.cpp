// Air draught: the permitted air draught, each mast's need, the condition she
// lies in, the ways to the condition she must reach, and the fresh water form.

#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/stages.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace stability;
using namespace stability::problems::special;

namespace {

using testsupport::has_note;
using testsupport::stage;
using testsupport::stage_line;

// The fixture holds no state between tests. Each test builds its own Json input, passes it to
// solve under the id P-AIRDRAFT and reads the returned Json: figures stand under flat keys, and
// the stages with their lines sit in the "_working" array.
class AirDraft : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The inputs name ship "A" without giving her
    // particulars, so the data folder has to be set before anything is solved.
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

/// Ship A trimmed by the stern under a span, with two masts.
Json under_span()
{
    // The figures are chosen to trace by hand. The permitted air draught is 40.0 - 1.0 = 39.0 m,
    // so the aft mast needs 46.5 - 39.0 = 7.5 m of draught and the fore mast 45.0 - 39.0 = 6.0 m.
    // Her length is not stated here; the expected values below use 137.5 m for it. Tests copy this
    // input and alter single keys, so a change here moves the expected numbers in many of them.
    return {{"ship", "A"},
            {"bridge_height_m", 40.0},
            {"required_clearance_m", 1.0},
            {"draught_fwd_m", 7.0},
            {"draught_aft_m", 8.0},
            {"aft_mast", {{"foap_m", 20.0}, {"height_above_keel_m", 46.5}}},
            {"fore_mast", {{"foap_m", 110.0}, {"height_above_keel_m", 45.0}}}};
}

double d(const Json& out, const char* name)
{
    // at() throws on a missing key and get throws on a value that is not a number, so an absent
    // figure fails the test instead of being compared as zero.
    return out.at(name).get<double>();
}

}  // namespace

TEST_F(AirDraft, TheSpanGivesThePermittedAirDraughtAndEachMastItsDraught)
{
    const Json out = solve("P-AIRDRAFT", under_span());
    EXPECT_DOUBLE_EQ(d(out, "permitted_air_draught_m"), 39.0);
    EXPECT_DOUBLE_EQ(d(out, "max_permitted_air_draught_m"), 39.0);
    EXPECT_DOUBLE_EQ(d(out, "draught_required_at_aft_m"), 7.5);
    EXPECT_DOUBLE_EQ(d(out, "required_draught_at_fore_mast_m"), 6.0);
    // The generic names belong to the required stage when no way is named.
    EXPECT_DOUBLE_EQ(d(out, "draught_at_aft_m"), 7.5);
    // stage_line gives a null pointer when the line is absent, so the assertion has to stop the
    // test before the next statement dereferences it.
    ASSERT_NE(stage_line(out, "masts", "aft mast at 20 m foap"), nullptr);
    EXPECT_EQ((*stage_line(out, "masts", "aft mast at 20 m foap"))["expression"], "46.500 - 39.000");

    // Present: the draught under each mast on the straight waterline.
    EXPECT_EQ((*stage_line(out, "present", "Trim"))["result"], "1.000 m by the stern");
    // Positions count forward from the after perpendicular, and she is 1 m deeper aft, so the
    // draught falls going forward: 8.0 - 20/137.5 = 7.855 m under the aft mast. Its air draught is
    // then 38.645 m and its clearance 1.355 m.
    const double under_aft = 8.0 - 20.0 * 1.0 / 137.5;
    EXPECT_NEAR(d(out, "draught_present_at_aft_m"), under_aft, 1e-12);
    EXPECT_NEAR(d(out, "air_draught_aft_present_m"), 46.5 - under_aft, 1e-12);
    EXPECT_NEAR(d(out, "clearance_aft_present_m"), 40.0 - (46.5 - under_aft), 1e-12);
    // The fore mast has 8.0 - 110/137.5 = 7.2 m under it, an air draught of 37.8 m and 2.2 m of
    // clearance. The aft mast has only 1.355 m, so it governs although both would pass.
    EXPECT_EQ(out["governing_mast"], "aft mast");
    EXPECT_TRUE(has_note(out, "The aft mast governs: it has the least clearance"));
    EXPECT_TRUE(out.contains("lcf_initial_foap_m"));
    // The true mean draught is the draught at the LCF, not the mean of the end draughts. The LCF
    // is read back from the result because it depends on the ship's data.
    const double tmd = 8.0 - d(out, "lcf_m") * 1.0 / 137.5;
    EXPECT_NEAR(d(out, "tmd_initial_m"), tmd, 1e-12);
    EXPECT_TRUE(out.contains("displacement_initial_t"));
    // No way named and masts at different heights: the waterline through both.
    EXPECT_NE(stage(out, "waterline"), nullptr);
    EXPECT_NE(stage(out, "final"), nullptr);
}

TEST_F(AirDraft, TheTrimIsWordedByItsSense)
{
    Json head = under_span();
    // Trim is aft less forward, here 8.0 - 9.0 = -1.0 m. The result prints the size without its
    // sign and lets the words carry the direction.
    head["draught_fwd_m"] = 9.0;
    head["draught_aft_m"] = 8.0;
    EXPECT_EQ((*stage_line(solve("P-AIRDRAFT", head), "present", "Trim"))["result"], "1.000 m by the head");
    Json none = under_span();
    // A clearance that is not stated counts as zero, so the whole 40.0 m of the span is permitted.
    none.erase("required_clearance_m");
    EXPECT_DOUBLE_EQ(d(solve("P-AIRDRAFT", none), "permitted_air_draught_m"), 40.0);
}

TEST_F(AirDraft, AnLcfAmidshipsNeedsNoBookForTheTrueMean)
{
    Json given = under_span();
    // With the LCF taken at half length, the true mean draught is the plain mean of the ends, (7.0
    // + 8.0) / 2 = 7.5 m. The TPC is stated too, so no figure is left to look up, which the loop
    // over the stages checks.
    given["lcf_amidships"] = true;
    given["tpc_t_per_cm"] = 25.0;
    given.erase("fore_mast");
    // The way is given in ordinary words. This phrase has to lead to the same bodily way that the
    // next test asks for simply as "bodily".
    given["method"] = "she rises bodily";
    const Json out = solve("P-AIRDRAFT", given);
    EXPECT_DOUBLE_EQ(d(out, "tmd_initial_m"), 7.5);
    EXPECT_DOUBLE_EQ(d(out, "lcf_m"), 137.5 / 2);
    for (const Json& s : out["_working"]) {
        EXPECT_TRUE(s["table_reads"].empty()) << s["key"];
    }
    // Bodily: the aft mast rises until its clearance is used up.
    const double air = 46.5 - (8.0 - 20.0 / 137.5);
    // The rise is the permitted air draught less the present one, 39.0 - 38.645 = 0.355 m. Since
    // the trim is kept, the end draughts and the true mean draught all fall by this same amount.
    const double rise = 39.0 - air;
    EXPECT_NEAR(d(out, "permitted_bodily_rise_m"), rise, 1e-12);
    EXPECT_NEAR(d(out, "draught_aft_final_m"), 8.0 - rise, 1e-12);
    EXPECT_NEAR(d(out, "tmd_final_m"), 7.5 - rise, 1e-12);
    // The TPC turns the change of true mean draught into tonnes.
    const double change = -rise * 100 * 25.0;
    // The change is about -0.3545 x 100 x 25 = -886 t. A negative change is reported as a positive
    // tonnage under cargo_to_discharge_t, and the ballast key must then be absent, so the sign is
    // carried by the choice of key.
    ASSERT_LT(change, 0.0);
    EXPECT_NEAR(d(out, "cargo_to_discharge_t"), -change, 1e-9);
    EXPECT_FALSE(out.contains("ballast_t"));
    // The generic names follow the present stage on the bodily way.
    EXPECT_NEAR(d(out, "draught_at_aft_m"), 8.0 - 20.0 / 137.5, 1e-12);
    // She rises until the air draught equals the permitted one, which already has the required
    // clearance taken off. The clearance left is therefore the 1.0 m asked for, not zero.
    EXPECT_NEAR(d(out, "clearance_aft_final_m"), 1.0, 1e-12);
}

TEST_F(AirDraft, ANegativeRiseSinksHerBodily)
{
    Json given = under_span();
    given.erase("fore_mast");
    // The air draught becomes 48.0 - 7.855 = 40.145 m against 39.0 permitted, a rise of -1.145 m.
    // Both ends must go deeper by that much, to about 9.145 m aft and 8.145 m forward.
    given["aft_mast"]["height_above_keel_m"] = 48.0;  // too tall as she lies
    given["method"] = "bodily";
    const Json out = solve("P-AIRDRAFT", given);
    ASSERT_LT(d(out, "permitted_bodily_rise_m"), 0.0);
    EXPECT_GT(d(out, "draught_aft_final_m"), 8.0);
    EXPECT_GT(d(out, "draught_fwd_final_m"), 7.0);
    EXPECT_TRUE(out.contains("ballast_to_load_t"));
    // Its stage says she sinks, and by how much, not a negative rise.
    EXPECT_EQ((*stage(out, "bodily"))["title"], "Sinking bodily until the clearance is restored");
    EXPECT_EQ(stage_line(out, "bodily", "Permitted bodily rise"), nullptr);
    const Json* sinkage = stage_line(out, "bodily", "Bodily sinkage needed");
    ASSERT_NE(sinkage, nullptr);
    // The figure in the output keeps its negative sign while the printed line shows the size, so
    // it is negated here before being formatted to three decimals, giving "1.145 m".
    EXPECT_EQ((*sinkage)["result"], fixed(-d(out, "permitted_bodily_rise_m"), 3) + " m");
    EXPECT_TRUE(has_note(out, "The aft mast already stands "));
    EXPECT_TRUE(has_note(out, "With the trim unchanged the true mean draught rises by the sinkage itself;"));
    // The rising and sinking notes differ in their wording, so the opposite one is checked for
    // absence; a solve that wrote both would otherwise pass.
    EXPECT_FALSE(has_note(out, "With the trim unchanged the true mean draught falls"));

    // Room to spare: she rises, under the rising title.
    Json room = under_span();
    room.erase("fore_mast");
    room["method"] = "bodily";
    const Json rises = solve("P-AIRDRAFT", room);
    ASSERT_GT(d(rises, "permitted_bodily_rise_m"), 0.0);
    EXPECT_EQ((*stage(rises, "bodily"))["title"], "Rising bodily until the clearance is used up");
    EXPECT_NE(stage_line(rises, "bodily", "Permitted bodily rise"), nullptr);
    EXPECT_TRUE(has_note(rises, "With the trim unchanged the true mean draught falls by the rise itself;"));
}

TEST_F(AirDraft, TwoMastsFixTheWaterline)
{
    // No ship is named and no draughts are stated: the length, the span and the masts are enough
    // for this way. The forward mast is listed first on purpose, so the result cannot lean on the
    // masts being in order from aft.
    const Json given = {{"lbp_m", 160},
                        {"span_above_water_m", 30.0},
                        {"masts",
                         Json::array({{{"name", "foremast"}, {"foap_m", 150}, {"height_above_keel_m", 38.0}},
                                      {{"name", "mainmast"}, {"foap_m", 20}, {"height_above_keel_m", 39.0}}})}};
    const Json out = solve("P-AIRDRAFT", given);
    // With no clearance asked, the permitted air draught is 30.0 m, so the foremast needs 8.0 m at
    // 150 and the mainmast 9.0 m at 20. The slope is (8.0 - 9.0) / (150 - 20) = -0.007692.
    EXPECT_EQ((*stage_line(out, "waterline", "Slope"))["result"], "-0.007692 m per m");
    // The line is carried on to both perpendiculars: 9.0 + 20 x 0.007692 = 9.154 m at the after
    // one, and 160 x 0.007692 = 1.231 m less, 7.923 m, at the forward one.
    EXPECT_NEAR(d(out, "draught_aft_m"), 9.154, 0.0005);
    EXPECT_NEAR(d(out, "draught_fwd_m"), 7.923, 0.0005);
    // The keys are built from the name stated for each mast. Both clearances come to zero because
    // the waterline was drawn through exactly the draught each mast needs.
    EXPECT_NEAR(d(out, "clearance_mainmast_final_m"), 0.0, 1e-9);
    EXPECT_NEAR(d(out, "clearance_foremast_final_m"), 0.0, 1e-9);
    EXPECT_EQ(out["required_trim_direction"], "by the stern");
    // Without present draughts there is no condition to describe, so the stage is left out, not
    // shown empty.
    EXPECT_EQ(stage(out, "present"), nullptr);
}

TEST_F(AirDraft, AtConstantDisplacementTheGoverningMastSinksToItsNeed)
{
    Json given = under_span();
    given["method"] = "change trim at constant displacement";
    const Json out = solve("P-AIRDRAFT", given);
    ASSERT_NE(stage(out, "trim"), nullptr);
    const double tmd = d(out, "tmd_initial_m");
    const double lcf = d(out, "lcf_initial_foap_m");
    // Trimming about the LCF leaves the draught there unchanged, so the mast's draught moves only
    // by its distance from the LCF times the trim over the length. Setting that draught to the 7.5
    // m needed and solving for the trim gives this expression.
    const double trim = (7.5 - tmd) * 137.5 / (lcf - 20.0);
    EXPECT_NEAR(d(out, "required_trim_m"), trim, 1e-12);
    const double aft = tmd + lcf * trim / 137.5;
    EXPECT_NEAR(d(out, "draught_aft_final_m"), aft, 1e-12);
    // Puts the trim back into the waterline: the draught under the mast at 20 m must come out at
    // the 7.5 m it needs, which confirms the rearranged formula.
    EXPECT_NEAR(aft - 20.0 * trim / 137.5, 7.5, 1e-12);
    // Trimmed about the LCF she keeps her displacement: no cargo to discharge.
    for (const Json& s : out["_working"]) {
        for (const Json& l : s["lines"]) {
            if (l["label"] == "Change of displacement") {
                EXPECT_EQ(l["result"].get<std::string>().find("cargo to discharge"), std::string::npos)
                    << l["result"];
                // Two nearly equal displacements can differ by a tiny negative amount through
                // rounding. Printed as it stands, that would read "-0.0" or be worded as a
                // discharge, so both wordings are ruled out.
                EXPECT_EQ(l["result"].get<std::string>().find("-0.0"), std::string::npos) << l["result"];
            }
        }
    }
    EXPECT_FALSE(out.contains("cargo_to_discharge_t"));
}

TEST_F(AirDraft, MastsAreNamedAndTheirHeightsFormed)
{
    Json given = under_span();
    given.erase("aft_mast");
    given.erase("fore_mast");
    given["summer_draught_m"] = 8.8;
    // This mast is measured from the summer load line, so its height above the keel is 37.0 + 8.8
    // = 45.8 m and its required draught 45.8 - 39.0 = 6.8 m.
    given["aft_mast"] = {{"foap_m", 20.0}, {"height_above_summer_loadline_m", 37.0}};
    // A head above the deck with no deck height to stand it on is refused
    // naming the height, never passed over.
    given["fore_mast"] = {{"foap_m", 110.0}, {"above_deck_m", 30.0}};
    EXPECT_THROW_MESSAGE(solve("P-AIRDRAFT", given), ValueError,
                         "deck_above_keel_m is not stated, nor the freeboard to form it from (freeboard_m, "
                         "summer_freeboard_m), and the mast's height above the keel cannot be worked without it");
    Json aft_only = given;
    // Dropping the mast that cannot be worked lets the solve go through with one. The output must
    // then carry no figures for the fore mast, and a note has to say it was not stated.
    aft_only.erase("fore_mast");
    const Json out = solve("P-AIRDRAFT", aft_only);
    EXPECT_NEAR(d(out, "draught_required_at_aft_m"), 45.8 - 39.0, 1e-12);
    EXPECT_TRUE(out.contains("air_draught_aft_present_m"));
    EXPECT_FALSE(out.contains("air_draught_fore_present_m"));
    EXPECT_TRUE(has_note(out, "aft mast: height above the summer load line plus the summer draught, 8.80 m."));
    EXPECT_TRUE(has_note(out, "One mast is stated, the aft mast, and only it is worked (not stated: fore_mast)."));
    // A mast stated without its position is refused naming it.
    Json no_position = given;
    // The deck height is still missing in this input as well, so the test also fixes which refusal
    // comes first: the position is asked for before the height.
    no_position["fore_mast"].erase("foap_m");
    EXPECT_THROW_MESSAGE(solve("P-AIRDRAFT", no_position), ValueError,
                         "fore_mast.foap_m is not stated, and the mast's clearance cannot be worked without it");

    // The freeboard supplies what was missing: the deck stands 8.8 + 3.0 = 11.8 m above the keel,
    // the fore mast head 11.8 + 30.0 = 41.8 m, and its required draught is 2.8 m.
    given["summer_freeboard_m"] = 3.0;
    const Json both = solve("P-AIRDRAFT", given);
    EXPECT_DOUBLE_EQ(d(both, "deck_above_keel_m"), 11.8);
    EXPECT_NEAR(d(both, "draught_required_at_fore_m"), 41.8 - 39.0, 1e-12);
}

TEST_F(AirDraft, StatedRequiredDraughtsAreTheFinalCondition)
{
    Json given = under_span();
    given.erase("aft_mast");
    given.erase("fore_mast");
    // The pair of required draughts takes the place of the masts and is returned unchanged as the
    // final condition. The mean of the ends goes from 7.5 to 8.0 m, so weight is loaded and the
    // difference of displacements appears as ballast.
    given["required_draught_aft_m"] = 8.4;
    given["required_draught_fwd_m"] = 7.6;
    const Json out = solve("P-AIRDRAFT", given);
    EXPECT_DOUBLE_EQ(d(out, "draught_aft_final_m"), 8.4);
    EXPECT_DOUBLE_EQ(d(out, "draught_fwd_final_m"), 7.6);
    EXPECT_NEAR(d(out, "ballast_t"), d(out, "displacement_final_t") - d(out, "displacement_initial_t"), 1e-9);
}

TEST_F(AirDraft, WithoutASpanThePresentAirDraughtsAreWorkedAndTheSolveStops)
{
    Json given = under_span();
    // Present air draughts need only the masts and her draughts, so they are still worked.
    // Whatever depends on the span, such as the clearances, the masts' needs and the final
    // condition, must be missing from the output and not filled with a default.
    given.erase("bridge_height_m");
    const Json out = solve("P-AIRDRAFT", given);
    EXPECT_FALSE(out.contains("permitted_air_draught_m"));
    EXPECT_TRUE(out.contains("air_draught_aft_present_m"));
    EXPECT_FALSE(out.contains("clearance_aft_present_m"));
    EXPECT_EQ(stage(out, "masts"), nullptr);
    EXPECT_EQ(stage(out, "final"), nullptr);
    EXPECT_TRUE(has_note(out, "No span height is stated (bridge_height_above_water_m), so no permitted air draught or "
                              "clearance can be formed."));
}

TEST_F(AirDraft, TheFreshWaterFormSinksHerByTheFwa)
{
    // A single draught with mast_above_deck_m, in place of the two end draughts and mast objects,
    // selects the fresh water form. The mast head stands 11.8 + 30.0 = 41.8 m above the keel.
    const Json given = {{"ship", "A"}, {"draught_m", 8.0}, {"deck_above_keel_m", 11.8}, {"mast_above_deck_m", 30.0},
                        {"bridge_height_m", 42.0}};
    const Json out = solve("P-AIRDRAFT", given);
    // The fresh water allowance in millimetres is the displacement over four times the TPC. It is
    // divided by 1000 before being added to a draught in metres; being deeper in fresh water
    // lowers the air draught and adds the same amount to the clearance.
    const double fwa_mm = d(out, "displacement_t") / (4 * d(out, "tpc_t_per_cm"));
    EXPECT_NEAR(d(out, "fwa_mm"), fwa_mm, 1e-9);
    EXPECT_NEAR(d(out, "draught_fresh_m"), 8.0 + fwa_mm / 1000, 1e-12);
    EXPECT_NEAR(d(out, "air_draught_m"), 41.8 - 8.0 - fwa_mm / 1000, 1e-12);
    EXPECT_NEAR(d(out, "clearance_m"), 42.0 - d(out, "air_draught_m"), 1e-12);
    // Fixes the place as well as the presence of the stage: it must be the second one, since the
    // index counts from zero.
    EXPECT_EQ(out["_working"][1]["key"], "fwa");
}

TEST_F(AirDraft, RefusalsBeginWithTheId)
{
    // Each case edits a fresh copy of under_span, so no change carries over into the next case.
    struct Case {
        std::function<void(Json&)> change;
        std::string message;
    };
    const Case cases[] = {
        {[](Json& g) { g.erase("aft_mast"); g.erase("fore_mast"); },
         "P-AIRDRAFT needs at least one mast (masts, fore_mast, aft_mast, or a mast_above_deck_m for the fresh water "
         "form), or the pair of draughts the bridge demands (required_draught_aft_m and required_draught_fwd_m)"},
        {[](Json& g) { g.erase("aft_mast"); g.erase("fore_mast"); g["mast_above_deck_m"] = 30.0; },
         "draught_m is not stated, and the air draught in fresh water cannot be worked without it"},
        {[](Json& g) { g["aft_mast"]["foap_m"] = 110.0; },
         "P-AIRDRAFT: two masts at one position fix no waterline"},
        {[](Json& g) {
             // Half of 137.5 m is 68.75 m, exactly where the mast is put. Its distance from the
             // LCF is zero, so the trim formula would divide by zero; the solver has to refuse
             // before that.
             g["lcf_amidships"] = true;
             g["aft_mast"]["foap_m"] = 68.75;
             g.erase("fore_mast");
             g["method"] = "constant displacement";
         },
         "P-AIRDRAFT: the governing mast stands at the LCF, so trim cannot change its draught"},
        {[](Json& g) {
             // A bodily rise is measured from a mast's air draught. A required draught at one end
             // gives nothing to measure from, so the way is refused by name.
             g.erase("aft_mast");
             g.erase("fore_mast");
             g["required_draught_aft_m"] = 8.0;
             g["method"] = "bodily";
         },
         "P-AIRDRAFT: the bodily way needs a mast"},
        {[](Json& g) { g.erase("bridge_height_m"); g.erase("draught_aft_m"); },
         "P-AIRDRAFT needs the height of the span above the water (bridge_height_above_water_m), or the draughts "
         "she lies at (draught_fwd_m and draught_aft_m)"},
    };
    for (const Case& c : cases) {
        Json given = under_span();
        c.change(given);
        EXPECT_THROW_MESSAGE(solve("P-AIRDRAFT", given), ValueError, c.message);
    }
    Json outside = under_span();
    // These draughts are well formed, so the failure has its own type, OutOfRangeError, and is not
    // one of the ValueErrors checked above.
    outside["draught_aft_m"] = 14.0;
    outside["draught_fwd_m"] = 13.0;
    EXPECT_THROW(solve("P-AIRDRAFT", outside), OutOfRangeError);
}

// ---------------------------------------------------------------------------
// Figures no question can state

namespace {

/// The type's worked example, as the data folder holds it: Ship A at F 6.2,
/// A 7.4 under a span 42.0 m up, 1.5 m clearance, two masts.
Json worked_example()
{
    // The file is read and parsed again on each call, so callers get a copy they can alter freely.
    // A change to this example in the data folder changes what the tests below start from.
    const Json examples = Json::parse(testsupport::read_text(testsupport::source_data_dir() / "examples.json"));
    return examples.at("examples").at("P-AIRDRAFT").at("given");
}

std::string refusal(const Json& given)
{
    // Turns the outcome into text so that callers in a loop can compare it. An input that solves
    // gives "(solved)", which matches no expected message and shows up plainly in the failure,
    // without ending the loop.
    try {
        (void)solve("P-AIRDRAFT", given);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(solved)";
}

}  // namespace

TEST_F(AirDraft, TinyAndHugeFiguresAreRefusedNamingThem)
{
    // Each figure put on the worked example as 1e-300 and as 1e300: a span
    // 1e-300 m above the water leaves a permitted air draught below zero, a
    // TPC of 1e-300 t a centimetre a change of displacement of nothing.
    struct Stated {
        // A JSON pointer into the input. The text beside it is how the message must begin, in the
        // solver's own notation: list places count from 0 in the pointer but from 1 in the
        // message, so /masts/0 is answered as masts[1].
        const char* pointer;
        const char* where;
    };
    const Stated both_ends[] = {
        {"/bridge_height_above_water_m", "bridge_height_above_water_m = "},
        {"/draught_fwd_m", "draught_fwd_m = "},
        {"/draught_aft_m", "draught_aft_m = "},
        {"/draught_m", "draught_m = "},
        {"/summer_draught_m", "summer_draught_m = "},
        {"/summer_freeboard_m", "summer_freeboard_m = "},
        {"/freeboard_m", "freeboard_m = "},
        {"/tpc_t_per_cm", "tpc_t_per_cm = "},
        {"/required_draught_aft_m", "required_draught_aft_m = "},
        {"/required_draught_fwd_m", "required_draught_fwd_m = "},
        {"/lbp_m", "lbp_m = "},
        {"/length_bp_m", "length_bp_m = "},
        {"/deck_above_keel_m", "deck_above_keel_m = "},
        {"/mast_above_deck_m", "mast_above_deck_m = "},
        {"/aft_mast/height_above_keel_m", "aft_mast.height_above_keel_m = "},
        {"/fore_mast/above_deck_m", "fore_mast.above_deck_m = "},
        {"/fore_mast/above_summer_loadline_m", "fore_mast.above_summer_loadline_m = "},
        {"/fore_mast_height_above_keel_m", "fore_mast_height_above_keel_m = "},
        {"/after_mast_height_above_keel_m", "after_mast_height_above_keel_m = "},
        {"/aft_mast_height_above_keel_m", "aft_mast_height_above_keel_m = "},
    };
    // No clearance asked is none at all, and a mast may stand over the after
    // perpendicular: 1e-300 is a near nothing there.
    const Stated huge_only[] = {
        {"/required_clearance_m", "required_clearance_m = "},
        {"/aft_mast/foap_m", "aft_mast.foap_m = "},
        {"/masts/0/lcg_m", "masts[1].lcg_m = "},
        {"/fore_mast_foap_m", "fore_mast_foap_m = "},
        {"/after_mast_position_foap_m", "after_mast_position_foap_m = "},
        {"/aft_mast_foap_m", "aft_mast_foap_m = "},
    };
    auto refused = [](const Stated& figure, double value) {
        // A figure of the question's own stands first, as a question states
        // her length before the masts it measures along it.
        const Json::json_pointer at(figure.pointer);
        Json given = Json::object();
        // Only a top-level figure can be placed first. Setting /aft_mast/foap_m now would create
        // an aft_mast holding nothing but its position, and the copy below would then skip the
        // example's own aft_mast and lose its height.
        if (at.parent_pointer().empty()) {
            given[at] = value;
        }
        const Json example = worked_example();
        for (const auto& [key, stated] : example.items()) {
            // Keeps the example from overwriting the figure already placed at the front.
            if (!given.contains(key)) {
                given[key] = stated;
            }
        }
        // Places the nested figures, once the objects around them have been copied. For a
        // top-level figure this only writes the same value again. Where the example lacks the
        // path, the assignment creates it.
        given[at] = value;
        const std::string said = refusal(given);
        // rfind with position 0 can match only at the very start, so this tests for a prefix. The
        // refusal must open with the figure at fault, not merely mention it further on.
        EXPECT_EQ(said.rfind(figure.where, 0), 0u) << figure.pointer << " = " << value << ": " << said;
    };
    for (const Stated& figure : both_ends) {
        refused(figure, 1e-300);
        refused(figure, 1e300);
    }
    for (const Stated& figure : huge_only) {
        refused(figure, 1e300);
    }
    Json given = worked_example();
    // The one case whose whole message is checked, including the 1 m lower limit. With the
    // example's clearance of 1.5 m, the permitted air draught would otherwise come to about -1.5
    // m.
    given["bridge_height_above_water_m"] = 1e-300;
    EXPECT_EQ(refusal(given), "bridge_height_above_water_m = 1e-300 m cannot be a span's height above the water: no "
                              "ship passes under a span less than 1 m above the water");
}

TEST_F(AirDraft, AFigureStatedAsSomethingElseThanANumberIsRefusedNamingIt)
{
    // Once passed over: a mast with its position in words was left out, and
    // a clearance in words taken as none.
    struct Case {
        const char* pointer;
        Json value;
        std::string said;
    };
    // The message repeats the value as JSON, so a string keeps its quotation marks and an empty
    // object appears as {}. Text that begins with a number, such as "18 m", is refused and not
    // read as 18.
    const Case cases[] = {
        {"/aft_mast/foap_m", "18 m",
         "aft_mast.foap_m = \"18 m\" cannot be a position along the ship: it must be a number"},
        {"/required_clearance_m", "1.5 m",
         "required_clearance_m = \"1.5 m\" cannot be a required clearance: it must be a number"},
        {"/draught_aft_m", Json::object(), "draught_aft_m = {} cannot be a draught: it must be a number"},
    };
    for (const Case& c : cases) {
        Json given = worked_example();
        given[Json::json_pointer(c.pointer)] = c.value;
        EXPECT_EQ(refusal(given), c.said) << c.pointer;
    }
}
