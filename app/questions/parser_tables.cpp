// The question reader's tables of weights: each head read by the words of
// its cells, each row's figures given to its columns, and a table that
// cannot be read named with every row of it.

#include "app/questions/parser_parts.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace app::parser {

using parts::as_word;
using parts::pattern;
using parts::Taken;
using parts::WORD_END;
using parts::WORD_START;

namespace {

/// What a table row's words say was done with its weight: -1 discharged,
/// +1 loaded, 0 when they say neither (or both).
int sign_in_words(const QString& words)
{
    static const QRegularExpression discharged = pattern(as_word(
        QStringLiteral("discharg(?:e|es|ed|ing)|remov(?:e|es|ed|ing)|disch\\.?|off-?\\s?load(?:s|ed|ing)?")));
    static const QRegularExpression loaded =
        pattern(as_word(QStringLiteral("load(?:s|ed|ing)?|tak(?:e|en|ing)\\s+on|add(?:s|ed)?")));
    // "off-load" holds "load": the words a discharge is said in are taken
    // out before a load is looked for.
    QString rest = words;
    const bool off = rest.contains(discharged);
    rest.replace(discharged, QStringLiteral(" "));
    const bool on = rest.contains(loaded);
    return off == on ? 0 : (off ? -1 : 1);
}

/// Whether the number that starts at `at` in `text` is written negative
/// (a hyphen or a minus sign right before it).
bool written_negative(const QString& text, qsizetype at)
{
    qsizetype i = at - 1;
    while (i >= 0 && text.at(i) == QLatin1Char(' ')) {
        --i;
    }
    return i >= 0 && (text.at(i) == QLatin1Char('-') || text.at(i) == QChar(0x2212));
}

/// What a column of a table of weights holds, from the words of its head.
enum class Column { name, weight, kg, lcg, tcg, side, moment, unknown };

/// The column a head cell's words name: the first kind whose words it holds
/// (a moment before a weight, since "t m" holds a "t"); `name` for a cell
/// that names nothing and may head the names, else `unknown`.
Column column_named(const QString& words)
{
    static const std::vector<std::pair<Column, QRegularExpression>> kinds = {
        {Column::moment, pattern(as_word(QStringLiteral("moments?|t\\s*-?\\s*m|tm")))},
        {Column::tcg, pattern(as_word(QStringLiteral(
                          "TCG|t\\.c\\.g\\.?|(?:from|off)\\s+(?:the\\s+)?(?:centre\\s*line|CL|C/L)")))},
        {Column::kg, pattern(as_word(QStringLiteral("KG|VCG|v\\.c\\.g\\.?|above\\s+(?:the\\s+)?keel")))},
        {Column::lcg, pattern(as_word(QStringLiteral(
                          "LCG|l\\.c\\.g\\.?|foap|f\\.o\\.a\\.p\\.?|from\\s+(?:the\\s+)?AP|"
                          "(?:fwd|forward)\\s+of\\s+(?:the\\s+)?(?:AP|after\\s+perpendicular)")))},
        {Column::side, pattern(as_word(QStringLiteral("side|P\\s*/\\s*S|port\\s*/\\s*starboard")))},
        {Column::weight, pattern(as_word(QStringLiteral("weights?|tonnes|t|mass|quantity")))},
    };
    for (const auto& [column, words_of] : kinds) {
        if (words_of.match(words).hasMatch()) {
            return column;
        }
    }
    return Column::unknown;
}

QString column_word(Column column)
{
    switch (column) {
    case Column::kg:
        return QStringLiteral("Kg");
    case Column::tcg:
        return QStringLiteral("TCG");
    case Column::side:
        return QStringLiteral("side");
    case Column::moment:
        return QStringLiteral("moment");
    default:
        return QString();
    }
}

/// One column of a head: what it holds and its words as written.
struct HeadColumn {
    Column column;
    QString words;
};

/// A head of a table of weights: its columns in order, the first of them
/// the names' when it names no figure.
struct TableHead {
    /// Cells joined by " | " (a Word table) or words alone (a PDF's).
    bool cells = false;
    std::vector<HeadColumn> columns;
    QString line;
    /// The words of a column that names nothing the form knows; empty when
    /// every column names something.
    QString unknown;

