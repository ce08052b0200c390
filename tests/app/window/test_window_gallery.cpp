// Shots of the guided-steps window for looking at, not for asserting: with
// CORVALEN_GALLERY_DIR set, writes the worked examples of a few problem types
// at four window sizes and every step, and the last step of every worked
// example on the two laptop screens, as PNGs into that folder.
#include "app/startup.h"
#include "app/kit/theme.h"
#include "app/window/window.h"

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include <cstdlib>

namespace {

using namespace app;

/// The folder CORVALEN_GALLERY_DIR names, made, with the program's own
/// application built (its fonts and its style sheet); empty when none is set.
QString gallery_folder()
{
    const char* folder = std::getenv("CORVALEN_GALLERY_DIR");
    if (!folder || !*folder) {
        return QString();
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    build_application();
    const QString path = QDir(QString::fromLocal8Bit(folder)).absolutePath();
    return QDir().mkpath(path) ? path : QString();
}

TEST(WindowGallery, WritesShotsWhenAFolderIsGiven)
{
    const QString folder = gallery_folder();
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set CORVALEN_GALLERY_DIR to a folder that can be made to write the shots";
    }
    const QDir out(folder);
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
    const QString folder = gallery_folder();
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set CORVALEN_GALLERY_DIR to a folder that can be made to write the shots";
    }
    const QDir out(folder);
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1200, 700}, {1280, 800}}) {
        GuidedStepsWindow window;
        window.resize(width, height);
        window.show();
        QCoreApplication::processEvents();
        for (const std::string& id : stability::IMPLEMENTED()) {
            const QString problem = QString::fromStdString(id);
            window.choose_problem(problem);
            if (window.working.problem_id() != problem) {
                continue;
            }
            window.go_to(window.working.count());
            for (int i = 0; i < 4; ++i) {
                QCoreApplication::processEvents();
            }
            const QString name = QStringLiteral("last-%1-%2x%3.png").arg(problem).arg(width).arg(height);
            EXPECT_TRUE(window.grab().save(out.filePath(name), "PNG")) << name.toStdString();
        }
        window.hide();
    }
}

}  // namespace
