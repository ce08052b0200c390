/*
 * Checks the table of stability definitions against fixed expectations, against itself and against
 * the ship data files it quotes from. The helpers turn entries into plain strings, gather the
 * prose, and read the CSV tables, so that a test can compute a figure, format it as the prose
 * prints it and look for the result as a substring. The tests move from the groups and terms in
 * their order, through cross references and exact wording, to the two indexes and the text search.
 * Both indexes and the search hand out pointers to entries of one table, so several checks compare
 * addresses and not only texts.
 */
#include "app/content/definitions.h"
#include "app/drawings/definition_diagrams.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using app::definitions::BY_GROUP;
using app::definitions::BY_TERM;
using app::definitions::DefinitionEntry;
using app::definitions::DEFINITIONS;
using app::definitions::GROUPS;
using app::definitions::search;

namespace {

// Keeps the order of the entries, so a comparison against a list of terms checks the order of
// search results as well, and a failure prints names instead of addresses.
std::vector<std::string> terms_of(const std::vector<const DefinitionEntry*>& entries)
{
    std::vector<std::string> out;
    for (const DefinitionEntry* entry : entries) {
        out.emplace_back(entry->term);
    }
    return out;
}

// Returns a reference to the entry in the table itself, not a copy. The term must be spelt exactly
// as in the table, capitals included.
const DefinitionEntry& entry(const char* term)
{
    return *BY_TERM().at(term);
}

// All the prose of the table, for checking quoted figures.
std::string all_prose()
{
    // Each column ends with a newline, so a figure cannot be found by running the end of one text
    // into the start of the next.
    std::string out;
    for (const DefinitionEntry& e : DEFINITIONS()) {
        out += std::string(e.one_line) + "\n" + std::string(e.body) + "\n" + std::string(e.exam) + "\n";
    }
    return out;
}

// A shipped table as rows of cells, the header row first.
std::vector<std::vector<std::string>> read_csv(const std::string& name)
{
    // The names are relative to the source data directory. Callers take the first row as the
    // header, so a table needs at least that one line.
    std::ifstream file(testsupport::source_data_dir() / name);
    EXPECT_TRUE(file) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> cells;
        std::stringstream stream(line);
        std::string cell;
        // Cells are cut at every comma, with no allowance for quotation marks. "a,,b" gives three
        // cells with an empty one in the middle, but "a,b," gives two, since nothing is left to
        // read after the last comma.
        while (std::getline(stream, cell, ',')) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Finds the column by its name in the header and the row by its first cell, so neither the column
// order nor the row order of the file matters. If a key occurs twice, the first row wins.
double number_in(const std::vector<std::vector<std::string>>& rows, const std::string& key,
                 const std::string& column)
{
    const auto& header = rows.front();
    const auto col = std::find(header.begin(), header.end(), column) - header.begin();
    for (const auto& row : rows) {
        if (row.front() == key) {
            // at() throws for a column name the header lacks, because the position found is then
            // one past the last cell of a row of the header's length. stod reads the leading
            // number and ignores text after it.
            return std::stod(row.at(col));
        }
    }
    // A missing key is recorded as a failure and the test goes on with zero, so later comparisons
    // that depend on the value may fail too.
    ADD_FAILURE() << "no row " << key;
    return 0;
}

// A column of the hydrostatic table at a draught between two printed rows.
double hydrostatic_at(double draught, const std::string& column)
{
    const auto rows = read_csv("shipA_hydrostatics.csv");
    const auto& header = rows.front();
    const auto col = std::find(header.begin(), header.end(), column) - header.begin();
    // Row 0 is the header, so the first pair is rows 1 and 2, and the bound keeps the second row
    // of each pair inside the table.
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        const double d0 = std::stod(rows[i][0]);
        const double d1 = std::stod(rows[i + 1][0]);
        // The product is negative when the draught lies between the two rows and zero when it
        // equals one of them, whether the table runs up or down. With rows at 6 and 7, a draught
        // of 6.5 gives 0.5 x -0.5 = -0.25 and is accepted.
        if ((draught - d0) * (draught - d1) <= 0) {
            const double v0 = std::stod(rows[i][col]);
            const double v1 = std::stod(rows[i + 1][col]);
            // Linear interpolation. For rows at 6 and 7 m holding 20 and 22, a draught of 6.25
            // gives 20 + 2 x 0.25 / 1 = 20.5. Neighbouring rows must have different draughts, as
            // their difference is the divisor.
            return v0 + (v1 - v0) * (draught - d0) / (d1 - d0);
        }
    }
    ADD_FAILURE() << "draught outside the table";
    return 0;
}

// Formats a number the way the prose prints it, with trailing zeros kept: 2.5 to three decimals is
// "2.500", and with no decimals there is no point at all.
std::string fixed(double value, int decimals)
{
    std::ostringstream out;
    // The classic locale gives a full stop for the decimal point and no grouping of thousands,
    // whatever the global locale is, so the text can match the prose.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << value;
    return out.str();
}

}  // namespace

