// The rules the checks judge by, apart from any page or window: the report
// column, the unit a readout's label asks for, the names a walled-off run
// must not leave on disk, the phases, the ids the sweep covers, and the
// limits a page load is given.
#include "app/checks/animations_port.h"
#include "app/checks/drive.h"
#include "app/checks/selftest.h"

#include "app/content/registry.h"

#include "support/support.h"

#include "stability/registry.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using app::checks::report_line;
using app::checks::wanted_units;

// Tests the helpers of the program's checks on small inputs with known answers, without a window
// or a web page. The tests of folders and paths bring their own surroundings: a temporary folder
// to list, and an environment variable that is set and then put back. Page loads go through a port
// that records the limit it is given and reports success. Those limits depend on whether the
// process has loaded a page before, so that test needs to make the process's first load.
TEST(ReportLine, PadsTheLabelToItsColumn)
{
    EXPECT_EQ(report_line("start", "ok"), "start            ok");
    // A label of 16 characters or more is followed by one blank.
    EXPECT_EQ(report_line("animation anchor", "found"), "animation anchor found");
    // At 17 characters the label overruns its column by one; it is not cut, and the value simply
    // starts later.
    EXPECT_EQ(report_line("DATA SCAN FAILED!", "x"), "DATA SCAN FAILED! x");
    // RESULT takes 6 places, padding fills it to 16 and one blank follows, so the value begins at
    // index 17.
    EXPECT_EQ(report_line("RESULT", "PASS").indexOf("PASS"), 17);
}

// A label and the units accepted for it, any one of which will do. No value means that no rule
// applies, which is not the same as an empty list.
struct UnitCase {
    const char* label;
    std::optional<QStringList> units;
};

class UnitRules : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitRules, FirstRuleThatAppliesDecides)
{
    EXPECT_EQ(wanted_units(QString::fromUtf8(GetParam().label)), GetParam().units) << GetParam().label;
}

// The last group guards the word matching: "Background" has the letters kg inside it and "Areas"
// begins with area, yet neither may ask for a unit.
INSTANTIATE_TEST_SUITE_P(
    Labels, UnitRules,
    ::testing::Values(UnitCase{"TPC", QStringList{"t/cm"}},
                      UnitCase{"MCTC", QStringList{"t m/cm"}},
                      UnitCase{"Free surface moment", QStringList{"t m"}},
                      UnitCase{"FSM of the tank", QStringList{"t m"}},
                      // Displacement comes before volume in the rules.
                      UnitCase{"Volume of displacement", QStringList{"t"}},
                      UnitCase{"Area under the curve", QStringList{"m²", "m.rad"}},
                      UnitCase{"Underwater volume", QStringList{"m³"}},
                      UnitCase{"Draught (m)", QStringList{"m"}},
                      UnitCase{"Angle of heel", QStringList{"°"}},
                      UnitCase{"Rolling period", QStringList{"s"}},
                      UnitCase{"GM fluid", QStringList{"m"}},
                      UnitCase{"KG", QStringList{"m"}},
                      UnitCase{"KM", QStringList{"m"}},
                      // Whole words only.
                      UnitCase{"Background", std::nullopt},
                      UnitCase{"Areas", std::nullopt},
                      UnitCase{"Trim", std::nullopt}));

TEST(ForbiddenEntries, NamesOnlyWhatTheProgramLeft)
{
    const QStringList added = {"QtWebEngine", "stability-report.md", "Corvalen", "_MEI12345", "unrelated.txt",
                               "mei-not-prefix"};
    // The entries come back in the order given. "_MEI12345" is caught by how it begins, while
    // "mei-not-prefix" is let through.
    EXPECT_EQ(app::checks::forbidden_entries(added),
              (QStringList{"QtWebEngine", "stability-report.md", "Corvalen", "_MEI12345"}));
    EXPECT_TRUE(app::checks::forbidden_entries({}).isEmpty());
}

