// "P-STRENGTH" and "P-STRESS-CURVES": the load, shear force and bending
// moment along a box barge floating on an even keel. Buoyancy per metre is the
// displacement spread over the length, the hull's weight the lightship spread
// likewise, and each space's cargo is spread over that space alone.
//
//   L 100 m, five holds of 20 m, lightship 100 t, 20 t in holds 2 and 4:
//   W 140 t, buoyancy 1.400 t/m, hull 1.000 t/m; loads 0.4, -0.6, 0.4, -0.6,
//   0.4 t/m; shear at the bulkheads 0, 8, -4, 4, -8, 0 t; bending moment 0, 80,
//   120, 120, 80, 0 t m; the greatest moment 133.3 t m at 33.3 m, sagging.
//
// Sagging moments are positive and hogging ones negative. Shear and moment
// are summed space by space, exactly for a load constant within a space.

#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"
#include "stability/problems/special/strength_spaces.h"

#include "stability/errors.h"
#include "stability/figures/grain.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace stability::problems::special {
namespace {

/// Decimals the published lists and per-position figures are cleaned to.
constexpr int PUBLISHED_DECIMALS = 6;
/// A forward-end shear or moment larger than this fails the self check.
constexpr double SELF_CHECK_TOLERANCE = 0.05;
/// Shear sizes this close count as the same greatest shear.
constexpr double SAME_SHEAR = 1e-6;
/// A bending moment must be larger by this to displace an earlier one.
constexpr double LARGER_MOMENT = 1e-9;
/// The shear force and bending moment at a position, by the spaces that begin
/// before it.
struct Curves {
    const std::vector<Compartment>& spaces;
    const std::vector<double>& loads;

    std::pair<double, double> at(double x) const
    {
        double shear = 0.0;
        double moment = 0.0;
        for (std::size_t i = 0; i < spaces.size(); ++i) {
            const Compartment& c = spaces[i];
            if (!(c.start_m < x)) {
                continue;
            }
            const double covered = std::min(x, c.end_m) - c.start_m;
            const double next = shear + loads[i] * covered;
            moment += (shear + next) / 2.0 * covered;
            shear = next;
        }
        return {shear, moment};
    }
};

/// The spaces laid end to end from the after end, in order along her: one
/// that runs past either end of the barge, or over another, is refused by
/// name; a stretch none covers becomes an empty space, which carries its
/// share of lightship and buoyancy like any other.
void lay_out(std::vector<Compartment>& list, double L)
{
    constexpr double SAME_POSITION = 1e-9;
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].number = static_cast<int>(i) + 1;
        const Compartment& c = list[i];
        if (c.start_m < -SAME_POSITION || c.end_m > L + SAME_POSITION) {
            throw ValueError("P-STRENGTH: " + c.name + " runs from " + general(c.start_m) + " to " +
                             general(c.end_m) + " m, past the barge's length of " + general(L) + " m");
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Compartment& a, const Compartment& b) { return a.start_m < b.start_m; });
    for (std::size_t i = 1; i < list.size(); ++i) {
        const Compartment& a = list[i - 1];
        const Compartment& b = list[i];
        if (b.start_m < a.end_m - SAME_POSITION) {
            throw ValueError("P-STRENGTH: " + a.name + " (" + general(a.start_m) + " to " + general(a.end_m) +
                             " m) and " + b.name + " (" + general(b.start_m) + " to " + general(b.end_m) +
                             " m) overlap");
        }
    }
    std::vector<Compartment> laid;
    double reached = 0.0;
    auto uncovered = [&laid](double from, double to) {
        Compartment gap;
        gap.name = "empty space " + general(from) + "-" + general(to) + " m";
        gap.start_m = from;
        gap.end_m = to;
        laid.push_back(gap);
    };
    for (const Compartment& c : list) {
        if (c.start_m > reached + SAME_POSITION) {
            uncovered(reached, c.start_m);
        }
        laid.push_back(c);
        reached = std::max(reached, c.end_m);
    }
    if (!list.empty() && L > reached + SAME_POSITION) {
        uncovered(reached, L);
    }
    list = std::move(laid);
}

/// Works one barge: the spaces laid out, the displacement fixed, the three
/// curves run along her, each stage recorded and the results published.
class StrengthSolver : SolverBase {
public:
    StrengthSolver(const Json& given, const char* id) : SolverBase(id), question(given) {}

