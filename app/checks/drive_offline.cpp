// The drive's offline check: the file: wall, http and https blocked, and a
// WebRTC peer connection that sends nothing.
#include "app/checks/drive_parts.h"

#include "app/checks/webrtc_check.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/chapters.h"
#include "app/animations/wall.h"

#include <QWebEnginePage>
#endif

#include <QDir>

namespace app::checks::detail {

#ifdef CORVALEN_HAVE_ANIMATIONS
// The page's navigation check, asked from outside as a clicked link would ask it.
struct NavigationProbe : OfflinePage {
    // Calls the page's protected navigation handler from outside the class. The check covers the
    // handler alone, without loading anything, so a refusal here does not depend on timing.
    static bool ask(OfflinePage* page, const QUrl& url)
    {
        // Naming the protected member through this derived struct satisfies the access check, and
        // the resulting member pointer can still be applied to a page that is not a
        // NavigationProbe. The call dispatches virtually, so an override runs.
        return (page->*(&NavigationProbe::acceptNavigationRequest))(url, QWebEnginePage::NavigationTypeLinkClicked,
                                                                    true);
    }
};
#endif

void Drive::offline_section()
{
    section(QStringLiteral("Offline"));
#ifdef CORVALEN_HAVE_ANIMATIONS
    OfflineInterceptor* wall = interceptor();
    say(QStringLiteral("interceptor: %1 requests allowed (file/qrc/data only), %2 blocked")
            .arg(wall->allowed())
            .arg(wall->blocked()));
    const QDir folder(animations_dir());
    const bool inside_ok = allowed_url(QUrl::fromLocalFile(folder.filePath(QStringLiteral("ch01.html"))));
    const bool outside = allowed_url(QUrl::fromLocalFile(QStringLiteral("C:/Windows/win.ini")));
    // This path begins with the bundle's own folder but resolves to its parent, so a plain prefix
    // comparison would let it through.
    const bool traversal = allowed_url(QUrl::fromLocalFile(animations_dir() + QStringLiteral("/../practice.json")));

    m_port->load(1, QStringLiteral("lab1"));
    ++m_loads;
    // Starts as true, the failing value: if the page is not an OfflinePage the question is never
    // asked, and the check must not pass for that.
    bool nav = true;
    if (auto* page = qobject_cast<OfflinePage*>(m_port->page())) {
        nav = NavigationProbe::ask(page, QUrl::fromLocalFile(QStringLiteral("C:/Windows/win.ini")));
    }
    // The trailing true gives the script a plain value to return. The navigation it starts is
    // handled later, so the events are pumped before the page's address is read.
    m_port->evaluate(QStringLiteral("location.href = 'file:///C:/Windows/win.ini'; true"), 10000);
    pump(1500);
    const bool stayed = m_port->page() != nullptr && m_port->page()->url().toString().contains(QLatin1String("ch01.html"));
    if (inside_ok && !outside && !traversal && !nav && stayed) {
        say(QStringLiteral("ok    file: is limited to the bundle: a chapter allowed, C:/Windows/win.ini and "
                           "../practice.json refused, and a page that set location.href to win.ini stayed on the chapter"));
    } else {
        fail(QStringLiteral("the file: wall leaks: inside=%1 outside=%2 traversal=%3 nav=%4 stayed=%5")
                 .arg(py_bool(inside_ok), py_bool(outside), py_bool(traversal), py_bool(nav), py_bool(stayed)));
    }

    // blocked() is a running total that earlier phases may have raised, so only the growth across
    // this page counts.
    const qint64 before = wall->blocked();
    m_port->load_html(QStringLiteral("<html><body><img src=\"http://127.0.0.1:9/x.png\">"
                                     "<script>try { fetch('https://127.0.0.1:9/y').catch(function () {}); } "
                                     "catch (e) {}</script></body></html>"));
    pump(500);
    const qint64 grew = wall->blocked() - before;
    if (grew >= 1) {
        say(QStringLiteral("ok    http and https requests from a page were blocked (%1)").arg(grew));
    } else {
        fail(QStringLiteral("a page reaching for http was not blocked"));
    }
    const WebRtcFinding rtc = webrtc_datagrams(*m_port);
    // Asked before the count, because zero datagrams proves nothing if the page never ran.
    if (!rtc.ran) {
        fail(QStringLiteral("the WebRTC page did not load against its loopback socket"));
    } else if (rtc.datagrams == 0) {
        say(QStringLiteral("ok    a page's WebRTC peer connection sent no datagram to a loopback socket"));
    } else {
        fail(QStringLiteral("a page's WebRTC peer connection sent %1 datagrams to a loopback socket").arg(rtc.datagrams));
    }
#else
    // A build without the animations has no wall to test, which is reported as a failure and not
    // as a silent pass.
    fail(QStringLiteral("the network wall is not in this build"));
#endif
}

}  // namespace app::checks::detail
