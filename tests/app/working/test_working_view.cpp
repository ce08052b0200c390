// The interface's Working: its text rules, and the accessors over a solved
// final-draughts working.
#include "app/fixtures/core_fixture.h"

#include "app/working/working.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace app;
using stability::Json;

// Both overloads turn text into std::string, so a failed check prints readable words and the
// tables below can hold plain literals. An unset optional becomes "<nothing>", which keeps a
// missing text apart from one that is present but empty.
std::string s(const QString& text) { return text.toStdString(); }
std::string s(const std::optional<QString>& text) { return text ? text->toStdString() : "<nothing>"; }

// ---------------------------------------------------------------------------
// Text rules

TEST(WorkingText, SplitResultCutsFigureUnitAndMeaning)
{
    struct Case {
        const char* text;
        const char* figure;  // nullptr: nothing
        const char* unit;
        const char* meaning;
    };
    // The unit takes in "foap" where it follows the metre, but stops before ordinary words: "260.3
    // t m to port" gives "t m" and "to port". Brackets go when they enclose the whole meaning, as
    // in "(given)", and stay when they are part of a longer one, as in "= +0.958 m (by the
    // stern)". Text with no leading figure lands whole in the meaning, with its outer spaces
    // trimmed.
    const Case cases[] = {
        {"21789.0 t (final displacement)", "21789.0", "t", "final displacement"},
        {"800.0 t at 50.00 m foap", "800.0", "t", "at 50.00 m foap"},
        {"10.000 m = true mean draught", "10.000", "m", "= true mean draught"},
        {"68.400 m foap (given)", "68.400", "m foap", "given"},
        {"-1,473,327.6 t m", "-1,473,327.6", "t m", ""},
        {"+95.83 cm = +0.958 m (by the stern)", "+95.83", "cm", "= +0.958 m (by the stern)"},
        {"", nullptr, "", ""},
        {"  none; built up from lightship ", nullptr, "", "none; built up from lightship"},
        {"260.3 t m to port", "260.3", "t m", "to port"},
        {"12.5 t m/cm at the new draught", "12.5", "t m/cm", "at the new draught"},
        {"8.0 t more to load", "8.0", "t", "more to load"},
        // A result that finishes its own sum: the figure after the last '='.
        {"3780.0 / 3.0400 = 1243.42 t", "1243.42", "t", ""},
        {"55.6701 - +1.1766 = 54.494 m foap", "54.494", "m foap", ""},
        {"0.4417 = 44.17 per cent", "0.4417", "", "= 44.17 per cent"},
    };
    for (const Case& c : cases) {
        const SplitResult split = split_result(QString::fromUtf8(c.text));
        // A nullptr in the table is turned into the same "<nothing>" that s() gives for an unset
        // figure, so an empty figure would not pass for a missing one.
        EXPECT_EQ(s(split.figure), c.figure ? c.figure : "<nothing>") << c.text;
        EXPECT_EQ(s(split.unit), c.unit) << c.text;
        EXPECT_EQ(s(split.meaning), c.meaning) << c.text;
    }
}

TEST(WorkingText, TidyNumberRoundsOnlyLongMetreFiguresAndDropsOnlyAPlus)
{
    struct Case {
        const char* figure;
        const char* unit;
        // Without this flag a leading plus is dropped. A minus stays either way, because it
        // changes the value.
        bool keep_sign;
        // A shorter printing offered for the figure. It is taken for metres but not for tonnes:
        // "2.0005" with "2.000" on offer shows as "2.000" in m and stays "2.0005" in t. Its digits
        // are used with the figure's own sign, so "-10.0004" offered "+10.00" shows as "-10.00".
        const char* prefer;  // nullptr: none
        const char* shown;
    };
    const Case cases[] = {
        // A printed figure is never rounded again: without a shorter form
        // it stands as the engine wrote it.
        {"-2.0005", "m", false, nullptr, "-2.0005"},
        {"2.0005", "m", false, nullptr, "2.0005"},
        {"2.00049", "m foap", false, nullptr, "2.00049"},
        {"9.9995", "m", false, nullptr, "9.9995"},
        {"2.0005", "m", false, "2.000", "2.000"},
        {"2.0005", "t", false, "2.000", "2.0005"},
        {"68.7", "m", false, nullptr, "68.7"},
        {"800.0000", "t", false, nullptr, "800.0000"},
        {"10.0004", " m ", false, "10.00", "10.00"},
        {"-10.0004", "m", false, "+10.00", "-10.00"},
        {"1,234.5678", "m", false, nullptr, "1,234.5678"},
        {"+0.450", "m", false, nullptr, "0.450"},
        {"+0.450", "m", true, nullptr, "+0.450"},
        {"-0.450", "m", false, nullptr, "-0.450"},
        {"+0.46145", "m", true, nullptr, "+0.46145"},
        {"+0.46145", "m", true, "0.461", "+0.461"},
    };
    for (const Case& c : cases) {
        // The nullopt has to be chosen by hand: a QString made from nullptr would be a preference
        // that is present but empty, which is a different input from no preference.
        const auto prefer = c.prefer ? std::optional<QString>(c.prefer) : std::nullopt;
        EXPECT_EQ(s(tidy_number(QString(c.figure), c.unit, c.keep_sign, prefer)), c.shown) << c.figure;
    }
    // A missing figure stays missing instead of turning into an empty text, so callers can pass on
    // the result of an earlier lookup unchecked.
    EXPECT_FALSE(tidy_number(std::nullopt, "m"));
}

