// Generated over every catalogue question and worked example: every angle
// of list or heel an answer publishes lies within her deck edge, where the
// ship model gives her one (her book's printed angle, else her freeboard
// over her half-breadth); past it the small-angle formulas do not hold and
// the angle is withheld with its sentence.

#include "support/generated_checks.h"

#include "stability/json.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

using stability::Json;
namespace generated = testsupport::generated;

namespace {

// An angle of list or heel she is given by the answer: not a limit, a
// criterion or an angle of the curve, nor a figure the question states.
bool is_angle_of_list(std::string_view key, const Json& given)
{
    if (!key.ends_with("_deg") || (key.find("list") == std::string_view::npos &&
                                   key.find("heel") == std::string_view::npos)) {
        return false;
    }
    for (std::string_view word : {"permitted", "limit", "allowable", "deck_edge", "flooding", "criterion",
                                  "required", "range", "angle_of_"}) {
        if (key.find(word) != std::string_view::npos) {
            return false;
        }
    }
    return !given.contains(std::string(key));
}

std::vector<generated::Variant> as_stated(const testsupport::StoredQuestion& question, const generated::Answer&)
{
    const generated::Place whole{Json::json_pointer(), "", true, "(as stated)", "(as stated)"};
    return {{whole, question.given, "the question as stated"}};
}

std::optional<std::string> within_deck_edge(const generated::Variant& variant, const generated::Answer&,
                                            const generated::Answer& after)
{
    if (after.refused) {
        return "refused: " + after.message;
    }
    const generated::ShipEnds ends = generated::ends_of(variant.given, after);
    const std::optional<double> edge = generated::deck_edge_of(ends, variant.given, after);
    if (!edge) {
        return std::nullopt;
    }
    for (const auto& [key, value] : after.figures.items()) {
        if (value.is_number() && is_angle_of_list(key, variant.given) &&
            std::fabs(value.get<double>()) > *edge + 0.005) {
            return key + " = " + std::to_string(value.get<double>()) + " degrees is published past her deck edge at " +
                   std::to_string(*edge) + " degrees";
        }
    }
    return std::nullopt;
}

const generated::Check ANGLES = {"angles within", as_stated, within_deck_edge};

class AnglesWithin : public ::testing::TestWithParam<std::string> {};

TEST_P(AnglesWithin, EveryAngleOfListPublishedLiesWithinHerDeckEdge) { generated::run(GetParam(), ANGLES); }

INSTANTIATE_TEST_SUITE_P(Catalogue, AnglesWithin, generated::problem_types(), testsupport::type_test_name);

}  // namespace
