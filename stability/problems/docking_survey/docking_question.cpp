#include "stability/problems/docking_survey/docking_question.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

namespace stability::problems::docking {

// ---------------------------------------------------------------------------
// Condition

std::optional<double> Condition::fsc() const
{
    if (fsm_tm == 0.0) {
        return 0.0;
    }
    if (displacement_t && *displacement_t != 0.0) {
        return fsm_tm / *displacement_t;
    }
    return std::nullopt;
}

std::optional<double> Condition::kg_eff() const
{
    std::optional<double> correction = fsc();
    if (!kg_m || !correction) {
        return std::nullopt;
    }
    return *kg_m + *correction;
}

namespace {

std::optional<double> exact_column(const Lookup& lookup, std::string_view column)
{
    try {
        return lookup.contains(column) ? lookup.get(column, true) : std::nullopt;
    } catch (const ColumnNotFoundError&) {
        // The book does not print the column.
        return std::nullopt;
    }
}

} // namespace

Condition& Condition::fill(const Hydrostatics& h)
{
    hydro = h;
    water = h.water;
    tmd_m = h.tmd_m;
    displacement_t = h.displacement_t;
    displacement_sw_t = h.displacement_sw_t;
    volume_m3 = h.volume_m3;
    mctc_tm_per_cm = h.mctc_tm_per_cm;
    lcf_foap_m = h.lcf_foap_m;
    lcb_foap_m = h.lcb_foap_m;
    km_m = h.km_m;
    tpc_t_per_cm = h.tpc_t_per_cm;
    displacement_fw_t = exact_column(h.lookup, "displacement_fw_t");
    mctc_sw_tm_per_cm = exact_column(h.lookup, "mctc_sw_tm_per_cm");
    mctc_fw_tm_per_cm = exact_column(h.lookup, "mctc_fw_tm_per_cm");
    km_printed_m.reset();
    km_source.clear();
    if (km_m) {
        try {
            km_printed_m = h.lookup.get("km_m");
        } catch (const ColumnNotFoundError&) {
            km_printed_m = km_m;
        }
        if (!km_printed_m) {
            km_printed_m = km_m;
        }
        km_source = h.lookup.table + " at " + fmt(tmd_m) + " m: " + fixed(*km_m, 4);
        km_source += std::abs(*km_printed_m - *km_m) > 1e-9
                         ? ", read to the table's decimals as " + fixed(*km_printed_m, 3)
                         : " (a printed row)";
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Reading the question

namespace {

/// Lower-case words split at anything but a letter, a digit or a full stop.
std::vector<std::string> tokens(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.') {
            word += char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

/// +1 for a word naming the fore end, -1 for the after end, 0 otherwise.
int end_of(const std::string& word)
{
    static const std::vector<std::string> fore = {"fore", "forward", "fwd", "fp", "f.p.", "forepeak", "bow"};
    static const std::vector<std::string> aft = {"aft", "after", "ap", "a.p.", "afterpeak", "aftpeak", "stern"};
    if (std::find(fore.begin(), fore.end(), word) != fore.end()) {
        return 1;
    }
    if (std::find(aft.begin(), aft.end(), word) != aft.end()) {
        return -1;
    }
    return 0;
}

/// The first end named after the token `marker`, or 0.
int end_after(const std::vector<std::string>& ws, const std::string& marker)
{
    auto it = std::find(ws.begin(), ws.end(), marker);
    for (; it != ws.end(); ++it) {
        if (int e = end_of(*it)) {
            return e;
        }
    }
    return 0;
}

std::optional<std::string> text_under(const Json& given, std::string_view name)
{
    const Json& value = given::value_of(given, name);
    if (value.is_null()) {
        return std::nullopt;
    }
    return text_form(value);
}

/// The KM rule a text directs: "constant", "refined", or empty.
std::string rule_from_text(const std::string& text)
{
    static const std::regex negated(R"((\bnot\b|\bnever\b|n't)[^.;,]*constant)");
    std::string t = lower(text);
    bool constant = t.find("constant") != std::string::npos;
    // "do not assume KM constant" directs the opposite of what the bare word says.
    if (constant && !std::regex_search(t, negated)) {
        return "constant";
    }
    if (constant) {
        return "refined";
    }
    for (const char* word : {"refin", "re-read", "re-enter", "reread", "minus p", "less p"}) {
        if (t.find(word) != std::string::npos) {
            return "refined";
        }
    }
    return {};
}

/// One cargo-operation weight from a mapping.
DockWeight read_weight(const Json& item, const std::string& default_name)
{
    DockWeight w;
    const Json& name = given::value_of(item, "name");
    w.name = name.is_null() ? default_name : text_form(name);
    std::optional<double> weight = num(item, {"w_t", "weight_t", "mass_t"});
    if (!weight) {
        throw ValueError("weight '" + w.name + "' has no w_t");
    }
    w.w_t = *weight;
    if (lower(trimmed(w.name)).rfind("discharge", 0) == 0 && w.w_t > 0) {
        w.w_t = -w.w_t;
    }
    w.lcg_foap_m = num(item, {"lcg_foap_m", "lcg_m", "lcg_from_ap_m"});
    w.kg_m = num(item, {"kg_m", "vcg_m"});
    w.fsm_tm = num(item, {"fsm_tm"}).value_or(0.0);
    return w;
}

std::string blanks_for_underscores(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

} // namespace

bool transfer_leaves_after_peak(const std::string& words)
{
    std::vector<std::string> ws = tokens(words);
    if (int source = end_after(ws, "from")) {
        return source < 0;
    }
    for (const char* to : {"to", "into"}) {
        if (std::find(ws.begin(), ws.end(), to) != ws.end()) {
            if (int destination = end_after(ws, to)) {
                return destination > 0;
            }
        }
    }
    std::vector<int> ends;
    for (const auto& w : ws) {
        if (int e = end_of(w)) {
            ends.push_back(e);
        }
    }
    if (ends.size() == 1) {
        // A single word is the way the ballast goes: "forward" leaves the after peak.
        return ends.front() > 0;
    }
    return ends.empty() || ends.front() < 0;
}

DockQuestion::DockQuestion(const Json& given_, std::string problem_id_)
    : given(given_.is_object() ? given_ : Json::object()), problem_id(std::move(problem_id_))
{
    read_identity();
    read_water();
    read_draughts();
    read_trim();
    read_hydrostatics();
    read_stability();
    read_km_rule();
    read_weights();
    read_ballast();
    read_pre_transfer();
    read_tanks();
}

void DockQuestion::read_identity()
{
    ship_key = infer_ship_key(given);
    ship_stated = truthy(given::value_of(given, "ship")) || truthy(given::value_of(given, "book"));
    lbp_m = num(given, {"lbp_m", "lbp"});
    if (lbp_m && !(*lbp_m > 0.0)) {
        throw ValueError("the LBP must be greater than zero");
    }
}

void DockQuestion::read_water()
{
    if (auto rd = num(given, {"water_rd", "dock_water_rd", "rd", "density", "water_density"})) {
        water = Water(*rd);
        return;
    }
    for (const char* name : {"water", "water_description", "dock_water"}) {
        if (auto w = water_from(given::value_of(given, name))) {
            water = *w;
            return;
        }
    }
    water = Water(SALT_WATER_RD);
    notes.push_back("No water density stated; salt water (RD 1.025) assumed.");
}

void DockQuestion::read_draughts()
{
    draught_forward_m = num(given, {"draught_fwd_m", "draught_forward_m"});
    draught_aft_m = num(given, {"draught_aft_m"});
    draught_even_keel_m = num(given, {"draught_even_keel_m", "even_keel_draught_m", "initial_draught_even_keel_m",
                                      "draught_m", "tmd_m", "true_mean_draught_m"});
    displacement_t = num(given, {"displacement_t", "displacement_initial_t", "initial_displacement_t",
                                 "displacement_on_entry_t", "displacement_dw_t", "displacement_dock_water_t"});
}

void DockQuestion::read_trim()
{
    if (auto t = num(given, {"trim_by_stern_m"})) {
        trim_given_m = *t;
        trim_given_label = "trim by the stern";
    }
    if (auto t = num(given, {"trim_by_head_m"})) {
        trim_given_m = -*t;
        trim_given_label = "trim by the head";
    }
    if (trim_given_m) {
        return;
    }
    static const std::vector<std::pair<const char*, const char*>> metres = {
        {"trim_m", "trim_direction"},
        {"trim_initial_m", "trim_initial_direction"},
        {"initial_trim_m", "initial_trim_direction"},
        {"trim_on_entry_m", "trim_on_entry_direction"},
        {"trim_after_transfer_m", "trim_after_transfer_direction"},
        {"present_trim_m", "present_trim_direction"},
    };
    for (const auto& [name, direction] : metres) {
        if (auto t = num(given, {name})) {
            trim_given_m = std::abs(*t) * stern_sign(given::value_of(given, direction));
            std::string label(name);
            trim_given_label = blanks_for_underscores(label.substr(0, label.size() - 2));
            return;
        }
    }
    static const std::vector<std::pair<const char*, const char*>> centimetres = {
        {"trim_cm", "trim_direction"},
        {"trim_initial_cm", "trim_initial_direction"},
        {"initial_trim_cm", "initial_trim_direction"},
        {"trim_on_entry_cm", "trim_on_entry_direction"},
    };
    for (const auto& [name, direction] : centimetres) {
        if (auto t = num(given, {name})) {
            trim_given_m = *t / 100.0 * stern_sign(given::value_of(given, direction));
            std::string label(name);
            trim_given_label = blanks_for_underscores(label.substr(0, label.size() - 3));
            return;
        }
    }
}

void DockQuestion::read_hydrostatics()
{
    km_m = num(given, {"km_m", "km_initial_m", "kmt_m", "kmt_initial_m", "km_at_initial_displacement_m",
                       "km_free_floating_m", "kmt_free_floating_m", "km_on_entry_m"});
    km_at_ci_m = num(given,
                     {"km_at_critical_instant_m", "km_at_ci_m", "km_refined_m", "kmt_refined_m", "km_at_critical_m"});
    mctc_tm_per_cm = num(given, {"mctc_tm_per_cm", "mctc_dock_tm_per_cm", "mctc_dw_tm_per_cm", "mctc_sw_tm_per_cm",
                                 "mctc_fw_tm_per_cm"});
    lcf_foap_m = num(given, {"lcf_foap_m", "lcf_m", "lcf_from_ap_m"});
    tpc_t_per_cm = num(given, {"tpc_t_per_cm", "tpc_sw_t_per_cm", "tpc_dw_t_per_cm"});
}

void DockQuestion::read_stability()
{
    if ((kg_m = num(given, {"kg_fluid_m", "kg_effective_m"}))) {
        kg_is_fluid = true;
    } else {
        kg_m = num(given, {"kg_m", "kg_initial_m", "initial_kg_m", "kg_on_entry_m", "kg_solid_m"});
    }
    fsm_extra_tm = num(given, {"fsm_tm", "fsm_total_tm", "free_surface_moment_tm"}).value_or(0.0);
    gm_required_m = num(given, GM_REQUIRED_KEYS);
    gm_initial_m = num(given, {"gm_initial_m", "initial_gm_m", "gm_free_floating_m", "gm_as_floating_m", "gm_fluid_m",
                               "gm_effective_m"});
    if (auto gm = num(given, {"gm_m"})) {
        if (kg_m && !gm_required_m) {
            gm_required_m = gm;
            notes.push_back("With the KG stated, the GM in the question is read as the GM required at the "
                            "critical instant.");
        } else if (!gm_initial_m) {
            gm_initial_m = gm;
        }
    }
    if (!kg_m && gm_initial_m && km_m) {
        kg_m = *km_m - *gm_initial_m;
        notes.push_back("KG = KM - GM = " + fixed(*km_m) + " - " + fixed(*gm_initial_m) + " = " + fixed(*kg_m) + " m.");
    }
    required_trim_m = num(given, {"required_trim_m", "required_final_trim_m", "target_trim_m", "trim_required_m"});
    if (!required_trim_m) {
        if (auto cm = num(given, {"required_trim_cm"})) {
            required_trim_m = *cm / 100.0;
        }
    }
    p_first_pass_t = num(given, {"p_first_pass_t"});
    heel_deg = num(given, {"heel_for_moment_deg", "heel_deg", "angle_of_heel_deg"});
}

void DockQuestion::read_km_rule()
{
    for (std::string_view name : RULE_TEXT_KEYS) {
        const Json& value = given::value_of(given, name);
        if (!value.is_string()) {
            continue;
        }
        std::string rule = rule_from_text(value.get<std::string>());
        if (!rule.empty()) {
            km_rule = rule;
            km_rule_source = std::string(name) + ": " + value.get<std::string>();
            return;
        }
    }
    for (std::string_view name : RULE_BOOL_KEYS) {
        const Json& value = given::value_of(given, name);
        if (value.is_boolean()) {
            km_rule = value.get<bool>() ? "constant" : "refined";
            km_rule_source = std::string(name) + ": " + text_form(value);
            return;
        }
    }
}

void DockQuestion::read_weights()
{
    for (const char* list : {"weights", "cargo_operations", "cargo_ops", "items", "loaded_in_dock_items"}) {
        const Json& items = given::value_of(given, list);
        if (!items.is_array()) {
            continue;
        }
        for (const Json& item : items) {
            if (item.is_object()) {
                weights.push_back(read_weight(item, list));
            }
        }
    }
    static const std::vector<std::pair<const char*, int>> singles = {
        {"discharged_in_dock", -1}, {"loaded_in_dock", 1}, {"discharge", -1}, {"load", 1}};
    for (const auto& [key, sign] : singles) {
        const Json& item = given::value_of(given, key);
        if (item.is_object()) {
            DockWeight w = read_weight(item, blanks_for_underscores(key));
            w.w_t = std::abs(w.w_t) * sign;
            weights.push_back(w);
        }
    }
}

void DockQuestion::read_ballast()
{
    const Json& b = given::value_of(given, "ballast");
    if (!b.is_object()) {
        return;
    }
    std::optional<double> w = num(b, {"w_t", "weight_t", "mass_t"});
    std::string note;
    if (!w) {
        std::optional<double> capacity = num(b, {"capacity_m3", "volume_m3"});
        if (!capacity) {
            return;
        }
        std::optional<double> rd = num(b, {"rd", "liquid_rd", "ballast_rd"});
        if (!rd) {
            rd = num(given, {"ballast_rd"});
        }
        if (!rd) {
            const Json& filled = b.contains("filled") ? b["filled"] : given::value_of(b, "contents");
            std::string text = filled.is_null() ? std::string() : lower(text_form(filled));
            bool sea = text.find("salt") != std::string::npos || text.find("sea") != std::string::npos;
            rd = sea ? SALT_WATER_RD : water.rd();
        }
        w = *capacity * *rd;
        note = general(*capacity) + " m3 x RD " + fixed(*rd) + " = " + fixed(*w, 2) +
               " t (the tank is pressed full, no free surface)";
    }
    DockWeight record;
    const Json& tank = given::value_of(b, "tank");
    const Json& name = given::value_of(b, "name");
    record.name = !tank.is_null() ? text_form(tank) : !name.is_null() ? text_form(name) : "ballast";
    record.w_t = *w;
    record.lcg_foap_m = num(b, {"lcg_m", "lcg_foap_m"});
    record.kg_m = num(b, {"kg_m"});
    record.note = note;
    weights.push_back(record);
    ballast_t = w;
}

void DockQuestion::read_pre_transfer()
{
    std::optional<double> w = num(given, {"ballast_transferred_t", "ballast_transfer_before_docking_t"});
    std::optional<double> kg_ap = num(given, {"aft_peak_kg_m", "after_peak_kg_m"});
    std::optional<double> kg_fp = num(given, {"fore_peak_kg_m"});
    if (!w || !kg_ap || !kg_fp) {
        return;
    }
    PreTransfer t;
    t.weight_t = *w;
    bool from_aft = transfer_leaves_after_peak(text_under(given, "transfer_direction").value_or("aft to fore"));
    t.from = from_aft ? "after peak" : "fore peak";
    t.to = from_aft ? "fore peak" : "after peak";
    t.kg_from_m = from_aft ? *kg_ap : *kg_fp;
    t.kg_to_m = from_aft ? *kg_fp : *kg_ap;
    t.inertia_ap_m4 = num(given, {"aft_peak_inertia_m4", "after_peak_inertia_m4"});
    t.inertia_fp_m4 = num(given, {"fore_peak_inertia_m4"});
    const Json& slack = given::value_of(given, "both_peaks_slack_after_transfer");
    t.both_slack = !(slack.is_boolean() && !slack.get<bool>());
    std::optional<double> rd = num(given, {"ballast_rd", "liquid_rd"});
    t.rd = rd && *rd != 0.0 ? *rd : water.rd();
    pre_transfer = t;
}

void DockQuestion::read_tanks()
{
    const Json& transfer = given::value_of(given, "transfer");
    if (transfer.is_object()) {
        tanks_from_mapping(transfer);
    } else if (!tanks_from_lists()) {
        tanks_from_names();
    }
    if (!tank_distance_m) {
        tank_distance_m = num(given, {"transfer_distance_m", "distance_between_tanks_m", "separation_m"});
    }
}

void DockQuestion::tanks_from_mapping(const Json& transfer)
{
    tanks.push_back(
        {text_under(transfer, "from").value_or("after peak"),
         num(transfer, {"from_lcg_m", "from_lcg_foap_m", "lcg_from_m", "lcg_after_peak_m", "lcg_aft_peak_m"})});
    tanks.push_back({text_under(transfer, "to").value_or("fore peak"),
                     num(transfer, {"to_lcg_m", "to_lcg_foap_m", "lcg_to_m", "lcg_fore_peak_m"})});
    tank_distance_m = num(transfer, {"distance_m", "lever_m", "separation_m"});
}

bool DockQuestion::tanks_from_lists()
{
    for (const char* list : {"transfer_between", "transfer_tanks", "tanks"}) {
        const Json& items = given::value_of(given, list);
        if (!items.is_array() || items.size() < 2) {
            continue;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            const Json& item = items[i];
            if (!item.is_object()) {
                continue;
            }
            std::optional<std::string> name = text_under(item, "name");
            if (!name) {
                name = text_under(item, "tank");
            }
            tanks.push_back({name.value_or(list), num(item, {"lcg_m", "lcg_foap_m"})});
        }
        if (!tanks.empty()) {
            return true;
        }
    }
    return false;
}

void DockQuestion::tanks_from_names()
{
    if (auto from = num(given, {"from_tank_lcg_foap_m", "from_tank_lcg_m"})) {
        tanks.push_back({text_under(given, "from_tank").value_or("after peak"), from});
        tanks.push_back(
            {text_under(given, "to_tank").value_or("fore peak"), num(given, {"to_tank_lcg_foap_m", "to_tank_lcg_m"})});
    } else if (auto aft = num(given, {"aft_peak_lcg_foap_m", "after_peak_lcg_foap_m"})) {
        tanks.push_back({"After Peak", aft});
        tanks.push_back({"Fore Peak", num(given, {"fore_peak_lcg_foap_m"})});
    }
}

Mode DockQuestion::mode() const
{
    if (problem_id == MAXTRIM_ID || gm_required_m) {
        return Mode::max_trim;
    }
    if (required_trim_m && !kg_m) {
        return Mode::transfer;
    }
    return Mode::gm_at_ci;
}

} // namespace stability::problems::docking
