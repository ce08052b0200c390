// What the step rail says under a finished stage: an angle's stage names its
// angle in degrees or says nothing, and the stage that reads the question
// says nothing of its own figures. Checked on small workings and over every
// worked example and catalogue question as the engine works them now.
#include "app/fixtures/core_fixture.h"
#include "app/fixtures/every_question.h"

#include "app/working/working.h"
#include "stability/registry.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace app;
using stability::Json;

// Checks the one line of text the step rail gives a finished stage, and the headlines the result
// card and the tally take from that same stage. Hand-written tables build small workings out of
// stage records and compare exact text, so a broken rule shows up as a named case. The later tests
// walk the stages of every working that every_question() returns and hold them to general rules,
// often picked by a stage's title, key or line labels. Three of these sweeps also count what they
// checked, so a rule that no longer matches anything fails instead of passing unnoticed.
std::string s(const QString& text) { return text.toStdString(); }

// Wraps the lines in a single record numbered 1, so callers ask the result for stage 1. The givens
// are an empty object and no asked keys are set, which leaves the stage's key and its lines as the
// only things the expected text can come from.
Working one_stage(const std::string& key, const Json& lines)
{
    return Working("P-TEST", Json::object(),
                   core_test::results_of(Json::array({core_test::stage_record(1, key, lines)})));
}

// Each case is a stage with no asked results, so the text must come from the rule for the stage's
// key. A summary here therefore carries no side even where the line states one: "4.45 degrees to
// STARBOARD" gives "4.45 degrees".
TEST(RailWords, EachKindOfStageNamesWhatItEstablished)
{
    // An empty summary is a real expectation, not a blank left to fill in: the rail must then stay
    // silent.
    struct Case {
        const char* what;
        const char* key;
        Json lines;
        const char* summary;
    };
    // The lines around the wanted one are decoys, and their order matters. In the first case 735.7
    // / (14330.0 x 0.6601) = 0.07778, whose arctangent is 4.45 degrees, and the angle stands last;
    // in the "final" case the same angle stands first and the tangent last. Neither "take the
    // first line" nor "take the last line" can satisfy both. Keep a decoy on the proper side when
    // adding a case, or it proves little.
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
                      Json::array({"GG_H = moment / W", "840.0 / 14431.0", "0.0582 m"}),
                      Json::array({"List = arctan(GG_H / GM)", "arctan(0.0582 / 0.5630)", "5.90 degrees to starboard"})}),
         "5.90 degrees"},
        {"stable upright: no angle, and no other figure in its place", "answer",
         Json::array({Json::array({"GM", "", "+0.2915 m, positive: she is stable upright and does not loll"}),
                      Json::array({"Righting moment at 21.25 degrees = W x GZ", "14101.0 x 0.4499", "4565.3 t m"})}),
         ""},
        {"upright with the angle her deck edge goes under: she rests at no angle", "answer",
         Json::array({Json::array({"GM", "", "+1.0556 m, positive: she is stable upright and does not loll"}),
                      Json::array({"tan(deck edge immersion) = (D - d) / (B/2)", "", "21.80 degrees"}),
                      Json::array({"GZ at 5 degrees = sin(heel) x (GM + 0.5 BM tan^2 heel)", "sin 5.00 x 1.07",
                                   "0.0942 m"})}),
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
        {"a list's final condition: the list, not the tangent worked last", "final",
         Json::array({Json::array({"List", "", "4.45 degrees to starboard"}),
                      Json::array({"tan(list) = moment / (W x GM)", "735.7 / (14330.0 x 0.6601)", "0.07778"})}),
         "4.45 degrees"},
        {"a curve's stage: none of its ordinates", "gz",
         Json::array({Json::array({"KN source", "", "Book A, KN values"}),
                      Json::array({"90 deg", "6.887 - 6.562 sin 90", "0.325 m"})}),
         ""},
        {"moments about the keel: the total, not the last item", "moments",
         Json::array({Json::array({"Known moment", "", "110108.0 t m"}),
                      Json::array({"  cargo lower hold", "-300.0 x 2.10", "-630.0 t m"})}),
         "110108.0 tm"},
        {"a change of trim: the trim, not one draught of two", "trim",
         Json::array({Json::array({"Trim", "", "3.003 m by the stern"}),
                      Json::array({"Draught fwd", "6.4286 -1.4016", "5.0270 -> 5.027 m"})}),
         "3.003 m by the stern"},
        {"an apportioned trim: both draughts it finds, not the aft alone", "apportion",
         Json::array({Json::array({"Trim aft = trim x LCF / LBP", "+1.0543 x 66.950 / 137.50", "+0.5133 m"}),
                      Json::array({"Draught aft = TMD + trim aft", "10.0000 +0.5133", "10.5133 m"}),
                      Json::array({"Draught fwd = TMD - trim fwd", "10.0000 - +0.5409", "9.4591 m"})}),
         "Draught fwd 9.4591 m; Draught aft 10.5133 m"},
        {"the permeability, not the area it floods", "permeability",
         Json::array({Json::array({"Permeability", "", "0.85 (given)"}),
                      Json::array({"Flooded footprint a", "0.85 x 8 x 16", "108.800 m2"})}),
         "0.85 (given)"},
        {"a stage that reads no line it is named for says nothing", "permeability",
         Json::array({Json::array({"Flooded footprint a", "1.0 x 8 x 16", "128.000 m2"})}), ""},
        {"a stage of another kind still falls back to its last line", "condition",
         Json::array({Json::array({"KG_fluid = KG_solid + FSC", "7.500 + 0.030", "7.530 m"})}), "7.530 m"},
    };
    for (const Case& c : cases) {
        // The conversion to std::string makes this a comparison of contents; two plain character
        // pointers would be compared by address. EXPECT lets the remaining cases run after one
        // fails, and the case's own words say which it was.
        EXPECT_EQ(s(one_stage(c.key, c.lines).rail_summary(1)), c.summary) << c.what;
    }
}

