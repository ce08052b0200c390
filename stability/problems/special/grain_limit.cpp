// The grain solvers' reading of the book's maximum permissible heeling
// moments (or allowable grain shift moments) at her displacement and VCG,
// and the verdict words.

#include "stability/problems/special/grain.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace stability::problems::special {
namespace {

// Attached by read_grain_limit when the displacement lies strictly outside the table's own
// displacements. A displacement equal to the first or last one does not draw it.
constexpr const char* OFF_THE_END_NOTE =
    "THE DISPLACEMENT IS OFF THE END OF THE TABLE. The figure is extrapolated from the last two printed rows and is "
    "reported as such; reading the end row without extrapolating gives a different and smaller answer.";
// Concerns the VCG alone. A VCG outside the columns gets this note but leaves the `extrapolated`
// flag as it was, since that flag is set from the displacement.
constexpr const char* VCG_OFF_THE_END_NOTE = "THE VIRTUAL VCG IS OFF THE END OF THE TABLE";

/// An erratum's figure as its message writes it, whole tonne metres.
std::string detail_figure(const Json& value)
{
    return value.is_number() ? fixed(value.get<double>(), 0) : value.dump();
}

}  // namespace

// ---------------------------------------------------------------------------
// The permissible moment

std::pair<std::shared_ptr<const Table>, std::string> grain_moment_table(const Ship& ship)
{
    // Each role goes with the column prefix its table uses. The order is a preference: the maximum
    // permissible moments are tried first, and the grain shift moments serve if that table is
    // absent or has no such columns.
    const std::pair<const char*, const char*> kinds[] = {
        {"grain_max_permissible_heeling_moments", "max_heeling_moment_tm_at_virtual_vcg_"},
        {"allowable_grain_shift_moments", "allowable_heeling_moment_tm_at_vcg_"},
    };
    for (const auto& [role, prefix] : kinds) {
        // The try sits inside the loop so that a missing first table leads on to the second kind.
        // Errors of other types still reach the caller.
        try {
            auto table = book_table(ship, role);
            if (!table->column_key_values(prefix).empty()) {
                // The prefix travels with the table because read_grain_limit needs it to find the
                // VCG columns again. Pass the two on as a pair.
                return {table, prefix};
            }
        } catch (const TableNotFoundError&) {
        }
    }
    throw TableError(ship.title() + " has no maximum permissible grain heeling moment table");
}

