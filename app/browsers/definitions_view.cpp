/*
 * Builds a modal dialog of three columns: the groups, the terms of a group or a search, and the
 * chosen entry. A click on a group runs select_group and a change of the search text runs
 * filter_terms; both refill the middle column through _fill_terms and, when it holds a term, go on
 * to select_term, which marks the row and has show_entry rebuild the right column. The see-also
 * links enter through show_term, which changes the list only when the term is not in it. The
 * column builders set the widget pointers these methods use, so they have to run before the first
 * selection.
 */
#include "app/browsers/definitions_view.h"

#include "app/content/definitions.h"
#include "app/drawings/definition_diagrams.h"
#include "app/kit/frames.h"
#include "app/kit/marks.h"
#include "app/kit/theme.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using definitions::DefinitionEntry;

// Passes the size along because a string_view need not end in a null character.
QString text_of(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Looks a term up in the content's index and gives null for one it lacks, which callers use as the
// test for whether a term exists.
const DefinitionEntry* entry_of(const QString& term)
{
    // The lookup key is only a view into these bytes, so they are held in a local that lives until
    // the search is done.
    const QByteArray bytes = term.toUtf8();
    const auto& by_term = definitions::BY_TERM();
    const auto found = by_term.find(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return found == by_term.end() ? nullptr : found->second;
}

/// The entry's diagram name when a drawing of that name exists.
std::optional<std::string_view> drawn_diagram(const DefinitionEntry& entry)
{
    // An entry can name a diagram for which there is no drawing, so having a name is not enough.
    // The footer's count and _diagram both go through this test and so agree on which entries have
    // a drawing.
    if (entry.diagram && has_definition_diagram(entry.diagram)) {
        return entry.diagram;
    }
    return std::nullopt;
}

}  // namespace

const std::map<QString, QString>& GROUP_TITLES()
{
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid.
    static const std::map<QString, QString> titles = [] {
        std::map<QString, QString> out;
        for (const auto& group : definitions::GROUPS) {
            out[text_of(group.key)] = text_of(group.title);
        }
        return out;
    }();
    return titles;
}

QString group_title(const QString& key)
{
    const auto found = GROUP_TITLES().find(key);
    return found == GROUP_TITLES().end() ? key : found->second;
}

QString entry_symbol(const DefinitionEntry& entry) { return entry.symbol ? text_of(*entry.symbol) : QString(); }

// ---------------------------------------------------------------------------
// GroupRow and TermRow

GroupRow::GroupRow(const QString& group_key, int count, QWidget* parent)
    : SelectableRow(QStringLiteral("GroupRow"), RowLook::Card, TEAL, TEAL_TINT, parent), key(group_key)
{
    // The glyph starts as an empty label; shade_glyph below gives it one picture for the plain row
    // and one for the selected row.
    auto* glyph = new QLabel;
    QLabel* title = _label(group_title(group_key), 13, INK, QFont::DemiBold, true);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(8);
    glyph->setFixedSize(18, 18);
    line->addWidget(glyph, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(title);
    // One term reads "1 term"; any other count takes the s, so 0 gives "0 terms" and 5 gives "5
    // terms".
    words->addWidget(_label(QStringLiteral("%1 term%2").arg(count).arg(count == 1 ? "" : "s"), 12, MID));
    line->addLayout(words, 1);
    shade_glyph(glyph, {"define", MUTED, 18}, {"define", TEAL, 18});
    shade_label(title, {INK, sans(13, QFont::DemiBold)}, {TEAL, sans(13, QFont::DemiBold)});
    // Comes last, so that the glyph and the title already have both their looks when the row takes
    // its first state.
    set_selected(false);
}

// The term is kept as the row's identity: _fill_terms reads it back as the key of term_rows and
// for the click. The symbol sits at the right edge, because the words take all the spare width.
TermRow::TermRow(const DefinitionEntry& entry, QWidget* parent)
    : SelectableRow(QStringLiteral("TermRow"), RowLook::Bar, TEAL, QString(), parent), term(text_of(entry.term))
{
    QLabel* words = _label(term, 13, INK, QFont::Normal, true);
    setMinimumHeight(30);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 5, 10, 5);
    line->setSpacing(8);
    line->addWidget(words, 1);
    // The words turn white and heavier on the selected row, and so does the symbol below, so both
    // have to be given their two looks.
    shade_label(words, {INK, sans(13, QFont::Normal)}, {WHITE, sans(13, QFont::DemiBold)});
    const QString symbol = entry_symbol(entry);
    // Without a symbol no label is made, so the term has the whole width of the row.
    if (!symbol.isEmpty()) {
        QLabel* mark = _label(symbol, 12, MUTED, QFont::DemiBold);
        line->addWidget(mark, 0, Qt::AlignVCenter);
        shade_label(mark, {MUTED, sans(12, QFont::DemiBold)}, {WHITE, sans(12, QFont::DemiBold)});
    }
    set_selected(false);
}

// ---------------------------------------------------------------------------
// DefinitionsView

DefinitionsView::DefinitionsView(const std::optional<QString>& term, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DefinitionsView"));
    setWindowTitle(QString::fromUtf8(TITLE));
    setModal(true);
    setMinimumSize(1040, 660);
    open_at(this, {1280, 840});
    // The selector names this dialog's object, so the ground is not passed on to the widgets
    // inside. It has to match the object name set above.
    setStyleSheet(QStringLiteral("QDialog#DefinitionsView { background: %1; }").arg(WHITE));
    // Set before any column exists, so there is a group to fall back on when no term is asked for.
    // front() needs GROUPS to hold at least one group.
    current_group = text_of(definitions::GROUPS.front().key);

    // The order of the builders is the order on screen. All of them run before the first
    // selection, since select_group uses the search field from _header, the group rows, the list
    // from _term_column and the box from _entry_column.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(_header());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(_group_column());
    body->addWidget(_term_column());
    body->addWidget(_entry_column(), 1);
    page->addLayout(body, 1);
    page->addWidget(_footer());
    // Made default once it belongs to the dialog, which otherwise takes the
    // first button of the focus chain as its default when shown.
    m_close->setDefault(true);

    // An unknown term is treated like none at all: the view opens on the first group and its first
    // term. For a known one the list is still empty here, so show_term goes by way of select_group
    // and lists the term's own group.
    if (term && entry_of(*term)) {
        show_term(*term);
    } else {
        select_group(current_group);
    }
    follow_reading_order(this);
}

// Widgets made later join the end of Qt's focus chain, so after a rebuild the new rows and links
// would come after the footer. The chain is put in order again just before each move, which spares
// every rebuild from doing it.
bool DefinitionsView::focusNextPrevChild(bool next)
{
    follow_reading_order(this);
    return QDialog::focusNextPrevChild(next);
}

QWidget* DefinitionsView::_header()
{
    const auto [header, line] = title_strip(QStringLiteral("DefinitionsHeader"), 72, 16, QString::fromUtf8(TITLE),
                                            QString::fromUtf8(SUBTITLE));
    search_field = new QLineEdit;
    search_field->setFixedSize(260, 34);
    search_field->setStyleSheet(field_style());
    search_field->setFont(sans(14));
    search_field->setPlaceholderText(QStringLiteral("Search the definitions"));
    search_field->addAction(glyph_icon("search", MID, 16), QLineEdit::LeadingPosition);
    // The clear button changes the text like typing does, so it also reaches filter_terms and
    // brings the current group back.
    search_field->setClearButtonEnabled(true);
    // Return is left to the dialog, which presses Close.
    connect(search_field, &QLineEdit::textChanged, this, &DefinitionsView::filter_terms);
    line->addWidget(search_field, 0, Qt::AlignVCenter);

    QPushButton* close = close_glyph_button(QStringLiteral("Close the definitions"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    line->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

QWidget* DefinitionsView::_group_column()
{
    const ListColumn column = list_column(
        {QStringLiteral("Group"), BG, 220, ListHead::Eyebrow, QStringLiteral("Groups"), {14, 14, 14, 14}, 6,
         QStringLiteral("These are the terms the syllabus names. Read the one line first: it is what earns the mark.")});
    const auto& by_group = definitions::BY_GROUP();
    for (const auto& group : definitions::GROUPS) {
        // A copy made for each turn of the loop, which the click handler keeps by value, since it
        // runs long after the loop has ended.
        const QString key = text_of(group.key);
        const auto found = by_group.find(group.key);
        // A group without an entry in the index still gets its row, with a count of 0.
        const int count = found == by_group.end() ? 0 : static_cast<int>(found->second.size());
        auto* row = new GroupRow(key, count);
        connect(row, &ClickableFrame::clicked, this, [this, key] { select_group(key); });
        // The map is ordered by key; the order on screen is that of GROUPS, because the rows are
        // added to the column in this loop.
        group_rows[key] = row;
        add_row(column, row);
    }
    return column.frame;
}

// Makes only the empty column and keeps its heading, count and row layout, which _fill_terms
// writes to on every change of list.
QWidget* DefinitionsView::_term_column()
{
    const ListColumn column = list_column({QStringLiteral("Term"), WHITE, 280, ListHead::Strip, QStringLiteral("Terms")});
    terms_eyebrow = column.heading;
    terms_count = column.count;
    m_term_list = column.rows;
    return column.frame;
}

QWidget* DefinitionsView::_entry_column()
{
    QWidget* column = ground_widget(QStringLiteral("EntryColumn"), BG_SOFT);
    // With the columns of 220 and 280 beside it this comes to 920, which fits the dialog's minimum
    // width of 1040.
    column->setMinimumWidth(420);
    auto* outer = new QVBoxLayout(column);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget;
    holder->setStyleSheet(QStringLiteral("background: transparent;"));
    // entry_box belongs to the widget inside the scroller, so a long entry scrolls while the
    // header, the lists and the footer stay put.
    entry_box = new QVBoxLayout(holder);
    entry_box->setContentsMargins(24, 22, 24, 24);
    entry_box->setSpacing(16);
    entry_scroller = plain_scroller(holder);
    outer->addWidget(entry_scroller);
    return column;
}

QWidget* DefinitionsView::_footer()
{
    const auto [footer, line] = foot_strip(QStringLiteral("DefinitionsFooter"), 60, QStringLiteral("define"));
    const auto& entries = definitions::DEFINITIONS();
    // Counts entries, not drawings: two entries that share one diagram add two.
    const auto drawn = std::count_if(entries.begin(), entries.end(),
                                     [](const DefinitionEntry& entry) { return drawn_diagram(entry).has_value(); });
    line->addWidget(_label(QStringLiteral("%1 definitions in %2 groups  \u00b7  %3 of them drawn")
                               .arg(entries.size())
                               .arg(definitions::GROUPS.size())
                               .arg(drawn),
                           12, MID, QFont::Normal, true),
                    1, Qt::AlignVCenter);
    // Kept in a member because the constructor makes it the default button after the footer has
    // joined the dialog.
    m_close = accept_close_button(this);
    line->addWidget(m_close);
    return footer;
}

void DefinitionsView::select_group(const QString& key, const std::optional<QString>& term)
{
    // Set first, as this is the group filter_terms returns to when a later search is emptied.
    current_group = key;
    // Text of blanks only is no search to filter_terms either, so it is left in the field and does
    // not vanish while someone types a leading space.
    if (!search_field->text().trimmed().isEmpty()) {
        // Clearing the field would otherwise emit textChanged, and filter_terms would call back
        // into this method and fill the list once more in the middle of this call.
        const QSignalBlocker quiet(search_field);
        search_field->clear();
    }
    for (auto& [group, row] : group_rows) {
        row->set_selected(group == key);
    }
    std::vector<const DefinitionEntry*> entries;
    const QByteArray bytes = key.toUtf8();
    const auto& by_group = definitions::BY_GROUP();
    if (const auto found =
            by_group.find(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        found != by_group.end()) {
        entries = found->second;
    }
    _fill_terms(entries, group_title(key));
    // An unknown key or a group without entries ends here with an empty list, since front() below
    // needs an entry.
    if (entries.empty()) {
        return;
    }
    // term_rows was rebuilt just above, so it holds this group's terms only. A term from another
    // group fails the test and the group's first term is taken.
    const bool listed_term = term && term_rows.count(*term) > 0;
    select_term(listed_term ? *term : text_of(entries.front()->term));
}

// Lists the matches from all groups. An empty needle ends the search and restores the group last
// browsed, with its first term selected.
void DefinitionsView::filter_terms(const QString& text)
{
    const QString needle = text.trimmed();
    if (needle.isEmpty()) {
        select_group(current_group);
        return;
    }
    // Matches can come from several groups, so none is marked. current_group keeps its value,
    // which is what lets the end of the search find its way back.
    for (auto& [group, row] : group_rows) {
        row->set_selected(false);
    }
    const auto matches = definitions::search(needle);
    _fill_terms(matches, QStringLiteral("Matching \"%1\"").arg(needle));
    if (matches.empty()) {
        show_nothing_found(needle);
        return;
    }
    // A match that names the needle beats one that only mentions it.
    const DefinitionEntry* chosen = matches.front();
    // Takes the first match whose term or other name contains the needle, whatever its case. If
    // the first entry has the needle only in its explanation and the third has it in its name, the
    // third is selected, while the list keeps its order. With no such entry the first match
    // stands.
    for (const DefinitionEntry* entry : matches) {
        // The space keeps the end of the term and the start of the other name from joining into a
        // word that neither contains.
        const QString named = text_of(entry->term) + QLatin1Char(' ') + (entry->also ? text_of(*entry->also) : QString());
        if (named.contains(needle, Qt::CaseInsensitive)) {
            chosen = entry;
            break;
        }
    }
    select_term(text_of(chosen->term));
}

void DefinitionsView::select_term(const QString& term)
{
    // An unknown term changes nothing: the marks, current_term and the entry on screen stay as
    // they are.
    const DefinitionEntry* entry = entry_of(term);
    if (!entry) {
        return;
    }
    current_term = term;
    // Goes over every row, so the former selection is cleared in the same pass that marks the new
    // one.
    for (auto& [listed_term, row] : term_rows) {
        row->set_selected(listed_term == term);
    }
    show_entry(*entry);
}

void DefinitionsView::show_term(const QString& term)
{
    const DefinitionEntry* entry = entry_of(term);
    if (!entry) {
        return;
    }
    // A term already listed is selected in place, so a search and its results survive following a
    // link between two matches. Otherwise the term's own group is opened, and select_group empties
    // the search on the way.
    if (term_rows.count(term)) {
        select_term(term);
    } else {
        select_group(text_of(entry->group), term);
    }
}

void DefinitionsView::_fill_terms(const std::vector<const DefinitionEntry*>& entries, const QString& heading)
{
    clear_layout(m_term_list);
    // The rows leave with the layout's content, so both collections that point to them are emptied
    // along with it.
    term_rows.clear();
    listed.clear();
    terms_eyebrow->setText(heading.toUpper());
    terms_count->setText(QString::number(entries.size()));
    for (const DefinitionEntry* entry : entries) {
        auto* row = new TermRow(*entry);
        // The click handler keeps its own copy of the term and needs neither the row nor the entry
        // later.
        const QString term = row->term;
        connect(row, &ClickableFrame::clicked, this, [this, term] { select_term(term); });
        // term_rows finds a row by its term and is sorted by it; listed keeps the order on screen.
        term_rows[term] = row;
        listed.push_back(row);
        m_term_list->addWidget(row);
    }
    m_term_list->addStretch(1);
}

void DefinitionsView::show_nothing_found(const QString& needle)
{
    clear_layout(entry_box);
    auto* card = new Card(WHITE, BORDER, 10, QString(), {20, 24, 20, 24}, 8);
    card->add(eyebrow(QStringLiteral("Nothing matched")));
    card->add(_label(QStringLiteral("No definition contains \"%1\".").arg(needle.trimmed()), 18, NAVY, QFont::DemiBold,
                     true, QStringLiteral("serif")));
    card->add(_label(QStringLiteral("Try a shorter word, or the symbol - \"GZ\", \"FSC\", \"MCTC\" - or pick a group on "
                                    "the left."),
                     14, MID, QFont::Normal, true));
    entry_box->addWidget(card);
    entry_box->addStretch(1);
    // filter_terms has already brought the count to 0 through _fill_terms; setting it here makes a
    // direct call show the same.
    terms_count->setText(QStringLiteral("0"));
}

void DefinitionsView::show_entry(const DefinitionEntry& entry)
{
    // The whole column is built anew for each entry, so no widget of the previous one may be kept
    // across this call.
    clear_layout(entry_box);
    entry_box->addWidget(_masthead(entry));
    entry_box->addWidget(_definition_card(entry));
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    row->addWidget(_body_card(entry), 1, Qt::AlignTop);
    // The diagram, exam and see-also builders return null when the entry has nothing for them, and
    // the part is then left out. Without a diagram the body card takes the full width.
    if (QWidget* diagram = _diagram(entry)) {
        row->addWidget(diagram, 0, Qt::AlignTop);
    }
    entry_box->addLayout(row);
    if (QWidget* exam = _exam_card(entry)) {
        entry_box->addWidget(exam);
    }
    if (QWidget* links = _see_also(entry)) {
        entry_box->addWidget(links);
    }
    entry_box->addStretch(1);
    // The scroller would otherwise keep the offset of the previous entry and could open the new
    // one halfway down.
    entry_scroller->verticalScrollBar()->setValue(0);
}

QWidget* DefinitionsView::_masthead(const DefinitionEntry& entry)
{
    auto* masthead = new QWidget;
    masthead->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* box = new QVBoxLayout(masthead);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    box->addWidget(_label(group_title(text_of(entry.group)), 11, TEAL, QFont::Bold, false, QString(), 1.0, true));
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    // If the text measures 212.3 px, the limit set below is 213 + 4 = 217 px.
    QLabel* term = _label(text_of(entry.term), 30, NAVY, QFont::DemiBold, true, QStringLiteral("serif"));
    // As wide as the term on one line where there is room, wrapping only
    // where there is not; the chip follows the last word.
    term->setMaximumWidth(static_cast<int>(std::ceil(QFontMetricsF(term->font()).horizontalAdvance(term->text()))) + 4);
    line->addWidget(term, 1, Qt::AlignBottom);
    const QString symbol = entry_symbol(entry);
    if (!symbol.isEmpty()) {
        line->addWidget(new Chip(symbol, TEAL, TEAL_TINT), 0, Qt::AlignBottom);
    }
    // Takes the room left once the term has reached its maximum width, so the chip is not pushed
    // to the right edge.
    line->addStretch(0);
    box->addLayout(line);
    // The other name may be absent or present but empty; both leave the line out.
    if (entry.also && !entry.also->empty()) {
        box->addWidget(_label(QStringLiteral("also called %1").arg(text_of(*entry.also)), 13, MID, QFont::Normal, true));
    }
    return masthead;
}

QWidget* DefinitionsView::_definition_card(const DefinitionEntry& entry)
{
    auto* card = new Card(NAVY, NAVY, 10, QString(), {18, 24, 20, 24}, 8);
    card->add(_label(QString::fromUtf8(DEFINITION_EYEBROW), 11, MUTED, QFont::Bold, true, QString(), 1.0, true));
    card->add(_label(text_of(entry.one_line), 19, WHITE, QFont::DemiBold, true, QStringLiteral("serif")));
    return card;
}

QWidget* DefinitionsView::_body_card(const DefinitionEntry& entry)
{
    auto* card = new Card(WHITE, BORDER, 10, QString(), {20, 24, 20, 24}, 10);
    card->add(eyebrow(QStringLiteral("What it means")));
    card->add(_label(text_of(entry.body), 15, INK, QFont::Normal, true));
    card->box->addStretch(1);
    return card;
}

// Returns null both for an entry without a drawing and when the drawing yields no pixmap, so
// show_entry has one case to handle.
QWidget* DefinitionsView::_diagram(const DefinitionEntry& entry)
{
    const auto name = drawn_diagram(entry);
    if (!name) {
        return nullptr;
    }
    const auto pixmap = definition_pixmap(name, DIAGRAM_W, DIAGRAM_H);
    if (!pixmap) {
        return nullptr;
    }
    auto* holder = new QWidget;
    holder->setStyleSheet(QStringLiteral("background: transparent;"));
    // 300 + 32 = 332 px: the picture and the 15 px margins on both sides take 330, which leaves 2
    // px for the frame's edge.
    holder->setFixedWidth(DIAGRAM_W + 32);
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    box->addWidget(eyebrow(QString::fromUtf8(DIAGRAM_EYEBROW)));
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("DiagramFrame"));
    // Restricted to the object name because a QLabel is a QFrame too, and a plain QFrame rule
    // would also draw the card's edge around the picture inside.
    frame->setStyleSheet(QStringLiteral("QFrame#DiagramFrame { %1 }").arg(card_style(WHITE, BORDER, 8)));
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(15, 12, 15, 12);
    inside->addWidget(svg_label(*pixmap, DIAGRAM_W, DIAGRAM_H));
    box->addWidget(frame);
    box->addStretch(1);
    return holder;
}

QWidget* DefinitionsView::_exam_card(const DefinitionEntry& entry)
{
    // Here an empty text, not an absent value, means that the entry has no examination note.
    if (entry.exam.empty()) {
        return nullptr;
    }
    auto* card = new Card(GOLD_TINT, GOLD_BORDER, 8, GOLD, {14, 18, 14, 18}, 0);
    auto* line = new QHBoxLayout;
    line->setSpacing(14);
    line->addWidget(glyph_label(QStringLiteral("lamp"), GOLD_DARK, 20), 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    words->addWidget(_label(QString::fromUtf8(EXAM_HEADING), 12, GOLD_DARK, QFont::Bold, false, QString(), 0.4));
    words->addWidget(_label(text_of(entry.exam), 14, INK, QFont::Normal, true));
    line->addLayout(words, 1);
    card->add_layout(line);
    return card;
}

// Keeps only the related terms that have an entry, so that each link has somewhere to go, and
// returns null when none is left.
QWidget* DefinitionsView::_see_also(const DefinitionEntry& entry)
{
    QStringList known;
    for (std::string_view term : entry.see_also) {
        if (entry_of(text_of(term))) {
            known.push_back(text_of(term));
        }
    }
    if (known.isEmpty()) {
        return nullptr;
    }
    auto* strip = new QFrame;
    strip->setObjectName(QStringLiteral("SeeAlso"));
    strip->setStyleSheet(QStringLiteral("QFrame#SeeAlso { %1 }").arg(card_style(WHITE, BORDER, 8)));
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(10);
    line->addWidget(_label(QStringLiteral("See also"), 11, MID, QFont::Bold, false, QString(), 1.0, true));
    for (const QString& term : known) {
        auto* link = new QPushButton(term);
        link->setFlat(true);
        link->setStyleSheet(link_button_style(BLUE));
        link->setFont(sans(13, QFont::DemiBold));
        link->setCursor(Qt::PointingHandCursor);
        // Keeps each link at the width of its words, so the spare room goes to the stretch at the
        // end of the strip.
        link->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The term is captured by value, since the list it comes from ends with this method. After
        // show_term the term's row is in the list, either from before or because its group was
        // opened, and so it can take the focus.
        connect(link, &QPushButton::clicked, this, [this, term] {
            show_term(term);
            // The link goes with the entry it stood in: the keyboard moves on
            // to the term's row.
            if (const auto row = term_rows.find(term); row != term_rows.end()) {
                row->second->setFocus(Qt::OtherFocusReason);
            }
        });
        line->addWidget(link);
    }
    line->addStretch(1);
    return strip;
}

}  // namespace app
