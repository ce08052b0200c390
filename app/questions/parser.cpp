#include "app/questions/parser.h"

#include "app/content/problem_types.h"

#include "stability/numfmt.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>

namespace app::parser {

using stability::Json;

namespace {

// The pieces the patterns are written from.
// A number, captured whole; it never starts inside another (see
// number_pattern in the header).
const QString NUMBER = QStringLiteral("(") + number_pattern() + QStringLiteral(")");
// Draugh, an optional t and an optional s.
const QString DRAUGHT = QStringLiteral("draught?s?");
// Nothing of a word (a letter, digit or underscore of any script) to the left
// or to the right.
const QString WORD_START = QStringLiteral("(?<![\\p{L}\\p{N}_])");
const QString WORD_END = QStringLiteral("(?![\\p{L}\\p{N}_])");

QString as_word(const QString& inner) { return WORD_START + QStringLiteral("(?:") + inner + QStringLiteral(")") + WORD_END; }

QRegularExpression pattern(const QString& text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::UseUnicodePropertiesOption);
}

/// The first `count` characters of the text (characters, not UTF-16 units).
QString first_characters(const QString& text, int count)
{
    const QList<uint> points = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                             std::min<qsizetype>(count, points.size()));
}

// ---------------------------------------------------------------------------
// Figures

struct FigurePattern {
    const char* key;
    const char* label;
    const char* unit;
    std::vector<QRegularExpression> phrasings;
};

const std::vector<FigurePattern>& figure_patterns()
{
    const QString to = QStringLiteral("\\s*(?:of|=|:)?\\s*") + NUMBER;
    const QString to_is = QStringLiteral("\\s*(?:of|=|:|is)?\\s*") + NUMBER;
    static const std::vector<FigurePattern> patterns = {
        {"draught_fwd_m",
         "Draught forward",
         "m",
         {pattern(DRAUGHT + QStringLiteral("\\s*(?:forward|fwd|f)") + to),
          pattern(DRAUGHT + QStringLiteral("\\s+(?:of\\s+)?(?-i:F)\\s*[:=]?\\s*") + NUMBER),
          pattern(QStringLiteral("forward\\s+draught?") + to),
          pattern(WORD_START + QStringLiteral("(?-i:F)\\s*[:=]?\\s*") + NUMBER + QStringLiteral("\\s*m") + WORD_END)}},
        {"draught_aft_m",
         "Draught aft",
         "m",
         {pattern(DRAUGHT + QStringLiteral("\\s*(?:aft|a)") + to),
          pattern(QStringLiteral("aft\\s+draught?") + to),
          pattern(WORD_START + QStringLiteral("(?-i:A)\\s*[:=]?\\s*") + NUMBER + QStringLiteral("\\s*m") + WORD_END)}},
        {"lbp_m",
         "Length between perpendiculars",
         "m",
         {pattern(QStringLiteral("(?:LBP|length\\s+between\\s+perpendiculars)") + to_is)}},
        {"water_rd",
         "Relative density of the water",
         "",
         {pattern(QStringLiteral("(?:relative\\s+density|RD|density)\\s*(?:of\\s+)?(?:the\\s+)?(?:dock\\s+)?water") + to_is),
          pattern(QStringLiteral("water\\s+of\\s+(?:RD|relative\\s+density)\\s*") + NUMBER)}},
        // "Kg" is the centre of gravity of an item ("400 t at Kg 6.50 m"), so
        // only "KG" or "kg" is the ship's.
        {"kg_m", "KG", "m", {pattern(WORD_START + QStringLiteral("(?-i:KG|kg)") + to_is)}},
        {"initial_displacement_t",
         "Initial displacement",
         "t",
         // The evidence ends at the t, so "tonnes" gives its first letter.
         {pattern(QStringLiteral("displacement") + to_is + QStringLiteral("\\s*t"))}},
        {"fsm_tm", "Free surface moment", "tm", {pattern(QStringLiteral("free\\s+surface\\s+moments?") + to_is)}},
        // Read after the weights, so as never to take one of theirs.
        {"lcg_initial_foap_m", "Initial LCG", "m foap", {}},
    };
    return patterns;
}

