// The working's text rules: reading figures out of the engine's lines,
// splitting results and expressions, and the human, tidied text of labels,
// units, figures and notes.

#include "app/working/working.h"

#include "app/working/working_parts.h"
#include "stability/registry.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

using stability::Json;
using working_parts::FIGURE;
using working_parts::UNICODE;
using working_parts::decimals_of;
using working_parts::without_signs;

namespace working_parts {

// Takes the engine's printed lines apart and rewrites their wording for display. Figures stay as
// text almost throughout, so the decimals the engine printed survive; as_float is the one place
// where text is turned into a number. split_result does the main parsing into figure, unit and
// meaning, and tidy_number and tidy_unit polish such pieces. Labels are divided at their "=" by
// one shared rule, so subject and terms agree. humanise replaces identifiers by words and finishes
// with symbols, and table_title falls back on it.
int decimals_of(const QString& figure)
{
    const qsizetype point = figure.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(figure.size() - point - 1);
}

// Drops a whole run of signs, so "+-3" gives "3". The figure is taken by value and the caller's
// text is untouched.
QString without_signs(QString figure)
{
    while (!figure.isEmpty() && (figure.front() == QLatin1Char('+') || figure.front() == QLatin1Char('-'))) {
        figure.remove(0, 1);
    }
    return figure;
}

}  // namespace working_parts

