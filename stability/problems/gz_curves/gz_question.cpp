/*
 * Turns the JSON of a question into typed members once, while the GZQuestion is constructed. The
 * order of reading matters: the water and the displacement come before the free surface, which
 * uses both, and the ship's own free surface is recorded before the weights add theirs to the
 * total. Assumptions made along the way are collected as notes. Ordinates or angles that are not
 * numbers, a flooding angle not above zero, or a weight without its Kg refuse the question
 * instead.
 */
#include "stability/problems/gz_curves/gz_question.h"

#include "stability/errors.h"
#include "stability/figures/gz.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::gz {
namespace {

// In degrees. Mapping keys are texts, so "30" and "30.0" are different keys for one angle; this
// tolerance brings them together.
constexpr double SAME_ANGLE = 1e-9;

// A weight loaded or taken off the condition assessed: its Kg, without which
// her KG after it is not known.
constexpr given::Need WEIGHT_NEEDS[] = {{{&figures::gz_item_kg}}};
constexpr given::Route WEIGHT = {"the condition assessed", WEIGHT_NEEDS};

/// How a refused entry is quoted: a text in double quotes, anything else as JSON.
std::string quoted(const Json& value)
{
    return value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
}

/// A mapping of angle to GZ made numbers; a key or value that does not read
/// as a number refuses the question. Sorted by angle, the first of a
/// repeated angle kept; nothing for an empty mapping.
std::optional<Pairs> numeric_mapping(const Json& mapping, const std::string& key)
{
    Pairs pairs;
    // The angle is the key and so arrives as text; it is wrapped as JSON to go through the same
    // number reading as the value.
    for (const auto& [angle_text, value] : mapping.items()) {
        const auto angle = to_number(Json(angle_text));
        const auto figure = to_number(value);
        if (!angle || !figure) {
            throw ValueError("P-GZ-CRIT: the stated GZ ordinates must be numbers; " + key + " gives '" + angle_text +
                             "': " + quoted(value));
        }
        pairs.emplace_back(*angle, *figure);
    }
    // A stable sort keeps equal angles in the order they were read, which is what makes "the first
    // is kept" hold in the loop below.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Pairs out;
    for (const auto& p : pairs) {
        // Comparing with the last angle kept is enough because the pairs are sorted. With "30"
        // read as 0.50 and then "30.0" as 0.60, only 0.50 remains.
        if (out.empty() || std::fabs(p.first - out.back().first) > SAME_ANGLE) {
            out.push_back(p);
        }
    }
    if (out.empty()) {
        return std::nullopt;
    }
    return out;
}

/// A list made numbers; an item that does not read as one refuses the question.
std::vector<double> numeric_list(const Json& list, const std::string& key, const char* what)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto figure = to_number(list[i]);
        if (!figure) {
            // Items are counted from one in the message, for a reader and not for the code.
            throw ValueError(std::string("P-GZ-CRIT: the stated ") + what + " must be numbers; " + key + " item " +
                             std::to_string(i + 1) + " is " + quoted(list[i]));
        }
        out.push_back(*figure);
    }
    return out;
}

}  // namespace