// With the results the question asks for, the rail adds those its stage
// states beyond the line its rule names, each by its name, and says the side
// asked with a figure wherever a line states that figure again.
TEST(RailWords, TheRailAddsTheAskedFiguresItsStageStatesWithTheirSides)
{
    // The results are given apart from the stages because they hold unrounded values under engine
    // keys, while the lines hold printed text. The asked keys then choose among the results, and
    // the number says which stage's rail line is read.
    struct Case {
        const char* what;
        Json stages;  // [key, lines] for each stage, in order
        Json results;
        QStringList asked;
        int number;
        const char* summary;
    };
    // The outer Json::array is needed: in a braced list, pairs that begin with a string are read
    // by the JSON library as the members of an object, and stage[0] and stage[1] in the loop below
    // would then find no array to index.
    const Json final_list = Json::array(
        {"final", Json::array({Json::array({"GM_fluid = KM - KG", "8.160 - 7.4999", "0.6601 m"}),
                               Json::array({"List", "", "4.45 degrees to starboard"})})});
    // States the same 4.45 degrees as the final stage, but with the side in capitals and after a
    // moment that has a side of its own. The expected text has "starboard" in small letters, so
    // the case also covers how the side is written.
    const Json list_again = Json::array(
        {"list", Json::array({Json::array({"Listing moment", "", "735.7 t m to starboard"}),
                              Json::array({"List", "arctan 0.07778", "4.45 degrees to STARBOARD"})})});
    // Here the bare braces are meant to give an object, since each element is a pair starting with
    // a string. The angle is 4.4477 where the lines print 4.45, so the result and the printed
    // figure agree only at the line's two decimals.
    const Json listed = {{"list_deg", 4.4477}, {"list_side", "starboard"}, {"gm_fluid_m", 0.6601}};
    // Follow the first case: 21.801 is stated as 21.80 degrees and 0.09424 as 0.0942 m, so both
    // asked figures are added, each with its name, while the righting moment of 1159.1 t m was not
    // asked and stays out. In the case of the list stated again, the second stage states no GM, so
    // the asked GM is not added there; with one figure left, the name goes too.
    const Case cases[] = {
        {"upright: no angle to rest at, so the levers and the deck edge's angle the question asks",
         Json::array({Json::array(
             {"answer",
              Json::array({Json::array({"GM", "", "+1.0556 m, positive: she is stable upright and does not loll"}),
                           Json::array({"tan(deck edge immersion) = (D - d) / (B/2)", "", "21.80 degrees"}),
                           Json::array({"GZ at 5 degrees = sin(heel) x (GM + 0.5 BM tan^2 heel)", "sin 5.00 x 1.07",
                                        "0.0942 m"}),
                           Json::array({"Righting moment at 5 degrees = W x GZ", "12300.0 x 0.094240",
                                        "1159.1 t m"})})})}),
         {{"deck_edge_immersion_deg", 21.801}, {"gz_5_m", 0.09424}},
         {"deck_edge_immersion_deg", "gz_5_m"},
         1,
         "tan(deck edge immersion) 21.80 degrees; GZ at 5 degrees 0.0942 m"},
        {"the list where it is first stated, with the GM also asked, each named", Json::array({final_list}), listed,
         {"list_deg", "list_side", "gm_fluid_m"}, 1, "List 4.45 degrees to starboard; GM fluid 0.6601 m"},
        {"the list stated again in a later stage keeps its side", Json::array({final_list, list_again}), listed,
         {"list_deg", "list_side", "gm_fluid_m"}, 2, "4.45 degrees to starboard"},
        {"the same list asked with no side: none added", Json::array({final_list, list_again}), listed,
         {"list_deg"}, 2, "4.45 degrees"},
        {"a trim asked in metres, stated after its centimetres", Json::array({Json::array(
             {"trim", Json::array({Json::array({"trim_final = W x BG / MCTC", "21789.0 x +1.0920 / 225.70",
                                                "+105.43 cm = +1.054 m (by the stern)"})})})}),
         {{"trim_final_m", 1.05426}, {"trim_direction", "by the stern"}}, {"trim_final_m", "trim_direction"}, 1,
         "105.43 cm = 1.054 m (by the stern)"},
        {"a figure the named line states already is said there once, under the rule's name",
         Json::array({Json::array(
             {"lcg", Json::array({Json::array({"LCG by the loading table", "", "67.618 m foap"}),
                                  Json::array({"LCG_final = moment / W", "1473327.6 / 21789.0", "67.618 m foap"})})})}),
         {{"lcg_final_m", 67.6180}}, {"lcg_final_m"}, 1, "67.618 m foap"},
        {"a list of nil is the line in degrees, not the listing moment of nil before it",
         Json::array({Json::array({"list", Json::array({Json::array({"Listing moment", "", "0.0 t m to upright"}),
                                                        Json::array({"List", "", "0.00 degrees to UPRIGHT"})})})}),
         {{"list_deg", 0.0}, {"list_side", "upright"}}, {"list_deg", "list_side"}, 1, "0.00 degrees to upright"},
    };
    for (const Case& c : cases) {
        Json records = Json::array();
        for (const Json& stage : c.stages) {
            // The number is worked out from the size before the record is added, so records run 1,
            // 2 and so on in the order given. A case with number 2 depends on this to reach its
            // second stage.
            records.push_back(core_test::stage_record(static_cast<int>(records.size()) + 1, stage[0], stage[1]));
        }
        Json results = core_test::results_of(records);
        // Adds the case's unrounded results to those built from the records, replacing any key
        // both hold. It has to come before the Working is constructed, which is given the
        // completed object.
        results.update(c.results);
        Working w("P-TEST", Json::object(), results);
        // Must come before the summary is read. Without asked keys the rail has only the line its
        // rule names, which is what the table in the test above expects.
        w.set_asked_keys(c.asked);
        EXPECT_EQ(s(w.rail_summary(c.number)), c.summary) << c.what;
    }
}

