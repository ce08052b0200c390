// Every column of figures of every shipped table damaged in turn (made
// negative, ten times as large, a word), and every table damaged as a file
// (a row cut short, a column renamed, a row repeated, two rows swapped, a
// particular removed): each damage must refuse one question of each problem
// type that reads the table, in the data layer's sentence naming the table.
// The question is the worked example where one reads the table, else the
// first catalogue question of the type that does: no worked example reads a
// Ship B hold's table, so the worked examples alone would miss them.

#include "support/stored_questions.h"
#include "support/support.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/schema.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace stability;
namespace fs = std::filesystem;

namespace {

using testsupport::read_text;
using testsupport::write_text;

struct Reader {
    std::string id;
    std::string problem;
    Json given;
};

/// For each table, one stored question of each problem type that reads it
/// (a worked example first: they come first in the stored questions).
const std::map<std::string, std::vector<Reader>>& readers_by_table()
{
    static const std::map<std::string, std::vector<Reader>> readers = [] {
        std::map<std::string, std::vector<Reader>> out;
        std::map<std::string, std::set<std::string>> types;
        for (const auto& question : testsupport::stored_questions()) {
            detail::repoint_default_store(testsupport::source_data_dir());
            try {
                (void)solve(question.problem, question.given);
            } catch (const std::exception&) {
                continue;
            }
            for (const std::string& table : store().loaded()) {
                if (types[table].insert(question.problem).second) {
                    out[table].push_back({question.id, question.problem, question.given});
                }
            }
        }
        detail::repoint_default_store(testsupport::source_data_dir());
        return out;
    }();
    return readers;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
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

// The shipped tables are unquoted: a cell is what lies between commas.
std::vector<std::string> cells_of(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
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

/// The data line (1 the first under the header) a cell damage spoils: the
/// middle one, or the next below it whose cell in `column` is filled.
std::size_t damaged_line(const std::vector<std::string>& lines, std::size_t column)
{
    for (std::size_t i = lines.size() / 2; i < lines.size(); ++i) {
        const auto cells = cells_of(lines[i]);
        if (column < cells.size() && !cells[column].empty()) {
            return i;
        }
    }
    return lines.size() / 2;
}

std::string negated(const std::string& cell) { return cell.front() == '-' ? cell.substr(1) : "-" + cell; }

std::string ten_times(const std::string& cell)
{
    std::ostringstream out;
    out.precision(12);
    out << std::stod(cell) * 10.0;
    return out.str();
}

/// The files a damage spoils a table into, each as its lines.
using Spoilt = std::vector<std::vector<std::string>>;

struct Outcome {
    std::size_t solves = 0;
    std::size_t untold = 0;
    std::vector<std::string> answered;  // "table column damage: question"
};

/// Solves each reader of `table` on the folder as it now is; each must be
/// refused naming the table.
void expect_refused(const std::string& table, const std::string& what, const fs::path& folder, Outcome& outcome)
{
    detail::repoint_default_store(folder);
    for (const Reader& reader : readers_by_table().at(table)) {
        ++outcome.solves;
        try {
            (void)solve(reader.problem, reader.given);
            outcome.answered.push_back(table + " " + what + ": " + reader.id + " answered");
        } catch (const EngineError& error) {
            const std::string message = error.what();
            if (message.find(table) == std::string::npos) {
                outcome.answered.push_back(table + " " + what + ": " + reader.id + " refused without naming it: " +
                                           message);
            }
        }
    }
    detail::repoint_default_store(testsupport::source_data_dir());
}

// Damages no physics bound or order of the book tells from a true figure,
// left out by name so that a bound added later is seen to catch them.
bool untold(const std::string& table, const std::string& column, const std::string& damage)
{
    // A distance either side of its datum: a sign is no damage.
    static const std::set<std::string> signed_columns = {"tcg_from_centreline_m", "lcb_aft_of_midships_m",
                                                         "lcf_aft_of_midships_m"};
    if (damage == "negative") {
        return signed_columns.count(column) != 0;
    }
    if (damage != "ten times") {
        return false;
    }
    // No bound above that ten times one cell crosses, and no order with the
    // key: the moments, inertias and capacities of a book, its MCTC and
    // longitudinal KM, a GM, a particular, a tank's Kg low in the ship.
    static const std::set<std::string> unbounded = {
        "mctc_sw_tm_per_cm", "mctc_fw_tm_per_cm", "mctc_tm_per_cm", "kml_m", "capacity_m3",
        "free_surface_moment_of_inertia_m4", "i_mom_m4", "grmv_m4", "volumetric_heeling_moment_m4",
        "wind_moment_tm", "corresponding_gm_m", "min_gm_m", "number", "value", "volume_of_grain_m3",
        "lcb_aft_of_midships_m", "lcf_aft_of_midships_m"};
    if (unbounded.count(column) || column.rfind("max_heeling_moment_", 0) == 0 ||
        column.rfind("allowable_heeling_moment_", 0) == 0) {
        return true;
    }
    // A sheet that prints no principal dimensions has no ship to bound its
    // waterplane and lengths by.
    const bool sheet = table.rfind("ship", 0) != 0;
    if (sheet && (column == "tpc_sw_t_per_cm" || column == "lcb_foap_m" || column == "lcf_foap_m")) {
        return true;
    }
    // A tank's Kg of 0.7 m made 7 m still lies inside her depth.
    return table.find("tank_capacities") != std::string::npos && column == "kg_m";
}

class ColumnDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& entry : fs::directory_iterator(testsupport::source_data_dir())) {
            if (entry.path().extension() == ".csv") {
                fs::copy_file(entry.path(), dir.path() / entry.path().filename());
            }
        }
    }
    void TearDown() override { detail::repoint_default_store(testsupport::source_data_dir()); }
    testsupport::TempDir dir;
};

