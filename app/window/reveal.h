#pragma once
// Scrolling a panel so that one of its widgets is in view.

class QScrollArea;
class QWidget;

namespace app {

/// Scrolls `area` the least it takes to show all of `target` (a widget
/// inside it) with `margin` pixels above and below; nothing moves when it is
/// in view already. A target taller than the view is shown from its top.
void reveal(QScrollArea* area, QWidget* target, int margin = 0);

}  // namespace app
