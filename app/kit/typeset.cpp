#include "app/kit/typeset.h"

#include "app/edition/text.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <array>
#include <string_view>
#include <utility>

namespace app::typeset {
namespace {

// Words set as characters, written as numeric character references.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> SYMBOLS = {{
    {"W", "&#916;"},
    {"displacement", "&#916;"},
    {"Delta", "&#916;"},
    {"rho", "&#961;"},
    {"theta", "&#952;"},
    {"mu", "&#956;"},
    {"pi", "&#960;"},
    {"delta", "&#948;"},
    {"sigma", "&#963;"},
    {"phi", "&#966;"},
    {"lambda", "&#955;"},
    {"degrees", "&#176;"},
    {"deg", "&#176;"},
}};

// Function names and small English words, set upright and never listed as
// symbols.
constexpr std::array<std::string_view, 29> UPRIGHT = {
    "at",  "by",  "if",  "in",  "is",  "ln",  "of",  "on",   "or",   "to",     "abs",    "all",    "and",    "cos", "exp",
    "log", "max", "min", "per", "sin", "sum", "tan", "the",  "each", "from",   "sqrt",   "arccos", "arcsin", "arctan"};

// Words that begin the prose after an equals sign.
constexpr std::array<std::string_view, 39> PROSE_OPENS = {
    "if",     "of",     "so",      "all",     "and",      "but",      "per",      "the",      "use",   "both",
    "each",   "from",   "here",    "read",    "that",     "then",     "this",     "when",     "with",  "about",
    "after",  "again",  "enter",   "equal",   "never",    "quote",    "using",    "where",    "which", "always",
    "before", "taking", "unless",  "assumed", "compare",  "assuming", "measured", "negative", "positive"};

// Words that mark a bracketed remark as a note even when it holds a maths sign.
constexpr std::array<std::string_view, 23> NOTE_WORDS = {
    "see",   "the",   "both",  "from",  "here",   "note",   "only",    "read",    "that",     "this",       "above", "after",
    "again", "below", "taken", "where", "before", "either", "assumed", "instead", "measured", "rearranged", "i.e."};

// The root sign is set half as large again as the formula; Qt's rich text
// ignores a percentage font size, so the size is written in pixels.
constexpr double ROOT_SCALE = 1.5;

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& words, const QString& word)
{
    const QByteArray utf8 = word.toUtf8();
    const std::string_view view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return std::find(words.begin(), words.end(), view) != words.end();
}

std::optional<QString> symbol_for(const QString& word)
{
    const QByteArray utf8 = word.toUtf8();
    const std::string_view view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    for (const auto& [name, character] : SYMBOLS) {
        if (name == view) {
            return QString::fromUtf8(character.data(), static_cast<qsizetype>(character.size()));
        }
    }
    return std::nullopt;
}

bool is_ident_start(QChar c)
{
    return c.unicode() < 128 && c.isLetter();
}

bool is_ident_char(QChar c)
{
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_');
}

QString escape(const QString& text)
{
    return text.toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

// Splits at top level (no "(" or "[" open) on any of `separators`, keeping
// each separator as a piece of its own. A stray closing bracket never takes
// the depth below zero.
QStringList split_top(const QString& text, const QString& separators)
{
    QStringList pieces;
    QString current;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u']') {
            depth = std::max(0, depth - 1);
        }
        if (depth == 0 && separators.contains(c)) {
            pieces << current << QString(c);
            current.clear();
        } else {
            current += c;
        }
    }
    pieces << current;
    return pieces;
}

bool has_maths_sign(const QString& text)
{
    static const QRegularExpression letter_x(QStringLiteral("\\bx\\b"));
    for (const QChar c : QStringLiteral("=+/^-")) {
        if (text.contains(c)) {
            return true;
        }
    }
    return letter_x.match(text).hasMatch();
}

// The position of the bracket closing the "(" at `open`, or -1.
qsizetype matching_bracket(const QString& text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'(') {
            ++depth;
        } else if (text[i] == u')') {
            if (--depth == 0) {
                return i;
            }
        }
    }
    return -1;
}

// One pair of round brackets enclosing the whole text is removed.
QString strip_brackets(const QString& text)
{
    if (text.startsWith(u'(') && matching_bracket(text, 0) == text.size() - 1) {
        return text.mid(1, text.size() - 2).trimmed();
    }
    return text;
}

// Whether the bracket opening at `open` can begin a remark: it stands apart
// from what precedes it (a bracket touching a name is a function's argument)
// and does not follow an operator (then it is an operand: "/ (12 d)").
bool can_open_remark(const QString& text, qsizetype open)
{
    if (open == 0) {
        return true;
    }
    if (!text[open - 1].isSpace()) {
        return false;
    }
    qsizetype i = open - 1;
    while (i >= 0 && text[i].isSpace()) {
        --i;
    }
    if (i < 0) {
        return true;
    }
    if (QStringLiteral("/*^+-=\u00D7").contains(text[i])) {
        return false;
    }
    // The engine's multiplication letter standing alone.
    return !(text[i] == u'x' && (i == 0 || text[i - 1].isSpace()));
}

