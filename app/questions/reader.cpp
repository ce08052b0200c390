// The paper reader's own rules: the checks on a file before it is read, the
// normalising of its text, the scan refusals, and the splitting into
// questions and lettered parts. The text of each kind of file comes from
// reader_documents.cpp; reading in a child process is in reader_child.cpp.

#include "app/questions/reader.h"

#include "app/questions/reader_parts.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>
#include <tuple>
#include <vector>

namespace app {

// The base class keeps the message as UTF-8 bytes for what(), while m_message keeps the QString,
// so message() needs no conversion back.
IngestError::IngestError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

namespace {

// The scan refusals, paragraph by paragraph.
const QString PDF_SCAN = QStringLiteral(
    "This looks like a SCANNED PDF - a picture of a page, with no text in it to read.\n\n"
    "Please use a digital PDF or a Word document instead: one saved or exported from Word, not photographed or put "
    "through a scanner.\n\n"
    "The app will not read a scan, because character recognition on an examination paper misreads exactly what "
    "matters - a decimal point, a 3 for an 8, a minus sign - and a confident wrong number is worse than no number "
    "at all.");
const QString WORD_SCAN = QStringLiteral(
    "That Word file holds almost no text - it is probably a document of scanned page images.\n\n"
    "Please use a Word document with real text in it, or a digital PDF.");

// The 60 in this wording is written out by hand and matches reader::_MIN_QUESTION_CHARS, so the
// two must change together.
const QString TOO_LITTLE = QStringLiteral(
    "This file holds too little text to hold a question: fewer than 60 characters that are not spaces.\n\n"
    "Check that it is the question paper itself, or choose a different file.");

/// The number of characters (not UTF-16 units) of the text.
int characters(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A low surrogate is skipped only when a high one stands right before it. A pair therefore
        // counts once, and a stray half still counts as one.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

// ---------------------------------------------------------------------------
// Splitting

struct Heading {
    // Offset of the whole match, so blanks before the heading on its line are included.
    qsizetype start = 0;
    // The number as the paper writes it, kept for labels: "03" stays "03" here while `number`
    // holds 3 for finding the next in sequence.
    QString digits;
    int number = 0;
};

using Run = std::vector<Heading>;

// Lets ^ and $ match at every line, and makes \w cover letters beyond ASCII. The patterns spell
// digits as [0-9], so whatever they capture is something toInt() can read.
QRegularExpression multiline(const QString& pattern, bool any_case = false)
{
    QRegularExpression::PatternOptions options =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (any_case) {
        options |= QRegularExpression::CaseInsensitiveOption;
    }
    return QRegularExpression(pattern, options);
}

// Each pattern passed in must capture the digits as its first group. Matches beginning before
// `floor` are left out; the patterns allow two digits at most, so toInt() cannot overflow.
std::vector<Heading> headings(const QString& text, const QRegularExpression& pattern, qsizetype floor)
{
    std::vector<Heading> found;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart(0) < floor) {
            continue;
        }
        found.push_back(Heading{match.capturedStart(0), match.captured(1), match.captured(1).toInt()});
    }
    return found;
}

/// Runs of consecutive numbers, of two headings or more.
std::vector<Run> runs(const std::vector<Heading>& found)
{
    std::vector<Run> all;
    Run current;
    for (const Heading& heading : found) {
        if (!current.empty() && heading.number == current.back().number + 1) {
            current.push_back(heading);
        } else {
            if (current.size() >= 2) {
                all.push_back(current);
            }
            // A number that does not follow on closes the run and opens a new one. Headings 1, 2,
            // 7, 3, 4 give {1, 2} and {3, 4}, and the lone 7 is dropped.
            current = {heading};
        }
    }
    // The loop closes a run only when another heading breaks it, so the last run has to be stored
    // here.
    if (current.size() >= 2) {
        all.push_back(current);
    }
    return all;
}

/// The widest run, then the longest, then one starting at 1; the earlier
/// on a full tie.
std::optional<Run> best_run(const std::vector<Run>& all)
{
    std::optional<Run> best;
    const auto score = [](const Run& run) {
        // Tuples compare from left to right, so width in the text decides first. A list of five
        // instructions spanning 200 characters loses to three questions spanning 4000. front() and
        // back() rely on runs() never giving an empty run.
        return std::make_tuple(run.back().start - run.front().start, run.size(), run.front().number == 1);
    };
    for (const Run& run : all) {
        if (!best || score(run) > score(*best)) {
            best = run;
        }
    }
    return best;
}

/// The text cut to the limit (never inside a surrogate pair); `cut` tells
/// whether it was.
QString within_limit(const QString& text, bool& cut)
{
    cut = text.size() > reader::MAX_QUESTION_CHARS;
    if (!cut) {
        return text;
    }
    qsizetype end = reader::MAX_QUESTION_CHARS;
    // A high surrogate in the last kept place means its other half lies past the limit, so the cut
    // moves back one unit to 19999.
    if (text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return text.left(end);
}

QuestionPart whole_document(const QString& text)
{
    QuestionPart whole{QStringLiteral("The whole document"), QString(), QString(), 0, {}};
    whole.text = within_limit(text, whole.cut);
    return whole;
}

}  // namespace

QString QuestionPart::preview() const
{
    const QString flat = text.simplified();
    // Counting in code points keeps the cut from falling inside a surrogate pair, which cutting
    // the QString by its own units could do.
    const QList<uint> points = flat.toUcs4();
    if (points.size() <= 180) {
        return flat;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), 180) + QStringLiteral("...");
}

