// The raw text of a PDF, one of the two kinds of file the paper reader takes:
// its pages through poppler, and whether the file holds page pictures. A
// build without poppler refuses a PDF with a message.

#include "app/questions/reader_parts.h"

#include "app/questions/reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <memory>

#ifdef CORVALEN_HAVE_POPPLER
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#endif

namespace app::reader_parts {

// ---------------------------------------------------------------------------
// PDF

#ifdef CORVALEN_HAVE_POPPLER

namespace {

/// Poppler reports its errors to a function; while a file is read they are
/// collected here, and never printed.
void collect_error(const std::string& message, void* closure)
{
    if (closure) {
        static_cast<QStringList*>(closure)->push_back(QString::fromStdString(message).trimmed());
    }
}

/// Installs the collector for one reading; afterwards poppler's messages are
/// dropped rather than printed.
struct ErrorCollector {
    QStringList messages;
    ErrorCollector() { poppler::set_debug_error_function(collect_error, &messages); }
    ~ErrorCollector() { poppler::set_debug_error_function(collect_error, nullptr); }
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;
};

const QString PDF_DAMAGED = QStringLiteral("That PDF could not be opened: it is damaged, or it is not a PDF.");

}  // namespace

/// Whether the file holds an image object: a page picture, as a scanner
/// writes every page.
bool pdf_has_images(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    static const QRegularExpression image(QStringLiteral("/Subtype\\s*/Image(?![A-Za-z])"));
    // Read in pieces that overlap by more than the pattern's length, so that
    // no mark is missed where two pieces meet.
    QByteArray carry;
    while (!file.atEnd()) {
        const QByteArray piece = carry + file.read(1 << 20);
        if (image.match(QString::fromLatin1(piece)).hasMatch()) {
            return true;
        }
        carry = piece.right(64);
    }
    return false;
}

RawText pdf_text(const QString& path)
{
    // The library's own words ("Couldn't read xref table") mean nothing to
    // the candidate; they are collected so as never to be printed.
    ErrorCollector errors;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
    if (!document) {
        throw IngestError(PDF_DAMAGED);
    }
    // A locked document must not be asked for its pages; the answer of
    // unlock() is not a success flag, so the lock is looked at again.
    if (document->is_locked()) {
        document->unlock("", "");
        if (document->is_locked()) {
            throw IngestError(QStringLiteral("That PDF is password protected. Remove the password and try again."));
        }
    }
    QStringList pages;
    const int count = document->pages();
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        QString text;
        if (page) {
            const poppler::byte_array bytes = page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
            text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        } else {
            ++missing;
        }
        pages.push_back(text);
    }
    QString text = pages.join(QLatin1Char('\n'));
    // Only pages that were there and hold no text make a scan; a page tree
    // with pages that cannot be found is damage.
    if ((count <= 0 || missing > 0) && reader::solid_characters(text) < reader::TEXT_FLOOR) {
        throw IngestError(PDF_DAMAGED);
    }
    return RawText{text, pdf_has_images(path)};
}

#else

RawText pdf_text(const QString&)
{
    throw IngestError(QStringLiteral("The PDF reader is not installed in this build."));
}

#endif

}  // namespace app::reader_parts
