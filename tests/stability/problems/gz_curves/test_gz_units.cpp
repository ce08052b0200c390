// The GZ unit as the registry loads it: its nine ids, in the unit's order.

#include "stability/stability.h"
#include "stability/problems/units.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stability;

namespace {

// Loads the GZ unit alone while a listener records the ids it registers, then checks that the nine
// arrive in the listed order with none failed, and that a default reset holds them again.
TEST(GZUnit, RegistersItsNineIdsInTheUnitsOrder)
{
    std::vector<std::string> calls;
    detail::set_registration_listener([&calls](const std::string& id) { calls.push_back(id); });
    detail::reset_registry({{"gz_curves", "", problems::load_gz_curves}}, {"gz_curves"});
    const std::vector<std::string> order = {"P-GZ-CRIT", "P-SIMPSON", "P-KG-MOMENTS", "P-KG-GM", "P-KG-SOLVE-X",
                                            "P-TIMBER",  "P-MAXKG",   "P-GZ-STAGES",  "P-GZ-SKETCH"};
    EXPECT_EQ(IMPLEMENTED().size(), order.size());
    EXPECT_EQ(calls, order);
    EXPECT_TRUE(FAILED().empty());

    // The listener refers to the local calls vector, so it is detached before that vector goes out
    // of scope.
    detail::set_registration_listener(nullptr);
    detail::reset_registry();
    for (const std::string& id : order) {
        EXPECT_EQ(IMPLEMENTED().count(id), 1u) << id;
    }
}

}  // namespace
