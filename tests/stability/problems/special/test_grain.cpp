// Grain: the loading table, the permissible heeling moment and its verdict,
// and the Grain Code criteria on the righting lever curve.

#include "stability/problems/special/grain.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/stages.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace stability;
using namespace stability::problems::special;

namespace {

using testsupport::has_note_containing;
using testsupport::stage;

class Grain : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

std::string refusal(const char* id, const Json& given)
{
    try {
        (void)solve(id, given);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(solved)";
}

/// Two rows, two VCG columns: 803 / 901 t m at 6.0 m, 700 / 800 t m at 6.5 m.
std::shared_ptr<const Table> small_moment_table()
{
    return Table::from_csv_text("displacement_t,max_heeling_moment_tm_at_virtual_vcg_6.0m,"
                                "max_heeling_moment_tm_at_virtual_vcg_6.5m\n"
                                "10000,803,700\n"
                                "11000,901,800\n",
                                "moments");
}

const std::string PREFIX = "max_heeling_moment_tm_at_virtual_vcg_";

}  // namespace

// ---------------------------------------------------------------------------
// The permissible moment

TEST_F(Grain, TheDoubleInterpolationRoundsEachStageToAWholeTonneMetre)
{
    const auto table = small_moment_table();
    struct Case {
        double vcg;
        double limit;
    };
    for (const Case& c : {Case{6.23, 800}, Case{6.2345, 799}, Case{6.0, 847}, Case{6.5, 745}}) {
        Working working;
        const GrainLimit l = read_grain_limit(*table, PREFIX, 10450, c.vcg, working, 3);
        EXPECT_EQ(l.column_lower_tm, 847) << c.vcg;
        EXPECT_EQ(l.column_upper_tm, 745) << c.vcg;
        EXPECT_EQ(l.limit_tm, c.limit) << c.vcg;
        EXPECT_FALSE(l.extrapolated);
        const Json s = working.stages().front().to_dict();
        EXPECT_EQ(s["lines"][0]["result"], "f = 0.4500");
        EXPECT_EQ(s["lines"][1]["result"], "847.1 -> 847 t m");
        EXPECT_EQ(s["lines"][2]["result"], "745.0 -> 745 t m");
    }
}

TEST_F(Grain, BeyondThePrintedRowsTheLastTwoAreExtrapolatedWithTheNote)
{
    const auto table = small_moment_table();
    for (double W : {9500.0, 11500.0}) {
        Working working;
        const GrainLimit l = read_grain_limit(*table, PREFIX, W, 6.0, working, 1);
        EXPECT_TRUE(l.extrapolated) << W;
        EXPECT_EQ(l.displacement_lower_t, 10000) << W;
        EXPECT_EQ(l.displacement_upper_t, 11000) << W;
        // 803 + f x 98 with f = -0.5 or 1.5
        EXPECT_EQ(l.limit_tm, W < 10000 ? 754 : 950) << W;
        const auto& notes = working.stages().front().notes;
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].rfind("THE DISPLACEMENT IS OFF THE END OF THE TABLE.", 0), 0u);
    }
}

TEST_F(Grain, ABlankCellAtTheBracketIsRefused)
{
    const auto table = Table::from_csv_text("displacement_t,max_heeling_moment_tm_at_virtual_vcg_6.0m,"
                                            "max_heeling_moment_tm_at_virtual_vcg_6.5m\n"
                                            "10000,803,700\n11000,901,\n",
                                            "moments");
    Working working;
    EXPECT_THROW(
        {
            try {
                (void)read_grain_limit(*table, PREFIX, 10500, 6.2, working, 1);
            } catch (const TableError& e) {
                EXPECT_STREQ(e.what(),
                             "the maximum permissible moment table is blank at this displacement and virtual VCG");
                throw;
            }
        },
        TableError);
}

TEST_F(Grain, TheMomentTableGivesNoVerdictOffSaltWater)
{
    // Fresh or dock water: the lookup and the full verdict are both refused;
    // salt water, stated or not, reads the table.
    for (const double rd : {1.0, 1.012}) {
        SCOPED_TRACE(rd);
        for (const Json& given : {Json{{"ship", "A"}, {"displacement_t", 13600}, {"virtual_vcg_m", 6.34}},
                                  Json{{"ship", "A"}, {"displacement_t", 14500}, {"virtual_vcg_m", 6.2345},
                                       {"total_vhm_m4", 7800}, {"sf_m3_per_t", 1.30}}}) {
            Json off = given;
            off["water_rd"] = rd;
            try {
                solve("P-GRAIN-GHM", off);
                ADD_FAILURE() << "not refused";
            } catch (const ValueError& e) {
                EXPECT_EQ(std::string(e.what()).rfind("the maximum permissible heeling moment table is made for salt "
                                                      "water and she floats in ",
                                                      0),
                          0u)
                    << e.what();
            }
            Json salt = given;
            salt["water_rd"] = 1.025;
            EXPECT_EQ(solve("P-GRAIN-GHM", salt).dump(), solve("P-GRAIN-GHM", given).dump());
        }
    }
}

TEST_F(Grain, AMisprintedCellIsReadAsPrintedAndSaidSo)
{
    // 13600 t at 6.34 m reads the 14000 t row at VCG 6.3 m, printed 7576 where 6576 fits.
    const Json out = solve("P-GRAIN-GHM", {{"ship", "A"}, {"displacement_t", 13600}, {"virtual_vcg_m", 6.34}});
    const Json* limit = stage(out, "limit");
    ASSERT_NE(limit, nullptr);
    bool noted = false;
    for (const Json& n : (*limit)["notes"]) {
        const std::string text = n.get<std::string>();
        noted = noted || (text.rfind("printed value kept:", 0) == 0 && text.find("7576") != std::string::npos);
    }
    EXPECT_TRUE(noted);
    // The lookup-only form: no loading, no verdict.
    EXPECT_EQ(out["_working"].size(), 1u);
    EXPECT_FALSE(out.contains("complies"));
    EXPECT_TRUE(out.contains("column_at_vcg_6.3_tm"));
    EXPECT_TRUE(out.contains("max_permissible_at_vcg_6_4_tm"));
}

