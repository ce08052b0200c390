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

/// A table of weights being read: where its weight and position stand, and
/// the sign the line over it gives its rows.
struct WeightTable {
    /// Cells joined by " | " (a Word table) or words alone (a PDF's).
    bool cells = false;
    qsizetype weight = -1;
    qsizetype lcg = -1;
    int lead_sign = 0;
};

/// One row read: its tonnes (as written, unsigned), its position and the
/// words left once they are taken out.
struct TableRow {
    std::optional<double> tonnes;
    QString tonnes_text;
    std::optional<double> lcg;
    QString words;
};

/// A PDF's row: the weight and the position are the last two figures of the
/// line, in the header's order; a figure may carry its unit. Nothing when
/// the line does not end in a figure.
std::optional<TableRow> words_row(const QString& line, bool weight_first)
{
    // The last figure is a plain number, so that "1 200 92.5" is 1 200
    // then 92.5; the one before may be written in digit groups.
    static const QString sign = QStringLiteral("[-\\x{2212}]?");
    static const QString plain = QStringLiteral("[0-9]+(?:[.,][0-9]+)?");
    static const QString grouped =
        QStringLiteral("(?:[0-9]{1,3}(?: [0-9]{3})+(?![0-9])(?:\\.[0-9]+)?|[0-9]+(?:[.,][0-9]+)?)");
    static const QString tail = QStringLiteral(")\\s*(?:tonnes|t|m)?\\s*$");
    // The weight may be written in digit groups wherever it stands; the
    // position never is.
    static const QRegularExpression last_plain = pattern(QStringLiteral("(?<![0-9.,])(?<n>") + sign + plain + tail);
    static const QRegularExpression last_grouped =
        pattern(QStringLiteral("(?<![0-9.,])(?<n>") + sign + grouped + tail);
    const QRegularExpression& last = weight_first ? last_plain : last_grouped;
    const QRegularExpression& before = weight_first ? last_grouped : last_plain;
    const QRegularExpressionMatch end = last.match(line);
    if (!end.hasMatch()) {
        return std::nullopt;
    }
    TableRow row;
    const QString head = line.left(end.capturedStart(0));
    const QRegularExpressionMatch other = before.match(head);
    const auto value = [](const QString& written) {
        QString unsigned_text = written;
        unsigned_text.remove(QLatin1Char('-'));
        unsigned_text.remove(QChar(0x2212));
        return number_value(unsigned_text);
    };
    QString weight_text = weight_first ? (other.hasMatch() ? other.captured(QStringLiteral("n")) : QString())
                                       : end.captured(QStringLiteral("n"));
    const QString lcg_text = weight_first ? end.captured(QStringLiteral("n"))
                                          : (other.hasMatch() ? other.captured(QStringLiteral("n")) : QString());
    if (!other.hasMatch()) {
        // One figure alone: it is the row's weight, for the warnings.
        weight_text = end.captured(QStringLiteral("n"));
    } else {
        row.lcg = value(lcg_text);
    }
    row.tonnes = value(weight_text);
    row.tonnes_text = weight_text;
    row.words = other.hasMatch() ? head.left(other.capturedStart(0)).trimmed() : head.trimmed();
    return row;
}

/// A Word table's row: the cells under the weight and position heads.
std::optional<TableRow> cells_row(const QStringList& cells, const WeightTable& table)
{
    static const QRegularExpression figure(number_pattern());
    if (!cells.join(QString()).contains(QRegularExpression(QStringLiteral("[0-9]")))) {
        return std::nullopt;
    }
    // Empty cells at the end of a row may have lost their bars.
    const auto cell = [&](qsizetype i) {
        if (i >= cells.size()) {
            return QString();
        }
        QString text = cells[i];
        if (i + 1 == cells.size() && text.endsWith(QLatin1Char('|'))) {
            text.chop(1);
        }
        return text.trimmed();
    };
    TableRow row;
    const QString weight_cell = cell(table.weight);
    const QRegularExpressionMatch tonnes = figure.match(weight_cell);
    const QRegularExpressionMatch place = figure.match(cell(table.lcg));
    if (tonnes.hasMatch()) {
        row.tonnes = number_value(tonnes.captured(0));
        row.tonnes_text = written_negative(weight_cell, tonnes.capturedStart(0))
                              ? QStringLiteral("-") + tonnes.captured(0)
                              : tonnes.captured(0);
    }
    if (place.hasMatch()) {
        row.lcg = number_value(place.captured(0));
    }
    QStringList words;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i != table.weight && i != table.lcg) {
            words.push_back(cells[i]);
        }
    }
    row.words = words.join(QStringLiteral(" "));
    return row;
}

