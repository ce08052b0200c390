// The transverse solver end to end: routing, the common stages, the loll and
// GZ route, the moment routes and the lift routes, on small fixture books.

#include "loll_fixture.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/problems/units.h"

#include "support/stages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

using namespace stability;
using testsupport::has_line;
using testsupport::has_note_containing;
using testsupport::line_copy;
using testsupport::stage_copy;

namespace {

using testsupport::all_finite;

// Turns a tangent into degrees. Expected lists are formed with it from moment / (W x GM), and some
// questions use it backwards to state a list with a known moment.
double atan_deg(double x)
{
    return std::atan(x) * 180.0 / M_PI;
}

// GoogleTest builds a new fixture object for each test, so each one has its own set of books and
// cannot see tables changed by another.
class LollSolver : public ::testing::Test {
protected:
    lolltest::Books books;

    // Passes the id and question straight to the fixture books' solver and returns the full
    // answer, published figures and "_working" stages together.
    Json solve(const std::string& id, const Json& given) const { return books.solve(id, given); }

    /// A ship worked on the question's own figures: KM held, no table read.
    static Json given_ship(Json extra = Json::object())
    {
        // The defaults make a GM of 8.0 - 7.0 = 1.0 m on 10000 t, so W x GM is 10000 t m and most
        // expected figures below can be checked by eye.
        Json g = {{"displacement_t", 10000.0}, {"km_m", 8.0}, {"km_constant", true}, {"kg_m", 7.0}};
        // Keys in extra replace the defaults of the same name, so a test can alter KG or
        // displacement without restating the ship.
        for (const auto& [key, value] : extra.items()) {
            g[key] = value;
        }
        return g;
    }
};

// ---------------------------------------------------------------------------
// Routing and the frame

TEST_F(LollSolver, RoutingTakesTheFirstRuleThatApplies)
{
    // These keys suit the parcels route, yet the first row below sends them to the listing moment
    // because its id is asked first; the parcels alone decide only under a less specific id.
    const Json parcels = {
        {"parcels_t", {100, 200}},
        {"locations", {{{"tcg_m", 5}, {"side", "port"}, {"kg_m", 4}}, {{"tcg_m", 5}, {"side", "port"}, {"kg_m", 4}}}},
        {"list_deg", 3}};
    // This lift carries both a permitted list and a stowed position, so it could be worked for the
    // GM demanded or for the list reached. The rows below show the id settling which.
    const Json lift = {{"derrick_head_kg_m", 20}, {"weight_t", 50}, {"quay_tcg_m", 15},
                       {"max_list_deg", 5},       {"stow_kg_m", 4}, {"operation", "load"}};
    // The copy still holds the whole lift, so it proves that P-LIST-TRANSFER goes to the transfer
    // route even when a lift is described as well.
    Json transfer = lift;
    transfer["present_listing_moment_tm"] = 600;
    transfer["transfer_distance_m"] = 12;
    // The programme is the route's printed name and the key is that of the first stage the route
    // adds after the common ones.
    struct Case {
        const char* id;
        Json extra;
        const char* programme;
        const char* key;
    };
    // Order of the rules matters: the same parcels or lift appear under several ids. A permitted
    // list leads to "critical" only for some of them, and with n_cranes or without max_list_deg
    // the same id goes to "lift" instead. With nothing to route on, the question falls to the
    // loll.
    const Case cases[] = {
        {"P-LIST-MOMENT", parcels, "listing moment", "moment"},
        {"P-LIST-TRANSFER", transfer, "ballast transfer", "transfer"},
        {"P-LIST-DERRICK", parcels, "assign the parcels", "assign"},
        {"P-LIST-UPRIGHT",
         {{"total_cargo_t", 1000}, {"offset_m", 5}, {"list_deg", 2}},
         "load to finish upright",
         "split"},
        {"P-LIST-MAXGM", lift, "the GM a permitted list demands", "critical"},
        {"P-MAXLIST", lift, "the GM a permitted list demands", "critical"},
        {"P-LIST-LIMIT", lift, "the GM a permitted list demands", "critical"},
        {"P-LIST-DERRICK", lift, "the list during the lift", "lift"},
        {"P-LIST-MAXGM",
         {{"derrick_head_kg_m", 20}, {"weight_t", 50}, {"quay_tcg_m", 15}, {"operation", "load"}},
         "the list during the lift",
         "lift"},
        {"P-LIST-MAXGM",
         {{"derrick_head_kg_m", 20}, {"weight_t", 10}, {"quay_tcg_m", 15}, {"max_list_deg", 5}, {"n_cranes", 2}},
         "the list during the lift",
         "lift"},
        {"P-LIST-DISTRIB",
         {{"transfer", {{"weight_t", 50}, {"tcg_m", 4}, {"tank_depth_m", 1.2}}}},
         "double bottom transfer",
         "dbtransfer"},
        {"P-FSE", {{"fsm_tm", 500}}, "loll", "answer"},
        {"P-LIST-MAXGM", Json::object(), "loll", "answer"},
    };
    for (const Case& c : cases) {
        // Each question is solved in full, not merely routed, so a row also fails if its route
        // cannot finish on these figures.
        const Json r = solve(c.id, given_ship(c.extra));
        EXPECT_EQ(r["programme"], c.programme) << c.id << " " << c.extra.dump();
        const Json& working = r["_working"];
        // Five common stages, at least one of the route's own and the closing theory make seven
        // the smallest possible count.
        ASSERT_GE(working.size(), 7u);
        const char* common[] = {"read", "hull", "initial", "weights", "final"};
        // Stage numbers start at 1 while the array starts at 0, hence i + 1.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(working[i]["key"], common[i]);
            EXPECT_EQ(working[i]["stage"], i + 1);
        }
        // Index 5 is the first place after the common stages, so it identifies the route taken.
        EXPECT_EQ(working[5]["key"], c.key) << c.id;
        // The theory must be last whatever the route added before it, flagged as extra and not
        // skipped, and its number must equal the count so that the numbering has no gaps.
        EXPECT_EQ(working.back()["key"], "theory");
        EXPECT_EQ(working.back()["extra"], true);
        EXPECT_EQ(working.back()["skipped"], false);
        EXPECT_EQ(working.back()["stage"], static_cast<int>(working.size()));
        EXPECT_EQ(r["problem"], c.id);
    }
}

TEST_F(LollSolver, TheElevenIdsRegisterAndFallWithTheListUnit)
{
    // The ids come from the unit's own list, so an id added there without being registered fails
    // here.
    for (std::string_view id : problems::loll::PROBLEM_IDS) {
        EXPECT_TRUE(IMPLEMENTED().count(std::string(id))) << id;
    }
    // Each entry gives a unit's name, the unit it depends on and its loader. The list unit's
    // loader throws, and the loll unit, though its own loader is sound, must then fail with the
    // very same text.
    detail::reset_registry({{"list_fsm", "", [] { throw ValueError("the list unit is broken"); }},
                            {"loll_transverse", "list_fsm", problems::load_loll_transverse}},
                           {"list_fsm", "loll_transverse"});
    // The broken unit is deliberate, so its warnings are swallowed instead of being printed in the
    // test log.
    set_warning_sink([](const std::string&) {});
    // Without this flag the loop would pass on an empty failure list, since no comparison in it
    // would ever run.
    bool loll_failed = false;
    for (const auto& [unit, text] : FAILED()) {
        if (unit == "loll_transverse") {
            loll_failed = true;
            EXPECT_EQ(text, "ValueError: the list unit is broken");
        }
    }
    EXPECT_TRUE(loll_failed);
    EXPECT_FALSE(IMPLEMENTED().count("P-LOLL"));
    // The sink and the registry are shared by the whole process, so both are put back for the
    // tests that follow. The checks above are EXPECTs, which carry on after a failure, so these
    // lines are still reached; an ASSERT there would return before them.
    set_warning_sink(nullptr);
    detail::reset_registry();
}

TEST_F(LollSolver, AQuestionThatIsNotAMappingIsRefused)
{
    // An empty array has no figures by name, and the refusal says which kind of value was given
    // instead.
    EXPECT_THROW_MESSAGE(solve("P-LOLL", Json::array()), ValueError,
                         "the question must be a mapping of named figures, not a list");
}

// ---------------------------------------------------------------------------
// Hull and the common stages

TEST_F(LollSolver, StatedKmKeepsOrHoldsTheBook)
{
    // The book gives KM 8.47 at 13000 t.
    struct Case {
        // The label is the line the hull stage must print: "Book" when the tables are used, "Hull"
        // when the question's figures stand alone.
        Json given;
        const char* label;
        const char* note;
    };
    // Against the book's 8.47, a KM 0.03 or 0.05 m away still agrees and one 0.06 m away does not.
    // A draught of 6.5 m still enters the book despite the disagreement, and 9000 t cannot enter
    // it at all.
    const Case cases[] = {
        {{{"ship", "A"}, {"displacement_t", 13000}, {"km_m", 8.50}, {"kg_m", 7.5}}, "Book", "agrees with"},
        {{{"ship", "A"}, {"displacement_t", 13000}, {"km_m", 8.52}, {"kg_m", 7.5}}, "Book", "agrees with"},
        {{{"ship", "A"}, {"displacement_t", 13000}, {"km_m", 8.53}, {"kg_m", 7.5}}, "Hull",
         "so the book does not describe this ship"},
        {{{"ship", "A"}, {"draught_m", 6.5}, {"km_m", 8.53}, {"kg_m", 7.5}}, "Book",
         "so the book does not describe this ship"},
        {{{"ship", "A"}, {"displacement_t", 9000}, {"km_m", 8.53}, {"kg_m", 7.5}}, "Hull",
         "the book cannot be entered for this condition"},
    };
    for (const Case& c : cases) {
        const Json r = solve("P-LOLL", c.given);
        // Both the label and the note are checked, because two rows share the "Book" label with
        // opposite notes.
        const Json hull = stage_copy(r, "hull");
        EXPECT_TRUE(has_line(hull, c.label)) << c.given.dump();
        EXPECT_TRUE(has_note_containing(hull, c.note)) << c.given.dump();
    }
    // A held KM with a draught enters the book for the draught but keeps the KM.
    const Json held = solve("P-LOLL", cases[3].given);
    // cases[3] is the row with draught 6.5 m and KM 8.53, so the index must follow if rows are
    // added above it. The draught gives 13000 t from the table, while the KM stays the question's.
    EXPECT_DOUBLE_EQ(held["km_m"].get<double>(), 8.53);
    EXPECT_NEAR(held["displacement_final_t"].get<double>(), 13000.0, 1e-9);
    EXPECT_EQ(line_copy(stage_copy(held, "hull"), "Book")["result"], "Ship A, KM and KB to 2 decimals");
}

TEST_F(LollSolver, BoxHullWorksToThreeDecimalsWithoutAConvention)
{
    // At 6 m draught this box has KM 8.5556, so KG 8.7 makes the GM -0.1444 m and gives the answer
    // stage a loll to work.
    const Json box = {{"box_length_m", 100}, {"box_breadth_m", 20}, {"box_depth_m", 10}, {"draught_m", 6},
                      {"kg_m", 8.7}};
    const Json r = solve("P-LOLL", box);
    const Json hull = stage_copy(r, "hull");
    EXPECT_TRUE(has_note_containing(hull, "worked to three decimals unless the question states otherwise"));
    EXPECT_NEAR(r["displacement_initial_t"].get<double>(), 12300.0, 1e-9);
    // The expression carries a tag saying how the GM entered the square root; without a stated
    // convention it goes in unrounded.
    EXPECT_NE(line_copy(stage_copy(r, "answer"), "tan(loll) = sqrt(-2 GM / BM)")["expression"].get<std::string>().find(
                  "[GM carried in full]"),
              std::string::npos);
    // Only the rounding differs from the question above, so the change of KM from 8.5556 to 8.56
    // comes from the convention alone.
    Json rounded = box;
    rounded["rounding"] = "two decimals";
    const Json rr = solve("P-LOLL", rounded);
    EXPECT_TRUE(has_note_containing(stage_copy(rr, "hull"), "The question's own rounding convention is followed"));
    EXPECT_DOUBLE_EQ(rr["km_m"].get<double>(), 8.56);
    // Zero breadth is refused with an error before any figure is worked on it.
    EXPECT_THROW(solve("P-LOLL", {{"length_m", 100}, {"breadth_m", 0}, {"draught_m", 6}}), ValueError);
}

