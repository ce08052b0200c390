// What the figures of a question may be: the tests that tell what kind of
// figure a name is, the rule list that gives each kind its range, and the
// rules that judge figures against each other. The screens that run them
// over a question are in given.cpp.

#include "stability/given_rules.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <cmath>

// ---------------------------------------------------------------------------
// Figures no ship can have

namespace stability::given {
namespace {

bool starts_with(std::string_view text, std::string_view part)
{
    return text.substr(0, part.size()) == part;
}

bool ends_with(std::string_view text, std::string_view part)
{
    return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
}

bool holds_any(std::string_view text, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts) {
        if (contains(text, part)) {
            return true;
        }
    }
    return false;
}

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// Names of a change or a distance rather than of the figure itself.
bool names_a_change(std::string_view name)
{
    return holds_any(name, {"change", "increase", "decrease", "reduction", "difference", "distance", "sinkage",
                            "rise", "shift", "max", "min", "required", "limit", "permitted", "allowable"});
}

// Names of a change alone: a limit or a requirement of a figure is still that
// figure (a maximum KG is a KG), a change of it is not.
bool names_only_a_change(std::string_view name)
{
    return holds_any(name, {"change", "increase", "decrease", "reduction", "difference", "sinkage", "rise", "shift"});
}

bool metres(std::string_view name)
{
    return ends_with(name, "_m");
}

bool is_draught(std::string_view name)
{
    return metres(name) && (contains(name, "draught") || starts_with(name, "tmd")) && !contains(name, "air_draught") &&
           !names_only_a_change(name);
}

bool is_displacement(std::string_view name)
{
    return ends_with(name, "_t") && (starts_with(name, "displacement") || contains(name, "_displacement")) &&
           !names_a_change(name);
}

bool is_ship_kg(std::string_view name)
{
    if (!metres(name) || names_a_change(name)) {
        return false;
    }
    for (std::string_view head : {"kg_", "initial_kg_", "final_kg_", "light_kg_", "lightship_kg_", "actual_kg_"}) {
        if (starts_with(name, head)) {
            return true;
        }
    }
    return false;
}

bool is_km(std::string_view name)
{
    return starts_with(name, "km") && metres(name) && !names_a_change(name);
}

bool is_kb_or_bm(std::string_view name)
{
    return metres(name) && (starts_with(name, "kb") || starts_with(name, "bm")) && !names_only_a_change(name);
}

// A position along the ship: an LCG, LCB or LCF, a position from the after
// perpendicular, or the ends of a space along her.
bool is_lever(std::string_view name)
{
    return metres(name) && !names_only_a_change(name) && !contains(name, "midships") &&
           (holds_any(name, {"lcg", "lcb", "lcf", "foap", "from_ap"}) || is_one_of(name, {"from_m", "to_m"}));
}

bool is_density(std::string_view name)
{
    return name == "rd" || ends_with(name, "_rd") || contains(name, "_rd_") || contains(name, "density");
}

bool is_water_density(std::string_view name)
{
    return starts_with(name, "water_rd");
}

bool is_stowage_factor(std::string_view name)
{
    return (contains(name, "stowage_factor") || contains(name, "sf_m3_per_t")) && !contains(name, "broken");
}

bool is_lbp(std::string_view name)
{
    return name == "lbp_m" || name == "lbp";
}

bool is_box_length(std::string_view name)
{
    return is_one_of(name, {"box_length_m", "length_m"});
}

// A deck's own figures are named "deck_..." (the members of a `deck` mapping
// are read so too); several solvers read a zero among them as not stated.
bool is_deck_figure(std::string_view name)
{
    return starts_with(name, "deck_");
}

bool is_length(std::string_view name)
{
    return metres(name) && contains(name, "length") && !is_deck_figure(name) && !names_only_a_change(name);
}

bool is_breadth(std::string_view name)
{
    return metres(name) && holds_any(name, {"breadth", "width", "beam"}) && !is_deck_figure(name) &&
           !names_only_a_change(name);
}

bool is_depth(std::string_view name)
{
    return metres(name) && contains(name, "depth") && !contains(name, "water") && !is_deck_figure(name) &&
           !names_only_a_change(name);
}

bool is_sea_depth(std::string_view name)
{
    return is_one_of(name, {"depth_of_water_m", "water_depth_m"});
}

bool is_gm(std::string_view name)
{
    return metres(name) && (starts_with(name, "gm") || contains(name, "_gm_")) && !names_a_change(name);
}

bool is_required_gm(std::string_view name)
{
    return metres(name) && contains(name, "gm") && holds_any(name, {"required", "min"}) && !names_only_a_change(name);
}

bool is_lightship(std::string_view name)
{
    return is_one_of(name, {"lightship_t", "lightweight_t"});
}

bool is_nautical_mile(std::string_view name)
{
    return is_one_of(name, {"nm_m", "nautical_mile_m", "nautical_mile"});
}

bool is_deck_length(std::string_view name)
{
    return is_one_of(name, {"deck_length_m"});
}

bool is_deck_breadth(std::string_view name)
{
    return is_one_of(name, {"deck_breadth_m", "deck_width_m"});
}

bool is_deck_water_depth(std::string_view name)
{
    return is_one_of(name, {"water_depth_on_deck_m", "deck_depth_of_water_m", "deck_water_depth_m"});
}

bool is_head_kg(std::string_view name)
{
    return is_one_of(name, {"derrick_head_kg_m", "derrick_head_above_keel_m", "derrick_head_m",
                            "derrick_head_height_above_keel_m", "kg_of_derrick_head_m", "crane_head_kg_m",
                            "crane_head_above_keel_m", "crane_head_height_above_keel_m", "grab_kg_when_swung_m"});
}

// A height of a point of the ship or over her: a mast, a bridge, a deck, a
// flat, a tank top, a centroid of windage, a clearance.
bool is_height(std::string_view name)
{
    return metres(name) && !names_only_a_change(name) &&
           holds_any(name, {"height", "above", "mast", "bridge", "clearance", "tank_top", "zcg"});
}

// The Kg or VCG of a weight, a space or a condition.
bool is_weight_kg(std::string_view name)
{
    return metres(name) && holds_any(name, {"kg", "vcg"}) && !names_only_a_change(name) && !is_head_kg(name);
}

bool is_transverse(std::string_view name)
{
    return metres(name) && holds_any(name, {"tcg", "from_cl", "centreline", "off_centre", "offset", "from_side"});
}

bool is_mark_position(std::string_view name)
{
    return metres(name) && (contains(name, "marks") || starts_with(name, "mark_"));
}

bool is_distance(std::string_view name)
{
    return metres(name) && (contains(name, "distance") || name == "shift_m");
}

bool is_trim(std::string_view name)
{
    return metres(name) && contains(name, "trim");
}

// A righting or heeling lever: GZ, KN, the heeling arm of shifted grain, the
// horizontal shift of G, the ordinates of a curve of them.
bool is_righting_lever(std::string_view name)
{
    return (metres(name) && (starts_with(name, "gz") || starts_with(name, "kn") || starts_with(name, "lambda") ||
                             contains(name, "ordinates") || name == "gg_h_m")) ||
           name == "gz_curve";
}

bool is_free_surface_rise(std::string_view name)
{
    return name == "fsc_m";
}

bool is_ullage(std::string_view name)
{
    return metres(name) && holds_any(name, {"ullage", "sounding"});
}

bool is_deflection(std::string_view name)
{
    return metres(name) && contains(name, "deflection");
}

bool is_angle(std::string_view name)
{
    return ends_with(name, "_deg");
}

bool is_interval(std::string_view name)
{
    return name == "interval_deg";
}

bool is_fraction(std::string_view name)
{
    return name == "permeability" || ends_with(name, "fraction");
}

bool is_percentage(std::string_view name)
{
    return ends_with(name, "_pct") || (contains(name, "absorption") && !contains(name, "fraction"));
}

bool is_signed_weight(std::string_view name)
{
    return name == "w_t";
}

bool is_weight(std::string_view name)
{
    return ends_with(name, "_t") && !ends_with(name, "_per_t") && !is_signed_weight(name);
}

bool is_daily_weight(std::string_view name)
{
    return name == "t_per_day";
}

bool is_area(std::string_view name)
{
    return ends_with(name, "_m2");
}

bool is_inertia(std::string_view name)
{
    return ends_with(name, "_m4") && !contains(name, "vhm");
}

bool is_volumetric_moment(std::string_view name)
{
    return ends_with(name, "_m4") && contains(name, "vhm");
}

bool is_volume(std::string_view name)
{
    return ends_with(name, "_m3");
}

bool is_free_surface_moment(std::string_view name)
{
    return ends_with(name, "_tm") && contains(name, "fsm");
}

bool is_moment(std::string_view name)
{
    return ends_with(name, "_tm") && !contains(name, "fsm");
}

bool is_mctc(std::string_view name)
{
    return ends_with(name, "_tm_per_cm");
}

bool is_tpc(std::string_view name)
{
    return ends_with(name, "_t_per_cm");
}

bool is_count(std::string_view name)
{
    return is_one_of(name, {"td", "hold", "holds", "subdivisions", "longitudinal_bulkheads", "cargo_in_holds",
                            "holds_full"}) ||
           starts_with(name, "n_");
}

// ---------------------------------------------------------------------------
// The rule list (given_rules.h says how a rule judges a figure).

constexpr double BIG = 1e6;          // no ship afloat displaces a million tonnes
constexpr double MOMENT = BIG * 60;  // a million tonnes at 60 m

const FigureRule FIGURE_RULES[] = {
    // Draughts: a floating ship draws something, and no ship in these books
    // draws more than 60 m.
    {Scope::all, is_draught, "m", "a draught", {0.0, true, 60.0, false},
     "a stated draught must be above zero", "no ship in these books draws more than 60 m"},
    // A ship weighs something, and none afloat reaches a million tonnes.
    {Scope::all, is_displacement, "t", "a displacement", {0.0, true, BIG, false},
     "a stated displacement must be above zero"},
    {Scope::top, is_lbp, "m", "a ship's length between perpendiculars", {10.0, false, 400.0, false},
     "it must lie from 10 m to 400 m", "it must lie from 10 m to 400 m"},
    // A vessel shorter than 10 m is a boat; none is longer than 400 m.
    {Scope::top, is_box_length, "m", "the length of a vessel", {10.0, false, 400.0, false},
     "it must lie from 10 m to 400 m", "it must lie from 10 m to 400 m"},
    // A length of a ship or of a space in her: above zero, and within the
    // longest ship.
    {Scope::all, is_length, "m", "a length", {0.0, true, 400.0, false}},
    // The widest and deepest hulls are under 60 m.
    {Scope::all, is_breadth, "m", "a breadth", {0.0, true, 60.0, false}, "it must be above zero",
     "it must be at most 60 m"},
    {Scope::all, is_depth, "m", "a depth", {0.0, true, 60.0, false}, "it must be above zero",
     "it must be at most 60 m"},
    // The depth of water under a ship: above zero, and no sea is deeper than
    // 11 000 m.
    {Scope::top, is_sea_depth, "m", "a depth of water", {0.0, true, 11000.0, false}},
    // Water on a deck or in a space: none, or at most a hull's depth.
    {Scope::items, is_sea_depth, "m", "a depth of water in a space", {0.0, false, 60.0, false},
     "it is not below zero"},
    // The ship's own KG: G lies above the keel, and within her 60 m depth.
    {Scope::top, is_ship_kg, "m", "a KG", {0.0, true, 60.0, false},
     "the centre of gravity lies above the keel, so KG is above zero", "it must be at most 60 m"},
    {Scope::all, is_km, "m", "a KM", {0.0, true, 60.0, false},
     "the metacentre lies above the keel, so KM is above zero", "it must be at most 60 m"},
    // B lies above the keel and under the metacentre, so KB and BM are above
    // zero and at most the largest KM.
    {Scope::all, is_kb_or_bm, "m", "a KB or BM", {0.0, true, 60.0, false}},
    {Scope::all, is_gm, "m", "a GM", {-60.0, false, 60.0, false},
     "no ship's GM is more than 60 m either way", "no ship's GM is more than 60 m either way"},
    // A GM required is a margin of stability: above zero, and no rule asks
    // for more than 10 m.
    {Scope::all, is_required_gm, "m", "a required GM", {0.0, true, 10.0, false}},
    {Scope::all, is_lightship, "t", "a lightship", {0.0, true, BIG, false},
     "the ship herself weighs something, so it is above zero"},
    // A nautical mile of 0 keeps meaning the standard 1852 m; no mile in use
    // is as long as 2000 m.
    {Scope::all, is_nautical_mile, "m", "a nautical mile", {0.0, false, 2000.0, false},
     "it is a length, and not below zero"},
    // A zero deck figure is left to the solvers: several read it as not stated.
    {Scope::all, is_deck_length, "m", "a length of the deck", {0.0, false, 400.0, false}, "it is not below zero"},
    {Scope::all, is_deck_breadth, "m", "a breadth of the deck", {0.0, false, 60.0, false}, "it is not below zero"},
    {Scope::all, is_deck_water_depth, "m", "a depth of water on the deck", {0.0, false, 60.0, false},
     "it is not below zero"},
    // A derrick or crane head stands above the keel and below 100 m.
    {Scope::all, is_head_kg, "m", "the height of a derrick or crane head", {0.0, false, 100.0, false},
     "it must be at least 0 m above the keel", "it must be at most 100 m above the keel"},
    // Masts, bridges and decks: none stands 100 m above the keel or the water.
    {Scope::all, is_height, "m", "a height", {0.0, false, 100.0, false}},
    // The Kg of a weight or a space: at or above the keel, within the ship's
    // 60 m depth.
    {Scope::all, is_weight_kg, "m", "a Kg", {0.0, false, 60.0, false}},
    // A position along the ship lies within 50 m of her perpendiculars (an
    // overhang, a derrick's reach).
    {Scope::all, is_lever, "m foap", "a position along the ship", {-50.0, false, 50.0, false}, nullptr, nullptr,
     true},
    // No point of a ship, nor of a derrick's reach over the side, lies more
    // than 60 m off her centreline.
    {Scope::all, is_transverse, "m", "a distance off the centreline", {-60.0, false, 60.0, false}},
    // Draught marks stand within 50 m of the perpendicular or of midships
    // they are measured from.
    {Scope::all, is_mark_position, "m", "the position of draught marks", {-50.0, false, 50.0, false}},
    // A weight moved within the ship moves at most her length and the reach
    // beyond it.
    {Scope::all, is_distance, "m", "a distance moved", {-450.0, false, 450.0, false}},
    // A trim is a difference of draughts, each at most 60 m.
    {Scope::all, is_trim, "m", "a trim", {-60.0, false, 60.0, false}},
    // A lever is a length within the ship's breadth and depth.
    {Scope::all, is_righting_lever, "m", "a lever", {-60.0, false, 60.0, false}},
    // A free-surface correction raises G, within the ship's depth.
    {Scope::all, is_free_surface_rise, "m", "a free-surface correction", {0.0, false, 60.0, false}},
    {Scope::all, is_ullage, "m", "an ullage or sounding", {0.0, false, 60.0, false}},
    // A pendulum's deflection is less than its length, at most 100 m.
    {Scope::all, is_deflection, "m", "a deflection", {-100.0, false, 100.0, false}},
    // Heel, list and the angles of a curve lie within 90 degrees of upright.
    {Scope::all, is_interval, "deg", "an interval of angles", {0.0, true, 90.0, false}},
    {Scope::all, is_angle, "deg", "an angle", {-90.0, false, 90.0, false}},
    // Permeabilities and fractions are parts of a whole.
    {Scope::all, is_fraction, "", "a fraction", {0.0, false, 1.0, false}},
    {Scope::all, is_percentage, "%", "a percentage", {0.0, false, 100.0, false}},
    // Relative to fresh water: above zero, and nothing is 25 times as dense
    // (the densest metal is under 23).
    {Scope::all, is_density, "", "a relative density", {0.0, true, 25.0, false}, "it must be above zero"},
    // A ship floats in water from fresh (1.000) to the densest sea (1.050).
    {Scope::all, is_water_density, "", "the relative density of the water she floats in",
     {0.99, false, 1.05, false}},
    // A stowage factor: above zero, and no cargo stows at 10 m3 a tonne.
    {Scope::all, is_stowage_factor, "m3/t", "a stowage factor", {0.0, true, 10.0, false},
     "it must be above zero"},
    // A weight loaded (or discharged, as a negative weight) of at most a
    // million tonnes; other weights are stated as they are, from zero.
    {Scope::all, is_signed_weight, "t", "a weight", {-BIG, false, BIG, false}},
    {Scope::all, is_weight, "t", "a weight", {0.0, false, BIG, false}},
    {Scope::all, is_daily_weight, "t a day", "a daily consumption", {0.0, false, 10000.0, false}},
    // Areas, volumes and moments of inertia of a hull at most 400 m long,
    // 60 m broad and 100 m high.
    {Scope::all, is_area, "m2", "an area", {0.0, false, 40000.0, false}},
    {Scope::all, is_volume, "m3", "a volume", {0.0, false, 1.44e6, false}},
    {Scope::all, is_inertia, "m4", "a moment of inertia", {0.0, false, 7.2e6, false}},
    {Scope::all, is_volumetric_moment, "m4", "a volumetric heeling moment", {0.0, false, 1e8, false}},
    // Moments of at most a million tonnes at 60 m.
    {Scope::all, is_free_surface_moment, "t m", "a free-surface moment", {0.0, false, MOMENT, false}},
    {Scope::all, is_moment, "t m", "a moment", {-MOMENT, false, MOMENT, false}},
    {Scope::all, is_mctc, "t m per cm", "an MCTC", {0.0, true, 1e5, false}},
    // A waterplane of at most 400 m by 60 m sinks 246 t a centimetre.
    {Scope::all, is_tpc, "t per cm", "a TPC", {0.0, true, 250.0, false}},
    {Scope::all, [](std::string_view n) { return n == "speed_kn"; }, "kn", "a ship's speed",
     {0.0, false, 40.0, false}},
    {Scope::all, [](std::string_view n) { return n == "radius_m"; }, "m", "a turning radius",
     {0.0, true, 10000.0, false}},
    {Scope::all, [](std::string_view n) { return n == "turning_circle_diameter_m"; }, "m",
     "a turning circle's diameter", {0.0, true, 20000.0, false}},
    // The weather criterion's wind pressure (504 Pa in the rule) and its
    // factors, each within its own table.
    {Scope::all, [](std::string_view n) { return n == "wind_pressure_pa"; }, "Pa", "a wind pressure",
     {0.0, true, 2000.0, false}},
    {Scope::all, [](std::string_view n) { return n == "x1"; }, "", "the factor X1", {0.8, false, 1.0, false}},
    {Scope::all, [](std::string_view n) { return n == "x2"; }, "", "the factor X2", {0.75, false, 1.0, false}},
    {Scope::all, [](std::string_view n) { return n == "k"; }, "", "the factor k", {0.7, false, 1.0, false}},
    {Scope::all, [](std::string_view n) { return n == "s"; }, "", "the factor s", {0.035, false, 0.1, false}},
    // Gravity at the earth's surface lies from 9.78 to 9.83 m/s2.
    {Scope::all, [](std::string_view n) { return n == "g_m_s2"; }, "m/s2", "the acceleration of gravity",
     {9.7, false, 9.9, false}},
    // Holds, tween decks, subdivisions, cranes and lifts: no ship has 100.
    {Scope::all, is_count, "", "a count of holds, decks or lifts", {0.0, false, 100.0, false}},
    {Scope::all, [](std::string_view n) { return n == "days_on_passage"; }, "days", "a passage's length",
     {0.0, false, 365.0, false}},
    // A solid factor is printed to a whole number of decimals, at most 9.
    {Scope::all, [](std::string_view n) { return n == "solid_factor_dp"; }, "", "a count of decimals",
     {0.0, false, 9.0, false}},
};

struct QuestionRule {
    void (*check)(const Json& given);
};

/// The first of `names` in `given` that holds a number, with its name.
std::optional<std::pair<std::string, double>> named_figure(const Json& given, std::span<const std::string_view> names)
{
    for (std::string_view name : names) {
        if (auto figure = number(value_of(given, name))) {
            return std::make_pair(std::string(name), *figure);
        }
    }
    return std::nullopt;
}

void check_removals(const Json& given);
void check_curve_angles(const Json& given);
void check_barge_holds(const Json& given);

const QuestionRule QUESTION_RULES[] = {
    // KB above KM: BM = KM - KB would be negative.
    {[](const Json& g) {
        static constexpr std::string_view KB[] = {"kb_m", "kb_initial_m"};
        static constexpr std::string_view KM[][2] = {{"km_m", "kmt_m"}, {"km_initial_m", "km_initial_m"}};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string_view kb_names[] = {KB[i]};
            const std::string_view km_names[] = {KM[i][0], KM[i][1]};
            const auto kb = named_figure(g, kb_names);
            const auto km = named_figure(g, km_names);
            if (kb && km && kb->second > km->second) {
                throw ValueError(kb->first + " = " + sentence_figure(kb->second) + " m lies above " + km->first +
                                 " = " + sentence_figure(km->second) +
                                 " m: the centre of buoyancy is always below the metacentre, so KB cannot exceed KM");
            }
        }
    }},
    // Weights consumed and discharged cannot come to all she weighs: what
    // leaves the ship is less than what she was and what was loaded.
    {[](const Json& g) { check_removals(g); }},
    // A curve's ordinates stand at angles of heel from upright to 90 degrees.
    {[](const Json& g) { check_curve_angles(g); }},
    // Cargo for a hold the barge does not have.
    {[](const Json& g) { check_barge_holds(g); }},
};

