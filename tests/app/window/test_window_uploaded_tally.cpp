// The tally after an uploaded question: each paper of the layouts table read
// from its Word file, worked through the review form and opened in the
// window; at every step, on a laptop's screen, the tally's entries stand
// within its width, so it is never scrolled sideways with its figures cut at
// both edges.
#include "app/fixtures/layout_papers.h"
#include "app/fixtures/paper_files.h"
#include "app/fixtures/worked_examples.h"

#include "app/kit/notifier.h"
#include "app/questions/reader.h"
#include "app/questions/upload.h"
#include "app/questions/upload_rows.h"
#include "app/startup.h"
#include "app/window/rails.h"
#include "app/window/window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <string>

namespace {

using namespace app;
using worked_examples::settle;

class UploadedTally : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        build_application();
        app::reader::set_reader_program(QStringLiteral(CORVALEN_BINARY_DIR "/corvalen"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        notifier::set_sink([this](const notifier::Message& message) { messages.push_back(message.text); });
    }
    void TearDown() override { notifier::set_sink({}); }

    QTemporaryDir dir;
    QStringList messages;
};

// The label that holds the tally widest, to name what is cut: the one that
// reaches furthest right in the entries.
QString cut_text(const TallyPanel& tally)
{
    const QWidget* body = tally.box_scroll->widget();
    QString widest;
    int reach = 0;
    for (const QLabel* label : body->findChildren<QLabel*>()) {
        const int right = label->mapTo(body, QPoint(0, 0)).x() + label->minimumSizeHint().width();
        if (label->isVisible() && right > reach) {
            reach = right;
            widest = label->text();
        }
    }
    return widest + " (to " + QString::number(reach) + " of " + QString::number(tally.box_scroll->viewport()->width()) +
           ")";
}

TEST_F(UploadedTally, AfterEveryPaperTheTallyHasNoSidewaysRangeAtEveryStep)
{
    int worked = 0;
    for (const layout_papers::Paper& paper : layout_papers::papers_table()) {
        const QString file = dir.filePath(QString::fromLatin1(paper.name) + QStringLiteral(".docx"));
        const QStringList lines =
            paper.lines + QStringList{"Show all working, and state the method used at each stage of the working."};
        ASSERT_TRUE(papers::write_table_docx(file, lines)) << paper.name;

        // Through the form as a candidate goes: a type chosen where none is
        // guessed, each row's load or discharge said, the unused figures ticked.
        UploadView dialog;
        dialog.load(file);
        if (dialog.state() == "questions") {
            dialog.take_question(dialog.parts[0]);
        }
        ASSERT_EQ(dialog.state(), "review") << paper.name;
        if (!dialog.question->problem_guess) {
            dialog.choose_type("P-TRIM-LCB");
        }
        for (WeightRow* row : dialog.weight_rows) {
            if (row->sign_box != nullptr) {
                row->sign_box->setCurrentIndex(1);
            }
        }
        if (dialog.checked_unused != nullptr) {
            dialog.checked_unused->setChecked(true);
        }
        dialog.confirm();
        ASSERT_TRUE(dialog.given.has_value()) << paper.name << ": " << dialog.note->text().toStdString();

        for (const QSize size : {QSize(1220, 740), QSize(1280, 800)}) {
            const std::string where = std::string(paper.name) + " at " + std::to_string(size.width()) + "x" +
                                      std::to_string(size.height());
            GuidedStepsWindow window;
            window.resize(size);
            window.show();
            settle();
            messages.clear();
            window.work_uploaded(*dialog.given, dialog.problem_guess.value_or(QString()), lines,
                                 QString::fromLatin1(paper.name));
            settle();
            if (!messages.isEmpty()) {
                // Refused by the engine: the window shows what it showed before.
                continue;
            }
            ++worked;
            for (int step = 1; step <= window.working.count(); ++step) {
                window.go_to(step);
                settle();
                const QScrollBar* sideways = window.tally->box_scroll->horizontalScrollBar();
                EXPECT_EQ(sideways->maximum(), 0)
                    << where << " step " << step << ": scrolled " << sideways->value() << ", cut \""
                    << cut_text(*window.tally).toStdString() << "\"";
                EXPECT_EQ(sideways->value(), 0) << where << " step " << step;
            }
        }
    }
    EXPECT_GT(worked, 8);
}

}  // namespace
