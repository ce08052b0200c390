#include "support/line_arithmetic.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace testsupport {

namespace {

constexpr double PI = 3.14159265358979323846;

struct Token {
    enum class Kind { number, op, open, close, bar, function, word, unit, compare, separator, other };
    Kind kind;
    std::string text;
    double value = 0;
};

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool is_alpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

const std::set<std::string>& function_names()
{
    static const std::set<std::string> names = {"sin", "cos", "tan", "arctan", "atan", "sqrt"};
    return names;
}

const std::set<std::string>& unit_words()
{
    static const std::set<std::string> units = {"m",  "m2", "m3", "m4", "t",   "cm",      "mm",
                                                "tm", "deg", "degrees", "kn", "s", "knots", "kg"};
    return units;
}

// A printed number at `at`: digits, commas grouping three digits, a point
// and decimals. Its length, or 0 when none starts there.
std::size_t number_length(std::string_view text, std::size_t at)
{
    std::size_t i = at;
    if (i < text.size() && text[i] == '.' && i + 1 < text.size() && is_digit(text[i + 1])) {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
        }
        return i - at;
    }
    if (i >= text.size() || !is_digit(text[i])) {
        return 0;
    }
    while (i < text.size() && is_digit(text[i])) {
        ++i;
    }
    while (i + 3 < text.size() + 0 && text[i] == ',' && is_digit(text[i + 1]) && is_digit(text[i + 2]) &&
           is_digit(text[i + 3]) && (i + 4 >= text.size() || !is_digit(text[i + 4]))) {
        i += 4;
    }
    if (i + 1 < text.size() && text[i] == '.' && is_digit(text[i + 1])) {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
        }
    }
    return i - at;
}

double number_value(std::string_view text)
{
    std::string plain;
    for (char c : text) {
        if (c != ',') {
            plain += c;
        }
    }
    return std::strtod(plain.c_str(), nullptr);
}

std::vector<Token> tokens(std::string_view text)
{
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (const std::size_t n = number_length(text, i); n > 0) {
            const std::string figure(text.substr(i, n));
            out.push_back({Token::Kind::number, figure, number_value(figure)});
            i += n;
            continue;
        }
        if (text.compare(i, 3, "\xe2\x88\x92") == 0) {  // the minus sign
            out.push_back({Token::Kind::op, "-"});
            i += 3;
            continue;
        }
        if (text.compare(i, 2, "\xc3\x97") == 0) {  // the multiplication sign
            out.push_back({Token::Kind::op, "x"});
            i += 2;
            continue;
        }
        if (text.compare(i, 2, "\xc3\xb7") == 0) {  // the division sign
            out.push_back({Token::Kind::op, "/"});
            i += 2;
            continue;
        }
        if (is_alpha(c)) {
            std::size_t j = i;
            while (j < text.size() && (is_alpha(text[j]) || is_digit(text[j]) || text[j] == '_')) {
                ++j;
            }
            const std::string word(text.substr(i, j - i));
            if (word == "x") {
                out.push_back({Token::Kind::op, "x"});
            } else if (function_names().count(word) != 0) {
                out.push_back({Token::Kind::function, word});
            } else if (unit_words().count(word) != 0 && !out.empty() &&
                       (out.back().kind == Token::Kind::number || out.back().kind == Token::Kind::unit)) {
                out.push_back({Token::Kind::unit, word});
            } else {
                out.push_back({Token::Kind::word, word});
            }
            i = j;
            continue;
        }
        switch (c) {
        case '+':
        case '-':
        case '/':
        case '*':
        case '^':
            out.push_back({Token::Kind::op, std::string(1, c == '*' ? 'x' : c)});
            break;
        case '(':
        case '[':
            out.push_back({Token::Kind::open, std::string(1, c)});
            break;
        case ')':
        case ']':
            out.push_back({Token::Kind::close, std::string(1, c)});
            break;
        case '|':
            out.push_back({Token::Kind::bar, "|"});
            break;
        case '<':
        case '>':
            out.push_back({Token::Kind::compare, std::string(1, c)});
            break;
        case ',':
        case ';':
        case ':':
            out.push_back({Token::Kind::separator, std::string(1, c)});
            break;
        default:
            out.push_back({Token::Kind::other, std::string(1, c)});
            break;
        }
        ++i;
    }
    return out;
}

