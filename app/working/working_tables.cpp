// The working's tables and sketch labels: the table reads of each stage, the
// hydrostatics grid from the latest one, the table of moments, the lines that
// state what the question gave, and the labels each stage puts on its sketch.

#include "app/working/working.h"

#include "app/working/working_parts.h"

#include <QRegularExpression>

#include <algorithm>

namespace app {

using working_parts::match_fragments;
using working_parts::rule_for;
using working_parts::SKETCH_LABELS;

// Rebuilds what a view needs from the stored stages: table reads, the hydrostatics grid, the table
// of moments, the lines the question gave and the labels on a stage's sketch. The stages are only
// read here and nothing is kept between calls, so each call walks them again. The grid starts from
// the latest table read, while the given lines come from stage 1. A result with no source comes
// back as an empty optional, list, text or map, so callers test for absence. Figures are passed on
// as printed text, not recalculated.
std::vector<TableRead> Working::table_reads(int number) const
{
    const StageRec* record = stage(number);
    return record ? record->table_reads : std::vector<TableRead>{};
}

// Flattens the reads in stage order, then in the order each stage made them, pairing every read
// with the number of its stage.
std::vector<std::pair<int, TableRead>> Working::all_table_reads() const
{
    std::vector<std::pair<int, TableRead>> out;
    for (const StageRec& record : m_stages) {
        for (const TableRead& read : record.table_reads) {
            out.emplace_back(record.stage, read);
        }
    }
    return out;
}

// Walks the stages backwards and steps over those without reads. With stages holding 2, 1 and 0
// reads, it returns the single read of the middle one.
std::optional<TableRead> Working::latest_table_read() const
{
    for (auto record = m_stages.rbegin(); record != m_stages.rend(); ++record) {
        if (!record->table_reads.empty()) {
            return record->table_reads.back();
        }
    }
    return std::nullopt;
}

std::optional<HydrostaticsGrid> Working::hydrostatics_grid() const
{
    // This local copy must outlive the calls below, which are given a pointer into it.
    const std::optional<TableRead> read = latest_table_read();
    if (!read) {
        return std::nullopt;
    }
    HydrostaticsGrid grid;
    grid.draught = read_display(&*read, QStringLiteral("draught_m"));
    grid.table = humanise(read->table);
    grid.water = read->water;
    grid.on_printed_row = read->on_printed_row;
    grid.purpose = read->purpose;
    // A cell is added for every column, even where the read has no step for it, so the grid keeps
    // the order and number of TABLE_COLUMNS.
    for (const TableColumn& column : TABLE_COLUMNS()) {
        grid.cells.push_back({QString::fromUtf8(column.label), read_display(&*read, QString::fromLatin1(column.column)),
                              QString::fromUtf8(column.unit)});
    }
    return grid;
}

namespace {

// Whether the text is one figure, with at most a unit after it ("+800.0 t",
// "50.000 m").
bool one_figure(const QString& text)
{
    const SplitResult split = split_result(text);
    static const QRegularExpression digit(QStringLiteral(R"(\d)"));
    // The digit test catches short sums. In "120 - 8" the split leaves "- 8" as the unit, since
    // only three or more words spill into the meaning, and the 8 in it refuses the text.
    return split.figure && !split.unit.contains(digit) && split.meaning.isEmpty();
}

}  // namespace

std::optional<MomentsTable> Working::moments_table() const
{
    // The first stage marked as holding the table is used; a later one is not looked at.
    const auto record = std::find_if(m_stages.begin(), m_stages.end(), [](const StageRec& s) { return s.table_set; });
    if (record == m_stages.end()) {
        return std::nullopt;
    }
    MomentsTable table;
    table.stage = record->stage;
    for (const LineRec& line : record->lines) {
        // Two leading blanks in the label mark a candidate row, so the label must be tested before
        // it is trimmed.
        if (!line.label.startsWith(QLatin1String("  ")) || line.expression.trimmed().isEmpty()) {
            continue;
        }
        // A row is a weight times its lever, each one figure with at most its
        // unit: an indented check such as "16 x (120 - 8)^3 / 12" is no row.
        const QStringList parts = line.expression.split(QStringLiteral(" x "));
        if (parts.size() != 2 || !one_figure(parts[0]) || !one_figure(parts[1])) {
            continue;
        }
        MomentsRow row;
        row.item = humanise(line.label.trimmed());
        row.weight = tidy_unit(parts[0].trimmed());
        row.lever = tidy_unit(parts[1].trimmed());
        // An opening figure reads as an amount, not a change: "+800.0 t" becomes "800.0 t" on an
        // "initial" row, while other rows keep their plus. A minus stays on any row.
        if (row.item.startsWith(QLatin1String("initial"), Qt::CaseInsensitive) &&
            row.weight.startsWith(QLatin1Char('+'))) {
            row.weight.remove(0, 1);
        }
        row.moment = tidy_unit(line.result.trimmed());
        // The mark follows the sign of the weight, not of the moment, so a negative weight on a
        // negative lever is still marked.
        row.negative = row.weight.startsWith(QLatin1Char('-'));
        table.rows.push_back(row);
    }
    // The totals need a second pass because the first one skips lines that are not indented or
    // have no expression. If a total's label occurs twice, the later line wins.
    for (const LineRec& line : record->lines) {
        const QString label = line.label.trimmed();
        if (label == QLatin1String(working_parts::TOTAL_WEIGHT)) {
            table.total_weight = tidy_unit(line.result);
        } else if (label == QLatin1String(working_parts::TOTAL_MOMENT)) {
            table.total_moment = tidy_unit(line.result);
        }
    }
    // Totals alone do not make a table: without a single row the caller gets nothing.
    if (table.rows.empty()) {
        return std::nullopt;
    }
    return table;
}

std::optional<LineRec> Working::given_line(const QString& fragment) const
{
    // The line is named by the fragment: "Water", not "Weight of water";
    // "Ship", not "Lightship".
    if (const StageRec* record = stage(1)) {
        for (const LineRec& line : record->lines) {
            if (line.label.trimmed().startsWith(fragment, Qt::CaseInsensitive)) {
                return line;
            }
        }
    }
    return std::nullopt;
}

// Joins whichever of the two parts is present. "Ship A, by default" and "Salt water; as given"
// come out as "Ship A, Salt water".
QString Working::ship_and_water() const
{
    QStringList parts;
    if (const auto ship = given_line(QString::fromLatin1(working_parts::GIVEN_SHIP))) {
        // The ship's name, without the reason her book was chosen.
        parts << ship->result.section(QLatin1Char(','), 0, 0).section(QStringLiteral(" ("), 0, 0).trimmed();
    }
    if (const auto water = given_line(QString::fromLatin1(working_parts::GIVEN_WATER))) {
        parts << water->result.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('('), 0, 0).trimmed();
    }
    // A line whose result is blank leaves an empty part, which would otherwise show as a stray
    // comma.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QMap<QString, QString> Working::sketch_labels(int number) const
{
    QMap<QString, QString> labels;
    const StageRec* record = stage(number);
    if (record == nullptr || record->skipped) {
        return labels;
    }
    // Stays empty when the stage has no headline or its first headline has no figure; the branches
    // that use it then add no label.
    QString short_figure;
    const std::vector<LineRec> heads = headlines(number);
    if (!heads.empty()) {
        const ShownResult shown = show_result(heads.front());
        if (shown.figure) {
            short_figure = (*shown.figure + QLatin1Char(' ') + shown.unit).trimmed();
        }
    }
    // Empty text is never inserted, so a key in the map always has something to draw.
    const auto put = [&labels](const char* key, const QString& text) {
        if (!text.isEmpty()) {
            labels.insert(QString::fromLatin1(key), text);
        }
    };
    const auto with_figure = [&](const char* key, const char* prefix) {
        if (!short_figure.isEmpty()) {
            put(key, QString::fromLatin1(prefix) + short_figure);
        }
    };
    const QString& key = record->key;
    if (key == QLatin1String("bg")) {
        with_figure("bg", "BG ");
    } else if (key == QLatin1String("tmd")) {
        with_figure("tmd", "TMD ");
    } else if (key == QLatin1String("lcg")) {
        with_figure("lcg", "LCG ");
    } else if (key == QLatin1String("trim")) {
        with_figure("trim", "Trim ");
    } else if (key == QLatin1String("moments")) {
        put("moment", short_figure);
    } else if (key == QLatin1String("new_draught")) {
        put("entry", short_figure);
    } else if (const working_parts::SketchRule* rule = rule_for(SKETCH_LABELS(), key)) {
        const std::vector<LineRec> found = match_fragments(record->lines, rule->fragments());
        // match_fragments leaves no gap for a fragment without a line, so index i fits both lists
        // only when the sizes agree. If "apportion" had only its "Trim fwd" line, that line would
        // sit at index 0 and be drawn as "Ta ".
        if (found.size() == rule->entries.size()) {
            for (std::size_t i = 0; i < found.size(); ++i) {
                put(rule->entries[i].label, QString::fromLatin1(rule->entries[i].prefix) + result_text(found[i]));
            }
        }
    } else if (key == QLatin1String("read")) {
        // The LBP line is looked up in stage 1, whichever number was asked for.
        const auto lbp = given_line(QString::fromLatin1(working_parts::GIVEN_LBP));
        if (lbp && !lbp->result.trimmed().isEmpty()) {
            put("question", QStringLiteral("LBP ") + result_text(*lbp));
        }
    }
    return labels;
}

}  // namespace app
