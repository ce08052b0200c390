// The step rail and the tally keep the rows a move did not change, and what
// they show is still exactly what a fresh rebuild shows; the hero keeps each
// step's cards for the working it was given and shows, at every step, what a
// fresh view shows, dropping what it kept when another question comes; the wrapped label's
// measured heights follow its text however it is set; the problem rail
// scrolls rather than overlapping its tiles on a short window; a result
// rounded on the spot splits on the figure it carries forward.
#include "app/fixtures/core_fixture.h"
#include "app/fixtures/application.h"

#include "app/window/hero.h"
#include "app/window/rails.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"
#include "app/working/working.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace app;

class RebuildReuse : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_app::application();
        working = Working(QStringLiteral("P-TRIM-LCB"), stability::Json::object(), core_test::trim_results());
    }
    Working working;
};

QList<QWidget*> widgets_of(QLayout* layout)
{
    QList<QWidget*> out;
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* widget = layout->itemAt(i)->widget()) {
            out << widget;
        }
    }
    return out;
}

/// What each item of the layout shows, item by item: its labels' texts and
/// styles, and its own style.
std::vector<std::string> shown(QLayout* layout)
{
    std::vector<std::string> out;
    for (QWidget* widget : widgets_of(layout)) {
        QStringList parts{widget->styleSheet()};
        for (const QLabel* label : widget->findChildren<QLabel*>()) {
            parts << label->text() + QStringLiteral(" | ") + label->styleSheet();
        }
        parts.sort();
        out.push_back(parts.join(QStringLiteral(" / ")).toStdString());
    }
    return out;
}

TEST_F(RebuildReuse, StepRailKeepsTheRowsAMoveLeavesAlone)
{
    StepRail rail;
    rail.rebuild(working, 3);
    const QList<QWidget*> before = widgets_of(rail.list_box);
    ASSERT_EQ(before.size(), 10);
    rail.rebuild(working, 4);
    const QList<QWidget*> after = widgets_of(rail.list_box);
    ASSERT_EQ(after.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const bool changed = i == 2 || i == 3;  // stage 3 now done, stage 4 now current
        EXPECT_EQ(before[i] == after[i], !changed) << "row " << i + 1;
    }
    EXPECT_EQ(rail.list_box->count(), 11);  // the rows and the stretch
    EXPECT_EQ(rail.counter->text(), QStringLiteral("3 of 10 done"));

    StepRail fresh;
    fresh.rebuild(working, 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown(rail.list_box), shown(fresh.list_box));

    // Another working, or none, makes every row again.
    rail.rebuild(Working(), 0);
    EXPECT_TRUE(widgets_of(rail.list_box).isEmpty());
}

TEST_F(RebuildReuse, TallyKeepsTheEntriesOfTheSameWorking)
{
    TallyPanel tally;
    tally.rebuild(working, 5);
    const QList<QWidget*> before = widgets_of(tally.box);
    tally.rebuild(working, 6);
    const QList<QWidget*> after = widgets_of(tally.box);
    ASSERT_EQ(before.size(), after.size());
    int replaced = 0;
    for (int i = 0; i < before.size(); ++i) {
        replaced += before[i] != after[i] ? 1 : 0;
    }
    // Entry 5 loses its gold where it stands; placeholder 6 becomes the gold
    // entry. Entries and rules alternate, so stage n's entry is item 2 (n - 1).
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(before[8], after[8]);
    EXPECT_NE(before[10], after[10]);

    TallyPanel fresh;
    fresh.rebuild(working, 6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown(tally.box), shown(fresh.box));
    EXPECT_EQ(after[8]->layout()->contentsMargins(), widgets_of(fresh.box)[8]->layout()->contentsMargins());

    // A working with other results is shown afresh, never from kept entries.
    stability::Json other_results = core_test::trim_results();
    Working other(QStringLiteral("P-TRIM-LCB"), stability::Json{{"changed", true}}, other_results);
    tally.rebuild(other, 6);
    for (QWidget* widget : widgets_of(tally.box)) {
        EXPECT_FALSE(after.contains(widget));
    }
}