// Recursive descent over the tokens; any token out of place makes the whole
// expression unread.
class Parser {
public:
    explicit Parser(std::vector<Token> t) : m_tokens(std::move(t)) {}

    std::optional<double> whole()
    {
        if (m_tokens.empty()) {
            return std::nullopt;
        }
        const std::optional<double> v = sum();
        if (!v || m_at != m_tokens.size() || !std::isfinite(*v)) {
            return std::nullopt;
        }
        return v;
    }

private:
    const Token* peek() const { return m_at < m_tokens.size() ? &m_tokens[m_at] : nullptr; }
    bool peek_op(const char* op) const
    {
        const Token* t = peek();
        return t && t->kind == Token::Kind::op && t->text == op;
    }

    bool peek_function() const
    {
        const Token* t = peek();
        return t && t->kind == Token::Kind::function;
    }

    std::optional<double> sum()
    {
        std::optional<double> v = product();
        while (v && (peek_op("+") || peek_op("-"))) {
            const bool plus = peek()->text == "+";
            ++m_at;
            const std::optional<double> rhs = product();
            if (!rhs) {
                return std::nullopt;
            }
            v = plus ? *v + *rhs : *v - *rhs;
        }
        return v;
    }

    std::optional<double> product()
    {
        std::optional<double> v = signed_power();
        while (v && (peek_op("x") || peek_op("/") || peek_function())) {
            // "7.2 cos 3.8": a figure written against a function multiplies it.
            const bool times = peek_function() || peek()->text == "x";
            if (!peek_function()) {
                ++m_at;
            }
            const std::optional<double> rhs = signed_power();
            if (!rhs || (!times && *rhs == 0)) {
                return std::nullopt;
            }
            v = times ? *v * *rhs : *v / *rhs;
        }
        return v;
    }

    std::optional<double> signed_power()
    {
        if (peek_op("-") || peek_op("+")) {
            const bool minus = peek()->text == "-";
            ++m_at;
            // A sign against a number is the number's own: -0.6212^2 is its square.
            if (const Token* t = peek(); t && t->kind == Token::Kind::number) {
                ++m_at;
                const double base = minus ? -t->value : t->value;
                if (peek_op("^")) {
                    ++m_at;
                    const std::optional<double> exponent = signed_power();
                    return exponent ? std::optional<double>(std::pow(base, *exponent)) : std::nullopt;
                }
                return base;
            }
            const std::optional<double> v = signed_power();
            if (!v) {
                return std::nullopt;
            }
            return minus ? -*v : *v;
        }
        return power();
    }

    std::optional<double> power()
    {
        const std::optional<double> base = primary();
        if (base && peek_op("^")) {
            ++m_at;
            const std::optional<double> exponent = signed_power();
            if (!exponent) {
                return std::nullopt;
            }
            return std::pow(*base, *exponent);
        }
        return base;
    }

