#pragma once
// The question paper reader: the text of a paper the candidate picked (a
// digital PDF or a Word .docx file), divided into questions and lettered
// parts so that the parser only ever sees the words of one of them. Whatever
// it cannot read it refuses with a message written for the candidate, whose
// paragraphs are separated by a blank line. Nothing leaves the machine; the
// file is only read, never written or unpacked to disk.
//
//   read_paper("mock.pdf")   {text, {Question 1, Question 2, ...}}
//   read_paper("scan.pdf")   throws ScannedDocumentError (three paragraphs)
//   split_questions("Attempt ALL questions\nQuestion 1 ...\nQuestion 2 ...")
//                            two questions; text above the floor belongs to none
//
// The text comes out with line ends as "\n", runs of blanks and tabs as one
// blank (no-break and figure spaces included), and the ligatures a PDF writes
// (U+FB00 to U+FB06) opened out into their letters.

#include "app/questions/parser.h"
#include "app/questions/question_part.h"

#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace app {

/// Every refusal of the reader; what() and message() hold the candidate's
/// text.
class IngestError : public std::runtime_error {
public:
    explicit IngestError(const QString& message);
    QString message() const { return m_message; }
    virtual QString kind() const { return QStringLiteral("IngestError"); }

private:
    QString m_message;
};

/// Too little text came out of the file: a scan.
class ScannedDocumentError : public IngestError {
public:
    using IngestError::IngestError;
    QString kind() const override { return QStringLiteral("ScannedDocumentError"); }
};

/// The file is not of a kind the reader takes.
class UnsupportedFileError : public IngestError {
public:
    using IngestError::IngestError;
    QString kind() const override { return QStringLiteral("UnsupportedFileError"); }
};

namespace reader {

/// The extensions read, lower-cased.
inline constexpr std::array<const char*, 2> ACCEPTED = {".pdf", ".docx"};
/// A file with fewer characters that are not white space is a scan.
inline constexpr int TEXT_FLOOR = 120;
/// A question body shorter than this is dropped.
inline constexpr int _MIN_QUESTION_CHARS = 60;
/// A lettered part shorter than this is dropped.
inline constexpr int MIN_PART_CHARS = 25;
/// A question or part longer than this (in UTF-16 units) is cut to it
/// before anything reads or shows it: no question is this long.
inline constexpr int MAX_QUESTION_CHARS = 20000;
/// The most of a paper's text the reading child hands back (in UTF-16
/// units): every reading of the whole paper works on this much at most.
inline constexpr int MAX_PAPER_CHARS = 200000;
/// No question paper is this large: a bigger file, or a Word file whose
/// parts would unpack to more, is refused before it is read.
inline constexpr std::int64_t MAX_FILE_BYTES = 50LL * 1024 * 1024;

/// Line ends made "\n", blanks folded, ligatures opened out, control
/// characters and the marks that reorder text (bidirectional embeddings,
/// overrides and isolates) dropped, each line's trailing blanks dropped.
QString normalised(const QString& text);

/// The number of characters that are not white space.
int solid_characters(const QString& text);

}  // namespace reader

/// The document's text, normalised and trimmed; throws the refusals.
QString read_text(const QString& path);

/// The questions of the text, never empty.
std::vector<QuestionPart> split_questions(const QString& text);

/// The lettered parts of one question body (empty when fewer than two).
std::vector<QuestionPart> lettered_parts(const QString& body, const QString& number);

/// read_text, then split_questions.
std::pair<QString, std::vector<QuestionPart>> read_paper(const QString& path);

/// A paper as read apart: its text cut to MAX_PAPER_CHARS (`text_cut`
/// tells whether it was) and its questions, each already within
/// MAX_QUESTION_CHARS.
struct PaperRead {
    QString text;
    std::vector<QuestionPart> questions;
    bool text_cut = false;
};

/// read_paper in a child process of this program (its `--read-paper FILE`
/// mode), waited for in a local event loop for at most READ_LIMIT_MS, so that
/// no file can stop the program: a child that takes longer is killed and the
/// file refused as too slow to read; a child that fails or crashes is a
/// refusal too. Throws the refusals read_paper throws.
PaperRead read_paper_apart(const QString& path);

/// The child's side: read_paper on the file, printed to standard output as
/// JSON ({"text", "text_cut", "questions"} or {"refusal": {"kind",
/// "message"}}), the text cut to MAX_PAPER_CHARS, under a bound on the
/// memory it may take. Returns the exit code.
int read_paper_child(const QString& path);

namespace reader {
/// How long a paper may take to read.
inline constexpr int READ_LIMIT_MS = 10000;
/// The memory the reading child may take for its data.
inline constexpr std::int64_t CHILD_DATA_BYTES = 400LL * 1024 * 1024;
/// The most the reading apart may hand back, 32 MB: the questions' words
/// (each stem once) and the paper's text within their limits, as JSON. An
/// answer longer than that is refused as a reading that takes too long is.
inline constexpr qsizetype MAX_CHILD_ANSWER_BYTES = 32LL * 1024 * 1024;
/// The program run as the reading child: this program unless set (tests,
/// which are programs of their own, set the built program).
void set_reader_program(const QString& program);
}  // namespace reader

/// read_text, then the parser, with the file's name as the source.
ParsedQuestion read_question(const QString& path);

}  // namespace app
