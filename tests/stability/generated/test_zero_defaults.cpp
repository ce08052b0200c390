// Every worked example and catalogue question gives the same answer with an
// optional figure whose default is nought stated as nought as with it left
// out (each way round: added as 0 where the question leaves it out, dropped
// where it states 0), and with `initially_upright` stated true as with an
// initial list of nought: she starts upright, and a list the question asks
// about stays the list asked.

#include "support/generated_checks.h"

#include "stability/given/given.h"

#include <gtest/gtest.h>

#include <array>

using stability::Json;
namespace generated = testsupport::generated;

namespace {

// The figures a question may leave out for nought: no free surface, no
// increase in it on passage, no initial list, a stow on the centreline.
constexpr std::array<const char*, 5> ZERO_DEFAULTS = {"fsm_tm", "fsc_m", "fsm_increase_tm", "initial_list_deg",
                                                      "stow_tcg_m"};

// The initial list under any name the table of figures gives it, or the flag
// saying she starts upright.
bool states_initial_list(const Json& given)
{
    for (const std::string& name : generated::names_of("initial_list_deg", true)) {
        if (given.contains(name)) {
            return true;
        }
    }
    return given.contains("initially_upright") || given.contains("upright_initially");
}

// Whether the question states the figure under any of its names.
const Json* stated(const Json& given, const std::string& name)
{
    for (const std::string& each : generated::names_of(name, true)) {
        if (given.contains(each)) {
            return &given.at(each);
        }
    }
    return nullptr;
}

generated::Place top_place(const std::string& name)
{
    generated::Place place;
    place.name = name;
    place.path = name;
    place.pattern = name;
    return place;
}

std::vector<generated::Variant> zeroed(const testsupport::StoredQuestion& question, const generated::Answer&)
{
    std::vector<generated::Variant> out;
    const Json& given = question.given;
    for (const std::string name : ZERO_DEFAULTS) {
        const Json* value = stated(given, name);
        if (value == nullptr) {
            Json with = given;
            with[name] = 0;
            out.push_back({top_place(name), std::move(with), name + " stated as 0"});
        } else if (stability::given::number(*value) == 0.0) {
            Json without = given;
            for (const std::string& each : generated::names_of(name, true)) {
                without.erase(each);
            }
            out.push_back({top_place(name), std::move(without), name + " of 0 left out"});
        }
    }
    if (!states_initial_list(given)) {
        Json upright = given;
        upright["initially_upright"] = true;
        out.push_back({top_place("initially_upright"), std::move(upright), "initially_upright stated true"});
    }
    return out;
}

std::optional<std::string> same(const generated::Variant&, const generated::Answer& base,
                                const generated::Answer& after)
{
    if (after.refused) {
        return "refused: " + after.message;
    }
    const std::string changed = generated::first_difference(base, after);
    if (changed.empty()) {
        return std::nullopt;
    }
    return "answered otherwise, first at " + changed;
}

const generated::Check ZEROED = {"zero defaults", zeroed, same};

class ZeroDefaults : public ::testing::TestWithParam<std::string> {};

TEST_P(ZeroDefaults, NoughtStatedIsNoughtLeftOut) { generated::run(GetParam(), ZEROED); }

INSTANTIATE_TEST_SUITE_P(Catalogue, ZeroDefaults, generated::problem_types(), testsupport::type_test_name);

}  // namespace
