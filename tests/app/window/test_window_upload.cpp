// Uploading from the window, end to end: the real dialog opened by the
// window's own action, a paper written by the test loaded into it, a
// question chosen, a figure corrected and the form confirmed; and papers
// that are refused, after which the window shows what it showed before.
#include "app/fixtures/paper_files.h"
#include "app/fixtures/application.h"

#include "app/kit/notifier.h"
#include "app/questions/reader.h"
#include "app/questions/upload.h"
#include "app/questions/upload_rows.h"
#include "app/window/header.h"
#include "app/window/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

using namespace app;
using stability::Json;

/// Runs `action` on the upload dialog once the window's action has opened
/// it; the action ends by confirming or closing it.
void with_upload(GuidedStepsWindow* window, const std::function<void(UploadView*)>& action)
{
    // The dialog is modal, so upload_question() holds this function until the dialog closes, and
    // the action has to run from a timer inside that wait. The flag records that the dialog did
    // appear; without it, a window that opened nothing would skip every check in the action and
    // still pass.
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<UploadView*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs: loading a paper may process events, and another tick
            // would then start the same action a second time on the same dialog.
            poll.stop();
            seen = true;
            action(dialog);
            // A failed ASSERT inside an action returns from that lambda alone, leaving the dialog
            // open. Rejecting it here lets upload_question() return, where the test would
            // otherwise hang. It also closes the dialog for actions that end without an accepted
            // form.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        }
    });
    // Must be started before upload_question(), since nothing after that call runs until the
    // dialog has gone.
    poll.start();
    window->upload_question();
    poll.stop();
    EXPECT_TRUE(seen);
}

// Each test gets a fresh window, an own folder for its papers and a list of the messages the
// window raised. The tests drive the dialog through with_upload() and then compare the window's
// state and the messages.
class WindowUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before any widget is built, so this comes ahead of the
        // window.
        test_app::application();
        // A paper is read by a child run of the built program.
        app::reader::set_reader_program(QStringLiteral(CORVALEN_BINARY_DIR "/corvalen"));
        ASSERT_TRUE(dir.isValid());
        // The sink keeps a pointer to this fixture, so TearDown() has to replace it; a message
        // sent after the fixture is destroyed would otherwise write into a dead list.
        notifier::set_sink([this](const notifier::Message& message) { messages.push_back(message); });
        window = std::make_unique<GuidedStepsWindow>();
    }
    void TearDown() override { notifier::set_sink({}); }
    QString at(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::vector<notifier::Message> messages;
    // Declared last and so destroyed first, while the folder and the message list still exist.
    std::unique_ptr<GuidedStepsWindow> window;
};

// Two numbered questions, so that the dialog has to ask which one is meant. The first has figures
// to work; the second is a written answer with none.
const QStringList PAPER = {
    "MOCK EXAMINATION - STABILITY",
    "Attempt ALL questions",
    "Question 1",
    "Ship A is floating in salt water at a displacement of 21189 t with KG 8.00 m,",
    "LCG 68.40 m foap and LBP 137.50 m.",
    "Load 800 t of cargo at 50.00 m foap.",
    "Discharge 200 t of ballast at 80.00 m foap.",
    "Calculate the final draughts forward and aft.",
    "Question 2",
    "Explain the term free surface effect and state how it may be reduced on board a ship.",
};

TEST_F(WindowUploadTest, APaperIsChosenCorrectedConfirmedAndWorked)
{
    ASSERT_TRUE(papers::write_pdf(at("mock.pdf"), PAPER));
    // Moves off the first step, so that finding step 1 afterwards proves that the upload took the
    // window back to the start.
    window->go_to(3);
    with_upload(window.get(), [&](UploadView* dialog) {
        dialog->load(at("mock.pdf"));
        ASSERT_EQ(dialog->state(), "questions");
        dialog->take_question(dialog->parts[0]);
        ASSERT_EQ(dialog->state(), "review");
        // The candidate corrects the cargo's tonnage before working it.
        ASSERT_FALSE(dialog->weight_rows.empty());
        // The paper says 800 t. Typing 750 and then finding 750.0 in the window's given shows that
        // the form's figure is used, not the one first read.
        dialog->weight_rows[0]->tonnes_box->setText("750");
        dialog->confirm();
    });
    // The streamed text is evaluated only when the assertion fails, that is when the list has an
    // entry, so front() is not called on an empty list.
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(window->working.problem_id(), "P-TRIM-LCB");
    EXPECT_EQ(window->current, 1);
    EXPECT_EQ(window->uploaded_source, "mock.pdf - Question 1");
    ASSERT_TRUE(window->uploaded_question.has_value());
    // The stored question keeps its heading and its line break, and begins at "Question 1",
    // without the paper's title lines above it.
    EXPECT_TRUE(window->uploaded_question->front().startsWith("Question 1\nShip A is floating"));
    EXPECT_EQ(window->working.given().at("weights")[0].at("w_t"), 750.0);
    EXPECT_EQ(window->windowTitle(), "P-TRIM-LCB  -  your uploaded question");
}

