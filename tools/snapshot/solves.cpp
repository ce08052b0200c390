// solves OUT_FILE: every worked example and every catalogue question of the
// data folder solved by the engine alone, written as snapshot's solves.json
// is (id, problem and the whole results mapping, or the refusal's message),
// so that a change to the engine can be compared without building the
// interface. Not shipped and not run by ctest.
#include "tools/snapshot/solved.h"

#include "stability/tables/store.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

using snapshot::read_json;
using snapshot::solved;
using stability::Json;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: solves OUT_FILE\n");
        return 2;
    }
    try {
        const std::filesystem::path data = std::filesystem::path(CORVALEN_SOURCE_DIR) / "data";
        stability::set_data_dir(data);
        Json solves = Json::array();
        const Json examples = read_json(data / "examples.json").at("examples");
        const Json catalogue = read_json(data / "practice.json");
        for (const auto& [problem, example] : examples.items()) {
            solves.push_back(solved("example " + problem, problem, example.at("given")));
        }
        for (const Json& entry : catalogue.at("problems")) {
            solves.push_back(solved(entry.at("id").get<std::string>(), entry.at("problem").get<std::string>(),
                                    entry.value("given", Json::object())));
        }
        std::ofstream out(argv[1], std::ios::binary);
        out << solves.dump(1) << "\n";
        std::printf("solves: %zu solves written to %s\n", solves.size(), argv[1]);
        return out ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "solves: %s\n", error.what());
        return 1;
    }
}