    /// The columns that hold a figure (or a side), in order.
    std::vector<Column> figure_columns() const
    {
        std::vector<Column> out;
        for (const HeadColumn& column : columns) {
            if (column.column != Column::name && column.column != Column::unknown) {
                out.push_back(column.column);
            }
        }
        return out;
    }
    /// The words of the first column of the kind, or the kind's name.
    QString words_of(Column kind) const
    {
        for (const HeadColumn& column : columns) {
            if (column.column == kind && !column.words.isEmpty()) {
                return column.words;
            }
        }
        return column_word(kind);
    }
    bool has(Column kind) const
    {
        return std::any_of(columns.begin(), columns.end(), [&](const HeadColumn& c) { return c.column == kind; });
    }
};

/// The head a line makes, if it makes one: a weight column and one of the
/// positions (LCG, Kg, TCG) at least. A Word table's head is its cells; a
/// PDF's is a short line of words without a figure or a closing stop, its
/// columns the named kinds in the order written, the words before the first
/// of them the names', any other words between them a column the form does
/// not know.
std::optional<TableHead> table_head(const QString& line, const QStringList& parts, bool cells)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    TableHead head{cells, {}, line.trimmed(), QString()};
    if (cells) {
        // The cells before the first figure column, and any that names an
        // item, are the names'.
        static const QRegularExpression names = pattern(as_word(QStringLiteral(
            "items?|compartments?|descriptions?|spaces?|locations?|cargo|tanks?|holds?|names?|operations?")));
        bool figure_seen = false;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            Column column = column_named(parts[i]);
            if (column == Column::unknown && (!figure_seen || names.match(parts[i]).hasMatch())) {
                column = Column::name;
            }
            figure_seen = figure_seen || (column != Column::name && column != Column::unknown);
            if (column == Column::unknown && !parts[i].isEmpty() && head.unknown.isEmpty()) {
                head.unknown = parts[i];
            }
            head.columns.push_back(HeadColumn{column, parts[i]});
        }
    } else {
        const QString words = line.trimmed();
        if (words.contains(digit) || words.endsWith(QLatin1Char(':')) || words.endsWith(QLatin1Char('.')) ||
            words.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() > 14) {
            return std::nullopt;
        }
        // Every mention of a kind, in order; a unit in brackets or alone
        // belongs to the mention before it.
        static const QRegularExpression mention = pattern(
            QStringLiteral("(?<m>") + WORD_START +
            QStringLiteral("(?:moments?|t\\s*-?\\s*m|tm|TCG|t\\.c\\.g\\.?|(?:from|off)\\s+(?:the\\s+)?"
                           "(?:centre\\s*line|CL|C/L)|KG|VCG|v\\.c\\.g\\.?|above\\s+(?:the\\s+)?keel|LCG|l\\.c\\.g\\.?|"
                           "foap|f\\.o\\.a\\.p\\.?|from\\s+(?:the\\s+)?AP|(?:fwd|forward)\\s+of\\s+(?:the\\s+)?"
                           "(?:AP|after\\s+perpendicular)|side|P\\s*/\\s*S|weights?|tonnes|t|mass|quantity)(?![\\p{L}\\p{N}_]))"));
        static const QRegularExpression filler = pattern(
            QStringLiteral("^[\\s()\\[\\],/.-]*(?:(?:m|metres?|in|of|and)(?![\\p{L}])[\\s()\\[\\],/.-]*)*$"));
        qsizetype at = 0;
        Column last = Column::name;
        for (QRegularExpressionMatchIterator it = mention.globalMatch(words); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString between = words.mid(at, match.capturedStart(0) - at);
            const Column column = column_named(match.captured(0));
            if (head.columns.empty()) {
                if (!between.trimmed().isEmpty()) {
                    head.columns.push_back(HeadColumn{Column::name, between.trimmed()});
                }
            } else if (!filler.match(between).hasMatch()) {
                // The words themselves, without the close of the unit before.
                static const QRegularExpression edges(QStringLiteral("^[\\s)\\],/.-]+|[\\s(\\[,/-]+$"));
                const QString words_between = QString(between).remove(edges);
                if (head.unknown.isEmpty()) {
                    head.unknown = words_between;
                }
                head.columns.push_back(HeadColumn{Column::unknown, words_between});
                last = Column::unknown;
            } else if (column != last) {
                // A unit after a column's words is its own: "Kg (m)".
                head.columns.back().words += between;
            }
            if (column == last) {
                // "Weight (tonnes)", "LCG (m foap)": one column.
                head.columns.back().words += words.mid(at, match.capturedEnd(0) - at);
            } else {
                head.columns.push_back(HeadColumn{column, match.captured(0)});
            }
            last = column;
            at = match.capturedEnd(0);
        }
        const QString after = words.mid(at);
        if (!head.columns.empty() && !filler.match(after).hasMatch()) {
            if (head.unknown.isEmpty()) {
                head.unknown = after.trimmed();
            }
            head.columns.push_back(HeadColumn{Column::unknown, after.trimmed()});
        } else if (!head.columns.empty()) {
            head.columns.back().words += after;
        }
        for (HeadColumn& column : head.columns) {
            column.words = column.words.trimmed();
        }
    }
    const bool position = head.has(Column::lcg) || head.has(Column::kg) || head.has(Column::tcg);
    if (!head.has(Column::weight) || !position) {
        return std::nullopt;
    }
    return head;
}

