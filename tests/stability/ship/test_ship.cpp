/*
 * Checks the ship layer from the ground up: the formatting of figures and the density of water,
 * then a ship read from a book of tables, the weights and moments summed for her, and the readers
 * that take values out of a question's JSON. A Ship is built from a name, an optional LBP and a
 * table store. Its columns_for picks columns and factors for a water, and at_draught and
 * at_displacement return a Hydrostatics, which a LoadingCondition combines with centres and free
 * surface. Expected figures are worked from the books' printed rows, so changing a row in the
 * fixture's tables moves them.
 */
#include "stability/problems/trim_lcb/trim_fixture.h"
#include "support/support.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stability;

namespace {

// ---------------------------------------------------------------------------
// Figures and water

TEST(ShipFigures, FmtWritesMissingAsDashAndFixesDecimals)
{
    EXPECT_EQ(fmt(std::nullopt), "-");
    EXPECT_EQ(fmt(std::nullopt, 1, "m"), "-");
    EXPECT_EQ(fmt(2.5, 1, "m"), "2.5 m");
    EXPECT_EQ(fmt(2.5), "2.500");
    // The double nearest 2.675 lies just below it, so printing the stored value straight to two
    // decimals would give 2.67.
    EXPECT_EQ(fmt(2.675, 2), "2.68");  // rounded once, half away from zero
}

TEST(ShipFigures, DirectionWordsUseTheHalfMillimetreTolerance)
{
    EXPECT_EQ(direction_words(0.0004), "even keel");
    EXPECT_EQ(direction_words(-0.0004), "even keel");
    // The tolerance itself is already a trim: only values strictly inside 0.0005 m count as even
    // keel, on both sides of zero.
    EXPECT_EQ(direction_words(0.0005), "by the stern");
    EXPECT_EQ(direction_words(-0.0005), "by the head");
    EXPECT_EQ(direction_words(std::nullopt), "unknown");
    // The second argument replaces the default tolerance, so 0.01 m is even keel within 0.1 m.
    EXPECT_EQ(direction_words(0.01, 0.1), "even keel");
}

TEST(ShipFigures, FreeSurfaceMomentUsesTheLiquidDensity)
{
    EXPECT_DOUBLE_EQ(fsm_from_inertia(1000.0, 0.85), 850.0);
}

TEST(Water, KindsAndLabels)
{
    EXPECT_EQ(Water(1.025).kind(), "salt");
    EXPECT_EQ(Water(1.025).label(), "salt water (RD 1.025)");
    EXPECT_EQ(Water(1.0).label(), "fresh water (RD 1.000)");
    EXPECT_EQ(Water(1.010).label(), "dock water (RD 1.010)");
    // The kind is matched with a small tolerance, so arithmetic dust on 1.025 does not turn salt
    // water into dock water.
    EXPECT_EQ(Water(1.025 + 1e-12).kind(), "salt");
    EXPECT_EQ(Water(1.010).text(), "dock water (RD 1.010)");
    EXPECT_TRUE(Water(1.01) == Water(1.01));
    EXPECT_FALSE(Water(1.01) == Water(1.02));
}

TEST(Water, RefusesDensitiesOutsideTheOpenRange)
{
    // Both limits are themselves refused: a density must lie strictly between 0.9 and 1.1.
    EXPECT_THROW_MESSAGE(Water(1.1), ValueError, "1.1 is not a relative density of water");
    EXPECT_THROW_MESSAGE(Water(0.9), ValueError, "0.9 is not a relative density of water");
    // A density in kg/m3 is refused, not rescaled to 1.025.
    EXPECT_THROW_MESSAGE(Water(1025.0), ValueError, "1025.0 is not a relative density of water");
    // NaN compares false with everything, so a check that only asks whether the value is too low
    // or too high would let it through.
    EXPECT_THROW(Water(std::nan("")), ValueError);
}

TEST(Water, FromValues)
{
    // Without a default, a null gives no water at all; with one, the default's density is used.
    EXPECT_FALSE(water_from(nullptr).has_value());
    EXPECT_EQ(water_from(nullptr, 1.025)->kind(), "salt");
    EXPECT_EQ(water_from(true, 1.0)->kind(), "fresh");  // true is not a number: the default
    EXPECT_FALSE(water_from(true).has_value());
    EXPECT_EQ(water_from(1.02)->kind(), "dock");
    EXPECT_EQ(water_from(1)->kind(), "fresh");
    // A number out of range is an error, unlike a value that is no number, which gives nothing or
    // the default.
    EXPECT_THROW(water_from(1.2), ValueError);

    struct Case {
        const char* words;
        std::optional<std::string> kind;
    };
    // Words are matched whole, whatever their case and outer blanks, so "Sea" is salt but
    // "seawater" and "salt-water" name nothing. Where both waters are named, fresh wins. "dock
    // water" gives no density to work with, so it too comes out empty.
    const Case cases[] = {
        {"SW", "salt"},          {"salt water", "salt"},  {"  Sea ", "salt"},       {"FW", "fresh"},
        {"Fresh water", "fresh"}, {"fresh and salt", "fresh"}, {"dock water", std::nullopt},
        {"seawater", std::nullopt}, {"salt-water", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto water = water_from(c.words);
        ASSERT_EQ(water.has_value(), c.kind.has_value()) << c.words;
        if (water) {
            EXPECT_EQ(water->kind(), *c.kind) << c.words;
        }
        // The default of 1.015 is of the dock kind, so unrecognised words must come back as dock,
        // while recognised ones must ignore the default.
        EXPECT_EQ(water_from(c.words, 1.015)->kind(), c.kind.value_or("dock")) << c.words;
    }
}

// ---------------------------------------------------------------------------
// Ship

class ShipTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test may rewrite a file in these books
    // without disturbing the others.
    trimtest::Books books;
    // The books keep ownership; the pointer is good only while the fixture lives, so no Ship may
    // use it after its test.
    const TableStore* store() const { return books.store.get(); }
};

TEST_F(ShipTest, ReadsTheBookAndItsParticulars)
{
    Ship ship("ship a", std::nullopt, store());
    EXPECT_EQ(ship.key(), "A");
    EXPECT_EQ(ship.title(), "Ship A");
    EXPECT_EQ(ship.hydrostatics().name(), "shipA_hydrostatics");
    EXPECT_EQ(ship.lbp_m(), 137.5);
    EXPECT_EQ(ship.lbp_source(), "book");
    EXPECT_TRUE(ship.notes().empty());
    EXPECT_EQ(ship.light_kg_m(), 9.0);  // item trimmed and lower-cased
    EXPECT_EQ(ship.light_lcg_foap_m(), 61.665);
    EXPECT_EQ(ship.summer_displacement_t(), 21789.0);
    EXPECT_EQ(ship.summer_draught_m(), 10.0);
    EXPECT_FALSE(ship.particular("remark").has_value());
    EXPECT_EQ(ship.text(), "Ship A: LBP 137.50 m (book), table shipA_hydrostatics");
}

TEST_F(ShipTest, QuestionLbpOverridesTheBookWithANoteOnlyWhenItDiffers)
{
    // A difference of 1e-7 m is too small to earn a note, yet the source still becomes the
    // question, because an LBP was passed in.
    Ship same("A", 137.5 + 1e-7, store());
    EXPECT_EQ(same.lbp_source(), "question");
    EXPECT_TRUE(same.notes().empty());

    Ship other("A", 140.0, store());
    EXPECT_EQ(other.lbp_m(), 140.0);
    EXPECT_EQ(other.lbp_source(), "question");
    ASSERT_EQ(other.notes().size(), 1u);
    EXPECT_EQ(other.notes()[0], "LBP 140.00 m taken from the question; the book tabulates Ship A on 137.50 m. The "
                                "question's figure is used for the LCF apportionment.");
}

TEST_F(ShipTest, BookErrorsComeThrough)
{
    // The two failures differ in type: no table matches "C", while "oow" matches two, and the
    // message lists both so that the user can choose.
    EXPECT_THROW(Ship("C", std::nullopt, store()), TableNotFoundError);
    EXPECT_THROW_MESSAGE(Ship("oow", std::nullopt, store()), TableError,
                         "OOW Hydrostatic Particulars: role 'hydrostatics' exists for dududeraz_hydrostatics, "
                         "virovodazi_hydrostatics; say which vessel");
}

TEST(BookLbp, TheLbpOfTheFirstBookNamedAndNothingForAnyFault)
{
    // book_lbp is handed no store, so the data folder has to be set before the first call.
    set_data_dir(testsupport::source_data_dir());
    struct Case {
        Json given;
        std::optional<double> lbp;
    };
    // Every fault here must give an empty result and not an exception, even a given that is an
    // array and has no names to look up.
    const Case cases[] = {
        {{{"ship", "A"}}, 137.5},
        {{{"book", "Ship B"}}, 185.0},
        {{{"ship", 2}, {"vessel", "b"}}, 185.0},         // the first name holding a text
        {{{"ship", "C"}, {"book", "A"}}, std::nullopt},  // no such book: the solver says so
        {{{"ship", "oow"}}, std::nullopt},               // ambiguous
        {{{"ship", "dududeraz"}}, std::nullopt},         // prints no principal dimensions
        {{{"lbp_m", 120.0}}, std::nullopt},              // names no book
        {Json::array({"A"}), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(book_lbp(c.given), c.lbp) << c.given.dump();
    }
}

TEST_F(ShipTest, TankFoundWhateverTheCaseAndBlanks)
{
    Ship ship("A", std::nullopt, store());
    auto tank = ship.tank("  fore PEAK ");
    ASSERT_TRUE(tank.has_value());
    // The record carries the name as the book prints it, not as it was asked for.
    EXPECT_EQ((*tank)["tank"], "Fore Peak");
    EXPECT_EQ((*tank)["lcg_foap_m"], 130.0);
    EXPECT_FALSE(ship.tank("aft peak").has_value());
    // Ship B's book prints a tank table: missing beside her other files, the
    // book is damaged rather than without tanks.
    EXPECT_THROW(Ship("B", std::nullopt, store()).tank("Fore Peak"), FileError);
}

TEST_F(ShipTest, ColumnChoiceByWaterAndBook)
{
    Ship a("A", std::nullopt, store());
    Ship b("B", std::nullopt, store());

    auto salt = a.columns_for(Water(1.025));
    EXPECT_EQ(salt.disp, "displacement_sw_t");
    EXPECT_EQ(salt.mctc, "mctc_sw_tm_per_cm");
    EXPECT_EQ(salt.via, "the salt water columns read direct");

    auto dock_a = a.columns_for(Water(1.010));
    EXPECT_EQ(dock_a.disp, "displacement_sw_t");
    // Displacement at one draught is volume times density, so a salt water figure is scaled by the
    // ratio of densities: 1.010 / 1.025 = 0.98537. MCTC takes the same factor.
    EXPECT_DOUBLE_EQ(dock_a.disp_factor, 1.010 / 1.025);
    EXPECT_DOUBLE_EQ(dock_a.mctc_factor, 1.010 / 1.025);
    EXPECT_EQ(dock_a.via, "salt water columns scaled by 1.010/1.025");

    auto fresh_b = b.columns_for(Water(1.0));
    EXPECT_EQ(fresh_b.disp, "displacement_fw_t");
    EXPECT_EQ(fresh_b.mctc, "mctc_fw_tm_per_cm");
    EXPECT_EQ(fresh_b.via, "the fresh water columns read direct");

    auto dock_b = b.columns_for(Water(1.010));
    // A tonne of fresh water at RD 1.000 fills one cubic metre, so the fresh column doubles as the
    // volume and the factor is the density itself: 45000 m3 x 1.010 = 45450 t.
    EXPECT_DOUBLE_EQ(dock_b.disp_factor, 1.010);
    EXPECT_EQ(dock_b.via,
              "the fresh water displacement column is the volume in m3; mass = V x 1.010, MCTC = MCTC_fw x 1.010");
}

TEST_F(ShipTest, ColumnChoiceWithAFreshDisplacementButNoFreshMctc)
{
    // Ship B's table is replaced by one with a fresh displacement but a single MCTC column that
    // names no water. That column is taken as salt water, so the two factors now rest on different
    // bases: 1.010 for displacement and 1.010 / 1.025 for MCTC, which would turn 650.0 into about
    // 640.5.
    books.dir.write("shipB_hydrostatics.csv",
                    "draught_m,displacement_sw_t,displacement_fw_t,mctc_tm_per_cm\n"
                    "9.00,41000,40000,600.0\n10.00,46125,45000,650.0\n");
    // A second store is opened after the write, so nothing the fixture's store may already have
    // read can stand in for the new file.
    TableStore fresh_store(books.dir.path());
    Ship b("B", std::nullopt, &fresh_store);
    auto dock = b.columns_for(Water(1.010));
    EXPECT_EQ(dock.disp, "displacement_fw_t");
    EXPECT_EQ(dock.mctc, "mctc_tm_per_cm");
    EXPECT_DOUBLE_EQ(dock.mctc_factor, 1.010 / 1.025);
    EXPECT_EQ(dock.via, "fresh water displacement column as volume; MCTC_sw x rd/1.025");
}

TEST_F(ShipTest, SaltWaterReadingAtADraught)
{
    Ship ship("A", std::nullopt, store());
    // 9.75 m lies midway between the printed rows at 9.50 and 10.00 m, so each figure is the mean
    // of two rows: displacement (20650 + 21789) / 2 = 21219.5 t.
    Hydrostatics h = ship.at_draught(9.75, Water(1.025));
    EXPECT_NEAR(*h.tmd_m, 9.75, 1e-12);
    EXPECT_NEAR(h.displacement_t, (20650.0 + 21789.0) / 2, 1e-9);
    EXPECT_NEAR(*h.volume_m3, h.displacement_t / 1.025, 1e-9);
    EXPECT_NEAR(*h.mctc_tm_per_cm, 217.5, 1e-9);
    EXPECT_NEAR(*h.lcb_foap_m, 68.905, 1e-9);
    EXPECT_NEAR(*h.lcf_foap_m, 64.75, 1e-9);
    EXPECT_NEAR(*h.kb_m, 5.075, 1e-9);
    EXPECT_NEAR(*h.tpc_t_per_cm, 25.05, 1e-9);
    EXPECT_EQ(h.entered_on, "draught_m");
    // Salt water on salt columns is read direct, so there is no conversion to show.
    EXPECT_TRUE(h.conversion.empty());

    const Json record = h.read_record("why");
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) {
        keys.push_back(key);
    }
    // The order of the keys is checked as well as their names. It is not alphabetical, so the Json
    // type must keep the order of insertion.
    EXPECT_EQ(keys, (std::vector<std::string>{"purpose", "table", "water", "entered_on", "entry_value",
                                              "on_printed_row", "fraction", "lower_row", "upper_row", "conversion",
                                              "read", "steps", "warnings"}));
    EXPECT_EQ(record["purpose"], "why");
    EXPECT_EQ(record["water"], "salt water (RD 1.025)");
    EXPECT_EQ(record["on_printed_row"], false);
    EXPECT_NEAR(record["fraction"].get<double>(), 0.5, 1e-12);
    EXPECT_EQ(record["lower_row"]["draught_m"], 9.5);
    EXPECT_EQ(record["upper_row"]["displacement_sw_t"], 21789.0);
    EXPECT_EQ(record["lower_row"].size(), 8u);  // the table's numeric printed columns only
    EXPECT_EQ(record["read"].size(), 9u);
    EXPECT_EQ(record["read"].begin().key(), "tmd_m");
    EXPECT_FALSE(record["steps"].empty());
    EXPECT_EQ(record["steps"][0], "Enter shipA_hydrostatics on draught_m = 9.750");
}

TEST_F(ShipTest, DockWaterOnFreshColumnsEntersOnTheVolume)
{
    Ship ship("B", std::nullopt, store());
    // The weight is chosen so that the volume falls on a printed row: 45450 / 1.010 = 45000, which
    // is looked up in the fresh water column.
    const double W = 45000.0 * 1.010;
    Hydrostatics h = ship.at_displacement(W, Water(1.010));
    EXPECT_EQ(h.entered_on, "displacement_fw_t");
    EXPECT_NEAR(h.entry_value, 45000.0, 1e-9);
    EXPECT_NEAR(h.displacement_t, W, 1e-9);
    EXPECT_NEAR(*h.volume_m3, 45000.0, 1e-9);
    // Both figures are kept: the MCTC as printed, 634.1, and the one corrected for the water,
    // 634.1 x 1.010 = 640.44.
    EXPECT_NEAR(*h.mctc_table_tm_per_cm, 634.1, 1e-9);
    EXPECT_NEAR(*h.mctc_tm_per_cm, 634.1 * 1.010, 1e-9);
    // The TPC is corrected from salt water even though displacement and MCTC come from fresh
    // columns: 51.0 x 1.010 / 1.025 = 50.25.
    EXPECT_NEAR(*h.tpc_t_per_cm, 51.0 * 1.010 / 1.025, 1e-9);
    EXPECT_NEAR(*h.km_m, 10.9, 1e-12);  // kmt_m serves km_m
    // LCB given aft of midships: LBP/2 minus the figure.
    EXPECT_NEAR(*h.lcb_foap_m, 92.5 - 1.2, 1e-9);
    EXPECT_NEAR(*h.lcf_foap_m, 92.5 - 4.5, 1e-9);
    ASSERT_EQ(h.conversion.size(), 1u);
    EXPECT_EQ(h.conversion[0]["label"], "Volume V = W / rho");
    EXPECT_EQ(h.conversion[0]["expression"], "45450.0 / 1.010");
    EXPECT_EQ(h.conversion[0]["result"], "45000.0 m3, entered in the fresh water displacement column (V x 1.000)");
    EXPECT_EQ(h.read_record()["conversion"], h.conversion);
}

TEST_F(ShipTest, DockWaterOnSaltColumnsEntersOnTheSaltEquivalent)
{
    Ship ship("A", std::nullopt, store());
    const double W = 20000.0;
    Hydrostatics h = ship.at_displacement(W, Water(1.010));
    // The table is entered on the weight she would have in salt water at the same volume, 20000 x
    // 1.025 / 1.010 = 20297.0 t; the displacement reported stays at the 20000 t asked for.
    EXPECT_NEAR(h.entry_value, W / (1.010 / 1.025), 1e-9);
    EXPECT_NEAR(h.displacement_t, W, 1e-9);
    ASSERT_EQ(h.conversion.size(), 1u);
    EXPECT_EQ(h.conversion[0]["label"], "Salt water equivalent = W / rho x 1.025");
    EXPECT_EQ(h.conversion[0]["expression"], "20000.0 / 1.010 x 1.025");
    EXPECT_EQ(h.conversion[0]["result"], "20297.0 t");
    EXPECT_NEAR(*h.mctc_tm_per_cm, *h.mctc_table_tm_per_cm * 1.010 / 1.025, 1e-9);
    // The printed TPC is fetched from the same lookup, so the check isolates the density factor
    // from the interpolation.
    const auto tpc_sw = h.lookup.get("tpc_sw_t_per_cm", true);
    EXPECT_NEAR(*h.tpc_t_per_cm, *tpc_sw * 1.010 / 1.025, 1e-9);
}

TEST_F(ShipTest, FreshWaterOnSaltColumnsHasNoConversionLine)
{
    Ship ship("A", std::nullopt, store());
    Hydrostatics h = ship.at_displacement(20000.0, Water(1.0));
    EXPECT_NEAR(h.entry_value, 20000.0 / (1.0 / 1.025), 1e-9);
    // An empty conversion does not mean an unscaled entry: the table was still entered on 20000 x
    // 1.025 = 20500 t.
    EXPECT_TRUE(h.conversion.empty());
    EXPECT_EQ(h.read_record()["water"], "fresh water (RD 1.000)");
}

TEST_F(ShipTest, LcbAftOfMidshipsNeedsAnLbp)
{
    Ship sheet("dududeraz", std::nullopt, store());
    EXPECT_FALSE(sheet.lbp_m().has_value());
    // This book prints the LCB from midships, and moving it to the other origin takes half the
    // LBP. Without an LBP it stays empty, while the LCF, printed from that origin already, is
    // still read.
    EXPECT_FALSE(sheet.at_draught(3.0, Water(1.025)).lcb_foap_m.has_value());
    EXPECT_NEAR(*sheet.at_draught(3.0, Water(1.025)).lcf_foap_m, 30.0, 1e-12);

    Ship with_lbp("dududeraz", 60.0, store());
    // Half of 60 m less the printed 0.50 m aft gives 29.5 m.
    EXPECT_NEAR(*with_lbp.at_draught(3.0, Water(1.025)).lcb_foap_m, 29.5, 1e-12);
}

TEST_F(ShipTest, ABlankDisplacementInTheBookRefusesIt)
{
    // The blank is in the middle row, at 3.50 m. The message calls it row 3 because the heading
    // line counts as row 1.
    books.dir.write("dududeraz_hydrostatics.csv",
                    "draught_m,displacement_sw_t,mctc_sw_tm_per_cm,lcb_aft_of_midships_m,lcf_foap_m\n"
                    "3.00,2000,20.0,0.50,30.00\n3.50,,21.0,0.40,29.80\n4.00,2700,22.0,0.30,29.60\n");
    const TableStore damaged(books.dir.path());
    // The refusal comes from building the Ship, before any draught is asked for, so a gap can
    // never be interpolated across.
    EXPECT_THROW_MESSAGE(Ship("dududeraz", 60.0, &damaged), TableError,
                         "dududeraz_hydrostatics: row 3, displacement_sw_t is blank, where the book prints a figure; "
                         "the table is refused");
}

TEST_F(ShipTest, EntriesOutsideTheTableAreRefused)
{
    Ship ship("A", std::nullopt, store());
    // There is no extrapolation or clamping to the nearest row, whether the table is entered on
    // draught or on displacement.
    EXPECT_THROW(ship.at_draught(12.0, Water(1.025)), OutOfRangeError);
    EXPECT_THROW(ship.at_displacement(-5.0, Water(1.025)), OutOfRangeError);
}

// ---------------------------------------------------------------------------
// Weights and moments

Weight make(const std::string& name, double w, std::optional<double> lcg, std::optional<double> kg = {},
            const std::string& group = "weights")
{
    // Fields not set here keep the defaults of Weight; tests that need a free surface or a stated
    // moment set it on the result. A negative weight stands for one taken off.
    Weight weight;
    weight.name = name;
    weight.w_t = w;
    weight.lcg_foap_m = lcg;
    weight.kg_m = kg;
    weight.group = group;
    return weight;
}

TEST(Weights, AStatedMomentStandsInForTheLever)
{
    Weight w = make("cargo", 100.0, std::nullopt);
    // With a moment but no lever, the lever is worked back: 500 / 100 = 5.0 m.
    w.longitudinal_moment_tm = 500.0;
    EXPECT_TRUE(w.has_lever());
    EXPECT_DOUBLE_EQ(*w.lever(), 5.0);
    EXPECT_DOUBLE_EQ(*w.long_moment_tm(), 500.0);

    // A zero weight with a moment is a pure shift: the lever would need a division by zero and
    // stays empty, but the moment must still count.
    Weight nil = make("shift", 0.0, std::nullopt);
    nil.longitudinal_moment_tm = 250.0;
    EXPECT_FALSE(nil.lever().has_value());
    EXPECT_DOUBLE_EQ(*nil.long_moment_tm(), 250.0);

    Weight none = make("x", 10.0, std::nullopt);
    EXPECT_FALSE(none.has_lever());
    EXPECT_FALSE(none.long_moment_tm().has_value());

    const Json row = w.row();
    EXPECT_EQ(row.size(), 12u);
    // The row shows the lever worked from the moment, although the field itself was never set; the
    // unknown KG keeps its key with a null.
    EXPECT_EQ(row["lcg_foap_m"], 5.0);
    EXPECT_EQ(row["kg_m"], nullptr);
    EXPECT_EQ(row.begin().key(), "name");
}

TEST(Moments, TotalsAndCentres)
{
    Moments m;
    m.add(make("initial", 1000.0, 50.0, 6.0, "initial"), make("cargo", 200.0, 80.0, 4.0, "cargo"));
    // Burnt fuel goes in as a negative weight, so it takes its moment out too: -100 x 20 = -2000 t
    // m.
    m.add(make("fuel", -100.0, 20.0, 1.0, "consumption"));
    m.items[1].fsm_tm = 60.0;
    m.extra_fsm_tm = 50.0;
    EXPECT_EQ(m.size(), 3u);
    EXPECT_DOUBLE_EQ(m.weight_t(), 1100.0);
    EXPECT_DOUBLE_EQ(*m.longitudinal_moment_tm(), 50000.0 + 16000.0 - 2000.0);
    EXPECT_DOUBLE_EQ(*m.lcg_foap_m(), 64000.0 / 1100.0);
    EXPECT_DOUBLE_EQ(*m.kg_solid_m(), (6000.0 + 800.0 - 100.0) / 1100.0);
    // The free surface of the items and the extra figure add up: 60 + 50 = 110 t m, and over 1100
    // t that raises the effective KG by 0.1 m.
    EXPECT_DOUBLE_EQ(m.fsm_tm(), 110.0);
    EXPECT_DOUBLE_EQ(*m.fsc_m(), 0.1);
    EXPECT_DOUBLE_EQ(*m.kg_effective_m(), *m.kg_solid_m() + 0.1);

    const Json subtotals = m.subtotals_by_group();
    ASSERT_EQ(subtotals.size(), 3u);
    EXPECT_EQ(subtotals[1]["group"], "cargo");
    // Subtotals run on from group to group: the cargo line holds initial plus cargo, 1000 + 200 =
    // 1200 t, with its centre at 66000 / 1200 = 55.0 m.
    EXPECT_DOUBLE_EQ(subtotals[1]["displacement_t"].get<double>(), 1200.0);
    EXPECT_DOUBLE_EQ(subtotals[1]["lcg_foap_m"].get<double>(), 66000.0 / 1200.0);

    const Json totals = m.totals();
    std::vector<std::string> keys;
    for (const auto& [key, value] : totals.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"weight_t", "longitudinal_moment_tm", "vertical_moment_tm", "fsm_tm",
                                              "lcg_foap_m", "kg_solid_m", "fsc_m", "kg_effective_m"}));
}

