/*
 * Works out which edition the build is and hands out its wording. Two preprocessor flags settle
 * whether the Animations tab exists, while the theory answer is fixed at false. The public
 * functions at the end pass these answers to the functions in detail, which work from their two
 * booleans alone and keep no state, so any combination can be tried without another build. Where
 * both the animations and theory flags are true, the theory wording wins.
 */
#include "app/edition/edition.h"

namespace app {

bool animations_available()
{
    // A build-time answer, found once: the web engine's widgets alone are no
    // Animations tab; the screen itself must be in the build too.
#ifdef CORVALEN_HAVE_WEBENGINE
    constexpr bool web_engine = true;
#else
    constexpr bool web_engine = false;
#endif
#ifdef CORVALEN_HAVE_ANIMATIONS
    constexpr bool screen = true;
#else
    constexpr bool screen = false;
#endif
    // Both operands are compile-time constants, so the answer cannot change while the program
    // runs; with the web engine defined but no screen, true && false gives false.
    static const bool available = detail::animations_for(web_engine, screen);
    return available;
}

bool theory_available() { return false; }

namespace {

// Adjacent literals join into one string, so a piece that ends mid-sentence needs its trailing
// space, and two newlines part the paragraphs. The table count, 35, stands in the next text too
// and has to change in both.
const char* const PLAIN_STATEMENT =
    "Corvalen works entirely on your own computer. No data is collected: nothing about you, your ship data, "
    "your calculations or the questions you open is recorded or sent anywhere.\n\n"
    "The program makes no network connection of any kind, and it holds no code that could make one. Ship data, "
    "calculations and any question paper you open stay on this computer.\n\n"
    "The 35 data tables are read from the program's own data folder, and every worked answer is computed "
    "offline by the program's own engine.";

const char* const ANIMATIONS_STATEMENT =
    "Corvalen works entirely on your own computer. No data is collected: nothing about you, your ship data, "
    "your calculations or the questions you open is recorded or sent anywhere.\n\n"
    "The program makes no network connection. Ship data, calculations and any question paper you open stay "
    "on this computer.\n\n"
    "The 35 data tables are read from the program's own data folder, and every worked answer is computed "
    "offline by the program's own engine.\n\n"
    "The Animations tab plays the laboratories of the companion Halvane e-books in a built-in browser engine "
    "that is walled off: every request for anything outside the program's own shipped files is blocked before "
    "it leaves the computer, and the engine keeps no history, cache or cookies.";

const char* const THEORY_STATEMENT =
    "Numerical problems are solved on your own computer, and nothing about them is sent anywhere. No data is "
    "collected.\n\n"
    "The Theory feature is the one exception: when you ask a theory question, that question alone is sent to "
    "an outside answering service and its answer comes back. Nothing else goes with it: no ship data, no "
    "working, no uploaded file and nothing that identifies you.\n\n"
    "The feature stays off until you supply a service key of your own; without one the program makes no "
    "network connection at all.\n\n"
    "Every numerical answer is computed on this computer by the program's own engine, and an answer written "
    "by the service is always labelled as such on screen.";

}  // namespace

namespace detail {

bool animations_for(bool web_engine, bool screen) { return web_engine && screen; }

QString edition_id_for(bool animations, bool theory)
{
    // Tested first, so (true, true) gives vantry and the animations flag counts only without
    // theory.
    if (theory) {
        return QStringLiteral("vantry");
    }
    return animations ? QStringLiteral("ostrel_animations") : QStringLiteral("ostrel");
}

QString edition_name_for(bool animations, bool theory_flag)
{
    if (theory_flag) {
        return QStringLiteral("Vantry Edition");
    }
    return animations ? QStringLiteral("Ostrel Edition with Animations") : QStringLiteral("Ostrel Edition");
}

QString window_title_for(bool animations, bool theory)
{
    QString title = QString::fromLatin1(APP_TITLE);
    // The suffix brings its own leading space. Only (true, false) reaches it; the plain build and
    // a theory build both keep the bare program name.
    if (animations && !theory) {
        title += QStringLiteral(" Ostrel Edition with Animations");
    }
    return title;
}

QString statement_for(bool animations, bool theory_flag)
{
    if (theory_flag) {
        return QString::fromUtf8(THEORY_STATEMENT);
    }
    return QString::fromUtf8(animations ? ANIMATIONS_STATEMENT : PLAIN_STATEMENT);
}

QString short_for(bool animations, bool theory_flag)
{
    if (theory_flag) {
        return QStringLiteral("No data collected. Works offline, except when you ask a theory question.");
    }
    return animations ? QStringLiteral("No data collected. No network access; the animation viewer is walled off.")
                      : QStringLiteral("No data collected. No network access.");
}

}  // namespace detail

// The identifier and the title take both answers from the probes, whereas the name and the two
// statements take theory from the caller. With the theory probe at false, edition_id() gives one
// of the two ostrel identifiers, yet edition_name() without an argument gives Vantry Edition
// through its default of true.
QString edition_id() { return detail::edition_id_for(animations_available(), theory_available()); }
QString edition_name(bool theory) { return detail::edition_name_for(animations_available(), theory); }
QString window_title() { return detail::window_title_for(animations_available(), theory_available()); }
QString statement(bool theory) { return detail::statement_for(animations_available(), theory); }
QString short_statement(bool theory) { return detail::short_for(animations_available(), theory); }

}  // namespace app
