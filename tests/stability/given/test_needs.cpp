// What a route cannot be worked without: a stored question with one such
// figure taken out is refused in a sentence naming the figure where it stood
// and the route, never worked as nothing; a figure the book prints for the
// space named is taken from it with a note; a nought stated, or a flag saying
// she starts upright, gives the answer of the figure left out.

#include "support/stored_questions.h"
#include "support/support.h"

#include "stability/errors.h"
#include "stability/given/needs.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using stability::Json;

namespace {

const Json& stored(const std::string& id)
{
    for (const testsupport::StoredQuestion& question : testsupport::stored_questions()) {
        if (question.id == id) {
            return question.given;
        }
    }
    throw std::runtime_error("no stored question " + id);
}

std::string problem_of(const std::string& id)
{
    for (const testsupport::StoredQuestion& question : testsupport::stored_questions()) {
        if (question.id == id) {
            return question.problem;
        }
    }
    return {};
}

std::string refusal(const std::string& problem, const Json& given)
{
    try {
        stability::solve(problem, given);
    } catch (const stability::ValueError& error) {
        return error.what();
    }
    return "answered";
}

struct Refused {
    const char* id;
    std::function<void(Json&)> change;
    const char* says;   // the opening of the refusal: the figure where it stood
    const char* route;  // the words naming the route
};

TEST(Needs, AFigureTheRouteCannotDoWithoutLeftOutIsRefusedNamingItAndTheRoute)
{
    const Refused cases[] = {
        // LIST-A07: 75 t lifted from the quay by a derrick head 24 m above the
        // keel; without the weight no moment is formed at the head at all,
        // where it answered "List 0.00 degrees; she is upright".
        {"LIST-A07", [](Json& g) { g.erase("weight_t"); }, "weight_t is not stated", "a lift by derrick"},
        // LIST-A03: 40 t shifted 14 m to starboard; without the weight the
        // shift moves nothing, where it answered upright.
        {"LIST-A03", [](Json& g) { g.erase("weight_shifted_t"); }, "weight_shifted_t is not stated",
         "a weight shifted across her"},
        {"LIST-A03", [](Json& g) { g.erase("shift_m"); }, "shift_m is not stated", "a weight shifted across her"},
        // DERRICK-A01 and LIMIT-A01: 80 t and 75 t to be landed on the quay
        // 16 m off; without the head's height there is no lift to work, where
        // they answered "she is stable upright".
        {"DERRICK-A01", [](Json& g) { g.erase("derrick_head_kg_m"); }, "derrick_head_kg_m is not stated",
         "a lift by derrick"},
        {"LIMIT-A01", [](Json& g) { g.erase("derrick_head_kg_m"); }, "derrick_head_kg_m is not stated",
         "a lift by derrick"},
        // DISTRIB-A01: the 120 t of tween deck cargo 3 m to port; without its
        // lever it sat on the centreline and the list came out 1.13 degrees
        // to port for 5.90 to starboard.
        {"DISTRIB-A01", [](Json& g) { g["weights"][1].erase("tcg_m"); }, "weights[2].tcg_m is not stated",
         "the weights placed across her"},
        // INCL-A05: 14 t shifted 13.5 m; without it the 56 t of inclining
        // weights was taken as the weight shifted (GM 15.60 m, KG -3.22 m).
        {"INCL-A05", [](Json& g) { g.erase("incl_weight_t"); }, "incl_weight_t is not stated",
         "the GM measured by the pendulum"},
        // FSE-B01: No. 3 hold 30 per cent full of ballast; without the fill
        // the hold took nothing (GM 1.380 m for 0.291 m), and without the
        // hold's name 3 690 t went in with no Kg and no free surface.
        {"FSE-B01", [](Json& g) { g["ballast"][0].erase("fill_fraction"); }, "ballast[1].fill_fraction is not stated",
         "a hold part filled with ballast"},
        {"FSE-B01", [](Json& g) { g["ballast"][0].erase("compartment"); }, "ballast[1].compartment is not stated",
         "a hold part filled with ballast"},
        // FSE-A01: an 18 m x 14 m tank; without its breadth it has no free
        // surface and the solid GM 0.560 m was given for 0.291 m.
        {"FSE-A01", [](Json& g) { g["tank"].erase("breadth_m"); }, "tank.breadth_m is not stated",
         "the free surface of the slack tank"},
        // BILGE-SIDE-01: a side compartment 20 m long, 5 m broad; without its
        // breadth it stayed upright.
        {"BILGE-SIDE-01", [](Json& g) { g["compartment"].erase("breadth_m"); }, "compartment.breadth_m is not stated",
         "bilging a side compartment"},
        {"BILGE-SIDE-01", [](Json& g) { g["compartment"].erase("length_m"); }, "compartment.length_m is not stated",
         "the bilging of the compartment"},
        // DOCK-A07: 350 t discharged from No. 1 hold; the question states KG
        // 7.8 m, so only the discharge's Kg is wanting, not the ship's.
        {"DOCK-A07", [](Json& g) { g["discharge"].erase("kg_m"); }, "discharge.kg_m is not stated",
         "the condition she takes the blocks in"},
    };
    for (const Refused& c : cases) {
        Json given = stored(c.id);
        c.change(given);
        const std::string message = refusal(problem_of(c.id), given);
        EXPECT_EQ(message.rfind(c.says, 0), 0u) << c.id << ": " << message;
        EXPECT_NE(message.find(c.route), std::string::npos) << c.id << ": " << message;
    }
}

TEST(Needs, AHoldsCapacityLeftOutIsTheBooksForTheHoldNamed)
{
    // FSE-B01 without hold_capacity_m3: Ship B's book prints No. 3 hold full
    // at 14 878.3 m3 (its capacity table's last row), so 30 per cent of it is
    // 14 878.3 x 0.3 = 4 463.49 m3 of ballast, 4 463.49 x 1.025 = 4 575.08 t.
    Json given = stored("FSE-B01");
    given["ballast"][0].erase("hold_capacity_m3");
    const Json out = stability::solve("P-FSE", given);
    EXPECT_NEAR(out.at("hold3_volume_m3").get<double>(), 4463.49, 0.01);
    EXPECT_NEAR(out.at("hold3_weight_t").get<double>(), 4575.08, 0.01);
    EXPECT_NE(out.dump().find("ballast[1].hold_capacity_m3 is not stated"), std::string::npos);
}

TEST(Needs, NoughtOrUprightStatedIsTheFigureLeftOut)
{
    struct Case {
        const char* id;
        std::function<void(Json&)> change;
        const char* figure;
        double value;
    };
    const Case cases[] = {
        // MOMENT-A01 lies at 3 degrees, having started upright: the moment
        // that holds her there is W x GM x tan 3 = 14 101 x 0.560 x 0.05241
        // = 413.8 t m, never the 0.0 t m of "tan 0".
        {"MOMENT-A01", [](Json& g) { g["initially_upright"] = true; }, "listing_moment_tm", 413.8},
        {"MOMENT-A01", [](Json& g) { g["initial_list_deg"] = 0; }, "listing_moment_tm", 413.8},
        // MAXLIST-A02 loads 60 t to a stow with no distance off the
        // centreline stated: it is on the centreline, as one stated 0, and
        // she finishes at 12 267 + 60 = 12 327 t.
        {"MAXLIST-A02", [](Json&) {}, "final_displacement_t", 12327.0},
        {"MAXLIST-A02", [](Json& g) { g["stow_tcg_m"] = 0; }, "final_displacement_t", 12327.0},
    };
    for (const Case& c : cases) {
        Json given = stored(c.id);
        c.change(given);
        const Json out = stability::solve(problem_of(c.id), given);
        ASSERT_TRUE(out.contains(c.figure)) << c.id;
        EXPECT_NEAR(out.at(c.figure).get<double>(), c.value, 0.05) << c.id;
    }
}

TEST(Needs, TheRoutesNeedsAreReadAsTheQuestionStatesThem)
{
    // The worked weights of DISTRIB-A01: every weight's size, Kg and lever.
    const std::vector<std::string> needs = stability::needs("P-LIST-DISTRIB", stored("DISTRIB-A01"));
    for (const char* name : {"weights.w_t", "weights.kg_m", "weights.tcg_m"}) {
        EXPECT_NE(std::find(needs.begin(), needs.end(), name), needs.end()) << name;
    }
    // A need refused is recorded under its own name all the same.
    Json given = stored("DISTRIB-A01");
    given["weights"][1].erase("tcg_m");
    const std::vector<std::string> refused = stability::needs("P-LIST-DISTRIB", given);
    EXPECT_NE(std::find(refused.begin(), refused.end(), "weights.tcg_m"), refused.end());
}

}  // namespace
