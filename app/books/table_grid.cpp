/*
 * Turns a stability table into a read-only grid with headings, units and marks on cells that an
 * erratum touches. The text helpers split a column key into heading and unit and format each value
 * to its recorded decimals. TableModel runs them once, when it is built, and afterwards only hands
 * out the stored texts, alignments and flags through item roles. UnitsHeader and CellDelegate read
 * those roles to measure and paint. TableView ties them together: show_table builds a new model
 * for each table, swaps it in, and then sets the column widths from what the header and the
 * delegate measured.
 */
#include "app/books/table_grid.h"

#include "app/kit/theme.h"
#include "app/working/working.h"

#include "stability/errors.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace app {
namespace {

// Unit suffixes, tried in this order: the first that a key ends with.
constexpr std::array<std::pair<const char*, const char*>, 11> SUFFIXES = {{
    {"_t_per_cm", "t/cm"},
    {"_tm_per_cm", "tm/cm"},
    {"_m4", "m\u2074"},
    {"_m3", "m\u00b3"},
    {"_m2", "m\u00b2"},
    {"_deg", "deg"},
    {"_mm", "mm"},
    {"_percent", "per cent"},
    {"_tm", "tm"},
    {"_m", "m"},
    {"_t", "t"},
}};

// The header's minimum section size, section_width, the cell size hint and show_table share this
// lower bound, so a column with short numbers and a short heading still gets 52 pixels.
constexpr int MIN_COLUMN_W = 52;
constexpr int MAX_COLUMN_W = 220;
// Added after the clamp to MAX_COLUMN_W, so a flagged column can be up to 234 pixels wide.
constexpr int FLAG_EXTRA_W = 14;
constexpr int ROW_H = 26;
constexpr int CELL_PAD = 6;

// Measuring and painting both take their fonts from these functions. A font changed in one place
// only would make the measured widths wrong for the painted text.
QFont heading_font() { return sans(11, QFont::DemiBold); }
QFont unit_font()
{
    QFont font = sans(11);
    font.setItalic(true);
    return font;
}
QFont cell_font() { return sans(13); }
QFont flagged_font() { return sans(13, QFont::DemiBold); }

// The number of decimals the table records for a column, or nothing when it records none. Cell
// formatting and the erratum messages both use it, so a message can quote a value with the same
// decimals as the grid.
std::optional<int> recorded_decimals(const stability::Table& table, const std::string& column)
{
    if (const int* decimals = table.decimals().find(column)) {
        return *decimals;
    }
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------
// Words and texts

const std::vector<ColumnWords>& COLUMN_WORDS()
{
    // Built on the first call and kept for the run. An entry is needed where the suffix rule reads
    // a key badly: "tpc_sw_t_per_cm" would become "Tpc sw", and "tcg_from_cl_m_port_positive" ends
    // in no known suffix, so it would lose its unit.
    static const std::vector<ColumnWords> words = {
        // The suffix rule reads these the same way; they are listed so the
        // words of the printed tables' columns are fixed here.
        {"draught_m", "Draught", "m"},
        {"draught_moulded_m", "Draught moulded", "m"},
        {"displacement_t", "Displacement", "t"},
        {"deadweight_t", "Deadweight", "t"},
        {"cb", "Cb", ""},
        {"cw", "Cw", ""},
        {"kg_m", "Kg", "m"},
        {"kg_of_grain_m", "Kg of grain", "m"},
        {"ullage_m", "Ullage", "m"},
        {"height_from_tank_bottom_m", "Height from tank bottom", "m"},
        {"lever_m", "Lever", "m"},
        {"corresponding_heeling_moment_tm", "Corresponding heeling moment", "tm"},
        {"wind_moment_tm", "Wind moment", "tm"},
        {"angle_of_flooding_deg", "Angle of flooding", "deg"},
        {"freeboard_mm", "Freeboard", "mm"},
        {"fill_percent", "Fill", "per cent"},
        {"capacity_m3", "Capacity", "m\u00b3"},
        {"gross_capacity_m3", "Gross capacity", "m\u00b3"},
        {"net_capacity_m3", "Net capacity", "m\u00b3"},
        {"net_volume_m3", "Net volume", "m\u00b3"},
        {"grain_capacity_m3", "Grain capacity", "m\u00b3"},
        {"grain_volume_m3", "Grain volume", "m\u00b3"},
        {"volume_of_grain_m3", "Volume of grain", "m\u00b3"},
        {"volumetric_heeling_moment_m4", "Volumetric heeling moment", "m\u2074"},
        {"group", "Group", ""},
        {"compartment", "Compartment", ""},
        {"frames", "Frames", ""},
        {"mark", "Mark", ""},
        {"season", "Season", ""},
        {"item", "Item", ""},
        {"value", "Value", ""},
        {"unit", "Unit", ""},
        {"liquid", "Liquid", ""},
        {"tank", "Tank", ""},
        {"number", "Number", ""},
        {"note", "Note", ""},
        {"basis", "Basis", ""},
        {"loading", "Loading", ""},
        {"tween_deck", "Tween deck", ""},
        // Words of their own.
        {"displacement_sw_t", "Displacement SW", "t"},
        {"displacement_fw_t", "Displacement FW", "t"},
        {"tpc_sw_t_per_cm", "TPC SW", "t/cm"},
        {"tpc_fw_t_per_cm", "TPC FW", "t/cm"},
        {"mctc_sw_tm_per_cm", "MCTC SW", "tm/cm"},
        {"mctc_fw_tm_per_cm", "MCTC FW", "tm/cm"},
        {"mctc_tm_per_cm", "MCTC", "tm/cm"},
        {"kmt_m", "KMT", "m"},
        {"km_m", "KM", "m"},
        {"kml_m", "KML", "m"},
        {"kb_m", "KB", "m"},
        {"lcb_foap_m", "LCB foap", "m"},
        {"lcb_from_ap_m", "LCB foap", "m"},
        {"lcb_aft_of_midships_m", "LCB aft of midships", "m"},
        {"lcf_foap_m", "LCF foap", "m"},
        {"lcf_from_ap_m", "LCF foap", "m"},
        {"lcf_aft_of_midships_m", "LCF aft of midships", "m"},
        {"lcg_foap_m", "LCG foap", "m"},
        {"kg_above_bl_m", "Kg above BL", "m"},
        {"vcg_m", "VCG", "m"},
        {"max_vcg_m", "Maximum VCG", "m"},
        {"zcg_m", "ZCG", "m"},
        {"cgy_m", "CG athwartships", "m"},
        {"cgz_m", "CG above BL", "m"},
        {"tcg_m", "TCG", "m"},
        {"tcg_from_cl_m", "TCG from CL", "m"},
        {"tcg_from_centreline_m", "TCG from centreline", "m"},
        {"tcg_from_cl_m_port_positive", "TCG from CL, port positive", "m"},
        {"height_above_bl_m", "Height above BL", "m"},
        {"min_gm_m", "Minimum GM", "m"},
        {"max_kg_m", "Maximum KG", "m"},
        {"corresponding_gm_m", "Corresponding GM", "m"},
        {"angle_deck_edge_immersion_deg", "Deck edge immersion", "deg"},
        {"profile_area_above_wl_m2", "Profile area above WL", "m\u00b2"},
        {"moment_from_centre_of_underwater_part_m3", "Moment about the centre of the underwater part", "m\u00b3"},
        {"grmv_m4", "Grain heeling moment", "m\u2074"},
        {"i_max_m4", "Maximum free surface inertia", "m\u2074"},
        {"i_mom_m4", "Free surface inertia", "m\u2074"},
        {"free_surface_moment_of_inertia_m4", "Free surface inertia", "m\u2074"},
        {"space_type", "Space", ""},
    };
    return words;
}

// Tries the exact keys first, then the two patterns for keys that carry a number, and last the
// suffix rule, which accepts any key. The result is the heading and the unit; the unit is empty
// when nothing gives one.
std::pair<QString, QString> column_words(const QString& key)
{
    for (const ColumnWords& row : COLUMN_WORDS()) {
        if (key == QLatin1String(row.key)) {
            return {QString::fromUtf8(row.heading), QString::fromUtf8(row.unit)};
        }
    }
    // "kn_30deg_m" gives "KN at 30°" and "m". This has to come before the suffix rule, which would
    // take off "_m" and leave "Kn 30deg".
    static const QRegularExpression kn(QStringLiteral(R"(^kn_([0-9]+)deg_m$)"));
    if (const auto m = kn.match(key); m.hasMatch()) {
        return {QStringLiteral("KN at %1\u00b0").arg(m.captured(1)), QStringLiteral("m")};
    }
    // "max_heeling_moment_tm_at_vcg_7.5m" gives "Virtual VCG 7.5 m" and "tm". The unit sits in the
    // middle of such a key, and the "m" at its end belongs to the VCG, so the suffix rule would
    // find no unit here.
    static const QRegularExpression heeling(
        QStringLiteral(R"(^(?:max|allowable)_heeling_moment_tm_at_(?:virtual_)?vcg_([0-9.]+)m$)"));
    if (const auto m = heeling.match(key); m.hasMatch()) {
        return {QStringLiteral("Virtual VCG %1 m").arg(m.captured(1)), QStringLiteral("tm")};
    }
    QString rest = key;
    QString unit;
    // At most one suffix is taken off. For "trim_lever_m" the match is "_m": two characters go,
    // "trim_lever" is left, and the result is "Trim lever" with "m".
    for (const auto& [suffix, words] : SUFFIXES) {
        if (rest.endsWith(QLatin1String(suffix))) {
            rest.chop(static_cast<qsizetype>(std::char_traits<char>::length(suffix)));
            unit = QString::fromUtf8(words);
            break;
        }
    }
    QString heading = rest.replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    // A key made of nothing but a suffix or underscores leaves an empty heading, which has no
    // first character to raise.
    if (!heading.isEmpty()) {
        heading[0] = heading.at(0).toUpper();
    }
    return {heading, unit};
}

// An empty cell gives an empty text and a text cell is passed on as it stands. A number is written
// in plain decimal form, never with an exponent: with two recorded decimals 7.5 becomes "7.50".
QString format_cell(const stability::Table& table, const std::string& column,
                    const std::variant<std::monostate, double, std::string>& value)
{
    if (std::holds_alternative<std::monostate>(value)) {
        return QString();
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return QString::fromStdString(*text);
    }
    const double number = std::get<double>(value);
    int decimals = 0;
    if (const auto recorded = recorded_decimals(table, column)) {
        decimals = *recorded;
    } else {
        // Without recorded decimals a whole number shows none and any other number shows three: 12
        // gives "12" and 7.25 gives "7.250". The choice is made cell by cell, so one column can
        // mix both forms.
        decimals = number == std::trunc(number) ? 0 : 3;
    }
    return QString::number(number, 'f', decimals);
}

// A line such as "Draught 2.00 to 9.00 m" for the column the table is entered with. It is empty
// when the table has no argument column, when that column is not numeric, or when the table cannot
// give its range.
QString printed_range_text(const stability::Table& table)
{
    const auto& argument = table.argument();
    if (!argument) {
        return QString();
    }
    const auto& numeric = table.numeric_columns();
    if (std::find(numeric.begin(), numeric.end(), *argument) == numeric.end()) {
        return QString();
    }
    std::pair<double, double> range;
    try {
        range = table.printed_range(*argument);
    } catch (const stability::TableError&) {
        return QString();
    }
    // The order the book prints: highest first when the column runs downwards.
    std::optional<double> first;
    // Only the first and the last numeric cell decide the direction; blanks and texts between or
    // around them are passed over. A column running 9.0, 8.5 down to 2.0 ends with first 9.0 and
    // last 2.0, so a range of 2.0 to 9.0 is turned round.
    std::optional<double> last;
    for (const auto& cell : table.column(*argument)) {
        if (const auto number = stability::cell_number(cell)) {
            if (!first) {
                first = number;
            }
            last = number;
        }
    }
    auto [from, to] = range;
    if (first && last && *first > *last) {
        std::swap(from, to);
    }
    const auto [heading, unit] = column_words(QString::fromStdString(*argument));
    const QString text = QStringLiteral("%1 %2 to %3 %4")
                             .arg(heading, format_cell(table, *argument, from), format_cell(table, *argument, to),
                                  unit);
    // A column without a unit would otherwise leave a blank at the end of the text.
    return text.trimmed();
}

// Names of the book's tables in display order: those with a title come first, in the order of
// TABLE_TITLES, and the rest follow sorted by name. With titles for a, b and c and the tables c,
// z, a and y on disc, the result is a, c, y, z; b has no table and is left out.
QStringList tables_in(const QString& key)
{
    const std::vector<std::string> on_disc = stability::book(key.toStdString()).tables();
    QStringList out;
    for (const auto& [name, title] : TABLE_TITLES()) {
        if (std::find(on_disc.begin(), on_disc.end(), name) != on_disc.end()) {
            out.push_back(QString::fromLatin1(name));
        }
    }
    QStringList others;
    for (const std::string& name : on_disc) {
        const QString listed = QString::fromStdString(name);
        if (!out.contains(listed)) {
            others.push_back(listed);
        }
    }
    std::sort(others.begin(), others.end());
    return out + others;
}

// ---------------------------------------------------------------------------
// TableModel

TableModel::TableModel(std::shared_ptr<const stability::Table> table, QObject* parent)
    : QAbstractTableModel(parent), m_table(std::move(table))
{
    // The table must not be null, since it is read at once. It is reached through m_table because
    // the parameter has already been moved from.
    const auto& columns = m_table->columns();
    const auto& numeric = m_table->numeric_columns();
    m_rows = static_cast<int>(m_table->size());
    m_columns = static_cast<int>(columns.size());
    for (const std::string& column : columns) {
        const auto [heading, unit] = column_words(QString::fromStdString(column));
        m_headings.push_back(heading);
        m_units.push_back(unit);
        m_numeric.push_back(std::find(numeric.begin(), numeric.end(), column) != numeric.end());
    }
    // Collects the errata row by row into m_flags, keyed by row and column, and notes each row
    // that has at least one flagged cell.
    for (int r = 0; r < m_rows; ++r) {
        for (const stability::Erratum& erratum : m_table->errata_touching(m_table->row(static_cast<std::size_t>(r)))) {
            const std::size_t c = m_table->column_index(erratum.column);
            // An erratum may name a column this table does not have. It then marks no cell, and
            // does not tint the row on its own account either.
            if (c == stability::Table::npos) {
                continue;
            }
            const auto cell = std::pair{r, static_cast<int>(c)};
            // When several errata touch one cell, the first one met supplies the message and later
            // ones are dropped.
            if (!m_flags.count(cell)) {
                m_flags[cell] =
                    QString::fromStdString(erratum.message(recorded_decimals(*m_table, erratum.column)));
            }
            m_flagged_row_set.insert(r);
        }
    }
    m_flagged_rows.assign(m_flagged_row_set.begin(), m_flagged_row_set.end());
    for (const auto& [cell, message] : m_flags) {
        m_flagged_cells.push_back(cell);
    }
    // All texts are laid out row after row in one list. data() relies on that order: with 5
    // columns, row 3 and column 2 is entry 3 * 5 + 2 = 17.
    m_cells.reserve(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns));
    for (const auto& row : m_table->rows()) {
        for (int c = 0; c < m_columns; ++c) {
            m_cells.push_back(format_cell(*m_table, columns[static_cast<std::size_t>(c)],
                                          row[static_cast<std::size_t>(c)]));
        }
    }
}

// A cell has no children, so a valid parent has no rows. The same holds for columns below;
// together they keep the model a flat table.
int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

Qt::Alignment TableModel::alignment(int column) const
{
    // A column outside the table counts as not numeric and is aligned left, so the vector is never
    // read out of range.
    const bool numeric = column >= 0 && column < m_columns && m_numeric[static_cast<std::size_t>(column)];
    return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Answers from what the constructor prepared and formats nothing, so repaints and scrolling stay
// cheap. An unknown role or an index outside the table gives an empty variant.
QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_cells[static_cast<std::size_t>(index.row() * m_columns + index.column())];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    // The erratum message serves both as the tooltip and as the sign that the cell is flagged. An
    // unflagged cell returns a null variant, and CellDelegate tests for exactly that.
    case FLAG_ROLE:
    case Qt::ToolTipRole: {
        const auto found = m_flags.find({index.row(), index.column()});
        return found == m_flags.end() ? QVariant() : QVariant(found->second);
    }
    case ROW_FLAG_ROLE:
        return m_flagged_row_set.count(index.row()) > 0;
    default:
        return QVariant();
    }
}

