// Every figure a question states is worked, or a note says it is not: a
// figure another overrides is named beside it, a fluid KG is corrected for
// its free surface once, a list of weights counts under every name a
// condition's weights go by, a pressed-up wing tank lists her, and a side the
// question does not give is marked as taken. Each case is worked by hand
// from Ship A's book (hydrostatics, maximum KG) in its comment.

#include "support/stages.h"
#include "support/stored_questions.h"

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stability;
using testsupport::result_of;
using testsupport::stage_copy;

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

Json with(Json given, const Json& changes)
{
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null()) {
            given.erase(key);
        } else {
            given[key] = value;
        }
    }
    return given;
}

double figure(const Json& out, const std::string& name)
{
    if (!out.contains(name) || !out.at(name).is_number()) {
        ADD_FAILURE() << "no figure " << name << " in " << out.dump().substr(0, 300);
        return 0.0;
    }
    return out.at(name).get<double>();
}

std::vector<std::string> notes(const Json& out)
{
    std::vector<std::string> found;
    for (const Json& stage : out.value("_working", Json::array())) {
        for (const Json& note : stage.value("notes", Json::array())) {
            if (note.is_string()) {
                found.push_back(note.get<std::string>());
            }
        }
    }
    return found;
}

// The notes that hold every one of the words.
int notes_naming(const Json& out, const std::vector<std::string>& words)
{
    int count = 0;
    for (const std::string& note : notes(out)) {
        bool all = true;
        for (const std::string& word : words) {
            all = all && note.find(word) != std::string::npos;
        }
        count += all ? 1 : 0;
    }
    return count;
}

struct FigureCase {
    const char* what;
    const char* problem;
    Json given;
    const char* name;
    double value;
    double within;
};

