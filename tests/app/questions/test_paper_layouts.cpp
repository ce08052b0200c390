// Papers in the layouts examination papers use, each written as a Word file
// and as a text PDF whose table cells are drawn each at its own place across
// the page, read and parsed: the weights and the ship's figures come out as
// the paper means them, an item's figures are never the ship's, and what
// cannot be read is named rather than guessed.
#include "app/fixtures/application.h"
#include "app/fixtures/layout_papers.h"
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
using layout_papers::Paper;
using layout_papers::papers_table;

const parser::Field* field(const ParsedQuestion& question, const char* key)
{
    for (const parser::Field& f : question.fields) {
        if (f.key == QLatin1String(key)) {
            return &f;
        }
    }
    return nullptr;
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
