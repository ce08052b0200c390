// What the screen shows of a figure the engine worked to four decimals: the
// engine's own shorter printing of the value where it wrote one, else the
// figure as printed, never a second rounding of the longer text; a remark
// that shows a figure beside its rounding keeps both sides. The same texts
// reach the card, the rail, the tally and the script, since all of them read
// through the Working. "The answer" gives every asked result of every
// catalogue question and worked example, under its label, at its stored
// answer's decimals.
#include "app/fixtures/application.h"
#include "app/fixtures/core_fixture.h"

#include "app/questions/catalogue.h"
#include "app/script/script.h"
#include "app/working/working.h"
#include "app/working/working_parts.h"
#include "stability/registry.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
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
        // No shorter printing of 4.9360: it stands as printed.
        {3, "Again", "4.9360 m", "4.9360", "4.6615 + 0.2745"},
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
            Json::array({"Just below a half", "", "0.2915 m"}),
        }))});
    const Working w("P-TEST", Json::object(), core_test::results_of(stages));
    const std::pair<const char*, const char*> cases[] = {
        {"GM at the critical instant = GM - loss", "0.7028 m -> 0.703 m"},
        {"Draught at the critical instant = TMD - rise", "4.6615 m (the table gives 4.662 m)"},
        // No shorter printing of these: shown as printed, never rounded
        // again (0.2915 may be 0.29146, whose one rounding is 0.291), and
        // never taken for another figure that lies near it.
        {"(with the initial KM in the loss)", "0.2756 m, 0.0012 m from the figure used"},
        {"Lone", "2.0005 m"},
        {"Elsewhere", "10.0004 m"},
        {"Just below a half", "0.2915 m"},
    };
    for (const auto& [label, shown] : cases) {
        EXPECT_EQ(s(w.result_text(line_of(w, 1, label))), shown) << label;
    }
    const ShownResult comma = w.show_result(line_of(w, 1, "(with the initial KM in the loss)"));
    EXPECT_EQ(s(comma.figure), "0.2756");
    // The comma joins the unit to the remark; the card and the tally show "m".
    EXPECT_EQ(s(comma.unit), "m");
    EXPECT_EQ(s(comma.meaning), "0.0012 m from the figure used");
    // The big figure is the one carried forward, with nothing left over to say.
    const ShownResult gm = w.show_result(line_of(w, 1, "GM at the critical instant = GM - loss"));
    EXPECT_EQ(s(gm.figure), "0.703");
    EXPECT_EQ(s(gm.unit), "m");
    EXPECT_EQ(s(gm.meaning), "");
    // 10.0004 is no 10.00, though they lie within half a unit of the third
    // decimal: only the engine's own "A -> B" gives a shorter form.
    EXPECT_FALSE(w.short_form("10.0004"));
    EXPECT_EQ(s(w.short_form("0.7028")), "0.703");
}