TEST(Phases, AllRunsEverySection)
{
    for (const char* section : {"animations", "reading", "solver", "robust", "shots"}) {
        EXPECT_TRUE(app::checks::wants("all", section));
        EXPECT_TRUE(app::checks::wants(section, section));
        // Picks a phase other than the section: "reading" for solver, "solver" for the rest. The
        // std::string makes == compare the text; two plain character pointers would compare
        // addresses.
        EXPECT_FALSE(app::checks::wants(section == std::string("solver") ? "reading" : "solver", section));
    }
}

TEST(Memory, WithoutCountersEveryFigureIsMinusOne)
{
#ifndef _WIN32
    // -1 is a marker and not a measurement, so an exact comparison of doubles is right. On Windows
    // the body is empty and the test passes.
    EXPECT_EQ(app::checks::rss_mb(), -1.0);
#endif
}

TEST(Snapshot, AFolderThatCannotBeListedIsEmpty)
{
    // A missing folder gives an empty set at either depth, not an error.
    EXPECT_TRUE(app::checks::snapshot("/no/such/folder/here").isEmpty());
    EXPECT_TRUE(app::checks::snapshot("/no/such/folder/here", 2).isEmpty());
}

TEST(Snapshot, TwoLevelsDeepNamesTheEntriesOfEachFolderInside)
{
    const testsupport::TempDir dir;
    const QDir root(QString::fromStdString(dir.path().string()));
    // Three levels on purpose: Default lies one deeper than the listing goes and must not show up
    // below.
    ASSERT_TRUE(root.mkpath("Corvalen/QtWebEngine/Default"));
    ASSERT_TRUE(root.mkpath("other"));
    QFile file(root.filePath("note.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(app::checks::snapshot(root.path()), (QSet<QString>{"Corvalen", "other", "note.txt"}));
    // Entries of the second level are named by their path from the root, with a slash, beside the
    // plain names of the first.
    EXPECT_EQ(app::checks::snapshot(root.path(), 2),
              (QSet<QString>{"Corvalen", "other", "note.txt", "Corvalen/QtWebEngine"}));
    // The web engine's folder of a profile kept on disk fails the check.
    EXPECT_EQ(app::checks::forbidden_entries({"Pellandine/QtWebEngine", "other"}), QStringList{"Pellandine/QtWebEngine"});
}

TEST(Snapshot, TheDiskCheckWatchesTheDataFolderOffWindows)
{
    const std::vector<app::checks::WatchedFolder> folders = app::checks::watched_folders();
    QStringList names;
    for (const auto& folder : folders) {
        names << folder.name;
    }
#ifdef _WIN32
    EXPECT_EQ(names, (QStringList{"TEMP", "LOCALAPPDATA", "APPDATA"}));
#else
    // Stops here if the list differs, since the lines below take the last entry to be the data
    // folder.
    ASSERT_EQ(names, (QStringList{"TEMP", "LOCALAPPDATA", "APPDATA", "XDG_DATA_HOME"}));
    EXPECT_EQ(folders.back().depth, 2);
    // The environment belongs to the whole process, so the old value is kept and put back for the
    // tests that follow.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/somewhere/data");
    // The folders are worked out anew at each call, so a change of the variable shows at once.
    EXPECT_EQ(app::checks::watched_folders().back().path, "/somewhere/data");
    qunsetenv("XDG_DATA_HOME");
    // Without the variable the path falls back to the usual .local/share in the home folder.
    EXPECT_EQ(app::checks::watched_folders().back().path, QDir::home().filePath(".local/share"));
    if (!saved.isEmpty()) {
        qputenv("XDG_DATA_HOME", saved);
    }
#endif
}

TEST(ProblemIds, CoverTheSolvedAndTheOfferedSorted)
{
    const QStringList ids = app::checks::problem_ids();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (const std::string& id : stability::IMPLEMENTED()) {
        EXPECT_TRUE(ids.contains(QString::fromStdString(id))) << id;
    }
    // A type the interface offers counts even while no solver takes it.
    for (const app::Family& family : app::FAMILIES()) {
        for (const char* id : family.problem_ids) {
            EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;
        }
    }
    QStringList unique = ids;
    // removeDuplicates returns how many it removed and alters the list, hence the copy; 0 means
    // that no id came twice, even one that is both solved and offered.
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

// A port that loads nothing and notes the limit each load was given.
class LimitsPort : public app::checks::AnimationsPort {
public:
    // One entry for each load, in the order they were made, in milliseconds.
    std::vector<int> limits;

    QWidget* widget() override { return nullptr; }
    const stability::Json& index() const override { return m_index; }
    int chapter_count() const override { return 0; }
    int animation_count() const override { return 0; }
    bool has_outcome(int, const QString&) const override { return false; }
    int outcome_count() const override { return 0; }
    bool outcome_text_shown() const override { return false; }
    int outcome_panel_height() const override { return 0; }
    void show_animation(int, const std::optional<QString>&) override {}
    bool load_and_wait(int, const std::optional<QString>&, int limit_ms) override
    {
        // Reporting success at once lets load() finish without a web engine, leaving only the
        // limit to look at.
        limits.push_back(limit_ms);
        return true;
    }
    bool load_html_and_wait(const QString&, int limit_ms) override
    {
        limits.push_back(limit_ms);
        return true;
    }
    std::optional<QVariant> evaluate(const QString&, int) override { return std::nullopt; }
    QString scroll_script(const QString&) const override { return {}; }
    QMap<QString, bool> reading_state() const override { return {}; }
    void set_reading(const QString&, bool) override {}
    void reset_view() override {}
    std::optional<int> current_chapter() const override { return std::nullopt; }
    std::optional<QString> current_anchor() const override { return std::nullopt; }
    QTreeWidget* tree() override { return nullptr; }
    QWidget* web() override { return nullptr; }
    QWebEnginePage* page() override { return nullptr; }

private:
    // index() returns a reference, so the empty object has to live in the port; one made inside
    // the function would be gone on return.
    stability::Json m_index = stability::Json::object();
};

TEST(PageLoads, OnlyTheProcesssFirstLoadWaitsTwoMinutes)
{
    // The first load of the process starts the web engine, whichever port
    // and kind of load it is; the limits asked for hold after it, the
    // robustness loads' shorter one too.
    LimitsPort first;
    // A second port shows that the long limit is spent once for the process and not once for each
    // port.
    LimitsPort second;
    EXPECT_TRUE(first.load_html(QStringLiteral("<p>x</p>")));
    EXPECT_TRUE(first.load(1, std::nullopt));
    EXPECT_TRUE(second.load(29, QStringLiteral("anim1")));
    EXPECT_TRUE(second.load(29, std::nullopt, 20000));
    EXPECT_TRUE(second.load_html(QStringLiteral("<p>y</p>")));
    // The HTML load came first and got 120000; the next fell to the usual 30000. The second port
    // starts at 30000 and its explicit 20000 passes through unchanged. An earlier load in the same
    // process would turn the first figure into 30000.
    EXPECT_EQ(first.limits, (std::vector<int>{120000, 30000}));
    EXPECT_EQ(second.limits, (std::vector<int>{30000, 20000, 30000}));
}

TEST(PageLoads, ALoadOverThirtySecondsSaysHowLongItTook)
{
    using app::checks::loaded_words;
    // A failed load reads the same however long it took.
    EXPECT_EQ(loaded_words(false, 500), "DID NOT LOAD");
    EXPECT_EQ(loaded_words(false, 119000), "DID NOT LOAD");
    EXPECT_EQ(loaded_words(true, 1200), "loaded");
    EXPECT_EQ(loaded_words(true, 30000), "loaded");
    // Exactly 30000 ms still counts as ordinary. Above that the time is added, rounded to the
    // nearest second: 30600 gives 31, 95400 gives 95.
    EXPECT_EQ(loaded_words(true, 30600), "loaded (loaded in 31 s)");
    EXPECT_EQ(loaded_words(true, 95400), "loaded (loaded in 95 s)");
}

}  // namespace
