#include "app/questions/reader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <sys/resource.h>

// AddressSanitizer's shadow memory is larger than the child's bound on its
// data, so a sanitizer build reads without the bound.
#if defined(__SANITIZE_ADDRESS__)
#define CORVALEN_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVALEN_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef CORVALEN_UNDER_ADDRESS_SANITIZER
#define CORVALEN_UNDER_ADDRESS_SANITIZER 0
#endif

#include <cstdio>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>

#ifdef CORVALEN_HAVE_POPPLER
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#endif

#ifdef CORVALEN_HAVE_DOCX
#include <pugixml.hpp>
#include <zip.h>
#endif

namespace app {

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

/// The number of characters (not UTF-16 units) of the text.
int characters(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

QString pdf_text(const QString& path);
QString docx_text(const QString& path);

// ---------------------------------------------------------------------------
// PDF

#ifdef CORVALEN_HAVE_POPPLER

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

QString pdf_text(const QString& path)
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
    return text;
}

#else

QString pdf_text(const QString&)
{
    throw IngestError(QStringLiteral("The PDF reader is not installed in this build."));
}

#endif

// ---------------------------------------------------------------------------
// Word

#ifdef CORVALEN_HAVE_DOCX

constexpr char W_NS[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr char M_NS[] = "http://schemas.openxmlformats.org/officeDocument/2006/math";
constexpr char MC_NS[] = "http://schemas.openxmlformats.org/markup-compatibility/2006";
/// More parts than any document has.
constexpr zip_int64_t MAX_ENTRIES = 20000;

[[noreturn]] void word_refusal(const QString& reason)
{
    throw IngestError(QStringLiteral("That Word file could not be opened: %1").arg(reason));
}

/// Closes the archive however the reading ends.
struct Archive {
    zip_t* zip = nullptr;
    ~Archive()
    {
        if (zip) {
            zip_discard(zip);
        }
    }
};

/// The bytes of word/document.xml, never more than the size limit, read in
/// memory.
std::string document_part(const QString& path)
{
    int code = 0;
    Archive archive;
    archive.zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive.zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        word_refusal(reason.isEmpty() ? QStringLiteral("it is damaged, or it is not a .docx file.")
                                      : reason + QStringLiteral("."));
    }
    const zip_int64_t entries = zip_get_num_entries(archive.zip, 0);
    if (entries < 0 || entries > MAX_ENTRIES) {
        word_refusal(QStringLiteral("it holds far more parts than a document has."));
    }
    // What the parts say they unpack to is checked before any is unpacked;
    // the reading below stops at the limit whatever they say.
    zip_uint64_t declared = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.zip, static_cast<zip_uint64_t>(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            declared += stat.size;
            if (declared > static_cast<zip_uint64_t>(reader::MAX_FILE_BYTES)) {
                word_refusal(QStringLiteral("its contents would unpack to more than 50 MB, which no question paper "
                                            "does."));
            }
        }
    }
    const zip_int64_t index = zip_name_locate(archive.zip, "word/document.xml", 0);
    if (index < 0) {
        word_refusal(QStringLiteral("it has no document text in it (word/document.xml is missing)."));
    }
    zip_file_t* file = zip_fopen_index(archive.zip, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        word_refusal(QString::fromUtf8(zip_error_strerror(zip_get_error(archive.zip))) + QStringLiteral("."));
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const zip_int64_t read = zip_fread(file, chunk, sizeof chunk);
        if (read < 0) {
            const QString reason = QString::fromUtf8(zip_error_strerror(zip_file_get_error(file)));
            zip_fclose(file);
            word_refusal(QStringLiteral("its document text is damaged (%1).").arg(reason));
        }
        if (read == 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(read));
        if (bytes.size() > static_cast<std::size_t>(reader::MAX_FILE_BYTES)) {
            zip_fclose(file);
            word_refusal(QStringLiteral("its contents would unpack to more than 50 MB, which no question paper "
                                        "does."));
        }
    }
    zip_fclose(file);
    return bytes;
}

/// No document is nested this deeply; a deeper one is refused before it is
/// walked, so the walk below never runs out of stack.
constexpr int MAX_DEPTH = 256;

