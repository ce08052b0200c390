// The interface reads the engine's stage record by its stage keys and by
// fragments of its line labels. Held here over every worked example and
// catalogue question as the engine works them now: every fragment the view
// reads answers some line (the rules by key, the stage-1 lines, the table
// of moments and the sketches), every key and result name docs/stage-record.md
// lists is produced by some solve, and every stage that finds an angle, a
// weight or a GM shows it on the result card, the step rail or the tally.
#include "app/fixtures/every_question.h"

#include "app/questions/catalogue.h"
#include "app/working/working.h"
#include "app/working/working_parts.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace app;
using core_test::Question;
using stability::Json;

std::string s(const QString& text) { return text.toStdString(); }

const std::vector<Question>& questions()
{
    static const std::vector<Question> all = core_test::every_question();
    return all;
}

// The stage of the worked example with this key, with the working it is in
// (solved alone: these tests need no other question).
std::pair<Working, int> example_stage(const char* id, const char* key)
{
    std::optional<Working> w = solve_default(QString::fromLatin1(id));
    if (!w) {
        throw std::runtime_error(std::string("no worked example of ") + id);
    }
    for (int n = 1; n <= w->count(); ++n) {
        if (w->stage(n)->key == QLatin1String(key)) {
            return {std::move(*w), n};
        }
    }
    throw std::runtime_error(std::string("no stage ") + key + " in the worked example of " + id);
}

QString page()
{
    return QString::fromStdString(
        testsupport::read_text(std::filesystem::path(CORVALEN_SOURCE_DIR) / "docs" / "stage-record.md"));
}

bool in_degrees(const QString& unit)
{
    return unit == QLatin1String("deg") || unit == QLatin1String("degree") || unit == QLatin1String("degrees");
}

// What the panels show of one stage, as they build it from the view: the
// result card its first three headlines, figure, unit and meaning; the
// tally every headline under its subject, or, for a stage with none that
// finds no angle, the lines stating the question's figures; the rail its
// summary.
struct StageTexts {
    QStringList card;
    QString rail;
    QStringList tally;

    QStringList all() const { return card + QStringList{rail} + tally; }
};

StageTexts texts_of(const Working& w, int n)
{
    StageTexts out;
    out.rail = w.rail_summary(n);
    const std::vector<LineRec> heads = w.headlines(n);
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const ShownResult shown = w.show_result(heads[i]);
        const QString figure = shown.figure ? (*shown.figure + QLatin1Char(' ') + shown.unit).trimmed()
                                            : w.result_text(heads[i]);
        if (i < 3) {
            out.card << (figure + QLatin1Char(' ') + shown.meaning).trimmed();
        }
        out.tally << label_subject(w.label_text(heads[i])) + QLatin1Char(' ') + figure;
    }
    if (heads.empty() && !w.finds_angle(n)) {
        for (const LineRec& line : w.given_lines(n)) {
            out.tally << w.label_text(line) + QLatin1Char(' ') + w.result_text(line);
        }
    }
    return out;
}

// Whether the figure stands whole in one of the texts ("5.90" in "5.90
// degrees to starboard", not in "15.90").
bool shows(const QStringList& texts, const QString& figure)
{
    const QRegularExpression whole(QStringLiteral(R"((?<![\d.])[+-]?)") + QRegularExpression::escape(figure) +
                                   QStringLiteral(R"((?![\d]|\.\d))"));
    return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return whole.match(text).hasMatch(); });
}

// The figures a stage finds, any one of which it must show: for a stage that
// finds an angle, each of its angles in degrees; for any other, the line it
// worked last, when that is an angle, a weight or a GM.
std::vector<LineRec> found_figures(const Working& w, int n)
{
    const StageRec* record = w.stage(n);
    if (record == nullptr || record->skipped || record->key == QLatin1String("read")) {
        return {};
    }
    std::vector<LineRec> found;
    if (w.finds_angle(n)) {
        for (const LineRec& line : record->lines) {
            const ShownResult shown = w.show_result(line);
            if (shown.figure && in_degrees(shown.unit)) {
                found.push_back(line);
            }
        }
        return found;
    }
    const std::vector<LineRec> computed = w.computed_lines(n);
    if (computed.empty()) {
        return {};
    }
    const LineRec& last = computed.back();
    const ShownResult shown = w.show_result(last);
    const bool gm = label_subject(w.label_text(last)).startsWith(QLatin1String("GM"));
    if (shown.figure && (in_degrees(shown.unit) || shown.unit == QLatin1String("t") || gm)) {
        found.push_back(last);
    }
    return found;
}

