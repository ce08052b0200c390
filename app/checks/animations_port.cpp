#include "app/checks/animations_port.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/animations_view.h"
#include "app/animations/wall.h"
#include "app/checks/view_port.h"

#include <QScrollArea>
#endif

#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>

namespace app::checks {

namespace {

struct Factory {
    std::function<std::unique_ptr<AnimationsPort>(QWidget*)> port;
    std::function<QWidget*()> make;
};

Factory& factory()
{
    static Factory f;
    return f;
}

// Whether this process has loaded a page through any port yet.
bool g_loaded_before = false;

}  // namespace

template <typename Load>
bool AnimationsPort::timed(int limit_ms, Load&& load)
{
    const int limit = g_loaded_before ? limit_ms : std::max(limit_ms, FIRST_LOAD_MS);
    g_loaded_before = true;
    QElapsedTimer clock;
    clock.start();
    const bool loaded = load(limit);
    m_last_load_ms = clock.elapsed();
    return loaded;
}

bool AnimationsPort::load(int chapter, const std::optional<QString>& anchor, int limit_ms)
{
    return timed(limit_ms, [&](int limit) { return load_and_wait(chapter, anchor, limit); });
}

bool AnimationsPort::load_html(const QString& html, int limit_ms)
{
    return timed(limit_ms, [&](int limit) { return load_html_and_wait(html, limit); });
}

QString loaded_words(bool loaded, qint64 took_ms)
{
    if (!loaded) {
        return QStringLiteral("DID NOT LOAD");
    }
    if (took_ms <= AnimationsPort::LOAD_MS) {
        return QStringLiteral("loaded");
    }
    return QStringLiteral("loaded (loaded in %1 s)").arg((took_ms + 500) / 1000);
}

// A build with the Animations screen reaches it through the screen's own
// adapter; a factory set by a test stands in for it. A build without the
// screen offers no port, and the checks report that they cannot reach it.

std::unique_ptr<AnimationsPort> port_for(QWidget* view)
{
    if (factory().port) {
        return factory().port(view);
    }
#ifdef CORVALEN_HAVE_ANIMATIONS
    if (auto* screen = qobject_cast<AnimationsView*>(view)) {
        return std::make_unique<ViewPort<AnimationsView>>(screen);
    }
#endif
    return nullptr;
}

QWidget* make_animations_view()
{
    if (factory().make) {
        return factory().make();
    }
#ifdef CORVALEN_HAVE_ANIMATIONS
    return new AnimationsView();
#else
    return nullptr;
#endif
}

void set_animations_factory(std::function<std::unique_ptr<AnimationsPort>(QWidget*)> port,
                            std::function<QWidget*()> make)
{
    factory() = Factory{std::move(port), std::move(make)};
}

}  // namespace app::checks
