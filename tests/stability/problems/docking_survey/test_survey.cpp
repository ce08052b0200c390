// The draught survey ("P-SURVEY") on the fixture books.

#include "docking_fixture.h"

#include <gtest/gtest.h>

using namespace stability;
using testsupport::expression_of;
using testsupport::has_note_exactly;
using testsupport::result_of;
using testsupport::stage_copy;

namespace {

/// F 5.000, A 6.000, midships 5.450; forward marks 2.00 m aft of the FP, aft
/// marks 3.00 m forward of the AP, midship marks on the line; LBP 137.5 m.
Json worked_survey()
{
    // The observed trim is 1.000 m over 137.5 - 2.0 - 3.0 = 132.5 m between the marks, so the true
    // trim is 1.000 x 137.5 / 132.5 = 1.0377 m. No midship mark position and no water density are
    // stated, which leaves both defaults in play for the tests that build on it.
    return {{"ship", "A"},
            {"lbp_m", 137.5},
            {"draught_fwd_obs_m", 5.0},
            {"draught_aft_obs_m", 6.0},
            {"draught_mid_m", 5.45},
            {"fwd_marks_aft_of_fp_m", 2.0},
            {"aft_marks_forward_of_ap_m", 3.0}};
}

// Works the survey above with some figures replaced or added. The changes are laid over it at the
// top level, so a nested value such as deductibles replaces whatever stood under that key. A
// figure cannot be taken away like this: tests that need one absent erase it from worked_survey()
// themselves.
Json survey(Json changes = Json::object())
{
    Json given = worked_survey();
    for (const auto& [key, value] : changes.items()) {
        given[key] = value;
    }
    return dockfixture::solve("P-SURVEY", given);
}

} // namespace

TEST(SurveyTest, TheWorkedSurveyCorrectsEachMarkToItsPerpendicular)
{
    Json r = survey();
    Json marks = stage_copy(r, "marks");
    EXPECT_EQ(expression_of(marks, "Distance between the marks"), "137.50 -2.00 -3.00");
    EXPECT_EQ(result_of(marks, "Distance between the marks"), "132.50 m");
    Json perp = stage_copy(r, "perpendiculars");
    EXPECT_EQ(result_of(perp, "Forward correction = -(marks aft of FP) x trim / L_marks"), "-0.0151 -> -0.015 m");
    EXPECT_EQ(result_of(perp, "Aft correction = -(marks aft of AP) x trim / L_marks"), "+0.0226 -> +0.023 m");
    // The working carries the correction at six decimals, not the -0.015 shown on its own line, so
    // the printed sum can be checked to 4.9849.
    EXPECT_EQ(expression_of(perp, "Draught at the FP"), "5.000 -0.015094");
    EXPECT_EQ(result_of(perp, "Draught at the FP"), "4.9849 -> 4.985 m");
    EXPECT_EQ(result_of(perp, "Draught at the AP"), "6.0226 -> 6.023 m");
    EXPECT_EQ(result_of(perp, "True trim = AP - FP"), "+1.0377 -> +1.038 m (by the stern)");
    Json mid = stage_copy(r, "amidships");
    EXPECT_EQ(result_of(mid, "Correction = -(marks aft of midships) x true trim / LBP"), "+0.0000 -> +0.000 m");
    Json mom = stage_copy(r, "mean_of_means");
    // (4.984906 + 6.022642 + 6 x 5.450) / 8 = 43.707548 / 8 = 5.463444. The table is then entered
    // at the three-decimal 5.463, which is what draught_entered_m pins.
    EXPECT_EQ(result_of(mom, "d = (FP + AP + 6 x mid) / 8"), "5.46344 -> 5.463 m");
    EXPECT_DOUBLE_EQ(r["draught_entered_m"].get<double>(), 5.463);
    EXPECT_EQ(r["mean_of_means_m"], r["corrected_midship_draught_m"]);
    EXPECT_EQ(r["trim_direction"], "by the stern");
}