namespace {

// "m," counts: a result such as "0.2750 -> 0.275 m, +0.0012 m from the
// figure used" carries its unit word with the comma that ends the clause.
bool is_metre_unit(const QString& unit)
{
    QString u = unit.trimmed();
    if (u.endsWith(QLatin1Char(','))) {
        u.chop(1);
    }
    // The match is exact: "t m" and "m3" are not metres, so tidy_number leaves their decimals
    // alone.
    return u == QLatin1String("m") || u == QLatin1String("m foap");
}

// The second argument is a set of characters, not a prefix: "= " removes any mix of equals signs
// and blanks from the front.
QString strip_leading(QString text, const QString& chars)
{
    qsizetype i = 0;
    while (i < text.size() && chars.contains(text.at(i))) {
        ++i;
    }
    return text.mid(i);
}

// The first alternative consumes the operator, the second only the blanks, so a sign stays with
// its figure: "3 +2" splits into "3" and "+2", and "55.6701 - +1.1766" into "55.6701" and
// "+1.1766". An operator without blanks, as in "m/cm", does not split.
const QRegularExpression& operator_split()
{
    // x / × ÷ + - with blanks on both sides, or blanks before a signed figure.
    static const QRegularExpression re(QStringLiteral(R"(\s+[x/×÷+\-]\s+|\s+(?=[+-]\d))"), UNICODE);
    return re;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text rules

std::optional<QString> leading_number(const QString& text)
{
    // The figure is returned as printed, with sign and commas: "1,250.5 t" gives "1,250.5".
    static const QRegularExpression re(QStringLiteral(R"(^\s*()") + FIGURE + QStringLiteral(")"), UNICODE);
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return m.captured(1);
}

std::optional<double> as_float(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral(R"(^\s*()") + FIGURE + QStringLiteral(R"()\s*$)"), UNICODE);
    QString figure;
    if (const auto m = whole.match(text); m.hasMatch()) {
        figure = m.captured(1);
    } else if (const auto lead = leading_number(text)) {
        figure = *lead;
    } else {
        return std::nullopt;
    }
    figure.remove(QLatin1Char(',')).remove(QLatin1Char('+'));
    bool ok = false;
    const double value = figure.toDouble(&ok);  // QString::toDouble is locale-free
    // A figure too large for a double gives nothing, not infinity.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

SplitResult split_result(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    static const QRegularExpression re(QStringLiteral(R"(^\s*()") + FIGURE + QStringLiteral(")"), UNICODE);
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        // Text that does not open with a figure, such as a verdict in words, is all meaning.
        return {std::nullopt, QString(), text.trimmed()};
    }
    QString figure = m.captured(1);
    QString rest = text.mid(m.capturedEnd(1));
    // A result that finishes the sum it starts from, "3780.0 / 3.0400 =
    // 1243.42 t" or "55.6701 - +1.1766 = 54.494 m foap": the step's result is
    // the figure after the last '=', not the first operand.
    static const QRegularExpression chained(QStringLiteral(R"(^\s*(?:x|×|/|÷|-|−|\+)\s)"), UNICODE);
    if (chained.match(rest).hasMatch()) {
        // What follows the last "=" holds no further "=", so the recursion goes one level deep at
        // most. Without an "=" the text is split as it stands.
        if (const qsizetype last = rest.lastIndexOf(QLatin1Char('=')); last >= 0) {
            return split_result(rest.mid(last + 1));
        }
    }
    // A result the engine rounds on the spot, "4.79782 -> 4.798 m" or
    // "+0.7028 m -> +0.703 m", carries the figure after the arrow forward;
    // that one is the step's result, and the arrow is no unit.
    static const QRegularExpression carried(
        QStringLiteral(R"(^((?:\s+[A-Za-z]+){0,2})\s*->\s*()") + FIGURE + QStringLiteral(")"), UNICODE);
    // Follows several arrows in turn: "0.27504 -> 0.2750 -> 0.275 m" ends with "0.275" and " m"
    // left over. Each pass shortens the rest, so the loop ends.
    for (auto next = carried.match(rest); next.hasMatch(); next = carried.match(rest)) {
        // "0.7028 m -> 0.703 m": the unit before the arrow is the one after it.
        const QString before = next.captured(1).simplified();
        const QString after = rest.mid(next.capturedEnd(2));
        // The blank added to both sides makes the comparison one of whole words, so "m" is not
        // taken for the start of "mm". When the units differ, the figure before the arrow stands.
        if (!before.isEmpty() && !(after.simplified() + QLatin1Char(' ')).startsWith(before + QLatin1Char(' '))) {
            break;
        }
        figure = next.captured(2);
        rest = after;
    }
    // The unit runs to the first "=" or "(", whichever comes sooner, or to the end if there is
    // neither. "0.25 m (by the stern)" gives "m" and, once the brackets are off, "by the stern".
    qsizetype cut = rest.size();
    for (const QChar mark : {QLatin1Char('='), QLatin1Char('(')}) {
        const qsizetype at = rest.indexOf(mark);
        if (at >= 0 && at < cut) {
            cut = at;
        }
    }
    QString unit = rest.left(cut).trimmed();
    QString meaning = rest.mid(cut).trimmed();
    const QStringList words = unit.split(QRegularExpression(QStringLiteral(R"(\s+)"), UNICODE), Qt::SkipEmptyParts);
    // Two words may be one unit, as in "m foap", so they stay together. From three words on, the
    // extra ones are meaning: "1.5 m by the stern" gives "m" and "by the stern".
    if (words.size() > 2) {
        // A tonne-metre is one unit in two words: "260.3 t m to port".
        QString second = words[1];
        // Only this copy loses its punctuation, for the comparison. The unit is joined from the
        // untouched words and may still end in a comma.
        while (second.endsWith(QLatin1Char(',')) || second.endsWith(QLatin1Char(';'))) {
            second.chop(1);
        }
        const bool tonne_metre =
            words[0] == QLatin1String("t") && (second == QLatin1String("m") || second == QLatin1String("m/cm"));
        const qsizetype kept = tonne_metre ? 2 : 1;
        unit = words.mid(0, kept).join(QLatin1Char(' '));
        QStringList moved = words.mid(kept);
        if (!meaning.isEmpty()) {
            moved << meaning;
        }
        meaning = moved.join(QLatin1Char(' '));
    }
    // Brackets come off only when they enclose the meaning from end to end; "to port (max)" keeps
    // them.
    if (meaning.startsWith(QLatin1Char('(')) && meaning.endsWith(QLatin1Char(')'))) {
        meaning = meaning.mid(1, meaning.size() - 2).trimmed();
    }
    return {figure, unit, meaning};
}

// Returns the terms without the operators between them: "3780.0 / 3.0400" gives "3780.0" and
// "3.0400". Blank text gives an empty list.
QStringList operands(const QString& expression)
{
    const QString stripped = expression.trimmed();
    if (stripped.isEmpty()) {
        return {};
    }
    QStringList parts;
    for (const QString& part : stripped.split(operator_split())) {
        const QString p = part.trimmed();
        if (!p.isEmpty()) {
            parts << p;
        }
    }
    return parts;
}

namespace {

// Where a label's subject ends: at its first "=", unless that "=" gives a
// figure inside the label's own words ("With one centreline bulkhead, n = 2,
// FSM / n^2", "Try x = 500 t"), the figure closing a clause or the label.
qsizetype subject_end(const QString& label)
{
    const qsizetype eq = label.indexOf(QLatin1Char('='));
    if (eq < 0) {
        return -1;
    }
    // In "Try x = 500 t" the text after "=" is a figure with a short unit up to the end, so the
    // whole label is the subject and -1 is returned. In "GM = KM - KG" it opens with a letter, so
    // the position of "=" is returned.
    static const QRegularExpression stated(QStringLiteral(R"(^\s*[+-]?\d[\d,]*(?:\.\d+)?(?:\s*[A-Za-z]{1,3})?\s*(?:,|$))"),
                                           UNICODE);
    return stated.match(label.mid(eq + 1)).hasMatch() ? -1 : eq;
}

}  // namespace

// Names the terms to the right of the "=": "GM = KM - KG" gives "KM" and "KG". A label without
// such a formula gives an empty list.
QStringList term_names(const QString& label)
{
    const qsizetype eq = subject_end(label);
    if (eq < 0) {
        return {};
    }
    const QString right = label.mid(eq + 1).trimmed();
    QStringList terms;
    for (const QString& part : right.split(operator_split())) {
        const QString p = part.trimmed();
        // The split pays no heed to brackets and could leave half of one in a term, so a single
        // bracket rejects the whole list, not just its term.
        if (p.isEmpty() || p.contains(QLatin1Char('(')) || p.contains(QLatin1Char(')'))) {
            return {};
        }
        terms << p;
    }
    return terms;
}

// Uses the same cut as term_names: "GM = KM - KG" gives "GM", and "Try x = 500 t" is returned
// whole.
QString label_subject(const QString& label)
{
    const qsizetype eq = subject_end(label);
    return (eq < 0 ? label : label.left(eq)).trimmed();
}

QString symbols(const QString& text)
{
    static const QRegularExpression rho(QStringLiteral(R"(\brho\b)"), UNICODE);
    // The blanks around the "x" are only looked at, not consumed, so they remain in the text; an
    // "x" inside a word is left alone.
    static const QRegularExpression times(QStringLiteral(R"((?<= )x(?= ))"), UNICODE);
    QString out = text;
    out.replace(rho, QStringLiteral("ρ"));
    out.replace(times, QStringLiteral("×"));
    return out;
}

namespace {

const QRegularExpression& human_names_pattern()
{
    static const QRegularExpression re = [] {
        // HUMAN_NAMES also has a row for each titled table, so the pattern finds table names as
        // well as column and term names.
        std::vector<QString> ids;
        for (const auto& row : HUMAN_NAMES()) {
            ids.push_back(row.first);
        }
        // Longest first, ties in table order.
        std::stable_sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        QStringList escaped;
        for (const QString& id : ids) {
            escaped << QRegularExpression::escape(id);
        }
        // Whole identifiers only: `draught_m` must not match inside `draught_mean_m`.
        return QRegularExpression(QStringLiteral("(?<![A-Za-z0-9_])(?:") + escaped.join(QLatin1Char('|')) +
                                  QStringLiteral(")(?![A-Za-z0-9_])"));
    }();
    return re;
}

// An empty string means the name is unknown. Words found by human_names_pattern always have a row
// here, since both read the same table.
QString human_words(const QString& id)
{
    for (const auto& [name, words] : HUMAN_NAMES()) {
        if (name == id) {
            return words;
        }
    }
    return QString();
}

}  // namespace

// Known names must be replaced before the general pass over underscores. Otherwise "draught_m"
// would turn into "draught m" and no longer match its row, which says "draught".
QString humanise(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    static const QRegularExpression table_tail(QStringLiteral(R"(^(.*),[ \t]*table[ \t]+([A-Za-z0-9_]+)[ \t]*$)"));
    if (!text.contains(QLatin1Char('\n'))) {
        // Moves the book to the front: "Stage 1, table shipB_hydrostatics" becomes "Book B, Stage
        // 1", the book being the part of the table's words before their comma. This returns at
        // once, so the later passes do not run on it.
        if (const auto m = table_tail.match(text); m.hasMatch()) {
            const QString words = human_words(m.captured(2));
            const QString book = words.isEmpty() ? QStringLiteral("Book A") : words.section(QLatin1Char(','), 0, 0);
            return book + QStringLiteral(", ") + m.captured(1);
        }
    }
    QString out;
    // Marks the end of the text already copied; the stretch between two matches is carried over
    // unchanged.
    qsizetype last = 0;
    auto it = human_names_pattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += human_words(m.captured());
        last = m.capturedEnd();
    }
    out += text.mid(last);

