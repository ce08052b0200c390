// The examination script: its HTML and text forms, the PDF export and the
// print dialog.
#include "app/fixtures/application.h"
#include "app/fixtures/core_fixture.h"

#include "app/script/script.h"
#include "app/kit/theme.h"
#include "app/working/working.h"
#include "stability/errors.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace app;
using stability::Json;

// Renders small worked questions through the script builders and checks what comes out as HTML,
// plain text, PDF and print dialog. Most tests turn engine-style JSON stage records into a
// Working, pass it to build_html or build_text, and search the returned string. The PDF tests
// export into a temporary folder and read the file back with command line PDF tools, as text, as
// word boxes or as pixels, so those tools must be installed. The fixture asks for the application
// before each test body, and a test that loads the fonts resets them at its end.
std::string s(const QString& text) { return text.toStdString(); }

// The content is derived from the results' own "_working" record and handed in explicitly, so the
// expected strings rest on the engine's wording and not on the written teaching texts for the same
// problem.
Working derived_trim()
{
    const Json results = core_test::trim_results();
    return Working("P-TRIM-LCB", Json::object(), results, DerivedContent("P-TRIM-LCB", results["_working"]));
}

// The HTML of step n's block, up to the next block.
QString block(const QString& html, int n)
{
    // The full stop after the number keeps step 1 from matching "<h3>10. ".
    const qsizetype start = html.indexOf(QStringLiteral("<h3>%1. ").arg(n));
    if (start < 0) {
        // A missing step gives an empty string, in which any "does not contain" check holds, so
        // pair such a check with one for text that must be there.
        return QString();
    }
    // The search starts at the heading, past the step's own opening div, so the next div found
    // belongs to the following step. The last step has none after it: the length -1 then takes the
    // rest of the document, answer and credit included.
    const qsizetype end = html.indexOf(QStringLiteral("<div class=\"stage\">"), start);
    return html.mid(start, end < 0 ? -1 : end - start);
}

// Standard output alone is read. A tool that cannot start, or that complains on standard error,
// gives an empty string, and the caller sees that as missing text.
QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ScriptTest : public ::testing::Test {
protected:
    // Qt's fonts, painting and dialogs need an application object to exist before they are used.
    void SetUp() override { test_app::application(); }
};

TEST_F(ScriptTest, TheDocumentRunsFromTheQuestionThroughEveryStageToTheCredit)
{
    const Working w = derived_trim();
    // A fixed date makes the "Printed 07 March 2026" sentence predictable; the other tests leave
    // the date out and do not look at it.
    const QString html = build_html(w, QDate(2026, 3, 7));
    EXPECT_TRUE(html.startsWith("<html><head><meta charset=\"utf-8\"><style>"));
    const qsizetype question = html.indexOf("<h2>The question</h2>");
    const qsizetype working = html.indexOf("<h2>The working, stage by stage</h2>");
    const qsizetype answer = html.indexOf("<h2>The answer</h2>");
    const qsizetype credit = html.indexOf("<div class=\"credit\">");
    EXPECT_LT(html.indexOf("<p class=\"app\">Corvalen</p>"), question);
    EXPECT_LT(html.indexOf("<h1>P-TRIM-LCB — Final draughts, LCB and LCG</h1>"), question);
    EXPECT_LT(question, working);
    EXPECT_LT(working, answer);
    EXPECT_LT(answer, credit);
    // Each heading must start after the one before it, beginning from the heading of the working.
    // A heading that is absent gives -1 and fails the same comparison.
    qsizetype previous = working;
    for (int n = 1; n <= 10; ++n) {
        const qsizetype at = html.indexOf(QStringLiteral("<h3>%1. %2</h3>").arg(n).arg(w.title(n)));
        EXPECT_GT(at, previous) << "step " << n;
        previous = at;
    }
    EXPECT_LT(previous, answer);
    // The answer is every line of the last stage.
    const QString answer_table = html.mid(answer, credit - answer);
    // The slice stops at the credit, so the count is of the answer's own rows: one for each line
    // of the last stage.
    EXPECT_EQ(answer_table.count("<tr>"), 3);
    EXPECT_TRUE(answer_table.contains("<td class=\"k\">Draught forward</td><td class=\"v\">9.503 m</td>"));
    EXPECT_TRUE(html.contains("<b>Created by Pellandine</b> &nbsp;·&nbsp; corvalen.example.org"));
    EXPECT_TRUE(html.contains("<p class=\"disclaimer\">For educational use only: NOT to be used for navigation."));
    EXPECT_TRUE(html.contains("Printed 07 March 2026. Every working above is produced by the Corvalen's own "
                              "proprietary engine and audited against its own algorithm."));
    EXPECT_TRUE(html.contains(sans_stack()));
    EXPECT_TRUE(html.contains("font-family: 'Courier New', monospace; font-size: 8pt;"));
}