    // A number, a bracket, a magnitude or a function of what follows it.
    std::optional<double> primary()
    {
        const Token* t = peek();
        if (!t) {
            return std::nullopt;
        }
        if (t->kind == Token::Kind::number) {
            ++m_at;
            return t->value;
        }
        if (t->kind == Token::Kind::open || t->kind == Token::Kind::bar) {
            const bool bar = t->kind == Token::Kind::bar;
            const std::string close = t->text == "(" ? ")" : "]";
            ++m_at;
            const std::optional<double> v = sum();
            const Token* end = peek();
            if (!v || !end || (bar ? end->kind != Token::Kind::bar : end->text != close)) {
                return std::nullopt;
            }
            ++m_at;
            return bar ? std::abs(*v) : *v;
        }
        if (t->kind == Token::Kind::function) {
            const std::string name = t->text;
            ++m_at;
            std::optional<double> exponent;
            if (peek_op("^")) {  // tan^2 12.00
                ++m_at;
                const Token* e = peek();
                if (!e || e->kind != Token::Kind::number) {
                    return std::nullopt;
                }
                exponent = e->value;
                ++m_at;
            }
            std::optional<double> arg;
            if (peek_op("-") || peek_op("+")) {
                const bool minus = peek()->text == "-";
                ++m_at;
                arg = primary();
                if (arg && minus) {
                    arg = -*arg;
                }
            } else {
                arg = primary();
            }
            if (!arg) {
                return std::nullopt;
            }
            double v = 0;
            if (name == "sin") {
                v = std::sin(*arg * PI / 180.0);
            } else if (name == "cos") {
                v = std::cos(*arg * PI / 180.0);
            } else if (name == "tan") {
                v = std::tan(*arg * PI / 180.0);
            } else if (name == "sqrt") {
                if (*arg < 0) {
                    return std::nullopt;
                }
                v = std::sqrt(*arg);
            } else {
                v = std::atan(*arg) * 180.0 / PI;
            }
            return exponent ? std::pow(v, *exponent) : v;
        }
        return std::nullopt;
    }

    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
};

// The form of an expression the grammar does not read.
std::string unread_form(std::string_view expression)
{
    const std::vector<Token> ts = tokens(expression);
    bool compare = false;
    bool separator = false;
    bool unit = false;
    bool word = false;
    bool symbol = false;
    bool juxtaposed = false;
    for (std::size_t i = 0; i < ts.size(); ++i) {
        const Token& t = ts[i];
        // "7.9 sin 90", "2 (3)": a product written without its x.
        if (i > 0 && (ts[i - 1].kind == Token::Kind::number || ts[i - 1].kind == Token::Kind::close) &&
            (t.kind == Token::Kind::function || t.kind == Token::Kind::open || t.kind == Token::Kind::number)) {
            juxtaposed = true;
        }
        compare = compare || t.kind == Token::Kind::compare;
        separator = separator || t.kind == Token::Kind::separator;
        unit = unit || t.kind == Token::Kind::unit;
        if (t.kind == Token::Kind::word) {
            (t.text.size() <= 2 || t.text.find('_') != std::string::npos ? symbol : word) = true;
        }
    }
    if (word) {
        return "words in the expression";
    }
    if (compare) {
        return "a comparison";
    }
    if (separator) {
        return "a list of figures";
    }
    if (unit) {
        return "a figure with its unit inside the expression";
    }
    if (symbol) {
        return "a symbol in the expression";
    }
    if (juxtaposed) {
        return "a product written without its x";
    }
    return "other";
}

// Splits at each '=' that is not part of "<=" or ">=".
std::vector<std::string_view> parts(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && (i == 0 || (text[i - 1] != '<' && text[i - 1] != '>'))) {
            out.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    out.push_back(text.substr(from));
    return out;
}

struct Figure {
    std::string text;  // as printed, with its sign
    double value = 0;
    std::size_t end = 0;  // where it ends in the text it was found in
};

// The first number in the text at or after `from`, with a sign written
// against it.
std::optional<Figure> first_figure(std::string_view text, std::size_t from = 0)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (const std::size_t n = number_length(text, i); n > 0) {
            if (i > 0 && is_alpha(text[i - 1])) {  // "m4", "GM2" are not figures
                i += n - 1;
                continue;
            }
            std::string figure(text.substr(i, n));
            if (i > 0 && (text[i - 1] == '-' || text[i - 1] == '+')) {
                figure.insert(figure.begin(), text[i - 1]);
            }
            return Figure{figure, number_value(figure), i + n};
        }
    }
    return std::nullopt;
}

std::string fixed_text(double x, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    return buffer;
}

