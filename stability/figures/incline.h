#pragma once
// The rows of the table of figures for the inclining experiment (figures/incline.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/incline.inc"
#undef FIGURE
}  // namespace stability::figures
