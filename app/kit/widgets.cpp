/*
 * Builds the small Qt widgets, layout helpers and window-sizing helpers that the rest of the
 * interface is put together from. The factories return unparented objects, styled through shared
 * style and font functions, and it is up to the caller to place them in a layout or give them a
 * parent. Two label classes react to their own width: one claims the height its wrapped text
 * needs, the other cuts its text to fit. Frames that act as buttons make the labels inside them
 * ignore the mouse, because the label factories turn on text selection, which would otherwise take
 * the press.
 */
#include "app/kit/widgets.h"

#include "app/edition/edition.h"
#include "app/kit/marks.h"

#include "stability/registry.h"

#include <QChildEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace app {
namespace {

// Both the factories and recolour_label use this, so replacing a label's whole style sheet with a
// new colour keeps the transparent background.
QString label_style(const QString& colour)
{
    return QStringLiteral("color: %1; background: transparent;").arg(colour);
}

// QLabel by default guesses whether its text is rich text, so a string holding "<b>" would be
// rendered as markup; plain format shows it literally.
void make_plain(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
}

}  // namespace

// ---------------------------------------------------------------------------
// WrapLabel

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    make_plain(this);
    setWordWrap(true);
    QLabel::setText(text);
}

// QLabel::setText is not virtual: a call through a QLabel pointer bypasses this one, and the
// height is then claimed only at the next resize.
void WrapLabel::setText(const QString& text)
{
    QLabel::setText(text);
    claim_height();
}

// Answers come from a small cache of width and height pairs, valid for one combination of text,
// font and margins. When one of the three differs from the last call, every entry is blanked
// before the lookup.
int WrapLabel::heightForWidth(int width) const
{
    const QString shown = text();
    const QMargins margins = contentsMargins();
    if (shown != m_measured_text || font() != m_measured_font || margins != m_measured_margins) {
        m_measured.fill(Measured{});
        m_measured_text = shown;
        m_measured_font = font();
        m_measured_margins = margins;
    }
    for (const Measured& measured : m_measured) {
        if (measured.width == width) {
            return measured.height;
        }
    }
    const int height = QLabel::heightForWidth(width);
    m_measured[m_next_measured] = Measured{width, height};
    // The slots are reused in a ring, so once all are filled a new width overwrites the oldest.
    // The index need not be reset when the cache is blanked, since any slot will then do.
    m_next_measured = (m_next_measured + 1) % m_measured.size();
    return height;
}

void WrapLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    claim_height();
}

// Turns the height needed at the current width into the minimum height, so a layout cannot squeeze
// wrapped lines away. It also shrinks: text needing 48 at width 200 and 32 at width 400 has its
// minimum lowered to 32 when widened. Widths below 5 are skipped as too narrow to measure
// usefully.
void WrapLabel::claim_height()
{
    if (width() < 5) {
        return;
    }
    const int needed = heightForWidth(width());
    // An equal answer is never set again, so the claim cannot start a loop.
    if (needed > 0 && needed != minimumHeight()) {
        setMinimumHeight(needed);
    }
}

// ---------------------------------------------------------------------------
// ElideLabel

ElideLabel::ElideLabel(const QString& text, QWidget* parent) : QLabel(parent), m_full(text)
{
    make_plain(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QLabel::setText(m_full);
}

// The full text is kept in m_full, because the base label holds only the shortened form; text() on
// the base therefore may end in an ellipsis.
void ElideLabel::setText(const QString& text)
{
    m_full = text;
    shorten();
}

// The width asked for is that of the full text, not the text shown. Measuring the shortened text
// would let the label settle at its cut width and never ask for the room to grow back.
QSize ElideLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    hint.setWidth(fontMetrics().horizontalAdvance(m_full) + 2);
    return hint;
}

// A fixed small minimum lets a layout narrow the label far below its text, which is what makes
// eliding happen at all.
QSize ElideLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    hint.setWidth(20);
    return hint;
}

void ElideLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    shorten();
}

void ElideLabel::shorten()
{
    QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width())));
}

// ---------------------------------------------------------------------------
// Factories

