#pragma once
// Plain text helpers that the kit and the content both use; they stand here,
// below both, since neither includes the other.
//
//   trim_ends("  (x, y);  ", ";,")   "(x, y)"

#include <QString>

namespace app {

/// `text` without the blanks and the characters of `chars` at either end;
/// those inside stay.
QString trim_ends(const QString& text, const QString& chars);

}  // namespace app
