// The results the question asks for, found among the lines the working
// states: the script's answer and the tally's figures read them from here.

#include "app/working/working.h"

#include "app/working/working_parts.h"

#include "stability/numfmt.h"
#include "stability/tables/table.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace app {

using stability::Json;

namespace {

// A side or a direction ("list_side", "trim_direction") is said with a
// figure, never stated alone.
bool is_side_key(const QString& key)
{
    return key.endsWith(QLatin1String("_side")) || key.endsWith(QLatin1String("_direction"));
}

QString side_stem(const QString& key) { return key.left(key.lastIndexOf(QLatin1Char('_'))); }

bool same_line(const LineRec& a, const LineRec& b)
{
    return a.label == b.label && a.expression == b.expression && a.result == b.result;
}

// The figures a line states: every figure of its result ("P = 328.7 t,
// S = 271.3 t", "0.4867 = 48.67 per cent", "5.0270 -> 5.027 m"), or of its
// working when that is the figure itself ("F 6.657  A 7.857").
QStringList stated_figures(const LineRec& line)
{
    static const QRegularExpression figure(working_parts::FIGURE, working_parts::UNICODE);
    const QString text = line.result.trimmed().isEmpty() ? line.expression : line.result;
    QStringList out;
    auto it = figure.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // A figure inside a name ("No. 2", "shipA") or a power is not one.
        const qsizetype at = m.capturedStart();
        if (at > 0 && (text.at(at - 1).isLetter() || text.at(at - 1) == QLatin1Char('^'))) {
            continue;
        }
        out << m.captured(0);
    }
    return out;
}

// Whether a printed figure is the value at the figure's own precision. A
// whole figure is the value itself, or of a large value its rounding.
bool states(const QString& figure, double value)
{
    const std::optional<double> x = as_float(figure);
    if (!x) {
        return false;
    }
    const int decimals = working_parts::decimals_of(figure);
    if (decimals == 0) {
        return std::abs(*x - value) < 1e-6 || (std::abs(value) >= 100.0 && std::abs(*x - value) <= 0.5);
    }
    return std::abs(*x - value) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

}  // namespace

bool states_first(const LineRec& line, const QString& figure)
{
    if (leading_number(line.result) == figure) {
        return true;
    }
    const qsizetype arrow = line.result.lastIndexOf(QStringLiteral("->"));
    return arrow >= 0 && leading_number(line.result.mid(arrow + 2)) == figure;
}

void Working::set_asked_keys(const QStringList& keys)
{
    std::vector<AskedFigure> asked;
    for (const QString& key : keys) {
        asked.push_back({key, QString(), QString(), std::nullopt});
    }
    set_asked(asked);
}

void Working::set_asked(const std::vector<AskedFigure>& asked)
{
    QStringList keys;
    for (const AskedFigure& figure : asked) {
        keys << figure.key;
    }
    m_asked = asked;
    if (keys == m_asked_keys) {
        return;
    }
    m_asked_keys = keys;
    m_asked_rows.reset();
}

std::optional<QString> Working::asked_figure(const QString& key) const
{
    const auto figure = std::find_if(m_asked.begin(), m_asked.end(),
                                     [&](const AskedFigure& asked) { return asked.key == key; });
    if (figure == m_asked.end() || !figure->decimals || !m_result.is_object()) {
        return std::nullopt;
    }
    const auto found = m_result.find(key.toStdString());
    if (found == m_result.end() || !found->is_number() || found->is_boolean()) {
        return std::nullopt;
    }
    const double value = found->get<double>();
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const int decimals = std::clamp(*figure->decimals, 0, 8);
    // Once, half away from zero, from the full value: never from a figure
    // already printed shorter.
    const double rounded = stability::round_half_up(value, decimals);
    return working_parts::without_signs(QString::fromStdString(stability::fixed(rounded, decimals)));
}

