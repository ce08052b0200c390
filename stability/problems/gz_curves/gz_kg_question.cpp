// The KG family's reading of the question: the water, the initial condition,
// the KM and its constancy, the required GM and the unknown weight, the
// water a deck cargo absorbs, and the weight lines with their free surface.

#include "stability/problems/gz_curves/gz_kg.h"

#include "stability/errors.h"
#include "stability/figures/gz.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/given/screens.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_curve.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace stability::problems::gz {
namespace {

/// The book's tank rows that a loosely written tank name ("No 3 DB tank
/// (centre)") is taken to mean, tried in this order.
constexpr std::string_view LOOSE_TANK_ROWS[] = {"No. 2 D.B. tank centre", "No. 3 D.B. tank centre"};

/// True, a non-zero number, or a text that is not empty and not a no.
bool counts_as_true(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (given::is_number(value)) {
        return *given::number(value) != 0.0;
    }
    if (value.is_string()) {
        const std::string text = given::lower(given::trimmed(value.get<std::string>()));
        return !text.empty() && text != "false" && text != "no" && text != "n" && text != "0" && text != "off";
    }
    return false;
}

/// The letters and digits of a text, lower-cased.
std::string letters_and_digits(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

}  // namespace

// A weight loaded, discharged or used, for the moments about the keel: its
// size and its Kg; the weight used on passage, stated on its own, its Kg.
constexpr given::Need KG_ITEM_NEEDS[] = {{{&figures::gz_item_w, &figures::gz_item_weight}}, {{&figures::gz_item_kg}}};
constexpr given::Route KG_ITEM = {"the KG by moments", KG_ITEM_NEEDS};
constexpr given::Need CONSUMED_NEEDS[] = {{{&figures::gz_consumed_kg}}};
constexpr given::Route CONSUMED = {"the KG on arrival", CONSUMED_NEEDS};
// The weight used on passage itself, where its Kg or the free surface it
// leaves is stated.
constexpr given::Need CONSUMED_WEIGHT_NEEDS[] = {{{&figures::gz_consumed_on_passage}}};
// The weight x to load for a GM: the Kg it is loaded at and the GM it must
// give, each useless without the other.
constexpr given::Need UNKNOWN_WEIGHT_NEEDS[] = {{{&figures::gz_cargo_kg}}, {{&figures::gz_required_gm}}};
constexpr given::Route UNKNOWN_WEIGHT = {"the weight to load for a required GM", UNKNOWN_WEIGHT_NEEDS};

/// Whether the question states any name of the row.
bool states(const Json& question, const given::FigureDef& row) { return given::key_of(question, row).has_value(); }

KgSolver::KgSolver(const Json& given, std::string problem_, const TableStore* store_)
    : SolverBase(problem_),
      question(given.is_object() ? given : Json::object()),
      problem(std::move(problem_)),
      store(store_)
{
    if (const auto rd = num(question, figures::gz_water_rd)) {
        water = Water(*rd);
    } else if (const auto named = water_from(given::value_of(question, figures::gz_water_name))) {
        water = *named;
    }
    // A ship named that is no book: only the question's figures are used,
    // and a route that needs her book refuses where it reads it.
    if (auto note = unknown_ship_note(question, store)) {
        notes.push_back(*note);
    }
    displacement_initial_t = num(question, figures::gz_displacement);
    draught_initial_m = num(question, figures::gz_draught);
    kg_initial_m = num(question, figures::gz_kg_solid);
    if (!kg_initial_m) {
        kg_fluid_stated_m = num(question, figures::gz_kg_fluid);
    }
    // The question's own free surface: a moment (or an FSC on the initial
    // displacement) and a tank's inertia x its liquid's RD.
    const FreeSurface surface = free_surface_of(question, true, displacement_initial_t);
    fsm_initial_tm = surface.moment_tm.value_or(0.0);
    if (kg_initial_m && !surface.moment_tm && !surface.inertia_m4) {
        notes.push_back("No free surface moment is stated for her initial condition (fsm_tm); none is assumed.");
    }
    if (const auto tank = surface.tank_tm(water.rd())) {
        fsm_initial_tm += *tank;
        if (!surface.liquid_rd) {
            notes.push_back("No density for the liquid in the tank; the water the ship floats in (" +
                            fixed(water.rd(), 3) + ") is used for its free surface moment.");
        }
    }

    km_stated_m = num(question, figures::gz_km);
    km_key = first_key(question, figures::gz_km).value_or("");
    if (!km_stated_m) {
        // A KM stated as KB + BM is a stated KM.
        if (const StatedKm sum = stated_km(std::nullopt, num(question, figures::kb), num(question, figures::bm));
            sum.km_m) {
            km_stated_m = sum.km_m;
            km_key = "KB + BM";
        }
    }
    // Any of the KM's flags that reads as a yes holds it constant (a flag
    // may be a word or a number as well as true).
    for (const auto& [key, value] : question.items()) {
        if (figures::gz_km_constant.has_name(key)) {
            given::note_read(key);
            km_constant = km_constant || counts_as_true(value);
        }
    }
    km_constant = km_constant || given::contains(given::joined_text(question, figures::gz_km_note), "constant");

    gm_required_m = num(question, figures::gz_required_gm);
    required_gm_key = first_key(question, figures::gz_required_gm).value_or("");
    cargo_kg_m = num(question, figures::gz_cargo_kg);
    if (cargo_kg_m || gm_required_m) {
        given::require(question, UNKNOWN_WEIGHT);
    }

    // A figure above 1.0 under a fraction's name is a percentage; a figure
    // under a percentage's name is read as one and never divided twice.
    std::optional<std::string> absorption_key;
    std::optional<double> absorption_stated;
    for (const given::FigureDef* row : {&figures::gz_absorption_fraction, &figures::gz_absorption}) {
        if (!absorption_stated) {
            absorption_stated = num(question, *row);
            absorption_key = first_key(question, *row);
        }
    }
    if (absorption_stated) {
        absorption_fraction = *absorption_stated > 1.0 ? *absorption_stated / 100.0 : *absorption_stated;
    } else if (const auto pct = num(question, figures::gz_absorption_pct)) {
        absorption_stated = pct;
        absorption_fraction = *pct / 100.0;
        absorption_key = first_key(question, figures::gz_absorption_pct);
    }
    if (!absorption_stated && cargo_kg_m && (problem == "P-TIMBER" || problem == "P-KG-SOLVE-X")) {
        notes.push_back("The water the deck cargo absorbs on passage is not stated (water_absorption_pct); none is "
                        "assumed.");
    }
    if (absorption_fraction && !(*absorption_fraction >= 0.0 && *absorption_fraction < 1.0)) {
        throw ValueError("the water a cargo absorbs must be less than its own weight: state a fraction below 1.0 or a "
                         "percentage below 100, not " +
                         general(*absorption_stated) + " under " + *absorption_key);
    }

    read_items();
    const auto consumed = num(question, figures::gz_consumed_on_passage);
    if (!consumed && (states(question, figures::gz_consumed_kg) ||
                      num(question, figures::gz_fsm_increase).value_or(0.0) != 0.0)) {
        given::refuse_missing(CONSUMED_WEIGHT_NEEDS[0], CONSUMED);
    }
    if (consumed) {
        KgItem item;
        item.name = "consumed on passage";
        item.w_t = -std::fabs(*consumed);
        item.kg_m = num(question, figures::gz_consumed_kg);
        given::found(item.kg_m.has_value(), question, CONSUMED_NEEDS[0], CONSUMED);
        item.fsm_tm = num(question, figures::gz_fsm_increase).value_or(0.0);
        if (item.fsm_tm != 0.0) {
            item.note = "free surface created on passage";
        } else if (!states(question, figures::gz_fsm_increase)) {
            notes.push_back("No free surface created on passage is stated (fsm_increase_tm); none is assumed.");
        }
        item.on_passage = true;
        items.push_back(item);
    }
    fsm_arrival_stated_tm = num(question, figures::gz_fsm_arrival);
}

void KgSolver::read_items()
{
    const std::pair<const given::FigureDef*, int> lists[] = {
        {&figures::gz_weights_list, 0},   {&figures::gz_items_list, 0},          {&figures::gz_loaded_list, 1},
        {&figures::gz_added_list, 1},     {&figures::gz_on_board_list, 1},       {&figures::gz_consumption_list, -1},
        {&figures::gz_consumed_list, -1}, {&figures::gz_fuel_consumed_list, -1}, {&figures::gz_discharged_list, -1},
    };
    for (const auto& [list, sign] : lists) {
        const std::string key(list->main_name());
        const Json& value = given::value_of(question, *list);
        const std::size_t before = items.size();
        if (value.is_object()) {
            read_entry(value, key, sign, std::nullopt);
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                read_entry(value[i], key, sign, i);
            }
        }
        weight_lists.emplace_back(key, items.size() - before);
    }
}

