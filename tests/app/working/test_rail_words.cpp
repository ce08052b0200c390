// What the step rail says under a finished stage: an angle's stage names its
// angle in degrees or says nothing, and the stage that reads the question
// says nothing of its own figures. Checked on small workings and over every
// worked example and catalogue question as the engine works them now.
#include "app/fixtures/core_fixture.h"

#include "app/working/working.h"
#include "stability/registry.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace app;
using stability::Json;

std::string s(const QString& text) { return text.toStdString(); }

Working one_stage(const std::string& key, const Json& lines)
{
    return Working("P-TEST", Json::object(),
                   core_test::results_of(Json::array({core_test::stage_record(1, key, lines)})));
}

TEST(RailWords, EachKindOfStageNamesWhatItEstablished)
{
    struct Case {
        const char* what;
        const char* key;
        Json lines;
        const char* summary;
    };
    const Case cases[] = {
        {"the list, not the listing moment before it", "list",
         Json::array({Json::array({"Listing moment", "", "735.7 t m to starboard"}),
                      Json::array({"tan(list) = moment / (W x GM)", "735.7 / (14330.0 x 0.6601)", "0.07778"}),
                      Json::array({"List", "", "4.45 degrees to STARBOARD"})}),
         "4.45 degrees"},
        {"a list found by its lever: the angle, not the draught worked from it", "list",
         Json::array({Json::array({"List", "", "18.171 degrees to starboard"}),
                      Json::array({"Draught at the low side when heeled", "6.3158 x cos 18.171", "9.1193 m"})}),
         "18.171 degrees"},
        {"a loll takes its own angle, not the GM at it", "answer",
         Json::array({Json::array({"tan(loll) = sqrt(-2 GM / BM)", "sqrt(0.0174)", "0.1319"}),
                      Json::array({"Angle of loll", "", "7.51 degrees, either side"}),
                      Json::array({"GM at the angle of loll = -2 GM / cos(loll)", "0.077 / 0.991", "0.0777 m, positive"})}),
         "7.51 degrees"},
        {"a list at rest", "answer",
         Json::array({Json::array({"GM", "", "+0.5630 m, positive: she is stable upright"}),
                      Json::array({"tan(list) = GG_H / GM", "0.0582 / 0.5630", "5.90 degrees to starboard"})}),
         "5.90 degrees"},
        {"stable upright: no angle, and no other figure in its place", "answer",
         Json::array({Json::array({"GM", "", "+0.2915 m, positive: she is stable upright and does not loll"}),
                      Json::array({"Righting moment at 21.25 degrees = W x GZ", "14101.0 x 0.4499", "4565.3 t m"})}),
         ""},
        {"the critical instant of a derrick's work, not the list after it", "maximum",
         Json::array({Json::array({"  the weight first picked up at the derrick head", "W 13575.0 t", "5.46 degrees  <- critical"}),
                      Json::array({"  the weight stowed", "W 13575.0 t", "0.98 degrees"}),
                      Json::array({"After the operation", "W 13575.0 t", "0.98 degrees to port"})}),
         "5.46 degrees"},
        {"a heel written in the engine's short unit", "heel",
         Json::array({Json::array({"tan(heel)", "", "0.066987"}), Json::array({"Heel", "", "3.83 deg"})}),
         "3.83 degrees"},
        {"the weather criterion's roll", "roll",
         Json::array({Json::array({"Rolling period T", "2 x 0.3876 x 20 / 0.8", "22.65 s"}),
                      Json::array({"phi1", "109 x 0.87", "15.56 deg"})}),
         "15.56 degrees"},
        {"reading the question establishes nothing", "read",
         Json::array({Json::array({"Heeling moment", "", "1200.0 t m"})}), ""},
        {"reading a book names the ship", "read",
         Json::array({Json::array({"Ship", "", "Ship A, table shipA_hydrostatics"}),
                      Json::array({"Draught", "", "6.800 m"})}),
         "Book A, Ship A"},
        {"a stage of another kind still falls back to its last line", "condition",
         Json::array({Json::array({"KG_fluid = KG_solid + FSC", "7.500 + 0.030", "7.530 m"})}), "7.530 m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s(one_stage(c.key, c.lines).rail_summary(1)), c.summary) << c.what;
    }
}

// The result card and the tally show a stage's headline: for a stage that
// finds an angle, that angle; for one that finds her upright, the line that
// says so; never the draught, lever or moment worked after it.
TEST(RailWords, AStageThatFindsAnAngleHasItForItsResult)
{
    struct Case {
        const char* what;
        const char* key;
        Json lines;
        const char* headline;  // the label of the first headline
    };
    const Case cases[] = {
        {"a list, then the draught worked from it", "list",
         Json::array({Json::array({"tan(theta) = BB1 / GM", "0.3947 / 1.2027", "0.32822"}),
                      Json::array({"List", "", "18.171 degrees to starboard"}),
                      Json::array({"Draught at the low side when heeled", "6.3158 x cos 18.171", "9.1193 m"})}),
         "List"},
        {"a loll, then the GM at it", "answer",
         Json::array({Json::array({"Angle of loll", "", "7.51 degrees, either side"}),
                      Json::array({"GM at the angle of loll = -2 GM / cos(loll)", "0.077 / 0.991", "0.0777 m, positive"})}),
         "Angle of loll"},
        {"upright, then the levers at set angles", "answer",
         Json::array({Json::array({"GM", "", "+1.0556 m, positive: she is stable upright and does not loll"}),
                      Json::array({"Righting moment at 20 degrees = W x GZ", "12300.0 x 0.4885", "6008.6 t m"})}),
         "GM"},
        {"a heel, then the arm there", "heel",
         Json::array({Json::array({"Angle of heel", "", "4.30 deg"}), Json::array({"Heeling arm there", "", "0.122 m"})}),
         "Angle of heel"},
        {"no angle line at all: the last computed line, as for any stage", "heel",
         Json::array({Json::array({"tan(heel)", "0.5 / 7.5", "0.066987"})}), "tan(heel)"},
    };
    for (const Case& c : cases) {
        const std::vector<LineRec> heads = one_stage(c.key, c.lines).headlines(1);
        ASSERT_FALSE(heads.empty()) << c.what;
        EXPECT_EQ(s(heads.front().label), c.headline) << c.what;
    }
}

struct Question {
    std::string where;
    Working working;
};

// The worked example of every registered type and every catalogue question,
// worked by the engine as it stands.
std::vector<Question> every_question()
{
    std::vector<Question> out;
    for (const std::string& id : stability::IMPLEMENTED()) {
        if (auto example = solve_default(QString::fromStdString(id))) {
            out.push_back({id + " worked example", std::move(*example)});
        }
    }
    std::ifstream file(testsupport::source_data_dir() / "practice.json");
    const Json catalogue = Json::parse(file);
    for (const Json& entry : catalogue["problems"]) {
        const std::string problem = entry.value("problem", "");
        if (stability::IMPLEMENTED().count(problem) == 0) {
            continue;
        }
        try {
            out.push_back({entry.value("id", "") + " (" + problem + ")",
                           Working(QString::fromStdString(problem), entry["given"],
                                   stability::solve(problem, entry["given"]))});
        } catch (const std::exception&) {
            // A question the engine refuses has no rail to read.
        }
    }
    return out;
}

TEST(RailWords, EveryStageTitledForAnAngleSaysItInDegreesOrNothing)
{
    const std::vector<Question> questions = every_question();
    ASSERT_GT(questions.size(), 400u);
    int angles = 0;
    for (const Question& q : questions) {
        for (int n = 1; n <= q.working.count(); ++n) {
            if (!q.working.title(n).contains(QStringLiteral("angle"), Qt::CaseInsensitive) ||
                q.working.is_skipped(n)) {
                continue;
            }
            const QString summary = q.working.rail_summary(n);
            EXPECT_TRUE(summary.isEmpty() || summary.endsWith(QStringLiteral("degrees")))
                << q.where << " step " << n << " \"" << s(q.working.title(n)) << "\": " << s(summary);
            angles += summary.isEmpty() ? 0 : 1;
            // The result card and the tally show that same angle, not a
            // draught or lever worked from it afterwards.
            if (!summary.isEmpty()) {
                const std::vector<LineRec> heads = q.working.headlines(n);
                ASSERT_FALSE(heads.empty()) << q.where << " step " << n;
                const ShownResult shown = q.working.show_result(heads.front());
                EXPECT_EQ(s(shown.figure.value_or(QString()) + QStringLiteral(" degrees")), s(summary))
                    << q.where << " step " << n << " \"" << s(q.working.title(n)) << "\" shows "
                    << s(heads.front().label);
            }
        }
    }
    EXPECT_GT(angles, 50);
}

TEST(RailWords, EveryStageThatReadsTheQuestionNamesItsShipOrNothing)
{
    for (const Question& q : every_question()) {
        for (int n = 1; n <= q.working.count(); ++n) {
            const StageRec* record = q.working.stage(n);
            if (record->key != QLatin1String("read") || record->skipped) {
                continue;
            }
            QString ship;
            for (const LineRec& line : record->lines) {
                if (line.label.contains(QStringLiteral("Ship"), Qt::CaseInsensitive)) {
                    ship = q.working.result_text(line);
                    break;
                }
            }
            EXPECT_EQ(s(q.working.rail_summary(n)), s(ship)) << q.where << " step " << n;
        }
    }
}

}  // namespace
