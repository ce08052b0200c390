// The problem rail, the step rail, the tally and the navigation bar, built
// offscreen from the recorded results of the final-draughts worked example
// (ten stages, stages 2 and 4 skipped, the moments table at stage 5).
#include "app/fixtures/core_fixture.h"
#include "app/fixtures/application.h"

#include "app/window/rails.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace app;

// Reads built panels back as a user would see them: label texts, style sheets, layout items and
// emitted signals. A test takes the ten-stage working made in SetUp, or a small one of its own,
// hands it to a panel with a current stage, and inspects the widgets that result. The helpers
// flatten a widget tree or a layout into a list, so rows and entries are found by position. Stages
// count from 1 and lists from 0: stage n is rows[n - 1] in the step rail, but items[2 * (n - 1)]
// in the tally, where rules stand between entries.
class RailsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget, and the tests build their
        // panels after this.
        test_app::application();
        working = Working(QStringLiteral("P-TRIM-LCB"), stability::Json::object(), core_test::trim_results());
        // The tests index by these facts. A fatal failure here keeps the test body from running,
        // so a changed recording shows up as this failure and not as a bad index later.
        ASSERT_EQ(working.count(), 10);
        ASSERT_TRUE(working.is_skipped(2));
        ASSERT_TRUE(working.is_skipped(4));
    }
    Working working;
};

// Searches the whole tree under the widget, in child order and not by place on screen. Labels
// without text are dropped, so a label holding only a picture adds nothing, and the exact list
// comparisons below rely on that.
QStringList texts_in(const QWidget* widget)
{
    QStringList out;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            out << label->text();
        }
    }
    return out;
}

// The widgets a layout holds directly, in order, skipping spacers.
QList<QWidget*> widgets_of(QLayout* layout)
{
    QList<QWidget*> out;
    for (int i = 0; i < layout->count(); ++i) {
        // An item that is a spacer or a nested layout gives null here.
        if (QWidget* widget = layout->itemAt(i)->widget()) {
            out << widget;
        }
    }
    return out;
}

