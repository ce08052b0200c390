/*
 * Checks how a working is built up stage by stage and given out again, as JSON records and as
 * plain text. The tests open stages on a fresh Working and fill them through chained calls on the
 * reference that stage returns, so that reference has to stay usable while more stages follow. The
 * records are read back with to_list, which copies from a named Working and empties one passed as
 * an rvalue.
 */
#include "stability/stability.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stability;

TEST(WorkingTest, AStageRecordHasItsElevenKeysInOrder)
{
    Working w;
    w.stage(3, "tmd", "True mean draught");
    Json record = w.to_list().at(0);
    std::vector<std::string> keys;
    for (const auto& item : record.items()) {
        keys.push_back(item.key());
    }
    // Comparing vectors fixes the order of the keys as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"stage", "key", "title", "formula", "extra", "skipped", "lines",
                                              "table_reads", "table", "notes", "results"}));
    EXPECT_EQ(record["stage"], 3);
    EXPECT_TRUE(record["lines"].is_array() && record["lines"].empty());
    EXPECT_TRUE(record["table_reads"].is_array() && record["table_reads"].empty());
    EXPECT_TRUE(record["table"].is_null());
    EXPECT_TRUE(record["notes"].is_array() && record["notes"].empty());
    EXPECT_TRUE(record["results"].is_object() && record["results"].empty());
    EXPECT_EQ(record["extra"], false);
}

TEST(WorkingTest, NotesAreKeptOnceAndSkippingAppendsTheReason)
{
    Working w;
    Stage& first = w.stage(1, "a", "First");
    Stage& second = w.stage(2, "b", "Second");
    // Repeats are dropped within one stage only, so second still keeps its own "same"; an empty
    // note is not kept at all.
    first.note("same").note("").note("same").note("other");
    second.note("same");
    first.skip("not needed");
    EXPECT_EQ(first.notes, (std::vector<std::string>{"same", "other", "not needed"}));
    EXPECT_EQ(second.notes, (std::vector<std::string>{"same"}));
    EXPECT_TRUE(first.skipped);
    EXPECT_FALSE(second.skipped);
}

TEST(WorkingTest, ResultsIgnoreNothingAndRefuseNonFiniteFigures)
{
    Working w;
    Stage& s = w.stage(1, "a", "A");
    // Null and an empty optional are passed over, so the 6.5 set first survives both.
    s.result("tmd_m", 6.5).result("tmd_m", Json(nullptr)).result("tmd_m", std::optional<double>{});
    EXPECT_EQ(s.results["tmd_m"], 6.5);
    // The mapping form treats each member by the same rule: the null is dropped, and tmd_m takes
    // 7.0 without losing its first place.
    s.result({{"w_t", 100.0}, {"tmd_m", 7.0}, {"none", nullptr}});
    EXPECT_EQ(s.results.size(), 2u);
    EXPECT_EQ(s.results.begin().key(), "tmd_m");
    EXPECT_EQ(s.results["tmd_m"], 7.0);
    EXPECT_THROW(s.result("gm_m", std::nan("")), ArithmeticError);
    EXPECT_THROW(s.result("gm_m", INFINITY), ArithmeticError);
}

TEST(WorkingTest, TextFormShowsLinesAndNotes)
{
    Working w;
    // The three lines cover the three layouts: a label alone, a result with no expression, which
    // prints without an equals sign, and an expression followed by its result.
    w.stage(1, "read", "Read the book", "W = TPC x 100")
        .line("Ship")
        .line("Water", "", "salt water (RD 1.025)")
        .line("TMD", "6.2 + 0.3", "6.500 m")
        .note("ROUNDING FLAG: x");
    w.stage(2, "b", "Next");
    EXPECT_EQ(w.text(),
              "1. Read the book\n"
              "   W = TPC x 100\n"
              "   Ship\n"
              "   Water  salt water (RD 1.025)\n"
              "   TMD  6.2 + 0.3  = 6.500 m\n"
              "   NOTE: ROUNDING FLAG: x\n"
              "\n"
              "2. Next");
}

TEST(WorkingTest, StagesStayValidAsMoreAreAdded)
{
    Working w;
    Stage& first = w.stage(1, "a", "A");
    for (int i = 2; i < 200; ++i) {
        w.stage(i, "k", "K");
    }
    // The reference was taken before 198 further stages were added; storage that moves its
    // elements as it grows would leave it dangling here.
    first.line("still here");
    EXPECT_EQ(w.to_list().at(0)["lines"].size(), 1u);
}

TEST(WorkingTest, MovingTheRecordsOutGivesWhatACopyGives)
{
    Working w;
    w.stage(1, "read", "Read the book", "W = TPC x 100")
        .line("Water", "", "salt water (RD 1.025)")
        .line("TMD", "6.2 + 0.3", "6.500 m")
        .read(Json{{"purpose", "KM"}, {"table", "shipA_hydrostatics"}})
        .note("ROUNDING FLAG: x")
        .result("tmd_m", 6.5);
    Stage& second = w.stage(2, "table", "Weights", "", true);
    second.table = Json{{"rows", Json::array({Json{{"w_t", 100.0}}})}};
    second.skip("nothing to add");
    // The copy has to come before the move, which leaves no stages to compare with.
    const Json copied = w.to_list();
    EXPECT_EQ(w.stages().size(), 2u);  // a copy leaves the working as it was
    EXPECT_EQ(w.to_list(), copied);
    const Json moved = std::move(w).to_list();
    EXPECT_EQ(moved, copied);
    EXPECT_EQ(moved.dump(), copied.dump());  // the same keys in the same order
    EXPECT_TRUE(w.stages().empty());
}
