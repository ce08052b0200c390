// The rules that judge the figures of a question against each other (a
// figure's own range is its row's in the table of figures). Each rule takes
// its figures from rows of the table, handed to it or marked by what they
// measure, never by names of its own: a name added to such a row is judged
// by the rule as its other names are. The screens that run them over a
// question are in screens.cpp.

#include "stability/given/rules.h"

#include "stability/errors.h"
#include "stability/figures/bilging.h"
#include "stability/figures/docking.h"
#include "stability/figures/grain.h"
#include "stability/figures/gz.h"
#include "stability/figures/incline.h"
#include "stability/figures/list.h"
#include "stability/figures/loll.h"
#include "stability/figures/special.h"
#include "stability/figures/trim.h"
#include "stability/given/screens.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::given {
namespace {

namespace f = ::stability::figures;
using Rows = std::span<const FigureDef* const>;

bool holds_any(std::string_view text, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts) {
        if (contains(text, part)) {
            return true;
        }
    }
    return false;
}

// The value `given` holds under `name`, looked up without being recorded as
// read: the rules judge a question, they do not solve it.
const Json& held(const Json& given, std::string_view name)
{
    static const Json nothing = nullptr;
    if (!given.is_object()) {
        return nothing;
    }
    auto found = given.find(std::string(name));
    return found == given.end() ? nothing : *found;
}

/// The first name of `row`, in its order, under which `given` holds a
/// number, with the number.
std::optional<std::pair<std::string, double>> stated(const Json& given, const FigureDef& row)
{
    for (std::string_view name : row.all_names()) {
        if (auto figure = number(held(given, name))) {
            return std::make_pair(std::string(name), *figure);
        }
    }
    return std::nullopt;
}

/// The first of `rows` that `given` states, read as stated() reads one.
std::optional<std::pair<std::string, double>> stated(const Json& given, Rows rows)
{
    for (const FigureDef* row : rows) {
        if (auto figure = stated(given, *row)) {
            return figure;
        }
    }
    return std::nullopt;
}

/// Whether any of `rows` carries `name`; only those that stand in an item
/// when `in_item`.
bool carried_by(Rows rows, std::string_view name, bool in_item = false)
{
    return std::any_of(rows.begin(), rows.end(), [&](const FigureDef* row) {
        return row->has_name(name) && (!in_item || row->stands_at(false));
    });
}

/// Whether `row` stands in one of `sections`, the parts of the table the
/// solving type reads.
bool read_in(const FigureDef& row, std::span<const std::string_view> sections)
{
    return std::find(sections.begin(), sections.end(), row.section) != sections.end();
}

/// Those of `rows` in the parts of the table the solving type reads; all of
/// them when it reads none of them (or no parts are given), as a figure's
/// range is judged.
std::vector<const FigureDef*> read_by_type(Rows rows, std::span<const std::string_view> sections)
{
    std::vector<const FigureDef*> out;
    for (const FigureDef* row : rows) {
        if (read_in(*row, sections)) {
            out.push_back(row);
        }
    }
    if (out.empty()) {
        out.assign(rows.begin(), rows.end());
    }
    return out;
}

// ---------------------------------------------------------------------------
// The figures each rule judges, by their rows of the table

// A KB and the KM the same unit reads with it.
struct KbUnderKm {
    const FigureDef* kb;
    const FigureDef* km;
};
const KbUnderKm KB_UNDER_KM[] = {
    {&f::loll_kb, &f::loll_km},
    {&f::turn_kb, &f::special_km},
};

