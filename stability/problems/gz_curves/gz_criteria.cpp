// The GZ criteria solver's last three stages: the curve's landmarks with the
// flooding and deck edge angles, the areas by Simpson's rules, and the
// criteria under both instruments; and the areas from stated ordinates.

#include "stability/problems/gz_curves/gz_solver.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/tables/store.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::gz {
namespace {

// Tolerance in degrees for matching angles held as doubles, so that a row at 30.0000000001 still
// counts as the tabulated 30 and a stated 10 finds its ordinate.
constexpr double SAME_ANGLE = 1e-9;
// Thirty less the same 1e-9, used as a one-sided bound: an ordinate that misses 30 only by
// rounding still counts as "at or beyond 30".
constexpr double AT_30 = 29.999999999;

// The keys under which curve_tangent fills `curves` and stage_areas fills `areas`. stage_areas
// then calls areas.at() for "exact" and for GZ_CHAIN, which throws if either name is not among
// these.
const char* const CHAINS[] = {"printed", "exact"};

const char* verdict_word(bool pass)
{
    return pass ? "complies" : "does not comply";
}

// An empty optional is a third outcome, so a verdict that could not be reached is worded apart
// from a failure.
std::string overall_word(const std::optional<bool>& complies)
{
    return complies ? verdict_word(*complies) : "not decided";
}

/// Decimals a criterion's value is shown to, and the distance within which
/// a reading off the curve could put it either side of its limit.
int row_decimals(const std::string& unit)
{
    // A unit that is neither "m rad" nor "m" is shown to one decimal, which is the case for
    // degrees.
    return unit == "m rad" ? 3 : unit == "m" ? 2 : 1;
}

/// The finest decimals a row's value and margin are shown to.
constexpr int FINEST_DECIMALS = 4;

/// Whether a failing margin reads as nothing at d decimals.
bool fail_reads_nothing(const CriterionRow& r, int d)
{
    // The bound is half the last place shown: at three decimals it is 0.0005, so a margin of
    // -0.0004 would print as 0.000 and counts as nothing. Rows that pass, or that have no margin,
    // give false.
    return r.margin && *r.margin < 0.0 && clean(-*r.margin) < 0.5 * std::pow(10.0, -d);
}

/// The decimals of a row's value and margin: finer than the row's own, up to four,
/// while a failing margin would read as nothing, so that no row fails "by 0.000".
int shown_decimals(const CriterionRow& r)
{
    // An area failing by 0.0004 m rad starts at 3 decimals, where 0.0004 is under 0.0005, and
    // moves to 4, where it is above 0.00005 and can be read. A GM failing by 0.004 m goes from 2
    // to 3 in the same way.
    int d = row_decimals(r.unit);
    // Angles stay at one decimal whatever their margin. A failing margin of 0.00002 still reads as
    // nothing at four decimals, where the loop stops; margin_size then words it as "less than
    // 0.0001".
    while (r.unit != "deg" && d < FINEST_DECIMALS && fail_reads_nothing(r, d)) {
        ++d;
    }
    return d;
}

/// The size of a row's margin at d decimals; a failing margin too small to show
/// there is "less than" the last place, never a zero.
std::string margin_size(const CriterionRow& r, int d)
{
    // The row must have a margin, since the last line dereferences it. The sign is dropped here
    // because the caller's verdict word already says which way the row went.
    if (fail_reads_nothing(r, d)) {
        return "less than " + fixed(std::pow(10.0, -d), d);
    }
    return fixed(std::fabs(*r.margin), d);
}

/// The margin signed, for the note on a row near its limit.
std::string margin_signed(const CriterionRow& r, int d)
{
    if (fail_reads_nothing(r, d)) {
        return "a shortfall of less than " + fixed(std::pow(10.0, -d), d) + " " + r.unit;
    }
    return "a margin of " + signed_fixed(*r.margin, d);
}

// The distance, in the row's own unit, within which stage_criteria adds a note on the limit. It
// works on both sides: a GM of 0.16 or 0.14 m against 0.15 is within 0.01 and is noted.
double reading_distance(const std::string& unit)
{
    return unit == "m rad" ? 0.002 : unit == "m" ? 0.01 : 1.0;
}

/// The row of the highest GZ on `chain` (the first of equals).
const GZRow* highest(const std::vector<const GZRow*>& of, const char* chain)
{
    // `of` must not be empty and each row must have a GZ on `chain`, since both are dereferenced
    // untested. The strict comparison below is what keeps the first of equal maxima.
    const GZRow* best = of.front();
    for (const GZRow* r : of) {
        if (*r->gz(chain) > *best->gz(chain)) {
            best = r;
        }
    }
    return best;
}

// areas_stage tells how the 10 degree ordinate was obtained by comparing its source with these two
// texts. Their wording must therefore agree with whatever fills Reading::source, or the CURVE
// READING notes are not written.
const char* const TANGENT_SOURCE = "read off the drawn curve by the solver";
const char* const NATURAL_SOURCE = "read off the drawn curve (natural cubic through the tabulated ordinates)";

}  // namespace

// ---------------------------------------------------------------------------
// Stage "curve"

