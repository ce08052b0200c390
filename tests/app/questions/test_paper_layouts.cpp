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

#include "stability/json.h"
#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace app;
using layout_papers::Paper;
using layout_papers::papers_table;

// Searches the parsed fields in order and returns the first whose key matches, or null when the
// question gave no such figure. The pointer points into `question.fields`, so the question must be
// a named object that outlives it; callers check for null before they dereference.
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
    // Drawing text to a PDF needs Qt's fonts, which need the application object, so this comes
    // before the first paper is written.
    test_app::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Paper& paper : papers_table()) {
        const QString docx = dir.filePath(QString::fromLatin1(paper.name) + QStringLiteral(".docx"));
        const QString pdf = dir.filePath(QString::fromLatin1(paper.name) + QStringLiteral(".pdf"));
        // A closing line, so that no paper is too short to be taken for text.
        const QStringList lines =
            paper.lines + QStringList{"Show all working, and state the method used at each stage of the working."};
        // The same lines go into both files, so a difference between the two runs below comes from
        // the format and not from the wording. The four numbers in the PDF call are the places
        // across the page at which the cells of a row begin.
        ASSERT_TRUE(papers::write_table_docx(docx, lines)) << paper.name;
        ASSERT_TRUE(papers::write_table_pdf(pdf, lines, {30, 200, 300, 400}, QSizeF(1100, 842))) << paper.name;
        for (const QString& file : {docx, pdf}) {
            SCOPED_TRACE(file.toStdString());
            const auto [text, questions] = read_paper(file);
            // `front()` on the next line needs at least one question. More than one would mean
            // that the reader took something inside the paper for the start of another question.
            ASSERT_EQ(questions.size(), 1u);
            const ParsedQuestion question = parser::parse(questions.front().text);
            // The loop below indexes both lists by the same `i`, so the counts must agree first.
            // Weights are compared in the paper's order: the same weights read in another order
            // fail.
            ASSERT_EQ(question.weights.size(), paper.weights.size()) << question.text.toStdString();
            for (std::size_t i = 0; i < paper.weights.size(); ++i) {
                EXPECT_DOUBLE_EQ(question.weights[i].w_t, paper.weights[i].w_t) << i;
                EXPECT_EQ(question.weights[i].lcg_foap_m, paper.weights[i].at) << i;
            }
            for (const auto& [key, value] : paper.fields) {
                const parser::Field* read = field(question, key);
                // Stops here when the figure is missing, as the next line dereferences the
                // pointer. `std::get<double>` throws if the parser stored the figure as text, so
                // `fields` may list numeric figures only.
                ASSERT_TRUE(read) << key;
                EXPECT_DOUBLE_EQ(std::get<double>(read->value), value) << key;
            }
            for (const char* key : paper.absent) {
                EXPECT_FALSE(field(question, key)) << key << " read from an item";
            }
            // The water is never a tank's.
            if (const parser::Field* water = field(question, "water")) {
                // A paper need not name its water, so a missing field passes. When there is one,
                // it must hold text, or `std::get<QString>` throws.
                EXPECT_NE(std::get<QString>(water->value), "fresh");
            }
            // Both sides are yes or no: the paper says whether something should be left over, not
            // what or how much. The text left over is printed on failure. The next check treats
            // the guessed type in the same way: whether one was made, not which.
            EXPECT_EQ(!question.not_used.isEmpty(), paper.not_used) << question.not_used.join('\n').toStdString();
            EXPECT_EQ(question.problem_guess.has_value(), paper.typed);
        }
    }
}

}  // namespace

