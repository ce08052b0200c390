// "P-MAXKG" through `solve`: the three routes, the reading of each book's
// maximum KG table, the margin with its reading-distance and rounding flags,
// and the refusals.

#include "gz_fixture.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <set>

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/ship/ship.h"
#include "stability/tables/table.h"

using namespace stability;
using gztest::GZFamily;
using testsupport::has_line;
using testsupport::has_note;
using testsupport::line_ref;
using testsupport::note_beginning;
using testsupport::stage_keys;
using testsupport::stage_ref;

namespace {

class MaxKG : public GZFamily {
protected:
    static Json run(const Json& given) { return GZFamily::run("P-MAXKG", given); }

    static Json stated(double W, double kg, Json extra = Json::object())
    {
        Json given = {{"ship", "A"}, {"displacement_t", W}, {"kg_m", kg}};
        given.update(extra);
        return given;
    }
};

TEST_F(MaxKG, AStatedConditionWithNoWeightsIsOneCondition)
{
    const Json r = run(stated(12000, 8.20));
    EXPECT_EQ(r.begin().key(), "problem");
    EXPECT_FALSE(r.contains("programme"));
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "condition_final"}));
    const Json& c = stage_ref(r, "condition_final");
    EXPECT_EQ(c.at("title"), "Condition: as loaded");
    EXPECT_TRUE(has_note(c, "No free surface stated; the fluid KG equals the solid KG."));
    EXPECT_EQ(line_ref(c, "Maximum permissible KG").at("expression"),
              "shipA_max_kg_imo: 12000 t is a printed row, 8.100 m");
    EXPECT_EQ(line_ref(c, "Margin = max KG - actual fluid KG").at("result"), "-0.100 m: does not comply");
    EXPECT_EQ(line_ref(stage_ref(r, "read"), "Stated condition").at("expression"), "12000.0 t x KG 8.200");
    EXPECT_EQ(r.at("complies"), false);
    EXPECT_EQ(r.at("satisfactory"), false);
    EXPECT_EQ(r.at("complies_word"), "no");
    EXPECT_EQ(r.at("max_kg_m"), 8.1);
    EXPECT_EQ(r.at("kg_fluid_m"), r.at("kg_final_m"));
    EXPECT_TRUE(stage_ref(r, "condition_final").at("table_reads").empty());
}

TEST_F(MaxKG, TheMarginAndItsFlags)
{
    // 14000 t is a printed row: maximum KG 8.01 m.
    struct Case {
        double kg;
        const char* margin;
        bool complies;
        bool reading;
        bool rounding;
    };
    const Case cases[] = {
        {7.97, "+0.040 m: complies", true, true, false},
        {8.014, "-0.004 m: does not comply", false, true, true},
        {8.01, "+0.000 m: complies", true, true, false},
        {7.90, "+0.110 m: complies", true, false, false},
        {8.006, "+0.004 m: complies", true, true, false},
        {8.2, "-0.190 m: does not comply", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kg);
        const Json r = run(stated(14000, c.kg));
        const Json& s = stage_ref(r, "condition_final");
        EXPECT_EQ(line_ref(s, "Margin = max KG - actual fluid KG").at("result"), c.margin);
        EXPECT_EQ(r.at("complies"), c.complies);
        EXPECT_EQ(has_note(s, "WITHIN READING DISTANCE OF THE LIMIT: actual "), c.reading);
        EXPECT_EQ(has_note(s, "ROUNDING FLAG: with the fluid KG rounded to "), c.rounding);
    }
    const Json flagged = run(stated(14000, 8.014));
    EXPECT_EQ(note_beginning(stage_ref(flagged, "condition_final"), "ROUNDING FLAG"),
              "ROUNDING FLAG: with the fluid KG rounded to 8.01 m the verdict would reverse.");
    EXPECT_EQ(
        note_beginning(stage_ref(flagged, "condition_final"), "WITHIN READING"),
        "WITHIN READING DISTANCE OF THE LIMIT: actual 8.014 m against a maximum of 8.010 m, a margin of -0.004 m. "
        "Print the margin, not just the verdict.");
}

