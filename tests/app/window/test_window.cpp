// The guided-steps window built offscreen on the engine's own worked example,
// its slots called directly and its message boxes recorded by the notifier.
#include "app/fixtures/application.h"

#include "app/questions/catalogue.h"
#include "app/content/registry.h"
#include "app/books/table_picker.h"
#include "app/browsers/definitions_view.h"
#include "app/browsers/guide_view.h"
#include "app/questions/chooser.h"
#include "app/questions/upload.h"
#include "app/window/header.h"
#include "app/window/hero.h"
#include "app/kit/notifier.h"
#include "app/window/rails.h"
#include "app/script/script.h"
#include "app/kit/widgets.h"
#include "app/window/window.h"
#include "app/working/book_words.h"

#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

using namespace app;
using stability::Json;

// Drives one guided-steps window per test through moves, problem changes, uploads, exports and
// dialogs, then reads the result back from its labels, chips, title and fields. The fixture routes
// message boxes into a list, so a test can check both what was said and that nothing was. Slots
// that open a dialog block until it closes, so with_modal sets a timer first and acts on the
// dialog from inside its event loop. The types walked come from the solver registry, so a newly
// registered one is covered without a change here. The last test needs no window and checks a
// pattern against the data files.
QStringList labels_in(const QWidget* widget)
{
    QStringList out;
    // The search goes down through all levels of children and takes hidden labels too, so callers
    // look for a text rather than count labels.
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        out.push_back(label->text());
    }
    return out;
}

// Gathers the header's elided labels at any depth, so tests ask whether a chip is present and do
// not depend on its position.
QStringList chip_texts(const HeaderBar* header)
{
    QStringList out;
    for (const ElideLabel* label : header->findChildren<ElideLabel*>()) {
        out.push_back(label->text());
    }
    return out;
}

/// A problem id of the families that the engine does not solve.
QString unregistered_id()
{
    for (const Family& family : FAMILIES()) {
        for (const char* id : family.problem_ids) {
            // The first listed id without a solver wins, so the id handed to the tests can change
            // as solvers are added.
            if (!stability::IMPLEMENTED().count(id)) {
                return QString::fromLatin1(id);
            }
        }
    }
    // Reached when each listed type has a solver; the tests of the not-built screen then still get
    // an id to ask for.
    return QStringLiteral("P-NOT-THERE");
}

/// Runs `action` once the next modal dialog is up, then runs the code that opens it.
void with_modal(const std::function<void(QWidget*)>& action, const std::function<void()>& open)
{
    // The timer lives on this stack frame and its handler holds references to it and to the
    // action, which works because open() returns before the frame ends.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs: an action that spins the event loop itself would
            // otherwise be called a second time on the same dialog.
            poll.stop();
            action(modal);
        }
    });
    poll.start();
    // Blocks in the dialog's own event loop, which is where the timer fires. The action therefore
    // has to close the dialog, or arrange for it to close, for this call to return.
    open();
    // Covers an open() that returned without showing a modal, when the handler has not stopped the
    // timer.
    poll.stop();
}

// Gives each test its own window and message list, so steps, picks and uploads do not carry over
// from one test to the next.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs an application object before the first widget is made, so this precedes the
        // window.
        test_app::application();
        // Set before the window is built, so a message raised during its construction is recorded
        // as well.
        notifier::set_sink([this](const notifier::Message& message) { messages.push_back(message); });
        window = std::make_unique<GuidedStepsWindow>();
    }
    // The sink holds a pointer to this fixture, so it is cleared before the fixture is destroyed.
    // The window goes after that, with the sink already empty.
    void TearDown() override { notifier::set_sink({}); }

    // Reads the labels afresh at each call, so text kept from an earlier call can be compared with
    // the screen after a move.
    QString hero_text() const { return labels_in(window->hero).join("\n"); }

    // Declared before the window and so destroyed after it, since members go in reverse order.
    std::vector<notifier::Message> messages;
    std::unique_ptr<GuidedStepsWindow> window;
};