// A restated figure: `shorter` must be `figure` rounded half up to its decimals.
bool restates(const std::string& figure, const std::string& shorter)
{
    return number_value(round_printed(figure, printed_decimals(shorter))) == number_value(shorter);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The expression without a remark in square brackets closing it ("sqrt(-2 x
// (-0.0500) / 0.5000)   [GM carried in full]"): a bracket that holds a word
// says how a figure was taken, and is no part of the sum.
std::string_view without_remark(std::string_view expression)
{
    expression = trimmed(expression);
    if (expression.empty() || expression.back() != ']') {
        return expression;
    }
    const std::size_t open = expression.rfind('[');
    if (open == std::string_view::npos || open == 0) {
        return expression;
    }
    const std::vector<Token> inside = tokens(expression.substr(open + 1, expression.size() - open - 2));
    const bool words = std::any_of(inside.begin(), inside.end(), [](const Token& t) {
        return t.kind == Token::Kind::word && t.text.size() > 2 && t.text.find('_') == std::string::npos;
    });
    return words ? trimmed(expression.substr(0, open)) : expression;
}

bool is_unit(const Token& t) { return t.kind == Token::Kind::unit; }

bool in_degrees(const std::string& unit) { return unit == "deg" || unit == "degrees"; }

// Whether the text is one figure, with or without its unit ("200.0 m").
bool lone_figure(std::string_view text)
{
    const std::vector<Token> ts = tokens(text);
    return !ts.empty() && ts.front().kind == Token::Kind::number &&
           std::all_of(ts.begin() + 1, ts.end(), [](const Token& t) { return is_unit(t); });
}

// The figure that opens a step written "c m3 x d": a figure, its unit, then
// more arithmetic.
std::optional<Token> closing_figure(std::string_view part)
{
    const std::vector<Token> ts = tokens(part);
    std::size_t after = 1;
    while (after < ts.size() && is_unit(ts[after])) {
        ++after;
    }
    if (ts.empty() || ts.front().kind != Token::Kind::number || after == 1 || after == ts.size()) {
        return std::nullopt;
    }
    return ts.front();
}

// Whether the units an expression carries set its result apart from it: a
// lone figure with its unit is where a figure is read ("5.962 m" for the
// MCTC read there), and an expression in units other than degrees does not
// give a result in degrees ("1 x 12 x 14 t m" for the heel that moment
// causes). Either is a line the grammar does not read.
bool units_set_result_apart(std::string_view expression, std::string_view result)
{
    const std::vector<Token> ts = tokens(expression);
    const bool any = std::any_of(ts.begin(), ts.end(), [](const Token& t) { return is_unit(t); });
    if (!any) {
        return false;
    }
    if (lone_figure(expression)) {
        return true;
    }
    const bool angle =
        std::any_of(ts.begin(), ts.end(), [](const Token& t) { return is_unit(t) && in_degrees(t.text); });
    const std::vector<Token> rs = tokens(result);
    const bool result_in_degrees =
        rs.size() > 1 && rs[0].kind == Token::Kind::number && is_unit(rs[1]) && in_degrees(rs[1].text);
    return !angle && result_in_degrees;
}

}  // namespace

std::string half_up(double value, int decimals)
{
    // The value's decimal form to 15 significant figures, the digits a
    // double carries, so that 707 x 0.950 reads 671.65 and rounds to 671.7.
    const double magnitude = std::abs(value);
    const int whole = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(15 - whole, 0, 15), value);
    return round_printed(buffer, decimals);
}

bool rounds_to(double value, std::string_view printed)
{
    const int decimals = printed_decimals(printed);
    return number_value(half_up(value, decimals)) == number_value(round_printed(printed, decimals));
}

std::optional<double> evaluate_arithmetic(std::string_view expression)
{
    std::vector<Token> ts = tokens(expression);
    // A unit after a figure is the reader's, not the arithmetic's.
    ts.erase(std::remove_if(ts.begin(), ts.end(), [](const Token& t) { return t.kind == Token::Kind::unit; }),
             ts.end());
    for (const Token& t : ts) {
        if (t.kind != Token::Kind::number && t.kind != Token::Kind::op && t.kind != Token::Kind::open &&
            t.kind != Token::Kind::close && t.kind != Token::Kind::bar && t.kind != Token::Kind::function) {
            return std::nullopt;
        }
    }
    return Parser(std::move(ts)).whole();
}

