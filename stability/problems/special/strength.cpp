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

#include "stability/errors.h"
#include "stability/figures/grain.h"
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
/// More spaces than this are no barge of the examinations; a figure beyond it
/// is a slip of the keyboard, refused before anything is laid out.
constexpr long MAX_SPACES = 1000;

/// A space number as written, when it is a whole number of a plausible size.
std::optional<int> space_number(double n)
{
    if (!std::isfinite(n) || n < 1.0 || n > static_cast<double>(MAX_SPACES)) {
        return std::nullopt;
    }
    return static_cast<int>(n);
}

struct Compartment {
    std::string name;
    double start_m = 0.0;
    double end_m = 0.0;
    double cargo_t = 0.0;
    /// Its place among the question's spaces, from 1; 0 for a stretch no
    /// space covers.
    int number = 0;

    double length() const { return end_m - start_m; }
    double cargo_per_m() const { return length() == 0.0 ? 0.0 : cargo_t / length(); }
};

/// Dust of summed figures shed, and no negative zero.
double tidy(double x)
{
    return clean(x) + 0.0;
}

bool is_plain_number_list(const Json& value)
{
    return value.is_array() && !value.empty() &&
           std::all_of(value.begin(), value.end(), [](const Json& v) { return given::is_number(v); });
}

[[noreturn]] void refuse_cargo(const std::string& where, const Json& value)
{
    std::string stated = value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
    if (stated.size() > 40) {
        stated = stated.substr(0, 37) + "...";
    }
    throw ValueError(where + " = " + stated + " cannot be a space's cargo: it must be a number");
}

/// A cargo item's weight: w_t, else cargo_t (a weight of either name that is
/// not a number is refused by the reader).
std::optional<double> item_weight(const Json& item)
{
    if (auto w = num(item, figures::grain_strength_space_weight)) {
        return w;
    }
    return num(item, figures::grain_strength_space_cargo);
}

/// Cargo by space number, from a mapping of number to tonnes or a list,
/// stated under `name`, with where each space is stated (`places`). Tonnes
/// that are not a number, an item of the list that names its space but
/// states no weight, a space that is not a whole number, and one named twice
/// by any spelling ("2", "2.0"), are refused by name.
std::map<int, double> cargo_by_space(const Json& cargo, const std::string& name, std::map<int, std::string>& places)
{
    std::map<int, double> out;
    std::vector<int> numbers;
    std::vector<std::string> stated_at;
    if (cargo.is_object()) {
        for (const auto& [key, tonnes] : cargo.items()) {
            const std::string where = name + "." + key;
            const int n = space_key(Json(key), where, "a space's number");
            auto t = given::number(tonnes);
            if (!t) {
                refuse_cargo(where, tonnes);
            }
            numbers.push_back(n);
            stated_at.push_back(where);
            places[n] = where;
            if (space_number(n)) {
                out[n] += *t;
            }
        }
    } else if (cargo.is_array()) {
        int place = 0;
        for (const Json& element : cargo) {
            ++place;
            const std::string where = name + "[" + std::to_string(place) + "]";
            if (element.is_object()) {
                auto w = item_weight(element);
                if (!w) {
                    throw ValueError("P-STRENGTH: " + where + " names a space but states no weight for it (w_t or "
                                     "cargo_t)");
                }
                const std::optional<std::string> key = given::key_of(element, figures::grain_strength_space_number);
                const int n = key ? space_key(given::value_of(element, *key), where + "." + *key, "a space's number")
                                  : place;
                numbers.push_back(n);
                stated_at.push_back(key ? where + "." + *key : where);
                places[n] = stated_at.back();
                if (space_number(n)) {
                    out[n] += *w;
                }
            } else if (auto t = given::number(element)) {
                out[place] += *t;
                places[place] = where;
            } else {
                refuse_cargo(where, element);
            }
        }
    }
    refuse_repeated_spaces(numbers, stated_at, "space");
    return out;
}

struct Spaces {
    std::vector<Compartment> list;
    /// The space numbers named by a `cargo_in_holds` list of numbers: they
    /// share the cargo once the displacement is known.
    std::vector<int> loaded_by_number;
};

/// The first list of spaces laid out by their cargo, length or ends, if any.
std::optional<std::vector<Compartment>> laid_out_spaces(const Json& given, double length)
{
    for (std::string_view key : figures::grain_strength_space_lists.all_names()) {
        const Json& value = given::value_of(given, key);
        if (!value.is_array() || value.empty() || !value[0].is_object()) {
            continue;
        }
        const Json& first = value[0];
        if (!given::key_of(first, figures::grain_strength_space_cargo) &&
            !given::key_of(first, figures::grain_strength_space_own_length) &&
            !given::key_of(first, figures::grain_strength_space_from)) {
            continue;
        }
        const double share = length / static_cast<double>(value.size());
        std::vector<Compartment> list;
        double previous_end = 0.0;
        int number = 0;
        for (const Json& item : value) {
            ++number;
            Compartment c;
            auto from = num(item, figures::grain_strength_space_from);
            auto to = num(item, figures::grain_strength_space_to);
            if (from && to) {
                c.start_m = *from;
                c.end_m = *to;
            } else {
                double own = num(item, figures::grain_strength_space_own_length).value_or(0.0);
                if (own == 0.0) {
                    own = share;
                }
                c.start_m = previous_end;
                c.end_m = previous_end + own;
            }
            const Json& name = given::value_of(item, figures::grain_item_name);
            c.name = name.is_null() ? "No. " + std::to_string(number) : given::text_of(name);
            // A space stated with no cargo is empty.
            auto cargo = num(item, figures::grain_strength_space_cargo);
            if (!cargo) {
                cargo = num(item, figures::grain_strength_space_weight);
            }
            c.cargo_t = cargo.value_or(0.0);
            previous_end = c.end_m;
            list.push_back(c);
        }
        return list;
    }
    return std::nullopt;
}

