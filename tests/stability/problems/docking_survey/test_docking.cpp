// The dry-docking solver ("P-DOCK", "P-DOCK-MAXTRIM") on the fixture books.

#include "docking_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace stability;
using testsupport::expression_of;
using testsupport::has_note_exactly;
using testsupport::result_of;
using testsupport::stage_copy;
using testsupport::stage_keys;

namespace {

// Goes through the fixture's solve(), which sets the data folder before the first question, so a
// test needs no set-up of its own and tests may run in any order or alone. The folder is made once
// per executable and shared, so a test must not change the books.
Json dock(const Json& given)
{
    return dockfixture::solve("P-DOCK", given);
}

Json maxtrim(const Json& given)
{
    return dockfixture::solve("P-DOCK-MAXTRIM", given);
}

// Reads a figure that must be there. The check is an EXPECT, so a missing key marks the test
// failed but lets it run on; the nan returned in its place then fails any EXPECT_NEAR or
// comparison made with it. The contains() test comes first because operator[] on a const Json may
// not be used with an absent key.
double number(const Json& r, const char* name)
{
    EXPECT_TRUE(r.contains(name) && r[name].is_number()) << name;
    return r.value(name, std::nan(""));
}

/// Every figure of the results and every working line is free of nan and inf.
void expect_finite(const Json& r)
{
    std::string text = r.dump();
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

} // namespace

// ---------------------------------------------------------------------------
// GM at the critical instant

TEST(DockTest, TheGmAtTheCriticalInstantRunsItsStagesInOrder)
{
    // Worked by hand: trim 1.000 m by the stern, AMD 5.500 m. LBP/2 - LCF = 68.75 - 70.00 = -1.25
    // m, so the correction is 1.000 x -1.25 / 137.5 = -0.00909 m and the TMD 5.49091, carried on
    // as 5.491 m. The tables are entered at the rounded figure, so W = 10000 + 2500 x 1.491 =
    // 13727.5 t.
    Json r = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}, {"heel_deg", 5}});
    EXPECT_EQ(stage_keys(r),
              (std::vector<std::string>{"read", "tmd", "floating", "p", "critical", "loss", "gm_ci", "lost_weight"}));
    EXPECT_EQ(r["programme"], "GM at the critical instant");
    EXPECT_EQ(r["problem"], "P-DOCK");
    Json tmd = stage_copy(r, "tmd");
    EXPECT_EQ(result_of(tmd, "Initial trim = A - F"), "+1.000 m = +100.0 cm (by the stern)");
    EXPECT_EQ(result_of(tmd, "AMD = (A + F) / 2"), "5.500 m");
    EXPECT_EQ(result_of(tmd, "TMD = AMD + correction"), "5.49091 -> 5.491 m");
    // The TMD depends on the LCF and the LCF on the draught, so the circle is broken by reading
    // the LCF at the AMD. In this book the LCF is 70.000 m at every draught, so only the purpose
    // of the read shows which draught was meant.
    EXPECT_EQ(tmd["table_reads"][0]["purpose"], "LCF at the apparent mean draught");

    // P = MCTC x trim_cm / LCF from the AP, with the MCTC at the TMD.
    double mctc = number(r, "mctc_tm_per_cm");
    // MCTC = 190 + 14.91 = 204.91 t m/cm, giving P = 100 x 204.91 / 70 = 292.73 t. Had the MCTC
    // been read at the AMD of 5.500 m it would be 205.00, well outside the tolerance.
    EXPECT_NEAR(mctc, 190.0 + 10.0 * (5.491 - 4.0), 1e-9);
    EXPECT_NEAR(number(r, "p_force_t"), 100.0 * mctc / 70.0, 1e-9);
    EXPECT_EQ(result_of(stage_copy(r, "p"), "Lever"), "LCF from the AP = 70.000 m (she lands aft first, where P acts)");

    // The KM is re-read at W - P; the loss is over the displacement afloat.
    Json critical = stage_copy(r, "critical");
    // rfind(text, 0) == 0 asks whether the string starts with the text, so the rest of the note
    // may be reworded without touching this test. The same idiom is used for the other long notes
    // below.
    EXPECT_EQ(critical["notes"][0].get<std::string>().rfind("GM at the critical instant: KM is refined", 0), 0u);
    EXPECT_EQ(critical["table_reads"][0]["purpose"], "the book re-entered at the displacement less P");
    double w = number(r, "displacement_t");
    double p = number(r, "p_force_t");
    // W - P = 13727.5 - 292.73 = 13434.77 t, which the book has at 5.374 m, where KM is about
    // 8.1275 m. The loss is then 292.73 x 8.1275 / 13727.5 = 0.1733 m and the GM 8.1275 - 7.5 -
    // 0.1733 = 0.454 m. Dividing the loss by W - P instead of W would give about 0.177 m and fail.
    EXPECT_NEAR(number(r, "displacement_at_ci_t"), w - p, 1e-9);
    double km_ci = number(r, "km_at_ci_m");
    EXPECT_NEAR(number(r, "loss_of_gm_m"), p * km_ci / w, 1e-12);
    EXPECT_NEAR(number(r, "gm_at_ci_m"), km_ci - 7.5 - p * km_ci / w, 1e-12);
    EXPECT_TRUE(r["gm_at_ci_positive"].get<bool>());
    EXPECT_EQ(r["verdict"], "positive: she has adequate stability at the critical instant");
    EXPECT_TRUE(r.contains("gm_at_ci_constant_km_m"));
    EXPECT_EQ(r["gm_effective_m"], r["gm_at_ci_m"]);
    EXPECT_FALSE(r.contains("allowable_loss_m")); // only the maximum-trim problem has an allowable loss

    // Both bookkeepings give the same righting moment.
    Json extra = stage_copy(r, "lost_weight");
    EXPECT_TRUE(extra["extra"].get<bool>());
    EXPECT_NEAR(number(r, "righting_moment_method1_tm"), number(r, "righting_moment_method2_tm"), 1e-6);
    // Compares the printed text of the two lines, so they must also be rounded and given units
    // alike.
    EXPECT_EQ(result_of(extra, "Righting moment at 5 deg, method 1 = W x GM_ci x sin"),
              result_of(extra, "method 2 = (W - P) x GvM x sin"));
    expect_finite(r);
}

