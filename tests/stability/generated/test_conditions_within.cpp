// Generated over every catalogue question and worked example: each
// displacement, draught and KG an answer publishes under a condition's
// name lies within the ship the ship model gives her (her book, named or
// read, or the hull she states): her displacement within her book's rows
// and not below her lightship, an upright or end draught from zero to below
// her moulded depth, her KG above the keel.

#include "support/generated_checks.h"

#include "stability/json.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

using stability::Json;
namespace generated = testsupport::generated;

namespace {

bool has_any(std::string_view key, std::initializer_list<std::string_view> words)
{
    for (std::string_view word : words) {
        if (key.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// A condition's own figures, by the names the results give them: not one
// asked for, a limit, a change, a part of her or a draught heeled.
bool is_displacement(std::string_view key)
{
    return key.find("displacement") != std::string_view::npos && key.ends_with("_t") &&
           !has_any(key, {"volume", "required", "bracket", "underdeck", "summer", "light", "lifted_t", "_per_"});
}

bool is_draught(std::string_view key)
{
    return key.find("draught") != std::string_view::npos && key.ends_with("_m") &&
           !has_any(key, {"air_draught", "heeled", "in_turn", "max_draught", "increase", "change", "distance",
                          "required", "sinkage", "marks"});
}

bool is_kg(std::string_view key)
{
    const bool hers = key.starts_with("kg_") || key.starts_with("final_kg") || key.starts_with("fluid_kg") ||
                      key.starts_with("light_kg") || key.starts_with("lightship_kg");
    return hers && key.ends_with("_m") &&
           !has_any(key, {"max", "required", "sin_", "permitted", "allowable", "lifted", "suspended", "stowed",
                          "of_water", "parcel", "kg_at_max_list"});
}

std::vector<generated::Variant> as_stated(const testsupport::StoredQuestion& question, const generated::Answer&)
{
    const generated::Place whole{Json::json_pointer(), "", true, "(as stated)", "(as stated)"};
    return {{whole, question.given, "the question as stated"}};
}

std::optional<std::string> within_her_ship(const generated::Variant& variant, const generated::Answer&,
                                           const generated::Answer& after)
{
    if (after.refused) {
        return "refused: " + after.message;
    }
    const generated::ShipEnds ends = generated::ends_of(variant.given, after);
    for (const auto& [key, value] : after.figures.items()) {
        if (!value.is_number()) {
            continue;
        }
        const double x = value.get<double>();
        if (is_displacement(key)) {
            if (ends.greatest_displacement_t && x > *ends.greatest_displacement_t + 0.05) {
                return key + " = " + std::to_string(x) + " t past " + ends.ship + "'s book";
            }
            if (ends.lightship_t && x < *ends.lightship_t - 0.05) {
                return key + " = " + std::to_string(x) + " t below " + ends.ship + "'s lightship";
            }
        } else if (is_draught(key)) {
            if (x < -0.0005) {
                return key + " = " + std::to_string(x) + " m below zero";
            }
            if (ends.depth_m && x >= *ends.depth_m - 0.0005) {
                return key + " = " + std::to_string(x) + " m at or above her depth of " +
                       std::to_string(*ends.depth_m) + " m";
            }
        } else if (is_kg(key) && !(x > 0.0)) {
            return key + " = " + std::to_string(x) + " m at or below the keel";
        }
    }
    return std::nullopt;
}

const generated::Check CONDITIONS = {"conditions within", as_stated, within_her_ship};

class ConditionsWithin : public ::testing::TestWithParam<std::string> {};

TEST_P(ConditionsWithin, EveryConditionAnAnswerPublishesLiesWithinHerShip)
{
    generated::run(GetParam(), CONDITIONS);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ConditionsWithin, generated::problem_types(), testsupport::type_test_name);

}  // namespace