class Setter {
public:
    explicit Setter(double size) : m_size(size) {}

    QString side(const QString& text) const;
    QString term(const QString& text) const;
    QString inline_run(const QString& text) const;

private:
    QString token(const QString& identifier) const;
    QString root(const QString& radicand) const;

    double m_size;
};

QString cell(const QString& content)
{
    return QStringLiteral("<td align=\"center\" valign=\"middle\" style=\"padding:0 3px;\">") + content +
           QStringLiteral("</td>");
}

QString table_open()
{
    return QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\">");
}

QString fraction(const QString& numerator, const QString& denominator)
{
    return table_open() + QStringLiteral("<tr><td align=\"center\" valign=\"middle\" style=\"border-bottom:1px solid ") +
           INK_COLOUR + QStringLiteral("; padding:0 5px;\">") + numerator +
           QStringLiteral("</td></tr><tr><td align=\"center\" valign=\"middle\" style=\"padding:0 5px;\">") +
           denominator + QStringLiteral("</td></tr></table>");
}

// Whether the "-" at `at` stands between two operands: the last thing before
// it (blanks skipped) ends an identifier, a number or a bracket, and is not
// the engine's multiplication letter x standing alone.
bool is_binary_minus(const QString& text, qsizetype at)
{
    qsizetype i = at - 1;
    while (i >= 0 && text[i].isSpace()) {
        --i;
    }
    if (i < 0) {
        return false;
    }
    const QChar before = text[i];
    if (before == u')' || before == u']') {
        return true;
    }
    if (!(is_ident_char(before) || before == u'.')) {
        return false;
    }
    const bool lone_x = before == u'x' && i + 1 < at && (i == 0 || text[i - 1].isSpace());
    return !lone_x;
}

// A side's pieces at top level: terms, "+" and binary "-" separators. A
// superscript's brace group counts as a bracket here, so "b^{n-1}" stays one
// term.
QStringList split_side(const QString& text)
{
    QStringList pieces;
    QString current;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            depth = std::max(0, depth - 1);
        }
        if (depth == 0 && (c == u'+' || (c == u'-' && is_binary_minus(text, i)))) {
            pieces << current << QString(c);
            current.clear();
        } else {
            current += c;
        }
    }
    pieces << current;
    return pieces;
}

QString Setter::side(const QString& text) const
{
    QString cells;
    for (const QString& raw : split_side(text)) {
        const QString piece = raw.trimmed();
        if (piece == QStringLiteral("+")) {
            cells += cell(QStringLiteral("+"));
        } else if (piece == QStringLiteral("-")) {
            cells += cell(QStringLiteral("&#8722;"));
        } else if (!piece.isEmpty()) {
            cells += cell(term(piece));
        }
    }
    return cells;
}

QString Setter::term(const QString& text) const
{
    const QStringList pieces = split_top(text, QStringLiteral("/"));
    if (pieces.size() < 3) {
        return inline_run(text);
    }
    const QString numerator = pieces[0].trimmed();
    const QString denominator = strip_brackets(pieces.mid(2).join(QString()).trimmed());
    if (numerator.isEmpty() || denominator.isEmpty()) {
        return inline_run(text);
    }
    return fraction(inline_run(numerator), inline_run(denominator));
}

QString Setter::root(const QString& radicand) const
{
    // A radicand of several terms is set as a side of its own, so that a sum
    // under the root keeps its grouping; a single term is set as the term.
    const QStringList pieces = split_side(radicand);
    QString inner;
    if (pieces.size() == 1) {
        inner = term(radicand.trimmed());
    } else {
        inner = table_open() + QStringLiteral("<tr>") + side(radicand) + QStringLiteral("</tr></table>");
    }
    const int sign_px = static_cast<int>(m_size * ROOT_SCALE);
    return table_open() + QStringLiteral("<tr><td valign=\"middle\" style=\"padding:0 1px 0 0; font-size:") +
           QString::number(sign_px) + QStringLiteral("px;\">&#8730;</td><td valign=\"middle\" style=\"border-top:1.5px solid ") +
           INK_COLOUR + QStringLiteral("; padding:2px 4px 0 4px;\">") + inner + QStringLiteral("</td></tr></table>");
}

