#pragma once
// The rows of the table of figures for the curves of statical stability and KG unit (figures/gz.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/gz.inc"
#undef FIGURE
}  // namespace stability::figures
