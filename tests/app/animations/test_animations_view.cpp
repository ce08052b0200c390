// The Animations screen in the real web engine, offscreen, on the fixture
// chapters: the tree built from the index, chapter loads and their serials,
// scrolling to a panel, the reading aids on the page, the learning outcome
// within its height budget, and the waits.
#include "app/animations/animations_view.h"
#include "app/animations/reading.h"
#include "app/animations/wall.h"
#include "app/kit/notifier.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include "fixtures/web.h"

#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using app::AnimationsView;
namespace reading = app::reading;

// Replaces files of the animations folder while it lives, putting the
// fixture's own back afterwards.
class Swapped {
public:
    // Saves the present content of each file before overwriting it; a file that cannot be opened
    // is saved as nothing. Name a file once per object: the destructor restores in list order, so
    // a second entry for the same name would have saved the replacement text and would put that
    // back last. The tests create this before their view, so that the view meets the replaced
    // files.
    Swapped(std::initializer_list<std::pair<const char*, const char*>> files)
    {
        for (const auto& [name, text] : files) {
            const QString path = web_test::in_data(QStringLiteral("animations/") + QString::fromUtf8(name));
            QFile file(path);
            std::optional<QByteArray> saved;
            if (file.open(QIODevice::ReadOnly)) {
                saved = file.readAll();
                file.close();
            }
            m_saved.emplace_back(path, saved);
            write(path, QByteArray(text));
        }
    }
    // A file that had no content saved is removed and not written again, so a file that the test
    // introduced disappears with it.
    ~Swapped()
    {
        for (const auto& [path, saved] : m_saved) {
            QFile::remove(path);
            if (saved) {
                write(path, *saved);
            }
        }
    }
    // A copy would restore the files a second time, perhaps while another object still has them
    // replaced.
    Swapped(const Swapped&) = delete;
    Swapped& operator=(const Swapped&) = delete;

private:
    // ASSERT_TRUE returns from the function it stands in, which must return void, so it cannot sit
    // directly in a constructor or destructor. A failed open is recorded as a test failure and
    // ends this write alone.
    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    std::vector<std::pair<QString, std::optional<QByteArray>>> m_saved;
};

// Shared ground for the tests: settings kept in a sandbox folder, an empty settings store before
// each test, and notifier messages caught in a list instead of shown. The helpers wait by pumping
// events, because page loads and script answers arrive through the event loop and would not come
// during a plain sleep.
class AnimationsViewTest : public ::testing::Test {
protected:
    // Both settings formats are redirected before a view is made, so the tests neither read nor
    // change the settings of the person running them.
    static void SetUpTestSuite()
    {
        web_test::application();
        const QString folder = QString::fromStdString((web_test::sandbox().path() / "view settings").string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }
    // The store outlives a single test, so it is emptied and written out here. Without this, a
    // switch or fold left on by one test would be on at the start of the next.
    void SetUp() override
    {
        reading::settings()->clear();
        reading::settings()->sync();
        app::notifier::set_sink([this](const app::notifier::Message& message) { messages.push_back(message); });
    }
    // The sink holds a pointer to this fixture object, which goes away after the test, so it is
    // taken out first.
    void TearDown() override { app::notifier::set_sink({}); }

    /// A view shown at the given size.
    static std::unique_ptr<AnimationsView> shown_view(int width = 1280, int height = 800)
    {
        auto view = std::make_unique<AnimationsView>();
        view->resize(width, height);
        view->show();
        // One round of events lets the show and resize take effect, so that sizes read afterwards
        // are laid out ones.
        QCoreApplication::processEvents();
        return view;
    }

    /// Waits until the newest chapter load has finished; whether it did.
    static bool settled(const AnimationsView& view)
    {
        // loaded() is empty while a load is under way and then holds true or false. A failed load
        // therefore counts as settled too, and a test that needs success must look at the value
        // itself.
        return web_test::pump_until([&] { return view.loaded().has_value(); }, 60000);
    }

    /// A page script's answer, as text.
    static QString answer(AnimationsView& view, const QString& script)
    {
        // A wait that runs out and a script that answers undefined both come back as an empty
        // string, so compare with a text that is not empty.
        return view.evaluate(script, 30000).value_or(QVariant()).toString();
    }

    /// Polls a page condition until it holds.
    static bool page_holds(AnimationsView& view, const QString& condition)
    {
        // A script without an answer counts as a condition that does not hold yet, and the poll
        // goes on. Scrolls and style changes may land after the call that asked for them, hence
        // polling and not a single look.
        return web_test::pump_until([&] { return view.evaluate(condition, 30000).value_or(false).toBool(); }, 30000);
    }

    // The texts of the direct children in one column, in tree order; deeper levels are left out.
    static QStringList column(const QTreeWidgetItem* item, int which)
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i) {
            texts << item->child(i)->text(which);
        }
        return texts;
    }

    // Filled by the sink that SetUp installs, in the order in which the messages were raised.
    std::vector<app::notifier::Message> messages;
};

// ---------------------------------------------------------------------------
// The tree

