#pragma once
// The water a ship floats in and the hull the question itself describes.

#include "stability/figures/figures.h"
#include "stability/json.h"
#include "stability/tables/table.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability {

// ---------------------------------------------------------------------------
// Water

/// The water a ship floats in, known by its relative density.
class Water {
public:
    /// ValueError "{rd} is not a relative density of water" (rd in its
    /// shortest form) unless 0.9 < rd < 1.1; a nan is refused too.
    explicit Water(double rd);

    /// The relative density.
    double rd() const { return m_rd; }
    /// "salt" (the same value as 1.025, within 1e-9), "fresh" (1.0) or "dock".
    std::string kind() const;
    /// "salt water (RD 1.025)", "fresh water (RD 1.000)", "dock water (RD 1.010)".
    std::string label() const;
    /// The text form of a water: its label.
    std::string text() const { return label(); }

    bool operator==(const Water& other) const { return m_rd == other.m_rd; }

private:
    double m_rd;
};

/// The water a value names. Null gives Water(*def), or nothing without a
/// default; a number (true/false are not numbers) gives Water of it (refused
/// out of range as for Water); anything else is read as words, trimmed and
/// lower-cased: a word "fw" or "fresh" gives fresh water, else a word "sw",
/// "salt" or "sea" salt water, else Water(*def) or nothing. Never fails on
/// words ("dock water", "seawater" and "salt-water" give the default).
std::optional<Water> water_from(const Json& value, std::optional<double> def = std::nullopt);

}  // namespace stability
