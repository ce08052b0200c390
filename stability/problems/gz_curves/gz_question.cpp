#include "stability/problems/gz_curves/gz_question.h"

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::gz {
namespace {

constexpr double SAME_ANGLE = 1e-9;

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
    for (const auto& [angle_text, value] : mapping.items()) {
        const auto angle = to_number(Json(angle_text));
        const auto figure = to_number(value);
        if (!angle || !figure) {
            throw ValueError("P-GZ-CRIT: the stated GZ ordinates must be numbers; " + key + " gives '" + angle_text +
                             "': " + quoted(value));
        }
        pairs.emplace_back(*angle, *figure);
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Pairs out;
    for (const auto& p : pairs) {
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
    if (const auto d = num(given, {"radians_per_degree_divisor"}); d && *d != 0.0) {
        divisor = *d;
    }
    interval_deg = num(given, {"common_interval_deg", "interval_deg"});
    if (const Json& r = given::value_of(given, "rule"); r.is_string()) {
        rule = r.get<std::string>();
    }

    if (const auto rd = num(given, {"water_rd", "rd", "density"})) {
        water = Water(*rd);
    } else if (const auto named = water_from(given::value_of(given, "water"))) {
        water = *named;
    } else {
        water = Water(SALT_WATER_RD);
        notes.push_back("No water density stated; salt water (RD 1.025) assumed.");
    }

    static constexpr std::string_view DISPLACEMENT_KEYS[] = {
        "displacement_t",           "displacement_sailing_t", "displacement_expected_t", "displacement_initial_t",
        "displacement_departure_t", "displacement_final_t",   "displacement_arrival_t"};
    displacement_t = num(given, DISPLACEMENT_KEYS);
    displacement_key = first_key(given, DISPLACEMENT_KEYS);
    draught_m = num(given, {"draught_m", "tmd_m", "draught_even_keel_m"});

    static constexpr std::string_view KG_KEYS[] = {"kg_fluid_m",    "fluid_kg_m",     "kg_effective_m",
                                                   "kg_m",          "kg_sailing_m",   "kg_expected_m",
                                                   "kg_departure_m", "kg_initial_m", "kg_solid_m"};
    kg_m = num(given, KG_KEYS);
    kg_key = first_key(given, KG_KEYS);
    kg_fluid = kg_key && (*kg_key == "kg_fluid_m" || *kg_key == "fluid_kg_m" || *kg_key == "kg_effective_m");

    fsm_tm = num(given, {"fsm_tm", "fsm_total_tm"}).value_or(0.0);
    inertia_m4 = num(given, {"fsm_inertia_m4", "fsm_m4", "free_surface_moment_of_inertia_m4"});
    if (inertia_m4) {
        liquid_rd = num(given, {"ballast_rd", "liquid_rd", "tank_liquid_rd", "contents_rd"});
        if (!liquid_rd) {
            liquid_rd = water.rd();
            notes.push_back("No density for the liquid in the tank; the water the ship floats in is used for the free "
                            "surface moment.");
        }
        inertia_fsm_tm = fsm_from_inertia(*inertia_m4, *liquid_rd);
        fsm_tm += *inertia_fsm_tm;
    }

    // Weights: consumption is discharged, additions loaded, the plain lists
    // keep the sign stated.
    struct ListKind {
        std::string_view key;
        int sign;  // -1 discharge, +1 load, 0 as stated
    };
    for (const ListKind kind : {ListKind{"consumed", -1}, ListKind{"consumption", -1}, ListKind{"added", 1},
                                ListKind{"loaded", 1}, ListKind{"weights", 0}, ListKind{"items", 0}}) {
        const Json& value = given::value_of(given, kind.key);
        Json list = value.is_object() ? Json::array({value}) : value;
        if (!list.is_array()) {
            continue;
        }
        for (const Json& entry : list) {
            if (!entry.is_object()) {
                continue;
            }
            const auto w = num(entry, {"w_t", "weight_t", "mass_t"});
            if (!w) {
                continue;
            }
            GZWeight item;
            const Json& name = given::value_of(entry, "name");
            item.name = name.is_string() ? name.get<std::string>() : std::string(kind.key);
            item.w_t = kind.sign == 0 ? *w : kind.sign * std::fabs(*w);
            item.kg_m = num(entry, {"kg_m", "vcg_m"});
            weights.push_back(std::move(item));
        }
    }

    km_m = num(given, {"km_m", "kmt_m"});
    flooding_deg = num(given, {"angle_of_flooding_deg", "flooding_angle_deg", "angle_of_downflooding_deg"});
    if (flooding_deg && !(*flooding_deg > 0.0)) {
        throw ValueError("P-GZ-CRIT: the angle of flooding must be above zero, not " + general(*flooding_deg) +
                         " degrees");
    }
    deck_edge_deg = num(given, {"angle_deck_edge_immersion_deg", "deck_edge_immersion_deg"});
    static constexpr std::string_view GZ10_KEYS[] = {"gz_10_m",          "gz_10_from_curve_m",
                                                     "gz_at_10_deg_from_curve_m", "gz_at_10_deg_read_from_curve_m",
                                                     "gz_10deg_m",       "gz_at_10_m"};
    gz_10_m = num(given, GZ10_KEYS);
    gz_10_key = first_key(given, GZ10_KEYS);
    min_gm_m = num(given, {"min_gm_m", "minimum_gm_m", "required_gm_m"});
    criteria_text = texts(given, {"criteria", "regulations", "instrument"});
    if (const Json& m = given::value_of(given, "maximum_from"); m.is_string()) {
        maximum_from = m.get<std::string>();
    }
    if (const Json& s = given::value_of(given, "gz_at_10_source"); s.is_string()) {
        gz_10_source = s.get<std::string>();
    }
    gm_stated_m = num(given, {"gm_m", "gm_fluid_m"});

    if (const Json& gz = given::value_of(given, "gz_m"); gz.is_object()) {
        gz_table = numeric_mapping(gz, "gz_m");
    } else if (gz.is_array()) {
        gz_list = numeric_list(gz, "gz_m", "GZ ordinates");
    }
    for (std::string_view key : {"heel_deg", "angles_deg", "kn_table_angles_deg"}) {
        if (const Json& list = given::value_of(given, key); list.is_array()) {
            angles = numeric_list(list, std::string(key), "angles");
            break;
        }
    }
    if (const Json& ords = given::value_of(given, "gz_ordinates_m"); ords.is_object()) {
        ordinates = numeric_mapping(ords, "gz_ordinates_m");
    }
    kn = kn_from_given(given);
}

}  // namespace stability::problems::gz
