#pragma once
// The one check of a loading condition against the ship it is of, run on
// every answer: whatever gave a condition (stated, read from draughts or
// formed by the route), her displacement lies within her book and not below
// her lightship, each upright or end draught at or above zero and below her
// moulded depth, and her KG above her keel.

#include "stability/given/rules.h"
#include "stability/json.h"

#include <optional>
#include <string>

namespace stability {

/// What bounds a condition of the ship a solve worked on: her book's
/// printed rows and particulars (the book the question names, else the book
/// whose hydrostatic table the solve read); nothing of a book for a hull the
/// question states by her particulars alone.
struct ConditionLimits {
    std::string ship;                                // "Ship A", as a refusal names her
    std::optional<double> greatest_displacement_t;   // the book's deepest row, in salt water
    std::optional<double> lightship_t;               // her light displacement
    std::optional<double> moulded_depth_m;
};

/// The first table the solve's working records a read of (the hydrostatic
/// table it entered its condition by), or nothing.
std::string table_entered(const Json& results);

/// The limits for a solve of `given` whose answer is `results`: the named
/// book's particulars (`extent`, as the screens read them before the solve)
/// and the range of the hydrostatic table the solve entered. No table the
/// solve did not read is read for it.
ConditionLimits condition_limits(const given::ShipExtent& extent, const Json& results);

/// Refuses, with ValueError naming the figure and its limit, an answer that
/// publishes under a condition's name a displacement past her book or below
/// her lightship, a draught below zero or at or above her moulded depth, or
/// a KG at or below her keel.
void check_condition(const given::ShipExtent& extent, const Json& results);

}  // namespace stability
