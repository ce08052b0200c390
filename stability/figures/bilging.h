#pragma once
// The rows of the table of figures for the bilging unit (figures/bilging.inc).

#include "stability/figures/figures.h"

namespace stability::figures {
#define FIGURE(id, ...) extern const ::stability::given::FigureDef id;
#include "stability/figures/bilging.inc"
#undef FIGURE
}  // namespace stability::figures