TEST_F(WindowUploadTest, AQuestionWorkedFromTheFormOpensWithItsOwnWordsInTheQuestionBar)
{
    // One question, its weights in a Word table: no part label in the
    // source, and the bar shows the question as the paper prints it.
    const QString blocks =
        papers::para("Ship A is floating in salt water at a displacement of 11 850 t, KG 7.45 m, LCG 68.77 m foap.") +
        papers::table({{"Operation", "Compartment", "Weight (t)", "LCG (m foap)"},
                       {"Load", "No. 4 hold, cargo", "1 200", "92.5"},
                       {"Discharge", "No. 1 DB tank, ballast", "320", "118,4"}}) +
        papers::para("Calculate the final draughts forward and aft.");
    ASSERT_TRUE(papers::write_docx(at("own.docx"), blocks));
    with_upload(window.get(), [&](UploadView* dialog) {
        dialog->load(at("own.docx"));
        // With a single question there is nothing to choose, so the dialog goes straight to the
        // review form.
        ASSERT_EQ(dialog->state(), "review");
        dialog->confirm();
    });
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(window->working.problem_id(), "P-TRIM-LCB");
    EXPECT_EQ(window->question_bar->eyebrow->text(), "YOUR UPLOADED QUESTION");
    EXPECT_EQ(window->question_bar->source->text(), "own.docx");
    const QString shown = window->question_bar->shown_text();
    EXPECT_TRUE(shown.startsWith("Ship A is floating in salt water at a displacement of 11 850 t")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("No question text is stored"));
    // The table gives 320 without a sign; the word "Discharge" in its row makes the weight
    // negative, so the second row arrives as -320.
    EXPECT_EQ(window->working.given().at("weights")[1].at("w_t"), -320.0);
}

