/*
 * Checks how a solved working is turned into a plan: an approach, titled steps with reasons, a
 * list of formulas without repeats, and cautions read from the figures. The lookup tables and the
 * formula splitting are tested alone first, then whole plans built from hand-made stage records,
 * and last the worked examples of the registered problem types. Hand-made records go into the
 * result under "_working", from which a Working is made and passed to the plan. Titles and reasons
 * come from written stage texts where these exist, otherwise from the record and the table of
 * reasons, whereas formulas come from the records.
 */
#include "app/content/plans.h"
#include "app/working/plan.h"

#include "app/content/registry.h"
#include "app/content/trim_texts.h"
#include "app/working/working.h"

#include "stability/errors.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures print texts rather than bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

#include <QSet>

#include <cstring>
#include <string>

using app::plans::Caution;
using app::plans::PlanFormula;
using app::plans::PlanStep;
using stability::Json;

namespace {

// Reads the bytes as UTF-8, so that table texts and literals compare correctly even when they hold
// characters outside ASCII.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Makes one stage record with all the fields filled in, the unused ones empty, so that a test
// states only what it varies. The number is the stage's own number, which need not be its place in
// the list.
Json record(int number, const std::string& key, const std::string& title, const std::string& formula,
            bool skipped = false)
{
    Json notes = Json::array();
    if (skipped) {
        notes.push_back("Not needed.");
    }
    return Json{{"stage", number},         {"key", key},         {"title", title},
                {"formula", formula},      {"extra", false},     {"skipped", skipped},
                {"lines", Json::array()},  {"table_reads", Json::array()}, {"table", nullptr},
                {"notes", notes},          {"results", Json::object()}};
}

// A working of the stage records given, with content derived from them.
app::Working working_of(const QString& problem_id, const Json& records, const Json& given = Json::object(),
                        Json result = Json::object())
{
    // The result is taken by value, so the records can be added without changing the caller's
    // object.
    result["_working"] = records;
    return app::Working(problem_id, given, result);
}

// Drops the positions and keeps the order, for tests concerned with the wording alone and for
// readable failure messages.
QStringList texts_of(const std::vector<PlanFormula>& formulas)
{
    QStringList texts;
    for (const auto& formula : formulas) {
        texts << formula.text;
    }
    return texts;
}

}  // namespace

// ---------------------------------------------------------------------------
// The tables

TEST(PlanTablesTest, EveryStageKeyHasAReasonInTheFixedOrder)
{
    // The order is part of the check, since keys are compared by index. A new reason has to be
    // entered at the same place in both lists.
    const char* keys[] = {
        "read", "initial", "final", "weights", "hull", "theory", "km", "moments", "permeability", "sinkage",
        "critical", "intact", "bilged", "tmd", "hydrostatics", "answer", "gz", "gm", "fsm", "kg", "list", "heel",
        "trim", "lever", "mctc", "inertia", "p", "loss", "gm_ci", "p_max", "max_trim", "areas", "area", "criteria",
        "verdict", "limit", "allowable", "required", "solve", "split", "transfer", "loading", "load", "sf", "bm",
        "kn", "ahm", "arms", "curve", "tangent", "shape", "condition", "floating", "waterline", "lost_weight",
        "righting", "shift", "masts", "present", "table", "lightship", "lift", "initial_list", "compliance",
        "moment", "condition_final", "water", "rules", "marks", "perpendiculars", "amidships", "mean_of_means",
        "first", "second", "displacement", "setup", "draught", "wind", "residual", "levers", "roll", "phi0",
        "press_up", "assign", "dbtransfer", "transverse",
        // list_fsm
        "loaded", "picked_up_1", "slewed_1", "stowed_1", "swung_out_1", "landed_1", "ballasted", "maximum",
        "inverse", "grabs", "heavy_unit", "heeled_draught", "compare",
        "book", "radius", "bodily", "fwa"};
    // Fatal when the lengths differ, because the loop indexes both.
    ASSERT_EQ(std::size(keys), app::plans::WHY_BY_KEY.size());
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const auto& [key, reason] = app::plans::WHY_BY_KEY[i];
        // Compares the characters; a plain comparison of two const char pointers would compare
        // addresses.
        EXPECT_STREQ(key, keys[i]);
        // More than 40 characters are required, so a stub of a word or two cannot pass as a
        // reason.
        EXPECT_GT(std::strlen(reason), 40u) << key;
        // Goes through the lookup as well as the table. A key entered twice with different reasons
        // would fail for one of them, since the lookup gives a single answer.
        EXPECT_EQ(app::plans::why_for(u8(key)), u8(reason)) << key;
    }
}

