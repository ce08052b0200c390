#pragma once
// The rows of the table of figures for the list and free-surface unit (figures_list.inc).

#include "stability/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures_list.inc"
#undef FIGURE
}  // namespace stability::figures
