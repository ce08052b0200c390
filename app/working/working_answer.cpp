// The results the question asks for, found among the lines the working
// states: the script's answer and the tally's figures read them from here.

#include "app/working/working.h"

#include "app/working/working_parts.h"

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
    if (keys == m_asked_keys) {
        return;
    }
    m_asked_keys = keys;
    m_asked_rows.reset();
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
    // The side asked with the figure is said with it ("3.83 deg starboard").
    const bool said = figure.side.isEmpty() || value.contains(figure.side, Qt::CaseInsensitive);
    return said ? value : value + QLatin1Char(' ') + figure.side;
}

}  // namespace app