// The displacement she starts from, as each unit reads it.
const FigureDef* const INITIAL_DISPLACEMENTS[] = {
    &f::trim_displacement_initial, &f::dock_displacement,    &f::list_displacement,          &f::loll_displacement,
    &f::gz_displacement,           &f::special_displacement, &f::grain_initial_displacement, &f::incline_displacement,
};
// A weight stated whole among the question's own figures that leaves her.
const FigureDef* const REMOVED_WEIGHTS[] = {&f::gz_consumed_on_passage, &f::list_deep_tank_weight};
// Lists of weights that leave her, and lists of weights loaded (a list
// carried by both is of weights that leave her).
const FigureDef* const REMOVAL_LISTS[] = {
    &f::gz_consumption_list,    &f::gz_consumed_list, &f::gz_fuel_consumed_list,  &f::gz_discharged_list,
    &f::dock_discharged_weight, &f::trim_consumption, &f::trim_daily_consumption,
};
const FigureDef* const LOADING_LISTS[] = {
    &f::trim_weights,   &f::trim_cargo,   &f::trim_cargo_operations, &f::dock_weight_lists, &f::gz_weights_list,
    &f::gz_loaded_list, &f::list_weights, &f::loll_weight_lists,     &f::incline_to_add,    &f::bilging_cargo,
};
// An item's weight: a negative one is discharged.
const FigureDef* const ITEM_WEIGHTS[] = {
    &f::trim_item_w,
    &f::dock_item_w,
    &f::gz_item_w,
    &f::list_item_signed_weight,
    &f::loll_item_signed_weight,
    &f::incline_item_w,
    &f::grain_strength_space_weight,
};

// The curves stated as ordinates keyed by angle of heel: the curve of
// statical stability, its KN and Simpson's ordinates.
const FigureDef* const CURVES[] = {
    &f::gz_gz_table, &f::gz_gz_ordinates, &f::gz_kn, &f::gz_simpson_ordinates, &f::grain_gz_curve, &f::imo_gz_curve,
};

// A barge's number of holds, and her cargo keyed by hold.
const FigureDef* const BARGE_HOLDS[] = {&f::grain_strength_space_count};
const FigureDef* const BARGE_CARGO[] = {&f::grain_strength_cargo};

// What she displaces, as she is, was, will be or is aimed at: never less
// than her lightship.
const FigureDef* const SHIP_DISPLACEMENTS[] = {
    &f::trim_displacement_initial,  &f::trim_target_displacement,
    &f::dock_displacement,          &f::survey_summer_displacement,
    &f::list_displacement,          &f::list_displacement_after_loss,
    &f::loll_displacement,          &f::gz_displacement,
    &f::gz_summer_displacement,     &f::special_displacement,
    &f::grain_initial_displacement, &f::grain_displacement,
    &f::incline_displacement,
};

// The quay and the side she lies to it: an item that states them is lifted
// from or to the quay, not stowed aboard.
const FigureDef* const QUAY[] = {&f::quay_side, &f::quay_distance, &f::quay_distance_port, &f::quay_distance_stbd,
                                 &f::quay_tcg};

// ---------------------------------------------------------------------------
// The rules between figures

// KB above KM: BM = KM - KB would be negative.
void check_kb_under_km(const Json& given, std::span<const std::string_view> sections)
{
    std::vector<const KbUnderKm*> pairs;
    for (const KbUnderKm& pair : KB_UNDER_KM) {
        if (read_in(*pair.kb, sections)) {
            pairs.push_back(&pair);
        }
    }
    if (pairs.empty()) {
        for (const KbUnderKm& pair : KB_UNDER_KM) {
            pairs.push_back(&pair);
        }
    }
    for (const KbUnderKm* pair : pairs) {
        const auto kb = stated(given, *pair->kb);
        const auto km = stated(given, *pair->km);
        if (kb && km && kb->second > km->second) {
            throw ValueError(kb->first + " = " + sentence_figure(kb->second) + " m lies above " + km->first + " = " +
                             sentence_figure(km->second) +
                             " m: the centre of buoyancy is always below the metacentre, so KB cannot exceed KM");
        }
    }
}

