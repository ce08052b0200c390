#include "stability/problems/docking_survey/survey_marks.h"

#include "stability/problems/docking_survey/docking_common.h"

#include "stability/numfmt.h"
#include "stability/tables/table.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <regex>

namespace stability::problems::survey {
namespace {

constexpr double NEGLIGIBLE_M = 1e-9;

std::optional<Mark> mark_id(const std::string& word)
{
    if (word == "fwd" || word == "forward" || word == "fore") {
        return FWD;
    }
    if (word == "aft" || word == "after") {
        return AFT;
    }
    if (word == "mid" || word == "midship" || word == "midships" || word == "amidship" || word == "amidships") {
        return MID;
    }
    return std::nullopt;
}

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

/// Every name that may place a mark, a later value replacing an earlier one.
OrderedMap<Json> candidate_names(const Json& given)
{
    OrderedMap<Json> names;
    auto take = [&](const Json& mapping) {
        if (mapping.is_object()) {
            for (const auto& [key, value] : mapping.items()) {
                names.set(key, value);
            }
        }
    };
    if (given.is_object()) {
        for (const auto& [group, mapping] : docking::stated(given, figures::survey_mark_groups)) {
            // A name the table gives a mark that holds no number is refused.
            given::num(*mapping, figures::survey_mark_offset);
            take(*mapping);
        }
        given::num(given, figures::survey_mark_offset);
        take(given);
    }
    return names;
}

bool counts_as_mark_name(const std::string& lowered)
{
    static const std::regex side_prefix(R"(^(?:fwd|forward|fore|aft|after|mid)_(?:abaft|aft|fwd|forward)_)");
    return lowered.find("mark") != std::string::npos || lowered.find("displaced") != std::string::npos ||
           std::regex_search(lowered, side_prefix);
}

/// The side a companion "_dir", "_sense" or "_direction" text gives.
int side_from_companion(const OrderedMap<Json>& names, const std::string& lowered)
{
    std::string stem = lowered;
    if (stem.size() >= 2 && stem.compare(stem.size() - 2, 2, "_m") == 0) {
        stem.resize(stem.size() - 2);
    }
    for (const char* suffix : {"_dir", "_sense", "_direction"}) {
        const Json* text = names.find(stem + suffix);
        if (text) {
            given::note_read(stem + suffix);
        }
        if (text && text->is_string()) {
            return side_from_words(plain_words(text->get<std::string>()));
        }
    }
    return 0;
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
    static const std::regex leading(R"(^(?:draught_)?marks?_(?:offset_|displaced_)?)");
    MarkPositions out;
    OrderedMap<Json> names = candidate_names(given);
    for (const auto& [name, value] : names) {
        std::string lowered = docking::lower(name);
        if (!given::is_number(value) || !counts_as_mark_name(lowered)) {
            continue;
        }
        std::string rest = std::regex_replace(lowered, leading, "", std::regex_constants::format_first_only);
        std::vector<std::string> parts = plain_words(rest);
        if (parts.empty()) {
            continue;
        }
        std::optional<Mark> mark = mark_id(parts.front());
        if (!mark) {
            continue;
        }
        parts.erase(parts.begin());
        given::note_read(name);
        int side = side_from_words(parts);
        if (side == 0) {
            side = side_from_companion(names, lowered);
        }
        place_mark(out, *mark, value.get<double>(), side, notes);
    }
    return out;
}

} // namespace stability::problems::survey
