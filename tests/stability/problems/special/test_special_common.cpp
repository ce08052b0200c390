// The special unit's shared helpers and its registration.

#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include "support/stages.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace stability;
using namespace stability::problems::special;

namespace {

// Calls the helpers directly with small hand-made inputs. The data directory is set once for the
// suite because the tests that choose a book, and the wind and grain curves at the end, read the
// ships' tables.
class SpecialHelpers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }
};

}  // namespace

TEST_F(SpecialHelpers, ItemsAreMappingsOnly)
{
    // Null or a bare number gives an empty list and not an error, and a single mapping counts as a
    // list of one. In an array the entries that are not mappings are dropped, so two of the four
    // remain.
    EXPECT_TRUE(items_of(nullptr).empty());
    EXPECT_EQ(items_of(Json{{"w_t", 1}}).size(), 1u);
    EXPECT_EQ(items_of(Json::array({Json{{"w_t", 1}}, 3, "x", Json{{"w_t", 2}}})).size(), 2u);
    EXPECT_TRUE(items_of(12).empty());
}

TEST_F(SpecialHelpers, PairsFromACurveConvertKeysAndValues)
{
    // A key that is no number and a boolean value are both dropped, while the text "0.2" is
    // converted. The pairs come back in order of the angle as a number, whatever order the
    // question wrote them in.
    const auto from_map = pairs_from_curve(Json{{"20", 0.5}, {"10", "0.2"}, {"x", 1}, {"30", true}});
    ASSERT_EQ(from_map.size(), 2u);
    EXPECT_EQ(from_map[0], (std::pair<double, double>{10.0, 0.2}));
    EXPECT_EQ(from_map[1], (std::pair<double, double>{20.0, 0.5}));
    // The list form follows the same rules: a triple and a pair with a text key are dropped, and
    // the two that remain are sorted.
    const auto from_list = pairs_from_curve(Json::array({Json::array({30, 0.6}), Json::array({0, 0}),
                                                         Json::array({1, 2, 3}), Json::array({"a", 1})}));
    ASSERT_EQ(from_list.size(), 2u);
    EXPECT_EQ(from_list[0].first, 0.0);
    EXPECT_EQ(from_list[1].first, 30.0);
    EXPECT_TRUE(pairs_from_curve(5).empty());
}

TEST_F(SpecialHelpers, AllTextJoinsKeysAndTextsLowerCased)
{
    // Keys and texts are gathered in the order written, going down into arrays and nested
    // mappings. The number 5 is left out though its key "w" stays.
    EXPECT_EQ(all_text(Json{{"Ship", "B"}, {"w", 5}, {"items", Json::array({Json{{"name", "Boiler"}}})}}),
              "ship b w items name boiler");
    EXPECT_EQ(all_text(12), "");
}

TEST_F(SpecialHelpers, DecimalsAreThoseTheFigureWasWrittenWith)
{
    // 12.50 and 12.5 are the same double, so a trailing zero cannot be counted.
    EXPECT_EQ(decimals(12.50), 1);
    EXPECT_EQ(decimals(0.1), 1);
    // A figure this small is still expected to give 0 and not 5.
    EXPECT_EQ(decimals(1e-05), 0);
    EXPECT_EQ(decimals(6.0), 0);
    EXPECT_EQ(decimals(0.325), 3);
    EXPECT_EQ(decimals(std::nullopt), 0);
}

