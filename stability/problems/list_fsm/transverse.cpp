/*
 * Supplies the transverse side of the list working: angles and their tangents, the side a figure
 * falls on, warnings and refusals in words, the KM to work with, and name matching. The functions
 * keep no state between calls. Missing inputs mostly travel as empty optionals and give an empty
 * or neutral result, whereas a stow outside the ship's breadth throws ValueError. Names pass
 * through slug first, and slug_variants then widens that one stem into the alternatives to look
 * for.
 */
#include "stability/problems/list_fsm/transverse.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/numfmt.h"
#include "stability/ship/ship.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stability::problems::list_fsm {
namespace {

constexpr double DEG = std::numbers::pi / 180.0;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_slug_char(char c)
{
    return (c >= 'a' && c <= 'z') || is_digit(c);
}

std::vector<std::string> split_words(const std::string& slug)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : slug) {
        if (c == '_') {
            if (!current.empty()) {
                out.push_back(current);
            }
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        out.push_back(current);
    }
    return out;
}

void add_once(std::vector<std::string>& list, const std::string& stem)
{
    // Order is kept and the first entry wins, so a stem reached by two routes is listed once;
    // empty stems are dropped.
    if (!stem.empty() && std::find(list.begin(), list.end(), stem) == list.end()) {
        list.push_back(stem);
    }
}

/// The printed KM's decimals: those the table prints for the column, else 2.
int km_decimals(const Lookup& lookup)
{
    // Both a TableError and a column with no recorded decimals end in the fallback of 2, so
    // wording a KM never stops the working.
    try {
        if (const int* dp = lookup.decimals.find(lookup.worked_column("km_m"))) {
            return *dp;
        }
    } catch (const TableError&) {
    }
    return 2;
}

}  // namespace

std::string side_word(std::optional<double> x, double tol)
{
    if (!x) {
        return "unknown";
    }
    // The comparison is strict: with tol 0.01, a figure of 0.009 is upright, but -0.01 is already
    // port. Positive is starboard throughout.
    if (std::fabs(*x) < tol) {
        return "upright";
    }
    return *x > 0 ? "starboard" : "port";
}

double tan_deg(double deg)
{
    return std::tan(deg * DEG);
}

// Inverse of tan_deg for angles between -90 and 90 degrees; atan_deg(1) is 45, and the sign of x
// carries through to the angle.
double atan_deg(double x)
{
    return std::atan(x) / DEG;
}

std::optional<std::string> small_angle_sentence(double angle_deg)
{
    const double size = std::fabs(angle_deg);
    // Written as a negated "greater than" so that an angle exactly at the limit, or a NaN, gives
    // no sentence.
    if (!(size > SMALL_ANGLE_DEG)) {
        return std::nullopt;
    }
    return fixed(size, 1) + " degrees is beyond the range where tan(list) = GG1/GM is defensible; it is quoted "
                            "because the examiners' route is this formula, but say so on the page.";
}

std::string beyond_deck_edge_words(double list_deg, double deck_edge_deg)
{
    return "the formula gives " + fixed(std::fabs(list_deg), 2) + " degrees, beyond deck-edge immersion at " +
           fixed(deck_edge_deg, 2) + " degrees; it no longer holds there, only the cross curves can give the list";
}

void refuse_stow_off_ship(std::optional<double> lever_m, std::optional<double> breadth_m, std::string_view what,
                          std::string_view book)
{
    // Without a lever or a positive breadth there is nothing to test against, so the stow passes
    // unchecked.
    if (!lever_m || !breadth_m || !(*breadth_m > 0.0)) {
        return;
    }
    const double half = *breadth_m / 2.0;
    // The lever is measured from the centreline, so its limit is half the breadth on either side:
    // for a breadth of 20 m, -10.5 is refused and 10 is accepted. The 1e-9 keeps rounding error
    // from refusing a weight exactly at the side.
    if (std::fabs(*lever_m) > half + 1e-9) {
        throw ValueError(std::string(what) + " puts the weight " + sentence_figure(std::fabs(*lever_m)) +
                         " m off the centreline, beyond her half-breadth of " + sentence_figure(half) +
                         " m (" + (book.empty() ? std::string() : std::string(book) + "'s ") + "breadth " +
                         sentence_figure(*breadth_m) + " m" + (book.empty() ? "" : ", as her book prints it") +
                         "): a weight stowed on board lies within her breadth, so the lift cannot be worked");
    }
}

