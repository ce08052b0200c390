// The list solver on the small fixture book (list_fixture.h): the stages,
// the book decision, the conditions, the derrick phases and the extras.

#include "list_fixture.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stability;
using namespace listtest;

namespace {

// A ship whose book the data layer does not know: a stated KM is held.
Json held(Json given)
{
    // Any ship already named is overwritten, but the parameter is a copy, so the caller's question
    // keeps its own. The read stage later notes that 'Z' is not one of the books, which is what
    // makes a stated KM stand for the whole solve.
    given["ship"] = "Z";
    return given;
}

// By hand: W = 10000 + 200 = 10200 t, and the vertical moment is 10000 x 7.0 + 200 x 10 = 72000 t
// m, so KG = 7.0588 m and GM = 0.9412 m. The cargo's transverse moment is 200 x 6 = 1200 t m, and
// 1200 / (10200 x 0.941176) = 1200 / 9600 = 0.125, whose angle is 7.125 degrees.
TEST(ListFsm, TheForwardProblem)
{
    Books books;
    const Json r = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0}, {"water_rd", 1.025},
                                     {"weights", {{{"name", "cargo"}, {"w_t", 200}, {"kg_m", 10}, {"tcg_m", 6},
                                                   {"side", "stbd"}}}}}));
    EXPECT_DOUBLE_EQ(r["displacement_t"].get<double>(), 10200.0);
    EXPECT_DOUBLE_EQ(r["vertical_moment_tm"].get<double>(), 72000.0);
    // The tolerance is half a unit in the fourth decimal, because the expected figures are the
    // hand results rounded to four places while the solver returns them unrounded.
    EXPECT_NEAR(r["kg_fluid_m"].get<double>(), 7.0588, 5e-5);
    EXPECT_NEAR(r["gm_m"].get<double>(), 0.9412, 5e-5);
    EXPECT_NEAR(r["list_deg"].get<double>(), 7.125, 5e-4);
    EXPECT_EQ(r["list_side"], "starboard");
    EXPECT_EQ(r["programme"], "forward");
    EXPECT_EQ(r["problem"], "P-LIST-FSM");
    // No tank or free surface is stated, so the key must be left out altogether. A zero there
    // would read as a free surface that had been worked and found to be nil.
    EXPECT_FALSE(r.contains("fsm_tm"));

    const Json& final = stage_ref(r, "final");
    EXPECT_EQ(result_of(final, "tan(list) = moment / (W x GM)"), "+0.12500");
    // The final stage prints the side in small letters and the list stage prints it in capitals.
    // Both spellings are pinned here, and a search for a side elsewhere has to look for each.
    EXPECT_EQ(result_of(final, "List"), "7.13 degrees to starboard");
    EXPECT_EQ(final["table"]["totals"]["w_t"], 10200.0);
    EXPECT_EQ(final["table"]["rows"][0]["side"], "starboard");
    EXPECT_EQ(result_of(stage_ref(r, "list"), "List"), "7.13 degrees to STARBOARD");
    EXPECT_TRUE(has_note(stage_ref(r, "read"), "The question names ship 'Z', which is not one of the books; only the "
                                               "figures the question supplies are used."));

    // The stage numbers run from 1 in the order opened.
    int expected = 1;
    for (const Json& stage : r["_working"]) {
        EXPECT_EQ(stage["stage"], expected++);
    }
    EXPECT_TRUE(all_finite(r));

    // The registry reaches the same solver.
    EXPECT_TRUE(IMPLEMENTED().count("P-LIST-FSM"));
}

// The stated KM is compared with the book's at the initial displacement. A difference of up to
// 0.05 m, the limit included, leaves the book in charge of later conditions; a larger one makes
// the stated KM hold throughout. The two solves sit on either side of that limit.
TEST(ListFsm, TheBookDecision)
{
    Books books;
    // No ship is named, and the notes show shipA_hydrostatics as the table compared. The 1000 t
    // loaded takes her from 12000 t to 13000 t, so the final condition needs a KM of its own and
    // shows which source was chosen.
    const auto solve_km = [&](double km) {
        return books.solve({{"displacement_t", 12000}, {"kg_m", 7.6}, {"km_m", km}, {"water_rd", 1.025},
                            {"weights", {{{"name", "cargo"}, {"w_t", 1000}, {"kg_m", 8}}}}});
    };
    // 8.44 against the book's 8.39 is exactly 0.05 off: the book applies.
    const Json applies = solve_km(8.44);
    EXPECT_TRUE(
        has_note(stage_ref(applies, "initial"),
                 "KM 8.440 m taken from the question for the initial condition; shipA_hydrostatics gives 8.390 m"));
    // km_m reports the KM of the final condition, here read from the book, while km_initial_m
    // keeps the figure the question gave. The two must not be merged, since they differ whenever
    // the book applies to a KM stated slightly off it.
    EXPECT_DOUBLE_EQ(applies["km_m"].get<double>(), 8.39);
    EXPECT_DOUBLE_EQ(applies["km_initial_m"].get<double>(), 8.44);
    // One reading in the final stage proves that the book was entered again at the new
    // displacement and that the KM was not simply carried over from the question.
    EXPECT_TRUE(stage_ref(applies, "final")["table_reads"].size() == 1);
    // 8.45 is held for every condition.
    const Json held_km = solve_km(8.45);
    EXPECT_TRUE(has_note(stage_ref(held_km, "initial"),
                         "KM 8.450 m taken from the question; shipA_hydrostatics gives "
                         "8.390 m at the same displacement, so the book does not describe"));
    // With the KM held, the final figure is the question's own although she is now 1000 t heavier.
    // The expression on the KM line must say so, because no table reading backs it.
    EXPECT_DOUBLE_EQ(held_km["km_m"].get<double>(), 8.45);
    EXPECT_EQ(result_of(stage_ref(held_km, "final"), "KM"), "8.450 m");
    EXPECT_EQ(expression_of(stage_ref(held_km, "final"), "KM"), "KM held from the question");
}

// A shift leaves the displacement and trim as they were, so the deeper end's draught can be
// heeled. A weight loaded changes both, and the trim is not worked again, so the final mean
// draught is heeled in its place, with a note if she was trimmed to begin with.
TEST(ListFsm, TheHeeledDraughtIsTakenFromTheConditionThatLists)
{
    // The book floats 2000 t a metre and its LCF is 70 m foap of an LBP of 150 m.
    Books books;
    const Json shift = {{"shift_m", 10}, {"weight_t", 50}};
    const Json load = {{"weights", {{{"name", "cargo"}, {"w_t", 400}, {"kg_m", 7.5}, {"tcg_m", 3}}}}};
    // The base is taken by value, so by_stern and even can be reused for several cases. The false
    // argument makes the update shallow: a key present in both takes the whole value from the
    // second object. The function of the same name further down is not yet declared at this point.
    auto with = [](Json base, const Json& more) {
        base.update(more, false);
        return base;
    };
    const Json by_stern = {{"draught_fwd_m", 6.6}, {"draught_aft_m", 7.4}, {"kg_m", 7.5}, {"breadth_m", 20},
                           {"water_rd", 1.025}};
    const Json by_head = with(by_stern, {{"draught_fwd_m", 7.4}, {"draught_aft_m", 6.6}});
    const Json even = {{"draught_m", 7.0}, {"kg_m", 7.5}, {"breadth_m", 20}, {"water_rd", 1.025}};
    // TMD by the stern: 7.0 + 0.8 x (75 - 70) / 150; loading 400 t sinks her 0.2 m from there.
    const double tmd = 7.0 + 0.8 * 5.0 / 150.0;
    struct Case {
        Json given;
        const char* label;
        // The upright draught that the heel is applied to, as the solver should have chosen it for
        // this case.
        double d;
        // True just for the case that is both trimmed and loaded: on an even keel, or with a shift
        // alone, there is nothing about the trim to warn of.
        bool trim_note;
    };
    const Case cases[] = {
        {with(by_stern, shift), "Heeled draught (the deeper end: aft 7.400 m)", 7.4, false},
        {with(by_head, shift), "Heeled draught (the deeper end: forward 7.400 m)", 7.4, false},
        {with(by_stern, load), "Heeled draught (the final TMD)", tmd + 0.2, true},
        {with(even, load), "Heeled draught", 7.2, false},
        {with(even, shift), "Heeled draught", 7.0, false},
    };
    for (const Case& c : cases) {
        const Json r = books.solve(c.given);
        const Json& s = stage_ref(r, "heeled_draught");
        // An ASSERT, because the checks below would have nothing to read without this stage; a
        // failure here ends the test at once.
        ASSERT_FALSE(s.is_null()) << c.label;
        // The label carries the choice of draught, so finding an expression under it proves which
        // draught was used before the figures are compared. The question is dumped on failure
        // because the label alone does not identify it.
        EXPECT_NE(expression_of(s, c.label), "") << c.given.dump();
        const double heel = r["list_deg"].get<double>() * M_PI / 180.0;
        // The low side lies at d cos(heel) + (B / 2) sin(heel), and half the breadth of 20 m is
        // the 10. For the even keel shift, 500 t m over 13000 x 0.89 gives 2.47 degrees, and 7.0 m
        // becomes 6.993 + 0.432 = 7.425 m, an increase of 0.425 m.
        const double heeled = c.d * std::cos(heel) + 10.0 * std::sin(heel);
        EXPECT_NEAR(r["heeled_draught_m"].get<double>(), heeled, 1e-9) << c.label;
        EXPECT_NEAR(r["increase_in_draught_m"].get<double>(), heeled - c.d, 1e-9) << c.label;
        // Compared with EQ and not just expected true, so a note appearing where it does not
        // belong fails as well as one that is missing.
        EXPECT_EQ(has_note(s, "The trim after loading is not worked; at the deeper end she lies deeper than this."),
                  c.trim_note)
            << c.label;
    }
}