TEST_F(SpecialHelpers, StationsAndWords)
{
    EXPECT_EQ(station(20.0), "20");
    // A whole station loses its decimals, and otherwise the point becomes a "p", so that 22.5
    // reads 22p5.
    EXPECT_EQ(station(22.5), "22p5");
    EXPECT_EQ(station(7.25), "7p25");
    EXPECT_EQ(station(0.0), "0");
    EXPECT_EQ(yes(true), "yes");
    EXPECT_EQ(ok(false), "NOT OK");
    EXPECT_EQ(number_in_name("No. 3 Tween Deck"), 3);
    EXPECT_FALSE(number_in_name("tween deck").has_value());
    // The double nearest 2.675 lies slightly below it, and rounding that binary value would give
    // 2.67. The helper must round the decimal figure half up, to 2.68.
    EXPECT_DOUBLE_EQ(r(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(clean(1.73 - 1.42), 0.31);
}

TEST_F(SpecialHelpers, TheShipHintSearchesEveryTextBForeA)
{
    // An empty hint means that the question points to no book.
    struct Case {
        Json given;
        std::optional<std::string> hint;
    };
    // What stands under "ship" outranks the other texts, even when it names an unknown ship: "Ship
    // Q" yields no hint although the note mentions vessel b. Capitals, a prefix such as MV and
    // doubled spaces do not hinder the match.
    const Case cases[] = {
        {{{"ship", "B"}}, "B"},
        {{{"ship", "A"}}, "A"},
        {{{"note", "Ship bravo"}}, "B"},
        {{{"note", "the ship berths at noon"}}, "B"},
        // The ship a question names is her book, whatever other texts quote.
        {{{"ship", "A"}, {"source", "vessel b"}}, "A"},
        {{{"file", "shipA_hydrostatics.csv"}}, "A"},
        {{{"ship", "dududeraz"}}, "dududeraz"},
        {{{"ship", "Ship Q"}, {"note", "vessel b"}}, std::nullopt},
        {{{"w_t", 5}}, std::nullopt},
        // The ship's name under her other name reads as under "ship".
        {{{"book", "B"}}, "B"},
        {{{"book", "A"}}, "A"},
        {{{"book", "MV  Dududeraz"}}, "dududeraz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ship_hint(c.given), c.hint) << c.given.dump();
    }
}

TEST_F(SpecialHelpers, TheBookIsHintedOrInferredFromTheCondition)
{
    // One list of notes serves the whole test, so the checks on it depend on the order of the
    // calls: it must stay empty until the first inference of Ship B.
    std::vector<std::string> notes;
    // A hint opens the book without entering it: 500 t lies in neither book.
    auto b = ship_for(Json{{"ship", "B"}}, 500.0, std::nullopt, Water(1.025), &notes);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->key(), "B");
    EXPECT_TRUE(notes.empty());

    // Without a hint Ship A's book is tried first, and a condition inside it needs no note.
    auto a = ship_for(Json::object(), 15000.0, std::nullopt, Water(1.025), &notes);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->key(), "A");
    EXPECT_TRUE(notes.empty());

    // 50000 t lies beyond Ship A's tables but within Ship B's. The choice is then an inference,
    // and a note has to say so.
    auto inferred_b = ship_for(Json::object(), 50000.0, std::nullopt, Water(1.025), &notes);
    ASSERT_TRUE(inferred_b.has_value());
    EXPECT_EQ(inferred_b->key(), "B");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "The condition lies outside Ship A's tables and inside Ship B's, so Ship B's book is read.");

    // A condition outside both books gives no ship, whether it is a displacement of 500000 t or a
    // draught of 30 m.
    EXPECT_FALSE(ship_for(Json::object(), 500000.0, std::nullopt, Water(1.025), &notes).has_value());
    EXPECT_FALSE(ship_for(Json::object(), std::nullopt, 30.0, Water(1.025), &notes).has_value());
    // With no displacement the draught decides: 12 m is outside Ship A's tables and inside Ship
    // B's.
    auto by_draught = ship_for(Json::object(), std::nullopt, 12.0, Water(1.025), &notes);
    ASSERT_TRUE(by_draught.has_value());
    EXPECT_EQ(by_draught->key(), "B");
    // With neither a hint nor a condition to test, Ship A is the default.
    auto nothing_known = ship_for(Json::object());
    ASSERT_TRUE(nothing_known.has_value());
    EXPECT_EQ(nothing_known->key(), "A");
}

TEST_F(SpecialHelpers, TheWaterIsStatedOrSaltWithoutANote)
{
    EXPECT_EQ(water_of(Json::object()).kind(), "salt");
    EXPECT_DOUBLE_EQ(water_of(Json{{"rd", 1.01}}).rd(), 1.01);
    // The initial density takes precedence over the plain rd when both are given.
    EXPECT_DOUBLE_EQ(water_of(Json{{"water_rd_initial", 1.0}, {"rd", 1.01}}).rd(), 1.0);
    EXPECT_EQ(water_of(Json{{"water", "fresh"}}).kind(), "fresh");
    // "Dock water" gives no density by itself, so it is read as salt. A stated density outside the
    // range for water is refused and not clamped.
    EXPECT_EQ(water_of(Json{{"water", "dock water"}}).kind(), "salt");
    EXPECT_THROW_MESSAGE(water_of(Json{{"water_rd", 1.2}}), ValueError, "1.2 is not a relative density of water");
}