const std::vector<AskedRow>& Working::asked_rows() const
{
    if (m_asked_rows) {
        return *m_asked_rows;
    }
    std::vector<AskedRow> rows;
    const auto value_of = [this](const QString& key) -> const Json* {
        if (!m_result.is_object()) {
            return nullptr;
        }
        const auto found = m_result.find(key.toStdString());
        return found == m_result.end() || found->is_null() ? nullptr : &*found;
    };
    // The worked stages first; the stage that reads the question only when
    // no worked line states the figure. Within them, a line the figure leads
    // before one that states it beside another ("GZ +0.91 m (exact +0.9021)").
    // An angle asked in degrees is stated by a line in degrees where one
    // states it: a list of nil by "List 0.00 degrees", not by the listing
    // moment of 0.0 t m before it.
    const auto first_line = [this](double value,
                                   bool angle) -> std::optional<std::tuple<int, LineRec, QString>> {
        for (const bool reading : {false, true}) {
            for (const bool leading : {true, false}) {
                for (int n = 1; n <= count(); ++n) {
                    const StageRec* record = stage(n);
                    if (record->skipped || (record->key == QLatin1String("read")) != reading) {
                        continue;
                    }
                    for (const LineRec& line : record->lines) {
                        if (angle && !working_parts::in_degrees(show_result(line).unit)) {
                            continue;
                        }
                        for (const QString& figure : stated_figures(line)) {
                            if (states(figure, value) && (!leading || states_first(line, figure))) {
                                return std::make_tuple(n, line, figure);
                            }
                        }
                    }
                }
            }
        }
        return std::nullopt;
    };
    for (const QString& key : m_asked_keys) {
        const Json* value = value_of(key);
        if (is_side_key(key) || value == nullptr || !value->is_number() || value->is_boolean()) {
            continue;
        }
        const bool angle = key.endsWith(QLatin1String("_deg"));
        auto found = angle ? first_line(value->get<double>(), true) : std::nullopt;
        if (!found) {
            found = first_line(value->get<double>(), false);
        }
        if (found) {
            rows.push_back({key, std::get<0>(*found), std::get<1>(*found), std::get<2>(*found), QString(),
                            value->get<double>()});
        }
    }
    // Each side joins the figure whose name holds its own ("heel" of
    // heel_side, heel_deg), else the nearest asked figure before it.
    for (qsizetype i = 0; i < m_asked_keys.size(); ++i) {
        const QString& key = m_asked_keys[i];
        const Json* value = value_of(key);
        if (!is_side_key(key) || value == nullptr || !value->is_string() || value->get<std::string>().empty()) {
            continue;
        }
        const QString side = QString::fromStdString(value->get<std::string>());
        const QString stem = QLatin1Char('_') + side_stem(key) + QLatin1Char('_');
        auto target = std::find_if(rows.begin(), rows.end(), [&](const AskedRow& row) {
            return (QLatin1Char('_') + row.key + QLatin1Char('_')).contains(stem);
        });
        for (qsizetype before = i - 1; target == rows.end() && before >= 0; --before) {
            target = std::find_if(rows.begin(), rows.end(),
                                  [&](const AskedRow& row) { return row.key == m_asked_keys[before]; });
        }
        if (target != rows.end() && target->side.isEmpty()) {
            target->side = side;
        }
    }
    m_asked_rows = std::move(rows);
    return *m_asked_rows;
}

namespace {

// The figure of a line that is the value, the one it leads with first
// ("4.45 degrees to STARBOARD", "5.0270 -> 5.027 m"), else one it states
// beside another ("105.43 cm = 1.054 m"); empty when it states none.
QString value_stated(const LineRec& line, double value)
{
    const QStringList figures = stated_figures(line);
    for (const bool leading : {true, false}) {
        for (const QString& figure : figures) {
            if (states(figure, value) && (!leading || states_first(line, figure))) {
                return figure;
            }
        }
    }
    return QString();
}

// The asked rows that fall on one line, as one tally figure: a figure the
// line states after its first wins (the line is then shown whole), and the
// first side asked of any of them. A line that states an asked result
// again ("List 4.45 degrees" in the stage after the one that first stated
// it) takes the result's side too, known by its value.
TallyFigure merged(const std::vector<AskedRow>& rows, int number, const LineRec& line)
{
    TallyFigure out{line, QString(), QString()};
    for (const AskedRow& row : rows) {
        if (row.step != number || !same_line(row.line, line)) {
            continue;
        }
        if (out.figure.isEmpty() || (states_first(line, out.figure) && !states_first(line, row.figure))) {
            out.figure = row.figure;
        }
        if (out.side.isEmpty()) {
            out.side = row.side;
        }
    }
    for (const AskedRow& row : rows) {
        if (!out.side.isEmpty()) {
            break;
        }
        if (row.side.isEmpty()) {
            continue;
        }
        if (const QString figure = value_stated(line, row.value); !figure.isEmpty()) {
            out.side = row.side;
            if (out.figure.isEmpty()) {
                out.figure = figure;
            }
        }
    }
    return out;
}

}  // namespace

std::vector<TallyFigure> Working::asked_beyond(int number, const std::vector<LineRec>& shown) const
{
    std::vector<TallyFigure> out;
    for (const AskedRow& row : asked_rows()) {
        if (row.step != number) {
            continue;
        }
        const auto same = [&](const LineRec& line) { return same_line(line, row.line); };
        if (std::any_of(shown.begin(), shown.end(), same) ||
            std::any_of(out.begin(), out.end(), [&](const TallyFigure& figure) { return same(figure.line); })) {
            continue;
        }
        out.push_back(merged(asked_rows(), number, row.line));
    }
    return out;
}

