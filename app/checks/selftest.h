#pragma once
// The self-test of a built copy: the data folder, the engine's figures, every
// problem type, the catalogue, the fonts, the window walking every type, the
// shipped data, the plans, the drawings, the screens and the Animations
// screen behind its wall. The findings go to a plain report file, one line
// each, rewritten after every section so that a hang shows how far it got:
//
//   start            ok
//   data directory   /opt/corvalen/data
//   tables found     35
//   displacement     21789.0000   ok
//   ...
//   frozen           True
//   RESULT           PASS
//
// The data and the engine are checked before the application object exists.

#include <QString>
#include <QStringList>

#include <functional>

namespace app::checks {

/// What the self-test needs from start-up.
struct SelftestHooks {
    /// Makes the application object (with its fonts and style).
    std::function<void()> build_application;
    /// Seams for the checks' own tests; the program leaves them empty. A type
    /// for which `undrawn` answers true counts as having no drawing; with
    /// `animations_left_out` the Animations unit is taken as not built.
    std::function<bool(const QString& id)> undrawn;
    bool animations_left_out = false;
    /// The sections to run, by name; empty (as the program leaves it) runs
    /// them all. A test that varies one section runs that one alone, and the
    /// verdict is then that section's. The names: "data", "engine", "sweep",
    /// "catalogue", "fonts", "walk", "data scan", "plans", "theory",
    /// "diagrams", "theory route", "guide", "chooser", "animations"; a
    /// section that needs the application builds it first.
    QStringList sections;
};

/// Runs every check and writes the report at `path` (a write that fails is
/// ignored); 0 when every check passed, else 1.
int selftest(const QString& path, const SelftestHooks& hooks);

/// One report line: the label padded with blanks to 16 characters, one
/// blank, the finding.
QString report_line(const QString& label, const QString& finding);

/// The problem ids the checks sweep, sorted: every id the engine solves and
/// every id the interface offers (a type offered without a solver is a
/// fault the sweep must see).
QStringList problem_ids();

/// The running program's own file; empty when it cannot be found.
QString program_file();

/// Whether the program runs as an installed copy, its data beside it.
bool frozen();

}  // namespace app::checks
