#pragma once
// The stage sketches of the final-draughts method: small schematic drawings
// beside a stage's formula, captioned "Sketch, not to scale". Each is SVG
// text at 280 x 150, hulls drawn with the after perpendicular (AP) on the
// left and the forward perpendicular (FP) on the right, y downward.
//
// A sketch never invents a figure: every number on it is a label passed in,
// and a sketch without its label is drawn without it (the `interpolate`
// sketch writes "fraction f" and the `apportion` sketch "Ta" and "Tf" in
// their place).
//
//   sketch_svg("bg", Labels{{"bg", "BG 1.092 m"}})   the B-and-G sketch with its lever labelled
//   sketch_svg("clearance")                            nothing: not a sketch
//
// The palette and the text, dot and dimension primitives are shared with the
// definition diagrams. Every text names the interface's bundled sans; once a
// sketch is drawn its texts are settled (label_settle.h): a text that would
// leave the sketch, cover another or sit on a hull, waterline, dimension or
// arrow is moved to the nearest free place.

#include <QMap>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class QPixmap;

namespace app::sketches {

// The palette; each value equals a theme colour.
inline constexpr char NOTE[] = "#6E8398";       // MID: captions and notes, the default text colour
inline constexpr char HULL[] = "#14395B";       // NAVY: hull outlines, the sheet's frame
inline constexpr char WATER[] = "#3FBFAC";      // TEAL_LIGHT: waterlines, the centre of flotation
inline constexpr char GOLDL[] = "#C89B3C";      // GOLD: G, its drops and levers
inline constexpr char GOLDD[] = "#A07A25";      // GOLD_DARK: gold lettering
inline constexpr char BLUEL[] = "#1F6FB2";      // BLUE: B and buoyancy
inline constexpr char GREY[] = "#9DB3C8";       // MUTED: perpendiculars, grid, construction lines
inline constexpr char INKL[] = "#22303C";       // INK: dimension lines and the figures written on a sketch
inline constexpr char NAVY_LINE[] = "#14395B";  // NAVY: the final draughts' arrows
inline constexpr char RED_MARK[] = "#C0392B";   // RED: the third lever; warnings in definition diagrams
inline constexpr char ENTRY_FILL[] = "#FBF6EA"; // GOLD_TINT: the table's entry row
inline constexpr char FIRST_LEVER[] = "#12776B"; // TEAL: the first lever of the moments sketch

inline constexpr double WIDTH = 280;
inline constexpr double HEIGHT = 150;

/// The ten sketch names, in stage order.
inline constexpr std::array<std::string_view, 10> NAMES = {
    "question", "tmd", "table", "interpolate", "moments", "lcg", "bg", "trim", "apportion", "final"};

/// Label key to text. A missing key, or an empty text, draws nothing.
using Labels = std::map<std::string, std::string>;

/// The sketch document, or nothing when `name` is not one of the ten.
std::optional<std::string> sketch_svg(std::string_view name, const Labels& labels = {});
std::optional<std::string> sketch_svg(const QString& name, const QMap<QString, QString>& labels);

/// The sketch rendered at width x height logical pixels and `ratio` device
/// pixels per pixel, or nothing when there is no such sketch.
std::optional<QPixmap> sketch_pixmap(std::string_view name, const Labels& labels = {}, double width = WIDTH,
                                     double height = HEIGHT, double ratio = 2.0);
/// The same with the labels as the interface's Working gives them.
std::optional<QPixmap> sketch_pixmap(const QString& name, const QMap<QString, QString>& labels,
                                     double width = WIDTH, double height = HEIGHT, double ratio = 2.0);

// Primitives: each gives an SVG fragment that a drawing concatenates.

enum class Anchor { Start, Middle, End };

/// A text element (font-family the bundled sans, size in pixels, stroke none),
/// its text escaped; empty when `text` is empty.
std::string txt(double x, double y, std::string_view text, double size = 11, std::string_view fill = NOTE,
                int weight = 400, Anchor anchor = Anchor::Start);
/// A hull in profile: deck, stem, a curved keel and the stern, closed.
std::string hull(double x1 = 28, double x2 = 252, double deck = 52, double keel = 96, double sag = 10,
                 std::string_view colour = HULL, double width = 1.5);
/// A dashed waterline across the box at y.
std::string waterline(double y = 70, std::string_view colour = WATER);
/// The two perpendiculars from `bottom` up to `top`, labelled "AP" and "FP".
std::string perpendiculars(double x1 = 28, double x2 = 252, double top = 40, double bottom = 52);
/// A horizontal dimension line with a two-stroke arrowhead at each end; with
/// x1 equal to x2 only the heads show, a small cross.
std::string dim(double x1, double x2, double y, std::string_view colour = INKL, double width = 1.5);
/// A filled circle without stroke.
std::string dot(double x, double y, std::string_view colour, double r = 4);
/// A thin dashed vertical from y1 to y2.
std::string drop(double x, double y1, double y2, std::string_view colour);
/// A straight stroke; `dash` empty for a solid one.
std::string line(double x1, double y1, double x2, double y2, std::string_view colour, double width = 1.5,
                 std::string_view dash = {});
/// The same with a class attribute: "hull", "deck" or "waterline" for the
/// strokes texts keep clear of, "clear" for a mark they must not sit on.
std::string classed_line(double x1, double y1, double x2, double y2, std::string_view colour, double width,
                         std::string_view dash, std::string_view cls);

}  // namespace app::sketches
