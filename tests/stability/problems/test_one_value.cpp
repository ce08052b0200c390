// Names that read as one result hold one value: the final displacement of a
// lift is one W, after the lift; the final KG of a derrick question answered
// at the critical instant is that instant's, and the KG after the weight has
// landed goes only by the names of the condition after the lift.

#include "support/stored_questions.h"

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stability;

namespace {

Json stored(const std::string& id)
{
    for (const testsupport::StoredQuestion& question : testsupport::stored_questions()) {
        if (question.id == id) {
            return question.given;
        }
    }
    ADD_FAILURE() << "no stored question " << id;
    return Json::object();
}

struct Names {
    const char* id;
    const char* problem;
    std::vector<const char*> names;  // each present, all one value
    double value;
    std::vector<const char*> absent;  // names of the figure no longer written with another condition's value
};

TEST(OneValue, NamesOfOneResultHoldOneFigure)
{
    const Names cases[] = {
        // MAXGM-A02: 12 267 t before, 60 t loaded: W after the operation is
        // 12 267 + 60 = 12 327 t under both names (final_displacement_t was
        // the displacement before the lift).
        {"MAXGM-A02", "P-LIST-MAXGM", {"displacement_final_t", "final_displacement_t"}, 12327.0, {}},
        // LIST-A07: 13 500 t at KG 7.2, 75 t hung at the 24 m head: KG at the
        // critical instant (13 500 x 7.2 + 75 x 24) / 13 575 = 7.2928 m, the
        // answer. Landed at Kg 5: (97 200 + 375) / 13 575 = 7.1878 m, after
        // the lift only.
        {"LIST-A07",
         "P-LIST-FSM",
         {"kg_final_m", "kg_fluid_m", "kg_effective_m", "final_kg_m"},
         7.2928,
         {"kg_fluid_final_m", "kg_effective_final_m", "final_kg_effective_m", "kg_solid_final_m"}},
        {"LIST-A07", "P-LIST-FSM", {"kg_fluid_after_m", "kg_after_m", "kg_solid_after_m"}, 7.1878, {}},
    };
    for (const Names& c : cases) {
        const Json out = solve(c.problem, stored(c.id));
        for (const char* name : c.names) {
            ASSERT_TRUE(out.contains(name)) << c.id << " " << name;
            EXPECT_NEAR(out.at(name).get<double>(), c.value, 5e-5) << c.id << " " << name;
        }
        for (const char* name : c.absent) {
            EXPECT_FALSE(out.contains(name)) << c.id << " " << name;
        }
    }
}

}  // namespace
