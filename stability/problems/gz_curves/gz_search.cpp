// Bounded grid and halving searches, and a table column read between rows.

#include "stability/problems/gz_curves/gz_search.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stability::problems::gz {

// Lays out trial points for a search, closes a sign change down by halving, and reads a table
// column between adjacent rows. The grid and the halving share no state: a caller finds two points
// where its function changes sign and hands them on as a Bracket. RowSegments does its table work
// once, in of, and at then needs only a binary search for each entry.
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
    // Two places are kept back for lo and hi, which leaves 1999 for the points between.
    const double inner_room = static_cast<double>(MAX_GRID_POINTS - 2);
    if (needed > inner_room) {
        // A span of 0 to 500000 at a step of 100 needs 5001 points; 5001 / 1999 rounds up to 3, so
        // the step becomes 300.
        step *= std::ceil(needed / inner_room);
    }
    // Points fall on multiples of the step, not at lo plus steps: lo = 250 with a step of 100
    // gives first = 3, so 300 follows 250.
    const double first = std::floor(lo / step) + 1.0;
    for (std::size_t k = 0; points.size() + 1 < MAX_GRID_POINTS; ++k) {
        const double x = (first + static_cast<double>(k)) * step;
        if (!(x < hi)) {
            break;
        }
        // Rounding can bring a multiple down onto the point before it; only a strict rise is kept.
        if (x > points.back()) {
            points.push_back(x);
        }
    }
    points.push_back(hi);
    return points;
}

// Keeps the half whose ends still differ in sign, at one call of g a pass. With g = x - 3 on 0 to
// 10, the midpoint 5 becomes the high end, then 2.5 the low end.
Bracket halve(const std::function<double(double)>& g, Bracket b, double tolerance)
{
    for (int i = 0; i < MAX_HALVINGS && b.high - b.low > tolerance; ++i) {
        const double mid = 0.5 * (b.low + b.high);
        // Between neighbouring doubles the midpoint rounds onto an end, and no further halving
        // could narrow the bracket.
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

std::optional<RowSegments> RowSegments::of(const Table& table, std::string_view entry, std::string_view column)
{
    const std::vector<std::string>& numeric = table.numeric_columns();
    auto printed_numeric = [&](std::string_view name) -> std::size_t {
        std::size_t index = Table::npos;
        try {
            index = table.column_index(table.resolve_column(name));
        } catch (const ColumnNotFoundError&) {
            return Table::npos;
        }
        if (index == Table::npos ||
            std::find(numeric.begin(), numeric.end(), table.columns()[index]) == numeric.end()) {
            return Table::npos;
        }
        return index;
    };
    const std::size_t e = printed_numeric(entry);
    const std::size_t c = printed_numeric(column);
    if (e == Table::npos || c == Table::npos) {
        return std::nullopt;
    }
    constexpr double blank = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> entries;
    std::vector<double> values;
    entries.reserve(table.size());
    values.reserve(table.size());
    for (const auto& row : table.rows()) {
        // A cell without a figure becomes NaN instead of being skipped, so that an index still
        // means a row.
        entries.push_back(cell_number(row[e]).value_or(blank));
        values.push_back(cell_number(row[c]).value_or(blank));
    }
    // The entry column runs one way over the rows that hold a figure, as the
    // table requires of any entry; otherwise every read is left to it.
    int direction = 0;
    std::optional<double> previous;
    for (const double x : entries) {
        if (std::isnan(x)) {
            continue;
        }
        if (previous) {
            const int step = x > *previous ? 1 : x < *previous ? -1 : 0;
            if (step == 0 || (direction != 0 && step != direction)) {
                return std::nullopt;
            }
            direction = step;
        }
        previous = x;
    }
    RowSegments out;
    for (std::size_t r = 1; r < entries.size(); ++r) {
        // No segment bridges a blank entry: 10, blank, 30 gives no reading at 20.
        if (std::isnan(entries[r - 1]) || std::isnan(entries[r])) {
            continue;
        }
        const std::size_t low = entries[r - 1] < entries[r] ? r - 1 : r;
        const std::size_t high = low == r ? r - 1 : r;
        out.m_segments.push_back({entries[low], entries[high], values[low], values[high]});
    }
    if (direction < 0) {
        // A falling column was gathered from its largest entry down, and the binary search in at
        // needs ascending order.
        std::reverse(out.m_segments.begin(), out.m_segments.end());
    }
    return out;
}

std::optional<double> RowSegments::at(double entry) const
{
    // An entry below the whole table also lands on the first segment; the test on its low end then
    // turns it away.
    const auto it = std::upper_bound(m_segments.begin(), m_segments.end(), entry,
                                     [](double x, const Segment& s) { return x < s.entry_high; });
    if (it == m_segments.end()) {
        return std::nullopt;
    }
    const Segment& s = *it;
    if (!(s.entry_low < entry && entry < s.entry_high) || same_value(s.entry_low, entry) ||
        same_value(s.entry_high, entry) || std::isnan(s.value_low) || std::isnan(s.value_high)) {
        return std::nullopt;
    }
    // The lookup's own steps: the fraction, the difference, the increment.
    const double f = checked_div(entry - s.entry_low, s.entry_high - s.entry_low);
    const double difference = s.value_high - s.value_low;
    const double increment = f * difference;
    return s.value_low + increment;
}

}  // namespace stability::problems::gz