TEST(DefinitionsTest, GroupsAreTheSevenInOrderWithTheirCounts)
{
    // The counts add up to 8 + 7 + 7 + 8 + 5 + 3 + 5 = 43, the size of the whole table, so a new
    // entry changes this list as well as the list of terms below.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"dimensions", 8}, {"centres", 7}, {"transverse", 7}, {"longitudinal", 8},
        {"curves", 5},     {"damage", 3},  {"special", 5}};
    // Fatal on a mismatch, because the loop indexes both sequences with one counter.
    ASSERT_EQ(GROUPS.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(GROUPS[i].key, expected[i].first);
        ASSERT_TRUE(BY_GROUP().count(GROUPS[i].key)) << GROUPS[i].key;
        EXPECT_EQ(BY_GROUP().at(GROUPS[i].key).size(), expected[i].second) << GROUPS[i].key;
    }
    EXPECT_EQ(GROUPS[3].title, "Trim and longitudinal stability");
    EXPECT_EQ(GROUPS[6].title, "Grain, docking and special cases");
    // With each listed group already found in the index, equal sizes mean that the index holds no
    // group beyond the listed ones.
    EXPECT_EQ(BY_GROUP().size(), GROUPS.size());
}

TEST(DefinitionsTest, TheTableHoldsTheFortyThreeTermsInOrder)
{
    // The table order is not simply group by group: "Waterplane area coefficient" belongs to the
    // dimensions yet stands near the end. Searches answer in this order, so moving an entry also
    // affects the search tests.
    const std::vector<std::string> expected = {
        "Length between perpendiculars", "Draught", "True mean draught", "Freeboard", "Reserve buoyancy",
        "Block coefficient", "Air draught", "Centre of buoyancy", "Centre of gravity", "Metacentre",
        "Metacentric height", "Centre of flotation", "BM", "List", "Angle of loll", "Free surface effect",
        "Free surface correction", "Righting lever", "Righting moment", "Trim", "MCTC", "TPC", "Displacement",
        "Deadweight", "Lightship", "Relative density", "Fresh water allowance", "GZ curve", "Range of stability",
        "Angle of vanishing stability", "Dynamical stability", "Simpson's rule", "Permeability",
        "Lost buoyancy method", "Added weight method", "Grain heeling moment", "Volumetric heeling moment",
        "Critical instant", "Inclining experiment", "Angle of repose", "Waterplane area coefficient", "KG",
        "Second moment of area"};
    std::vector<std::string> terms;
    for (const DefinitionEntry& e : DEFINITIONS()) {
        terms.emplace_back(e.term);
    }
    EXPECT_EQ(terms, expected);
    // A repeated term would share one key in the index, which would then come out smaller than the
    // table.
    EXPECT_EQ(BY_TERM().size(), 43u) << "terms are unique";
}

