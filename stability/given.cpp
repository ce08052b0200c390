#include "stability/given.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <array>
#include <cmath>
#include <set>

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
// The rule list. Every solve runs it over the question's figures before the
// solver works, so that no solver computes with a figure no ship can have.
//
// A FigureRule gives the figures its `names` knows (by their lower-cased
// name) a range; a figure outside it is refused with "{where} = {figure}
// {unit} cannot be {what}: {reason}", the reason the rule's own words for
// the bound crossed or else the range itself. A figure named by several
// rules must lie in each (the first it falls outside wins). `scope` says
// whether a rule judges the question's own figures, those inside an item (a
// weight, a tank, a space), or both: a weight's Kg is not her KG. A figure in
// a list of figures, or in a mapping keyed by angle or hold number, is judged
// under the name of the list or mapping. A QuestionRule judges figures
// against each other and throws its own ValueError.
//
// Every figure any problem type reads has a rule here: the coverage test
// walks the catalogue and names a figure without one. To give a new figure a
// range, append a rule with each bound's reason.

enum class Scope { all, top, items };

struct FigureRule {
    Scope scope;
    bool (*names)(std::string_view name);
    const char* unit;
    const char* what;           // "a draught": "... cannot be a draught: ..."
    Range range;
    const char* below = nullptr;  // the reason for a figure under the range; else the range is given
    const char* above = nullptr;  // the same over it
    bool past_lbp = false;        // the upper bound counted from the LBP (from 400 m when unknown)
};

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
std::optional<std::pair<std::string, double>> named_figure(const Json& given, Names names)
{
    for (std::string_view name : names) {
        if (auto figure = number(value_of(given, name))) {
            return std::make_pair(std::string(name), *figure);
        }
    }
    return std::nullopt;
}

[[noreturn]] void refuse(const std::string& where, double value, const std::string& unit, const std::string& why);

void check_removals(const Json& given);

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
};

[[noreturn]] void refuse(const std::string& where, double value, const std::string& unit, const std::string& why)
{
    throw ValueError(where + " = " + sentence_figure(value) + (unit.empty() ? "" : " " + unit) + " " + why);
}

// A bound for a sentence: whole numbers without decimals (thousands
// grouped), others in their shortest form.
std::string bound_text(double x)
{
    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        return std::fabs(x) >= 10000.0 ? grouped(x, 0) : shortest(static_cast<std::int64_t>(x));
    }
    return sentence_figure(x);
}

std::string range_text(const Range& range, const std::string& unit)
{
    const std::string top = bound_text(range.high) + (unit.empty() ? "" : " " + unit);
    if (range.low_open) {
        const std::string low = range.low == 0.0 ? "zero" : bound_text(range.low);
        return "it must be above " + low + (range.high_open ? " and below " : " and at most ") + top;
    }
    return "it must lie from " + bound_text(range.low) + (range.high_open ? " to under " : " to ") + top;
}

Range rule_range(const FigureRule& rule, std::optional<double> lbp)
{
    Range range = rule.range;
    if (rule.past_lbp) {
        range.high += lbp && *lbp > 0.0 && *lbp <= 400.0 ? *lbp : 400.0;
    }
    return range;
}

bool in_scope(const FigureRule& rule, bool top)
{
    return rule.scope == Scope::all || (rule.scope == Scope::top) == top;
}

// The figure rules that judge one named figure; `top` for a figure of the
// question itself rather than of an item inside it.
void check_figure(const Figure& figure, std::optional<double> lbp)
{
    for (const FigureRule& rule : FIGURE_RULES) {
        if (!in_scope(rule, figure.top) || !rule.names(figure.name)) {
            continue;
        }
        const Range range = rule_range(rule, lbp);
        if (range.contains(figure.value)) {
            continue;
        }
        const bool under = figure.value < range.low || (range.low_open && figure.value == range.low);
        const char* own = under ? rule.below : rule.above;
        refuse(figure.where, figure.value, rule.unit,
               std::string("cannot be ") + rule.what + ": " + (own ? std::string(own) : range_text(range, rule.unit)));
    }
}