TEST(Moments, AWeightWithoutALeverStopsTheMomentButNotTheSum)
{
    Moments m;
    // Only "b" lacks a lever. A total that left it out would look plausible and be wrong, so the
    // whole moment is withheld while the weights still sum.
    m.add(make("a", 100.0, 10.0, std::nullopt, "first"), make("b", 50.0, std::nullopt, std::nullopt, "second"),
          make("c", 20.0, 30.0, std::nullopt, "third"));
    EXPECT_DOUBLE_EQ(m.weight_t(), 170.0);
    EXPECT_FALSE(m.lcg_known());
    EXPECT_FALSE(m.longitudinal_moment_tm().has_value());
    EXPECT_FALSE(m.lcg_foap_m().has_value());
    EXPECT_FALSE(m.kg_solid_m().has_value());
    EXPECT_FALSE(m.kg_effective_m().has_value());
    const Json subtotals = m.subtotals_by_group();
    EXPECT_DOUBLE_EQ(subtotals[0]["lcg_foap_m"].get<double>(), 10.0);
    EXPECT_TRUE(subtotals[1]["lcg_foap_m"].is_null());
    // "c" has a lever of its own, but its line includes "b", so the centre stays unknown from
    // there on.
    EXPECT_TRUE(subtotals[2]["lcg_foap_m"].is_null());
    EXPECT_DOUBLE_EQ(subtotals[2]["displacement_t"].get<double>(), 170.0);
}