GZQuestion::GZQuestion(const Json& g) : given(g)
{
    // A divisor of zero is passed over as if not stated, leaving the member at its initial value.
    if (const auto d = num(given, figures::gz_divisor); d && *d != 0.0) {
        divisor = *d;
    }
    interval_deg = num(given, figures::gz_interval);
    if (const Json& r = given::value_of(given, figures::gz_rule); r.is_string()) {
        rule = r.get<std::string>();
    }

    // A stated density outranks a named water, and salt water is the last resort. Only that last
    // case is an assumption, so only it leaves a note.
    if (const auto rd = num(given, figures::gz_water_rd)) {
        water = Water(*rd);
    } else if (const auto named = water_from(given::value_of(given, figures::gz_water_name))) {
        water = *named;
    } else {
        water = Water(SALT_WATER_RD);
        notes.push_back("No water density stated; salt water (RD 1.025) assumed.");
    }
    // A ship named that is no book: only the question's figures are used,
    // and a route that needs her book refuses where it reads it.
    if (auto note = unknown_ship_note(given)) {
        notes.push_back(*note);
    }

    // Needed before read_free_surface, which passes it on so that a free surface correction in
    // metres can be turned into a moment.
    displacement_t = num(given, figures::gz_displacement);
    displacement_key = first_key(given, figures::gz_displacement);
    draught_m = num(given, figures::gz_draught);

    // A fluid KG first (the free surface already in it), then a solid one.
    kg_m = num(given, figures::gz_kg_fluid);
    kg_key = first_key(given, figures::gz_kg_fluid);
    // Recorded before the fallback to a solid KG below; set any later, it would be true for a
    // solid KG as well.
    kg_fluid = kg_m.has_value();
    if (!kg_m) {
        kg_m = num(given, figures::gz_kg_solid);
        kg_key = first_key(given, figures::gz_kg_solid);
    }

    read_free_surface();
    // The copy has to be taken between these two calls: read_weights adds the free surface of each
    // weight to fsm_tm, while own_fsm_tm keeps the ship's alone.
    own_fsm_tm = fsm_tm;
    read_weights();

    km_m = num(given, figures::gz_km);
    flooding_deg = num(given, figures::gz_flooding_angle);
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negative angles.
    if (flooding_deg && !(*flooding_deg > 0.0)) {
        throw ValueError("P-GZ-CRIT: the angle of flooding must be above zero, not " + general(*flooding_deg) +
                         " degrees");
    }
    deck_edge_deg = num(given, figures::gz_deck_edge_angle);
    gz_10_m = num(given, figures::gz_gz_10);
    gz_10_key = first_key(given, figures::gz_gz_10);
    min_gm_m = num(given, figures::gz_required_gm);
    criteria_text = given::joined_text(given, figures::gz_criteria);
    if (const Json& m = given::value_of(given, figures::gz_maximum_from); m.is_string()) {
        maximum_from = m.get<std::string>();
    }
    if (const Json& s = given::value_of(given, figures::gz_gz_10_source); s.is_string()) {
        gz_10_source = s.get<std::string>();
    }
    gm_stated_m = num(given, figures::gz_gm);

    // The same figure may come in two forms: a mapping carries its own angles, while a plain list
    // holds bare ordinates and is stored apart.
    if (const Json& gz = given::value_of(given, figures::gz_gz_table); gz.is_object()) {
        gz_table = numeric_mapping(gz, "gz_m");
    } else if (gz.is_array()) {
        gz_list = numeric_list(gz, "gz_m", "GZ ordinates");
    }
    if (const Json& list = given::value_of(given, figures::gz_angles); list.is_array()) {
        // The key the question used is kept so that an error about an item can name it. It is
        // dereferenced only after a list has been found under this figure.
        angles_key = *given::key_of(given, figures::gz_angles);
        angles = numeric_list(list, angles_key, "angles");
    }
    if (const Json& ords = given::value_of(given, figures::gz_gz_ordinates); ords.is_object()) {
        ordinates = numeric_mapping(ords, "gz_ordinates_m");
    }
    kn = kn_from_given(given);
}

