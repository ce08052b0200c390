// "P-GZ-STAGES" and "P-GZ-SKETCH" through `solve`: the condition key by GM or
// by words, the illustrative figures, the angle of loll, the sketch rules in
// table order with the factor fallback, and the loll sketches.

#include "gz_fixture.h"

#include "stability/errors.h"

#include <algorithm>
#include <cctype>

using namespace stability;
using gztest::GZFamily;
using testsupport::has_line;
using testsupport::has_note;
using testsupport::line_ref;
using testsupport::stage_keys;
using testsupport::stage_ref;

namespace {

// Pins the problem id so that each test hands over only its givens. The one-argument run hides the
// base's two-argument one, so the call inside must stay qualified as GZFamily::run: unqualified,
// it would find only this run and not compile.
class Stages : public GZFamily {
protected:
    static Json run(const Json& given) { return GZFamily::run("P-GZ-STAGES", given); }
};

// Works as Stages does, with the sketch problem's id. The two fixtures also keep the test names
// apart, since gtest groups tests by fixture class.
class Sketch : public GZFamily {
protected:
    static Json run(const Json& given) { return GZFamily::run("P-GZ-SKETCH", given); }
};

// Each case goes through the whole solve, and the key is checked together with the stage of
// equilibrium that follows from it: both positive keys read stable, zero reads neutral and
// negative reads unstable.
TEST_F(Stages, TheConditionKeyByGmOrByWords)
{
    struct Case {
        Json given;
        const char* key;
        const char* equilibrium;
    };
    // The first two cases bracket the limit between the positive keys: 0.30 m already counts as
    // large and 0.29 m as small. Zero is a key of its own, not the bottom of small. The GM is
    // given under several names, and under "gm" it may even be a word; the describing words may
    // come under condition, scenario or case. An empty object falls back to large positive.
    const Case cases[] = {
        {{{"gm_m", 0.30}}, "large positive", "stable"},
        {{{"gm_m", 0.29}}, "small positive", "stable"},
        {{{"gm_fluid_m", 0}}, "zero", "neutral"},
        {{{"initial_gm_m", -0.05}}, "negative", "unstable"},
        {{{"condition", "A tender ship"}}, "small positive", "stable"},
        {{{"scenario", "lying at an angle of loll"}}, "negative", "unstable"},
        {{{"case", "Low GM"}}, "small positive", "stable"},
        {{{"condition", "neutral equilibrium"}}, "zero", "neutral"},
        {{{"gm", "negative"}}, "negative", "unstable"},
        {Json::object(), "large positive", "stable"},
        // A stated GM outweighs the words.
        {{{"condition", "tender"}, {"gm_m", 0.8}}, "large positive", "stable"},
    };
    for (const Case& c : cases) {
        // The cases carry no name, so the dumped givens tell which one failed.
        SCOPED_TRACE(c.given.dump());
        const Json r = run(c.given);
        EXPECT_EQ(r.at("condition_key"), c.key);
        EXPECT_EQ(r.at("equilibrium_stage"), c.equilibrium);
        // The order of the stages is compared as well as their names. The extra parentheses keep
        // the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "tangent", "shape"}));
        // The flag stays true for a stated GM too, because the GM fixes only the start of the
        // curve and the other readings remain illustrative.
        EXPECT_EQ(r.at("illustrative"), true);
    }
}

TEST_F(Stages, TheWorkingOfAStatedGm)
{
    const Json r = run({{"gm_m", 0.45}});
    const Json& read = stage_ref(r, "read");
    EXPECT_EQ(line_ref(read, "Condition").at("result"), "GM 0.45 m");
    EXPECT_EQ(line_ref(read, "Initial GM").at("result"), "large positive GM (0.450 m)");
    EXPECT_EQ(line_ref(read, "Stage of equilibrium").at("result"), "stable");
    // The tangent at the origin rises by GM for each radian of heel, and one radian is 57.3
    // degrees, so a GM of 0.45 m gives an ordinate of 0.45 x 1 = 0.45 m there.
    EXPECT_EQ(line_ref(stage_ref(r, "tangent"), "Ordinate at 57.3 deg").at("result"), "0.450 m (the GM itself)");
    EXPECT_TRUE(has_note(stage_ref(r, "tangent"), "The slope of the curve at the origin IS the initial GM"));
    const Json& shape = stage_ref(r, "shape");
    EXPECT_EQ(shape.at("formula"), "");
    // Each reading in words, with its unit.
    EXPECT_EQ(line_ref(shape, "  Maximum GZ (illustrative)").at("result"), "0.55 m");
    EXPECT_EQ(line_ref(shape, "  Angle of maximum GZ (illustrative)").at("result"), "42 deg");
    // The stated GM replaces the illustrative ordinate at 57.3 degrees.
    EXPECT_EQ(r.at("gm_at_57p3_m"), 0.45);
    EXPECT_EQ(line_ref(shape, "  Initial tangent's ordinate at 57.3 deg").at("result"), "0.45 m");
    EXPECT_EQ(line_ref(shape, "  Initial tangent's ordinate at 57.3 deg").at("expression"), "the stated GM");
    // The label loses its "(illustrative)" once the figure is the ship's own, so the old label
    // must be gone and not merely joined by the new one. The maximum GZ above keeps the mark.
    EXPECT_FALSE(has_line(shape, "  Initial tangent's ordinate at 57.3 deg (illustrative)"));
    EXPECT_EQ(r.at("max_gz_m"), 0.55);
    EXPECT_EQ(r.at("angle_vanishing_stability_deg"), 78.0);

    const Json none = run(Json::object());
    EXPECT_EQ(line_ref(stage_ref(none, "read"), "Condition").at("result"), "not stated; a large positive GM taken");
    EXPECT_EQ(line_ref(stage_ref(none, "read"), "Initial GM").at("result"), "large positive GM");
    // With no GM stated there is no ordinate to work out in the tangent stage, yet the result
    // still carries the illustrative 0.4 m for the drawing.
    EXPECT_FALSE(has_line(stage_ref(none, "tangent"), "Ordinate at 57.3 deg"));
    EXPECT_EQ(none.at("gm_at_57p3_m"), 0.4);
    EXPECT_EQ(
        line_ref(stage_ref(none, "shape"), "  Initial tangent's ordinate at 57.3 deg (illustrative)").at("result"),
        "0.4 m");
}

// A wall-sided ship with a negative GM comes to rest where GM + (BM / 2) tan^2 is zero, which
// gives the formula in the label. It needs both figures, so the runs here state BM, leave it out
// and give it below zero.
TEST_F(Stages, ANegativeGmWithBmGivesTheAngleOfLoll)
{
    // Worked through: -2 x -0.05 / 0.5 = 0.2, its square root is 0.4472, and the arctangent of
    // that is 24.0948 degrees, printed as 24.1.
    const Json r = run({{"gm_m", -0.05}, {"bm_m", 0.5}});
    const Json& l = line_ref(stage_ref(r, "shape"), "Angle of loll: tan(loll) = sqrt(-2 GM / BM)");
    EXPECT_EQ(l.at("expression"), "arctan(sqrt(-2 x -0.050 / 0.500))");
    EXPECT_EQ(l.at("result"), "24.1 deg");
    EXPECT_NEAR(r.at("angle_of_loll_deg").get<double>(), 24.0948, 1e-4);
    EXPECT_EQ(r.at("min_gz_m"), -0.03);
    EXPECT_EQ(r.at("gm_at_57p3_m"), -0.05);

    // Without BM the illustrative angle stands; a BM below zero is no ship's.
    EXPECT_EQ(run({{"gm_m", -0.05}}).at("angle_of_loll_deg"), 21.0);
    // With both figures negative the quotient would be -0.2, which has no real square root, so the
    // BM has to be refused before the angle is worked.
    EXPECT_THROW_MESSAGE(run({{"gm_m", -0.05}, {"bm_m", -0.5}}), ValueError,
                         "bm_m = -0.5 m cannot be a KB or BM: it must be above zero and at most 60 m");
}

// The order of the rules matters because a text can satisfy several: the first case names both
// beam and freeboard and must give the beam row. Factors decide when the text matches no rule, as
// with "what happens?", or when no text is given.
TEST_F(Sketch, TheRulesInTableOrder)
{
    struct Case {
        Json given;
        const char* scenario;
        const char* gm;
        const char* deck_edge;
    };
    // The deck edge column follows the hull's shape: more beam brings the edge under sooner, more
    // freeboard later, and a change of KG alone leaves the angle as it was. In the last case the
    // factors mix a string with a number, and the 3 must not stop "KG" from choosing the row.
    const Case cases[] = {
        {{{"scenario", "The beam is increased and the freeboard too"}}, "increase in beam", "increased", "decreased"},
        {{{"change", "More freeboard"}}, "increase in freeboard", "no change", "increased"},
        {{{"question", "The same GM at the loaded draught"}}, "same GM, ballast draught changed to load draught",
         "no change", "decreased"},
        {{{"scenario", "KG raised by loading"}}, "KG raised", "decreased", "no change"},
        {{{"scenario", "weight loaded low in the hold"}}, "KG lowered", "increased", "no change"},
        {{{"scenario", "Timber on deck"}}, "timber deck cargo loaded", "decreased", "increased"},
        // A deck cargo is the timber rule only when it is timber.
        {{{"change", "a timber deck cargo loaded"}}, "timber deck cargo loaded", "decreased", "increased"},
        {{{"change", "a deck cargo of containers"}}, "KG raised", "decreased", "no change"},
        // Water absorbed by a deck cargo, timber or not, is weight high with no buoyancy of its own.
        {{{"scenario", "A timber deck cargo absorbs water during the voyage"}}, "KG raised", "decreased", "no change"},
        {{{"change", "water absorbed by the deck cargo"}}, "KG raised", "decreased", "no change"},
        {{{"scenario", "what happens?"}, {"factors", {"water absorption by the timber"}}}, "KG raised", "decreased",
         "no change"},
        {{{"scenario", "what happens?"}, {"factors", {"deck cargo"}}}, "KG raised", "decreased", "no change"},
        {{{"scenario", "what happens?"}, {"factors", {"timber deck cargo"}}}, "timber deck cargo loaded", "decreased",
         "increased"},
        {{{"condition", "a slack tank"}}, "free surface introduced", "decreased", "no change"},
        {{{"scenario", "what happens?"}, {"factors_involved", {"Freeboard"}}}, "increase in freeboard", "no change",
         "increased"},
        {{{"factors", {"KG", 3}}}, "KG raised", "decreased", "no change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.dump());
        const Json r = run(c.given);
        EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "table"}));
        EXPECT_EQ(r.at("scenario"), c.scenario);
        EXPECT_EQ(r.at("gm"), c.gm);
        EXPECT_EQ(r.at("angle_deck_edge_immersion"), c.deck_edge);
        EXPECT_EQ(r.at("table_rows"), 7);
        EXPECT_EQ(stage_ref(r, "table").at("lines").size(), 7u);
        // The figure for the change of GM is present exactly when the row says "no change".
        // Wrapping c.gm in a std::string compares the text; two bare char pointers would compare
        // addresses.
        EXPECT_EQ(r.contains("gm_change_m"), std::string(c.gm) == "no change");
    }
}

