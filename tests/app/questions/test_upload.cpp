// The upload dialog on papers written by the tests: its five states, the
// review form's rows and book choice, and what it hands back on "Work this
// problem". Files are given to load() directly; no file dialog opens.
#include "app/fixtures/label_texts.h"
#include "app/fixtures/paper_files.h"
#include "app/fixtures/application.h"

#include "app/kit/widgets.h"
#include "app/questions/reader.h"
#include "app/questions/upload.h"
#include "app/questions/upload_rows.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using namespace app;
using stability::Json;

// Made so that each question takes the dialog down a different path. Question 1 names its ship and
// has a weight without a position, question 2 has lettered parts, and question 3 asks for an
// explanation and no figures.
const QStringList PAPER = {
    "PRACTICE PAPER IN SHIP STABILITY",
    "1. Read every question before you start writing.",
    "2. Show all of your working in the answer book.",
    "Attempt ALL questions",
    "Question 1",
    "Ship A floats in salt water at draughts F 6.20 m A 6.80 m.",
    "Load 200 t of cargo at 50.00 m foap and load 80 t of stores.",
    "Calculate the final draughts.",
    "Question 2",
    "A ship of 12000 t displacement has KG 7.20 m and a free surface moment of 1500 tm.",
    "(a) Calculate the fluid GM of the ship in this condition.",
    "(b) Calculate the list when 50 t is shifted 10 m to starboard.",
    "Question 3",
    "Explain why a ship with a negative GM lies at an angle of loll, and describe how it is corrected.",
};

// Fixture for the dialog tests. Each test gets its own directory with paper.pdf already in it, and
// the reader set to the built program, so a test can load a paper at once.
class UploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_app::application();
        // A paper is read by a child run of the built program.
        app::reader::set_reader_program(QStringLiteral(CORVALEN_BINARY_DIR "/corvalen"));
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(papers::write_pdf(at("paper.pdf"), PAPER));
    }
    // Gives a path whether or not the file is there, which the refusal test uses for a missing
    // file.
    QString at(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

using pieces_test::label_texts;

/// The button with this text that the dialog shows, or null.
QPushButton* button(const QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        // isVisibleTo asks whether the button would be seen if the dialog were shown. Most tests
        // never show it, and isVisible would then be false for every button. The text must match
        // in full, including the two blanks that some buttons begin with.
        if (b->text() == text && b->isVisibleTo(dialog)) {
            return b;
        }
    }
    return nullptr;
}

// Finds a figure's row by its key, the same name that it has in the given handed back. Null when
// the form has no such row.
FieldRow* field_row(const UploadView& dialog, const QString& key)
{
    for (FieldRow* row : dialog.field_rows) {
        if (row->field.key == key) {
            return row;
        }
    }
    return nullptr;
}

TEST_F(UploadTest, OpensEmptyWithNoFooterButtons)
{
    UploadView dialog;
    EXPECT_EQ(dialog.state(), "empty");
    EXPECT_EQ(dialog.windowTitle(), "Upload a question");
    EXPECT_FALSE(dialog.choose_button->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.work_button->isVisibleTo(&dialog));
    // The default button of a dialog is the one that Return presses, which the confirming test
    // below depends on.
    EXPECT_TRUE(dialog.work_button->isDefault());
    EXPECT_EQ(dialog.note->text(),
              "The file is read on this machine. Nothing is uploaded anywhere and nothing leaves the computer.");
    EXPECT_TRUE(label_texts(&dialog).contains("A digital PDF or Word document, and NOT a scan"));
    EXPECT_NE(button(&dialog, "  Choose a PDF or Word document"), nullptr);
    // Nothing is given until a review has been confirmed, so an empty value is how a caller can
    // tell that no problem was chosen.
    EXPECT_FALSE(dialog.given.has_value());
}

TEST_F(UploadTest, OpensAtItsSizeWithinTheScreenButNeverBelowItsMinimum)
{
    UploadView dialog;
    // The minimum is applied last, so it wins over the screen. With room for 1280 by 700 the
    // dialog opens at 1000 by 700; with room for only 800 by 600 it opens at 880 by 620.
    EXPECT_EQ(dialog.size(), QSize(1000, 820).boundedTo(room_for_window(&dialog)).expandedTo(QSize(880, 620)));
}

