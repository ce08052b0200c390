// Which ship a question is about, by the one rule every unit calls: the book
// it names under any name the data layer matches, the box hull the hull
// words name, a name that is no book refused naming the books where the
// route needs her book; and a KM stated as KB + BM judged against the book
// as a stated KM is.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

using namespace stability;

namespace {

class ShipRule : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_data_dir(testsupport::source_data_dir()); }

    static std::string refusal(const std::string& problem, const Json& given)
    {
        try {
            (void)solve(problem, given);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }

    static bool working_holds(const Json& results, const std::string& words)
    {
        return results.at("_working").dump().find(words) != std::string::npos;
    }
};

TEST_F(ShipRule, ANameIsMatchedAsTheDataLayerMatchesABook)
{
    struct Case {
        Json given;
        NamedShip::Kind kind;
        std::string key;
        std::string reason;
    };
    using K = NamedShip::Kind;
    const Case cases[] = {
        {{{"ship", "dududeraz"}}, K::book, "dududeraz", "ship stated in the question"},
        {{{"ship", "MV Dududeraz"}}, K::book, "dududeraz", "ship stated in the question"},
        {{{"vessel", "virovodazi"}}, K::book, "virovodazi", "vessel stated in the question"},
        // Ends trimmed, case folded, an inner run of blanks one blank.
        {{{"ship", " Ship  B "}}, K::book, "B", "ship stated in the question"},
        {{{"book", "a"}}, K::book, "A", "book stated in the question"},
        // The hull words name the box, never a book.
        {{{"ship", "box"}}, K::box, "", "ship stated in the question"},
        {{{"ship", "Box-shaped vessel"}}, K::box, "", "ship stated in the question"},
        {{{"ship", "Ship Q"}}, K::unknown, "", "ship stated in the question"},
        {{{"ship", "C"}}, K::unknown, "", "ship stated in the question"},
        // A blank name, or one that is no text, names nothing.
        {{{"ship", "  "}, {"lbp_m", 185.0}}, K::none, "", " stated in the question"},
        {{{"ship", 2}}, K::none, "", " stated in the question"},
    };
    for (const Case& c : cases) {
        const NamedShip named = named_ship(c.given);
        EXPECT_EQ(named.kind, c.kind) << c.given.dump();
        EXPECT_EQ(named.key, c.key) << c.given.dump();
        EXPECT_EQ(named.reason(), c.reason) << c.given.dump();
    }
    // The data layer holds two books under "oow": say which.
    try {
        (void)named_ship(Json{{"ship", "oow"}});
        ADD_FAILURE() << "oow was taken for one book";
    } catch (const TableError& error) {
        EXPECT_NE(std::string(error.what()).find("say which vessel"), std::string::npos) << error.what();
    }
    EXPECT_EQ(&store().book("Ship  B"), &store().book("B"));
    EXPECT_EQ(&store().book("mv   dududeraz"), &store().book("dududeraz"));
}

TEST_F(ShipRule, AStatedKmIsTheSumOfKbAndBmWhereNoKmIsStated)
{
    EXPECT_FALSE(stated_km(std::nullopt, 4.26, std::nullopt).km_m);
    const StatedKm sum = stated_km(std::nullopt, 4.26, 2.84);
    ASSERT_TRUE(sum.km_m);
    EXPECT_NEAR(*sum.km_m, 7.10, 1e-12);
    EXPECT_TRUE(sum.from_kb_bm);
    EXPECT_EQ(sum.words, "KM = KB + BM = 4.260 + 2.840 = 7.100 m from the question");
    EXPECT_EQ(stated_km(7.5, 4.26, 2.84).km_m, 7.5) << "a stated KM comes before its parts";
    // The probe's limit is inclusive, whatever the binary dust.
    EXPECT_TRUE(book_km_agrees(8.53, 8.58));
    EXPECT_FALSE(book_km_agrees(8.52, 8.58));
    EXPECT_FALSE(book_km_agrees(8.58, std::nullopt));
}