Spaces compartments(const Json& given, double length)
{
    if (auto list = laid_out_spaces(given, length)) {
        return {std::move(*list), {}};
    }
    // Equal spaces.
    Spaces spaces;
    // The cargo in tonnes by space, else the spaces it fills by number (a
    // mapping of tonnes under that name is read as the tonnes).
    const given::FigureDef& cargo_row = given::value_of(given, figures::grain_strength_cargo).is_null()
                                            ? figures::grain_strength_cargo_words
                                            : figures::grain_strength_cargo;
    const Json& stated_cargo = given::value_of(given, cargo_row);
    const Json& in_holds = given::value_of(given, figures::grain_strength_loaded_holds);
    const bool in_tonnes = !stated_cargo.is_null() || !is_plain_number_list(in_holds);
    const Json& cargo = stated_cargo.is_null() ? in_holds : stated_cargo;
    const std::string cargo_name = stated_cargo.is_null()
                                       ? given::key_of(given, figures::grain_strength_loaded_holds).value_or("cargo_t")
                                       : *given::key_of(given, cargo_row);
    // The cargo named by the numbers of the spaces it fills, and no tonnes.
    const bool by_number = !in_tonnes;
    std::map<int, double> tonnes;
    std::map<int, std::string> places;
    if (by_number) {
        std::vector<int> numbers;
        std::vector<std::string> stated_at;
        for (const Json& n : in_holds) {
            stated_at.push_back(cargo_name + "[" + std::to_string(stated_at.size() + 1) + "]");
            numbers.push_back(space_key(n, stated_at.back(), "a space's number"));
            places[numbers.back()] = stated_at.back();
            // A number naming no space still takes its share, which the self
            // check at the forward end then shows as unbalanced.
            spaces.loaded_by_number.push_back(space_number(numbers.back()).value_or(0));
        }
        refuse_repeated_spaces(numbers, stated_at, "space");
    } else {
        tonnes = cargo_by_space(cargo, cargo_name, places);
    }

    std::optional<double> count;
    if (auto n = num(given, figures::grain_strength_space_count)) {
        count = std::trunc(*n);
    }
    auto space_length = num(given, figures::grain_strength_space_length);
    if (!count) {
        // The highest space named as carrying cargo; with a list of loaded
        // space numbers, the highest number listed.
        int highest = 0;
        if (by_number) {
            for (int n : spaces.loaded_by_number) {
                highest = std::max(highest, n);
            }
        } else {
            for (const auto& [n, t] : tonnes) {
                if (t != 0.0) {
                    highest = std::max(highest, n);
                }
            }
        }
        if (highest > 0) {
            count = highest;
        } else if (space_length && *space_length > 0.0) {
            count = std::nearbyint(length / *space_length);
        }
    }
    if (!count || *count < 1) {
        throw ValueError("P-STRENGTH needs the number of cargo spaces");
    }
    if (*count > static_cast<double>(MAX_SPACES)) {
        throw ValueError("P-STRENGTH lays out at most " + std::to_string(MAX_SPACES) + " cargo spaces, not " +
                         general(*count));
    }
    // A space the question names beyond those she has.
    if (!places.empty() && places.rbegin()->first > static_cast<long>(*count)) {
        throw ValueError(places.rbegin()->second + " names space " + std::to_string(places.rbegin()->first) +
                         ", and she has " + general(*count) + " cargo spaces");
    }
    const double each = space_length && *space_length > 0.0 ? *space_length : length / static_cast<double>(*count);
    for (long n = 1; n <= static_cast<long>(*count); ++n) {
        Compartment c;
        c.name = "No. " + std::to_string(n);
        c.start_m = static_cast<double>(n - 1) * each;
        c.end_m = static_cast<double>(n) * each;
        if (auto found = tonnes.find(static_cast<int>(n)); found != tonnes.end()) {
            c.cargo_t = found->second;
        }
        spaces.list.push_back(c);
    }
    return spaces;
}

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

void StrengthSolver::read_spaces()
{
    auto length_opt = num(question, figures::grain_strength_length);
    if (!length_opt || *length_opt <= 0.0) {
        throw ValueError("P-STRENGTH needs the length");
    }
    length_m = *length_opt;
    spaces = compartments(question, length_m);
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
    auto box = [&](double draught) {
        if (!breadth) {
            throw ValueError("P-STRENGTH needs the breadth to use a draught");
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
    if (!displacement && lightship) {
        displacement = *lightship + cargo_total_t;
    }
    if (!lightship && displacement) {
        lightship = *displacement - cargo_total_t;
    }
    if (!displacement || !lightship) {
        throw ValueError("P-STRENGTH needs enough to fix the displacement");
    }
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