// Gives the header its heading, unit and alignment as three separate roles, so UnitsHeader can
// paint them in different places. Row headers get nothing.
QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_headings.at(section);
    case UNIT_ROLE:
        return m_units.at(section);
    case ALIGN_ROLE:
        return QVariant::fromValue(alignment(section));
    default:
        return QVariant();
    }
}

bool TableModel::column_flagged(int column) const
{
    return std::any_of(m_flagged_cells.begin(), m_flagged_cells.end(),
                       [column](const auto& cell) { return cell.second == column; });
}

// ---------------------------------------------------------------------------
// UnitsHeader

UnitsHeader::UnitsHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setFixedHeight(HEIGHT);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    // Interactive sections keep the widths that show_table sets; a stretching or content-sized
    // mode would override them.
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(MIN_COLUMN_W);
    setStyleSheet(QStringLiteral("QHeaderView { background: %1; border: none; }").arg(WHITE));
}

// The width a section needs for its heading, its unit and the padding on both sides. The result is
// never below MIN_COLUMN_W.
int UnitsHeader::section_width(const QString& heading, const QString& unit)
{
    // Whole pixels rounded up, so the painted text fits the width measured.
    const QFontMetricsF names(heading_font());
    auto advance = [](const QFontMetricsF& metrics, const QString& text) {
        return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
    };
    int width = advance(names, heading);
    if (width > ONE_LINE) {
        // Two lines: never narrower than the longest word.
        int widest = 0;
        for (const QString& word : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            widest = std::max(widest, advance(names, word));
        }
        // Takes half the one-line width, rounded up, unless a single word needs more. A heading
        // 151 pixels long whose longest word takes 60 gets max(60, 76) = 76.
        width = std::max(widest, (width + 1) / 2);
    }
    width = std::max(width, advance(QFontMetricsF(unit_font()), unit));
    return std::max(width + 2 * NAME_PAD, MIN_COLUMN_W);
}

