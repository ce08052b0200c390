#pragma once
// The rows of the table of figures for the special unit's wind, turning and rolling questions (figures_special.inc).

#include "stability/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures_special.inc"
#undef FIGURE
}  // namespace stability::figures
