#include "stability/problems/loll_transverse/loll_question.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/figures/loll.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/loll_transverse/loll_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace stability::problems::loll {
namespace {

using given::FigureDef;
using given::num;
namespace f = figures;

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
/// else the figure the question itself states.
std::optional<double> nonzero_or(const Json& source, const FigureDef& figure, const Json& top,
                                 const FigureDef& top_figure)
{
    auto x = num(source, figure);
    if (x && *x != 0.0) {
        return x;
    }
    return num(top, top_figure);
}

/// The density of a sub-mapping: the first name of the figure present, through rd_of.
double rd_from(const Json& source, const FigureDef& figure, double def)
{
    const Json* value = first_present(source, figure);
    return value ? rd_of(*value, def) : def;
}

/// The first of the figures present in `top`, then in `inner`, and the
/// figure it was read by.
std::pair<std::optional<double>, const FigureDef*> top_then(const Json& top, const Json& inner,
                                                            std::initializer_list<const FigureDef*> figures)
{
    for (const Json* source : {&top, &inner}) {
        for (const FigureDef* figure : figures) {
            if (auto x = num(*source, *figure)) {
                return {x, figure};
            }
        }
    }
    return {std::nullopt, nullptr};
}

/// The text of the first name of a text figure that holds something stated.
std::optional<std::string> stated_text(const Json& source, const FigureDef& figure)
{
    for (std::string_view name : figure.all_names()) {
        const Json& value = given::value_of(source, name);
        if (given::truthy(value)) {
            return given::text_of(value);
        }
    }
    return std::nullopt;
}

/// Two text figures' texts, lower-cased, joined by single blanks.
std::string joined(const std::string& a, const std::string& b)
{
    return a.empty() ? b : b.empty() ? a : a + " " + b;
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
    if (auto rd = num(stated, f::loll_water_rd)) {
        water = Water(*rd);
        water_stated = true;
    } else {
        for (std::string_view key : f::loll_water_words.all_names()) {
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
    lbp_m = num(stated, f::lbp);
    breadth_m = num(stated, f::loll_breadth);
    auto length = num(stated, f::loll_box_length);
    if (length && breadth_m) {
        box = Box{*length, *breadth_m, num(stated, f::loll_box_depth)};
    }
    if (const Json* r = first_present(stated, f::loll_rounding)) {
        rounding_stated = (r->is_string() && !given::trimmed(r->get<std::string>()).empty()) ||
                          (given::is_number(*r) && r->get<double>() != 0.0) || (r->is_boolean() && r->get<bool>());
    }
}

void Question::read_condition()
{
    draught_fwd_m = num(stated, f::loll_draught_fwd);
    draught_aft_m = num(stated, f::loll_draught_aft);
    draught_m = num(stated, f::loll_draught);
    displacement_t = num(stated, f::loll_displacement);
    // The KG and whether it is the fluid one come from the same name.
    kg_m = num(stated, f::loll_kg);
    if (!kg_m) {
        kg_m = num(stated, f::loll_kg_fluid);
        kg_is_fluid = kg_m.has_value();
    }
    kg_b_m = num(stated, f::loll_kg_b);
    km_m = num(stated, f::loll_km);
    kb_m = num(stated, f::loll_kb);
    bm_m = num(stated, f::loll_bm);
    km_constant = flag_of(stated, f::loll_km_constant);
    gm_m = num(stated, f::loll_gm);
    gm_solid_m = num(stated, f::loll_gm_solid);
    // She starts upright when the flag says so or her initial list is stated
    // as nought, as when it is left out: the list she lies at, where the
    // question states one, is still the list it asks about.
    initially_upright = flag_of(stated, f::loll_upright);
    const auto initial_list = num(stated, f::loll_initial_list);
    bool list_by_sign = false;
    if (initial_list && *initial_list != 0.0 && !initially_upright) {
        list_initial_deg = initial_list;
    } else {
        list_initial_deg = num(stated, f::loll_list_signed);
        list_by_sign = list_initial_deg.has_value();
    }
    // Each side stated sets it, a later one winning.
    for (std::string_view key : f::loll_initial_list_side.all_names()) {
        const Json& value = given::value_of(stated, key);
        if (!value.is_null()) {
            list_initial_side = side_sign(value);
        }
    }
    // A list signed to starboard with no side word: its sign gives the
    // side taken, and its size is the list.
    if (list_initial_deg && *list_initial_deg != 0.0 && !list_initial_side) {
        list_initial_side = list_by_sign && *list_initial_deg < 0.0 ? PORT : STBD;
        list_initial_side_assumed = true;
        notes.push_back("The side of the initial list is not stated; " +
                        side_word(static_cast<double>(*list_initial_side)) + " assumed.");
    }
    if (list_by_sign && list_initial_deg) {
        list_initial_deg = std::fabs(*list_initial_deg);
    }
    observed_loll_deg = num(stated, f::loll_observed_loll);
    loll_side = side_sign(given::value_of(stated, f::loll_loll_side));
}

Item Question::read_item(const Json& m, const std::string& fallback_name) const
{
    Item item;
    item.name = stated_text(m, f::loll_item_name).value_or(fallback_name);
    auto w = num(m, f::loll_item_signed_weight);
    if (!w) {
        w = num(m, f::loll_item_weight);
    }
    if (!w) {
        throw ValueError("weight '" + item.name + "' has no w_t");
    }
    item.w_t = *w;
    const std::string lname = given::lower(given::trimmed(item.name));
    if (item.w_t > 0 && (lname.rfind("discharge", 0) == 0 || lname.rfind("consume", 0) == 0)) {
        item.w_t = -item.w_t;
    }
    auto fraction = num(m, f::loll_item_absorption);
    if (fraction && *fraction != 0.0) {
        item.w_t *= 1.0 + *fraction;
        item.note = gx(*fraction * 100.0) + " per cent absorption: the arrival weight is " + fx(item.w_t, 1) +
                    " t at the same Kg";
    }
    // A signed TCG, else a distance off the centreline; a side word gives
    // the side of either.
    std::optional<double> tcg = given::sided(m, f::loll_item_tcg, f::loll_item_side);
    if (!tcg) {
        tcg = given::sided(m, f::loll_item_offset, f::loll_item_side);
    }
    if (tcg) {
        item.tcg_m = *tcg;
    }
    item.kg_m = num(m, f::loll_item_kg);
    auto liquid_rd = num(m, f::tank_liquid_rd);
    auto inertia = stated_inertia(m, false);
    if (inertia) {
        const double rd = liquid_rd.value_or(water.rd());
        item.fsm_tm = *inertia * rd;
        item.note = "FSM = i x RD of the liquid in the tank = " + gx(*inertia) + " x " + fx(rd, 3) + " = " +
                    fx(item.fsm_tm, 1) + " t m";
    } else if (auto fsm = num(m, f::loll_item_fsm)) {
        item.fsm_tm = *fsm;
    }
    return item;
}

void Question::read_items()
{
    // Every list of weights is read, in the order of their names.
    for (std::string_view key : f::loll_weight_lists.all_names()) {
        const Json& list = given::value_of(stated, key);
        if (!list.is_array()) {
            continue;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& element = list[i];
            if (element.is_object()) {
                items.push_back(read_item(element, std::string(key)));
                // A distance off the centreline with no side word and no
                // sign to give one: starboard is taken, and said.
                Item& item = items.back();
                // A row's name may say it is discharged; a row with none is
                // what its sign says.
                if (item.w_t > 0.0 && !stated_text(element, f::loll_item_name)) {
                    notes.push_back(std::string(key) + "[" + std::to_string(i + 1) +
                                    "].name is not stated: the row is taken as loaded, as its weight's sign says.");
                }
                if (item.tcg_m > 0.0 && !given::stated_side(element, f::loll_item_side)) {
                    item.side_assumed = true;
                    notes.push_back(std::string(key) + "[" + std::to_string(i + 1) + "].side is not stated; " +
                                    item.name + " is taken to starboard (side assumed).");
                }
            }
        }
    }
    const Json& load = given::value_of(stated, f::loll_load_item);
    if (load.is_object() && !load.empty()) {
        items.push_back(read_item(load, "weight loaded"));
    }
}

void Question::read_deck_flood(double sea)
{
    const Json deck = dict_of(stated, f::loll_deck_flood);
    auto length = num(deck, f::loll_deck_flood_length);
    if (!length || *length == 0.0) {
        length = nonzero_or(deck, f::loll_deck_length, stated, f::loll_deck_length);
    }
    // The mapping's depth under its plain names, then under the deck's.
    const auto plain_depth = num(deck, f::loll_deck_flood_depth);
    const auto deck_depth = num(deck, f::loll_deck_water_depth);
    auto depth = plain_depth ? plain_depth : deck_depth;
    if (!depth || *depth == 0.0) {
        depth = num(stated, f::loll_deck_water_depth);
    }
    // The mapping's height under the deck's names, then under the plain one.
    const auto deck_height = num(deck, f::loll_deck_height);
    const auto plain_height = num(deck, f::list_deck_height_plain);
    auto height = deck_height ? deck_height : plain_height;
    if (!height || *height == 0.0) {
        height = num(stated, f::loll_deck_height);
    }
    auto width = num(deck, f::loll_space_breadth);
    if (!width) {
        width = breadth_m;
    }
    // Water on a deck is worked from all four: what it covers, how deep it
    // lies and how high the deck is.
    if (!deck.empty() && !(length && depth && height && width)) {
        const char* missing = !length ? "length_m" : !width ? "breadth_m" : !depth ? "depth_m" : "deck_height_above_keel_m";
        throw ValueError(given::key_of(stated, f::loll_deck_flood).value_or("flooded_deck") + "." + missing +
                         " is not stated, and the weight and free surface of the water on the deck cannot be worked "
                         "without it");
    }
    if (length && depth && height && width) {
        const Json* rd = first_present(deck, f::list_deck_water_rd);
        const double liquid = rd ? rd_of(*rd, sea) : rd_from(deck, f::tank_liquid_rd, sea);
        flood = DeckFlood{*length, *width, *depth, *height, liquid};
    }
}

// A flooded compartment read from its capacity table: the volume of water
// in it, and the second moment and Kg the table prints against it.
constexpr given::Need FLOODED_NEEDS[] = {
    {{&f::loll_compartment_volume}}, {{&f::loll_compartment_inertia}}, {{&f::loll_compartment_kg}}};
constexpr given::Route FLOODED = {"the weight and free surface of the flooded compartment", FLOODED_NEEDS};

void Question::read_flooded_compartment(double sea)
{
    const Json hold = dict_of(stated, f::loll_flooded_compartment);
    if (!hold.empty()) {
        given::require(hold, FLOODED, given::key_of(stated, f::loll_flooded_compartment).value_or("flooded_compartment"));
    }
    if (auto volume = num(hold, f::loll_compartment_volume)) {
        TabulatedFlood flooded;
        flooded.volume_m3 = *volume;
        flooded.inertia_m4 = num(hold, f::loll_compartment_inertia);
        flooded.kg_m = num(hold, f::loll_compartment_kg);
        flooded.name = stated_text(hold, f::loll_compartment_name).value_or("compartment");
        flooded.rd = rd_from(hold, f::tank_liquid_rd, sea);
        flood_tabulated = flooded;
    }
}

// A slack tank: its length and breadth give its free surface (in the tank,
// or stated beside it at the question's level).
constexpr given::Need SLACK_TANK_NEEDS[] = {{{&f::space_length}, "length_m"}, {{&f::space_breadth}, "breadth_m"}};
constexpr given::Need SLACK_TANK_BESIDE[] = {{{&f::slack_tank_length_stated}}, {{&f::slack_tank_breadth_stated}}};
constexpr given::Route SLACK_TANK = {"the free surface of the slack tank", SLACK_TANK_NEEDS};

void Question::read_slack_tank(double sea)
{
    const Json src = dict_of(stated, f::loll_tank);
    // A tank given by its length or its breadth needs the other.
    bool sized = false;
    for (std::size_t i = 0; i < 2; ++i) {
        sized = sized || given::meets(src, SLACK_TANK_NEEDS[i]) || given::meets(stated, SLACK_TANK_BESIDE[i]);
    }
    for (std::size_t i = 0; sized && !src.empty() && i < 2; ++i) {
        if (!given::meets(src, SLACK_TANK_NEEDS[i]) && !given::meets(stated, SLACK_TANK_BESIDE[i])) {
            given::refuse_missing(SLACK_TANK_NEEDS[i], SLACK_TANK,
                                  given::key_of(stated, f::loll_tank).value_or("tank"));
        }
    }
    if (const auto figures = read_stated_tank(src, stated)) {
        // Bulkheads across the ship leave the free surface of the whole tank.
        const bool across = !figures->plane.empty() && figures->plane != "longitudinal";
        auto top_rd = num(stated, f::loll_tank_rd_top);
        tank = SlackTank{figures->length_m, figures->breadth_m, across ? 1 : figures->compartments,
                         rd_from(src, f::tank_liquid_rd, top_rd.value_or(sea))};
    }
}

// A hold part filled with ballast: the hold, whose Kg and free surface the
// book prints by its number, and how full it is. Its capacity, where the
// question leaves it out, is the book's for the hold (ballast_hold_row).
constexpr given::Need BALLAST_HOLD_NEEDS[] = {{{&f::loll_hold_name}},
                                              {{&f::loll_hold_fill, &f::loll_hold_fill_percent}}};
constexpr given::Route BALLAST_HOLD = {"the weight and free surface of a hold part filled with ballast",
                                       BALLAST_HOLD_NEEDS};

void Question::read_ballast_holds(double sea)
{
    const std::string key = given::key_of(stated, f::loll_ballast_holds).value_or("ballast");
    const Json& holds = list_of(stated, f::loll_ballast_holds);
    for (std::size_t i = 0; i < holds.size(); ++i) {
        const Json& element = holds[i];
        if (!element.is_object()) {
            continue;
        }
        given::require(element, BALLAST_HOLD, key, i);
        auto capacity = num(element, f::loll_hold_capacity);
        auto fill = num(element, f::loll_hold_fill);
        if (!fill) {
            if (auto percent = num(element, f::loll_hold_fill_percent)) {
                fill = *percent / 100.0;
            }
        }
        BallastHold b;
        b.capacity_m3 = capacity;
        b.fill_fraction = *fill;
        b.place = key + "[" + std::to_string(i + 1) + "]";
        b.name = stated_text(element, f::loll_hold_name).value_or("hold");
        b.rd = rd_from(element, f::tank_liquid_rd, sea);
        ballast_holds.push_back(b);
    }
}

void Question::read_press_up(double sea)
{
    // The tanks filled: every tank of a fill sequence in its order, else
    // the tank named to be filled; the figures a tank does not state are
    // the alternative fill's. Else the centre double bottom the question
    // names by its figures.
    std::vector<Json> fills;
    // Where each is stated, for a refusal: "fill_sequence[2].", "then_fill."
    // or the question's own figures.
    std::vector<std::string> places;
    Json alternative = Json::object();
    const Json& sequence = given::value_of(stated, f::loll_fill_sequence);
    if (sequence.is_array() && !sequence.empty()) {
        const std::string key = given::key_of(stated, f::loll_fill_sequence).value_or("fill_sequence");
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            if (sequence[i].is_object()) {
                fills.push_back(sequence[i]);
                places.push_back(key + "[" + std::to_string(i + 1) + "].");
            }
        }
    } else {
        Json found = dict_of(stated, f::loll_fill);
        if (!found.empty()) {
            fills.push_back(found);
            places.push_back(given::key_of(stated, f::loll_fill).value_or("then_fill") + ".");
        }
    }
    if (!fills.empty()) {
        alternative = dict_of(stated, f::loll_alternative_fill);
    } else if (auto inertia = num(stated, f::loll_no2_db_inertia)) {
        Json fill = Json{{"tank", "No. 2 D.B. tank centre"}, {"moment_of_inertia_m4", *inertia}};
        if (auto capacity = num(stated, f::loll_no2_db_capacity)) {
            fill["capacity_m3"] = *capacity;
        }
        if (auto kg_tank = num(stated, f::loll_no2_db_kg)) {
            fill["kg_m"] = *kg_tank;
        }
        fills.push_back(std::move(fill));
        places.push_back("no2_db_centre_");
    }
    for (std::size_t at = 0; at < fills.size(); ++at) {
        const Json& fill = fills[at];
        auto of_fill = [&](const FigureDef& figure) {
            auto x = num(fill, figure);
            return x ? x : num(alternative, figure);
        };
        PressUp p;
        p.name = stated_text(fill, f::loll_fill_name).value_or(stated_text(alternative, f::loll_fill_name).value_or("the tank"));
        p.inertia_m4 = stated_inertia(fill, false);
        if (!p.inertia_m4) {
            p.inertia_m4 = stated_inertia(alternative, false);
        }
        const Json* rd = first_present(fill, f::tank_liquid_rd);
        if (!rd) {
            rd = first_present(alternative, f::tank_liquid_rd);
        }
        p.rd = rd ? rd_of(*rd, sea) : sea;
        p.rd_stated = rd != nullptr;
        p.volume_m3 = of_fill(f::loll_fill_volume);
        p.kg_m = of_fill(f::loll_item_kg);
        p.weight_t = of_fill(f::loll_item_weight);
        p.tcg_m = given::sided(fill, f::loll_item_tcg, f::loll_item_side);
        if (!p.tcg_m) {
            p.tcg_m = given::sided(fill, f::loll_item_offset, f::loll_item_side);
        }
        // A book's wing tanks print their distance off the centreline with
        // no sign and name their side: "No. 3 D.B. tank port".
        if (p.tcg_m && !given::stated_side(fill, f::loll_item_side)) {
            const std::string lname = given::lower(p.name);
            if (given::contains(lname, "port")) {
                p.tcg_m = -std::fabs(*p.tcg_m);
            } else if (given::contains(lname, "starboard")) {
                p.tcg_m = std::fabs(*p.tcg_m);
            }
        }
        const Json* words = first_present(fill, f::loll_fill_weight_words);
        if (!words) {
            words = first_present(alternative, f::loll_fill_weight_words);
        }
        p.negligible = words && words->is_string() && given::contains(given::lower(words->get<std::string>()), "neglig");
        // The centre double bottom named by its figures always states its
        // second moment, and its capacity and Kg under its own names.
        const bool own_names = places[at] == "no2_db_centre_";
        const auto lacks = [&](const std::string& name, const std::string& others) {
            return places[at] + name + " is not stated" + (others.empty() ? "" : " (nor " + others + ")") +
                   ", and pressing up " + p.name + " cannot be worked without it";
        };
        if (!p.inertia_m4) {
            p.unstated = lacks("moment_of_inertia_m4", "inertia_m4, i_m4");
        } else if (!p.negligible && !p.weight_t && !p.volume_m3) {
            p.unstated = lacks("capacity_m3", own_names ? "" : "volume_m3, weight_t");
        } else if (!p.negligible && !p.kg_m) {
            p.unstated = lacks("kg_m", "");
        }
        press_ups.push_back(std::move(p));
    }
}

void Question::read_db_transfer(double sea)
{
    const Json& t = given::value_of(stated, f::loll_transfer);
    if (t.is_object() && !t.empty()) {
        DbTransfer d;
        auto fraction = num(t, f::loll_transfer_fraction);
        if (fraction && (*fraction < 0.0 || *fraction > 1.0 + 1e-9)) {
            throw ValueError("A transfer fraction of " + sentence_figure(*fraction) +
                             " is outside 0 to 1; state it as a fraction of the tank (0.5 for half a tank).");
        }
        // A fraction of nought states none: half a tank is taken.
        d.fraction_stated = fraction && *fraction != 0.0;
        d.fraction = d.fraction_stated ? *fraction : 0.5;
        d.rd = rd_from(t, f::tank_liquid_rd, sea);
        d.depth_m = num(t, f::loll_transfer_depth);
        d.volume_m3 = num(t, f::loll_transfer_volume);
        d.weight_t = num(t, f::loll_item_weight);
        if (!d.weight_t) {
            d.weight_t = num(t, f::loll_item_signed_weight);
        }
        d.tcg_m = num(t, f::loll_item_tcg);
        d.to_side = side_sign(given::value_of(t, f::loll_transfer_to_side));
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

    fsm_stated_tm = num(stated, figures::free_surface_moment);
    fsc_stated_m = num(stated, figures::free_surface_correction);
}

void Question::read_lift()
{
    const Json& lift_value = given::value_of(stated, f::loll_lift);
    const Json& lifts = given::value_of(stated, f::loll_lifts);
    if (lift_value.is_object() && !lift_value.empty()) {
        lift = lift_value;
    } else if (lifts.is_array()) {
        for (const Json& element : lifts) {
            if (element.is_object()) {
                lift = element;
                break;
            }
        }
    }
    derrick_kg_m = top_then(stated, lift, {&f::derrick_head_kg, &f::loll_crane_head_kg}).first;
    lift_weight_t = num(stated, f::lift_weight);
    if (!lift_weight_t) {
        lift_weight_t = num(stated, f::list_grab_weight);
    }
    if (!lift_weight_t) {
        lift_weight_t = num(lift, f::loll_item_signed_weight);
    }
    if (!lift_weight_t) {
        lift_weight_t = num(lift, f::loll_item_weight);
    }

    // The side of the quay: the side a distance's name tells, else a side
    // word, else the sign of a signed TCG.
    std::optional<int> quay_word = given::stated_side(stated, f::quay_side);
    if (!quay_word) {
        quay_word = side_sign(given::value_of(lift, f::loll_item_side));
    }
    quay_side = quay_word;
    const auto [quay, quay_row] = top_then(
        stated, lift, {&f::quay_distance, &f::quay_distance_port, &f::quay_distance_stbd, &f::quay_tcg});
    quay_side_by_sign = !quay_word && quay && quay_row->side == given::Side::sign;
    const bool port_by_sign = quay_side_by_sign && *quay < 0.0;
    if (port_by_sign) {
        quay_side = PORT;
    }
    // A distance under a name that tells its side.
    if (quay_row == &f::quay_distance_port) {
        quay_side = PORT;
    } else if (quay_row == &f::quay_distance_stbd) {
        quay_side = STBD;
    }
    if (quay) {
        quay_m = std::fabs(*quay);
    }
    // The stow's lever is counted positive towards the quay's side when the
    // quay's side is a word or starboard; a port quay given by its sign turns
    // a signed stow with it.
    const auto [stow, stow_row] = top_then(stated, lift, {&f::loll_stow_distance, &f::loll_stow_tcg});
    stow_tcg_m = stow;
    if (stow && port_by_sign && stow_row->side == given::Side::sign) {
        stow_tcg_m = -*stow;
    }
    // The stow's Kg: the first of its names present, on the question then in
    // the lift, every name of both its rows looked up.
    for (const Json* source : {&stated, &lift}) {
        for (const FigureDef* row : {&f::loll_stow_kg, &f::loll_stow_kg_lifted}) {
            const auto kg = num(*source, *row);
            if (!stow_kg_m) {
                stow_kg_m = kg;
            }
        }
    }
    // With no quay the stow's distance is the outreach over the side; with
    // one, the stow is on board.
    // The stow is judged against the breadth the question states, else the
    // one printed in the book it names.
    if (quay_m) {
        std::optional<double> breadth = breadth_m;
        std::string book;
        if (!breadth && stow_tcg_m) {
            const given::ShipExtent extent = book_extent(stated);
            breadth = extent.breadth_m;
            book = extent.book;
        }
        refuse_stow_off_ship(stow_tcg_m, breadth,
                             "The stow (" + std::string(stow_row ? stow_row->main_name() : "stow_tcg_m") + ")", book);
    }

    // The number of lifts: stated, else `lifts` as a number or as the list of them.
    auto n = num(stated, f::loll_lift_count);
    if (!n) {
        if (given::is_number(lifts)) {
            n = given::number(lifts);
        } else if (lifts.is_array()) {
            double count = 0;
            for (const Json& element : lifts) {
                count += element.is_object() ? 1 : 0;
            }
            n = count;
        }
    }
    const double whole = n ? std::trunc(*n) : 0.0;
    lift_count = whole >= 1.0 ? static_cast<int>(std::min(whole, 1000.0)) : 1;

    operation = given::joined_text(stated, f::loll_operation);
    if (!lift.empty()) {
        operation = joined(operation, given::joined_text(stated, f::loll_discharge_order)) + " " +
                    given::joined_text(lift, f::loll_lift_operation);
    }
    discharging = is_discharge_text(operation);
    outboard_first = given::contains(operation, "outboard");
    lift_sides = given::truthy(given::value_of(stated, f::loll_lift_sides));
    crane_count = num(stated, f::loll_crane_count);
}

void Question::read_requirements()
{
    max_list_deg = num(stated, f::loll_max_list);
    const Json& angles = given::value_of(stated, f::loll_heel_angles);
    heel_deg = num(stated, f::loll_heel);
    if (angles.is_array()) {
        for (const Json& a : angles) {
            heel_angles_deg.push_back(number_element(a, "angles_deg"));
        }
    } else if (!list_initial_deg && heel_deg) {
        heel_angles_deg.push_back(*heel_deg);
    }
    const Json& heel_at = given::value_of(stated, f::loll_heel_at);
    at_deck_edge = heel_at.is_string() && given::contains(given::lower(heel_at.get<std::string>()), "deck");
    if (const Json& directed = given::value_of(stated, f::loll_use_wall_sided); directed.is_boolean()) {
        use_wall_sided = directed.get<bool>();
    }

    read_lift();

    const Json& parcel_list = given::value_of(stated, f::loll_parcels);
    if (parcel_list.is_array()) {
        for (const Json& p : parcel_list) {
            parcels_t.push_back(number_element(p, "parcels_t"));
        }
    }
    const Json& location_list = given::value_of(stated, f::loll_locations);
    if (location_list.is_array()) {
        for (const Json& l : location_list) {
            if (l.is_object()) {
                locations.push_back(l);
            }
        }
    }
    total_to_load_t = num(stated, f::loll_total_to_load);
    space_port_m = num(stated, f::loll_space_port);
    space_stbd_m = num(stated, f::loll_space_stbd);
    offset_each_m = num(stated, f::loll_offset_each);
    listing_moment_tm = given::sided(stated, f::loll_listing_moment, f::loll_initial_list_side);
    gg_h_m = num(stated, f::loll_gg_h);
    transfer_distance_m = num(stated, f::loll_transfer_distance);
    tank_centroid_m = num(stated, f::loll_tank_centroid);
}

}  // namespace stability::problems::loll