QString Setter::token(const QString& identifier) const
{
    if (const auto whole = symbol_for(identifier)) {
        return *whole;
    }
    const qsizetype underscore = identifier.indexOf(u'_');
    const QString head = underscore < 0 ? identifier : identifier.left(underscore);
    QString out;
    bool all_capitals = true;
    for (const QChar c : head) {
        if (c.isLetter() && !c.isUpper()) {
            all_capitals = false;
        }
    }
    if (contains(UPRIGHT, head.toLower())) {
        out = escape(head);
    } else if (const auto character = symbol_for(head)) {
        out = *character;
    } else if (head.size() == 1 || !all_capitals) {
        out = QStringLiteral("<i>") + escape(head) + QStringLiteral("</i>");
    } else {
        out = escape(head);
    }
    if (underscore >= 0) {
        QStringList parts;
        for (const QString& part : identifier.mid(underscore + 1).split(u'_', Qt::SkipEmptyParts)) {
            parts << symbol_for(part).value_or(escape(part));
        }
        if (!parts.isEmpty()) {
            out += QStringLiteral("<sub>") + parts.join(u' ') + QStringLiteral("</sub>");
        }
    }
    return out;
}

QString Setter::inline_run(const QString& text) const
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (is_ident_start(c)) {
            const QString rest = text.mid(i, 5);
            if (rest == QStringLiteral("sqrt(") || rest == QStringLiteral("SQRT(")) {
                const qsizetype close = matching_bracket(text, i + 4);
                if (close > 0) {
                    out += root(text.mid(i + 5, close - i - 5));
                    i = close + 1;
                    continue;
                }
            }
            qsizetype end = i + 1;
            while (end < text.size() && is_ident_char(text[end])) {
                ++end;
            }
            out += token(text.mid(i, end - i));
            i = end;
            continue;
        }
        if (c == u'^' && i + 1 < text.size()) {
            if (text[i + 1] == u'{') {
                const qsizetype close = text.indexOf(u'}', i + 2);
                if (close > 0) {
                    const QString group = text.mid(i + 2, close - i - 2);
                    out += QStringLiteral("<sup>") + escape(group).replace(u'-', QStringLiteral("&#8722;")) +
                           QStringLiteral("</sup>");
                    i = close + 1;
                    continue;
                }
            } else if (is_ident_char(text[i + 1])) {
                qsizetype end = i + 1;
                while (end < text.size() && is_ident_char(text[end])) {
                    ++end;
                }
                out += QStringLiteral("<sup>") + escape(text.mid(i + 1, end - i - 1)) + QStringLiteral("</sup>");
                i = end;
                continue;
            }
        }
        if (c == u'-') {
            out += QStringLiteral("&#8722;");
        } else if (c == u'*') {
            out += QStringLiteral(" &#215; ");
        } else {
            out += escape(QString(c));
        }
        ++i;
    }
    // The engine writes multiplication as the letter x between blanks.
    static const QRegularExpression times(QStringLiteral("(?<=\\s)<i>x</i>(?=\\s)"));
    out.replace(times, QStringLiteral("&#215;"));
    return out;
}

// The steps of split_note, in order: each cuts its note off the formula.

// 1. An unclosed bracket: everything after the outermost "(" still open.
void cut_unclosed_bracket(QString& formula, QStringList& back)
{
    int depth = 0;
    qsizetype open_at = -1;
    for (qsizetype i = 0; i < formula.size(); ++i) {
        if (formula[i] == u'(') {
            if (depth == 0) {
                open_at = i;
            }
            ++depth;
        } else if (formula[i] == u')') {
            if (--depth <= 0) {
                depth = 0;
                open_at = -1;
            }
        }
    }
    if (depth > 0 && open_at >= 0) {
        back << formula.mid(open_at + 1).trimmed();
        formula = formula.left(open_at).trimmed();
    }
}