namespace {

// Three questions, each with figures of its own, to be set out as papers set
// questions out. A line with " | " is a table row.
const std::vector<QStringList> QUESTIONS = {
    {"Ship A is floating in salt water at draughts F 5.84 m, A 6,62 m. The following are loaded and discharged:",
     "Item | Weight (t) | LCG (m foap)", "Cargo No. 1 hold | 1 200 | 98.5", "Cargo No. 3 hold | 760 | 55.0",
     "Ballast fore peak | -450 | 118.6", "Stores | 310 | 63.2", "Fresh water No. 6 DB | -85 | 3.0",
     "Calculate the final draughts."},
    {"Ship A has a displacement of 12 850 t and KG 7.62 m. She loads 400 t at 40.0 m foap and then loads 250 t at "
     "90.0 m foap.",
     "Calculate the final draughts."},
    {"A ship floats at draughts F 4.90 m A 5.30 m in dock water of RD 1.010. She discharges 300 t at 20.0 m foap.",
     "Calculate the final draughts."},
};

/// What each question holds, and nothing of another.
const struct Expected {
    // Entry `q` belongs to `QUESTIONS[q]`, so the two lists must keep the same order and length.
    // Values are what the notation means, not how it is typed: the first question writes its after
    // draught as "6,62" and 6.62 is expected.
    std::vector<std::pair<const char*, double>> fields;
    // How many weights the parser should find: five table rows in the first question, whose
    // heading row does not count, two loads in one sentence of the second, and one discharge in
    // the third.
    std::size_t weights;
} EXPECTED[] = {
    {{{"draught_fwd_m", 5.84}, {"draught_aft_m", 6.62}}, 5},
    {{{"initial_displacement_t", 12850.0}, {"kg_m", 7.62}}, 2},
    {{{"draught_fwd_m", 4.90}, {"draught_aft_m", 5.30}, {"water_rd", 1.010}}, 1},
};

/// The questions under headings of one layout: `heading(n)` gives the
/// heading line (empty for none) and `first(n)` the text set before the first
/// line of the question.
QStringList laid_out(const std::function<QString(int)>& heading, const std::function<QString(int)>& first)
{
    // This line stands above the first number in each layout, so the reader must not count it as a
    // question of its own: three questions are still expected.
    QStringList lines = {"Attempt ALL questions. Show all working."};
    for (std::size_t q = 0; q < QUESTIONS.size(); ++q) {
        const int n = static_cast<int>(q) + 1;
        if (!heading(n).isEmpty()) {
            lines.push_back(heading(n));
        }
        QStringList body = QUESTIONS[q];
        // Only the copy in `body` gets the prefix. With a `first` that gives "2. ", the second
        // question begins "2. Ship A has a displacement of 12 850 t", and its other lines stay as
        // they are.
        body.front() = first(n) + body.front();
        lines += body;
    }
    return lines;
}

/// The same in Word: each line a paragraph, each run of rows a table; the
/// first line of each question numbered by Word's list when `numbered`.
QString word_blocks(const QStringList& lines, const std::function<bool(const QString&)>& numbered)
{
    // Rows are held back in `rows` until a line that is not a row arrives, since a table has to be
    // written whole. Cells are split on the same " | " that marks a row, so a sentence containing
    // it would become a table row.
    QString blocks;
    std::vector<QStringList> rows;
    for (const QString& line : lines) {
        if (line.contains(" | ")) {
            rows.push_back(line.split(" | "));
            continue;
        }
        // The pending table must go out before the paragraph that ends it, or the table would land
        // after text that follows it in the paper.
        if (!rows.empty()) {
            blocks += papers::table(rows);
            rows.clear();
        }
        blocks += numbered(line) ? papers::numbered_para(line, 1) : papers::para(line);
    }
    // Writes a table that ends the paper, which has no later paragraph to push it out.
    if (!rows.empty()) {
        blocks += papers::table(rows);
    }
    return blocks;
}

// Matches the whole line exactly, so it recognises an opening line only if `laid_out` put nothing
// before it. With a prefix such as "1. " no line would match, and Word's list would number none.
bool first_line(const QString& line)
{
    return std::any_of(QUESTIONS.begin(), QUESTIONS.end(), [&](const QStringList& q) { return q.front() == line; });
}

}  // namespace

