#include "app/checks/animations_port.h"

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

// The screen's own adapter goes here once the screen is in the build: a
// class wrapping AnimationsView's operations one for one. Until then the
// build offers no port and the checks report that they cannot reach it.

std::unique_ptr<AnimationsPort> port_for(QWidget* view)
{
    if (factory().port) {
        return factory().port(view);
    }
    return nullptr;
}

QWidget* make_animations_view()
{
    if (factory().make) {
        return factory().make();
    }
    return nullptr;
}

void set_animations_factory(std::function<std::unique_ptr<AnimationsPort>(QWidget*)> port,
                            std::function<QWidget*()> make)
{
    factory() = Factory{std::move(port), std::move(make)};
}

}  // namespace app::checks
