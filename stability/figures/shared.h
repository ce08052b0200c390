#pragma once
// The rows of the table of figures for the ship, the water and the items of a question, read by most units (figures/shared.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/shared.inc"
#undef FIGURE
}  // namespace stability::figures
