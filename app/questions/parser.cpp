#include "app/questions/parser.h"
#include "app/questions/parser_parts.h"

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

using parts::as_word;
using parts::first_characters;
using parts::pattern;
using parts::governed_as_target;
using parts::mark_hidden;
using parts::read_asked_needs;
using parts::read_even_keel;
using parts::Taken;
using parts::without_hidden_marks;
using parts::WORD_END;
using parts::WORD_START;
using stability::Json;

namespace parts {

QString as_word(const QString& inner) { return WORD_START + QStringLiteral("(?:") + inner + QStringLiteral(")") + WORD_END; }

QRegularExpression pattern(const QString& text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::UseUnicodePropertiesOption);
}

QString first_characters(const QString& text, int count)
{
    const QList<uint> points = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                             std::min<qsizetype>(count, points.size()));
}

}  // namespace parts

namespace {

// The pieces the patterns are written from.
// A number, captured whole; it never starts inside another (see
// number_pattern in the header).
const QString NUMBER = QStringLiteral("(") + number_pattern() + QStringLiteral(")");
// Draugh, an optional t and an optional s.
const QString DRAUGHT = QStringLiteral("draught?s?");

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
         {pattern(QStringLiteral("(?:LBP|length\\s+between\\s+perpendiculars)") + to_is),
          // A box-shaped vessel's length is her length between
          // perpendiculars: "a box-shaped barge 60 m long".
          pattern(WORD_START + QStringLiteral("(?:vessel|barge|pontoon|lighter|ship|hull)\\s+(?:is\\s+)?") + NUMBER +
                  QStringLiteral("\\s*m\\s+long") + WORD_END),
          pattern(WORD_START + QStringLiteral("(?:of\\s+)?length\\s*(?:of|=|:|is)?\\s*") + NUMBER + QStringLiteral("\\s*m") +
                  WORD_END)}},
        {"water_rd",
         "Relative density of the water",
         "",
         {pattern(QStringLiteral("(?:relative\\s+density|RD|density)\\s*(?:of\\s+)?(?:the\\s+)?(?:dock\\s+)?water") + to_is),
          pattern(QStringLiteral("water\\s+of\\s+(?:RD|relative\\s+density)\\s*") + NUMBER),
          // The water named before its density, or by where she lies:
          // "Water RD 1.025", "a dock of relative density 1.012", "harbour
          // water RD 1,010".
          pattern(WORD_START + QStringLiteral("(?:(?:dock|harbour|harbor|river|basin|port|berth)(?:\\s+water)?|water)\\s+(?:of\\s+)?"
                                              "(?:an?\\s+)?(?:RD|relative\\s+density|density)") + to_is)}},
        // "Kg" is the centre of gravity of an item ("400 t at Kg 6.50 m"), so
        // only "KG" or "kg" is the ship's.
        {"kg_m", "KG", "m", {pattern(WORD_START + QStringLiteral("(?-i:KG|kg)") + to_is)}},
        {"initial_displacement_t",
         "Initial displacement",
         "t",
         // The evidence ends at the t, so "tonnes" gives its first letter.
         {pattern(QStringLiteral("displacement") + to_is + QStringLiteral("\\s*t")),
          // "She displaces 15 500 t", "a ship of 12 000 t displacement",
          // "Ship A is at 14 000 t", "she sails at 12 000 t".
          pattern(WORD_START + QStringLiteral("displac(?:es|ing)\\s+") + NUMBER + QStringLiteral("\\s*t")),
          pattern(NUMBER + QStringLiteral("\\s*(?:tonnes|tonne|t)\\s+displacement")),
          // Her state, then "at" her displacement within the clause: "is
          // upright at 14 101 t", "is in dock water of RD 1.015 at 45 917 t",
          // "completes loading at 15 000 t".
          pattern(WORD_START +
                  QStringLiteral("(?:is|are|was|lies|lying|floats|floating|sails|sailing|arrives|departs|completes|"
                                 "upright)(?![\\p{L}\\p{N}_])(?:[^.;\\n]|\\.(?=[0-9])){0,50}?") +
                  WORD_START + QStringLiteral("at\\s+") + NUMBER +
                  QStringLiteral("\\s*t(?=\\s*(?:onnes?)?(?![\\p{L}\\p{N}_]))")),
          pattern(WORD_START + QStringLiteral("(?:vessel|ship|carrier|tanker|barge|ferry|feeder|coaster|freighter|liner|reefer|bulker)\\s+of\\s+") + NUMBER +
                  QStringLiteral("\\s*t(?=\\s*(?:onnes?)?(?![\\p{L}\\p{N}_]))(?!\\s*(?:onnes?\\s+)?(?:deadweight|dwt|gross|grt|net|"
                                 "lightship|light))"))}},
        {"fsm_tm",
         "Free surface moment",
         "tm",
         {pattern(QStringLiteral("free\\s+surface\\s+moments?") + to_is),
          // "The free surface moments of her slack tanks total 1 680 t m":
          // the figure the phrase governs, not the nearest.
          pattern(QStringLiteral("free\\s+surface\\s+moments?") + WORD_END +
                  QStringLiteral("[^.\\n0-9]{0,50}?") + WORD_START +
                  QStringLiteral("(?:total(?:s|ling|led)?|amounts?\\s+to|come\\s+to|(?:is|are)|of|=|:)\\s*") + NUMBER),
          pattern(WORD_START + QStringLiteral("(?-i:FSM)s?\\s*(?:of|=|:|is|total)?\\s*") + NUMBER)}},
        // Read after the weights, so as never to take one of theirs.
        {"lcg_initial_foap_m", "Initial LCG", "m foap", {}},
    };
    return patterns;
}

