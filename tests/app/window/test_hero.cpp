// The hero column built offscreen from the recorded final-draughts example
// (ten stages, 2 and 4 skipped, the moments table at stage 5) and from small
// hand-made stages, and the diagram box driven with a counting drawing.
#include "app/fixtures/core_fixture.h"
#include "app/fixtures/application.h"

#include "app/content/plans.h"
#include "app/window/diagram_box.h"
#include "app/window/hero.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using namespace app;
using stability::Json;

/// Runs the event loop for `ms` milliseconds.
void wait_ms(int ms)
{
    // The nested loop keeps delivering timers, layout requests and paints while the test waits,
    // which a plain sleep would not. The timer's receiver is the loop itself, so the quit reaches
    // this loop and no outer one.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/// The kinds of the column's cards, in order, looking one level into rows.
QStringList card_kinds(const HeroView& hero)
{
    // Cards are recognised by their dynamic "card" property. A layout item without a widget, such
    // as a spacer, reaches `take` as null and is passed over, as is a widget without the property.
    // Cards nested inside another card, like the sketch or the input tiles, are not listed;
    // `card_of` finds those.
    QStringList kinds;
    const auto take = [&kinds](QWidget* widget) {
        const QVariant kind = widget ? widget->property("card") : QVariant();
        if (kind.isValid()) {
            kinds.push_back(kind.toString());
        }
    };
    QLayout* column = hero.column();
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        if (item->widget()) {
            take(item->widget());
        } else if (QLayout* inner = item->layout()) {
            for (int j = 0; j < inner->count(); ++j) {
                take(inner->itemAt(j)->widget());
            }
        }
    }
    return kinds;
}

// Searches the whole body at any depth, unlike `card_kinds`, and returns the first card of that
// kind, or null when there is none. The pointer belongs to the view and should be fetched again
// after each `show_stage`.
QWidget* card_of(const HeroView& hero, const QString& kind)
{
    for (QWidget* widget : hero.body()->findChildren<QWidget*>()) {
        if (widget->property("card").toString() == kind) {
            return widget;
        }
    }
    return nullptr;
}

// Collects label texts at any depth in the order of the widget tree, which some tests below rely
// on when they compare neighbours or whole lists. Empty labels are left out, so a blank label does
// not change a count.
QStringList texts_in(const QWidget* widget)
{
    QStringList out;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            out.push_back(label->text());
        }
    }
    return out;
}

// Gives each test its own ten-stage working and its own view. The view starts unshown; tests that
// depend on visibility or on settled geometry call `show()` themselves.
class HeroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_app::application();
        trim = Working(QStringLiteral("P-TRIM-LCB"), Json::object(), core_test::trim_results());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use stage
        // numbers up to 10 without checking the count again.
        ASSERT_EQ(trim.count(), 10);
        hero.resize(900, 700);
    }
    // The application exists before any widget member is made.
    struct ApplicationFirst {
        // Members are constructed in declaration order and before SetUp runs, so the call in SetUp
        // comes too late for `hero`: a QWidget needs an existing QApplication. This member has to
        // stay declared above `hero`.
        ApplicationFirst() { test_app::application(); }
    } application_first;
    Working trim;
    HeroView hero;
};

TEST_F(HeroTest, StepOneHasThePlanAboveTheMastheadAndTheCommonErrorsAfterTheDrawing)
{
    hero.show_stage(trim, 1);
    const QStringList kinds = card_kinds(hero);
    // Guards the indexing below: the plan, the masthead, the common errors and the print strip
    // make four cards even when the step has no drawing.
    ASSERT_GE(kinds.size(), 4);
    EXPECT_EQ(kinds[0], "plan");
    EXPECT_EQ(kinds[1], "masthead");
    EXPECT_EQ(kinds.last(), "print");
    const qsizetype errors = kinds.indexOf("errors");
    ASSERT_NE(errors, -1) << kinds.join(",").toStdString();
    const qsizetype drawing = kinds.indexOf("diagram");
    // The drawing is optional here, so its place and its timer are checked only when the card
    // exists. The view has not been shown, so the timer is expected to run from `show_stage`
    // alone.
    if (drawing != -1) {
        EXPECT_LT(drawing, errors);
        ASSERT_NE(hero.diagram_box(), nullptr);
        EXPECT_TRUE(hero.diagram_box()->timer()->isActive()) << "step 1 plays its drawing";
    }
    EXPECT_TRUE(texts_in(&hero).contains("STEP 1 OF 10"));
}