bool is_index(const std::string& key)
{
    return !key.empty() && key.find_first_not_of("0123456789.-") == std::string::npos;
}

void collect(const Json& node, const Json::json_pointer& here, const std::string& where, const std::string& name,
             bool top, std::vector<Figure>& out)
{
    if (auto value = number(node)) {
        out.push_back({here, where, name, top, *value});
    } else if (node.is_object()) {
        for (const auto& [key, member_node] : node.items()) {
            // A mapping keyed by angle or hold holds figures of its own name;
            // the members of a deck are the deck's figures.
            std::string member = is_index(key) && !name.empty() ? name : lower(key);
            if (top && name == "deck" && !member.empty()) {
                member = "deck_" + member;
            }
            const bool nested = !where.empty();
            collect(member_node, here / key, nested ? where + "." + key : key, member, !nested, out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i + 1) + "]";
            // A list of figures is the list's own (a curve's ordinates at the
            // question's level); a list of mappings holds items.
            collect(node[i], here / i, at, name, top && !node[i].is_object() && !node[i].is_array(), out);
        }
    }
}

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
            const auto w = num(item, {"w_t"});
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

std::string kind_of_value(const Json& value)
{
    if (value.is_number()) {
        return "a number";
    }
    if (value.is_string()) {
        return "a text";
    }
    if (value.is_boolean()) {
        return "true or false";
    }
    if (value.is_array()) {
        return "a list";
    }
    if (value.is_null()) {
        return "nothing";
    }
    return "a mapping";
}

}  // namespace

std::optional<double> stated_lbp(const Json& given)
{
    return num(given, {"lbp_m", "lbp"});
}

Screened screen(const Json& given, std::optional<double> lbp_m)
{
    Screened out = reshape_weights(given);
    check_figures(out.given ? *out.given : given, lbp_m);
    return out;
}

void check_figures(const Json& given, std::optional<double> lbp_m)
{
    if (given.is_object()) {
        for (const Figure& figure : figures_of(given)) {
            check_figure(figure, lbp_m);
        }
        for (const QuestionRule& rule : QUESTION_RULES) {
            rule.check(given);
        }
    }
}

bool Range::contains(double value) const
{
    const bool above_low = low_open ? value > low : value >= low;
    const bool below_high = high_open ? value < high : value <= high;
    return above_low && below_high;
}

std::vector<Figure> figures_of(const Json& given)
{
    std::vector<Figure> out;
    if (given.is_object()) {
        collect(given, Json::json_pointer(), "", "", true, out);
    }
    return out;
}

std::optional<Range> range_of(std::string_view name, bool top, std::optional<double> lbp_m)
{
    std::optional<Range> out;
    for (const FigureRule& rule : FIGURE_RULES) {
        if (!in_scope(rule, top) || !rule.names(name)) {
            continue;
        }
        const Range range = rule_range(rule, lbp_m);
        if (!out) {
            out = range;
            continue;
        }
        if (range.low > out->low || (range.low == out->low && range.low_open)) {
            out->low = range.low;
            out->low_open = range.low_open;
        }
        if (range.high < out->high || (range.high == out->high && range.high_open)) {
            out->high = range.high;
            out->high_open = range.high_open;
        }
    }
    return out;
}

namespace {

bool is_non_finite(const Json& value)
{
    return value.is_number_float() && !std::isfinite(value.get<double>());
}

// The words of a text, lower-cased: runs of letters.
template <typename Visit>
void each_word(const std::string& text, Visit visit)
{
    std::string word;
    for (char c : text + " ") {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += static_cast<char>(c | 0x20);
            continue;
        }
        if (!word.empty()) {
            visit(word);
        }
        word.clear();
    }
}

