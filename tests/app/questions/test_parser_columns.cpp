// The question parser on the layouts examination papers use: tables of weights
// read by the words of their heads in any order, every figure with a unit
// either read or named as not used, an item's figures never the ship's, and
// numbers as papers print them.
#include "app/questions/parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace app::parser;

// Returns a pointer into the question's own list, so the ParsedQuestion must outlive it; the tests
// keep a named `question` for that reason. Null means no field with that key was read, which the
// absence checks rely on. The first match wins if a key occurs twice.
const Field* field(const ParsedQuestion& question, const char* key)
{
    for (const Field& f : question.fields) {
        if (f.key == QLatin1String(key)) {
            return &f;
        }
    }
    return nullptr;
}

// Keeps the lines in their original order, so callers can compare them by position as well as
// count them. The match is case-sensitive and tied to the start of the line, so a phrase quoted
// further along does not count.
QStringList starting(const QStringList& lines, const char* start)
{
    QStringList out;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String(start))) {
            out.push_back(line);
        }
    }
    return out;
}

/// The table as a Word table gives it (cells joined by bars) and as a PDF's
/// text gives it (the words alone).
std::vector<QString> both_layouts(const QString& table)
{
    QString words = table;
    // Only a bar with a space on both sides is replaced. A row ending in " |", such as one with an
    // empty last cell, would keep that bar, so tables of that kind are spelt out in both forms by
    // hand instead.
    words.replace(QStringLiteral(" | "), QStringLiteral(" "));
    return {table, words};
}

// One weight the parser must produce. An empty `at` says the weight has to be read with no
// position at all, which is different from a position of zero.
struct Row {
    double w_t;
    std::optional<double> at;
};

TEST(ParserColumns, EachColumnIsReadByItsHeadInAnyOrder)
{
    const struct {
        const char* table;
        std::vector<Row> rows;
        /// The figures of columns the form has no box for, named.
        int not_used;
    } cases[] = {
        // The usual layout: the Kg column is never the tonnes.
        {"Item | Weight (t) | Kg (m) | LCG (m foap)\n"
         "Load No. 1 hold, bagged rice | 620 | 6.80 | 118.2\n"
         "Load No. 4 hold, steel | 1 200 | 4.10 | 40.5\n",
         {{620.0, 118.2}, {1200.0, 40.5}},
         2},
        {"Item | LCG | Weight | Kg\nLoad No. 1 hold | 118.2 | 620 | 6.80\n", {{620.0, 118.2}}, 1},
        {"Compartment | Tonnes | l.c.g. (m)\nLoad No. 2 hold | 400 | 55.0\n", {{400.0, 55.0}}, 0},
        {"Item | Weight (tonnes) | LCG (m fwd of AP)\nLoad stores | 35 | 12.5\n", {{35.0, 12.5}}, 0},
        {"Item | Mass (t) | VCG (m) | l.c.g. (m foap)\nLoad No. 3 DB | 210 | 0.6 | 71.0\n", {{210.0, 71.0}}, 1},
        {"Item | Weight (t) | Kg (m above keel) | TCG (m from CL) | LCG (m foap)\n"
         "Load No. 3 hold | 300 | 5.5 | 2.0 | 64.0\n",
         {{300.0, 64.0}},
         2},
        // Kg and weight only: the weight is read, with no position.
        {"Item | Weight (t) | KG (m)\nLoad deck cargo | 150 | 12.0\n", {{150.0, std::nullopt}}, 1},
    };
    for (const auto& c : cases) {
        // Both layouts are held to the same expectations, so a table passes only if the bars make
        // no difference. The text is printed on failure to show which of the two went wrong.
        for (const QString& text : both_layouts(QString::fromUtf8(c.table))) {
            const ParsedQuestion question = parse(text);
            // This has to be an ASSERT, since the loop below indexes `weights` by the expected
            // rows and would run past the end of a shorter list.
            ASSERT_EQ(question.weights.size(), c.rows.size()) << text.toStdString();
            for (std::size_t i = 0; i < c.rows.size(); ++i) {
                // "1 200" must come out as 1200. In the layout without bars it stands as "steel 1
                // 200 4.10 40.5", so the grouping space has to be told apart from the spaces
                // between columns.
                EXPECT_DOUBLE_EQ(question.weights[i].w_t, c.rows[i].w_t) << text.toStdString();
                // Compares optionals, so an empty expectation passes only if no position was set;
                // the Kg figure 12.0 must not end up here.
                EXPECT_EQ(question.weights[i].lcg_foap_m, c.rows[i].at) << text.toStdString();
            }
            // The count is of figures, not columns: two rows with one Kg column give 2, and so
            // does a single row with both Kg and TCG.
            EXPECT_EQ(starting(question.not_used, "A figure of").size(), static_cast<std::size_t>(c.not_used))
                << text.toStdString();
            // No ship figure is read from a row.
            EXPECT_FALSE(field(question, "kg_m")) << text.toStdString();
            EXPECT_FALSE(field(question, "lcg_initial_foap_m")) << text.toStdString();
        }
    }
    // A row's own digits before its figures are its name's.
    const ParsedQuestion named = parse("Item Weight (t) Kg (m) LCG (m foap)\nLoad No. 1 hold, bagged rice 620 6.80 118.2");
    ASSERT_EQ(named.weights.size(), 1u);
    // Three heads after "Item" take the last three figures, 620, 6.80 and 118.2, which leaves the
    // 1 of "No. 1" in the name.
    EXPECT_EQ(named.weights[0].name, "Load No. 1 hold, bagged rice");
    // The whole list is compared, so one extra line would fail the test as surely as a changed
    // wording.
    EXPECT_EQ(named.not_used,
              QStringList{"A figure of 6.80 under \"Kg (m)\" was found and not used: "
                          "\"Load No. 1 hold, bagged rice 620 6.80 118.2\"."});
}

