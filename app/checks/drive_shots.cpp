// The drive's screenshots: three chapters and the solver with its badge.
#include "app/checks/drive_parts.h"

#include <QDir>

#include <algorithm>
#include <stdexcept>

namespace app::checks::detail {

// Takes four pictures, each attempt in its own try block, so a missing entry, a failed load or an
// unwritten file costs one fail() line and the remaining pictures are still taken.
void Drive::screenshots()
{
    QDir().mkpath(*m_shots);
    const QDir folder(*m_shots);
    const std::vector<QJsonObject> all = entries();
    for (const int chapter : {1, 13, 29}) {
        // The chapter is padded to two digits with zeros: 1 gives animations-ch01.png and 13 gives
        // animations-ch13.png.
        const QString name = QStringLiteral("animations-ch%1.png").arg(chapter, 2, 10, QLatin1Char('0'));
        try {
            const auto entry = std::find_if(all.begin(), all.end(), [&](const QJsonObject& e) { return chapter_of(e) == chapter; });
            // This test has to come before the entry is dereferenced below; the throw ends this
            // chapter's pass only.
            if (entry == all.end()) {
                throw std::runtime_error("no animation entry");
            }
            m_port->load(chapter, anchor_of(*entry));
            ++m_loads;
            // grab() paints the window as it stands, so the page gets this time to settle first.
            pump(900);
            if (!m_window->grab().save(folder.filePath(name), "PNG")) {
                throw std::runtime_error("grab().save returned False");
            }
            say(QStringLiteral("ok    screenshot %1").arg(name));
        } catch (const std::exception& error) {
            fail(QStringLiteral("screenshot of chapter %1 failed: %2").arg(chapter).arg(QString::fromUtf8(error.what())));
        }
    }
    try {
        m_window->show_solver();
        pump(900);
        if (!m_window->grab().save(folder.filePath(QStringLiteral("solver-with-badge.png")), "PNG")) {
            throw std::runtime_error("grab().save returned False");
        }
        say(QStringLiteral("ok    screenshot solver-with-badge.png"));
    } catch (const std::exception& error) {
        fail(QStringLiteral("screenshot of the solver failed: %1").arg(QString::fromUtf8(error.what())));
    }
    // The solver picture left the window on the solver, so the animations are brought back before
    // returning.
    to_animations();
    pump(200);
}

}  // namespace app::checks::detail