/// The weights of a table of them: a line whose cells or words name a
/// weight and a position heads it, and each row under it with a number under
/// both gives one, named after its first cell (a PDF's row after its words).
/// Every row is checked; a row with a figure that gives no weight is named
/// in `unused`.
void read_table_weights(const QString& text, Taken& taken, std::vector<Found>& found, QStringList& unused)
{
    static const QRegularExpression weight_head = pattern(as_word(QStringLiteral("weight|tonnes|t")));
    static const QRegularExpression weight_word = pattern(as_word(QStringLiteral("weights?|mass|tonnes")));
    static const QRegularExpression lcg_head = pattern(as_word(QStringLiteral("LCG|foap|from\\s+AP")));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    const QString bar = QStringLiteral(" | ");
    std::optional<WeightTable> table;
    QString line_before;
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
        // A head: cells that name a weight and a position, or a line of
        // words without a figure that names both.
        std::optional<WeightTable> head;
        if (cells) {
            const auto column_of = [&](const QRegularExpression& words, qsizetype other) -> qsizetype {
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    if (i != other && words.match(parts[i]).hasMatch()) {
                        return i;
                    }
                }
                return -1;
            };
            const qsizetype lcg = column_of(lcg_head, -1);
            const qsizetype weight = lcg < 0 ? -1 : column_of(weight_head, lcg);
            if (weight >= 0) {
                head = WeightTable{true, weight, lcg, 0};
            }
        } else if (!line.contains(digit)) {
            const QRegularExpressionMatch weight = weight_word.match(line);
            const QRegularExpressionMatch lcg = lcg_head.match(line);
            if (weight.hasMatch() && lcg.hasMatch()) {
                head = WeightTable{false, weight.capturedStart(0), lcg.capturedStart(0), 0};
            }
        }
        if (head) {
            head->lead_sign = sign_in_words(line_before);
            table = head;
        } else if (table && table->cells != cells) {
            table.reset();
        }
        std::optional<TableRow> row;
        if (!head && table) {
            row = table->cells ? cells_row(parts, *table) : words_row(line, table->weight < table->lcg);
            // A row of words without a figure ends a PDF's table; a Word
            // table's row without one is passed over.
            if (!row && !table->cells) {
                table.reset();
            }
        }
        if (row && row->tonnes && row->lcg) {
            const QString evidence = line.trimmed();
            int sign = sign_in_words(row->words);
            if (row->tonnes_text.startsWith(QLatin1Char('-')) || row->tonnes_text.startsWith(QChar(0x2212))) {
                sign = -1;
            }
            if (sign == 0) {
                sign = table->lead_sign;
            }
            QString name = table->cells ? parts.front() : row->words;
            if (name.isEmpty()) {
                name = QStringLiteral("Weight");
            }
            Weight weight{name, sign < 0 ? -*row->tonnes : *row->tonnes, *row->lcg, evidence, false, -1};
            weight.sign_open = sign == 0;
            found.push_back(Found{start, {weight}});
            taken.rows.emplace_back(start, end);
        } else if (row) {
            // A figure under the heads that gives no weight.
            const QRegularExpressionMatch first = QRegularExpression(number_pattern()).match(line);
            const std::optional<double> figure = row->tonnes ? row->tonnes
                                                 : first.hasMatch() ? number_value(first.captured(0))
                                                                    : std::nullopt;
            if (figure) {
                unused.push_back(QStringLiteral("A figure of %1 t was found and not used: \"%2\".")
                                     .arg(QString::fromStdString(stability::shortest(*figure)), line.trimmed()));
            }
            taken.rows.emplace_back(start, end);
        }
        if (!line.trimmed().isEmpty() && !head && !row) {
            line_before = line;
        }
        start = end + 1;
    }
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

