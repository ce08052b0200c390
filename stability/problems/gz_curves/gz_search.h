#pragma once
// Bounded searches for a root along one real argument: a grid of trial
// points, then halving of the bracket that holds the root. Both are counted
// in integer steps, so a span of any size (even one far beyond what a double
// resolves at a step of 100 t) ends within a fixed number of evaluations.
// The reads a search makes of a table column between its printed rows can
// be served by RowSegments, without a full lookup for each trial.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace stability {
class Table;
}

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

/// One column of a printed table read along another at full precision, the
/// way Table::interpolate works an entry that lies strictly between two
/// adjacent rows, without the lookup's working: for a search that reads the
/// same column at many entries. Entries the table reads direct (on a printed
/// row), or refuses, are left to the table.
class RowSegments {
public:
    /// The table's rows of the entry column and the column read, both named
    /// as the table resolves them; nothing when either is not a printed
    /// numeric column, or the entry column does not run one way.
    static std::optional<RowSegments> of(const Table& table, std::string_view entry, std::string_view column);

    /// The column's value at the entry when two adjacent rows, both printed
    /// in both columns, hold it strictly between them and neither is the same
    /// value; nothing otherwise.
    std::optional<double> at(double entry) const;

private:
    /// Adjacent rows in file order, the smaller entry first.
    struct Segment {
        double entry_low = 0.0;
        double entry_high = 0.0;
        double value_low = 0.0;
        double value_high = 0.0;
    };
    /// By ascending entry; a pair with a blank in the column read is kept
    /// with NaN there.
    std::vector<Segment> m_segments;
};

}  // namespace stability::problems::gz