TEST_F(AnimationsViewTest, TheTreeHoldsTheVolumesChaptersAndAnimationsInIndexOrder)
{
    const auto view = shown_view();
    // ASSERT and not EXPECT, because the items fetched next are used as pointers and a missing one
    // would crash the test.
    ASSERT_EQ(view->tree->topLevelItemCount(), 2);
    const QTreeWidgetItem* first = view->tree->topLevelItem(0);
    const QTreeWidgetItem* second = view->tree->topLevelItem(1);
    EXPECT_EQ(first->text(0), "Part One  -  Volume One");
    EXPECT_EQ(second->text(0), "Part Two  -  Volume Two");
    EXPECT_TRUE(first->isExpanded());
    // A volume heading cannot be selected, since it stands for no page that could be opened.
    EXPECT_FALSE(first->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(first->text(1).isEmpty());

    ASSERT_EQ(first->childCount(), 1);
    const QTreeWidgetItem* chapter = first->child(0);
    EXPECT_EQ(chapter->text(0), "Flotation and displacement");
    EXPECT_EQ(chapter->text(1), "book ch 1");
    // The tooltip counts what lies under the chapter, here one laboratory and one animation.
    EXPECT_EQ(chapter->toolTip(0), "Flotation and displacement - Volume One, chapter 1 (2 laboratories and animations)");
    EXPECT_EQ(column(chapter, 0), (QStringList{"Draught and displacement", "Loading a ship"}));
    EXPECT_EQ(column(chapter, 1), (QStringList{"book ch 1", "book ch 1"}));
    // An animation in navy, a laboratory in ink; the outcome as the tooltip
    // where there is one.
    EXPECT_EQ(chapter->child(0)->foreground(0).color(), QColor(app::INK));
    EXPECT_EQ(chapter->child(1)->foreground(0).color(), QColor(app::NAVY));
    EXPECT_EQ(chapter->child(0)->toolTip(0), "Read the draught from the displacement.");
    // The outcome sentence belongs to the title column; the tooltip of the book column stays with
    // the title.
    EXPECT_EQ(chapter->child(0)->toolTip(1), "Draught and displacement");

    // Without a book chapter, the chapter's own number.
    const QTreeWidgetItem* trim = second->child(0);
    EXPECT_EQ(trim->text(1), "book ch 2");
    EXPECT_EQ(column(trim, 1), QStringList{"book ch 2"});
    EXPECT_EQ(trim->child(0)->toolTip(0), "Moment to change trim");

    // The key is a chapter with an optional anchor, and a missing anchor means the chapter node
    // itself. Two chapters and three animations make 5; the volume headings are not in the map.
    EXPECT_EQ(view->item_map.size(), 5u);
    EXPECT_EQ(view->item_map.at({1, QString("anim1")}), chapter->child(1));
    EXPECT_EQ(view->item_map.at({2, std::nullopt}), trim);
    EXPECT_EQ(view->foot->text(), "2 chapters, 3 laboratories and animations");
    EXPECT_EQ(view->caption->text(), "Choose a chapter or an animation on the left.");
    EXPECT_EQ(view->tree->header()->sectionSize(1), AnimationsView::BOOK_COL_W);
}

TEST_F(AnimationsViewTest, AnEmptyIndexOrAnUnknownVolumeLeavesTheTreeWithout)
{
    // The counts for an unknown volume differ on purpose from what the tree holds: the second
    // index names two chapters, and chapter_count() gives 2, but just the vol3 chapter gets a
    // heading. Its one animation is counted although it belongs to vol9. An index that cannot be
    // parsed behaves like an empty one.
    const struct {
        const char* what;
        const char* index;
        int headings;
        int chapters;
        int animations;
    } cases[] = {
        {"no index file content", "not JSON", 0, 0, 0},
        {"a volume the tree does not know",
         R"({"chapters": [
               {"volume": "vol9", "part": "P", "volume_name": "Odd", "chapter": 1, "title": "Hidden", "count": 1},
               {"volume": "vol3", "part": "Part Three", "volume_name": "Volume Three", "chapter": 2,
                "title": "Trim", "count": 1}],
             "animations": [{"chapter": 1, "anchor": "lab1", "title": "L", "kind": "lab", "volume": "vol9"}]})",
         1, 2, 1},
    };
    for (const auto& c : cases) {
        // Declared before the view and so destroyed after it: the fixture's index comes back once
        // the view has gone.
        const Swapped swapped({{"index.json", c.index}});
        const auto view = shown_view();
        EXPECT_EQ(view->tree->topLevelItemCount(), c.headings) << c.what;
        EXPECT_EQ(view->chapter_count(), c.chapters) << c.what;
        EXPECT_EQ(view->animation_count(), c.animations) << c.what;
        EXPECT_EQ(view->foot->text(), QString("%1 chapters, %2 laboratories and animations")
                                          .arg(c.chapters)
                                          .arg(c.animations))
            << c.what;
        if (c.headings == 0) {
            // Nothing to show: nothing changes.
            view->show_animation(1, QString("lab1"));
            EXPECT_FALSE(view->current_chapter.has_value()) << c.what;
            // A serial of 0 shows that no load was even started, not merely that none finished.
            EXPECT_EQ(view->load_serial(), 0) << c.what;
            EXPECT_EQ(view->caption->text(), "Choose a chapter or an animation on the left.") << c.what;
        } else {
            EXPECT_EQ(view->tree->topLevelItem(0)->text(0), "Part Three  -  Volume Three") << c.what;
            // The chapter of the unknown volume has no node, so code that looks items up must
            // allow for a missing key.
            EXPECT_EQ(view->item_map.count({1, std::nullopt}), 0u) << c.what;
        }
    }
}

TEST_F(AnimationsViewTest, IndexLookups)
{
    const auto view = shown_view();
    EXPECT_EQ(view->animations_in(1).size(), 2u);
    EXPECT_EQ(view->animations_in(1)[1]["anchor"], "anim1");
    // An unknown chapter gives an empty list here, whereas chapter_entry() gives an empty
    // optional.
    EXPECT_TRUE(view->animations_in(7).empty());
    ASSERT_TRUE(view->chapter_entry(2).has_value());
    EXPECT_EQ((*view->chapter_entry(2))["title"], "Trim");
    EXPECT_FALSE(view->chapter_entry(7).has_value());
    ASSERT_TRUE(view->outcome_for(1, "anim1").has_value());
    // This animation is in the index but has no outcome, so the lookup is empty rather than an
    // entry with blank text.
    EXPECT_FALSE(view->outcome_for(2, "lab1").has_value());
}

