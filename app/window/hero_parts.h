#pragma once
// Inside the hero column: the pieces its reflow and its cards share (the
// card tag, the boxes that change their arrangement with the column's width,
// and the small layout and label makers).

#include <QBoxLayout>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>

namespace app::hero_parts {

const char* const CARD = "card";

// The boxes that change their arrangement with the column's width (see
// HeroView::reflow): a pair of cards side by side that stack when narrow, and
// a written-out line whose subject goes above its working when narrower.
const char* const FLOW_PAIR = "FlowPair";
const char* const FLOW_LINE = "FlowLine";

QBoxLayout* flow_box(const char* name, int spacing);

/// Tags a card with its kind, so the column's order can be read back.
QWidget* tagged(QWidget* widget, const char* kind);

QHBoxLayout* row(int spacing);

QVBoxLayout* column_box(int spacing);

QLabel* wrapped(const QString& text, int size, const QString& colour, QFont::Weight weight = QFont::Normal,
                const QString& family = QString(), std::optional<double> spacing = std::nullopt);

}  // namespace app::hero_parts
