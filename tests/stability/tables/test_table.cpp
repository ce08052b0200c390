// Reading printed tables: interpolation, the examiner's rounding, derived
// water columns, blanks, errata and every working line and message.

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/tables/table.h"
#include "support/support.h"

#include <cmath>
#include <string>
#include <vector>

using namespace stability;

namespace {

// The default name T is what appears at the head of the expected messages. A test that needs known
// misprints passes a real table name instead, since errata are chosen by that name.
std::shared_ptr<const Table> csv(const std::string& text, const std::string& name = "T")
{
    return Table::from_csv_text(text, name);
}

// Flattens a lookup's working into plain strings, so that a failed comparison prints the lines
// themselves.
std::vector<std::string> step_texts(const Lookup& lookup)
{
    std::vector<std::string> out;
    for (const auto& step : lookup.steps) {
        out.push_back(step.text());
    }
    return out;
}

// The table of the worked example: draught printed to 2 decimals (3 by the
// forced rule) and TPC to 2.
const char* const kTpcTable = "draught_m,tpc_sw_t_per_cm\n9.90,30.11\n10.00,30.20\n";

}  // namespace

TEST(RoundHalfUp, RoundsTheShortestDecimalFormHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // Several values have no exact binary form and are stored slightly low: 1.005 is held as
    // 1.00499..., which rounding in binary would turn into 1.00. The function must also lift a
    // figure that arithmetic left just under a half, as with 30.154999999999998, which gives
    // 30.16. Negative halves move away from zero, so -2.5 gives -3.
    const Case cases[] = {
        {2.675, 2, 2.68},     {1.005, 2, 1.01},   {-2.5, 0, -3.0},    {0.4999999995, 0, 1.0},
        {30.154999999999998, 2, 30.16},           {2.5, 0, 3.0},      {-1.005, 2, -1.01},
        {0.0, 3, 0.0},        {123.4567, 3, 123.457}, {9.95, 1, 10.0}, {1234567.5, 0, 1234568.0},
        {1e-12, 3, 0.0},      {7576.0, 0, 7576.0},  {0.125, 2, 0.13},  {1.23456789e20, 2, 1.23456789e20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_half_up(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    }
    // An absent value stays absent, so a blank cell can pass through the rounding without a
    // separate test.
    EXPECT_EQ(round_half_up(std::optional<double>{}, 2), std::nullopt);
    // Tested with isnan because a NaN never compares equal, not even to itself.
    EXPECT_TRUE(std::isnan(round_half_up(std::nan(""), 2)));
    EXPECT_EQ(round_half_up(INFINITY, 2), INFINITY);
    // The result is negative zero. The sign bit has to be tested, since -0.0 and 0.0 compare
    // equal.
    EXPECT_TRUE(std::signbit(round_half_up(-0.0001, 2)));
}

TEST(SameValue, AllowsOnePartInAThousandMillion)
{
    // The cases fit a margin of 1e-9 times the figure, but never less than 1e-9. At 20000 the
    // margin is 2e-5, so 1.5e-5 passes and 1e-4 does not. At 0.5 it stays 1e-9, so 2e-9 is too
    // much. Without the lower limit nothing but zero itself could match zero.
    EXPECT_TRUE(same_value(9.9, 9.9 + 5e-10));
    EXPECT_TRUE(same_value(20000.0, 20000.0 + 1.5e-5));
    EXPECT_FALSE(same_value(20000.0, 20000.0 + 1e-4));
    EXPECT_FALSE(same_value(9.9, 9.9 + 2e-8));
    EXPECT_FALSE(same_value(0.5, 0.5 + 2e-9));
    EXPECT_TRUE(same_value(0.0, 1e-9));
}

TEST(TableLookup, WorkedExampleGivesEveryLineExactly)
{
    auto table = csv(kTpcTable);
    Lookup lookup = table->interpolate("draught_m", 9.95, {"tpc_sw_t_per_cm"});
    // The wording, spacing and number of decimals are all fixed here, so any change to how working
    // is printed shows up in this test first. The draught is written to three decimals although
    // the file prints two, and the result is given both before and after rounding.
    const std::vector<std::string> expected = {
        "Enter T on draught_m = 9.950",
        "Bracketing rows (by draught_m)",
        "  lower: draught_m 9.900  tpc_sw_t_per_cm 30.11",
        "  upper: draught_m 10.000  tpc_sw_t_per_cm 30.20",
        "Fraction f = (value - lower) / (upper - lower)  (9.950 - 9.900) / (10.000 - 9.900) = 0.050 / 0.100  = "
        "0.500000   (1 - f = 0.500000 from the upper row)",
        "  tpc_sw_t_per_cm  30.11 + f x (30.20 - 30.11) = 30.11 + 0.04500  = 30.15500 -> 30.16",
    };
    EXPECT_EQ(step_texts(lookup), expected);
    EXPECT_EQ(lookup.working(), expected[0] + "\n" + expected[1] + "\n" + expected[2] + "\n" + expected[3] + "\n" +
                                    expected[4] + "\n" + expected[5]);
    // The second argument asks for the unrounded value. It is compared exactly, which pins the
    // order of the arithmetic as well: lower + f x (upper - lower) gives this double, one step
    // below 30.155.
    EXPECT_EQ(lookup.get("tpc_sw_t_per_cm", true), 30.154999999999998);
    EXPECT_EQ(lookup.get("tpc_sw_t_per_cm"), 30.16);
    EXPECT_EQ(lookup["tpc_sw_t_per_cm"], 30.16);
    // Only approximate, because 0.05 / 0.10 worked from binary draughts need not come out at
    // exactly one half.
    EXPECT_NEAR(lookup.fraction, 0.5, 1e-12);
    EXPECT_NEAR(lookup.fraction_from_upper(), 0.5, 1e-12);
    EXPECT_FALSE(lookup.on_printed_row);
    EXPECT_EQ(lookup.entry_column, "draught_m");
    EXPECT_EQ(lookup.columns, std::vector<std::string>{"tpc_sw_t_per_cm"});
    EXPECT_EQ(lookup.decimals.at("draught_m"), 3);
    EXPECT_EQ(lookup.decimals.at("tpc_sw_t_per_cm"), 2);
    // The difference is upper less lower, 30.20 - 30.11 = 0.09. The increment is that difference
    // times the fraction, 0.5 x 0.09 = 0.045.
    EXPECT_NEAR(*lookup.difference("tpc_sw_t_per_cm"), 0.09, 1e-12);
    EXPECT_NEAR(*lookup.increment("tpc_sw_t_per_cm"), 0.045, 1e-12);
    EXPECT_EQ(cell_number(*lookup.lower.find("draught_m")), 9.9);
    EXPECT_EQ(cell_number(*lookup.upper.find("draught_m")), 10.0);
    EXPECT_TRUE(lookup.warnings.empty());
    EXPECT_EQ(lookup.values().at("tpc_sw_t_per_cm"), 30.16);
    // The lookup holds the same table object, not a copy, when the table is already owned by a
    // shared pointer.
    EXPECT_EQ(lookup.source, table);
    EXPECT_EQ(lookup.text(), lookup.working());
}

TEST(TableLookup, DockWaterColumnIsFormedFromTheRoundedBase)
{
    auto table = csv(kTpcTable);
    // The fourth argument is the relative density of the dock water. Only the derived column is
    // asked for, but it needs the salt-water column as its base.
    Lookup lookup = table->interpolate("draught_m", 9.95, {"tpc_dw_t_per_cm"}, 1.010);
    ASSERT_FALSE(lookup.steps.empty());
    EXPECT_EQ(lookup.steps.back().text(),
              "  tpc_dw_t_per_cm = tpc_sw_t_per_cm x water_rd / 1.025  30.16 x 1.010 / 1.025  = 29.7186 -> 29.72");
    // Five lines lead up to the fraction and one gives the derived column. The base column gets no
    // line of its own, because it was not asked for.
    EXPECT_EQ(lookup.steps.size(), 6u);
    EXPECT_EQ(lookup.get("tpc_dw_t_per_cm"), 29.72);
    // The two readings start from different bases. The rounded one uses 30.16, giving 29.7186, as
    // someone working by hand would; the unrounded one uses 30.155, giving 29.7137. Here both
    // round to 29.72, but they need not agree.
    EXPECT_EQ(fixed(*lookup.get("tpc_dw_t_per_cm", true), 4), "29.7137");
    EXPECT_EQ(lookup.decimals.at("tpc_dw_t_per_cm"), 2);
    EXPECT_EQ(lookup.water_rd, 1.010);
    // The fresh-water column needs no density and is always worked.
    EXPECT_TRUE(lookup.contains("tpc_fw_t_per_cm"));
    // The fresh-water figure also starts from the rounded base: 30.16 / 1.025 = 29.4244, so 29.42.
    EXPECT_EQ(lookup.get("tpc_fw_t_per_cm"), round_half_up(30.16 / 1.025, 2));
}

TEST(TableLookup, PrintedRowIsReadDirect)
{
    auto table = csv("draught_m,tpc_sw_t_per_cm,mctc_sw_tm_per_cm\n9.90,30.11,\n10.00,30.20,190.5\n");
    // The second entry is 4e-10 above the printed draught, within the margin of same_value, so it
    // must be read as the printed row and not interpolated by a tiny fraction.
    for (double entry : {9.9, 9.9 + 4e-10}) {
        Lookup lookup = table->interpolate("draught_m", entry);
        const std::vector<std::string> expected = {
            "Enter T on draught_m = 9.900",
            "draught_m = 9.900 is a printed row; read direct, no interpolation",
            "  tpc_sw_t_per_cm  30.11",
            "  mctc_sw_tm_per_cm  -",
        };
        EXPECT_EQ(step_texts(lookup), expected);
        EXPECT_TRUE(lookup.on_printed_row);
        EXPECT_EQ(lookup.fraction, 0.0);
        // On a printed row both brackets are that row and the fraction is 0, so increments come to
        // 0 with no special handling by the caller.
        EXPECT_EQ(lookup.lower, lookup.upper);
        EXPECT_EQ(lookup.get("mctc_sw_tm_per_cm"), std::nullopt);
        EXPECT_EQ(lookup.get("mctc_sw_tm_per_cm", true), std::nullopt);
        EXPECT_EQ(lookup.increment("tpc_sw_t_per_cm"), 0.0);
        // The blank moment column is shown as a dash but raises no warning, because no columns
        // were asked for by name.
        EXPECT_TRUE(lookup.warnings.empty());
    }
}

TEST(TableLookup, DescendingTableGivesTheSameLookup)
{
    auto ascending = csv(kTpcTable);
    auto descending = csv("draught_m,tpc_sw_t_per_cm\n10.00,30.20\n9.90,30.11\n");
    // At 9.93 the fraction is 0.3. A lookup that took its lower row from the file order would
    // start at 10.00 in the second table and arrive at 0.7, with different working lines.
    Lookup a = ascending->interpolate("draught_m", 9.93, {"tpc_sw_t_per_cm"});
    Lookup d = descending->interpolate("draught_m", 9.93, {"tpc_sw_t_per_cm"});
    EXPECT_EQ(step_texts(a), step_texts(d));
    // Exact equality is fair here, since the same figures go through the same arithmetic once the
    // rows are put in order of value.
    EXPECT_EQ(a.fraction, d.fraction);
    EXPECT_EQ(cell_number(*d.lower.find("draught_m")), 9.9);
    EXPECT_EQ(a.get("tpc_sw_t_per_cm", true), d.get("tpc_sw_t_per_cm", true));
}

TEST(TableLookup, NegativeIncrementIsWrittenWithAMinus)
{
    auto table = csv("draught_m,km_m\n9.90,8.512\n10.00,8.498\n");
    // A quarter of the way up: 0.25 x (8.498 - 8.512) = -0.0035, giving 8.5085. The sum is written
    // with a minus sign, not as "+ -0.003500", and the half rounds away from zero to 8.509.
    Lookup lookup = table->interpolate("draught_m", 9.925, {"km_m"});
    EXPECT_EQ(lookup.steps.back().text(),
              "  km_m  8.512 + f x (8.498 - 8.512) = 8.512 - 0.003500  = 8.508500 -> 8.509");
}

TEST(TableLookup, BlankCellsGiveNoValueAndWarnOnlyWhenRequested)
{
    auto table = csv("draught_m,tpc_sw_t_per_cm,km_m\n9.90,30.11,8.51\n10.00,,8.49\n");
    // One bracketing cell of the first column is blank, and a value cannot be formed from the
    // other alone. That column gives no value and a warning, while km_m is worked as usual.
    Lookup asked = table->interpolate("draught_m", 9.95, {"tpc_sw_t_per_cm", "km_m"});
    EXPECT_EQ(asked.get("tpc_sw_t_per_cm"), std::nullopt);
    EXPECT_EQ(asked.get("tpc_sw_t_per_cm", true), std::nullopt);
    EXPECT_EQ(asked.difference("tpc_sw_t_per_cm"), std::nullopt);
    EXPECT_EQ(asked.warnings,
              std::vector<std::string>{"T: tpc_sw_t_per_cm is blank in a bracketing row; no value can be interpolated"});
    const auto lines = step_texts(asked);
    EXPECT_EQ(lines[2], "  lower: draught_m 9.900  tpc_sw_t_per_cm 30.11  km_m 8.51");
    EXPECT_EQ(lines[3], "  upper: draught_m 10.000  tpc_sw_t_per_cm -  km_m 8.49");
    EXPECT_EQ(lines[5], "  tpc_sw_t_per_cm: blank in a bracketing row  -");
    EXPECT_EQ(lines[6], "  km_m  8.51 + f x (8.49 - 8.51) = 8.51 - 0.01000  = 8.50000 -> 8.50");
    // Warnings come after all the working lines, and so are last when the steps are shown.
    EXPECT_EQ(lines.back(),
              "WARNING: T: tpc_sw_t_per_cm is blank in a bracketing row; no value can be interpolated");

    // The same rows without the blank column among those asked for: no warning and no extra line,
    // though reading that column from the lookup still gives nothing.
    Lookup other = table->interpolate("draught_m", 9.95, {"km_m"});
    EXPECT_TRUE(other.warnings.empty());
    EXPECT_EQ(other.get("tpc_sw_t_per_cm"), std::nullopt);
    EXPECT_EQ(other.steps.size(), 6u);
}

TEST(TableLookup, DerivedColumnOfABlankBaseIsNothingWithAWarning)
{
    auto table = csv("draught_m,tpc_sw_t_per_cm\n9.90,30.11\n10.00,\n");
    Lookup lookup = table->interpolate("draught_m", 9.95, {"tpc_dw_t_per_cm"}, 1.010);
    EXPECT_EQ(lookup.get("tpc_dw_t_per_cm"), std::nullopt);
    // The warning names the column that was asked for, not the salt-water column whose cell is
    // blank.
    EXPECT_EQ(lookup.warnings,
              std::vector<std::string>{"T: tpc_dw_t_per_cm is blank in a bracketing row; no value can be interpolated"});
    // Guards against a blank being carried into the arithmetic as a NaN and printed, or shown with
    // a rounding arrow as if there were a result.
    for (const auto& line : step_texts(lookup)) {
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("->"), std::string::npos) << line;
    }
}

TEST(TableLookup, EnteringByWayOfTheVolumeWritesTheConversion)
{
    auto table = csv("draught_m,displacement_sw_t,tpc_sw_t_per_cm\n9.90,20500,30.11\n10.00,20700,30.20\n");
    // The entry is converted to the printed column in two steps: 20300 / 1.010 = 20099.01 m3, then
    // x 1.025 = 20601.49 t. Each bracketing row is converted the other way, so 20500 t in salt
    // water becomes 20500 / 1.025 x 1.010 = 20200 t in the dock.
    Lookup lookup = table->interpolate("displacement_dock_water_t", 20300.0, {"draught_m"}, 1.010);
    const auto lines = step_texts(lookup);
    // Asserted because the lines are indexed up to 7 below.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Volume V = W / rho  20300 / 1.010  = 20099.01 m3");
    EXPECT_EQ(lines[1], "Salt water displacement = V x 1.025  20099.01 x 1.025  = 20601.49 t");
    EXPECT_EQ(lines[2],
              "Enter T on displacement_sw_t = 20601.5  (the displacement_dock_water_t column of each row is "
              "volume_m3 x water_rd)");
    EXPECT_EQ(lines[3], "Bracketing rows (by displacement_dock_water_t)");
    EXPECT_EQ(lines[4],
              "  lower: draught_m 9.900  displacement_sw_t 20500  tpc_sw_t_per_cm 30.11  displacement_dock_water_t "
              "20200");
    EXPECT_EQ(lines[5],
              "  upper: draught_m 10.000  displacement_sw_t 20700  tpc_sw_t_per_cm 30.20  displacement_dock_water_t "
              "20397");
    // The line shows rounded figures, but the fraction is worked from the full ones. The upper row
    // is 20397.07 t, so f is 100 / 197.07 = 0.507426; dividing the printed 100 by 197 would give
    // 0.507614.
    EXPECT_EQ(lines[6],
              "Fraction f = (value - lower) / (upper - lower)  (20300 - 20200) / (20397 - 20200) = 100 / 197  = "
              "0.507426   (1 - f = 0.492574 from the upper row)");
    EXPECT_EQ(lines[7], "  draught_m  9.900 + f x (10.000 - 9.900) = 9.900 + 0.050743  = 9.950743 -> 9.951");

    // The chain records the entry at each stage, in the order worked: the figure given, the
    // volume, and the salt-water displacement.
    EXPECT_EQ(lookup.entry_chain.size(), 3u);
    EXPECT_EQ(lookup.entry_chain.items()[0].first, "displacement_dock_water_t");
    EXPECT_EQ(lookup.entry_chain.items()[1].first, "volume_m3");
    EXPECT_EQ(lookup.entry_chain.items()[2].first, "displacement_sw_t");
    EXPECT_NEAR(lookup.entry_chain.at("volume_m3"), 20300.0 / 1.01, 1e-9);
    // A derived entry column's rounded value is the entry value itself, rounded.
    EXPECT_EQ(lookup.get("displacement_dock_water_t"), 20300.0);
    EXPECT_EQ(lookup.get("volume_m3"), round_half_up(*lookup.get("volume_m3", true), 0));
    EXPECT_NEAR(*lookup.get("displacement_sw_t", true), 20300.0 / 1.01 * 1.025, 1e-6);
}

TEST(TableLookup, EnteringOnTheVolumeOrAConvertedColumn)
{
    auto table = csv("draught_m,displacement_sw_t,tpc_sw_t_per_cm\n9.90,20500,30.11\n10.00,20700,30.20\n");
    // Entering on the volume needs a single conversion and no density: 20100 x 1.025 = 20602.5 t.
    Lookup volume = table->interpolate("volume_m3", 20100.0, {"draught_m"});
    EXPECT_EQ(volume.steps[0].text(), "Salt water displacement = V x 1.025  20100 x 1.025  = 20602.50 t");
    EXPECT_EQ(volume.steps[1].text(),
              "Enter T on displacement_sw_t = 20602.5  (the volume_m3 column of each row is displacement_sw_t / 1.025)");

    // A fresh-water figure is converted back to the printed salt-water column before the rows are
    // searched: 29.40 x 1.025 = 30.135, which lies between 30.11 and 30.20.
    Lookup tpc = table->interpolate("tpc_fw_t_per_cm", 29.40, {"draught_m"});
    EXPECT_EQ(tpc.steps[0].text(), "tpc_sw_t_per_cm = tpc_fw_t_per_cm converted back to salt water  30.1350");
    EXPECT_EQ(tpc.steps[1].text(),
              "Enter T on tpc_sw_t_per_cm = 30.135  (the tpc_fw_t_per_cm column of each row is tpc_sw_t_per_cm x "
              "1.000 / 1.025)");
    EXPECT_EQ(tpc.get("tpc_fw_t_per_cm"), 29.4);
}

TEST(TableLookup, DraughtPrintedWithTwoDecimalsIsPrintedToThree)
{
    auto table = csv(kTpcTable);
    // The file prints 9.90 and 10.00, but a draught is given three decimals whatever the file
    // shows.
    EXPECT_EQ(table->decimals().at("draught_m"), 3);
    EXPECT_EQ(table->decimals_of("draught_m"), 3);
    // Answered for a name this table does not print, so the number of decimals can be asked for
    // before the column is known to be there.
    EXPECT_EQ(table->decimals_of("tmd_m"), 3);
    // A derived column takes the decimals of the column it is worked from.
    EXPECT_EQ(table->decimals_of("tpc_dw_t_per_cm"), 2);
    EXPECT_EQ(table->format("draught_m", Cell{9.9}), "9.900");
}

TEST(TableLookup, RefusesEntriesItCannotMake)
{
    auto table = csv(kTpcTable);
    // There is no extrapolation: an entry beyond the last printed row is refused, and the message
    // gives the range so the user can see where the book ends.
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", 10.5), OutOfRangeError,
                         "T: draught_m = 10.500 is outside the printed range 9.900 to 10.000; this book stops there "
                         "and the solver does not extrapolate");
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", std::optional<double>{}), TableError,
                         "T: cannot enter on draught_m = (no value)");
    // The message keeps the column name as the caller wrote it, and puts text values in quotes to
    // tell them from figures.
    EXPECT_THROW_MESSAGE(table->interpolate("Draught", Json("deep")), TableError,
                         "T: cannot enter on Draught = 'deep'");
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", Json(nullptr)), TableError,
                         "T: cannot enter on draught_m = (no value)");
    // NaN and the infinities are turned away as unusable entries, before they could be reported as
    // merely outside the printed range.
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", std::nan("")), TableError,
                         "T: cannot enter on draught_m = nan");
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", -INFINITY), TableError,
                         "T: cannot enter on draught_m = -inf");
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", 9.95, {}, 0.9), TableError,
                         "T: water_rd 0.9 is not a relative density");
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", 9.95, {}, 1.1), TableError,
                         "T: water_rd 1.1 is not a relative density");
    // NaN needs a test of its own kind: every ordering comparison with it is false, so a check
    // that only looked for values below or above the limits would let it through.
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", 9.95, {}, std::nan("")), TableError,
                         "T: water_rd nan is not a relative density");
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", 9.95, {"kg_m"}), ColumnNotFoundError,
                         "T: lookup has no column 'kg_m'");
    // Asking for a dock-water column by name without a density is an error, while a lookup that
    // does not name one simply leaves it out.
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", 9.95, {"tpc_dw_t_per_cm"}), MissingDensityError,
                         "T: tpc_dw_t_per_cm needs water_rd, which this lookup was not given");
    // The message lists what could have been asked for, with printed columns apart from derivable
    // ones. Only TPC conversions appear, as TPC is the one printed column here that has them.
    EXPECT_THROW_MESSAGE(table->interpolate("kg_m", 9.95), ColumnNotFoundError,
                         "T has no column 'kg_m'; printed columns are draught_m, tpc_sw_t_per_cm and derivable "
                         "columns are tpc_dw_t_per_cm, tpc_fw_t_per_cm");
    // The kinds also count as value and key errors.
    EXPECT_THROW(table->interpolate("draught_m", 10.5), ValueError);
    EXPECT_THROW(table->interpolate("kg_m", 9.95), KeyError);
}

