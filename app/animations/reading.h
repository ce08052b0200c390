#pragma once
// The three reading aids of the chapter pages, for dyslexic and dyscalculic
// readers: Easier reading (a clearer typeface, a cream page, wider spacing,
// shorter lines, larger readouts in figures of equal width), Slower motion
// (every animation at half speed) and Numbers with units (each bare-number
// readout shows its unit, the decimals made consistent within a
// laboratory). Each is a page script the web engine puts into the chapter,
// so the chapters' own files are never edited; the switches live in the
// settings store.
//
//   reading::put("slower_motion", true);   reading::get("slower_motion")  true
//   page->runJavaScript(reading::easier_reading_js(reading::easier_reading_css()));
//
// Every script answers true, except the slower-motion one, which answers
// nothing. Values go into a script only as JSON string literals.

#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace app::reading {

/// The settings store's names.
inline constexpr char ORGANISATION[] = "Pellandine";
inline constexpr char APPLICATION[] = "Corvalen Ostrel Edition with Animations";

/// The switches in the order of their check boxes.
const QStringList& KEYS();
/// Each switch's check-box label and tooltip, by key.
const QMap<QString, QString>& LABELS();
const QMap<QString, QString>& TIPS();

/// Opens the program's settings store (the platform's native format).
std::unique_ptr<QSettings> settings();
/// Whether the switch is on: the value this run put when the store could
/// not keep it, else its stored value under "reading/<key>" read as on when
/// it is true, "true", "True", 1 or "1"; off when absent.
bool get(const QString& key);
/// Stores the switch and writes the store out at once. When the store
/// cannot be written the switch is kept for the rest of the run instead, so
/// the aid still applies.
void put(const QString& key, bool on);
/// Stores every switch off and writes the store out once, kept for the run
/// in the same way when it cannot be written.
void reset();
/// Whether the settings store can be written.
bool saved();
/// The check boxes' tooltip while the store cannot be written.
inline constexpr char NOT_SAVED_TIP[] = "Not saved: the settings file cannot be written";

/// The reading typeface.
inline constexpr char FONT_FAMILY[] = "Atkinson Hyperlegible";

/// One face of the reading typeface: its file in `font_dir`, weight and style.
struct FontFace {
    const char* file;
    int weight;
    const char* style;
};
inline constexpr std::array<FontFace, 3> FONT_FILES = {{
    {"AtkinsonHyperlegible-Regular.ttf", 400, "normal"},
    {"AtkinsonHyperlegible-Bold.ttf", 700, "normal"},
    {"AtkinsonHyperlegible-Italic.ttf", 400, "italic"},
}};

/// The folder "fonts" under the data folder.
QString font_dir();
/// Registers the faces that exist with Qt's font database; the family name
/// of the last face registered, or nothing when none was (the interface then
/// keeps its sans face). Needs the application object.
std::optional<QString> load_qt_font();

/// The Easier reading style sheet: a font-face rule per face, whose source
/// is the face file's URL fully encoded, then the reading rules, each
/// declaration important so that it wins over the chapter's own styles.
QString easier_reading_css();
/// The page script that installs the sheet as the style element
/// "__reading_css", or refreshes its text, and marks the root element
/// data-easier-reading="on".
QString easier_reading_js(const QString& css);
/// Removes the sheet and the root's mark.
const QString& REMOVE_EASIER_READING_JS();
/// Wraps the page's timers and animation frames at half speed; injected
/// before the chapter's own scripts run.
const QString& SLOWER_MOTION_JS();
/// Sets the speed back to 1; the wrapped functions then change nothing.
const QString& NORMAL_SPEED_JS();
/// Shows each readout's unit and keeps it shown as the chapter rewrites it.
const QString& NUMBERS_WITH_UNITS_JS();
/// Gives every readout back its own number.
const QString& NUMBERS_OFF_JS();

/// `text` as a JavaScript string literal (a JSON string, quotes included).
QString js_string(const QString& text);

}  // namespace app::reading