// Sends press and release straight to the widget, so it need not be shown and a child lying over
// the point does not take the event. sendEvent returns after the handlers have run, so callers can
// check results at once.
void click(QWidget* widget)
{
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The buttons still held after a release are none, though the button that caused it is the
    // left one.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// A tile shows that it is lit only in its style sheet, so this matches the exact wording of the
// gold left border. Rewording that rule in the rail would make every tile read as dim.
bool lit(const ClickableFrame* tile)
{
    return tile->styleSheet().contains(QStringLiteral("border-left: 3px solid %1").arg(GOLD));
}

TEST_F(RailsTest, ProblemRailLightsTheActiveTile)
{
    // Built without an id, the rail starts on P-TRIM-LCB.
    ProblemRail rail;
    ASSERT_EQ(rail.tiles().size(), 10);
    const ClickableFrame* trim = rail.tiles().value("P-TRIM-LCB");
    ASSERT_NE(trim, nullptr);
    EXPECT_TRUE(lit(trim));
    EXPECT_EQ(trim->toolTip(), QString("P-TRIM-LCB  Final draughts, LCB and LCG"));
    EXPECT_EQ(trim->size(), QSize(68, 62));
    int dim = 0;
    for (const ClickableFrame* tile : rail.tiles()) {
        dim += !lit(tile);
    }
    EXPECT_EQ(dim, 9);
    // The lit tile's labels are white; a dim tile's are translucent white.
    EXPECT_TRUE(trim->findChild<QLabel*>()->styleSheet().startsWith("color: #FFFFFF;"));
    EXPECT_TRUE(rail.tiles().value("P-DOCK")->findChild<QLabel*>()->styleSheet().startsWith(
        "color: rgba(255,255,255,0.62);"));

    // An id that lights none of the ten tiles must still put out the one lit before.
    rail.set_active("P-KG-GM");
    for (const ClickableFrame* tile : rail.tiles()) {
        EXPECT_FALSE(lit(tile));
    }
}

TEST_F(RailsTest, AnimationsStateRemembersTheProblem)
{
    // Starts away from the default problem, so that falling back to P-TRIM-LCB on the way out
    // would be noticed.
    ProblemRail rail("P-DOCK");
    // The tile is null in a build without the screen. That must agree with the availability check,
    // and the rest is skipped because it dereferences the tile.
    if (!rail.animations_tile()) {
        EXPECT_FALSE(_animations_available());
        GTEST_SKIP() << "this build has no Animations screen";
    }
    rail.set_animations_active(true);
    EXPECT_TRUE(rail.animations_tile()->styleSheet().contains(QStringLiteral("border-left: 3px solid %1").arg(GOLD)));
    for (const ClickableFrame* tile : rail.tiles()) {
        EXPECT_FALSE(lit(tile));
    }
    // No id is passed back in, so the tile that lights again comes from what the rail remembered.
    rail.set_animations_active(false);
    EXPECT_TRUE(lit(rail.tiles().value("P-DOCK")));
    EXPECT_FALSE(lit(rail.tiles().value("P-TRIM-LCB")));
    EXPECT_TRUE(rail.animations_tile()->styleSheet().contains("border-left: 3px solid transparent"));
}

TEST_F(RailsTest, ProblemRailSignalsAndCount)
{
    ProblemRail rail;
    EXPECT_EQ(rail.animations_tile() != nullptr, _animations_available());
    EXPECT_TRUE(texts_in(rail.more_tile()).contains(QStringLiteral("ALL %1").arg(_problem_type_count())));
    QString picked;
    int more = 0;
    // These connections run the lambdas directly inside click, so both locals are up to date when
    // it returns.
    QObject::connect(&rail, &ProblemRail::problemSelected, [&](const QString& id) { picked = id; });
    QObject::connect(&rail, &ProblemRail::moreRequested, [&] { ++more; });
    click(rail.tiles().value("P-AIRDRAFT"));
    click(rail.more_tile());
    EXPECT_EQ(picked, QString("P-AIRDRAFT"));
    // Exactly one also shows that the click on the problem tile did not ask for more.
    EXPECT_EQ(more, 1);
}

TEST_F(RailsTest, StepRailRowsByState)
{
    StepRail rail;
    rail.rebuild(working, 1);
    EXPECT_EQ(rail.counter->text(), QString("0 of 10 done"));

    rail.rebuild(working, 4);
    // Done means every stage before the current one, skipped or not: at stage 4 that is 1, 2 and
    // 3, although stage 2 was skipped.
    EXPECT_EQ(rail.counter->text(), QString("3 of 10 done"));
    const QList<QWidget*> rows = widgets_of(rail.list_box);
    ASSERT_EQ(rows.size(), 10);

    // Stage 1 finished: a tick and its summary.
    EXPECT_FALSE(rows[0]->findChild<QLabel*>()->pixmap().isNull());
    EXPECT_TRUE(texts_in(rows[0]).contains(working.rail_summary(1)));
    // Stage 2 finished but skipped: its number in a grey ring.
    EXPECT_TRUE(texts_in(rows[1]).contains("2"));
    EXPECT_TRUE(texts_in(rows[1]).contains("Not needed here"));
    EXPECT_TRUE(rows[1]->findChild<QLabel*>()->styleSheet().contains(BG_PANEL));
    // Stage 4 current, though skipped: gold, "You are here".
    EXPECT_TRUE(rows[3]->styleSheet().contains(GOLD_TINT));
    EXPECT_TRUE(texts_in(rows[3]).contains("You are here"));
    // Being current outranks being skipped, so the row must not carry both notes.
    EXPECT_FALSE(texts_in(rows[3]).contains("Not needed here"));
    // Ahead: the number and the title alone.
    EXPECT_EQ(texts_in(rows[6]), (QStringList{"7", working.title(7)}));
    // Every index but 3, the current row: just one row may have the gold ground.
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8, 9}) {
        EXPECT_FALSE(rows[i]->styleSheet().contains(GOLD_TINT)) << i;
    }

    int selected = 0;
    QObject::connect(&rail, &StepRail::stepSelected, [&](int n) { selected = n; });
    click(rows[2]);
    EXPECT_EQ(selected, 3);
}