TEST(StageRecordContract, EveryFragmentTheViewReadsAnswersALineOfSomeSolve)
{
    using namespace working_parts;
    // (stage key or "" for any stage, fragment): the rules by key, then the
    // KM stage's two reads and the stated list, which hold for any key.
    std::vector<std::pair<QString, QString>> fragments;
    for (const LabelRule& rule : HEADLINE_LABELS()) {
        for (const char* fragment : rule.fragments) {
            fragments.emplace_back(QString::fromLatin1(rule.key), QString::fromUtf8(fragment));
        }
    }
    for (const RailRule& rule : RAIL_LABELS()) {
        std::vector<const char*> all = rule.fragments;
        if (rule.upright != nullptr) {
            all.push_back(rule.upright);
        }
        all.insert(all.end(), rule.upright_figures.begin(), rule.upright_figures.end());
        for (const char* fragment : all) {
            fragments.emplace_back(QString::fromLatin1(rule.key), QString::fromUtf8(fragment));
        }
    }
    for (const char* fragment : {KM_INITIAL, KM_FINAL, STATED_LIST}) {
        fragments.emplace_back(QString(), QString::fromUtf8(fragment));
    }
    ASSERT_GT(fragments.size(), 30u);
    std::set<std::size_t> answered;
    for (const Question& q : questions()) {
        for (const StageRec& record : q.working.stages()) {
            for (std::size_t i = 0; i < fragments.size(); ++i) {
                if (answered.count(i) != 0 || (!fragments[i].first.isEmpty() && fragments[i].first != record.key)) {
                    continue;
                }
                const std::string fragment = fragments[i].second.toStdString();
                if (!match_fragments(record.lines, {fragment.c_str()}).empty()) {
                    answered.insert(i);
                }
            }
        }
    }
    const QString listed = page();
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        EXPECT_EQ(answered.count(i), 1u) << "\"" << s(fragments[i].second) << "\" of stage key \""
                                         << s(fragments[i].first) << "\" answers no line of any solve";
        EXPECT_TRUE(listed.contains(QLatin1Char('`') + fragments[i].second + QLatin1Char('`')))
            << "docs/stage-record.md does not list \"" << s(fragments[i].second) << "\"";
    }
}