QLabel* _label(const QString& text, int size, const QString& colour, QFont::Weight weight, bool wrap,
               const QString& family, std::optional<double> spacing, bool caps, std::optional<Qt::Alignment> align)
{
    // Capitals are made in the string itself, so text() on the label returns the upper-case form.
    // Only the family "serif" picks the serif face, which takes no spacing; any other value, the
    // empty string included, gives sans.
    const QString shown = caps ? text.toUpper() : text;
    QLabel* label = wrap ? new WrapLabel(shown) : new QLabel(shown);
    make_plain(label);
    label->setFont(family == QLatin1String("serif") ? serif(size, weight) : sans(size, weight, spacing));
    label->setStyleSheet(label_style(colour));
    label->setWordWrap(wrap);
    if (wrap) {
        // A fresh size policy starts without the height-for-width flag, so it has to be set here,
        // or layouts would not ask WrapLabel for its height.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
    }
    if (align) {
        label->setAlignment(*align);
    }
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void recolour_label(QLabel* label, const QString& colour) { label->setStyleSheet(label_style(colour)); }

ElideLabel* elide_label(const QString& text, int size, const QString& colour, QFont::Weight weight)
{
    auto* label = new ElideLabel(text);
    label->setFont(sans(size, weight));
    label->setStyleSheet(label_style(colour));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* eyebrow(const QString& text, bool wrap)
{
    return _label(text, 11, MID_TEXT, QFont::Bold, wrap, QString(), 1.0, true);
}

// A width or height of 0 means that dimension is not fixed.
QLabel* svg_label(const QPixmap& pixmap, int width, int height)
{
    auto* label = new QLabel;
    label->setPixmap(pixmap);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    label->setAlignment(Qt::AlignCenter);
    if (width != 0) {
        label->setFixedWidth(width);
    }
    if (height != 0) {
        label->setFixedHeight(height);
    }
    return label;
}

QLabel* glyph_label(const QString& name, const QString& colour, int size, double stroke)
{
    const QByteArray n = name.toUtf8();
    const QByteArray c = colour.toUtf8();
    return svg_label(glyph_pixmap(n.toStdString(), c.toStdString(), size, 2.0, stroke), size, size);
}

QPixmap mark_for(const QString& problem_id, const QString& colour, int size)
{
    return mark_pixmap(problem_id.toStdString(), colour.toStdString(), size);
}

QIcon icon_for(const QString& glyph, const QString& colour, int size)
{
    return glyph_icon(glyph.toStdString(), colour.toStdString(), size);
}

QFrame* hrule(const QString& colour)
{
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colour));
    return rule;
}

QFrame* vrule(int height, const QString& colour)
{
    auto* rule = new QFrame;
    rule->setFixedWidth(1);
    rule->setFixedHeight(height);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colour));
    return rule;
}

// Draws in device pixels and only then marks the ratio. With size 40 and ratio 2 the canvas is 80
// pixels across and shows as 40. A picture that cannot be loaded leaves just the ring on a
// transparent ground.
QPixmap _round_pixmap(const QString& path, int size, double ratio)
{
    const int edge = static_cast<int>(size * ratio);
    QPixmap out(std::max(edge, 1), std::max(edge, 1));
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPixmap source(path);
    if (!source.isNull()) {
        // The picture is scaled to cover the square and centred, so the overflow is cropped: a 100
        // by 50 source at edge 80 becomes 160 by 80 and is drawn from x = -40.
        const QPixmap scaled =
            source.scaled(edge, edge, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPainterPath circle;
        circle.addEllipse(QRectF(2 * ratio, 2 * ratio, edge - 4 * ratio, edge - 4 * ratio));
        painter.save();
        painter.setClipPath(circle);
        painter.drawPixmap((edge - scaled.width()) / 2, (edge - scaled.height()) / 2, scaled);
        painter.restore();
    }
    // The pen is centred on its path. At ratio 2 it is 4 wide on a circle inset by 2, so it covers
    // 0 to 4 from the edge and meets the picture's clip, which starts at 4. The clip must be
    // restored first, or it would cut the ring away.
    QPen ring{qcolor(GOLD)};
    ring.setWidthF(2 * ratio);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(ratio, ratio, edge - 2 * ratio, edge - 2 * ratio));
    painter.end();
    // Set after painting, since a ratio on the pixmap would scale the painter's coordinates a
    // second time.
    out.setDevicePixelRatio(ratio);
    return out;
}

// ---------------------------------------------------------------------------
// Card and Chip

Card::Card(const QString& background, const QString& border, int radius, const QString& left_edge,
           Padding padding, int spacing, QWidget* parent)
    : QFrame(parent), box(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("Card"));
    // The selector ties the style to the object name, so child frames and labels do not pick up
    // the card's border; renaming the object would lose the style.
    setStyleSheet(QStringLiteral("QFrame#Card { %1 }").arg(card_style(background, border, radius, left_edge)));
    // Padding is ordered top, right, bottom, left, while Qt takes left, top, right, bottom: {1, 2,
    // 3, 4} becomes 4, 1, 2, 3.
    box->setContentsMargins(padding[3], padding[0], padding[1], padding[2]);
    box->setSpacing(spacing);
}