// The result card and the tally show a stage's headline: for a stage that
// finds an angle, that angle; for one that finds her upright or no angle,
// none; never the draught, lever, GM or tangent worked around it.
TEST(RailWords, AStageThatFindsAnAngleHasItForItsResult)
{
    struct Case {
        const char* what;
        const char* key;
        Json lines;
        const char* headline;  // the label of the first headline
    };
    // Headlines and rail text can differ for the same kind of stage. For an upright ship with a
    // deck edge angle and levers, the first table expects the rail to say nothing, while here the
    // deck edge line is the headline. With only a righting moment at 20 degrees after the GM,
    // there is no headline at all.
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
        {"upright, then the levers at set angles: no angle, and not the GM in its place", "answer",
         Json::array({Json::array({"GM", "", "+1.0556 m, positive: she is stable upright and does not loll"}),
                      Json::array({"Righting moment at 20 degrees = W x GZ", "12300.0 x 0.4885", "6008.6 t m"})}),
         ""},
        {"upright, then the levers the question asks at set angles: the first of them", "answer",
         Json::array({Json::array({"GM", "", "+1.0556 m, positive: she is stable upright and does not loll"}),
                      Json::array({"tan(deck edge immersion) = (D - d) / (B/2)", "", "21.80 degrees"}),
                      Json::array({"GZ at 5 degrees = sin(heel) x (GM + 0.5 BM tan^2 heel)", "sin 5.00 x 1.07",
                                   "0.0942 m"}),
                      Json::array({"Righting moment at 5 degrees = W x GZ", "12300.0 x 0.094240", "1159.1 t m"})}),
         "tan(deck edge immersion) = (D - d) / (B/2)"},
        {"a heel, then the arm there", "heel",
         Json::array({Json::array({"Angle of heel", "", "4.30 deg"}), Json::array({"Heeling arm there", "", "0.122 m"})}),
         "Angle of heel"},
        {"no angle line at all: not the tangent in its place", "heel",
         Json::array({Json::array({"tan(heel)", "0.5 / 7.5", "0.066987"})}), ""},
        {"a stage of another kind: its last computed line", "condition",
         Json::array({Json::array({"KG_fluid = KG_solid + FSC", "7.500 + 0.030", "7.530 m"})}),
         "KG_fluid = KG_solid + FSC"},
    };
    for (const Case& c : cases) {
        const std::vector<LineRec> heads = one_stage(c.key, c.lines).headlines(1);
        // A stage may have no headline, and front() on an empty vector is undefined, so the empty
        // case is turned into an empty label first. That is what an empty expectation in the table
        // is compared with.
        EXPECT_EQ(s(heads.empty() ? QString() : heads.front().label), c.headline) << c.what;
    }
}

