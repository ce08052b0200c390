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

struct Outcome {
    std::size_t solves = 0;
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

// Damages no physics bound or order of the book can tell from a true figure:
// the column holds a quantity of either sign, or one with no bound above
// that ten times the printed figure crosses and no order with the key.
const std::set<std::string> NOT_TOLD = {};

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
            ++unread;
            ADD_FAILURE() << table << " is read by no stored question";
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
                if (NOT_TOLD.count(table + " " + what)) {
                    continue;
                }
                expect_refused(table, what, dir.path(), outcome);
            }
        }
        write_text(file, original);
    }
    EXPECT_EQ(tables, 35u);
    EXPECT_EQ(unread, 0u);
    for (const std::string& line : outcome.answered) {
        ADD_FAILURE() << line;
    }
    std::cout << "[ column damage ] " << tables << " tables, " << columns << " columns of figures, " << outcome.solves
              << " solves, " << outcome.answered.size() << " answered\n";
}

TEST_F(ColumnDamage, EveryFileDamageRefusesEveryTypeThatReadsTheTable)
{
    struct FileDamage {
        const char* name;
        /// The spoilt lines, or none where the damage does not apply.
        std::function<std::optional<std::vector<std::string>>(std::vector<std::string>, const TableSchema&)> spoil;
    };
    const FileDamage damages[] = {
        {"a row cut short",
         [](std::vector<std::string> lines, const TableSchema&) -> std::optional<std::vector<std::string>> {
             // Cut mid-row: the file ends halfway along its middle row.
             const std::size_t at = lines.size() / 2;
             auto cells = cells_of(lines[at]);
             cells.resize((cells.size() + 1) / 2);
             lines[at] = line_of(cells);
             lines.resize(at + 1);
             return lines;
         }},
        {"a column renamed",
         [](std::vector<std::string> lines, const TableSchema&) -> std::optional<std::vector<std::string>> {
             auto header = cells_of(lines.front());
             header[std::min<std::size_t>(1, header.size() - 1)] += "_x";
             lines.front() = line_of(header);
             return lines;
         }},
        {"a row repeated",
         [](std::vector<std::string> lines, const TableSchema& schema) -> std::optional<std::vector<std::string>> {
             const bool keyed = std::any_of(schema.columns.begin(), schema.columns.end(),
                                            [](const ColumnSchema& c) { return c.order == KeyOrder::Key; });
             if (!keyed && schema.names.empty()) {
                 return std::nullopt;
             }
             const std::size_t at = lines.size() / 2;
             lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
             return lines;
         }},
        {"two rows swapped",
         [](std::vector<std::string> lines, const TableSchema& schema) -> std::optional<std::vector<std::string>> {
             // Only a table in the order of its key has an order to spoil.
             const bool keyed = std::any_of(schema.columns.begin(), schema.columns.end(),
                                            [](const ColumnSchema& c) { return c.order == KeyOrder::Key; });
             if (!keyed || lines.size() < 4) {
                 return std::nullopt;
             }
             const std::size_t at = lines.size() / 2;
             std::swap(lines[at], lines[at - 1]);
             return lines;
         }},
        {"a particular removed",
         [](std::vector<std::string> lines, const TableSchema& schema) -> std::optional<std::vector<std::string>> {
             if (schema.items.empty()) {
                 return std::nullopt;
             }
             lines.erase(std::remove_if(lines.begin() + 1, lines.end(),
                                        [](const std::string& line) { return cells_of(line).front() == "lbp"; }),
                         lines.end());
             return lines;
         }},
    };
    Outcome outcome;
    std::map<std::string, std::size_t> per_damage;
    for (const TableSchema& schema : table_schemas()) {
        const std::string table(schema.table);
        if (!readers_by_table().count(table)) {
            continue;
        }
        const fs::path file = dir.path() / (table + ".csv");
        const std::string original = read_text(file);
        for (const FileDamage& damage : damages) {
            const auto spoilt = damage.spoil(lines_of(original), schema);
            if (!spoilt) {
                continue;
            }
            ++per_damage[damage.name];
            write_text(file, joined(*spoilt));
            expect_refused(table, damage.name, dir.path(), outcome);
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
    std::cout << outcome.solves << " solves\n";
}

}  // namespace