std::vector<TallyFigure> Working::tally_figures(int number) const
{
    std::vector<TallyFigure> out;
    const std::vector<LineRec> heads = headlines(number);
    for (const LineRec& line : heads) {
        out.push_back(merged(asked_rows(), number, line));
    }
    for (TallyFigure& figure : asked_beyond(number, heads)) {
        out.push_back(std::move(figure));
    }
    return out;
}

std::vector<TallyFigure> Working::rail_figures(int number) const
{
    std::vector<TallyFigure> out;
    const std::vector<LineRec> named = rail_lines(number);
    for (const LineRec& line : named) {
        out.push_back(merged(asked_rows(), number, line));
    }
    // An asked figure that a named line states already, by its value, is
    // said there once ("Maximum shear force 8.0 t at 20.0 m", not again
    // under the station it was first stated at).
    const auto said_already = [&](const LineRec& line) {
        return std::all_of(asked_rows().begin(), asked_rows().end(), [&](const AskedRow& row) {
            return row.step != number || !same_line(row.line, line) ||
                   std::any_of(named.begin(), named.end(),
                               [&](const LineRec& shown) { return !value_stated(shown, row.value).isEmpty(); });
        });
    };
    for (TallyFigure& figure : asked_beyond(number, named)) {
        if (!said_already(figure.line)) {
            out.push_back(std::move(figure));
        }
    }
    return out;
}

namespace {

// A figure the text shows whole ("0.2915" in "0.2915 m", not in "10.2915").
qsizetype whole_figure_at(const QString& text, const QString& figure)
{
    const QRegularExpression whole(QStringLiteral(R"((?<![\d.])[+-]?)") + QRegularExpression::escape(figure) +
                                   QStringLiteral(R"((?![\d]|\.\d))"));
    const auto m = whole.match(text);
    return m.hasMatch() ? m.capturedStart() : -1;
}

// `asked` in place of `shown` (both without signs) where the text shows it,
// its sign kept.
QString with_asked(QString text, const QString& shown, const QString& asked)
{
    if (asked.isEmpty() || shown == asked) {
        return text;
    }
    const qsizetype at = whole_figure_at(text, shown);
    if (at < 0) {
        return text;
    }
    const qsizetype start = text.indexOf(shown, at);
    return text.replace(start, shown.size(), asked);
}

}  // namespace