// An asked figure the engine printed at four decimals just above a half it
// never reached (0.29146 printed 0.2915): the card keeps the printed line,
// which works out from its figures; the rail, the tally and "The answer"
// give the result rounded once at the asked decimals, never 0.292.
TEST(ShownAsWorked, AnAskedFigureIsItsResultRoundedOnceNotItsPrintedText)
{
    const Json stages = Json::array({core_test::stage_record(
        1, "final",
        Json::array({Json::array({"GM (initial, fluid) = GM solid - FSC", "0.5600 - 0.2685", "0.2915 m"}),
                     Json::array({"Free surface correction", "", "0.2685 m"})}))});
    Json results = core_test::results_of(stages);
    results["gm_m"] = 0.291457;
    results["fsc_m"] = 0.268543;
    results["kg_m"] = 7.6;
    Working w("P-TEST", Json::object(), results);
    w.set_asked({{"gm_m", "Final fluid GM", "m", 3},
                 {"fsc_m", "Free surface correction", "m", 3},
                 {"kg_m", "KG", "m", 2},
                 {"missing_m", "Not worked", "m", 3}});
    const LineRec& gm = line_of(w, 1, "GM (initial, fluid) = GM solid - FSC");
    EXPECT_EQ(s(w.show_result(gm).figure), "0.2915");
    EXPECT_EQ(s(w.rail_summary(1)), "GM (initial, fluid) 0.291 m; Free surface correction 0.269 m");
    QStringList tally;
    for (const TallyFigure& figure : w.tally_figures(1)) {
        tally << w.figure_value(figure);
    }
    EXPECT_TRUE(tally.contains(QStringLiteral("0.291 m"))) << s(tally.join(QStringLiteral(" | ")));
    const std::vector<AnswerRow> rows = w.answer_rows();
    ASSERT_EQ(rows.size(), 3u);  // the key the results lack stands nowhere
    EXPECT_EQ(s(rows[0].label + " " + rows[0].stated), "Final fluid GM 0.291 m");
    EXPECT_EQ(rows[0].step, 1);
    EXPECT_EQ(s(rows[1].label + " " + rows[1].stated), "Free surface correction 0.269 m");
    // Stated by no line: the result itself, in the asked unit.
    EXPECT_EQ(s(rows[2].label + " " + rows[2].stated), "KG 7.60 m");
    EXPECT_EQ(rows[2].step, 0);
    const QString text = build_text(w);
    EXPECT_TRUE(text.contains(QStringLiteral("GM (initial, fluid) = 0.5600 - 0.2685 = 0.2915 m"))) << s(text);
    EXPECT_FALSE(text.contains(QStringLiteral("0.292")));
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

// The free surface example's GM: 8.160 - 7.600 - 3 786.72 / 14 101 =
// 0.29146, asked at three decimals. Printed 0.2915 it would read 0.292 once
// given at three, so each line that forms it writes it longer beside the
// figure the answer gives: card, rail, tally and "The answer" read 0.291.
TEST_F(ShownAsWorkedSolved, TheFreeSurfaceExampleShowsItsGmAsWorkedAndAsAnswered)
{
    ASSERT_EQ(stability::IMPLEMENTED().count("P-FSE"), 1u);
    const auto w = solve_default(QStringLiteral("P-FSE"));
    ASSERT_TRUE(w);
    const int initial = step_keyed(*w, "initial");
    ASSERT_GT(initial, 0);
    const LineRec& gm = line_of(*w, initial, "GM (initial, fluid) = GM_solid - FSC");
    EXPECT_EQ(s(w->result_text(gm)), "0.29146 -> 0.291 m");
    EXPECT_EQ(s(w->show_result(gm).figure), "0.291");
    const std::vector<AnswerRow> rows = w->answer_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const AnswerRow& row) {
        return row.stated.startsWith(QStringLiteral("0.29146 -> 0.291 m"));
    }));
    const QString text = build_text(*w);
    EXPECT_TRUE(text.contains(QStringLiteral("GM (initial, fluid) = 0.56000 - 0.26854 = 0.29146 -> 0.291 m")))
        << s(text);
    EXPECT_FALSE(text.contains(QStringLiteral("0.2915"))) << s(text);
    EXPECT_FALSE(text.contains(QStringLiteral("0.292"))) << s(text);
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

// ---------------------------------------------------------------------------
// The answer, as the window hands the question's asked figures to it

struct Stored {
    std::string where;
    Json entry;  // the catalogue entry whose answers are asked
    Working working;
};

Json data_file(const char* name)
{
    std::ifstream file(testsupport::source_data_dir() / name);
    return Json::parse(file);
}

