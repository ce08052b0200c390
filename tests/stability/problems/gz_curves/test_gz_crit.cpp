// The GZ criteria solver through `solve`: its programmes, the condition and
// hydrostatics, the KN comparisons, the GZ table, the curve's landmarks, the
// areas and the criteria with their flags.

#include "support/stages.h"
#include "support/support.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

using namespace stability;
using testsupport::has_note;
using testsupport::line_of;
using testsupport::stage_keys;
using testsupport::stage_ref;

namespace {

// The tests go through solve by problem id, and SetUpTestSuite points the table store at the
// source tree's data before the first of them, since the solver reads Ship A's and Ship B's books.
// run is the shared way in for P-GZ-CRIT: it solves, then walks the whole result for figures that
// are not finite, so a test that checks one number also guards the rest.
class GZCrit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }

    // An exception from solve leaves before the walk begins, so refusals can be tested through run
    // as well.
    static Json run(const Json& given)
    {
        Json r = solve("P-GZ-CRIT", given);
        expect_finite(r, "results");
        return r;
    }

    /// Every number anywhere in the results and the working is finite.
    static void expect_finite(const Json& value, const std::string& where)
    {
        if (value.is_number_float()) {
            EXPECT_TRUE(std::isfinite(value.get<double>())) << where;
        } else if (value.is_structured()) {
            // items() gives array entries their index as the key, so a failure names its place by
            // a path such as results/_working/3/notes/0.
            for (const auto& [key, item] : value.items()) {
                expect_finite(item, where + "/" + key);
            }
        } else if (value.is_string()) {
            // The search is for bare letters, so wording that merely contains them, such as the
            // word information, would fail here too.
            const std::string text = value.get<std::string>();
            EXPECT_EQ(text.find("nan"), std::string::npos) << where << ": " << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << where << ": " << text;
        }
    }
};

/// A stated GZ table with a KM and KG (no book), as the questions on a drawn
/// curve give it.
Json stated_curve(Json gz)
{
    // GM = 8.5 - 7.9 = 0.60 m wherever a test leaves these two alone. The KG is given as fluid, so
    // it needs no free surface correction, and with the ordinates stated no KN is read.
    return {{"km_m", 8.5}, {"kg_fluid_m", 7.9}, {"gz_m", std::move(gz)}};
}

// ---------------------------------------------------------------------------
// Registration and the short programmes

TEST_F(GZCrit, RegistersAndEndsItsResultsWithProblemProgrammeAndWorking)
{
    EXPECT_TRUE(IMPLEMENTED().count("P-GZ-CRIT"));
    const Json r = run({{"interval_deg", 5}});
    // Walking back from the end works because Json keeps its keys in the order they were written;
    // sorted keys would put _working ahead of the lower-case names.
    auto it = r.end();
    EXPECT_EQ((--it).key(), "_working");
    EXPECT_EQ((--it).key(), "programme");
    EXPECT_EQ((--it).key(), "problem");
    EXPECT_EQ(r.at("problem"), "P-GZ-CRIT");
}

// The divisor is the rounded 57.3, and the fifth decimal shows it: 5 / 57.3 = 0.08726, where pi /
// 180 would give 0.08727. An empty question is worked at the default interval of 10 degrees, and a
// negative interval is refused.
TEST_F(GZCrit, IntervalOnly)
{
    const Json five = run({{"interval_deg", 5}});
    EXPECT_EQ(five.at("programme"), "interval only");
    const Json* l = line_of(stage_ref(five, "interval"), "Common interval h = degrees / 57.3");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->at("expression"), "5 / 57.3");
    EXPECT_EQ(l->at("result"), "0.08726 rad");

    const Json none = run(Json::object());
    EXPECT_EQ(line_of(stage_ref(none, "interval"), "Common interval h = degrees / 57.3")->at("result"), "0.17452 rad");
    EXPECT_EQ(none.at("common_interval_deg"), 10.0);
    EXPECT_THROW(run({{"interval_deg", -10}}), ValueError);
}

TEST_F(GZCrit, SimpsonOnStatedOrdinates)
{
    const Json angles = {0, 10, 20, 30, 40, 50, 60};
    // Five ordinates make four intervals, and the second rule takes its intervals in threes.
    EXPECT_THROW_MESSAGE(run({{"rule", "second"}, {"gz_m", {0, 0.1, 0.2, 0.3, 0.4}}, {"heel_deg", {0, 10, 20, 30, 40}}}),
                         ValueError, "Simpson's second rule needs 3k + 1 ordinates, not 5");
    // One is an odd number, but a single ordinate encloses no area, so it is refused with the same
    // message as an even count.
    EXPECT_THROW_MESSAGE(run({{"rule", "first"}, {"gz_m", {0.3}}, {"heel_deg", {30}}}), ValueError,
                         "Simpson's first rule needs an odd number of ordinates, not 1");

    // Rough ordinates: the two rules differ at the third decimal, and the note says so.
    const Json rough = run({{"rule", "First rule"}, {"gz_m", {0, 0.1, 0.2, 0.3, 0.4, 0.45, 0.5}}, {"heel_deg", angles}});
    // The first rule gives 5.1 x 0.17452 / 3 = 0.2967 and the second 4.55 x 3/8 x 0.17452 =
    // 0.2978. Seven ordinates suit both, so the rule not asked for is worked as a check and
    // published beside the other.
    EXPECT_EQ(rough.at("programme"), "simpson on stated ordinates");
    EXPECT_EQ(rough.at("multipliers"), Json({1, 4, 2, 4, 2, 4, 1}));
    EXPECT_TRUE(rough.contains("area_second_rule_mrad"));
    const Json& s = stage_ref(rough, "simpson");
    EXPECT_EQ(s.at("title"), "Simpson's First rule rule on the stated ordinates");
    EXPECT_TRUE(has_note(s, "The second rule on the same ordinates gives 0.2978 m rad; the two rules differ"));

    // A straight line: both rules are exact, and they agree.
    const Json line_ = run({{"rule", "second"}, {"gz_m", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}}, {"heel_deg", angles}});
    // The weighted sums are 5.4 by the first rule and 4.8 by the second, and both come to 0.3141 m
    // rad. The second rule is the one asked for here, so the first is the check.
    EXPECT_EQ(line_.at("rule"), "second");
    EXPECT_TRUE(has_note(stage_ref(line_, "simpson"),
                         "The first rule on the same ordinates gives 0.3141 m rad; the two "
                         "rules agree to the third decimal when both are admissible."));

    // The rule a text names: "Simpson's first" is the first rule, "s" alone the second.
    const Json five = run({{"rule", "Simpson's first"}, {"gz_m", {0, 0.1, 0.2, 0.3, 0.4}}, {"heel_deg", {0, 10, 20, 30, 40}}});
    EXPECT_EQ(five.at("rule"), "first");
    EXPECT_EQ(run({{"rule", "s"}, {"gz_m", {0, 0.1, 0.2, 0.3}}, {"heel_deg", {0, 10, 20, 30}}}).at("rule"), "second");
    EXPECT_THROW(run({{"rule", "first"}, {"gz_m", {0, 0.1, 0.2, 0.3}}, {"heel_deg", {0, 10, 20, 30}}}), ValueError);
    // Five ordinates suit the first rule and not the second. A check that cannot be made is
    // explained in a note and its key left out, whereas an asked-for rule that does not fit, as
    // with the four ordinates just before, is refused.
    const Json odd = run({{"rule", "first"}, {"gz_m", {0, 0.1, 0.2, 0.3, 0.4}}, {"heel_deg", {0, 10, 20, 30, 40}}});
    EXPECT_TRUE(has_note(stage_ref(odd, "simpson"),
                         "The second rule is not admissible here: Simpson's second rule needs 3k "
                         "+ 1 ordinates, not 5."));
    EXPECT_FALSE(odd.contains("area_second_rule_mrad"));
}