using core_test::Question;
using core_test::every_question;

// Takes each stage that was not skipped and whose title contains "angle", in capitals or not, and
// checks the rail text first, then that the first headline gives the same figure. Silence is
// accepted for a single stage, since a ship may be upright, and the count at the end keeps silence
// from being accepted everywhere.
TEST(RailWords, EveryStageTitledForAnAngleSaysItInDegreesOrNothing)
{
    const std::vector<Question> questions = every_question();
    // Stops the test at once if the questions did not load in number; the loops below would
    // otherwise have little or nothing to check.
    ASSERT_GT(questions.size(), 400u);
    int angles = 0;
    for (const Question& q : questions) {
        for (int n = 1; n <= q.working.count(); ++n) {
            if (!q.working.title(n).contains(QStringLiteral("angle"), Qt::CaseInsensitive) ||
                q.working.is_skipped(n)) {
                continue;
            }
            const QString summary = q.working.rail_summary(n);
            // The text must end in the unit, so "4.45 degrees" passes while "4.45 degrees to
            // starboard" would not. The rule holds for rail text that carries no side.
            EXPECT_TRUE(summary.isEmpty() || summary.endsWith(QStringLiteral("degrees")))
                << q.where << " step " << n << " \"" << s(q.working.title(n)) << "\": " << s(summary);
            // Only stages that name an angle are counted, so the floor after the loops measures
            // angles found, not titles matched.
            angles += summary.isEmpty() ? 0 : 1;
            // The result card and the tally show that same angle, not a
            // draught or lever worked from it afterwards.
            if (!summary.isEmpty()) {
                const std::vector<LineRec> heads = q.working.headlines(n);
                // Guards front() on the next line. As an ASSERT it ends the whole test, so the
                // questions after a failure here go unchecked in that run.
                ASSERT_FALSE(heads.empty()) << q.where << " step " << n;
                const ShownResult shown = q.working.show_result(heads.front());
                // The shown figure carries no unit, so the unit is added before comparing: "4.45"
                // becomes "4.45 degrees". A headline without a figure gives just " degrees", which
                // cannot equal a proper summary and so fails too.
                EXPECT_EQ(s(shown.figure.value_or(QString()) + QStringLiteral(" degrees")), s(summary))
                    << q.where << " step " << n << " \"" << s(q.working.title(n)) << "\" shows "
                    << s(heads.front().label);
            }
        }
    }
    EXPECT_GT(angles, 50);
}

