#pragma once
// The card that holds a condition drawing. Made to animate, it draws the
// picture from t = 0 and then one frame per tick of a repeating timer until
// t = 1, where it stops on the finished picture; otherwise it shows the
// finished picture at once. "Play again" runs it from the start. A drawing
// that fails at any frame stops the timer and hides the box for good.

#include <QFrame>
#include <QString>

#include <functional>
#include <string>

class QHideEvent;
class QLabel;
class QPushButton;
class QTimer;

namespace app {

/// What the box draws: a title, a note (may be empty) and the picture's SVG
/// text at an animation position from 0 to 1.
struct Drawing {
    QString title;
    QString note;
    std::function<std::string(double)> svg;
};

class DiagramBox : public QFrame {
    Q_OBJECT
public:
    static constexpr int FRAMES = 42;
    static constexpr int INTERVAL_MS = 33;
    /// The drawing's size in logical pixels.
    static constexpr int W = 520;
    static constexpr int H = 300;

    explicit DiagramBox(Drawing drawing, bool animate = true, QWidget* parent = nullptr);

    /// Restarts the animation from the first frame.
    void play();

    int frame() const { return m_frame; }
    /// Whether a drawing has failed; the box then stays hidden.
    bool failed() const { return m_failed; }
    QTimer* timer() const { return m_timer; }
    QLabel* canvas() const { return m_canvas; }
    QPushButton* replay() const { return m_replay; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void draw();

    Drawing m_drawing;
    int m_frame = 0;
    bool m_failed = false;
    QTimer* m_timer;
    QLabel* m_canvas;
    QPushButton* m_replay;
};

}  // namespace app