TEST_F(HeroTest, LaterStepsHaveNeitherPlanNorCommonErrorsAndShowTheFinishedDrawing)
{
    hero.show_stage(trim, 7);
    const QStringList kinds = card_kinds(hero);
    EXPECT_FALSE(kinds.contains("plan"));
    EXPECT_FALSE(kinds.contains("errors"));
    EXPECT_EQ(kinds.first(), "masthead");
    // `mid(1, 3)` takes the three cards straight after the masthead, so this fixes their order and
    // that nothing stands between them. Cards after them are left open.
    EXPECT_EQ(kinds.mid(1, 3), (QStringList{"formula", "written", "result"}));
    if (DiagramBox* box = hero.diagram_box()) {
        EXPECT_FALSE(box->timer()->isActive());
        // A finished drawing stands on its last frame with the timer stopped, so it was drawn
        // complete and not left part way through a run.
        EXPECT_EQ(box->frame(), DiagramBox::FRAMES);
    }
}

TEST_F(HeroTest, SkippedStageShowsOnlyTheSkippedCardAmongTheStageCards)
{
    ASSERT_TRUE(trim.is_skipped(2));
    hero.show_stage(trim, 2);
    const QStringList kinds = card_kinds(hero);
    EXPECT_EQ(kinds[0], "masthead");
    EXPECT_EQ(kinds[1], "skipped");
    // The list includes "note": a skipped stage's notes are expected inside the skipped card
    // itself, as the loop over `trim.notes(2)` below checks, and not as a card of their own.
    for (const char* absent : {"formula", "inputs", "moments", "written", "result", "lookup", "note"}) {
        EXPECT_FALSE(kinds.contains(absent)) << absent;
    }
    EXPECT_EQ(kinds.last(), "print");
    const QStringList texts = texts_in(card_of(hero, "skipped"));
    EXPECT_TRUE(texts.contains(trim.skipped_text(2)));
    for (const QString& note : trim.notes(2)) {
        EXPECT_TRUE(texts.contains(note)) << note.toStdString();
    }
    EXPECT_TRUE(texts.contains(
        "It stays in the rail so the method reads in full. Nothing has been left out of the answer."));
}

// The moments table takes the place of both the input tiles and the written-out lines; the result
// card stays beside it.
TEST_F(HeroTest, TheMomentsStageShowsTheTableAndTheResultCardAlone)
{
    hero.show_stage(trim, 5);
    const QStringList kinds = card_kinds(hero);
    EXPECT_TRUE(kinds.contains("moments"));
    EXPECT_TRUE(kinds.contains("result"));
    EXPECT_FALSE(kinds.contains("written"));
    EXPECT_FALSE(kinds.contains("inputs"));
    const QStringList texts = texts_in(card_of(hero, "moments"));
    EXPECT_TRUE(texts.contains("Final"));
    EXPECT_TRUE(texts.contains("M FOAP"));
}

TEST_F(HeroTest, AStageWithATableOfItsOwnKeepsItsWrittenOutLines)
{
    // Stage 5 recorded the moments table; a later stage that sets a table of
    // its own must not be shown stage 5's weights.
    Json results = core_test::trim_results();
    // The array counts from zero, so index 6 is stage 7, the one shown below. The table has a
    // `rows` key but no rows, so having a table is not by itself enough to bring up the moments
    // card. The change is made on a local copy, and the fixture's `trim` keeps its own results.
    results["_working"][6]["table"] = Json::object({{"rows", Json::array()}});
    const Working working(QStringLiteral("P-TRIM-LCB"), Json::object(), results);
    hero.show_stage(working, 7);
    const QStringList kinds = card_kinds(hero);
    EXPECT_FALSE(kinds.contains("moments"));
    EXPECT_TRUE(kinds.contains("written"));
}