TEST_F(UploadTest, APaperOfSeveralQuestionsIsListedThenEachTakenToReviewOrTheory)
{
    UploadView dialog;
    // load() returns only when the reading is over, so the state can be checked on the next line
    // without waiting for a signal.
    dialog.load(at("paper.pdf"));
    ASSERT_EQ(dialog.state(), "questions") << label_texts(&dialog).join("\n").toStdString();
    EXPECT_EQ(dialog.parts.size(), 3u);
    EXPECT_TRUE(label_texts(&dialog).contains("There are 3 questions on this paper"));
    EXPECT_TRUE(dialog.choose_button->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.work_button->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.note->text(), "Nothing has been read yet. Choose the question you want to work.");
    // Only question 3 may carry this mark; the two questions with figures must stay free of it.
    EXPECT_EQ(label_texts(&dialog).count("Theory - not worked"), 1);
    ASSERT_NE(button(&dialog, "part (a)"), nullptr);
    ASSERT_NE(button(&dialog, "part (b)"), nullptr);

    // Question 1: the review, with its book named in the question.
    button(&dialog, "  Read Question 1")->click();
    ASSERT_EQ(dialog.state(), "review");
    EXPECT_EQ(dialog.chosen_part->label, "Question 1");
    // The key is empty until a book is suggested or chosen, so value_or turns a missing suggestion
    // into a plain mismatch.
    EXPECT_EQ(dialog.book_key.value_or(""), "A");
    EXPECT_TRUE(dialog.work_button->isVisibleTo(&dialog));
    // The stores have no position: a figure not used, to be checked first.
    EXPECT_EQ(dialog.note->text(), "Some figures on the paper were not used. Check them, then tick \"I have checked "
                                   "the figures not used\".");
    ASSERT_NE(dialog.checked_unused, nullptr);
    // Ticking the box changes the note at once, without a press of the work button.
    dialog.checked_unused->setChecked(true);
    EXPECT_EQ(dialog.note->text(), "Nothing has been calculated yet.");
    const QStringList review = label_texts(&dialog);
    EXPECT_TRUE(review.contains("paper.pdf"));
    EXPECT_TRUE(review.contains("Reads like P-TRIM-LCB"));
    EXPECT_TRUE(review.contains("Read this before you go on  \u00b7  2 points")) << review.join("\n").toStdString();
    // The way back is there because the paper holds several questions; a paper of one question has
    // no such widget.
    EXPECT_NE(dialog.findChild<QWidget*>("ChooseDifferent"), nullptr);
    EXPECT_EQ(dialog.book_rows.size(), 6u);

    // Back to the list, and the theory question.
    button(&dialog, "  Choose a different question")->click();
    ASSERT_EQ(dialog.state(), "questions");
    button(&dialog, "  Read Question 3")->click();
    ASSERT_EQ(dialog.state(), "theory");
    // The question read a moment ago must be cleared. Otherwise the figures of Question 1 would
    // still be held behind the page for a theory question.
    EXPECT_FALSE(dialog.question.has_value());
    EXPECT_FALSE(dialog.work_button->isVisibleTo(&dialog));
    EXPECT_TRUE(label_texts(&dialog).contains(parser::THEORY_HEADLINE));
    EXPECT_TRUE(label_texts(&dialog).contains("Question 3"));  // the part's chip

    // A lettered part: the stem and its own words, its label on the card.
    button(&dialog, "  Choose a different question")->click();
    button(&dialog, "part (b)")->click();
    ASSERT_EQ(dialog.state(), "review");
    EXPECT_EQ(dialog.chosen_part->number, "2b");
    // The label may hold the heading in capitals or as written, depending on how the card stores
    // it, and either is accepted.
    EXPECT_TRUE(label_texts(&dialog).contains("THE QUESTION, AS THE PAPER PRINTS IT - 2 (B)") ||
                label_texts(&dialog).contains("The question, as the paper prints it - 2 (b)"));
    // The part brings the stem of question 2 with it, heading included, but not the words of its
    // sister part.
    EXPECT_TRUE(dialog.question->text.startsWith("Question 2\nA ship of 12000 t"));
    EXPECT_FALSE(dialog.question->text.contains("(a)"));
}