bool names_non_finite(const std::string& word)
{
    return word == "nan" || word == "inf" || word == "infinity";
}

// The words "nan", "inf" and "infinity" that the question's own texts hold.
void collect_words(const Json& node, std::set<std::string>& out)
{
    if (node.is_string()) {
        each_word(node.get_ref<const std::string&>(), [&](const std::string& word) {
            if (names_non_finite(word)) {
                out.insert(word);
            }
        });
    } else if (node.is_structured()) {
        for (const Json& value : node) {
            collect_words(value, out);
        }
        if (node.is_object()) {
            for (const auto& [key, value] : node.items()) {
                collect_words(Json(key), out);
            }
        }
    }
}

// True when the value is, or holds anywhere, a figure that is not finite: a
// real that is nan or infinite, or a text in which a word "nan" or "inf"
// (signed or not) stands on its own, unless the question's texts hold it.
bool holds_non_finite(const Json& node, const std::set<std::string>& own)
{
    if (is_non_finite(node)) {
        return true;
    }
    if (node.is_string()) {
        bool found = false;
        each_word(node.get_ref<const std::string&>(), [&](const std::string& word) {
            found = found || (names_non_finite(word) && own.count(word) == 0);
        });
        return found;
    }
    if (node.is_structured()) {
        for (const Json& value : node) {
            if (holds_non_finite(value, own)) {
                return true;
            }
        }
    }
    return false;
}

// A stage record's part for a sentence: "A note", "A table read", "The table".
std::string part_name(std::string part)
{
    if (part == "notes") {
        return "A note";
    }
    if (part == "table_reads") {
        return "A table read";
    }
    for (char& c : part) {
        if (c == '_') {
            c = ' ';
        }
    }
    return "The " + part;
}

std::string stage_name(const Json& stage)
{
    std::string name = "stage";
    if (auto number = given::number(value_of(stage, "stage"))) {
        name += " " + shortest(static_cast<std::int64_t>(*number));
    }
    const Json& title = value_of(stage, "title");
    if (title.is_string() && !title.get_ref<const std::string&>().empty()) {
        name += " (" + title.get<std::string>() + ")";
    }
    return name;
}

[[noreturn]] void refuse_result(const std::string& what)
{
    throw ArithmeticError(what + " gives no finite value, so the question's figures cannot all be right");
}

}  // namespace

std::optional<std::string> over_capacity_note(double capacity_m3, double rd, double weight_t, bool drawn)
{
    const double holds = capacity_m3 * rd;
    const double weight = std::fabs(weight_t);
    if (!(weight > holds + 1e-6)) {
        return std::nullopt;
    }
    return "the tank holds " + general(capacity_m3) + " m3 x " + fixed(rd, 3) + " = " + sentence_figure(holds, 1) +
           " t and the question " + (drawn ? "draws " : "puts ") + sentence_figure(weight, 1) +
           (drawn ? " t from it, " : " t into it, ") + sentence_figure(weight - holds, 1) +
           " t more than it can contain (an erratum in the question; " +
           (drawn ? "the tank is slack either way)" : "the weight is worked as stated)");
}

std::optional<std::string> over_capacity_sentence(double capacity_m3, double rd, double weight_t, bool drawn)
{
    std::optional<std::string> note = over_capacity_note(capacity_m3, rd, weight_t, drawn);
    if (note) {
        note->front() = 'T';
        *note += ".";
    }
    return note;
}

void check_depth(const Json& given)
{
    if (nesting_depth(given) > MAX_JSON_DEPTH) {
        throw ValueError("the question's figures are nested too deeply to read (more than " +
                         std::to_string(MAX_JSON_DEPTH) + " levels)");
    }
}

