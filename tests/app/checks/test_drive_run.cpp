// The QA drive run whole, offscreen, against a small stand-in for the
// Animations screen: a tree and a walled-off web view over the fixture
// chapters (chapter 1 with a laboratory and an animation; chapter 2 in the
// index but without a page). The rest is real: the main window, its modal
// screens, the engine on the shipped tables, the PDF, the wall.
#include "app/animations/chapters.h"
#include "app/animations/reading.h"
#include "app/animations/wall.h"
#include "app/checks/animations_port.h"
#include "app/checks/drive.h"

#include "app/fixtures/private_folders.h"
#include "app/fixtures/pump.h"
#include "support/support.h"

#include "stability/tables/store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testsupport::write_text;

using test_app::pump_until;

// The screen's stand-in: what the drive asks of the port, done plainly.
class FixturePort final : public app::checks::AnimationsPort {
public:
    // A QWidget cannot be made before the application object. SetUpTestSuite registers the factory
    // that builds this port only after the QApplication and the data folder are in place.
    FixturePort()
    {
        m_index = app::load_index();
        m_outcomes = app::load_outcomes();
        // The layout makes the tree and the view children of m_widget, and the page below is a
        // child of the view. All three therefore go when m_widget is destroyed, and the port
        // deletes none of them itself.
        auto* layout = new QVBoxLayout(&m_widget);
        m_tree = new QTreeWidget;
        m_tree->setColumnCount(2);
        // The tree holds three items, but the tests expect 2 labels. Only the chapter and the
        // entry under it have text in the second column; this heading's is empty.
        auto* heading = new QTreeWidgetItem(m_tree, {QStringLiteral("Part One  -  Volume One"), QString()});
        auto* chapter = new QTreeWidgetItem(heading, {QStringLiteral("Flotation"), QStringLiteral("book ch 1")});
        new QTreeWidgetItem(chapter, {QStringLiteral("Draught and displacement"), QStringLiteral("book ch 1")});
        m_view = new QWebEngineView;
        m_page = new app::OfflinePage(app::offline_profile(), m_view);
        m_view->setPage(m_page);
        layout->addWidget(m_tree);
        layout->addWidget(m_view);
        m_widget.resize(1200, 800);
        m_widget.show();
    }

    QWidget* widget() override { return &m_widget; }
    const stability::Json& index() const override { return m_index; }
    int chapter_count() const override { return static_cast<int>(m_index["chapters"].size()); }
    int animation_count() const override { return static_cast<int>(m_index["animations"].size()); }
    // Outcomes are keyed by chapter and anchor together, since an anchor can recur: lab1 is listed
    // in both chapter 1 and chapter 2. Using count leaves the map as it was when the pair is
    // absent.
    bool has_outcome(int chapter, const QString& anchor) const override
    {
        return m_outcomes.count({chapter, anchor}) > 0;
    }
    int outcome_count() const override { return static_cast<int>(m_outcomes.size()); }
    // There is no panel here to look at, so the answer comes from the last selection. It needs a
    // chapter, an anchor and an entry for the pair; a chapter chosen without an anchor gives
    // false.
    bool outcome_text_shown() const override
    {
        return m_chapter && m_anchor && has_outcome(*m_chapter, *m_anchor);
    }
    int outcome_panel_height() const override { return 0; }