TEST(Moments, EmptyAndZeroTotals)
{
    Moments empty;
    EXPECT_DOUBLE_EQ(empty.weight_t(), 0.0);
    // With no items there is none that lacks a lever, yet the centre must not be reported as
    // known.
    EXPECT_FALSE(empty.lcg_known());
    EXPECT_FALSE(empty.kg_known());
    EXPECT_FALSE(empty.lcg_foap_m().has_value());
    EXPECT_FALSE(empty.fsc_m().has_value());
    EXPECT_TRUE(empty.subtotals_by_group().empty());

    Moments balanced;
    // The weights cancel but the moments do not: 1000 - 2000 = -1000 t m. The moment is therefore
    // still given when the centre cannot be.
    balanced.add(make("on", 100.0, 10.0), make("off", -100.0, 20.0));
    EXPECT_DOUBLE_EQ(*balanced.longitudinal_moment_tm(), -1000.0);
    EXPECT_FALSE(balanced.lcg_foap_m().has_value());  // no division by a zero total
    EXPECT_TRUE(balanced.subtotals_by_group()[0]["lcg_foap_m"].is_null());
}

TEST_F(ShipTest, LoadingConditionCentres)
{
    Ship ship("A", std::nullopt, store());
    LoadingCondition c;
    c.displacement_t = 21789.0;
    c.lcg_foap_m = 67.618;
    c.kg_solid_m = 7.5;
    c.fsm_tm = 2178.9;
    // This displacement is the printed row at 10.00 m, so KM 8.36, LCB 68.71 and MCTC 220.0 are
    // read without interpolation.
    c.hydrostatics = ship.at_displacement(21789.0, Water(1.025));
    EXPECT_DOUBLE_EQ(*c.fsc_m(), 0.1);
    EXPECT_DOUBLE_EQ(*c.kg_effective_m(), 7.6);
    EXPECT_NEAR(*c.gm_solid_m(), 8.36 - 7.5, 1e-12);
    EXPECT_NEAR(*c.gm_effective_m(), 8.36 - 7.6, 1e-12);
    EXPECT_NEAR(*c.bg_m(), 68.71 - 67.618, 1e-9);
    // Trim is displacement x BG / MCTC: 21789 x 1.092 / 220 = 108.15 cm.
    EXPECT_NEAR(*c.trim_from_centres_cm(), 21789.0 * (68.71 - 67.618) / 220.0, 1e-6);

    // With nothing filled in, the derived figures come out empty rather than as a zero that could
    // pass for a result.
    LoadingCondition bare;
    EXPECT_FALSE(bare.fsc_m().has_value());
    EXPECT_FALSE(bare.km_m().has_value());
    EXPECT_FALSE(bare.bg_m().has_value());
    EXPECT_FALSE(bare.trim_from_centres_cm().has_value());
}

