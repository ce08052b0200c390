#pragma once
// The widget kit every screen is built from: one label factory that fixes a
// label's font, colour and selectability, a wrapped label that claims the
// height its text needs, a one-line label that gives ground with an ellipsis,
// cards, chips, rules, a frame that acts as one button, a scroller and the
// one way a layout is emptied before it is rebuilt. Beside them stand three
// probes of what the build carries.
//
// Every label of the kit shows plain text: a figure or a file's words are
// never read as markup.
//
// QLabel::setText and QLabel::text are not virtual: keep WrapLabel and
// ElideLabel pointers typed when setting or reading their text, or the
// height claim and the full text are passed by.

#include "app/kit/theme.h"

#include <QFrame>
#include <QLabel>
#include <QString>

#include <array>
#include <optional>

class QIcon;
class QLayout;
class QPixmap;
class QScrollArea;
class QVBoxLayout;

namespace app {

/// A word-wrapped label that sets its minimum height to the height its text
/// needs at its width, after every resize and every setText.
class WrapLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrapLabel(const QString& text = QString(), QWidget* parent = nullptr);
    void setText(const QString& text);
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void claim_height();

    // A selectable label measures its height by laying its text out twice
    // (at the asked width, then back), and the window's layout passes ask
    // the same widths over and over, a dozen or more on one move between
    // steps; the answers are kept while the text, the font and the margins
    // stay as they were.
    struct Measured {
        int width = -1;
        int height = 0;
    };
    mutable std::array<Measured, 16> m_measured{};
    mutable std::size_t m_next_measured = 0;
    mutable QString m_measured_text;
    mutable QFont m_measured_font;
    mutable QMargins m_measured_margins;
};

/// A one-line label that elides its text at the right to its width; text()
/// gives the full text.
class ElideLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElideLabel(const QString& text = QString(), QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_full; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void shorten();
    QString m_full;
};

/// The one label factory. With `caps` the text is upper-cased here; the font
/// is `sans(size, weight, spacing)`, or `serif(size, weight)` without tracking
/// when `family` is "serif"; the style is "color: C; background: transparent;";
/// the label is selectable by mouse. A WrapLabel when `wrap` is set.
QLabel* _label(const QString& text, int size = 14, const QString& colour = INK,
               QFont::Weight weight = QFont::Normal, bool wrap = false, const QString& family = QString(),
               std::optional<double> spacing = std::nullopt, bool caps = false,
               std::optional<Qt::Alignment> align = std::nullopt);

/// Gives a label of the factory another colour, styled as the factory styles it.
void recolour_label(QLabel* label, const QString& colour);

/// An ElideLabel dressed like _label (sans, no tracking).
ElideLabel* elide_label(const QString& text, int size = 12, const QString& colour = MID,
                        QFont::Weight weight = QFont::Normal);

/// The small upper-case heading of a card or column: 11 px, MID, Bold,
/// tracking 1.0 px.
QLabel* eyebrow(const QString& text, bool wrap = true);

/// A label showing a picture, centred; a non-zero width or height is fixed.
QLabel* svg_label(const QPixmap& pixmap, int width = 0, int height = 0);
/// A label showing an interface glyph, fixed at size x size.
QLabel* glyph_label(const QString& name, const QString& colour = MID, int size = 16, double stroke = 1.6);

/// A problem type's mark and a glyph's button icon, for callers that hold
/// their names and colours as QString.
QPixmap mark_for(const QString& problem_id, const QString& colour, int size);
QIcon icon_for(const QString& glyph, const QString& colour, int size);

/// A 1 px horizontal rule.
QFrame* hrule(const QString& colour = BORDER_SOFT);
/// A 1 px vertical rule of the given height.
QFrame* vrule(int height = 18, const QString& colour = BORDER);

/// The picture at `path` cut to a circle with a gold ring, size x size
/// logical pixels (the header's logo). A missing file gives the ring alone.
QPixmap _round_pixmap(const QString& path, int size, double ratio = 2.0);

/// Padding in the order top, right, bottom, left.
using Padding = std::array<int, 4>;

/// A card: a frame named "Card" styled through QFrame#Card, with its
/// vertical layout `box`.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(const QString& background = WHITE, const QString& border = BORDER, int radius = 10,
                  const QString& left_edge = QString(), Padding padding = {20, 24, 20, 24}, int spacing = 12,
                  QWidget* parent = nullptr);

    QWidget* add(QWidget* widget, int stretch = 0);
    QLayout* add_layout(QLayout* layout);

    QVBoxLayout* box;
};

/// A rounded tag of fixed size: the text's advance in semi-bold 11 px plus
/// 18 wide, 18 high.
class Chip : public QLabel {
    Q_OBJECT
public:
    explicit Chip(const QString& text, const QString& colour = TEAL, const QString& background = TEAL_TINT,
                  QWidget* parent = nullptr);
};

/// A frame that acts as one button: a left click released inside it emits
/// `clicked`. Every label inside lets the mouse through (and so cannot be
/// selected).
class ClickableFrame : public QFrame {
    Q_OBJECT
public:
    explicit ClickableFrame(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void childEvent(QChildEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void let_mouse_through();
};

/// The room a window has on its screen (its parent's, else its own): the
/// screen's available geometry less a title bar's height.
QSize room_for_window(const QWidget* window);
/// Opens the window at `size`, made no larger than its room on the screen
/// and no smaller than its minimum size.
void open_at(QWidget* window, const QSize& size);

/// A frameless scroll area whose widget resizes with it; no horizontal bar,
/// the vertical one as needed.
QScrollArea* scroller(QWidget* widget);

/// Empties the layout: widgets are hidden, detached and deleted later, nested
/// layouts emptied the same way and removed, spacers removed.
void clear_layout(QLayout* layout);

/// Whether the build carries the theory module; false on any failure.
bool _theory_available();
/// Whether the build carries the Animations tab; false on any failure.
bool _animations_available();
/// The number of problem types the engine registers, counted now; 0 on any
/// failure.
int _problem_type_count();

}  // namespace app
