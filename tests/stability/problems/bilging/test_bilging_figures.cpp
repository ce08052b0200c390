// The bilging figures at the ends of their rows: each figure of the worked
// examples set to a value no box can have is refused with a sentence naming
// it, a tiny value that the figure may take prints as the small figure it is,
// and a figure stated as something that is not a number is refused rather
// than passed over.

#include "bilging_fixture.h"

#include "stability/errors.h"
#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>

using namespace stability;
using namespace bilgetest;

namespace {

Json data(const std::string& name)
{
    std::ifstream in(testsupport::source_data_dir() / name, std::ios::binary);
    return Json::parse(in);
}

/// The worked example of a type, as the catalogue ships it.
Json example(const std::string& problem)
{
    return data("examples.json").at("examples").at(problem).at("given");
}

/// A practice question's type and figures.
std::pair<std::string, Json> practice(const std::string& id)
{
    const Json catalogue = data("practice.json");
    for (const Json& entry : catalogue.at("problems")) {
        if (entry.at("id") == id) {
            return {entry.at("problem").get<std::string>(), entry.at("given")};
        }
    }
    ADD_FAILURE() << "no practice question " << id;
    return {};
}

/// The longest run of digits in any text of the working (its lines, notes
/// and sentences, not the figures of the results mapping).
std::size_t longest_digits(const Json& node)
{
    std::size_t longest = 0;
    if (node.is_string()) {
        std::size_t run = 0;
        for (char c : node.get<std::string>()) {
            run = c >= '0' && c <= '9' ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    } else if (node.is_structured()) {
        for (const Json& member : node) {
            longest = std::max(longest, longest_digits(member));
        }
    }
    return longest;
}

struct Mutant {
    const char* problem;  // whose worked example (a type), or a practice question's id
    const char* pointer;  // the figure changed
    Json value;
    const char* message;  // the start of the refusal; null: answered
};

/// Solves the worked example with the one figure changed; a refusal must
/// start with the message, an answer must print no figure of more than 15
/// digits.
void expect(const Mutant& m)
{
    auto [problem, given] = std::string(m.problem).rfind("P-", 0) == 0
                                ? std::make_pair(std::string(m.problem), example(m.problem))
                                : practice(m.problem);
    given[Json::json_pointer(m.pointer)] = m.value;
    const std::string what = std::string(m.problem) + " " + m.pointer + " = " + m.value.dump();
    try {
        const Json r = solve(problem, given);
        EXPECT_EQ(m.message, nullptr) << what << " was not refused";
        EXPECT_LE(longest_digits(r.at("_working")), 15u) << what;
    } catch (const ValueError& error) {
        ASSERT_NE(m.message, nullptr) << what << ": " << error.what();
        EXPECT_EQ(std::string(error.what()).rfind(m.message, 0), 0u) << what << ": " << error.what();
    }
}

}  // namespace

TEST(BilgingFigures, TinyAndHugeFiguresAreRefusedNamingThem)
{
    // Before each figure had a physical end, a draught of 1e-300 m gave
    // BM = B^2 / (12 d) = 400 / 1.2e-299 = 3.3e301 m, printed in full, and
    // GM 2.67e301 m; a box's figures now start at 0.1 m of draught and 1 m
    // of length and breadth, and end at 60 m (400 m along her).
    const Mutant cases[] = {
        {"P-BILGE-MID", "/draught_m", 1e-300,
         "draught_m = 1e-300 m cannot be a draught: a stated draught must be at least 0.1 m"},
        {"P-BILGE-MID", "/draught_m", 0.05, "draught_m = 0.05 m cannot be a draught"},
        {"P-BILGE-MID", "/draught_m", 1e300,
         "draught_m = 1e+300 m cannot be a draught: no ship in these books draws more than 60 m"},
        {"P-BILGE-END", "/draught_m", 1e-300, "draught_m = 1e-300 m cannot be a draught"},
        {"P-BILGE-MID", "/length_m", 1e-300, "length_m = 1e-300 m cannot be a ship's length between perpendiculars"},
        {"P-BILGE-MID", "/length_m", 1e300, "length_m = 1e+300 m cannot be a ship's length between perpendiculars"},
        {"P-BILGE-END", "/length_m", 1e-300, "length_m = 1e-300 m cannot be a ship's length between perpendiculars"},
        {"P-BILGE-MID", "/breadth_m", 1e-300, "breadth_m = 1e-300 m cannot be a breadth: it must be at least 1 m"},
        {"P-BILGE-MID", "/breadth_m", 1e300, "breadth_m = 1e+300 m cannot be a breadth: it must be at most 60 m"},
        {"P-BILGE-MID", "/depth_m", 1e-300, "depth_m = 1e-300 m cannot be a depth"},
        {"P-BILGE-MID", "/depth_m", 1e300, "depth_m = 1e+300 m cannot be a depth: it must be at most 60 m"},
        {"P-BILGE-MID", "/kg_m", 1e300, "kg_m = 1e+300 m cannot be a KG: it must be at most 60 m"},
        {"P-BILGE-MID", "/water_rd", 1e-300, "water_rd = 1e-300 cannot be the relative density of the water"},
        {"P-BILGE-MID", "/water_rd", 1e300, "water_rd = 1e+300 cannot be the relative density of the water"},
        {"P-BILGE-MID", "/heel_deg", 1e300, "heel_deg = 1e+300 deg cannot be an angle of heel"},
        // Short of 90 degrees the wall-sided lever still runs away: at
        // 89.999999 degrees tan^2 = 3.3e15 and GZ = 0.5 x 3.7 x 3.3e15 m, 20
        // digits; the heel stops at 60 degrees, where GZ = (GM + 0.5 BM x 3)
        // x 0.866, a few metres.
        {"P-BILGE-MID", "/heel_deg", 89.999999, "an angle of heel of 89.999999 degrees is outside 0 to 60 degrees"},
        {"P-BILGE-MID", "/heel_deg", 60.5, "an angle of heel of 60.5 degrees is outside 0 to 60 degrees"},
        {"P-BILGE-MID", "/heel_deg", 60.0, nullptr},
        // A heel is signed by its side, to port negative: a heel to port
        // reaches the beam ends as one to starboard does, and the unit's
        // own end of 60 degrees holds either way.
        {"P-BILGE-MID", "/heel_deg", -5.0, nullptr},
        {"P-BILGE-MID", "/heel_deg", -60.5, "an angle of heel of 60.5 degrees is outside 0 to 60 degrees"},
        {"P-BILGE-MID", "/heel_deg", -90.5, "heel_deg = -90.5 deg cannot be an angle of heel"},
        // The damaged space's own figures, named where they stand.
        {"P-BILGE-MID", "/compartment/length_m", 1e-300,
         "compartment.length_m = 1e-300 m cannot be a length: a space is at least 1 m long"},
        {"P-BILGE-MID", "/compartment/length_m", 1e300, "compartment.length_m = 1e+300 m cannot be a length"},
        {"P-BILGE-MID", "/compartment/permeability", 1e300,
         "compartment.permeability = 1e+300 cannot be a permeability"},
        {"P-BILGE-MID", "/compartment/permeability", -1e-300, "compartment.permeability = -1e-300 cannot be"},
        {"P-BILGE-SIDE", "/compartment/breadth_m", 1e-300,
         "compartment.breadth_m = 1e-300 m cannot be a breadth: a space is at least 1 m broad"},
        {"P-BILGE-SIDE", "/compartment/breadth_m", 1e300, "compartment.breadth_m = 1e+300 m cannot be a breadth"},
        {"P-BILGE-FLAT", "/compartment/flat_height_m", 1e300,
         "compartment.flat_height_m = 1e+300 m cannot be the height of a watertight flat"},
        {"P-BILGE-FLAT", "/compartment/flat_height_m", -1e-300, "compartment.flat_height_m = -1e-300 m cannot be"},
        {"P-PERMEABILITY", "/compartment/cargo_rd", 1e-300,
         "compartment.cargo_rd = 1e-300 cannot be a relative density"},
        {"P-PERMEABILITY", "/compartment/cargo_rd", 1e300,
         "compartment.cargo_rd = 1e+300 cannot be a relative density"},
        {"P-PERMEABILITY", "/compartment/stowage_factor_m3_per_t", 1e-300,
         "compartment.stowage_factor_m3_per_t = 1e-300 m3/t cannot be a stowage factor: it must be above zero, at "
         "least 0.1 m3/t"},
        {"P-PERMEABILITY", "/compartment/stowage_factor_m3_per_t", 1e300,
         "compartment.stowage_factor_m3_per_t = 1e+300 m3/t cannot be a stowage factor"},
        // Figures the worked examples do not state, stated on them or on
        // the practice questions that do: an MCTC, a depth of water, the
        // decimals of a solid factor, a tank top, a space's height, a
        // double-bottom tank and its ullage.
        {"P-BILGE-END", "/mctc_tm_per_cm", 1e-300, "mctc_tm_per_cm = 1e-300 t m per cm cannot be an MCTC"},
        {"P-BILGE-END", "/mctc_tm_per_cm", 1e300, "mctc_tm_per_cm = 1e+300 t m per cm cannot be an MCTC"},
        {"P-BILGE-SIDE", "/water_depth_m", 1e-300, "water_depth_m = 1e-300 m cannot be a depth of water"},
        {"P-BILGE-SIDE", "/water_depth_m", 1e300, "water_depth_m = 1e+300 m cannot be a depth of water"},
        {"P-BILGE-SIDE", "/sand_bar_depth_m", 1e300, "sand_bar_depth_m = 1e+300 m cannot be a depth of water"},
        {"P-PERMEABILITY", "/solid_factor_dp", 1e300, "solid_factor_dp = 1e+300 cannot be a count of decimals"},
        {"P-BILGE-FLAT", "/compartment/tank_top_m", 1e300,
         "compartment.tank_top_m = 1e+300 m cannot be the height of a tank top"},
        {"P-BILGE-MID", "/compartment/depth_m", 1e-300,
         "compartment.depth_m = 1e-300 m cannot be the height of a space"},
        {"P-BILGE-MID", "/compartment/depth_m", 1e300,
         "compartment.depth_m = 1e+300 m cannot be the height of a space"},
        {"BILGE-MID-11", "/db_tank/length_m", 1e-300, "db_tank.length_m = 1e-300 m cannot be a length"},
        {"BILGE-MID-11", "/db_tank/height_m", 1e300, "db_tank.height_m = 1e+300 m cannot be the height of a space"},
        {"BILGE-MID-11", "/db_tank/breadth_m", 1e-300, "db_tank.breadth_m = 1e-300 m cannot be a breadth"},
        {"BILGE-MID-11", "/ullage_m", 1e300, "ullage_m = 1e+300 m cannot be an ullage or sounding"},
        {"BILGE-FLAT-07", "/case_a/draught_m", 1e-300, "case_a.draught_m = 1e-300 m cannot be a draught"},
        {"BILGE-PERM-07", "/cargo/stowage_factor_m3_per_t", 1e-300,
         "cargo.stowage_factor_m3_per_t = 1e-300 m3/t cannot be a stowage factor"},
        // A KG has a physical floor: no ship's G lies within 0.1 m of her keel.
        {"P-BILGE-MID", "/kg_m", 1e-300,
         "kg_m = 1e-300 m cannot be a KG: the centre of gravity lies above the keel, so KG is above zero, 0.1 m at "
         "least"},
        // Where the row's own end is zero the figure may be as small as it
        // likes and the working stays short: a heel of
        // 1e-300 degrees gives GZ = 0.0000 m; a permeability of 1e-300 lets
        // in nothing, so d2 = 6.000 m; a flat 1e-300 m up caps a space that
        // holds no water.
        {"P-BILGE-MID", "/heel_deg", 1e-300, nullptr},
        {"P-BILGE-MID", "/compartment/permeability", 1e-300, nullptr},
        {"P-BILGE-FLAT", "/compartment/flat_height_m", 1e-300, nullptr},
        {"P-PERMEABILITY", "/solid_factor_dp", 1e-300, nullptr},  // no decimals: solid 1/1.3 = 0.77 taken as 1
        {"BILGE-MID-11", "/ullage_m", 1e-300, nullptr},            // the tank all but full
    };
    for (const Mutant& m : cases) {
        SCOPED_TRACE(std::string(m.problem) + m.pointer);
        expect(m);
    }
}

TEST(BilgingFigures, AFigureThatIsNotANumberIsRefusedNamingIt)
{
    // Each used to be passed over as if it were not stated: a draught of
    // "abc" left the box without one, a permeability of null let the space
    // be taken as empty.
    const Mutant cases[] = {
        {"P-BILGE-MID", "/draught_m", "abc", "draught_m = \"abc\" cannot be a draught: it must be a number"},
        {"P-BILGE-MID", "/kg_m", Json::array({7.0}), "kg_m = [7.0] cannot be a KG: it must be a number"},
        {"P-BILGE-MID", "/water_rd", true,
         "water_rd = true cannot be the relative density of the water she floats in: it must be a number"},
        {"P-BILGE-MID", "/compartment/length_m", "20 m",
         "compartment.length_m = \"20 m\" cannot be a length: it must be a number"},
        {"P-BILGE-MID", "/compartment/permeability", nullptr,
         "compartment.permeability = null cannot be a permeability: it must be a number"},
        {"P-PERMEABILITY", "/compartment/cargo_rd", "1.3",
         "compartment.cargo_rd = \"1.3\" cannot be a relative density: it must be a number"},
        // The space itself must be a mapping or a description.
        {"P-BILGE-MID", "/compartment", 20,
         "compartment = 20 cannot be a damaged space: it must be a mapping of its figures or a description in words"},
    };
    for (const Mutant& m : cases) {
        SCOPED_TRACE(std::string(m.problem) + m.pointer);
        expect(m);
    }

    // A name that holds a text is refused even when a later name of the
    // same figure holds a number.
    Json given = example("P-BILGE-MID");
    given.erase("draught_m");
    given["draught_m"] = "6";
    given["draft_m"] = 6.0;
    EXPECT_THROW_MESSAGE(solve("P-BILGE-MID", given), ValueError,
                         "draught_m = \"6\" cannot be a draught: it must be a number");
}
