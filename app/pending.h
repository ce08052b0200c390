#pragma once
// Start-up's calls into units that are built later: the self-test and the QA
// drive. Until a unit lands, its stand-in here says so and the run fails with
// exit code 1; the unit that brings the real thing replaces its stand-in.

#include <QString>

#include <optional>

namespace app {

/// The --selftest run: checks the built program, writes its report at
/// `path`; 0 when every check passed, else 1.
int selftest(const QString& path);

/// The --drive-animations run in `phase`; 0 when nothing failed, else 1.
int drive(const QString& report_path, const std::optional<QString>& shots_dir, const QString& phase = "all");

}  // namespace app
