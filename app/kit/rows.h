#pragma once
// The pieces the reference screens list their choices with: a row that is
// chosen or not and draws itself so, that the keyboard works as the mouse
// does, and the column such rows stand in.
//
//   auto* row = new SelectableRow("TableRow", RowLook::Bar, BLUE);
//   row->shade_label(name, {INK, sans(13)}, {WHITE, sans(13, QFont::DemiBold)});
//   row->set_selected(false);
//
//   ListColumn column = list_column({"Book", BG, 380, ListHead::Eyebrow, "Data book", {16, 14, 16, 14}, 8});
//   column.rows->insertWidget(column.rows->count() - 1, row);
//
//   list_column({.stem = "Chapters", .ground = WHITE, .width = 344, .head = ListHead::None, .view = tree});

#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include <QFont>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QLayout;
class QVBoxLayout;

namespace app {

/// A row of a list (the rows that share its parent widget, in the order they
/// were added) that the keyboard works as the mouse does: Up and Down, Home
/// and End move to another row of the list and choose it, as a click would;
/// Space chooses the row the keyboard rests on; Return and Enter go on to the
/// dialog, which presses its default button. Tab stops at one row of each
/// list, the chosen one (the first while none is), so that a list is one
/// step of the Tab order however long it is.
class KeyedRow : public ClickableFrame {
    Q_OBJECT
public:
    explicit KeyedRow(QWidget* parent = nullptr);

    bool is_selected() const { return m_selected; }
    /// The rows of this row's list, this one among them.
    std::vector<KeyedRow*> list_rows() const;
    /// Takes the keyboard, scrolls into view and is chosen, as a click chooses it.
    void choose_by_key();

    /// The rule that draws a row named `name` while the keyboard rests on it.
    static QString focus_rule(const QString& name, const QString& declarations);

protected:
    /// Records whether the row is chosen and moves its list's Tab stop.
    void set_chosen(bool selected);
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_selected = false;
};

/// Sets the Tab order of a window's widgets to the order they stand in its
/// tree of widgets, which is the order the screen reads in: a list rebuilt
/// after the rest of the screen is put back in its place. Widgets that take no
/// focus, and the windows inside it, are left out.
void follow_reading_order(QWidget* window);

/// The frame a selectable row draws.
enum class RowLook {
    /// A white card edged in BORDER that takes the accent's edge on hover;
    /// chosen, the tint's ground and a 1.5 px accent edge.
    Card,
    /// Chosen, the card's tint and accent edge; nothing drawn until then.
    QuietCard,
    /// Chosen, a bar filled with the accent; the BG ground on hover.
    Bar,
};

/// A label's colour and font in one state of its row.
struct LabelShade {
    QString colour;
    QFont font;
};

/// A glyph's name, colour, size and stroke in one state of its row.
struct GlyphShade {
    const char* name;
    const char* colour;
    int size;
    double stroke = 1.6;
};

/// A row of a reference screen's list: one button (a KeyedRow) that is
/// chosen or not, its frame and every label and glyph given to it drawn for
/// the state it is in. A new row is drawn unchosen once set_selected is
/// called; the screen calls it after giving the row its parts. While the
/// keyboard rests on it, an unchosen row shows its hover look (a quiet card,
/// which has none, the accent's edge) and a chosen one a NAVY edge.
class SelectableRow : public KeyedRow {
    Q_OBJECT
public:
    /// A row named `name` (its style sheets address QFrame#name) in `look`;
    /// `accent` edges or fills it when chosen, `tint` is a chosen card's ground.
    SelectableRow(const QString& name, RowLook look, const QString& accent, const QString& tint = QString(),
                  QWidget* parent = nullptr);

    /// `label` drawn in `rest` while the row is not chosen, in `chosen` while it is.
    void shade_label(QLabel* label, LabelShade rest, LabelShade chosen);
    /// `label` shows the glyph `rest` while the row is not chosen, `chosen` while it is.
    void shade_glyph(QLabel* label, GlyphShade rest, GlyphShade chosen);

    void set_selected(bool selected);

private:
    QString m_chosen_style;
    QString m_rest_style;
    std::vector<std::pair<QLabel*, std::array<LabelShade, 2>>> m_labels;
    std::vector<std::pair<QLabel*, std::array<GlyphShade, 2>>> m_glyphs;
};

/// What stands above a list column's rows.
enum class ListHead {
    /// The heading, an eyebrow, in the column's padding above the list.
    Eyebrow,
    /// A strip RAIL_HEADER_H high, ruled off below in BORDER_SOFT, with the
    /// heading at its left and a count at its right; no padding.
    Strip,
    /// The heading, an eyebrow, at the top of the list itself, scrolling
    /// with the rows; the padding is the list's.
    InList,
    /// Nothing above the list, which runs from the column's top edge; the
    /// padding is the list's.
    None,
};

/// How a list column is made. The frame is named stem + "Column", the list
/// stem + "List" and a head strip stem + "Head".
struct ListColumnLook {
    QString stem;
    QString ground;
    int width;
    ListHead head;
    /// Unused by ListHead::None.
    QString heading = QString();
    /// Around the column's contents (ListHead::Eyebrow) or the list's
    /// (ListHead::InList, ListHead::None); the strip's column has none.
    Padding padding = {0, 0, 0, 0};
    /// Between the rows.
    int row_spacing = 1;
    /// A note under a rule at the column's foot; none when empty.
    QString note = QString();
    /// A view that scrolls its own items (a tree), standing in the column in
    /// place of the list of rows (with any head but InList, whose heading
    /// stands in that list); the column takes it over.
    QWidget* view = nullptr;
    /// A foot of the screen's own, under a rule at the column's foot; the
    /// column takes it over.
    QLayout* foot = nullptr;
};

/// A list column: a frame `width` wide on `ground`, ruled off on its right,
/// its rows in a scrolled list closed by a stretch.
struct ListColumn {
    QFrame* frame = nullptr;
    /// The list's rows, the closing stretch last; null when a view stands
    /// in the list's place.
    QVBoxLayout* rows = nullptr;
    QLabel* heading = nullptr;
    /// The count of a head strip; null without one.
    QLabel* count = nullptr;
};

ListColumn list_column(const ListColumnLook& look);

/// Adds `row` to the column's list, before its closing stretch.
void add_row(const ListColumn& column, QWidget* row);

}  // namespace app
