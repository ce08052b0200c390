#include "stability/problems/loll_transverse/loll_question.h"

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/numfmt.h"
#include "stability/problems/loll_transverse/loll_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace stability::problems::loll {
namespace {

using given::num;

/// A number, or a text that holds one and nothing else; else ValueError
/// naming the list the element came from.
double number_element(const Json& value, const char* list_name)
{
    if (auto x = given::number(value)) {
        return *x;
    }
    if (value.is_string()) {
        const std::string t = given::trimmed(value.get<std::string>());
        double x = 0.0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
        if (!t.empty() && ec == std::errc{} && end == t.data() + t.size() && std::isfinite(x)) {
            return x;
        }
    }
    throw ValueError(std::string(list_name) + ": '" + given::text_of(value) + "' is not a number");
}

/// A figure of the source mapping where a stated zero counts as missing,
/// else the first top-level figure.
std::optional<double> nonzero_or(const Json& source, std::initializer_list<std::string_view> keys, const Json& top,
                                 std::initializer_list<std::string_view> top_keys)
{
    auto x = num(source, keys);
    if (x && *x != 0.0) {
        return x;
    }
    return top_keys.size() ? num(top, top_keys) : std::nullopt;
}

/// The density of a sub-mapping: its first present key of `keys` through rd_of.
double rd_from(const Json& source, std::initializer_list<std::string_view> keys, double def)
{
    const Json* value = first_present(source, keys);
    return value ? rd_of(*value, def) : def;
}

bool is_letter(char c)
{
    return c >= 'a' && c <= 'z';
}

/// The words load, loads, loaded and loading (not unload, offload, reload).
bool has_load_word(std::string_view text)
{
    for (std::size_t at = text.find("load"); at != std::string_view::npos; at = text.find("load", at + 1)) {
        if (at > 0 && is_letter(text[at - 1])) {
            continue;
        }
        std::string_view rest = text.substr(at + 4);
        for (std::string_view ending : {"ing", "ed", "s", ""}) {
            if (rest.substr(0, ending.size()) == ending) {
                const std::size_t end = ending.size();
                if (end >= rest.size() || !is_letter(rest[end])) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

bool is_discharge_text(const std::string& text)
{
    const std::string t = given::lower(text);
    bool discharge = false;
    for (std::string_view word : {"discharg", "landed", "outboard", "unload", "offload"}) {
        discharge = discharge || given::contains(t, word);
    }
    return discharge && !has_load_word(t);
}

Question::Question(const Json& given) : stated(given.is_object() ? given : Json::object())
{
    read_water_and_geometry();
    read_condition();
    read_items();
    read_free_surfaces();
    read_requirements();
}

void Question::read_water_and_geometry()
{
    if (auto rd = num(stated, {"water_rd", "rd", "density", "sea_water_rd"})) {
        water = Water(*rd);
        water_stated = true;
    } else {
        for (std::string_view key : {"water", "water_description", "water_type"}) {
            const Json& value = given::value_of(stated, key);
            if (value.is_null()) {
                continue;
            }
            if (auto found = water_from(value)) {
                water = *found;
                water_stated = true;
                break;
            }
        }
    }
    lbp_m = num(stated, {"lbp_m", "lbp"});
    breadth_m = num(stated, {"breadth_moulded_m", "breadth_m", "box_breadth_m"});
    auto length = num(stated, {"box_length_m", "length_m"});
    auto box_breadth = num(stated, {"box_breadth_m", "breadth_m"});
    if (length && box_breadth) {
        box = Box{*length, *box_breadth, num(stated, {"box_depth_m", "depth_m", "moulded_depth_m"})};
    }
    if (const Json* r = first_present(stated, {"rounding", "rounding_convention"})) {
        rounding_stated = (r->is_string() && !given::trimmed(r->get<std::string>()).empty()) ||
                          (given::is_number(*r) && r->get<double>() != 0.0) || (r->is_boolean() && r->get<bool>());
    }
}

void Question::read_condition()
{
    draught_fwd_m = num(stated, {"draught_fwd_m", "draught_forward_m"});
    draught_aft_m = num(stated, {"draught_aft_m"});
    draught_m = num(stated, {"initial_draught_m", "draught_initial_m", "draught_m", "draught_even_keel_m",
                             "even_keel_draught_m", "tmd_m", "initial_even_keel_draught_m"});
    displacement_t = num(
        stated, {"displacement_t", "displacement_initial_t", "initial_displacement_t", "displacement_before_lift_t"});
    // The KG and whether it is the fluid one come from the same key.
    kg_m = num(stated, {"kg_m", "initial_kg_m", "kg_initial_m", "kg_solid_m", "kg_a_m"});
    if (!kg_m) {
        kg_m = num(stated, {"kg_fluid_m", "kg_effective_m"});
        kg_is_fluid = kg_m.has_value();
    }
    kg_b_m = num(stated, {"kg_b_m"});
    km_m = num(stated, {"km_m", "kmt_m", "km_initial_m", "km_arrival_m", "arrival_km_m", "km_constant_m"});
    kb_m = num(stated, {"kb_m", "kb_initial_m"});
    bm_m = num(stated, {"bm_m", "bm_initial_m", "bm_arrival_m", "arrival_bm_m"});
    km_constant = flag_of(stated, {"km_constant"});
    gm_m = num(stated, {"gm_m", "gm_initial_m", "initial_gm_m", "departure_gm_m", "gm_fluid_m", "gm_effective_m"});
    gm_solid_m = num(stated, {"gm_solid_m", "solid_gm_m"});
    list_initial_deg = num(
        stated, {"initial_list_deg", "list_deg", "initial_heel_deg", "heel_deg_initial", "list_initial_deg"});
    if (flag_of(stated, {"initially_upright", "upright_initially"})) {
        list_initial_deg = 0.0;
    }
    for (std::string_view key : {"initial_list_side", "list_side", "initial_heel_side"}) {
        const Json& value = given::value_of(stated, key);
        if (!value.is_null()) {
            list_initial_side = side_sign(value);
        }
    }
    if (list_initial_deg && *list_initial_deg != 0.0 && !list_initial_side) {
        list_initial_side = STBD;
        notes.push_back("The side of the initial list is not stated; starboard assumed.");
    }
    observed_loll_deg = num(stated, {"observed_loll_deg", "loll_deg_observed", "loll_observed_deg"});
    loll_side = side_sign(given::value_of(stated, "loll_side"));
}

Item Question::read_item(const Json& m, const std::string& fallback_name) const
{
    Item item;
    item.name = fallback_name;
    for (std::string_view key : {"name", "tank", "compartment"}) {
        const Json& value = given::value_of(m, key);
        if (given::truthy(value)) {
            item.name = given::text_of(value);
            break;
        }
    }
    auto w = num(m, {"w_t", "weight_t", "mass_t"});
    if (!w) {
        throw ValueError("weight '" + item.name + "' has no weight");
    }
    item.w_t = *w;
    const std::string lname = given::lower(given::trimmed(item.name));
    if (item.w_t > 0 && (lname.rfind("discharge", 0) == 0 || lname.rfind("consume", 0) == 0)) {
        item.w_t = -item.w_t;
    }
    auto f = num(m, {"absorption_fraction", "absorption_frac", "water_absorption_fraction"});
    if (f && *f != 0.0) {
        item.w_t *= 1.0 + *f;
        item.note = gx(*f * 100.0) + " per cent absorption: the arrival weight is " + fx(item.w_t, 1) +
                    " t at the same Kg";
    }
    auto tcg = num(m, {"tcg_m", "tcg_from_centreline_m", "distance_from_cl_m"});
    auto side = side_sign(given::value_of(m, "side"));
    if (tcg && side) {
        item.tcg_m = std::fabs(*tcg) * *side;
    } else if (tcg) {
        item.tcg_m = *tcg;
    }
    item.kg_m = num(m, {"kg_m", "vcg_m"});
    auto liquid_rd = num(m, {"rd", "liquid_rd", "contents_rd"});
    auto inertia = num(m, {"fsm_fw_tm", "tabulated_fsm_fw_m4", "fsm_m4", "inertia_m4", "moment_of_inertia_m4",
                           "tabulated_fsm_m4", "i_m4"});
    if (inertia) {
        const double rd = liquid_rd.value_or(water.rd());
        item.fsm_tm = *inertia * rd;
        item.note = "FSM = i x RD of the liquid in the tank = " + gx(*inertia) + " x " + fx(rd, 3) + " = " +
                    fx(item.fsm_tm, 1) + " t m";
    } else if (auto fsm = num(m, {"fsm_tm"})) {
        item.fsm_tm = *fsm;
    }
    return item;
}

void Question::read_items()
{
    for (std::string_view key : {"weights", "loaded", "consumed", "then_load", "cargo"}) {
        const Json& list = given::value_of(stated, key);
        if (!list.is_array()) {
            continue;
        }
        for (const Json& element : list) {
            if (element.is_object()) {
                items.push_back(read_item(element, std::string(key)));
            }
        }
    }
    const Json& load = given::value_of(stated, "load");
    if (load.is_object() && !load.empty()) {
        items.push_back(read_item(load, "weight loaded"));
    }
}

void Question::read_deck_flood(double sea)
{
    const Json deck = dict_of(stated, {"flooded_deck", "deck_flood", "water_on_deck"});
    auto length = nonzero_or(deck, {"length_m"}, stated, {"deck_length_m"});
    auto depth = nonzero_or(deck, {"depth_m", "depth_of_water_m", "water_depth_m"}, stated,
                            {"water_depth_on_deck_m", "depth_of_water_on_deck_m"});
    auto height = nonzero_or(
        deck, {"deck_height_above_keel_m", "deck_height_m", "height_of_deck_above_keel_m", "height_above_keel_m"},
        stated, {"deck_height_above_keel_m", "deck_height_m"});
    auto width = num(deck, {"breadth_m", "width_m"});
    if (!width) {
        width = breadth_m;
    }
    if (length && depth && height && width) {
        flood = DeckFlood{*length, *width, *depth, *height, rd_from(deck, {"water_rd", "rd", "liquid_rd"}, sea)};
    }
}

void Question::read_flooded_compartment(double sea)
{
    const Json hold = dict_of(stated, {"flooded_compartment", "flooded_hold"});
    if (auto volume = num(hold, {"tabulated_volume_m3", "volume_m3", "net_volume_m3"})) {
        TabulatedFlood f;
        f.volume_m3 = *volume;
        f.inertia_m4 = num(hold, {"tabulated_i_m4", "i_mom_m4", "moment_of_inertia_m4", "i_m4"});
        f.kg_m = num(hold, {"tabulated_kg_m", "kg_above_bl_m", "kg_m"});
        const Json& name = given::value_of(hold, "name");
        f.name = given::truthy(name) ? given::text_of(name) : "compartment";
        f.rd = rd_from(hold, {"rd", "liquid_rd"}, sea);
        flood_tabulated = f;
    }
}

void Question::read_slack_tank(double sea)
{
    const Json src = dict_of(stated, {"tank"});
    auto length = nonzero_or(src, {"length_m"}, stated, {"tank_length_m"});
    auto width = nonzero_or(src, {"breadth_m", "width_m"}, stated, {"tank_breadth_m", "tank_width_m"});
    if (length && width) {
        auto n = num(src, {"subdivisions", "n_compartments", "compartments"});
        if (!n) {
            n = num(stated, {"subdivisions", "n_compartments", "compartments"});
        }
        if (!n) {
            auto bulkheads = num(src, {"longitudinal_bulkheads"});
            if (!bulkheads) {
                bulkheads = num(stated, {"longitudinal_bulkheads"});
            }
            if (bulkheads) {
                n = std::trunc(*bulkheads) + 1.0;
            }
        }
        const double whole = n ? std::trunc(*n) : 1.0;
        if (whole < 1.0) {
            throw ValueError("The tank is stated as " + gx(whole) +
                             " compartments; a tank has at least one, so its free surface cannot be formed.");
        }
        auto top_rd = num(stated, {"liquid_rd", "oil_rd", "fuel_oil_rd", "ballast_rd"});
        tank = SlackTank{*length, *width, static_cast<int>(std::min(whole, 1000.0)),
                         rd_from(src, {"liquid_rd", "rd", "contents_rd"}, top_rd.value_or(sea))};
    }
}

void Question::read_ballast_holds(double sea)
{
    for (const Json& element : list_of(stated, {"ballast", "part_filled_holds"})) {
        if (!element.is_object()) {
            continue;
        }
        auto capacity = num(element, {"hold_capacity_m3", "capacity_m3"});
        auto fill = num(element, {"fill_fraction", "fill_frac"});
        if (!fill) {
            if (auto percent = num(element, {"fill_percent"})) {
                fill = *percent / 100.0;
            }
        }
        if (!capacity || !fill) {
            continue;
        }
        BallastHold b;
        b.capacity_m3 = *capacity;
        b.fill_fraction = *fill;
        b.name = "hold";
        for (std::string_view key : {"compartment", "name"}) {
            const Json& value = given::value_of(element, key);
            if (given::truthy(value)) {
                b.name = given::text_of(value);
                break;
            }
        }
        b.rd = rd_from(element, {"liquid_rd", "rd"}, sea);
        ballast_holds.push_back(b);
    }
}

void Question::read_press_up(double sea)
{
    std::optional<Json> fill;
    const Json& sequence = given::value_of(stated, "fill_sequence");
    if (sequence.is_array() && !sequence.empty() && sequence[0].is_object()) {
        fill = sequence[0];
    } else {
        Json found = dict_of(stated, {"then_ballast", "then_fill", "alternative_fill", "press_up"});
        if (!found.empty()) {
            fill = found;
        }
    }
    if (fill) {
        const Json alternative = dict_of(stated, {"alternative_fill"});
        for (const auto& [key, value] : alternative.items()) {
            if (!fill->contains(key)) {
                (*fill)[key] = value;
            }
        }
    } else if (auto inertia = num(stated, {"no2_db_centre_inertia_m4"})) {
        fill = Json{{"tank", "No. 2 D.B. tank centre"}, {"moment_of_inertia_m4", *inertia}};
        if (auto capacity = num(stated, {"no2_db_centre_capacity_m3"})) {
            (*fill)["capacity_m3"] = *capacity;
        }
        if (auto kg_tank = num(stated, {"no2_db_centre_kg_m"})) {
            (*fill)["kg_m"] = *kg_tank;
        }
    }
    if (fill) {
        PressUp p;
        p.name = "the tank";
        for (std::string_view key : {"tank", "name"}) {
            const Json& value = given::value_of(*fill, key);
            if (given::truthy(value)) {
                p.name = given::text_of(value);
                break;
            }
        }
        p.inertia_m4 = num(*fill, {"moment_of_inertia_m4", "i_m4", "inertia_m4", "fsm_fw_tm", "tabulated_fsm_fw_m4"});
        p.rd = rd_from(*fill, {"liquid_rd", "rd", "ballast_rd"}, sea);
        p.volume_m3 = num(*fill, {"volume_m3", "capacity_m3"});
        p.kg_m = num(*fill, {"kg_m"});
        p.weight_t = num(*fill, {"weight_t"});
        const Json& words = given::value_of(*fill, "weight_of_ballast");
        p.negligible = words.is_string() && given::contains(given::lower(words.get<std::string>()), "neglig");
        press_up = p;
    }
}

void Question::read_db_transfer(double sea)
{
    const Json& t = given::value_of(stated, "transfer");
    if (t.is_object() && !t.empty()) {
        DbTransfer d;
        auto fraction = num(t, {"fraction"});
        if (fraction && (*fraction < 0.0 || *fraction > 1.0 + 1e-9)) {
            throw ValueError("A transfer fraction of " + sentence_figure(*fraction) +
                             " is outside 0 to 1; state it as a fraction of the tank (0.5 for half a tank).");
        }
        // A fraction of nought states none: half a tank is taken.
        d.fraction_stated = fraction && *fraction != 0.0;
        d.fraction = d.fraction_stated ? *fraction : 0.5;
        d.rd = rd_from(t, {"rd", "liquid_rd"}, sea);
        d.depth_m = num(t, {"tank_depth_m", "depth_m"});
        d.volume_m3 = num(t, {"tank_volume_m3", "volume_m3"});
        d.weight_t = num(t, {"weight_t", "w_t"});
        d.tcg_m = num(t, {"tcg_m", "tcg_from_centreline_m"});
        d.to_side = side_sign(given::value_of(t, "to_side"));
        transfer = d;
    }
}

void Question::read_free_surfaces()
{
    const double sea = water.rd();
    read_deck_flood(sea);
    read_flooded_compartment(sea);
    read_slack_tank(sea);
    read_ballast_holds(sea);
    read_press_up(sea);
    read_db_transfer(sea);

    fsm_stated_tm = num(stated, {"fsm_tm", "free_surface_moment_tm", "total_fsm_tm"});
    fsc_stated_m = num(stated, {"fsc_m", "free_surface_correction_m"});
}

void Question::read_requirements()
{
    max_list_deg = num(stated, {"max_list_deg", "list_limit_deg", "max_heel_deg", "max_allowable_list_deg",
                                "permitted_list_deg", "target_list_deg"});
    const Json& angles = given::value_of(stated, "angles_deg");
    if (angles.is_array()) {
        for (const Json& a : angles) {
            heel_angles_deg.push_back(number_element(a, "angles_deg"));
        }
    } else if (!list_initial_deg) {
        if (auto a = num(stated, {"heel_deg", "angle_deg"})) {
            heel_angles_deg.push_back(*a);
        }
    }
    const Json& heel_at = given::value_of(stated, "heel_at");
    at_deck_edge = heel_at.is_string() && given::contains(given::lower(heel_at.get<std::string>()), "deck");
    if (const Json& directed = given::value_of(stated, "use_wall_sided"); directed.is_boolean()) {
        use_wall_sided = directed.get<bool>();
    }

    const Json& lift_value = given::value_of(stated, "lift");
    if (lift_value.is_object() && !lift_value.empty()) {
        lift = lift_value;
    } else {
        const Json& lifts = given::value_of(stated, "lifts");
        if (lifts.is_array()) {
            for (const Json& element : lifts) {
                if (element.is_object()) {
                    lift = element;
                    break;
                }
            }
        }
    }
    auto top_then_lift = [&](given::Names keys) {
        auto x = given::num(stated, keys);
        return x ? x : given::num(lift, keys);
    };
    derrick_kg_m = top_then_lift(DERRICK_KEYS);
    lift_weight_t = num(stated, {"weight_t", "lift_t", "lift_w_t", "grab_weight_each_t", "grab_weight_t"});
    if (!lift_weight_t) {
        lift_weight_t = num(lift, {"w_t", "weight_t"});
    }
    quay_tcg_m = top_then_lift(QUAY_KEYS);
    stow_tcg_m = top_then_lift(STOW_TCG_KEYS);
    stow_kg_m = top_then_lift(STOW_KG_KEYS);

    auto n = num(stated, {"n_weights", "lifts", "count", "n_lifts"});
    if (!n) {
        const Json& lifts = given::value_of(stated, "lifts");
        if (lifts.is_array()) {
            double count = 0;
            for (const Json& element : lifts) {
                count += element.is_object() ? 1 : 0;
            }
            n = count;
        }
    }
    const double whole = n ? std::trunc(*n) : 0.0;
    lift_count = whole >= 1.0 ? static_cast<int>(std::min(whole, 1000.0)) : 1;

    if (!lift.empty()) {
        operation = given::joined_text(stated, {"operation", "order", "discharge_order"}) + " " +
                    given::joined_text(lift, {"operation"});
    } else {
        operation = given::joined_text(stated, {"operation", "order"});
    }
    discharging = is_discharge_text(operation);
    outboard_first = given::contains(operation, "outboard");
    lift_sides = given::truthy(given::value_of(stated, "lift_sides"));
    for (std::string_view key : {"quay_side", "side_alongside", "berth_side", "transverse_side", "lift_side"}) {
        if (auto side = side_sign(given::value_of(stated, key))) {
            quay_side = side;
            break;
        }
    }
    if (!quay_side) {
        quay_side = side_sign(given::value_of(lift, "side"));
    }
    crane_count = num(stated, {"n_cranes"});
    const Json& parcel_list = given::value_of(stated, "parcels_t");
    if (parcel_list.is_array()) {
        for (const Json& p : parcel_list) {
            parcels_t.push_back(number_element(p, "parcels_t"));
        }
    }
    const Json& location_list = given::value_of(stated, "locations");
    if (location_list.is_array()) {
        for (const Json& l : location_list) {
            if (l.is_object()) {
                locations.push_back(l);
            }
        }
    }
    total_to_load_t = num(stated, {"total_cargo_t", "total_to_load_t", "cargo_to_load_t"});
    space_port_m = num(stated, {"space_port_from_cl_m"});
    space_stbd_m = num(stated, {"space_stbd_from_cl_m"});
    offset_each_m = num(stated, {"offset_m", "space_off_centre_m", "stow_offset_from_cl_m"});
    listing_moment_tm = num(stated, {"present_listing_moment_tm", "listing_moment_tm", "listing_moment_to_cancel_tm"});
    gg_h_m = num(stated, {"gg_h_m", "ggh_m", "gg1_m"});
    transfer_distance_m = num(stated, {"transfer_distance_m", "ballast_transfer_distance_m"});
    tank_centroid_m = num(
        stated, {"tank_centroid_from_cl_m", "ballast_tank_tcg_each_side_m", "ballast_tank_centroid_from_cl_m"});
}

}  // namespace stability::problems::loll