// The view asks for this size when it fits columns to their contents, and uses the larger of it
// and the widest cell hint.
QSize UnitsHeader::sectionSizeFromContents(int logicalIndex) const
{
    if (!model()) {
        return QSize(MIN_COLUMN_W, HEIGHT);
    }
    const QString heading = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    const QString unit = model()->headerData(logicalIndex, Qt::Horizontal, TableModel::UNIT_ROLE).toString();
    return QSize(section_width(heading, unit), HEIGHT);
}

void UnitsHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid() || !model()) {
        return;
    }
    const QString heading = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    const QString unit = model()->headerData(logicalIndex, Qt::Horizontal, TableModel::UNIT_ROLE).toString();
    // The vertical part of the model's alignment is masked out, because the heading is set at the
    // bottom of its box and the unit in the middle of its band.
    const auto align = model()->headerData(logicalIndex, Qt::Horizontal, TableModel::ALIGN_ROLE)
                           .value<Qt::Alignment>() &
                       Qt::AlignHorizontal_Mask;
    const int top = rect.top();
    const int height = rect.height();
    // Rows are shared out from the bottom up: the last pixel row is the border, the UNITS_H - 1
    // rows above it are the unit band, and the rule comes next. If the height were 50 and UNITS_H
    // 18, with top at 0, the rule would be at 31, the band at 32 to 48 and the border at 49.
    const int rule_y = top + height - UNITS_H - 1;  // the INK rule, just above the band

    painter->save();
    painter->fillRect(rect, qcolor(WHITE));

    // The box stops three pixels short of the rule. Bottom alignment puts a one-line heading just
    // above the rule, level with the second line of its neighbours.
    const QRect name_box(rect.left() + NAME_PAD, top + NAME_PAD, rect.width() - 2 * NAME_PAD,
                         rule_y - 3 - (top + NAME_PAD));
    painter->setFont(heading_font());
    painter->setPen(qcolor(INK));
    painter->drawText(name_box, static_cast<int>(align | Qt::AlignBottom | Qt::TextWordWrap), heading);

    painter->fillRect(QRect(rect.left(), rule_y, rect.width(), 1), qcolor(INK));
    const QRect band(rect.left(), rule_y + 1, rect.width(), UNITS_H - 1);
    painter->fillRect(band, qcolor(BG));
    painter->setFont(unit_font());
    painter->setPen(qcolor(MID));
    painter->drawText(band.adjusted(NAME_PAD, 0, -NAME_PAD, 0), static_cast<int>(align | Qt::AlignVCenter), unit);

    painter->fillRect(QRect(rect.left(), top + height - 1, rect.width(), 1), qcolor(BORDER));
    painter->restore();
}