// Each worked example with its case's answers, then each catalogue question
// with its own, each given the asked figures as the window gives them.
const std::vector<Stored>& every_stored()
{
    static const std::vector<Stored> all = [] {
        std::vector<Stored> out;
        const Json catalogue = data_file("practice.json");
        const Json examples = data_file("examples.json")["examples"];
        std::map<std::string, Json> by_id;
        for (const Json& entry : catalogue["problems"]) {
            by_id[entry.value("id", "")] = entry;
        }
        for (const std::string& id : stability::IMPLEMENTED()) {
            const auto found = examples.find(id);
            if (found == examples.end() || by_id.count(found->value("case_id", "")) == 0) {
                continue;
            }
            auto example = solve_default(QString::fromStdString(id));
            if (!example) {
                ADD_FAILURE() << id << ": the worked example does not solve";
                continue;
            }
            const Json& entry = by_id[found->value("case_id", "")];
            example->set_asked(catalogue::asked(entry));
            out.push_back({id + " worked example", entry, std::move(*example)});
        }
        for (const Json& entry : catalogue["problems"]) {
            const std::string problem = entry.value("problem", "");
            Working w(QString::fromStdString(problem), entry["given"], stability::solve(problem, entry["given"]));
            w.set_asked(catalogue::asked(entry));
            out.push_back({entry.value("id", "") + " (" + problem + ")", entry, std::move(w)});
        }
        return out;
    }();
    return all;
}

const Stored& stored(const std::string& where)
{
    for (const Stored& q : every_stored()) {
        if (q.where == where || q.where.rfind(where + " (", 0) == 0) {
            return q;
        }
    }
    ADD_FAILURE() << "no question " << where;
    return every_stored().front();
}

bool is_side_key(const std::string& key)
{
    const auto ends = [&](const std::string& tail) {
        return key.size() >= tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0;
    };
    return ends("_side") || ends("_direction");
}

// Whether the figure stands whole in the text ("0.291" in "0.291 m", not in
// "0.2915" or "10.291").
bool shows(const QString& text, const QString& figure)
{
    const QRegularExpression whole(QStringLiteral(R"((?<![\d.])[+-]?)") + QRegularExpression::escape(figure) +
                                   QStringLiteral(R"((?![\d]|\.\d))"));
    return whole.match(text).hasMatch();
}

// The plain text's lines under "The answer".
QStringList answer_section(const Working& w)
{
    const QStringList lines = build_text(w).split(QLatin1Char('\n'));
    const qsizetype from = lines.indexOf(QStringLiteral("The answer"));
    QStringList out;
    for (qsizetype i = from + 1; from >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i) {
        out << lines[i].simplified();
    }
    return out;
}

// The script's answer table, row by row, its cells' texts joined by blanks.
QStringList answer_table(const Working& w)
{
    const QString html = build_html(w);
    const qsizetype from = html.indexOf(QStringLiteral("<table class=\"answer\">"));
    const qsizetype to = html.indexOf(QStringLiteral("</table>"), from);
    static const QRegularExpression row(QStringLiteral(R"(<tr>(.*?)</tr>)"));
    static const QRegularExpression tag(QStringLiteral(R"(<[^>]*>)"));
    QStringList out;
    auto it = row.globalMatch(html.mid(from, to - from));
    while (it.hasNext()) {
        QString text = it.next().captured(1);
        text.replace(QStringLiteral("</td>"), QStringLiteral(" ")).remove(tag);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        out << text.simplified();
    }
    return out;
}

// The stored answer at its decimals, without its sign, as an examiner writes it.
QString stored_text(const Json& answer)
{
    const int decimals = answer.value("decimals", 3);
    const double value = std::abs(answer["value"].get<double>());
    return QString::number(value, 'f', decimals);
}

