// The self-test as an installed copy runs it: the built program beside a
// data folder of its own, each copy damaged in one way. Every damage must
// fail the run with a line that names it, and the report must still end
// with the frozen and RESULT lines.
#include "support/support.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testsupport::read_text;
using testsupport::write_text;



// An installed copy: the program (linked, or copied when it cannot be) with
// the shipped data folder beside it, which the case then damages.
struct InstalledCopy {
    testsupport::TempDir dir;
    fs::path program;
    fs::path data;

    InstalledCopy()
    {
        const fs::path built = fs::path(CORVALEN_BINARY_DIR) / "corvalen";
        program = dir.path() / "corvalen";
        std::error_code ec;
        fs::create_hard_link(built, program, ec);
        if (ec) {
            fs::copy_file(built, program);
        }
        data = dir.path() / "data";
        fs::copy(testsupport::source_data_dir(), data, fs::copy_options::recursive);
    }

    // Runs the self-test; the exit code and the report's lines.
    std::pair<int, QStringList> selftest() const
    {
        const fs::path report = dir.path() / "report.txt";
        const fs::path scratch = dir.path() / "scratch";
        fs::create_directories(scratch / "runtime");
        fs::permissions(scratch / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString base = QString::fromStdString(scratch.string());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), base + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), base);
        env.insert(QStringLiteral("LOCALAPPDATA"), base);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(base);
        process.start(QString::fromStdString(program.string()),
                      {QStringLiteral("--selftest"), QString::fromStdString(report.string())});
        process.waitForFinished(-1);
        const QString text = QString::fromStdString(read_text(report));
        // How the run ended, for a failure message: a crash reads differently
        // from a clean exit with the wrong code.
        ended = QStringLiteral("%1 with code %2; its error output:\n%3")
                    .arg(process.exitStatus() == QProcess::NormalExit ? QStringLiteral("exited")
                                                                      : QStringLiteral("crashed"))
                    .arg(process.exitCode())
                    .arg(QString::fromLocal8Bit(process.readAllStandardError()).right(4000));
        return {process.exitCode(), text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
    }

    mutable QString ended;
};

struct Damage {
    const char* name;
    std::function<void(const fs::path& data)> apply;
    const char* line;  // the report line that names the damage
};

class DamagedCopy : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedCopy, FailsNamingTheDamage)
{
    const InstalledCopy copy;
    GetParam().apply(copy.data);
    const auto [code, lines] = copy.selftest();
    ASSERT_GE(lines.size(), 2) << "no report was written; the run " << copy.ended.toStdString();
    EXPECT_EQ(code, 1) << "the run " << copy.ended.toStdString() << "\nits report:\n"
                       << lines.join('\n').toStdString();
    const QString wanted = QString::fromUtf8(GetParam().line);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(wanted); }))
        << "no line begins \"" << wanted.toStdString() << "\" in\n"
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("RESULT           FAIL"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("frozen           True"));
}


INSTANTIATE_TEST_SUITE_P(
    SelftestRun, DamagedCopy,
    ::testing::Values(
        Damage{"TableRemoved", [](const fs::path& data) { fs::remove(data / "shipA_freeboard_data.csv"); },
               "tables found     34"},
        Damage{"TextInKmt",
               [](const fs::path& data) {
                   // Every kmt_m figure of Ship A's hydrostatics made text.
                   std::istringstream in(read_text(data / "shipA_hydrostatics.csv"));
                   std::string line;
                   std::string out;
                   bool header = true;
                   while (std::getline(in, line)) {
                       if (!header) {
                           std::vector<std::string> cells;
                           std::stringstream row(line);
                           std::string cell;
                           while (std::getline(row, cell, ',')) {
                               cells.push_back(cell);
                           }
                           cells.at(7) = "high";
                           line.clear();
                           for (std::size_t i = 0; i < cells.size(); ++i) {
                               line += (i ? "," : "") + cells[i];
                           }
                       }
                       header = false;
                       out += line + "\n";
                   }
                   write_text(data / "shipA_hydrostatics.csv", out);
               },
               // The list solver reads KM from this column.
               "NOT SOLVABLE     P-LIST-FSM"},
        Damage{"Catalogue499", [](const fs::path& data) { testsupport::keep_catalogue_questions(data, 499); },
               "catalogue        499 questions in "}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

}  // namespace
