// The final-draughts question read through its rows of the table of figures
// (figures/trim.inc), through the engine's entry: a figure outside its row's
// range, or stated as something that is not a number, is refused with a
// sentence naming it, before any table is entered.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/problems/trim_lcb/trim_question.h"

#include <gtest/gtest.h>

using namespace stability;

namespace {

// The built-in worked example (Ship A, 21189.0 t at LCG 68.4 m foap; cargo
// +800 t at 50.0 m, ballast -200 t at 80.0 m), with `extra` figures added.
Json example_with(const Json& extra)
{
    Json given = {{"lbp_m", 137.5},
                  {"water_rd", 1.025},
                  {"initial_displacement_t", 21189.0},
                  {"lcg_initial_foap_m", 68.4},
                  {"weights",
                   {{{"name", "cargo"}, {"w_t", 800.0}, {"lcg_foap_m", 50.0}},
                    {{"name", "ballast"}, {"w_t", -200.0}, {"lcg_foap_m", 80.0}}}}};
    for (const auto& [name, value] : extra.items()) {
        given[name] = value;
    }
    return given;
}

const Json FUEL = Json::array({{{"name", "Fuel"}, {"t_per_day", 30}, {"lcg_foap_m", 40.0}}});

const Json PEAKS = Json::array({{{"name", "After Peak"}, {"lcg_foap_m", 4.0}}, {{"name", "Fore Peak"}, {"lcg_foap_m", 130.0}}});

class TrimFigures : public ::testing::Test {
protected:
    void SetUp() override { set_data_dir(testsupport::source_data_dir()); }
};

TEST_F(TrimFigures, AFigureOutsideItsRowsRangeIsRefused)
{
    struct Case {
        const char* what;
        Json extra;
        const char* message;
    };
    const Case cases[] = {
        // 30 t a day for -5 days would be -30 x -5 = +150 t: a load made of
        // what she burns. A count of days is at least 0, under each of its names.
        {"a passage of minus five days", {{"days_at_sea", -5}, {"daily_consumption", FUEL}},
         "days_at_sea = -5.0 days cannot be a passage's length in days: a passage cannot last less than no time"},
        {"the same under its short name", {{"days", -5}, {"daily_consumption", FUEL}},
         "days = -5.0 days cannot be a passage's length in days: a passage cannot last less than no time"},
        {"a passage of two years", {{"days_steaming", 730}, {"daily_consumption", FUEL}},
         "days_steaming = 730.0 days cannot be a passage's length in days: no passage in these questions lasts a year"},
        // 1e9 cm is 10 000 km of trim; no draught of at most 60 m at either
        // end gives a difference of more than 60 m = 6 000 cm, either way.
        {"a required trim of 1e9 cm", {{"required_trim_cm", 1e9}, {"transfer_between", PEAKS}},
         "required_trim_cm = 1000000000.0 cm cannot be a required trim: a trim is a difference of draughts, each at "
         "most 60 m: at most 6,000 cm by the stern"},
        {"a required trim of 61 m by the head in cm", {{"required_trim_cm", -6100}, {"transfer_between", PEAKS}},
         "required_trim_cm = -6100.0 cm cannot be a required trim: a trim is a difference of draughts, each at most "
         "60 m: at most 6,000 cm by the head"},
        // The same trim in metres was refused before; it still is, by its row.
        {"a required trim of 100 m", {{"required_trim_m", 100}, {"transfer_between", PEAKS}},
         "required_trim_m = 100.0 m cannot be a trim: a trim is a difference of draughts, each at most 60 m"},
        {"a target draught of nothing", {{"target_draught_m", 0.05}},
         "target_draught_m = 0.05 m cannot be a draught: a ship afloat draws at least 0.1 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MESSAGE(solve("P-TRIM-LCB", example_with(c.extra)), ValueError, c.message);
    }
}

TEST_F(TrimFigures, AFigureThatIsNotANumberIsRefusedNotPassedOver)
{
    // Each of these was dropped before and the answer given without it: the
    // weight of cargo, the passage, the lever of a space.
    auto weights = [](const Json& first) {
        return Json::array({first, {{"name", "ballast"}, {"w_t", -200.0}, {"lcg_foap_m", 80.0}}});
    };
    struct Case {
        const char* what;
        Json extra;
        const char* message;
    };
    const Case cases[] = {
        {"a weight row's weight as a word",
         {{"weights", weights({{"name", "cargo"}, {"w_t", "abc"}, {"lcg_foap_m", 50.0}})}},
         "weights[1].w_t = \"abc\" cannot be a weight: it must be a number"},
        // Her capacity and stowage factor are not read in its place.
        {"a weight as a word beside a capacity",
         {{"weights", weights({{"name", "cargo"},
                               {"w_t", "abc"},
                               {"capacity_m3", 1040},
                               {"sf_m3_per_t", 1.3},
                               {"lcg_foap_m", 50.0}})}},
         "weights[1].w_t = \"abc\" cannot be a weight: it must be a number"},
        {"a mass as a word",
         {{"weights", weights({{"name", "cargo"}, {"mass_t", "abc"}, {"lcg_foap_m", 50.0}})}},
         "weights[1].mass_t = \"abc\" cannot be a weight: it must be a number"},
        {"a weight's lever as a list",
         {{"weights", weights({{"name", "cargo"}, {"w_t", 800.0}, {"lcg_foap_m", {50, 60}}})}},
         "lcg_foap_m = [50,60] cannot be a position along the ship: it must be a number"},
        {"the days as a word",
         {{"days_at_sea", "five"}, {"daily_consumption", FUEL}},
         "days_at_sea = \"five\" cannot be a passage's length in days: it must be a number"},
        {"a hold's lever stated alone as a word",
         {{"final_draught_m", 10.2}, {"hold_2_lcg_m", "aft"}},
         "hold_2_lcg_m = \"aft\" cannot be a position along the ship: it must be a number"},
        {"a required trim as true",
         {{"required_trim_cm", true}, {"transfer_between", PEAKS}},
         "required_trim_cm = true cannot be a required trim: it must be a number"},
        {"the initial LCG as null",
         {{"lcg_initial_foap_m", nullptr}},
         "lcg_initial_foap_m = null cannot be a position along the ship: it must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MESSAGE(solve("P-TRIM-LCB", example_with(c.extra)), ValueError, c.message);
    }
}

TEST_F(TrimFigures, FiguresWithinTheirRangesAreStillWorked)
{
    // 30 t a day for 5 days: 150 t burnt at 40 m foap, taken off.
    const Json r = solve("P-TRIM-LCB", example_with({{"days_at_sea", 5}, {"daily_consumption", FUEL}}));
    // 21189.0 + 800 - 200 - 150 = 21639.0 t.
    EXPECT_NEAR(r.at("displacement_final_t").get<double>(), 21639.0, 1e-6);
    // No passage: the daily figures are not worked at all.
    const Json none = solve("P-TRIM-LCB", example_with({{"days_at_sea", 0}, {"daily_consumption", FUEL}}));
    EXPECT_NEAR(none.at("displacement_final_t").get<double>(), 21789.0, 1e-6);
}

TEST(TrimFiguresReader, ANameOfARowHoldingAnythingButANumberIsRefusedEvenBesideAnother)
{
    // The first name present is the figure: a later name's number is not
    // taken in place of a first name that is no number.
    EXPECT_THROW_MESSAGE(problems::trim::read_question({{"lbp_m", "x"}, {"lbp", 140}}), ValueError,
                         "lbp_m = \"x\" cannot be a ship's length between perpendiculars: it must be a number");
    EXPECT_THROW_MESSAGE(problems::trim::read_question({{"initial_displacement_t", "21189"}}), ValueError,
                         "initial_displacement_t = \"21189\" cannot be a displacement: it must be a number");
    EXPECT_THROW_MESSAGE(
        problems::trim::read_question({{"spaces", {{{"name", "No 1 Hold"}, {"lcg_m", 110}}, {{"lcg_m", "x"}}}}}),
        ValueError, "lcg_m = \"x\" cannot be a position along the ship: it must be a number");
}

}  // namespace
