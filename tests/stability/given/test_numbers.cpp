// Numbers wherever they stand: a figure of a keyed table, a list of figures
// or an item that is not a number, and a hold or space that is no whole
// number of one she has or is named twice, are refused naming the place;
// none is dropped, counted twice or read as another space.

#include "support/stored_questions.h"

#include "stability/errors.h"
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

std::string refusal(const std::string& problem, const Json& given)
{
    try {
        solve(problem, given);
    } catch (const ValueError& error) {
        return error.what();
    }
    return "worked";
}

struct Case {
    const char* id;       // the stored question
    const char* problem;  // its type
    const char* pointer;  // what is written over it
    Json value;
    const char* said;
};

TEST(Numbers, EveryPlaceAFigureOrASpaceStandsIsReadAsANumber)
{
    const Case cases[] = {
        // GZC-A12's 40-degree KN was dropped: the curve ran 30 to 50 degrees
        // straight, and the angle of maximum GZ came out at 30 for 40.
        {"GZC-A12", "P-GZ-CRIT", "/kn_m/40", "abc", "kn_m.40 = \"abc\" cannot be a lever: it must be a number"},
        {"GZC-A12", "P-GZ-CRIT", "/kn_m/40", nullptr, "kn_m.40 = null cannot be a lever: it must be a number"},
        // A table keyed by angle with a key that is no angle.
        {"GZC-A12", "P-GZ-CRIT", "/kn_m/forty", 5.9,
         "kn_m.forty: kn_m is a table keyed by number (an angle or a hold), and \"forty\" is no number"},
        // GHM-A03's No. 2 tween deck (1 910 t m of its heeling moments) was
        // left out, and the answer complied.
        {"GHM-A03", "P-GRAIN-GHM", "/tween_decks/1/td", "abc",
         "tween_decks[2].td = \"abc\" cannot be a tween deck's number: it must be a number, or a name with one"},
        // FSE-A01's oil at RD "0.92" was taken as salt water: FSM 18 x 14^3 /
        // 12 x 1.025 = 4 218.9 t m for 4 116 x 0.92 = 3 786.7, GM 0.261 for
        // 0.291.
        {"FSE-A01", "P-FSE", "/tank/liquid_rd", "0.92",
         "tank.liquid_rd = \"0.92\" cannot be a relative density: it must be a number"},
        // Holds by any spelling: "two" was dropped, 4.5 read as hold 5, and
        // "2.0" beside 2 counted No. 2 hold twice.
        {"GHM-A03", "P-GRAIN-GHM", "/holds_full/1", "two",
         "holds_full[2] = \"two\" cannot be a hold's number: it must be a number, or a name with one"},
        {"GHM-A03", "P-GRAIN-GHM", "/holds_full/4", 4.5,
         "holds_full[5] = 4.5 cannot be a hold's number: it must be a whole number, from 1"},
        {"GHM-A03", "P-GRAIN-GHM", "/holds_full/4", "2.0",
         "No. 2 hold is named twice: each space is counted once, so the question's spaces cannot all be right"},
        {"GHM-A03", "P-GRAIN-GHM", "/tween_decks/1/td", 1,
         "No. 1 tween deck is named twice: each space is counted once, so the question's spaces cannot all be "
         "right"},
        // STR-01 with 20 t more in hold "2.0": 60 t of cargo where 40 t and
        // 20 t were stated, or hold "two" dropped.
        {"STR-01", "P-STRENGTH", "/cargo_t/2.0", 20,
         "cargo_t.2.0 names space 2 again (cargo_t.2 names it): each is stated once"},
        {"STR-01", "P-STRENGTH", "/cargo_t/two", 20,
         "cargo_t.two = \"two\" cannot be a space's number: it must be a number, or a name with one"},
        {"STR-01", "P-STRENGTH", "/cargo_t/4", "20",
         "cargo_t.4 = \"20\" cannot be a space's cargo: it must be a number"},
    };
    for (const Case& c : cases) {
        Json given = stored(c.id);
        given[Json::json_pointer(c.pointer)] = c.value;
        EXPECT_EQ(refusal(c.problem, given), c.said) << c.id << " " << c.pointer;
    }
}

TEST(Numbers, AStrengthListOfSpacesNamesEachOnce)
{
    // Two items of the list for one hold, by two spellings.
    const Json given = {{"length_m", 100},
                        {"lightship_t", 100},
                        {"holds", 5},
                        {"cargo_t", {{{"hold", 2}, {"cargo_t", 20}}, {{"hold", "2.0"}, {"cargo_t", 20}}}}};
    EXPECT_EQ(refusal("P-STRENGTH", given),
              "cargo_t[2].hold names space 2 again (cargo_t[1].hold names it): each is stated once");
}

}  // namespace
