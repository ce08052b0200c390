#pragma once
// A loading condition: a displacement with its centres and its reading of
// the hydrostatic table, and the figures of its working lines.

#include "stability/json.h"
#include "stability/ship/books.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability {

// ---------------------------------------------------------------------------
// Figures for working lines

/// A figure for a working line: "-" for nothing, else the value fixed to `dp`
/// decimals (rounded once, half away from zero, as fixed() writes every
/// figure), then a blank and the unit when one is given. fmt(2.5, 1, "m") is "2.5 m".
std::string fmt(std::optional<double> value, int dp = 3, std::string_view unit = {});

/// "unknown" for nothing, "even keel" when |trim| < tolerance (0.0005 m),
/// else "by the stern" (positive) or "by the head" (negative).
std::string direction_words(std::optional<double> trim_m, double tolerance = 0.0005);

// ---------------------------------------------------------------------------
// Loading condition


/// A displacement with its centres.
struct LoadingCondition {
    Water water{SALT_WATER_RD};
    double displacement_t = 0.0;
    std::optional<double> lcg_foap_m;
    std::optional<double> kg_solid_m;
    double fsm_tm = 0.0;
    std::optional<double> trim_m;
    std::optional<Hydrostatics> hydrostatics;
    std::string label;

    /// FSM / displacement; nothing for a zero displacement.
    std::optional<double> fsc_m() const;
    std::optional<double> kg_effective_m() const;
    /// The reading's KM, or nothing.
    std::optional<double> km_m() const;
    std::optional<double> gm_solid_m() const;
    std::optional<double> gm_effective_m() const;
    /// The reading's LCB - LCG: positive when G lies abaft B (by the stern).
    std::optional<double> bg_m() const;
    /// displacement x BG / MCTC in this water, in cm, positive by the stern;
    /// nothing without BG, a reading, or a non-zero MCTC.
    std::optional<double> trim_from_centres_cm() const;
};

}  // namespace stability