// L_marks is 137.5 - 2.4 - 3.1 = 132.0 m and the observed trim 1.20 m, so the ends are corrected
// by -0.021818 and +0.028182 and the true trim is 1.250 m. The midship correction is -0.5 x 1.25 /
// 137.5 = -0.0045455. It works on the true trim, so the ends must be corrected first. The question
// leaves the LBP out, and Ship A's 137.5 m is used.
TEST(SurveyTest, EachFourDecimalDraughtAlsoCarriesItsRoundingOfTheValue)
{
    // The worked example's midship figures: 5.470 less 0.0045455 is 5.4654545,
    // printed 5.4655, whose three-decimal figure is 5.465 (from the value), not
    // the 5.466 that rounding the printed text would give.
    Json r = dockfixture::solve("P-SURVEY", {{"ship", "A"}, {"water_rd", 1.015}, {"draught_fwd_obs_m", 4.85},
                                             {"draught_aft_obs_m", 6.05}, {"draught_mid_m", 5.47},
                                             {"fwd_marks_aft_of_fp_m", 2.4}, {"aft_marks_forward_of_ap_m", 3.1},
                                             {"mid_marks_aft_of_midships_m", 0.5}});
    Json mid = stage_copy(r, "amidships");
    EXPECT_EQ(expression_of(mid, "Draught at amidships"), "5.4700 -0.0045455");  // -0.004545 would give 5.46546
    EXPECT_EQ(result_of(mid, "Draught at amidships"), "5.46545 -> 5.465 m");
    EXPECT_EQ(result_of(mid, "Correction = -(marks aft of midships) x true trim / LBP"), "-0.0045 -> -0.005 m");
    EXPECT_NEAR(r["draught_amidships_m"].get<double>(), 5.4654545, 1e-6);
    // Port and starboard: their mean carries its three-decimal figure too.
    Json both = worked_survey();
    // The single midship draught has to go, since a stated one would be used in place of the mean
    // of the two sides.
    both.erase("draught_mid_m");
    both["draught_mid_port_m"] = 5.44;
    both["draught_mid_stbd_m"] = 5.461;
    EXPECT_EQ(result_of(stage_copy(dockfixture::solve("P-SURVEY", both), "amidships"), "Mean of port and starboard"),
              "5.4505 -> 5.451 m");  // a tie as printed rounds up
}

// LBP/2 is 68.75 m, so -1.250 puts the LCF 70.00 m from the after end of the length. She trims by
// the stern, which makes forward the shallower end, and an LCF on that side turns the first
// correction negative.
TEST(SurveyTest, TheTrimCorrectionsTakeTheirSignFromTheLcf)
{
    Json r = survey();
    Json first = stage_copy(r, "first");
    EXPECT_EQ(result_of(first, "LBP/2 - LCF"), "-1.250 m (LCF forward of midships)");
    EXPECT_EQ(result_of(first, "first = trim_cm x TPC x (LBP/2 - LCF) / LBP"), "-23.58 t");
    EXPECT_EQ(result_of(first, "Sign"),
              "subtract: the centre of flotation lies toward the shallower end (trim by the stern, LCF forward of "
              "midships)");
    EXPECT_EQ(r["first_trim_correction_sign"], "subtract");
    Json second = stage_copy(r, "second");
    EXPECT_EQ(result_of(second, "MCTC difference"), "+10.000 t m/cm per metre");
    // 50 x 1.037736^2 x 10 / 137.5 = 3.916. The trim is squared, so this term takes the sign of
    // the MCTC difference whichever end she trims by.
    EXPECT_EQ(result_of(second, "second = 50 x trim^2 x dMCTC / LBP"), "+3.92 t");
    Json disp = stage_copy(r, "displacement");
    // The printed terms add up to 13637.84, while the unrounded ones give the 13637.83 expected of
    // displacement_t: the sum is taken before rounding.
    EXPECT_EQ(expression_of(disp, "Corrected salt water displacement"), "13657.5 -23.58 +3.92");
    EXPECT_EQ(result_of(disp, "Corrected salt water displacement"), "13637.8 t");
    EXPECT_EQ(result_of(disp, "Water"), "salt water; no density correction");
    EXPECT_NEAR(r["displacement_t"].get<double>(), 13637.83, 0.01);
    EXPECT_EQ(r["programme"], "draught survey");
    EXPECT_EQ(r["problem"], "P-SURVEY");
    // stage_copy gives null for a stage that was not worked. Nothing about cargo is stated here,
    // so no cargo stage is written.
    EXPECT_TRUE(stage_copy(r, "cargo").is_null());
    EXPECT_TRUE(has_note_exactly(stage_copy(r, "read"), "No water density stated; salt water (RD 1.025) assumed."));
}