TEST_F(HeroTest, ResultFiguresAre30PixelsAloneAnd22AmongSeveral)
{
    // Result figures are told from the card's other labels by the gold colour in their style
    // sheet. The card is looked up on each call because `show_stage` changes what is on screen
    // between the two uses.
    const auto gold_sizes = [this]() {
        QList<int> sizes;
        for (const QLabel* label : card_of(hero, "result")->findChildren<QLabel*>()) {
            if (label->styleSheet().contains(GOLD)) {
                sizes.push_back(label->font().pixelSize());
            }
        }
        return sizes;
    };
    // The two size checks depend on stage 7 having one headline and stage 10 several. These
    // assertions stop the test if the recorded example changes, before a size is compared under
    // the wrong assumption.
    ASSERT_EQ(trim.headlines(7).size(), 1u);
    hero.show_stage(trim, 7);
    EXPECT_EQ(gold_sizes(), QList<int>{30});

    ASSERT_GT(trim.headlines(10).size(), 1u);
    hero.show_stage(trim, 10);
    const QList<int> several = gold_sizes();
    // The card shows at most three figures however many headlines the stage has. The template
    // argument is spelled out because the vector's size is unsigned while the list's is a
    // `qsizetype`.
    EXPECT_EQ(several.size(), std::min<qsizetype>(3, trim.headlines(10).size()));
    for (int size : several) {
        EXPECT_EQ(size, 22);
    }
}

// A result in words names what it is of; a figure alone is named by the
// step's title above it.
TEST_F(HeroTest, AResultInWordsIsNamed)
{
    // Both lines end in the same word, so the word alone could not tell which one is the result.
    // The labels are indented by two spaces, which must be gone when the subject is shown.
    const Working sketch(QStringLiteral("P-TEST"), Json::object(),
                         core_test::results_of(Json::array({core_test::stage_record(
                             1, "table",
                             Json::array({Json::array({"  Maximum GZ", "", "increased"}),
                                          Json::array({"  Dynamical stability", "", "increased"})}))})));
    hero.show_stage(sketch, 1);
    // The whole list is compared, so the card holds the heading, one subject and one result and no
    // other text: the last line is the headline and "Maximum GZ" does not appear.
    EXPECT_EQ(texts_in(card_of(hero, "result")),
              (QStringList{"RESULT OF THIS STEP", "Dynamical stability", "increased"}));
    ASSERT_EQ(trim.headlines(7).size(), 1u);
    hero.show_stage(trim, 7);
    // For a figure the subject is worked out from the headline's label with the same helpers and
    // must be absent, since the step's title already names it.
    EXPECT_FALSE(texts_in(card_of(hero, "result")).contains(label_subject(trim.label_text(trim.headlines(7).front()))));
}

TEST_F(HeroTest, LeavingStepOneMidAnimationStopsItAndReturningReplays)
{
    hero.show();
    hero.show_stage(trim, 1);
    // A QPointer turns null when its object is deleted. The view may therefore either destroy the
    // first box or keep it on a stopped page, and the check after leaving accepts both.
    QPointer<DiagramBox> first = hero.diagram_box();
    ASSERT_TRUE(first) << "the recorded example's first step has no drawing";
    ASSERT_TRUE(first->timer()->isActive());
    hero.show_stage(trim, 2);
    EXPECT_TRUE(!first || !first->timer()->isActive());
    // Stage 2 is skipped but still has a drawing, and that one stands still: playing belongs to
    // step 1, not to any step that is newly shown.
    ASSERT_NE(hero.diagram_box(), nullptr);
    EXPECT_FALSE(hero.diagram_box()->timer()->isActive());
    hero.show_stage(trim, 1);
    ASSERT_NE(hero.diagram_box(), nullptr);
    EXPECT_TRUE(hero.diagram_box()->timer()->isActive());
    // A frame below the last shows that the drawing has started over. A box that had kept its
    // finished picture would stand at `FRAMES`.
    EXPECT_LT(hero.diagram_box()->frame(), DiagramBox::FRAMES);
    hero.hide();
}

TEST_F(HeroTest, APositionWithoutAStageShowsTheMissingStageCard)
{
    // 11 is one past the last of the ten stages. The list is compared whole, so neither a masthead
    // nor a print strip accompanies the missing-stage card.
    hero.show_stage(trim, 11);
    EXPECT_EQ(card_kinds(hero), QStringList{"missing"});
    const QStringList texts = texts_in(&hero);
    EXPECT_TRUE(texts.contains("This step is not in the working"));
    EXPECT_TRUE(texts.contains("The engine returned no stage 11 for this problem."));
}