TEST(DefinitionsTest, EverySeeAlsoNamesAnotherTermAndEveryDiagramIsDrawn)
{
    std::set<std::string> groups;
    for (const auto& group : GROUPS) {
        groups.emplace(group.key);
    }
    std::vector<std::string> undrawn;
    for (const DefinitionEntry& e : DEFINITIONS()) {
        EXPECT_TRUE(groups.count(std::string(e.group))) << e.term;
        EXPECT_FALSE(e.see_also.empty()) << e.term;
        for (const std::string_view other : e.see_also) {
            // The reference must match a term letter for letter, and the next check keeps an entry
            // from pointing to itself.
            EXPECT_TRUE(BY_TERM().count(other)) << e.term << " -> " << other;
            EXPECT_NE(other, e.term);
        }
        if (e.diagram) {
            EXPECT_TRUE(app::has_definition_diagram(e.diagram)) << e.term << ": " << *e.diagram;
        } else {
            undrawn.emplace_back(e.term);
        }
    }
    // The names are collected in table order. Drawing a diagram for one of these four fails the
    // test just as leaving one out elsewhere does, so the list has to be kept in step.
    EXPECT_EQ(undrawn, (std::vector<std::string>{"Deadweight", "Lightship", "Volumetric heeling moment",
                                                   "Angle of repose"}));
}

TEST(DefinitionsTest, ProseColumnsKeepTheirShape)
{
    for (const DefinitionEntry& e : DEFINITIONS()) {
        for (const std::string_view text : {e.one_line, e.body, e.exam}) {
            ASSERT_FALSE(text.empty()) << e.term;
            EXPECT_EQ(text.back(), '.') << e.term << ": " << text;
            // Two blanks together are what a long text built from adjacent literals shows when one
            // piece ends and the next begins with a blank.
            EXPECT_EQ(text.find("  "), std::string_view::npos) << e.term << ": " << text;
        }
        // A full stop followed by a blank is taken as the end of a first sentence. The closing
        // stop has nothing after it and passes, but an abbreviation followed by a blank would be
        // rejected.
        EXPECT_EQ(std::string_view(e.one_line).find(". "), std::string_view::npos)
            << e.term << ": one sentence";
        // These three columns may be absent, unlike the prose above. An absent one must be an
        // empty optional, so that code testing the optional never goes on to show an empty text.
        for (const std::optional<std::string_view>& optional : {e.also, e.symbol, e.diagram}) {
            if (optional) {
                EXPECT_FALSE(optional->empty()) << e.term << ": nothing is written as nothing, not as \"\"";
            }
        }
    }
}

TEST(DefinitionsTest, QuotedTextsStandAsWritten)
{
    EXPECT_EQ(entry("True mean draught").one_line,
              "The draught at the centre of flotation, which is the draught corresponding to the ship's "
              "displacement.");
    EXPECT_EQ(entry("Metacentric height").one_line,
              "The vertical distance between the centre of gravity and the metacentre.");
    EXPECT_EQ(entry("True mean draught").exam,
              "TMD = AMD + trim x (LBP/2 - LCF) / LBP, with trim positive by the stern and the LCF measured from "
              "the after perpendicular. Getting the sign the wrong way round is a silent error worth several "
              "centimetres at each end.");
    EXPECT_EQ(entry("Critical instant").exam,
              "Virtual loss of GM = P x KM / W, and the W in that expression is the INITIAL displacement. Use "
              "refined KM - re-enter the table at the reduced displacement - for GM at the critical instant, but "
              "constant KM for a required trim. The rule is scoped by the problem type, and using the wrong branch "
              "flips the sign of the answer.");
    EXPECT_EQ(entry("Centre of flotation").also, "LCF, the tipping centre");
    EXPECT_EQ(entry("Permeability").symbol, "mu");
    EXPECT_EQ(entry("Deadweight").symbol, std::nullopt);
    EXPECT_EQ(entry("KG").also, "Vertical centre of gravity, VCG");

    // The formulas each body gives.
    const std::vector<std::pair<const char*, const char*>> formulas = {
        {"Metacentric height", "GM = KM - KG"},
        {"BM", "BM = I / V"},
        {"Free surface correction", "FSC = FSM total / W"},
        {"MCTC", "MCTC = W x GM longitudinal / (100 x L)"},
        {"TPC", "TPC = waterplane area x density / 100"},
        {"Block coefficient", "Cb = V / (L x B x d)"},
        {"Waterplane area coefficient", "Cw = waterplane area / (L x B)"},
        {"Inclining experiment", "GM = w x d x pendulum length / (W x deflection)"},
        {"Fresh water allowance", "FWA = summer displacement / (4 x salt water TPC at the summer draught)"},
        {"Fresh water allowance", "DWA = FWA x (1025 - dock water density in kg/m3) / 25"},
    };
    // The formula may stand anywhere in the body, but its spacing and letters must match exactly.
    // The list is one of pairs, since "Fresh water allowance" has two formulas to check.
    for (const auto& [term, formula] : formulas) {
        EXPECT_NE(std::string_view(entry(term).body).find(formula), std::string_view::npos) << term;
    }
}