void GZQuestion::read_free_surface()
{
    const FreeSurface surface = free_surface_of(given, true, displacement_t);
    fsm_tm = surface.moment_tm.value_or(0.0);

    if (surface.fsc_m) {
        // An FSC of 0.15 m at 8000 t, for example, is a moment of 1200 t m.
        notes.push_back("The free surface is stated as an FSC of " + fixed(*surface.fsc_m, 3) +
                        " m: FSM = FSC x W = " + fixed(fsm_tm, 1) + " t m.");
    }
    inertia_m4 = surface.inertia_m4;
    // A density alone gives no moment, so the total is left as it is and the note says so.
    if (!inertia_m4 && !surface.moment_tm && surface.liquid_rd) {
        notes.push_back("A tank liquid's RD is stated, but no free surface moment (fsm_tm) or tank inertia "
                        "(fsm_inertia_m4): no free surface is assumed.");
    }
    if (surface.from_dimensions) {
        // A tank 12 m long and 8 m broad gives 12 x 512 / 12 = 512 m4; the breadth counts by its
        // cube.
        notes.push_back("The tank's free surface inertia from its length and breadth: i = l x b^3 / 12 = " +
                        fixed(*inertia_m4, 1) + " m4.");
    }
    if (inertia_m4) {
        liquid_rd = surface.liquid_rd;
        if (!liquid_rd) {
            liquid_rd = water.rd();
            notes.push_back("No density for the liquid in the tank; the water the ship floats in is used for the free "
                            "surface moment.");
        }
        inertia_fsm_tm = fsm_from_inertia(*inertia_m4, *liquid_rd);
        // Added to the total, not put in its place, so a moment stated beside an inertia still
        // counts.
        fsm_tm += *inertia_fsm_tm;
    }
}

void GZQuestion::read_weights()
{
    // Weights: consumption is discharged, additions loaded, the plain lists
    // keep the sign stated.
    struct ListKind {
        const given::FigureDef* list;
        int sign;  // -1 discharge, +1 load, 0 as stated
    };
    for (const ListKind kind : {ListKind{&figures::gz_consumed_list, -1}, ListKind{&figures::gz_consumption_list, -1},
                                ListKind{&figures::gz_fuel_consumed_list, -1},
                                ListKind{&figures::gz_discharged_list, -1}, ListKind{&figures::gz_added_list, 1},
                                ListKind{&figures::gz_loaded_list, 1}, ListKind{&figures::gz_on_board_list, 1},
                                ListKind{&figures::gz_weights_list, 0}, ListKind{&figures::gz_items_list, 0}}) {
        const std::string list_name(kind.list->main_name());
        const Json& value = given::value_of(given, *kind.list);
        // A single weight written without a list is wrapped as a list of one, so the loop below
        // handles both forms.
        Json list = value.is_object() ? Json::array({value}) : value;
        if (!list.is_array()) {
            continue;
        }
        for (std::size_t index = 0; index < list.size(); ++index) {
            const Json& entry = list[index];
            const auto w = item_weight(entry, list_name);
            // An entry without a weight is skipped before its Kg is asked for, so it cannot refuse
            // the question.
            if (!w) {
                continue;
            }
            // The position is passed only when the question wrote a list; a wrapped single entry
            // has none to quote.
            given::require(entry, WEIGHT, list_name,
                           value.is_array() ? std::optional<std::size_t>(index) : std::nullopt);
            GZWeight item;
            item.name = text_of_row(entry, figures::gz_item_name).value_or(list_name);
            // The list's name fixes the direction whatever sign was written: 50 or -50 under
            // consumption both become -50, and both become +50 under additions. Only the plain
            // lists keep a stated minus.
            item.w_t = kind.sign == 0 ? *w : kind.sign * std::fabs(*w);
            item.kg_m = num(entry, figures::gz_item_kg);
            // A weight's free surface (a slack tank filled or emptied) joins the ship's.
            const FreeSurface own = free_surface_of(entry, false);
            // A stated moment comes first, then one worked from the tank with the ship's water
            // passed as the density, and zero when there is neither.
            const double item_fsm = own.moment_tm ? *own.moment_tm : own.tank_tm(water.rd()).value_or(0.0);
            if (item_fsm != 0.0) {
                fsm_tm += item_fsm;
                notes.push_back("The free surface of " + item.name + ", " + fixed(item_fsm, 1) +
                                " t m, is added to the ship's.");
            }
            // The last argument is true only for the consumed and discharged lists; a negative
            // weight in a plain list shows its direction by its sign alone.
            if (auto load = tank_load_of(entry, item.w_t, kind.sign < 0)) {
                tank_loads.push_back(std::move(*load));
            }
            weights.push_back(std::move(item));
        }
    }
}

}  // namespace stability::problems::gz
