// The figures a tank's geometry, a row of the weight table and a condition
// of the ship work out for themselves: the members of TankGeometry, Item and
// Phase.

#include "stability/given/given.h"
#include "stability/problems/list_fsm/list_question.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"

#include <algorithm>

namespace stability::problems::list_fsm {

using given::lower;
using given::trimmed;

// ---------------------------------------------------------------------------
// Tanks taken whole

std::vector<TankTotal> tank_totals(const std::vector<Item>& items)
{
    // Rows merge by trimmed, lower-case name, so " No 2 DB" and "no 2 db" share one total. The
    // keys vector runs parallel to out: an index found in one is used in the other, so both must
    // grow together.
    std::vector<TankTotal> out;
    std::vector<std::string> keys;
    for (const Item& item : items) {
        if (!item.is_tank || !item.capacity_m3 || !item.liquid_rd) {
            continue;
        }
        const std::string key = lower(trimmed(item.name));
        const auto index = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
        if (index == keys.size()) {
            keys.push_back(key);
            // The first row of a tank fixes its displayed name, capacity and liquid density; later
            // rows add only weight and row count.
            out.push_back({item.name, *item.capacity_m3, *item.liquid_rd, 0.0, 0});
        }
        TankTotal& total = out[index];
        total.w_t += item.w_t;
        ++total.rows;
    }
    return out;
}

// ---------------------------------------------------------------------------
// TankGeometry

double TankGeometry::compartment_breadth_m() const { return divided() ? breadth_m / compartment_count : breadth_m; }

double TankGeometry::inertia_one_m4() const
{
    return inertia_rect(length_m, compartment_breadth_m());
}

double TankGeometry::inertia_all_m4() const
{
    return divided() ? compartment_count * inertia_one_m4() : inertia_rect(length_m, breadth_m);
}

// Compartments are numbered from port, with negative distances to port. A tank 12 m broad in three
// gives b = 4: k = 0 lies at 0.5 x 4 - 6 = -4 m, k = 1 at 0 and k = 2 at +4 m.
double TankGeometry::centroid_tcg_m(int k) const
{
    if (!divided()) {
        return 0.0;
    }
    const double b = compartment_breadth_m();
    return (k + 0.5) * b - breadth_m / 2.0;
}

std::vector<std::string> TankGeometry::compartment_names() const
{
    if (!divided()) {
        return {"tank"};
    }
    if (compartment_count == 2) {
        return {"port", "starboard"};
    }
    if (compartment_count == 3) {
        return {"port", "centre", "starboard"};
    }
    std::vector<std::string> names;
    for (int k = 1; k <= compartment_count; ++k) {
        names.push_back("compartment " + std::to_string(k));
    }
    return names;
}

// A name matches when either text begins with the other, so "p" and "port side" both find port.
// The first match from port wins, and a blank name finds nothing.
std::optional<int> TankGeometry::index_of(std::string_view name) const
{
    const std::string wanted = lower(trimmed(name));
    const std::vector<std::string> names = compartment_names();
    if (!wanted.empty()) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (names[k] == wanted || names[k].starts_with(wanted) || wanted.starts_with(names[k])) {
                return static_cast<int>(k);
            }
        }
    }
    // "stbd" is not a prefix of "starboard", so it fails the loop and is caught here as the last
    // compartment.
    if (wanted.starts_with("stbd") || wanted.starts_with("s")) {
        return static_cast<int>(names.size()) - 1;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Item and Phase

std::optional<double> Item::vert_moment_tm() const
{
    // Zero and empty mean different things to compute: a pure moment or a zero weight adds nothing
    // and leaves KG workable, while a weight without Kg returns empty and makes the condition's KG
    // unknown.
    if (moment_tm || w_t == 0.0) {
        return 0.0;
    }
    if (!kg_m) {
        return std::nullopt;
    }
    return w_t * *kg_m;
}

// A stated moment wins over w x tcg, so a shift row lists the ship without changing her
// displacement.
double Item::trans_moment_tm() const
{
    return moment_tm ? *moment_tm : w_t * tcg_m;
}

Json Item::row() const
{
    Json r = Json::object();
    r["name"] = name;
    r["w_t"] = w_t;
    r["kg_m"] = kg_m ? Json(*kg_m) : Json(nullptr);
    const auto vm = vert_moment_tm();
    r["vertical_moment_tm"] = vm ? Json(*vm) : Json(nullptr);
    r["tcg_m"] = tcg_m;
    r["side"] = tcg_m != 0.0 ? side_word(tcg_m) : "centreline";
    r["transverse_moment_tm"] = trans_moment_tm();
    r["fsm_tm"] = fsm_tm;
    r["note"] = note;
    r["transient"] = transient;
    return r;
}

std::string Phase::side() const { return side_word(listing_moment_tm); }

// Dividing this by the displacement gives the fluid KG directly, since both terms are moments in t
// m.
std::optional<double> Phase::vert_moment_with_fsm() const
{
    if (!vertical_moment_tm) {
        return std::nullopt;
    }
    return *vertical_moment_tm + fsm_tm;
}

// compute uses this to choose between the lift's own moment and the whole listing moment when
// forming GG1.
bool Phase::has_lift_rows() const
{
    return std::any_of(items.begin(), items.end(), [](const Item& item) { return item.lift; });
}

}  // namespace stability::problems::list_fsm