TEST(PaperLayouts, AQuestionStartsAtItsNumberHoweverThePaperSetsIt)
{
    test_app::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto none = [](int) { return QString(); };
    // Six ways of setting the number. The first four put it on a line of its own ("1.", "1",
    // "Question 1", "Q 1"), and the last two put it before the opening words ("1. Ship A", "1)
    // Ship A"). The questions are otherwise the same, so one table of expected figures serves all
    // six.
    const struct {
        const char* name;
        QStringList lines;
    } layouts[] = {
        {"alone", laid_out([](int n) { return QStringLiteral("%1.").arg(n); }, none)},
        {"own_paragraph", laid_out([](int n) { return QString::number(n); }, none)},
        {"question_n", laid_out([](int n) { return QStringLiteral("Question %1").arg(n); }, none)},
        {"q_n", laid_out([](int n) { return QStringLiteral("Q %1").arg(n); }, none)},
        {"first_line", laid_out(none, [](int n) { return QStringLiteral("%1. ").arg(n); })},
        {"bracket", laid_out(none, [](int n) { return QStringLiteral("%1) ").arg(n); })},
    };
    const std::vector<int> columns = {30, 260, 380, 480};
    for (const auto& layout : layouts) {
        const QString docx = dir.filePath(QString::fromLatin1(layout.name) + ".docx");
        const QString pdf = dir.filePath(QString::fromLatin1(layout.name) + ".pdf");
        ASSERT_TRUE(papers::write_table_docx(docx, layout.lines));
        ASSERT_TRUE(papers::write_table_pdf(pdf, layout.lines, columns, QSizeF(1100, 842)));
        for (const QString& file : {docx, pdf}) {
            SCOPED_TRACE(file.toStdString());
            const auto [text, questions] = read_paper(file);
            ASSERT_EQ(questions.size(), QUESTIONS.size()) << text.toStdString();
            for (std::size_t q = 0; q < questions.size(); ++q) {
                SCOPED_TRACE(q + 1);
                // The reader must give the bare number whatever surrounds it: "Q 2", "2." and "2)"
                // all have to come out as "2".
                EXPECT_EQ(questions[q].number, QString::number(q + 1));
                const ParsedQuestion question = parser::parse(questions[q].text);
                EXPECT_EQ(question.weights.size(), EXPECTED[q].weights) << questions[q].text.toStdString();
                // Keys this question states itself. They are gathered here because the search for
                // another question's figures below has to pass over them.
                std::set<QString> own;
                for (const auto& [key, value] : EXPECTED[q].fields) {
                    own.insert(key);
                    const parser::Field* read = field(question, key);
                    ASSERT_TRUE(read) << key << "\n" << questions[q].text.toStdString();
                    EXPECT_DOUBLE_EQ(std::get<double>(read->value), value) << key;
                }
                // No figure of another question's.
                for (std::size_t other = 0; other < std::size(EXPECTED); ++other) {
                    for (const auto& [key, value] : EXPECTED[other].fields) {
                        const parser::Field* read = field(question, key);
                        // A key the question owns was already compared with its own value above,
                        // so only keys it does not state are tested. In question 2 a forward
                        // draught of 5.84 or 4.90 would have leaked from question 1 or 3 and
                        // fails.
                        if (other != q && !own.count(key) && read) {
                            EXPECT_NE(std::get<double>(read->value), value) << key << " of question " << other + 1;
                        }
                    }
                }
            }
        }
    }
}

