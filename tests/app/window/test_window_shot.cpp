// The program's --shot run: the guided-steps window rendered off screen into
// a PNG at the size asked for (held at the window's minimum when smaller).
#include "support/support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// The result of one child run. The code starts at -1, a value that cannot pass the tests' check
// for 0, and run() also gives -1 when the child crashed instead of exiting.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

class Shot : public ::testing::Test {
protected:
    QString root() const { return QString::fromStdString(dir.path().string()); }

    Outcome run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform draws into memory, so the child needs no display and can run on a
        // build machine.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LOCALAPPDATA", root());
        process.setProcessEnvironment(env);
        // The tests pass bare file names such as "out.png". Starting the child in the temporary
        // folder makes those names land where the tests then open the picture, and a separate
        // folder for each test keeps the runs apart.
        process.setWorkingDirectory(root());
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral(CORVALEN_BINARY_DIR "/corvalen"), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()),
                clock.elapsed()};
    }

    testsupport::TempDir dir;
};

TEST_F(Shot, SavesTheWindowAtTheSizeAsked)
{
    const Outcome shot = run({"--shot", "out.png", "--size", "1280x800"});
    ASSERT_EQ(shot.code, 0) << shot.out.toStdString() << shot.err.toStdString();
    EXPECT_EQ(shot.out.trimmed(), "saved out.png");
    const QImage image(QDir(root()).filePath("out.png"));
    ASSERT_FALSE(image.isNull());
    // The size is compared exactly, so a picture scaled for a high-density screen would fail here.
    EXPECT_EQ(image.size(), QSize(1280, 800));
    // Not a blank picture: the rail's teal and the page's light ground both show.
    EXPECT_NE(image.pixelColor(20, 400), image.pixelColor(700, 400));
}

TEST_F(Shot, ASizeUnderTheMinimumIsHeldAtTheMinimum)
{
    const Outcome shot = run({"--shot", "small.png", "--size", "800x500", "--step", "1"});
    ASSERT_EQ(shot.code, 0) << shot.out.toStdString() << shot.err.toStdString();
    const QImage image(QDir(root()).filePath("small.png"));
    ASSERT_FALSE(image.isNull());
    // Both sides asked for are too small, 800 under 1200 and 500 under 700, so each is raised to
    // its own minimum.
    EXPECT_EQ(image.size(), QSize(1200, 700));
}

}  // namespace