TEST_F(HeroTest, ShowMessageReplacesTheColumn)
{
    // A stage is shown first so that there are cards to replace; comparing the full list then
    // proves that none of them stays in the column.
    hero.show_stage(trim, 3);
    hero.show_message("P-X is not built yet", "Body words.", QString("Detail words."));
    EXPECT_EQ(card_kinds(hero), QStringList{"message"});
    const QStringList texts = texts_in(&hero);
    EXPECT_TRUE(texts.contains("P-X is not built yet"));
    EXPECT_TRUE(texts.contains("Body words."));
    EXPECT_TRUE(texts.contains("Detail words."));
}

TEST_F(HeroTest, OneFigureForTwoTermsGivesOneInputTile)
{
    const Json stages = Json::array(
        {core_test::stage_record(1, "custom", Json::array({Json::array({"X = A + B", "2.000 + 2.000", "4.000 m"})}))});
    const Working working(QStringLiteral("P-TEST"), Json::object(), core_test::results_of(stages));
    const std::vector<LineRec> heads = working.headlines(1);
    ASSERT_EQ(heads.size(), 1u);
    // The working itself still yields two input cards, one for A and one for B, both 2.000. This
    // assertion places the merging in the view: two cards go in and one tile comes out.
    ASSERT_EQ(working.input_cards(1, heads[0]).size(), 2u);
    hero.show_stage(working, 1);
    int tiles = 0;
    // Input tiles sit inside the formula card, so they are counted through its descendants;
    // `card_kinds` does not reach that deep.
    for (const QWidget* widget : card_of(hero, "formula")->findChildren<QWidget*>()) {
        tiles += widget->property("card").toString() == "input" ? 1 : 0;
    }
    EXPECT_EQ(tiles, 1);
}

// A written-out line is its subject, "=", its working and, when the engine
// gave one, "=" and the result: a working that is itself the figure
// ("Draughts = F 6.657 A 7.857") ends there.
TEST_F(HeroTest, AWrittenOutLineWithoutAResultEndsOnItsWorking)
{
    const Json stages = Json::array({core_test::stage_record(
        1, "custom",
        Json::array({Json::array({"Draughts", "F 6.657  A 7.857", ""}),
                     Json::array({"Change of displacement", "15174.2 - 14109.5", "1064.7 t (ballast to load)"})}))});
    const Working working(QStringLiteral("P-TEST"), Json::object(), core_test::results_of(stages));
    hero.show_stage(working, 1);
    const QWidget* written = card_of(hero, "written");
    ASSERT_NE(written, nullptr);
    const QStringList texts = texts_in(written);
    // "Draughts" needs one sign, between subject and working. "Change of displacement" needs two,
    // the second before its result. That makes 1 + 2 = 3; a fourth would be a sign with nothing
    // after it.
    EXPECT_EQ(texts.count(QStringLiteral("=")), 3) << texts.join(" | ").toStdString();
    ASSERT_TRUE(texts.contains(QStringLiteral("F 6.657  A 7.857"))) << texts.join(" | ").toStdString();
    // `texts_in` keeps tree order, so the next line's subject coming directly after the working
    // shows that no sign or result stands between them.
    EXPECT_EQ(texts.indexOf(QStringLiteral("Change of displacement")),
              texts.indexOf(QStringLiteral("F 6.657  A 7.857")) + 1)
        << "nothing follows the figure on its own line: " << texts.join(" | ").toStdString();
}