// Two kinds of trouble with the table have to be told apart. A displacement beyond its range means
// there is no limit to compare with, so the rest of the answer stands without a verdict; a missing
// column means the table itself cannot be used, and that must stop the solve.
TEST(ListFsm, TheMaximumKgTableLeavesItsCheckOutOnlyWhenSheIsOutsideIt)
{
    const Json question = {{"displacement_t", 10000}, {"kg_m", 7.5}, {"water_rd", 1.025}};
    struct Case {
        const char* table;
        // True when the solve must throw a TableError; the checked flag is then not looked at.
        bool refused;
        // Whether the answer must carry a verdict. The test looks for the key and not at its
        // value.
        bool checked;
    };
    const Case cases[] = {
        {"displacement_t,max_kg_m\n9000,8.00\n17000,7.60\n", false, true},
        // 10000 t lies below the table: the check is left out.
        {"displacement_t,max_kg_m\n12000,8.00\n17000,7.60\n", false, false},
        // The table has lost its column: a fault of the table, not of her.
        {"displacement_t,max_kg\n9000,8.00\n17000,7.60\n", true, false},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since the case overwrites one of its tables and replaces
        // its store.
        Books books;
        books.dir.write("shipA_max_kg_imo.csv", c.table);
        // The store is built again after the file is written, over the same directory, so that the
        // solve works from the replaced table and not from anything read before the change.
        books.store = std::make_unique<TableStore>(books.dir.path());
        if (c.refused) {
            EXPECT_THROW(books.solve(question), TableError) << c.table;
            continue;
        }
        const Json r = books.solve(question);
        EXPECT_EQ(r.contains("complies"), c.checked) << c.table;
    }
}

// The trim is 9.0 - 8.0 = 1.0 m by the stern and the mean is 8.5 m. The LCF lies 70 m foap against
// a midlength of 75 m, so the correction is 1.0 x 5 / 150 = 0.0333 m, added because the centre of
// flotation is abaft midships and she is deeper aft.
TEST(ListFsm, DraughtsForwardAndAft)
{
    Books books;
    const Json r = books.solve({{"draught_fwd_m", 8.0}, {"draught_aft_m", 9.0}, {"kg_m", 7.5}, {"water_rd", 1.025}});
    const Json& s = stage_ref(r, "initial");
    EXPECT_EQ(result_of(s, "Initial trim = A - F"), "+1.000 m (by the stern)");
    EXPECT_EQ(result_of(s, "AMD = (A + F) / 2"), "8.500 m");
    EXPECT_EQ(result_of(s, "TMD = AMD + trim x (LBP/2 - LCF) / LBP"), "8.5333 -> 8.533 m");
    // The key holds the draught at full precision while the printed line shows 8.533, so the
    // tolerance here is far tighter than the printed decimals.
    EXPECT_NEAR(r["tmd_m"].get<double>(), 8.5 + 5.0 / 150.0, 1e-12);
    EXPECT_EQ(r["trim_direction"], "by the stern");
    EXPECT_EQ(result_of(s, "KM"), "8.390 m");
    EXPECT_EQ(expression_of(s, "KM"), "read direct");
}

// When both are stated the draught governs and the stated displacement is only compared with it. A
// gap of 2.5 t brings the note; one of 0.8 t is taken as rounding and passes without remark.
TEST(ListFsm, StatedDisplacementBesideADraught)
{
    Books books;
    // 7.00 m is 13000 t.
    const Json off = books.solve({{"draught_m", 7.0}, {"displacement_t", 12997.5}, {"kg_m", 7.5}});
    EXPECT_TRUE(
        has_note(stage_ref(off, "initial"), "The question also states 12997.5 t; the draught gives 13000.0 t."));
    const Json near = books.solve({{"draught_m", 7.0}, {"displacement_t", 12999.2}, {"kg_m", 7.5}});
    EXPECT_FALSE(has_note(stage_ref(near, "initial"), "The question also states"));
    // The displacement worked from is the table's 13000 t and not the stated 12999.2 t, even
    // though no note is given.
    EXPECT_DOUBLE_EQ(near["displacement_initial_t"].get<double>(), 13000.0);
}

// The volume is taken from the fresh water column, where tonnes and cubic metres are the same
// number, then multiplied by the dock water's density: 12683.0 x 1.010 = 12809.8 t. Dividing the
// salt figure instead, 13000 / 1.025, would print 12682.9 m3.
TEST(ListFsm, DockWaterAtADraught)
{
    Books books;
    const Json r = books.solve({{"draught_m", 7.0}, {"water_rd", 1.010}, {"kg_m", 7.5}});
    const Json& s = stage_ref(r, "initial");
    EXPECT_EQ(result_of(s, "Underwater volume V (fresh water column)"), "12683.0 m3");
    EXPECT_EQ(result_of(s, "W = V x rho"), "12809.8 t");
}

// With no density stated, the displacement and draught after the loss are tried against both
// columns of the book. 13659.0 t is 0.5 t from the fresh figure, 14000.5 t is 0.5 t from the salt
// one, and 13800 t is near neither, so salt water is then assumed and the note says so.
TEST(ListFsm, WaterIdentifiedFromTheDisplacementAfterALoss)
{
    Books books;
    // At 7.5 m the fresh column gives 13658.5 t and the salt 14000 t.
    const Json r = books.solve({{"displacement_after_loss_t", 13659.0}, {"tmd_after_loss_m", 7.5}, {"kg_m", 7.5},
                                {"weight_lost", {{"w_t", 100}, {"kg_m", 3}}}});
    const Json& s = stage_ref(r, "initial");
    EXPECT_TRUE(has_note(s, "No water density stated. The worksheet's 13659.0 t at 7.500 m is the fresh water (RD "
                            "1.000) column (13658.5 t), so that water is used."));
    // The two notes contradict each other, so the assumption of salt water must not be printed
    // once the water has been identified.
    EXPECT_FALSE(has_note(s, "No water density stated; salt water"));
    EXPECT_EQ(r["water_rd"], 1.025);
    // The book is entered with the condition after the loss, so the weight lost is added back:
    // 13659 + 100 = 13759 t is the condition the solve starts from.
    EXPECT_EQ(result_of(s, "W before the loss = W_after + w lost"), "13759.0 t");
    // KM is read in fresh water: the reading's water says so.
    EXPECT_EQ(s["table_reads"][0]["water"], "fresh water (RD 1.000)");

    const Json salt = books.solve({{"displacement_after_loss_t", 14000.5}, {"tmd_after_loss_m", 7.5}, {"kg_m", 7.5}});
    EXPECT_TRUE(has_note(stage_ref(salt, "initial"), "No water density stated; 14000.5 t at 7.500 m matches the salt"));
    // 13800 t is 141.5 t from the fresh figure and 200 t from the salt one. Being nearer to fresh
    // is not enough to choose it; the figure has to match.
    const Json neither = books.solve({{"displacement_after_loss_t", 13800}, {"tmd_after_loss_m", 7.5}, {"kg_m", 7.5}});
    EXPECT_TRUE(has_note(stage_ref(neither, "initial"), "No water density stated; salt water (RD 1.025) assumed."));
}

// A stated fluid KG already holds the free surface correction, so it is taken off first: 600 /
// 12000 = 0.05 m, and 7.80 becomes 7.75 m. Left in, the free surface still present at the end
// would be counted twice.
TEST(ListFsm, FluidKgWithCompartmentsEmptied)
{
    Books books;
    // Four compartments of 12 x 20/4 m: FSM one 125 x 1.2 = 150, all 600 t m at 12000 t.
    const Json r = books.solve(held({{"displacement_t", 12000}, {"kg_fluid_m", 7.80}, {"km_m", 8.4}, {"water_rd", 1.025},
                                     {"db_tank", {{"length_m", 12}, {"breadth_m", 20}, {"n_compartments", 4},
                                                  {"sounding_m", 1.0}}},
                                     {"liquid_rd", 1.2},
                                     {"emptied", {"compartment 1", "compartment 9"}}}));
    const Json& s = stage_ref(r, "initial");
    EXPECT_EQ(result_of(s, "FSC_initial = FSM / W"), "0.0500 m");
    EXPECT_EQ(result_of(s, "KG_solid = KG_fluid - FSC"), "7.7500 m");
    EXPECT_TRUE(has_note(s, "The stated KG is the fluid KG as she lies"));
    EXPECT_DOUBLE_EQ(r["fsm_initial_tm"].get<double>(), 600.0);
    const Json& f = stage_ref(r, "fsm");
    // The tank has four compartments, so the ninth does not exist. It is reported and takes
    // nothing off, which is why the figures below are those of a single compartment emptied.
    EXPECT_TRUE(has_note(f, "Compartment 'compartment 9' not recognised."));
    // One compartment is 12 m long and 20 / 4 = 5 m wide, so a sounding of 1.0 m of liquid at RD
    // 1.2 weighs 72 t. Its free surface of 150 t m goes with it, leaving 600 - 150 = 450 t m.
    EXPECT_DOUBLE_EQ(r["ballast_removed_t"].get<double>(), 12 * 5 * 1.0 * 1.2);
    EXPECT_DOUBLE_EQ(r["fsm_removed_tm"].get<double>(), 150.0);
    EXPECT_DOUBLE_EQ(r["fsm_final_tm"].get<double>(), 450.0);
}