TEST_F(ScriptTest, StageBlocks)
{
    const Working w = derived_trim();
    const QString html = build_html(w);

    // Step 1 points to the question table instead of repeating its lines.
    const QString first = block(html, 1);
    EXPECT_TRUE(first.contains("<p class=\"terms\">Set out under <i>The question</i> above.</p>"));
    EXPECT_FALSE(first.contains("class=\"lines\""));
    // One occurrence in the whole document shows that the given displacement stands in the
    // question's table and is not repeated in step 1.
    EXPECT_EQ(html.count("21189.0 t (given)"), 1);

    // A skipped block holds its reason and notes only.
    const QString skipped = block(html, 2);
    EXPECT_TRUE(skipped.contains("<p class=\"skip\">The displacement is given rather than the draughts;"));
    EXPECT_TRUE(skipped.contains("<p class=\"note\">"));
    for (const char* part : {"formula", "subs", "lines", "lookup", "why"}) {
        EXPECT_FALSE(skipped.contains(QStringLiteral("class=\"%1\"").arg(part))) << part;
    }

    // Substitutions, table reads and warnings.
    const QString third = block(html, 3);
    EXPECT_TRUE(third.contains("<table class=\"lines\">"));
    // A worked line takes five cells: label, equals sign, substitution, equals sign, result. Here
    // 21189.0 × 0.450 / 245.61 = 38.82, shown as 38.8 cm.
    EXPECT_TRUE(third.contains("<td class=\"k\">Initial trim</td><td class=\"op\">=</td>"
                               "<td class=\"e\">21189.0 × (68.850 - 68.400) / 245.61</td><td class=\"op\">=</td>"
                               "<td class=\"r\">38.8 cm (by the stern)</td>"));
    EXPECT_TRUE(third.contains("<p class=\"lookup-head\">From the book: Book A, Ship A, salt water (RD 1.025), "
                               "initial hydrostatics, entered on displacement</p>"));
    // The interpolation is written out with its factor f: with f at about 0.52 it gives the 9.752
    // m that the text form prints for this draught.
    EXPECT_TRUE(third.contains("<br>&nbsp;&nbsp;draught  9.700 + f × (9.800 - 9.700)"));
    EXPECT_TRUE(block(html, 8).contains("<p class=\"warn\">printed value kept: shipA_hydrostatics kb_m at draught_m=10.0"));

    // The moments table stands in stage 5's block only.
    EXPECT_EQ(html.count("<table class=\"moments\">"), 1);
    const QString fifth = block(html, 5);
    EXPECT_TRUE(fifth.contains("<th>Item</th><th class=\"n\">t</th><th class=\"n\">m foap</th><th class=\"n\">t m</th>"));
    // The signs carry through the row: -200.0 t at 80.000 m gives -16000.0 tm.
    EXPECT_TRUE(fifth.contains("<tr><td>ballast</td><td class=\"n\">-200.0 t</td><td class=\"n\">80.000 m</td>"
                               "<td class=\"n\">-16000.0 tm</td></tr>"));
    // The total row leaves the lever cell empty, because levers do not add up. The final lever
    // comes from the other two totals: 1473327.6 / 21789.0 = 67.618 m.
    EXPECT_TRUE(fifth.contains("<tr class=\"total\"><td>Final</td><td class=\"n\">21789.0 t</td><td class=\"n\"></td>"
                               "<td class=\"n\">1473327.6 tm</td></tr>"));
}

TEST_F(ScriptTest, WrittenTeachingTextsAreUsedWhenThereAreAny)
{
    // No content is handed in here, unlike in derived_trim(), so the Working finds its own. The
    // assertion that follows makes sure that written texts exist for this problem before anything
    // is expected of them.
    const Working w("P-TRIM-LCB", Json::object(), core_test::trim_results());
    ASSERT_TRUE(is_written("P-TRIM-LCB"));
    const QString html = build_html(w);
    // The blurb is escaped before the comparison because the page holds it escaped; a raw
    // comparison would fail on the first ampersand or quote.
    EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"blurb\">%1</p>").arg(w.content().PROBLEM.blurb.toHtmlEscaped())));
    for (int n = 1; n <= w.count(); ++n) {
        const StageText& text = w.teaching(n);
        // A stage may have no "why" text, and a skipped stage does not show one, so neither is
        // expected to have the paragraph.
        if (text.why && !w.is_skipped(n)) {
            EXPECT_TRUE(block(html, n).contains("<p class=\"why\"><b>Why this matters.</b> ")) << n;
        }
    }
}