TEST_F(HeroTest, TheFormulaCardSetsAFormulaLargeAndSaysAStepWithoutOneInWords)
{
    const QString theory_reason = plans::why_for(QStringLiteral("theory"));
    // With an empty reason the "theory" case would fall through to the branch that expects no
    // sentence, and so would no longer test what its name says.
    ASSERT_FALSE(theory_reason.isEmpty());
    const QString rules = QStringLiteral(
        "phi0 not more than 16 degrees or 0.8 x the deck edge immersion angle, whichever is the less");
    // Each row pairs a step key and formula with the expected eyebrow, text and pixel size. Size
    // 24 marks a text set as a formula and 15 one set as body text. The last row's 0 is not
    // compared, because that case leaves the loop early.
    const struct {
        const char* what;
        const char* key;
        QString formula;
        const char* eyebrow;
        QString shown;  // the text under the eyebrow; empty: no sentence at all
        int size;
    } cases[] = {
        {"a formula with a sign of equality", "custom", QStringLiteral("GM = KM - KG"), "FORMULA",
         QStringLiteral("GM = KM - KG"), 24},
        {"eight words and no sign are still a formula", "custom",
         QStringLiteral("where lw1 crosses the GZ curve at phi0"), "FORMULA",
         QStringLiteral("where lw1 crosses the GZ curve at phi0"), 24},
        {"a sentence of rules is body text", "verdict", rules, "WHAT THIS STEP IS", humanise(rules), 15},
        {"a comparison is a formula however long", "custom",
         QStringLiteral("phi0 \u2264 16 degrees or 0.8 x the deck edge immersion angle, whichever is the less"),
         "FORMULA", QString(), 24},
        {"no formula: the reason for its kind of step", "theory", QString(), "WHAT THIS STEP IS", theory_reason, 15},
        {"no formula and no reason: nothing said", "no_such_key", QString(), "WHAT THIS STEP IS", QString(), 0},
    };
    for (const auto& c : cases) {
        Json record = core_test::stage_record(1, c.key, Json::array({Json::array({"X", "", "4.000 m"})}));
        // The formula is set on the finished record, so each case changes just the key and the
        // formula while the one computed line stays the same.
        record["formula"] = c.formula.toStdString();
        const Working working(QStringLiteral("P-TEST"), Json::object(), core_test::results_of(Json::array({record})));
        hero.show_stage(working, 1);
        const QWidget* card = card_of(hero, "formula");
        ASSERT_NE(card, nullptr) << c.what;
        const QStringList texts = texts_in(card);
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.eyebrow))) << c.what << ": " << texts.join(" | ").toStdString();
        EXPECT_FALSE(texts.join(QLatin1Char(' ')).contains(QStringLiteral("No formula"))) << c.what;
        // An empty `shown` has two outcomes. With a formula, as in the comparison case, the
        // expected text is the humanised formula; with no formula either, nothing is expected and
        // the eyebrow must be the card's one non-empty label.
        const QString shown = c.shown.isEmpty() ? humanise(c.formula) : c.shown;
        if (shown.isEmpty()) {
            EXPECT_EQ(texts.size(), 1) << c.what << ": " << texts.join(" | ").toStdString();
            continue;
        }
        const auto labels = card->findChildren<QLabel*>();
        // The label is found by its exact text, so a wrong wording fails at the assertion below
        // before any font size is read.
        const auto label = std::find_if(labels.begin(), labels.end(), [&](const QLabel* l) { return l->text() == shown; });
        ASSERT_NE(label, labels.end()) << c.what;
        EXPECT_EQ((*label)->font().pixelSize(), c.size) << c.what;
    }
}

TEST_F(HeroTest, TranscriptHeightFollowsItsLinesWithinLimits)
{
    // Builds one table read whose `steps` array holds the given number of lines. The other keys
    // are the same for each case, so a difference in height comes from the number of lines.
    const auto read = [](int lines) {
        Json steps = Json::array();
        for (int i = 0; i < lines; ++i) {
            steps.push_back("line " + std::to_string(i));
        }
        return Json::object({{"purpose", "entered on draught"},
                             {"table", "shipA_hydrostatics"},
                             {"water", "salt water"},
                             {"entered_on", "draught_m"},
                             {"entry_value", 9.0},
                             {"on_printed_row", true},
                             {"fraction", nullptr},
                             {"lower_row", nullptr},
                             {"upper_row", nullptr},
                             {"conversion", Json::array()},
                             {"read", Json::object()},
                             {"steps", steps},
                             {"warnings", Json::array()}});
    };
    const struct {
        int lines;
        // The heights fit 30 pixels plus 15 for each line, held between 45 and 230: three lines
        // give 30 + 45 = 75, no lines would give 30 and are raised to 45, and twenty would give
        // 330 and are cut to 230.
        int height;
    } cases[] = {{0, 45}, {1, 45}, {3, 75}, {20, 230}};
    for (const auto& c : cases) {
        Json record = core_test::stage_record(1, "custom", Json::array({Json::array({"X", "", "1.000 m"})}));
        record["table_reads"] = Json::array({read(c.lines)});
        const Working working(QStringLiteral("P-TEST"), Json::object(),
                              core_test::results_of(Json::array({record})));
        hero.show_stage(working, 1);
        QWidget* lookup = card_of(hero, "lookup");
        ASSERT_NE(lookup, nullptr) << c.lines;
        QWidget* scroll = lookup->findChild<QWidget*>("TranscriptScroll");
        ASSERT_NE(scroll, nullptr);
        // The minimum height is read because the view is not shown in this test, so the actual
        // height need not have been settled by a layout pass.
        EXPECT_EQ(scroll->minimumHeight(), c.height) << c.lines << " lines";
    }
}

