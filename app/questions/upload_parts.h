#pragma once
// Inside the upload dialog: the pieces its states and its review form share
// (the gold card, the chips of the file and the guessed type, the line they
// sit on and the serif headline).

#include "app/kit/frames.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>

namespace app::upload_parts {

/// A gold card with a glyph at the top left and a column beside it.
Card* gold_card(Padding padding, int spacing, const char* glyph, const char* glyph_colour, int glyph_size,
                QVBoxLayout*& column, int gap);

/// A rounded pill of a glyph or mark and words.
QFrame* pill(const QString& ground);

/// The chip that names the file read.
QFrame* file_chip(const QString& name);

/// A row of chips or buttons, without margins.
QHBoxLayout* chip_line(int spacing);

/// A state's headline, in the serif face.
QLabel* headline(const QString& text);

}  // namespace app::upload_parts