    Json run()
    {
        read_spaces();
        read_displacement();
        work_curves();
        find_max_shear();
        find_max_moment();
        stage_weights();
        stage_load();
        stage_sf();
        stage_bm();
        publish();
        publish_spaces();
        return finish();
    }

private:
    void read_spaces();
    void read_displacement();
    void work_curves();
    void find_max_shear();
    void find_max_moment();
    void stage_weights();
    void stage_load();
    void stage_sf();
    void stage_bm();
    /// The shear force and bending moment both come back to zero at the
    /// forward end; when they do not, the curves are not the barge's and no
    /// greatest figure is published.
    bool curves_close() const
    {
        return std::fabs(shear_t.back()) <= SELF_CHECK_TOLERANCE && std::fabs(moment_tm.back()) <= SELF_CHECK_TOLERANCE;
    }
    void publish();
    void publish_spaces();

    Curves curves() const { return Curves{spaces.list, loads_t_per_m}; }

    const Json& question;

    double length_m = 0.0;
    Spaces spaces;
    double cargo_total_t = 0.0;
    double displacement_t = 0.0;
    double lightship_t = 0.0;

    double buoyancy_t_per_m = 0.0;
    double hull_t_per_m = 0.0;
    /// The load per metre of each space, in the order they are laid out.
    std::vector<double> loads_t_per_m;
    /// Stations: 0 and each space's end, with the shear and moment at each.
    std::vector<double> stations_m;
    std::vector<double> shear_t;
    std::vector<double> moment_tm;

    double max_shear_t = 0.0;
    /// The aftmost station holding the greatest shear.
    std::optional<double> max_shear_at_m;
    int stations_at_max_shear = 0;
    /// The greatest bending moment, signed: sagging positive.
    double max_moment_tm = 0.0;
    double max_moment_at_m = 0.0;
    bool hogging = false;
};

// The shear forces and bending moments: her length, and her light ship (or
// the draughts that fix her displacement).
constexpr given::Need STRENGTH_NEEDS[] = {
    {{&figures::grain_strength_length}},
    {{&figures::grain_strength_lightship, &figures::grain_strength_light_draught,
      &figures::grain_strength_loaded_draught, &figures::grain_draught}}};
constexpr given::Route STRENGTH = {"the shear forces and bending moments", STRENGTH_NEEDS};
// Her displacement from a draught: the box's breadth beside her length.
constexpr given::Need BOX_NEEDS[] = {{{&figures::grain_strength_breadth}}};
constexpr given::Route BOX_DISPLACEMENT = {"her displacement from a draught", BOX_NEEDS};

void StrengthSolver::read_spaces()
{
    auto length_opt = num(question, figures::grain_strength_length);
    given::found(length_opt.has_value(), question, STRENGTH_NEEDS[0], STRENGTH);
    if (*length_opt <= 0.0) {
        throw ValueError("P-STRENGTH needs the length");
    }
    length_m = *length_opt;
    spaces = compartments(question, length_m);
    notes.insert(notes.end(), spaces.notes.begin(), spaces.notes.end());
    lay_out(spaces.list, length_m);
    for (const Compartment& c : spaces.list) {
        cargo_total_t += c.cargo_t;
    }
    cargo_total_t = tidy(cargo_total_t);
}

void StrengthSolver::read_displacement()
{
    auto breadth = num(question, figures::grain_strength_breadth);
    double rho = SALT_WATER_RD;
    if (auto rd = num(question, figures::grain_strength_water_rd)) {
        rho = Water(*rd).rd();
    } else if (auto water = water_from(given::value_of(question, figures::grain_strength_water))) {
        rho = water->rd();
    }
    const bool water_given = num(question, figures::grain_strength_water_rd) ||
                             water_from(given::value_of(question, figures::grain_strength_water));
    bool water_said = false;
    auto box = [&](double draught) {
        if (!breadth) {
            given::refuse_missing(BOX_NEEDS[0], BOX_DISPLACEMENT);
        }
        if (!water_given && !water_said) {
            water_said = true;
            notes.push_back("No water density stated (water_rd); salt water (RD 1.025) assumed for her displacement "
                            "at the draught.");
        }
        return length_m * *breadth * draught * rho;
    };
    std::optional<double> displacement;
    std::optional<double> lightship = num(question, figures::grain_strength_lightship);
    if (auto loaded = num(question, figures::grain_strength_loaded_draught)) {
        displacement = box(*loaded);
    }
    if (auto light = num(question, figures::grain_strength_light_draught); light && !lightship) {
        lightship = box(*light);
    }
    if (auto unlabelled = num(question, figures::grain_draught)) {
        const double v = box(*unlabelled);
        if (lightship && std::fabs(v - *lightship) <= std::max(1.0, 0.001 * *lightship)) {
            // the light draught, stated again
        } else if (!lightship && cargo_total_t > 0.0 && v <= cargo_total_t) {
            lightship = v;
        } else if (!displacement) {
            displacement = v;
        }
    }
    // Each of the two conditions not stated is the other with the cargo
    // added or taken out, and said so.
    if (!displacement && lightship) {
        displacement = *lightship + cargo_total_t;
        notes.push_back("No loaded draught is stated (draught_loaded_m): her displacement is the lightship plus the "
                        "cargo, " + general(tidy(*displacement)) + " t.");
    }
    if (!lightship && displacement) {
        lightship = *displacement - cargo_total_t;
        notes.push_back("No lightship is stated (lightship_t, lightship_draught_m): it is her displacement less the "
                        "cargo, " + general(tidy(*lightship)) + " t.");
    }
    given::found(displacement && lightship, question, STRENGTH_NEEDS[1], STRENGTH);
    displacement_t = *displacement;
    lightship_t = *lightship;
    if (!spaces.loaded_by_number.empty()) {
        const double share = (displacement_t - lightship_t) / static_cast<double>(spaces.loaded_by_number.size());
        for (int n : spaces.loaded_by_number) {
            for (Compartment& c : spaces.list) {
                if (n >= 1 && c.number == n) {
                    c.cargo_t += share;
                }
            }
        }
        cargo_total_t = tidy(displacement_t - lightship_t);
    }
}