int printed_decimals(std::string_view figure)
{
    const std::size_t point = figure.find('.');
    if (point == std::string_view::npos) {
        return 0;
    }
    std::size_t end = point + 1;
    while (end < figure.size() && is_digit(figure[end])) {
        ++end;
    }
    return static_cast<int>(end - point - 1);
}

std::string round_printed(std::string_view figure, int decimals)
{
    std::string digits;
    bool negative = false;
    int have = 0;
    bool after_point = false;
    for (char c : figure) {
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            after_point = true;
        } else if (is_digit(c)) {
            digits += c;
            have += after_point ? 1 : 0;
        }
    }
    while (have < decimals) {
        digits += '0';
        ++have;
    }
    // Drop the surplus decimals, carrying one when the first dropped is 5 or more.
    const std::size_t keep = digits.size() - static_cast<std::size_t>(have - decimals);
    const bool up = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0 && digits[i] == '9'; --i) {
            digits[i] = '0';
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i];
        }
    }
    while (digits.size() < static_cast<std::size_t>(decimals) + 1) {
        digits.insert(digits.begin(), '0');
    }
    std::string out = digits.substr(0, digits.size() - decimals);
    if (decimals > 0) {
        out += "." + digits.substr(digits.size() - decimals);
    }
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (negative && !zero ? "-" : "") + out;
}

