/*
 * Counts the UDP datagrams that reach a loopback socket while a page told to send to its port is
 * running; in a build without CORVALEN_HAVE_ANIMATIONS it returns at once with `ran` false.
 */
#include "app/checks/webrtc_check.h"

#include "app/checks/animations_port.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/wall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>
#endif

namespace app::checks {

WebRtcFinding webrtc_datagrams(AnimationsPort& port, int limit_ms)
{
    WebRtcFinding found;
#ifdef CORVALEN_HAVE_ANIMATIONS
    QUdpSocket socket;
    // Not through the program's dead proxy, which carries no UDP.
    socket.setProxy(QNetworkProxy::NoProxy);
    // Port 0 lets the system pick a free port; localPort() then gives the number to the page.
    if (!socket.bind(QHostAddress::LocalHost, 0)) {
        return found;
    }
    const auto take = [&socket, &found] {
        while (socket.hasPendingDatagrams()) {
            socket.receiveDatagram();
            ++found.datagrams;
        }
    };
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, take);
    if (!port.load_html(webrtc_probe_html(socket.localPort()))) {
        return found;
    }
    found.ran = true;
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < limit_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Counts what arrived after the loop's last round of events.
    take();
#else
    (void)port;
    (void)limit_ms;
#endif
    return found;
}

}  // namespace app::checks