TEST(ParserColumns, ATableItCannotReadIsNamedWithEveryRowAndNeverDropped)
{
    const struct {
        const char* table;
        const char* reason;
    } cases[] = {
        {"Item | Weight (t) | Remarks | LCG (m foap)\nLoad No. 1 | 100 | bagged | 50.0\nLoad No. 2 | 200 | steel | 60.0\n",
         "its column \"Remarks\" names no figure this form knows"},
        {"Item | Weight (t) | LCG (m foap)\nLoad No. 1 | 100 | 50.0\nLoad stores | 40 |\n",
         "its row \"Load stores | 40 |\" has fewer figures than the head has columns"},
        {"Item Weight (t) LCG (m foap)\nLoad No. 1 hold 100 50.0\nLoad stores 40\n",
         "its row \"Load stores 40\" has fewer figures than the head has columns"},
        {"Item Weight (t) Remarks LCG (m foap)\nLoad No. 1 hold 100 bagged 50.0\nLoad No. 2 hold 200 steel 60.0\n",
         "its column \"Remarks\" names no figure this form knows"},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(QString::fromUtf8(c.table));
        // One bad column or row refuses the whole table: "Load No. 1 | 100 | 50.0" is complete,
        // yet gives no weight when the row after it is short.
        EXPECT_TRUE(question.weights.empty()) << c.table;
        const QStringList named = starting(question.not_used, "The table headed");
        ASSERT_EQ(named.size(), 1u) << c.table;
        EXPECT_TRUE(named[0].contains(QString::fromUtf8(c.reason))) << named[0].toStdString();
        // Every table here has two rows, and both must be named, including the one that could have
        // been read by itself.
        EXPECT_EQ(starting(question.not_used, "A row of the table was found and not used").size(), 2u) << c.table;
        // What is not used stands among the warnings too.
        for (const QString& line : question.not_used) {
            // Each line has to appear word for word in both lists, so a change to the wording must
            // reach both.
            EXPECT_TRUE(question.warnings.contains(line)) << line.toStdString();
        }
    }
}

TEST(ParserAccounted, EveryFigureWithAUnitIsReadOrNamed)
{
    const ParsedQuestion question = parse(
        "A ship of displacement 8 640 t floats at draughts F 6.20 m A 6.80 m in salt water, and the following cargo "
        "is loaded: 400 t at 50.0 m foap. MCTC 150 t m, TPC 22.5, heel 5 degrees, permeability 60 per cent, "
        "volume 1200 m3 of oil of 0.9 t/m3, bilge keel 30 cm.");
    // The displacement is the ship's, never a weight.
    ASSERT_TRUE(field(question, "initial_displacement_t"));
    EXPECT_DOUBLE_EQ(std::get<double>(field(question, "initial_displacement_t")->value), 8640.0);
    // Several figures in the sentence are in tonnes or units built on them, but only the 400 t
    // that is loaded may become a weight.
    ASSERT_EQ(question.weights.size(), 1u);
    EXPECT_DOUBLE_EQ(question.weights[0].w_t, 400.0);
    const QStringList figures = starting(question.not_used, "A figure of");
    // Listed in the order of the text, with units in one spelling: "150 t m" becomes "150.0 tm"
    // and "60 per cent" becomes "60.0 percent". TPC 22.5 carries no unit and is not expected here.
    const QStringList expected = {"150.0 tm", "5.0 degrees", "60.0 percent", "1200.0 m3", "0.9 t/m3", "30.0 cm"};
    ASSERT_EQ(figures.size(), expected.size()) << figures.join('\n').toStdString();
    // Only the start of each line is checked, so the rest of the message may vary. The size check
    // above keeps the index in range.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(figures[i].startsWith(QStringLiteral("A figure of ") + expected[i])) << figures[i].toStdString();
    }
    // Nothing left over: nothing to tick.
    EXPECT_TRUE(parse("Draughts F 6.20 m A 6.80 m. Load 200 t at 50.0 m foap.").not_used.isEmpty());
}