TEST(TableLookup, DockWaterNeedsADensity)
{
    auto table = csv("draught_m,displacement_sw_t\n9.90,20500\n10.00,20700\n");
    EXPECT_THROW_MESSAGE(table->interpolate("displacement_dock_water_t", 20300.0), MissingDensityError,
                         "T: entering on displacement_dock_water_t needs water_rd");
    // The shorter name is another spelling of the same derived column, and the message uses the
    // column's main name.
    EXPECT_THROW_MESSAGE(table->interpolate("displacement_dw_t", 20300.0), MissingDensityError,
                         "T: entering on displacement_dock_water_t needs water_rd");
    // The need for a density is the same for a single cell and for a whole column as for a lookup.
    EXPECT_THROW_MESSAGE(table->cell(0, "displacement_dock_water_t"), MissingDensityError,
                         "T: displacement_dock_water_t needs water_rd (it is volume_m3 x water_rd)");
    EXPECT_THROW(table->column("displacement_dock_water_t"), MissingDensityError);

    Lookup salt = table->interpolate("draught_m", 9.95);
    EXPECT_THROW_MESSAGE(salt.get("displacement_dock_water_t"), MissingDensityError,
                         "T: displacement_dock_water_t needs water_rd, which this lookup was not given");
    // contains() answers false where get() throws, so a caller can test for the column first. The
    // two refusals of get() also differ: one says a density is needed, the other that there is no
    // such column.
    EXPECT_FALSE(salt.contains("displacement_dock_water_t"));
    EXPECT_FALSE(salt.contains("kg_m"));
    EXPECT_THROW_MESSAGE(salt.get("kg_m"), ColumnNotFoundError, "T: lookup has no column 'kg_m'");
    // Volume and fresh-water displacement use fixed densities, so they are there without one being
    // given.
    EXPECT_TRUE(salt.contains("volume_m3"));
    EXPECT_TRUE(salt.contains("displacement_fw_t"));
}

