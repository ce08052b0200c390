// The raw text of a Word file, the second kind of file the paper reader
// takes: its document part, unpacked in memory by libzip and walked by
// pugixml (paragraphs, tables, content controls, Office Math and Word's own
// numbering). A PDF's pages are read in reader_pdf.cpp. A build without a
// library refuses that kind with a message.

#include "app/questions/reader_parts.h"

#include "app/questions/reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef CORVALEN_HAVE_DOCX
#include <pugixml.hpp>
#include <zip.h>
#endif

namespace app::reader_parts {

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

/// The parts of the package the reader takes: the document, its numbering
/// definitions (empty when it has none) and whether it holds pictures.
struct Package {
    std::string document;
    std::string numbering;
    bool images = false;
};

/// The bytes of one part, never more than the size limit, read in memory.
std::string member_bytes(zip_t* zip, zip_int64_t index)
{
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        word_refusal(QString::fromUtf8(zip_error_strerror(zip_get_error(zip))) + QStringLiteral("."));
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

/// The package's parts, read in memory.
Package package_parts(const QString& path)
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
    Package package;
    zip_uint64_t declared = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            continue;
        }
        if ((stat.valid & ZIP_STAT_NAME) && std::string_view(stat.name).substr(0, 11) == "word/media/") {
            package.images = true;
        }
        if (stat.valid & ZIP_STAT_SIZE) {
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
    package.document = member_bytes(archive.zip, index);
    const zip_int64_t numbering = zip_name_locate(archive.zip, "word/numbering.xml", 0);
    if (numbering >= 0) {
        package.numbering = member_bytes(archive.zip, numbering);
    }
    return package;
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

// --- Word's own numbering -------------------------------------------------

std::string_view local_attribute(const pugi::xml_node& node, std::string_view local)
{
    for (const pugi::xml_attribute attribute : node.attributes()) {
        std::string_view name = attribute.name();
        const std::size_t colon = name.find(':');
        if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == local) {
            return attribute.value();
        }
    }
    return {};
}

pugi::xml_node local_child(const pugi::xml_node& node, std::string_view local)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && local_name(child) == local) {
            return child;
        }
    }
    return {};
}

int whole_number(std::string_view text, int otherwise)
{
    bool ok = false;
    const int value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toInt(&ok);
    return ok ? value : otherwise;
}

