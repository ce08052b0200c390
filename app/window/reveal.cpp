/*
 * Brings a widget inside a scrolled panel into view, working in the coordinates of the panel's
 * inner widget.
 */
#include "app/window/reveal.h"

#include <QScrollArea>
#include <QScrollBar>

namespace app {

void reveal(QScrollArea* area, QWidget* target, int margin)
{
    if (area == nullptr || target == nullptr || area->widget() == nullptr || !target->isVisibleTo(area->widget())) {
        return;
    }
    const int top = target->mapTo(area->widget(), QPoint(0, 0)).y();
    // In a 300 px view with margin 4, a 293 px target is already too tall: 293 + 8 > 300.
    if (target->height() + 2 * margin > area->viewport()->height()) {
        area->verticalScrollBar()->setValue(top - margin);
        return;
    }
    area->ensureWidgetVisible(target, 0, margin);
}

void show_at_width(QWidget* widget, int width)
{
    if (width > 0 && widget->width() != width) {
        widget->resize(width, widget->height());
    }
    widget->show();
}

}  // namespace app
