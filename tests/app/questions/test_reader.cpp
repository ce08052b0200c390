// The question paper reader on real files made here: PDFs with text, a PDF
// of a picture only, locked PDFs, Word packages with tables, Office Math and
// damage of several kinds; and the splitter on a table of texts.
#include "app/fixtures/paper_files.h"
#include "app/fixtures/application.h"

#include "app/questions/reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace {

using namespace app;

// Fixture for the tests that read files from disk. GoogleTest builds a new object for each test,
// so a test starts with an empty directory of its own, and names such as paper.docx can be used
// again elsewhere without meeting an earlier file.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application comes before any paper is made, since QPdfWriter needs Qt's fonts and
        // those need a running application object.
        test_app::application();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // write papers to a path that does not exist.
        ASSERT_TRUE(dir.isValid());
    }
    // Only joins the name to the directory and neither makes nor looks for the file, so a test can
    // also use it for a file that must be missing.
    QString at(const QString& name) const { return dir.filePath(name); }

    // Removes the directory and all the test wrote in it when the fixture is destroyed.
    QTemporaryDir dir;
};

/// The refusal `read_text` gives, as kind and message; empty when it reads.
std::pair<QString, QString> refusal(const QString& path)
{
    // The text itself is thrown away, as only the outcome matters here. An exception that is not
    // an IngestError is not caught, so it fails the test instead of passing for a refusal.
    try {
        read_text(path);
    } catch (const IngestError& error) {
        // One catch serves the unsupported and the scanned refusals as well; kind() is what tells
        // them apart from a plain IngestError.
        return {error.kind(), error.message()};
    }
    // Two empty strings stand for a file that was read, which is why a table row below can expect
    // the kind "" for a file that must be accepted.
    return {};
}

const QStringList PAPER = {
    "PRACTICE PAPER IN SHIP STABILITY",
    "1. Read every question before you start writing.",
    "2. Show all of your working in the answer book.",
    "Attempt ALL questions",
    "Question 1",
    "Ship A floats in salt water at draughts F 6.20 m A 6.80 m.",
    "Load 200 t of cargo at 50.00 m foap. Calculate the final draughts.",
    "Question 2",
    "A ship of 12000 t displacement has KG 7.20 m and a free surface moment of 1500 tm.",
    "(a) Calculate the fluid GM of the ship in this condition.",
    "(b) Calculate the list when 50 t is shifted 10 m to starboard.",
    "Question 3",
    "Explain why a ship with a negative GM lies at an angle of loll, and how it is corrected.",
};