TEST_F(WindowUploadTest, RefusedPapersLeaveTheWindowAsItWas)
{
    ASSERT_TRUE(papers::write_scan_pdf(at("scan.pdf")));
    papers::write_file(at("notes.pdf"), QByteArray("A text file given a PDF's name.\n").repeated(10));
    // The first four bytes are the signature of a zip entry, which a .docx file starts with, so
    // the name and the opening look right and the refusal has to come from the contents.
    papers::write_file(at("broken.docx"), QByteArray("PK\x03\x04 and then nothing a zip would hold"));
    // The && chain stops at the first failure: without qpdf no locked paper is made, and the test
    // goes on with the other three files.
    const bool locked = papers::have_qpdf() && papers::write_pdf(at("plain.pdf"), PAPER) &&
                        papers::encrypt_pdf(at("plain.pdf"), at("locked.pdf"), "secret");
    QStringList files = {"scan.pdf", "notes.pdf", "broken.docx"};
    if (locked) {
        files.push_back("locked.pdf");
    }
    // Done before the title and question are recorded, so that both are taken at step 2, the state
    // that each refused paper must leave in place.
    window->go_to(2);
    const QString title = window->windowTitle();
    const QString question = window->question_bar->shown_text();
    for (const QString& file : files) {
        with_upload(window.get(), [&](UploadView* dialog) {
            dialog->load(at(file));
            EXPECT_EQ(dialog->state(), "refused") << file.toStdString();
            // Confirming a refused paper must do nothing, so the dialog is still open on the next
            // line; with_upload() then rejects it.
            dialog->confirm();
            EXPECT_TRUE(dialog->isVisible());
        });
        EXPECT_EQ(window->current, 2) << file.toStdString();
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_EQ(window->question_bar->shown_text(), question);
        EXPECT_FALSE(window->uploaded_question.has_value());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowUploadTest, AGivenTheEngineCannotWorkIsReportedByTheWindow)
{
    // The wording is enough for a type to be guessed, but no line holds a figure. The form can
    // therefore be confirmed, and the failure shows only when the window tries to work it.
    const QStringList lines = {
        "Ship A floats in salt water. Calculate the final draughts after the cargo is worked.",
        "The figures of this question were lost when the paper was copied for the class.",
    };
    ASSERT_TRUE(papers::write_pdf(at("bare.pdf"), lines));
    window->go_to(2);
    with_upload(window.get(), [&](UploadView* dialog) {
        dialog->load(at("bare.pdf"));
        ASSERT_EQ(dialog->state(), "review");
        dialog->confirm();
    });
    // Exactly one message is expected, so a failure reported twice would also be caught.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("The figures read off that file could not be worked as P-TRIM-LCB."));
    EXPECT_EQ(window->current, 2);
    EXPECT_FALSE(window->uploaded_question.has_value());
}

TEST_F(WindowUploadTest, AQuestionWithNothingItsTypeCanWorkIsNotShownAsWorked)
{
    // Each is not worked: the list solves skipping every step after the
    // reading, the bilging is refused for want of a space to bilge.
    const struct {
        const char* file;
        QStringList lines;
        // Used twice: as the type the dialog is expected to guess, and as the type the window is
        // then told to work.
        const char* guess;
    } cases[] = {
        {"derrick.pdf",
         {"Ship A floats upright in salt water with KG 7.20 m. A heavy lift is raised by the ship's own derrick",
          "from the quay, the head of the derrick being 12 m from the centre line. Calculate the angle of list."},
         "P-LIST-FSM"},
        {"bilged.pdf",
         {"A box-shaped vessel floats at an even keel in salt water when a midship compartment is bilged.",
          "Calculate the new draught after bilging and the change in the vessel's stability that results."},
         "P-BILGE-MID"},
    };
    window->go_to(2);
    const QString title = window->windowTitle();
    for (const auto& c : cases) {
        // The list is shared by both cases; left uncleared, the second would start with the first
        // one's message and fail the check for an empty list.
        messages.clear();
        ASSERT_TRUE(papers::write_pdf(at(c.file), c.lines));
        // The form carries too little for either type, so the dialog does
        // not work it; handed to the window as read, it is refused there too.
        Json read;
        with_upload(window.get(), [&](UploadView* dialog) {
            dialog->load(at(c.file));
            ASSERT_EQ(dialog->state(), "review") << c.file;
            // When no type was guessed, value_or() gives an empty text, which matches neither
            // case, so the test stops here with the file's name.
            ASSERT_EQ(dialog->question->problem_guess.value_or(""), c.guess) << c.file;
            EXPECT_FALSE(dialog->work_button->isEnabled()) << c.file;
            EXPECT_TRUE(dialog->shortfall().startsWith(QStringLiteral("Worked as ") + c.guess)) << c.file;
            dialog->confirm();
            EXPECT_FALSE(dialog->given.has_value()) << c.file;
            // Taken inside the action because the dialog is closed once it ends, while the figures
            // are needed afterwards.
            read = dialog->question->as_given();
        });
        // The dialog was rejected, not confirmed, and that alone must raise no message. It also
        // means that the single message counted below comes from work_uploaded().
        EXPECT_TRUE(messages.empty()) << c.file;
        window->work_uploaded(read, c.guess, c.lines, c.file);
        ASSERT_EQ(messages.size(), 1u) << c.file;
        EXPECT_EQ(messages[0].title, "Work this problem");
        // Wrapped in QString to compare the text; two plain char pointers would be compared by
        // address.
        if (QString(c.guess) == "P-BILGE-MID") {
            // A bilging with no space to bilge is refused naming the space.
            EXPECT_TRUE(messages[0].text.startsWith("The figures read off that file could not be worked as "
                                                    "P-BILGE-MID."))
                << messages[0].text.toStdString();
            EXPECT_TRUE(messages[0].text.contains("compartment is not stated")) << messages[0].text.toStdString();
        } else {
            EXPECT_EQ(messages[0].text, "Nothing in the review form is a figure this type can work from: every step "
                                        "would be \"Not needed here\".");
        }
        EXPECT_EQ(window->current, 2) << c.file;
        EXPECT_EQ(window->windowTitle(), title) << c.file;
        EXPECT_FALSE(window->uploaded_question.has_value()) << c.file;
    }
}

}  // namespace
