// The answer the question asks for, over every worked example and catalogue
// question as the engine works them now: each result its catalogue entry
// asks for (a worked example's from its case) that a line of the working
// states stands in the script's answer and in the tally at the last step,
// with its side where the results hold one, and on the step rail of the
// stage that states it; every showing of a figure asked with a side says the
// side; what the step rail's rule and the headlines show of a stage is a
// figure that stage found; and a stage that finds both draughts is never
// summed up on the rail by one of them.
#include "app/fixtures/application.h"

#include "support/support.h"
#include "app/script/script.h"
#include "app/window/rails.h"
#include "app/working/working.h"

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace app;
using stability::Json;

std::string s(const QString& text) { return text.toStdString(); }

Json data_file(const char* name)
{
    std::ifstream file(testsupport::source_data_dir() / name);
    return Json::parse(file);
}

QStringList keys_of(const Json& entry)
{
    QStringList keys;
    for (const Json& answer : entry.value("answer", Json::array())) {
        keys << QString::fromStdString(answer.value("key", ""));
    }
    return keys;
}

struct Asked {
    std::string where;
    Working working;
};

// Each worked example with its case's keys, then each catalogue question
// with its own, as the window hands them to the working.
const std::vector<Asked>& every_asked()
{
    static const std::vector<Asked> all = [] {
        std::vector<Asked> out;
        const Json catalogue = data_file("practice.json");
        const Json examples = data_file("examples.json")["examples"];
        std::map<std::string, const Json*> by_id;
        for (const Json& entry : catalogue["problems"]) {
            by_id[entry.value("id", "")] = &entry;
        }
        for (const std::string& id : stability::IMPLEMENTED()) {
            auto example = solve_default(QString::fromStdString(id));
            const auto found = examples.find(id);
            if (!example || found == examples.end() || by_id.count(found->value("case_id", "")) == 0) {
                continue;
            }
            example->set_asked_keys(keys_of(*by_id[found->value("case_id", "")]));
            out.push_back({id + " worked example", std::move(*example)});
        }
        for (const Json& entry : catalogue["problems"]) {
            const std::string problem = entry.value("problem", "");
            if (stability::IMPLEMENTED().count(problem) == 0) {
                continue;
            }
            Working w(QString::fromStdString(problem), entry["given"], stability::solve(problem, entry["given"]));
            w.set_asked_keys(keys_of(entry));
            out.push_back({entry.value("id", "") + " (" + problem + ")", std::move(w)});
        }
        return out;
    }();
    return all;
}

bool is_side_key(const QString& key)
{
    return key.endsWith(QLatin1String("_side")) || key.endsWith(QLatin1String("_direction"));
}

// Whether the figure stands whole in the text ("5.90" in "5.90 degrees to
// starboard", not in "15.90").
bool shows(const QString& text, const QString& figure)
{
    const QRegularExpression whole(QStringLiteral(R"((?<![\d.])[+-]?)") + QRegularExpression::escape(figure) +
                                   QStringLiteral(R"((?![\d]|\.\d))"));
    return whole.match(text).hasMatch();
}

// An asked figure as the tally and the rail show it: a line's first figure
// as the working tidies it, an asked figure after it as the engine printed
// it (plus signs are tidied away on screen).
QString on_screen(const Working& w, const AskedRow& asked)
{
    const ShownResult shown = w.show_result(asked.line);
    QString figure = states_first(asked.line, asked.figure) ? shown.figure.value_or(asked.figure) : asked.figure;
    if (figure.startsWith(QLatin1Char('+'))) {
        figure.remove(0, 1);
    }
    return figure;
}

// The script's answer: the plain form's lines under "The answer".
QStringList answer_section(const Working& w)
{
    const QStringList lines = build_text(w).split(QLatin1Char('\n'));
    const qsizetype from = lines.indexOf(QStringLiteral("The answer"));
    QStringList out;
    for (qsizetype i = from + 1; from >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i) {
        out << lines[i];
    }
    return out;
}

// Every text of the tally at the last step.
QStringList tally_texts(const Working& w)
{
    TallyPanel tally;
    tally.rebuild(w, w.count());
    QStringList out;
    for (const QLabel* label : tally.findChildren<QLabel*>()) {
        out << label->text();
    }
    return out;
}

// Results the results hold under an asked key that no line of the working
// states as a figure of its own: (type, key, why).
struct Exemption {
    const char* problem;
    const char* key;
    const char* reason;
};

