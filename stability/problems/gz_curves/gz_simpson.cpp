// "P-SIMPSON": stated ordinates integrated by every rule their count admits,
// the areas to 30 and 40 degrees when they run from 0 at 10 degree spacing,
// and the dynamical stability W x area. Stages carry fixed numbers (1 read,
// 2 rules, 3 areas, 4 dynamical) so a working may number them 1, 2, 4.

#include "stability/problems/gz_curves/gz_family.h"

#include "stability/errors.h"
#include "stability/figures/gz.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/solver_base.h"
#include "stability/tables/table.h"
#include "stability/working.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stability::problems::gz {
namespace {

// Works the area under stated ordinates by Simpson's rules. read_stated turns the question's list
// or mapping into ordinates and, where given, angles; SimpsonSolver then carries them through its
// stages. Its read step settles the ordinates, angles and interval that the later stages share,
// stage_rules chooses the area, and stage_dynamical multiplies that area by the displacement.
// Input that cannot be worked is refused with a ValueError, but a count of ordinates that suits
// neither rule only earns a note.
constexpr double SAME = 1e-9;

/// The ordinates as stated, with the angles a mapping (or an angle list) gives.
struct Stated {
    std::vector<double> ordinates_m;
    // Empty when a list of ordinates comes without an array of angles; SimpsonSolver::read then
    // counts them up from the interval.
    std::optional<std::vector<double>> angles_deg;
    /// The name the angles were stated under, when stated as a list.
    std::string angles_key;
};

std::string quoted(const Json& value)
{
    return value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
}

// Forms one sentence for either list, such as: the ordinates must be numbers; gz_m gives item 3:
// "abc".
[[noreturn]] void not_numbers(const char* what, const std::string& key, const std::string& entry, const Json& value)
{
    throw ValueError(std::string("P-SIMPSON: the ") + what + " must be numbers; " + key + " gives " + entry + ": " +
                     quoted(value));
}

// Stops at the first item that is not a number, so a list that comes back has one figure for each
// item stated. Items are counted from 1 in the refusal.
std::vector<double> numbers_of(const Json& list, const std::string& key, const char* what)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto figure = to_number(list[i]);
        if (!figure) {
            not_numbers(what, key, "item " + std::to_string(i + 1), list[i]);
        }
        out.push_back(*figure);
    }
    return out;
}

// Simpson's rules integrate the ordinates the question states.
constexpr given::Need ORDINATES_NEEDS[] = {{{&figures::gz_simpson_ordinates}}};
constexpr given::Route ORDINATES = {"the area by Simpson's rules", ORDINATES_NEEDS};

// A mapping brings its own angles, so a separate angle list is looked at only beside a plain list
// of ordinates. What is returned holds at least one ordinate, and any angles match the ordinates
// in number and place.
Stated read_stated(const Json& given)
{
    Stated s;
    const std::optional<std::string> stated_key = given::key_of(given, figures::gz_simpson_ordinates);
    const Json* value = &given::value_of(given, figures::gz_simpson_ordinates);
    // A key that is absent and a key holding null are refused alike. The dereference of stated_key
    // below relies on refuse_missing not returning.
    if (!stated_key || value->is_null()) {
        given::refuse_missing(ORDINATES_NEEDS[0], ORDINATES);
    }
    const std::string key = *stated_key;
    if (value->is_object()) {
        std::vector<std::pair<double, double>> pairs;
        for (const auto& [angle_text, figure] : value->items()) {
            // The keys of a mapping are text, so the angle is wrapped as Json to be read by the
            // same to_number as its ordinate.
            const auto angle = to_number(Json(angle_text));
            const auto y = to_number(figure);
            if (!angle || !y) {
                not_numbers("ordinates", key, "'" + angle_text + "'", figure);
            }
            pairs.emplace_back(*angle, *y);
        }
        // Sorted as numbers, because as text "10" would come before "5". Two keys that read as the
        // same angle stay side by side here, and check_spacing refuses them afterwards.
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<double> angles;
        for (const auto& [angle, y] : pairs) {
            angles.push_back(angle);
            s.ordinates_m.push_back(y);
        }
        s.angles_deg = std::move(angles);
    } else if (value->is_array()) {
        s.ordinates_m = numbers_of(*value, key, "ordinates");
        // Anything but an array under the angle names is passed over, and the ordinates go on
        // without angles.
        if (const Json& a = given::value_of(given, figures::gz_angles); a.is_array()) {
            s.angles_key = *given::key_of(given, figures::gz_angles);
            s.angles_deg = numbers_of(a, s.angles_key, "angles");
        }
    } else {
        throw ValueError("P-SIMPSON: the ordinates must be a list of numbers or a mapping of angle to ordinate; " +
                         key + " gives " + quoted(*value));
    }
    if (s.ordinates_m.empty()) {
        throw ValueError("no ordinates to integrate");
    }
    // The solver walks both lists with one index, so they must be of one length before they leave
    // here.
    if (s.angles_deg && s.angles_deg->size() != s.ordinates_m.size()) {
        throw ValueError("P-SIMPSON: " + std::to_string(s.ordinates_m.size()) + " ordinates are stated against " +
                         std::to_string(s.angles_deg->size()) + " angles; state one angle for each ordinate");
    }
    return s;
}

