#pragma once
// The rows of the table of figures for the trim and final-draughts unit (figures_trim.inc).

#include "stability/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures_trim.inc"
#undef FIGURE
}  // namespace stability::figures
