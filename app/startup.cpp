/*
 * Turns the command line into one run of the program and an exit code. The parser yields either
 * options or a text with its exit code, and dispatch then picks a self-check, a drive, a PDF, a
 * screenshot or the interactive window. These share one application object, made on first demand
 * and handed back on later calls, so whatever Qt reads at its construction, such as the platform
 * variable, has to be set before that. Errors are caught at three depths: around event delivery,
 * around dispatch, and in the terminate handler, and all three lead to the same crash log.
 */
#include "app/startup.h"

#include "app/content/registry.h"
#include "app/checks/drive.h"
#include "app/checks/selftest.h"
#include "app/questions/catalogue.h"
#include "app/questions/reader.h"
#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/wall.h"
#endif
#include "app/window/window.h"
#include "app/script/script.h"
#include "app/kit/theme.h"
#include "app/working/working.h"

#include "stability/errors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#ifdef CORVALEN_HAVE_XCB
#include <xcb/xcb.h>
#endif

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace app {

namespace {

// Characters of the error's message shown in the crash box, so a long one cannot outgrow the
// screen; the log gets the message uncut.
constexpr int CRASH_MESSAGE_LIMIT = 400;

const char* const DESCRIPTION = "The guided-steps window of the Corvalen.";
// The values --drive-phase accepts, compared whole and case-sensitively. The usage, help and
// refusal texts spell the same list by hand, so a new phase has to be added there as well.
const QStringList PHASES = {"all", "animations", "reading", "solver", "robust", "shots"};

// Set by main: whether this run is the interactive window, where a crash box
// has someone to read it.
bool g_interactive = false;

// The process's own arguments, kept for the application object.
int g_argc = 1;
// A writable array rather than a string literal, because argv is made of plain char pointers.
char g_program[] = "corvalen";
// Ends in a null pointer as a real argv does, and serves when the application object is built
// without main having stored the process's arguments.
char* g_default_argv[] = {g_program, nullptr};
char** g_argv = g_default_argv;

// Passes every event on, and turns an exception thrown out of a handler into
// a crash record instead of an abort; the window keeps running.
class CorvalenApplication final : public QApplication {
public:
    // QApplication keeps the reference to argc and the argv pointer for as long as it lives, so
    // both must outlast it. That is why build_application passes the globals and not locals.
    CorvalenApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Exceptions must not travel through Qt's event loop, so this is the last point where one
        // can be stopped with the loop intact. Types not derived from std::exception pass through
        // and end in last_resort.
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            report_crash(&error, QStringLiteral("while handling an event"));
        }
        // Reached only after a caught exception: the event counts as not handled.
        return false;
    }
};

QString usage()
{
    return QStringLiteral(
        "usage: corvalen [-h] [--selftest FILE] [--drive-animations FILE [SHOTS ...]]\n"
        "                [--drive-phase {all,animations,reading,solver,robust,shots}]\n"
        "                [--shot PNG] [--step N] [--size WxH] [--pdf PATH] [--report]");
}

QString help()
{
    return usage() + QStringLiteral(
                         "\n\n%1\n\n"
                         "options:\n"
                         "  -h, --help            show this help message and exit\n"
                         "  --selftest FILE       check the bundled data, the engine and the fonts, write the\n"
                         "                        result to FILE and exit. Works in a packaged build, which\n"
                         "                        has no console.\n"
                         "  --drive-animations FILE [SHOTS ...]\n"
                         "                        QA: drive every animation and the solver from inside the\n"
                         "                        built app, write a report to FILE (and screenshots to a\n"
                         "                        second, optional folder) and exit\n"
                         "  --drive-phase {all,animations,reading,solver,robust,shots}\n"
                         "                        QA: which part of the drive to run\n"
                         "  --shot PNG            render off screen to this PNG and exit\n"
                         "  --step N              which stage to show (1 to 10)\n"
                         "  --size WxH            window size for --shot, as WIDTHxHEIGHT\n"
                         "  --pdf PATH            write the examination script here and exit\n"
                         "  --report              print what happened when the fonts loaded")
                         .arg(QString::fromLatin1(DESCRIPTION));
}

// No options plus exit code 2 is what tells main to print this text to stderr; help uses the same
// struct with code 0 and goes to stdout.
ParsedCommandLine refused(const QString& message)
{
    return {std::nullopt, usage() + QStringLiteral("\ncorvalen: error: ") + message, 2};
}