void StrengthSolver::work_curves()
{
    const std::vector<Compartment>& list = spaces.list;
    // The load per metre of each space.
    buoyancy_t_per_m = displacement_t / length_m;
    hull_t_per_m = lightship_t / length_m;
    for (const Compartment& c : list) {
        loads_t_per_m.push_back(buoyancy_t_per_m - (hull_t_per_m + c.cargo_per_m()));
    }

    // Stations: 0 and each space's end.
    stations_m = {0.0};
    shear_t = {0.0};
    moment_tm = {0.0};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double s0 = shear_t.back();
        const double s1 = s0 + loads_t_per_m[i] * list[i].length();
        stations_m.push_back(list[i].end_m);
        moment_tm.push_back(moment_tm.back() + (s0 + s1) / 2.0 * list[i].length());
        shear_t.push_back(s1);
    }
    for (std::size_t i = 0; i < shear_t.size(); ++i) {
        shear_t[i] = tidy(shear_t[i]);
        moment_tm[i] = tidy(moment_tm[i]);
    }
}

void StrengthSolver::find_max_shear()
{
    // The greatest shear force: its size, at the aftmost station holding it.
    for (double s : shear_t) {
        max_shear_t = std::max(max_shear_t, std::fabs(s));
    }
    for (std::size_t i = 0; i < shear_t.size(); ++i) {
        if (std::fabs(std::fabs(shear_t[i]) - max_shear_t) <= SAME_SHEAR) {
            ++stations_at_max_shear;
            if (!max_shear_at_m) {
                max_shear_at_m = stations_m[i];
            }
        }
    }
}

void StrengthSolver::find_max_moment()
{
    const std::vector<Compartment>& list = spaces.list;
    // The greatest bending moment: where the shear is zero at a bulkhead, where
    // it changes sign inside a space, and amidships.
    std::vector<double> candidates;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double s0 = shear_t[i];
        const double s1 = shear_t[i + 1];
        if (i > 0 && s0 == 0.0) {
            candidates.push_back(list[i].start_m);
        }
        if ((s0 < 0.0 && s1 > 0.0) || (s0 > 0.0 && s1 < 0.0)) {
            candidates.push_back(list[i].start_m + (0.0 - s0) / (s1 - s0) * list[i].length());
        }
    }
    candidates.push_back(length_m / 2.0);
    for (double& x : candidates) {
        x = tidy(x);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    const Curves along = curves();
    for (double x : candidates) {
        const double m = tidy(along.at(x).second);
        if (std::fabs(m) > std::fabs(max_moment_tm) + LARGER_MOMENT) {
            max_moment_tm = m;
            max_moment_at_m = x;
        }
    }
    hogging = max_moment_tm < 0.0;
}

