// Start-up: the entry's flag rule, the command line, the crash log, and the
// built program run as a process.
#include "app/fixtures/application.h"

#include "app/startup.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <utility>
#include <vector>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace app;
namespace fs = std::filesystem;

std::string s(const QString& text) { return text.toStdString(); }

// Held as a QByteArray so the pairs below compare and join by value; the literal text of the macro
// itself is pinned once, at the end of the first test.
const QByteArray SWITCH = RESOLVER_SWITCH;

TEST(Startup, TheResolverSwitchJoinsTheFlagsVariableOnce)
{
    // The pair holds the new value of the variable and whether the switch was added. An empty or
    // blank value is replaced by the switch alone, with no space left in front.
    EXPECT_EQ(apply_resolver_switch(QByteArray()), std::make_pair(SWITCH, true));
    EXPECT_EQ(apply_resolver_switch("  "), std::make_pair(SWITCH, true));
    // Flags already set stay first and the switch follows after one space, so nothing the user
    // passed is lost.
    EXPECT_EQ(apply_resolver_switch("--disable-gpu"), std::make_pair("--disable-gpu " + SWITCH, true));
    // A value that already carries --host-resolver-rules comes back unchanged with false, even
    // though its rule differs from the program's.
    const QByteArray own = "--host-resolver-rules=\"MAP * 127.0.0.1\"";
    EXPECT_EQ(apply_resolver_switch(own), std::make_pair(own, false));

    // Cleared first so that a value inherited from the caller's environment cannot decide the
    // result. The second put finds the switch already there and must leave a single copy.
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    put_resolver_switch();
    put_resolver_switch();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), SWITCH);
    EXPECT_EQ(SWITCH, "--host-resolver-rules=\"MAP * ~NOTFOUND\"");
}

