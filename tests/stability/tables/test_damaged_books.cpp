// A damaged installation is refused in the data layer's words wherever a
// solver meets it, never answered as if the book were sound: a cell outside
// its column, a table cut, repeated, reordered or renamed, a space the book
// has no table for, a missing data folder. Each case copies the shipped
// tables, spoils them and solves the question that met the damage.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace stability;
namespace fs = std::filesystem;

namespace {

using testsupport::read_text;
using testsupport::write_text;

// Takes only the .csv files at the top of the shipped folder. The questions in examples.json and
// practice.json stay behind and are read from the shipped folder, so no case can spoil them. The
// target folder must exist and hold no file of the same name, since copy_file throws rather than
// overwrite.
void copy_shipped_tables(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(testsupport::source_data_dir())) {
        if (entry.path().extension() == ".csv") {
            fs::copy_file(entry.path(), folder / entry.path().filename());
        }
    }
}

/// Replaces the first `from` in the file with `to`.
void replace_in(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string text = read_text(file);
    // Only the first match is changed, so callers pass neighbouring cells or a line break along
    // with the figure to pin down one place, as in ",8.16,3.56,".
    const auto at = text.find(from);
    // A fatal assertion leaves only this helper: the failure is recorded and the file stays as it
    // was copied.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    write_text(file, text);
}

/// The line of the file that begins with `first`, repeated below itself.
void repeat_line(const fs::path& file, const std::string& first)
{
    std::string text = read_text(file);
    // The leading newline ties the match to the start of a line, so a figure further along a row
    // cannot match; the header, with no newline before it, cannot either.
    const auto at = text.find("\n" + first);
    ASSERT_NE(at, std::string::npos) << first;
    const auto end = text.find('\n', at + 1);
    // The copied piece carries its leading newline but not the closing one, so "\nA\nB" becomes
    // "\nA\nA\nB". The line must end in a newline: without one, end is npos and insert throws.
    text.insert(end, text.substr(at, end - at));
    write_text(file, text);
}

/// The file cut after `keep` bytes of the line that begins with `first`.
void cut_in_line(const fs::path& file, const std::string& first, std::size_t keep)
{
    std::string text = read_text(file);
    const auto at = text.find("\n" + first);
    ASSERT_NE(at, std::string::npos) << first;
    // The 1 keeps the newline before the line. With "9.10," and keep 7, the file ends two bytes
    // into the second cell, and every later row is gone.
    write_text(file, text.substr(0, at + 1 + keep));
}

// Looks the id up first among the worked examples, which are keyed by id, then in the practice
// catalogue, a list searched entry by entry. An unknown id records a failure and gives an empty
// object, so the caller can still go on.
Json question(const std::string& id)
{
    std::ifstream examples_in(testsupport::source_data_dir() / "examples.json", std::ios::binary);
    const Json examples = Json::parse(examples_in).at("examples");
    if (examples.contains(id)) {
        return examples.at(id).at("given");
    }
    std::ifstream catalogue_in(testsupport::source_data_dir() / "practice.json", std::ios::binary);
    const Json catalogue = Json::parse(catalogue_in);
    for (const Json& entry : catalogue.at("problems")) {
        if (entry.at("id") == id) {
            return entry.at("given");
        }
    }
    ADD_FAILURE() << "no stored question " << id;
    return Json::object();
}

// Gives the name solve() takes. A worked example's id is already that name; a catalogue id such as
// "FSE-B01" is turned into its entry's "problem". An unknown id comes back unchanged, and
// question() reports it.
std::string problem_of(const std::string& id)
{
    // With a start position of 0, rfind can match only at the front, so this tests for a prefix.
    if (id.rfind("P-", 0) == 0) {
        return id;
    }
    std::ifstream catalogue_in(testsupport::source_data_dir() / "practice.json", std::ios::binary);
    const Json catalogue = Json::parse(catalogue_in);
    for (const Json& entry : catalogue.at("problems")) {
        if (entry.at("id") == id) {
            return entry.at("problem").get<std::string>();
        }
    }
    return id;
}

struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> spoil;
    std::vector<std::string> questions;  // worked examples ("P-...") or catalogue ids
    // A fragment looked for anywhere in the message, so it may stop short of a row number or of
    // the sentence's end.
    const char* refusal;
    /// Keys set over the stored question's.
    Json changes = Json::object();
};

