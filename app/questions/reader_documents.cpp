// The raw text of the two kinds of file the paper reader takes: a PDF's pages
// through poppler, and a Word file's document part, unpacked in memory by
// libzip and walked by pugixml (paragraphs, tables, content controls and
// Office Math). A build without a library refuses that kind with a message.

#include "app/questions/reader_parts.h"

#include "app/questions/reader.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef CORVALEN_HAVE_POPPLER
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#endif

#ifdef CORVALEN_HAVE_DOCX
#include <pugixml.hpp>
#include <zip.h>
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

namespace {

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

}  // namespace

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

}  // namespace app::reader_parts