TEST_F(WindowTest, OpensOnTheWorkedExampleAtStepOne)
{
    EXPECT_EQ(window->working.problem_id(), "P-TRIM-LCB");
    EXPECT_EQ(window->current, 1);
    EXPECT_EQ(window->active_problem, "P-TRIM-LCB");
    EXPECT_EQ(window->windowTitle(), "P-TRIM-LCB");
    EXPECT_EQ(window->question_bar->eyebrow->text(), "THE WORKED EXAMPLE");
    EXPECT_FALSE(window->question_bar->shown_text().isEmpty());
    const QStringList chips = chip_texts(window->header);
    EXPECT_TRUE(chips.contains("MCA-QS Book A")) << chips.join("|").toStdString();
    // The expected chip is taken from the working itself, so the test does not repeat the
    // example's figures.
    EXPECT_TRUE(chips.contains(window->working.ship_and_water())) << chips.join("|").toStdString();
    EXPECT_GE(window->minimumWidth(), 1200);
    EXPECT_GE(window->minimumHeight(), 700);
    EXPECT_EQ(window->centralWidget()->objectName(), "Root");
}

TEST_F(WindowTest, StartUpMovesToStepSeven)
{
    window->go_to(7);
    EXPECT_EQ(window->current, 7);
    EXPECT_EQ(window->nav->counter->text(), "Step 7 of 10");
    EXPECT_TRUE(hero_text().contains("STEP 7 OF 10"));
}

TEST_F(WindowTest, NextBackAndTheRailWalkEveryStageAndStopAtTheEnds)
{
    const int count = window->working.count();
    ASSERT_GE(count, 2);
    // With 10 steps this presses next nine times, for steps 2 to 10; the press after the loop has
    // to leave the window at 10.
    for (int n = 2; n <= count; ++n) {
        window->go_next();
        EXPECT_EQ(window->current, n);
        EXPECT_EQ(window->nav->counter->text(), QString("Step %1 of %2").arg(n).arg(count));
    }
    window->go_next();
    EXPECT_EQ(window->current, count);
    for (int n = count - 1; n >= 1; --n) {
        window->go_back();
        EXPECT_EQ(window->current, n);
    }
    window->go_back();
    EXPECT_EQ(window->current, 1);
    // Both numbers lie just outside 1 to count, and such a move is ignored rather than brought to
    // the nearest step.
    window->go_to(0);
    window->go_to(count + 1);
    EXPECT_EQ(window->current, 1);
    // Going down from the last step makes the first signal a jump from step 1 to the end, which
    // the next and back walks above do not try.
    for (int n = count; n >= 1; --n) {
        emit window->step_rail->stepSelected(n);
        EXPECT_EQ(window->current, n);
        EXPECT_TRUE(hero_text().contains(QString("STEP %1 OF %2").arg(n).arg(count)));
    }
}

TEST_F(WindowTest, ATypeWithoutASolverShowsTheNotBuiltScreenAndIgnoresMoves)
{
    // Leaves step 1 first, so the checks for step 4 further down can tell a kept step from a reset
    // one.
    window->go_to(4);
    const QString id = unregistered_id();
    window->choose_problem(id);
    EXPECT_EQ(window->active_problem, id);
    // The active problem changes while the working stays with the last type solved; that is what
    // lets its tile bring it back.
    EXPECT_EQ(window->working.problem_id(), "P-TRIM-LCB");
    EXPECT_TRUE(hero_text().contains(id + " is not built yet"));
    EXPECT_TRUE(hero_text().contains(
        QString("for the %1 problem types it does solve.").arg(stability::IMPLEMENTED().size())));
    EXPECT_EQ(window->nav->counter->text(), "Not built yet");
    EXPECT_FALSE(window->nav->next->isEnabled());
    EXPECT_EQ(window->question_bar->eyebrow->text(), "THE QUESTION");
    EXPECT_TRUE(chip_texts(window->header).contains("no method built for this problem yet"));
    // With no method on show, both moves are ignored, and the step kept for the old working stays
    // at 4.
    window->go_next();
    window->go_to(2);
    EXPECT_EQ(window->current, 4);

    // The working's own tile brings it back at the step it was on.
    window->choose_problem("P-TRIM-LCB");
    EXPECT_EQ(window->current, 4);
    EXPECT_EQ(window->windowTitle(), "P-TRIM-LCB");
    EXPECT_EQ(window->nav->counter->text(), "Step 4 of 10");
}