// An argument the parser takes for an option rather than a value: a leading
// dash that does not start a negative number.
bool looks_like_option(const QString& argument)
{
    // Matches whole numbers and decimals: "-5", "-.5" and "-1.25" are values, so "--step -5"
    // reaches the number parser, while "-5x" counts as an option. A lone "-" is a value too,
    // through the size test below.
    static const QRegularExpression negative(QStringLiteral(R"(^-\d+$|^-\d*\.\d+$)"));
    return argument.startsWith(QLatin1Char('-')) && argument.size() > 1 && !negative.match(argument).hasMatch();
}

// Names the error's type for the crash record. An empty result means "no name", and crash_trace
// then leaves out the "kind: " part. The tests run from the most particular type to the general
// fallback.
QString kind_of(const std::exception& error)
{
    // A worked example that does not solve is told in its own sentence.
    if (dynamic_cast<const ExampleFailure*>(&error) != nullptr) {
        return {};
    }
    if (dynamic_cast<const stability::EngineError*>(&error) != nullptr) {
        return QString::fromLatin1(stability::error_kind(error));
    }
    int status = 0;
    const char* mangled = typeid(error).name();
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. With GCC's
    // naming, "St13runtime_error" becomes "std::runtime_error"; if demangling fails, the raw name
    // is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

bool on_real_display()
{
    // The cast gives null both for no application object and for one without a GUI; in either case
    // a message box could not be shown.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    // The prefix test takes in "minimal" and its variants such as "minimalegl", which show nothing
    // to a user either.
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && !platform.startsWith(QLatin1String("minimal"));
}

void last_resort()
{
    // An exception that escaped everything else, or a terminate of another
    // cause: record it and end with the failure code.
    try {
        // Null when terminate was called with no exception in flight. Otherwise the exception is
        // thrown again here just so that the handlers below can recover its type and message.
        if (const std::exception_ptr current = std::current_exception()) {
            std::rethrow_exception(current);
        }
        report_crash(nullptr, QStringLiteral("at termination"));
    } catch (const std::exception& error) {
        report_crash(&error, QStringLiteral("at termination"));
    } catch (...) {
        // The one catch of any type: what reaches here escaped every other
        // handler, and is recorded whatever it is rather than thrown again.
        report_crash(nullptr, QStringLiteral("at termination"));
    }
    // A terminate handler must not return. _Exit skips destructors, atexit handlers and stream
    // flushing, which is why write_crash_log and say flush what they write themselves.
    std::_Exit(1);
}

// Whether the X server that DISPLAY names answers.
bool x_display_answers()
{
    const QByteArray name = qgetenv("DISPLAY");
    if (name.trimmed().isEmpty()) {
        return false;
    }
#ifdef CORVALEN_HAVE_XCB
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    // xcb_connect returns a connection object even when it could not connect, so the error state
    // has to be asked for. Such an object still needs xcb_disconnect to free it.
    const bool answered = connection != nullptr && xcb_connection_has_error(connection) == 0;
    if (connection != nullptr) {
        xcb_disconnect(connection);
    }
    return answered;
#else
    return true;  // cannot ask without the X client library; DISPLAY is set
#endif
}

// Whether the Wayland compositor's socket is there.
bool wayland_display_found()
{
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        name = QStringLiteral("wayland-0");
    }
    // An absolute name is the socket's own path; any other is looked up in XDG_RUNTIME_DIR. With
    // that set to /run/user/1000 and no WAYLAND_DISPLAY, the path tested is
    // /run/user/1000/wayland-0.
    if (QDir::isAbsolutePath(name)) {
        return QFileInfo::exists(name);
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(name));
}

// The window-system platforms the application object will try, in order:
// QT_QPA_PLATFORM's list when set, else the default (X11, after Wayland in
// a Wayland session). Each name without its options.
QStringList chosen_platforms()
{
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM").trimmed();
    QStringList listed;
    if (!asked.isEmpty()) {
        listed = asked.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    } else if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) {
        listed = {QStringLiteral("wayland"), QStringLiteral("xcb")};
    } else {
        listed = {QStringLiteral("xcb")};
    }
    QStringList names;
    for (const QString& entry : listed) {
        // Drops options after the first colon and evens out the case, so "Wayland;xcb:opt=1" gives
        // "wayland" and "xcb", the spellings display_found compares with.
        names << entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    }
    return names;
}

