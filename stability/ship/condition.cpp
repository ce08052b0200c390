// The loading condition and the figures of its working lines.

#include "stability/ship/condition.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/screens.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability {

// ---------------------------------------------------------------------------
// Figures

std::string fmt(std::optional<double> value, int dp, std::string_view unit)
{
    if (!value) {
        // A missing figure returns before the unit is added, so a working line shows a bare dash.
        return "-";
    }
    std::string text = fixed(*value, dp);
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

std::string direction_words(std::optional<double> trim_m, double tolerance)
{
    if (!trim_m) {
        return "unknown";
    }
    // The comparison is strict, so at the default tolerance 0.0004 m is even keel but exactly
    // 0.0005 m is by the stern.
    if (std::fabs(*trim_m) < tolerance) {
        return "even keel";
    }
    return *trim_m > 0 ? "by the stern" : "by the head";
}

// ---------------------------------------------------------------------------
// Loading condition

std::optional<double> LoadingCondition::fsc_m() const
{
    // The empty result also empties the effective KG and GM, while the solid GM does not depend on
    // it.
    if (displacement_t == 0.0) {
        return std::nullopt;
    }
    return fsm_tm / displacement_t;
}

// Free surface raises the solid KG: 600 t-m at 12000 t gives 0.050 m, so a KG of 7.000 m becomes
// 7.050 m.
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
    // Both levers are measured from the after perpendicular, so LCB 90.40 m and LCG 90.00 m give
    // +0.40 m.
    return *hydrostatics->lcb_foap_m - *lcg_foap_m;
}

std::optional<double> LoadingCondition::trim_from_centres_cm() const
{
    const auto bg = bg_m();
    if (!bg || !hydrostatics || !hydrostatics->mctc_tm_per_cm || *hydrostatics->mctc_tm_per_cm == 0.0) {
        return std::nullopt;
    }
    // 12000 t x 0.40 m / 200 t-m per cm is 24 cm; trim_m and direction_words work in metres, so
    // divide by 100 before mixing them.
    return displacement_t * *bg / *hydrostatics->mctc_tm_per_cm;
}

}  // namespace stability