TEST(FiguresUsed, EachStatedFigureIsWorkedOnce)
{
    const FigureCase cases[] = {
        // FSE-A04: 15 972 t, KM 8.20. Solid KG 7.7 with FSM 950 t m: FSC
        // 950 / 15 972 = 0.0595, GM 8.20 - 7.7 - 0.0595 = 0.4405 m. Stated as
        // the fluid KG 7.7595 beside the same FSM the GM is the same (once
        // 0.381: the FSC taken off a second time).
        {"a fluid KG beside its FSM", "P-FSE", with(stored("FSE-A04"), {{"kg_m", nullptr}, {"kg_fluid_m", 7.7595}}),
         "gm_m", 0.4405, 5e-4},
        // LOLL-A01: 14 101 t, KM 8.16. Two 20 x 6 m halves of a tank of RD
        // 0.95: i = 2 x 20 x 6^3 / 12 = 720 m4, FSM 684 t m, FSC 0.0485 m.
        // KG 8.15 solid gives GM 8.16 - 8.15 - 0.0485 = -0.0385 m; the fluid
        // KG 8.1985 stated in its place with the same tank gives the same
        // (once -0.0870 m and a loll of 11.19 degrees for 7.51).
        {"a fluid KG beside its tank", "P-LOLL", with(stored("LOLL-A01"), {{"kg_m", nullptr}, {"kg_fluid_m", 8.1985}}),
         "gm_m", -0.0385, 5e-4},
        // MKG-A01: 9 000 t at 8.3 m, loaded 2 600 t at 5.4, 900 t at 9.3 and
        // 350 t at 0.7 (FSM 420): moments 74 700 + 14 040 + 8 370 + 245 =
        // 97 355 t m. Discharged 1 300 t at 5.4: 97 355 - 7 020 = 90 335 t m
        // over 11 550 t, KG 7.8212, FSC 420 / 11 550 = 0.0364, fluid KG
        // 7.8576 m. Maximum KG at 11 550 t: 8.16 - 0.06 x 50 / 500 = 8.154 m;
        // margin 8.154 - 7.8576 = 0.296 m (once 0.431: the discharge passed
        // over).
        {"a discharged list in the maximum-KG check", "P-MAXKG",
         with(stored("MKG-A01"), {{"discharged", Json::array({{{"name", "lower hold cargo"},
                                                                {"w_t", 1300.0},
                                                                {"kg_m", 5.4}}})}}),
         "margin_m", 0.2964, 5e-4},
        // 14 101 t, KG 7.6, a listing moment of 500 t m to port, 1 000 t to
        // load 5 m either side: S x 5 - P x 5 = 500 and P + S = 1 000, so
        // P = 450 t and S = 550 t (once skipped for want of a list).
        {"a stated listing moment split from", "P-LIST-UPRIGHT",
         Json{{"ship", "A"},
              {"displacement_t", 14101.0},
              {"kg_m", 7.6},
              {"listing_moment_tm", -500.0},
              {"total_cargo_t", 1000.0},
              {"offset_m", 5.0}},
         "load_port_t", 450.0, 0.05},
        {"a stated listing moment split from", "P-LIST-UPRIGHT",
         Json{{"ship", "A"},
              {"displacement_t", 14101.0},
              {"kg_m", 7.6},
              {"listing_moment_tm", 500.0},
              {"list_side", "port"},
              {"total_cargo_t", 1000.0},
              {"offset_m", 5.0}},
         "load_stbd_t", 550.0, 0.05},
        // LOLL-A07: 12 267 t at KG 8.2, KM 8.23, GM +0.03. No. 3 D.B. port
        // (210.3 m3 of salt water, Kg 0.73, 6.56 m to port, i 590 m4)
        // pressed up: 215.56 t, W 12 482.56 t, KG (100 589.4 + 157.36) /
        // 12 482.56 = 8.0710 m; KM 8.2205 read as the book prints it, 8.22,
        // GM +0.1490 m; KB 3.1870 read 3.19, BM 5.03 m. G off the centreline
        // 215.56 x 6.56 / 12 482.56 = 0.1133 m to port; tan(list) (0.1490 +
        // 5.03 tan^2 / 2) = 0.1133 at tan 0.3008: 16.74 degrees to port (once
        // nothing of the side at all).
        {"a pressed-up wing tank", "P-LOLL",
         with(stored("LOLL-A07"), {{"then_fill", {{"tank", "No. 3 D.B. tank port"},
                                                  {"capacity_m3", 210.3},
                                                  {"kg_m", 0.73},
                                                  {"tcg_m", 6.56},
                                                  {"moment_of_inertia_m4", 590.0},
                                                  {"liquid_rd", 1.025}}}}),
         "list_after_deg", 16.74, 0.005},
        {"a pressed-up wing tank", "P-LOLL",
         with(stored("LOLL-A07"), {{"then_fill", {{"tank", "No. 3 D.B. tank port"},
                                                  {"capacity_m3", 210.3},
                                                  {"kg_m", 0.73},
                                                  {"tcg_m", 6.56},
                                                  {"moment_of_inertia_m4", 590.0},
                                                  {"liquid_rd", 1.025}}}}),
         "gg_h_after_m", 0.1133, 5e-5},
        // Both wing tanks in turn: after the port one as above, the
        // starboard one's 215.56 t at 0.73 m: W 12 698.12 t, KG (100 746.76 +
        // 157.36) / 12 698.12 = 7.9464 m, KM 8.2021 read 8.20, GM +0.2536 m,
        // and G back on the centreline: upright (once the first tank alone).
        {"a fill sequence worked in order", "P-LOLL",
         with(stored("LOLL-A07"),
              {{"then_fill", nullptr},
               {"fill_sequence", Json::array({{{"tank", "No. 3 D.B. tank port"},
                                               {"capacity_m3", 210.3},
                                               {"kg_m", 0.73},
                                               {"tcg_m", 6.56},
                                               {"moment_of_inertia_m4", 590.0},
                                               {"liquid_rd", 1.025}},
                                              {{"tank", "No. 3 D.B. tank starboard"},
                                               {"capacity_m3", 210.3},
                                               {"kg_m", 0.73},
                                               {"tcg_m", 6.56},
                                               {"moment_of_inertia_m4", 590.0},
                                               {"liquid_rd", 1.025}}})}}),
         "displacement_after_t", 12698.115, 0.01},
        {"a fill sequence worked in order", "P-LOLL",
         with(stored("LOLL-A07"),
              {{"then_fill", nullptr},
               {"fill_sequence", Json::array({{{"tank", "No. 3 D.B. tank port"},
                                               {"capacity_m3", 210.3},
                                               {"kg_m", 0.73},
                                               {"tcg_m", 6.56},
                                               {"moment_of_inertia_m4", 590.0},
                                               {"liquid_rd", 1.025}},
                                              {{"tank", "No. 3 D.B. tank starboard"},
                                               {"capacity_m3", 210.3},
                                               {"kg_m", 0.73},
                                               {"tcg_m", 6.56},
                                               {"moment_of_inertia_m4", 590.0},
                                               {"liquid_rd", 1.025}}})}}),
         "gm_after_m", 0.2536, 5e-5},
    };
    for (const FigureCase& c : cases) {
        const Json out = solve(c.problem, c.given);
        EXPECT_NEAR(figure(out, c.name), c.value, c.within) << c.what << " (" << c.problem << ")";
    }
}

TEST(FiguresUsed, WeightsDischargedCountInTheCriteriaCheck)
{
    // GZC-A01 less 1 000 t at Kg 5.0: the condition is 13 250 t at KG
    // (14 250 x 7.45 - 5 000) / 13 250 = 7.6349 m solid, whether the weight
    // is listed as discharged or as a weight of -1 000 t (once the
    // discharged list passed over and the answer GZC-A01's own).
    const Json discharged = solve(
        "P-GZ-CRIT", with(stored("GZC-A01"), {{"discharged", Json::array({{{"w_t", 1000.0}, {"kg_m", 5.0}}})}}));
    const Json signed_weight = solve(
        "P-GZ-CRIT", with(stored("GZC-A01"), {{"weights", Json::array({{{"w_t", -1000.0}, {"kg_m", 5.0}}})}}));
    EXPECT_NEAR(figure(discharged, "kg_final_m"), 7.6349, 5e-5);
    for (const char* name : {"gm_m", "max_gz_m", "area_0_40_mrad"}) {
        EXPECT_DOUBLE_EQ(figure(discharged, name), figure(signed_weight, name)) << name;
    }
    EXPECT_NE(figure(discharged, "gm_m"), figure(solve("P-GZ-CRIT", stored("GZC-A01")), "gm_m"));
}

