#pragma once
// The rows of the table of figures for the ship, the water and the items of a question, read by most units (figures_shared.inc).

#include "stability/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures_shared.inc"
#undef FIGURE
}  // namespace stability::figures
