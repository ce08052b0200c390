#pragma once
// The rows of the table of figures for the special unit's grain, strength and air-draught questions (figures/grain.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/grain.inc"
#undef FIGURE
}  // namespace stability::figures