TEST_F(WindowTest, AnotherSolvedTypeOpensAtStepOneAndItsOwnTileKeepsTheStep)
{
    ASSERT_TRUE(stability::IMPLEMENTED().count("P-DOCK"));
    // Starting from step 3 shows that opening another type resets the step, while choosing the
    // type already open, at step 2 below, does not.
    window->go_to(3);
    window->choose_problem("P-DOCK");
    ASSERT_EQ(window->working.problem_id(), "P-DOCK");
    EXPECT_EQ(window->current, 1);
    EXPECT_EQ(window->windowTitle(), "P-DOCK");
    EXPECT_EQ(window->problem_rail->active(), "P-DOCK");
    window->go_next();
    window->choose_problem("P-DOCK");
    EXPECT_EQ(window->current, 2);
}

TEST_F(WindowTest, EveryRegisteredTypeWalksFromFirstToLastStage)
{
    for (const std::string& id : stability::IMPLEMENTED()) {
        const QString problem = QString::fromStdString(id);
        window->choose_problem(problem);
        // The working keeps its previous problem when the chosen type could not be opened, so a
        // differing id marks that case. The counter has to say so, and the walk is skipped.
        if (window->working.problem_id() != problem) {
            EXPECT_EQ(window->nav->counter->text(), "Not built yet") << id;
            continue;
        }
        const int count = window->working.count();
        ASSERT_GT(count, 0) << id;
        for (int n = 1; n <= count; ++n) {
            window->go_to(n);
            EXPECT_EQ(window->current, n) << id;
            const QString text = hero_text();
            EXPECT_TRUE(text.contains(QString("STEP %1 OF %2").arg(n).arg(count))) << id << " step " << n;
            // Those words would mean that the window counts a step which the hero cannot find in
            // the working.
            EXPECT_FALSE(text.contains("This step is not in the working")) << id << " step " << n;
        }
    }
    // Neither the walks nor a type that could not be opened may raise a message box.
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowTest, AFailingSolveWarnsWithTheIdAndTheErrorAndChangesNothing)
{
    window->go_to(6);
    const QString before = hero_text();
    // An empty object gives the solver no figures, so the solve fails although the type is
    // registered.
    window->work_chosen("P-TRIM-LCB", Json::object(), QString("TRIM-X"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, notifier::Kind::Warning);
    EXPECT_EQ(messages[0].title, "Work this problem");
    EXPECT_TRUE(messages[0].text.startsWith("That question could not be worked as P-TRIM-LCB.\n\n"));
    EXPECT_TRUE(messages[0].text.endsWith("\n\nThe catalogue lists it, so this is a fault worth reporting rather "
                                          "than something you have done wrong."));
    // The fixed opening and closing words checked above come to 153 characters, so passing 200
    // needs at least 48 more between them: the error itself.
    EXPECT_GT(messages[0].text.size(), 200);
    EXPECT_EQ(window->current, 6);
    EXPECT_EQ(window->windowTitle(), "P-TRIM-LCB");
    EXPECT_EQ(hero_text(), before);

    // This id fails for another reason, having no solver at all. Messages add up within a test, so
    // its warning is the second.
    window->work_chosen("P-NO-SUCH", Json::object({{"x", 1}}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].text.contains("no solver for P-NO-SUCH")) << messages[1].text.toStdString();
    EXPECT_EQ(window->working.problem_id(), "P-TRIM-LCB");
}

TEST_F(WindowTest, ACatalogueQuestionShowsItsWordsAndAVanishedOneTheWorkedExample)
{
    const Json* entry = catalogue::by_id("DOCK-A01");
    ASSERT_NE(entry, nullptr) << "DOCK-A01 is not in the catalogue";
    window->work_chosen("P-DOCK", entry->at("given"), QString("DOCK-A01"));
    // The streamed text is evaluated only when the assertion fails, and the list then has a first
    // message to read.
    ASSERT_TRUE(messages.empty()) << messages[0].text.toStdString();
    EXPECT_EQ(window->windowTitle(), "P-DOCK  -  DOCK-A01");
    EXPECT_EQ(window->question_bar->eyebrow->text(), "QUESTION DOCK-A01");
    EXPECT_TRUE(window->question_bar->shown_text().contains("is to enter a dry dock"));

    // The figures still solve, but the id finds no words in the catalogue, so the bar falls back
    // to the worked example's heading.
    window->work_chosen("P-DOCK", entry->at("given"), QString("DOCK-GONE-99"));
    EXPECT_EQ(window->question_bar->eyebrow->text(), "THE WORKED EXAMPLE");
}

TEST_F(WindowTest, UploadsSolveOrShowNotBuiltWithoutLosingThePreviousQuestion)
{
    const Json given = *example_for("P-TRIM-LCB");
    // Kept to compare after the not-built upload and the failed one, neither of which may replace
    // the words of the working.
    const QString words_before = window->question_bar->shown_text();

    // An unregistered guess: not built, the working and its words kept.
    window->work_uploaded(given, unregistered_id(), {"Uploaded words."}, "paper.pdf");
    EXPECT_EQ(window->nav->counter->text(), "Not built yet");
    // Stays unset because no working was made from the upload; its words are on the screen but do
    // not become the window's question.
    EXPECT_FALSE(window->uploaded_question.has_value());
    // The screen still shows the candidate's words and where they came from.
    EXPECT_TRUE(window->question_bar->shown_text().startsWith("Uploaded words."));
    EXPECT_EQ(window->question_bar->source->text(), "paper.pdf");
    window->choose_problem("P-TRIM-LCB");
    EXPECT_EQ(window->question_bar->shown_text(), words_before);

    // A failing solve: a warning, nothing else.
    window->work_uploaded(Json::object(), "P-TRIM-LCB", {"Bad words."}, "bad.pdf");
    // A count of one also shows that the not-built upload before it raised no box.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("The figures read off that file could not be worked as P-TRIM-LCB."));
    // The ending differs from the catalogue's warning: here the reader is asked to fill in what is
    // missing.
    EXPECT_TRUE(messages[0].text.endsWith("fill in anything the question gives that is missing there."));
    EXPECT_EQ(window->question_bar->shown_text(), words_before);

    // Success: the uploaded words under their own label.
    window->go_to(5);
    window->work_uploaded(given, "P-TRIM-LCB", {"Uploaded words."}, "paper.pdf - Question 3");
    // The window stood at step 5, so 1 shows that a solved upload starts from the beginning.
    EXPECT_EQ(window->current, 1);
    EXPECT_EQ(window->windowTitle(), "P-TRIM-LCB  -  your uploaded question");
    EXPECT_EQ(window->question_bar->eyebrow->text(), "YOUR UPLOADED QUESTION");
    EXPECT_EQ(window->question_bar->source->text(), "paper.pdf - Question 3");
    EXPECT_TRUE(window->question_bar->shown_text().startsWith("Uploaded words."));
    // The own tile keeps the upload.
    window->choose_problem("P-TRIM-LCB");
    EXPECT_EQ(window->question_bar->eyebrow->text(), "YOUR UPLOADED QUESTION");
}

TEST_F(WindowTest, ATablePickChangesOnlyTheBookChipAndLastsAcrossProblems)
{
    const QString hero_before = hero_text();
    // Sets the two fields directly and refreshes, so the header is tested without going through
    // the table picker.
    window->book_key = "B";
    window->table_name = QString("shipB_hydrostatics");
    window->refresh();
    QStringList chips = chip_texts(window->header);
    // Key B changes the ship named on the chip; the book's name in front of it stays the same.
    EXPECT_TRUE(chips.contains("MCA-QS Book A - Ship B")) << chips.join("|").toStdString();
    EXPECT_TRUE(chips.contains(table_display_name("shipB_hydrostatics")));
    EXPECT_EQ(hero_text(), hero_before);
    // A trip to the not-built screen and back changes what the header shows, and the picked book
    // has to survive it.
    window->choose_problem(unregistered_id());
    window->choose_problem("P-TRIM-LCB");
    chips = chip_texts(window->header);
    EXPECT_TRUE(chips.contains("MCA-QS Book A - Ship B"));
}

TEST_F(WindowTest, CopyPutsTheWholeScriptOnTheClipboardWhateverTheStep)
{
    window->go_to(3);
    window->copy_working();
    // Compared with the text of the whole working, so a copy cut off at step 3 would fail.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), build_text(window->working));
}

TEST_F(WindowTest, ExportPdfWritesTheFileAndSaysWhere)
{
    testsupport::TempDir folder;
    const QString path = QString::fromStdString((folder.path() / "answer.pdf").string());
    QString proposed;
    with_modal(
        [&](QWidget* modal) {
            // The cast works only if the modal is Qt's QFileDialog object; the rest of the action
            // drives it through its child widgets.
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Export the full working as PDF");
            // Read before the name is typed over, and checked after the dialog has closed. An
            // empty selection would give an empty string here.
            proposed = dialog->selectedFiles().value(0);
            // Typed into the file name box as a candidate would, with the cursor in it.
            // (selectFile() leaves a focused box alone, so whether the proposed name
            // survived depended on whether the dialog had taken focus yet.)
            auto* name_box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name_box, nullptr);
            name_box->setFocus();
            name_box->setText(path);
            // Queued, so the dialog accepts after this action has returned to the event loop
            // rather than in the middle of it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        },
        [&] { window->export_pdf(); });
    EXPECT_TRUE(proposed.endsWith("P-TRIM-LCB-worked-answer.pdf")) << proposed.toStdString();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Export PDF");
    EXPECT_EQ(messages[0].kind, notifier::Kind::Information);
    EXPECT_EQ(messages[0].text, "The complete examination script has been written to\n\n" + path);
    // A floor on the size tells a written document from an empty or barely started file.
    EXPECT_TRUE(QFileInfo(path).size() > 1000);
    // The typed name has to replace the proposed one, with no second file left beside it.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString((folder.path() / "P-TRIM-LCB-worked-answer.pdf").string())));
}

TEST_F(WindowTest, ACancelledExportDoesNothing)
{
    // A finished export reports where it wrote, so an empty message list shows that the slot
    // stopped at the cancelled dialog.
    with_modal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }, [&] { window->export_pdf(); });
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowTest, TheScriptDialogShowsTheWholeAnswer)
{
    QString title;
    with_modal(
        [&](QWidget* modal) {
            title = modal->windowTitle();
            const auto buttons = modal->findChildren<QPushButton*>();
            // The count is checked first because the button is then taken by position; clicking
            // the third one closes the dialog and lets show_script return.
            ASSERT_EQ(buttons.size(), 3);
            EXPECT_EQ(buttons[2]->text(), "Close");
            buttons[2]->click();
        },
        [&] { window->show_script(); });
    EXPECT_EQ(title, "The whole answer, as an examination script");
}