LineVerdict check_line(std::string_view expression, std::string_view result)
{
    LineVerdict verdict;
    auto fail = [&](std::string why) {
        if (verdict.kind != LineVerdict::Kind::fails) {
            verdict.kind = LineVerdict::Kind::fails;
            verdict.why = std::move(why);
        }
    };
    const std::optional<Figure> printed = first_figure(result);

    // "a -> b" in the result: b is a rounded once, from a as printed.
    if (printed) {
        const std::string_view rest = result.substr(printed->end);
        const std::size_t arrow = rest.find("->");
        if (arrow != std::string_view::npos && trimmed(rest.substr(0, arrow)).empty()) {
            const std::optional<Figure> shorter = first_figure(rest, arrow + 2);
            if (shorter && printed_decimals(shorter->text) < printed_decimals(printed->text)) {
                ++verdict.checks;
                if (!restates(printed->text, shorter->text)) {
                    fail(printed->text + " rounds to " + round_printed(printed->text, printed_decimals(shorter->text)));
                }
            }
        }
    }

    // "interpolated a" and the figure it is read as: the next "as b" or "= b",
    // or the result when a closes the expression.
    const std::string whole = std::string(expression) + " | " + std::string(result);
    bool interpolation = false;
    for (std::size_t at = whole.find("interpolated "); at != std::string::npos;
         at = whole.find("interpolated ", at + 1)) {
        const std::size_t start = at + 13;
        const std::optional<Figure> exact = first_figure(whole, start);
        if (!exact || (exact->end - exact->text.size()) != start) {
            continue;
        }
        std::optional<Figure> read_as;
        const std::string_view after = std::string_view(whole).substr(exact->end);
        for (const char* lead : {", read to the table's decimals as ", " = ", " | read to the table's decimals as ",
                                 " | read as ", " | "}) {
            if (after.rfind(lead, 0) == 0) {
                read_as = first_figure(whole, exact->end + std::string_view(lead).size());
                if (read_as && read_as->end - read_as->text.size() != exact->end + std::string_view(lead).size()) {
                    read_as.reset();
                }
                break;
            }
        }
        if (!read_as) {
            continue;
        }
        interpolation = true;
        ++verdict.checks;
        if (!restates(exact->text, read_as->text)) {
            fail("interpolated " + exact->text + " rounds to " +
                 round_printed(exact->text, printed_decimals(read_as->text)) + ", not " + read_as->text);
        }
    }

    const std::string_view expr = without_remark(expression);
    if (expr.empty() || interpolation) {
        if (verdict.checks == 0) {
            verdict.why = expr.empty() ? "a stated figure" : unread_form(expr);
            return verdict;
        }
        if (verdict.kind != LineVerdict::Kind::fails) {
            verdict.kind = LineVerdict::Kind::holds;
        }
        return verdict;
    }

    // The expression, each part of a chain giving the next, the last the result.
    const std::vector<std::string_view> chain = parts(expr);
    if (units_set_result_apart(expr, result)) {
        verdict.kind = LineVerdict::Kind::unread;
        verdict.why = "a figure with its unit inside the expression";
        verdict.checks = 0;
        return verdict;
    }
    std::vector<double> values;
    for (std::string_view part : chain) {
        const std::optional<double> v = evaluate_arithmetic(part);
        if (!v && verdict.checks > 0) {  // the restatement alone is read
            if (verdict.kind != LineVerdict::Kind::fails) {
                verdict.kind = LineVerdict::Kind::holds;
            }
            return verdict;
        }
        if (!v) {
            verdict.kind = LineVerdict::Kind::unread;
            verdict.why = trimmed(part).empty() ? "other" : unread_form(part);
            verdict.checks = 0;
            return verdict;
        }
        values.push_back(*v);
    }
    if (!printed) {
        verdict.kind = LineVerdict::Kind::unread;
        verdict.why = "a result without a figure";
        verdict.checks = 0;
        return verdict;
    }
    // "... = 200.0 m" closes the expression with its own result; a result
    // text that opens with words ("ratio 0.81, passes") goes on from it.
    const bool stated_inside = chain.size() > 1 && lone_figure(chain.back()) && !trimmed(result).empty() &&
                               is_alpha(trimmed(result).front());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (i + 1 == chain.size() && stated_inside) {
            break;
        }
        ++verdict.checks;
        if (i + 1 == chain.size()) {
            // The figure after the result's last '=' may restate it ("4830.0 /
            // 2.3400 = 2064.10 t", "300.33 cm = 3.0033 m"): either reading holds.
            const std::size_t last_equals = result.rfind('=');
            const std::optional<Figure> restated =
                last_equals == std::string_view::npos ? std::nullopt : first_figure(result, last_equals + 1);
            if (!rounds_to(values[i], printed->text) && !(restated && rounds_to(values[i], restated->text))) {
                fail("gives " + fixed_text(values[i], printed_decimals(printed->text) + 2));
            }
            continue;
        }
        // "a x b = c m3 x d": a figure written with its unit closes the step
        // and the next goes on from it.
        if (const std::optional<Token> step = closing_figure(chain[i + 1])) {
            if (!rounds_to(values[i], step->text)) {
                fail(std::string(trimmed(chain[i])) + " gives " +
                     fixed_text(values[i], printed_decimals(step->text) + 2) + ", not " + step->text);
            }
            continue;
        }
        // "a x b = c": the next part, a lone figure, is the value rounded
        // once. "a x b = c - d": the next part is worked from figures of its
        // own, each the rounding of a term to its last decimal, so it stands
        // from the value by at most their half units together.
        const std::vector<Token> next = tokens(chain[i + 1]);
        int places = 9;
        double bound = 0;
        for (const Token& t : next) {
            if (t.kind == Token::Kind::number) {
                places = std::min(places, printed_decimals(t.text));
                bound += 0.5 * std::pow(10.0, -printed_decimals(t.text));
            }
        }
        const bool lone = next.size() == 1 && next.front().kind == Token::Kind::number;
        if (lone ? !rounds_to(values[i], next.front().text)
                 : std::abs(values[i] - values[i + 1]) > bound * (1 + 1e-9) + 1e-12 * std::abs(values[i])) {
            fail(std::string(trimmed(chain[i])) + " gives " + fixed_text(values[i], places + 2) + ", not " +
                 std::string(trimmed(chain[i + 1])));
        }
    }
    if (verdict.kind != LineVerdict::Kind::fails) {
        verdict.kind = LineVerdict::Kind::holds;
    }
    return verdict;
}

}  // namespace testsupport
