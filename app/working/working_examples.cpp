// The worked example of a problem type solved by the engine and wrapped as
// its working: with the reason when it cannot be, or with nothing.

#include "app/working/working.h"

#include "app/content/registry.h"
#include "stability/registry.h"

#include <exception>
#include <string>

namespace app {

using stability::Json;

Working solve_example(const QString& problem_id)
{
    const std::string id = problem_id.toStdString();
    const std::string head = "the worked example of " + id + " could not be solved";
    const Json* given = nullptr;
    try {
        if (stability::IMPLEMENTED().count(id) == 0) {
            throw ExampleFailure(head + ": no solver for it is built into this copy");
        }
        given = example_for(problem_id);
    } catch (const ExampleFailure&) {
        throw;
    } catch (const std::exception& error) {
        throw ExampleFailure(head + ": " + error.what());
    }
    if (given == nullptr) {
        throw ExampleFailure(head + ": there is no worked example of it");
    }
    try {
        Json result = stability::solve(id, *given);
        return Working(problem_id, *given, std::move(result));
    } catch (const std::exception& error) {
        throw ExampleFailure(head + ": " + error.what());
    }
}

std::optional<Working> solve_default(const QString& problem_id)
{
    const std::string id = problem_id.toStdString();
    try {
        if (stability::IMPLEMENTED().count(id) == 0) {
            return std::nullopt;
        }
        const Json* given = example_for(problem_id);
        if (given == nullptr) {
            return std::nullopt;
        }
        Json result = stability::solve(id, *given);
        return Working(problem_id, *given, std::move(result));
    } catch (const std::exception&) {
        // The caller decides what a worked example that does not solve shows.
        return std::nullopt;
    }
}

}  // namespace app
