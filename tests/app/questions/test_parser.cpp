// The question parser on question texts written for this program in the style
// of examination questions: the figures with their evidence, the water, the
// weights, the guessed problem type, the warnings, theory against
// calculation, the suggested book and the college sheets.
#include "app/questions/parser.h"

#include "stability/tables/store.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace app::parser;
using stability::Json;

// Renders either alternative of the variant as text. std::to_string writes a double with six
// decimals, so 6.2 becomes 6.200000. Whatever is not a double is fetched as a QString, and
// std::get would throw if a third alternative were ever added to Field::Value.
std::string show(const Field::Value& value)
{
    if (const double* number = std::get_if<double>(&value)) {
        return std::to_string(*number);
    }
    return std::get<QString>(value).toStdString();
}

/// key=value for each field, in order.
std::vector<std::string> fields_of(const ParsedQuestion& question)
{
    // Keeps the order of question.fields, so comparing two such lists also checks the order in
    // which the parser adds its fields, and an extra field fails as surely as a missing one.
    std::vector<std::string> out;
    for (const Field& field : question.fields) {
        // A trailing question mark stands for a field that is not confident: 1,250 tm comes out as
        // fsm_tm=1250.000000? while 450 tm has no mark.
        out.push_back(field.key.toStdString() + "=" + show(field.value) + (field.confident ? "" : "?"));
    }
    return out;
}

// Writes an expected number exactly as show() writes a read one. Both must keep the same format,
// or every expectation built with it fails. Differences beyond the sixth decimal go unnoticed.
std::string n(double value) { return std::to_string(value); }

// Finds the first field with the key, or nullptr when the parser gave none, so callers can assert
// absence too. The pointer goes into question.fields: the question has to be a named object that
// outlives it and whose fields are not changed meanwhile.
const Field* field(const ParsedQuestion& question, const char* key)
{
    for (const Field& f : question.fields) {
        if (f.key == QLatin1String(key)) {
            return &f;
        }
    }
    return nullptr;
}

// Each text is parsed alone and its complete list of fields is compared, so a case also proves
// what was not read. An empty list means that the text must give no field at all.
TEST(ParserFigures, ReadEachFigureByTheFirstPhrasingThatOccurs)
{
    const struct {
        std::string text;
        std::vector<std::string> fields;
    } cases[] = {
        // F and A standing alone, case-sensitive, only by the later phrasings.
        {"Initial draughts: Draught F 6.20 m A 6.80 m.", {"draught_fwd_m=" + n(6.2), "draught_aft_m=" + n(6.8)}},
        {"She floats at draughts f 6.20 m a 6.80 m.", {"draught_fwd_m=" + n(6.2)}},
        {"The ship floats at draught fwd 5.45 m and draught aft 6.15 m.",
         {"draught_fwd_m=" + n(5.45), "draught_aft_m=" + n(6.15)}},
        {"Forward draught 7.25 m, aft draught 7.95 m.", {"draught_fwd_m=" + n(7.25), "draught_aft_m=" + n(7.95)}},
        {"Draughts of F 4.10 m and A 4.90 m.", {"draught_fwd_m=" + n(4.1), "draught_aft_m=" + n(4.9)}},
        {"A vessel of LBP 137.5 m.", {"lbp_m=" + n(137.5)}},
        {"The length between perpendiculars is 185.0 m.", {"lbp_m=" + n(185.0)}},
        {"The relative density of the water is 1.015.", {"water_rd=" + n(1.015)}},
        {"She lies in water of RD 1.012.", {"water_rd=" + n(1.012)}},
        // Dock water named before its density: the density it is said to have.
        {"She lies in dock water RD 1.015.", {"water_rd=" + n(1.015), "water=dock"}},
        {"KG 7.00 m, displacement 12,500 tonnes.", {"kg_m=" + n(7.0), "initial_displacement_t=" + n(12500.0) + "?"}},
        {"The vessel's kg is 6.8 m.", {"kg_m=" + n(6.8)}},
        // "Kg" is an item's centre of gravity, never the ship's KG.
        {"An 80 t lift stowed on the centreline at Kg 4.0 m.", {}},
        {"Ship A has KG 7.0 m and loads 400 t at Kg 6.5 m.", {"kg_m=" + n(7.0)}},
        // A letter of another script before KG: not the word KG.
        {"\u00C9KG 7.0 m", {}},
        // A displacement needs a tonne unit.
        {"Displacement 12500, KG 7.2 m.", {"kg_m=" + n(7.2)}},
        // A no-break space between figure and unit is white space.
        {"Displacement of 8000\u00A0t.", {"initial_displacement_t=" + n(8000.0)}},
        {"Free surface moments 1,250 tm.", {"fsm_tm=" + n(1250.0) + "?"}},
        // A decimal comma is read as one, and checked.
        {"Draught forward 6,5 m.", {"draught_fwd_m=" + n(6.5) + "?"}},
        // A run of digits too long to be a figure gives none.
        {"KG " + std::string(400, '9') + " m", {}},
        {"Nothing here is a figure.", {}},
    };
    // The text itself is the failure message, since the cases carry no names. fromStdString takes
    // the bytes as UTF-8, which the cases with an accented letter or a no-break space depend on.
    for (const auto& c : cases) {
        EXPECT_EQ(fields_of(parse(QString::fromStdString(c.text))), c.fields) << c.text;
    }
}

// The comma rule in numbers: 12,500 has exactly three digits after the comma and is 12500, while
// 7,20 and 1,2345 have two and four and are 7.2 and 1.2345. Either way the reading could be
// mistaken, so confident is false. Only plain digits with an optional point are read without
// doubt.
TEST(ParserNumbers, EachNumberIsReadWholeAndAGroupedOrCommaNumberIsChecked)
{
    // Each phrasing once as a figure and once as a weight: the value read
    // (none for no figure), and whether it was read without a doubt.
    const struct {
        const char* number;
        double value;
        bool confident;
    } cases[] = {
        {"1 200", 1200.0, false},
        {"2 150", 2150.0, false},
        {"12 500", 12500.0, false},
        {"1 234 567", 1234567.0, false},
        {"12\u00A0500", 12500.0, false},
        {"12\u2009500", 12500.0, false},
        {"12\u202F500", 12500.0, false},
        {"12,500", 12500.0, false},
        {"1,234,567", 1234567.0, false},
        {"12 500.5", 12500.5, false},
        // Any comma but a thousands separator is a decimal comma.
        {"7,20", 7.2, false},
        {"6,5", 6.5, false},
        {"1,2345", 1.2345, false},
        {"7.20", 7.2, true},
        {"1200", 1200.0, true},
    };
    for (const auto& c : cases) {
        // fromUtf8 is needed because some of the numbers hold a no-break, thin or narrow no-break
        // space, which take several bytes each.
        const QString number = QString::fromUtf8(c.number);
        // The same number goes through two separate paths of the parser, as a KG and as the tonnes
        // of a load, which must agree on its value and on its confidence.
        const ParsedQuestion figure = parse(QStringLiteral("KG is ") + number + QStringLiteral(" m."));
        const ParsedQuestion weight = parse(QStringLiteral("Load ") + number + QStringLiteral(" t at 50.0 m foap."));
        const Field* kg = field(figure, "kg_m");
        // An ASSERT ends the whole test and not just this turn of the loop, which is what protects
        // the dereferences below.
        ASSERT_NE(kg, nullptr) << c.number;
        EXPECT_DOUBLE_EQ(std::get<double>(kg->value), c.value) << c.number;
        EXPECT_EQ(kg->confident, c.confident) << c.number;
        // Guards the index 0 used on the following lines. A number cut in two or not read at all
        // shows up here as a wrong count.
        ASSERT_EQ(weight.weights.size(), 1u) << c.number;
        EXPECT_DOUBLE_EQ(weight.weights[0].w_t, c.value) << c.number;
        // Placed, so only the way it was written decides; it still enters.
        EXPECT_EQ(weight.weights[0].confident, c.confident) << c.number;
        // A doubtful number is flagged but not withheld: what keeps a weight out of the given is a
        // missing position or an open sign, not a false confident.
        EXPECT_EQ(weight.as_given()["weights"].size(), 1u) << c.number;
    }
}

