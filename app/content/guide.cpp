#include "app/content/guide.h"

#include "stability/registry.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <array>
#include <cstdint>

namespace app {

std::string in_words(int count)
{
    static const std::array<const char*, 20> units = {
        "zero", "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
        "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const std::array<const char*, 10> tens = {"",      "",      "twenty",  "thirty", "forty",
                                                     "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (count < 0 || count >= 100) {
        return std::to_string(count);
    }
    if (count < 20) {
        return units[static_cast<std::size_t>(count)];
    }
    std::string words = tens[static_cast<std::size_t>(count / 10)];
    if (count % 10 != 0) {
        words += std::string("-") + units[static_cast<std::size_t>(count % 10)];
    }
    return words;
}

int registered_type_count() { return static_cast<int>(stability::IMPLEMENTED().size()); }

std::vector<GuideSection> SECTIONS(int question_count, int type_count)
{
    const std::string count = std::to_string(question_count);
    const std::string types = std::to_string(type_count);
    return {
        {"Start here",
         "The program opens on a worked example of the final draughts problem, so there is always something on "
         "the screen. Nothing you press can break it, and nothing is saved over.",
         {
             "The teal rail at the far left carries the ten most examined problem types. Click a mark to change "
             "type.",
             "The rail is only a shortcut: the engine solves " + in_words(type_count) +
                 " types. Reach the rest with \"All " + types +
                 "\" at the foot of the rail, or with the blue \"Load a problem\" button.",
             "The question being worked is always at the top, above the method, with its figures and what is "
             "required.",
         },
         "Work the example the program opens on first: its answer is known to be right."},
        {"Choosing a question",
         "There are " + count +
             " questions built in, drawn from real examination papers and worked answers, and every one of them "
             "can be solved by the engine.",
         {
             "Press \"Load a problem\", or Ctrl+O.",
             "Pick a family on the left; the six families are named in words.",
             "Pick a problem type in the middle column, which says how many questions it has.",
             "Pick a question on the right and press \"Work this problem\". The first entry is the type's own "
             "worked example.",
         },
         "Nothing is offered that cannot be answered, and every count on that screen is a count of questions "
         "that produce a full worked answer."},
        {"Working a problem",
         "The method is walked one stage at a time, and every figure on the screen is one the engine calculated.",
         {
             "Read THE PLAN first, on the yellow ground at step one.",
             "Move with Next and Back, with the arrow keys, or with a click on a stage in the rail.",
             "The middle shows one stage: the formula, the figures going in, the substitution as an examiner "
             "wants to see it, and the result.",
             "The right-hand column, \"The answer so far\", builds up as you go.",
             "The diagram below the working is drawn from the question's own figures, and \"Play again\" "
             "replays it.",
         },
         "Where the panel says \"more below\", there is more working underneath."},
        {"Using your own question",
         "A question can be read straight off a digital PDF or a Word document. It is read on this machine, and "
         "nothing is uploaded anywhere.",
         {
             "Press \"Upload\" in the header and choose the file.",
             "A whole examination paper is searched for its questions, and lettered parts are offered "
             "separately.",
             "Check every figure on the review form; each one shows the exact words it was read from.",
             "Choose the book of tables.",
             "Press \"Work this problem\". Nothing is calculated before you do.",
         },
         "It must be a DIGITAL document, not a scan: character recognition misreads exactly what matters, such "
         "as a decimal point, a 3 for an 8, or a minus sign."},
        {"Checking and keeping your work",
         "The whole answer can be read, printed or saved at any point.",
         {
             "\"Show me the whole answer\" sets out every stage as a complete examination script.",
             "Print and Export PDF produce that same script, with the full working.",
             "\"Copy working\" puts the answer so far on the clipboard as plain text.",
         },
         ""},
        {"While you are working",
         "Two references sit in the header for use in the middle of a question.",
         {
             "\"Tables\" opens the ship data: all five books and every table, with the printed errata flagged.",
             "\"Definitions\" opens the terms you may be asked to define, each with its diagram and a note on "
             "where it costs marks.",
         },
         "The program works the arithmetic and does not answer theory questions yet; where one is chosen, it "
         "says so plainly."},
    };
}

// Every entry is the person's own words, as printed in the work named; a line
// taken from inside a sentence starts with a capital and drops the sentence's
// closing words, never words in between.
const std::array<Quote, 36> QUOTES = {{
    {"Reading maketh a full man; conference a ready man; and writing an exact man.", "Francis Bacon",
     "Essays, \"Of Studies\", 1625"},
    {"In order to be a pilot a man had got to learn more than any one man ought to be allowed to know",
     "Mark Twain", "Life on the Mississippi, 1883"},
    {"There is a river in the ocean. In the severest droughts it never fails, and in the mightiest floods it "
     "never overflows.",
     "Matthew Fontaine Maury", "The Physical Geography of the Sea, 1855"},
    {"Ignorance more frequently begets confidence than does knowledge", "Charles Darwin",
     "The Descent of Man, 1871"},
    {"Knowledge is of two kinds. We know a subject ourselves, or we know where we can find information upon it.",
     "Samuel Johnson", "in James Boswell, The Life of Samuel Johnson, 1791"},
    {"When you can measure what you are speaking about, and express it in numbers, you know something about it",
     "William Thomson, Lord Kelvin", "lecture, \"Electrical Units of Measurement\", 1883"},
    {"To travel hopefully is a better thing than to arrive, and the true success is to labour.",
     "Robert Louis Stevenson", "Virginibus Puerisque, \"El Dorado\", 1881"},
    {"It can do whatever we know how to order it to perform.", "Ada Lovelace",
     "notes on the Analytical Engine, Note G, 1843"},
    {"The sea\u2014this truth must be confessed\u2014has no generosity.", "Joseph Conrad",
     "The Mirror of the Sea, 1906"},
    {"If I have seen further it is by standing on ye sholders of Giants.", "Isaac Newton",
     "letter to Robert Hooke, 1676"},
    {"Civilization advances by extending the number of important operations which we can perform without "
     "thinking about them.",
     "Alfred North Whitehead", "An Introduction to Mathematics, 1911"},
    {"Yes, as every one knows, meditation and water are wedded for ever.", "Herman Melville",
     "Moby-Dick, 1851"},
    {"A little learning is a dang'rous thing", "Alexander Pope", "An Essay on Criticism, 1711"},
    {"The face of the water, in time, became a wonderful book", "Mark Twain", "Life on the Mississippi, 1883"},
    {"Blessed is he who has found his work; let him ask no other blessedness.", "Thomas Carlyle",
     "Past and Present, 1843"},
    {"I keep six honest serving-men (They taught me all I knew); Their names are What and Why and When And How "
     "and Where and Who.",
     "Rudyard Kipling", "Just So Stories, \"The Elephant's Child\", 1902"},
    {"No man's knowledge here can go beyond his experience.", "John Locke",
     "An Essay Concerning Human Understanding, 1690"},
    {"We took risks, we knew we took them; things have come out against us, and therefore we have no cause for "
     "complaint",
     "Robert Falcon Scott", "journal, \"Message to the Public\", 1912"},
    {"If you have built castles in the air, your work need not be lost; that is where they should be.",
     "Henry David Thoreau", "Walden, 1854"},
    {"Lost Time is never found again", "Benjamin Franklin", "Poor Richard Improved, \"The Way to Wealth\", 1758"},
    {"The winds and waves are always on the side of the ablest navigators.", "Edward Gibbon",
     "The Decline and Fall of the Roman Empire, 1788"},
    {"I am not able rightly to apprehend the kind of confusion of ideas that could provoke such a question.",
     "Charles Babbage", "Passages from the Life of a Philosopher, 1864"},
    {"To strive, to seek, to find, and not to yield.", "Alfred Tennyson", "\"Ulysses\", 1842"},
    {"Being in a ship is being in a jail, with the chance of being drowned.", "Samuel Johnson",
     "in James Boswell, The Life of Samuel Johnson, 1791"},
    {"It is a capital mistake to theorize before one has data.", "Arthur Conan Doyle",
     "\"A Scandal in Bohemia\", 1891"},
    {"Exploration is the physical expression of the Intellectual Passion.", "Apsley Cherry-Garrard",
     "The Worst Journey in the World, 1922"},
    {"Nothing great was ever achieved without enthusiasm.", "Ralph Waldo Emerson", "Essays, \"Circles\", 1841"},
    {"The first principle is that you must not fool yourself\u2014and you are the easiest person to fool.",
     "Richard Feynman", "lecture, \"Cargo Cult Science\", 1974"},
    {"Learn to labor and to wait.", "Henry Wadsworth Longfellow", "\"A Psalm of Life\", 1838"},
    {"Studies serve for delight, for ornament, and for ability.", "Francis Bacon",
     "Essays, \"Of Studies\", 1625"},
    {"Now, here, you see, it takes all the running you can do, to keep in the same place.", "Lewis Carroll",
     "Through the Looking-Glass, 1871"},
    {"The spirit of self-help is the root of all genuine growth in the individual", "Samuel Smiles",
     "Self-Help, 1859"},
    {"I like work: it fascinates me. I can sit and look at it for hours.", "Jerome K. Jerome",
     "Three Men in a Boat, 1889"},
    {"Nothing ever becomes real till it is experienced", "John Keats",
     "letter to George and Georgiana Keats, 1819"},
    {"Experience is the name every one gives to their mistakes.", "Oscar Wilde", "Lady Windermere's Fan, 1892"},
    {"Procrastination is the thief of time", "Edward Young", "Night-Thoughts, 1742"},
}};

namespace detail {

std::optional<Quote> pick(std::span<const Quote> table, std::string_view seed)
{
    if (table.empty()) {
        return std::nullopt;
    }
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray(seed.data(), static_cast<qsizetype>(seed.size())), QCryptographicHash::Sha1);
    std::uint32_t head = 0;
    for (int i = 0; i < 4; ++i) {
        head = (head << 8) | static_cast<std::uint8_t>(digest[i]);
    }
    return table[head % table.size()];
}

}  // namespace detail

std::optional<Quote> for_question(std::string_view seed)
{
    return detail::pick(QUOTES, seed);
}

std::optional<Quote> for_question(const QString& seed)
{
    // QString::toUtf8 writes U+FFFD for a lone surrogate; the seed's rule is
    // a question mark.
    QString clean;
    clean.reserve(seed.size());
    for (qsizetype i = 0; i < seed.size(); ++i) {
        const QChar c = seed[i];
        if (c.isHighSurrogate() && i + 1 < seed.size() && seed[i + 1].isLowSurrogate()) {
            clean += c;
            clean += seed[++i];
        } else if (c.isSurrogate()) {
            clean += QLatin1Char('?');
        } else {
            clean += c;
        }
    }
    const QByteArray bytes = clean.toUtf8();
    return for_question(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace app