void KgSolver::read_entry(const Json& entry, const std::string& list_key, int sign, std::optional<std::size_t> index)
{
    const auto weight = item_weight(entry, list_key);
    if (!weight) {
        return;
    }
    given::require(entry, KG_ITEM, list_key, index);
    KgItem item;
    item.w_t = sign == 0 ? *weight : sign * std::fabs(*weight);
    item.kg_m = num(entry, figures::gz_item_kg);
    const auto [fsm, words] = fsm_of(entry, list_key, item.w_t);
    item.fsm_tm = fsm;
    item.note = words;
    item.name = text_of_row(entry, figures::gz_item_name)
                    .value_or(text_of_row(entry, figures::gz_item_tank).value_or(list_key));
    item.on_passage = list_key == "consumption" || list_key == "consumed" || list_key == "fuel_consumed";
    // A liquid loaded or drawn, or a weight used on passage, leaves a free
    // surface unless it fills or empties its tank: none stated, none is taken.
    if (fsm == 0.0 && words.empty() && (item.on_passage || num(entry, figures::gz_item_liquid_rd))) {
        const std::string place = list_key + (index ? "[" + std::to_string(*index + 1) + "]" : std::string());
        notes.push_back(place + " (" + item.name + ") states no tank, free surface moment or inertia; no free "
                        "surface is assumed for it.");
    }

    const auto capacity = num(entry, figures::gz_item_capacity);
    const auto tank = text_of_row(entry, figures::gz_item_tank);
    if (capacity || tank) {
        const TankCapacity held = tank_capacity(tank ? book() : nullptr, tank, capacity,
                                                num(entry, figures::gz_item_liquid_rd), item.w_t, sign < 0);
        if (held.note) {
            item.note = item.note.empty() ? *held.note : item.note + "; " + *held.note;
        }
    }
    items.push_back(std::move(item));
}