/// One row read: a figure (or a side) under each figure column, in the
/// head's order, the words left once they are taken out, and whether it
/// has fewer figures than the head has columns.
struct TableRow {
    std::vector<QString> written;
    QString words;
    bool short_row = false;
};

/// A PDF's row: the figures that end the line, assigned to the figure
/// columns right-aligned, in the head's order; the figures before them
/// belong to the name ("No. 1 hold"). A figure may carry its unit; a weight
/// may be written in digit groups ("1 200"), a position never is. Nothing
/// when the line does not end in a figure.
std::optional<TableRow> words_row(const QString& line, const TableHead& head)
{
    static const QRegularExpression figure(QStringLiteral("^[-\\x{2212}]?[0-9]+(?:[.,][0-9]+)?$"));
    static const QRegularExpression unit = pattern(QStringLiteral("^(?:tonnes|t|m)$"));
    static const QRegularExpression side = pattern(QStringLiteral("^(?:P|S|C|port|stbd|starboard|CL)$"));
    static const QRegularExpression group_head(QStringLiteral("^[-\\x{2212}]?[0-9]{1,3}$"));
    static const QRegularExpression group_tail(QStringLiteral("^[0-9]{3}(?:\\.[0-9]+)?$"));
    const std::vector<Column> columns = head.figure_columns();
    const QStringList tokens = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool sides = head.has(Column::side);
    // The trailing run, read from the end: each figure's token index.
    std::vector<qsizetype> run;
    bool any_figure = false;
    for (qsizetype i = tokens.size() - 1; i >= 0; --i) {
        if (unit.match(tokens[i]).hasMatch() && i > 0 && figure.match(tokens[i - 1]).hasMatch()) {
            continue;
        }
        const bool number = figure.match(tokens[i]).hasMatch();
        if (!number && !(sides && side.match(tokens[i]).hasMatch())) {
            break;
        }
        any_figure = any_figure || number;
        run.insert(run.begin(), i);
    }
    if (!any_figure) {
        return std::nullopt;
    }
    TableRow row;
    row.written.assign(columns.size(), QString());
    std::size_t next = run.size();
    for (std::size_t c = columns.size(); c-- > 0;) {
        if (next == 0) {
            row.short_row = true;
            break;
        }
        const qsizetype at = run[--next];
        QString written = tokens[at];
        // "1 200": a weight's digit groups, when the run has a figure to
        // spare before it.
        if (columns[c] == Column::weight && next > c && group_head.match(tokens[run[next - 1]]).hasMatch() &&
            group_tail.match(written).hasMatch()) {
            written = tokens[run[--next]] + QLatin1Char(' ') + written;
        }
        row.written[c] = written;
    }
    // The figures before those taken are the name's.
    const qsizetype name_end = next < run.size() ? run[next] : tokens.size();
    row.words = tokens.mid(0, name_end).join(QLatin1Char(' '));
    return row;
}

