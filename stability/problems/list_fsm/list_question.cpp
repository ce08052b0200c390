// Reading a list question: the ship and the water, the initial condition,
// the stated free surfaces, a divided tank and the requirements, with the
// small readers the other files share; the weight table's rows and a derrick
// lift are read in their own files (list_question_rows.cpp,
// list_question_derrick.cpp), in read_question()'s fixed order.

#include "stability/problems/list_fsm/list_question.h"

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/numfmt.h"
#include "stability/problems/list_fsm/list_question_parts.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::list_fsm {
namespace {

using given::lower;
using given::num;
using given::text_of;
using given::trimmed;
using given::value_of;

}  // namespace

namespace reading {

bool has(const Json& d, std::string_view key)
{
    return d.is_object() && d.contains(std::string(key));
}

const Json& mapping_or_empty(const Json& value)
{
    static const Json empty = Json::object();
    return value.is_object() ? value : empty;
}

/// A figure where a stated 0 counts as not stated.
std::optional<double> nonzero(std::optional<double> x)
{
    if (x && *x == 0.0) {
        return std::nullopt;
    }
    return x;
}

/// The first side one of the keys gives.
std::optional<int> first_side(const Json& d, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        if (auto side = side_sign(value_of(d, key))) {
            return side;
        }
    }
    return std::nullopt;
}

void note_once(std::vector<std::string>* notes, const std::string& text)
{
    if (notes && std::find(notes->begin(), notes->end(), text) == notes->end()) {
        notes->push_back(text);
    }
}

/// The side a word gives; starboard, with the note, for a stated word that
/// gives none; `fallback` when nothing is stated.
int side_or_starboard(const Json& word, int fallback, std::vector<std::string>* notes)
{
    if (auto side = side_sign(word)) {
        return *side;
    }
    if (!word.is_null() && !trimmed(text_of(word)).empty()) {
        note_once(notes, SIDE_NOT_RECOGNISED);
        return STBD;
    }
    return fallback;
}

}  // namespace reading

