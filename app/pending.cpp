/*
 * Both functions ignore their arguments, hand one fixed sentence to say() and return 1, so a
 * caller sees a failed run whatever it asked for.
 */
#include "app/pending.h"

#include "app/startup.h"

#include <QWidget>

namespace app {

int selftest(const QString& path)
{
    Q_UNUSED(path);
    say(QStringLiteral("The self-test is not built into this copy yet."));
    return 1;
}

int drive(const QString& report_path, const std::optional<QString>& shots_dir, const QString& phase)
{
    Q_UNUSED(report_path);
    Q_UNUSED(shots_dir);
    Q_UNUSED(phase);
    say(QStringLiteral("The QA drive is not built into this copy yet."));
    return 1;
}

}  // namespace app
