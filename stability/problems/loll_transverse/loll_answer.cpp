// The default route: the angle of loll by the examiner's printed chain, the
// GM at the loll, GZ by the wall-sided formula, the initial KN ordinates, the
// cure by pressing up a tank, and the list that off-centre weights cause.

#include "stability/problems/loll_transverse/loll_solver.h"

#include "stability/errors.h"
#include "stability/figures/loll.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/given/screens.h"
#include "stability/numfmt.h"
#include "stability/problems/loll_transverse/loll_helpers.h"
#include "stability/results.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::loll {

// Works the route in a fixed order: refuse for want of a BM, settle a question with two KGs and
// stop, otherwise publish the final condition, then the loll, the wall-sided levers, the KN
// ordinates, the pressing up and the list. The helpers take what they need from the members
// metacentre_final, gm_final_m and displacement_final_t, so those must be worked before this is
// called.
void LollSolver::solve_loll_and_list()
{
    programme = "loll";
    Stage& s = open("answer", "The angle she comes to rest at",
                    "tan^2(loll) = -2 GM / BM with G ON THE CENTRELINE;  a list, by contrast, is tan(list) = listing "
                    "moment / (W x GM)");
    const std::optional<double> bm = metacentre_final.bm_m;
    // When two KGs are stated, the GM handed to the check is that of the second KG, because that
    // is the GM the loll is worked from below.
    refuse_no_bm(question.kg_b_m && question.kg_m && metacentre_final.km_m
                     ? std::optional<double>(*metacentre_final.km_m - *question.kg_b_m)
                     : gm_final_m,
                 bm);
    // Two KGs set against one KM: the first GM gives the righting lever, the second the loll. The
    // return leaves out the final-condition keys, the pressing up and the list for such a
    // question.
    if (question.kg_b_m && question.kg_m && metacentre_final.km_m) {
        const double gm_a = *metacentre_final.km_m - *question.kg_m;
        const double gm_b = *metacentre_final.km_m - *question.kg_b_m;
        s.line("GM with the first KG", fx(*metacentre_final.km_m, 3) + " - " + fx(*question.kg_m, 3),
               sfx(gm_a, 4) + " m");
        s.line("GM with the second KG", fx(*metacentre_final.km_m, 3) + " - " + fx(*question.kg_b_m, 3),
               sfx(gm_b, 4) + " m");
        results::put(out, "gm_a_m", gm_a);
        results::put(out, "gm_b_m", gm_b);
        wall_sided(s, gm_a, bm, "a");
        report_loll(gm_b, bm, {"loll_deg", "angle_of_loll_deg"}, s, "");
        return;
    }

    results::put(out, {"gm_m", "gm_fluid_m", "fluid_gm_m", "gm_final_m", "gm_fluid_final_m"}, gm_final_m);
    results::put(out, "displacement_t", displacement_final_t);
    results::put(out, "draught_m", draught_final_m);
    // Neutral equilibrium is an exact zero. The least negative GM goes on to report_loll, which
    // gives no angle for a zero or positive one.
    if (gm_final_m && *gm_final_m == 0.0) {
        s.line("GM", "", sfx(*gm_final_m, 4) + " m, zero: she is in neutral equilibrium upright");
    } else if (gm_final_m && *gm_final_m > 0.0) {
        s.line("GM", "",
               rounded_true(*gm_final_m, 4, true).text + " m, positive: she is stable upright and does not loll");
    }
    if (gm_final_m && *gm_final_m < 0.0 && !(bm && *bm > 0.0)) {
        s.note("BM is not above zero here, so no angle of loll can be formed: tan^2(loll) = -2 GM / BM needs a "
               "positive BM.");
    }
    // An angle comes back only for a negative GM, a positive BM and a loll inside the deck edge,
    // so gm_final_m is known to hold a figure in here.
    if (auto angle = report_loll(gm_final_m, bm, {"angle_of_loll_deg", "loll_deg"}, s, "")) {
        // Works from the unrounded final GM and the angle just reported. With GM -0.20 m and BM 5
        // m, tan(loll) = sqrt(0.08) = 0.2828, loll = 15.79 degrees, and GM there = 0.40 / 0.9623 =
        // 0.416 m.
        const double at_loll = gm_at_loll_from(*gm_final_m, *angle);
        const RoundedTrue at_loll_text = rounded_true(at_loll, 4);
        const Shown terms = shown_for([&](const Shown& p) { return -2.0 * p(*gm_final_m, 4) / cos_deg(p(*angle, 2)); },
                                      at_loll, at_loll_text.decimals);
        s.line("GM at the angle of loll = -2 GM / cos(loll)",
               "-2 x (" + terms.signed_text(*gm_final_m, 4) + ") / cos " + terms.text(*angle, 2),
               at_loll_text.text + " m, positive");
        results::put(out, {"gm_at_loll_m", "gm_at_angle_of_loll_m"}, at_loll);
    }
    wall_sided(s, gm_final_m, bm, "");
    kn_ordinates();
    press_up();
    list_from_weights(s);
}