TEST_F(UploadTest, FilesThatCannotBeUsedShowTheirRefusalParagraphByParagraph)
{
    ASSERT_TRUE(papers::write_scan_pdf(at("scan.pdf")));
    papers::write_file(at("old.doc"), "anything");
    papers::write_file(at("notes.pdf"), QByteArray("Just some notes, typed into a text editor.\n").repeated(10));
    // The first 100 bytes of a sound package. The directory at the end of the archive is cut off,
    // so it cannot be opened.
    papers::write_file(at("damaged.docx"), papers::zip_of(papers::docx_members(papers::document_xml(
                                               papers::para("Question 1"))))
                                               .left(100));
    // One row for each kind of refusal. Only a scan has a heading of its own and a message of
    // three paragraphs; the others share a heading and have one. Where the rest of a message holds
    // a path or some detail, the row gives just its beginning.
    const struct {
        const char* file;
        const char* heading;
        int paragraphs;
        const char* first;
    } cases[] = {
        {"scan.pdf", "This file is a scan, and cannot be read", 3,
         "This looks like a SCANNED PDF - a picture of a page, with no text in it to read."},
        {"old.doc", "This file cannot be read", 1,
         "This is a legacy .doc file, which cannot be read directly. Open it in Word and save it as .docx, then try "
         "again."},
        {"notes.pdf", "This file cannot be read", 1, "That PDF could not be opened: "},
        {"damaged.docx", "This file cannot be read", 1, "That Word file could not be opened: "},
        {"missing.docx", "This file cannot be read", 1, "There is no file at "},
    };
    for (const auto& c : cases) {
        // A new dialog for each file, so that no label or state of the last refusal can satisfy
        // the checks for the next.
        UploadView dialog;
        dialog.load(at(c.file));
        EXPECT_EQ(dialog.state(), "refused") << c.file;
        EXPECT_EQ(label_texts(&dialog, "RefusalHeading"), QStringList{c.heading}) << c.file;
        const QStringList paragraphs = label_texts(&dialog, "RefusalParagraph");
        // Stops the test when the count is wrong, since the next line takes the first paragraph
        // from the list.
        ASSERT_EQ(paragraphs.size(), c.paragraphs) << c.file;
        EXPECT_TRUE(paragraphs[0].startsWith(c.first)) << c.file << ": " << paragraphs[0].toStdString();
        EXPECT_TRUE(label_texts(&dialog).contains(c.file));
        EXPECT_FALSE(dialog.choose_button->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.work_button->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.note->text(), "Nothing was read from that file, and nothing has been calculated.");
        EXPECT_NE(button(&dialog, "  Choose another file"), nullptr);
    }
}

TEST_F(UploadTest, AOneQuestionWordFileGoesStraightToReviewAndItsWordsStayPlainText)
{
    // The paragraph holds text that looks like HTML, as a document from outside might. It has to
    // reach the screen as the characters that were typed.
    const QString blocks =
        papers::heading("Stability practice") +
        papers::para("Ship A floats in dock water at draughts F 6.20 m A 6.80 m. <b>Note</b> the <img src=x> mark.") +
        papers::table({{"Item", "Weight", "Position"}, {"Load cargo", "Load 200 t", "at 50.0 m foap"}}) +
        papers::para("Calculate the final draughts forward and aft after loading.");
    ASSERT_TRUE(papers::write_docx(at("one.docx"), blocks));
    UploadView dialog;
    dialog.load(at("one.docx"));
    ASSERT_EQ(dialog.state(), "review") << label_texts(&dialog).join("\n").toStdString();
    // With no headings to split by, the paper is one question under this label, and the dialog
    // skips the list.
    EXPECT_EQ(dialog.chosen_part->label, "The whole document");
    EXPECT_EQ(dialog.findChild<QWidget*>("ChooseDifferent"), nullptr);
    bool shown = false;
    // A QLabel left to itself guesses the format and would draw such text as rich text, so each
    // label that holds it must be set to plain text. The flag makes sure that at least one label
    // was found, as the loop would otherwise pass with nothing checked.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().contains("<img src=x>")) {
            shown = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_TRUE(shown);
    // Dock water with no density: its warning, no position problem, the caution.
    EXPECT_EQ(dialog.question->warnings.size(), 2) << dialog.question->warnings.join("\n").toStdString();
    // The number in the heading is the count of the warnings checked above.
    EXPECT_TRUE(label_texts(&dialog).contains("Read this before you go on  \u00b7  2 points"));
}

