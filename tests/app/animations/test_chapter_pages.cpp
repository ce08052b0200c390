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
// panel as the reader sees it.

#include <gtest/gtest.h>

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
    // Nothing that could fetch, open or navigate, and no rule that would beat
    // the Easier reading sheet.
    const QRegularExpression forbidden(
        R"(\bhttps?:|\bftp:|\bfile:|//[a-z]|\bsrc\s*=|\bhref\s*=|<link|<iframe|<img|<object|<embed|@import|url\(|)"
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
            for (const auto& e : entries) {
                if (e.chapter != chapter) {
                    continue;
                }
                rig.eval(QString("document.getElementById('%1').scrollIntoView({block: 'start'}); 1").arg(e.anchor));
                pump(300);
                rig.view.grab().save(QString("%1/ch%2-%3.png").arg(shots).arg(chapter, 2, 10, QChar('0')).arg(e.anchor));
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
        if (!r.contains(QRegularExpression(R"(/data/animations/ch\d\d\.html$)"))) {
            faults << "a page fetched " + r;
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:" << joined(faults);
    EXPECT_GE(tpc_rows, 1) << "no readout is labelled TPC";
    EXPECT_GE(anim2_units, 1) << "chapter 29 anim2 has no unit-bearing readout";
}

// The figures a laboratory shows, against hand calculations.
struct Case {
    int chapter;
    const char* anchor;
    const char* values;  // JSON: every control of the panel
    std::map<std::string, std::string> read;
};

TEST(ChapterPages, LaboratoryFiguresMatchHandCalculations)
{
    const std::vector<Case> cases = {
        // Box barge 100 x 20, lightship 2000 t: W 6000 t, d = 6000 / (100 x 20 x 1.025) = 2.93 m.
        {1, "lab1", R"({"cargo": 4000})", {{"disp", "6000"}, {"d", "2.93"}, {"f", "7.07"}, {"vol", "5854"}}},
        // 12 000 t in fresh water: 6.000 m; salt water draught 5.854 m, so 14.6 cm deeper.
        {2, "lab1", R"({"rd": 1.0, "W": 12000})", {{"d", "6.000"}, {"vol", "12000"}, {"sink", "14.6"}}},
        // 120 x 20 x 0.80 = 1920 m2; TPC = 1920 x 1.025 / 100 = 19.68.
        {4, "lab1", R"({"Lw": 120, "Bw": 20, "cw": 0.8, "rd": 1.025})", {{"A", "1920"}, {"tpc", "19.68"}}},
        // FWA = 15000 / (4 x 25) = 150 mm; DWA at 1.010 = 150 x 15 / 25 = 90 mm.
        {5, "lab1", R"({"disp": 15000, "tpc": 25, "rd": 1.01})", {{"fwa", "150"}, {"dwa", "90"}}},
        // Summer 9.6 m: 9.6 / 48 = 0.2 m; FWA 200 mm.
        {5, "lab2", R"({"ds": 9.6, "fwa": 200})",
         {{"dw", "9.400"}, {"dt", "9.800"}, {"df", "9.800"}, {"dtf", "10.000"}}},
        // Simpson: 2 x 30 / 3 x (1.2 + 33.6 + 20 + 35.2 + 2) = 1840 m2.
        {7, "lab1", R"({"y0": 1.2, "y1": 8.4, "y2": 10, "y3": 8.8, "y4": 2})", {{"sop", "92.0"}, {"A", "1840"}}},
        // Box KB = d / 2 at 6 m; V-section KB = 2d / 3.
        {8, "lab1", R"({"form": 0, "d": 6})", {{"kb", "3.00"}, {"ratio", "0.500"}}},
        {8, "lab1", R"({"form": 1, "d": 6})", {{"kb", "4.00"}, {"ratio", "0.667"}}},
        // Box barge B 20 m, d 5 m: KB 2.50, BM = 400 / 60 = 6.67, KM 9.17; least KM at 20 / sqrt 6 = 8.16 m.
        {9, "lab1", R"({"d": 5, "B": 20})", {{"kb", "2.50"}, {"bm", "6.67"}, {"km", "9.17"}, {"dmin", "8.16"}}},
        // 250 t moved 40 m aft, MCTC 180: 55.6 cm by the stern, 55.56 x 67 / 140 = 26.6 cm of it aft.
        {11, "lab1", R"({"w": 250, "sh": 40})", {{"tm", "10000"}, {"trim", "55.6"}, {"ca", "26.6"}, {"cf", "-29.0"}}},
        // 600 t at 100 m from aft: 600 / 22.5 = 26.7 cm; 600 x 32 / 185 = 103.8 cm by the head.
        {12, "lab1", R"({"w": 600, "x": 100})", {{"sink", "26.7"}, {"trim", "103.8"}}},
        // 21 789 t x (68.71 - 67.62) / 270 = 88.0 cm by the stern.
        {13, "lab1", R"({"lcg": 67.62})", {{"bg", "1.09"}, {"trim", "88.0"}}},
    };
    Rig rig;
    int loaded = 0;
    for (const auto& c : cases) {
        if (loaded != c.chapter) {
            ASSERT_TRUE(rig.load(c.chapter, {})) << "chapter " << c.chapter;
            loaded = c.chapter;
        }
        QJsonArray keys;
        for (const auto& [k, v] : c.read) {
            keys.append(QString::fromStdString(k));
        }
        const QJsonObject got = rig.eval_object(
            QString("__pc.figures('%1', %2, %3)")
                .arg(c.anchor, c.values, QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact))));
        for (const auto& f : got.value("faults").toArray()) {
            ADD_FAILURE() << "ch" << c.chapter << " " << f.toString().toStdString();
        }
        for (const auto& [k, v] : c.read) {
            EXPECT_EQ(got.value("read").toObject().value(QString::fromStdString(k)).toString().toStdString(), v)
                << "ch" << c.chapter << " " << c.anchor << " " << k << " with " << c.values;
        }
    }
}

}  // namespace
