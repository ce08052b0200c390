// The forty chapter pages of the Animations tab, their index and their
// learning outcomes. The pages are loaded in the real web engine, offscreen,
// through an off-the-record profile whose request interceptor lets through
// only file URLs under data/animations and data/fonts and counts (and blocks)
// everything else. Every indexed laboratory and animation is driven the way
// the QA drive drives it: scrolled to, a control moved five steps up and
// down, Play pressed, and Play pressed again under slowed timers.
//
// How fast a drawing changes is measured on a virtual clock put into the page
// before its scripts run (clock.js), so no check depends on the machine's
// speed. With CORVALEN_ANIM_SHOTS=<folder> the run also saves a PNG of every
// panel as the reader sees it, with the reading aids off and on.

#include <gtest/gtest.h>

#include "app/animations/reading.h"
#include "app/fixtures/private_folders.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

const QString SOURCE = QStringLiteral(CORVALEN_SOURCE_DIR);

QString anim_dir() { return SOURCE + "/data/animations"; }
QString here() { return SOURCE + "/tests/app/animations"; }

QApplication& application()
{
    static int argc = 1;
    static char name[] = "test_chapter_pages";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        test_folders::private_home();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return new QApplication(argc, argv);
    }();
    return *app;
}

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray read_bytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

QJsonObject read_object(const QString& path)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(read_bytes(path), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << path.toStdString() << ": " << error.errorString().toStdString();
    return doc.object();
}

struct Entry {
    int chapter = 0;
    QString anchor, kind, volume, title;
};

std::vector<Entry> index_entries()
{
    std::vector<Entry> out;
    for (const auto& v : read_object(anim_dir() + "/index.json").value("animations").toArray()) {
        const QJsonObject o = v.toObject();
        out.push_back({o.value("chapter").toInt(), o.value("anchor").toString(), o.value("kind").toString(),
                       o.value("volume").toString(), o.value("title").toString()});
    }
    return out;
}

QString entries_json(const std::vector<Entry>& entries, int chapter)
{
    QJsonArray list;
    for (const auto& e : entries) {
        if (e.chapter == chapter) {
            list.append(QJsonObject{{"anchor", e.anchor}, {"kind", e.kind}});
        }
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

std::string joined(const QStringList& list)
{
    return ("\n  " + list.join("\n  ")).toStdString();
}

// Lets through file URLs under the animations and typeface folders only.
class Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    QStringList roots;
    QStringList requests;
    QStringList blocked;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        requests << url.toString();
        if (!allowed(url)) {
            blocked << url.toString();
            info.block(true);
        }
    }

    bool allowed(const QUrl& url) const
    {
        if (!url.isLocalFile()) {
            return false;
        }
        const QString real = QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (real.isEmpty()) {
            return false;
        }
        for (const auto& root : roots) {
            if (!root.isEmpty() && (real == root || real.startsWith(root + "/"))) {
                return true;
            }
        }
        return false;
    }
};

class Page : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QUrl expected;
    QStringList navigations, errors;
    int windows = 0;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool main_frame) override
    {
        if (main_frame && !expected.isEmpty() && url == expected) {
            expected = QUrl();
            return true;
        }
        navigations << url.toString();
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString&) override
    {
        if (level == ErrorMessageLevel) {
            errors << QString("line %1: %2").arg(line).arg(message);
        }
    }
    QWebEnginePage* createWindow(WebWindowType) override
    {
        ++windows;
        return nullptr;
    }
};

// One off-the-record profile, page and view for a whole run.
class Rig {
    struct AppFirst {
        AppFirst() { application(); }
    } app_first_;

public:
    Interceptor interceptor;
    QWebEngineProfile profile;
    QWebEngineView view;
    Page* page;

    Rig()
    {
        for (const char* folder : {"/data/animations", "/data/fonts"}) {
            interceptor.roots << QFileInfo(SOURCE + folder).canonicalFilePath();
        }
        profile.setUrlRequestInterceptor(&interceptor);
        profile.setHttpCacheType(QWebEngineProfile::NoCache);
        profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        auto* s = profile.settings();
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        page = new Page(&profile, &view);
        view.setPage(page);
        // The web view of the Animations screen in a 1280 x 800 window.
        view.resize(936, 480);
        view.show();
    }

    // Loads a chapter with the given page scripts put in before its own run.
    bool load(int chapter, const QStringList& scripts)
    {
        page->scripts().clear();
        int i = 0;
        for (const auto& source : scripts) {
            QWebEngineScript script;
            script.setName(QString("check-%1").arg(i++));
            script.setSourceCode(source);
            script.setInjectionPoint(QWebEngineScript::DocumentCreation);
            script.setWorldId(QWebEngineScript::MainWorld);
            script.setRunsOnSubFrames(false);
            page->scripts().insert(script);
        }
        const QUrl url = QUrl::fromLocalFile(QString("%1/ch%2.html").arg(anim_dir()).arg(chapter, 2, 10, QChar('0')));
        bool ok = false, done = false;
        QEventLoop loop;
        auto c = QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool good) {
            ok = good;
            done = true;
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        page->expected = url;
        page->load(url);
        if (!done) {
            loop.exec();
        }
        QObject::disconnect(c);
        return ok && eval(checks()).toString() == "ok";
    }

    QVariant eval(const QString& script, int ms = 20000)
    {
        QVariant value;
        bool done = false;
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        page->runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant& v) {
            value = v;
            done = true;
            loop.quit();
        });
        if (!done) {
            loop.exec();
        }
        return value;
    }

    QJsonObject eval_object(const QString& script)
    {
        return QJsonDocument::fromJson(eval(script).toString().toUtf8()).object();
    }

    static QString checks()
    {
        static const QString source = QString::fromUtf8(read_bytes(here() + "/page_checks.js")) + "\n'ok';";
        return source;
    }
};

QString clock_js() { return QString::fromUtf8(read_bytes(here() + "/clock.js")); }
QString slower_js() { return QString::fromUtf8(read_bytes(here() + "/slower.js")); }

QStringList faults_of(const QJsonObject& o, const QString& where)
{
    QStringList out;
    for (const auto& f : o.value("faults").toArray()) {
        out << where + f.toString();
    }
    return out;
}

// ---------------------------------------------------------------------------

TEST(ChapterData, GeneratorRewritesTheFilesByteForByte)
{
    QProcess run;
    run.start("python3", {SOURCE + "/tools/animations/generate.py", "--check"});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString() << run.readAllStandardError().toStdString();
}

TEST(ChapterData, IndexHoldsFortyChaptersAndTheFixedEntries)
{
    const QJsonObject index = read_object(anim_dir() + "/index.json");
    const QJsonArray chapters = index.value("chapters").toArray();
    ASSERT_EQ(chapters.size(), 40);
    std::map<int, int> counted;
    const auto entries = index_entries();
    for (const auto& e : entries) {
        counted[e.chapter] += 1;
    }
    QSet<QString> volumes;
    for (int i = 0; i < 40; ++i) {
        const QJsonObject c = chapters[i].toObject();
        for (const char* key : {"volume", "part", "volume_name", "chapter", "title", "count"}) {
            EXPECT_TRUE(c.contains(key)) << "chapter entry " << i << " lacks " << key;
        }
        EXPECT_EQ(c.value("chapter").toInt(), i + 1);
        EXPECT_EQ(c.value("count").toInt(), counted[i + 1]) << "chapter " << i + 1;
        EXPECT_GE(c.value("book_chapter").toInt(), 1);
        volumes << c.value("volume").toString();
    }
    EXPECT_EQ(volumes, (QSet<QString>{"vol1", "vol2", "vol3"}));
    ASSERT_GE(entries.size(), 60u);
    EXPECT_EQ(index.value("total").toInt(), int(entries.size()));

    QSet<QString> seen;
    for (const auto& e : entries) {
        EXPECT_TRUE(e.chapter >= 1 && e.chapter <= 40) << e.anchor.toStdString();
        EXPECT_FALSE(e.title.isEmpty());
        EXPECT_TRUE(e.kind == "animation" || e.kind == "lab") << e.kind.toStdString();
        const QString key = QString("%1:%2").arg(e.chapter).arg(e.anchor);
        EXPECT_FALSE(seen.contains(key)) << "repeated " << key.toStdString();
        seen << key;
        EXPECT_EQ(e.volume, chapters[e.chapter - 1].toObject().value("volume").toString());
    }
    // The fixed points the screens, the self-test and the QA drive rely on.
    EXPECT_EQ(entries[0].chapter, 1);
    EXPECT_EQ(entries[1].chapter, 1);
    EXPECT_TRUE(seen.contains("1:lab1"));
    EXPECT_GE(counted[13], 1);
    EXPECT_TRUE(seen.contains("29:anim1"));
    EXPECT_TRUE(seen.contains("29:anim2"));
    int vol3_animations = 0;
    for (const auto& e : entries) {
        vol3_animations += e.volume == "vol3" && e.kind == "animation";
    }
    EXPECT_GT(vol3_animations, 0);
    const QStringList files = QDir(anim_dir()).entryList({"ch*.html"}, QDir::Files);
    EXPECT_EQ(files.size(), 40);
}

TEST(ChapterData, EveryAnimationHasItsLearningOutcome)
{
    const QJsonArray outcomes = read_object(anim_dir() + "/outcomes.json").value("outcomes").toArray();
    QSet<QString> wanted, got;
    for (const auto& e : index_entries()) {
        wanted << QString("%1:%2").arg(e.chapter).arg(e.anchor);
    }
    for (const auto& v : outcomes) {
        const QJsonObject o = v.toObject();
        const QString key = QString("%1:%2").arg(o.value("chapter").toInt()).arg(o.value("anchor").toString());
        EXPECT_TRUE(wanted.contains(key)) << "an outcome for no animation: " << key.toStdString();
        got << key;
        EXPECT_FALSE(o.value("outcome").toString().trimmed().isEmpty()) << key.toStdString();
        EXPECT_FALSE(o.value("book_section").toString().trimmed().isEmpty()) << key.toStdString();
        EXPECT_FALSE(o.value("level").toString().trimmed().isEmpty()) << key.toStdString();
        for (const char* list : {"look_for", "controls", "numbers"}) {
            const QJsonArray items = o.value(list).toArray();
            EXPECT_FALSE(items.isEmpty()) << key.toStdString() << " " << list;
            for (const auto& item : items) {
                EXPECT_FALSE(item.toString().trimmed().isEmpty()) << key.toStdString() << " " << list;
            }
        }
    }
    EXPECT_EQ(got, wanted);
}