TEST(Startup, TheCommandLineParser)
{
    // An empty list is a valid command line: the options are filled with their defaults rather
    // than left out.
    const ParsedCommandLine defaults = parse_command_line({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->step, 7);
    EXPECT_EQ(s(defaults.options->size), "1600x1000");
    EXPECT_EQ(s(defaults.options->drive_phase), "all");
    EXPECT_FALSE(defaults.options->report);

    // One line mixes the forms the parser must take: a value after a space, a value after an
    // equals sign, and an option with several values that ends at the next option. The -3 after
    // --step begins with a dash and must still be read as a number, not as an unknown option.
    const ParsedCommandLine full = parse_command_line(
        {"--selftest", "self.txt", "--pdf=out.pdf", "--drive-animations", "a", "b", "c", "--drive-phase", "robust",
         "--shot", "s.png", "--step", "-3", "--size", "12by8", "--report"});
    ASSERT_TRUE(full.options) << s(full.output);
    EXPECT_EQ(s(*full.options->selftest), "self.txt");
    EXPECT_EQ(s(*full.options->pdf), "out.pdf");
    // Three values were given and only the first two are kept; the extra one is dropped without an
    // error.
    EXPECT_EQ(full.options->drive, QStringList({"a", "b"}));
    EXPECT_EQ(s(full.options->drive_phase), "robust");
    EXPECT_EQ(full.options->step, -3);
    EXPECT_EQ(s(full.options->size), "12by8");  // judged when the shot runs
    EXPECT_TRUE(full.options->report);

    // Help wins over the other options on the line: no options come back, the text to print is in
    // output, and the exit code is 0, where a refusal gives 2.
    const ParsedCommandLine help = parse_command_line({"--pdf", "x.pdf", "-h"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exit_code, 0);
    for (const char* text : {"usage: corvalen", "The guided-steps window of the Corvalen.",
                             "render off screen to this PNG and exit", "which stage to show (1 to 10)",
                             "print what happened when the fonts loaded", "write the examination script here and exit"}) {
        EXPECT_TRUE(help.output.contains(text)) << text;
    }

    // Each line is refused for one reason. In the pair --pdf --report the second word is an
    // option, so it is not swallowed as the file name and --pdf counts as having no value.
    const std::pair<QStringList, const char*> refused[] = {
        {{"--bogus"}, "unrecognized arguments: --bogus"},
        {{"stray"}, "unrecognized arguments: stray"},
        {{"--step", "x"}, "argument --step: invalid int value: 'x'"},
        {{"--drive-phase", "nope"}, "argument --drive-phase: invalid choice: 'nope'"},
        {{"--pdf"}, "argument --pdf: expected one argument"},
        {{"--pdf", "--report"}, "argument --pdf: expected one argument"},
        {{"--drive-animations"}, "argument --drive-animations: expected at least one argument"},
    };
    for (const auto& [arguments, message] : refused) {
        const ParsedCommandLine parsed = parse_command_line(arguments);
        EXPECT_FALSE(parsed.options) << message;
        EXPECT_EQ(parsed.exit_code, 2) << message;
        // A refusal carries the usage text first and the error sentence after it, both in the one
        // output string.
        EXPECT_TRUE(parsed.output.startsWith("usage: corvalen")) << message;
        EXPECT_TRUE(parsed.output.contains(QStringLiteral("corvalen: error: ") + message)) << s(parsed.output);
    }
}

TEST(Startup, WindowSizes)
{
    EXPECT_EQ(parse_size("1280x800"), std::make_pair(1280, 800));
    EXPECT_EQ(parse_size("800x600"), std::make_pair(800, 600));
    // Both sides of the x must be whole numbers: 1280x and x800 each lack one, axb has letters for
    // both, and 12by8 has no x at all.
    for (const char* bad : {"12by8", "x", "1280x", "x800", "axb", ""}) {
        EXPECT_FALSE(parse_size(bad)) << bad;
    }
}

TEST(Startup, CrashBlocksAndTheCrashBox)
{
    // The single-digit month, day, hour and so on check the padding: 7 March at 14:05:09 must read
    // 2026-03-07T14:05:09.
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(s(crash_block(when, "Error here:\nValueError: no LBP")),
              "\n===== 2026-03-07T14:05:09 =====\nError here:\nValueError: no LBP\n");
    // A trace that already ends in a newline gets no second one, while the trace above, which has
    // none, gains one. Either way a block ends with exactly one newline.
    EXPECT_EQ(s(crash_block(when, "trace\n")), "\n===== 2026-03-07T14:05:09 =====\ntrace\n");

    // The message is longer than the box allows. Ending in 400 letters and holding no run of 401
    // together prove that it is cut at exactly 400.
    const QString long_message(1000, QLatin1Char('m'));
    const QString box = crash_box_text(QStringLiteral("/tmp/Corvalen/crash.log"), long_message);
    EXPECT_TRUE(box.startsWith("Something went wrong, and the details have been written to:\n\n/tmp/Corvalen/crash.log\n\n"
                               "The error was:\n"));
    EXPECT_TRUE(box.endsWith(QString(400, QLatin1Char('m'))));
    EXPECT_FALSE(box.contains(QString(401, QLatin1Char('m'))));
    // With no path, because the log could not be written, the box puts these words where the path
    // would stand.
    EXPECT_TRUE(crash_box_text(std::nullopt, "oops").contains("\n\nnowhere writable\n\n"));

    const std::runtime_error plain("bad thing");
    EXPECT_EQ(s(crash_trace(plain, "while testing")), "Error while testing:\nstd::runtime_error: bad thing");
}

// Lets a test change LOCALAPPDATA freely. The members are initialised before the test body runs,
// so they hold the value from outside, and TearDown puts it back even when an ASSERT ends the body
// early.
class CrashLog : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    QByteArray saved = qgetenv("LOCALAPPDATA");
    // Kept beside the saved bytes because qgetenv gives an empty array both for an unset variable
    // and for an empty one; only this flag tells TearDown which to restore.
    bool had = qEnvironmentVariableIsSet("LOCALAPPDATA");
    void TearDown() override
    {
        if (had) {
            qputenv("LOCALAPPDATA", saved);
        } else {
            qunsetenv("LOCALAPPDATA");
        }
    }
};

TEST_F(CrashLog, ThePathFollowsLocalAppData)
{
    const QString root = QString::fromStdString(dir.path().string());
    qputenv("LOCALAPPDATA", root.toUtf8());
    EXPECT_EQ(crash_log_path(), QDir(root).filePath("Corvalen/crash.log"));
    // An empty variable counts as unset: both fall back to the home folder rather than giving a
    // path relative to the working directory.
    qputenv("LOCALAPPDATA", "");
    EXPECT_EQ(crash_log_path(), QDir::home().filePath("Corvalen/crash.log"));
    qunsetenv("LOCALAPPDATA");
    EXPECT_EQ(crash_log_path(), QDir::home().filePath("Corvalen/crash.log"));
}

TEST_F(CrashLog, BlocksAreAppendedAndAnUnwritablePlaceIsReported)
{
    qputenv("LOCALAPPDATA", QByteArray::fromStdString(dir.path().string()));
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 5, 9));
    ASSERT_TRUE(write_crash_log("first", when));
    // The same fixed time is passed twice so the whole file can be compared exactly. The blank
    // line between the blocks is the newline that opens the second one.
    const auto path = write_crash_log("second", when);
    ASSERT_TRUE(path);
    std::ifstream file(path->toStdString());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "\n===== 2026-03-07T14:05:09 =====\nfirst\n\n===== 2026-03-07T14:05:09 =====\nsecond\n");

    // A folder cannot be made under a regular file, even as root.
    const auto blocker = dir.write("plain.txt", "x");
    qputenv("LOCALAPPDATA", QByteArray::fromStdString(blocker.string()));
    EXPECT_FALSE(write_crash_log("third", when));
}