// What leaves the ship (the weights of lists of consumption or discharge,
// a discharge stated as a negative weight, a weight stated as consumed or
// discharged) against her initial displacement and what is loaded; refused
// when it is all of her. Her initial displacement is the largest any unit
// the type reads takes from the question: she cannot lose all she weighs by
// any reading of it.
void check_removals(const Json& given, std::span<const std::string_view> sections)
{
    std::optional<std::pair<std::string, double>> initial;
    for (const FigureDef* row : read_by_type(INITIAL_DISPLACEMENTS, sections)) {
        if (auto figure = stated(given, *row); figure && (!initial || figure->second > initial->second)) {
            initial = figure;
        }
    }
    if (!initial) {
        return;
    }
    double removed = 0.0;
    double loaded = 0.0;
    for (const FigureDef* row : REMOVED_WEIGHTS) {
        if (auto figure = stated(given, *row)) {
            removed += std::fabs(figure->second);
        }
    }
    for (const auto& [key, value] : given.items()) {
        if (!value.is_array()) {
            continue;
        }
        const std::string name = lower(key);
        const bool removal = carried_by(REMOVAL_LISTS, name);
        const bool loading = !removal && carried_by(LOADING_LISTS, name);
        for (const Json& item : value) {
            const auto w = stated(item, ITEM_WEIGHTS);
            if (!w) {
                continue;
            }
            if (removal || w->second < 0.0) {
                removed += std::fabs(w->second);
            } else if (loading) {
                loaded += w->second;
            }
        }
    }
    const double total = initial->second + loaded;
    if (removed > 0.0 && removed >= total) {
        throw ValueError("the weights consumed and discharged come to " + sentence_figure(removed, 1) +
                         " t, at least the " + sentence_figure(total, 1) + " t of " + initial->first +
                         (loaded > 0.0 ? " and the weights loaded" : "") +
                         ": she cannot lose all she weighs, so the question's figures cannot all be right");
    }
}

// Every key of a curve's mapping is an angle from 0 to 90 degrees: the
// curves are drawn to 90 degrees, and an ordinate past it would be
// integrated or assessed as if she could heel so far.
void check_curve_angles(const Json& given)
{
    std::vector<std::string_view> seen;
    for (const FigureDef* row : CURVES) {
        for (std::string_view name : row->all_names()) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
                continue;
            }
            seen.push_back(name);
            const Json& curve = held(given, name);
            if (!curve.is_object()) {
                continue;
            }
            for (const auto& [key, value] : curve.items()) {
                const auto angle = number(Json(key));
                double parsed = 0.0;
                bool is_angle = false;
                if (angle) {
                    parsed = *angle;
                    is_angle = true;
                } else {
                    try {
                        std::size_t used = 0;
                        parsed = std::stod(key, &used);
                        is_angle = used == key.size();
                    } catch (const std::exception&) {
                        is_angle = false;
                    }
                }
                if (is_angle && (!std::isfinite(parsed) || parsed < 0.0 || parsed > 90.0)) {
                    throw ValueError(std::string(name) + " has an ordinate at " + clip_text(key) +
                                     " degrees: a curve of statical stability is drawn from upright to 90 degrees "
                                     "of heel, so no ordinate stands outside 0 to 90 degrees");
                }
            }
        }
    }
}

// A barge's cargo is keyed by hold number, from 1 to the number of holds.
void check_barge_holds(const Json& given)
{
    const auto holds = stated(given, BARGE_HOLDS);
    if (!holds) {
        return;
    }
    for (const FigureDef* row : BARGE_CARGO) {
        for (std::string_view name : row->all_names()) {
            const Json& cargo = held(given, name);
            if (!cargo.is_object()) {
                continue;
            }
            for (const auto& [key, value] : cargo.items()) {
                double hold = 0.0;
                try {
                    std::size_t used = 0;
                    hold = std::stod(key, &used);
                    if (used != key.size()) {
                        continue;
                    }
                } catch (const std::exception&) {
                    continue;
                }
                const double count = holds->second;
                if (hold < 1.0 || hold > count || hold != std::floor(hold)) {
                    const std::string text = count == std::floor(count)
                                                 ? std::to_string(static_cast<long long>(count))
                                                 : sentence_figure(count);
                    throw ValueError(std::string(name) + " names hold " + clip_text(key) + ", but the barge has " +
                                     text + " holds, numbered 1 to " + text + ": there is no such hold to load");
                }
            }
        }
    }
}
}  // namespace

void refuse_kg_at_keel(double kg_m, std::string_view what)
{
    if (!(kg_m > 0.0)) {
        throw ValueError(std::string(what) + " works out at " + sentence_figure(kg_m, 3) +
                         " m, at or below the keel: no ship's centre of gravity lies there, so the question's "
                         "figures cannot all be right");
    }
}

void refuse_below_lightship(double displacement_t, double lightship_t, std::string_view what, std::string_view book)
{
    if (displacement_t < lightship_t) {
        throw ValueError(std::string(what) + " of " + sentence_figure(displacement_t, 1) + " t is below " +
                         std::string(book) + "'s lightship of " + sentence_figure(lightship_t, 1) +
                         " t: she never weighs less than her light ship, so the question's figures cannot all be "
                         "right");
    }
}