TEST_F(GZCrit, SimpsonRefusesAnglesThatDoNotIncrease)
{
    // Positions in the messages count from one: the 10 that follows 20 is the third angle,
    // heel_deg[3], and the lever "ten" is gz_m[2].
    EXPECT_THROW_MESSAGE(run({{"rule", "first"}, {"gz_m", {0, 0.1, 0.2}}, {"heel_deg", {0, 20, 10}}}), ValueError,
                         "P-GZ-CRIT: the stated angles must increase from one ordinate to the next; 10 follows 20 at "
                         "heel_deg[3]");
    EXPECT_THROW_MESSAGE(run({{"rule", "first"}, {"gz_m", {0, "ten", 0.2}}, {"heel_deg", {0, 10, 20}}}), ValueError,
                         "gz_m[2] = \"ten\" cannot be a lever: it must be a number");
}

TEST_F(GZCrit, AreasFromStatedOrdinatesAddTheOrigin)
{
    // The ordinates start at 10 degrees, so a zero is put in front to make up the four that the
    // second rule needs to 30 degrees: 3/8 x 0.17452 x (0.45 + 0.96 + 0.47) = 0.1230 m rad.
    const Json r = run({{"gz_ordinates_m", {{"10", 0.15}, {"20", 0.32}, {"30", 0.47}, {"40", 0.52}}},
                        {"gm_m", 0.8},
                        {"gz_at_10_source", "Read off the Curve"}});
    EXPECT_EQ(r.at("programme"), "areas from stated ordinates");
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "areas"}));
    // Stages are numbered over those this programme works, so the areas come second here although
    // the compliance programme has other stages before them.
    EXPECT_EQ(r.at("_working").at(1).at("stage"), 2);
    const Json& read = stage_ref(r, "read");
    EXPECT_TRUE(has_note(read, "GZ at 0 degrees is zero; the origin is added as the first ordinate."));
    EXPECT_TRUE(has_note(read, "The 10 degree ordinate is a CURVE READING supplied by the question (read off the curve), "
                               "not a computation."));
    EXPECT_NEAR(r.at("area_0_30_mrad").get<double>(), 3.0 / 8.0 * 10 / 57.3 * (3 * 0.15 + 3 * 0.32 + 0.47), 1e-12);
    EXPECT_EQ(r.at("gz_10_source"), "read off the drawn curve, as the question states");
    // Turning an area into tonne metres takes her displacement, which is not stated.
    EXPECT_FALSE(r.contains("dynamical_stability_to_upper_tmr"));
}

TEST_F(GZCrit, NonNumericStatedMappingsAreRefused)
{
    // A bad lever in a mapping is named by its key, gz_m.20, where a list would give a position in
    // brackets. The keys are checked too, because they are the angles of the curve.
    EXPECT_THROW_MESSAGE(run(stated_curve({{"10", 0.1}, {"20", "ten"}})), ValueError,
                         "gz_m.20 = \"ten\" cannot be a lever: it must be a number");
    EXPECT_THROW_MESSAGE(run(stated_curve({{"ten", 0.1}})), ValueError,
                         "gz_m.ten: gz_m is a table keyed by number (an angle or a hold), and \"ten\" is no number");
    EXPECT_THROW_MESSAGE(run({{"gz_ordinates_m", {{"10", ""}}}}), ValueError,
                         "gz_ordinates_m.10 = \"\" cannot be a lever: it must be a number");
}

