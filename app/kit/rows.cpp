/*
 * Builds lists of rows that can be walked and chosen from the keyboard, and the column that frames
 * such a list. Sibling rows under one parent act as a group without a separate controller: each
 * looks up its siblings when a key arrives or its selection changes, and one of them is the
 * group's Tab stop. A key press ends in the clicked signal, and it is for the receiver to call
 * set_selected on the rows, which moves the Tab stop and swaps styles. list_column must have made
 * its own row layout before add_row is used.
 */
#include "app/kit/rows.h"

#include "app/kit/frames.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

// ---------------------------------------------------------------------------
// KeyedRow

KeyedRow::KeyedRow(QWidget* parent) : ClickableFrame(parent) { setFocusPolicy(Qt::StrongFocus); }

// Siblings come in the order of the parent's children, which the arrow keys then follow, so rows
// should be created in the order they are shown. Testing isHidden rather than isVisible lets rows
// count while their window has not been shown yet.
std::vector<KeyedRow*> KeyedRow::list_rows() const
{
    std::vector<KeyedRow*> rows;
    if (!parentWidget()) {
        rows.push_back(const_cast<KeyedRow*>(this));
        return rows;
    }
    for (QObject* child : parentWidget()->children()) {
        auto* row = qobject_cast<KeyedRow*>(child);
        if (row && !row->isHidden() && row->isEnabled()) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Of three rows with the second chosen, Tab stops at the second; the others drop to ClickFocus,
// which Tab passes over but the mouse can still focus. Clear the old row as well as setting the
// new one: with two marked, the earlier in the list keeps the stop.
void KeyedRow::set_chosen(bool selected)
{
    m_selected = selected;
    // Tab stops at the list's chosen row, or at its first while none is.
    const std::vector<KeyedRow*> rows = list_rows();
    // Happens when every row is hidden or disabled; front() below needs at least one.
    if (rows.empty()) {
        return;
    }
    const auto chosen = std::find_if(rows.begin(), rows.end(), [](const KeyedRow* row) { return row->m_selected; });
    const KeyedRow* stop = chosen != rows.end() ? *chosen : rows.front();
    for (KeyedRow* row : rows) {
        row->setFocusPolicy(row == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void KeyedRow::choose_by_key()
{
    // A receiver of clicked may rebuild the list and delete this row, so no member may be touched
    // after the signal until the pointer is checked.
    const QPointer<KeyedRow> row(this);
    setFocus(Qt::OtherFocusReason);
    emit clicked();
    if (!row) {
        return;
    }
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(this, 0, 8);
            break;
        }
    }
}

QString KeyedRow::focus_rule(const QString& name, const QString& declarations)
{
    // The leading space lets the rule be appended straight after another one.
    return QStringLiteral(" QFrame#%1:focus { %2 }").arg(name, declarations);
}

void KeyedRow::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys on the number pad carry KeypadModifier, which would otherwise make them look like
    // a modified key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        ClickableFrame::keyPressEvent(event);
        return;
    }
    const std::vector<KeyedRow*> rows = list_rows();
    const auto here = std::find(rows.begin(), rows.end(), this);
    // With four rows and focus on index 1, Down gives 2; on index 3 it gives min(4, 3) = 3, which
    // equals the current place, so nothing moves. A row missing from the list gets an index equal
    // to the size, and the test before the move rules it out.
    const std::ptrdiff_t at = here - rows.begin();
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(rows.size()) - 1;
    std::ptrdiff_t to = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        to = std::max<std::ptrdiff_t>(at - 1, 0);
        break;
    case Qt::Key_Down:
        to = std::min(at + 1, last);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = last;
        break;
    case Qt::Key_Space:
        event->accept();
        emit clicked();
        return;
    default:
        // Return and Enter among them: the dialog presses its default button.
        ClickableFrame::keyPressEvent(event);
        return;
    }
    // Taken at the ends of the list too, so that the list does not scroll
    // away from the row the keyboard rests on.
    event->accept();
    if (here != rows.end() && to != at) {
        // The target's receiver may delete this row too, so nothing follows the call.
        rows[static_cast<std::size_t>(to)]->choose_by_key();
    }
}