TEST_F(ScriptTest, MarkupInTextsIsShownLiterallyAndTheMomentsTableFollowsItsOwnStageNumber)
{
    // The records are numbered 1, 4 and 7 but appear as steps 1, 2 and 3. The calls to block()
    // below therefore ask for the position in the document, not for the record's number.
    Json stages = Json::array({
        core_test::stage_record(1, "read", Json::array({Json::array({"Depth <at> \"bar\" & rock", "", "12.0 m"})})),
        core_test::stage_record(4, "moments",
                                Json::array({Json::array({"  cargo", "+800.0 t x 50.000 m", "40000.0 t m"}),
                                             Json::array({"Sum of weights", "", "800.0 t"})})),
        core_test::stage_record(7, "later", Json::array({Json::array({"  other", "+1.0 t x 2.000 m", "2.0 t m"})})),
    });
    stages[1]["table"] = Json::object({{"rows", Json::array({1})}});
    // The third record gets the same table entry as the second, so the single moments table
    // expected below cannot be explained by the entry being absent.
    stages[2]["table"] = Json::object({{"rows", Json::array({1})}});
    const Working w("P-TEST", Json::object(), core_test::results_of(stages));
    const QString html = build_html(w);
    // Angle brackets and the ampersand are escaped while the double quotes stay as they are.
    // QString's toHtmlEscaped() would write &quot; here, so swapping it in would change this cell.
    EXPECT_TRUE(html.contains("Depth &lt;at&gt; \"bar\" &amp; rock"));
    EXPECT_EQ(html.count("<table class=\"moments\">"), 1);
    EXPECT_TRUE(block(html, 2).contains("<table class=\"moments\">"));
    EXPECT_FALSE(block(html, 3).contains("<table class=\"moments\">"));
}

TEST_F(ScriptTest, AnEmptyWorkingGivesTheHeadingsAndAnEmptyAnswer)
{
    const QString html = build_html(Working());
    EXPECT_TRUE(html.contains("<h2>The question</h2>"));
    EXPECT_FALSE(html.contains("<div class=\"stage\">"));
    // With no stages the answer table is still written, holding nothing but the blank line between
    // its tags.
    EXPECT_TRUE(html.contains("<table class=\"answer\">\n\n</table>"));
    EXPECT_TRUE(build_text(Working()).endsWith(CREDIT_DISCLAIMER));
}

// The answer is the last stage the method worked: an extra stage after it
// (a cross-check, a transfer) and a skipped one are passed over.
TEST_F(ScriptTest, TheAnswerIsTheLastStageThatIsNeitherExtraNorSkipped)
{
    Json stages = Json::array({core_test::stage_record(1, "read", Json::array({Json::array({"Ship", "", "Ship A"})})),
                               core_test::stage_record(2, "gm_ci",
                                                       Json::array({Json::array({"GM", "1.000 - 0.300", "0.700 m"}),
                                                                    Json::array({"Verdict", "", "positive"})})),
                               core_test::stage_record(3, "late", Json::array(), true, Json::array({"Not needed."})),
                               core_test::stage_record(4, "check", Json::array({Json::array({"GvM", "", "0.726 m"})}))});
    // Going back from the end, stage 4 is passed over as extra and stage 3 as skipped, which
    // leaves stage 2 to give the answer.
    stages[3]["extra"] = true;
    const Working w("P-TEST", Json::object(), core_test::results_of(stages));
    const QString html = build_html(w);
    const QString answer = html.mid(html.indexOf("<h2>The answer</h2>"));
    EXPECT_TRUE(answer.contains("<td class=\"k\">GM</td><td class=\"v\">0.700 m</td>"));
    EXPECT_TRUE(answer.contains("<td class=\"k\">Verdict</td><td class=\"v\">positive</td>"));
    EXPECT_FALSE(answer.contains("GvM"));
    const QStringList lines = build_text(w).split('\n');
    const qsizetype at = lines.indexOf("The answer");
    ASSERT_GT(at, 0);
    // Labels are padded to 28 characters and followed by one space, so the figures line up in a
    // column: "GM" gets 27 spaces after it and "Verdict" 22.
    EXPECT_EQ(s(lines[at + 1]), "    GM                           0.700 m");
    EXPECT_EQ(s(lines[at + 2]), "    Verdict                      positive");
    // The blank line straight after the second row shows that no line of another stage was added
    // to the answer.
    EXPECT_EQ(s(lines[at + 3]), "");
}

