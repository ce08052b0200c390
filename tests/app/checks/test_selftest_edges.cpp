// The self-test's limits, one row each: each row runs the self-test in a
// child process of its own (the self-test builds its application once per
// process), with one thing taken away or damaged, and reads the report the
// child left. A row runs only the sections it varies; one row runs them all. The parent never makes an application object, so the child is
// a plain fork of a single-threaded process, with per-user folders of its own.
#include "app/animations/wall.h"
#include "app/checks/selftest.h"
#include "app/content/problem_types.h"
#include "app/startup.h"

#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/support.h"

#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using testsupport::read_text;
using testsupport::write_text;




/// The line with "{types}" standing for the number of problem types the
/// engine registers.
QString with_type_count(const char* line)
{
    const auto types = static_cast<long long>(stability::IMPLEMENTED().size());
    return QString::fromUtf8(line).replace(QStringLiteral("{types}"), QString::number(types));
}

/// Takes the drawing away from the first types the checks sweep whose row
/// names one, so that exactly `left` types keep theirs (a type meant to have
/// no drawing is never counted, whatever the number of types).
std::function<bool(const QString&)> leaving_drawn(int left)
{
    QStringList drawable;
    for (const QString& id : app::checks::problem_ids()) {
        const app::ProblemType* type = app::problem_type(id.toStdString());
        if (type != nullptr && std::string_view(type->drawing) != app::NO_DRAWING) {
            drawable.push_back(id);
        }
    }
    const QStringList undrawn = drawable.mid(0, std::max<qsizetype>(0, drawable.size() - left));
    return [undrawn](const QString& id) { return undrawn.contains(id); };
}

struct Edge {
    const char* name;
    /// Damages the data folder's copy before the run (in the parent).
    std::function<void(const fs::path& data)> damage;
    /// Sets the child up just before the self-test starts.
    std::function<void(const fs::path& data, app::checks::SelftestHooks& hooks)> seam;
    int exit_code;
    std::vector<const char*> lines;  // each must begin some line of the report
    QStringList sections;            // the sections run; none, every one
};

void PrintTo(const Edge& edge, std::ostream* out) { *out << edge.name; }

class SelftestEdge : public ::testing::TestWithParam<Edge> {};