/// A Word table's row: the cell under each figure column. Nothing for a
/// row without a digit.
std::optional<TableRow> cells_row(const QStringList& cells, const TableHead& head)
{
    static const QRegularExpression figure(number_pattern());
    if (!cells.join(QString()).contains(QRegularExpression(QStringLiteral("[0-9]")))) {
        return std::nullopt;
    }
    // Empty cells at the end of a row may have lost their bars.
    const auto cell = [&](std::size_t i) {
        if (i >= static_cast<std::size_t>(cells.size())) {
            return QString();
        }
        QString text = cells[static_cast<qsizetype>(i)];
        if (i + 1 == static_cast<std::size_t>(cells.size()) && text.endsWith(QLatin1Char('|'))) {
            text.chop(1);
        }
        return text.trimmed();
    };
    TableRow row;
    QStringList words;
    for (std::size_t i = 0; i < std::max<std::size_t>(head.columns.size(), static_cast<std::size_t>(cells.size()));
         ++i) {
        const Column column = i < head.columns.size() ? head.columns[i].column : Column::unknown;
        const QString text = cell(i);
        if (column == Column::name || column == Column::unknown) {
            if (!text.isEmpty()) {
                words.push_back(text);
            }
            continue;
        }
        if (column == Column::side) {
            row.short_row = row.short_row || text.isEmpty();
            row.written.push_back(text);
            continue;
        }
        const QRegularExpressionMatch match = figure.match(text);
        if (!match.hasMatch()) {
            row.short_row = true;
            row.written.push_back(QString());
            continue;
        }
        row.written.push_back(written_negative(text, match.capturedStart(0)) ? QStringLiteral("-") + match.captured(0)
                                                                               : match.captured(0));
    }
    row.words = words.join(QStringLiteral(" "));
    return row;
}

/// The value of a figure as a row writes it, its sign dropped.
std::optional<double> unsigned_value(const QString& written)
{
    QString text = written;
    text.remove(QLatin1Char('-'));
    text.remove(QChar(0x2212));
    return number_value(text.trimmed());
}

/// A table gathered: its head, the line over it, and its rows with where
/// each stands.
struct GatheredRow {
    qsizetype start;
    qsizetype end;
    QString line;
    QStringList parts;
    TableRow row;
};

