#include "app/questions/parser.h"

#include "stability/numfmt.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <exception>

namespace app::parser {

using stability::Json;

namespace {

// The pieces the patterns are written from.
const QString NUMBER = QStringLiteral("([0-9]+(?:[.,][0-9]+)?)");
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

/// A number's value: its digits with every comma removed, read as a decimal
/// number; none when the value would not be finite (a run of hundreds of
/// digits).
std::optional<double> number_value(const QString& digits)
{
    bool ok = false;
    QString plain = digits;
    plain.remove(QLatin1Char(','));
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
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
        {"kg_m", "KG", "m", {pattern(WORD_START + QStringLiteral("KG") + to_is)}},
        {"initial_displacement_t",
         "Initial displacement",
         "t",
         // The evidence ends at the t, so "tonnes" gives its first letter.
         {pattern(QStringLiteral("displacement") + to_is + QStringLiteral("\\s*t"))}},
        {"fsm_tm", "Free surface moment", "tm", {pattern(QStringLiteral("free\\s+surface\\s+moments?") + to_is)}},
    };
    return patterns;
}

void read_figures(const QString& text, ParsedQuestion& question)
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
                                                true});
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
};

/// The positions written in the words after a weight, in order, a value met
/// again not repeated: "50.0 m foap" and "forward of the AP" forms first, and
/// only when there is none of them, "LCG 50.0 m".
std::vector<Position> positions_in(const QString& ahead)
{
    static const QRegularExpression foap = pattern(
        QStringLiteral("(?:(?<word>at|from|to)\\s+)?(?:LCG\\s+)?(?<n>[0-9]+(?:[.,][0-9]+)?)\\s*m\\s*"
                       "(?:foap|forward\\s+of\\s+the\\s+(?:AP|after\\s+perpendicular))"));
    static const QRegularExpression lcg = pattern(QStringLiteral("LCG\\s*[:=]?\\s*(?<n>[0-9]+(?:[.,][0-9]+)?)\\s*m"));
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
                out.push_back(Position{*value, match.captured(QStringLiteral("word")).toLower()});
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
    QString ahead = first_characters(text.mid(from), 80);
    const qsizetype line_end = ahead.indexOf(QLatin1Char('\n'));
    return line_end < 0 ? ahead : ahead.left(line_end);
}

void read_weights(const QString& text, ParsedQuestion& question)
{
    static const QRegularExpression phrase = pattern(
        QStringLiteral("(?<verb>load(?:s|ed|ing)?|discharg(?:e|es|ed|ing)|shift(?:s|ed)?)[^\\n]{0,40}?") +
        QStringLiteral("(?<n>[0-9]+(?:[.,][0-9]+)?)\\s*(?:tonnes|tonne|t") + WORD_END + QStringLiteral(")"));
    int shifts = 0;
    QRegularExpressionMatchIterator it = phrase.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const std::optional<double> tonnes = number_value(match.captured(QStringLiteral("n")));
        if (!tonnes) {
            continue;
        }
        const QString verb = match.captured(QStringLiteral("verb")).toLower();
        const QString evidence = match.captured(0).trimmed();
        const std::vector<Position> positions = positions_in(words_ahead(text, match.capturedEnd(0)));
        const auto at = [&](std::size_t i) {
            return i < positions.size() ? std::optional<double>(positions[i].value) : std::nullopt;
        };
        if (verb.startsWith(QLatin1String("shift"))) {
            // A shift is a pair, from and to. When only one position was
            // written it goes to the half its word names ("to 60 m foap"),
            // else to the first; the missing one is left for the review form.
            const int pair = shifts++;
            std::optional<double> from = at(0);
            std::optional<double> to = at(1);
            if (positions.size() == 1 && positions[0].word == QLatin1String("to")) {
                std::swap(from, to);
            }
            const bool complete = from && to;
            question.weights.push_back(Weight{QStringLiteral("Shifted from"), -*tonnes, from, evidence, complete, pair});
            question.weights.push_back(Weight{QStringLiteral("Shifted to"), *tonnes, to, evidence, complete, pair});
            continue;
        }
        const bool discharge = verb.startsWith(QLatin1String("discharg"));
        question.weights.push_back(Weight{discharge ? QStringLiteral("Discharged") : QStringLiteral("Loaded"),
                                          discharge ? -*tonnes : *tonnes, at(0), evidence, !positions.empty(), -1});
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
    static const std::vector<Hint> table = {
        {"P-TRIM-LCB",
         {pattern(QStringLiteral("final\\s+draughts?")),
          pattern(QStringLiteral("draughts?\\s+(?:forward|F)\\s+and\\s+aft")),
          pattern(QStringLiteral("change\\s+of\\s+trim")), pattern(QStringLiteral("trim"))}},
        {"P-LIST-FSM",
         {pattern(QStringLiteral("angle\\s+of\\s+list")), pattern(as_word(QStringLiteral("list"))),
          pattern(QStringLiteral("heel")), pattern(QStringLiteral("free\\s+surface"))}},
        {"P-DOCK",
         {pattern(QStringLiteral("dry\\s*dock")), pattern(QStringLiteral("critical\\s+instant")),
          pattern(QStringLiteral("keel\\s+blocks"))}},
        {"P-LOLL", {pattern(QStringLiteral("angle\\s+of\\s+loll")), pattern(as_word(QStringLiteral("loll")))}},
        {"P-GZ-CRIT",
         {pattern(QStringLiteral("GZ\\s+curve")), pattern(QStringLiteral("righting\\s+lever")),
          pattern(QStringLiteral("statical\\s+stability"))}},
        {"P-BILGE-MID",
         {pattern(QStringLiteral("bilg")), pattern(QStringLiteral("compartment\\s+(?:is\\s+)?(?:bilged|flooded)"))}},
        {"P-SURVEY", {pattern(QStringLiteral("draught\\s+survey")), pattern(QStringLiteral("draft\\s+survey"))}},
        {"P-INCLINE", {pattern(QStringLiteral("inclining\\s+experiment")), pattern(QStringLiteral("pendulum"))}},
    };
    return table;
}

std::optional<QString> guess_problem(const QString& text)
{
    std::optional<QString> best;
    int best_score = 0;
    for (const Hint& hint : hints()) {
        int score = 0;
        for (const QRegularExpression& phrasing : hint.phrasings) {
            score += phrasing.match(text).hasMatch() ? 1 : 0;
        }
        if (score > best_score) {
            best_score = score;
            best = QString::fromLatin1(hint.problem);
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Warnings

void add_warnings(ParsedQuestion& question)
{
    if (question.fields.empty()) {
        question.warnings.push_back(QStringLiteral(
            "No figures could be read from this file. Check that it is the question itself and not a cover sheet, "
            "and enter the values by hand if need be."));
    }
    for (std::size_t i = 0; i < question.weights.size(); ++i) {
        const Weight& weight = question.weights[i];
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
    const QString words = prepared(text);
    read_figures(words, question);
    read_water(words, question);
    read_weights(words, question);
    question.problem_guess = guess_problem(words);
    add_warnings(question);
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
        return weight.lcg_foap_m && std::isfinite(*weight.lcg_foap_m) && std::isfinite(weight.w_t);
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