TEST_F(UploadTest, ABadFigureAndAClearedTonnageAreNamedInRowOrderAndNothingIsHandedBack)
{
    UploadView dialog;
    dialog.load(at("paper.pdf"));
    // Does what the button for Question 1 does, without looking the button up.
    dialog.take_question(dialog.parts[0]);
    ASSERT_EQ(dialog.state(), "review");
    FieldRow* forward = field_row(dialog, "draught_fwd_m");
    ASSERT_NE(forward, nullptr);
    forward->box->setText("six");
    ASSERT_FALSE(dialog.weight_rows.empty());
    // A second fault in another part of the form: a cleared weight is no number either. The
    // message has to name both rows, the draught first and then the weight by its title, "Loaded".
    dialog.weight_rows[0]->tonnes_box->clear();
    ASSERT_NE(dialog.checked_unused, nullptr);
    // Ticked so that the unused figures cannot be what holds the confirmation back, and the bad
    // numbers are the only reason left.
    dialog.checked_unused->setChecked(true);
    QSignalSpy accepted(&dialog, &UploadView::questionAccepted);
    dialog.confirm();
    EXPECT_EQ(dialog.note->text(), "That is not a number: Draught forward, Loaded. Correct it and try again.");
    EXPECT_FALSE(dialog.given.has_value());
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The row is marked as well as named in the note, so the user can find the box to correct.
    EXPECT_TRUE(forward->attention());
}

TEST_F(UploadTest, ConfirmingHandsBackTheGivenAsTheBoxesSayIt)
{
    UploadView dialog;
    dialog.load(at("paper.pdf"));
    dialog.take_question(dialog.parts[0]);
    ASSERT_EQ(dialog.state(), "review");
    // A figure not read is offered empty; typed in, it joins the given.
    FieldRow* kg = field_row(dialog, "kg_m");
    ASSERT_NE(kg, nullptr);
    EXPECT_EQ(kg->box->text(), "");
    // Sent as key presses, the way a user would fill the box, while the draught below is replaced
    // in one step.
    QTest::keyClicks(kg->box, "7.5");
    field_row(dialog, "draught_fwd_m")->box->setText("6.25");
    // Both weights have rows, the stores included, although their position was not found.
    ASSERT_EQ(dialog.weight_rows.size(), 2u);
    EXPECT_EQ(dialog.weight_rows[1]->position_box->text(), "");  // the stores: no position

    ASSERT_NE(dialog.checked_unused, nullptr);
    dialog.checked_unused->setChecked(true);
    QSignalSpy accepted(&dialog, &UploadView::questionAccepted);
    // Keyboard focus needs a window that is really on the screen, so the dialog is shown and
    // waited for before Return is sent.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    kg->box->setFocus();
    // Return in a box goes to the dialog's default button, so this confirms the review by the path
    // a user at the keyboard takes.
    QTest::keyClick(kg->box, Qt::Key_Return);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.note->text().toStdString();
    ASSERT_TRUE(dialog.given.has_value());
    const Json& given = *dialog.given;
    // The value is what the box says now, 6.25, and not the 6.20 that was read from the paper.
    EXPECT_EQ(given.at("draught_fwd_m"), 6.25);
    EXPECT_EQ(given.at("kg_m"), 7.5);
    // Figures that the paper does not state and nobody typed are left out altogether, so whoever
    // reads the given must test for the key first.
    EXPECT_FALSE(given.contains("lbp_m"));
    EXPECT_FALSE(given.contains("fsm_tm"));
    EXPECT_EQ(given.at("ship"), "A");
    // Only the cargo is handed back. The stores were shown in the form, but without a position
    // they do not become a weight in the given.
    ASSERT_EQ(given.at("weights").size(), 1u);
    EXPECT_EQ(given.at("weights")[0].at("w_t"), 200.0);
    EXPECT_EQ(dialog.problem_guess.value_or(""), "P-TRIM-LCB");
    ASSERT_EQ(accepted.count(), 1);
    // Each recorded signal is a list of its arguments, and the guessed problem is the second of
    // them.
    EXPECT_EQ(accepted[0][1].toString(), "P-TRIM-LCB");
}