// A heel to port (negative) rights her as much as the same heel to
// starboard: the moment is W x GM_ci x sin of the heel's size, and the line
// names the size, with no sign on the angle or on the moment.
TEST(DockTest, TheRightingMomentIsTheHeelsSizesEitherSide)
{
    // One heel as the question gives it, the label its line must carry, and the size of the angle
    // the moment is worked from. The label belongs to the data because the angle is printed in it
    // without its sign.
    struct Case {
        double heel_deg;
        const char* label;
        double size_deg;
    };
    // The pair at 5 degrees is the comparison itself, 30 to port gives a half for the sine, and
    // zero is the edge where a sign could still slip in as a printed minus nought.
    const Case cases[] = {
        {5.0, "Righting moment at 5 deg, method 1 = W x GM_ci x sin", 5.0},
        {-5.0, "Righting moment at 5 deg, method 1 = W x GM_ci x sin", 5.0},
        {0.0, "Righting moment at 0 deg, method 1 = W x GM_ci x sin", 0.0},
        {-30.0, "Righting moment at 30 deg, method 1 = W x GM_ci x sin", 30.0},
    };
    // The whole stage for 5 degrees to starboard, kept as the pattern that the same heel to port
    // must reproduce.
    const Json starboard = stage_copy(
        dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}, {"heel_deg", 5.0}}), "lost_weight");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heel_deg);
        Json r = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}, {"heel_deg", c.heel_deg}});
        const double moment = number(r, "displacement_t") * number(r, "gm_at_ci_m") *
                              std::sin(c.size_deg * std::numbers::pi / 180.0);
        EXPECT_NEAR(number(r, "righting_moment_method1_tm"), moment, 1e-6);
        EXPECT_NEAR(number(r, "righting_moment_method2_tm"), moment, 1e-6);
        EXPECT_GE(number(r, "righting_moment_method1_tm"), 0.0);
        Json extra = stage_copy(r, "lost_weight");
        // The label is used only to find the line. The minus inside "(W - P)" is therefore not in
        // the text searched, which is made of the figures put into the formula and the result.
        for (const char* label : {c.label, "method 2 = (W - P) x GvM x sin"}) {
            const std::string printed = expression_of(extra, label) + " = " + result_of(extra, label);
            EXPECT_EQ(printed.find('-'), std::string::npos) << printed;
        }
        // Equality of the complete stage is stricter than the figures: a note or result that
        // mentioned the side of the heel would break it.
        if (c.size_deg == 5.0) {
            EXPECT_EQ(extra, starboard);
        }
    }
}

// The stated LBP of 140 m is used rather than the 137.5 m of the book, so that LBP/2 - LCF = 70 -
// 70 is exactly nought. It fixes how the tie is worded, as forward of midships, and shows that
// nothing is corrected: the TMD stays 5.500 m. With the LCF stated, this stage has no reason to
// open a table.
TEST(DockTest, AnLcfAmidshipsIsWordedForwardOfItAndNeedsNoCorrection)
{
    Json r =
        dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"lcf_foap_m", 70.0}, {"lbp_m", 140.0}, {"kg_m", 7.5}});
    Json tmd = stage_copy(r, "tmd");
    EXPECT_EQ(result_of(tmd, "LCF"), "70.000 m foap (stated in the question)");
    EXPECT_EQ(result_of(tmd, "LBP/2 - LCF"), "+0.000 m (LCF forward of midships)");
    EXPECT_EQ(result_of(tmd, "TMD = AMD + correction"), "5.50000 -> 5.500 m");
    EXPECT_TRUE(tmd["notes"].empty()); // already a printed draught
    EXPECT_TRUE(tmd["table_reads"].empty());
}

TEST(DockTest, AnEvenKeelPutsNoWeightOnTheBlocks)
{
    // With no trim P is nil, so the critical instant is simply the condition afloat: W - P is
    // still the 12500 t printed at 5.0 m, the KM re-read there is the same 8.120 m, and the GM is
    // 0.620 m with no loss. A printed draught is chosen so that nothing is interpolated.
    Json r = dock({{"draught_even_keel_m", 5.0}, {"kg_m", 7.5}});
    EXPECT_EQ(result_of(stage_copy(r, "p"), "Even keel"),
              "she lands along the whole keel at once; P at the critical instant is nil");
    EXPECT_DOUBLE_EQ(number(r, "p_force_t"), 0.0);
    EXPECT_DOUBLE_EQ(number(r, "displacement_at_ci_t"), 12500.0);
    EXPECT_DOUBLE_EQ(number(r, "loss_of_gm_m"), 0.0);
    EXPECT_NEAR(number(r, "gm_at_ci_m"), 8.120 - 7.5, 1e-12);

    // An even-keel draught with a stated trim: the stage "tmd" says 0, the condition carries the trim.
    r = dock({{"draught_even_keel_m", 5.0}, {"trim_by_stern_m", 0.5}, {"kg_m", 7.5}});
    EXPECT_DOUBLE_EQ(stage_copy(r, "tmd")["results"]["trim_cm"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(number(r, "trim_cm"), 50.0);
}

TEST(DockTest, AHeadTrimPutsPAtTheForeEnd)
{
    // The mirror of the first case. P acts at the end that touches first, so the lever is measured
    // from the LCF to the forward perpendicular, 137.5 - 70.0 = 67.5 m. The trim enters by its
    // size, which keeps P positive although the trim by the head is itself carried as negative.
    Json r = dock({{"draught_fwd_m", 6.0}, {"draught_aft_m", 5.0}, {"kg_m", 7.5}});
    Json p = stage_copy(r, "p");
    EXPECT_EQ(result_of(p, "Lever"),
              "LBP - LCF = 137.50 - 70.000 = 67.500 m (she trims by the head and lands forward first)");
    EXPECT_NEAR(number(r, "p_force_t"), 100.0 * number(r, "mctc_tm_per_cm") / 67.5, 1e-9);
}

TEST(DockTest, TheWordsOfTheLeverAndTheLandingFollowTheTrim)
{
    // One landing each way. The wording has to follow the trim in two stages, the note on the
    // lever in "p" and the draught line in "critical", so each case holds both texts.
    struct Case {
        double fwd;
        double aft;
        const char* note_start;  // the note on the lever
        const char* landing;     // the draught line at the critical instant
    };
    const Case cases[] = {
        {5.0, 6.0, "The trim is in centimetres, as in every MCTC formula, and the lever is the LCF from the AP, not LBP - LCF",
         "Draught at the critical instant (even keel, on the blocks aft)"},
        {6.0, 5.0,
         "The trim is in centimetres, as in every MCTC formula, and the lever is LBP - LCF, the LCF's distance from "
         "the FP where she lands first, not the LCF from the AP",
         "Draught at the critical instant (even keel, on the blocks forward)"},
    };
    for (const Case& c : cases) {
        Json r = dock({{"draught_fwd_m", c.fwd}, {"draught_aft_m", c.aft}, {"kg_m", 7.5}});
        Json p = stage_copy(r, "p");
        // An ASSERT, because the next line takes the first note and could not do so from an empty
        // list.
        ASSERT_EQ(p["notes"].size(), 1u) << c.fwd;
        EXPECT_EQ(p["notes"][0].get<std::string>().rfind(c.note_start, 0), 0u) << p["notes"][0];
        Json critical = stage_copy(r, "critical");
        // result_of() answers with a text starting "<no line" when the stage has no such line. The
        // check is thus only that the line exists under this wording; its figure is not tested
        // here.
        EXPECT_NE(result_of(critical, c.landing).rfind("<no line", 0), 0u) << c.landing;
    }
}

TEST(DockTest, EveryFourDecimalMetreFigureCarriesItsThreeDecimalPrinting)
{
    // The expected texts are made with to_three() from the unrounded results of the same run, so
    // printing and results cannot drift apart. Here KM at the critical instant is about 8.1275 m
    // and must print as 8.127 m, and the loss of about 0.1733 m as 0.173 m.
    Json r = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}});
    const double km_ci = number(r, "km_at_ci_m");
    const double loss = number(r, "loss_of_gm_m");
    EXPECT_EQ(result_of(stage_copy(r, "critical"), "KM at the critical instant")
                  .rfind(to_three(km_ci) + " m (re-read at ", 0),
              0u);
    EXPECT_EQ(result_of(stage_copy(r, "loss"), "loss = P x KM / W"), to_three(loss) + " m");
    Json gm = stage_copy(r, "gm_ci");
    EXPECT_EQ(result_of(gm, "GM solid = KM_ci - KG"), to_three(number(r, "gm_solid_m")) + " m");
    Json extra = stage_copy(r, "lost_weight");
    const double gvm = number(r, "gm_effective_method2_m");
    EXPECT_EQ(result_of(extra, "GvM = KM_ci - KG - GGv"), to_three(gvm) + " m");
}