TEST(ChapterData, PagesAreSelfContained)
{
    // Nothing that could fetch, open or navigate (a url() may name only an
    // element of the page itself, such as a plot's clip path), and no rule
    // that would beat the Easier reading sheet.
    const QRegularExpression forbidden(
        R"(\bhttps?:|\bftp:|\bfile:|//[a-z]|\bsrc\s*=|\bhref\s*=|<link|<iframe|<img|<object|<embed|@import|url\((?!#)|)"
        R"(\blocation\b|window\.open|\bfetch\s*\(|XMLHttpRequest|WebSocket|EventSource|sendBeacon|import\s*\(|)"
        R"(!important|\beval\s*\(|new Function|document\.write)",
        QRegularExpression::CaseInsensitiveOption);
    for (int chapter = 1; chapter <= 40; ++chapter) {
        const QString name = QString("ch%1.html").arg(chapter, 2, 10, QChar('0'));
        const QByteArray bytes = read_bytes(anim_dir() + "/" + name);
        QStringDecoder decode(QStringDecoder::Utf8);
        const QString text = decode(bytes);
        EXPECT_FALSE(decode.hasError()) << name.toStdString() << " is not UTF-8";
        EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">")) << name.toStdString();
        auto it = forbidden.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            ADD_FAILURE() << name.toStdString() << ": " << m.captured(0).toStdString() << " in \""
                          << text.mid(std::max<qsizetype>(0, m.capturedStart() - 30), 70).toStdString() << "\"";
        }
    }
}

// Every page in the engine: its own rules, then every panel driven on the
// virtual clock, under slowed timers and with real timers.
TEST(ChapterPages, EveryPanelDrivesInTheEngine)
{
    Rig rig;
    const auto entries = index_entries();
    const QString shots = qEnvironmentVariable("CORVALEN_ANIM_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
    }
    QStringList faults;
    int tpc_rows = 0, anim2_units = 0;
    for (int chapter = 1; chapter <= 40; ++chapter) {
        const QString where = QString("ch%1 ").arg(chapter, 2, 10, QChar('0'));
        const QString list = entries_json(entries, chapter);
        const int blocked_before = int(rig.interceptor.blocked.size());
        rig.page->errors.clear();
        rig.page->navigations.clear();

        // The page's rules and every drive, on the virtual clock.
        if (!rig.load(chapter, {clock_js()})) {
            faults << where + "did not load";
            continue;
        }
        const QJsonObject statics = rig.eval_object(QString("__pc.statics(%1)").arg(list));
        faults << faults_of(statics, where);
        for (const auto& r : statics.value("info").toObject().value("readouts").toArray()) {
            const QJsonObject o = r.toObject();
            if (o.value("tpc").toBool()) {
                ++tpc_rows;
                if (o.value("unit").toString() != "t/cm") {
                    faults << where + "a TPC readout reads as " + o.value("unit").toString();
                }
            }
            if (chapter == 29 && o.value("panel").toString() == "anim2" && !o.value("unit").toString().isEmpty()) {
                ++anim2_units;
            }
        }
        const QJsonObject driven = rig.eval_object(QString("__pc.virtual(%1)").arg(list));
        faults << faults_of(driven, where);
        const QString snaps = QString::fromUtf8(QJsonDocument(driven.value("snaps").toObject()).toJson(QJsonDocument::Compact));

        // Play under Slower motion: still changing within 2 s, at exactly half speed.
        if (list.contains("\"animation\"")) {
            if (rig.load(chapter, {clock_js(), slower_js()})) {
                faults << faults_of(rig.eval_object(QString("__pc.slow(%1, %2)").arg(list, snaps)), where);
            } else {
                faults << where + "did not load with slowed timers";
            }
        }

        // The QA drive's own sequence with real timers.
        if (!rig.load(chapter, {})) {
            faults << where + "did not load";
            continue;
        }
        rig.eval(QString("__pc.real(%1)").arg(list));
        for (int i = 0; i < 600 && !rig.eval("__pc.realDone").toBool(); ++i) {
            pump(50);
        }
        if (!rig.eval("__pc.realDone").toBool()) {
            faults << where + "the drive with real timers never finished";
        }
        const QJsonArray real = QJsonDocument::fromJson(rig.eval("JSON.stringify(__pc.realFaults)").toString().toUtf8()).array();
        for (const auto& f : real) {
            faults << where + f.toString();
        }
        if (!shots.isEmpty()) {
            // Every panel as the reader sees it, then again with the two
            // reading aids that change how a panel reads (its name ends "-aids").
            for (const bool aids : {false, true}) {
                if (aids) {
                    rig.eval(app::reading::easier_reading_js(app::reading::easier_reading_css()) + "; 1");
                    rig.eval(app::reading::NUMBERS_WITH_UNITS_JS() + "; 1");
                }
                for (const auto& e : entries) {
                    if (e.chapter != chapter) {
                        continue;
                    }
                    rig.eval(QString("document.getElementById('%1').scrollIntoView({block: 'start'}); 1").arg(e.anchor));
                    pump(300);
                    rig.view.grab().save(QString("%1/ch%2-%3%4.png")
                                             .arg(shots)
                                             .arg(chapter, 2, 10, QChar('0'))
                                             .arg(e.anchor, aids ? "-aids" : ""));
                }
            }
        }
        for (const auto& e : rig.page->errors) {
            faults << where + "script error " + e;
        }
        for (const auto& n : rig.page->navigations) {
            faults << where + "tried to navigate to " + n;
        }
        if (rig.page->windows) {
            faults << where + "tried to open a window";
        }
        for (int i = blocked_before; i < rig.interceptor.blocked.size(); ++i) {
            faults << where + "made a request the wall blocked: " + rig.interceptor.blocked[i];
        }
    }
    for (const auto& r : rig.interceptor.requests) {
        // The shots' easier-reading aid loads its font, as in the program.
        const bool aid_font = !shots.isEmpty() && r.contains(QRegularExpression(R"(/data/fonts/[^/]+\.ttf$)"));
        if (!aid_font && !r.contains(QRegularExpression(R"(/data/animations/ch\d\d\.html$)"))) {
            faults << "a page fetched " + r;
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:" << joined(faults);
    EXPECT_GE(tpc_rows, 1) << "no readout is labelled TPC";
    EXPECT_GE(anim2_units, 1) << "chapter 29 anim2 has no unit-bearing readout";
}

// Settings where the drawing must still tell the truth, measured in the
// engine's own layout: a ship aground sits on the drawn sea bed, never
// through it, with no clearance shown; a load hanging from a derrick head at
// a steep list hangs plumb. With CORVALEN_ANIM_SHOTS=<folder> each is saved
// as a PNG, as the reader sees it.
TEST(ChapterPages, DrawingsHoldTheirGroundAndHangPlumbInTheEngine)
{
    Rig rig;
    const QString shots = qEnvironmentVariable("CORVALEN_ANIM_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
    }
    struct Setting {
        int chapter;
        const char* anchor;
        const char* values;
        const char* shot;
    };
    // The lowest point of each part in the view, and a part's extent across.
    const QString measure = R"((function (a) {
        function box(n) { var e = document.getElementById(a + "-" + n); return e ? e.getBoundingClientRect() : null; }
        var ship = box("ship") || box("hull"), bed = box("bedl"), fall = box("fall"), load = box("load");
        return JSON.stringify({
          keel: ship ? ship.bottom : null, bed: bed ? bed.top : null,
          fall: fall ? [fall.left, fall.right, fall.top, fall.bottom] : null,
          load: load ? [load.left, load.right, load.top] : null,
          sq: document.getElementById(a + "-r-sq") ? document.getElementById(a + "-r-sq").textContent : null,
          ukc: document.getElementById(a + "-r-ukc") ? document.getElementById(a + "-r-ukc").textContent : null,
          verdict: document.getElementById(a + "-verdict") ? document.getElementById(a + "-verdict").textContent : ""
        });
      })("%1"))";
    const std::vector<Setting> settings = {
        {38, "lab1", R"({"cb": 0.75, "V": 10, "chan": 100, "T": 14, "h": 8})", "ch38-aground"},
        {38, "lab1", R"({"cb": 0.85, "V": 16, "chan": 50, "T": 10, "h": 12.5})", "ch38-touching"},
        {22, "lab1", R"({"w": 150, "out": 20, "h": 32})", "ch22-150t"},
    };
    for (const auto& c : settings) {
        const QString where = QString("ch%1 %2 at %3: ").arg(c.chapter).arg(c.anchor, c.values);
        ASSERT_TRUE(rig.load(c.chapter, {clock_js()})) << where.toStdString();
        const QJsonObject set = rig.eval_object(QString("__pc.figures('%1', %2, [], false)").arg(c.anchor, c.values));
        EXPECT_TRUE(set.value("faults").toArray().isEmpty()) << where.toStdString();
        rig.eval(QString("document.getElementById('%1').scrollIntoView({block: 'start'}); 1").arg(c.anchor));
        pump(300);
        const QJsonObject got = QJsonDocument::fromJson(rig.eval(measure.arg(c.anchor)).toString().toUtf8()).object();
        if (c.chapter == 38) {
            // The hull's outline is drawn with a 1.8 unit stroke: half of it may lie on the bed.
            EXPECT_LE(got.value("keel").toDouble(), got.value("bed").toDouble() + 1.5) << where.toStdString();
            EXPECT_EQ(got.value("ukc").toString(), "") << where.toStdString();
            EXPECT_TRUE(got.value("verdict").toString().contains("Under-keel clearance: none, she touches."))
                << where.toStdString() << got.value("verdict").toString().toStdString();
        } else {
            const QJsonArray fall = got.value("fall").toArray(), load = got.value("load").toArray();
            ASSERT_EQ(fall.size(), 4) << where.toStdString();
            // A plumb fall is as wide as its stroke; leaning with a 37 degree list it would be tens of pixels.
            EXPECT_LT(fall[1].toDouble() - fall[0].toDouble(), 3.0) << where.toStdString();
            const double mid = (fall[0].toDouble() + fall[1].toDouble()) / 2;
            EXPECT_NEAR((load[0].toDouble() + load[1].toDouble()) / 2, mid, 1.5) << where.toStdString();
            EXPECT_NEAR(load[2].toDouble(), fall[3].toDouble(), 1.5) << where.toStdString();
        }
        if (!shots.isEmpty()) {
            EXPECT_TRUE(rig.view.grab().save(QString("%1/%2.png").arg(shots, c.shot))) << where.toStdString();
        }
    }
}