// KM - KG gives 8.395 - 7.5 = 0.895 m, and the stated GM is compared with that. A gap of up to
// 0.006 m is put down to rounding in the question; 0.888 m is 0.007 m off and must bring the note.
TEST(ListFsm, GmStatedBesideKgAndKm)
{
    Books books;
    // Just the opening words of the note are looked for, so the test depends on whether the
    // disagreement is reported and not on the figures quoted in it.
    const auto note_for = [&](double gm) {
        const Json r = books.solve(held({{"displacement_t", 12000}, {"kg_m", 7.5}, {"km_m", 8.395}, {"gm_m", gm}}));
        return has_note(stage_ref(r, "initial"), "The question states GM");
    };
    EXPECT_FALSE(note_for(0.900));  // 0.895 by KM - KG: 0.005 off
    EXPECT_FALSE(note_for(0.901));  // 0.006 off, inclusive
    EXPECT_TRUE(note_for(0.888));
}

// A list stated as an angle is turned into a moment that later weights can be added to: 10000 x
// 1.0 x tan 2 = 349.2 t m. A moment stated without a side must stay without one in each later
// stage, although its sign alone would read as starboard.
TEST(ListFsm, InitialListingMoment)
{
    Books books;
    const Json r = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                     {"initial_list_deg", 2.0}, {"initial_list_side", "port"},
                                     {"shift_m", 8}, {"weight_t", 50}}));
    const Json& s = stage_ref(r, "initial_list");
    const double m = 10000 * 1.0 * std::tan(2.0 * M_PI / 180.0);
    EXPECT_EQ(result_of(s, "Listing moment = W x GM x tan(list)"), fixed(m, 1) + " t m to port");
    EXPECT_NEAR(r["initial_listing_moment_tm"].get<double>(), m, 1e-9);
    EXPECT_EQ(r["initial_list_side"], "port");
    // The lever at which the 50 t alone would produce the initial moment, 349.2 / 50 = 6.98 m. It
    // is not the 8 m of the shift.
    EXPECT_NEAR(r["distance_off_centre_m"].get<double>(), m / 50, 1e-9);

    // The moment is given outright, so neither an angle nor a side is known. 150 / (10000 x 1.0) =
    // 0.015 gives a list of 0.86 degrees, and the size of the list does not depend on the missing
    // side.
    const Json stated = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                          {"listing_moment_tm", 150}}));
    EXPECT_EQ(result_of(stage_ref(stated, "initial_list"), "Listing moment"), "150.0 t m (given; side not stated)");
    EXPECT_EQ(stated["list_side"], "not stated");
    EXPECT_EQ(stated["final_list_side"], "not stated");
    EXPECT_NEAR(stated["listing_moment_tm"].get<double>(), 150.0, 1e-9);
    // Nor does any later stage name a side for it.
    const std::string list = result_of(stage_ref(stated, "list"), "List");
    // The whole text is compared, so that a side printed after the word degrees would fail.
    EXPECT_EQ(list, fixed(std::atan(150.0 / 10000.0) * 180.0 / M_PI, 2) + " degrees");
    EXPECT_EQ(result_of(stage_ref(stated, "list"), "Listing moment"), "150.0 t m");
    // Sweeps the lines of the whole working, because a stage that reads the side from the sign
    // would call this positive moment starboard. Both spellings are searched since the final and
    // list stages print the side differently.
    for (const Json& stage : stated["_working"]) {
        for (const Json& line : stage["lines"]) {
            const std::string text = line["result"].get<std::string>();
            EXPECT_EQ(text.find("to starboard"), std::string::npos) << line.dump();
            EXPECT_EQ(text.find("to STARBOARD"), std::string::npos) << line.dump();
        }
    }

    // A list and a KG with no displacement: her condition cannot be formed.
    EXPECT_THROW_MESSAGE(books.solve({{"initial_list_deg", 2.0}, {"kg_m", 7.0}}), ValueError,
                         "displacement_t is not stated (nor draught_m, draught_fwd_m), and the condition she lists "
                         "from cannot be worked without it");
}

// An angle of list needs a positive GM, a moment and a known KG or GM. Each solve here lacks one
// of these or has it at nought, and the answer has to say which in words, with no figure standing
// in for the one that cannot be found.
TEST(ListFsm, TheConditionsWithoutAList)
{
    Books books;
    // Fluid GM -0.05: the NEGATIVE note and no list.
    const Json negative = books.solve(held({{"displacement_t", 10000}, {"kg_m", 8.05}, {"km_m", 8.0},
                                            {"weights", {{{"name", "a"}, {"w_t", 0}, {"tcg_m", 2}}}}}));
    EXPECT_TRUE(has_note(stage_ref(negative, "final"), "The fluid GM is NEGATIVE"));
    // The line itself must be absent: a quotient formed with a negative GM would give an angle
    // that means nothing.
    EXPECT_EQ(line_of(stage_ref(negative, "final"), "List"), nullptr);
    EXPECT_TRUE(
        has_note(stage_ref(negative, "list"), "The fluid GM is negative; there is no angle of list, she lolls."));

    // A nil moment: upright.
    const Json nil = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0}}));
    EXPECT_EQ(result_of(stage_ref(nil, "final"), "Net transverse moment"), "nil (upright)");
    EXPECT_EQ(result_of(stage_ref(nil, "final"), "List"), "nil; she is upright");
    EXPECT_EQ(result_of(stage_ref(nil, "list"), "List"), "0.00 degrees; she is upright");
    EXPECT_EQ(result_of(stage_ref(nil, "list"), "Listing moment"), "0.0 t m (upright)");

    // No KG, a GM and a free surface created (500 m4 of fresh water), in a
    // book without KM: the GM less the added FSC, with the note.
    const Json gm_only = books.solve({{"ship", "virovodazi"}, {"displacement_t", 10000}, {"gm_m", 0.6},
                                      {"fsm_created_m4", 500}, {"liquid_rd", 1.0}, {"listing_moment_tm", 100}});
    EXPECT_NEAR(gm_only["gm_m"].get<double>(), 0.55, 1e-12);
    EXPECT_TRUE(has_note(stage_ref(gm_only, "final"), "KG is not stated; the GM is the initial GM"));
    // A free-surface moment stated for her as she lies is in the GM stated
    // for her as she lies: nothing is added to it.
    const Json as_she_lies = books.solve({{"ship", "virovodazi"}, {"displacement_t", 10000}, {"gm_m", 0.6},
                                          {"fsm_tm", 500}, {"listing_moment_tm", 100}});
    EXPECT_NEAR(as_she_lies["gm_m"].get<double>(), 0.6, 1e-12);
    // ... but not once a weight has changed her displacement.
    const Json loaded = books.solve({{"ship", "virovodazi"}, {"displacement_t", 10000}, {"gm_m", 0.6},
                                     {"weights", {{{"name", "a"}, {"w_t", 100}, {"tcg_m", 2}}}}});
    EXPECT_FALSE(loaded.contains("gm_m"));
    EXPECT_TRUE(has_note(stage_ref(loaded, "list"), "KG is not known, so no list can be found"));

    // No floating condition: free surface alone.
    const Json alone = books.solve({{"fsm_tm", 0}});
    EXPECT_TRUE(has_note(stage_ref(alone, "initial"), "No floating condition is stated"));
    EXPECT_TRUE(has_note(stage_ref(alone, "fsm"), "No slack tank and no free surface stated in this question."));
    EXPECT_TRUE(has_note(stage_ref(alone, "phases"), "No floating condition, so there is no weight table to form."));
    EXPECT_TRUE(has_note(stage_ref(alone, "list"), "No floating condition, so there is no list to find."));
    EXPECT_FALSE(alone.contains("fsm_tm"));
}

// Two warnings on a list that has been found: one for an angle too large for the formula, and one
// for a figure that changes noticeably when the inputs are rounded to two decimals before use.
TEST(ListFsm, LargeListsAndTheRoundedChain)
{
    Books books;
    // The moment is built backwards from the angle. With W x GM = 10000 x 1.0 the solver must
    // return exactly the 12.4 degrees put in, which lies beyond the range the note speaks of.
    const Json big = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                       {"listing_moment_tm", 10000 * std::tan(12.4 * M_PI / 180)}}));
    EXPECT_TRUE(has_note(stage_ref(big, "list"), "12.4 degrees is beyond the range"));

    // W 10000, moment 500, KM 8.434, KG 7.906: 5.41 at full precision, 5.49 rounded.
    const Json chain = books.solve(held({{"displacement_t", 10000}, {"kg_fluid_m", 7.906}, {"km_m", 8.434},
                                         {"shift_m", 10}, {"weight_t", 50}}));
    const Json& s = stage_ref(chain, "list");
    EXPECT_EQ(result_of(s, "List"), "5.41 degrees to STARBOARD");
    EXPECT_TRUE(has_note(s, "ROUNDING FLAG: with KM 8.43 and KG 7.91 rounded as printed (GM 0.52) the list would be "
                            "5.49 degrees against 5.41 at full precision."));
    // The rounded chain's angle is kept among this stage's results, and list_deg stays at the full
    // precision value. Exchanging the two would return the less exact figure.
    EXPECT_NEAR(s["results"]["list_printed_chain_deg"].get<double>(), 5.49, 0.005);
    EXPECT_NEAR(chain["list_deg"].get<double>(), 5.41, 0.005);
    EXPECT_DOUBLE_EQ(chain["shift_moment_tm"].get<double>(), 500.0);
    // The two leading spaces are part of the label of a weight row and must be matched. No
    // direction is stated, so starboard is assumed.
    EXPECT_EQ(expression_of(stage_ref(chain, "final"), "  50 t shifted 10 m to starboard"), "shift");
}

