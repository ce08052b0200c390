// Every problem type the engine registers has each piece the interface shows
// for it: its row, title and family, a mark that is drawn, an approach and
// common errors (its own or its family's), a worked example, a reason for
// each step of its plan, and the condition drawing its row names (or none,
// when the row says so). The
// tables read off the rows keep their members and their order. Kept with the
// drawings, the lowest folder that sees every piece.

#include "app/content/common_errors.h"
#include "app/content/plans.h"
#include "app/content/problem_types.h"
#include "app/content/registry.h"
#include "app/drawings/diagram.h"
#include "app/kit/marks.h"
#include "app/working/plan.h"
#include "app/working/working.h"

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exact text match against the names in MARKS. The argument becomes a string_view, which can't be
// built from a null pointer, so missing_pieces tests the mark for null before it calls this.
bool drawn(std::string_view mark)
{
    return std::any_of(app::MARKS.begin(), app::MARKS.end(), [&](const app::Art& art) { return art.name == mark; });
}

/// The pieces the id lacks, each named.
std::vector<std::string> missing_pieces(const std::string& id)
{
    const app::ProblemType* type = app::problem_type(id);
    if (type == nullptr) {
        return {"no row among the problem types"};
    }
    std::vector<std::string> missing;
    const QString qid = QString::fromStdString(id);
    if (type->title == nullptr || *type->title == '\0') {
        missing.push_back("no title");
    }
    if (type->family == nullptr || *type->family == '\0') {
        missing.push_back("no family");
    }
    if (type->mark == nullptr || !drawn(type->mark)) {
        // A null mark is printed as an empty name, since appending a null char pointer to a
        // std::string is undefined.
        missing.push_back(std::string("no drawing for its mark \"") + (type->mark ? type->mark : "") + "\"");
    }
    if (app::plans::approach_for(qid).isEmpty()) {
        missing.push_back("no approach, its own or its family's");
    }
    if (app::common_errors::for_problem(qid).isEmpty()) {
        missing.push_back("no common errors, its own or its family's");
    }
    // The step reasons and the drawing are both judged on the solved example, so without one the
    // list ends here. The pieces found so far are still returned.
    if (app::example_for(qid) == nullptr) {
        missing.push_back("no worked example");
        return missing;
    }
    std::optional<app::Working> working;
    try {
        working = app::solve_example(qid);
    } catch (const std::exception& error) {
        // The exception's own message stands as the missing piece. Catching it here keeps one
        // failing example from ending the caller's loop over the other ids.
        missing.push_back(error.what());
        return missing;
    }
    for (const app::plans::PlanStep& step : app::plans::plan_for(*working).steps) {
        if (step.reason.isEmpty()) {
            missing.push_back("no reason for step " + std::to_string(step.position) + " \"" +
                              step.title.toStdString() + "\"");
        }
    }
    const std::optional<app::Diagram> drawing = app::for_working(*working);
    // No diagram is turned into NO_DRAWING, so one comparison covers both cases: a row that names
    // a drawing fails when none is made, and a row that says there is none fails when one is.
    const std::string kind = drawing ? drawing->kind() : std::string(app::NO_DRAWING);
    if (kind != type->drawing) {
        missing.push_back(std::string("its worked example draws \"") + kind + "\", its row names \"" + type->drawing +
                          "\"");
    }
    return missing;
}

TEST(ProblemCoverage, EveryRegisteredTypeHasEachPiece)
{
    // An empty registry would let the loop run no times and the test pass with nothing checked.
    ASSERT_FALSE(stability::IMPLEMENTED().empty());
    for (const std::string& id : stability::IMPLEMENTED()) {
        for (const std::string& piece : missing_pieces(id)) {
            // Recorded without ending the test, so one run names the lacking pieces of all the
            // registered types.
            ADD_FAILURE() << id << ": " << piece;
        }
    }
}

// The other direction of the test above: that one finds a registered id without a row, this one a
// row without a registered id. Passing both means the two hold the same ids.
TEST(ProblemCoverage, EveryRowIsARegisteredType)
{
    std::set<std::string> seen;
    for (const app::ProblemType& type : app::PROBLEM_TYPES()) {
        EXPECT_TRUE(seen.insert(type.id).second) << type.id << ": two rows";
        EXPECT_TRUE(stability::IMPLEMENTED().count(type.id)) << type.id << ": a row the engine does not register";
    }
}

