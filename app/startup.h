#pragma once
// Start-up: the command line and its dispatch (self-test, QA drive, a PDF of
// the worked example, a screenshot, or the interactive window), the
// application object, the crash log, and `say`, the one print routine.
//
//   corvalen --pdf out.pdf             wrote out.pdf (48211 bytes)       exit 0
//   corvalen --shot out.png --size 1280x800                              exit 0 or 1
//   corvalen --step x                  usage and error on stderr         exit 2

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <stdexcept>
#include <optional>
#include <utility>

class QApplication;

namespace app {

/// Makes the embedded web engine resolve no host name at all.
inline constexpr char RESOLVER_SWITCH[] = "--host-resolver-rules=\"MAP * ~NOTFOUND\"";

/// The flags variable with the resolver switch added, and whether it changed:
/// unset or empty gives the switch alone; a value already holding a
/// host-resolver rule is left as it is.
std::pair<QByteArray, bool> apply_resolver_switch(const QByteArray& flags);
/// The entry's first step: applies the switch to QTWEBENGINE_CHROMIUM_FLAGS.
/// Must run before anything of the web engine loads.
void put_resolver_switch();

/// The program: parses `argv` and dispatches; returns the exit code.
int main(int argc, char** argv);

/// What the command line asked for.
struct Options {
    std::optional<QString> selftest;
    QStringList drive;  // report, then the optional screenshot folder
    QString drive_phase = QStringLiteral("all");
    std::optional<QString> shot;
    int step = 7;
    QString size = QStringLiteral("1600x1000");
    std::optional<QString> pdf;
    bool report = false;
};

/// The parser's verdict: options, or the text to print and the exit code
/// (0 for help, 2 for a refused command line).
struct ParsedCommandLine {
    std::optional<Options> options;
    QString output;
    int exit_code = 0;
};

/// Parses the arguments after the program name.
ParsedCommandLine parse_command_line(const QStringList& arguments);

/// "WIDTHxHEIGHT" as two whole numbers, or nothing when malformed.
std::optional<std::pair<int, int>> parse_size(const QString& text);

/// What start-up says when no display can be reached for a window.
inline constexpr char NO_DISPLAY[] = "No display was found; --pdf and --shot work without one.";

/// Raised before the application object is made when the window system it
/// would use has no display: Qt would otherwise abort the process.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The application object, made once and dressed: crash handler, fonts,
/// names, icon and style sheet. Reuses an application that already exists.
QApplication& build_application();

/// Renders the window at `step` off screen into a PNG; (saved, path).
std::pair<bool, QString> capture(const QString& path, int step = 7, int width = 1600, int height = 1000);

/// "crash.log" in "Corvalen" under LOCALAPPDATA, or under the home folder
/// when that is unset or empty.
QString crash_log_path();
/// Puts the crash handler in place for errors nothing else catches.
void install_crash_log();
/// One block of the crash log: a line feed, "===== time =====", the trace.
QString crash_block(const QDateTime& when, const QString& trace);
/// Appends a block to the crash log; the log's path, or nothing when it could
/// not be written.
std::optional<QString> write_crash_log(const QString& trace, const QDateTime& when = QDateTime::currentDateTime());
/// The crash box's text; the message is cut to 400 characters.
QString crash_box_text(const std::optional<QString>& log_path, const QString& message);
/// The error's kind, message and where it happened, as the log records it.
QString crash_trace(const std::exception& error, const QString& context);
/// Records an error nothing else caught: the log, `say`, and the box in an
/// interactive run on a real display.
void report_crash(const std::exception* error, const QString& context);

/// Prints one line on standard output when the process has one; never fails.
void say(const QString& text);

}  // namespace app