TEST(DockTest, TheKmRuleDecidesWhetherTheBookIsReEntered)
{
    // Held constant with a TPC known: the draught comes from P / TPC, no second entry.
    Json r = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}, {"km_constant", true}});
    Json critical = stage_copy(r, "critical");
    EXPECT_TRUE(critical["table_reads"].empty());
    EXPECT_EQ(critical["notes"][0], "KM rule as the question directs: constant (km_constant: True).");
    EXPECT_NEAR(number(r, "draught_at_ci_m"), number(r, "tmd_m") - number(r, "p_force_t") / 25.0 / 100.0, 1e-12);
    EXPECT_DOUBLE_EQ(number(r, "km_at_ci_m"), number(r, "km_m"));
    EXPECT_FALSE(r.contains("gm_at_ci_refined_km_m"));

    // A KM stated for the critical instant: refined, and only without a TPC is the book re-entered.
    r = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}, {"km_at_ci_m", 8.2}, {"ship", "A"}});
    critical = stage_copy(r, "critical");
    EXPECT_EQ(critical["notes"][0], "The KM at the critical instant, 8.200 m, is stated in the question.");
    EXPECT_TRUE(critical["table_reads"].empty());
    EXPECT_DOUBLE_EQ(number(r, "km_at_ci_m"), 8.2);
    EXPECT_EQ(r["km_rule_used"], "refined");
}

TEST(DockTest, OnlyADisplacementBelowTheBookHoldsTheKmAtTheCriticalInstant)
{
    // TMD 4.091 m floats her at 10227 t; P of about 273 t puts W - P below the
    // book's 10000 t, so the refined KM cannot be read and the floating KM is
    // held, approximate. (A book that is damaged fails instead: the damaged
    // data tests.)
    Json r = dock({{"draught_fwd_m", 3.6}, {"draught_aft_m", 4.6}, {"kg_m", 7.5}});
    Json critical = stage_copy(r, "critical");
    // Guards the premise of the test. If a changed fixture brought W - P back inside the book, the
    // re-entry would succeed and the checks below would have nothing to say. As it stands MCTC is
    // 190.91, P 272.7 t and W - P about 9955 t, against a first row of 10000 t.
    ASSERT_LT(number(r, "displacement_at_ci_t"), 10000.0);
    // The note is looked for among all of them by its opening words, because its place in the list
    // is not part of the rule and the figure after the equals sign would tie the test to the
    // rounding of W - P.
    bool reentry_note = false;
    for (const auto& note : critical["notes"]) {
        reentry_note = reentry_note || note.get<std::string>().rfind("The book could not be re-entered "
                                                                     "(shipA_hydrostatics: displacement_sw_t = ",
                                                                     0) == 0;
    }
    EXPECT_TRUE(reentry_note) << critical["notes"].dump();
    EXPECT_TRUE(has_note_exactly(critical,
                                 "REFINED KM WANTED BUT NOT AVAILABLE: the KM is held constant. Treat the answer as "
                                 "approximate."));
    // The KM held is the one read afloat, 8.300 - 0.091 x 0.2 = 8.2818 m at 4.091 m.
    EXPECT_DOUBLE_EQ(number(r, "km_at_ci_m"), number(r, "km_m"));
}

TEST(DockTest, AStatedKmDecidesWhetherTheBookDescribesTheShip)
{
    // KM at 5.491 m in the fixture is 8.12982.
    Json near = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}, {"km_m", 8.17}});
    Json floating = stage_copy(near, "floating");
    EXPECT_TRUE(has_note_exactly(floating,
                                 "KM 8.170 m stated; shipA_hydrostatics gives 8.130 m at the same condition, so the "
                                 "book describes this ship and is read where the question is silent."));
    EXPECT_TRUE(near.contains("mctc_tm_per_cm"));

    // Once the book is rejected its other columns are closed too. No MCTC can be had, P cannot be
    // formed, and the stage is kept in the working but marked skipped, so the reader sees where
    // the solution stopped.
    Json far = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}, {"km_m", 8.19}});
    floating = stage_copy(far, "floating");
    EXPECT_TRUE(has_note_exactly(floating,
                                 "KM 8.190 m stated; shipA_hydrostatics gives 8.130 m at the same condition, so the "
                                 "book does not describe this ship and is not read."));
    EXPECT_TRUE(has_note_exactly(floating, "No book for this ship; the figures are the question's."));
    EXPECT_FALSE(far.contains("mctc_tm_per_cm"));
    EXPECT_TRUE(stage_copy(far, "p")["skipped"].get<bool>());
    expect_finite(far);

    // A named book is never compared.
    Json named = dock({{"ship", "A"}, {"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}, {"km_m", 8.19}});
    floating = stage_copy(named, "floating");
    EXPECT_TRUE(has_note_exactly(floating, "KM 8.190 m taken from the question; the book gives 8.130 m."));
    EXPECT_DOUBLE_EQ(number(named, "km_m"), 8.19);
}

TEST(DockTest, EverythingStatedLeavesTheBookClosed)
{
    // The stated figures differ on purpose from those of the book, which at this draught gives
    // 13727.5 t and 204.91 t m/cm, so a silent reading would show at once. P follows the stated
    // MCTC: 100 x 200 / 70 = 285.71 t. Naming the ship makes the book available, which proves it
    // is left closed by choice.
    Json given = {{"draught_fwd_m", 5.0},
                  {"draught_aft_m", 6.0},
                  {"displacement_t", 13000.0},
                  {"mctc_tm_per_cm", 200.0},
                  {"lcf_foap_m", 70.0},
                  {"km_m", 8.1},
                  {"kg_m", 7.5},
                  {"tpc_t_per_cm", 25.0},
                  {"ship", "A"},
                  {"km_constant", true}};
    Json r = dock(given);
    Json floating = stage_copy(r, "floating");
    EXPECT_TRUE(floating["table_reads"].empty());
    EXPECT_EQ(result_of(floating, "Displacement W"), "13000.0 t (given)");
    EXPECT_EQ(result_of(floating, "MCTC"), "200.00 t m/cm (given)");
    EXPECT_EQ(result_of(floating, "LCF"), "70.000 m foap (given)");
    EXPECT_EQ(result_of(floating, "TPC"), "25.00 t/cm (given)");
    EXPECT_NEAR(number(r, "p_force_t"), 100.0 * 200.0 / 70.0, 1e-9);
}

TEST(DockTest, InDockWaterTheBookIsReadOnVolume)
{
    // In water of another density the same draught means the same volume but not the same weight.
    // The volume at 5.491 m is interpolated in the fresh-water column, 12195.1 + 0.982 x 1219.5 =
    // 13392.65 m3, and multiplied by 1.010 to give W of about 13526.6 t. The MCTC is printed for
    // salt water, hence its factor 1.010 / 1.025 = 0.9854.
    Json r = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}, {"water_rd", 1.010}});
    Json floating = stage_copy(r, "floating");
    // The volume as carried, on both lines: 13392.6 x 1.010 would not give W.
    const std::string volume = result_of(floating, "Underwater volume V");
    // Cuts the unit off the printed volume and expects the remaining digits in the multiplication,
    // so that a reader who repeats the sum from the page arrives at the printed W.
    EXPECT_EQ(expression_of(floating, "Displacement W = V x rho"), volume.substr(0, volume.find(' ')) + " x 1.010");
    EXPECT_EQ(volume, "13392.65 m3");
    EXPECT_NE(expression_of(floating, "MCTC").find(" x 0.9854"), std::string::npos);
    EXPECT_EQ(r["displacement_dw_t"], r["displacement_t"]);

    // A stated displacement is taken as the weight in the dock water as it is. No volume is needed
    // to find it, so that line must be absent and not printed with an unused figure.
    r = dock({{"draught_fwd_m", 5.0},
              {"draught_aft_m", 6.0},
              {"kg_m", 7.5},
              {"water_rd", 1.010},
              {"displacement_t", 13500.0}});
    floating = stage_copy(r, "floating");
    EXPECT_EQ(result_of(floating, "Displacement W"), "13500.0 t (given)");
    EXPECT_EQ(result_of(floating, "Underwater volume V"), "<no line Underwater volume V>");
}