// ---------------------------------------------------------------------------
// Loading and scrolling

TEST_F(AnimationsViewTest, AChapterLoadsScrolledToItsPanelAndTheSamePanelOnlyScrolls)
{
    const auto view = shown_view();
    // The spy is attached before the load is asked for, or a quick finish could be missed.
    QSignalSpy loads(view.get(), &AnimationsView::chapterLoaded);
    ASSERT_TRUE(view->load_and_wait(2, QString("lab1"), 60000));
    ASSERT_EQ(loads.size(), 1);
    // The signal carries the chapter number and whether the load succeeded.
    EXPECT_EQ(loads[0], (QList<QVariant>{2, true}));
    EXPECT_EQ(view->current_chapter, 2);
    EXPECT_EQ(view->current_anchor, QString("lab1"));
    EXPECT_EQ(view->caption->text(), "Trim   -   Moment to change trim");
    EXPECT_EQ(view->tree->currentItem(), view->item_map.at({2, QString("lab1")}));
    // The serial travels in the page address, so two loads of one chapter have different addresses
    // and can be told apart.
    EXPECT_EQ(view->web->url().query(), QString("load=%1").arg(view->load_serial()));

    // The panel's top edge must lie within 2 px of the top of the window; the slack allows for
    // fractional scroll positions.
    const QString at_panel = "Math.abs(document.getElementById('lab1').getBoundingClientRect().top) < 2";
    ASSERT_TRUE(page_holds(*view, at_panel)) << answer(*view, "String(window.scrollY)").toStdString();
    // A large offset proves that the page really moved. A panel already near the top of a short
    // page would pass the test above without a scroll.
    EXPECT_GT(answer(*view, "String(window.scrollY)").toDouble(), 1000);
    // The style is read back in the engine's own spelling, with the colour as rgb() and placed
    // first, so the text must match that form and not the one in the script.
    EXPECT_EQ(answer(*view, "document.getElementById('lab1').style.outline"), "rgb(200, 155, 60) solid 3px");
    EXPECT_EQ(answer(*view, "document.getElementById('lab1').style.outlineOffset"), "6px");

    // The chapter's top, then the same panel again: no load, only scrolls.
    const int serial = view->load_serial();
    view->show_animation(2);
    EXPECT_EQ(view->caption->text(), "Trim");
    EXPECT_FALSE(view->current_anchor.has_value());
    // Waiting for the top matters for the next step, since otherwise the panel could still be in
    // place from before and prove nothing.
    ASSERT_TRUE(page_holds(*view, "window.scrollY === 0"));
    view->show_animation(2, QString("lab1"));
    ASSERT_TRUE(page_holds(*view, at_panel));
    EXPECT_EQ(view->load_serial(), serial);
    EXPECT_EQ(loads.size(), 1);

    // An anchor the page lacks leaves the page where it is.
    view->show_animation(2, QString("nowhere"));
    // No index entry matches the anchor, so the caption falls back to the chapter title alone.
    EXPECT_EQ(view->caption->text(), "Trim");
    EXPECT_TRUE(page_holds(*view, at_panel));
    EXPECT_EQ(view->load_serial(), serial);
}

TEST_F(AnimationsViewTest, EveryIndexEntryOpensAtItsPanel)
{
    const auto view = shown_view();
    // Goes through the map itself, so an entry added to the fixture index is covered without a
    // change here.
    for (const auto& [key, item] : view->item_map) {
        const auto& [chapter, anchor] = key;
        const std::string what = QString("%1 %2").arg(chapter).arg(anchor.value_or("top")).toStdString();
        ASSERT_TRUE(view->load_and_wait(chapter, anchor, 60000)) << what;
        // The selection in the tree must follow a request made by code just as it follows a click.
        EXPECT_EQ(view->tree->currentItem(), item) << what;
        if (anchor) {
            // The scroll script found the panel and outlined it.
            EXPECT_TRUE(page_holds(*view, QString("document.getElementById(%1).style.outlineOffset === '6px'")
                                              .arg(reading::js_string(*anchor))))
                << what;
        } else {
            EXPECT_EQ(answer(*view, "String(window.scrollY)"), "0") << what;
        }
    }
}

TEST_F(AnimationsViewTest, OnlyTheNewestOfQuickRequestsCounts)
{
    const auto view = shown_view();
    QSignalSpy loads(view.get(), &AnimationsView::chapterLoaded);

    // The same chapter asked for twice before its load finishes: loaded
    // again, the first finish ignored.
    view->show_animation(1);
    view->show_animation(1, QString("anim1"));
    // Both requests raised the serial although they name the same chapter, because the first load
    // had not finished and there was no page to scroll yet.
    EXPECT_EQ(view->load_serial(), 2);
    ASSERT_TRUE(settled(*view));
    // loaded() and the signal are separate things to check, so the signal gets a wait of its own
    // before its arguments are read.
    ASSERT_TRUE(web_test::pump_until([&] { return !loads.isEmpty(); }, 60000));
    EXPECT_EQ(loads[0], (QList<QVariant>{1, true}));

    // Twenty requests for one chapter and then the other.
    loads.clear();
    // Even turns ask for chapter 2 at its panel and odd turns for the top of chapter 1. The last
    // turn is i = 19, which is odd, so chapter 1 must win.
    for (int i = 0; i < 20; ++i) {
        view->show_animation(i % 2 == 0 ? 2 : 1, i % 2 == 0 ? std::optional<QString>("lab1") : std::nullopt);
    }
    EXPECT_EQ(view->current_chapter, 1);
    // No events have been pumped since the loop, so the newest load must still be open; a value
    // here would be a leftover from the earlier load.
    EXPECT_FALSE(view->loaded().has_value());
    ASSERT_TRUE(settled(*view));
    ASSERT_TRUE(web_test::pump_until([&] { return !loads.isEmpty(); }, 60000));
    EXPECT_EQ(loads[0], (QList<QVariant>{1, true}));
    // A late finish of a superseded load would arrive by now and count.
    web_test::pump(300);
    // Twenty requests, one signal: the nineteen superseded loads must stay silent.
    EXPECT_EQ(loads.size(), 1);
    EXPECT_EQ(view->web->url().fileName(), "ch01.html");
}

