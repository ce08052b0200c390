#include "app/checks/animations_port.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/animations_view.h"
#include "app/animations/wall.h"
#include "app/checks/view_port.h"

#include <QScrollArea>
#endif

#include <QWidget>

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

}  // namespace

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
