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
        double scale = 1.0;
        for (int i = 0; i < decimals; ++i) {
            scale *= 10.0;
        }
        const double y = std::fabs(value) * scale;
        if (y < 1e15) {
            const double whole = std::floor(y);
            const double frac = y - whole;
            if (std::fabs(frac - 0.5) > y * 1e-15 + 1e-300) {
                const auto q = static_cast<std::uint64_t>(frac > 0.5 ? whole + 1.0 : whole);
                std::array<char, 24> digits{};
                const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), q).ptr;
                const auto n = static_cast<std::size_t>(end - digits.data());
                const auto dec = static_cast<std::size_t>(decimals);
                std::array<char, 40> out{};
                std::size_t k = 0;
                if (std::signbit(value)) {
                    out[k++] = '-';
                }
                // Zeros in front so that a digit stands before the point.
                const std::size_t padded = std::max(n, dec + 1);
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
    return fixed(value, decimals);
}

std::string printed(double value, int decimals)
{
    return fixed_text(round_half_up(value, decimals), decimals);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Constants and values

double DerivedColumn::forward(double base, double rd) const
{
    const double r = fixed_rd != 0.0 ? fixed_rd : rd;
    switch (conversion) {
    case Conversion::Volume:
        return base / SALT_WATER_RD;
    case Conversion::ViaVolume:
        return base / SALT_WATER_RD * r;
    case Conversion::Scale:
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
        return checked_div(value, r) * SALT_WATER_RD;
    case Conversion::Scale:
        return checked_div(value * SALT_WATER_RD, r);
    }
    return value;
}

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
    return diff <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) || diff <= 1e-9;
}

// Examiner rounding is worked on the decimal digits of the value's shortest
// form, so 2.675 (stored just below the half) is rounded as the 2.675 that
// was printed. The 1e-9 nudge away from zero settles values that an earlier
// sum left a hair under a printed half.
namespace {

constexpr std::array<std::uint64_t, 20> kPowers = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) {
        p[i] = p[i - 1] * 10;
    }
    return p;
}();

// Whole-number arithmetic when every figure fits in 64 bits (the ordinary
// case: a table figure rounded to a few decimals); false otherwise.
bool round_fast(const std::string& digits, int scale, int decimals, bool negative, double& out)
{
    const int common = std::max({scale, 9, decimals + 1});
    const int shift = common - scale;
    const int drop = common - decimals;
    if (digits.size() + static_cast<std::size_t>(shift) > 18 || drop > 18 || decimals > 22 || decimals < 0) {
        return false;
    }
    std::uint64_t m = 0;
    for (char c : digits) {
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
    }
    m = m * kPowers[static_cast<std::size_t>(shift)] + kPowers[static_cast<std::size_t>(common - 9)];
    std::uint64_t kept = m / kPowers[static_cast<std::size_t>(drop)];
    if (m % kPowers[static_cast<std::size_t>(drop)] >= 5 * kPowers[static_cast<std::size_t>(drop - 1)]) {
        ++kept;
    }
    if (kept >= (std::uint64_t{1} << 53)) {
        return false;
    }
    // Both operands are exact, so the one correctly rounded division gives
    // the double nearest the decimal result.
    const double magnitude = static_cast<double>(kept) / static_cast<double>(kPowers[static_cast<std::size_t>(decimals)]);
    out = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

double round_half_up(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return value;
    }
    decimals = std::clamp(decimals, -330, 400);
    // Far from a half the decimal form cannot change the outcome: round the
    // scaled binary value directly. Near a half, work the decimal digits.
    if (decimals >= 0 && decimals <= 15) {
        const double scale = static_cast<double>(kPowers[static_cast<std::size_t>(decimals)]);
        const double y = std::fabs(value) * scale;
        if (y < 1e15) {
            const double whole = std::floor(y);
            const double margin = 2e-9 * scale + y * 1e-14 + 1e-300;
            if (std::fabs(y - whole - 0.5) > margin) {
                const double q = y - whole > 0.5 ? whole + 1.0 : whole;
                const double magnitude = q / scale;
                return value < 0 ? -magnitude : magnitude;
            }
        }
    }
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    if (ec != std::errc{}) {
        return value;
    }
    std::string_view sci(buf.data(), static_cast<std::size_t>(end - buf.data()));
    const bool negative = value < 0;
    if (sci.front() == '-') {
        sci.remove_prefix(1);
    }
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    if (!exp_text.empty() && exp_text.front() == '+') {
        exp_text.remove_prefix(1);
    }
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    // value = digits x 10^-scale; bring it to a common scale that holds the
    // nudge and the first dropped digit.
    const int scale = static_cast<int>(digits.size()) - 1 - exponent;
    if (double fast = 0.0; round_fast(digits, scale, decimals, negative, fast)) {
        return fast;
    }
    const int common = std::max({scale, 9, decimals + 1});
    std::string m = digits + std::string(static_cast<std::size_t>(common - scale), '0');

    // Add 1e-9 to the magnitude: one unit at position (common - 9) from the right.
    const std::size_t place = static_cast<std::size_t>(common - 9);
    if (m.size() < place + 1) {
        m.insert(0, place + 1 - m.size(), '0');
    }
    for (std::size_t i = m.size() - 1 - place;; --i) {
        if (m[i] == '9') {
            m[i] = '0';
            if (i == 0) {
                m.insert(0, 1, '1');
                break;
            }
        } else {
            ++m[i];
            break;
        }
    }

    // Drop (common - decimals) digits, rounding half away from zero.
    const std::size_t drop = static_cast<std::size_t>(common - decimals);
    if (m.size() < drop + 1) {
        m.insert(0, drop + 1 - m.size(), '0');
    }
    std::string kept = m.substr(0, m.size() - drop);
    if (m[m.size() - drop] >= '5') {
        std::size_t i = kept.size();
        while (i > 0) {
            --i;
            if (kept[i] == '9') {
                kept[i] = '0';
                if (i == 0) {
                    kept.insert(0, 1, '1');
                }
            } else {
                ++kept[i];
                break;
            }
        }
    }
    std::string text = (negative ? "-" : "") + kept + "e" + std::to_string(-decimals);
    double out = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

std::optional<double> round_half_up(std::optional<double> value, int decimals)
{
    if (!value) {
        return std::nullopt;
    }
    return round_half_up(*value, decimals);
}

std::string Step::text() const
{
    std::string out = label;
    if (!expression.empty()) {
        out += "  ";
        out += expression;
    }
    if (!result.empty()) {
        out += expression.empty() ? "  " : "  = ";
        out += result;
    }
    return out;
}

}  // namespace stability
