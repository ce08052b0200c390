#pragma once
// The QA drive of a built copy: it opens the real main window and drives it
// the way a tester would, then writes a Markdown report, rewritten whole after
// every line so that a run stopped part way still shows what it found.
//
//   corvalen --drive-animations qa.md shots/            every phase
//   corvalen --drive-animations qa.md --drive-phase solver
//
// Sections: every animation loaded and driven, the screenshots, reading
// support, the solver in the same process, robustness, and offline (the
// network wall and what the web engine left on disk). Phases "animations",
// "reading", "solver", "robust" and "shots" run one section each; the
// steps no phase guards (start, tree labels, the trips between the tabs and
// offline) run in every phase.

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace app::checks {

/// What the drive needs from start-up.
struct DriveHooks {
    /// Makes the application object (with its fonts and style).
    std::function<void()> build_application;
};

/// Runs the drive in `phase` ("all", "animations", "reading", "solver",
/// "robust" or "shots"); 0 when no fault was recorded, else 1.
int drive(const QString& report_path, const std::optional<QString>& shots_dir, const QString& phase,
          const DriveHooks& hooks);

/// Whether `phase` runs the section `name`.
bool wants(const QString& phase, const QString& name);

/// The process's working set in MB, or -1.0 where the counters are missing.
double rss_mb();

/// The names directly in `folder`, and with a `depth` of 2 also those one
/// folder further down as "folder/name"; empty when it cannot be listed.
QSet<QString> snapshot(const QString& folder, int depth = 1);

/// The folders whose new entries the drive's disk check reads, each with
/// the name it is reported under and how deep it is looked into: the
/// folders of TEMP, LOCALAPPDATA and APPDATA, and off Windows the user's
/// data folder (XDG_DATA_HOME, else ~/.local/share), where the web engine
/// keeps a profile that is not off the record, two levels deep.
struct WatchedFolder {
    QString name;
    QString path;
    int depth = 1;
};
std::vector<WatchedFolder> watched_folders();

/// The file the drive holds locked for its run, beside the settings file,
/// so that a second drive cannot change the reading switches under it.
QString drive_lock_path();

/// Runs a local event loop for `ms` milliseconds.
void pump(int ms);

/// The unit a readout labelled `label` must carry under the sweep's rules
/// (the first rule whose word stands whole in the lower-cased label
/// decides), the units allowed, or nothing when no rule applies.
std::optional<QStringList> wanted_units(const QString& label);

/// The names among `added` that a walled-off run must not leave behind.
QStringList forbidden_entries(const QStringList& added);

/// A page script of the drive with `element_id` put in as a JSON string:
/// "PROBE", "DRIVE_INPUT", "DRIVE_PLAY", "DRIVE_BUTTON", "DRIVE_SELECT" or
/// "CHANGED".
QString page_script(const QString& name, const QString& element_id);

}  // namespace app::checks