// ---------------------------------------------------------------------------
// The built program

struct Outcome {
    // Stays outside the codes the program returns in these tests (0, 1 and 2), so a crash cannot
    // pass for a refusal.
    int code = -1;
    QString out;
    QString err;
};

// Runs the built program in a temporary folder that serves as both its working directory and, by
// default, its LOCALAPPDATA. Relative output names and the crash log therefore land where file()
// looks, and several runs within one test share them.
class Program : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    QString root() const { return QString::fromStdString(dir.path().string()); }
    QString file(const char* name) const { return QDir(root()).filePath(name); }

    Outcome run(const QStringList& arguments, const QByteArray& local_app_data = {}, bool headless_default = false,
                const std::vector<std::pair<QString, QString>>& extra = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (headless_default) {
            // A machine without a display, and nothing saying which platform.
            env.remove("QT_QPA_PLATFORM");
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            env.remove("XDG_SESSION_TYPE");
        } else {
            env.insert("QT_QPA_PLATFORM", "offscreen");
        }
        // Applied after the removals above, so a case can start from a machine without a display
        // and then name a platform or a DISPLAY of its own.
        for (const auto& [name, value] : extra) {
            env.insert(name, value);
        }
        // Set last, so the extra variables cannot override it. An empty argument means the test's
        // own folder, which keeps a run from writing to the user's real crash log.
        env.insert("LOCALAPPDATA", local_app_data.isEmpty() ? root() : QString::fromUtf8(local_app_data));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root());
        process.start(QStringLiteral(CORVALEN_BINARY_DIR "/corvalen"), arguments);
        // The self-test works every type and opens the chapter pages: on a busy
        // machine that takes minutes. The wait ends when the program does.
        EXPECT_TRUE(process.waitForFinished(600000));
        // The exit code means something only after a normal exit, so a crash is turned into -1
        // here.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
};

TEST_F(Program, ExitCodesOfTheCommandLine)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("The guided-steps window of the Corvalen."));
    for (const QStringList& arguments : {QStringList{"--drive-phase", "nope"}, QStringList{"--step", "x"},
                                         QStringList{"--bogus"}}) {
        const Outcome refused = run(arguments);
        EXPECT_EQ(refused.code, 2) << s(arguments.join(' '));
        EXPECT_TRUE(refused.err.contains("corvalen: error: ")) << s(refused.err);
    }
    // The parser accepts any text for --size, so this fails only when the shot runs: code 1
    // instead of 2, the sentence on standard output instead of standard error, and a crash log
    // entry.
    const Outcome size = run({"--shot", file("shot.png"), "--size", "12by8"});
    EXPECT_EQ(size.code, 1);
    EXPECT_TRUE(size.out.contains("--size must be two whole numbers joined by x")) << s(size.out);
    EXPECT_FALSE(QFileInfo::exists(file("shot.png")));
    EXPECT_TRUE(QFileInfo::exists(file("Corvalen/crash.log")));
}

