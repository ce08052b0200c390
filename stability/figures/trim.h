#pragma once
// The rows of the table of figures for the trim and final-draughts unit (figures/trim.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/trim.inc"
#undef FIGURE
}  // namespace stability::figures