namespace reader {

QString normalised(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\r':
            // Of "\r\n" only the "\r" is skipped; the next turn of the loop appends the "\n". A
            // "\r" by itself becomes a line end below.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                continue;
            }
            out += QLatin1Char('\n');
            break;
        case u'\f':
        case u'\v':
        case 0x2028:
        case 0x2029:
            out += QLatin1Char('\n');
            break;
        case u'\t':
        case 0x00A0:
        case 0x2007:
        case 0x202F:
            out += QLatin1Char(' ');
            break;
        case 0xFB00: out += QStringLiteral("ff"); break;
        case 0xFB01: out += QStringLiteral("fi"); break;
        case 0xFB02: out += QStringLiteral("fl"); break;
        case 0xFB03: out += QStringLiteral("ffi"); break;
        case 0xFB04: out += QStringLiteral("ffl"); break;
        case 0xFB05:
        case 0xFB06: out += QStringLiteral("st"); break;
        // Marks that reorder the text as it is shown, so that what the
        // candidate reads is not what the parser reads.
        case 0x061C:
        case 0x200E:
        case 0x200F:
        case 0x202A:
        case 0x202B:
        case 0x202C:
        case 0x202D:
        case 0x202E:
        case 0x2066:
        case 0x2067:
        case 0x2068:
        case 0x2069:
            break;
        default:
            // "\n" is itself a control character, so it needs naming here or every line end would
            // be dropped with the rest.
            if (c == u'\n' || text.at(i).category() != QChar::Other_Control) {
                out += text.at(i);
            }
        }
    }
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    static const QRegularExpression trailing(QStringLiteral(" +\n"));
    // Folding has to wait until the loop has turned tabs and no-break spaces into blanks: a blank,
    // a tab and a blank become three blanks there and one here.
    out.replace(blanks, QStringLiteral(" "));
    out.replace(trailing, QStringLiteral("\n"));
    return out;
}

int solid_characters(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace() || (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            continue;
        }
        ++count;
    }
    return count;
}

}  // namespace reader

QString read_text(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        throw IngestError(QStringLiteral("There is no file at %1.").arg(path));
    }
    // suffix() takes what follows the last dot, so "mock.final.PDF" is judged as "pdf".
    const QString suffix = info.suffix().toLower();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    // Tested ahead of the general refusal, because the candidate can mend this one by saving the
    // file again.
    if (extension == QLatin1String(".doc")) {
        throw UnsupportedFileError(QStringLiteral("This is a legacy .doc file, which cannot be read directly. Open it "
                                                  "in Word and save it as .docx, then try again."));
    }
    const bool pdf = extension == QLatin1String(".pdf");
    if (!pdf && extension != QLatin1String(".docx")) {
        throw UnsupportedFileError(QStringLiteral("This app reads a digital PDF or a Word .docx file. It cannot read %1.")
                                       .arg(extension.isEmpty() ? QStringLiteral("a file with no extension") : extension));
    }
    // Only a plain file is opened: a folder or a pipe so named would fail
    // or never end.
    const QString kind = pdf ? QStringLiteral("That PDF could not be opened: %1")
                             : QStringLiteral("That Word file could not be opened: %1");
    if (!info.isFile()) {
        throw IngestError(kind.arg(QStringLiteral("%1 is not a file.").arg(info.fileName())));
    }
    if (!info.isReadable()) {
        throw IngestError(kind.arg(QStringLiteral("this account may not read it.")));
    }
    if (info.size() == 0) {
        throw IngestError(kind.arg(QStringLiteral("the file is empty.")));
    }
    // A file of exactly the limit is still read. The "50 MB" in the message is written out
    // separately from MAX_FILE_BYTES.
    if (info.size() > reader::MAX_FILE_BYTES) {
        throw IngestError(kind.arg(QStringLiteral("the file is larger than 50 MB, which no question paper is.")));
    }
    const reader_parts::RawText raw = pdf ? reader_parts::pdf_text(path) : reader_parts::docx_text(path);
    // Counting comes after normalising, so dropped control characters do not count and an opened
    // ligature counts as its separate letters. Trimming also fixes where offset 0 lies for every
    // question's start.
    const QString text = reader::normalised(raw.text).trimmed();
    const int solid = reader::solid_characters(text);
    // Only a file that holds pictures can be a scan; one with no pictures
    // is read however short it is, down to what no question is shorter than.
    if (raw.images && solid < reader::TEXT_FLOOR) {
        // With 90 solid characters, a file holding pictures is refused here, while one without
        // pictures goes on and is read.
        throw ScannedDocumentError(pdf ? PDF_SCAN : WORD_SCAN);
    }
    // In effect this catches files without pictures, since one with pictures has already needed
    // TEXT_FLOOR characters to get this far.
    if (solid < reader::_MIN_QUESTION_CHARS) {
        throw IngestError(TOO_LITTLE);
    }
    return text;
}