TEST(PlanTablesTest, QuotedReasonsStandExactly)
{
    using app::plans::why_for;
    EXPECT_EQ(why_for(QStringLiteral("read")),
              QStringLiteral("Get every figure the question states onto the page and name it, before any arithmetic. "
                             "Most lost marks start here: a value read off the wrong row, or a sense taken the wrong "
                             "way round."));
    EXPECT_EQ(why_for(QStringLiteral("tmd")),
              QStringLiteral("Correct the mean of the two draughts to the TRUE mean at the centre of flotation. "
                             "Entering the book on the arithmetic mean is wrong wherever she is trimmed."));
    EXPECT_EQ(why_for(QStringLiteral("fsm")),
              QStringLiteral("Free surface moment is i x RD of the liquid IN THE TANK, never the water outside. "
                             "Divide by the FINAL displacement."));
    EXPECT_EQ(why_for(QStringLiteral("critical")),
              QStringLiteral("FIND the instant the answer turns on rather than assuming where it is. In a derrick "
                             "problem it is commonly not at the outboard swing."));
    EXPECT_EQ(why_for(QStringLiteral("areas")),
              QStringLiteral("Areas under a GZ curve are in METRE-RADIANS. Convert the spacing with h = degrees / "
                             "57.3 before applying the rule."));
    EXPECT_EQ(why_for(QStringLiteral("ahm")),
              QStringLiteral("The actual heeling moment the grain produces. The tabulated volumetric moment ALREADY "
                             "contains the 12 per cent settling allowance; do not apply it twice."));
}

TEST(PlanTablesTest, EveryApproachOpensYouAreAskedAndEveryTypeGetsOne)
{
    QSet<QString> ids;
    for (const auto& [id, text] : app::plans::APPROACH()) {
        EXPECT_TRUE(u8(text).startsWith(QStringLiteral("You are asked"))) << id;
        // The title is expected to differ from the id. An unknown id that came back unchanged as
        // its own title would be caught here.
        EXPECT_NE(app::title_for(u8(id)), u8(id)) << "not a problem id: " << id;
        ids.insert(u8(id));
    }
    // Counts distinct ids, as the set takes each only once.
    EXPECT_EQ(ids.size(), 13);
    ASSERT_EQ(app::plans::APPROACH_BY_FAMILY.size(), app::FAMILIES().size());
    for (std::size_t i = 0; i < app::FAMILIES().size(); ++i) {
        const auto& [family, text] = app::plans::APPROACH_BY_FAMILY[i];
        // The approaches stand in the same order as the families, so adding or moving a family
        // means doing the same in both tables.
        EXPECT_STREQ(family, app::FAMILIES()[i].name);
        EXPECT_TRUE(u8(text).startsWith(QStringLiteral("You are asked"))) << family;
    }
    for (const auto& family : app::FAMILIES()) {
        for (const char* id : family.problem_ids) {
            // Covers both routes, a text for the id itself or that of its family. A new problem
            // type in any family listed gets an approach without an entry of its own.
            EXPECT_FALSE(app::plans::approach_for(u8(id)).isEmpty()) << id;
        }
    }
}