/// The namespace of every element, resolved once for each scope of
/// declarations while the tree is walked without recursion; and the depth of
/// the tree.
class Namespaces {
public:
    /// False when the tree is nested deeper than MAX_DEPTH.
    bool resolve(const pugi::xml_node& root)
    {
        struct Scope {
            const Scope* parent;
            std::vector<std::pair<std::string_view, const char*>> declared;
        };
        std::deque<Scope> scopes;
        std::vector<const Scope*> stack;
        // Down to the first child, else across to the next sibling, else up
        // until a sibling is found: every element once, in document order.
        pugi::xml_node node = root;
        int depth = 0;
        const Scope* scope = nullptr;
        while (node) {
            if (node.type() == pugi::node_element) {
                std::vector<std::pair<std::string_view, const char*>> declared;
                for (const pugi::xml_attribute attribute : node.attributes()) {
                    const std::string_view name = attribute.name();
                    if (name == "xmlns") {
                        declared.emplace_back(std::string_view(), attribute.value());
                    } else if (name.substr(0, 6) == "xmlns:") {
                        declared.emplace_back(name.substr(6), attribute.value());
                    }
                }
                if (!declared.empty()) {
                    scopes.push_back(Scope{scope, std::move(declared)});
                    scope = &scopes.back();
                }
                const std::string_view full = node.name();
                const std::size_t colon = full.find(':');
                const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : full.substr(0, colon);
                const char* uri = "";
                for (const Scope* at = scope; at; at = at->parent) {
                    const auto found = std::find_if(at->declared.begin(), at->declared.end(),
                                                    [&](const auto& declaration) { return declaration.first == prefix; });
                    if (found != at->declared.end()) {
                        uri = found->second;
                        break;
                    }
                }
                m_of[node.internal_object()] = uri;
            }
            if (node.first_child() && node.type() == pugi::node_element) {
                if (++depth > MAX_DEPTH) {
                    return false;
                }
                stack.push_back(scope);
                node = node.first_child();
                continue;
            }
            while (node && !node.next_sibling() && node != root) {
                node = node.parent();
                --depth;
                if (!stack.empty()) {
                    scope = stack.back();
                    stack.pop_back();
                }
            }
            if (!node || node == root) {
                break;
            }
            // The sibling shares the parent's scope, not this node's.
            scope = stack.empty() ? nullptr : stack.back();
            node = node.next_sibling();
        }
        return true;
    }

    std::string_view of(const pugi::xml_node& node) const
    {
        const auto found = m_of.find(node.internal_object());
        return found == m_of.end() ? std::string_view() : std::string_view(found->second);
    }

private:
    std::unordered_map<const void*, const char*> m_of;
};

/// The namespaces of the document being read; set while its text is taken.
const Namespaces* g_namespaces = nullptr;

std::string_view namespace_of(const pugi::xml_node& node) { return g_namespaces->of(node); }

std::string_view local_name(const pugi::xml_node& node)
{
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool is(const pugi::xml_node& node, const char* ns, const char* local)
{
    return node.type() == pugi::node_element && local_name(node) == local && namespace_of(node) == ns;
}

pugi::xml_node child_named(const pugi::xml_node& node, const char* ns, const char* local)
{
    for (pugi::xml_node child : node.children()) {
        if (is(child, ns, local)) {
            return child;
        }
    }
    return {};
}

/// The text of one element, Office Math included: a fraction as
/// "(num)/(den)", a raised argument after "^", a tab as a blank and a break
/// as a new line (so "200 t" and "at 50 m" on two lines never run together).
void render(const pugi::xml_node& node, QString& out);

void render_children(const pugi::xml_node& node, QString& out)
{
    for (pugi::xml_node child : node.children()) {
        render(child, out);
    }
}

QString rendered(const pugi::xml_node& node)
{
    QString out;
    if (node) {
        render(node, out);
    }
    return out;
}

void render(const pugi::xml_node& node, QString& out)
{
    if (node.type() != pugi::node_element) {
        return;
    }
    const std::string_view ns = namespace_of(node);
    const std::string_view local = local_name(node);
    if (ns == W_NS || ns == M_NS) {
        if (local == "t") {
            out += QString::fromUtf8(node.text().get());
            return;
        }
    }
    if (ns == M_NS) {
        if (local == "f") {
            out += QLatin1Char('(') + rendered(child_named(node, M_NS, "num")).trimmed() + QStringLiteral(")/(") +
                   rendered(child_named(node, M_NS, "den")).trimmed() + QLatin1Char(')');
            return;
        }
        if (local == "sup") {
            out += QLatin1Char('^');
            render_children(node, out);
            return;
        }
    }
    if (ns == W_NS) {
        if (local == "tab") {
            out += QLatin1Char(' ');
            return;
        }
        if (local == "br" || local == "cr") {
            out += QLatin1Char('\n');
            return;
        }
        if (local == "p" || local == "tr") {
            // A paragraph or row inside a text box: a blank keeps it apart.
            out += QLatin1Char(' ');
            render_children(node, out);
            out += QLatin1Char(' ');
            return;
        }
        if (local == "tc") {
            out += QStringLiteral(" | ");
            render_children(node, out);
            return;
        }
    }
    if (ns == MC_NS && local == "AlternateContent") {
        // The same content twice, for two kinds of reader: only the first
        // form is read.
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) {
                render_children(child, out);
                return;
            }
        }
        return;
    }
    render_children(node, out);
}

