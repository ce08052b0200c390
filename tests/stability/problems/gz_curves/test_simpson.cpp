// "P-SIMPSON" through `solve`: the rules a count admits, the fixed stage
// numbers, the areas to 30 and 40 degrees, the dynamical stability, and the
// refusals of ordinates that cannot be integrated.

#include "gz_fixture.h"

#include "stability/errors.h"

using namespace stability;
using gztest::GZFamily;
using testsupport::has_note;
using testsupport::line_ref;
using testsupport::note_beginning;
using testsupport::stage_keys;
using testsupport::stage_numbers;
using testsupport::stage_ref;

namespace {

// Feeds questions to the "P-SIMPSON" solver and checks the JSON answer two ways: the figures at
// its top level, and the printed lines and notes inside its numbered stages. Each test builds its
// own question and calls the solver afresh, so no state passes between them and their order does
// not matter. Expected texts are compared as printed, so a change of wording or of decimals in the
// solver breaks these tests just as a wrong area does. Refusals are expected as a ValueError with
// a message that names the offending input.
class Simpson : public GZFamily {
protected:
    // Hides the base class's two-argument run, so the call inside must be qualified: an
    // unqualified run would find only this one-argument form.
    static Json run(const Json& given) { return GZFamily::run("P-SIMPSON", given); }
};

TEST_F(Simpson, FiveOrdinatesWithNothingElseTakeTenDegreesAndTheFirstRule)
{
    const Json r = run({{"ordinates_m", {0, 0.1, 0.2, 0.3, 0.4}}});
    EXPECT_EQ(r.begin().key(), "problem");
    EXPECT_EQ(r.at("problem"), "P-SIMPSON");
    // Being first and last pins the order in which keys are written. In a container sorted by key,
    // "_working" would come before the lower-case names, not after them.
    EXPECT_EQ((--r.end()).key(), "_working");
    EXPECT_FALSE(r.contains("programme"));
    EXPECT_EQ(stage_numbers(r), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "rules", "areas"}));

    const Json& read = stage_ref(r, "read");
    EXPECT_TRUE(has_note(read, "No interval stated; 10 degrees assumed."));
    EXPECT_EQ(line_ref(read, "  40 deg").at("result"), "0.400 m");
    // The interval goes into the area in radians: 10 / 57.3 = 0.17452.
    EXPECT_EQ(line_ref(read, "Common interval h").at("expression"), "10 / 57.3");
    EXPECT_EQ(line_ref(read, "Common interval h").at("result"), "0.17452 rad");
    EXPECT_EQ(r.at("angles_deg"), Json({0.0, 10.0, 20.0, 30.0, 40.0}));

    const Json& rules = stage_ref(r, "rules");
    EXPECT_EQ(line_ref(rules, "Ordinates").at("result"), "5: first rule admissible, second rule not admissible");
    EXPECT_EQ(line_ref(rules, "first rule multipliers").at("result"), "1 4 2 4 1");
    // The last factor is the sum of multiplier times ordinate: 1 x 0 + 4 x 0.1 + 2 x 0.2 + 4 x 0.3
    // + 1 x 0.4 = 2.4.
    EXPECT_EQ(line_ref(rules, "first rule area").at("expression"), "1/3 x 0.17452 x 2.4000");
    EXPECT_EQ(line_ref(rules, "first rule area").at("result"), "0.1396 m rad");
    // Five ordinates make four intervals, and the second rule needs a multiple of three, so its
    // key is left out altogether.
    EXPECT_FALSE(r.contains("area_second_rule_mrad"));
    EXPECT_EQ(r.at("rule"), "first");
    EXPECT_EQ(r.at("multipliers"), Json({1, 4, 2, 4, 1}));
    // The tolerance is tight enough to reject the printed figure: 0.1396 is 0.000016 away.
    EXPECT_NEAR(r.at("area_mrad").get<double>(), 0.139616, 1e-6);

    const Json& areas = stage_ref(r, "areas");
    EXPECT_EQ(line_ref(areas, "0 to 30, second rule").at("expression"), "1 x 0.00 + 3 x 0.10 + 3 x 0.20 + 1 x 0.30");
    // The second rule takes 3/8 of h times the sum: 0.375 x 0.17452 x 1.2 = 0.0785.
    EXPECT_EQ(line_ref(areas, "0 to 30, second rule").at("result"), "sum 1.200 -> 0.0785 m rad");
    EXPECT_EQ(line_ref(areas, "0 to 40, first rule").at("result"), "sum 2.400 -> 0.1396 m rad");
    EXPECT_EQ(line_ref(areas, "30 to 40 by subtraction").at("expression"), "0.1396 - 0.0785");
    // The ten degrees from 30 to 40 hold only two ordinates, too few for either rule, hence the
    // difference of two areas that both start at 0.
    EXPECT_EQ(line_ref(areas, "30 to 40 by subtraction").at("result"), "0.0611 m rad");
    // One figure under two names; both keys have to stay equal.
    EXPECT_EQ(r.at("area_0_30_mrad"), r.at("area_to_30_mrad"));
    EXPECT_EQ(r.at("rule_0_30"), "second");
    EXPECT_EQ(r.at("rule_0_40"), "first");
}