const std::vector<Exemption>& EXEMPT()
{
    static const std::vector<Exemption> table = {
        {"P-AIRDRAFT", "permitted_bodily_rise_m", "a rise below zero: the working states the sinkage needed, its size"},
        {"P-FSE", "draught_final_m", "the final draught is only the entry of a later table read, no line's result"},
        {"P-LOLL", "draught_final_m", "the final draught is only the entry of a later table read, no line's result"},
        {"P-GRAIN-GHM", "displacement_t", "the displacement is only the entry of the grain table read"},
        {"P-GRAIN-GHM", "bracket_lower_displacement_t", "the bracketing displacements stand in a line's working"},
        {"P-GRAIN-KN", "displacement_t", "the displacement is only the entry of the KM read"},
        {"P-GRAIN-KN", "kg_m", "the KG stands only in the working of the GM and GZ lines"},
        {"P-ROLL-RO", "fsc_one_bulkhead_m", "the correction stands only in the working of the fluid GM line"},
        {"P-WIND", "gm_m", "the GM stands only in the working of a later line"},
        {"P-LIST-DISTRIB", "transferred_t", "the weight transferred stands only in the working of the moment"},
        {"P-GZ-SKETCH", "sketch_count", "a count of the sketches, which are the stages themselves"},
        {"P-LIST-DERRICK", "increase_in_draught_m", "worked for the answer; no stage states it"},
        {"P-LIST-MAXGM", "increase_in_draught_m", "worked for the answer; no stage states it"},
        {"P-MAXLIST", "increase_in_draught_m", "worked for the answer; no stage states it"},
        {"P-TURN", "heel_other_lever_deg",
         "the heel on the other sheet's lever is worked for the answer; no stage states it"},
        {"P-WIND", "wind_heeling_lever_m",
         "the lever as a moment over the displacement; the working states the wind's arm"},
        {"P-STRESS-CURVES", "bm_at_37p5m_tm", "signed in the results, the line states its size and the sense in words"},
        {"P-STRESS-CURVES", "cargo_t_per_m", "the loads per metre stand in the load curve drawn, not in a line"},
        {"P-STRESS-CURVES", "load_empty_hold_t_per_m",
         "the loads per metre stand in the load curve drawn, not in a line"},
        {"P-STRESS-CURVES", "load_loaded_hold_t_per_m",
         "the loads per metre stand in the load curve drawn, not in a line"},
        {"P-STRESS-CURVES", "load_per_m_no1_t", "the loads per metre stand in the load curve drawn, not in a line"},
        {"P-STRESS-CURVES", "load_per_m_no2_t", "the loads per metre stand in the load curve drawn, not in a line"},
        {"P-STRESS-CURVES", "load_per_m_no3_t", "the loads per metre stand in the load curve drawn, not in a line"},
        {"P-STRESS-CURVES", "load_per_m_no4_t", "the loads per metre stand in the load curve drawn, not in a line"},
        {"P-LIST-DERRICK", "parcel_at_centreline_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DERRICK", "parcel_at_kg_10_50_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DERRICK", "parcel_at_kg_11_00_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DERRICK", "parcel_at_kg_12_00_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DERRICK", "parcel_at_kg_14_00_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DERRICK", "parcel_at_kg_4_00_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DERRICK", "parcel_at_kg_6_00_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DERRICK", "parcel_at_kg_8_50_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DERRICK", "parcel_at_kg_9_00_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DERRICK", "parcel_at_kg_9_50_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DISTRIB", "parcel_at_centreline_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DISTRIB", "parcel_at_kg_10_00_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DISTRIB", "parcel_at_kg_10_50_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DISTRIB", "parcel_at_kg_16_00_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DISTRIB", "parcel_at_kg_20_00_t", "a parcel's weight is the label of its moment line"},
        {"P-LIST-DISTRIB", "parcel_at_kg_8_50_t", "a parcel's weight is the label of its moment line"},
    };
    return table;
}

const Exemption* exemption_for(const QString& problem, const QString& key)
{
    for (const Exemption& e : EXEMPT()) {
        if (problem == QLatin1String(e.problem) && key == QLatin1String(e.key)) {
            return &e;
        }
    }
    return nullptr;
}

