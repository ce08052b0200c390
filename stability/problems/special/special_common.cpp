/*
 * Turns the loosely written JSON of a question into the figures, ship's book, water and curve
 * readings its solvers work from. Names and curves are first reduced to plain numbers and pairs;
 * free text is flattened and searched for a ship, and the hint found there goes with the
 * displacement, draught and water into the book search. The water must therefore be settled before
 * ship_for() is called. Nothing is kept between calls: notes gather in a vector the caller passes
 * in. A figure that cannot be used is thrown as ValueError, while something merely not found comes
 * back as an empty optional.
 */
#include "stability/problems/special/special_common.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/figures/special.h"
#include "stability/numfmt.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace stability::problems::special {
namespace {

// Angles are multiplied by this on the way into a trigonometric function and divided by it on the
// way out of atan_deg().
constexpr double RAD_PER_DEG = std::numbers::pi / 180.0;

/// Bisections of a crossing once a sample has passed it.
constexpr int CROSS_BISECTIONS = 60;

// Walks depth first and pushes each key just before the texts of its own value. ship_hint() relies
// on the two being neighbours, since that is what makes a key and its value read as one phrase.
void gather_text(const Json& value, std::vector<std::string>& out)
{
    if (value.is_string()) {
        out.push_back(given::lower(value.get<std::string>()));
    } else if (value.is_object()) {
        for (const auto& [key, inner] : value.items()) {
            out.push_back(given::lower(key));
            gather_text(inner, out);
        }
    } else if (value.is_array()) {
        for (const Json& inner : value) {
            gather_text(inner, out);
        }
    }
}

// The comparison is case-sensitive, so both the text and the fragments must already be in lower
// case, as all_text() delivers.
bool holds_any(const std::string& text, std::initializer_list<std::string_view> fragments)
{
    return std::any_of(fragments.begin(), fragments.end(),
                       [&](std::string_view f) { return text.find(f) != std::string::npos; });
}

}  // namespace

