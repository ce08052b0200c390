// The content registry: titles and families, derived content and the worked
// examples read from examples.json.
#include "app/content/problem_types.h"
#include "app/content/registry.h"
#include "stability/registry.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace app;
using stability::Json;

std::string s(const QString& text) { return text.toStdString(); }

TEST(ContentRegistry, FamiliesHoldEachRegisteredIdOnce)
{
    std::vector<std::size_t> sizes;
    std::set<std::string> ids;
    for (const Family& family : FAMILIES()) {
        sizes.push_back(family.problem_ids.size());
        for (const char* id : family.problem_ids) {
            EXPECT_TRUE(ids.insert(id).second) << id;
            EXPECT_EQ(s(family_of(id)), family.name);
            EXPECT_NE(s(title_for(id)), id);
        }
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 10, 12, 5, 6, 3}));
    EXPECT_EQ(TITLES().size(), stability::IMPLEMENTED().size());
    EXPECT_EQ(s(title_for("P-SIMPSON")), "Simpson's rules");
    EXPECT_EQ(s(title_for("P-NEW")), "P-NEW");
    EXPECT_EQ(s(family_of("P-NEW")), "Other");
}

TEST(ContentRegistry, DerivedContentFollowsTheEngineStages)
{
    const Json stages = Json::parse(R"([
        {"stage": 1, "key": "read", "title": "Read it", "formula": "A = B", "notes": ["first note"]},
        {"stage": 3, "key": "new_draught", "title": "", "formula": "", "notes": []},
        {"stage": 12, "key": "clearance", "title": "Clearance", "formula": "C = D - E"}
    ])");
    const TeachingContent content = content_for("P-LIST-FSM", stages);
    EXPECT_EQ(s(content.PROBLEM.id), "P-LIST-FSM");
    EXPECT_EQ(s(content.PROBLEM.title), "Angle of list with free surface");
    EXPECT_EQ(s(content.PROBLEM.blurb), DERIVED_BLURB);
    ASSERT_EQ(content.STAGES.size(), 3u);
    EXPECT_EQ(content.STAGES[1].stage, 3);
    EXPECT_EQ(s(content.STAGES[1].title), "new draught");
    EXPECT_FALSE(content.STAGES[1].formula);
    EXPECT_EQ(s(*content.STAGES[1].skipped), "Not needed for this question.");
    EXPECT_EQ(s(*content.STAGES[0].skipped), "first note");
    EXPECT_EQ(s(*content.STAGES[2].formula), "C = D - E");
    EXPECT_EQ(content.STAGES[2].stage, 12);
    EXPECT_FALSE(content.STAGES[0].why);
    EXPECT_TRUE(content.STAGES[0].purpose.isEmpty());
}

TEST(ContentRegistry, WrittenContentIgnoresTheStages)
{
    ASSERT_TRUE(is_written("P-TRIM-LCB"));
    EXPECT_FALSE(is_written("P-DOCK"));
    const TeachingContent written = content_for("P-TRIM-LCB", Json::array());
    EXPECT_EQ(written.STAGES.size(), 10u);
    EXPECT_EQ(s(written.PROBLEM.title), "Final draughts, LCB and LCG");
}

class Examples : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    void use(const std::string& text)
    {
        dir.write("examples.json", text);
        detail::reset_examples(QString::fromStdString(dir.path().string()));
    }
    void TearDown() override { detail::reset_examples(); }
};

TEST_F(Examples, WithoutAFileOnlyTheBuiltInExampleExists)
{
    detail::reset_examples(QString::fromStdString(dir.path().string()));
    const Json* given = example_for("P-TRIM-LCB");
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->dump(),
              R"({"lbp_m":137.5,"water_rd":1.025,"initial_displacement_t":21189.0,"lcg_initial_foap_m":68.4,)"
              R"("weights":[{"name":"cargo","w_t":800.0,"lcg_foap_m":50.0},)"
              R"({"name":"ballast","w_t":-200.0,"lcg_foap_m":80.0}]})");
    const auto source = example_source("P-TRIM-LCB");
    ASSERT_TRUE(source);
    EXPECT_EQ(s(source->first), "built in");
    EXPECT_EQ(s(source->second), "");
    EXPECT_EQ(example_for("P-DOCK"), nullptr);
    EXPECT_FALSE(example_source("P-DOCK"));
}

TEST_F(Examples, FileEntriesWinAndAreReadOnce)
{
    use(R"({"examples": {
        "P-TRIM-LCB": {"case_id": "T-07", "source": "paper 3", "given": {"lbp_m": 120.0}},
        "P-DOCK": {"case_id": "D-01", "given": {"z_m": 1, "a_m": 2}}
    }})");
    EXPECT_EQ(example_for("P-TRIM-LCB")->dump(), R"({"lbp_m":120.0})");
    EXPECT_EQ(s(example_source("P-TRIM-LCB")->second), "paper 3");
    EXPECT_EQ(s(example_source("P-DOCK")->first), "D-01");
    EXPECT_EQ(s(example_source("P-DOCK")->second), "");
    // The given keeps the order the file wrote it in.
    EXPECT_EQ(example_for("P-DOCK")->begin().key(), "z_m");

    dir.write("examples.json", R"({"examples": {}})");
    EXPECT_NE(example_for("P-DOCK"), nullptr);
    EXPECT_EQ(s(example_source("P-TRIM-LCB")->first), "T-07");
}