void read_weights(const QString& text, ParsedQuestion& question, Taken& taken, QStringList& unused)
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
    read_table_weights(text, taken, found, unused);
    int shifts = 0;
    std::vector<std::pair<qsizetype, qsizetype>> noun_verbs;
    for (QRegularExpressionMatchIterator it = noun_first.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype at = match.capturedStart(QStringLiteral("n"));
        const std::optional<double> tonnes = number_value(match.captured(QStringLiteral("n")));
        if (!tonnes || taken.in_row(at)) {
            continue;
        }
        const qsizetype verb_end = match.capturedEnd(QStringLiteral("verb"));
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

/// The ship's own LCG before the operations: the first figure in metres
/// written after "LCG" or "centre of gravity" that is not a weight's
/// (within 80 characters after a weight's verb, a weight's position, or in a
/// table of weights). A bare "... m foap" is a mark, a mast or a tank as
/// often as the ship's centre of gravity, so it is not read as one.
void read_initial_lcg(const QString& text, ParsedQuestion& question, Taken& taken)
{
    static const QRegularExpression named =
        pattern(WORD_START + QStringLiteral("(?:LCG|centre\\s+of\\s+gravity)") + WORD_END +
                QStringLiteral("[^\\n0-9]{0,30}?(?<n>") + number_pattern() + QStringLiteral(")\\s*m") + WORD_END);
    for (QRegularExpressionMatchIterator it = named.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype at = match.capturedStart(QStringLiteral("n"));
        const bool after_verb =
            std::any_of(taken.verbs.begin(), taken.verbs.end(), [&](qsizetype verb) { return verb <= at && at - verb <= 80; });
        const std::optional<double> value = number_value(match.captured(QStringLiteral("n")));
        if (after_verb || taken.number(at) || taken.in_row(at) || !value) {
            continue;
        }
        taken.numbers.push_back(at);
        question.fields.push_back(Field{QStringLiteral("lcg_initial_foap_m"), QStringLiteral("Initial LCG"), *value,
                                        QStringLiteral("m foap"), match.captured(0).trimmed(),
                                        !loosely_written(match.captured(QStringLiteral("n")))});
        return;
    }
}

/// A warning for each tonne figure nothing took (a tonne-metre is no tonne
/// figure).
QStringList unused_tonnes(const QString& text, const Taken& taken)
{
    static const QRegularExpression tonnes = pattern(
        QStringLiteral("(?<n>") + number_pattern() + QStringLiteral(")\\s*(?:tonnes|tonne|t)") + WORD_END +
        QStringLiteral("(?!\\s*[-/]?\\s*m") + WORD_END + QStringLiteral(")(?!\\s*/)"));
    QStringList out;
    for (QRegularExpressionMatchIterator it = tonnes.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype at = match.capturedStart(QStringLiteral("n"));
        const std::optional<double> value = number_value(match.captured(QStringLiteral("n")));
        if (!value || taken.number(at) || taken.in_row(at)) {
            continue;
        }
        // The words before it on its line, up to 40 characters, and the figure.
        const qsizetype line = text.lastIndexOf(QLatin1Char('\n'), at) + 1;
        const qsizetype begin = std::max(line, at - 40);
        out.push_back(QStringLiteral("A figure of %1 t was found and not used: \"%2\".")
                          .arg(QString::fromStdString(stability::shortest(*value)),
                               text.mid(begin, match.capturedEnd(0) - begin).trimmed()));
    }
    return out;
}

}  // namespace parts

}  // namespace app::parser