// 13637.83 x 1.015 / 1.025 = 13504.78 t. The two corrections, -19.67 t together, are salt water
// figures like the table's, so the density factor has to act on the corrected sum; scaling the
// table figure alone would leave them at their salt water weight.
TEST(SurveyTest, DockWaterIsAppliedOnceAfterBothCorrections)
{
    Json r = survey({{"water_rd", 1.015}});
    Json disp = stage_copy(r, "displacement");
    // The corrected displacement as carried: 13637.8 would give one unit less.
    EXPECT_EQ(expression_of(disp, "W in the dock water = W_sw x rho / 1.025"), "13637.83 x 1.015 / 1.025");
    EXPECT_TRUE(has_note_exactly(disp, "The density is applied after both trim corrections, never before."));
    EXPECT_NEAR(r["displacement_dw_t"].get<double>(), 13637.83 * 1.015 / 1.025, 0.01);
    // The table is still entered in salt water.
    EXPECT_DOUBLE_EQ(r["displacement_sw_t"].get<double>(), 13657.5);
}

TEST(SurveyTest, TheMidshipDraughtComesFromBothSides)
{
    Json given = worked_survey();
    given.erase("draught_mid_m");
    given["draught_mid_port_m"] = 5.44;
    given["draught_mid_stbd_m"] = 5.46;
    Json r = dockfixture::solve("P-SURVEY", given);
    EXPECT_EQ(result_of(stage_copy(r, "read"), "Observed amidships"),
              "port 5.440 m, starboard 5.460 m, marks on the midship line");
    EXPECT_EQ(result_of(stage_copy(r, "amidships"), "Mean of port and starboard"), "5.4500 -> 5.450 m");
    EXPECT_NEAR(r["draught_mid_mean_m"].get<double>(), 5.45, 1e-12);

    // A stated midship draught is used, and the mean line still shows the real mean.
    given["draught_mid_m"] = 5.47;
    // given still holds 5.44 and 5.46 from above, so all three midship draughts are stated at
    // once.
    r = dockfixture::solve("P-SURVEY", given);
    Json mid = stage_copy(r, "amidships");
    EXPECT_EQ(result_of(mid, "Mean of port and starboard"), "5.4500 -> 5.450 m");
    EXPECT_TRUE(has_note_exactly(mid, "The stated midship draught 5.470 m is used."));
    // The key holds the draught the survey goes on with: the stated 5.47, not the 5.45 mean of the
    // two sides.
    EXPECT_DOUBLE_EQ(r["draught_mid_mean_m"].get<double>(), 5.47);
}