void GZSolver::stage_curve()
{
    // The order of the steps matters. curve_tangent fills `curves`, which the maximum, the 30
    // degree reading and the loll then look up; the maximum's angle is handed to curve_range; and
    // flooding_and_deck_edge sets upper_deg, which stage_areas integrates to.
    Stage& s = stage("curve", "The curve: initial tangent, maximum, range, deck edge and flooding",
                     "The initial tangent passes through GM erected at 57.3 deg;  the maximum and the range are read "
                     "from the tabulated ordinates and from the drawn curve");
    if (rows.empty()) {
        s.skip("No GZ ordinates.");
        return;
    }
    curve_tangent(s);
    const std::vector<const GZRow*> canon = rows_of(GZ_CHAIN);
    if (canon.empty()) {
        s.note("No GZ ordinate could be formed, so the curve has no landmarks to read.");
        // The flooding angle needs no GZ ordinate, and upper_deg still has to be settled for the
        // areas, so this step runs even without landmarks.
        flooding_and_deck_edge(s);
        return;
    }

    // The figures of the chain the verdict is decided on carry the result names;
    // where the examiner's printed chain differs, its figures stand beside them.
    const std::vector<const GZRow*> shown = rows_of(SHOWN_CHAIN);
    // Two chains are shown only if they have as many rows as each other and at least one row was
    // worked out; stated ordinates alone would give the same figures twice. Equal sizes also
    // guarantee that `shown` is not empty, which highest() requires.
    const bool two_chains = shown.size() == canon.size() &&
                            std::any_of(canon.begin(), canon.end(), [](const GZRow* r) { return !r->given; });
    // Four decimals let the full-precision figure be told apart from the printed one set beside
    // it.
    const int gd = two_chains ? 4 : decimals;
    const GZRow* best = curve_maximum(s, canon, two_chains ? &shown : nullptr, gd);
    curve_at_30(s, canon, two_chains ? &shown : nullptr, gd);
    curve_range(s, canon, best->angle_deg, gd);
    curve_loll(s);
    flooding_and_deck_edge(s);
}

// Records the GM as the ordinate at 57.3 degrees and draws a curve for each chain that has enough
// points. A GM of 1.146 m gives a slope of 1.146 / 57.3 = 0.02 m per degree at the origin.
void GZSolver::curve_tangent(Stage& s)
{
    if (gm_m) {
        s.line("Initial tangent", "GM " + fixed(*gm_m, 3) + " m erected as a vertical at 57.3 deg",
               "the curve leaves the origin along the line from the origin to its top");
        set(s, "gm_at_57p3_m", gm_m);
        set(s, "initial_tangent_ordinate_at_57p3_deg_m", gm_m);
        if (*gm_m < 0.0) {
            s.note("The GM is negative: the curve leaves the origin DOWNWARDS and the upward zero crossing is the "
                   "angle of loll, not an angle of vanishing stability.");
        }
    }
    const auto s0 = slope0();
    for (const char* chain : CHAINS) {
        const auto points = points_of(chain);
        // With fewer than three points no curve is drawn and the chain gets no entry here, which
        // is why later steps use find() and test the result. Without a slope the curve is a
        // natural cubic instead of a clamped one.
        if (points.size() >= 3) {
            curves.insert_or_assign(chain, Curve({points.begin(), points.end()}, s0));
            if (s0) {
                s.note("The drawn curve is a cubic through the ordinates clamped to leave the origin along the initial "
                       "tangent, GM / 57.3 = " +
                       fixed(*s0, 5) + " m per degree.");
            }
        }
    }
}

// Reads the maximum twice, from the tabulated rows and from the drawn curve, and returns the
// tabulated row. A null `shown` means there is no separate printed chain to report.
const GZRow* GZSolver::curve_maximum(Stage& s, const std::vector<const GZRow*>& canon,
                                     const std::vector<const GZRow*>* shown, int gd)
{
    const bool two_chains = shown != nullptr;
    const GZRow* best = highest(canon, GZ_CHAIN);
    set(s, "max_gz_m", best->gz(GZ_CHAIN));
    set(s, "angle_max_gz_deg", best->angle_deg);
    set(s, "angle_of_max_gz_deg", best->angle_deg);
    set(s, "max_gz_tabulated_m", best->gz(GZ_CHAIN));
    set(s, "angle_max_gz_tabulated_deg", best->angle_deg);
    std::string best_text = fixed(*best->gz(GZ_CHAIN), gd) + " m at " + general(best->angle_deg) + " deg";
    if (two_chains) {
        const GZRow* best_shown = highest(*shown, SHOWN_CHAIN);
        set(s, "max_gz_printed_m", best_shown->gz(SHOWN_CHAIN));
        set(s, "angle_max_gz_printed_deg", best_shown->angle_deg);
        best_text += "  (printed chain " + fixed(*best_shown->gz(SHOWN_CHAIN), decimals) + " m at " +
                     general(best_shown->angle_deg) + " deg)";
    }
    s.line("Maximum tabulated GZ", "", best_text);

    if (const auto curve = curves.find(GZ_CHAIN); curve != curves.end()) {
        const bool clamped = slope0().has_value();
        // The search covers the drawn curve from the origin to its last angle and does not
        // extrapolate. The peak is kept in the member curve_peak because stage_criteria compares
        // it with the tabulated maximum later.
        curve_peak = curve->second.maximum(0.0, curve->second.hi());
        const auto [angle, value] = *curve_peak;
        set(s, "max_gz_curve_m", value);
        set(s, "angle_max_gz_curve_deg", angle);
        s.line("Maximum of the drawn curve",
               clamped
                   ? "cubic through the ordinates, clamped to the initial tangent at the origin and natural at the far "
                     "end"
                   : "natural cubic through the ordinates",
               fixed(value, 3) + " m at " + fixed(angle, 1) + " deg");
        // Flags the two maxima only when they fall on different sides of 30: tabulated at 30 with
        // a curve peak at 28.7 is flagged, while 40 against 36 is not.
        if ((angle < 30.0 && best->angle_deg >= 30.0) || (angle >= 30.0 && best->angle_deg < 30.0)) {
            s.note("ROUNDING FLAG: the tabulated maximum is at " + general(best->angle_deg) +
                   " deg but the smooth curve peaks at " + fixed(angle, 1) +
                   " deg; the 30 degree form of the angle criterion turns on which is read. Both are returned.");
        }
    }
    if (question.maximum_from) {
        s.note("The question asks for the maximum from the " + *question.maximum_from + ".");
    }
    return best;
}

