#include "app/kit/frames.h"

#include "app/kit/marks.h"
#include "app/kit/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace app {

QFrame* ruled_strip(const QString& name, const QString& ground, const QString& side, const QString& rule)
{
    auto* frame = new QFrame;
    frame->setObjectName(name);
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
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QPushButton* nav_button(const QString& text, const char* glyph, const char* colour, bool primary)
{
    auto* button = new QPushButton(text);
    if (glyph) {
        button->setIcon(glyph_icon(glyph, colour, 16));
        button->setIconSize(QSize(16, 16));
    }
    button->setStyleSheet(nav_button_style(primary));
    button->setFixedHeight(36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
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
