// The transverse helpers: sides, angles, the KM reading rule and tank slugs.

#include "support/books.h"
#include "support/support.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/figures/list.h"
#include "stability/given/given.h"
#include "stability/problems/list_fsm/transverse.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <memory>

using namespace stability;
using namespace stability::problems::list_fsm;

namespace {

TEST(TransverseReaders, NumOverARowRefusesFlagsAndTextButCountsZero)
{
    // A flag or a numeric text under a name of the row is refused naming it,
    // even where a later name of the row holds a number.
    const Json flagged = {{"kg_m", true}, {"initial_kg_m", 7.2}};
    const Json worded = {{"gm_m", "0.8"}};
    const Json later = {{"initial_kg_m", 7.2}};
    const Json nought = {{"fsm_tm", 0}, {"residual_fsm_tm", 5.0}};
    const Json other = {{"km_m", 8.0}};
    EXPECT_THROW_MESSAGE(given::num(flagged, figures::list_kg_solid), ValueError,
                         "kg_m = true cannot be a KG: it must be a number");
    EXPECT_THROW_MESSAGE(given::num(worded, figures::list_gm), ValueError,
                         "gm_m = \"0.8\" cannot be a GM: it must be a number");
    EXPECT_EQ(given::num(later, figures::list_kg_solid), 7.2);
    // A stated 0 counts: it stops the search for a later name.
    EXPECT_EQ(given::num(nought, figures::free_surface_moment), 0.0);
    EXPECT_FALSE(given::num(other, figures::list_gm).has_value());
}

TEST(TransverseReaders, JoinedTextLowerCasesTheTextsOnly)
{
    const Json given = {{"operation", "Discharge"}, {"discharge_order", 3}, {"critical_instant", "When LANDED"}};
    EXPECT_EQ(given::joined_text(given, figures::list_operation), "discharge");
    EXPECT_EQ(given::joined_text(given, figures::list_critical_instant), "when landed");
    EXPECT_EQ(given::joined_text(given, figures::list_discharge_order), "");
    EXPECT_EQ(given::joined_text(Json::array(), figures::list_operation), "");
}

TEST(TransverseSides, SideSignReadsTheFirstLetter)
{
    struct Case {
        Json value;
        std::optional<int> sign;
    };
    const Case cases[] = {
        {"Port side", PORT}, {"P", PORT},      {" port ", PORT},          {"SB", STBD},
        {"stbd", STBD},      {"Starboard", STBD}, {"centreline", std::nullopt}, {"", std::nullopt},
        {nullptr, std::nullopt}, {3, std::nullopt}, {true, std::nullopt},   {false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(side_sign(c.value), c.sign) << c.value.dump();
    }
}

TEST(TransverseSides, SideWordOfASignedFigure)
{
    EXPECT_EQ(side_word(1e-10), "upright");
    EXPECT_EQ(side_word(-1e-10), "upright");
    EXPECT_EQ(side_word(-0.001), "port");
    EXPECT_EQ(side_word(0.001), "starboard");
    EXPECT_EQ(side_word(std::nullopt), "unknown");
    EXPECT_EQ(side_word(0.04, 0.05), "upright");
}

TEST(TransverseAngles, DegreesAndTheRectangle)
{
    EXPECT_DOUBLE_EQ(atan_deg(-1.0), -45.0);
    EXPECT_DOUBLE_EQ(atan_deg(1.0), 45.0);
    EXPECT_NEAR(tan_deg(45.0), 1.0, 1e-15);
    EXPECT_NEAR(tan_deg(-30.0), -0.5773502691896257, 1e-15);
    EXPECT_NEAR(atan_deg(tan_deg(7.13)), 7.13, 1e-12);
    EXPECT_GT(atan_deg(1e12), 89.999);
    EXPECT_LT(atan_deg(1e12), 90.0 + 1e-12);
    EXPECT_DOUBLE_EQ(inertia_rect(10, 6), 180.0);
    EXPECT_DOUBLE_EQ(inertia_rect(12, 5), 125.0);
}

// A hydrostatic table printing KM to two decimals (with a blank cell), one
// printing it to three, and one without a KM column, as books "A", "B" and
// "virovodazi".
struct KmBooks {
    testsupport::TempDir dir;
    std::unique_ptr<TableStore> store;
    KmBooks()
    {
        dir.write("shipA_hydrostatics.csv",
                  "draught_m,displacement_sw_t,lcf_foap_m,km_m\n"
                  "8.00,10000,70.00,8.40\n"
                  "9.00,12000,69.00,8.46\n"
                  "10.00,14000,68.00,\n");
        dir.write("shipB_hydrostatics.csv",
                  "draught_m,displacement_sw_t,lcf_foap_m,kmt_m\n"
                  "8.00,10000,70.00,8.400\n"
                  "9.00,12000,69.00,8.468\n");
        dir.write("virovodazi_hydrostatics.csv",
                  "draught_m,displacement_sw_t,lcf_foap_m\n"
                  "8.00,10000,70.00\n"
                  "9.00,12000,69.00\n");
        // Each ship's book prints its principal dimensions beside its
        // hydrostatics; without them the book is damaged.
        dir.write("shipA_principal_dimensions.csv",
                  testsupport::particulars("shipA", {{"light_displacement", "5000"}}));
        dir.write("shipB_principal_dimensions.csv",
                  testsupport::particulars("shipB", {{"light_displacement", "5000"}}));
        store = std::make_unique<TableStore>(dir.path());
    }
};

TEST(TransverseKm, TheKmReadingRule)
{
    KmBooks books;
    const Water salt(SALT_WATER_RD);
    Ship a("A", 140.0, books.store.get());

    // 8.40 + 0.57 x 0.06 = 8.4342, carried as printed, 8.43.
    const KmRead between = km_read(a.at_draught(8.57, salt));
    ASSERT_TRUE(between.km.has_value());
    EXPECT_NEAR(*between.km, 8.43, 1e-12);
    EXPECT_EQ(between.how, "interpolated 8.4342, read to the table's decimals as 8.43");

    // A printed row is read direct.
    const KmRead direct = km_read(a.at_draught(8.0, salt));
    EXPECT_EQ(direct.how, "read direct");
    EXPECT_EQ(direct.km, 8.40);

    // An interpolation that falls on the printed decimals is read direct too.
    const KmRead on_decimals = km_read(a.at_draught(8.5, salt));
    EXPECT_NEAR(*on_decimals.km, 8.43, 1e-12);
    EXPECT_EQ(on_decimals.how, "read direct");

    // A blank bracketing cell: no exact figure either, so nothing.
    const KmRead blank = km_read(a.at_draught(9.5, salt));
    EXPECT_FALSE(blank.km.has_value());
    EXPECT_EQ(blank.how, "");

    // No KM column at all.
    Ship v("virovodazi", std::nullopt, books.store.get());
    const KmRead none = km_read(v.at_draught(8.5, salt));
    EXPECT_FALSE(none.km.has_value());
    EXPECT_EQ(none.how, "");
}

TEST(TransverseKm, AThreeDecimalTableShowsThreeDecimals)
{
    KmBooks books;
    Ship b("B", 140.0, books.store.get());
    // kmt_m serves as km_m: 8.400 + 0.57 x 0.068 = 8.43876, printed 8.439.
    const KmRead read = km_read(b.at_draught(8.57, Water(SALT_WATER_RD)));
    ASSERT_TRUE(read.km.has_value());
    EXPECT_NEAR(*read.km, 8.439, 1e-12);
    EXPECT_EQ(read.how, "interpolated 8.4388, read to the table's decimals as 8.439");
}

TEST(TransverseSlugs, StemsOfTankNames)
{
    struct Case {
        const char* name;
        const char* slug;
        std::vector<std::string> variants;
    };
    const Case cases[] = {
        {"No. 2 DB tank (centre)", "no2_db_tank_centre", {"no2_db_tank_centre", "no2_db_centre", "no2"}},
        {"After peak tank", "after_peak_tank", {"after_peak_tank", "after_peak", "after", "aft"}},
        {"Forward deep tank", "forward_deep_tank", {"forward_deep_tank", "forward_deep", "forward", "fore"}},
        {"No 3 DB port", "no3_db_port", {"no3_db_port", "no3"}},
        {"DB tank No. 4 stbd", "db_tank_no4_stbd", {"db_tank_no4_stbd", "db_no4_stbd", "db"}},
        {"Tank", "tank", {"tank"}},
        {"  --  ", "", {""}},
        {"No. 12 wing", "no12_wing", {"no12_wing", "no12"}},
        {"Noble tank", "noble_tank", {"noble_tank", "noble"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slug(c.name), c.slug) << c.name;
        EXPECT_EQ(slug_variants(c.name), c.variants) << c.name;
    }
}

TEST(TransverseConstants, Signs)
{
    EXPECT_EQ(STBD, 1);
    EXPECT_EQ(PORT, -1);
    EXPECT_STREQ(KM_PRECISION, "printed");
}

}  // namespace