TEST(WorkingText, HumaniseTurnsIdentifiersIntoWordsAtIdentifierBoundariesOnly)
{
    // Table names become the book and ship, and a table that is not listed still gives "Book A".
    // The pair "a x x b" matters because the two signs share a space: a replacement that used up
    // the space after the first x would miss the second. "rhombus" and "x-ray" hold "rho" and "x"
    // inside a longer word and must come through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Ship A, table shipA_hydrostatics", "Book A, Ship A"},
        {"MV Dududeraz, table dududeraz_hydrostatics", "OOW tables, MV Dududeraz"},
        {"Some ship, table no_such_table  ", "Book A, Some ship"},
        {"kb_m read at rho 1.025", "KB read at ρ 1.025"},
        {"extra_fsm_tm", "extra fsm tm"},
        {"shipA_kn_values", "Book A, KN values"},
        {"Enter shipA_hydrostatics on displacement_t = 21189.0", "Enter Book A, Ship A on displacement = 21189.0"},
        {"LCG_final = moment / W", "LCG final = moment / W"},
        // Longer result names that hold a listed identifier stay whole words.
        {"draught_mean_m", "draught mean m"},
        {"corrected_draught_mid_m", "corrected draught mid m"},
        {"displacement_table_t", "displacement table t"},
        {"mctc_sw_tm_per_cm and tpc_fw_t_per_cm", "MCTC in salt water and TPC in fresh water"},
        {"a x x b", "a × × b"},
        {"rhombus x-ray", "rhombus x-ray"},
        {"", ""},
    };
    for (const auto& [text, words] : cases) {
        EXPECT_EQ(s(humanise(QString::fromUtf8(text))), words) << text;
    }
    // The sizes pin both name lists, so an entry added, lost or merged under a duplicate key fails
    // here. Change these two numbers together with the lists.
    EXPECT_EQ(HUMAN_NAMES().size(), 62u);
    EXPECT_EQ(TABLE_TITLES().size(), 35u);
}

TEST(WorkingText, TableTitleUnitsAndNotes)
{
    // The lookup ignores outer spaces and the file ending, in capitals too. A name that is not
    // listed falls back to its own words with a capital first letter.
    EXPECT_EQ(s(table_title("shipB_flooding_angle.CSV")), "Angle of flooding");
    EXPECT_EQ(s(table_title("  shipA_kn_values ")), "KN values");
    EXPECT_EQ(s(table_title("new_table_x")), "New table x");

    // "t m" closes up to "tm" where the t stands alone as a unit; in "at m" it ends a word and
    // stays. In the same way "m3" gets its raised figure before a slash or at the end, but not
    // inside "m3x".
    const std::pair<const char*, const char*> units[] = {
        {" 245.61 t m/cm ", "245.61 tm/cm"}, {"1449327.6 t m", "1449327.6 tm"}, {"20672.2 m3", "20672.2 m³"},
        {"at m", "at m"},                    {"m3x", "m3x"},                      {"2.5 m3/t", "2.5 m³/t"},
    };
    for (const auto& [text, tidy] : units) {
        EXPECT_EQ(s(tidy_unit(QString::fromUtf8(text))), tidy) << text;
    }

    // The leading "=" goes, and so does a plus that opens the note or follows a bracket. A plus
    // with a figure or a decimal point before it is part of a sum and is kept.
    EXPECT_EQ(s(tidy_note("= +59.00 cm (by the stern)")), "59.00 cm (by the stern)");
    EXPECT_EQ(s(tidy_note("1+2 and 0.+5 and (+3)")), "1+2 and 0.+5 and (3)");
}