// Whether one of the chosen platforms can start: one that needs no display
// (offscreen, say) always can; X11 and Wayland need theirs to be there.
// Without one, making the application object would abort the process.
bool display_found()
{
    // One platform that can start is enough, since Qt tries them in turn. With "wayland" and "xcb"
    // listed, a missing Wayland socket still leaves the X server to be asked.
    for (const QString& name : chosen_platforms()) {
        if (name == QLatin1String("xcb")) {
            if (x_display_answers()) {
                return true;
            }
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (wayland_display_found()) {
                return true;
            }
        } else {
            return true;
        }
    }
    return false;
}

// The PDF and the screenshot are drawn off screen; they must run on a
// machine without a display, so the platform defaults to offscreen there.
void prefer_offscreen()
{
    // Qt reads the variable while the application object is being made, so a later change would do
    // nothing. A platform the user has chosen is kept. Once "offscreen" is set, display_found
    // accepts it without looking for a display.
    if (QCoreApplication::instance() == nullptr && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

int run_pdf(const QString& path)
{
    prefer_offscreen();
    build_application();
    Working working = solve_example();
    // The worked example's words, as the window's question bar shows them.
    if (const auto source = example_source(working.problem_id())) {
        // The script takes its question paragraph and its answer rows from the Working, so both
        // are filled in before export_pdf. If the example has no source or no catalogue entry, the
        // export goes ahead without them.
        if (const stability::Json* entry = catalogue::by_id(source->first)) {
            working.set_question_words(catalogue::question_text(*entry));
            working.set_asked(catalogue::asked(*entry));
        }
    }
    const QString written = export_pdf(working, path);
    // export_pdf throws when it fails, so this line is reached only with the finished file in
    // place.
    say(QStringLiteral("wrote %1 (%2 bytes)").arg(written).arg(QFileInfo(written).size()));
    return 0;
}

int run_shot(const Options& options)
{
    // Checked before anything is built, so a malformed size is told without starting the
    // application. The exception goes to main, which records it and returns 1, not the parser's 2.
    const auto size = parse_size(options.size);
    if (!size) {
        throw std::invalid_argument("--size must be two whole numbers joined by x, such as 1600x1000, not '" +
                                    options.size.toStdString() + "'");
    }
    prefer_offscreen();
    const auto [saved, path] = capture(*options.shot, options.step, size->first, size->second);
    if (options.report) {
        for (const QString& line : font_report()) {
            say(line);
        }
    }
    say(saved ? QStringLiteral("saved %1").arg(path) : QStringLiteral("FAILED to save %1").arg(path));
    return saved ? 0 : 1;
}

int run_interactive(const Options& options)
{
    // No offscreen default here: a window nobody can see is no use, so a missing display ends in
    // NoDisplayError, which main turns into a sentence and code 1.
    QApplication& application = build_application();
    if (options.report) {
        for (const QString& line : font_report()) {
            say(line);
        }
    }
    std::optional<GuidedWindow> window = make_guided_window();
    if (!window) {
        say(QStringLiteral("The guided-steps window is not built into this copy yet."));
        return 1;
    }
    // The stage is chosen before the window is shown, so the first thing painted is already the
    // one asked for.
    window->go_to(options.step);
    window->widget->show();
    return application.exec();
}

int dispatch(const Options& options)
{
    // The order of these tests is the precedence when several modes are given: self-check, drive,
    // PDF, screenshot. With both --pdf and --shot, only the PDF is written.
    if (options.selftest) {
        // The checks receive a function that builds the application rather than a finished one, so
        // its construction happens inside the check.
        return checks::selftest(*options.selftest, {[] { build_application(); }, {}});
    }
    if (!options.drive.isEmpty()) {
        const std::optional<QString> shots =
            options.drive.size() > 1 ? std::optional<QString>(options.drive[1]) : std::nullopt;
        return checks::drive(options.drive.front(), shots, options.drive_phase, {[] { build_application(); }});
    }
    if (options.pdf) {
        return run_pdf(*options.pdf);
    }
    if (options.shot) {
        return run_shot(options);
    }
    // Set only on this path, so a crash in the other modes never opens a box that would wait for a
    // click.
    g_interactive = true;
    return run_interactive(options);
}

}  // namespace

// ---------------------------------------------------------------------------
// The entry's flag rule

std::pair<QByteArray, bool> apply_resolver_switch(const QByteArray& flags)
{
    // Rules already present are left as they stand, and false tells put_resolver_switch not to
    // touch the environment.
    if (flags.contains("host-resolver-rules")) {
        return {flags, false};
    }
    // The trim removes the joining blank when the flags were empty; flags already there stay in
    // front of the switch.
    return {(flags + ' ' + RESOLVER_SWITCH).trimmed(), true};
}

void put_resolver_switch()
{
    const auto [flags, changed] = apply_resolver_switch(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (changed) {
        // qputenv goes through the C runtime's own environment on Windows too.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

// ---------------------------------------------------------------------------
// Command line

ParsedCommandLine parse_command_line(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString argument = arguments[i];
        std::optional<QString> attached;
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('='))) {
            // Cuts at the first "=" only, so "--pdf=a=b.pdf" gives the value "a=b.pdf" and the
            // option "--pdf". The value has to be taken first, because the next line overwrites
            // the text it comes from.
            attached = argument.section(QLatin1Char('='), 1);
            argument = argument.section(QLatin1Char('='), 0, 0);
        }
        // The one value of an option, attached ("--pdf=out.pdf") or next.
        const auto value = [&]() -> std::optional<QString> {
            if (attached) {
                return attached;
            }
            // Taking the next word also moves the loop's index past it, so it is not read again as
            // an option. A value that looks like an option, say "-x.pdf", can be given only in the
            // attached form.
            if (i + 1 < arguments.size() && !looks_like_option(arguments[i + 1])) {
                return arguments[++i];
            }
            return std::nullopt;
        };
        const auto missing = [&](const char* name) {
            return refused(QStringLiteral("argument %1: expected one argument").arg(QLatin1String(name)));
        };

        // "--help=x" fails the second condition and falls through to the unrecognized arguments;
        // --report behaves the same way.
        if ((argument == QLatin1String("-h") || argument == QLatin1String("--help")) && !attached) {
            return {std::nullopt, help(), 0};
        } else if (argument == QLatin1String("--selftest")) {
            options.selftest = value();
            if (!options.selftest) {
                return missing("--selftest");
            }
        } else if (argument == QLatin1String("--drive-animations")) {
            QStringList values;
            if (attached) {
                values << *attached;
            }
            // Takes every following word up to the next option, whether or not a value was
            // attached, so "--drive-animations=r.txt shots" gives both the report and the folder.
            while (i + 1 < arguments.size() && !looks_like_option(arguments[i + 1])) {
                values << arguments[++i];
            }
            if (values.isEmpty()) {
                return refused(QStringLiteral("argument --drive-animations: expected at least one argument"));
            }
            options.drive = values.mid(0, 2);  // values after the second are ignored
        } else if (argument == QLatin1String("--drive-phase")) {
            const auto phase = value();
            if (!phase) {
                return missing("--drive-phase");
            }
            if (!PHASES.contains(*phase)) {
                return refused(QStringLiteral("argument --drive-phase: invalid choice: '%1' (choose from %2)")
                                   .arg(*phase, QStringLiteral("'all', 'animations', 'reading', 'solver', 'robust', "
                                                               "'shots'")));
            }
            options.drive_phase = *phase;
        } else if (argument == QLatin1String("--shot")) {
            options.shot = value();
            if (!options.shot) {
                return missing("--shot");
            }
        } else if (argument == QLatin1String("--step")) {
            const auto step = value();
            if (!step) {
                return missing("--step");
            }
            bool ok = false;
            options.step = step->trimmed().toInt(&ok);
            if (!ok) {
                return refused(QStringLiteral("argument --step: invalid int value: '%1'").arg(*step));
            }
        } else if (argument == QLatin1String("--size")) {
            const auto size = value();
            if (!size) {
                return missing("--size");
            }
            options.size = *size;
        } else if (argument == QLatin1String("--pdf")) {
            options.pdf = value();
            if (!options.pdf) {
                return missing("--pdf");
            }
        } else if (argument == QLatin1String("--report") && !attached) {
            options.report = true;
        } else {
            // Quotes the original words from the first unknown one to the end, including any
            // "=value" part, because it reads the list and not the shortened argument.
            return refused(QStringLiteral("unrecognized arguments: %1").arg(arguments.mid(i).join(QLatin1Char(' '))));
        }
    }
    return {options, QString(), 0};
}

// Splits at the first lower-case "x": "1600x1000" has it at index 4, giving "1600" and "1000".
// Blanks round the numbers are allowed. "800x600x2" leaves "600x2" on the right, which is no
// number, so nothing is returned.
std::optional<std::pair<int, int>> parse_size(const QString& text)
{
    const qsizetype x = text.indexOf(QLatin1Char('x'));
    if (x < 0) {
        return std::nullopt;
    }
    bool ok_width = false;
    bool ok_height = false;
    const int width = text.left(x).trimmed().toInt(&ok_width);
    const int height = text.mid(x + 1).trimmed().toInt(&ok_height);
    if (!ok_width || !ok_height) {
        return std::nullopt;
    }
    return std::make_pair(width, height);
}

// ---------------------------------------------------------------------------
// The application

QApplication& build_application()
{
    // First, so that a failure in the rest of the construction is already recorded. Calling it
    // again after main has done so changes nothing.
    install_crash_log();
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    if (!display_found()) {
        throw NoDisplayError(NO_DISPLAY);
    }
#ifdef CORVALEN_HAVE_ANIMATIONS
    if (animations_available()) {
        // This and the attribute below belong before the application object: Qt honours
        // AA_ShareOpenGLContexts only if it is set before construction.
        wall_off_chromium();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
#endif
    // Never deleted: it lives until the process ends, and later calls find it through
    // QCoreApplication::instance().
    auto* application = new CorvalenApplication(g_argc, g_argv);
    // Qt's font database needs the application object, so this cannot move up; it also precedes
    // the first choice of a font on the next line.
    load_fonts();
    QApplication::setFont(sans(14));
    QApplication::setApplicationName(QString::fromLatin1(APP_TITLE));
    QApplication::setApplicationDisplayName(window_title());
    if (QFileInfo::exists(icon_path())) {
        QApplication::setWindowIcon(QIcon(icon_path()));
    }
    application->setStyleSheet(app_stylesheet());
    return *application;
}

std::pair<bool, QString> capture(const QString& path, int step, int width, int height)
{
    build_application();
    std::optional<GuidedWindow> window = make_guided_window();
    if (!window) {
        throw std::runtime_error("the guided-steps window is not built into this copy yet, so there is nothing to "
                                 "capture");
    }
    window->widget->resize(width, height);
    window->widget->show();
    // Delivers the resize and show events, so that go_to works on a window that already has its
    // final size.
    QCoreApplication::processEvents();
    window->go_to(step);
    // Handling one event can post others, such as a new layout and then a repaint, so several
    // passes are made before the picture is taken. The fixed count keeps a running animation from
    // holding the capture up for ever.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    const QFileInfo target(path);
    bool saved = QDir().mkpath(target.absolutePath());
    if (saved) {
        // The format is named outright, so the file is a PNG whatever its extension.
        saved = window->widget->grab().save(path, "PNG");
    }
    window->widget->close();
    return {saved, path};
}

// ---------------------------------------------------------------------------
// Crash log

QString crash_log_path()
{
    // Set by Windows; where it is missing or empty the log goes under the home folder instead.
    const QString base = qEnvironmentVariable("LOCALAPPDATA");
    const QDir root(base.isEmpty() ? QDir::homePath() : base);
    return root.filePath(QStringLiteral("Corvalen/crash.log"));
}

void install_crash_log()
{
    // Both main and build_application call this. The flag keeps the second call from replacing a
    // terminate handler set in between.
    static bool installed = false;
    if (!installed) {
        std::set_terminate(last_resort);
        installed = true;
    }
}

QString crash_block(const QDateTime& when, const QString& trace)
{
    QString text = trace;
    if (!text.endsWith(QLatin1Char('\n'))) {
        text += QLatin1Char('\n');
    }
    return QStringLiteral("\n===== %1 =====\n").arg(when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) + text;
}

// Reports failure by an empty result rather than an exception, since its callers are already
// dealing with an error. Records are appended, so earlier crashes stay in the log.
std::optional<QString> write_crash_log(const QString& trace, const QDateTime& when)
{
    const QString path = crash_log_path();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return std::nullopt;
    }
    const QByteArray bytes = crash_block(when, trace).toUtf8();
    // A short write or a failed flush, as on a full disk, counts as not written, so the crash box
    // does not point to a record that is not whole.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return std::nullopt;
    }
    return path;
}