    // Catches identifiers without a row of their own: "GM_effective" becomes "GM effective".
    static const QRegularExpression identifier(QStringLiteral(R"([A-Za-z]+(?:_[A-Za-z0-9]+)+)"));
    QString words;
    last = 0;
    it = identifier.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        words += out.mid(last, m.capturedStart() - last);
        words += QString(m.captured()).replace(QLatin1Char('_'), QLatin1Char(' '));
        last = m.capturedEnd();
    }
    words += out.mid(last);
    // Must follow the underscore pass: an underscore counts as part of a word, so the "rho" in
    // "rho_sw" is seen as a word only once it reads "rho sw".
    return symbols(words);
}

QString table_title(const QString& name)
{
    QString stem = name.trimmed();
    if (stem.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        stem.chop(4);
    }
    for (const auto& [table, title] : TABLE_TITLES()) {
        if (stem == QLatin1String(table)) {
            return QString::fromUtf8(title);
        }
    }
    // Underscores go before humanise sees the name, so an untitled table is spelled out in its own
    // words: "shipC_tank_data" becomes "ShipC tank data".
    QString words = humanise(QString(stem).replace(QLatin1Char('_'), QLatin1Char(' ')));
    if (!words.isEmpty()) {
        words[0] = words.at(0).toUpper();
    }
    return words;
}

