// The Animations tab in the main window: made on first use at chapter 1,
// swapped in and out of the window's stack, and the solver found as it was
// left. The window reads the program's data; the animations folder is the
// fixtures'.
//
// With CORVALEN_ANIM_SHOTS=<folder> the window shows the shipped chapters
// instead. One more test saves the shipped chapters (the first, the trim
// chapter's outcome panel with its sided labels, the last) at 1280x800 and
// 1920x1080 as PNGs, into that folder to be looked at (run that test alone:
// --gtest_filter=*Shots*), else into a folder of its own.
#include "app/fixtures/gallery_folder.h"

#include "app/animations/animations_view.h"
#include "app/kit/notifier.h"
#include "app/window/rails.h"
#include "app/window/window.h"

#include "fixtures/web.h"

#include "stability/tables/store.h"

#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;
using app::AnimationsView;
using app::GuidedStepsWindow;

class AnimationsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        web_test::application();
        const fs::path root = web_test::sandbox().path();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((root / "window settings").string()));
        // The program's data, copied (the data layer reads no link that leads
        // out of its folder), beside the fixture chapters.
        const fs::path data = root / "window data";
        fs::create_directories(data);
        const bool shots = !qEnvironmentVariableIsEmpty("CORVALEN_ANIM_SHOTS");
        for (const fs::directory_entry& entry : fs::directory_iterator(testsupport::source_data_dir())) {
            if (shots || entry.path().filename() != "animations") {
                fs::copy(entry.path(), data / entry.path().filename(), fs::copy_options::recursive);
            }
        }
        if (!shots) {
            fs::copy(web_test::fixture_dir() / "animations", data / "animations", fs::copy_options::recursive);
        }
        s_data = data;
        s_shipped = shots;
    }
    void SetUp() override
    {
        stability::set_data_dir(s_data);
        app::notifier::set_sink([this](const app::notifier::Message& message) { messages.push_back(message); });
        window = std::make_unique<GuidedStepsWindow>();
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        app::notifier::set_sink({});
    }

    static bool loaded(const AnimationsView& view)
    {
        return web_test::pump_until([&] { return view.loaded().has_value(); }, 60000);
    }

    static inline fs::path s_data;
    /// Whether the data folder holds the shipped chapters.
    static inline bool s_shipped = false;
    std::unique_ptr<GuidedStepsWindow> window;
    std::vector<app::notifier::Message> messages;
};

TEST_F(AnimationsWindowTest, TheTabOpensAtChapterOneAndTheSolverComesBackAsItWas)
{
    window->go_to(3);
    const QString problem = window->working.problem_id();
    const QString title = window->windowTitle();
    ASSERT_EQ(window->animations_view(), nullptr);

    window->show_animations();
    AnimationsView* view = window->animations_view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window->showing_animations());
    EXPECT_EQ(window->stack->currentWidget(), view);
    EXPECT_EQ(window->windowTitle(), "Animations");
    EXPECT_EQ(view->current_chapter, 1);
    ASSERT_TRUE(loaded(*view));
    EXPECT_EQ(view->loaded(), true);
    EXPECT_EQ(view->web->url().fileName(), "ch01.html");
    view->show_animation(2, QString("lab1"));
    ASSERT_TRUE(loaded(*view));

    // Back to the solver by the strip's button: the same step of the same
    // working.
    view->back_button->click();
    EXPECT_FALSE(window->showing_animations());
    EXPECT_EQ(window->stack->currentWidget(), window->solver_page);
    EXPECT_EQ(window->current, 3);
    EXPECT_EQ(window->working.problem_id(), problem);
    EXPECT_EQ(window->windowTitle(), title);

    // The same screen again, where it was: nothing reloads.
    const int serial = view->load_serial();
    emit window->problem_rail->animationsRequested();
    EXPECT_EQ(window->animations_view(), view);
    EXPECT_EQ(view->current_chapter, 2);
    EXPECT_EQ(view->load_serial(), serial);
    EXPECT_EQ(window->stack->count(), 2);
    window->show_solver();
    EXPECT_EQ(window->current, 3);
    EXPECT_TRUE(messages.empty());
}

TEST_F(AnimationsWindowTest, AtTheWindowsLeastSizeTheOutcomeKeepsToItsBudget)
{
    window->show_animations();
    AnimationsView* view = window->animations_view();
    ASSERT_NE(view, nullptr);
    view->show_animation(1, QString("lab1"));
    for (const QSize size : {window->minimumSize(), QSize(1280, 800), QSize(1920, 1080)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        const int budget = view->panel_budget();
        const int limit = budget < AnimationsView::FOLD_H ? std::max(AnimationsView::COMPACT_H, budget) : budget;
        EXPECT_FALSE(view->outcome_panel->isHidden()) << size.height();
        EXPECT_LE(view->outcome_panel->height(), limit) << size.height();
        EXPECT_GT(view->web->height(), view->outcome_panel->height()) << size.height();
    }
}

TEST_F(AnimationsWindowTest, ShotsOnTheShippedChapters)
{
    const testsupport::TempDir scratch;
    const QString folder = gallery::folder(scratch, "CORVALEN_ANIM_SHOTS").absolutePath();
    // On the fixtures' chapters the shipped ones take their place in the data
    // folder (the folder itself is fixed once read) while the shots are taken.
    struct Shipped {
        fs::path chapters;
        fs::path fixtures;
        explicit Shipped(const fs::path& data) : chapters(data / "animations"), fixtures(data / "fixture animations")
        {
            fs::rename(chapters, fixtures);
            fs::copy(testsupport::source_data_dir() / "animations", chapters, fs::copy_options::recursive);
        }
        ~Shipped()
        {
            fs::remove_all(chapters);
            fs::rename(fixtures, chapters);
        }
        Shipped(const Shipped&) = delete;
        Shipped& operator=(const Shipped&) = delete;
    };
    std::optional<Shipped> shipped;
    if (!s_shipped) {
        shipped.emplace(s_data);
    }
    // The chapters are read when the screen is first shown.
    window->show_animations();
    AnimationsView* view = window->animations_view();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->animation_count(), 0);
    const stability::Json last = view->index["animations"].back();
    const int chapter = last["chapter"].get<int>();
    const QString anchor = QString::fromStdString(last["anchor"].get<std::string>());
    QDir().mkpath(folder);
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        window->resize(size);
        // The larger window with two aids on.
        view->set_reading(QStringLiteral("easier_reading"), size.width() > 1280);
        view->set_reading(QStringLiteral("numbers_with_units"), size.width() > 1280);
        for (const auto& [where, anchor_of] :
             std::vector<std::pair<int, std::optional<QString>>>{
                 {1, QString("lab1")}, {13, QString("lab1")}, {chapter, anchor}}) {
            ASSERT_TRUE(view->load_and_wait(where, anchor_of, 60000));
            web_test::pump(800);
            const QString name = QString("%1/animations_%2x%3_ch%4.png")
                                     .arg(folder)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(where, 2, 10, QChar('0'));
            EXPECT_TRUE(window->grab().save(name)) << name.toStdString();
        }
    }
}

}  // namespace
