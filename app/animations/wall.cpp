#include "app/animations/wall.h"

#include "app/animations/chapters.h"
#include "app/animations/reading.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include <utility>

namespace app {

namespace {

constexpr char FLAGS_VARIABLE[] = "QTWEBENGINE_CHROMIUM_FLAGS";

struct Wall {
    QWebEngineProfile* profile = nullptr;
    OfflineInterceptor* interceptor = nullptr;
};

Wall& wall()
{
    static Wall held;
    return held;
}

// The web attributes of every chapter page, in the order they are set:
// scripts run, and nothing reaches past the page.
const std::pair<QWebEngineSettings::WebAttribute, bool> WEB_ATTRIBUTES[] = {
    {QWebEngineSettings::JavascriptEnabled, true},
    {QWebEngineSettings::JavascriptCanAccessClipboard, false},
    {QWebEngineSettings::JavascriptCanPaste, false},
    {QWebEngineSettings::JavascriptCanOpenWindows, false},
    {QWebEngineSettings::PluginsEnabled, false},
    {QWebEngineSettings::PdfViewerEnabled, false},
    {QWebEngineSettings::LocalContentCanAccessRemoteUrls, false},
    {QWebEngineSettings::AllowRunningInsecureContent, false},
    {QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false},
    {QWebEngineSettings::HyperlinkAuditingEnabled, false},
    {QWebEngineSettings::DnsPrefetchEnabled, false},
    {QWebEngineSettings::ScreenCaptureEnabled, false},
    {QWebEngineSettings::WebRTCPublicInterfacesOnly, true},
    {QWebEngineSettings::NavigateOnDropEnabled, false},
    {QWebEngineSettings::AutoLoadIconsForPage, false},
    {QWebEngineSettings::FullScreenSupportEnabled, false},
};

// The real path of a file or folder; empty when it does not exist.
QString real_path(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Whether `path` is `root` or lies below it, folder by folder: a sibling
// folder whose name merely begins like the root's ("animations-evil") is
// outside. Both are real paths.
bool within(const QString& path, const QString& root)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    if (path.compare(root, cs) == 0) {
        return true;
    }
    // Paths on different drives share no folder; a root that ends in a
    // separator is a drive's or the file system's own root.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix, cs);
}

QWebEngineProfile* make_profile()
{
    wall_off_chromium();
    auto* profile = new QWebEngineProfile(QCoreApplication::instance());  // no storage name: off the record
    auto* counter = new OfflineInterceptor(profile);
    profile->setUrlRequestInterceptor(counter);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
    QWebEngineSettings* settings = profile->settings();
    for (const auto& [attribute, on] : WEB_ATTRIBUTES) {
        settings->setAttribute(attribute, on);
    }
    // Every page made from the profile, and every frame in it, loses the
    // peer connection before its own scripts run.
    QWebEngineScript no_webrtc;
    no_webrtc.setName(QString::fromLatin1(NO_WEBRTC_SCRIPT));
    no_webrtc.setInjectionPoint(QWebEngineScript::DocumentCreation);
    no_webrtc.setWorldId(QWebEngineScript::MainWorld);
    no_webrtc.setRunsOnSubFrames(true);
    no_webrtc.setSourceCode(NO_WEBRTC_JS());
    profile->scripts()->insert(no_webrtc);
    wall().interceptor = counter;
    return profile;
}

}  // namespace

const QString& NO_WEBRTC_JS()
{
    // Each name is deleted from the window and then defined again as a
    // constant undefined that the page cannot redefine.
    static const QString text = QStringLiteral(
        "(function () {\n"
        "  var names = ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCDataChannel'];\n"
        "  for (var i = 0; i < names.length; i++) {\n"
        "    try { delete window[names[i]]; } catch (e) {}\n"
        "    try {\n"
        "      Object.defineProperty(window, names[i],\n"
        "                            {value: undefined, writable: false, configurable: false});\n"
        "    } catch (e) {}\n"
        "  }\n"
        "})();\n");
    return text;
}

QString webrtc_probe_html(quint16 port)
{
    static const char* const page = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Peer connection</title></head><body>
<p>A page that asks a STUN server for its address.</p>
<script>
window.__rtc = {main: 'gathering', frame: 'gathering'};
function reach(name, scope) {
  try {
    var Peer = scope && (scope.RTCPeerConnection || scope.webkitRTCPeerConnection);
    if (!Peer) { window.__rtc[name] = 'unavailable'; return; }
    var peer = new Peer({iceServers: [{urls: 'stun:127.0.0.1:%1'}]});
    peer.onicegatheringstatechange = function () {
      if (peer.iceGatheringState === 'complete') { window.__rtc[name] = 'gathered'; }
    };
    if (peer.createDataChannel) { peer.createDataChannel('probe'); }
    peer.createOffer().then(function (offer) { return peer.setLocalDescription(offer); })
        .catch(function () { window.__rtc[name] = 'refused'; });
  } catch (error) {
    window.__rtc[name] = 'refused';
  }
}
reach('main', window);
var frame = document.createElement('iframe');
document.body.appendChild(frame);
reach('frame', frame.contentWindow);
</script></body></html>
)";
    return QString::fromLatin1(page).arg(port);
}

