#pragma once
// The rows of the table of figures for the special unit's grain, strength and air-draught questions (figures_grain.inc).

#include "stability/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures_grain.inc"
#undef FIGURE
}  // namespace stability::figures