// The named book is read by every list, loll and transverse type. Worked by
// hand: MV Dududeraz at 8 000 t lies between her printed rows at 5.60 and
// 5.80 m draught; KM interpolates to 6.5926, carried as 6.59 m, so GM =
// 6.59 - 6.00 = 0.59 m and the moment holding 3 degrees is 8 000 x 0.59 x
// tan 3 = 8 000 x 0.59 x 0.052408 = 247.4 t m (Ship A's KM 9.30 gave 1 383.6).
TEST_F(ShipRule, TheNamedBookIsReadUnderEveryNameItTakes)
{
    for (const char* name : {"dududeraz", "MV Dududeraz", "  mv  DUDUDERAZ "}) {
        const Json given = {{"ship", name}, {"displacement_t", 8000}, {"kg_m", 6.0}, {"list_deg", 3.0}};
        const Json out = solve("P-LIST-MOMENT", given);
        EXPECT_NEAR(out.at("km_m").get<double>(), 6.59, 1e-9) << name;
        EXPECT_NEAR(out.at("gm_m").get<double>(), 0.59, 1e-9) << name;
        EXPECT_NEAR(out.at("listing_moment_tm").get<double>(), 8000 * 0.59 * std::tan(3.0 * M_PI / 180.0), 1e-6)
            << name;
        EXPECT_TRUE(working_holds(out, "MV Dududeraz")) << name;
        EXPECT_FALSE(working_holds(out, "no ship named")) << name;
    }
    // "Ship  B" is Ship B: the same answer as "B" (30 000 t is in her table).
    const Json b = {{"ship", "B"}, {"displacement_t", 30000}, {"kg_m", 10.0}, {"list_deg", 2.0}};
    Json spaced = b;
    spaced["ship"] = "Ship  B";
    EXPECT_EQ(solve("P-LIST-MOMENT", spaced).at("km_m"), solve("P-LIST-MOMENT", b).at("km_m"));
}

// A name that is no book is refused naming the books wherever the route
// needs a figure only her book gives (here KM at her displacement); "oow"
// is refused as ambiguous.
TEST_F(ShipRule, ANameThatIsNoBookIsRefusedNamingTheBooks)
{
    const Json loll = {{"displacement_t", 8000}, {"kg_m", 6.0}, {"list_deg", 3.0}};
    const Json wind = {{"displacement_t", 15000}, {"kg_m", 7.8},           {"draught_m", 7.19},
                       {"windage_area_m2", 1400}, {"centroid_above_waterline_m", 6.5}};
    const Json roll_ro = {{"displacement_t", 12000},
                          {"kg_m", 7.6},
                          {"deck", {{"length_m", 60}, {"width_m", 18}, {"depth_of_water_m", 0.15},
                                    {"height_above_keel_m", 9.8}}}};
    const std::pair<const char*, Json> routes[] = {
        {"P-LOLL", loll},          {"P-WALLSIDED", loll},    {"P-FSE", loll},          {"P-LIST-MOMENT", loll},
        {"P-LIST-UPRIGHT", loll},  {"P-LIST-DISTRIB", loll}, {"P-LIST-TRANSFER", loll}, {"P-WIND", wind},
        {"P-ROLL-RO", roll_ro},
    };
    for (const auto& [problem, base] : routes) {
        for (const char* name : {"Ship Q", "C"}) {
            Json given = base;
            given["ship"] = name;
            const std::string why = refusal(problem, given);
            EXPECT_NE(why.find(std::string("names ship '") + name + "', which is not one of the books (A (Ship A)"),
                      std::string::npos)
                << problem << " " << name << ": " << why;
        }
        Json given = base;
        given["ship"] = "oow";
        EXPECT_NE(refusal(problem, given).find("say which vessel"), std::string::npos) << problem;
    }
}

// Where the question supplies every figure the route needs, a name that is
// no book is noted and no book is read: KM 7.2 stated, KG 6.5, GM = 0.70 m.
TEST_F(ShipRule, ANameThatIsNoBookIsNotedWhereTheQuestionSuppliesEveryFigure)
{
    const Json out = solve("P-LOLL", Json{{"ship", "Ship Q"}, {"km_m", 7.2}, {"kg_m", 6.5}});
    EXPECT_TRUE(working_holds(out, "The question names ship 'Ship Q', which is not one of the books; only the "
                                   "figures the question supplies are used."));
    EXPECT_NEAR(out.at("gm_m").get<double>(), 0.70, 1e-9);
}

