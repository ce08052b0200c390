// The wall at start-up: the program's own application object comes up with
// the resolver rule, the WebRTC policy and the dead proxy in place, and
// opening the window makes no profile, page or view of the web engine; those
// wait for the Animations screen.
#include "app/animations/wall.h"
#include "app/startup.h"
#include "app/window/window.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(WallAtStart, TheWindowOpensWithoutTheWebEngine)
{
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);  // the tests run as root
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    app::build_application();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(app::RESOLVER_RULE) + ' ' + app::WEBRTC_POLICY);
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.hostName(), "127.0.0.1");
    EXPECT_EQ(proxy.port(), 1);

    std::optional<app::GuidedWindow> window = app::make_guided_window();
    ASSERT_TRUE(window.has_value());
    window->widget->resize(1600, 1000);
    window->widget->show();
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(app::offline_profile_made());
    for (QWidget* widget : QApplication::allWidgets()) {
        EXPECT_EQ(qobject_cast<QWebEngineView*>(widget), nullptr) << widget->metaObject()->className();
    }
    window->widget->close();
}

}  // namespace