TEST_F(SpecialHelpers, NotesAreReplayedIntoTheFirstStageOrANotesStage)
{
    // An empty list of notes must not create a stage.
    Working none;
    replay_notes(none, {});
    EXPECT_TRUE(none.stages().empty());

    Working empty;
    // With no stage to hold them, the notes get a stage of their own, numbered 0. The repeated
    // "one" is written once.
    replay_notes(empty, {"one", "two", "one"});
    ASSERT_EQ(empty.stages().size(), 1u);
    EXPECT_EQ(empty.stages()[0].number, 0);
    EXPECT_EQ(empty.stages()[0].key, "notes");
    EXPECT_EQ(empty.stages()[0].title, "Notes");
    EXPECT_EQ(empty.stages()[0].notes, (std::vector<std::string>{"one", "two"}));

    Working worked;
    // The first stage already holds "two". The replay skips it and appends "one", so the order
    // becomes two, one, and the later stage is left untouched.
    worked.stage(2, "gm", "GM").note("two");
    worked.stage(3, "kg", "KG");
    replay_notes(worked, {"one", "two"});
    EXPECT_EQ(worked.stages()[0].notes, (std::vector<std::string>{"two", "one"}));
    EXPECT_TRUE(worked.stages()[1].notes.empty());
}

TEST_F(SpecialHelpers, LinearReadsByStraightLinesFromZero)
{
    const std::vector<double> xs = {10, 20, 30};
    const std::vector<double> ys = {0.2, 0.5, 0.4};
    // Below the first sample the line starts from the origin: half way from (0, 0) to (10, 0.2) is
    // 0.1. At 15 it is half way between 0.2 and 0.5, or 0.35.
    EXPECT_DOUBLE_EQ(linear(xs, ys, 5.0), 0.1);
    EXPECT_DOUBLE_EQ(linear(xs, ys, 15.0), 0.35);
    // Past the last sample the last value is held and the falling line is not extended.
    EXPECT_DOUBLE_EQ(linear(xs, ys, 45.0), 0.4);
    // When the samples start at zero there is no line to draw from the origin, and a reading below
    // them takes the first value.
    EXPECT_DOUBLE_EQ(linear({0.0, 10.0}, {0.3, 0.5}, -1.0), 0.3);
}

TEST_F(SpecialHelpers, TheCrossingIsFoundBetweenSamplesOrNotAtAll)
{
    auto rising = [](double x) { return 0.01 * x; };
    // The level is chosen so that the crossing, 0.1234567 / 0.01 = 12.34567, falls at no round
    // angle. The tight tolerance then shows that it is refined and not merely the nearest sample.
    auto level = [](double) { return 0.1234567; };
    auto at = cross(rising, level, 0.0, 40.0);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(*at, 12.34567, 1e-9);
    // The rising curve reaches only 0.4 at 40, so a level of 5 is never met and the result is
    // empty.
    EXPECT_FALSE(cross(rising, [](double) { return 5.0; }, 0.0, 40.0).has_value());
    // Already above at the start: not reported there.
    EXPECT_FALSE(cross(rising, [](double) { return -1.0; }, 0.0, 40.0).has_value());
}

TEST_F(SpecialHelpers, ResultsHoldNoNothingAndNoNonFiniteFigure)
{
    Json out = Json::object();
    // One value is written under each name given. The empty optional that follows adds no key at
    // all, and the later value for "a" replaces the earlier one while "b" keeps its own.
    put(out, {"a", "b"}, std::optional<double>(2.0));
    put(out, {"c"}, std::optional<double>());
    put(out, {"a"}, std::optional<double>(3.0));
    EXPECT_EQ(out, (Json{{"a", 3.0}, {"b", 2.0}}));
    // A NaN would otherwise travel into the results as a figure, so it raises an error at the
    // point where it is stored.
    EXPECT_THROW(put(out, {"d"}, std::optional<double>(std::nan(""))), ArithmeticError);
}

// ---------------------------------------------------------------------------
// Registration

namespace {

// These tests rebuild the registry, which the whole process shares, and one of them does so with a
// unit that fails. The warning sink is silenced meanwhile, and the teardown restores both.
class SpecialRegistration : public ::testing::Test {
protected:
    void SetUp() override { set_warning_sink([](const std::string&) {}); }
    void TearDown() override
    {
        // The registry is rebuilt before the sink is put back, so the rebuild is still quiet.
        // Without it the failed units would remain for the tests that run afterwards.
        detail::reset_registry();
        set_warning_sink(nullptr);
    }
};

/// The ids of the unit's table of solvers, in its order.
std::vector<std::string> table_ids()
{
    std::vector<std::string> ids;
    for (const stability::SolverRow& row : solver_rows()) {
        ids.emplace_back(row.problem_id);
    }
    return ids;
}

}  // namespace

