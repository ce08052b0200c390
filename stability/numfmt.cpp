#include "stability/numfmt.h"

#include "stability/errors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace stability {
namespace {

std::string non_finite(double x)
{
    if (std::isnan(x)) {
        return "nan";
    }
    return x < 0 ? "-inf" : "inf";
}

std::string fixed_unsigned(double x, int decimals)
{
    std::array<char, 400> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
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
