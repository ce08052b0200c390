/*
 * Builds a modal dialog for choosing one table out of several data books, with a live preview and
 * a footer that opens the table full size or hands it back. Control runs one way: select_book
 * refills the table list and calls select_table, which loads the table and ends in either
 * _show_preview or _show_refusal. The constructor builds the columns and the footer before its
 * first select_book, because that path writes to widgets they create. chosen_table is what would
 * be handed back, while shown_table and model are what the preview last loaded, and the two can
 * differ. The choice leaves through the tableChosen signal, emitted by accept_choice.
 */
#include "app/books/table_picker.h"

#include "app/books/table_grid.h"
#include "app/kit/frames.h"
#include "app/kit/marks.h"
#include "app/kit/theme.h"
#include "app/working/book_words.h"

#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace app {
namespace {

// Gives the ending for a counted noun, so 1 makes "1 row", while 0 and 2 make "0 rows" and "2
// rows".
QString plural(int count) { return count == 1 ? QString() : QStringLiteral("s"); }

/// The book's tables, or none when the data layer cannot list them (a key
/// it does not know, a missing data folder).
QStringList listed_tables(const QString& key)
{
    // The empty list carries the failure onwards: the book's card counts 0 tables, and select_book
    // takes its branch for a book with nothing to choose.
    try {
        return tables_in(key);
    } catch (const std::exception&) {
        return {};
    }
}

// A key that makes the lookup throw counts as not teaching-only, so its card is still built,
// without the badge.
bool teaching_only(const QString& key)
{
    try {
        return stability::book(key.toStdString()).teaching_only;
    } catch (const std::exception&) {
        return false;
    }
}

/// How a table's figures came to be: Ship A's grain moment table and grain
/// maximum-VCG book are worked from her own KN, hydrostatics and heel angles by
/// the grain criteria (so that they agree with the criteria worked on her
/// curves); every other table is the book's print.
QString provenance_words(const QString& table_name)
{
    if (table_name == QStringLiteral("shipA_grain_max_permissible_heeling_moments") ||
        table_name == QStringLiteral("shipA_grain_max_vcg")) {
        return QStringLiteral("formed from the ship\u2019s own curves");
    }
    return QStringLiteral("values as printed");
}

}  // namespace

// Makes a bordered chip of fixed size, 24 px wider than its text in the chip's own font and 20 px
// high: a text 60 px wide gives a chip of 84 by 20.
QLabel* _stat_chip(const QString& text)
{
    auto* chip = new Chip(text, MID, BG_PANEL);
    chip->setStyleSheet(chip_style(MID, BG_PANEL) + QStringLiteral(" border: 1px solid %1;").arg(BORDER));
    chip->setFixedSize(QFontMetrics(chip->font()).horizontalAdvance(text) + 24, 20);
    return chip;
}

// ---------------------------------------------------------------------------
// BookCard and TableRow

BookCard::BookCard(const QString& book_key, int table_count, QWidget* parent)
    : SelectableRow(QStringLiteral("BookCard"), RowLook::Card, BLUE, BLUE_TINT, parent), key(book_key)
{
    auto* glyph = new QLabel;
    auto* name = new QLabel;
    auto* mark = new QLabel;
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 9, 10, 9);
    line->setSpacing(8);
    glyph->setFixedSize(20, 20);
    line->addWidget(glyph, 0, Qt::AlignTop);

    // middle and top start without a parent widget. The labels put in them become children of the
    // card when middle is added to line, which belongs to the card.
    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    // Set before the text, so that a name containing markup characters is shown literally rather
    // than as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setText(book_display_name(key));
    top->addWidget(name);
    if (teaching_only(key)) {
        top->addWidget(new Chip(QString::fromUtf8(TEACHING_BADGE), TEAL, TEAL_TINT), 0, Qt::AlignVCenter);
    }
    top->addStretch(1);
    middle->addLayout(top);
    middle->addWidget(_label(book_detail(key, table_count), 12, MID, QFont::Normal, true));
    line->addLayout(middle, 1);

    mark->setFixedSize(16, 16);
    line->addWidget(mark, 0, Qt::AlignTop);
    shade_glyph(glyph, {"book", MUTED, 20}, {"book", BLUE, 20});
    shade_glyph(mark, {"next", MUTED, 16}, {"tick", BLUE, 16, 2.0});
    shade_label(name, {INK, sans(13, QFont::DemiBold)}, {NAVY, sans(13, QFont::DemiBold)});
    // Cards start unselected; select_book later marks the one whose key matches.
    set_selected(false);
}

