#include "stability/numfmt.h"

#include "stability/errors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace stability {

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

namespace {

std::string non_finite(double x)
{
    if (std::isnan(x)) {
        return "nan";
    }
    return x < 0 ? "-inf" : "inf";
}

// The value rounded once, half away from zero, then written: the double
// nearest the rounded decimal prints as exactly that decimal.
std::string fixed_unsigned(double x, int decimals)
{
    std::array<char, 400> buf{};
    const double rounded = std::copysign(round_half_up(x, decimals), x);
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), rounded, std::chars_format::fixed, decimals);
    if (ec != std::errc{}) {
        return non_finite(x);
    }
    return std::string(buf.data(), end);
}

// A fixed figure's text rounded half away from zero to fewer decimals, as a
// reader rounds what is printed ("7.1225" is 7.123 at three).
std::string rounded_text(const std::string& text, int decimals)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos || static_cast<int>(text.size() - point - 1) <= decimals) {
        return text;
    }
    const std::size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    std::string digits = text.substr(start, point - start) + text.substr(point + 1);
    const std::size_t whole = point - start;
    const std::size_t keep = whole + static_cast<std::size_t>(decimals);
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    std::size_t whole_digits = whole;
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            ++whole_digits;
        } else {
            ++digits[i - 1];
        }
    }
    std::string out = text.substr(0, start) + digits.substr(0, whole_digits);
    if (decimals > 0) {
        out += "." + digits.substr(whole_digits);
    }
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);  // -0.0004 is 0.000 once rounded
    }
    return out;
}

// "{long} -> {short}": the value at `decimals` and at `shown`, the long one
// written with as many more decimals (up to eight) as it takes for its own
// half-up rounding to be the short one; past that the short one is the
// rounding of the long one as written.
std::pair<std::string, std::string> long_and_short(double x, int decimals, int shown, bool sign)
{
    auto write = [&](int d) { return sign ? signed_fixed(x, d) : fixed(x, d); };
    const std::string short_text = write(shown);
    if (!std::isfinite(x) || decimals <= shown) {
        return {write(decimals), short_text};
    }
    for (int d = decimals; d <= 8; ++d) {
        const std::string long_text = write(d);
        if (rounded_text(long_text, shown) == short_text) {
            return {long_text, short_text};
        }
    }
    const std::string long_text = write(decimals);
    return {long_text, rounded_text(long_text, shown)};
}

}  // namespace

std::string fixed(double x, int decimals)
{
    if (!std::isfinite(x)) {
        return non_finite(x);
    }
    return fixed_unsigned(x, decimals < 0 ? 0 : decimals);
}

std::string signed_fixed(double x, int decimals)
{
    std::string text = fixed(x, decimals);
    if (std::isnan(x) || text.empty() || text[0] == '-') {
        return text;
    }
    return "+" + text;
}

std::string to_three(double x, int decimals)
{
    const auto [long_text, short_text] = long_and_short(x, decimals, 3, false);
    return long_text + " -> " + short_text;
}

std::string signed_to_three(double x, int decimals)
{
    const auto [long_text, short_text] = long_and_short(x, decimals, 3, true);
    return long_text + " -> " + short_text;
}

std::string carried_figure_text(double full, int shown_decimals, double carried, const std::string& unit)
{
    std::string carried_text = shortest(carried);
    const std::size_t point = carried_text.find('.');
    if (!std::isfinite(carried) || carried_text.find('e') != std::string::npos ||
        (point != std::string::npos && carried_text.size() - point - 1 > 4)) {
        carried_text = fixed(carried, 4);
    }
    const auto [long_text, short_text] = long_and_short(full, 4, shown_decimals, false);
    return long_text + " -> " + short_text + (unit.empty() ? "" : " " + unit) + " (" + carried_text + " carried)";
}

RoundedTrue rounded_true(double x, int decimals, bool sign)
{
    return rounded_true(x, decimals, decimals == 4 ? 3 : decimals, sign);
}

RoundedTrue rounded_true(double x, int decimals, int shown, bool sign)
{
    auto write = [&](int d) { return sign ? signed_fixed(x, d) : fixed(x, d); };
    // Texts compared as numbers, so that "-0.000" and "0.000" read as one.
    auto reads_as = [&](const std::string& text, int d) {
        return std::strtod(rounded_text(text, d).c_str(), nullptr) == std::strtod(write(d).c_str(), nullptr);
    };
    const std::string text = write(decimals);
    if (!std::isfinite(x) || shown < 0 || shown >= decimals || reads_as(text, shown)) {
        return {text, decimals};
    }
    for (int d = decimals + 1; d <= 8; ++d) {
        const std::string long_text = write(d);
        if (reads_as(long_text, shown) && reads_as(long_text, decimals)) {
            return {long_text + " -> " + write(shown), d};
        }
    }
    return {text, decimals};
}