// Works down the displacements in the two columns either side of the VCG, rounds both moments to
// whole tonne metres, then works across between them. Throws TableError when there are fewer than
// two usable rows or columns, or when one of the four cells is blank. A point off the table is
// extrapolated and noted, not refused.
GrainLimit read_grain_limit(const Table& table, const std::string& prefix, double W, double vcg, Working& working,
                            int stage_number)
{
    // Columns by VCG, rows by displacement.
    std::vector<std::pair<double, std::string>> columns;
    for (const auto& [name, v] : table.column_key_values(prefix)) {
        columns.emplace_back(v, name);
    }
    // Bracketing relies on ascending keys, so the columns are put in VCG order, whatever order the
    // table yields them in.
    std::sort(columns.begin(), columns.end());
    std::vector<std::pair<double, std::size_t>> rows;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A row without a displacement is dropped. The original row index stays beside the
        // displacement because cells and errata are looked up by it after sorting.
        if (auto d = cell_at(table, i, "displacement_t")) {
            rows.emplace_back(*d, i);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Two of each are needed for interpolation. The check must also stay ahead of `bracket`, where
    // `keys.size() - 2` would wrap round for a single key.
    if (rows.size() < 2 || columns.size() < 2) {
        throw TableError(table.name() + " has too few rows or columns to interpolate");
    }

    // Returns the lower index of the pair to work between, kept so that `lo + 1` is a valid index.
    // With keys 10000, 12000 and 14000, 12000 gives pair 1 with f = 0, 15000 gives pair 1 with f =
    // 1.5, and 9000 gives pair 0 with f = -0.5. The end pairs thus serve for extrapolation too.
    auto bracket = [](const auto& keys, double x, auto key_of) {
        std::size_t lo = 0;
        if (x <= key_of(keys.front())) {
            lo = 0;
        } else if (x >= key_of(keys.back())) {
            lo = keys.size() - 2;
        } else {
            for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
                if (key_of(keys[i]) <= x) {
                    lo = i;
                }
            }
        }
        return lo;
    };
    const std::size_t ri = bracket(rows, W, [](const auto& p) { return p.first; });
    const std::size_t ci = bracket(columns, vcg, [](const auto& p) { return p.first; });
    const double d_lo = rows[ri].first;
    const double d_hi = rows[ri + 1].first;
    // Two end rows with the same displacement would divide by zero; f = 0 then takes the lower row
    // of the pair as it stands.
    const double f = d_hi == d_lo ? 0.0 : (W - d_lo) / (d_hi - d_lo);
    const bool extrapolated = W < rows.front().first || W > rows.back().first;

    Stage& s = working.stage(stage_number, "limit", "The maximum permissible grain heeling moment",
                             "double interpolation: displacement first, virtual VCG second");
    s.line("Bracketing displacements", general(d_lo) + " and " + general(d_hi), "f = " + fixed(f, 4));

    // An interpolated moment and its whole tonne-metres: the first written to
    // as many decimals as it takes for its own rounding to read as the second
    // (50339.46 beside 50339, where 50339.5 would round up).
    auto moment_and_rounding = [](double raw, double rounded) {
        std::string text = fixed(raw, 1);
        // Stops at the first number of decimals whose half-up rounding agrees with the whole
        // figure. The comparison is on magnitudes, so a negative moment is treated alike. If four
        // decimals still do not agree, the four-decimal text is used.
        for (int d = 1; d <= 4; ++d) {
            text = fixed(raw, d);
            const double printed = std::strtod(text.c_str(), nullptr);
            if (std::floor(std::fabs(printed) + 0.5) == std::fabs(rounded)) {
                break;
            }
        }
        return text + " -> " + fixed(rounded, 0);
    };
    double values[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        const auto& [v, name] = columns[ci + static_cast<std::size_t>(k)];
        auto a = cell_at(table, rows[ri].second, name);
        auto b = cell_at(table, rows[ri + 1].second, name);
        // All four corner cells must be present, even one that would get no share at f = 0 or g =
        // 0.
        if (!a || !b) {
            throw TableError("the maximum permissible moment table is blank at this displacement and virtual VCG");
        }
        const double raw = *a + f * (*b - *a);
        // Rounding here, before the step across, is part of the result. With f = 0.2, 1000 to 1002
        // gives 1000.4 and 901 to 903 gives 901.4; at g = 0.25 the rounded 1000 and 901 lead to
        // 975.25, so 975, where the unrounded pair would give 975.65, so 976.
        values[k] = r(raw, 0);
        s.line("  at virtual VCG " + general(v) + " m",
               fixed(*a, 0) + " + " + fixed(f, 4) + " x (" + fixed(*b, 0) + " - " + fixed(*a, 0) + ")",
               moment_and_rounding(raw, values[k]) + " t m");
    }
    const double v1 = columns[ci].first;
    const double v2 = columns[ci + 1].first;
    const double g = v2 == v1 ? 0.0 : (vcg - v1) / (v2 - v1);
    const double raw = values[0] + g * (values[1] - values[0]);
    const double limit = r(raw, 0);
    s.line("Interpolated on virtual VCG " + fixed(vcg, 4) + " m",
           fixed(values[0], 0) + " + " + fixed(g, 4) + " x (" + fixed(values[1], 0) + " - " + fixed(values[0], 0) + ")",
           moment_and_rounding(raw, limit) + " t m");
    if (extrapolated) {
        s.note(OFF_THE_END_NOTE);
    }
    if (vcg < columns.front().first || vcg > columns.back().first) {
        s.note(VCG_OFF_THE_END_NOTE);
    }
    // A misprinted cell is read as printed; the reader is told, since each of
    // the known ones overstates the permitted moment. A cell the reading
    // gives no share (f or g nil) is not leaned on.
    std::vector<std::string> misprints;
    // The weight of a cell is its row share times its column share. Off the table one share is
    // negative, for example -0.5 beside 1.5, which is why the test below takes the magnitude.
    const double row_share[2] = {1.0 - f, f};
    const double column_share[2] = {1.0 - g, g};
    for (int i = 0; i < 2; ++i) {
        const std::size_t row = rows[ri + static_cast<std::size_t>(i)].second;
        for (int k = 0; k < 2; ++k) {
            const auto& [v, name] = columns[ci + static_cast<std::size_t>(k)];
            if (std::fabs(row_share[i]) <= 1e-12 || std::fabs(column_share[k]) <= 1e-12) {
                continue;
            }
            // One cell may carry several errata; each gives a note in the working and an entry in
            // the returned list. The limit itself is not altered by them.
            for (const Erratum& e : table.errata_touching(table.row(row), std::vector<std::string>{name})) {
                s.note(e.message(0));
                std::string cell = "the misprinted cell at " + general(rows[ri + static_cast<std::size_t>(i)].first) +
                                   " t, VCG " + general(v) + " m (printed " + detail_figure(e.printed);
                if (!e.fits.is_null()) {
                    cell += ", fits " + detail_figure(e.fits);
                }
                misprints.push_back(cell + ")");
            }
        }
    }

    GrainLimit out;
    out.limit_tm = limit;
    out.column_lower_tm = values[0];
    out.column_upper_tm = values[1];
    out.vcg_lower_m = v1;
    out.vcg_upper_m = v2;
    out.displacement_lower_t = d_lo;
    out.displacement_upper_t = d_hi;
    out.extrapolated = extrapolated;
    out.table = table.name();
    out.misprints = std::move(misprints);
    return out;
}

// ---------------------------------------------------------------------------
// The verdict words

bool within_reading_margin(double margin, double reading_margin) { return std::abs(margin) <= reading_margin + 1e-9; }

// Written whole when within 0.05 of a whole degree, otherwise to one decimal: 39.97 reads "40" and
// 12.5 reads "12.5".
std::string limit_degrees(double limit_deg)
{
    return fixed(limit_deg, std::fabs(limit_deg - std::round(limit_deg)) < 0.05 ? 0 : 1);
}

// The margin is limit less heel, so it is positive below the limit. Closeness is judged on both
// sides: with a reading margin of 0.5, a heel of 11.6 or 12.4 against 12 gets the wording that
// withholds a verdict. Otherwise the figures are given, and the sign of the margin shows which
// side she is on.
std::string grain_verdict(double heel, double limit, double reading_margin)
{
    const double margin = limit - heel;
    if (within_reading_margin(margin, reading_margin)) {
        return "The heel is " + fixed(heel, 1) + " degrees against a " + limit_degrees(limit) +
               " degree limit, a margin of " + signed_fixed(margin, 1) +
               " degrees. That margin is inside the width of a graph reading, and the corpus itself offers 11, 12.0 "
               "and 12.2 degrees for one and the same intersection and calls all three a pass. The angle, the limit "
               "and the margin are reported; no verdict is pronounced on this criterion alone.";
    }
    return "Heel " + fixed(heel, 1) + " degrees against a " + limit_degrees(limit) + " degree limit, margin " +
           signed_fixed(margin, 1) + " degrees.";
}

}  // namespace stability::problems::special
