// The KG family through `solve`: the final KG and GM by moments about the
// keel with the KM read from the book (or stated, or held constant), the free
// surface of named tanks, and the unknown weight that gives a required GM,
// with water absorbed and the timber GM rows.

#include "gz_fixture.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/ship/ship.h"

#include <iostream>
#include <optional>

using namespace stability;
using gztest::GZFamily;
using testsupport::has_line;
using testsupport::has_note;
using testsupport::line_ref;
using testsupport::note_beginning;
using testsupport::stage_keys;
using testsupport::stage_numbers;
using testsupport::stage_ref;

namespace {

// Sends JSON questions through the fixture's run and checks the published figures, stage lines,
// notes and table reads for two kinds of work: final KG and GM by moments, and the weight x that
// leaves a required GM. Two builders supply base questions at 10000 t and KG 8.0 m, and a test
// overlays the keys it varies, so expected values can be worked by hand. Later tests let the KM
// follow the arrival displacement; these recompute the GM through km_at instead of relying on the
// published one. The last sweep does so over a grid of ships, weights and routes.
class KgFamily : public GZFamily {
protected:
    // Takes the question first so that the problem id can default to P-KG-MOMENTS; the tests of
    // the unknown weight pass their own id. The qualified call is needed because this overload
    // hides the base class's run.
    static Json run(const Json& given, const std::string& problem = "P-KG-MOMENTS")
    {
        return GZFamily::run(problem, given);
    }

    /// W0 10000 t at KG 8.0 m with one weight of 500 t at Kg 12.0 m.
    static Json one_weight(Json extra = Json::object())
    {
        Json given = {{"ship", "A"},
                      {"displacement_t", 10000},
                      {"kg_m", 8.0},
                      {"loaded", {{{"name", "cargo"}, {"w_t", 500}, {"kg_m", 12.0}}}}};
        // Keys in extra replace the base's keys of the same name outright: a new "loaded" would
        // displace the cargo row, not add to it. With no km_m in the base, the KM comes from Ship
        // A's book unless a test states one.
        given.update(extra);
        return given;
    }

    /// The same ship asked for the weight at Kg 12.0 m that leaves the GM required.
    static Json unknown_weight(Json extra = Json::object())
    {
        // KM less the GM asked leaves a KG of 9.0 - 0.5 = 8.5 m. She starts at 8.0 m, so with no
        // overrides x = 10000 x (8.5 - 8.0) / (12.0 - 8.5) = 5000 / 3.5 = 1428.57 t.
        Json given = {{"ship", "A"}, {"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 9.0},
                      {"deck_cargo_kg_m", 12.0}, {"required_gm_m", 0.5}};
        given.update(extra);
        return given;
    }
};

// Worked by hand: (10000 x 8.0 + 500 x 12.0) / 10500 = 86000 / 10500 = 8.190476 m, a rise of 500 x
// 4.0 / 10500 = 0.190476 m, and GM = 9.0 - 8.190476 = 0.809524 m.
TEST_F(KgFamily, OneWeightLoadedWithTheKmStated)
{
    const Json r = run(one_weight({{"km_m", 9.0}}));
    // "problem" would not sort first among these keys, so this holds only while the result keeps
    // the order in which its members were written.
    EXPECT_EQ(r.begin().key(), "problem");
    EXPECT_FALSE(r.contains("programme"));
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "km", "moments", "final"}));
    EXPECT_EQ(stage_numbers(r), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(r.at("displacement_final_t").get<double>(), 10500.0);
    EXPECT_NEAR(r.at("kg_solid_m").get<double>(), 8.190476, 1e-6);
    EXPECT_NEAR(r.at("ggv_m").get<double>(), 0.190476, 1e-6);
    EXPECT_NEAR(r.at("gm_m").get<double>(), 0.809524, 1e-6);
    // With no tank in the question the fluid KG equals the solid KG exactly, and the free surface
    // correction is left out of the result instead of being published as zero.
    EXPECT_EQ(r.at("kg_fluid_m"), r.at("kg_solid_m"));
    EXPECT_FALSE(r.contains("fsc_m"));

    const Json& read = stage_ref(r, "read");
    EXPECT_EQ(line_ref(read, "Water").at("result"), "salt water (RD 1.025)");
    EXPECT_FALSE(has_line(read, "Ship"));
    EXPECT_EQ(line_ref(read, "Initial condition").at("result"), "10000.0 t at KG 8.000 m");
    EXPECT_EQ(line_ref(read, "  cargo").at("result"), "+500.0 t at Kg 12.00 m");
    const Json& km = stage_ref(r, "km");
    // A stated KM is the one used, even though the book disagrees; the comparison with the book
    // appears only as a note.
    EXPECT_EQ(line_ref(km, "KM").at("expression"), "stated in the question (km_m)");
    // The book's KM at 10000 t is 8.58 m: the question describes another ship.
    EXPECT_TRUE(has_note(km, "The book gives KM 8.58 m at the initial displacement against the question's 9.00 m"));
    const Json& moments = stage_ref(r, "moments");
    EXPECT_EQ(line_ref(moments, "Initial").at("expression"), "10000.0 x 8.000");
    EXPECT_EQ(line_ref(moments, "  cargo").at("result"), "+6000.0 t m");
    EXPECT_EQ(line_ref(moments, "GGv = w x (Kg - KG) / W_final").at("expression"), "500.0 x (12.00 - 8.00) / 10500.0");
    EXPECT_EQ(line_ref(moments, "GGv = w x (Kg - KG) / W_final").at("result"), "+0.1905 m");
    const Json& fin = stage_ref(r, "final");
    EXPECT_EQ(line_ref(fin, "GM = KM - KG_fluid").at("expression"), "9.0000 - 8.1905");
    EXPECT_EQ(line_ref(fin, "GM = KM - KG_fluid").at("result"), "0.8095 m");
    EXPECT_TRUE(has_note(fin, "KG is carried unrounded into the subtraction; rounding it first to two decimals would "
                              "give GM 0.81 m."));
    // Ship A has a book, but a stated KM that differs this much from it stops the final stage from
    // reading the KM again at 10500 t.
    EXPECT_TRUE(stage_ref(r, "final").at("table_reads").empty());
}