TEST_F(Grain, TheVerdictWordsAndTheWidthOfAGraphReading)
{
    struct Case {
        double heel;
        bool marginal;
        std::string margin;
    };
    for (const Case& c : {Case{6.0, false, "+6.0"}, Case{11.4, true, "+0.6"}, Case{11.5, true, "+0.5"},
                          Case{12.0, true, "+0.0"}, Case{12.6, true, "-0.6"}, Case{12.7, false, "-0.7"}}) {
        const std::string text = grain_verdict(c.heel, 12.0);
        if (c.marginal) {
            EXPECT_EQ(text.rfind("The heel is ", 0), 0u) << c.heel;
            EXPECT_NE(text.find("a margin of " + c.margin + " degrees"), std::string::npos) << text;
            EXPECT_NE(text.find("no verdict is pronounced"), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, "Heel " + (c.heel == 6.0 ? std::string("6.0") : std::string("12.7")) +
                                " degrees against a 12 degree limit, margin " + c.margin + " degrees.");
        }
    }
    // A difference landing a hair above 0.6 in floating point still counts as marginal.
    EXPECT_TRUE(within_reading_margin(12.0 - 11.399999999999999));
    EXPECT_FALSE(within_reading_margin(0.61));
}

TEST_F(Grain, StatedFiguresTheVcgRoundingAndTheComparison)
{
    Json given = {{"ship", "A"}, {"displacement_t", 14500}, {"virtual_vcg_m", 6.2345}, {"total_vhm_m4", 7800},
                  {"sf_m3_per_t", 1.30}};
    const Json out = solve("P-GRAIN-GHM", given);
    EXPECT_DOUBLE_EQ(out["actual_heeling_moment_tm"].get<double>(), 6000);
    const double limit = out["max_permissible_heeling_moment_tm"].get<double>();
    EXPECT_EQ(limit, std::round(limit));
    EXPECT_NEAR(out["approx_heel_deg"].get<double>(), 12 * 6000 / limit, 1e-12);
    EXPECT_EQ(out["complies"], 6000 <= limit ? "yes" : "no");
    EXPECT_TRUE(out.contains("max_permissible_unrounded_vcg_tm"));
    EXPECT_TRUE(has_note_containing(out, "taken to the 2 decimals the book carries, 6.23,"));
    EXPECT_TRUE(has_note_containing(out, "IF SHE SAILS UPRIGHT"));
    EXPECT_EQ(out["virtual_vcg_m"], 6.2345);

    given["vcg_rounding"] = "unrounded";
    const Json unrounded = solve("P-GRAIN-GHM", given);
    EXPECT_FALSE(unrounded.contains("max_permissible_unrounded_vcg_tm"));
    EXPECT_FALSE(has_note_containing(unrounded, "decimals the book carries"));
    EXPECT_EQ(unrounded["max_permissible_heeling_moment_tm"], out["max_permissible_unrounded_vcg_tm"]);
}

TEST_F(Grain, AVirtualVcgBeyondTheColumnsIsSaidToBeOffTheTable)
{
    const auto table = small_moment_table();
    struct Case {
        double vcg;
        bool off;
    };
    for (const Case& c : {Case{5.5, true}, Case{6.0, false}, Case{6.2345, false}, Case{6.5, false}, Case{7.1, true}}) {
        Working working;
        (void)read_grain_limit(*table, PREFIX, 10450, c.vcg, working, 3);
        const auto& notes = working.stages().front().notes;
        EXPECT_EQ(std::find(notes.begin(), notes.end(), "THE VIRTUAL VCG IS OFF THE END OF THE TABLE") != notes.end(),
                  c.off)
            << c.vcg;
    }
}

