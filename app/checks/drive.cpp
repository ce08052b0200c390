/*
 * Takes the real main window through a fixed sequence of sections and turns what it finds into
 * report lines and an exit code. Drive::run takes the lock, lists the watched folders, builds the
 * application and the window, then calls the sections in order. animations_section has to come
 * first, because it makes m_port and notes the reader's switches in m_reading_before, and later
 * steps use both. Page scripts go through evaluate_json, which probe, changed and run_attempt
 * build on. finish reads m_faults to decide between PASS and FAIL; only a missing port ends the
 * run without it.
 */
#include "app/checks/drive.h"

#include "app/checks/drive_parts.h"
#include "app/checks/selftest.h"
#include "app/content/registry.h"
#include "app/kit/notifier.h"

#include "stability/errors.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/reading.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

#include <algorithm>

namespace app::checks {

// The match is exact, so an unknown phase name is no error: it runs just the steps that no phase
// guards.
bool wants(const QString& phase, const QString& name)
{
    return phase == QLatin1String("all") || phase == name;
}

// The divisor is 1024 * 1024, so a working set of 209715200 bytes reads as 200.0. Where both
// readings of a comparison are -1.0 their difference is 0, and a growth check built on it passes.
double rss_mb()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
        return static_cast<double>(counters.WorkingSetSize) / 1048576.0;
    }
    return -1.0;
#else
    // The working-set counters are the Windows ones; elsewhere the memory
    // checks are skipped.
    return -1.0;
#endif
}

// Works by recursion, one level less each time, with the folder's name put before what is found
// inside. With depth 2 a folder "a" holding "b" gives "a" and "a/b"; with depth 1 only "a".
QSet<QString> snapshot(const QString& folder, int depth)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        return {};
    }
    const QDir::Filters filters = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System;
    const QStringList names = dir.entryList(filters);
    QSet<QString> found(names.begin(), names.end());
    if (depth > 1) {
        // Links are listed by name above but not entered here, so a link pointing back up the tree
        // cannot bring the same folders in again.
        for (const QString& name : dir.entryList(QDir::NoDotAndDotDot | QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
            for (const QString& inner : snapshot(dir.filePath(name), depth - 1)) {
                found.insert(name + QLatin1Char('/') + inner);
            }
        }
    }
    return found;
}

// Events are delivered while this waits, so page loads, timers and repaints go on and slots may
// run before it returns. Callers must expect the window's state to have moved on.
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}


// The order of the rules matters, since the first match wins: "Displacement volume" meets
// "displacement" before "volume" and must be in t. Words count only when whole, so "GMt" does not
// match "gm" but "GM (m)" does.
std::optional<QStringList> wanted_units(const QString& label)
{
    static const std::vector<std::pair<QString, QStringList>> rules = {
        {QStringLiteral("tpc"), {QStringLiteral("t/cm")}},
        {QStringLiteral("mctc"), {QStringLiteral("t m/cm")}},
        {QStringLiteral("fsm"), {QStringLiteral("t m")}},
        {QStringLiteral("free surface moment"), {QStringLiteral("t m")}},
        {QStringLiteral("displacement"), {QStringLiteral("t")}},
        {QStringLiteral("area"), {QStringLiteral("m²"), QStringLiteral("m.rad")}},
        {QStringLiteral("volume"), {QStringLiteral("m³")}},
        {QStringLiteral("draught"), {QStringLiteral("m")}},
        {QStringLiteral("angle"), {QStringLiteral("°")}},
        {QStringLiteral("period"), {QStringLiteral("s")}},
        {QStringLiteral("gm"), {QStringLiteral("m")}},
        {QStringLiteral("kg"), {QStringLiteral("m")}},
        {QStringLiteral("km"), {QStringLiteral("m")}},
    };
    const QString lower = label.toLower();
    for (const auto& [word, units] : rules) {
        const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                       QRegularExpression::UseUnicodePropertiesOption);
        if (whole.match(lower).hasMatch()) {
            return units;
        }
    }
    return std::nullopt;
}