/// Opens the chooser from the window, runs `pick` on it, and presses Return.
void choose_with(GuidedStepsWindow* window, const std::function<void(ProblemChooser*)>& pick)
{
    with_modal(
        [&](QWidget* modal) {
            auto* chooser = qobject_cast<ProblemChooser*>(modal);
            ASSERT_NE(chooser, nullptr);
            pick(chooser);
            chooser->work_button->click();
            // A chooser that did not take the choice would still be open and would hold up the
            // slot, so it is closed here and the caller's checks report the failure.
            if (chooser->isVisible()) {
                chooser->reject();
            }
        },
        [&] { window->choose_from_catalogue(); });
}

TEST_F(WindowTest, TheChooserOpensOnTheActiveTypeAndWorksItsWorkedExample)
{
    ASSERT_TRUE(stability::IMPLEMENTED().count("P-DOCK"));
    window->choose_problem("P-DOCK");
    choose_with(window.get(), [](ProblemChooser* chooser) {
        EXPECT_EQ(chooser->windowTitle(), "Choose a problem");
        EXPECT_EQ(chooser->current_type.value_or(""), "P-DOCK");
        // No question is picked here, so the dialog's own starting choice, the worked example, is
        // what gets worked.
        EXPECT_EQ(chooser->selected_question().value_or(""), EXAMPLE_KEY);
    });
    EXPECT_EQ(window->working.problem_id(), "P-DOCK");
    EXPECT_EQ(window->chosen_label.value_or(""), "the worked example");
    EXPECT_EQ(window->windowTitle(), "P-DOCK  -  the worked example");
    EXPECT_EQ(window->question_bar->eyebrow->text(), "THE WORKED EXAMPLE");
}