// Guards against reading 1 200 t as 200 t, which would be a plausible but wrong weight. The signs
// are checked as well: loads count positive and discharges negative, so 2 150 t discharged is
// -2150.
TEST(ParserNumbers, ANumberIsNeverTheTailOfAnother)
{
    const struct {
        const char* text;
        double w_t;
    } cases[] = {
        {"Load 1 200 t at 50.0 m foap.", 1200.0},
        {"Then discharge 2 150 t at 80.0 m foap.", -2150.0},
        {"Discharge 12.5 t at 80.0 m foap.", -12.5},
        {"Load 7,5 t at 80.0 m foap.", 7.5},
    };
    // One weight exactly is expected from each text. Two would mean that the leading 1 or 2 had
    // been read as a number of its own.
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(c.text);
        ASSERT_EQ(question.weights.size(), 1u) << c.text;
        EXPECT_DOUBLE_EQ(question.weights[0].w_t, c.w_t) << c.text;
    }
    // Four digits after the blank make no group: the number after a digit
    // and a space is never read, so there is no weight rather than 2000 t.
    EXPECT_TRUE(parse("Load 1 2000 t at 50.0 m foap.").weights.empty());
    // A position written with a group space is checked too.
    const ParsedQuestion placed = parse("Load 200 t at 1 050.0 m foap.");
    // The group space stands in the position this time: 1 050.0 has to give 1050 and not 50, and
    // the doubt about the position alone is enough to make the whole weight not confident.
    ASSERT_EQ(placed.weights.size(), 1u);
    EXPECT_EQ(placed.weights[0].lcg_foap_m, 1050.0);
    EXPECT_FALSE(placed.weights[0].confident);
}

// Evidence is the part of the prepared text that the pattern matched, which the candidate can look
// up on the paper. Runs of blanks are already single there, so KG followed by three blanks is
// shown as "KG 7.00".
TEST(ParserFigures, EvidenceIsTheMatchedWordsTrimmed)
{
    const ParsedQuestion question = parse(
        "Draught F 6.20 m A 6.80 m\nDisplacement 12,500 tonnes, KG   7.00 m, free surface moment: 450 tm.");
    // Where the evidence stops depends on the phrasing that matched. The forward draught ends at
    // its number, the aft one includes its unit, and the displacement ends at the t of "tonnes"
    // because the pattern needs no more than that.
    const struct {
        const char* key;
        const char* evidence;
    } cases[] = {
        {"draught_fwd_m", "Draught F 6.20"},
        {"draught_aft_m", "A 6.80 m"},
        {"initial_displacement_t", "Displacement 12,500 t"},
        {"kg_m", "KG 7.00"},
        {"fsm_tm", "free surface moment: 450"},
    };
    // Each key is looked up by name, so this loop does not depend on the order of the fields.
    for (const auto& c : cases) {
        const Field* f = field(question, c.key);
        ASSERT_NE(f, nullptr) << c.key;
        EXPECT_EQ(f->evidence, c.evidence) << c.key;
        // The figure written with a comma asks to be checked.
        EXPECT_EQ(f->confident, std::string(c.key) != "initial_displacement_t") << c.key;
    }
    // Label and unit come with the field and are not taken from the text: "Draught F" becomes
    // "Draught forward", and "tonnes" becomes t.
    EXPECT_EQ(field(question, "draught_fwd_m")->label, "Draught forward");
    EXPECT_EQ(field(question, "draught_fwd_m")->unit, "m");
    EXPECT_EQ(field(question, "initial_displacement_t")->unit, "t");
}

TEST(ParserFigures, APdfsLigaturesAreOpenedOutBeforeMatching)
{
    // U+FB01: the "fi" of a PDF's "final"; U+FB02 likewise "fl".
    const ParsedQuestion question =
        parse(QString::fromUtf8("Calculate the \uFB01nal draughts. The tank is \uFB02ooded. KG 7.0 m"));
    // The value_or keeps a missing guess from throwing: it turns into an empty string and fails
    // the comparison.
    EXPECT_EQ(question.problem_guess.value_or(""), "P-TRIM-LCB");
    // prepared() on its own: a run of tabs and blanks becomes one blank and a carriage return with
    // line feed becomes a plain line feed. The line break has to survive, since a weight's tonnes
    // and position are only looked for on its own line.
    EXPECT_EQ(prepared(QString::fromUtf8("\uFB01nal\t\t \uFB02oats\r\nnext")), "final floats\nnext");
}

// Which kind is found first follows the parser's order of kinds and not the text: a ship moving
// from fresh into salt water is given salt, although fresh is written earlier.
TEST(ParserWater, TheFirstKindFoundSuppliesItsDensityUnlessOneWasRead)
{
    // The order of the two fields shows where the density came from. A density read from the text
    // stands before water and is confident; one supplied by the kind, 1.025 for salt or 1.0 for
    // fresh, follows it and is marked for checking. Dock water supplies none, as its density
    // varies.
    const struct {
        const char* text;
        std::vector<std::string> fields;
        const char* evidence;
    } cases[] = {
        {"She is floating in salt water.", {"water=salt", "water_rd=" + n(1.025) + "?"}, "salt water"},
        {"She is floating in SW.", {"water=salt", "water_rd=" + n(1.025) + "?"}, "SW"},
        {"The vessel floats in fresh  water.", {"water=fresh", "water_rd=" + n(1.0) + "?"}, "fresh water"},
        {"She is in salt water of RD 1.020.", {"water_rd=" + n(1.02), "water=salt"}, "salt water"},
        {"She moves from fresh water into salt water.", {"water=salt", "water_rd=" + n(1.025) + "?"}, "salt water"},
        {"She lies in DW at the berth.", {"water=dock"}, "DW"},
        // SW as part of a longer word is no water.
        {"SWAP the ballast.", {}, nullptr},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(c.text);
        EXPECT_EQ(fields_of(question), c.fields) << c.text;
        // A null evidence stands for a text with no water in it. The empty list of fields above
        // has then already shown that nothing was read.
        if (c.evidence) {
            EXPECT_EQ(field(question, "water")->evidence, c.evidence) << c.text;
        }
    }
}

// What a case expects of one Weight, in the order the parser lists them.
struct ExpectedWeight {
    const char* name;
    // Signed tonnes: positive for weight that comes aboard or arrives, negative for weight that
    // leaves.
    double w_t;
    // Metres forward of the after perpendicular; nullopt where the parser must leave the position
    // empty instead of guessing one.
    std::optional<double> at;
    bool confident;
};

// A shift is held as two weights, minus at the old position and plus at the new one, so that 50 t
// shifted adds 0 t to the displacement and leaves only the moment. Both halves share their doubt:
// with one position missing, the half that has its position is not confident either.
TEST(ParserWeights, LoadsDischargesAndShiftsWithTheirPositions)
{
    // Weights are expected in the order of the text. Their names are normalised to Loaded,
    // Discharged, Shifted from and Shifted to, whatever form of the verb was written.
    const struct {
        std::string text;
        std::vector<ExpectedWeight> weights;
    } cases[] = {
        // The first phrase's look-ahead sees 80.0 too, but uses its first position.
        {"Load 200 t at 50.0 m foap and discharge 100 t at 80.0 m foap.",
         {{"Loaded", 200.0, 50.0, true}, {"Discharged", -100.0, 80.0, true}}},
        {"Shift 50 t from 20.0 m foap to 60.0 m foap.",
         {{"Shifted from", -50.0, 20.0, true}, {"Shifted to", 50.0, 60.0, true}}},
        {"Discharge 75 t from a position 62.5 m forward of the after perpendicular.",
         {{"Discharged", -75.0, 62.5, true}}},
        {"Loaded 120 tonnes, LCG 45.5 m.", {{"Loaded", 120.0, 45.5, true}}},
        // Placed, but written with a comma: still checked.
        {"Load 1,200 t at 70 m forward of the AP.", {{"Loaded", 1200.0, 70.0, false}}},
        {"Loaded 300 tonnes of stores.", {{"Loaded", 300.0, std::nullopt, false}}},
        // A verb inside a longer word counts.
        {"Unloaded 80 t at 30.0 m foap.", {{"Loaded", 80.0, 30.0, true}}},
        // The position on the next line is not the weight's.
        {"Load 200 t\nat 50.0 m foap.", {{"Loaded", 200.0, std::nullopt, false}}},
        // The tonnage on the next line, or more than 40 characters on: no weight.
        {"Load\n200 t at 50.0 m foap.", {}},
        {"Load" + std::string(41, '-') + "150 t at 40.0 m foap", {}},
        {"Load" + std::string(40, '-') + "150 t at 40.0 m foap", {{"Loaded", 150.0, 40.0, true}}},
        // A shift with one position stays a pair, the missing half empty; the
        // one position goes to the half its word names.
        {"Shift 50 t to 60.0 m foap.",
         {{"Shifted from", -50.0, std::nullopt, false}, {"Shifted to", 50.0, 60.0, false}}},
        {"Shifted 50 t from 20.0 m foap.",
         {{"Shifted from", -50.0, 20.0, false}, {"Shifted to", 50.0, std::nullopt, false}}},
        {"Shift 50 t across the hold.",
         {{"Shifted from", -50.0, std::nullopt, false}, {"Shifted to", 50.0, std::nullopt, false}}},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(QString::fromStdString(c.text));
        // The sizes must agree before the loop below indexes the parsed weights with the index of
        // the expected ones.
        ASSERT_EQ(question.weights.size(), c.weights.size()) << c.text;
        for (std::size_t i = 0; i < c.weights.size(); ++i) {
            const Weight& got = question.weights[i];
            EXPECT_EQ(got.name, c.weights[i].name) << c.text;
            EXPECT_DOUBLE_EQ(got.w_t, c.weights[i].w_t) << c.text;
            // Compares two optionals: an expected nullopt only equals an empty position, so a
            // position of 0.0 would not pass for a missing one.
            EXPECT_EQ(got.lcg_foap_m, c.weights[i].at) << c.text;
            EXPECT_EQ(got.confident, c.weights[i].confident) << c.text;
        }
    }
}

