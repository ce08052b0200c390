// The guide's sections and the quotation table.
#include "app/content/guide.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace app;

TEST(GuideTest, SixSectionsWithTheirSteps)
{
    // Called without arguments, so the default question count and the engine's own type count
    // apply.
    const auto sections = SECTIONS();
    // Stops here on a mismatch, since the sections are indexed against the two arrays below.
    ASSERT_EQ(sections.size(), 6u);
    const std::array<std::size_t, 6> steps = {3, 4, 5, 5, 3, 2};
    const std::array<const char*, 6> headings = {"Start here",
                                                 "Choosing a question",
                                                 "Working a problem",
                                                 "Using your own question",
                                                 "Checking and keeping your work",
                                                 "While you are working"};
    std::size_t total = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].heading, headings[i]);
        EXPECT_EQ(sections[i].steps.size(), steps[i]) << headings[i];
        EXPECT_FALSE(sections[i].lead.empty());
        total += sections[i].steps.size();
    }
    // The steps come to 3 + 4 + 5 + 5 + 3 + 2 = 22.
    EXPECT_EQ(total, 22u);
    // Section 4, "Checking and keeping your work", is the one without a note; the loop after it
    // requires a note in the other five.
    EXPECT_TRUE(sections[4].note.empty());
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u}) {
        EXPECT_FALSE(sections[i].note.empty()) << i;
    }
}

TEST(GuideTest, StepsNameTheScreenLabelsExactly)
{
    // Only steps and notes are gathered. A label mentioned just in a heading or a lead does not
    // count as named.
    std::string all;
    for (const auto& section : SECTIONS()) {
        for (const auto& step : section.steps) {
            all += step + "\n";
        }
        all += section.note + "\n";
    }
    // Built from the registered count, so the label follows when types are added. The quotation
    // marks are part of the text looked for.
    const std::string all_types = "\"All " + std::to_string(registered_type_count()) + "\"";
    for (const char* label :
         {all_types.c_str(), "\"Load a problem\"", "Ctrl+O", "\"Work this problem\"", "THE PLAN", "Next", "Back",
          "\"The answer so far\"", "\"Play again\"", "\"more below\"", "\"Upload\"", "\"Show me the whole answer\"",
          "Print", "Export PDF", "\"Copy working\"", "\"Tables\"", "\"Definitions\""}) {
        EXPECT_NE(all.find(label), std::string::npos) << label;
    }
}

TEST(GuideTest, QuestionCountIsTheOneGiven)
{
    // The default of 546 shows in the lead, and a count passed in takes its place.
    EXPECT_EQ(SECTIONS()[1].lead,
              "There are 546 questions built in, drawn from real examination papers and worked answers, and every "
              "one of them can be solved by the engine.");
    // rfind with position 0 can match only at the very start, so this is a test for the beginning
    // of the text.
    EXPECT_EQ(SECTIONS(312)[1].lead.rfind("There are 312 questions built in,", 0), 0u);
}

TEST(GuideTest, TypeCountIsTheEnginesInWordsAndOnTheRailLabel)
{
    EXPECT_EQ(SECTIONS()[0].steps[1],
              "The rail is only a shortcut: the engine solves " + in_words(registered_type_count()) +
                  " types. Reach the rest with \"All " + std::to_string(registered_type_count()) +
                  "\" at the foot of the rail, or with the blue \"Load a problem\" button.");
    // The second argument replaces the engine's type count, in words and in figures alike.
    EXPECT_EQ(SECTIONS(546, 40)[0].steps[1],
              "The rail is only a shortcut: the engine solves forty types. Reach the rest with \"All 40\" at the "
              "foot of the rail, or with the blue \"Load a problem\" button.");
    EXPECT_EQ(SECTIONS(546, 41)[0].steps[1].rfind("The rail is only a shortcut: the engine solves forty-one types. "
                                                  "Reach the rest with \"All 41\" at",
                                                  0),
              0u);
    // Numbers from 0 to 99 are covered by words, with a hyphen in compounds such as 41. At 100,
    // and below zero, the answer falls back to figures.
    const std::pair<int, const char*> words[] = {{0, "zero"},    {7, "seven"},  {13, "thirteen"},  {19, "nineteen"},
                                                 {20, "twenty"}, {40, "forty"}, {41, "forty-one"}, {99, "ninety-nine"},
                                                 {100, "100"},   {-1, "-1"}};
    for (const auto& [count, text] : words) {
        EXPECT_EQ(in_words(count), text) << count;
    }
}

