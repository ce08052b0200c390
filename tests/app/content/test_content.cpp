/*
 * Checks the teaching texts shown beside a worked stability problem: the stage notes for final
 * draughts, the symbol key and the lists of common errors. Expected wording, counts and positions
 * are written out here, so a change to the content has to be matched by a change in these cases.
 * Other checks tie one table to another: stage sketches must be drawable, and error lists must
 * carry ids and families the registry knows. The cases share no state and can run in any order;
 * two small helpers count sentences and turn UTF-8 literals into QString.
 */
#include "app/content/common_errors.h"
#include "app/content/registry.h"
#include "app/content/symbols.h"
#include "app/content/trim_texts.h"
#include "app/drawings/sketches.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures print texts rather than bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

#include <QRegularExpression>
#include <QSet>

#include <cstring>
#include <string>

namespace {

// Counts sentence endings rather than sentences, so a text that lacks its closing mark comes out
// one short. It serves the length check on each stage's explanation.
int sentences(const QString& text)
{
    // A mark counts when blanks and then a capital or a quote follow it, or when it ends the text.
    // "Use 1.025 here. Then divide." gives 2, because the point inside 1.025 is followed by a
    // digit. An abbreviation before a capital would count as an ending too.
    static const QRegularExpression end(QStringLiteral("[.!?](\\s+(?=[A-Z\"])|$)"));
    int count = 0;
    // Trimming lets a final mark followed by blanks or a newline still meet the end of the text.
    auto it = end.globalMatch(text.trimmed());
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// Decodes explicitly as UTF-8, which the Greek symbols in the tables need to compare equal.
QString u8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// ---------------------------------------------------------------------------
// The final-draughts stage texts

TEST(TrimTextsTest, TheProblemRecordNamesTheFinalDraughtsProblem)
{
    const auto& problem = app::trim_texts::PROBLEM();
    EXPECT_EQ(problem.id, QStringLiteral("P-TRIM-LCB"));
    // The title is compared with the registry's instead of a literal, so the two places cannot
    // drift apart.
    EXPECT_EQ(problem.title, app::title_for(problem.id));
    EXPECT_EQ(problem.blurb, QStringLiteral("Given a ship's initial condition and the cargo, ballast and bunkers "
                                            "worked, find the draughts forward and aft on completion."));
    EXPECT_EQ(app::trim_texts::content().PROBLEM.id, problem.id);
    EXPECT_EQ(app::trim_texts::content().STAGES.size(), 10u);
}

TEST(TrimTextsTest, TheTenStagesCarryTheSolversNumbersKeysAndSketches)
{
    // Each pair is the stage's key and the name of its sketch, in stage order. The two can differ:
    // new_draught is drawn with the interpolate sketch.
    const std::pair<const char*, const char*> expected[] = {
        {"read", "question"},   {"tmd", "tmd"}, {"initial", "table"}, {"new_draught", "interpolate"},
        {"moments", "moments"}, {"lcg", "lcg"}, {"bg", "bg"},         {"trim", "trim"},
        {"apportion", "apportion"}, {"final", "final"},
    };
    const auto& stages = app::trim_texts::STAGES();
    // Stops the case here on a wrong count, since the loop below indexes ten entries.
    ASSERT_EQ(stages.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const app::StageText& text = stages[static_cast<std::size_t>(i)];
        // Adds the stage key to any failure inside the loop, which would otherwise not say which
        // stage broke.
        SCOPED_TRACE(text.key.toStdString());
        EXPECT_EQ(text.stage, i + 1);
        EXPECT_EQ(text.key, u8(expected[i].first));
        // The sketch is optional, so its presence must be settled before it is dereferenced below.
        ASSERT_TRUE(text.sketch.has_value());
        EXPECT_EQ(*text.sketch, u8(expected[i].second));
        // Every sketch the content names is one the sketches can draw.
        EXPECT_TRUE(app::sketches::sketch_svg(text.sketch->toStdString()).has_value());
        EXPECT_FALSE(text.title.trimmed().isEmpty());
        EXPECT_FALSE(text.purpose.trimmed().isEmpty());
        EXPECT_FALSE(text.lead.trimmed().isEmpty());
        // Stage 1 alone has no formula and no terms.
        EXPECT_EQ(text.formula.has_value(), i != 0);
        EXPECT_EQ(text.terms.has_value(), i != 0);
        // The skipped text is written for stages 2 and 4 only; the others
        // fall back on the engine's own reason.
        EXPECT_EQ(text.skipped.has_value(), i == 1 || i == 3);
        ASSERT_TRUE(text.why.has_value());
        // Keeps every explanation between three and five sentences, as counted by the helper
        // above.
        EXPECT_GE(sentences(*text.why), 3) << text.why->toStdString();
        EXPECT_LE(sentences(*text.why), 5) << text.why->toStdString();
    }
}

TEST(TrimTextsTest, QuotedTextsStandExactly)
{
    // The index is the stage number less one, so stages[9] is stage 10.
    const auto& stages = app::trim_texts::STAGES();
    EXPECT_EQ(stages[0].purpose, QStringLiteral("What you have been given"));
    EXPECT_EQ(*stages[2].formula, QStringLiteral("V = W / \u03C1"));
    EXPECT_EQ(*stages[4].formula, QStringLiteral("moment = W x LCG,  taken about the AP"));
    // The two parts must add up to the whole trim. With trim 60 cm, LBP 120 m and LCF 50 m, Ta is
    // 25 and Tf is 35. Stage 10 adds Ta aft and takes Tf off forward, so A minus F is 60 again.
    EXPECT_EQ(*stages[8].formula, QStringLiteral("Ta = trim x LCF / LBP,   Tf = trim x (LBP - LCF) / LBP"));
    EXPECT_EQ(*stages[9].formula, QStringLiteral("A = TMD + Ta,   F = TMD - Tf"));
    // The units give centimetres: tonnes times metres, divided by tm per cm.
    EXPECT_EQ(*stages[7].formula, QStringLiteral("trim (cm) = W x BG / MCTC"));
    EXPECT_EQ(*stages[1].skipped, QStringLiteral("Not needed here: the question gives the displacement directly, "
                                                 "so there is no draught to correct."));
    EXPECT_EQ(*stages[3].skipped, QStringLiteral("Not needed here: the displacement lands on a printed row, so the "
                                                 "draught is read direct with no interpolation."));
    EXPECT_EQ(*stages[2].why,
              QStringLiteral("Divide, never multiply. Using W \u00D7 \u03C1 instead of W / \u03C1 is the single most "
                             "repeated error across thirteen markers' reports. Holding the underwater volume as the "
                             "quantity you carry makes every density conversion one operation, so the mistake has "
                             "nowhere to hide."));
    // Pins the opening alone; the rest of this explanation may be reworded freely.
    EXPECT_TRUE(stages[7].why->startsWith(QStringLiteral("This is the third lookup, and it is named as an error")));
    // The figures the notes teach with.
    EXPECT_TRUE(stages[0].why->contains(QStringLiteral("61.665")));
    EXPECT_TRUE(stages[0].why->contains(QStringLiteral("69.68")));
    EXPECT_TRUE(stages[0].why->contains(QStringLiteral("165 cm")));
    EXPECT_TRUE(stages[5].why->contains(QStringLiteral("17 cm")));
    EXPECT_TRUE(stages[8].why->contains(QStringLiteral("10 cm")));
}

TEST(TrimTextsTest, SheetFormMapsTheLollFormulasAndLeavesOthersAlone)
{
    using app::trim_texts::sheet_form;
    // The root is real when GM is negative: GM -0.1 and BM 5 give sqrt(0.04), so tan(loll) is 0.2.
    const QString sheet = QStringLiteral("tan(loll) = sqrt(-2 GM / BM)");
    EXPECT_EQ(sheet_form(QStringLiteral("  tan^2(loll) = -2 GM / BM with G ON THE CENTRELINE \n")), sheet);
    EXPECT_EQ(sheet_form(QStringLiteral("tan^2(loll) = -2 GM / BM")), sheet);
    // The sheet form passes through unchanged, so applying the mapping twice does no harm.
    EXPECT_EQ(sheet_form(sheet), sheet);
    EXPECT_EQ(sheet_form(QStringLiteral("BG = LCB - LCG")), QStringLiteral("BG = LCB - LCG"));
    // A text not in the table comes back exactly as given, blanks and all.
    EXPECT_EQ(sheet_form(QStringLiteral(" BG = LCB - LCG ")), QStringLiteral(" BG = LCB - LCG "));
    // A null string must stay null; isEmpty would also accept an empty one.
    EXPECT_TRUE(sheet_form(QString()).isNull());
}

// ---------------------------------------------------------------------------
// The symbol key

TEST(SymbolKeyTest, TheKeyFollowsTheSymbolsGivenAndSkipsUnknownOnes)
{
    using app::symbol_key::key_for;
    // Four symbols go in and three rows come out: "trim" has no row and is dropped, while the
    // repeated delta is kept, in the order given.
    const auto key = key_for({QStringLiteral("\u0394"), QStringLiteral("trim"), QStringLiteral("LCF"),
                              QStringLiteral("\u0394")});
    ASSERT_EQ(key.size(), 3u);
    EXPECT_EQ(key[0].symbol, QStringLiteral("\u0394"));
    EXPECT_EQ(key[1].symbol, QStringLiteral("LCF"));
    EXPECT_EQ(key[2], key[0]);
    EXPECT_EQ(key[0].unit, QStringLiteral("t"));

    const auto mctc = key_for({QStringLiteral("MCTC")});
    ASSERT_EQ(mctc.size(), 1u);
    EXPECT_EQ(mctc[0], (app::symbol_key::KeyEntry{QStringLiteral("MCTC"),
                                                  QStringLiteral("moment to change trim one centimetre"),
                                                  QStringLiteral("tm/cm")}));
    const auto rd = key_for({QStringLiteral("RD")});
    ASSERT_EQ(rd.size(), 1u);
    EXPECT_TRUE(rd[0].unit.isEmpty());
    // Case counts: w and W, v and V are different rows.
    EXPECT_EQ(key_for({QStringLiteral("w")})[0].meaning, QStringLiteral("a weight loaded, discharged or moved"));
    EXPECT_EQ(key_for({QStringLiteral("W")})[0].meaning, QStringLiteral("displacement"));
    EXPECT_EQ(key_for({QStringLiteral("v")})[0].meaning, QStringLiteral("volume"));
    // Matching is exact, so lower-case "mctc" misses the MCTC row.
    EXPECT_TRUE(key_for({QStringLiteral("mctc"), QStringLiteral("x")}).empty());
    EXPECT_TRUE(key_for({}).empty());
}

TEST(SymbolKeyTest, EveryRowIsDistinctAndMeaningful)
{
    QSet<QString> seen;
    for (const auto& row : app::symbol_key::MEANINGS) {
        const QString symbol = u8(row.symbol);
        EXPECT_FALSE(seen.contains(symbol)) << row.symbol;
        seen.insert(symbol);
        EXPECT_GT(std::strlen(row.meaning), 3u) << row.symbol;
    }
    // Since no symbol repeats, the size of the set is also the number of rows; adding a row means
    // raising this figure.
    EXPECT_EQ(seen.size(), 43);
    // The typesetter's Greek letters are in the key.
    for (const char* greek : {"\u0394", "\u03C1", "\u03B8", "\u03BC"}) {
        EXPECT_TRUE(seen.contains(u8(greek))) << greek;
    }
    // Looks the row up by position, so inserting a row ahead of it breaks this check even if the
    // wording is intact.
    EXPECT_EQ(u8(app::symbol_key::MEANINGS[6].meaning),
              QStringLiteral("density of the water she floats in. V = W / \u03C1, never W x \u03C1"));
}

// ---------------------------------------------------------------------------
// The common errors

TEST(CommonErrorsTest, AnIdUsesItsOwnListElseItsFamilys)
{
    using app::common_errors::for_problem;
    const QStringList dock = for_problem(QStringLiteral("P-DOCK"));
    ASSERT_EQ(dock.size(), 4);
    EXPECT_EQ(dock[3], QStringLiteral("The virtual rise of G is P x KM / W at the instant considered. Using the "
                                      "initial displacement where the refined rule applies overstates the "
                                      "remaining GM."));
    // Ids are matched whole, not by prefix: P-DOCK-MAXTRIM does not pick up P-DOCK's own list and
    // gets its family's instead.
    const QStringList trim_family = for_problem(QStringLiteral("P-DOCK-MAXTRIM"));
    ASSERT_EQ(trim_family.size(), 4);
    EXPECT_EQ(trim_family[0], QStringLiteral("Trim is A minus F, POSITIVE by the stern."));
    EXPECT_EQ(for_problem(QStringLiteral("P-SIMPSON")).size(), 3);
    EXPECT_EQ(for_problem(QStringLiteral("P-SIMPSON"))[0].left(11), QStringLiteral("Shear force"));
    // An id with neither a list nor a family yields an empty list rather than an error.
    EXPECT_TRUE(for_problem(QStringLiteral("P-NOT-A-TYPE")).isEmpty());
    EXPECT_TRUE(for_problem(QString()).isEmpty());
    EXPECT_EQ(for_problem(QStringLiteral("P-TRIM-LCB"))[1],
              QStringLiteral("The third lookup: once the final displacement is known, go back into the book for "
                             "MCTC, LCB, LCF and KM AT THAT DISPLACEMENT."));
}

TEST(CommonErrorsTest, TheListsHaveTheirCountsAndNameRealIdsAndFamilies)
{
    // Order matters as well as content, because the loop compares entry by entry. Each number is
    // how many errors that problem lists.
    const std::pair<const char*, int> problems[] = {{"P-TRIM-LCB", 4}, {"P-LIST-FSM", 4}, {"P-DOCK", 4},
                                                    {"P-SURVEY", 3},   {"P-INCLINE", 3},  {"P-AIRDRAFT", 3},
                                                    {"P-MAXKG", 2}};
    ASSERT_EQ(app::common_errors::BY_PROBLEM().size(), std::size(problems));
    for (std::size_t i = 0; i < std::size(problems); ++i) {
        const auto& list = app::common_errors::BY_PROBLEM()[i];
        EXPECT_STREQ(list.name, problems[i].first);
        EXPECT_EQ(static_cast<int>(list.entries.size()), problems[i].second) << list.name;
        // title_for hands an unknown id back unchanged, so a title that differs from the id shows
        // the id is registered.
        EXPECT_NE(app::title_for(u8(list.name)), u8(list.name)) << "not a problem id: " << list.name;
    }
    const int family_counts[] = {4, 4, 4, 4, 4, 3};
    // The family lists must run parallel to FAMILIES, one for each and in the same order; equal
    // sizes also keep the loop's index in range.
    ASSERT_EQ(app::common_errors::BY_FAMILY().size(), app::FAMILIES().size());
    for (std::size_t i = 0; i < app::FAMILIES().size(); ++i) {
        const auto& list = app::common_errors::BY_FAMILY()[i];
        EXPECT_STREQ(list.name, app::FAMILIES()[i].name);
        EXPECT_EQ(static_cast<int>(list.entries.size()), family_counts[i]) << list.name;
    }
    // Every problem type gets a list.
    for (const auto& family : app::FAMILIES()) {
        // Goes through the public lookup, so an id passes whether its list is its own or its
        // family's.
        for (const char* id : family.problem_ids) {
            EXPECT_FALSE(app::common_errors::for_problem(u8(id)).isEmpty()) << id;
        }
    }
    // Pointers let one loop walk both tables without copying them.
    for (const auto* lists : {&app::common_errors::BY_PROBLEM(), &app::common_errors::BY_FAMILY()}) {
        for (const auto& list : *lists) {
            for (const char* entry : list.entries) {
                // A length floor in bytes catches an entry left blank or cut to a stub.
                EXPECT_GT(std::strlen(entry), 20u) << list.name;
            }
        }
    }
}