void StrengthSolver::stage_weights()
{
    Stage& s1 = working.stage(1, "weights", "Buoyancy and weight, per metre of length",
                              "buoyancy per metre = W / L;  hull weight per metre = lightship / L");
    s1.line("Displacement", "", fmt(displacement_t, 1, "t"));
    s1.line("Lightship", "", fmt(lightship_t, 1, "t"));
    s1.line("Cargo", "", fmt(cargo_total_t, 1, "t"));
    s1.line("Buoyancy per metre", fixed(displacement_t, 1) + " / " + general(length_m),
            fmt(buoyancy_t_per_m, 3, "t/m"));
    s1.line("Hull weight per metre", fixed(lightship_t, 1) + " / " + general(length_m), fmt(hull_t_per_m, 3, "t/m"));
    s1.note("The hull weight is spread evenly over the whole length; the cargo is spread only over the holds that "
            "carry it.");
    // The barge is the question's own: a ship it names that is no book is
    // said so, and no book is read.
    if (auto note = unknown_ship_note(question)) {
        s1.note(*note);
    }
}

void StrengthSolver::stage_load()
{
    const std::vector<Compartment>& list = spaces.list;
    Stage& s2 = working.stage(2, "load", "The load curve", "load per metre = buoyancy per metre - weight per metre");
    Json rows = Json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        rows.push_back(Json{{"space", list[i].name},
                            {"from_m", list[i].start_m},
                            {"to_m", list[i].end_m},
                            {"cargo_t", list[i].cargo_t},
                            {"cargo_t_per_m", list[i].cargo_per_m()},
                            {"load_t_per_m", loads_t_per_m[i]}});
    }
    s2.table = Json{{"columns", {"space", "from_m", "to_m", "cargo_t", "cargo_t_per_m", "load_t_per_m"}},
                    {"rows", rows}};
}

void StrengthSolver::stage_sf()
{
    Stage& s3 = working.stage(3, "sf", "The shear force curve", "shear force is the running total of the load");
    for (std::size_t i = 0; i < stations_m.size(); ++i) {
        s3.line("  " + general(stations_m[i]) + " m", "", fmt(shear_t[i], 1, "t"));
    }
    if (!curves_close()) {
        s3.line("Maximum shear force", "", "not found: the curves do not close (the self-check fails)");
        return;
    }
    s3.line("Maximum shear force", "", fixed(max_shear_t, 1) + " t at " + fixed(*max_shear_at_m, 1) + " m from aft");
    if (stations_at_max_shear > 1 && max_shear_t > 0.0) {
        s3.note("The shear force is greatest at a bulkhead, and here it is equal at more than one; the aftmost is "
                "quoted.");
    }
}

void StrengthSolver::stage_bm()
{
    Stage& s4 = working.stage(4, "bm", "The bending moment curve", "bending moment is the running total of the shear force");
    for (std::size_t i = 0; i < stations_m.size(); ++i) {
        s4.line("  " + general(stations_m[i]) + " m", "", fmt(moment_tm[i], 1, "t m"));
    }
    if (curves_close()) {
        s4.line("Maximum bending moment", "",
                fixed(std::fabs(max_moment_tm), 1) + " t m at " + fixed(max_moment_at_m, 1) + " m from aft");
        s4.line("Condition", "", hogging ? "hogging" : "sagging");
    } else {
        s4.line("Maximum bending moment", "", "not found: the curves do not close (the self-check fails)");
    }
    s4.note("The maximum bending moment stands where the shear force crosses zero. A positive bending moment on this "
            "sign convention is sagging and a negative one hogging, which is Lesson 19's convention; the corpus "
            "prints the magnitude and names the condition in words.");
    s4.note("Half the marks in a marked script go to the three curves, so drawing them is not optional.");
    const double end_shear = shear_t.back();
    const double end_moment = moment_tm.back();
    s4.note("Two self checks close the working: the shear force and the bending moment must both be zero at the "
            "forward end, and here they are " +
            fixed(end_shear, 1) + " t and " + fixed(end_moment, 1) + " t m.");
    if (std::fabs(end_shear) > SELF_CHECK_TOLERANCE || std::fabs(end_moment) > SELF_CHECK_TOLERANCE) {
        s4.note("SELF-CHECK FAILED: the shear force and bending moment do not close to zero at the forward end (" +
                fixed(end_shear, 1) + " t and " + fixed(end_moment, 1) +
                " t m), so the weights do not balance the buoyancy about amidships and she would not float on an "
                "even keel; the curves above are not the barge's, and the spaces or the cargo need checking.");
    }
}

