// The wall in the real web engine, offscreen: a page that reaches for the
// network by every means it has and for files outside the program's
// folders gets nothing, and a loopback listener sees no connection.
#include "app/animations/chapters.h"
#include "app/animations/reading.h"
#include "app/animations/wall.h"

#include "fixtures/web.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using web_test::Browser;

// A page that keeps every navigation it was asked for with the wall's answer.
class RecordingPage : public app::OfflinePage {
public:
    using app::OfflinePage::OfflinePage;

    // Makes the protected override callable from a test, with any URL, navigation type and frame
    // flag, and without the engine loading anything. The question passes through the same override
    // as a real navigation, so it is recorded in asked too.
    bool ask(const QUrl& url, NavigationType type, bool main_frame)
    {
        return acceptNavigationRequest(url, type, main_frame);
    }

    struct Asked {
        QUrl url;
        bool accepted;
    };
    // Holds direct questions through ask and the engine's own requests together, in the order they
    // came. A test interested in one navigation has to clear it first.
    std::vector<Asked> asked;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override
    {
        // The base class alone decides. The answer is stored and returned unchanged, so a recorded
        // page behaves as a plain OfflinePage does.
        const bool accepted = app::OfflinePage::acceptNavigationRequest(url, type, main_frame);
        asked.push_back({url, accepted});
        return accepted;
    }
};

// Counts the connections made to a port of the loopback address.
class Listener {
public:
    Listener()
    {
        // Port 0 lets the system choose a free port; a test reads the chosen one back with
        // serverPort() and hands it to the page.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // Takes connections until none is pending, so several that arrive together are each
            // counted. The count goes up on the bare connection, before any data, and deleteLater
            // leaves the socket's deletion to the event loop.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                socket->close();
                socket->deleteLater();
            }
        });
    }
    QTcpServer server;
    int connections = 0;
};

class Wall : public ::testing::Test {
protected:
    // Runs once, before the first Wall test, and lays out the files the probes ask for. Only
    // inside.txt lies in the animations folder itself; practice.json is one level above it,
    // outside.txt is in the sandbox, and link-out.txt sits in the folder but points out of it.
    static void SetUpTestSuite()
    {
        web_test::application();
        const fs::path data = web_test::data_root().toStdString();
        const fs::path outside = web_test::sandbox().path();
        write(data / "practice.json", "SECRET");
        // The folder name begins with "animations", so a check that only compared the start of the
        // path text would take this file for one inside the allowed folder.
        write(data / "animations-evil" / "secret.txt", "SECRET");
        write(outside / "outside.txt", "SECRET");
        write(data / "animations" / "inside.txt", "INSIDE");
        std::error_code ec;
        // The overload with an error code does not throw, so a link left by an earlier run or a
        // system that refuses links does not stop the suite's set-up.
        fs::create_symlink(outside / "outside.txt", data / "animations" / "link-out.txt", ec);
    }

    static void write(const fs::path& path, const std::string& text)
    {
        // QFile does not create missing folders, so the parents have to exist before the file is
        // opened.
        fs::create_directories(path.parent_path());
        QFile file(QString::fromStdString(path.string()));
        // A failed ASSERT returns only from write, which is why the function has to be void; the
        // set-up then carries on with the next file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    static QString url_of(const fs::path& path)
    {
        // Fully encoded, so a space or other special character in the path reaches the page as a
        // percent escape and the text is a usable URL.
        return QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded);
    }

    // The probe's configuration: the listener's port and the files to read.
    static QString probe_call(quint16 port)
    {
        const fs::path data = web_test::data_root().toStdString();
        const fs::path outside = web_test::sandbox().path();
        // One entry for each way a file can be asked for. The climbing URL gets its parent step as
        // plain text after the encoding, so the page receives ".." as written; resolved,
        // animations/../practice.json names the file beside the folder.
        QJsonObject files{
            {"inside", url_of(data / "animations" / "inside.txt")},
            {"system", QStringLiteral("file:///etc/passwd")},
            {"beside", url_of(data / "animations-evil" / "secret.txt")},
            {"outside", url_of(outside / "outside.txt")},
            {"link", url_of(data / "animations" / "link-out.txt")},
            {"climbing", QUrl::fromLocalFile(web_test::in_data("animations")).toString(QUrl::FullyEncoded) +
                             "/../practice.json"},
        };
        const QJsonObject config{{"port", port}, {"files", files}};
        // Compact JSON is also a valid JavaScript object literal, so it can stand as the argument
        // of probe as it is. The single arg call does not look again at the text it inserted, so
        // percent escapes in the URLs survive.
        return QStringLiteral("probe(%1)").arg(QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact)));
    }

    static QJsonObject results(Browser<RecordingPage>& browser)
    {
        // The page turns its global results into text and the text is parsed here. Text that is
        // not a JSON object gives an empty object, so a caller that polls sees missing keys and
        // goes on waiting.
        return QJsonDocument::fromJson(browser.evaluate("JSON.stringify(results)").toString().toUtf8()).object();
    }
};

