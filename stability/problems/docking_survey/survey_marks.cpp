#include "stability/problems/docking_survey/survey_marks.h"

#include "stability/problems/docking_survey/docking_common.h"

#include "stability/numfmt.h"
#include "stability/tables/table.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace stability::problems::survey {
namespace {

constexpr double NEGLIGIBLE_M = 1e-9;

/// The usual side: forward marks abaft the FP, aft marks forward of the AP,
/// midship marks abaft the midship line.
int usual_side(Mark mark)
{
    return mark == AFT ? -1 : 1;
}

/// Lower-case words split at anything but a letter or a digit.
std::vector<std::string> plain_words(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

/// -1 forward of the reference, +1 aft of it, 0 when the words say neither.
int side_from_words(const std::vector<std::string>& ws)
{
    for (const auto& w : ws) {
        if (w == "forward" || w == "fwd" || w == "ahead" || w == "fore") {
            return -1;
        }
    }
    for (const auto& w : ws) {
        if (w == "aft" || w == "abaft" || w == "astern") {
            return 1;
        }
    }
    return 0;
}

/// A mark's position under one row: the side its names give (+1 aft of the
/// reference, -1 forward of it, 0 in the companion words or the usual one).
struct MarkRow {
    const given::FigureDef* row;
    int side;
};

struct MarkRows {
    MarkRow rows[3];
    const given::FigureDef* side_words;
};

const MarkRows& rows_of(Mark mark)
{
    static const MarkRows by_mark[] = {
        {{{&figures::survey_fwd_marks_aft, 1},
          {&figures::survey_fwd_marks_forward, -1},
          {&figures::survey_fwd_marks, 0}},
         &figures::survey_fwd_marks_side},
        {{{&figures::survey_aft_marks_forward, -1},
          {&figures::survey_aft_marks_aft, 1},
          {&figures::survey_aft_marks, 0}},
         &figures::survey_aft_marks_side},
        {{{&figures::survey_mid_marks_aft, 1},
          {&figures::survey_mid_marks_forward, -1},
          {&figures::survey_mid_marks, 0}},
         &figures::survey_mid_marks_side},
    };
    return by_mark[mark];
}

/// Where `key` stands among the mapping's own names.
std::size_t position_of(const Json& mapping, const std::string& key)
{
    std::size_t at = 0;
    for (const auto& [name, value] : mapping.items()) {
        if (name == key) {
            return at;
        }
        ++at;
    }
    return at;
}

void place_mark(MarkPositions& out, Mark mark, double distance, int side, std::vector<std::string>& notes)
{
    if (side == 0 && std::abs(distance) > NEGLIGIBLE_M) {
        side = usual_side(mark);
        notes.push_back(std::string("The side of ") + mark_reference(mark) + " the " + mark_name(mark) +
                        " marks lie on is not stated; the usual position is assumed.");
    }
    double offset = distance * side;
    out.offset_m[mark] = offset;
    if (std::abs(distance) <= NEGLIGIBLE_M) {
        out.words[mark] = MarkPositions{}.words[mark];
        return;
    }
    // The words follow the signed offset, so a negative distance is worded on
    // the side the arithmetic actually puts the marks.
    out.words[mark] =
        fixed(std::abs(distance), 2) + " m " + (offset > 0 ? "aft of " : "forward of ") + mark_reference(mark);
}

} // namespace

const char* mark_name(Mark mark)
{
    static const char* names[] = {"fwd", "aft", "mid"};
    return names[mark];
}

const char* mark_reference(Mark mark)
{
    static const char* refs[] = {"the FP", "the AP", "the midship line"};
    return refs[mark];
}

MarkPositions read_mark_positions(const Json& given, std::vector<std::string>& notes)
{
    MarkPositions out;
    std::vector<const Json*> sources;
    if (given.is_object()) {
        for (const auto& [group, mapping] : docking::stated(given, figures::survey_mark_groups)) {
            if (mapping->is_object()) {
                sources.push_back(mapping);
            }
        }
        sources.push_back(&given);
    }
    std::vector<Mark> unstated;
    for (Mark mark : {FWD, AFT, MID}) {
        const MarkRows& rows = rows_of(mark);
        // Each mapping in turn, a later one replacing an earlier; within one,
        // the name stated last.
        std::optional<double> distance;
        int side = 0;
        for (const Json* source : sources) {
            std::optional<std::size_t> latest;
            for (const MarkRow& candidate : rows.rows) {
                std::optional<double> value = given::num(*source, *candidate.row);
                if (!value) {
                    continue;
                }
                const std::size_t at = position_of(*source, *given::first_key(*source, *candidate.row));
                if (!latest || at > *latest) {
                    latest = at;
                    distance = value;
                    side = candidate.side;
                }
            }
        }
        if (distance && side == 0) {
            // The words of its side, wherever stated, a later mapping's
            // replacing an earlier's.
            for (const Json* source : sources) {
                const Json& words = given::value_of(*source, *rows.side_words);
                if (words.is_string()) {
                    side = side_from_words(plain_words(words.get<std::string>()));
                }
            }
        }
        if (distance) {
            place_mark(out, mark, *distance, side, notes);
        } else {
            unstated.push_back(mark);
        }
    }
    // Marks whose position is not stated are read where the draught is
    // wanted, and the answer rests on that: the note says which.
    if (!unstated.empty()) {
        std::string which;
        std::string where;
        for (std::size_t i = 0; i < unstated.size(); ++i) {
            const std::string sep = i == 0 ? "" : i + 1 == unstated.size() ? " and " : ", ";
            which += sep + mark_name(unstated[i]);
            where += sep + MarkPositions{}.words[unstated[i]];
        }
        notes.push_back("Where the " + which + " marks lie is not stated; they are assumed " + where + ".");
    }
    return out;
}

} // namespace stability::problems::survey