// ---------------------------------------------------------------------------
// CellDelegate

QSize CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    const int text = QFontMetrics(cell_font()).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // Text plus 18 pixels covers CELL_PAD on both sides with 6 to spare, held within the column
    // limits: 20 pixels of text gives 52, and 300 gives 220. The plain font is measured even for
    // flagged cells; show_table adds the extra room for those.
    return QSize(std::clamp(text + 18, MIN_COLUMN_W, MAX_COLUMN_W), ROW_H);
}

// Paints the whole cell itself and never calls the base class, so selection, focus and hover
// styles do not appear. Layers go from back to front: row tint, bottom line, text, then the
// erratum marks.
void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect cell = option.rect;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString flag = index.data(TableModel::FLAG_ROLE).toString();
    // Tests for a null variant and not for an empty text, so a cell whose message happened to be
    // empty would still count as flagged.
    const bool flagged = !index.data(TableModel::FLAG_ROLE).isNull();
    const bool row_flagged = index.data(TableModel::ROW_FLAG_ROLE).toBool();
    const auto align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(cell, qcolor(row_flagged ? GOLD_TINT : WHITE));
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), qcolor(BORDER_SOFT));

    const QRect box = cell.adjusted(CELL_PAD, 0, -CELL_PAD, 0);
    const QFont font = flagged ? flagged_font() : cell_font();
    painter->setFont(font);
    painter->setPen(qcolor(flagged ? GOLD_DARK : INK));
    painter->drawText(box, static_cast<int>(align), text);

    // A flagged cell without text has nothing to underline; its row tint and tooltip still show
    // the erratum.
    if (flagged && !text.isEmpty()) {
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(text);
        const bool right = (align & Qt::AlignRight) != 0;
        // QRect::right() is the last pixel inside the box, hence the + 1. In a cell 80 pixels wide
        // starting at 0, the box runs from 6 to 73, and right-aligned text 30 wide starts at 73 +
        // 1 - 30 = 44.
        const int start = right ? box.right() + 1 - width : box.left();
        const int centre = cell.top() + cell.height() / 2;
        // Placed from the middle of the cell, not from the text's baseline. With a row 26 high and
        // an ascent of 12 it lies 13 + 6 + 2 = 21 pixels below the top.
        const int underline = centre + metrics.ascent() / 2 + 2;
        QPen dotted(qcolor(GOLD));
        dotted.setWidth(1);
        dotted.setStyle(Qt::DotLine);
        painter->setPen(dotted);
        painter->drawLine(start, underline, start + width - 1, underline);
        painter->setPen(Qt::NoPen);
        painter->setBrush(qcolor(GOLD));
        // The disc, 6 pixels wide, starts 11 before the text, which leaves a gap of 5: text
        // starting at 44 puts it at 33 to 38. It never starts less than 3 pixels inside the box.
        const int disc_left = std::max(start - 11, box.left() + 3);
        painter->drawEllipse(QRect(disc_left, centre - 3, 6, 6));
    }
    painter->restore();
}

