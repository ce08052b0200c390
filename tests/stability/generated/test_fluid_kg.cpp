// Every worked example and catalogue question that states her displacement
// and her KG, with a free-surface moment the type works, answers alike
// whether its KG is stated solid (KG_solid with its FSM) or fluid
// (KG_fluid = KG_solid + FSM / W, with the same FSM stated beside it): a
// fluid KG already holds the free surface, so it is never corrected again.
// Where the question states no FSM, one of W x 0.05 m is stated in both. A
// question that states a tank, a flooded space or a free surface by any
// other figure is passed over: her fluid KG would hold that surface too, and
// the check forms the fluid KG from the stated FSM alone.

#include "support/generated_checks.h"

#include "stability/figures/figures.h"
#include "stability/given/given.h"

#include <gtest/gtest.h>

using stability::Json;
namespace generated = testsupport::generated;

namespace {

const char* const SOLID = "kg_m";
const char* const FLUID = "kg_fluid_m";
const char* const FSM = "fsm_tm";
const char* const W = "displacement_t";

// The rise of G of the free surface stated where the question states none.
constexpr double ADDED_FSC_M = 0.05;

bool number_at(const Json& given, const char* name)
{
    return given.contains(name) && given.at(name).is_number();
}

// True when the solve read a row that carries the FSM's name: the type
// works the free surface stated at the question's level.
bool reads_free_surface(const generated::Answer& answer)
{
    for (const stability::given::FigureDef* row : stability::given::figures_named(FSM, true)) {
        if (answer.read.count(std::string(row->id))) {
            return true;
        }
    }
    return false;
}

// A member that states a free surface of its own: a tank, a flooded space,
// an inertia or a correction.
bool other_surface(const Json& given)
{
    for (const auto& [key, value] : given.items()) {
        if (key == FSM) {
            continue;
        }
        for (const char* word : {"tank", "inertia", "fsc", "flood", "surface", "fsm", "ballast", "hold"}) {
            if (key.find(word) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

std::vector<generated::Variant> restated(const testsupport::StoredQuestion& question, const generated::Answer&)
{
    const Json& given = question.given;
    if (!number_at(given, W) || number_at(given, SOLID) == number_at(given, FLUID) || other_surface(given)) {
        return {};
    }
    const double w = given.at(W).get<double>();
    Json with_fsm = given;
    if (!number_at(given, FSM)) {
        if (given.contains(FSM)) {
            return {};
        }
        with_fsm[FSM] = ADDED_FSC_M * w;
    }
    const double fsc = with_fsm.at(FSM).get<double>() / w;
    // The two statements of one condition, each with the KG where the
    // other had it.
    Json solid = Json::object();
    Json fluid = Json::object();
    for (const auto& [key, value] : with_fsm.items()) {
        if (key == SOLID || key == FLUID) {
            const double kg = value.get<double>();
            solid[SOLID] = key == SOLID ? kg : kg - fsc;
            fluid[FLUID] = key == FLUID ? kg : kg + fsc;
        } else {
            solid[key] = value;
            fluid[key] = value;
        }
    }
    if (!reads_free_surface(generated::answer(question.problem, solid))) {
        return {};
    }
    generated::Place place{Json::json_pointer(), FLUID, true, FLUID, FLUID};
    return {{place, std::move(fluid), "KG stated fluid beside its FSM", std::move(solid)}};
}

std::optional<std::string> judged(const generated::Variant&, const generated::Answer& solid,
                                  const generated::Answer& fluid)
{
    if (solid.refused != fluid.refused) {
        return solid.refused ? "the solid KG is refused (" + solid.message + ") and the fluid one answered"
                             : "the fluid KG is refused: " + fluid.message;
    }
    if (solid.refused) {
        return std::nullopt;
    }
    const std::string changed = generated::first_difference(solid, fluid);
    if (!changed.empty()) {
        return "the fluid KG answers otherwise than the solid one, first at " + changed;
    }
    return std::nullopt;
}

const generated::Check FLUID_KG = {"fluid KG", restated, judged};

class FluidKg : public ::testing::TestWithParam<std::string> {};

TEST_P(FluidKg, AFluidKgWithItsFsmAnswersAsTheSolidKgWithIt) { generated::run(GetParam(), FLUID_KG); }

INSTANTIATE_TEST_SUITE_P(Catalogue, FluidKg, generated::problem_types(), testsupport::type_test_name);

}  // namespace