TEST_F(WindowTest, AChosenCatalogueQuestionOfEveryRegisteredTypeIsWorkedAndShown)
{
    int walked = 0;
    for (const std::string& id : stability::IMPLEMENTED()) {
        const QString pid = QString::fromStdString(id);
        const std::vector<const Json*> questions = catalogue::questions_for(pid);
        // A type without catalogue questions has nothing to choose; the count after the loop makes
        // sure that not all of them were skipped.
        if (questions.empty()) {
            continue;
        }
        // The last question of the type is taken, which lies furthest from the worked example that
        // the chooser starts on.
        const QString question_id = QString::fromStdString(questions.back()->at("id").get<std::string>());
        choose_with(window.get(), [&](ProblemChooser* chooser) {
            // The type is selected first, and the row lookup below confirms that its questions are
            // listed before one is selected.
            chooser->select_family(family_of(pid), pid);
            ASSERT_EQ(chooser->current_type.value_or(""), pid);
            ASSERT_TRUE(chooser->_question_rows.count(question_id)) << question_id.toStdString();
            chooser->select_question(question_id);
        });
        EXPECT_TRUE(messages.empty()) << question_id.toStdString() << ": " << messages.front().text.toStdString();
        EXPECT_EQ(window->working.problem_id(), pid);
        EXPECT_EQ(window->chosen_label.value_or(""), question_id);
        EXPECT_EQ(window->current, 1);
        EXPECT_EQ(window->question_bar->eyebrow->text(), ("Question " + question_id).toUpper());
        // Runs of spaces and line breaks are folded to single spaces, so line breaks in the
        // catalogue's text do not matter to the comparison.
        EXPECT_TRUE(window->question_bar->shown_text().contains(
            catalogue::question_text(*questions.back()).value(0).simplified()))
            << question_id.toStdString();
        ++walked;
    }
    EXPECT_GT(walked, 0);
}