QString tidy_unit(const QString& text)
{
    static const QRegularExpression per_cm(QStringLiteral(R"(\bt m/cm\b)"), UNICODE);
    // The word boundaries restrict this to the unit itself: "260.3 t m" becomes "260.3 tm", but
    // "500 t max" is unchanged.
    static const QRegularExpression tonne_metre(QStringLiteral(R"(\bt m\b)"), UNICODE);
    static const QRegularExpression cubic(QStringLiteral(R"(\bm3\b)"), UNICODE);
    QString out = text.trimmed();
    out.replace(per_cm, QStringLiteral("tm/cm"));
    out.replace(tonne_metre, QStringLiteral("tm"));
    out.replace(cubic, QStringLiteral("m³"));
    return out;
}

// The sign is taken from the figure and never from the preferred form. "+4.79782" in "m" with
// "4.798" preferred gives "+4.798" if the sign is kept, else "4.798"; a minus is shown either way.
std::optional<QString> tidy_number(const std::optional<QString>& figure, const QString& unit, bool keep_sign,
                                   const std::optional<QString>& prefer)
{
    if (!figure) {
        return std::nullopt;
    }
    const QString& raw = *figure;
    // Taking the front of an empty string is not allowed; the null character used instead matches
    // neither sign.
    const QChar sign = raw.isEmpty() ? QChar() : raw.front();
    const bool minus = sign == QLatin1Char('-');
    const bool plus = sign == QLatin1Char('+');
    QString body = without_signs(raw);
    // Only a shorter form the caller knows (the engine's own, or the asked
    // result rounded once) shortens a figure; a printed text is never
    // rounded a second time.
    if (prefer && is_metre_unit(unit) && decimals_of(body) > 3) {
        body = without_signs(*prefer);
    }
    if (minus) {
        return QStringLiteral("-") + body;
    }
    if (plus && keep_sign) {
        return QStringLiteral("+") + body;
    }
    return body;
}

// Drops a plus that opens a figure, but not one that directly follows a digit or point. "= +0.25 m
// by the stern" becomes "0.25 m by the stern", while "3+2" stays.
QString tidy_note(const QString& text)
{
    static const QRegularExpression plus(QStringLiteral(R"((?<![\d.])\+(?=\d))"), UNICODE);
    QString out = text;
    out.replace(plus, QString());
    return strip_leading(out, QStringLiteral("= ")).trimmed();
}

std::optional<QString> read_display(const TableRead* read, const QString& column)
{
    if (read == nullptr) {
        return std::nullopt;
    }
    static const QRegularExpression step(QStringLiteral(R"(^\s{2,}([a-z0-9_]+)\s+(.*)$)"), UNICODE);
    for (const QString& line : read->steps) {
        const auto m = step.match(line);
        if (!m.hasMatch() || m.captured(1) != column) {
            continue;
        }
        const QString rest = m.captured(2).trimmed();
        const qsizetype arrow = rest.lastIndexOf(QLatin1String("->"));
        if (arrow >= 0) {
            return rest.mid(arrow + 2).trimmed();
        }
        return rest.section(QRegularExpression(QStringLiteral(R"(\s+)"), UNICODE), 0, 0);
    }
    return std::nullopt;
}

// Gives the stored number, where read_display gives the printed text. The first entry with the key
// wins, and an unknown key gives nothing, which keeps it apart from a value of zero.
std::optional<double> TableRead::read_value(const QString& key) const
{
    for (const auto& [name, value] : read) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace app