namespace {

using reading::first_side;
using reading::has;
using reading::mapping_or_empty;
using reading::nonzero;
using reading::note_once;
using reading::side_or_starboard;

bool is_letter(char c)
{
    return c >= 'a' && c <= 'z';
}

void read_book_and_water(const Json& g, Question& q)
{
    for (const char* key : {"ship", "book"}) {
        const Json& value = value_of(g, key);
        if (!value.is_null() && !text_of(value).empty()) {
            q.ship_key = text_of(value);
            break;
        }
    }
    q.lbp_m = num(g, {"lbp_m", "lbp"});
    q.breadth_m = num(g, {"breadth_m", "breadth_moulded_m"});

    std::optional<Water> water;
    if (auto rd = num(g, {"water_rd", "rd", "density"})) {
        water = Water(*rd);
    } else {
        for (const char* key : {"water", "water_description"}) {
            if (auto found = water_from(value_of(g, key))) {
                water = *found;
                break;
            }
        }
    }
    q.water_stated = water.has_value();
    q.water = water.value_or(Water(SALT_WATER_RD));
}

void read_initial(const Json& g, Question& q)
{
    q.draught_fwd_m = num(g, {"draught_fwd_m", "draught_forward_m"});
    q.draught_aft_m = num(g, {"draught_aft_m"});
    q.draught_even_m = num(g, {"draught_m", "even_keel_draught_m", "draught_even_keel_m", "initial_draught_m",
                               "initial_even_keel_draught_m", "tmd_m"});
    q.displacement_t = num(g, {"displacement_t", "displacement_initial_t", "initial_displacement_t"});
    q.displacement_after_loss_t = num(g, {"displacement_after_loss_t"});
    q.tmd_after_loss_m = num(g, {"tmd_after_loss_m"});

    if (auto kg = num(g, {"kg_fluid_m", "kg_fluid_initial_m", "kg_effective_m", "kg_effective_initial_m",
                          "initial_kg_fluid_m"})) {
        q.kg_m = kg;
        q.kg_is_fluid = true;
    } else if (auto solid = num(g, {"kg_m", "initial_kg_m", "kg_initial_m", "kg_solid_m"})) {
        q.kg_m = solid;
        const Json& flag = value_of(g, "kg_is_effective_not_solid");
        q.kg_is_fluid = flag.is_boolean() && flag.get<bool>();
    }
    q.gm_solid_given_m = num(g, {"solid_gm_m", "gm_solid_m"});
    q.gm_m = num(g, {"gm_m", "gm_initial_m", "initial_gm_m", "gm_effective_initial_m", "gm_effective_m", "gm_fluid_m",
                     "gm_fluid_initial_m"});
    q.km_m = num(g, {"km_m", "km_initial_m", "kmt_initial_m", "kmt_m", "km_initial_given_m"});

    q.list_initial_deg = num(
        g, {"initial_list_deg", "initial_heel_deg", "heel_initial_deg", "prior_list_deg", "list_initial_deg"});
    for (const char* key :
         {"initial_list_side", "initial_heel_side", "heel_initial_side", "prior_list_side", "list_initial_side"}) {
        if (has(g, key)) {
            q.list_initial_side = side_sign(value_of(g, key));
        }
    }
    if (q.list_initial_deg && !q.list_initial_side) {
        q.list_initial_side = STBD;
        q.notes.push_back("The side of the initial list is not stated; starboard assumed.");
    }
    const Json& upright = value_of(g, "initially_upright");
    if (upright.is_boolean() && upright.get<bool>()) {
        q.list_initial_deg = 0.0;
    }
    q.listing_moment_given_tm = num(g, {"listing_moment_tm"});
    q.gg_h_given_m = num(g, {"gg_h_m", "ggh_m", "gg1_m"});
    q.list_given_deg = num(g, {"list_deg", "heel_deg"});

    if (!q.km_m && q.kg_m) {
        const auto same = q.kg_is_fluid ? q.gm_m : q.gm_solid_given_m;
        const auto other = q.kg_is_fluid ? q.gm_solid_given_m : q.gm_m;
        if (auto gm = same ? same : other) {
            q.km_m = *q.kg_m + *gm;
            q.km_derived = true;
        }
    }
}

void read_stated_fsm(const Json& g, Question& q)
{
    if (auto fsm = num(g, {"fsm_tm", "residual_fsm_tm", "fsm_total_tm", "free_surface_moment_tm"})) {
        if (*fsm != 0.0) {
            q.fsm_extra.push_back({"free surface moment stated", *fsm, fx(*fsm, 1) + " t m as stated"});
        }
    }
    if (auto i = num(g, {"fsm_created_m4", "fsm_m4", "free_surface_moment_of_inertia_m4"})) {
        double rd = q.water.rd();
        std::string described = "the water the tank is open to";
        if (auto liquid = num(g, {"liquid_rd", "tank_liquid_rd"})) {
            rd = *liquid;
            described = "RD of the liquid";
        }
        const double fsm = *i * rd;
        q.fsm_extra.push_back({"free surface created, i = " + gx(*i) + " m4", fsm,
                               gx(*i) + " x " + fx(rd, 3) + " (" + described + ") = " + fx(fsm, 1) + " t m"});
    }
    q.tabulated_fsm_top = num(g, {"tabulated_fsm_tm", "tabulated_fsm_m4"});
    if (auto assumed = nonzero(num(g, {"table_assumed_rd"}))) {
        q.table_assumed_rd = *assumed;
    }
}

void read_tank_geometry(const Json& g, Question& q)
{
    const Json& db = value_of(g, "db_tank");
    const Json& source = db.is_object() ? db : g;
    const auto length = num(source, {"tank_length_m", "length_m"});
    const auto breadth = num(source, {"tank_breadth_m", "breadth_m", "tank_width_m", "width_m"});
    if (!length || !breadth) {
        return;
    }
    if (!(*length > 0.0) || !(*breadth > 0.0)) {
        throw ValueError("the tank's length and breadth must both be above 0 m (given " + gx(*length) + " x " +
                         gx(*breadth) + " m)");
    }
    TankGeometry tank;
    tank.length_m = *length;
    tank.breadth_m = *breadth;
    double n = 1.0;
    if (auto stated = num(source, {"n_compartments", "subdivisions", "compartments"})) {
        n = *stated;
    } else if (auto bulkheads = num(source, {"longitudinal_bulkheads"})) {
        n = *bulkheads + 1.0;
    }
    n = std::trunc(n);
    if (n < 1.0 || n > 1000.0) {
        throw ValueError("the tank must have at least one compartment (and not more than 1000), not " + gx(n));
    }
    tank.compartment_count = static_cast<int>(n);
    const Json& plane = value_of(source, "subdivision_plane");
    if (plane.is_string()) {
        tank.plane = lower(plane.get<std::string>());
    }
    tank.depth_m = num(source, {"tank_depth_m", "depth_m"});

    if (auto rd = num(g, {"liquid_rd", "ballast_rd", "fuel_oil_rd", "oil_rd", "contents_rd"})) {
        q.tank_rd = *rd;
    } else if (auto contents = water_from(value_of(source, "contents"))) {
        q.tank_rd = contents->rd();
    } else {
        q.tank_rd = q.water.rd();
        q.notes.push_back("No density for the liquid in the tank; the water the ship floats in is taken.");
    }
    if (!(q.tank_rd > 0.0)) {
        throw ValueError("the relative density of the liquid in the tank must be above 0, not " + gx(q.tank_rd));
    }
    q.tank_ullage_m = num(source, {"ullage_m"});
    q.tank_sounding_m = num(source, {"sounding_m"});
    const Json& emptied = value_of(g, "emptied");
    if (emptied.is_array()) {
        for (const Json& name : emptied) {
            q.tank_emptied.push_back(text_of(name));
        }
    } else if (emptied.is_string()) {
        q.tank_emptied.push_back(emptied.get<std::string>());
    }
    q.tank_fill_side = side_sign(value_of(g, "fill_side"));
    if (!q.tank_fill_side && !value_of(g, "fill_side").is_null()) {
        q.tank_fill_side = side_or_starboard(value_of(g, "fill_side"), STBD, &q.notes);
    }
    q.tank_fill_t = num(g, {"fuel_oil_t", "oil_t", "liquid_t", "ballast_t_loaded"});
    q.tank = tank;
}

void read_requirements(const Json& g, Question& q)
{
    q.max_list_deg = num(g, {"max_list_deg", "max_allowable_list_deg", "max_heel_deg_part_b", "list_limit_deg",
                             "max_heel_deg", "permitted_list_deg"});
    q.grab_weight_t = num(g, {"grab_weight_t"});
    q.grab_distance_m = num(g, {"cargo_distance_from_cl_m"});
    q.grab_count_total = num(g, {"n_grabs_total"});
    if (const Json& tank = value_of(g, "ballast_tank"); tank.is_object()) {
        q.ballast_tank = tank;
    }
    q.transfer_tcg_m = num(g, {"ballast_tank_tcg_each_side_m", "ballast_tank_centroid_from_cl_m"});
    if (!q.transfer_tcg_m) {
        q.transfer_tcg_m = num(mapping_or_empty(value_of(g, "transfer_tanks")), {"tcg_each_m", "tcg_m"});
    }
    q.cargo_split_t = num(g, {"cargo_to_load_t", "cargo_remaining_t"});
    q.cargo_split_offset_m = num(g, {"space_off_centre_m", "stow_offset_from_cl_m"});
    q.cargo_split_kg_m = num(g, {"cargo_kg_m"});
    q.heavy_unit_t = num(g, {"heavy_unit_t"});
}

}  // namespace