/// The heights of the tally's entries once laid out at its width.
std::vector<int> entry_heights(TallyPanel& tally)
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    std::vector<int> out;
    for (QWidget* widget : widgets_of(tally.box)) {
        out.push_back(widget->height());
    }
    return out;
}

TEST_F(RebuildReuse, AnEntryThatLosesItsGoldWhereItStandsIsAsHighAsAFreshOne)
{
    // Without the gold ground's margins a heading may need a line fewer; the
    // survey's walk has such headings, and an entry held at its gold height
    // stands taller than a fresh one, its heading adrift of its bullet.
    const std::optional<Working> survey = solve_default(QStringLiteral("P-SURVEY"));
    ASSERT_TRUE(survey);
    const int count = survey->count();
    TallyPanel walked;
    walked.resize(TALLY_W, 2400);
    walked.show();
    for (int step = 1; step <= count; ++step) {
        walked.rebuild(*survey, step);
        entry_heights(walked);
    }
    TallyPanel fresh;
    fresh.resize(TALLY_W, 2400);
    fresh.show();
    fresh.rebuild(*survey, count);
    EXPECT_EQ(entry_heights(walked), entry_heights(fresh));
}

/// What the hero shows, label by label: every label that is not hidden,
/// wherever it stands in the view, with the kinds of the column's cards.
QStringList visible_texts(const HeroView& hero)
{
    QStringList out;
    for (const QLabel* label : hero.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&hero) && !label->text().isEmpty()) {
            out << label->text();
        }
    }
    for (int i = 0; i < hero.column()->count(); ++i) {
        if (const QWidget* card = hero.column()->itemAt(i)->widget()) {
            out << QStringLiteral("[%1]").arg(card->property("card").toString());
        }
    }
    return out;
}

std::string fresh_texts(const Working& working, int number)
{
    HeroView fresh;
    fresh.resize(900, 700);
    fresh.show_stage(working, number);
    return visible_texts(fresh).join(QLatin1Char('\n')).toStdString();
}

std::string texts_of(const HeroView& hero) { return visible_texts(hero).join(QLatin1Char('\n')).toStdString(); }

TEST_F(RebuildReuse, HeroShowsEveryStepAsAFreshViewDoesWalkingOnAndBack)
{
    HeroView hero;
    hero.resize(900, 700);
    std::vector<int> walk;
    for (int n = 1; n <= working.count(); ++n) {
        walk.push_back(n);
    }
    for (int n = working.count() - 1; n >= 1; --n) {
        walk.push_back(n);
    }
    QWidget* third = nullptr;
    for (int n : walk) {
        hero.show_stage(working, n);
        EXPECT_EQ(texts_of(hero), fresh_texts(working, n)) << "step " << n;
        if (n == 3) {
            // The step's cards are made once and shown again on the way back.
            third = third ? third : hero.body();
            EXPECT_EQ(hero.body(), third);
        }
    }
}

TEST_F(RebuildReuse, HeroDropsItsKeptCardsWhenAnotherQuestionIsLoaded)
{
    struct Change {
        const char* what;
        int step;
        std::function<void(stability::Json&)> apply;
    };
    const std::vector<Change> changes = {
        {"a figure of the step", 3,
         [](stability::Json& results) { results["_working"][2]["lines"][2]["result"] = "21300.0 t"; }},
        {"a note of a skipped step", 4,
         [](stability::Json& results) { results["_working"][3]["notes"][0] = "Another note."; }},
    };
    for (const Change& change : changes) {
        stability::Json results = core_test::trim_results();
        change.apply(results);
        const Working other(QStringLiteral("P-TRIM-LCB"), stability::Json::object(), results);
        ASSERT_NE(fresh_texts(other, change.step), fresh_texts(working, change.step)) << change.what;

        HeroView hero;
        hero.resize(900, 700);
        hero.show_stage(working, change.step);
        hero.show_stage(working, change.step + 1);
        hero.show_stage(other, change.step);
        EXPECT_EQ(texts_of(hero), fresh_texts(other, change.step)) << change.what;
        hero.show_stage(other, change.step + 1);
        EXPECT_EQ(texts_of(hero), fresh_texts(other, change.step + 1)) << change.what;
        // And back to the first question: its own figures, not the other's.
        hero.show_stage(working, change.step);
        EXPECT_EQ(texts_of(hero), fresh_texts(working, change.step)) << change.what;
    }
}

