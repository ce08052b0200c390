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
