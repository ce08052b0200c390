// warm_solve: works each worked example of the data folder twice, the second
// time through measured_solve(), so that an instruction count of the warm
// solve alone can be taken with callgrind:
//
//   valgrind --tool=callgrind --toggle-collect=measured_solve build/tools/warm_solve/warm_solve P-TRIM-LCB
//
// With no problem ids it works every worked example. tools/warm_solve/counts.sh
// runs it once per example and prints the counts.

#include "stability/registry.h"
#include "stability/tables/store.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" __attribute__((noinline)) void measured_solve(const char* problem, const stability::Json* given,
                                                         stability::Json* out)
{
    *out = stability::solve(problem, *given);
}

int main(int argc, char** argv)
{
    std::filesystem::path data = std::filesystem::path(CORVALEN_SOURCE_DIR) / "data";
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else {
            wanted.push_back(arg);
        }
    }
    try {
        stability::set_data_dir(data);
        std::string reason;
        const std::optional<stability::Json> read = stability::read_json_file(data / "examples.json", &reason);
        if (!read) {
            throw std::runtime_error(reason);
        }
        const stability::Json examples = read->at("examples");
        if (wanted.empty()) {
            for (const auto& [problem, example] : examples.items()) {
                wanted.push_back(problem);
            }
        }
        for (const auto& problem : wanted) {
            const stability::Json& given = examples.at(problem).at("given");
            stability::Json cold = stability::solve(problem, given);  // parses the tables
            stability::Json warm;
            measured_solve(problem.c_str(), &given, &warm);
            if (warm != cold) {
                std::fprintf(stderr, "%s: the warm solve differs from the first\n", problem.c_str());
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "warm_solve: %s\n", error.what());
        return 1;
    }
    return 0;
}
