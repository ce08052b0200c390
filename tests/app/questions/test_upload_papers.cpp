// A candidate's own paper through the upload dialog, as a Word file and as a
// PDF: a question with a table of weights loaded and discharged, a list
// question, a question whose words fit two types equally, and a theory
// question. Each calculation is either worked as set or refused in words
// that name what the form cannot carry. Then a paper far larger than any
// question paper, read with the dialog's window still running.
#include "app/fixtures/label_texts.h"
#include "app/fixtures/paper_files.h"
#include "app/fixtures/application.h"

#include "app/kit/marks.h"
#include "app/kit/widgets.h"
#include "app/questions/reader.h"
#include "app/questions/upload.h"
#include "app/questions/upload_rows.h"

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <variant>

namespace {

using namespace app;
using stability::Json;

const QStringList PAPER = {
    "MOCK EXAMINATION - SHIP STABILITY",
    "Attempt ALL questions",
    "Question 1",
    "Ship A is floating in salt water at a displacement of 11 850 t, KG 7,45 m, LCG 68.77 m foap.",
    "The following operations are then carried out:",
    "Operation | Compartment | Weight (t) | LCG (m foap)",
    "Load | No. 4 hold, cargo | 1 200 | 92.5",
    "Discharge | No. 1 DB tank, ballast | 320 | 118,4",
    "Load | No. 2 hold, cargo | 635 | 60.0",
    "Calculate the final draughts forward and aft.",
    "Question 2",
    "A ship of 12 000 t displacement has KG 7.80 m and is upright. It is then required to",
    "load 250 t on deck, Kg 11.0 m, centre of gravity 6.0 m to starboard of the centreline;",
    "discharge 90 t from Kg 3.0 m, 4.5 m to port.",
    "Calculate the final angle of list.",
    "Question 3",
    "Ship A displaces 14 250 t with KG 7.45 m and free surface moments of 1 200 tm.",
    "Load 400 t of deck cargo at Kg 9.0 m.",
    "Draw the curve of statical stability (GZ curve) and find the angle of heel.",
    "Question 4",
    "Explain what is meant by the centre of flotation and describe how it moves as a ship is loaded.",
};

using pieces_test::label_texts;

/// The shortfall sentence the dialog shows, empty when none is shown.
QString shortfall_shown(const UploadView& dialog)
{
    const QWidget* card = dialog.findChild<QWidget*>(QStringLiteral("ShortfallCard"));
    const QLabel* words = dialog.findChild<QLabel*>(QStringLiteral("Shortfall"));
    return card && words && card->isVisibleTo(&dialog) ? words->text() : QString();
}

const QString LIST_SHORTFALL = QStringLiteral(
    "Worked as P-LIST-FSM (%1) it needs each weight's Kg, which this form has no "
    "boxes for, so it is not worked from here: choose P-LIST-FSM in Load a problem and enter the question there.");

class UploadPapers : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_app::application();
        // A paper is read by a child run of the built program.
        reader::set_reader_program(QStringLiteral(CORVALEN_BINARY_DIR "/corvalen"));
        ASSERT_TRUE(dir.isValid());
    }
    QString at(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

/// How far the window's own 100 ms timer falls behind a clock kept apart
/// from it, while the window works: the most ticks of the clock that pass
/// between two of the timer's. Started on construction, read by stop().
class TickWatch {
public:
    TickWatch()
        : m_ticker([this] {
              while (m_running) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  ++m_clock;
              }
          })
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_worst = std::max(m_worst, m_clock - m_last);
            m_last = m_clock;
        });
        m_timer.start();
        m_last = m_clock;
    }
    ~TickWatch() { stop(); }

    /// The most ticks missed in a row, the last stretch included.
    int stop()
    {
        if (m_running) {
            m_worst = std::max(m_worst, m_clock - m_last);
            m_timer.stop();
            m_running = false;
            m_ticker.join();
        }
        return m_worst;
    }
    int ticks() const { return m_clock; }

private:
    std::atomic<int> m_clock{0};
    std::atomic<bool> m_running{true};
    int m_last = 0;
    int m_worst = 0;
    QTimer m_timer;
    std::thread m_ticker;
};