// Whether a stage's summary is one of its lines that the heading does not
// name: an item's moment under a total, one draught of two under a trim.
bool summary_from(const Working& w, int n, const QString& summary, const QRegularExpression& label)
{
    // The stage is used without a null check, so n must lie between 1 and the working's count, as
    // it does in the loops that lead here.
    for (const LineRec& line : w.stage(n)->lines) {
        // Compares with the text as the screen shows it, not as the engine printed it: a result
        // written "110108.0 t m" is shown as "110108.0 tm". The whole text must be equal, so a
        // summary that joins two lines matches neither.
        if (label.match(line.label).hasMatch() && w.result_text(line) == summary) {
            return true;
        }
    }
    return false;
}

// Matches each stage's title against a small table of rules and applies every rule that fits, so
// one title may be tested more than once. The rules judge the summary partly by its form and
// partly by which line it came from, since a wrong line can still carry the right unit.
TEST(RailWords, EverySummaryHasTheUnitItsHeadingNames)
{
    const QRegularExpression::PatternOption ci = QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression area(QStringLiteral(R"(\bm(2|3|²|³)\b)"));
    const QRegularExpression total(QStringLiteral("sum|known|total"), ci);
    // Anchored at the start, so it finds lines that are themselves draughts, not labels that
    // mention one further on. Leading blanks are let through because item labels may be indented.
    const QRegularExpression draught(QStringLiteral("^\\s*draught"), ci);
    // The check is a std::function because some of the rules capture the patterns above by
    // reference. The table must therefore stay in the same scope as those patterns.
    struct Rule {
        const char* heading;  // a pattern of the stage's title
        const char* what;
        std::function<bool(const Working&, int, const QString&)> fits;
    };
    const Rule rules[] = {
        {"\\bangle\\b|rest at", "an angle in degrees or nothing",
         [](const Working&, int, const QString& summary) {
             return summary.isEmpty() || summary.endsWith(QStringLiteral(" degrees"));
         }},
        {"moments about", "a total, never one item's moment",
         [&](const Working& w, int n, const QString& summary) {
             // Passes in three ways: the summary is not in tm, it is the text of a line labelled
             // as a sum, known or total, or it is no single line's text at all. What remains is a
             // moment taken from some other line. "110108.0 tm" from "Known moment" passes; the
             // moment of "cargo lower hold" alone would fail.
             return !summary.endsWith(QStringLiteral(" tm")) || summary_from(w, n, summary, total) ||
                    !summary_from(w, n, summary, QRegularExpression(QStringLiteral("."), ci));
         }},
        {"trim and the final draughts|change of trim", "the trim, never one draught of two",
         [&](const Working& w, int n, const QString& summary) {
             // A summary giving both draughts, such as "Draught fwd 9.4591 m; Draught aft 10.5133
             // m", equals neither line's own text and so passes. Only a lone draught is refused.
             return !summary_from(w, n, summary, draught);
         }},
        {"permeability", "never the area or volume it floods",
         [&](const Working&, int, const QString& summary) { return !area.match(summary).hasMatch(); }},
    };
    int checked = 0;
    for (const Question& q : every_question()) {
        for (int n = 1; n <= q.working.count(); ++n) {
            if (q.working.is_skipped(n)) {
                continue;
            }
            const QString title = q.working.title(n);
            const QString summary = q.working.rail_summary(n);
            for (const Rule& rule : rules) {
                if (!QRegularExpression(QString::fromUtf8(rule.heading), ci).match(title).hasMatch()) {
                    continue;
                }
                // Counts matches of a rule with a title, not stages. If titles are reworded so
                // that the patterns miss them, this count drops and the floor at the end fails.
                ++checked;
                EXPECT_TRUE(rule.fits(q.working, n, summary))
                    << q.where << " step " << n << " \"" << s(title) << "\" shows \"" << s(summary) << "\": wants "
                    << rule.what;
            }
            // A bare figure names nothing: every summary with a figure has a unit.
            if (const auto figure = leading_number(summary); figure && summary.trimmed() == *figure) {
                // Stands outside the loop over the rules, so stages whose titles match none of
                // them are held to it as well.
                ADD_FAILURE() << q.where << " step " << n << " \"" << s(title) << "\" shows a bare " << s(summary);
            }
        }
    }
    EXPECT_GT(checked, 300);
}