TEST(StageRecordContract, EveryFragmentTheTablesAndSketchesReadAnswersALineOfSomeSolve)
{
    using namespace working_parts;
    // Each read as the view makes it, over every solve: the stage-1 lines the
    // header and the question's sketch name, the two totals of the table of
    // moments, and each stage key's sketch labels, all of a rule's together.
    struct Read {
        QString what;
        std::vector<const char*> fragments;
        std::function<bool(const Working&)> answered;
        bool found = false;
    };
    std::vector<Read> reads;
    for (const char* fragment : {GIVEN_SHIP, GIVEN_WATER, GIVEN_LBP}) {
        reads.push_back({QStringLiteral("stage 1"), {fragment}, [fragment](const Working& w) {
                             return w.given_line(QString::fromLatin1(fragment)).has_value();
                         }});
    }
    reads.push_back({QStringLiteral("the table of moments"), {TOTAL_WEIGHT}, [](const Working& w) {
                         const std::optional<MomentsTable> table = w.moments_table();
                         return table && table->total_weight.has_value();
                     }});
    reads.push_back({QStringLiteral("the table of moments"), {TOTAL_MOMENT}, [](const Working& w) {
                         const std::optional<MomentsTable> table = w.moments_table();
                         return table && table->total_moment.has_value();
                     }});
    for (const SketchRule& rule : SKETCH_LABELS()) {
        reads.push_back({QStringLiteral("the sketch of stage key ") + QString::fromLatin1(rule.key), rule.fragments(),
                         [&rule](const Working& w) {
                             for (int n = 1; n <= w.count(); ++n) {
                                 if (w.stage(n)->key != QLatin1String(rule.key)) {
                                     continue;
                                 }
                                 const QMap<QString, QString> labels = w.sketch_labels(n);
                                 if (std::all_of(rule.entries.begin(), rule.entries.end(),
                                                 [&](const SketchEntry& entry) {
                                                     return labels.contains(QString::fromLatin1(entry.label));
                                                 })) {
                                     return true;
                                 }
                             }
                             return false;
                         }});
    }
    for (const Question& q : questions()) {
        for (Read& read : reads) {
            read.found = read.found || read.answered(q.working);
        }
    }
    const QString listed = page();
    for (const Read& read : reads) {
        QStringList names;
        for (const char* fragment : read.fragments) {
            names << QString::fromUtf8(fragment);
            EXPECT_TRUE(listed.contains(QLatin1Char('`') + names.back() + QLatin1Char('`')))
                << "docs/stage-record.md does not list \"" << fragment << "\"";
        }
        EXPECT_TRUE(read.found) << "\"" << s(names.join(QStringLiteral("\", \""))) << "\" read by " << s(read.what)
                                << " answers no line of any solve";
    }
}

// The names between backquotes that open the rows of the page's table under
// a heading: "| `answer` | ...".
QStringList listed_under(const QString& text, const QString& heading)
{
    QStringList names;
    const qsizetype from = text.indexOf(QStringLiteral("\n## ") + heading + QLatin1Char('\n'));
    if (from < 0) {
        return names;
    }
    const qsizetype to = text.indexOf(QStringLiteral("\n## "), from + 4);
    const QString section = text.mid(from, to < 0 ? -1 : to - from);
    static const QRegularExpression row(QStringLiteral(R"(^\| `([A-Za-z0-9_]+)` \|)"),
                                        QRegularExpression::MultilineOption);
    auto it = row.globalMatch(section);
    while (it.hasNext()) {
        names << it.next().captured(1);
    }
    return names;
}

TEST(StageRecordContract, EveryKeyAndResultNameThePageListsIsProducedBySomeSolve)
{
    const QString text = page();
    ASSERT_FALSE(text.isEmpty()) << "docs/stage-record.md";
    const QStringList keys = listed_under(text, QStringLiteral("Stage keys"));
    const QStringList names = listed_under(text, QStringLiteral("Result names"));
    ASSERT_GT(keys.size(), 20);
    ASSERT_GT(names.size(), 5);
    std::set<QString> produced_keys;
    std::set<QString> produced_names;
    for (const Question& q : questions()) {
        for (const StageRec& record : q.working.stages()) {
            produced_keys.insert(record.key);
        }
        for (const auto& [name, value] : q.working.result().items()) {
            if (!value.is_null()) {
                produced_names.insert(QString::fromStdString(name));
            }
        }
    }
    for (const QString& key : keys) {
        EXPECT_EQ(produced_keys.count(key), 1u) << "stage key " << s(key) << " is produced by no solve";
    }
    for (const QString& name : names) {
        EXPECT_EQ(produced_names.count(name), 1u) << "result name " << s(name) << " is produced by no solve";
    }
    // And the page names every rule's key the view decides on.
    for (const working_parts::RailRule& rule : working_parts::RAIL_LABELS()) {
        EXPECT_TRUE(keys.contains(QString::fromLatin1(rule.key))) << "the page does not list " << rule.key;
    }
    for (const working_parts::LabelRule& rule : working_parts::HEADLINE_LABELS()) {
        EXPECT_TRUE(keys.contains(QString::fromLatin1(rule.key))) << "the page does not list " << rule.key;
    }
}