// The first rule needs an odd count of at least three; the second needs 4, 7, 10 and so on, one
// more than a multiple of three. The areas stage depends instead on the ordinates reaching 40
// degrees: six ordinates suit neither rule as a whole and still have it, while four stop at 30 and
// do not.
TEST_F(Simpson, TheCountDecidesTheRulesAndTheStages)
{
    struct Case {
        const char* name;
        Json ordinates;
        std::vector<std::string> stages;
        const char* rule;  // empty: none admissible
        bool both;
    };
    const Case cases[] = {
        {"seven", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, {"read", "rules", "areas", "dynamical"}, "first", true},
        {"four", {0, 0.1, 0.2, 0.3}, {"read", "rules", "dynamical"}, "second", false},
        {"six", {0, 0.1, 0.2, 0.3, 0.4, 0.5}, {"read", "rules", "areas"}, "", false},
        {"ten", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, {"read", "rules", "areas", "dynamical"}, "second",
         false},
        {"one", {0.3}, {"read", "rules"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A displacement is given in every case, so a missing dynamical stage can only come from
        // there being no admissible area to multiply.
        const Json r = run({{"ordinates_m", c.ordinates}, {"displacement_t", 12000}});
        EXPECT_EQ(stage_keys(r), c.stages);
        const Json& rules = stage_ref(r, "rules");
        if (std::string(c.rule).empty()) {
            EXPECT_FALSE(r.contains("rule"));
            EXPECT_FALSE(r.contains("area_mrad"));
            EXPECT_FALSE(r.contains("dynamical_stability_tmr"));
            const std::string n = std::to_string(c.ordinates.size());
            EXPECT_TRUE(has_note(rules, n + " ordinates suit neither rule; combine a first rule span with a second "
                                            "rule span."));
        } else {
            EXPECT_EQ(r.at("rule"), c.rule);
            // The key is built from the rule's name, so area_mrad is tied to the figure of the
            // rule reported as chosen.
            EXPECT_EQ(r.at("area_mrad"), r.at(std::string("area_") + c.rule + "_rule_mrad"));
        }
        // Seven is the one count in the table that is both odd and one more than a multiple of
        // three.
        EXPECT_EQ(r.contains("area_first_rule_mrad") && r.contains("area_second_rule_mrad"), c.both);
    }
}

TEST_F(Simpson, TheBothRulesNoteClaimsAgreementOnlyWhereTheyAgree)
{
    // Both rules are exact on a straight line: 0.17452 / 3 x 5.4 and 0.375 x 0.17452 x 4.8 each
    // give 0.3141.
    const Json straight = run({{"ordinates_m", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}}});
    EXPECT_TRUE(has_note(stage_ref(straight, "rules"),
                         "Both rules are admissible and agree to the third decimal; the first rule's figure is the one "
                         "returned under area_mrad."));
    // The 2 in the middle is the ordinate shared by two second rule spans, counted once as the end
    // of each.
    EXPECT_EQ(straight.at("multipliers_second_rule"), Json({1, 3, 3, 2, 3, 3, 1}));

    // Ordinates that zigzag pull the rules apart: the sums 6.2 and 4.5 give about 0.3607 and
    // 0.2945 m rad.
    const Json rough = run({{"ordinates_m", {0, 0.3, 0.1, 0.5, 0.1, 0.6, 0.2}}});
    const Json& rules = stage_ref(rough, "rules");
    EXPECT_FALSE(has_note(rules, "Both rules are admissible and agree"));
    // Looked up by its opening words because the bracket goes on with text that depends on the
    // figures.
    const std::string differ = note_beginning(rules, "Both rules are admissible but differ at the third decimal (");
    EXPECT_NE(differ.find("the first rule's figure is the one returned under area_mrad."), std::string::npos);
    EXPECT_EQ(rough.at("area_mrad"), rough.at("area_first_rule_mrad"));
}

TEST_F(Simpson, AMappingGivesTheAnglesAndTheInterval)
{
    // The angles are given out of order on purpose: the ordinates must be sorted by angle, each
    // keeping its own value, before an interval can be taken.
    const Json r = run({{"gz_ordinates_m", {{"30", 0.5}, {"0", 0}, {"15", 0.2}}}});
    EXPECT_EQ(r.at("angles_deg"), Json({0.0, 15.0, 30.0}));
    EXPECT_EQ(r.at("ordinates_m"), Json({0.0, 0.2, 0.5}));
    EXPECT_EQ(r.at("common_interval_deg"), 15.0);
    EXPECT_FALSE(has_note(stage_ref(r, "read"), "No interval stated"));
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "rules"}));
    EXPECT_EQ(r.at("rule"), "first");
}