TEST_F(Grain, TheVerdictHoldsTheVirtualVcgAgainstTheBooksMaximumVcg)
{
    struct Case {
        const char* name;
        Json given;
        const char* complies;
        const char* verdict;  // the start of the verdict line
        const char* note;     // a note the comparison stage carries, or nothing
    };
    const auto question = [](const char* ship, double W, double vcg) {
        // 1000 t m of heeling moment at a stowage factor of 1.25.
        return Json{{"ship", ship}, {"displacement_t", W}, {"virtual_vcg_m", vcg}, {"total_vhm_m4", 1250},
                    {"sf_m3_per_t", 1.25}};
    };
    const Case cases[] = {
        // Well inside the moment table, but her GM is too small there.
        {"above the maximum VCG", question("A", 14000, 7.9), "no",
         "does not comply: the virtual VCG is above the book's maximum VCG; the moment is within the book's table of "
         "maximum permissible heeling moments",
         "The virtual VCG of 7.900 m is above the book's maximum VCG of 7.860 m at 14000 t: her GM is less than the "
         "book allows, so she does not comply whatever the heeling moment."},
        {"below it", question("A", 14000, 6.5), "yes",
         "complies by the book's table of maximum permissible heeling moments; the virtual VCG is within the book's "
         "maximum VCG",
         nullptr},
        // Off the moment table (10000 to 21000 t) its extrapolated figure is
        // shown, but no verdict rests on it.
        {"off the maximum VCG table", question("A", 9500, 6.5), nullptr,
         "the moment check cannot be made at 9500 t: shipA_grain_max_permissible_heeling_moments covers 10000 to "
         "21000 t",
         "The book's maximum VCG table (shipA_grain_max_vcg) covers 10000 to 21500 t; at 9500 t the GM check cannot "
         "be made there."},
        {"above the moment table", question("A", 21300, 6.5), nullptr,
         "the moment check cannot be made at 21300 t: shipA_grain_max_permissible_heeling_moments covers 10000 to "
         "21000 t",
         "The book's table of maximum permissible heeling moments (shipA_grain_max_permissible_heeling_moments) covers "
         "10000 to 21000 t; at 21300 t the moment check cannot be made there, so no verdict is given."},
        {"a book without the table", question("B", 50000, 11.0), "yes",
         // Her own KN allow a little less than Ship B's table there: the lesser governs.
         "complies by the book's table of maximum permissible heeling moments, held to the 33590 t m her own KN "
         "allow (the table reads 33997 t m); the GM was not checked: ",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json out = solve("P-GRAIN-GHM", c.given);
        if (c.complies) {
            EXPECT_EQ(out["complies"], c.complies);
            EXPECT_EQ(out["verdict"], std::string(c.complies) == "yes" ? "complies" : "does not comply");
        } else {
            EXPECT_FALSE(out.contains("complies"));
            EXPECT_EQ(out["verdict"], "the check cannot be made");
            EXPECT_EQ(out.dump().find("per cent of the maximum permissible, so the vessel"), std::string::npos);
        }
        const Json* s = stage(out, "verdict");
        ASSERT_NE(s, nullptr);
        std::string verdict;
        bool has_max_vcg = false;
        for (const Json& l : (*s)["lines"]) {
            if (l["label"] == "Verdict") {
                verdict = l["result"].get<std::string>();
            }
            has_max_vcg = has_max_vcg || l["label"] == "Maximum VCG";
        }
        EXPECT_EQ(verdict.rfind(c.verdict, 0), 0u) << verdict;
        EXPECT_EQ(has_max_vcg, std::string(c.name).rfind("above", 0) == 0 || std::string(c.name) == "below it")
            << "a Maximum VCG line";
        if (c.note) {
            EXPECT_TRUE(has_note_containing(out, c.note));
        }
    }
}

TEST_F(Grain, TheActualMomentEqualToTheLimitComplies)
{
    const Json probe = solve("P-GRAIN-GHM", {{"ship", "A"}, {"displacement_t", 15000}, {"virtual_vcg_m", 6.5}});
    const double limit = probe["max_permissible_heeling_moment_tm"].get<double>();
    const Json out = solve("P-GRAIN-GHM", {{"ship", "A"}, {"displacement_t", 15000}, {"virtual_vcg_m", 6.5},
                                           {"total_vhm_m4", limit * 1.25}, {"sf_m3_per_t", 1.25}});
    EXPECT_EQ(out["complies"], "yes");
    EXPECT_EQ(out["verdict"], "complies");
    EXPECT_NEAR(out["approx_heel_deg"].get<double>(), 12.0, 1e-12);
    EXPECT_NEAR(out["heel_margin_deg"].get<double>(), 0.0, 1e-12);
}

// ---------------------------------------------------------------------------
// The loading table

TEST_F(Grain, RowWeightsKeepTheDecimalsTheVolumeWasPrintedWith)
{
    const Json given = {
        {"initial_displacement_t", 12000}, {"initial_kg_m", 7.0}, {"sf_m3_per_t", 1.25}, {"ship", "A"},
        {"compartments", Json::array({{{"name", "a"}, {"volume_m3", 362}, {"kg_m", 6.0}, {"vhm_m4", 100}},
                                      {{"name", "b"}, {"volume_m3", 362.4}, {"kg_m", 6.0}, {"vhm_m4", 100}},
                                      {{"name", "c"}, {"volume_m3", 512.35}, {"kg_m", 6.0}, {"vhm_m4", 100}}})}};
    const Json out = solve("P-GRAIN-GHM", given);
    const Json& rows = (*stage(out, "loading"))["table"]["rows"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0]["w_t"].get<double>(), 290);
    EXPECT_DOUBLE_EQ(rows[1]["w_t"].get<double>(), 289.9);
    EXPECT_DOUBLE_EQ(rows[2]["w_t"].get<double>(), 409.88);
    EXPECT_EQ(rows[0]["state"], "as printed");
    EXPECT_NEAR(out["cargo_weight_t"].get<double>(), 989.78, 1e-9);
    EXPECT_NEAR(out["displacement_t"].get<double>(), 12989.78, 1e-9);
    EXPECT_NEAR(out["final_kg_m"].get<double>(), (12000 * 7.0 + 989.78 * 6.0) / 12989.78, 1e-12);
    EXPECT_DOUBLE_EQ(out["total_vhm_m4"].get<double>(), 300);
}

TEST_F(Grain, WhichHoldsTheBookRouteTakes)
{
    struct Case {
        const char* label;
        Json extra;
        std::vector<std::string> spaces;
    };
    const std::vector<Case> cases = {
        {"no list", Json::object(), {"No. 1 hold", "No. 2 hold", "No. 3 hold", "No. 4 hold", "No. 5 hold"}},
        {"all", {{"holds_full", "all holds"}}, {"No. 1 hold", "No. 2 hold", "No. 3 hold", "No. 4 hold", "No. 5 hold"}},
        {"one empty", {{"holds_empty", Json::array({3})}}, {"No. 1 hold", "No. 2 hold", "No. 4 hold", "No. 5 hold"}},
        {"named", {{"holds_full", Json::array({"No. 2", 4})}}, {"No. 2 hold", "No. 4 hold"}},
        {"none and a tween deck", {{"holds_full", "none"}, {"tween_decks", {{"No. 2", "full"}}}}, {"No. 2 tween deck"}},
        {"tween deck between ullages",
         {{"holds_full", "none"}, {"tween_decks", Json::array({{{"td", 1}, {"ullage_m", 2.6}}})}},
         {"No. 1 tween deck"}},
    };
    for (const Case& c : cases) {
        Json given = {{"ship", "A"}, {"initial_displacement_t", 6000}, {"initial_kg_m", 7.0}, {"sf_m3_per_t", 1.3}};
        given.update(c.extra);
        const Json out = solve("P-GRAIN-GHM", given);
        std::vector<std::string> names;
        for (const Json& row : (*stage(out, "loading"))["table"]["rows"]) {
            names.push_back(row["space"]);
        }
        EXPECT_EQ(names, c.spaces) << c.label;
        if (std::string(c.label) == "tween deck between ullages") {
            // The nearer printed row, 2.50 m, without interpolation.
            EXPECT_EQ((*stage(out, "loading"))["table"]["rows"][0]["state"], "part filled, ullage 2.5 m");
            EXPECT_DOUBLE_EQ((*stage(out, "loading"))["table"]["rows"][0]["volume_m3"].get<double>(), 590);
        }
    }
}

