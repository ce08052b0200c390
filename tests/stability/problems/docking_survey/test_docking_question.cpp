// The docking question reader, the floating condition and the unit's small
// readers.

#include "docking_fixture.h"

#include "stability/problems/docking_survey/docking_question.h"

#include <gtest/gtest.h>

#include <string>

#include <regex>

using namespace stability;
using namespace stability::problems::docking;

// Checks the readers that turn a docking question's JSON into signs, names, modes, weights and
// tanks, and the Condition that holds the ship's floating state. The functions are called
// directly, often from tables of cases, and no question is solved. Tests that need a ship's book
// call dockfixture::books() before building a Ship or choosing one by length. The DockQuestion
// tests need only JSON and one of the two problem ids, and read the finished object's fields.
TEST(DockReadersTest, ANamedBookWinsElseTheNearestLbpWithinTenMetres)
{
    dockfixture::books();
    EXPECT_EQ(infer_ship_key({{"ship", "B"}, {"lbp_m", 137.5}}), "B");
    EXPECT_EQ(infer_ship_key({{"book", "dududeraz"}}), "dududeraz");
    EXPECT_EQ(infer_ship_key(Json::object()), "A");
    // An empty name counts as none stated, so the length decides: 190.0 is 5 m from Ship B's
    // 185.0. The length is also accepted under "lbp".
    EXPECT_EQ(infer_ship_key({{"ship", ""}, {"lbp", 190.0}}), "B");
    EXPECT_EQ(infer_ship_key({{"lbp_m", 180.0}}), "B");
    EXPECT_EQ(infer_ship_key({{"lbp_m", 195.0}}), "A"); // exactly 10.0 m from Ship B's
    EXPECT_EQ(infer_ship_key({{"lbp_m", 300.0}}), "A");
}

TEST(DockReadersTest, SmallReaders)
{
    // With no direction stated the trim is taken by the stern, which is the positive sense
    // throughout these readers.
    EXPECT_EQ(stern_sign(nullptr), 1);
    EXPECT_EQ(stern_sign("stern"), 1);
    EXPECT_EQ(stern_sign("aft"), 1);
    EXPECT_EQ(stern_sign("Bow"), -1);
    EXPECT_EQ(stern_sign("by the head"), -1);
    // Rounding is to three decimals with halves away from zero: 7.8125 is exact in binary, and
    // rounding half to even would give 7.812.
    EXPECT_DOUBLE_EQ(entered(7.8125), 7.813);
    EXPECT_DOUBLE_EQ(entered(-0.0005), -0.001);
    EXPECT_EQ(bare_direction(0.3), "stern");
    EXPECT_EQ(bare_direction(-0.3), "head");
    EXPECT_EQ(bare_direction(0.0), "even keel");
    for (const char* fore : {"Fore Peak", "forepeak", "FP", "F.P. Tk", "fp tank"}) {
        EXPECT_EQ(peak_label(fore), "fore peak") << fore;
    }
    for (const char* after : {"Aft Peak", "After Peak", "AP", "a.p. tank"}) {
        EXPECT_EQ(peak_label(after), "after peak") << after;
    }
    // A name that is neither peak comes back trimmed and in lower case. The "ap" inside "cap" must
    // not match, as it does not start a word.
    EXPECT_EQ(peak_label("  Deep CAP tank "), "deep cap tank");
    Json stages = Json::array({{{"stage", 4}}, {{"stage", 9}}});
    // Numbers are given afresh by position, so the gap between 4 and 9 disappears.
    EXPECT_EQ(renumber(stages), Json::array({{{"stage", 1}}, {{"stage", 2}}}));
}

