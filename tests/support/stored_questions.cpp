/*
 * Gathers the questions stored in two JSON files into one list, built on first use and shared by
 * later calls. The list of problem types is drawn from it, and each type can then be turned into a
 * name gtest accepts.
 */
#include "support/stored_questions.h"

#include "support/support.h"

#include <fstream>
#include <set>

namespace testsupport {

const std::vector<StoredQuestion>& stored_questions()
{
    // Built once, on the first call; later calls return the same vector without reading the files
    // again.
    static const std::vector<StoredQuestion> all = [] {
        std::vector<StoredQuestion> out;
        const auto data = source_data_dir();
        std::ifstream examples_in(data / "examples.json", std::ios::binary);
        const stability::Json examples = stability::Json::parse(examples_in).at("examples");
        for (const auto& [problem, example] : examples.items()) {
            out.push_back({"example " + problem, problem, example.at("given")});
        }
        std::ifstream catalogue_in(data / "practice.json", std::ios::binary);
        const stability::Json catalogue = stability::Json::parse(catalogue_in);
        for (const stability::Json& entry : catalogue.at("problems")) {
            // An entry may lack "given" and then gets an empty object; "id" and "problem" are
            // required.
            out.push_back({entry.at("id").get<std::string>(), entry.at("problem").get<std::string>(),
                           entry.value("given", stability::Json::object())});
        }
        return out;
    }();
    return all;
}

std::vector<std::string> stored_problem_types()
{
    std::set<std::string> types;
    for (const StoredQuestion& question : stored_questions()) {
        types.insert(question.problem);
    }
    return {types.begin(), types.end()};
}

std::string type_test_name(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name;
    for (char c : info.param) {
        // gtest allows only letters, digits and underscores in a parameter name.
        name += (c == '-') ? '_' : c;
    }
    return name;
}

}  // namespace testsupport