TEST_F(Examples, MalformedFilesAndEntriesFallBackQuietly)
{
    const char* documents[] = {"not json at all", "[1, 2, 3]", R"({"examples": [1, 2]})", R"({"other": {}})", ""};
    for (const char* text : documents) {
        use(text);
        EXPECT_EQ(s(example_source("P-TRIM-LCB")->first), "built in") << text;
        EXPECT_EQ(example_for("P-DOCK"), nullptr) << text;
    }
    use(R"({"examples": {
        "P-DOCK": {"case_id": "D-01"},
        "P-SURVEY": "not an entry",
        "P-LOLL": {"case_id": "L-01", "given": [1]},
        "P-FSE": {"case_id": "F-01", "given": {"w_t": 5}}
    }})");
    EXPECT_EQ(example_for("P-DOCK"), nullptr);
    EXPECT_EQ(example_for("P-SURVEY"), nullptr);
    EXPECT_EQ(example_for("P-LOLL"), nullptr);
    ASSERT_NE(example_for("P-FSE"), nullptr);
    EXPECT_NE(example_for("P-TRIM-LCB"), nullptr);
}

}  // namespace

namespace {

/// The worked example's `given` with one needed key taken out: a top-level
/// key, or "list.member" taken out of each item of a list (or of a mapping).
stability::Json without(const stability::Json& given, const std::string& key)
{
    stability::Json out = given;
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos) {
        out.erase(key);
        return out;
    }
    stability::Json& holder = out[key.substr(0, dot)];
    const std::string member = key.substr(dot + 1);
    if (holder.is_array()) {
        for (stability::Json& item : holder) {
            item.erase(member);
        }
    } else if (holder.is_object()) {
        holder.erase(member);
    }
    return out;
}

/// The needed keys whose solver still works on without them, each on a
/// programme of its own that answers less than the question asks. A question
/// read off a paper is not offered as the type while the form cannot fill
/// them; each entry goes once its solver refuses (the test says so).
struct WorksWithout {
    const char* type;
    std::vector<const char*> keys;
};
const std::vector<WorksWithout>& works_without()
{
    static const std::vector<WorksWithout> table = {
        {"P-BILGE-MID", {"length_m"}},
        {"P-BILGE-END", {"length_m"}},
        {"P-BILGE-SIDE", {"length_m", "breadth_m"}},
        {"P-BILGE-FLAT", {"length_m"}},
        {"P-PERMEABILITY", {"length_m"}},
        {"P-DOCK", {"kg_m"}},
        {"P-GZ-STAGES", {"gm_m"}},
    };
    return table;
}

bool in_works_without(const std::string& type, const std::string& key)
{
    for (const WorksWithout& row : works_without()) {
        if (type == row.type) {
            return std::any_of(row.keys.begin(), row.keys.end(), [&](const char* k) { return key == k; });
        }
    }
    return false;
}

}  // namespace

TEST(ContentRegistry, EachNeededKeyIsWhatTheWorkedExamplesRoutesDeclare)
{
    // The engine's units declare beside each route what it cannot be worked
    // without; a type whose worked example takes routes that declare them
    // lists exactly those, as the example states them.
    int compared = 0;
    for (const app::ProblemType& type : app::PROBLEM_TYPES()) {
        const stability::Json* example = app::example_for(QString::fromLatin1(type.id));
        ASSERT_NE(example, nullptr) << type.id;
        const std::vector<std::string> declared = stability::needs(type.id, *example);
        if (declared.empty()) {
            continue;
        }
        const std::set<std::string> engine(declared.begin(), declared.end());
        const std::set<std::string> listed(type.needs.begin(), type.needs.end());
        EXPECT_EQ(listed, engine) << type.id;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

TEST(ContentRegistry, EachNeededKeyIsOneItsSolverRefusesToWorkWithout)
{
    // So that a type's needs cannot drift from its solver: the worked example
    // solves whole, and with any needed key taken out it is refused, unless
    // the key stands in the table of those the solver still works on
    // without, where it must still work (else the entry is out of date).
    int checked = 0;
    for (const app::ProblemType& type : app::PROBLEM_TYPES()) {
        const stability::Json* example = app::example_for(QString::fromLatin1(type.id));
        ASSERT_NE(example, nullptr) << type.id;
        EXPECT_FALSE(type.needs.empty()) << type.id;
        const stability::Json& given = *example;
        ASSERT_NO_THROW(stability::solve(type.id, given)) << type.id;
        for (const char* key : type.needs) {
            const std::string name(key);
            const std::string top = name.substr(0, name.find('.'));
            ASSERT_TRUE(given.contains(top)) << type.id << " " << key;
            if (in_works_without(type.id, name)) {
                EXPECT_NO_THROW(stability::solve(type.id, without(given, name)))
                    << type.id << " now refuses without " << key << ": take it out of the table";
            } else {
                EXPECT_ANY_THROW(stability::solve(type.id, without(given, name))) << type.id << " without " << key;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    // Every entry of the table is a needed key of its type.
    for (const WorksWithout& row : works_without()) {
        const app::ProblemType* type = app::problem_type(row.type);
        ASSERT_NE(type, nullptr) << row.type;
        for (const char* key : row.keys) {
            EXPECT_TRUE(std::any_of(type->needs.begin(), type->needs.end(),
                                    [&](const char* need) { return std::string(need) == key; }))
                << row.type << " " << key;
        }
    }
}
