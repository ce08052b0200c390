// The question reader's weights: those loaded, discharged and shifted, from
// the phrases of the question and from a table of weights, the ship's own LCG
// before them, and the warnings for the tonne figures nothing took.

#include "app/questions/parser_parts.h"

#include "stability/numfmt.h"

#include <QRegularExpression>

#include <algorithm>

namespace app::parser {

using parts::as_word;
using parts::first_characters;
using parts::pattern;
using parts::Taken;
using parts::WORD_END;
using parts::WORD_START;

namespace {

struct Position {
    double value;
    /// "at", "from", "to" (lower case) or empty: the word written before it.
    QString word;
    /// Written with a comma or a digit-group space.
    bool loose = false;
    /// Where its number starts in the question's words.
    qsizetype at = 0;
};

/// The positions written in the words after a weight, in order, a value met
/// again not repeated: "50.0 m foap" and "forward of the AP" forms first, and
/// only when there is none of them, "LCG 50.0 m". `offset` is where the words
/// start in the question's words.
std::vector<Position> positions_in(const QString& ahead, qsizetype offset)
{
    static const QRegularExpression foap = pattern(
        QStringLiteral("(?:(?<word>at|from|to)\\s+)?(?:LCG\\s+)?(?<n>") + number_pattern() +
        QStringLiteral(")\\s*m\\s*(?:foap|forward\\s+of\\s+the\\s+(?:AP|after\\s+perpendicular))"));
    static const QRegularExpression lcg =
        pattern(QStringLiteral("LCG\\s*[:=]?\\s*(?<n>") + number_pattern() + QStringLiteral(")\\s*m"));
    std::vector<Position> out;
    for (const QRegularExpression* rule : {&foap, &lcg}) {
        QRegularExpressionMatchIterator it = rule->globalMatch(ahead);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const std::optional<double> value = number_value(match.captured(QStringLiteral("n")));
            if (!value) {
                continue;
            }
            const bool seen =
                std::any_of(out.begin(), out.end(), [&](const Position& p) { return p.value == *value; });
            if (!seen) {
                out.push_back(Position{*value, match.captured(QStringLiteral("word")).toLower(),
                                       loosely_written(match.captured(QStringLiteral("n"))),
                                       offset + match.capturedStart(QStringLiteral("n"))});
            }
        }
        if (!out.empty()) {
            break;
        }
    }
    return out;
}

/// Up to 80 characters after `from`, stopping at the end of the line.
QString words_ahead(const QString& text, qsizetype from)
{
    // 160 units hold 80 characters however many are surrogate pairs; the
    // rest of the text is never copied.
    QString ahead = first_characters(text.mid(from, 160), 80);
    const qsizetype line_end = ahead.indexOf(QLatin1Char('\n'));
    return line_end < 0 ? ahead : ahead.left(line_end);
}

/// A weight found, with where its number stands, for putting them in the
/// order of the paper.
struct Found {
    qsizetype at;
    std::vector<Weight> halves;
};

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
                if (head.unknown.isEmpty()) {
                    head.unknown = between.trimmed();
                }
                head.columns.push_back(HeadColumn{Column::unknown, between.trimmed()});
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
void read_table_rows(const QString& text, Taken& taken, QStringList& unused)
{
    const QString bar = QStringLiteral(" | ");
    std::optional<TableHead> table;
    int lead_sign = 0;
    std::vector<GatheredRow> rows;
    QString line_before;
    const auto close = [&] {
        if (table) {
            read_table(*table, lead_sign, rows, taken, unused);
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

/// The weight or the pair of halves of one phrase.
std::vector<Weight> weight_halves(const QString& verb, double tonnes, bool loose_tonnes,
                                  const std::vector<Position>& positions, const QString& evidence, int& shifts,
                                  Taken& taken)
{
    const auto at = [&](std::size_t i) {
        return i < positions.size() ? std::optional<double>(positions[i].value) : std::nullopt;
    };
    // A figure written with a comma or a group space is always checked.
    const std::size_t used = std::min<std::size_t>(positions.size(), verb.startsWith(QLatin1String("shift")) ? 2 : 1);
    bool loose = loose_tonnes;
    for (std::size_t i = 0; i < used; ++i) {
        loose = loose || positions[i].loose;
        taken.numbers.push_back(positions[i].at);
    }
    if (verb.startsWith(QLatin1String("shift"))) {
        // A shift is a pair, from and to. When only one position was written
        // it goes to the half its word names ("to 60 m foap"), else to the
        // first; the missing one is left for the review form.
        const int pair = shifts++;
        std::optional<double> from = at(0);
        std::optional<double> to = at(1);
        if (positions.size() == 1 && positions[0].word == QLatin1String("to")) {
            std::swap(from, to);
        }
        const bool complete = from && to && !loose;
        return {Weight{QStringLiteral("Shifted from"), -tonnes, from, evidence, complete, pair},
                Weight{QStringLiteral("Shifted to"), tonnes, to, evidence, complete, pair}};
    }
    const bool discharge = verb.startsWith(QLatin1String("discharg"));
    return {Weight{discharge ? QStringLiteral("Discharged") : QStringLiteral("Loaded"), discharge ? -tonnes : tonnes,
                   at(0), evidence, !positions.empty() && !loose, -1}};
}

}  // namespace

namespace parts {

void read_table_weights(const QString& text, Taken& taken, QStringList& unused) { read_table_rows(text, taken, unused); }

void read_weights(const QString& text, ParsedQuestion& question, Taken& taken)
{
    const QString tonne_unit = QStringLiteral("\\s*(?:tonnes|tonne|t)") + WORD_END;
    // "Load 200 t ...": the verb first, the tonnes within 40 characters.
    static const QRegularExpression verb_first = pattern(
        QStringLiteral("(?<verb>load(?:s|ed|ing)?|discharg(?:e|es|ed|ing)|shift(?:s|ed)?)[^\\n]{0,40}?(?<n>") +
        number_pattern() + QStringLiteral(")") + tonne_unit);
    // "800 t of cargo is loaded ...": the verb within 40 characters after
    // the unit, with no other tonne figure between.
    static const QRegularExpression noun_first = pattern(
        QStringLiteral("(?<n>") + number_pattern() + QStringLiteral(")") + tonne_unit +
        QStringLiteral("(?:(?![0-9]") + tonne_unit + QStringLiteral(")[^\\n]){0,40}?") + WORD_START +
        QStringLiteral("(?:is|are)\\s+(?<verb>loaded|discharged|shifted)") + WORD_END);

    std::vector<Found> found;
    for (const auto& [at, weight] : taken.table_weights) {
        found.push_back(Found{at, {weight}});
    }
    int shifts = 0;
    std::vector<std::pair<qsizetype, qsizetype>> noun_verbs;
    for (QRegularExpressionMatchIterator it = noun_first.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype at = match.capturedStart(QStringLiteral("n"));
        const std::optional<double> tonnes = number_value(match.captured(QStringLiteral("n")));
        if (!tonnes || taken.in_row(at) || taken.number(at)) {
            continue;
        }
        const qsizetype verb_end = match.capturedEnd(QStringLiteral("verb"));
        taken.items.emplace_back(at, clause_end(text, verb_end));
        noun_verbs.emplace_back(match.capturedStart(QStringLiteral("verb")), verb_end);
        taken.numbers.push_back(at);
        taken.verbs.push_back(verb_end);
        found.push_back(Found{at, weight_halves(match.captured(QStringLiteral("verb")).toLower(), *tonnes,
                                                loosely_written(match.captured(QStringLiteral("n"))),
                                                positions_in(words_ahead(text, verb_end), verb_end),
                                                match.captured(0).trimmed(), shifts, taken)});
    }
    qsizetype from = 0;
    for (QRegularExpressionMatch match = verb_first.match(text, from); match.hasMatch();
         match = verb_first.match(text, from)) {
        const qsizetype verb_start = match.capturedStart(QStringLiteral("verb"));
        const qsizetype at = match.capturedStart(QStringLiteral("n"));
        const std::optional<double> tonnes = number_value(match.captured(QStringLiteral("n")));
        // A verb another phrase has read, or a number already taken: look
        // again after the verb.
        const bool read_already =
            std::any_of(noun_verbs.begin(), noun_verbs.end(),
                        [&](const auto& verb) { return verb.first <= verb_start && verb_start < verb.second; });
        if (read_already || taken.number(at) || taken.in_row(at) || !tonnes) {
            from = match.capturedEnd(QStringLiteral("verb"));
            continue;
        }
        from = match.capturedEnd(0);
        taken.items.emplace_back(verb_start, clause_end(text, from));
        taken.numbers.push_back(at);
        taken.verbs.push_back(match.capturedEnd(QStringLiteral("verb")));
        found.push_back(Found{at, weight_halves(match.captured(QStringLiteral("verb")).toLower(), *tonnes,
                                                loosely_written(match.captured(QStringLiteral("n"))),
                                                positions_in(words_ahead(text, from), from),
                                                match.captured(0).trimmed(), shifts, taken)});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.at < b.at; });
    for (Found& weight : found) {
        for (Weight& half : weight.halves) {
            question.weights.push_back(std::move(half));
        }
    }
}

qsizetype clause_end(const QString& text, qsizetype at)
{
    // A stop before a blank and a capital, or at the end, ends a sentence;
    // "No. 3" does not.
    static const QRegularExpression end(QStringLiteral("[.?!](?=\\s+[\\p{Lu}(]|\\s*$)|\\n\\s*\\n"));
    const QRegularExpressionMatch match = end.match(text, at);
    return match.hasMatch() ? match.capturedStart(0) : text.size();
}

void read_space_brackets(const QString& text, Taken& taken)
{
    static const QRegularExpression bracket = pattern(
        WORD_START +
        QStringLiteral("(?:holds?|tanks?|DB|peak|compartments?|spaces?|hatch(?:es)?|decks?|bunkers?|lockers?|"
                       "stores?|rooms?|'?tween\\s*decks?|[0-9]+)\\s*(?<b>\\([^()\\n]*\\))"));
    // "from No. 3 DB tanks, LCG 62.0 m foap": the figure after a space's
    // name and a comma is the space's.
    static const QRegularExpression after_comma = pattern(
        WORD_START +
        QStringLiteral("(?:holds?|tanks?|DB|peak|compartments?|spaces?|hatch(?:es)?|decks?|bunkers?|lockers?|"
                       "stores?|rooms?)\\s*,\\s*(?<b>(?:LCG|KG|Kg|VCG|TCG|centre\\s+of\\s+gravity)[^\\n0-9]{0,12}") +
        number_pattern() + QStringLiteral(")"));
    for (const QRegularExpression* rule : {&bracket, &after_comma}) {
        for (QRegularExpressionMatchIterator it = rule->globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            taken.items.emplace_back(match.capturedStart(QStringLiteral("b")), match.capturedEnd(QStringLiteral("b")));
        }
    }
}

void read_item_tonnes(const QString& text, Taken& taken)
{
    static const QRegularExpression tonnes_of = pattern(QStringLiteral("(?<n>") + number_pattern() +
                                                        QStringLiteral(")\\s*(?:tonnes|tonne|t)\\s+of") + WORD_END);
    for (QRegularExpressionMatchIterator it = tonnes_of.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype at = match.capturedStart(QStringLiteral("n"));
        if (!taken.in_row(at)) {
            taken.items.emplace_back(at, clause_end(text, match.capturedEnd(0)));
        }
    }
}

/// The ship's own LCG before the operations: the first figure in metres
/// written after "LCG" or "centre of gravity" that is not an item's (in a
/// weight's clause, a table of weights, a bracket after a space's name, or
/// a centre of gravity that is "its" or lies off the centreline, above or
/// below). A bare "... m foap" is a mark, a mast or a tank as often as the
/// ship's centre of gravity, so it is not read as one.
void read_initial_lcg(const QString& text, ParsedQuestion& question, Taken& taken)
{
    static const QRegularExpression named =
        pattern(WORD_START + QStringLiteral("(?<its>(?:its|their)\\s+)?(?:LCG|centre\\s+of\\s+gravity)") + WORD_END +
                QStringLiteral("[^\\n0-9]{0,30}?(?<n>") + number_pattern() + QStringLiteral(")\\s*m") + WORD_END +
                QStringLiteral("(?<off>\\s*(?:to\\s+)?(?:port|starboard|stbd|off|from\\s+the\\s+centre|above|below))?"));
    for (QRegularExpressionMatchIterator it = named.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype at = match.capturedStart(QStringLiteral("n"));
        const std::optional<double> value = number_value(match.captured(QStringLiteral("n")));
        const bool items = match.capturedLength(QStringLiteral("its")) > 0 || match.capturedLength(QStringLiteral("off")) > 0;
        if (items || taken.number(at) || taken.not_ship(at) || taken.not_ship(match.capturedStart(0)) || !value) {
            continue;
        }
        taken.numbers.push_back(at);
        question.fields.push_back(Field{QStringLiteral("lcg_initial_foap_m"), QStringLiteral("Initial LCG"), *value,
                                        QStringLiteral("m foap"), match.captured(0).trimmed(),
                                        !loosely_written(match.captured(QStringLiteral("n")))});
        return;
    }
}

/// A sentence for each figure with a unit (t, tonnes, m, cm, t m, t/cm,
/// degrees, per cent, m3, t/m3) that nothing took, no table row holds and
/// that is not a figure already read (`bound`) said again.
QStringList unused_figures(const QString& text, const Taken& taken, const std::vector<double>& bound)
{
    static const QRegularExpression figures = pattern(
        QStringLiteral("(?<n>") + number_pattern() +
        QStringLiteral(")\\s*(?<u>t\\s*/\\s*cm|t\\s*/\\s*m3|t\\s*/\\s*m\\x{00B3}|t\\s*-?\\s*m|tm|tonnes|tonne|t|m3|m\\x{00B3}|cm|m|"
                       "degrees?|deg|\\x{00B0}|per\\s*cent|%)(?![\\p{L}\\p{N}_])"));
    QStringList out;
    for (QRegularExpressionMatchIterator it = figures.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype at = match.capturedStart(QStringLiteral("n"));
        const std::optional<double> value = number_value(match.captured(QStringLiteral("n")));
        // A figure said again ("Initial LCG 68.40 m foap" under the prose)
        // is the one already read.
        const bool again = value && std::find(bound.begin(), bound.end(), *value) != bound.end();
        if (!value || again || taken.number(at) || taken.in_row(at)) {
            continue;
        }
        // The words before it on its line, up to 40 characters, and the figure.
        const qsizetype line = text.lastIndexOf(QLatin1Char('\n'), at) + 1;
        const qsizetype begin = std::max(line, at - 40);
        QString unit = match.captured(QStringLiteral("u")).simplified();
        unit.remove(QLatin1Char(' '));
        if (unit == QLatin1String("tonnes") || unit == QLatin1String("tonne")) {
            unit = QStringLiteral("t");
        }
        out.push_back(QStringLiteral("A figure of %1 %2 was found and not used: \"%3\".")
                          .arg(QString::fromStdString(stability::shortest(*value)), unit,
                               text.mid(begin, match.capturedEnd(0) - begin).trimmed()));
    }
    return out;
}

}  // namespace parts

}  // namespace app::parser
