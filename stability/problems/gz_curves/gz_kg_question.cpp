// The KG family's reading of the question: the water, the initial condition,
// the KM and its constancy, the required GM and the unknown weight, the
// water a deck cargo absorbs, and the weight lines with their free surface.

#include "stability/problems/gz_curves/gz_kg.h"

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/given_screens.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_curve.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace stability::problems::gz {
namespace {

constexpr std::string_view ABSORPTION_KEYS[] = {"water_absorption_fraction", "absorption_fraction", "absorption_frac",
                                                "water_absorption_frac", "water_absorption", "absorption"};
constexpr std::string_view ABSORPTION_PCT_KEYS[] = {"water_absorption_pct", "absorption_pct",
                                                    "water_absorption_percent"};
constexpr std::string_view REQUIRED_GM_KEYS[] = {"required_arrival_gm_m", "required_final_gm_m", "required_gm_m",
                                                 "gm_required_on_arrival_m", "gm_required_m", "min_gm_m",
                                                 "minimum_gm_m"};
constexpr std::string_view WEIGHT_KEYS[] = {"w_t", "weight_t", "mass_t"};
constexpr std::string_view LIQUID_RD_KEYS[] = {"liquid_rd", "contents_rd", "rd"};
constexpr std::string_view INERTIA_KEYS[] = {"fsm_inertia_m4", "tank_i_m4", "moment_of_inertia_m4",
                                             "tank_inertia_m4", "free_surface_moment_of_inertia_m4", "fsm_m4",
                                             "i_m4", "inertia_m4"};
constexpr std::string_view INERTIA_RD_KEYS[] = {"liquid_rd", "contents_rd", "rd", "tank_liquid_rd", "density"};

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

/// A non-empty text under the name, or nothing.
std::optional<std::string> text_under(const Json& entry, std::string_view name)
{
    const Json& v = given::value_of(entry, name);
    if (v.is_string() && !given::trimmed(v.get<std::string>()).empty()) {
        return v.get<std::string>();
    }
    return std::nullopt;
}

}  // namespace

KgSolver::KgSolver(const Json& given, std::string problem_, const TableStore* store_)
    : SolverBase(problem_),
      question(given.is_object() ? given : Json::object()),
      problem(std::move(problem_)),
      store(store_)
{
    if (const auto rd = num(question, {"water_rd", "rd"})) {
        water = Water(*rd);
    } else if (const auto named = water_from(given::value_of(question, "water"))) {
        water = *named;
    }
    displacement_initial_t = num(question, {"displacement_initial_t", "displacement_t", "displacement_departure_t",
                                            "initial_displacement_t", "displacement_underdeck_t"});
    draught_initial_m = num(question, {"tmd_m", "draught_m", "draught_initial_m"});
    kg_initial_m = num(question, {"kg_initial_m", "kg_m", "kg_departure_m", "initial_kg_m", "kg_solid_m"});
    fsm_initial_tm = num(question, {"fsm_tm", "fsm_departure_tm"}).value_or(0.0);

    const std::initializer_list<std::string_view> km_keys = {"km_m", "km_final_m", "km_arrival_m", "kmt_m"};
    km_stated_m = num(question, km_keys);
    km_key = first_key(question, km_keys).value_or("");
    for (const char* flag : {"km_constant", "assume_km_constant", "km_assumed_constant"}) {
        km_constant = km_constant || counts_as_true(given::value_of(question, flag));
    }
    km_constant = km_constant || given::contains(given::joined_text(question, {"km_assumption", "note_on_paper",
                                                                               "assumption", "note"}),
                                                 "constant");

    gm_required_m = num(question, REQUIRED_GM_KEYS);
    required_gm_key = first_key(question, REQUIRED_GM_KEYS).value_or("");
    cargo_kg_m = num(question, {"deck_cargo_kg_m", "timber_kg_m", "cargo_kg_m", "kg_of_cargo_m", "deck_cargo_vcg_m"});

    // A figure above 1.0 under a fraction's name is a percentage; a figure
    // under a percentage's name is read as one and never divided twice.
    std::optional<std::string> absorption_key = first_key(question, ABSORPTION_KEYS);
    if (const auto fraction = num(question, ABSORPTION_KEYS)) {
        absorption_fraction = *fraction > 1.0 ? *fraction / 100.0 : *fraction;
    } else if (const auto pct = num(question, ABSORPTION_PCT_KEYS)) {
        absorption_fraction = *pct / 100.0;
        absorption_key = first_key(question, ABSORPTION_PCT_KEYS);
    }
    if (absorption_fraction && !(*absorption_fraction >= 0.0 && *absorption_fraction < 1.0)) {
        throw ValueError("the water a cargo absorbs must be less than its own weight: state a fraction below 1.0 or a "
                         "percentage below 100, not " +
                         general(*num(question, {*absorption_key})) + " under " + *absorption_key);
    }

    read_items();
    if (const auto consumed = num(question, {"consumed_on_passage_t"})) {
        KgItem item;
        item.name = "consumed on passage";
        item.w_t = -std::fabs(*consumed);
        item.kg_m = num(question, {"consumed_kg_m"});
        item.fsm_tm = num(question, {"fsm_increase_tm"}).value_or(0.0);
        if (item.fsm_tm != 0.0) {
            item.note = "free surface created on passage";
        }
        item.on_passage = true;
        items.push_back(item);
    }
    fsm_arrival_stated_tm = num(question, {"fsm_on_arrival_tm", "fsm_arrival_tm"});
}

void KgSolver::read_items()
{
    const std::pair<const char*, int> lists[] = {
        {"weights", 0},      {"items", 0},    {"loaded", 1},        {"added", 1},        {"on_board", 1},
        {"consumption", -1}, {"consumed", -1}, {"fuel_consumed", -1}, {"discharged", -1},
    };
    for (const auto& [key, sign] : lists) {
        const Json& value = given::value_of(question, key);
        if (value.is_object()) {
            read_entry(value, key, sign);
        } else if (value.is_array()) {
            for (const Json& entry : value) {
                read_entry(entry, key, sign);
            }
        }
    }
}

void KgSolver::read_entry(const Json& entry, const std::string& list_key, int sign)
{
    if (!entry.is_object()) {
        return;
    }
    const auto weight = num(entry, WEIGHT_KEYS);
    if (!weight) {
        return;
    }
    KgItem item;
    item.w_t = sign == 0 ? *weight : sign * std::fabs(*weight);
    item.kg_m = num(entry, {"kg_m", "tank_kg_m", "vcg_m", "kg"});
    const auto [fsm, words] = fsm_of(entry, list_key);
    item.fsm_tm = fsm;
    item.note = words;
    item.name = text_under(entry, "name").value_or(text_under(entry, "tank").value_or(list_key));
    item.on_passage = list_key == "consumption" || list_key == "consumed" || list_key == "fuel_consumed";

    const auto capacity = num(entry, {"tank_capacity_m3", "capacity_m3"});
    const auto rd = num(entry, LIQUID_RD_KEYS);
    if (capacity && rd) {
        if (auto erratum = given::over_capacity_note(*capacity, *rd, item.w_t, true)) {
            item.note = item.note.empty() ? *erratum : item.note + "; " + *erratum;
        }
    }
    items.push_back(std::move(item));
}

std::pair<double, std::string> KgSolver::fsm_of(const Json& entry, const std::string& list_key)
{
    if (const auto stated = num(entry, {"fsm_tm", "free_surface_moment_tm"})) {
        return {*stated, "FSM " + fixed(*stated, 1) + " t m as stated"};
    }
    std::optional<double> inertia = num(entry, INERTIA_KEYS);
    const std::optional<double> liquid_rd = num(entry, INERTIA_RD_KEYS);
    const std::optional<std::string> tank_name = text_under(entry, "tank") ? text_under(entry, "tank")
                                                                            : text_under(entry, "name");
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
            if (row) {
                inertia = given::number(given::value_of(*row, "free_surface_moment_of_inertia_m4"));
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
    return {fsm, "FSM = i x RD of the liquid = " + general(*inertia) + " x " + fixed(rd, 3) + " = " + fixed(fsm, 1) +
                     " t m"};
}

const Ship* KgSolver::book()
{
    if (!ship && (displacement_initial_t || draught_initial_m)) {
        ship = infer_ship(question, displacement_initial_t, draught_initial_m, water, notes, store);
    }
    return ship ? &*ship : nullptr;
}

}  // namespace stability::problems::gz
