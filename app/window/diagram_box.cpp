/*
 * Shows one drawing as an animated card. A frame counter runs from 0 to FRAMES: tick() advances
 * it, and draw() turns it into a position from 0 to 1, asks the drawing for its SVG text, renders
 * that and hands the pixmap to the canvas label. The constructor, play() and the timer all go
 * through draw(), so a failure on any of these paths sets the same flag, stops the timer and hides
 * the card.
 */
#include "app/window/diagram_box.h"

#include "app/kit/marks.h"
#include "app/kit/svg.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace app {

namespace {

// The drawing at its own size where there is room, and scaled down whole
// (never cut) in a column narrower than the drawing.
class Canvas : public QLabel {
public:
    using QLabel::QLabel;

    // A label holding a pixmap asks for at least the pixmap's width, which would stop the column
    // from narrowing; zero lets the layout go below it and leaves paintEvent to scale.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QPixmap shown = pixmap();
        const QSizeF natural = shown.isNull() ? QSizeF() : shown.deviceIndependentSize();
        if (natural.isEmpty() || natural.width() <= width()) {
            QLabel::paintEvent(event);
            return;
        }
        // A 520 by 300 picture in a canvas 400 wide and 300 high becomes 400 by about 231, drawn
        // about 35 pixels down so that it stays centred.
        const QSizeF fitted = natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0), fitted);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The target is in logical pixels, but the source rectangle is in the pixmap's own pixels,
        // hence rect() and not the device-independent size.
        painter.drawPixmap(target, shown, QRectF(shown.rect()));
    }
};

}  // namespace

DiagramBox::DiagramBox(Drawing drawing, bool animate, QWidget* parent)
    : QFrame(parent), m_drawing(std::move(drawing)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("DiagramBox"));
    setStyleSheet(QStringLiteral("QFrame#DiagramBox { %1 }").arg(card_style(WHITE, BORDER, 10)));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(18, 14, 18, 16);
    box->setSpacing(9);

    auto* head = new QHBoxLayout();
    head->setSpacing(10);
    head->addWidget(glyph_label(QStringLiteral("lamp"), TEAL, 16), 0, Qt::AlignVCenter);
    head->addWidget(eyebrow(QStringLiteral("Diagram - %1").arg(m_drawing.title)), 1);
    m_replay = new QPushButton(QStringLiteral("  Play again"), this);
    m_replay->setIcon(icon_for(QStringLiteral("next"), NAVY, 14));
    m_replay->setIconSize(QSize(14, 14));
    m_replay->setCursor(Qt::PointingHandCursor);
    m_replay->setStyleSheet(quiet_button_style());
    m_replay->setFixedHeight(26);
    connect(m_replay, &QPushButton::clicked, this, &DiagramBox::play);
    head->addWidget(m_replay, 0, Qt::AlignVCenter);
    box->addLayout(head);

    m_canvas = new Canvas(this);
    m_canvas->setAlignment(Qt::AlignCenter);
    m_canvas->setStyleSheet(QStringLiteral("background: transparent;"));
    m_canvas->setFixedHeight(H);
    box->addWidget(m_canvas);

    if (!m_drawing.note.isEmpty()) {
        box->addWidget(_label(m_drawing.note, 12, MID_TEXT, QFont::Normal, true));
    }

    m_timer->setInterval(INTERVAL_MS);
    connect(m_timer, &QTimer::timeout, this, &DiagramBox::tick);
    if (animate) {
        m_frame = 0;
        draw();
        // A failed draw() has already stopped the timer; starting it without this check would undo
        // that.
        if (!m_failed) {
            m_timer->start();
        }
    } else {
        m_frame = FRAMES;
        draw();
    }
}

void DiagramBox::play()
{
    if (m_failed) {
        return;
    }
    m_frame = 0;
    draw();
    if (!m_failed) {
        m_timer->start();
    }
}

void DiagramBox::tick()
{
    m_frame = std::min(m_frame + 1, FRAMES);
    // Stopping before the draw still shows the last frame, at exactly t = 1; 42 ticks of 33 ms
    // take about 1.4 seconds.
    if (m_frame >= FRAMES) {
        m_timer->stop();
    }
    draw();
}

void DiagramBox::draw()
{
    try {
        if (!m_drawing.svg) {
            throw std::runtime_error("no drawing");
        }
        // The cast avoids integer division, which would give 0 until the last frame; frame 21
        // gives 0.5.
        const std::string text = m_drawing.svg(static_cast<double>(m_frame) / FRAMES);
        // The finished picture of one working is drawn again on every step
        // it is shown on; the same text gives the same pixels, so the last
        // picture is kept and reused.
        // Held for the run and never destroyed: a pixmap must not outlive
        // the application object among the static destructors.
        struct Last {
            std::string text;
            QPixmap pixmap;
        };
        static Last* const last = new Last;
        std::string& last_text = last->text;
        QPixmap& last_pixmap = last->pixmap;
        // The null test sends the first call through the checks even if the drawing returns empty
        // text, which would equal the initial last_text.
        if (text != last_text || last_pixmap.isNull()) {
            if (!QSvgRenderer(QByteArray::fromStdString(text)).isValid()) {
                throw std::runtime_error("the drawing is not valid SVG");
            }
            QPixmap pixmap = svg::render_pixmap(text, W, H, 2.0);
            if (pixmap.isNull()) {
                throw std::runtime_error("the drawing did not render");
            }
            // Stored only after both checks pass, so a failed drawing never replaces the kept
            // picture.
            last_text = text;
            last_pixmap = pixmap;
        }
        m_canvas->setPixmap(last_pixmap);
    } catch (const std::exception&) {
        m_failed = true;
        m_timer->stop();
        hide();
    }
}

void DiagramBox::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QFrame::hideEvent(event);
}

}  // namespace app
