#pragma once
// Two tables of words: the guide to the program, shown one section at a time
// on the guide screen, and the quotations of the quotation strip.
//
//   SECTIONS().size()               6
//   for_question("P-TRIM-LCB|")     QUOTES[5]   (SHA-1 da8baf79..., 3666587513 % 36)
//   for_question("")                QUOTES[22]  (SHA-1 da39a3ee..., 3661210606 % 36)

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace app {

/// One section of the guide. Its steps are numbered 1, 2, ... on screen; an
/// empty note means the section has no aside.
struct GuideSection {
    std::string heading;
    std::string lead;
    std::vector<std::string> steps;
    std::string note;
};

/// The question count the guide's wording was written for; the guide screen
/// passes the catalogue's own count, worked out when it is shown.
inline constexpr int GUIDE_QUESTION_COUNT = 546;

/// A count in words, as a sentence writes it: "seven", "forty", "forty-one";
/// figures from 100 on (and below 0).
std::string in_words(int count);

/// The number of problem types the engine registers.
int registered_type_count();

/// The six sections in order (3, 4, 5, 5, 3 and 2 steps). The lead of
/// "Choosing a question" states `question_count` questions; "Start here"
/// names `type_count` types, in words ("forty") and on the rail's label
/// ("All 40").
std::vector<GuideSection> SECTIONS(int question_count = GUIDE_QUESTION_COUNT, int type_count = registered_type_count());

/// Shown after the last section.
inline constexpr std::string_view CLOSING =
    "Every working is produced by this program's own proprietary engine and audited against its own "
    "algorithm. It is a study aid: check your answers against your own notes and your own tutor, and never "
    "use it for the operation of a real ship.";

/// One quotation: the words, the person, and where the words are recorded.
struct Quote {
    std::string_view words;
    std::string_view person;
    std::string_view source;
};

/// The 36 quotations, in their fixed order.
extern const std::array<Quote, 36> QUOTES;

/// The quotation that belongs to a question's seed (the problem id, "|" and
/// the chosen question's label): the first four bytes of the SHA-1 digest of
/// the seed's UTF-8 bytes, read as one big-endian unsigned number, modulo the
/// table's length. The same seed always gives the same entry.
std::optional<Quote> for_question(std::string_view seed = {});
/// The same for a QString seed; a character that cannot be encoded as UTF-8
/// (a lone surrogate) is encoded as "?".
std::optional<Quote> for_question(const QString& seed);
inline std::optional<Quote> for_question(const char* seed)
{
    return for_question(std::string_view(seed));
}

namespace detail {
/// for_question() over any table; nothing for an empty one.
std::optional<Quote> pick(std::span<const Quote> table, std::string_view seed);
}  // namespace detail

}  // namespace app