TEST(WorkingText, OperandsTermsAndSubjects)
{
    // An operand keeps its own sign and unit, while the operator between two operands is lost. So
    // "10.0000 - +0.4969" gives "10.0000" and "+0.4969", and a caller cannot tell from the parts
    // that they were subtracted. A signed figure after a bare space also starts a new operand, as
    // in "9.500 +0.450".
    const std::pair<const char*, QStringList> splits[] = {
        {"9.500 +0.450", {"9.500", "+0.450"}},
        {"9.500 x +0.450", {"9.500", "+0.450"}},
        {"+21189.0 t x 68.400 m", {"+21189.0 t", "68.400 m"}},
        {"1473327.6 / 21789.0", {"1473327.6", "21789.0"}},
        {"10.0000 - +0.4969", {"10.0000", "+0.4969"}},
        {"68.710 - 67.618", {"68.710", "67.618"}},
        {"3 × 4 ÷ 2", {"3", "4", "2"}},
        {"   ", {}},
    };
    for (const auto& [expression, parts] : splits) {
        EXPECT_EQ(operands(QString::fromUtf8(expression)), parts) << expression;
    }
    // The names come from the right of the "=", in the order written, which lets input_cards pair
    // them with the operands of the expression.
    EXPECT_EQ(term_names("TMD = AMD + correction"), QStringList({"AMD", "correction"}));
    EXPECT_EQ(term_names("BG = LCB - LCG"), QStringList({"LCB", "LCG"}));
    // A right side with brackets has no simple run of terms, so it gives none rather than broken
    // pieces. A label without "=" or with nothing after it gives none either.
    EXPECT_TRUE(term_names("Correction = trim x (LBP/2 - LCF) / LBP").isEmpty());
    EXPECT_TRUE(term_names("LCB").isEmpty());
    EXPECT_TRUE(term_names("x = ").isEmpty());
    EXPECT_EQ(s(label_subject("BG = LCB - LCG")), "BG");
    EXPECT_EQ(s(label_subject("  cargo ")), "cargo");
    // An "=" that gives a figure inside the label's words is part of the
    // label: the label is its own subject and names no terms.
    for (const char* whole : {"With one centreline bulkhead, n = 2, FSM / n^2", "Try x = 500 t"}) {
        EXPECT_EQ(s(label_subject(QString::fromUtf8(whole))), whole);
        EXPECT_TRUE(term_names(QString::fromUtf8(whole)).isEmpty()) << whole;
    }
    // A right side that starts with a figure does not by itself make the "=" part of the label: "2
    // x tcg" is still a formula, where "500 t" above is a value.
    EXPECT_EQ(s(label_subject("Lever = 2 x tcg")), "Lever");
    EXPECT_EQ(s(label_subject("r = 0.73 + 0.6 OG / d")), "r");
    EXPECT_EQ(s(label_subject("GM at the angle of loll = -2 GM / cos(loll)")), "GM at the angle of loll");
}

TEST(WorkingText, FiguresForComparison)
{
    // leading_number returns the text as printed, with sign and thousands commas, while as_float
    // removes the commas and gives a value. Both ignore the unit that follows.
    EXPECT_EQ(s(leading_number("  -1,234.5 t")), "-1,234.5");
    EXPECT_FALSE(leading_number("abc"));
    EXPECT_FALSE(leading_number(""));
    EXPECT_DOUBLE_EQ(*as_float("1,473,327.6 t m"), 1473327.6);
    EXPECT_DOUBLE_EQ(*as_float(" +0.450 "), 0.45);
    // "nan" and "inf" are words that common number parsers accept, so they need an explicit
    // refusal. A lone sign or an empty text is no figure either.
    for (const char* text : {"nan", "inf", "-", ""}) {
        EXPECT_FALSE(as_float(text)) << text;
    }
    // Four hundred nines lie far beyond the largest double, about 1.8e308. The conversion has to
    // report no figure instead of handing infinity to later comparisons.
    EXPECT_FALSE(as_float(QString(400, QLatin1Char('9'))));  // overflows to infinity
}

TEST(WorkingText, ReadDisplayTakesThePrintedFigureFromTheStepLines)
{
    TableRead read;
    // The lines cover the shapes a step can take: a bracketing row, a sum ending in "->", a bare
    // column and value, a product, and a blank. The bracketing row also names draught_m and kb_m,
    // and its 9.900 and 4.10 must not be taken for the result.
    read.steps = {"Enter T on draught_m = 9.950",
                  "  lower: draught_m 9.900  kb_m 4.10",
                  "  kb_m  4.10 + f x (4.14 - 4.10) = 4.10 + 0.02000  = 4.12000 -> 4.12",
                  "  draught_m  10.000",
                  "  tpc_dw_t_per_cm = tpc_sw_t_per_cm x water_rd / 1.025  30.16 x 1.010 / 1.025  = 29.7186 -> 29.72",
                  "  lcb_foap_m: blank in a bracketing row  -"};
    // After an arrow the rounded form counts, so 4.12000 -> 4.12 gives "4.12". The text is kept as
    // printed, which is why "10.000" below holds its zeros.
    EXPECT_EQ(s(read_display(&read, "kb_m")), "4.12");
    EXPECT_EQ(s(read_display(&read, "draught_m")), "10.000");
    EXPECT_EQ(s(read_display(&read, "tpc_dw_t_per_cm")), "29.72");
    // A column that is named but blank has no printed figure, and "lower" is a row heading, not a
    // column. A null read is accepted and also gives nothing.
    EXPECT_FALSE(read_display(&read, "lcb_foap_m"));
    EXPECT_FALSE(read_display(&read, "lower"));
    EXPECT_FALSE(read_display(nullptr, "kb_m"));
}

