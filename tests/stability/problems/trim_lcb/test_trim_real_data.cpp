// The built-in worked example against the shipped Ship A tables.

#include "support/support.h"

#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

using namespace stability;

namespace {

Json built_in_example()
{
    // The weights change her by 800 - 200 = 600 t, which takes 21189 t to the 21789 t expected
    // below; the ballast is negative because it leaves her.
    return {{"lbp_m", 137.5},
            {"water_rd", 1.025},
            {"initial_displacement_t", 21189.0},
            {"lcg_initial_foap_m", 68.4},
            {"weights",
             {{{"name", "cargo"}, {"w_t", 800.0}, {"lcg_foap_m", 50.0}},
              {{"name", "ballast"}, {"w_t", -200.0}, {"lcg_foap_m", 80.0}}}}};
}

TEST(TrimRealData, BuiltInExampleOnShipA)
{
    // The data folder must be set before solve, which reads Ship A's tables.
    set_data_dir(testsupport::source_data_dir());
    const Json r = solve("P-TRIM-LCB", built_in_example());
    EXPECT_NEAR(r.at("displacement_final_t").get<double>(), 21789.0, 0.05);
    EXPECT_NEAR(r.at("tmd_final_m").get<double>(), 10.000, 0.002);
    EXPECT_NEAR(r.at("lcb_final_foap_m").get<double>(), 68.71, 0.01);
    // Moments over the final displacement: (21189 x 68.4 + 800 x 50 - 200 x 80) / 21789 = 67.618
    // m. BG is then the LCB less this, 68.71 - 67.618 = 1.092 m.
    EXPECT_NEAR(r.at("lcg_final_foap_m").get<double>(), 67.618, 0.005);
    EXPECT_NEAR(r.at("bg_m").get<double>(), 1.092, 0.005);
    EXPECT_EQ(r.at("programme"), "forward");
    // The first stage of the working names the ship and then her length.
    const Json& first = r.at("_working").at(0);
    EXPECT_EQ(first.at("lines").at(0).at("result"),
              "Ship A (no ship named; the MCA Ship A book is the default), table shipA_hydrostatics");
    EXPECT_EQ(first.at("lines").at(1).at("result"), "137.50 m (from the question)");
    EXPECT_TRUE(first.at("notes").empty());  // the book's LBP is the question's: no LBP note
    EXPECT_TRUE(r.contains("draught_fwd_final_m"));
    EXPECT_TRUE(r.contains("draught_aft_final_m"));
}

}  // namespace