TEST_F(Program, PdfWritesTheWorkedExample)
{
    const Outcome pdf = run({"--pdf", "out.pdf"});
    ASSERT_EQ(pdf.code, 0) << s(pdf.out) << s(pdf.err);
    const QFileInfo written(file("out.pdf"));
    ASSERT_TRUE(written.exists());
    // The size the program reports is checked against the file on disk, and the name must be
    // printed as it was given, not as a full path.
    EXPECT_EQ(s(pdf.out.trimmed()), s(QStringLiteral("wrote out.pdf (%1 bytes)").arg(written.size())));

    QProcess info;
    // Needs pdfinfo, and pdftotext below, on the PATH. If a tool cannot be started its output is
    // empty and the expectations on it fail.
    info.start("pdfinfo", {written.filePath()});
    info.waitForFinished(30000);
    const QString details = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(details.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts \\(A4\\)")))
        << s(details);
    // Only the first digit is matched: two to nine pages pass, while a single page, or a count
    // from ten to nineteen, fails.
    EXPECT_TRUE(details.contains(QRegularExpression("Pages:\\s+[2-9]"))) << s(details);
    QProcess text;
    text.start("pdftotext", {"-layout", written.filePath(), "-"});
    text.waitForFinished(30000);
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* part : {"Final draughts", "Draught forward", "Draught aft", "21789.0", "67.618",
                             "Created by Pellandine", "Printed "}) {
        EXPECT_TRUE(words.contains(part)) << part;
    }
}

TEST_F(Program, PdfNeedsNoDisplay)
{
    const Outcome pdf = run({"--pdf", "headless.pdf"}, {}, true);
    EXPECT_EQ(pdf.code, 0) << s(pdf.out) << s(pdf.err);
    // QFileInfo gives a size of 0 for a missing file, so this one check covers both a missing and
    // an empty PDF.
    EXPECT_GT(QFileInfo(file("headless.pdf")).size(), 0);
}

