#pragma once
// The placing of labels for drawings written as fixed SVG (the stage sketches
// and the definition diagrams): the drawing is written first, then every
// text element is put through a Placer in document order, keeping clear of
// the strokes marked for it.
//
// A stroke is kept clear of when its path, line or polyline element carries
// one of the classes "hull", "deck", "waterline" or "clear" ("clear" marks a
// dimension, an arrow or an arc a label must not sit on), and no text may
// cover a circle (a marked point). A text that fits
// where it was written is left exactly as it was; one that does not is moved
// to the nearest free place (label_layout.h). Texts inside a transformed
// group stay as they are, their boxes still kept free.
//
//   settle_texts(fragment, 280, 150)   the fragment with its colliding texts moved

#include "app/drawings/label_layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace app::drawing::layout {

/// The points of SVG path data, curves flattened into short straight pieces,
/// one polyline per subpath; arcs are taken as their chords.
std::vector<std::vector<XY>> path_polylines(std::string_view d);

/// The fragment with every text that collides moved, as above.
std::string settle_texts(const std::string& fragment, double width, double height);

}  // namespace app::drawing::layout
