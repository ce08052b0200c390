// Bounded grid and halving searches.

#include "stability/problems/gz_curves/gz_search.h"

#include "stability/errors.h"

#include <cmath>

namespace stability::problems::gz {

std::vector<double> search_grid(double lo, double hi, double step)
{
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step) || !(step > 0.0)) {
        throw ValueError("a search needs a finite span and a step above zero");
    }
    std::vector<double> points{lo};
    if (!(hi > lo)) {
        return points;
    }
    // Widen the step by whole multiples until the interior points fit.
    const double needed = std::floor((hi - lo) / step) + 1.0;
    const double inner_room = static_cast<double>(MAX_GRID_POINTS - 2);
    if (needed > inner_room) {
        step *= std::ceil(needed / inner_room);
    }
    const double first = std::floor(lo / step) + 1.0;
    for (std::size_t k = 0; points.size() + 1 < MAX_GRID_POINTS; ++k) {
        const double x = (first + static_cast<double>(k)) * step;
        if (!(x < hi)) {
            break;
        }
        if (x > points.back()) {
            points.push_back(x);
        }
    }
    points.push_back(hi);
    return points;
}

Bracket halve(const std::function<double(double)>& g, Bracket b, double tolerance)
{
    for (int i = 0; i < MAX_HALVINGS && b.high - b.low > tolerance; ++i) {
        const double mid = 0.5 * (b.low + b.high);
        if (!(mid > b.low && mid < b.high)) {
            break;
        }
        const double g_mid = g(mid);
        if (b.g_low * g_mid <= 0.0) {
            b.high = mid;
            b.g_high = g_mid;
        } else {
            b.low = mid;
            b.g_low = g_mid;
        }
    }
    return b;
}

}  // namespace stability::problems::gz