TEST_F(UploadTest, TheBookChoiceGivesTheShipAndIsSuggestedAgainOnEachTaking)
{
    // A paper of two questions without a book named; the first gives draughts
    // in the college sheet's range.
    const QStringList lines = {
        "Question 1",
        "A small vessel floats at draughts F 5.00 m A 5.00 m in salt water. Find the final draughts after loading.",
        "Question 2",
        "A ship of LBP 185.0 m floats at draughts F 9.00 m A 9.60 m. Calculate the final draughts after loading.",
    };
    ASSERT_TRUE(papers::write_pdf(at("books.pdf"), lines));
    // The key of a book and the ship it puts in the given can differ: "A" gives "A", but "oow"
    // gives "dududeraz". The last row chooses no book at all.
    const struct {
        std::optional<QString> choice;
        std::optional<std::string> ship;
    } cases[] = {{QString("A"), "A"}, {QString("oow"), "dududeraz"}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        UploadView dialog;
        dialog.load(at("books.pdf"));
        ASSERT_EQ(dialog.parts.size(), 2u);
        dialog.take_question(dialog.parts[0]);
        // Nothing is suggested for this question, so the selection checked below can come only
        // from the choice made next.
        EXPECT_FALSE(dialog.book_key.has_value());
        dialog.choose_book(c.choice);
        int selected = 0;
        for (_BookRow* row : dialog.book_rows) {
            selected += row->selected() ? 1 : 0;
            // Both sides may be empty, and two empty values are equal. The row for no book is
            // therefore the selected one when no book is chosen.
            EXPECT_EQ(row->selected(), row->key == c.choice);
        }
        // Together with the check in the loop, this makes the rows act as a single choice, with no
        // row or two rows selected being a failure.
        EXPECT_EQ(selected, 1);
        dialog.confirm();
        ASSERT_TRUE(dialog.given.has_value());
        if (c.ship) {
            EXPECT_EQ(dialog.given->at("ship"), *c.ship);
        } else {
            // Without a book the key is absent, not present with an empty name.
            EXPECT_FALSE(dialog.given->contains("ship"));
        }
    }

    // Taking another question drops the earlier choice for its own.
    UploadView dialog;
    dialog.load(at("books.pdf"));
    dialog.take_question(dialog.parts[0]);
    dialog.choose_book(QString("virovodazi"));
    dialog.show_questions();
    dialog.take_question(dialog.parts[1]);
    // The second question brings its own suggestion, and the book chosen by hand for the first
    // does not stay.
    EXPECT_EQ(dialog.book_key.value_or(""), "B");
    dialog.show_questions();
    dialog.take_question(dialog.parts[0]);
    // The first question comes back as it was when first taken: neither the earlier choice nor the
    // other question's book is kept.
    EXPECT_FALSE(dialog.book_key.has_value());
}

TEST_F(UploadTest, ClosingOrConfirmingOutsideTheReviewHandsNothingBack)
{
    UploadView dialog;
    // Confirming before any file is loaded must do nothing, as there is no form to take figures
    // from.
    dialog.confirm();
    EXPECT_FALSE(dialog.given.has_value());
    dialog.load(at("paper.pdf"));
    // The third question is the theory one. It has been read, yet it has no figures to work with,
    // so confirming it must also do nothing.
    dialog.take_question(dialog.parts[2]);
    ASSERT_EQ(dialog.state(), "theory");
    dialog.confirm();
    EXPECT_FALSE(dialog.given.has_value());
    auto* close = dialog.findChild<QPushButton*>("UploadClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), "Close without working anything");
    close->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.given.has_value());
}