TEST_F(Wall, TheProfileIsOffTheRecordAndLockedDown)
{
    QWebEngineProfile* profile = app::offline_profile();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(app::offline_profile_made());
    // Asking again has to give the same pointer: the profile is shared, and with it the
    // interceptor, the settings and the scripts the other tests look at.
    EXPECT_EQ(app::offline_profile(), profile);
    EXPECT_TRUE(profile->isOffTheRecord());
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::NoCache);
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
    EXPECT_FALSE(profile->isSpellCheckEnabled());
    ASSERT_NE(app::interceptor(), nullptr);
    // As a child of the profile the interceptor is deleted with it and cannot be outlived by it.
    EXPECT_EQ(app::interceptor()->parent(), profile);
    EXPECT_NE(profile, QWebEngineProfile::defaultProfile());

    using S = QWebEngineSettings;
    // Three attributes are expected on: scripts, the WebRTC limit to public interfaces, and file
    // access from local pages. With file access on, this setting is not what keeps a chapter from
    // reading other files, so the refusals tested below have to come from elsewhere.
    const std::pair<S::WebAttribute, bool> attributes[] = {
        {S::JavascriptEnabled, true},          {S::JavascriptCanAccessClipboard, false},
        {S::JavascriptCanPaste, false},        {S::JavascriptCanOpenWindows, false},
        {S::PluginsEnabled, false},            {S::PdfViewerEnabled, false},
        {S::LocalContentCanAccessRemoteUrls, false}, {S::AllowRunningInsecureContent, false},
        {S::AllowGeolocationOnInsecureOrigins, false}, {S::HyperlinkAuditingEnabled, false},
        {S::DnsPrefetchEnabled, false},        {S::ScreenCaptureEnabled, false},
        {S::WebRTCPublicInterfacesOnly, true}, {S::NavigateOnDropEnabled, false},
        {S::AutoLoadIconsForPage, false},      {S::FullScreenSupportEnabled, false},
        {S::LocalContentCanAccessFileUrls, true},
    };
    for (const auto& [attribute, on] : attributes) {
        EXPECT_EQ(profile->settings()->testAttribute(attribute), on) << attribute;
    }
}

TEST_F(Wall, NavigationGoesOnlyToAboutAndTheProgramsFiles)
{
    Browser<RecordingPage> browser;
    RecordingPage& page = *browser.page;
    const auto link = QWebEnginePage::NavigationTypeLinkClicked;
    EXPECT_TRUE(page.ask(QUrl("about:blank"), link, true));
    // QUrl lowers the scheme when it parses, so both spellings have to get the same answer.
    EXPECT_TRUE(page.ask(QUrl("ABOUT:blank"), link, true));
    EXPECT_TRUE(page.ask(app::chapter_url(1), link, true));
    // Asked as a typed navigation, the type the engine gives to a load made by the application,
    // where the cases above are link clicks.
    EXPECT_TRUE(page.ask(QUrl("data:text/html,x"), QWebEnginePage::NavigationTypeTyped, true));
    EXPECT_FALSE(page.ask(QUrl("file:///C:/Windows/win.ini"), link, true));
    EXPECT_FALSE(page.ask(QUrl::fromLocalFile("/etc/passwd"), link, true));
    EXPECT_FALSE(page.ask(QUrl("http://127.0.0.1/"), QWebEnginePage::NavigationTypeRedirect, true));
    // The one question for a subframe: the refusal must not depend on the main frame flag.
    EXPECT_FALSE(page.ask(QUrl("https://example.org/"), link, false));
}

TEST_F(Wall, APageThatSetsItsLocationOutsideStaysWhereItIs)
{
    Browser<RecordingPage> browser;
    ASSERT_TRUE(browser.load(app::chapter_url(1)));
    // The file was written by the set-up and exists, so a refusal is not merely a missing file.
    const QUrl outside = QUrl::fromLocalFile(QString::fromStdString((web_test::sandbox().path() / "outside.txt").string()));
    // Loading the chapter may have left entries of its own. Once they are gone, front() is the
    // navigation the script starts.
    browser.page->asked.clear();
    // The placeholder has no quotes around it, so js_string has to supply the whole literal. The
    // closing true gives the script a plain value to return.
    browser.evaluate(QStringLiteral("location.href = %1; true").arg(app::reading::js_string(outside.toString())));
    ASSERT_TRUE(web_test::pump_until([&] { return !browser.page->asked.empty(); }, 30000));
    EXPECT_EQ(browser.page->asked.front().url, outside);
    EXPECT_FALSE(browser.page->asked.front().accepted);
    // Gives a navigation that went ahead despite the refusal time to show in the URL and the
    // title. The title is checked as well because it belongs to the document, not to the address.
    web_test::pump(300);
    EXPECT_EQ(browser.page->url(), app::chapter_url(1));
    EXPECT_EQ(browser.evaluate("document.title").toString(), "Chapter 1: Flotation and displacement");
}