TEST_F(ColumnDamage, EveryCellDamageRefusesEveryTypeThatReadsTheTable)
{
    Outcome outcome;
    std::size_t columns = 0;
    std::size_t tables = 0;
    std::size_t unread = 0;
    for (const TableSchema& schema : table_schemas()) {
        const std::string table(schema.table);
        const fs::path file = dir.path() / (table + ".csv");
        const std::string original = read_text(file);
        ASSERT_FALSE(original.empty()) << table;
        ++tables;
        if (!readers_by_table().count(table)) {
            // Read by no stored question: its damage is the schema test's.
            ++unread;
            std::cout << "[ column damage ] " << table << " is read by no stored question\n";
            continue;
        }
        const auto lines = lines_of(original);
        const auto header = cells_of(lines.front());
        for (std::size_t c = 0; c < header.size(); ++c) {
            const ColumnSchema* column = column_schema(schema, header[c]);
            ASSERT_NE(column, nullptr) << table << " " << header[c];
            if (column->kind != ColumnKind::Figure) {
                continue;
            }
            ++columns;
            const std::size_t at = damaged_line(lines, c);
            const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> damages = {
                {"negative", negated},
                {"ten times", ten_times},
                {"a word", [](const std::string&) { return std::string("n/a"); }},
            };
            for (const auto& [name, damage] : damages) {
                auto spoilt = lines;
                auto cells = cells_of(spoilt[at]);
                cells[c] = damage(cells[c]);
                spoilt[at] = line_of(cells);
                write_text(file, joined(spoilt));
                const std::string what = header[c] + " " + name;
                if (untold(table, header[c], name)) {
                    ++outcome.untold;
                    continue;
                }
                expect_refused(table, what, dir.path(), outcome);
            }
        }
        write_text(file, original);
    }
    EXPECT_EQ(tables, 35u);
    for (const std::string& line : outcome.answered) {
        ADD_FAILURE() << line;
    }
    std::cout << "[ column damage ] " << tables << " tables, " << columns << " columns of figures, " << outcome.solves
              << " solves, " << outcome.untold << " damages no bound tells, " << outcome.answered.size()
              << " answered\n";
}