// ---------------------------------------------------------------------------
// The view over the worked example

class TrimWorking : public ::testing::Test {
protected:
    // Derived content keeps these checks on the engine's own texts.
    Json results = core_test::trim_results();
    // w reads results twice while it is being built, and members are initialised in the order they
    // are declared, so results has to stay above w. Passing the content explicitly overrides the
    // written texts that the shorter constructor would pick for this type.
    Working w{QStringLiteral("P-TRIM-LCB"), Json::object(), results,
              DerivedContent(QStringLiteral("P-TRIM-LCB"), results["_working"])};
    // The stage number counts from 1 and the line index from 0, with given and computed lines in
    // one sequence. The stage pointer is used unchecked, so the number must lie between 1 and
    // w.count().
    const LineRec& line(int number, int index) const { return w.stage(number)->lines.at(std::size_t(index)); }
};

TEST_F(TrimWorking, StagesTitlesAndSkippedStages)
{
    // Stages are addressed by position from 1 to 10. Numbers on either side give nullptr, and
    // is_skipped answers false for them, so a caller may probe past the end.
    ASSERT_EQ(w.count(), 10);
    EXPECT_EQ(w.stage(0), nullptr);
    EXPECT_EQ(w.stage(11), nullptr);
    EXPECT_EQ(s(w.title(6)), "Find the new LCG");
    EXPECT_TRUE(w.is_skipped(2));
    EXPECT_FALSE(w.is_skipped(3));
    EXPECT_FALSE(w.is_skipped(99));
    EXPECT_EQ(s(w.skipped_text(4)),
              "No final draught is required; the final displacement follows from the weights at stage 5 and the new "
              "draught is read at stage 8.");
    EXPECT_EQ(w.given_lines(3).size(), 6u);
    EXPECT_EQ(w.computed_lines(3).size(), 3u);
}

TEST_F(TrimWorking, HeadlinesAndRailSummaries)
{
    // Collects the labels as the engine wrote them. That is why the headline of stage 6 is still
    // "LCG_final = moment / W" here, while label_text turns it into words.
    const auto labels = [](const std::vector<LineRec>& lines) {
        QStringList out;
        for (const LineRec& l : lines) {
            out << l.label;
        }
        return out;
    };
    EXPECT_TRUE(w.headlines(1).empty());  // "read" has none
    EXPECT_TRUE(w.headlines(2).empty());  // skipped
    EXPECT_EQ(labels(w.headlines(3)), QStringList({"Displacement W"}));
    // The headlines keep the order of the working, aft before forward; the rail summary of the
    // same stage puts forward first.
    EXPECT_EQ(labels(w.headlines(9)), QStringList({"Draught aft = TMD + trim aft", "Draught fwd = TMD - trim fwd"}));
    EXPECT_EQ(labels(w.headlines(10)), QStringList({"Draught forward", "Draught aft", "Trim"}));
    EXPECT_EQ(labels(w.headlines(6)), QStringList({"LCG_final = moment / W"}));

    EXPECT_EQ(s(w.rail_summary(1)), "Book A, Ship A");
    // A skipped stage shows its reason in the rail in place of a result.
    EXPECT_EQ(s(w.rail_summary(2)),
              "The displacement is given rather than the draughts; the true mean draught is read from the table at "
              "stage 3.");
    // Both draughts the trim is apportioned to, each as the engine printed
    // it: it wrote no shorter form of them here, and the 10.461 of stage 10
    // is another line's figure, not a rounding the window may borrow.
    EXPECT_EQ(s(w.rail_summary(9)), "Draught fwd 9.5031 m; Draught aft 10.4614 m");
    EXPECT_EQ(s(w.rail_summary(10)), "0.958 m by the stern");
    EXPECT_EQ(s(w.rail_summary(5)), "1473327.6 tm");
    EXPECT_EQ(s(w.rail_summary(0)), "");
}

