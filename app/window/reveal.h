#pragma once
// Scrolling a panel so that one of its widgets is in view.

class QScrollArea;
class QWidget;

namespace app {

/// Scrolls `area` the least it takes to show all of `target` (a widget
/// inside it) with `margin` pixels above and below; nothing moves when it is
/// in view already. A target taller than the view is shown from its top.
void reveal(QScrollArea* area, QWidget* target, int margin = 0);

/// Shows a widget just put into a shown layout at `width`, the width the
/// layout will give it: showing lays its contents out at once, and at a new
/// widget's own width (100 px) every wrapped text would be set line by line
/// only to be set again. A width below 1 (a layout not placed yet) leaves the
/// widget's width alone.
void show_at_width(QWidget* widget, int width);

}  // namespace app
