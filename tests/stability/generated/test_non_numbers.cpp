// Generated over every catalogue question and worked example: a word written
// where a member of a keyed table, a list of figures or an item's figure
// stands is refused naming its place; and a member written twice in one
// mapping of the question's text is refused by the parser naming it.

#include "support/stored_questions.h"

#include "stability/errors.h"
#include "stability/json.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stability;

namespace {

// A figure below the question's own level: where it stands for the
// screens' sentences ("weights[2].kg_m"), and its pointer.
struct Place {
    std::string where;
    Json::json_pointer pointer;
    std::string name;  // the member's own name, or its table's
};

void places(const Json& node, const std::string& where, const Json::json_pointer& at, const std::string& name,
            bool nested, std::vector<Place>& out)
{
    if (node.is_number() && nested && !name.empty()) {
        out.push_back({where, at, name});
    } else if (node.is_object()) {
        for (const auto& [key, member] : node.items()) {
            const bool keyed = !name.empty() && key.find_first_not_of("0123456789.") == std::string::npos;
            places(member, where.empty() ? key : where + "." + key, at / key, keyed ? name : key,
                   keyed || !where.empty(), out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            places(node[i], where + "[" + std::to_string(i + 1) + "]", at / i, node[i].is_object() ? "" : name, true,
                   out);
        }
    }
}

class NonNumbers : public ::testing::TestWithParam<std::string> {};

TEST_P(NonNumbers, AWordForAFigureBelowTheQuestionsLevelIsRefusedNamingIt)
{
    int checked = 0;
    for (const testsupport::StoredQuestion& question : testsupport::stored_questions()) {
        if (question.problem != GetParam()) {
            continue;
        }
        std::vector<Place> found;
        places(question.given, "", Json::json_pointer(), "", false, found);
        for (const Place& place : found) {
            // A word, nothing, and a flag where the figure stood.
            for (const Json& stated : {Json("abc"), Json(nullptr), Json(true)}) {
                Json given = question.given;
                given[place.pointer] = stated;
                ++checked;
                const std::string said = place.where + " = " + stated.dump();
                try {
                    solve(question.problem, given);
                    ADD_FAILURE() << question.id << ": " << said << " was worked";
                } catch (const ValueError& error) {
                    EXPECT_EQ(std::string(error.what()).rfind(said, 0), 0u) << question.id << ": " << error.what();
                }
            }
        }
    }
    RecordProperty("checked", checked);
}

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
    for (const testsupport::StoredQuestion& question : testsupport::stored_questions()) {
        if (question.problem != GetParam()) {
            continue;
        }
        std::vector<std::pair<std::string, Json::json_pointer>> members;
        repeats(question.given, "", Json::json_pointer(), members);
        for (const auto& [where, pointer] : members) {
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
                parse_json_text(text);
                ADD_FAILURE() << question.id << ": " << where << " written twice was read";
            } catch (const ValueError& error) {
                EXPECT_EQ(std::string(error.what()), "the member " + name + " is written twice in one mapping, at " +
                                                         where + "; a mapping names each member once")
                    << question.id;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, NonNumbers, ::testing::ValuesIn(testsupport::stored_problem_types()),
                         testsupport::type_test_name);

}  // namespace
