// The dialogs the window opens, on the screens of small laptops (1280 x 800
// and 1200 x 700, side by side offscreen): each opens within its screen,
// never below its minimum, its frame and every one of its buttons on the
// screen.
#include "app/fixtures/small_screens.h"

#include "app/startup.h"
#include "app/books/table_picker.h"
#include "app/browsers/definitions_view.h"
#include "app/browsers/guide_view.h"
#include "app/kit/widgets.h"
#include "app/questions/chooser.h"
#include "app/questions/upload.h"
#include "app/window/window.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <sstream>

namespace {

using namespace app;

class DialogsOnSmallScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        small_screens::use();
        build_application();
    }
};

/// The buttons of a shown dialog that lie off its screen, for the message. A
/// button in a scrolling body counts as on the screen when the body's view
/// is: scrolling brings it into sight.
std::string buttons_off(const QDialog& dialog, const QScreen& screen)
{
    std::ostringstream out;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (!button->isVisible()) {
            continue;
        }
        const QWidget* shown = button;
        for (const QWidget* up = button->parentWidget(); up && up != &dialog; up = up->parentWidget()) {
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
                shown = area->viewport();
                break;
            }
        }
        const QRect at(shown->mapToGlobal(QPoint(0, 0)), shown->size());
        if (!screen.geometry().contains(at)) {
            out << "  \"" << button->text().trimmed().toStdString() << "\" " << button->toolTip().toStdString() << " at "
                << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << "\n";
        }
    }
    return out.str();
}

int visible_buttons(const QDialog& dialog)
{
    int count = 0;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        count += button->isVisible() ? 1 : 0;
    }
    return count;
}

struct Made {
    const char* name;
    std::function<QDialog*(QWidget*)> make;
    QSize opening;
};

TEST_F(DialogsOnSmallScreens, EachDialogFitsItsScreenWithEveryButtonOnIt)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    QStringList sizes;
    for (const QScreen* screen : screens) {
        sizes << QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height());
    }
    sizes.sort();
    EXPECT_EQ(sizes, (QStringList{"1200x700", "1280x800"}));
    const Made dialogs[] = {
        {"the problem chooser", [](QWidget* p) { return new ProblemChooser(QStringLiteral("P-TRIM-LCB"), p); },
         {1320, 860}},
        {"the upload dialog", [](QWidget* p) { return new UploadView(p); }, {1000, 820}},
        {"the table picker", [](QWidget* p) { return new TablePicker(QStringLiteral("A"), std::nullopt, p); },
         {1320, 820}},
        {"the definitions", [](QWidget* p) { return new DefinitionsView(std::nullopt, p); }, {1280, 840}},
        {"the guide", [](QWidget* p) { return new GuideView(p); }, {1080, 800}},
    };
    for (QScreen* screen : screens) {
        const std::string where = screen->name().toStdString();
        QWidget window;
        window.setScreen(screen);
        window.setGeometry(screen->availableGeometry());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << where;
        ASSERT_EQ(window.screen(), screen) << where;
        for (const Made& made : dialogs) {
            std::unique_ptr<QDialog> dialog(made.make(&window));
            // Its size, bounded by the room on this screen and kept at its
            // minimum.
            const QSize room = room_for_window(dialog.get());
            EXPECT_LE(room.height(), screen->availableGeometry().height()) << made.name << " on " << where;
            EXPECT_EQ(dialog->size(), made.opening.boundedTo(room).expandedTo(dialog->minimumSize()))
                << made.name << " on " << where;
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << made.name << " on " << where;
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog->screen(), screen) << made.name << " on " << where;
            // Its title bar and its foot on the screen too (a dialog as wide
            // as the screen may lose its side borders to the edges).
            const QRect frame = dialog->frameGeometry();
            EXPECT_GE(frame.top(), screen->geometry().top()) << made.name << " on " << where;
            EXPECT_LE(frame.bottom(), screen->geometry().bottom())
                << made.name << " on " << where << ": " << frame.y() << " + " << frame.height();
            EXPECT_GE(visible_buttons(*dialog), 1) << made.name;
            EXPECT_EQ(buttons_off(*dialog, *screen), "") << made.name << " on " << where;
            dialog->hide();
        }
    }
}

TEST_F(DialogsOnSmallScreens, TheDefinitionsOpenAtTheScreensSizeWhereThatIsSmaller)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        QWidget window;
        window.setScreen(screen);
        window.setGeometry(screen->availableGeometry());
        DefinitionsView view(std::nullopt, &window);
        const QSize room = room_for_window(&view);
        // Narrower than 1280 only on the smaller screen; never below 1040 x 660.
        EXPECT_EQ(view.width(), std::min(1280, screen->availableGeometry().width())) << screen->name().toStdString();
        EXPECT_EQ(view.height(), std::max(660, std::min(840, room.height()))) << screen->name().toStdString();
        EXPECT_LT(view.height(), 800);
    }
}

/// What a dialog run modally over `owner` shows: the buttons off the
/// screen and the number shown, looked at from inside its own loop.
struct Looked {
    std::string off = "not opened";
    int buttons = 0;
    int bottom = 0;
};

Looked look_inside(QWidget& owner, const QScreen& screen, const std::function<void()>& run)
{
    Looked seen;
    std::function<void()> look = [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!shown || shown == &owner || !shown->isVisible()) {
            QTimer::singleShot(20, &owner, look);
            return;
        }
        seen.off = buttons_off(*shown, screen);
        seen.buttons = visible_buttons(*shown);
        seen.bottom = shown->frameGeometry().bottom();
        shown->accept();
    };
    QTimer::singleShot(0, &owner, look);
    run();
    return seen;
}

TEST_F(DialogsOnSmallScreens, TheFullTableAndTheScriptFitTheSmallerScreen)
{
    QScreen* screen = QGuiApplication::screenAt(QPoint(1300, 10));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->geometry().height(), 700);
    {
        QWidget window;
        window.setScreen(screen);
        window.setGeometry(screen->availableGeometry());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        TablePicker picker(QStringLiteral("B"), QStringLiteral("shipB_kn_values"), &window);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        const Looked full = look_inside(picker, *screen, [&] { picker.open_full_table(); });
        EXPECT_EQ(full.off, "");
        EXPECT_EQ(full.buttons, 1);
        EXPECT_LE(full.bottom, screen->geometry().bottom());
    }
    // The whole answer as a script, from the window's header.
    GuidedStepsWindow window;
    window.setScreen(screen);
    window.setGeometry(screen->availableGeometry());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const Looked script = look_inside(window, *screen, [&] { window.show_script(); });
    EXPECT_EQ(script.off, "");
    EXPECT_GE(script.buttons, 3);
    EXPECT_LE(script.bottom, screen->geometry().bottom());
}

}  // namespace
