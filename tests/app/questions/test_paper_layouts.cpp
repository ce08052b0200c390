// Papers in the layouts examination papers use, each written as a Word file
// and as a text PDF whose table cells are drawn each at its own place across
// the page, read and parsed: the weights and the ship's figures come out as
// the paper means them, an item's figures are never the ship's, and what
// cannot be read is named rather than guessed.
#include "app/fixtures/application.h"
#include "app/fixtures/paper_files.h"

#include "app/questions/parser.h"
#include "app/questions/reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace app;

struct Expected {
    double w_t;
    std::optional<double> at;
};

struct Paper {
    const char* name;
    QStringList lines;
    std::vector<Expected> weights;
    /// Ship figures that must be read, with their values.
    std::vector<std::pair<const char*, double>> fields;
    /// Ship figures that must not be read (an item's figures).
    std::vector<const char*> absent;
    /// Whether some figure is named as not used.
    bool not_used;
    /// Whether a type is guessed.
    bool typed = true;
};

const parser::Field* field(const ParsedQuestion& question, const char* key)
{
    for (const parser::Field& f : question.fields) {
        if (f.key == QLatin1String(key)) {
            return &f;
        }
    }
    return nullptr;
}

const std::vector<Paper>& papers_table()
{
    static const std::vector<Paper> table = {
        {"kg-column",
         {"Ship A floats at draughts F 6.20 m A 6.80 m in salt water, displacement 14 000 t, LCG 70.10 m foap.",
          "The following cargo is loaded:", "Item | Weight (t) | Kg (m) | LCG (m foap)",
          "No. 1 hold, bagged rice | 620 | 6.80 | 118.2", "No. 4 hold, steel | 95 | 3.10 | 40.5",
          "Calculate the final draughts."},
         {{620.0, 118.2}, {95.0, 40.5}},
         {{"initial_displacement_t", 14000.0}, {"lcg_initial_foap_m", 70.1}},
         {"kg_m"},
         true},
        {"lcg-first",
         {"Ship A floats at draughts F 6.20 m A 6.80 m in salt water. The following cargo is loaded:",
          "Item | LCG (m foap) | Weight (t) | Kg (m)", "No. 1 hold | 118.2 | 620 | 6.80", "Calculate the final draughts."},
         {{620.0, 118.2}},
         {{"draught_fwd_m", 6.2}},
         {"kg_m", "lcg_initial_foap_m"},
         true},
        {"tonnes-lcg-lower-case",
         {"Ship A floats at draughts F 5.20 m A 6.00 m in salt water. The following cargo is loaded:",
          "Compartment | Tonnes | l.c.g. (m)", "No. 2 hold | 400 | 55.0", "Calculate the final draughts."},
         {{400.0, 55.0}},
         {{"draught_aft_m", 6.0}},
         {"lcg_initial_foap_m"},
         false},
        {"weight-tonnes-fwd-of-ap",
         {"Ship A floats at draughts F 5.20 m A 6.00 m in salt water. The following are discharged:",
          "Item | Weight (tonnes) | LCG (m fwd of AP)", "Aft peak, fresh water | 45 | 3.5",
          "Fresh water, No. 6 DB | 60 | 30.0", "Calculate the final draughts."},
         {{-45.0, 3.5}, {-60.0, 30.0}},
         {},
         {"lcg_initial_foap_m"},
         false},
        {"mass-vcg-lcg",
         {"Ship A floats at draughts F 5.20 m A 6.00 m in dock water of RD 1.012. The following is loaded:",
          "Item | Mass (t) | VCG (m) | l.c.g. (m foap)", "No. 3 DB | 210 | 0.6 | 71.0", "Calculate the final draughts."},
         {{210.0, 71.0}},
         {{"water_rd", 1.012}},
         {"kg_m"},
         true},
        {"item-phrasings",
         {"Ship A floats at draughts F 5.80 m A 6.40 m in salt water. Calculate the final draughts after the following:",
          "Discharge 300 t of cargo, part in No. 5 hold (LCG 24.5 m foap).",
          "Discharge 200 t of fuel from No. 3 DB tanks, LCG 62.0 m foap.",
          "Load a heavy lift of 50 t at 80.0 m foap; its centre of gravity is 14.0 m to starboard."},
         {{-300.0, 24.5}, {-200.0, 62.0}, {50.0, 80.0}},
         {},
         {"lcg_initial_foap_m"},
         true},
        {"no-type",
         {"A ship of displacement 8 640 t has KG 8.05 m. The following cargo is then worked:",
          "Item | Weight (t) | Kg (m)", "No. 1 hold | 300 | 4.2", "No. 2 hold | 150 | 6.0",
          "Calculate the final KG and GM."},
         {{300.0, std::nullopt}, {150.0, std::nullopt}},
         {{"initial_displacement_t", 8640.0}},
         {},
         true,
         false},
        {"raised-point",
         {"Ship A floats at draughts F 6\u00b720 m A 6\u00b780 m in salt water, KG 7\u00b780 m.",
          "Load 200 t at 50\u00b70 m foap. Calculate the final draughts."},
         {{200.0, 50.0}},
         {{"kg_m", 7.8}, {"draught_fwd_m", 6.2}, {"draught_aft_m", 6.8}},
         {},
         false},
    };
    return table;
}

TEST(PaperLayouts, EachPaperReadsTheSameAsWordAndAsPdf)
{
    test_app::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Paper& paper : papers_table()) {
        const QString docx = dir.filePath(QString::fromLatin1(paper.name) + QStringLiteral(".docx"));
        const QString pdf = dir.filePath(QString::fromLatin1(paper.name) + QStringLiteral(".pdf"));
        // A closing line, so that no paper is too short to be taken for text.
        const QStringList lines =
            paper.lines + QStringList{"Show all working, and state the method used at each stage of the working."};
        ASSERT_TRUE(papers::write_table_docx(docx, lines)) << paper.name;
        ASSERT_TRUE(papers::write_table_pdf(pdf, lines, {30, 200, 300, 400}, QSizeF(1100, 842))) << paper.name;
        for (const QString& file : {docx, pdf}) {
            SCOPED_TRACE(file.toStdString());
            const auto [text, questions] = read_paper(file);
            ASSERT_EQ(questions.size(), 1u);
            const ParsedQuestion question = parser::parse(questions.front().text);
            ASSERT_EQ(question.weights.size(), paper.weights.size()) << question.text.toStdString();
            for (std::size_t i = 0; i < paper.weights.size(); ++i) {
                EXPECT_DOUBLE_EQ(question.weights[i].w_t, paper.weights[i].w_t) << i;
                EXPECT_EQ(question.weights[i].lcg_foap_m, paper.weights[i].at) << i;
            }
            for (const auto& [key, value] : paper.fields) {
                const parser::Field* read = field(question, key);
                ASSERT_TRUE(read) << key;
                EXPECT_DOUBLE_EQ(std::get<double>(read->value), value) << key;
            }
            for (const char* key : paper.absent) {
                EXPECT_FALSE(field(question, key)) << key << " read from an item";
            }
            // The water is never a tank's.
            if (const parser::Field* water = field(question, "water")) {
                EXPECT_NE(std::get<QString>(water->value), "fresh");
            }
            EXPECT_EQ(!question.not_used.isEmpty(), paper.not_used) << question.not_used.join('\n').toStdString();
            EXPECT_EQ(question.problem_guess.has_value(), paper.typed);
        }
    }
}

}  // namespace