// Runs the same loading three ways. Read again at 10500 t the KM falls from 8.58 to 8.46 m and the
// GM is 8.46 - 8.190476 = 0.269524 m; held constant it is 8.58 - 8.190476 = 0.389524 m. The 0.12 m
// between them is wholly the third lookup.
TEST_F(KgFamily, TheKmFromTheBookIsReadAgainAtTheFinalDisplacementUnlessHeldConstant)
{
    const Json reread = run(one_weight());
    const Json& km = stage_ref(reread, "km");
    EXPECT_EQ(km.at("table_reads").size(), 1u);
    EXPECT_EQ(km.at("table_reads")[0].at("purpose"), "hydrostatics at the initial displacement");
    // The km stage keeps the initial reading under its own key, while km_m carries whichever KM
    // the GM was worked on, here the one at the final displacement.
    EXPECT_EQ(reread.at("km_initial_m"), 8.58);
    EXPECT_TRUE(has_note(km, "The paper does not say to assume KM constant"));
    // Read at the initial displacement, the stage's KM is named for it.
    EXPECT_EQ(line_ref(km, "KM at the initial displacement").at("result"), "8.58 m");
    const Json& fin = stage_ref(reread, "final");
    ASSERT_EQ(fin.at("table_reads").size(), 1u);
    EXPECT_EQ(fin.at("table_reads")[0].at("purpose"), "the third lookup, at the final displacement");
    EXPECT_EQ(line_ref(fin, "KM at the final displacement").at("expression"), "Ship A at 10500 t");
    EXPECT_EQ(reread.at("km_final_m"), 8.46);
    EXPECT_EQ(reread.at("km_m"), 8.46);
    EXPECT_NEAR(reread.at("gm_m").get<double>(), 8.46 - 8.190476, 1e-6);
    EXPECT_TRUE(reread.contains("draught_initial_m"));

    // The instruction can come as the paper's words or as the km_constant flag. When held, the
    // final stage makes no table read and km_final_m is absent, so a reader of the result can tell
    // the two routes apart.
    const Json held = run(one_weight({{"km_assumption", "Assume KM constant"}}));
    EXPECT_EQ(line_ref(stage_ref(held, "km"), "KM").at("result"), "8.58 m");
    EXPECT_EQ(line_ref(stage_ref(held, "km"), "KM held constant").at("result"),
              "as the paper instructs; the third lookup is not made");
    EXPECT_FALSE(has_note(stage_ref(held, "km"), "The paper does not say to assume KM constant"));
    EXPECT_TRUE(stage_ref(held, "final").at("table_reads").empty());
    EXPECT_FALSE(held.contains("km_final_m"));
    EXPECT_NEAR(held.at("gm_m").get<double>(), 8.58 - 8.190476, 1e-6);
    EXPECT_EQ(run(one_weight({{"km_constant", true}})).at("gm_m"), held.at("gm_m"));
    // The string "no" must count as false. Taken merely as a value that is present, it would hold
    // the KM and give the larger GM.
    EXPECT_EQ(run(one_weight({{"km_constant", "no"}})).at("gm_m"), reread.at("gm_m"));
}

// The two stated values lie either side of the 0.05 m limit: 8.61 - 8.57 = 0.04 m is taken as the
// same ship, 8.63 - 8.57 = 0.06 m as another. No weight is moved, so the book is entered at a
// printed displacement and interpolation plays no part in the comparison.
TEST_F(KgFamily, AStatedKmIsComparedWithTheBookOnItsPrintedRow)
{
    // 10029 t is a printed row of Ship A's table, KM 8.57 m.
    // Within 0.05 m the book describes her, and is kept.
    const Json close = run({{"ship", "A"}, {"displacement_t", 10029}, {"kg_m", 8.0}, {"km_m", 8.61}});
    EXPECT_TRUE(has_note(stage_ref(close, "km"), "The book gives KM 8.57 m at the initial displacement, within 0.05 m "
                                                 "of the question's 8.61 m: the book describes this ship and is read "
                                                 "again at the final displacement."));
    EXPECT_FALSE(has_note(stage_ref(close, "km"), "the question describes a different ship"));
    const Json off = run({{"ship", "A"}, {"displacement_t", 10029}, {"kg_m", 8.0}, {"km_m", 8.63}});
    EXPECT_TRUE(has_note(stage_ref(off, "km"), "The book gives KM 8.57 m at the initial displacement against the "
                                               "question's 8.63 m; the question describes a different ship"));
    // Even when the book disagrees, the question's own figure is what gets published.
    EXPECT_EQ(off.at("km_m"), 8.63);
    // A question that names no ship and states its KM reads no book for it.
    const Json unnamed = run({{"displacement_t", 10029}, {"kg_m", 8.0}, {"km_m", 8.63}});
    EXPECT_FALSE(has_note(stage_ref(unnamed, "km"), "The book gives KM"));
    EXPECT_EQ(unnamed.at("km_m"), 8.63);
}

// The book is entered twice: a draught of 5.000 m gives 10029 t, and that displacement then gives
// KM 8.57 m. With KG 8.0 m, no weights and the KM held, the GM is 0.57 m.
TEST_F(KgFamily, ADraughtIsEnteredInTheBookForTheDisplacement)
{
    const Json r = run({{"ship", "A"}, {"tmd_m", 5.0}, {"kg_m", 8.0}, {"km_constant", true}});
    const Json& read = stage_ref(r, "read");
    EXPECT_EQ(read.at("table_reads")[0].at("purpose"), "displacement at the stated draught");
    EXPECT_EQ(line_ref(read, "Displacement at the stated draught").at("result"), "10029.0 t");
    EXPECT_EQ(r.at("displacement_initial_t"), 10029.0);
    EXPECT_EQ(line_ref(stage_ref(r, "km"), "KM").at("expression"),
              "Ship A at 10029 t (draught 5.000 m), a printed row");
    EXPECT_NEAR(r.at("gm_m").get<double>(), 0.57, 1e-9);
}

