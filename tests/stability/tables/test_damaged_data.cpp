// Damaged copies of the data folder: each case copies the table files into a
// temporary folder, spoils Ship A's hydrostatic table (or its neighbours) the
// way a spreadsheet edit or a stray file would, points the default store at
// the copy and solves the worked examples that read that table. Each must be
// refused with a sentence naming the fault, or carry a warning in its
// working; none may give a figure silently. The shipped data folder is only
// read.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/stat.h>
#endif

using namespace stability;
namespace fs = std::filesystem;

namespace {

const char* const HYDROSTATICS = "shipA_hydrostatics.csv";

using testsupport::read_text;
using testsupport::write_text;

// Every shipped table copied into `folder`, for a case to spoil.
void copy_shipped_tables(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(testsupport::source_data_dir())) {
        if (entry.path().extension() == ".csv") {
            fs::copy_file(entry.path(), folder / entry.path().filename());
        }
    }
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        out += line + "\n";
    }
    return out;
}

/// The cells of one unquoted CSV line.
std::vector<std::string> cells_of(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) {
        cells.push_back(cell);
    }
    if (!line.empty() && line.back() == ',') {
        cells.emplace_back();
    }
    return cells;
}

std::string line_of(const std::vector<std::string>& cells)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += (i ? "," : "") + cells[i];
    }
    return out;
}

/// Edits every data line of a table file.
void edit_rows(const fs::path& file, const std::function<std::string(const std::string&)>& edit)
{
    auto lines = lines_of(read_text(file));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        lines[i] = edit(lines[i]);
    }
    write_text(file, joined(lines));
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& folder)> spoil;
    /// A fragment of the refusal's message, or of a warning in the working.
    const char* expected;
    bool refused;
    /// The worked examples that read the spoilt part; empty for all of them.
    std::vector<std::string> problems = {};
};

const std::vector<Damage>& damages()
{
    static const std::vector<Damage> list = {
        {"a figure with a thousands comma splits into two cells",
         [](const fs::path& folder) {
             // 21789 written 21,789 in the row of the final displacement.
             const fs::path file = folder / HYDROSTATICS;
             std::string text = read_text(file);
             const auto at = text.find(",21789,");
             text.replace(at, 7, ",21,789,");
             write_text(file, text);
         },
         "shipA_hydrostatics: row 2 has 13 cells; the header has 12", true},
        {"a cell left out of every row shifts the rest left",
         [](const fs::path& folder) {
             edit_rows(folder / HYDROSTATICS, [](const std::string& line) {
                 auto cells = cells_of(line);
                 cells.erase(cells.begin() + 4);  // tpc_fw_t_per_cm
                 return line_of(cells);
             });
         },
         // The figures land in the wrong columns: the first out of its
         // column's bound refuses the table.
         "shipA_hydrostatics: row 2, ", true},
        {"two rows swapped",
         [](const fs::path& folder) {
             const fs::path file = folder / HYDROSTATICS;
             auto lines = lines_of(read_text(file));
             std::swap(lines[4], lines[5]);
             write_text(file, joined(lines));
         },
         "; a hydrostatic table's draught and displacement run strictly one way together, row by row", true},
        {"a misprinted displacement",
         [](const fs::path& folder) {
             const fs::path file = folder / HYDROSTATICS;
             auto lines = lines_of(read_text(file));
             auto cells = cells_of(lines[6]);
             cells[1] = "25000";
             lines[6] = line_of(cells);
             write_text(file, joined(lines));
         },
         // Refused whichever column a solver enters on: entered on the
         // draught the misprint would otherwise pass unseen.
         "shipA_hydrostatics: row 7, displacement_sw_t reads 25000 after ", true},
        {"two columns of one name",
         [](const fs::path& folder) {
             const fs::path file = folder / HYDROSTATICS;
             std::string text = read_text(file);
             text.replace(text.find("displacement_fw_t"), 17, "displacement_sw_t");
             write_text(file, text);
         },
         "shipA_hydrostatics: the header names displacement_sw_t twice", true},
        {"a second file named like the table",
         [](const fs::path& folder) {
             fs::copy_file(folder / HYDROSTATICS, folder / "ShipA_Hydrostatics.CSV");
         },
         "two files are named like", true},
        {"a doubled byte-order mark",
         [](const fs::path& folder) {
             const fs::path file = folder / HYDROSTATICS;
             write_text(file, "\xEF\xBB\xBF\xEF\xBB\xBF" + read_text(file));
         },
         "(byte-order mark)draught_m", true},
        {"a table larger than the reader takes",
         [](const fs::path& folder) {
             // A sparse file: its size is read, its bytes never.
             fs::resize_file(folder / HYDROSTATICS, 65ull * 1024 * 1024);
         },
         "it is larger than 64 MB", true},
        {"the hydrostatic table missing", [](const fs::path& folder) { fs::remove(folder / HYDROSTATICS); },
         "shipA_hydrostatics: the data folder ", true},
        {"the hydrostatic table not numeric",
         [](const fs::path& folder) { write_text(folder / HYDROSTATICS, "draught_m,displacement_sw_t\nn/a,n/a\n"); },
         "shipA_hydrostatics", true},
        {"an LBP of 0 in the book",
         [](const fs::path& folder) {
             const fs::path file = folder / "shipA_principal_dimensions.csv";
             std::string text = read_text(file);
             text.replace(text.find("lbp,137.500"), 11, "lbp,0");
             write_text(file, text);
         },
         "shipA_principal_dimensions: row 2, value reads 0.000; a principal dimension is always above 0", true},
#ifdef __linux__
        {"a link that leads out of the folder",
         [](const fs::path& folder) {
             const fs::path outside = folder.parent_path() / (folder.filename().string() + "_outside.csv");
             fs::copy_file(folder / HYDROSTATICS, outside);
             fs::remove(folder / HYDROSTATICS);
             fs::create_symlink(outside, folder / HYDROSTATICS);
         },
         "it leads outside the data folder", true},
        {"a FIFO in place of the table",
         [](const fs::path& folder) {
             fs::remove(folder / HYDROSTATICS);
             ASSERT_EQ(mkfifo((folder / HYDROSTATICS).c_str(), 0600), 0);
         },
         "it is not a regular file", true},
#endif
    };
    return list;
}