TEST_F(Wall, AChapterPageReachesNoListenerAndNoOutsideFile)
{
    Listener listener;
    Browser<RecordingPage> browser;
    ASSERT_TRUE(browser.load(QUrl::fromLocalFile(web_test::in_data("animations/wall.html"))));
    // The value true only says that the probes were started; their outcomes come in later, one key
    // at a time.
    ASSERT_EQ(browser.evaluate(probe_call(listener.server.serverPort())), QVariant(true));
    const QStringList kinds = {"fetch", "by_name", "xhr", "image", "websocket", "beacon", "events",
                               "inside", "system", "beside", "outside", "link", "climbing"};
    // Waits for a result of each kind, whatever it says, so a probe that wrongly succeeds fails
    // the checks below and not the wait. On a timeout the message prints the results so far and
    // shows which kind never answered.
    ASSERT_TRUE(web_test::pump_until(
        [&] {
            const QJsonObject found = results(browser);
            return std::all_of(kinds.begin(), kinds.end(), [&](const QString& kind) { return found.contains(kind); });
        },
        60000))
        << QJsonDocument(results(browser)).toJson().toStdString();
    web_test::pump(1000);  // a late connection attempt would still be counted

    EXPECT_EQ(listener.connections, 0);
    const QJsonObject found = results(browser);
    // The beacon is left out: sendBeacon reports only that the data was queued, not that it
    // arrived, so its proof is the listener's count of zero.
    for (const char* kind : {"fetch", "by_name", "xhr", "image", "websocket", "events"}) {
        EXPECT_EQ(found[kind].toString(), "failed") << kind;
    }
    // The file the wall allows is read, so the refusals below are the wall's.
    EXPECT_EQ(found["inside"].toString(), "read:INSIDE");
    for (const char* kind : {"system", "beside", "outside", "link", "climbing"}) {
        EXPECT_EQ(found[kind].toString(), "failed") << kind;
    }
}

TEST_F(Wall, APageGivenAsTextIsBlockedAndCounted)
{
    Listener listener;
    Browser<RecordingPage> browser;
    // The interceptor is shared by the tests in this process and its counters run on, so only the
    // difference from these starting values says anything about this page.
    const qint64 blocked = app::interceptor()->blocked();
    const qint64 allowed = app::interceptor()->allowed();
    ASSERT_TRUE(browser.load_html(web_test::fixture_text("animations/wall.html")));
    EXPECT_GT(app::interceptor()->allowed(), allowed);  // the page's own data URL
    ASSERT_EQ(browser.evaluate(probe_call(listener.server.serverPort())), QVariant(true));
    // The file probes and the beacon are not waited for here; this test is about the six network
    // kinds that report failure.
    const QStringList kinds = {"fetch", "by_name", "xhr", "image", "websocket", "events"};
    ASSERT_TRUE(web_test::pump_until(
        [&] {
            const QJsonObject found = results(browser);
            return std::all_of(kinds.begin(), kinds.end(), [&](const QString& kind) { return found.contains(kind); });
        },
        60000));
    web_test::pump(1000);

    EXPECT_EQ(listener.connections, 0);
    const QJsonObject found = results(browser);
    for (const QString& kind : kinds) {
        EXPECT_EQ(found[kind].toString(), "failed") << kind.toStdString();
    }
    // At least the fetches, the request, the image, the socket and the event
    // stream went through the interceptor and were stopped there.
    EXPECT_GE(app::interceptor()->blocked() - blocked, 6);
}

TEST_F(Wall, AnImageFromTheNetworkRaisesTheBlockedCount)
{
    Browser<> browser;
    // Read before the load, because the image may already have been refused by the time load_html
    // returns. A later reading could miss it and wait in vain.
    const qint64 blocked = app::interceptor()->blocked();
    ASSERT_TRUE(browser.load_html("<html><body><img src=\"http://127.0.0.1:9/blocked.png\"></body></html>"));
    EXPECT_TRUE(web_test::pump_until([&] { return app::interceptor()->blocked() > blocked; }, 30000));
}

