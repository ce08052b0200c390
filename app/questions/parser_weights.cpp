// The question reader's weights: those loaded, discharged and shifted, from
// the phrases of the question (a table's are read in parser_tables.cpp), the
// ship's own LCG before them, the words of items no ship figure is read
// from, and the figures nothing took.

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

void read_weights(const QString& text, ParsedQuestion& question, Taken& taken)
{
    const QString tonne_unit = QStringLiteral("\\s*(?:tonnes|tonne|t)") + WORD_END;
    // "Load 200 t ...": the verb first, the tonnes within 40 characters.
    static const QRegularExpression verb_first = pattern(
        QStringLiteral("(?<!complet(?:es|ed) )(?<verb>load(?:s|ed|ing)?(?!\\s+(?:port|berth|terminal|line|lines|draught|condition|displacement))|"
                       "discharg(?:e|es|ed|ing)(?!\\s+(?:port|berth|terminal))|shift(?:s|ed)?)[^\\n]{0,40}?(?<n>") +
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
        QStringLiteral(")\\s*(?<u>t\\s*/\\s*cm|t\\s*/\\s*m3|t\\s*/\\s*m\\x{00B3}|t\\s*/\\s*m|t\\s*-?\\s*m|tm|tonnes|tonne|t|"
                       "kN\\s*-?\\s*m|kN|MN|kg|mm|m4|m\\x{2074}|m3|m\\x{00B3}|m2|m\\x{00B2}|cm|metres|meters|m|"
                       "degrees?|deg|\\x{00B0}|per\\s*cent|%|knots|kn|kts)(?![\\p{L}\\p{N}_])"));
    // A figure with no unit that a phrase gives a role: a density.
    static const QRegularExpression densities = pattern(
        WORD_START + QStringLiteral("(?:RD|relative\\s+density|density|SG|specific\\s+gravity)") + WORD_END +
        QStringLiteral("\\s*(?:of|=|:|is)?\\s*(?<n>") + number_pattern() + QStringLiteral(")(?![0-9])"));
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
        // The words before it on its line, up to 40 characters (never
        // starting inside a word), and the figure.
        const qsizetype line = text.lastIndexOf(QLatin1Char('\n'), at) + 1;
        qsizetype begin = std::max(line, at - 40);
        while (begin > line && begin < at && text.at(begin - 1).isLetterOrNumber()) {
            ++begin;
        }
        QString unit = match.captured(QStringLiteral("u")).simplified();
        unit.remove(QLatin1Char(' '));
        if (unit == QLatin1String("tonnes") || unit == QLatin1String("tonne")) {
            unit = QStringLiteral("t");
        }
        out.push_back(QStringLiteral("A figure of %1 %2 was found and not used: \"%3\".")
                          .arg(QString::fromStdString(stability::shortest(*value)), unit,
                               text.mid(begin, match.capturedEnd(0) - begin).trimmed()));
    }
    for (QRegularExpressionMatchIterator it = densities.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype at = match.capturedStart(QStringLiteral("n"));
        const std::optional<double> value = number_value(match.captured(QStringLiteral("n")));
        if (!value || taken.number(at) || taken.in_row(at)) {
            continue;
        }
        const qsizetype line = text.lastIndexOf(QLatin1Char('\n'), at) + 1;
        const qsizetype begin = std::max(line, at - 40);
        out.push_back(QStringLiteral("A relative density of %1 was found and not used: \"%2\".")
                          .arg(QString::fromStdString(stability::shortest(*value)),
                               text.mid(begin, match.capturedEnd(0) - begin).trimmed()));
    }
    return out;
}

}  // namespace parts

}  // namespace app::parser
