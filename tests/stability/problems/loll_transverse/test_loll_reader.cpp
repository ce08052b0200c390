// The loll unit's formulas, book choice, hull model and question reader.

#include "loll_fixture.h"

#include "stability/errors.h"
#include "stability/problems/list_fsm/transverse.h"
#include "stability/problems/loll_transverse/loll_question.h"
#include "stability/problems/loll_transverse/loll_theory.h"
#include "stability/ship/ship.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stability;
using namespace stability::problems::loll;

namespace {

// ---------------------------------------------------------------------------
// Formulas

TEST(LollFormulas, AngleOfLollAndItsInverse)
{
    // tan^2 of the loll is -2 GM / BM: 0.24 / 5 = 0.048, whose root 0.2191 is the tangent of 12.36
    // degrees. The next line's GM of -0.123 gives 12.51, so the third decimal of the GM shows in
    // the printed angle.
    EXPECT_NEAR(*loll_deg_from(-0.12, 5.0), 12.36, 0.005);
    EXPECT_NEAR(*loll_deg_from(-0.123, 5.0), 12.51, 0.005);
    // Going to the angle and back must return the same GM, so the pair is held to 1e-12, far
    // tighter than the printed angles above.
    EXPECT_NEAR(gm_from_loll(*loll_deg_from(-0.2, 4.0), 4.0), -0.2, 1e-12);
    // The result is empty, not zero degrees, when the formula has nothing to work on: a GM that is
    // not negative, or a BM that is zero or absent. Callers must test the optional before they
    // dereference it.
    EXPECT_FALSE(loll_deg_from(0.0, 5.0).has_value());
    EXPECT_FALSE(loll_deg_from(-0.1, 0.0).has_value());
    EXPECT_FALSE(loll_deg_from(-0.1, std::nullopt).has_value());
    // The GM at the loll is positive for a negative upright GM.
    EXPECT_NEAR(gm_at_loll_from(-0.12, 12.36), 0.24 / std::cos(12.36 * M_PI / 180.0), 1e-12);
}

// The wall-sided formula adds 0.5 BM tan^2 heel to the GM before multiplying by sin(heel); the
// small-angle one is GM sin(heel) alone, which is 0.5 x 0.5 = 0.25 at 30 degrees.
TEST(LollFormulas, WallSidedAndSmallAngleGz)
{
    // The 2.0 in the next line is half of the BM of 4.0 passed to the function.
    const double t = std::tan(20.0 * M_PI / 180.0);
    EXPECT_NEAR(gz_wall_sided(0.30, 4.0, 20.0), std::sin(20.0 * M_PI / 180.0) * (0.30 + 2.0 * t * t), 1e-12);
    EXPECT_NEAR(gz_small_angle(0.5, 30.0), 0.25, 1e-12);
}

// These strings are built into published figure names, so a point becomes an underscore, a whole
// angle carries no trailing zero, and a long angle is cut to a readable length (21.8014...).
TEST(LollFormulas, AngleKeysDropThePoint)
{
    EXPECT_EQ(angle_key(15.0), "15");
    EXPECT_EQ(angle_key(12.5), "12_5");
    EXPECT_EQ(angle_key(21.801409486351815), "21_8014");
}

// ---------------------------------------------------------------------------
// Book inference

TEST(LollBook, InferenceTakesTheFirstRuleThatApplies)
{
    // The reason is compared word for word along with the book, so a row fails if the right book
    // is chosen by the wrong rule.
    struct Case {
        Json given;
        std::string book;
        std::string reason;
    };
    // The LBP rows fix a tolerance just under half a metre about 185 and 137.5 m: 185.4 and 137.9
    // match, while 185.5 and 137.0 miss and fall through to later rules. The crane rule gives way
    // when a derrick is mentioned too, as the "shipboard" row shows.
    const Case cases[] = {
        {{{"ship", "b"}}, "B", "ship stated in the question"},
        // Any book the data layer holds is read under the name it matches,
        // the first name that holds one winning.
        {{{"ship", "Virovodazi"}, {"vessel", " B "}}, "virovodazi", "ship stated in the question"},
        {{{"book", "MV  dududeraz"}}, "dududeraz", "book stated in the question"},
        {{{"vessel", " Ship  B "}}, "B", "vessel stated in the question"},
        {{{"lbp_m", 185.4}}, "B", "LBP 185 m is Ship B's"},
        {{{"lbp", 137.9}}, "A", "LBP 137.5 m is Ship A's"},
        {{{"lbp_m", 185.5}}, "A", "no ship named; the MCA Ship A book is the default"},
        {{{"lbp_m", 137.0}, {"crane_head_kg_m", 30.0}, {"note", "crane"}}, "B",
         "the question works a CRANE with its outreach from the crane, which is the Vessel B course's wording; Ship "
         "A's questions work a derrick"},
        {{{"ship", ""}, {"breadth_m", 20.0}}, "A", "no ship named; the MCA Ship A book is the default"},
        {{{"table", "shipB_kn_values"}}, "B", "a Ship B table or name is quoted in the question"},
        {{{"remark", "a shipboard crane and the derrick"}}, "A", "no ship named; the MCA Ship A book is the default"},
        {{{"words", {"Ship A at the berth"}}}, "A", "a Ship A table or name is quoted in the question"},
    };
    for (const Case& c : cases) {
        // The question is dumped into each failure message because the rows share these two checks
        // and would otherwise be hard to tell apart.
        const auto [book, reason] = infer_book(c.given);
        EXPECT_EQ(book, c.book) << c.given.dump();
        EXPECT_EQ(reason, c.reason) << c.given.dump();
    }
}

// An underscore counts as a boundary, so a table name such as shipb_kn_values contains the word
// shipb, while a following letter or digit makes it part of a longer word.
TEST(LollBook, WordsNeedNoLetterOrDigitEitherSide)
{
    EXPECT_TRUE(has_word("see shipb_kn_values", "shipb"));
    EXPECT_TRUE(has_word("ship b", "ship b"));
    EXPECT_FALSE(has_word("shipboard", "shipb"));
    EXPECT_FALSE(has_word("ship berthed", "ship b"));
    EXPECT_FALSE(has_word("ship b2", "ship b"));
}

// ---------------------------------------------------------------------------
// Hull

TEST(LollHull, BoxMetacentreWithAndWithoutTheQuestionsRounding)
{
    // At 6 m draught KB is 6 / 2 = 3 and BM is B^2 / 12d = 400 / 72 = 5.5556, which gives KM
    // 8.5556.
    const Box box{100.0, 20.0, 10.0};
    // After the water come the box, the book's ship, then the stated KM, KB and BM in that order;
    // the last two arguments are the decimals and whether figures are rounded to them.
    const Hull plain("box", Water(1.025), box, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3, false);
    // The draught is passed straight in, with no displacement, so KB and BM come from the box's
    // dimensions without working the draught first.
    const Metacentre m = plain.metacentre(std::nullopt, 6.0);
    EXPECT_DOUBLE_EQ(*m.kb_m, 3.0);
    EXPECT_NEAR(*m.bm_m, 400.0 / 72.0, 1e-12);
    EXPECT_NEAR(*m.km_m, 3.0 + 400.0 / 72.0, 1e-12);
    EXPECT_NE(m.how.find("KM = KB + BM = 8.5556"), std::string::npos) << m.how;
    // 100 x 20 x 6 m at RD 1.025 displaces 12300 t, so the draught comes back as 6 m.
    EXPECT_NEAR(*plain.draught_at(12300.0), 6.0, 1e-12);

    // With rounding on, BM is rounded to 5.56 before it is added to KB, giving 8.56, while the
    // unrounded 8.5556 stays available in km_exact_m.
    const Hull rounded("box", Water(1.025), box, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2, true);
    // Here only the displacement is given, so the hull has to find the 6 m draught itself before
    // it can form KB and BM.
    const Metacentre r = rounded.metacentre(12300.0);
    EXPECT_DOUBLE_EQ(*r.bm_m, 5.56);
    EXPECT_DOUBLE_EQ(*r.km_m, 8.56);
    EXPECT_NEAR(*r.km_exact_m, 8.5556, 1e-4);
    EXPECT_NE(r.how.find("each rounded to two decimals as the question directs"), std::string::npos);
}

TEST(LollHull, DeckEdgeOfABoxOnly)
{
    // The deck edge goes under when tan(heel) = freeboard / half breadth: (10 - 6) / 10 = 0.4, or
    // 21.80 degrees.
    const Hull box("box", Water(1.025), Box{100.0, 20.0, 10.0}, std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt);
    EXPECT_NEAR(*box.deck_edge_deg(6.0), 21.80, 0.005);
    EXPECT_FALSE(box.deck_edge_deg(std::nullopt).has_value());
    // A box without a depth has no freeboard to work from, so the angle stays empty even with the
    // draught known.
    const Hull no_depth("box", Water(1.025), Box{100.0, 20.0, std::nullopt}, std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt);
    EXPECT_FALSE(no_depth.deck_edge_deg(6.0).has_value());
}

// With two of KM, KB and BM stated the constructor fills in the third from KM = KB + BM: 8 - 4 =
// 4, 8 - 3 = 5 and 4.5 + 3 = 7.5.
TEST(LollHull, GivenFiguresCompleteTheTriple)
{
    const Hull a("given", Water(1.025), std::nullopt, std::nullopt, 8.0, 4.0, std::nullopt);
    EXPECT_DOUBLE_EQ(*a.bm_given_m, 4.0);
    const Hull b("given", Water(1.025), std::nullopt, std::nullopt, 8.0, std::nullopt, 3.0);
    EXPECT_DOUBLE_EQ(*b.kb_given_m, 5.0);
    const Hull c("given", Water(1.025), std::nullopt, std::nullopt, std::nullopt, 4.5, 3.0);
    EXPECT_DOUBLE_EQ(*c.km_given_m, 7.5);
    const Metacentre m = c.metacentre(std::nullopt);
    EXPECT_EQ(m.how, "no displacement stated; the question's own figures");
}

TEST(LollHull, GmForTheLollFormula)
{
    // The text says whether rounding changed the GM, not whether the convention is on: -0.123
    // becomes -0.12 and is reported as rounded, but -0.12 already has two decimals and is "carried
    // in full".
    const Hull book("given", Water(1.025), std::nullopt, std::nullopt, 8.0, 4.0, std::nullopt, 2, true);
    EXPECT_EQ(book.gm_for_loll(-0.123),
              std::make_pair(-0.12, std::string("rounded to 2 decimals, -0.1230 -> -0.12, before the square root")));
    EXPECT_EQ(book.gm_for_loll(-0.12).second, "carried in full");
    // A GM that rounds away is written 0.00, without a minus sign.
    EXPECT_EQ(book.gm_for_loll(-0.001).second, "rounded to 2 decimals, -0.0010 -> 0.00, before the square root");
    // Without a rounding convention the fourth decimal survives, although this hull works to three
    // decimals.
    const Hull box("box", Water(1.025), Box{100, 20, {}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3,
                   false);
    EXPECT_EQ(box.gm_for_loll(-0.1234), std::make_pair(-0.1234, std::string("carried in full")));
}

TEST(LollHull, BookMetacentreReadsKmAndKbByOneRule)
{
    // Ship is handed a bare pointer into this store. Being declared first, books is destroyed
    // after the hulls that read through it.
    lolltest::Books books;
    const Hull hull("book", Water(1.025), std::nullopt, Ship("A", std::nullopt, books.store.get()), std::nullopt,
                    std::nullopt, std::nullopt, 2, true);
    // 13000 t is a row of the table, so KM 8.47 and KB 3.45 are read as printed and BM is their
    // difference, 5.02.
    const Metacentre direct = hull.metacentre(13000.0);
    EXPECT_DOUBLE_EQ(*direct.km_m, 8.47);
    EXPECT_NEAR(*direct.bm_m, 8.47 - 3.45, 1e-12);
    EXPECT_NEAR(*direct.draught_m, 6.5, 1e-12);
    // The KM comes last, since the line's result is the KM.
    EXPECT_EQ(direct.how, "shipA_hydrostatics entered at 13000.0 t (draught 6.500 m): KB read direct, for BM = KM - KB; "
                          "KM read direct");
    // 12500 t falls between rows: KM interpolates to 8.485 and KB to 3.325, which are then rounded
    // to the table's two decimals as 8.49 and 3.33. The exact BM is taken from the unrounded pair.
    const Metacentre between = hull.metacentre(12500.0);
    EXPECT_DOUBLE_EQ(*between.km_m, 8.49);
    EXPECT_DOUBLE_EQ(*between.kb_m, 3.33);
    EXPECT_NEAR(*between.bm_exact_m, 8.485 - 3.325, 1e-9);
    EXPECT_NE(between.how.find("KB interpolated 3.3250, read to the table's decimals as 3.33"), std::string::npos)
        << between.how;

    // A stated KM of 8.0 replaces the book's, but KB and the draught still come from the table, so
    // BM is 8.0 - 3.45 = 4.55.
    const Hull held("book_held", Water(1.025), std::nullopt, Ship("A", std::nullopt, books.store.get()), 8.0,
                    std::nullopt, std::nullopt, 2, true);
    const Metacentre h = held.metacentre(13000.0);
    EXPECT_DOUBLE_EQ(*h.km_m, 8.0);
    EXPECT_NEAR(*h.bm_m, 8.0 - 3.45, 1e-12);
    EXPECT_NEAR(*h.draught_m, 6.5, 1e-12);
    // Beyond the table metacentre throws while draught_at returns empty, so the two need different
    // handling by a caller.
    EXPECT_THROW(held.metacentre(30000.0), OutOfRangeError);
    EXPECT_FALSE(held.draught_at(30000.0).has_value());
}

// ---------------------------------------------------------------------------
// The question reader

TEST(LollQuestion, WaterGeometryAndTheConditionKeys)
{
    // Length and breadth make a box even with a ship named. Both KG keys are present, and the
    // solid one wins together with its flag; taking 7.0 but marking it fluid would leave out a
    // free surface correction.
    const Question q(Json{{"length_m", 100},
                      {"breadth_m", 20},
                      {"ship", "B"},
                      {"water", "fresh water"},
                      {"kg_m", 7.0},
                      {"kg_fluid_m", 7.3},
                      {"rounding", "two decimals"}});
    ASSERT_TRUE(q.box.has_value());
    EXPECT_EQ(q.box->length_m, 100.0);
    EXPECT_FALSE(q.box->depth_m.has_value());
    EXPECT_EQ(q.water.kind(), "fresh");
    EXPECT_TRUE(q.water_stated);
    EXPECT_TRUE(q.rounding_stated);
    // The KG and its fluid flag come from the same key.
    EXPECT_EQ(q.kg_m, 7.0);
    EXPECT_FALSE(q.kg_is_fluid);
    // With only the fluid KG given the flag turns true. A rounding of 0 does not count as a stated
    // convention, and water that is not stated defaults to RD 1.025 with water_stated left false.
    const Question fluid(Json{{"kg_fluid_m", 7.3}, {"rounding", 0}});
    EXPECT_EQ(fluid.kg_m, 7.3);
    EXPECT_TRUE(fluid.kg_is_fluid);
    EXPECT_FALSE(fluid.rounding_stated);
    EXPECT_EQ(fluid.water.rd(), 1.025);
    EXPECT_FALSE(fluid.water_stated);
}

TEST(LollQuestion, WeightRows)
{
    // Signs carry the meaning: weight off is negative and port is negative. The row that is not a
    // mapping is dropped, so three rows from weights, one from consumed and one from load make
    // five.
    const Question q(Json{{"weights",
                       {{{"name", "Discharge bags"}, {"w_t", 50}, {"kg_m", 6.0}},
                        {{"name", "deck cargo"}, {"w_t", 300}, {"absorption_fraction", 0.1}, {"kg_m", 12}},
                        {{"name", "fuel"}, {"w_t", 40}, {"tcg_m", 5}, {"side", "port"}, {"inertia_m4", 100},
                         {"rd", 0.9}},
                        "not a mapping"}},
                      {"consumed", {{{"w_t", 20}, {"tcg_m", -2}}}},
                      {"load", {{"weight_t", 10}}}});
    ASSERT_EQ(q.items.size(), 5u);
    // The word "Discharge" in the row's name turns the stated 50 t into -50 t.
    EXPECT_EQ(q.items[0].w_t, -50.0);
    // 300 t with a tenth absorbed arrives as 330 t; the item holds the arrival weight, not the
    // loaded one.
    EXPECT_NEAR(q.items[1].w_t, 330.0, 1e-9);
    EXPECT_EQ(q.items[1].note, "10 per cent absorption: the arrival weight is 330.0 t at the same Kg");
    EXPECT_EQ(q.items[2].tcg_m, -5.0);
    EXPECT_NEAR(q.items[2].fsm_tm, 90.0, 1e-12);
    EXPECT_EQ(q.items[2].note, "FSM = i x RD of the liquid in the tank = 100 x 0.900 = 90.0 t m");
    // A row without a name takes that of the list it came from, and "consumed" also makes its
    // weight negative.
    EXPECT_EQ(q.items[3].name, "consumed");
    EXPECT_EQ(q.items[3].w_t, -20.0);
    EXPECT_EQ(q.items[3].tcg_m, -2.0);
    EXPECT_EQ(q.items[4].name, "weight loaded");
}

TEST(LollQuestion, FreeSurfacesAndCounts)
{
    // Two longitudinal bulkheads divide the tank into three compartments. The unnamed figures of
    // the press-up come from alternative_fill, while its name comes from fill_sequence.
    const Question q(Json{{"tank", {{"length_m", 20}, {"breadth_m", 12}}},
                      {"longitudinal_bulkheads", 2},
                      {"ballast", {{{"name", "No. 1 hold"}, {"capacity_m3", 1000}, {"fill_percent", 40}}}},
                      {"transfer", {{"fraction", 0}, {"volume_m3", 200}}},
                      {"n_lifts", 0},
                      {"fill_sequence", {{{"tank", "No. 2 DB"}}}},
                      {"alternative_fill", {{"kg_m", 0.6}, {"weight_of_ballast", "Negligible"}}}});
    ASSERT_TRUE(q.tank.has_value());
    EXPECT_EQ(q.tank->compartments, 3);
    ASSERT_EQ(q.ballast_holds.size(), 1u);
    EXPECT_DOUBLE_EQ(q.ballast_holds[0].fill_fraction, 0.4);
    // A hold with no fill is refused by the figure it lacks, never passed over.
    EXPECT_THROW_MESSAGE(Question(Json{{"ballast", {{{"name", "incomplete"}, {"capacity_m3", 500}}}}}), ValueError,
                         "ballast[1].fill_fraction is not stated (nor fill_percent), and the weight and free surface "
                         "of a hold part filled with ballast cannot be worked without it");
    ASSERT_TRUE(q.transfer.has_value());
    EXPECT_EQ(q.transfer->fraction, 0.5);  // a fraction of nought states none: half a tank
    EXPECT_FALSE(q.transfer->fraction_stated);
    // A stated count of nought is read as a single lift.
    EXPECT_EQ(q.lift_count, 1);
    ASSERT_EQ(q.press_ups.size(), 1u);
    EXPECT_EQ(q.press_ups[0].name, "No. 2 DB");
    EXPECT_EQ(q.press_ups[0].kg_m, 0.6);
    EXPECT_TRUE(q.press_ups[0].negligible);
}

TEST(LollQuestion, InitialListAndItsSide)
{
    // Without a side the list is taken to starboard and a note says so, which keeps the assumption
    // visible in the answer.
    const Question starboard(Json{{"initial_list_deg", 3}});
    EXPECT_EQ(starboard.list_initial_side, problems::list_fsm::STBD);
    ASSERT_EQ(starboard.notes.size(), 1u);
    EXPECT_EQ(starboard.notes[0], "The side of the initial list is not stated; starboard assumed.");
    // When two keys name different sides the initial_heel_side wins here, and no note is written
    // because a side was stated.
    const Question last(Json{{"initial_list_deg", 3}, {"list_side", "port"}, {"initial_heel_side", "starboard"}});
    EXPECT_EQ(last.list_initial_side, problems::list_fsm::STBD);
    EXPECT_TRUE(last.notes.empty());
    // A heel is a GZ angle only when no initial list is stated.
    EXPECT_EQ(Question(Json{{"heel_deg", 20}}).heel_angles_deg, std::vector<double>{20.0});
    EXPECT_TRUE(Question(Json{{"heel_deg", 20}, {"list_deg", 2}}).heel_angles_deg.empty());
    // Starting upright is no list the heel could be: the heel stays the angle asked.
    EXPECT_EQ(Question(Json{{"heel_deg", 20}, {"initially_upright", true}}).heel_angles_deg, std::vector<double>{20.0});
    // Angles listed in angles_deg are kept even beside an initial list, and a number written as
    // text is read as one.
    EXPECT_EQ(Question(Json{{"angles_deg", {5, "12.5"}}, {"list_deg", 2}}).heel_angles_deg,
              (std::vector<double>{5, 12.5}));
}

TEST(LollQuestion, DischargeWordsAndLoadingWords)
{
    // Each text is tried twice below, once on the word test itself and once through the question's
    // operation key, so both must agree.
    struct Case {
        const char* text;
        bool discharging;
    };
    // Any mention of loading as a word of its own outweighs discharge, whichever comes first; the
    // "load" inside "unload" and "offload" does not count.
    const Case cases[] = {
        {"discharge", true},          {"landed on the quay", true}, {"outboard lift first", true},
        {"unload", true},             {"offload the lifts", true},  {"load", false},
        {"discharging then loading", false}, {"loaded, then discharged", false}, {"lift", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_discharge_text(c.text), c.discharging) << c.text;
        EXPECT_EQ(Question(Json{{"operation", c.text}}).discharging, c.discharging) << c.text;
    }
    // The lift's own mapping supplies the operation, weight and side, while the head's Kg sits at
    // the top level; the reader gathers both into one question.
    const Question lifted(Json{{"lift", {{"operation", "Discharge"}, {"w_t", 40}, {"side", "port"}}},
                           {"derrick_head_kg_m", 20}});
    EXPECT_TRUE(lifted.discharging);
    EXPECT_EQ(lifted.lift_weight_t, 40.0);
    EXPECT_EQ(lifted.quay_side, problems::list_fsm::PORT);
    EXPECT_EQ(lifted.derrick_kg_m, 20.0);
}

TEST(LollQuestion, RefusalsAreSentences)
{
    // The messages are compared as text because they are what the user reads: each names the row
    // or figure at fault.
    EXPECT_THROW_MESSAGE(Question(Json{{"weights", {{{"name", "crate"}, {"kg_m", 4}}}}}), ValueError,
                         "weight 'crate' has no w_t");
    EXPECT_THROW_MESSAGE(Question(Json{{"water_rd", 1.2}}), ValueError, "1.2 is not a relative density of water");
    EXPECT_THROW_MESSAGE(Question(Json{{"angles_deg", {10, "x"}}}), ValueError, "angles_deg: 'x' is not a number");
    // A JSON true is refused instead of being counted as 1 t.
    EXPECT_THROW_MESSAGE(Question(Json{{"parcels_t", {100, true}}}), ValueError, "parcels_t: 'true' is not a number");
    EXPECT_THROW(Question(Json{{"tank", {{"length_m", 20}, {"breadth_m", 12}, {"subdivisions", 0}}}}), ValueError);
}

}  // namespace