TEST_F(ScriptTest, TheDockingExamplesAnswerWithTheMethodsOwnLastStage)
{
    struct Case {
        const char* problem;
        std::vector<const char*> wanted;  // answer lines, label and shown result
        const char* unwanted;
    };
    // A wanted text may stop short of the figure. The one for P-DOCK-MAXTRIM ends in the padding,
    // 23 characters of label and 6 spaces, so it fixes the line and its column but not the value.
    // The P-DOCK line shows the longer figure and the rounded one, 0.7028 and 0.703.
    const Case cases[] = {
        {"P-DOCK",
         {"    GM at the critical instant = GM - loss 0.7028 m -> 0.703 m",
          "    Verdict                      positive: she has adequate stability at the critical instant"},
         "GvM"},
        {"P-DOCK-MAXTRIM", {"    trim = P × lever / MCTC      "}, "Present trim"},
    };
    for (const Case& c : cases) {
        const auto w = solve_default(QString::fromLatin1(c.problem));
        // The failure is recorded and the loop goes on, so one unsolved example neither gets
        // dereferenced nor hides the other case.
        if (!w) {
            ADD_FAILURE() << c.problem << " has no worked example that solves";
            continue;
        }
        const QString text = build_text(*w);
        // The line breaks on both sides pick out the heading on a line of its own and not the same
        // words inside a sentence.
        const QString answer = text.mid(text.indexOf("\nThe answer\n"));
        for (const char* line : c.wanted) {
            EXPECT_TRUE(answer.contains(QString::fromUtf8(line))) << c.problem << ": " << line << "\n" << s(answer);
        }
        // The unwanted line may rightly stand in the working above, so the search covers just the
        // stretch from the answer's heading to the engine sentence.
        EXPECT_FALSE(answer.left(answer.indexOf(ENGINE_SENTENCE)).contains(QString::fromUtf8(c.unwanted)))
            << c.problem << "\n" << s(answer);
        const QString html = build_html(*w);
        // The same rule for the HTML form, cut from the answer's heading to the credit block.
        EXPECT_FALSE(html.mid(html.indexOf("<h2>The answer</h2>"), html.indexOf("<div class=\"credit\">") -
                                                                     html.indexOf("<h2>The answer</h2>"))
                         .contains(QString::fromUtf8(c.unwanted)))
            << c.problem;
    }
}

TEST_F(ScriptTest, TheTextForm)
{
    const Working w = derived_trim();
    const QString text = build_text(w);
    const QStringList lines = text.split('\n');
    EXPECT_EQ(s(lines[0]), "P-TRIM-LCB  Final draughts, LCB and LCG");
    EXPECT_EQ(s(lines[1]), "");
    EXPECT_EQ(s(lines[2]), "The question");
    EXPECT_EQ(s(lines[3]), "    Ship                         Book A, Ship A");
    // The given figure is printed under the question and not again in step 1, as in the HTML form.
    EXPECT_EQ(text.count("Initial displacement"), 1);
    EXPECT_TRUE(lines.contains("2. Enter the hydrostatics: the true mean draught"));
    EXPECT_TRUE(lines.contains("    The displacement is given rather than the draughts; the true mean draught is read "
                               "from the table at stage 3."));
    EXPECT_TRUE(lines.contains("    BG = 68.710 - 67.618 = 1.0920 m (G abaft B, by the stern)"));
    // Derived content keeps the engine's formula as written.
    EXPECT_TRUE(lines.contains("    LCG_final = longitudinal moment / W_final"));
    // This label is exactly 28 characters long, so the single separating space is all that stands
    // between it and its figure.
    EXPECT_TRUE(lines.contains("    Draught at this displacement 9.752 m"));
    const qsizetype answer = lines.indexOf("The answer");
    ASSERT_GT(answer, 0);
    EXPECT_EQ(s(lines[answer + 1]), "    Draught forward              9.503 m");
    EXPECT_FALSE(text.endsWith('\n'));
    // The last five lines are joined with bars to compare them at once: the engine sentence, a
    // blank line, then the three lines of the credit.
    EXPECT_EQ(s(lines.mid(lines.size() - 5).join('|')),
              std::string(ENGINE_SENTENCE) + "||Created by Pellandine|corvalen.example.org|" + CREDIT_DISCLAIMER);
    // Table reads and the "why" paragraphs belong to the HTML form; the text form leaves both out.
    EXPECT_FALSE(text.contains("From the book"));
    EXPECT_FALSE(text.contains("Why this matters"));
}

