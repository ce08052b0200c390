// A JSON text that writes a member twice in one mapping is refused with the
// member and where it stands, never read as the last of them.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace stability;

namespace {

struct RepeatCase {
    const char* text;
    const char* repeated;  // the sentence's path, or nullptr when every member is written once
};

TEST(RepeatedMember, NamesTheMemberAndItsPath)
{
    const RepeatCase cases[] = {
        {R"({"kg_m": 7.0, "kg_m": 8.0})", "kg_m"},
        // Counted from 1 in lists, as the screens name a figure of an item.
        {R"({"weights": [{"weight_t": 1}, {"weight_t": 2, "kg_m": 1, "kg_m": 2}]})", "weights[2].kg_m"},
        // A keyed table: two ordinates at 10 degrees.
        {R"({"kn_m": {"10": 1.2, "20": 2.1, "10": 1.3}})", "kn_m.10"},
        // Written differently, read as one name.
        {R"({"kg_m": 7.0, "k\u0067_m": 8.0})", "kg_m"},
        {R"([[1, 2], [{"a": {"b": 1, "b": 2}}]])", "[2][1].a.b"},
        // The same name in two mappings, or at two levels, is no repeat.
        {R"([{"kg_m": 1}, {"kg_m": 2}])", nullptr},
        {R"({"tank": {"tank": {"length_m": 10}}, "length_m": 10})", nullptr},
        // A text that holds the name is no member.
        {R"({"note": "kg_m", "kg_m": 7.0})", nullptr},
    };
    for (const RepeatCase& c : cases) {
        const std::optional<std::string> found = repeated_member(c.text);
        if (c.repeated == nullptr) {
            EXPECT_FALSE(found) << c.text << ": " << found.value_or("");
            EXPECT_NO_THROW(parse_json_text(c.text)) << c.text;
            continue;
        }
        ASSERT_TRUE(found) << c.text;
        const std::string path = c.repeated;
        const std::string member = path.substr(
            path.find_last_of(".]") == std::string::npos ? 0 : path.find_last_of(".]") + 1);
        EXPECT_EQ(*found, "the member " + member + " is written twice in one mapping, at " + path) << c.text;
        try {
            parse_json_text(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const ValueError& error) {
            EXPECT_NE(std::string(error.what()).find(*found), std::string::npos) << error.what();
        }
    }
}

TEST(ParseJsonText, RefusesTextsThatAreNotJsonOrNestTooDeeply)
{
    EXPECT_THROW(parse_json_text("{\"kg_m\": 7.0,}"), ValueError);
    EXPECT_THROW(parse_json_text(std::string(65, '[') + std::string(65, ']')), ValueError);
    EXPECT_EQ(parse_json_text(R"({"b": 1, "a": 2})").begin().key(), "b") << "members keep their order";
}

TEST(ReadJsonFile, GivesTheReasonItRefusesAFile)
{
    testsupport::TempDir dir;
    std::string reason;
    EXPECT_FALSE(
        read_json_file(dir.write("practice.json", R"({"problems": [{"given": {"kg_m": 7, "kg_m": 8}}]})"), &reason));
    EXPECT_EQ(reason, "practice.json: the member kg_m is written twice in one mapping, at problems[1].given.kg_m; "
                      "a mapping names each member once");
    reason.clear();
    EXPECT_FALSE(read_json_file(dir.write("marked.json", "\xEF\xBB\xBF{}"), &reason));
    EXPECT_EQ(reason, "marked.json: the file begins with a byte-order mark");
    reason.clear();
    EXPECT_FALSE(read_json_file(dir.path() / "missing.json", &reason));
    EXPECT_NE(reason.find("missing.json"), std::string::npos) << reason;
    EXPECT_TRUE(read_json_file(dir.write("fine.json", R"({"a": {"kg_m": 1}, "b": {"kg_m": 2}})"), &reason));
}

}  // namespace
