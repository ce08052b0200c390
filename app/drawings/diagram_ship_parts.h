#pragma once
// Inside the ship drawings: the helpers the midship section and the other
// pictures of the ship share (figures held to a finite size, outlines through
// points and vertical dimensions with the placer kept off them).

#include "app/drawings/label_layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace app::drawing::ship_parts {

using layout::Placer;
using layout::XY;

// Figures far beyond any ship's are held to this, so the scaling stays finite;
// the captions still print the figures as they are.
constexpr double LARGEST = 1e5;

/// The figure held to within LARGEST either side of nought.
double tame(double v);

/// The path through the points in turn, closed back to the first when asked.
std::string path_through(const std::vector<XY>& points, bool close);
/// The closed outline through the points, stroked.
std::string closed(const std::vector<XY>& points, std::string_view colour, double width);
/// The points with the first again at the end.
std::vector<XY> ring(std::vector<XY> points);

// A vertical dimension at x from y1 to y2 with level ticks `tick` wide at both ends.
std::string dimension(double x, double y1, double y2, double tick, std::string_view colour, double width);
/// Keeps the placer's texts off such a dimension.
void keep_dimension(Placer& placer, double x, double y1, double y2, double tick);

}  // namespace app::drawing::ship_parts