// Returns the GZ at 30 degrees, then the largest GZ at or beyond it; either may be empty.
// Ordinates of 0.25 at 30, 0.31 at 40 and 0.20 at 50 give 0.25 and 0.31.
std::pair<std::optional<double>, std::optional<double>> GZSolver::gz_at_30(const std::vector<const GZRow*>& of,
                                                                           const char* chain) const
{
    std::pair<std::optional<double>, std::optional<double>> out;
    for (const GZRow* r : of) {
        if (std::fabs(r->angle_deg - 30.0) <= SAME_ANGLE) {
            out.first = r->gz(chain);
        }
        if (r->angle_deg >= AT_30) {
            out.second = out.second ? std::max(*out.second, *r->gz(chain)) : *r->gz(chain);
        }
    }
    const auto drawn = curves.find(chain);
    // A tabulated value at 30 takes precedence, and the curve is read only if it reaches that far.
    // The reading fills the first figure alone: with rows at 20, 40 and 50, the second is still
    // the larger of the ordinates at 40 and 50.
    if (!out.first && drawn != curves.end() && drawn->second.hi() >= 30.0 - SAME_ANGLE) {
        out.first = drawn->second(30.0);
    }
    return out;
}

void GZSolver::curve_at_30(Stage& s, const std::vector<const GZRow*>& canon, const std::vector<const GZRow*>* shown,
                           int gd)
{
    const bool two_chains = shown != nullptr;
    const auto [gz30, beyond] = gz_at_30(canon, GZ_CHAIN);
    // gz_at_30 does not say where its figure came from. If it gave a value and no row stands at
    // 30, the value can only be a curve reading.
    if (gz30 && std::none_of(canon.begin(), canon.end(),
                             [](const GZRow* r) { return std::fabs(r->angle_deg - 30.0) <= SAME_ANGLE; })) {
        s.note("GZ at 30 degrees is not tabulated; read off the drawn curve.");
    }
    set(s, "gz_at_30_m", gz30);
    set(s, "gz_at_30_or_beyond_m", beyond);
    if (gz30) {
        std::string text = fixed(*gz30, gd) + " m; the largest at or beyond 30 deg is " + fmt(beyond, gd) + " m";
        if (two_chains) {
            const auto [gz30_shown, beyond_shown] = gz_at_30(*shown, SHOWN_CHAIN);
            set(s, "gz_at_30_printed_m", gz30_shown);
            set(s, "gz_at_30_or_beyond_printed_m", beyond_shown);
            text += "  (printed chain " + fmt(gz30_shown, decimals) + " and " + fmt(beyond_shown, decimals) + " m)";
        }
        s.line("GZ at 30 deg", "", text);
    }
}

// Runs only for a negative GM with a drawn curve; with too few points for a curve it writes
// neither a result nor a note.
void GZSolver::curve_loll(Stage& s)
{
    const auto curve = curves.find(GZ_CHAIN);
    if (gm_m && *gm_m < 0.0 && curve != curves.end()) {
        // The search starts at 0.5 degrees, clear of the origin, where the curve is itself zero
        // and could be taken for the crossing.
        if (const auto loll = curve->second.zero_up_after(0.5)) {
            set(s, "angle_of_loll_deg", *loll);
            s.line("Angle of loll (upward zero crossing)", "", fixed(*loll, 1) + " deg");
        } else {
            s.note("The drawn curve does not come back up through zero within the tabulated angles, so no angle of "
                   "loll is read: she has no positive stability to settle on.");
        }
    }
}

