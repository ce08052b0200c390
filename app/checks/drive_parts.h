/*
 * Keeps the whole state of a drive in one object: the report lines and faults, the window and port
 * being driven, and the counters for loads and memory. The phases are private methods that act on
 * the page through m_port and write their findings through say() and fail(). A finding reaches the
 * report as a line and, when it is bad, also m_faults. Because the phases share one live window,
 * each inherits the page, size and reading switches the one before it left.
 */
#pragma once
// The drive's own parts, shared by the files of its phases: the one Drive
// that runs a QA drive and writes its report, and the report's small words.
// drive.cpp holds the run, the report and the page's questions; each phase
// has a file of its own (drive_animations.cpp, drive_shots.cpp,
// drive_reading.cpp, drive_solver.cpp, drive_robust.cpp, drive_offline.cpp).
// Nothing outside app/checks includes it.

#include "app/checks/animations_port.h"
#include "app/checks/drive.h"
#include "app/window/window.h"

#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace app::checks::detail {

inline QString yes_no(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("NO"); }
// easier_reading() compares a page's boolean with the literal "True" after it has passed through
// here, so the spelling is part of a check and not only of the report.
inline QString py_bool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
inline QString now_text() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
// Rounds to whole megabytes: 412.6 becomes "413".
inline QString mb(double value) { return QString::number(value, 'f', 0); }

class Drive {
public:
    Drive(QString report_path, std::optional<QString> shots, QString phase, DriveHooks hooks)
        : m_path(std::move(report_path)), m_shots(std::move(shots)), m_phase(std::move(phase)), m_hooks(std::move(hooks))
    {
    }

    int run();

private:
    // The report.
    void say(const QString& text = QString())
    {
        // The whole report is rewritten on each call, so the file on disk holds everything said so
        // far even if the drive dies in the next step. If the file cannot be opened, the line
        // stays in m_lines and goes out with the next write that succeeds.
        m_lines << text;
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QByteArray bytes;
            for (const QString& line : m_lines) {
                bytes += line.toUtf8();
                bytes += '\n';
            }
            file.write(bytes);
        }
    }
    // Records the fault and prints its line. Code that has already printed its own FAIL line
    // appends to m_faults directly, which avoids a second line for the same fault.
    void fail(const QString& text)
    {
        m_faults << text;
        say(QStringLiteral("FAIL  ") + text);
    }
    void section(const QString& title)
    {
        say();
        say(QStringLiteral("## ") + title);
        say();
    }
    bool want(const QString& name) const { return wants(m_phase, name); }
    int finish();

    // The page.
    std::optional<QJsonValue> evaluate_json(const QString& script, int limit_ms = 10000);
    QJsonObject probe(const QString& anchor);
    bool changed(const QString& anchor);
    bool poll_changed(const QString& anchor);
    QString run_attempt(const QString& name, const QString& anchor);

    // The index.
    std::vector<QJsonObject> entries() const;
    // A missing or non-numeric chapter reads as 0, and a missing anchor as an empty string.
    static int chapter_of(const QJsonObject& entry) { return entry.value(QStringLiteral("chapter")).toInt(); }
    static QString anchor_of(const QJsonObject& entry) { return entry.value(QStringLiteral("anchor")).toString(); }

    // The sections.
    bool animations_section();
    bool drive_entry(const QJsonObject& entry, int& shown);
    QString drive_panel(const QJsonObject& found, const QString& kind, const QString& anchor, bool& did_change);
    void second_pass(const std::vector<QJsonObject>& all);
    void tree_labels();
    void screenshots();
    void reading_section();
    void easier_reading();
    void numbers_with_units();
    void unit_sweep();
    void slower_motion();
    void solver_section(const Working& before);
    void robustness_section();
    void minimum_window(const std::vector<QJsonObject>& all);
    void keyboard_on_tree(const std::vector<QJsonObject>& all);
    void window_sizes();
    void reopen_and_switch(const std::vector<QJsonObject>& all);
    void offline_section();
    void open_and_close(const QString& label, const std::function<void()>& operation, int close_after = 700);
    void inside(const QString& label);
    void restore_reading();
    void to_animations();

    QString m_path;
    std::optional<QString> m_shots;
    QString m_phase;
    DriveHooks m_hooks;
    QStringList m_lines;
    QStringList m_faults;

    // Members are destroyed in reverse order of declaration, so the port goes before the window.
    // Keep the two in this order.
    std::unique_ptr<GuidedStepsWindow> m_window;
    std::unique_ptr<AnimationsPort> m_port;
    QMap<QString, bool> m_reading_before;
    // Negative means not measured; robustness_section() judges the memory growth only when this is
    // above zero.
    double m_rss_start = -1.0;
    double m_rss_loads = -1.0;
    // Raised by hand beside the load() calls, so a new call needs its own increment. Switches made
    // with show_animation() are not counted.
    int m_loads = 0;
};

}  // namespace app::checks::detail
