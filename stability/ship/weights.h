#pragma once
// The ship model's weights: a slack tank's free surface however the
// question states it, the weight table and its totals.

#include "stability/figures/figures.h"
#include "stability/given/rules.h"
#include "stability/json.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability {

// ---------------------------------------------------------------------------
// Free surface

/// A tank's free surface moment in t m: its second moment of area (m4) times
/// the relative density of the liquid in it (not of the water outside).
double fsm_from_inertia(double inertia_m4, double liquid_rd);

// ---------------------------------------------------------------------------
// A slack tank's free surface, however the question states it

/// A slack tank stated by its dimensions: its length and breadth, the equal
/// compartments it is divided into (stated, else its longitudinal bulkheads
/// plus one, whole numbers) and the plane a division is stated in
/// (lower-cased, empty when none is).
struct StatedTank {
    double length_m = 0.0;
    double breadth_m = 0.0;
    int compartments = 1;
    std::string plane;
};
/// The tank's figures in its own mapping `tank` (an object, else nothing;
/// its length and breadth by figures::space_length and space_breadth, else
/// the rows given), each else the question's own figure by the tank's own
/// names (figures::slack_tank_length_stated, ..._breadth_stated); nothing
/// without both a length and a breadth. With `divided` false the
/// compartments are not read (1, no plane): a reader whose questions use
/// those names for lists of spaces. A length or breadth at or below 0, or a
/// count below 1 or above 100, is refused in one sentence.
std::optional<StatedTank> read_stated_tank(const Json& tank, const Json& question);
std::optional<StatedTank> read_stated_tank(const Json& tank, const Json& question, const given::FigureDef& length,
                                           const given::FigureDef& breadth, bool divided = true);

/// The second moment of a slack tank's surface stated as a figure: among the
/// question's own figures when `top` (figures::free_surface_inertia), else
/// in the mapping of a tank or a row (figures::tank_inertia, then the
/// tables' moment figures::tank_tabulated_moment); nothing when none is
/// stated.
std::optional<double> stated_inertia(const Json& mapping, bool top);

/// A slack tank's surface, however stated: its stated inertia, else its
/// dimensions by the tank's own names (in `mapping` for an item, among the
/// question's own figures when `top`), i = l b^3 / 12; no division is read.
struct TankSurface {
    std::optional<double> inertia_m4;
    /// The inertia was worked from the tank's length and breadth.
    bool from_dimensions = false;
};
TankSurface read_tank_surface(const Json& mapping, bool top);

// ---------------------------------------------------------------------------
// Weights and moments

/// One item of the weight table. An aggregate: set the fields you have.
/// A stated moment stands in for a missing lever (lever() = moment / w when
/// the weight is not zero); a zero weight with a stated moment keeps no
/// lever but still contributes its moment.
struct Weight {
    std::string name;
    /// Tonnes: positive loaded, negative discharged.
    double w_t = 0.0;
    std::optional<double> lcg_foap_m;
    std::optional<double> kg_m;
    double fsm_tm = 0.0;
    /// Groups make the running subtotals ("lightship", "cargo", ...).
    std::string group = "weights";
    /// Moments stated instead of levers.
    std::optional<double> longitudinal_moment_tm;
    std::optional<double> vertical_moment_tm;
    /// What a weight from capacity was worked from, carried into its row.
    std::optional<double> capacity_m3;
    std::optional<double> sf_m3_per_t;
    std::optional<double> w_unrounded_t;
    std::string note;

    /// The LCG: stated, else the longitudinal moment / w (w not zero).
    std::optional<double> lever() const;
    /// The Kg: stated, else the vertical moment / w (w not zero).
    std::optional<double> kg() const;
    /// True when an LCG or a longitudinal moment is given.
    bool has_lever() const { return lcg_foap_m.has_value() || longitudinal_moment_tm.has_value(); }
    bool has_kg() const { return kg_m.has_value() || vertical_moment_tm.has_value(); }
    /// w x lever(), else the stated moment, else nothing.
    std::optional<double> long_moment_tm() const;
    std::optional<double> vert_moment_tm() const;
    /// name, group, w_t, lcg_foap_m, longitudinal_moment_tm, kg_m,
    /// vertical_moment_tm, fsm_tm, capacity_m3, sf_m3_per_t, w_unrounded_t,
    /// note (missing figures null).
    Json row() const;
};

/// The weight table and its totals.
class Moments {
public:
    Moments() = default;
    explicit Moments(std::vector<Weight> weights) : items(std::move(weights)) {}

    std::vector<Weight> items;
    /// A free surface moment stated apart from the items.
    double extra_fsm_tm = 0.0;

    /// Appends weights in order; returns this accumulator.
    Moments& add(Weight weight);
    template <typename... More>
    Moments& add(Weight first, Weight second, More... more)
    {
        add(std::move(first));
        return add(std::move(second), std::move(more)...);
    }
    std::size_t size() const { return items.size(); }

    /// Sum of the weights (0 with none).
    double weight_t() const;
    /// At least one weight, and every weight has a lever (a Kg).
    bool lcg_known() const;
    bool kg_known() const;
    /// Sum of the longitudinal (vertical) moments, when known.
    std::optional<double> longitudinal_moment_tm() const;
    std::optional<double> vertical_moment_tm() const;
    /// The items' free surface moments plus extra_fsm_tm.
    double fsm_tm() const;
    /// Moment / total weight; nothing when unknown or the total is zero.
    std::optional<double> lcg_foap_m() const;
    std::optional<double> kg_solid_m() const;
    /// Free surface correction: FSM / total weight; nothing for a zero total.
    std::optional<double> fsc_m() const;
    /// kg_solid_m + fsc_m; nothing without a solid KG.
    std::optional<double> kg_effective_m() const;

    /// Per group, in the order of its first weight: group, weight_t (its own
    /// sum), displacement_t (running total) and lcg_foap_m (running moment /
    /// running total; null from the first group holding a weight without a
    /// lever on, and while the running total is zero).
    Json subtotals_by_group() const;
    /// The weight rows, in order.
    Json rows() const;
    /// weight_t, longitudinal_moment_tm, vertical_moment_tm, fsm_tm,
    /// lcg_foap_m, kg_solid_m, fsc_m, kg_effective_m.
    Json totals() const;
};

}  // namespace stability