// The question's words, where the window found them, open the question in
// both forms, before the figures stage 1 states; without them the question
// is the figures alone, as before.
TEST_F(ScriptTest, TheQuestionHoldsTheQuestionsWords)
{
    Working w = derived_trim();
    // Kept as the baseline: the last check of this test expects exactly this text again once the
    // words are taken away.
    const QString before = build_text(w);
    EXPECT_FALSE(before.contains(QStringLiteral("A ship of LBP")));
    // Two pieces go in and one paragraph comes out. The leading spaces of the second shrink to the
    // single space between "m" and "floats", and the angle brackets test that the HTML form
    // escapes the words while the text form leaves them alone.
    w.set_question_words({QStringLiteral("A ship of LBP 137.50 m"), QStringLiteral("  floats in salt water <deep>.")});
    const QString text = build_text(w);
    const qsizetype question = text.indexOf(QStringLiteral("The question\n"));
    const qsizetype words = text.indexOf(QStringLiteral("    A ship of LBP 137.50 m floats in salt water <deep>.\n"));
    ASSERT_GE(question, 0);
    EXPECT_GT(words, question);
    EXPECT_LT(words, text.indexOf(QStringLiteral("1. ")));
    const QString html = build_html(w);
    EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"question\">A ship of LBP 137.50 m floats in salt water "
                                             "&lt;deep&gt;.</p>")));
    EXPECT_LT(html.indexOf(QStringLiteral("<h2>The question</h2>")), html.indexOf(QStringLiteral("class=\"question\"")));
    // An empty list must undo the words completely, leaving no blank line or indent behind.
    w.set_question_words({});
    EXPECT_EQ(build_text(w), before);
}

TEST_F(ScriptTest, ALongLabelIsNotCutInTheTextForm)
{
    // The label has 41 characters, past the 28 of the label column. It must stay whole and push
    // its figure to the right, with one space still between them.
    const Json stages = Json::array({core_test::stage_record(
        1, "read", Json::array({Json::array({"A label well over twenty-eight characters", "", "1.0 t"})}))});
    const QString text = build_text(Working("P-TEST", Json::object(), core_test::results_of(stages)));
    EXPECT_TRUE(text.contains("\n    A label well over twenty-eight characters 1.0 t\n"));
}

// A line whose working is its figure has no result: both forms of the
// script end it on the working, never on an "=" with nothing after it.
TEST_F(ScriptTest, AWrittenLineWithoutAResultEndsOnItsWorking)
{
    // The line without a result sits in the last stage, so it is printed twice, once in the step
    // and once in the answer, and both places are checked.
    const Json stages = Json::array(
        {core_test::stage_record(1, "read", Json::array({Json::array({"Ship", "", "Ship A"})})),
         core_test::stage_record(2, "final", Json::array({Json::array({"Draughts", "F 6.657  A 7.857", ""}),
                                                          Json::array({"Trim", "7.857 - 6.657", "1.200 m"})}))});
    const Working w("P-TEST", Json::object(), core_test::results_of(stages));
    const QStringList lines = build_text(w).split('\n');
    EXPECT_TRUE(lines.contains("    Draughts = F 6.657  A 7.857")) << s(lines.join('|'));
    EXPECT_TRUE(lines.contains("    Trim = 7.857 - 6.657 = 1.200 m")) << s(lines.join('|'));
    const QString html = build_html(w);
    EXPECT_FALSE(html.contains(QStringLiteral("<td class=\"op\">=</td><td class=\"r\"></td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"op\">=</td><td class=\"r\">1.200 m</td>")));
    // In the answer the line states its working, never an empty figure.
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"k\">Draughts</td><td class=\"v\">F 6.657  A 7.857</td>")))
        << s(html);
    // The answer has a figure column and no equals sign, so the working takes the figure's place
    // after the padded label.
    EXPECT_TRUE(lines.contains("    Draughts                     F 6.657  A 7.857")) << s(lines.join('|'));
}

TEST_F(ScriptTest, ExportPdfWritesAnA4ScriptIntoNewFolders)
{
    // The font check further down looks for SourceSans3 in the file, so the fonts have to be
    // loaded before the export.
    load_fonts();
    testsupport::TempDir dir;
    // Neither "new" nor "nested" exists yet; the export has to create both.
    const QString path = QString::fromStdString((dir.path() / "new" / "nested" / "script.pdf").string());
    EXPECT_EQ(export_pdf(derived_trim(), path), path);
    ASSERT_GT(QFileInfo(path).size(), 0);

    const QString info = run("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+P-TRIM-LCB worked answer"))) << s(info);
    EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+Corvalen"))) << s(info);
    // 595 by 842 points is A4: 210 mm / 25.4 × 72 = 595.3 and 297 mm / 25.4 × 72 = 841.9. The
    // pattern accepts the figures with or without decimals.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts \\(A4\\)"))) << s(info);
    const QString text = run("pdftotext", {"-layout", path, "-"});
    for (const char* part : {"The question", "The working, stage by stage", "The answer", "21789.0", "67.618",
                             "9.503 m", "Created by Pellandine"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    }
    EXPECT_TRUE(run("pdffonts", {path}).contains("SourceSans3"));

    // A second export to the same path replaces the first.
    const qint64 first = QFileInfo(path).size();
    // An empty working gives a file of another size, so the changed size shows that the first
    // export was replaced, and reading the text back shows that the new file is complete.
    export_pdf(Working(), path);
    EXPECT_GT(QFileInfo(path).size(), 0);
    EXPECT_NE(QFileInfo(path).size(), first);
    EXPECT_TRUE(run("pdftotext", {path, "-"}).contains("The question"));
    detail::reset_fonts();
}