void table_lines(const pugi::xml_node& table, QStringList& lines);

/// One cell's text on one line: its paragraphs joined by blanks, a table
/// inside it as its rows.
QString cell_text(const pugi::xml_node& cell)
{
    QStringList pieces;
    std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& node) {
        for (pugi::xml_node child : node.children()) {
            if (is(child, W_NS, "p")) {
                pieces.push_back(rendered(child).trimmed());
            } else if (is(child, W_NS, "tbl")) {
                table_lines(child, pieces);
            } else if (is(child, W_NS, "sdt")) {
                walk(child_named(child, W_NS, "sdtContent"));
            } else if (is(child, W_NS, "customXml")) {
                walk(child);
            }
        }
    };
    walk(cell);
    pieces.removeAll(QString());
    return pieces.join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

/// The cells of a row, or the rows of a table, looking through content
/// controls and custom markup that wrap them.
void collect(const pugi::xml_node& node, const char* local, std::vector<pugi::xml_node>& found)
{
    for (pugi::xml_node child : node.children()) {
        if (is(child, W_NS, local)) {
            found.push_back(child);
        } else if (is(child, W_NS, "sdt")) {
            collect(child_named(child, W_NS, "sdtContent"), local, found);
        } else if (is(child, W_NS, "customXml")) {
            collect(child, local, found);
        }
    }
}

void table_lines(const pugi::xml_node& table, QStringList& lines)
{
    std::vector<pugi::xml_node> rows;
    collect(table, "tr", rows);
    for (const pugi::xml_node& row : rows) {
        std::vector<pugi::xml_node> cells;
        collect(row, "tc", cells);
        QStringList texts;
        bool any = false;
        for (const pugi::xml_node& cell : cells) {
            texts.push_back(cell_text(cell));
            any = any || !texts.back().isEmpty();
        }
        if (any) {
            lines.push_back(texts.join(QStringLiteral(" | ")));
        }
    }
}

/// The body's blocks in document order: a paragraph gives its line, a table
/// one line per row, once, where it stands.
void block_lines(const pugi::xml_node& node, QStringList& lines)
{
    for (pugi::xml_node child : node.children()) {
        if (is(child, W_NS, "p")) {
            const QString line = rendered(child).trimmed();
            if (!line.isEmpty()) {
                lines.push_back(line);
            }
        } else if (is(child, W_NS, "tbl")) {
            table_lines(child, lines);
        } else if (is(child, W_NS, "sdt")) {
            block_lines(child_named(child, W_NS, "sdtContent"), lines);
        } else if (is(child, W_NS, "customXml")) {
            block_lines(child, lines);
        }
    }
}

QString docx_text(const QString& path)
{
    const std::string bytes = document_part(path);
    pugi::xml_document document;
    // Entity declarations are skipped, never expanded: only the five XML
    // entities and character references are read.
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        word_refusal(QStringLiteral("its document text is damaged (%1).").arg(QString::fromUtf8(parsed.description())));
    }
    const pugi::xml_node root = document.document_element();
    Namespaces namespaces;
    if (!namespaces.resolve(root)) {
        word_refusal(QStringLiteral("its document text is nested more deeply than any document is."));
    }
    struct Current {
        explicit Current(const Namespaces& names) { g_namespaces = &names; }
        ~Current() { g_namespaces = nullptr; }
    } current(namespaces);
    if (!is(root, W_NS, "document")) {
        word_refusal(QStringLiteral("its document part is not a Word document."));
    }
    QStringList lines;
    block_lines(child_named(root, W_NS, "body"), lines);
    return lines.join(QLatin1Char('\n'));
}

#else

QString docx_text(const QString&)
{
    throw IngestError(QStringLiteral("The Word reader is not installed in this build."));
}

#endif

// ---------------------------------------------------------------------------
// Splitting

