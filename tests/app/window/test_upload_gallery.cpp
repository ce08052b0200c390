// Shots of the upload dialog for looking at, not for asserting: each of its
// states on papers made here, as PNGs into CORVALEN_GALLERY_DIR when it is
// set, else into a folder of the test's own.
#include "app/fixtures/gallery_folder.h"
#include "app/fixtures/paper_files.h"

#include "app/startup.h"
#include "app/questions/reader.h"
#include "app/questions/upload.h"
#include "app/questions/upload_rows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {

using namespace app;

// Puts the upload dialog into one state after another and saves a picture of each. Two PDFs are
// written into a temporary folder first: three typed questions and a scan. The shot helper then
// opens a new dialog for each picture, lets a setup function drive it, and grabs it once its
// pending events have run. The application has to be built before any dialog, and the reader
// program set before the first load. Checks cover the setup and the saving, not what the pictures
// show.
TEST(UploadGallery, WritesShotsWhenAFolderIsGiven)
{
    const testsupport::TempDir scratch;
    const QDir out = gallery::folder(scratch);
    // The last argument 0 keeps a platform already set in the environment. It has to come before
    // the application is built, because Qt picks its platform then.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    build_application();
    // A paper is read by a child run of the built program.
    app::reader::set_reader_program(QStringLiteral(CORVALEN_BINARY_DIR "/corvalen"));
    ASSERT_TRUE(QDir().mkpath(out.absolutePath()));
    QTemporaryDir dir;
    // The shots below pick from this text by position: parts[2] is the theory question, and
    // parts[1].parts[1] is (b) of Question 2.
    const QStringList paper = {
        "MOCK EXAMINATION - STABILITY",
        "Attempt ALL questions",
        "Question 1",
        "Ship A is floating in salt water at draughts F 6.20 m A 6.80 m with KG 8.00 m.",
        "Load 800 t of cargo at 50.00 m foap and discharge 200 t of ballast from 80.00 m foap.",
        "Load 60 t of stores. Calculate the final draughts forward and aft.",
        "Question 2",
        "A ship of 12000 t displacement has KG 7.20 m and a free surface moment of 1500 tm.",
        "(a) Calculate the fluid GM of the ship in this condition.",
        "(b) Calculate the list when 50 t is shifted 10 m to starboard.",
        "Question 3",
        "Explain why a ship with a negative GM lies at an angle of loll, and describe how it is corrected.",
    };
    ASSERT_TRUE(papers::write_pdf(dir.filePath("mock.pdf"), paper));
    ASSERT_TRUE(papers::write_scan_pdf(dir.filePath("scan.pdf")));

    const auto shot = [&](const QString& name, const std::function<void(UploadView&)>& setup, bool scroll_down = false) {
        UploadView dialog;
        dialog.show();
        setup(dialog);
        // Handling one round of events can post more, such as layout requests, so several rounds
        // run before the grab.
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
        }
        // The bar's maximum depends on the finished layout, so this follows the rounds above; one
        // more round applies the scroll before the grab.
        if (scroll_down) {
            auto* scroll = dialog.findChild<QScrollArea*>();
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(dialog.grab().save(out.filePath(name + ".png"), "PNG")) << name.toStdString();
    };
    shot("upload-empty", [](UploadView&) {});
    shot("upload-refused-scan", [&](UploadView& d) { d.load(dir.filePath("scan.pdf")); });
    // Nothing here writes old.doc, so the dialog gets a path with no file behind it.
    shot("upload-refused-doc", [&](UploadView& d) { d.load(dir.filePath("old.doc")); });
    shot("upload-questions", [&](UploadView& d) { d.load(dir.filePath("mock.pdf")); });
    shot("upload-theory", [&](UploadView& d) {
        d.load(dir.filePath("mock.pdf"));
        d.take_question(d.parts[2]);
    });
    const auto review = [&](UploadView& d) {
        d.load(dir.filePath("mock.pdf"));
        d.take_question(d.parts[0]);
        // Puts a word in the first row's box before confirming, so both review shots show the
        // dialog after an entry without digits.
        d.field_rows.front()->box->setText("six");
        d.confirm();
    };
    shot("upload-review-top", review);
    shot("upload-review-bottom", review, true);
    shot("upload-review-part", [&](UploadView& d) {
        d.load(dir.filePath("mock.pdf"));
        d.take_question(d.parts[1].parts[1]);
    }, true);
}

}  // namespace