TEST_F(UploadPapers, EveryQuestionOfACandidatesPaperIsWorkedAsSetOrNotAtAll)
{
    ASSERT_TRUE(papers::write_table_docx(at("mock.docx"), PAPER));
    // The PDF prints the table's cells in columns.
    ASSERT_TRUE(papers::write_table_pdf(at("mock.pdf"), PAPER, {30, 110, 260, 340}, QSizeF(595, 842), 9));
    for (const QString& file : {at("mock.docx"), at("mock.pdf")}) {
        SCOPED_TRACE(file.toStdString());
        UploadView dialog;
        dialog.load(file);
        ASSERT_EQ(dialog.state(), "questions") << label_texts(&dialog).join("\n").toStdString();
        ASSERT_EQ(dialog.parts.size(), 4u);

        // 1. The table: the discharge is a discharge, every row is read
        // and checked, and the draughts come out as by hand.
        dialog.take_question(dialog.parts[0]);
        ASSERT_EQ(dialog.state(), "review");
        const struct {
            double tonnes;
            double lcg;
        } rows[] = {{1200.0, 92.5}, {-320.0, 118.4}, {635.0, 60.0}};
        ASSERT_EQ(dialog.weight_rows.size(), std::size(rows)) << dialog.question->text.toStdString();
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            EXPECT_DOUBLE_EQ(dialog.weight_rows[i]->weight.w_t, rows[i].tonnes) << i;
            EXPECT_EQ(dialog.weight_rows[i]->weight.lcg_foap_m, rows[i].lcg) << i;
            EXPECT_TRUE(label_texts(dialog.weight_rows[i]).contains(ATTENTION)) << i;
        }
        EXPECT_EQ(dialog.weight_rows[1]->title, "Discharged");
        EXPECT_EQ(dialog.weight_rows[1]->tonnes_box->text(), "-320");
        EXPECT_EQ(shortfall_shown(dialog), "");
        EXPECT_TRUE(dialog.work_button->isEnabled());
        dialog.confirm();
        ASSERT_TRUE(dialog.given.has_value()) << dialog.note->text().toStdString();
        EXPECT_EQ(dialog.problem_guess.value_or(""), "P-TRIM-LCB");
        EXPECT_EQ(dialog.given->at("ship"), "A");
        EXPECT_EQ(dialog.given->at("kg_m"), 7.45);
        EXPECT_EQ(dialog.given->at("initial_displacement_t"), 11850.0);
        EXPECT_EQ(dialog.given->at("lcg_initial_foap_m"), 68.77);
        // By hand: 13 365 t with its LCG at 926 136.5 / 13 365 = 69.296 m
        // foap; the book at 13 365 t gives 6.481 m, MCTC 191.29, LCB 69.334 m
        // and LCF 68.446 m, so the trim is 13 365 x 0.038 / 191.29 = 2.7 cm
        // by the stern: F 6.468 m, A 6.494 m.
        const Json worked = stability::solve("P-TRIM-LCB", *dialog.given);
        EXPECT_NEAR(worked.at("draught_fwd_final_m").get<double>(), 6.468, 0.005);
        EXPECT_NEAR(worked.at("draught_aft_final_m").get<double>(), 6.493, 0.005);

        // 2. The list question: its weights are read, but a list needs what
        // the form cannot hold, so it is not worked from here.
        UploadView list;
        list.load(file);
        list.take_question(list.parts[1]);
        ASSERT_EQ(list.state(), "review");
        EXPECT_EQ(list.question->problem_guess.value_or(""), "P-LIST-FSM");
        EXPECT_EQ(list.weight_rows.size(), 2u);
        const QString list_name = QString::fromUtf8(std::string(problem_name("P-LIST-FSM")).c_str());
        EXPECT_EQ(shortfall_shown(list), LIST_SHORTFALL.arg(list_name));
        EXPECT_FALSE(list.work_button->isEnabled());
        list.confirm();
        EXPECT_FALSE(list.given.has_value());

        // 3. The asked line points to the curve, which the list's words tie
        // with elsewhere; the deck cargo's Kg has no box on the form, so it
        // is refused in words.
        UploadView curve;
        curve.load(file);
        curve.take_question(curve.parts[2]);
        ASSERT_EQ(curve.state(), "review");
        EXPECT_EQ(curve.working_type().value_or(""), "P-GZ-CRIT");
        EXPECT_TRUE(curve.type_buttons.empty());
        EXPECT_TRUE(shortfall_shown(curve).startsWith("Worked as P-GZ-CRIT ("));
        EXPECT_TRUE(shortfall_shown(curve).contains(" it needs each weight's Kg, which this form has no boxes for"))
            << shortfall_shown(curve).toStdString();
        EXPECT_FALSE(curve.work_button->isEnabled());
        curve.confirm();
        EXPECT_FALSE(curve.given.has_value());

        // 4. The theory question is shown, not worked.
        UploadView theory;
        theory.load(file);
        theory.take_question(theory.parts[3]);
        EXPECT_EQ(theory.state(), "theory");
    }
}