// The words of a PDF with their boxes, in points, page by page.
struct Word {
    // Counted from 1, as pdftoppm counts, so it can be passed straight to page_image().
    int page;
    QRectF box;
    QString text;
};

std::vector<Word> words_of(const QString& pdf)
{
    const QString xml = run("pdftotext", {"-bbox", pdf, "-"});
    std::vector<Word> words;
    int page = 0;
    // The pattern matches either a page's opening tag or one word. Matches come in document order,
    // so counting the page tags on the way gives each word the page it stands on.
    static const QRegularExpression item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         m.captured(5)});
    }
    return words;
}

// Page `page` of a PDF as a picture at `dpi`.
QImage page_image(const QString& pdf, int page, int dpi)
{
    testsupport::TempDir dir;
    const QString stem = QString::fromStdString((dir.path() / "page").string());
    // With -singlefile the tool adds no page number to the name, so the picture is found at
    // exactly the stem plus ".png".
    run("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                     "-singlefile", pdf, stem});
    // The picture is loaded into memory here and no longer needs the folder. If the tool wrote
    // nothing the image is null, which callers check with isNull().
    return QImage(stem + ".png");
}

// The rows of a picture in which at least `share` of the pixels between x0
// and x1 pass `ink`.
QList<int> ruled_rows(const QImage& image, int x0, int x1, double share, const std::function<bool(QColor)>& ink)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int inked = 0;
        for (int x = x0; x < x1; ++x) {
            inked += ink(image.pixelColor(x, y)) ? 1 : 0;
        }
        // The column x1 itself is not counted. With the test's span of 66 to 759 and a share of
        // 0.95, a row needs 659 of 693 pixels, which a ruled line reaches and a line of text with
        // its gaps does not.
        if (inked >= share * (x1 - x0)) {
            rows.push_back(y);
        }
    }
    return rows;
}

TEST_F(ScriptTest, ThePdfKeepsItsOwnMarginsAndDrawsTheMastheadAndCreditRules)
{
    load_fonts();
    testsupport::TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "script.pdf").string());
    export_pdf(derived_trim(), path);
    const std::vector<Word> words = words_of(path);
    ASSERT_FALSE(words.empty());
    // 16 mm at the sides and 14 mm at the top and bottom, and nothing more:
    // the ink of every page starts at the margin and stays inside it.
    constexpr double MM = 72.0 / 25.4;
    const int dpi = 100;
    // About 3.94 pixels to a millimetre, so one pixel is a quarter of a millimetre and the
    // half-millimetre slack below is about two pixels.
    const double px_per_mm = dpi / 25.4;
    // The words come in page order, so the last word's page is the number of pages to look at.
    const int pages = words.back().page;
    for (int page = 1; page <= pages; ++page) {
        const QImage image = page_image(path, page, dpi);
        ASSERT_FALSE(image.isNull());
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).red() < 245) {
                    // Starting from a null rectangle, each dark pixel widens the union until it is
                    // the bounding box of all the ink on the page.
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        SCOPED_TRACE(page);
        EXPECT_NEAR(ink.left() / px_per_mm, 16.0, 1.0);
        EXPECT_GE(ink.top() / px_per_mm, 13.5);
        // The upper bound catches a second margin added on top of the document's own: 14 mm twice
        // would start the ink at 28 mm.
        EXPECT_LT(ink.top() / px_per_mm, 20.0);
        // QRect's right() is the last column inside the rectangle, so one is added to get the edge
        // of the ink.
        EXPECT_LE((ink.right() + 1) / px_per_mm, 210 - 16 + 0.5);
        EXPECT_LE((ink.bottom() + 1) / px_per_mm, 297 - 14 + 0.5);
    }

    // The masthead's navy rule under the subtitle, across the text width.
    const int x0 = static_cast<int>(17 * MM * dpi / 72);
    const int x1 = static_cast<int>((210 - 17) * MM * dpi / 72);
    const QImage first = page_image(path, 1, dpi);
    ASSERT_FALSE(first.isNull());
    // Each channel may be up to 40 away from the navy, which allows for the softened edge of a
    // thin line drawn at 100 dpi.
    const QList<int> navy = ruled_rows(first, x0, x1, 0.95, [](QColor c) {
        return std::abs(c.red() - 0x14) < 40 && std::abs(c.green() - 0x39) < 40 && std::abs(c.blue() - 0x5B) < 40;
    });
    ASSERT_FALSE(navy.isEmpty());
    double subtitle_bottom = 0;
    for (const Word& word : words) {
        if (word.page == 1 && word.text == QLatin1String("candidates")) {
            // Word boxes are in points and the picture in pixels, hence the factor dpi / 72.
            subtitle_bottom = word.box.bottom() * dpi / 72;
            break;
        }
    }
    EXPECT_GT(navy.front(), subtitle_bottom);
    // 20 pixels are about 5 mm: the rule has to follow the subtitle closely, and not be some other
    // navy line further down.
    EXPECT_LT(navy.front(), subtitle_bottom + 20);

    // The credit's light rule above "Created by", on the last page.
    const QImage last = page_image(path, pages, dpi);
    double credit_top = 0;
    for (const Word& word : words) {
        if (word.page == pages && word.text == QLatin1String("Created")) {
            // There is no break here, so if the word occurs more than once on the last page, the
            // last occurrence counts.
            credit_top = word.box.top() * dpi / 72;
        }
    }
    ASSERT_GT(credit_top, 0);
    const QList<int> light = ruled_rows(last, x0, x1, 0.95, [](QColor c) { return c.red() < 250 && c.red() > 150; });
    // Other light rules may lie on the same page, so any row will do as long as it is within 25
    // pixels, about 6 mm, above the credit.
    const bool above = std::any_of(light.begin(), light.end(),
                                   [credit_top](int y) { return y < credit_top && y > credit_top - 25; });
    EXPECT_TRUE(above) << "no rule above the credit at " << credit_top;
    detail::reset_fonts();
}