TEST_F(KgFamily, FreeSurfaceFromTheBooksTankRowsAndFromStatedInertia)
{
    const Json r = run({{"ship", "A"},
                        {"displacement_t", 10000},
                        {"kg_m", 8.0},
                        {"km_m", 8.6},
                        {"weights",
                         {{{"tank", "No 3 DB tank (centre)"}, {"w_t", 150}, {"kg_m", 0.35}, {"liquid_rd", 1.025}},
                          {{"name", "Settling tank"}, {"w_t", -20}, {"kg_m", 5.34}, {"fsm_tm", 15}},
                          {{"w_t", 30}, {"kg_m", 0.7}, {"i_m4", 557}}}}});
    const Json& read = stage_ref(r, "read");
    EXPECT_EQ(line_ref(read, "  No 3 DB tank (centre)").at("result"),
              "+150.0 t at Kg 0.35 m  [FSM = i x RD of the liquid = 707 x 1.025 = 724.7 t m]");
    // A negative w_t in the weights list is a discharge. Its free surface is still added, not
    // subtracted: a tank drawn from becomes slack.
    EXPECT_EQ(line_ref(read, "  Settling tank").at("result"), "-20.0 t at Kg 5.34 m  [FSM 15.0 t m as stated]");
    // No liquid density and no tank name: the list's key names it.
    EXPECT_TRUE(has_note(read, "No density for the liquid in weights; the water the ship floats in (1.025) is used for "
                               "its free surface moment, which is wrong for fuel oil - state the oil's RD."));
    const double fsm = 707 * 1.025 + 15 + 557 * 1.025;
    EXPECT_NEAR(r.at("fsm_tm").get<double>(), fsm, 1e-9);
    // The correction divides by the final displacement, 10000 + 150 - 20 + 30 = 10160 t, so 1310.6
    // / 10160 = 0.129 m. Dividing by the initial 10000 t would fall outside the tolerance.
    EXPECT_NEAR(r.at("fsc_m").get<double>(), fsm / 10160, 1e-9);
    EXPECT_NEAR(r.at("kg_fluid_m").get<double>(), r.at("kg_solid_m").get<double>() + fsm / 10160, 1e-9);
    EXPECT_EQ(line_ref(stage_ref(r, "moments"), "  No 3 DB tank (centre)").at("result"), "+52.5 t m;  FSM +724.7 t m");

    // A stated arrival free surface replaces the sum.
    const Json stated = run({{"ship", "A"}, {"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 8.6},
                             {"fsm_tm", 300}, {"fsm_on_arrival_tm", 120}});
    EXPECT_EQ(line_ref(stage_ref(stated, "moments"), "Free surface on arrival").at("result"), "120.0 t m");
    EXPECT_EQ(stated.at("fsm_arrival_tm"), 120.0);
}

// Free surface depends on the tank's shape and liquid, not on the weight in it, so splitting 120 t
// into two rows of 60 t must not double the 616.0 t m. Rows are matched to a tank of the book
// rather than by their text, since the two spellings used here mean the same one.
TEST_F(KgFamily, ABookTanksFreeSurfaceIsCountedOnceHoweverManyRowsFillIt)
{
    // 12500 t at KG 8.05 m; ballast at Kg 0.40 m into the book's tanks, whose
    // inertias are 601 m4 (No. 2 centre) and 707 m4 (No. 3 centre).
    const Json no2_120 = {{"tank", "No 2 DB tank (centre)"}, {"w_t", 120}, {"kg_m", 0.4}, {"liquid_rd", 1.025}};
    const Json no2_60 = {{"tank", "No 2 DB tank (centre)"}, {"w_t", 60}, {"kg_m", 0.4}, {"liquid_rd", 1.025}};
    const Json no2_60_spelt = {{"tank", "No. 2 D.B. tank centre"}, {"w_t", 60}, {"kg_m", 0.4}, {"liquid_rd", 1.025}};
    // A row of 0 t puts no liquid in the tank, so by itself it earns no free surface, and beside a
    // filled row it neither adds to nor cancels the moment already counted.
    const Json no2_nil = {{"tank", "No. 2 D.B. tank centre"}, {"w_t", 0}, {"kg_m", 0.4}, {"liquid_rd", 1.025}};
    const Json no3_120 = {{"tank", "No. 3 D.B. tank centre"}, {"w_t", 120}, {"kg_m", 0.4}, {"liquid_rd", 1.025}};
    const double no2 = 601 * 1.025;  // 616.0 t m
    const double no3 = 707 * 1.025;  // 724.7 t m
    struct Case {
        const char* what;
        Json rows;
        double fsm_tm;
        double kg_fluid_m;  // worked by hand
    };
    const Case cases[] = {
        // (12500 x 8.05 + 120 x 0.40) / 12620 = 7.9773; + 616.0 / 12620 = 8.0261
        {"one row", Json::array({no2_120}), no2, 8.0261},
        {"two half rows", Json::array({no2_60, no2_60_spelt}), no2, 8.0261},
        {"a row of nothing beside it", Json::array({no2_120, no2_nil}), no2, 8.0261},
        // 100625 / 12500 = 8.05 with no free surface at all
        {"a row of nothing alone", Json::array({no2_nil}), 0.0, 8.05},
        // (100625 + 96) / 12740 = 7.9059; + 1340.7 / 12740 = 8.0111
        {"two tanks", Json::array({no2_120, no3_120}), no2 + no3, 8.0111},
    };
    // The total moment alone would not show a weight dropped along with its duplicate free
    // surface, so the fluid KG is checked as well. Its tolerance of 5e-5 is half the last decimal
    // of the hand-worked figures.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Json r = run({{"ship", "A"}, {"displacement_t", 12500}, {"kg_m", 8.05}, {"loaded", c.rows}});
        // No free surface at all publishes none.
        EXPECT_NEAR(r.value("fsm_tm", 0.0), c.fsm_tm, 1e-9);
        EXPECT_NEAR(r.at("kg_fluid_m").get<double>(), c.kg_fluid_m, 5e-5);
    }

    const Json r = run({{"ship", "A"}, {"displacement_t", 12500}, {"kg_m", 8.05},
                        {"loaded", Json::array({no2_60, no2_60_spelt})}});
    // The second row still shows its weight and Kg, and says why no moment stands beside it, so a
    // reader adding up the rows reaches the published total.
    EXPECT_EQ(line_ref(stage_ref(r, "read"), "  No. 2 D.B. tank centre").at("result"),
              "+60.0 t at Kg 0.40 m  [free surface of No. 2 D.B. tank centre counted with its first row]");
}

// The tank holds 242.4 x 1.025 = 248.46 t and the question draws 300 t, an excess of 51.54 t. The
// figure is reported in the read line, but the stated 300 t still goes into the sum: 10000 - 300 =
// 9700 t.
TEST_F(KgFamily, ATankDrawingMoreThanItHoldsIsNotedAndStillUsed)
{
    const Json r = run({{"ship", "A"},
                        {"displacement_t", 10000},
                        {"kg_m", 8.0},
                        {"km_m", 8.6},
                        {"discharged",
                         {{"tank", "No. 3 D.B. tank centre"}, {"w_t", 300}, {"kg_m", 0.35}, {"capacity_m3", 242.4},
                          {"liquid_rd", 1.025}}}});
    const std::string result = line_ref(stage_ref(r, "read"), "  No. 3 D.B. tank centre").at("result");
    EXPECT_NE(result.find("[FSM = i x RD of the liquid = 707 x 1.025 = 724.7 t m; the tank holds 242.4 m3 x 1.025 = "
                          "248.5 t and the question draws 300.0 t from it, 51.5 t more than it can contain (an erratum "
                          "in the question; the tank is slack either way)]"),
              std::string::npos)
        << result;
    EXPECT_DOUBLE_EQ(r.at("displacement_final_t").get<double>(), 9700.0);
}