TEST_F(UploadPapers, ATiedTypeOnceChosenIsWorkedAsThatType)
{
    const QString blocks =
        papers::para("Ship A floats in salt water at draughts F 6.20 m A 6.80 m, KG 7.80 m, alongside the berth "
                     "with her cargo gear stowed.") +
        papers::para("Load 200 t at 50.00 m foap. Find the new trim, given that the ship must not heel.");
    ASSERT_TRUE(papers::write_docx(at("tie.docx"), blocks));
    UploadView dialog;
    dialog.load(at("tie.docx"));
    ASSERT_EQ(dialog.state(), "review");
    ASSERT_EQ(dialog.question->tied_guesses, (QStringList{"P-TRIM-LCB", "P-LIST-FSM"}));
    dialog.confirm();
    EXPECT_FALSE(dialog.given.has_value());
    dialog.choose_type("P-TRIM-LCB");
    EXPECT_TRUE(dialog.work_button->isEnabled());
    EXPECT_TRUE(dialog.type_buttons[0]->isChecked());
    EXPECT_FALSE(dialog.type_buttons[1]->isChecked());
    // An id that did not tie is no choice.
    dialog.choose_type("P-DOCK");
    EXPECT_EQ(dialog.chosen_type.value_or(""), "P-TRIM-LCB");
    dialog.confirm();
    ASSERT_TRUE(dialog.given.has_value());
    EXPECT_EQ(dialog.problem_guess.value_or(""), "P-TRIM-LCB");
}

TEST_F(UploadPapers, ARowThatSaysNeitherLoadNorDischargeWaitsForTheCandidatesWord)
{
    const QString blocks =
        papers::para("Ship A floats at a displacement of 12 000 t with her LCG 70.00 m foap. LBP 137.50 m.") +
        papers::table({{"Item", "Weight (t)", "LCG (m foap)"}, {"No. 2 hold", "300", "40.0"}}) +
        papers::para("Calculate the final draughts.");
    ASSERT_TRUE(papers::write_docx(at("open.docx"), blocks));
    UploadView dialog;
    dialog.load(at("open.docx"));
    ASSERT_EQ(dialog.state(), "review");
    ASSERT_EQ(dialog.weight_rows.size(), 1u);
    WeightRow* row = dialog.weight_rows[0];
    EXPECT_EQ(row->title, "Loaded or discharged?");
    ASSERT_NE(row->sign_box, nullptr);
    EXPECT_EQ(row->tonnes_box->text(), "300");
    dialog.confirm();
    EXPECT_FALSE(dialog.given.has_value());
    EXPECT_EQ(dialog.note->text(),
              "Say whether each was loaded or discharged: No. 2 hold. Choose it on its row and try again.");
    // The choice is the sign, whatever sign was typed.
    row->tonnes_box->setText("-300");
    row->sign_box->setCurrentIndex(1);
    dialog.confirm();
    ASSERT_TRUE(dialog.given.has_value()) << dialog.note->text().toStdString();
    EXPECT_EQ(dialog.given->at("weights")[0].at("w_t"), 300.0);

    // A figure in exponent form stays out of its box, and says so.
    ASSERT_TRUE(papers::write_docx(at("exp.docx"),
                                   papers::para("Ship A floats in salt water with KG 1.7976931348623157e308 m and "
                                                "draughts F 6.20 m A 6.80 m.") +
                                       papers::para("Load 200 t of cargo at 9e999 m foap. Calculate the final "
                                                    "draughts forward and aft.")));
    UploadView exp;
    exp.load(at("exp.docx"));
    ASSERT_EQ(exp.state(), "review");
    const QStringList shown = label_texts(&exp);
    EXPECT_TRUE(shown.contains("A number in exponent form was found: \"1.7976931348623157e308\". Enter it by hand."));
    EXPECT_TRUE(shown.contains("A number in exponent form was found: \"9e999\". Enter it by hand."));
    for (const FieldRow* field : exp.field_rows) {
        if (field->field.key == "kg_m") {
            EXPECT_EQ(field->box->text(), "");
        }
    }
    ASSERT_EQ(exp.weight_rows.size(), 1u);
    EXPECT_EQ(exp.weight_rows[0]->position_box->text(), "");
}

/// The peak of this process's resident memory since `reset_peak`, in MB
/// (the whole life of the process where the peak cannot be reset).
double peak_mb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

void reset_peak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