TEST(TableLookup, BlankGapInTheEntryColumnIsOutOfRange)
{
    auto table = csv("draught_m,tpc_sw_t_per_cm\n9.90,30.11\n,30.15\n10.00,30.20\n");
    // 9.95 lies between the first and last printed draughts, yet the row between them has no
    // draught. The lookup does not reach across that gap from 9.90 to 10.00, and the end of the
    // message says why a value inside the range was refused.
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", 9.95), OutOfRangeError,
                         "T: draught_m = 9.950 is outside the printed range 9.900 to 10.000; this book stops there "
                         "and the solver does not extrapolate; the rows either side of it are blank");
}

TEST(TableLookup, AmbiguousEntriesAreRefused)
{
    // Two rows share a draught but differ in TPC, so neither can be preferred.
    auto twice = csv("draught_m,tpc_sw_t_per_cm\n9.90,30.11\n9.90,30.12\n10.00,30.20\n");
    EXPECT_THROW_MESSAGE(twice->interpolate("draught_m", 9.9), AmbiguousEntryError,
                         "T: 2 printed rows have draught_m = 9.9, so the table gives no single reading there");
    // kn_m rises to 6.0 and falls back to 5.0, so 5.5 lies between two different pairs of rows.
    // With the header as row 1, the turn comes between rows 3 and 4.
    auto bumpy = csv("draught_m,kn_m\n1.0,5.0\n2.0,6.0\n3.0,5.0\n");
    // A column that does not run one way is refused wherever it is entered.
    EXPECT_THROW_MESSAGE(bumpy->interpolate("kn_m", 5.5), AmbiguousEntryError,
                         "T: kn_m is not in order between rows 3 and 4, so the rows that bracket 5.5 cannot be told");
    EXPECT_THROW_MESSAGE(bumpy->interpolate("kn_m", 5.9), AmbiguousEntryError,
                         "T: kn_m is not in order between rows 3 and 4, so the rows that bracket 5.9 cannot be told");
    EXPECT_THROW_MESSAGE(twice->find_row("draught_m", 9.9), AmbiguousEntryError, "T: 2 rows have draught_m = 9.9");
    // Entering on a column that is not the argument works when it is monotonic.
    Lookup by_tpc = twice->where({{"tpc_sw_t_per_cm", 30.12}})->interpolate("tpc_sw_t_per_cm", 30.12);
    EXPECT_TRUE(by_tpc.on_printed_row);
}