TEST_F(RailsTest, StepRailEmptyAndSummaryless)
{
    StepRail rail;
    // With no stages the counter is blank, not "0 of 0 done".
    rail.rebuild(Working(), 0);
    EXPECT_EQ(rail.counter->text(), QString());
    EXPECT_TRUE(widgets_of(rail.list_box).isEmpty());

    // A finished stage with no lines has no summary: its title stands alone.
    stability::Json stages = stability::Json::array();
    stages.push_back(core_test::stage_record(1, "other", stability::Json::array()));
    stages.push_back(core_test::stage_record(2, "other", stability::Json::array()));
    const Working bare("P-TEST", stability::Json::object(), core_test::results_of(stages));
    ASSERT_EQ(bare.rail_summary(1), QString());
    rail.rebuild(bare, 2);
    const QList<QWidget*> rows = widgets_of(rail.list_box);
    ASSERT_EQ(rows.size(), 2);
    // The exact list also shows that the finished row's mark adds no text and that no empty
    // summary line is left in words.
    EXPECT_EQ(texts_in(rows[0]), QStringList{bare.title(1)});
    // Current beyond the stages counts them all done.
    rail.rebuild(bare, 7);
    // Stage 7 would give 7 - 1 = 6 done, so the count is held at the two stages there are.
    EXPECT_EQ(rail.counter->text(), QString("2 of 2 done"));
}

TEST_F(RailsTest, TallyAssemblesTheAnswer)
{
    TallyPanel tally;
    tally.rebuild(working, 3);
    const QList<QWidget*> items = widgets_of(tally.box);
    // Ten stages with a rule between each pair.
    ASSERT_EQ(items.size(), 19);
    for (int i = 1; i < items.size(); i += 2) {
        EXPECT_EQ(items[i]->maximumHeight(), 1) << i;
    }
    const QWidget* entry3 = items[4];
    EXPECT_TRUE(entry3->styleSheet().contains(GOLD_TINT));
    EXPECT_FALSE(items[0]->styleSheet().contains(GOLD_TINT));
    // Placeholders from stage 4 on: a bullet, the title and a grey bar.
    EXPECT_EQ(texts_in(items[6]), (QStringList{"4", working.title(4)}));
    // The headline figure of stage 3.
    const QStringList third = texts_in(entry3);
    // front() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(working.headlines(3).empty());
    const ShownResult shown = working.show_result(working.headlines(3).front());
    ASSERT_TRUE(shown.figure.has_value());
    // The label is compared whole. Trimming removes the space that would be left at the end when
    // the result has no unit.
    EXPECT_TRUE(third.contains((*shown.figure + " " + shown.unit).trimmed())) << third.join(" | ").toStdString();

    // A skipped current stage never takes the gold ground.
    tally.rebuild(working, 4);
    // Item 6 is stage 4, from 2 * (4 - 1).
    EXPECT_FALSE(widgets_of(tally.box)[6]->styleSheet().contains(GOLD_TINT));
    EXPECT_EQ(tally.working().count(), 10);
}