QString crash_box_text(const std::optional<QString>& log_path, const QString& message)
{
    // Both values go into one arg call, which replaces them in a single pass; a "%2" inside the
    // path or the message is therefore left as text.
    return QStringLiteral("Something went wrong, and the details have been written to:\n\n%1\n\nThe error was:\n%2")
        .arg(log_path.value_or(QStringLiteral("nowhere writable")), message.left(CRASH_MESSAGE_LIMIT));
}

QString crash_trace(const std::exception& error, const QString& context)
{
    const QString kind = kind_of(error);
    if (kind.isEmpty()) {
        return QStringLiteral("Error %1:\n%2").arg(context, QString::fromUtf8(error.what()));
    }
    // A runtime_error "x" caught in main reads "Error while running the program:", then
    // "std::runtime_error: x" on the next line.
    return QStringLiteral("Error %1:\n%2: %3").arg(context, kind, QString::fromUtf8(error.what()));
}

void report_crash(const std::exception* error, const QString& context)
{
    const QString message = error ? QString::fromUtf8(error->what()) : QStringLiteral("an unknown error");
    const QString trace = error ? crash_trace(*error, context)
                                : QStringLiteral("Error %1:\nunknown: %2").arg(context, message);
    // The log comes first, then the output, then the box: the box can fail or stay open for a long
    // time, and by then the record is already on file.
    const std::optional<QString> log = write_crash_log(trace);
    say(trace);
    // Only someone at the interactive window can dismiss a box; every other
    // run ends with its exit code instead of waiting on one.
    if (g_interactive && on_real_display()) {
        try {
            QMessageBox::critical(nullptr, QStringLiteral("Corvalen has hit an error"), crash_box_text(log, message));
        } catch (const std::exception&) {
            // The record is written; a box that cannot be shown is passed by.
        }
    }
}