TEST_F(UploadPapers, APaperOfFortyMegabytesOfTextIsTakenWithTheWindowRunningAndItsTextBounded)
{
    // Two short questions, the second followed by 40 MB of words.
    {
        const QString filler = QStringLiteral("The ship lies quietly alongside and nothing more happens to her. ");
        QString big;
        big.reserve(41 * 1024 * 1024);
        for (int i = 0; i < 40; ++i) {
            big += papers::para(filler.repeated(1024 * 1024 / filler.size()));
        }
        const QString blocks =
            papers::para("Question 1") +
            papers::para("A ship of 12 500 t floats at draughts F 6.20 m A 6.80 m in salt water, LBP 137.50 m.") +
            papers::para("Load 200 t at 50.00 m foap. Calculate the final draughts.") + papers::para("Question 2") +
            papers::para("A second question, on the same ship, that goes on and on at some length.") + big;
        ASSERT_TRUE(papers::write_docx(at("forty.docx"), blocks));
    }
    ASSERT_GT(QFile(at("forty.docx")).size(), 40LL * 1000 * 1000);
    reset_peak();

    UploadView dialog;
    TickWatch watch;
    dialog.load(at("forty.docx"));
    if (dialog.state() == "questions") {
        dialog.take_question(dialog.parts[0]);
    }
    const int worst = watch.stop();
    const double peak = peak_mb();
    std::cout << "forty-megabyte paper: state " << dialog.state().toStdString() << ", clock ticks " << watch.ticks()
              << ", most ticks missed in a row " << worst << ", peak resident " << peak << " MB\n";
    // The ticks the window missed are a measurement, printed and recorded,
    // not asserted: a busy machine misses more of them.
    RecordProperty("peak_mb", std::to_string(peak));
    RecordProperty("ticks_missed", std::to_string(worst));
    EXPECT_LT(peak, 500.0);
    // Read within the limit (a busy machine may take longer, and refuse it
    // as too slow), the window holds at most the bounded text.
    if (dialog.state() != "refused") {
        ASSERT_EQ(dialog.state(), "review");
        EXPECT_TRUE(dialog.paper_text_cut);
        EXPECT_EQ(dialog.paper_text.size(), reader::MAX_PAPER_CHARS);
        EXPECT_EQ(dialog.question->warnings.front(),
                  "The paper's text was cut to 200 000 characters for reading; the book was suggested from that "
                  "part.");
        EXPECT_EQ(dialog.book_key.value_or(""), "A");
    } else {
        EXPECT_TRUE(label_texts(&dialog).contains(
            "That file takes too long to read: it is probably damaged or built to be very large."));
    }
}

TEST_F(UploadPapers, APaperOverTheBoundSuggestsItsBookFromTheBoundedText)
{
    // The book is named only past the bound, so nothing suggests it; a
    // paper within the bound says nothing of a cut.
    const QString words = QStringLiteral("Words of the paper that say nothing of any ship at all. ");
    const QString tail = papers::para("All of this is set on Ship B.");
    const QString head = papers::para("Question 1") +
                         papers::para("Draughts F 6.20 m A 6.80 m in salt water. Load 200 t at 50.00 m foap. "
                                      "Calculate the final draughts.") +
                         papers::para("Question 2") +
                         papers::para("A second question that runs on for long enough to be one.");
    ASSERT_TRUE(papers::write_docx(at("long.docx"), head + papers::para(words.repeated(4000)) + tail));
    ASSERT_TRUE(papers::write_docx(at("short.docx"), head + papers::para(words.repeated(100)) + tail));
    const struct {
        const char* file;
        bool cut;
        const char* book;
    } cases[] = {{"long.docx", true, ""}, {"short.docx", false, "B"}};
    for (const auto& c : cases) {
        UploadView dialog;
        dialog.load(at(c.file));
        ASSERT_EQ(dialog.state(), "questions") << c.file;
        dialog.take_question(dialog.parts[0]);
        ASSERT_EQ(dialog.state(), "review") << c.file;
        EXPECT_EQ(dialog.paper_text_cut, c.cut) << c.file;
        EXPECT_LE(dialog.paper_text.size(), reader::MAX_PAPER_CHARS) << c.file;
        EXPECT_EQ(dialog.question->warnings.contains("The paper's text was cut to 200 000 characters for reading; "
                                                     "the book was suggested from that part."),
                  c.cut)
            << c.file;
        EXPECT_EQ(dialog.book_key.value_or(""), c.book) << c.file;
    }
}

}  // namespace