void refuse_removal_of_ship(double removed_t, double displacement_t, std::string_view what)
{
    if (removed_t >= displacement_t) {
        throw ValueError(std::string(what) + " come to " + sentence_figure(removed_t, 1) + " t, at least the " +
                         sentence_figure(displacement_t, 1) +
                         " t she displaces: she cannot lose all she weighs, so the question's figures cannot all be "
                         "right");
    }
}

void refuse_upthrust_of_ship(double upthrust_t, double displacement_t)
{
    if (upthrust_t >= displacement_t) {
        throw ValueError("the upthrust P works out at " + sentence_figure(upthrust_t, 1) + " t, at least her " +
                         sentence_figure(displacement_t, 1) +
                         " t displacement: the blocks would carry the whole ship (W - P at or below zero), so she is "
                         "no longer afloat and her GM cannot be worked");
    }
}

void refuse_tank_over_capacity(std::string_view tank, double capacity_m3, double rd, double weight_t, bool drawn)
{
    if (const std::optional<std::string> words = over_capacity_words(capacity_m3, rd, weight_t, drawn)) {
        throw ValueError(std::string(tank) + ": " + *words +
                         ", so she cannot be in the condition assessed and no verdict is given on it");
    }
}

void refuse_draught_at_keel(double draught_m, std::string_view what)
{
    if (!(draught_m > 0.0)) {
        throw ValueError("the required draught works out at " + sentence_figure(draught_m, 3) + " m from " +
                         std::string(what) + ": a draught is above zero, so the question's figures cannot all be "
                         "right");
    }
}

void refuse_unknown_spaces(const std::vector<std::string>& names, const std::vector<std::string>& known,
                           std::string_view kind, std::string_view book)
{
    std::vector<std::string> seen;
    for (const std::string& name : names) {
        const std::string wanted = lower(name);
        bool found = false;
        for (const std::string& candidate : known) {
            found = found || lower(candidate) == wanted;
        }
        if (!found) {
            throw ValueError(clip_text(name) + ": " + std::string(book) + "'s book has no row for this " +
                             std::string(kind) + ", so it cannot be worked");
        }
        for (const std::string& before : seen) {
            if (before == wanted) {
                throw ValueError(clip_text(name) + " is named twice: each " + std::string(kind) +
                                 " is counted once, so the question's spaces cannot all be right");
            }
        }
        seen.push_back(wanted);
    }
}