TEST_F(TrimWorking, LineTextsAreTidiedNeverRecomputed)
{
    EXPECT_EQ(s(w.result_text(line(7, 0))), "1.0920 m (G abaft B, by the stern)");
    // The plus between two figures is the operator of the sum and must survive, although a leading
    // plus on a single figure is dropped.
    EXPECT_EQ(s(w.expression_text(line(9, 2))), "10.0000 +0.4614");
    EXPECT_EQ(s(w.expression_text(line(9, 0))), "0.9583 × 66.200 / 137.50");
    // The expression agrees with its printed result: 21789.0 × 1.0920 / 248.30 = 95.83 cm, the
    // figure that show_result gives for this same line below.
    EXPECT_EQ(s(w.expression_text(line(8, 5))), "21789.0 × 1.0920 / 248.30");
    EXPECT_EQ(s(w.label_text(line(6, 0))), "LCG final = moment / W");
    EXPECT_EQ(s(w.label_text(line(5, 1))), "cargo");
    EXPECT_EQ(s(w.result_text(line(3, 3))), "245.61 tm/cm");

    // show_result splits the line and then tidies each part, so the meaning loses the "=" and plus
    // that split_result leaves on it.
    const ShownResult trim = w.show_result(line(8, 5));
    EXPECT_EQ(s(trim.figure), "95.83");
    EXPECT_EQ(s(trim.unit), "cm");
    EXPECT_EQ(s(trim.meaning), "0.958 m (by the stern)");

    // The bare figure carries no unit of its own; the unit is found from where the same figure
    // stands in the working. Text without a figure gives an empty unit.
    EXPECT_EQ(s(w.unit_for("68.710")), "m foap");
    EXPECT_EQ(s(w.unit_for("no figure")), "");
    // No "A -> B" of these in the working: no shorter form, however near
    // another line's figure lies.
    EXPECT_FALSE(w.short_form("10.4614"));
    EXPECT_FALSE(w.short_form("0.4614"));
}

TEST_F(TrimWorking, TableReadsAndTheHydrostaticsGrid)
{
    // Each entry pairs a stage number with its read. The count is asserted because the lines below
    // index into the list.
    const auto reads = w.all_table_reads();
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].first, 3);
    EXPECT_EQ(reads[1].first, 8);
    EXPECT_EQ(w.table_reads(3).size(), 1u);
    EXPECT_TRUE(w.table_reads(4).empty());
    EXPECT_TRUE(w.latest_table_read()->on_printed_row);

    const auto grid = w.hydrostatics_grid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(s(grid->draught), "10.000");
    EXPECT_EQ(s(grid->table), "Book A, Ship A");
    EXPECT_EQ(s(grid->water), "salt water (RD 1.025)");
    ASSERT_EQ(grid->cells.size(), 6u);
    // The values are compared as printed text, so "28.80" must keep its last zero. The sixth value
    // is absent, yet its cell remains, which keeps the grid at six places.
    const char* values[] = {"28.80", "248.3", "8.150", "68.71", "66.20", "<nothing>"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s(grid->cells[i].value), values[i]) << s(grid->cells[i].label);
    }
    EXPECT_EQ(s(grid->cells[2].unit), "m");
    EXPECT_EQ(s(grid->cells[0].unit), "");
}

TEST_F(TrimWorking, ProvenanceAndInputCards)
{
    // The answers run from the most exact source to the least: an earlier step, a table read with
    // its entry draught, and otherwise a general phrase. A text with no figure is put down to the
    // question, and a figure that matches nothing to the working.
    EXPECT_EQ(s(w.provenance("LCG", "67.618", 7)), "from Step 6");
    EXPECT_EQ(s(w.provenance("LCB", "68.710", 7)), "Book A, 10.000 m");
    EXPECT_EQ(s(w.provenance("KM", "8.2", 3)), "Book A, 9.752 m");
    EXPECT_EQ(s(w.provenance("x", "no figure", 5)), "from the question");
    EXPECT_EQ(s(w.provenance("foo", "12345.6", 5)), "from the working");

    // The first term goes with the first operand and so on: LCB with 68.710 and LCG with 67.618,
    // whose difference is the 1.092 m of BG. The pairing needs as many operands as terms.
    const auto cards = w.input_cards(7, line(7, 0));
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(s(cards[0].term), "LCB");
    EXPECT_EQ(s(cards[0].value), "68.710");
    EXPECT_EQ(s(cards[0].unit), "m foap");
    EXPECT_EQ(s(cards[0].source), "Book A, 10.000 m");
    EXPECT_EQ(s(cards[1].source), "from Step 6");
    // Terms and operands that do not pair give no cards.
    EXPECT_TRUE(w.input_cards(3, line(3, 8)).empty());
}