// Whether a word is written in capitals for emphasis ("FINAL"), not as an
// abbreviation (KM, MCTC, FSM): four letters or more, two of them vowels.
bool shouted(const QString& label)
{
    static const QRegularExpression capitals(QStringLiteral(R"(\b[A-Z]{4,}\b)"));
    static const QRegularExpression vowel(QStringLiteral("[AEIOU]"));
    auto it = capitals.globalMatch(label);
    while (it.hasNext()) {
        if (it.next().captured().count(vowel) >= 2) {
            return true;
        }
    }
    return false;
}

// What the screen shows of a line is in words: no engine key, neither as
// written ("gm_at_57p3_m") nor with blanks for its underscores ("max gz");
// a stage's figure named in sentence case, no word shouted in capitals ("KM
// at the FINAL displacement"); and no result card that is a bare number.
TEST(RailWords, EveryLabelAndResultCardIsInWords)
{
    // Tested on the engine's raw label, while the other checks use the label as shown, so a key is
    // caught even if the shown text had its underscores taken out. It needs a small first letter
    // and at least one underscore: "gm_at_57p3_m" matches, "GM_fluid" does not.
    static const QRegularExpression key_name(QStringLiteral(R"(^[a-z][a-z0-9]*(?:_[a-z0-9]+)+$)"));
    for (const Question& q : every_question()) {
        QStringList keys;
        for (const auto& [key, value] : q.working.result().items()) {
            // Builds the blank-separated form of each key in this question's own results, so
            // "max_gz" is looked for as "max gz". The later lookup is exact and minds capitals: a
            // label "Max gz" is accepted.
            keys << QString::fromStdString(key).replace(QLatin1Char('_'), QLatin1Char(' '));
        }
        for (int n = 1; n <= q.working.count(); ++n) {
            for (const LineRec& line : q.working.stage(n)->lines) {
                const QString label = q.working.label_text(line);
                EXPECT_FALSE(label.contains(QLatin1Char('_')) || label.contains(QLatin1String("57p3")) ||
                             key_name.match(line.label.trimmed()).hasMatch() || keys.contains(label))
                    << q.where << " step " << n << ": a key name " << s(label);
            }
            // Only headlines are held to the rules on capitals and bare numbers; the key check
            // above covers every line of the stage.
            for (const LineRec& line : q.working.headlines(n)) {
                // The name the tally and the result card give the figure.
                const QString name = label_subject(q.working.label_text(line));
                EXPECT_FALSE(shouted(name)) << q.where << " step " << n << ": " << s(name);
                const ShownResult card = q.working.show_result(line);
                // Either a unit or a meaning is enough to go with the figure, and a card with no
                // figure passes. The message reads the figure only when the check fails, and it
                // can fail only if there is one.
                EXPECT_FALSE(card.figure && card.unit.isEmpty() && card.meaning.isEmpty())
                    << q.where << " step " << n << " \"" << s(q.working.title(n)) << "\": a bare " << s(*card.figure)
                    << " from " << s(line.label);
            }
        }
    }
}

