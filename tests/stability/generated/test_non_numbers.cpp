// Generated over every catalogue question and worked example: a word,
// nothing or a flag written where a member of a keyed table, a list of
// figures or an item's figure stands is refused naming its place; and a
// member written twice in one mapping of the question's text is refused by
// the parser naming it.

#include "support/generated_checks.h"

#include "stability/errors.h"
#include "stability/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using stability::Json;
namespace generated = testsupport::generated;

namespace {

// Every number below the question's own level: a member of a keyed table or
// of a list of figures, or a figure of an item or sub-mapping. `where` is as
// the screens' sentences name it ("weights[2].kg_m", "kn_m.40").
void places(const Json& node, const std::string& where, const std::string& pattern, const Json::json_pointer& at,
            bool nested, std::vector<generated::Place>& out)
{
    if (node.is_number() && nested) {
        out.push_back({at.parent_pointer(), at.back(), false, where, pattern});
    } else if (node.is_object()) {
        for (const auto& [key, member] : node.items()) {
            const bool keyed = !where.empty() && key.find_first_not_of("0123456789.") == std::string::npos;
            const std::string here = where.empty() ? key : where + "." + key;
            places(member, here, pattern.empty() ? key : pattern + "." + key, at / key, keyed || !where.empty(), out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            places(node[i], where + "[" + std::to_string(i + 1) + "]", pattern + "[]", at / i, true, out);
        }
    }
}

std::vector<generated::Variant> words_for_numbers(const testsupport::StoredQuestion& question, const generated::Answer&)
{
    std::vector<generated::Place> found;
    places(question.given, "", "", Json::json_pointer(), false, found);
    std::vector<generated::Variant> out;
    for (const generated::Place& place : found) {
        // A word, nothing, and a flag where the figure stood.
        for (const Json& stated : {Json("abc"), Json(nullptr), Json(true)}) {
            Json given = question.given;
            given[place.holder / place.name] = stated;
            out.push_back({place, std::move(given), place.path + " = " + stated.dump()});
        }
    }
    return out;
}

std::optional<std::string> refused_naming_it(const generated::Variant& variant, const generated::Answer&,
                                             const generated::Answer& after)
{
    if (!after.refused) {
        return std::string("worked");
    }
    if (after.message.rfind(variant.what, 0) != 0) {
        return "refused in a sentence that does not begin with it: " + after.message;
    }
    return std::nullopt;
}

const generated::Check NON_NUMBERS = {"non-numbers", words_for_numbers, refused_naming_it};

class NonNumbers : public ::testing::TestWithParam<std::string> {};

TEST_P(NonNumbers, AWordForAFigureBelowTheQuestionsLevelIsRefusedNamingIt) { generated::run(GetParam(), NON_NUMBERS); }

// Every member of every mapping of the question's text, written twice.
void repeats(const Json& node, const std::string& where, const Json::json_pointer& at,
             std::vector<std::pair<std::string, Json::json_pointer>>& out)
{
    if (node.is_object()) {
        for (const auto& [key, member] : node.items()) {
            const std::string here = where.empty() ? key : where + "." + key;
            out.emplace_back(here, at / key);
            repeats(member, here, at / key, out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            repeats(node[i], where + "[" + std::to_string(i + 1) + "]", at / i, out);
        }
    }
}

TEST_P(NonNumbers, AMemberWrittenTwiceInTheQuestionsTextIsRefusedNamingIt)
{
    int members_checked = 0;
    for (const testsupport::StoredQuestion& question : testsupport::stored_questions()) {
        if (question.problem != GetParam()) {
            continue;
        }
        std::vector<std::pair<std::string, Json::json_pointer>> members;
        repeats(question.given, "", Json::json_pointer(), members);
        for (const auto& [where, pointer] : members) {
            ++members_checked;
            // The member's mapping written out with the member once more at
            // its end: the text of a question that states it twice.
            const std::string name = pointer.back();
            const Json& value = question.given.at(pointer);
            const Json& parent = question.given.at(pointer.parent_pointer());
            std::string inner = parent.dump();
            inner.pop_back();
            inner += "," + Json(name).dump() + ":" + value.dump() + "}";
            Json holder = question.given;
            holder[pointer.parent_pointer()] = "\x01";
            std::string text = holder.dump();
            const std::string mark = Json("\x01").dump();
            text.replace(text.find(mark), mark.size(), inner);
            try {
                stability::parse_json_text(text);
                ADD_FAILURE() << question.id << ": " << where << " written twice was read";
            } catch (const stability::ValueError& error) {
                EXPECT_EQ(std::string(error.what()), "the member " + name + " is written twice in one mapping, at " +
                                                         where + "; a mapping names each member once")
                    << question.id;
            }
        }
    }
    RecordProperty("members", members_checked);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, NonNumbers, generated::problem_types(), testsupport::type_test_name);

}  // namespace