void follow_reading_order(QWidget* window)
{
    std::vector<QWidget*> order;
    const auto walk = [&order](const auto& self, QWidget* widget) -> void {
        for (QObject* child : widget->children()) {
            auto* inner = qobject_cast<QWidget*>(child);
            if (!inner || inner->isWindow()) {
                continue;
            }
            // Rows with ClickFocus are linked in as well, so a row that set_chosen later makes the
            // Tab stop already has its right place in the chain. A widget that takes no focus is
            // left out, but its children are still visited.
            if (inner->focusPolicy() != Qt::NoFocus) {
                order.push_back(inner);
            }
            self(self, inner);
        }
    };
    walk(walk, window);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

// ---------------------------------------------------------------------------
// SelectableRow

SelectableRow::SelectableRow(const QString& name, RowLook look, const QString& accent, const QString& tint,
                             QWidget* parent)
    : KeyedRow(parent)
{
    // The style rules select by this name, so changing it later would leave the row unstyled. Both
    // sheets are built here, and neither is applied until set_selected is first called.
    setObjectName(name);
    const QString chosen_focus = focus_rule(name, QStringLiteral("border-color: %1;").arg(NAVY));
    switch (look) {
    case RowLook::Card:
        m_chosen_style = QStringLiteral("QFrame#%1 { background: %2; border: 1.5px solid %3; border-radius: 8px; }")
                             .arg(name, tint, accent) +
                         chosen_focus;
        m_rest_style = QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; } "
                                      "QFrame#%1:hover { border-color: %4; }")
                           .arg(name, WHITE, BORDER, accent) +
                       focus_rule(name, QStringLiteral("border-color: %1;").arg(accent));
        break;
    case RowLook::QuietCard:
        m_chosen_style = QStringLiteral("QFrame#%1 { background: %2; border: 1.5px solid %3; border-radius: 8px; }")
                             .arg(name, tint, accent) +
                         chosen_focus;
        // The unseen border is as wide as the chosen one, so selecting the row does not shift its
        // contents.
        m_rest_style = QStringLiteral("QFrame#%1 { background: transparent; border: 1.5px solid transparent; "
                                      "border-radius: 8px; }")
                           .arg(name) +
                       focus_rule(name, QStringLiteral("border-color: %1;").arg(accent));
        break;
    case RowLook::Bar:
        // The edge is there, unseen, in every state, so that the keyboard's
        // does not move the row's words.
        m_chosen_style =
            QStringLiteral("QFrame#%1 { background: %2; border: 1.5px solid transparent; border-radius: 6px; }")
                .arg(name, accent) +
            chosen_focus;
        m_rest_style = QStringLiteral("QFrame#%1 { background: transparent; border: 1.5px solid transparent; "
                                      "border-radius: 6px; } QFrame#%1:hover { background: %2; }")
                           .arg(name, BG) +
                       focus_rule(name, QStringLiteral("background: %1;").arg(BG));
        break;
    }
}

void SelectableRow::shade_label(QLabel* label, LabelShade rest, LabelShade chosen)
{
    // Index 0 is the resting shade and index 1 the chosen one, as set_selected reads them. The new
    // shade shows from the next set_selected on.
    m_labels.push_back({label, {std::move(rest), std::move(chosen)}});
}

void SelectableRow::shade_glyph(QLabel* label, GlyphShade rest, GlyphShade chosen)
{
    m_glyphs.push_back({label, {rest, chosen}});
}

