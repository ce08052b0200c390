// Bilging at the edges of floating: a box whose lost buoyancy is more than
// the reserve she has left founders, an end compartment that drowns her deck
// at one end says so, and a side space that floods nothing says that. Each
// row's figures are worked by hand in its comment.

#include "bilging_fixture.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace stability;
using namespace bilgetest;

namespace {

/// 100 x 20 x 7 m at 6 m: 2000 m3 of reserve before any damage.
Json deep_box(Json compartment)
{
    Json g = box();
    g["depth_m"] = 7.0;
    g["compartment"] = std::move(compartment);
    return g;
}

}  // namespace

TEST(BilgingEdges, SheFoundersWhenTheLostBuoyancyExceedsTheReserveLeft)
{
    struct Row {
        const char* what;
        Json compartment;
        const char* message;            // null: she floats
        std::optional<double> draught;  // the bilged draught when she floats
    };
    // The reserve is the intact waterplane times the freeboard: (L B - a)
    // (D - d) where the space is open to the sea, L B (D - d) above a flat.
    const Row rows[] = {
        // a = 40 x 20 = 800 m2; lost 800 x 6 = 4800 m3; reserve 1200 x 1.
        {"40 m amidships",
         {{"length_m", 40.0}, {"position", "amidships"}, {"permeability", 1.0}},
         "She founders: 4800.0 m3 of buoyancy lost against 1200.0 m3 of reserve.",
         std::nullopt},
        // a = 300 m2; lost 1800 m3 against 1700 m3 (d2 would be 7.059 m).
        {"15 m amidships",
         {{"length_m", 15.0}, {"position", "amidships"}, {"permeability", 1.0}},
         "She founders: 1800.0 m3 of buoyancy lost against 1700.0 m3 of reserve.",
         std::nullopt},
        // a = 400 m2 at mu 0.5; lost 2400 m3 against 1600 m3.
        {"40 m at mu 0.5",
         {{"length_m", 40.0}, {"position", "amidships"}, {"permeability", 0.5}},
         "She founders: 2400.0 m3 of buoyancy lost against 1600.0 m3 of reserve.",
         std::nullopt},
        // Below a flat at 4 m: a = 600 m2, lost 600 x 4 = 2400 m3; the
        // waterplane is whole, reserve 2000 x 1 = 2000 m3.
        {"30 m under a flat",
         {{"length_m", 30.0}, {"position", "amidships"}, {"permeability", 1.0}, {"flat_height_m", 4.0}},
         "She founders: 2400.0 m3 of buoyancy lost against 2000.0 m3 of reserve.",
         std::nullopt},
        // a = 280 m2; lost 1680 m3 against 1720 m3: she floats at 6 +
        // 1680 / 1720 = 6.9767 m.
        {"14 m amidships",
         {{"length_m", 14.0}, {"position", "amidships"}, {"permeability", 1.0}},
         nullptr,
         6.0 + 1680.0 / 1720.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Json given = deep_box(row.compartment);
        if (row.message) {
            EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", given), ValueError, row.message);
        } else {
            const Json r = solve("P-BILGE-MID", given);
            EXPECT_NEAR(r.at("draught_final_m").get<double>(), *row.draught, 1e-9);
        }
    }
}

TEST(BilgingEdges, AnEndCompartmentThatDrownsTheDeckSaysWhichEnd)
{
    // 100 x 16 m at 6 m with a 12 m forward compartment: the bodily sinkage
    // 12 x 16 x 6 / (88 x 16) = 0.818 m leaves her at 6.818 m, and the trim
    // by the head puts the forward end deepest.
    struct Row {
        double depth;
        bool drowned;
    };
    const Row rows[] = {{7.5, true}, {12.0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.depth);
        Json given = {{"length_m", 100.0},
                      {"breadth_m", 16.0},
                      {"draught_m", 6.0},
                      {"depth_m", row.depth},
                      {"kg_m", 6.0},
                      {"water_rd", 1.025},
                      {"compartment", {{"length_m", 12.0}, {"position", "forward"}}}};
        const Json r = solve("P-BILGE-END", given);
        const double fwd = r.at("draught_fwd_final_m").get<double>();
        EXPECT_GT(fwd, r.at("draught_aft_final_m").get<double>());
        EXPECT_EQ(fwd > row.depth, row.drowned);
        const std::string note = "The deck is under water at the forward end (" + fixed(fwd, 3) +
                                 " m against a depth of " + general(row.depth) + " m)";
        EXPECT_EQ(has_note(stage_ref(r, "trim"), note), row.drowned);
        EXPECT_EQ(has_note(stage_ref(r, "trim"), "The deck is under water"), row.drowned);
    }
}

TEST(BilgingEdges, ASideSpaceOfPermeabilityNoughtFloodsNothing)
{
    struct Row {
        double mu;
        const char* list;
    };
    // A full-breadth side space keeps her upright because it spans her; at mu
    // 0 it keeps her upright because nothing comes in.
    const Row rows[] = {
        {0.0, "0.000 degrees: nothing floods, so she stays upright"},
        {1.0, "0.000 degrees: the compartment spans her breadth, so she stays upright"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mu);
        const double breadth = row.mu == 0.0 ? 5.0 : 20.0;
        const Json r = solve(
            "P-BILGE-SIDE",
            with(box(), "compartment",
                 {{"length_m", 20.0}, {"breadth_m", breadth}, {"side", "starboard"}, {"permeability", row.mu}}));
        EXPECT_EQ(result_of(stage_ref(r, "list"), "List"), row.list);
    }
}