QWidget* Card::add(QWidget* widget, int stretch)
{
    box->addWidget(widget, stretch);
    return widget;
}

QLayout* Card::add_layout(QLayout* layout)
{
    box->addLayout(layout);
    return layout;
}

Chip::Chip(const QString& text, const QString& colour, const QString& background, QWidget* parent)
    : QLabel(text, parent)
{
    make_plain(this);
    const QFont font = sans(11, QFont::DemiBold);
    setFont(font);
    setStyleSheet(chip_style(colour, background));
    setAlignment(Qt::AlignCenter);
    // The width is fixed from the constructor's text, measured in the same font that is set: text
    // 40 wide gives a chip of 58.
    setFixedWidth(QFontMetrics(font).horizontalAdvance(text) + 18);
    setFixedHeight(18);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// ---------------------------------------------------------------------------
// ClickableFrame

ClickableFrame::ClickableFrame(QWidget* parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableFrame::childEvent(QChildEvent* event)
{
    // A label made with the frame as its parent arrives here before its own
    // constructor has run (it is not yet a QLabel); it is caught when it is
    // polished, or at the next show.
    if (event->added() || event->polished()) {
        if (auto* label = qobject_cast<QLabel*>(event->child())) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        }
    }
    QFrame::childEvent(event);
}

void ClickableFrame::showEvent(QShowEvent* event)
{
    let_mouse_through();
    QFrame::showEvent(event);
}

// The search covers all descendants, so it reaches labels nested in inner widgets, which
// childEvent, told only of direct children, does not see.
void ClickableFrame::let_mouse_through()
{
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
}

void ClickableFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Accepting keeps the press here instead of letting it pass on to the parent widget.
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the frame cancels the click. The base handler still uses the frame after
    // the signal, so a connected slot must not delete it outright; deleteLater is the way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QFrame::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------
// Scroller and layouts

QSize room_for_window(const QWidget* window)
{
    const QWidget* parent = window->parentWidget();
    // A window with a parent is measured against the parent's screen. Without a screen the result
    // is Qt's largest widget size, in effect no limit.
    QScreen* screen = parent ? parent->screen() : window->screen();
    if (!screen) {
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // The size given is the inside of the window; its title bar comes on top.
    const QSize available = screen->availableGeometry().size();
    return QSize(available.width(), available.height() - window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

void open_at(QWidget* window, const QSize& size)
{
    // The minimum is applied last and so wins over the screen: 900 by 1200 in a room of 1920 by
    // 1010 opens at 900 by 1010, but at 1100 high if that is the minimum height.
    window->resize(size.boundedTo(room_for_window(window)).expandedTo(window->minimumSize()));
}

QScrollArea* scroller(QWidget* widget)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which lets wrapped labels reflow. With the
    // horizontal bar off, content whose minimum is wider than the viewport cannot be scrolled to
    // with a bar.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(widget);
    return area;
}

// Empties the layout but keeps it for reuse. Widgets are destroyed along with their items, nested
// layouts recursively, and spacers are simply deleted.
void clear_layout(QLayout* layout)
{
    if (!layout) {
        return;
    }
    while (layout->count() > 0) {
        QLayoutItem* item = layout->takeAt(0);
        if (!item) {
            break;
        }
        if (QWidget* widget = item->widget()) {
            // Hidden first: a widget added to a shown layout is shown by a
            // call queued then, which would otherwise open it as a window of
            // its own (and take the keyboard from the dialog) should it be
            // taken away again before the call runs.
            widget->hide();
            // Detached at once but deleted later from the event loop, so a widget can be cleared
            // from within its own signal handler.
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* nested = item->layout()) {
            clear_layout(nested);
            // The item is the nested layout itself; deleting it removes it.
            delete nested;
            continue;
        }
        delete item;
    }
}

// ---------------------------------------------------------------------------
// Probes

bool _theory_available() { return theory_available(); }

bool _animations_available() { return animations_available(); }

int _problem_type_count()
{
    try {
        // A standard exception from the registry counts as no problem types, so callers get 0
        // rather than a throw.
        return static_cast<int>(stability::IMPLEMENTED().size());
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace app