// Works one angle of loll, writes its lines on the stage and publishes the angle and its tangent
// under every name given. An empty list of names writes the working and publishes nothing, which
// is how press_up treats the tanks after the first. Nothing comes back when there is no loll to
// work or it lies past the deck edge.
std::optional<double> LollSolver::report_loll(std::optional<double> gm_in, std::optional<double> bm,
                                              const std::vector<std::string>& names, Stage& s, const std::string& label)
{
    if (!gm_in || !bm || !(*gm_in < 0.0) || !(*bm > 0.0)) {
        return std::nullopt;
    }
    // The angle rests on the GM the hull hands back, which need not equal gm_in. The text in how
    // is printed beside the quotient so the reader sees which figure was taken.
    auto [used, how] = hull->gm_for_loll(*gm_in);
    // A negative GM over a positive BM already makes the quotient positive. The absolute value
    // keeps the root real whatever sign the GM handed back carries.
    const double t = std::sqrt(std::fabs(-2.0 * used / *bm));
    const double angle = atan_deg(t);
    const PrintedLine root = printed_line(
        [&](const Shown& p) { return std::sqrt(std::fabs(-2.0 * p(used, 4) / p(*bm, 4))); }, t, 4);
    s.line("tan(loll" + label + ") = sqrt(-2 GM / BM)",
           "sqrt(-2 x (" + root.operands.signed_text(used, 4) + ") / " + root.operands.text(*bm, 4) + ")   [GM " + how +
               "]",
           root.result);
    // Leaves before any key is written, and the empty return also makes solve_loll_and_list pass
    // over the GM at the loll.
    if (auto dei = beyond_deck_edge(angle)) {
        s.line("Angle of loll" + label, "",
               "She lolls beyond the deck edge (" + fx(*dei, 2) + " degrees): the condition is dangerous.");
        s.note("The wall-sided formula gives " + fx(angle, 2) +
               " degrees, past the deck edge where it no longer holds, so no angle of loll is published.");
        return std::nullopt;
    }
    s.line("Angle of loll" + label, "", fx(angle, 2) + " degrees, either side");
    // Compares the angle with one worked from gm_in itself. Small GMs part quickly: with BM 4 m, a
    // GM of -0.014 m gives 4.78 degrees and one of -0.01 m gives 4.04. The note changes no figure;
    // the angle published stays the printed one.
    if (auto exact = loll_deg_from(gm_in, bm); exact && std::fabs(*exact - angle) > 0.1) {
        s.note("The exact chain gives " + fx(*exact, 2) + " degrees against the printed " + fx(angle, 2) +
               ". The angle of loll is ill conditioned - it goes as the square root of a GM that is itself a "
               "difference of two nearly equal numbers - and the marking schemes round first.");
    }
    for (const std::string& k : names) {
        results::put(out, k, angle);
        results::put(out, "tan_" + k, t);
        std::string bare = k;
        // The tangent goes out under two spellings: loll_deg gives tan_loll_deg and tan_loll. The
        // length test keeps the subtraction from going below zero and leaves a name that is
        // nothing but the ending as it stands.
        if (bare.size() > 4 && bare.compare(bare.size() - 4, 4, "_deg") == 0) {
            bare.erase(bare.size() - 4);
        }
        results::put(out, "tan_" + bare, t);
    }
    return angle;
}

// Decides whether the wall-sided formula is used at small heels too. wall_sided asks it for the
// choice of formula and again for the note that explains that choice.
bool LollSolver::wall_sided_throughout() const
{
    // The stated value is returned, not the mere fact that it was stated, so a stated false forces
    // GM sin(heel) at small heels even for a box.
    if (question.use_wall_sided) {
        return *question.use_wall_sided;
    }
    return (problem_id == "P-WALLSIDED" || hull->kind == "box") && !question.km_constant;
}

// The angle at which her deck edge immerses, for the final draught when there is one and the
// initial draught otherwise. A final draught of zero counts as none, and the final displacement is
// used only together with the final draught.
std::optional<double> LollSolver::deck_edge() const
{
    const bool final = draught_final_m && *draught_final_m != 0.0;
    return hull->deck_edge_deg(final ? draught_final_m : draught_initial_m,
                               final && displacement_final_t ? displacement_final_t : displacement_initial_t);
}