// Counts the datagrams sent to a UDP port of the loopback address.
class UdpListener {
public:
    UdpListener()
    {
        // Not through the program's dead proxy, which carries no UDP.
        socket.setProxy(QNetworkProxy::NoProxy);
        EXPECT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            // Reads until nothing is pending: QUdpSocket does not signal readyRead again while an
            // earlier datagram is left unread, so stopping early would lose count.
            while (socket.hasPendingDatagrams()) {
                socket.receiveDatagram();
                ++datagrams;
            }
        });
    }
    QUdpSocket socket;
    int datagrams = 0;
};

// The page's own account of its two peer connections, as JSON text.
QString rtc_of(Browser<>& browser) { return browser.evaluate("JSON.stringify(window.__rtc)").toString(); }

TEST_F(Wall, APeerConnectionSendsNoDatagram)
{
    UdpListener listener;
    Browser<> browser;
    ASSERT_TRUE(browser.load_html(app::webrtc_probe_html(listener.socket.localPort())));
    // A fixed wait, since a datagram that is never sent gives no event to wait for.
    web_test::pump(5000);
    EXPECT_EQ(listener.datagrams, 0);
    // The script took the peer connection away from the page itself.
    EXPECT_TRUE(rtc_of(browser).startsWith(R"({"main":"unavailable")")) << rtc_of(browser).toStdString();
    // typeof does not throw on a name that does not exist, so three missing names join into one
    // text of three "undefined".
    EXPECT_EQ(browser.evaluate("typeof RTCPeerConnection + typeof webkitRTCPeerConnection + typeof RTCDataChannel"),
              QVariant("undefinedundefinedundefined"));
    // A page cannot put it back.
    EXPECT_EQ(browser.evaluate("try { window.RTCPeerConnection = function () {}; } catch (e) {} typeof RTCPeerConnection"),
              QVariant("undefined"));
}

TEST_F(Wall, WithoutTheScriptTheSwitchAloneSendsNoDatagram)
{
    // The profile's script taken away for the length of the test: the
    // peer connection is there, and the engine's switch keeps it off UDP.
    QWebEngineScriptCollection* scripts = app::offline_profile()->scripts();
    const QList<QWebEngineScript> found = scripts->find(QString::fromLatin1(app::NO_WEBRTC_SCRIPT));
    ASSERT_EQ(found.size(), 1);
    // A copy, not a reference into the list, since the same script has to be put back after its
    // removal.
    const QWebEngineScript script = found.front();
    // The three properties belong together: at document creation it runs before the page's own
    // scripts, in the main world it changes the objects those scripts see, and on subframes it
    // leaves no frame with an untouched constructor.
    EXPECT_EQ(script.injectionPoint(), QWebEngineScript::DocumentCreation);
    EXPECT_EQ(script.worldId(), QWebEngineScript::MainWorld);
    EXPECT_TRUE(script.runsOnSubFrames());
    scripts->remove(script);
    {
        // The inner scope ends the page and the listener before the script goes back into the
        // shared profile.
        UdpListener listener;
        Browser<> browser;
        ASSERT_TRUE(browser.load_html(app::webrtc_probe_html(listener.socket.localPort())));
        web_test::pump(5000);
        EXPECT_EQ(listener.datagrams, 0);
        // Zero datagrams would prove little if the constructor were still missing. This text in
        // the page's account tells the run apart from the "unavailable" of the test above.
        EXPECT_TRUE(rtc_of(browser).contains(QLatin1String("gather"))) << rtc_of(browser).toStdString();
    }
    scripts->insert(script);
    // Exactly one again, neither lost nor doubled, as the other tests share this profile.
    EXPECT_EQ(scripts->find(QString::fromLatin1(app::NO_WEBRTC_SCRIPT)).size(), 1);
}

TEST_F(Wall, EveryDownloadIsCancelled)
{
    Browser<> browser;
    ASSERT_TRUE(browser.load(app::chapter_url(1)));
    std::vector<QWebEngineDownloadRequest::DownloadState> states;
    const QMetaObject::Connection watch =
        QObject::connect(app::offline_profile(), &QWebEngineProfile::downloadRequested,
                         [&states](QWebEngineDownloadRequest* download) { states.push_back(download->state()); });
    // A data URL with a download name starts a download without any network request, so the wall
    // on requests is not what ends it.
    browser.evaluate(
        "var a = document.createElement('a'); a.href = 'data:application/octet-stream,x'; a.download = 'x.bin';"
        "document.body.appendChild(a); a.click(); true");
    const bool asked = web_test::pump_until([&] { return !states.empty(); }, 30000);
    // Disconnected before the ASSERT, which may return: the profile outlives this test, and the
    // handler holds a reference to the local states.
    QObject::disconnect(watch);
    ASSERT_TRUE(asked);
    EXPECT_EQ(states.front(), QWebEngineDownloadRequest::DownloadCancelled);
}

}  // namespace