TEST(SurveyTest, MarkSidesComeFromWordsCompanionsOrTheUsualPosition)
{
    // fwd and aft are signed distances, positive aft of their perpendicular, whatever names the
    // question used. assumed says whether the reading must carry the note that the side of the
    // forward marks was taken as the usual one.
    struct Case {
        Json marks;
        double fwd;
        double aft;
        std::string fwd_words;
        bool assumed;
    };
    // Bare names with no side fall back to aft of the FP and forward of the AP. A companion word,
    // or a name that carries the side, settles it, and the marks may also sit in a nested mapping.
    // The case with two names for the same marks depends on the order in which its keys are
    // written.
    const Case cases[] = {
        {{{"fwd_marks_aft_of_fp_m", 2.0}, {"aft_marks_forward_of_ap_m", 3.0}},
         2.0,
         -3.0,
         "2.00 m aft of the FP",
         false},
        {{{"fwd_marks_m", 2.0}, {"aft_marks_m", 3.0}}, 2.0, -3.0, "2.00 m aft of the FP", true},
        {{{"fwd_marks_m", 2.0}, {"fwd_marks_dir", "forward of the FP"}, {"aft_marks_aft_of_ap_m", 1.0}},
         -2.0,
         1.0,
         "2.00 m forward of the FP",
         false},
        {{{"marks", {{"mark_fwd_abaft_m", 1.5}, {"mark_aft_fwd_m", 0.5}}}}, 1.5, -0.5, "1.50 m aft of the FP", false},
        // The side words of a mark are one figure under any of their names,
        // whichever name its distance is stated under: 2.0 m forward of the
        // FP gives L_marks = 137.5 + 2.0 - 3.0 = 136.5 m.
        {{{"mark_fwd_m", 2.0}, {"fwd_marks_sense", "forward of the FP"}, {"aft_marks_m", 3.0},
          {"aft_marks_direction", "forward"}},
         -2.0,
         -3.0,
         "2.00 m forward of the FP",
         false},
        // Two names placing the same marks: the one stated last stands, as
        // within any one mapping (1.0 m aft of the FP, no side assumed).
        {{{"fwd_marks_m", 2.0}, {"fwd_marks_aft_of_fp_m", 1.0}, {"aft_marks_forward_of_ap_m", 3.0}},
         1.0,
         -3.0,
         "1.00 m aft of the FP",
         false},
        // A negative distance is worded on the side the arithmetic puts the marks.
        {{{"fwd_marks_aft_of_fp_m", -2.0}, {"aft_marks_forward_of_ap_m", 3.0}},
         -2.0,
         -3.0,
         "2.00 m forward of the FP",
         false},
    };
    for (const auto& c : cases) {
        // No LBP is stated, so the 137.5 in the check on the distance is the book's.
        Json given = {{"ship", "A"}, {"draught_fwd_obs_m", 5.0}, {"draught_aft_obs_m", 6.0}, {"draught_mid_m", 5.45}};
        for (const auto& [key, value] : c.marks.items()) {
            given[key] = value;
        }
        Json r = dockfixture::solve("P-SURVEY", given);
        SCOPED_TRACE(c.marks.dump());
        // Both signs run aft, so the span is LBP - fwd + aft: marks 2.0 m forward of the FP and
        // 1.0 m aft of the AP give 137.5 + 2.0 + 1.0 = 140.5 m.
        EXPECT_NEAR(r["distance_between_marks_m"].get<double>(), 137.5 - c.fwd + c.aft, 1e-12);
        Json read = stage_copy(r, "read");
        EXPECT_EQ(result_of(read, "Observed forward"), "5.000 m, marks " + c.fwd_words);
        // Compared with the flag, so the note must also be absent where the side was stated.
        EXPECT_EQ(has_note_exactly(read, "The side of the FP the fwd marks lie on is not stated; the usual position is "
                                         "assumed."),
                  c.assumed);
    }
}

TEST(SurveyTest, NearTheTopOfTheTableTheSecondCorrectionIsLeftOut)
{
    Json r = survey({{"draught_fwd_obs_m", 6.6}, {"draught_aft_obs_m", 7.0}, {"draught_mid_m", 6.8}});
    Json table = stage_copy(r, "table");
    ASSERT_EQ(table["notes"].size(), 2u);
    // rfind(text, 0) == 0 is a starts-with test, which leaves the decimals of the draught open.
    EXPECT_EQ(table["notes"][1].get<std::string>().rfind("MCTC at d + 0.5 = 7.", 0), 0u);
    EXPECT_NE(table["notes"][1].get<std::string>().find("); no second correction."), std::string::npos);
    Json second = stage_copy(r, "second");
    EXPECT_TRUE(second["skipped"].get<bool>());
    EXPECT_EQ(second["notes"][0], "The MCTC pair half a metre either side of the draught is not available.");
    // The key is left out rather than set to zero, so a correction not worked can be told from one
    // that came to nothing. contains is needed here, as r[...] would add the missing key.
    EXPECT_FALSE(r.contains("second_trim_correction_t"));
    EXPECT_TRUE(r.contains("mctc1_tm_per_cm"));
}