TEST(ProblemCoverage, AMarkIsItsOwnOrBorrowedWithAPlace)
{
    for (const app::ProblemType& type : app::PROBLEM_TYPES()) {
        const bool own = std::string_view(type.mark) == type.id;
        // Both directions are held. P-WIND has its own drawing and must name it; P-WIND-IMO names
        // P-WIND, so own is false and MARKS must hold no drawing called P-WIND-IMO.
        EXPECT_EQ(own, app::has_own_mark(type.id))
            << type.id << (own ? ": its own mark has no drawing in MARKS" : ": has a drawing it does not use");
        EXPECT_EQ(own, type.borrowed_at == 0) << type.id << ": a borrowed mark needs its place, an own one none";
        if (!own) {
            // Borrowing goes one step deep: a lender must have its own drawing, so following a
            // mark once is enough to reach one.
            EXPECT_TRUE(app::has_own_mark(type.mark)) << type.id << " borrows " << type.mark << ", itself borrowed";
        }
    }
    for (const app::Art& art : app::MARKS) {
        // The same rule from drawing to row. The null test comes first because the second half
        // reads the row, and && stops before it when there is none.
        const app::ProblemType* type = app::problem_type(art.name);
        EXPECT_TRUE(type != nullptr && std::string_view(type->mark) == art.name) << art.name << ": a drawing no row uses";
    }
    // A borrower gives its lender, an owner gives itself, and P-NEW, which has no row, comes back
    // unchanged.
    EXPECT_EQ(app::mark_of("P-WIND-IMO"), "P-WIND");
    EXPECT_EQ(app::mark_of("P-WIND"), "P-WIND");
    EXPECT_EQ(app::mark_of("P-NEW"), "P-NEW");
}

TEST(ProblemCoverage, PlacesRunFromOneWithoutAGap)
{
    const std::pair<const char*, int app::ProblemType::*> tables[] = {
        {"borrowed_at", &app::ProblemType::borrowed_at}, {"approach_at", &app::ProblemType::approach_at},
        {"errors_at", &app::ProblemType::errors_at},     {"section_at", &app::ProblemType::section_at},
        {"hint_at", &app::ProblemType::hint_at},
    };
    for (const auto& [name, place] : tables) {
        const std::vector<const app::ProblemType*> rows = app::placed(place);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Row i must hold place i + 1. Places 1, 2, 4 fail at the third row, which holds 4
            // where 3 is wanted; 1, 2, 2 fail there too. A row with place 0 must be left out by
            // placed, or it would break the count.
            EXPECT_EQ(rows[i]->*place, static_cast<int>(i) + 1) << name << " of " << rows[i]->id;
        }
    }
    // A place goes with what it places.
    for (const app::ProblemType& type : app::PROBLEM_TYPES()) {
        // Each check holds when both sides are true or both are false, so text without a place
        // fails just as a place without text does.
        EXPECT_EQ(type.approach != nullptr, type.approach_at > 0) << type.id;
        EXPECT_EQ(!type.errors.empty(), type.errors_at > 0) << type.id;
        EXPECT_EQ(!type.hints.empty(), type.hint_at > 0) << type.id;
    }
}

// Keeps the first of each pair and drops the second, so the comparisons below hold the ids and
// their order but not the texts beside them.
std::vector<std::string> ids_of(const std::vector<std::pair<const char*, const char*>>& table)
{
    std::vector<std::string> out;
    for (const auto& entry : table) {
        out.emplace_back(entry.first);
    }
    return out;
}

