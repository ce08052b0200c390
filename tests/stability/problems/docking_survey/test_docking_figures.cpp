// The figures of a docking or survey question as the table of figures judges
// and reads them: a figure out of its row's range, or stated as anything but
// a number, is refused naming it; an item the unit needs a weight of names
// itself when it states none.

#include "docking_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace stability;

namespace {

// Ship A of the fixture at 4.5 m forward and 5.5 m aft: TMD about 5.0 m,
// W 12 500 t, MCTC 200 t m/cm, LCF 70.0 m foap.
Json docking()
{
    return {{"ship", "A"}, {"draught_fwd_m", 4.5}, {"draught_aft_m", 5.5}, {"kg_m", 7.5}};
}

Json survey()
{
    return {{"ship", "A"},
            {"water_rd", 1.025},
            {"draught_fwd_obs_m", 4.85},
            {"draught_aft_obs_m", 6.05},
            {"draught_mid_m", 5.47},
            {"fwd_marks_aft_of_fp_m", 2.4},
            {"aft_marks_forward_of_ap_m", 3.1}};
}

Json with(Json given, const std::string& pointer, Json value)
{
    given[Json::json_pointer(pointer)] = std::move(value);
    return given;
}

} // namespace

TEST(DockFiguresTest, AFigureOutOfItsRangeOrNotANumberIsRefusedByName)
{
    const std::string trim_cm = " cm cannot be a trim: a trim is a difference of draughts, each at most 60 m, so at "
                                "most 6,000 cm";
    struct Case {
        const char* id;
        Json given;
        std::string refusal;
    };
    const Case cases[] = {
        // A trim of 5e4 cm is 500 m, more than three lengths of the ship. It
        // was answered: P = MCTC x t / l = 200 x 50 000 / 70.0 = 142 857 t
        // on blocks under a ship of 12 500 t. The draughts it is the
        // difference of are each at most 60 m, so it is at most 6 000 cm.
        {"P-DOCK", with(Json::object({{"ship", "A"}, {"draught_even_keel_m", 5.0}, {"kg_m", 7.5}}), "/trim_cm", 5e4),
         "trim_cm = 50000.0" + trim_cm},
        // The other names of a trim in centimetres, either way.
        {"P-DOCK", with(docking(), "/trim_on_entry_cm", -6000.5), "trim_on_entry_cm = -6000.5" + trim_cm},
        // A required trim in centimetres is judged by the trim unit's row,
        // which both units read it through.
        {"P-DOCK", with(docking(), "/required_trim_cm", 1e5),
         "required_trim_cm = 100000.0 cm cannot be a required trim: a trim is a difference of draughts, each at most "
         "60 m: at most 6,000 cm by the stern"},
        // A figure in words was passed over: without its KG the dock answered
        // P and the loss of GM alone, as if the KG had not been stated.
        {"P-DOCK", with(docking(), "/kg_m", "7.8"), "kg_m = \"7.8\" cannot be a KG: it must be a number"},
        // A later name holding a text is refused too, the first one stated
        // holding a number (4.5 m) or not.
        {"P-DOCK", with(docking(), "/draught_forward_m", "4.5 m"),
         "draught_forward_m = \"4.5 m\" cannot be a draught: it must be a number"},
        {"P-DOCK", with(docking(), "/heel_deg", true),
         "heel_deg = true cannot be an angle of heel: it must be a number"},
        {"P-DOCK-MAXTRIM", with(docking(), "/gm_required_m", nullptr),
         "gm_required_m = null cannot be a required GM: it must be a number"},
        // An item's figure, and an item the dock needs a weight of.
        {"P-DOCK", with(docking(), "/weights", Json::array({{{"name", "crane"}, {"w_t", "200"}}})),
         "weights[1].w_t = \"200\" cannot be a weight: it must be a number"},
        {"P-DOCK", with(docking(), "/ballast", {{"tank", "No 2 DB"}, {"lcg_m", 60.0}}),
         "ballast 'No 2 DB' has no w_t and no capacity_m3 to work one from"},
        // The survey's marks and deductibles, which were passed over the
        // same way: the marks taken on their perpendiculars, the fuel left
        // out of the deductibles.
        {"P-SURVEY", with(survey(), "/fwd_marks_aft_of_fp_m", "2.4 aft"),
         "fwd_marks_aft_of_fp_m = \"2.4 aft\" cannot be the position of draught marks: it must be a number"},
        {"P-SURVEY", with(survey(), "/deductibles", {{"fuel_t", "120"}}),
         "deductibles.fuel_t = \"120\" cannot be a weight: it must be a number"},
        // A weight by a name of the survey's own choosing, the same.
        {"P-SURVEY", with(survey(), "/deductibles", {{"stores_t", 50.0}, {"lube_oil_t", Json::array({12})}}),
         "lube_oil_t = [12] cannot be a weight: it must be a number"},
        {"P-SURVEY",
         with(survey(), "/deductibles", Json::array({{{"name", "fuel"}, {"weight_t", 120}}, {{"name", "stores"}}})),
         "deductible 'stores' has no w_t"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MESSAGE(dockfixture::solve(c.id, c.given), ValueError, c.refusal);
    }
}

TEST(DockFiguresTest, ATrimInCentimetresWithinItsRangeIsWorked)
{
    // 60 cm by the stern: P = MCTC x t / l = 200 x 60 / 70.0 = 171.4 t.
    Json given = Json::object({{"ship", "A"}, {"draught_even_keel_m", 5.0}, {"kg_m", 7.5}, {"trim_cm", 60}});
    Json r = dockfixture::solve("P-DOCK", given);
    EXPECT_NEAR(r["p_force_t"].get<double>(), 171.4, 0.05);
}

TEST(DockFiguresTest, OnlyANameTheTypeNeverReadsIsNotedAsNotUsed)
{
    // The survey reads its marks through their rows, in a mapping of them or
    // not, and takes its deductibles by walking their mapping; each name it
    // takes counts as read. The dock reads the weights' figures
    // and the words of a trim under its own name. A KG means nothing to a
    // survey, nor a mark to a dock.
    auto unused = [](const Json& results) {
        return testsupport::notes_where(results, [](const std::string& text) {
            const std::string tail = " is not used by this type.";
            return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        });
    };
    Json surveyed = survey();
    surveyed.erase("fwd_marks_aft_of_fp_m");
    surveyed["marks"] = {{"mark_fwd_m", 2.4}, {"mark_fwd_dir", "aft"}};
    surveyed["deductibles"] = {{"fuel_oil_t", 300.0}, {"stores_t", 50.0}};
    surveyed["kg_m"] = 7.5;
    EXPECT_EQ(unused(dockfixture::solve("P-SURVEY", surveyed)),
              (std::vector<std::string>{"kg_m is not used by this type."}));

    Json docked = docking();
    docked["trim_on_entry_cm"] = 60;
    docked["trim_on_entry_direction"] = "by the stern";
    docked["weights"] = Json::array({{{"name", "crane"}, {"w_t", 20.0}, {"lcg_foap_m", 60.0}, {"vcg_m", 12.0}}});
    docked["fwd_marks_m"] = 2.0;
    EXPECT_EQ(unused(dockfixture::solve("P-DOCK", docked)),
              (std::vector<std::string>{"fwd_marks_m is not used by this type."}));
}