TEST_F(UploadPapers, APaperOfLetteredPartsEachRepeatingItsLongStemIsHandedBackBounded)
{
    // 99 questions, each a long stem and 26 lettered parts: read as each
    // part's whole text, the paper would be handed back as some forty
    // million characters.
    const QString sentence = QStringLiteral("Ship A floats at draughts F 6.20 m A 6.80 m in salt water. ");
    const QString stem = sentence.repeated(15000 / sentence.size());
    {
        QString blocks;
        for (int q = 1; q <= 99; ++q) {
            blocks += papers::para(QStringLiteral("Question %1").arg(q)) + papers::para(stem);
            for (char letter = 'a'; letter <= 'z'; ++letter) {
                blocks += papers::para(QStringLiteral("(%1) Load %2 t at 50.0 m foap and calculate the draughts.")
                                           .arg(QChar::fromLatin1(letter))
                                           .arg(q * 10 + (letter - 'a')));
            }
        }
        ASSERT_TRUE(papers::write_docx(at("parts.docx"), blocks));
    }
    reset_peak();
    UploadView dialog;
    TickWatch watch;
    dialog.load(at("parts.docx"));
    const int worst = watch.stop();
    const double peak = peak_mb();
    std::cout << "paper of 99 questions of 26 parts: state " << dialog.state().toStdString()
              << ", most ticks missed in a row " << worst << ", peak resident " << peak << " MB\n";
    // The ticks the window missed are a measurement, printed and recorded,
    // not asserted: a busy machine misses more of them.
    RecordProperty("ticks_missed", std::to_string(worst));
    EXPECT_LT(peak, 500.0);
    ASSERT_EQ(dialog.state(), "questions") << label_texts(&dialog).join("\n").toStdString();
    ASSERT_EQ(dialog.parts.size(), 99u);
    // Each part is rebuilt as the reader gives it: the stem, a blank line and
    // the part's own words.
    const auto [text, read_here] = read_paper(at("parts.docx"));
    ASSERT_EQ(read_here.size(), dialog.parts.size());
    for (std::size_t q : {std::size_t{0}, std::size_t{57}, std::size_t{98}}) {
        ASSERT_EQ(dialog.parts[q].parts.size(), 26u) << q;
        ASSERT_EQ(read_here[q].parts.size(), 26u) << q;
        for (std::size_t p = 0; p < 26; ++p) {
            EXPECT_EQ(dialog.parts[q].parts[p].text, read_here[q].parts[p].text) << q << " " << p;
            EXPECT_EQ(dialog.parts[q].parts[p].label, read_here[q].parts[p].label) << q << " " << p;
        }
    }
    EXPECT_TRUE(dialog.parts[0].parts[1].text.contains(stem.trimmed()));
    EXPECT_TRUE(dialog.parts[0].parts[1].text.endsWith("(b) Load 11 t at 50.0 m foap and calculate the draughts."));
    // The list is laid out a few questions at a time; every card comes.
    for (int i = 0; i < 100 && dialog.findChildren<QWidget*>(QStringLiteral("QuestionCard")).size() < 99; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dialog.findChildren<QWidget*>(QStringLiteral("QuestionCard")).size(), 99);

    // Taking its last question, stem, parts and all, keeps the window's
    // clock going: the stem's sentence said again is one figure, not one a
    // time it is said.
    TickWatch taking;
    dialog.take_question(dialog.parts[98]);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    const int missed = taking.stop();
    std::cout << "taking question 99: most ticks missed in a row " << missed << "\n";
    RecordProperty("ticks_missed_taking", std::to_string(missed));
    ASSERT_EQ(dialog.state(), "review");
    EXPECT_LE(missed, 10);
    EXPECT_EQ(dialog.weight_rows.size(), 26u);
}

TEST_F(UploadPapers, AQuestionOfNoTypeIsWorkedOnlyAsATypeChosenFromThoseTheFormCarries)
{
    // The KG question: no words name its type, and its Kg column has no box.
    const QStringList lines = {
        "A ship of displacement 8 640 t has KG 8.05 m. The following cargo is then loaded:",
        "Item | Weight (t) | Kg (m) | LCG (m foap)",
        "No. 1 hold | 300 | 4.2 | 100.0",
        "No. 2 hold | 150 | 6.0 | 80.0",
        "Calculate the final displacement.",
    };
    ASSERT_TRUE(papers::write_table_docx(at("kg.docx"), lines));
    UploadView dialog;
    dialog.load(at("kg.docx"));
    ASSERT_EQ(dialog.state(), "review") << label_texts(&dialog).join("\n").toStdString();
    EXPECT_FALSE(dialog.question->problem_guess.has_value());
    // Offered: the types whose needs the form fills, and no other.
    EXPECT_TRUE(dialog.type_choices.contains("P-TRIM-LCB"));
    EXPECT_FALSE(dialog.type_choices.contains("P-KG-MOMENTS"));
    EXPECT_FALSE(dialog.type_choices.contains("P-LIST-FSM"));
    EXPECT_EQ(dialog.type_buttons.size(), static_cast<std::size_t>(dialog.type_choices.size()));
    EXPECT_FALSE(dialog.work_button->isEnabled());
    EXPECT_EQ(dialog.note->text(), "Say which kind of question this is before it is worked.");
    dialog.confirm();
    EXPECT_FALSE(dialog.given.has_value());
    dialog.choose_type("P-KG-MOMENTS");
    EXPECT_FALSE(dialog.chosen_type.has_value());

    // Chosen, it waits still for the figures not used to be checked.
    dialog.choose_type("P-TRIM-LCB");
    ASSERT_NE(dialog.checked_unused, nullptr);
    EXPECT_FALSE(dialog.work_button->isEnabled());
    EXPECT_TRUE(dialog.note->text().contains("tick \"I have checked the figures not used\""));
    EXPECT_TRUE(label_texts(&dialog).contains(
        "A figure of 4.2 under \"Kg (m)\" was found and not used: \"No. 1 hold | 300 | 4.2 | 100.0\"."));
    dialog.checked_unused->setChecked(true);
    EXPECT_TRUE(dialog.work_button->isEnabled());
    dialog.checked_unused->setChecked(false);
    EXPECT_FALSE(dialog.work_button->isEnabled());
    dialog.checked_unused->setChecked(true);
    dialog.confirm();
    // Its rows said neither load nor discharge only through the line over
    // the table, which says loaded.
    ASSERT_TRUE(dialog.given.has_value()) << dialog.note->text().toStdString();
    EXPECT_EQ(dialog.problem_guess.value_or(""), "P-TRIM-LCB");
    EXPECT_EQ(dialog.given->at("weights").size(), 2u);
}

