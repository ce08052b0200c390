// The ship model's weights: a slack tank's free surface however the
// question states it, the weight table and its totals (Weight, Moments).

#include "stability/ship/weights.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/screens.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability {
namespace {

// An absent figure becomes an explicit null, so the rows and totals built below keep the same
// names whatever is known.
Json opt_json(std::optional<double> value)
{
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// Free surface

std::optional<StatedTank> read_stated_tank(const Json& tank, const Json& question, const given::FigureDef& length_row,
                                           const given::FigureDef& breadth_row, bool divided)
{
    // own may refer to this empty object, so it has to live as long as the function. A tank that
    // is not an object then reads as one with no figures, and each figure is sought in the
    // question.
    const Json none = Json::object();
    const Json& own = tank.is_object() ? tank : none;
    // Each figure falls back by itself: a tank that states only its length can take its breadth
    // from the question.
    auto either = [&](const given::FigureDef& inner, const given::FigureDef& top) {
        const auto x = given::num(own, inner);
        return x ? x : given::num(question, top);
    };
    const auto length = either(length_row, figures::slack_tank_length_stated);
    const auto breadth = either(breadth_row, figures::slack_tank_breadth_stated);
    if (!length || !breadth) {
        return std::nullopt;
    }
    // Negated comparisons refuse a nan as well as zero and negative dimensions.
    if (!(*length > 0.0) || !(*breadth > 0.0)) {
        throw ValueError("the tank's length and breadth must both be above 0 m (given " + sentence_figure(*length) +
                         " x " + sentence_figure(*breadth) + " m), so its free surface cannot be formed");
    }
    StatedTank out;
    out.length_m = *length;
    out.breadth_m = *breadth;
    if (!divided) {
        return out;
    }
    // The same row serves the tank and the question here, unlike the length and breadth, whose
    // names may differ between the two.
    auto n = either(figures::slack_tank_compartments, figures::slack_tank_compartments);
    if (!n) {
        // Bulkheads count only when no compartments are stated. Two bulkheads make three
        // compartments; 2.7 is cut to 2 first and also gives three.
        if (const auto bulkheads = either(figures::slack_tank_bulkheads, figures::slack_tank_bulkheads)) {
            n = std::trunc(*bulkheads) + 1.0;
        }
    }
    // A fraction is dropped before the range test: 3.9 counts as 3, while 0.5 becomes 0 and is
    // refused. With neither figure stated the tank is one undivided space.
    const double whole = n ? std::trunc(*n) : 1.0;
    // This test must stay ahead of the cast to int below, since converting a nan or a huge double
    // to int is undefined.
    if (!(whole >= 1.0) || whole > 100.0) {
        throw ValueError("the tank is stated as " + sentence_figure(whole) +
                         " compartments: a tank has at least one and is divided into no more than 100, so its free "
                         "surface cannot be formed");
    }
    out.compartments = static_cast<int>(whole);
    const Json& own_plane = given::value_of(own, figures::slack_tank_plane);
    // The tank's own plane counts only when it is text; any other value there gives way to the
    // question's plane.
    const Json& plane = own_plane.is_string() ? own_plane : given::value_of(question, figures::slack_tank_plane);
    if (plane.is_string()) {
        out.plane = given::lower(plane.get<std::string>());
    }
    return out;
}

std::optional<StatedTank> read_stated_tank(const Json& tank, const Json& question)
{
    return read_stated_tank(tank, question, figures::space_length, figures::space_breadth);
}

std::optional<double> stated_inertia(const Json& mapping, bool top)
{
    // The two levels use different figure rows, and a figure missing at one level is not looked
    // for at the other.
    if (top) {
        return given::num(mapping, figures::free_surface_inertia);
    }
    if (auto inertia = given::num(mapping, figures::tank_inertia)) {
        return inertia;
    }
    return given::num(mapping, figures::tank_tabulated_moment);
}

TankSurface read_tank_surface(const Json& mapping, bool top)
{
    TankSurface out;
    out.inertia_m4 = stated_inertia(mapping, top);
    // A stated inertia ends the search before the dimensions are read, so a zero length beside it
    // raises no error and from_dimensions stays false.
    if (out.inertia_m4) {
        return out;
    }
    // An empty object takes the place of the level not asked for, which keeps the fallback in
    // read_stated_tank from mixing figures of an item with those of the question.
    const Json none = Json::object();
    const auto tank = top ? read_stated_tank(none, mapping, figures::slack_tank_length_stated,
                                             figures::slack_tank_breadth_stated, false)
                          : read_stated_tank(mapping, none, figures::slack_tank_length_stated,
                                             figures::slack_tank_breadth_stated, false);
    if (tank) {
        // The breadth is cubed, so the two dimensions cannot be swapped: 12 m long by 10 m broad
        // gives 12 x 1000 / 12 = 1000 m4, the other way round 1440 m4.
        out.inertia_m4 = tank->length_m * tank->breadth_m * tank->breadth_m * tank->breadth_m / 12.0;
        out.from_dimensions = true;
    }
    return out;
}

double fsm_from_inertia(double inertia_m4, double liquid_rd)
{
    // A surface of 1000 m4 under a liquid of relative density 1.025 gives 1025 t m.
    return inertia_m4 * liquid_rd;
}

// ---------------------------------------------------------------------------
// Weights

std::optional<double> Weight::lever() const
{
    if (lcg_foap_m) {
        return lcg_foap_m;
    }
    // The zero test guards the division. A moment of 9000 t m on 200 t gives a lever of 45 m; a
    // discharged weight with a negative moment also gives a positive lever.
    if (longitudinal_moment_tm && w_t != 0.0) {
        return *longitudinal_moment_tm / w_t;
    }
    return std::nullopt;
}

std::optional<double> Weight::kg() const
{
    if (kg_m) {
        return kg_m;
    }
    if (vertical_moment_tm && w_t != 0.0) {
        return *vertical_moment_tm / w_t;
    }
    return std::nullopt;
}

std::optional<double> Weight::long_moment_tm() const
{
    // A stated lever wins over a stated moment: 100 t at 50 m gives 5000 t m even if 4900 is
    // stated. The stated moment is returned as it stands only when no lever can be formed, as for
    // a zero weight.
    if (auto l = lever()) {
        return w_t * *l;
    }
    return longitudinal_moment_tm;
}

std::optional<double> Weight::vert_moment_tm() const
{
    // Same precedence as long_moment_tm(): the stated moment is used directly only when kg() has
    // nothing to give.
    if (auto k = kg()) {
        return w_t * *k;
    }
    return vertical_moment_tm;
}

Json Weight::row() const
{
    Json out = Json::object();
    out["name"] = name;
    out["group"] = group;
    out["w_t"] = w_t;
    // Levers and moments go out as resolved by the methods, not as the raw fields, so a row stated
    // by its moment still shows its lever.
    out["lcg_foap_m"] = opt_json(lever());
    out["longitudinal_moment_tm"] = opt_json(long_moment_tm());
    out["kg_m"] = opt_json(kg());
    out["vertical_moment_tm"] = opt_json(vert_moment_tm());
    out["fsm_tm"] = fsm_tm;
    out["capacity_m3"] = opt_json(capacity_m3);
    out["sf_m3_per_t"] = opt_json(sf_m3_per_t);
    out["w_unrounded_t"] = opt_json(w_unrounded_t);
    out["note"] = note;
    return out;
}

Moments& Moments::add(Weight weight)
{
    items.push_back(std::move(weight));
    return *this;
}

double Moments::weight_t() const
{
    double total = 0.0;
    for (const Weight& w : items) {
        total += w.w_t;
    }
    return total;
}

bool Moments::lcg_known() const
{
    // all_of is true for an empty range, so without the first test a table with no weights would
    // count as known.
    return !items.empty() && std::all_of(items.begin(), items.end(), [](const Weight& w) { return w.has_lever(); });
}

bool Moments::kg_known() const
{
    return !items.empty() && std::all_of(items.begin(), items.end(), [](const Weight& w) { return w.has_kg(); });
}

std::optional<double> Moments::longitudinal_moment_tm() const
{
    // One weight without a lever withholds the whole sum, since a partial moment divided by the
    // full weight would give a false LCG.
    if (!lcg_known()) {
        return std::nullopt;
    }
    double total = 0.0;
    for (const Weight& w : items) {
        // The 0.0 is not reached: has_lever() holds for each item here, and then long_moment_tm()
        // has a value, even at zero weight.
        total += w.long_moment_tm().value_or(0.0);
    }
    return total;
}

std::optional<double> Moments::vertical_moment_tm() const
{
    if (!kg_known()) {
        return std::nullopt;
    }
    double total = 0.0;
    for (const Weight& w : items) {
        total += w.vert_moment_tm().value_or(0.0);
    }
    return total;
}

double Moments::fsm_tm() const
{
    // Needs no known levers, so the free surface total exists even when the KG does not.
    double total = extra_fsm_tm;
    for (const Weight& w : items) {
        total += w.fsm_tm;
    }
    return total;
}

std::optional<double> Moments::lcg_foap_m() const
{
    const auto moment = longitudinal_moment_tm();
    const double total = weight_t();
    // Loaded and discharged weights can cancel, +500 t against -500 t, leaving a moment but no
    // weight to divide by.
    if (!moment || total == 0.0) {
        return std::nullopt;
    }
    // Discharged weights subtract in both sums: 1000 t at 60 m and -200 t at 40 m give 52000 / 800
    // = 65 m.
    return *moment / total;
}

std::optional<double> Moments::kg_solid_m() const
{
    const auto moment = vertical_moment_tm();
    const double total = weight_t();
    if (!moment || total == 0.0) {
        return std::nullopt;
    }
    return *moment / total;
}

std::optional<double> Moments::fsc_m() const
{
    const double total = weight_t();
    if (total == 0.0) {
        return std::nullopt;
    }
    return fsm_tm() / total;
}

std::optional<double> Moments::kg_effective_m() const
{
    const auto solid = kg_solid_m();
    const auto fsc = fsc_m();
    if (!solid || !fsc) {
        return std::nullopt;
    }
    // With a solid KG of 8.0 m and 1000 t m of free surface on 10000 t, the correction is 0.1 m
    // and the result 8.1 m.
    return *solid + *fsc;
}

Json Moments::subtotals_by_group() const
{
    // A linear search over a vector keeps the groups in order of first appearance, which the
    // running totals depend on; a sorted container would change them.
    std::vector<std::string> groups;
    for (const Weight& w : items) {
        if (std::find(groups.begin(), groups.end(), w.group) == groups.end()) {
            groups.push_back(w.group);
        }
    }
    Json out = Json::array();
    double running = 0.0;
    double running_moment = 0.0;
    // Declared outside the group loop and not set back to true, so one weight without a lever
    // blanks the LCG of its own group and of those after it.
    bool moment_known = true;
    for (const std::string& group : groups) {
        double own = 0.0;
        for (const Weight& w : items) {
            // Items of a group need not stand together; a later one is still counted in the row of
            // its group's first weight.
            if (w.group != group) {
                continue;
            }
            own += w.w_t;
            if (moment_known && w.has_lever()) {
                running_moment += w.long_moment_tm().value_or(0.0);
            } else {
                moment_known = false;
            }
        }
        running += own;
        Json lcg = nullptr;
        if (moment_known && running != 0.0) {
            // The LCG is that of everything so far, not of the group: 5000 t at 70 m, then a group
            // of 5000 t at 80 m, gives 75 m in the second row.
            lcg = running_moment / running;
        }
        out.push_back(Json{{"group", group}, {"weight_t", own}, {"displacement_t", running}, {"lcg_foap_m", lcg}});
    }
    return out;
}

Json Moments::rows() const
{
    Json out = Json::array();
    for (const Weight& w : items) {
        out.push_back(w.row());
    }
    return out;
}

Json Moments::totals() const
{
    Json out = Json::object();
    out["weight_t"] = weight_t();
    out["longitudinal_moment_tm"] = opt_json(longitudinal_moment_tm());
    out["vertical_moment_tm"] = opt_json(vertical_moment_tm());
    out["fsm_tm"] = fsm_tm();
    out["lcg_foap_m"] = opt_json(lcg_foap_m());
    out["kg_solid_m"] = opt_json(kg_solid_m());
    out["fsc_m"] = opt_json(fsc_m());
    out["kg_effective_m"] = opt_json(kg_effective_m());
    return out;
}
}  // namespace stability
