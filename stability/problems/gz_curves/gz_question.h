#pragma once
// The GZ criteria question ("P-GZ-CRIT") as read from its `given` mapping,
// once, when the solver is made. Internal to the GZ unit.
//
// A figure is the first of its accepted names that holds a number; where the
// working names the key it came from, that key is kept beside it. Stated GZ
// ordinates (gz_m, gz_ordinates_m) and the angle list must read as numbers,
// keys and values alike, or the question is refused with a sentence saying
// which entry does not.

#include "stability/json.h"
#include "stability/ship/ship.h"
#include "stability/problems/gz_curves/gz_curve.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stability::problems::gz {

/// One weight loaded, discharged or stated with its sign.
struct GZWeight {
    std::string name;
    /// Tonnes, positive loaded.
    double w_t = 0.0;
    std::optional<double> kg_m;
};

/// Angle and value pairs, ascending by angle, each angle once.
using Pairs = std::vector<std::pair<double, double>>;

struct GZQuestion {
    explicit GZQuestion(const Json& given);

    Json given;

    /// The degree-per-radian divisor (57.3 unless a non-zero one is stated).
    double divisor = DEG_PER_RAD;
    std::optional<double> interval_deg;
    std::optional<std::string> rule;

    Water water{SALT_WATER_RD};
    /// Notes made while reading (the water assumed, the tank liquid's density).
    std::vector<std::string> notes;

    std::optional<double> displacement_t;
    std::optional<std::string> displacement_key;
    std::optional<double> draught_m;
    std::optional<double> kg_m;
    std::optional<std::string> kg_key;
    /// The KG was stated under a fluid name.
    bool kg_fluid = false;

    /// The stated free surface moment (or FSC x W) plus any tank's inertia x
    /// liquid RD, plus the free surface of the weights.
    double fsm_tm = 0.0;
    /// The part of it that is the ship's own, not her weights': what a KG
    /// stated fluid already holds.
    double own_fsm_tm = 0.0;
    std::optional<double> inertia_m4;
    std::optional<double> liquid_rd;
    std::optional<double> inertia_fsm_tm;

    std::vector<GZWeight> weights;
    /// The weights that go into or out of a tank, for its capacity.
    std::vector<TankLoad> tank_loads;

    std::optional<double> km_m;
    std::optional<double> flooding_deg;
    std::optional<double> deck_edge_deg;
    std::optional<double> gz_10_m;
    std::optional<std::string> gz_10_key;
    std::optional<double> min_gm_m;
    /// The criteria texts, lower-cased and joined.
    std::string criteria_text;
    std::optional<std::string> maximum_from;
    /// gz_at_10_source, a text describing the question's own 10 degree reading.
    std::optional<std::string> gz_10_source;
    /// gm_m, gm_fluid_m: read by the areas from stated ordinates.
    std::optional<double> gm_stated_m;

    /// gz_m as a mapping: the stated GZ table.
    std::optional<Pairs> gz_table;
    /// gz_m as a list (the Simpson programme), and the angle list.
    std::optional<std::vector<double>> gz_list;
    std::optional<std::vector<double>> angles;
    /// The name the angle list was stated under.
    std::string angles_key;
    /// gz_ordinates_m.
    std::optional<Pairs> ordinates;
    /// kn_m.
    std::optional<StatedKN> kn;

private:
    /// The ship's free surface moment (stated, as an FSC, or from a tank's
    /// inertia) and its notes; needs the water and the displacement.
    void read_free_surface();
    /// The weights lists, each weight's free surface added to the ship's;
    /// needs the water and the free surface.
    void read_weights();
};

}  // namespace stability::problems::gz
