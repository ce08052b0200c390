#pragma once
// The rows of the table of figures for the loll and transverse unit (figures/loll.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/loll.inc"
#undef FIGURE
}  // namespace stability::figures