TEST(DefinitionsTest, DataBookFiguresAgreeWithTheShippedTables)
{
    const auto dimensions = read_csv("shipA_principal_dimensions.csv");
    const auto freeboard = read_csv("shipA_freeboard_data.csv");
    const double lbp = number_in(dimensions, "lbp", "value");
    const double draught = number_in(dimensions, "summer_load_draught", "value");
    const double displacement = number_in(dimensions, "summer_load_displacement", "value");
    const double light = number_in(dimensions, "light_displacement", "value");
    // The summer draught need not be a printed row, so the TPC is interpolated.
    const double tpc_salt = hydrostatic_at(draught, "tpc_sw_t_per_cm");
    // Displacement in tonnes over four times the TPC gives millimetres: 10000 t at a TPC of 20
    // would give 10000 / 80 = 125 mm.
    const double fwa_mm = displacement / (4 * tpc_salt);
    const double s_mm = number_in(freeboard, "S", "freeboard_mm");

    // Each expected text is built from the shipped tables, with the number of decimals the prose
    // uses. A change to a table therefore shows up here as prose that no longer agrees with it.
    const std::vector<std::pair<std::string, const char*>> figures = {
        {fixed(lbp, 3) + " m", "Length between perpendiculars"},
        {fixed(hydrostatic_at(draught, "cb"), 4), "Block coefficient"},
        {fixed(number_in(dimensions, "summer_freeboard", "value"), 3) + " m", "Freeboard"},
        {fixed(draught, 3) + " m", "Freeboard"},
        {fixed(tpc_salt, 2) + " and " + fixed(hydrostatic_at(draught, "tpc_fw_t_per_cm"), 2), "TPC"},
        {fixed(displacement, 0) + " / (4 x " + fixed(tpc_salt, 2) + ") = " + fixed(fwa_mm, 0) + " mm",
         "Fresh water allowance"},
        {fixed(draught * 1000, 0) + " / 48 = " + fixed(draught * 1000 / 48, 0) + " mm", "Fresh water allowance"},
        {fixed(number_in(dimensions, "light_lcg_foap", "value"), 3) + " m in Book A", "Lightship"},
        {fixed(number_in(dimensions, "summer_deadweight", "value"), 0) + " t", "Deadweight"},
        {fixed(light, 0) + " t", "Deadweight"},
        {fixed(number_in(dimensions, "light_kg", "value"), 3) + " m", "KG"},
    };
    for (const auto& [figure, term] : figures) {
        // The figure may stand in either the exam note or the body, which are joined for one
        // search.
        EXPECT_NE(std::string(entry(term).exam).append(entry(term).body).find(figure), std::string::npos)
            << term << " should quote " << figure;
    }
    // The freeboard sheet puts F the FWA above S, and T and W a forty-eighth of the draught either side.
    EXPECT_EQ(fixed(s_mm - number_in(freeboard, "F", "freeboard_mm"), 0), fixed(fwa_mm, 0));
    // T is the smaller freeboard and W the larger, so the operands change places in the next line
    // to keep both differences positive. Rounding to whole millimetres comes first because the
    // quotient need not be whole: 9.7 m gives 9700 / 48 = 202.08, compared as 202.
    EXPECT_EQ(fixed(s_mm - number_in(freeboard, "T", "freeboard_mm"), 0), fixed(draught * 1000 / 48, 0));
    EXPECT_EQ(fixed(number_in(freeboard, "W", "freeboard_mm") - s_mm, 0), fixed(draught * 1000 / 48, 0));
    // Freeboard plus draught is the height of the deck line, 11.820 m.
    EXPECT_NE(all_prose().find(fixed(draught + number_in(dimensions, "summer_freeboard", "value"), 3) + " m"),
              std::string::npos);
    // The deadweight quoted is the displacement less the lightship.
    EXPECT_EQ(number_in(dimensions, "summer_deadweight", "value"), displacement - light);
}