TEST(AnswerAsked, EveryAskedResultStandsInTheAnswerAndTheTallyWithItsSide)
{
    test_app::application();
    int entries = 0;
    int checked = 0;
    int exempted = 0;
    std::set<std::pair<std::string, std::string>> used;
    for (const Asked& q : every_asked()) {
        const Working& w = q.working;
        ++entries;
        const QStringList answer = answer_section(w);
        const QStringList tally = tally_texts(w);
        std::map<QString, const AskedRow*> rows;
        for (const AskedRow& row : w.asked_rows()) {
            rows[row.key] = &row;
        }
        for (const QString& key : w.asked_keys()) {
            const auto value = w.result().find(key.toStdString());
            if (is_side_key(key) || value == w.result().end() || !value->is_number() || value->is_boolean()) {
                continue;
            }
            const auto row = rows.find(key);
            if (row == rows.end()) {
                const Exemption* e = exemption_for(w.problem_id(), key);
                EXPECT_NE(e, nullptr) << q.where << ": no line states the asked " << s(key) << " = " << value->dump();
                if (e != nullptr) {
                    ++exempted;
                    used.insert({e->problem, e->key});
                }
                continue;
            }
            ++checked;
            const AskedRow& asked = *row->second;
            const QString label = w.label_text(asked.line);
            const QString stated = asked.line.result.trimmed().isEmpty() ? w.expression_text(asked.line)
                                                                         : w.result_text(asked.line);
            const bool in_answer = std::any_of(answer.begin(), answer.end(), [&](const QString& line) {
                return line.contains(label) && line.contains(stated) && line.contains(asked.side, Qt::CaseInsensitive);
            });
            EXPECT_TRUE(in_answer) << q.where << ": " << s(key) << " (" << s(label) << " " << s(stated) << " "
                                   << s(asked.side) << ") is not in the answer:\n"
                                   << s(answer.join(QLatin1Char('\n')));
            const QString figure = on_screen(w, asked);
            const bool in_tally = std::any_of(tally.begin(), tally.end(), [&](const QString& text) {
                return shows(text, figure) && text.contains(asked.side, Qt::CaseInsensitive);
            });
            EXPECT_TRUE(in_tally) << q.where << ": " << s(key) << " (" << s(figure) << " " << s(asked.side)
                                  << ") is not in the tally: " << s(tally.join(QStringLiteral(" | ")));
        }
    }
    for (const Exemption& e : EXEMPT()) {
        EXPECT_EQ(used.count({e.problem, e.key}), 1u)
            << e.problem << " " << e.key << " is exempt but every line states it now: the exemption goes";
    }
    std::cout << "entries " << entries << ", asked figures checked " << checked << ", exempted " << exempted
              << " under " << EXEMPT().size() << " exemptions\n";
    EXPECT_EQ(entries, 616);
}

// The numbers a stage found, anywhere in its results mapping.
void numbers_in(const Json& value, std::vector<double>& out)
{
    if (value.is_number() && !value.is_boolean()) {
        out.push_back(value.get<double>());
    } else if (value.is_object() || value.is_array()) {
        for (const Json& item : value) {
            numbers_in(item, out);
        }
    }
}

bool at_precision(const QString& figure, double value)
{
    const std::optional<double> x = as_float(figure);
    if (!x) {
        return false;
    }
    const qsizetype point = figure.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(figure.size() - point - 1);
    // A figure worked from rounded figures lies up to a unit and a half of
    // its last place from the exact value; another's figure lies further.
    return std::abs(*x - value) <= 1.5 * std::pow(10.0, -decimals) + 1e-9;
}