// Settings where a drawing once contradicted the figures beside it, each
// measured as the engine lays it out: every curve, shaded area, mark and
// name of a plot inside the plot's frame, every lettering inside the drawing
// and on no other, each standing out from its ground. The load leaving the
// quay hangs above the water. With CORVALEN_ANIM_SHOTS=<folder> each is
// saved as a PNG, as the reader sees it.
TEST(ChapterPages, SettingsOnceBrokenDrawWhatTheirFiguresSay)
{
    Rig rig;
    const QString shots = qEnvironmentVariable("CORVALEN_ANIM_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
    }
    struct Setting {
        int chapter;
        const char* anchor;
        const char* values;
        const char* shot;
    };
    const std::vector<Setting> settings = {
        {16, "lab1", R"({"kg": 8.5, "th": 8})", "ch16-kg8.5"},
        {22, "lab1", R"({"w": 100, "out": 20, "h": 18})", "ch22-100t-head18"},
        {27, "lab1", R"({"kg": 6.8})", "ch27-kg6.8"},
        {28, "lab1", R"({"w": 30, "dist": 16, "tgm": 1, "lp": 9.5})", "ch28-pendulum9.5"},
        {36, "lab1", R"({"c1": 2000, "c2": 0, "c3": 0, "c4": 0, "c5": 2000})", "ch36-holds1and5"},
        {36, "lab1", R"({"c1": 0, "c2": 2000, "c3": 2000, "c4": 2000, "c5": 0})", "ch36-holds2to4"},
        {37, "lab1", R"({"H": 6, "c": 0})", "ch37-wave6"},
        {37, "anim1", R"({"H": 6})", "ch37-anim-wave6"},
    };
    for (const auto& c : settings) {
        const QString where = QString("ch%1 %2 at %3: ").arg(c.chapter).arg(c.anchor, c.values);
        ASSERT_TRUE(rig.load(c.chapter, {clock_js()})) << where.toStdString();
        const QJsonObject set = rig.eval_object(QString("__pc.figures('%1', %2, [], false)").arg(c.anchor, c.values));
        EXPECT_TRUE(set.value("faults").toArray().isEmpty()) << where.toStdString();
        rig.eval(QString("document.getElementById('%1').scrollIntoView({block: 'start'}); 1").arg(c.anchor));
        pump(300);
        QStringList faults;
        for (const auto& f :
             QJsonDocument::fromJson(rig.eval(QString("__pc.health('%1')").arg(c.anchor)).toString().toUtf8())
                 .array()) {
            faults << f.toString();
        }
        EXPECT_TRUE(faults.isEmpty()) << where.toStdString() << joined(faults);
        if (c.chapter == 22) {
            // The load's foot and the water's line, in the view.
            const QString measure = QString(R"((function (a) {
                var load = document.getElementById(a + "-load").getBoundingClientRect(), sea = null;
                document.getElementById(a).querySelectorAll("svg line").forEach(function (l) {
                  if (l.getAttribute("stroke") === "#3FBFAC" && l.getAttribute("y1") === "200") { sea = l.getBoundingClientRect(); }
                });
                return sea ? sea.top - load.bottom : -1e9;
              })("%1"))")
                                        .arg(c.anchor);
            EXPECT_GT(rig.eval(measure).toDouble(), 1.0)
                << where.toStdString() << "the load hangs at or under the water";
        }
        if (!shots.isEmpty()) {
            EXPECT_TRUE(rig.view.grab().save(QString("%1/%2.png").arg(shots, c.shot))) << where.toStdString();
        }
    }
}

// The figures a laboratory or an animation shows, against hand calculations.
struct Case {
    int chapter;
    const char* anchor;
    const char* values;  // JSON: every control of the panel
    std::map<std::string, std::string> read;
    bool play = false;   // run the animation to its end before reading
};

TEST(ChapterPages, EveryControlAcrossItsRangeGivesFiguresOrSaysWhyNot)
{
    Rig rig;
    const auto entries = index_entries();
    int settings = 0;
    for (int chapter = 1; chapter <= 40; ++chapter) {
        rig.page->errors.clear();
        ASSERT_TRUE(rig.load(chapter, {})) << "chapter " << chapter;
        const QJsonObject swept =
            rig.eval_object(QString("__pc.sweep(%1)").arg(entries_json(entries, chapter)));
        for (const auto& f : swept.value("faults").toArray()) {
            ADD_FAILURE() << "ch" << chapter << " " << f.toString().toStdString();
        }
        settings += swept.value("settings").toInt();
        EXPECT_TRUE(rig.page->errors.isEmpty()) << "ch" << chapter << " " << rig.page->errors.join("; ").toStdString();
    }
    // Fifty panels have controls: each at its own settings and 40 seeded ones.
    EXPECT_GT(settings, 50 * 40 + 500);
}

TEST(ChapterPages, EveryPanelKeepsItsDrawingBesideItsControls)
{
    // The web view of a 1200 x 700 window and of a 1920 x 1080 one: the
    // drawing stays beside the controls, at least 360 px wide, and grows with
    // the room.
    Rig rig;
    const QString measure = QStringLiteral(
        "JSON.stringify(Array.from(document.querySelectorAll('.lab, .panel')).map(function (p) {"
        " var f = p.querySelector('.fig').getBoundingClientRect(), s = p.querySelector('.side').getBoundingClientRect();"
        " return {id: p.id, width: f.width, beside: s.left >= f.right - 0.5 && Math.abs(s.top - f.top) < 1}; }))");
    for (int chapter = 1; chapter <= 40; ++chapter) {
        std::map<QString, double> narrow;
        for (const int width : {856, 1576}) {
            rig.view.resize(width, 560);
            ASSERT_TRUE(rig.load(chapter, {})) << "chapter " << chapter;
            QCoreApplication::processEvents();
            const QJsonArray panels = QJsonDocument::fromJson(rig.eval(measure).toString().toUtf8()).array();
            ASSERT_FALSE(panels.isEmpty()) << "chapter " << chapter;
            for (const QJsonValue& value : panels) {
                const QJsonObject panel = value.toObject();
                const QString where = QString("chapter %1 %2 at %3 px").arg(chapter).arg(panel["id"].toString()).arg(width);
                EXPECT_TRUE(panel["beside"].toBool()) << where.toStdString();
                EXPECT_GE(panel["width"].toDouble(), 360) << where.toStdString();
                if (width == 856) {
                    narrow[panel["id"].toString()] = panel["width"].toDouble();
                } else {
                    EXPECT_GT(panel["width"].toDouble(), narrow[panel["id"].toString()] + 100) << where.toStdString();
                }
            }
        }
    }
}

