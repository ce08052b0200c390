// The GZ criteria solver's frame: the choice of programme, the two short
// programmes (the interval alone, Simpson's rule on stated ordinates), the
// results mapping and the flag on a verdict that leans on a misprinted KN.

#include "stability/problems/gz_curves/gz_solver.h"
#include "stability/problems/gz_curves/gz_limits.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/results.h"

#include <cmath>
#include <utility>

namespace stability::problems::gz {

// Answers a GZ criteria question by picking one of four programmes from the figures stated:
// Simpson's rule on lists, areas from stated ordinates, the interval alone, or the full curve.
// GZSolver::run first has refuse_missing_figures turn away questions that cannot be worked, then
// calls the stages, which leave figures in shared members, in out and in the working. The full
// programme ends with erratum_flag, which reads those results and may have the question solved
// again with a fitted KN.
Json solve_gz_crit(const Json& given, const TableStore* store)
{
    // Null is let through with a mapping; a list, a number or a text is refused before GZQuestion
    // tries to read it.
    if (!given.is_object() && !given.is_null()) {
        throw ValueError("P-GZ-CRIT: the question must be a mapping of named figures");
    }
    return GZSolver(given, store).run();
}

Json solve_gz_crit_alone(const Json& given, const TableStore* store)
{
    GZSolver solver(given, store);
    // Both switches have to be set before run, because they change what it does and what it hands
    // back.
    solver.without_book();
    solver.without_working();
    return solver.run();
}

// The question is read in full here, so a refusal over an unreadable figure comes from the
// constructor, before run is called.
GZSolver::GZSolver(const Json& given, const TableStore* store_) : question(given), store(store_) {}

// Goes from the narrowest case to the widest: an incomplete Simpson question, unequal lists, a GM
// alone, then the needs of the full curve. These tests mirror the choice of programme in run.
// Change one without the other and a question could reach a programme without the figures it uses.
void GZSolver::refuse_missing_figures() const
{
    // Simpson's rule on stated ordinates: the rule, the ordinates and the
    // angles they stand at, each useless without the others (an angle list
    // beside a stated KN column labels the KN instead).
    const bool simpson_part = question.gz_list || (question.rule && question.angles && !question.kn);
    // A rule and angles without gz_m are refused naming the ordinates; gz_m alone is refused
    // naming the rule and the angles, joined by "and".
    if (simpson_part && !(question.rule && question.gz_list && question.angles)) {
        std::string missing;
        for (const auto& [stated, name] : {std::pair{question.rule.has_value(), "the rule (rule)"},
                                           std::pair{question.gz_list.has_value(), "the ordinates (gz_m)"},
                                           std::pair{question.angles.has_value(), "their angles (heel_deg)"}}) {
            if (!stated) {
                missing += (missing.empty() ? "" : " and ") + std::string(name);
            }
        }
        throw ValueError("P-GZ-CRIT: Simpson's rule on stated ordinates cannot be worked without " + missing +
                         ", which the question does not state");
    }
    if (question.gz_list && question.angles && question.gz_list->size() != question.angles->size()) {
        throw ValueError("P-GZ-CRIT: the stated ordinates (gz_m, " + std::to_string(question.gz_list->size()) +
                         ") and their angles (" + question.angles_key + ", " +
                         std::to_string(question.angles->size()) + ") are not as many");
    }
    const bool condition = question.displacement_t || question.draught_m;
    // Left to run, a GM with nothing else beside it would fall into the interval programme and go
    // unused.
    if (question.gm_stated_m && !question.ordinates && !condition && !question.kg_m && !question.gz_table) {
        throw ValueError("P-GZ-CRIT: the areas from a stated GM cannot be worked without the GZ ordinates "
                         "(gz_ordinates_m), which the question does not state");
    }
    if (question.gz_table || (!condition && !question.kg_m) || (question.ordinates && !condition && !question.kg_m)) {
        return;  // the stated curve, the interval alone, or the areas from stated ordinates
    }
    // The curve from her condition: where she floats (or a stated KN or KM
    // to work from) and her KG.
    if (!condition && !question.kn && !question.km_m) {
        throw ValueError("P-GZ-CRIT: the GZ curve cannot be formed without her displacement (displacement_t) or "
                         "draught (draught_m), or the GZ ordinates themselves (gz_m), which the question does not "
                         "state");
    }
    // Here the displacement or the draught is known, and the KG is the one figure still wanting.
    if (!question.kg_m) {
        throw ValueError("P-GZ-CRIT: the GZ curve cannot be formed without her KG (kg_m, or kg_fluid_m with her free "
                         "surface in it), or the GZ ordinates themselves (gz_m), which the question does not state");
    }
}

// Chooses the programme, runs it and closes the results. A solver is good for one run, since the
// results are moved out at the end and the stage count is not set back; a second solve needs a new
// GZSolver.
Json GZSolver::run()
{
    refuse_missing_figures();
    const bool simpson_lists = question.rule && question.gz_list && question.angles &&
                               question.gz_list->size() == question.angles->size();
    if (simpson_lists) {
        programme = "simpson on stated ordinates";
        run_simpson();
    } else if (question.ordinates && !question.displacement_t && !question.kg_m) {
        programme = "areas from stated ordinates";
        run_areas_from_ordinates();
    } else if (!question.displacement_t && !question.draught_m && !question.kg_m && !question.gz_table) {
        // A stated GZ table is something to assess even without a condition.
        programme = "interval only";
        // Also reached by a question with a KN or a KM but no displacement, draught or KG: it gets
        // the interval in radians and nothing more.
        run_interval();
    } else {
        stage_read();
        stage_condition();
        stage_hydrostatics();
        stage_kn();
        stage_gz();
        stage_curve();
        // Without rows there is no curve to take areas from, but the criteria stage still runs.
        if (!rows.empty()) {
            stage_areas();
        }
        stage_criteria();
        book_beside();
        // Has to follow the stages above, as it reads their figures back from out.
        erratum_flag();
    }
    // Every programme says so where the ship named is no book (the full one
    // in its read stage already; a note is not repeated).
    if (auto note = unknown_ship_note(question.given, store)) {
        notes.push_back(*note);
    }
    // The figures first, then the id and the programme.
    results::put(out, "problem", Json(GZ_CRIT_ID));
    results::put(out, "programme", Json(programme));
    if (!with_working) {
        // out is a member, so without the move it would be copied on return.
        return std::move(out);
    }
    return finish();
}

// ---------------------------------------------------------------------------
// The frame

Stage& GZSolver::stage(const std::string& key, const std::string& title, const std::string& formula)
{
    // The count rises as a stage is opened, so numbers follow the order of the calls and a stage
    // that is skipped leaves no gap.
    return working.stage(++stage_count, key, title, formula);
}

void GZSolver::interval_line(Stage& s, double interval_deg)
{
    const double h = checked_div(interval_deg, question.divisor, "the common interval in radians");
    s.line("Common interval h = degrees / 57.3", general(interval_deg) + " / " + general(question.divisor),
           fixed(h, 5) + " rad");
    s.note("The interval must be in radians for the area to come out in metre radians; a degree interval makes every "
           "area 57.3 times too large.");
    set(s, "common_interval_deg", interval_deg);
    set(s, "common_interval_rad", h);
}

void GZSolver::run_interval()
{
    Stage& s = stage("interval", "The common interval in radians", "h = degrees / 57.3");
    // A stated zero falls back to 10 just as a missing interval does, which leaves negative
    // figures for the refusal below.
    const double interval = question.interval_deg.value_or(0.0) != 0.0 ? *question.interval_deg : 10.0;
    if (!question.interval_deg) {
        s.note("No interval is stated (interval_deg); 10 degrees is assumed.");
    }
    if (interval < 0.0) {
        throw ValueError("P-GZ-CRIT: the common interval must be above zero, not " + general(interval) + " degrees");
    }
    interval_line(s, interval);
}

// Refuses in a fixed order, first the count, then the angles, then the interval, before it works
// the area by the rule the question names. The other rule is tried last as a comparison and cannot
// fail the question. The rule, ordinates and angles are read without a test, since run calls this
// only when all three are stated and the lists are of equal length.
void GZSolver::run_simpson()
{
    const std::string rule_text = *question.rule;
    Stage& s = stage("simpson", "Simpson's " + rule_text + " rule on the stated ordinates",
                     "Area = factor x h x sum(multiplier x ordinate);  h = degrees / 57.3;  first rule factor 1/3, "
                     "multipliers 1 4 2 ... 4 1;  second rule factor 3/8, multipliers 1 3 3 2 3 3 ... 1");
    // The rule a text names: a word "second" or "first" decides ("Simpson's
    // first rule" is the first rule although it begins with an 's'); otherwise
    // a text beginning with 's' is the second rule.
    const std::string words = given::lower(given::trimmed(rule_text));
    // So "Second rule" and a bare "Simpson" both give the second rule, while "Simpson's first
    // rule" and "1/3" give the first.
    const bool second = given::contains(words, "second") ||
                        (!given::contains(words, "first") && words.rfind('s', 0) == 0);
    const std::string rule = second ? "second" : "first";
    const std::vector<double>& ordinates = *question.gz_list;
    const std::vector<double>& angles = *question.angles;
    // A count the rule cannot take is refused before anything else, so a
    // single ordinate is refused even when no interval is stated.
    (void)simpson_multipliers(ordinates.size(), rule);
    for (std::size_t i = 1; i < angles.size(); ++i) {
        if (!(angles[i] > angles[i - 1])) {
            throw ValueError("P-GZ-CRIT: the stated angles must increase from one ordinate to the next; " +
                             general(angles[i]) + " follows " + general(angles[i - 1]) + " at " +
                             question.angles_key + "[" + std::to_string(i + 1) + "]");
        }
    }
    // angles[1] exists because both rules need at least three ordinates, fewer have been refused
    // by the count check above, and there is one angle for each ordinate.
    const double interval = question.interval_deg ? *question.interval_deg : angles[1] - angles[0];
    if (!(interval > 0.0)) {
        throw ValueError("P-GZ-CRIT: the common interval must be above zero, not " + general(interval) + " degrees");
    }
    interval_line(s, interval);

    // Ordinates 0, 0.1, 0.2 at 10 degrees by the first rule give 0 + 0.4 + 0.2 = 0.6, and 1/3 x
    // 0.17452 x 0.6 = 0.0349 m rad.
    const SimpsonResult r = simpson(ordinates, interval, rule, question.divisor);
    for (std::size_t i = 0; i < ordinates.size(); ++i) {
        s.line("  " + general(angles[i]) + " deg", fixed(ordinates[i], 3) + " x " + std::to_string(r.multipliers[i]),
               fixed(r.products[i], 3));
    }
    s.line("Sum of products", "", fixed(r.sum_of_products, 3));
    const char* factor_text = rule == "first" ? "1/3" : "3/8";
    s.line(std::string("Area = ") + factor_text + " x h x sum",
           std::string(factor_text) + " x " + fixed(r.h_rad, 5) + " x " + fixed(r.sum_of_products, 3),
           fixed(r.area_mrad, 4) + " m rad");

    set(s, "rule", rule);
    set(s, "multipliers", Json(r.multipliers));
    set(s, "sum_of_products", r.sum_of_products);
    set(s, "area_mrad", r.area_mrad);
    set(s, "ordinates_m", Json(ordinates));
    set(s, "angles_deg", Json(angles));

    const std::string other = rule == "first" ? "second" : "first";
    // The other rule often cannot take the count: five ordinates suit the first rule but not the
    // second. Its ValueError becomes a note, and the area already stored stands. The two areas
    // under names carrying the rule are stored only when both rules work.
    try {
        const SimpsonResult o = simpson(ordinates, interval, other, question.divisor);
        // The two rules are said to agree only when they do, at 3 decimals.
        const bool agree = fixed(round_half_up(o.area_mrad, 3), 3) == fixed(round_half_up(r.area_mrad, 3), 3);
        s.note("The " + other + " rule on the same ordinates gives " + fixed(o.area_mrad, 4) + " m rad" +
               (agree ? "; the two rules agree to the third decimal when both are admissible."
                      : "; the two rules differ at the third decimal here, " + fixed(round_half_up(r.area_mrad, 3), 3) +
                            " against " + fixed(round_half_up(o.area_mrad, 3), 3) + " m rad."));
        set(s, "area_" + other + "_rule_mrad", o.area_mrad);
        set(s, "area_" + rule + "_rule_mrad", r.area_mrad);
    } catch (const ValueError& refused) {
        s.note("The " + other + " rule is not admissible here: " + refused.what() + ".");
    }
}

// Near upright GZ is close to GM times the heel in radians, so GM over the divisor is the rise of
// GZ per degree: 1.146 m over 57.3 gives 0.02 m. Empty while no GM is known.
std::optional<double> GZSolver::slope0() const
{
    if (!gm_m) {
        return std::nullopt;
    }
    return *gm_m / question.divisor;
}

// Keeps the order of rows, and keeps a GZ of zero, since the test is whether the chain has a
// figure at all. The pointers look into rows and are lost if that vector grows or is replaced.
std::vector<const GZRow*> GZSolver::rows_of(const std::string& chain) const
{
    std::vector<const GZRow*> out_rows;
    for (const GZRow& r : rows) {
        if (r.gz(chain)) {
            out_rows.push_back(&r);
        }
    }
    return out_rows;
}

// Gives the chain's points by ascending angle, adding 0 at 0 degrees when no row stands there:
// rows at 10 and 20 give points at 0, 10 and 20. The tolerance prevents a second point beside a
// row that is zero but for rounding. Where two rows share an angle, the later one is kept.
std::map<double, double> GZSolver::points_of(const std::string& chain) const
{
    std::map<double, double> points;
    bool at_origin = false;
    for (const GZRow* r : rows_of(chain)) {
        at_origin = at_origin || std::fabs(r->angle_deg) <= 1e-9;
    }
    if (!at_origin) {
        points[0.0] = 0.0;
    }
    for (const GZRow* r : rows_of(chain)) {
        points[r->angle_deg] = *r->gz(chain);
    }
    return points;
}

/// The range of positive stability off the canonical chain's ordinates: linear
/// between the last positive one and the next, and off the drawn curve.
void GZSolver::curve_range(Stage& s, const std::vector<const GZRow*>& canon, double angle_max, int gd)
{
    // canon must hold at least one row, and its rows are taken to run by ascending angle.
    const GZRow* last = canon.back();
    // A curve still above zero at its last row has no crossing to read, so the range is stored as
    // a text and no degree figure is given. erratum_flag names that text key beside the degree
    // one.
    if (*last->gz(GZ_CHAIN) > 0.0) {
        const std::string beyond = "beyond " + general(last->angle_deg) + " deg";
        s.line("Range of positive stability", "",
               beyond + ": GZ is still " + signed_fixed(*last->gz(GZ_CHAIN), gd) +
                   " m at the last tabulated angle, so the vanishing angle is off the end of the table and is not "
                   "extrapolated");
        set(s, "angle_vanishing_stability_text", beyond);
        return;
    }
    for (std::size_t i = 1; i < canon.size(); ++i) {
        const double g1 = *canon[i - 1]->gz(GZ_CHAIN);
        const double g2 = *canon[i]->gz(GZ_CHAIN);
        // The first fall from above zero to zero or below ends the loop. The same test keeps g1 -
        // g2 above zero for the division that follows.
        if (!(g1 > 0.0 && g2 <= 0.0)) {
            continue;
        }
        const double a1 = canon[i - 1]->angle_deg;
        const double a2 = canon[i]->angle_deg;
        // With 0.20 m at 60 degrees and -0.30 m at 70 this is 60 + 10 x 0.20 / 0.50 = 64.0
        // degrees.
        const double vanishing = a1 + (a2 - a1) * g1 / (g1 - g2);
        set(s, "angle_vanishing_stability_deg", vanishing);
        set(s, "angle_vanishing_stability_linear_deg", vanishing);
        s.line("Angle of vanishing stability (linear between ordinates)",
               general(a1) + " + (" + general(a2) + " - " + general(a1) + ") x " + fixed(g1, gd) + " / (" +
                   fixed(g1, gd) + " + " + fixed(std::fabs(g2), gd) + ")",
               fixed(vanishing, 1) + " deg");
        if (const auto curve = curves.find(GZ_CHAIN); curve != curves.end()) {
            // Searched from the angle of maximum GZ onward, so that the curve's zero at upright is
            // not taken for the vanishing angle.
            if (const auto zero = curve->second.zero_after(angle_max)) {
                set(s, "angle_vanishing_stability_curve_deg", *zero);
                s.line("Angle of vanishing stability (drawn curve)", "", fixed(*zero, 1) + " deg");
            } else {
                s.note("The drawn curve does not cross zero after its tabulated maximum, so only the linear "
                       "vanishing angle is given.");
            }
        }
        return;
    }
    // As the last ordinate is not above zero, this is reached when none before it was either, as
    // with 0.00, -0.05, -0.10.
    s.note("No tabulated GZ is above zero followed by one at or below it, so no angle of vanishing stability is read.");
}

// ---------------------------------------------------------------------------
// The erratum flag

void GZSolver::erratum_flag()
{
    // The second solver made below carries a fitted_kn, so its own call returns here; without that
    // test each solve would start another. A stated GZ table, or a KN that was not looked up,
    // leaves nothing to compare, and the note needs a stage to stand on.
    if (fitted_kn || !kn || !kn->lookup || question.gz_table || working.stages().empty()) {
        return;
    }
    // Goes into the area labels below: a governing angle of 38 gives "the area 0 to 38 deg", and
    // 40 is used when the results hold no number for it.
    std::string upper = "40";
    if (const auto found = out.find("governing_upper_angle_deg"); found != out.end() && found->is_number()) {
        upper = general(found->get<double>());
    }
    const std::vector<ShownFigure> figures = {
        {"max_gz_m", "the maximum GZ", 2, "m"},
        {"angle_max_gz_deg", "the angle of maximum GZ", 1, "deg"},
        {"angle_vanishing_stability_deg", "the angle of vanishing stability", 1, "deg",
         "angle_vanishing_stability_text"},
        {"area_0_30_mrad", "the area 0 to 30 deg", 4, "m rad"},
        {"area_0_40_mrad", "the area 0 to " + upper + " deg", 4, "m rad"},
        {"area_30_40_mrad", "the area 30 to " + upper + " deg", 4, "m rad"},
        {"gz_at_30_or_beyond_m", "the GZ at 30 deg or beyond", 2, "m"},
    };
    const std::vector<ShownVerdict> verdicts = {
        {"complies_load_line_1998", "the verdict under the 1998 Load Line Regulations"},
        {"complies_is_code_2008", "the verdict under the 2008 IS Code"},
    };
    // Solves the same question afresh in a new solver, so the figures and the working of this one
    // are not touched. It is passed as a function and costs nothing unless it is called.
    const auto again = [this](const KNSet& fit) {
        GZSolver redo(question.given, store);
        redo.fitted_kn = fit;
        return redo.run();
    };
    // The namespace is needed, because inside the class the bare name would find this member and
    // not the free function.
    if (auto note = gz::erratum_flag(*kn, out, again, figures, verdicts)) {
        working.stages().back().note(*note);
    }
}

}  // namespace stability::problems::gz