namespace {

// An item off the ship: one that states a figure of the quay, or says in
// its own words it is on the quay or hung over the side at a derrick's or
// crane's outreach.
bool off_the_ship(const Json& item)
{
    for (const auto& [key, value] : item.items()) {
        const std::string name = lower(key);
        if (carried_by(QUAY, name, true) || holds_any(name, {"quay", "outreach", "overside"})) {
            return true;
        }
        if (value.is_string() && holds_any(lower(value.get<std::string>()), {"quay", "outreach", "overside",
                                                                            "over the side"})) {
            return true;
        }
    }
    return false;
}

// How the rows of a figure say it is measured aboard (`top`: among the
// question's own figures, else in a mapping of its own): the first that
// says so of the rows the solving type reads, else of any row.
Axis axis_of(std::string_view name, bool top, std::span<const std::string_view> sections)
{
    for (const FigureDef* row : read_by_type(figures_named(name, top), sections)) {
        if (row->axis != Axis::none) {
            return row->axis;
        }
    }
    return Axis::none;
}

[[noreturn]] void refuse_outside(const std::string& stated, std::string_view where, const std::string& limit)
{
    throw ValueError(stated + " " + std::string(where) + ": " + limit +
                     ", so the question's figures cannot all be right");
}

// How a figure of a mapping stated under `key` is measured: as its rows
// say under the mapping's own name for it where they do (a deck's
// height_above_keel_m is its deck_height_above_keel_m), else as an item's.
Axis mapping_axis_of(std::string_view key, std::string_view name, std::span<const std::string_view> sections)
{
    if (!key.empty()) {
        const std::string own = std::string(key) + "_" + std::string(name);
        for (bool top : {true, false}) {
            if (const Axis axis = axis_of(own, top, sections); axis != Axis::none) {
                return axis;
            }
        }
    }
    return axis_of(name, false, sections);
}

// The figures of one mapping (the question's own when `top`, else an item,
// or a space stated under `mapping`) against her extent.
void check_item_positions(const Json& item, const std::string& where, const ShipExtent& ship, bool top,
                          std::span<const std::string_view> sections, std::string_view mapping = {})
{
    // A weight on the quay or hung over the side lies out past her side, but
    // its height and its place along her are still hers to judge. The
    // question's own quay figures are passed over by name.
    const bool outboard = !top && off_the_ship(item);
    for (const auto& [key, value] : item.items()) {
        const auto figure = number(value);
        const std::string name = lower(key);
        if (!figure || (top && (carried_by(QUAY, name) || holds_any(name, {"quay", "outreach"})))) {
            continue;
        }
        const Axis axis = top ? axis_of(name, true, sections) : mapping_axis_of(mapping, name, sections);
        if (outboard && axis == Axis::across) {
            continue;
        }
        const std::string stated = (where.empty() ? key : where + "." + key) + " = " + sentence_figure(*figure) + " m";
        const double x = std::fabs(*figure);
        if (ship.lbp_m && axis == Axis::along) {
            const double overhang = 0.05 * *ship.lbp_m;
            if (*figure < -overhang || *figure > *ship.lbp_m + overhang) {
                refuse_outside(stated, "from the after perpendicular lies outside her length",
                               ship.book + "'s LBP is " + sentence_figure(*ship.lbp_m) +
                                   " m, and no point of her lies more than 5 % of it (" + sentence_figure(overhang, 2) +
                                   " m) abaft the after perpendicular or forward of the forward one");
            }
        }
        if (ship.lbp_m && axis == Axis::length && x > 1.1 * *ship.lbp_m + 1e-9) {
            refuse_outside(stated, "is longer than she is",
                           ship.book + "'s LBP is " + sentence_figure(*ship.lbp_m) +
                               " m, and with 5 % of it overhanging at each end she is " +
                               sentence_figure(1.1 * *ship.lbp_m, 2) + " m long at most");
        }
        if (ship.breadth_m && axis == Axis::across && x > *ship.breadth_m / 2.0 + 1e-9) {
            refuse_outside(stated, "off the centreline lies outside her breadth",
                           ship.book + "'s moulded breadth of " + sentence_figure(*ship.breadth_m) +
                               " m puts her side " + sentence_figure(*ship.breadth_m / 2.0, 3) +
                               " m from it, and only a weight on the quay or hung over the side lies further out");
        }
        if (ship.breadth_m && axis == Axis::breadth && x > *ship.breadth_m + 1e-9) {
            refuse_outside(stated, "across her is more than her breadth",
                           ship.book + "'s moulded breadth is " + sentence_figure(*ship.breadth_m) +
                               " m, and no space or distance inside her spans more");
        }
        if (ship.depth_m && axis == Axis::up && *figure > 3.0 * *ship.depth_m) {
            refuse_outside(stated, "above the keel lies above her",
                           ship.book + "'s moulded depth is " + sentence_figure(*ship.depth_m) +
                               " m, and nothing aboard stands more than twice her depth above her deck (" +
                               sentence_figure(3.0 * *ship.depth_m, 1) + " m above the keel)");
        }
        if (ship.depth_m && axis == Axis::height && *figure > *ship.depth_m + 1e-9) {
            refuse_outside(stated, "above the keel lies above her deck",
                           ship.book + "'s moulded depth is " + sentence_figure(*ship.depth_m) +
                               " m, and a deck or a space inside her hull lies within it");
        }
    }
}

void check_positions_in(const Json& node, const std::string& where, const ShipExtent& ship,
                        std::span<const std::string_view> sections)
{
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            const std::string name = lower(key);
            if (carried_by(QUAY, name) || holds_any(name, {"quay", "outreach"})) {
                continue;
            }
            const std::string at = where.empty() ? key : where + "." + key;
            if (value.is_object()) {
                check_item_positions(value, at, ship, false, sections, name);
            }
            check_positions_in(value, at, ship, sections);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i + 1) + "]";
            if (node[i].is_object()) {
                check_item_positions(node[i], at, ship, false, sections);
            }
            check_positions_in(node[i], at, ship, sections);
        }
    }
}

}  // namespace