// Finds the letters in sequence, takes the words before the first as the stem, and gives each part
// the stem followed by its own words up to the next letter. Starts are offsets into `body`, so the
// caller must pass the same text it stores as the question's.
std::vector<QuestionPart> lettered_parts(const QString& body, const QString& number)
{
    // The optional number in front admits "3. (a) Find ...", where the first part shares the
    // question's line. That match begins at offset 0, so the stem is then empty.
    static const QRegularExpression part_heading = multiline(
        QStringLiteral("^[ \\t]*(?:[0-9]{1,2}[.)][ \\t]*)?(?:\\(([a-z])\\)|([a-z])\\))[ \\t]+(?=\\S)"));
    std::vector<std::pair<qsizetype, QChar>> run;
    QRegularExpressionMatchIterator it = part_heading.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Only one of the two groups takes part in a match and the other is empty, so joining them
        // yields the single letter.
        const QChar letter = (match.captured(1) + match.captured(2)).at(0);
        // Only the next expected letter is accepted; others are passed over without ending the
        // run. In (a), (i), (ii), (b), the "(i)" is not the awaited "b", so it stays among the
        // words of part (a).
        if (run.empty() ? letter == QLatin1Char('a') : letter.unicode() == run.back().second.unicode() + 1) {
            run.emplace_back(match.capturedStart(0), letter);
        }
    }
    if (run.size() < 2) {
        return {};
    }
    const QString stem = body.left(run.front().first).trimmed();
    std::vector<QuestionPart> parts;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const qsizetype end = i + 1 < run.size() ? run[i + 1].first : body.size();
        const QString chunk = body.mid(run[i].first, end - run[i].first).trimmed();
        // A dropped part's words go to no other part, and the rest keep their own letters. "(b)
        // Define t." has 13 characters and is dropped.
        if (characters(chunk) < reader::MIN_PART_CHARS) {
            continue;
        }
        const QString letter(run[i].second);
        QuestionPart part{QStringLiteral("%1 (%2)").arg(number, letter), number + letter, QString(),
                          static_cast<int>(run[i].first), {}};
        // The limit covers stem and own words together, so a long stem leaves less room for the
        // part.
        part.text = within_limit(stem.isEmpty() ? chunk : (stem + QStringLiteral("\n\n") + chunk).trimmed(), part.cut);
        // The 2 is the "\n\n" between stem and words: a stem of 300 gives 302. The minimum keeps
        // the length inside a text that was cut. The reading child splits the text at this length
        // to send the stem once, so it must match how the text was joined.
        part.stem_length = stem.isEmpty() ? 0 : static_cast<int>(std::min(stem.size() + 2, part.text.size()));
        parts.push_back(std::move(part));
    }
    // Checked again because short parts have been dropped since the first count; a question left
    // with one part is given undivided.
    if (parts.size() < 2) {
        return {};
    }
    return parts;
}