TEST_F(ReaderTest, FilesOfTheWrongKindOrStateAreRefusedWithTheirSentences)
{
    // The words inside are the same in both files and could begin a real paper; the refusal has to
    // come from the extension, or from the lack of one.
    papers::write_file(at("notes.txt"), "Question 1");
    papers::write_file(at("README"), "Question 1");
    papers::write_file(at("old.doc"), "anything at all");
    papers::write_file(at("renamed.pdf"), QByteArray("This is a plain text file, not a PDF.\n").repeated(20));
    papers::write_file(at("renamed.docx"), QByteArray("This is a plain text file, not a Word file.\n").repeated(20));
    papers::write_file(at("empty.pdf"), "");
    // A zip archive keeps its directory of members at the end, so the first 60 bytes are the start
    // of a real package with no directory left to open it by.
    papers::write_file(at("truncated.docx"), papers::zip_of(papers::docx_members(papers::document_xml(
                                                 papers::para("Question 1"))))
                                                 .left(60));
    // A sound zip archive with members in it but no word/document.xml, so opening the archive
    // succeeds and the search for the text is what fails.
    papers::write_file(at("no_document.docx"),
                       papers::zip_of({{"[Content_Types].xml", "<Types/>", -1}, {"word/other.xml", "<x/>", -1}}));
    // This file and the next separate two failures: here the elements are never closed and the XML
    // cannot be parsed, while the HTML below parses well and has the wrong root element.
    papers::write_file(at("bad_xml.docx"),
                       papers::zip_of(papers::docx_members("<w:document xmlns:w=\"x\"><w:body><w:p>")));
    papers::write_file(at("not_word.docx"), papers::zip_of(papers::docx_members("<html><body/></html>")));
    // A directory whose name ends in .pdf gets past the check of the extension, so the reader must
    // also find out that it is not a file.
    QDir(dir.path()).mkdir("folder.pdf");
    {
        // A sparse file: large on paper, nothing written.
        QFile huge(at("huge.docx"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. The enclosing block
        // closes the file before the reader comes to it.
        ASSERT_TRUE(huge.resize(reader::MAX_FILE_BYTES + 1));
    }

    // One row of the table. The message is judged by a function and not by a string, so that a row
    // can ask for the whole sentence or only for its opening.
    struct Case {
        const char* file;
        const char* kind;
        std::function<bool(const QString&)> says;
    };
    // Both helpers copy the text into the function they return, because the row goes on using it
    // after the argument has gone out of scope.
    const auto is = [](const QString& text) { return [text](const QString& m) { return m == text; }; };
    const auto starts = [](const QString& text) { return [text](const QString& m) { return m.startsWith(text); }; };
    // Rows with `is` pin the whole sentence. Rows with `starts` pin the opening alone and leave
    // the detail after it free. No file is made for missing.pdf, and its expected sentence holds
    // the full path, so it is built from at() like the path that is read.
    const Case cases[] = {
        {"missing.pdf", "IngestError", is("There is no file at " + at("missing.pdf") + ".")},
        {"old.doc", "UnsupportedFileError",
         is("This is a legacy .doc file, which cannot be read directly. Open it in Word and save it as .docx, then "
            "try again.")},
        {"notes.txt", "UnsupportedFileError",
         is("This app reads a digital PDF or a Word .docx file. It cannot read .txt.")},
        {"README", "UnsupportedFileError",
         is("This app reads a digital PDF or a Word .docx file. It cannot read a file with no extension.")},
        {"renamed.pdf", "IngestError", starts("That PDF could not be opened: ")},
        {"empty.pdf", "IngestError", is("That PDF could not be opened: the file is empty.")},
        {"folder.pdf", "IngestError", is("That PDF could not be opened: folder.pdf is not a file.")},
        {"renamed.docx", "IngestError", starts("That Word file could not be opened: ")},
        {"huge.docx", "IngestError",
         is("That Word file could not be opened: the file is larger than 50 MB, which no question paper is.")},
        {"truncated.docx", "IngestError", starts("That Word file could not be opened: ")},
        {"no_document.docx", "IngestError",
         is("That Word file could not be opened: it has no document text in it (word/document.xml is missing).")},
        {"bad_xml.docx", "IngestError", starts("That Word file could not be opened: its document text is damaged")},
        {"not_word.docx", "IngestError",
         is("That Word file could not be opened: its document part is not a Word document.")},
    };
    // Each failure prints the file name and the message received, as all rows share these two
    // checks.
    for (const Case& c : cases) {
        const auto [kind, message] = refusal(at(c.file));
        EXPECT_EQ(kind, c.kind) << c.file << ": " << message.toStdString();
        EXPECT_TRUE(c.says(message)) << c.file << ": " << message.toStdString();
    }
}

TEST_F(ReaderTest, AWordFileThatWouldUnpackPastTheLimitIsRefusedBeforeItIsUnpacked)
{
    // 200 solid characters are well above the floors of 60 and 120, so neither file can be refused
    // for holding too little text.
    const QString blocks = papers::para(QString(200, QChar('x')));
    // Honest about its size: refused from the sizes its headers state.
    std::vector<papers::Member> honest = papers::docx_members(papers::document_xml(blocks));
    // The member holds 16 bytes and its header claims 60 MB, so the package stays tiny on disk and
    // gets past the limit on the file's own size. It is not the document part either, which shows
    // that the sizes of other members count towards the total.
    honest.push_back({"word/media/huge.bin", QByteArray(16, 'z'), 60LL * 1024 * 1024});
    papers::write_file(at("bomb.docx"), papers::zip_of(honest));
    // The document part itself claiming a small size: reading stops at the
    // limit or at the lie, never past it.
    std::vector<papers::Member> lying = papers::docx_members(papers::document_xml(blocks));
    // back() relies on docx_members putting the document part last. If another member were added
    // after it, the false size would land on that one and the case would no longer say anything
    // about reading the text.
    lying.back().claimed_size = 10;
    papers::write_file(at("liar.docx"), papers::zip_of(lying));

    EXPECT_EQ(refusal(at("bomb.docx")).second,
              "That Word file could not be opened: its contents would unpack to more than 50 MB, which no question "
              "paper does.");
    // Only the opening is pinned, since the reader may stop for either of two reasons and the
    // sentence can differ with them.
    EXPECT_TRUE(refusal(at("liar.docx")).second.startsWith("That Word file could not be opened: "))
        << refusal(at("liar.docx")).second.toStdString();
}

TEST_F(ReaderTest, AScanIsRefusedAndTheFloorIs120SolidCharacters)
{
    ASSERT_TRUE(papers::write_scan_pdf(at("scan.pdf")));
    const auto [kind, message] = refusal(at("scan.pdf"));
    EXPECT_EQ(kind, "ScannedDocumentError");
    // The message is three paragraphs parted by blank lines. The upload dialog shows them as
    // separate labels, and its own tests count on the same three.
    EXPECT_EQ(message.split("\n\n").size(), 3);
    EXPECT_TRUE(message.startsWith("This looks like a SCANNED PDF - a picture of a page, with no text in it to read."));

    // A file that holds pictures is a scan under 120 solid characters; one
    // that holds none is read down to 60, and refused below that for the
    // little text it holds. Blanks do not count.
    const QString word = "abcdefg ";
    // Each floor is tried on both sides: 119 and 120 with a picture, 59 and 60 without. The last
    // row repeats 119 without a picture, to show that the picture and not the count alone makes
    // the first row a scan.
    const struct {
        int solid;
        bool picture;
        const char* kind;
    } cases[] = {
        {119, true, "ScannedDocumentError"}, {120, true, ""}, {59, false, "IngestError"},
        {60, false, ""},                     {119, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solid);
        SCOPED_TRACE(c.picture);
        // Whole words make up the count as far as they go and z's make up the rest. For 120, 17
        // words give 119 and one z is added; for 59, 8 words give 56 and three are added. The 119
        // text is 135 characters long with its 16 blanks, so a reader that counted blanks would
        // wrongly accept it.
        QString text = QString(word).repeated(c.solid / 7).trimmed() + QString(c.solid % 7, QChar('z'));
        // Checks the text built above against the reader's own count, so that a slip in the
        // arithmetic stops the test here and is not mistaken for a wrong floor.
        ASSERT_EQ(reader::solid_characters(text), c.solid);
        // The "p" keeps the two files of 119 characters apart: floor119p.docx has the picture and
        // floor119.docx has none.
        const QString path = at(QString("floor%1%2.docx").arg(c.solid).arg(c.picture ? "p" : ""));
        if (c.picture) {
            papers::write_docx_with_picture(path, papers::para(text));
        } else {
            papers::write_docx(path, papers::para(text));
        }
        const auto [k, m] = refusal(path);
        // For the rows that must be read, the empty kind from refusal() equals the "" in the
        // table.
        EXPECT_EQ(k, c.kind);
        // The advice differs from that for a PDF, as it has to tell the reader to find a better
        // Word file.
        if (k == "ScannedDocumentError") {
            EXPECT_EQ(m, "That Word file holds almost no text - it is probably a document of scanned page images.\n\n"
                         "Please use a Word document with real text in it, or a digital PDF.");
        }
        if (k == "IngestError") {
            EXPECT_TRUE(m.contains("too little text to hold a question")) << m.toStdString();
        }
    }
}

TEST_F(ReaderTest, APdfIsReadLineByLineWithItsLigaturesOpenedAndSplitIntoQuestions)
{
    // DejaVu Sans written by QPdfWriter comes back with "fi" and "fl" as
    // ligature characters; the reader opens them.
    ASSERT_TRUE(papers::write_pdf(at("Paper.PDF"), std::vector<QStringList>{PAPER.mid(0, 7), PAPER.mid(7)}));
    const auto [text, questions] = read_paper(at("Paper.PDF"));
    EXPECT_TRUE(text.contains("Calculate the final draughts.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Show all of your working")) << text.toStdString();
    // U+FB01 is the single character for "fi", which a search for "final" would miss. The check
    // above finds the word in plain letters and this one makes sure that no ligature is left
    // beside it.
    EXPECT_FALSE(text.contains(QChar(0xFB01)));
    // Three and not five: the two numbered instructions at the top of the paper are not taken for
    // questions.
    ASSERT_EQ(questions.size(), 3u) << text.toStdString();
    EXPECT_EQ(questions[0].label, "Question 1");
    EXPECT_TRUE(questions[0].text.endsWith("Calculate the final draughts."));
    ASSERT_EQ(questions[1].parts.size(), 2u);
    EXPECT_EQ(questions[1].parts[1].label, "2 (b)");
    // A question's text begins with its own heading line, and the line break after the heading is
    // kept.
    EXPECT_TRUE(questions[2].text.startsWith("Question 3\nExplain why"));
}

TEST_F(ReaderTest, LockedPdfsAreRefusedAndOnesWithAnEmptyPasswordRead)
{
    // Only an outside tool can lock the files here, so without qpdf the test is reported as
    // skipped and not as passed or failed.
    if (!papers::have_qpdf()) {
        GTEST_SKIP() << "qpdf is not installed";
    }
    ASSERT_TRUE(papers::write_pdf(at("plain.pdf"), PAPER));
    // A PDF can be encrypted with an empty user password, and then it opens without asking for
    // one. Encryption alone must therefore not be a reason to refuse.
    ASSERT_TRUE(papers::encrypt_pdf(at("plain.pdf"), at("open.pdf"), ""));
    ASSERT_TRUE(papers::encrypt_pdf(at("plain.pdf"), at("locked.pdf"), "secret"));
    EXPECT_EQ(read_paper(at("open.pdf")).second.size(), 3u);
    EXPECT_EQ(refusal(at("locked.pdf")),
              std::make_pair(QString("IngestError"),
                             QString("That PDF is password protected. Remove the password and try again.")));
}

TEST_F(ReaderTest, AWordFileIsReadInDocumentOrderWithItsTableOnceAndItsMathsReadable)
{
    // A fraction and a power in Office Math, between ordinary runs. The fraction comes out as
    // (FSM)/(W), with the blanks round the W dropped, and the power as x^2, so the paragraph reads
    // "GM = (FSM)/(W) and x^2".
    const QString math =
        "<w:p><w:r><w:t xml:space=\"preserve\">GM = </w:t></w:r><m:oMath><m:f><m:num><m:r><m:t>FSM</m:t></m:r>"
        "</m:num><m:den><m:r><m:t> W </m:t></m:r></m:den></m:f></m:oMath><w:r><w:t xml:space=\"preserve\"> and "
        "</w:t></w:r><m:oMath><m:sSup><m:e><m:r><m:t>x</m:t></m:r></m:e><m:sup><m:r><m:t>2</m:t></m:r></m:sup>"
        "</m:sSup></m:oMath></w:p>";
    // A break inside a run starts a new line of text, while a tab becomes one blank: two lines
    // come of this paragraph, "Load 200 t" and "at 50 m foap now."
    const QString broken = "<w:p><w:r><w:t>Load 200 t</w:t><w:br/><w:t>at 50 m foap</w:t><w:tab/><w:t>now.</w:t>"
                           "</w:r></w:p>";
    // The paragraph sits inside a wrapper and not directly in the body, so a reader that looked
    // only at the body's own children would lose it.
    const QString control = "<w:sdt><w:sdtPr/><w:sdtContent>" + papers::para("Inside a content control.") +
                            "</w:sdtContent></w:sdt>";
    // Word stores a text box twice, once as the preferred choice and once as a fallback for older
    // programs. Only one of the two may be read, or "Boxed words." would appear twice.
    const QString textbox =
        "<w:p><w:r><w:t>Before the box.</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">"
        "<w:drawing><w:txbxContent><w:p><w:r><w:t>Boxed words.</w:t></w:r></w:p></w:txbxContent></w:drawing>"
        "</mc:Choice><mc:Fallback><w:pict><w:txbxContent><w:p><w:r><w:t>Boxed words.</w:t></w:r></w:p>"
        "</w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
    // The third table row has only empty cells and must leave no line behind. The first question's
    // blocks all stand before the second heading, so that any text read out of its order shows in
    // the list below.
    const QString blocks = papers::heading("Question 1") + papers::para("A ship loads the following weights.") +
                           papers::table({{"Item", "Weight", "Position"}, {"Cargo", "200 t", "50.0 m foap"}, {"", "", ""}}) +
                           papers::para("Calculate the final draughts.") + math + broken + control + textbox +
                           papers::heading("Question 2") + papers::para(QString("Words of the second question. ").repeated(3));
    ASSERT_TRUE(papers::write_docx(at("paper.docx"), blocks));
    const QString text = read_text(at("paper.docx"));
    const QStringList lines = text.split('\n');
    // Each table row is one line with its cells joined by " | ", placed where the table stands.
    // The comparison is of the whole list, so an extra, missing or misplaced line fails it.
    const QStringList expected = {
        "Question 1",
        "A ship loads the following weights.",
        "Item | Weight | Position",
        "Cargo | 200 t | 50.0 m foap",
        "Calculate the final draughts.",
        "GM = (FSM)/(W) and x^2",
        "Load 200 t",
        "at 50 m foap now.",
        "Inside a content control.",
        "Before the box. Boxed words.",
        "Question 2",
        QString("Words of the second question. ").repeated(3).trimmed(),
    };
    EXPECT_EQ(lines, expected) << text.toStdString();
    // Cells hold paragraphs of their own. Reading all paragraphs and then the tables would give
    // this figure twice.
    EXPECT_EQ(text.count("50.0 m foap"), 1);

    const std::vector<QuestionPart> questions = split_questions(text);
    ASSERT_EQ(questions.size(), 2u);
    // The table has to stay with the question it belongs to, because its weights are needed to
    // work that question.
    EXPECT_TRUE(questions[0].text.contains("Cargo | 200 t | 50.0 m foap"));
    EXPECT_FALSE(questions[1].text.contains("Cargo"));
}

TEST_F(ReaderTest, EntityDeclarationsInAWordFileAreNeverExpanded)
{
    // Entity b repeats a, and c repeats b, so a single &c; in the text would grow many times over
    // if the parser followed the declarations.
    const QString prolog = "<!DOCTYPE w:document [<!ENTITY a \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\">"
                           "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>";
    // The plain sentence three times over keeps the file above the floor for text, so it cannot be
    // refused as too short. &amp; is built into XML and needs no declaration, unlike &c;.
    const QString blocks = papers::para(QString("Plain words of the paper, written out long enough. ").repeated(3)) +
                           "<w:p><w:r><w:t>&amp; &c;</w:t></w:r></w:p>";
    papers::write_file(at("entities.docx"), papers::zip_of(papers::docx_members(papers::document_xml(blocks, prolog))));
    // Reading the file without the expansion and refusing it are both accepted. What must not
    // happen is that the A's turn up in the text, or that some other exception comes out.
    try {
        const QString text = read_text(at("entities.docx"));
        EXPECT_FALSE(text.contains("AAAA")) << text.toStdString();
    } catch (const IngestError& error) {
        SUCCEED() << error.message().toStdString();
    }
}

TEST_F(ReaderTest, AWordFileNestedTooDeeplyIsRefusedWithoutRecursion)
{
    const QString line = "Question 1. Ship A floats at draughts F 6.20 m A 6.80 m in salt water; load 200 t of cargo "
                         "at 50.00 m foap, discharge 100 t of ballast at 80.00 m foap and calculate the final draughts.";
    // 20000 levels would overflow a walk that recursed once per level.
    ASSERT_TRUE(papers::write_docx(at("deep.docx"), papers::nested_blocks(20000, line)));
    // The exact sentence shows that the depth was noticed and refused, not that the file failed
    // for another reason. Together with the 250 levels below, the two files bracket the limit
    // without naming it.
    EXPECT_EQ(refusal(at("deep.docx")),
              std::make_pair(QString("IngestError"),
                             QString("That Word file could not be opened: its document text is nested more deeply "
                                     "than any document is.")));
    // Within the limit the paragraph is read wherever it sits.
    ASSERT_TRUE(papers::write_docx(at("nested.docx"), papers::nested_blocks(250, line)));
    // Full equality, not a search: the levels round the paragraph may add no blanks or line breaks
    // to it.
    EXPECT_EQ(read_text(at("nested.docx")), line);
}

TEST_F(ReaderTest, ADamagedPdfIsRefusedInTheProgramsOwnWordsAndOnlyTextlessPagesAreAScan)
{
    const QString damaged = "That PDF could not be opened: it is damaged, or it is not a PDF.";
    const QStringList lines = {"Question 1", "Ship A floats in salt water at draughts F 6.20 m A 6.80 m.",
                               "Load 200 t of cargo at 50.00 m foap. Calculate the final draughts forward and aft.",
                               "The ship's displacement is 12000 t and her KG is 7.20 m."};
    const QByteArray content = papers::stream_object(papers::text_content(lines));
    // raw_pdf numbers the objects by their place in the list, from 1. The catalogue is therefore
    // first, and its "2 0 R" means that the page tree must be second in each file built below.
    const QByteArray catalogue = "<< /Type /Catalog /Pages 2 0 R >>";
    // A page tree that is its own kid, and one that counts far more pages
    // than it has (the one page it has holds no text).
    papers::write_file(at("own_kid.pdf"),
                       papers::raw_pdf({catalogue, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>", content}));
    papers::write_file(at("overcounted.pdf"),
                       papers::raw_pdf({catalogue, "<< /Type /Pages /Kids [3 0 R] /Count 100000 >>",
                                        papers::text_page(2, 4), papers::stream_object("BT ET")}));
    // The same tree whole, with text: read.
    papers::write_file(at("whole.pdf"), papers::raw_pdf({catalogue, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                                         papers::text_page(2, 4), content}));
    // Half a file, and a file of nothing a PDF has past its first line.
    ASSERT_TRUE(papers::write_pdf(at("paper.pdf"), PAPER));
    QFile whole_paper(at("paper.pdf"));
    ASSERT_TRUE(whole_paper.open(QIODevice::ReadOnly));
    // The table that says where a PDF's objects lie is at its end, so the first 400 bytes have
    // lost it.
    papers::write_file(at("truncated.pdf"), whole_paper.readAll().left(400));
    papers::write_file(at("garbage.pdf"), "%PDF-1.4\n" + QByteArray(2000, 'x'));
    // Four different kinds of damage give one and the same sentence, so no wording from the PDF
    // library reaches the user.
    for (const char* file : {"own_kid.pdf", "overcounted.pdf", "truncated.pdf", "garbage.pdf"}) {
        EXPECT_EQ(refusal(at(file)), std::make_pair(QString("IngestError"), damaged)) << file;
    }
    EXPECT_TRUE(read_text(at("whole.pdf")).contains("Load 200 t of cargo at 50.00 m foap."));
    // A content stream compressed by hand is read as any other.
    papers::write_file(at("deflated.pdf"),
                       papers::raw_pdf({catalogue, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", papers::text_page(2, 4),
                                        papers::stream_object(papers::repeated_deflated(papers::text_content(lines), 1),
                                                              "/FlateDecode")}));
    EXPECT_TRUE(read_text(at("deflated.pdf")).contains("Load 200 t of cargo at 50.00 m foap."));
    // Pages that are all there and hold no text are still a scan.
    papers::write_file(at("blank.pdf"), papers::raw_pdf({catalogue, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                                         papers::text_page(2, 4), papers::stream_object("BT ET")}));
    // Pages that are all there and hold no text, and no picture either, are
    // too little to read; only a file of pictures is a scan.
    EXPECT_EQ(refusal(at("blank.pdf")).first, "IngestError");
    EXPECT_TRUE(refusal(at("blank.pdf")).second.contains("too little text to hold a question"));
}

TEST(SplitQuestions, AQuestionOrPartPastTheLimitIsCutToItAndSaysSo)
{
    // 69 characters 400 times over make 27600, which is past the limit of 20000.
    const QString filler = QString("A ship of 10000 t displacement floats at an even keel in salt water. ").repeated(400);
    // If the limit were ever raised above the filler, nothing would be cut; stopping here says so
    // plainly.
    ASSERT_GT(filler.size(), reader::MAX_QUESTION_CHARS);
    // The first question is long enough to count as a question and far below the limit, so the two
    // show that the mark is set for each question on its own.
    const std::vector<QuestionPart> questions =
        split_questions("Question 1\nLoad 200 t. A ship of 10000 t displacement floats at an even keel.\nQuestion 2\n" + filler);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_FALSE(questions[0].cut);
    EXPECT_TRUE(questions[1].cut);
    EXPECT_EQ(questions[1].text.size(), reader::MAX_QUESTION_CHARS);
    // One that cannot be split is cut as the whole document.
    const std::vector<QuestionPart> whole = split_questions(filler);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(whole[0].cut);
    EXPECT_EQ(whole[0].text.size(), reader::MAX_QUESTION_CHARS);
    // A cut never parts a surrogate pair.
    const QString wide = QString(reader::MAX_QUESTION_CHARS - 1, QLatin1Char('x')) +
                         QString::fromUtf8("\U0001D400").repeated(10);
    EXPECT_EQ(split_questions(wide)[0].text.size(), reader::MAX_QUESTION_CHARS - 1);
    // A part is cut too: its stem and its own words past the limit.
    const std::vector<QuestionPart> parts =
        lettered_parts("(a) Calculate the GM of the ship in this condition.\n(b) " + filler, "3");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_FALSE(parts[0].cut);
    EXPECT_TRUE(parts[1].cut);
}

TEST(SplitQuestions, TenThousandShortQuestionsAreSplitWithTheLastBodyCut)
{
    // Headings of one or two digits: the run is 1 to 99, and the 99th
    // heading's body holds all the rest of the paper, cut to the limit.
    QString paper;
    for (int i = 1; i <= 10000; ++i) {
        // arg() replaces both %1 marks with the same number. The shortest entry, heading and line
        // ends included, is 63 characters, just over the 60 that headings must stand apart, so the
        // sentence cannot be shortened by much.
        paper += QStringLiteral("Question %1\nLoad %1 t at 50.0 m foap and calculate the draughts.\n").arg(i);
    }
    const std::vector<QuestionPart> questions = split_questions(paper);
    ASSERT_EQ(questions.size(), 99u);
    // The 99th body runs from its heading over the 9901 questions after it, far past the limit.
    EXPECT_TRUE(questions.back().cut);
    EXPECT_LE(questions.back().text.size(), reader::MAX_QUESTION_CHARS);
}

TEST(Normalised, FoldsLineEndsBlanksAndLigatures)
{
    // Each row is a text and what must come of it. A carriage return with its line feed makes one
    // line end and not two, and two tabs fold to one blank. Marks and control characters leave
    // nothing in their place, not even a blank, so "KG" and "7.2" stay one blank apart. Some
    // characters are added one at a time because a string literal would end at the zero.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"a\r\nb\rc", "a\nb\nc"},
        {QString::fromUtf8("200\u00a0t at\u202f50\u2007m\t\tfoap"), "200 t at 50 m foap"},
        {QString::fromUtf8("\uFB01nal \uFB02ooded o\uFB00 \uFB03 \uFB04 \uFB05 \uFB06"), "final flooded off ffi ffl st st"},
        {"trailing   \nnext", "trailing\nnext"},
        {"page one\fpage two", "page one\npage two"},
        // Marks that reorder what is shown, and control characters, go.
        {QString::fromUtf8("Load 200 t\u202E at 50.0 m foap\u202C"), "Load 200 t at 50.0 m foap"},
        {QString::fromUtf8("\u2066KG\u2069 \u200F7.2\u200E\u061C m"), "KG 7.2 m"},
        {QString("a") + QChar(0) + "b" + QChar(7) + "c" + QChar(0x1B) + "d" + QChar(0x7F) + "e" + QChar(0x85) + "f",
         "abcdef"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reader::normalised(c.in), c.out) << c.in.toStdString();
    }
}

/// A line of filler so that bodies pass the 60-character floor.
QString words(const QString& lead)
{
    // The blank at the start of the sentence is added to any blank already in the lead, so
    // words("1. ") gives "1.  A ship" with two. The sentence brings 69 characters, enough to pass
    // the floor without the heading.
    return lead + " A ship of 10000 t displacement floats at an even keel in salt water.";
}

// One row of the table below: a text and the labels of its questions in order. A text that is not
// split still gives one label, "The whole document".
struct SplitCase {
    const char* name;
    QString text;
    QStringList labels;
};

TEST(SplitQuestions, ChoosesTheRunOfHeadingsAsTheRulesSay)
{
    // Numbered like questions, but each line is only 24 characters long, so these headings lie far
    // less than 60 apart.
    const QString list = "1. first item of a list\n2. second item of a list\n3. third item of a list\n";
    // In the row of three runs, the numbers go 1 2, then 1 2 3 in the list, then 3 4. The doubled
    // sentence puts 142 characters between the headings 3 and 4 against 73 between 1 and 2, so the
    // last run wins. In the row of short bodies, 60 blanks hold the headings 2 and 3 apart, yet
    // blanks do not make a body, and the one question left is not enough to split the paper.
    const SplitCase cases[] = {
        {"the floor hides the instructions' items",
         "1. Answer in ink.\n2. Show your working.\nAttempt ALL questions\n" + words("Question 1\n") + "\n" +
             words("Question 2\n") + "\n" + words("Question 3\n") + "\n" + words("Question 4\n") + "\n" +
             words("Question 5\n"),
         {"Question 1", "Question 2", "Question 3", "Question 4", "Question 5"}},
        {"a section heading is a floor too",
         "1. Rules.\n2. More rules.\nSECTION A\n" + words("1. ") + "\n" + words("2. "),
         {"Question 1", "Question 2"}},
        {"explicit headings beat a list inside question 2",
         words("Question 1\n") + "\n" + words("Question 2\n") + "\n" + list + words("Question 3\n") + "\n" +
             words("Question 4\n"),
         {"Question 1", "Question 2", "Question 3", "Question 4"}},
        {"numbered only: the widest of three runs wins",
         words("1. ") + "\n" + words("2. ") + "\n" + list + words(words("3. ")) + "\n" + words("4. "),
         {"Question 3", "Question 4"}},
        {"heading forms",
         words("Q1.") + "\n" + words("Q. 2") + "\n" + words("QUESTION No. 3:") + "\n" + words("question 4)"),
         {"Question 1", "Question 2", "Question 3", "Question 4"}},
        {"3a and 123 are no headings",
         words("Question 1\n") + "\n" + words("Question 3a\n") + "\n" + words("Q123\n") + "\n" + words("Question 2\n"),
         {"Question 1", "Question 2"}},
        {"headings under 60 apart", "Question 1 short.\nQuestion 2 short.\nQuestion 3 also short.\n",
         {"The whole document"}},
        {"all bodies but one too short", words("Question 1\n") + "\n" + QString("Question 2\nTiny.\n").repeated(1) +
                                             QString(" ").repeated(60) + "\nQuestion 3\nTiny.",
         {"The whole document"}},
        {"one question with parts",
         words("Question 1\n") + "\n(a) Calculate the GM of the ship.\n(b) Calculate the list of the ship.",
         {"The whole document"}},
        {"no headings at all", words("Plain."), {"The whole document"}},
        {"empty", "", {"The whole document"}},
    };
    for (const SplitCase& c : cases) {
        QStringList labels;
        for (const QuestionPart& part : split_questions(c.text)) {
            labels.push_back(part.label);
        }
        // Comparing the whole list also catches a question too many or two in the wrong order.
        EXPECT_EQ(labels, c.labels) << c.name;
    }
}

TEST(SplitQuestions, BodiesRunFromTheirHeadingToTheNextAndTheLastToTheEnd)
{
    // The list inside question 2 breaks the sequence; questions 3 and 4
    // span the most, and everything above question 3 belongs to none.
    const QString list = "1. first item of a list\n2. second item of a list\n3. third item of a list\n";
    const QString last = words("4. ") + "\n(a) Calculate the GM of the ship.\n(b) Calculate the list now.";
    const QString text = words("1. ") + "\n" + words("2. ") + "\n" + list + words(words("3. ")) + "\n" + last;
    const std::vector<QuestionPart> questions = split_questions(text);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].number, "3");
    // The two blanks after "3." tell this heading from "3. third item" in the list. The search
    // starts at the line break before it, so 1 is added to reach the heading itself.
    EXPECT_EQ(questions[0].start, text.indexOf("\n3.  A ship") + 1);
    // The line break before the next heading is not part of the body.
    EXPECT_EQ(questions[0].text, words(words("3. ")));
    // The last question keeps its lettered lines in its own text, although they are also given as
    // parts.
    EXPECT_EQ(questions[1].text, last);
    ASSERT_EQ(questions[1].parts.size(), 2u);
    EXPECT_EQ(questions[1].parts[0].label, "4 (a)");
}

TEST(LetteredParts, TakeTheStemAndDropWhatIsTooShort)
{
    const QString stem = "A ship of 8000 t has KG 6.5 m.";
    // Letters must come in order from a. A letter out of turn is passed over and the search goes
    // on, so a, b, x, c gives three parts and an early b gives none of its own. A part that is too
    // short is dropped, and when only one is left the question counts as having no parts.
    const struct {
        const char* name;
        QString body;
        QStringList numbers;
    } cases[] = {
        {"a and b", stem + "\n(a) Calculate the GM of the ship.\n(b) Calculate the list of the ship.", {"4a", "4b"}},
        {"a, b, x, c", stem + "\n(a) Calculate the GM of the ship.\n(b) Calculate the list of the ship.\n"
                              "(x) Something passed over here.\n(c) Calculate the loll angle now.",
         {"4a", "4b", "4c"}},
        {"numbered a", stem + "\n1. (a) Calculate the GM of the ship.\n(b) Calculate the list of the ship.",
         {"4a", "4b"}},
        {"lone b", stem + "\n(b) Calculate the list of the ship.", {}},
        {"capitals are no parts", stem + "\n(A) Calculate the GM of the ship.\n(B) Calculate the list.", {}},
        {"a short part leaves one", stem + "\n(a) Calculate the GM of the ship.\n(b) Short one.", {}},
        {"b before a is passed over",
         stem + "\n(b) An early b that comes first.\n(a) Calculate the GM of the ship.\n(b) Calculate the list of the ship.",
         {"4a", "4b"}},
    };
    for (const auto& c : cases) {
        QStringList numbers;
        for (const QuestionPart& part : lettered_parts(c.body, "4")) {
            numbers.push_back(part.number);
        }
        // The number is the question's number with the letter behind it, 4a, while the label shown
        // to the user is written 4 (a).
        EXPECT_EQ(numbers, c.numbers) << c.name;
    }
    const std::vector<QuestionPart> parts =
        lettered_parts(stem + "\n(a) Calculate the GM of the ship.\n(b) Calculate the list of the ship.", "4");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].label, "4 (a)");
    // The stem is put before the part's own words with a blank line between them, so that the part
    // can be worked alone. The words of part (a) are not in it.
    EXPECT_EQ(parts[1].text, stem + "\n\n(b) Calculate the list of the ship.");
    // The start is the place of "(b)" in the body that was passed in, not of the stem: the stem,
    // its line break, and the whole line of part (a) come before it.
    EXPECT_EQ(parts[1].start, stem.size() + 1 + QString("(a) Calculate the GM of the ship.\n").size());
    EXPECT_TRUE(parts[1].parts.empty());
    // Without a stem the part is its chunk alone.
    EXPECT_EQ(lettered_parts("(a) Calculate the GM of the ship.\n(b) Calculate the list of the ship.", "2")[0].text,
              "(a) Calculate the GM of the ship.");
}

TEST(Preview, FoldsWhiteSpaceAndCutsAt180Characters)
{
    QuestionPart part;
    part.text = "Question 1\n\n  A ship\tfloats.";
    EXPECT_EQ(part.preview(), "Question 1 A ship floats.");
    // Exactly 180 characters are shown whole; the dots appear only when something has been left
    // out.
    part.text = QString("x").repeated(180);
    EXPECT_EQ(part.preview(), part.text);
    // 181 of these characters are 362 UTF-16 units. A preview that counted units would stop after
    // 90 of them, so this holds the count to whole characters.
    part.text = QString::fromUtf8("\U0001D400").repeated(181);
    EXPECT_EQ(part.preview(), QString::fromUtf8("\U0001D400").repeated(180) + "...");
}

}  // namespace