void SelectableRow::set_selected(bool selected)
{
    set_chosen(selected);
    setStyleSheet(selected ? m_chosen_style : m_rest_style);
    const std::size_t state = selected ? 1 : 0;
    for (const auto& [label, shades] : m_glyphs) {
        const GlyphShade& shade = shades[state];
        show_glyph(label, shade.name, shade.colour, shade.size, shade.stroke);
    }
    for (const auto& [label, shades] : m_labels) {
        restyle_label(label, shades[state].colour, shades[state].font);
    }
}

// ---------------------------------------------------------------------------
// The list column

ListColumn list_column(const ListColumnLook& look)
{
    ListColumn made;
    made.frame = ruled_strip(look.stem + QStringLiteral("Column"), look.ground, QStringLiteral("right"));
    made.frame->setFixedWidth(look.width);
    auto* box = new QVBoxLayout(made.frame);
    const Padding& p = look.padding;
    if (look.head == ListHead::InList) {
        // The 1 px on the right keeps the contents off the column's ruled edge.
        box->setContentsMargins(0, 0, 1, 0);
    } else if (look.head == ListHead::None) {
        box->setContentsMargins(0, 0, 1, 0);
        box->setSpacing(0);
    } else if (look.head == ListHead::Strip) {
        box->setContentsMargins(0, 0, 1, 0);
        box->setSpacing(0);
        QFrame* head = ruled_strip(look.stem + QStringLiteral("Head"), look.ground, QStringLiteral("bottom"),
                                   BORDER_SOFT);
        head->setFixedHeight(RAIL_HEADER_H);
        auto* line = new QHBoxLayout(head);
        line->setContentsMargins(16, 0, 16, 0);
        line->setSpacing(8);
        made.heading = eyebrow(look.heading, false);
        line->addWidget(made.heading);
        line->addStretch(1);
        made.count = _label(QString(), 12, MUTED);
        line->addWidget(made.count);
        box->addWidget(head);
    } else {
        // Padding runs top, right, bottom, left, while the call takes left, top, right, bottom:
        // {1, 2, 3, 4} becomes (4, 1, 2, 3).
        box->setContentsMargins(p[3], p[0], p[1], p[2]);
        box->setSpacing(8);
        made.heading = eyebrow(look.heading, false);
        box->addWidget(made.heading);
    }

    if (look.view) {
        // A column given its own view gets no row layout, so add_row must not be used on it.
        box->addWidget(look.view, 1);
    } else {
        QWidget* list = ground_widget(look.stem + QStringLiteral("List"), look.ground);
        made.rows = new QVBoxLayout(list);
        if (look.head == ListHead::Strip) {
            made.rows->setContentsMargins(8, 8, 8, 8);
        } else if (look.head == ListHead::InList || look.head == ListHead::None) {
            made.rows->setContentsMargins(p[3], p[0], p[1], p[2]);
        } else {
            made.rows->setContentsMargins(0, 0, 0, 0);
        }
        made.rows->setSpacing(look.row_spacing);
        if (look.head == ListHead::InList) {
            made.heading = eyebrow(look.heading, false);
            made.rows->addWidget(made.heading);
            made.rows->addSpacing(6);
        }
        // Holds the rows at the top and must stay the last item, because add_row counts back from
        // it.
        made.rows->addStretch(1);
        QScrollArea* area = plain_scroller(list);
        // The rows take the keyboard and scroll themselves into view.
        area->setFocusPolicy(Qt::NoFocus);
        box->addWidget(area, 1);
    }
    if (!look.note.isEmpty()) {
        box->addWidget(hrule(BORDER));
        box->addWidget(_label(look.note, 12, MID, QFont::Normal, true));
    }
    if (look.foot) {
        box->addWidget(hrule(BORDER));
        box->addLayout(look.foot);
    }
    return made;
}

// Inserts just before the closing stretch. Under an in-list heading the layout starts with
// heading, gap and stretch, so the first row goes in at 3 - 1 = 2 and the next at 3.
void add_row(const ListColumn& column, QWidget* row) { column.rows->insertWidget(column.rows->count() - 1, row); }

}  // namespace app