/// The stated angles rise by one common step, or the question is refused
/// (an angle out of its place named as it was stated, key[n] counting from 1).
void check_spacing(const std::vector<double>& angles, const std::string& key)
{
    // Order is tested over the whole list before spacing, so that a repeated or falling angle gets
    // the message that fits it. Angles from a mapping have no list name, and the position is then
    // left out of the sentence.
    for (std::size_t i = 1; i < angles.size(); ++i) {
        if (!(angles[i] - angles[i - 1] > SAME)) {
            throw ValueError("P-SIMPSON: the stated angles must increase from one ordinate to the next; " +
                             general(angles[i]) + " follows " + general(angles[i - 1]) +
                             (key.empty() ? "" : " at " + key + "[" + std::to_string(i + 1) + "]"));
        }
    }
    for (std::size_t i = 2; i < angles.size(); ++i) {
        // Each step is held against the first one, not its neighbour, so small differences cannot
        // add up along the list. Angles 0, 10, 20, 35 fail here at 15 against 10; fewer than three
        // angles have nothing to compare.
        if (std::fabs((angles[i] - angles[i - 1]) - (angles[1] - angles[0])) > SAME) {
            throw ValueError("P-SIMPSON: the ordinates must be equally spaced");
        }
    }
}

// The first rule needs an even number of intervals (3, 5, 7 ordinates), the second a multiple of
// three (4, 7, 10). Seven ordinates admit both, and six or eight admit neither. Any name other
// than "first" is tested as the second rule.
bool admits(std::size_t n, const std::string& rule)
{
    return rule == "first" ? n >= 3 && n % 2 == 1 : n >= 4 && (n - 1) % 3 == 0;
}

std::string joined(const std::vector<int>& numbers)
{
    std::string out;
    for (int m : numbers) {
        out += (out.empty() ? "" : " ") + std::to_string(m);
    }
    return out;
}

/// "1 x 0.00 + 3 x 0.10 + 3 x 0.20 + 1 x 0.30": each multiplier with its
/// ordinate, the products joined by "+" so that no two figures run together.
std::string pairs_text(const SimpsonResult& r, const std::vector<double>& ordinates)
{
    std::string out;
    // The multipliers set the length of the loop, so the ordinates passed must be the same ones
    // that r was worked from.
    for (std::size_t i = 0; i < r.multipliers.size(); ++i) {
        out += (i ? " + " : "") + std::to_string(r.multipliers[i]) + " x " + fixed(ordinates[i], 2);
    }
    return out;
}

// Holds one question's figures between the stages. Each stage depends on members set by an earlier
// one, so the private methods are meant to be called from run, in its order.
class SimpsonSolver : SolverBase {
public:
    explicit SimpsonSolver(const Json& given) : SolverBase(SIMPSON_ID), question(given) {}

