#pragma once
// The rows of the table of figures for the special unit's wind, turning and rolling questions (figures/special.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/special.inc"
#undef FIGURE
}  // namespace stability::figures
