/*
 * Builds the parts that windows are put together from: ruled strips, grounds, scrollers and
 * buttons, with two functions that change an existing label. The title and foot strips start from
 * ruled_strip and hand back the frame with its row layout, so a caller can append its own widgets.
 * The frames and buttons made here have no parent, so the caller has to place them in a layout or
 * give them one.
 */
#include "app/kit/frames.h"

#include "app/kit/marks.h"
#include "app/kit/widgets.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

QFrame* ruled_strip(const QString& name, const QString& ground, const QString& side, const QString& rule)
{
    auto* frame = new QFrame;
    frame->setObjectName(name);
    // The object name in the selector keeps the border off child frames. The order counts too: the
    // four sides are cleared first, then the named one is set, so a side of "top" gives
    // border-top: 1px solid.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: none; border-%3: 1px solid %4; }")
                             .arg(name, ground, side, rule));
    return frame;
}

QWidget* ground_widget(const QString& name, const QString& ground)
{
    auto* widget = new QWidget;
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground, true);
    widget->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }").arg(name, ground));
    return widget;
}

QScrollArea* plain_scroller(QWidget* body)
{
    QScrollArea* area = scroller(body);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    // The viewport is a widget of its own and could otherwise paint its ground behind the body
    // despite the transparent style.
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QPushButton* nav_button(const QString& text, const char* glyph, const char* colour, bool primary)
{
    auto* button = new QPushButton(text);
    // Without a glyph the button shows its text alone and colour goes unused.
    if (glyph) {
        button->setIcon(glyph_icon(glyph, colour, 16));
        button->setIconSize(QSize(16, 16));
    }
    button->setStyleSheet(nav_button_style(primary));
    button->setFixedHeight(36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

StripRow title_strip(const QString& name, int height, int spacing, const QString& title, const QString& subtitle,
                     QWidget* lead)
{
    QFrame* header = ruled_strip(name, WHITE, QStringLiteral("bottom"));
    header->setFixedHeight(height);
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(24, 0, 24, 0);
    line->setSpacing(spacing);
    if (lead) {
        line->addWidget(lead, 0, Qt::AlignVCenter);
    }
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    // Equal stretches above and below hold the two lines at mid-height.
    words->addStretch(1);
    words->addWidget(_label(title, 21, NAVY, QFont::DemiBold, false, QStringLiteral("serif")));
    words->addWidget(_label(subtitle, 12, MID, QFont::Normal, true));
    words->addStretch(1);
    // The words take the spare width, so widgets the caller appends to the row end up towards the
    // right.
    line->addLayout(words, 1);
    return {header, line};
}

StripRow foot_strip(const QString& name, int height, const QString& glyph)
{
    QFrame* footer = ruled_strip(name, BG, QStringLiteral("top"));
    footer->setFixedHeight(height);
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(24, 0, 24, 0);
    line->setSpacing(12);
    line->addWidget(glyph_label(glyph, TEAL, 16), 0, Qt::AlignVCenter);
    return {footer, line};
}

QPushButton* close_glyph_button(const QString& tip)
{
    auto* close = new QPushButton;
    close->setIcon(glyph_icon("close", MID, 16));
    close->setIconSize(QSize(16, 16));
    close->setFixedSize(32, 32);
    close->setStyleSheet(quiet_button_style());
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(tip);
    // A push button inside a dialog is auto-default unless told otherwise, and Enter could then
    // press this one.
    close->setAutoDefault(false);
    return close;
}

QPushButton* accept_close_button(QDialog* dialog)
{
    QPushButton* close = nav_button(QStringLiteral("Close"), nullptr, MID, true);
    // Closing this way ends the dialog with the Accepted result, not Rejected.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    return close;
}

void restyle_label(QLabel* label, const QString& colour, const QFont& font)
{
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    // A wrapped label claims its height afresh in the new font.
    if (auto* wrapped = qobject_cast<WrapLabel*>(label)) {
        wrapped->setText(wrapped->text());
    }
}

void show_glyph(QLabel* label, const char* name, const char* colour, int size, double stroke)
{
    label->setPixmap(glyph_pixmap(name, colour, size, 2.0, stroke));
}

}  // namespace app