TEST_F(Simpson, AnglesAndIntervalsAsStated)
{
    // A list of angles sets the interval; a stated interval wins over it.
    const Json five = run({{"gz_m", {0, 0.05, 0.11, 0.18, 0.26}}, {"heel_deg", {0, 5, 10, 15, 20}}});
    EXPECT_EQ(five.at("common_interval_deg"), 5.0);
    // Five ordinates at 5 degrees end at 20, so there is no areas stage although the same count at
    // 10 degrees has one.
    EXPECT_EQ(stage_keys(five), (std::vector<std::string>{"read", "rules"}));
    const Json stated = run({{"ordinates_m", {0, 0.2, 0.4}}, {"interval_deg", 15}});
    // With no angles stated, they are counted from zero in steps of the interval.
    EXPECT_EQ(stated.at("angles_deg"), Json({0.0, 15.0, 30.0}));
    // A stated divisor replaces 57.3; zero is no number of degrees in a radian.
    const Json divisor = run({{"ordinates_m", {0, 0.2, 0.4}}, {"radians_per_degree_divisor", 57.2958}});
    EXPECT_EQ(line_ref(stage_ref(divisor, "read"), "Common interval h").at("expression"), "10 / 57.2958");
    EXPECT_THROW_MESSAGE(run({{"ordinates_m", {0, 0.2, 0.4}}, {"radians_per_degree_divisor", 0}}), ValueError,
                         "radians_per_degree_divisor = 0.0 cannot be a number of degrees in a radian: a radian is "
                         "57.3 degrees, so the divisor lies from 57 to 58");
}