TEST_F(SpecialRegistration, EveryRowOfTheTableIsRegisteredInTheTablesOrder)
{
    const std::vector<std::string> table = table_ids();
    ASSERT_FALSE(table.empty());
    // A set drops repeats, so a difference in size means that an id stands twice in the table.
    EXPECT_EQ(std::set<std::string>(table.begin(), table.end()).size(), table.size()) << "an id entered twice";

    std::vector<std::string> calls;
    // The listener holds a reference to the local list, so it has to be removed before the test
    // ends. The ASSERT checks therefore come after its removal: a failed one returns at once and
    // would leave the listener behind.
    detail::set_registration_listener([&calls](const std::string& id) { calls.push_back(id); });
    detail::reset_registry();
    for (const std::string& id : table) {
        EXPECT_TRUE(IMPLEMENTED().count(id)) << id;
    }
    detail::set_registration_listener(nullptr);
    // The list also holds the ids of the other units. The unit's own run starts at its first id
    // and must follow the table without a gap.
    const auto first = std::find(calls.begin(), calls.end(), table.front());
    ASSERT_NE(first, calls.end());
    // Enough calls must remain after the first id before a slice of that length is taken from the
    // list.
    ASSERT_GE(calls.end() - first, static_cast<std::ptrdiff_t>(table.size()));
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(table.size())), table);
}

TEST_F(SpecialRegistration, AFailedGzUnitTakesTheSpecialUnitWithIt)
{
    auto units = detail::build_units();
    for (auto& unit : units) {
        if (unit.name == "gz_curves") {
            // The load step is replaced by one that throws, which stands for a unit whose tables
            // cannot be read. The other units keep their own load step.
            unit.load = [] { throw ValueError("the KN tables are missing"); };
        }
    }
    detail::reset_registry(units, {MODULES.begin(), MODULES.end()});
    // The special unit's own load step was not touched, yet none of its ids may be registered,
    // because the failure of gz_curves has to carry over to it.
    for (const std::string& id : table_ids()) {
        EXPECT_FALSE(IMPLEMENTED().count(id)) << id;
    }
    bool special_failed = false;
    for (const auto& [name, text] : FAILED()) {
        if (name == "special") {
            special_failed = true;
            // The failure recorded for the special unit is the original cause, with the error's
            // type in front, and not a general message about a dependency.
            EXPECT_EQ(text, "ValueError: the KN tables are missing");
        }
    }
    EXPECT_TRUE(special_failed);
    // The trim unit does not share the failure, so its id must still be registered.
    EXPECT_TRUE(IMPLEMENTED().count("P-TRIM-LCB"));
}