TEST_F(UploadTest, AWordPaperWithLetteredPartsAndATableOfWeightsReadsAsTheCandidateExpects)
{
    // Numbers are written here as papers write them: a blank between thousands in "12 500" and "1
    // 200", and a comma for the decimal point in "70,25". Two weights stand in a table and a third
    // in a sentence, and all of them belong to the stem that both lettered parts share.
    const QString blocks =
        papers::heading("MOCK PAPER - SHIP STABILITY") + papers::para("Attempt ALL questions") +
        papers::heading("Question 1") +
        papers::para("Ship A is floating in salt water at a displacement of 12 500 t with her LCG 70,25 m forward of "
                     "the after perpendicular. LBP 137.50 m.") +
        papers::para("The following cargo is loaded:") +
        papers::table({{"Item", "Weight (t)", "LCG (m foap)"},
                       {"No. 1 hold", "1 200", "118.50"},
                       {"No. 4 hold", "850", "54.75"}}) +
        papers::para("150 t of fresh water is discharged from the fore peak, centre of gravity 132.00 m foap.") +
        papers::para("(a) Calculate the final draughts forward and aft.") +
        papers::para("(b) Calculate the change of trim caused by the discharge alone.") +
        papers::heading("Question 2") +
        papers::para("Explain what is meant by the longitudinal centre of flotation and describe how it moves.");
    ASSERT_TRUE(papers::write_docx(at("mock.docx"), blocks));
    UploadView dialog;
    dialog.load(at("mock.docx"));
    ASSERT_EQ(dialog.state(), "questions") << label_texts(&dialog).join("\n").toStdString();
    ASSERT_EQ(dialog.parts.size(), 2u);
    ASSERT_EQ(dialog.parts[0].parts.size(), 2u);
    // Part (a) itself contains no figures. What the form shows below comes from the stem that was
    // put before it.
    dialog.take_question(dialog.parts[0].parts[0]);
    ASSERT_EQ(dialog.state(), "review");

    // What the form shows, and which rows ask to be checked.
    const struct {
        const char* key;
        const char* shown;
        bool check;
    } fields[] = {
        {"lbp_m", "137.50", false},
        {"water_rd", "1.025", true},
        {"initial_displacement_t", "12500", true},
        {"lcg_initial_foap_m", "70.25", true},
    };
    for (const auto& f : fields) {
        FieldRow* row = field_row(dialog, f.key);
        ASSERT_NE(row, nullptr) << f.key;
        EXPECT_EQ(row->box->text(), f.shown) << f.key;
        EXPECT_EQ(row->attention(), f.check) << f.key;
    }
    // A weight that is discharged is held as a negative figure, so 150 t taken out is shown as
    // -150.
    const struct {
        const char* title;
        const char* tonnes;
        const char* position;
    } weights[] = {
        {"Loaded", "1200", "118.50"},
        {"Loaded", "850", "54.75"},
        {"Discharged", "-150", "132.00"},
    };
    // Stops the test on a different count, as the loop below would otherwise run past the end of
    // the rows.
    ASSERT_EQ(dialog.weight_rows.size(), std::size(weights));
    for (std::size_t i = 0; i < std::size(weights); ++i) {
        EXPECT_EQ(dialog.weight_rows[i]->title, weights[i].title) << i;
        EXPECT_EQ(dialog.weight_rows[i]->tonnes_box->text(), weights[i].tonnes) << i;
        EXPECT_EQ(dialog.weight_rows[i]->position_box->text(), weights[i].position) << i;
    }
    // A table row is always checked, and shows so.
    EXPECT_TRUE(label_texts(dialog.weight_rows[0]).contains(ATTENTION));
    // The weight from the sentence carries no such mark, so the mark really does tell the two
    // sources apart.
    EXPECT_FALSE(label_texts(dialog.weight_rows[2]).contains(ATTENTION));

    dialog.confirm();
    ASSERT_TRUE(dialog.given.has_value()) << dialog.note->text().toStdString();
    const Json& given = *dialog.given;
    EXPECT_EQ(given.at("lcg_initial_foap_m"), 70.25);
    EXPECT_EQ(given.at("initial_displacement_t"), 12500.0);
    EXPECT_EQ(given.at("ship"), "A");
    // The names differ from the titles on the form. A weight from the table takes the name in its
    // first cell, "No. 1 hold", though its row is titled "Loaded"; the one from the sentence has
    // no name and takes its title, "Discharged". The comparison also fixes the order, table rows
    // first as on the paper.
    EXPECT_EQ(given.at("weights").dump(),
              Json::array({{{"name", "No. 1 hold"}, {"w_t", 1200.0}, {"lcg_foap_m", 118.5}},
                           {{"name", "No. 4 hold"}, {"w_t", 850.0}, {"lcg_foap_m", 54.75}},
                           {{"name", "Discharged"}, {"w_t", -150.0}, {"lcg_foap_m", 132.0}}})
                  .dump());
    EXPECT_EQ(dialog.problem_guess.value_or(""), "P-TRIM-LCB");
}