// Letter case is ignored. The first three words count anywhere in the entry, nested part included,
// while "_mei" counts only at the very start.
QStringList forbidden_entries(const QStringList& added)
{
    QStringList out;
    for (const QString& name : added) {
        const QString lower = name.toLower();
        if (lower.contains(QLatin1String("qtwebengine")) || lower.contains(QLatin1String("stability")) ||
            lower.contains(QLatin1String("corvalen")) || lower.startsWith(QLatin1String("_mei"))) {
            out << name;
        }
    }
    return out;
}

namespace {

// The folder an environment variable names; the current folder when unset.
QString env_folder(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QDir::currentPath() : value;
}

}  // namespace

std::vector<WatchedFolder> watched_folders()
{
    std::vector<WatchedFolder> folders;
    for (const char* name : {"TEMP", "LOCALAPPDATA", "APPDATA"}) {
        folders.push_back({QString::fromLatin1(name), env_folder(name), 1});
    }
#ifndef _WIN32
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    folders.push_back({QStringLiteral("XDG_DATA_HOME"),
                       data.isEmpty() ? QDir::home().filePath(QStringLiteral(".local/share")) : data, 2});
#endif
    return folders;
}

QString drive_lock_path()
{
#ifdef CORVALEN_HAVE_ANIMATIONS
    // Where the settings store is a file, beside it; where it is the
    // registry, beside the file the same store would be in ini form.
    QString file = reading::settings()->fileName();
    // On Windows the native store's file name is a registry path that starts with a backslash, not
    // a file a lock could sit beside. The ini-format object is made only to learn its file name.
    if (!QFileInfo(file).isAbsolute() || file.startsWith(QLatin1Char('\\'))) {
        file = QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(reading::ORGANISATION),
                         QString::fromLatin1(reading::APPLICATION))
                   .fileName();
    }
    const QFileInfo info(file);
    // Only the last suffix is dropped: "a.b.conf" gives "a.b.qa-drive.lock" in the same folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".qa-drive.lock"));
#else
    return QDir(QDir::tempPath()).filePath(QStringLiteral("corvalen-qa-drive.lock"));
#endif
}

namespace {

// Why the lock file could not be made: the system's words where a plain
// open of the same file gives them, else the lock's own kind of error.
QString lock_error_text(const QString& path, QLockFile::LockError error)
{
    QFile probe(path);
    const bool existed = probe.exists();
    // Append keeps the content of a file that is already there, which WriteOnly alone would cut to
    // nothing. A file that this open created is removed again below.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return probe.errorString();
    }
    probe.close();
    if (!existed) {
        probe.remove();
    }
    return error == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                               : QStringLiteral("the lock file could not be made");
}

}  // namespace

namespace detail {

// The script is put inside a call, so it must be a single expression, with no closing semicolon.
// No answer in time, an undefined value and text that does not parse all come back as nothing; a
// JSON null comes back as a value.
std::optional<QJsonValue> Drive::evaluate_json(const QString& script, int limit_ms)
{
    const std::optional<QVariant> answer =
        m_port->evaluate(QStringLiteral("JSON.stringify((%1))").arg(script.trimmed()), limit_ms);
    if (!answer || !answer->isValid() || answer->isNull()) {
        return std::nullopt;
    }
    const QString text = answer->toString();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QJsonParseError error{};
    // The brackets let a bare value be parsed as a document: the answer true becomes [true], and
    // its one element is returned. The size check below refuses text that would split into several
    // elements.
    const QJsonDocument document = QJsonDocument::fromJson((QStringLiteral("[") + text + QStringLiteral("]")).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().at(0);
}

// An empty object stands for failure, so a caller reading "found" from it gets false.
QJsonObject Drive::probe(const QString& anchor)
{
    const std::optional<QJsonValue> value = evaluate_json(page_script(QStringLiteral("PROBE"), anchor));
    return value && value->isObject() ? value->toObject() : QJsonObject{};
}

bool Drive::changed(const QString& anchor)
{
    const std::optional<QJsonValue> value = evaluate_json(page_script(QStringLiteral("CHANGED"), anchor));
    return value && value->isBool() && value->toBool();
}

// Waits before the first look, so a panel gets at least 120 ms to react. The limit is tested only
// after a look, so there is always at least one, and the whole can take somewhat longer than 2 s.
bool Drive::poll_changed(const QString& anchor)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pump(120);
        if (changed(anchor)) {
            return true;
        }
        if (clock.elapsed() >= 2000) {
            return false;
        }
    }
}