// Here the tonnes come first and the verb after them. The danger is pairing a tonnage with a verb
// that belongs to another one, so several cases put two tonnages in one sentence.
TEST(ParserWeights, TonnesWrittenBeforeTheVerbAreAWeightToo)
{
    // The limit cases count from the unit: " of cargo" is 9 characters, 30 dashes make 39 and the
    // blank before "is" makes 40, which is still accepted. With 31 dashes it is 41 and there is no
    // weight.
    const struct {
        std::string text;
        std::vector<ExpectedWeight> weights;
    } cases[] = {
        // The position is looked for after the verb.
        {"800 t of cargo is loaded with its centre of gravity 50.00 m foap.", {{"Loaded", 800.0, 50.0, true}}},
        {"200 tonnes of ballast is discharged from a tank whose centre of gravity is 80.00 m foap.",
         {{"Discharged", -200.0, 80.0, true}}},
        {"50 t of cargo are shifted from 20.0 m foap to 60.0 m foap.",
         {{"Shifted from", -50.0, 20.0, true}, {"Shifted to", 50.0, 60.0, true}}},
        // Both orders in one sentence, in the order of the paper; the verb of
        // the second is never read as the first's.
        {"Load 200 t at 50.0 m foap; 300 t of fuel is discharged at 10.0 m foap.",
         {{"Loaded", 200.0, 50.0, true}, {"Discharged", -300.0, 10.0, true}}},
        {"800 t of cargo is loaded at 60.0 m foap, 200 t is discharged at 30.0 m foap.",
         {{"Loaded", 800.0, 60.0, true}, {"Discharged", -200.0, 30.0, true}}},
        // Another tonne figure between: the verb is the nearer one's.
        {"Her cargo of 500 t and 300 t of fuel is discharged at 10.0 m foap.",
         {{"Discharged", -300.0, 10.0, true}}},
        // "is" 40 characters after the unit, then 41, then on the next line.
        {"800 t of cargo" + std::string(30, '-') + " is loaded at 60.0 m foap.", {{"Loaded", 800.0, 60.0, true}}},
        {"800 t of cargo" + std::string(31, '-') + " is loaded at 60.0 m foap.", {}},
        {"800 t of cargo\nis loaded at 60.0 m foap.", {}},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(QString::fromStdString(c.text));
        // Also catches a weight read twice, once in each order: the sentence with both orders must
        // give two weights, not three.
        ASSERT_EQ(question.weights.size(), c.weights.size()) << c.text;
        for (std::size_t i = 0; i < c.weights.size(); ++i) {
            const Weight& got = question.weights[i];
            EXPECT_EQ(got.name, c.weights[i].name) << c.text;
            EXPECT_DOUBLE_EQ(got.w_t, c.weights[i].w_t) << c.text;
            EXPECT_EQ(got.lcg_foap_m, c.weights[i].at) << c.text;
            EXPECT_EQ(got.confident, c.weights[i].confident) << c.text;
        }
    }
}

// A table is taken as weights by its header. The first one names Weight and LCG and gives three
// rows; the second names Capacity and Notes, so its row with 300 and 45.0 must give nothing
// although it looks the same.
TEST(ParserWeights, ATableOfWeightsGivesARowEachNamedByItsFirstCell)
{
    const ParsedQuestion question = parse(
        "The following cargo is loaded:\n"
        "Item | Weight (t) | LCG (m foap)\n"
        "No. 1 hold | 1 200 | 110.50\n"
        "No. 3 hold | 850 | 62.00\n"
        "Fresh water | 120 | 8,5\n"
        "Calculate the final draughts.\n"
        "Tank | Capacity | Notes\n"
        "No. 4 DB | 300 | 45.0");
    const struct {
        const char* name;
        double w_t;
        double at;
    } rows[] = {{"No. 1 hold", 1200.0, 110.5}, {"No. 3 hold", 850.0, 62.0}, {"Fresh water", 120.0, 8.5}};
    // Three and not four: the row for No. 4 DB under the second header would be the fourth.
    ASSERT_EQ(question.weights.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(question.weights[i].name, rows[i].name);
        EXPECT_DOUBLE_EQ(question.weights[i].w_t, rows[i].w_t);
        EXPECT_EQ(question.weights[i].lcg_foap_m, rows[i].at);
        // Rows of a table ask to be checked even when the figures are plain, as 850 and 62.00 are.
        // Only the columns say what the figures mean.
        EXPECT_FALSE(question.weights[i].confident) << rows[i].name;
    }
    // The evidence of a row is the entire line with its bars, so the candidate can see which cells
    // were used.
    EXPECT_EQ(question.weights[0].evidence, "No. 1 hold | 1 200 | 110.50");
    // All three enter the given because the line above the table says "loaded" and so gives the
    // rows their sign. Rows with no sign from anywhere would be left out.
    EXPECT_EQ(question.as_given()["weights"].size(), 3u);
    // "The following cargo is loaded" has no tonnes, so it is no weight.
    EXPECT_FALSE(field(question, "lcg_initial_foap_m"));
}

// The ship's own LCG and the position of a weight are written alike, so weights are read first and
// the LCG may only use what they left. Taking a cargo's position for the ship's would put the
// whole initial trim wrong.
TEST(ParserFigures, TheInitialLcgIsTheFirstThatNoWeightTook)
{
    // The limit of 80 characters is tried from both sides. In the hold's case the figure 40.0
    // starts 54 characters after "Load" and belongs to the weight. With 60 dots put in, 65.0
    // starts 101 characters after it and is the ship's.
    const struct {
        std::string text;
        std::optional<double> lcg;
        std::string evidence;
    } cases[] = {
        {"Ship A floats with her LCG 68.40 m forward of the after perpendicular. Load 800 t at 50.0 m foap.", 68.4,
         "LCG 68.40 m"},
        {"Initial LCG 70.25 m foap", 70.25, "LCG 70.25 m"},
        {"The ship's centre of gravity is 66.0 m foap.", 66.0, "centre of gravity is 66.0 m"},
        // A position that names no centre of gravity is a mark or a mast.
        {"The aft marks are 3.10 m forward of the AP.", std::nullopt, ""},
        {"Aft mast: 18 m foap, head 48.2 m above the keel.", std::nullopt, ""},
        // A weight's position, or a figure within 80 characters after its verb,
        // is the weight's.
        {"Load 200 t at 50.0 m foap.", std::nullopt, ""},
        {"Load 200 t of cargo in No. 2 hold; the LCG of the hold is 40.0 m.", std::nullopt, ""},
        {"Load 200 t of cargo in No. 2 hold" + std::string(60, '.') + " Her LCG is 65.0 m.", 65.0, "LCG is 65.0 m"},
        {"Item | Weight | LCG\nHold | 200 | 40.0 m foap\nDraughts F 6.0 m A 7.0 m.", std::nullopt, ""},
        {"Her LCG 6,85 m foap", 6.85, "LCG 6,85 m"},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(QString::fromStdString(c.text));
        const Field* lcg = field(question, "lcg_initial_foap_m");
        // For a text that must give no LCG the absence is the entire check, and the lines below
        // would dereference a null pointer.
        if (!c.lcg) {
            EXPECT_EQ(lcg, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(lcg, nullptr) << c.text;
        EXPECT_DOUBLE_EQ(std::get<double>(lcg->value), *c.lcg) << c.text;
        EXPECT_EQ(lcg->evidence.toStdString(), c.evidence) << c.text;
        // The doubt is expected from a comma anywhere in the text, not just in the figure. A new
        // case that gives an LCG must therefore have no other comma, or the expectation itself
        // will be wrong.
        EXPECT_EQ(lcg->confident, c.text.find(',') == std::string::npos) << c.text;
        EXPECT_EQ(lcg->label, "Initial LCG");
        // The value also has to arrive in the given under the same key, as a number and not as
        // text.
        EXPECT_DOUBLE_EQ(question.as_given()["lcg_initial_foap_m"].get<double>(), *c.lcg) << c.text;
    }
    // A key that parse() can produce must also be in the list of figure names, which is kept apart
    // from the fields of any one question.
    const std::vector<FigureName> names = figure_names();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const FigureName& name) { return name.key == "lcg_initial_foap_m"; }));
}