TEST_P(SelftestEdge, ReportsItAndEndsWithTheResult)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const Edge& edge = GetParam();
    const testsupport::TempDir folder;
    const fs::path data = folder.path() / "data";
    fs::copy(testsupport::source_data_dir(), data, fs::copy_options::recursive);
    if (edge.damage) {
        edge.damage(data);
    }
    const fs::path report = folder.path() / "report.txt";
    const auto child = [&] {
        // The child's per-user folders inside the row's folder, which the
        // parent removes (the child ends without running destructors).
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "APPDATA",
                                 "LOCALAPPDATA", "XDG_RUNTIME_DIR"}) {
            const fs::path place = folder.path() / "user" / name;
            fs::create_directories(place);
            fs::permissions(place, fs::perms::owner_all, fs::perm_options::replace);
            setenv(name, place.c_str(), 1);
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        stability::set_data_dir(data);
        app::checks::SelftestHooks hooks{[] { app::build_application(); }, {}, false, edge.sections};
        if (edge.seam) {
            edge.seam(data, hooks);
        }
        const int code = app::checks::selftest(QString::fromStdString(report.string()), hooks);
        std::_Exit(code);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(edge.exit_code), "");
    const QStringList lines = QString::fromStdString(read_text(report)).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << "no report was written";
    for (const char* line_wanted : edge.lines) {
        const QString wanted = with_type_count(line_wanted);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(wanted); }))
            << "no line begins \"" << wanted.toStdString() << "\" in\n"
            << lines.join('\n').toStdString();
    }
    EXPECT_EQ(lines.last(), edge.exit_code == 0 ? QStringLiteral("RESULT           PASS")
                                                : QStringLiteral("RESULT           FAIL"))
        << lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SelftestEdge,
    ::testing::Values(
        Edge{"DataFolderMissing", {},
             [](const fs::path& data, app::checks::SelftestHooks&) { stability::set_data_dir(data / "not-there"); },
             1, {"DATA FAILED      TableNotFoundError: data directory not found: "}, {"data"}},
        Edge{"TableThatNoExampleReadsIsDamaged",
             [](const fs::path& data) {
                 // A cell past the header on the first row of figures.
                 const fs::path table = data / "dududeraz_hydrostatics.csv";
                 std::string text = read_text(table);
                 const auto first = text.find('\n');
                 const auto second = text.find('\n', first + 1);
                 text.insert(second, ",9.99");
                 write_text(table, text);
             },
             {}, 1, {"tables found     35", "tables read      34 of 35", "TABLE FAILED     dududeraz_hydrostatics: ",
                     "DATA FAILED"}, {"data"}},
        Edge{"TableCutToAOneWordHeader",
             [](const fs::path& data) { write_text(data / "shipA_max_kg_imo.csv", "displacement\n"); },
             {}, 1, {"tables found     35", "tables read      34 of 35",
                     "TABLE FAILED     shipA_max_kg_imo: shipA_max_kg_imo: the CSV has a header but no rows",
                     "DATA FAILED"}, {"data"}},
        Edge{"KnTableShortOfAnAngle",
             [](const fs::path& data) {
                 // The 12 degree column taken out of every line of the file.
                 std::string out;
                 std::istringstream in(read_text(data / "shipA_kn_values.csv"));
                 for (std::string line; std::getline(in, line);) {
                     const auto first = line.find(',');
                     const auto second = first == std::string::npos ? first : line.find(',', first + 1);
                     out += (line.empty() || line[0] == '#' || second == std::string::npos)
                                ? line
                                : line.substr(0, first) + line.substr(second);
                     out += '\n';
                 }
                 write_text(data / "shipA_kn_values.csv", out);
             },
             {}, 1, {"tables read      34 of 35",
                     "TABLE FAILED     shipA_kn_values: shipA_kn_values: the header has no column kn_12deg_m",
                     "DATA FAILED"}, {"data"}},
        Edge{"OneUnitFailsToLoad", {},
             [](const fs::path&, app::checks::SelftestHooks&) {
                 auto units = stability::detail::build_units();
                 units.push_back({"broken", "", [] { throw std::runtime_error("this unit cannot be loaded"); }});
                 stability::detail::reset_registry(std::move(units), {});
             },
             1, {"MODULE FAILED    broken - ", "types solvable   {types} / {types}"}, {"sweep"}},
        Edge{"WorkedExampleMissing",
             [](const fs::path& data) {
                 auto examples = nlohmann::ordered_json::parse(read_text(data / "examples.json"));
                 examples["examples"].erase("P-SURVEY");
                 write_text(data / "examples.json", examples.dump(1));
             },
             {}, 1, {"NOT SOLVABLE     P-SURVEY: no worked example in the bundle"}, {"sweep"}},
        Edge{"Catalogue499", [](const fs::path& data) { testsupport::keep_catalogue_questions(data, 499); }, {}, 1,
             {"catalogue        499 questions in "}, {"catalogue"}},
        Edge{"Catalogue500", [](const fs::path& data) { testsupport::keep_catalogue_questions(data, 500); }, {}, 0,
             {"catalogue        500 questions in "}, {"catalogue"}},
        Edge{"ThirtySevenDrawings", {},
             [](const fs::path&, app::checks::SelftestHooks& hooks) { hooks.undrawn = leaving_drawn(37); }, 1,
             {"diagrams         37 of {types} problem types"}, {"diagrams"}},
        Edge{"ThirtyEightDrawings", {},
             [](const fs::path&, app::checks::SelftestHooks& hooks) { hooks.undrawn = leaving_drawn(38); }, 0,
             {"diagrams         38 of {types} problem types"}, {"diagrams"}},
        Edge{"AnimationsLeftOut", {},
             [](const fs::path&, app::checks::SelftestHooks& hooks) { hooks.animations_left_out = true; }, 0,
             {"animations       not in this build"}, {"animations"}},
        Edge{"WallLetsAnImageThrough", {},
             [](const fs::path&, app::checks::SelftestHooks& hooks) {
                 hooks.build_application = [] {
                     app::build_application();
                     app::offline_profile()->setUrlRequestInterceptor(nullptr);
                 };
             },
             1, {"animation wall   HTTP REQUEST WAS NOT BLOCKED"}, {"animations"}},
        // The whole self-test of the shipped data, every section, passes.
        Edge{"EverySection", {}, {}, 0,
             {"tables read      35 of 35", "types solvable   {types} / {types}", "catalogue        ",
              "types walkable   {types} / {types}", "plans            {types} of {types} types, 0 steps unexplained",
              "chooser rows     every row takes a click", "animation page   chapter 29 loaded",
              "animation wall   http request blocked"}, {}}),
    [](const ::testing::TestParamInfo<Edge>& p) { return std::string(p.param.name); });

}  // namespace