TEST(TableLookup, GetFallsBackOnEquivalentNames)
{
    auto table = csv("tmd_m,kmt_m,lcb_from_ap_m\n9.90,8.51,70.1\n10.00,8.49,70.0\n");
    // The printed name wins: a caller may ask by a common name and is given the column this table
    // actually has.
    EXPECT_EQ(table->resolve_column("draught_m"), "tmd_m");
    EXPECT_EQ(table->resolve_column("km_m"), "kmt_m");
    Lookup lookup = table->interpolate("draught_m", 9.95);
    // The lookup reports the column as printed, not as asked for, so its working agrees with the
    // page.
    EXPECT_EQ(lookup.entry_column, "tmd_m");
    EXPECT_EQ(lookup.get("km_m"), 8.50);
    EXPECT_EQ(lookup.get("lcb_foap_m"), 70.1);  // 70.05 rounds away from zero
    EXPECT_TRUE(lookup.contains("draught_m"));
    EXPECT_EQ(lookup.worked_column("km_m"), "kmt_m");
}

TEST(TableLookup, ErrataOfTheRowsReadAreWarnedLowerRowFirst)
{
    // Errata are chosen by the table's name, so this short extract under the real name brings in
    // all nine entries for that table, including those for rows and columns it does not contain.
    auto table = csv(
        "draught_m,kn_30deg_m,kn_40deg_m\n12.8,6.812,8.589\n12.9,6.839,6.556\n13.0,6.866,6.523\n13.1,6.785,6.490\n",
        "shipB_kn_values");
    ASSERT_EQ(table->errata().size(), 9u);
    // The rows at 12.9 and 13.0 both hold a misprint in this column, so each gives a warning, with
    // the lower draught first.
    Lookup lookup = table->interpolate("draught_m", 12.95, {"kn_40deg_m"});
    const std::vector<std::string> expected = {
        "printed value kept: shipB_kn_values kn_40deg_m at draught_m=12.9 reads 6.556 where 8.556 fits (the column "
        "above runs 8.687 to 8.589)",
        "printed value kept: shipB_kn_values kn_40deg_m at draught_m=13.0 reads 6.523 where 8.523 fits (the column "
        "above runs 8.687 to 8.589)",
    };
    EXPECT_EQ(lookup.warnings, expected);
    EXPECT_EQ(lookup.steps.back().text(), "WARNING: " + expected[1]);
    // Misprints are reported but never corrected: the value is worked from the printed 6.556 and
    // 6.523, giving 6.5395, and not from the 8.556 and 8.523 that would fit.
    EXPECT_EQ(lookup.get("kn_40deg_m", true), 6.556 + 0.5 * (6.523 - 6.556));

    // The same two rows, but a different column: a misprint elsewhere in the row is not reported
    // against a column it does not touch.
    EXPECT_TRUE(table->interpolate("draught_m", 12.95, {"kn_30deg_m"}).warnings.empty());
    // Without a list of columns every erratum of the rows read is warned.
    EXPECT_EQ(table->interpolate("draught_m", 13.1).warnings.size(), 2u);
    // Here the two warnings come from two rows, 13.0 and 13.1, each with one misprint in the
    // column asked for. The line before has both from the single row at 13.1.
    EXPECT_EQ(table->interpolate("draught_m", 13.05, {"kn_40deg_m"}).warnings.size(), 2u);
}

