// The small-angle relation W GM tan(list) holds only as far as her deck edge:
// a stated list past it is no starting condition, a permitted list past it is
// held to it, and no list past it is published (the grabs over a pile among
// them). Her deck edge is a box's from her freeboard and half-breadth, a
// book's as the book prints it at her displacement.

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <string>

using namespace stability;

namespace {

std::string refusal(const std::string& problem, const Json& given)
{
    try {
        solve(problem, given);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "answered";
}

const Json* line(const Json& r, const std::string& label)
{
    for (const Json& stage : r.at("_working")) {
        for (const Json& l : stage.at("lines")) {
            if (l.at("label") == label) {
                return &l;
            }
        }
    }
    return nullptr;
}

}  // namespace

TEST(LollDeckEdge, AStatedListPastHerDeckEdgeIsNoStartingCondition)
{
    // Ship A at 14 101 t: her book prints 27.0 degrees at 14 000 t and 24.9
    // at 15 000 t, so 27.0 - 0.101 x 2.1 = 26.79 degrees.
    const Json ship_a = {{"ship", "A"}, {"displacement_t", 14101.0}, {"kg_m", 7.6}};
    Json moment = ship_a;
    moment["list_deg"] = 60.0;
    EXPECT_EQ(refusal("P-LIST-MOMENT", moment).rfind("the stated list of 60 degrees is past her deck edge, which "
                                                     "immerses at 26.79 degrees",
                                                     0),
              0u);
    // A box 100 x 18 x 6.5 m at 6.0 m: atan(0.5 / 9) = 3.18 degrees.
    const Json box = {{"box_length_m", 100.0}, {"box_breadth_m", 18.0}, {"box_depth_m", 6.5},
                      {"draught_m", 6.0},      {"kg_m", 6.5}};
    Json box_moment = box;
    box_moment["list_deg"] = 5.0;
    EXPECT_EQ(refusal("P-LIST-MOMENT", box_moment)
                  .rfind("the stated list of 5 degrees is past her deck edge, which immerses at 3.18 degrees", 0),
              0u);
    Json upright = box;
    upright.update({{"initial_list_deg", 5.0}, {"list_side", "starboard"}, {"total_cargo_t", 200.0},
                    {"offset_m", 6.0}});
    EXPECT_NE(refusal("P-LIST-UPRIGHT", upright).find("past her deck edge"), std::string::npos);
    // Within it the moment is worked: 14 101 x GM x tan 3.
    Json within = ship_a;
    within["list_deg"] = 3.0;
    EXPECT_EQ(refusal("P-LIST-MOMENT", within), "answered");
}

TEST(LollDeckEdge, APermittedListPastHerDeckEdgeIsHeldToIt)
{
    // 45 degrees permitted at 14 101 t: the deck edge, 26.79 degrees, is the limit.
    const Json r = solve("P-LIST-MAXGM", {{"ship", "A"}, {"displacement_t", 14101.0}, {"derrick_head_kg_m", 22.0},
                                          {"weight_t", 80.0}, {"quay_tcg_m", 16.0}, {"stow_kg_m", 4.0},
                                          {"stow_tcg_m", 0.0}, {"operation", "discharge"}, {"max_list_deg", 45.0}});
    const Json* permitted = line(r, "Permitted list held to her deck edge");
    ASSERT_NE(permitted, nullptr);
    EXPECT_EQ(permitted->at("result"), "45 degrees, past her deck edge at 26.79 degrees: the deck edge is the limit");
}

TEST(LollDeckEdge, NoGrabCountsWhoseListPassesHerDeckEdge)
{
    // 100 x 18 x 6.5 m at 6.0 m: 11 070 t, with three 12 t grabs 11 106 t at
    // 11 106 / (100 x 18 x 1.025) = 6.0195 m, so her deck edge is
    // atan(0.4805 / 9) = 3.06 degrees. The lists of 1, 2 and 3 grabs 14 m
    // out are 1.95, 3.90 and 5.84 degrees: only one grab stays inside it.
    const Json r =
        solve("P-LIST-MAXGM", {{"box_length_m", 100.0}, {"box_breadth_m", 18.0}, {"box_depth_m", 6.5},
                               {"draught_m", 6.0}, {"kg_m", 7.0}, {"n_cranes", 3.0}, {"grab_weight_t", 12.0},
                               {"crane_head_kg_m", 23.0}, {"pile_distance_from_centreline_m", 14.0},
                               {"max_list_deg", 10.0}});
    EXPECT_EQ(r.at("max_grabs").get<double>(), 1.0);
    EXPECT_TRUE(r.contains("list_with_1_grabs_deg"));
    EXPECT_FALSE(r.contains("list_with_2_grabs_deg"));
    EXPECT_FALSE(r.contains("list_with_3_grabs_deg"));
    const Json* two = line(r, "  2 grab(s) over the pile");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->at("result").get<std::string>().rfind("the formula gives 3.90 degrees, beyond deck-edge immersion at "
                                                         "3.06 degrees",
                                                         0),
              0u);
}