TEST(DockTest, FreeSurfaceIsCarriedIntoTheGmAndNeverDropped)
{
    // A fluid KG already carries it: at 12 500 t the 600 t m stated beside
    // KG_fluid 7.6 is an FSC of 0.048 m, so the solid KG is 7.552 m and the
    // effective KG stays 7.600 m (GM at the critical instant 8.12 - 7.60).
    Json r = dock({{"draught_even_keel_m", 5.0}, {"kg_fluid_m", 7.6}, {"fsm_tm", 600.0}});
    EXPECT_EQ(result_of(stage_copy(r, "floating"), "FSC = FSM / W"), "0.048 m");
    EXPECT_NEAR(number(r, "kg_solid_m"), 7.552, 1e-12);
    EXPECT_EQ(result_of(stage_copy(r, "floating"), "KG effective"), "7.600 m");
    EXPECT_NEAR(number(r, "gm_at_ci_m"), 8.12 - 7.6, 1e-12);

    // The same correction on a solid KG works the other way and is added: 625 / 12500 = 0.050 m,
    // KG effective 7.550 m, GM 0.570 m. Even keel keeps P at nil, so the free surface is the only
    // thing that changes the GM.
    r = dock({{"draught_even_keel_m", 5.0}, {"kg_m", 7.5}, {"fsm_tm", 625.0}});
    Json floating = stage_copy(r, "floating");
    EXPECT_EQ(result_of(floating, "FSC = FSM / W"), "0.050 m");
    EXPECT_EQ(result_of(floating, "KG effective"), "7.550 m");
    EXPECT_NEAR(number(r, "gm_at_ci_m"), 8.12 - 7.55, 1e-12);
    EXPECT_EQ(result_of(stage_copy(r, "gm_ci"), "GM fluid = KM_ci - KG_effective"), "0.5700 -> 0.570 m");

    // No book and no displacement: the correction cannot be formed, so no GM is claimed.
    r = dock({{"ship", "nowhere"},
              {"draught_even_keel_m", 5.0},
              {"kg_m", 7.5},
              {"fsm_tm", 625.0},
              {"km_m", 8.1},
              {"mctc_tm_per_cm", 200.0},
              {"lcf_foap_m", 70.0}});
    EXPECT_EQ(result_of(stage_copy(r, "read"), "Ship"), "nowhere: no book; every figure comes from the question");
    EXPECT_TRUE(has_note_exactly(stage_copy(r, "floating"),
                                 "No displacement, so the free surface correction cannot be formed."));
    EXPECT_FALSE(r.contains("kg_effective_m"));
    EXPECT_FALSE(r.contains("gm_at_ci_m"));
    EXPECT_TRUE(stage_copy(r, "gm_ci")["skipped"].get<bool>());
    expect_finite(r);
}

TEST(DockTest, AStatedLcfWithoutAnyLbpTakesTheTmdAsTheAmd)
{
    // The correction needs the LBP twice, for midships and as the divisor of the trim, so the
    // stated LCF alone cannot place the draught. The AMD of 5.5 m stands in and the note tells the
    // reader. An unknown ship is named so that the default book does not supply an LBP.
    Json r = dock(
        {{"ship", "nowhere"}, {"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"lcf_foap_m", 70.0}, {"kg_m", 7.5}});
    Json tmd = stage_copy(r, "tmd");
    EXPECT_TRUE(
        has_note_exactly(tmd, "No LBP is stated (lbp_m) and no book prints one, so the TMD is taken as the AMD."));
    EXPECT_DOUBLE_EQ(number(r, "tmd_m"), 5.5);
    EXPECT_TRUE(stage_copy(r, "p")["skipped"].get<bool>());  // no MCTC either
    expect_finite(r);
}

TEST(DockTest, AGmOfExactlyNothingIsNegative)
{
    // Pins the boundary: nought counts as unstable, so the test for a positive GM must be strict.
    // Every figure is stated, and with an even keel there is no P, so 8.0 - 8.0 gives an exact
    // nought with no rounding from a table.
    Json r = dock({{"ship", "nowhere"},
                   {"draught_even_keel_m", 5.0},
                   {"displacement_t", 12000.0},
                   {"mctc_tm_per_cm", 200.0},
                   {"lcf_foap_m", 70.0},
                   {"km_m", 8.0},
                   {"kg_m", 8.0},
                   {"tpc_t_per_cm", 25.0}});
    EXPECT_DOUBLE_EQ(number(r, "gm_at_ci_m"), 0.0);
    EXPECT_FALSE(r["gm_at_ci_positive"].get<bool>());
    EXPECT_EQ(r["verdict"],
              "NEGATIVE: she is unstable at the critical instant and must not be docked in this condition");
}

TEST(DockTest, WithoutAKgOnlyPAndTheLossAreFound)
{
    // P needs only the trim, MCTC and LCF, and the loss only P, KM and W, so both are found
    // without a KG. The two later stages end differently: "gm_ci" remains as a skipped stage with
    // its reasons, while "lost_weight" is left out altogether, for which stage_copy() gives null.
    Json r = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}});
    EXPECT_TRUE(r.contains("p_force_t"));
    EXPECT_TRUE(r.contains("loss_of_gm_m"));
    Json gm = stage_copy(r, "gm_ci");
    EXPECT_TRUE(gm["skipped"].get<bool>());
    EXPECT_EQ(gm["notes"][0], "KG, KM at the critical instant and the loss are all needed.");
    EXPECT_EQ(gm["notes"][1], "No KG is stated, so only P has been found.");
    EXPECT_TRUE(stage_copy(r, "lost_weight").is_null());
}

