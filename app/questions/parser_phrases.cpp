// The question reader's reading by phrase: a figure the ship is to reach
// told from her present one by the words that govern it, the draught of a
// ship at an even keel, what the asked line needs that the form cannot take,
// and the characters a word processor leaves inside a figure unseen.

#include "app/questions/parser_parts.h"

#include <QRegularExpression>

#include <algorithm>

namespace app::parser::parts {

namespace {

const QString NUMBER = QStringLiteral("(") + number_pattern() + QStringLiteral(")");

}  // namespace

/// True when the words that govern the figure make it one the ship is to
/// reach rather than her present condition: "so as to finish at a draught
/// aft of 8.10 m", "a draught not to exceed 8.10 m", "8.10 m is required".
bool governed_as_target(const QString& text, qsizetype start, qsizetype number_end)
{
    static const QRegularExpression before = pattern(as_word(QStringLiteral(
        "to\\s+finish|finish(?:es|ing)?\\s+(?:at|with|on)|required|requires?|so\\s+that\\s+she|so\\s+as\\s+to|"
        "not\\s+(?:to\\s+)?exceed|must\\s+not|maximum|max|permissible|permitted|allowable|limit(?:ed|ing)?|desired|"
        "summer|ballasts?\\s+to|loads?\\s+to|trims?\\s+to|to\\s+be(?!\\s+(?:taken|assumed|used|considered|read))|to\\s+float|to\\s+bring|to\\s+reduce|to\\s+increase|until|target")));
    static const QRegularExpression after = pattern(QStringLiteral(
        "^\\s*(?:m|t)?\\s*(?:is|are|will\\s+be)?\\s*(?:required|not\\s+to\\s+be\\s+exceeded|permitted|allowed|the\\s+most)") +
        WORD_END);
    // The words of its clause before it: back to a full stop that ends a
    // sentence, a semicolon or a line end.
    static const QRegularExpression clause_mark(QStringLiteral("[.;:!?](?=\\s)|\\n"));
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = clause_mark.globalMatch(text.left(start)); it.hasNext();) {
        from = it.next().capturedEnd(0);
    }
    from = std::max(from, start - 80);
    return before.match(text.mid(from, start - from)).hasMatch() || after.match(text.mid(number_end, 40)).hasMatch();
}

/// A ship at an even keel floats at one draught, forward and aft alike:
/// "at an even keel draught of 7.40 m", "a draught of 7.40 m on an even
/// keel". Read only when neither end's draught was.
void read_even_keel(const QString& text, ParsedQuestion& question, Taken& taken, std::vector<qsizetype>& field_at)
{
    if (std::any_of(question.fields.begin(), question.fields.end(), [](const Field& field) {
            return field.key == QLatin1String("draught_fwd_m") || field.key == QLatin1String("draught_aft_m");
        })) {
        return;
    }
    static const QRegularExpression phrasings[] = {
        pattern(QStringLiteral("even\\s+keel\\s+(?:mean\\s+)?draught?\\s*(?:of|=|:|is)?\\s*") + NUMBER),
        pattern(QStringLiteral("draught?\\s*(?:of|=|:|is)?\\s*") + NUMBER +
                QStringLiteral("\\s*m?\\s*,?\\s*(?:on|at)\\s+(?:an\\s+)?even\\s+keel")),
        pattern(QStringLiteral("even\\s+keel\\s+(?:at|of)\\s+") + NUMBER + QStringLiteral("\\s*m") + WORD_END),
    };
    for (const QRegularExpression& phrasing : phrasings) {
        for (QRegularExpressionMatchIterator it = phrasing.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (taken.not_ship(match.capturedStart(1)) || taken.number(match.capturedStart(1)) ||
                governed_as_target(text, match.capturedStart(0), match.capturedEnd(1))) {
                continue;
            }
            const std::optional<double> value = number_value(match.captured(1));
            if (!value) {
                continue;
            }
            const QString evidence = match.captured(0).trimmed();
            const bool confident = !loosely_written(match.captured(1));
            question.fields.push_back(Field{QStringLiteral("draught_fwd_m"), QStringLiteral("Draught forward"), *value,
                                            QStringLiteral("m"), evidence, confident});
            question.fields.push_back(Field{QStringLiteral("draught_aft_m"), QStringLiteral("Draught aft"), *value,
                                            QStringLiteral("m"), evidence, confident});
            taken.numbers.push_back(match.capturedStart(1));
            field_at.push_back(match.capturedStart(1));
            field_at.push_back(match.capturedStart(1));
            return;
        }
    }
}