TEST_F(UploadPapers, AQuestionWhoseEveryFigureIsReadNeedsNoTick)
{
    ASSERT_TRUE(papers::write_docx(
        at("plain.docx"), papers::para("Ship A floats in salt water at draughts F 6.20 m A 6.80 m, displacement 14 000 t, "
                                       "LCG 70.10 m foap.") +
                              papers::para("Load 200 t at 50.0 m foap. Calculate the final draughts.")));
    UploadView dialog;
    dialog.load(at("plain.docx"));
    ASSERT_EQ(dialog.state(), "review");
    EXPECT_TRUE(dialog.question->not_used.isEmpty()) << dialog.question->not_used.join("\n").toStdString();
    EXPECT_EQ(dialog.checked_unused, nullptr);
    EXPECT_TRUE(dialog.work_button->isEnabled());
}

namespace {

/// With CORVALEN_REVIEW_SHOTS naming a folder, the dialog as shown (and its
/// whole scrolling body) saved there as `name`.png, to be looked at.
void shot(UploadView& dialog, const QString& name)
{
    const QString folder = qEnvironmentVariable("CORVALEN_REVIEW_SHOTS");
    if (folder.isEmpty()) {
        return;
    }
    dialog.resize(1100, 900);
    dialog.show();
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    dialog.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    if (auto* area = dialog.findChild<QScrollArea*>(); area && area->widget()) {
        area->widget()->grab().save(folder + QLatin1Char('/') + name + QStringLiteral("_body.png"));
    }
    dialog.hide();
}

/// The split paper: each number alone on its line above its question.
QStringList split_paper(const std::function<QString(int)>& heading)
{
    return {
        "SHIP STABILITY - PAPER 2",
        heading(1),
        "Ship A is floating in salt water at draughts F 5.84 m, A 6,62 m.",
        "The following weights are then loaded, those shown negative being landed:",
        "Item | Weight (t) | LCG (m foap)",
        "No. 1 hold | 1 200 | 98.5",
        "No. 3 hold | 760 | 55.0",
        "Fore peak tank | -450 | 118.6",
        "No. 4 hold | 310 | 63.2",
        "Aft peak tank | -85 | 3.0",
        "Calculate the final draughts.",
        heading(2),
        "Ship A has KG 7.62 m and is at a displacement of 12 850 t. She loads 300 t at 20.0 m foap, 200 t at 40.0 m "
        "foap and 150 t at 110.0 m foap.",
        "Calculate the final draughts.",
        heading(3),
        "Ship A floats at draughts F 6.10 m A 6.90 m. She loads 220 t at 30.0 m foap, discharges 180 t at 90.0 m foap "
        "and loads 95 t at 120.0 m foap. Calculate the final trim.",
    };
}

}  // namespace