TEST_F(MaxKG, TheTableIsInterpolatedAtFullPrecision)
{
    const Json r = run(stated(11750, 7.5));
    EXPECT_EQ(line_ref(stage_ref(r, "condition_final"), "Maximum permissible KG").at("expression"),
              "shipA_max_kg_imo: between 11500 t (8.160) and 12000 t (8.100), f = 0.5000, 8.1300 m");
    EXPECT_NEAR(r.at("max_kg_m").get<double>(), 8.13, 1e-12);
    EXPECT_NEAR(r.at("margin_m").get<double>(), 0.63, 1e-12);
}

TEST_F(MaxKG, TheLightshipIsTheBaseAndTheWeightsAreSigned)
{
    const Json r = run({{"ship", "A"},
                        {"light_displacement_t", 4430},
                        {"light_kg_m", 8.5},
                        {"displacement_t", 9000},
                        {"kg_m", 7.0},
                        {"loaded",
                         {{{"name", "cargo"}, {"w_t", 8000}, {"kg_m", 7.0}},
                          {{"name", "fuel"}, {"w_t", 1200}, {"kg_m", 0.7}, {"fsm_tm", 400}}}}});
    const Json& read = stage_ref(r, "read");
    EXPECT_EQ(line_ref(read, "Lightship").at("expression"), "4430.0 x 8.50");
    EXPECT_FALSE(has_line(read, "Stated condition"));
    EXPECT_EQ(line_ref(read, "  fuel").at("result"), "+840.0 t m;  FSM 400 t m");
    EXPECT_EQ(line_ref(read, "Free surface moment").at("result"), "400.0 t m");
    EXPECT_DOUBLE_EQ(r.at("displacement_final_t").get<double>(), 13630.0);
    EXPECT_NEAR(r.at("kg_solid_m").get<double>(), 94495.0 / 13630, 1e-12);
    EXPECT_NEAR(r.at("fsc_m").get<double>(), 400.0 / 13630, 1e-12);
    EXPECT_NEAR(r.at("kg_fluid_m").get<double>(), 94895.0 / 13630, 1e-12);

    const Json discharge = run(stated(12000, 8.0, {{"weights", {{"w_t", -500}, {"kg_m", 10.0}}}}));
    EXPECT_DOUBLE_EQ(discharge.at("displacement_final_t").get<double>(), 11500.0);
    EXPECT_TRUE(has_line(stage_ref(discharge, "read"), "  weight"));
    const Json load = run(stated(12000, 8.0, {{"loaded", {{"w_t", -500}, {"kg_m", 10.0}}}}));
    EXPECT_DOUBLE_EQ(load.at("displacement_final_t").get<double>(), 12500.0);
}

TEST_F(MaxKG, AVoyageIsWorkedAtDepartureAndOnArrival)
{
    const Json rows = run(stated(14000, 7.8, {{"consumed", {{"name", "fuel"}, {"w_t", 600}, {"kg_m", 0.8},
                                                            {"fsm_tm", 250}}}}));
    EXPECT_EQ(stage_keys(rows), (std::vector<std::string>{"read", "condition_departure", "condition_arrival"}));
    EXPECT_EQ(stage_ref(rows, "condition_arrival").at("title"), "Condition: arrival");
    EXPECT_DOUBLE_EQ(rows.at("displacement_departure_t").get<double>(), 14000.0);
    EXPECT_DOUBLE_EQ(rows.at("displacement_arrival_t").get<double>(), 13400.0);
    EXPECT_NEAR(rows.at("kg_arrival_solid_m").get<double>(), 108720.0 / 13400, 1e-12);
    EXPECT_NEAR(rows.at("kg_arrival_fluid_m").get<double>(), 108970.0 / 13400, 1e-12);
    // Between 13000 t (8.04) and 13500 t (8.02) the straight line gives 8.024 m,
    // above KM 8.17 - 0.15 at 13400 t: the least GM is the limit there.
    EXPECT_NEAR(rows.at("max_kg_arrival_m").get<double>(), 8.02, 1e-12);
    EXPECT_EQ(rows.at("departure_complies"), true);
    EXPECT_EQ(rows.at("arrival_complies"), false);
    EXPECT_EQ(rows.at("kg_fluid_m"), rows.at("kg_arrival_fluid_m"));

    // The same voyage as a consumed total, and a stated arrival free surface.
    const Json total = run(stated(14000, 7.8, {{"consumed_on_passage_t", 600}, {"consumed_kg_m", 0.8},
                                               {"fsm_increase_tm", 250}}));
    EXPECT_EQ(total.at("kg_arrival_fluid_m"), rows.at("kg_arrival_fluid_m"));
    const Json stated_fsm = run(stated(14000, 7.8, {{"consumed_on_passage_t", 600}, {"consumed_kg_m", 0.8},
                                                    {"fsm_increase_tm", 250}, {"fsm_arrival_tm", 134}}));
    EXPECT_NEAR(stated_fsm.at("fsc_arrival_m").get<double>(), 0.01, 1e-12);
}

