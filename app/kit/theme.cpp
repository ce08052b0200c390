/*
 * Keeps the current font families in one shared state and builds fonts and style sheet text from
 * it and the palette. load_fonts() finds the bundled files through resource_dir(), registers them
 * and records the family names Qt reports; sans(), serif() and the two stacks read those names at
 * the moment they are called. Fonts and stacks made before load_fonts() therefore keep the earlier
 * family, so it has to run before the screens are built. The style functions only fill colours
 * into templates and hold no state.
 */
#include "app/kit/theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace app {

namespace {

struct FontState {
    QString sans = INITIAL_SANS_FAMILY;
    QString serif = INITIAL_SERIF_FAMILY;
    QStringList report;
};

// Built on first use, so it is ready even for a call made during static initialisation. Returned
// by reference: load_fonts() writes to the same object the getters read.
FontState& font_state()
{
    static FontState state;
    return state;
}

// Sans and Serif files name the current family when they load; an Extra file only adds a weight to
// the font database.
enum class FontRole { Sans, Serif, Extra };

struct FontFile {
    const char* name;
    const char* expected;
    FontRole role;
};

// The regular face of each family carries the naming role, so a bold file that reports a different
// family cannot replace it. The array size is part of the type and must change with the list.
constexpr std::array<FontFile, 5> FONT_FILES = {{
    {"SourceSans3-Regular.ttf", "Source Sans 3", FontRole::Sans},
    {"SourceSans3-SemiBold.ttf", "Source Sans 3", FontRole::Extra},
    {"SourceSans3-Bold.ttf", "Source Sans 3", FontRole::Extra},
    {"SourceSerif4-Regular.ttf", "Source Serif 4", FontRole::Serif},
    {"SourceSerif4-SemiBold.ttf", "Source Serif 4", FontRole::Extra},
}};

// Generic names such as sans-serif have no blank and so stay bare, as they must: in quotes CSS
// would take them for the name of a real family.
QString css_name(const QString& family)
{
    return family.contains(QLatin1Char(' ')) ? QStringLiteral("'%1'").arg(family) : family;
}

// The current family is left out of the fallbacks so that it appears once. With "Georgia" current
// the serif stack is Georgia,'Times New Roman','DejaVu Serif',serif; with "Source Serif 4" it is
// that name in quotes, then all four fallbacks.
template <std::size_t N>
QString family_stack(const QString& current, const std::array<const char*, N>& fallbacks)
{
    QStringList names{css_name(current)};
    for (const char* fallback : fallbacks) {
        if (QString::fromLatin1(fallback) != current) {
            names << css_name(QString::fromLatin1(fallback));
        }
    }
    return names.join(QLatin1Char(','));
}

}  // namespace

QString sans_family() { return font_state().sans; }
QString serif_family() { return font_state().serif; }

QColor qcolor(const char* token) { return QColor(QString::fromLatin1(token)); }
QColor qcolor(const QString& token) { return QColor(token); }

QString resource_dir()
{
    // A packed build carries its resources in `app` beside the executable;
    // a build run from the source tree reads them from the sources.
    if (QCoreApplication::instance() != nullptr) {
        // Qt can tell the executable's folder only once the application object exists, hence the
        // check above. The test is for the fonts folder inside `app`, so an `app` folder without
        // it is passed over.
        const QDir exe(QCoreApplication::applicationDirPath());
        if (QFileInfo(exe.filePath(QStringLiteral("app/fonts"))).isDir()) {
            return exe.filePath(QStringLiteral("app"));
        }
    }
    return QStringLiteral(CORVALEN_APP_SOURCE_DIR);
}

// These paths are worked out anew on each call, so one asked for before the application object
// exists points into the sources even in a packed build.
QString font_dir() { return QDir(resource_dir()).filePath(QStringLiteral("fonts")); }
QString logo_path() { return QDir(resource_dir()).filePath(QStringLiteral("dog_logo.png")); }
QString icon_path() { return QDir(resource_dir()).filePath(QStringLiteral("app_icon.ico")); }

QStringList load_fonts() { return load_fonts(font_dir()); }