/// What the dialog shows while a load runs: the notes seen by a timer that
/// ticks every 20 ms, and the number of its ticks (the event loop ran).
struct Watch {
    // Keeps a reference to the dialog, so the dialog must live longer. The tests declare the watch
    // after the dialog, and it is then destroyed first.
    explicit Watch(UploadView& dialog)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this, &dialog] {
            ++ticks;
            notes.push_back(dialog.note->text());
        });
        timer.start();
    }
    QTimer timer;
    int ticks = 0;
    QStringList notes;
};

/// A stand-in for the reading child: a shell script doing `body`.
QString stand_in(const QString& path, const QByteArray& body)
{
    // The first line lets the system run the file as a program, so the dialog can start it in the
    // place of the real reader. Whatever arguments it is given, the script makes no use of them.
    papers::write_file(path, "#!/bin/sh\n" + body + "\n");
    // A newly written file cannot be run until its owner has the right to execute it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST_F(UploadTest, AFileBuiltToHurtIsAnsweredWithTheWindowStillRunning)
{
    const QString line = "Question 1. Ship A floats at draughts F 6.20 m A 6.80 m in salt water; load 200 t of cargo "
                         "at 50.00 m foap, discharge 100 t of ballast at 80.00 m foap.";
    ASSERT_TRUE(papers::write_docx(at("deep.docx"), papers::nested_blocks(20000, line)));
    QString many;
    // Two paragraphs for each question make 40000 in all, which tries the reader with sheer length
    // where the file above tries it with depth.
    for (int i = 1; i <= 20000; ++i) {
        many += papers::para(QStringLiteral("Question %1").arg(i)) +
                papers::para(QStringLiteral("Load %1 t at 50.0 m foap; find the final draughts forward and aft.").arg(i));
    }
    ASSERT_TRUE(papers::write_docx(at("many.docx"), many));
    // One page whose 9 MB of content inflates to a gigabyte of text drawn
    // again and again: the PDF library alone takes minutes over it.
    const QByteArray catalogue = "<< /Type /Catalog /Pages 2 0 R >>";
    const QByteArray drawn = "BT /F1 10 Tf 30 800 Td (Load 200 t at 50.0 m foap) Tj ET\n";
    // One copy of the drawing line is 57 bytes, so about 18.8 million copies make up the gigabyte.
    // Such repetition compresses very well, which keeps the file small enough to get past a check
    // of its size.
    papers::write_file(at("inflating.pdf"),
                       papers::raw_pdf({catalogue, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", papers::text_page(2, 4),
                                        papers::stream_object(papers::repeated_deflated(drawn, (1ull << 30) / drawn.size()),
                                                              "/FlateDecode")}));

    {
        UploadView dialog;
        dialog.load(at("deep.docx"));
        ASSERT_EQ(dialog.state(), "refused");
        EXPECT_TRUE(label_texts(&dialog).contains(
            "That Word file could not be opened: its document text is nested more deeply than any document is."));
    }
    {
        UploadView dialog;
        Watch watch(dialog);
        dialog.load(at("many.docx"));
        // Heading numbers of one or two digits make a run to 99, whose last
        // body holds the rest of the paper: it is cut, and says so.
        ASSERT_EQ(dialog.state(), "questions") << label_texts(&dialog).join("\n").toStdString();
        EXPECT_EQ(dialog.parts.size(), 99u);
        ASSERT_TRUE(dialog.parts.back().cut);
        EXPECT_LE(dialog.parts.back().text.size(), reader::MAX_QUESTION_CHARS);
        // A question that was cut can still be taken to review; the user is warned and not turned
        // away.
        dialog.take_question(dialog.parts.back());
        ASSERT_EQ(dialog.state(), "review");
        ASSERT_TRUE(dialog.question.has_value());
        // The warning about the cut comes first, before any about the figures, because it puts in
        // doubt whether the text is one question at all.
        EXPECT_EQ(dialog.question->warnings.front(),
                  "This question runs past 20000 characters, so only its first 20000 were read. Check that it is one "
                  "question and not the rest of the paper.");
    }
    {
        UploadView dialog;
        Watch watch(dialog);
        dialog.load(at("inflating.pdf"));
        ASSERT_EQ(dialog.state(), "refused");
        // Read to its end within the limit it is a page with no text; past
        // the limit it is too slow to read. Either way the window ran.
        const QStringList said = label_texts(&dialog);
        EXPECT_TRUE(said.contains("This file is a scan, and cannot be read") ||
                    said.contains("That file takes too long to read: it is probably damaged or built to be very "
                                  "large."))
            << said.join("\n").toStdString();
        // Just one tick is asked for, since how long the reading takes depends on the machine.
        EXPECT_GT(watch.ticks, 0);
        EXPECT_TRUE(watch.notes.contains("Reading the file..."));
    }
}

TEST_F(UploadTest, AReaderThatHangsIsStoppedAtTheLimitAndOneThatCrashesIsARefusal)
{
    // Three ways for the child to fail. With exec the shell becomes the sleep, so stopping the
    // child leaves no second process running on. The next script ends itself by a signal, as a
    // crash would. The last one ends normally but prints something that is no answer, and must be
    // treated like the crash.
    const struct {
        const char* name;
        QByteArray body;
        const char* said;
    } cases[] = {
        {"hangs", "exec sleep 60",
         "That file takes too long to read: it is probably damaged or built to be very large."},
        {"crashes", "kill -SEGV $$", "That file could not be read: reading it stopped part way. It is probably damaged."},
        {"babbles", "echo 'not what a reader prints'",
         "That file could not be read: reading it stopped part way. It is probably damaged."},
    };
    for (const auto& c : cases) {
        reader::set_reader_program(stand_in(at(c.name), c.body));
        UploadView dialog;
        Watch watch(dialog);
        dialog.load(at("paper.pdf"));
        EXPECT_EQ(dialog.state(), "refused") << c.name;
        EXPECT_TRUE(label_texts(&dialog).contains(c.said)) << c.name << ": "
                                                           << label_texts(&dialog).join("\n").toStdString();
        // The window ran while it waited for the one that hangs.
        if (std::string(c.name) == "hangs") {
            // More than 100 ticks of 20 ms mean that the window went on working for over two
            // seconds. The time limit for reading therefore cannot be set below that without
            // changing this number. The other two scripts end at once and may leave no time for a
            // tick.
            EXPECT_GT(watch.ticks, 100) << c.name;
            EXPECT_TRUE(watch.notes.contains("Reading the file...")) << c.name;
        }
    }
    // The setting belongs to the reader and not to a dialog, so it is put back for whatever is
    // read afterwards.
    reader::set_reader_program(QStringLiteral(CORVALEN_BINARY_DIR "/corvalen"));
}

}  // namespace