TEST(Errata, ListTheFourteenKnownMisprints)
{
    // Nine entries for the KN table, three for the heeling moments and one for the tween decks. An
    // assertion, because the checks below pick entries by position and would read past the end of
    // a shorter list. A new entry placed before index 2, 9 or 12 shifts them.
    ASSERT_EQ(ERRATA.size(), 13u);
    EXPECT_EQ(errata_for_table("shipB_kn_values").size(), 9u);
    EXPECT_EQ(errata_for_table("shipA_grain_max_permissible_heeling_moments").size(), 3u);
    EXPECT_TRUE(errata_for_table("shipA_hydrostatics").empty());

    // The argument sets the decimals for the two figures, giving 6.490 and 8.490. Without it they
    // appear in their shortest form, 6.49 and 8.49.
    EXPECT_EQ(ERRATA[2].message(3),
              "printed value kept: shipB_kn_values kn_40deg_m at draught_m=13.1 reads 6.490 where 8.490 fits (the "
              "column above runs 8.687 to 8.589)");
    EXPECT_EQ(ERRATA[2].message(), "printed value kept: shipB_kn_values kn_40deg_m at draught_m=13.1 reads 6.49 "
                                   "where 8.49 fits (the column above runs 8.687 to 8.589)");
    // A grain misprint's note gives the fit of its row and of its column from
    // the cells beside it, and the figure the table's working forms there.
    EXPECT_EQ(ERRATA[9].message(),
              "printed value kept: shipA_grain_max_permissible_heeling_moments "
              "max_heeling_moment_tm_at_virtual_vcg_6.3m at displacement_t=14000 reads 7576 where 6108 fits (the "
              "cells beside it give 6108.5 along the row (6418 at 6.2 m, 5799 at 6.4 m) and 6177.5 down the column "
              "(5810 at 13000 t, 6545 at 15000 t); the table's own working forms 6108 at the cell, and the table "
              "keeps the printed figure)");
    EXPECT_TRUE(errata_for_table("shipA_grain_max_vcg").empty());
    EXPECT_EQ(ERRATA[12].message(),
              "printed value kept: shipA_grain_vhm_partly_filled_tweendecks volume_of_grain_m3 at tween_deck=No. 3 "
              "Tween Deck, note=max_vhm reads 7.58 where 758 fits (the 'ullage for maximum' row of No. 3 tween deck; "
              "the 3.00 m ullage row above it reads 758)");

    // A null in place of the fitting figure marks an erratum whose right value is not known, and
    // the message then says so without offering a number.
    Erratum uncertain{"T", {{"draught_m", 1.0}}, "kn_m", 2.5, nullptr, ""};
    EXPECT_EQ(uncertain.message(2), "printed value kept: T kn_m at draught_m=1.0 reads 2.50 where the fit is uncertain");
}