bool has_field(const ParsedQuestion& question, const char* key);

/// Reads each figure not yet read, from the first of its phrasings found
/// outside the words no ship figure is read from; the starts of the numbers
/// it took are added to `taken`.
void read_figures(const QString& text, ParsedQuestion& question, Taken& taken, std::vector<qsizetype>& field_at)
{
    for (const FigurePattern& figure : figure_patterns()) {
        if (has_field(question, figure.key)) {
            continue;
        }
        for (const QRegularExpression& phrasing : figure.phrasings) {
            std::optional<QRegularExpressionMatch> found;
            for (QRegularExpressionMatchIterator it = phrasing.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                if (!taken.not_ship(match.capturedStart(1)) && !taken.not_ship(match.capturedStart(0)) &&
                    !governed_as_target(text, match.capturedStart(0), match.capturedEnd(1))) {
                    found = match;
                    break;
                }
            }
            if (!found) {
                continue;
            }
            // The first phrasing found decides, even when its number is no
            // number at all.
            if (const std::optional<double> value = number_value(found->captured(1))) {
                question.fields.push_back(Field{QString::fromLatin1(figure.key), QString::fromLatin1(figure.label),
                                                *value, QString::fromLatin1(figure.unit), found->captured(0).trimmed(),
                                                !loosely_written(found->captured(1))});
                taken.numbers.push_back(found->capturedStart(1));
                field_at.push_back(found->capturedStart(1));
            }
            break;
        }
    }
}