TEST_F(RailsTest, TallyHydrostaticsAndMoments)
{
    const auto grid = working.hydrostatics_grid();
    ASSERT_TRUE(grid && grid->draught);
    TallyPanel tally;
    // The heading must read the same while stage 2 is current, soon after it, and at the last
    // stage.
    for (int current : {2, 5, 10}) {
        tally.rebuild(working, current);
        // Item 2 is stage 2's entry. Its first text is the mark's, so the heading is at 1; value()
        // gives an empty string if it is absent, which fails the comparison without a bad index.
        const QStringList second = texts_in(widgets_of(tally.box)[2]);
        EXPECT_EQ(second.value(1), QStringLiteral("Hydrostatics at %1 m").arg(*grid->draught)) << current;
    }
    tally.rebuild(working, 5);
    const QWidget* moments = widgets_of(tally.box)[8];
    const QStringList cells = texts_in(moments);
    EXPECT_TRUE(cells.contains("Item"));
    EXPECT_TRUE(cells.contains("m foap"));
    EXPECT_TRUE(cells.contains("Final"));
    const auto table = working.moments_table();
    ASSERT_TRUE(table.has_value());
    // Without this flag the loop would pass on a table that shows no negative figure at all.
    bool red_row = false;
    for (const QLabel* label : moments->findChildren<QLabel*>()) {
        // Cells give the bare figure, without the unit after it.
        EXPECT_FALSE(label->text().endsWith(" tm")) << label->text().toStdString();
        if (label->text().startsWith("-")) {
            EXPECT_TRUE(label->styleSheet().contains(RED)) << label->text().toStdString();
            red_row = true;
        }
    }
    EXPECT_TRUE(red_row);

    // Moments about the keel keep no table: the entry carries the stage's
    // total, as its rail line does.
    using stability::Json;
    // The figures agree: 12000.0 x 7.600 = 91200.0, the cargo adds 300.0 x 2.10 = 630.0, and the
    // sum is 91830.0. The record writes the unit as "t m", while the panel and the rail show "tm".
    const Working keel(QStringLiteral("P-KG-MOMENTS"), Json::object(),
                       core_test::results_of(Json::array({core_test::stage_record(
                           1, "moments",
                           Json::array({Json::array({"Initial", "12000.0 x 7.600", "91200.0 t m"}),
                                        Json::array({"  cargo", "+300.0 x 2.10", "+630.0 t m"}),
                                        Json::array({"Known weight", "", "12300.0 t"}),
                                        Json::array({"Known moment", "", "91830.0 t m"})}))})));
    ASSERT_EQ(keel.rail_summary(1), QStringLiteral("91830.0 tm"));
    tally.rebuild(keel, 1);
    const QStringList about_keel = texts_in(widgets_of(tally.box)[0]);
    EXPECT_TRUE(about_keel.contains(QStringLiteral("91830.0 tm"))) << about_keel.join(" | ").toStdString();
}

TEST_F(RailsTest, TallyOfTheEmptyWorking)
{
    TallyPanel tally;
    tally.rebuild(Working(), 0);
    EXPECT_TRUE(widgets_of(tally.box).isEmpty());
}

TEST_F(RailsTest, NavigationBarAtTheEnds)
{
    NavBar nav;
    nav.rebuild(working, 1);
    EXPECT_EQ(nav.counter->text(), QString("Step 1 of 10"));
    EXPECT_FALSE(nav.back->isEnabled());
    EXPECT_EQ(nav.back->text(), QString("Back"));
    EXPECT_TRUE(nav.next->isEnabled());
    // Stage 2 is skipped in this working and is still named, so the bar moves through skipped
    // stages and does not jump them.
    EXPECT_EQ(nav.next->text(), "Next    " + working.title(2));
    // count() includes spacers, so this also shows that the row holds segments alone.
    EXPECT_EQ(nav.segments_row->count(), 10);

    nav.rebuild(working, 10);
    EXPECT_FALSE(nav.next->isEnabled());
    EXPECT_EQ(nav.next->text(), QString("Next"));
    EXPECT_TRUE(nav.back->isEnabled());
    EXPECT_EQ(nav.back->text(), "Back    " + working.title(9));

    nav.rebuild(working, 4);
    const QList<QWidget*> segments = widgets_of(nav.segments_row);
    ASSERT_EQ(segments.size(), 10);
    // At stage 4 the segment before is teal, the current one gold even though it is skipped, and
    // the one after it plain.
    EXPECT_TRUE(segments[2]->styleSheet().contains(TEAL));
    EXPECT_TRUE(segments[3]->styleSheet().contains(GOLD));
    EXPECT_TRUE(segments[4]->styleSheet().contains(BORDER));

    // Called on a bar already filled for stage 4, so the old segments and the stage titles on both
    // buttons have to be cleared away.
    nav.set_disabled("Not built yet");
    EXPECT_EQ(nav.counter->text(), QString("Not built yet"));
    EXPECT_EQ(nav.segments_row->count(), 0);
    EXPECT_FALSE(nav.back->isEnabled());
    EXPECT_FALSE(nav.next->isEnabled());
    EXPECT_EQ(nav.back->text(), QString("Back"));
    EXPECT_EQ(nav.next->text(), QString("Next"));
}

}  // namespace