TEST_F(ColumnDamage, EveryFileDamageRefusesEveryTypeThatReadsTheTable)
{
    struct FileDamage {
        const char* name;
        /// The spoilt files (one or more), or none where the damage does not apply.
        std::function<Spoilt(std::vector<std::string>, const TableSchema&)> spoil;
    };
    const FileDamage damages[] = {
        {"a row cut short",
         [](std::vector<std::string> lines, const TableSchema&) -> Spoilt {
             // Cut mid-row: the file ends halfway along its middle row.
             const std::size_t at = lines.size() / 2;
             auto cells = cells_of(lines[at]);
             cells.resize((cells.size() + 1) / 2);
             lines[at] = line_of(cells);
             lines.resize(at + 1);
             return {lines};
         }},
        {"a column renamed",
         [](std::vector<std::string> lines, const TableSchema&) -> Spoilt {
             auto header = cells_of(lines.front());
             header[std::min<std::size_t>(1, header.size() - 1)] += "_x";
             lines.front() = line_of(header);
             return {lines};
         }},
        {"a row repeated",
         [](std::vector<std::string> lines, const TableSchema& schema) -> Spoilt {
             const bool keyed = std::any_of(schema.columns.begin(), schema.columns.end(),
                                            [](const ColumnSchema& c) { return c.order == KeyOrder::Key; });
             if (!keyed && schema.names.empty()) {
                 return {};
             }
             const std::size_t at = lines.size() / 2;
             lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
             return {lines};
         }},
        {"two rows swapped",
         [](std::vector<std::string> lines, const TableSchema& schema) -> Spoilt {
             // Only a table in the order of its key has an order to spoil.
             const bool keyed = std::any_of(schema.columns.begin(), schema.columns.end(),
                                            [](const ColumnSchema& c) { return c.order == KeyOrder::Key; });
             if (!keyed || lines.size() < 4) {
                 return {};
             }
             // Two neighbours of one space (the same first cell, no note)
             // where the table runs space by space.
             std::size_t at = lines.size() / 2;
             while (!schema.group.empty() && at + 1 < lines.size() &&
                    (cells_of(lines[at]).front() != cells_of(lines[at - 1]).front() ||
                     !cells_of(lines[at])[1].empty() || !cells_of(lines[at - 1])[1].empty())) {
                 ++at;
             }
             std::swap(lines[at], lines[at - 1]);
             return {lines};
         }},
        {"a particular removed",
         [](std::vector<std::string> lines, const TableSchema& schema) -> Spoilt {
             if (schema.items.empty()) {
                 return {};
             }
             // Each particular the book prints in turn: every one is read.
             Spoilt out;
             for (std::string_view item : schema.items) {
                 auto spoilt = lines;
                 spoilt.erase(std::remove_if(spoilt.begin() + 1, spoilt.end(),
                                             [&](const std::string& line) { return cells_of(line).front() == item; }),
                              spoilt.end());
                 out.push_back(std::move(spoilt));
             }
             return out;
         }},
    };
    Outcome outcome;
    std::map<std::string, std::size_t> per_damage;
    std::size_t files = 0;
    for (const TableSchema& schema : table_schemas()) {
        const std::string table(schema.table);
        if (!readers_by_table().count(table)) {
            continue;
        }
        const fs::path file = dir.path() / (table + ".csv");
        const std::string original = read_text(file);
        for (const FileDamage& damage : damages) {
            const Spoilt spoilt = damage.spoil(lines_of(original), schema);
            if (spoilt.empty()) {
                continue;
            }
            ++per_damage[damage.name];
            for (const auto& lines : spoilt) {
                ++files;
                write_text(file, joined(lines));
                expect_refused(table, damage.name, dir.path(), outcome);
            }
        }
        write_text(file, original);
    }
    for (const std::string& line : outcome.answered) {
        ADD_FAILURE() << line;
    }
    std::cout << "[ file damage ] ";
    for (const auto& [name, count] : per_damage) {
        std::cout << name << " " << count << " tables; ";
    }
    std::cout << files << " damaged files, " << outcome.solves << " solves\n";
}

}  // namespace