// Cargo on board is the displacement less the lightship less the deductibles: 13637.83 - 5000 -
// 420 = 8217.83 t. The printed labels come from the keys, with the _t ending dropped and
// underscores turned to spaces.
TEST(SurveyTest, TheCargoStageCountsDeductiblesAgainstTheLightship)
{
    Json r = survey({{"deductibles", {{"fresh_water_t", 120.0}, {"fuel_oil_tanks_t", 300.0}}}});
    Json read = stage_copy(r, "read");
    EXPECT_EQ(result_of(read, "  fresh water"), "120.0 t");
    EXPECT_EQ(result_of(read, "  fuel oil tanks"), "300.0 t");
    Json cargo = stage_copy(r, "cargo");
    ASSERT_FALSE(cargo.is_null());
    EXPECT_TRUE(cargo["extra"].get<bool>());
    EXPECT_EQ(cargo["stage"], 10);
    EXPECT_TRUE(has_note_exactly(cargo, "Lightship 5000 t taken from the book."));
    EXPECT_EQ(expression_of(cargo, "Deductibles"), "120.0 + 300.0");
    EXPECT_TRUE(has_note_exactly(cargo, "The deductibles are the fresh water and fuel oil tanks stated; no other "
                                        "weight is assumed on board besides the cargo."));
    EXPECT_NEAR(r["cargo_on_board_t"].get<double>(), r["displacement_t"].get<double>() - 5000.0 - 420.0, 1e-9);
    EXPECT_EQ(r["cargo_t"], r["cargo_on_board_t"]);

    // A summer displacement brings in the cargo she can still load. In the dock water she
    // displaces 13637.83 x 1.010 / 1.025 = 13438.25 t, which leaves 15000 - 13438.25 = 1561.75 t.
    // The subtraction takes the dock water figure, not the salt water one.
    r = survey({{"summer_displacement_t", 15000.0}, {"lightship_t", 4800.0}, {"water_rd", 1.010}});
    cargo = stage_copy(r, "cargo");
    EXPECT_EQ(result_of(cargo, "Deductibles"), "0.0 t");
    EXPECT_EQ(expression_of(cargo, "Deductibles"), "none");
    EXPECT_TRUE(has_note_exactly(cargo, "No deductibles are stated; none are assumed on board besides the cargo."));
    EXPECT_NEAR(r["cargo_to_load_t"].get<double>(), 15000.0 - r["displacement_dw_t"].get<double>(), 1e-9);
    EXPECT_EQ(r["max_cargo_to_load_t"], r["cargo_to_load_t"]);
}

// The book prints its lightship among the particulars it must print: with
// deductibles and no lightship stated, the cargo on board is worked from the
// book's.
TEST(SurveyTest, DeductiblesWithoutAStatedLightshipTakeTheBooks)
{
    // The deductibles come as a list of named rows here instead of a mapping, and the name is
    // printed as given. No density is stated, yet displacement_dw_t is still published for the
    // check to use.
    Json given = {{"ship", "B"},
                  {"draught_fwd_obs_m", 8.4},
                  {"draught_aft_obs_m", 8.6},
                  {"draught_mid_m", 8.5},
                  {"deductibles", Json::array({{{"name", "stores"}, {"w_t", 50.0}}})}};
    Json r = dockfixture::solve("P-SURVEY", given);
    Json cargo = stage_copy(r, "cargo");
    ASSERT_FALSE(cargo.is_null());
    EXPECT_TRUE(has_note_exactly(cargo, "Lightship 10627 t taken from the book."));
    EXPECT_NEAR(r.at("cargo_on_board_t").get<double>(), r.at("displacement_dw_t").get<double>() - 10627.0 - 50.0,
                1e-6);
    EXPECT_EQ(result_of(stage_copy(r, "read"), "  stores"), "50.0 t");
}