// Stated particulars, worked by hand. KM = KB + BM is judged as a stated KM:
// 4.26 + 2.84 = 7.10 m against Ship A's 8.58 m at 10 000 t (1.48 m apart,
// beyond 0.05 m), so 7.10 is held: GM = 7.10 - 7.15 = -0.05 m, and she lolls
// to atan sqrt(2 x 0.05 / 2.84) = atan 0.18765 = 10.63 degrees. 12 500 t with
// KB 4.2 and BM 4.6: KM 8.80 against Ship A's 8.22, held; GM = 8.80 - 8.70 =
// +0.10 m, no loll. The list unit holds the same KM: GM -0.05 m initially.
TEST_F(ShipRule, AKmStatedAsKbPlusBmIsHeldWhereTheBookDisagrees)
{
    const Json lolling = {{"displacement_t", 10000}, {"kb_m", 4.26}, {"bm_m", 2.84}, {"kg_m", 7.15}};
    const Json out = solve("P-LOLL", lolling);
    EXPECT_NEAR(out.at("km_m").get<double>(), 7.10, 1e-9);
    EXPECT_NEAR(out.at("gm_initial_m").get<double>(), -0.05, 1e-9);
    EXPECT_NEAR(out.at("angle_of_loll_deg").get<double>(), std::atan(std::sqrt(0.1 / 2.84)) * 180.0 / M_PI, 1e-6);
    EXPECT_TRUE(working_holds(out, "KM = KB + BM = 4.260 + 2.840 = 7.100 m from the question; shipA_hydrostatics "
                                   "gives 8.580 m"));

    const Json stable = solve("P-LOLL", Json{{"displacement_t", 12500}, {"kb_m", 4.2}, {"bm_m", 4.6}, {"kg_m", 8.7}});
    EXPECT_NEAR(stable.at("gm_m").get<double>(), 0.10, 1e-9);
    EXPECT_FALSE(stable.contains("angle_of_loll_deg") && stable.at("angle_of_loll_deg").get<double>() != 0.0);

    const Json list = solve("P-LIST-FSM", Json{{"displacement_t", 10000},
                                               {"kb_m", 4.26},
                                               {"bm_m", 2.84},
                                               {"kg_m", 7.15},
                                               {"weights", {{{"weight_t", 50}, {"kg_m", 5}, {"tcg_m", 6}}}}});
    EXPECT_NEAR(list.at("km_initial_m").get<double>(), 7.10, 1e-9);
    EXPECT_NEAR(list.at("gm_initial_m").get<double>(), -0.05, 1e-9);
}

// A KG by moments with its KM stated needs no book: 4 000 t at KG 7.0 with
// 500 t loaded at Kg 5.0 gives KG = (28 000 + 2 500) / 4 500 = 6.7778 m and
// GM = 11.20 - 6.7778 = 4.4222 m; the book no question named is not read.
TEST_F(ShipRule, AKgByMomentsWithItsKmStatedReadsNoBook)
{
    const Json out = solve("P-KG-MOMENTS", Json{{"displacement_t", 4000},
                                                {"kg_m", 7.0},
                                                {"km_m", 11.2},
                                                {"loaded", {{{"name", "cargo"}, {"w_t", 500}, {"kg_m", 5.0}}}}});
    EXPECT_NEAR(out.at("kg_final_m").get<double>(), 30500.0 / 4500.0, 1e-9);
    EXPECT_FALSE(working_holds(out, "The book gives KM"));
    EXPECT_FALSE(working_holds(out, "shipA"));
}

