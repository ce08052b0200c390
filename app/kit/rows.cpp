#include "app/kit/rows.h"

#include "app/kit/frames.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

// ---------------------------------------------------------------------------
// SelectableRow

SelectableRow::SelectableRow(const QString& name, RowLook look, const QString& accent, const QString& tint,
                             QWidget* parent)
    : ClickableFrame(parent)
{
    setObjectName(name);
    switch (look) {
    case RowLook::Card:
        m_chosen_style = QStringLiteral("QFrame#%1 { background: %2; border: 1.5px solid %3; border-radius: 8px; }")
                             .arg(name, tint, accent);
        m_rest_style = QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; } "
                                      "QFrame#%1:hover { border-color: %4; }")
                           .arg(name, WHITE, BORDER, accent);
        break;
    case RowLook::QuietCard:
        m_chosen_style = QStringLiteral("QFrame#%1 { background: %2; border: 1.5px solid %3; border-radius: 8px; }")
                             .arg(name, tint, accent);
        m_rest_style = QStringLiteral("QFrame#%1 { background: transparent; border: 1.5px solid transparent; "
                                      "border-radius: 8px; }")
                           .arg(name);
        break;
    case RowLook::Bar:
        m_chosen_style = QStringLiteral("QFrame#%1 { background: %2; border-radius: 6px; }").arg(name, accent);
        m_rest_style = QStringLiteral("QFrame#%1 { background: transparent; border-radius: 6px; } "
                                      "QFrame#%1:hover { background: %2; }")
                           .arg(name, BG);
        break;
    }
}

void SelectableRow::shade_label(QLabel* label, LabelShade rest, LabelShade chosen)
{
    m_labels.push_back({label, {std::move(rest), std::move(chosen)}});
}

void SelectableRow::shade_glyph(QLabel* label, GlyphShade rest, GlyphShade chosen)
{
    m_glyphs.push_back({label, {rest, chosen}});
}

void SelectableRow::set_selected(bool selected)
{
    m_selected = selected;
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
        box->setContentsMargins(p[3], p[0], p[1], p[2]);
        box->setSpacing(8);
        made.heading = eyebrow(look.heading, false);
        box->addWidget(made.heading);
    }

    if (look.view) {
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
        made.rows->addStretch(1);
        box->addWidget(plain_scroller(list), 1);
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

void add_row(const ListColumn& column, QWidget* row) { column.rows->insertWidget(column.rows->count() - 1, row); }

}  // namespace app