// Settles the flooding and deck edge angles, then the upper limit of integration. An angle stated
// in the question takes precedence, and the ship's table is consulted only to fill one that is
// absent.
void GZSolver::flooding_and_deck_edge(Stage& s)
{
    flooding_deg = question.flooding_deg;
    deck_edge_deg = question.deck_edge_deg;
    std::string flooding_source = "stated in the question";
    std::string deck_source = "stated in the question";
    if (ship && (!flooding_deg || !deck_edge_deg)) {
        try {
            if (ship->key() == "A" && displacement_t) {
                // The angles are those of her underwater volume, as the KN
                // are: off salt water, at the salt water equivalent.
                const Water& water = question.water;
                const bool converted = water.kind() != "salt";
                // Dividing by the relative density and multiplying by that of salt water gives the
                // salt water displacement of the same underwater volume. With 1.025 for salt
                // water, 10100 t at 1.010 enters the table at 10250 t.
                const double entry = converted ? *displacement_t / water.rd() * SALT_WATER_RD : *displacement_t;
                const auto table = ship->book().table("angle_of_heel_data");
                const Lookup lk = table->interpolate("displacement_t", entry);
                const std::string source = table->name() + " at " + fixed(entry, 0) + " t" +
                                           (converted ? " (the salt water equivalent)" : "");
                if (!flooding_deg) {
                    flooding_deg = lk.get("angle_of_flooding_deg", true);
                    flooding_source = source;
                }
                if (!deck_edge_deg) {
                    deck_edge_deg = lk.get("angle_deck_edge_immersion_deg", true);
                    deck_source = source;
                }
                for (const auto& warning : lk.warnings) {
                    s.note("Table warning: " + warning);
                }
            } else if (ship->key() == "B" && draught_m && !flooding_deg) {
                // This table is entered with the draught and gives the flooding angle only, so for
                // this ship a deck edge angle not stated in the question stays unset.
                const auto table = ship->book().table("flooding_angle");
                const Lookup lk = table->interpolate("draught_m", *draught_m);
                flooding_deg = lk.get("angle_of_flooding_deg", true);
                flooding_source = table->name() + " at draught " + fixed(*draught_m, 2) + " m";
                for (const auto& warning : lk.warnings) {
                    s.note("Table warning: " + warning);
                }
            }
        } catch (const OutOfRangeError& e) {
            // Outside the table's range the angle is simply not known; a
            // damaged table fails the solve in its words.
            s.note(std::string("The flooding angle table could not be read: ") + e.what());
        } catch (const TableNotFoundError& e) {
            // A book without the table is treated like an entry outside its range: an angle not
            // already known stays unset and the solve goes on. Other exceptions pass through to
            // the caller.
            s.note(std::string("The flooding angle table could not be read: ") + e.what());
        }
    }
    if (flooding_deg) {
        s.line("Angle of flooding", flooding_source, fixed(*flooding_deg, 1) + " deg");
        set(s, "angle_of_flooding_deg", flooding_deg);
        set(s, "flooding_angle_deg", flooding_deg);
    }
    if (deck_edge_deg) {
        s.line("Angle of deck edge immersion", deck_source, fixed(*deck_edge_deg, 1) + " deg");
        set(s, "angle_deck_edge_immersion_deg", deck_edge_deg);
    }
    // The upper limit is the lesser of 40 and the flooding angle; an unknown flooding angle leaves
    // it at 40. Flooding at 36 degrees gives a limit of 36 and an interval of 36 / 4 = 9.
    upper_deg = 40.0;
    if (flooding_deg && *flooding_deg < 40.0) {
        upper_deg = *flooding_deg;
        s.note("The flooding angle " + fixed(*flooding_deg, 1) +
               " deg is below 40, so it governs the second and third area criteria: the interval becomes theta_f / 4 "
               "= " +
               fixed(*flooding_deg / 4.0, 3) + " deg.");
        if (*flooding_deg < 30.0) {
            s.note("The flooding angle lies below 30 deg: the area to 30 deg still runs to 30 deg, so the area from 30 "
                   "deg to the flooding angle comes out negative and that criterion fails, which is the safe reading.");
        }
    } else if (flooding_deg) {
        s.note("The flooding angle " + fixed(*flooding_deg, 1) + " deg exceeds 40, so 40 degrees governs.");
    }
    set(s, "governing_upper_angle_deg", upper_deg);
}

// ---------------------------------------------------------------------------
// Stage "areas"

void GZSolver::stage_areas()
{
    // Needs stage_curve to have run, since it uses both `curves` and upper_deg. It builds an
    // AreaSet for each chain, then writes the working out once, for GZ_CHAIN.
    const auto s0 = slope0();
    for (const char* chain : CHAINS) {
        const auto points = points_of(chain);
        std::map<double, Reading> readings;
        // Matches an angle against the chain's own points, so that a reading is added only where
        // the chain has no ordinate and does not compete with a tabulated value.
        auto is_point = [&points](double angle) {
            for (const auto& p : points) {
                if (std::fabs(p.first - angle) <= SAME_ANGLE) {
                    return true;
                }
            }
            return false;
        };
        // gz_10_key is dereferenced along with gz_10_m, so the two must be set together.
        if (question.gz_10_m && !is_point(10.0)) {
            readings[10.0] = {*question.gz_10_m,
                              "read off the drawn curve by the question (" + *question.gz_10_key + ")"};
        }
        // This comes after the gz_10_m reading, so an ordinate stated at exactly 10 degrees
        // replaces that reading in the map.
        if (question.ordinates) {
            for (const auto& [angle, value] : *question.ordinates) {
                if (!is_point(angle)) {
                    readings[angle] = {value, "stated ordinate"};
                }
            }
        }
        const auto curve = curves.find(chain);
        // Stays empty when the chain had fewer than three points, which leaves the AreaSet no
        // curve to read a missing ordinate from.
        std::optional<Curve> c;
        if (curve != curves.end()) {
            c = curve->second;
        }
        areas.insert_or_assign(chain, AreaSet(points, upper_deg, question.divisor, c, readings, s0));
    }
    areas_stage(areas.at(GZ_CHAIN), true);
    // Picks up the stage that areas_stage has just opened, so the results of the separate chains
    // are filed with the areas. It has to follow that call.
    Stage& s = working.stages().back();
    const AreaSet& exact = areas.at("exact");
    set(s, "area_0_30_exact_mrad", exact.to_30);
    set(s, "area_0_40_exact_mrad", exact.to_upper);
    set(s, "area_30_40_exact_mrad", exact.between);
    if (const auto printed = areas.find(SHOWN_CHAIN); printed != areas.end()) {
        set(s, "area_0_30_printed_mrad", printed->second.to_30);
        set(s, "area_0_40_printed_mrad", printed->second.to_upper);
        set(s, "area_30_40_printed_mrad", printed->second.between);
    }
}