// ---------------------------------------------------------------------------
// Cargo operations and the pre-docking transfer

TEST(DockTest, CargoWorkedBeforeDockingIsSplicedAndRenumbered)
{
    // The 300 t come off at 20 m, 50 m abaft the LCF, a moment of 15000 t m that takes trim off
    // the stern. The stages of the final-draughts solver stand in the working under names starting
    // "trim_", in the place of "tmd" and "floating", since she docks at the draughts after the
    // discharge and not at those stated.
    Json r = dock({{"draught_fwd_m", 5.0},
                   {"draught_aft_m", 6.0},
                   {"kg_m", 7.5},
                   {"discharge", {{"w_t", 300.0}, {"lcg_foap_m", 20.0}, {"kg_m", 4.0}}}});
    std::vector<std::string> keys = stage_keys(r);
    // An ASSERT, because the first keys are read by index just below.
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[0], "read");
    EXPECT_EQ(keys[1], "cargo");
    EXPECT_EQ(keys[2], "trim_read");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "tmd"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "floating"), 0);
    auto p = std::find(keys.begin(), keys.end(), "p");
    // The search must succeed before the loop uses it as its end; otherwise the stages after "p"
    // would be held to the "trim_" rule as well.
    ASSERT_NE(p, keys.end());
    for (auto k = keys.begin() + 2; k != p; ++k) {
        EXPECT_EQ(k->rfind("trim_", 0), 0u) << *k;
    }
    // The stages come from two solvers, each with a count of its own. After joining they must run
    // 1, 2, 3 without a gap or repeat.
    for (std::size_t i = 0; i < r["_working"].size(); ++i) {
        EXPECT_EQ(r["_working"][i]["stage"], i + 1);
    }
    // P is formed from the trim she docks with, not the trim on arrival.
    double new_trim = number(r, "trim_on_departure_cm");
    EXPECT_NEAR(new_trim, number(r, "trim_final_cm"), 1e-12);
    EXPECT_LT(new_trim, 100.0);
    EXPECT_NEAR(number(r, "p_force_t"), std::abs(new_trim) * number(r, "mctc_tm_per_cm") / 70.0, 1e-9);
    EXPECT_NEAR(number(r, "change_of_trim_from_cargo_cm"), new_trim - 100.0, 1e-9);
    EXPECT_EQ(r["trim_on_departure_direction"], "stern");
    // The initial figures are the final-draughts solver's; the displacement is the one after discharge.
    EXPECT_NEAR(number(r, "displacement_t"), number(r, "displacement_initial_t") - 300.0, 1e-6);
    EXPECT_EQ(r["displacement_final_t"], r["displacement_t"]);
    EXPECT_EQ(r["problem"], "P-DOCK");
    EXPECT_EQ(r["programme"], "GM at the critical instant");
    EXPECT_TRUE(stage_copy(r, "cargo")["table_reads"].empty());
    expect_finite(r);
}

TEST(DockTest, AFluidKgGoesToTheFinalDraughtsSolverWithoutItsMomentAgain)
{
    // A fluid KG already holds its free surface, so handing the 500 t m on beside it would count
    // it twice. The total passed must be nil, whether the key is absent or nought, which is why
    // value() is used with a default here in place of number().
    Json r = dock({{"draught_fwd_m", 5.0},
                   {"draught_aft_m", 6.0},
                   {"kg_fluid_m", 7.6},
                   {"fsm_tm", 500.0},
                   {"discharge", {{"w_t", 300.0}, {"lcg_foap_m", 20.0}, {"kg_m", 4.0}}}});
    EXPECT_DOUBLE_EQ(r.value("fsm_total_tm", 0.0), 0.0);
    EXPECT_DOUBLE_EQ(number(r, "kg_initial_m"), 7.6);
    // A plain moment balance about the keel. With W0 near 13730 t, (W0 x 7.6 - 300 x 4.0) / (W0 -
    // 300) is about 7.680 m: G rises because the weight taken out lay low.
    double w0 = number(r, "displacement_initial_t");
    EXPECT_NEAR(number(r, "kg_solid_m"), (w0 * 7.6 - 300.0 * 4.0) / (w0 - 300.0), 1e-9);
}

TEST(DockTest, ADischargeThatTrimsHerByTheHeadMovesTheLeverForward)
{
    // She starts only 20 cm by the stern. The 400 t lie 60 m abaft the LCF, and 24000 t m over an
    // MCTC of about 205 is some 117 cm, enough to carry her past even keel to a trim by the head.
    // The amount is positive and only the name says discharge; if it were taken as loaded, she
    // would go further by the stern and the test would fail.
    Json r = dock({{"draught_fwd_m", 5.4},
                   {"draught_aft_m", 5.6},
                   {"kg_m", 7.5},
                   {"weights", Json::array({{{"name", "Discharge aft"}, {"w_t", 400.0}, {"lcg_foap_m", 10.0}}})}});
    EXPECT_LT(number(r, "trim_on_departure_cm"), 0.0);
    EXPECT_EQ(r["trim_on_departure_direction"], "head");
    EXPECT_EQ(result_of(stage_copy(r, "p"), "Lever").rfind("LBP - LCF = ", 0), 0u);
}