// Stages whose results hold only part of what they find (a check's
// figures, one of several), so that a figure they rightly show stands in no
// result of theirs: (type, stage key, why).
const std::vector<Exemption>& PARTIAL_RESULTS()
{
    static const std::vector<Exemption> table = {
        {"P-TRIM-LCB", "final", "its results hold the draughts of the printed chain only"},
        {"P-TRIM-LCB", "lcg", "its results hold the printed chain's split only"},
        {"P-DOCK", "trim_final", "its results hold the draughts of the printed chain only"},
        {"P-LIST-FSM", "list", "its results hold the printed chain's list and GM only"},
        {"P-BILGE-MID", "intact", "its results hold KM only, not the GM it ends on"},
        {"P-BILGE-END", "intact", "its results hold KM only, not the GM it ends on"},
        {"P-BILGE-SIDE", "intact", "its results hold KM only, not the GM it ends on"},
        {"P-BILGE-FLAT", "intact", "its results hold KM only, not the GM it ends on"},
        {"P-PERMEABILITY", "intact", "its results hold KM only, not the GM it ends on"},
        {"P-BILGE-MID", "bilged", "its results hold KM and the change of GM, not the GM"},
        {"P-BILGE-FLAT", "bilged", "its results hold KM and the change of GM, not the GM"},
        {"P-PERMEABILITY", "bilged", "its results hold KM and the change of GM, not the GM"},
        {"P-BILGE-END", "trim", "its results hold the draughts, not the trim it states beside them"},
        {"P-BILGE-SIDE", "shift", "its results hold BB1, not the shift of F"},
        {"P-GRAIN-KN", "km", "its results hold KM, not the GM it ends on"},
        {"P-KG-MOMENTS", "km", "the KM read again at the final displacement, by a later stage, is the one carried"},
        {"P-KG-GM", "km", "the KM read again at the final displacement, by a later stage, is the one carried"},
        {"P-KG-SOLVE-X", "km", "the KM read again at the final displacement, by a later stage, is the one carried"},
        {"P-TIMBER", "km", "the KM read again at the final displacement, by a later stage, is the one carried"},
        {"P-DOCK", "critical", "two draughts at the instant: the table's and TMD less the rise, which it shows"},
        {"P-KG-GM", "solve", "refused: the range of GM loading can give, stated in words"},
        {"P-BILGE-MID", "sinkage", "its results hold the sinkage and draught, not the buoyancy lost"},
        {"P-BILGE-END", "sinkage", "its results hold the sinkage and draught, not the buoyancy lost"},
        {"P-BILGE-SIDE", "sinkage", "its results hold the sinkage and draught, not the buoyancy lost"},
        {"P-BILGE-FLAT", "sinkage", "its results hold the sinkage and draught, not the buoyancy lost"},
        {"P-PERMEABILITY", "sinkage", "its results hold the sinkage and draught, not the buoyancy lost"},
    };
    return table;
}

bool partial(const QString& problem, const QString& key)
{
    return std::any_of(PARTIAL_RESULTS().begin(), PARTIAL_RESULTS().end(), [&](const Exemption& e) {
        return problem == QLatin1String(e.problem) && key == QLatin1String(e.key);
    });
}

TEST(AnswerAsked, TheRailAndTheHeadlinesShowAFigureTheirOwnStageFound)
{
    int checked = 0;
    int exempted = 0;
    std::set<std::pair<std::string, std::string>> used;
    for (const Asked& q : every_asked()) {
        const Working& w = q.working;
        for (int n = 1; n <= w.count(); ++n) {
            const StageRec* record = w.stage(n);
            if (record->skipped || record->key == QLatin1String("read")) {
                continue;
            }
            std::vector<double> found;
            numbers_in(record->results, found);
            if (found.empty()) {
                continue;
            }
            if (partial(w.problem_id(), record->key)) {
                ++exempted;
                used.insert({w.problem_id().toStdString(), record->key.toStdString()});
                continue;
            }
            QStringList shown;
            // The asked figures the rail adds are named by their own labels.
            for (const LineRec& rail : w.rail_lines(n)) {
                if (const auto figure = w.show_result(rail).figure) {
                    shown << *figure;
                }
            }
            for (const LineRec& line : w.headlines(n)) {
                if (const auto figure = w.show_result(line).figure) {
                    shown << *figure;
                }
            }
            for (const QString& figure : shown) {
                ++checked;
                const bool its_own = std::any_of(found.begin(), found.end(),
                                                 [&](double value) { return at_precision(figure, value); });
                EXPECT_TRUE(its_own) << q.where << " step " << n << " \"" << s(w.title(n)) << "\" (key "
                                     << s(record->key) << ") shows " << s(figure)
                                     << ", which is none of its own results " << record->results.dump();
            }
        }
    }
    for (const Exemption& e : PARTIAL_RESULTS()) {
        EXPECT_EQ(used.count({e.problem, e.key}), 1u) << e.problem << " " << e.key << " is exempt and never met";
    }
    std::cout << "rail and headline figures checked " << checked << ", stages exempted " << exempted << " under "
              << PARTIAL_RESULTS().size() << " exemptions\n";
    EXPECT_GT(checked, 1000);
}