TEST(ChapterPages, LaboratoryFiguresMatchHandCalculations)
{
    // Each row's figures worked by hand from the formula in its comment. A
    // figure is compared as the page writes it; "~" compares within 0.5 %;
    // "has:" asks the verdict line to contain the words. A row with play set
    // runs its animation to the end before reading.
    const std::vector<Case> cases = {
        // Box barge 100 x 20, lightship 2000 t: W 6000 t, d = 6000 / (100 x 20 x 1.025) = 2.93 m.
        {1, "lab1", R"({"cargo": 4000})", {{"disp", "6000"}, {"d", "2.93"}, {"f", "7.07"}, {"vol", "5854"}}},
        // Empty: 2000 / 2050 = 0.976 m, freeboard 10 - 0.976 = 9.02 m, 2000 / 1.025 = 1951 m3.
        {1, "lab1", R"({"cargo": 0})", {{"disp", "2000"}, {"d", "0.98"}, {"f", "9.02"}, {"vol", "1951"}}},
        // Full: 18 000 / 2050 = 8.780 m, freeboard 1.22 m, 18 000 / 1.025 = 17 561 m3.
        {1, "lab1", R"({"cargo": 16000})", {{"disp", "18000"}, {"d", "8.78"}, {"f", "1.22"}, {"vol", "17561"}}},
        // Played to 16 000 t of cargo: the same 8.78 m.
        {1, "anim1", "{}", {{"disp", "18000"}, {"d", "8.78"}, {"f", "1.22"}}, true},
        // 12 000 t in fresh water: 6.000 m; salt water draught 5.854 m, so 14.6 cm deeper.
        {2, "lab1", R"({"rd": 1.0, "W": 12000})", {{"d", "6.000"}, {"vol", "12000"}, {"sink", "14.6"}}},
        // At RD 1.025 she floats on her salt water mark: 12 000 / 2050 = 5.854 m, no sinkage.
        {2, "lab1", R"({"rd": 1.025, "W": 12000})", {{"d", "5.854"}, {"vol", "11707"}, {"sink", "0.0"}}},
        // 18 000 t at RD 1.010: 18 000 / 2020 = 8.911 m; her own salt water mark 18 000 / 2050 = 8.780 m: 13.0 cm.
        {2, "lab1", R"({"rd": 1.01, "W": 18000})", {{"d", "8.911"}, {"vol", "17822"}, {"sink", "13.0"}}},
        // Played out to sea water: back on the mark.
        {2, "anim1", "{}", {{"rdv", "1.025"}, {"d", "5.854"}, {"sink", "0.0"}}, true},
        // Box 100 x 18: freeboard 12 - 7 = 5 m, 100 x 18 x 5 x 1.025 = 9225 t, 5 / 7 = 71.4 %, 100 x 18 x 7 x 1.025 = 12 915 t.
        {3, "lab1", R"({"d": 7, "D": 12})", {{"f", "5.0"}, {"rb", "9225"}, {"rbp", "71.4"}, {"disp", "12915"}}},
        // Deep: 1 m of freeboard, 1845 t, 1 / 11 = 9.1 %, 20 295 t.
        {3, "lab1", R"({"d": 11, "D": 12})", {{"f", "1.0"}, {"rb", "1845"}, {"rbp", "9.1"}, {"disp", "20295"}}},
        // 120 x 20 x 0.80 = 1920 m2; TPC = 1920 x 1.025 / 100 = 19.68.
        {4, "lab1", R"({"Lw": 120, "Bw": 20, "cw": 0.8, "rd": 1.025})", {{"A", "1920"}, {"tpc", "19.68"}}},
        // The ends of the sliders: 200 x 32 x 0.95 = 6080 m2, 62.32; 60 x 10 x 0.60 = 360 m2 in fresh water, 3.60.
        {4, "lab1", R"({"Lw": 200, "Bw": 32, "cw": 0.95, "rd": 1.025})", {{"A", "6080"}, {"tpc", "62.32"}}},
        {4, "lab1", R"({"Lw": 60, "Bw": 10, "cw": 0.6, "rd": 1.0})", {{"A", "360"}, {"tpc", "3.60"}}},
        // 700 t / 19.68 = 35.6 cm: 5.80 + 0.356 = 6.156 m.
        {4, "anim1", "{}", {{"wv", "700"}, {"sink", "35.6"}, {"dm", "6.156"}}, true},
        // FWA = 15000 / (4 x 25) = 150 mm; DWA at 1.010 = 150 x 15 / 25 = 90 mm.
        {5, "lab1", R"({"disp": 15000, "tpc": 25, "rd": 1.01})", {{"fwa", "150"}, {"dwa", "90"}}},
        // 40 000 / 60 = 667 mm, all of it in fresh water; 5000 / 240 = 21 mm, none in salt water.
        {5, "lab1", R"({"disp": 40000, "tpc": 15, "rd": 1.0})", {{"fwa", "667"}, {"dwa", "667"}}},
        {5, "lab1", R"({"disp": 5000, "tpc": 60, "rd": 1.025})", {{"fwa", "21"}, {"dwa", "0"}}},
        // Summer 9.6 m: 9.6 / 48 = 0.2 m; FWA 200 mm.
        {5, "lab2", R"({"ds": 9.6, "fwa": 200})",
         {{"dw", "9.400"}, {"dt", "9.800"}, {"df", "9.800"}, {"dtf", "10.000"}}},
        // 12 / 48 = 0.25 m, FWA 0.30 m; 4.8 / 48 = 0.1 m, FWA 0.05 m.
        {5, "lab2", R"({"ds": 12, "fwa": 300})", {{"dw", "11.750"}, {"dt", "12.250"}, {"df", "12.300"}, {"dtf", "12.550"}}},
        {5, "lab2", R"({"ds": 4.8, "fwa": 50})", {{"dw", "4.700"}, {"dt", "4.900"}, {"df", "4.850"}, {"dtf", "4.950"}}},
        // 9 / 48 = 0.1875 m: 8.8125, 9.1875 and 9.3875 m, each half rounded up.
        {5, "lab2", R"({"ds": 9, "fwa": 200})", {{"dw", "8.813"}, {"dt", "9.188"}, {"df", "9.200"}, {"dtf", "9.388"}}},
        // Played into fresh water: 150 x 25 / 25 = the whole 150 mm.
        {5, "anim1", "{}", {{"rdv", "1.000"}, {"sink", "150"}}, true},
        // 150 x 24 x 9 x 0.72 = 23 328 m3, x 1.025 = 23 911 t; 150 x 24 x 0.82 = 2952 m2; 24 x 9 x 0.98 = 211.7 m2; 0.72 / 0.98.
        {6, "lab1", R"({"cb": 0.72, "cw": 0.82, "cm": 0.98})",
         {{"vol", "23328"}, {"disp", "23911"}, {"A", "2952"}, {"am", "211.7"}, {"cp", "0.735"}, {"verdict", ""}}},
        // Cb 0.88 above Cw 0.70: 28 512 m3, 29 225 t, 2520 m2, 194.4 m2, 0.88 / 0.90 = 0.978; no real hull.
        {6, "lab1", R"({"cb": 0.88, "cw": 0.7, "cm": 0.9})",
         {{"vol", "28512"}, {"A", "2520"}, {"am", "194.4"}, {"cp", "0.978"}, {"verdict", "has:No real hull has Cb above Cw"}}},
        // Simpson: 2 x 30 / 3 x (1.2 + 33.6 + 20 + 35.2 + 2) = 1840 m2.
        {7, "lab1", R"({"y0": 1.2, "y1": 8.4, "y2": 10, "y3": 8.8, "y4": 2})", {{"sop", "92.0"}, {"A", "1840"}}},
        // A straight side, 6 m all along: both rules give 2 x 6 x 120 = 1440 m2.
        {7, "lab1", R"({"y0": 6, "y1": 6, "y2": 6, "y3": 6, "y4": 6})", {{"sop", "72.0"}, {"A", "1440"}, {"At", "1440"}}},
        // One spike at station 2: 2 x 12 = 24, 2 x 10 x 24 = 480 m2; the trapezia 2 x 30 x 12 = 720 m2.
        {7, "lab1", R"({"y0": 0, "y1": 0, "y2": 12, "y3": 0, "y4": 0})", {{"sop", "24.0"}, {"A", "480"}, {"At", "720"}}},
        // Played through all five stations: the whole sum of products of the default ordinates.
        {7, "anim1", "{}", {{"st", "4"}, {"sop", "92.0"}}, true},
        // Box KB = d / 2 at 6 m; V-section KB = 2d / 3.
        {8, "lab1", R"({"form": 0, "d": 6})", {{"kb", "3.00"}, {"ratio", "0.500"}}},
        {8, "lab1", R"({"form": 1, "d": 6})", {{"kb", "4.00"}, {"ratio", "0.667"}}},
        // Morrish: 6 x (5/6 - 0.72 / 2.46) = 3.24 m, 0.541 of d; volume 100 x 20 x 6 x 0.72 = 8640 m3.
        {8, "lab1", R"({"form": 2, "d": 6})", {{"kb", "3.24"}, {"ratio", "0.541"}, {"vol", "8640"}}},
        // V at 11 m: breadth at the water 20 x 11 / 12 = 18.33 m, volume 100 x 18.33 x 11 / 2 = 10 083 m3.
        {8, "lab1", R"({"form": 1, "d": 11})", {{"kb", "7.33"}, {"vol", "10083"}}},
        // Box barge B 20 m, d 5 m: KB 2.50, BM = 400 / 60 = 6.67, KM 9.17; least KM at 20 / sqrt 6 = 8.16 m.
        {9, "lab1", R"({"d": 5, "B": 20})", {{"kb", "2.50"}, {"bm", "6.67"}, {"km", "9.17"}, {"dmin", "8.16"}}},
        // Light and narrow: BM = 100 / 12 = 8.33, KM 8.83, least at 10 / sqrt 6 = 4.08 m.
        {9, "lab1", R"({"d": 1, "B": 10})", {{"kb", "0.50"}, {"bm", "8.33"}, {"km", "8.83"}, {"dmin", "4.08"}}},
        // Deep and broad: BM = 900 / 120 = 7.50, KM 12.50; least KM at 30 / sqrt 6 = 12.25 m, beyond the 10 m drawn.
        {9, "lab1", R"({"d": 10, "B": 30})", {{"kb", "5.00"}, {"bm", "7.50"}, {"km", "12.50"}, {"dmin", "12.25"}}},
        // Played to 10 m at B 20: KB 5.00, BM 400 / 120 = 3.33, KM 8.33.
        {9, "anim1", R"({"B": 20})", {{"kb", "5.00"}, {"bm", "3.33"}, {"km", "8.33"}}, true},
        // On a printed row the printed figures: 6.50 m.
        {10, "lab1", R"({"d": 6.5})", {{"disp", "12812"}, {"tpc", "21.83"}, {"mctc", "176.4"}, {"lcf", "69.53"}, {"km", "8.590"}}},
        // 7.20 m, 0.4 of the way from 7.00 to 7.50: 13 910 + 0.4 x 1112 = 14 355; 22.10 + 0.4 x 0.28 = 22.21;
        // 180.6 + 0.4 x 4.4 = 182.4; 69.30 - 0.4 x 0.22 = 69.21; 8.54 - 0.4 x 0.01 = 8.536.
        {10, "lab1", R"({"d": 7.2})", {{"disp", "14355"}, {"tpc", "22.21"}, {"mctc", "182.4"}, {"lcf", "69.21"}, {"km", "8.536"}}},
        // The last row, 9.00 m.
        {10, "lab1", R"({"d": 9})", {{"disp", "18440"}, {"tpc", "23.20"}, {"mctc", "199.4"}, {"lcf", "68.40"}, {"km", "8.660"}}},
        // 250 t moved 40 m aft, MCTC 180: 55.6 cm by the stern, 55.56 x 67 / 140 = 26.6 cm of it aft.
        {11, "lab1", R"({"w": 250, "sh": 40})", {{"tm", "10000"}, {"trim", "55.6"}, {"side:trim", "by the stern"}, {"ca", "26.6"}, {"side:ca", "sinkage"},
          {"cf", "29.0"}, {"side:cf", "rise"}}},
        // 500 t moved 36 m forward, from 100 m to 136 m (as far as the bow allows): 18 000 t m and 18 000 / 180
        // = 100.0 cm by the head; aft 100 x 67 / 140 = 47.9 cm up, forward 52.1 cm down; draughts 8.00 - 0.479
        // = 7.521 m and 8.00 + 0.521 = 8.521 m.
        {11, "lab1", R"({"w": 500, "sh": -36})",
         {{"tm", "18000"}, {"side:tm", "by the head"}, {"trim", "100.0"}, {"side:trim", "by the head"}, {"ca", "47.9"},
          {"side:ca", "rise"}, {"cf", "52.1"}, {"side:cf", "sinkage"}, {"da", "7.521"}, {"df", "8.521"}}},
        // 500 t moved the whole 80 m aft, to 20 m from aft: 40 000 t m, 222.2 cm by the stern; aft 222.2 x 67 / 140
        // = 106.3 cm down, forward 115.9 cm up: 9.063 m and 6.841 m.
        {11, "lab1", R"({"w": 500, "sh": 80})",
         {{"tm", "40000"}, {"side:tm", "by the stern"}, {"trim", "222.2"}, {"side:trim", "by the stern"}, {"ca", "106.3"},
          {"side:ca", "sinkage"}, {"cf", "115.9"}, {"side:cf", "rise"}, {"da", "9.063"}, {"df", "6.841"}}},
        // Played 70 m aft with 250 t: 17 500 t m, 97.2 cm; aft 97.2 x 67 / 140 = 46.5 cm: 8.465 m and 7.493 m.
        {11, "anim1", R"({"w": 250})", {{"tm", "17500"}, {"trim", "97.2"}, {"ca", "46.5"}, {"da", "8.465"}, {"df", "7.493"}}, true},
        // 600 t at 100 m from aft: 600 / 22.5 = 26.7 cm; 600 x 32 / 185 = 103.8 cm by the head; F 7.60 + (26.7 +
        // 103.8 x 72 / 140) / 100 = 8.400, A 8.20 + (26.7 - 103.8 x 68 / 140) / 100 = 7.963: 43.8 cm by the head.
        {12, "lab1", R"({"w": 600, "x": 100})",
         {{"sink", "26.7"}, {"trim", "103.8"}, {"side:trim", "by the head"}, {"df", "8.400"}, {"da", "7.963"}, {"tr", "43.8"},
          {"side:tr", "by the head"}}},
        // Over F (68 m): no change of trim; the 60 cm by the stern she had stays.
        {12, "lab1", R"({"w": 600, "x": 68})", {{"sink", "26.7"}, {"trim", "0.0"}, {"side:trim", ""}, {"tr", "60.0"}, {"side:tr", "by the stern"}}},
        // 1500 t at 5 m: 66.7 cm; 1500 x (5 - 68) / 185 = 510.8 cm by the stern; forward 7.60 + (66.7 - 510.8 x 72 / 140) / 100 = 5.640;
        // aft 8.20 + (66.7 + 510.8 x 68 / 140) / 100 = 11.348; trim 570.8 cm by the stern.
        {12, "lab1", R"({"w": 1500, "x": 5})", {{"sink", "66.7"}, {"trim", "510.8"}, {"side:trim", "by the stern"}, {"df", "5.640"},
                                                  {"da", "11.348"}, {"tr", "570.8"}, {"side:tr", "by the stern"}}},
        // 21 789 t x (68.71 - 67.62) / 270 = 88.0 cm by the stern.
        {13, "lab1", R"({"lcg": 67.62})", {{"bg", "1.09"}, {"side:bg", "forward of"}, {"trim", "88.0"}, {"side:trim", "by the stern"}, {"verdict", "Trimmed by the stern"}}},
        // G over B: even keel at 10.00 m.
        {13, "lab1", R"({"lcg": 68.71})", {{"bg", "0.00"}, {"trim", "0.0"}, {"da", "10.000"}, {"verdict", "Even keel: G is over B"}}},
        // LCG 73: LCB 4.29 m aft of it, 21 789 x 4.29 / 270 = 346.2 cm by the head; aft 10 - 3.462 x 66 / 137.5 = 8.338,
        // forward 10 + 3.462 x 71.5 / 137.5 = 11.800.
        {13, "lab1", R"({"lcg": 73})",
         {{"bg", "4.29"}, {"side:bg", "aft of"}, {"trim", "346.2"}, {"side:trim", "by the head"}, {"da", "8.338"}, {"df", "11.800"},
          {"verdict", "Trimmed by the head"}}},
        // (30 000 + 5000 x 4 + 600 x 15.5) / 9600 = 6.18 m.
        {14, "lab1", R"({"cargo": 5000, "kgc": 4, "deck": 600})", {{"disp", "9600"}, {"mom", "59300"}, {"kg", "6.18"}}},
        // Lightship alone: 30 000 / 4000 = 7.50 m.
        {14, "lab1", R"({"cargo": 0, "kgc": 4, "deck": 0})", {{"disp", "4000"}, {"mom", "30000"}, {"kg", "7.50"}}},
        // Everything high: 30 000 + 8000 x 9 + 1500 x 15.5 = 125 250 t m over 13 500 t = 9.28 m.
        {14, "lab1", R"({"cargo": 8000, "kgc": 9, "deck": 1500})", {{"disp", "13500"}, {"mom", "125250"}, {"kg", "9.28"}}},
        // Played to just under the upper deck: 300 x 11.5 / 10 000 = 0.345 m, KG 7.545 m.
        {14, "anim1", "{}", {{"hv", "13.0"}, {"rise", "0.345"}, {"kg", "7.545"}}, true},
        // 200 t moved 6 m up and 10 m across in 8000 t.
        {15, "lab1", R"({"w": 200, "dz": 6, "dy": 10})", {{"gz", "0.150"}, {"gy", "0.250"}, {"gg", "0.292"}}},
        // 400 t moved 2.5 m down and 6 m to port: 0.125 m down, 0.300 m to port, sqrt(0.015625 + 0.09) = 0.325 m.
        {15, "lab1", R"({"w": 400, "dz": -2.5, "dy": -6})",
         {{"gz", "0.125"}, {"side:gz", "down"}, {"gy", "0.300"}, {"side:gy", "to port"}, {"gg", "0.325"}}},
        // Played out: KG 7.20 + 60 x 20 / 9000 = 7.333 m; GM 0.967, tan = 60 x 14 / (9000 x 0.967): 5.5 degrees.
        {15, "anim1", "{}", {{"kg", "7.333"}, {"th", "5.5"}}, true},
        // KM 7.50, KG 6.50: GM 1.00; at 8 degrees GZ 0.139 m; W = 100 x 18 x 6 x 1.025 = 11 070 t.
        {16, "lab1", R"({"kg": 6.5, "th": 8})", {{"gm", "1.00"}, {"gzs", "0.139"}, {"rm", "1541"}}},
        // G at M: no lever at all.
        {16, "lab1", R"({"kg": 7.5, "th": 8})", {{"gm", "0.00"}, {"gzs", "0.000"}, {"rm", "0"}}},
        // G 1 m above M at 12 degrees: -sin 12 = -0.208 m, 11 070 x -0.2079 = -2302 t m, a capsizing moment.
        {16, "lab1", R"({"kg": 8.5, "th": 12})", {{"gm", "-1.00"}, {"gzs", "-0.208"}, {"rm", "-2302"}}},
        // Played to 14 degrees and back upright: no wedge, and gg1 between the centres of the wedges' triangles
        // 2 x 20 / 3 = 13.333 m across (at 14 degrees 13.333 x √(1 + tan2 14 / 4) = 13.437 m).
        {17, "anim1", "{}", {{"thv", "0.0"}, {"v", "0"}, {"gg", "13.333"}, {"bb", "0.000"}, {"bbx", "0.000"}}, true},
        // Rectangle B2 / (12 d) = 5.56 m; diamond B2 / (24 d) = 576 / 144 = 4.00 m.
        {17, "lab1", R"({"shape": 0, "B": 20, "d": 6})", {{"A", "2000"}, {"V", "12000"}, {"bm", "5.56"}}},
        {17, "lab1", R"({"shape": 2, "B": 24, "d": 6})", {{"A", "1200"}, {"bm", "4.00"}}},
        // Ellipse: pi / 4 x 100 x 20 = 1571 m2, x 6 = 9425 m3, BM = 400 / 96 = 4.17 m.
        {17, "lab1", R"({"shape": 1, "B": 20, "d": 6})", {{"A", "1571"}, {"V", "9425"}, {"bm", "4.17"}}},
        // Broad and shallow box: 900 / 24 = 37.50 m.
        {17, "lab1", R"({"shape": 0, "B": 30, "d": 2})", {{"A", "3000"}, {"V", "6000"}, {"bm", "37.50"}}},
        {18, "lab1", R"({"gm": 1, "th": 8, "disp": 12000})", {{"gz", "0.139"}, {"rm", "1670"}}},
        // 3 sin 15 = 0.776 m, x 30 000 = 23 294 t m; upright there is no lever.
        {18, "lab1", R"({"gm": 3, "th": 15, "disp": 30000})", {{"gz", "0.776"}, {"rm", "23294"}}},
        {18, "lab1", R"({"gm": 0.1, "th": 0, "disp": 5000})", {{"gz", "0.000"}, {"rm", "0"}}},
        // 16 x 12^3 / 12 x 0.95 = 2189 t m; / 8000 = 0.274 m; with one bulkhead a quarter.
        {19, "lab1", R"({"l": 16, "b": 12, "rd": 0.95, "n": 1, "W": 8000, "gm": 1})",
         {{"fsm", "2189"}, {"rise", "0.274"}, {"gmf", "0.726"}}},
        {19, "lab1", R"({"l": 16, "b": 12, "rd": 0.95, "n": 2, "W": 8000, "gm": 1})", {{"fsm", "547"}}},
        // 30 x 20^3 / 12 x 1.025 = 20 500 t m, in three tanks / 9 = 2278 t m; / 4000 = 0.569 m: GM 0.3 - 0.569 = -0.269.
        {19, "lab1", R"({"l": 30, "b": 20, "rd": 1.025, "n": 3, "W": 4000, "gm": 0.3})",
         {{"fsm", "2278"}, {"rise", "0.569"}, {"gmf", "-0.269"}}},
        // 100 t moved 6 m in 10 000 t, GM 0.80: tan = 0.060 / 0.8 = 0.075, 4.3 degrees.
        {20, "lab1", R"({"w": 100, "dy": 6, "gm": 0.8})", {{"gg", "0.060"}, {"th", "4.3"}, {"verdict", ""}}},
        // 200 t 5 m, GM 1.0: 0.100 m, tan 0.1: 5.7 degrees; 100 t 7 m to port, GM 0.5: atan(-0.14) = -8.0 degrees.
        {20, "lab1", R"({"w": 200, "dy": 5, "gm": 1.0})", {{"gg", "0.100"}, {"th", "5.7"}}},
        {20, "lab1", R"({"w": 100, "dy": -7, "gm": 0.5})", {{"gg", "0.070"}, {"side:gg", "to port"}, {"th", "8.0"}, {"side:th", "to port"}}},
        // 300 t 7 m, GM 0.3: atan(0.21 / 0.3) = 35.0 degrees, past the deck edge at atan(5 / 9) = 29.1 degrees.
        {20, "lab1", R"({"w": 300, "dy": 7, "gm": 0.3})", {{"gg", "0.210"}, {"th", ""}, {"verdict", "has:Deck edge immersed"}}},
        // 200 t 5 m, GM 0.3: atan(0.1 / 0.3) = 18.4 degrees, short of the deck edge but past 15.
        {20, "lab1", R"({"w": 200, "dy": 5, "gm": 0.3})", {{"th", ""}, {"verdict", "has:Beyond the small-angle range"}}},
        // Played 7 m to starboard and back: upright again.
        {20, "anim1", R"({"w": 100, "gm": 0.8})", {{"gg", "0.000"}, {"th", "0.0"}}, true},
        // 12 000 x 0.9 x tan 5 = 945 t m; / 18 m = 52.5 t.
        {21, "lab1", R"({"th": 5, "dist": 18, "gm": 0.9})", {{"lm", "945"}, {"bt", "52.5"}}},
        // 12 000 x 2 x tan 12 = 5101 t m over 8 m: 637.7 t; 12 000 x 0.3 x tan 0.5 = 31.4 t m over 18 m (the
        // furthest apart wing tanks 2 m broad stand in a ship 20 m broad): 1.7 t.
        {21, "lab1", R"({"th": 12, "dist": 8, "gm": 2})", {{"lm", "5101"}, {"bt", "637.7"}}},
        {21, "lab1", R"({"th": 0.5, "dist": 18, "gm": 0.3})", {{"lm", "31"}, {"bt", "1.7"}}},
        // The same 5101 t m over the widest 18 m: 5101.4 / 18 = 283.4 t.
        {21, "lab1", R"({"th": 12, "dist": 18, "gm": 2})", {{"lm", "5101"}, {"bt", "283.4"}}},
        // KG = (9000 x 7.5 + 80 x 24) / 9080 = 7.645; GM 0.955; tan = 1200 / (9080 x 0.955): 7.9 degrees.
        {22, "lab1", R"({"w": 80, "out": 15, "h": 24})", {{"kg1", "7.645"}, {"gm1", "0.955"}, {"th", "7.9"}, {"verdict", ""}}},
        // 10 t at the centreline, head 18 m: (67 500 + 180) / 9010 = 7.512, GM 1.088, no list.
        {22, "lab1", R"({"w": 10, "out": 0, "h": 18})", {{"kg1", "7.512"}, {"gm1", "1.088"}, {"th", "0.0"}}},
        // 150 t at 20 m, head 24 m: (67 500 + 3600) / 9150 = 7.770, GM 0.830, atan(3000 / (9150 x 0.830)) = 21.6
        // degrees, past the small angles: the list is left empty.
        {22, "lab1", R"({"w": 150, "out": 20, "h": 24})",
         {{"kg1", "7.770"}, {"gm1", "0.830"}, {"th", ""}, {"verdict", "has:Beyond the small-angle range"}}},
        // 150 t at 20 m, head 32 m: (67 500 + 4800) / 9150 = 7.902, GM 0.698, 25.1 degrees: short of the deck edge (26.6).
        {22, "lab1", R"({"w": 150, "out": 20, "h": 32})",
         {{"kg1", "7.902"}, {"gm1", "0.698"}, {"th", ""}, {"verdict", "Beyond the small-angle range: the formula holds only to about 15°"}}},
        // 100 t at 20 m, head 18 m: (67 500 + 1800) / 9100 = 7.615, GM 0.985, atan(2000 / (9100 x 0.985)) = 12.6 degrees.
        {22, "lab1", R"({"w": 100, "out": 20, "h": 18})", {{"kg1", "7.615"}, {"gm1", "0.985"}, {"th", "12.6"}, {"verdict", ""}}},
        // Played to 18 m with 80 t, head 24 m: atan(1440 / (9080 x 0.955)) = 9.4 degrees.
        {22, "anim1", R"({"w": 80})", {{"o", "18.0"}, {"th", "9.4"}}, true},
        // KM 6.556, KG 6.80: GM -0.244; tan loll = sqrt(0.489 / 3.556) = 0.371: 20.3 degrees; 2 x 0.244 / cos = 0.521.
        {23, "lab1", R"({"kg": 6.8})", {{"gm", "-0.244"}, {"th", "20.3"}, {"gms", "0.521"}}},
        {23, "lab1", R"({"kg": 6.2})", {{"gm", "0.356"}, {"th", "0.0"}, {"gms", "0.356"}}},
        // KG 7.40: GM -0.844, tan = sqrt(1.689 / 3.556): 34.6 degrees, past the deck edge at atan(4 / 8) = 26.6: the
        // wall-sided loll and the GM there are no answer and are left empty.
        {23, "lab1", R"({"kg": 7.4})", {{"gm", "-0.844"}, {"th", ""}, {"gms", ""}, {"verdict", "has:Deck edge immersed"}}},
        // Pressed up: 30 x 8 x 2 x 1.025 = 492 t at 1 m; W 10 332 t, d 6.30 m, KM 6.536, KG 6.476: GM +0.060, upright.
        {23, "anim1", "{}", {{"w", "492"}, {"gm", "0.060"}, {"th", "0.0"}}, true},
        // GZ 30 = KN 4.30 - 7.40 x 0.5.
        {24, "lab1", R"({"kg": 7.4})", {{"gm", "0.80"}, {"gz30", "0.600"}}},
        // KG 6.00: 4.30 - 3.00 = 1.300 m, and GZ at 90 still 6.60 - 6.00 > 0: no angle of vanishing stability to show.
        {24, "lab1", R"({"kg": 6})", {{"gm", "2.20"}, {"gz30", "1.300"}, {"vs", ""}, {"verdict", "has:beyond 90 degrees"}}},
        // KG 8.40: GM 8.20 - 8.40 = -0.20, GZ 30 = 4.30 - 4.20 = 0.100 m; G above M, she lolls where
        // KN = 8.40 sin θ: at 13.2 degrees.
        {24, "lab1", R"({"kg": 8.4})",
         {{"gm", "-0.20"}, {"gz30", "0.100"}, {"verdict", "has:GM negative: she lolls to 13.2°"}}},
        // Played to 90 degrees: KN 6.60, KG sin 90 = 7.40, GZ -0.800 m.
        {24, "anim1", R"({"kg": 7.4})", {{"thv", "90"}, {"kn", "6.60"}, {"ks", "7.40"}, {"gz", "-0.800"}}, true},
        {24, "anim1", R"({"kg": 6})", {{"kn", "6.60"}, {"ks", "6.00"}, {"gz", "0.600"}}, true},
        // sin 15 (0.4 + 4 x tan2 15 / 2) = 0.141; 0.4 sin 15 = 0.104.
        {25, "lab1", R"({"gm": 0.4, "bm": 4, "th": 15})", {{"gzs", "0.104"}, {"gzw", "0.141"}, {"diff", "0.037"}}},
        // GM -0.5, BM 8 at 30: -0.250 against 0.5 x (-0.5 + 8 x (1/3) / 2) = 0.417.
        {25, "lab1", R"({"gm": -0.5, "bm": 8, "th": 30})", {{"gzs", "-0.250"}, {"gzw", "0.417"}, {"diff", "0.667"}}},
        // GM -0.2, BM 4: the loll angle atan(sqrt(0.1)) = 17.5 degrees, where the wall-sided GZ is zero.
        {25, "lab1", R"({"gm": -0.2, "bm": 4, "th": 17.5})", {{"gzs", "-0.060"}, {"gzw", "0.000"}}},
        // Half way between 9000 t and 12 000 t.
        // KN at 60 is 6.835 there: shown 6.84, its half rounded up, beside 6.835 - 7.40 x 0.866 = 0.426.
        {26, "lab1", R"({"disp": 10500, "kg": 7.4})",
         {{"k30", "4.35"}, {"k45", "5.94"}, {"k60", "6.84"}, {"gz30", "0.650"}, {"gz60", "0.426"}}},
        // On the 6000 t and 18 000 t columns: 4.55 - 3.00 = 1.550, 7.10 - 6.00 x 0.866 = 1.904;
        // 4.15 - 4.20 = -0.050, 6.33 - 8.40 x 0.866 = -0.945.
        {26, "lab1", R"({"disp": 6000, "kg": 6})",
         {{"k30", "4.55"}, {"k45", "6.20"}, {"k60", "7.10"}, {"gz30", "1.550"}, {"gz60", "1.904"}}},
        {26, "lab1", R"({"disp": 18000, "kg": 8.4})",
         {{"k30", "4.15"}, {"k45", "5.55"}, {"k60", "6.33"}, {"gz30", "-0.050"}, {"gz60", "-0.945"}}},
        {27, "lab1", R"({"kg": 7.5})", {{"gm", "0.70"}, {"gz30", "0.550"}}},
        // KG 6.80: GM 1.40, GZ 30 = 4.30 - 3.40 = 0.900: every criterion met.
        {27, "lab1", R"({"kg": 6.8})", {{"gm", "1.40"}, {"gz30", "0.900"}, {"verdict", "Complies with all six criteria"}}},
        // KG 8.06: GM 0.14 under 0.15, GZ 30 = 0.270 still over 0.20: the GM criterion fails alone.
        {27, "lab1", R"({"kg": 8.06})", {{"gm", "0.14"}, {"gz30", "0.270"}, {"verdict", "has:1 of the six criteria failed"}}},
        // tan = 0.15 / 8; GM = 200 / (4500 x 0.01875) = 2.370; KG = 7.20 - 2.370.
        {28, "lab1", R"({"w": 20, "dist": 10, "tgm": 2.37, "lp": 8})",
         {{"defl", "15.0"}, {"th", "1.07"}, {"gm", "2.370"}, {"kg", "4.830"}}},
        // True GM 1.00: tan = 200 / 4500 = 0.04444, 8 m x 0.04444 = 35.6 cm read; GM back 200 / (4500 x 0.0445) = 0.999.
        {28, "lab1", R"({"w": 20, "dist": 10, "tgm": 1.0, "lp": 8})", {{"defl", "35.6"}, {"th", "2.55"}, {"gm", "0.999"}, {"kg", "6.201"}}},
        // 5 t over 4 m on GM 4.00: tan 0.00111, 4 m x 0.00111 = 4 mm read as 0.4 cm; GM back 20 / (4500 x 0.001) = 4.444.
        {28, "lab1", R"({"w": 5, "dist": 4, "tgm": 4, "lp": 4})", {{"defl", "0.4"}, {"gm", "4.444"}, {"kg", "2.756"}}},
        // P = 200 x 120 / 68 = 352.9 t; loss = 352.9 x 8.40 / 12 000 = 0.247 m.
        {29, "lab1", R"({"trim": 120, "l": 68, "mctc": 200})", {{"P", "352.9"}, {"loss", "0.247"}, {"gm", "0.953"}}},
        // Half the trim, half the upthrust: 176.5 t, 0.124 m.
        {29, "lab1", R"({"trim": 60, "l": 68, "mctc": 200})", {{"P", "176.5"}, {"loss", "0.124"}, {"gm", "1.076"}}},
        // 300 x 200 / 55 = 1090.9 t, x 8.40 / 12 000 = 0.764 m: GM 0.436 m.
        {29, "lab1", R"({"trim": 200, "l": 55, "mctc": 300})", {{"P", "1090.9"}, {"loss", "0.764"}, {"gm", "0.436"}}},
        // Played to the critical instant: the whole 120 cm off, P 352.9 t.
        {29, "anim1", "{}", {{"P", "352.9"}, {"trim", "0.0"}}, true},
        // Played 30 cm past it at TPC 25: 352.9 + 750 = 1102.9 t, loss 0.772, GM 0.428 m.
        {29, "anim2", "{}", {{"P", "1102.9"}, {"loss", "0.772"}, {"gm", "0.428"}}, true},
        // 0.85 x 18 x 6 / (120 - 15.3) = 0.877 m; GM 1.500 before, 3.438 + 3.926 - 6 after.
        {30, "lab1", R"({"l": 18, "mu": 0.85, "d": 6})", {{"s", "0.877"}, {"d2", "6.877"}, {"gm0", "1.500"}, {"gm1", "1.365"}}},
        // 6 m at 0.6, 3 m: 10.8 / 116.4 = 0.093 m; GM 1.5 + 9 - 6 = 4.500 before, 1.546 + 0.97 x 9 - 6 = 4.276 after.
        {30, "lab1", R"({"l": 6, "mu": 0.6, "d": 3})", {{"s", "0.093"}, {"gm0", "4.500"}, {"gm1", "4.276"}}},
        // 30 m at 1.0, 8 m: 240 / 90 = 2.667 m; GM 4 + 3.375 - 6 = 1.375 before, 5.333 + 0.75 x 3.375 - 6 = 1.865 after.
        {30, "lab1", R"({"l": 30, "mu": 1, "d": 8})", {{"s", "2.667"}, {"d2", "10.667"}, {"gm0", "1.375"}, {"gm1", "1.865"}}},
        // Played to level: 0.85 x 18 x 18 x 6.877 x 1.025 = 1941 t in, draught 6.877 m.
        {30, "anim1", "{}", {{"win", "1941"}, {"dn", "6.877"}}, true},
        // Lost 144 m2 of waterplane: sinkage 864 / 1456; trim by lost buoyancy x 49.45 m / new MCTC 102.
        {31, "lab1", R"({"l": 10, "mu": 0.9})", {{"s", "0.593"}, {"trim", "~429.3"}, {"df", "~8.931"}, {"da", "~4.638"}}},
        // 4 m at 0.6: 38.4 m2 lost, 230.4 / 1561.6 = 0.148 m; 14 m at 1.0: 1344 / 1376 = 0.977 m.
        {31, "lab1", R"({"l": 4, "mu": 0.6})", {{"s", "0.148"}, {"trim", "~92.56"}, {"df", "~6.621"}, {"da", "~5.696"}}},
        {31, "lab1", R"({"l": 14, "mu": 1})", {{"s", "0.977"}, {"trim", "~806.2"}, {"df", "~11.57"}, {"da", "~3.510"}}},
        // 20 x 5 at 0.95: list 16.1 degrees, past the small angles: left empty.
        {32, "lab1", R"({"l": 20, "b": 5, "mu": 0.95})",
         {{"s", "0.334"}, {"gm", "~1.256"}, {"th", ""}, {"verdict", "has:Beyond the small-angle range"}}},
        // 20 x 4 at 0.95: 76 m2 lost, 456 / 1724 = 0.265 m; GM 1.263, list 13.7 degrees.
        {32, "lab1", R"({"l": 20, "b": 4, "mu": 0.95})", {{"s", "0.265"}, {"gm", "~1.263"}, {"th", "13.7"}, {"verdict", ""}}},
        // 6 x 2 at 0.6: 7.2 m2 lost, 43.2 / 1792.8 = 0.024 m; GM 1.469, list 1.3 degrees.
        {32, "lab1", R"({"l": 6, "b": 2, "mu": 0.6})", {{"s", "0.024"}, {"gm", "~1.469"}, {"th", "1.3"}, {"verdict", ""}}},
        // 30 x 8 at 1.0: 1440 / 1560 = 0.923 m; GM 1.202, list 32.6 degrees, past the deck edge at atan(5.08 / 9) = 29.4.
        {32, "lab1", R"({"l": 30, "b": 8, "mu": 1})", {{"s", "0.923"}, {"gm", "~1.202"}, {"th", ""}, {"verdict", "has:Deck edge immersed"}}},
        // 30 x 14^3 x tan 25 / 12 = 3199 m4; / 1.30 = 2461 t m; / 12 000 t = 0.205 m.
        {33, "lab1", R"({"sf": 1.3, "b": 14, "kg": 7.2})", {{"hm", "2461"}, {"l0", "0.205"}}},
        // 30 x 20^3 x 0.4663 / 12 / 1.2 = 7772 t m, 0.648 m at 0 degrees: above GZ everywhere, so no heel to give.
        {33, "lab1", R"({"sf": 1.2, "b": 20, "kg": 7.8})",
         {{"hm", "7772"}, {"l0", "0.648"}, {"th", ""}, {"verdict", "The heeling arm never meets GZ: she would capsize"}}},
        // 30 x 8^3 x 0.4663 / 12 / 1.8 = 332 t m, 0.028 m.
        {33, "lab1", R"({"sf": 1.8, "b": 8, "kg": 6.6})", {{"hm", "332"}, {"l0", "0.028"}, {"verdict", "has:Meets the grain criteria"}}},
        // Played to 25 degrees: the lab's own default, 2461 t m.
        {33, "anim1", "{}", {{"al", "25.0"}, {"hm", "2461"}}, true},
        // 0.0514 x 2200 x 9 / 12 000 = 0.085 m.
        {34, "lab1", R"({"A": 2200, "Z": 9, "roll": 18, "kg": 7.4})", {{"lw1", "0.085"}, {"verdict", "has:Meets the weather criterion"}}},
        // 0.0514 x 4000 x 15 / 12 000 = 0.257 m; 0.0514 x 1000 x 5 / 12 000 = 0.021 m. At KG 7.80 (GM 0.40) the ship
        // of 140 m x 18 m at 6.50 m rolls in 2 x (0.373 + 0.023 x 18 / 6.5 - 0.043 x 1.40) x 18 / sqrt 0.40 =
        // 2 x 0.3765 x 18 / 0.6325 = 21.4 s, past the 20 s the criterion's gust and roll back were fitted to: no areas,
        // and no verdict on the criterion.
        {34, "lab1", R"({"A": 4000, "Z": 15, "roll": 25, "kg": 7.8})",
         {{"lw1", "0.257"}, {"a", ""}, {"b", ""},
          {"verdict", "The estimate does not apply here: rolling period (s) 21.4 (it holds up to 20)."}}},
        // KG 7.74: 13.554 / sqrt 0.46 = 19.98 s, within 20 s; KG 7.76: 13.554 / sqrt 0.44 = 20.43 s, past it.
        {34, "lab1", R"({"A": 2200, "Z": 9, "roll": 18, "kg": 7.74})",
         {{"lw1", "0.085"}, {"verdict", "Meets the weather criterion: b is at least a and the steady heel at most 16°"}}},
        {34, "lab1", R"({"A": 2200, "Z": 9, "roll": 18, "kg": 7.76})",
         {{"a", ""}, {"verdict", "The estimate does not apply here: rolling period (s) 20.4 (it holds up to 20)."}}},
        {34, "lab1", R"({"A": 1000, "Z": 5, "roll": 12, "kg": 6.8})", {{"lw1", "0.021"}}},
        // C = 0.373 + 0.023 x 24 / 9 - 0.043 x 1.5 = 0.3698; T = 2 x 0.3698 x 24 / 1; B / d = 2.67, within the 3.5 C
        // was fitted to (as is 15 / 14 below; 40 / 5 = 8.00 is not).
        {35, "lab1", R"({"gm": 1, "B": 24, "d": 9})", {{"C", "0.3698"}, {"T", "17.8"}, {"verdict", ""}}},
        {35, "lab1", R"({"gm": 0.25, "B": 24, "d": 9})", {{"T", "35.5"}}},
        // B / d = 8.00: no coefficient or period given. C = 0.373 + 0.0246 - 0.0645 = 0.3331,
        // T = 2 x 0.3331 x 15 / sqrt 0.2 = 22.3 s.
        {35, "lab1", R"({"gm": 3, "B": 40, "d": 5})",
         {{"C", ""}, {"T", ""}, {"verdict", "The estimate does not apply here: breadth/draught 8.00 (it holds up to 3.5)."}}},
        {35, "lab1", R"({"gm": 0.2, "B": 15, "d": 14})", {{"C", "0.3331"}, {"T", "22.3"}, {"verdict", ""}}},
        // End holds 50 t/m, middle holds 70 t/m, buoyancy 62 t/m: 12 x 20 = 240 t; 2400 + 240 x 30 / 2 = 6000 t m.
        {36, "lab1", R"({"c1": 800, "c2": 1200, "c3": 1200, "c4": 1200, "c5": 800})", {{"smax", "240"}, {"bmax", "6000"}}},
        // Even holds: weight and buoyancy 60 t/m all along, nothing to bend her.
        {36, "lab1", R"({"c1": 1000, "c2": 1000, "c3": 1000, "c4": 1000, "c5": 1000})", {{"smax", "0"}, {"bmax", "0"}}},
        // End holds only: buoyancy 50 t/m, weight 110 t/m over the end holds and 10 t/m between: shear 60 x 20 = 1200 t;
        // amidships -12 000 - 36 000 + 40 x 30^2 / 2 = -30 000 t m, hogging.
        {36, "lab1", R"({"c1": 2000, "c2": 0, "c3": 0, "c4": 0, "c5": 2000})", {{"smax", "1200"}, {"bmax", "30000"}}},
        // Hold 1 alone: W 3000 t, G at (1000 x 50 + 2000 x 90) / 3000 = 76.67 m, beyond the middle third, so the stern
        // lifts clear: buoyancy the triangle 2 x 3000 (x - 30) / 70^2 = 1.2245 (x - 30) t/m from x0 = 3 x 76.67 - 200 = 30 m.
        // At the hold's bulkhead (80 m): -10 x 80 + 0.6122 x 50^2 = 730.6 t; the shear is nought where
        // 0.6122 u^2 = 10 (u + 30), u = 31.76 (61.76 m): -5 x 61.76^2 + 0.6122 x 31.76^3 / 3 = -12 533 t m, hogging.
        {36, "lab1", R"({"c1": 2000, "c2": 0, "c3": 0, "c4": 0, "c5": 0})", {{"smax", "~730.6"}, {"bmax", "~12533"}}},
        // Crest amidships, a = 2 m: 1.025 x 15 x 2 x 100^2 / (2 pi^2) = 15 578 t m hogging; shear 1.025 x 15 x 2 x 100 / 2 pi.
        {37, "lab1", R"({"H": 4, "c": 50})", {{"mid", "~15578"}, {"side:mid", "hogging"}, {"smax", "~489"}}},
        {37, "lab1", R"({"H": 4, "c": 0})", {{"mid", "~15578"}, {"side:mid", "sagging"}}},
        // a = 3 m: 23 367 t m sagging, shear 734 t; a still sea bends her not at all.
        {37, "lab1", R"({"H": 6, "c": 0})", {{"mid", "~23367"}, {"smax", "~734.1"}, {"bmax", "~23367"}}},
        {37, "lab1", R"({"H": 0, "c": 50})", {{"mid", "0"}, {"smax", "0"}, {"bmax", "0"}}},
        // Played until the crest is at the bow, 4 m high: a trough amidships again, 15 578 t m sagging.
        {37, "anim1", R"({"H": 4})", {{"mid", "~15578"}}, true},
        // 0.75 x 10^2 / 100 in open water, / 50 confined.
        {38, "lab1", R"({"cb": 0.75, "V": 10, "chan": 100, "T": 10, "h": 12.5})", {{"sq", "0.75"}, {"ukc", "1.75"}, {"verdict", ""}}},
        {38, "lab1", R"({"cb": 0.75, "V": 10, "chan": 50, "T": 10, "h": 12.5})", {{"sq", "1.50"}, {"ukc", "1.00"}}},
        // 0.80 x 144 / 100 = 1.15 m, 13 - 11 - 1.15 = 0.85 m; 20 m of water at 6 m draught is past the fit (3.33).
        {38, "lab1", R"({"cb": 0.8, "V": 12, "chan": 100, "T": 11, "h": 13})", {{"sq", "1.15"}, {"ukc", "0.85"}}},
        {38, "lab1", R"({"cb": 0.55, "V": 2, "chan": 100, "T": 6, "h": 20})",
         {{"sq", ""}, {"ukc", ""}, {"verdict", "The estimate does not apply here: depth/draught 3.33 (it holds from 1.1 to 1.5)."}}},
        // Cb 0.85 at 16 knots over 20 m with 6 m draught: in water 3.33 times her draught, where the shallow-water
        // estimate does not hold (1.5 at most): no squat or clearance given.
        {38, "lab1", R"({"cb": 0.85, "V": 16, "chan": 100, "T": 6, "h": 20})",
         {{"sq", ""}, {"ukc", ""}, {"verdict", "The estimate does not apply here: depth/draught 3.33 (it holds from 1.1 to 1.5)."}}},
        // 0.85 x 256 / 50 = 4.35 m in 2.5 m of clearance: she would touch, 1.85 m short, and has no clearance.
        {38, "lab1", R"({"cb": 0.85, "V": 16, "chan": 50, "T": 10, "h": 12.5})",
         {{"sq", "4.35"}, {"ukc", ""},
          {"verdict", "has:She touches: the squat 4.35 m is more than the clearance at rest 2.50 m. Under-keel clearance: none, she touches."}}},
        // Drawing 14 m in 8 m of water she is aground before she moves: no squat, no clearance.
        {38, "lab1", R"({"cb": 0.75, "V": 10, "chan": 100, "T": 14, "h": 8})",
         {{"sq", ""}, {"ukc", ""},
          {"verdict", "Aground: the static draught 14.0 m is more than the depth 8.0 m. Under-keel clearance: none, she touches."}}},
        // 10.5 m of water at 10 m: afloat, but in less water under her than the estimate was fitted to.
        {38, "lab1", R"({"cb": 0.75, "V": 4, "chan": 100, "T": 10, "h": 10.5})",
         {{"sq", ""}, {"ukc", ""}, {"verdict", "The estimate does not apply here: depth/draught 1.05 (it holds from 1.1 to 1.5)."}}},
        // Played to 14 knots: 0.75 x 196 / 100 = 1.47 m, 2.50 - 1.47 = 1.03 m.
        {38, "anim1", R"({"cb": 0.75, "chan": 100})", {{"Vv", "14.0"}, {"sq", "1.47"}, {"ukc", "1.03"}}, true},
        // S = 32 x 11 / (120 x 13) = 0.226; 0.8 x 0.226^0.81 x 8^2.08 / 20 = 0.905 m.
        {39, "lab1", R"({"Wc": 120, "h": 13, "V": 8})", {{"S", "0.226"}, {"sq", "0.91"}, {"ukc", "1.09"}, {"verdict", ""}}},
        // Twice the breadth, half the blockage: 0.113, and 0.57 of the squat: 0.52 m.
        {39, "lab1", R"({"Wc": 240, "h": 13, "V": 8})", {{"S", "0.113"}, {"sq", "0.52"}, {"ukc", "1.48"}}},
        // 352 / 6000 = 0.059, below the 0.10 the form was fitted from: the blockage factor shown, no squat.
        {39, "lab1", R"({"Wc": 300, "h": 20, "V": 2})",
         {{"S", "0.059"}, {"sq", ""}, {"ukc", ""},
          {"verdict", "The estimate does not apply here: blockage factor 0.059 (it holds from 0.1 to 0.265)."}}},
        // 352 / (60 x 12) = 0.489, beyond the 0.265 it was fitted to: no squat given; by the estimate
        // 0.8 x 0.560 x 75.7 / 20 = 1.69 m in 1 m of clearance, she touches.
        {39, "lab1", R"({"Wc": 60, "h": 12, "V": 8})",
         {{"S", "0.489"}, {"sq", ""}, {"ukc", ""},
          {"verdict", "has:The estimate does not apply here: blockage factor 0.489 (it holds from 0.1 to 0.265)."}}},
        // 352 / (120 x 18) = 0.163, within its band, but 18 m of water over 11 m is 1.64 times her draught.
        {39, "lab1", R"({"Wc": 120, "h": 18, "V": 8})",
         {{"S", "0.163"}, {"verdict", "The estimate does not apply here: depth/draught 1.64 (it holds from 1.1 to 1.5)."}}},
        // v = 9.26 m/s: F = 14 000 x 85.75 / (9.81 x 600) = 204 t; tan = 85.75 x 5 / (9.81 x 600 x 0.6).
        {40, "lab1", R"({"V": 18, "R": 600, "gm": 0.6})", {{"F", "204"}, {"hm", "1020"}, {"th", "6.9"}, {"verdict", ""}}},
        // 12 knots, 6.17 m/s, on 300 m with GM 1: F = 14 000 x 38.11 / 2943 = 181 t, tan 0.0648: 3.7 degrees.
        {40, "lab1", R"({"V": 12, "R": 300, "gm": 1})", {{"F", "181"}, {"hm", "906"}, {"th", "3.7"}}},
        // 24 knots on 150 m, GM 0.2: tan = 152.5 x 5 / (9.81 x 150 x 0.2) = 2.59, 68.9 degrees, far past the deck edge (38.7).
        {40, "lab1", R"({"V": 24, "R": 150, "gm": 0.2})",
         {{"F", "1450"}, {"th", ""},
          {"verdict", "Deck edge immersed: the formula no longer holds. The estimate does not apply here: heel past its "
                      "range (it holds from 0 to 15)."}}},
        // 22 knots, 11.32 m/s, on 600 m with GM 0.6: tan = 128.1 x 5 / (9.81 x 600 x 0.6) = 0.181, 10.3 degrees; 24
        // knots, 12.35 m/s: tan = 152.5 x 5 / 3531.6 = 0.216, 12.2 degrees: both inside the 15 degrees of small angles.
        {40, "lab1", R"({"V": 22, "R": 600, "gm": 0.6})", {{"th", "10.3"}, {"verdict", ""}}},
        {40, "lab1", R"({"V": 24, "R": 600, "gm": 0.6})", {{"F", "363"}, {"th", "12.2"}, {"verdict", ""}}},
        // Played to 22 knots on 600 m, GM 0.6: the same 10.3 degrees.
        {40, "anim1", R"({"R": 600, "gm": 0.6})", {{"Vv", "22.0"}, {"th", "10.3"}, {"verdict", ""}}, true},
        // 100 x 18^3 / 12 x 1.025 = 49 815 t m, whatever the depth.
        {40, "lab2", R"({"h": 0.15, "n": 1})", {{"w", "277"}, {"fsm", "49815"}, {"gm", "-4.69"}}},
        {40, "lab2", R"({"h": 0.15, "n": 2})", {{"fsm", "12454"}}},
        // 0.40 m in three: 738 t at 10.2 m, 49 815 / 9 = 5535 t m; KG (64 000 + 7528) / 8738 = 8.186,
        // + 5535 / 8738 = 0.633: GM 9.40 - 8.819 = 0.58 m.
        {40, "lab2", R"({"h": 0.4, "n": 3})", {{"w", "738"}, {"fsm", "5535"}, {"gm", "0.58"}}},
    };
    Rig rig;
    int loaded = 0;
    for (const auto& c : cases) {
        // A played animation starts from a freshly loaded page and leaves it played.
        if (loaded != c.chapter || c.play) {
            ASSERT_TRUE(rig.load(c.chapter, {clock_js()})) << "chapter " << c.chapter;
            loaded = c.play ? 0 : c.chapter;
        }
        QJsonArray keys;
        for (const auto& [k, v] : c.read) {
            keys.append(QString::fromStdString(k));
        }
        const QJsonObject got = rig.eval_object(
            QString("__pc.figures('%1', %2, %3, %4)")
                .arg(c.anchor, c.values, QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)),
                     c.play ? "true" : "false"));
        for (const auto& f : got.value("faults").toArray()) {
            ADD_FAILURE() << "ch" << c.chapter << " " << f.toString().toStdString();
        }
        for (const auto& [k, v] : c.read) {
            const std::string shown = got.value("read").toObject().value(QString::fromStdString(k)).toString().toStdString();
            const std::string where = "ch" + std::to_string(c.chapter) + " " + c.anchor + " " + k + " with " + c.values +
                                      (c.play ? " played" : "");
            if (v.rfind("has:", 0) == 0) {
                EXPECT_NE(shown.find(v.substr(4)), std::string::npos) << where << ": " << shown;
            } else if (!v.empty() && v[0] == '~') {
                // A figure worked by hand to four or five significant figures: within 0.5 %.
                const double want = std::stod(v.substr(1));
                EXPECT_NEAR(std::stod(shown.empty() ? "nan" : shown), want, std::abs(want) * 0.005) << where;
            } else {
                EXPECT_EQ(shown, v) << where;
            }
        }
    }
}

}  // namespace