// The result is text for the report, not a verdict; whether the panel moved is for poll_changed to
// say. A string answer is given as it is, another value as compact JSON in an array, so 3 reads
// "[3]". "timeout" also covers an answer that evaluate_json could not use.
QString Drive::run_attempt(const QString& name, const QString& anchor)
{
    try {
        const std::optional<QJsonValue> value = evaluate_json(page_script(name, anchor));
        if (!value) {
            return QStringLiteral("timeout");
        }
        return value->isString() ? value->toString()
                                 : QString::fromUtf8(QJsonDocument(QJsonArray{*value}).toJson(QJsonDocument::Compact));
    } catch (const std::exception& error) {
        return QStringLiteral("ERROR %1: %2").arg(QString::fromLatin1(stability::error_kind(error)),
                                                  QString::fromUtf8(error.what()));
    }
}

// The index is written out as text and parsed again to get from the program's own JSON type to
// Qt's. Elements that are not objects are skipped, and an index without "animations" gives an
// empty list.
std::vector<QJsonObject> Drive::entries() const
{
    std::vector<QJsonObject> out;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(m_port->index().dump()));
    for (const QJsonValue& value : document.object().value(QStringLiteral("animations")).toArray()) {
        if (value.isObject()) {
            out.push_back(value.toObject());
        }
    }
    return out;
}

int Drive::finish()
{
    say();
    say(QStringLiteral("finished %1").arg(now_text()));
    say(m_faults.isEmpty() ? QStringLiteral("RESULT PASS") : QStringLiteral("RESULT FAIL"));
    if (!m_faults.isEmpty()) {
        say();
        for (const QString& fault : m_faults) {
            say(QStringLiteral(" - ") + fault);
        }
    }
    return m_faults.isEmpty() ? 0 : 1;
}

void Drive::to_animations()
{
    // An unattended drive must not stop at a message box (a build without
    // the screen answers the tile with one).
    notifier::set_sink([](const notifier::Message&) {});
    m_window->show_animations();
    notifier::set_sink({});
}

// Only switches that differ are set, and only those noted in m_reading_before; while that map is
// empty nothing is touched. It can therefore be called more than once in a run.
void Drive::restore_reading()
{
    // Every switch back as the reader had it, on or off.
    if (!m_port) {
        return;
    }
    const QMap<QString, bool> now = m_port->reading_state();
    for (auto it = m_reading_before.cbegin(); it != m_reading_before.cend(); ++it) {
        if (now.value(it.key()) != it.value()) {
            m_port->set_reading(it.key(), it.value());
        }
    }
}

// ---------------------------------------------------------------------------
// The run