// A figure with a tonne unit that no field and no weight used is reported, so that it is not lost
// silently. Of the five here, 10800 t and 500 t m go to fields and 200 t to a weight, which leaves
// 25 t/cm and 300 t m.
TEST(ParserWarnings, ATonneFigureNothingTookIsNamed)
{
    const ParsedQuestion question = parse(
        "Ship A displaces 10800 t with KG 7.85 m and a free surface moment of 500 t m.\n"
        "Load 200 t at 50.0 m foap. The TPC is 25 t/cm. A moment of 300 t m acts.");
    QStringList unused;
    // Picks out one kind of warning, as the list also holds the closing caution and may hold
    // others. The order is kept, so the figures are expected in the order of the text.
    for (const QString& warning : question.warnings) {
        if (warning.startsWith("A figure of")) {
            unused.push_back(warning);
        }
    }
    // "Ship A displaces 10800 t" is her displacement, read.
    EXPECT_EQ(unused, (QStringList{"A figure of 25.0 t/cm was found and not used: \"Load 200 t at 50.0 m foap. The "
                                   "TPC is 25 t/cm\".",
                                   "A figure of 300.0 tm was found and not used: \"m foap. The TPC is 25 t/cm. A "
                                   "moment of 300 t m\"."}));
    // A figure a field read is taken.
    const QStringList read = parse("Displacement 12,500 tonnes.").warnings;
    // Looks for the absence of this one kind only; the list itself is not empty, because the
    // caution is in it.
    EXPECT_TRUE(std::none_of(read.begin(), read.end(), [](const QString& w) { return w.startsWith("A figure of"); }));
}

// The word before the verb is dropped and the unit is kept as written, "tonnes" in full. What
// follows the unit, here the cargo and the position, is not part of the evidence.
TEST(ParserWeights, EvidenceRunsFromTheVerbToTheUnit)
{
    const ParsedQuestion question = parse("Then load 200 tonnes of steel at 50.0 m foap.");
    ASSERT_EQ(question.weights.size(), 1u);
    EXPECT_EQ(question.weights[0].evidence, "load 200 tonnes");
}

// The given is what the calculation starts from, so a weight without a position must not reach it.
// The text gives four weights: one placed load, one load of stores with no position, and the two
// halves of a shift.
TEST(ParserGiven, HoldsTheFieldsAndOnlyTheWeightsThatArePlaced)
{
    ParsedQuestion question = parse(
        "Ship A floats in salt water at draught F 6.20 m A 6.80 m. Load 200 t at 50.0 m foap.\nLoad 300 t of stores.\n"
        "Shift 40 t to 30.0 m foap.");
    // One entry is left of the four. The half "Shifted to" has its position, 30.0, but stays out
    // with its partner: entering it alone would add 40 t to the ship that were on board already.
    const Json given = question.as_given();
    // Comparing the dumps compares keys, values and the way they are written in one step, and
    // shows both texts in full when they differ.
    EXPECT_EQ(given.dump(), Json({{"draught_fwd_m", 6.2},
                                  {"draught_aft_m", 6.8},
                                  {"water", "salt"},
                                  {"water_rd", 1.025},
                                  {"weights", Json::array({{{"name", "Loaded"}, {"w_t", 200.0}, {"lcg_foap_m", 50.0}}})}})
                                .dump());
    // The candidate completes the shift on the review form: the pair enters.
    ASSERT_EQ(question.weights.size(), 4u);
    // Index 2 is "Shifted from", the half whose position was missing; 0 and 1 are the two loads.
    // as_given() works from the present state of the weights, so filling the position in is enough
    // and nothing has to be parsed again.
    question.weights[2].lcg_foap_m = 80.0;
    // The shift now enters as a pair that sums to 0 t, although neither half has become confident.
    // The 300 t of stores are still without a position and still left out.
    EXPECT_EQ(question.as_given()["weights"].dump(),
              Json::array({{{"name", "Loaded"}, {"w_t", 200.0}, {"lcg_foap_m", 50.0}},
                           {{"name", "Shifted from"}, {"w_t", -40.0}, {"lcg_foap_m", 80.0}},
                           {{"name", "Shifted to"}, {"w_t", 40.0}, {"lcg_foap_m", 30.0}}})
                  .dump());
}

TEST(ParserGiven, ALaterFieldOfTheSameKeyReplacesAnEarlierInPlace)
{
    // Built by hand instead of parsed, so that a repeated key and a NaN can be put in exactly
    // where they are wanted.
    ParsedQuestion question;
    question.fields = {Field{"kg_m", "KG", 7.0, "m", "KG 7.0", true}, Field{"lbp_m", "LBP", 137.5, "m", "", true},
                       Field{"kg_m", "KG", 7.5, "m", "KG 7.5", true},
                       Field{"fsm_tm", "FSM", std::nan(""), "tm", "", true}};
    // The later kg_m of 7.5 wins over 7.0 but keeps the earlier place, ahead of lbp_m. The NaN of
    // fsm_tm is left out altogether, since JSON has no way to write it as a number.
    EXPECT_EQ(question.as_given().dump(), Json({{"kg_m", 7.5}, {"lbp_m", 137.5}}).dump());
    // A weight read but none placed: the list is there, empty.
    question.weights = {Weight{"Loaded", 100.0, std::nullopt, "load 100 t", false, -1}};
    EXPECT_EQ(question.as_given()["weights"], Json::array());
}

// Hints in the text add to the score of the types they point to, and the best score is the guess.
// In the first case trim and heel each score, and the trim also stands in the line that asks for
// something.
TEST(ParserGuess, TheHighestScoreWinsAndTheEarlierTypeOnATie)
{
    const struct {
        const char* text;
        const char* guess;
    } cases[] = {
        {"Find the trim. The ship will heel.", "P-TRIM-LCB"},
        // Angle of list, the word list and free surface: 3 against 2.
        {"Find the final draughts and trim, and the angle of list allowing for free surface.", "P-LIST-FSM"},
        {"The ship enters dry dock; find the GM at the critical instant.", "P-DOCK"},
        {"Find the angle of loll.", "P-LOLL"},
        {"Draw the GZ curve and test the righting lever.", "P-GZ-CRIT"},
        {"A midship compartment is bilged.", "P-BILGE-MID"},
        {"Carry out a draft survey.", "P-SURVEY"},
        {"During an inclining experiment a pendulum is used.", "P-INCLINE"},
        // "listed" is not the word list, and nothing else hints.
        {"The cargo listed below is loaded.", nullptr},
        {"", nullptr},
    };
    // A null guess in the table means that the parser must not guess: no hint gives an empty
    // optional, not a default type.
    for (const auto& c : cases) {
        const std::optional<QString> guess = parse(c.text).problem_guess;
        if (c.guess) {
            EXPECT_EQ(guess.value_or("none"), c.guess) << c.text;
        } else {
            // The message dereferences guess, which is sound here because gtest evaluates what is
            // streamed only when the check has failed, and then there is a guess.
            EXPECT_FALSE(guess.has_value()) << c.text << " guessed " << guess->toStdString();
        }
    }
}