TEST_F(Simpson, DynamicalStabilityIsWTimesTheUnroundedArea)
{
    const Json r = run({{"ordinates_m", {0, 0.1, 0.2, 0.3, 0.4}}, {"displacement_t", 12000}});
    EXPECT_EQ(stage_numbers(r), (std::vector<int>{1, 2, 3, 4}));
    // The returned area, not the printed one, is the factor: 12000 x 0.139616 = 1675.39.
    const double area = r.at("area_mrad");
    EXPECT_DOUBLE_EQ(r.at("dynamical_stability_tmr").get<double>(), 12000 * area);
    EXPECT_EQ(r.at("dynamical_stability_tm_rad"), r.at("dynamical_stability_tmr"));
    const Json& l = line_ref(stage_ref(r, "dynamical"), "Dynamical stability = W x area");
    // The area to the decimals the product needs: 12000 x 0.1396 would give 1675.2.
    EXPECT_EQ(l.at("expression"), "12000 x 0.139616");
    EXPECT_EQ(l.at("result"), "1675.4 t m rad");

    // Stage 3 left out keeps stage 4's number.
    const Json four = run({{"ordinates_m", {0, 0.1, 0.2, 0.3}}, {"displacement_t", 12000}});
    // Four ordinates end at 30 degrees, so stage 3 drops out; a stage's number belongs to the
    // stage and not to its place in the answer.
    EXPECT_EQ(stage_numbers(four), (std::vector<int>{1, 2, 4}));
}

TEST_F(Simpson, RefusesWhatCannotBeIntegrated)
{
    struct Case {
        const char* name;
        Json given;
        const char* message;
    };
    // Positions in the messages count from one: "a lot" is the second ordinate and is reported as
    // ordinates_m[2]. Figures checked against a range are echoed as decimals, so an interval of 0
    // reads 0.0.
    const Case cases[] = {
        {"nothing", Json::object(),
         "ordinates_m is not stated, and the area by Simpson's rules cannot be worked without it"},
        {"an empty list", {{"ordinates_m", Json::array()}}, "no ordinates to integrate"},
        {"a word among the ordinates",
         {{"ordinates_m", {0, "a lot", 0.2}}},
         "ordinates_m[2] = \"a lot\" cannot be a lever: it must be a number"},
        {"a word for an angle",
         {{"gz_m", {{"0", 0}, {"ten", 0.1}, {"20", 0.2}}}},
         "gz_m.ten: gz_m is a table keyed by number (an angle or a hold), and \"ten\" is no number"},
        {"a single figure",
         {{"ordinates_m", 0.4}},
         "P-SIMPSON: the ordinates must be a list of numbers or a mapping of angle to ordinate; ordinates_m gives 0.4"},
        {"angles unevenly spaced",
         {{"ordinates_m", {0, 0.1, 0.2}}, {"angles_deg", {0, 10, 25}}},
         "P-SIMPSON: the ordinates must be equally spaced"},
        {"a mapping unevenly spaced",
         {{"ordinates_m", {{"0", 0}, {"10", 0.1}, {"15", 0.2}}}},
         "P-SIMPSON: the ordinates must be equally spaced"},
        {"angles falling",
         {{"ordinates_m", {0, 0.1, 0.2}}, {"angles_deg", {20, 10, 0}}},
         "P-SIMPSON: the stated angles must increase from one ordinate to the next; 10 follows 20 at angles_deg[2]"},
        {"too few angles",
         {{"ordinates_m", {0, 0.1, 0.2}}, {"angles_deg", {0, 10}}},
         "P-SIMPSON: 3 ordinates are stated against 2 angles; state one angle for each ordinate"},
        {"a zero interval",
         {{"ordinates_m", {0, 0.1, 0.2}}, {"interval_deg", 0}},
         "interval_deg = 0.0 deg cannot be an interval of angles: it must be above zero and at most 90 deg"},
        {"a negative displacement",
         {{"ordinates_m", {0, 0.1, 0.2}}, {"displacement_t", -100}},
         "displacement_t = -100.0 t cannot be a displacement: a stated displacement must be above zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MESSAGE(run(c.given), ValueError, c.message);
    }
    // Evenly spaced within a hair is evenly spaced.
    EXPECT_NO_THROW(run({{"ordinates_m", {0, 0.1, 0.2}}, {"angles_deg", {0, 10, 20.0000000001}}}));
}

}  // namespace