// The wanted lists are written out by hand, not derived from the rows, so a moved row or a changed
// place shows up as a failure. A new problem type has to be added to in_order and to the other
// lists it belongs to.
TEST(ProblemCoverage, TablesReadOffTheRowsKeepTheirMembersAndOrder)
{
    std::vector<std::string> family_names;
    std::vector<std::string> in_families;
    for (const app::Family& family : app::FAMILIES()) {
        family_names.emplace_back(family.name);
        in_families.insert(in_families.end(), family.problem_ids.begin(), family.problem_ids.end());
    }
    std::vector<std::string> marks;
    for (const app::Art& art : app::MARKS) {
        marks.emplace_back(art.name);
    }
    std::vector<std::string> aliases;
    for (const app::MarkAlias& alias : app::MARK_ALIASES()) {
        // Id and lender go into one string, such as P-WIND-IMO>P-WIND, so an alias that points at
        // the wrong mark fails as well as one out of order.
        aliases.push_back(std::string(alias.id) + ">" + std::string(alias.mark_of));
    }
    std::vector<std::string> errors;
    for (const auto& list : app::common_errors::BY_PROBLEM()) {
        errors.emplace_back(list.name);
    }
    const std::vector<std::string> sections(app::SECTION_TYPES().begin(), app::SECTION_TYPES().end());
    std::vector<std::string> hints;
    for (const app::ProblemType* type : app::placed(&app::ProblemType::hint_at)) {
        hints.emplace_back(type->id);
    }

    // Wanted twice, for the ids joined from FAMILIES and for TITLES, so the two must agree. It
    // holds 40 ids, and the lists below split them into 20 with a drawing in MARKS and 20 aliases.
    const std::vector<std::string> in_order = {
        "P-TRIM-LCB", "P-SURVEY", "P-DOCK", "P-DOCK-MAXTRIM", "P-LIST-FSM", "P-FSE", "P-LIST-MAXGM", "P-LIST-LIMIT",
        "P-LIST-DERRICK", "P-LIST-UPRIGHT", "P-LIST-DISTRIB", "P-LIST-TRANSFER", "P-LIST-MOMENT", "P-MAXLIST",
        "P-LOLL", "P-WALLSIDED", "P-GZ-CRIT", "P-GZ-STAGES", "P-GZ-SKETCH", "P-MAXKG", "P-KG-MOMENTS", "P-KG-GM",
        "P-KG-SOLVE-X", "P-INCLINE", "P-TIMBER", "P-ROLL-RO", "P-BILGE-MID", "P-BILGE-END", "P-BILGE-SIDE",
        "P-BILGE-FLAT", "P-PERMEABILITY", "P-GRAIN-GHM", "P-GRAIN-KN", "P-WIND", "P-WIND-IMO", "P-TURN",
        "P-AIRDRAFT", "P-STRENGTH", "P-STRESS-CURVES", "P-SIMPSON"};
    const struct {
        const char* table;
        std::vector<std::string> read;
        std::vector<std::string> wanted;
    } cases[] = {
        {"FAMILIES names", family_names,
         {"Trim and draught", "List and the transverse problems", "Stability and the GZ curve", "Bilging and damage",
          "Grain, wind and turning", "Strength and calculation"}},
        {"FAMILIES ids", in_families, in_order},
        {"TITLES", ids_of(app::TITLES()), in_order},
        {"MARKS", marks,
         {"P-TRIM-LCB", "P-LIST-FSM", "P-DOCK", "P-LOLL", "P-GZ-CRIT", "P-BILGE-MID", "P-BILGE-END", "P-SURVEY",
          "P-INCLINE", "P-AIRDRAFT", "P-GRAIN-GHM", "P-WIND", "P-TURN", "P-STRENGTH", "P-SIMPSON", "P-FSE",
          "P-KG-MOMENTS", "P-PERMEABILITY", "P-TIMBER", "P-ROLL-RO"}},
        {"MARK_ALIASES", aliases,
         {"P-DOCK-MAXTRIM>P-DOCK", "P-BILGE-SIDE>P-BILGE-MID", "P-BILGE-FLAT>P-BILGE-END",
          "P-LIST-MAXGM>P-LIST-FSM", "P-LIST-LIMIT>P-LIST-FSM", "P-LIST-DERRICK>P-LIST-FSM",
          "P-LIST-UPRIGHT>P-LIST-FSM", "P-LIST-DISTRIB>P-LIST-FSM", "P-LIST-TRANSFER>P-LIST-FSM",
          "P-LIST-MOMENT>P-LIST-FSM", "P-MAXLIST>P-LIST-FSM", "P-WALLSIDED>P-GZ-CRIT", "P-GZ-STAGES>P-GZ-CRIT",
          "P-GZ-SKETCH>P-GZ-CRIT", "P-MAXKG>P-KG-MOMENTS", "P-KG-GM>P-KG-MOMENTS", "P-KG-SOLVE-X>P-KG-MOMENTS",
          "P-GRAIN-KN>P-GRAIN-GHM", "P-WIND-IMO>P-WIND", "P-STRESS-CURVES>P-STRENGTH"}},
        {"APPROACH", ids_of(app::plans::APPROACH()),
         {"P-TRIM-LCB", "P-LIST-FSM", "P-DOCK", "P-LOLL", "P-GZ-CRIT", "P-SURVEY", "P-INCLINE", "P-AIRDRAFT",
          "P-SIMPSON", "P-BILGE-MID", "P-BILGE-END", "P-MAXKG", "P-TURN"}},
        {"common errors by problem", errors,
         {"P-TRIM-LCB", "P-LIST-FSM", "P-DOCK", "P-SURVEY", "P-INCLINE", "P-AIRDRAFT", "P-MAXKG"}},
        {"SECTION_TYPES", sections,
         {"P-LIST-FSM", "P-LIST-MAXGM", "P-LIST-LIMIT", "P-LIST-DERRICK", "P-LIST-UPRIGHT", "P-LIST-DISTRIB",
          "P-LIST-TRANSFER", "P-LIST-MOMENT", "P-MAXLIST", "P-FSE", "P-LOLL", "P-WALLSIDED", "P-KG-MOMENTS",
          "P-KG-GM", "P-KG-SOLVE-X", "P-MAXKG", "P-INCLINE", "P-TIMBER", "P-ROLL-RO", "P-TURN", "P-GRAIN-GHM",
          "P-GRAIN-KN", "P-WIND", "P-WIND-IMO", "P-GZ-CRIT"}},
        {"the reader's guesses", hints,
         {"P-TRIM-LCB", "P-LIST-FSM", "P-DOCK", "P-LOLL", "P-GZ-CRIT", "P-BILGE-MID", "P-SURVEY", "P-INCLINE"}},
    };
    for (const auto& c : cases) {
        // Vectors are compared entry by entry, so a missing, added or swapped id fails, and the
        // loop still goes on to the other tables.
        EXPECT_EQ(c.read, c.wanted) << c.table;
    }
}

}  // namespace