// Every asked key of every question stands in "The answer", in the plain
// text and in the script, with its label (the results lacking it is a
// fault, not a key to pass over); every asked figure there equals its stored
// answer at its decimals.
TEST_F(ShownAsWorkedSolved, EveryAskedFigureStandsInTheAnswerAtItsStoredAnswer)
{
    int keys = 0;
    int figures = 0;
    for (const Stored& q : every_stored()) {
        const Working& w = q.working;
        const std::vector<AnswerRow> rows = w.answer_rows();
        const QStringList text = answer_section(w);
        const QStringList table = answer_table(w);
        for (const Json& answer : q.entry["answer"]) {
            const std::string key = answer.value("key", "");
            ++keys;
            const auto value = w.result().find(key);
            if (value == w.result().end() || value->is_null()) {
                ADD_FAILURE() << q.where << ": the results hold no " << key << " to answer with";
                continue;
            }
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const AnswerRow& r) { return r.key == QString::fromStdString(key); });
            if (row == rows.end()) {
                // A side or direction is said with its figure.
                const QString side = QString::fromStdString(value->get<std::string>());
                const bool said = is_side_key(key) && std::any_of(rows.begin(), rows.end(), [&](const AnswerRow& r) {
                    return r.side.compare(side, Qt::CaseInsensitive) == 0 || r.stated.contains(side, Qt::CaseInsensitive);
                });
                EXPECT_TRUE(said) << q.where << ": " << key << " is not in the answer";
                continue;
            }
            const QString label = QString::fromStdString(answer.value("label", "")).simplified();
            EXPECT_EQ(s(row->label), s(label)) << q.where << " " << key;
            const QString said = (row->label + QLatin1Char(' ') + row->stated + QLatin1Char(' ') + row->side).simplified();
            EXPECT_TRUE(text.contains(said)) << q.where << ": \"" << s(said) << "\" is not in the plain answer:\n"
                                             << s(text.join(QLatin1Char('\n')));
            EXPECT_TRUE(table.contains(said)) << q.where << ": \"" << s(said) << "\" is not in the script's answer";
            if (!answer["value"].is_number()) {
                continue;
            }
            ++figures;
            const QString expected = stored_text(answer);
            EXPECT_EQ(s(row->figure), s(expected)) << q.where << " " << key << ": \"" << s(said) << "\"";
            EXPECT_TRUE(shows(row->stated, expected)) << q.where << " " << key << ": \"" << s(said) << "\"";
        }
    }
    std::cout << keys << " asked keys in the answer, " << figures << " asked figures at their stored answers\n";
    EXPECT_EQ(every_stored().size(), 616u);
}

// A figure the window shows shorter than the engine printed it is the
// engine's own shorter printing of it (its "A -> B" in this working): the
// window rounds no printed text. Over every result of every line, on the
// card, in the script and in the copied text.
TEST_F(ShownAsWorkedSolved, NoPrintedFigureIsRoundedAgainOnScreen)
{
    static const QRegularExpression figure(QStringLiteral(R"([+-]?\d[\d,]*(?:\.\d+)?)"));
    static const QRegularExpression pair(QStringLiteral(R"(([+-]?\d[\d,]*\.\d+)(?:\s+[A-Za-z]+){0,2}\s*->\s*([+-]?\d[\d,]*\.\d+))"));
    const auto unsigned_of = [](QString text) { return text.remove(QLatin1Char('+')).remove(QLatin1Char('-')); };
    int compared = 0;
    int shortened = 0;
    int rounded_again = 0;
    for (const Stored& q : every_stored()) {
        const Working& w = q.working;
        std::set<std::pair<QString, QString>> pairs;
        for (int n = 1; n <= w.count(); ++n) {
            for (const LineRec& line : w.stage(n)->lines) {
                auto it = pair.globalMatch(line.result);
                while (it.hasNext()) {
                    const auto m = it.next();
                    pairs.insert({unsigned_of(m.captured(1)), unsigned_of(m.captured(2))});
                }
            }
        }
        for (int n = 1; n <= w.count(); ++n) {
            for (const LineRec& line : w.stage(n)->lines) {
                QStringList printed;
                QStringList shown;
                for (auto it = figure.globalMatch(line.result.trimmed()); it.hasNext();) {
                    printed << unsigned_of(it.next().captured());
                }
                for (auto it = figure.globalMatch(w.result_text(line)); it.hasNext();) {
                    shown << unsigned_of(it.next().captured());
                }
                if (printed.size() != shown.size()) {
                    continue;
                }
                for (qsizetype i = 0; i < printed.size(); ++i) {
                    ++compared;
                    if (printed[i] == shown[i]) {
                        continue;
                    }
                    ++shortened;
                    if (pairs.count({printed[i], shown[i]}) == 0) {
                        ++rounded_again;
                        ADD_FAILURE() << q.where << " stage " << n << ": \"" << s(line.result) << "\" shows "
                                      << s(printed[i]) << " as " << s(shown[i]) << ", which the engine never wrote";
                    }
                }
            }
        }
    }
    std::cout << compared << " printed figures compared, " << shortened << " shown at the engine's shorter form, "
              << rounded_again << " rounded again by the window\n";
    EXPECT_EQ(rounded_again, 0);
    EXPECT_GT(compared, 5000);
}