TEST_F(WindowTest, CancelledDialogsChangeNothing)
{
    window->go_to(2);
    // Each of these slots blocks on its own dialog, so each gets its own with_modal call that
    // cancels it.
    for (const auto& open : std::vector<std::function<void()>>{[&] { window->choose_from_catalogue(); },
                                                                [&] { window->upload_question(); },
                                                                [&] { window->show_tables(); }}) {
        with_modal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }, open);
    }
    EXPECT_EQ(window->current, 2);
    EXPECT_EQ(window->windowTitle(), "P-TRIM-LCB");
    // No table was picked before, so a value here would mean that the cancelled picker had stored
    // one.
    EXPECT_FALSE(window->table_name.has_value());
}

TEST_F(WindowTest, HelpAndTheorySpeakThroughBoxes)
{
    window->show_help();
    window->show_theory();
    ASSERT_EQ(messages.size(), 2u);
    // The expected words are built from the same theory_available() answer, so the test holds
    // whichever way this build answers.
    EXPECT_EQ(messages[0].title, "Help - " + edition_name(theory_available()));
    EXPECT_TRUE(messages[0].text.contains("\n\nPRIVACY\n" + statement(theory_available())));
    EXPECT_TRUE(messages[0].text.endsWith(QString("%1\n%2\n%3").arg(CREDIT_NAME, CREDIT_SITE, CREDIT_DISCLAIMER)));
    EXPECT_EQ(messages[1].title, "Theory");
    // Help and theory are boxes over the window, so the title keeps naming the problem.
    EXPECT_EQ(window->windowTitle(), "P-TRIM-LCB");
}

TEST_F(WindowTest, ABuildWithoutTheAnimationsScreenSaysSo)
{
    if (animations_available()) {
        // The real screen needs the web engine; its tests run with it.
        GTEST_SKIP() << "this build has the Animations screen";
    }
    window->show_animations();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Animations");
    EXPECT_EQ(messages[0].text, "The animation viewer is not in this build.");
    EXPECT_FALSE(window->showing_animations());
    // Asking for the screen must not leave a half-made view behind: the pointer stays null and the
    // solver stays on show.
    EXPECT_EQ(window->animations_view(), nullptr);
    EXPECT_EQ(window->windowTitle(), "P-TRIM-LCB");
}

// Finds a shortcut by its keys, so that a test can emit its signal directly and needs neither
// keyboard focus nor a real key press. Gives null when no shortcut under the window has those
// keys.
QShortcut* shortcut_for(const QWidget* window, const QKeySequence& keys)
{
    for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        if (shortcut->key() == keys) {
            return shortcut;
        }
    }
    return nullptr;
}