TEST_F(MaxKG, BallastToTheSummerDisplacementTakesPrecedence)
{
    const Json r = run(stated(15000, 7.9, {{"summer_displacement_t", 19006}, {"ballast_kg_m", 0.75},
                                           {"consumed", {{"w_t", 600}, {"kg_m", 0.8}}}}));
    EXPECT_EQ(stage_keys(r), (std::vector<std::string>{"read", "condition_a", "ballast", "condition_b"}));
    EXPECT_EQ(stage_ref(r, "condition_a").at("title"), "Condition: as loaded (A)");
    EXPECT_EQ(stage_ref(r, "condition_b").at("title"), "Condition: ballasted to the summer displacement (B)");
    EXPECT_EQ(line_ref(stage_ref(r, "ballast"), "Ballast = W_summer - W_A").at("result"), "4006.0 t at Kg 0.75 m");
    EXPECT_DOUBLE_EQ(r.at("ballast_t").get<double>(), 4006.0);
    EXPECT_DOUBLE_EQ(r.at("displacement_a_t").get<double>(), 15000.0);
    EXPECT_DOUBLE_EQ(r.at("displacement_b_t").get<double>(), 19006.0);
    EXPECT_NEAR(r.at("actual_kg_b_m").get<double>(), (15000 * 7.9 + 4006 * 0.75) / 19006, 1e-12);
    EXPECT_EQ(r.at("satisfactory_a"), true);
    EXPECT_DOUBLE_EQ(r.at("displacement_final_t").get<double>(), 19006.0);
    EXPECT_FALSE(r.contains("displacement_arrival_t"));
}

TEST_F(MaxKG, ShipBsTableWithItsMinimumGm)
{
    const Json r = run({{"displacement_t", 41250}, {"kg_m", 12.0}});
    EXPECT_TRUE(has_note(stage_ref(r, "read"), "The condition lies outside Ship A's tables and inside Ship B's"));
    EXPECT_EQ(line_ref(stage_ref(r, "condition_final"), "Maximum permissible KG").at("expression"),
              "shipB_imo_intact_stability_limits: between 40000 t (14.699) and 42500 t (14.377), f = 0.5000, "
              "14.5380 m; KM 14.680 - 0.15 = 14.5300 m");
    EXPECT_TRUE(has_note(stage_ref(r, "condition_final"),
                         "BEND: between these rows the maximum KG curve bends onto the least GM of 0.15 m, so the "
                         "straight line between them (14.5380 m) stands above the limit; the limit is KM 14.680 - "
                         "0.15 = 14.5300 m."));
    EXPECT_NEAR(r.at("max_kg_m").get<double>(), 14.53, 1e-12);
    EXPECT_NEAR(r.at("min_gm_table_m").get<double>(), 0.15, 1e-12);
    EXPECT_EQ(r.at("complies"), true);
}