TEST_F(AnimationsViewTest, AMissingPageFailsToLoadAndIsTriedAgain)
{
    // The index names a chapter 9 for which the fixture has no page, so the tree offers an entry
    // whose load has to fail.
    const Swapped swapped({{"index.json",
                            R"({"chapters": [
               {"volume": "vol1", "part": "P", "volume_name": "V", "chapter": 1, "title": "One", "count": 0},
               {"volume": "vol1", "part": "P", "volume_name": "V", "chapter": 9, "title": "Gone", "count": 0}],
             "animations": []})"}});
    const auto view = shown_view();
    QSignalSpy loads(view.get(), &AnimationsView::chapterLoaded);
    EXPECT_FALSE(view->load_and_wait(9, std::nullopt, 60000));
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads[0], (QList<QVariant>{9, false}));
    // The value is false and not empty: the load has ended, without success. The wait above
    // returned false for the same reason, not because its time ran out.
    EXPECT_EQ(view->loaded(), false);
    const int serial = view->load_serial();
    view->show_animation(9);
    // Asking again for a chapter that loaded well would just scroll. After a failure there is no
    // page to scroll, so the serial goes up by one.
    EXPECT_EQ(view->load_serial(), serial + 1);
    ASSERT_TRUE(settled(*view));
    // A chapter the index lacks: nothing happens, and the wait runs out.
    EXPECT_FALSE(view->load_and_wait(5, std::nullopt, 200));
    // A good chapter still loads after the failure, so the failed state does not stick.
    EXPECT_TRUE(view->load_and_wait(1, std::nullopt, 60000));
}

TEST_F(AnimationsViewTest, TheTreeAnswersTheKeyboard)
{
    const auto view = shown_view();
    // The focus is set first because the keys are meant for the tree and should find it ready to
    // take them.
    view->tree->setFocus();
    view->show_animation(1, QString("lab1"));
    ASSERT_TRUE(settled(*view));
    const int serial = view->load_serial();

    // Moving the current item is enough to open it; no Return is needed.
    QTest::keyClick(view->tree, Qt::Key_Down);
    EXPECT_EQ(view->tree->currentItem(), view->item_map.at({1, QString("anim1")}));
    EXPECT_EQ(view->current_anchor, QString("anim1"));
    EXPECT_EQ(view->caption->text(), "Flotation and displacement   -   Loading a ship");

    QSignalSpy activated(view->tree, &QTreeWidget::itemActivated);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(view->tree, key);
    }
    // Space, Return and Enter must each activate the item once. A key handled both by the tree and
    // by added code would give more than 3.
    EXPECT_EQ(activated.size(), 3);
    EXPECT_EQ(view->current_anchor, QString("anim1"));
    // One chapter all along: nothing reloaded.
    EXPECT_EQ(view->load_serial(), serial);

    // Up twice reaches the chapter node: its top; once more, the volume
    // heading, which stands for nothing.
    QTest::keyClick(view->tree, Qt::Key_Up);
    // From anim1 the first press reaches lab1 and the second the chapter node, whose key has no
    // anchor.
    QTest::keyClick(view->tree, Qt::Key_Up);
    EXPECT_EQ(view->tree->currentItem(), view->item_map.at({1, std::nullopt}));
    EXPECT_FALSE(view->current_anchor.has_value());
    QTest::keyClick(view->tree, Qt::Key_Up);
    // Landing on the heading changes neither the caption nor the current chapter; both still
    // describe the chapter left behind.
    EXPECT_EQ(view->caption->text(), "Flotation and displacement");
    EXPECT_EQ(view->current_chapter, 1);
}

