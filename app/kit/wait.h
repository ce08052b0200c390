#pragma once
// A bounded wait for one answer: a local event loop that ends when the answer
// comes or the time runs out, whichever is first.
//
//   BoundedWait<bool> wait(20000);          the time runs from here
//   connect(page, &QWebEnginePage::loadFinished, page, [answer = wait.answer()](bool ok) { answer(ok); });
//   page->load(url);
//   wait.result();                          true or false, or nothing after 20 s
//
// The answer may come after the wait has given up: the function answer()
// gives holds only state it shares with the wait, never the wait's own
// locals, and a loop that has gone is not touched.

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace app {

template <typename T>
class BoundedWait {
public:
    /// Starts the time: `limit_ms` from now the wait gives up.
    explicit BoundedWait(int limit_ms) : m_state(std::make_shared<State>())
    {
        m_state->loop = &m_loop;
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        m_timer.start(limit_ms);
    }
    ~BoundedWait() { m_timer.stop(); }
    BoundedWait(const BoundedWait&) = delete;
    BoundedWait& operator=(const BoundedWait&) = delete;

    /// What gives the answer; the first answer counts.
    std::function<void(T)> answer() const
    {
        return [state = m_state](T value) {
            if (!state->value) {
                state->value = std::move(value);
            }
            if (state->loop) {
                state->loop->quit();
            }
        };
    }

    /// Waits unless the answer is in; the answer, or nothing when none came
    /// in time.
    std::optional<T> result()
    {
        if (!m_state->value) {
            m_loop.exec();
        }
        return m_state->value;
    }

private:
    struct State {
        std::optional<T> value;
        QPointer<QEventLoop> loop;
    };
    std::shared_ptr<State> m_state;
    QEventLoop m_loop;
    QTimer m_timer;
};

}  // namespace app