std::optional<double> LollSolver::beyond_deck_edge(double angle) const
{
    const std::optional<double> dei = deck_edge();
    if (dei && std::fabs(angle) > *dei + DECK_EDGE_SLACK_DEG) {
        return dei;
    }
    return std::nullopt;
}

// Words alone: the caller must already have found the list to be past the edge. Both press_up_list
// and list_from_weights take their text from here.
std::string LollSolver::beyond_deck_edge_text(double list, double dei)
{
    return "the formula gives " + fx(list, 2) + " degrees, beyond deck-edge immersion at " + fx(dei, 2) +
           " degrees; it no longer holds there, only the cross curves can give the list";
}

// Gathers the heels, adds a box's deck edge where it is wanted, then works GZ and the righting
// moment heel by heel. Both GM and BM are needed even when every heel is small, but a box's
// deck-edge angle and freeboard are published before that test.
void LollSolver::wall_sided(Stage& s, std::optional<double> gm_in, std::optional<double> bm, const std::string& suffix)
{
    // The wall-sided lever is the same to either side of upright (GZ at -h is
    // -GZ at h), so each heel is worked at its size: the lever that rights
    // her from it, printed with no sign.
    std::vector<double> angles;
    for (double heel : question.heel_angles_deg) {
        angles.push_back(std::fabs(heel));
    }
    // Chosen by the same rule as in deck_edge, so the freeboard printed and the angle printed
    // belong to one draught.
    const std::optional<double> d = draught_final_m && *draught_final_m != 0.0 ? draught_final_m : draught_initial_m;
    // A box's deck edge is worked here from her freeboard; a book's is
    // printed, and bounds the angles below all the same.
    const std::optional<double> dei = hull->box ? deck_edge() : std::nullopt;
    if (dei) {
        results::put(
            out, {"deck_edge_immersion_deg", "theta_de_deg", "theta_deck_edge_deg", "angle_of_deck_edge_immersion_deg"},
            *dei);
        results::put(out, "freeboard_m", *hull->box->depth_m - *d);
        // With no heel stated a box is worked at her deck edge, so there is still an angle to
        // take. For depth 8 m, draught 6 m and breadth 16 m that is arctan(2 / 8) = 14.04 degrees.
        if (question.at_deck_edge || angles.empty()) {
            angles.push_back(*dei);
        }
        s.line("Angle of deck edge immersion = arctan((D - d) / (B/2))",
               "arctan((" + gx(*hull->box->depth_m) + " - " + fx(*d, 4) + ") / (" + gx(hull->box->breadth_m) + " / 2))",
               fx(*dei, 2) + " degrees");
    }
    if (angles.empty() || !gm_in || !bm) {
        return;
    }
    // These notes tell the reader what was assumed or left out. They alter neither the heels nor
    // the levers.
    if (condition_type()) {
        if (question.heel_angles_deg.empty()) {
            s.note("No heel is stated (angles_deg, heel_deg): GZ is worked at her angle of deck edge immersion.");
        } else if (dei && !question.at_deck_edge && problem_id == WALLSIDED_ID) {
            s.note("GZ is not asked at her deck edge (heel_at), so it is worked at the heels stated alone.");
        }
        if (!displacement_final_t) {
            s.note("No displacement is stated (displacement_t), so no righting moment W x GZ is found.");
        }
        const bool small = std::any_of(angles.begin(), angles.end(),
                                       [](double a) { return a <= SMALL_ANGLE_DEG + DECIMAL_SLACK; });
        if (small && wall_sided_throughout() && !question.use_wall_sided) {
            s.note("The wall-sided formula is taken at the small heels too: the question neither holds KM constant "
                   "(km_constant) nor directs GM sin(heel) there (use_wall_sided).");
        }
    }
    // The published levers carry this rounding, not just the printed lines. A GM of 0.347 m is
    // taken as 0.35, so GZ at 10 degrees by GM sin(heel) is 0.0608 m where the full figure would
    // give 0.0603.
    const double gm_r = round_half_up(*gm_in, 2);
    const double bm_r = round_half_up(*bm, 2);
    const bool throughout = wall_sided_throughout();
    // Declared outside the loop because the keys after it want the lever of the last heel worked.
    double gz = 0.0;
    bool worked = false;  // the last angle was worked, not beyond the deck edge
    for (double a : angles) {
        // The tangent has no finite value at 90 degrees. This test stands before the deck-edge
        // one, so such a heel fails the solve even when an edge is known and would have bounded
        // it.
        if (std::fabs(a) >= 90.0) {
            throw ValueError("A heel of " + gx(a) +
                             " degrees cannot be worked: the wall-sided formula holds only as far as the deck edge.");
        }
        // A heel past the edge gets a line but no key, and the loop goes on to the next heel.
        if (auto edge = beyond_deck_edge(a)) {
            worked = false;
            s.line("GZ at " + gx(a) + " degrees", "",
                   "beyond deck-edge immersion at " + fx(*edge, 2) +
                       " degrees; the wall-sided formula no longer holds, only the cross curves can give it");
            continue;
        }
        // The choice matters even at the limit. With GM 0.35 m and BM 5 m at 10 degrees, GM
        // sin(heel) gives 0.0608 m and the wall-sided formula 0.0743 m. The slack lets a heel a
        // hair over 10 degrees through rounding count as small.
        if (!throughout && std::fabs(a) <= SMALL_ANGLE_DEG + DECIMAL_SLACK) {
            worked = true;
            gz = gz_small_angle(gm_r, a);
            s.line("GZ at " + gx(a) + " degrees = GM sin(heel) (small angle)", fx(gm_r, 2) + " x sin " + gx(a),
                   fx(gz, 4) + " m");
        } else {
            worked = true;
            gz = gz_wall_sided(gm_r, bm_r, a);
            // The heel as the label has it when two decimals would not give it
            // (the deck-edge angle): the lever is worked at that angle.
            const std::string heel = std::fabs(round_half_up(a, 2) - a) < 1e-9 ? fx(a, 2) : gx(a);
            s.line("GZ at " + gx(a) + " degrees = sin(heel) x (GM + 0.5 BM tan^2 heel)",
                   "sin " + heel + " x (" + fx(gm_r, 2) + " + 0.5 x " + fx(bm_r, 2) + " x tan^2 " + heel +
                       ")   [GM and BM to two decimals, as the marking schemes take them]",
                   fx(gz, 4) + " m");
        }
        const std::string k = angle_key(a);
        results::put(out, "gz_" + k + "_m", gz);
        results::put(out, "gz_" + k + "deg_m", gz);
        if (displacement_final_t) {
            // The moment keeps its sign in the keys, so a capsizing moment is published as a
            // negative righting moment; the change of word is for the working line.
            const double rm = *displacement_final_t * gz;
            // A lever below zero turns her further over: no righting moment.
            const bool capsizing = rm < 0.0;
            const int gz_decimals = factor_decimals(*displacement_final_t, 1);
            const PrintedLine product = printed_line(
                [&](const Shown& p) { return p(*displacement_final_t, 1) * p(gz, gz_decimals); }, rm, 1);
            s.line(std::string(capsizing ? "Capsizing" : "Righting") + " moment at " + gx(a) + " degrees = W x GZ",
                   product.operands.text(*displacement_final_t, 1) + " x " + product.operands.text(gz, gz_decimals),
                   product.result + " t m");
            results::put(out, "righting_moment_" + k + "_tm", rm);
            results::put(out, "righting_moment_" + k + "deg_tm", rm);
        }
    }
    // With suffix "a" the key is gz_a_m and holds the lever of the last heel in the list. If that
    // heel lay past the deck edge the key is left out, even though an earlier heel was worked.
    if (!suffix.empty() && worked) {
        results::put(out, "gz_" + suffix + "_m", gz);
    }
    // The keys without a heel in their name are written for a single heel alone; with two or more
    // they would not say which lever they hold. gz_at_dei_m is added when that heel is a box's
    // deck edge, whether stated or put in above.
    if (angles.size() == 1 && worked) {
        results::put(out, "gz_m", gz);
        if (dei && std::fabs(angles[0] - *dei) < 1e-6) {
            results::put(out, "gz_at_dei_m", gz);
        }
        if (displacement_final_t) {
            results::put(out, "righting_moment_tm", *displacement_final_t * gz);
        }
    }
    s.note("The wall sided formula holds only as far as the deck edge immerses; beyond that the cross curves are the "
           "only route.");
}