/// The KG or GM asked after weights whose Kg a table gives: the form holds
/// no Kg of a weight, so the question is named as one it cannot carry.
void read_asked_needs(const QString& text, ParsedQuestion& question, const Taken& taken)
{
    // A weight's Kg in its own words ("400 t of deck cargo at Kg 9.0 m").
    static const QRegularExpression item_kg =
        pattern(WORD_START + QStringLiteral("(?-i:Kg|KG|VCG)\\s*(?:of|=|:|is)?\\s*") + NUMBER);
    question.item_figures = taken.item_columns;
    for (QRegularExpressionMatchIterator it = item_kg.globalMatch(text); it.hasNext();) {
        if (taken.in_item(it.next().capturedStart(0)) && !question.item_figures.contains(QStringLiteral("Kg"))) {
            question.item_figures.push_back(QStringLiteral("Kg"));
        }
    }
    static const QRegularExpression asks = pattern(
        as_word(QStringLiteral("calculate|determine|find|compute|work\\s+out|state|obtain|what\\s+(?:is|are)")) +
        QStringLiteral("[^.?!\\n]{0,60}?") + WORD_START + QStringLiteral("(?-i:GM|KG|G\\s*M|K\\s*G)") + WORD_END);
    if (!asks.match(text).hasMatch()) {
        return;
    }
    for (const QString& column : taken.item_columns) {
        question.not_carried.push_back(QStringLiteral("each weight's %1").arg(column));
    }
    if (!question.not_carried.isEmpty()) {
        question.asked_type = QStringLiteral("P-KG-MOMENTS");
    }
}

namespace {

/// The characters a word processor may leave inside a figure that show as
/// nothing: zero-width spaces and joiners, the word joiner, invisible
/// operators, the soft hyphen and the byte-order mark.
bool hidden_format(char16_t c)
{
    return c == 0x00AD || c == 0x180E || (c >= 0x200B && c <= 0x200D) || (c >= 0x2060 && c <= 0x2064) ||
           c == 0xFEFF;
}

bool combining(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

}  // namespace

/// The text with every hidden character dropped, and every combining mark
/// inside or beside a digit run; each figure that held one is added to
/// `touched` as it now reads ("1500"), to be checked by the candidate.
QString without_hidden_marks(const QString& text, QStringList& touched)
{
    QString out;
    out.reserve(text.size());
    std::vector<qsizetype> at_digits;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (!hidden_format(c.unicode()) && !combining(c)) {
            out += c;
            ++i;
            continue;
        }
        // A run of such characters, judged by what stands either side.
        qsizetype end = i;
        bool any_combining = false;
        while (end < text.size() && (hidden_format(text.at(end).unicode()) || combining(text.at(end)))) {
            any_combining = any_combining || combining(text.at(end));
            ++end;
        }
        const bool digit_before = !out.isEmpty() && out.back().isDigit();
        const bool digit_after = end < text.size() && text.at(end).isDigit();
        if (digit_before || digit_after) {
            at_digits.push_back(out.size());
        } else if (any_combining) {
            // An accent on a letter is the word's own.
            out += text.mid(i, end - i);
        }
        i = end;
    }
    static const QRegularExpression figure(QStringLiteral("[0-9]+(?:[.,][0-9]+)*"));
    for (const qsizetype at : at_digits) {
        qsizetype begin = at;
        while (begin > 0 && (out.at(begin - 1).isDigit() || out.at(begin - 1) == QLatin1Char('.') ||
                             out.at(begin - 1) == QLatin1Char(','))) {
            --begin;
        }
        const QRegularExpressionMatch match = figure.match(out, begin);
        if (match.hasMatch() && match.capturedStart(0) <= at && !touched.contains(match.captured(0))) {
            touched.push_back(match.captured(0));
        }
    }
    return out;
}

/// Every figure read from words that held a hidden character is marked for
/// checking, and named in a warning with the figure as read.
void mark_hidden(ParsedQuestion& question, const QStringList& touched)
{
    for (const QString& written : touched) {
        const QRegularExpression holds(QStringLiteral("(?<![0-9.,])") + QRegularExpression::escape(written) +
                                       QStringLiteral("(?![0-9])"));
        for (Field& field : question.fields) {
            if (std::holds_alternative<double>(field.value) && field.evidence.contains(holds)) {
                field.confident = false;
            }
        }
        for (Weight& weight : question.weights) {
            if (weight.evidence.contains(holds)) {
                weight.confident = false;
            }
        }
        question.warnings.push_back(
            QStringLiteral("A figure held a character that does not show on the page; it was read as \"%1\". "
                           "Check it against the paper.")
                .arg(written));
    }
}

}  // namespace app::parser::parts