// Each case gets a fresh copy of the tables, so damage never carries over from one case to the
// next. One spoilt copy serves all the case's questions, and each of them must be refused with the
// same fragment.
TEST(DamagedBooks, EachIsRefusedInTheDataLayersWords)
{
    const char* hydro = "shipA_hydrostatics.csv";
    const char* hold3 = "shipB_hold3_capacity_by_height.csv";
    const Case cases[] = {
        {"a negative KM", [&](const fs::path& f) { replace_in(f / hydro, ",8.16,3.56,", ",-8.16,3.56,"); },
         {"P-LIST-MOMENT", "P-GZ-CRIT"}, "kmt_m reads -8.16; a KM is always above 0 m"},
        {"a negative TPC and MCTC", [&](const fs::path& f) { replace_in(f / hydro, "13757,23.16,", "13757,-23.16,"); },
         {"P-DOCK"}, "tpc_sw_t_per_cm reads -23.16; a TPC is always above 0 t/cm"},
        {"a KN a word",
         [](const fs::path& f) { replace_in(f / "shipA_kn_values.csv", "\n14000,", "\n14000,x"); }, {"P-GZ-CRIT"},
         "shipA_kn_values: row"},
        {"a KN beyond the heeled section",
         [](const fs::path& f) {
             std::string text = read_text(f / "shipA_kn_values.csv");
             const auto row = text.find("\n14000,");
             auto cells_start = row + 1;
             // The third cell of the row (kn_30deg_m) made 44.6.
             std::size_t at = cells_start;
             // Each pass steps over one comma: in "14000,a,b,c" the position moves to a, then b,
             // then c.
             for (int i = 0; i < 3; ++i) {
                 at = text.find(',', at) + 1;
             }
             // The cell must have another after it in its row; otherwise this search would run on
             // into the next line.
             const auto end = text.find(',', at);
             // 44.6 is under the flat 60 m limit on a KN, so the refusal has to come from the
             // bound worked out from breadth, depth and heel.
             text.replace(at, end - at, "44.6");
             write_text(f / "shipA_kn_values.csv", text);
         },
         {"P-GZ-CRIT"}, "kn_30deg_m reads 44.60; a KN is never above half the breadth x cos(heel) + the depth x sin(heel)"},
        {"a negative maximum KG",
         [](const fs::path& f) {
             std::string text = read_text(f / "shipA_max_kg_imo.csv");
             const auto row = text.find("\n14000,");
             const auto end = text.find('\n', row + 1);
             // "\n14000," is 7 characters, so row + 7 is the first one after the comma. Everything
             // from there to the line's end is replaced, leaving "14000,-8.01".
             text.replace(row + 7, end - row - 7, "-8.01");
             write_text(f / "shipA_max_kg_imo.csv", text);
         },
         {"P-MAXKG"}, "max_kg_m reads -8.01; a KG is always above 0 m"},
        {"a tank's inertia a word",
         [](const fs::path& f) {
             std::string text = read_text(f / "shipA_tank_capacities.csv");
             const auto row = text.find("\nNo. 5 D.B. tank port,");
             const auto end = text.find('\n', row + 1);
             // Searching backwards from the line's end finds the comma before the last cell,
             // however many cells the row has.
             const auto last = text.rfind(',', end);
             text.replace(last + 1, end - last - 1, "abc");
             write_text(f / "shipA_tank_capacities.csv", text);
         },
         {"LIST-A18"},
         "shipA_tank_capacities: row 13, free_surface_moment_of_inertia_m4 reads abc, which is not a figure"},
        {"a hold's table with a row repeated", [&](const fs::path& f) { repeat_line(f / hold3, "6.10,"); },
         {"FSE-B01"}, "shipB_hold3_capacity_by_height: row "},
        {"a hold's table with two rows swapped",
         [&](const fs::path& f) {
             std::string text = read_text(f / hold3);
             const auto a = text.find("\n6.10,");
             const auto b = text.find('\n', a + 1);
             const auto c = text.find('\n', b + 1);
             const std::string first = text.substr(a + 1, b - a - 1);
             const std::string second = text.substr(b + 1, c - b - 1);
             // a, b and c are the newlines before, between and after the two rows. For "\nA\nBB\n"
             // they are 0, 2 and 5, so the 4 characters "A\nBB" become "BB\nA" and the newlines
             // around them stay put.
             text.replace(a + 1, c - a - 1, second + "\n" + first);
             write_text(f / hold3, text);
         },
         {"FSE-B01"}, "shipB_hold3_capacity_by_height: row "},
        {"a hold's table with nan", [&](const fs::path& f) { replace_in(f / hold3, "\n6.10,3307.2,", "\n6.10,nan,"); },
         {"FSE-B01"}, "shipB_hold3_capacity_by_height: row "},
        {"a hold's table cut mid-row", [&](const fs::path& f) { cut_in_line(f / hold3, "9.10,", 7); }, {"FSE-B01"},
         "shipB_hold3_capacity_by_height: row "},
        {"a hold the ship does not have", [](const fs::path&) {}, {"FSE-B01"},
         "No. 7 hold: Ship B's book prints no capacity table for hold 7",
         Json{{"ballast", Json::array({Json{{"compartment", "No. 7 hold"},
                                            {"hold_capacity_m3", 12000.0},
                                            {"fill_fraction", 0.3}}})}}},
        {"the hydrostatic table cut mid-row", [&](const fs::path& f) { cut_in_line(f / hydro, "5.00,", 12); },
         {"DOCK-A06", "P-DOCK"}, "shipA_hydrostatics: row "},
        {"a displacement column renamed",
         [&](const fs::path& f) { replace_in(f / hydro, "displacement_sw_t,", "displacement_sw_t_x,"); },
         {"DOCK-A02"}, "shipA_hydrostatics: the header has a column displacement_sw_t_x, which the book does not print"},
        {"the LBP row removed",
         [](const fs::path& f) { replace_in(f / "shipA_principal_dimensions.csv", "lbp,137.500,m\n", ""); },
         {"P-DOCK"}, "shipA_principal_dimensions: no row for lbp"},
        {"a full compartment's row damaged",
         [](const fs::path& f) { replace_in(f / "shipA_grain_full_compartments.csv", "hold,1,1775,", "hold,1,17x5,"); },
         {"P-GRAIN-GHM"}, "shipA_grain_full_compartments: row 2, grain_capacity_m3 reads 17x5"},
        {"the tween deck table cut mid-row",
         [](const fs::path& f) { cut_in_line(f / "shipA_grain_vhm_partly_filled_tweendecks.csv", "No. 3 Tween Deck,,2.00", 24); },
         {"P-GRAIN-GHM"}, "shipA_grain_vhm_partly_filled_tweendecks: row "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        copy_shipped_tables(dir.path());
        c.spoil(dir.path());
        // Done after the spoiling, so the store is not pointed at the copy until the damage is in
        // place.
        detail::repoint_default_store(dir.path());
        for (const std::string& id : c.questions) {
            SCOPED_TRACE(id);
            Json given = question(id);
            for (const auto& [key, value] : c.changes.items()) {
                // Replaces a whole top-level key without merging into it. The hold 7 case swaps
                // the entire "ballast" list this way and leaves the tables alone, so its refusal
                // comes from the question.
                given[key] = value;
            }
            try {
                (void)solve(problem_of(id), given);
                // Not fatal, so the remaining questions and cases still run and the store is still
                // pointed back.
                ADD_FAILURE() << "answered; expected a refusal with \"" << c.refusal << "\"";
            } catch (const EngineError& error) {
                // Only an EngineError counts as a refusal; any other exception leaves the loop and
                // fails the test.
                EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
            }
        }
        // The default store is shared by the tests in this program, so it goes back to the shipped
        // tables before this case's folder goes out of scope.
        detail::repoint_default_store(testsupport::source_data_dir());
    }
}

// With no data folder, a question that reads a book is refused as the list
// unit refuses it, never answered from the question's figures alone.
TEST(DamagedBooks, NoDataFolderRefusesAQuestionThatReadsTheBook)
{
    testsupport::TempDir dir;
    // The subfolder is never created, so the path is sure to be missing. question() and
    // problem_of() still work, because they open the shipped files directly and not through the
    // store.
    detail::repoint_default_store(dir.path() / "no_such_folder");
    // One catalogue id and one worked example, so both kinds of stored question are tried.
    for (const char* id : {"MOMENT-A01", "P-LIST-MOMENT"}) {
        SCOPED_TRACE(id);
        try {
            (void)solve(problem_of(id), question(id));
            ADD_FAILURE() << "answered without a data folder";
        } catch (const EngineError& error) {
            EXPECT_NE(std::string(error.what()).find("data directory not found"), std::string::npos) << error.what();
        }
    }
    detail::repoint_default_store(testsupport::source_data_dir());
}

}  // namespace