std::pair<double, std::string> KgSolver::fsm_of(const Json& entry, const std::string& list_key, double w_t)
{
    const FreeSurface surface = free_surface_of(entry, false);
    if (surface.moment_tm) {
        return {*surface.moment_tm, "FSM " + fixed(*surface.moment_tm, 1) + " t m as stated"};
    }
    std::optional<double> inertia = surface.inertia_m4;
    const std::optional<double> liquid_rd = surface.liquid_rd;
    const std::optional<std::string> tank_name = text_of_row(entry, figures::gz_item_tank)
                                                     ? text_of_row(entry, figures::gz_item_tank)
                                                     : text_of_row(entry, figures::gz_item_name);
    if (!inertia && tank_name) {
        if (const Ship* sh = book()) {
            std::optional<Json> row = sh->tank(*tank_name);
            const std::string loose = letters_and_digits(*tank_name);
            for (std::string_view candidate : LOOSE_TANK_ROWS) {
                if (row) {
                    break;
                }
                if (loose.find(letters_and_digits(candidate)) != std::string::npos) {
                    row = sh->tank(candidate);
                }
            }
            if (row && row->is_object()) {
                // The book's own row, not the question's.
                if (const auto found = row->find("free_surface_moment_of_inertia_m4"); found != row->end()) {
                    inertia = given::number(*found);
                }
            }
            if (inertia) {
                // The tank's free surface is the tank's, counted once however
                // many rows fill or draw it; a row of nothing leaves it as the
                // other rows have it.
                if (w_t == 0.0) {
                    return {0.0, ""};
                }
                const auto name = row->find("tank");
                const std::string tank =
                    name != row->end() && name->is_string() ? name->get<std::string>() : *tank_name;
                for (const std::string& counted : tanks_with_surface) {
                    if (counted == tank) {
                        return {0.0, "free surface of " + tank + " counted with its first row"};
                    }
                }
                tanks_with_surface.push_back(tank);
            }
        }
    }
    if (!inertia) {
        return {0.0, ""};
    }
    double rd = 0.0;
    if (liquid_rd) {
        rd = *liquid_rd;
    } else {
        rd = water.rd();
        notes.push_back("No density for the liquid in " + tank_name.value_or(list_key) + "; the water the ship floats in (" +
                        fixed(rd, 3) +
                        ") is used for its free surface moment, which is wrong for fuel oil - state the oil's RD.");
    }
    const double fsm = fsm_from_inertia(*inertia, rd);
    // Rounded half up as the reader rounds the product (707 x 0.950 is 671.65: 671.7).
    return {fsm, "FSM = i x RD of the liquid = " + general(*inertia) + " x " + fixed(rd, 3) + " = " +
                     fixed(round_half_up(fsm, 1), 1) + " t m"};
}

const Ship* KgSolver::book()
{
    if (!ship && (displacement_initial_t || draught_initial_m)) {
        ship = infer_ship(question, displacement_initial_t, draught_initial_m, water, notes, store);
        // Her book is entered in the water she floats in: salt where none is said.
        if (ship && !num(question, figures::gz_water_rd) && !water_from(given::value_of(question, figures::gz_water_name))) {
            notes.push_back("Water RD not stated: " + fixed(water.rd(), 3) + " (salt water) assumed.");
        }
    }
    return ship ? &*ship : nullptr;
}

}  // namespace stability::problems::gz