// Each case leaves out or spoils one thing and expects the whole sentence of the ValueError, so a
// change of wording in the solver has to be made here too. Several cases also fix which key is
// named as missing when a question could have used more than one.
TEST_F(KgFamily, RefusalsAreSentences)
{
    struct Case {
        const char* name;
        Json given;
        const char* message;
    };
    // Some of these questions give "loaded" or "discharged" as one object instead of a list of
    // rows. Both forms are read, and the refusal names the field by its path, as in loaded.kg_m.
    const Case cases[] = {
        {"no KG", {{"displacement_t", 10000}}, "kg_m is not stated, and the KG by moments cannot be worked without it"},
        {"a draught and no book", {{"ship", "Ship Z"}, {"draught_m", 5.0}, {"kg_m", 8.0}},
         "The question names ship 'Ship Z', which is not one of the books (A (Ship A), B (Ship B), dududeraz (MV "
         "Dududeraz), virovodazi (MV Virovodazi), oow (OOW Hydrostatic Particulars)), and the displacement at her "
         "draught cannot be read without her book."},
        {"no KM and no book", {{"ship", "Ship Z"}, {"displacement_t", 10000}, {"kg_m", 8.0}},
         "The question names ship 'Ship Z', which is not one of the books (A (Ship A), B (Ship B), dududeraz (MV "
         "Dududeraz), virovodazi (MV Virovodazi), oow (OOW Hydrostatic Particulars)), and KM at her displacement "
         "cannot be read without her book."},
        {"a draught no book reaches", {{"draught_m", 30.0}, {"kg_m", 8.0}},
         "a draught is stated but no book can be entered on it"},
        {"a weight without Kg", {{"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 9.0},
                                 {"loaded", {{"name", "steel"}, {"w_t", 300}}}},
         "loaded.kg_m is not stated, and the KG by moments cannot be worked without it"},
        {"consumption without Kg", {{"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 9.0},
                                    {"consumed_on_passage_t", 120}},
         "consumed_kg_m is not stated, and the KG on arrival cannot be worked without it"},
        {"everything discharged", {{"displacement_t", 1000}, {"kg_m", 8.0}, {"km_m", 9.0},
                                   {"discharged", {{"name", "all"}, {"w_t", 1000}, {"kg_m", 3.0}}}},
         "the weights leave a final displacement of 0.0 t; it must be above zero"},
        // The weight x to load for a GM: its Kg without the GM, or the GM
        // without its Kg, is half a question, never the final KG of another.
        {"an unknown weight's Kg without the GM", {{"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 9.0},
                                                   {"cargo_kg_m", 12.0}},
         "required_arrival_gm_m is not stated, and the weight to load for a required GM cannot be worked without it"},
        {"a required GM without the weight's Kg", {{"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 9.0},
                                                   {"required_gm_m", 0.5}},
         "deck_cargo_kg_m is not stated, and the weight to load for a required GM cannot be worked without it"},
        // The Kg of the weight used on passage, or the free surface it
        // leaves, with no weight: the arrival condition is not known.
        {"a consumption's Kg without its weight", {{"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 9.0},
                                                   {"consumed_kg_m", 0.9}, {"fsm_increase_tm", 200}},
         "consumed_on_passage_t is not stated, and the KG on arrival cannot be worked without it"},
        {"a required GM above KM", {{"displacement_t", 10000}, {"kg_m", 8.0}, {"km_m", 9.0},
                                    {"cargo_kg_m", 12.0}, {"required_gm_m", 9.5}},
         "the required GM of 9.500 m is not below the KM of 9.000 m, so no KG above the keel gives it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MESSAGE(run(c.given), ValueError, c.message);
    }
}

// A bare "absorption" is read by its size: 0.15 and 15 both mean 15 per cent. A key that names the
// unit settles it, so 0.5 under a percent key is half of one per cent and gives 1.005, not 1.5.
TEST_F(KgFamily, TheWaterAbsorbedIsAFractionOrAPercentageBelowTheWhole)
{
    struct Case {
        Json absorption;
        std::optional<double> factor;  // nothing: refused
    };
    // The factor is 1 plus the fraction. Zero is allowed and gives 1.0, while 1.0 as a bare number
    // and 100 both mean the cargo's whole weight and are refused, as are values below zero or
    // above 100 per cent.
    const Case cases[] = {
        {{{"water_absorption_fraction", 0.15}}, 1.15},
        {{{"absorption", 15}}, 1.15},
        {{{"absorption_pct", 15}}, 1.15},
        {{{"water_absorption_percent", 0.5}}, 1.005},
        {{{"absorption_frac", 0}}, 1.0},
        {{{"absorption", 1.0}}, std::nullopt},
        {{{"absorption", 100}}, std::nullopt},
        {{{"absorption_pct", 150}}, std::nullopt},
        {{{"water_absorption", -0.1}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absorption.dump());
        const Json given = unknown_weight(c.absorption);
        if (c.factor) {
            const Json r = run(given, "P-KG-SOLVE-X");
            EXPECT_NEAR(r.at("absorption_factor").get<double>(), *c.factor, 1e-12);
        } else {
            // The exception is caught by hand because two refusals are acceptable, the one
            // depending on which rule meets the value first. The first is matched at its start,
            // since the offending value follows it; the second is matched anywhere, since the name
            // of the field may come before it.
            try {
                run(given, "P-KG-SOLVE-X");
                ADD_FAILURE() << "not refused";
            } catch (const ValueError& e) {
                // A percentage outside 0 to 100 is the shared rule's to refuse.
                const std::string said = e.what();
                EXPECT_TRUE(said.rfind("the water a cargo absorbs must be less than its own weight: "
                                       "state a fraction below 1.0 or a percentage below 100, not ",
                                       0) == 0 ||
                            said.find(" cannot be a percentage: it must lie from 0 to 100 %") != std::string::npos)
                    << said;
            }
        }
    }
}

// Absorbed water arrives with the cargo, so each tonne loaded weighs 1.15 t on arrival. The KG
// allowed is 9.0 - 0.5 = 8.5 m, and x = (8.5 x 10000 - 80000) / (1.15 x (12.0 - 8.5)) = 5000 /
// 4.025 = 1242.24 t.
TEST_F(KgFamily, TheUnknownWeightWithWaterAbsorbed)
{
    const Json r = run(unknown_weight({{"absorption", 15}}), "P-KG-SOLVE-X");
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "km", "moments", "required", "solve"}));
    EXPECT_EQ(line_ref(stage_ref(r, "read"), "Unknown weight x").at("result"),
              "at Kg 12.00 m, absorbing 15 per cent of its weight in water on passage");
    EXPECT_EQ(line_ref(stage_ref(r, "read"), "Required GM").at("expression"), "(required_gm_m)");
    EXPECT_EQ(line_ref(stage_ref(r, "required"), "KG_required = KM - GM_required").at("result"), "8.5000 m");
    const Json& solve = stage_ref(r, "solve");
    EXPECT_EQ(line_ref(solve, "Absorption factor f").at("expression"), "1 + 0.15");
    EXPECT_EQ(line_ref(solve, "Absorption factor f").at("result"), "1.150");
    EXPECT_EQ(line_ref(solve, "x").at("result"), "5000.0 / 4.0250 = 1242.24 t");
    const double x = 5000.0 / 4.025;
    EXPECT_NEAR(r.at("deck_cargo_t").get<double>(), x, 1e-9);
    // The factor belongs to the arrival figures only: 1.15 x 1242.24 = 1428.57 t arrives, while
    // the departure displacement counts the 1242.24 t put on board. Mixing the two would still
    // give a believable displacement.
    EXPECT_NEAR(r.at("timber_arrival_t").get<double>(), 1.15 * x, 1e-9);
    EXPECT_NEAR(r.at("displacement_arrival_t").get<double>(), 10000 + 1.15 * x, 1e-9);
    EXPECT_NEAR(r.at("displacement_departure_t").get<double>(), 10000 + x, 1e-9);
    EXPECT_NEAR(r.at("kg_fluid_arrival_m").get<double>(), 8.5, 1e-9);
    EXPECT_NEAR(r.at("gm_m").get<double>(), 0.5, 1e-9);
    // Deck cargo above her KG lowers the GM, so x is a maximum and is rounded down.
    EXPECT_EQ(r.at("timber_whole_tonnes_t"), 1242.0);
    EXPECT_TRUE(has_note(solve, "As a maximum permissible weight, 1242.24 t is 1242 t in whole tonnes"));
    EXPECT_FALSE(r.contains("timber_by_instrument_t"));
}

TEST_F(KgFamily, TheDepartureDisplacementCountsADischargeInPortButNotThePassage)
{
    const Json r = run(unknown_weight({{"required_gm_m", 0.2},
                                       {"discharged", {{"name", "steel"}, {"w_t", 200}, {"kg_m", 5.0}}},
                                       {"consumed", {{"name", "fuel"}, {"w_t", 100}, {"kg_m", 1.0}}}}),
                       "P-KG-GM");
    const double x = (8.8 * 9700 - 78900) / 3.2;
    EXPECT_NEAR(r.at("weight_to_load_t").get<double>(), x, 1e-9);
    EXPECT_NEAR(r.at("displacement_departure_t").get<double>(), 9800 + x, 1e-9);
    EXPECT_EQ(line_ref(stage_ref(r, "solve"), "Displacement on departure").at("expression"), "9800.0 + 2018.75");
    EXPECT_NEAR(r.at("displacement_arrival_t").get<double>(), 9700 + x, 1e-9);
    EXPECT_EQ(r.at("consumed_on_passage_t"), 100.0);

    // A required GM out of reach by loading: no weight, and it says so.
    const Json off = run(unknown_weight({{"required_gm_m", 1.5}}), "P-KG-GM");
    EXPECT_FALSE(off.contains("weight_to_load_t"));
    EXPECT_TRUE(has_note(stage_ref(off, "solve"),
                         "Weight loaded at Kg 12.00 m never brings her KG down to the 7.5000 m "
                         "allowed: loading cannot give her the required GM; no x is published."));
}

TEST_F(KgFamily, TimberReportsTheAnswerUnderEachInstrument)
{
    // The deck cargo key is removed so that the weight's Kg can come only from timber_kg_m.
    Json given = unknown_weight({{"required_gm_m", 0.2}, {"timber_kg_m", 12.0}});
    given.erase("deck_cargo_kg_m");
    const Json r = run(given, "P-TIMBER");
    const std::string currency = note_beginning(stage_ref(r, "required"), "CURRENCY POINT, timber GM: ");
    EXPECT_EQ(currency,
              "CURRENCY POINT, timber GM: 0.05 m under the MS (Load Line) Regulations 1998 / MSN 1752(M); 0.10 m "
              "under the IMO Code of Safe Practice for Ships Carrying Timber Deck Cargoes 2011; 0.20 m under the SQA "
              "December 2020 paper (the marker lists 0.05 as an error there). The question states 0.20 m and that "
              "figure is used, as the December 2020 marker requires; the alternatives are reported beside it.");
    EXPECT_NEAR(r.at("timber_t").get<double>(), 2500.0, 1e-9);
    // The same moments are solved for three GMs. At 0.05 m the KG allowed is 8.95 m and x = 9500 /
    // 3.05 = 3114.75 t; at 0.10 m it is 9000 / 3.1 = 2903.23 t; at 0.20 m it is 8000 / 3.2 = 2500
    // t. The last matches timber_t because the question states that GM.
    const Json& by = r.at("timber_by_instrument_t");
    ASSERT_EQ(by.size(), 3u);
    EXPECT_NEAR(by.at("MS (Load Line) Regulations 1998 / MSN 1752(M)").get<double>(), 9500.0 / 3.05, 1e-9);
    EXPECT_NEAR(by.at("IMO Code of Safe Practice for Ships Carrying Timber Deck Cargoes 2011").get<double>(),
                9000.0 / 3.1, 1e-9);
    EXPECT_NEAR(by.at("SQA December 2020 paper (the marker lists 0.05 as an error there)").get<double>(), 2500.0, 1e-9);
    EXPECT_EQ(r.at("timber_gm_used_m"), 0.2);
    EXPECT_EQ(r.at("timber_gm_source"), "required_gm_m");

    // The same question as P-KG-GM has neither the note nor the rows.
    const Json plain = run(unknown_weight({{"required_gm_m", 0.2}}), "P-KG-GM");
    EXPECT_FALSE(has_note(stage_ref(plain, "required"), "CURRENCY POINT"));
    EXPECT_FALSE(plain.contains("timber_by_instrument_t"));
}

/// The book's KM at a displacement, to the decimals the table prints.
/// Ship A's KM at a displacement, at full precision: the KM x is solved on.
double km_at(double W)
{
    const Ship ship("A");
    // No rounding is applied, since callers compare this with the published KM to the last digit.
    // The KM is dereferenced unchecked, so W must lie where the book gives one; beyond the book
    // the lookup throws OutOfRangeError, which the sweep below catches.
    return *ship.at_displacement(W, Water(1.025)).km_m;
}

// With no KM stated, x fixes the arrival displacement, that displacement fixes the KM, and the KM
// fixes the KG allowed, so x cannot come from one division. Each case recomputes the GM from the
// published displacement and fluid KG, with the KM read again there, and compares it with the GM
// asked.
TEST_F(KgFamily, TheUnknownWeightMeetsTheGmOnArrivalWithTheKmReReadThere)
{
    struct Case {
        const char* name;
        const char* problem;
        Json given;
        double x;
        double tolerance;
    };
    const Json stores_and_fuel = {{{"name", "stores"}, {"w_t", 300}, {"kg_m", 9.5}},
                                  {{"name", "fuel"}, {"w_t", 400}, {"kg_m", 0.7}}};
    const Json weights_first = {{{"name", "stores"}, {"w_t", 600}, {"kg_m", 9.2}},
                                {{"name", "fuel"}, {"w_t", 300}, {"kg_m", 0.7}}};
    // A tolerance of zero means that no value of x is checked for that row; it is judged only by
    // the GM conditions below. The minimum GM case is given 1 t of room.
    const Case cases[] = {
        // Solved on the departure KM this loaded 2407 t and arrived at GM -0.29 m.
        {"timber, stores loaded first", "P-TIMBER",
         {{"ship", "A"}, {"displacement_t", 9800}, {"kg_m", 8.0}, {"timber_kg_m", 11.6}, {"required_gm_m", 0.15},
          {"loaded", stores_and_fuel}},
         1146.6, 0.05},
        // A repeat-and-re-read loop alternates between two answers here.
        {"cargo after weights loaded first", "P-KG-GM",
         {{"ship", "A"}, {"displacement_t", 11000}, {"kg_m", 7.9}, {"cargo_kg_m", 8.9}, {"required_gm_m", 0.3},
          {"loaded", weights_first}},
         1177.0, 0.05},
        // ... and here it leaves the book.
        {"a minimum GM", "P-KG-GM",
         {{"ship", "A"}, {"displacement_t", 9800}, {"kg_m", 8.2}, {"cargo_kg_m", 9.4}, {"minimum_gm_m", 0.15}},
         822.0, 1.0},
        {"deck cargo absorbing water", "P-KG-SOLVE-X",
         {{"ship", "A"}, {"displacement_t", 12000}, {"kg_m", 7.5}, {"deck_cargo_kg_m", 11.5},
          {"water_absorption_pct", 12}, {"required_arrival_gm_m", 0.3}},
         -1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json r = run(c.given, c.problem);
        const double required = r.at("required_kg_m").get<double>();
        const double x = r.at("weight_to_load_t").get<double>();
        if (c.tolerance > 0.0) {
            EXPECT_NEAR(x, c.x, c.tolerance);
        }
        // The GM on arrival, the KM read again at the arrival displacement.
        const double W_f = r.at("displacement_arrival_t").get<double>();
        const double km = km_at(W_f);
        // The GM asked may come under any of three keys, and each case sets exactly one of them,
        // so the loop's order does not matter here.
        double gm_req = 0.0;
        for (const char* key : {"minimum_gm_m", "required_arrival_gm_m", "required_gm_m"}) {
            if (c.given.contains(key)) {
                gm_req = c.given.at(key).get<double>();
            }
        }
        const double kg_fluid = r.at("kg_fluid_arrival_m").get<double>();
        EXPECT_NEAR(km - kg_fluid, gm_req, 0.0005);
        EXPECT_DOUBLE_EQ(r.at("km_final_m").get<double>(), km);
        EXPECT_NEAR(r.at("gm_m").get<double>(), km - kg_fluid, 1e-9);
        EXPECT_NEAR(r.at("gm_arrival_m").get<double>(), km - kg_fluid, 1e-9);
        // Never below the requirement, unrounded or in whole tonnes.
        EXPECT_GE(r.at("gm_m").get<double>(), gm_req);
        EXPECT_GE(r.at("gm_whole_tonnes_m").get<double>(), gm_req);
        EXPECT_NEAR(required, km - gm_req, 1e-9);

        const Json& solve = stage_ref(r, "solve");
        EXPECT_EQ(line_ref(solve, "Try x = 0 t").at("result").get<std::string>().rfind("GM ", 0), 0u);
        EXPECT_TRUE(has_line(solve, "Bracket"));
        // The trial lines must end on the published x itself, printed to two decimals, so that the
        // working shown and the answer cannot drift apart.
        EXPECT_EQ(line_ref(solve, "Final pass").at("result").get<std::string>().rfind("x = " + fixed(x, 2) + " t", 0),
                  0u);
        EXPECT_EQ(line_ref(solve, "Check: GM on arrival = KM - KG_fluid").at("expression"),
                  fixed(km, 4) + " - " + fixed(kg_fluid, 4));
        EXPECT_EQ(line_ref(solve, "KM at the final displacement").at("result"), fixed(km, 4) + " m");
        EXPECT_FALSE(has_note(solve, "KM at the arrival displacement is "));
        EXPECT_TRUE(has_note(stage_ref(r, "required"), "KM depends on the final displacement, which depends on x"));
    }
}

// Trials rise from zero in steps of 100 t and stop at the first that changes side. The answer for
// this ship is about 822 t, so 800 t still keeps the 0.150 m, 900 t does not, and those two form
// the bracket. Ten lines are expected, the trial at nothing included.
TEST_F(KgFamily, TheTrialsRunOutFromNothingInHundredsOfTonnes)
{
    const Json r = run({{"ship", "A"}, {"displacement_t", 9800}, {"kg_m", 8.2}, {"cargo_kg_m", 9.4},
                        {"minimum_gm_m", 0.15}},
                       "P-KG-GM");
    const Json& solve = stage_ref(r, "solve");
    std::vector<std::string> tried;
    for (const Json& l : solve.at("lines")) {
        const std::string label = l.at("label").get<std::string>();
        if (label.rfind("Try x = ", 0) == 0) {
            tried.push_back(label);
        }
    }
    const std::vector<std::string> expected = {"Try x = 0 t",   "Try x = 100 t", "Try x = 200 t",
                                               "Try x = 300 t", "Try x = 400 t", "Try x = 500 t",
                                               "Try x = 600 t", "Try x = 700 t", "Try x = 800 t",
                                               "Try x = 900 t"};
    EXPECT_EQ(tried, expected);
    EXPECT_EQ(line_ref(solve, "Bracket").at("expression"), "x between 800 and 900 t");
    EXPECT_NE(line_ref(solve, "Try x = 800 t").at("result").get<std::string>().find("above the 0.150 m required"),
              std::string::npos);
    EXPECT_NE(line_ref(solve, "Try x = 900 t").at("result").get<std::string>().find("below the 0.150 m required"),
              std::string::npos);
}

// This is the refusal that rests on the book's limits instead of on the direction in which loading
// moves the GM. The stages are still shown in full, with the range of displacements searched, but
// no figure that depends on x is published.
TEST_F(KgFamily, AGmOnArrivalOutsideTheBookPublishesNoWeight)
{
    // A weight at her own KG of 9 m leaves the KG as it is, and no KM in Ship
    // A's book reaches the 19 m a GM of 10 m would then need: no weight,
    // loaded or taken off, keeps her inside the book.
    Json given = unknown_weight({{"required_gm_m", 10.0}, {"kg_m", 9.0}, {"deck_cargo_kg_m", 9.0}});
    // The base question states a KM of 9.0 m. Left in, it would be used as it stands and the
    // book's range would never come into play.
    given.erase("km_m");
    const Json r = run(given, "P-KG-GM");
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "km", "moments", "required", "solve"}));
    const std::string words = note_beginning(stage_ref(r, "solve"),
                                             "No weight x leaves her inside the book's displacements (");
    EXPECT_NE(words.find(" t on arrival) with the required GM of 10.000 m; no x is published."), std::string::npos)
        << words;
    EXPECT_TRUE(has_line(stage_ref(r, "solve"), "Arrival displacements in the book"));
    for (const char* name : {"weight_to_load_t", "timber_t", "gm_m", "gm_arrival_m", "required_kg_m",
                             "displacement_arrival_t"}) {
        EXPECT_FALSE(r.contains(name)) << name;
    }
}

// Each instrument's GM allows a different x, hence a different arrival displacement and a
// different KM, so the three rows cannot share one KM. Each is put back into the moments here and
// must return its own GM.
TEST_F(KgFamily, TimberUnderEachInstrumentIsSolvedOnTheArrivalKmToo)
{
    const Json r = run({{"ship", "A"}, {"displacement_t", 11500}, {"kg_m", 7.6}, {"timber_kg_m", 11.2},
                        {"required_gm_m", 0.2}, {"consumed_on_passage_t", 250}, {"consumed_kg_m", 0.7},
                        {"fsm_increase_tm", 300}},
                       "P-TIMBER");
    const Json& by = r.at("timber_by_instrument_t");
    ASSERT_EQ(by.size(), 3u);
    // These follow the order in which the result lists the instruments, MS, IMO, then SQA, which
    // is not alphabetical. The loop pairs them by position, so it depends on the object keeping
    // its insertion order.
    const double gms[] = {0.05, 0.1, 0.2};
    int i = 0;
    for (const auto& [instrument, x] : by.items()) {
        SCOPED_TRACE(instrument);
        // Known: 11500 - 250 t, moment 11500 x 7.6 - 250 x 0.7, FSM 300 t m.
        const double W_f = 11250.0 + x.get<double>();
        const double kg_fluid = (87400.0 - 175.0 + 300.0 + x.get<double>() * 11.2) / W_f;
        EXPECT_NEAR(km_at(W_f) - kg_fluid, gms[i++], 0.0005);
    }
    // The question asks for 0.20 m, the SQA figure, so that row and the main answer are the same
    // problem and must agree.
    EXPECT_NEAR(by.at("SQA December 2020 paper (the marker lists 0.05 as an error there)").get<double>(),
                r.at("timber_t").get<double>(), 1e-9);
}

// With the KM fixed the equation is linear in x and is solved outright: no table reads, no
// bracket, and a GM met to 1e-9 instead of to the search's tolerance. The published KM is the
// book's at the initial displacement, and km_final_m stays absent.
TEST_F(KgFamily, AKmHeldConstantOrStatedIsNotReadAgainForTheUnknownWeight)
{
    for (const Json& extra : {Json{{"km_constant", true}}, Json{{"km_assumption", "assume KM constant"}}}) {
        SCOPED_TRACE(extra.dump());
        Json given = {{"ship", "A"}, {"displacement_t", 10500}, {"kg_m", 7.6}, {"cargo_kg_m", 10.4},
                      {"required_gm_m", 0.4}};
        given.update(extra);
        const Json r = run(given, "P-KG-GM");
        EXPECT_EQ(stage_ref(r, "solve").at("table_reads").size(), 0u);
        EXPECT_FALSE(has_line(stage_ref(r, "solve"), "Bracket"));
        EXPECT_NEAR(r.at("gm_m").get<double>(), 0.4, 1e-9);
        EXPECT_EQ(r.at("km_m"), r.at("km_initial_m"));
        EXPECT_FALSE(r.contains("km_final_m"));
    }
}

// Which way to round depends on what x is. A least weight is rounded up and a greatest weight
// down; the opposite way would leave her just short of the GM. On the stated KM, ballast gives
// 5000 / 6.8 = 735.29 t, so 736 t, and deck cargo gives 5000 / 3.5 = 1428.57 t, so 1428 t.
TEST_F(KgFamily, TheWholeTonnesGoTheSafeWayForALeastOrAGreatestWeight)
{
    struct Case {
        const char* name;
        Json given;
        bool least;
    };
    const Case cases[] = {
        // Ballast below her KG raises the GM: the least weight, rounded up.
        {"ballast on the book's KM",
         {{"ship", "A"}, {"displacement_t", 9000}, {"kg_m", 8.5}, {"kg_of_cargo_m", 0.7}, {"required_gm_m", 0.6}},
         true},
        {"ballast on a stated KM", unknown_weight({{"deck_cargo_kg_m", 0.7}, {"required_gm_m", 1.5}}), true},
        // Cargo above it lowers the GM: the greatest weight, rounded down.
        {"deck cargo on the book's KM",
         {{"ship", "A"}, {"displacement_t", 11000}, {"kg_m", 7.9}, {"cargo_kg_m", 8.9}, {"required_gm_m", 0.3}},
         false},
        {"deck cargo on a stated KM", unknown_weight(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json r = run(c.given, "P-KG-GM");
        const double x = r.at("weight_to_load_t").get<double>();
        const double whole = r.at("timber_whole_tonnes_t").get<double>();
        EXPECT_DOUBLE_EQ(whole, c.least ? std::ceil(x) : std::floor(x));
        const double required = c.given.at("required_gm_m").get<double>();
        // The margin of 1e-12 covers floating-point error in the division only. Rounding the wrong
        // way costs far more: 1429 t of the deck cargo would give 0.4999 m.
        EXPECT_GE(r.at("gm_whole_tonnes_m").get<double>(), required - 1e-12);
        const Json& solve = stage_ref(r, "solve");
        const std::string words = c.least ? "As the least weight (ballast) needed, " : "As a maximum permissible weight, ";
        EXPECT_TRUE(has_note(solve, words + fixed(x, 2) + " t is " + fixed(whole, 0) + " t in whole tonnes"));
        EXPECT_TRUE(has_line(solve, "Check: GM with " + fixed(whole, 0) + " t"));
    }
    // The worked ballast question: 459.30 t is 460 t, and 460 t gives the GM.
    const Json ballast = run(cases[0].given, "P-KG-GM");
    EXPECT_DOUBLE_EQ(ballast.at("timber_whole_tonnes_t").get<double>(), 460.0);
    EXPECT_GE(ballast.at("gm_whole_tonnes_m").get<double>(), 0.6);
}

// Solving for equality here gives a negative x. In the second case the KG allowed is 8.5 m and she
// is at 7.0 m, so x = 10000 x 1.5 / (0.7 - 8.5) = -1923 t. Loading ballast only increases the GM
// she has, so the answer is that no weight is needed.
TEST_F(KgFamily, NoWeightIsAdvisedWhenSheAlreadyHasTheGm)
{
    // Ballast at Kg 0.7 m only raises her GM, already above what is asked.
    const Json cases[] = {
        {{"ship", "A"}, {"displacement_t", 9000}, {"kg_m", 8.0}, {"kg_of_cargo_m", 0.7}, {"required_gm_m", 0.6}},
        unknown_weight({{"deck_cargo_kg_m", 0.7}, {"required_gm_m", 0.5}, {"kg_m", 7.0}}),
    };
    for (const Json& given : cases) {
        SCOPED_TRACE(given.dump());
        const Json r = run(given, "P-KG-GM");
        const Json& solve = stage_ref(r, "solve");
        // With nothing loaded, gm_m is the GM as she stands, 9.0 - 7.0 = 2.0 m in the second case,
        // and the note must quote that same figure.
        const double gm = r.at("gm_m").get<double>();
        EXPECT_GT(gm, 0.6);
        EXPECT_TRUE(has_note(solve, "She already has a GM of " + fixed(gm, 3) + " m, above the " +
                                        fixed(given.at("required_gm_m").get<double>(), 3) +
                                        " m required; no weight is needed."));
        EXPECT_FALSE(has_note(solve, "x is negative"));
        for (const char* name : {"weight_to_load_t", "timber_whole_tonnes_t", "deck_cargo_t"}) {
            EXPECT_FALSE(r.contains(name)) << name;
        }
    }
}

// Covers cargo below her KG on a KM that changes with displacement. In the first part she is short
// of the GM, so x is the least weight that gives it and 1714.6 t becomes 1715 t; in the second she
// has it already and no weight is wanted.
TEST_F(KgFamily, TheWeightIsFoundOnTheLoadingSide)
{
    // Worked by hand on Ship A's KM at the arrival displacement.
    // 14000 t at KG 7.80 m is short of 0.40 m; cargo at 7.70 m lowers the KG:
    // (109200 + 1714.6 x 7.70) / 15714.6 = 7.7891 m against KM 8.1891 m.
    const Json short_of_it = run({{"ship", "A"}, {"displacement_t", 14000}, {"kg_m", 7.8}, {"cargo_kg_m", 7.7},
                                  {"required_gm_m", 0.4}},
                                 "P-KG-GM");
    const double x = short_of_it.at("weight_to_load_t").get<double>();
    EXPECT_NEAR(x, 1714.6, 0.1);
    EXPECT_DOUBLE_EQ(short_of_it.at("timber_whole_tonnes_t").get<double>(), 1715.0);
    EXPECT_NEAR(short_of_it.at("kg_fluid_arrival_m").get<double>(), 7.7891, 0.00005);
    EXPECT_GE(short_of_it.at("gm_m").get<double>(), 0.4);
    EXPECT_FALSE(has_note(stage_ref(short_of_it, "solve"), "x is negative"));

    // 12500 t at KG 7.60 m with cargo at 6.0 m: every weight leaves her the
    // 0.40 m, from KM 8.2195 - 7.60 = 0.6195 m with none loaded.
    for (const char* problem : {"P-KG-GM", "P-KG-SOLVE-X", "P-TIMBER"}) {
        SCOPED_TRACE(problem);
        // Both the cargo and the timber Kg are given so that one question serves three problems,
        // which must agree that nothing is needed.
        const Json every = run({{"ship", "A"}, {"displacement_t", 12500}, {"kg_m", 7.6}, {"cargo_kg_m", 6.0},
                                {"timber_kg_m", 6.0}, {"required_gm_m", 0.4}},
                               problem);
        const Json& solve = stage_ref(every, "solve");
        EXPECT_TRUE(has_note(solve, "She already has a GM of " + fixed(km_at(12500.0) - 7.6, 3) +
                                        " m, above the 0.400 m required; no weight is needed."));
        EXPECT_FALSE(has_note(solve, "No weight x leaves her"));
        EXPECT_NEAR(every.at("gm_m").get<double>(), km_at(12500.0) - 7.6, 1e-9);
        EXPECT_FALSE(every.contains("weight_to_load_t"));
    }
}

TEST_F(KgFamily, LoadingThatCannotGiveTheGmPublishesNoWeight)
{
    struct Case {
        const char* name;
        Json given;
        const char* words;
        double gm_unloaded;
    };
    const Case cases[] = {
        // Cargo above her KG with the GM already short: loading only lowers it.
        {"on the book's KM",
         {{"ship", "A"}, {"displacement_t", 12000}, {"kg_m", 8.1}, {"cargo_kg_m", 9.8}, {"required_gm_m", 0.3}},
         "Loading cannot give her the required GM within the book.", km_at(12000.0) - 8.1},
        {"on a stated KM", unknown_weight({{"kg_m", 8.6}}), "loading cannot give her the required GM", 0.4},
        // Ballast at the very KG allowed (8.50 m) moves her KG toward it and never to it.
        {"ballast at the KG allowed", unknown_weight({{"kg_m", 8.8}, {"deck_cargo_kg_m", 8.5}}),
         "loading cannot give her the required GM", 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json r = run(c.given, "P-KG-GM");
        const Json& solve = stage_ref(r, "solve");
        bool said = false;
        for (const Json& n : solve.at("notes")) {
            said = said || n.get<std::string>().find(c.words) != std::string::npos;
        }
        EXPECT_TRUE(said) << solve.at("notes").dump();
        EXPECT_FALSE(has_note(solve, "She already has"));
        EXPECT_EQ(r.at("weight_to_load").get<std::string>().rfind("none: loading cannot give her the required GM", 0),
                  0u);
        EXPECT_NEAR(r.at("gm_unloaded_m").get<double>(), c.gm_unloaded, 1e-9);
        for (const char* name : {"weight_to_load_t", "timber_whole_tonnes_t", "gm_m"}) {
            EXPECT_FALSE(r.contains(name)) << name;
        }
    }
    // At the KG allowed with the GM already there, every weight keeps it.
    const Json kept = run(unknown_weight({{"deck_cargo_kg_m", 8.5}}), "P-KG-GM");
    EXPECT_TRUE(has_note(stage_ref(kept, "solve"), "She already has a GM of 1.000 m, above the 0.500 m required; no "
                                                   "weight is needed."));
}

// Sorts 3 x 5 x 3 x 5 x 2 = 450 variants into four outcomes and tests each against a GM worked out
// here, not against the solver's own. It is the broadest guard on the choice between a least
// weight, a greatest weight and none.
TEST_F(KgFamily, EveryPlausibleVariantAnswersOnTheLoadingSide)
{
    // Over Ship A's book, with the KM read at arrival, with water absorbed,
    // and with the KM held: the weight published is loaded, meets the GM, and
    // is the least that gives it (short of it) or the greatest that keeps it
    // (loading lowers it); no weight only when she has it, and none loaded
    // gives it only when no weight within the book does.
    struct Route {
        const char* name;
        const char* problem;
        Json extra;
        double f;
        bool km_held;
    };
    const Route routes[] = {
        {"KM at arrival", "P-KG-GM", Json::object(), 1.0, false},
        {"water absorbed", "P-KG-SOLVE-X", {{"absorption", 10}}, 1.1, false},
        {"KM held", "P-KG-GM", {{"km_constant", true}}, 1.0, true},
    };
    int solved = 0;
    int none_needed = 0;
    int cannot = 0;
    int past_book = 0;
    int variants = 0;
    for (const Route& route : routes) {
        for (const double W0 : {9000.0, 11000.0, 12500.0, 14000.0, 16000.0}) {
            for (const double kg0 : {7.4, 7.8, 8.2}) {
                for (const double kg_x : {0.7, 6.0, 7.7, 9.5, 11.2}) {
                    for (const double gm_req : {0.15, 0.4}) {
                        SCOPED_TRACE(std::string(route.name) + ": " + general(W0) + " t at KG " + general(kg0) +
                                     ", cargo at " + general(kg_x) + ", GM " + general(gm_req));
                        ++variants;
                        // The same Kg goes in under both the cargo and the deck cargo key, so that
                        // the two problems in the routes each find one.
                        Json given = {{"ship", "A"},      {"displacement_t", W0},      {"kg_m", kg0},
                                      {"cargo_kg_m", kg_x}, {"deck_cargo_kg_m", kg_x}, {"required_gm_m", gm_req}};
                        given.update(route.extra);
                        Json r;
                        try {
                            r = run(given, route.problem);
                        } catch (const ValueError& error) {
                            // A weight that would take her past her book's
                            // deepest row (with the KM held) is no answer.
                            EXPECT_NE(std::string(error.what()).find("more than Ship A's book reaches"),
                                      std::string::npos)
                                << error.what();
                            ++past_book;
                            continue;
                        }
                        const Json& solve = stage_ref(r, "solve");
                        const double km_held = r.at("km_initial_m").get<double>();
                        // The GM with x loaded (f x on arrival), nothing where the book ends.
                        auto gm_at = [&](double x) -> std::optional<double> {
                            const double W = W0 + route.f * x;
                            const double kg = (W0 * kg0 + route.f * x * kg_x) / W;
                            if (route.km_held) {
                                return km_held - kg;
                            }
                            try {
                                return km_at(W) - kg;
                            } catch (const OutOfRangeError&) {
                                return std::nullopt;
                            }
                        };
                        // A displacement outside the book counts as not meeting the GM, so the
                        // book's edge can be the end of a greatest weight just as the GM itself
                        // can. The 1e-9 absorbs rounding when x lands exactly on the requirement.
                        auto meets = [&](double x) {
                            const auto gm = gm_at(x);
                            return gm && *gm >= gm_req - 1e-9;
                        };
                        const double gm0 = *gm_at(0.0);
                        if (r.contains("weight_to_load_t")) {
                            ++solved;
                            const double x = r.at("weight_to_load_t").get<double>();
                            ASSERT_GE(x, 0.0);
                            EXPECT_TRUE(meets(x));
                            // Its end of the bracket: a step past it fails.
                            EXPECT_FALSE(meets(gm0 < gm_req ? x - 0.02 : x + 0.02));
                            // Walks from nothing up to x in steps of 25 t and expects one unbroken
                            // state: failing throughout if she began short, meeting throughout if
                            // not. An x found on a later crossing, beyond an earlier one, would be
                            // caught here.
                            for (double y = 0.0; y < x - 0.02; y += 25.0) {
                                EXPECT_EQ(meets(y), gm0 >= gm_req) << y;
                            }
                        } else if (has_note(solve, "She already has a GM of " + fixed(gm0, 3) + " m, above the " +
                                                       fixed(gm_req, 3) + " m required; no weight is needed.")) {
                            ++none_needed;
                            EXPECT_GE(gm0, gm_req - 1e-9);
                        } else {
                            ++cannot;
                            EXPECT_EQ(r.at("weight_to_load").get<std::string>().rfind("none: loading cannot", 0), 0u);
                            // A claim that loading cannot help is tried at 25 t steps until the
                            // book ends, or up to 30000 t when the KM is held and no book stops
                            // the loop.
                            for (double y = 0.0; y < 30000.0 && gm_at(y); y += 25.0) {
                                EXPECT_FALSE(meets(y)) << y;
                            }
                        }
                    }
                }
            }
        }
    }
    // Each variant must fall into exactly one outcome. The checks that follow stop the sweep from
    // passing without having tried a solved, a needless and a hopeless case; a weight past the
    // book is counted but not demanded.
    EXPECT_EQ(solved + none_needed + cannot + past_book, variants);
    EXPECT_GT(solved, 0);
    EXPECT_GT(none_needed, 0);
    EXPECT_GT(cannot, 0);
    std::cout << "[ sweep    ] " << variants << " variants: " << solved << " weights, " << none_needed
              << " none needed, " << cannot << " cannot by loading, " << past_book << " past her book\n";
}

// Neighbouring doubles near 1e20 are 16384 apart, so adding 100 t to such a displacement leaves it
// unchanged. A search that steps until the displacement comes back into range would then run for
// ever, and this test would hang instead of failing.
TEST_F(KgFamily, AConsumptionBeyondAnyShipStillEndsTheSolve)
{
    // 1e20 t burnt on passage: the search over x must end, refused or with no weight.
    for (const char* problem : {"P-TIMBER", "P-KG-SOLVE-X"}) {
        SCOPED_TRACE(problem);
        const Json given = {{"ship", "A"}, {"displacement_t", 11500}, {"kg_m", 7.6}, {"timber_kg_m", 11.2},
                            {"deck_cargo_kg_m", 11.2}, {"required_gm_m", 0.2}, {"consumed_on_passage_t", 1e20},
                            {"consumed_kg_m", 0.7}};
        // Two endings are accepted: a result without a weight, or a refusal as ValueError, which
        // is why the handler is empty. Another type of exception still fails the test.
        try {
            EXPECT_FALSE(stability::solve(problem, given).contains("weight_to_load_t"));
        } catch (const ValueError&) {
        }
    }
}

}  // namespace