TEST(Errata, TextConditionsMatchExactly)
{
    const Erratum& tween = ERRATA[12];
    Row row;
    row.set("tween_deck", std::string("No. 3 Tween Deck"));
    row.set("note", std::string("max_vhm"));
    EXPECT_TRUE(tween.matches_row(row));
    // Only the case differs, and the row no longer matches. This is stricter than the where()
    // filter, which ignores case.
    row.set("tween_deck", std::string("no. 3 tween deck"));
    EXPECT_FALSE(tween.matches_row(row));

    // A null condition stands for a blank: it matches a row that lacks the column and one whose
    // cell is empty, but not a row with text there.
    Erratum blank{"T", {{"note", nullptr}}, "x", 1, 2, ""};
    Row empty;
    EXPECT_TRUE(blank.matches_row(empty));
    empty.set("note", Cell{});
    EXPECT_TRUE(blank.matches_row(empty));
    empty.set("note", std::string("x"));
    EXPECT_FALSE(blank.matches_row(empty));
}

TEST(TableWhere, FiltersTextIgnoringCaseAndBlanks)
{
    auto table = csv("tween_deck,ullage_m,volume_of_grain_m3\nNo. 3 Tween Deck,3.00,758\n"
                     "No. 3 Tween Deck,2.50,900\nNo. 2 Tween Deck,3.00,612\n",
                     "shipA_grain_vhm_partly_filled_tweendecks");
    // Case and outer blanks are ignored in the comparison, but the sub-table's name keeps the
    // condition exactly as it was typed.
    auto sub = table->where({{"tween_deck", "  no. 3 TWEEN deck "}});
    EXPECT_EQ(sub->size(), 2u);
    EXPECT_EQ(sub->name(), "shipA_grain_vhm_partly_filled_tweendecks[tween_deck=  no. 3 TWEEN deck ]");
    // The sub-table keeps hold of the table it was cut from.
    EXPECT_EQ(sub->parent(), table);
    EXPECT_EQ(sub->columns(), table->columns());
    // The known misprint still applies after filtering, although the sub-table's name now carries
    // a suffix and no longer equals the name in the errata.
    EXPECT_EQ(sub->errata().size(), 1u);

    // Conditions are joined by "and", and a number is compared as a number: the integer 3 matches
    // the cell printed as 3.00.
    auto both = table->where({{"tween_deck", "No. 3 Tween Deck"}, {"ullage_m", 3}});
    EXPECT_EQ(both->name(), "shipA_grain_vhm_partly_filled_tweendecks[tween_deck=No. 3 Tween Deck, ullage_m=3]");
    ASSERT_EQ(both->size(), 1u);
    EXPECT_EQ(cell_number(both->rows()[0][2]), 758.0);

    EXPECT_THROW_MESSAGE(table->where({{"hold", "No. 1"}}), ColumnNotFoundError,
                         "shipA_grain_vhm_partly_filled_tweendecks has no column 'hold'");
    // Messages of a sub-table name it with its conditions.
    EXPECT_THROW_MESSAGE(sub->interpolate("ullage_m", 4.0), OutOfRangeError,
                         "shipA_grain_vhm_partly_filled_tweendecks[tween_deck=  no. 3 TWEEN deck ]: ullage_m = 4.00 "
                         "is outside the printed range 2.50 to 3.00; this book stops there and the solver does not "
                         "extrapolate");
}