double inertia_rect(double length_m, double breadth_m)
{
    // Second moment about the rectangle's own fore-and-aft centre axis. Breadth enters cubed, so
    // 12 m by 10 m gives 1000 m4, and halving the breadth leaves an eighth of that.
    return length_m * breadth_m * breadth_m * breadth_m / 12.0;
}

// Pairs the KM to work with and a note on how it was found. The table's printed figure is
// preferred to the exact interpolation, so that the working agrees with what a reader takes from
// the table; the exact value is used only when no printed one can be had.
KmRead km_read(const Hydrostatics& h)
{
    if (!h.km_m) {
        return {std::nullopt, ""};
    }
    const double exact = *h.km_m;
    const std::string interpolated = "interpolated " + fixed(exact, 4);
    std::optional<double> printed;
    try {
        printed = h.lookup.get("km_m");
    } catch (const TableError&) {
        return {exact, interpolated};
    }
    if (!printed) {
        return {exact, interpolated};
    }
    // Agreement within 1e-9 counts as a direct reading, since the two figures may differ by
    // floating-point error alone.
    if (std::fabs(*printed - exact) <= 1e-9) {
        return {*printed, "read direct"};
    }
    const int decimals = km_decimals(h.lookup);
    return {*printed, "interpolated " + exact_beside(exact, 4, *printed, decimals) +
                          ", read to the table's decimals as " + fixed(*printed, decimals)};
}

std::string slug(std::string_view name)
{
    // Lower-case, full stops deleted, other runs to one underscore, trimmed.
    std::string text;
    // A separator is only remembered here and written when the next letter or digit arrives, which
    // is why none can lead or trail. Full stops leave it untouched, so "D.B." closes up to "db".
    bool gap = false;
    for (char c : given::lower(name)) {
        if (c == '.') {
            continue;
        }
        if (is_slug_char(c)) {
            if (gap && !text.empty()) {
                text.push_back('_');
            }
            gap = false;
            text.push_back(c);
        } else {
            gap = true;
        }
    }
    // "no_2" at the start or after an underscore becomes "no2".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool at_word = (i == 0 || text[i - 1] == '_');
        // The digit test keeps "no_" before a letter as it is, and the at_word test spares a word
        // that merely ends in "no".
        if (at_word && text.compare(i, 3, "no_") == 0 && i + 3 < text.size() && is_digit(text[i + 3])) {
            out += "no";
            i += 2;  // skip "o_"; the loop steps past the underscore
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::vector<std::string> slug_variants(std::string_view name)
{
    const std::string stem = slug(name);
    // The full stem always comes first, even when empty, so the result is never an empty list.
    // "No. 2 D.B. Tank" gives "no2_db_tank", "no2_db" and "no2", running from the most particular
    // to the loosest.
    std::vector<std::string> out{stem};
    const std::vector<std::string> parts = split_words(stem);

    std::string without_tank;
    for (const std::string& word : parts) {
        if (word == "tank") {
            continue;
        }
        if (!without_tank.empty()) {
            without_tank += '_';
        }
        without_tank += word;
    }
    add_once(out, without_tank);

    if (stem.size() > 2 && stem.compare(0, 2, "no") == 0 && is_digit(stem[2])) {
        // Cuts after the last digit of the number, so "no12a_port" also offers "no12", which the
        // first word "no12a" would not.
        std::size_t end = 2;
        while (end < stem.size() && is_digit(stem[end])) {
            ++end;
        }
        add_once(out, stem.substr(0, end));
    }
    if (!parts.empty()) {
        add_once(out, parts.front());
        if (parts.front() == "after") {
            add_once(out, "aft");
        } else if (parts.front() == "forward") {
            add_once(out, "fore");
        }
    }
    return out;
}

}  // namespace stability::problems::list_fsm