// Writes out an AreaSet that is already worked; no area is integrated here. stage_areas and
// run_areas_from_ordinates share it, and the latter passes false for `compliance`, which leaves
// out the dynamical stability.
void GZSolver::areas_stage(AreaSet& a, bool compliance)
{
    Stage& s = stage("areas", "Areas under the curve by Simpson's rules",
                     "h = degrees / 57.3 (metre radians);  0-30: four ordinates, second rule, 3h/8 x (1 3 3 1);  0-40: "
                     "five ordinates, first rule, h/3 x (1 4 2 4 1);  30-40 by subtraction");
    // Below 40 the range to the flooding angle is cut into four equal parts, which keeps the five
    // ordinates the first rule is used with here; otherwise the interval is 10 degrees.
    interval_line(s, a.below_40() ? a.upper / 4.0 : 10.0);

    // Collects the angles that enter either integration, so that a reading at some other angle,
    // such as a stated ordinate at 50, is not listed as if it had been used.
    std::vector<double> used = {0.0, 10.0, 20.0, 30.0};
    for (double angle : a.upper_angles()) {
        used.push_back(angle);
    }
    for (const auto& [angle, reading] : a.readings) {
        const bool in_use = std::any_of(used.begin(), used.end(),
                                        [angle = angle](double u) { return std::fabs(u - angle) <= SAME_ANGLE; });
        if (in_use) {
            s.line("Ordinate at " + general(angle) + " deg", "", fixed(reading.value, 3) + " m, " + reading.source);
        }
    }
    if (const auto ten = a.readings.find(10.0); ten != a.readings.end()) {
        // Only the start of the source is compared, so further wording may follow the tangent
        // text; the natural cubic text below has to match in full.
        if (ten->second.source.rfind(TANGENT_SOURCE, 0) == 0) {
            // The two figures are h times the rule's factor, times the 10 degree multiplier, times
            // 0.01 m. With a divisor of 57.3 they are 3.75 / 57.3 x 3 x 0.01 = 0.0020 and 10 /
            // 57.3 / 3 x 4 x 0.01 = 0.0023 m rad.
            s.note("CURVE READING: the 10 degree ordinate is not tabulated and the question did not supply a reading "
                   "(gz_10_m), "
                   "so the solver has taken the reading an examiner takes off the plotted curve, which leaves the "
                   "origin along the initial tangent. It is a reading, not a computation; model answers for the same "
                   "question have read it 0.01 m either way. A 0.01 m difference moves the area to 30 degrees by " +
                   fixed(3.75 / a.divisor * 3.0 * 0.01, 4) + " m rad and the area to 40 by " +
                   fixed(10.0 / a.divisor / 3.0 * 4.0 * 0.01, 4) + " m rad.");
        } else if (ten->second.source == NATURAL_SOURCE) {
            s.note("CURVE READING: the 10 degree ordinate is a reading off a cubic through the stated ordinates, "
                   "because no GM is known to fix the initial tangent.");
        }
    }

    // Drops the angles and sets the ordinates against their multipliers, so both lists must be in
    // the same order. The sum is passed in, so the line shows the one the area was formed from.
    auto pairs_text = [](const std::vector<int>& m, const std::vector<std::pair<double, double>>& ords, double sum) {
        std::vector<double> values;
        for (const auto& [angle, value] : ords) {
            values.push_back(value);
        }
        return simpson_terms(m, values, sum);
    };
    const std::string up = general(a.upper);
    // An area that is present must have its sum too, as both are dereferenced. Ordinates 0, 0.10,
    // 0.25 and 0.40 give 0 + 0.30 + 0.75 + 0.40 = 1.45, and 3/8 x 10/57.3 x 1.45 = 0.0949 m rad.
    if (a.to_30) {
        s.line("0 to 30 deg, second rule", pairs_text(a.mult_30, a.ordinates_30, *a.sum_30),
               "sum " + fixed(*a.sum_30, 3) + ";  3/8 x h x sum = " + fixed(*a.to_30, 4) + " m rad");
    } else {
        s.note("The area to 30 degrees cannot be formed: an ordinate it needs cannot be read.");
    }
    // With 0.45 at 40 added to those ordinates, the sum is 0 + 0.40 + 0.50 + 1.60 + 0.45 = 2.95,
    // and 1/3 x 10/57.3 x 2.95 = 0.1716 m rad.
    if (a.to_upper) {
        s.line("0 to " + up + " deg, first rule", pairs_text(a.mult_upper, a.ordinates_upper, *a.sum_upper),
               "sum " + fixed(*a.sum_upper, 3) + ";  1/3 x h x sum = " + fixed(*a.to_upper, 4) + " m rad");
    } else {
        s.note("The area to " + up + " degrees cannot be formed: an ordinate it needs cannot be read.");
    }
    if (a.between) {
        // Hands over the subtraction on the figures as shown together with the full-precision
        // difference, because rounding first can move the last place: 0.17164 - 0.09486 is 0.0768,
        // but 0.1716 - 0.0949 is 0.0767.
        const PrintedLine areas = printed_line([&](const Shown& p) { return p(*a.to_upper, 4) - p(*a.to_30, 4); },
                                               *a.between, 4);
        s.line("30 to " + up + " deg by subtraction",
               areas.operands.text(*a.to_upper, 4) + " - " + areas.operands.text(*a.to_30, 4), areas.result + " m rad");
        s.note("The 30 to 40 area is never integrated on its own: two ordinates at a 10 degree interval suit neither "
               "rule.");
    }

    for (const char* name : {"area_0_30_mrad", "area_to_30_mrad", "area_30_mrad"}) {
        set(s, name, a.to_30);
    }
    // These names hold the area to a.upper, whatever that is: with flooding at 36 degrees they
    // carry the area to 36, and the thetaf names further down repeat it.
    for (const char* name : {"area_0_40_mrad", "area_to_40_mrad", "area_40_mrad"}) {
        set(s, name, a.to_upper);
    }
    set(s, "area_30_40_mrad", a.between);
    set(s, "area_30_to_40_mrad", a.between);
    set(s, "simpson_sum_to_30", a.sum_30);
    set(s, "simpson_sum_to_40", a.sum_upper);
    if (a.to_30) {
        set(s, "rule_0_30", a.rule_30);
        set(s, "multipliers_0_30", Json(a.mult_30));
    }
    if (a.to_upper) {
        set(s, "rule_0_40", a.rule_upper);
        set(s, "multipliers_0_40", Json(a.mult_upper));
    }
    if (a.below_40()) {
        set(s, "area_to_thetaf_mrad", a.to_upper);
        set(s, "area_0_thetaf_mrad", a.to_upper);
        set(s, "area_30_thetaf_mrad", a.between);
    }
    // Set only when the 10 degree ordinate was a reading; a tabulated one gives neither result.
    if (const auto ten = a.readings.find(10.0); ten != a.readings.end()) {
        set(s, "gz_10_m", ten->second.value);
        set(s, "gz_10_source", ten->second.source);
    }
    // Displacement times the area under the curve, in tonne metre radians: 10000 t with 0.1716 m
    // rad gives 1716.
    if (compliance && displacement_t && a.to_upper) {
        set(s, "dynamical_stability_to_upper_tmr", *displacement_t * *a.to_upper);
    }
}