// The question gives G's distance off the centreline and the list, and nothing else: GM = 0.12 /
// tan 5 = 1.3716 m. No displacement is needed, since it cancels from moment / (W x tan).
TEST(ListFsm, GmFromTheList)
{
    Books books;
    const Json r = books.solve({{"gg_h_m", 0.12}, {"list_deg", 5}});
    EXPECT_EQ(result_of(stage_ref(r, "list"), "GM = GG_H / tan(list)"), "1.3716 m");
    EXPECT_NEAR(r["gm_from_list_m"].get<double>(), 1.3716, 5e-5);
    EXPECT_EQ(r["programme"], "GM from the list");
    // No weight hangs from a derrick here, so there are no phases to pick a maximum from and that
    // stage is not opened.
    EXPECT_EQ(stage(r, "maximum"), nullptr);
    // A list of nought gives no GM and no infinite figure.
    const Json zero = books.solve({{"gg_h_m", 0.12}, {"list_deg", 0}});
    EXPECT_TRUE(stage_ref(zero, "list")["skipped"].get<bool>());
    EXPECT_FALSE(zero.contains("gm_m"));
    // To port the line takes the list's size and G's offset to that side, so
    // no angle prints with a sign and the line works out as written: a G off
    // to the other side of the list is a GM below zero (0.12 / tan 5 =
    // 1.3716 m).
    const struct {
        // Both inputs carry their side in the sign, with port negative. The expected GM is
        // positive when the two signs agree and negative when they differ.
        double gg_h_m, list_deg;
        const char* expression;
        double gm_m;
    } sides[] = {
        {-0.12, -5, "0.1200 / tan 5.00", 1.3716},
        {0.12, -5, "-0.1200 / tan 5.00", -1.3716},
        {-0.12, 5, "-0.1200 / tan 5.00", -1.3716},
    };
    for (const auto& c : sides) {
        SCOPED_TRACE(c.expression);
        const Json side = books.solve({{"gg_h_m", c.gg_h_m}, {"list_deg", c.list_deg}});
        EXPECT_EQ(expression_of(stage_ref(side, "list"), "GM = GG_H / tan(list)"), c.expression);
        EXPECT_NEAR(side["gm_from_list_m"].get<double>(), c.gm_m, 5e-5);
    }
}

// A lift is worked as a run of conditions: picked up, slewed and stowed. While it hangs, the
// weight acts at the derrick head whatever its height above the deck, so KG is raised in the first
// two phases, and the largest list among the phases is reported as the critical instant.
TEST(ListFsm, DerrickLoadingPhases)
{
    Books books;
    // An initial list away from the quay: the hanging weight over the quay
    // reduces the list, and the worst instant is over the stow.
    const Json r = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                     {"initial_list_deg", 3}, {"initial_list_side", "port"},
                                     {"derrick_head_kg_m", 20}, {"weight_t", 50}, {"quay_tcg_m", 8},
                                     {"quay_side", "starboard"}, {"stow_kg_m", 6}, {"stow_tcg_m", 0},
                                     {"operation", "loading"}}));
    EXPECT_EQ(r["programme"], "derrick load");
    EXPECT_NE(stage(r, "picked_up_1"), nullptr);
    EXPECT_EQ(stage_ref(r, "slewed_1")["title"],
              "Phase: the weight swung inboard, suspended over its stow on the centreline");
    EXPECT_NE(stage(r, "stowed_1"), nullptr);
    EXPECT_EQ(r["critical_instant"], "the weight swung inboard, suspended over its stow on the centreline");
    const Json& m = stage_ref(r, "maximum");
    EXPECT_TRUE(has_note(m, "The maximum is NOT at first pick-up"));
    EXPECT_TRUE(has_note(m, "The maximum is with the weight hanging"));
    EXPECT_NE(line_of(m, "After the operation"), nullptr);
    // A stow Kg is stated, so the condition after the operation is complete and its KG can be
    // reported.
    EXPECT_TRUE(r.contains("kg_fluid_after_m"));

    // Two lifts: six phases, the second lift's carrying the first stowed.
    const Json two = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                       {"derrick_head_kg_m", 20}, {"weights_t", {50, 30}}, {"quay_tcg_m", 8},
                                       {"stow_kg_m", 6}, {"stow_tcg_m", 4}, {"stow_side", "port"}}));
    for (const char* key : {"picked_up_1", "slewed_1", "stowed_1", "picked_up_2", "slewed_2", "stowed_2"}) {
        EXPECT_NE(stage(two, key), nullptr) << key;
    }
    // The second pick-up has to carry the first weight at its stow. Without this row her
    // displacement, KG and moment would all be those of a ship that never took the first lift.
    EXPECT_EQ(stage_ref(two, "picked_up_2")["table"]["rows"][0]["name"], "weight 1 stowed");

    // Every lift hanging (no stow Kg): a critical instant but no "after" keys.
    const Json hanging = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                           {"derrick_head_kg_m", 20}, {"weight_t", 50}, {"quay_tcg_m", 8}}));
    EXPECT_TRUE(hanging.contains("critical_instant"));
    EXPECT_FALSE(hanging.contains("kg_fluid_after_m"));
    EXPECT_FALSE(hanging.contains("list_after_deg"));
}

// Discharging runs the phases the other way, from the stow to the swing outboard to the landing,
// so the weight hangs at its greatest lever just before it leaves her. The 40 t at 10 m on the
// barge's side is 400 t m to port, hence the side of the largest list.
TEST(ListFsm, DerrickDischarge)
{
    Books books;
    const Json r = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                     {"weights", {{{"name", "stores"}, {"w_t", 20}, {"kg_m", 9}}}},
                                     {"derrick_head_kg_m", 20}, {"lift", {{"w_t", 40}, {"stow_kg_m", 3}}},
                                     {"operation", "discharge"}, {"landing_distance_from_cl_m", 10},
                                     {"barge_side", "port"}}));
    EXPECT_EQ(r["programme"], "derrick discharge");
    EXPECT_NE(stage(r, "loaded"), nullptr);
    EXPECT_NE(stage(r, "swung_out_1"), nullptr);
    EXPECT_NE(stage(r, "landed_1"), nullptr);
    EXPECT_EQ(r["critical_instant"], "the weight swung out at the derrick head, about to be landed");
    EXPECT_TRUE(has_note(stage_ref(r, "maximum"), "Discharging: the critical instant"));
    EXPECT_EQ(r["max_list_side"], "port");

    // Equal lists: the earlier phase is the critical one.
    // Picked up and slewed at the same lever: the earlier is the critical one.
    const Json tie = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                       {"derrick_head_kg_m", 20}, {"weight_t", 40}, {"quay_tcg_m", 8},
                                       {"stow_kg_m", 5}, {"stow_tcg_m", 8}}));
    EXPECT_EQ(tie["critical_instant"], "the weight first picked up at the derrick head");
}

// The cargo gives 100 x 6 = 600 t m to port, and ballast at 6 m on the other side must match it:
// 600 / 6 = 100 t. Neither the centroid nor the inertia of the tank is in the question, so both
// have to be found under its name.
TEST(ListFsm, BallastToUpright)
{
    Books books;
    const Json r = books.solve({{"displacement_t", 12000}, {"kg_m", 7.5}, {"water_rd", 1.025},
                                {"weights", {{{"name", "cargo"}, {"w_t", 100}, {"kg_m", 8}, {"tcg_m", 6},
                                              {"side", "port"}}}},
                                {"ballast_tank", {{"name", "No. 3 DB port"}, {"kg_m", 0.8}}}});
    EXPECT_EQ(r["programme"], "forward + ballast to upright");
    const Json& s = stage_ref(r, "ballasted");
    EXPECT_EQ(expression_of(s, "Ballast w = moment / tcg"), "600.0 / 6.00");
    // The tank named is on the port side, the side she lists to, and filling it would increase the
    // list. The ballast is therefore worked on the starboard side, and the note below tells the
    // reader that the tank named does not suit.
    EXPECT_EQ(result_of(s, "Ballast w = moment / tcg"), "100.00 t into No. 3 DB port (starboard side)");
    EXPECT_TRUE(has_note(s, "The tank named lies on the same side as the list"));
    // The ballast leaves a free surface of its own, which has to enter the new GM: 410.0 t m is an
    // inertia of 400 m4 at RD 1.025.
    EXPECT_EQ(result_of(s, "The tank is now slack: FSM = i x RD"), "410.0 t m");
    EXPECT_DOUBLE_EQ(r["ballast_t"].get<double>(), 100.0);
    EXPECT_EQ(r["ballast_side"], "starboard");
    // A tolerance is needed because the nought is the difference of two equal moments of 600 t m,
    // and floating point may leave a trace.
    EXPECT_NEAR(r["listing_moment_tm"].get<double>(), 0.0, 1e-9);

    // A tank that cannot be found by name has no lever, and the weight of ballast is a moment
    // divided by that lever. A note replaces the figure and the rest of the answer stands.
    const Json none = books.solve({{"displacement_t", 12000}, {"kg_m", 7.5},
                                   {"weights", {{{"name", "cargo"}, {"w_t", 100}, {"kg_m", 8}, {"tcg_m", 6}}}},
                                   {"ballast_tank", {{"name", "unknown tank"}}}});
    EXPECT_TRUE(has_note(stage_ref(none, "ballasted"), "The ballast tank has no transverse centroid"));
    EXPECT_FALSE(none.contains("ballast_t"));
}