TEST(StageRecordContract, EveryStageThatFindsAFigureShowsIt)
{
    int checked = 0;
    for (const Question& q : questions()) {
        for (int n = 1; n <= q.working.count(); ++n) {
            const std::vector<LineRec> found = found_figures(q.working, n);
            if (found.empty()) {
                continue;
            }
            ++checked;
            const QStringList texts = texts_of(q.working, n).all();
            const bool shown = std::any_of(found.begin(), found.end(), [&](const LineRec& line) {
                return shows(texts, q.working.show_result(line).figure.value_or(QString()));
            });
            EXPECT_TRUE(shown) << q.where << " step " << n << " \"" << s(q.working.title(n)) << "\" (key "
                               << s(q.working.stage(n)->key) << ") finds " << s(found.front().label) << " = "
                               << s(found.front().result) << " and shows it nowhere: card "
                               << s(texts_of(q.working, n).card.join(QStringLiteral(" / "))) << ", rail "
                               << s(texts_of(q.working, n).rail);
        }
    }
    EXPECT_GT(checked, 700);
}

TEST(StageRecordContract, TheListOfADistributionShowsOnCardRailAndTally)
{
    const auto [w, answer] = example_stage("P-LIST-DISTRIB", "answer");
    const StageTexts texts = texts_of(w, answer);
    EXPECT_EQ(s(texts.card.join(QLatin1Char('|'))), "5.90 degrees to starboard");
    EXPECT_EQ(s(texts.rail), "5.90 degrees");
    EXPECT_EQ(s(texts.tally.join(QLatin1Char('|'))), "List 5.90 degrees");
}

TEST(StageRecordContract, TheWallSidedLeversAndDeckEdgeShowOnCardAndTally)
{
    const auto [w, answer] = example_stage("P-WALLSIDED", "answer");
    const StageTexts texts = texts_of(w, answer);
    // Upright, she rests at no angle: the rail says none, and the card and
    // the tally give what the question asks of her at the set angles, and
    // the angle her deck edge goes under.
    EXPECT_EQ(s(texts.rail), "");
    // A lever is shown as the engine printed it: it wrote no shorter form.
    EXPECT_EQ(s(texts.card.join(QLatin1Char('|'))), "21.80 degrees|0.0942 m|0.3260 m");
    for (const char* figure : {"21.80 degrees", "GZ at 5 degrees 0.0942 m", "GZ at 15 degrees 0.3260 m",
                               "GZ at 20 degrees 0.4885 m"}) {
        EXPECT_TRUE(std::any_of(texts.tally.begin(), texts.tally.end(),
                                [&](const QString& text) { return text.endsWith(QString::fromUtf8(figure)); }))
            << figure << " in " << s(texts.tally.join(QLatin1Char('|')));
    }
    EXPECT_EQ(texts.tally.size(), 4);
}

// Asked as the window asks them (the case's catalogue answers), the same
// levers read on the tally and the rail at the decimals the question asks,
// each its result rounded once: the stored answers.
TEST(StageRecordContract, TheWallSidedLeversAskedReadAtTheirStoredAnswers)
{
    std::ifstream file(testsupport::source_data_dir() / "practice.json");
    const Json catalogue = Json::parse(file);
    const auto entry = std::find_if(catalogue["problems"].begin(), catalogue["problems"].end(),
                                    [](const Json& e) { return e.value("id", "") == "WALL-X01"; });
    ASSERT_NE(entry, catalogue["problems"].end());
    auto [w, answer] = example_stage("P-WALLSIDED", "answer");
    w.set_asked(catalogue::asked(*entry));
    QStringList tally;
    for (const TallyFigure& figure : w.tally_figures(answer)) {
        tally << label_subject(w.label_text(figure.line)) + QLatin1Char(' ') + w.figure_value(figure);
    }
    for (const char* figure : {"GZ at 5 degrees 0.094 m", "GZ at 15 degrees 0.326 m", "GZ at 20 degrees 0.489 m"}) {
        EXPECT_TRUE(tally.contains(QString::fromUtf8(figure))) << figure << " in " << s(tally.join(QLatin1Char('|')));
        EXPECT_TRUE(w.rail_summary(answer).contains(QString::fromUtf8(figure))) << s(w.rail_summary(answer));
    }
}

}  // namespace