TEST(DockTest, BallastMovedBetweenThePeaksShiftsGAndAddsTheirFreeSurface)
{
    // The 100 t go from the aft peak to the fore peak, so GG1 = 100 x (5.0 - 6.0) / 12500 = -0.008
    // m and KG falls to 7.492 m. With both peaks slack their free surface is 615 / 12500 = 0.0492
    // m, leaving a GM of 8.12 - 7.5412 = 0.5788 m: the shift improves it and the free surface
    // takes more than that back. The trim afterwards is stated, so the present trim is replaced by
    // 80 cm.
    Json given = {{"draught_even_keel_m", 5.0},   {"kg_m", 7.5},
                  {"trim_after_transfer_m", 0.8}, {"ballast_transferred_t", 100.0},
                  {"aft_peak_kg_m", 6.0},         {"fore_peak_kg_m", 5.0},
                  {"aft_peak_inertia_m4", 400.0}, {"fore_peak_inertia_m4", 200.0}};
    Json r = dock(given);
    Json pre = stage_copy(r, "pre_transfer");
    EXPECT_EQ(result_of(pre, "GG1 = w x (Kg_to - Kg_from) / W"), "-0.0080 -> -0.008 m");
    EXPECT_EQ(expression_of(pre, "FSM of the slack peaks (i x RD of the water in them)"),
              "after peak 400 x 1.025 = 410.0;  fore peak 200 x 1.025 = 205.0");
    EXPECT_DOUBLE_EQ(number(r, "fsm_total_tm"), 615.0);
    EXPECT_NEAR(number(r, "kg_after_transfer_m"), 7.492, 1e-12);
    EXPECT_NEAR(number(r, "gm_after_transfer_m"), 8.12 - (7.492 + 615.0 / 12500.0), 1e-12);
    EXPECT_EQ(result_of(pre, "Trim after the transfer"), "80.0 cm by the stern (stated)");
    EXPECT_DOUBLE_EQ(number(r, "trim_cm"), 80.0);
    EXPECT_DOUBLE_EQ(number(r, "present_trim_cm"), 80.0);

    // A peak that is emptied has no free surface, so the one the water left drops out of the sum:
    // 200 x 1.025 = 205 t m.
    given["both_peaks_slack_after_transfer"] = false;
    EXPECT_DOUBLE_EQ(number(dock(given), "fsm_total_tm"), 205.0); // only the receiving fore peak

    // With no inertias nothing can be worked out for the peaks, and the moment stated in the
    // question must survive the transfer.
    given.erase("aft_peak_inertia_m4");
    given.erase("fore_peak_inertia_m4");
    given["fsm_tm"] = 100.0;
    EXPECT_DOUBLE_EQ(number(dock(given), "fsm_total_tm"), 100.0); // left as it was
}

// ---------------------------------------------------------------------------
// Maximum trim and the trim transfer

TEST(DockMaxTrimTest, TheKmIsTakenAsPrintedAndTheTrimWorkedBackFromTheGm)
{
    // The method is the loss formula turned round. At 5.17 m KM is 8.120 + 0.34 x 0.010 = 8.1234,
    // used as 8.123; the GM to spare is 8.123 - 7.5 - 0.3 = 0.323 m; with W = 12925 t, P = 0.323 x
    // 12925 / 8.123 = 513.9 t. The greatest trim is then 513.9 x 70 / 201.7, about 178.4 cm. P is
    // worked from the rounded KM, so the rounding must come first.
    Json r = maxtrim({{"draught_even_keel_m", 5.17}, {"kg_m", 7.5}, {"gm_required_m", 0.3}, {"trim_by_stern_m", 2.5}});
    EXPECT_EQ(stage_keys(r),
              (std::vector<std::string>{"read", "tmd", "floating", "allowable", "p_max", "max_trim", "transfer"}));
    EXPECT_EQ(r["programme"], "maximum trim");
    Json allowable = stage_copy(r, "allowable");
    EXPECT_EQ(expression_of(allowable, "KM"), "interpolated 8.1234");
    EXPECT_EQ(result_of(allowable, "KM"), "read as 8.123 m, as the worksheet does");
    EXPECT_EQ(allowable["notes"][0].get<std::string>().rfind("A required or maximum trim: KM is held constant", 0), 0u);
    EXPECT_DOUBLE_EQ(number(r, "km_m"), 8.123);
    EXPECT_NEAR(number(r, "km_exact_m"), 8.1234, 1e-12);
    double w = number(r, "displacement_t");
    double p = (8.123 - 7.5 - 0.3) * w / 8.123;
    EXPECT_NEAR(number(r, "p_force_t"), p, 1e-9);
    double mctc = number(r, "mctc_tm_per_cm");
    double max_cm = p * 70.0 / mctc;
    EXPECT_NEAR(number(r, "max_trim_cm"), max_cm, 1e-9);
    EXPECT_EQ(r["trim_direction"], "by the stern");
    EXPECT_EQ(r["allowable_loss_m"], r["loss_of_gm_m"]);

    // She trims 250 cm, more than the maximum: ballast goes forward between the book's peaks.
    Json transfer = stage_copy(r, "transfer");
    EXPECT_TRUE(transfer["extra"].get<bool>());
    EXPECT_TRUE(has_note_exactly(transfer, "No tanks stated; the After Peak and Fore Peak of the book are assumed."));
    EXPECT_EQ(result_of(transfer, "Distance between the tanks"), "132.500 m (levers from the book's tank table)");
    // She is about 71.6 cm over the maximum, and 71.6 x 201.7 / 132.5 is about 109 t. The lever is
    // the distance between the tanks, 135.0 - 2.5, and not a distance from the LCF, because the
    // weight stays on board.
    EXPECT_NEAR(number(r, "ballast_to_transfer_t"), (250.0 - max_cm) * mctc / 132.5, 1e-9);
    EXPECT_EQ(r["transfer_direction"], "after peak to fore peak");
    EXPECT_EQ(r["transfer_from"], "After Peak");
    EXPECT_EQ(result_of(transfer, "Direction"),
              "the stern trim must reduce, so the weight moves forward: transfer from the after peak to the fore peak");
}

TEST(DockMaxTrimTest, WithinTheMaximumNoTransferIsNeeded)
{
    // 100 cm against a maximum of about 178 cm. The nil amount is still published, but a direction
    // would suggest a transfer to be made, so that key is left out.
    Json r = maxtrim({{"draught_even_keel_m", 5.17}, {"kg_m", 7.5}, {"gm_required_m", 0.3}, {"trim_by_stern_m", 1.0}});
    Json transfer = stage_copy(r, "transfer");
    EXPECT_TRUE(has_note_exactly(transfer, "The present trim is within the maximum; no transfer is needed."));
    EXPECT_DOUBLE_EQ(number(r, "ballast_to_transfer_t"), 0.0);
    EXPECT_FALSE(r.contains("transfer_direction"));
}

TEST(DockMaxTrimTest, AShipTrimmedByTheHeadIsToldToComeByTheSternNotThatSheIsWithinTheMaximum)
{
    // Her trim is carried as negative, so a bare comparison with the maximum would call it within
    // the limit. The head trim has to be sorted out first, and the second check below holds that
    // order.
    Json r = maxtrim({{"draught_fwd_m", 6.0}, {"draught_aft_m", 5.0}, {"kg_m", 7.5}, {"gm_required_m", 0.3}});
    Json transfer = stage_copy(r, "transfer");
    EXPECT_TRUE(has_note_exactly(transfer,
                                 "She is trimmed by the head: bring her by the stern before she enters dock; no "
                                 "transfer to reduce a stern trim is needed."));
    EXPECT_FALSE(has_note_exactly(transfer, "The present trim is within the maximum; no transfer is needed."));
    EXPECT_DOUBLE_EQ(number(r, "ballast_to_transfer_t"), 0.0);
    EXPECT_FALSE(r.contains("transfer_direction"));
}

TEST(DockMaxTrimTest, AStatedKmAtOrBelowTheKeelIsRefusedByName)
{
    // The greatest trim divides by the KM to find P, so nought would have no answer and a negative
    // KM would turn the sign of P. Both are refused with the figure in the message.
    for (double km : {0.0, -1.0}) {
        Json given = {{"draught_even_keel_m", 5.17},
                      {"kg_m", 7.5},
                      {"gm_required_m", 0.3},
                      {"trim_by_stern_m", 2.5},
                      {"km_m", km}};
        // The shared rule on a KM refuses it before the unit sees it.
        EXPECT_THROW_MESSAGE(maxtrim(given), ValueError,
                             "km_m = " + sentence_figure(km) +
                                 " m cannot be a KM: the metacentre lies above the keel, at least 0.5 m above it "
                                 "in any vessel afloat");
    }
}