// 2. A bracketed remark at the end.
void cut_end_remark(QString& formula, QStringList& back)
{
    static const QRegularExpression remark(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = remark.match(formula);
    if (match.hasMatch() && match.captured(1).contains(u' ') && can_open_remark(formula, match.capturedStart(0))) {
        const QString inside = match.captured(1).trimmed();
        bool has_note_word = false;
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        for (const QString& raw : inside.split(blanks, Qt::SkipEmptyParts)) {
            if (contains(NOTE_WORDS, trim_ends(raw, QStringLiteral(".,")).toLower())) {
                has_note_word = true;
            }
        }
        if (!has_maths_sign(inside) || has_note_word) {
            back << inside;
            formula = formula.left(match.capturedStart(0)).trimmed();
        }
    }
}

// A sentence break: the engine sometimes runs a remark on after a full
// stop ("trim_final - trim_initial.  MCTC, LCB and LCF read at ..."); the
// formula ends at the first top-level full stop followed by a blank.
void cut_sentence_break(QString& formula, QStringList& front)
{
    int depth = 0;
    for (qsizetype i = 0; i + 1 < formula.size(); ++i) {
        const QChar c = formula[i];
        if (c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u']') {
            depth = std::max(0, depth - 1);
        } else if (c == u'.' && depth == 0 && formula[i + 1].isSpace() && (i == 0 || formula[i - 1] != u'.')) {
            const QString tail = trim_ends(formula.mid(i + 1), QStringLiteral(",;"));
            formula = formula.left(i).trimmed();
            if (!tail.isEmpty()) {
                front.prepend(tail);
            }
            break;
        }
    }
}

// 3. A comma, then a semicolon.
void cut_separators(QString& formula, QStringList& front)
{
    for (const QChar separator : {QChar(u','), QChar(u';')}) {
        const QStringList pieces = split_top(formula, QString(separator));
        if (pieces.size() > 1) {
            const QString tail = trim_ends(pieces.mid(1).join(QString()), QStringLiteral(",;"));
            formula = pieces[0].trimmed();
            if (!tail.isEmpty()) {
                front.prepend(tail);
            }
        }
    }
}

// 4. Prose after the equals sign.
void cut_prose(QString& formula, QStringList& front)
{
    const qsizetype equals = formula.indexOf(u'=');
    if (equals >= 0) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList words = formula.mid(equals + 1).split(blanks, Qt::SkipEmptyParts);
        // A word inside a bracket already open belongs to what the bracket
        // holds ("-(distance the marks lie aft ...) x trim"), never to prose.
        int depth = 0;
        for (qsizetype k = 0; k < words.size(); ++k) {
            const int depth_before = depth;
            for (const QChar c : words[k]) {
                if (c == u'(') {
                    ++depth;
                } else if (c == u')') {
                    depth = std::max(0, depth - 1);
                }
            }
            if (k == 0 || depth_before > 0) {
                continue;
            }
            if (contains(PROSE_OPENS, trim_ends(words[k], QStringLiteral("()")).toLower())) {
                front.prepend(words.mid(k).join(u' '));
                formula = (formula.left(equals).trimmed() + QStringLiteral(" = ") + words.mid(0, k).join(u' '))
                              .trimmed();
                break;
            }
        }
    }
}

}  // namespace

namespace detail {

SplitNote split_note(const QString& text)
{
    QString formula = text.trimmed();
    QStringList front;  // notes put at the front, most recent first
    QStringList back;   // notes added at the end, in order
    cut_unclosed_bracket(formula, back);
    cut_end_remark(formula, back);
    cut_sentence_break(formula, front);
    cut_separators(formula, front);
    cut_prose(formula, front);

    QStringList notes;
    for (const QString& note : front + back) {
        if (!note.isEmpty()) {
            notes << note;
        }
    }
    return {formula, notes.join(QStringLiteral("; "))};
}

}  // namespace detail

std::optional<Typeset> to_html(const QString& text, double size, const QString& colour)
{
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const auto [formula, note] = detail::split_note(text);
    const QStringList pieces = split_top(formula, QStringLiteral("="));
    if (pieces.size() == 1 && !formula.contains(u'/') && !formula.contains(u'^')) {
        return std::nullopt;
    }
    // A size that is not a positive pixel count falls back on the plan's 15 px.
    const int px = std::isfinite(size) && size >= 1 && size < 1000 ? static_cast<int>(size) : 15;
    const Setter setter(px);
    QString cells;
    for (const QString& raw : pieces) {
        const QString piece = raw.trimmed();
        if (piece == QStringLiteral("=")) {
            cells += cell(QStringLiteral("="));
        } else if (!piece.isEmpty()) {
            cells += setter.side(piece);
        }
    }
    const QString html = QStringLiteral(
                             "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" "
                             "style=\"font-family:Georgia,'Times New Roman',serif; font-size:%1px; color:%2;\"><tr>")
                             .arg(px)
                             .arg(escape(colour)) +
                         cells + QStringLiteral("</tr></table>");
    return Typeset{html, note};
}

QStringList symbols_in(const QString& text)
{
    QStringList names;
    if (text.trimmed().isEmpty()) {
        return names;
    }
    const QString formula = detail::split_note(text).formula;
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z][A-Za-z0-9_]*"));
    auto it = identifier.globalMatch(formula);
    while (it.hasNext()) {
        const QString head = it.next().captured(0).section(u'_', 0, 0);
        if (contains(UPRIGHT, head)) {
            continue;
        }
        QString name = head;
        if (head == QStringLiteral("W")) {
            name = QStringLiteral("\u0394");
        } else if (head == QStringLiteral("rho")) {
            name = QStringLiteral("\u03C1");
        } else if (head == QStringLiteral("theta")) {
            name = QStringLiteral("\u03B8");
        } else if (head == QStringLiteral("mu")) {
            name = QStringLiteral("\u03BC");
        }
        if (!names.contains(name)) {
            names << name;
        }
    }
    return names;
}

}  // namespace app::typeset