// Publishes the levers of her initial condition from the ship's KN table, GZ = KN - KG sin(heel),
// and writes no working for them. It needs a ship, an initial KG and an initial displacement even
// when the table is entered on draught.
void LollSolver::kn_ordinates()
{
    if (!has_ship() || !kg_initial_m || !displacement_initial_t) {
        return;
    }
    try {
        auto table = book_table(*hull->ship, "kn_values");
        // A table with a displacement column is entered on it; draught is the fallback.
        const bool on_displacement = table->has_column("displacement_t");
        if (!on_displacement && !draught_initial_m) {
            return;  // a table entered on draught, and no draught to enter it on
        }
        Lookup lookup = on_displacement ? table->interpolate("displacement_t", *displacement_initial_t)
                                        : table->interpolate("draught_m", *draught_initial_m);
        for (const std::string& column : table->columns()) {
            const std::string head = "kn_";
            const std::string tail = "deg_m";
            // The name must be longer than its two ends together, so at least one character stands
            // between them: kn_30deg_m leaves "30".
            if (column.size() <= head.size() + tail.size() || column.compare(0, head.size(), head) != 0 ||
                column.compare(column.size() - tail.size(), tail.size(), tail) != 0) {
                continue;
            }
            const std::string digits = column.substr(head.size(), column.size() - head.size() - tail.size());
            // Whole degrees only. Without this test stoi would read "12.5" as 12 and publish the
            // lever under the wrong heel.
            if (digits.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            auto kn = lookup.get(column);
            if (!kn) {
                continue;
            }
            const int degrees = std::stoi(digits);
            // At 30 degrees a KN of 4.20 m with KG 7.50 m gives 4.20 - 3.75 = 0.45 m.
            const double gz = *kn - *kg_initial_m * sin_deg(degrees);
            results::put(out, "gz_" + std::to_string(degrees) + "deg_initial_m", gz);
            results::put(out, "gz_" + std::to_string(degrees) + "_initial_m", gz);
        }
    } catch (const TableNotFoundError&) {
        // The ordinates are an extra: a book without a KN table, or a
        // condition outside it, simply leaves them out. A KN table that is
        // there but damaged fails the solve in its own words.
    } catch (const OutOfRangeError&) {
    }
}

// Fills the tanks one after another in the order stated. Each is worked twice: on commencing, with
// its free surface and no weight, and full, with its weight and no free surface. The first tank
// that cannot be worked full ends the run, and the finishing keys then describe the last one that
// was.
void LollSolver::press_up()
{
    if (question.press_ups.empty() || !metacentre_initial.km_m) {
        return;
    }
    // Every tank is looked at before the stage is opened, so a fault in the third refuses the
    // question before any working for the first is written.
    for (const PressUp& p : question.press_ups) {
        if (!p.unstated.empty()) {
            throw ValueError(p.unstated);
        }
    }
    Stage& s = open("press_up", question.press_ups.size() > 1 ? "Pressing up the tanks" : "Pressing up the tank",
                    "the free surface arrives on opening the valve, the weight only as the tank fills");
    s.note("The cure for a loll is to LOWER G: press up the slack tanks on the LOW side first, one at a time. Moving "
           "weight to the high side, as for a list, can capsize her.");
    // GM, KG and displacement fall back to the initial condition separately, each where its own
    // final figure is wanting.
    const std::optional<double> gm_a = gm_final_m ? gm_final_m : gm_initial_m;
    const std::optional<double> kg_a = kg_fluid_m ? kg_fluid_m : kg_initial_m;
    const std::optional<double> w_a = displacement_final_t ? displacement_final_t : displacement_initial_t;
    results::put(out, {"gm_a_m", "gm_m"}, gm_a);
    results::put(out, "displacement_t", w_a);

    // The condition each tank starts from: the one before it full.
    std::optional<double> gm_now = gm_a;
    std::optional<double> kg_now = kg_a;
    std::optional<double> w_now = w_a;
    double moment_across = 0.0;
    struct Full {
        double w_t, kg_m, gm_m;
        Metacentre m;
    };
    // Both stay empty until a tank has been worked full, which is what keeps the finishing keys
    // out when none has.
    std::optional<Full> full;
    std::optional<double> list;
    for (std::size_t i = 0; i < question.press_ups.size(); ++i) {
        const PressUp& p = question.press_ups[i];
        const bool first = i == 0;
        // No stated inertia means no free surface. For i = 180 m4 and RD 1.025 the moment is 184.5
        // t m.
        const double fsm_tank = p.inertia_m4 ? *p.inertia_m4 * p.rd : 0.0;
        if (!p.rd_stated) {
            s.note(p.name + ": the RD of the liquid it is filled with is not stated (liquid_rd); the water's " +
                   fx(p.rd, 3) + " is assumed.");
        }
        if (fsm_tank != 0.0) {
            s.line("FSM of " + p.name + " = i x RD of the liquid in the tank",
                   gx(*p.inertia_m4) + " x " + fx(p.rd, 3), fx(fsm_tank, 1) + " t m");
            if (std::fabs(p.rd - question.water.rd()) > 1e-9) {
                s.note("The density is that of the liquid IN the tank, not of the sea outside.");
            }
        }
        // Over 8000 t, 184.5 t m costs 0.0231 m, so a GM of -0.1000 m becomes -0.1231 m before any
        // weight has come aboard. A missing or zero displacement gives no correction instead of a
        // division by zero.
        const double fsc_tank = w_now && *w_now != 0.0 ? fsm_tank / *w_now : 0.0;
        const std::optional<double> gm_b = gm_now ? std::optional<double>(*gm_now - fsc_tank) : std::nullopt;
        if (fsm_tank != 0.0 && w_now) {
            const RoundedTrue fsc_text = rounded_true(fsc_tank, 4);
            const Shown ratio = shown_for([&](const Shown& q) { return q(fsm_tank, 1) / q(*w_now, 1); }, fsc_tank,
                                          fsc_text.decimals);
            s.line("FSC = FSM / W", ratio.text(fsm_tank, 1) + " / " + ratio.text(*w_now, 1), fsc_text.text + " m");
            if (gm_now) {
                s.line("GM on commencing = GM - FSC", sfx(*gm_now, 4) + " - " + fx(fsc_tank, 4),
                       sfx(*gm_b, 4) + " m");
            }
        }
        // The commencing keys belong to the first tank. Later tanks show the same step in the
        // working alone, since the keys carry no tank name.
        if (first) {
            if (fsm_tank != 0.0) {
                results::put(out, {"fsm_tm", "fsm_on_commencing_tm"}, fsm_tank);
            }
            if (fsc_tank != 0.0) {
                results::put(out, "fsc_m", fsc_tank);
            }
            results::put(out, {"gm_b_m", "gm_on_commencing_m", "gm_effective_m"}, gm_b);
            if (kg_now) {
                results::put(out, "kg_effective_m", *kg_now + fsc_tank);
            }
            report_loll(gm_b, metacentre_final.bm_m, {"loll_b_deg", "loll_on_commencing_deg", "angle_of_loll_after_deg"},
                        s, " on commencing");
        } else {
            report_loll(gm_b, metacentre_final.bm_m, {}, s, " on commencing " + p.name);
        }

        // A stated weight wins over a volume. Otherwise 100 m3 at RD 1.025 gives 102.5 t.
        std::optional<double> weight = p.weight_t;
        if (!weight && p.volume_m3) {
            weight = *p.volume_m3 * p.rd;
            s.line("Weight of ballast = volume x RD", gx(*p.volume_m3) + " x " + fx(p.rd, 3), fx(*weight, 1) + " t");
        }
        // Compares a stated weight with the stated volume when both are given. A disagreement is
        // noted and the stated weight is still the one used.
        if (weight && p.weight_t && p.volume_m3) {
            if (const auto erratum = tank_capacity(nullptr, std::nullopt, p.volume_m3, p.rd, *weight, false).sentence()) {
                s.note(*erratum);
            }
        }
        // The commencing figures above stand even if the filling cannot be worked. The loop ends,
        // not merely this pass, because the next tank would have to start from this one full.
        if (!weight || !p.kg_m || p.negligible || !kg_now || !w_now) {
            break;
        }
        const double w_c = *w_now + *weight;
        // Written this way round so that a figure that is not a number also stops here, before the
        // division.
        if (!(w_c > 0.0)) {
            break;
        }
        // 8000 t at 7.500 m with 102.5 t at 0.60 m gives 60061.5 / 8102.5 = 7.4127 m. No
        // free-surface term is added for this tank, which is now full.
        const double kg_c = (*w_now * *kg_now + *weight * *p.kg_m) / w_c;
        const Metacentre m = hull->metacentre(w_c);
        s.line("W with " + (question.press_ups.size() > 1 ? p.name : std::string("the tank")) + " full", "",
               fx(w_c, 1) + " t");
        s.line("KG = moments / W",
               "(" + fx(*w_now, 1) + " x " + fx(*kg_now, 4) + " + " + fx(*weight, 1) + " x " + fx(*p.kg_m, 2) +
                   ") / " + fx(w_c, 1),
               fx(kg_c, 4) + " m");
        // Without a KM at the new displacement there is no GM; full is left unset for this tank,
        // so the finishing keys keep the tank before it.
        if (!m.km_m) {
            break;
        }
        const double gm_c = *m.km_m - kg_c;
        s.line("KM re-read at the new displacement", m.how, fmx(m.km_m) + " m");
        const PrintedLine difference = printed_line([&](const Shown& q) { return q(*m.km_m, 3) - q(kg_c, 4); }, gm_c, 4,
                                                    true);
        s.line("GM = KM - KG", difference.operands.text(*m.km_m, 3) + " - " + difference.operands.text(kg_c, 4),
               difference.result + " m");
        s.note("The tank is full, so its free surface has gone; the whole benefit is the weight low down plus the "
               "loss of the free surface.");
        // Taken before the new moment is added, so that press_up_list can tell moments that have
        // just cancelled from moments that never were.
        const bool was_across = moment_across != 0.0;
        moment_across += *weight * p.tcg_m.value_or(0.0);
        if (first) {
            results::put(out, {"tank_weight_t", "ballast_weight_t"}, *weight);
        }
        // Replaced at each tank, even by nothing: a list found for an earlier tank must not be
        // published for the finishing condition.
        list = press_up_list(s, p, *weight, w_c, gm_c, m, moment_across, was_across);
        w_now = w_c;
        kg_now = kg_c;
        gm_now = gm_c;
        full = Full{w_c, kg_c, gm_c, m};
    }
    // The condition she finishes in, with every tank filled that could be.
    if (full) {
        results::put(out, {"gm_c_m", "gm_after_m"}, full->gm_m);
        results::put(out, {"km_c_m", "km_after_m"}, full->m.km_m);
        results::put(out, {"kg_c_m", "kg_after_m"}, full->kg_m);
        results::put(out, {"displacement_c_t", "displacement_after_t"}, full->w_t);
        results::put(out, {"draught_c_m", "draught_after_m"}, full->m.draught_m);
    }
    // A list is set only in a pass that also sets full, so full can be read here without a test.
    // moment_across then belongs to the same tank.
    if (list) {
        results::put(out, {"gg_h_after_m", "ggh_after_m"}, std::fabs(moment_across / full->w_t));
        results::put(out, {"list_after_deg", "list_c_deg"}, std::fabs(*list));
        results::put(out, "list_after_side", *list == 0.0 ? std::string("upright") : side_word(*list));
    }
}

// The list with one tank full, signed starboard positive. It returns zero when the moments across
// have cancelled, and nothing when there were none, when BM cannot be read or when the list lies
// past the deck edge.
std::optional<double> LollSolver::press_up_list(Stage& s, const PressUp& p, double weight, double w_c, double gm_c,
                                                const Metacentre& m, double moment_across, bool was_across)
{
    if (p.tcg_m && *p.tcg_m != 0.0) {
        s.line("Moment across = w x d", fx(weight, 1) + " x " + fx(std::fabs(*p.tcg_m), 2),
               fx(weight * std::fabs(*p.tcg_m), 1) + " t m to " + side_word(*p.tcg_m));
    }
    if (moment_across == 0.0) {
        if (!was_across) {
            return std::nullopt;
        }
        s.line("GG_H = moments across / W", "", "0.0000 m: G is back on the centreline and she is upright");
        return 0.0;
    }
    const double ggh = moment_across / w_c;
    s.line("GG_H = moments across / W", fx(std::fabs(moment_across), 1) + " / " + fx(w_c, 1),
           fx(std::fabs(ggh), 4) + " m to " + side_word(ggh));
    if (!m.bm_m || !(*m.bm_m > 0.0)) {
        s.skip("BM cannot be read at the new displacement, so the list G off the centreline gives is not found.");
        return std::nullopt;
    }
    // The wall-sided lever equals G's lever off the centreline:
    // tan(list) (GM + BM tan^2(list) / 2) = GG_H. The left side rises with
    // the tangent past its least, so the root is one and bisection finds it.
    const double bm = *m.bm_m;
    // Solved for the size alone; the side is put back by the sign on return.
    const double target = std::fabs(ggh);
    // With a negative GM this lever dips below zero before it rises. For GM -0.10 m and BM 5 m it
    // is zero again at t = 0.2, the loll of 11.31 degrees, and a GG_H of 0.02 m is met near t =
    // 0.265, a list of about 14.8 degrees.
    auto lever = [&](double t) { return t * (gm_c + 0.5 * bm * t * t); };
    double lo = 0.0;
    double hi = 1.0;
    // Widens the bracket from 45 degrees until its upper end reaches the target; the cap bounds
    // the search.
    while (lever(hi) < target && hi < 1e6) {
        hi *= 2.0;
    }
    // The lower end keeps a lever short of the target throughout. Two hundred halvings go well
    // beyond what a double can resolve, so no tolerance is tested.
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (lever(mid) < target ? lo : hi) = mid;
    }
    const double t = 0.5 * (lo + hi);
    const double angle = atan_deg(t);
    // The line's lever from the figures it prints.
    const double tp = round_half_up(t, 4);
    const double printed = tp * (round_half_up(gm_c, 4) + round_half_up(bm, 4) * tp * tp / 2.0);
    s.line("tan(list) (GM + BM tan^2(list) / 2) = GG_H",
           fx(tp, 4) + " x (" + sfx(gm_c, 4) + " + " + fx(bm, 4) + " x " + fx(tp, 4) + "^2 / 2)",
           fx(printed, 4) + " m");
    // Asks the hull for the edge at this tank's own draught and displacement. beyond_deck_edge
    // would answer for the condition before the filling.
    const std::optional<double> dei = hull->deck_edge_deg(m.draught_m, w_c);
    if (dei && angle > *dei + DECK_EDGE_SLACK_DEG) {
        s.line("List with " + p.name + " full", "", beyond_deck_edge_text(angle, *dei));
        return std::nullopt;
    }
    s.line("List with " + p.name + " full", "", fx(angle, 2) + " degrees to " + side_word(ggh));
    return ggh < 0.0 ? -angle : angle;
}