TEST_F(MaxKG, RefusalsAreSentences)
{
    struct Case {
        const char* name;
        Json given;
        const char* message;
    };
    const Case cases[] = {
        {"no base", {{"kg_m", 8.0}},
         "displacement_t is not stated (nor light_displacement_t), and the condition built from the weights cannot be "
         "worked without it"},
        {"a row without Kg", stated(12000, 8.0, {{"loaded", {{"name", "steel"}, {"w_t", 300}}}}),
         "steel has no Kg: its kg_m is not stated"},
        {"an unnamed row without Kg", stated(12000, 8.0, {{"on_board", {{"w_t", 300}}}}),
         "on_board has no Kg: its kg_m is not stated"},
        {"a consumed total without Kg", stated(12000, 8.0, {{"consumed_on_passage_t", 300}}),
         "consumed on passage has no Kg: consumed_kg_m is not stated"},
        {"a consumption's free surface without its weight", stated(12000, 8.0, {{"fsm_increase_tm", 200}}),
         "consumed_on_passage_t is not stated, and the condition on arrival cannot be worked without it"},
        // Ballast to the summer displacement needs both: without either the
        // route would silently fall back to the condition as loaded.
        {"a summer displacement without the ballast's Kg", stated(15000, 7.9, {{"summer_displacement_t", 19006}}),
         "ballast_kg_m is not stated, and the ballast to her summer displacement cannot be worked without it"},
        {"a ballast Kg without the summer displacement", stated(15000, 7.9, {{"ballast_kg_m", 0.75}}),
         "summer_displacement_t is not stated, and the ballast to her summer displacement cannot be worked without "
         "it"},
        {"no book", {{"displacement_t", 90000}, {"kg_m", 8.0}},
         "no book can be entered at this displacement for a maximum KG"},
        {"loaded beyond the summer displacement", stated(19500, 7.0, {{"summer_displacement_t", 19006},
                                                                       {"ballast_kg_m", 0.7}}),
         "the displacement as loaded, 19500.0 t, is above the summer displacement of 19006.0 t; there is no room for "
         "ballast"},
        {"everything discharged", stated(12000, 8.0, {{"weights", {{"w_t", -12000}, {"kg_m", 8.0}}}}),
         "the weights consumed and discharged come to 12000.0 t, at least the 12000.0 t of displacement_t: she "
         "cannot lose all she weighs, so the question's figures cannot all be right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MESSAGE(run(c.given), ValueError, c.message);
    }
    // Inside the hydrostatic table but outside the maximum KG table, which
    // starts at 3000 t: below her 4430 t lightship, so no condition of hers.
    EXPECT_THROW_MESSAGE(run(stated(2950, 7.0)), ValueError,
                         "displacement_t of 2950.0 t is below Ship A's lightship of 4430.0 t: she never weighs less "
                         "than her light ship, so the question's figures cannot all be right");
}

// No margin is judged on a condition with a tank asked to hold more than it
// can: the book's No. 1 D.B. tank centre holds 213.4 m3 x 1.025 = 218.7 t of
// ballast, its fresh water tank port 64.8 m3 x 1.000 = 64.8 t. The refusal
// comes before the first condition's verdict, whichever the route.
TEST_F(MaxKG, ATankOverItsCapacityIsRefusedBeforeAnyVerdict)
{
    const Json example = {{"ship", "A"},
                          {"displacement_t", 9000},
                          {"kg_m", 8.3},
                          {"loaded",
                           {{{"name", "cargo lower hold"}, {"w_t", 2600}, {"kg_m", 5.4}},
                            {{"name", "cargo tween deck"}, {"w_t", 900}, {"kg_m", 9.3}},
                            {{"name", "fuel oil"}, {"w_t", 350}, {"kg_m", 0.7}, {"fsm_tm", 420}}}}};
    struct Case {
        const char* list;
        Json item;
        const char* refusal;  // empty: judged
    };
    const Case cases[] = {
        {"loaded", {{"tank", "No. 1 D.B. tank centre"}, {"w_t", 300}, {"kg_m", 0.74}},
         "No. 1 D.B. tank centre: the tank holds 213.4 m3 x 1.025 = 218.7 t and the question puts 300.0 t into it, "
         "81.3 t more than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        {"loaded", {{"tank", "No. 1 D.B. tank centre"}, {"w_t", 200}, {"kg_m", 0.74}}, ""},
        // Consumed on passage: the departure would pass its own verdict first.
        {"consumed", {{"tank", "Fresh water tank port"}, {"w_t", 100}, {"kg_m", 10.35}},
         "Fresh water tank port: the tank holds 64.8 m3 x 1.000 = 64.8 t and the question draws 100.0 t from it, "
         "35.2 t more than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        {"consumed", {{"tank", "Fresh water tank port"}, {"w_t", 60}, {"kg_m", 10.35}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.dump());
        Json given = example;
        given[c.list].push_back(c.item);
        if (*c.refusal) {
            EXPECT_THROW_MESSAGE(run(given), ValueError, c.refusal);
        } else {
            EXPECT_TRUE(run(given).contains("complies"));
        }
    }
}

/// (displacement, maximum KG) of each row of a book's maximum KG table.
std::vector<std::pair<double, double>> max_kg_rows(const char* book, const char* role)
{
    const Ship ship(book);
    const auto table = ship.book().table(role);
    std::vector<std::pair<double, double>> rows;
    for (std::size_t i = 0; i < table->size(); ++i) {
        const Row& row = table->row(i);
        rows.emplace_back(*cell_number(*row.find("displacement_t")), *cell_number(*row.find("max_kg_m")));
    }
    return rows;
}

// A figure as the engine prints it: rounded once, half away from zero.
std::string fixed3(double value) { return stability::fixed(value, 3); }

/// The result of the criteria stage's first overall line: the verdict under
/// the instrument applied.
std::string overall_verdict(const Json& criteria)
{
    for (const Json& line : stage_ref(criteria, "criteria").at("lines")) {
        if (line.at("label").get<std::string>().rfind("Overall under ", 0) == 0) {
            return line.at("result").get<std::string>();
        }
    }
    return {};
}

bool passes_the_criteria(const char* book, double W, double kg)
{
    const Json r = solve("P-GZ-CRIT", {{"ship", book}, {"displacement_t", W}, {"kg_m", kg}});
    return r.at("complies_bool").get<bool>();
}

TEST_F(MaxKG, TheTableAndTheCriteriaGiveOneAnswerAtEveryRowAndBetweenRows)
{
    // At each row and each quarter and mid-point between rows that the
    // criteria solver can judge (inside the hydrostatics, at or above the
    // lightship), the KG is taken in whole millimetres every 2 mm from 4 mm
    // below the maximum KG read there to 4 mm above it, and 10 cm below.
    // The table never passes a KG the criteria fail. Where the two verdicts
    // differ (the criteria on her own KN allowing a few millimetres more
    // between the book's rows), the maximum KG's reading states both figures
    // and the criteria's verdict names the book's, unless the KG lies within
    // the book's printed precision above its maximum (a centimetre for Ship
    // A's two decimals, a millimetre for Ship B's three).
    struct Book {
        const char* ship;
        const char* role;
        double lowest;
        double deepest;
        double precision;
    };
    const Book books[] = {{"A", "max_kg_imo", 4430.0, 21789.0, 0.01},
                          {"B", "imo_intact_stability_limits", 0.0, 1e9, 0.001}};
    int points = 0;
    int differing = 0;
    int within_precision = 0;
    for (const Book& book : books) {
        const auto rows = max_kg_rows(book.ship, book.role);
        std::vector<double> displacements;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            displacements.push_back(rows[i].first);
            if (i + 1 < rows.size()) {
                for (const double f : {0.25, 0.5, 0.75}) {
                    displacements.push_back(rows[i].first + f * (rows[i + 1].first - rows[i].first));
                }
            }
        }
        for (const double W : displacements) {
            if (W < book.lowest || W > book.deepest) {
                continue;
            }
            ++points;
            const Json given = {{"ship", book.ship}, {"displacement_t", W}, {"kg_m", 5.0}};
            const double max_kg = run(given).at("max_kg_m").get<double>();
            const long top = static_cast<long>(std::floor(max_kg * 1000.0 + 1e-6));
            const std::vector<long> kgs = {top - 100, top - 4, top - 2, top, top + 2, top + 4};
            for (const long mm : kgs) {
                Json at = given;
                at["kg_m"] = static_cast<double>(mm) / 1000.0;
                SCOPED_TRACE(std::string(book.ship) + " " + std::to_string(W) + " t, KG " + at["kg_m"].dump());
                const Json table = run(at);
                const Json criteria = solve("P-GZ-CRIT", at);
                const bool by_table = table.at("complies").get<bool>();
                const bool by_criteria = criteria.at("complies_bool").get<bool>();
                EXPECT_TRUE(!by_table || by_criteria) << "the table passes what the criteria fail";
                if (by_table == by_criteria) {
                    continue;
                }
                ++differing;
                const std::string words_read =
                    line_ref(stage_ref(table, "condition_final"), "Maximum permissible KG").at("expression");
                if (words_read.find("the book governs") == std::string::npos &&
                    static_cast<double>(mm) / 1000.0 - max_kg < book.precision - 1e-9) {
                    // Inside the book's printed precision above its maximum:
                    // the two maxima are one reading of the book.
                    ++within_precision;
                    continue;
                }
                const std::string words =
                    line_ref(stage_ref(table, "condition_final"), "Maximum permissible KG").at("expression");
                EXPECT_NE(words.find("; the criteria on her own KN allow "), std::string::npos) << words;
                EXPECT_NE(words.find(" m here: the book governs, as the examination uses it"), std::string::npos);
                const std::string verdict = overall_verdict(criteria);
                EXPECT_NE(verdict.find("; the book's maximum KG here is " + fixed3(max_kg) + " m against "),
                          std::string::npos)
                    << verdict;
                EXPECT_NE(verdict.find(" m by these criteria, and the book governs, as the examination uses it: by "
                                       "it she does not comply"),
                          std::string::npos)
                    << verdict;
            }
        }
    }
    EXPECT_EQ(points, 139 + 73);
    EXPECT_GT(differing, 0);
    std::cout << points << " points; verdicts differing at " << differing << " (point, KG) pairs, "
              << within_precision << " of them within the book's printed precision above its maximum\n";
}

TEST_F(MaxKG, ShipAsTableIsTheLimitTheCriteriaSolverJudges)
{
    // At every row inside the hydrostatics the tabulated KG passes and one
    // centimetre higher fails, but at the two rows set a centimetre lower so
    // that the straight line to a neighbour stays inside the criteria; the
    // 22000 t row lies beyond them, and the rows below her 4430 t lightship
    // are no condition she can be in.
    const std::set<double> lowered_for_the_line = {17000.0, 19000.0};
    int judged = 0;
    for (const auto& [W, kg] : max_kg_rows("A", "max_kg_imo")) {
        SCOPED_TRACE(W);
        if (W > 21789.0 || W < 4430.0) {
            continue;
        }
        const double above = lowered_for_the_line.count(W) ? 0.02 : 0.01;
        EXPECT_TRUE(passes_the_criteria("A", W, kg + above - 0.01));
        EXPECT_FALSE(passes_the_criteria("A", W, kg + above));
        ++judged;
    }
    EXPECT_EQ(judged, 35);
}

TEST_F(MaxKG, ShipBsRowsAreSetOnTheKnCellsAsPrinted)
{
    // Every row passes the criteria solver, which reads the KN as printed. The
    // rows whose reading runs through the misprinted cells of 12.9 to 13.2 m
    // are set on them as printed: 67500 t no higher than the 12.532 m the
    // printed cells allow, and with 70000 t low enough that the 68750 t
    // mid-point reads no more than the 12.333 m they allow there.
    for (const auto& [W, kg] : max_kg_rows("B", "imo_intact_stability_limits")) {
        SCOPED_TRACE(W);
        EXPECT_TRUE(passes_the_criteria("B", W, kg));
    }
    EXPECT_LE(run({{"ship", "B"}, {"displacement_t", 67500.0}, {"kg_m", 12.0}}).at("max_kg_m").get<double>(), 12.532);
    EXPECT_LE(run({{"ship", "B"}, {"displacement_t", 68750.0}, {"kg_m", 12.0}}).at("max_kg_m").get<double>(), 12.333);
    const std::string flag = "ERRATUM FLAG: the book's maximum KG at 67500 t is read from KN cells that are misprinted (";
    for (const double W : {67500.0, 66000.0, 69000.0}) {
        SCOPED_TRACE(W);
        const Json r = run({{"ship", "B"}, {"displacement_t", W}, {"kg_m", 12.5}});
        EXPECT_TRUE(has_note(stage_ref(r, "condition_final"), flag)) << r.at("_working").dump();
        EXPECT_TRUE(testsupport::has_note_containing(
            stage_ref(r, "condition_final"),
            "); the table keeps them as printed and its row is set on them as printed, as the criteria read them, "
            "so the two agree; on the figures that fit both would allow more."));
    }
    const Json shallower = run({{"ship", "B"}, {"displacement_t", 62500.0}, {"kg_m", 12.5}});
    EXPECT_FALSE(has_note(stage_ref(shallower, "condition_final"), "ERRATUM FLAG"));
}

TEST_F(MaxKG, TheExamplesBetweenRowsGetOneAnswer)
{
    // Ship B in the window of the misprinted KN: the book and the criteria
    // now give one verdict, the book stricter (67500 t reads 11.986 m where
    // the criteria pass up to 12.532 m; 68750 t reads 12.2705 m against
    // 12.333 m). Ship A at 19250 t, half way between 19000 t (7.980) and
    // 19500 t (7.840): the book reads 7.9100 m, the criteria pass her a few
    // millimetres higher; at 7.93 m the book fails her. Where the two maxima
    // part, both are stated, and the book governs.
    struct Case {
        const char* ship;
        double W, kg;
        bool by_book, by_criteria;
    };
    const Case cases[] = {
        {"B", 67500, 13.00, false, false}, {"B", 67500, 12.80, false, false}, {"B", 67500, 12.55, false, false},
        {"B", 68750, 12.922, false, false}, {"B", 68750, 12.334, false, false}, {"A", 19250, 7.93, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " t, KG " + std::to_string(c.kg));
        const Json given = {{"ship", c.ship}, {"displacement_t", c.W}, {"kg_m", c.kg}};
        const Json table = run(given);
        const Json criteria = solve("P-GZ-CRIT", given);
        EXPECT_EQ(table.at("complies").get<bool>(), c.by_book);
        EXPECT_EQ(criteria.at("complies_bool").get<bool>(), c.by_criteria);
        const std::string words =
            line_ref(stage_ref(table, "condition_final"), "Maximum permissible KG").at("expression");
        EXPECT_NE(words.find("the book governs"), std::string::npos) << words;
        EXPECT_NE(overall_verdict(criteria).find("the book governs, as the examination uses it: by it she does not "
                                                 "comply"),
                  std::string::npos);
    }
    // On a row, where the two agree within the book's two decimals, nothing
    // is set beside.
    const Json on_row = run({{"ship", "A"}, {"displacement_t", 14000.0}, {"kg_m", 8.0}});
    EXPECT_EQ(line_ref(stage_ref(on_row, "condition_final"), "Maximum permissible KG").at("expression"),
              "shipA_max_kg_imo: 14000 t is a printed row, 8.010 m");
    EXPECT_EQ(overall_verdict(solve("P-GZ-CRIT", {{"ship", "A"}, {"displacement_t", 14000.0}, {"kg_m", 8.0}})),
              "complies");
    const Json a = run({{"ship", "A"}, {"displacement_t", 19250.0}, {"kg_m", 7.93}});
    const std::string words = line_ref(stage_ref(a, "condition_final"), "Maximum permissible KG").at("expression");
    EXPECT_EQ(words.rfind("shipA_max_kg_imo: between 19000 t (7.980) and 19500 t (7.840), f = 0.5000, 7.9100 m; the "
                          "criteria on her own KN allow 7.9",
                          0),
              0u)
        << words;
    EXPECT_EQ(line_ref(stage_ref(a, "condition_final"), "Margin = max KG - actual fluid KG").at("result"),
              "-0.020 m: does not comply");
}

TEST_F(MaxKG, OffSaltWaterTheTableIsEnteredAtTheSaltWaterEquivalent)
{
    // 20000 t in fresh water has the underwater volume of 20500 t in salt
    // water, where the KN that made the table are read: the row there is the
    // limit the criteria solver judges on the same condition.
    const Json fresh = {{"ship", "A"}, {"displacement_t", 20000}, {"water_rd", 1.0}};
    Json at_row = fresh;
    at_row["kg_m"] = 7.6;
    const Json r = run(at_row);
    const Json& c = stage_ref(r, "condition_final");
    EXPECT_EQ(line_ref(c, "Maximum permissible KG")
                  .at("expression")
                  .get<std::string>()
                  .rfind("shipA_max_kg_imo: 20500 t is a printed row, ", 0),
              0u);
    EXPECT_TRUE(has_note(c, "The maximum KG table is formed from the KN, a function of the underwater volume, so it "
                            "is entered on the salt water equivalent displacement W / 1.000 x 1.025 = 20500.0 t."));
    const double max_kg = r.at("max_kg_m").get<double>();
    double row_kg = 0.0;
    for (const auto& [W, kg] : max_kg_rows("A", "max_kg_imo")) {
        row_kg = W == 20500.0 ? kg : row_kg;
    }
    EXPECT_DOUBLE_EQ(max_kg, row_kg);
    EXPECT_EQ(r.at("complies").get<bool>(), 7.6 <= max_kg);
    for (const double kg : {max_kg, max_kg + 0.01, 7.6}) {
        SCOPED_TRACE(kg);
        Json crit = fresh;
        crit["kg_m"] = kg;
        Json maxkg = crit;
        EXPECT_EQ(solve("P-GZ-CRIT", crit).at("complies_bool").get<bool>(), run(maxkg).at("complies").get<bool>());
    }

    // Dock water between rows: the entry is the equivalent, not W.
    const Json dock = run({{"ship", "A"}, {"displacement_t", 15000}, {"water_rd", 1.012}, {"kg_m", 7.0}});
    const Json& d = stage_ref(dock, "condition_final");
    EXPECT_TRUE(has_note(d, "The maximum KG table is formed from the KN, a function of the underwater volume, so it "
                            "is entered on the salt water equivalent displacement W / 1.012 x 1.025 = 15192.7 t."));
    EXPECT_NE(line_ref(d, "Maximum permissible KG").at("expression").get<std::string>().find("between 15000 t ("),
              std::string::npos);
    // Salt water: no note, the displacement itself.
    EXPECT_FALSE(has_note(stage_ref(run(stated(15000, 7.0)), "condition_final"), "The maximum KG table is formed"));
}

TEST_F(MaxKG, AnEntryBeyondTheHydrostaticsIsRefusedWithTheirRange)
{
    struct Case {
        double W;
        const char* words;  // nothing: refused
    };
    const Case cases[] = {
        {21500.0, "shipA_max_kg_imo: 21500 t is a printed row, "},
        {21789.0, "shipA_max_kg_imo: between 21500 t ("},
        {21790.0, nullptr},
        {22000.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        if (c.words) {
            const Json r = run(stated(c.W, 7.0));
            EXPECT_EQ(line_ref(stage_ref(r, "condition_final"), "Maximum permissible KG")
                          .at("expression")
                          .get<std::string>()
                          .rfind(c.words, 0),
                      0u);
            continue;
        }
        try {
            run(stated(c.W, 7.0));
            ADD_FAILURE() << "not refused";
        } catch (const OutOfRangeError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("shipA_hydrostatics: displacement_sw_t = ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find("is outside the printed range 2908 to 21789"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