QStringList load_fonts(const QString& folder)
{
    FontState& state = font_state();
    // Only the report starts afresh. The families are kept, so a file that fails now leaves the
    // name set by an earlier call.
    state.report.clear();
    const QDir dir(folder);
    for (const FontFile& file : FONT_FILES) {
        const QString name = QString::fromLatin1(file.name);
        const QString path = dir.filePath(name);
        if (!QFileInfo(path).isFile()) {
            state.report << QStringLiteral("%1: missing, falling back").arg(name);
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        // addApplicationFont() returns -1 on failure. Each failure skips just its own file, and
        // the loop goes on to the next.
        if (id < 0) {
            state.report << QStringLiteral("%1: Qt refused it, falling back").arg(name);
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            state.report << QStringLiteral("%1: loaded but named no family").arg(name);
            continue;
        }
        // The name Qt reports is used, not the one in the table, since fonts are looked up by the
        // name the database knows.
        const QString family = families.first();
        if (file.role == FontRole::Sans) {
            state.sans = family;
        } else if (file.role == FontRole::Serif) {
            state.serif = family;
        }
        QString line = QStringLiteral("%1: loaded as \"%2\"").arg(name, family);
        const QString expected = QString::fromLatin1(file.expected);
        // A different name is noted in the report but still used.
        if (family != expected) {
            line += QStringLiteral(" (expected \"%1\")").arg(expected);
        }
        state.report << line;
    }
    return state.report;
}

QStringList font_report() { return font_state().report; }

QString sans_stack() { return family_stack(font_state().sans, SANS_FALLBACKS); }
QString serif_stack() { return family_stack(font_state().serif, SERIF_FALLBACKS); }

QFont sans(int size, QFont::Weight weight, std::optional<double> letter_spacing, bool caps)
{
    Q_UNUSED(caps);  // capitals come from upper-cased text, never from the font
    QFont font(font_state().sans);
    // Pixels rather than points, so the size does not vary with the screen's DPI and agrees with
    // the px sizes in the style sheets.
    font.setPixelSize(size);
    font.setWeight(weight);
    if (letter_spacing && *letter_spacing != 0.0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, *letter_spacing);
    }
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont serif(int size, QFont::Weight weight)
{
    QFont font(font_state().serif);
    font.setPixelSize(size);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont mono(int size, QFont::Weight weight)
{
    QFont font(QStringLiteral("Consolas"));
    // The families are tried in order; the style hint below guides Qt's choice when none of them
    // is installed. This font does not depend on load_fonts().
    font.setFamilies({QStringLiteral("Consolas"), QStringLiteral("Menlo"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace, QFont::PreferMatch);
    font.setFixedPitch(true);
    font.setPixelSize(size);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString app_stylesheet()
{
    // No font family or size here: such a rule would beat every widget's own font.
    return QStringLiteral(
               "QWidget { color: %1; }\n"
               "QMainWindow, QWidget#Root { background: %2; }\n"
               "QScrollArea { border: none; background: transparent; }\n"
               "QScrollArea > QWidget > QWidget { background: transparent; }\n"
               "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }\n"
               "QScrollBar::handle:vertical { background: %3; border-radius: 5px; min-height: 34px; }\n"
               "QScrollBar::handle:vertical:hover { background: %4; }\n"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }\n"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }\n"
               "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0 2px 2px 2px; }\n"
               "QScrollBar::handle:horizontal { background: %3; border-radius: 5px; min-width: 34px; }\n"
               "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }\n"
               // Where two bars meet the platform's style would draw a frame.
               "QAbstractScrollArea::corner { background: transparent; border: none; }\n"
               "QToolTip { background: %5; color: %6; border: none; padding: 5px 8px; }\n")
        .arg(INK, BG_SOFT, BORDER_STRONG, MID, NAVY, WHITE);
}

QString card_style(const QString& background, const QString& border, int radius, const QString& left_edge)
{
    QString style = QStringLiteral("background: %1; border: 1px solid %2; border-radius: %3px;")
                        .arg(background, border, QString::number(radius));
    // Has to follow the border shorthand, which sets all four sides: the later declaration wins
    // for the left one. Set on a widget without a selector, these declarations also reach its
    // children, so wrap them in a rule where that matters.
    if (!left_edge.isEmpty()) {
        style += QStringLiteral(" border-left: 3px solid %1;").arg(left_edge);
    }
    return style;
}

QString chip_style(const QString& colour, const QString& background, int weight)
{
    // The template takes the background first although the colour is the first parameter, so keep
    // the order of the arguments below.
    return QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 1px 7px; font-size: 11px; "
                          "font-weight: %3;")
        .arg(background, colour, QString::number(weight));
}

QString quiet_button_style()
{
    // Rules of equal weight are settled by order, the last winning. The pressed rule sets only the
    // ground, so the teal edge and text of hover stay while the mouse button is down, and the
    // disabled rule comes after both.
    return QStringLiteral(
               "QPushButton { background: %1; border: 1px solid %2; border-radius: 6px; color: %3; "
               "font-size: 13px; padding: 6px 10px; text-align: left; }\n"
               "QPushButton:hover { border-color: %4; color: %4; }\n"
               "QPushButton:pressed { background: %5; }\n"
               "QPushButton:disabled { color: %6; border-color: %2; }\n")
        .arg(WHITE, BORDER, MID_TEXT, TEAL, TEAL_TINT, MUTED);
}

// `colour` applies to the resting state only; hover is NAVY and disabled MUTED whatever is passed.
QString link_button_style(const QString& colour)
{
    return QStringLiteral(
               "QPushButton { background: transparent; border: none; color: %1; font-size: 13px; "
               "font-weight: 600; padding: 4px 2px; text-align: left; }\n"
               "QPushButton:hover { color: %2; text-decoration: underline; }\n"
               "QPushButton:disabled { color: %3; }\n")
        .arg(colour, NAVY, MUTED);
}

QString field_style(bool attention)
{
    // Attention changes only the edge, at rest and in focus. Both edges are 1 px wide, so the text
    // does not shift when the field takes focus.
    const QString edge = attention ? GOLD : BORDER_STRONG;
    const QString focus = attention ? GOLD_DARK : TEAL;
    return QStringLiteral(
               "QLineEdit { background: %1; border: 1px solid %2; border-radius: 6px; color: %3; "
               "font-size: 14px; padding: 6px 10px; selection-background-color: %4; selection-color: %3; }\n"
               "QLineEdit:focus { border: 1px solid %5; }\n"
               "QLineEdit:disabled { background: %6; color: %7; }\n")
        .arg(WHITE, edge, INK, TEAL_TINT, focus, BG, MUTED);
}

QString accent_button_style()
{
    // The border repeats the fill's colour, so a hover colour has to be changed in both places. No
    // font size is set, which leaves the button's own in force.
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: 1px solid %1; border-radius: 7px; "
               "padding: 6px 14px; font-weight: 600; }\n"
               "QPushButton:hover { background: #1A5F98; border-color: #1A5F98; }\n"
               "QPushButton:pressed { background: #164F7E; }\n")
        .arg(BLUE, WHITE);
}

QString nav_button_style(bool primary)
{
    // Both kinds share the border width and vertical padding, so they stand equally high side by
    // side; the primary one is 2 px wider in padding on each side.
    if (primary) {
        return QStringLiteral(
                   "QPushButton { background: %1; border: 1px solid %1; border-radius: 6px; color: %2; "
                   "font-size: 14px; font-weight: 600; padding: 8px 18px; text-align: left; }\n"
                   "QPushButton:hover { background: #1B4A75; }\n"
                   "QPushButton:disabled { background: %3; border-color: %3; color: %4; }\n")
            .arg(NAVY, WHITE, BORDER, MUTED);
    }
    return QStringLiteral(
               "QPushButton { background: %1; border: 1px solid %2; border-radius: 6px; color: %3; "
               "font-size: 14px; font-weight: 600; padding: 8px 16px; text-align: left; }\n"
               "QPushButton:hover { border-color: %3; }\n"
               "QPushButton:disabled { color: %4; border-color: %5; }\n")
        .arg(WHITE, BORDER_STRONG, NAVY, MUTED, BORDER);
}

namespace detail {
// Clears only this state. Faces already registered stay in Qt's font database.
void reset_fonts() { font_state() = FontState{}; }
}  // namespace detail

}  // namespace app