// Finds where the questions may begin, then tries each heading style by itself until one yields
// two usable questions. Styles are never mixed within a run.
std::vector<QuestionPart> split_questions(const QString& text)
{
    // Not tied to a line start, and \s+ also spans a line break, so the phrase is found even where
    // the paper wraps it.
    static const QRegularExpression instructions(QStringLiteral("Attempt\\s+ALL\\s+questions"));
    static const QRegularExpression section = multiline(QStringLiteral("^[ \\t]*(?:Section|SECTION)\\s+A(?![\\w])"));
    // The ways a paper sets a question's number, tried in this order: the
    // first that divides the paper into two questions or more decides.
    // "Question 3", "Q 3"; "3." or "3)" before the words or alone on the
    // line; the bare number alone on its line; the bare number before the
    // words, as a table that lays out questions prints in a PDF.
    static const QRegularExpression explicit_heading =
        multiline(QStringLiteral("^[ \\t]*(?:Question|Q)\\.?[ \\t]*(?:No\\.?[ \\t]*)?([0-9]{1,2})(?![\\w])[.):]?[ \\t]*"),
                  true);
    // After the stop there must be a blank and a word, or the line's end, so a line beginning
    // "3.5" is not taken for question 3.
    static const QRegularExpression numbered_heading =
        multiline(QStringLiteral("^[ \\t]*([0-9]{1,2})[.)](?:[ \\t]+(?=\\S)|[ \\t]*$)"));
    static const QRegularExpression alone_heading = multiline(QStringLiteral("^[ \\t]*([0-9]{1,2})[ \\t]*$"));
    // The capital must be followed by a small letter or a blank: "3 Explain" is a heading, but "12
    // MPa" is not.
    static const QRegularExpression cell_heading =
        multiline(QStringLiteral("^[ \\t]*([0-9]{1,2})[ \\t]+(?=\\p{Lu}[\\p{Ll} ])"));

    qsizetype floor = 0;
    std::optional<qsizetype> first_start;
    for (const QRegularExpression* pattern : {&instructions, &section}) {
        const QRegularExpressionMatch match = pattern->match(text);
        // The earlier of the two phrases wins whichever pattern found it, and the floor is set at
        // its end. With neither present the floor stays 0 and the whole text is searched.
        if (match.hasMatch() && (!first_start || match.capturedStart(0) < *first_start)) {
            first_start = match.capturedStart(0);
            floor = match.capturedEnd(0);
        }
    }

    for (const QRegularExpression* kind : {&explicit_heading, &numbered_heading, &alone_heading, &cell_heading}) {
        const std::optional<Run> chosen = best_run(runs(headings(text, *kind, floor)));
        // Headings crowded together hold no questions: bare numbers on three successive lines
        // start at 0, 2 and 4, a span of 4, so the next style is tried.
        if (!chosen || chosen->back().start - chosen->front().start < reader::_MIN_QUESTION_CHARS) {
            continue;
        }
        std::vector<QuestionPart> questions;
        for (std::size_t i = 0; i < chosen->size(); ++i) {
            const Heading& heading = (*chosen)[i];
            const qsizetype end = i + 1 < chosen->size() ? (*chosen)[i + 1].start : text.size();
            bool cut = false;
            // `heading.start` points into the paper's text, but the parts' starts count from this
            // trimmed body.
            const QString body = within_limit(text.mid(heading.start, end - heading.start), cut).trimmed();
            if (characters(body) < reader::_MIN_QUESTION_CHARS) {
                continue;
            }
            // The parts are sought in the body after cutting, so a letter beyond the limit gives
            // no part.
            questions.push_back(QuestionPart{QStringLiteral("Question ") + heading.digits, heading.digits, body,
                                             static_cast<int>(heading.start), lettered_parts(body, heading.digits),
                                             cut});
        }
        // Bodies dropped as too short can leave fewer than two, in which case the next style gets
        // its turn.
        if (questions.size() >= 2) {
            return questions;
        }
    }
    // The fallback keeps the result from ever being empty; read_paper_apart treats an empty list
    // as a failed reading.
    return {whole_document(text)};
}

std::pair<QString, std::vector<QuestionPart>> read_paper(const QString& path)
{
    QString text = read_text(path);
    std::vector<QuestionPart> questions = split_questions(text);
    // The text is moved out only after the split has used it, and the questions' starts are
    // offsets into this same string.
    return {std::move(text), std::move(questions)};
}

ParsedQuestion read_question(const QString& path)
{
    // The parser gets the whole paper here, neither split nor cut to MAX_QUESTION_CHARS, and the
    // reading runs in this process without the child's time and memory limits.
    return parser::parse(read_text(path), QFileInfo(path).fileName());
}

}  // namespace app