TableRow::TableRow(const QString& table_name, QWidget* parent)
    : SelectableRow(QStringLiteral("TableRow"), RowLook::Bar, BLUE, QString(), parent), name(table_name)
{
    auto* glyph = new QLabel;
    QLabel* title = _label(table_display_name(table_name), 13, INK, QFont::Normal, true);
    // A minimum and not a fixed height, so that a long title which wraps can make the row taller.
    setMinimumHeight(30);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 4, 10, 4);
    line->setSpacing(8);
    glyph->setFixedSize(14, 14);
    line->addWidget(glyph, 0, Qt::AlignTop);
    line->addWidget(title, 1);
    shade_glyph(glyph, {"table", MUTED, 14, 1.4}, {"table", WHITE, 14, 1.4});
    shade_label(title, {INK, sans(13)}, {WHITE, sans(13, QFont::DemiBold)});
    set_selected(false);
}

// ---------------------------------------------------------------------------
// TablePicker

TablePicker::TablePicker(const QString& book, const std::optional<QString>& table, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TablePicker"));
    setWindowTitle(QString::fromUtf8(TITLE));
    setModal(true);
    // 660 high at least, not 700: on a screen 700 high the whole window,
    // its title bar with it, still fits.
    setMinimumSize(1100, 660);
    open_at(this, {1320, 820});
    // The object name in the selector keeps the background to the dialog itself; a bare rule would
    // be inherited by the child widgets.
    setStyleSheet(QStringLiteral("QDialog#TablePicker { background: %1; }").arg(WHITE));

    // A key that book_words does not recognise falls back to book A, so the dialog opens on a book
    // it has words for.
    chosen_book = book_words(book) ? book : QStringLiteral("A");
    chosen_table.reset();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(_header());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(_book_column());
    body->addWidget(_table_column());
    body->addWidget(_preview_column(), 1);
    page->addLayout(body, 1);
    page->addWidget(_footer());
    // Made default once it belongs to the dialog, which otherwise takes the
    // first button of the focus chain as its default when shown.
    insert_button->setDefault(true);

    // Has to follow the building of the columns and footer: it fills the table list and the
    // preview, and switches the footer buttons on or off.
    select_book(chosen_book, table);
    // Comes after select_book because the table rows do not exist until then.
    follow_reading_order(this);
}

// Works the tab order out again before each move of the focus, since select_book replaces the
// table rows and the order set in the constructor knows nothing of the new ones.
bool TablePicker::focusNextPrevChild(bool next)
{
    follow_reading_order(this);
    return QDialog::focusNextPrevChild(next);
}