TEST(DefinitionsTest, IndexesFindTermsAndListGroupsInTableOrder)
{
    const auto& dimensions = BY_GROUP().at("dimensions");
    // Pins the last two entries of the group, which shows that a group lists its members in table
    // order: "Air draught" stands well before "Waterplane area coefficient" there.
    EXPECT_EQ(dimensions[dimensions.size() - 2]->term, "Air draught");
    EXPECT_EQ(dimensions.back()->term, "Waterplane area coefficient");
    EXPECT_EQ(BY_GROUP().at("centres").back()->term, "KG");
    EXPECT_EQ(BY_GROUP().at("transverse").back()->term, "Second moment of area");
    EXPECT_EQ(BY_TERM().at("Metacentre")->diagram, "def_metacentre");
    EXPECT_EQ(BY_TERM().count("metacentre"), 0u) << "terms are matched exactly";
    for (const auto& [key, entries] : BY_GROUP()) {
        for (const DefinitionEntry* e : entries) {
            EXPECT_EQ(e->group, key);
            // Compares addresses, so an index holding copies with the same text would fail.
            EXPECT_EQ(BY_TERM().at(e->term), e) << "both indexes point into the one table";
        }
    }
}

TEST(DefinitionsTest, SearchFindsTheNeedleAnywhereInTheSearchedColumns)
{
    struct Case {
        const char* needle;
        std::vector<std::string> terms;
    };
    // The expected terms are in table order, not ranked by how well they match. "VCG" reaches KG
    // through its other name, "TPC" and "tpc" agree because case is ignored, and the blanks and
    // tab around "Metacentre" are trimmed first.
    const std::vector<Case> cases = {
        {"TPC", {"TPC", "Fresh water allowance", "Waterplane area coefficient"}},
        {"tpc", {"TPC", "Fresh water allowance", "Waterplane area coefficient"}},
        {"VCG", {"Grain heeling moment", "KG"}},
        {"  Metacentre \t", {"Metacentre", "Metacentric height", "BM"}},
        {"no such words anywhere", {}},
        {"def_gz", {}},                     // diagram names are not searched
        {"Dimensions and form", {}},        // nor group titles
    };
    for (const Case& c : cases) {
        // The same needle goes through the plain text and the QString overload, which must agree.
        EXPECT_EQ(terms_of(search(c.needle)), c.terms) << c.needle;
        EXPECT_EQ(terms_of(search(QString::fromUtf8(c.needle))), c.terms) << c.needle;
    }
}

TEST(DefinitionsTest, SearchOfBlankTextGivesEveryEntryAsANewList)
{
    for (const char* blank : {"", "   ", " \t\n "}) {
        const auto all = search(blank);
        ASSERT_EQ(all.size(), 43u) << '"' << blank << '"';
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Blank text gives pointers to the table's own entries, in order, not copies of them.
            EXPECT_EQ(all[i], &DEFINITIONS()[i]);
        }
    }
    // The cast selects the const char* overload. A null pointer counts as blank text.
    EXPECT_EQ(search(static_cast<const char*>(nullptr)).size(), 43u);
    auto first = search(" ");
    // Emptying one answer must leave the next untouched, so the search cannot hand out a reference
    // to a shared list.
    first.clear();
    EXPECT_EQ(search(" ").size(), 43u) << "each call answers a list of its own";
}

TEST(DefinitionsTest, SearchMatchesInsideWordsAndThroughTheSymbol)
{
    // "mu" is Permeability's symbol, and the letters stand inside words such
    // as "must", "maximum", "minimum" and "multiple" in the prose of others.
    const auto found = terms_of(search("MU"));
    EXPECT_NE(std::find(found.begin(), found.end(), "Permeability"), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), "Simpson's rule"), found.end()) << "multipliers";
    // An exact count over all the searched prose: an edit that brings the letters "mu" into
    // another entry, or takes them out of one, changes it.
    EXPECT_EQ(found.size(), 14u);
    // Holds only while no other entry uses the word permeability in a searched column, so new
    // prose can break it.
    EXPECT_EQ(terms_of(search("ermeab")), std::vector<std::string>{"Permeability"}) << "inside a word";
}
