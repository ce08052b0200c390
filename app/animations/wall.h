#pragma once
// The web engine walled off from the network and the disk. The chapter pages
// play offline inside Qt WebEngine, and the engine may reach nothing but the
// program's own chapter and typeface files:
//
//   1. start-up switches map every host name to "not found" and keep
//      WebRTC off every UDP path that no proxy carries, and a script at the
//      creation of every document, in every frame, takes the peer
//      connection away from the page;
//   2. Qt's application-wide proxy is a dead one (127.0.0.1, port 1);
//   3. one off-the-record profile: no cache, no cookies on disk, no
//      downloads, no plug-ins, no clipboard, no permissions;
//   4. a request interceptor blocks every request but those for files under
//      the animations and fonts folders, counting what it let through and
//      what it stopped, and nothing else;
//   5. the page accepts a navigation only to those files (or "about:").
//
//   allowed_url(QUrl("data:text/html,x"))                 true
//   allowed_url(QUrl("http://127.0.0.1/"))                false
//   allowed_url(<animations>/ch01.html)                   true
//   allowed_url(<animations>/../practice.json)            false
//   allowed_url(<a folder "animations-evil" beside it>)   false
//
// No profile, page or interceptor exists until the Animations screen first
// asks for one.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
// Completes the type of the page header's stream operator for the history,
// so that a unit also holding engine JSON values (whose conversions are
// tried against every stream operator in sight) still compiles.
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

namespace app {

/// The web engine switch that maps every host name to not-found; the double
/// quotes are part of it.
inline constexpr char RESOLVER_RULE[] = "--host-resolver-rules=\"MAP * ~NOTFOUND\"";

/// The web engine switch that lets WebRTC send no UDP datagram except
/// through a proxy; with the dead proxy that is none at all.
inline constexpr char WEBRTC_POLICY[] = "--force-webrtc-ip-handling-policy=disable_non_proxied_udp";

/// The name of the profile's script that removes the peer connection.
inline constexpr char NO_WEBRTC_SCRIPT[] = "no-webrtc";

/// The page script, run at the creation of every document in every frame
/// before the page's own scripts, that removes RTCPeerConnection,
/// webkitRTCPeerConnection and RTCDataChannel and keeps them removed.
const QString& NO_WEBRTC_JS();

/// A page that asks a STUN server on the loopback address, port `port`, for
/// its address by a peer connection of its own and by one taken from a
/// frame it makes. `window.__rtc` holds what became of each, as
/// {"main": ..., "frame": ...}: "unavailable" (no peer connection to be
/// had), "refused" (the connection or its offer failed), "gathering" or
/// "gathered". Behind the wall no datagram reaches the port: the page has
/// no peer connection of its own, and the one of a frame the page makes
/// itself (which no profile script reaches) finds no UDP path.
QString webrtc_probe_html(quint16 port);

/// The engine's flags with the resolver rule added: unset or blank gives the
/// rule alone, another switch gets one blank and the rule, and flags that
/// already hold a host-resolver rule of any kind come back unchanged.
QByteArray with_resolver_rule(const QByteArray& flags);

/// The engine's flags with `WEBRTC_POLICY` added after one blank, unless it
/// is already the last policy they give (the engine takes the last one, so
/// a weaker policy given before is overruled).
QByteArray with_webrtc_policy(const QByteArray& flags);

/// Adds the resolver rule and the WebRTC policy to QTWEBENGINE_CHROMIUM_FLAGS
/// and sets the dead application-wide proxy. Must run before the
/// application object exists, since the web engine reads its switches once;
/// calling it again is harmless.
void wall_off_chromium();

/// Counts the requests of every chapter page and blocks each one that
/// `allowed_url` refuses. Keeps no address, no time, nothing else.
class OfflineInterceptor final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit OfflineInterceptor(QObject* parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    /// Requests let through and requests blocked since it was made; never
    /// reset, so a check compares a count before and after.
    qint64 allowed() const { return m_allowed; }
    qint64 blocked() const { return m_blocked; }

private:
    // Qt 6 calls the interceptor on the interface thread: plain counts do.
    qint64 m_allowed = 0;
    qint64 m_blocked = 0;
};

/// A page that navigates only to "about:" and to what `allowed_url` allows,
/// asks for no permission, opens no window, picks no file and keeps none of
/// its console messages.
class OfflinePage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit OfflinePage(QWebEngineProfile* profile, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& old_files,
                            const QStringList& accepted_mime_types) override;
};

/// The one off-the-record profile every chapter page is made from, made on
/// the first call (walling the engine off first) and kept for the rest of
/// the run. Needs the application object.
QWebEngineProfile* offline_profile();
/// Whether `offline_profile` has made the profile yet; makes nothing.
bool offline_profile_made();
/// The profile's interceptor (making the profile first if needed).
OfflineInterceptor* interceptor();

/// The animations folder and then the fonts folder, each as its real path
/// (symbolic links and ".." resolved); a folder that cannot be resolved is
/// left out. Worked out afresh on every call.
QStringList allowed_roots();

/// Whether a page may fetch or navigate to `url`: "qrc" and "data" always,
/// "file" only for an existing file or folder whose real path is one of
/// `allowed_roots` or lies below one, compared folder by folder; any other
/// scheme never.
bool allowed_url(const QUrl& url);

}  // namespace app