TEST_F(TrimWorking, MomentsTableShipAndWaterAndSketchLabels)
{
    // The initial condition is the first row, so cargo and ballast follow at 1 and 2. The weights
    // close on the total: 21189.0 + 800.0 - 200.0 = 21789.0 t. The first moment is 21189.0 ×
    // 68.400 = 1449327.6 tm.
    const auto table = w.moments_table();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->stage, 5);
    ASSERT_EQ(table->rows.size(), 3u);
    EXPECT_EQ(s(table->rows[0].item), "Initial condition");
    EXPECT_EQ(s(table->rows[0].weight), "21189.0 t");
    EXPECT_EQ(s(table->rows[1].weight), "+800.0 t");
    EXPECT_EQ(s(table->rows[2].item), "ballast");
    EXPECT_TRUE(table->rows[2].negative);
    EXPECT_FALSE(table->rows[1].negative);
    EXPECT_EQ(s(table->rows[0].lever), "68.400 m");
    EXPECT_EQ(s(table->rows[0].moment), "1449327.6 tm");
    EXPECT_EQ(s(table->total_weight), "21789.0 t");
    EXPECT_EQ(s(table->total_moment), "1473327.6 tm");

    EXPECT_EQ(s(w.ship_and_water()), "Ship A, salt water");
    EXPECT_EQ(s(w.given_line("lbp")->result), "137.50 m (from the question)");
    EXPECT_FALSE(w.given_line("Depth"));

    // Each map goes from a place in the sketch to its text, and a skipped stage has an empty map.
    // The figures of steps 9 and 10 hang together: 10.0000 + 0.4614 is the 10.461 m aft, and
    // 10.0000 - 0.4969 the 9.503 m forward.
    const std::pair<int, QMap<QString, QString>> sketches[] = {
        {1, {{"question", "LBP 137.50 m (from the question)"}}},
        {2, {}},
        {3, {{"entry", "9.752 m"}}},
        {5, {{"moment", "1473327.6 tm"}}},
        {6, {{"lcg", "LCG 67.618 m foap"}}},
        {7, {{"bg", "BG 1.0920 m"}}},
        {8, {{"trim", "Trim 95.83 cm"}}},
        {9, {{"ta", "Ta 0.4614 m"}, {"tf", "Tf 0.4969 m"}}},
        {10, {{"aft", "A 10.461 m"}, {"fwd", "F 9.503 m"}}},
    };
    for (const auto& [number, labels] : sketches) {
        EXPECT_EQ(w.sketch_labels(number), labels) << "step " << number;
    }
}

TEST_F(TrimWorking, DerivedContentPairsOneTextWithEachStage)
{
    EXPECT_EQ(s(w.content().PROBLEM.title), "Final draughts, LCB and LCG");
    EXPECT_EQ(w.content().STAGES.size(), 10u);
    EXPECT_EQ(w.teaching(6).stage, 6);
    EXPECT_EQ(s(*w.teaching(6).formula), "LCG_final = longitudinal moment / W_final");
}

TEST(WorkingContent, WrittenContentIsPreferredAndMatchedByStageNumber)
{
    // The rest of the test compares written texts, so it stops here if this type has none.
    ASSERT_TRUE(is_written("P-TRIM-LCB"));
    const Working w("P-TRIM-LCB", Json::object(), core_test::trim_results());
    EXPECT_EQ(w.content().PROBLEM.id, "P-TRIM-LCB");
    EXPECT_NE(w.content().PROBLEM.blurb, QString::fromUtf8(DERIVED_BLURB));
    // n is a position, while teaching(n).stage holds the engine's own number; the two texts must
    // meet on that number. An empty written title falls back to the title in the stage record.
    for (int n = 1; n <= w.count(); ++n) {
        EXPECT_EQ(w.teaching(n).stage, w.stage(n)->stage);
        EXPECT_EQ(w.title(n), w.teaching(n).title.isEmpty() ? w.stage(n)->title : w.teaching(n).title);
    }
    ASSERT_TRUE(w.teaching(4).skipped);
    EXPECT_EQ(w.skipped_text(4), humanise(*w.teaching(4).skipped));
}

// ---------------------------------------------------------------------------
// Edge cases of small workings

TEST(WorkingEdges, TheEmptyWorkingGivesNothing)
{
    // A default Working has no stages, and each accessor called here must answer with its empty
    // value, without needing a check on count() first.
    const Working empty;
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.stage(1), nullptr);
    EXPECT_EQ(s(empty.title(1)), "");
    EXPECT_FALSE(empty.is_skipped(1));
    EXPECT_EQ(s(empty.rail_summary(1)), "");
    EXPECT_FALSE(empty.moments_table());
    EXPECT_FALSE(empty.hydrostatics_grid());
    EXPECT_EQ(s(empty.ship_and_water()), "");
}

