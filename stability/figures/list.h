#pragma once
// The rows of the table of figures for the list and free-surface unit (figures/list.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/list.inc"
#undef FIGURE
}  // namespace stability::figures