// Stated particulars in the units that read a default book. Each case worked
// by hand; a figure the book would give is published only where the book
// describes her, and a figure the route does not need is not published.
TEST_F(ShipRule, StatedParticularsAreTheQuestionsOwnInEveryUnit)
{
    const double v = 7.72;  // 15 kn x 1852 / 3600 = 7.7167 m/s, worked to the hundredth
    struct Case {
        const char* what;
        const char* problem;
        Json given;
        // figure -> value; a null value: the figure is not published
        Json expected;
        const char* words;  // in the working, when not empty
    };
    const Case cases[] = {
        // A box by her dimensions: W = 100 x 18 x 6.0 x 1.025 = 11 070 t, KM =
        // 6.0/2 + 18^2 / (12 x 6.0) = 3.0 + 4.5 = 7.50 m, GM = 7.50 - 6.50 =
        // 1.00 m. 50 t at Kg 5 m, 6 m to starboard: W 11 120 t, d = 11 120 /
        // 1 845 = 6.0271 m, KM = 3.0136 + 324 / 72.325 = 7.4933 m, KG = (71 955
        // + 250) / 11 120 = 6.4933 m, GM 1.0001 m, tan list = 300 / (11 120 x
        // 1.0001) = 0.026977, 1.545 degrees (Ship A's 12 267 t gave 2.33).
        {"box by her dimensions",
         "P-LIST-FSM",
         {{"box_length_m", 100},
          {"box_breadth_m", 18},
          {"box_depth_m", 6.5},
          {"draught_m", 6.0},
          {"kg_m", 6.5},
          {"weights", {{{"weight_t", 50}, {"kg_m", 5}, {"tcg_m", 6}}}}},
         {{"displacement_initial_t", 11070.0},
          {"km_initial_m", 7.5},
          {"km_final_m", 7.4933163},
          {"list_deg", 1.5452805}},
         "no book is read"},
        // "box" names the same box, never a book.
        {"box named",
         "P-LIST-FSM",
         {{"ship", "box"},
          {"box_length_m", 100},
          {"box_breadth_m", 18},
          {"draught_m", 6.0},
          {"kg_m", 6.5},
          {"weights", {{{"weight_t", 50}, {"kg_m", 5}, {"tcg_m", 6}}}}},
         {{"displacement_initial_t", 11070.0}, {"list_deg", 1.5452805}},
         "box-shaped"},
        // KM 7.50 against Ship A's 8.25 m at 12 000 t: 0.75 m apart, so her
        // book is not hers and gives neither draught nor beam; the heel on
        // KG - KB: tan = 7.72^2 x (6.8 - 3.6) / (9.81 x 400 x 0.70) = 190.715
        // / 2 746.8 = 0.069432, 3.97 degrees; no heeled draught.
        {"KM far from the default book",
         "P-TURN",
         {{"displacement_t", 12000}, {"km_m", 7.5}, {"kb_m", 3.6}, {"kg_m", 6.8}, {"speed_kn", 15}, {"radius_m", 400}},
         {{"heel_deg", std::atan(v * v * 3.2 / (9.81 * 400 * 0.7)) * 180.0 / M_PI},
          {"draught_heeled_m", nullptr},
          {"beam_m", nullptr}},
         "the book does not describe this ship"},
        // KM 8.22 within 0.05 m of Ship A's 8.25: her book describes her, and
        // its draught 5.882 m and beam 20.45 m are read under a line naming it.
        {"KM within the default book's",
         "P-TURN",
         {{"displacement_t", 12000}, {"km_m", 8.22}, {"kb_m", 3.6}, {"kg_m", 6.8}, {"speed_kn", 15}, {"radius_m", 400}},
         {{"heel_deg", std::atan(v * v * 3.2 / (9.81 * 400 * 1.42)) * 180.0 / M_PI}, {"beam_m", 20.45}},
         "Ship A (no ship named; her stated KM agrees with this book's within 0.05 m)"},
        // KB + BM = 4.26 + 2.84 = 7.10 m is her KM in the turn too.
        {"KB + BM in the turn",
         "P-TURN",
         {{"displacement_t", 10000},
          {"kb_m", 4.26},
          {"bm_m", 2.84},
          {"kg_m", 6.5},
          {"speed_kn", 15},
          {"radius_m", 400}},
         {{"km_m", 7.10}, {"heel_deg", std::atan(v * v * (6.5 - 4.26) / (9.81 * 400 * 0.6)) * 180.0 / M_PI}},
         "KM = KB + BM = 4.260 + 2.840 = 7.100 m from the question"},
        // The KG by moments needs no KM: (2 000 x 5.0 + 1 000 x 3.5) / 3 000 =
        // 13 500 / 3 000 = 4.50 m, and no book reaches 2 000 t, so no GM.
        {"KG only",
         "P-KG-MOMENTS",
         {{"displacement_t", 2000}, {"kg_m", 5.0}, {"loaded", {{{"name", "cargo"}, {"w_t", 1000}, {"kg_m", 3.5}}}}},
         {{"kg_final_m", 4.5}, {"gm_m", nullptr}},
         "only the final KG is found"},
        // KM 8.28 within 0.05 m of Ship A's 8.25 at 12 000 t: her named book
        // describes her and is read again at 12 500 t, KM 8.22, so GM =
        // 8.22 - 7.80 = 0.42 m (the stated KM held would give 0.48).
        {"KM within the named book's",
         "P-KG-MOMENTS",
         {{"ship", "A"},
          {"displacement_t", 12000},
          {"kg_m", 7.8},
          {"km_m", 8.28},
          {"loaded", {{{"name", "cargo"}, {"w_t", 500}, {"kg_m", 7.8}}}}},
         {{"gm_m", 0.42}},
         "the book describes this ship and is read again at the final displacement."},
        // A GM from the default book says so: Ship A at 12 000 t, KM 8.25.
        {"KM from the default book",
         "P-KG-MOMENTS",
         {{"displacement_t", 12000}, {"kg_m", 7.8}, {"loaded", {{{"name", "cargo"}, {"w_t", 500}, {"kg_m", 7.8}}}}},
         {{"kg_final_m", 7.8}},
         "No ship is named; KM is read from Ship A's book, the default."},
    };
    for (const Case& c : cases) {
        const Json out = solve(c.problem, c.given);
        for (const auto& [name, value] : c.expected.items()) {
            if (value.is_null()) {
                EXPECT_FALSE(out.contains(name)) << c.what << ": " << name << " published";
            } else {
                ASSERT_TRUE(out.contains(name)) << c.what << ": no " << name;
                EXPECT_NEAR(out.at(name).get<double>(), value.get<double>(), 1e-6) << c.what << ": " << name;
            }
        }
        EXPECT_TRUE(working_holds(out, c.words)) << c.what;
    }
}

