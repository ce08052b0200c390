// The book's maximum KG and the intact criteria's own limit at one
// condition, each found by working the other solver on the same ship,
// displacement and water.

#include "stability/problems/gz_curves/gz_limits.h"

#include "stability/errors.h"
#include "stability/given/given.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_solver.h"
#include "stability/tables/table.h"

#include <cmath>

namespace stability::problems::gz {
namespace {

/// Whole millimetres at or below a KG (a hair of float noise kept on it).
long millimetres_below(double kg) { return static_cast<long>(std::floor(kg * 1000.0 + 1e-6)); }

Json condition(const std::string& ship, double W, double kg, double water_rd)
{
    return Json{{"ship", ship}, {"displacement_t", W}, {"kg_m", kg}, {"water_rd", water_rd}};
}

/// The most millimetres the search walks from its start.
constexpr long SEARCH_SPAN_MM = 1500;

}  // namespace

// The zero KG only fills the condition's field; the answer is taken from max_kg_m. A missing or
// non-numeric figure gives an empty result, and errors other than the two caught reach the caller.
std::optional<double> book_max_kg(const std::string& ship, double W, double water_rd, const TableStore* store)
{
    const given::UnloggedReads unlogged;
    try {
        const Json r = solve_maxkg_alone(condition(ship, W, 0.0, water_rd), store);
        const auto found = r.find("max_kg_m");
        if (found != r.end() && found->is_number()) {
            return found->get<double>();
        }
    } catch (const OutOfRangeError&) {
        // A condition the book's table does not reach: nothing to set beside.
    } catch (const TableNotFoundError&) {
    }
    return std::nullopt;
}

// Finds the highest whole millimetre of KG that passes, by stepping out from from_kg until the
// verdict changes and then halving the gap. This relies on the verdict changing only once in the
// range searched.
std::optional<double> criteria_max_kg(const std::string& ship, double W, double water_rd, double from_kg,
                                      const TableStore* store)
{
    const given::UnloggedReads unlogged;
    auto passes = [&](long mm) {
        Json r;
        try {
            r = solve_gz_crit_alone(condition(ship, W, static_cast<double>(mm) / 1000.0, water_rd), store);
        } catch (const TableError&) {
            // A table failure must leave the search; counted as a failed KG it would shift the
            // limit found.
            throw;
        } catch (const ValueError&) {
            return false;  // a KG the criteria refuse to judge passes nothing
        }
        const auto found = r.find("complies_bool");
        return found != r.end() && found->is_boolean() && found->get<bool>();
    };
    const long start = millimetres_below(from_kg);
    long low = 0;
    long high = 0;
    try {
        if (passes(start)) {
            // Up from a KG that passes until one fails.
            low = start;
            // The step doubles each time. From a passing 8000 mm it tries 8001, 8003, 8007 and
            // 8015; if 8015 is the first to fail, the limit lies between 8007 and 8015.
            long step = 1;
            for (;;) {
                if (step > SEARCH_SPAN_MM) {
                    return std::nullopt;
                }
                if (!passes(low + step)) {
                    high = low + step;
                    break;
                }
                low += step;
                step *= 2;
            }
        } else {
            // Down from a KG that fails until one passes.
            high = start;
            long step = 1;
            for (;;) {
                // The second test keeps a trial KG from going below the keel.
                if (step > SEARCH_SPAN_MM || high - step < 0) {
                    return std::nullopt;
                }
                if (passes(high - step)) {
                    low = high - step;
                    break;
                }
                high -= step;
                step *= 2;
            }
        }
        // Throughout, low passes and high fails. A gap above 1 puts mid strictly between them, so
        // the loop ends with the two a millimetre apart and low as the answer.
        while (high - low > 1) {
            const long mid = low + (high - low) / 2;
            (passes(mid) ? low : high) = mid;
        }
    } catch (const OutOfRangeError&) {
        return std::nullopt;
    } catch (const TableNotFoundError&) {
        return std::nullopt;
    }
    return static_cast<double>(low) / 1000.0;
}

void GZSolver::book_beside()
{
    // The values dereferenced below are tested here, and the test on the stages also protects the
    // call to back().
    if (!with_book || fitted_kn || !ship || !kn || !kn->lookup || question.gz_table || !displacement_t ||
        !kg_fluid_m || working.stages().empty()) {
        return;
    }
    const auto complies = out.find("complies_bool");
    if (complies == out.end() || !complies->is_boolean()) {
        return;
    }
    const double rd = question.water.rd();
    const std::optional<double> book = book_max_kg(ship->key(), *displacement_t, rd, store);
    if (!book) {
        return;
    }
    // The search starts from the book's figure, so it needs few trial solutions when the two
    // maxima lie close together.
    const std::optional<double> own = criteria_max_kg(ship->key(), *displacement_t, rd, *book, store);
    const std::optional<double> precision = book_precision(*ship);
    if (!own || !precision || !maxima_part(*book, *own, *precision)) {
        return;
    }
    // The small margin lets a KG equal to the book's maximum comply despite float noise.
    const bool by_book = *kg_fluid_m <= *book + 1e-12;
    Stage& s = working.stages().back();
    // The verdict under the instrument applied is the first overall line.
    for (Json& line : s.lines) {
        const std::string label = line.value("label", "");
        if (label.rfind("Overall under ", 0) != 0) {
            continue;
        }
        // Only the text of this line is extended; the complies_bool result keeps the criteria's
        // verdict.
        line["result"] = line.value("result", "") + "; the book's maximum KG here is " + fixed(*book, 3) +
                         " m against " + fixed(*own, 3) + " m by these criteria, and the book governs, as the "
                         "examination uses it: by it she " + (by_book ? "complies" : "does not comply");
        break;
    }
    s.note("Between the rows of the book's maximum KG table its straight line and the criteria worked on her own KN "
           "part: the criteria pass her up to " + fixed(*own, 3) + " m and the book's table reads " +
           fixed(*book, 3) + " m. The verdict above is the criteria's; the examination answers by the book.");
}

std::optional<double> book_precision(const Ship& ship)
{
    // The first role whose table can be used decides: three printed decimals give 0.001 m.
    for (const char* role : {"max_kg_imo", "imo_intact_stability_limits"}) {
        try {
            const auto table = ship.book().table(role);
            return std::pow(10.0, -table->decimals_of("max_kg_m"));
        } catch (const TableError&) {
        }
    }
    return std::nullopt;
}

// The test is uneven on purpose of the comparison: criteria below the book part by a single
// millimetre, but above it only by a full printed unit. With a book figure of 8.230 m and
// precision 0.01 m, 8.229 parts, 8.239 does not and 8.240 does.
bool maxima_part(double book_kg, double criteria_kg, double precision_m)
{
    const long book = millimetres_below(book_kg);
    const long own = millimetres_below(criteria_kg);
    return own < book || own - book >= static_cast<long>(std::lround(precision_m * 1000.0));
}

}  // namespace stability::problems::gz