/// Reads each figure; the starts of the numbers it took are added to `taken`.
void read_figures(const QString& text, ParsedQuestion& question, std::vector<qsizetype>& taken)
{
    for (const FigurePattern& figure : figure_patterns()) {
        for (const QRegularExpression& phrasing : figure.phrasings) {
            const QRegularExpressionMatch match = phrasing.match(text);
            if (!match.hasMatch()) {
                continue;
            }
            // The first phrasing found decides, even when its number is no
            // number at all.
            if (const std::optional<double> value = number_value(match.captured(1))) {
                question.fields.push_back(Field{QString::fromLatin1(figure.key), QString::fromLatin1(figure.label),
                                                *value, QString::fromLatin1(figure.unit), match.captured(0).trimmed(),
                                                !loosely_written(match.captured(1))});
                taken.push_back(match.capturedStart(1));
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// The water

struct WaterKind {
    const char* kind;
    QRegularExpression words;
    std::optional<double> rd;
};

const std::vector<WaterKind>& water_kinds()
{
    static const std::vector<WaterKind> kinds = {
        {"salt", pattern(as_word(QStringLiteral("salt\\s+water|SW"))), 1.025},
        {"fresh", pattern(as_word(QStringLiteral("fresh\\s+water|FW"))), 1.0},
        {"dock", pattern(as_word(QStringLiteral("dock\\s+water|DW"))), std::nullopt},
    };
    return kinds;
}

bool has_field(const ParsedQuestion& question, const char* key)
{
    for (const Field& field : question.fields) {
        if (field.key == QLatin1String(key)) {
            return true;
        }
    }
    return false;
}

void read_water(const QString& text, ParsedQuestion& question)
{
    for (const WaterKind& kind : water_kinds()) {
        const QRegularExpressionMatch match = kind.words.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        const QString evidence = match.captured(0).trimmed();
        const bool rd_read = has_field(question, "water_rd");
        question.fields.push_back(Field{QStringLiteral("water"), QStringLiteral("Water"), QString::fromLatin1(kind.kind),
                                        QString(), evidence, true});
        if (kind.rd && !rd_read) {
            question.fields.push_back(Field{QStringLiteral("water_rd"), QStringLiteral("Relative density of the water"),
                                            *kind.rd, QString(), evidence, false});
        }
        return;
    }
}

// ---------------------------------------------------------------------------
// Weights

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

/// Where the figures read so far stand in the question's words, so that no
/// figure is read twice and the leftovers can be named.
struct Taken {
    /// The starts of the numbers a field, a weight or a position took.
    std::vector<qsizetype> numbers;
    /// Where each weight's verb ends.
    std::vector<qsizetype> verbs;
    /// The [start, end) of each table row that gave a weight.
    std::vector<std::pair<qsizetype, qsizetype>> rows;

    bool number(qsizetype at) const { return std::find(numbers.begin(), numbers.end(), at) != numbers.end(); }
    bool in_row(qsizetype at) const
    {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.first <= at && at < row.second; });
    }
};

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

// ---------------------------------------------------------------------------
// The problem guess

struct Hint {
    const char* problem;
    std::vector<QRegularExpression> phrasings;
};

const std::vector<Hint>& hints()
{
    static const std::vector<Hint> table = [] {
        std::vector<Hint> out;
        for (const ProblemType* type : placed(&ProblemType::hint_at)) {
            Hint hint{type->id, {}};
            for (const Phrasing& phrasing : type->hints) {
                const QString text = QString::fromUtf8(phrasing.pattern);
                hint.phrasings.push_back(pattern(phrasing.whole_word ? as_word(text) : text));
            }
            out.push_back(std::move(hint));
        }
        return out;
    }();
    return table;
}

/// The id with the highest score, the earlier on a tie; with it, on a tie,
/// every id that shares the score.
std::optional<QString> guess_problem(const QString& text, QStringList& tied)
{
    std::optional<QString> best;
    int best_score = 0;
    tied.clear();
    for (const Hint& hint : hints()) {
        int score = 0;
        for (const QRegularExpression& phrasing : hint.phrasings) {
            score += phrasing.match(text).hasMatch() ? 1 : 0;
        }
        if (score > best_score) {
            best_score = score;
            best = QString::fromLatin1(hint.problem);
            tied = {*best};
        } else if (score > 0 && score == best_score) {
            tied.push_back(QString::fromLatin1(hint.problem));
        }
    }
    if (tied.size() < 2) {
        tied.clear();
    }
    return best;
}

/// The numbers written in exponent form, each named in a warning and its
/// characters made marks that no pattern reads, so that neither it nor a
/// piece of it ("999" of "9e999") is ever a figure. Where everything else
/// stands does not move.
QString without_exponents(const QString& text, QStringList& warnings)
{
    static const QRegularExpression exponent(
        QStringLiteral("(?<![0-9A-Za-z_.,])[0-9]+(?:[.,][0-9]+)?[eE][+-]?[0-9]+(?![0-9A-Za-z_])"));
    QString out = text;
    for (QRegularExpressionMatchIterator it = exponent.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        warnings.push_back(exponent_warning(match.captured(0)));
        for (qsizetype i = match.capturedStart(0); i < match.capturedEnd(0); ++i) {
            out[i] = QLatin1Char('#');
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Warnings

void add_warnings(ParsedQuestion& question, const QStringList& unused)
{
    if (question.fields.empty()) {
        question.warnings.push_back(QStringLiteral(
            "No figures could be read from this file. Check that it is the question itself and not a cover sheet, "
            "and enter the values by hand if need be."));
    }
    for (std::size_t i = 0; i < question.weights.size(); ++i) {
        const Weight& weight = question.weights[i];
        if (weight.sign_open) {
            question.warnings.push_back(
                QStringLiteral("A row of a table says neither loaded nor discharged: \"%1\". Say which on its row.")
                    .arg(first_characters(weight.evidence, 60)));
        }
        if (weight.lcg_foap_m) {
            continue;
        }
        // A shift that lacks both positions is one weight to the candidate.
        if (weight.shift >= 0 && i > 0 && question.weights[i - 1].shift == weight.shift &&
            !question.weights[i - 1].lcg_foap_m) {
            continue;
        }
        question.warnings.push_back(
            QStringLiteral("A weight of %1 t was found but no position for it: \"%2\". Enter its distance from the "
                           "after perpendicular.")
                .arg(QString::fromStdString(stability::shortest(std::fabs(weight.w_t))),
                     first_characters(weight.evidence, 60)));
    }
    question.warnings += unused;
    bool dock = false;
    for (const Field& field : question.fields) {
        const QString* kind = std::get_if<QString>(&field.value);
        dock = dock || (field.key == QLatin1String("water") && kind && *kind == QLatin1String("dock"));
    }
    if (dock && !has_field(question, "water_rd")) {
        question.warnings.push_back(QStringLiteral(
            "The question says dock water but no relative density was found. Enter it: the arithmetic cannot "
            "proceed without it."));
    }
    question.warnings.push_back(QStringLiteral(
        "Check every figure against the paper before working the problem. These were read by pattern matching, not "
        "understood."));
}

bool finite_number(const Json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

}  // namespace

const QString& number_pattern()
{
    // A digit, or a digit and a decimal mark or a digit-group space, before
    // it would make it the tail of another number.
    static const QString text = QStringLiteral(
        "(?<![0-9])(?<![0-9][.,])(?<![0-9][ \\x{00A0}\\x{2009}\\x{202F}])"
        "(?:[0-9]{1,3}(?:[ \\x{00A0}\\x{2009}\\x{202F},][0-9]{3})+(?![0-9])(?:\\.[0-9]+)?|[0-9]+(?:[.,][0-9]+)?)");
    return text;
}

bool loosely_written(const QString& number)
{
    static const QRegularExpression marks(QStringLiteral("[, \\x{00A0}\\x{2009}\\x{202F}]"));
    return number.contains(marks);
}

std::optional<double> number_value(const QString& number)
{
    static const QRegularExpression group_space(QStringLiteral("[ \\x{00A0}\\x{2009}\\x{202F}]"));
    // A comma before exactly three digits and no fourth separates
    // thousands; any other is a decimal comma.
    static const QRegularExpression thousands(QStringLiteral(",(?=[0-9]{3}(?![0-9]))"));
    QString plain = number;
    plain.remove(group_space);
    plain.remove(thousands);
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString exponent_warning(const QString& written)
{
    return QStringLiteral("A number in exponent form was found: \"%1\". Enter it by hand.").arg(written);
}

QString prepared(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    static const std::pair<char16_t, const char*> ligatures[] = {
        {u'\uFB00', "ff"}, {u'\uFB01', "fi"}, {u'\uFB02', "fl"}, {u'\uFB03', "ffi"},
        {u'\uFB04', "ffl"}, {u'\uFB05', "st"}, {u'\uFB06', "st"},
    };
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const auto& [ligature, letters] : ligatures) {
        out.replace(QChar(ligature), QLatin1String(letters));
    }
    out.replace(blanks, QStringLiteral(" "));
    return out;
}

ParsedQuestion parse(const QString& text, const QString& source)
{
    ParsedQuestion question;
    question.source = source;
    question.text = text;
    QStringList unused;
    const QString words = without_exponents(prepared(text), unused);
    Taken taken;
    read_figures(words, question, taken.numbers);
    read_water(words, question);
    read_weights(words, question, taken, unused);
    read_initial_lcg(words, question, taken);
    unused += unused_tonnes(words, taken);
    question.problem_guess = guess_problem(words, question.tied_guesses);
    add_warnings(question, unused);
    return question;
}

std::vector<FigureName> figure_names()
{
    std::vector<FigureName> names;
    for (const FigurePattern& figure : figure_patterns()) {
        names.push_back(FigureName{QString::fromLatin1(figure.key), QString::fromLatin1(figure.label),
                                   QString::fromLatin1(figure.unit)});
    }
    return names;
}

Json ParsedQuestion::as_given() const
{
    Json given = Json::object();
    for (const Field& field : fields) {
        const std::string key = field.key.toStdString();
        if (const double* number = std::get_if<double>(&field.value)) {
            if (std::isfinite(*number)) {
                given[key] = *number;
            }
        } else {
            given[key] = std::get<QString>(field.value).toStdString();
        }
    }
    if (weights.empty()) {
        return given;
    }
    const auto placed = [](const Weight& weight) {
        return weight.lcg_foap_m && std::isfinite(*weight.lcg_foap_m) && std::isfinite(weight.w_t) &&
               !weight.sign_open;
    };
    Json items = Json::array();
    for (const Weight& weight : weights) {
        if (!placed(weight)) {
            continue;
        }
        if (weight.shift >= 0) {
            const bool other_placed = std::all_of(weights.begin(), weights.end(), [&](const Weight& other) {
                return &other == &weight || other.shift != weight.shift || placed(other);
            });
            if (!other_placed) {
                continue;
            }
        }
        items.push_back(
            Json::object({{"name", weight.name.toStdString()}, {"w_t", weight.w_t}, {"lcg_foap_m", *weight.lcg_foap_m}}));
    }
    given["weights"] = std::move(items);
    return given;
}

Review ParsedQuestion::needs_review() const
{
    Review review;
    for (const Field& field : fields) {
        if (!field.confident) {
            review.fields.push_back(field);
        }
    }
    if (review.fields.empty()) {
        review.warnings = warnings;
    }
    return review;
}

bool is_theory(const QString& text)
{
    static const QRegularExpression calculation = pattern(
        as_word(QStringLiteral("calculate|determine|compute|work out|find the|how much|"
                               "what (?:is|are) the (?:final|new|resulting|angle|draught|list)")));
    static const QRegularExpression figure = pattern(
        NUMBER + QStringLiteral("\\s*(?:m|t|tonne|tonnes|cm|kg|degree|degrees|mm|m2|m3|tm)") + WORD_END);
    static const QRegularExpression theory = pattern(
        as_word(QStringLiteral("state|describe|explain|outline|list|discuss|define|summari[sz]e|with reference to|"
                               "what is meant by|sketch|give reasons|write|comment on|precautions|"
                               "actions?\\s+(?:to|the)")));
    const QString words = prepared(text);
    if (calculation.match(words).hasMatch()) {
        return false;
    }
    int figures = 0;
    for (QRegularExpressionMatchIterator it = figure.globalMatch(words); it.hasNext(); it.next()) {
        ++figures;
    }
    if (figures >= 4) {
        return false;
    }
    if (theory.match(words).hasMatch()) {
        return true;
    }
    return figures < 2;
}

std::optional<QString> suggest_book(const QString& text, std::optional<double> lbp)
{
    static const std::vector<std::pair<QRegularExpression, const char*>> named = {
        {pattern(as_word(QStringLiteral("dududeraz"))), "dududeraz"},
        {pattern(as_word(QStringLiteral("virovodazi"))), "virovodazi"},
        {pattern(WORD_START + QStringLiteral("(?:ship|vessel|book)\\s*") + as_word(QStringLiteral("B"))), "B"},
        {pattern(WORD_START + QStringLiteral("(?:ship|vessel|book)\\s*") + as_word(QStringLiteral("A"))), "A"},
        {pattern(QStringLiteral("OOW\\s+Hydrostatic\\s+Particulars")), "oow"},
    };
    const QString words = prepared(text);
    for (const auto& [words_of_book, key] : named) {
        if (words_of_book.match(words).hasMatch()) {
            return QString::fromLatin1(key);
        }
    }
    if (!lbp || !std::isfinite(*lbp)) {
        return std::nullopt;
    }
    if (std::fabs(*lbp - 185.0) < 6.0) {
        return QStringLiteral("B");
    }
    if (std::fabs(*lbp - 137.5) < 10.0) {
        return QStringLiteral("A");
    }
    return std::nullopt;
}

QString resolve_book(const QString& key, const Json& given, const stability::TableStore& store)
{
    const auto paired = std::find_if(PAIRED_BOOKS.begin(), PAIRED_BOOKS.end(),
                                     [&](const auto& pair) { return key == QLatin1String(pair.first.data()); });
    if (paired == PAIRED_BOOKS.end() || !given.is_object()) {
        return key;
    }
    double sum = 0.0;
    int count = 0;
    for (const char* name : {"draught_fwd_m", "draught_aft_m", "draught_m", "tmd_m"}) {
        const auto found = given.find(name);
        if (found != given.end() && finite_number(*found)) {
            sum += found->get<double>();
            ++count;
        }
    }
    if (count == 0) {
        return key;
    }
    const double mean = sum / count;
    for (const std::string_view sheet : paired->second) {
        try {
            const auto table = store.load(std::string(sheet) + "_hydrostatics");
            const auto [lowest, highest] = table->printed_range("draught_m");
            if (lowest <= mean && mean <= highest) {
                return QString::fromLatin1(sheet.data(), static_cast<int>(sheet.size()));
            }
        } catch (const std::exception&) {
            // A sheet whose table or draught column cannot be read is passed over.
        }
    }
    return key;
}

QString resolve_book(const QString& key, const Json& given)
{
    try {
        return resolve_book(key, given, stability::store());
    } catch (const std::exception&) {
        return key;
    }
}

}  // namespace app::parser