TEST(FiguresUsed, AWingTankListsHerToItsOwnSide)
{
    const Json port = with(stored("LOLL-A07"), {{"then_fill", {{"tank", "No. 3 D.B. tank port"},
                                                               {"capacity_m3", 210.3},
                                                               {"kg_m", 0.73},
                                                               {"tcg_m", 6.56},
                                                               {"moment_of_inertia_m4", 590.0},
                                                               {"liquid_rd", 1.025}}}});
    Json starboard = port;
    starboard["then_fill"]["tank"] = "No. 3 D.B. tank starboard";
    Json by_word = port;
    by_word["then_fill"]["tank"] = "the wing tank";
    by_word["then_fill"]["side"] = "port";
    const Json p = solve("P-LOLL", port);
    const Json s = solve("P-LOLL", starboard);
    const Json w = solve("P-LOLL", by_word);
    EXPECT_EQ(p.at("list_after_side"), "port");
    EXPECT_EQ(s.at("list_after_side"), "starboard");
    EXPECT_EQ(w.at("list_after_side"), "port");
    EXPECT_DOUBLE_EQ(p.at("list_after_deg").get<double>(), s.at("list_after_deg").get<double>());
    EXPECT_DOUBLE_EQ(p.at("list_after_deg").get<double>(), w.at("list_after_deg").get<double>());
    // A centreline tank lists her not at all: LOLL-A07 as it stands.
    EXPECT_FALSE(solve("P-LOLL", stored("LOLL-A07")).contains("list_after_deg"));
}

TEST(FiguresUsed, AKgFromAnObservedLollIsTheFluidKg)
{
    // LOLL-G02's loll of 7 degrees at KM 9.1, KB 4.6: BM 4.5, GM = -4.5 x
    // tan^2 7 / 2 = -0.0339 m, KG 9.1339 m with her free surface in it. With
    // 10 000 t and 500 t m of free surface stated beside it, the GM she shows
    // is still -0.0339 m, not -0.0839 m: the FSM is already in the loll.
    const Json bare = solve("P-LOLL", stored("LOLL-G02"));
    const Json with_fsm = solve("P-LOLL", with(stored("LOLL-G02"), {{"displacement_t", 10000.0}, {"fsm_tm", 500.0}}));
    EXPECT_NEAR(figure(bare, "gm_m"), -0.0339, 5e-5);
    EXPECT_NEAR(figure(with_fsm, "gm_m"), figure(bare, "gm_m"), 1e-9);
}

TEST(FiguresUsed, AFigureOverriddenIsNamedBesideTheOneUsed)
{
    // TURN-A01 enters her book on the draught 7.2 m; a displacement of
    // 15 000 t stated beside it is said not to be used, both in one note.
    const Json turn = solve("P-TURN", with(stored("TURN-A01"), {{"displacement_t", 15000.0}}));
    EXPECT_EQ(notes_naming(turn, {"7.200 m", "15000.0 t", "not used"}), 1);
    EXPECT_EQ(notes_naming(solve("P-TURN", stored("TURN-A01")), {"not used"}), 0);
    // GZC-A01 assesses its displacement; a draught stated beside it is named
    // with it in one note.
    const Json crit = solve("P-GZ-CRIT", with(stored("GZC-A01"), {{"draught_m", 6.5}}));
    EXPECT_EQ(notes_naming(crit, {"6.500 m", "not used"}), 1);
    // MAXLIST-A01 with an initial list: the demand is for the lift's moment
    // from upright, and the note says the list is not used.
    const Json maxlist =
        solve("P-MAXLIST", with(stored("MAXLIST-A01"), {{"initial_list_deg", 2.0}, {"list_side", "port"}}));
    EXPECT_EQ(notes_naming(maxlist, {"initial list of 2 degrees", "not used"}), 1);
    // A listing moment stated beside a list: the moment is split from, and
    // the list said not used.
    const Json upright = solve("P-LIST-UPRIGHT", with(stored("UPRIGHT-A01"), {{"listing_moment_tm", 300.0}}));
    EXPECT_EQ(notes_naming(upright, {"300.0 t m", "2.5 degrees", "not used"}), 1);
}

TEST(FiguresUsed, ASideNotStatedIsMarkedAsTaken)
{
    // MOMENT-A01 states a list of 3 degrees and no side.
    const Json out = solve("P-LIST-MOMENT", stored("MOMENT-A01"));
    EXPECT_EQ(result_of(stage_copy(out, "read"), "Initial list"), "3.00 degrees to starboard (side assumed)");
    const Json sided = solve("P-LIST-MOMENT", with(stored("MOMENT-A01"), {{"list_side", "starboard"}}));
    EXPECT_EQ(result_of(stage_copy(sided, "read"), "Initial list"), "3.00 degrees to starboard");
}

}  // namespace