TEST(DockReadersTest, PeakNamesFollowTheWrittenRule)
{
    // The rule as patterns: "fore peak" / "aft(er) peak" anywhere, with any
    // blanks; the initials with optional stops only at the start of a word
    // and followed by "tk", "tank" or the end of the name.
    const std::regex fore_rule(R"(fore\s*peak|\bf\.?\s*p\.?\s*(tk|tank|$))");
    const std::regex after_rule(R"(aft(er)?\s*peak|\ba\.?\s*p\.?\s*(tk|tank|$))");
    struct Case {
        const char* name;
        bool fore;
        bool after;
    };
    // The near misses carry the rule. In "AP/FP" the "ap" is followed by a slash, so only the "fp"
    // ending the name counts; "FP AP" is the reverse. "fpt" fails because "t" alone is neither
    // "tk" nor "tank", and "after-peak" because a hyphen is not a blank.
    const Case cases[] = {
        {"Fore Peak", true, false},       {"forepeak tank", true, false},  {"FORE\tPEAK", true, false},
        {"F.P. Tk", true, false},         {"fp", true, false},             {"f p tank", true, false},
        {"No. 1 F.P.tank", true, false},  {"fp tanks", true, false},       {"fpt", false, false},
        {"f.p. (void)", false, false},    {"aft peak", false, true},       {"After  Peak", false, true},
        {"aftpeak", false, true},         {"A.P.", false, true},           {"a. p. tk", false, true},
        {"deep cap tank", false, false},  {"cap", false, false},           {"after-peak", false, false},
        {"tank (AP)", false, false},      {"AP/FP", true, false},         {"FP AP", false, true},
        {"afp tank", false, false},       {"", false, false},              {"peak", false, false},
        {"fore and aft peaks", false, true}, {"No.2 D.B. (C) ap", false, true},
    };
    for (const Case& c : cases) {
        std::string text = c.name;
        for (char& ch : text) {
            // The patterns are in lower case and match case exactly. The cast to unsigned char is
            // needed because std::tolower is undefined for negative char values.
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(is_peak(c.name, true), c.fore) << c.name;
        EXPECT_EQ(is_peak(c.name, false), c.after) << c.name;
        // Each name is judged twice, by the table's answer and by the pattern, so is_peak, the
        // table and the written rule cannot drift apart unnoticed.
        EXPECT_EQ(is_peak(c.name, true), std::regex_search(text, fore_rule)) << c.name;
        EXPECT_EQ(is_peak(c.name, false), std::regex_search(text, after_rule)) << c.name;
    }
}

TEST(DockReadersTest, TheBooksPeaksComeFromItsTankTable)
{
    dockfixture::books();
    Ship ship("A");
    auto peaks = book_peaks(&ship);
    ASSERT_TRUE(peaks);
    EXPECT_EQ(peaks->first.name, "After Peak");
    EXPECT_DOUBLE_EQ(*peaks->first.lcg_foap_m, 2.5);
    EXPECT_EQ(peaks->second.name, "Fore Peak");
    // No ship means no peaks, not an error.
    EXPECT_FALSE(book_peaks(nullptr));
    // Ship B's other tables are there but not its tank table: a damaged
    // book, refused in the data layer's words rather than read as no peaks.
    Ship b("B");
    try {
        (void)book_peaks(&b);
        // Reached only if nothing was thrown; without it a silent read would pass the test.
        ADD_FAILURE() << "a book missing its tank table was read";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("has no file shipB_tank_capacities.csv"), std::string::npos)
            << error.what();
    }
}