TEST(PaperLayouts, AQuestionTableAndWordsOwnNumberingSplitAsTypedNumbersDo)
{
    test_app::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An `ASSERT_` that fails in here returns from the lambda only, so the cases that follow in
    // the test still run. `parts_of_second` is how many lettered parts the second question should
    // have, and is 0 where the paper letters none.
    const auto check = [&](const QString& file, std::size_t parts_of_second) {
        SCOPED_TRACE(file.toStdString());
        const auto [text, questions] = read_paper(file);
        ASSERT_EQ(questions.size(), QUESTIONS.size()) << text.toStdString();
        for (std::size_t q = 0; q < questions.size(); ++q) {
            const ParsedQuestion question = parser::parse(questions[q].text);
            EXPECT_EQ(question.weights.size(), EXPECTED[q].weights) << questions[q].text.toStdString();
            for (const auto& [key, value] : EXPECTED[q].fields) {
                const parser::Field* read = field(question, key);
                ASSERT_TRUE(read) << key << "\n" << questions[q].text.toStdString();
                EXPECT_DOUBLE_EQ(std::get<double>(read->value), value) << key;
            }
        }
        EXPECT_EQ(questions[1].parts.size(), parts_of_second) << questions[1].text.toStdString();
    };

    // Word's own numbering: the number is Word's, shown and not typed; the
    // second question's parts lettered by the list's second level.
    {
        // No heading and no prefix: the number must not appear in the text, and `first_line` has
        // to find the opening lines unchanged.
        QStringList lines = laid_out([](int) { return QString(); }, [](int) { return QString(); });
        QString blocks = word_blocks(lines, first_line);
        // `replace` takes out every match, so the asked line goes from all three questions, not
        // just the second. The checks made on them, weights and stated figures, do not depend on
        // it.
        blocks.replace(papers::para("Calculate the final draughts.").repeated(1), QString());
        const QString parts = papers::numbered_para("Calculate the final draughts after both weights are loaded.", 1, 1) +
                              papers::numbered_para("State the final trim after both weights are loaded.", 1, 1);
        // The second question's asked line becomes its two lettered parts.
        const QString second = papers::numbered_para(QUESTIONS[1].front(), 1);
        // Puts the two parts straight after the second question's opening line. `second` must be
        // built by the same call as in `word_blocks`, because a text that does not match is left
        // alone without an error; the expected count of 2 parts would then fail.
        blocks.replace(second, second + parts);
        ASSERT_TRUE(papers::write_numbered_docx(dir.filePath("numbered.docx"), blocks));
        check(dir.filePath("numbered.docx"), 2);
    }

    // A table that lays out questions: the number in a cell of its own, the
    // question's words (and its own table) in the cell beside it.
    {
        // Builds one outer row per question. The cell beside the number holds paragraphs and, for
        // the first question, a table nested inside the cell, so the reader meets a weight table
        // within the layout table and must still find five weights in it.
        QString rows;
        for (std::size_t q = 0; q < QUESTIONS.size(); ++q) {
            QString words;
            std::vector<QStringList> table;
            for (const QString& line : QUESTIONS[q]) {
                if (line.contains(" | ")) {
                    table.push_back(line.split(" | "));
                    continue;
                }
                // Rows are written out only when a plain line follows them, and nothing is written
                // after the loop. Each question must therefore end in a plain line, as these three
                // do with their asked line.
                if (!table.empty()) {
                    words += papers::table(table);
                    table.clear();
                }
                words += papers::para(line);
            }
            rows += "<w:tr>" + papers::cell_of(papers::para(QString::number(q + 1))) + papers::cell_of(words) + "</w:tr>";
        }
        ASSERT_TRUE(papers::write_docx(dir.filePath("question_table.docx"),
                                       papers::para("Attempt ALL questions. Show all working.") +
                                           "<w:tbl><w:tblPr/>" + rows + "</w:tbl>"));
        check(dir.filePath("question_table.docx"), 0);

        // Printed, the number stands at the left and the words beside it.
        QStringList lines = {"Attempt ALL questions. Show all working."};
        // Only a question's first line carries its number; the others start with an empty cell,
        // which keeps the words in the second column. A row of the question's own table then has
        // four cells, such as an empty one, "Stores", "310" and "63.2", one for each of the four
        // column places given below.
        for (std::size_t q = 0; q < QUESTIONS.size(); ++q) {
            for (qsizetype i = 0; i < QUESTIONS[q].size(); ++i) {
                lines.push_back((i == 0 ? QString::number(q + 1) : QString()) + " | " + QUESTIONS[q][i]);
            }
        }
        ASSERT_TRUE(papers::write_table_pdf(dir.filePath("question_table.pdf"), lines, {30, 60, 290, 410},
                                            QSizeF(1100, 842)));
        check(dir.filePath("question_table.pdf"), 0);
    }
}