// Worked backwards from the permitted angle. 1500 / (10500 x tan 5) = 1.6329 m is the least GM, so
// KG may be 8.2 - 1.6329 = 6.5671 m with the weight hanging. Taking the lift's 500 x 20 off that
// condition leaves (68955 - 10000) / 10000 = 5.8955 m as the greatest KG before lifting.
TEST(ListFsm, ThePermittedList)
{
    Books books;
    // Critical instant 1500 t m at 10500 t, KM 8.2; 500 t at the derrick head at Kg 20.
    const Json r = books.solve(held({{"displacement_t", 10000}, {"kg_m", 6.0}, {"km_m", 8.2},
                                     {"derrick_head_kg_m", 20}, {"weight_t", 500}, {"quay_tcg_m", 3},
                                     {"max_list_deg", 5}}));
    EXPECT_NEAR(r["gm_required_m"].get<double>(), 1500 / (10500 * std::tan(5 * M_PI / 180)), 1e-9);
    EXPECT_EQ(result_of(stage_ref(r, "inverse"), "GM_required = moment / (W x tan)"), "1.6329 m");
    EXPECT_NEAR(r["kg_max_at_critical_m"].get<double>(), 6.5671, 5e-5);
    EXPECT_TRUE(r.contains("gm_required_at_5deg_m"));
    EXPECT_NEAR(r["kg_initial_max_m"].get<double>(), 5.8955, 5e-5);
    EXPECT_NEAR(r["gm_initial_min_m"].get<double>(), 8.2 - 5.8955, 5e-5);
    // Her stated KG of 6.0 m is above the 5.8955 m allowed before lifting. It is below the 6.5671
    // m allowed at the critical instant, so comparing it with the wrong one of the two would pass
    // her.
    EXPECT_EQ(r["initial_kg_within_limit"], "no");
    // The same limit is given under two keys, and they must stay equal.
    EXPECT_EQ(r["max_kg_initial_m"], r["kg_initial_max_m"]);
    EXPECT_EQ(r["programme"], "derrick load + inverse");
    EXPECT_TRUE(stage_ref(r, "inverse")["extra"].get<bool>());

    // A permitted list of nought refuses in words, not with an infinite GM.
    const Json zero = books.solve(held({{"displacement_t", 10000}, {"kg_m", 6.0}, {"km_m", 8.2},
                                        {"listing_moment_tm", 100}, {"max_list_deg", 0}}));
    EXPECT_TRUE(stage_ref(zero, "inverse")["skipped"].get<bool>());
    EXPECT_FALSE(zero.contains("gm_required_m"));
    EXPECT_TRUE(all_finite(zero));
}

// The moment she can bear is 20000 x 1.2 x tan 3 = 1257.8 t m, and each grab of 8 t at 12 m uses
// 96 t m. 1257.8 / 96 = 13.10, cut down to 13 because a fourteenth would need 1344 t m.
TEST(ListFsm, GrabsOverThePile)
{
    Books books;
    const auto grabs = [&](Json extra) {
        Json given = held({{"displacement_t", 20000}, {"kg_m", 6.8}, {"km_m", 8.0}, {"grab_weight_t", 8},
                           {"max_list_deg", 3}, {"cargo_distance_from_cl_m", 12}});
        // Keys in the extra object replace those of the base question, which is how the last solve
        // sets the pile's distance to nought.
        given.update(extra);
        return books.solve(given);
    };
    const Json r = grabs(Json::object());
    // A permitted list on its own would open the inverse stage; here it serves as the limit for
    // the grabs, so that stage must stay closed.
    EXPECT_EQ(stage(r, "inverse"), nullptr);
    const Json& s = stage_ref(r, "grabs");
    EXPECT_EQ(result_of(s, "Allowable listing moment = W x GM x tan"), "1257.8 t m");
    EXPECT_EQ(result_of(s, "Moment per grab = w x d"), "96.0 t m");
    EXPECT_EQ(result_of(s, "Grabs over the pile = allowable / per grab"),
              "13.10, so 13 (the rest plumbed over the centreline)");
    EXPECT_EQ(r["max_grabs_over_pile"], 13.0);
    EXPECT_EQ(r["programme"], "grabs at the limit");
    // There are no more than ten grabs in all, so the answer is held to 10 although her stability
    // would bear 13.
    EXPECT_EQ(grabs({{"n_grabs_total", 10}})["max_grabs_over_pile"], 10.0);
    // A pile on the centreline gives no moment per grab, and the number of grabs would be a
    // division by nought. The stage is skipped and no number is returned.
    const Json none = grabs({{"cargo_distance_from_cl_m", 0}});
    EXPECT_TRUE(stage_ref(none, "grabs")["skipped"].get<bool>());
    EXPECT_FALSE(none.contains("max_grabs_over_pile"));
}

// Three ways of cancelling a known moment: moving ballast across, loading more cargo on the high
// side, or placing one heavy unit. Each is checked for its size and for the side it goes to, which
// must be opposite to the list.
TEST(ListFsm, BringingHerUpright)
{
    Books books;
    // The moment is made by a shift of 10 m, so its sign is carried by the direction and the
    // weight stays positive. Minus 300 becomes 30 t shifted to port.
    const auto upright = [&](double moment, Json extra) {
        Json given = held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0}, {"shift_m", 10},
                           {"weight_t", std::fabs(moment) / 10}, {"shift_direction", moment < 0 ? "port" : "stbd"}});
        given.update(extra);
        return books.solve(given);
    };
    // A tonne moved across leaves one side and arrives at the other, so its lever is twice the
    // tank's 6 m. 300 / 12 = 25 t, taken from the listed side; using 6 m would move double the
    // amount needed.
    const Json t = upright(-300, {{"ballast_tank_tcg_each_side_m", 6}});
    EXPECT_EQ(result_of(stage_ref(t, "transfer"), "Lever = 2 x tcg"), "12.00 m");
    EXPECT_DOUBLE_EQ(t["ballast_transfer_t"].get<double>(), 25.0);
    EXPECT_EQ(t["transfer_from"], "port");
    EXPECT_EQ(t["transfer_to"], "starboard");
    EXPECT_EQ(t["programme"], "forward + transfer");
    EXPECT_EQ(stage(t, "ballasted"), nullptr);

    // 400 / 8 = 50 t more is needed to port, out of 500 t in all: (500 + 50) / 2 = 275 t to port
    // and 225 t to starboard. Check: 50 x 8 = 400 t m, against the shift to starboard.
    const Json s = upright(400, {{"cargo_to_load_t", 500}, {"space_off_centre_m", 8}, {"cargo_kg_m", 9}});
    EXPECT_EQ(result_of(stage_ref(s, "split"), "Difference between the parcels = moment / d"), "50.00 t more to port");
    EXPECT_DOUBLE_EQ(s["cargo_port_t"].get<double>(), 275.0);
    EXPECT_DOUBLE_EQ(s["cargo_stbd_t"].get<double>(), 225.0);
    EXPECT_TRUE(has_note(stage_ref(s, "split"), "Both spaces are at the same Kg"));

    // 240 / 40 = 6 m, on the side away from the list to port.
    const Json h = upright(-240, {{"heavy_unit_t", 40}});
    EXPECT_EQ(result_of(stage_ref(h, "heavy_unit"), "tcg = moment / w"), "6.000 m to starboard");
    EXPECT_EQ(h["heavy_unit_side"], "starboard");

    // The unit's weight and the tank's lever are both divisors, so a nought in either skips that
    // stage alone. The two stages are independent, and both must be marked.
    const Json zero = upright(-240, {{"heavy_unit_t", 0}, {"ballast_tank_tcg_each_side_m", 0}});
    EXPECT_TRUE(stage_ref(zero, "heavy_unit")["skipped"].get<bool>());
    EXPECT_TRUE(stage_ref(zero, "transfer")["skipped"].get<bool>());
    EXPECT_TRUE(all_finite(zero));
}

// The heel is set to 5 degrees so that the draught can be worked by hand: 7.0 cos 5 + 10 sin 5 =
// 6.973 + 0.872 = 7.845 m, where 10 m is half the breadth.
TEST(ListFsm, HeeledDraughtAndCompliance)
{
    Books books;
    // 7.00 m is 13000 t; a 5 degree list from a shift.
    const double gm = 8.39 - 7.5;
    // The shift's weight is chosen from the angle wanted, m / 10 at 10 m. The displacement and KM
    // used for it must be those the book gives at 7.00 m, or the list would not come out at 5
    // degrees.
    const double m = 13000 * gm * std::tan(5 * M_PI / 180);
    const Json r = books.solve({{"draught_m", 7.0}, {"kg_m", 7.5}, {"breadth_m", 20}, {"water_rd", 1.025},
                                {"shift_m", 10}, {"weight_t", m / 10}});
    EXPECT_EQ(result_of(stage_ref(r, "heeled_draught"), "Heeled draught"), "7.845 m");
    EXPECT_EQ(result_of(stage_ref(r, "heeled_draught"), "Increase in draught"), "0.845 m");
    // The maximum KG at 13000 t is 7.80 m.
    EXPECT_EQ(r["complies"], "yes");
    EXPECT_NEAR(r["max_kg_permitted_m"].get<double>(), 7.8, 1e-12);

    // A KG equal to the permitted maximum complies. The next solve is 0.01 m above it and does
    // not, so the limit itself counts as allowed.
    const Json equal = books.solve({{"displacement_t", 13000}, {"kg_m", 7.8}, {"water_rd", 1.025}});
    EXPECT_EQ(result_of(stage_ref(equal, "compliance"), "Verdict"), "complies");
    const Json above = books.solve({{"displacement_t", 13000}, {"kg_m", 7.81}, {"water_rd", 1.025}});
    EXPECT_EQ(above["complies"], "no");
    // A book whose KM is held is not entered for the maximum KG.
    EXPECT_FALSE(books.solve(held({{"displacement_t", 13000}, {"kg_m", 7.8}, {"km_m", 9.0}})).contains("complies"));
}