// Half of what a programme needs is refused naming the rest, never worked as
// another programme on what is left (the interval alone, a GM alone).
TEST_F(GZCrit, APartOfAProgrammeIsRefusedNamingTheRest)
{
    // Five ordinates to 40 degrees satisfy the first rule, so the Simpson refusals are for the
    // part left out and not for a bad count.
    const Json ordinates = {0, 0.12, 0.27, 0.42, 0.51};
    const Json angles = {0, 10, 20, 30, 40};
    struct Case {
        const char* name;
        Json given;
        const char* message;
    };
    // The first three rows drop in turn the rule, the ordinates and the angles, which Simpson's
    // rule needs together. The last two name the ship but lack either her KG or where she floats,
    // and both messages offer stated GZ ordinates as the other way in.
    const Case cases[] = {
        {"Simpson without the rule", {{"gz_m", ordinates}, {"heel_deg", angles}},
         "P-GZ-CRIT: Simpson's rule on stated ordinates cannot be worked without the rule (rule), which the question "
         "does not state"},
        {"Simpson without the ordinates", {{"rule", "first"}, {"heel_deg", angles}},
         "P-GZ-CRIT: Simpson's rule on stated ordinates cannot be worked without the ordinates (gz_m), which the "
         "question does not state"},
        {"Simpson without the angles", {{"rule", "first"}, {"gz_m", ordinates}},
         "P-GZ-CRIT: Simpson's rule on stated ordinates cannot be worked without their angles (heel_deg), which the "
         "question does not state"},
        {"a GM without the ordinates", {{"gm_m", 0.75}},
         "P-GZ-CRIT: the areas from a stated GM cannot be worked without the GZ ordinates (gz_ordinates_m), which "
         "the question does not state"},
        {"a condition without the KG", {{"ship", "A"}, {"displacement_t", 12000}},
         "P-GZ-CRIT: the GZ curve cannot be formed without her KG (kg_m, or kg_fluid_m with her free surface in it), "
         "or the GZ ordinates themselves (gz_m), which the question does not state"},
        {"a KG without where she floats", {{"ship", "A"}, {"kg_m", 7.7}},
         "P-GZ-CRIT: the GZ curve cannot be formed without her displacement (displacement_t) or draught "
         "(draught_m), or the GZ ordinates themselves (gz_m), which the question does not state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MESSAGE(run(c.given), ValueError, c.message);
    }
}

TEST_F(GZCrit, TooLittleToWorkWithGivesNotesNotFigures)
{
    // One stated ordinate and the origin: no curve, no area, the criteria on what is known.
    const Json one = run({{"kg_fluid_m", 7.9}, {"gz_m", {{"30", 0.3}}}});  // no KM: no tangent either
    EXPECT_FALSE(one.contains("max_gz_curve_m"));
    EXPECT_FALSE(one.contains("area_0_30_mrad"));
    EXPECT_TRUE(has_note(stage_ref(one, "areas"), "The area to 30 degrees cannot be formed"));
    // The GZ at 30 degrees and the angle of maximum GZ are not in this list: the single ordinate
    // is enough to judge those two rows.
    EXPECT_TRUE(has_note(stage_ref(one, "criteria"), "Not decided (no value): area_0_30, area_0_40, area_30_40, gm"));
    EXPECT_FALSE(one.contains("angle_vanishing_stability_deg"));

    // Outside both books with no KM: nothing to assess, and nothing made up.
    const Json lost = run({{"displacement_t", 500000}, {"kg_m", 7.0}});
    EXPECT_TRUE(stage_ref(lost, "criteria").at("skipped"));
    EXPECT_EQ(stage_ref(lost, "criteria").at("notes").at(0), "Nothing to assess.");
    EXPECT_FALSE(lost.contains("complies"));

    EXPECT_THROW_MESSAGE(run({{"displacement_t", 15000}, {"kg_m", 7.0}, {"angle_of_flooding_deg", 0}}), ValueError,
                         "angle_of_flooding_deg = 0.0 deg cannot be an angle of flooding: water floods in at an "
                         "angle of heel, at least 1 degree");
}

// ---------------------------------------------------------------------------
// Condition and hydrostatics

TEST_F(GZCrit, TheFluidKgNoteOnlyForAKgNotStatedAsFluid)
{
    // The figure is 7.8 both times, and the key it is stated under decides whether the note
    // appears.
    const Json fluid = run({{"displacement_t", 15000}, {"kg_fluid_m", 7.8}});
    EXPECT_FALSE(has_note(stage_ref(fluid, "condition"), "No free surface is stated"));
    const Json solid = run({{"displacement_t", 15000}, {"kg_m", 7.8}});
    EXPECT_TRUE(has_note(stage_ref(solid, "condition"),
                         "No free surface is stated (fsm_tm), so the KG given is taken as the fluid KG."));
    EXPECT_TRUE(has_note(stage_ref(solid, "read"), "No water density stated; salt water (RD 1.025) assumed."));
    EXPECT_EQ(solid.at("kg_fluid_m"), 7.8);
}

TEST_F(GZCrit, WeightsCarryTheMomentAndOneWithNoKgIsRefused)
{
    // W = 15000 - 500 + 300 = 14800 t and the moment is 117000 - 500 + 3600 = 120100 t m, so KG =
    // 8.1149 m. The free surface moment is divided by the final displacement, 1500 / 14800 =
    // 0.1014 m, not the 0.1000 that 15000 would give. Both weights are stated positive, and the
    // list they stand in gives the direction. loaded is a single row with no list round it.
    const Json carried = run({{"displacement_t", 15000},
                              {"kg_m", 7.8},
                              {"fsm_tm", 1500},
                              {"consumed", {{{"name", "fuel"}, {"w_t", 500}, {"kg_m", 1.0}}}},
                              {"loaded", {{"name", "deck cargo"}, {"w_t", 300}, {"kg_m", 12.0}}}});
    EXPECT_DOUBLE_EQ(carried.at("displacement_final_t").get<double>(), 14800.0);
    const double kg = (15000 * 7.8 - 500 * 1.0 + 300 * 12.0) / 14800.0;
    EXPECT_DOUBLE_EQ(carried.at("kg_final_m").get<double>(), kg);
    EXPECT_DOUBLE_EQ(carried.at("kg_fluid_m").get<double>(), kg + 1500.0 / 14800.0);
    EXPECT_DOUBLE_EQ(carried.at("fsc_m").get<double>(), 1500.0 / 14800.0);
    // Shown at two decimals, carried unrounded into the GM: each line says so.
    const Json& condition = stage_ref(carried, "condition");
    ASSERT_NE(line_of(condition, "KG = moment / W"), nullptr);
    // Checked against the shared formatter and then against the literal text, so a change in the
    // formatter alone still shows.
    EXPECT_EQ(line_of(condition, "KG = moment / W")->at("result"), carried_figure_text(kg, 2, kg, "m"));
    EXPECT_EQ(line_of(condition, "KG = moment / W")->at("result"), "8.1149 -> 8.11 m (8.1149 carried)");
    ASSERT_NE(line_of(condition, "KG_fluid = KG_solid + FSC"), nullptr);
    EXPECT_EQ(line_of(condition, "KG_fluid = KG_solid + FSC")->at("result"), "8.2162 -> 8.22 m (8.2162 carried)");

    // A weight with no Kg leaves her KG after it unknown: refused, naming the
    // row's Kg, never worked as though the weight were not there.
    try {
        // The row in error is the first, and the message counts rows from one. weights keeps the
        // sign of its rows, so -100 is ballast taken out.
        run({{"displacement_t", 15000},
             {"kg_m", 7.8},
             {"weights", {{{"name", "stores"}, {"w_t", 200}}, {{"name", "ballast"}, {"w_t", -100}, {"kg_m", 0.8}}}}});
        // The message is searched for a fragment, so the exception is caught by hand and a solve
        // that returns has to be failed here.
        ADD_FAILURE() << "a weight with no Kg was worked";
    } catch (const ValueError& refused) {
        EXPECT_NE(std::string(refused.what()).find("weights[1].kg_m"), std::string::npos) << refused.what();
    }

    // 1500 t cannot be used out of 1000 t. The row has no Kg either, so this pins that the
    // question is refused and not which of the two reasons is given.
    EXPECT_THROW(run({{"displacement_t", 1000}, {"kg_m", 7.0}, {"consumed", {{{"w_t", 1500}}}}}), ValueError);
}

// A tank that cannot hold the weight put into or drawn from it leaves a
// condition she cannot be in: no verdict is given on it, the solve is refused
// with the sum. The capacity is the question's when stated, else the book's
// row (No. 3 D.B. tank port, 210.3 m3 of water ballast: 215.6 t in salt water).
TEST_F(GZCrit, ATankOverItsCapacityLeavesNoConditionToAssess)
{
    struct Case {
        const char* list;
        Json item;
        const char* refusal;  // empty: assessed
    };
    // Capacity times density is set against the size of the weight, whichever way it moves: 210.3
    // x 1.025 = 215.56 t, so 215 t fits and 400 t is 184.44 t over. The fuel oil tank is tried on
    // both sides of its limit as well, 180 t and 250 t against 191.1 x 0.950 = 181.5 t.
    const Case cases[] = {
        {"loaded", {{"tank", "No. 3 D.B. tank port"}, {"w_t", 400}, {"kg_m", 0.73}},
         "No. 3 D.B. tank port: the tank holds 210.3 m3 x 1.025 = 215.6 t and the question puts 400.0 t into it, "
         "184.4 t more than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        {"loaded", {{"tank", "No. 3 D.B. tank port"}, {"w_t", 215}, {"kg_m", 0.73}}, ""},
        {"consumed", {{"tank", "No. 3 D.B. tank port"}, {"w_t", 300}, {"kg_m", 0.73}},
         "No. 3 D.B. tank port: the tank holds 210.3 m3 x 1.025 = 215.6 t and the question draws 300.0 t from it, "
         "84.4 t more than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        // A negative weight under a list that keeps the sign is drawn; fresh
        // water from the book's liquid: 64.8 m3 x 1.000.
        {"weights", {{"tank", "Fresh water tank port"}, {"w_t", -100}, {"kg_m", 10.35}},
         "Fresh water tank port: the tank holds 64.8 m3 x 1.000 = 64.8 t and the question draws 100.0 t from it, "
         "35.2 t more than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        // An oil tank of the book: the oil's density is the book's particular
        // (fuel oil 0.950, diesel oil 0.850) when the question states none.
        {"loaded", {{"tank", "No. 4 D.B. tank centre"}, {"w_t", 250}, {"kg_m", 0.7}},
         "No. 4 D.B. tank centre: the tank holds 191.1 m3 x 0.950 = 181.5 t and the question puts 250.0 t into it, "
         "68.5 t more than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        {"loaded", {{"tank", "No. 4 D.B. tank centre"}, {"w_t", 180}, {"kg_m", 0.7}}, ""},
        {"loaded", {{"tank", "Diesel oil tank centre"}, {"w_t", 80}, {"kg_m", 1.04}},
         "Diesel oil tank centre: the tank holds 83.5 m3 x 0.850 = 71.0 t and the question puts 80.0 t into it, "
         "9.0 t more than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        // The question's capacity and density, the line named by its name.
        {"loaded", {{"name", "fuel oil"}, {"capacity_m3", 200}, {"liquid_rd", 0.95}, {"w_t", 250}, {"kg_m", 0.7}},
         "fuel oil: the tank holds 200 m3 x 0.950 = 190.0 t and the question puts 250.0 t into it, 60.0 t more "
         "than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        // The question's capacity stands before the book's: 400 m3 x 1.025 holds 410 t.
        {"loaded", {{"tank", "No. 3 D.B. tank port"}, {"capacity_m3", 400}, {"w_t", 400}, {"kg_m", 0.73}}, ""},
    };
    // Ship A is named, so the tank names in the cases are looked up in her book.
    const Json example = {{"ship", "A"}, {"displacement_t", 14250}, {"kg_m", 7.45}, {"fsm_tm", 1200},
                          {"water_rd", 1.025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.dump());
        Json given = example;
        // Json::array makes the list of one row explicit; plain braces round a single object can
        // be taken as the object itself.
        given[c.list] = Json::array({c.item});
        // An empty refusal begins with its terminating zero, so it tests false and the case goes
        // to the else branch.
        if (*c.refusal) {
            EXPECT_THROW_MESSAGE(run(given), ValueError, c.refusal);
        } else {
            // The presence of the key shows that a verdict was reached; which way it went is not
            // tested here.
            EXPECT_TRUE(run(given).contains("complies"));
        }
    }
}

TEST_F(GZCrit, AStatedKmReplacesTheBooksOnlyBeyondTwoCentimetres)
{
    // The book's KM is read first, so the offsets of 0.01 and 0.03 m fall either side of the two
    // centimetres whatever the table gives. Inside the tolerance the book's figure stands and the
    // question's is noted; outside it the question's is worked.
    const Json base = run({{"displacement_t", 15000}, {"kg_m", 7.8}});
    const double book_km = base.at("km_m").get<double>();

    const Json near = run({{"displacement_t", 15000}, {"kg_m", 7.8}, {"km_m", book_km + 0.01}});
    EXPECT_DOUBLE_EQ(near.at("km_m").get<double>(), book_km);
    EXPECT_TRUE(has_note(stage_ref(near, "hydrostatics"), "The question's KM"));

    const Json far = run({{"displacement_t", 15000}, {"kg_m", 7.8}, {"km_m", book_km + 0.03}});
    EXPECT_DOUBLE_EQ(far.at("km_m").get<double>(), book_km + 0.03);
    EXPECT_TRUE(has_note(stage_ref(far, "hydrostatics"), "The question states KM "));
}

TEST_F(GZCrit, BookChoiceAndItsFailures)
{
    // 500000 t fits neither book, but the stated KM still gives GM = 8.0 - 7.0 = 1.0 m.
    const Json big = run({{"displacement_t", 500000}, {"kg_m", 7.0}, {"km_m", 8.0}});
    EXPECT_TRUE(
        has_note(stage_ref(big, "hydrostatics"), "No book is read for this ship; the question's KM and KN are used."));
    EXPECT_DOUBLE_EQ(big.at("gm_m").get<double>(), 1.0);

    const Json named = run({{"ship", "MV Nowhere"}, {"displacement_t", 15000}, {"kg_m", 7.0}, {"km_m", 8.0}});
    EXPECT_TRUE(has_note(stage_ref(named, "read"), "The question names ship 'MV Nowhere'"));

    EXPECT_THROW_MESSAGE(run({{"draught_m", 30.0}, {"kg_m", 7.0}}), ValueError,
                         "a draught is stated but no book can be entered on it");
    // Naming the ship fixes the book: 60000 t is off Ship A's tables and is refused, where the
    // unnamed 50000 t further down is moved to Ship B.
    EXPECT_THROW(run({{"ship", "A"}, {"displacement_t", 60000}, {"kg_m", 7.0}}), OutOfRangeError);
    EXPECT_THROW(run({{"displacement_t", 15000}, {"kg_m", 7.0}, {"water_rd", 1.2}}), ValueError);

    const Json b = run({{"displacement_t", 50000}, {"kg_m", 10.0}});
    EXPECT_TRUE(
        has_note(stage_ref(b, "hydrostatics"), "The condition lies outside Ship A's tables and inside Ship B's"));
    EXPECT_EQ(line_of(stage_ref(b, "hydrostatics"), "Ship")->at("result"), "Ship B, table shipB_hydrostatics");
}

// ---------------------------------------------------------------------------
// KN and GZ

TEST_F(GZCrit, StatedKnAgainstTheBooksRow)
{
    // The book's row is taken from a plain solve and the question's columns are built from it, so
    // the test does not depend on the figures in the table.
    const Json base = run({{"displacement_t", 15000}, {"kg_m", 7.8}});
    const Json book_kn = base.at("kn_m");
    const Json book_angles = base.at("angles_deg");

    // The labels become 10, 20, 30 and so on, where Ship A's row starts at 12 degrees. The values
    // move by 0.01 m, down at even indexes and up at odd ones, which is still near enough to count
    // as the same row.
    Json shifted_labels = Json::array();
    Json near_values = Json::array();
    for (std::size_t i = 0; i < book_kn.size(); ++i) {
        shifted_labels.push_back(10.0 * static_cast<double>(i + 1));
        near_values.push_back(book_kn[i].get<double>() + (i % 2 ? 0.01 : -0.01));
    }
    const Json shifted = run({{"displacement_t", 15000}, {"kg_m", 7.8}, {"kn_m", near_values}, {"heel_deg", shifted_labels}});
    // Right values under wrong angles are treated as a labelling slip: the book's angles and its
    // own unmoved KN are what gets worked.
    EXPECT_EQ(shifted.at("angles_deg"), book_angles);
    EXPECT_EQ(shifted.at("kn_m"), book_kn);
    EXPECT_TRUE(has_note(stage_ref(shifted, "kn"),
                         "The question's KN values are Ship A's row value for value, but labelled "
                         "10, 20, 30"));

    const Json agree = run({{"displacement_t", 15000}, {"kg_m", 7.8}, {"kn_m", near_values}, {"heel_deg", book_angles}});
    EXPECT_TRUE(has_note(stage_ref(agree, "kn"), "The question's KN values agree with the book's row."));

    Json far_values = near_values;
    // Index 2 already stands 0.01 m below the book, so adding 0.05 leaves it 0.04 above, the
    // difference the note quotes.
    far_values[2] = far_values[2].get<double>() + 0.05;
    const Json differ = run({{"displacement_t", 15000}, {"kg_m", 7.8}, {"kn_m", far_values}, {"heel_deg", book_angles}});
    EXPECT_TRUE(has_note(stage_ref(differ, "kn"),
                         "The question's KN column differs from the book's row at this displacement "
                         "by up to 0.040 m"));
    EXPECT_NE(line_of(stage_ref(differ, "kn"), "Book's row for comparison"), nullptr);
    // Once the column truly differs, the question's values are the ones worked, rounded to two
    // decimals; the book's row is shown for comparison.
    EXPECT_NEAR(differ.at("kn_m").at(2).get<double>(), round_half_up(far_values[2].get<double>(), 2), 1e-12);
}

TEST_F(GZCrit, PrintedChainOfAStatedKnColumn)
{
    // KG sin 30 = 8.25 x 0.5 = 4.125, printed 4.13, so the printed chain gives 4.60 - 4.13 = 0.47
    // while the exact one gives 0.475. Three result names have to agree on the exact figure.
    const Json r = run({{"kg_fluid_m", 8.25}, {"kn_m", {{"10", 1.60}, {"20", 3.10}, {"30", 4.60}, {"40", 5.80}}}});
    // The result names carry the full-precision chain the verdict is decided
    // on; the examiner's printed chain is published beside it.
    EXPECT_NEAR(r.at("gz_30_m").get<double>(), 0.475, 1e-12);
    EXPECT_NEAR(r.at("gz_30deg_m").get<double>(), 0.475, 1e-12);
    EXPECT_NEAR(r.at("gz_30_exact_m").get<double>(), 0.475, 1e-12);
    EXPECT_EQ(r.at("gz_30_printed_m"), 0.47);
    EXPECT_EQ(r.at("kg_sin_30_m"), 4.13);
    EXPECT_EQ(r.at("gz_chain"), "exact");
    // No displacement or draught is stated, so there is no condition to work and nothing to enter
    // a book on.
    EXPECT_TRUE(stage_ref(r, "condition").at("skipped"));
    EXPECT_TRUE(stage_ref(r, "hydrostatics").at("skipped"));
    EXPECT_TRUE(
        has_note(stage_ref(r, "hydrostatics"), "No KM: neither the book nor the question supplies one, so no GM."));
    // The criteria are judged on what there is: no GM, so the GM row is undecided.
    EXPECT_TRUE(has_note(stage_ref(r, "criteria"), "Not decided (no value): gm"));
    EXPECT_FALSE(r.contains("gm_criterion_pass"));
}

TEST_F(GZCrit, StatedGzTableSkipsKnAndAKgWithoutKnSkipsGz)
{
    const Json stated = run(stated_curve({{"10", 0.12}, {"20", 0.30}, {"30", 0.42}, {"40", 0.40}}));
    const Json& kn = stage_ref(stated, "kn");
    EXPECT_TRUE(kn.at("skipped"));
    EXPECT_EQ(kn.at("notes").at(0), "The question states the GZ ordinates directly; no KN is read.");
    // The gz stage is still written for stated ordinates, with the word stated where the KN
    // subtraction would stand.
    EXPECT_EQ(line_of(stage_ref(stated, "gz"), "  30 deg")->at("expression"), "stated");

    const Json no_kn = run({{"km_m", 8.5}, {"kg_m", 7.9}});
    const Json& gz = stage_ref(no_kn, "gz");
    EXPECT_TRUE(gz.at("skipped"));
    EXPECT_EQ(gz.at("notes").at(0), "No KN column, and no GZ ordinates (gz_m) are stated, so no GZ can be formed.");
    EXPECT_TRUE(stage_ref(no_kn, "curve").at("skipped"));
    // gz and curve stay in the working although they are skipped, while the areas stage is not
    // written at all.
    EXPECT_EQ(stage_keys(no_kn),
              (std::vector<std::string>{"read", "condition", "hydrostatics", "kn", "gz", "curve", "criteria"}));
    // The GM alone passes; with the rest undecided she is not proved to comply.
    EXPECT_FALSE(no_kn.contains("complies"));
    EXPECT_EQ(no_kn.at("verdict_overall"), "not decided");
    EXPECT_EQ(line_of(stage_ref(no_kn, "criteria"), "Overall under MS (Load Line) Regulations 1998, MSN 1752(M)")
                  ->at("result"),
              "not decided");
}

TEST_F(GZCrit, ACurveStatedOnlyTo30DegreesIsNotDecided)
{
    // Every decided row passes, but the areas to 40 degrees cannot be formed.
    const Json passing = run({{"gz_m", {{"0", 0.0}, {"10", 0.12}, {"20", 0.30}, {"30", 0.42}}}});
    const Json& criteria = stage_ref(passing, "criteria");
    EXPECT_EQ(line_of(criteria, "Area 0 to 40 deg")->at("result"), "not available; limit 0.09 m rad");
    EXPECT_EQ(passing.at("verdict_overall"), "not decided");
    // None of the four verdict keys may appear, not even as false: missing areas prove neither
    // answer, and a false here would read as a failure.
    for (const char* name : {"complies", "complies_bool", "complies_load_line_1998", "complies_is_code_2008"}) {
        EXPECT_FALSE(passing.contains(name)) << name;
    }
    EXPECT_TRUE(has_note(criteria, "Not decided (no value): area_0_40, area_30_40"));
    // A decided row that fails is proof enough.
    const Json failing = run({{"gz_m", {{"0", 0.0}, {"10", 0.02}, {"20", 0.05}, {"30", 0.08}}}});
    EXPECT_EQ(failing.at("verdict_overall"), "does not comply");
    EXPECT_EQ(failing.at("complies_bool"), false);
}

TEST_F(GZCrit, AStatedGzTableThatOnlyKnowsItsCurveIsAssessed)
{
    // The first ordinate is 0.01 and not zero, which shows whether the stated row or an added
    // origin is in the sum: 0.01 + 0.36 + 0.90 + 0.42 = 1.69. Five angles come back, so no second
    // origin has been put in.
    const Json r = run({{"gz_m", {{"0", 0.01}, {"10", 0.12}, {"20", 0.30}, {"30", 0.42}, {"40", 0.40}}}});
    EXPECT_EQ(r.at("programme"), "compliance");
    // The stated 0 degree row is the origin: it is in the sum to 30 degrees.
    EXPECT_NEAR(r.at("simpson_sum_to_30").get<double>(), 0.01 + 3 * 0.12 + 3 * 0.30 + 0.42, 1e-12);
    EXPECT_EQ(r.at("angles_deg").size(), 5u);
}

// ---------------------------------------------------------------------------
// Curve

TEST_F(GZCrit, RangeOfStability)
{
    // The lever is still 0.2 m at the last ordinate, so the range is open-ended: a text says so,
    // and the numeric key is withheld instead of being extrapolated.
    const Json beyond = run(stated_curve({{"10", 0.12}, {"20", 0.30}, {"30", 0.42}, {"40", 0.40}, {"50", 0.2}}));
    EXPECT_EQ(beyond.at("angle_vanishing_stability_text"), "beyond 50 deg");
    EXPECT_FALSE(beyond.contains("angle_vanishing_stability_deg"));

    // Between 60 and 70 degrees the lever falls from 0.30 to -0.10, so the straight line crosses
    // zero at 60 + 10 x 0.30 / 0.40 = 67.5. The crossing of the smooth curve has its own key and
    // need not equal it, so the test holds it just to the same interval.
    const Json crossing = run(stated_curve(
        {{"10", 0.12}, {"20", 0.30}, {"30", 0.42}, {"40", 0.45}, {"50", 0.40}, {"60", 0.30}, {"70", -0.10}}));
    EXPECT_DOUBLE_EQ(crossing.at("angle_vanishing_stability_deg").get<double>(), 67.5);
    const double curve = crossing.at("angle_vanishing_stability_curve_deg").get<double>();
    EXPECT_GT(curve, 60.0);
    EXPECT_LT(curve, 70.0);
    EXPECT_EQ(line_of(stage_ref(crossing, "curve"), "Angle of vanishing stability (linear between ordinates)")
                  ->at("expression"),
              "60 + (70 - 60) x 0.30 / (0.30 + 0.10)");
}

TEST_F(GZCrit, RoundingFlagWhenTheCurvePeaksBelowThirtyAndTheTableAtIt)
{
    // The lever at 20 degrees (0.45) is well above the one at 40 (0.30), which pulls the peak
    // back: a parabola through those two and the 0.50 at 30 peaks at 27 degrees. The side of 30
    // matters, as the angle of maximum GZ is judged against 30 degrees.
    const Json r = run(stated_curve({{"10", 0.20}, {"20", 0.45}, {"30", 0.50}, {"40", 0.30}, {"50", 0.05}}));
    EXPECT_EQ(r.at("angle_max_gz_deg"), 30.0);
    EXPECT_LT(r.at("angle_max_gz_curve_deg").get<double>(), 30.0);
    EXPECT_TRUE(has_note(stage_ref(r, "curve"),
                         "ROUNDING FLAG: the tabulated maximum is at 30 deg but the smooth curve peaks at "));
}

TEST_F(GZCrit, NegativeGmGivesTheAngleOfLollAndFailsOnGm)
{
    Json g = stated_curve({{"5", -0.01}, {"10", 0.02}, {"20", 0.15}, {"30", 0.30}, {"40", 0.35}, {"50", 0.25}});
    g["kg_fluid_m"] = 8.55;  // GM -0.05
    const Json r = run(g);
    EXPECT_TRUE(has_note(stage_ref(r, "curve"), "The GM is negative"));
    const double loll = r.at("angle_of_loll_deg").get<double>();
    // The lever changes sign between 5 degrees (-0.01) and 10 degrees (0.02), where a straight
    // line would cross at about 6.7. The lower bound keeps out the trivial zero at the origin.
    EXPECT_GT(loll, 0.5);
    EXPECT_LT(loll, 10.0);
    EXPECT_EQ(r.at("gm_criterion_pass"), false);
    EXPECT_EQ(r.at("complies"), "no");
    EXPECT_EQ(r.at("complies_bool"), false);
    // criteria_failed lists the rows by their printed label and not by a result key, so rewording
    // a label changes this list as well.
    EXPECT_NE(std::find(r.at("criteria_failed").begin(), r.at("criteria_failed").end(), "Initial GM (fluid)"),
              r.at("criteria_failed").end());
}

TEST_F(GZCrit, FloodingAngleGovernsBelowForty)
{
    Json g = stated_curve({{"10", 0.12}, {"20", 0.30}, {"30", 0.42}, {"40", 0.45}, {"50", 0.40}});
    g["angle_of_flooding_deg"] = 36.0;
    // 36 / 4 = 9, so the ordinates stand at 0, 9, 18, 27 and 36 degrees and those between the
    // stated angles are read from the curve. Five ordinates suit the first rule. area_0_40_mrad
    // keeps its name but holds the area to 36 degrees, so the 40 must not be taken literally.
    const Json r = run(g);
    EXPECT_EQ(r.at("governing_upper_angle_deg"), 36.0);
    ASSERT_TRUE(r.contains("area_to_thetaf_mrad"));
    EXPECT_EQ(r.at("area_to_thetaf_mrad"), r.at("area_0_40_mrad"));
    const Json& areas = stage_ref(r, "areas");
    EXPECT_NE(line_of(areas, "0 to 36 deg, first rule"), nullptr);
    EXPECT_NE(line_of(areas, "Ordinate at 27 deg"), nullptr);
    EXPECT_EQ(line_of(areas, "Common interval h = degrees / 57.3")->at("expression"), "9 / 57.3");
    // Rows 1 and 2, counted from zero, are the two areas that end at the governing upper angle, so
    // their labels change with it.
    const Json table = r.at("criteria_table");
    EXPECT_EQ(table.at(1).at("label"), "Area 0 to 36 deg (the flooding angle)");
    EXPECT_EQ(table.at(2).at("label"), "Area 30 to 36 deg");
    EXPECT_TRUE(has_note(stage_ref(r, "curve"), "The flooding angle 36.0 deg is below 40, so it governs the second and "
                                                "third area criteria: the interval becomes theta_f / 4 = 9.000 deg."));

    // Flooding at 25 degrees ends the upper area before 30, so the area from 30 to that angle runs
    // backwards and, with positive levers, comes out negative. The row has to fail on that figure,
    // not drop out of the table.
    g["angle_of_flooding_deg"] = 25.0;
    const Json low = run(g);
    EXPECT_TRUE(has_note(stage_ref(low, "curve"), "The flooding angle lies below 30 deg"));
    EXPECT_EQ(low.at("area_30_40_criterion_pass"), false);
    EXPECT_LT(low.at("area_30_40_mrad").get<double>(), 0.0);
}

// ---------------------------------------------------------------------------
// Criteria

TEST_F(GZCrit, ReadingDistanceAndTheCurrencyPoint)
{
    // Area to 30 = 3/8 x 10/57.3 x sum: a sum of 0.8633 puts it 0.0015 above 0.055.
    Json g = stated_curve({{"10", 0.08}, {"20", 0.15}, {"28", 0.20}, {"30", 0.1733}, {"40", 0.15}});
    const Json r = run(g);
    const double area = r.at("area_0_30_mrad").get<double>();
    EXPECT_NEAR(area - 0.055, 0.0, 0.002);
    EXPECT_EQ(r.at("area_0_30_criterion_pass"), area >= 0.055);
    EXPECT_TRUE(
        has_note(stage_ref(r, "criteria"), "WITHIN READING DISTANCE OF THE LIMIT: Area under the curve 0 to 30 deg"));
    // 28 degrees is short of the 30 the Load Line Regulations are judged on and yet enough for the
    // IS Code, so one curve gives two answers on this row.
    EXPECT_EQ(r.at("angle_max_gz_deg"), 28.0);
    EXPECT_EQ(r.at("angle_of_max_gz_criterion_pass"), false);
    EXPECT_EQ(r.at("angle_of_max_gz_criterion_pass_is_code"), true);
    EXPECT_EQ(r.at("complies_load_line_1998"), "no");
    EXPECT_TRUE(has_note(stage_ref(r, "criteria"),
                         "CURRENCY POINT: the angle of maximum GZ passes one instrument and fails "
                         "the other."));

    // Naming the other instrument swaps the primary and the secondary. The pass key without a
    // suffix follows the instrument applied and so turns true, while complies_load_line_1998 stays
    // with its own instrument and does not move.
    g["criteria"] = "IMO 2008 IS Code";
    const Json is = run(g);
    EXPECT_EQ(is.at("instrument"), "IMO 2008 IS Code, Part A 2.2");
    EXPECT_EQ(is.at("instrument_secondary"), "MS (Load Line) Regulations 1998, MSN 1752(M)");
    EXPECT_EQ(is.at("angle_of_max_gz_criterion_pass"), true);
    EXPECT_EQ(is.at("complies_load_line_1998"), "no");
    EXPECT_EQ(line_of(stage_ref(is, "criteria"), "Instrument applied")->at("result"),
              "IMO 2008 IS Code, Part A 2.2  (named in the question)");
}

TEST_F(GZCrit, TheVerdictIsTheExactChainsWithThePrintedChainFlaggedBesideIt)
{
    // KN 4.1951 at 30 prints 4.20: 4.20 - 4.00 = 0.20 would pass on the printed
    // chain; the verdict is the full-precision 0.1951, which fails, and the row
    // shows the figure one decimal finer rather than "by 0.00".
    const Json r = run({{"kg_fluid_m", 8.0},
                        {"km_m", 8.6},
                        {"kn_m", {{"10", 1.50}, {"20", 2.90}, {"30", 4.1951}, {"40", 5.30}, {"50", 6.0}}}});
    EXPECT_NEAR(r.at("gz_30_m").get<double>(), 0.1951, 1e-12);
    EXPECT_NEAR(r.at("gz_at_30_m").get<double>(), 0.1951, 1e-12);
    EXPECT_EQ(r.at("gz_30_printed_m"), 0.2);
    EXPECT_EQ(r.at("gz_at_30_printed_m"), 0.2);
    EXPECT_EQ(r.at("gz_at_30_criterion_pass"), false);
    const Json& criteria = stage_ref(r, "criteria");
    EXPECT_TRUE(has_note(criteria, "ROUNDING FLAG: GZ at 30 deg or beyond fails on the exact chain (0.1951) and "
                                   "passes on the printed chain (0.2000)."));
    EXPECT_EQ(testsupport::expression_of(criteria, "GZ at 30 deg or beyond"), "0.195 against 0.2 m  (printed chain 0.20)");
    // 0.20 - 0.1951 = 0.0049, which two decimals would print as nothing and three print as 0.005.
    EXPECT_EQ(testsupport::result_of(criteria, "GZ at 30 deg or beyond"), "does not comply by 0.005 m");
    EXPECT_EQ(r.at("verdict_gz30"), "does not comply, 0.195 against 0.20 m");
    EXPECT_EQ(testsupport::expression_of(criteria, "Angle of maximum GZ"), "30.0 against 30 deg  (printed chain 30.0)");
    EXPECT_EQ(testsupport::result_of(stage_ref(r, "curve"), "GZ at 30 deg"),
              "0.1951 m; the largest at or beyond 30 deg is 0.1951 m  (printed chain 0.20 and 0.20 m)");
}

TEST_F(GZCrit, MinimumGmStatedReplacesTheLimit)
{
    Json g = stated_curve({{"10", 0.12}, {"20", 0.30}, {"30", 0.42}, {"40", 0.45}});
    // The GM is 8.5 - 7.9 = 0.60 m, which fails against 0.70. The stated minimum has to reach the
    // limit, the verdict words and the row of the table alike, so the one failure is looked for
    // under several names.
    g["min_gm_m"] = 0.7;
    const Json r = run(g);
    EXPECT_EQ(r.at("gm_limit_m"), 0.7);
    EXPECT_EQ(r.at("gm_verdict"), "does not comply");
    EXPECT_EQ(r.at("criterion_gm_pass"), "fail");
    EXPECT_EQ(r.at("verdict_gm"), "does not comply, 0.60 against 0.70 m");
    EXPECT_EQ(r.at("criteria_table").at(5).at("limit"), 0.7);
}

// ---------------------------------------------------------------------------
// The books

TEST_F(GZCrit, JustBelowTheirOwnLimitTheCriteriaPassAndNameTheBooksFigure)
{
    // Ship B at 70000 t: the criteria's own limit is 12.759 m (the book's row
    // stands lower, at 12.555 m, so that its line to the 67500 t row stays
    // inside the criteria). At 12.71 m the printed chain puts the area from
    // 30 degrees to the flooding angle at 0.02998 m rad and failed it; at
    // full precision it passes, and a millimetre above 12.759 m it fails.
    // The book passes none of them, and the verdict names its figure.
    struct Case {
        double kg;
        bool complies;
    };
    // The three KGs stand on both sides of the criteria's own 12.759 m and all above the book's
    // 12.555 m. P-MAXKG judges by the book and so answers false for the three of them, even where
    // the criteria pass.
    for (const Case c : {Case{12.71, true}, Case{12.759, true}, Case{12.769, false}}) {
        SCOPED_TRACE(c.kg);
        const Json given = {{"ship", "B"}, {"displacement_t", 70000}, {"kg_m", c.kg}};
        const Json r = run(given);
        EXPECT_EQ(r.at("complies_bool"), c.complies);
        EXPECT_EQ(solve("P-MAXKG", given).at("complies"), false);
        // The opening words follow the criteria and change between the cases, while the part about
        // the book is the same for all three, so a pass by the criteria cannot be read without the
        // book's answer beside it.
        EXPECT_TRUE(testsupport::has_line(stage_ref(r, "criteria"), "Overall under MS (Load Line) Regulations 1998, MSN 1752(M)",
                             std::string(c.complies ? "complies" : "does not comply") +
                                 "; the book's maximum KG here is 12.555 m against 12.759 m by these criteria, and "
                                 "the book governs, as the examination uses it: by it she does not comply"))
            << stage_ref(r, "criteria").at("lines").dump();
    }
    const Json r = run({{"ship", "B"}, {"displacement_t", 70000}, {"kg_m", 12.71}});
    const Json& criteria = stage_ref(r, "criteria");
    EXPECT_EQ(testsupport::expression_of(criteria, "Area 30 to 35.8801 deg"),
              "0.031 against 0.03 m rad  (printed chain 0.030)");
    EXPECT_EQ(testsupport::result_of(criteria, "Area 30 to 35.8801 deg"), "complies by 0.001 m rad");
    // The printed chain's 0.02998 is itself written 0.0300 in the flag, level with the limit to
    // the eye, so the flag has to say in words which chain passes and which fails.
    EXPECT_TRUE(has_note(criteria, "ROUNDING FLAG: Area 30 to 35.8801 deg passes on the exact chain (0.03"));
    EXPECT_TRUE(testsupport::has_note_containing(criteria, ") and fails on the printed chain (0.0300)."));
}

TEST_F(GZCrit, AFailingMarginIsNeverWrittenAsNothing)
{
    // One millimetre above the criteria's own limit at 70000 t (12.759 m) the area
    // from 30 degrees fails by a hair: the row and the near-limit note write a
    // figure that shows the shortfall, or say it is less than the last place,
    // never "by 0.0000" or "-0.0000".
    const Json r = run({{"ship", "B"}, {"displacement_t", 70000}, {"kg_m", 12.760}});
    EXPECT_EQ(r.at("complies_bool"), false);
    const Json& criteria = stage_ref(r, "criteria");
    // Catches a shortfall written in zeros alone, such as "by 0.00 m" or "margin of -0.0000.". "by
    // 0.005 m" does not match, because a digit other than zero comes before the space.
    const std::regex nothing(R"(by 0\.0*( |$)|margin of -0\.0*\.)");
    // Counted so that the loop cannot pass by finding no failing row to look at.
    int failing = 0;
    for (const Json& line : criteria.at("lines")) {
        const std::string result = line.at("result").get<std::string>();
        if (result.rfind("does not comply by ", 0) == 0) {
            ++failing;
            EXPECT_FALSE(std::regex_search(result, nothing)) << result;
        }
    }
    EXPECT_GE(failing, 1);
    for (const Json& note : criteria.at("notes")) {
        EXPECT_FALSE(std::regex_search(note.get<std::string>(), nothing)) << note;
    }
    // Even at four decimals the area rounds to its limit, so a finer figure cannot show the
    // shortfall and the result puts it in words.
    EXPECT_EQ(testsupport::expression_of(criteria, "Area 30 to 35.8801 deg"),
              "0.0300 against 0.03 m rad  (printed chain 0.030)");
    EXPECT_EQ(testsupport::result_of(criteria, "Area 30 to 35.8801 deg"), "does not comply by less than 0.0001 m rad");
    EXPECT_TRUE(has_note(criteria, "WITHIN READING DISTANCE OF THE LIMIT: Area 30 to 35.8801 deg is 0.0300 against "
                                   "0.03 m rad, a shortfall of less than 0.0001 m rad."));
}

TEST_F(GZCrit, OffSaltWaterTheAnglesAreThoseOfTheSaltWaterEquivalent)
{
    // The flooding and deck edge angles belong to her underwater volume, as
    // the KN do: 12000 t in fresh water reads them where 12300 t in salt does.
    struct Case {
        double W;
        double rd;
        double salt_W;
    };
    // The salt water equivalent is W / rd x 1.025: 12000 t gives 12300 and 16500 t at 1.012 gives
    // 16711.96. The second is left as an expression, since a rounded weight could miss the 1e-9
    // tolerance on the angles.
    const Case cases[] = {{12000.0, 1.0, 12300.0}, {16500.0, 1.012, 16500.0 / 1.012 * 1.025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rd);
        const Json off = run({{"displacement_t", c.W}, {"kg_m", 7.0}, {"water_rd", c.rd}});
        const Json salt = run({{"displacement_t", c.salt_W}, {"kg_m", 7.0}, {"water_rd", 1.025}});
        for (const char* name : {"angle_of_flooding_deg", "angle_deck_edge_immersion_deg"}) {
            EXPECT_NEAR(off.at(name).get<double>(), salt.at(name).get<double>(), 1e-9) << name;
        }
    }
}

TEST_F(GZCrit, ShipAFromTheBookWithTheTangentReadingAtTenDegrees)
{
    // Ship A's KN begin at 12 degrees, so the Simpson ordinate at 10 is taken from the tangent at
    // the origin, GM x 10 / 57.3, and rounded to two decimals.
    const Json r = run({{"displacement_t", 15000}, {"kg_m", 7.6}, {"water_rd", 1.025}});
    EXPECT_TRUE(has_note(stage_ref(r, "kn"), "Ship A's KN table starts at 12 degrees."));
    const Json& areas = stage_ref(r, "areas");
    EXPECT_NE(line_of(areas, "Ordinate at 10 deg"), nullptr);
    EXPECT_TRUE(has_note(areas, "CURVE READING: the 10 degree ordinate is not tabulated"));
    for (const Json& n : areas.at("notes")) {
        if (n.get<std::string>().rfind("CURVE READING", 0) == 0) {
            // The two figures are what 0.01 m on the 10 degree ordinate is worth: 3/8 x 0.17452 x
            // 3 x 0.01 = 0.0020 by the second rule to 30 degrees, and 0.17452 / 3 x 4 x 0.01 =
            // 0.0023 by the first rule to 40.
            EXPECT_NE(n.get<std::string>().find("by 0.0020 m rad and the area to 40 by 0.0023 m rad."), std::string::npos);
        }
    }
    const double tangent = r.at("gm_m").get<double>() / 57.3 * 10.0;
    EXPECT_DOUBLE_EQ(r.at("gz_10_m").get<double>(), round_half_up(tangent, 2));
    EXPECT_TRUE(r.contains("angle_of_flooding_deg"));
    EXPECT_TRUE(r.contains("angle_deck_edge_immersion_deg"));
    EXPECT_TRUE(r.contains("dynamical_stability_to_upper_tmr"));
    EXPECT_TRUE(r.contains("area_0_30_exact_mrad"));
    EXPECT_EQ(r.at("criteria_table").size(), 6u);

    // A question's own 10 degree reading is used instead.
    const Json stated = run({{"displacement_t", 15000}, {"kg_m", 7.6}, {"gz_10_m", 0.11}});
    EXPECT_EQ(stated.at("gz_10_m"), 0.11);
    EXPECT_EQ(stated.at("gz_10_source"), "read off the drawn curve by the question (gz_10_m)");
    // The warning goes with the tangent reading, so it must disappear when the question supplies
    // the ordinate itself.
    EXPECT_FALSE(has_note(stage_ref(stated, "areas"), "CURVE READING"));
}

TEST_F(GZCrit, ShipAInFreshWaterEntersKnOnTheSaltWaterEquivalent)
{
    // The water is stated in words, which stand for a density of 1.000, and the equivalent is
    // 15000 x 1.025 = 15375 t. At the same volume she would weigh that much in salt water.
    const Json r = run({{"displacement_t", 15000}, {"kg_m", 7.6}, {"water", "fresh water"}});
    EXPECT_TRUE(has_note(stage_ref(r, "kn"),
                         "KN is a function of the underwater volume, so the table is entered on the salt "
                         "water equivalent displacement W / 1.000 x 1.025 = 15375.0 t."));
}

TEST_F(GZCrit, AMisprintThatMovesTheCurveIsWorkedAgainOnTheErratumsFit)
{
    const Json ship_b = {{"ship", "B"}, {"kg_m", 11.0}, {"water_rd", 1.025}};
    // Lays a case's own figures over the common Ship B question. update replaces matching keys, so
    // a case can also carry a KN column of its own.
    auto at = [&ship_b](Json extra) {
        Json given = ship_b;
        given.update(extra);
        return given;
    };
    // The fragments in flag must all stand in one note. vanishing is left empty where the case
    // does not check the angle.
    struct Case {
        const char* what;
        Json given;
        /// Fragments of the flag, or none when there is no flag.
        std::vector<std::string> flag;
        /// The printed answer's vanishing angle, kept whatever the fit says.
        std::optional<double> vanishing;
    };
    // At 13.05 m the printed 40 degree KN is about 6.507 m, less 11 sin 40 = 7.071, so the lever
    // turns negative and the curve seems to vanish at 37 degrees. The fit is 2.000 m higher, which
    // makes the lever +1.44 m and carries the range to 77. On the 13.2 m row the 30 degree KN is
    // 0.027 m out, worth 3/8 x 0.17452 x 0.027 = 0.0018 m rad on the area to 30.
    const Case cases[] = {
        {"between two misprinted rows",
         at({{"draught_m", 13.05}}),
         {"ERRATUM FLAG: the KN reading passes through misprinted cells of shipB_kn_values that the book keeps as "
          "printed (kn_40deg_m at draught_m 13.0: 6.523 printed, 8.523 fits; kn_40deg_m at draught_m 13.1: 6.490 "
          "printed, 8.490 fits; kn_80deg_m at draught_m 13.0: 10.506 printed, 10.668 fits;",
          "the angle of vanishing stability is 37.0 deg as printed and 77.2 deg on the fit",
          "the angle of maximum GZ is 50.0 deg as printed and 40.0 deg on the fit",
          "the area 0 to 36.74 deg is 0.4802 m rad as printed and 0.5200 m rad on the fit",
          "The printed figures stay the answer."},
         37.0},
        {"on a misprinted row, read direct",
         at({{"draught_m", 13.0}}),
         {"(kn_40deg_m at draught_m 13.0: 6.523 printed, 8.523 fits; kn_80deg_m at draught_m 13.0: 10.506 printed, "
          "10.668 fits)",
          "the angle of vanishing stability is 37.1 deg as printed and 77.3 deg on the fit"},
         37.1},
        // The 30 degree misprint of the 13.2 m row moves the area to 30 deg.
        {"the deepest misprinted row",
         at({{"draught_m", 13.2}}),
         {"kn_30deg_m at draught_m 13.2: 6.785 printed, 6.758 fits",
          "the area 0 to 30 deg is 0.3595 m rad as printed and 0.3577 m rad on the fit",
          "the angle of maximum GZ is 30.0 deg as printed and 40.0 deg on the fit"},
         std::nullopt},
        // One bracketing row misprinted: the vanishing angle is read past
        // the dip either way, but the maximum still moves.
        {"one misprinted row of the two",
         at({{"draught_m", 12.85}}),
         {"the angle of vanishing stability is 77.1 deg as printed and 77.6 deg on the fit",
          "the maximum GZ is 1.40 m as printed and 1.50 m on the fit"},
         std::nullopt},
        // Higher up the misprint decides the verdict: the printed answer
        // fails on the area 30 deg to flooding, the fit passes.
        {"a verdict the misprint reverses",
         {{"ship", "B"}, {"draught_m", 13.05}, {"kg_m", 12.5}, {"water_rd", 1.025}},
         {"the area 30 to 36.74 deg is 0.0206 m rad as printed and 0.0603 m rad on the fit",
          "the verdict under the 1998 Load Line Regulations is 'does not comply' as printed and 'complies' on the fit",
          "the verdict under the 2008 IS Code is 'does not comply' as printed and 'complies' on the fit"},
         32.6},
        {"clear of the misprints", at({{"draught_m", 10.0}}), {}, std::nullopt},
        {"Ship A, whose KN table has no misprint", {{"ship", "A"}, {"displacement_t", 14250}, {"kg_m", 7.45}}, {},
         std::nullopt},
        // The question's own KN column is not the book's, so no misprint of the
        // book is read.
        {"the question's own KN",
         at({{"draught_m", 13.05},
             {"kn_m", {{"10", 3.3}, {"20", 6.6}, {"30", 9.0}, {"40", 10.6}, {"50", 11.8}, {"60", 12.2}}}}),
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Json r = run(c.given);
        const Json& criteria = stage_ref(r, "criteria");
        std::vector<std::string> flags;
        // The stage may carry no notes at all, so an empty list stands in and the loop does
        // nothing.
        for (const Json& note : criteria.value("notes", Json::array())) {
            if (note.get<std::string>().rfind("ERRATUM FLAG:", 0) == 0) {
                flags.push_back(note.get<std::string>());
            }
        }
        if (c.flag.empty()) {
            // flags.front() is evaluated just when the expectation fails, which means flags has an
            // entry, so it is not called on an empty vector.
            EXPECT_TRUE(flags.empty()) << flags.front();
            continue;
        }
        // One flag gathers all the changes, so a second is a fault as much as none. Stopping here
        // also protects the calls to front() that follow.
        ASSERT_EQ(flags.size(), 1u);
        for (const std::string& fragment : c.flag) {
            EXPECT_NE(flags.front().find(fragment), std::string::npos) << fragment << "\n in: " << flags.front();
        }
        if (c.vanishing) {
            EXPECT_NEAR(r.at("angle_vanishing_stability_deg").get<double>(), *c.vanishing, 0.05);
        }
    }
}

TEST_F(GZCrit, ShipBOnAMisprintedRowCarriesTheWarningIntoTheWorking)
{
    // 13.05 m lies between two rows, and the warning quoted is for the 13.0 m one that the reading
    // draws on. The flooding angle comes from a table of its own, entered at the same draught.
    const Json r = run({{"ship", "B"}, {"draught_m", 13.05}, {"kg_m", 11.0}, {"water_rd", 1.025}});
    const Json& kn = stage_ref(r, "kn");
    EXPECT_TRUE(has_note(kn, "Table warning: printed value kept: shipB_kn_values kn_40deg_m at draught_m=13.0"));
    EXPECT_EQ(line_of(kn, "Entered on")->at("expression"), "draught_m = 13.05");
    ASSERT_TRUE(r.contains("angle_of_flooding_deg"));
    EXPECT_EQ(line_of(stage_ref(r, "curve"), "Angle of flooding")->at("expression"),
              "shipB_flooding_angle at draught 13.05 m");
}

}  // namespace