// Works out the expected text from the stage itself: the first line whose label contains "Ship",
// in capitals or not, or an empty text if there is none. So the rail must name the ship where the
// stage does and stay silent elsewhere.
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
                    // Takes the shown form, as the rail does: the first table expects "Book A,
                    // Ship A" for a line that prints "Ship A, table shipA_hydrostatics".
                    ship = q.working.result_text(line);
                    break;
                }
            }
            EXPECT_EQ(s(q.working.rail_summary(n)), s(ship)) << q.where << " step " << n;
        }
    }
}

}  // namespace

// A KM stage that reads KM first at the initial displacement, before the
// final one is known, carries on its rail line and in the tally the KM read
// again at the final displacement: the KM the answer uses.
TEST(RailWords, TheKmStageCarriesTheKmTheAnswerUses)
{
    // Counts only the stages that go through the full comparison, not those left early because no
    // final KM follows.
    int checked = 0;
    for (const Question& q : every_question()) {
        for (int n = 1; n <= q.working.count(); ++n) {
            const StageRec* record = q.working.stage(n);
            // The label is compared exactly. Should the engine reword it, these stages would be
            // passed over, and the floor on the count would show it.
            if (record->key != QLatin1String("km") ||
                !std::any_of(record->lines.begin(), record->lines.end(), [](const LineRec& line) {
                    return line.label == QLatin1String("KM at the initial displacement");
                })) {
                continue;
            }
            std::optional<LineRec> final_km;
            // The break leaves only the inner loop; the test on final_km in the loop's own
            // condition ends the search through the stages. The line kept is thus the first one
            // with that label after stage n.
            for (int later = n + 1; later <= q.working.count() && !final_km; ++later) {
                for (const LineRec& line : q.working.stage(later)->lines) {
                    if (line.label == QLatin1String("KM at the final displacement")) {
                        final_km = line;
                        break;
                    }
                }
            }
            if (!final_km) {
                // No weight can be loaded: there is no final displacement,
                // and the answer gives her GM as she is, on the KM read.
                bool unloaded = false;
                for (int later = n + 1; later <= q.working.count(); ++later) {
                    // Gathers over all later stages, so the result may stand in any of them. If
                    // none has it, the missing final KM is reported as a failure.
                    unloaded = unloaded || q.working.stage(later)->results.contains("gm_unloaded_m");
                }
                EXPECT_TRUE(unloaded) << q.where << ": KM read at the initial displacement and never again";
                continue;
            }
            const std::vector<LineRec> heads = q.working.headlines(n);
            ASSERT_EQ(heads.size(), 1u) << q.where;
            // The wanted headline is a line from a later stage, so a stage's headlines are not
            // always among its own lines. Code that looks a headline up in the stage it was asked
            // for must allow for that.
            EXPECT_EQ(s(heads.front().label), "KM at the final displacement") << q.where;
            EXPECT_EQ(s(q.working.rail_summary(n)), s(q.working.result_text(*final_km))) << q.where;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}