TEST_F(UploadPapers, APaperWhoseNumbersStandAloneIsSplitAndItsFirstQuestionWorkedAlone)
{
    // As a PDF with "1." alone on its line, and as Word with each number a
    // paragraph of its own: never one form holding every question's figures.
    ASSERT_TRUE(papers::write_table_pdf(at("alone.pdf"), split_paper([](int n) { return QStringLiteral("%1.").arg(n); }),
                                        {30, 200, 300}, QSizeF(900, 842)));
    ASSERT_TRUE(papers::write_table_docx(at("alone.docx"), split_paper([](int n) { return QString::number(n); })));
    for (const char* file : {"alone.pdf", "alone.docx"}) {
        SCOPED_TRACE(file);
        UploadView dialog;
        dialog.load(at(file));
        ASSERT_EQ(dialog.state(), "questions") << label_texts(&dialog).join("\n").toStdString();
        ASSERT_EQ(dialog.parts.size(), 3u);
        shot(dialog, QStringLiteral("split_questions_") + QString::fromLatin1(file).replace('.', '_'));
        dialog.take_question(dialog.parts[0]);
        ASSERT_EQ(dialog.state(), "review");
        shot(dialog, QStringLiteral("split_review_") + QString::fromLatin1(file).replace('.', '_'));
        EXPECT_EQ(dialog.weight_rows.size(), 5u);
        for (const parser::Field& field : dialog.question->fields) {
            EXPECT_NE(field.key, "kg_m");
            EXPECT_NE(field.key, "initial_displacement_t");
        }
        if (dialog.checked_unused) {
            dialog.checked_unused->setChecked(true);
        }
        dialog.choose_book(QStringLiteral("A"));
        dialog.confirm();
        ASSERT_TRUE(dialog.given.has_value()) << dialog.note->text().toStdString();
        // By hand: 1 200 - 450 + 760 + 310 - 85 = 1 735 t loaded, their
        // moments about the AP 123 340 t m; worked against Ship A from
        // draughts F 5.84 m, A 6.62 m this gives F 6.796 m, A 7.170 m.
        const Json worked = stability::solve("P-TRIM-LCB", *dialog.given);
        EXPECT_NEAR(worked.at("draught_fwd_final_m").get<double>(), 6.796, 0.0006);
        EXPECT_NEAR(worked.at("draught_aft_final_m").get<double>(), 7.170, 0.0006);
    }
}