TEST_F(HeroTest, CardsRearrangeToTheColumnsWidthAndBack)
{
    // Step 7 has a sketch beside its formula, and a written-out line beside
    // its result card. (Whether the narrowest arrangement fits 480 px depends
    // on the program's own fonts; the window's tests check that with them.)
    hero.show();
    hero.show_stage(trim, 7);
    const auto at = [this](int width) {
        hero.resize(width, 700);
        // A resize posts layout requests, and handling them can post more for nested layouts. A
        // few turns let the geometry settle before it is measured.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    };
    const auto subject_and_sum = [this]() {
        // The written-out card's subject (demibold) and substitution (regular).
        QWidget* written = card_of(hero, "written");
        const QLabel* subject = nullptr;
        const QLabel* sum = nullptr;
        for (const QLabel* label : written->findChildren<QLabel*>()) {
            // The substitution is known by its text, while the subject is known by its font, 17
            // pixels and demibold. Either pointer stays null when no label matches, and the caller
            // asserts on both before using them.
            if (label->text() == trim.expression_text(trim.computed_lines(7).front())) {
                sum = label;
            } else if (label->font().pixelSize() == 17 && label->font().weight() == QFont::DemiBold) {
                subject = label;
            }
        }
        return std::make_pair(subject, sum);
    };
    struct Case {
        int width;
        HeroView::Flow flow;
    };
    // The wide case comes twice so that the return from narrow is tested too, with the same
    // expectations as at the start.
    for (const Case& c : {Case{1400, HeroView::Flow::Wide}, Case{480, HeroView::Flow::Narrow},
                          Case{1400, HeroView::Flow::Wide}}) {
        at(c.width);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(hero.flow(), c.flow);
        if (c.flow == HeroView::Flow::Wide) {
            // In the wide arrangement the column must fit the viewport, so nothing needs scrolling
            // sideways. The narrow width is left out because the fit there depends on the fonts.
            EXPECT_LE(hero.body()->minimumSizeHint().width(), hero.viewport()->width());
        }
        const QRect written = card_of(hero, "written")->geometry();
        const QRect result = card_of(hero, "result")->geometry();
        QWidget* sketch = card_of(hero, "sketch");
        ASSERT_NE(sketch, nullptr);
        // The sketch's parent is the formula card. `sketch->x()` and `sketch->y()` below are
        // therefore measured within that card, and `x` can be compared with half the card's width.
        const QRect formula = sketch->parentWidget()->geometry();
        const auto [subject, sum] = subject_and_sum();
        ASSERT_TRUE(subject && sum);
        // Subject and substitution may have different parents, so both positions are mapped into
        // the body before they are compared.
        const QPoint subject_at = subject->mapTo(hero.body(), QPoint(0, 0));
        const QPoint sum_at = sum->mapTo(hero.body(), QPoint(0, 0));
        if (c.flow == HeroView::Flow::Wide) {
            // Wide means side by side: the result right of the written-out card, the sketch in the
            // right half of the formula card, and the substitution right of its subject. In the
            // narrow branch each of these goes below its neighbour instead.
            EXPECT_GT(result.left(), written.right());
            EXPECT_GT(sketch->x(), formula.width() / 2);
            EXPECT_GT(sum_at.x(), subject_at.x() + subject->width());
        } else {
            EXPECT_GT(result.top(), written.bottom());
            EXPECT_GT(sketch->y(), 100);
            EXPECT_GE(sum_at.y(), subject_at.y() + subject->height());
        }
    }
}

TEST_F(HeroTest, AKeptStepMeetsTheRoomAsItIsWhenShownAgain)
{
    // Step 7 is built wide, left, the view narrowed on step 8, and step 7
    // shown again from its kept page: it must come back narrow, and wide
    // again once the room is back.
    hero.show();
    const auto at = [this](int width) {
        hero.resize(width, 700);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    };
    at(1400);
    hero.show_stage(trim, 7);
    ASSERT_EQ(hero.flow(), HeroView::Flow::Wide);
    hero.show_stage(trim, 8);
    at(480);
    hero.show_stage(trim, 7);
    // `flow()` could be read at once, but the geometry compared below needs the layout passes that
    // these turns run.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(hero.flow(), HeroView::Flow::Narrow);
    EXPECT_GT(card_of(hero, "result")->geometry().top(), card_of(hero, "written")->geometry().bottom());
    hero.show_stage(trim, 8);
    at(1400);
    hero.show_stage(trim, 7);
    // No events are processed after `show_stage` here, so the kept page must take on the wide
    // arrangement during the call itself.
    EXPECT_EQ(hero.flow(), HeroView::Flow::Wide);
}

TEST_F(HeroTest, MoreBelowShowsOnlyWithMoreThan12PixelsToScroll)
{
    // The view is made low enough for step 1 to overflow it, and shown below because `isVisible()`
    // is false for a child of a hidden window.
    hero.resize(700, 300);
    hero.show();
    hero.show_stage(trim, 1);
    QScrollBar* bar = hero.verticalScrollBar();
    // The layout settles over a few event-loop turns; a busy machine needs more of them.
    for (int waited = 0; waited < 2000 && bar->maximum() <= 20; waited += 20) {
        wait_ms(20);
    }
    ASSERT_GT(bar->maximum(), 20) << hero.body()->height() << " " << hero.viewport()->height() << " "
                                  << hero.body()->minimumSizeHint().height();
    // Both sides of the limit are tried: with 12 pixels left the hint is hidden, with 13 it shows.
    // The range of more than 20 asserted above keeps both positions above zero.
    bar->setValue(bar->maximum() - 12);
    EXPECT_FALSE(hero.more_below()->isVisible());
    bar->setValue(bar->maximum() - 13);
    EXPECT_TRUE(hero.more_below()->isVisible());
    // It stands in a strip of its own under the view, covering none of the text.
    EXPECT_FALSE(hero.viewport()->geometry().intersects(hero.more_below()->geometry()));
    EXPECT_GE(hero.more_below()->geometry().top(), hero.viewport()->geometry().bottom());
    EXPECT_LE(hero.more_below()->geometry().bottom(), hero.rect().bottom());
    bar->setValue(bar->maximum());
    EXPECT_FALSE(hero.more_below()->isVisible());
    hero.hide();
}

TEST(HeroPrintStrip, NamesTheStepsOfTheWorkingOnScreen)
{
    // The wording depends on both arguments: this problem ends on "the final draughts" while the
    // others end on "the answer". Counts are in words for four and ten and in digits for 14, and a
    // single step becomes "its one step".
    EXPECT_EQ(HeroView::print_strip_text("P-TRIM-LCB", 10),
              "Produces the complete worked answer laid out as an examination script: the question, the given data, "
              "all ten steps with their formulae and substitutions, and the final draughts. Not a screenshot of "
              "this step.");
    EXPECT_EQ(HeroView::print_strip_text("P-SIMPSON", 4),
              "Produces the complete worked answer laid out as an examination script: the question, the given data, "
              "all four steps with their formulae and substitutions, and the answer. Not a screenshot of this "
              "step.");
    EXPECT_TRUE(HeroView::print_strip_text("P-X", 1).contains("its one step with its formulae"));
    EXPECT_TRUE(HeroView::print_strip_text("P-X", 14).contains("all 14 steps"));
}

TEST_F(HeroTest, PrintStripButtonsEmitTheirRequests)
{
    hero.show_stage(trim, 3);
    int prints = 0;
    int exports = 0;
    QObject::connect(&hero, &HeroView::printRequested, [&] { ++prints; });
    QObject::connect(&hero, &HeroView::exportRequested, [&] { ++exports; });
    // Each button in the strip is clicked once. Totals of exactly one print and one export mean
    // that no button sends both requests and that no two send the same one.
    for (QPushButton* button : card_of(hero, "print")->findChildren<QPushButton*>()) {
        button->click();
    }
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(exports, 1);
}

// ---------------------------------------------------------------------------
// Diagram box

const char* const TINY_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="300" viewBox="0 0 520 300"><rect x="1" y="1" width="10" height="10" fill="#000"/></svg>)";

