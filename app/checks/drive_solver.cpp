// The drive's solver phase: the working kept across the trip to the
// animations, every worked example solved, the chooser, the modal screens
// and the PDF export.
#include "app/checks/drive_parts.h"

#include "app/checks/selftest.h"
#include "app/content/registry.h"
#include "app/questions/chooser.h"
#include "app/script/script.h"

#include "stability/registry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace app::checks::detail {

// Expects the operation to block inside a modal screen's own event loop. The timer, armed
// beforehand, fires within that loop, notes the class name and closes the screen, which lets the
// operation return here. An empty note afterwards means no modal screen was up when the timer
// fired.
void Drive::open_and_close(const QString& label, const std::function<void()>& operation, int close_after)
{
    // Shared with the timer's callback by value, so the callback still has somewhere to write if
    // it runs late. The optional keeps "no modal seen" apart from any name.
    auto noted = std::make_shared<std::optional<QString>>();
    QTimer::singleShot(close_after, qApp, [noted] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        // The class's own name, without its namespace.
        *noted = QString::fromLatin1(modal->metaObject()->className()).section(QStringLiteral("::"), -1);
        // reject() ends a dialog as if it had been cancelled; a modal widget that is no QDialog
        // can only be closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
    try {
        operation();
    } catch (const std::exception& error) {
        fail(QStringLiteral("%1 raised: %2").arg(label, QString::fromUtf8(error.what())));
        // The operation may have thrown before the timer fired. Waiting out the full delay plus
        // 100 ms keeps this timer from closing the screen that the next call opens; max() keeps a
        // negative delay from shortening the wait.
        pump(std::max(0, close_after) + 100);
        return;
    }
    pump(100);
    if (*noted) {
        say(QStringLiteral("ok    %1 opened (%2) and closed").arg(label, **noted));
    } else {
        fail(QStringLiteral("%1 did not open a modal screen").arg(label));
        // The timer may still be waiting: let it pass so that it closes nothing later.
        pump(close_after);
    }
}

// The caller passes the working as it stood before the trip. The stages that follow catch their
// own errors, so an engine failure does not keep the chooser, the modal screens or the export from
// being tried.
void Drive::solver_section(const Working& before)
{
    section(QStringLiteral("The solver, in the same process"));
    // The window holds its working by value: the same working is the same
    // problem with the same question and the same answer.
    const Working& now = m_window->working;
    if (now.problem_id() != before.problem_id() || now.given() != before.given() || now.result() != before.result()) {
        fail(QStringLiteral("the working changed on the way to the animations and back"));
    } else {
        say(QStringLiteral("ok    the working survived the trip to the animations and back"));
    }
    if (m_window->showing_animations()) {
        fail(QStringLiteral("the solver did not come back"));
    }
    try {
        const QStringList ids = problem_ids();
        int solved = 0;
        for (const QString& id : ids) {
            const stability::Json* given = example_for(id);
            // A type without a worked example is passed over here but still counts in ids.size(),
            // so with 40 types and one such gap solved reaches 39 at most and the comparison below
            // fails.
            if (given == nullptr) {
                continue;
            }
            try {
                stability::solve(id.toStdString(), *given);
                ++solved;
            } catch (const std::exception& error) {
                fail(QStringLiteral("%1 did not solve: %2").arg(id, QString::fromUtf8(error.what())));
            }
        }
        say(QStringLiteral("ok    %1 of %2 problem types solve their worked example").arg(solved).arg(ids.size()));
        if (solved != ids.size()) {
            fail(QStringLiteral("only %1 of %2 problem types solved").arg(solved).arg(ids.size()));
        }
    } catch (const std::exception& error) {
        // Errors from solving are caught inside the loop, so what arrives here came from gathering
        // the ids or looking up an example.
        fail(QStringLiteral("the engine could not be reached: %1").arg(QString::fromUtf8(error.what())));
    }
    try {
        ProblemChooser chooser;
        int listed = 0;
        for (const auto& [family, types] : chooser.families) {
            // Sizes are added up per family, so a type listed under two families counts twice and
            // shows as a mismatch with the registered number.
            listed += static_cast<int>(types.size());
        }
        chooser.close();
        const int registered = static_cast<int>(problem_ids().size());
        say(QStringLiteral("ok    the chooser lists %1 problem types").arg(listed));
        if (listed != registered) {
            fail(QStringLiteral("the chooser lists %1 of %2").arg(listed).arg(registered));
        }
    } catch (const std::exception& error) {
        fail(QStringLiteral("the chooser could not be built: %1").arg(QString::fromUtf8(error.what())));
    }
    // The lambdas run before open_and_close returns, so a plain pointer is enough while m_window
    // keeps the window alive.
    GuidedStepsWindow* window = m_window.get();
    open_and_close(QStringLiteral("Ctrl+O / Load a problem"), [window] { window->choose_from_catalogue(); });
    open_and_close(QStringLiteral("Help"), [window] { window->show_help(); });
    open_and_close(QStringLiteral("Definitions"), [window] { window->show_definitions(); });
    open_and_close(QStringLiteral("Tables"), [window] { window->show_tables(); });
    open_and_close(QStringLiteral("How to use this"), [window] { window->show_guide(); });
    try {
        const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("qa-stability-script.pdf"));
        // The size check and the removal use the path that the export returns, not the one it was
        // asked for.
        const QString written = export_pdf(m_window->working, path);
        const qint64 size = QFileInfo(written).size();
        say(QStringLiteral("ok    the script exported to PDF, %1 bytes").arg(size));
        // QFileInfo gives size 0 for a file that does not exist, so a missing PDF fails this test
        // as well as a nearly empty one.
        if (size < 1000) {
            fail(QStringLiteral("the PDF is only %1 bytes").arg(size));
        }
        QFile::remove(written);
    } catch (const std::exception& error) {
        fail(QStringLiteral("PDF export failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

}  // namespace app::checks::detail