TEST_F(AnimationsViewTest, WaitsEndWithTheAnswerAndALateAnswerTouchesNothing)
{
    const auto view = shown_view();
    ASSERT_TRUE(view->load_and_wait(1, std::nullopt, 60000));
    // The answer arrives as a variant with its script type, so a number can be read as a number
    // without parsing.
    EXPECT_EQ(view->evaluate("6 * 7").value_or(QVariant()).toInt(), 42);
    EXPECT_EQ(view->evaluate("'text'").value_or(QVariant()).toString(), "text");
    // A script that answers nothing still answers.
    const std::optional<QVariant> undefined = view->evaluate("undefined", 30000);
    // Two kinds of nothing are kept apart: an empty optional means that the wait ran out, while an
    // invalid variant inside it means that the script finished and answered undefined.
    ASSERT_TRUE(undefined.has_value());
    EXPECT_FALSE(undefined->isValid());

    // The page is busy for longer than the wait: the wait gives up with
    // nothing, and the answer that comes later finds nothing gone.
    const char* busy = "(function () { var t = Date.now(); while (Date.now() - t < 400) {} return 'late'; })()";
    // The script holds the page for 400 ms against a wait of 20 ms, so the wait is sure to end
    // first.
    EXPECT_FALSE(view->evaluate(busy, 20).has_value());
    // The next call must get its own answer. If the late one were matched to the newest wait, this
    // would read "late".
    EXPECT_EQ(view->evaluate("'next'").value_or(QVariant()).toString(), "next");

    // A page given as text: no chapter is current, no chapterLoaded, and the
    // chapter that showed before loads afresh.
    QSignalSpy loads(view.get(), &AnimationsView::chapterLoaded);
    // Taken before the text page is loaded, so the check further down also shows that this kind of
    // load leaves the serial alone.
    const int serial = view->load_serial();
    ASSERT_TRUE(view->load_html_and_wait("<html><body><p id='x'>given</p></body></html>", 60000));
    EXPECT_FALSE(view->current_chapter.has_value());
    EXPECT_EQ(answer(*view, "document.getElementById('x').textContent"), "given");
    view->show_animation(1);
    // Chapter 1 was showing earlier, but the text page replaced it, so a scroll would act on the
    // wrong page and a load is needed.
    EXPECT_EQ(view->load_serial(), serial + 1);
    ASSERT_TRUE(settled(*view));
    ASSERT_TRUE(web_test::pump_until([&] { return !loads.isEmpty(); }, 60000));
    // One signal in all, from the chapter. The text page loaded after the spy was attached and
    // must not have added another.
    EXPECT_EQ(loads.size(), 1);
}

TEST_F(AnimationsViewTest, ALateAnswerAfterTheViewHasGoneTouchesNothing)
{
    auto view = shown_view();
    ASSERT_TRUE(view->load_and_wait(1, std::nullopt, 60000));
    const char* busy = "(function () { var t = Date.now(); while (Date.now() - t < 300) {} return 1; })()";
    EXPECT_FALSE(view->evaluate(busy, 10).has_value());
    // The view goes while its page is still inside the 300 ms script, with an answer outstanding.
    view.reset();
    // Pumping for 600 ms outlasts the script, so an answer still on its way would be delivered
    // here and would show up as a crash if it used the destroyed view.
    web_test::pump(600);
    const auto again = shown_view();
    // A fresh view in the same process must still load and scroll, which shows that the early end
    // left nothing shared in a bad state.
    EXPECT_TRUE(again->load_and_wait(2, QString("lab1"), 60000));
}

// ---------------------------------------------------------------------------
// The reading aids

TEST_F(AnimationsViewTest, EachReadingSwitchActsOnThePageAndIsStored)
{
    const auto view = shown_view();
    ASSERT_TRUE(view->load_and_wait(1, QString("lab1"), 60000));
    // Fetches the box by key at each use; at() throws on an unknown key, so a misspelt one fails
    // loudly.
    const auto box = [&](const char* key) { return view->reading_boxes.at(key); };
    for (const QString& key : reading::KEYS()) {
        EXPECT_EQ(view->reading_boxes.at(key)->objectName(), "reading_" + key);
        // The boxes start clear because SetUp emptied the store.
        EXPECT_FALSE(view->reading_boxes.at(key)->isChecked());
    }

    // Easier reading, on the page at once and on every later load.
    box("easier_reading")->click();
    EXPECT_TRUE(reading::get("easier_reading"));
    EXPECT_TRUE(page_holds(*view, "document.documentElement.getAttribute('data-easier-reading') === 'on'"));
    // Two effects are checked: the attribute changes the page on show, and the installed script
    // repeats the change on later loads. Switching off must undo both, or the aid would return
    // with the next chapter.
    EXPECT_EQ(view->page->scripts().find("easier-reading").size(), 1);
    box("easier_reading")->click();
    EXPECT_FALSE(reading::get("easier_reading"));
    EXPECT_TRUE(page_holds(*view, "!document.documentElement.hasAttribute('data-easier-reading')"));
    EXPECT_TRUE(view->page->scripts().find("easier-reading").isEmpty());

    // Numbers with units: the draught readout shows its metre and loses it.
    const int serial = view->load_serial();
    box("numbers_with_units")->click();
    EXPECT_TRUE(page_holds(*view, "document.getElementById('draughtval').textContent === '6.2 m'"));
    box("numbers_with_units")->click();
    EXPECT_TRUE(page_holds(*view, "document.getElementById('draughtval').textContent === '6.2'"));
    // Numbers with units works on the live page, so the serial must not move. Slower motion,
    // below, is the switch that needs a reload.
    EXPECT_EQ(view->load_serial(), serial);

    // Slower motion reloads the chapter at the same panel, its timers slowed
    // from the start.
    QSignalSpy loads(view.get(), &AnimationsView::chapterLoaded);
    view->set_reading("slower_motion", true);
    EXPECT_TRUE(box("slower_motion")->isChecked());
    // A single load for the change, not one from the box and another from the setter.
    EXPECT_EQ(view->load_serial(), serial + 1);
    ASSERT_TRUE(web_test::pump_until([&] { return !loads.isEmpty(); }, 60000));
    EXPECT_EQ(view->current_chapter, 1);
    EXPECT_EQ(view->current_anchor, QString("lab1"));
    // The speed factor is read from the page itself, so this shows that the script ran on the
    // reloaded chapter and not just that the box is ticked.
    EXPECT_EQ(answer(*view, "String(window.__animSpeed)"), "0.5");
    EXPECT_EQ(view->reading_state(),
              (QMap<QString, bool>{{"easier_reading", false}, {"slower_motion", true}, {"numbers_with_units", false}}));

    // A new view ticks its boxes from the store.
    {
        // Made while the first view still lives, so the tick can only have come from the shared
        // store.
        const auto other = shown_view();
        EXPECT_TRUE(other->reading_boxes.at("slower_motion")->isChecked());
        EXPECT_FALSE(other->reading_boxes.at("easier_reading")->isChecked());
        EXPECT_EQ(other->page->scripts().find("slower-motion").size(), 1);
    }

    // Reset view: everything off, the chapter as printed at 100 %.
    view->set_reading("numbers_with_units", true);
    view->web->setZoomFactor(1.5);
    // Earlier loads are dropped from the spy, so the wait below is for the reload that the reset
    // causes.
    loads.clear();
    view->reset_button->click();
    for (const QString& key : reading::KEYS()) {
        EXPECT_FALSE(reading::get(key)) << key.toStdString();
        EXPECT_FALSE(view->reading_boxes.at(key)->isChecked()) << key.toStdString();
    }
    // No script may remain installed, since a leftover would switch its aid on again at the next
    // load.
    EXPECT_TRUE(view->page->scripts().toList().isEmpty());
    EXPECT_DOUBLE_EQ(view->web->zoomFactor(), 1.0);
    ASSERT_TRUE(web_test::pump_until([&] { return !loads.isEmpty(); }, 60000));
    // The variable is missing altogether, not set to 1, because the page was loaded anew without
    // the script.
    EXPECT_EQ(answer(*view, "typeof window.__animSpeed"), "undefined");
    EXPECT_EQ(answer(*view, "document.getElementById('draughtval').textContent"), "6.2");
    // The reset keeps the reader's place: the chapter reloads at the panel that was open.
    EXPECT_EQ(view->current_anchor, QString("lab1"));
}