std::string exact_beside(double exact, int least, double carried, int carried_decimals)
{
    const std::string carried_text = fixed(carried, carried_decimals);
    for (int d = least; d <= 8 && std::isfinite(exact); ++d) {
        const std::string text = fixed(exact, d);
        if (d <= carried_decimals || rounded_text(text, carried_decimals) == carried_text) {
            return text;
        }
    }
    return fixed(exact, least);
}

std::string sentence_figure(double x)
{
    std::string text = shortest(x);
    return text.size() <= 12 ? text : general(x);
}

std::string sentence_figure(double x, int decimals)
{
    return std::isfinite(x) && std::fabs(x) < 1e12 ? fixed(x, decimals) : general(x);
}

std::string grouped(double x, int decimals)
{
    std::string text = fixed(x, decimals);
    if (!std::isfinite(x)) {
        return text;
    }
    std::size_t start = (text[0] == '-') ? 1 : 0;
    std::size_t point = text.find('.');
    std::size_t int_end = point == std::string::npos ? text.size() : point;
    std::string out = text.substr(0, start);
    std::size_t digits = int_end - start;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) {
            out += ',';
        }
        out += text[start + i];
    }
    out += text.substr(int_end);
    return out;
}

std::string general(double x)
{
    if (!std::isfinite(x)) {
        return non_finite(x);
    }
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::general, 6);
    return ec == std::errc{} ? std::string(buf.data(), end) : non_finite(x);
}

int factor_decimals(double multiplier, int product_decimals, int least)
{
    // Half a unit of the factor's last place, times the multiplier, stays
    // within 0.6 of a unit of the product's last place.
    const double room = 0.6 * std::pow(10.0, -product_decimals);
    const double spread = std::fabs(multiplier) * 0.5;
    int decimals = least;
    while (decimals < 9 && spread * std::pow(10.0, -decimals) > room) {
        ++decimals;
    }
    return decimals;
}

std::string shortest(double x)
{
    if (!std::isfinite(x)) {
        return non_finite(x);
    }
    if (x == 0) {
        return std::signbit(x) ? "-0.0" : "0.0";
    }
    // Shortest round-trip digits and their exponent, then laid out the way a
    // high-level language's repr does: fixed from 1e-4 up to 1e16, else
    // d.ddde+XX.
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific);
    std::string_view sci(buf.data(), static_cast<std::size_t>(end - buf.data()));
    bool negative = sci[0] == '-';
    if (negative) {
        sci.remove_prefix(1);
    }
    std::size_t e_pos = sci.find('e');
    std::string mantissa(sci.substr(0, e_pos));
    int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < 16) {
        int n = static_cast<int>(digits.size());
        if (exponent < 0) {
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (exponent + 1 >= n) {
            out += digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0') + ".0";
        } else {
            out += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                   digits.substr(static_cast<std::size_t>(exponent + 1));
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += "." + digits.substr(1);
    }
    std::string exp_text = std::to_string(std::abs(exponent));
    if (exp_text.size() < 2) {
        exp_text = "0" + exp_text;
    }
    out += (exponent < 0 ? "e-" : "e+") + exp_text;
    return out;
}

std::string shortest(std::int64_t x)
{
    return std::to_string(x);
}

Shown shown_for(const std::function<double(const Shown&)>& worked, double result, int result_decimals)
{
    const std::string wanted = fixed(result, result_decimals);
    for (int extra = 0; extra <= 6; ++extra) {
        const Shown shown{extra};
        const double value = worked(shown);
        if (std::isfinite(value) && fixed(value, result_decimals) == wanted) {
            return shown;
        }
    }
    return Shown{};
}

PrintedLine printed_line(const std::function<double(const Shown&)>& worked, double result, int result_decimals,
                         bool sign)
{
    RoundedTrue text = rounded_true(result, result_decimals, sign);
    return {shown_for(worked, result, text.decimals), std::move(text.text)};
}

PrintedLine printed_line(const std::function<double(const Shown&)>& worked, double result, int result_decimals,
                         int shown, bool sign)
{
    RoundedTrue text = rounded_true(result, result_decimals, shown, sign);
    return {shown_for(worked, result, text.decimals), std::move(text.text)};
}

double checked_div(double a, double b, const char* what)
{
    if (b == 0.0) {
        throw ArithmeticError(what ? std::string(what) + " cannot be formed: the figures divide by zero"
                                   : std::string("a figure cannot be formed: the figures divide by zero"));
    }
    double q = a / b;
    if (!std::isfinite(b) || !std::isfinite(q)) {
        throw ArithmeticError(what ? std::string(what) + " cannot be formed: the figures give no finite value"
                                   : std::string("a figure cannot be formed: the figures give no finite value"));
    }
    return q;
}

double require_finite(double x, const char* what)
{
    if (!std::isfinite(x)) {
        throw ArithmeticError(std::string(what) + " cannot be formed: the figures give no finite value");
    }
    return x;
}

}  // namespace stability
