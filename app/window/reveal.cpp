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
    if (target->height() + 2 * margin > area->viewport()->height()) {
        area->verticalScrollBar()->setValue(top - margin);
        return;
    }
    area->ensureWidgetVisible(target, 0, margin);
}

}  // namespace app