void refuse_positions_outside(const Json& given, const ShipExtent& ship, std::span<const std::string_view> sections)
{
    if (given.is_object()) {
        check_item_positions(given, "", ship, true, sections);
        check_positions_in(given, "", ship, sections);
    }
}

void refuse_stated_below_lightship(const Json& given, const ShipExtent& ship)
{
    if (!ship.light_displacement_t || !given.is_object()) {
        return;
    }
    std::vector<std::string_view> seen;
    for (const FigureDef* row : SHIP_DISPLACEMENTS) {
        for (std::string_view name : row->all_names()) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
                continue;
            }
            seen.push_back(name);
            if (const auto figure = number(held(given, name))) {
                refuse_below_lightship(*figure, *ship.light_displacement_t, name, ship.book);
            }
        }
    }
}

void refuse_more_than_aboard(const Json& given, const ShipExtent& ship, std::span<const std::string_view> sections)
{
    if (!given.is_object()) {
        return;
    }
    std::optional<std::pair<std::string, double>> displacement;
    for (const FigureDef* row : read_by_type(INITIAL_DISPLACEMENTS, sections)) {
        if (auto figure = stated(given, *row); figure && (!displacement || figure->second > displacement->second)) {
            displacement = figure;
        }
    }
    // A weight lifted off her by her own derrick or crane: no more than she
    // carries above her light ship (or, without a book, less than all of her).
    std::string operation;
    for (const FigureDef* row : {&f::list_operation, &f::loll_operation}) {
        for (const std::string& text : texts(given, *row)) {
            operation += lower(text) + " ";
        }
    }
    const auto lifted = stated(given, f::lift_weight);
    if (displacement && lifted && holds_any(operation, {"discharg", "unload"})) {
        const bool light_known = ship.light_displacement_t.has_value();
        const double aboard = displacement->second - ship.light_displacement_t.value_or(0.0);
        if (light_known ? lifted->second > aboard : lifted->second >= aboard) {
            throw ValueError(lifted->first + " of " + sentence_figure(lifted->second, 1) +
                             " t is discharged from a ship of " + sentence_figure(displacement->second, 1) + " t" +
                             (light_known ? " whose light ship is " + sentence_figure(*ship.light_displacement_t, 1) +
                                                " t: she has only " + sentence_figure(aboard, 1) +
                                                " t aboard to lift off"
                                          : ": she cannot lift off all she weighs") +
                             ", so the question's figures cannot all be right");
        }
    }
    // The inclining experiment: the weight moved is part of her, moved no
    // further than across her, and the pendulum swings less than its length.
    const auto moved = stated(given, f::incline_weight_moved);
    const auto incline_displacement = stated(given, f::incline_displacement);
    if (moved && incline_displacement && moved->second >= incline_displacement->second) {
        throw ValueError(moved->first + " of " + sentence_figure(moved->second, 1) + " t is at least " +
                         incline_displacement->first + " of " + sentence_figure(incline_displacement->second, 1) +
                         " t: the weights moved are part of what she displaces, so the question's figures cannot all "
                         "be right");
    }
    const auto shift = stated(given, f::incline_shift);
    if (moved && shift && ship.breadth_m && shift->second > *ship.breadth_m) {
        throw ValueError(shift->first + " = " + sentence_figure(shift->second) + " m is more than " + ship.book +
                         "'s breadth of " + sentence_figure(*ship.breadth_m) +
                         " m: the weights are moved across her deck, no further than from side to side");
    }
    const auto pendulum = stated(given, f::incline_pendulum);
    const auto deflection = stated(given, f::incline_deflection);
    if (pendulum && deflection && deflection->second >= pendulum->second) {
        throw ValueError(deflection->first + " = " + sentence_figure(deflection->second) + " m is not less than " +
                         pendulum->first + " = " + sentence_figure(pendulum->second) +
                         " m: a pendulum swings aside less than its own length");
    }
}

void check_question_rules(const Json& given, std::span<const std::string_view> sections)
{
    check_kb_under_km(given, sections);
    // Weights consumed and discharged cannot come to all she weighs: what
    // leaves the ship is less than what she was and what was loaded.
    check_removals(given, sections);
    // A curve's ordinates stand at angles of heel from upright to 90 degrees.
    check_curve_angles(given);
    // Cargo for a hold the barge does not have.
    check_barge_holds(given);
}

}  // namespace stability::given