/// Drops each field whose number lies in an item's words, which are known
/// only once the weights are read; its number is freed.
void drop_item_figures(ParsedQuestion& question, Taken& taken, std::vector<qsizetype>& field_at)
{
    std::vector<Field> kept;
    std::vector<qsizetype> kept_at;
    for (std::size_t i = 0; i < question.fields.size(); ++i) {
        if (taken.in_item(field_at[i])) {
            std::erase(taken.numbers, field_at[i]);
            continue;
        }
        kept.push_back(std::move(question.fields[i]));
        kept_at.push_back(field_at[i]);
    }
    question.fields = std::move(kept);
    field_at = std::move(kept_at);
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
    // "in", or floating or lying, up to two words before the kind; or the
    // kind followed by its density.
    // `named` is what the kind may be called where its density follows
    // ("a dock of relative density 1.012").
    const auto about = [](const QString& kind, const QString& named) {
        return pattern(WORD_START +
                       QStringLiteral("(?:(?:in|into|floats?|floating|afloat|lying)\\s+(?:[\\p{L}]+\\s+){0,2}?(?<w>") +
                       kind + QStringLiteral(")") + WORD_END + QStringLiteral("|(?<w2>") + named + QStringLiteral(")") +
                       WORD_END + QStringLiteral("\\s*(?:of\\s+)?(?:an?\\s+)?(?:RD|relative\\s+density|density)") +
                       WORD_END + QStringLiteral(")"));
    };
    static const std::vector<WaterKind> kinds = {
        {"salt", about(QStringLiteral("salt\\s+water|SW"), QStringLiteral("salt\\s+water|SW")), 1.025},
        {"fresh", about(QStringLiteral("fresh\\s+water|FW"), QStringLiteral("fresh\\s+water|FW")), 1.0},
        {"dock", about(QStringLiteral("dock\\s+water|DW"), QStringLiteral("dock\\s+water|DW|dock")), std::nullopt},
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

/// The water she floats in, only from words about it ("floats in salt
/// water", "in dock water", "dock water of RD 1.010"), never from an item's
/// or a tank's name ("Fresh water, No. 6 DB"); its evidence is the kind's
/// words.
void read_water(const QString& text, ParsedQuestion& question, const Taken& taken)
{
    for (const WaterKind& kind : water_kinds()) {
        for (QRegularExpressionMatchIterator it = kind.words.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype at = match.capturedStart(QStringLiteral("w")) >= 0 ? match.capturedStart(QStringLiteral("w"))
                                                                               : match.capturedStart(QStringLiteral("w2"));
            if (taken.not_ship(at)) {
                continue;
            }
            const QString evidence = text.mid(at, std::max(match.capturedEnd(QStringLiteral("w")),
                                                           match.capturedEnd(QStringLiteral("w2"))) - at);
            const bool rd_read = has_field(question, "water_rd");
            question.fields.push_back(Field{QStringLiteral("water"), QStringLiteral("Water"),
                                            QString::fromLatin1(kind.kind), QString(), evidence, true});
            if (kind.rd && !rd_read) {
                question.fields.push_back(Field{QStringLiteral("water_rd"),
                                                QStringLiteral("Relative density of the water"), *kind.rd, QString(),
                                                evidence, false});
            }
            return;
        }
    }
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
        return best;
    }
    // A tie is settled by the lines that ask, where one of the tied types
    // alone scores highest there: the type the asked line points to.
    static const QRegularExpression sentence(QStringLiteral("[^.?!\\n]+"));
    static const QRegularExpression asks = pattern(as_word(QStringLiteral(
        "calculate|determine|find|compute|work\\s+out|state|draw|sketch|plot|construct|obtain|using|what|how")));
    QString asked;
    for (QRegularExpressionMatchIterator it = sentence.globalMatch(text); it.hasNext();) {
        const QString words = it.next().captured(0);
        if (asks.match(words).hasMatch()) {
            asked += words + QLatin1Char('\n');
        }
    }
    std::optional<QString> asked_best;
    int asked_score = 0;
    bool unique = false;
    for (const Hint& hint : hints()) {
        if (!tied.contains(QString::fromLatin1(hint.problem))) {
            continue;
        }
        int score = 0;
        for (const QRegularExpression& phrasing : hint.phrasings) {
            score += phrasing.match(asked).hasMatch() ? 1 : 0;
        }
        if (score > asked_score) {
            asked_score = score;
            asked_best = QString::fromLatin1(hint.problem);
            unique = true;
        } else if (score == asked_score && score > 0) {
            unique = false;
        }
    }
    if (asked_best && unique) {
        tied.clear();
        return asked_best;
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
    // A digit run broken by a letter or a quote mark ("0x7", "7'80") is no
    // number the rule knows either: it is named the same way.
    static const QRegularExpression broken(QStringLiteral(
        "(?<![0-9A-Za-z_.,])[0-9]+(?:[.][0-9]+)?(?:['\\x{2019}\\x{2032}`]|[A-DF-Za-df-z]|[^\\p{N}\\s\\p{Z}\\p{P}\\p{Sm}\\p{Sc}"
        "\\p{Latin}])+[0-9]+(?:[.,][0-9]+)?(?![0-9A-Za-z_])"));
    QString out = text;
    for (const QRegularExpression* rule : {&exponent, &broken}) {
        for (QRegularExpressionMatchIterator it = rule->globalMatch(out); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            warnings.push_back(rule == &exponent ? exponent_warning(match.captured(0))
                                                 : unknown_number_warning(match.captured(0)));
            for (qsizetype i = match.capturedStart(0); i < match.capturedEnd(0); ++i) {
                out[i] = QLatin1Char('#');
            }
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
        // Left out of the working until it has one: a figure not used.
        question.warnings.push_back(
            QStringLiteral("A weight of %1 t was found but no position for it: \"%2\". Enter its distance from the "
                           "after perpendicular.")
                .arg(QString::fromStdString(stability::shortest(std::fabs(weight.w_t))),
                     first_characters(weight.evidence, 60)));
        question.not_used.push_back(question.warnings.back());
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
    for (const char16_t point : RAISED_POINTS) {
        plain.replace(QChar(point), QLatin1Char('.'));
    }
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

QString unknown_number_warning(const QString& written)
{
    return QStringLiteral("A number in a form this reader does not know was found: \"%1\". Enter it by hand.")
        .arg(written);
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
    // A raised decimal point between digits, as British papers print one,
    // is a point; it takes the place of one character, so nothing moves.
    for (qsizetype i = 1; i + 1 < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (std::find(std::begin(RAISED_POINTS), std::end(RAISED_POINTS), c) != std::end(RAISED_POINTS) &&
            out.at(i - 1).isDigit() && out.at(i + 1).isDigit()) {
            out[i] = QLatin1Char('.');
        }
    }
    return out;
}

ParsedQuestion parse(const QString& text, const QString& source)
{
    ParsedQuestion question;
    question.source = source;
    question.text = text;
    QStringList unused;
    QStringList hidden;
    const QString words = without_exponents(without_hidden_marks(prepared(text), hidden), unused);
    Taken taken;
    // The tables and the brackets after a space's name first, then the
    // ship's figures outside them, then the weights' phrases, which do not
    // take a figure the ship's took; a ship figure found in a weight's
    // clause is an item's, and is read again outside every item's words.
    parts::read_space_brackets(words, taken);
    parts::read_table_weights(words, taken, unused);
    std::vector<qsizetype> field_at;
    read_figures(words, question, taken, field_at);
    read_even_keel(words, question, taken, field_at);
    parts::read_weights(words, question, taken);
    parts::read_item_tonnes(words, taken);
    drop_item_figures(question, taken, field_at);
    read_figures(words, question, taken, field_at);
    read_even_keel(words, question, taken, field_at);
    read_water(words, question, taken);
    parts::read_initial_lcg(words, question, taken);
    std::vector<double> bound;
    for (const Field& field : question.fields) {
        if (const double* value = std::get_if<double>(&field.value); value && field.key != QLatin1String("water_rd")) {
            bound.push_back(*value);
        }
    }
    for (const Weight& weight : question.weights) {
        bound.push_back(std::fabs(weight.w_t));
        if (weight.lcg_foap_m) {
            bound.push_back(*weight.lcg_foap_m);
        }
    }
    unused += parts::unused_figures(words, taken, bound);
    question.not_used = unused;
    question.problem_guess = guess_problem(words, question.tied_guesses);
    read_asked_needs(words, question, taken);
    mark_hidden(question, hidden);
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
    // Asked to state a figure the working gives, or whether she meets the
    // criteria the working judges: that is worked, not explained.
    static const QRegularExpression computed = pattern(
        as_word(QStringLiteral("state|give|write\\s+down|obtain|find")) +
        QStringLiteral("\\s+(?:(?:the|her|its)\\s+)?(?:(?:final|new|resulting|maximum|minimum|initial|present|"
                       "effective|fluid|corrected)\\s+)?") +
        as_word(QStringLiteral("trim|draughts?|drafts?|GM|KG|list|heel|angle\\s+of\\s+(?:list|loll|heel)|displacement|"
                               "GZ|freeboard|deadweight|air\\s+draught|range\\s+of\\s+stability")) +
        QStringLiteral("|") +
        as_word(QStringLiteral("state\\s+whether\\s+(?:or\\s+not\\s+)?(?:she|the\\s+(?:ship|vessel)|it|this\\s+condition)"
                               "\\s+(?:complies|comply|meets|satisfies|fulfils|fulfills)")));
    const QString words = prepared(text);
    if (calculation.match(words).hasMatch() || computed.match(words).hasMatch()) {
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
