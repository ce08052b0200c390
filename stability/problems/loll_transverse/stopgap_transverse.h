/*
 * Turns a side given as text into a sign and a signed figure back into a word, with starboard
 * positive throughout, and supplies tangents in degrees, the inertia of a rectangle and a KM with
 * the words that say how it was read. The functions keep no state and can be called in any order.
 */
#pragma once
// STOPGAP: the few transverse helpers this unit needs, until the list unit's
// own are merged. Replace every use by the list unit's helpers and delete
// this file.

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/json.h"
#include "stability/numfmt.h"
#include "stability/ship.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

namespace stability::problems::loll::stopgap {

inline constexpr int STBD = +1;
inline constexpr int PORT = -1;

// Goes by the first letter after trimming and lowering, so " Port" gives -1 and "Stbd" gives +1.
// Null, booleans, numbers and other text give no side.
inline std::optional<int> side_sign(const Json& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    std::string t = given::lower(given::trimmed(given::text_of(value)));
    if (value.is_boolean() || value.is_number()) {
        return std::nullopt;
    }
    if (!t.empty() && t[0] == 'p') {
        return PORT;
    }
    if (!t.empty() && t[0] == 's') {
        return STBD;
    }
    return std::nullopt;
}

inline std::string side_word(std::optional<double> x, double tol = 1e-9)
{
    if (!x) {
        return "unknown";
    }
    if (std::fabs(*x) < tol) {
        return "upright";
    }
    return *x > 0 ? "starboard" : "port";
}

inline double tan_deg(double deg) { return std::tan(deg * std::numbers::pi / 180.0); }
inline double atan_deg(double x) { return std::atan(x) * 180.0 / std::numbers::pi; }
inline double inertia_rect(double length_m, double breadth_m) { return length_m * breadth_m * breadth_m * breadth_m / 12.0; }

// Returns the KM to use and the words for it. An exact 8.3456 that the table's decimals print as
// 8.35 returns 8.35, with both figures in the words. If the printed figure cannot be had, the
// exact one is returned instead, and with no KM at all the words are empty.
inline std::pair<std::optional<double>, std::string> km_read(const Hydrostatics& h)
{
    if (!h.km_m) {
        return {std::nullopt, ""};
    }
    const double exact = *h.km_m;
    std::optional<double> printed;
    try {
        printed = h.lookup.get("km_m");
    } catch (const TableError&) {
        return {exact, "interpolated " + fixed(exact, 4)};
    }
    if (!printed) {
        return {exact, "interpolated " + fixed(exact, 4)};
    }
    if (std::fabs(*printed - exact) <= 1e-9) {
        return {*printed, "read direct"};
    }
    return {*printed, "interpolated " + fixed(exact, 4) + ", read to the table's decimals as " + fixed(*printed, 2)};
}

}  // namespace stability::problems::loll::stopgap