// The faults found by reading the window's own working, each as a case: what
// the card, the rail, the tally and "The answer" show of one asked figure.
TEST_F(ShownAsWorkedSolved, EachAskedFigureIsShownAsWorkedOnceRounded)
{
    struct Case {
        const char* where;
        const char* key;
        const char* figure;  // its stored answer at its decimals
        const char* label;   // the label "The answer" gives it
        bool on_a_line;      // whether a stage line states it (so the rail and the tally show it)
    };
    const Case cases[] = {
        // 8.160 - 7.600 - 3 786.72 / 14 101 = 0.29146 -> 0.291, never 0.2915 -> 0.292.
        {"P-FSE worked example", "gm_m", "0.291", "Final fluid GM", true},
        // 0.885486 -> 0.885.
        {"P-PERMEABILITY worked example", "gm_m", "0.885", "GM after bilging", true},
        // 4.000 + 768 / 1408 = 4.54545 -> 4.545.
        {"BILGE-FLAT-07", "draught_final_a_m", "4.545", "New draught, case (a)", true},
        // Worked for the answer; the results hold it, and the answer gives it.
        {"DERRICK-A01", "increase_in_draught_m", "1.859", "Increase in draught", false},
        // 685.5 / 15 000 = 0.0457, the lever itself, not the wind's height.
        {"WIND-A01", "wind_heeling_lever_m", "0.0457", "Wind heeling lever", false},
        {"WIND-A01", "lever_m", "10.095", "Height of the wind's centre above half-draught", true},
    };
    for (const Case& c : cases) {
        const Working& w = stored(c.where).working;
        const std::vector<AnswerRow> rows = w.answer_rows();
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const AnswerRow& r) { return r.key == QLatin1String(c.key); });
        ASSERT_NE(row, rows.end()) << c.where << " " << c.key;
        EXPECT_EQ(s(row->figure), c.figure) << c.where;
        EXPECT_EQ(s(row->label), c.label) << c.where;
        EXPECT_TRUE(shows(row->stated, QString::fromUtf8(c.figure))) << c.where << ": " << s(row->stated);
        const QString said = (row->label + QLatin1Char(' ') + row->stated).simplified();
        EXPECT_TRUE(answer_section(w).contains(said)) << c.where << ": " << s(said);
        if (!c.on_a_line) {
            continue;
        }
        ASSERT_TRUE(row->line) << c.where;
        // The rail and the tally give the figure as the answer does.
        EXPECT_TRUE(shows(w.rail_summary(row->step), QString::fromUtf8(c.figure)))
            << c.where << ": rail \"" << s(w.rail_summary(row->step)) << "\"";
        bool in_tally = false;
        for (int n = 1; n <= w.count(); ++n) {
            for (const TallyFigure& shown : w.tally_figures(n)) {
                in_tally = in_tally || shows(w.figure_value(shown), QString::fromUtf8(c.figure));
            }
        }
        EXPECT_TRUE(in_tally) << c.where;
        // The card shows the figure at the engine's shorter printing or as the
        // engine printed it, never rounded again from the printed text.
        const QString card = w.show_result(*row->line).figure.value_or(QString());
        const QString printed = working_parts::without_signs(split_result(row->line->result).figure.value_or(QString()));
        EXPECT_TRUE(card == QLatin1String(c.figure) || card == printed)
            << c.where << ": card " << s(card) << ", printed " << s(row->line->result);
    }
}

}  // namespace