TEST_F(ScriptTest, ATableThatFitsOnAPageIsNeverSplitAcrossTwo)
{
    // A question of n filler lines moves the two tables of the last stage's
    // twelve lines (its own and the answer's) down the page; whatever n, each
    // page shows a whole number of those tables.
    testsupport::TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "script.pdf").string());
    for (int n = 20; n <= 62; n += 3) {
        Json given = Json::array();
        for (int i = 1; i <= n; ++i) {
            given.push_back(Json::array({"Filler " + std::to_string(i), "", "1.0 t"}));
        }
        Json answer = Json::array();
        for (int i = 1; i <= 12; ++i) {
            answer.push_back(Json::array({"Kept " + std::to_string(i), "", "2.0 m"}));
        }
        // The last stage is printed as step 2 and again as the answer, which is why its twelve
        // lines make 24 "Kept" rows.
        const Json stages = Json::array({core_test::stage_record(1, "read", given), core_test::stage_record(2, "final", answer)});
        export_pdf(Working("P-TEST", Json::object(), core_test::results_of(stages)), path);
        std::map<int, int> kept_on_page;
        const std::vector<Word> words = words_of(path);
        int answer_heading = 0;  // the page of the last "The answer"
        std::vector<int> kept_pages;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const Word& word = words[i];
            if (word.text == QLatin1String("Kept")) {
                ++kept_on_page[word.page];
                kept_pages.push_back(word.page);
            }
            if (i > 0 && word.text == QLatin1String("answer") && words[i - 1].text == QLatin1String("The")) {
                // Later matches overwrite earlier ones, so this ends as the page of the last such
                // heading.
                answer_heading = word.page;
            }
        }
        // The heading "The answer" goes with its table.
        ASSERT_EQ(kept_pages.size(), 24u) << n;
        // Rows 0 to 11 belong to step 2, so index 12 is the first row of the answer's own table.
        EXPECT_EQ(answer_heading, kept_pages[12]) << n << " filler lines";
        int total = 0;
        for (const auto& [page, count] : kept_on_page) {
            // A page may hold 0, 12 or 24 of these rows. A table broken 7 and 5 over two pages
            // leaves a remainder on both.
            EXPECT_EQ(count % 12, 0) << n << " filler lines: " << count << " rows on page " << page;
            total += count;
        }
        EXPECT_EQ(total, 24) << n;
    }
}