TEST(PlanTablesTest, AnApproachComesFromTheIdElseItsFamily)
{
    using app::plans::approach_for;
    EXPECT_EQ(approach_for(QStringLiteral("P-TRIM-LCB")),
              QStringLiteral("You are asked where she floats after cargo is worked. Get the initial condition and its "
                             "LCG, add every weight by moments about the after perpendicular, then read the book "
                             "again at the new displacement and split the trim about the centre of flotation."));
    // Two different ids giving one text show the answer coming from the family rather than from
    // the id.
    EXPECT_EQ(approach_for(QStringLiteral("P-FSE")), approach_for(QStringLiteral("P-LIST-MOMENT")));
    EXPECT_TRUE(approach_for(QStringLiteral("P-FSE")).startsWith(QStringLiteral("You are asked a transverse angle")));
    EXPECT_EQ(approach_for(QStringLiteral("P-DOCK-MAXTRIM")),
              QStringLiteral("You are asked where she floats. Establish the condition she is in, apply the change by "
                             "moments, and re-enter the book at the new displacement."));
    EXPECT_TRUE(approach_for(QStringLiteral("P-TURN")).contains(QStringLiteral("BG = KG - KB or KG - d/2")));
    // An unknown id and a null string both give an empty text, not an error or some general
    // approach.
    EXPECT_TRUE(approach_for(QStringLiteral("P-NOT-A-TYPE")).isEmpty());
    EXPECT_TRUE(approach_for(QString()).isEmpty());
}

TEST(PlanTablesTest, AWrittenPurposeOverridesTheTable)
{
    using app::plans::why_for;
    app::StageText text;
    text.purpose = QStringLiteral("  Where G has moved to \n");
    // The written purpose wins over the table and loses its blanks and line break at both ends.
    EXPECT_EQ(why_for(QStringLiteral("fsm"), &text), QStringLiteral("Where G has moved to"));
    text.purpose = QStringLiteral("   ");
    // A purpose of blanks alone counts as not written, so the table's reason comes back.
    EXPECT_EQ(why_for(QStringLiteral("fsm"), &text), why_for(QStringLiteral("fsm")));
    EXPECT_TRUE(why_for(QStringLiteral("sounding")).isEmpty());
    // The purpose is still blank here and the key is not in the table, so neither source has
    // anything to give and the reason is empty.
    EXPECT_TRUE(why_for(QStringLiteral("new_draught"), &text).isEmpty());
    EXPECT_TRUE(why_for(QString()).isEmpty());
}

// ---------------------------------------------------------------------------
// Formula pieces