// A shorter route for a question that only states ordinates: it forms its own points, curve and
// AreaSet instead of taking them from the curve stage. question.ordinates must be set, as it is
// dereferenced at once.
void GZSolver::run_areas_from_ordinates()
{
    Stage& s = stage("read", "Read the ordinates", "GZ at each angle as the question states them");
    // The map sorts by angle, so the ordinates reach the curve and the rules in ascending order
    // however the question lists them.
    std::map<double, double> points;
    for (const auto& [angle, value] : *question.ordinates) {
        s.line("  " + general(angle) + " deg", "", fixed(value, 3) + " m");
        points[angle] = value;
    }
    // The test uses the tolerance so that an origin stated a hair off zero is not joined by a
    // second one. A value the question states at the origin is kept.
    const bool has_origin = std::any_of(points.begin(), points.end(),
                                        [](const auto& p) { return std::fabs(p.first) <= SAME_ANGLE; });
    if (!has_origin) {
        points[0.0] = 0.0;
        s.note("GZ at 0 degrees is zero; the origin is added as the first ordinate.");
    }
    // The 10 degree value stays among the points and is also entered as a reading below, which is
    // what makes areas_stage list its source and set gz_10_m.
    std::optional<double> ten;
    for (const auto& [angle, value] : *question.ordinates) {
        if (std::fabs(angle - 10.0) <= SAME_ANGLE) {
            ten = value;
        }
    }
    if (ten) {
        s.note("The 10 degree ordinate is a CURVE READING supplied by the question" +
               (question.gz_10_source ? " (" + given::lower(*question.gz_10_source) + ")" : std::string()) +
               ", not a computation.");
    }
    // The same lesser-of-40 rule as in flooding_and_deck_edge, but from the stated flooding angle
    // alone; no ship's table is consulted and upper_deg is left as it was.
    const double governing = question.flooding_deg && *question.flooding_deg < 40.0 ? *question.flooding_deg : 40.0;
    // The initial slope is GM / 57.3, so the stated GM has to be in place before slope0 is called.
    gm_m = question.gm_stated_m;
    const auto s0 = slope0();
    std::optional<Curve> curve;
    if (points.size() >= 3) {
        curve = Curve({points.begin(), points.end()}, s0);
    }
    std::map<double, Reading> readings;
    if (ten) {
        readings[10.0] = {*ten, "read off the drawn curve, as the question states"};
    }
    // Stated ordinates form a single chain, so only the GZ_CHAIN entry is stored.
    areas.insert_or_assign(GZ_CHAIN, AreaSet(points, governing, question.divisor, curve, readings, s0));
    areas_stage(areas.at(GZ_CHAIN), false);
}

// ---------------------------------------------------------------------------
// Stage "criteria"

CriteriaVerdict GZSolver::evaluate(const CriteriaInstrument& instrument, const std::string& chain)
{
    // Gathers what the criteria need from one chain in a single pass. The drawn curve plays no
    // part: the maximum, its angle and the GZ beyond 30 come from the rows alone.
    const std::vector<const GZRow*> chain_rows = rows_of(chain);
    std::optional<double> beyond;
    std::optional<double> angle_max;
    std::optional<double> best;
    for (const GZRow* r : chain_rows) {
        const double g = *r->gz(chain);
        // Stays empty if no ordinate reaches 30 degrees, so that criterion is passed on without a
        // value, not as zero.
        if (r->angle_deg >= AT_30) {
            beyond = beyond ? std::max(*beyond, g) : g;
        }
        // The strict comparison keeps the first of equal maxima, as highest() does, so the angle
        // judged here is the one curve_maximum reports for the same chain.
        if (!best || g > *best) {
            best = g;
            angle_max = r->angle_deg;
        }
    }
    const auto set_ = areas.find(chain);
    // A chain for which no areas were built is passed on as a null pointer.
    const AreaSet* a = set_ == areas.end() ? nullptr : &set_->second;
    return criteria(gm_m, beyond, angle_max, a, instrument, question.min_gm_m);
}