// ---------------------------------------------------------------------------
// Readers

std::optional<double> signed_lever(const Json& d, given::Names keys, given::Names side_keys,
                                   std::vector<std::string>* notes)
{
    const auto key = given::first_key(d, keys);
    if (!key) {
        return std::nullopt;
    }
    const double figure = *given::number(value_of(d, *key));
    std::optional<int> sign;
    if (given::contains(*key, "_port")) {
        sign = PORT;
    } else if (given::contains(*key, "_stbd") || given::contains(*key, "_starboard")) {
        sign = STBD;
    } else {
        bool stated = false;
        for (std::string_view side_key : side_keys) {
            const Json& word = value_of(d, side_key);
            stated = stated || (!word.is_null() && !trimmed(text_of(word)).empty());
            if ((sign = side_sign(word))) {
                break;
            }
        }
        if (!sign && stated && figure != 0.0) {
            note_once(notes, SIDE_NOT_RECOGNISED);
        }
    }
    return sign ? figure * *sign : figure;
}

std::optional<double> signed_lever(const Json& d, std::initializer_list<std::string_view> keys,
                                   std::initializer_list<std::string_view> side_keys, std::vector<std::string>* notes)
{
    return signed_lever(d, given::Names(keys.begin(), keys.size()), given::Names(side_keys.begin(), side_keys.size()),
                        notes);
}

std::string name_of(const Json& d, const std::string& fallback)
{
    for (const char* key : {"tank", "name"}) {
        const Json& value = value_of(d, key);
        if (!value.is_null() && !value.is_object() && !text_of(value).empty()) {
            return text_of(value);
        }
    }
    return fallback;
}

bool says_loading(std::string_view words)
{
    const std::string text = lower(words);
    for (std::size_t at = text.find("load"); at != std::string::npos; at = text.find("load", at + 1)) {
        if (at > 0 && is_letter(text[at - 1])) {
            continue;
        }
        std::size_t end = at + 4;
        for (std::string_view ending : {"ing", "ed", "s"}) {
            if (text.compare(end, ending.size(), ending) == 0) {
                end += ending.size();
                break;
            }
        }
        if (end >= text.size() || !is_letter(text[end])) {
            return true;
        }
    }
    return false;
}

Question read_question(const Json& given)
{
    const Json g = given.is_object() ? given : Json::object();
    Question q;
    read_book_and_water(g, q);
    read_initial(g, q);
    q.quay_side = first_side(g, {"side_alongside", "berth_side", "ship_berthed", "lift_side", "quay_side"});
    read_stated_fsm(g, q);
    read_tank_geometry(g, q);
    reading::RowContext ctx{q.water.rd(), q.table_assumed_rd, &q.notes};
    reading::read_rows(g, q, ctx);
    reading::read_derrick(g, q);
    read_requirements(g, q);
    return q;
}

}  // namespace stability::problems::list_fsm