TEST_F(Grain, SpacesTheBookLacksAreRefused)
{
    // A space the book has no row for is no space of hers: refused, never
    // left out of a verdict.
    EXPECT_THROW_MESSAGE(solve("P-GRAIN-GHM", {{"ship", "A"},
                                               {"initial_displacement_t", 6000},
                                               {"initial_kg_m", 7.0},
                                               {"sf_m3_per_t", 1.3},
                                               {"holds_full", Json::array({1, 6})}}),
                         ValueError, "No. 6 hold: Ship A's book has no row for this space, so it cannot be worked");

    // Ship B's holds are entered on their partly filled tables: a hold with
    // none, or one listed twice, is refused too.
    const auto ship_b = [](Json holds) {
        return Json{{"ship", "B"},
                    {"initial_displacement_t", 15000},
                    {"initial_kg_m", 12.0},
                    {"sf_m3_per_t", 1.3},
                    {"holds", std::move(holds)}};
    };
    EXPECT_THROW_MESSAGE(
        solve("P-GRAIN-GHM",
              ship_b(Json::array({{{"hold", 1}, {"ullage_m", 3.25}}, {{"hold", 6}, {"ullage_m", 3.0}}}))),
        ValueError, "No. 6 hold: Ship B's book has no row for this hold, so it cannot be worked");
    EXPECT_THROW_MESSAGE(
        solve("P-GRAIN-GHM",
              ship_b(Json::array({{{"hold", 1}, {"ullage_m", 3.25}}, {{"hold", "No. 1"}, {"ullage_m", 3.0}}}))),
        ValueError,
        "No. 1 hold is named twice: each hold is counted once, so the question's spaces cannot all be right");

    const Json b = solve("P-GRAIN-GHM", ship_b(Json::array({{{"hold", 1}, {"ullage_m", 3.25}}})));
    const Json& row = (*stage(b, "loading"))["table"]["rows"][0];
    // Linear between the 3.00 and 3.50 m rows of hold 1.
    EXPECT_NEAR(row["volume_m3"].get<double>(), (11112 + 10849) / 2.0, 1e-9);
    EXPECT_EQ(row["state"], "part filled, ullage 3.25 m");
}

TEST_F(Grain, RefusalsNameWhatIsMissing)
{
    const Json holds = Json::array({1, 2});
    struct Case {
        const char* id;
        Json given;
        std::string starts;
    };
    const std::vector<Case> cases = {
        {"P-GRAIN-GHM", {{"ship", "A"}, {"holds_full", holds}, {"initial_displacement_t", 6000}, {"initial_kg_m", 7}},
         "sf_m3_per_t is not stated"},
        {"P-GRAIN-GHM", {{"ship", "A"}, {"holds_full", holds}, {"sf_m3_per_t", 1.3}},
         "initial_displacement_t is not stated"},
        {"P-GRAIN-GHM", {{"ship", "A"}, {"holds_full", "none"}, {"sf_m3_per_t", 1.3}},
         "displacement_t is not stated"},
        {"P-GRAIN-GHM",
         {{"ship", "A"}, {"displacement_t", 15000}, {"virtual_vcg_m", 6.5}, {"total_vhm_m4", 5000}, {"sf_m3_per_t", 0}},
         "sf_m3_per_t = 0.0 m3/t cannot be a stowage factor: it must be above zero, at least 0.1 m3/t, as no cargo is ten "
         "times as dense as water"},
        {"P-GRAIN-GHM",
         {{"ship", "B"}, {"holds", Json::array({{{"hold", 1}, {"ullage_m", 40.0}}})}, {"sf_m3_per_t", 1.3},
          {"initial_displacement_t", 15000}, {"initial_kg_m", 12}},
         "shipB_grain_partly_filled_hold1: ullage_m = 40"},
        {"P-GRAIN-KN", {{"lambda_0_m", 0.1}}, "displacement_t is not stated"},
        {"P-GRAIN-KN", {{"displacement_t", 15000}, {"kg_m", 7.0}}, "lambda_0_m is not stated"},
        {"P-GRAIN-KN", {{"tween_decks", Json::array()}, {"displacement_t", 15000}, {"kg_m", 7.0}},
         "sf_m3_per_t is not stated"},
        {"P-GRAIN-KN",
         {{"displacement_t", 15000}, {"kg_m", 7.0}, {"lambda_0_m", 0.1}, {"gz_curve", {{"0", 0}}}},
         "P-GRAIN-KN: the GZ curve has no angle above 0 degrees"},
        {"P-GRAIN-KN", {{"displacement_t", 900000}, {"kg_m", 7.0}, {"lambda_0_m", 0.1}},
         "P-GRAIN-KN needs either a GZ curve or a book"},
    };
    for (const Case& c : cases) {
        const std::string said = refusal(c.id, c.given);
        EXPECT_EQ(said.rfind(c.starts, 0), 0u) << c.id << ": " << said;
    }
}

// ---------------------------------------------------------------------------
// The Grain Code criteria

namespace {

/// A question on its own curve: W 15000 t, KG 7.0 m, GM 0.9 m.
Json curve_question(Json curve, double lambda_0)
{
    return {{"displacement_t", 900000}, {"kg_m", 7.0}, {"gm_m", 0.9}, {"lambda_0_m", lambda_0},
            {"gz_curve", std::move(curve)}};
}

const Json TURNED = {{"0", 0}, {"10", 0.16}, {"20", 0.34}, {"30", 0.50}, {"40", 0.55}, {"50", 0.46}};
const Json RISING = {{"10", 0.10}, {"20", 0.22}, {"30", 0.36}, {"40", 0.48}, {"50", 0.55}};

}  // namespace

