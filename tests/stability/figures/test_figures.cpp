// The table of figures is well formed (every numeric figure has a
// description and a reasoned range; no row names a figure twice), and the readers over its rows take the
// first name present, refuse a name that does not hold a number, and record
// every name they look up for the note on names a type never reads.

#include "stability/errors.h"
#include "stability/figures/figures.h"
#include "stability/figures/docking.h"
#include "stability/figures/list.h"
#include "stability/figures/loll.h"
#include "stability/figures/shared.h"
#include "stability/figures/special.h"
#include "stability/given/given.h"
#include "stability/given/screens.h"
#include "stability/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace stability;
using given::FigureDef;
using given::Kind;

namespace {

TEST(FigureTable, EveryRowIsWellFormed)
{
    std::set<std::string_view> ids;
    for (const FigureDef* row : given::all_figures()) {
        SCOPED_TRACE(std::string(row->id));
        EXPECT_TRUE(ids.insert(row->id).second) << "two rows share the id";
        ASSERT_FALSE(row->all_names().empty()) << "a row with no name";
        std::set<std::string_view> names;
        for (std::string_view name : row->all_names()) {
            EXPECT_TRUE(names.insert(name).second) << name << " is written twice in one row";
            EXPECT_EQ(given::lower(name), std::string(name)) << "names are lower-case";
        }
        for (std::size_t i = row->all_names().size(); i < row->names.size(); ++i) {
            EXPECT_TRUE(row->names[i].empty()) << "a name after a gap is never read";
        }
        if (!row->numeric()) {
            continue;
        }
        EXPECT_STRNE(row->what, "") << "a numeric figure says what it is";
        EXPECT_NE(row->low.reason, nullptr) << "the lower bound has its reason";
        EXPECT_NE(row->high.reason, nullptr) << "the upper bound has its reason";
        const given::Range range = row->range(100.0);
        EXPECT_TRUE(std::isfinite(range.low) && std::isfinite(range.high));
        EXPECT_LT(range.low, range.high) << "the range holds some figure";
        // No figure a question may state prints with more than 15 digits.
        EXPECT_LE(std::fabs(range.low), 1e15);
        EXPECT_LE(std::fabs(range.high), 1e15);
    }
}

// A figure several units read is one row; each unit's lead of it reads the
// unit's own names first and every other name of the row after them.
TEST(FigureLeads, EachUnitReadsTheOneRowInItsOwnOrder)
{
    for (const FigureDef* row : given::all_figures()) {
        EXPECT_EQ(row->of, nullptr) << row->id << ": a lead is no row of the table";
    }
    ASSERT_EQ(given::figures_named("km_m", true).size(), 1u) << "one row carries the KM's names";
    EXPECT_EQ(given::figures_named("km_m", true)[0], &figures::km);

    // Both names stated: the list unit reads km_initial_m ahead of kmt_m, the
    // loll unit kmt_m ahead of km_initial_m.
    const Json both = {{"kmt_m", 8.0}, {"km_initial_m", 7.5}};
    EXPECT_EQ(given::num(both, figures::list_km), 7.5);
    EXPECT_EQ(given::num(both, figures::loll_km), 8.0);
    EXPECT_EQ(given::first_key(both, figures::loll_km), "kmt_m");

    const FigureDef* const leads[] = {&figures::dock_km, &figures::list_km, &figures::loll_km, &figures::special_km};
    const auto row_names = figures::km.all_names();
    for (const FigureDef* lead : leads) {
        SCOPED_TRACE(std::string(lead->main_name()));
        EXPECT_EQ(lead->of, &figures::km);
        EXPECT_EQ(lead->id, figures::km.id) << "a read through a lead is a read of its row";
        EXPECT_EQ(lead->low.value, figures::km.low.value);
        EXPECT_EQ(std::set<std::string_view>(lead->all_names().begin(), lead->all_names().end()),
                  std::set<std::string_view>(row_names.begin(), row_names.end()))
            << "a lead reads every name of its row";
        // A name one unit brought to the row is read by every other unit.
        EXPECT_EQ(given::num(Json{{"km_on_entry_m", 6.5}}, *lead), 6.5);
        given::ReadLog log;
        (void)given::num(Json{{"km_m", 6.5}}, *lead);
        EXPECT_TRUE(log.saw_row("km"));
        EXPECT_TRUE(log.saw("km_constant_m")) << "every name of the row is looked up";
    }
    // The names a lead puts first, then the row's others in the row's order.
    // The loll unit's six (km_m ... km_constant_m), then kmt_initial_m and
    // km_final_m, as the row writes them.
    const auto loll = figures::loll_km.all_names();
    ASSERT_GE(loll.size(), 8u);
    EXPECT_EQ(loll[1], "kmt_m");
    EXPECT_EQ(loll[5], "km_constant_m");
    EXPECT_EQ(loll[6], "kmt_initial_m");
    EXPECT_EQ(loll[7], "km_final_m");
}

TEST(FigureReaders, TakeTheFirstNamePresentAndRefuseOneThatIsNoNumber)
{
    EXPECT_EQ(given::num(Json{{"lbp", 120.0}, {"lbp_m", 137.5}}, figures::lbp), 137.5) << "the main name first";
    EXPECT_EQ(given::num(Json{{"lbp", 120}}, figures::lbp), 120.0);
    EXPECT_EQ(given::first_key(Json{{"lbp", 120}}, figures::lbp), "lbp");
    EXPECT_FALSE(given::num(Json{{"ship", "A"}}, figures::lbp));
    EXPECT_FALSE(given::num(Json::array(), figures::lbp)) << "a question that is no mapping holds no names";

    struct Case {
        Json given;
        const char* message;
    };
    const Case refused[] = {
        {{{"lbp_m", "abc"}}, "lbp_m = \"abc\" cannot be a ship's length between perpendiculars: it must be a number"},
        {{{"lbp_m", nullptr}}, "lbp_m = null"},
        {{{"lbp_m", true}}, "lbp_m = true"},
        {{{"lbp_m", Json::array({1, 2})}}, "lbp_m = [1,2]"},
        // A later name's number does not save a name that holds none.
        {{{"lbp", 137.5}, {"lbp_m", "137.5"}}, "lbp_m = \"137.5\""},
    };
    for (const Case& c : refused) {
        try {
            given::num(c.given, figures::lbp);
            ADD_FAILURE() << c.given.dump() << " was read";
        } catch (const ValueError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(FigureReaders, ALogRecordsEveryNameLookedUpAndNests)
{
    given::ReadLog outer;
    EXPECT_TRUE(outer.outermost());
    {
        given::ReadLog inner;
        EXPECT_FALSE(inner.outermost());
        (void)given::num(Json{{"lbp_m", 100.0}}, figures::lbp);
        EXPECT_TRUE(inner.saw("lbp_m"));
        EXPECT_TRUE(inner.saw("lbp")) << "a name looked up and absent is recorded too";
        EXPECT_FALSE(outer.saw("lbp_m")) << "an inner log's names reach the outer one when it closes";
    }
    EXPECT_TRUE(outer.saw("lbp"));
    given::note_read("Draught_Fwd_M");
    EXPECT_TRUE(outer.saw("draught_fwd_m"));
}

TEST(UnusedNames, AStatedNameOfTheTableThatNoReaderTookIsNoted)
{
    const Json question = {{"lbp_m", 120.0}, {"ship", "A"}, {"hull_colour", "grey"}};
    given::ReadLog log;
    (void)given::num(question, figures::lbp);
    const std::vector<std::string> notes = given::unused_name_notes(question, log);
    ASSERT_EQ(notes.size(), 1u) << "a name the table does not know is passed over";
    EXPECT_EQ(notes[0], "ship is not used by this type.");
}

}  // namespace