// Whether the text holds a figure that is the value at the figure's own
// decimals: the engine's printing of it on another line of the stage ("0.600
// m required" for a GM of 0.6 the question states as 0.6000).
bool states_value(const QString& text, double value)
{
    static const QRegularExpression figure(QStringLiteral(R"((?<![\d.])[+-]?\d+\.(\d+))"));
    for (auto it = figure.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const double half = 0.5 * std::pow(10.0, -static_cast<int>(m.captured(1).size()));
        if (std::abs(m.captured().toDouble() - value) <= half + 1e-9) {
            return true;
        }
    }
    return false;
}

// The step rail of the stage an asked figure is stated in shows it, with
// its side: the rail keeps what its rule names and adds what is asked, or
// says it once where a line the rule names states it already.
TEST(AnswerAsked, TheRailOfEachStageShowsTheAskedFiguresItStatesWithTheirSides)
{
    int checked = 0;
    for (const Asked& q : every_asked()) {
        const Working& w = q.working;
        for (const AskedRow& asked : w.asked_rows()) {
            ++checked;
            const QString rail = w.rail_summary(asked.step);
            const QString figure = on_screen(w, asked);
            EXPECT_TRUE((shows(rail, figure) || states_value(rail, asked.value)) &&
                        rail.contains(asked.side, Qt::CaseInsensitive))
                << q.where << " step " << asked.step << " \"" << s(w.title(asked.step)) << "\": the asked "
                << s(asked.key) << " (" << s(figure) << " " << s(asked.side) << ") is not on its rail: \""
                << s(rail) << "\"";
        }
    }
    std::cout << "asked figures checked on the rail " << checked << "\n";
    EXPECT_GT(checked, 2000);
}

// Wherever the tally or the rail shows an asked figure that has a side
// again (the angle of list after the final condition that first stated it,
// a trim in centimetres and metres), the side goes with it: every text
// that shows the figure says the side.
TEST(AnswerAsked, EveryShowingOfAFigureAskedWithASideSaysTheSide)
{
    test_app::application();
    int checked = 0;
    for (const Asked& q : every_asked()) {
        const Working& w = q.working;
        QStringList texts = tally_texts(w);
        for (int n = 1; n <= w.count(); ++n) {
            texts << w.rail_summary(n).split(QStringLiteral("; "));
        }
        for (const AskedRow& asked : w.asked_rows()) {
            if (asked.side.isEmpty()) {
                continue;
            }
            const QString figure = on_screen(w, asked);
            for (const QString& text : texts) {
                if (!shows(text, figure)) {
                    continue;
                }
                ++checked;
                EXPECT_TRUE(text.contains(asked.side, Qt::CaseInsensitive))
                    << q.where << ": \"" << s(text) << "\" shows the asked " << s(asked.key) << " without its side "
                    << s(asked.side);
            }
        }
    }
    std::cout << "showings of a figure asked with a side checked " << checked << "\n";
    EXPECT_GT(checked, 100);
}

// The label subject of a stage's draught lines, forward and aft.
bool is_draught(const Working& w, const LineRec& line, const char* end)
{
    const QString subject = label_subject(w.label_text(line));
    return subject.startsWith(QStringLiteral("Draught ") + QLatin1String(end), Qt::CaseInsensitive);
}

// A stage that finds both draughts is never summed up on the rail by one of
// them ("Apportion by the LCF" under the aft draught alone): its rail shows
// both or neither.
TEST(AnswerAsked, TheRailShowsBothDraughtsOfAStageThatFindsThemOrNeither)
{
    int pairs = 0;
    for (const Asked& q : every_asked()) {
        const Working& w = q.working;
        for (int n = 1; n <= w.count(); ++n) {
            const StageRec* record = w.stage(n);
            if (record->skipped) {
                continue;
            }
            std::optional<QString> forward;
            std::optional<QString> aft;
            for (const LineRec& line : record->lines) {
                const auto figure = w.show_result(line).figure;
                if (!forward && (is_draught(w, line, "fwd") || is_draught(w, line, "forward"))) {
                    forward = figure;
                } else if (!aft && is_draught(w, line, "aft")) {
                    aft = figure;
                }
            }
            if (!forward || !aft) {
                continue;
            }
            ++pairs;
            const QString rail = w.rail_summary(n);
            EXPECT_EQ(shows(rail, *forward), shows(rail, *aft))
                << q.where << " step " << n << " \"" << s(w.title(n)) << "\" finds F " << s(*forward) << " and A "
                << s(*aft) << " and its rail shows one: \"" << s(rail) << "\"";
        }
    }
    std::cout << "stages finding both draughts " << pairs << "\n";
    EXPECT_GT(pairs, 50);
}

}  // namespace