TEST(TableQueries, ColumnsRangesRowsAndKeys)
{
    // The kn_m column is blank in both rows. With no figure in it, it is classed with the text
    // columns and has no printed range.
    auto table = csv("draught_m,kn_10deg_m,kn_12.5deg_m,kn_m,displacement_sw_t,mctc_tm_per_cm,note\n"
                     "9.90,1.10,1.40,,20500,190.1,a\n10.00,1.12,1.43,,20700,191.0,b\n");
    EXPECT_EQ(table->numeric_columns(), (std::vector<std::string>{"draught_m", "kn_10deg_m", "kn_12.5deg_m",
                                                                  "displacement_sw_t", "mctc_tm_per_cm"}));
    EXPECT_EQ(table->text_columns(), (std::vector<std::string>{"kn_m", "note"}));
    EXPECT_EQ(table->argument(), "draught_m");
    // Derived columns depend on what is printed. Displacement gives a volume and two other
    // displacements, and the trimming moment gives dock and fresh-water forms; no TPC is printed,
    // so none is offered.
    EXPECT_EQ(table->derivable_columns(),
              (std::vector<std::string>{"volume_m3", "displacement_dock_water_t", "displacement_fw_t",
                                        "mctc_dw_tm_per_cm", "mctc_fw_tm_per_cm"}));
    EXPECT_EQ(table->resolve_column("mctc_sw_tm_per_cm"), "mctc_tm_per_cm");
    EXPECT_TRUE(table->is_derived("volume_m3"));
    EXPECT_FALSE(table->is_derived("draught_m"));
    EXPECT_FALSE(table->has_column("tpc_fw_t_per_cm"));

    // The key is the number in the column's name after the prefix, decimals included, so
    // kn_12.5deg_m gives 12.5. The name kn_m has no number and is left out, although it shares the
    // prefix.
    const auto keys = table->column_key_values("kn_");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at("kn_10deg_m"), 10.0);
    EXPECT_EQ(keys.at("kn_12.5deg_m"), 12.5);

    EXPECT_EQ(table->printed_range("displacement_sw_t"), (std::pair<double, double>{20500, 20700}));
    auto volume = table->printed_range("volume_m3");
    // The range of a derived column is worked from the printed one: 20500 / 1.025 = 20000 m3 at
    // the lower end.
    EXPECT_DOUBLE_EQ(volume.first, 20500 / 1.025);
    EXPECT_THROW_MESSAGE(table->printed_range("kn_m"), TableError, "T: column kn_m has no numeric values");
    EXPECT_THROW_MESSAGE(table->bracket("note", 1.0), ColumnNotFoundError, "T: note is not a numeric column");

    auto row = table->find_row("draught_m", 10.0);
    ASSERT_TRUE(row);
    EXPECT_EQ(std::get<std::string>(*row->find("note")), "b");
    // Finding a row never interpolates: 10.05 is not printed, so there is no row and no error.
    EXPECT_FALSE(table->find_row("draught_m", 10.05));
    // Indexes count the rows of figures from 0, unlike the row numbers in messages. A derived
    // column can be searched too.
    EXPECT_EQ(table->find_row_index("volume_m3", 20700 / 1.025), 1u);

    const Row extended = table->row_values(0, 1.010);
    EXPECT_DOUBLE_EQ(*cell_number(*extended.find("displacement_dock_water_t")), 20500 / 1.025 * 1.010);
    // With no density the dock-water column is left out of the row without an error, whereas
    // asking for that cell by name throws.
    EXPECT_FALSE(table->row_values(0).contains("displacement_dock_water_t"));
    EXPECT_TRUE(table->row_values(0).contains("displacement_fw_t"));
    // Rounded to the two decimals the column is printed with, and the half goes up.
    EXPECT_EQ(table->round("kn_10deg_m", 1.105), 1.11);
    EXPECT_EQ(table->format("note", Cell{std::string("a")}), "a");
    EXPECT_EQ(table->format("note", Cell{}), "-");
    // A number of decimals given by the caller overrides the column's own.
    EXPECT_EQ(table->format("kn_10deg_m", Cell{1.125}, 1), "1.1");
    EXPECT_EQ(table->text(), "Table T (2 rows, argument draught_m)");
}