int Drive::run()
{
    // One drive at a time: two at once would each note the other's reading
    // switches as the reader's own and put them back so.
    const QString lock_path = drive_lock_path();
    // QLockFile does not create missing folders, so without this a first run with no settings
    // folder yet would fail to lock.
    QDir().mkpath(QFileInfo(lock_path).absolutePath());
    QLockFile lock(lock_path);
    lock.setStaleLockTime(0);  // a lock is stale only when its drive has gone
    QString unwritable;
    // Waits up to a minute for another drive to end. The lock is a local object, so it is held
    // until run returns, by whichever path.
    if (!lock.tryLock(60000)) {
        if (lock.error() == QLockFile::LockFailedError) {
            say(QStringLiteral("# Drive of the built Ostrel Edition with Animations"));
            say();
            fail(QStringLiteral("another QA drive is running"));
            return finish();
        }
        // No other drive holds it: the folder cannot take the lock file, nor
        // the reading switches, so the phases that switch them cannot run.
        unwritable = QStringLiteral("the settings folder cannot be written (%1): %2")
                         .arg(QFileInfo(lock_path).absolutePath(), lock_error_text(lock_path, lock.error()));
    }
    // Taken before the application and the window are made, so that what their start-up leaves on
    // disk counts as new in the comparison at the end.
    std::vector<std::pair<WatchedFolder, QSet<QString>>> folders;
    for (const WatchedFolder& folder : watched_folders()) {
        folders.emplace_back(folder, snapshot(folder.path, folder.depth));
    }

    say(QStringLiteral("# Drive of the built Ostrel Edition with Animations"));
    say();
    say(QStringLiteral("started %1").arg(now_text()));
    say(QStringLiteral("frozen %1").arg(py_bool(frozen())));
    say(QStringLiteral("executable %1").arg(program_file()));
    say();
    // The fault is recorded but the run goes on: the phases that need no settings folder still
    // report, and the result is FAIL.
    if (!unwritable.isEmpty()) {
        fail(unwritable);
    }

    if (m_hooks.build_application) {
        m_hooks.build_application();
    }
    say(QStringLiteral("edition %1").arg(edition_id()));
    say(QStringLiteral("title %1").arg(window_title()));
    say(QStringLiteral("phase %1").arg(m_phase));
    say(QStringLiteral("platform %1").arg(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))));
    if (frozen() && edition_id() != QLatin1String("ostrel_animations")) {
        fail(QStringLiteral("this is not the Ostrel Edition with Animations"));
    }

    m_window = std::make_unique<GuidedStepsWindow>();
    m_window->resize(1560, 1000);
    m_window->show();
    pump(300);
    m_rss_start = rss_mb();
    say(QStringLiteral("rss at start %1 MB").arg(mb(m_rss_start)));
    say();

    // False means that there is no port, and the steps below use m_port without testing it. The
    // section has already written its own RESULT FAIL, so finish is not called.
    if (!animations_section()) {
        m_window->close();
        return 1;
    }
    tree_labels();
    if (want(QStringLiteral("shots")) && m_shots) {
        screenshots();
    }
    // The view is reset before the switches are restored, so that the reader's settings have the
    // last word over anything the reset does to them.
    if (!want(QStringLiteral("reading"))) {
        m_port->reset_view();
        restore_reading();
    } else if (!unwritable.isEmpty()) {
        section(QStringLiteral("Reading support"));
        say(QStringLiteral("not run: the settings folder cannot be written"));
        m_port->reset_view();
    } else {
        reading_section();
    }

    // Taken before the solver is shown, so that solver_section receives the state as the earlier
    // steps left it.
    const Working before = m_window->working;
    m_window->show_solver();
    pump(200);
    if (want(QStringLiteral("solver"))) {
        solver_section(before);
    }
    to_animations();
    pump(200);
    if (want(QStringLiteral("robust"))) {
        robustness_section();
    }
    offline_section();

    // Done again here because the sections since the first restore may have changed the switches.
    restore_reading();
    for (const auto& [folder, at_start] : folders) {
        // The same depth as at the start is needed, or nested names would look new. Each new entry
        // is listed, but only those forbidden_entries picks out are faults, since other programs
        // write to these folders too.
        const QSet<QString> now = snapshot(folder.path, folder.depth);
        QStringList added;
        for (const QString& name : now) {
            if (!at_start.contains(name)) {
                added << name;
            }
        }
        // A QSet has no fixed order; sorting makes the report line the same for the same entries.
        std::sort(added.begin(), added.end());
        const QString& name = folder.name;
        say(QStringLiteral("%1 new entries this session: %2")
                .arg(name, added.isEmpty() ? QStringLiteral("none") : added.join(QStringLiteral(", "))));
        const QStringList forbidden = forbidden_entries(added);
        if (!forbidden.isEmpty()) {
            fail(QStringLiteral("%1 gained %2").arg(name, forbidden.join(QStringLiteral(", "))));
        }
    }
    m_window->close();
    return finish();
}

}  // namespace detail

int drive(const QString& report_path, const std::optional<QString>& shots_dir, const QString& phase,
          const DriveHooks& hooks)
{
    detail::Drive run(report_path, shots_dir, phase, hooks);
    return run.run();
}

}  // namespace app::checks