/// The weights of one table, or, when its head names a column the form does
/// not know or a row has fewer figures than the head has columns, none: the
/// table is named and each row listed as found and not used.
void read_table(const TableHead& head, int lead_sign, const std::vector<GatheredRow>& rows, Taken& taken,
                QStringList& unused)
{
    if (rows.empty()) {
        return;
    }
    for (const GatheredRow& row : rows) {
        taken.rows.emplace_back(row.start, row.end);
    }
    const auto short_row =
        std::find_if(rows.begin(), rows.end(), [](const GatheredRow& row) { return row.row.short_row; });
    if (!head.unknown.isEmpty() || short_row != rows.end()) {
        unused.push_back(
            head.unknown.isEmpty()
                ? QStringLiteral("The table headed \"%1\" was not read: its row \"%2\" has fewer figures than the head "
                                 "has columns. Enter its weights by hand.")
                      .arg(head.line, short_row->line.trimmed())
                : QStringLiteral("The table headed \"%1\" was not read: its column \"%2\" names no figure this form "
                                 "knows. Enter its weights by hand.")
                      .arg(head.line, head.unknown));
        for (const GatheredRow& row : rows) {
            unused.push_back(QStringLiteral("A row of the table was found and not used: \"%1\".").arg(row.line.trimmed()));
        }
        return;
    }
    const std::vector<Column> columns = head.figure_columns();
    for (const GatheredRow& gathered : rows) {
        const TableRow& row = gathered.row;
        std::optional<double> tonnes;
        QString tonnes_text;
        std::optional<double> lcg;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QString& written = row.written[c];
            if (columns[c] == Column::weight) {
                tonnes = unsigned_value(written);
                tonnes_text = written;
            } else if (columns[c] == Column::lcg) {
                lcg = unsigned_value(written);
            } else {
                // A column the form has no box for: read, so that it is
                // never taken for another, and named.
                unused.push_back(QStringLiteral("A figure of %1 under \"%2\" was found and not used: \"%3\".")
                                     .arg(written, head.words_of(columns[c]), gathered.line.trimmed()));
            }
        }
        if (!tonnes) {
            unused.push_back(QStringLiteral("A row of the table was found and not used: \"%1\".").arg(gathered.line.trimmed()));
            continue;
        }
        int sign = sign_in_words(row.words);
        if (tonnes_text.startsWith(QLatin1Char('-')) || tonnes_text.startsWith(QChar(0x2212))) {
            sign = -1;
        }
        if (sign == 0) {
            sign = lead_sign;
        }
        QString name = head.cells ? gathered.parts.front() : row.words;
        if (name.isEmpty()) {
            name = QStringLiteral("Weight");
        }
        Weight weight{name, sign < 0 ? -*tonnes : *tonnes, lcg, gathered.line.trimmed(), false, -1};
        weight.sign_open = sign == 0;
        taken.table_weights.emplace_back(gathered.start, weight);
    }
}

/// The weights of each table of them: a line whose cells or words head one
/// (see table_head), and the rows under it; a PDF's table ends at a line
/// that does not end in a figure, a Word table's at a line that is no row
/// of cells. Every row is read or named in `unused`.
}  // namespace

namespace parts {

void read_table_weights(const QString& text, Taken& taken, QStringList& unused)
{
    const QString bar = QStringLiteral(" | ");
    std::optional<TableHead> table;
    int lead_sign = 0;
    std::vector<GatheredRow> rows;
    QString line_before;
    const auto close = [&] {
        if (table) {
            read_table(*table, lead_sign, rows, taken, unused);
            for (const Column kind : {Column::kg, Column::tcg}) {
                if (!rows.empty() && table->has(kind) && !taken.item_columns.contains(column_word(kind))) {
                    taken.item_columns.push_back(column_word(kind));
                }
            }
        }
        table.reset();
        rows.clear();
    };
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            end = text.size();
        }
        const QString line = text.mid(start, end - start);
        const bool cells = line.contains(bar);
        QStringList parts = cells ? line.split(bar) : QStringList{line};
        for (QString& part : parts) {
            part = part.trimmed();
        }
        const std::optional<TableHead> head = table_head(line, parts, cells);
        if (head) {
            close();
            table = head;
            lead_sign = sign_in_words(line_before);
        } else if (table && table->cells != cells) {
            close();
        }
        std::optional<TableRow> row;
        if (!head && table) {
            row = table->cells ? cells_row(parts, *table) : words_row(line, *table);
            // A row of words without a figure ends a PDF's table; a Word
            // table's row without one is passed over.
            if (!row && !table->cells) {
                close();
            }
        }
        if (row) {
            rows.push_back(GatheredRow{start, end, line, parts, *row});
        }
        if (!line.trimmed().isEmpty() && !head && !row) {
            line_before = line;
        }
        start = end + 1;
    }
    close();
}

}  // namespace parts

}  // namespace app::parser
