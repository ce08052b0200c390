#pragma once
// What the snapshot programs share: a data folder's JSON file read whole, and
// the solve of one question as a record (a refusal recorded as its message).

#include "stability/json.h"
#include "stability/registry.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace snapshot {

inline stability::Json read_json(const std::filesystem::path& path)
{
    std::string reason;
    std::optional<stability::Json> document = stability::read_json_file(path, &reason);
    if (!document) {
        throw std::runtime_error(reason);
    }
    return std::move(*document);
}

inline stability::Json solved(const std::string& id, const std::string& problem, const stability::Json& given)
{
    stability::Json record = {{"id", id}, {"problem", problem}};
    try {
        record["result"] = stability::solve(problem, given);
    } catch (const std::exception& error) {
        record["error"] = error.what();
    }
    return record;
}

}  // namespace snapshot
