#pragma once
// "Insert ship data table": the five data books, the tables of the one
// chosen, and a preview of the chosen table in its printed form with its
// known misprints marked. It hands back a book key and a table name, which
// the window's header chip then names; it never calls the engine and reads
// books and tables only through the data layer.
//
//   TablePicker picker("B", QString("shipB_kn_values"), window);
//   if (picker.exec() == QDialog::Accepted) { picker.chosen_book; *picker.chosen_table; }
//
// A table the data layer refuses to read shows the refusal in place of the
// grid and cannot be inserted; a book without tables leaves nothing chosen.

#include "app/kit/rows.h"
#include "app/kit/widgets.h"

#include <QDialog>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QShowEvent;
class QStackedWidget;
class QVBoxLayout;

namespace stability {
class Table;
}

namespace app {

class Card;
class TableModel;
class TableView;
class WrapLabel;

/// One book in the left column.
class BookCard : public SelectableRow {
    Q_OBJECT
public:
    BookCard(const QString& key, int table_count, QWidget* parent = nullptr);

    const QString key;
};

/// One table in the middle column.
class TableRow : public SelectableRow {
    Q_OBJECT
public:
    explicit TableRow(const QString& name, QWidget* parent = nullptr);

    const QString name;
};

class TablePicker : public QDialog {
    Q_OBJECT
public:
    static constexpr char TITLE[] = "Insert ship data table";
    static constexpr char SUBTITLE[] = "Choose a book, then a table. The preview shows the data exactly as printed.";

    explicit TablePicker(const QString& book = QStringLiteral("A"),
                         const std::optional<QString>& table = std::nullopt, QWidget* parent = nullptr);

    /// Shows a book's tables and selects `table_name` when it has it, else
    /// its first; with no tables nothing is chosen.
    void select_book(const QString& key, const std::optional<QString>& table_name = std::nullopt);
    /// Selects a table of the chosen book and previews it.
    void select_table(const QString& name);
    /// Shows the previewed table in a window of its own; nothing without one.
    void open_full_table();
    /// Hands the choice back and accepts; nothing without a chosen table.
    void accept_choice();

    /// A key of the book words.
    QString chosen_book;
    /// The chosen table, nothing until one is chosen (and after a book
    /// without tables, or a table that could not be read).
    std::optional<QString> chosen_table;

    // What the screen holds, for the window's checks and the tests.
    std::shared_ptr<const stability::Table> shown_table;
    TableModel* model = nullptr;
    std::map<QString, BookCard*> book_cards;
    std::map<QString, TableRow*> table_rows;
    QLabel* tables_eyebrow;
    QLabel* tables_count;
    WrapLabel* preview_title;
    WrapLabel* provenance;
    QHBoxLayout* chip_row;
    TableView* grid;
    /// The data layer's refusal, shown in place of the grid.
    WrapLabel* refusal;
    QLabel* rows_note;
    Card* errata_card;
    WrapLabel* errata_detail;
    WrapLabel* footer_provenance;
    QPushButton* open_button;
    QPushButton* insert_button;

signals:
    void tableChosen(const QString& book, const QString& table);

protected:
    void showEvent(QShowEvent* event) override;
    /// Tab goes in reading order, whatever lists were rebuilt since.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* _header();
    QWidget* _book_column();
    QWidget* _table_column();
    QWidget* _preview_column();
    Card* _errata_card();
    QWidget* _footer();
    void _show_preview(const stability::Table& table, const TableModel& shown);
    void _show_refusal(const QString& name, const QString& message);
    void set_choosable(bool choosable);
    /// The first flagged row to the middle of the grid, else the top.
    void scroll_grid();

    QVBoxLayout* m_table_list;
    QStackedWidget* m_grid_stack;
    std::optional<int> m_centre_row;
};

/// A count chip of the preview: MID on BG_PANEL with a BORDER edge, 20 px high.
QLabel* _stat_chip(const QString& text);

}  // namespace app