// The list is worked with a tank over its capacity (with its note), but the
// maximum KG check gives no verdict on a condition she cannot be in: 13000 t
// is inside the table (7.80 m), so each tank below reaches the verdict.
TEST(ListFsm, NoVerdictWithATankOverItsCapacity)
{
    // The check applies here because the question names no foreign ship and states no KM, so the
    // book is in charge. With a KM held, as in the later test of refusals, the same tanks bring a
    // note and the list is still given.
    Books books;
    struct Case {
        Json tank;
        // The full sentence is pinned so that the figures in it are checked too: 210.3 x 1.025 =
        // 215.56 t, and 250 - 215.56 = 34.4 t over. The last case puts in 215.5 t, just inside, so
        // it must be judged.
        const char* refusal;  // empty: judged
    };
    const Case cases[] = {
        {{{"tank", "No. 3 DB"}, {"state", "full"}, {"capacity_m3", 210.3}, {"rd", 1.025}, {"weight_t", 250},
          {"kg_m", 0.73}},
         "No. 3 DB: the tank holds 210.3 m3 x 1.025 = 215.6 t and the question puts 250.0 t into it, 34.4 t more "
         "than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        {{{"tank", "No. 2 DB"}, {"state", "slack"}, {"capacity_m3", 100}, {"rd", 1.0}, {"w_t", -120}, {"kg_m", 0.8},
          {"inertia_m4", 150}},
         "No. 2 DB: the tank holds 100 m3 x 1.000 = 100.0 t and the question draws 120.0 t from it, 20.0 t more "
         "than it can contain, so she cannot be in the condition assessed and no verdict is given on it"},
        {{{"tank", "No. 3 DB"}, {"state", "full"}, {"capacity_m3", 210.3}, {"rd", 1.025}, {"weight_t", 215.5},
          {"kg_m", 0.73}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tank.dump());
        // The array is spelt out because braces round a single value may be taken as that value
        // itself, and operations has to be a list even with one tank in it.
        const Json question = {{"displacement_t", 13000}, {"kg_m", 7.0}, {"water_rd", 1.025},
                               {"operations", Json::array({c.tank})}};
        // Tests the first character of the text and not the pointer, which is set in each case.
        if (*c.refusal) {
            EXPECT_THROW_MESSAGE(books.solve(question), ValueError, c.refusal);
        } else {
            EXPECT_TRUE(books.solve(question).contains("complies"));
        }
    }
}

// Before any tank is opened GM is 0.45 m. Opening No. 1 costs 300 / 10000 = 0.03 m and leaves
// 0.42; opening No. 2 costs 5000 / 10000 = 0.50 m and leaves -0.05, so the order matters and No. 1
// comes first.
TEST(ListFsm, WhichTankToOpenFirst)
{
    Books books;
    const Json r = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.55}, {"km_m", 8.0},
                                     {"tanks", {{{"name", "No. 1 DB"}, {"inertia_m4", 300}, {"rd", 1.0}},
                                                {{"name", "No. 2 DB"}, {"inertia_m4", 5000}, {"rd", 1.0}}}},
                                     {"max_list_deg", 5}, {"listing_moment_tm", 100}}));
    const Json& s = stage_ref(r, "compare");
    EXPECT_EQ(result_of(s, "Preferred order"), "No. 1 DB first");
    EXPECT_TRUE(has_note(s, "Opening No. 2 DB first puts her at a negative GM."));
    // The keys are built from the tanks' names, and both the form with db and the shorter one are
    // in use, so callers that read either must keep finding it.
    EXPECT_NEAR(r["effective_gm_no1_db_m"].get<double>(), 0.42, 1e-12);
    EXPECT_NEAR(r["effective_gm_no2_m"].get<double>(), -0.05, 1e-12);
    EXPECT_DOUBLE_EQ(r["fsm_no2_db_tm"].get<double>(), 5000.0);
    EXPECT_EQ(r["programme"], "free surface comparison");
}

// A free surface can be described in several ways: a divided tank, water on deck, a transfer of
// oil, a compartment filled or a deep tank emptied. Each must reach fsm_tm or the weight table,
// and one described in part must be refused and not guessed.
TEST(ListFsm, FreeSurfaceSources)
{
    Books books;
    // One bulkhead makes two compartments of 5 m. Each has 12 x 5^3 / 12 = 125 m4, so the pair has
    // 250 m4, against 1000 m4 for the undivided tank.
    const Json slack = books.solve({{"tank_length_m", 12}, {"tank_breadth_m", 10}, {"longitudinal_bulkheads", 1},
                                    {"liquid_rd", 1.025}});
    const Json& s = stage_ref(slack, "fsm");
    EXPECT_EQ(expression_of(s, "Compartment breadth"), "10 / 2");
    EXPECT_EQ(result_of(s, "i of all 2 compartments slack = n x i_one = l b^3 / (12 n^2)"), "250.0 m4");
    EXPECT_EQ(result_of(s, "FSM with every compartment slack = 2 x i_one x RD"), "256.3 t m");  // 256.25, half up
    EXPECT_DOUBLE_EQ(slack["fsm_tm"].get<double>(), 256.25);

    // The water is both a weight and a free surface. 20 x 10 x 0.3 x 1.025 = 61.5 t enters the
    // table at 8 + 0.15 = 8.15 m, and 20 x 10^3 / 12 = 1666.7 m4 gives 1708.3 t m. Leaving out
    // either part would understate the loss of GM.
    const Json deck = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                        {"flooded_deck", {{"length_m", 20}, {"breadth_m", 10}, {"depth_m", 0.3},
                                                          {"deck_height_above_keel_m", 8}}}}));
    const Json& d = stage_ref(deck, "fsm");
    EXPECT_EQ(result_of(d, "Water on deck, weight = l x b x d x RD"), "61.5 t");
    EXPECT_EQ(result_of(d, "Kg of the water = deck height + d/2"), "8.150 m");
    EXPECT_EQ(result_of(d, "i = l b^3 / 12 (the breadth of the flooded area)"), "1666.7 m4");
    EXPECT_EQ(result_of(d, "FSM of the water on deck = i x RD"), "1708.3 t m");
    EXPECT_EQ(stage_ref(deck, "final")["table"]["rows"].size(), 1u);
    // A deck not fully described is refused naming what it lacks.
    EXPECT_THROW_MESSAGE(books.solve({{"water_depth_on_deck_m", 0.3}}), ValueError,
                         "length_m is not stated, nor deck_length_m among the question's figures, and the water on "
                         "deck cannot be worked without it");
    EXPECT_THROW_MESSAGE(books.solve({{"flooded_deck", {{"length_m", 18}, {"breadth_m", 12}, {"depth_m", 0.25}}}}),
                         ValueError,
                         "flooded_deck.deck_height_above_keel_m is not stated (nor height_above_keel_m), nor "
                         "deck_height_above_keel_m or moulded_depth_m among the question's figures, and the water on "
                         "deck cannot be worked without it");

    // Oil moved between two tanks the book describes.
    const Json oil = books.solve({{"displacement_t", 12000}, {"kg_m", 7.5}, {"transfer_w_t", 50}, {"oil_rd", 0.9},
                                  {"from_tank", {{"tank", "Oil tank port"}, {"tcg_m", 4}, {"side", "port"}, {"kg_m", 0.7}}},
                                  {"to_tank", {{"tank", "Oil tank starboard"}, {"tcg_m", 4}, {"kg_m", 0.7}}}});
    const Json& rows = stage_ref(oil, "final")["table"]["rows"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["w_t"], -50.0);
    EXPECT_EQ(rows[1]["w_t"], 50.0);
    // The question gives no inertia for either tank, so the 108 t m, which is 120 m4 at RD 0.9,
    // must come from the book.
    EXPECT_NEAR(rows[0]["fsm_tm"].get<double>(), 108.0, 1e-9);
    EXPECT_TRUE(has_note(stage_ref(oil, "fsm"), "Both tanks are slack after the transfer"));
    EXPECT_NEAR(oil["transverse_moment_tm"].get<double>(), 400.0, 1e-9);

    // A filled compartment of a divided tank.
    const Json fill = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                        {"db_tank", {{"length_m", 10}, {"breadth_m", 12}, {"n_compartments", 2},
                                                     {"depth_m", 1.0}}},
                                        {"fuel_oil_rd", 0.9}, {"fuel_oil_t", 64.8}, {"fill_side", "starboard"}}));
    EXPECT_NEAR(fill["oil_depth_m"].get<double>(), 1.2, 1e-12);
    // More than the compartment holds, though its Kg stays inside the tank:
    // the erratum note that every unit gives a tank asked to hold too much.
    EXPECT_TRUE(has_note(stage_ref(fill, "fsm"),
                         "The tank holds 60 m3 x 0.900 = 54.0 t and the question puts 64.8 t into it, 10.8 t more than "
                         "it can contain (an erratum in the question; the weight is worked as stated)."));
    EXPECT_EQ(stage_ref(fill, "final")["table"]["rows"][0]["name"], "liquid loaded, starboard compartment");
    EXPECT_DOUBLE_EQ(stage_ref(fill, "final")["table"]["rows"][0]["tcg_m"].get<double>(), 3.0);

    // A deep tank discharged: its free surface is present at first and removed.
    const Json deep = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                        {"deep_tank_length_m", 10}, {"deep_tank_breadth_m", 12},
                                        {"oily_water_rd", 1.01}, {"oily_water_weight_t", 150}, {"oily_water_kg_m", 6}}));
    EXPECT_NEAR(deep["deep_tank_fsm_tm"].get<double>(), 1454.4, 1e-9);
    EXPECT_EQ(stage_ref(deep, "final")["table"]["rows"][0]["w_t"], -150.0);
    EXPECT_NEAR(deep["fsm_tm"].get<double>(), 1454.4, 1e-9);  // the initial free surface, none at the end
    EXPECT_THROW(books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                   {"deep_tank", {{"length_m", 10}, {"breadth_m", 12}}}})),
                 ValueError);
}