// The row is chosen by what happens to the weight on deck; the cargo's name
// only chooses between the rows of that fate. Weight gained high raises G and
// the GM falls; weight taken off the deck lowers G and the GM rises.
TEST_F(Sketch, TheRowFollowsWhatHappensToTheWeight)
{
    // All four outcomes are held because the timber row is the one where they part: its GM
    // decreases while maximum GZ, range and dynamical stability increase. A check of the GM alone
    // could not tell it from "KG raised".
    struct Case {
        const char* text;
        const char* scenario;
        const char* gm;
        const char* max_gz;
        const char* range;
        const char* dynamical;
    };
    // The first two texts name timber and still must not give the timber row, since the soaked-up
    // water outranks the cargo's name.
    const Case cases[] = {
        {"The timber deck cargo becomes waterlogged on passage", "KG raised", "decreased", "decreased", "decreased",
         "decreased"},
        {"The timber deck cargo soaks up rain and spray", "KG raised", "decreased", "decreased", "decreased",
         "decreased"},
        {"Ice forms on the deck cargo", "KG raised", "decreased", "decreased", "decreased", "decreased"},
        {"The deck cargo ices up in the northern passage", "KG raised", "decreased", "decreased", "decreased",
         "decreased"},
        {"Deck cargo lost overboard in heavy weather", "KG lowered", "increased", "increased", "increased",
         "increased"},
        {"Part of the container deck cargo is jettisoned", "KG lowered", "increased", "increased", "increased",
         "increased"},
        {"The deck cargo is discharged at the first port", "KG lowered", "increased", "increased", "increased",
         "increased"},
        // A cargo simply carried keeps the rows its name chooses.
        {"Timber deck cargo loaded", "timber deck cargo loaded", "decreased", "increased", "increased", "increased"},
        {"Deck cargo of steel loaded", "KG raised", "decreased", "decreased", "decreased", "decreased"},
        {"Weight loaded high on deck", "KG raised", "decreased", "decreased", "decreased", "decreased"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Json r = run({{"scenario", c.text}});
        EXPECT_EQ(r.at("scenario"), c.scenario);
        EXPECT_EQ(r.at("gm"), c.gm);
        EXPECT_EQ(r.at("max_gz"), c.max_gz);
        EXPECT_EQ(r.at("range_positive_stability"), c.range);
        EXPECT_EQ(r.at("dynamical_stability"), c.dynamical);
    }
    // The fate read from a factor when the text names none.
    EXPECT_EQ(run({{"scenario", "what happens?"}, {"factors", {"deck cargo washed overboard"}}}).at("scenario"),
              "KG lowered");
}

TEST_F(Sketch, AFateWithNoRowIsRefused)
{
    // Timber that leaves the ship takes its reserve buoyancy with it: G falls
    // but the large-angle rows do not all move one way, and the table has no
    // row for it. A cargo that shifts lists her.
    struct Case {
        const char* text;
        const char* why;
    };
    // The timber cases use the same verbs that give "KG lowered" for other cargo in the test
    // above, so it is the pairing of timber with leaving the ship that is refused, not the verb.
    const Case cases[] = {
        {"Part of the timber deck cargo is jettisoned", "no row for a timber deck cargo that leaves the ship"},
        {"The timber deck cargo is discharged at the first port",
         "no row for a timber deck cargo that leaves the ship"},
        {"Timber deck cargo lost overboard", "no row for a timber deck cargo that leaves the ship"},
        {"The deck cargo shifts to port", "no row for a deck cargo that shifts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Caught by hand because two separate parts of the message are checked, its opening and
        // its reason. ADD_FAILURE records the miss without throwing, so the handler does not
        // swallow it.
        try {
            run({{"scenario", c.text}});
            ADD_FAILURE() << "not refused";
        } catch (const ValueError& e) {
            const std::string message = e.what();
            std::string lowered = c.text;
            // The message quotes the scenario in lower case, so the expected text is lowered too.
            // The lambda takes an unsigned char because std::tolower is undefined for negative
            // values other than EOF.
            std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the message begins with this text.
            EXPECT_EQ(message.rfind("no sketch rule for the scenario '" + lowered + "': ", 0), 0u)
                << message;
            EXPECT_NE(message.find(c.why), std::string::npos) << message;
        }
    }
}

TEST_F(Sketch, TheWorkingOfARule)
{
    // Capitals in the text and in the factors show that both are lowered before they are printed,
    // and the factors are joined with a comma.
    const Json r = run({{"scenario", "The same GM is kept while the draught goes deeper"}, {"factors", {"GM", "Draught"}}});
    const Json& read = stage_ref(r, "read");
    EXPECT_EQ(line_ref(read, "Scenario").at("result"), "the same gm is kept while the draught goes deeper");
    EXPECT_EQ(line_ref(read, "Factors involved").at("result"), "gm, draught");
    const Json& table = stage_ref(r, "table");
    EXPECT_EQ(table.at("title"), "The course's seven-row table for: same GM, ballast draught changed to load draught");
    EXPECT_EQ(line_ref(table, "  Range of positive stability").at("result"), "decreased");
    EXPECT_TRUE(has_note(table, "Reasoning: the same GM that complies at ballast draught fails at load draught"));
    EXPECT_EQ(r.at("complies"), "no");
    EXPECT_EQ(r.at("gm_change_m"), 0.0);
    EXPECT_EQ(r.at("reasoning").get<std::string>().back(), 'E');
}

// Loll takes a branch of its own: the "loll" stage stands where the "table" stage would, and
// because no row is chosen the result has no "scenario" entry.
TEST_F(Sketch, ALollScenarioGivesTheFourSketches)
{
    const Json r = run({{"scenario", "A vessel lolled to port is corrected by filling a tank"}});
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "loll"}));
    const Json& loll = stage_ref(r, "loll");
    // The stage has five lines although the result counts four sketches, so the two numbers are
    // not interchangeable.
    EXPECT_EQ(loll.at("lines").size(), 5u);
    EXPECT_EQ(line_ref(loll, "Heeling arm").at("result"), "positive at zero heel, falling slowly with heel");
    EXPECT_EQ(r.at("sketch_count"), 4);
    EXPECT_EQ(r.at("gm_negative_condition_name"), "loll");
    EXPECT_EQ(r.at("gm_positive_condition_name"), "list");
    EXPECT_FALSE(r.contains("scenario"));
}

TEST_F(Sketch, NoRuleIsASentence)
{
    // With no factors stated either, the refusal says so: a scenario's rule
    // is often found by its factors alone.
    const std::string no_factors = "; the factors involved (factors_involved) are not stated";
    EXPECT_THROW_MESSAGE(run({{"scenario", "Paint the hull"}}), ValueError,
                         "no sketch rule for the scenario 'paint the hull'" + no_factors);
    EXPECT_THROW_MESSAGE(run(Json::object()), ValueError, "no sketch rule for the scenario ''" + no_factors);
    // The factors are a bare string here, not a list, and count as not stated; the same word
    // inside a list picks the freeboard row in the rules test above.
    EXPECT_THROW_MESSAGE(run({{"factors", "freeboard"}}), ValueError,
                         "no sketch rule for the scenario ''" + no_factors);
}

}  // namespace