// Judges the same figures under both instruments, line by line for the primary one, and leaves the
// filing of most results to criteria_results. It reads gm_m, `areas` and curve_peak, so it comes
// after the stages that set them.
void GZSolver::stage_criteria()
{
    Stage& s = stage("criteria", "The criteria, each with its value, limit and margin",
                     "Load Line Rules 1998 (MSN 1752(M)): areas 0.055 / 0.090 / 0.030 m rad, GZ >= 0.20 m at 30 deg or "
                     "beyond, angle of max GZ >= 30 deg, GM >= 0.15 m.  2008 IS Code: the same but the angle of max GZ "
                     "'preferably > 30, not less than 25'");
    // A known GM is enough to go on without any GZ rows, since its criterion does not depend on
    // the curve.
    if (rows.empty() && !gm_m) {
        s.skip("Nothing to assess.");
        return;
    }
    // The search is case sensitive, so criteria_text must already be in lower case. An empty text
    // matches neither form and leaves the Load Line Rules as the primary instrument.
    const bool is_code = question.criteria_text.find("is code") != std::string::npos ||
                         question.criteria_text.find("2008") != std::string::npos;
    const CriteriaInstrument& primary = is_code ? IS_CODE_2008 : LOAD_LINE_1998;
    const CriteriaInstrument& secondary = is_code ? LOAD_LINE_1998 : IS_CODE_2008;
    s.line("Instrument applied", "",
           std::string(primary.name) + (question.criteria_text.empty()
                                            ? "  (the corpus's own form; the IS Code verdict is reported beside it)"
                                            : "  (named in the question)"));
    if (question.min_gm_m) {
        s.line("Minimum GM", "as the question states", fixed(*question.min_gm_m, 2) + " m");
    }

    // The verdict is judged at full precision; the examiner's printed chain is shown
    // beside it. Ordinates the question states have no second chain: they are judged as stated.
    const bool both_chains = rows_of(VERDICT_CHAIN).size() == rows_of(SHOWN_CHAIN).size() &&
                             (areas.count(VERDICT_CHAIN) > 0 || areas.count(SHOWN_CHAIN) == 0);
    // If the chains differ in row count, or only the shown chain has areas, the judgement falls
    // back to the shown chain, and no comparison is printed because `shown` below stays empty.
    const std::string judged = both_chains ? VERDICT_CHAIN : SHOWN_CHAIN;
    const CriteriaVerdict p = evaluate(primary, judged);
    const CriteriaVerdict sec = evaluate(secondary, judged);
    const std::optional<CriteriaVerdict> shown =
        both_chains ? std::optional<CriteriaVerdict>(evaluate(primary, SHOWN_CHAIN)) : std::nullopt;
    // The index is shared with shown->rows, which works because both verdicts come from the same
    // instrument and so must list their rows in the same order.
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
        const CriterionRow& r = p.rows[i];
        // Must come first: the lines below dereference the value, the pass flag and the margin.
        if (!r.value) {
            s.line(r.label, "", "not available; limit " + general(r.limit) + " " + r.unit);
            continue;
        }
        // An area of 0.0546 against 0.055 fails by 0.0004, so the row is shown to four decimals
        // and reads "does not comply by 0.0004 m rad" instead of 0.055 against 0.055.
        const int d = shown_decimals(r);
        std::string expression = fixed(*r.value, d) + " against " + general(r.limit) + " " + r.unit;
        if (shown && shown->rows[i].value) {
            expression += "  (printed chain " + fixed(*shown->rows[i].value, row_decimals(r.unit)) + ")";
        }
        s.line(r.label, expression,
               std::string(verdict_word(*r.pass)) + " by " + margin_size(r, d) + " " + r.unit);
        // The 1e-12 keeps in a margin that equals the distance but for rounding: in doubles 0.16 -
        // 0.15 comes out slightly above 0.01.
        if (clean(std::fabs(*r.margin)) <= reading_distance(r.unit) + 1e-12) {
            s.note("WITHIN READING DISTANCE OF THE LIMIT: " + r.label + " is " + fixed(*r.value, d) + " against " +
                   general(r.limit) + " " + r.unit + ", " + margin_signed(r, d) + ".");
        }
    }

    const CriterionRow* angle_p = p.row("angle_max_gz");
    const CriterionRow* angle_s = sec.row("angle_max_gz");
    if (angle_s->value) {
        s.line("Angle of maximum GZ under " + std::string(secondary.name),
               general(*angle_s->value) + " against " + general(angle_s->limit) + " deg", verdict_word(*angle_s->pass));
        // Both verdicts were reached from the same chain, so a value in the one row means a value
        // in the other. A maximum at 27 degrees shows the split: it fails a limit of 30 and meets
        // one of 25.
        if (*angle_s->pass != *angle_p->pass) {
            s.note("CURRENCY POINT: the angle of maximum GZ passes one instrument and fails the other. The 2021 MCA "
                   "worksheet writes '30 (but not less than 25)'. Both verdicts are returned; the sitting's own "
                   "instrument decides.");
        }
        if (curve_peak) {
            const double peak = curve_peak->first;
            const double tabulated = *angle_p->value;
            // Both limits are tried because the instruments differ. A peak at 29.2 against a
            // tabulated 30 lies across one of them; 33 against 40 lies across neither.
            const bool across = (peak < 30.0) != (tabulated < 30.0) || (peak < 25.0) != (tabulated < 25.0);
            if (across) {
                s.note("The smooth curve peaks at " + fixed(peak, 1) + " deg where the tabulated maximum is at " +
                       general(tabulated) + "; the verdict on the angle depends on which is read.");
            }
        }
    }

    s.line("Overall under " + std::string(primary.name), "", overall_word(p.complies));
    s.line("Overall under " + std::string(secondary.name), "", overall_word(sec.complies));
    // The overall verdict may be settled even though some rows have no value; the closing clause
    // is added only when it is not.
    if (!p.undecided.empty()) {
        std::string keys;
        for (const auto& k : p.undecided) {
            keys += (keys.empty() ? "" : ", ") + k;
        }
        s.note("Not decided (no value): " + keys +
               (p.complies ? "" : "; with these rows unproved the overall verdict is not decided."));
    }
    Json failed = Json::array();
    std::string failed_text;
    for (const CriterionRow& r : p.rows) {
        // A row with no pass flag is undecided and is not counted among the failures.
        if (r.pass && !*r.pass) {
            failed.push_back(r.label);
            failed_text += (failed_text.empty() ? "" : "; ") + r.label;
        }
    }
    if (!failed_text.empty()) {
        s.line("Fails on", "", failed_text);
    }

    // Compares the chains row by row and notes those where rounding changes the outcome: a GZ of
    // 0.1996 m fails a limit of 0.20 that the printed 0.20 meets. Four decimals are used so that
    // the difference shows.
    if (shown) {
        for (std::size_t i = 0; i < p.rows.size(); ++i) {
            const CriterionRow& a = p.rows[i];
            const CriterionRow& b = shown->rows[i];
            if (a.pass && b.pass && *a.pass != *b.pass) {
                s.note("ROUNDING FLAG: " + a.label + " " + (*a.pass ? "passes" : "fails") + " on the " + judged +
                       " chain (" + fixed(*a.value, 4) + ") and " + (*b.pass ? "passes" : "fails") + " on the " +
                       SHOWN_CHAIN + " chain (" + fixed(*b.value, 4) + ").");
            }
        }
    }

    criteria_results(s, primary, p, secondary, sec, angle_p, is_code, failed);
}

