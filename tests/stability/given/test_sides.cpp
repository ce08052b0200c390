// One reader of a side word and the sign beside it, in every unit that reads
// a figure across the ship: a signed figure whose word agrees with its sign
// means that side, never its mirror; a word that contradicts the sign is
// refused naming both.

#include "support/stored_questions.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/given/given.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <string>

using namespace stability;

namespace {

Json stored(const std::string& id)
{
    for (const testsupport::StoredQuestion& question : testsupport::stored_questions()) {
        if (question.id == id) {
            return question.given;
        }
    }
    ADD_FAILURE() << "no stored question " << id;
    return Json::object();
}

TEST(Sides, AcrossTheShipBySizeAndWord)
{
    struct Case {
        double figure;
        std::optional<int> side;
        double across;
    };
    const Case cases[] = {
        {5.0, std::nullopt, 5.0},
        {-5.0, std::nullopt, -5.0},  // no word: the sign
        {5.0, -1, -5.0},
        {-5.0, -1, -5.0},  // port, by size or by sign
        {5.0, 1, 5.0},
        {0.0, 1, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(given::across(c.figure, c.side, "tcg_m", "side"), c.across) << c.figure;
    }
    try {
        given::across(-5.0, 1, "tcg_m", "side");
        ADD_FAILURE() << "a port sign beside a starboard word was read";
    } catch (const ValueError& error) {
        EXPECT_STREQ(error.what(), "tcg_m = -5.0 m lies to port by its sign, and side says starboard: a side word and "
                                   "the sign of the figure beside it name one side");
    }
    EXPECT_EQ(given::side_sign(Json("Port side")), -1);
    EXPECT_EQ(given::side_sign(Json("SB")), 1);
    EXPECT_EQ(given::side_sign(Json("centreline")), std::nullopt);
    EXPECT_EQ(given::stated_side(Json{{"side", "P"}}, figures::item_side), -1);
    EXPECT_EQ(given::stated_side(Json{{"side", "centre"}}, figures::item_side), std::nullopt);
}

TEST(Sides, AWeightsSignAndWordAreReadAlikeInEveryUnitThatListsHer)
{
    // The worked examples' second weight lies 4 m (3 m) to port by its word.
    // The list unit read -4 with "port" as 4 m to starboard: its listing
    // moment 120 x 4 = 480 t m went the wrong way.
    struct Case {
        const char* id;
        const char* problem;
        double size;
    };
    for (const Case& c :
         {Case{"example P-LIST-FSM", "P-LIST-FSM", 4.0}, Case{"example P-LIST-DISTRIB", "P-LIST-DISTRIB", 3.0}}) {
        SCOPED_TRACE(c.id);
        const Json given = stored(c.id);
        const Json as_stored = solve(c.problem, given);
        Json by_sign = given;
        by_sign["weights"][1]["tcg_m"] = -c.size;
        Json sign_alone = by_sign;
        sign_alone["weights"][1].erase("side");
        for (const Json& restated : {by_sign, sign_alone}) {
            const Json out = solve(c.problem, restated);
            for (const char* name : {"list_deg", "list_side"}) {
                EXPECT_EQ(out.value(name, Json()), as_stored.value(name, Json())) << name << " " << restated.dump();
            }
        }
        Json contradicted = by_sign;
        contradicted["weights"][1]["side"] = "starboard";
        try {
            solve(c.problem, contradicted);
            ADD_FAILURE() << "a port sign beside a starboard word was worked";
        } catch (const ValueError& error) {
            EXPECT_NE(std::string(error.what()).find("lies to port by its sign, and side says starboard"),
                      std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