TEST(PlanFormulaTest, SplitsAStageFormulaIntoTheRelationsItStates)
{
    using app::plans::detail::split_formula;
    struct Case {
        const char* text;
        QStringList pieces;
    };
    // Pieces are parted at semicolons. In these cases a piece is dropped when words ending in a
    // comma or colon lead up to its equals sign, as in "a list, by contrast, is tan(list) = ...",
    // while "where x = 1" stays. An equals sign is not required: "the flooded footprint is mu x l
    // x b" is kept. Empty pieces between semicolons vanish, and "ab/cd," loses its trailing comma.
    const Case cases[] = {
        {"Enter the table at the TMD (or on the displacement) and read W, MCTC, LCB, LCF and KM.  V = W / rho.  "
         "LCG_initial = LCB - trim_cm x MCTC / W",
         {}},
        {"tan^2(loll) = -2 GM / BM with G ON THE CENTRELINE;  a list, by contrast, is tan(list) = listing moment / "
         "(W x GM)",
         {"tan^2(loll) = -2 GM / BM with G ON THE CENTRELINE"}},
        {"the weight rises to the derrick head: GG_v = w x d / W;  GG_H = w x d / W athwartships;  tan(list) = GG_H / "
         "GM",
         {"GG_H = w x d / W athwartships", "tan(list) = GG_H / GM"}},
        {"solid factor = 1 / RD of the cargo;  mu = (SF - solid factor) / SF;  the flooded footprint is mu x l x b",
         {"solid factor = 1 / RD of the cargo", "mu = (SF - solid factor) / SF", "the flooded footprint is mu x l x b"}},
        {"Quote F and A to three decimals with the trim and its direction", {}},
        {"Observed draughts at the marks, where the marks are, and the water", {}},
        {"BG = LCB_final - LCG_final;  positive: G abaft B, she settles by the stern", {"BG = LCB_final - LCG_final"}},
        {" ;, a=b ;; ab/cd, ;", {"ab/cd"}},
        {"reading the KN table = a / b;  stated: w = 3", {}},
        {"the GM = KM - KG;  where x = 1;  the mean of the ends, corrected = (F + A) / 2", {"the GM = KM - KG", "where x = 1"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Adds the text of the case to any failure in this pass of the loop.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split_formula(u8(c.text)), c.pieces);
    }
}

TEST(PlanFormulaTest, TheKeyIgnoresBracketsNotesAndBlanks)
{
    using app::plans::detail::formula_key;
    // This form and the next differ only in how the note is attached, by brackets or after a
    // comma. Both give one key, which is how the plan recognises them as the same relation.
    EXPECT_EQ(formula_key(QStringLiteral("P = MCTC x trim_cm / LCF (from the AP)")), QStringLiteral("p=mctcxtrim_cm/lcf"));
    EXPECT_EQ(formula_key(QStringLiteral("P = MCTC x trim_cm / LCF,  the LCF measured from the after perpendicular")),
              QStringLiteral("p=mctcxtrim_cm/lcf"));
    // Bracketed text goes even where brackets are nested, so tan(list) and tan(loll) both shrink
    // to tan and differ only by what follows.
    EXPECT_EQ(formula_key(QStringLiteral("tan(list) = a / (b (c))")), formula_key(QStringLiteral("tan(loll) = a /")));
    // Brackets must go before the cut at the comma. Removing "(b, c)" leaves "a) = d, e"; without
    // the stray bracket and the text after the comma that is "a=d". Cutting at the first comma
    // would have stopped inside the bracket and lost the d.
    EXPECT_EQ(formula_key(QStringLiteral("a) = (b, c) d, e")), QStringLiteral("a=d"));
}

// ---------------------------------------------------------------------------
// The plan

TEST(PlanTest, ListsEachFormulaOnceAtItsFirstUse)
{
    // Six stages, each with its own purpose: two relations in the first, a repeat of one of them
    // in the second, a squared loll formula in the third, then a skipped stage, one with neither
    // key nor title, and one whose key has no reason.
    Json records = Json::array();
    records.push_back(record(1, "read", "Read the question", "P = MCTC x trim_cm / LCF (from the AP);  loss = P x KM / W"));
    records.push_back(record(2, "p", "The upthrust P",
                             "P = MCTC x trim_cm / LCF,  the LCF measured from the after perpendicular"));
    records.push_back(record(3, "answer", "The angle she comes to rest at",
                             "tan^2(loll) = -2 GM / BM with G ON THE CENTRELINE;  a list, by contrast, is tan(list) = "
                             "listing moment / (W x GM)"));
    records.push_back(record(4, "gm_ci", "GM at the critical instant", "GM_ci = KM - KG - loss", true));
    records.push_back(record(5, "", "", "x = y / z"));
    records.push_back(record(6, "sounding", "Sounding the tanks", "Enter the table"));
    const auto working = working_of(QStringLiteral("P-DOCK"), records);
    const auto plan = app::plans::plan_for(working);

    EXPECT_EQ(plan.approach, app::plans::approach_for(QStringLiteral("P-DOCK")));
    ASSERT_EQ(plan.steps.size(), 5u);  // the untitled stage gives no step
    EXPECT_EQ(plan.steps[0], (PlanStep{1, QStringLiteral("Read the question"), app::plans::why_for("read"), false}));
    // The position is the place among all the records, counted from 1. The untitled fifth stage
    // gives no step but still uses up its number, so the step after position 4 has position 6.
    EXPECT_EQ(plan.steps[3].position, 4);
    EXPECT_TRUE(plan.steps[3].skipped);
    EXPECT_EQ(plan.steps[3].reason, app::plans::why_for("gm_ci"));  // worked out for a skipped step too
    EXPECT_EQ(plan.steps[4].position, 6);
    EXPECT_TRUE(plan.steps[4].reason.isEmpty());  // no reason: listed by its title alone

    // Stage 2 adds nothing because its P has the same key as the one in stage 1, and the first
    // wording is the one kept. The tan^2 relation of stage 3 is listed in its square root form.
    // The skipped stage, the untitled one and the plain instruction of stage 6 give no formula.
    const std::vector<PlanFormula> expected = {
        {1, QStringLiteral("P = MCTC x trim_cm / LCF (from the AP)")},
        {1, QStringLiteral("loss = P x KM / W")},
        {3, QStringLiteral("tan(loll) = sqrt(-2 GM / BM)")},
    };
    EXPECT_EQ(plan.formulas, expected) << texts_of(plan.formulas).join(" | ").toStdString();
}

TEST(PlanTest, WrittenContentGivesTheWrittenTitlesAndPurposes)
{
    Json records = Json::array();
    records.push_back(record(1, "read", "Read the question", "trim_initial = A - F (positive by the stern);  AMD = (A + F) / 2"));
    // Marked as skipped, so this stage must still appear as a step with its written title and
    // purpose while its formula stays out of the list.
    records.push_back(record(2, "tmd", "Enter the hydrostatics: the true mean draught",
                             "TMD = AMD + trim x (LBP/2 - LCF_foap) / LBP,  LCF read at the AMD", true));
    records.push_back(record(12, "clearance", "Under-keel clearance", "clearance = depth of water - deepest draught"));
    Json result = Json::object();
    result["_working"] = records;
    // The fourth argument supplies the written stage texts, which the helper above leaves out.
    const app::Working working(QStringLiteral("P-TRIM-LCB"), Json::object(), result, app::trim_texts::content());
    const auto plan = app::plans::plan_for(working);
    ASSERT_EQ(plan.steps.size(), 3u);
    EXPECT_EQ(plan.steps[0].reason, QStringLiteral("What you have been given"));
    // The written title replaces the longer one in the record.
    EXPECT_EQ(plan.steps[1].title, QStringLiteral("Enter the hydrostatics"));
    EXPECT_EQ(plan.steps[1].reason, QStringLiteral("The draught she actually floats at"));
    // The extra stage has no stage text: the engine's title, no reason.
    EXPECT_EQ(plan.steps[2].title, QStringLiteral("Under-keel clearance"));
    EXPECT_TRUE(plan.steps[2].reason.isEmpty());
    // The skipped stage adds no formula; the engine's formula is used, never the teaching one.
    EXPECT_EQ(texts_of(plan.formulas),
              (QStringList{"trim_initial = A - F (positive by the stern)", "AMD = (A + F) / 2",
                           "clearance = depth of water - deepest draught"}));
    // The record carries stage number 12 but stands third in the list, and the position follows
    // the list.
    EXPECT_EQ(plan.formulas[2].position, 3);
}

TEST(PlanTest, TheBuiltInExampleOpensWithItsWrittenPlan)
{
    std::optional<app::Working> solved;
    // An exception is turned into a failure that carries its message; FAIL also leaves the test,
    // so nothing below runs without a solved example.
    try {
        solved = app::solve_default();
    } catch (const std::exception& error) {
        FAIL() << "the worked example of final draughts does not solve: " << error.what();
    }
    // The example may also be missing without an exception, and the optional is read just below.
    ASSERT_TRUE(solved) << "the worked example of final draughts does not solve";
    // The written content, whether or not the registry has taken it up yet.
    const app::Working working(solved->problem_id(), solved->given(), solved->result(), app::trim_texts::content());
    const auto plan = app::plans::plan_for(working);
    EXPECT_EQ(plan.approach, app::plans::approach_for(QStringLiteral("P-TRIM-LCB")));
    ASSERT_EQ(plan.steps.size(), 10u);
    const auto& stages = app::trim_texts::STAGES();
    // The index runs from 0 but positions and is_skipped count from 1, hence the added one. The
    // asserted size of ten steps covers the plan's side of the indexing.
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(plan.steps[i].position, static_cast<int>(i) + 1);
        EXPECT_EQ(plan.steps[i].title, stages[i].title);
        EXPECT_EQ(plan.steps[i].reason, stages[i].purpose);
        EXPECT_EQ(plan.steps[i].skipped, working.is_skipped(static_cast<int>(i) + 1));
    }
    EXPECT_EQ(plan.steps[0].reason, QStringLiteral("What you have been given"));
    ASSERT_FALSE(plan.formulas.empty());
    EXPECT_EQ(plan.formulas.front().position, 1);
    // Collects the keys rather than the texts, so two wordings of one relation count as a repeat.
    QSet<QString> keys;
    for (const auto& formula : plan.formulas) {
        EXPECT_FALSE(working.is_skipped(formula.position)) << formula.text.toStdString();
        const QString key = app::plans::detail::formula_key(formula.text);
        EXPECT_FALSE(keys.contains(key)) << formula.text.toStdString();
        keys.insert(key);
    }
    const auto cautions = app::plans::cautions_for(working);
    // A single caution is expected, the one headed for salt water, so the example must not start
    // to carry a free surface figure.
    ASSERT_EQ(cautions.size(), 1u);
    EXPECT_EQ(cautions[0].heading, QStringLiteral("The water she is in"));
}

