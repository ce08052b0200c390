#pragma once
// The examination script: the whole worked answer laid out as a candidate
// sets it out on paper (the question, every stage with its formula,
// substitutions and table readings, the answer, the credit). One HTML
// document serves the script dialog, Print and Export PDF; Copy takes the
// plain-text form. Every figure is a string the Working hands over.

#include <QDate>
#include <QString>

class QWidget;

namespace app {

class Working;

/// "Every working above is produced by ..." (both forms carry it).
inline constexpr char ENGINE_SENTENCE[] =
    "Every working above is produced by the Corvalen's own proprietary engine and audited against its own algorithm.";

/// The script as one HTML document; `printed` is the date on its last line.
QString build_html(const Working& working, const QDate& printed = QDate::currentDate());

/// The plain-text form, for the clipboard (no line feed after the last line).
QString build_text(const Working& working);

/// Renders the script into an A4 portrait PDF at `path`, creating missing
/// folders, and returns the path. Throws stability::FileError when the folder
/// cannot be made or the file cannot be written.
QString export_pdf(const Working& working, const QString& path);

/// Asks for a printer and prints the script; false when the user cancels.
/// Throws when the chosen printer cannot be used.
bool print_script(const Working& working, QWidget* parent = nullptr);

}  // namespace app