// Drives a `DiagramBox` without a hero view. `seen` records the time passed to each drawing call,
// in order, so a test can tell which frames were drawn and when a run started over.
class DiagramBoxTest : public ::testing::Test {
protected:
    void SetUp() override { test_app::application(); }

    // The drawing captures the fixture to write into `seen`, so a box made from it must not
    // outlive the test. The boxes below are locals of the test body and are gone before the
    // fixture is.
    Drawing counting()
    {
        return Drawing{"Test", "A note", [this](double t) {
                           seen.push_back(t);
                           return std::string(TINY_SVG);
                       }};
    }
    std::vector<double> seen;
};

TEST_F(DiagramBoxTest, AnimatingBoxDraws43FramesFromZeroToOneInAboutOnePointFourSeconds)
{
    DiagramBox box(counting(), true);
    EXPECT_EQ(box.objectName(), "DiagramBox");
    EXPECT_EQ(box.timer()->interval(), 33);
    // The constructor draws the first frame itself, before `show()` and before any timer tick.
    ASSERT_EQ(seen.size(), 1u) << "frame 0 is drawn at once";
    EXPECT_EQ(seen[0], 0.0);
    EXPECT_TRUE(box.timer()->isActive());
    box.show();
    QElapsedTimer clock;
    clock.start();
    // The limit of 5000 ms ends the wait if the timer does not stop by itself; the check after the
    // loop then fails instead of the test hanging.
    while (box.timer()->isActive() && clock.elapsed() < 5000) {
        wait_ms(20);
    }
    EXPECT_FALSE(box.timer()->isActive());
    // After frame 0 there are 42 ticks of 33 ms, 1386 ms in all. The bound is a little lower to
    // allow for timer tolerance and for the clock starting after the timer.
    EXPECT_GE(clock.elapsed(), 1300);
    ASSERT_EQ(seen.size(), 43u);
    for (int i = 0; i <= 42; ++i) {
        // Frame i is drawn at i / 42, so both ends are included: 0 for the first and exactly 1 for
        // the last, which makes 43 drawings for a final frame number of 42.
        EXPECT_DOUBLE_EQ(seen[static_cast<std::size_t>(i)], i / 42.0);
    }
    EXPECT_EQ(box.frame(), 42);
}