// The lists are compared whole, so these cases fix the wording, the number and the order of the
// warnings. A change to any of the sentences has to be made here too.
TEST(ParserWarnings, ComeInOrderAndTheCautionIsAlwaysLast)
{
    // The caution is part of each list expected below, even when everything was read without
    // doubt: patterns can match the wrong words and still look certain.
    const QString caution = "Check every figure against the paper before working the problem. These were read by "
                            "pattern matching, not understood.";
    EXPECT_EQ(parse("Describe the precautions.").warnings,
              (QStringList{"No figures could be read from this file. Check that it is the question itself and not a "
                           "cover sheet, and enter the values by hand if need be.",
                           caution}));
    // The text begins with a KG when it is parsed below, to keep the warning about having found no
    // figures out of the list. The 70 letters stand after the unit and must not appear in the
    // evidence.
    const std::string long_cargo = "Loaded 200 t " + std::string(70, 'x');
    // The first 12 characters are "Loaded 200 t", which is the evidence from the verb to the unit
    // without the blank that follows.
    EXPECT_EQ(parse(QString::fromStdString("KG 7.0 m. " + long_cargo)).warnings,
              (QStringList{"A weight of 200.0 t was found but no position for it: \"" +
                               QString::fromStdString(long_cargo.substr(0, 12)) +
                               "\". Enter its distance from the after perpendicular.",
                           caution}));
    // The warning gives 12.5 t without a sign although the weight is held as -12.5; the word
    // "Discharge" in the evidence carries the direction. Missing positions come before the missing
    // density of the dock water.
    EXPECT_EQ(parse("KG 7.0 m in dock water. Discharge 12.5 t somewhere.").warnings,
              (QStringList{"A weight of 12.5 t was found but no position for it: \"Discharge 12.5 t\". Enter its "
                           "distance from the after perpendicular.",
                           "The question says dock water but no relative density was found. Enter it: the "
                           "arithmetic cannot proceed without it.",
                           caution}));
    // A shift lacking both positions is one warning, not two.
    EXPECT_EQ(parse("KG 7.0 m. Shift 50 t across the hold.").warnings.size(), 2);
    // With the density written beside the dock water there is nothing left to ask for, and the
    // caution stands alone.
    EXPECT_EQ(parse("KG 7.0 m in dock water of RD 1.010.").warnings, QStringList{caution});
}

// The full evidence stays on the weight; only the copy quoted in the warning is shortened.
TEST(ParserWarnings, TheWeightsEvidenceIsCutAtSixtyCharacters)
{
    // The evidence is made as long as the patterns allow: 11 letters, the widest gap of 40, 13
    // digits, a blank and the t give 66 characters.
    const QString text = "Discharging" + QString(40, QLatin1Char('-')) + "1000000000000 t";
    const ParsedQuestion question = parse(text);
    ASSERT_EQ(question.weights.size(), 1u);
    // An evidence of 60 characters or fewer would not be cut, and the next check would then prove
    // nothing about the limit.
    ASSERT_EQ(question.weights[0].evidence.size(), 66);
    // The closing quotation mark directly after the 60th character shows that the last six, "0000
    // t", are really gone.
    EXPECT_TRUE(question.warnings[1].contains("\"" + question.weights[0].evidence.left(60) + "\""));
}

// A review shows one thing at a time. If any field needs checking, it holds those fields and no
// warnings; if none does, it holds no fields and all the warnings of the question.
TEST(ParserReview, AsksForTheFieldsNotConfidentElseShowsTheWarnings)
{
    // KG was read and is confident, so it is not asked for. The density of 1.025 was supplied by
    // the words "salt water" and not read, so it is.
    const Review supplied = parse("KG 7.0 m in salt water.").needs_review();
    ASSERT_EQ(supplied.fields.size(), 1u);
    EXPECT_EQ(supplied.fields[0].key, "water_rd");
    EXPECT_TRUE(supplied.warnings.isEmpty());
    const ParsedQuestion read = parse("KG 7.0 m.");
    EXPECT_TRUE(read.needs_review().fields.empty());
    EXPECT_EQ(read.needs_review().warnings, read.warnings);
    // The source name is optional; without one a general phrase stands in its place.
    EXPECT_EQ(read.source, "the uploaded file");
    EXPECT_EQ(parse("KG 7.0 m.", "paper.pdf").source, "paper.pdf");
    // The tab survives, so text holds what was handed in and not the prepared form that the
    // patterns are run on.
    EXPECT_EQ(parse("KG\t7.0 m.").text, "KG\t7.0 m.");
}

// An ask such as "calculate" makes a calculation whatever else is said. Where nothing is asked,
// one figure with a unit is still theory and two are a calculation. "Explain" or "summarise"
// raises that limit: three figures remain theory, and the fourth, a draught of 6 m, tips it.
TEST(Theory, AnAskDecidesThenTheNumberOfFiguresWithUnits)
{
    // The empty text counts as theory, since it has no ask and no figures to work with. The two
    // cases near the end show that the ask is matched as a whole word, leaving the two figures to
    // decide.
    const struct {
        const char* text;
        bool theory;
    } cases[] = {
        // The self-test's two sentences.
        {"State how a vessel in a stable condition would be expected to behave.", true},
        {"Calculate the final draughts. Displacement 12500 t, KG 7.00 m, MCTC 170, LCF 68.00 m, LBP 137.5 m.", false},
        {"Describe the precautions to be taken before loading deck cargo.", true},
        {"Outline the actions to take if the vessel takes a sudden list.", true},
        {"Explain why, and calculate the new GM.", false},
        {"What is the final draught aft?", false},
        {"A ship of 8000 t.", true},
        {"A ship of 8000 t has KG 7.2 m.", false},
        {"Explain the effect on a ship of 8000 t, KG 7.2 m, KM 7.9 m, draught 6 m.", false},
        {"Explain the effect on a ship of 8000 t, KG 7.2 m, KM 7.9 m.", true},
        {"Summarise the effect on a ship of 8000 t with GM 0.5 m.", true},
        {"Summarize the effect on a ship of 8000 t with GM 0.5 m.", true},
        // Not the words themselves: "statement" is no ask, "recalculated" none either.
        {"The statement gives 8000 t and GM 0.5 m.", false},
        {"The figures 8000 t and GM 0.5 m were recalculated.", false},
        {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_theory(c.text), c.theory) << c.text;
    }
}

// Words in the text come before the length: 185 m with the name Dududeraz gives the sheet and not
// a ship's book. Only without such words does the LBP count, and then within narrow ranges, where
// 147.4 gives A and 147.5 gives nothing.
TEST(Books, SuggestedFromTheWordsElseFromTheLbp)
{
    // "Ship a" matches in either case, even where the a is only an article, while "shipB" without
    // a blank does not. With both ships named the answer is B. A NaN length is treated like a
    // missing one.
    const struct {
        const char* text;
        std::optional<double> lbp;
        const char* book;
    } cases[] = {
        {"", 180.0, "B"},
        {"", 179.0, nullptr},
        {"", 191.0, nullptr},
        {"", 147.4, "A"},
        {"", 147.5, nullptr},
        {"", 127.6, "A"},
        {"", std::nullopt, nullptr},
        {"", std::nan(""), nullptr},
        {"MV Dududeraz is alongside.", 185.0, "dududeraz"},
        {"Use the Virovodazi sheet.", std::nullopt, "virovodazi"},
        {"Ship A and Ship B are alongside.", std::nullopt, "B"},
        {"Using vessel a.", std::nullopt, "A"},
        {"The ship a little down by the head.", 185.0, "A"},
        {"shipB", std::nullopt, nullptr},
        {"From the OOW  Hydrostatic Particulars.", std::nullopt, "oow"},
    };
    for (const auto& c : cases) {
        // A suggestion is optional, so a text with no name and no fitting length must give nullopt
        // instead of a nearest book.
        const std::optional<QString> book = suggest_book(c.text, c.lbp);
        // Both sides use "none" for no book, which lets one comparison serve for all cases. The -1
        // is only how a missing length is printed in the message.
        EXPECT_EQ(book.value_or("none"), c.book ? c.book : "none") << c.text << " " << c.lbp.value_or(-1);
    }
}