// ---------------------------------------------------------------------------
// Given readers

TEST(GivenReaders, TextsOfARowInNameOrder)
{
    // The readers over a row of the table take its names in the row's order;
    // a text reader passes over what is not a text.
    EXPECT_EQ(given::texts(Json{{"book", "B"}, {"ship", 3}}, figures::ship), (std::vector<std::string>{"B"}));
    // The book stands first in the JSON, but the row lists ship before book, so "A" leads.
    EXPECT_EQ(given::texts(Json{{"book", "B"}, {"ship", "A"}}, figures::ship), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(given::joined_text(Json{{"ship", "Ship B"}}, figures::ship), "ship b");
    // NaN is treated as no figure, so it cannot spread through later arithmetic.
    EXPECT_FALSE(given::num(Json{{"x", std::nan("")}}, figures::lbp).has_value());
}

TEST(GivenReaders, StatedValuesAreTruthy)
{
    // An empty text is not stated, though a text is never an empty JSON value.
    for (const Json& stated : {Json(true), Json(1), Json(-0.5), Json("B"), Json::array({0}), Json{{"a", 1}}}) {
        // An array or object counts by whether it holds anything, not by what it holds, so [0] is
        // stated although 0 is not.
        EXPECT_TRUE(given::truthy(stated)) << stated.dump();
    }
    // A zero counts as not stated, so a caller for whom zero is a real answer, such as a trim or a
    // list, cannot tell it from a missing value with truthy.
    for (const Json& unstated : {Json(), Json(false), Json(0), Json(0.0), Json(""), Json::array(), Json::object()}) {
        EXPECT_FALSE(given::truthy(unstated)) << unstated.dump();
    }
}

TEST(GivenReaders, TextForms)
{
    EXPECT_EQ(given::text_of("A"), "A");
    // A real number keeps its decimal point and an integer gains none, so the two stay
    // distinguishable as text.
    EXPECT_EQ(given::text_of(13.0), "13.0");
    EXPECT_EQ(given::text_of(14000), "14000");
    EXPECT_EQ(given::text_of(true), "true");
    // Null becomes an empty text, where a JSON dump would write the word null.
    EXPECT_EQ(given::text_of(nullptr), "");
    EXPECT_EQ(given::text_of(Json::array({1, "a"})), R"([1,"a"])");
    EXPECT_EQ(given::trimmed("  a b \t"), "a b");
    EXPECT_EQ(given::lower("Fresh WATER"), "fresh water");
    EXPECT_EQ(given::words("  fresh  water "), (std::vector<std::string>{"fresh", "water"}));
    // This is a plain substring test, so "aft" is found inside "after"; whole words need words()
    // instead.
    EXPECT_TRUE(given::contains("after peak", "aft"));
}

}  // namespace