TEST_F(Grain, AQuestionWithItsOwnCurveAndGmUsesNoBook)
{
    // 15000 t lies in Ship A's book, but the question describes its own ship.
    Json given = curve_question(RISING, 0.09);
    given["displacement_t"] = 15000;
    const Json out = solve("P-GRAIN-KN", given);
    EXPECT_EQ(stage(out, "km"), nullptr);
    EXPECT_DOUBLE_EQ(out["gm_m"].get<double>(), 0.9);
    EXPECT_TRUE(!out.contains("km_m") || out.at("km_m").is_null());
    EXPECT_EQ(out["_working"].dump().find("Ship A"), std::string::npos);
}

TEST_F(Grain, TheHeelingArmsAndTheCurveAsStated)
{
    const Json out = solve("P-GRAIN-KN", curve_question(TURNED, 0.12));
    EXPECT_NEAR(out["lambda_40_m"].get<double>(), 0.096, 1e-12);
    // The "0" entry is no line of the curve stage, and the origin is the curve's first point anyway.
    const Json& lines = (*stage(out, "gz"))["lines"];
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["label"], "  10 deg");
    const double heel = out["heel_deg"].get<double>();
    const Json* s5 = stage(out, "heel");
    // The arm at the heel lies on the straight line from 0.12 to 0.096.
    EXPECT_EQ((*s5)["lines"][1]["result"], fmt(0.12 - 0.024 * heel / 40.0, 4, "m"));
    EXPECT_GT(heel, 0.0);
    EXPECT_LT(heel, 10.0);
    // Still rising at 40 degrees: the greatest difference, below 40, is published but limits nothing.
    EXPECT_LT(out["angle_of_maximum_difference_deg"].get<double>(), 40.0);
    EXPECT_DOUBLE_EQ(out["limit_angle_deg"].get<double>(), 40.0);
    EXPECT_EQ(out["complies"], "yes");
    EXPECT_EQ(out["gm_criterion_met"], "OK");
    EXPECT_FALSE(out.contains("kn_m"));
}

TEST_F(Grain, TheUpperLimitOfTheResidualArea)
{
    struct Case {
        const char* label;
        Json curve;
        std::optional<double> flooding;
        double limit;
        std::string words;
    };
    const std::vector<Case> cases = {
        {"not turned, no flooding", RISING, std::nullopt, 40.0, "40 degrees"},
        {"not turned, flooding at 35", RISING, 35.0, 35.0, "the angle of flooding"},
        {"turned", Json{{"10", 0.16}, {"20", 0.30}, {"30", 0.36}, {"40", 0.30}}, 38.0, -1, "the angle of maximum difference"},
    };
    for (const Case& c : cases) {
        Json given = curve_question(c.curve, 0.09);
        if (c.flooding) {
            given["angle_of_flooding_deg"] = *c.flooding;
        }
        const Json out = solve("P-GRAIN-KN", given);
        ASSERT_TRUE(out.contains("angle_of_maximum_difference_deg")) << c.label;
        if (c.limit > 0) {
            EXPECT_DOUBLE_EQ(out["limit_angle_deg"].get<double>(), c.limit) << c.label;
        } else {
            EXPECT_DOUBLE_EQ(out["limit_angle_deg"].get<double>(), out["angle_of_maximum_difference_deg"].get<double>())
                << c.label;
            EXPECT_LT(out["limit_angle_deg"].get<double>(), 38.0) << c.label;
        }
        const std::string line = (*stage(out, "area"))["lines"][0]["result"];
        EXPECT_NE(line.find(c.words), std::string::npos) << c.label << ": " << line;
        EXPECT_TRUE(out.contains("residual_area_m_rad")) << c.label;
    }
}

TEST_F(Grain, TheThreeCriteriaAreAllJudged)
{
    struct Case {
        const char* label;
        Json extra;
        std::string gm, heel, area, complies;
    };
    const std::vector<Case> cases = {
        // The deck edge at 10 degrees lowers the heel limit; the heel of about 8 passes it.
        {"deck edge 10", {{"angle_deck_edge_immersion_deg", 10}}, "yes", "yes", "yes", "yes"},
        {"small GM", {{"gm_m", 0.25}}, "no", "", "", "no"},
        {"no crossing", {{"lambda_0_m", 0.8}}, "yes", "no", "", "no"},
    };
    for (const Case& c : cases) {
        Json given = curve_question(TURNED, 0.12);
        given.update(c.extra);
        const Json out = solve("P-GRAIN-KN", given);
        EXPECT_EQ(out["complies_gm"], c.gm) << c.label;
        if (!c.heel.empty()) {
            EXPECT_EQ(out["complies_heel"], c.heel) << c.label;
        }
        if (!c.area.empty()) {
            EXPECT_EQ(out["complies_area"], c.area) << c.label;
        }
        EXPECT_EQ(out["complies"], c.complies) << c.label;
    }

    Json edge = curve_question(TURNED, 0.12);
    edge["angle_deck_edge_immersion_deg"] = 10;
    const Json limited = solve("P-GRAIN-KN", edge);
    EXPECT_DOUBLE_EQ(limited["heel_limit_deg"].get<double>(), 10.0);
    EXPECT_TRUE(has_note_containing(limited, "degrees against a 10 degree limit"));
    // A deck edge angle short of a whole degree is the limit as it stands, and the line names it.
    for (const auto& [angle, words] : std::vector<std::pair<double, std::string>>{
             {11.8, " against 11.8 (the deck edge immersion angle, below 12)"}, {25.0, " against 12"}}) {
        SCOPED_TRACE(angle);
        Json at = curve_question(TURNED, 0.12);
        at["angle_deck_edge_immersion_deg"] = angle;
        const Json out = solve("P-GRAIN-KN", at);
        std::string heel_line;
        for (const Json& l : (*stage(out, "criteria"))["lines"]) {
            heel_line = l["label"] == "Angle of heel" ? l["expression"].get<std::string>() : heel_line;
        }
        EXPECT_EQ(heel_line.substr(heel_line.find(" against")), words);
        EXPECT_FALSE(has_note_containing(out, "against a 12 degree limit") && angle < 12.0);
    }

    // No crossing: the heel fails outright, no area is formed, and she does not comply.
    Json far = curve_question(TURNED, 0.8);
    const Json none = solve("P-GRAIN-KN", far);
    EXPECT_FALSE(none.contains("heel_deg"));
    EXPECT_FALSE(none.contains("residual_area_m_rad"));
    EXPECT_FALSE(none.contains("area_criterion_met"));
    EXPECT_EQ(none["heel_criterion_met"], "NOT OK");
    EXPECT_TRUE(has_note_containing(none, "The two curves do not cross within the tabulated range."));
    EXPECT_TRUE(has_note_containing(none, "she finds no equilibrium within the tabulated range"));
}

