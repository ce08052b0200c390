// The water a ship floats in.

#include "stability/ship/hull.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/screens.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability {

// ---------------------------------------------------------------------------
// Water

Water::Water(double rd) : m_rd(rd)
{
    // Written as a negated range so that a nan, which fails both comparisons, is refused too; both
    // limits are themselves refused.
    if (!(rd > 0.9 && rd < 1.1)) {
        throw ValueError(shortest(rd) + " is not a relative density of water");
    }
}

std::string Water::kind() const
{
    // The match is on the full value, not the printed one: 1.0254 is dock water although label()
    // shows it as RD 1.025.
    if (same_value(m_rd, SALT_WATER_RD)) {
        return "salt";
    }
    if (same_value(m_rd, FRESH_WATER_RD)) {
        return "fresh";
    }
    return "dock";
}

std::string Water::label() const
{
    return kind() + " water (RD " + fixed(m_rd, 3) + ")";
}

std::optional<Water> water_from(const Json& value, std::optional<double> def)
{
    // The default goes through Water's own range check, but only when it is needed, so an
    // out-of-range default throws here and not on entry.
    auto fallback = [&]() -> std::optional<Water> {
        return def ? std::optional<Water>(Water(*def)) : std::nullopt;
    };
    if (value.is_null()) {
        return fallback();
    }
    if (value.is_number()) {
        return Water(value.get<double>());  // a nan or an infinity is refused here
    }
    const auto found = given::words(given::lower(given::trimmed(given::text_of(value))));
    auto has = [&](std::string_view word) { return std::find(found.begin(), found.end(), word) != found.end(); };
    // Whole words are compared and fresh is tested first, so "fresh or salt" gives fresh water.
    if (has("fw") || has("fresh")) {
        return Water(FRESH_WATER_RD);
    }
    if (has("sw") || has("salt") || has("sea")) {
        return Water(SALT_WATER_RD);
    }
    return fallback();
}

}  // namespace stability
