// The working's view: the engine's stage record read once, then each
// stage's title, lines, headlines, rail line, units and input cards.

#include "app/working/working.h"

#include "app/working/working_parts.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

using stability::Json;
using working_parts::FIGURE;
using working_parts::HEADLINE_LABELS;
using working_parts::LabelRule;
using working_parts::in_degrees;
using working_parts::RAIL_LABELS;
using working_parts::RailRule;
using working_parts::TERM_TO_READ;
using working_parts::UNICODE;
using working_parts::decimals_of;
using working_parts::match_fragments;
using working_parts::rule_for;
using working_parts::without_signs;

namespace working_parts {

// Compares exactly, case included. A bare figure has an empty unit and so does not count as
// degrees, which is how the angle stages below drop a figure that names no unit.
bool in_degrees(const QString& unit)
{
    return unit == QLatin1String("deg") || unit == QLatin1String("degree") || unit == QLatin1String("degrees");
}

}  // namespace working_parts

namespace {

// Absolute difference, not inclusive, below which two figures count as one whatever their units:
// 4.7982 and 4.798 match (0.0002 apart), 4.799 and 4.798 do not (0.001 apart).
constexpr double SAME_VALUE = 0.0005;

const QRegularExpression& figure_anywhere()
{
    // Built on the first call and shared after that, so the pattern is compiled once and does not
    // depend on the order in which static objects of different source files are initialised.
    static const QRegularExpression re(FIGURE, UNICODE);
    return re;
}

QString text_of(const Json& value)
{
    // The type is tested first because get<std::string>() throws on any other type. A missing key
    // reaches this helper as the callers' null default, so absent and mistyped texts both come out
    // empty.
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

std::optional<double> number_of(const Json& value)
{
    // A numeral held as a string is not parsed; it gives nothing, as a null does.
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double x = value.get<double>();
    return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

// A non-finite number anywhere in the engine's mapping counts as missing.
Json without_non_finite(const Json& value)
{
    // Only floating-point numbers can be NaN or infinite, so integers pass through by the last
    // return. Containers are rebuilt item by item: a bad number becomes null in its place, which
    // keeps the keys and array positions as they were.
    if (value.is_number_float()) {
        return std::isfinite(value.get<double>()) ? value : Json();
    }
    if (value.is_object()) {
        Json copy = Json::object();
        for (const auto& [key, item] : value.items()) {
            copy[key] = without_non_finite(item);
        }
        return copy;
    }
    if (value.is_array()) {
        Json copy = Json::array();
        for (const Json& item : value) {
            copy.push_back(without_non_finite(item));
        }
        return copy;
    }
    return value;
}

// "Set" as the engine means it: present and not empty.
bool is_set(const Json& value)
{
    if (value.is_null()) {
        return false;
    }
    if (value.is_object() || value.is_array() || value.is_string()) {
        // empty() on a JSON string is false even when the string has no characters, since it
        // counts elements and a string is a single value; hence the separate test on the text
        // itself.
        return !value.empty() && !(value.is_string() && value.get<std::string>().empty());
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    // What is left here is a number, and zero counts as set, while a false boolean above does not.
    return true;
}

QStringList texts_of(const Json& value)
{
    QStringList texts;
    if (value.is_array()) {
        for (const Json& item : value) {
            if (item.is_string()) {
                texts << text_of(item);
            }
        }
    }
    return texts;
}

std::vector<LineRec> lines_of(const Json& value)
{
    std::vector<LineRec> lines;
    if (!value.is_array()) {
        return lines;
    }
    // Items that are not objects are skipped and the rest keep their order; a line lacking one of
    // its three texts is kept with that text empty.
    for (const Json& item : value) {
        if (item.is_object()) {
            lines.push_back({text_of(item.value("label", Json())), text_of(item.value("expression", Json())),
                             text_of(item.value("result", Json()))});
        }
    }
    return lines;
}

TableRead read_of(const Json& record)
{
    // The record must be a JSON object, because value() throws on other types; stage_of checks
    // this before it calls.
    TableRead read;
    read.purpose = text_of(record.value("purpose", Json()));
    read.table = text_of(record.value("table", Json()));
    read.water = text_of(record.value("water", Json()));
    read.entered_on = text_of(record.value("entered_on", Json()));
    read.entry_value = record.value("entry_value", Json());
    // value() returns a temporary, and binding it to a const reference keeps it alive to the end
    // of the function.
    const Json& printed = record.value("on_printed_row", Json());
    read.on_printed_row = printed.is_boolean() && printed.get<bool>();
    read.fraction = number_of(record.value("fraction", Json()));
    read.lower_row = record.value("lower_row", Json());
    read.upper_row = record.value("upper_row", Json());
    read.conversion = lines_of(record.value("conversion", Json()));
    const Json& values = record.value("read", Json());
    if (values.is_object()) {
        for (const auto& [key, item] : values.items()) {
            // An item that is not a finite number keeps its key with no figure beside it, so a
            // reading that was recorded but unusable can still be told from one that was not
            // recorded.
            read.read.emplace_back(QString::fromStdString(key), number_of(item));
        }
    }
    read.steps = texts_of(record.value("steps", Json()));
    read.warnings = texts_of(record.value("warnings", Json()));
    return read;
}

StageRec stage_of(const Json& record)
{
    StageRec stage;
    // Without a usable number the stage stays 0, its default. The cast drops any fraction, so 3.0
    // becomes 3.
    if (const auto number = number_of(record.value("stage", Json()))) {
        stage.stage = static_cast<int>(*number);
    }
    stage.key = text_of(record.value("key", Json()));
    stage.title = text_of(record.value("title", Json()));
    stage.formula = text_of(record.value("formula", Json()));
    const Json& extra = record.value("extra", Json());
    stage.extra = extra.is_boolean() && extra.get<bool>();
    const Json& skipped = record.value("skipped", Json());
    stage.skipped = skipped.is_boolean() && skipped.get<bool>();
    stage.lines = lines_of(record.value("lines", Json()));
    const Json& reads = record.value("table_reads", Json());
    if (reads.is_array()) {
        for (const Json& item : reads) {
            if (item.is_object()) {
                stage.table_reads.push_back(read_of(item));
            }
        }
    }
    stage.table = record.value("table", Json());
    // An empty object or array, like null, leaves this false, though stage.table still holds it.
    stage.table_set = is_set(stage.table);
    stage.notes = texts_of(record.value("notes", Json()));
    // The empty object stands in for a missing key only; a results entry that is present but null
    // stays null.
    stage.results = record.value("results", Json::object());
    return stage;
}

}  // namespace

// ---------------------------------------------------------------------------
// The view

Working::Working() : m_result(Json::object()) {}

// The result is cleaned in the initialiser list, before any stage is read from it, so the stage
// records and result() agree on which numbers are missing. The parameters moved from here are
// spent: the body must use m_problem_id, not problem_id.
Working::Working(QString problem_id, Json given, Json result, std::optional<TeachingContent> content)
    : m_problem_id(std::move(problem_id)), m_given(std::move(given)), m_result(without_non_finite(result))
{
    const Json records = m_result.is_object() ? m_result.value("_working", Json::array()) : Json::array();
    if (records.is_array()) {
        for (const Json& record : records) {
            // Entries that are not objects are dropped, so a step number is a position among the
            // kept stages, which may differ from the position in the raw array.
            if (record.is_object()) {
                m_stages.push_back(stage_of(record));
            }
        }
    }
    // Content handed in is used as it stands; otherwise it is looked up from the problem's id and
    // the raw records, not the parsed stages.
    m_content = content ? std::move(*content) : content_for(m_problem_id, records);
    // Adds one entry per stage in the same order, so a single position indexes both m_stages and
    // m_teaching. The match is on the engine's stage number, the first text winning if two share
    // it, and -1 marks none. Indices rather than pointers keep the pairing right when a Working is
    // copied.
    for (const StageRec& record : m_stages) {
        int found = -1;
        for (std::size_t i = 0; i < m_content.STAGES.size(); ++i) {
            if (m_content.STAGES[i].stage == record.stage) {
                found = static_cast<int>(i);
                break;
            }
        }
        m_teaching.push_back(found);
    }
}

const StageRec* Working::stage(int number) const
{
    // Steps count from 1, so step 1 is m_stages[0]. Other numbers give null, and the accessors
    // built on this turn that into an empty answer. The pointer leads into m_stages and must not
    // outlive the Working.
    if (number < 1 || number > count()) {
        return nullptr;
    }
    return &m_stages[static_cast<std::size_t>(number - 1)];
}

const StageText& Working::teaching(int number) const
{
    // A static object, so that a reference can be returned for a step out of range or without
    // teaching text, and callers can read its members without a check.
    static const StageText empty;
    if (number < 1 || number > count()) {
        return empty;
    }
    const int index = m_teaching[static_cast<std::size_t>(number - 1)];
    return index < 0 ? empty : m_content.STAGES[static_cast<std::size_t>(index)];
}

QString Working::title(int number) const
{
    // The teaching title takes precedence; the engine's own title is the fallback, and a step out
    // of range gives an empty string.
    const StageText& text = teaching(number);
    if (!text.title.isEmpty()) {
        return text.title;
    }
    const StageRec* record = stage(number);
    return record ? record->title : QString();
}

bool Working::is_skipped(int number) const
{
    const StageRec* record = stage(number);
    return record != nullptr && record->skipped;
}

// Tries the teaching text, then the stage's first note, then a fixed phrase. It does not test
// whether the stage was skipped, so a caller should ask is_skipped first.
QString Working::skipped_text(int number) const
{
    // The engine's reason may name files and results; it is put into words
    // whether it comes from derived content or from the record itself.
    if (const auto& written = teaching(number).skipped) {
        return humanise(*written);
    }
    const StageRec* record = stage(number);
    if (record && !record->notes.isEmpty()) {
        return humanise(record->notes.first());
    }
    return QString::fromUtf8(NOT_NEEDED);
}

QStringList Working::notes(int number) const
{
    QStringList out;
    if (const StageRec* record = stage(number)) {
        for (const QString& note : record->notes) {
            out << humanise(note);
        }
    }
    return out;
}

std::vector<LineRec> Working::given_lines(int number) const
{
    std::vector<LineRec> out;
    if (const StageRec* record = stage(number)) {
        for (const LineRec& line : record->lines) {
            // A blank expression marks a figure that was stated rather than worked. computed_lines
            // applies the opposite test, so the two lists share no line and together hold all of
            // the stage's lines.
            if (line.expression.trimmed().isEmpty()) {
                out.push_back(line);
            }
        }
    }
    return out;
}

std::vector<LineRec> Working::computed_lines(int number) const
{
    std::vector<LineRec> out;
    if (const StageRec* record = stage(number)) {
        for (const LineRec& line : record->lines) {
            if (!line.expression.trimmed().isEmpty()) {
                out.push_back(line);
            }
        }
    }
    return out;
}

// Chooses the lines that stand for a stage's result, from the most specific rule to the most
// general: the KM case, the headline rule for the stage's key, the rail rule of an angle stage,
// then the last line. An early empty return means the stage has no headline, not that the search
// goes on.
std::vector<LineRec> Working::headlines(int number) const
{
    const StageRec* record = stage(number);
    if (record == nullptr || record->skipped) {
        return {};
    }
    // The KM stage of a question that reads KM again at the final
    // displacement: what it carries forward is that final KM, the one the
    // answer uses, not the initial condition's it read first.
    if (const auto initial = match_fragments(record->lines, {working_parts::KM_INITIAL}); !initial.empty()) {
        // Looks forward only and stops at the first later stage that was worked and has a final KM
        // line; if there is none, the initial KM stands.
        for (int later = number + 1; later <= count(); ++later) {
            if (const StageRec* next = stage(later); next != nullptr && !next->skipped) {
                if (auto final_km = match_fragments(next->lines, {working_parts::KM_FINAL});
                    !final_km.empty()) {
                    return final_km;
                }
            }
        }
        return initial;
    }
    if (const LabelRule* rule = rule_for(HEADLINE_LABELS(), record->key)) {
        // A rule with no fragments says on purpose that this stage has no headline. A rule whose
        // fragments match nothing is different: it falls through to the last line below.
        if (rule->fragments.empty()) {
            return {};
        }
        std::vector<LineRec> found = match_fragments(record->lines, rule->fragments);
        if (!found.empty()) {
            return found;
        }
    } else if (const RailRule* angle = rule_for(RAIL_LABELS(), record->key);
               angle != nullptr && !angle->or_headline && !angle->fragments.empty()) {
        // A stage that finds an angle has that angle for its result, as its
        // rail line says, not the draught or lever worked from it after; an
        // angle stage's headline is in degrees or there is none.
        std::vector<LineRec> found = match_fragments(record->lines, angle->fragments);
        // The upright wording is tried only after the angle's own fragments have failed, so a
        // stage that states an angle is not taken for an upright one.
        if (found.empty() && angle->upright != nullptr) {
            found = match_fragments(record->lines, {angle->upright});
            // Upright, she has no angle: what the stage worked out in its
            // place, or nothing (never the GM that says she is upright).
            if (!found.empty()) {
                return working_parts::match_every(record->lines, angle->upright_figures);
            }
        }
        if (!found.empty()) {
            if (finds_angle(number) && !in_degrees(show_result(found.front()).unit)) {
                return {};
            }
            return {found.front()};
        }
        // An angle stage with no matching line ends here. Going on to the last line could present
        // a lever or a draught as the stage's angle.
        if (finds_angle(number)) {
            return {};
        }
    }
    // The general case: the last line with a working, since a stage usually ends on its result, or
    // the last line of any kind where nothing was worked.
    std::optional<LineRec> last;
    if (const std::vector<LineRec> computed = computed_lines(number); !computed.empty()) {
        last = computed.back();
    } else if (!record->lines.empty()) {
        last = record->lines.back();
    }
    // The degrees test is needed again because an angle stage can reach this point too, for
    // instance when its headline rule matched nothing.
    if (!last || (finds_angle(number) && !in_degrees(show_result(*last).unit))) {
        return {};
    }
    // A bare figure (a tangent worked last) names nothing: the list the
    // stage states, when it states one, else no headline.
    if (const ShownResult shown = show_result(*last); shown.figure && shown.unit.isEmpty() && shown.meaning.isEmpty()) {
        const std::vector<LineRec> list = match_fragments(record->lines, {working_parts::STATED_LIST});
        return list.empty() ? std::vector<LineRec>{} : list;
    }
    return {*last};
}

bool Working::finds_angle(int number) const
{
    const StageRec* record = stage(number);
    if (record == nullptr) {
        return false;
    }
    // Decided by the stage's key alone, exactly as written, whether or not the stage was skipped.
    // Adding a key here makes headlines and rail_lines withhold that stage's results when they are
    // not in degrees.
    static const std::vector<QString> keys = {QStringLiteral("list"),  QStringLiteral("answer"),
                                              QStringLiteral("maximum"), QStringLiteral("loll"),
                                              QStringLiteral("heel"),  QStringLiteral("roll"),
                                              QStringLiteral("phi0")};
    return std::find(keys.begin(), keys.end(), record->key) != keys.end();
}

std::vector<LineRec> Working::rail_lines(int number) const
{
    const StageRec* record = stage(number);
    if (record == nullptr || record->skipped) {
        return {};
    }
    std::vector<LineRec> found;
    // The steps run in a fixed order: match the rule's fragments, fall back to the headlines if
    // allowed, cut to one line, then test for degrees. The cut comes before the test, so the line
    // tested is the one that will be shown.
    const RailRule* rule = rule_for(RAIL_LABELS(), record->key);
    if (rule != nullptr) {
        found = match_fragments(record->lines, rule->fragments);
    }
    // Failing its fragments, the stage's headlines; nothing else stands in
    // for them, so a stage without one says nothing rather than show a
    // figure under the wrong name.
    if ((rule == nullptr || rule->or_headline) && found.empty()) {
        // headlines reads the rail rules itself but does not call rail_lines, so this fallback
        // cannot loop. Keep it that way round.
        found = headlines(number);
    }
    // Several lines survive only under a rule marked `every`; a stage without a rule is cut to its
    // first line as well.
    if (found.size() > 1 && (rule == nullptr || !rule->every)) {
        found.resize(1);
    }
    // A stage that finds an angle shows nothing else.
    if (!found.empty() && finds_angle(number) && !in_degrees(show_result(found.front()).unit)) {
        found.clear();
    }
    return found;
}

QString Working::rail_summary(int number) const
{
    const StageRec* record = stage(number);
    if (record == nullptr) {
        return QString();
    }
    if (record->skipped) {
        // Goes straight to the engine's first note, unlike skipped_text, which prefers the
        // teaching text.
        return record->notes.isEmpty() ? QStringLiteral("Not needed here") : humanise(record->notes.first());
    }
    const std::vector<TallyFigure> figures = rail_figures(number);
    const auto said = [this](const TallyFigure& figure) {
        // An angle is named by its figure in degrees, whatever the engine
        // wrote after it (the critical mark, "either side") or however it
        // shortened the unit, and by the side asked with it.
        const ShownResult shown = show_result(figure.line);
        if (shown.figure && in_degrees(shown.unit)) {
            QString text = *shown.figure + QStringLiteral(" degrees");
            if (!figure.side.isEmpty()) {
                // Keeps the wording of the engine's line. With a figure of 2.5 and the side
                // "port", a result holding "to port" gives "2.5 degrees to port"; otherwise it
                // gives "2.5 degrees port".
                const bool to = figure.line.result.contains(QStringLiteral("to ") + figure.side, Qt::CaseInsensitive);
                text += (to ? QStringLiteral(" to ") : QStringLiteral(" ")) + figure.side;
            }
            return text;
        }
        // An asked figure as the tally shows it.
        if (!figure.figure.isEmpty()) {
            return figure_value(figure);
        }
        // Of a result rounded on the spot ("4.79782 -> 4.798 m") the figure
        // carried forward; of a line whose working is its figure, the working.
        QString text = figure.line.result.trimmed().isEmpty() ? expression_text(figure.line)
                                                              : as_asked(figure.line, result_text(figure.line));
        // The last arrow is used, and it is cut only when a figure opens both sides: "4.79782 ->
        // 4.798 m" becomes "4.798 m", while an arrow between words is left alone. The 2 is the
        // length of the arrow.
        const qsizetype arrow = text.lastIndexOf(QStringLiteral("->"));
        if (arrow >= 0 && leading_number(text) && leading_number(text.mid(arrow + 2))) {
            text = text.mid(arrow + 2).trimmed();
        }
        return text;
    };
    // A lone figure goes unnamed only when the rail rule or headline supplied a line. If the stage
    // has nothing but an asked figure, it falls to the loop below and is given its name.
    if (figures.size() == 1 && !rail_lines(number).empty()) {
        return said(figures.front());
    }
    QStringList parts;
    for (const TallyFigure& figure : figures) {
        parts << label_subject(label_text(figure.line)) + QLatin1Char(' ') + said(figure);
    }
    return parts.join(QStringLiteral("; "));
}

const std::vector<Working::UnitEntry>& Working::unit_index() const
{
    // Built on first use in one pass over all the stages. m_units is the guard for both caches, so
    // the two must be filled together: carried_for reads m_carried on the strength of this test.
    if (!m_units) {
        std::vector<UnitEntry> entries;
        // "5.46546 -> 5.465 m" and "+0.7028 m -> +0.703 m": the engine's own
        // shorter printing of the value it wrote out longer, the one figure
        // the window may show in its place.
        static const QRegularExpression carried(QStringLiteral("(") + FIGURE +
                                                    QStringLiteral(R"()((?:\s+[A-Za-z]+){0,2})\s*->\s*()") + FIGURE +
                                                    QStringLiteral(")"),
                                                UNICODE);
        std::vector<Carried> pairs;
        for (const StageRec& record : m_stages) {
            for (const LineRec& line : record.lines) {
                auto it = carried.globalMatch(line.result);
                while (it.hasNext()) {
                    const auto m = it.next();
                    const QString longer = without_signs(m.captured(1));
                    const QString shorter = without_signs(m.captured(3));
                    // Accepts a pair only when the right side is a true shortening to at most
                    // three decimals: "5.46546 -> 5.465" passes (5 against 3), "5.46 -> 5.465"
                    // does not. The unit is read from the start of the match, so words before the
                    // pair play no part.
                    if (decimals_of(shorter) <= 3 && decimals_of(longer) > decimals_of(shorter)) {
                        pairs.push_back({longer, shorter, split_result(line.result.mid(m.capturedStart())).unit});
                    }
                }
                const SplitResult split = split_result(line.result);
                // A figure without a unit is left out, so it cannot hide the unit that another
                // line gives for the same value.
                if (!split.figure || split.unit.isEmpty()) {
                    continue;
                }
                if (const auto value = as_float(*split.figure)) {
                    entries.push_back({*value, split.unit, *split.figure});
                }
            }
        }
        m_units = std::move(entries);
        m_carried = std::move(pairs);
    }
    return *m_units;
}

const Working::Carried* Working::carried_for(const QString& value) const
{
    // Called for its side effect: it fills m_carried, which is dereferenced just below and is
    // empty before the first call.
    unit_index();
    const QString written = without_signs(value.trimmed());
    for (const Carried& pair : *m_carried) {
        // Compares the digits as text, not as numbers, so "5.4655" does not match "5.46550". Signs
        // are removed from both sides, and the first pair found wins.
        if (pair.longer == written) {
            return &pair;
        }
    }
    return nullptr;
}

QString Working::unit_for(const QString& value) const
{
    const auto x = as_float(value);
    if (!x) {
        return QString();
    }
    // The exact text match is tried before the tolerance search, which can meet another quantity
    // of nearly the same value.
    if (const Carried* pair = carried_for(value)) {
        return pair->unit;
    }
    for (const UnitEntry& entry : unit_index()) {
        // The first entry in stage order wins. Where two quantities share a value in different
        // units, the earlier line decides, so pass the unit to show() when it is known.
        if (std::abs(entry.value - *x) < SAME_VALUE) {
            return entry.unit;
        }
    }
    return QString();
}

std::optional<QString> Working::short_form(const QString& value) const
{
    if (const Carried* pair = carried_for(value)) {
        return pair->shorter;
    }
    return std::nullopt;
}

Shown Working::show(const QString& value, const std::optional<QString>& unit) const
{
    // A unit that is given but empty is respected and stops the lookup; only an absent one is
    // searched for.
    const QString u = unit ? *unit : unit_for(value);
    return {tidy_number(value, u, false, short_form(value)), tidy_unit(u)};
}

ShownResult Working::show_result(const LineRec& line) const
{
    const SplitResult split = split_result(line.result);
    const QString meaning = humanise(tidy_note(split.meaning));
    // Without a figure the whole result is treated as words.
    if (!split.figure) {
        return {std::nullopt, QString(), meaning};
    }
    // "0.3947 m, the same", "0.440 m: complies": the mark joins the unit to
    // its meaning, and what follows it is meaning, not unit.
    QString unit = tidy_unit(split.unit);
    QString said = meaning;
    static const QRegularExpression joint(QStringLiteral(R"([,;:])"));
    // If the split gives the unit "m, the" and the meaning "same", the comma is found at 1: "m"
    // stays as the unit and "the" is put back in front, giving "the same".
    if (const qsizetype at = unit.indexOf(joint); at >= 0) {
        const QString after = humanise(tidy_note(unit.mid(at + 1)));
        said = (after + QLatin1Char(' ') + meaning).trimmed();
        unit = unit.left(at).trimmed();
    }
    return {tidy_number(split.figure, split.unit, false, short_form(*split.figure)), unit, said};
}

// Rewrites the figures inside a text and leaves the words between them in place. With
// operator_signs set the text is a substitution, where signs may be operators and decimals are
// kept; without it the text is a result, where the unit and the shorter form are looked up for
// each figure.
QString Working::tidy_figures(const QString& text, bool operator_signs) const
{
    struct Figure {
        qsizetype start;
        qsizetype end;
        QString written;
        QString shown;
    };
    std::vector<Figure> figures;
    auto it = figure_anywhere().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString before = text.left(m.capturedStart());
        bool keep_sign = false;
        if (operator_signs) {
            // A signed figure straight after an operand is the operator itself.
            QString lead = before;
            while (!lead.isEmpty() && lead.back().isSpace()) {
                lead.chop(1);
            }
            // In "4.2 +0.3" the text before the sign ends in a digit, so the plus is the operator
            // and stays. In "4.2 x +0.3" it ends in x, so the plus is only a sign and may go. At
            // the start of the text there is no operand, so it may go there too.
            keep_sign = !lead.isEmpty() && !QStringLiteral("+-x/*").contains(lead.back());
        }
        const QString figure = m.captured();
        // Inside a substitution a figure keeps every decimal the engine
        // printed, so that the line multiplies out as written; only results
        // are shown at the figure carried forward.
        const QString shown = operator_signs ? tidy_number(figure, QString(), keep_sign).value_or(figure)
                                             : tidy_number(figure, unit_for(figure), keep_sign, short_form(figure))
                                                   .value_or(figure);
        figures.push_back({m.capturedStart(), m.capturedEnd(), figure, shown});
    }
    if (!operator_signs) {
        // A remark that shows a figure beside its rounding ("5.4655 -> 5.465 m",
        // "4.6615 m (the table gives 4.662 m)") would read the same on both
        // sides once tidied: the longer figure then keeps its digits.
        for (std::size_t i = 0; i < figures.size(); ++i) {
            Figure& f = figures[i];
            const QString shown = without_signs(f.shown);
            // Figures that tidying left alone, apart from the sign, have no digits to give back.
            if (shown == without_signs(f.written)) {
                continue;
            }
            for (std::size_t j = i + 1; j < figures.size(); ++j) {
                if (without_signs(figures[j].shown) == shown) {
                    // Tidied again without a unit or a shorter form, so the digits stay: if both
                    // sides of "5.4655 -> 5.465 m" would show 5.465, the left one returns to
                    // 5.4655. Only later figures are compared, so the last of the equal ones keeps
                    // the short form.
                    f.shown = tidy_number(f.written, QString()).value_or(f.written);
                    break;
                }
            }
        }
    }
    // Copies the original text between matches, using positions in that text. Editing it in place
    // would shift the later positions whenever a shown figure differs in length.
    QString out;
    qsizetype last = 0;
    for (const Figure& f : figures) {
        out += text.mid(last, f.start - last) + f.shown;
        last = f.end;
    }
    out += text.mid(last);
    return humanise(tidy_unit(out));
}

QString Working::result_text(const LineRec& line) const { return tidy_figures(line.result.trimmed(), false); }

QString Working::label_text(const LineRec& line) const { return humanise(line.label).trimmed(); }

QString Working::expression_text(const LineRec& line) const
{
    return tidy_figures(line.expression.trimmed(), true);
}

// Tries the sources in turn: results of earlier stages, then the table readings, then a general
// phrase. A value that holds no figure is put down to the question.
QString Working::provenance(const QString& term, const QString& value, int before_stage) const
{
    const auto x = as_float(value);
    if (!x) {
        return QStringLiteral("from the question");
    }
    for (const StageRec& record : m_stages) {
        // Stops at the first stage that is not earlier, so it relies on the stages standing in
        // ascending engine order. The current stage is excluded, or a line could be named as the
        // source of its own input.
        if (record.stage >= before_stage) {
            break;
        }
        for (const LineRec& line : record.lines) {
            // Takes the leading figure of the result, so "4.79782 -> 4.798 m" still answers for an
            // input of 4.798: they differ by 0.00018, inside the tolerance. Units are not
            // compared, and the earliest stage that matches gets the credit.
            const auto y = as_float(line.result);
            if (y && std::abs(*y - *x) < SAME_VALUE) {
                return QStringLiteral("from Step %1").arg(record.stage);
            }
        }
    }
    const QString wanted = term.trimmed();
    for (const auto& [name, key] : TERM_TO_READ()) {
        // The term must equal the table's name for it, case included, apart from outer blanks. The
        // first row with that name settles the search, whether or not a reading agrees with the
        // value.
        if (wanted != QLatin1String(name)) {
            continue;
        }
        for (const auto& [number, read] : all_table_reads()) {
            Q_UNUSED(number);
            const auto y = read.read_value(QString::fromLatin1(key));
            if (!y || std::abs(*y - *x) >= SAME_VALUE) {
                continue;
            }
            QString book = humanise(read.table);
            if (book.isEmpty()) {
                book = QStringLiteral("Book A");
            }
            // Keeps the part before the first comma: "Book A, Ship A" becomes "Book A", and the
            // draught, where the reading printed one, is added after it.
            book = book.section(QLatin1Char(','), 0, 0);
            if (const auto draught = read_display(&read, QStringLiteral("draught_m"))) {
                return book + QStringLiteral(", ") + *draught + QStringLiteral(" m");
            }
            return book;
        }
        break;
    }
    return QStringLiteral("from the working");
}

std::vector<InputCard> Working::input_cards(int number, const LineRec& line) const
{
    const QStringList terms = term_names(line.label);
    const QStringList values = operands(line.expression);
    // Terms and values are paired by position alone, so unequal counts give no cards rather than a
    // figure under the wrong name. "GM = KM - KG" with "4.798 - 4.200" gives two cards, KM with
    // 4.798 and KG with 4.200.
    if (terms.isEmpty() || terms.size() != values.size()) {
        return {};
    }
    // Provenance looks only at earlier stages, by their engine numbers.
    const StageRec* record = stage(number);
    // Turns the step position into the engine's stage number, which provenance compares; the two
    // can differ when records were dropped or numbered otherwise.
    const int before = record ? record->stage : number;
    std::vector<InputCard> cards;
    for (qsizetype i = 0; i < terms.size(); ++i) {
        const Shown shown = show(values[i]);
        cards.push_back({humanise(terms[i]), shown.figure, shown.unit, provenance(terms[i], values[i], before)});
    }
    return cards;
}

}  // namespace app