// The key "oow" stands for a pair of sheets, and the draught decides between them. Any other key
// is handed back unchanged, even where the draught might suit another book.
TEST(Books, OowResolvesToTheSheetWhosePrintedDraughtsHoldTheMean)
{
    // Has to come before the first resolve_book() below: called without a store, it takes its
    // tables from the data folder set here.
    stability::set_data_dir(testsupport::source_data_dir());
    // Forward 5.0 and aft 6.0 make a mean of 5.5, which dududeraz holds. A mean of 9.0 goes to
    // virovodazi, and 12.0 is in neither, so the key stays "oow". A true in place of a draught is
    // not taken as the number 1.
    const struct {
        const char* key;
        Json given;
        const char* book;
    } cases[] = {
        {"oow", {{"draught_fwd_m", 5.0}, {"draught_aft_m", 6.0}}, "dududeraz"},
        {"oow", {{"draught_m", 2.0}}, "dududeraz"},
        {"oow", {{"tmd_m", 9.0}}, "virovodazi"},
        {"oow", {{"draught_m", 12.0}}, "oow"},
        {"oow", {{"draught_m", true}, {"kg_m", 5.0}}, "oow"},
        {"oow", Json::object(), "oow"},
        {"A", {{"draught_m", 5.0}}, "A"},
        {"dududeraz", {{"draught_m", 10.0}}, "dududeraz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve_book(c.key, c.given), c.book) << c.given.dump();
    }
}

// A damaged or absent table must not stop the question: the sheet is skipped, and the other one of
// the pair may still be chosen.
TEST(Books, ASheetWhoseTableCannotBeReadIsPassedOver)
{
    testsupport::TempDir folder;
    // This table has displacements and KB but no column of draughts, so there is no printed range
    // for the mean to be compared with.
    folder.write("dududeraz_hydrostatics.csv", "displacement_sw_t,kb_m\n2585,1.03\n11458,4.15\n");
    std::filesystem::copy_file(testsupport::source_data_dir() / "virovodazi_hydrostatics.csv",
                               folder.path() / "virovodazi_hydrostatics.csv");
    // A store of its own on the temporary folder, passed explicitly below, so the result does not
    // depend on the data folder that another test may have set.
    const auto store = stability::store(folder.path());
    // 5.0 falls to virovodazi as the only sheet that can be read; 3.0 is outside its draughts, and
    // with no other sheet to turn to the key is returned as it came.
    EXPECT_EQ(resolve_book("oow", {{"draught_m", 5.0}}, *store), "virovodazi");
    EXPECT_EQ(resolve_book("oow", {{"draught_m", 3.0}}, *store), "oow");
    // The folder "nothing" is not created, so both tables are missing. Opening such a store must
    // succeed, and resolving must give the key back.
    const auto empty = stability::store(folder.path() / "nothing");
    EXPECT_EQ(resolve_book("oow", {{"draught_m", 5.0}}, *empty), "oow");
}

// The order within the pair is fixed as well as its members, because the two names are compared as
// an array.
TEST(Books, OowPairsTheTwoCollegeSheets)
{
    EXPECT_EQ(PAIRED_BOOKS[0].first, "oow");
    // The outer parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the template's angle brackets.
    EXPECT_EQ(PAIRED_BOOKS[0].second, (std::array<std::string_view, 2>{"dududeraz", "virovodazi"}));
}

}  // namespace

namespace {

// Collects the warnings of one kind by their opening words, in the order they were given. The
// start is taken as Latin-1, so it should be plain ASCII. An empty result is itself used as an
// expectation.
QStringList warnings_starting(const ParsedQuestion& question, const char* start)
{
    QStringList out;
    for (const QString& warning : question.warnings) {
        if (warning.startsWith(QLatin1String(start))) {
            out.push_back(warning);
        }
    }
    return out;
}

}  // namespace

TEST(ParserWeights, ATableRowIsSignedByItsWordsOrItsMinusElseLeftToTheCandidate)
{
    // Each row once in a Word table (cells joined by bars) and once as a
    // PDF gives it (the words alone): its tonnes as signed, or no sign.
    const struct {
        // The first cell or word of the row; empty where the row does not say what is done with
        // the weight.
        const char* operation;
        const char* weight;
        double w_t;
        // True where neither a word nor a minus gives the direction. The tonnes are then held as
        // positive, which does not mean loaded. "Transfer" is such a case, as it names a movement
        // but not which way.
        bool open;
    } rows[] = {
        {"Discharge", "320", -320.0, false},  {"Discharged", "320", -320.0, false},
        {"Remove", "320", -320.0, false},     {"Removed", "320", -320.0, false},
        {"Disch.", "320", -320.0, false},     {"Off-load", "320", -320.0, false},
        {"Offload", "320", -320.0, false},    {"", "-320", -320.0, false},
        {"", "\u2212320", -320.0, false},     {"Load", "1 200", 1200.0, false},
        {"Loaded", "320", 320.0, false},      {"", "320", 320.0, true},
        {"Transfer", "320", 320.0, true},
    };
    for (const auto& r : rows) {
        const QString op = QString::fromUtf8(r.operation);
        const QString weight = QString::fromUtf8(r.weight);
        // The header is the same in both forms, and the position is written 118,4 to show that the
        // decimal comma is understood inside a row too.
        const QString word = QStringLiteral("Operation | Compartment | Weight (t) | LCG (m foap)\n") + op +
                             QStringLiteral(" | No. 1 DB tank | ") + weight + QStringLiteral(" | 118,4\n");
        // The blank after the operation is only added when there is one, so that a row without it
        // begins directly with the name of the tank.
        const QString pdf = QStringLiteral("Operation Compartment Weight (t) LCG (m foap)\n") +
                            (op.isEmpty() ? QString() : op + QLatin1Char(' ')) + QStringLiteral("No. 1 DB tank ") +
                            weight + QStringLiteral(" 118,4\n");
        for (const QString& text : {word, pdf}) {
            const ParsedQuestion question = parse(text);
            ASSERT_EQ(question.weights.size(), 1u) << text.toStdString();
            const Weight& w = question.weights[0];
            // Both the hyphen and the true minus sign U+2212 give -320; the second is what typeset
            // papers often hold.
            EXPECT_DOUBLE_EQ(w.w_t, r.w_t) << text.toStdString();
            EXPECT_EQ(w.lcg_foap_m, 118.4) << text.toStdString();
            EXPECT_EQ(w.sign_open, r.open) << text.toStdString();
            EXPECT_FALSE(w.confident) << text.toStdString();
            // A row whose sign is open stays out of the given, and says so.
            EXPECT_EQ(question.as_given()["weights"].size(), r.open ? 0u : 1u) << text.toStdString();
            // An open sign costs the row its place in the given, so there has to be exactly one
            // warning for it, and none for a row that is signed.
            EXPECT_EQ(warnings_starting(question, "A row of a table says neither").size(), r.open ? 1u : 0u)
                << text.toStdString();
        }
    }
    // The line over the table signs the rows that do not sign themselves;
    // a row's own words win over it.
    const ParsedQuestion led = parse(
        "The following are discharged:\n"
        "Item | Weight (t) | LCG (m foap)\n"
        "No. 2 DB | 150 | 60.0\n"
        "Load | 80 | 20.0");
    // The line above says "discharged", which makes the first row -150. The second row begins with
    // "Load" and stays at 80, so a row's own word is looked at before the line over the table.
    ASSERT_EQ(led.weights.size(), 2u);
    EXPECT_DOUBLE_EQ(led.weights[0].w_t, -150.0);
    EXPECT_DOUBLE_EQ(led.weights[1].w_t, 80.0);
}

