#pragma once
// Small pieces the reference screens are framed with: strips ruled off on
// one side, plain grounds, a scroller that shows its body's ground, the
// navigation buttons of a dialog's footer, the title and foot strips of a
// reference dialog with their close buttons, and the restyling of a label
// when its row is selected.
//
//   ruled_strip("Footer", BG, "top")     a frame on BG with a 1 px BORDER rule at its top
//   nav_button("  Insert", "insert", WHITE, true)
//   title_strip("GuideHeader", 76, 14, title, subtitle, glyph_label("help", TEAL, 22))

#include "app/kit/theme.h"

#include <QFont>
#include <QString>

class QDialog;
class QFrame;
class QHBoxLayout;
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

/// A strip's frame and the row laid in it, for the caller's own widgets.
struct StripRow {
    QFrame* frame = nullptr;
    QHBoxLayout* line = nullptr;
};

/// The title strip atop a reference dialog: a frame named `name` on WHITE
/// ruled at its bottom, `height` px high, its row inset 24 px at either end
/// with `spacing` between; `lead` (when given) first, centred, then the
/// title (serif 21, NAVY, DemiBold) over the wrapped subtitle (12, MID) in a
/// column that takes the spare width.
StripRow title_strip(const QString& name, int height, int spacing, const QString& title, const QString& subtitle,
                     QWidget* lead = nullptr);
/// The strip along a reference dialog's foot: a frame named `name` on BG
/// ruled at its top, `height` px high, its row inset 24 px at either end
/// with 12 px between, the `glyph` in TEAL at 16 px first, centred.
StripRow foot_strip(const QString& name, int height, const QString& glyph);
/// A title strip's close button: the close glyph in MID at 16 px on a quiet
/// 32 px square, a pointing hand, `tip` as its tooltip; never pressed by
/// Return.
QPushButton* close_glyph_button(const QString& tip);
/// A foot strip's primary "Close" button, which accepts `dialog`.
QPushButton* accept_close_button(QDialog* dialog);
/// Gives a label another colour and font, keeping its transparent ground.
void restyle_label(QLabel* label, const QString& colour, const QFont& font);
/// Shows a glyph on a label that already has its size.
void show_glyph(QLabel* label, const char* name, const char* colour, int size, double stroke = 1.6);

}  // namespace app