TEST(WorkingEdges, OnlyTheEnginesOwnShorterPrintingShortensAFigure)
{
    // Each line is an array of label, expression and result. The first two results are close
    // figures on separate lines; the last two repeat a figure that the engine itself shortened
    // with an arrow.
    const Json stages = Json::array({core_test::stage_record(
        1, "other",
        Json::array({Json::array({"Draught", "", "10.0004 m"}), Json::array({"Again", "", "10.00 m"}),
                     Json::array({"Rounded", "", "4.54545 -> 4.545 m"}), Json::array({"Restated", "", "4.54545 m"})}))});
    const Working w("P-TEST", Json::object(), core_test::results_of(stages));
    // Another line's figure near it is no shorter form of it.
    EXPECT_EQ(s(w.result_text(w.stage(1)->lines[0])), "10.0004 m");
    EXPECT_EQ(s(w.show("10.0004").figure), "10.0004");
    // The engine's "A -> B" is, wherever A stands again.
    EXPECT_EQ(s(w.result_text(w.stage(1)->lines[3])), "4.545 m");
    // show() takes a bare figure and still finds the short form, since the arrow is looked up
    // across the working and not on one line.
    EXPECT_EQ(s(w.show("4.54545").figure), "4.545");
}

TEST(WorkingEdges, TeachingTextsAndProvenanceFollowTheEngineStageNumbers)
{
    // Stages numbered 5 and 12: positions 1 and 2.
    Json stages = Json::array({core_test::stage_record(5, "first", Json::array({Json::array({"A", "", "7.250 m"})})),
                               core_test::stage_record(12, "clearance",
                                                       Json::array({Json::array({"C = A + B", "7.250 + 1.000",
                                                                                 "8.250 m"})}))});
    // Text is supplied for stage 12 alone. If texts were matched by position, "Written twelve"
    // would land on the first stage.
    TeachingContent content;
    content.PROBLEM = {"P-TEST", "Test", "blurb"};
    StageText twelve;
    twelve.stage = 12;
    twelve.title = "Written twelve";
    content.STAGES = {twelve};
    const Working w("P-TEST", Json::object(), core_test::results_of(stages), content);
    EXPECT_EQ(s(w.title(2)), "Written twelve");
    EXPECT_EQ(s(w.title(1)), "Stage 5");
    // The stage is asked for by position 2, but the source on the card must name the engine's
    // number: 7.250 was found in "Step 5", not "Step 1".
    const auto cards = w.input_cards(2, w.stage(2)->lines[0]);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(s(cards[0].source), "from Step 5");
}

TEST(WorkingEdges, NonFiniteNumbersCountAsMissing)
{
    Json results = core_test::trim_results();
    // The values are put in before the Working is built, because it is the constructed view that
    // must show them as missing. The index 2 in the next line counts from 0 and is stage 3.
    results["bg_m"] = std::numeric_limits<double>::quiet_NaN();
    results["_working"][2]["table_reads"][0]["read"]["lcb_foap_m"] = std::numeric_limits<double>::infinity();
    const Working w("P-TRIM-LCB", Json::object(), results);
    EXPECT_TRUE(w.result()["bg_m"].is_null());
    // The infinite column is lost on its own; km_m in the same read must remain readable.
    EXPECT_FALSE(w.table_reads(3)[0].read_value("lcb_foap_m"));
    EXPECT_TRUE(w.table_reads(3)[0].read_value("km_m"));
}

TEST(WorkingEdges, SkippedStagesWithoutNotesAndFirstStagesWithoutItems)
{
    // The stage has a total but no item lines, and its recorded table has no rows, so there is
    // nothing to build a moments table from. The second stage is marked as skipped by the last
    // argument and carries no note.
    Json stages = Json::array({core_test::stage_record(1, "moments", Json::array({Json::array({"Sum of weights", "", "5.0 t"})})),
                               core_test::stage_record(2, "tmd", Json::array(), true)});
    stages[0]["table"] = Json::object({{"rows", Json::array()}});
    const Working w("P-TEST", Json::object(), core_test::results_of(stages));
    EXPECT_FALSE(w.moments_table());
    // Without a note the skipped stage gets a stock sentence, and the rail a shorter one of its
    // own.
    EXPECT_EQ(s(w.skipped_text(2)), "Not needed for this question.");
    EXPECT_EQ(s(w.rail_summary(2)), "Not needed here");
    EXPECT_EQ(s(w.ship_and_water()), "");
}

