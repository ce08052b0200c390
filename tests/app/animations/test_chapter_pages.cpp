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
    EXPECT_GT(settings, 500);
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
        // (30 000 + 5000 x 4 + 600 x 15.5) / 9600 = 6.18 m.
        {14, "lab1", R"({"cargo": 5000, "kgc": 4, "deck": 600})", {{"disp", "9600"}, {"mom", "59300"}, {"kg", "6.18"}}},
        // 200 t moved 6 m up and 10 m across in 8000 t.
        {15, "lab1", R"({"w": 200, "dz": 6, "dy": 10})", {{"gz", "0.150"}, {"gy", "0.250"}, {"gg", "0.292"}}},
        // KM 7.50, KG 6.50: GM 1.00; at 8 degrees GZ 0.139 m; W = 100 x 18 x 6 x 1.025 = 11 070 t.
        {16, "lab1", R"({"kg": 6.5, "th": 8})", {{"gm", "1.00"}, {"gzs", "0.139"}, {"rm", "1541"}}},
        // Rectangle B2 / (12 d) = 5.56 m; diamond B2 / (24 d) = 576 / 144 = 4.00 m.
        {17, "lab1", R"({"shape": 0, "B": 20, "d": 6})", {{"A", "2000"}, {"V", "12000"}, {"bm", "5.56"}}},
        {17, "lab1", R"({"shape": 2, "B": 24, "d": 6})", {{"A", "1200"}, {"bm", "4.00"}}},
        {18, "lab1", R"({"gm": 1, "th": 8, "disp": 12000})", {{"gz", "0.139"}, {"rm", "1670"}}},
        // 16 x 12^3 / 12 x 0.95 = 2189 t m; / 8000 = 0.274 m; with one bulkhead a quarter.
        {19, "lab1", R"({"l": 16, "b": 12, "rd": 0.95, "n": 1, "W": 8000, "gm": 1})",
         {{"fsm", "2189"}, {"rise", "0.274"}, {"gmf", "0.726"}}},
        {19, "lab1", R"({"l": 16, "b": 12, "rd": 0.95, "n": 2, "W": 8000, "gm": 1})", {{"fsm", "547"}}},
        // tan list = 100 x 10 / (10 000 x 0.8) = 0.125: 7.1 degrees.
        {20, "lab1", R"({"w": 100, "dy": 6, "gm": 0.8})", {{"gg", "0.060"}, {"th", "4.3"}}},
        // 12 000 x 0.9 x tan 5 = 945 t m; / 18 m = 52.5 t.
        {21, "lab1", R"({"th": 5, "dist": 18, "gm": 0.9})", {{"lm", "945"}, {"bt", "52.5"}}},
        // KG = (9000 x 7.5 + 80 x 24) / 9080 = 7.645; GM 0.955; tan = 1200 / (9080 x 0.955): 7.9 degrees.
        {22, "lab1", R"({"w": 80, "out": 15, "h": 24})", {{"kg1", "7.645"}, {"gm1", "0.955"}, {"th", "7.9"}}},
        // KM 6.556, KG 6.80: GM -0.244; tan loll = sqrt(0.489 / 3.556) = 0.371: 20.3 degrees; 2 x 0.244 / cos = 0.521.
        {23, "lab1", R"({"kg": 6.8})", {{"gm", "-0.244"}, {"th", "20.3"}, {"gms", "0.521"}}},
        {23, "lab1", R"({"kg": 6.0})", {{"gm", "0.556"}, {"th", "0.0"}, {"gms", "0.556"}}},
        // GZ 30 = KN 4.30 - 7.40 x 0.5.
        {24, "lab1", R"({"kg": 7.4})", {{"gm", "0.80"}, {"gz30", "0.600"}}},
        // sin 15 (0.4 + 4 x tan2 15 / 2) = 0.141; 0.4 sin 15 = 0.104.
        {25, "lab1", R"({"gm": 0.4, "bm": 4, "th": 15})", {{"gzs", "0.104"}, {"gzw", "0.141"}, {"diff", "0.037"}}},
        // Half way between 9000 t and 12 000 t.
        {26, "lab1", R"({"disp": 10500, "kg": 7.4})", {{"k30", "4.35"}, {"k45", "5.94"}, {"gz30", "0.650"}}},
        {27, "lab1", R"({"kg": 7.5})", {{"gm", "0.70"}, {"gz30", "0.550"}}},
        // tan = 0.15 / 8; GM = 200 / (4500 x 0.01875) = 2.370; KG = 7.20 - 2.370.
        {28, "lab1", R"({"w": 20, "dist": 10, "tgm": 2.37, "lp": 8})",
         {{"defl", "15.0"}, {"th", "1.07"}, {"gm", "2.370"}, {"kg", "4.830"}}},
        // P = 200 x 120 / 68 = 352.9 t; loss = 352.9 x 8.40 / 12 000 = 0.247 m.
        {29, "lab1", R"({"trim": 120, "l": 68, "mctc": 200})", {{"P", "352.9"}, {"loss", "0.247"}, {"gm", "0.953"}}},
        // 0.85 x 18 x 6 / (120 - 15.3) = 0.877 m; GM 1.500 before, 3.438 + 3.926 - 6 after.
        {30, "lab1", R"({"l": 18, "mu": 0.85, "d": 6})", {{"s", "0.877"}, {"d2", "6.877"}, {"gm0", "1.500"}, {"gm1", "1.365"}}},
        // Lost 144 m2 of waterplane: sinkage 864 / 1456; trim by lost buoyancy x 49.45 m / new MCTC 102.
        {31, "lab1", R"({"l": 10, "mu": 0.9})", {{"s", "0.593"}, {"trim", "~429.3"}, {"df", "~8.931"}, {"da", "~4.638"}}},
        {32, "lab1", R"({"l": 20, "b": 5, "mu": 0.95})", {{"s", "0.334"}, {"gm", "~1.256"}, {"th", "~16.1"}}},
        // 30 x 14^3 x tan 25 / 12 = 3199 m4; / 1.30 = 2461 t m; / 12 000 t = 0.205 m.
        {33, "lab1", R"({"sf": 1.3, "b": 14, "kg": 7.2})", {{"hm", "2461"}, {"l0", "0.205"}}},
        // 0.0514 x 2200 x 9 / 12 000 = 0.085 m.
        {34, "lab1", R"({"A": 2200, "Z": 9, "roll": 18, "kg": 7.4})", {{"lw1", "0.085"}}},
        // C = 0.373 + 0.023 x 24 / 9 - 0.043 x 1.5 = 0.3698; T = 2 x 0.3698 x 24 / 1.
        {35, "lab1", R"({"gm": 1, "B": 24, "d": 9})", {{"C", "0.3698"}, {"T", "17.8"}}},
        {35, "lab1", R"({"gm": 0.25, "B": 24, "d": 9})", {{"T", "35.5"}}},
        // End holds 50 t/m, middle holds 70 t/m, buoyancy 62 t/m: 12 x 20 = 240 t; 2400 + 240 x 30 / 2 = 6000 t m.
        {36, "lab1", R"({"c1": 800, "c2": 1200, "c3": 1200, "c4": 1200, "c5": 800})", {{"smax", "240"}, {"bmax", "6000"}}},
        // Crest amidships, a = 2 m: 1.025 x 15 x 2 x 100^2 / (2 pi^2) = 15 578 t m hogging; shear 1.025 x 15 x 2 x 100 / 2 pi.
        {37, "lab1", R"({"H": 4, "c": 50})", {{"mid", "~-15578"}, {"smax", "~489"}}},
        {37, "lab1", R"({"H": 4, "c": 0})", {{"mid", "~15578"}}},
        // 0.75 x 10^2 / 100 in open water, / 50 confined.
        {38, "lab1", R"({"cb": 0.75, "V": 10, "chan": 100, "T": 10, "h": 12.5})", {{"sq", "0.75"}, {"ukc", "1.75"}}},
        {38, "lab1", R"({"cb": 0.75, "V": 10, "chan": 50, "T": 10, "h": 12.5})", {{"sq", "1.50"}, {"ukc", "1.00"}}},
        // S = 32 x 11 / (120 x 13) = 0.226; 0.8 x 0.226^0.81 x 8^2.08 / 20 = 0.905 m.
        {39, "lab1", R"({"Wc": 120, "h": 13, "V": 8})", {{"S", "0.226"}, {"sq", "0.91"}, {"ukc", "1.09"}}},
        // v = 9.26 m/s: F = 14 000 x 85.75 / (9.81 x 600) = 204 t; tan = 85.75 x 5 / (9.81 x 600 x 0.6).
        {40, "lab1", R"({"V": 18, "R": 600, "gm": 0.6})", {{"F", "204"}, {"hm", "1020"}, {"th", "6.9"}}},
        // 100 x 18^3 / 12 x 1.025 = 49 815 t m, whatever the depth.
        {40, "lab2", R"({"h": 0.15, "n": 1})", {{"w", "277"}, {"fsm", "49815"}, {"gm", "-4.69"}}},
        {40, "lab2", R"({"h": 0.15, "n": 2})", {{"fsm", "12454"}}},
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
            const std::string shown = got.value("read").toObject().value(QString::fromStdString(k)).toString().toStdString();
            if (v[0] == '~') {
                // A figure worked by hand to four or five significant figures: within 0.5 %.
                const double want = std::stod(v.substr(1));
                EXPECT_NEAR(std::stod(shown.empty() ? "nan" : shown), want, std::abs(want) * 0.005)
                    << "ch" << c.chapter << " " << c.anchor << " " << k << " with " << c.values;
            } else {
                EXPECT_EQ(shown, v) << "ch" << c.chapter << " " << c.anchor << " " << k << " with " << c.values;
            }
        }
    }
}

}  // namespace
