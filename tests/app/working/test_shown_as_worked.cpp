// What the screen shows of a figure the engine worked to four decimals: the
// engine's own three-decimal printing of the value, never a second rounding
// of the longer text, and a remark that shows a figure beside its rounding
// keeps both sides. The same texts reach the card, the rail, the tally and
// the script, since all of them read through the Working.
#include "app/fixtures/application.h"
#include "app/fixtures/core_fixture.h"

#include "app/script/script.h"
#include "app/working/working.h"
#include "stability/registry.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <fstream>
#include <string>

namespace {

using namespace app;
using stability::Json;

std::string s(const QString& text) { return text.toStdString(); }
std::string s(const std::optional<QString>& text) { return text ? text->toStdString() : "<nothing>"; }

// Stage 1 gives the observed figures, stage 2 works them at four decimals,
// stage 3 substitutes the stage-2 figures again.
Working survey_like()
{
    const Json stages = Json::array({
        core_test::stage_record(1, "read",
                                Json::array({Json::array({"Ship", "", "Ship A, table shipA_hydrostatics"}),
                                             Json::array({"Observed amidships", "",
                                                          "5.470 m, marks 0.50 m aft of the midship line"})})),
        core_test::stage_record(
            2, "amidships",
            Json::array({
                Json::array({"Correction = -(marks aft of midships) x true trim / LBP", "-(+0.50) x +1.2500 / 137.50",
                             "-0.0045 -> -0.005 m"}),
                Json::array({"Draught at amidships", "5.4700 -0.0045", "5.4655 -> 5.465 m"}),
                Json::array({"Draught at the FP", "4.850 -0.0218", "4.8282 -> 4.828 m"}),
                Json::array({"Aft correction", "-(-3.10) x +1.200 / 132.00", "+0.0282 -> +0.028 m"}),
                Json::array({"Draught at the AP", "6.050 +0.0282", "6.0782 -> 6.078 m"}),
                Json::array({"Remark on its own line", "", "4.6615 -> 4.661 m (the table gives 4.662 m)"}),
                Json::array({"Rounded towards the table", "", "0.2745 -> 0.274 m"}),
            })),
        core_test::stage_record(3, "mean_of_means",
                                Json::array({Json::array({"d = (FP + AP + 6 x mid) / 8",
                                                          "(4.8282 + 6.0782 + 6 x 5.4655) / 8", "5.46251 -> 5.463 m"}),
                                             Json::array({"Again", "4.6615 + 0.2745", "4.9360 m"})})),
    });
    return Working("P-TEST", Json::object(), core_test::results_of(stages));
}

const LineRec& line_of(const Working& w, int step, const char* label)
{
    for (const LineRec& line : w.stage(step)->lines) {
        if (line.label == QString::fromUtf8(label)) {
            return line;
        }
    }
    static const LineRec none;
    ADD_FAILURE() << "no line " << label;
    return none;
}

TEST(ShownAsWorked, AFourDecimalFigureShowsTheEnginesRoundingOfItsValue)
{
    const Working w = survey_like();
    struct Case {
        int step;
        const char* label;
        const char* result_text;  // card, script, copy
        const char* figure;       // show_result: the tally's and the card's big figure
        const char* expression;   // expression_text, "" for a given line
    };
    const Case cases[] = {
        // 5.465455 printed 5.4655: the engine's 5.465, not 5.466 from the text.
        {2, "Draught at amidships", "5.4655 -> 5.465 m", "5.465", "5.4700 -0.0045"},
        {2, "Correction = -(marks aft of midships) x true trim / LBP", "-0.0045 -> -0.005 m", "-0.005",
         "-(+0.50) × 1.2500 / 137.50"},
        {2, "Draught at the AP", "6.0782 -> 6.078 m", "6.078", "6.050 +0.0282"},
        // 4.6615 and 4.661 lie exactly 0.0005 apart, which no comparison of
        // values settles: the pair the engine wrote does.
        {2, "Remark on its own line", "4.6615 -> 4.661 m (the table gives 4.662 m)", "4.661", ""},
        {2, "Rounded towards the table", "0.2745 -> 0.274 m", "0.274", ""},
        // A substitution keeps the figures as the engine printed them, so
        // that it multiplies out as written; only the results are shortened.
        {3, "d = (FP + AP + 6 x mid) / 8", "5.46251 -> 5.463 m", "5.463", "(4.8282 + 6.0782 + 6 × 5.4655) / 8"},
        {3, "Again", "4.936 m", "4.936", "4.6615 + 0.2745"},
    };
    for (const Case& c : cases) {
        const LineRec& line = line_of(w, c.step, c.label);
        EXPECT_EQ(s(w.result_text(line)), c.result_text) << c.label;
        EXPECT_EQ(s(w.show_result(line).figure), c.figure) << c.label;
        EXPECT_EQ(s(w.expression_text(line)), c.expression) << c.label;
    }
    EXPECT_EQ(s(w.short_form("5.4655")), "5.465");
    EXPECT_EQ(s(w.short_form("-0.0045")), "0.005");
    EXPECT_EQ(s(w.show("5.4655").figure), "5.465");
    EXPECT_EQ(s(w.rail_summary(2)), "6.078 m");
}

TEST(ShownAsWorked, ARemarkKeepsBothSidesAndACommaUnitIsStillAMetreUnit)
{
    const Json stages = Json::array({core_test::stage_record(
        1, "other",
        Json::array({
            Json::array({"GM at the critical instant = GM - loss", "0.9768 - 0.2740", "+0.7028 m -> +0.703 m"}),
            Json::array({"Draught at the critical instant = TMD - rise", "4.781 - 0.1195", "4.6615 m (the table gives 4.662 m)"}),
            Json::array({"(with the initial KM in the loss)", "299.25 x 8.1234 / 12500.0",
                         "0.2756 m, +0.0012 m from the figure used"}),
            Json::array({"Lone", "", "2.0005 m"}),
            Json::array({"Elsewhere", "", "10.0004 m"}),
            Json::array({"Shorter", "", "10.00 m"}),
        }))});
    const Working w("P-TEST", Json::object(), core_test::results_of(stages));
    const std::pair<const char*, const char*> cases[] = {
        {"GM at the critical instant = GM - loss", "0.7028 m -> 0.703 m"},
        {"Draught at the critical instant = TMD - rise", "4.6615 m (the table gives 4.662 m)"},
        {"(with the initial KM in the loss)", "0.276 m, 0.0012 m from the figure used"},
        {"Lone", "2.001 m"},
        {"Elsewhere", "10.00 m"},
    };
    for (const auto& [label, shown] : cases) {
        EXPECT_EQ(s(w.result_text(line_of(w, 1, label))), shown) << label;
    }
    const ShownResult comma = w.show_result(line_of(w, 1, "(with the initial KM in the loss)"));
    EXPECT_EQ(s(comma.figure), "0.276");
    // The comma joins the unit to the remark; the card and the tally show "m".
    EXPECT_EQ(s(comma.unit), "m");
    EXPECT_EQ(s(comma.meaning), "0.0012 m from the figure used");
    // The big figure is the one carried forward, with nothing left over to say.
    const ShownResult gm = w.show_result(line_of(w, 1, "GM at the critical instant = GM - loss"));
    EXPECT_EQ(s(gm.figure), "0.703");
    EXPECT_EQ(s(gm.unit), "m");
    EXPECT_EQ(s(gm.meaning), "");
}

// The result card and the tally show a figure, its unit and what it means:
// the mark that joins the unit to the meaning belongs to neither.
TEST(ShownAsWorked, TheMarkBetweenUnitAndMeaningIsDropped)
{
    struct Case {
        const char* result;
        const char* unit;
        const char* meaning;
    };
    const Case cases[] = {
        {"0.3947 m, the same", "m", "the same"},
        {"0.440 m: complies", "m", "complies"},
        {"0.0777 m, positive", "m", "positive"},
        {"1.5 m; clear", "m", "clear"},
        {"260.3 t m to port", "tm", "to port"},
        {"-175.0 t m;  FSM 300.0 t m", "tm", "FSM 300.0 t m"},
        {"1064.7 t (ballast to load)", "t", "ballast to load"},
        {"40.500 m", "m", ""},
    };
    for (const Case& c : cases) {
        const Json stages =
            Json::array({core_test::stage_record(1, "other", Json::array({Json::array({"X", "", c.result})}))});
        const Working w("P-TEST", Json::object(), core_test::results_of(stages));
        const ShownResult shown = w.show_result(w.stage(1)->lines.front());
        EXPECT_EQ(s(shown.unit), c.unit) << c.result;
        EXPECT_EQ(s(shown.meaning), c.meaning) << c.result;
    }
}

// ---------------------------------------------------------------------------
// The worked examples and the catalogue questions, as the window shows them

class ShownAsWorkedSolved : public ::testing::Test {
protected:
    void SetUp() override { test_app::application(); }
};

int step_keyed(const Working& w, const char* key)
{
    for (int n = 1; n <= w.count(); ++n) {
        if (w.stage(n)->key == QLatin1String(key)) {
            return n;
        }
    }
    return 0;
}

TEST_F(ShownAsWorkedSolved, TheSurveyExampleShowsItsMidshipDraughtAsWorked)
{
    ASSERT_EQ(stability::IMPLEMENTED().count("P-SURVEY"), 1u);
    const auto w = solve_default(QStringLiteral("P-SURVEY"));
    ASSERT_TRUE(w);
    const int mid = step_keyed(*w, "amidships");
    ASSERT_GT(mid, 0);
    const LineRec& draught = line_of(*w, mid, "Draught at amidships");
    EXPECT_EQ(s(w->expression_text(draught)), "5.4700 -0.0045455");
    EXPECT_EQ(s(w->result_text(draught)), "5.46545 -> 5.465 m");
    EXPECT_EQ(s(w->show_result(draught).figure), "5.465");
    EXPECT_EQ(s(w->rail_summary(mid)), "5.465 m");
    const int mean = step_keyed(*w, "mean_of_means");
    EXPECT_TRUE(w->expression_text(w->stage(mean)->lines.front()).contains(QStringLiteral("6 × 5.46545")))
        << s(w->expression_text(w->stage(mean)->lines.front()));
    const QString text = build_text(*w);
    EXPECT_TRUE(text.contains(QStringLiteral("Draught at amidships = 5.4700 -0.0045455 = 5.46545 -> 5.465 m"))) << s(text);
    EXPECT_FALSE(text.contains(QStringLiteral("5.466")));
}

// Every "A -> B" the engine wrote, in every catalogue question of the docking
// and survey types: the figure shown is B, and the remark never reads the same
// on both sides.
TEST_F(ShownAsWorkedSolved, EveryCarriedFigureOfTheCatalogueIsShownAsTheEngineRoundedIt)
{
    std::ifstream file(testsupport::source_data_dir() / "practice.json");
    ASSERT_TRUE(file);
    const Json catalogue = Json::parse(file);
    static const QRegularExpression carried(QStringLiteral(R"(^\s*([+-]?\d[\d,]*\.\d+)(\s+[a-z]+)?\s*->\s*([+-]?\d[\d,]*\.\d+))"));
    int seen = 0;
    for (const Json& entry : catalogue["problems"]) {
        const std::string problem = entry.value("problem", "");
        if (problem != "P-SURVEY" && problem != "P-DOCK" && problem != "P-DOCK-MAXTRIM") {
            continue;
        }
        const Json results = stability::solve(problem, entry["given"]);
        const Working w(QString::fromStdString(problem), entry["given"], results);
        for (int n = 1; n <= w.count(); ++n) {
            for (const LineRec& line : w.stage(n)->lines) {
                const auto m = carried.match(line.result);
                if (!m.hasMatch()) {
                    continue;
                }
                ++seen;
                QString shorter = m.captured(3);
                if (shorter.startsWith(QLatin1Char('+'))) {
                    shorter.remove(0, 1);
                }
                const std::string where = entry.value("id", "") + " " + s(line.label);
                EXPECT_EQ(s(w.show_result(line).figure), s(shorter)) << where;
                const QString shown = w.result_text(line);
                const qsizetype arrow = shown.indexOf(QStringLiteral("->"));
                ASSERT_GE(arrow, 0) << where;
                const QString left = shown.left(arrow).trimmed();
                const QString right = shown.mid(arrow + 2).trimmed();
                if (m.captured(1).section(QLatin1Char('.'), 1).size() > 3) {
                    EXPECT_NE(s(left.section(QLatin1Char(' '), 0, 0)), s(right.section(QLatin1Char(' '), 0, 0))) << where;
                }
            }
        }
    }
    EXPECT_GT(seen, 50);
}

}  // namespace