struct Heading {
    qsizetype start = 0;
    QString digits;
    int number = 0;
};

using Run = std::vector<Heading>;

QRegularExpression multiline(const QString& pattern, bool any_case = false)
{
    QRegularExpression::PatternOptions options =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (any_case) {
        options |= QRegularExpression::CaseInsensitiveOption;
    }
    return QRegularExpression(pattern, options);
}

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
            current = {heading};
        }
    }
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
            if (c == u'\n' || text.at(i).category() != QChar::Other_Control) {
                out += text.at(i);
            }
        }
    }
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    static const QRegularExpression trailing(QStringLiteral(" +\n"));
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
    const QString suffix = info.suffix().toLower();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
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
    if (info.size() > reader::MAX_FILE_BYTES) {
        throw IngestError(kind.arg(QStringLiteral("the file is larger than 50 MB, which no question paper is.")));
    }
    const QString text = reader::normalised(pdf ? pdf_text(path) : docx_text(path)).trimmed();
    if (reader::solid_characters(text) < reader::TEXT_FLOOR) {
        throw ScannedDocumentError(pdf ? PDF_SCAN : WORD_SCAN);
    }
    return text;
}

std::vector<QuestionPart> lettered_parts(const QString& body, const QString& number)
{
    static const QRegularExpression part_heading = multiline(
        QStringLiteral("^[ \\t]*(?:[0-9]{1,2}[.)][ \\t]*)?\\(([a-z])\\)[ \\t]+(?=\\S)"));
    std::vector<std::pair<qsizetype, QChar>> run;
    QRegularExpressionMatchIterator it = part_heading.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QChar letter = match.captured(1).at(0);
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
        if (characters(chunk) < reader::MIN_PART_CHARS) {
            continue;
        }
        const QString letter(run[i].second);
        QuestionPart part{QStringLiteral("%1 (%2)").arg(number, letter), number + letter, QString(),
                          static_cast<int>(run[i].first), {}};
        part.text = within_limit(stem.isEmpty() ? chunk : (stem + QStringLiteral("\n\n") + chunk).trimmed(), part.cut);
        parts.push_back(std::move(part));
    }
    if (parts.size() < 2) {
        return {};
    }
    return parts;
}

std::vector<QuestionPart> split_questions(const QString& text)
{
    static const QRegularExpression instructions(QStringLiteral("Attempt\\s+ALL\\s+questions"));
    static const QRegularExpression section = multiline(QStringLiteral("^[ \\t]*(?:Section|SECTION)\\s+A(?![\\w])"));
    static const QRegularExpression explicit_heading =
        multiline(QStringLiteral("^[ \\t]*(?:Question|Q)\\.?[ \\t]*(?:No\\.?[ \\t]*)?([0-9]{1,2})(?![\\w])[.):]?[ \\t]*"),
                  true);
    static const QRegularExpression numbered_heading =
        multiline(QStringLiteral("^[ \\t]*([0-9]{1,2})[.)][ \\t]+(?=\\S)"));

    qsizetype floor = 0;
    std::optional<qsizetype> first_start;
    for (const QRegularExpression* pattern : {&instructions, &section}) {
        const QRegularExpressionMatch match = pattern->match(text);
        if (match.hasMatch() && (!first_start || match.capturedStart(0) < *first_start)) {
            first_start = match.capturedStart(0);
            floor = match.capturedEnd(0);
        }
    }

    std::optional<Run> chosen = best_run(runs(headings(text, explicit_heading, floor)));
    if (!chosen) {
        chosen = best_run(runs(headings(text, numbered_heading, floor)));
    }
    if (!chosen || chosen->back().start - chosen->front().start < reader::_MIN_QUESTION_CHARS) {
        return {whole_document(text)};
    }
    std::vector<QuestionPart> questions;
    for (std::size_t i = 0; i < chosen->size(); ++i) {
        const Heading& heading = (*chosen)[i];
        const qsizetype end = i + 1 < chosen->size() ? (*chosen)[i + 1].start : text.size();
        bool cut = false;
        const QString body = within_limit(text.mid(heading.start, end - heading.start), cut).trimmed();
        if (characters(body) < reader::_MIN_QUESTION_CHARS) {
            continue;
        }
        questions.push_back(QuestionPart{QStringLiteral("Question ") + heading.digits, heading.digits, body,
                                         static_cast<int>(heading.start), lettered_parts(body, heading.digits), cut});
    }
    if (questions.size() < 2) {
        return {whole_document(text)};
    }
    return questions;
}