// ---------------------------------------------------------------------------
// Cautions

TEST(PlanCautionsTest, TheWaterAndTheSlackTankRaiseTheirCautions)
{
    using app::plans::detail::cautions_for;
    struct Case {
        const char* label;
        Json given;
        Json result;
        QStringList headings;
        const char* water;  // the words naming the water, when not salt
    };
    // The cases settle which source wins. A figure in the question beats one in the results (1.025
    // over 1.0), yet a figure in the results beats mere words in the question ("salt" gives way to
    // 1.0). Values near a standard density count as that density: 1.0004 is fresh and 1.0254 salt,
    // while 1.012 is quoted as it stands. Words are matched without regard to case or outer
    // blanks, a boolean is not a figure, and an array or null in place of an object gives no
    // caution.
    const Case cases[] = {
        {"salt", {{"water_rd", 1.025}}, Json::object(), {"The water she is in"}, nullptr},
        {"fresh", {{"water_rd", 1.0}}, Json::object(), {"She is not in salt water"}, "fresh water (RD 1.000)"},
        {"nearly fresh", {{"water_rd", 1.0004}}, Json::object(), {"She is not in salt water"}, "fresh water (RD 1.000)"},
        {"dock water", {{"water_rd", 1.012}}, Json::object(), {"She is not in salt water"}, "water of RD 1.012"},
        {"nearly salt", {{"water_rd", 1.0254}}, Json::object(), {"The water she is in"}, nullptr},
        {"words fresh", {{"water", "Fresh Water"}}, Json::object(), {"She is not in salt water"},
         "fresh water (RD 1.000)"},
        {"words fw", {{"water_description", " F.W. "}}, Json::object(), {"She is not in salt water"},
         "fresh water (RD 1.000)"},
        {"words salt", {{"water", "S.W."}}, Json::object(), {"The water she is in"}, nullptr},
        {"a flag is not a figure", {{"water_rd", true}}, Json::object(), {}, nullptr},
        {"the question first", {{"water_rd", 1.025}}, {{"water_rd_final", 1.0}}, {"The water she is in"}, nullptr},
        {"the results next", {{"water", "salt"}}, {{"water_rd", 1.0}}, {"She is not in salt water"},
         "fresh water (RD 1.000)"},
        {"a later name", {{"rd_final", 1.01}}, Json::object(), {"She is not in salt water"}, "water of RD 1.010"},
        {"nothing known", {{"lbp_m", 137.5}}, Json::object(), {}, nullptr},
        {"slack tank", {{"fsm_tm", 120.0}}, Json::object(), {"There is a slack tank"}, nullptr},
        {"slack tank after the water", {{"water_rd", 1.0}, {"Extra_FSM", 1}}, Json::object(),
         {"She is not in salt water", "There is a slack tank"}, "fresh water (RD 1.000)"},
        {"free surface inertia", {{"free_surface_moment_of_inertia_m4", 40.0}, {"water", "salt water"}},
         Json::object(), {"The water she is in", "There is a slack tank"}, nullptr},
        {"not a mapping", Json::array(), nullptr, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto cautions = cautions_for(c.given, c.result);
        QStringList headings;
        for (const Caution& caution : cautions) {
            headings << caution.heading;
            EXPECT_FALSE(caution.words.isEmpty());
        }
        // Compares the whole list, so the order matters too: the caution about the water comes
        // before the one about the slack tank.
        EXPECT_EQ(headings, c.headings);
        if (c.water != nullptr) {
            // Fatal, because the next check reads the first caution.
            ASSERT_FALSE(cautions.empty());
            // Only the opening is compared here, up to the words that name the water; the complete
            // texts are checked in the next test.
            EXPECT_TRUE(cautions[0].words.startsWith(QStringLiteral("She is floating in ") + u8(c.water) +
                                                     QStringLiteral(", and the hydrostatic tables")))
                << cautions[0].words.toStdString();
        }
    }
}

TEST(PlanCautionsTest, TheCautionWordsStandExactly)
{
    // Both cautions come from one call, the water first. The free surface figure is only 1, enough
    // to raise the second.
    const auto salt = app::plans::detail::cautions_for({{"water_rd", 1.025}, {"fsm_tm", 1}}, Json::object());
    ASSERT_EQ(salt.size(), 2u);
    EXPECT_EQ(salt[0].words,
              QStringLiteral("Salt water at RD 1.025, which is what the hydrostatic tables are drawn for, so the "
                             "displacement is read straight off the draught with no density correction. Check this on "
                             "every question: in fresh or dock water the same draught is a different displacement, and "
                             "the route is through the underwater volume, V = W / rho."));
    EXPECT_EQ(salt[1].words,
              QStringLiteral("Free surface moment is i x RD of the liquid IN THE TANK - 0.80 for heavy fuel oil, 1.000 "
                             "for fresh ballast - never the density of the sea outside. Divide it by the FINAL "
                             "displacement, and quote the FLUID GM."));
    // Without a free surface figure the water caution stands alone.
    const auto fresh = app::plans::detail::cautions_for({{"water_rd", 1.0}}, Json::object());
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].words,
              QStringLiteral("She is floating in fresh water (RD 1.000), and the hydrostatic tables are drawn for "
                             "SALT water at RD 1.025. You cannot read her displacement straight off the draught. Go "
                             "through the underwater volume: read the salt water displacement at that draught, divide "
                             "by 1.025 to get the VOLUME, then multiply by the density she is actually in. V = W / "
                             "rho, and never W x rho - it is the most repeated error in the markers' reports. Book A "
                             "prints a fresh water column, which does the same arithmetic for you; for any other "
                             "density you must do it yourself."));
}