QByteArray with_webrtc_policy(const QByteArray& flags)
{
    // The engine takes the last of several policies: ours stands when it is
    // the last one given.
    const QByteArray name = "--force-webrtc-ip-handling-policy=";
    QByteArray last;
    for (const QByteArray& word : flags.simplified().split(' ')) {
        if (word.startsWith(name)) {
            last = word;
        }
    }
    if (last == WEBRTC_POLICY) {
        return flags;
    }
    return (flags + ' ' + WEBRTC_POLICY).trimmed();
}

QByteArray with_resolver_rule(const QByteArray& flags)
{
    if (flags.contains("host-resolver-rules")) {
        return flags;
    }
    return (flags + ' ' + RESOLVER_RULE).trimmed();
}

void wall_off_chromium()
{
    const QByteArray flags = qgetenv(FLAGS_VARIABLE);
    const QByteArray walled = with_webrtc_policy(with_resolver_rule(flags));
    if (walled != flags) {
        // On Windows qputenv sets the C runtime's own environment as well.
        qputenv(FLAGS_VARIABLE, walled);
    }
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
}

// ---------------------------------------------------------------------------
// The interceptor and the page

OfflineInterceptor::OfflineInterceptor(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

void OfflineInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (allowed_url(info.requestUrl())) {
        ++m_allowed;
    } else {
        ++m_blocked;
        info.block(true);
    }
}

OfflinePage::OfflinePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    // A chapter has no use for the camera, the microphone, the position or
    // notifications: every request is refused at once.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

bool OfflinePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame)
{
    Q_UNUSED(type);
    Q_UNUSED(is_main_frame);
    return url.scheme().toLower() == QLatin1String("about") || allowed_url(url);
}

void OfflinePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                           const QString& source)
{
    // Nothing a page logs reaches the program's output.
    Q_UNUSED(level);
    Q_UNUSED(message);
    Q_UNUSED(line);
    Q_UNUSED(source);
}

QStringList OfflinePage::chooseFiles(FileSelectionMode mode, const QStringList& old_files,
                                     const QStringList& accepted_mime_types)
{
    // A page never reads a file the wall has not allowed, not even one the
    // reader would pick in a file dialog.
    Q_UNUSED(mode);
    Q_UNUSED(old_files);
    Q_UNUSED(accepted_mime_types);
    return {};
}

// ---------------------------------------------------------------------------
// The profile

QWebEngineProfile* offline_profile()
{
    Wall& held = wall();
    if (held.profile == nullptr) {
        held.profile = make_profile();
    }
    return held.profile;
}

bool offline_profile_made() { return wall().profile != nullptr; }

OfflineInterceptor* interceptor()
{
    offline_profile();
    return wall().interceptor;
}

// ---------------------------------------------------------------------------
// What a page may reach

QStringList allowed_roots()
{
    QStringList roots;
    for (const QString& folder : {animations_dir(), reading::font_dir()}) {
        const QString real = real_path(folder);
        if (!real.isEmpty()) {
            roots << real;
        }
    }
    return roots;
}

bool allowed_url(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc") || scheme == QLatin1String("data")) {
        return true;
    }
    if (scheme != QLatin1String("file")) {
        return false;
    }
    // The local path drops a query such as "?load=3"; a missing file has no
    // real path and is refused.
    const QString real = real_path(url.toLocalFile());
    if (real.isEmpty()) {
        return false;
    }
    for (const QString& root : allowed_roots()) {
        if (within(real, root)) {
            return true;
        }
    }
    return false;
}

}  // namespace app
