// The reading aids: their switches in the settings store, the reading
// typeface, and each page script run in a fixture page in the real web
// engine, its effect read back from the page.
#include "app/animations/reading.h"
#include "app/animations/wall.h"

#include "fixtures/web.h"

#include <QDir>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <gtest/gtest.h>

namespace {

namespace reading = app::reading;
using web_test::Browser;

// The settings store of these tests lives in a folder of their own.
class ReadingSettings : public ::testing::Test {
protected:
    // Sends the settings store into the sandbox, so that the tests do not touch the real settings
    // of whoever runs them. setPath() has no effect on QSettings objects that already exist, so it
    // has to come before the first call of settings(). Both formats are redirected, so the place
    // holds whichever of the two a store uses.
    static void SetUpTestSuite()
    {
        web_test::application();
        const QString folder = QString::fromStdString((web_test::sandbox().path() / "settings").string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }
    void SetUp() override { reading::settings()->clear(); }
};

TEST_F(ReadingSettings, TheStoreIsTheProgramsOwn)
{
    const QString file = reading::settings()->fileName();
    EXPECT_TRUE(file.startsWith(QString::fromStdString(web_test::sandbox().path().string()))) << file.toStdString();
    EXPECT_TRUE(file.contains("Pellandine")) << file.toStdString();
    EXPECT_TRUE(file.contains("Corvalen Ostrel Edition with Animations")) << file.toStdString();
}

TEST_F(ReadingSettings, SwitchesAreOffUntilPutOnAndResetPutsThemAllOff)
{
    ASSERT_EQ(reading::KEYS(), (QStringList{"easier_reading", "slower_motion", "numbers_with_units"}));
    for (const QString& key : reading::KEYS()) {
        EXPECT_FALSE(reading::get(key)) << key.toStdString();
        EXPECT_FALSE(reading::LABELS().value(key).isEmpty());
        EXPECT_FALSE(reading::TIPS().value(key).isEmpty());
    }
    reading::put("slower_motion", true);
    reading::put("numbers_with_units", true);
    EXPECT_TRUE(reading::get("slower_motion"));
    EXPECT_FALSE(reading::get("easier_reading"));
    // Written out at once: a store opened afresh from the file sees it.
    QSettings fresh(reading::settings()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(fresh.value("reading/slower_motion").toString(), "true");

    reading::put("slower_motion", false);
    EXPECT_FALSE(reading::get("slower_motion"));
    reading::reset();
    for (const QString& key : reading::KEYS()) {
        EXPECT_FALSE(reading::get(key)) << key.toStdString();
    }
}

TEST_F(ReadingSettings, AStoreThatCannotBeWrittenStillKeepsTheSwitchesForTheRun)
{
    // A folder where the settings file should be: no one, not even root,
    // can write it.
    const QString file = reading::settings()->fileName();
    // The file goes first, as a folder cannot be made while a file has that name. After that
    // saved() has to be false before anything is put.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_FALSE(reading::saved());
    reading::put("easier_reading", true);
    reading::put("numbers_with_units", true);
    EXPECT_TRUE(reading::get("easier_reading"));
    EXPECT_TRUE(reading::get("numbers_with_units"));
    EXPECT_FALSE(reading::get("slower_motion"));
    reading::put("numbers_with_units", false);
    EXPECT_FALSE(reading::get("numbers_with_units"));
    reading::reset();
    reading::put("slower_motion", true);
    // easier_reading was on before the reset, so the reset must also have emptied what is kept in
    // memory for the run, not only the store.
    EXPECT_FALSE(reading::get("easier_reading"));
    EXPECT_TRUE(reading::get("slower_motion"));

    // Once the file can be written again the switches go to it.
    ASSERT_TRUE(QDir(file).removeRecursively());
    EXPECT_TRUE(reading::saved());
    reading::reset();
    reading::put("easier_reading", true);
    QSettings fresh(file, QSettings::IniFormat);
    EXPECT_EQ(fresh.value("reading/easier_reading").toString(), "true");
    // The reset has to write "false" out; a key that was merely removed would read as an empty
    // string here.
    EXPECT_EQ(fresh.value("reading/slower_motion").toString(), "false");
    // What the store says is read again.
    {
        // Written past put(), so the program and the store disagree: after the reset slower_motion
        // is off, and only this line turns it on in the file. get() has to follow the file again
        // now that it can be written, and not an answer remembered from the time when it could
        // not.
        const auto store = reading::settings();
        store->setValue("reading/slower_motion", true);
        store->sync();
    }
    EXPECT_TRUE(reading::get("slower_motion"));
    reading::reset();
}

TEST_F(ReadingSettings, OnlyTrueAndOneReadAsOn)
{
    // The spelling has to match exactly: "true", "True" and "1" count, while "TRUE" and " true"
    // with its leading blank do not. Numbers count when they equal one, so 1 and 1.0 are on and 2
    // is off. Whatever is not recognised reads as off.
    const struct {
        QVariant stored;
        bool on;
    } cases[] = {
        {true, true},         {false, false},      {QString("true"), true}, {QString("True"), true},
        {QString("1"), true}, {1, true},           {1.0, true},             {QString("TRUE"), false},
        {QString("yes"), false}, {QString("0"), false}, {QString("2"), false}, {2, false},
        {QString(""), false}, {QString(" true"), false},
    };
    for (const auto& c : cases) {
        {
            const auto store = reading::settings();
            store->setValue("reading/easier_reading", c.stored);
            store->sync();
        }
        EXPECT_EQ(reading::get("easier_reading"), c.on) << c.stored.toString().toStdString();
    }
}

// ---------------------------------------------------------------------------
// The typeface and the style sheet

TEST(ReadingTypeface, RegistersTheFamilyFromTheFontsFolder)
{
    web_test::application();
    const std::optional<QString> family = reading::load_qt_font();
    ASSERT_TRUE(family.has_value());
    EXPECT_EQ(*family, reading::FONT_FAMILY);
    EXPECT_TRUE(QFontDatabase::families().contains(reading::FONT_FAMILY));
}

TEST(ReadingTypeface, NoFilesGiveNothing)
{
    web_test::application();
    const QString fonts = web_test::in_data("fonts");
    const QString away = web_test::in_data("fonts-gone");
    // Renaming the folder hides the fonts. The name goes back before the result is judged, so a
    // failed check cannot leave the folder away. The answer has to come from the files themselves,
    // as an earlier test may already have registered the family in this process.
    ASSERT_TRUE(QDir().rename(fonts, away));
    const std::optional<QString> family = reading::load_qt_font();
    ASSERT_TRUE(QDir().rename(away, fonts));
    EXPECT_FALSE(family.has_value());
}

TEST(ReadingStyleSheet, NamesEachFaceByItsFullyEncodedUrl)
{
    web_test::data_root();
    const QString css = reading::easier_reading_css();
    // Captures what stands between the quotes of each src line. toLocalFile() then decodes the
    // URL, so both halves are covered: nothing in the text can break the CSS, and the decoded path
    // still names the right file.
    static const QRegularExpression source(QStringLiteral("src: url\\(\"([^\"]*)\"\\) format\\(\"truetype\"\\)"));
    QStringList files;
    for (auto it = source.globalMatch(css); it.hasNext();) {
        const QString url = it.next().captured(1);
        // The data folder's name holds blanks, quotes, brackets and "#": what
        // could end the CSS string or cut the URL short is encoded.
        EXPECT_FALSE(url.contains(QRegularExpression("[ \"#\\\\\\n]"))) << url.toStdString();
        files << QUrl(url).toLocalFile();
    }
    EXPECT_EQ(files, (QStringList{web_test::in_data("fonts/AtkinsonHyperlegible-Regular.ttf"),
                                  web_test::in_data("fonts/AtkinsonHyperlegible-Bold.ttf"),
                                  web_test::in_data("fonts/AtkinsonHyperlegible-Italic.ttf")}));
    EXPECT_TRUE(css.contains("font-weight: 700; font-style: normal;"));
    EXPECT_TRUE(css.contains("font-weight: 400; font-style: italic;"));
    // Every reading rule wins over the chapter's own.
    const QString rules = css.mid(css.lastIndexOf("@font-face"));
    // Everything after the closing brace of the last font face is ordinary rules, which relies on
    // the faces standing first in the sheet. The descriptors of a font face take no !important, so
    // those blocks are cut off; from there on each semicolon has to end an "!important;", which
    // makes the two counts equal.
    const QString after = rules.mid(rules.indexOf('}') + 1);
    EXPECT_EQ(after.count(';'), after.count("!important;")) << after.toStdString();
}

// ---------------------------------------------------------------------------
// The scripts in the page

class ReadingScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { web_test::application(); }

    static QUrl fixture(const char* name) { return QUrl::fromLocalFile(web_test::in_data(QStringLiteral("animations/") + name)); }

    template <typename B>
    static QString text_of(B& browser, const QString& id)
    {
        return browser.evaluate(QStringLiteral("document.getElementById(%1).textContent").arg(reading::js_string(id)))
            .toString();
    }

    template <typename B>
    static QJsonObject marks_of(B& browser, const QString& id)
    {
        // Collects only the attributes that are present, so a missing data-unit and an empty one
        // stay apart: the first gives no member, the second a member with an empty string. The
        // marks cross to C++ as one JSON text and are parsed there.
        const QString script = QStringLiteral(
                                   "(function (el) { var marks = {}; ['data-unit', 'data-unit-source', 'data-raw',"
                                   " 'data-shown'].forEach(function (name) { if (el.hasAttribute(name))"
                                   " marks[name] = el.getAttribute(name); }); return JSON.stringify(marks);"
                                   " })(document.getElementById(%1))")
                                   .arg(reading::js_string(id));
        return QJsonDocument::fromJson(browser.evaluate(script).toString().toUtf8()).object();
    }
};

TEST_F(ReadingScripts, JsStringCarriesAnyTextIntoThePage)
{
    Browser<> browser;
    ASSERT_TRUE(browser.load(fixture("ch01.html")));
    // Characters that would end or bend a script if pasted in raw: quotes, a backslash, line
    // breaks, a closing script tag, and U+2028 and U+2029, which older JavaScript takes for line
    // ends inside a string. U+1F6A2 needs two UTF-16 units. Each literal is evaluated by itself
    // and has to come back unchanged.
    for (const QString& text : {QString("plain"), QString("a \"quoted\" 'word'"), QString("back\\slash"),
                                QString("line\nbreak\r\ttab"), QString("</script><script>alert(1)</script>"),
                                QString::fromUtf8("m\u00b3 \u2212 \u2028 \u2029 \U0001F6A2"), QString("${x}`")}) {
        EXPECT_EQ(browser.evaluate(reading::js_string(text)).toString(), text) << text.toStdString();
    }
}

TEST_F(ReadingScripts, EasierReadingInstallsOnceAndComesOffAgain)
{
    Browser<> browser;
    ASSERT_TRUE(browser.load(fixture("ch01.html")));
    const QString install = reading::easier_reading_js(reading::easier_reading_css());
    const qint64 allowed = app::interceptor()->allowed();
    EXPECT_EQ(browser.evaluate(install), QVariant(true));
    EXPECT_EQ(browser.evaluate(install), QVariant(true));
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('style#__reading_css').length").toInt(), 1);
    EXPECT_EQ(browser.evaluate("document.documentElement.getAttribute('data-easier-reading')").toString(), "on");

    // The typeface comes from the fonts folder, through the wall.
    browser.evaluate("window.__faces = -1; document.fonts.load(\"16px 'Atkinson Hyperlegible'\")"
                     ".then(function (faces) { window.__faces = faces.length; },"
                     " function () { window.__faces = 0; }); true");
    // The script before this ends without waiting for the promise, so the page leaves the outcome
    // in __faces: -1 while loading, 0 on failure, otherwise the number of faces loaded. A failure
    // therefore ends this wait at once and is caught by the next check.
    ASSERT_TRUE(browser.wait_for("window.__faces >= 0"));
    EXPECT_GE(browser.evaluate("window.__faces").toInt(), 1);
    EXPECT_EQ(browser.evaluate("document.fonts.check(\"16px 'Atkinson Hyperlegible'\")"), QVariant(true));
    EXPECT_GT(app::interceptor()->allowed(), allowed);

    const auto style = [&](const char* selector, const char* property) {
        return browser
            .evaluate(QStringLiteral("getComputedStyle(document.querySelector(%1))[%2]")
                          .arg(reading::js_string(selector), reading::js_string(property)))
            .toString();
    };
    EXPECT_TRUE(style("p", "fontFamily").startsWith("\"Atkinson Hyperlegible\"")) << style("p", "fontFamily").toStdString();
    EXPECT_EQ(style("body", "backgroundColor"), "rgb(255, 248, 220)");
    EXPECT_EQ(style("p", "textAlign"), "left");
    EXPECT_EQ(style("#dispval", "fontVariantNumeric"), "tabular-nums");
    // Drawings keep their own lettering, at its normal spacing.
    EXPECT_EQ(style("svg text", "fontFamily"), "monospace");
    EXPECT_NE(style("p", "letterSpacing"), "normal");
    EXPECT_EQ(style("svg text", "letterSpacing"), "normal");
    EXPECT_EQ(style("svg text", "wordSpacing"), "0px");

    EXPECT_EQ(browser.evaluate(reading::REMOVE_EASIER_READING_JS()), QVariant(true));
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('#__reading_css').length").toInt(), 0);
    EXPECT_EQ(browser.evaluate("document.documentElement.hasAttribute('data-easier-reading')"), QVariant(false));
    EXPECT_EQ(style("p", "fontFamily"), "Georgia, serif");
    EXPECT_EQ(style("body", "backgroundColor"), "rgb(255, 255, 255)");
    EXPECT_EQ(browser.evaluate(reading::REMOVE_EASIER_READING_JS()), QVariant(true));
}

TEST_F(ReadingScripts, EasierReadingCarriesTheSheetAsAStringLiteral)
{
    Browser<> browser;
    ASSERT_TRUE(browser.load(fixture("ch01.html")));
    // Pasted between plain double quotes, the quote and bracket inside the comment would end the
    // string and run the assignment that follows. As a proper literal the whole text lands in the
    // style element and __escaped is never set.
    const QString hostile = QStringLiteral("p { color: red; }\n/* \"); window.__escaped = true; (\" */");
    EXPECT_EQ(browser.evaluate(reading::easier_reading_js(hostile)), QVariant(true));
    EXPECT_EQ(browser.evaluate("document.getElementById('__reading_css').textContent").toString(), hostile);
    EXPECT_EQ(browser.evaluate("typeof window.__escaped").toString(), "undefined");
}

// The page's own timer and frame functions, watched: the delays the slowed
// timers hand on, and a count of the engine's frames kept with the
// unwrapped frame function. Injected before the slower-motion script.
const char* const WATCH_JS = R"(
(function () {
    var timeout = window.setTimeout;
    var frame = window.requestAnimationFrame;
    window.__delays = [];
    window.__frames = 0;
    window.__rawFrame = function (callback) { return frame.call(window, callback); };
    window.setTimeout = function (handler, delay) {
        window.__delays.push(delay);
        return timeout.apply(window, arguments);
    };
    function count() { window.__frames++; frame.call(window, count); }
    frame.call(window, count);
})();
)";

// Has to be called before the page is loaded: the script runs as the document is created, ahead of
// the page's own scripts, so their first timer already meets the replaced functions. It runs in
// the main world because in an isolated one it would replace functions on a window object the page
// does not use. Scripts wrap one another, so the order of the calls matters.
void inject(QWebEnginePage* page, const QString& name, const QString& source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
}

TEST_F(ReadingScripts, SlowerMotionHalvesTimersAndEveryFrameLoop)
{
    Browser<> browser;
    // The watch script goes in first and the slower-motion script wraps it. A delay is thus slowed
    // before it is recorded: at speed 0.5 the page's 100 ms arrive in __delays as 100 / 0.5 = 200.
    inject(browser.page, "watch", WATCH_JS);
    inject(browser.page, "slower-motion", reading::SLOWER_MOTION_JS());
    ASSERT_TRUE(browser.load(fixture("motion.html")));
    EXPECT_EQ(browser.evaluate("window.__animSpeed").toDouble(), 0.5);
    EXPECT_EQ(browser.evaluate("window.__animWrapped"), QVariant(true));
    // The chapter's 100 ms timer was handed on as 200 ms, and still fires.
    EXPECT_EQ(browser.evaluate("JSON.stringify(window.__delays)").toString(), "[200]");
    EXPECT_TRUE(browser.wait_for("window.fired === true"));

    // Two frame loops at once: each runs on every other frame.
    browser.evaluate("window.loops = [0, 0]; window.__frames = 0; true");
    ASSERT_TRUE(browser.wait_for("window.__frames >= 60"));
    // The frame count and both loop counts are fetched in one script, so no frame can pass between
    // reading them.
    const QJsonArray slowed = QJsonDocument::fromJson(
        browser.evaluate("JSON.stringify([window.__frames].concat(window.loops))").toString().toUtf8()).array();
    const int frames = slowed[0].toInt();
    for (int loop : {1, 2}) {
        // Half the frames is the aim, with room on both sides. At 60 frames the bounds are 60 * 35
        // / 100 = 21 and 60 * 65 / 100 + 2 = 41, round an ideal 30. A loop that was not slowed
        // would run about 60 times and fail.
        EXPECT_GE(slowed[loop].toInt(), frames * 35 / 100) << "loop " << loop << " of " << frames << " frames";
        EXPECT_LE(slowed[loop].toInt(), frames * 65 / 100 + 2) << "loop " << loop << " of " << frames << " frames";
    }

    // Normal speed: the wrapped functions change nothing.
    EXPECT_EQ(browser.evaluate(reading::NORMAL_SPEED_JS()), QVariant(true));
    EXPECT_EQ(browser.evaluate("window.__animSpeed").toDouble(), 1.0);
    browser.evaluate("window.loops = [0, 0]; window.__frames = 0; window.__delays = []; setTimeout(function () {}, 100);"
                     " true");
    EXPECT_EQ(browser.evaluate("JSON.stringify(window.__delays)").toString(), "[100]");
    ASSERT_TRUE(browser.wait_for("window.__frames >= 60"));
    const QJsonArray normal = QJsonDocument::fromJson(
        browser.evaluate("JSON.stringify([window.__frames].concat(window.loops))").toString().toUtf8()).array();
    for (int loop : {1, 2}) {
        // At normal speed a loop should run on nearly every frame: at 60 frames at least 60 * 85 /
        // 100 - 2 = 49 times, which a halved loop does not reach.
        EXPECT_GE(normal[loop].toInt(), normal[0].toInt() * 85 / 100 - 2) << "loop " << loop;
    }

    // Slowed again without wrapping twice: one halving, not two.
    EXPECT_TRUE(browser.evaluate(reading::SLOWER_MOTION_JS()).isNull());
    EXPECT_EQ(browser.evaluate("window.__animSpeed").toDouble(), 0.5);
    browser.evaluate("window.__delays = []; setTimeout(function () {}, 100); setInterval(function () {}, 1000); true");
    EXPECT_EQ(browser.evaluate("JSON.stringify(window.__delays)").toString(), "[200]");
}

TEST_F(ReadingScripts, ACancelledFrameStaysCancelledWhileItWaitsOutItsSkippedFrame)
{
    Browser<> browser;
    inject(browser.page, "watch", WATCH_JS);
    inject(browser.page, "slower-motion", reading::SLOWER_MOTION_JS());
    ASSERT_TRUE(browser.load(fixture("motion.html")));
    // The request is made first, so on the next frame it has skipped (and
    // asked the engine again) by the time the raw callback cancels it.
    browser.evaluate("window.__ran = false; window.__cancelled = false;"
                     "var id = requestAnimationFrame(function () { window.__ran = true; });"
                     "window.__rawFrame(function () { cancelAnimationFrame(id); window.__cancelled = true; });"
                     "window.__frames = 0; true");
    // Ten frames give a request that was not really cancelled ample chance to run, since at half
    // speed it would come on about the second. Waiting for __cancelled as well keeps the test from
    // passing before the cancelling has happened.
    ASSERT_TRUE(browser.wait_for("window.__cancelled && window.__frames >= 10"));
    EXPECT_EQ(browser.evaluate("window.__ran"), QVariant(false));
}

TEST_F(ReadingScripts, NumbersWithUnitsReadsEachReadoutsUnitFromItsLabel)
{
    Browser<> browser;
    ASSERT_TRUE(browser.load(fixture("units.html")));
    EXPECT_EQ(browser.evaluate(reading::NUMBERS_WITH_UNITS_JS()), QVariant(true));
    // Units come from the words beside a readout: "(deg)" gives a degree sign, "t per hour" gives
    // t/h. An empty unit means the readout is marked but has none, so its number stays as it was.
    // A null unit means no marks at all. The kg row shows 1.2 widened to 1.200, while bm keeps the
    // four decimals of 3.4567.
    const struct {
        const char* id;
        const char* shown;
        const char* unit;  // null: no data-unit at all
        const char* source;
    } cases[] = {
        {"draught", "12.5 m", "m", "Draught (m)"},
        {"tpc", "20.1 t/cm", "t/cm", "TPC"},
        {"disp", "5000 t", "t", "Displacement"},
        {"comps", "3", "", "Number of compartments"},
        {"kg", "1.200 m", "m", "KG ="},
        {"gm", "3.456 m", "m", "GM ="},
        {"kb", "1.2 m", "m", "KB ="},
        {"bm", "3.4567 m", "m", "BM ="},
        {"vol", "250", "", "carried"},
        {"rate", "150 t/h", "t/h", "Pump rate, t per hour"},
        {"heel", "5.5 \u00b0", "\u00b0", "Heel (deg)"},
        {"trim", "15 cm", "cm", "Trim (cm)"},
        {"fb", "2.5 m", "m", "Freeboard (m)"},
        {"insvg", "5", nullptr, nullptr},
        {"outside", "4.2", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_of(browser, c.id), QString::fromUtf8(c.shown)) << c.id;
        const QJsonObject marks = marks_of(browser, c.id);
        if (c.unit == nullptr) {
            EXPECT_TRUE(marks.isEmpty()) << c.id;
            continue;
        }
        EXPECT_EQ(marks["data-unit"].toString(), QString::fromUtf8(c.unit)) << c.id;
        EXPECT_EQ(marks["data-unit-source"].toString(), QString::fromUtf8(c.source)) << c.id;
        if (*c.unit) {
            EXPECT_EQ(marks["data-shown"].toString(), QString::fromUtf8(c.shown)) << c.id;
        } else {
            EXPECT_FALSE(marks.contains("data-shown")) << c.id;
        }
    }

    // Running it again changes nothing.
    EXPECT_EQ(browser.evaluate(reading::NUMBERS_WITH_UNITS_JS()), QVariant(true));
    // A second run that took the shown text for the chapter's own could give "1.200 m m", or keep
    // 1.200 as the raw number. data-raw must still hold the 1.2 the page wrote.
    EXPECT_EQ(text_of(browser, "kg"), "1.200 m");
    EXPECT_EQ(marks_of(browser, "kg")["data-raw"].toString(), "1.2");
}

TEST_F(ReadingScripts, ARewrittenReadoutShowsItsUnitAgain)
{
    for (const bool slowed : {false, true}) {
        Browser<> browser;
        if (slowed) {
            inject(browser.page, "slower-motion", reading::SLOWER_MOTION_JS());
        }
        ASSERT_TRUE(browser.load(fixture("units.html")));
        ASSERT_EQ(browser.evaluate(reading::NUMBERS_WITH_UNITS_JS()), QVariant(true));
        ASSERT_EQ(text_of(browser, "fb"), "2.5 m");
        browser.evaluate("setFreeboard('3.75')");
        EXPECT_TRUE(browser.wait_for("document.getElementById('fb').textContent === '3.75 m'"))
            << text_of(browser, "fb").toStdString() << (slowed ? " (slowed)" : "");
        EXPECT_EQ(marks_of(browser, "fb")["data-raw"].toString(), "3.75");
        // A bare 2 has to come back as 2.000 m, so the three decimals belong to the readout and
        // not to its first number.
        browser.evaluate("document.getElementById('kg').textContent = '2'; true");
        EXPECT_TRUE(browser.wait_for("document.getElementById('kg').textContent === '2.000 m'"))
            << text_of(browser, "kg").toStdString();
    }
}

TEST_F(ReadingScripts, APlayingAnimationShowsTheUnitOnEverySample)
{
    // A laboratory that writes its readouts on a 30 ms tick, as the chapters
    // do, sampled between its ticks and on every frame drawn: the readouts
    // are never seen without their unit.
    const QString page = QStringLiteral(R"(<html><body>
<div class="lab" id="lab1">
  <div class="row"><label for="x">Draught (m)</label><input id="x" type="range"><span id="d">6.0</span></div>
  <div class="row"><label>Heel (deg)</label><span id="h">0.0</span></div>
</div>
<script>
  var t = 0;
  window.samples = 0;
  window.bare = [];
  function look() {
    ['d', 'h'].forEach(function (id) {
      var shown = document.getElementById(id).textContent;
      window.samples++;
      if (!/ (m|\u00b0)$/.test(shown)) { window.bare.push(shown); }
    });
  }
  setInterval(function () {
    t++;
    document.getElementById('d').textContent = (6 + t / 100).toFixed(2);
    document.getElementById('h').textContent = (t % 40).toFixed(1);
  }, 30);
  setInterval(look, 7);
  (function frame() { look(); requestAnimationFrame(frame); })();
</script></body></html>)");
    for (const bool slowed : {false, true}) {
        Browser<> browser;
        if (slowed) {
            inject(browser.page, "slower-motion", reading::SLOWER_MOTION_JS());
        }
        ASSERT_TRUE(browser.load_html(page));
        ASSERT_EQ(browser.evaluate(reading::NUMBERS_WITH_UNITS_JS()), QVariant(true));
        // Samples taken before the units were switched on are rightly bare, so the counters start
        // again from here.
        browser.evaluate("window.samples = 0; window.bare = []; true");
        // However slowly a busy machine runs the page's timers, a hundred
        // samples are taken before the readouts are judged.
        EXPECT_TRUE(browser.wait_for("window.samples > 100")) << (slowed ? "slowed" : "");
        // The count comes first, then up to five examples: two bare readouts would read "2: 6.01,
        // 6.02" in the failure message, and none gives "0: ".
        EXPECT_EQ(browser.evaluate("window.bare.length + ': ' + window.bare.slice(0, 5).join(', ')").toString(), "0: ")
            << (slowed ? "slowed" : "");
        // The numbers did move on.
        EXPECT_NE(text_of(browser, "d"), "6.00 m");
    }
}

TEST_F(ReadingScripts, NumbersOffGivesEveryReadoutItsOwnNumberBack)
{
    Browser<> browser;
    ASSERT_TRUE(browser.load(fixture("units.html")));
    // The whole body is kept as text, so the comparison after switching off catches a leftover
    // attribute or a changed digit anywhere in it, not only in the readouts looked at by name.
    const QString before = browser.evaluate("document.body.innerHTML").toString();
    EXPECT_EQ(browser.evaluate(reading::NUMBERS_WITH_UNITS_JS()), QVariant(true));
    ASSERT_EQ(text_of(browser, "kg"), "1.200 m");
    EXPECT_EQ(browser.evaluate(reading::NUMBERS_OFF_JS()), QVariant(true));
    EXPECT_EQ(browser.evaluate("window.__unitsOn"), QVariant(false));
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('[data-unit], [data-unit-source], [data-raw], [data-shown]')"
                               ".length")
                  .toInt(),
              0);
    EXPECT_EQ(browser.evaluate("document.body.innerHTML").toString(), before);

    // Off, the chapter's own updates are left as it writes them.
    browser.evaluate("setFreeboard('4.5')");
    // Nothing is expected to happen, so there is no condition to wait for; 200 ms give a watcher
    // that is still active time to add the unit, which would fail the next line.
    web_test::pump(200);
    EXPECT_EQ(text_of(browser, "fb"), "4.5");

    // And on again.
    EXPECT_EQ(browser.evaluate(reading::NUMBERS_WITH_UNITS_JS()), QVariant(true));
    // The 4.5 written while the units were off has to be picked up, not the 2.5 known from the
    // first time.
    EXPECT_EQ(text_of(browser, "fb"), "4.5 m");
    EXPECT_EQ(text_of(browser, "gm"), "3.456 m");
}

TEST_F(ReadingScripts, NumbersOffIsHarmlessWhereTheUnitsNeverRan)
{
    Browser<> browser;
    ASSERT_TRUE(browser.load(fixture("units.html")));
    // Switching off must not rely on anything the other script leaves in the page, since here that
    // script was never run.
    EXPECT_EQ(browser.evaluate(reading::NUMBERS_OFF_JS()), QVariant(true));
    EXPECT_EQ(text_of(browser, "kg"), "1.2");
}

}  // namespace