TEST(QuotesTest, TableIntegrity)
{
    std::map<std::string, int> people;
    std::set<std::string> words;
    int longer_than_strip = 0;
    for (const auto& quote : QUOTES) {
        EXPECT_FALSE(quote.words.empty());
        EXPECT_FALSE(quote.person.empty()) << quote.words;
        EXPECT_FALSE(quote.source.empty()) << quote.words;
        // Characters, not bytes: the dashes are one character each.
        const QString shown = QString::fromUtf8(quote.words.data(), static_cast<qsizetype>(quote.words.size()));
        // 123 is the firm limit; the quotations above 118 are only counted, and at least two are
        // expected.
        EXPECT_LE(shown.size(), 123) << quote.words;
        if (shown.size() > 118) {
            ++longer_than_strip;
        }
        // insert reports false when the words are already in the set, which exposes a repeated
        // quotation.
        EXPECT_TRUE(words.insert(std::string(quote.words)).second) << "twice: " << quote.words;
        ++people[std::string(quote.person)];
    }
    EXPECT_EQ(people.size(), 33u);
    int twice = 0;
    for (const auto& [person, count] : people) {
        EXPECT_LE(count, 2) << person;
        // The comparison adds one for a person quoted twice. With 33 people, at most two
        // quotations each and three people quoted twice, the table holds 30 + 6 = 36 entries, the
        // divisor in the seed test below.
        twice += count == 2;
    }
    EXPECT_EQ(twice, 3);
    EXPECT_GE(longer_than_strip, 2);
}

TEST(QuotesTest, SeedsPickByDigest)
{
    // "P-TRIM-LCB|": digest da 8b af 79 = 3666587513, % 36 = 5.
    ASSERT_TRUE(for_question("P-TRIM-LCB|").has_value());
    // The first four digest bytes are read high byte first as one number, and its remainder by the
    // table size is the index. Adding, removing or moving an entry can therefore change the
    // quotation a seed gives.
    EXPECT_EQ(for_question("P-TRIM-LCB|")->words, QUOTES[5].words);
    // The empty seed: da 39 a3 ee = 3661210606, % 36 = 22.
    EXPECT_EQ(for_question("")->words, QUOTES[22].words);
    // Leaving out the seed is the same as passing an empty one.
    EXPECT_EQ(for_question()->words, QUOTES[22].words);
    EXPECT_EQ(for_question(QString("P-TRIM-LCB|"))->words, QUOTES[5].words);
    // The same seed always gives the same entry.
    EXPECT_EQ(for_question("P-DOCK|Q12")->words, for_question("P-DOCK|Q12")->words);
}

TEST(QuotesTest, LoneSurrogateEncodesAsQuestionMark)
{
    QString broken = QString("P-X|");
    // A high surrogate with no partner has no UTF-8 form, so it is replaced before the digest is
    // taken and the seed must hash like one ending in a question mark.
    broken += QChar(0xD800);
    EXPECT_EQ(for_question(broken)->words, for_question("P-X|?")->words);
    // A proper pair is kept: U+1F6A2 (ship) in UTF-8.
    const QString ship = QString::fromUtf8("P-X|\xF0\x9F\x9A\xA2");
    EXPECT_EQ(for_question(ship)->words, for_question("P-X|\xF0\x9F\x9A\xA2")->words);
}

TEST(QuotesTest, EmptyTableGivesNothing)
{
    // A remainder by zero has no value, so an empty table needs an answer of its own. The table is
    // passed in here, which lets the test supply one.
    EXPECT_FALSE(detail::pick({}, "P-TRIM-LCB|").has_value());
    // With one entry every remainder is 0, so whatever the seed, this entry is chosen.
    const std::array<Quote, 1> one = {{{"w", "p", "s"}}};
    EXPECT_EQ(detail::pick(one, "anything")->words, "w");
}

}  // namespace
