/*
 * Turns figures into text for the working lines. Signs are settled on the printed text, after
 * rounding, because only then is it known whether a figure shows as nought; sx and ox go through
 * fx and so share that rule.
 */
#include "stability/problems/list_fsm/list_text.h"

#include "stability/numfmt.h"

namespace stability::problems::list_fsm {
namespace {

bool all_nought(const std::string& digits)
{
    for (char c : digits) {
        if (c != '0' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string fx(double x, int dp)
{
    std::string text = fixed(x, dp);
    // With dp 2, -0.004 gives "-0.00" and drops its sign, while -0.01 keeps it because of the 1.
    if (!text.empty() && text[0] == '-' && all_nought(text.substr(1))) {
        text.erase(0, 1);
    }
    return text;
}

std::string sx(double x, int dp)
{
    std::string text = fx(x, dp);
    // fx has already cleared a false minus, so -0.04 at one decimal becomes "+0.0".
    if (!text.empty() && text[0] != '-' && text != "nan") {
        text = std::string("+") + text;
    }
    return text;
}

std::string gx(double x)
{
    std::string text = general(x);
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string ox(std::optional<double> x, int dp)
{
    return x ? fx(*x, dp) : "-";
}

std::string capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

std::string upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace stability::problems::list_fsm
