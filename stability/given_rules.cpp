// The rules that judge the figures of a question against each other (a
// figure's own range is its row's in the table of figures). The screens that
// run them over a question are in given_screens.cpp.

#include "stability/given_rules.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <cmath>

namespace stability::given {
namespace {

bool ends_with(std::string_view text, std::string_view part)
{
    return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
}

bool holds_any(std::string_view text, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts) {
        if (contains(text, part)) {
            return true;
        }
    }
    return false;
}

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

struct QuestionRule {
    void (*check)(const Json& given);
};

/// The first of `names` in `given` that holds a number, with its name.
std::optional<std::pair<std::string, double>> named_figure(const Json& given, std::span<const std::string_view> names)
{
    for (std::string_view name : names) {
        if (auto figure = number(value_of(given, name))) {
            return std::make_pair(std::string(name), *figure);
        }
    }
    return std::nullopt;
}

void check_removals(const Json& given);

const QuestionRule QUESTION_RULES[] = {
    // KB above KM: BM = KM - KB would be negative.
    {[](const Json& g) {
        static constexpr std::string_view KB[] = {"kb_m", "kb_initial_m"};
        static constexpr std::string_view KM[][2] = {{"km_m", "kmt_m"}, {"km_initial_m", "km_initial_m"}};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string_view kb_names[] = {KB[i]};
            const std::string_view km_names[] = {KM[i][0], KM[i][1]};
            const auto kb = named_figure(g, kb_names);
            const auto km = named_figure(g, km_names);
            if (kb && km && kb->second > km->second) {
                throw ValueError(kb->first + " = " + sentence_figure(kb->second) + " m lies above " + km->first +
                                 " = " + sentence_figure(km->second) +
                                 " m: the centre of buoyancy is always below the metacentre, so KB cannot exceed KM");
            }
        }
    }},
    // Weights consumed and discharged cannot come to all she weighs: what
    // leaves the ship is less than what she was and what was loaded.
    {[](const Json& g) { check_removals(g); }},
};

// What leaves the ship (the weights of lists of consumption or discharge,
// a discharge stated as a negative weight, a stated consumption) against her
// initial displacement and what is loaded; refused when it is all of her.
void check_removals(const Json& given)
{
    static constexpr std::string_view INITIAL[] = {"initial_displacement_t", "displacement_t",
                                                   "displacement_departure_t"};
    const auto initial = named_figure(given, INITIAL);
    if (!initial) {
        return;
    }
    double removed = 0.0;
    double loaded = 0.0;
    for (const auto& [key, value] : given.items()) {
        const std::string name = lower(key);
        const bool removal = holds_any(name, {"consum", "discharg"});
        if (auto figure = number(value); figure && removal && ends_with(name, "_t")) {
            removed += std::fabs(*figure);
        }
        if (!value.is_array()) {
            continue;
        }
        const bool loading = is_one_of(name, {"weights", "loaded", "cargo", "cargo_operations", "to_be_fitted"});
        for (const Json& item : value) {
            const auto w = number(value_of(item, "w_t"));
            if (!w) {
                continue;
            }
            if (removal || *w < 0.0) {
                removed += std::fabs(*w);
            } else if (loading) {
                loaded += *w;
            }
        }
    }
    const double total = initial->second + loaded;
    if (removed > 0.0 && removed >= total) {
        throw ValueError("the weights consumed and discharged come to " + sentence_figure(removed, 1) +
                         " t, at least the " + sentence_figure(total, 1) + " t of " + initial->first +
                         (loaded > 0.0 ? " and the weights loaded" : "") +
                         ": she cannot lose all she weighs, so the question's figures cannot all be right");
    }
}

}  // namespace

void check_question_rules(const Json& given)
{
    for (const QuestionRule& rule : QUESTION_RULES) {
        rule.check(given);
    }
}

}  // namespace stability::given
