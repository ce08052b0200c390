// The ship model's weights: the weight table and its totals (Weight,
// Moments) and the loading condition they make with a reading of the
// hydrostatic table. The water, the book of tables and its readings are in
// ship.cpp.

#include "stability/ship/ship.h"

#include <algorithm>

namespace stability {
namespace {

Json opt_json(std::optional<double> value)
{
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// Weights

std::optional<double> Weight::lever() const
{
    if (lcg_foap_m) {
        return lcg_foap_m;
    }
    if (longitudinal_moment_tm && w_t != 0.0) {
        return *longitudinal_moment_tm / w_t;
    }
    return std::nullopt;
}

std::optional<double> Weight::kg() const
{
    if (kg_m) {
        return kg_m;
    }
    if (vertical_moment_tm && w_t != 0.0) {
        return *vertical_moment_tm / w_t;
    }
    return std::nullopt;
}

std::optional<double> Weight::long_moment_tm() const
{
    if (auto l = lever()) {
        return w_t * *l;
    }
    return longitudinal_moment_tm;
}

std::optional<double> Weight::vert_moment_tm() const
{
    if (auto k = kg()) {
        return w_t * *k;
    }
    return vertical_moment_tm;
}

Json Weight::row() const
{
    Json out = Json::object();
    out["name"] = name;
    out["group"] = group;
    out["w_t"] = w_t;
    out["lcg_foap_m"] = opt_json(lever());
    out["longitudinal_moment_tm"] = opt_json(long_moment_tm());
    out["kg_m"] = opt_json(kg());
    out["vertical_moment_tm"] = opt_json(vert_moment_tm());
    out["fsm_tm"] = fsm_tm;
    out["capacity_m3"] = opt_json(capacity_m3);
    out["sf_m3_per_t"] = opt_json(sf_m3_per_t);
    out["w_unrounded_t"] = opt_json(w_unrounded_t);
    out["note"] = note;
    return out;
}

Moments& Moments::add(Weight weight)
{
    items.push_back(std::move(weight));
    return *this;
}

double Moments::weight_t() const
{
    double total = 0.0;
    for (const Weight& w : items) {
        total += w.w_t;
    }
    return total;
}

bool Moments::lcg_known() const
{
    return !items.empty() && std::all_of(items.begin(), items.end(), [](const Weight& w) { return w.has_lever(); });
}

bool Moments::kg_known() const
{
    return !items.empty() && std::all_of(items.begin(), items.end(), [](const Weight& w) { return w.has_kg(); });
}

std::optional<double> Moments::longitudinal_moment_tm() const
{
    if (!lcg_known()) {
        return std::nullopt;
    }
    double total = 0.0;
    for (const Weight& w : items) {
        total += w.long_moment_tm().value_or(0.0);
    }
    return total;
}

std::optional<double> Moments::vertical_moment_tm() const
{
    if (!kg_known()) {
        return std::nullopt;
    }
    double total = 0.0;
    for (const Weight& w : items) {
        total += w.vert_moment_tm().value_or(0.0);
    }
    return total;
}

double Moments::fsm_tm() const
{
    double total = extra_fsm_tm;
    for (const Weight& w : items) {
        total += w.fsm_tm;
    }
    return total;
}

std::optional<double> Moments::lcg_foap_m() const
{
    const auto moment = longitudinal_moment_tm();
    const double total = weight_t();
    if (!moment || total == 0.0) {
        return std::nullopt;
    }
    return *moment / total;
}

std::optional<double> Moments::kg_solid_m() const
{
    const auto moment = vertical_moment_tm();
    const double total = weight_t();
    if (!moment || total == 0.0) {
        return std::nullopt;
    }
    return *moment / total;
}

std::optional<double> Moments::fsc_m() const
{
    const double total = weight_t();
    if (total == 0.0) {
        return std::nullopt;
    }
    return fsm_tm() / total;
}

std::optional<double> Moments::kg_effective_m() const
{
    const auto solid = kg_solid_m();
    const auto fsc = fsc_m();
    if (!solid || !fsc) {
        return std::nullopt;
    }
    return *solid + *fsc;
}

Json Moments::subtotals_by_group() const
{
    std::vector<std::string> groups;
    for (const Weight& w : items) {
        if (std::find(groups.begin(), groups.end(), w.group) == groups.end()) {
            groups.push_back(w.group);
        }
    }
    Json out = Json::array();
    double running = 0.0;
    double running_moment = 0.0;
    bool moment_known = true;
    for (const std::string& group : groups) {
        double own = 0.0;
        for (const Weight& w : items) {
            if (w.group != group) {
                continue;
            }
            own += w.w_t;
            if (moment_known && w.has_lever()) {
                running_moment += w.long_moment_tm().value_or(0.0);
            } else {
                moment_known = false;
            }
        }
        running += own;
        Json lcg = nullptr;
        if (moment_known && running != 0.0) {
            lcg = running_moment / running;
        }
        out.push_back(Json{{"group", group}, {"weight_t", own}, {"displacement_t", running}, {"lcg_foap_m", lcg}});
    }
    return out;
}

Json Moments::rows() const
{
    Json out = Json::array();
    for (const Weight& w : items) {
        out.push_back(w.row());
    }
    return out;
}

Json Moments::totals() const
{
    Json out = Json::object();
    out["weight_t"] = weight_t();
    out["longitudinal_moment_tm"] = opt_json(longitudinal_moment_tm());
    out["vertical_moment_tm"] = opt_json(vertical_moment_tm());
    out["fsm_tm"] = fsm_tm();
    out["lcg_foap_m"] = opt_json(lcg_foap_m());
    out["kg_solid_m"] = opt_json(kg_solid_m());
    out["fsc_m"] = opt_json(fsc_m());
    out["kg_effective_m"] = opt_json(kg_effective_m());
    return out;
}

// ---------------------------------------------------------------------------
// Loading condition

std::optional<double> LoadingCondition::fsc_m() const
{
    if (displacement_t == 0.0) {
        return std::nullopt;
    }
    return fsm_tm / displacement_t;
}

std::optional<double> LoadingCondition::kg_effective_m() const
{
    const auto fsc = fsc_m();
    if (!kg_solid_m || !fsc) {
        return std::nullopt;
    }
    return *kg_solid_m + *fsc;
}

std::optional<double> LoadingCondition::km_m() const
{
    return hydrostatics ? hydrostatics->km_m : std::nullopt;
}

std::optional<double> LoadingCondition::gm_solid_m() const
{
    const auto km = km_m();
    if (!km || !kg_solid_m) {
        return std::nullopt;
    }
    return *km - *kg_solid_m;
}

std::optional<double> LoadingCondition::gm_effective_m() const
{
    const auto km = km_m();
    const auto kg = kg_effective_m();
    if (!km || !kg) {
        return std::nullopt;
    }
    return *km - *kg;
}

std::optional<double> LoadingCondition::bg_m() const
{
    if (!hydrostatics || !hydrostatics->lcb_foap_m || !lcg_foap_m) {
        return std::nullopt;
    }
    return *hydrostatics->lcb_foap_m - *lcg_foap_m;
}

std::optional<double> LoadingCondition::trim_from_centres_cm() const
{
    const auto bg = bg_m();
    if (!bg || !hydrostatics || !hydrostatics->mctc_tm_per_cm || *hydrostatics->mctc_tm_per_cm == 0.0) {
        return std::nullopt;
    }
    return displacement_t * *bg / *hydrostatics->mctc_tm_per_cm;
}

}  // namespace stability