std::optional<int> number_in_name(std::string_view text)
{
    std::size_t start = 0;
    // The cast to unsigned char is required: isdigit() is undefined for a negative char, which a
    // byte of accented text can be.
    while (start < text.size() && !std::isdigit(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    if (start == text.size()) {
        return std::nullopt;
    }
    int n = 0;
    for (std::size_t i = start; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Tested before the multiplication, so n is at most 100000000 when a digit is added and
        // can reach no more than 1000000009, which fits a 32-bit int. Digits after the break are
        // dropped.
        if (n > 100000000) {
            break;  // no hold is numbered so high; keep clear of overflow
        }
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

// Tries three readings in turn: the value as a number, the whole text as a number, then the digits
// inside a name. A text that is itself a number, such as "4.5", never reaches the name reading, so
// it is refused for its fraction and not taken as 4.
int space_key(const Json& value, const std::string& where, std::string_view what)
{
    const std::string text = value.is_string() ? given::trimmed(value.get<std::string>()) : std::string();
    std::optional<double> n = given::number(value);
    if (!n && value.is_string() && !text.empty()) {
        std::size_t used = 0;
        try {
            // stod() stops at the first character it cannot use, so "2 hold" gives 2 with one
            // character used; comparing that count with the length leaves such a text to the name
            // reading. It also accepts "inf" and "nan", which isfinite() drops. Its exceptions are
            // swallowed because a text that is no number may still be a name.
            const double x = std::stod(text, &used);
            if (used == text.size() && std::isfinite(x)) {
                n = x;
            }
        } catch (const std::exception&) {
        }
        if (!n) {
            // A name with a number: its first run of digits, unless a
            // decimal part follows it ("No. 4.5").
            const std::size_t start = text.find_first_of("0123456789");
            const std::size_t end = start == std::string::npos ? start : text.find_first_not_of("0123456789", start);
            // In "No. 4.5" the digits end at index 5, where a point is followed by another digit,
            // so the name is refused. In "No. 4." nothing follows the point, and the name gives 4.
            const bool fraction = end != std::string::npos && end + 1 < text.size() && text[end] == '.' &&
                                  std::isdigit(static_cast<unsigned char>(text[end + 1]));
            if (start != std::string::npos && !fraction) {
                return *number_in_name(text);
            }
        }
    }
    // The test for an empty n must come first, as the others read it. 2.0 passes and 4.5 fails
    // against its floor; the upper bound also keeps the cast to int below within range.
    if (!n || *n != std::floor(*n) || *n < 1.0 || *n > 1e6) {
        std::string stated = value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
        // Caps the quoted value at 40 characters, 37 of its own and three dots, so that a large
        // nested value cannot swamp the message.
        if (stated.size() > 40) {
            stated = stated.substr(0, 37) + "...";
        }
        throw ValueError(where + " = " + stated + " cannot be " + std::string(what) +
                         (n ? ": it must be a whole number, from 1" : ": it must be a number, or a name with one"));
    }
    return static_cast<int>(*n);
}

// Both vectors run in step, so `places` needs an entry for each number. Comparing each number only
// with those before it puts the blame on the later statement and cites the earliest one: for 1, 2,
// 1 the third place is refused and the first is cited.
void refuse_repeated_spaces(const std::vector<int>& numbers, const std::vector<std::string>& places,
                            std::string_view what)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (numbers[j] == numbers[i]) {
                throw ValueError(places[i] + " names " + std::string(what) + " " + std::to_string(numbers[i]) +
                                 " again (" + places[j] + " names it): each is stated once");
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Readers

std::vector<Json> items_of(const Json& value)
{
    std::vector<Json> items;
    if (value.is_object()) {
        items.push_back(value);
    } else if (value.is_array()) {
        // Skipped elements leave no gap, so an item's index in the result can be lower than its
        // index in the question's list.
        for (const Json& element : value) {
            if (element.is_object()) {
                items.push_back(element);
            }
        }
    }
    return items;
}

std::vector<std::pair<double, double>> pairs_from_curve(const Json& value)
{
    std::vector<std::pair<double, double>> pairs;
    if (value.is_object()) {
        for (const auto& [key, ordinate] : value.items()) {
            auto x = gz::to_number(Json(key));
            auto y = gz::to_number(ordinate);
            if (x && y) {
                pairs.emplace_back(*x, *y);
            }
        }
    } else if (value.is_array()) {
        for (const Json& element : value) {
            if (!element.is_array() || element.size() != 2) {
                continue;
            }
            auto x = gz::to_number(element[0]);
            auto y = gz::to_number(element[1]);
            if (x && y) {
                pairs.emplace_back(*x, *y);
            }
        }
    }
    // Sorted as numbers, because keys held as text would put "10" before "5". Repeated angles are
    // kept, the smaller ordinate first.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::string all_text(const Json& value)
{
    std::vector<std::string> parts;
    gather_text(value, parts);
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) {
            out += ' ';
        }
        out += part;
    }
    return out;
}

int decimals(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) {
        return 0;
    }
    const std::string text = shortest(*value);
    if (text.find_first_of("eE") != std::string::npos) {
        return 0;
    }
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        return 0;
    }
    std::size_t last = text.size();
    while (last > point + 1 && text[last - 1] == '0') {
        --last;
    }
    return static_cast<int>(last - point - 1);
}

// ---------------------------------------------------------------------------
// Figures and words

double r(double value, int decimals)
{
    return round_half_up(value, decimals);
}

double sin_deg(double degrees)
{
    return std::sin(degrees * RAD_PER_DEG);
}

double cos_deg(double degrees)
{
    return std::cos(degrees * RAD_PER_DEG);
}

double tan_deg(double degrees)
{
    return std::tan(degrees * RAD_PER_DEG);
}

double atan_deg(double ratio)
{
    return std::atan(ratio) / RAD_PER_DEG;
}

std::string station(double position_m)
{
    const double whole = std::round(position_m);
    // The tolerance absorbs rounding error from arithmetic, so 19.9999999999 is named "20". Going
    // through an integer keeps all the digits of a large whole number, which six significant
    // figures would not.
    if (std::fabs(position_m - whole) <= 1e-9) {
        return std::to_string(static_cast<long long>(whole));
    }
    std::string text = general(position_m);
    std::replace(text.begin(), text.end(), '.', 'p');
    return text;
}

std::string ok(bool flag)
{
    return flag ? "OK" : "NOT OK";
}

// ---------------------------------------------------------------------------
// Book, water and notes

std::optional<std::string> ship_hint(const Json& given)
{
    // A ship the question names is that book, or no book at all.
    const NamedShip named = named_ship(given);
    if (named.kind == NamedShip::Kind::book) {
        return named.key;
    }
    // The search ends here for a named ship that is no book; otherwise other words of the question
    // could match below and give her a book that is not hers.
    if (named.named()) {
        return std::nullopt;
    }
    // Every text of the question is searched, the ship's own name with the
    // rest; her name is read as the ship's under whichever name states it
    // ("book": "B" is Ship B as "ship": "B" is).
    const std::string name = given::joined_text(given, figures::ship);
    const std::string text = (name.empty() ? std::string() : "ship " + given::lower(name) + " ") + all_text(given);
    // Ship B is tried first, so a text that mentions both ships gives "B".
    if (holds_any(text, {"shipb", "ship b", "vessel b"})) {
        return "B";
    }
    if (holds_any(text, {"shipa", "ship a", "vessel a"})) {
        return "A";
    }
    return std::nullopt;
}

namespace {

/// The unit's search: its own note for Ship B, and a stated draught held
/// against the book's at the stated displacement.
constexpr gz::ShipSearch SHIP_SEARCH{
    "The condition lies outside Ship A's tables and inside Ship B's, so Ship B's book is read.", true};

}  // namespace

void note_unknown_ship(const Json& given, std::vector<std::string>& notes)
{
    auto note = unknown_ship_note(given);
    // The same question may be passed here more than once with one vector, by a solver and again
    // through ship_for(), so the note is looked for before it is added.
    if (note && std::find(notes.begin(), notes.end(), *note) == notes.end()) {
        notes.push_back(*note);
    }
}

std::optional<Ship> ship_for(const Json& given, std::optional<double> displacement_t, std::optional<double> draught_m,
                             const Water& water, std::vector<std::string>* notes, std::string_view needed)
{
    const NamedShip named = named_ship(given);
    // Settled before the book search, because ship_hint() gives nothing for these ships and the
    // search would then infer a book from the displacement or draught.
    if (named.kind == NamedShip::Kind::unknown || named.kind == NamedShip::Kind::box) {
        if (!needed.empty()) {
            if (named.kind == NamedShip::Kind::box) {
                throw ValueError("The question names a box-shaped vessel, which has no book, and " +
                                 std::string(needed) + " cannot be read without one.");
            }
            refuse_unknown_ship(named, needed);
        }
        if (notes) {
            note_unknown_ship(given, *notes);
        }
        return std::nullopt;
    }
    return gz::find_ship(ship_hint(given), displacement_t, draught_m, water, SHIP_SEARCH, notes);
}

Water water_of(const Json& given, double def)
{
    // A density stated as a figure outranks anything said under `water`, and the default is used
    // only when neither can be read.
    if (auto rd = num(given, figures::special_water_rd)) {
        return Water(*rd);
    }
    if (auto water = water_from(given::value_of(given, figures::special_water), def)) {
        return *water;
    }
    return Water(def);
}

StatedKm question_km(const Json& given)
{
    return stated_km(num(given, figures::special_km), num(given, figures::turn_kb), num(given, figures::bm));
}

// Looks at the same two sources as water_of(). The two must change together, or water_noted()
// would report an assumption the question did not need, or leave one unreported.
bool water_stated(const Json& given)
{
    return num(given, figures::special_water_rd).has_value() ||
           water_from(given::value_of(given, figures::special_water)).has_value();
}

Water water_noted(const Json& given, std::vector<std::string>& notes, double def)
{
    if (!water_stated(given)) {
        notes.push_back("No water density stated (water_rd); " +
                        std::string(def == SALT_WATER_RD ? "salt water (RD 1.025)" : "RD " + general(def)) +
                        " assumed.");
    }
    return water_of(given, def);
}

void refuse_unprinted(const Json& given, const given::FigureDef& row, std::optional<double> value, const char* problem,
                      const std::string& where)
{
    // The test is on magnitude: 0.00005 and -0.00005 are both refused, while 0, 0.0001 and a
    // figure not stated pass.
    if (!value || *value == 0.0 || std::fabs(*value) >= FINEST_PRINTED) {
        return;
    }
    // An empty unit adds no blank, so the sentence reads properly for a figure without one.
    const std::string unit = *row.unit ? std::string(" ") + row.unit : std::string();
    const std::string name = where.empty() ? given::first_key(given, row).value_or(std::string(row.main_name()))
                                           : where;
    throw ValueError(std::string(problem) + " cannot work " + name + " = " + sentence_figure(*value) + unit + " as " +
                     row.what + ": it is nearer zero than " + general(FINEST_PRINTED) + unit +
                     " and not zero, which no question prints");
}

// ---------------------------------------------------------------------------
// Curves

double linear(const std::vector<double>& xs, const std::vector<double>& ys, double x)
{
    // The zero test avoids dividing by a first point at zero; its own ordinate is returned
    // instead.
    if (x <= xs.front()) {
        return xs.front() == 0.0 ? ys.front() : ys.front() * x / xs.front();
    }
    if (x >= xs.back()) {
        return ys.back();
    }
    // The first interval that holds x wins. With xs 10, 20, 20, 30, reading at 20 gives the first
    // of the two ordinates there. Between points, {10, 20} and {0.2, 0.5} at 15 give 0.2 + 0.3 * 5
    // / 10 = 0.35.
    for (std::size_t i = 1; i < xs.size(); ++i) {
        if (xs[i - 1] <= x && x <= xs[i]) {
            const double span = xs[i] - xs[i - 1];
            if (span == 0.0) {
                return ys[i];
            }
            return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / span;
        }
    }
    return ys.back();
}

// Only signs at the samples are compared, so `step` must be above zero and finer than the features
// sought: a rise and fall within one step goes unseen. When hi is not above lo no sample is taken
// and nothing is returned.
std::optional<double> cross(const std::function<double(double)>& curve, const std::function<double(double)>& other,
                            double lo, double hi, double step)
{
    auto d = [&](double x) { return curve(x) - other(x); };
    const long n = static_cast<long>(std::ceil((hi - lo) / step));
    double previous_x = lo;
    double previous = d(lo);
    for (long i = 1; i <= n; ++i) {
        // Each x is worked from lo, so rounding does not build up over the steps, and the last is
        // held to hi. From 0 to 0.05 by 0.02, n is 3 and the samples are 0.02, 0.04 and 0.05.
        const double x = std::min(lo + static_cast<double>(i) * step, hi);
        const double here = d(x);
        // The strict test on the previous sample is what leaves out a curve that starts level or
        // above. If it later drops below the other and rises again, that later meeting is
        // reported.
        if (previous < 0.0 && here >= 0.0) {
            double low = std::max(lo, previous_x - step);
            double high = x;
            // The difference at `high` stays zero or above throughout. A bracket of at most two
            // steps, 0.04 at the default, halved 60 times is narrower than the spacing of doubles
            // at ordinary angles, so more passes would gain nothing.
            for (int k = 0; k < CROSS_BISECTIONS; ++k) {
                const double mid = (low + high) / 2.0;
                if (d(mid) < 0.0) {
                    low = mid;
                } else {
                    high = mid;
                }
            }
            return (low + high) / 2.0;
        }
        previous_x = x;
        previous = here;
    }
    return std::nullopt;
}

}  // namespace stability::problems::special