// What the survey takes for a figure the question leaves out is said in the
// reading: marks not placed stand at their perpendicular, one side's draught
// amidships is the midship draught of an upright ship, and the book read is
// named with the reason it was chosen.
TEST(SurveyTest, WhatIsTakenForAFigureLeftOutIsSaid)
{
    // notes is the whole list expected, in order, so one note too many fails just as a missing one
    // does.
    struct Case {
        Json given;
        std::vector<std::string> notes;
        std::string ship;
    };
    const Case cases[] = {
        {worked_survey(),
         {"Where the mid marks lie is not stated; they are assumed on the midship line."},
         "Ship A (ship stated in the question), table shipA_hydrostatics"},
        {{{"draught_fwd_obs_m", 5.0}, {"draught_aft_obs_m", 6.0}, {"draught_mid_port_m", 5.47}},
         {"No ship is named, and no stated LBP points to a book: the MCA Ship A book is the default.",
          "Only the port draught amidships is stated (no draught_mid_stbd_m); she is assumed upright, and it is taken "
          "as the midship draught.",
          "Where the fwd, aft and mid marks lie is not stated; they are assumed on the FP, on the AP and on the "
          "midship line."},
         "Ship A (no ship named; the MCA Ship A book is the default), table shipA_hydrostatics"},
        {{{"lbp_m", 185.0}, {"draught_fwd_obs_m", 8.4}, {"draught_aft_obs_m", 8.6}, {"draught_mid_m", 8.5}},
         {"Where the fwd, aft and mid marks lie is not stated; they are assumed on the FP, on the AP and on the "
          "midship line."},
         "Ship B (no ship named; her LBP 185.00 m matches Ship B's (185.00 m)), table shipB_hydrostatics"},
    };
    for (const Case& c : cases) {
        Json given = c.given;
        // Stating the density keeps the salt water assumption out of the notes, which are compared
        // whole.
        given["water_rd"] = 1.025;
        const Json read = stage_copy(dockfixture::solve("P-SURVEY", given), "read");
        EXPECT_EQ(read.at("notes"), Json(c.notes)) << c.given.dump();
        EXPECT_EQ(result_of(read, "Ship"), c.ship) << c.given.dump();
    }
}

TEST(SurveyTest, AQuestionItCannotWorkIsRefusedWithASentence)
{
    Json no_mid = worked_survey();
    no_mid.erase("draught_mid_m");
    EXPECT_THROW_MESSAGE(dockfixture::solve("P-SURVEY", no_mid), ValueError,
                         "draught_mid_m is not stated (nor draught_mid_port_m, draught_mid_stbd_m), and a draught "
                         "survey cannot be worked without it");
    EXPECT_THROW_MESSAGE(
        dockfixture::solve(
            "P-SURVEY",
            {{"ship", "dududeraz"}, {"draught_fwd_obs_m", 5.0}, {"draught_aft_obs_m", 6.0}, {"draught_mid_m", 5.5}}),
        ValueError, "lbp_m is not stated, nor printed in her book, and a draught survey cannot be worked without it");
    // 90 - 50 - 40 leaves exactly zero between the marks, and the trim is divided by that
    // distance. A position of 50 m is itself within the limit for marks, so it is the distance
    // that is refused.
    Json absurd = worked_survey();
    absurd["aft_marks_forward_of_ap_m"] = 40.0;
    absurd["fwd_marks_aft_of_fp_m"] = 50.0;
    absurd["lbp_m"] = 90.0;
    EXPECT_THROW_MESSAGE(dockfixture::solve("P-SURVEY", absurd), ValueError,
                         "the mark positions leave no distance between the forward and aft marks");
    // At 140 m the distance would be negative as well, but the position is refused first.
    absurd["aft_marks_forward_of_ap_m"] = 140.0;
    EXPECT_THROW_MESSAGE(dockfixture::solve("P-SURVEY", absurd), ValueError,
                         "aft_marks_forward_of_ap_m = 140.0 m cannot be the position of draught marks: marks stand "
                         "within 50 m of the perpendicular or the midship line they are measured from");
    EXPECT_THROW_MESSAGE(survey({{"lbp_m", 0.0}}), ValueError,
                         "lbp_m = 0.0 m cannot be a ship's length between perpendiculars: it must lie from 10 m to "
                         "400 m");
    // (4.985 + 6.023 + 6 x 9.5) / 8 is about 8.50 m, beyond Ship A's table. That has its own error
    // type, apart from the ValueError for a figure that cannot be true.
    EXPECT_THROW(survey({{"draught_mid_m", 9.5}}), OutOfRangeError);
    EXPECT_THROW(survey({{"water_rd", 1.2}}), ValueError);
}