// ---------------------------------------------------------------------------
// Output and the program

void say(const QString& text)
{
#ifdef Q_OS_UNIX
    static const bool ignore_pipe = [] {
        std::signal(SIGPIPE, SIG_IGN);  // a closed pipe must not end the program
        return true;
    }();
    Q_UNUSED(ignore_pipe);
    // Fails when the descriptor is closed, as it may be for a program started without a terminal;
    // the text is then dropped without a word.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        return;
    }
#endif
    if (stdout == nullptr) {
        return;
    }
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    // Pushes the line out at once, since last_resort leaves through _Exit, which would lose
    // anything still in the buffer.
    std::fflush(stdout);
}

// Inside the namespace this is an ordinary function, not the language's entry point; what it
// returns is the exit code: 0 for success, 1 for a failure, 2 for a refused command line, or the
// code of the mode that ran.
int main(int argc, char** argv)
{
    if (argc > 0 && argv != nullptr) {
        g_argc = argc;
        g_argv = argv;
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // The upload dialog reads a paper in a child run this way, so that no
    // file can stop the program; it is no option for the user.
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--read-paper")) {
        // Has to come before the parser, which would refuse --read-paper as unrecognized.
        return read_paper_child(arguments[1]);
    }
    const ParsedCommandLine parsed = parse_command_line(arguments);
    if (!parsed.options) {
        if (parsed.exit_code == 0) {
            say(parsed.output);
        } else {
            std::fprintf(stderr, "%s\n", parsed.output.toLocal8Bit().constData());
        }
        return parsed.exit_code;
    }
    install_crash_log();
    try {
        return dispatch(*parsed.options);
    } catch (const NoDisplayError& error) {
        // Nothing can be shown: the sentence, the record, and the failure code.
        say(QString::fromUtf8(error.what()));
        // Written straight to the log instead of through report_crash, which would print the whole
        // trace after the plain sentence above.
        write_crash_log(crash_trace(error, QStringLiteral("while starting the program")));
    } catch (const std::exception& error) {
        report_crash(&error, QStringLiteral("while running the program"));
    }
    return 1;
}

}  // namespace app