TEST_F(WindowTest, TheReferenceScreensOpenOnTheirContentAndClose)
{
    with_modal(
        [](QWidget* modal) {
            auto* picker = qobject_cast<TablePicker*>(modal);
            ASSERT_NE(picker, nullptr);
            // With nothing picked yet, the picker starts on book A and its hydrostatics table.
            EXPECT_EQ(picker->chosen_book, "A");
            EXPECT_EQ(picker->chosen_table.value_or(""), "shipA_hydrostatics");
            picker->select_book("B", QString("shipB_kn_values"));
            picker->accept_choice();
        },
        [&] { window->show_tables(); });
    EXPECT_EQ(window->book_key, "B");
    EXPECT_EQ(window->table_name.value_or(""), "shipB_kn_values");
    // The chip shows the table's display name, not the key shipB_kn_values that the window stores.
    EXPECT_TRUE(chip_texts(window->header).contains("KN values"));
    // Opened again on the table the chip names.
    with_modal(
        [](QWidget* modal) {
            auto* picker = qobject_cast<TablePicker*>(modal);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->chosen_table.value_or(""), "shipB_kn_values");
            EXPECT_TRUE(picker->book_cards.at("B")->is_selected());
            picker->reject();
        },
        [&] { window->show_tables(); });
    // This time the picker was cancelled, which has to leave the earlier pick as it was.
    EXPECT_EQ(window->table_name.value_or(""), "shipB_kn_values");

    QString term;
    with_modal(
        [&](QWidget* modal) {
            auto* view = qobject_cast<DefinitionsView*>(modal);
            ASSERT_NE(view, nullptr);
            // Copied out while the dialog is open, because the check comes after it has closed.
            term = view->current_term.value_or("");
            view->accept();
        },
        [&] { window->show_definitions(); });
    EXPECT_EQ(term, "Length between perpendiculars");

    QString section;
    with_modal(
        [&](QWidget* modal) {
            auto* view = qobject_cast<GuideView*>(modal);
            ASSERT_NE(view, nullptr);
            section = view->current;
            view->accept();
        },
        [&] { shortcut_for(window.get(), QKeySequence::HelpContents)->activated(); });
    EXPECT_EQ(section, "Start here");
    EXPECT_TRUE(messages.empty());
}


TEST_F(WindowTest, ArrowKeysStepTheSolverButNotWhileTheAnimationsScreenShows)
{
    QShortcut* right = shortcut_for(window.get(), QKeySequence(Qt::Key_Right));
    QShortcut* left = shortcut_for(window.get(), QKeySequence(Qt::Key_Left));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    // Two steps right and one left take the window from 1 to 3 and back to 2, a middle step from
    // which a stray move either way would show.
    emit right->activated();
    emit right->activated();
    EXPECT_EQ(window->current, 3);
    emit left->activated();
    EXPECT_EQ(window->current, 2);

    // A stand-in for the Animations screen, as its maker would leave it.
    window->animations = new QWidget();
    // The stack takes ownership of the widget, so the test does not delete it. It has to be in the
    // stack before the screen is asked for.
    window->stack->addWidget(window->animations);
    window->show_animations();
    ASSERT_TRUE(window->showing_animations());
    EXPECT_EQ(window->windowTitle(), "Animations");
    // One right and two lefts would take step 2 to 3 and back to 1 if they got through, so finding
    // 2 afterwards shows that they were ignored.
    emit right->activated();
    emit left->activated();
    emit left->activated();
    EXPECT_EQ(window->current, 2);
    EXPECT_EQ(window->windowTitle(), "Animations");

    // Coming back shows the same step; a rail tile also puts the solver back.
    window->show_solver();
    EXPECT_FALSE(window->showing_animations());
    EXPECT_EQ(window->current, 2);
    EXPECT_EQ(window->windowTitle(), "P-TRIM-LCB");
    window->show_animations();
    // Choosing the type already open returns to the solver without solving again from step 1.
    window->choose_problem("P-TRIM-LCB");
    EXPECT_FALSE(window->showing_animations());
    EXPECT_EQ(window->current, 2);
    EXPECT_TRUE(messages.empty());
}

TEST(TeachingSources, MatchTheirWordsWithoutRegardToCaseAndNotTheData)
{
    EXPECT_TRUE(TEACHING_SOURCES().match("watch it on YouTube").hasMatch());
    // An ordinary line of working must not match, or the pattern would flag the answers
    // themselves.
    EXPECT_FALSE(TEACHING_SOURCES().match("Take moments about the AP").hasMatch());
    const QDir data(QStringLiteral(CORVALEN_SOURCE_DIR "/data"));
    const QStringList files = data.entryList({"*.json"}, QDir::Files);
    // Without this check, a wrong folder would give an empty list and the loop below would pass
    // with nothing read.
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(data.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // Each file is searched whole, keys as well as values, and a match is reported by the
        // file's name.
        EXPECT_FALSE(TEACHING_SOURCES().match(QString::fromUtf8(file.readAll())).hasMatch()) << name.toStdString();
    }
}

}  // namespace