TEST_F(DiagramBoxTest, StillBoxDrawsTheFinishedPictureAndPlayRestarts)
{
    DiagramBox box(counting(), false);
    // A still box makes a single drawing at time 1 and does not run through the earlier frames to
    // get there.
    ASSERT_EQ(seen, std::vector<double>{1.0});
    EXPECT_FALSE(box.timer()->isActive());
    box.replay()->click();
    // The click draws frame 0 before it returns; no event loop has run between the click and this
    // check.
    EXPECT_EQ(seen.back(), 0.0);
    EXPECT_TRUE(box.timer()->isActive());
}

TEST_F(DiagramBoxTest, HidingStopsTheTimer)
{
    DiagramBox box(counting(), true);
    box.show();
    ASSERT_TRUE(box.timer()->isActive());
    box.hide();
    EXPECT_FALSE(box.timer()->isActive());
    // Hiding leaves the animation where it was and does not jump to the finished picture.
    EXPECT_LT(box.frame(), 42);
}

TEST_F(DiagramBoxTest, AFailingDrawingHidesTheBoxForGood)
{
    int calls = 0;
    DiagramBox box(Drawing{"Bad", "", [&calls](double t) -> std::string {
                               ++calls;
                               // Frames 0 to 2 succeed, the last of them at 2 / 42, about 0.048.
                               // Frame 3, at about 0.071, throws. That is roughly 99 ms in, well
                               // within the 200 ms wait, so the failure comes from a timer tick
                               // and not from the constructor.
                               if (t > 0.05) {
                                   throw std::runtime_error("broken");
                               }
                               return TINY_SVG;
                           }},
                   true);
    box.show();
    wait_ms(200);
    EXPECT_TRUE(box.failed());
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.timer()->isActive());
    // Once a box has failed, playing it again must not bring it back on screen.
    box.play();
    EXPECT_FALSE(box.isVisible());

    // Text that is not SVG counts as a failure even though nothing is thrown. A still box draws in
    // its constructor, so `failed()` is already true without showing it or running the event loop.
    DiagramBox garbage(Drawing{"Garbage", "", [](double) { return std::string("not svg"); }}, false);
    EXPECT_TRUE(garbage.failed());
}

}  // namespace