// The self-test's check of the plans: every titled step of a worked example
// that the engine did not skip has a reason.
TEST(PlanTest, EveryWorkedExampleStepThatIsWorkedHasAReason)
{
    for (const auto& family : app::FAMILIES()) {
        for (const char* id : family.problem_ids) {
            std::optional<app::Working> working;
            // Caught inside the loop, so one failing example is reported under its id and the
            // remaining types are still checked.
            try {
                working = app::solve_default(u8(id));
            } catch (const std::exception& error) {
                ADD_FAILURE() << id << "'s worked example fails: " << error.what();
                continue;
            }
            if (!working) {
                // No working to build a plan from, so the failure is noted and the loop moves on
                // before the optional is read.
                ADD_FAILURE() << id << " has no solver or no worked example";
                continue;
            }
            // For the one type whose written texts are at hand but not yet taken up by the
            // registry, the working is rebuilt with those texts from the same figures. Its plan is
            // then checked with its written purposes.
            if (!app::is_written(u8(id)) && u8(id) == QString::fromUtf8(app::trim_texts::PROBLEM_ID)) {
                working = app::Working(working->problem_id(), working->given(), working->result(),
                                       app::trim_texts::content());
            }
            const auto plan = app::plans::plan_for(*working);
            EXPECT_FALSE(plan.approach.isEmpty()) << id;
            EXPECT_FALSE(plan.steps.empty()) << id;
            for (const auto& step : plan.steps) {
                // The record is needed only to name the stage key in the message, and a null
                // pointer is shown as a question mark.
                const app::StageRec* record = working->stage(step.position);
                EXPECT_TRUE(step.skipped || !step.reason.isEmpty())
                    << id << " step " << step.position << " keyed " << (record ? record->key.toStdString() : "?");
            }
        }
    }
}