QWidget* TablePicker::_header()
{
    const auto [header, line] = title_strip(QStringLiteral("PickerHeader"), 68, 16, QString::fromUtf8(TITLE),
                                            QString::fromUtf8(SUBTITLE));
    QPushButton* close = close_glyph_button(QStringLiteral("Close without inserting a table"));
    // Closing this way rejects the dialog, so tableChosen is not emitted.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    line->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

QWidget* TablePicker::_book_column()
{
    const ListColumn column = list_column(
        {QStringLiteral("Book"), BG, 380, ListHead::Eyebrow, QStringLiteral("Data book"), {14, 16, 14, 16}, 8,
         QStringLiteral("The two MCA-QS books are the examination corpus. The OOW sheets are college teaching tables "
                        "and are marked as such wherever they appear.")});
    for (const char* key : BOOK_ORDER) {
        const QString book = QString::fromLatin1(key);
        // The count is taken once, when the card is made, whereas select_book lists the tables
        // afresh, so a later change on disc shows in the table list but not on the card.
        auto* card = new BookCard(book, static_cast<int>(listed_tables(book).size()));
        // No table is named here, so a click on a card shows the book's first table. The key is
        // captured by value because the loop variable is gone by the time of the click.
        connect(card, &ClickableFrame::clicked, this, [this, book] { select_book(book); });
        book_cards[book] = card;
        add_row(column, card);
    }
    return column.frame;
}

// Makes the column with no rows in it and keeps its heading, count and row layout, which
// select_book fills again at each change of book.
QWidget* TablePicker::_table_column()
{
    const ListColumn column =
        list_column({QStringLiteral("Table"), WHITE, 320, ListHead::Strip, QStringLiteral("Tables")});
    tables_eyebrow = column.heading;
    tables_count = column.count;
    m_table_list = column.rows;
    return column.frame;
}

QWidget* TablePicker::_preview_column()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("PreviewColumn"));
    column->setAttribute(Qt::WA_StyledBackground, true);
    column->setStyleSheet(QStringLiteral("QWidget#PreviewColumn { background: %1; }").arg(WHITE));
    column->setMinimumWidth(400);
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(20, 18, 20, 16);
    box->setSpacing(10);

    // The cast is unchecked. It relies on _label making a WrapLabel when its wrap argument is
    // true, as it is for each label cast this way here; rows_note is made without it and stays a
    // plain label.
    preview_title =
        static_cast<WrapLabel*>(_label(QString(), 20, NAVY, QFont::DemiBold, true, QStringLiteral("serif")));
    box->addWidget(preview_title);
    provenance = static_cast<WrapLabel*>(_label(QString(), 12, MID, QFont::Normal, true));
    box->addWidget(provenance);

    auto* chips = new QWidget;
    chips->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    chip_row = new QHBoxLayout(chips);
    chip_row->setContentsMargins(0, 0, 0, 0);
    chip_row->setSpacing(6);
    chip_row->addStretch(1);
    box->addWidget(chips);

    m_grid_stack = new QStackedWidget;
    m_grid_stack->setMinimumHeight(180);
    grid = new TableView;
    // The order of the two pages matters: the grid is page 0 and the refusal page 1, and
    // _show_refusal selects its page by that number.
    m_grid_stack->addWidget(grid);
    auto* refused = new QWidget;
    auto* refused_box = new QVBoxLayout(refused);
    refused_box->setContentsMargins(0, 24, 0, 0);
    refused_box->setSpacing(8);
    refused_box->addWidget(eyebrow(QStringLiteral("This table could not be read")));
    refusal = static_cast<WrapLabel*>(_label(QString(), 14, INK, QFont::Normal, true));
    refused_box->addWidget(refusal);
    refused_box->addStretch(1);
    m_grid_stack->addWidget(refused);
    box->addWidget(m_grid_stack, 1);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(16);
    rows_note = _label(QString(), 12, MID);
    foot->addWidget(rows_note);
    foot->addStretch(1);
    foot->addWidget(_label(QString::fromUtf8(FOOTNOTE), 12, MID));
    box->addLayout(foot);

    errata_card = _errata_card();
    box->addWidget(errata_card);
    return column;
}