std::pair<QString, std::vector<QuestionPart>> read_paper(const QString& path)
{
    QString text = read_text(path);
    std::vector<QuestionPart> questions = split_questions(text);
    return {std::move(text), std::move(questions)};
}

ParsedQuestion read_question(const QString& path)
{
    return parser::parse(read_text(path), QFileInfo(path).fileName());
}

// ---------------------------------------------------------------------------
// Reading in a child process

namespace {

QString g_reader_program;

QJsonObject part_json(const QuestionPart& part)
{
    QJsonArray parts;
    for (const QuestionPart& lettered : part.parts) {
        parts.append(part_json(lettered));
    }
    return QJsonObject{{"label", part.label}, {"number", part.number}, {"text", part.text},
                       {"start", part.start}, {"cut", part.cut},       {"parts", parts}};
}

QuestionPart part_from(const QJsonObject& json)
{
    QuestionPart part{json.value("label").toString(), json.value("number").toString(), json.value("text").toString(),
                      json.value("start").toInt(), {}, json.value("cut").toBool()};
    for (const QJsonValue lettered : json.value("parts").toArray()) {
        part.parts.push_back(part_from(lettered.toObject()));
    }
    return part;
}

const QString READER_FAILED = QStringLiteral(
    "That file could not be read: reading it stopped part way. It is probably damaged.");

}  // namespace

namespace reader {

void set_reader_program(const QString& program) { g_reader_program = program; }

}  // namespace reader

int read_paper_child(const QString& path)
{
    // The bound on what the reading may take; a reading that needs more
    // fails here, in the child, and the program refuses the file.
#if !CORVALEN_UNDER_ADDRESS_SANITIZER
    const rlimit data{static_cast<rlim_t>(reader::CHILD_DATA_BYTES), static_cast<rlim_t>(reader::CHILD_DATA_BYTES)};
    setrlimit(RLIMIT_DATA, &data);
#endif
    QJsonObject out;
    try {
        auto [text, questions] = read_paper(path);
        QJsonArray list;
        for (const QuestionPart& question : questions) {
            list.append(part_json(question));
        }
        out = QJsonObject{{"text", text}, {"questions", list}};
    } catch (const IngestError& error) {
        out = QJsonObject{{"refusal", QJsonObject{{"kind", error.kind()}, {"message", error.message()}}}};
    } catch (const std::exception&) {
        out = QJsonObject{{"refusal", QJsonObject{{"kind", "IngestError"}, {"message", READER_FAILED}}}};
    }
    const QByteArray bytes = QJsonDocument(out).toJson(QJsonDocument::Compact);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

std::pair<QString, std::vector<QuestionPart>> read_paper_apart(const QString& path)
{
    const QString program = g_reader_program.isEmpty() ? QCoreApplication::applicationFilePath() : g_reader_program;
    QProcess child;
    child.setProgram(program);
    child.setArguments({QStringLiteral("--read-paper"), path});
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool too_slow = false;
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        too_slow = true;
        loop.quit();
    });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            loop.quit();
        }
    });
    child.start();
    limit.start(reader::READ_LIMIT_MS);
    if (child.state() != QProcess::NotRunning) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (too_slow) {
        child.kill();
        child.waitForFinished(2000);
        throw IngestError(QStringLiteral(
            "That file takes too long to read: it is probably damaged or built to be very large."));
    }
    if (child.error() == QProcess::FailedToStart) {
        throw IngestError(QStringLiteral("That file could not be read: the reader could not be started."));
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        throw IngestError(READER_FAILED);
    }
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(child.readAllStandardOutput(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        throw IngestError(READER_FAILED);
    }
    if (json.contains("refusal")) {
        const QJsonObject refusal = json.value("refusal").toObject();
        const QString kind = refusal.value("kind").toString();
        const QString message = refusal.value("message").toString();
        if (kind == QLatin1String("ScannedDocumentError")) {
            throw ScannedDocumentError(message);
        }
        if (kind == QLatin1String("UnsupportedFileError")) {
            throw UnsupportedFileError(message);
        }
        throw IngestError(message);
    }
    std::vector<QuestionPart> questions;
    for (const QJsonValue question : json.value("questions").toArray()) {
        questions.push_back(part_from(question.toObject()));
    }
    if (questions.empty()) {
        throw IngestError(READER_FAILED);
    }
    return {json.value("text").toString(), std::move(questions)};
}

}  // namespace app
