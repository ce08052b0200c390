#pragma once
// The edition this build is: whether it carries the Animations screen or a
// theory module, and the edition's wording (its name, the window title, the
// privacy statement). It stands below the kit and the content, which both ask
// it and know nothing of each other.
//
//   window_title()              "Corvalen Ostrel Edition with Animations"
//   edition_id()                "ostrel_animations"

#include <QString>

namespace app {

/// The program's name.
inline constexpr char APP_TITLE[] = "Corvalen";

/// Whether the build carries the Animations screen with the web engine: both
/// must be there (a web engine linked without the screen is no Animations tab).
bool animations_available();
/// Whether a theory module can be loaded; this system carries none.
bool theory_available();
/// "ostrel_animations", "ostrel" or "vantry".
QString edition_id();
/// With `theory` set (the default) the theory edition's name, "Vantry
/// Edition"; else by the Animations tab. Callers pass theory_available().
QString edition_name(bool theory = true);
/// "Corvalen", plus " Ostrel Edition with Animations" when the build has the
/// Animations tab and no theory module.
QString window_title();
/// The privacy statement, paragraphs separated by an empty line; `theory` as
/// for edition_name.
QString statement(bool theory = true);
/// The one-line form of the statement (`short`, a C++ keyword).
QString short_statement(bool theory = true);

namespace detail {
/// The Animations probe's answer from what the build carries.
bool animations_for(bool web_engine, bool screen);
/// The probes' answers, for the wording tests.
QString edition_id_for(bool animations, bool theory);
QString edition_name_for(bool animations, bool theory_flag);
QString window_title_for(bool animations, bool theory);
QString statement_for(bool animations, bool theory_flag);
QString short_for(bool animations, bool theory_flag);
}  // namespace detail

}  // namespace app