// Builds the card once with its fixed words. The detail line starts empty, and _show_preview
// writes the counts into it and shows or hides the whole card.
Card* TablePicker::_errata_card()
{
    auto* card = new Card(GOLD_TINT, GOLD_BORDER, 8, GOLD, {12, 16, 12, 16}, 4);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(glyph_label(QStringLiteral("warn"), GOLD_DARK, 18), 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(3);
    words->addWidget(_label(QStringLiteral("Printed value kept."), 13, GOLD_DARK, QFont::Bold, true));
    words->addWidget(_label(QString::fromUtf8(ERRATA_NOTE), 12, INK, QFont::Normal, true));
    errata_detail = static_cast<WrapLabel*>(_label(QString(), 12, MID, QFont::Normal, true));
    words->addWidget(errata_detail);
    line->addLayout(words, 1);
    card->add_layout(line);
    return card;
}

// Creates both action buttons, so it must run before the constructor makes insert_button the
// default and before set_choosable is first called.
QWidget* TablePicker::_footer()
{
    const auto [footer, line] = foot_strip(QStringLiteral("PickerFooter"), 64, QStringLiteral("verified"));
    footer_provenance = static_cast<WrapLabel*>(_label(QString(), 12, MID, QFont::Normal, true));
    line->addWidget(footer_provenance, 1, Qt::AlignVCenter);

    open_button = nav_button(QStringLiteral("  Open full table"), "open", NAVY, false);
    connect(open_button, &QPushButton::clicked, this, &TablePicker::open_full_table);
    line->addWidget(open_button);
    insert_button = nav_button(QStringLiteral("  Insert into problem"), "insert", WHITE, true);
    connect(insert_button, &QPushButton::clicked, this, &TablePicker::accept_choice);
    line->addWidget(insert_button);
    return footer;
}

// Switches to a book: marks its card, rebuilds the table rows and selects a table. The constructor
// may pass the table to start on.
void TablePicker::select_book(const QString& key, const std::optional<QString>& table_name)
{
    chosen_book = key;
    for (auto& [book, card] : book_cards) {
        card->set_selected(book == key);
    }
    const QStringList names = listed_tables(key);
    tables_eyebrow->setText((QStringLiteral("Tables in ") + book_short(key)).toUpper());
    // The list is not filtered, so both numbers are the same: nine tables read "9 of 9".
    tables_count->setText(QStringLiteral("%1 of %2").arg(names.size()).arg(names.size()));

    clear_layout(m_table_list);
    // Emptied together with the layout, so that select_table does not go on marking the rows of
    // the book before.
    table_rows.clear();
    for (const QString& name : names) {
        auto* row = new TableRow(name);
        connect(row, &ClickableFrame::clicked, this, [this, name] { select_table(name); });
        table_rows[name] = row;
        m_table_list->addWidget(row);
    }
    m_table_list->addStretch(1);

    if (names.isEmpty()) {
        // Nothing of this book is chosen: what the preview still shows
        // belongs to another book and is not handed back.
        chosen_table.reset();
        set_choosable(false);
        return;
    }
    // A requested table counts only if this book lists it; with no request, or a name from another
    // book, the first table is taken. front() needs the check for an empty list above.
    select_table(table_name && names.contains(*table_name) ? *table_name : names.front());
}

// Loads a table and shows it, or shows why it could not be read. The row is marked before loading,
// so a refused table stays highlighted in the list although _show_refusal clears chosen_table.
void TablePicker::select_table(const QString& name)
{
    chosen_table = name;
    for (auto& [listed, row] : table_rows) {
        row->set_selected(listed == name);
    }
    std::shared_ptr<const stability::Table> table;
    try {
        table = stability::load(name.toStdString());
    } catch (const std::exception& error) {
        _show_refusal(name, QString::fromStdString(error.what()));
        return;
    }
    shown_table = table;
    // The grid builds a new model for each table and releases the one before, so model must be
    // replaced here, before _show_preview scrolls by it.
    model = grid->show_table(table);
    m_grid_stack->setCurrentWidget(grid);
    _show_preview(*table, *model);
    set_choosable(true);
}

// Fills everything around the grid from a table that has loaded. It needs model and chosen_book
// already set, since scroll_grid uses the first and the titles the second.
void TablePicker::_show_preview(const stability::Table& table, const TableModel& shown)
{
    const QString name = QString::fromStdString(table.name());
    const QString book = book_display_name(chosen_book);
    const QString title = table_display_name(name);
    preview_title->setText(title);
    provenance->setText(
        QStringLiteral("%1  \u00b7  %2  \u00b7  %3").arg(book, book_kind(chosen_book), provenance_words(name)));

    const int rows = shown.rowCount();
    const int columns = shown.columnCount();
    clear_layout(chip_row);
    for (const QString& text : {QStringLiteral("%1 row%2").arg(rows).arg(plural(rows)),
                                QStringLiteral("%1 column%2").arg(columns).arg(plural(columns)),
                                printed_range_text(table)}) {
        // printed_range_text is empty when the first column is text or holds no number; that table
        // gets two chips instead of three.
        if (!text.isEmpty()) {
            chip_row->addWidget(_stat_chip(text));
        }
    }
    // The stretch goes back after the chips to keep them to the left, as clear_layout has emptied
    // the row.
    chip_row->addStretch(1);
    rows_note->setText(QStringLiteral("All %1 printed row%2 shown").arg(rows).arg(plural(rows)));

    const int flags = shown.flag_count();
    const int flagged_rows = static_cast<int>(shown.flagged_rows().size());
    errata_card->setVisible(flagged_rows > 0);
    if (flagged_rows > 0) {
        // Values and rows are counted apart because one row can hold several flagged cells: two on
        // the same row read "2 flagged values in this table, on 1 row."
        errata_detail->setText(QStringLiteral("%1 flagged value%2 in this table, on %3 row%4.")
                                   .arg(flags)
                                   .arg(plural(flags))
                                   .arg(flagged_rows)
                                   .arg(plural(flagged_rows)));
        // flagged_rows is ascending, so this is the topmost flagged row, which scroll_grid brings
        // to the middle of the grid.
        m_centre_row = shown.flagged_rows().front();
    } else {
        errata_detail->setText(QString());
        m_centre_row.reset();
    }
    scroll_grid();

    const QString check =
        QStringLiteral("checked against the printed book, ") +
        (flags == 0 ? QStringLiteral("no flagged values") : QStringLiteral("%1 flagged value%2").arg(flags).arg(plural(flags)));
    // The first arg call fills %1 and %2 together; each later call fills the lowest marker left,
    // so rows must come before check.
    footer_provenance->setText(
        QStringLiteral("From %1, %2  \u00b7  %3 rows read  \u00b7  %4  \u00b7  verified").arg(book, title).arg(rows).arg(check));
}

// Puts the preview into its unread state. Both chosen_table and shown_table are cleared, so
// neither footer action has a table to work on, and the texts and chips of the table before are
// removed.
void TablePicker::_show_refusal(const QString& name, const QString& message)
{
    chosen_table.reset();
    shown_table.reset();
    m_centre_row.reset();
    const QString book = book_display_name(chosen_book);
    const QString title = table_display_name(name);
    preview_title->setText(title);
    provenance->setText(QStringLiteral("%1  \u00b7  %2").arg(book, book_kind(chosen_book)));
    clear_layout(chip_row);
    chip_row->addStretch(1);
    rows_note->setText(QString());
    errata_card->setVisible(false);
    refusal->setText(message);
    m_grid_stack->setCurrentIndex(1);
    footer_provenance->setText(QStringLiteral("From %1, %2  \u00b7  not read").arg(book, title));
    set_choosable(false);
}

void TablePicker::set_choosable(bool choosable)
{
    insert_button->setEnabled(choosable);
    open_button->setEnabled(choosable);
}

// Brings the first flagged row to the middle, or goes back to the top when there is none. Before
// the first table has loaded there is no model and nothing happens.
void TablePicker::scroll_grid()
{
    if (!model) {
        return;
    }
    if (m_centre_row) {
        grid->scrollTo(model->index(*m_centre_row, 0), QAbstractItemView::PositionAtCenter);
    } else {
        grid->scrollToTop();
    }
}

void TablePicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centring needs the grid's real height, which it has only once shown.
    if (shown_table) {
        scroll_grid();
    }
}

