// The data layer's figures and their text: the small text helpers the sources
// share, the derived columns' conversions, examiner rounding (half away from
// zero on the printed digits) and a working step's text.

#include "stability/tables/table.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/tables/table_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace stability {

namespace detail {

std::string_view trim(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    // The result is a view into the caller's own characters, with nothing copied, so it must not
    // outlive them. Text made up wholly of blanks shrinks to an empty view, and the empty() test
    // comes first because front() and back() need a character.
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

std::string shortest_text(const Json& value)
{
    if (value.is_null()) {
        return "(no value)";
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    // The JSON library answers yes to is_number_integer() for unsigned numbers too, so they are
    // shut out here and go to the branch below. A count above the signed 64-bit maximum thus keeps
    // its value.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return shortest(value.get<std::int64_t>());
    }
    if (value.is_number_unsigned()) {
        return std::to_string(value.get<std::uint64_t>());
    }
    if (value.is_number_float()) {
        return shortest(value.get<double>());
    }
    return value.dump();
}

std::string name_list(const std::vector<std::string>& names)
{
    // Each name as a message quotes file text, and a damaged header of
    // thousands of names is not listed whole.
    constexpr std::size_t shown = 40;
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
        parts.push_back(clip_text(names[i]));
    }
    std::string out = join(parts, ", ");
    if (names.size() > shown) {
        // With 43 names the list shows 40 and ends in " and 3 more"; with exactly 40 nothing is
        // added.
        out += " and " + std::to_string(names.size() - shown) + " more";
    }
    return out;
}

std::string cell_text(const Cell& cell)
{
    if (const auto* number = std::get_if<double>(&cell)) {
        return shortest(*number);
    }
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return *text;
    }
    return {};
}

std::string fixed_text(double value, int decimals)
{
    // The digits of the scaled value rounded to a whole number, unless the
    // scaled value lies so near a half that only exact printing can tell.
    if (std::isfinite(value) && decimals >= 0 && decimals <= 9) {
        // Powers of ten up to 1e9 are exact in a double, so the product below is the one step that
        // can round.
        double scale = 1.0;
        for (int i = 0; i < decimals; ++i) {
            scale *= 10.0;
        }
        const double y = std::fabs(value) * scale;
        // Below 1e15 a double still has room for a fraction, so floor and the subtraction give
        // exact parts, and the rounded figure fits the 64-bit integer.
        if (y < 1e15) {
            const double whole = std::floor(y);
            const double frac = y - whole;
            // The margin is wider than the rounding error of the product. 2.675 to 2 decimals is
            // stored slightly low, yet scales to 267.5, so it fails this test and goes to fixed().
            if (std::fabs(frac - 0.5) > y * 1e-15 + 1e-300) {
                // For 6.237 to 2 decimals, y is 623.7, the fraction 0.7 lifts 623 to 624, and the
                // text becomes "6.24".
                const auto q = static_cast<std::uint64_t>(frac > 0.5 ? whole + 1.0 : whole);
                std::array<char, 24> digits{};
                const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), q).ptr;
                const auto n = static_cast<std::size_t>(end - digits.data());
                const auto dec = static_cast<std::size_t>(decimals);
                std::array<char, 40> out{};
                std::size_t k = 0;
                // The sign bit is tested rather than value < 0, so negative zero keeps its minus,
                // and -0.001 to 2 decimals gives "-0.00".
                if (std::signbit(value)) {
                    out[k++] = '-';
                }
                // Zeros in front so that a digit stands before the point.
                const std::size_t padded = std::max(n, dec + 1);
                // 0.05 to 2 decimals has the single digit 5 and pads to three places: "0", then
                // the point before index 1, then "0" and "5".
                for (std::size_t i = 0; i < padded; ++i) {
                    if (dec > 0 && i == padded - dec) {
                        out[k++] = '.';
                    }
                    out[k++] = i < padded - n ? '0' : digits[i - (padded - n)];
                }
                return std::string(out.data(), k);
            }
        }
    }
    // Reached by near halves, scaled values of 1e15 or more, NaN, infinities, and decimals outside
    // 0 to 9.
    return fixed(value, decimals);
}

std::string printed(double value, int decimals)
{
    // Rounding comes first, with the same decimals, so the formatting step receives a figure
    // already on the printed digits and has no half left to settle.
    return fixed_text(round_half_up(value, decimals), decimals);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Constants and values

double DerivedColumn::forward(double base, double rd) const
{
    // A non-zero fixed_rd overrides the caller's rd; zero means that the caller's figure is used.
    const double r = fixed_rd != 0.0 ? fixed_rd : rd;
    switch (conversion) {
    case Conversion::Volume:
        return base / SALT_WATER_RD;
    case Conversion::ViaVolume:
        return base / SALT_WATER_RD * r;
    case Conversion::Scale:
        // This is the same algebra as ViaVolume with the multiplication first, so the last binary
        // digits can differ. back() undoes each of the two in the matching reverse order.
        return base * r / SALT_WATER_RD;
    }
    return base;
}

double DerivedColumn::back(double value, double rd) const
{
    const double r = fixed_rd != 0.0 ? fixed_rd : rd;
    switch (conversion) {
    case Conversion::Volume:
        return value * SALT_WATER_RD;
    case Conversion::ViaVolume:
        // The divisor is zero when both fixed_rd and rd are zero, hence checked_div in place of a
        // bare division.
        return checked_div(value, r) * SALT_WATER_RD;
    case Conversion::Scale:
        return checked_div(value * SALT_WATER_RD, r);
    }
    return value;
}

// Finds the entry whose column equals the name exactly, case included. The pointer refers into
// DERIVED, so the caller does not own it, and an unknown name gives nullptr.
const DerivedColumn* derived_column(std::string_view name)
{
    for (const auto& derived : DERIVED) {
        if (derived.column == name) {
            return &derived;
        }
    }
    return nullptr;
}

std::optional<double> cell_number(const Cell& cell)
{
    if (const auto* number = std::get_if<double>(&cell)) {
        return *number;
    }
    return std::nullopt;
}

bool same_value(double a, double b)
{
    const double diff = std::fabs(a - b);
    // The relative test serves large figures: 12000 and 12000.00001 agree, being 1e-5 apart
    // against 1.2e-5 allowed. The absolute test serves figures near zero, where the relative
    // allowance vanishes. A NaN on either side compares as different.
    return diff <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) || diff <= 1e-9;
}


std::string Step::text() const
{
    std::string out = label;
    if (!expression.empty()) {
        out += "  ";
        out += expression;
    }
    if (!result.empty()) {
        // The equals sign needs an expression before it: "TMD  6.2 + 0.3  = 6.500 m", but "Draught
        // aft  6.500 m".
        out += expression.empty() ? "  " : "  = ";
        out += result;
    }
    return out;
}

}  // namespace stability