    // read has to come first, since it fills everything the others use, and stage_rules has to
    // come before the dynamical stage because it sets area_chosen_mrad. With six ordinates that
    // area stays empty, and neither the product nor the note on a missing displacement appears.
    Json run()
    {
        read();
        stage_rules();
        // stage_areas takes the first five ordinates to stand at 0, 10, 20, 30 and 40 degrees, so
        // all three tests must hold before it is called. With 15 degree spacing the question still
        // gets its rules and its whole area, without these part areas.
        if (std::fabs(interval_deg - 10.0) <= SAME && std::fabs(angles_deg.front()) <= SAME &&
            ordinates_m.size() >= 5) {
            stage_areas();
        }
        if (const auto W = num(question, figures::gz_displacement); W && area_chosen_mrad) {
            stage_dynamical(*W);
        } else if (area_chosen_mrad) {
            // The note goes on whichever stage was opened last: the areas when they were worked,
            // otherwise the rules.
            working.stages().back().note("No displacement is stated (displacement_t), so the dynamical stability "
                                         "(W x area) is not formed.");
        }
        return finish();
    }

private:
    void read()
    {
        // A stated divisor of zero counts as not stated, and DEG_PER_RAD stays in place.
        if (const auto d = num(question, figures::gz_divisor); d && *d != 0.0) {
            divisor = *d;
        }
        Stated stated = read_stated(question);
        ordinates_m = std::move(stated.ordinates_m);
        bool assumed = false;
        if (stated.angles_deg) {
            check_spacing(*stated.angles_deg, stated.angles_key);
        }
        // A stated interval is taken ahead of the spacing of the angles. A single angle has no
        // spacing to give, so it falls through to the assumed 10 degrees as well.
        if (const auto stated_interval = num(question, figures::gz_interval)) {
            interval_deg = *stated_interval;
        } else if (stated.angles_deg && stated.angles_deg->size() >= 2) {
            interval_deg = (*stated.angles_deg)[1] - (*stated.angles_deg)[0];
        } else {
            interval_deg = 10.0;
            assumed = true;
        }
        if (!(interval_deg > 0.0)) {
            throw ValueError("P-SIMPSON: the common interval must be above zero, not " + general(interval_deg) +
                             " degrees");
        }
        if (stated.angles_deg) {
            angles_deg = std::move(*stated.angles_deg);
        } else {
            // Without stated angles the curve is taken to start upright: an interval of 15 gives
            // 0, 15, 30 and so on.
            for (std::size_t i = 0; i < ordinates_m.size(); ++i) {
                angles_deg.push_back(static_cast<double>(i) * interval_deg);
            }
        }
        // For 10 degrees over 57.3 this is 0.17452 rad, the h that brings the area out in metre
        // radians.
        interval_rad = checked_div(interval_deg, divisor, "the degree-per-radian divisor must not be zero");

        Stage& s = working.stage(1, "read", "The ordinates", "h = degrees / 57.3 so the area is in metre radians");
        for (std::size_t i = 0; i < ordinates_m.size(); ++i) {
            s.line("  " + general(angles_deg[i]) + " deg", "", fixed(ordinates_m[i], 3) + " m");
        }
        s.line("Common interval h", general(interval_deg) + " / " + general(divisor), fixed(interval_rad, 5) + " rad");
        if (assumed) {
            s.note("No interval stated; 10 degrees assumed.");
        }
        // The ordinates are the question's own: a ship it names that is no
        // book is said so, and no book is read.
        if (auto note = unknown_ship_note(question)) {
            s.note(*note);
        }
        set(s, "common_interval_deg", interval_deg);
        set(s, "common_interval_rad", interval_rad);
        set(s, "ordinates_m", Json(ordinates_m));
        set(s, "angles_deg", Json(angles_deg));
    }

    // Works each rule the count admits and stores its figures under names carrying the rule; the
    // first one worked is stored again under the plain names. With seven ordinates area_mrad is
    // therefore the first rule's figure, and with four it is the second's.
    void stage_rules()
    {
        Stage& s = working.stage(
            2, "rules", "Which rule the count of ordinates admits",
            "first rule: odd count, 1/3 h (1 4 2 ... 4 1);  second rule: 3k + 1, 3/8 h (1 3 3 2 3 3 ... 1)");
        const std::size_t n = ordinates_m.size();
        auto word = [n](const char* rule) { return admits(n, rule) ? "admissible" : "not admissible"; };
        s.line("Ordinates", "",
               std::to_string(n) + ": first rule " + word("first") + ", second rule " + word("second"));
        std::vector<SimpsonResult> worked;
        for (const std::string rule : {"first", "second"}) {
            if (!admits(n, rule)) {
                continue;
            }
            const SimpsonResult r = simpson(ordinates_m, interval_deg, rule, divisor);
            s.line(rule + " rule multipliers", "", joined(r.multipliers));
            s.line(rule + " rule sum of products", "", fixed(r.sum_of_products, 4));
            s.line(rule + " rule area",
                   std::string(rule == "first" ? "1/3" : "3/8") + " x " + fixed(r.h_rad, 5) + " x " +
                       fixed(r.sum_of_products, 4),
                   fixed(r.area_mrad, 4) + " m rad");
            set(s, "area_" + rule + "_rule_mrad", r.area_mrad);
            set(s, "multipliers_" + rule + "_rule", Json(r.multipliers));
            set(s, "sum_of_products_" + rule + "_rule", r.sum_of_products);
            worked.push_back(r);
        }
        // Returning here leaves area_chosen_mrad empty, which is how run knows that there is no
        // area to multiply.
        if (worked.empty()) {
            s.note(std::to_string(n) + " ordinates suit neither rule; combine a first rule span with a second rule span.");
            return;
        }
        const SimpsonResult& r = worked.front();
        area_chosen_mrad = r.area_mrad;
        set(s, "rule", r.rule);
        set(s, "multipliers", Json(r.multipliers));
        set(s, "sum_of_products", r.sum_of_products);
        set(s, "area_mrad", r.area_mrad);
        if (worked.size() == 2) {
            // Said to agree only where they do, to the third decimal.
            const double first = round_half_up(worked[0].area_mrad, 3);
            const double second = round_half_up(worked[1].area_mrad, 3);
            // Compared as text of three decimals, not as doubles, so that the wording fits the two
            // figures printed in the other branch.
            if (fixed(first, 3) == fixed(second, 3)) {
                s.note("Both rules are admissible and agree to the third decimal; the first rule's figure is the one "
                       "returned under area_mrad.");
            } else {
                s.note("Both rules are admissible but differ at the third decimal (" + fixed(first, 3) + " against " +
                       fixed(second, 3) + " m rad); the first rule's figure is the one returned under area_mrad.");
            }
        }
    }