TEST(TableLookup, DefaultColumnsAreEveryNumericColumnButTheEntry)
{
    auto table = csv("draught_m,tpc_sw_t_per_cm,note,km_m\n9.90,30.11,x,8.51\n10.00,30.20,y,8.49\n");
    Lookup lookup = table->interpolate("draught_m", 9.95);
    // The text column is passed over and the entry column is not repeated; the rest keep the order
    // in which they are printed.
    EXPECT_EQ(lookup.columns, (std::vector<std::string>{"tpc_sw_t_per_cm", "km_m"}));
    EXPECT_THROW_MESSAGE(table->interpolate("draught_m", 9.95, {"note"}), ColumnNotFoundError,
                         "T: note is not a numeric column");
    // A column asked twice, or under two names, is worked once.
    Lookup twice = table->interpolate("draught_m", 9.95, {"km_m", "kmt_m", "km_m"});
    EXPECT_EQ(twice.columns, std::vector<std::string>{"km_m"});
}

TEST(TableLookup, LookupOfAStackTableKeepsACopy)
{
    // No shared pointer owns this table, so a lookup that only referred to it could outlive it.
    // The decimals are stated by hand: the 1 given for the draught is raised to 3, while km_m
    // keeps its 1.
    Table table("S", {"draught_m", "km_m"}, {{9.9, 8.5}, {10.0, 8.4}}, [] {
        OrderedMap<int> d;
        d.set("draught_m", 1);
        d.set("km_m", 1);
        return d;
    }(), {"draught_m", "km_m"});
    EXPECT_EQ(table.decimals().at("draught_m"), 3);
    Lookup lookup = table.interpolate("draught_m", 9.95);
    ASSERT_TRUE(lookup.source);
    EXPECT_EQ(lookup.source->name(), "S");
    // Halfway between 8.5 and 8.4 is 8.45, which rounds to 8.5 at the one decimal given.
    EXPECT_EQ(lookup.get("km_m"), 8.5);
}

TEST(TableLookup, RefusesFiguresThatOverflow)
{
    // Each figure is finite, but their difference is 2e308, beyond the largest double of about
    // 1.8e308. It would become infinite, and the lookup must refuse it and not print the result.
    auto table = csv("x_m,y_m\n0,-1e308\n1,1e308\n");
    EXPECT_THROW_MESSAGE(table->interpolate("x_m", 0.5), ArithmeticError,
                         "the difference between the bracketing rows cannot be formed: the figures give no finite "
                         "value");
}
