// Shots of the reference screens worked from the keyboard, for looking at,
// not for asserting: with CORVALEN_GALLERY_DIR set, writes the chooser, the
// table picker, the definitions and the guide on both small screens, the
// keyboard resting on a row of each list, as PNGs into that folder.
#include "app/fixtures/small_screens.h"

#include "app/startup.h"
#include "app/books/table_picker.h"
#include "app/browsers/definitions_view.h"
#include "app/browsers/guide_view.h"
#include "app/questions/chooser.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QtTest/QTest>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace app;

// Opens each dialog afresh over a parent window on every screen, drives it by keyboard and saves a
// picture of where that leaves it. One table gives each shot its file name, its maker, its keys
// and sometimes text to type, and the test runs the whole table once per screen. Keys go to
// whichever widget has the focus at that moment, looked up again for each key because Tab moves
// it. The dialog must therefore be active first, and a change in its tab order changes what the
// picture shows.
void keys(const std::vector<Qt::Key>& pressed)
{
    for (const Qt::Key key : pressed) {
        QTest::keyClick(QApplication::focusWidget(), key);
        // Lets the events a key has queued run before the next key is sent.
        QTest::qWait(0);
    }
}

TEST(ReferenceGallery, WritesShotsWhenAFolderIsGiven)
{
    // The shots go to CORVALEN_GALLERY_DIR when it is set, to be looked at;
    // otherwise to a folder of the test's own, so every run drives them.
    const char* folder = std::getenv("CORVALEN_GALLERY_DIR");
    const testsupport::TempDir scratch;
    // Qt loads its platform, and the screens with it, when the application object is built, so the
    // choice of screens comes first.
    small_screens::use();
    build_application();
    // An empty variable counts as unset, and the pointer is tested before it is read.
    const QDir out(folder && *folder ? QString::fromLocal8Bit(folder) : QString::fromStdString(scratch.path().string()));
    ASSERT_TRUE(QDir().mkpath(out.absolutePath()));

    struct Shot {
        const char* name;
        std::function<QDialog*(QWidget*)> make;
        // Pressed after any typed text, though listed before it: "chooser-search" types "list" and
        // then presses Tab.
        std::vector<Qt::Key> keys;
        // Stays null in the entries that leave it out, and then nothing is typed.
        const char* typed = nullptr;
    };
    const Shot shots[] = {
        {"chooser-family", [](QWidget* p) { return new ProblemChooser("P-TRIM-LCB", p); }, {Qt::Key_Tab, Qt::Key_Down}},
        {"chooser-question", [](QWidget* p) { return new ProblemChooser("P-TRIM-LCB", p); },
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down}},
        {"chooser-search", [](QWidget* p) { return new ProblemChooser("P-TRIM-LCB", p); }, {Qt::Key_Tab}, "list"},
        {"chooser-work-button", [](QWidget* p) { return new ProblemChooser("P-TRIM-LCB", p); },
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab}},
        {"picker-book", [](QWidget* p) { return new TablePicker("A", std::nullopt, p); }, {Qt::Key_Tab, Qt::Key_Down}},
        {"picker-table", [](QWidget* p) { return new TablePicker("A", std::nullopt, p); },
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down}},
        {"definitions-group", [](QWidget* p) { return new DefinitionsView(std::nullopt, p); },
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down}},
        {"definitions-term", [](QWidget* p) { return new DefinitionsView(std::nullopt, p); },
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down}},
        {"definitions-search", [](QWidget* p) { return new DefinitionsView(std::nullopt, p); },
         {Qt::Key_Tab, Qt::Key_Tab}, "gz"},
        {"guide-section", [](QWidget* p) { return new GuideView(p); }, {Qt::Key_Down, Qt::Key_Down}},
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        QWidget window;
        window.setScreen(screen);
        window.setGeometry(screen->availableGeometry());
        window.show();
        window.activateWindow();
        // Without an active window the focus is not where the keys expect it, so the test stops
        // here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const Shot& shot : shots) {
            // The dialog also has the window as its Qt parent. It is deleted at the end of each
            // pass, before the window, and a deleted child leaves its parent's list, so it is not
            // deleted twice.
            std::unique_ptr<QDialog> dialog(shot.make(&window));
            dialog->show();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get())) << shot.name;
            // Several passes, because handling one event can post another, as layout does.
            for (int i = 0; i < 4; ++i) {
                QCoreApplication::processEvents();
            }
            if (shot.typed) {
                // Text is typed only when the dialog opens with the focus in a line edit;
                // otherwise the shot is taken without it.
                if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                    QTest::keyClicks(field, shot.typed);
                }
            }
            keys(shot.keys);
            for (int i = 0; i < 4; ++i) {
                QCoreApplication::processEvents();
            }
            // The screen's name keeps the second screen's shots from overwriting the first's.
            const QString name = QStringLiteral("%1-%2.png").arg(QString::fromLatin1(shot.name), screen->name());
            // A picture that cannot be written is reported, and the remaining shots are still
            // taken.
            EXPECT_TRUE(dialog->grab().save(out.filePath(name), "PNG")) << name.toStdString();
            dialog->hide();
        }
    }
}

}  // namespace