TEST(DockMaxTrimTest, AGmAlreadyBelowTheRequirementAllowsNoTrim)
{
    // KM 8.120 - KG 7.9 = 0.220 m, short of the 0.300 m to be kept, so the allowable loss is
    // -0.080 m and no upthrust at all can be accepted.
    Json r = maxtrim({{"draught_even_keel_m", 5.0}, {"kg_m", 7.9}, {"gm_required_m", 0.3}});
    EXPECT_TRUE(has_note_exactly(stage_copy(r, "allowable"),
                                 "The GM as she floats is already below the requirement: she cannot "
                                 "dock with any trim until it is improved."));
    // A verdict that she cannot dock publishes no P and no trim beside it
    // (once "P = -0.200 x 10580.8 / 8.450 = 0.00 t" and a trim of 0.000 m).
    EXPECT_FALSE(r.contains("p_force_t"));
    EXPECT_FALSE(r.contains("max_trim_cm"));
    EXPECT_FALSE(r.contains("max_trim_m"));
}

TEST(DockMaxTrimTest, TheRefinedRuleWorksOneMorePassAtWMinusP)
{
    // P needs the KM at W - P, and W - P needs P, so the first pass uses the KM afloat and the
    // second re-enters the book once. W - 514 is about 12411 t, at 4.964 m, where KM is about
    // 8.126 m; P then rises to roughly 518 t. The loop is not carried further.
    Json given = {{"draught_even_keel_m", 5.17},
                  {"kg_m", 7.5},
                  {"gm_required_m", 0.3},
                  {"km_rule", "refined"},
                  {"p_first_pass_t", 514.0}};
    Json r = maxtrim(given);
    Json pmax = stage_copy(r, "p_max");
    EXPECT_EQ(pmax["table_reads"][0]["purpose"], "the book re-entered at W - P for the refined KM");
    EXPECT_EQ(result_of(pmax, "First pass P as printed"), "514.0 t (the solver's 513.94 t)");
    // The 514.0 t stated in the question is only set beside the solver's own figure for
    // comparison. The result published as the first pass is still the solver's 513.94 t.
    double first = number(r, "p_first_pass_t");
    EXPECT_NEAR(first, 513.94, 0.01);
    double km = number(r, "km_at_ci_m");
    EXPECT_NEAR(number(r, "p_force_t"), (km - 7.5 - 0.3) * number(r, "displacement_t") / km, 1e-9);
    EXPECT_NE(number(r, "p_force_t"), first);

    // A book that does not describe the ship leaves the first pass standing.
    given["km_m"] = 9.0;
    given["displacement_t"] = 12925.0;
    given["mctc_tm_per_cm"] = 201.7;
    given["lcf_foap_m"] = 70.0;
    r = maxtrim(given);
    Json pmax_alone = stage_copy(r, "p_max");
    EXPECT_TRUE(has_note_exactly(pmax_alone,
                                 "The refined pass needs the book, which is not available; the first pass stands."));
    EXPECT_TRUE(pmax_alone["table_reads"].empty());
    EXPECT_NEAR(number(r, "p_force_t"), (9.0 - 7.5 - 0.3) * 12925.0 / 9.0, 1e-9);
}

TEST(DockMaxTrimTest, StatedTanksAreOrderedByTheirLcg)
{
    // The forward tank is listed first on purpose. The solver must go by the LCG: the stern trim
    // is too great, so the weight leaves the after tank at 30 m for the one at 130 m, and the
    // lever of 100 m stays positive whatever order the question uses.
    Json r = maxtrim({{"draught_even_keel_m", 5.17},
                      {"kg_m", 7.5},
                      {"gm_required_m", 0.3},
                      {"trim_by_stern_m", 2.5},
                      {"transfer_between",
                       Json::array({{{"name", "FPT"}, {"lcg_m", 130.0}}, {{"name", "No 5 DB"}, {"lcg_m", 30.0}}})}});
    EXPECT_EQ(expression_of(stage_copy(r, "transfer"), "Distance between the tanks"), "130.000 - 30.000");
    EXPECT_EQ(r["transfer_from"], "No 5 DB");
    EXPECT_EQ(r["transfer_to"], "FPT");
    EXPECT_DOUBLE_EQ(number(r, "transfer_lever_m"), 100.0);
}

// A figure the route cannot be worked without is refused naming it: the
// condition she floats in (both draughts, a draught at an even keel, or a
// displacement with her trim), and for the greatest trim her KG and the GM
// she must keep.
TEST(DockNeedsTest, AFigureTheRouteCannotDoWithoutIsRefusedNamingIt)
{
    // The two endings of the refusals, one for each kind of answer that cannot be reached. The
    // cases compare the complete sentence, so a change of wording in the solver has to be made
    // here as well.
    const std::string condition = ", and the condition she floats in before docking cannot be worked without it";
    const std::string max_trim = ", and the greatest trim she may dock at cannot be worked without it";
    // A question with one figure left out, the route it is put to, and the exact refusal. When one
    // draught is stated only the other is asked for; when nothing of the condition is stated, the
    // alternatives are listed too.
    struct Case {
        bool greatest_trim;
        Json given;
        std::string refusal;
    };
    const Case cases[] = {
        {false, {{"draught_fwd_m", 5.0}, {"kg_m", 7.5}}, "draught_aft_m is not stated" + condition},
        {false, {{"draught_aft_m", 5.6}, {"kg_m", 7.5}}, "draught_fwd_m is not stated" + condition},
        {false,
         {{"displacement_t", 10000}, {"kg_m", 7.5}},
         "trim_by_stern_m is not stated (nor trim_by_head_m, trim_m, trim_cm, trim_after_transfer_m)" + condition},
        {false,
         {{"kg_m", 7.5}},
         "draught_fwd_m is not stated (nor draught_aft_m, draught_even_keel_m, displacement_t)" + condition},
        {true,
         {{"draught_even_keel_m", 5.17}, {"trim_by_stern_m", 2.5}, {"gm_required_m", 0.3}},
         "kg_m is not stated (nor kg_fluid_m, gm_initial_m)" + max_trim},
        {true,
         {{"draught_even_keel_m", 5.17}, {"kg_m", 7.5}, {"trim_by_stern_m", 2.5}},
         "gm_required_m is not stated (nor gm_m)" + max_trim},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MESSAGE(c.greatest_trim ? maxtrim(c.given) : dock(c.given), ValueError, c.refusal);
    }
}