void StrengthSolver::publish()
{
    auto published = [](const std::vector<double>& values) {
        Json list_json = Json::array();
        for (double v : values) {
            list_json.push_back(clean(v, PUBLISHED_DECIMALS) + 0.0);
        }
        return list_json;
    };
    put(out, {"length_m"}, length_m);
    put(out, {"displacement_t", "load_displacement_t"}, displacement_t);
    put(out, {"lightship_t", "light_displacement_t", "lightweight_t"}, lightship_t);
    put(out, {"cargo_t", "cargo_total_t"}, cargo_total_t);
    put(out, {"buoyancy_t_per_m", "buoyancy_per_m_t"}, buoyancy_t_per_m);
    put(out, {"lightship_t_per_m", "lightship_per_m_t", "vessel_weight_per_m_t", "hull_weight_per_m_t"}, hull_t_per_m);
    if (!curves_close()) {
        put(out, {"shear_force_t"}, published(shear_t));
        put(out, {"bending_moment_tm"}, published(moment_tm));
        put(out, {"load_t_per_m"}, published(loads_t_per_m));
        return;
    }
    put(out, {"max_shear_force_t", "max_shear_t"}, max_shear_t);
    put(out, {"max_shear_force_position_m", "max_sf_position_foap_m", "max_shear_force_position_from_end_m"},
        max_shear_at_m);
    put(out, {"zero_sf_position_foap_m"}, max_moment_at_m);
    put(out, {"max_bending_moment_tm"}, std::fabs(max_moment_tm));
    put(out,
        {"max_bending_moment_position_m", "max_bm_position_foap_m", "position_max_bm_m",
         "max_bending_moment_position_from_ap_m"},
        max_moment_at_m);
    put(out, {"bending", "bending_condition"}, Json(hogging ? "hog" : "sag"));
    put(out, {"condition"}, Json(hogging ? "hogging" : "sagging"));
    put(out, {"shear_force_t"}, published(shear_t));
    put(out, {"bending_moment_tm"}, published(moment_tm));
    put(out, {"load_t_per_m"}, published(loads_t_per_m));
}

void StrengthSolver::publish_spaces()
{
    const std::vector<Compartment>& list = spaces.list;
    const std::vector<double>& loads = loads_t_per_m;
    // The question's own spaces, by their number: an uncovered stretch is
    // not one of them.
    std::vector<std::size_t> own(list.size());
    std::size_t own_count = 0;
    std::vector<std::size_t> by_number(list.size() + 1, list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].number > 0) {
            by_number[static_cast<std::size_t>(list[i].number)] = i;
            ++own_count;
        }
    }
    for (std::size_t n = 1; n <= own_count; ++n) {
        own[n - 1] = by_number[n];
    }
    own.resize(own_count);
    std::optional<std::size_t> loaded;
    std::optional<std::size_t> empty;
    for (std::size_t i : own) {
        if (list[i].cargo_t != 0.0 && !loaded) {
            loaded = i;
        }
        if (list[i].cargo_t == 0.0 && !empty) {
            empty = i;
        }
    }
    if (loaded) {
        put(out, {"cargo_t_per_m", "cargo_weight_per_m_t"}, list[*loaded].cargo_per_m());
    }
    for (std::size_t i : own) {
        const std::string n = std::to_string(list[i].number);
        put(out, {"load_per_m_no" + n + "_t", "load_hold" + n + "_t_per_m"}, clean(loads[i], PUBLISHED_DECIMALS));
    }
    if (loaded) {
        put(out, {"load_loaded_hold_t_per_m"}, clean(loads[*loaded], PUBLISHED_DECIMALS));
    }
    if (empty) {
        put(out, {"load_empty_hold_t_per_m"}, clean(loads[*empty], PUBLISHED_DECIMALS));
    }
    if (!own.empty()) {
        put(out, {"load_end_holds_t_per_m"}, clean(loads[own.front()], PUBLISHED_DECIMALS));
    }
    if (own.size() > 2) {
        put(out, {"load_middle_holds_t_per_m"}, clean(loads[own[own.size() / 2]], PUBLISHED_DECIMALS));
    }
    std::vector<double> positions = {0.0};
    for (const Compartment& c : list) {
        positions.push_back((c.start_m + c.end_m) / 2.0);
        positions.push_back(c.end_m);
    }
    const Curves along = curves();
    for (double x : positions) {
        const auto [sf, bm] = along.at(x);
        const std::string key = station(x);
        put(out, {"shear_at_" + key + "m_t"}, clean(sf, PUBLISHED_DECIMALS) + 0.0);
        put(out, {"bm_at_" + key + "m_tm"}, clean(bm, PUBLISHED_DECIMALS) + 0.0);
    }
}

}  // namespace

Json solve_strength(const Json& given, const Settings& /*settings*/)
{
    return StrengthSolver(given, STRENGTH_ID).run();
}

Json solve_stress_curves(const Json& given, const Settings& /*settings*/)
{
    return StrengthSolver(given, STRESS_CURVES_ID).run();
}

}  // namespace stability::problems::special