    // Starts the load and returns at once, without scrolling to the anchor. A caller that needs
    // the page itself must wait for it or use load_and_wait.
    void show_animation(int chapter, const std::optional<QString>& anchor) override
    {
        m_chapter = chapter;
        m_anchor = anchor;
        m_view->load(app::chapter_url(chapter));
    }
    // The selection is recorded before the load and stays even if the load fails, so
    // outcome_text_shown can be true for a page that never came. The return value speaks of the
    // load alone: an anchor missing from the page still gives true.
    bool load_and_wait(int chapter, const std::optional<QString>& anchor, int limit_ms) override
    {
        m_chapter = chapter;
        m_anchor = anchor;
        const bool ok = wait_load([&] { m_view->load(app::chapter_url(chapter)); }, limit_ms);
        if (ok && anchor) {
            // Scrolling has its own limit of ten seconds on top of limit_ms, so the whole call can
            // outlast limit_ms. The script's answer is dropped.
            evaluate(scroll_script(*anchor), 10000);
        }
        return ok;
    }
    bool load_html_and_wait(const QString& html, int limit_ms) override
    {
        // Only the chapter is cleared. The old anchor remains, but outcome_text_shown needs both,
        // so it turns false for loose HTML.
        m_chapter.reset();
        const bool ok = wait_load([&] { m_page->setHtml(html, QUrl(QStringLiteral("data:text/html,"))); }, limit_ms);
        // A stand-in for a wall with a hole in it: what the page's peer
        // connection would send, sent to the STUN port it names.
        static const QRegularExpression stun(QStringLiteral("stun:127\\.0\\.0\\.1:([0-9]+)"));
        if (const QRegularExpressionMatch match = stun.match(html); leak_webrtc && match.hasMatch()) {
            QUdpSocket sender;
            // An application-wide proxy would otherwise apply to this socket too, and the datagram
            // might never reach the loopback listener.
            sender.setProxy(QNetworkProxy::NoProxy);
            sender.writeDatagram("binding request", QHostAddress::LocalHost, match.captured(1).toUShort());
        }
        return ok;
    }
    // Static because the drive gets its port from the factory, so a test has no instance to set it
    // on. It holds for the whole process: a test that turns it on must turn it off again, or later
    // drives fail their offline section.
    static inline bool leak_webrtc = false;
    // Returns nullopt only when the time runs out. A script that finishes without a value still
    // gives a QVariant, though an invalid one, so callers can tell the two apart.
    std::optional<QVariant> evaluate(const QString& script, int limit_ms) override
    {
        struct State {
            bool done = false;
            QVariant value;
        };
        // Held by a shared pointer that the callback copies, because the answer may arrive after
        // this call has timed out and returned. Captured locals would be dangling by then.
        auto state = std::make_shared<State>();
        m_page->runJavaScript(script, [state](const QVariant& value) {
            state->value = value;
            state->done = true;
        });
        // The callback is delivered through the event loop, so the wait has to keep pumping
        // events; simply blocking the thread would hold the answer back until the limit.
        if (!pump_until([&] { return state->done; }, limit_ms)) {
            return std::nullopt;
        }
        return state->value;
    }
    QString scroll_script(const QString& anchor) const override
    {
        // The %1 has no quotes around it in the script: js_string has to supply a complete
        // JavaScript string literal. The script answers false when no element has that id.
        return QStringLiteral("(function (id) { var el = document.getElementById(id); if (!el) { return false; } "
                              "el.scrollIntoView(); return true; })(%1)")
            .arg(app::reading::js_string(anchor));
    }
    // A snapshot read key by key from the application's reading settings. set_reading and
    // reset_view write to those same settings, so a switch outlives the port that changed it.
    QMap<QString, bool> reading_state() const override
    {
        QMap<QString, bool> state;
        for (const QString& key : app::reading::KEYS()) {
            state.insert(key, app::reading::get(key));
        }
        return state;
    }
    void set_reading(const QString& key, bool on) override { app::reading::put(key, on); }
    void reset_view() override { app::reading::reset(); }
    std::optional<int> current_chapter() const override { return m_chapter; }
    std::optional<QString> current_anchor() const override { return m_anchor; }
    QTreeWidget* tree() override { return m_tree; }
    QWidget* web() override { return m_view; }
    QWebEnginePage* page() override { return m_page; }

private:
    template <typename Start>
    bool wait_load(Start start, int limit_ms)
    {
        // Three states are kept apart here: empty while loading, then true or false once finished.
        // An empty result at the limit is reported as false, the same as a failed load.
        auto result = std::make_shared<std::optional<bool>>();
        // Connected before start() runs, so that a load that finishes quickly cannot signal before
        // anyone listens. This is why callers pass the load as a function instead of starting it
        // themselves.
        const auto connection = QObject::connect(m_page, &QWebEnginePage::loadFinished, [result](bool ok) { *result = ok; });
        start();
        pump_until([&] { return result->has_value(); }, limit_ms);
        // Without this each call would leave one more listener on the page, which lives through
        // many loads.
        QObject::disconnect(connection);
        return result->value_or(false);
    }