TEST_F(LollSolver, TrueMeanDraughtFromTheTwoDraughts)
{
    // Trim is 6.0 - 5.0 = +1 m about a mean of 5.5 m. With LBP 137.5 m and LCF 67.75 m, the
    // correction is 1 x (68.75 - 67.75) / 137.5 = 0.0073 m, so the true mean draught is 5.5073,
    // printed as 5.507.
    const Json r = solve("P-LOLL", {{"ship", "A"}, {"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}, {"kg_m", 7.5}});
    const Json s = stage_copy(r, "initial");
    EXPECT_TRUE(has_line(s, "Trim = A - F", "+1.000 m"));
    EXPECT_TRUE(has_line(s, "AMD = (A + F) / 2", "5.500 m"));
    EXPECT_TRUE(has_line(s, "LCF at the AMD", "67.750 m foap"));
    EXPECT_TRUE(has_line(s, "TMD = AMD + trim x (LBP/2 - LCF) / LBP", "5.5073 -> 5.507 m"));
    // The rounded 5.507 m is what enters the table, and the displacement below follows from it:
    // 11014 t, where the unrounded draught would give about 11014.5.
    EXPECT_DOUBLE_EQ(r["tmd_initial_m"].get<double>(), 5.507);
    EXPECT_NEAR(r["displacement_initial_t"].get<double>(), 11014.0, 1e-6);
    // The LCF and the later entry must not list the same table twice in this stage.
    EXPECT_EQ(s["table_reads"].size(), 1u);
}

TEST_F(LollSolver, SlackTankInEqualCompartments)
{
    // Here subdivisions is the number of compartments itself, not of bulkheads: three across a 12
    // m tank are 4 m wide each.
    const Json r = solve("P-FSE", given_ship({{"tank", {{"length_m", 20}, {"breadth_m", 12}, {"subdivisions", 3}}},
                                              {"liquid_rd", 0.9}}));
    const Json s = stage_copy(r, "weights");
    // One compartment has i = 20 x 4^3 / 12 = 106.67 m4 and three have 320. Undivided, the tank
    // would have 2880, so the gain is n^2 = 9.
    EXPECT_TRUE(has_line(s, "Compartment breadth = b / n", "4 m"));
    EXPECT_TRUE(has_line(s, "i of one compartment = l (b/n)^3 / 12", "106.67 m4"));
    EXPECT_TRUE(has_line(s, "i of all 3 slack = n x i_one = l b^3 / (12 n^2)", "320.00 m4"));
    // The moment uses the density of the liquid in the tank, 320 x 0.9 = 288 t m, and divided by
    // 10000 t it takes 0.0288 m off the GM of 1 m.
    EXPECT_NEAR(r["fsm_tm"].get<double>(), 288.0, 1e-9);
    EXPECT_NEAR(r["gm_m"].get<double>(), 1.0 - 288.0 / 10000.0, 1e-12);
    EXPECT_EQ(r["compartments"], 3.0);
}

TEST_F(LollSolver, StatedFscBecomesAMomentOnTheFinalDisplacement)
{
    // A correction of 0.1 m on 10000 t is a moment of 1000 t m. Turning it into a moment first
    // lets the final stage treat it like any other free surface.
    const Json r = solve("P-FSE", given_ship({{"fsc_m", 0.1}}));
    EXPECT_TRUE(
        has_line(stage_copy(r, "final"), "FSM = FSC x W (the correction is what the question states)", "1000.0 t m"));
    // KG rises from 7.0 to 7.1 and the GM falls by the same 0.1 m.
    EXPECT_NEAR(r["kg_fluid_m"].get<double>(), 7.1, 1e-12);
    EXPECT_NEAR(r["gm_m"].get<double>(), 0.9, 1e-12);
    // No weights are stated, so that stage keeps its place in the working but is marked as
    // skipped.
    EXPECT_TRUE(stage_copy(r, "weights")["skipped"].get<bool>());
}

TEST_F(LollSolver, WeightsMoveGAndTheBookIsReadAgainAtTheFinalDisplacement)
{
    // The second row is taken off because its name says discharge, although its weight is written
    // as positive.
    const Json r = solve("P-LIST-DISTRIB",
                         {{"ship", "A"},
                          {"displacement_t", 12500},
                          {"kg_m", 7.5},
                          {"weights", {{{"name", "cargo"}, {"w_t", 500}, {"kg_m", 9.5}, {"tcg_m", 6}, {"side", "S"}},
                                       {{"name", "discharge stores"}, {"w_t", 100}, {"kg_m", 3.0}, {"tcg_m", 0}}}}});
    // 12500 + 500 - 100 t. The table must be entered again at this figure: at the initial 12500 t
    // the KM would be 8.49, not 8.47.
    const double W = 12900.0;
    // Moments about the keel over the final weight: (93750 + 4750 - 300) / 12900 = 7.612 m.
    const double kg = (12500 * 7.5 + 500 * 9.5 - 100 * 3.0) / W;
    EXPECT_DOUBLE_EQ(r["displacement_final_t"].get<double>(), W);
    EXPECT_NEAR(r["kg_solid_m"].get<double>(), kg, 1e-12);
    // KM at 12900 t interpolates to 8.473 and prints as 8.47.
    EXPECT_DOUBLE_EQ(r["km_m"].get<double>(), 8.47);
    // The GM uses the printed KM of 8.47 with the unrounded KG, so mixing in the interpolated
    // 8.473 would miss the tolerance.
    EXPECT_NEAR(r["gm_m"].get<double>(), 8.47 - kg, 1e-12);
    // Only the cargo is off the centreline: 500 t x 6 m = 3000 t m, and side "S" puts it to
    // starboard.
    EXPECT_DOUBLE_EQ(r["listing_moment_tm"].get<double>(), 3000.0);
    EXPECT_EQ(r["list_side"], "starboard");
    EXPECT_NEAR(r["list_deg"].get<double>(), atan_deg(3000.0 / (W * (8.47 - kg))), 1e-9);
}

// ---------------------------------------------------------------------------
// The angle of loll and GZ

TEST_F(LollSolver, BookLollRoundsTheGmToTheKmDecimalsFirst)
{
    // At 13000 t KM is 8.47 and KB 3.45, so BM is 5.02 and GM -0.123 m.
    const Json r = solve("P-LOLL", {{"ship", "A"}, {"displacement_t", 13000}, {"kg_m", 8.593}});
    // Both the line's text and the published figures are checked, so the working shown and the
    // answer given cannot drift apart.
    const Json s = stage_copy(r, "answer");
    const Json tan_line = line_copy(s, "tan(loll) = sqrt(-2 GM / BM)");
    EXPECT_EQ(tan_line["expression"],
              "sqrt(-2 x (-0.1200) / 5.0200)   [GM rounded to 2 decimals, -0.1230 -> -0.12, before the square root]");
    // With the GM rounded to -0.12 the tangent is sqrt(0.24 / 5.02) = 0.2187, or 12.33 degrees.
    // The unrounded -0.123 gives 12.48, which is reported only in the note.
    const double printed = atan_deg(std::sqrt(0.24 / 5.02));
    EXPECT_NEAR(r["angle_of_loll_deg"].get<double>(), printed, 1e-9);
    EXPECT_NEAR(r["tan_angle_of_loll"].get<double>(), std::sqrt(0.24 / 5.02), 1e-9);
    // The tangent is published under two names, and this is the second of them.
    EXPECT_TRUE(r.contains("tan_loll_deg"));
    EXPECT_TRUE(has_note_containing(s, "The exact chain gives 12.48 degrees against the printed 12.33."));
    EXPECT_TRUE(has_line(s, "GM at the angle of loll = -2 GM / cos(loll)"));
    // The condition is set when there is a real loll, and it goes together with the verdict in the
    // theory stage.
    EXPECT_EQ(r["condition"], "lolling");
    EXPECT_TRUE(has_line(stage_copy(r, "theory"), "Verdict"));
}

TEST_F(LollSolver, PositiveOrRoundedAwayGmGivesNoLoll)
{
    // KG 8.22 under KM 8.47 leaves +0.25 m. A stable ship must not publish an angle of zero: the
    // figure is absent, as are the condition and the verdict.
    const Json stable = solve("P-LOLL", {{"ship", "A"}, {"displacement_t", 13000}, {"kg_m", 8.22}});
    EXPECT_TRUE(
        has_line(stage_copy(stable, "answer"), "GM", "+0.2500 m, positive: she is stable upright and does not loll"));
    EXPECT_FALSE(stable.contains("angle_of_loll_deg"));
    EXPECT_FALSE(stable.contains("condition"));
    EXPECT_FALSE(has_line(stage_copy(stable, "theory"), "Verdict"));

    // -0.003 m rounds to -0.00: a loll of 0.00 degrees is no loll.
    const Json nil = solve("P-LOLL", {{"ship", "A"}, {"displacement_t", 13000}, {"kg_m", 8.473}});
    // Unlike the stable case, this one does publish an angle, exactly zero, since the GM is
    // negative until it is rounded; but she is not called lolling.
    EXPECT_EQ(nil["angle_of_loll_deg"].get<double>(), 0.0);
    EXPECT_TRUE(has_line(stage_copy(nil, "answer"), "Angle of loll", "0.00 degrees, either side"));
    EXPECT_FALSE(nil.contains("condition"));

    // A negative GM with no BM to form the loll on.
    const Json no_bm = solve("P-LOLL", {{"km_m", 8.0}, {"bm_m", 0.0}, {"kb_m", 8.0}, {"kg_m", 8.2},
                                        {"displacement_t", 10000}, {"km_constant", true}});
    // The formula divides by BM, so with BM at zero no angle is published and a note gives the
    // reason.
    EXPECT_FALSE(no_bm.contains("angle_of_loll_deg"));
    EXPECT_TRUE(has_note_containing(stage_copy(no_bm, "answer"), "BM is not above zero here"));
}

TEST_F(LollSolver, WallSidedGzOnABoxToTheDeckEdge)
{
    // KB 3 and BM 5.5556 with KG 7.5 give GM 1.0556 m. No heel is asked for, so the GZ is worked
    // at the deck-edge angle.
    const Json box = {{"box_length_m", 100}, {"box_breadth_m", 20}, {"box_depth_m", 10}, {"draught_m", 6},
                      {"kg_m", 7.5}};
    const Json r = solve("P-WALLSIDED", box);
    EXPECT_NEAR(r["deck_edge_immersion_deg"].get<double>(), 21.80, 0.005);
    // The freeboard is depth less draught, 10 - 6 m.
    EXPECT_DOUBLE_EQ(r["freeboard_m"].get<double>(), 4.0);
    // The published angle is reused instead of 21.80, because the GZ below is compared to 1e-12
    // and a rounded angle would not reach that.
    const double a = r["deck_edge_immersion_deg"].get<double>();
    const double t = std::tan(a * M_PI / 180.0);
    // GM and BM enter as 1.06 and 5.56, each to two decimals, although the box's own KM is worked
    // to three.
    const double gz = std::sin(a * M_PI / 180.0) * (1.06 + 0.5 * 5.56 * t * t);
    EXPECT_NEAR(r["gz_m"].get<double>(), gz, 1e-12);
    // With one angle asked the same GZ appears under the plain name, under the deck-edge name and,
    // below, under a name that carries the angle.
    EXPECT_NEAR(r["gz_at_dei_m"].get<double>(), gz, 1e-12);
    EXPECT_NEAR(r["righting_moment_tm"].get<double>(), 12300.0 * gz, 1e-6);
    EXPECT_TRUE(r.contains("gz_21_8014deg_m"));

    // A box is worked by the wall-sided formula at every angle, 10 degrees
    // and below too, so GZ runs on smoothly through 10 degrees.
    Json angles = box;
    // Stating angles replaces the deck-edge default. With two of them no single answer exists, so
    // the plain gz_m is dropped and each GZ is published under its own angle.
    angles["angles_deg"] = {10, 10.5};
    const Json two = solve("P-WALLSIDED", angles);
    const Json s = stage_copy(two, "answer");
    EXPECT_TRUE(has_line(s, "GZ at 10 degrees = sin(heel) x (GM + 0.5 BM tan^2 heel)"));
    // The tag in the expression tells the reader why the GM and BM shown have fewer decimals than
    // in the hull stage.
    EXPECT_NE(
        line_copy(s, "GZ at 10 degrees = sin(heel) x (GM + 0.5 BM tan^2 heel)")["expression"].get<std::string>().find(
            "[GM and BM to two decimals, as the marking schemes take them]"),
        std::string::npos);
    EXPECT_TRUE(two.contains("gz_10_5deg_m"));
    EXPECT_FALSE(two.contains("gz_m"));
    // The deck-edge angle was not among those asked, so it has no GZ under an angle name.
    EXPECT_FALSE(two.contains("gz_21_8014_m"));
}

TEST_F(LollSolver, WallSidedOrSmallAngleAtTenDegreesAndBelow)
{
    // The three ships differ in where their metacentre comes from, a box, held figures or a book,
    // since that is what the choice of formula depends on.
    const Json box = {{"box_length_m", 100}, {"box_breadth_m", 20}, {"box_depth_m", 10}, {"draught_m", 6},
                      {"kg_m", 7.5}, {"angles_deg", {5, 10}}};
    // Held figures: GM is 9.0 - 8.6 = 0.40 and BM is 9.0 - 4.5 = 4.50 m.
    const Json held = {{"km_m", 9.0}, {"kb_m", 4.5}, {"kg_m", 8.6}, {"displacement_t", 9000},
                       {"km_constant", true}, {"angles_deg", {5, 10}}};
    // From the book at 13000 t: GM 8.47 - 7.5 = 0.97 and BM 8.47 - 3.45 = 5.02 m.
    const Json book = {{"ship", "A"}, {"displacement_t", 13000}, {"kg_m", 7.5}, {"angles_deg", {5, 10}}};
    // The question is taken by value, so the base stays unchanged for the other rows.
    auto with = [](Json g, const char* key, const Json& value) {
        g[key] = value;
        return g;
    };
    const double box_gm = 1.06, box_bm = 5.56, held_gm = 0.40, held_bm = 4.50, book_gm = 0.97, book_bm = 5.02;
    // The GM and BM are stored already rounded to two decimals, as the solver uses them.
    struct Case {
        const char* id;
        Json given;
        bool wall_sided;
        double gm, bm;
    };
    // A box is wall-sided under either id, a book ship only under P-WALLSIDED, and a held KM under
    // neither. A stated use_wall_sided overrides that choice in both directions.
    const Case cases[] = {
        {"P-WALLSIDED", box, true, box_gm, box_bm},
        {"P-LOLL", box, true, box_gm, box_bm},  // a box in any of the unit's types
        {"P-WALLSIDED", with(box, "use_wall_sided", false), false, box_gm, box_bm},
        {"P-WALLSIDED", held, false, held_gm, held_bm},  // KM held constant keeps GM sin(heel)
        {"P-WALLSIDED", with(held, "use_wall_sided", true), true, held_gm, held_bm},
        {"P-WALLSIDED", book, true, book_gm, book_bm},
        {"P-LOLL", book, false, book_gm, book_bm},
    };
    for (const Case& c : cases) {
        const Json r = solve(c.id, c.given);
        const Json s = stage_copy(r, "answer");
        // Both angles lie in the range where the small-angle formula could serve, so the choice of
        // formula is visible in the figures.
        for (int a : {5, 10}) {
            const double rad = a * M_PI / 180.0;
            const double t = std::tan(rad);
            // The difference is well above the tolerance: for the box at 10 degrees the wall-sided
            // GZ is 0.199 m against 0.184 m by GM sin(heel).
            const double expected = c.wall_sided ? std::sin(rad) * (c.gm + 0.5 * c.bm * t * t) : c.gm * std::sin(rad);
            const std::string key = "gz_" + std::to_string(a) + "_m";
            EXPECT_NEAR(r[key].get<double>(), expected, 1e-12) << c.id << " " << c.given.dump() << " " << a;
            // The label names the formula as well, so a right figure under the wrong explanation
            // fails too.
            const std::string label = "GZ at " + std::to_string(a) + " degrees = " +
                                      (c.wall_sided ? "sin(heel) x (GM + 0.5 BM tan^2 heel)"
                                                    : "GM sin(heel) (small angle)");
            EXPECT_TRUE(has_line(s, label)) << c.id << " " << c.given.dump() << " " << label;
        }
    }
}

TEST_F(LollSolver, NothingIsWorkedBeyondTheDeckEdge)
{
    // Box 100 x 20 x 10 m at 6 m: deck edge 21.80 degrees, KB 3, BM 5.5556.
    const Json box = {{"box_length_m", 100}, {"box_breadth_m", 20}, {"box_depth_m", 10}, {"draught_m", 6}};
    // Lays the extra figures over a copy of the box, so each condition below starts from the same
    // hull.
    auto with = [&](Json extra) {
        Json g = box;
        for (const auto& [k, v] : extra.items()) {
            g[k] = v;
        }
        return g;
    };
    // Heel angles: the deck-edge angle itself (within the slack) is worked,
    // an angle beyond it is a sentence and publishes nothing.
    const Json r = solve("P-WALLSIDED", with({{"kg_m", 7.5}, {"angles_deg", {15, 21.805, 25}}}));
    // 21.805 degrees is 0.004 past the exact deck edge of 21.801 and still counts as being on it;
    // 25 degrees is clearly beyond.
    const Json s = stage_copy(r, "answer");
    EXPECT_TRUE(r.contains("gz_15_m"));
    EXPECT_TRUE(r.contains("gz_21_805_m"));
    // No figure may be published for the refused angle, neither the lever nor its moment, while
    // the other angles keep theirs.
    EXPECT_FALSE(r.contains("gz_25_m"));
    EXPECT_FALSE(r.contains("righting_moment_25_tm"));
    EXPECT_TRUE(has_line(s, "GZ at 25 degrees",
                         "beyond deck-edge immersion at 21.80 degrees; the wall-sided formula no longer holds, only "
                         "the cross curves can give it"));
    // With the one angle asked beyond the deck edge, the plain names must stay absent as well and
    // not fall back to the GZ at the deck edge.
    const Json alone = solve("P-WALLSIDED", with({{"kg_m", 7.5}, {"angles_deg", {30}}}));
    EXPECT_FALSE(alone.contains("gz_m"));
    EXPECT_FALSE(alone.contains("righting_moment_tm"));

    // A loll: KG 9.1 gives GM -0.5444 and tan^2 = 0.196, 23.88 degrees, past
    // the deck edge; KG 8.7 lolls at 12.85 degrees, short of it.
    const Json past = solve("P-LOLL", with({{"kg_m", 9.1}}));
    // The angle is withheld under both of its names, and with it the GM at the loll, which depends
    // on that angle.
    EXPECT_FALSE(past.contains("angle_of_loll_deg"));
    EXPECT_FALSE(past.contains("loll_deg"));
    EXPECT_FALSE(past.contains("gm_at_loll_m"));
    // The result is a sentence in place of the angle; the formula's 23.88 degrees is mentioned
    // only in the note, as a figure that does not hold.
    const Json line = line_copy(stage_copy(past, "answer"), "Angle of loll");
    EXPECT_EQ(line["result"], "She lolls beyond the deck edge (21.80 degrees): the condition is dangerous.");
    EXPECT_TRUE(has_note_containing(stage_copy(past, "answer"),
                                    "The wall-sided formula gives 23.88 degrees, past the deck edge"));
    EXPECT_TRUE(past.contains("gz_at_dei_m"));  // GZ at the deck edge itself stays an answer
    // The same hull with KG 8.7 shows that it is the deck edge, not the negative GM, that
    // withholds the loll.
    const Json short_of = solve("P-LOLL", with({{"kg_m", 8.7}}));
    EXPECT_NEAR(short_of["angle_of_loll_deg"].get<double>(), 12.85, 0.005);
    EXPECT_TRUE(short_of.contains("gm_at_loll_m"));

    // A list from off-centre weights past the deck edge is not published.
    const Json listed = solve("P-LOLL", with({{"kg_m", 7.5}, {"weights", {{{"w_t", 600}, {"kg_m", 7.5},
                                                                            {"tcg_m", 9}}}}}));
    // 600 t at 9 m is 5400 t m on 12900 t. The new draught of 6.29 m gives GM 0.943 m and a list
    // of about 23.9 degrees, but also brings the deck edge down to about 20.3.
    EXPECT_FALSE(listed.contains("list_deg"));
    EXPECT_NE(line_copy(stage_copy(listed, "answer"), "List = arctan(GG_H / GM)")["result"].get<std::string>().find(
                  "beyond deck-edge immersion at"),
              std::string::npos);
}

TEST_F(LollSolver, KnOrdinatesFromTheBookAtTheInitialDisplacement)
{
    const Json r = solve("P-LOLL", {{"ship", "A"}, {"displacement_t", 13000}, {"kg_m", 7.5}});
    // The KN at 20 degrees is 3.10 m, so GZ = KN - KG sin(heel) = 3.10 - 7.5 x 0.3420 = 0.535 m.
    // The names end in "initial" because the table is entered before any weights move.
    EXPECT_NEAR(r["gz_20deg_initial_m"].get<double>(), 3.10 - 7.5 * std::sin(20 * M_PI / 180.0), 1e-9);
    EXPECT_TRUE(r.contains("gz_30_initial_m"));
}

// A plain TEST, since each case needs books of its own with a different KN file in them.
TEST(LollKnTable, OnlyAnEntryOutsideTheTableLeavesTheOrdinatesOut)
{
    const Json question = {{"ship", "A"}, {"displacement_t", 13000}, {"kg_m", 7.5}};
    // The bad headers are cut from the fixture's good one, so they differ from it only in the
    // fault being tried.
    const std::string header = lolltest::SHIP_A_KN_HEADER;
    // The first row starts at 14000 t, above the question's 13000 t.
    const std::string rows = "14000,1.90,3.20,4.70,6.00,6.80,7.20,7.00,6.20\n16000,1.80,3.00,4.40,5.60,6.40,6.80,6.60,5.90\n";
    // Everything from the first comma on is kept, so only the name of the entry column changes.
    const std::string weight = "weight_t" + header.substr(header.find(','));
    // The second search starts after the first comma, so the second column is dropped whole. The
    // rows used with this header below are one figure shorter to match it.
    const std::string no_12 = "displacement_t" + header.substr(header.find(',', header.find(',') + 1));
    // refused means that the solver must throw; ordinates tells whether a table that is accepted
    // must yield the KN figures.
    const struct {
        std::string table;
        bool refused;
        bool ordinates;
    } cases[] = {
        {header + rows, false, false},  // 13000 t lies outside it
        {weight + "10000,1.90,3.20,4.70,6.00,6.80,7.20,7.00,6.20\n16000,1.80,3.00,4.40,5.60,6.40,6.80,6.60,5.90\n",
         true, false},  // no column to enter it on
        {no_12 + "10000,3.20,4.70,6.00,6.80,7.20,7.00,6.20\n16000,3.00,4.40,5.60,6.40,6.80,6.60,5.90\n", true,
         false},  // short of the 12 degree column the book prints
    };
    for (const auto& c : cases) {
        lolltest::Books books;
        books.dir.write("shipA_kn_values.csv", c.table);
        // The store is built again after the file is replaced, so that the case works on the new
        // table and not on one opened before.
        books.store = std::make_unique<TableStore>(books.dir.path());
        // A malformed table has to raise an error. Quietly leaving the ordinates out, as for an
        // entry beyond the rows, would hide the fault.
        if (c.refused) {
            EXPECT_THROW(books.solve("P-LOLL", question), TableError) << c.table;
            // A refused case has no answer to look into.
            continue;
        }
        // The question is still answered when the displacement lies outside the KN rows; just the
        // ordinates are missing.
        EXPECT_EQ(books.solve("P-LOLL", question).contains("gz_12deg_initial_m"), c.ordinates) << c.table;
    }
}

TEST_F(LollSolver, TwoKgsComparedOnTheOneKm)
{
    // On KM 8.0 the two KGs give GM 0.3 and -0.1 m, so ship A is stable and ship B lolls. The kg_m
    // here replaces the 7.0 of the defaults.
    const Json r = solve("P-LOLL", given_ship({{"kg_m", 7.7}, {"kg_b_m", 8.1}, {"bm_m", 4.0}, {"heel_deg", 15}}));
    EXPECT_NEAR(r["gm_a_m"].get<double>(), 0.3, 1e-12);
    EXPECT_NEAR(r["gm_b_m"].get<double>(), -0.1, 1e-12);
    // The loll belongs to B: tan^2 = 0.2 / 4.0 = 0.05, or 12.60 degrees.
    EXPECT_NEAR(r["loll_deg"].get<double>(), atan_deg(std::sqrt(0.2 / 4.0)), 1e-9);
    EXPECT_TRUE(r.contains("gz_a_m"));
    // With two conditions a plain gm_m would not say whose it is, so it is not published.
    EXPECT_FALSE(r.contains("gm_m"));
}

TEST_F(LollSolver, PressingUpATank)
{
    // KG 8.7 above KM 8.5556 means that she lolls before any ballast is taken in.
    const Json base = {{"box_length_m", 100}, {"box_breadth_m", 20}, {"draught_m", 6}, {"kg_m", 8.7}};
    // The tank goes onto a copy and is altered again further down for the second question.
    Json g = base;
    g["press_up"] = {{"tank", "No. 3 DB"}, {"capacity_m3", 200}, {"kg_m", 0.6}, {"moment_of_inertia_m4", 500},
                     {"liquid_rd", 1.0}};
    const Json r = solve("P-LOLL", g);
    // The null check comes first as an ASSERT, because the lines below would be read from a stage
    // that does not exist.
    const Json s = stage_copy(r, "press_up");
    ASSERT_FALSE(s.is_null());
    EXPECT_TRUE(has_line(s, "Weight of ballast = volume x RD", "200.0 t"));
    EXPECT_TRUE(has_note_containing(s, "The density is that of the liquid IN the tank"));
    EXPECT_DOUBLE_EQ(r["tank_weight_t"].get<double>(), 200.0);
    // i x RD = 500 x 1.0. The slack surface raises the effective KG by 500 / 12300 = 0.04 m before
    // the weight has had time to help.
    EXPECT_NEAR(r["fsm_on_commencing_tm"].get<double>(), 500.0, 1e-12);
    // Starting to fill makes the loll worse: the free surface arrives at once, while the low
    // weight comes in gradually.
    EXPECT_GT(r["loll_on_commencing_deg"].get<double>(), r["angle_of_loll_deg"].get<double>());
    EXPECT_TRUE(r.contains("gm_c_m"));
    // Index 6 places the pressing up after the loll's answer at index 5.
    EXPECT_EQ(r["_working"][6]["key"], "press_up");

    // When the ballast's weight is to be neglected there is no pressed-up condition to work, so
    // the answer stops at the loll on commencing.
    g["press_up"]["weight_of_ballast"] = "negligible";
    const Json stopped = solve("P-LOLL", g);
    EXPECT_FALSE(stopped.contains("gm_c_m"));
    EXPECT_TRUE(stopped.contains("loll_b_deg"));
}

TEST_F(LollSolver, ListFromOffCentreWeights)
{
    // The crate sits at Kg 7.0, her own KG, so it lists her without moving G up or down: 50 t x 6
    // m = 300 t m.
    const Json r = solve("P-LIST-DISTRIB", given_ship({{"weights", {{{"name", "crate"}, {"w_t", 50}, {"kg_m", 7.0},
                                                                     {"tcg_m", 6}, {"side", "starboard"}}}}}));
    const Json s = stage_copy(r, "answer");
    EXPECT_TRUE(has_line(s, "Net transverse moment about the centreline", "300.0 t m to starboard"));
    EXPECT_DOUBLE_EQ(r["listing_moment_tm"].get<double>(), 300.0);
    // The side is published under heel_side as well as list_side.
    EXPECT_EQ(r["heel_side"], "starboard");

    // An initial list to port adds its moment at the initial GM.
    // (A weight on the centreline at her own KG changes neither.)
    const Json prelist = solve("P-LIST-DISTRIB",
                               given_ship({{"initial_list_deg", 2},
                                           {"list_side", "port"},
                                           {"weights", {{{"w_t", 50}, {"kg_m", 7.0}, {"tcg_m", 0}}}}}));
    // The moment that holds a list is W x GM x tan(list): 10000 x 1.0 x tan 2 = 349.2 t m. The
    // initial displacement is used, not the 10050 t after loading.
    EXPECT_NEAR(prelist["listing_moment_tm"].get<double>(), 10000.0 * 1.0 * std::tan(2 * M_PI / 180.0), 1e-9);
    EXPECT_EQ(prelist["list_side"], "port");

    // With no positive GM there is no list to work.
    const Json lolling = solve("P-LIST-DISTRIB", given_ship({{"kg_m", 8.1}, {"weights", {{{"w_t", 50}, {"kg_m", 7.0},
                                                                                           {"tcg_m", 6}}}}}));
    // KG 8.1 becomes 8.0945 after loading, still above the KM of 8.0, and dividing by that GM
    // would give a list that means nothing.
    EXPECT_FALSE(lolling.contains("list_deg"));
    EXPECT_TRUE(has_note_containing(stage_copy(lolling, "answer"), "She has no positive GM"));
}

// ---------------------------------------------------------------------------
// Listing moment, transfer, split and parcels

TEST_F(LollSolver, ListingMomentFromGgh)
{
    // The book does not reach 8000 t, so the stated KM is held and no table is read.
    const Json r = solve("P-LIST-MOMENT", {{"displacement_t", 8000}, {"gg_h_m", 0.1}, {"km_m", 8}, {"kg_m", 7}});
    // 8000 t x 0.1 m = 800 t m. With the shift of G given, the product is the whole of the
    // working, hence the single line.
    const Json s = stage_copy(r, "moment");
    EXPECT_DOUBLE_EQ(r["listing_moment_tm"].get<double>(), 800.0);
    EXPECT_EQ(s["lines"].size(), 1u);
    EXPECT_TRUE(has_line(stage_copy(r, "hull"), "Hull"));
}

TEST_F(LollSolver, ListingMomentOnThePrintedGm)
{
    // 1234 t m over 10000 t takes 0.1234 m off the GM and leaves 0.8766, which prints as 0.88; the
    // figures are picked so that the rounding shows.
    const Json free_surface = solve("P-LIST-MOMENT", given_ship({{"fsm_tm", 1234}, {"list_deg", 5}}));
    const Json s = stage_copy(free_surface, "moment");
    EXPECT_EQ(line_copy(s, "Listing moment = W x GM x tan(list)")["expression"], "10000 x 0.880 x tan 5");
    // The headline moment follows the printed GM and comes to about 769.9 t m. The exact chain
    // gives about 766.9 and is published beside it under its own name.
    EXPECT_NEAR(free_surface["listing_moment_tm"].get<double>(), 10000 * 0.88 * std::tan(5 * M_PI / 180.0), 1e-9);
    EXPECT_NEAR(free_surface["listing_moment_exact_tm"].get<double>(),
                10000 * 0.8766 * std::tan(5 * M_PI / 180.0), 1e-9);
    EXPECT_TRUE(has_note_containing(s, "The exact chain, with GM carried in full at 0.8766 m"));

    // Here the GM is exactly 1.00, so rounding changes nothing and the two moments must be
    // identical.
    const Json plain = solve("P-LIST-MOMENT", given_ship({{"list_deg", 5}}));
    EXPECT_EQ(plain["listing_moment_tm"], plain["listing_moment_exact_tm"]);
    // No exact-chain note: only the small-angle one, and what is taken for
    // the free surface left out.
    EXPECT_FALSE(has_note_containing(stage_copy(plain, "moment"), "The exact chain"));
    // Leaving out the free surface is an assumption and is said so; the first question stated one,
    // and must not carry the note.
    EXPECT_TRUE(has_note_containing(stage_copy(plain, "moment"), "No free surface (fsm_tm, fsc_m or a slack tank)"));
    EXPECT_FALSE(has_note_containing(s, "No free surface"));

    // No angle and no shift of G: the moment is refused, naming the list.
    EXPECT_THROW_MESSAGE(solve("P-LIST-MOMENT", given_ship()), ValueError,
                         "list_deg is not stated (nor initial_list_deg, heel_deg, gg_h_m), and the listing moment "
                         "cannot be worked without it");
}

TEST_F(LollSolver, NoPositiveGmFormsNoListingMomentOrTransfer)
{
    // Names under which one of the two routes would publish its result. None may appear when the
    // GM is not positive, not even as zero.
    const char* published[] = {"listing_moment_tm", "righting_moment_tm", "allowed_listing_moment_tm",
                               "ballast_to_transfer_t", "ballast_transfer_t"};
    struct Case {
        // The stage is looked up by its key, since the moment and transfer routes report their
        // refusal in stages of their own.
        const char* id;
        const char* stage;
        Json extra;
        const char* note;
    };
    // The first row has KG equal to KM, so a GM of exactly zero is refused like a negative one.
    // The second shows that a stated shift of G does not get round the refusal, although W x GG_H
    // needs no GM.
    const Case cases[] = {
        {"P-LIST-MOMENT", "moment", {{"kg_m", 8.0}, {"list_deg", 5}},
         "She has no positive GM (+0.0000 m): she would loll rather than list, so no listing moment can be formed."},
        {"P-LIST-MOMENT", "moment", {{"kg_m", 8.2}, {"gg_h_m", 0.1}},
         "She has no positive GM (-0.2000 m): she would loll rather than list, so no listing moment can be formed."},
        {"P-LIST-TRANSFER", "transfer",
         {{"kg_m", 8.3}, {"present_listing_moment_tm", 1200}, {"max_list_deg", 2}, {"transfer_distance_m", 12}},
         "She has no positive GM (-0.3000 m): she would loll rather than list, so no transfer can be formed."},
    };
    for (const Case& c : cases) {
        const Json r = solve(c.id, given_ship(c.extra));
        const Json s = stage_copy(r, c.stage);
        // The stage is kept and marked as skipped, so the reader sees where the working stopped
        // and why.
        EXPECT_TRUE(s["skipped"].get<bool>()) << c.note;
        // The note is compared whole and must come first, with the GM signed and to four decimals.
        EXPECT_EQ(s["notes"][0], c.note);
        for (const char* name : published) {
            EXPECT_FALSE(r.contains(name)) << c.note << " " << name;
        }
        // The working still closes with the theory stage after a refusal.
        EXPECT_EQ(r["_working"].back()["key"], "theory");
    }
}

TEST_F(LollSolver, BallastTransfer)
{
    // One centroid 6 m off the centreline stands for a tank on each side, so the ballast moves 6 +
    // 6 = 12 m and 1200 / 12 = 100 t cancels the moment.
    const Json r = solve("P-LIST-TRANSFER", given_ship({{"present_listing_moment_tm", 1200},
                                                        {"tank_centroid_from_cl_m", 6}}));
    const Json s = stage_copy(r, "transfer");
    EXPECT_TRUE(has_line(s, "Change of listing moment required", "1200.0 t m"));
    EXPECT_TRUE(has_line(s, "Distance the ballast moves = centroid + centroid", "12 m"));
    EXPECT_DOUBLE_EQ(r["ballast_to_transfer_t"].get<double>(), 100.0);

    // Five degrees allow 10000 x 1.0 x tan 5 = 874.9 t m, more than the 500 present, so the
    // transfer is zero and not a negative weight.
    const Json within = solve("P-LIST-TRANSFER", given_ship({{"present_listing_moment_tm", 500},
                                                             {"max_list_deg", 5}, {"transfer_distance_m", 12}}));
    EXPECT_DOUBLE_EQ(within["ballast_to_transfer_t"].get<double>(), 0.0);
    EXPECT_TRUE(has_line(stage_copy(within, "transfer"), "Ballast to transfer", "0.0 t: no transfer needed"));

    // With no permitted list she is brought upright, and says so.
    EXPECT_TRUE(has_note_containing(s, "No permitted list (max_list_deg) is stated"));
    // The moment alone is not enough: the refusal names the missing distance and the other key
    // that would supply it.
    EXPECT_THROW_MESSAGE(solve("P-LIST-TRANSFER", given_ship({{"present_listing_moment_tm", 1200}})), ValueError,
                         "transfer_distance_m is not stated (nor tank_centroid_from_cl_m), and the ballast transfer "
                         "cannot be worked without it");
}

TEST_F(LollSolver, CargoSplitToFinishUpright)
{
    // Going back through atan_deg makes the tangent exactly 0.05, so the expected loads come out
    // as round tonnes.
    const double list = atan_deg(0.05);  // 10000 t x GM 1.0 x tan(list) = 500 t m
    // The list is to starboard by default. The port side must carry 500 / 5 = 100 t more than the
    // other, and the total is 1000 t, hence 550 and 450.
    const Json stbd = solve("P-LIST-UPRIGHT", given_ship({{"list_deg", list}, {"total_cargo_t", 1000},
                                                          {"offset_m", 5}}));
    EXPECT_NEAR(stbd["load_port_t"].get<double>(), 550.0, 1e-9);
    EXPECT_NEAR(stbd["load_stbd_t"].get<double>(), 450.0, 1e-9);
    // The same list to port swaps the two loads, which here are read under their second names.
    const Json port = solve("P-LIST-UPRIGHT", given_ship({{"list_deg", list}, {"list_side", "port"},
                                                          {"total_cargo_t", 1000}, {"offset_m", 5}}));
    EXPECT_NEAR(port["port_t"].get<double>(), 450.0, 1e-9);
    EXPECT_NEAR(port["starboard_t"].get<double>(), 550.0, 1e-9);
    // The difference needed is again 100 t, but only 50 t is on offer, so no split can bring her
    // upright and no loads are published.
    const Json too_much = solve("P-LIST-UPRIGHT", given_ship({{"list_deg", list}, {"total_cargo_t", 50},
                                                              {"offset_m", 5}}));
    EXPECT_TRUE(stage_copy(too_much, "split")["skipped"].get<bool>());
    EXPECT_FALSE(too_much.contains("load_port_t"));
}

TEST_F(LollSolver, ParcelsHeaviestToTheLowestKgOnATie)
{
    // The tangent 0.15 on 10000 t and GM 1.0 m makes the 1500 t m that 300 t of parcels at 5 m to
    // port just cancels.
    const double list = atan_deg(0.15);  // 1500 t m to starboard
    // Both spaces are 5 m out, so either assignment brings her upright and the tie is decided by
    // height alone.
    const Json locations = {{{"tcg_m", 5}, {"side", "port"}, {"kg_m", 10.0}},
                            {{"tcg_m", 5}, {"side", "port"}, {"kg_m", 2.0}}};
    const Json r = solve("P-LIST-DISTRIB", given_ship({{"list_deg", list}, {"parcels_t", {200, 100}},
                                                       {"locations", locations}}));
    // The names carry the Kg of each space to two decimals. With 200 t at Kg 2 the added moment is
    // 1400 t m; the other way round it would be 2200.
    EXPECT_DOUBLE_EQ(r["parcel_at_kg_2_00_t"].get<double>(), 200.0);
    EXPECT_DOUBLE_EQ(r["parcel_at_kg_10_00_t"].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(r["port_moment_tm"].get<double>(), 1500.0);
    // 70000 is the ship's own 10000 t x 7.0 m, and 10300 t includes both parcels.
    EXPECT_NEAR(r["kg_final_m"].get<double>(), (70000.0 + 400 + 1000) / 10300.0, 1e-12);
    EXPECT_EQ(r["complies"], "yes");
    // This is the KM of 8.00 less 0.15 m of GM; the final KG of 6.93 m is well below it, hence
    // "yes".
    EXPECT_DOUBLE_EQ(r["max_kg_permitted_m"].get<double>(), 7.85);

    // Three parcels for two spaces cannot be paired off, and this is said in a note instead of
    // dropping one of them.
    const Json mismatch = solve("P-LIST-DISTRIB", given_ship({{"list_deg", list}, {"parcels_t", {200, 100, 50}},
                                                              {"locations", locations}}));
    EXPECT_TRUE(has_note_containing(stage_copy(mismatch, "assign"), "The parcels and the spaces do not match."));

    // Ten parcels and ten spaces match in number, so it is the limit on the search that stops this
    // question and not a mismatch.
    Json many = Json::array();
    Json places = Json::array();
    for (int i = 0; i < 10; ++i) {
        many.push_back(10 + i);
        places.push_back({{"tcg_m", 5}, {"side", "port"}, {"kg_m", 4}});
    }
    const Json capped = solve("P-LIST-DISTRIB", given_ship({{"list_deg", list}, {"parcels_t", many},
                                                            {"locations", places}}));
    // Past the limit the whole stage is skipped: no partial or approximate assignment is offered.
    EXPECT_TRUE(stage_copy(capped, "assign")["skipped"].get<bool>());
    EXPECT_TRUE(has_note_containing(stage_copy(capped, "assign"), "the search stops at 9 parcels"));

    // Without an initial KG the KG and GM after loading are left out.
    // (A solid GM with no KM and no draught: the question's own figures, no KM at all.)
    const Json no_kg = solve("P-LIST-DISTRIB", {{"displacement_t", 10000}, {"gm_solid_m", 1.0}, {"list_deg", list},
                                                {"parcels_t", {200, 100}}, {"locations", locations}});
    // The parcels can still be assigned from the GM and the list, but what depends on the height
    // of G is left out instead of being worked from an assumed KG.
    EXPECT_FALSE(no_kg.contains("kg_final_m"));
    EXPECT_FALSE(no_kg.contains("gm_final_m"));
    EXPECT_FALSE(no_kg.contains("complies"));
    EXPECT_TRUE(has_note_containing(stage_copy(no_kg, "assign"), "Her initial KG is not known"));
}

TEST_F(LollSolver, EachListRouteRefusesAFigureItCannotDoWithoutByItsName)
{
    // Each of these questions is complete as it stands; the rows below take a single figure away
    // from one of them.
    const Json lift = {{"ship", "A"},      {"displacement_t", 14101}, {"derrick_head_kg_m", 22},  {"weight_t", 75},
                       {"quay_tcg_m", 16}, {"stow_kg_m", 4},          {"operation", "discharge"}, {"max_list_deg", 4}};
    // The defaults of given_ship supply the KG here, which is why one row can take kg_m out.
    const Json grabs = given_ship({{"n_cranes", 3},
                                   {"grab_weight_t", 12},
                                   {"crane_head_kg_m", 23},
                                   {"pile_distance_from_centreline_m", 14},
                                   {"max_list_deg", 4}});
    // The second location is on the centreline, so it needs no side and carries no tcg moment.
    const Json parcels = {
        {"ship", "A"},
        {"displacement_t", 14101},
        {"kg_m", 7.6},
        {"initial_list_deg", 3},
        {"list_side", "starboard"},
        {"parcels_t", {150, 100}},
        {"locations", {{{"tcg_m", 6}, {"side", "port"}, {"kg_m", 8.5}}, {{"tcg_m", 0}, {"kg_m", 10.5}}}}};
    // A list of 2.5 degrees with a stated side, a total and an offset are what the split needs
    // beyond her KG.
    const Json split = {{"ship", "A"},
                        {"displacement_t", 14101},
                        {"kg_m", 7.6},
                        {"initial_list_deg", 2.5},
                        {"list_side", "starboard"},
                        {"total_cargo_t", 600},
                        {"offset_m", 6}};
    // The volume is given but no fraction or direction, which have defaults; the depth and the
    // centroid do not.
    const Json transfer = {{"ship", "A"},
                           {"displacement_t", 14101},
                           {"kg_m", 7.2},
                           {"transfer", {{"volume_m3", 210.3}, {"tank_depth_m", 1.46}, {"tcg_m", 6.56}}}};
    // Removes one figure named by a path in the form the messages use: "name", "name.figure" or
    // "name[2].figure". The question comes in by value, so the original in the table stays whole.
    auto without = [](Json g, const std::string& name) {
        const auto dot = name.find('.');
        if (dot == std::string::npos) {
            g.erase(name);
        } else if (name.find('[') != std::string::npos) {
            // The dot is known to be there by now, so a bracket means a row of a list.
            const std::string list = name.substr(0, name.find('['));
            // std::stoi stops at the closing bracket, and the index counts from 1 as in the
            // messages, so "locations[2]" is element 1 of the array.
            g[list][std::stoi(name.substr(name.find('[') + 1)) - 1].erase(name.substr(dot + 1));
        } else {
            // A figure inside a single mapping, such as transfer.tank_depth_m.
            g[name.substr(0, dot)].erase(name.substr(dot + 1));
        }
        return g;
    };
    // left_out is a path for the helper above; refusal is the part of the message that must be
    // found.
    struct Case {
        const char* id;
        Json given;
        const char* left_out;
        const char* refusal;
    };
    // The expected text names the missing figure and often the alternatives that would also do.
    // Where two figures could stand in for each other, the refusal comes only when neither is
    // there, as with max_list_deg and kg_m on the plain lift.
    const Case cases[] = {
        {"P-LIST-LIMIT", lift, "stow_kg_m", "stow_kg_m is not stated"},
        {"P-LIST-LIMIT", lift, "operation", "operation is not stated, and a lift by derrick"},
        // With neither a permitted list nor a KG there is nothing to work.
        {"P-MAXLIST", lift, "max_list_deg", "max_list_deg is not stated (nor kg_m"},
        {"P-LIST-MAXGM", grabs, "n_cranes", "n_cranes is not stated"},
        {"P-LIST-MAXGM", grabs, "grab_weight_t", "weight_t is not stated (nor grab_weight_t"},
        {"P-LIST-MAXGM", grabs, "kg_m", "kg_m is not stated"},
        {"P-LIST-DERRICK", parcels, "parcels_t", "parcels_t is not stated"},
        {"P-LIST-DERRICK", parcels, "locations[2].kg_m", "locations[2].kg_m is not stated"},
        {"P-LIST-DERRICK", parcels, "initial_list_deg", "initial_list_deg is not stated (nor list_deg)"},
        {"P-LIST-UPRIGHT", split, "offset_m", "offset_m is not stated (nor space_port_from_cl_m)"},
        {"P-LIST-UPRIGHT", split, "total_cargo_t", "total_cargo_t is not stated"},
        {"P-LIST-UPRIGHT", split, "initial_list_deg", "initial_list_deg is not stated"},
        {"P-LIST-UPRIGHT", split, "kg_m", "kg_m is not stated"},
        {"P-LIST-DISTRIB", transfer, "transfer.tank_depth_m", "transfer.tank_depth_m is not stated"},
        {"P-LIST-DISTRIB", transfer, "transfer.tcg_m", "transfer.tcg_m is not stated"},
        {"P-LIST-DISTRIB", transfer, "transfer", "weights is not stated (nor load, transfer, parcels_t)"},
        {"P-LIST-MOMENT",
         {{"ship", "A"}, {"displacement_t", 14101}, {"kg_m", 7.6}, {"list_deg", 3}},
         "displacement_t",
         "displacement_t is not stated"},
        {"P-LIST-MOMENT", {{"ship", "A"}, {"displacement_t", 14101}, {"gg_h_m", 0.08}}, "gg_h_m", "gg_h_m"},
        {"P-LIST-TRANSFER",
         {{"ship", "A"},
          {"displacement_t", 14101},
          {"kg_m", 7.6},
          {"present_listing_moment_tm", 900},
          {"tank_centroid_from_cl_m", 6.56}},
         "present_listing_moment_tm",
         "present_listing_moment_tm is not stated"},
        // A box with no book named is worked by her own dimensions alone.
        {"P-LIST-MOMENT",
         {{"box_length_m", 100},
          {"box_breadth_m", 18},
          {"box_depth_m", 10},
          {"draught_m", 6},
          {"kg_m", 6.5},
          {"list_deg", 2}},
         "box_length_m",
         "box_length_m is not stated, and a box-shaped vessel"},
        {"P-LIST-MOMENT",
         {{"box_length_m", 100},
          {"box_breadth_m", 18},
          {"box_depth_m", 10},
          {"draught_m", 6},
          {"kg_m", 6.5},
          {"list_deg", 2}},
         "box_depth_m",
         "box_depth_m is not stated"},
        // A ballast distance for a permitted list that is not stated.
        {"P-LIST-DERRICK",
         {{"ship", "A"},
          {"displacement_t", 14101},
          {"kg_m", 7.6},
          {"derrick_head_kg_m", 22},
          {"weight_t", 80},
          {"quay_tcg_m", 16},
          {"operation", "discharge"},
          {"max_list_deg", 3},
          {"transfer_distance_m", 12}},
         "max_list_deg",
         "max_list_deg is not stated, and the ballast to transfer"},
    };
    for (const Case& c : cases) {
        // The complete question has to be answered first. Without this a row could pass because
        // the question was refused for some other reason from the start.
        ASSERT_NO_THROW(solve(c.id, c.given)) << c.id << " " << c.given.dump();
        // EXPECT_THROW would check the type alone; catching by hand gives access to the message.
        try {
            solve(c.id, without(c.given, c.left_out));
            // This line is reached when the solver answers despite the gap, which is the failure
            // the test looks for.
            ADD_FAILURE() << c.id << " without " << c.left_out << " is answered";
        } catch (const ValueError& error) {
            // Only a ValueError is caught, so an error of another type leaves the test body and
            // GoogleTest reports it as a failure.
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos)
                << c.id << " without " << c.left_out << ": " << error.what();
        }
    }
}

TEST_F(LollSolver, AFigureLeftOutThatTheRouteDefaultsIsSaid)
{
    // Each figure left out, the note that says what was taken for it.
    const Json load = {{"ship", "A"},      {"displacement_t", 12267}, {"derrick_head_kg_m", 20}, {"weight_t", 55},
                       {"quay_tcg_m", 14}, {"stow_kg_m", 5},          {"operation", "load"},     {"max_list_deg", 5}};
    // This lift states a KG and a quay side but no stowed Kg, initial list or breadth, and each of
    // these three gaps has its own row below.
    const Json lift = {{"ship", "A"},
                       {"displacement_t", 14101},
                       {"kg_m", 7.6},
                       {"derrick_head_kg_m", 22},
                       {"weight_t", 80},
                       {"quay_tcg_m", 16},
                       {"operation", "discharge"},
                       {"quay_side", "starboard"}};
    // The stage is part of the expectation: an assumption must be stated where it is used, not
    // just somewhere in the answer.
    struct Case {
        const char* id;
        Json given;
        const char* stage;
        const char* note;
    };
    // Several rows repeat one question to look for different notes, because a question with two
    // gaps must mention both. Notes about weights belong to the "read" stage, where the row is
    // taken in.
    const Case cases[] = {
        {"P-LIST-LIMIT", load, "critical", "(stow_tcg_m) is not stated: the weight is taken to stow on the centreline"},
        {"P-LIST-LIMIT", load, "critical", "The number of lifts (n_lifts) is not stated: a single lift is assumed."},
        {"P-LIST-DERRICK", lift, "lift", "No stowed Kg (stow_kg_m) stated; 0 (the keel) assumed"},
        {"P-LIST-DERRICK", lift, "lift", "No initial list (initial_list_deg) is stated"},
        {"P-LIST-DERRICK", lift, "lift", "Her breadth (breadth_m) is not stated, so the heeled draught is not worked."},
        {"P-LIST-TRANSFER",
         {{"ship", "A"},
          {"displacement_t", 12267},
          {"kg_m", 7.5},
          {"present_listing_moment_tm", 1200},
          {"transfer_distance_m", 12}},
         "transfer",
         "No permitted list (max_list_deg) is stated: she is to be brought upright"},
        {"P-LIST-MOMENT",
         {{"ship", "A"},
          {"displacement_t", 12267},
          {"kg_m", 7.5},
          {"list_deg", 2},
          {"tank", {{"length_m", 18}, {"breadth_m", 14}}}},
         "moment",
         "The slack tank's liquid RD (tank.liquid_rd) is not stated: RD 1.025 assumed."},
        {"P-LIST-MOMENT",
         {{"ship", "A"},
          {"displacement_t", 12267},
          {"kg_m", 7.5},
          {"list_deg", 2},
          {"tank", {{"length_m", 18}, {"breadth_m", 14}}}},
         "moment",
         "(tank.subdivisions) are not stated: one undivided compartment assumed."},
        // No ship named and no figure of hers: the default book is said.
        {"P-LIST-MOMENT",
         {{"displacement_t", 14101}, {"kg_m", 7.6}, {"list_deg", 3}},
         "hull",
         "No ship is named and no figure of hers tells her book"},
        {"P-LIST-DISTRIB",
         {{"ship", "A"},
          {"displacement_t", 14101},
          {"kg_m", 7.6},
          {"transfer", {{"volume_m3", 210.3}, {"tank_depth_m", 1.46}, {"tcg_m", 6.56}}}},
         "dbtransfer",
         "transfer.to_side is not stated"},
        {"P-LIST-DISTRIB",
         {{"ship", "A"},
          {"displacement_t", 14101},
          {"kg_m", 7.6},
          {"transfer", {{"volume_m3", 210.3}, {"tank_depth_m", 1.46}, {"tcg_m", 6.56}}}},
         "dbtransfer",
         "No fraction of the tank (transfer.fraction) is stated: half a tank is assumed."},
        {"P-LIST-DISTRIB",
         {{"ship", "A"},
          {"displacement_t", 14101},
          {"kg_m", 7.6},
          {"weights", {{{"w_t", 40}, {"kg_m", 12}, {"tcg_m", 5}}}}},
         "read",
         "weights[1].side is not stated; weights is taken to starboard (side assumed)."},
        {"P-LIST-DISTRIB",
         {{"ship", "A"},
          {"displacement_t", 14101},
          {"kg_m", 7.6},
          {"weights", {{{"w_t", 40}, {"kg_m", 12}, {"tcg_m", 5}}}}},
         "read",
         "weights[1].name is not stated: the row is taken as loaded"},
        {"P-LIST-DERRICK",
         {{"ship", "A"},
          {"displacement_t", 14101},
          {"kg_m", 7.6},
          {"initial_list_deg", 3},
          {"list_side", "starboard"},
          {"parcels_t", {150, 100}},
          {"locations", {{{"tcg_m", 6}, {"kg_m", 8.5}}, {{"tcg_m", 0}, {"kg_m", 10.5}}}}},
         "assign",
         "locations[1].side is not stated; the space 6 m off the centreline is taken to starboard"},
    };
    for (const Case& c : cases) {
        // These questions are answered in spite of the gap, in contrast to the refusals of the
        // previous test.
        const Json r = solve(c.id, c.given);
        EXPECT_TRUE(has_note_containing(stage_copy(r, c.stage), c.note)) << c.id << " " << c.note;
    }
    // The item's line marks the side it takes.
    const Json placed = solve("P-LIST-DISTRIB",
                              {{"ship", "A"},
                               {"displacement_t", 14101},
                               {"kg_m", 7.6},
                               {"weights", {{{"name", "cargo"}, {"w_t", 40}, {"kg_m", 12}, {"tcg_m", 5}}}}});
    // Beyond the note, the assumed side is marked on the weight's own line, so the line cannot be
    // read as if starboard had been stated.
    EXPECT_TRUE(
        has_line(stage_copy(placed, "read"), "  cargo", "+40.0 t at Kg 12.00 m, 5.00 m to starboard (side assumed)"));
}

TEST_F(LollSolver, SidesAreSaidNeverAssumedSilently)
{
    // Parcels that do not cancel the list leave her listing to a named side:
    // 1500 t m to starboard against parcels of 200 and 100 t at Kg 2 m; at
    // 10 m to port they overshoot by 1500 t m, at 2 m they fall 900 t m short.
    const double list = atan_deg(0.15);
    // Both spaces share one distance and one Kg, so whichever parcel goes where, the moment and
    // the final KG are the same.
    auto at = [](double tcg) {
        return Json{{{"tcg_m", tcg}, {"side", "port"}, {"kg_m", 2.0}}, {{"tcg_m", tcg}, {"side", "port"}, {"kg_m", 2.0}}};
    };
    // Both parcels go in at Kg 2 m: KG is 70600 / 10300 = 6.854 and the GM is 1.146 m, whatever
    // the distance off the centreline.
    const double gm2 = 8.0 - (70000.0 + 600.0) / 10300.0;
    // The sign of the moment left decides the side, so the expected side is written out beside it.
    struct Case {
        double tcg;
        double left;  // t m, starboard positive
        const char* side;
    };
    // At 10 m the parcels give 3000 t m to port against 1500 to starboard, leaving 1500 to port;
    // at 2 m they give 600 and leave 900 to starboard.
    for (const Case& c : {Case{10, -1500, "port"}, Case{2, 900, "starboard"}}) {
        const Json r = solve("P-LIST-DISTRIB", given_ship({{"list_deg", list}, {"parcels_t", {200, 100}},
                                                           {"locations", at(c.tcg)}}));
        const Json st = stage_copy(r, "assign");
        // The angle is published without a sign and the side goes in a separate figure, hence the
        // fabs. The two cases come to about 7.2 and 4.4 degrees.
        const double expected = std::fabs(atan_deg(c.left / (10300.0 * gm2)));
        EXPECT_NEAR(r["list_final_deg"].get<double>(), expected, 1e-9) << c.side;
        EXPECT_EQ(r["list_final_side"], c.side);
        // The line prints two decimals and the note below one, both from the same unrounded angle.
        EXPECT_EQ(line_copy(st, "Final list = arctan(moment left / (W x GM))")["result"],
                  fixed(expected, 2) + " degrees to " + c.side);
        EXPECT_TRUE(
            has_note_containing(st, "she is left " + fixed(expected, 1) + " degrees to " + std::string(c.side)));
        // A list of several degrees must be given with its size and side, not passed off with this
        // vague phrase.
        EXPECT_FALSE(has_note_containing(st, "still lists a little"));
    }
    // Without a KG after loading, the moment left and its side.
    const Json no_kg = solve("P-LIST-DISTRIB", {{"displacement_t", 10000}, {"gm_solid_m", 1.0}, {"list_deg", list},
                                                {"parcels_t", {200, 100}}, {"locations", at(10)}});
    // Without a KG there is no GM to turn the moment into an angle, so the moment itself is
    // reported with its side.
    EXPECT_TRUE(has_line(stage_copy(no_kg, "assign"), "Listing moment left", "1500.0 t m to port"));
    EXPECT_EQ(no_kg["residual_moment_side"], "port");

    // The quay side of a lift, when it is not stated, is said to be assumed.
    const Json lift = {{"derrick_head_kg_m", 20}, {"weight_t", 50}, {"quay_tcg_m", 15}, {"operation", "discharge"}};
    // The copy differs only in the quay side, so the note's presence in one answer and absence in
    // the other depends on that key alone.
    Json stated = lift;
    stated["quay_side"] = "port";
    EXPECT_TRUE(has_note_containing(stage_copy(solve("P-LIST-DERRICK", given_ship(lift)), "lift"),
                                    "Quay side not stated; starboard assumed."));
    EXPECT_FALSE(
        has_note_containing(stage_copy(solve("P-LIST-DERRICK", given_ship(stated)), "lift"), "Quay side not stated"));

    // The double-bottom transfer lists her to the side the liquid goes to.
    const Json transfer = {{"weight_t", 60}, {"fraction", 0.5}, {"tank_depth_m", 1.2}, {"tcg_m", 4.5}};
    // The same transfer with and without a stated side. The size of the heel can be worked either
    // way; only its side cannot.
    Json to_port = transfer;
    to_port["to_side"] = "port";
    const Json sided = solve("P-LIST-DISTRIB", given_ship({{"transfer", to_port}}));
    EXPECT_EQ(sided["list_side"], "port");
    EXPECT_NE(line_copy(stage_copy(sided, "dbtransfer"), "Heel = arctan(moment / (W x GM))")["result"]
                  .get<std::string>()
                  .find("degrees to port"),
              std::string::npos);
    const Json unsided = solve("P-LIST-DISTRIB", given_ship({{"transfer", transfer}}));
    // The figure is still published, with words in place of a side, so a reader of the answer is
    // not left to take starboard for granted.
    EXPECT_EQ(unsided["list_side"], "not stated");
    EXPECT_TRUE(
        has_note_containing(stage_copy(unsided, "dbtransfer"),
                            "The side the liquid goes to is not stated, so the side of the list cannot be named."));

    // A transfer distance stated as zero is named as zero.
    const Json zero = solve("P-LIST-TRANSFER", given_ship({{"present_listing_moment_tm", 1200},
                                                           {"transfer_distance_m", 0}}));
    // Zero counts as stated, so the message must not say that the distance is missing.
    EXPECT_TRUE(has_note_containing(stage_copy(zero, "transfer"), "The distance the ballast moves is stated as 0 m"));

    // An observed loll that overrides a stated KG says so, with both figures.
    const Json loll = solve("P-LOLL", {{"box_length_m", 100}, {"box_breadth_m", 20}, {"box_depth_m", 10},
                                       {"draught_m", 6}, {"observed_loll_deg", 10}, {"kg_m", 7.0}});
    // Box at 6 m: BM is 400 / 72 = 5.5556 and KB is 3 m.
    const double bm = 400.0 / 72.0;  // B^2 / 12 d, KB 3 m
    // The loll formula turned round, GM = -BM tan^2(loll) / 2 = -0.0864 m at 10 degrees, so the KG
    // it implies is 8.5556 + 0.0864 = 8.642 m, far from the 7.000 stated.
    const double gm_loll = -bm * std::pow(std::tan(10 * M_PI / 180.0), 2) / 2.0;
    EXPECT_TRUE(has_note_containing(stage_copy(loll, "initial"), "The observed loll gives KG " +
                                                                     fixed(3.0 + bm - gm_loll, 4) +
                                                                     " m; the question also states KG 7.000 m."));
}

// ---------------------------------------------------------------------------
// Lifts

TEST_F(LollSolver, TheGoverningInstantOfEachOperation)
{
    // One set of figures serves each operation: 50 t x 15 m = 750 t m over the quay, and 50 t x 4
    // m = 200 t m for a lift lying in its stowed place.
    const Json lift = {{"derrick_head_kg_m", 20}, {"weight_t", 50}, {"quay_tcg_m", 15}, {"stow_tcg_m", 4},
                       {"stow_kg_m", 5}, {"max_list_deg", 5}};
    // The displacement and the moment are those at the worst instant, not before or after the
    // operation.
    struct Case {
        Json extra;
        double displacement;
        double moment;
        double taken_off;  // the sum of weight x Kg over the rows
    };
    // Discharging two lifts with the outboard one first leaves one ashore at the worst instant:
    // 9950 t and 750 t m. If both lie on the same side the worst comes earlier, with the other
    // still on deck: 10000 t and 750 + 200 = 950. When loading, the last lift is on the hook and
    // the earlier ones are stowed.
    const Case cases[] = {
        {{{"operation", "discharge"}}, 10000, 750, 50 * 20 - 50 * 5},
        {{{"operation", "discharge, outboard lift first"}, {"n_lifts", 2}}, 9950, 750, 50 * 20 - 100 * 5},
        {{{"operation", "discharge, outboard lift first"}, {"n_lifts", 2}, {"lift_sides", "same"}}, 10000, 950,
         50 * 20 - 50 * 5},
        {{{"operation", "load"}}, 10050, 750, 50 * 20},
        {{{"operation", "load"}, {"n_lifts", 2}}, 10100, 950, 50 * 20 + 50 * 5},
        {{{"operation", "load"}, {"n_lifts", 3}}, 10150, 750 + 100 * 4, 50 * 20 + 100 * 5},
        // n lifts discharged: the last out with the others ashore, or the
        // outboard one with the others on deck the same side.
        {{{"operation", "discharge, outboard lift first"}, {"n_lifts", 3}}, 9900, 750, 50 * 20 - 50 * 5 - 100 * 5},
        {{{"operation", "discharge, outboard lift first"}, {"n_lifts", 4}}, 9850, 750, 50 * 20 - 50 * 5 - 150 * 5},
        {{{"operation", "discharge"}, {"n_lifts", 3}}, 10000, 750 + 100 * 4, 50 * 20 - 50 * 5},
        {{{"operation", "discharge"}, {"n_lifts", 4}}, 10000, 750 + 150 * 4, 50 * 20 - 50 * 5},
    };
    for (const Case& c : cases) {
        // Starts afresh from the common lift for each row, so one row's operation and count do not
        // carry over to the next.
        Json extra = lift;
        for (const auto& [k, v] : c.extra.items()) {
            extra[k] = v;
        }
        const Json r = solve("P-LIST-MAXGM", given_ship(extra));
        EXPECT_DOUBLE_EQ(r["displacement_at_critical_t"].get<double>(), c.displacement) << c.extra.dump();
        EXPECT_DOUBLE_EQ(r["max_listing_moment_tm"].get<double>(), c.moment) << c.extra.dump();
        // The GM that holds the moment at the permitted list is Mt / (W tan 5). For a single
        // discharge it is 750 / (10000 x 0.08749) = 0.857 m.
        const double gm_req = c.moment / (c.displacement * std::tan(5 * M_PI / 180.0));
        EXPECT_NEAR(r["gm_required_at_lift_m"].get<double>(), gm_req, 1e-9);
        // The permitted KG is rounded to two decimals before it is multiplied by the displacement:
        // 8.0 - 0.857 = 7.143 becomes 7.14. Unrounded, the moment would differ by about 27 t m.
        const double kg_p = std::round((8.0 - gm_req) * 100.0) / 100.0;
        // What is left after the lifts' own moments is the ship's: 10000 x 7.14 - 750 = 70650 t m
        // in the single discharge.
        EXPECT_NEAR(r["total_moments_tm"].get<double>(), c.displacement * kg_p - c.taken_off, 1e-6)
            << c.extra.dump();
        // The moment is divided by the initial 10000 t, as the lifts' rows have already been taken
        // back out; here 7.065 m.
        EXPECT_NEAR(r["kg_initial_max_m"].get<double>(), (c.displacement * kg_p - c.taken_off) / 10000.0, 1e-9);
    }
    // KG worked to four decimals and carried at the table's two names the
    // carried figure; a row taken back off the moment with a negative weight
    // is put back, not "less -50.0 t".
    Json two = lift;
    // This operation with two lifts has one row of each sign, so both wordings, "put back" and
    // "less", can be checked in one answer.
    two["operation"] = "discharge, outboard lift first";
    two["n_lifts"] = 2;
    const Json t = solve("P-LIST-MAXGM", given_ship(two));
    const Json ts = stage_copy(t, "critical");
    const double kg_c = t["kg_at_lift_m"].get<double>();
    // The published KG has more decimals than the one carried into the next line, and the text
    // must show both figures so that the working can be followed.
    EXPECT_EQ(line_copy(ts, "Maximum KG at that instant = KM - GM")["result"],
              carried_figure_text(kg_c, 3, std::round(kg_c * 100.0) / 100.0, "m"));
    // The lift already ashore is no longer aboard at the worst instant, but was so at the start,
    // so its 50 x 5 = 250 t m is added. The lift on the hook counts at the head, 50 x 20 = 1000 t
    // m, and is taken off.
    EXPECT_TRUE(has_line(ts, "  put back 50.0 t at Kg 5.00 m", "+250.0 t m"));
    EXPECT_TRUE(has_line(ts, "  less +50.0 t at Kg 20.00 m", "-1000.0 t m"));
    // A single discharge: the rise of G is the weight from the head to its stowage.
    Json one = lift;
    // Picking the lift up moves its weight from Kg 5 m to the head at 20 m, so G rises by 50 x 15
    // / 10000 = 0.075 m.
    one["operation"] = "discharge";
    const Json d = solve("P-LIST-MAXGM", given_ship(one));
    EXPECT_NEAR(d["rise_of_g_m"].get<double>(), 50.0 * 15.0 / 10000.0, 1e-12);
    // A loading with a stowed position gives the stowed condition.
    Json loading = lift;
    // Once loaded, the weight stays aboard 4 m off the centreline, so she is left with a list
    // after the lift.
    loading["operation"] = "load";
    EXPECT_TRUE(solve("P-LIST-MAXGM", given_ship(loading)).contains("list_final_deg"));
}

TEST_F(LollSolver, ThreeAndFourLiftsDischargedByHand)
{
    // 50 t lifts, head Kg 20 m, quay 15 m, stowed 4 m off at Kg 5 m; W0
    // 10000 t, KM 8.00 m held, permitted list 5 degrees (tan 0.0874887).
    const Json lift = {{"derrick_head_kg_m", 20}, {"weight_t", 50}, {"quay_tcg_m", 15}, {"stow_tcg_m", 4},
                       {"stow_kg_m", 5}, {"max_list_deg", 5}};
    // The expected totals are written out by hand, where the previous test forms them with the
    // solver's own steps; a mistake common to both would show here.
    struct Case {
        const char* operation;
        int n;
        const char* label;
        double kg_p;   // KM - Mt / (W_c tan 5), to two decimals
        double total;  // W_c x KG_p - the rows' moments
    };
    // The two operations differ in where the other lifts are. Outboard first, they are ashore, so
    // the displacement falls and the moment stays at 750 t m; otherwise they are on deck the same
    // side, so the displacement stays at 10000 t and the moment grows by 200 t m for each.
    const Case cases[] = {
        // W_c 9900, Mt 750: GM 0.8659, KG 7.1341; 9900 x 7.13 - (1000 - 250 - 500)
        {"discharge, outboard lift first", 3, "the last of 3 lifts swung out over the quay, the others already ashore",
         7.13, 70587.0 - 250.0},
        // W_c 9850, Mt 750: GM 0.8703, KG 7.1297; 9850 x 7.13 - (1000 - 250 - 750)
        {"discharge, outboard lift first", 4, "the last of 4 lifts swung out over the quay, the others already ashore",
         7.13, 70230.5},
        // W_c 10000, Mt 750 + 2 x 50 x 4 = 1150: GM 1.3145, KG 6.6855; 10000 x 6.69 - 750
        {"discharge", 3, "the outboard lift swung out over the quay with the other 2 still on deck the same side", 6.69,
         66150.0},
        // Mt 750 + 3 x 50 x 4 = 1350: GM 1.5431, KG 6.4569; 10000 x 6.46 - 750
        {"discharge", 4, "the outboard lift swung out over the quay with the other 3 still on deck the same side", 6.46,
         63850.0},
    };
    for (const Case& c : cases) {
        Json g = lift;
        g["operation"] = c.operation;
        g["n_lifts"] = c.n;
        const Json r = solve("P-LIST-LIMIT", given_ship(g));
        // The wording includes the number of lifts and where the others are, so it has to change
        // with the count and the operation.
        EXPECT_EQ(r["critical_instant"], c.label);
        EXPECT_TRUE(has_line(stage_copy(r, "critical"), "Total moment about the keel at that instant"));
        EXPECT_NEAR(r["total_moments_tm"].get<double>(), c.total, 1e-6) << c.label;
        // Divided by the 10000 t she has before the first lift, not by the displacement at the
        // worst instant.
        EXPECT_NEAR(r["kg_initial_max_m"].get<double>(), c.total / 10000.0, 1e-9) << c.label;
        const Json line = line_copy(stage_copy(r, "critical"), "Total moment about the keel at that instant");
        // The KG must appear in the expression rounded to two decimals, since that is the figure
        // the total was multiplied from.
        EXPECT_NE(line["expression"].get<std::string>().find(fixed(c.kg_p, 2)), std::string::npos) << c.label;
    }
}

TEST_F(LollSolver, AZeroPermittedListIsASentenceNotADivision)
{
    // The required GM is Mt / (W tan(list)), and tan 0 would put zero under the division.
    const Json r = solve("P-LIST-LIMIT", given_ship({{"derrick_head_kg_m", 20},
                                                     {"weight_t", 50},
                                                     {"quay_tcg_m", 15},
                                                     {"max_list_deg", 0},
                                                     {"operation", "load"},
                                                     {"stow_kg_m", 4}}));
    const Json s = stage_copy(r, "critical");
    EXPECT_TRUE(s["skipped"].get<bool>());
    EXPECT_TRUE(has_note_containing(s, "A permitted list of 0 degrees allows no listing moment at all"));
    // No required GM is published, which a reader could otherwise take for a real limit.
    EXPECT_FALSE(r.contains("gm_required_at_lift_m"));
}

TEST_F(LollSolver, TheListDuringOneLift)
{
    // With her KG stated and this id, the lift is worked for the list it causes. The 1 degree
    // limit then sets how much ballast has to be moved.
    const Json r = solve("P-LIST-DERRICK", given_ship({{"derrick_head_kg_m", 20}, {"weight_t", 50},
                                                       {"quay_tcg_m", 15}, {"operation", "discharge"},
                                                       {"breadth_m", 20}, {"draught_m", 6},
                                                       {"max_list_deg", 1}, {"transfer_distance_m", 10}}));
    // At the instant of lifting, the weight acts at the head. With the stowed Kg taken as 0 the
    // whole 20 m counts: 50 x 20 / 10000 = 0.1 m, which leaves GM 0.9.
    const double ggv = 50.0 * 20.0 / 10000.0;
    const double gm = 1.0 - ggv;
    // The moment of 750 t m gives GG_H 0.075 m, and 0.075 / 0.9 is the tangent of 4.76 degrees.
    const double heel = atan_deg(750.0 / 10000.0 / gm);
    EXPECT_NEAR(r["ggv_m"].get<double>(), ggv, 1e-12);
    EXPECT_NEAR(r["list_deg"].get<double>(), heel, 1e-9);
    EXPECT_TRUE(has_line(stage_copy(r, "lift"), "Heel = arctan(GG_H / GM)", fixed(heel, 2) + " degrees"));
    // Below 10 degrees the warning would be noise, so it must be absent.
    EXPECT_FALSE(has_note_containing(stage_copy(r, "lift"), "is beyond the range where"));
    EXPECT_TRUE(has_note_containing(stage_copy(r, "lift"), "No stowed Kg (stow_kg_m) stated; 0 (the keel) assumed"));
    // A heel above 10 degrees takes the note the list unit gives.
    const Json steep = solve("P-LIST-DERRICK", given_ship({{"derrick_head_kg_m", 20}, {"weight_t", 300},
                                                           {"quay_tcg_m", 15}, {"operation", "discharge"}}));
    // 300 t at the head leaves GM 0.4 m against GG_H 0.45 m, or some 48 degrees. The figure is
    // still published, but with a warning that the formula does not hold that far.
    EXPECT_GT(steep["list_deg"].get<double>(), 10.0);
    EXPECT_TRUE(has_note_containing(stage_copy(steep, "lift"),
                                    "degrees is beyond the range where tan(list) = GG1/GM is defensible"));
    // The held KM enters the book for the draught: 10000 t floats at 5.000 m.
    const double d = r["draught_m"].get<double>();
    // The question also says 6 m, but the draught that belongs to 10000 t in the book is the one
    // used.
    EXPECT_DOUBLE_EQ(d, 5.0);
    // Heeled, the low side lies at d cos(heel) + half breadth x sin(heel), with 10 m as half of
    // the 20 m breadth. At 4.76 degrees that is about 0.81 m more than upright.
    EXPECT_NEAR(r["increase_in_draught_m"].get<double>(),
                d * std::cos(heel * M_PI / 180) + 10 * std::sin(heel * M_PI / 180) - d, 1e-9);
    // One degree allows 10000 x 0.9 x tan 1 = 157.1 t m, worked on the GM during the lift and not
    // on the 1.0 m before it. The remaining 592.9 over 10 m is 59.3 t.
    const double allowed = 10000.0 * gm * std::tan(M_PI / 180.0);
    EXPECT_NEAR(r["ballast_transfer_t"].get<double>(), (750.0 - allowed) / 10.0, 1e-9);

    // Loading 50 t at the head brings KG to 80500 / 10050 = 8.01 m, just above the KM, so she has
    // a positive GM before the lift but not during it.
    const Json lolling = solve(
        "P-LIST-DERRICK",
        given_ship(
            {{"kg_m", 7.95}, {"derrick_head_kg_m", 20}, {"weight_t", 50}, {"quay_tcg_m", 15}, {"operation", "load"}}));
    EXPECT_FALSE(lolling.contains("list_deg"));
    EXPECT_TRUE(has_note_containing(stage_copy(lolling, "lift"), "She has no positive GM during the lift"));
}

TEST_F(LollSolver, GrabsOverThePile)
{
    // Four cranes with 10 t in each grab, 15 m out: each grab over the pile adds 150 t m. The pile
    // distance serves as the outreach.
    const Json r = solve("P-LIST-MAXGM", given_ship({{"kg_m", 7.6}, {"n_cranes", 4}, {"grab_weight_t", 10},
                                                     {"crane_head_kg_m", 20}, {"pile_distance_from_centreline_m", 15},
                                                     {"max_list_deg", 5}}));
    // All four grabs are counted in the displacement, however many of them are over the pile.
    const double W = 10040.0;
    // KG is (76000 + 40 x 20) / 10040 = 7.649, so the GM is 0.351 m, the same for each number of
    // grabs.
    const double gm = 8.0 - (76000.0 + 800.0) / W;
    // Because the GM is fixed, the tangent grows in proportion to n: the lists are about 2.4, 4.9,
    // 7.3 and 9.7 degrees, of which two lie inside the limit of 5.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_NEAR(r["list_with_" + std::to_string(n) + "_grabs_deg"].get<double>(),
                    atan_deg(n * 150.0 / (W * gm)), 1e-9);
    }
    EXPECT_DOUBLE_EQ(r["max_grabs"].get<double>(), 2.0);
    // The plain displacement_t is the one with the grabs loaded, since that is the condition the
    // lists belong to.
    EXPECT_DOUBLE_EQ(r["displacement_t"].get<double>(), W);
    EXPECT_TRUE(has_line(stage_copy(r, "lift"), "Greatest number that keeps her inside the limit", "2"));
}

TEST_F(LollSolver, DoubleBottomTransfer)
{
    // Half of a 200 m3 tank at RD 1.025 goes across: 102.5 t, from a centroid 4.5 m on one side to
    // one 4.5 m on the other.
    const Json r = solve("P-LIST-DISTRIB", {{"ship", "A"}, {"displacement_t", 13000}, {"kg_m", 7.0},
                                            {"transfer", {{"volume_m3", 200}, {"fraction", 0.5}, {"rd", 1.025},
                                                          {"tank_depth_m", 1.2}, {"tcg_m", 4.5}}}});
    const Json s = stage_copy(r, "dbtransfer");
    EXPECT_DOUBLE_EQ(r["transferred_t"].get<double>(), 102.5);
    // The upper half of a 1.2 m tank is centred at 0.9 m and lies as a layer centred at 0.3 m in
    // the empty one, so G goes down a little as the liquid crosses.
    EXPECT_TRUE(has_line(s, "Kg of the part removed = tank depth x (1 - f/2), f = 0.5", "0.9000 m"));
    EXPECT_TRUE(has_line(s, "Kg of the part added = tank depth x f/2", "0.3000 m"));
    // Both tanks are slack afterwards, so the two surfaces are added before multiplying by the
    // density: 610 x 1.025 = 625.25 t m.
    EXPECT_NEAR(r["fsm_tm"].get<double>(), (300 + 310) * 1.025, 1e-9);
    // The drop of G takes off 0.0047 m and the free surfaces add 0.0481, so the fluid KG is 7.0434
    // m.
    const double kg = 7.0 + 102.5 * (0.3 - 0.9) / 13000.0 + 610 * 1.025 / 13000.0;
    EXPECT_NEAR(r["kg_fluid_m"].get<double>(), kg, 1e-12);
    // The liquid moves 4.5 + 4.5 = 9 m. On the book's KM of 8.47 the GM is 1.427 m and the heel
    // about 2.85 degrees.
    EXPECT_NEAR(r["heel_deg"].get<double>(), atan_deg(102.5 * 9.0 / (13000.0 * (8.47 - kg))), 1e-9);

    // A fraction f of a full tank leaves its top f h and lies f h deep in the
    // empty one: for f = 0.3 and h = 1.2 m, removed at 1.02 m, added at 0.18 m;
    // the whole tank (f = 1) lies at the same level in both and G does not move.
    struct Case {
        double fraction, removed, added;
    };
    // The weight is stated directly here, so the fraction affects only the two heights and not the
    // tonnes moved.
    for (const Case& c : {Case{0.3, 1.02, 0.18}, Case{1.0, 0.6, 0.6}}) {
        const Json part = solve("P-LIST-DISTRIB", {{"ship", "A"}, {"displacement_t", 13000}, {"kg_m", 7.0},
                                                   {"transfer", {{"weight_t", 60}, {"fraction", c.fraction},
                                                                 {"tank_depth_m", 1.2}, {"tcg_m", 4.5}}}});
        const Json ps = stage_copy(part, "dbtransfer");
        EXPECT_EQ(line_copy(ps, "Kg of the part added = tank depth x f/2")["result"], fixed(c.added, 4) + " m");
        // The fraction appears in the first line's label in its shortest form, which general()
        // reproduces.
        EXPECT_NE(ps["lines"][0]["label"].get<std::string>().find("f = " + general(c.fraction)), std::string::npos);
        // The expected KG has no free-surface term. With f = 1 the heights are equal, so it stays
        // at 7.0 m.
        EXPECT_NEAR(part["kg_fluid_m"].get<double>(), 7.0 + 60.0 * (c.added - c.removed) / 13000.0, 1e-12);
    }
}

TEST_F(LollSolver, TheAnsweringConditionReplacesTheFinalOneUnderEveryName)
{
    // The final stage publishes the condition after the weights; a route that
    // answers for another condition replaces it under both names, never
    // leaving the final stage's figure under one of them.
    struct Case {
        // names holds pairs that must carry the same figure; figure and expected then fix its
        // value, since two names could agree and still both be wrong.
        const char* id;
        Json given;
        std::vector<std::pair<const char*, const char*>> names;
        const char* figure;
        double expected;
    };
    // The expected values are those of the route's own condition: 12000 t plus the 100 t being
    // loaded, and the KG with four loaded grabs.
    const std::vector<Case> cases = {
        {"P-LIST-DERRICK",
         {{"ship", "A"},
          {"displacement_t", 12000},
          {"kg_m", 7.0},
          {"derrick_head_kg_m", 20},
          {"weight_t", 100},
          {"quay_tcg_m", 15},
          {"operation", "load"}},
         {{"displacement_t", "displacement_final_t"}, {"kg_lifted_m", "kg_final_m"}, {"draught_m", "draught_final_m"}},
         "displacement_final_t",
         12100.0},
        {"P-LIST-MAXGM",
         given_ship({{"kg_m", 7.6},
                     {"n_cranes", 4},
                     {"grab_weight_t", 10},
                     {"crane_head_kg_m", 20},
                     {"pile_distance_from_centreline_m", 15},
                     {"max_list_deg", 5}}),
         {{"displacement_t", "displacement_final_t"}, {"kg_m", "kg_final_m"}},
         "kg_final_m",
         (76000.0 + 800.0) / 10040.0},
        {"P-LIST-DISTRIB",
         {{"ship", "A"},
          {"displacement_t", 13000},
          {"kg_m", 7.0},
          {"transfer", {{"volume_m3", 200}, {"fraction", 0.5}, {"rd", 1.025}, {"tank_depth_m", 1.2}, {"tcg_m", 4.5}}}},
         {{"kg_fluid_m", "fluid_kg_m"}},
         "fluid_kg_m",
         7.0 + 102.5 * (0.3 - 0.9) / 13000.0 + 610 * 1.025 / 13000.0},
        // Two rows arriving with absorption: their sum, 300 x 1.1 + 200 x 1.2
        // = 330 + 240 = 570 t (once the later row's 240 t alone).
        {"P-LOLL",
         given_ship({{"weights",
                      {{{"name", "deck cargo"}, {"w_t", 300}, {"absorption_fraction", 0.1}, {"kg_m", 12}},
                       {{"name", "timber"}, {"w_t", 200}, {"absorption_fraction", 0.2}, {"kg_m", 11}}}}}),
         {{"deck_cargo_arrival_t", "arrival_weight_t"}},
         "arrival_weight_t",
         570.0},
    };
    for (const Case& c : cases) {
        const Json r = solve(c.id, c.given);
        for (const auto& [name, other] : c.names) {
            // Both names are checked to exist before they are compared, so a missing one is
            // reported by name instead of being looked up in the lines below.
            ASSERT_TRUE(r.contains(name) && r.contains(other)) << c.id << " " << name;
            EXPECT_EQ(r[name], r[other]) << c.id << " " << name << " and " << other;
        }
        // The value is read under the name the final stage also writes, which is where a figure
        // left over from that stage would show.
        EXPECT_NEAR(r[c.figure].get<double>(), c.expected, 1e-9) << c.id;
    }
}

// ---------------------------------------------------------------------------
// Robustness: every degenerate question is worked or refused in words

TEST_F(LollSolver, DegenerateQuestionsNeverGiveNanOrInf)
{
    // Each row leads towards a division by zero or a root of nothing: no draught, no freeboard,
    // the whole ship discharged, lifts heavier than the ship, spaces on the centreline, a zero
    // transfer distance. Others simply state almost nothing.
    const std::pair<const char*, Json> cases[] = {
        {"P-LOLL", Json::object()},
        {"P-LOLL", {{"km_m", 8.0}, {"kg_m", 8.0}}},
        {"P-LOLL", {{"kb_m", 4.0}, {"bm_m", 0.0}, {"gm_solid_m", -0.1}}},
        {"P-LOLL", {{"observed_loll_deg", 8.0}, {"km_m", 8.0}, {"kb_m", 4.0}, {"displacement_t", 10000},
                    {"km_constant", true}}},
        {"P-WALLSIDED", {{"length_m", 50}, {"breadth_m", 10}, {"depth_m", 4}, {"draught_m", 4}, {"kg_m", 3},
                         {"angles_deg", {0, 45}}}},
        {"P-FSE", {{"length_m", 50}, {"breadth_m", 10}, {"draught_m", 0}, {"kg_m", 3}}},
        {"P-FSE", given_ship({{"weights", {{{"name", "discharge all"}, {"w_t", 10000}, {"kg_m", 4}}}}})},
        {"P-LIST-MOMENT", {{"list_deg", 5}}},
        {"P-LIST-TRANSFER", given_ship({{"present_listing_moment_tm", 100}, {"transfer_distance_m", 0}})},
        {"P-LIST-UPRIGHT", given_ship({{"list_deg", 3}, {"total_cargo_t", 100}, {"space_port_from_cl_m", 0},
                                       {"space_stbd_from_cl_m", 0}})},
        {"P-MAXLIST", given_ship({{"derrick_head_kg_m", 20}, {"weight_t", 20000}, {"quay_tcg_m", 15},
                                  {"max_list_deg", 5}, {"operation", "discharge, outboard first"},
                                  {"n_lifts", 2}})},
        {"P-LIST-MAXGM", given_ship({{"kg_m", 8.5}, {"n_cranes", 2}, {"grab_weight_t", 10},
                                     {"crane_head_kg_m", 20}, {"quay_tcg_m", 15}})},
        {"P-LIST-DISTRIB", given_ship({{"kg_m", 8.2}, {"transfer", {{"weight_t", 50}, {"tcg_m", 4}}}})},
        {"P-LOLL", given_ship({{"fill_sequence", {{{"tank", "x"}, {"weight_t", -10000}, {"kg_m", 1}}}}})},
    };
    for (const auto& [id, given] : cases) {
        // Either outcome is accepted, an answer or a refusal, as long as it is clear. The test
        // does not fix which row takes which path.
        try {
            const Json r = solve(id, given);
            // The check covers the whole answer, so a bad number inside the working is found as
            // well as one among the published figures.
            EXPECT_TRUE(all_finite(r)) << id << " " << given.dump();
        } catch (const EngineError& error) {
            // Catching EngineError takes in the engine's own refusals; anything else thrown leaves
            // the loop and fails the test.
            const std::string message = error.what();
            EXPECT_FALSE(message.empty());
            // A message can quote worked figures, so it is searched as well: a refusal that prints
            // "nan" is no better than an answer that does.
            EXPECT_EQ(message.find("nan"), std::string::npos) << message;
        }
    }
}

}  // namespace
