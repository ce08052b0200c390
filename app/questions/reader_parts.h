#pragma once
// Inside the paper reader: the raw text of each kind of file it takes, which
// read_text then normalises and judges. Each throws the reader's refusals.

#include <QString>

namespace app::reader_parts {

/// The raw text of a file, and whether the file holds pictures (a page
/// image): only a file with pictures can be a scan.
struct RawText {
    QString text;
    bool images = false;
};

/// Every page's text, the pages joined by new lines; pictures are image
/// objects anywhere in the file.
RawText pdf_text(const QString& path);

/// The document part's paragraphs and table rows, one a line, each numbered
/// paragraph with the number Word shows before it; pictures are the parts
/// under word/media/.
RawText docx_text(const QString& path);

}  // namespace app::reader_parts