TEST_F(Grain, ReadOffLeversGiveTheHeelAndTheArea)
{
    Json given = curve_question(TURNED, 0.12);
    given["residual_gz_read_from_graph"] = {{"10", 0.0}, {"20", 0.15}, {"30", 0.30}};
    const Json out = solve("P-GRAIN-KN", given);
    EXPECT_DOUBLE_EQ(out["heel_deg"].get<double>(), 10.0);
    // 1/3 x 10/57.3 x (0 + 4 x 0.15 + 0.30)
    EXPECT_NEAR(out["residual_area_m_rad"].get<double>(), 10.0 / 57.3 / 3.0 * 0.9, 1e-12);
    EXPECT_TRUE(has_note_containing(out, "the first of them is zero at 10 degrees"));
}

TEST_F(Grain, WithoutKmOrABookThereIsNoGmCriterion)
{
    Json given = curve_question(TURNED, 0.12);
    given.erase("gm_m");
    const Json out = solve("P-GRAIN-KN", given);
    EXPECT_FALSE(out.contains("gm_m"));
    EXPECT_FALSE(out.contains("complies_gm"));
    EXPECT_FALSE(out.contains("gm_criterion_met"));
    EXPECT_TRUE(out.contains("heel_deg"));
}

TEST_F(Grain, TheBookRouteOnShipA)
{
    const Json out = solve("P-GRAIN-KN", {{"ship", "A"},
                                          {"initial_displacement_t", 5000},
                                          {"initial_kg_m", 7.2},
                                          {"sf_m3_per_t", 1.3},
                                          {"fsm_tm", 1000},
                                          {"holds_full", Json::array({1, 2, 4, 5})},
                                          {"tween_decks", Json::array({{{"td", 3}, {"ullage_m", 2.0}}})}});
    const double W = out["displacement_t"].get<double>();
    // The fluid KG carries the free surface.
    EXPECT_NEAR(out["kg_m"].get<double>(), (out["total_moment_tm"].get<double>() + 1000) / W, 1e-12);
    EXPECT_NEAR(out["lambda_0_m"].get<double>(), out["total_vhm_m4"].get<double>() / (1.3 * W), 1e-12);
    EXPECT_TRUE(out.contains("gz_12_printed_m"));
    EXPECT_TRUE(out.contains("angle_of_flooding_deg"));
    EXPECT_TRUE(out["kn_m"].is_array());
    EXPECT_NE(stage(out, "km"), nullptr);
    for (const auto& [key, value] : out.items()) {
        if (value.is_number()) {
            EXPECT_TRUE(std::isfinite(value.get<double>())) << key;
        }
    }
}

// The notes gathered before any stage open the working and the erratum flag
// closes it, each once: 68476 t is beyond Ship A's tables, so Ship B is read,
// and at 13.05 m her KN passes through misprinted cells.
TEST_F(Grain, TheBookNoteOpensTheWorkingAndTheErratumFlagClosesIt)
{
    const Json out = solve("P-GRAIN-KN",
                           {{"lambda_0_m", 0.35}, {"displacement_t", 68476}, {"kg_m", 10.2}, {"draught_m", 13.05}});
    const std::string book =
        "The condition lies outside Ship A's tables and inside Ship B's, so Ship B's book is read.";
    const Json& stages = out["_working"];
    ASSERT_GE(stages.size(), 2u);
    const Json& first = stages.front()["notes"];
    const Json& last = stages.back()["notes"];
    EXPECT_NE(std::find(first.begin(), first.end(), book), first.end());
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().get<std::string>().rfind("ERRATUM FLAG:", 0), 0u) << last.back();
    int books = 0;
    int flags = 0;
    for (const Json& s : stages) {
        for (const Json& n : s["notes"]) {
            books += n == book;
            flags += n.get<std::string>().rfind("ERRATUM FLAG:", 0) == 0;
        }
    }
    EXPECT_EQ(books, 1);
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(stages.back()["key"], "criteria");
}

// ---------------------------------------------------------------------------
// Figures no question can state

namespace {

/// A type's worked example, as the data folder holds it.
Json worked_example(const char* id)
{
    const Json examples = Json::parse(testsupport::read_text(testsupport::source_data_dir() / "examples.json"));
    return examples.at("examples").at(id).at("given");
}

/// A figure set at a place in a question, and the start of the refusal that
/// names it; `keyed` when the place is a member of a mapping keyed by angle.
struct Stated {
    const char* pointer;
    const char* where;
    bool keyed = false;
};

}  // namespace

TEST_F(Grain, TweenDecksAskForTheLoadingTableUnderEitherName)
{
    // The righting-lever worked example with its tween deck alone (No. 3 at
    // 2.0 m ullage, no holds named): 5000 t at KG 7.2 m and the grain of that
    // one space, whichever name the tween decks stand under.
    Json given = worked_example("P-GRAIN-KN");
    given.erase("holds_full");
    const Json under_main = solve("P-GRAIN-KN", given);
    ASSERT_NE(stage(under_main, "loading"), nullptr);
    Json renamed = Json::object();
    for (const auto& [key, value] : given.items()) {
        renamed[key == "tween_decks" ? "tweendecks" : key] = value;
    }
    const Json under_other = solve("P-GRAIN-KN", renamed);
    ASSERT_NE(stage(under_other, "loading"), nullptr);
    EXPECT_EQ((*stage(under_other, "loading"))["table"], (*stage(under_main, "loading"))["table"]);
    EXPECT_EQ(under_other["displacement_t"], under_main["displacement_t"]);
}