// A name that is no book in the units that read their books for every
// route: refused naming the books; in those that read none, noted.
TEST_F(ShipRule, EveryUnitTakesTheRuleForANameThatIsNoBook)
{
    const Json trim = {{"ship", "Ship Q"},
                       {"draught_fwd_m", 6.0},
                       {"draught_aft_m", 6.4},
                       {"loaded", {{{"name", "cargo"}, {"w_t", 200}, {"lcg_foap_m", 70}}}}};
    EXPECT_NE(refusal("P-TRIM-LCB", trim).find("'Ship Q', which is not one of the books (A (Ship A)"),
              std::string::npos)
        << refusal("P-TRIM-LCB", trim);
    const Json list = {{"ship", "C"},
                       {"displacement_t", 10000},
                       {"kg_m", 7.0},
                       {"weights", {{{"weight_t", 50}, {"kg_m", 5}, {"tcg_m", 6}}}}};
    EXPECT_NE(refusal("P-LIST-FSM", list).find("'C', which is not one of the books"), std::string::npos)
        << refusal("P-LIST-FSM", list);
    // Her KM stated, the list needs no book: GM = 8.0 - 7.0 = 1.00 m.
    Json stated = list;
    stated["km_m"] = 8.0;
    const Json out = solve("P-LIST-FSM", stated);
    EXPECT_NEAR(out.at("gm_initial_m").get<double>(), 1.0, 1e-9);
    EXPECT_TRUE(working_holds(out, "'C', which is not one of the books; only the figures the question supplies"));
}

// A solve lists the data folder once, and the next solve lists it afresh: a
// table removed between two solves is missed at the second.
TEST_F(ShipRule, ATableRemovedBetweenTwoSolvesIsMissedAtTheNext)
{
    const auto folder = std::filesystem::temp_directory_path() / "ship_rule_listing";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "extra_table.csv") << "x,y\n1,2\n";
    TableStore tables(folder);
    {
        const SolveListing listing;
        EXPECT_TRUE(tables.contains("extra_table"));
        std::filesystem::remove(folder / "extra_table.csv");
        EXPECT_TRUE(tables.contains("extra_table")) << "one listing for the whole solve";
    }
    {
        const SolveListing listing;
        EXPECT_FALSE(tables.contains("extra_table")) << "the next solve lists the folder again";
    }
    EXPECT_FALSE(tables.contains("extra_table"));
    std::ofstream(folder / "added.csv") << "x,y\n1,2\n";
    EXPECT_TRUE(tables.contains("added")) << "outside a solve the folder is listed at every look-up";
    std::filesystem::remove_all(folder);
}

}  // namespace
