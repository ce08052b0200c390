// Shots of the guided-steps window for looking at: the worked examples of a
// few problem types at four window sizes and every step, and the last step of
// every worked example on the two laptop screens, as PNGs into
// CORVALEN_GALLERY_DIR when it is set, else into a folder of the test's own.
#include "app/fixtures/gallery_folder.h"
#include "app/fixtures/worked_examples.h"

#include "app/startup.h"
#include "app/kit/theme.h"
#include "app/window/window.h"

#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

namespace {

using namespace app;

/// Where the shots go (see gallery::folder), with the program's own
/// application built: its fonts and its style sheet.
QDir gallery_folder(const testsupport::TempDir& scratch)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    build_application();
    return gallery::folder(scratch);
}

TEST(WindowGallery, WritesShotsWhenAFolderIsGiven)
{
    const testsupport::TempDir scratch;
    const QDir out = gallery_folder(scratch);
    ASSERT_TRUE(QDir().mkpath(out.absolutePath()));
    const QStringList problems = {QStringLiteral("P-TRIM-LCB"), QStringLiteral("P-DOCK"),
                                  QStringLiteral("P-DOCK-MAXTRIM"), QStringLiteral("P-SURVEY")};
    const std::vector<std::pair<int, int>> sizes = {{1200, 700}, {1280, 800}, {1440, 900}, {1920, 1080}};
    for (const auto& [width, height] : sizes) {
        GuidedStepsWindow window;
        window.resize(width, height);
        window.show();
        QCoreApplication::processEvents();
        for (const QString& problem : problems) {
            window.choose_problem(problem);
            if (window.working.problem_id() != problem) {
                continue;  // no workable example of that type in this build
            }
            for (int step = 1; step <= window.working.count(); ++step) {
                window.go_to(step);
                for (int i = 0; i < 4; ++i) {
                    QCoreApplication::processEvents();
                }
                const QString name = QStringLiteral("%1-%2x%3-step%4.png").arg(problem).arg(width).arg(height).arg(step);
                EXPECT_TRUE(window.grab().save(out.filePath(name), "PNG")) << name.toStdString();
            }
        }
        window.hide();
    }
}

TEST(WindowGallery, WritesTheLastStepOfEveryWorkedExampleWhenAFolderIsGiven)
{
    const testsupport::TempDir scratch;
    const QDir out = gallery_folder(scratch);
    ASSERT_TRUE(QDir().mkpath(out.absolutePath()));
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1200, 700}, {1280, 800}}) {
        GuidedStepsWindow window;
        window.resize(width, height);
        window.show();
        QCoreApplication::processEvents();
        worked_examples::each(window, [&](const std::string& id) {
            window.go_to(window.working.count());
            worked_examples::settle();
            const QString name =
                QStringLiteral("last-%1-%2x%3.png").arg(QString::fromStdString(id)).arg(width).arg(height);
            EXPECT_TRUE(window.grab().save(out.filePath(name), "PNG")) << name.toStdString();
        });
        window.hide();
    }
}

}  // namespace