/// The worked examples that read Ship A's hydrostatic table.
const std::vector<std::string> EXAMPLES = {"P-TRIM-LCB", "P-DOCK", "P-DOCK-MAXTRIM"};

const Json& worked_examples()
{
    static const Json examples = [] {
        std::ifstream in(testsupport::source_data_dir() / "examples.json", std::ios::binary);
        return Json::parse(in).at("examples");
    }();
    return examples;
}

Json example_given(const std::string& problem) { return worked_examples().at(problem).at("given"); }

class DamagedData : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override
    {
        copy_shipped_tables(dir.path());
    }
    void TearDown() override
    {
        detail::repoint_default_store(testsupport::source_data_dir());
        std::error_code ec;
        fs::remove(dir.path().parent_path() / (dir.path().filename().string() + "_outside.csv"), ec);
    }
    testsupport::TempDir dir;
};

TEST_P(DamagedData, IsRefusedOrWarnedOfNeverReadSilently)
{
    const Damage& damage = damages()[GetParam()];
    damage.spoil(dir.path());
    detail::repoint_default_store(dir.path());
    for (const std::string& problem : damage.problems.empty() ? EXAMPLES : damage.problems) {
        SCOPED_TRACE(problem);
        try {
            const Json results = solve(problem, example_given(problem));
            EXPECT_FALSE(damage.refused) << "solved without a word: expected a refusal with \"" << damage.expected
                                         << "\"";
            EXPECT_NE(results.at("_working").dump().find(damage.expected), std::string::npos)
                << "no warning \"" << damage.expected << "\" in the working";
        } catch (const EngineError& error) {
            const std::string message = error.what();
            EXPECT_TRUE(damage.refused) << "refused where a warning was expected: " << message;
            EXPECT_NE(message.find(damage.expected), std::string::npos) << "refused with: " << message;
            EXPECT_EQ(message.find("std::"), std::string::npos) << message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedData, ::testing::Range<std::size_t>(0, damages().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param_info) {
                             std::string name;
                             for (const char* c = damages()[param_info.param].name; *c; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(DamagedDataFolder, BlankCellsPastTheHeaderChangeNothing)
{
    testsupport::TempDir dir;
    copy_shipped_tables(dir.path());
    detail::repoint_default_store(testsupport::source_data_dir());
    const Json before = solve("P-TRIM-LCB", example_given("P-TRIM-LCB"));
    edit_rows(dir.path() / HYDROSTATICS, [](const std::string& line) { return line + ",,"; });
    detail::repoint_default_store(dir.path());
    const Json after = solve("P-TRIM-LCB", example_given("P-TRIM-LCB"));
    detail::repoint_default_store(testsupport::source_data_dir());
    for (const char* key : {"draught_fwd_final_m", "draught_aft_final_m"}) {
        EXPECT_EQ(after.at(key), before.at(key)) << key;
    }
    EXPECT_EQ(after.at("_working").dump().find("cells; the header has"), std::string::npos);
}

/// Swaps two data rows of a table file (1 the first under the header).
void swap_rows(const fs::path& file, std::size_t a, std::size_t b)
{
    auto lines = lines_of(read_text(file));
    std::swap(lines[a], lines[b]);
    write_text(file, joined(lines));
}

/// Keeps only the rows whose first cell is at least `from`.
void keep_rows_from(const fs::path& file, double from)
{
    auto lines = lines_of(read_text(file));
    std::vector<std::string> kept = {lines.front()};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (std::stod(cells_of(lines[i]).front()) >= from) {
            kept.push_back(lines[i]);
        }
    }
    write_text(file, joined(kept));
}

// The curve and special solvers take a fallback of their own only where her
// condition lies outside a table; a table that is there but damaged fails the
// solve in its own words.
TEST(DamagedBookTables, OnlyAnEntryOutsideTheTableTakesTheFallback)
{
    const char* const heel = "shipA_angle_of_heel_data.csv";
    const char* const kn = "shipA_kn_values.csv";
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> spoil;
        std::vector<std::string> problems;
        /// A fragment of the refusal, or of the working when she is solved.
        const char* expected;
        bool refused;
    };
    const Case cases[] = {
        {"the angle of heel table with two rows swapped",
         [heel](const fs::path& folder) { swap_rows(folder / heel, 4, 5); },
         {"P-GZ-CRIT", "P-GRAIN-KN"},
         "shipA_angle_of_heel_data: row 6, displacement_t reads 6000 after 7000 in row 5; displacement_t is the "
         "table's key",
         true},
        {"the angle of heel table starting above her displacement",
         [heel](const fs::path& folder) { keep_rows_from(folder / heel, 16000); },
         {"P-GZ-CRIT"},
         "The flooding angle table could not be read: shipA_angle_of_heel_data: displacement_t = 14250 is outside "
         "the printed range",
         false},
        {"the KN table with two rows swapped",
         [kn](const fs::path& folder) { swap_rows(folder / kn, 10, 11); },
         {"P-GZ-CRIT", "P-WIND"},
         "shipA_kn_values: row 12, displacement_t reads ",
         true},
        {"the KN table starting above her displacement",
         [kn](const fs::path& folder) { keep_rows_from(folder / kn, 16000); },
         {"P-GZ-CRIT"},
         "The book's KN table cannot be entered: shipA_kn_values: displacement_t = 14250 is outside the printed range",
         false},
        {"a KN figure past any ship's",
         [kn](const fs::path& folder) {
             const fs::path file = folder / kn;
             std::string text = read_text(file);
             text.replace(text.find("6.63"), 4, "66.3");
             write_text(file, text);
         },
         {"P-GZ-CRIT"},
         "shipA_kn_values: row 2, kn_40deg_m reads 66.3 m; a KN is never above 60 m, so the table is refused",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        copy_shipped_tables(dir.path());
        c.spoil(dir.path());
        detail::repoint_default_store(dir.path());
        for (const std::string& problem : c.problems) {
            SCOPED_TRACE(problem);
            try {
                const Json results = solve(problem, example_given(problem));
                EXPECT_FALSE(c.refused) << "solved where \"" << c.expected << "\" was expected";
                EXPECT_NE(results.at("_working").dump().find(c.expected), std::string::npos)
                    << "no \"" << c.expected << "\" in the working";
            } catch (const EngineError& error) {
                EXPECT_TRUE(c.refused) << "refused: " << error.what();
                EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
            }
        }
        detail::repoint_default_store(testsupport::source_data_dir());
    }
}

/// Appends a stray cell to the data row whose first cell is `first`.
void add_cell_to_row(const fs::path& file, const std::string& first)
{
    auto lines = lines_of(read_text(file));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (cells_of(lines[i]).front() == first) {
            lines[i] += ",x";
        }
    }
    write_text(file, joined(lines));
}

/// Drops one column from a table file.
void drop_column(const fs::path& file, const std::string& column)
{
    auto lines = lines_of(read_text(file));
    const auto header = cells_of(lines.front());
    const auto at = std::find(header.begin(), header.end(), column) - header.begin();
    for (auto& line : lines) {
        auto cells = cells_of(line);
        cells.erase(cells.begin() + at);
        line = line_of(cells);
    }
    write_text(file, joined(lines));
}

// Dry-docking and the draught survey read the book beyond her hydrostatics:
// its principal dimensions, its tanks, the LBP of every book when the
// question names none. Only a table the book does not print takes the
// fallback; a damaged one fails the solve in its own words.
TEST(DamagedBookTables, DockingFallsBackOnlyForWhatTheBookDoesNotPrint)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> spoil;
        std::string problem;
        /// Keys set over (or, when null, taken from) the worked example's.
        Json changes;
        /// A fragment of the refusal, or of the working when she is solved.
        const char* expected;
        bool refused;
    };
    const Case cases[] = {
        {"a stray cell in the principal dimensions",
         [](const fs::path& folder) { add_cell_to_row(folder / "shipA_principal_dimensions.csv", "depth_moulded"); },
         "P-DOCK", Json::object(), "shipA_principal_dimensions: row 4 has 4 cells; the header has 3", true},
        {"no principal dimensions, the LBP stated",
         [](const fs::path& folder) { fs::remove(folder / "shipA_principal_dimensions.csv"); },
         "P-DOCK", Json{{"lbp_m", 137.5}}, "shipA_principal_dimensions: the data folder ", true},
        {"the ship chosen by LBP, another book's hydrostatics damaged",
         [](const fs::path& folder) { add_cell_to_row(folder / "shipB_hydrostatics.csv", "10.00"); },
         "P-DOCK", Json{{"ship", nullptr}, {"lbp_m", 137.5}}, "shipB_hydrostatics: row", true},
        {"the ship chosen by LBP, another book without hydrostatics",
         [](const fs::path& folder) { fs::remove(folder / "shipB_hydrostatics.csv"); },
         "P-DOCK", Json{{"ship", nullptr}, {"lbp_m", 137.5}}, "shipB_hydrostatics: the data folder ", true},
        {"a stray cell in the tank table",
         [](const fs::path& folder) { add_cell_to_row(folder / "shipA_tank_capacities.csv", "Fore Peak"); },
         "P-DOCK-MAXTRIM", Json::object(), "shipA_tank_capacities: row 2 has 8 cells; the header has 7", true},
        {"no fresh-water columns",
         [](const fs::path& folder) {
             drop_column(folder / HYDROSTATICS, "displacement_fw_t");
             drop_column(folder / HYDROSTATICS, "mctc_fw_tm_per_cm");
         },
         "P-DOCK", Json::object(), "shipA_hydrostatics", false},
        {"hydrostatic rows out of order half a metre deeper",
         [](const fs::path& folder) { swap_rows(folder / HYDROSTATICS, 41, 42); },
         "P-SURVEY", Json::object(),
         "; a hydrostatic table's draught and displacement run strictly one way together, row by row", true},
        {"a draught half a metre deeper outside the table",
         [](const fs::path& folder) {
             // The table printed only up to 5.80 m.
             auto lines = lines_of(read_text(folder / HYDROSTATICS));
             lines.erase(lines.begin() + 1, lines.begin() + 43);
             write_text(folder / HYDROSTATICS, joined(lines));
         },
         "P-SURVEY", Json::object(), "cannot be read (shipA_hydrostatics", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        copy_shipped_tables(dir.path());
        c.spoil(dir.path());
        detail::repoint_default_store(dir.path());
        Json given = example_given(c.problem);
        for (const auto& [key, value] : c.changes.items()) {
            if (value.is_null()) {
                given.erase(key);
            } else {
                given[key] = value;
            }
        }
        try {
            const Json results = solve(c.problem, given);
            EXPECT_FALSE(c.refused) << "solved where \"" << c.expected << "\" was expected";
            EXPECT_NE(results.at("_working").dump().find(c.expected), std::string::npos)
                << "no \"" << c.expected << "\" in the working";
        } catch (const EngineError& error) {
            EXPECT_TRUE(c.refused) << "refused: " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
        detail::repoint_default_store(testsupport::source_data_dir());
    }
}

}  // namespace

namespace {

/// The tables each worked example reads, as the store has parsed them by
/// the end of its solve on the shipped data.
const std::map<std::string, std::vector<std::string>>& readers_by_table()
{
    static const std::map<std::string, std::vector<std::string>> readers = [] {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& [problem, example] : worked_examples().items()) {
            detail::repoint_default_store(testsupport::source_data_dir());
            (void)solve(problem, example.at("given"));
            for (const std::string& table : store().loaded()) {
                out[table].push_back(problem);
            }
        }
        detail::repoint_default_store(testsupport::source_data_dir());
        return out;
    }();
    return readers;
}

/// One way a book's table file is damaged; `expected` is the data layer's
/// sentence after the table's name, with {column} for the column dropped.
struct BookDamage {
    const char* name;
    std::function<void(const fs::path& file, const std::string& column)> spoil;
    const char* expected;
    bool hydrostatics_only = false;
};

const std::vector<BookDamage>& book_damages()
{
    static const std::vector<BookDamage> list = {
        {"Removed", [](const fs::path& file, const std::string&) { fs::remove(file); }, ": the data folder "},
        {"AFolderInItsPlace",
         [](const fs::path& file, const std::string&) {
             fs::remove(file);
             fs::create_directory(file);
         },
         ".csv in the data folder "},
        {"EmptyFile", [](const fs::path& file, const std::string&) { write_text(file, ""); }, ": the CSV is empty"},
        {"HeaderOnly",
         [](const fs::path& file, const std::string&) { write_text(file, lines_of(read_text(file)).front() + "\n"); },
         ": the CSV has a header but no rows; the table is refused"},
        {"AColumnDropped", [](const fs::path& file, const std::string& column) { drop_column(file, column); },
         ": the header has no column {column}, which "},
        // One draught made negative halfway down: "-5.80" for 5.80.
        {"ANegativeDraught",
         [](const fs::path& file, const std::string&) {
             auto lines = lines_of(read_text(file));
             auto cells = cells_of(lines[lines.size() / 2]);
             cells[0] = "-" + cells[0];
             lines[lines.size() / 2] = line_of(cells);
             write_text(file, joined(lines));
         },
         ": row {row}, draught_m reads -", true},
    };
    return list;
}

class DamagedBook : public ::testing::TestWithParam<std::size_t> {
protected:
    void TearDown() override { detail::repoint_default_store(testsupport::source_data_dir()); }
};

// Every table a worked example reads, damaged in each way, refuses every
// worked example that reads it in the data layer's words naming the table:
// no example goes on without it, or with what is left of it.
TEST_P(DamagedBook, RefusesEveryWorkedExampleThatReadsIt)
{
    const BookDamage& damage = book_damages()[GetParam()];
    const auto& readers = readers_by_table();
    ASSERT_GE(readers.size(), 8u) << "the worked examples read hardly any table";
    std::size_t cases = 0;
    for (const auto& [table, problems] : readers) {
        const detail::PrintedTable* printed = detail::printed_table(table);
        ASSERT_NE(printed, nullptr) << table << " is read but no book prints it";
        const bool hydrostatic = table.size() > 12 && table.substr(table.size() - 12) == "hydrostatics";
        const bool drops_a_column = std::string_view(damage.expected).find("{column}") != std::string_view::npos;
        // A KN table's columns are its curve's: without its first angle the
        // curve would still draw, on one point fewer.
        const auto& named = printed->columns.empty() ? printed->curve_columns : printed->columns;
        if ((damage.hydrostatics_only && !hydrostatic) || (drops_a_column && named.empty())) {
            continue;
        }
        // The column after the table's argument, or its argument alone.
        const std::string column(named.empty() ? std::string_view() : named.size() > 1 ? named[1] : named[0]);
        SCOPED_TRACE(table);
        testsupport::TempDir dir;
        copy_shipped_tables(dir.path());
        damage.spoil(dir.path() / (table + ".csv"), column);
        std::string expected = table + damage.expected;
        if (const auto at = expected.find("{column}"); at != std::string::npos) {
            expected.replace(at, 8, column);
        }
        if (const auto at = expected.find("{row}"); at != std::string::npos) {
            // The file's row numbers count the header as row 1.
            expected.replace(
                at, 5,
                std::to_string(lines_of(read_text(testsupport::source_data_dir() / (table + ".csv"))).size() / 2 + 1));
        }
        detail::repoint_default_store(dir.path());
        for (const std::string& problem : problems) {
            SCOPED_TRACE(problem);
            ++cases;
            try {
                (void)solve(problem, example_given(problem));
                ADD_FAILURE() << "solved without a word: expected a refusal with \"" << expected << "\"";
            } catch (const EngineError& error) {
                EXPECT_NE(std::string(error.what()).find(expected), std::string::npos)
                    << "refused with: " << error.what();
            }
        }
    }
    EXPECT_GT(cases, 0u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedBook, ::testing::Range<std::size_t>(0, book_damages().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param_info) {
                             return std::string(book_damages()[param_info.param].name);
                         });

}  // namespace