TEST_F(Grain, TheDisplacementAndKgStandForAnInitialConditionNotStatedAsSuch)
{
    // The permissible-moment worked example with its ship before the grain
    // stated as displacement_t and kg_m: the same loading table and answer.
    // A vcg_m is the virtual VCG, never the initial KG: with it in place of
    // the KG the table has no initial condition.
    const Json given = worked_example("P-GRAIN-GHM");
    auto restated = [&](const std::string& displacement, const std::string& kg) {
        Json out = Json::object();
        for (const auto& [key, value] : given.items()) {
            out[key == "initial_displacement_t" ? displacement : key == "initial_kg_m" ? kg : key] = value;
        }
        return out;
    };
    const Json stated = solve("P-GRAIN-GHM", given);
    const Json other = solve("P-GRAIN-GHM", restated("displacement_t", "kg_m"));
    EXPECT_EQ((*stage(other, "loading"))["table"], (*stage(stated, "loading"))["table"]);
    EXPECT_EQ(other["final_kg_m"], stated["final_kg_m"]);
    EXPECT_EQ(other["displacement_t"], stated["displacement_t"]);
    EXPECT_EQ(refusal("P-GRAIN-GHM", restated("displacement_t", "vcg_m")),
              "initial_kg_m is not stated (nor kg_m), and the condition she loads the grain in cannot be worked without "
              "it");
}

TEST_F(Grain, TinyAndHugeFiguresAreRefusedNamingThem)
{
    // Each figure put on the worked example (5000 t at KG 7.2 m, grain at
    // 1.3 m3/t, four holds full and No. 3 tween deck at 2.0 m ullage) as
    // 1e-300 and as 1e300. Every one has a physical lower end above 1e-300:
    // a stowage factor of 1e-300 m3/t would make 1e300 t of grain, an
    // ullage of 1e-300 m a full space stated as part full.
    const Stated both_ends[] = {
        {"/sf_m3_per_t", "sf_m3_per_t = "},
        {"/holds_full/0", "holds_full[1] = "},
        {"/holds_empty", "holds_empty = "},
        {"/tween_decks/0/ullage_m", "tween_decks[1].ullage_m = "},
        {"/tween_decks_full/0", "tween_decks_full[1] = "},
        {"/holds/0/ullage_m", "holds[1].ullage_m = "},
        {"/holds/0/hold", "holds[1].hold = "},
        {"/compartments/0/volume_m3", "compartments[1].volume_m3 = "},
        {"/compartments/0/vhm_m4", "compartments[1].vhm_m4 = "},
        {"/total_vhm_m4", "total_vhm_m4 = "},
        {"/virtual_vcg_m", "virtual_vcg_m = "},
        {"/stowage_factor", "stowage_factor = "},
        {"/draught_m", "draught_m = "},
        {"/tmd_m", "tmd_m = "},
        {"/grain_volume_shifted_m3", "grain_volume_shifted_m3 = "},
        {"/transverse_shift_m", "transverse_shift_m = "},
        // Every row carrying these names in the sections the unit reads
        // holds them to a tonne and to 0.1 m.
        {"/initial_displacement_t", "initial_displacement_t = "},
        {"/initial_kg_m", "initial_kg_m = "},
        {"/displacement_t", "displacement_t = "},
    };
    // A figure that may be nothing at all holds 1e-300 as a near nothing:
    // no free surface, a cargo that cannot shift, a GM or a lever of zero, a
    // weight's Kg at the keel.
    const Stated huge_only[] = {
        {"/fsm_tm", "fsm_tm = "},
        {"/lambda_0_m", "lambda_0_m = "},
        {"/lambda_40_m", "lambda_40_m = "},
        {"/gm_m", "gm_m = "},
        {"/gz_curve/10", "gz_curve.10 = ", true},
        {"/residual_gz_read_from_graph/20", "residual_gz_read_from_graph.20 = ", true},
        {"/compartments/0/kg_m", "compartments[1].kg_m = "},
        {"/kg_m", "kg_m = "},
    };
    auto refused = [](const char* id, const Stated& figure, double value) {
        Json given = worked_example(id);
        const Json::json_pointer at(figure.pointer);
        if (figure.keyed) {
            given[at.parent_pointer()] = Json::object();
        }
        given[at] = value;
        const std::string said = refusal(id, given);
        EXPECT_EQ(said.rfind(figure.where, 0), 0u) << id << " " << figure.pointer << " = " << value << ": " << said;
    };
    for (const char* id : {"P-GRAIN-GHM", "P-GRAIN-KN"}) {
        for (const Stated& figure : both_ends) {
            refused(id, figure, 1e-300);
            refused(id, figure, 1e300);
        }
        for (const Stated& figure : huge_only) {
            refused(id, figure, 1e300);
        }
    }
    // What the righting levers alone are formed on (the moments solver takes
    // the initial KG ahead of kg_m, and reads no KM or angle): the rows of the
    // KG and the KM start at 0.1 m, and those of the angles at a degree.
    for (const Stated& figure : {Stated{"/kg_m", "kg_m = "}, Stated{"/km_m", "km_m = "},
                                 Stated{"/angle_of_flooding_deg", "angle_of_flooding_deg = "},
                                 Stated{"/theta_de_deg", "theta_de_deg = "}}) {
        refused("P-GRAIN-KN", figure, 1e-300);
        refused("P-GRAIN-KN", figure, 1e300);
    }
    // The name is judged by each row carrying it, the first that refuses it
    // saying why: the displacement of the righting-lever questions, whose
    // range is the grain row's.
    Json tiny = worked_example("P-GRAIN-KN");
    tiny["initial_displacement_t"] = 1e-300;
    EXPECT_EQ(refusal("P-GRAIN-KN", tiny),
              "initial_displacement_t = 1e-300 t cannot be a displacement: no ship weighs less than a tonne");
    // Under a tonne but above zero, by its own floor.
    tiny["initial_displacement_t"] = 0.5;
    EXPECT_EQ(refusal("P-GRAIN-KN", tiny).rfind("initial_displacement_t = 0.5 t cannot be a displacement: ", 0), 0u);
    // The sentences, at the two ends of one figure.
    Json given = worked_example("P-GRAIN-GHM");
    given["sf_m3_per_t"] = 1e-300;
    EXPECT_EQ(refusal("P-GRAIN-GHM", given),
              "sf_m3_per_t = 1e-300 m3/t cannot be a stowage factor: it must be above zero, at least 0.1 m3/t, as no "
              "cargo is ten times as dense as water");
    given["sf_m3_per_t"] = 1e300;
    EXPECT_EQ(refusal("P-GRAIN-GHM", given),
              "sf_m3_per_t = 1e+300 m3/t cannot be a stowage factor: no cargo stows at more than 10 m3 a tonne");
}