void check_results(const Json& results, const Json& given)
{
    if (!results.is_object()) {
        return;
    }
    // A word the question itself holds (a ship named "Infinity") is its own.
    std::set<std::string> own;
    collect_words(given, own);
    for (const auto& [key, value] : results.items()) {
        if (key != "_working" && holds_non_finite(value, own)) {
            refuse_result("The result " + key);
        }
    }
    const Json& stages = value_of(results, "_working");
    if (!stages.is_array()) {
        return;
    }
    for (const Json& stage : stages) {
        if (!stage.is_object()) {
            continue;
        }
        const Json& lines = value_of(stage, "lines");
        if (lines.is_array()) {
            for (const Json& line : lines) {
                // A line's label names a figure in words ("inf tank" may be
                // a tank's name); its figures are the rest of it.
                bool found = false;
                if (line.is_object()) {
                    for (const auto& [part, value] : line.items()) {
                        found = found || (part != "label" && holds_non_finite(value, own));
                    }
                } else {
                    found = holds_non_finite(line, own);
                }
                if (found) {
                    refuse_result("The line \"" + text_of(value_of(line, "label")) + "\" of " + stage_name(stage));
                }
            }
        }
        const Json& stage_results = value_of(stage, "results");
        if (stage_results.is_object()) {
            for (const auto& [key, value] : stage_results.items()) {
                if (holds_non_finite(value, own)) {
                    refuse_result("The result " + key + " of " + stage_name(stage));
                }
            }
        }
        // Notes, table reads, the table and every other part of the record.
        for (const auto& [part, value] : stage.items()) {
            if (part != "lines" && part != "results" && holds_non_finite(value, own)) {
                refuse_result(part_name(part) + " of " + stage_name(stage));
            }
        }
    }
}

void refuse_impossible_results(const Json& results)
{
    if (!results.is_object()) {
        return;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> FINAL_DRAUGHTS{{
        {"draught_fwd_final_m", "forward"},
        {"draught_aft_final_m", "aft"},
        {"draught_final_m", "at her mean"},
        {"final_draught_m", "at her mean"},
        {"draught_mean_final_m", "at her mean"},
        {"final_draught_even_keel_m", "on an even keel"},
    }};
    for (const auto& [name, end] : FINAL_DRAUGHTS) {
        auto found = results.find(std::string(name));
        if (found == results.end()) {
            continue;
        }
        if (auto draught = number(*found); draught && *draught <= 0.0) {
            throw ValueError("the final draught " + std::string(end) + " works out at " + sentence_figure(*draught, 3) +
                             " m, at or below zero: she cannot float so, so the question's figures cannot all be "
                             "right");
        }
    }
}

void add_screen_notes(Json& results, const std::vector<std::string>& notes)
{
    if (!notes.empty() && results.is_object()) {
        auto stages = results.find("_working");
        if (stages != results.end() && stages->is_array() && !stages->empty() && stages->front().is_object()) {
            Json& stage_notes = stages->front()["notes"];
            if (!stage_notes.is_array()) {
                stage_notes = Json::array();
            }
            for (const auto& note : notes) {
                stage_notes.push_back(note);
            }
        }
    }
}

Screened reshape_weights(const Json& given)
{
    Screened out;
    if (!given.is_object()) {
        return out;
    }
    const Json& weights = value_of(given, "weights");
    if (weights.is_object()) {
        out.given = given;
        (*out.given)["weights"] = Json::array({weights});
        out.notes.push_back("The weights were given as one weight rather than a list; it is taken as a list of one.");
    } else if (!weights.is_null() && !weights.is_array()) {
        throw ValueError("weights must be a list of weights, each a mapping such as {\"w_t\": 200, "
                         "\"lcg_foap_m\": 60.0}; the question gives " + kind_of_value(weights));
    } else if (weights.is_array()) {
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (!weights[i].is_object()) {
                throw ValueError("weights must be a list of weights, each a mapping such as {\"w_t\": 200, "
                                 "\"lcg_foap_m\": 60.0}; item " + std::to_string(i + 1) + " of the list is " +
                                 kind_of_value(weights[i]));
            }
        }
    }
    return out;
}

}  // namespace stability::given