// One tank's figures are written under several spellings of its name: in full, without the word
// tank, and by its number alone. Changing how names become keys can silently drop one that a
// reader of the answer relies on.
TEST(ListFsm, PerTankKeys)
{
    Books books;
    const Json r = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                     {"operations", {{{"tank", "No. 2 DB tank (centre)"}, {"weight_t", 100},
                                                      {"capacity_m3", 200}, {"inertia_m4", 400}, {"rd", 1.0},
                                                      {"kg_m", 0.6}}}}}));
    for (const char* key : {"no2_db_tank_centre_weight_t", "weight_no2_db_centre_t", "no2_fsm_tm",
                            "fsm_no2_db_tank_centre_tm", "corrected_fsm_no2_tm"}) {
        EXPECT_TRUE(r.contains(key)) << key;
    }
    // The tank is half full by weight, 100 t in 200 m3 at RD 1.0, so it is slack and its 400 m4
    // counts as 400 t m.
    EXPECT_DOUBLE_EQ(r["no2_weight_t"].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(r["fsm_tm"].get<double>(), 400.0);
    EXPECT_DOUBLE_EQ(r["corrected_fsm_tm"].get<double>(), 400.0);
}

// Input that cannot be worked must end in a message the asker can act on, while a doubt that
// leaves some of the answer standing becomes a note. The cases below mark where one gives way to
// the other.
TEST(ListFsm, RefusalsAreSentences)
{
    Books books;
    EXPECT_THROW_MESSAGE(books.solve({{"operations", {{{"tank", "No. 9"}}}}}), ValueError,
                         "tank 'No. 9': neither a weight nor a capacity");
    EXPECT_THROW_MESSAGE(books.solve({{"water_rd", 1.15}}), ValueError, "1.15 is not a relative density of water");
    EXPECT_THROW(books.solve(Json::array()), ValueError);
    // Outside the printed range is the data layer's own sentence.
    EXPECT_THROW(books.solve({{"draught_m", 12.0}, {"kg_m", 7}}), OutOfRangeError);
    // A KM that cannot be read at a later displacement is a note, not a failure.
    const Json r = books.solve({{"displacement_t", 16900}, {"kg_m", 7.0},
                                {"weights", {{{"name", "cargo"}, {"w_t", 500}, {"kg_m", 9}}}}});
    EXPECT_TRUE(has_note(stage_ref(r, "final"), "KM cannot be read: shipA_hydrostatics"));
    EXPECT_FALSE(r.contains("list_deg"));
    // Discharging more than she weighs.
    EXPECT_THROW(books.solve(held({{"displacement_t", 100}, {"kg_m", 7.0}, {"km_m", 8.0},
                                   {"weights", {{{"name", "discharge all"}, {"w_t", 200}, {"kg_m", 9}}}}})),
                 ValueError);
    // Liquid whose Kg would stand above the tank top.
    EXPECT_THROW_MESSAGE(books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                           {"db_tank", {{"length_m", 10}, {"breadth_m", 12}, {"n_compartments", 2},
                                                        {"depth_m", 1.0}}},
                                           {"fuel_oil_rd", 0.9}, {"fuel_oil_t", 120}, {"fill_side", "starboard"}})),
                         ValueError,
                         "the 120 t of liquid loaded would stand 2.222 m deep, its Kg of 1.111 m above the tank top at "
                         "1.000 m: the tank cannot hold it");
    // A slack tank with no contents stated.
    EXPECT_THROW_MESSAGE(books.solve({{"displacement_t", 10000}, {"kg_m", 7.0},
                                      {"operations", {{{"tank", "No. 2 DB"}, {"state", "partly filled"},
                                                       {"capacity_m3", 200}}}}}),
                         ValueError,
                         "tank 'No. 2 DB' is stated as partly filled but its weight is not: a slack tank needs its "
                         "contents, so its weight and moments cannot be found");
    // A tank drawn below empty takes the erratum note and is still used.
    const Json over = books.solve(held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0},
                                        {"operations", {{{"tank", "No. 2 DB"}, {"state", "slack"},
                                                         {"capacity_m3", 100}, {"rd", 1.0}, {"w_t", -120},
                                                         {"kg_m", 0.8}, {"inertia_m4", 150}}}}}));
    EXPECT_TRUE(all_finite(over));
    EXPECT_NE(over.dump().find("the tank holds 100 m3 x 1.000 = 100.0 t and the question draws 120.0 t from it, 20.0 t "
                               "more than it can contain (an erratum in the question; the tank is slack either way)"),
              std::string::npos);
    // A full tank stated heavier than it holds: its note shows no product
    // that is not its weight, and the density as stated (210.3 x 1.025 =
    // 215.6 t, 34.4 t short of the 250 t).
    const Json full = books.solve(held({{"displacement_t", 10000},
                                        {"kg_m", 7.0},
                                        {"km_m", 8.0},
                                        {"operations",
                                         {{{"tank", "No. 3 DB"},
                                           {"state", "full"},
                                           {"capacity_m3", 210.3},
                                           {"rd", 1.025},
                                           {"weight_t", 250},
                                           {"kg_m", 0.73}}}}}));
    EXPECT_NE(full.dump().find("[full: 250.0 t, no free surface; the tank holds 210.3 m3 x 1.025 = 215.6 t and the "
                               "question puts 250.0 t into it, 34.4 t more than it can contain"),
              std::string::npos);
    // Text for a figure is refused, naming it.
    EXPECT_THROW_MESSAGE(books.solve(held({{"displacement_t", "10000"}, {"kg_m", 7.0}, {"km_m", 8.0}})), ValueError,
                         "displacement_t = \"10000\" cannot be a displacement: it must be a number");
}

}  // namespace

