#pragma once
// The read-only grid that shows one table of a data book in its printed
// form: every row and column in file order, each figure to the decimals its
// column prints, blank cells empty, and every known misprint marked on its
// cell (the row tinted gold, the cell bold with a dotted underline and a
// dot, the data layer's "printed value kept: ..." as its tooltip). Column
// keys are turned into a heading and a unit, the unit painted in a band of
// its own under the heading. Nothing here adds a figure of its own.
//
//   column_words("lcb_foap_m")                      {"LCB foap", "m"}
//   column_words("kn_40deg_m")                      {"KN at 40°", "m"}
//   column_words("underwater_volume_m3")            {"Underwater volume", "m³"}
//   printed_range_text(*load("shipA_hydrostatics")) "Draught 1.600 to 10.000 m"
//   TableView view; view.show_table(load("shipB_kn_values"));

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace stability {
class Table;
}

namespace app {

inline constexpr char TEACHING_BADGE[] = "Teaching only";
inline constexpr char FOOTNOTE[] = "Interpolation between rows is linear";
inline constexpr char ERRATA_NOTE[] =
    "The MCA-QS books carry a small set of known errata, unchanged since 2012: two MCTC values, one LCF and a "
    "volume printed as 7.58 for 758. The solver keeps "
    "each value as printed, so an examiner\u2019s answer can be reproduced, and marks the row like this.";

/// One row of COLUMN_WORDS.
struct ColumnWords {
    const char* key;
    const char* heading;
    const char* unit;
};

/// The 79 column keys with words of their own or spelled out for certain:
/// 39 that read as the suffix rule reads them anyway, then 40 that do not.
const std::vector<ColumnWords>& COLUMN_WORDS();

/// The heading and unit of a column key: its row of COLUMN_WORDS; "KN at
/// 40°" in "m" for kn_40deg_m; "Virtual VCG 6.3 m" in "tm" for the grain
/// table's heeling-moment columns; else the key less its unit suffix, in
/// words with a capital.
std::pair<QString, QString> column_words(const QString& key);

/// A cell as the book prints it: a blank empty (never "0" or a dash), a
/// text as stored, a number to the column's recorded decimals (a whole
/// number none and any other three where nothing is recorded).
QString format_cell(const stability::Table& table, const std::string& column,
                    const std::variant<std::monostate, double, std::string>& value);

/// "Draught 1.600 to 10.000 m": the first column's printed range, highest
/// first when the table runs downwards; empty when the first column is
/// text or holds no number.
QString printed_range_text(const stability::Table& table);

/// The book's tables on disc: those of TABLE_TITLES in the printed book's
/// order, then any others by name. Throws the data layer's TableError for a
/// key that names no book or a missing data folder.
QStringList tables_in(const QString& key);

/// One table for the grid, every text and mark worked out when it is made.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int UNIT_ROLE = Qt::UserRole + 1;
    static constexpr int ALIGN_ROLE = Qt::UserRole + 2;
    static constexpr int FLAG_ROLE = Qt::UserRole + 3;
    static constexpr int ROW_FLAG_ROLE = Qt::UserRole + 4;

    explicit TableModel(std::shared_ptr<const stability::Table> table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Right for a numeric column, left for any other; vertically centred.
    Qt::Alignment alignment(int column) const;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::shared_ptr<const stability::Table>& table() const { return m_table; }
    const QStringList& headings() const { return m_headings; }
    const QStringList& units() const { return m_units; }
    /// The flagged row indices, ascending.
    const std::vector<int>& flagged_rows() const { return m_flagged_rows; }
    /// The flagged (row, column) cells, ascending.
    const std::vector<std::pair<int, int>>& flagged_cells() const { return m_flagged_cells; }
    /// The number of flagged cells (two errata on one cell count once).
    int flag_count() const { return static_cast<int>(m_flagged_cells.size()); }
    /// True when a cell of the column is flagged.
    bool column_flagged(int column) const;

private:
    std::shared_ptr<const stability::Table> m_table;
    int m_rows = 0;
    int m_columns = 0;
    QStringList m_headings;
    QStringList m_units;
    std::vector<bool> m_numeric;
    std::map<std::pair<int, int>, QString> m_flags;
    std::set<int> m_flagged_row_set;
    std::vector<int> m_flagged_rows;
    std::vector<std::pair<int, int>> m_flagged_cells;
    std::vector<QString> m_cells;  // row by row
};

/// The two-band header: the heading on up to two lines above an INK rule,
/// the unit in a band of its own beneath.
class UnitsHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int NAME_PAD = 6;
    static constexpr int UNITS_H = 20;
    static constexpr int HEIGHT = 76;
    static constexpr int ONE_LINE = 80;

    explicit UnitsHeader(QWidget* parent = nullptr);

    /// The width asked for a heading and unit.
    static int section_width(const QString& heading, const QString& unit);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

/// Paints one cell: the flagged row's tint, the rule beneath, the text, and
/// on a flagged cell the dotted underline and the gold dot.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// The grid: no lines, no selection, no focus, 26 px rows, scrolled by the
/// pixel.
class TableView : public QTableView {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);

    /// Shows the table through a new model, owned by the view (the one
    /// before is released later), sizes the columns and returns the model.
    TableModel* show_table(std::shared_ptr<const stability::Table> table);
    /// The model shown, or null.
    TableModel* table_model() const;
};

}  // namespace app
