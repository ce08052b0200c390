#pragma once
// Bounded searches for a root along one real argument: a grid of trial
// points, then halving of the bracket that holds the root. Both are counted
// in integer steps, so a span of any size (even one far beyond what a double
// resolves at a step of 100 t) ends within a fixed number of evaluations.

#include <cstddef>
#include <functional>

#include <vector>

namespace stability::problems::gz {

/// The most points a search grid holds, both ends included.
inline constexpr std::size_t MAX_GRID_POINTS = 2001;
/// The most halvings of a bracket.
inline constexpr int MAX_HALVINGS = 200;

/// lo, every multiple of step strictly between lo and hi, then hi (lo alone
/// when hi is not above it). A span needing more than MAX_GRID_POINTS is
/// walked in the smallest multiple of step that fits. Fails on a span or a
/// step that is not a finite number, or a step not above zero.
std::vector<double> search_grid(double lo, double hi, double step);

/// A bracket [low, high] whose ends lie on opposite sides of zero (or on it).
struct Bracket {
    double low = 0.0;
    double high = 0.0;
    double g_low = 0.0;
    double g_high = 0.0;
};

/// Halves the bracket until it is no wider than tolerance, stopping after
/// MAX_HALVINGS halvings or when the midpoint no longer lies strictly inside.
/// g must change sign (or vanish) between the ends given.
Bracket halve(const std::function<double(double)>& g, Bracket b, double tolerance);

}  // namespace stability::problems::gz