// Text taken from a PDF has no bars, so a row is split from its end: the last two figures are the
// columns and everything before them is the name. The 4 in "No. 4 hold" must stay in the name.
TEST(ParserWeights, APdfsTableIsReadUnderItsHeaderAndAFigureItCannotUseIsNamed)
{
    const ParsedQuestion question = parse(
        "Ship A displaces 11 850 t. The following operations are carried out:\n"
        "Operation Compartment Weight (t) LCG (m foap)\n"
        "Load No. 4 hold, cargo 1 200 92.5\n"
        "Discharge No. 1 DB tank, ballast 320 118,4\n"
        "Load No. 2 hold 635 t 60.0 m\n"
        "Calculate the final draughts.\n"
        "After the table a line ending in figures 12 50.0\n");
    const struct {
        const char* name;
        double w_t;
        double at;
    } rows[] = {{"Load No. 4 hold, cargo", 1200.0, 92.5},
                {"Discharge No. 1 DB tank, ballast", -320.0, 118.4},
                {"Load No. 2 hold", 635.0, 60.0}};
    // Exactly three rows: the line that asks for the draughts ends the table, so the last line is
    // not a fourth row although it ends in 12 and 50.0.
    ASSERT_EQ(question.weights.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(question.weights[i].name, rows[i].name) << i;
        // Group spaces make this the hard part. "1 200 92.5" is 1200 and 92.5, while "320 118,4"
        // is 320 and 118.4, although 320 118 could by itself pass for one grouped number. The two
        // columns of the header settle it.
        EXPECT_DOUBLE_EQ(question.weights[i].w_t, rows[i].w_t) << i;
        EXPECT_EQ(question.weights[i].lcg_foap_m, rows[i].at) << i;
    }
    // The evidence keeps the figures as they were written, comma included, while the values are
    // converted.
    EXPECT_EQ(question.weights[1].evidence, "Discharge No. 1 DB tank, ballast 320 118,4");
    // The displacement is read from "displaces"; the line after the table
    // is no row of it, and nothing is left unused.
    ASSERT_TRUE(field(question, "initial_displacement_t"));
    // The group space is read here as well: 11 850 t is 11850 and not 850.
    EXPECT_DOUBLE_EQ(std::get<double>(field(question, "initial_displacement_t")->value), 11850.0);
    EXPECT_EQ(warnings_starting(question, "A figure of"), QStringList());
    // Position first in the header: the last figure is the weight.
    const ParsedQuestion swapped = parse("Item LCG (m foap) Weight (t)\nNo. 3 hold 45.5 1 200\n");
    // The header decides which figure is which, not the size or the order: 45.5 comes first under
    // LCG and 1 200 second under Weight.
    ASSERT_EQ(swapped.weights.size(), 1u);
    EXPECT_DOUBLE_EQ(swapped.weights[0].w_t, 1200.0);
    EXPECT_EQ(swapped.weights[0].lcg_foap_m, 45.5);
    // A Word table's row with a weight and no position leaves the table to
    // the candidate, every row of it named.
    const ParsedQuestion word = parse("Item | Weight (t) | LCG (m foap)\nStores | 40 |\nNo. 1 | 10 | 5.0");
    EXPECT_EQ(warnings_starting(word, "A row of the table was found and not used"),
              (QStringList{"A row of the table was found and not used: \"Stores | 40 |\".",
                           "A row of the table was found and not used: \"No. 1 | 10 | 5.0\"."}));
    EXPECT_TRUE(word.weights.empty());
}

// A number such as 6E0 is refused whole. Reading the part before or after the E would give a
// figure that looks sound and may be wrong by powers of ten, so the candidate is asked to enter it
// by hand.
TEST(ParserNumbers, ANumberInExponentFormIsNeverReadNorAnyPieceOfIt)
{
    const struct {
        const char* text;
        const char* key;
        const char* written;
    } cases[] = {
        {"KG 1.7976931348623157e308 m.", "kg_m", "1.7976931348623157e308"},
        {"Draught forward 6E0 m and aft 6.5 m.", "draught_fwd_m", "6E0"},
        {"Displacement 1.2e+4 tonnes.", "initial_displacement_t", "1.2e+4"},
        {"Free surface moment 5e-1 tm.", "fsm_tm", "5e-1"},
        {"LBP 1,375E2 m.", "lbp_m", "1,375E2"},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(c.text);
        // No field at all may come from the number, not even one marked for checking.
        EXPECT_EQ(field(question, c.key), nullptr) << c.text;
        // One warning for each number, quoting it exactly as written, with its sign and its comma,
        // so that it can be found on the paper.
        EXPECT_EQ(warnings_starting(question, "A number in exponent form"),
                  QStringList{QStringLiteral("A number in exponent form was found: \"%1\". Enter it by hand.")
                                  .arg(QString::fromUtf8(c.written))})
            << c.text;
    }
    // A weight's position: the weight is found, the position is not 999.
    const ParsedQuestion placed = parse("Load 200 t at 9e999 m foap.");
    // The 200 t are still a weight. Only the position is refused, and the weight then asks for one
    // like any other without a position.
    ASSERT_EQ(placed.weights.size(), 1u);
    EXPECT_FALSE(placed.weights[0].lcg_foap_m.has_value());
    EXPECT_EQ(warnings_starting(placed, "A number in exponent form").size(), 1u);
    // Letters and digits mixed in a name are no number at all.
    const ParsedQuestion named = parse("Tank 3E4B holds fuel. KG 7.20 m.");
    // 3E4B has letters on both sides of the 4, so it is a name and not a number with an exponent.
    // The KG after it is read as usual.
    EXPECT_EQ(std::get<double>(field(named, "kg_m")->value), 7.2);
    EXPECT_TRUE(warnings_starting(named, "A number in exponent form").isEmpty());
}