TEST_F(AnimationsViewTest, AnAidAppliesWhenTheSettingsCannotBeWrittenAndItsTooltipSaysSo)
{
    const QString file = reading::settings()->fileName();
    // The file is removed first because a folder cannot be made where a file of that name exists.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));  // a folder in the file's place
    {
        const auto view = shown_view();
        for (const QString& key : reading::KEYS()) {
            // The warning is on the boxes from the start, before a switch is touched.
            EXPECT_EQ(view->reading_boxes.at(key)->toolTip(), "Not saved: the settings file cannot be written");
        }
        ASSERT_TRUE(view->load_and_wait(1, QString("lab1"), 60000));
        view->reading_boxes.at("numbers_with_units")->click();
        EXPECT_TRUE(view->reading_boxes.at("numbers_with_units")->isChecked());
        // The state is held by the view as well as the store, so the switch works for this session
        // even though nothing could be written.
        EXPECT_TRUE(view->reading_state().value("numbers_with_units"));
        EXPECT_TRUE(page_holds(*view, "document.getElementById('draughtval').textContent === '6.2 m'"));
        EXPECT_EQ(view->page->scripts().find("numbers-with-units").size(), 1);
        // Still on when the chapter loads again.
        ASSERT_TRUE(view->load_and_wait(1, QString("lab1"), 60000));
        EXPECT_TRUE(page_holds(*view, "document.getElementById('draughtval').textContent === '6.2 m'"));

        // With the folder gone the path can be written again. The reset that follows has to notice
        // this and put the ordinary tooltips back.
        ASSERT_TRUE(QDir(file).removeRecursively());
        view->reset_view();
        for (const QString& key : reading::KEYS()) {
            EXPECT_EQ(view->reading_boxes.at(key)->toolTip(), reading::TIPS().value(key));
            EXPECT_FALSE(reading::get(key));
        }
    }
}

TEST_F(AnimationsViewTest, SlowerMotionOnAPageGivenAsTextActsOnThatPage)
{
    const auto view = shown_view();
    ASSERT_TRUE(view->load_html_and_wait("<html><body><p>given</p></body></html>", 60000));
    // A page given as text has no chapter to reload, so the switch has to act on the page as it
    // stands, and the serial stays the same at the end.
    const int serial = view->load_serial();
    view->set_reading("slower_motion", true);
    EXPECT_TRUE(page_holds(*view, "window.__animSpeed === 0.5"));
    view->set_reading("slower_motion", false);
    // Here the speed goes back to 1 and the variable remains, unlike after a chapter reload, where
    // it is absent.
    EXPECT_TRUE(page_holds(*view, "window.__animSpeed === 1"));
    EXPECT_EQ(view->load_serial(), serial);
}

// ---------------------------------------------------------------------------
// The learning outcome