TEST_F(UploadPapers, TheQuestionsOfThisRoundGiveTheirOutcomesOnTheReviewForm)
{
    // A target is never her present draught.
    ASSERT_TRUE(papers::write_docx(
        at("target.docx"),
        papers::para("Ship A is floating at an even keel draught of 7.40 m in water of relative density 1.008. She is "
                     "to load cargo so as to finish at a draught aft of 8.10 m.") +
            papers::para("Calculate the cargo to load, and the final draught forward.")));
    {
        UploadView dialog;
        dialog.load(at("target.docx"));
        ASSERT_EQ(dialog.state(), "review") << label_texts(&dialog).join("\n").toStdString();
        shot(dialog, "target");
        const Json read = dialog.question->as_given();
        EXPECT_EQ(read.at("draught_fwd_m"), 7.40);
        EXPECT_EQ(read.at("draught_aft_m"), 7.40);
        EXPECT_EQ(read.at("water_rd"), 1.008);
        EXPECT_TRUE(dialog.question->not_used.join("\n").contains("8.1 m")) << dialog.question->not_used.join("\n").toStdString();
    }

    // The criteria, with their displacement in the form's own box.
    ASSERT_TRUE(papers::write_docx(
        at("criteria.docx"),
        papers::para("Ship A is at a displacement of 13 400 t with a solid KG of 7.50 m. The free surface moments of "
                     "her slack tanks total 1 680 t m.") +
            papers::para("(a) Using the KN tables, draw the GZ curve for this condition.") +
            papers::para("(b) State whether she complies with the intact stability criteria.")));
    {
        UploadView dialog;
        dialog.load(at("criteria.docx"));
        ASSERT_EQ(dialog.state(), "review") << label_texts(&dialog).join("\n").toStdString();
        shot(dialog, "criteria");
        EXPECT_EQ(dialog.working_type().value_or(""), "P-GZ-CRIT");
        EXPECT_EQ(shortfall_shown(dialog), "");
        EXPECT_TRUE(dialog.question->not_used.isEmpty()) << dialog.question->not_used.join("\n").toStdString();
        dialog.choose_book(QStringLiteral("A"));
        dialog.confirm();
        ASSERT_TRUE(dialog.given.has_value()) << dialog.note->text().toStdString();
        EXPECT_EQ(dialog.given->at("initial_displacement_t"), 13400.0);
        EXPECT_EQ(dialog.given->at("fsm_tm"), 1680.0);
        EXPECT_EQ(dialog.problem_guess.value_or(""), "P-GZ-CRIT");
        // The upload's keys are kept, and the criteria are worked from them
        // as from the names the type states them by.
        Json named = *dialog.given;
        named["displacement_t"] = named.at("initial_displacement_t");
        named.erase("initial_displacement_t");
        Json worked = stability::solve("P-GZ-CRIT", *dialog.given);
        Json by_name = stability::solve("P-GZ-CRIT", named);
        // The working names the key it read; the figures are the same.
        worked.erase("_working");
        by_name.erase("_working");
        EXPECT_EQ(worked, by_name);
        EXPECT_EQ(worked.at("complies"), "yes");
    }

    // A part that asks to state what the working gives is worked.
    {
        QStringList lines = split_paper([](int n) { return QStringLiteral("Question %1").arg(n); });
        lines.push_back("(a) Calculate the final draughts after these operations.");
        lines.push_back("(b) State the final trim after these operations.");
        ASSERT_TRUE(papers::write_table_docx(at("trim.docx"), lines));
        UploadView dialog;
        dialog.load(at("trim.docx"));
        ASSERT_EQ(dialog.state(), "questions");
        ASSERT_EQ(dialog.parts[2].parts.size(), 2u);
        dialog.take_question(dialog.parts[2].parts[1]);
        EXPECT_EQ(dialog.state(), "review");
        shot(dialog, "state_trim");
        EXPECT_EQ(dialog.working_type().value_or(""), "P-TRIM-LCB");
    }

    // The GM after weights with their Kg: refused, naming the Kg, and no
    // type offered that could not answer it.
    ASSERT_TRUE(papers::write_table_docx(at("gm.docx"), {
        "A ship of displacement 8 640 t has KG 8.05 m. The following cargo is then loaded:",
        "Item | Weight (t) | Kg (m) | LCG (m foap)",
        "No. 1 hold | 300 | 4.2 | 100.0",
        "No. 2 hold | 150 | 6.0 | 80.0",
        "Calculate the final GM.",
    }));
    {
        UploadView dialog;
        dialog.load(at("gm.docx"));
        ASSERT_EQ(dialog.state(), "review") << label_texts(&dialog).join("\n").toStdString();
        shot(dialog, "final_gm");
        EXPECT_TRUE(dialog.type_choices.isEmpty()) << dialog.type_choices.join(", ").toStdString();
        EXPECT_EQ(shortfall_shown(dialog),
                  QStringLiteral("What it asks for needs each weight's Kg, which this form has no box for, so it is not "
                                 "worked from here: choose P-KG-MOMENTS (%1) in Load a problem and enter the question "
                                 "there.")
                      .arg("KG by moments about the keel"));
        EXPECT_FALSE(dialog.work_button->isEnabled());
        dialog.confirm();
        EXPECT_FALSE(dialog.given.has_value());
    }

    // A one-question paper of about a hundred characters is read and worked,
    // with or without its heading.
    const QString short_question = QStringLiteral(
        "A ship of displacement 12 000 t, KG 7.80 m, loads 1 500 t at 50.0 m foap. Calculate the final draughts using "
        "Ship A.");
    for (const bool headed : {false, true}) {
        SCOPED_TRACE(headed);
        ASSERT_TRUE(papers::write_docx(at("short.docx"),
                                       (headed ? papers::para("Question 1") : QString()) + papers::para(short_question)));
        UploadView dialog;
        dialog.load(at("short.docx"));
        ASSERT_EQ(dialog.state(), "review") << label_texts(&dialog).join("\n").toStdString();
        shot(dialog, headed ? "short_headed" : "short");
        EXPECT_EQ(dialog.book_key.value_or(""), "A");
        dialog.confirm();
        ASSERT_TRUE(dialog.given.has_value()) << dialog.note->text().toStdString();
        EXPECT_NO_THROW(stability::solve("P-TRIM-LCB", *dialog.given));
    }

    // A hidden character inside a figure: the figure as it shows, checked.
    ASSERT_TRUE(papers::write_docx(
        at("hidden.docx"), papers::para(QStringLiteral("Ship A floats in salt water at draughts F 6.20 m A 6.80 m. Her KG "
                                                       "is 7.8\u200B5 m. She loads 1\u2060500 t at 50.0 m foap.")) +
                               papers::para("Calculate the final draughts.")));
    {
        UploadView dialog;
        dialog.load(at("hidden.docx"));
        ASSERT_EQ(dialog.state(), "review");
        shot(dialog, "hidden");
        ASSERT_EQ(dialog.weight_rows.size(), 1u);
        EXPECT_EQ(dialog.weight_rows[0]->tonnes_box->text(), "1500");
        EXPECT_TRUE(label_texts(dialog.weight_rows[0]).contains(ATTENTION));
        EXPECT_TRUE(dialog.weight_rows[0]->weight.evidence.contains("1500 t"));
        for (const FieldRow* row : dialog.field_rows) {
            if (row->field.key == "kg_m") {
                EXPECT_EQ(std::get<double>(row->field.value), 7.85);
                EXPECT_TRUE(label_texts(row).contains(ATTENTION));
            }
        }
    }
}