TEST(PaperLayouts, ANumberedListInsideAQuestionNeverSplitsIt)
{
    test_app::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both papers hold numbers that look like question numbers. "1. Loads 1 200 t" has the same
    // form as the "1. Ship A" that does start a question in the layouts above, so the reader
    // cannot go by the form of the number alone.
    const struct {
        const char* name;
        QStringList lines;
        std::size_t weights;
    } papers_of[] = {
        {"numbered_rows",
         {"Ship A is floating in salt water at draughts F 5.84 m, A 6.62 m. The following are loaded and discharged:",
          "No. | Item | Weight (t) | LCG (m foap)", "1 | Cargo No. 1 hold | 1 200 | 98.5",
          "2 | Cargo No. 3 hold | 760 | 55.0", "3 | Ballast fore peak | -450 | 118.6", "4 | Stores | 310 | 63.2",
          "Calculate the final draughts."},
         4},
        {"operations",
         {"Ship A is floating in salt water at draughts F 5.84 m, A 6.62 m. The following operations then take place:",
          "1. Loads 1 200 t at 98.5 m foap.", "2. Loads 760 t at 55.0 m foap.", "3. Discharges 450 t at 118.6 m foap.",
          "Calculate the final draughts."},
         3},
    };
    for (const auto& paper : papers_of) {
        const QString docx = dir.filePath(QString::fromLatin1(paper.name) + ".docx");
        const QString pdf = dir.filePath(QString::fromLatin1(paper.name) + ".pdf");
        ASSERT_TRUE(papers::write_table_docx(docx, paper.lines));
        ASSERT_TRUE(papers::write_table_pdf(pdf, paper.lines, {30, 60, 260, 380}, QSizeF(1100, 842)));
        for (const QString& file : {docx, pdf}) {
            SCOPED_TRACE(file.toStdString());
            const auto [text, questions] = read_paper(file);
            // If the numbers 1 to 4 or 1 to 3 were taken for questions, there would be several
            // here. The label below confirms that the reader fell back to treating the paper as
            // one piece, and the count of weights that no numbered line was lost.
            ASSERT_EQ(questions.size(), 1u) << text.toStdString();
            EXPECT_EQ(questions.front().label, "The whole document");
            EXPECT_EQ(parser::parse(questions.front().text).weights.size(), paper.weights) << text.toStdString();
        }
    }
}