TEST_F(AnimationsViewTest, TheOutcomeKeepsToItsBudgetAtEveryHeight)
{
    const auto view = shown_view(1280, 800);
    view->show_animation(1, QString("lab1"));
    // The text shown is the card's labels joined by single spaces, with the headings in capitals
    // and a bullet before each list entry.
    const QString full = "IN THE BOOK: \u00a71.2  (VOLUME ONE, CHAPTER 1) Core Read the draught from the displacement. "
                         "WHAT TO LOOK FOR \u2022 The waterline rises WHAT YOU CAN CHANGE \u2022 The displacement "
                         "slider THE NUMBERS YOU WILL SEE \u2022 Draught in metres";
    const QString compact = "In the book: \u00a71.2  (Volume One, chapter 1)  -  Read the draught from the displacement.";
    // The budget figures fit the smaller of 30 % of the window height and the height less 514. At
    // 800 that is 240 against 286, so 240; at 700 it is 210 against 186, so 186. At 500 the second
    // figure is negative and the budget is 0, yet the limit stays at 30 so that the single line
    // can show. The change to the compact form falls between budgets of 96 and 86.
    const struct {
        int height;
        int budget;
        int limit;
        QString shown;
    } cases[] = {
        {800, 240, 240, full},
        {700, 186, 186, full},
        {610, 96, 96, full},
        {600, 86, 86, compact},
        {500, 0, 30, compact},
        {820, 246, 246, full},
    };
    for (const auto& c : cases) {
        view->resize(1280, c.height);
        // The layout is worked out in the event loop, so sizes read before this would belong to
        // the previous case.
        QCoreApplication::processEvents();
        EXPECT_EQ(view->panel_budget(), c.budget) << c.height;
        EXPECT_EQ(view->outcome_panel->maximumHeight(), c.limit) << c.height;
        EXPECT_LE(view->outcome_panel->height(), c.limit) << c.height;
        EXPECT_EQ(view->outcome_text_shown(), c.shown) << c.height;
        // Shorter windows in the full form cannot promise the page its minimum height, so the
        // check is held back for them.
        if (c.height >= 514 + AnimationsView::FOLD_H) {
            EXPECT_GE(view->web->height(), AnimationsView::WEB_MIN_H) << c.height;
        }
        const bool one_line = c.shown == compact;
        // The two buttons exclude each other: the compact line offers the full text in a box, the
        // full form offers folding.
        EXPECT_EQ(view->outcome_card->findChild<QPushButton*>("OutcomeFull") != nullptr, one_line) << c.height;
        EXPECT_EQ(view->outcome_card->findChild<QPushButton*>("OutcomeFold") != nullptr, !one_line) << c.height;
    }
    // The panel takes what its words need, not the whole budget: the full
    // form unscrolled, a single sentence in less, the one line in 30 px.
    view->resize(1280, 800);
    QCoreApplication::processEvents();
    const int full_height = view->outcome_panel->height();
    // The card's needed height at the actual width fits inside the panel, so no scrolling is
    // required at 800.
    EXPECT_GE(full_height, view->outcome_card->heightForWidth(view->outcome_panel->viewport()->width()));
    view->show_animation(1, QString("anim1"));
    QCoreApplication::processEvents();
    // anim1 has less to say, and the panel must shrink to it and not keep the height of the entry
    // before.
    EXPECT_LT(view->outcome_panel->height(), full_height);
    view->resize(1280, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->outcome_panel->height(), AnimationsView::COMPACT_H);
    // Back to lab1, whose outcome has the lists that the message below is compared with.
    view->show_animation(1, QString("lab1"));

    // In the compact form the page keeps its 400 px.
    view->resize(1280, 600);
    QCoreApplication::processEvents();
    EXPECT_GE(view->web->height(), AnimationsView::WEB_MIN_H);

    // "Full outcome" opens the whole of it in a box.
    auto* open = view->outcome_card->findChild<QPushButton*>("OutcomeFull");
    // The button exists in the compact form alone, so the window must still be 600 high here; the
    // assertion guards the click that follows.
    ASSERT_NE(open, nullptr);
    open->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Learning outcome");
    // The box gets plain text with dashes for bullets and leaves out the place in the book and the
    // level, which the card shows at its head.
    EXPECT_EQ(messages[0].text, "Read the draught from the displacement.\n\nWHAT TO LOOK FOR\n- The waterline rises"
                                "\n\nWHAT YOU CAN CHANGE\n- The displacement slider\n\nTHE NUMBERS YOU WILL SEE\n"
                                "- Draught in metres");
}

TEST_F(AnimationsViewTest, TheFoldIsTheReadersAndOutlivesTheView)
{
    {
        // The inner block destroys the first view before the store is read, so what is found
        // afterwards was really saved and not held in the view.
        const auto view = shown_view(1280, 800);
        EXPECT_FALSE(view->outcome_folded());
        view->show_animation(1, QString("lab1"));
        auto* fold = view->outcome_card->findChild<QPushButton*>("OutcomeFold");
        ASSERT_NE(fold, nullptr);
        EXPECT_EQ(fold->text(), "Show less");
        EXPECT_EQ(fold->toolTip(), "Fold the learning outcome away, or open it out");
        fold->click();
        EXPECT_TRUE(view->outcome_folded());
        // Folding keeps the place, the level and the outcome sentence, and hides the three lists.
        EXPECT_EQ(view->outcome_text_shown(),
                  "IN THE BOOK: \u00a71.2  (VOLUME ONE, CHAPTER 1) Core Read the draught from the displacement.");
    }
    // A separate reader on the same file, which compares the stored text itself: the value is kept
    // as the word "true".
    QSettings stored(reading::settings()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(AnimationsView::FOLDED_KEY).toString(), "true");

    const auto view = shown_view(1280, 800);
    EXPECT_TRUE(view->outcome_folded());
    view->show_animation(1, QString("lab1"));
    // Looked up again because this is another view with its own card; the earlier pointer went
    // with the first view.
    auto* fold = view->outcome_card->findChild<QPushButton*>("OutcomeFold");
    ASSERT_NE(fold, nullptr);
    EXPECT_EQ(fold->text(), "Show more");
    fold->click();
    EXPECT_FALSE(view->outcome_folded());
    EXPECT_TRUE(view->outcome_text_shown().contains("WHAT TO LOOK FOR"));
    // Folded while the form is compact: the one line stays.
    view->resize(1280, 600);
    QCoreApplication::processEvents();
    view->set_outcome_folded(true);
    // The compact form takes precedence over the fold. The choice is still remembered, and the
    // folded text appears once the window is tall enough again.
    EXPECT_TRUE(view->outcome_text_shown().startsWith("In the book: "));
    view->resize(1280, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->outcome_text_shown(),
              "IN THE BOOK: \u00a71.2  (VOLUME ONE, CHAPTER 1) Core Read the draught from the displacement.");
}