// Files the verdicts under their result names. `p` and `sec` are by role, primary and secondary,
// while some results are named after an instrument, so is_code is needed to tell which is which.
void GZSolver::criteria_results(Stage& s, const CriteriaInstrument& primary, const CriteriaVerdict& p,
                                const CriteriaInstrument& secondary, const CriteriaVerdict& sec,
                                const CriterionRow* angle_p, bool is_code, const Json& failed)
{
    // With no overall verdict these results are left unset, so an undecided case is not mistaken
    // for a failure; verdict_overall further down still says "not decided".
    if (p.complies) {
        set(s, "complies", yes(*p.complies));
        set(s, "complies_bool", *p.complies);
    }
    // Turns the roles back into instruments, so the results named for the Load Line Rules and the
    // IS Code keep their meaning whichever of them was primary.
    const CriteriaVerdict& ll = is_code ? sec : p;
    const CriteriaVerdict& is = is_code ? p : sec;
    if (ll.complies) {
        set(s, "complies_load_line_1998", yes(*ll.complies));
    }
    if (is.complies) {
        set(s, "complies_is_code_2008", yes(*is.complies));
    }
    set(s, "instrument", std::string(primary.name));
    set(s, "instrument_secondary", std::string(secondary.name));
    set(s, "criteria_failed", failed);
    // Pairs each row's key with its result name. The pointer from row() is dereferenced untested
    // in the loops below, so each key here must name a row of the verdict.
    const std::pair<const char*, const char*> flags[] = {
        {"gm", "gm_criterion_pass"},
        {"gz_30", "gz_at_30_criterion_pass"},
        {"angle_max_gz", "angle_of_max_gz_criterion_pass"},
        {"area_0_30", "area_0_30_criterion_pass"},
        {"area_0_40", "area_0_40_criterion_pass"},
        {"area_30_40", "area_30_40_criterion_pass"},
    };
    for (const auto& [key, name] : flags) {
        if (const auto pass_ = p.row(key)->pass) {
            set(s, name, *pass_);
        }
    }
    // Taken from the IS Code verdict in either role, while the result without the suffix follows
    // the primary instrument.
    if (const auto pass_ = is.row("angle_max_gz")->pass) {
        set(s, "angle_of_max_gz_criterion_pass_is_code", *pass_);
    }
    // The same outcomes for three of the rows under a second set of names, written through pass()
    // where the loop above stores a plain bool.
    const std::pair<const char*, const char*> words[] = {
        {"gm", "criterion_gm_pass"},
        {"gz_30", "criterion_gz_at_30_pass"},
        {"angle_max_gz", "criterion_angle_max_gz_pass"},
    };
    for (const auto& [key, name] : words) {
        if (const auto pass_ = p.row(key)->pass) {
            set(s, name, pass(*pass_));
        }
    }
    const CriterionRow* gm_row = p.row("gm");
    set(s, "gm_margin_m", gm_row->margin);
    set(s, "gm_limit_m", gm_row->limit);
    // shown_decimals keeps a narrow failure legible in the sentence: a GM of 0.146 reads "0.146
    // against 0.15 m", where two decimals would give 0.15 against 0.15.
    if (gm_row->pass) {
        set(s, "gm_verdict", verdict_word(*gm_row->pass));
        set(s, "verdict_gm", std::string(verdict_word(*gm_row->pass)) + ", " +
                                 fixed(*gm_row->value, std::max(2, shown_decimals(*gm_row))) + " against " +
                                 fixed(gm_row->limit, 2) + " m");
    }
    const CriterionRow* gz_row = p.row("gz_30");
    if (gz_row->pass) {
        set(s, "verdict_gz30", std::string(verdict_word(*gz_row->pass)) + ", " +
                                   fixed(*gz_row->value, std::max(2, shown_decimals(*gz_row))) +
                                   " against " + fixed(gz_row->limit, 2) + " m");
    }
    if (angle_p->pass) {
        set(s, "verdict_angle_of_max_gz", std::string(verdict_word(*angle_p->pass)) + ", about " +
                                              general(*angle_p->value) + " against not less than " +
                                              general(angle_p->limit) + " deg");
    }
    set(s, "verdict_overall", overall_word(p.complies));
    set(s, "criteria_table", p.rows_json());
    set(s, "criteria_table_secondary", sec.rows_json());
}

}  // namespace stability::problems::gz