    QWidget m_widget;
    QTreeWidget* m_tree = nullptr;
    QWebEngineView* m_view = nullptr;
    app::OfflinePage* m_page = nullptr;
    stability::Json m_index;
    app::Outcomes m_outcomes;
    std::optional<int> m_chapter;
    std::optional<QString> m_anchor;
};

// The tests share one data folder, one application and one set of reading settings, because a
// QApplication is made once per process. A test that changes a switch or the settings folder has
// to put it back for the next.
class DriveRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The shipped tables and catalogue, the fixture chapters.
        folder = new testsupport::TempDir;
        const fs::path data = folder->path() / "data";
        fs::copy(testsupport::source_data_dir(), data, fs::copy_options::recursive);
        // The shipped chapters must go first: a recursive copy without an overwrite option throws
        // on a file that already exists, and chapters left behind would mix with the fixture's.
        fs::remove_all(data / "animations");
        fs::copy(fs::path(CORVALEN_SOURCE_DIR) / "tests/app/animations/fixtures/animations", data / "animations",
                 fs::copy_options::recursive);
        // The index lists chapter 2; its page is taken away, so that one
        // entry of the drive meets a page that is not there.
        fs::remove(data / "animations" / "ch02.html");
        stability::set_data_dir(data);
        test_folders::private_home();
        for (const char* name : {"TEMP", "LOCALAPPDATA", "APPDATA", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const fs::path place = folder->path() / name;
            fs::create_directories(place);
            // Set exactly, whatever the umask gave, because Qt expects XDG_RUNTIME_DIR to be open
            // to its owner alone.
            fs::permissions(place, fs::perms::owner_all, fs::perm_options::replace);
            setenv(name, place.c_str(), 1);
        }
        // The final 0 keeps a platform the caller has already chosen; the sandbox setting below is
        // forced instead. Both, like the wall, have to be in place before the application is
        // constructed.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        app::wall_off_chromium();
        // Qt reads this attribute when the application is constructed, so setting it later would
        // have no effect. The web engine relies on shared contexts.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // QApplication keeps a reference to argc and uses argv for as long as it lives, which here
        // is beyond this function, so all three are static.
        static int argc = 1;
        static char name[] = "drive_test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("Corvalen Ostrel Edition with Animations"));
        // The parent offered is ignored: the port's widget is a plain member, and the caller owns
        // the port through the unique_ptr.
        app::checks::set_animations_factory([](QWidget*) { return std::make_unique<FixturePort>(); }, {});
    }

    // The application object stays (it is made once per process); its
    // folders go.
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    // Runs the drive in `phase`; the report's lines.
    static QStringList drive(const QString& phase)
    {
        // The phase is part of the name, so different phases write different reports. The two
        // tests that run "shots" share drive-shots.md.
        const fs::path report = folder->path() / ("drive-" + phase.toStdString() + ".md");
        app::checks::drive(QString::fromStdString(report.string()), std::nullopt, phase, {});
        QFile file(QString::fromStdString(report.string()));
        // EXPECT, since ASSERT cannot be used in a function that returns a value. If the file does
        // not open, the split still gives one empty line, so lines.first() in a test stays valid.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }

    static testsupport::TempDir* folder;
};

testsupport::TempDir* DriveRun::folder = nullptr;

// For lines whose tail varies, such as a count or a file size; QStringList::contains would demand
// the whole line.
bool has_line_starting(const QStringList& lines, const QString& start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); });
}