TEST(DockReadersTest, TransferWordsSayWhichPeakTheBallastLeaves)
{
    struct Case {
        const char* words;
        bool from_after;
    };
    // A lone end is read as the destination: "forward" means the ballast leaves the after peak,
    // "aft" that it leaves the fore peak. "from" marks the origin instead, and empty words fall
    // back to the after peak.
    const Case cases[] = {{"aft to fore", true},
                          {"fore to aft", false},
                          {"from the fore peak", false},
                          {"from the after peak to forward", true},
                          {"forward", true},
                          {"aft", false},
                          {"to the after peak", false},
                          {"aft to forward", true},
                          {"", true},
                          {"FP to AP", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(transfer_leaves_after_peak(c.words), c.from_after) << c.words;
    }
}

TEST(DockQuestionTest, TheStatedTrimTakesItsSignByTheseRules)
{
    struct Case {
        Json given;
        double trim;
        std::string label;
    };
    // Results are in metres, positive by the stern. A bare negative depends on the unit: trim_m
    // -1.2 becomes 1.2, while trim_cm -60 keeps its sign as -0.6. A stated head reverses the
    // figure, so -60 cm by the head gives 0.6. When trims by the stern and by the head are both
    // given, the head is taken.
    const Case cases[] = {
        {{{"trim_m", 1.2}, {"trim_direction", "by the head"}}, -1.2, "trim"},
        {{{"trim_m", -1.2}}, 1.2, "trim"},
        {{{"trim_cm", -60}}, -0.6, "trim"},
        {{{"trim_cm", -60}, {"trim_direction", "head"}}, 0.6, "trim"},
        {{{"trim_by_stern_m", 0.8}, {"trim_by_head_m", 0.5}}, -0.5, "trim by the head"},
        {{{"initial_trim_m", 0.4}}, 0.4, "initial trim"},
        {{{"trim_on_entry_cm", 30}}, 0.3, "trim on entry"},
    };
    for (const auto& c : cases) {
        DockQuestion q(c.given, DOCK_ID);
        ASSERT_TRUE(q.trim_given_m) << c.given.dump();
        EXPECT_NEAR(*q.trim_given_m, c.trim, 1e-12) << c.given.dump();
        EXPECT_EQ(q.trim_given_label, c.label);
    }
}

TEST(DockQuestionTest, TheModeFollowsWhatTheQuestionGives)
{
    DockQuestion with_kg({{"kg_m", 7.5}, {"gm_m", 0.3}}, DOCK_ID);
    // A KG together with a GM turns even a plain dock question into one of maximum trim, since the
    // GM is then a requirement and not the ship's present state.
    EXPECT_EQ(with_kg.mode(), Mode::max_trim);
    EXPECT_DOUBLE_EQ(*with_kg.gm_required_m, 0.3);
    EXPECT_EQ(with_kg.notes.back(),
              "With the KG stated, the GM in the question is read as the GM required at the critical instant.");

    DockQuestion from_gm({{"km_m", 8.0}, {"gm_m", 0.3}}, DOCK_ID);
    EXPECT_EQ(from_gm.mode(), Mode::gm_at_ci);
    // Here no KG is stated, so the GM serves to derive one from the KM: 8.0 - 0.3 = 7.7.
    EXPECT_DOUBLE_EQ(*from_gm.kg_m, 7.7);
    EXPECT_FALSE(from_gm.kg_is_fluid);
    EXPECT_EQ(from_gm.notes.back(), "KG = KM - GM = 8.000 - 0.300 = 7.700 m.");

    EXPECT_EQ(DockQuestion({{"required_trim_m", 0.5}}, DOCK_ID).mode(), Mode::transfer);
    // A KG outweighs the required trim: the same kind of question without one is a ballast
    // transfer.
    EXPECT_EQ(DockQuestion({{"required_trim_cm", 50}, {"kg_m", 7.0}}, DOCK_ID).mode(), Mode::gm_at_ci);
    EXPECT_EQ(DockQuestion(Json::object(), MAXTRIM_ID).mode(), Mode::max_trim);
    // The maximum trim id settles the mode by itself, even with a required trim present.
    EXPECT_EQ(DockQuestion({{"required_trim_m", 0.5}}, MAXTRIM_ID).mode(), Mode::max_trim);
}

TEST(DockQuestionTest, TheKmRuleIsDirectedByTextsThenFlags)
{
    struct Case {
        Json given;
        std::string rule;
        std::string source;
    };
    // Texts are tried before flags, but a note that says nothing of the KM leaves the flag to
    // decide. The source quotes the deciding key with its text, and flags are written True or
    // False with a capital. With no direction at all, both strings stay empty.
    const Case cases[] = {
        {{{"km_note", "Assume KM constant"}}, "constant", "km_note: Assume KM constant"},
        {{{"note", "The KM is re-read at W - P."}}, "refined", "note: The KM is re-read at W - P."},
        {{{"note", "Tide falling."}, {"km_constant", false}}, "refined", "km_constant: False"},
        {{{"assume_km_constant", true}}, "constant", "assume_km_constant: True"},
        // A negated "constant" directs the other rule.
        {{{"km_rule", "do not assume KM constant"}}, "refined", "km_rule: do not assume KM constant"},
        {{{"note", "Tide falling."}}, "", ""},
    };
    for (const auto& c : cases) {
        DockQuestion q(c.given, DOCK_ID);
        EXPECT_EQ(q.km_rule, c.rule) << c.given.dump();
        EXPECT_EQ(q.km_rule_source, c.source);
    }
}

TEST(DockQuestionTest, CargoOperationsTakeTheirSignsFromTheirNames)
{
    DockQuestion q({{"weights", Json::array({{{"name", "Discharge No 2"}, {"w_t", 200}, {"lcg_m", 80.0}}, 7})},
                    {"discharge", {{"w_t", 300}, {"lcg_foap_m", 60.0}, {"vcg_m", 4.0}}},
                    {"loaded_in_dock", {{"w_t", -50}}},
                    {"ballast", {{"capacity_m3", 250}, {"filled", "with sea water"}, {"lcg_m", 130.0}}},
                    {"water_rd", 1.010}},
                   DOCK_ID);
    // One weight from the list and three single mappings; the bare 7 is not a mapping and is
    // passed over. The assertion protects the indexing below.
    ASSERT_EQ(q.weights.size(), 4u);
    EXPECT_EQ(q.weights[0].name, "Discharge No 2");
    // The figure is stated as +200; the word "Discharge" in the item's name makes it negative.
    EXPECT_DOUBLE_EQ(q.weights[0].w_t, -200);
    EXPECT_DOUBLE_EQ(*q.weights[0].lcg_foap_m, 80.0);
    // The single mappings follow the lists: a weight discharged, then one
    // loaded, each named (when it names itself not) by its figure, whichever
    // of the figure's names it is stated under.
    EXPECT_EQ(q.weights[1].name, "discharged in dock");
    EXPECT_DOUBLE_EQ(q.weights[1].w_t, -300);
    EXPECT_DOUBLE_EQ(*q.weights[1].kg_m, 4.0);
    EXPECT_EQ(q.weights[2].name, "loaded in dock");
    // Stated as -50, yet the key says loaded, so the size is kept and the sign comes from the key.
    EXPECT_DOUBLE_EQ(q.weights[2].w_t, 50);
    EXPECT_EQ(q.weights[3].name, "ballast");
    // The words "with sea water" set the density, not the dock's 1.010, which would give 250 x
    // 1.010 = 252.5 t.
    EXPECT_DOUBLE_EQ(q.weights[3].w_t, 256.25);
    EXPECT_EQ(q.weights[3].note, "250 m3 x RD 1.025 = 256.25 t (the tank is pressed full, no free surface)");
    EXPECT_DOUBLE_EQ(*q.ballast_t, 256.25);

    EXPECT_THROW_MESSAGE(DockQuestion({{"load", {{"name", "crane"}}}}, DOCK_ID), ValueError,
                         "weight 'crane' has no w_t");
    // A relative density out of range is refused while the question is being read, before any mode
    // is asked for.
    EXPECT_THROW(DockQuestion({{"water_rd", 1.3}}, DOCK_ID), ValueError);
}

TEST(DockQuestionTest, APreDockingTransferNeedsTheWeightAndBothKgs)
{
    Json given = {{"ballast_transferred_t", 120.0}, {"aft_peak_kg_m", 6.0}, {"fore_peak_kg_m", 5.0}};
    DockQuestion q(given, DOCK_ID);
    ASSERT_TRUE(q.pre_transfer);
    // With no direction stated the ballast leaves the after peak, so its KG of 6.0 becomes the
    // "from" KG.
    EXPECT_EQ(q.pre_transfer->from, "after peak");
    EXPECT_DOUBLE_EQ(q.pre_transfer->kg_from_m, 6.0);
    EXPECT_DOUBLE_EQ(q.pre_transfer->kg_to_m, 5.0);
    EXPECT_TRUE(q.pre_transfer->both_slack);
    EXPECT_DOUBLE_EQ(q.pre_transfer->rd, 1.025);

    given["transfer_direction"] = "fore to aft";
    given["both_peaks_slack_after_transfer"] = false;
    given["dock_water_rd"] = 1.01;
    q = DockQuestion(given, DOCK_ID);
    EXPECT_EQ(q.pre_transfer->from, "fore peak");
    // Reversing the direction swaps the KGs along with the names: the fore peak's 5.0 is now the
    // one left.
    EXPECT_DOUBLE_EQ(q.pre_transfer->kg_from_m, 5.0);
    EXPECT_FALSE(q.pre_transfer->both_slack);
    EXPECT_DOUBLE_EQ(q.pre_transfer->rd, 1.01);

    given.erase("fore_peak_kg_m");
    // With one KG missing the transfer is left unset, and no error is raised.
    EXPECT_FALSE(DockQuestion(given, DOCK_ID).pre_transfer);
}

TEST(DockQuestionTest, TanksForATrimTransferByTheFirstRuleThatGivesThem)
{
    DockQuestion mapping({{"transfer", {{"from", "No 5 DB"}, {"from_lcg_m", 20.0}, {"to_lcg_m", 120.0}}}}, DOCK_ID);
    ASSERT_EQ(mapping.tanks.size(), 2u);
    EXPECT_EQ(mapping.tanks[0].name, "No 5 DB");
    // The mapping gives the receiving tank a position but no name, so it is called by the peak at
    // that end.
    EXPECT_EQ(mapping.tanks[1].name, "fore peak");
    EXPECT_DOUBLE_EQ(*mapping.tanks[1].lcg_foap_m, 120.0);

    DockQuestion list({{"tanks", Json::array({"x", "y"})},
                       {"transfer_between", Json::array({{{"tank", "FPT"}, {"lcg_m", 130.0}}, 3})},
                       {"separation_m", 110.0}},
                      DOCK_ID);
    // The texts under "tanks" are no mappings and yield nothing, so "transfer_between" is read
    // next. Its 3 is dropped too, leaving one tank, with the separation kept apart from the list.
    ASSERT_EQ(list.tanks.size(), 1u);
    EXPECT_EQ(list.tanks[0].name, "FPT");
    EXPECT_DOUBLE_EQ(*list.tank_distance_m, 110.0);

    DockQuestion peaks({{"aft_peak_lcg_foap_m", 3.0}, {"fore_peak_lcg_foap_m", 133.0}}, DOCK_ID);
    ASSERT_EQ(peaks.tanks.size(), 2u);
    EXPECT_EQ(peaks.tanks[0].name, "After Peak");
    EXPECT_DOUBLE_EQ(*peaks.tanks[1].lcg_foap_m, 133.0);
}

TEST(ConditionTest, AFreeSurfaceWithoutADisplacementIsNeverDropped)
{
    Condition c("as she floats before docking", Water(1.025));
    c.kg_m = 7.0;
    EXPECT_DOUBLE_EQ(*c.kg_eff(), 7.0);
    c.fsm_tm = 500.0;
    EXPECT_FALSE(c.fsc());
    // Returning 7.0 here would hide the free surface, so the effective KG is empty until a
    // displacement is known.
    EXPECT_FALSE(c.kg_eff());
    c.displacement_t = 10000.0;
    // The correction is 500 / 10000 = 0.05 m, added to the KG of 7.0.
    EXPECT_DOUBLE_EQ(*c.kg_eff(), 7.05);
}

TEST(ConditionTest, FillingFromTheBookKeepsThePrintedKm)
{
    dockfixture::books();
    Ship ship("A");
    Condition c("as she floats before docking", Water(1.010));
    c.fill(ship.at_draught(5.17, Water(1.010)));
    // The interpolated KM is kept in full beside its three-decimal reading, and the source text
    // quotes both.
    EXPECT_NEAR(*c.km_m, 8.1234, 1e-12);
    EXPECT_DOUBLE_EQ(*c.km_printed_m, 8.123);
    EXPECT_EQ(c.km_source, "shipA_hydrostatics at 5.170 m: 8.1234, read to the table's decimals as 8.123");
    EXPECT_TRUE(c.displacement_fw_t);
    EXPECT_TRUE(c.mctc_sw_tm_per_cm);
    c.fill(ship.at_draught(5.0, Water(1.025)));
    // A second fill replaces the source text. At 5.0 m the draught falls on a printed row, so the
    // text says so and gives no separate rounded reading.
    EXPECT_EQ(c.km_source, "shipA_hydrostatics at 5.000 m: 8.1200 (a printed row)");
}