// The line naming the book says why it is the one read: the ship the
// question names, the book her stated LBP matches, else the default; the
// default is also said in a note of the reading.
TEST(DockNeedsTest, TheLineNamingTheBookSaysWhyItIsRead)
{
    // The part common to the cases. update() lays each question over it and its keys win, so the
    // Ship B cases replace the KG of 7.5 m with 12.0 m.
    const Json draughts = {{"kg_m", 7.5}, {"water_rd", 1.025}};
    struct Case {
        Json question;
        std::string ship;
        bool default_noted;
    };
    // The order of choice is a named ship, then the LBP, then the default. The first name has
    // small letters and a double space and must still find Ship B; the second shows that the LBP
    // need not be exact, 180 m being taken for the 185 m of the book. Only the last case relies on
    // the default, so only it carries the note.
    const Case cases[] = {
        {{{"ship", "ship  b"}, {"draught_fwd_m", 8.0}, {"draught_aft_m", 8.6}, {"kg_m", 12.0}},
         "Ship B (ship stated in the question), table shipB_hydrostatics", false},
        {{{"lbp_m", 180.0}, {"draught_fwd_m", 8.0}, {"draught_aft_m", 8.6}, {"kg_m", 12.0}},
         "Ship B (no ship named; her LBP 180.00 m matches Ship B's (185.00 m)), table shipB_hydrostatics",
         false},
        {{{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}}, "Ship A (no ship named; the MCA Ship A book is the default), table shipA_hydrostatics", true},
    };
    for (const Case& c : cases) {
        Json given = draughts;
        given.update(c.question);
        const Json read = stage_copy(dock(given), "read");
        EXPECT_EQ(result_of(read, "Ship"), c.ship) << c.question.dump();
        EXPECT_EQ(has_note_exactly(read, "No ship is named, and no stated LBP points to a book: the MCA Ship A book is "
                                         "the default."),
                  c.default_noted)
            << c.question.dump();
    }
}

// Her KG left out of a question of the GM at the critical instant leaves P
// found alone, and the reading says which figure it lacked.
TEST(DockNeedsTest, WithoutAKgOnlyPIsFoundAndTheReadingNamesIt)
{
    // The gap is announced in the first stage, before any figure is worked, and not only where the
    // GM is skipped later on.
    Json r = dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}});
    EXPECT_TRUE(has_note_exactly(stage_copy(r, "read"), "The question states no KG (kg_m, nor kg_fluid_m), so the GM "
                                                        "at the critical instant cannot be formed."));
    EXPECT_TRUE(r.contains("p_force_t"));
    EXPECT_FALSE(r.contains("gm_at_ci_m"));
    expect_finite(r);
}

TEST(DockTransferTest, ARequiredTrimIsReachedByMovingBallastTheRightWay)
{
    // The trim is 50 cm by the stern, and the levers of the peaks are stated 132.5 m apart. No KG
    // is given: a required trim is a question of trimming moments only, so the stages for P and
    // the GM do not appear. Each part below starts from a fresh copy, so the required trims never
    // mix.
    Json base = {{"draught_fwd_m", 5.25},
                 {"draught_aft_m", 5.75},
                 {"aft_peak_lcg_foap_m", 2.5},
                 {"fore_peak_lcg_foap_m", 135.0}};
    Json less = base;
    less["required_trim_m"] = 0.2;
    Json r = dock(less);
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "tmd", "floating", "transfer"}));
    EXPECT_EQ(r["programme"], "ballast transfer to a required trim");
    // In a maximum-trim question the transfer is an addition to the answer; here it is the answer
    // itself, so the same stage must not be marked as extra.
    EXPECT_FALSE(stage_copy(r, "transfer")["extra"].get<bool>());
    double mctc = number(r, "mctc_tm_per_cm");
    // At a TMD of 5.495 m MCTC is 204.95, so the 30 cm to be lost need about 46.4 t. The same MCTC
    // serves the next part, because the draughts are unchanged.
    EXPECT_NEAR(number(r, "ballast_to_transfer_t"), 30.0 * mctc / 132.5, 1e-9);
    EXPECT_EQ(r["transfer_direction"], "after peak to fore peak");

    // More trim by the stern is wanted: the ballast must go aft, and the working says so.
    Json more = base;
    more["required_trim_m"] = 1.2;
    r = dock(more);
    Json transfer = stage_copy(r, "transfer");
    EXPECT_EQ(result_of(transfer, "Change of trim = present - allowed"), "-70.00 cm");
    // The change of trim is signed, 50 - 120 = -70 cm, and the sign decides the direction; the
    // ballast is worked from its size, about 108.3 t.
    EXPECT_NEAR(number(r, "ballast_to_transfer_t"), 70.0 * mctc / 132.5, 1e-9);
    EXPECT_EQ(r["transfer_direction"], "fore peak to after peak");
    EXPECT_EQ(r["transfer_from"], "Fore Peak");
    EXPECT_EQ(result_of(transfer, "Direction"),
              "the stern trim must increase, so the weight moves aft: transfer from the fore peak to the after peak");

    // Already there: nothing to move, and no direction given.
    Json same = base;
    // The draughts and the required 0.5 m are exact in binary, so the difference is a true nought
    // and the test does not depend on a tolerance.
    same["required_trim_m"] = 0.5;
    r = dock(same);
    EXPECT_TRUE(
        has_note_exactly(stage_copy(r, "transfer"), "She is already at the required trim; no transfer is needed."));
    EXPECT_DOUBLE_EQ(number(r, "ballast_to_transfer_t"), 0.0);
    EXPECT_FALSE(r.contains("transfer_direction"));

    // A required trim by the head is worded as one.
    Json head = base;
    // Given in centimetres this time, with the minus meaning by the head. From 50 cm by the stern
    // she has to change by 70 cm, so the weight goes forward although the number asked for is
    // below nought.
    head["required_trim_cm"] = -20;
    r = dock(head);
    EXPECT_EQ(result_of(stage_copy(r, "transfer"), "Trim to reach"), "-20.0 cm by the head");
    EXPECT_EQ(r["transfer_direction"], "after peak to fore peak");
}

TEST(DockTest, RegisteredIdsAndTheirErrors)
{
    // Called directly because the list of identifiers is read before any question has passed
    // through solve().
    dockfixture::books();
    const auto& ids = IMPLEMENTED();
    for (const char* id : {"P-TRIM-LCB", "P-DOCK", "P-DOCK-MAXTRIM", "P-SURVEY"}) {
        EXPECT_EQ(ids.count(id), 1u) << id;
    }
    EXPECT_THROW_MESSAGE(
        dock({{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"weights", Json::array({{{"name", "crane"}}})}}),
        ValueError, "weight 'crane' has no w_t");
    // The book ends at 7.0 m. A draught beyond its last row is refused with an error type of its
    // own and is not extrapolated.
    EXPECT_THROW(dock({{"draught_fwd_m", 8.0}, {"draught_aft_m", 9.0}}), OutOfRangeError);
    EXPECT_THROW(dock({{"water_rd", 0.9}}), ValueError);
    EXPECT_THROW_MESSAGE(dock({{"lbp_m", -137.5}, {"draught_even_keel_m", 5.0}}), ValueError,
                         "lbp_m = -137.5 m cannot be a ship's length between perpendiculars: it must lie from 10 m "
                         "to 400 m");
}