TEST_F(RebuildReuse, HeroLeavesAMessageOrAMissingStepBehind)
{
    HeroView hero;
    hero.resize(900, 700);
    const std::function<void()> detours[] = {
        [&hero] { hero.show_message(QStringLiteral("P-X is not built yet"), QStringLiteral("Body words.")); },
        [&hero, this] { hero.show_stage(working, working.count() + 1); },
    };
    for (const auto& detour : detours) {
        hero.show_stage(working, 3);
        detour();
        hero.show_stage(working, 3);
        EXPECT_EQ(texts_of(hero), fresh_texts(working, 3));
        for (const QLabel* label : hero.findChildren<QLabel*>()) {
            EXPECT_NE(label->text(), QStringLiteral("Body words."));
            EXPECT_NE(label->text(), QStringLiteral("This step is not in the working"));
        }
    }
}

TEST_F(RebuildReuse, WrapLabelHeightFollowsItsTextHoweverItIsSet)
{
    auto* made = _label(QStringLiteral("short"), 14, INK, QFont::Normal, true);
    std::unique_ptr<QLabel> label(made);
    const int one_line = label->heightForWidth(120);
    // Through the base class, as a caller holding a plain QLabel pointer does.
    static_cast<QLabel*>(label.get())
        ->setText(QStringLiteral("a much longer text that cannot stand on one line at this width at all"));
    EXPECT_GT(label->heightForWidth(120), one_line);
    label->setFont(sans(28));
    const int larger = label->heightForWidth(120);
    label->setFont(sans(14));
    EXPECT_LT(label->heightForWidth(120), larger);
}

TEST_F(RebuildReuse, ProblemRailScrollsOnAShortWindow)
{
    ProblemRail rail(QStringLiteral("P-AIRDRAFT"));
    rail.resize(PROBLEM_RAIL_W, 700 - 46 - CREDIT_H);
    rail.show();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
    auto* area = rail.findChild<QScrollArea*>(QStringLiteral("RailScroll"));
    ASSERT_NE(area, nullptr);
    QList<QWidget*> tiles;
    for (QWidget* widget : area->widget()->findChildren<QWidget*>(QStringLiteral("Tile"))) {
        tiles << widget;
    }
    ASSERT_EQ(tiles.size(), 10);
    for (int i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->height(), 62);
        for (int j = i + 1; j < tiles.size(); ++j) {
            EXPECT_FALSE(tiles[i]->geometry().intersects(tiles[j]->geometry())) << i << " " << j;
        }
    }
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // The lit tile, last on the rail, is scrolled into view.
    QWidget* lit = tiles.last();
    const QPoint top = lit->mapTo(area->viewport(), QPoint(0, 0));
    EXPECT_GE(top.y(), 0);
    EXPECT_LE(top.y() + lit->height(), area->viewport()->height());
    rail.hide();
}

TEST(ResultSplit, ARoundedResultCarriesItsSecondFigure)
{
    struct Case {
        const char* text;
        const char* figure;
        const char* unit;
        const char* meaning;
    };
    const Case cases[] = {
        {"4.79782 -> 4.798 m", "4.798", "m", ""},
        {"5.46200 -> 5.462 m (mean of means)", "5.462", "m", "mean of means"},
        {"10.000 m = true mean draught", "10.000", "m", "= true mean draught"},
        {"800.0 t at 50.00 m foap", "800.0", "t", "at 50.00 m foap"},
        {"4.798 ->", "4.798", "->", ""},  // an arrow with no figure after it stays as written
    };
    for (const Case& c : cases) {
        const SplitResult split = split_result(QString::fromUtf8(c.text));
        ASSERT_TRUE(split.figure.has_value()) << c.text;
        EXPECT_EQ(*split.figure, QString::fromUtf8(c.figure)) << c.text;
        EXPECT_EQ(split.unit, QString::fromUtf8(c.unit)) << c.text;
        EXPECT_EQ(split.meaning, QString::fromUtf8(c.meaning)) << c.text;
    }
}

}  // namespace
