#pragma once
// Inside the paper reader: the raw text of each kind of file it takes, which
// read_text then normalises and judges. Each throws the reader's refusals.

#include <QString>

namespace app::reader_parts {

/// Every page's text, the pages joined by new lines.
QString pdf_text(const QString& path);

/// The document part's paragraphs and table rows, one a line.
QString docx_text(const QString& path);

}  // namespace app::reader_parts
