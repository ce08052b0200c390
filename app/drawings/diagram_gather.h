#pragma once
// Gathering each drawing's figures from a results mapping. Each function
// reads the result names its drawing needs (each figure from its own list of
// names, in order) and gives the drawing, or nothing when a figure it cannot
// do without is missing; none of them fails on missing or ill-typed values.
// for_result decides which of them to try for a problem id, and in what order.

#include "app/drawings/diagram.h"
#include "app/drawings/diagram_ship.h"

#include "stability/json.h"

#include <optional>
#include <string_view>

namespace app::gather {

using Found = std::optional<Diagram>;

Found simpson(const stability::Json& r);
Found gz_curve(const stability::Json& r);
Found gz_sketch(const stability::Json& r);
Found landmarks(const stability::Json& r);
Found strength(const stability::Json& r);
Found max_kg(const stability::Json& r);
Found grain_moment(const stability::Json& r);
Found air_draught(const stability::Json& r);
Found dock(const stability::Json& r);
Found dock_max_trim(const stability::Json& r);
Found wind_imo(const stability::Json& r);
/// The compartment lies at the end for "P-BILGE-END", else amidships.
Found bilge(std::string_view id, const stability::Json& r);
Found profile(const stability::Json& r);
/// The section drawing's figures: KG, KM and the shift of G taken at the
/// instant the angle belongs to; nothing without KG and KM.
std::optional<drawing::SectionFigures> section_figures(const stability::Json& r);
Found section(const stability::Json& r);

}  // namespace app::gather