// tied_guesses is filled only when two or more types share the best score and the line that asks
// does not separate them. It is empty for a clear winner and for a text with no hints.
TEST(ParserGuess, ATieNamesEveryTiedTypeInTableOrder)
{
    const struct {
        const char* text;
        QStringList tied;
    } cases[] = {
        {"The trim changes. The ship will heel.", {"P-TRIM-LCB", "P-LIST-FSM"}},
        // The asked line settles a tie where one of the tied types alone
        // scores there.
        {"Find the trim. The ship will heel.", {}},
        {"The curve of statical stability (GZ curve) is drawn and the angle of heel found, allowing for free surface "
         "moments.",
         {"P-LIST-FSM", "P-GZ-CRIT"}},
        {"Find the angle of loll.", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(c.text);
        EXPECT_EQ(question.tied_guesses, c.tied) << c.text;
        // When there is a tie the guess is still made, and it is the first of the tied types, so
        // the two results must agree.
        if (!c.tied.isEmpty()) {
            EXPECT_EQ(question.problem_guess.value_or(""), c.tied.front()) << c.text;
        }
    }
}

namespace {

/// Whether any sentence of the figures not used names the words.
bool listed(const ParsedQuestion& question, const QString& words)
{
    // A plain search for part of a sentence: the words may stand anywhere in it, and a short
    // string such as "12 m" would also be found inside a longer figure like 112 m.
    return std::any_of(question.not_used.begin(), question.not_used.end(),
                       [&](const QString& line) { return line.contains(words); });
}

}  // namespace

TEST(ParserPhrases, AFigureTakesTheRoleItsGoverningWordsGive)
{
    // Each figure is read for what the words that govern it say: a draught
    // the ship is to finish at is a target and never her present one; every
    // quantity not read is listed.
    const struct {
        // The expected fields stand in the parser's own order and not that of the text: KG comes
        // before the displacement even where the ship's displacement is written first. One even
        // keel draught fills both ends, so 7.40 m gives forward and aft 7.4.
        const char* text;
        std::vector<std::string> fields;
        std::vector<const char*> listed;
    } cases[] = {
        {"Ship A is floating at an even keel draught of 7.40 m in water of relative density 1.008. She is to load "
         "cargo so as to finish at a draught aft of 8.10 m. Calculate the cargo to load.",
         {"water_rd=" + n(1.008), "draught_fwd_m=" + n(7.4), "draught_aft_m=" + n(7.4)},
         {"8.1 m"}},
        {"A ship floats at draughts F 6.00 m A 6.40 m in salt water. The draught aft is not to exceed 6.90 m.",
         {"draught_fwd_m=" + n(6.0), "draught_aft_m=" + n(6.4), "water=salt", "water_rd=" + n(1.025) + "?"},
         {"6.9 m"}},
        {"A ship floats at a draught of 5.50 m on an even keel. The required draught aft is 6.20 m.",
         {"draught_fwd_m=" + n(5.5), "draught_aft_m=" + n(5.5)},
         {"6.2 m"}},
        {"Ship A is at a displacement of 13 400 t with a solid KG of 7.50 m. The free surface moments of her slack "
         "tanks total 1 680 t m.",
         {"kg_m=" + n(7.5), "initial_displacement_t=" + n(13400) + "?", "fsm_tm=" + n(1680) + "?"},
         {}},
        {"A ship of displacement 9 000 t has a free surface moment of 2 400 t m in her double bottom tanks.",
         {"initial_displacement_t=" + n(9000) + "?", "fsm_tm=" + n(2400) + "?"},
         {}},
        {"A ship is to enter a dock of relative density 1.012. The fresh water allowance is 190 mm.",
         {"water_rd=" + n(1.012), "water=dock"},
         {"190 mm"}},
        {"A ship of displacement 8 000 t and KG 6.80 m has a tank of oil RD 0,95 partly full, 12 m long and 10 m "
         "wide.",
         {"kg_m=" + n(6.8), "initial_displacement_t=" + n(8000) + "?"},
         {"relative density of 0.95", "12 m", "10 m"}},
        {"A crane of safe working load 30 t lifts a load with a force of 150 kN, the jib head 22 m above the keel "
         "and the tank holding 340 m3.",
         {},
         {"150 kN", "22 m", "340 m3"}},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(c.text);
        EXPECT_EQ(fields_of(question), c.fields) << c.text;
        // The numbers are looked for as the parser writes them: 8.10 m is listed as 8.1 m, and
        // 0,95 as 0.95.
        for (const char* words : c.listed) {
            EXPECT_TRUE(listed(question, words)) << c.text << "\n  lacks " << words << "\n"
                                                 << question.not_used.join("\n").toStdString();
        }
        // An empty list is a check of its own: every quantity in the text must have been used. It
        // does not mean that the case leaves the rest open.
        if (c.listed.empty()) {
            EXPECT_TRUE(question.not_used.isEmpty()) << c.text << "\n" << question.not_used.join("\n").toStdString();
        }
    }
}

TEST(ParserNumbers, AHiddenCharacterInsideAFigureIsDroppedAndTheFigureChecked)
{
    // What a word processor may leave inside a figure and never shows: the
    // figure is read whole, as it shows, and marked for checking.
    for (const char16_t mark : {u'\u2060', u'\u200B', u'\u200C', u'\u200D', u'\u00AD', u'\uFEFF'}) {
        // The character does not show on the screen, so its code is added to any failure as a
        // decimal number; U+200B, for instance, appears as 8203.
        SCOPED_TRACE(static_cast<int>(mark));
        // Seen as 1500 on the page. Were the character taken as a break, the load would be read as
        // 500 t or not at all.
        const QString tonnes = QStringLiteral("1") + QChar(mark) + QStringLiteral("500");
        const ParsedQuestion loads =
            parse(QStringLiteral("A ship floats at draughts F 6.00 m A 6.40 m. She loads %1 t at 50.0 m foap.").arg(tonnes));
        ASSERT_EQ(loads.weights.size(), 1u);
        EXPECT_DOUBLE_EQ(loads.weights[0].w_t, 1500.0);
        EXPECT_FALSE(loads.weights[0].confident);
        // The evidence comes from the text after the character was dropped, so it can be compared
        // with what the page shows.
        EXPECT_TRUE(loads.weights[0].evidence.contains("1500 t")) << loads.weights[0].evidence.toStdString();
        EXPECT_TRUE(loads.warnings.contains(
            "A figure held a character that does not show on the page; it was read as \"1500\". Check it against "
            "the paper."));
        // Neither 1 nor 500 may be left over as a figure of its own once the joined number has
        // been used.
        EXPECT_TRUE(loads.not_used.isEmpty()) << loads.not_used.join("\n").toStdString();
    }
    // The same inside the decimals, where a reading that stopped at the character would give 7.8
    // instead of 7.85. U+0301 is a combining accent, which counts as a hidden character when it
    // stands between digits.
    for (const char16_t mark : {u'\u200B', u'\u00AD', u'\u0301', u'\u2060'}) {
        SCOPED_TRACE(static_cast<int>(mark));
        const ParsedQuestion kg = parse(QStringLiteral("A ship of displacement 9000 t has KG 7.8") + QChar(mark) +
                                        QStringLiteral("5 m. Calculate the GM."));
        const Field* read = field(kg, "kg_m");
        ASSERT_TRUE(read);
        EXPECT_DOUBLE_EQ(std::get<double>(read->value), 7.85);
        // The value is right but the doubt remains, as nothing in the text proves that the two
        // halves belong together.
        EXPECT_FALSE(read->confident);
        EXPECT_EQ(read->evidence, "KG 7.85");
    }
    // An accent on a letter is the word's own, and a figure beside it stands.
    const ParsedQuestion accented = parse(QStringLiteral("Cafe\u0301 stores of 20 t are loaded at 40.0 m foap."));
    ASSERT_EQ(accented.weights.size(), 1u);
    // The accent here follows the letter e and touches no digit, so neither the 20 t nor the
    // position is put in doubt.
    EXPECT_TRUE(accented.weights[0].confident);
}

// These characters are visible or have no known meaning between digits, so dropping them would be
// a guess. The number is given up whole, which sets them apart from the hidden ones that are
// removed and read over.
TEST(ParserNumbers, ADigitRunBrokenByAnUnknownCharacterIsNeverReadInPart)
{
    for (const char16_t mark : {u'\u2603', u'\uFFFD', u'\uE000', u'\u00B0', u'\u03BC'}) {
        SCOPED_TRACE(static_cast<int>(mark));
        const QString written = QStringLiteral("1") + QChar(mark) + QStringLiteral("500");
        const ParsedQuestion question =
            parse(QStringLiteral("A ship floats at draughts F 6.00 m A 6.40 m. She loads %1 t at 50.0 m foap.").arg(written));
        // The first weight is named only in the failure message, which gtest evaluates when the
        // list is not empty, so the index is valid then.
        EXPECT_TRUE(question.weights.empty()) << question.weights[0].w_t;
        // The expected sentence is built by the parser's own function, so this checks that the
        // warning is raised for the whole written number and not how it is worded.
        EXPECT_TRUE(question.warnings.contains(unknown_number_warning(written)));
        // No piece of it is a figure found and not used either.
        EXPECT_FALSE(listed(question, "A figure of 500 ")) << question.not_used.join("\n").toStdString();
        // The blank after the number limits the search to 1 itself; without it any figure that
        // begins with 1 would match.
        EXPECT_FALSE(listed(question, "A figure of 1 ")) << question.not_used.join("\n").toStdString();
    }
}

// "State" can ask for words or for a result. What follows it decides: the trim, the draughts or
// whether the criteria are met come out of a working, while precautions or a behaviour are
// described.
TEST(Theory, AskedToStateAFigureTheWorkingGivesIsNoTheoryQuestion)
{
    // "State the final draughts" is a calculation although the text holds no figure at all, so the
    // ask is judged before the figures are counted.
    const struct {
        const char* text;
        bool theory;
    } cases[] = {
        {"Ship A is at a displacement of 13 400 t with a solid KG of 7.50 m.\n\n(b) State whether she complies with "
         "the intact stability criteria.",
         false},
        {"A ship loads 200 t at 50.0 m foap.\n\n(b) State the final trim.", false},
        {"(b) State the final draughts.", false},
        {"State the precautions to take before entering an enclosed space.", true},
        {"State how a vessel in a stable condition would be expected to behave.", true},
        {"Explain why the ship lists.", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_theory(c.text), c.theory) << c.text;
    }
}

// Each weight's own Kg changes the ship's KG and therefore her GM. When the GM is asked and that
// column is not taken over, the question says so in not_carried, so an answer is not mistaken for
// one that allowed for it.
TEST(ParserAsks, TheGmAfterWeightsWithTheirKgIsNotCarried)
{
    const ParsedQuestion gm = parse(QStringLiteral(
        "A ship of displacement 8 640 t has KG 8.05 m. The following cargo is then loaded:\n"
        "Item | Weight (t) | Kg (m) | LCG (m foap)\nNo. 1 hold | 300 | 4.2 | 100.0\nNo. 2 hold | 150 | 6.0 | 80.0\n"
        "Calculate the final GM."));
    EXPECT_EQ(gm.not_carried, QStringList{"each weight's Kg"});
    // The type asked for is found from the last line, and its absence would show here as an empty
    // string.
    EXPECT_EQ(gm.asked_type.value_or(""), "P-KG-MOMENTS");
    // The same table asked for the draughts is carried.
    const ParsedQuestion draughts = parse(QStringLiteral(
        "A ship of displacement 8 640 t has KG 8.05 m. The following cargo is then loaded:\n"
        "Item | Weight (t) | Kg (m) | LCG (m foap)\nNo. 1 hold | 300 | 4.2 | 100.0\nCalculate the final draughts."));
    // The Kg column is there again, but draughts follow from the weights and their fore and aft
    // positions alone, so leaving it out loses nothing and nothing is reported.
    EXPECT_TRUE(draughts.not_carried.isEmpty());
}
