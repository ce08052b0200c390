#pragma once
// The interface's palette, fixed sizes, fonts, resource files and the style
// fragments several screens share. Everything here is constant except the two
// font families, which load_fonts() sets once at start-up.
//
// Colour tokens are "#RRGGBB" texts, handed unchanged to style sheets, SVG
// text and colour objects:
//
//   QString("background: ") + TEAL        style sheet
//   qcolor(NAVY)                          QColor
//   card_style(GOLD_TINT, GOLD_BORDER)    "background: #FBF6EA; border: 1px solid #EAD9B2; border-radius: 10px;"

#include "app/edition/edition.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace app {

// Colour tokens.
inline constexpr char TEAL[] = "#12776B";
inline constexpr char TEAL_LIGHT[] = "#3FBFAC";
inline constexpr char TEAL_TILE[] = "#1E9483";
inline constexpr char TEAL_TINT[] = "#E6F4F1";
inline constexpr char TEAL_DEEP[] = "#3E7C74";
inline constexpr char PLAN_TINT[] = "#FFF8DC";
inline constexpr char PLAN_BORDER[] = "#EBD9A4";
inline constexpr char PLAN_EDGE[] = "#C89B3C";
inline constexpr char PLAN_HEAD[] = "#7A5B12";
inline constexpr char GOLD[] = "#C89B3C";
inline constexpr char GOLD_DARK[] = "#A07A25";
inline constexpr char GOLD_TINT[] = "#FBF6EA";
inline constexpr char GOLD_BORDER[] = "#EAD9B2";
inline constexpr char NAVY[] = "#14395B";
inline constexpr char BLUE[] = "#1F6FB2";
inline constexpr char BLUE_TINT[] = "#E8F1FA";
inline constexpr char INK[] = "#22303C";
inline constexpr char MID[] = "#6E8398";
inline constexpr char MUTED[] = "#9DB3C8";
inline constexpr char BORDER[] = "#DCE4EC";
inline constexpr char BORDER_STRONG[] = "#C9D5E0";
inline constexpr char BORDER_SOFT[] = "#EDF1F5";
inline constexpr char BG[] = "#F8FAFC";
inline constexpr char BG_PANEL[] = "#EDF1F5";
inline constexpr char BG_SOFT[] = "#F4F7FA";
inline constexpr char WHITE[] = "#FFFFFF";
inline constexpr char RED[] = "#C0392B";

// Text-only tokens. MID, MUTED and GOLD also draw lines, glyphs and fills,
// where they are right as they are; as the colour of words on the light
// grounds (WHITE, BG, BG_PANEL and the tints) they are too faint to read, so
// words take these darker forms, each at least 4.5:1 on those grounds. On
// NAVY, MUTED and GOLD stay as they are: light on dark, they read.
inline constexpr char MID_TEXT[] = "#4C5E6F";    // secondary words, eyebrows
inline constexpr char MUTED_TEXT[] = "#596B7B";  // muted words: steps ahead, skipped reasons, sources
inline constexpr char GOLD_TEXT[] = "#816220";   // gold words: "Step n of m", "You are here"

// Fixed sizes, in pixels.
inline constexpr int PROBLEM_RAIL_W = 84;
inline constexpr int STEP_RAIL_W = 280;
inline constexpr int TALLY_W = 330;
inline constexpr int HEADER_H = 56;
inline constexpr int NAV_H = 60;
inline constexpr int CREDIT_H = 36;
inline constexpr int RAIL_HEADER_H = 52;
inline constexpr int SKETCH_W = 280;
inline constexpr int SKETCH_H = 150;

// Texts (APP_TITLE, the program's name, is the edition's).
inline constexpr char APP_SUBTITLE[] = "Guided steps for MCA / SQA candidates";
inline constexpr char CREDIT_NAME[] = "Created by Pellandine";
inline constexpr char CREDIT_SITE[] = "corvalen.example.org";
inline constexpr char CREDIT_DISCLAIMER[] =
    "For educational use only: NOT to be used for navigation. Always consult official publications.";

// Font families. The current families start as these and are replaced by
// load_fonts() when the bundled faces register.
inline constexpr char INITIAL_SANS_FAMILY[] = "Segoe UI";
inline constexpr char INITIAL_SERIF_FAMILY[] = "Georgia";
inline constexpr std::array<const char*, 6> SANS_FALLBACKS = {
    "Segoe UI", "Helvetica Neue", "Helvetica", "Arial", "DejaVu Sans", "sans-serif"};
inline constexpr std::array<const char*, 4> SERIF_FALLBACKS = {
    "Georgia", "Times New Roman", "DejaVu Serif", "serif"};

/// The current sans family (SANS_FAMILY): "Segoe UI" until load_fonts() sets it.
QString sans_family();
/// The current serif family (SERIF_FAMILY): "Georgia" until load_fonts() sets it.
QString serif_family();

/// A colour object of a token's value.
QColor qcolor(const char* token);
QColor qcolor(const QString& token);

/// The interface's resource folder: `app` beside the executable when there is
/// one (a packed build), else the folder of the interface's own sources.
QString resource_dir();
/// `fonts` in the resource folder.
QString font_dir();
/// "dog_logo.png" in the resource folder (the file may be missing).
QString logo_path();
/// "app_icon.ico" in the resource folder (the file may be missing).
QString icon_path();

/// Registers the five font files of `folder` (font_dir() by default) with the
/// application font database and returns a copy of the report, one line per
/// file. Needs a QGuiApplication. Never fails: a file that does not load is
/// a report line and leaves its family as it was.
QStringList load_fonts();
QStringList load_fonts(const QString& folder);
/// The report lines of the last registration (empty before the first).
QStringList font_report();

/// The CSS family list of the sans or serif face: the current family first,
/// then each fallback except that one; names with a blank in single quotes.
QString sans_stack();
QString serif_stack();

/// The interface font. `letter_spacing` is absolute tracking in pixels
/// (none or zero: no tracking). `caps` has no effect on the font: capitals are
/// made by upper-casing the text.
QFont sans(int size = 14, QFont::Weight weight = QFont::Normal,
           std::optional<double> letter_spacing = std::nullopt, bool caps = false);
/// The serif font of headings and quotations.
QFont serif(int size = 18, QFont::Weight weight = QFont::DemiBold);
/// The fixed-pitch font of the table-read transcript.
QFont mono(int size = 12, QFont::Weight weight = QFont::Normal);

/// The application style sheet. It names no font family or size.
QString app_stylesheet();

/// Declarations of a card, without a selector:
/// "background: B; border: 1px solid E; border-radius: Rpx;" and, with a
/// left edge, " border-left: 3px solid L;".
QString card_style(const QString& background = WHITE, const QString& border = BORDER, int radius = 10,
                   const QString& left_edge = QString());
/// Declarations of a chip, without a selector.
QString chip_style(const QString& colour, const QString& background, int weight = 600);
/// Rules for a quiet QPushButton (normal, hover, pressed, disabled).
QString quiet_button_style();
/// Rules for a link-like QPushButton.
QString link_button_style(const QString& colour = TEAL);
/// Rules for a one-line QLineEdit; `attention` draws it gold.
QString field_style(bool attention = false);
/// Rules for the solid blue QPushButton.
QString accent_button_style();
/// Rules for the navigation QPushButtons, primary (navy) or secondary.
QString nav_button_style(bool primary = false);

namespace detail {
/// Back to the state before any registration (initial families, empty
/// report). For tests.
void reset_fonts();
}  // namespace detail

}  // namespace app