// What leaves the ship (the weights of lists of consumption or discharge,
// a discharge stated as a negative weight, a stated consumption) against her
// initial displacement and what is loaded; refused when it is all of her.
void check_removals(const Json& given)
{
    static constexpr std::string_view INITIAL[] = {"initial_displacement_t", "displacement_t",
                                                   "displacement_departure_t"};
    const auto initial = named_figure(given, INITIAL);
    if (!initial) {
        return;
    }
    double removed = 0.0;
    double loaded = 0.0;
    for (const auto& [key, value] : given.items()) {
        const std::string name = lower(key);
        const bool removal = holds_any(name, {"consum", "discharg"});
        if (auto figure = number(value); figure && removal && ends_with(name, "_t")) {
            removed += std::fabs(*figure);
        }
        if (!value.is_array()) {
            continue;
        }
        const bool loading = is_one_of(name, {"weights", "loaded", "cargo", "cargo_operations", "to_be_fitted"});
        for (const Json& item : value) {
            const auto w = number(value_of(item, "w_t"));
            if (!w) {
                continue;
            }
            if (removal || *w < 0.0) {
                removed += std::fabs(*w);
            } else if (loading) {
                loaded += *w;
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

// The curves a question states as ordinates keyed by angle of heel: the
// curve of statical stability, its KN and Simpson's ordinates. Every key is
// an angle from 0 to 90 degrees: the curves are drawn to 90 degrees, and an
// ordinate past it would be integrated or assessed as if she could heel so far.
void check_curve_angles(const Json& given)
{
    for (const char* name : {"gz_curve", "gz_m", "gz_ordinates_m", "kn_m", "ordinates_m"}) {
        const Json& curve = value_of(given, name);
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
                                 " degrees: a curve of statical stability is drawn from upright to 90 degrees of "
                                 "heel, so no ordinate stands outside 0 to 90 degrees");
            }
        }
    }
}

// A barge's cargo is keyed by hold number, from 1 to the number of holds.
void check_barge_holds(const Json& given)
{
    const auto holds = number(value_of(given, "holds"));
    const Json& cargo = value_of(given, "cargo_t");
    if (!holds || !cargo.is_object()) {
        return;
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
        if (hold < 1.0 || hold > *holds || hold != std::floor(hold)) {
            const std::string count = *holds == std::floor(*holds)
                                          ? std::to_string(static_cast<long long>(*holds))
                                          : sentence_figure(*holds);
            throw ValueError("cargo_t names hold " + clip_text(key) + ", but the barge has " + count +
                             " holds, numbered 1 to " + count + ": there is no such hold to load");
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

std::span<const FigureRule> figure_rules()
{
    return FIGURE_RULES;
}

void check_question_rules(const Json& given)
{
    for (const QuestionRule& rule : QUESTION_RULES) {
        rule.check(given);
    }
}

}  // namespace stability::given