TEST_F(AnimationsViewTest, ThePlaceAndTheFormsFollowTheEntry)
{
    const Swapped swapped({
        {"index.json", R"({"chapters": [
            {"volume": "vol1", "part": "Part One", "volume_name": "Volume One", "chapter": 1, "book_chapter": 4,
             "title": "Flotation", "count": 2},
            {"volume": "vol2", "part": "Part Two", "chapter": 2, "title": "Trim", "count": 1}],
          "animations": [
            {"chapter": 1, "anchor": "lab1", "title": "Draught", "kind": "lab", "volume": "vol1"},
            {"chapter": 1, "anchor": "anim1", "title": "Loading", "kind": "animation", "volume": "vol1"},
            {"chapter": 2, "anchor": "lab1", "title": "MCTC", "kind": "lab", "volume": "vol2"}]})"},
        {"outcomes.json", R"({"outcomes": [
            {"chapter": 1, "anchor": "lab1", "outcome": "  <b>Read</b> the draught.  ", "book_section": " 4.2 ",
             "level": " "},
            {"chapter": 1, "anchor": "anim1", "outcome": "Watch her settle.", "controls": 5},
            {"chapter": 2, "anchor": "lab1", "look_for": ["The bow rises", " "], "numbers": "Trim in cm"},
            {"chapter": 2, "anchor": "anim9", "controls": ["Nothing to say"]}]})"},
    });
    const auto view = shown_view(1280, 800);
    // Blanks around the sentence and the section number are trimmed, and a blank list entry is
    // dropped. A plain text where a list is expected becomes a single bullet, as "Trim in cm"
    // does. The book chapter, here 4, is preferred to the chapter's own number 1; chapter 2 has
    // none and shows 2.
    const struct {
        int chapter;
        const char* anchor;
        QString full;
        QString folded;
    } cases[] = {
        // Markup stays as written; a blank level gives no chip.
        {1, "lab1", "IN THE BOOK: 4.2  (VOLUME ONE, CHAPTER 4) <b>Read</b> the draught.",
         "IN THE BOOK: 4.2  (VOLUME ONE, CHAPTER 4) <b>Read</b> the draught."},
        // No section; a number is no list.
        {1, "anim1", "IN THE BOOK: VOLUME ONE, CHAPTER 4 Watch her settle.",
         "IN THE BOOK: VOLUME ONE, CHAPTER 4 Watch her settle."},
        // No section, no volume name; no outcome sentence, folded the head alone.
        {2, "lab1", "IN THE BOOK: CHAPTER 2 WHAT TO LOOK FOR \u2022 The bow rises THE NUMBERS YOU WILL SEE \u2022 Trim in cm",
         "IN THE BOOK: CHAPTER 2"},
        // Neither an outcome nor anything to look for: hidden.
        {2, "anim9", "", ""},
    };
    for (const auto& c : cases) {
        // The fold is a stored choice and the previous round ended folded, so it is opened before
        // the full text is compared.
        view->set_outcome_folded(false);
        view->show_animation(c.chapter, QString(c.anchor));
        EXPECT_EQ(view->outcome_text_shown(), c.full) << c.chapter << c.anchor;
        EXPECT_EQ(view->outcome_panel->isHidden(), c.full.isEmpty()) << c.chapter << c.anchor;
        for (const QLabel* label : view->outcome_card->findChildren<QLabel*>()) {
            // With rich text the <b> in the first outcome would turn into bold type and vanish
            // from what the reader sees.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
        view->set_outcome_folded(true);
        EXPECT_EQ(view->outcome_text_shown(), c.folded) << c.chapter << c.anchor;
    }
    // A chapter's top hides the panel.
    view->set_outcome_folded(false);
    view->show_animation(1, QString("lab1"));
    // Checked first, so that the hidden panel below is the effect of going to the chapter's top
    // and not a state left from the last case.
    ASSERT_FALSE(view->outcome_panel->isHidden());
    view->show_animation(1);
    EXPECT_TRUE(view->outcome_panel->isHidden());
    EXPECT_EQ(view->outcome_text_shown(), "");
}

TEST_F(AnimationsViewTest, EasierReadingChangesTheOutcomeTypefaceAtOnce)
{
    const auto view = shown_view(1280, 800);
    // The family is optional and is dereferenced below, so the test stops here if the reading
    // typeface was not found.
    ASSERT_TRUE(view->reading_family.has_value());
    view->show_animation(1, QString("lab1"));
    // Searches the card afresh at each call and keeps no pointer, because a change of form or
    // typeface may replace the labels.
    const auto sentence = [&]() -> const QLabel* {
        for (const QLabel* label : view->outcome_card->findChildren<QLabel*>()) {
            if (label->text() == "Read the draught from the displacement.") {
                return label;
            }
        }
        return nullptr;
    };
    ASSERT_NE(sentence(), nullptr);
    EXPECT_NE(sentence()->font().family(), *view->reading_family);
    view->set_reading("easier_reading", true);
    ASSERT_NE(sentence(), nullptr);
    EXPECT_EQ(sentence()->font().family(), *view->reading_family);
    // font() gives the family asked for, while QFontInfo gives the one actually in use, so this
    // catches a silent substitute.
    EXPECT_EQ(QFontInfo(sentence()->font()).family(), *view->reading_family);
    EXPECT_EQ(sentence()->font().pointSize(), 15);
    view->reset_view();
    ASSERT_NE(sentence(), nullptr);
    // The reset has to reach the outcome card too, not just the page and the boxes.
    EXPECT_NE(sentence()->font().family(), *view->reading_family);
}

}  // namespace
