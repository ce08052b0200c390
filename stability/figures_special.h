#pragma once
// The rows of the table of figures for the special unit: grain, wind, turning, rolling, inclining, strength, air draught (figures_special.inc).

#include "stability/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures_special.inc"
#undef FIGURE
}  // namespace stability::figures
