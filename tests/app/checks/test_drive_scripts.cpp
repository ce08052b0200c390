// The drive's page scripts in the real web engine, offscreen, on a small
// page of panels: each drive moves what it should, answers in its own words,
// and CHANGED tells a panel that redrew from one whose control merely moved.
#include "app/checks/drive.h"

#include "../animations/fixtures/web.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using web_test::Browser;

// Panels: a lab whose slider redraws a readout and a bar; a lab at the top of
// its range; a number input with no maximum and a step of "any"; an
// animation whose Play button starts a timer; a select that redraws; a
// slider nobody listens to; and a panel that only moves an input's value.
const char* const PAGE = R"HTML(<!doctype html><html><head><meta charset="utf-8"></head><body>
<div class="lab" id="lab1">
  <input type="range" id="r1" min="0" max="100" step="2" value="10">
  <span class="val" id="v1">10</span>
  <svg width="100" height="20"><rect id="bar1" width="10" height="20"></rect></svg>
  <script>
    document.getElementById('r1').addEventListener('input', function (e) {
      document.getElementById('v1').textContent = e.target.value;
      document.getElementById('bar1').setAttribute('width', e.target.value);
    });
  </script>
</div>
<div class="lab" id="atmax">
  <input type="range" min="0" max="10" step="1" value="10">
  <span class="val">10</span>
  <script>
    document.querySelector('#atmax input').addEventListener('change', function (e) {
      document.querySelector('#atmax .val').textContent = e.target.value;
    });
  </script>
</div>
<div class="lab" id="free">
  <input type="number" step="any" value="3">
  <span class="val">3</span>
  <script>
    document.querySelector('#free input').addEventListener('input', function (e) {
      document.querySelector('#free .val').textContent = e.target.value;
    });
  </script>
</div>
<div class="panel" id="anim1">
  <button>Reset</button><button id="go-play"> Play &#9654; </button>
  <svg width="100" height="20"><circle id="dot" cx="0" cy="10" r="4"></circle></svg>
  <script>
    document.getElementById('go-play').addEventListener('click', function () {
      var x = 0;
      setInterval(function () { x += 5; document.getElementById('dot').setAttribute('cx', String(x)); }, 50);
    });
  </script>
</div>
<div class="lab" id="pick">
  <select><option>one</option><option>two</option><option selected>three</option></select>
  <span class="val">three</span>
  <script>
    document.querySelector('#pick select').addEventListener('change', function (e) {
      document.querySelector('#pick .val').textContent = e.target.options[e.target.selectedIndex].text;
    });
  </script>
</div>
<div class="lab" id="deaf"><input type="range" min="0" max="100" value="50"><span>50</span></div>
<div class="lab" id="quiet"><input type="number" value="1"><button>Nothing</button></div>
</body></html>)HTML";

class DriveScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        web_test::application();
        browser = new Browser<>();
        ASSERT_TRUE(browser->load_html(QString::fromUtf8(PAGE)));
    }
    static void TearDownTestSuite()
    {
        delete browser;
        browser = nullptr;
    }

    // The script's value passed through JSON, as the drive reads it.
    static QJsonValue run(const QString& name, const QString& id)
    {
        const QString text =
            browser->evaluate(QStringLiteral("JSON.stringify((%1))").arg(app::checks::page_script(name, id).trimmed()))
                .toString();
        const QJsonDocument doc = QJsonDocument::fromJson((QStringLiteral("[") + text + QStringLiteral("]")).toUtf8());
        return doc.array().at(0);
    }
    static bool changed_within(const QString& id, int limit_ms)
    {
        return web_test::pump_until([&] { return run(QStringLiteral("CHANGED"), id).toBool(); }, limit_ms);
    }

    static Browser<>* browser;
};

Browser<>* DriveScripts::browser = nullptr;

TEST_F(DriveScripts, ProbeDescribesThePanel)
{
    const QJsonObject lab = run(QStringLiteral("PROBE"), QStringLiteral("lab1")).toObject();
    EXPECT_TRUE(lab.value(QStringLiteral("found")).toBool());
    EXPECT_TRUE(lab.value(QStringLiteral("inview")).toBool());
    EXPECT_TRUE(lab.value(QStringLiteral("range")).toBool());
    EXPECT_FALSE(lab.value(QStringLiteral("select")).toBool());
    EXPECT_EQ(lab.value(QStringLiteral("svg")).toInt(), 1);

    const QJsonObject anim = run(QStringLiteral("PROBE"), QStringLiteral("anim1")).toObject();
    EXPECT_EQ(anim.value(QStringLiteral("buttons")).toArray(), (QJsonArray{QStringLiteral("Reset"), QStringLiteral("Play ▶")}));

    const QJsonObject missing = run(QStringLiteral("PROBE"), QStringLiteral("nowhere")).toObject();
    EXPECT_EQ(missing, (QJsonObject{{QStringLiteral("found"), false}}));
}

struct Drive {
    const char* script;
    const char* id;
    const char* answer;
    bool changes;
};

class DriveAnswers : public DriveScripts, public ::testing::WithParamInterface<Drive> {};

TEST_P(DriveAnswers, AnswersAndChangesAsThePanelDoes)
{
    const Drive& d = GetParam();
    EXPECT_EQ(run(QString::fromLatin1(d.script), QString::fromLatin1(d.id)).toString(), QString::fromUtf8(d.answer));
    // A change shows within the drive's two seconds; none must show in them.
    EXPECT_EQ(changed_within(QString::fromLatin1(d.id), 2000), d.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, DriveAnswers,
    ::testing::Values(
        // Five steps up.
        Drive{"DRIVE_INPUT", "lab1", "moved 10 -> 20", true},
        // At its maximum: five steps down.
        Drive{"DRIVE_INPUT", "atmax", "moved 10 -> 5", true},
        // A step that is not a number counts as 1; no maximum to stop it.
        Drive{"DRIVE_INPUT", "free", "moved 3 -> 8", true},
        // The slider moves but the panel does not redraw: no change.
        Drive{"DRIVE_INPUT", "deaf", "moved 50 -> 55", false},
        // Play is found by its text though another button comes first.
        Drive{"DRIVE_PLAY", "anim1", "pressed Play ▶", true},
        // From the last option back to the first.
        Drive{"DRIVE_SELECT", "pick", "chose option 0 (was 2)", true},
        Drive{"DRIVE_BUTTON", "quiet", "pressed Nothing", false},
        Drive{"DRIVE_PLAY", "quiet", "no play button", false},
        Drive{"DRIVE_SELECT", "lab1", "no select", false},
        Drive{"DRIVE_INPUT", "anim1", "no input", false},
        Drive{"DRIVE_BUTTON", "nowhere", "no element", false}),
    [](const ::testing::TestParamInfo<Drive>& p) {
        return std::string(p.param.script).substr(6) + "_" + p.param.id;
    });

TEST_F(DriveScripts, AnIdIsDataNotScript)
{
    // A quote in the id cannot end the string it is put into.
    EXPECT_EQ(run(QStringLiteral("DRIVE_BUTTON"), QStringLiteral("x'); document.body.innerHTML = ('")).toString(),
              QStringLiteral("no element"));
    EXPECT_TRUE(run(QStringLiteral("PROBE"), QStringLiteral("lab1")).toObject().value(QStringLiteral("found")).toBool());
}

}  // namespace