std::vector<AnswerRow> Working::answer_rows() const
{
    std::vector<AnswerRow> rows;
    const auto stated_of = [this](const LineRec& line) {
        return line.result.trimmed().isEmpty() ? expression_text(line) : result_text(line);
    };
    if (m_asked_keys.isEmpty()) {
        // What the method itself established: the lines of its last stage
        // that was worked, not an extra stage beyond it (a cross-check, a
        // transfer worked only when wanted) and not a skipped one.
        for (int n = count(); n >= 1; --n) {
            const StageRec* record = stage(n);
            if (record != nullptr && !record->extra && !record->skipped) {
                for (const LineRec& line : record->lines) {
                    rows.push_back({QString(), QString(), label_text(line), stated_of(line), QString(), n, line});
                }
                return rows;
            }
        }
        return rows;
    }
    const std::vector<AskedRow>& lined = asked_rows();
    const auto label_of = [this](const QString& key) {
        const auto asked = std::find_if(m_asked.begin(), m_asked.end(),
                                        [&](const AskedFigure& figure) { return figure.key == key; });
        QString label = asked == m_asked.end() ? QString() : asked->label.trimmed();
        if (label.isEmpty()) {
            label = humanise(key);
            if (!label.isEmpty()) {
                label[0] = label.at(0).toUpper();
            }
        }
        return label;
    };
    const auto labelled = [this](const QString& key) {
        return std::any_of(m_asked.begin(), m_asked.end(), [&](const AskedFigure& figure) {
            return figure.key == key && !figure.label.trimmed().isEmpty();
        });
    };
    const auto unit_of = [this](const QString& key) {
        const auto asked = std::find_if(m_asked.begin(), m_asked.end(),
                                        [&](const AskedFigure& figure) { return figure.key == key; });
        return asked == m_asked.end() ? QString() : tidy_unit(asked->unit);
    };
    for (const QString& key : m_asked_keys) {
        const auto found = m_result.is_object() ? m_result.find(key.toStdString()) : m_result.end();
        if (!m_result.is_object() || found == m_result.end() || found->is_null() || found->is_boolean()) {
            continue;
        }
        if (found->is_string()) {
            const QString text = QString::fromStdString(found->get<std::string>());
            if (text.isEmpty()) {
                continue;
            }
            // A side or direction said with its figure needs no row of its own.
            if (is_side_key(key) && std::any_of(lined.begin(), lined.end(),
                                                [&](const AskedRow& row) { return row.side.compare(text, Qt::CaseInsensitive) == 0; })) {
                continue;
            }
            rows.push_back({key, text, label_of(key), text, QString(), 0, std::nullopt});
            continue;
        }
        if (!found->is_number()) {
            continue;
        }
        const std::optional<QString> asked = asked_figure(key);
        const auto row = std::find_if(lined.begin(), lined.end(), [&](const AskedRow& r) { return r.key == key; });
        if (row == lined.end()) {
            // Worked for the answer and stated by no line: the result itself,
            // under the label the question gives it.
            const QString figure = asked ? *asked : QString::fromStdString(stability::shortest(found->get<double>()));
            const QString signed_figure =
                asked && found->get<double>() < 0.0 && figure.contains(QRegularExpression(QStringLiteral("[1-9]")))
                    ? QLatin1Char('-') + figure
                    : figure;
            rows.push_back({key,
                            figure,
                            label_of(key),
                            (signed_figure + QLatin1Char(' ') + unit_of(key)).trimmed(),
                            QString(),
                            0,
                            std::nullopt});
            continue;
        }
        const QString shown = working_parts::without_signs(
            tidy_number(row->figure, unit_for(row->figure), false, short_form(row->figure)).value_or(row->figure));
        const QString figure = asked.value_or(shown);
        if (!labelled(key)) {
            // Known by its key alone: under the line's own label, the line's
            // whole statement, once for all the asked figures it states.
            const auto same = std::find_if(rows.begin(), rows.end(), [&](const AnswerRow& kept) {
                return kept.line && kept.step == row->step && same_line(*kept.line, row->line);
            });
            if (same == rows.end()) {
                const QString stated = with_asked(stated_of(row->line), shown, figure);
                const QString side = stated.contains(row->side, Qt::CaseInsensitive) ? QString() : row->side;
                rows.push_back({key, figure, label_text(row->line), stated, side, row->step, row->line});
            }
            continue;
        }
        // The line's statement where it leads with the figure and states no
        // other asked figure ("4.45 degrees to starboard", "0.5867 m (a gain
        // of 0.587 m)"); else the figure alone, in the asked unit.
        const bool shares = std::any_of(lined.begin(), lined.end(), [&](const AskedRow& other) {
            return other.key != key && same_line(other.line, row->line);
        });
        QString stated;
        if (states_first(row->line, row->figure) && !shares) {
            stated = with_asked(stated_of(row->line), shown, figure);
        } else {
            const QString unit = unit_of(key).isEmpty() ? show_result(row->line).unit : unit_of(key);
            const bool minus = row->figure.startsWith(QLatin1Char('-')) && found->get<double>() < 0.0;
            stated = ((minus ? QStringLiteral("-") : QString()) + figure + QLatin1Char(' ') + unit).trimmed();
        }
        const QString side = stated.contains(row->side, Qt::CaseInsensitive) ? QString() : row->side;
        rows.push_back({key, figure, label_of(key), stated, side, row->step, row->line});
    }
    return rows;
}

QString Working::as_asked(const LineRec& line, const QString& text) const
{
    const auto printed = split_result(line.result).figure;
    if (!printed) {
        return text;
    }
    for (const AskedRow& row : asked_rows()) {
        const auto asked = asked_figure(row.key);
        if (!asked || working_parts::decimals_of(*printed) <= working_parts::decimals_of(*asked) ||
            !states(*printed, row.value)) {
            continue;
        }
        const QString shown = working_parts::without_signs(
            tidy_number(*printed, unit_for(*printed), false, short_form(*printed)).value_or(*printed));
        return with_asked(text, shown, *asked);
    }
    return text;
}

QString Working::figure_value(const TallyFigure& figure) const
{
    const LineRec& line = figure.line;
    const ShownResult shown = show_result(line);
    // A working that is itself the figure ("F 6.657  A 7.857") is shown as
    // it stands.
    const QString stated = line.result.trimmed().isEmpty() ? expression_text(line) : result_text(line);
    QString value = shown.figure ? (*shown.figure + QLatin1Char(' ') + shown.unit).trimmed() : stated;
    // An asked figure the line states after its first ("133.3 t m at 33.3 m
    // from aft") is shown in the line's whole result; so is a line that says
    // the side asked with it ("4.45 degrees to starboard").
    if ((!figure.figure.isEmpty() && !states_first(line, figure.figure)) ||
        (!figure.side.isEmpty() && stated.contains(figure.side, Qt::CaseInsensitive))) {
        value = stated;
    }
    // The asked figure reads as the answer gives it: the result rounded once
    // at the asked decimals.
    value = as_asked(line, value);
    // The side asked with the figure is said with it ("3.83 deg starboard").
    const bool said = figure.side.isEmpty() || value.contains(figure.side, Qt::CaseInsensitive);
    return said ? value : value + QLatin1Char(' ') + figure.side;
}

}  // namespace app