namespace {

using stability::Json;

// The file is parsed on the first call and kept for the rest of the run, so references to its
// entries stay valid. The first call comes while the parameterised tests are being registered,
// before a test body runs. A missing or malformed file makes `Json::parse` throw at that point.
const Json& catalogue()
{
    static const Json data = [] {
        std::ifstream in(testsupport::source_data_dir() / "practice.json");
        return Json::parse(in);
    }();
    return data.at("problems");
}

// Gives each type once, in the order in which it first appears in the catalogue. The types become
// test names, and GoogleTest does not accept the same name twice.
std::vector<std::string> catalogue_types()
{
    std::vector<std::string> out;
    for (const Json& entry : catalogue()) {
        const std::string type = entry.at("problem").get<std::string>();
        if (std::find(out.begin(), out.end(), type) == out.end()) {
            out.push_back(type);
        }
    }
    return out;
}

/// Whether the number is one of the `given`'s, at any depth.
bool holds_number(const Json& json, double value)
{
    // The sign counts: a `given` that holds -450 does not hold 450. The tolerance only absorbs
    // rounding in the conversion from text.
    if (json.is_number()) {
        return std::fabs(json.get<double>() - value) < 1e-9;
    }
    if (json.is_structured()) {
        return std::any_of(json.begin(), json.end(), [&](const Json& item) { return holds_number(item, value); });
    }
    return false;
}

/// The weights of a `given` as the form holds them: each with its tonnes and
/// its position and nothing else the form has no box for.
bool placed_weights(const Json& given)
{
    // A `given` without weights yields a null value here, which is not an array, so the answer is
    // false. One weight that also states a `kg_m` makes the whole list false; `own_words` then
    // uses the question's prose and `faults` leaves the weights uncompared.
    const Json weights = given.value("weights", Json());
    return weights.is_array() && !weights.empty() && std::all_of(weights.begin(), weights.end(), [](const Json& w) {
               return w.contains("w_t") && w.contains("lcg_foap_m") && !w.contains("kg_m");
           });
}

/// The question's own words: its opening, its operations (its weights as a
/// table where the form holds them whole) and its asked lines.
QStringList own_words(const Json& entry)
{
    // The lines under `other_data` are left out on purpose: what stands only there cannot be read
    // back, which is why some questions are exempted further down.
    const Json& words = entry.at("question");
    const Json& given = entry.at("given");
    QStringList lines;
    for (const Json& line : words.value("opening", Json::array())) {
        lines.push_back(QString::fromStdString(line.get<std::string>()));
    }
    // The table replaces the operations prose, so that no weight is stated twice. The sign becomes
    // a word: -450 is written as "Discharge" and "450". Tonnes are printed without decimals and
    // positions with two, so a finer value in the catalogue would be rounded here and then
    // reported by `faults`.
    if (placed_weights(given)) {
        lines.push_back("The following cargo is then worked:");
        lines.push_back("Item | Operation | Weight (t) | LCG (m foap)");
        for (const Json& weight : given.at("weights")) {
            const double w = weight.at("w_t").get<double>();
            lines.push_back(QStringLiteral("%1 | %2 | %3 | %4")
                                .arg(QString::fromStdString(weight.value("name", std::string("Cargo"))),
                                     w < 0 ? QStringLiteral("Discharge") : QStringLiteral("Load"))
                                .arg(std::fabs(w), 0, 'f', 0)
                                .arg(weight.at("lcg_foap_m").get<double>(), 0, 'f', 2));
        }
    } else {
        for (const Json& line : words.value("operations", Json::array())) {
            lines.push_back(QString::fromStdString(line.get<std::string>()));
        }
    }
    for (const Json& line : words.value("asked", Json::array())) {
        lines.push_back(QString::fromStdString(line.get<std::string>()));
    }
    return lines;
}

/// The given's member that is the field's figure for the type, if any.
std::optional<std::string> given_key(const std::string& problem, const Json& given, const QString& key)
{
    // Names are tried in the order the `given` holds them, and the first that `same_figure`
    // accepts for this type wins. The result is the name used in the `given`, which may differ
    // from the form's `key`.
    for (const auto& [name, value] : given.items()) {
        if (stability::same_figure(problem, key.toStdString(), name)) {
            return name;
        }
    }
    return std::nullopt;
}

/// Where the figures read from the question's words differ from its `given`:
/// a figure the form carries read otherwise or not read, a figure read that
/// the `given` does not hold, and the weights.
QStringList faults(const std::string& problem, const ParsedQuestion& question, const Json& given)
{
    QStringList out;
    // Found in a pass of its own, because the density may stand before the water in the list of
    // fields.
    QString water_evidence;
    for (const parser::Field& field : question.fields) {
        if (field.key == QLatin1String("water")) {
            water_evidence = field.evidence;
        }
    }
    // Holds names from the `given`, not the form's keys, so that a figure read under another name
    // still counts as read in the last pass.
    std::set<std::string> read;
    for (const parser::Field& field : question.fields) {
        const double* value = std::get_if<double>(&field.value);
        if (!value) {
            continue;
        }
        // Salt or fresh water supplies its density: the words' own figure.
        const bool supplied = !field.confident && field.key == QLatin1String("water_rd") && field.evidence == water_evidence;
        // Three outcomes follow. A field that matches a number in the `given` must equal it. One
        // that matches something other than a number is accepted without comparison. One with no
        // match must be a density supplied by the words, or a number found somewhere in the
        // `given`.
        const std::optional<std::string> key = given_key(problem, given, field.key);
        if (key) {
            read.insert(*key);
        }
        if (key && given.at(*key).is_number()) {
            if (std::fabs(given.at(*key).get<double>() - *value) > 1e-9) {
                out.push_back(QStringLiteral("%1 read as %2, the question's %3 is %4")
                                  .arg(field.key)
                                  .arg(*value)
                                  .arg(QString::fromStdString(*key))
                                  .arg(given.at(*key).get<double>()));
            }
        } else if (!key && !supplied && !holds_number(given, *value)) {
            out.push_back(QStringLiteral("%1 read as %2 (\"%3\"), a figure the question does not hold")
                              .arg(field.key)
                              .arg(*value)
                              .arg(field.evidence));
        }
    }
    // The opposite direction: figures the `given` holds and no field matched. Only names the form
    // knows are tried, so a member of the `given` that the form has no name for is not reported.
    for (const parser::FigureName& name : parser::figure_names()) {
        const std::optional<std::string> key = given_key(problem, given, name.key);
        if (key && given.at(*key).is_number() && !read.count(*key)) {
            out.push_back(QStringLiteral("%1 (%2) not read").arg(name.key, QString::fromStdString(*key)));
        }
    }
    // Uses the same test as `own_words`, so weights are compared exactly where they were written
    // as a table. A wrong count is reported alone, since pairing the weights by position would
    // then mean nothing. The sign is part of the comparison, so a discharge read as a load is a
    // fault.
    if (placed_weights(given)) {
        const Json got = question.as_given().value("weights", Json::array());
        const Json& weights = given.at("weights");
        if (got.size() != weights.size()) {
            out.push_back(QStringLiteral("%1 weights placed, not %2").arg(got.size()).arg(weights.size()));
        } else {
            for (std::size_t i = 0; i < got.size(); ++i) {
                for (const char* k : {"w_t", "lcg_foap_m"}) {
                    if (std::fabs(got[i].at(k).get<double>() - weights[i].at(k).get<double>()) > 1e-9) {
                        out.push_back(QStringLiteral("weight %1 %2 read as %3").arg(i + 1).arg(k).arg(got[i].at(k).get<double>()));
                    }
                }
            }
        }
    }
    return out;
}

/// The catalogue questions whose own words cannot give their `given`, each
/// with the reason; a row that no longer meets a fault fails.
struct ReadBackExemption {
    const char* id;
    const char* reason;
};
const char* const LBP_IN_OTHER_DATA =
    "its LBP stands only in the lines of other data, which the book gives and its own words never state";
const char* const RD_IN_OTHER_DATA =
    "its water's density stands only in the lines of other data; its own words name no water it floats in";
const char* const KG_IN_OTHER_DATA = "its KG stands only in the lines of other data, as the KG before the lift";
// Rows are matched by the exact text of the catalogue's id, so an id changed there must be changed
// here too. Each row points to one of the three reasons above. An exemption covers the whole
// question: none of its faults is reported, not only the one its reason names.
const std::vector<ReadBackExemption> READ_BACK_EXEMPT = {
    {"DMAX-D01", LBP_IN_OTHER_DATA}, {"DMAX-V01", LBP_IN_OTHER_DATA}, {"DOCK-D01", LBP_IN_OTHER_DATA},
    {"DOCK-V01", LBP_IN_OTHER_DATA}, {"LIST-A13", LBP_IN_OTHER_DATA}, {"LIST-B03", LBP_IN_OTHER_DATA},
    {"SURV-B04", LBP_IN_OTHER_DATA}, {"SURV-D01", LBP_IN_OTHER_DATA}, {"SURV-V01", LBP_IN_OTHER_DATA},
    {"TRIM-A01", LBP_IN_OTHER_DATA}, {"TRIM-A14", LBP_IN_OTHER_DATA}, {"STR-10", RD_IN_OTHER_DATA},
    {"TRIM-A12", RD_IN_OTHER_DATA},  {"LIST-A15", KG_IN_OTHER_DATA},
};

// The parameter is a problem type, so each type is a test of its own. An `ASSERT_` that fails ends
// the reading of that type's questions and leaves the other types to run.
class CatalogueReadBack : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogueReadBack, EachQuestionsOwnWordsGiveItsGivenAndNoOtherFigure)
{
    test_app::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string problem = GetParam();
    int questions = 0;
    int papers_read = 0;
    int theory = 0;
    int exempt = 0;
    // Ids of exempt questions that showed a fault in at least one of their two files. One faulty
    // file is enough to keep the row.
    std::set<std::string> exempt_met;
    for (const Json& entry : catalogue()) {
        if (entry.at("problem") != problem) {
            continue;
        }
        ++questions;
        const std::string id = entry.at("id").get<std::string>();
        const QStringList lines = own_words(entry);
        const QString stem = dir.filePath(QString::fromStdString(id));
        ASSERT_TRUE(papers::write_table_docx(stem + ".docx", lines)) << id;
        ASSERT_TRUE(papers::write_table_pdf(stem + ".pdf", lines, {30, 330, 450, 560}, QSizeF(1500, 842))) << id;
        const auto exemption = std::find_if(READ_BACK_EXEMPT.begin(), READ_BACK_EXEMPT.end(),
                                            [&](const ReadBackExemption& row) { return id == row.id; });
        for (const QString& file : {stem + ".docx", stem + ".pdf"}) {
            SCOPED_TRACE(file.toStdString());
            const auto [text, parts] = read_paper(file);
            ASSERT_EQ(parts.size(), 1u) << id << " split\n" << text.toStdString();
            ++papers_read;
            // A question taken for theory is counted and not compared. This comes before the
            // exemption, so an exempt question judged to be theory in both files never meets its
            // fault and fails the check below.
            if (parser::is_theory(parts.front().text)) {
                ++theory;
                continue;
            }
            const QStringList found = faults(problem, parser::parse(parts.front().text), entry.at("given"));
            // Faults of an exempt question are noted, not reported. They are still worked out each
            // time, so that a row stops passing once both of its files read back without a fault.
            if (exemption != READ_BACK_EXEMPT.end()) {
                ++exempt;
                if (!found.isEmpty()) {
                    exempt_met.insert(id);
                }
                continue;
            }
            EXPECT_TRUE(found.isEmpty()) << id << ": " << found.join("; ").toStdString() << "\n"
                                         << lines.join("\n").toStdString();
        }
        // Comes after both files, as the fault may show in only one of them.
        if (exemption != READ_BACK_EXEMPT.end()) {
            EXPECT_TRUE(exemption->reason && *exemption->reason) << id << " is exempt with no reason";
            EXPECT_TRUE(exempt_met.count(id)) << id << " is exempt but reads back whole: remove its row";
        }
    }
    // The counts go to the output because theory and exempt papers pass without comparison: they
    // show how many of the papers read were in fact compared. Each question adds two papers, one
    // for each file.
    std::cout << problem << ": " << questions << " questions, " << papers_read << " papers read back, " << theory
              << " theory, " << exempt << " exempt\n";
    RecordProperty("papers", papers_read);
    EXPECT_GT(questions, 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueReadBack, ::testing::ValuesIn(catalogue_types()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "P-TRIM-LCB" becomes "P_TRIM_LCB". Two types that differ
                             // only in a hyphen and an underscore would end up with the same name,
                             // which it refuses.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