// Sums the signed moments of the weights and of any list she already has, then works tan(list) =
// GG_H / GM. Needs a net moment, a GM other than zero and a displacement; a negative GM gets GG_H
// but no list.
void LollSolver::list_from_weights(Stage& s)
{
    double mt = 0.0;
    for (const Item& item : items) {
        mt += item.trans_moment_tm();
    }
    // The list asked of weights placed across her starts from the list she
    // has: none stated is said.
    const bool placed_list = problem_id == LIST_DISTRIB_ID || problem_id == LIST_UPRIGHT_ID;
    if (placed_list && !items.empty()) {
        free_surface_assumptions(s);
    }
    if (placed_list && !items.empty() && !question.initially_upright &&
        !given::meets(question.stated, {{&figures::loll_initial_list, &figures::loll_list_signed}})) {
        s.note("No initial list (initial_list_deg) is stated: she is taken upright before the weights are placed, 0 "
               "degrees assumed.");
    }
    // The initial list is held by the GM she lies with (her free surface in it).
    if (displacement_initial_t && gm_initial_fluid_m && question.list_initial_deg && *displacement_initial_t != 0.0 &&
        *gm_initial_fluid_m != 0.0 && *question.list_initial_deg != 0.0) {
        // Turns the initial list into the moment that would hold it, so it adds to the weights'
        // moments by sign: 8000 t x 0.50 m x tan 2 degrees = 139.7 t m. A list with no side stated
        // counts as starboard.
        mt += *displacement_initial_t * *gm_initial_fluid_m * tan_deg(*question.list_initial_deg) *
              question.list_initial_side.value_or(STBD);
    }
    // The limit is the same as side_word's default tolerance, so past this point the side is port
    // or starboard and not "upright".
    if (std::fabs(mt) < 1e-9 || !gm_final_m || *gm_final_m == 0.0 || !displacement_final_t ||
        *displacement_final_t == 0.0) {
        return;
    }
    const std::string side = side_word(mt);
    s.line("Net transverse moment about the centreline", "", fx(std::fabs(mt), 1) + " t m to " + side);
    const double ggh = std::fabs(mt) / *displacement_final_t;
    s.line("GG_H = moment / W", fx(std::fabs(mt), 1) + " / " + fx(*displacement_final_t, 1), fx(ggh, 4) + " m");
    results::put(out, {"gg_h_m", "ggh_m"}, ggh);
    results::put(out, "listing_moment_tm", std::fabs(mt));
    // GG_H and the listing moment are already published by now; the list keys are left out.
    if (*gm_final_m < 0.0) {
        s.note("She has no positive GM (" + sfx(*gm_final_m, 4) +
               " m), so tan(list) = GG_H / GM gives no angle of list: with G off the centreline as well, she lolls "
               "over to the side of the net moment.");
        return;
    }
    // Worked from the full figures, not from the GG_H printed. For 400 t m, 8000 t and GM 0.50 m,
    // tan(list) = 0.1 and the list is 5.71 degrees.
    const double list = std::fabs(atan_deg(mt / (*displacement_final_t * *gm_final_m)));
    const Shown quotient =
        shown_for([&](const Shown& p) { return std::fabs(atan_deg(p(ggh, 4) / p(*gm_final_m, 4))); }, list, 2);
    const std::string ratio = "arctan(" + quotient.text(ggh, 4) + " / " + quotient.text(*gm_final_m, 4) + ")";
    if (auto edge = beyond_deck_edge(list)) {
        s.line("List = arctan(GG_H / GM)", ratio, beyond_deck_edge_text(list, *edge));
        return;
    }
    s.line("List = arctan(GG_H / GM)", ratio, fx(list, 2) + " degrees to " + side);
    // Unlike a list past the deck edge, one past the small-angle limit is still published, with
    // the caution beside it.
    if (const auto sentence = small_angle_sentence(list)) {
        s.note(*sentence);
    }
    results::put(out, {"list_deg", "heel_deg"}, list);
    results::put(out, {"list_side", "heel_side"}, side);
}

}  // namespace stability::problems::loll
