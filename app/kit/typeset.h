#pragma once
// The formula typesetter: one plain formula line, as the engine writes it for
// its arithmetic, set the way the examination formula datasheet prints it, as
// Qt rich text built from nested HTML tables. A fraction is a numerator over a
// rule over a denominator, a root sign carries a bar over its whole radicand,
// single letters are italic, abbreviations upright, and the engine's letter x
// between blanks becomes a true multiplication sign.
//
//   to_html("P = MCTC x trim_cm / LCF (from the AP)")
//       html: P = [MCTC × trim(cm) over LCF]     note: "from the AP"
//   to_html("the flooded footprint is mu x l x b")
//       nothing: a statement, not a formula
//   symbols_in("tan(loll) = sqrt(-2 GM / BM)")
//       {"loll", "GM", "BM"}
//
// The tokens and their order never change; only the grouping is set. A side
// is split at a top-level "+" and at a top-level binary minus, so
// "TMD - trim x (LBP - LCF) / LBP" sets TMD − [trim × (LBP − LCF) over LBP],
// never the whole difference over LBP; a unary minus stays with its term.
// Words attached to a formula are taken off and handed back as a note.

#include <QString>
#include <QStringList>

#include <optional>

namespace app::typeset {

/// The ink of the formula and of every rule (the theme's INK).
inline constexpr char INK_COLOUR[] = "#22303C";

/// A typeset formula: one HTML table, and the words taken off it (empty when
/// there were none).
struct Typeset {
    QString html;
    QString note;
};

/// The formula `text` as rich text at `size` pixels (a fraction is
/// truncated) in `colour`, with its note; nothing for an empty text and for a
/// text that, once the note is off, has no top-level "=" and neither "/" nor
/// "^". Never throws.
std::optional<Typeset> to_html(const QString& text, double size = 15, const QString& colour = INK_COLOUR);

/// The symbol names a formula uses, in order of first appearance, each once:
/// the head of each identifier (the part before its first underscore), W, rho,
/// theta and mu as their Greek letters, upright words (function names and
/// small English words) left out. Empty for an empty text.
QStringList symbols_in(const QString& text);

namespace detail {

/// The formula with its note taken off: (formula, note).
struct SplitNote {
    QString formula;
    QString note;
};
SplitNote split_note(const QString& text);

}  // namespace detail

}  // namespace app::typeset