    // Four ordinates suit only the second rule and five only the first, and the two ordinates at
    // 30 and 40 suit neither, hence the subtraction. Ordinates 0, 0.1, 0.2, 0.3, 0.4 give sums of
    // 1.2 and 2.4, areas of 0.0785 and 0.1396 m rad, and 0.0611 between them.
    void stage_areas()
    {
        Stage& s = working.stage(3, "areas", "Areas to 30 and 40 degrees",
                                 "0-30: four ordinates, second rule;  0-40: five, first rule;  30-40 by subtraction");
        // Needs at least five ordinates, which run has tested; with fewer these iterators would
        // pass the end.
        const std::vector<double> four(ordinates_m.begin(), ordinates_m.begin() + 4);
        const std::vector<double> five(ordinates_m.begin(), ordinates_m.begin() + 5);
        const SimpsonResult to_30 = simpson(four, 10.0, "second", divisor);
        const SimpsonResult to_40 = simpson(five, 10.0, "first", divisor);
        const double between = to_40.area_mrad - to_30.area_mrad;
        s.line("0 to 30, second rule", pairs_text(to_30, four),
               "sum " + fixed(to_30.sum_of_products, 3) + " -> " + fixed(to_30.area_mrad, 4) + " m rad");
        s.line("0 to 40, first rule", pairs_text(to_40, five),
               "sum " + fixed(to_40.sum_of_products, 3) + " -> " + fixed(to_40.area_mrad, 4) + " m rad");
        // printed_line serves the displayed line only; the results stored below keep the full
        // difference in between.
        const PrintedLine areas = printed_line(
            [&](const Shown& p) { return p(to_40.area_mrad, 4) - p(to_30.area_mrad, 4); }, between, 4);
        s.line("30 to 40 by subtraction",
               areas.operands.text(to_40.area_mrad, 4) + " - " + areas.operands.text(to_30.area_mrad, 4),
               areas.result + " m rad");
        set(s, "area_to_30_mrad", to_30.area_mrad);
        set(s, "area_0_30_mrad", to_30.area_mrad);
        set(s, "area_to_40_mrad", to_40.area_mrad);
        set(s, "area_0_40_mrad", to_40.area_mrad);
        set(s, "area_30_to_40_mrad", between);
        set(s, "area_30_40_mrad", between);
        set(s, "rule_0_30", "second");
        set(s, "rule_0_40", "first");
    }

    // Reads area_chosen_mrad without testing it, so it may be called only once stage_rules has set
    // it. For 10000 t and 0.1396 m rad the product is 1396.0 t m rad.
    void stage_dynamical(double W)
    {
        // A displacement that is stated but zero or negative is refused, whereas one not stated at
        // all only brings a note in run.
        if (!(W > 0.0)) {
            throw ValueError("P-SIMPSON: the displacement must be above zero, not " + general(W) + " t");
        }
        Stage& s = working.stage(4, "dynamical", "Dynamical stability", "W x area, tonne metre radians");
        // A very large displacement can take the product beyond what a double holds, so it is
        // checked before anything is shown or stored.
        const double value = require_finite(W * *area_chosen_mrad, "the dynamical stability");
        const int area_decimals = factor_decimals(W, 1);
        const PrintedLine product = printed_line(
            [&](const Shown& p) { return p(W, 0) * p(*area_chosen_mrad, area_decimals); }, value, 1);
        s.line("Dynamical stability = W x area",
               product.operands.text(W, 0) + " x " + product.operands.text(*area_chosen_mrad, area_decimals),
               product.result + " t m rad");
        set(s, "dynamical_stability_tmr", value);
        set(s, "dynamical_stability_tm_rad", value);
    }

    // Only a reference is kept, so the mapping must outlive the solver; solve_simpson makes and
    // runs it in one expression.
    const Json& question;
    double divisor = DEG_PER_RAD;
    double interval_deg = 10.0;
    double interval_rad = 0.0;
    std::vector<double> ordinates_m;
    std::vector<double> angles_deg;
    /// The area of the first admissible rule.
    std::optional<double> area_chosen_mrad;
};

}  // namespace

// Anything but a mapping, null included, is refused here with the same sentence as an empty list
// of ordinates.
Json solve_simpson(const Json& given)
{
    if (!given.is_object()) {
        throw ValueError("no ordinates to integrate");
    }
    return SimpsonSolver(given).run();
}

}  // namespace stability::problems::gz