// ---------------------------------------------------------------------------
// TableView

TableView::TableView(QWidget* parent) : QTableView(parent)
{
    setHorizontalHeader(new UnitsHeader(this));
    // The view does not take ownership of a delegate, so the parent given here is what deletes it.
    setItemDelegate(new CellDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setFrameShape(QFrame::NoFrame);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // The hidden vertical header still decides the row heights. A minimum of 1 keeps the style's
    // own minimum from competing with ROW_H, and the fixed mode holds every row at that height.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(ROW_H);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet(QStringLiteral("QTableView { background: %1; border: none; }").arg(WHITE));
}

// Replaces the shown table and returns the new model. The view owns that model and disposes of it
// at the next call, so callers should not keep the pointer beyond that.
TableModel* TableView::show_table(std::shared_ptr<const stability::Table> table)
{
    auto* made = new TableModel(std::move(table), this);
    auto* before = qobject_cast<TableModel*>(model());
    // Both old objects must be fetched before setModel, which replaces them in the view but
    // deletes neither. Without the deleteLater calls below, each table shown would leave a model
    // and a selection model behind until the view goes.
    QItemSelectionModel* selection_before = selectionModel();
    setModel(made);
    if (before) {
        before->deleteLater();
    }
    if (selection_before) {
        selection_before->deleteLater();
    }
    resizeColumnsToContents();
    for (int c = 0; c < made->columnCount(); ++c) {
        // The clamp is repeated because a heading may ask for more than MAX_COLUMN_W, which only
        // the cell hint respects. The flag allowance comes after it: a width of 240 becomes 220,
        // or 234 in a flagged column.
        const int width = std::clamp(columnWidth(c), MIN_COLUMN_W, MAX_COLUMN_W) +
                          (made->column_flagged(c) ? FLAG_EXTRA_W : 0);
        setColumnWidth(c, width);
    }
    return made;
}

// Null until show_table has been called for the first time.
TableModel* TableView::table_model() const { return qobject_cast<TableModel*>(model()); }

}  // namespace app