// The wind and grain curves read Ship B's KN where the book keeps misprinted
// cells as printed; where the misprint moves a landmark, an area or a verdict
// the curve is worked again on the erratum's fit and both are shown under one
// note, the printed figures staying the answer.
TEST_F(SpecialHelpers, CurvesOnAMisprintedKnAreWorkedAgainOnTheErratumsFit)
{
    const Json wind = {{"ship", "B"}, {"windage_area_m2", 3200}, {"centroid_above_waterline_m", 8.0}};
    const Json grain = {{"ship", "B"}, {"lambda_0_m", 0.35}};
    // 13.05 m lies between the two rows whose 40 and 80 degree KN are misprinted.
    auto misprinted = [](const Json& base, double kg) {
        Json given = base;
        given.update(Json{{"displacement_t", 68476}, {"kg_m", kg}, {"draught_m", 13.05}});
        return given;
    };
    // A draught of 10.11 m is well away from the rows at 13.0 and 13.1 m, so the same question
    // must give no flag.
    auto clear = [](const Json& base, double kg) {
        Json given = base;
        given.update(Json{{"displacement_t", 52000}, {"kg_m", kg}, {"draught_m", 10.11}});
        return given;
    };
    // The flag names each misprinted cell the reading touches, from both draught rows and at both
    // angles. The 40 degree cells are 2.000 m below the fit, the 80 degree ones only 0.162 and
    // 0.243 m.
    const std::string cells =
        "ERRATUM FLAG: the KN reading passes through misprinted cells of shipB_kn_values that the book keeps as "
        "printed (kn_40deg_m at draught_m 13.0: 6.523 printed, 8.523 fits; kn_40deg_m at draught_m 13.1: 6.490 "
        "printed, 8.490 fits; kn_80deg_m at draught_m 13.0: 10.506 printed, 10.668 fits; kn_80deg_m at draught_m "
        "13.1: 10.416 printed, 10.659 fits). Worked again on the fit, ";
    // A case without a flag leaves key and printed unset, and the loop moves on before it reads
    // them. The default tolerance suits angles printed to one decimal; the area case sets a finer
    // one.
    struct Case {
        const char* what;
        const char* problem;
        Json given;
        /// Fragments of the flag, or none when there is no flag.
        std::vector<std::string> flag;
        /// A result as the printed chain gives it, kept whatever the fit says.
        const char* key = nullptr;
        Json printed = nullptr;
        double tolerance = 0.05;
    };
    // Midway between the rows, KN at 40 degrees is 6.5065 m as printed and 8.5065 m on the fit.
    // With KG 10.8 m, KG x sin 40 is 6.942 m, so the lever is about -0.44 m as printed and 1.56 m
    // on the fit. That is why the printed range ends at 36.2 degrees and the fitted one runs on to
    // 79.9.
    const Case cases[] = {
        {"the wind's range ends in the dip the misprint makes", "P-WIND", misprinted(wind, 10.8),
         {cells, "the end of the range of positive stability is 36.2 deg as printed and 79.9 deg on the fit",
          "the greatest residual righting lever is 1.636 m as printed and 1.539 m on the fit",
          "the angle of the greatest residual righting lever is 52.8 deg as printed and 42.4 deg on the fit. The "
          "printed figures stay the answer."},
         "angle_of_vanishing_stability_deg", 36.2},
        {"the wind clear of the misprints", "P-WIND", clear(wind, 10.8), {}},
        {"the grain's residual area", "P-GRAIN-KN", misprinted(grain, 10.2),
         {cells, "the angle of heel is 5.7 deg as printed and 5.9 deg on the fit",
          "the residual area is 0.4612 m rad as printed and 0.5973 m rad on the fit"},
         "residual_area_m_rad", 0.4612, 0.0001},
        // Higher up the misprint decides the area criterion; the heel fails
        // either way, so the verdict stands.
        {"a grain criterion the misprint reverses", "P-GRAIN-KN", misprinted(grain, 12.3),
         {"the residual area is 0.0550 m rad as printed and 0.0850 m rad on the fit; the residual area criterion is "
          "'does not comply' as printed and 'complies' on the fit; ",
          // What the fit decides is named where it changes nothing too.
          "; the verdict is 'does not comply' both as printed and on the fit. The printed figures stay the answer."},
         "complies_area", "no"},
        {"the grain clear of the misprints", "P-GRAIN-KN", clear(grain, 10.2), {}},
        {"the grain on the question's own curve", "P-GRAIN-KN",
         [&] {
             // The draught is the one that meets the misprints, but the question brings its own GZ
             // curve, so the book's KN has no part in the answer and no flag is due.
             Json given = misprinted(grain, 10.2);
             given["gz_curve"] = {{"10", 0.5}, {"20", 1.0}, {"30", 1.3}, {"40", 1.4}};
             return given;
         }(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Json r = solve(c.problem, c.given);
        const std::vector<std::string> flags = testsupport::notes_beginning(r, "ERRATUM FLAG:");
        if (c.flag.empty()) {
            // The text after << is evaluated only when the check fails, that is when there is at
            // least one flag, so front() is not called on an empty list.
            EXPECT_TRUE(flags.empty()) << flags.front();
            continue;
        }
        // The differences are gathered in a single note, not one for each figure. The check also
        // guards the front() calls below.
        ASSERT_EQ(flags.size(), 1u);
        for (const std::string& fragment : c.flag) {
            EXPECT_NE(flags.front().find(fragment), std::string::npos) << fragment << "\n in: " << flags.front();
        }
        // The type of the expected value chooses the comparison: a figure is held to the case's
        // tolerance, while a word such as "no" must match exactly. Both confirm that the printed
        // chain remains the answer.
        if (c.printed.is_number()) {
            EXPECT_NEAR(r.at(c.key).get<double>(), c.printed.get<double>(), c.tolerance) << c.key;
        } else {
            EXPECT_EQ(r.at(c.key), c.printed) << c.key;
        }
    }
}