TEST(ParserAccounted, AnItemsFiguresAreNeverTheShips)
{
    const struct {
        const char* text;
        /// The key that must not be read, and the one that must.
        const char* absent;
        // Each case sets one of the two keys and leaves the other null, and a null key skips its
        // check below.
        const char* present;
    } cases[] = {
        {"Discharge 300 t of cargo, part in No. 5 hold (LCG 24.5 m foap).", "lcg_initial_foap_m", nullptr},
        {"Cargo stowed in No. 5 hold (LCG 24.5 m foap) is to be worked.", "lcg_initial_foap_m", nullptr},
        {"Discharge 200 t of fuel from No. 3 DB tanks, LCG 62.0 m foap, and calculate the draughts.",
         "lcg_initial_foap_m", nullptr},
        {"A heavy lift of 50 t is loaded; its centre of gravity is 14.0 m to starboard.", "lcg_initial_foap_m",
         nullptr},
        // Tonnes of something, whatever is done with them, and a figure after
        // a space's name and a comma, are an item's.
        {"200 t of fuel will be consumed from No. 3 DB tanks, LCG 62.0 m foap.", "lcg_initial_foap_m", nullptr},
        {"Fuel will be taken from No. 3 DB tanks, LCG 62.0 m foap.", "lcg_initial_foap_m", nullptr},
        {"Load 120 t of fresh water in No. 6 DB at 30.0 m foap.", "water", nullptr},
        {"Item | Weight (t) | LCG (m foap)\nFresh water, No. 6 DB | 120 | 30.0\n", "water", nullptr},
        {"Load 200 t at KG 7.80 m at 40.0 m foap.", "kg_m", nullptr},
        // The ship's own figures are read as ever.
        {"The ship's LCG is 70.20 m foap. Load 200 t at 50.0 m foap.", nullptr, "lcg_initial_foap_m"},
        {"Load 200 t at 50.0 m foap. The ship's LCG is 70.20 m foap.", nullptr, "lcg_initial_foap_m"},
        {"She floats in fresh water at draughts F 5.00 m A 5.40 m.", nullptr, "water"},
        {"In dock water of RD 1.010 she floats at draughts F 5.00 m A 5.40 m.", nullptr, "water"},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(QString::fromUtf8(c.text));
        if (c.absent) {
            EXPECT_FALSE(field(question, c.absent)) << c.text;
        }
        if (c.present) {
            EXPECT_TRUE(field(question, c.present)) << c.text;
        }
    }
    // Keeping 62.0 from the ship is not enough; it must also arrive as the position of the 200 t.
    const ParsedQuestion fuel = parse("Discharge 200 t of fuel from No. 3 DB tanks, LCG 62.0 m foap.");
    ASSERT_EQ(fuel.weights.size(), 1u);
    EXPECT_EQ(fuel.weights[0].lcg_foap_m, 62.0);
}

TEST(ParserNumbers, ARaisedPointIsAPointAndABrokenDigitRunIsNamed)
{
    // An empty value marks a number that must be refused, not one whose result does not matter.
    const struct {
        const char* text;
        const char* key;
        std::optional<double> value;
    } cases[] = {
        {"KG 7\u00b780 m", "kg_m", 7.8},
        {"KG 7\u221980 m", "kg_m", 7.8},
        {"KG 7\u202780 m", "kg_m", 7.8},
        {"Initial LCG 50\u00b70 m foap", "lcg_initial_foap_m", 50.0},
        {"KG 0x7 m", "kg_m", std::nullopt},
        {"KG 7'80 m", "kg_m", std::nullopt},
    };
    for (const auto& c : cases) {
        const ParsedQuestion question = parse(QString::fromUtf8(c.text));
        const Field* read = field(question, c.key);
        if (!c.value) {
            // No part of a broken run may be salvaged: "0x7" must not give 0 or 7, nor "7'80" give
            // 7 or 780. Exactly one warning has to name it.
            EXPECT_FALSE(read) << c.text;
            EXPECT_EQ(starting(question.warnings, "A number in a form this reader does not know").size(), 1u)
                << c.text;
            // There is no field to look into for a refused number, so the checks below, which
            // dereference `read`, are skipped.
            continue;
        }
        ASSERT_TRUE(read) << c.text;
        EXPECT_DOUBLE_EQ(std::get<double>(read->value), *c.value) << c.text;
        // A raised point counts as an ordinary decimal point, so the reading must not be marked as
        // doubtful.
        EXPECT_TRUE(read->confident) << c.text;
    }
    // The same point is tried inside a loading phrase and then through `number_value` directly, as
    // the table above only covers figures of the ship.
    const ParsedQuestion weight = parse(QString::fromUtf8("Load 200 t at 50\u00b70 m foap."));
    ASSERT_EQ(weight.weights.size(), 1u);
    EXPECT_EQ(weight.weights[0].lcg_foap_m, 50.0);
    EXPECT_EQ(number_value(QString::fromUtf8("7\u00b780")), 7.8);
}

}  // namespace