TEST_F(Grain, AFigureStatedAsSomethingElseThanANumberIsRefusedNamingIt)
{
    // Once passed over, so that the solve went on without it (or took the
    // next name): now refused, with the name it stands under.
    struct Case {
        const char* id;
        const char* pointer;
        Json value;
        std::string said;
    };
    const Case cases[] = {
        {"P-GRAIN-GHM", "/sf_m3_per_t", "1.3", "sf_m3_per_t = \"1.3\" cannot be a stowage factor: it must be a number"},
        // The book's tween deck would be read at no ullage, as if full.
        {"P-GRAIN-GHM", "/tween_decks/0/ullage_m", "2 m",
         "tween_decks[1].ullage_m = \"2 m\" cannot be an ullage: it must be a number"},
        // The KG would have been taken from kg_m instead.
        {"P-GRAIN-KN", "/initial_kg_m", Json::array({7.2}), "initial_kg_m = [7.2] cannot be a KG: it must be a number"},
        {"P-GRAIN-KN", "/lambda_0_m", true, "lambda_0_m = true cannot be a heeling arm: it must be a number"},
        // A hold the list names in no number would have been left empty.
        {"P-GRAIN-GHM", "/holds_full/2", "four",
         "holds_full[3] = \"four\" cannot be a hold's number: it must be a number, or a name with one"},
        {"P-GRAIN-KN", "/tween_decks_full", Json::array({"No. 2", nullptr}),
         "tween_decks_full[2] = null cannot be a tween deck's number: it must be a number, or a name with one"},
    };
    for (const Case& c : cases) {
        Json given = worked_example(c.id);
        given[Json::json_pointer(c.pointer)] = c.value;
        EXPECT_EQ(refusal(c.id, given), c.said) << c.id << " " << c.pointer;
    }
}

TEST_F(Grain, ASpaceStatedWithoutWhatGivesItsGrainIsRefusedByName)
{
    // Once left out of the loading table, so that its grain, its moment and
    // its heeling moment were all missing from the totals without a word.
    const Json hold_two = {{"name", "No. 2 hold"}, {"volume_m3", 500.0}, {"kg_m", 6.0}};
    const Json full_hold = {{"name", "No. 1 hold"}, {"volume_m3", 400.0}, {"kg_m", 5.5}, {"vhm_m4", 300.0}};
    struct Case {
        Json given;
        std::string said;
    };
    const Case cases[] = {
        {{{"initial_displacement_t", 5000}, {"initial_kg_m", 7.2}, {"sf_m3_per_t", 1.3},
          {"compartments", Json::array({full_hold, hold_two})}},
         "P-GRAIN-GHM: the space No. 2 hold states no volumetric heeling moment; a space of the question's own "
         "loading table needs its volume, Kg and volumetric heeling moment"},
        {{{"initial_displacement_t", 5000}, {"initial_kg_m", 7.2}, {"sf_m3_per_t", 1.3},
          {"spaces", Json::array({{{"kg_m", 6.0}}})}},
         "P-GRAIN-GHM: the space in spaces states no volume or volumetric heeling moment; a space of the question's "
         "own loading table needs its volume, Kg and volumetric heeling moment"},
        // Ship B's holds are entered on their ullage: a list where one has
        // none (a list where none has one names the holds full).
        {{{"ship", "B"}, {"initial_displacement_t", 15000}, {"initial_kg_m", 12.0}, {"sf_m3_per_t", 1.3},
          {"holds", Json::array({{{"hold", 1}, {"ullage_m", 3.0}}, {{"hold", 3}}})}},
         "holds[2].ullage_m is not stated, and No. 3 hold, which Ship B's book enters on its ullage, cannot be worked "
         "without it"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal("P-GRAIN-GHM", c.given), c.said) << c.given.dump();
    }
    // The whole space enters the table.
    const Json out = solve("P-GRAIN-GHM", {{"ship", "A"}, {"initial_displacement_t", 5000}, {"initial_kg_m", 7.2},
                                           {"sf_m3_per_t", 1.3}, {"compartments", Json::array({full_hold})}});
    EXPECT_EQ((*stage(out, "loading"))["table"]["rows"].size(), 1u);
}

// The searches' trials on one condition give the KN route's own verdict at
// every moment, asked in any order: her curve is formed once, and nothing of
// one moment's arms, heel or area is carried into the next.
TEST(GrainKnTrials, GiveTheRoutesOwnVerdictAtEveryMoment)
{
    set_data_dir(testsupport::source_data_dir());
    const Ship ship("A");
    const Settings settings;
    struct Condition {
        double displacement_t;
        double vcg_m;
    };
    int passed = 0;
    int failed = 0;
    for (const Condition c : {Condition{10000.0, 5.8}, Condition{12000.0, 6.5}, Condition{11000.0, 7.0}}) {
        KnRouteTrials trials(ship, c.displacement_t, c.vcg_m, settings);
        for (const double moment : {3000.0, 0.0, 12000.0, 1500.0, 6000.0, 1.0, 24000.0, 4500.0, 3000.0}) {
            const bool route = kn_route_passes(ship, c.displacement_t, c.vcg_m, moment, settings);
            EXPECT_EQ(trials.passes(moment), route)
                << "W " << c.displacement_t << " t, VCG " << c.vcg_m << " m, moment " << moment << " t m";
            ++(route ? passed : failed);
        }
    }
    EXPECT_GT(passed, 0) << "some moment passes";
    EXPECT_GT(failed, 0) << "some moment fails";
}