TEST_F(ScriptTest, AStageHeadingNeverStandsAtThePageFootWithoutItsFormulaAndBody)
{
    // A question of n filler lines moves three stages down the page: one
    // whose body is a table, one whose body is a paragraph (skipped), one
    // whose body is two paragraphs of notes. Whatever n, each heading shares
    // its page with its formula and the first two lines of its body.
    testsupport::TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "script.pdf").string());
    // The record is taken by value, so the title and formula are set on a copy that is then
    // returned.
    const auto titled = [](Json record, const char* title, const char* formula) {
        record["title"] = title;
        record["formula"] = formula;
        return record;
    };
    int moved = 0;
    for (int n = 24; n <= 76; n += 2) {
        Json given = Json::array();
        for (int i = 1; i <= n; ++i) {
            given.push_back(Json::array({"Filler " + std::to_string(i), "", "1.0 t"}));
        }
        Json body = Json::array();
        for (int i = 1; i <= 3; ++i) {
            // No space before the number: each row's label is then a single word in the PDF and
            // can be looked up by itself.
            body.push_back(Json::array({"Tabled" + std::to_string(i), "1 + 1", "2.0 m"}));
        }
        Json notes = Json::array({"Noteone says something.", "Notetwo says more."});
        const Json stages = Json::array(
            {core_test::stage_record(1, "read", given),
             titled(core_test::stage_record(2, "work", body), "Tableheading", "Tableformula = A + B"),
             titled(core_test::stage_record(3, "skipped", Json::array(), true, Json::array({"Skipreason here."})),
                    "Skipheading", ""),
             titled(core_test::stage_record(4, "notes", Json::array(), false, notes), "Noteheading",
                    "Noteformula = C + D")});
        export_pdf(Working("P-TEST", Json::object(), core_test::results_of(stages)), path);
        std::map<QString, int> page_of;
        for (const Word& word : words_of(path)) {
            // emplace keeps the first entry, so each word maps to the page where it first appears.
            page_of.emplace(word.text, word.page);
        }
        const std::vector<std::vector<const char*>> groups = {
            {"Tableheading", "Tableformula", "Tabled1", "Tabled2", "Tabled3"},
            {"Skipheading", "Skipreason"},
            {"Noteheading", "Noteformula", "Noteone", "Notetwo"},
        };
        for (const auto& group : groups) {
            // The heading has to be there before its page is used as the measure. A missing word
            // of the group would read as page 0 and fail, since pages start at 1.
            ASSERT_TRUE(page_of.count(group.front())) << n << " " << group.front();
            for (const char* word : group) {
                EXPECT_EQ(page_of[word], page_of[group.front()]) << n << " filler lines: " << word;
            }
        }
        // Counts the lengths at which the heading landed on a later page than the first filler
        // line. Without at least one, the whole run would prove nothing about page breaks.
        moved += page_of["Tableheading"] > page_of["Filler"] ? 1 : 0;
    }
    EXPECT_GT(moved, 0) << "no filler length put a heading on the next page";
}

TEST_F(ScriptTest, AnExportThatFailsLeavesNoPartialFileAndKeepsTheLastOne)
{
    // A full disk, as the process meets it: any write past 4 KB fails.
    testsupport::TempDir dir;
    const QString kept = QString::fromStdString(dir.write("kept.pdf", "an earlier export").string());
    const QString fresh = QString::fromStdString((dir.path() / "fresh.pdf").string());
    struct rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the oversized write fail
    // with an error that the export can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = before;
    // Just the soft limit is lowered; the hard limit stays as it was, so the process may raise the
    // soft one again afterwards. The script's PDF must be larger than these 4096 bytes for the
    // test to bite.
    full.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    // The outcomes are noted in flags and judged after the limit is lifted, because the limit
    // holds for every file the process writes, a test log included.
    bool kept_failed = false;
    bool fresh_failed = false;
    try {
        export_pdf(derived_trim(), kept);
    } catch (const stability::FileError&) {
        kept_failed = true;
    }
    try {
        export_pdf(derived_trim(), fresh);
    } catch (const stability::FileError&) {
        fresh_failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_TRUE(kept_failed);
    EXPECT_TRUE(fresh_failed);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("an earlier export"));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    // Nothing else was left in the folder.
    std::vector<std::string> names;
    // Listing the whole folder also catches a temporary file left under some other name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"kept.pdf"});

    // With room again the same export replaces the earlier one whole.
    EXPECT_EQ(export_pdf(derived_trim(), kept), kept);
    EXPECT_TRUE(run("pdftotext", {kept, "-"}).contains("The question"));
}

TEST_F(ScriptTest, ExportPdfRaisesWhenTheFileCannotBeWritten)
{
    testsupport::TempDir dir;
    const auto blocker = dir.write("plain.txt", "a file, not a folder");
    // The parent of this path is an ordinary file, so the folder for the script cannot be created.
    const QString under_file = QString::fromStdString((blocker / "script.pdf").string());
    EXPECT_THROW(export_pdf(derived_trim(), under_file), stability::FileError);
    const QString folder = QString::fromStdString(dir.path().string());
    // Here the target itself is an existing folder, so no file can take its place.
    EXPECT_THROW(export_pdf(derived_trim(), folder), stability::FileError);
}

TEST_F(ScriptTest, ACancelledPrintDialogPrintsNothing)
{
    bool seen = false;
    // print_script() blocks in the dialog's own event loop, and the timer fires inside that loop.
    // Rejecting the dialog is what lets the call below return; if no dialog is up after 300 ms,
    // the flag stays false.
    QTimer::singleShot(300, [&seen] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen = dialog->windowTitle() == "Print the full working";
            dialog->reject();
        }
    });
    EXPECT_FALSE(print_script(derived_trim()));
    EXPECT_TRUE(seen);
}

}  // namespace