namespace {

// The update is shallow: a key found in both takes the second object's value whole, and nested
// objects are not merged. The base is a copy, so the shared questions below can be extended again
// and again.
Json with(Json base, const Json& more)
{
    base.update(more, false);
    return base;
}

// The programme is a phrase naming the route taken, with the later steps joined on by plus signs
// in a fixed order. Callers may compare it as text, so both the words and their order are pinned.
TEST(ListFsm, TheRoutePhrase)
{
    Books books;
    const Json base = held({{"displacement_t", 10000}, {"kg_m", 7.0}, {"km_m", 8.0}});
    // No operation is stated, and the expected phrase shows that a lift is then taken as a
    // loading. The discharge case adds the key to this same lift.
    const Json lift = {{"derrick_head_kg_m", 20}, {"weight_t", 50}, {"quay_tcg_m", 8}, {"stow_kg_m", 6}};
    const Json cargo = {{"weights", {{{"name", "cargo"}, {"w_t", 100}, {"kg_m", 9}, {"tcg_m", 3}, {"side", "port"}}}}};
    struct Case {
        Json extra;
        const char* programme;
    };
    // Two phrases stand alone. The grabs use the permitted list themselves, so inverse is not
    // added to them, and a comparison of tanks hides the heavy unit stated beside it. The lift
    // with a later loading and a limit shows three parts in order.
    const Case cases[] = {
        {cargo, "forward"},
        {lift, "derrick load"},
        {with(lift, {{"operation", "discharge"}}), "derrick discharge"},
        {with(lift, {{"then_load", {{{"name", "more"}, {"w_t", 100}, {"kg_m", 9}}}}, {"max_list_deg", 6}}),
         "derrick load + then loaded + inverse"},
        {with(cargo, {{"ballast_tank", {{"name", "wing"}, {"tcg_m", 6}, {"kg_m", 1}}}}),
         "forward + ballast to upright"},
        {{{"gg_h_m", 0.12}, {"list_deg", 5}}, "GM from the list"},
        {with(cargo, {{"max_list_deg", 3}}), "forward + inverse"},
        {{{"grab_weight_t", 8}, {"max_list_deg", 3}, {"cargo_distance_from_cl_m", 12}}, "grabs at the limit"},
        {with(cargo, {{"ballast_tank_tcg_each_side_m", 6}}), "forward + transfer"},
        {with(cargo, {{"cargo_to_load_t", 300}, {"space_off_centre_m", 8}}), "forward + split"},
        {with(cargo, {{"heavy_unit_t", 30}}), "forward + heavy unit"},
        {with(cargo, {{"tanks", {{{"name", "No. 1"}, {"inertia_m4", 300}}}}, {"heavy_unit_t", 30}}),
         "free surface comparison"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the keys of one do not remain in the next and change its
        // route.
        Json given = base;
        given.update(c.extra, false);
        const Json r = books.solve(given);
        EXPECT_EQ(r["programme"], c.programme) << c.extra.dump();
        EXPECT_TRUE(all_finite(r)) << c.extra.dump();
    }
}

}  // namespace

namespace {

// The notes of every stage of a solve, one after another.
std::string every_note(const Json& r)
{
    // One text is searched instead of a named stage, for tests that care that a note was given and
    // not where.
    std::string text;
    for (const Json& s : r.at("_working")) {
        // A stage without notes yields an empty array here, so it is passed over and does not
        // throw. A missing _working does throw, since the answer would then have no stages at all.
        for (const Json& note : s.value("notes", Json::array())) {
            // The line break keeps the end of one note from joining the start of the next and
            // matching a phrase that neither contains.
            text += note.get<std::string>() + "\n";
        }
    }
    return text;
}

// 14 000 t, KG 7.45 m in the small Ship A book: a cargo loaded to starboard
// and stores discharged to port.
Json listed()
{
    // Both rows heel her to starboard: 300 x 5 = 1500 t m loaded there, and 120 x 4 = 480 t m
    // taken away from port. The second row's name is what marks it as discharged; its weight is
    // written as positive. The tests below remove or add one figure at a time.
    return {{"ship", "A"},
            {"displacement_t", 14000},
            {"kg_m", 7.45},
            {"weights",
             {{{"name", "cargo"}, {"w_t", 300}, {"kg_m", 9.0}, {"tcg_m", 5.0}, {"side", "starboard"}},
              {{"name", "Discharge stores"}, {"w_t", 120}, {"kg_m", 2.0}, {"tcg_m", 4.0}, {"side", "port"}}}}};
}

}  // namespace

// Each question lacks one figure that its route cannot assume. The refusal must name the key, give
// the other spellings that would have been accepted, and say what could not be worked, so that the
// asker knows what to supply.
TEST(ListFsm, AFigureTheRouteCannotDoWithoutIsRefusedNamingIt)
{
    Books books;
    Json no_kg = listed();
    // The array counts from 0 but the message counts from 1, so removing the Kg of element 1 is
    // reported as weights[2].
    no_kg["weights"][1].erase("kg_m");
    Json no_fluid_kg = listed();
    no_fluid_kg.erase("kg_m");
    Json no_displacement = listed();
    no_displacement.erase("displacement_t");
    // 150 t is less than the 300 x 1.025 = 307.5 t it can hold, so the tank is slack and needs an
    // inertia, which is the one figure left out.
    const Json slack_tank = {{"tank", "No. 3 DB port"}, {"weight_t", 150},  {"capacity_m3", 300}, {"rd", 1.025},
                             {"kg_m", 0.73},            {"tcg_m", 6.0},     {"side", "port"}};
    // The stow's place across her is given but its Kg is not. The weight is therefore meant to be
    // stowed, and the route cannot treat it as left hanging.
    const Json lift = {{"ship", "A"},     {"displacement_t", 13500}, {"kg_m", 7.2},  {"operation", "loading"},
                       {"derrick_head_kg_m", 24.0}, {"weight_t", 75.0}, {"quay_distance_from_cl_m", 15.0},
                       {"quay_side", "starboard"},  {"stow_tcg_m", 3.0}, {"stow_side", "port"}};
    struct Case {
        // Shown in the trace when a case fails, and not part of the question.
        const char* what;
        Json question;
        const char* refusal;
    };
    // The last case names no ship, weights or KG: the route to a GM from the list needs the list
    // alone, so that is the only figure it may ask for.
    const Case cases[] = {
        {"a row's Kg, her KG stated", no_kg,
         "weights[2].kg_m is not stated, and her KG after the rows of the weight table cannot be worked without it"},
        {"her KG, with no permitted list to answer for it", no_fluid_kg,
         "kg_m is not stated (nor kg_fluid_m, gm_m, solid_gm_m), and the condition she lists from cannot be worked "
         "without it"},
        {"her displacement", no_displacement,
         "displacement_t is not stated (nor draught_m, draught_fwd_m), and the condition she lists from cannot be "
         "worked without it"},
        {"one end's draught", with(no_displacement, {{"draught_fwd_m", 6.4}}),
         "draught_aft_m is not stated, and her true mean draught from the draughts forward and aft cannot be worked "
         "without it"},
        {"a slack tank's inertia", with(listed(), {{"operations", Json::array({slack_tank})}}),
         "operations[1].inertia_m4 is not stated, and the free surface of a slack tank cannot be worked without it"},
        {"a divided tank's breadth", with(listed(), {{"db_tank", {{"length_m", 16.0}, {"longitudinal_bulkheads", 1}}}}),
         "db_tank.breadth_m is not stated (nor tank_breadth_m), and the free surface of the tank cannot be worked "
         "without it"},
        {"the sounding of compartments emptied",
         with(listed(), {{"db_tank", {{"length_m", 14.0}, {"breadth_m", 16.0}, {"n_compartments", 2}}},
                         {"emptied", {"port"}}}),
         "db_tank.sounding_m is not stated (nor ullage_m), and the compartments emptied cannot be worked without it"},
        {"the side a divided tank is filled",
         with(listed(), {{"db_tank", {{"length_m", 12.0}, {"breadth_m", 14.0}, {"n_compartments", 2}}},
                         {"fuel_oil_rd", 0.95}, {"fuel_oil_t", 70.0}}),
         "fill_side is not stated, and the liquid loaded into one compartment of the tank cannot be worked without it"},
        {"a deep tank's weight",
         with(listed(), {{"deep_tank", {{"length_m", 9.0}, {"breadth_m", 11.0}, {"contents_rd", 1.01}, {"kg_m", 5.5}}}}),
         "deep_tank.weight_t is not stated (nor w_t), and the discharge of the deep tank cannot be worked without it"},
        {"the depth of water on deck",
         with(listed(), {{"flooded_deck", {{"length_m", 18.0}, {"breadth_m", 12.0}, {"deck_height_above_keel_m", 11.8}}}}),
         "flooded_deck.depth_m is not stated, nor water_depth_on_deck_m among the question's figures, and the water "
         "on deck cannot be worked without it"},
        {"the weight of oil transferred",
         with(listed(), {{"oil_rd", 0.95},
                         {"from_tank", {{"tank", "Oil tank port"}, {"tcg_m", 4.0}, {"side", "port"}, {"kg_m", 0.9}}},
                         {"to_tank", {{"tank", "Oil tank starboard"}, {"tcg_m", 4.0}, {"kg_m", 0.9}}}}),
         "transfer_w_t is not stated, and the oil transferred cannot be worked without it"},
        {"a stow's Kg, its place across her stated", lift,
         "stow_kg_m is not stated (nor weight_stow_kg_m), and her KG with the weight stowed cannot be worked without "
         "it"},
        {"the distance of spaces cargo is split between",
         with(listed(), {{"cargo_remaining_t", 400.0}, {"cargo_kg_m", 7.0}}),
         "space_off_centre_m is not stated, and the cargo split between the spaces each side cannot be worked "
         "without it"},
        {"the list a GM is found from", {{"gg_h_m", 0.085}},
         "list_deg is not stated (nor heel_deg), and the GM from the list cannot be worked without it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MESSAGE(books.solve(c.question), ValueError, c.refusal);
    }
}

// The counterpart of the refusals above: here a reasonable value exists for the missing figure, so
// the solve goes on, but the reader must be told what was taken.
TEST(ListFsm, WhatIsTakenForAFigureLeftOutIsNoted)
{
    Books books;
    // Each left out and worked on: the note says what was taken for it.
    Json no_side = listed();
    // Each variant is a new copy of the listed question with one key removed from the cargo row,
    // which is element 0 and so appears in the notes as weights[1].
    no_side["weights"][0].erase("side");
    Json no_name = listed();
    // Without a name there is no word to mark the row as a discharge, so its weight is taken as
    // loaded, and the note has to admit that.
    no_name["weights"][0].erase("name");
    Json no_tcg = listed();
    no_tcg["weights"][0].erase("tcg_m");
    struct Case {
        const char* what;
        Json question;
        const char* note;
    };
    const Case cases[] = {
        {"a row's side", no_side,
         "weights[1] states no side: its lever of 5.00 m is taken to starboard, as its sign gives (side assumed)."},
        {"a row's name", no_name,
         "weights[1] is not named, so nothing marks it as discharged: its 300.0 t is taken as loaded (assumed)."},
        {"a row's lever", no_tcg,
         "weights[1] states no tcg_m (nor distance_from_cl_m): it is taken on the centreline (assumed)."},
        {"the initial list beside its side", with(listed(), {{"initial_list_side", "port"}}),
         "The initial list is not stated (initial_list_deg), though its side is: she is taken upright to begin with "
         "(assumed)."},
        {"a shift's direction", with(listed(), {{"shift_m", 14.0}, {"weight_shifted_t", 40.0}}),
         "The direction of the shift is not stated (shift_direction): starboard is assumed."},
        {"a tank's RD",
         with(listed(), {{"operations", {{{"tank", "No. 3 DB port"}, {"capacity_m3", 300}, {"kg_m", 0.8},
                                          {"tcg_m", 6.0}, {"side", "port"}}}}}),
         "operations[1] states no rd for its liquid: the water she floats in, RD 1.025, is assumed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Json r = books.solve(c.question);
        // The full text of the notes is printed on failure, which shows whether the wording
        // changed or the note was never given.
        EXPECT_NE(every_note(r).find(c.note), std::string::npos) << every_note(r);
    }
    // The side taken stands on the line that shows it, and a lever left out
    // is the centreline's: the same list as one stated as 0.
    EXPECT_EQ(result_of(stage_ref(books.solve(no_side), "read"), "  cargo"),
              "+300.0 t at Kg 9.00 m, 5.00 m to starboard (side assumed)");
    Json zero_tcg = listed();
    zero_tcg["weights"][0]["tcg_m"] = 0.0;
    // Comparing the two answers tests the meaning of the assumption and not just its note: a lever
    // left out must act in the sum exactly as a stated nought does.
    EXPECT_DOUBLE_EQ(books.solve(no_tcg)["list_deg"].get<double>(), books.solve(zero_tcg)["list_deg"].get<double>());
}