/// A count in one of Word's number formats: 3 as "3", "c", "C", "iii" or
/// "III"; a bullet or no number as nothing.
QString formatted(int count, std::string_view format)
{
    if (format == "lowerLetter" || format == "upperLetter") {
        if (count < 1) {
            return QString();
        }
        // Word repeats the letter past z: aa, bb, ...
        const QChar letter(QLatin1Char(static_cast<char>('a' + (count - 1) % 26)));
        QString out = QString(letter).repeated((count - 1) / 26 + 1);
        return format == "upperLetter" ? out.toUpper() : out;
    }
    if (format == "lowerRoman" || format == "upperRoman") {
        static const std::pair<int, const char*> numerals[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                               {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                               {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                               {1, "i"}};
        QString out;
        for (int left = std::clamp(count, 0, 3999); const auto& [value, letters] : numerals) {
            for (; left >= value; left -= value) {
                out += QLatin1String(letters);
            }
        }
        return format == "upperRoman" ? out.toUpper() : out;
    }
    if (format == "bullet" || format == "none") {
        return QString();
    }
    if (format == "decimalZero" && count < 10) {
        return QStringLiteral("0%1").arg(count);
    }
    return QString::number(count);
}

/// The numbers Word shows before its numbered paragraphs: each list's
/// levels (format, text and start) from word/numbering.xml, and the counts
/// reached so far in the document, so that a paragraph numbered by Word reads
/// as the candidate sees it ("2.", "(b)").
class Numbering {
public:
    void load(const std::string& bytes)
    {
        if (bytes.empty() ||
            !m_part.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto)) {
            return;
        }
        const pugi::xml_node root = m_part.document_element();
        for (pugi::xml_node node : root.children()) {
            if (node.type() != pugi::node_element) {
                continue;
            }
            if (local_name(node) == "abstractNum") {
                Levels& levels = m_abstract[std::string(local_attribute(node, "abstractNumId"))];
                for (pugi::xml_node level : node.children()) {
                    if (level.type() != pugi::node_element || local_name(level) != "lvl") {
                        continue;
                    }
                    const int at = whole_number(local_attribute(level, "ilvl"), -1);
                    if (at < 0 || at >= LEVELS) {
                        continue;
                    }
                    levels[at].start = whole_number(local_attribute(local_child(level, "start"), "val"), 1);
                    levels[at].format = std::string(local_attribute(local_child(level, "numFmt"), "val"));
                    levels[at].text = QString::fromUtf8(local_attribute(local_child(level, "lvlText"), "val").data());
                }
            } else if (local_name(node) == "num") {
                m_lists[std::string(local_attribute(node, "numId"))] =
                    std::string(local_attribute(local_child(node, "abstractNumId"), "val"));
            }
        }
    }

    /// The number Word shows before the paragraph, or nothing.
    QString label(const pugi::xml_node& paragraph)
    {
        const pugi::xml_node properties = child_named(child_named(paragraph, W_NS, "pPr"), W_NS, "numPr");
        if (!properties) {
            return QString();
        }
        const std::string list(local_attribute(child_named(properties, W_NS, "numId"), "val"));
        const int level = whole_number(local_attribute(child_named(properties, W_NS, "ilvl"), "val"), 0);
        const auto found = m_lists.find(list);
        if (list.empty() || list == "0" || found == m_lists.end() || level < 0 || level >= LEVELS) {
            return QString();
        }
        const Levels& levels = m_abstract[found->second];
        Counts& counts = m_counts[list];
        counts[level] = counts[level] == 0 ? levels[level].start : counts[level] + 1;
        for (int deeper = level + 1; deeper < LEVELS; ++deeper) {
            counts[deeper] = 0;
        }
        QString out = levels[level].text;
        for (int k = LEVELS; k >= 1; --k) {
            const QString mark = QStringLiteral("%%1").arg(k);
            if (out.contains(mark)) {
                const int count = counts[k - 1] == 0 ? levels[k - 1].start : counts[k - 1];
                out.replace(mark, formatted(count, levels[k - 1].format));
            }
        }
        return out.trimmed();
    }

private:
    static constexpr int LEVELS = 9;
    struct Level {
        int start = 1;
        std::string format = "decimal";
        QString text;
    };
    using Levels = std::array<Level, LEVELS>;
    using Counts = std::array<int, LEVELS>;
    pugi::xml_document m_part;
    std::unordered_map<std::string, Levels> m_abstract;
    std::unordered_map<std::string, std::string> m_lists;
    std::unordered_map<std::string, Counts> m_counts;
};

/// The numbering of the document being read; set while its text is taken.
Numbering* g_numbering = nullptr;

/// A paragraph's line: the number Word shows before it, then its text.
QString paragraph_line(const pugi::xml_node& paragraph)
{
    const QString label = g_numbering ? g_numbering->label(paragraph) : QString();
    const QString line = rendered(paragraph).trimmed();
    return label.isEmpty() || line.isEmpty() ? line : label + QLatin1Char(' ') + line;
}

void block_lines(const pugi::xml_node& node, QStringList& lines);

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

/// The number or letter a question table sets in a cell of its own beside
/// the question's words ("3", "3.", "(b)"), as a heading reads: "3." or
/// "(b)"; nothing for any other cell.
QString question_mark(const QString& cell)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]{1,2})[.)]?$"));
    static const QRegularExpression letter(QStringLiteral("^\\(?([a-z])\\)$|^([a-z])[.)]$"));
    if (const QRegularExpressionMatch match = number.match(cell); match.hasMatch()) {
        return match.captured(1) + QLatin1Char('.');
    }
    if (const QRegularExpressionMatch match = letter.match(cell); match.hasMatch()) {
        return QStringLiteral("(%1)").arg(match.captured(1) + match.captured(2));
    }
    return QString();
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
        // A table that lays out questions: the number in a cell of its own
        // and the question's words beside it, read as a numbered question
        // whose paragraphs (and tables) keep their own lines.
        const QString mark = texts.size() >= 2 ? question_mark(texts.front()) : QString();
        if (!mark.isEmpty() && reader::solid_characters(texts[1]) >= reader::MIN_PART_CHARS) {
            QStringList words;
            for (std::size_t i = 1; i < cells.size(); ++i) {
                block_lines(cells[i], words);
            }
            if (!words.isEmpty()) {
                words.front() = mark + QLatin1Char(' ') + words.front();
                lines += words;
                continue;
            }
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
            const QString line = paragraph_line(child);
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

RawText docx_text(const QString& path)
{
    const Package package = package_parts(path);
    const std::string& bytes = package.document;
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
    Numbering numbering;
    numbering.load(package.numbering);
    g_numbering = &numbering;
    struct Counted {
        ~Counted() { g_numbering = nullptr; }
    } counted;
    QStringList lines;
    block_lines(child_named(root, W_NS, "body"), lines);
    return RawText{lines.join(QLatin1Char('\n')), package.images};
}

#else

RawText docx_text(const QString&)
{
    throw IngestError(QStringLiteral("The Word reader is not installed in this build."));
}

#endif

}  // namespace app::reader_parts