TEST_F(Program, WithoutADisplayTheWindowSaysSoInsteadOfAborting)
{
    // No display at all, or the X11 platform asked for with none (or one that
    // does not answer); a shot on X11 included. The PDF and a shot on the
    // default platform still work.
    struct Case {
        const char* what;
        QStringList arguments;
        std::vector<std::pair<QString, QString>> env;
    };
    const std::vector<Case> cases = {
        {"no DISPLAY", {"--step", "2"}, {}},
        {"xcb, nothing on :97", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}}},
        {"a shot on xcb", {"--shot", "x.png"}, {{"QT_QPA_PLATFORM", "xcb"}}},
    };
    // The runs share one log, so the count must rise by exactly one with each case: 1, 2, then 3.
    int blocks = 0;
    for (const Case& c : cases) {
        const Outcome outcome = run(c.arguments, {}, true, c.env);
        EXPECT_EQ(outcome.code, 1) << c.what << ": " << s(outcome.out) << s(outcome.err);
        EXPECT_EQ(s(outcome.out.trimmed()), "No display was found; --pdf and --shot work without one.") << c.what;
        QFile log(file("Corvalen/crash.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << c.what;
        const QString text = QString::fromUtf8(log.readAll());
        EXPECT_EQ(text.count("\n===== "), ++blocks) << c.what;
        EXPECT_TRUE(text.endsWith("No display was found; --pdf and --shot work without one.\n")) << s(text);
    }
    EXPECT_FALSE(QFileInfo::exists(file("x.png")));

    // The same bare environment with no platform named: here the shot succeeds, unlike the case
    // above that asks for xcb.
    const Outcome shot = run({"--shot", "fine.png", "--size", "1200x700"}, {}, true);
    EXPECT_EQ(shot.code, 0) << s(shot.out) << s(shot.err);
    EXPECT_TRUE(QFileInfo::exists(file("fine.png")));
}

TEST_F(Program, APdfThatCannotBeWrittenFailsWithASentence)
{
    // A path below a regular file cannot be opened for writing, whatever the user's rights.
    const auto blocker = dir.write("plain.txt", "x");
    const Outcome pdf = run({"--pdf", QString::fromStdString((blocker / "out.pdf").string())});
    EXPECT_EQ(pdf.code, 1);
    EXPECT_FALSE(pdf.out.contains("wrote ")) << s(pdf.out);
    EXPECT_TRUE(pdf.out.contains("could not")) << s(pdf.out);
    // An unwritable log place does not stop the run from ending.
    const Outcome nowhere = run({"--pdf", QString::fromStdString((blocker / "out.pdf").string())},
                            QByteArray::fromStdString(blocker.string()));
    EXPECT_EQ(nowhere.code, 1);
}

// A copy of the program beside a damaged data folder: the PDF of the worked
// example fails with the engine's sentence naming the table, and no C++ type.
TEST_F(Program, APdfOverADamagedTableFailsWithTheEnginesSentence)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing. It is
        // handed the case's own copy of the data folder and may change it at will.
        void (*spoil)(const fs::path& data);
        const char* sentence;
    };
    const Case cases[] = {
        {"a figure with a thousands comma",
         [](const fs::path& data) {
             std::ifstream in(data / "shipA_hydrostatics.csv", std::ios::binary);
             std::stringstream text;
             text << in.rdbuf();
             // Closed before the same path is opened again for writing. Both streams are binary so
             // that the line endings stay as they were and the comma is the only change.
             in.close();
             std::string csv = text.str();
             // The 7 characters of \",21789,\" become \",21,789,\", which splits one cell in two:
             // 12 cells turn into the 13 the sentence names. If the figure ever leaves the table,
             // find gives npos and replace throws, so the case cannot pass unspoiled.
             csv.replace(csv.find(",21789,"), 7, ",21,789,");
             std::ofstream(data / "shipA_hydrostatics.csv", std::ios::binary | std::ios::trunc) << csv;
         },
         "shipA_hydrostatics: row 2 has 13 cells; the header has 12"},
        {"a second file named like the table",
         [](const fs::path& data) {
             // The two names differ only in case, so this case needs a file system that tells them
             // apart.
             fs::copy_file(data / "shipA_hydrostatics.csv", data / "ShipA_Hydrostatics.CSV");
         },
         "two files are named like shipA_hydrostatics"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const fs::path program = dir.path() / item.what;
        const fs::path data = program / "data";
        fs::create_directories(data);
        // The regular files are copied afresh for each case, so the damage reaches neither the
        // source data nor the next case.
        for (const auto& entry : fs::directory_iterator(testsupport::source_data_dir())) {
            if (entry.is_regular_file()) {
                fs::copy_file(entry.path(), data / entry.path().filename());
            }
        }
        item.spoil(data);
        // The program finds the data folder beside itself; a hard link keeps
        // that place without copying the binary.
        fs::create_hard_link(CORVALEN_BINARY_DIR "/corvalen", program / "corvalen");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LOCALAPPDATA", root());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root());
        // Started directly rather than through run(), which uses the binary in the build folder
        // and so would not find the damaged data.
        process.start(QString::fromStdString((program / "corvalen").string()), {"--pdf", "out.pdf"});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), 1) << s(out);
        EXPECT_TRUE(out.contains("the worked example of P-TRIM-LCB could not be solved: ")) << s(out);
        EXPECT_TRUE(out.contains(item.sentence)) << s(out);
        EXPECT_FALSE(out.contains("std::")) << s(out);
        EXPECT_FALSE(QFileInfo::exists(file("out.pdf")));
    }
}

TEST_F(Program, TheSelfTestRunsFirstAndPiecesNotBuiltFail)
{
    const Outcome both = run({"--selftest", "self.txt", "--pdf", "out.pdf"});
    // With both options given, the self-test takes the run and the PDF is not made. How the
    // self-test itself ended is not checked here.
    EXPECT_FALSE(QFileInfo::exists(file("out.pdf")));
    EXPECT_FALSE(both.out.contains("wrote "));
    const Outcome drive = run({"--drive-animations", "report.txt", "shots", "ignored", "--drive-phase", "solver"});
    // Only the parser's refusal is ruled out: three values and a phase must be accepted, whatever
    // the drive then comes to.
    EXPECT_NE(drive.code, 2);
    const Outcome shot = run({"--shot", "out.png", "--size", "1280x800"});
    // Either outcome is accepted, but each must be complete: a success saves a picture of exactly
    // the size asked for, and a failure exits with 1 and says what is not built.
    if (shot.code == 0) {
        EXPECT_EQ(s(shot.out.trimmed()), "saved out.png");
        EXPECT_EQ(QImage(file("out.png")).size(), QSize(1280, 800));
    } else {
        EXPECT_EQ(shot.code, 1);
        EXPECT_TRUE(shot.out.contains("not built")) << s(shot.out);
    }
}

}  // namespace
