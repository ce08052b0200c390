#pragma once
// Small pieces the reference screens are framed with: strips ruled off on
// one side, plain grounds, a scroller that shows its body's ground, the
// navigation buttons of a dialog's footer and the restyling of a label
// when its row is selected.
//
//   ruled_strip("Footer", BG, "top")     a frame on BG with a 1 px BORDER rule at its top
//   nav_button("  Insert", "insert", WHITE, true)

#include "app/kit/theme.h"

#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace app {

/// A frame named `name` on `ground` with a 1 px rule of `rule` along one
/// side ("top", "bottom", "left" or "right").
QFrame* ruled_strip(const QString& name, const QString& ground, const QString& side, const QString& rule = BORDER);
/// A plain widget named `name` that paints `ground`.
QWidget* ground_widget(const QString& name, const QString& ground);
/// scroller() whose own ground stays transparent, so the body's shows.
QScrollArea* plain_scroller(QWidget* body);
/// A navigation button 36 px high with a pointing hand, the glyph (when
/// given) in `colour` at 16 px as its icon.
QPushButton* nav_button(const QString& text, const char* glyph = nullptr, const char* colour = MID,
                        bool primary = false);
/// Gives a label another colour and font, keeping its transparent ground.
void restyle_label(QLabel* label, const QString& colour, const QFont& font);
/// Shows a glyph on a label that already has its size.
void show_glyph(QLabel* label, const char* name, const char* colour, int size, double stroke = 1.6);

}  // namespace app
