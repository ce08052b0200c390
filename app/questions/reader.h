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
/// No question paper is this large: a bigger file, or a Word file whose
/// parts would unpack to more, is refused before it is read.
inline constexpr std::int64_t MAX_FILE_BYTES = 50LL * 1024 * 1024;

/// Line ends made "\n", blanks folded, ligatures opened out, each line's
/// trailing blanks dropped.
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

/// read_text, then the parser, with the file's name as the source.
ParsedQuestion read_question(const QString& path);

}  // namespace app