TEST_F(DriveRun, TheSolverPhaseRunsTheSolverAndOfflineOnly)
{
    const QStringList lines = drive(QStringLiteral("solver"));
    const QString text = lines.join('\n');
    EXPECT_EQ(lines.first(), QStringLiteral("# Drive of the built Ostrel Edition with Animations"));
    EXPECT_TRUE(lines.contains(QStringLiteral("phase solver")));
    EXPECT_TRUE(lines.contains(QStringLiteral("index: 3 animations in 2 chapters")));
    // The table's head and rule, and no rows under them.
    const auto head = lines.indexOf(QStringLiteral("|---|---|---|---|---|---|---|---|---|---|"));
    ASSERT_GT(head, 0);
    EXPECT_FALSE(lines.value(head + 1).startsWith(QLatin1String("| ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ok    every one of 2 tree labels names its book chapter")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ok    the working survived the trip to the animations and back")));
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("ok    the chooser lists ")));
    for (const char* opened : {"ok    Ctrl+O / Load a problem opened (ProblemChooser) and closed",
                               "ok    Help opened (QMessageBox) and closed",
                               "ok    Definitions opened (DefinitionsView) and closed",
                               "ok    Tables opened (TablePicker) and closed",
                               "ok    How to use this opened (GuideView) and closed"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(opened))) << opened << "\n" << text.toStdString();
    }
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("ok    the script exported to PDF, ")));
    // The export goes through a temporary PDF, and none of that name may be left once the drive
    // has ended.
    EXPECT_FALSE(QFile::exists(QDir(QDir::tempPath()).filePath(QStringLiteral("qa-stability-script.pdf"))));
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("ok    file: is limited to the bundle")));
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("ok    http and https requests from a page were blocked")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ok    a page's WebRTC peer connection sent no datagram to a loopback socket")))
        << text.toStdString();
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("TEMP new entries this session: ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("XDG_DATA_HOME new entries this session: none"))) << text.toStdString();
    // These absences show that the phase limits what runs. They match exact text, so if a heading
    // is reworded in the drive they would pass without testing anything; change both together.
    EXPECT_FALSE(text.contains(QLatin1String("## Robustness")));
    EXPECT_FALSE(text.contains(QLatin1String("## Reading support")));
    EXPECT_FALSE(text.contains(QLatin1String("screenshot")));
    EXPECT_TRUE(lines.contains(QStringLiteral("RESULT PASS"))) << text.toStdString();
}

TEST_F(DriveRun, EveryAnimationIsDrivenAndAMissingPageFails)
{
    const QStringList lines = drive(QStringLiteral("animations"));
    const QString text = lines.join('\n');
    // Whether the stand-in's first page is laid out in view is its own
    // affair; the drive's part is the load, the probe and the drive.
    const auto lab = std::find_if(lines.begin(), lines.end(),
                                  [](const QString& l) { return l.startsWith(QLatin1String("| 1 | lab1 |")); });
    ASSERT_NE(lab, lines.end()) << text.toStdString();
    // The cells run chapter, id, kind, loaded, found, in view, drawings, how driven, changed,
    // result. This check stops after "found" and the next begins at the drawings, which steps over
    // the in-view cell.
    EXPECT_TRUE(lab->startsWith(QLatin1String("| 1 | lab1 | laboratory | yes | yes |"))) << lab->toStdString();
    EXPECT_TRUE(lab->contains(QLatin1String("| 2 | moved 6000 -> 6005 | yes |"))) << lab->toStdString();
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("| 1 | anim1 | animation | yes | yes | yes | 1 | pressed Play | yes | pass |")))
        << text.toStdString();
    // The page that was removed: nothing loaded, so nothing found, no drawings counted and a dash
    // for the drive. The row is still written, and the attempt still counts among the 3 page
    // loads.
    EXPECT_TRUE(lines.contains(QStringLiteral("| 2 | lab1 | laboratory | NO | NO | NO | 0 | - | NO | FAIL |")))
        << text.toStdString();
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("animations passed ")));
    // The number passed is left open because lab1 may or may not be in view: anim1 passes and
    // chapter 2 fails, so it is 1 or 2 of 3. The first half of the condition keeps first() from
    // being called on an empty list.
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("animations passed ")) &&
                lines.filter(QStringLiteral("animations passed ")).first().endsWith(QLatin1String(" of 3 (3 page loads)")));
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "learning-outcome panel: 2 of 2 entries in outcomes.json shown; 2 of 3 animations have an entry")));
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("FAIL  ")) && text.contains(QLatin1String(" animations did not pass")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral(" - chapter 2 lab1: loaded=False found=False inview=False svg=0 driven=- changed=False")));
    EXPECT_FALSE(text.contains(QLatin1String("## The solver, in the same process")));
}

TEST_F(DriveRun, ADatagramFromAPageFailsTheOfflineSection)
{
    FixturePort::leak_webrtc = true;
    const QStringList lines = drive(QStringLiteral("shots"));  // no folder: the offline section and little else
    // Switched back before any check, so that no outcome of this test can carry the leak into
    // another.
    FixturePort::leak_webrtc = false;
    const QString text = lines.join('\n');
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "FAIL  a page's WebRTC peer connection sent 1 datagrams to a loopback socket"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("RESULT FAIL")));
}

