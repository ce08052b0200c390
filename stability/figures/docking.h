#pragma once
// The rows of the table of figures for the docking and survey unit (figures/docking.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/docking.inc"
#undef FIGURE
}  // namespace stability::figures