// A stage that records a table of volumes and moments of volume also writes
// indented checks ("which is B (L - l)^3 / 12"); a check times an expression
// is no weight times its lever, and makes no moments table.
TEST(WorkingEdges, AMomentsRowIsOneFigureTimesOneFigure)
{
    struct Case {
        const char* expression;
        bool row;
    };
    // Units are optional, so "-200.0 x 80.00" still counts as a row. Brackets, a power, a further
    // "=" or words after the lever each rule the line out.
    const Case cases[] = {
        {"+800.0 t x 50.000 m", true},
        {"-200.0 x 80.00", true},
        {"16 x (120 - 8)^3 / 12", false},
        {"(100 - 9.7333) x 18^3 / 12", false},
        {"1920.0 x 6.4286 = 12342.9 m3 x 3.2143", false},
        {"800.0 t x 50.00 m foap (given)", false},
    };
    for (const Case& c : cases) {
        Json stages = Json::array({core_test::stage_record(
            1, "mctc", Json::array({Json::array({"  which is the item", c.expression, "1873237.3 m4"})}))});
        // One empty row is enough to mark the stage as having a table, so the outcome then depends
        // on the expression alone.
        stages[0]["table"] = Json::object({{"rows", Json::array({Json::object()})}});
        const Working w("P-TEST", Json::object(), core_test::results_of(stages));
        // Without a recorded table moments_table() could be empty for that reason, and the cases
        // that expect no row would pass without testing the expression.
        ASSERT_TRUE(w.stage(1)->table_set) << c.expression;
        EXPECT_EQ(w.moments_table().has_value(), c.row) << c.expression;
    }
}

// The book chip names the ship and the water the question states; a first
// stage that works the water on deck or lists the lightship weight names
// neither, and the chip stays empty rather than showing that figure.
TEST(WorkingEdges, TheShipAndWaterAreTheLinesSoNamed)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> lines;
        const char* chip;
    };
    // The labels must match as whole names: "Lightship" ends in "ship" and "Kg of the water" in
    // "water", yet neither counts. The result is cut to its first part, so "dock water (RD 1.010);
    // the table is in salt water" gives "dock water" and the salt water of the table is not shown.
    const Case cases[] = {
        {{{"Ship", "Ship A, table shipA_hydrostatics"}, {"Water", "salt water (RD 1.025)"}}, "Ship A, salt water"},
        {{{"Weight of water = l b d rho", "166.05 t"}, {"Kg of the water", "9.875 m"}}, ""},
        {{{"Lightship", "100.0 t"}, {"Hull weight per metre", "1.000 t/m"}}, ""},
        {{{"Lightship", "100.0 t"}, {"Water", "dock water (RD 1.010); the table is in salt water"}}, "dock water"},
    };
    for (const Case& c : cases) {
        Json lines = Json::array();
        for (const auto& [label, result] : c.lines) {
            lines.push_back(Json::array({label, "", result}));
        }
        const Working w("P-TEST", Json::object(), core_test::results_of(Json::array({core_test::stage_record(1, "other", lines)})));
        EXPECT_EQ(s(w.ship_and_water()), c.chip) << c.lines.front().first;
    }
}

TEST(WorkingEdges, SolveDefaultGivesNothingForATypeWithoutASolver)
{
    // An unknown type gives an unset result and does not throw.
    EXPECT_FALSE(solve_default("P-NO-SUCH-TYPE"));
}

TEST(WorkingEdges, TheBuiltInExampleSolves)
{
    ASSERT_EQ(stability::IMPLEMENTED().count("P-TRIM-LCB"), 1u);
    // With no argument the worked example of final draughts is solved from its inputs, so this
    // test covers the real solver as well as the view.
    const auto w = solve_default();
    ASSERT_TRUE(w) << "the worked example of final draughts does not solve";
    EXPECT_EQ(s(w->ship_and_water()), "Ship A, salt water");
    const auto table = w->moments_table();
    ASSERT_TRUE(table);
    // Rows 1 and 2 are read next, so at least three must exist.
    ASSERT_GE(table->rows.size(), 3u);
    EXPECT_EQ(s(table->rows[1].item), "cargo");
    EXPECT_TRUE(table->rows[2].negative);
    const Json& r = w->result();
    // These are the solver's numbers, not its printed texts, so each has a tolerance. They also
    // check one another: 1473327.6 / 21789.0 is about 67.618, and 68.71 - 67.618 = 1.092.
    EXPECT_NEAR(r["displacement_final_t"].get<double>(), 21789.0, 1.0);
    EXPECT_NEAR(r["tmd_final_m"].get<double>(), 10.0, 0.002);
    EXPECT_NEAR(r["lcb_final_foap_m"].get<double>(), 68.71, 0.01);
    EXPECT_NEAR(r["lcg_final_foap_m"].get<double>(), 67.618, 0.005);
    EXPECT_NEAR(r["bg_m"].get<double>(), 1.092, 0.005);
    EXPECT_EQ(w->headlines(10).size(), 3u);
    EXPECT_TRUE(w->hydrostatics_grid());
}

}  // namespace