// Shows the loaded table in a second modal dialog with a grid and model of its own, so the preview
// keeps its scroll position. The button is enabled only after a successful load, which keeps
// chosen_book in step with shown_table here.
void TablePicker::open_full_table()
{
    if (!shown_table) {
        return;
    }
    const QString book = book_display_name(chosen_book);
    const QString title = table_display_name(QString::fromStdString(shown_table->name()));
    // Lives on the stack: exec() returns once it is closed, and its widgets are destroyed with it
    // at the end of the method.
    QDialog full(this);
    full.setObjectName(QStringLiteral("FullTable"));
    full.setWindowTitle(QStringLiteral("%1  %2").arg(book, title));
    full.setModal(true);
    open_at(&full, {1180, 820});
    full.setStyleSheet(QStringLiteral("QDialog#FullTable { background: %1; }").arg(WHITE));
    auto* box = new QVBoxLayout(&full);
    box->setContentsMargins(24, 20, 24, 20);
    box->setSpacing(10);
    box->addWidget(_label(title, 20, NAVY, QFont::DemiBold, true, QStringLiteral("serif")));
    box->addWidget(_label(QStringLiteral("%1  \u00b7  %2  \u00b7  %3")
                              .arg(book, book_kind(chosen_book),
                                   provenance_words(QString::fromStdString(shown_table->name()))),
                          12, MID, QFont::Normal, true));
    auto* view = new TableView;
    view->show_table(shown_table);
    box->addWidget(view, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(_label(QString::fromUtf8(FOOTNOTE), 12, MID));
    bottom->addStretch(1);
    QPushButton* close = nav_button(QStringLiteral("Close"), nullptr, MID, true);
    connect(close, &QPushButton::clicked, &full, &QDialog::accept);
    bottom->addWidget(close);
    box->addLayout(bottom);
    close->setDefault(true);
    full.exec();
}

// Hands the choice back and closes. With nothing chosen the dialog stays open, even if this is
// reached without the button.
void TablePicker::accept_choice()
{
    if (!chosen_table) {
        return;
    }
    // Emitted before accept(), so a directly connected receiver has the choice before the dialog
    // closes.
    emit tableChosen(chosen_book, *chosen_table);
    accept();
}

}  // namespace app