TEST_F(DriveRun, ASecondDriveWaitsForTheFirstAndRestoresTheSwitchesItChanged)
{
    // Starts from known settings with one switch on and the others off, so the checks at the end
    // cover restoring in both directions.
    app::reading::reset();
    app::reading::put(QStringLiteral("slower_motion"), true);
    // The lock lies beside the settings file.
    EXPECT_EQ(QFileInfo(app::checks::drive_lock_path()).absolutePath(),
              QFileInfo(app::reading::settings()->fileName()).absolutePath());
    // Another drive holds the lock: this one waits for it.
    {
        QLockFile other(app::checks::drive_lock_path());
        // Constructing the lock object touches no file, but taking the lock creates one, so the
        // folder has to exist before tryLock.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(app::checks::drive_lock_path()).absolutePath()));
        ASSERT_TRUE(other.tryLock(0));
        // The wait is a minute long; a thread lets the lock go after a
        // moment, and the drive then runs.
        std::thread release([&other] {
            // Long enough for the drive to find the lock held, and far short of the minute it is
            // prepared to wait. The thread starts after the last ASSERT in this block, since
            // returning early with it unjoined would end the process.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            other.unlock();
        });
        const QStringList lines = drive(QStringLiteral("shots"));
        // The thread holds a reference to the lock object, so it must finish before the block ends
        // and destroys it.
        release.join();
        EXPECT_FALSE(lines.contains(QStringLiteral("FAIL  another QA drive is running")));
        EXPECT_TRUE(lines.contains(QStringLiteral("phase shots"))) << lines.join('\n').toStdString();
    }
    // The switches are as the reader left them, on and off.
    EXPECT_TRUE(app::reading::get(QStringLiteral("slower_motion")));
    EXPECT_FALSE(app::reading::get(QStringLiteral("easier_reading")));
    EXPECT_FALSE(app::reading::get(QStringLiteral("numbers_with_units")));
    app::reading::reset();
}

TEST_F(DriveRun, AnUnwritableSettingsFolderRunsEveryPhaseButTheReadingSwitches)
{
    // The settings folder made a plain file: nothing can be written in it,
    // whoever runs the drive (even a user the permissions do not stop).
    const fs::path settings_folder = QFileInfo(app::checks::drive_lock_path()).absolutePath().toStdString();
    // The whole folder goes, settings included, because a file cannot be created under a name that
    // a folder still holds.
    fs::remove_all(settings_folder);
    write_text(settings_folder, "not a folder");
    const QStringList lines = drive(QStringLiteral("reading"));
    // The folder is put back before any check, so that the ASSERT below cannot leave a plain file
    // in its place for later tests.
    fs::remove(settings_folder);
    fs::create_directories(settings_folder);
    const QString text = lines.join('\n');

    // An unwritable folder and a lock held elsewhere both keep the drive from getting its lock;
    // the report has to tell them apart.
    EXPECT_FALSE(lines.contains(QStringLiteral("FAIL  another QA drive is running"))) << text.toStdString();
    const QString cause = QStringLiteral("FAIL  the settings folder cannot be written (%1): ")
                              .arg(QString::fromStdString(settings_folder.string()));
    const QStringList said = lines.filter(cause);
    // Exactly one line may give the cause, and the ASSERT also guards first() below. That line
    // must be longer than the prefix searched for, which shows that error text follows the colon.
    ASSERT_EQ(said.size(), 1) << text.toStdString();
    EXPECT_GT(said.first().size(), cause.size()) << "the lock's error text is missing";
    EXPECT_TRUE(lines.contains(QStringLiteral("not run: the settings folder cannot be written"))) << text.toStdString();
    // The phases that switch nothing ran all the same.
    EXPECT_TRUE(lines.contains(QStringLiteral("ok    every one of 2 tree labels names its book chapter")));
    EXPECT_TRUE(has_line_starting(lines, QStringLiteral("ok    file: is limited to the bundle"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("easier reading on chapter")));
    EXPECT_TRUE(lines.contains(QStringLiteral("RESULT FAIL")));
}

}  // namespace
