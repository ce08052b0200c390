// make_catalogue: writes data/practice.json and data/examples.json from the
// hand-written question sources in tools/catalogue/questions/*.json, with
// every answer worked by the engine itself against the data folder's tables.
//
//   make_catalogue [--questions DIR] [--data DIR] [--check]
//
// --questions  the folder of question sources (default tools/catalogue/questions)
// --data       the data folder whose tables the engine reads and into which
//              the two files are written (default data)
// --check      writes nothing; exits 1 when either file differs from what
//              would be written
//
// Every question must solve: a question whose problem has no solver, or that
// the engine refuses, stops the run with its id and the engine's message, and
// nothing is written. The format of a source file is in README.md.

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using stability::Json;

namespace {

// Turns question sources into two JSON documents by solving each question, and stops at the first
// exception in that work, before either file is touched. run points the engine at the data folder,
// then add_source takes the sources in sorted order, gathering entries in one Catalogue and the
// ids seen so far in a shared set. Each question passes through catalogue_entry, which solves it,
// and answers_for, which picks the figures to keep. Both texts are complete before settle writes
// or compares them. Failures travel as exceptions to main, which reports them and returns 1.
constexpr const char* GENERATED =
    "Written by tools/catalogue/make_catalogue from tools/catalogue/questions/*.json, answers worked by the engine. "
    "Edit the question sources, not this file.";

struct Options {
    fs::path questions = fs::path(CORVALEN_SOURCE_DIR) / "tools" / "catalogue" / "questions";
    fs::path data = fs::path(CORVALEN_SOURCE_DIR) / "data";
    bool check = false;
};

// Carries the tool's own messages. The handlers below catch std::exception, so a Failure and an
// exception from the engine or the JSON library leave by the same route.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An option given twice keeps its last value. Anything unrecognised, a bare path included, throws
// instead of being ignored.
Options parse_options(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference, so taking the folder also moves the loop past it. With "--data"
        // as the last argument, i + 1 equals argc and the Failure names the option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw Failure(arg + " needs a folder");
            }
            return argv[++i];
        };
        if (arg == "--questions") {
            options.questions = value();
        } else if (arg == "--data") {
            options.data = value();
        } else if (arg == "--check") {
            options.check = true;
        } else {
            throw Failure("unknown option " + arg + "; usage: make_catalogue [--questions DIR] [--data DIR] [--check]");
        }
    }
    return options;
}

Json read_json(const fs::path& path)
{
    std::string reason;
    std::optional<Json> document = stability::read_json_file(path, &reason);
    if (!document) {
        throw Failure(path.parent_path().string() + "/" + reason);
    }
    // The move takes the tree out of the optional; returning *document plainly would copy it.
    return std::move(*document);
}

std::vector<fs::path> source_files(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // directory_iterator gives no fixed order. Sorting fixes the order of the questions in the
    // output, without which --check could report a difference when no source had changed.
    std::sort(files.begin(), files.end());
    // An empty folder is an error, so a mistyped --questions cannot replace the catalogue with an
    // empty one.
    if (files.empty()) {
        throw Failure("no question sources in " + folder.string());
    }
    return files;
}

/// One answer item: the engine's figure under `key`, rounded half away from
/// zero to `decimals` (3 by default), or the engine's text as it stands.
Json answer_item(const Json& wanted, const Json& results)
{
    const std::string key = wanted.at("key").get<std::string>();
    const Json& value = results.at(key);
    Json item = Json::object();
    item["label"] = wanted.value("label", key);
    item["key"] = key;
    if (value.is_number()) {
        // With decimals 2, a figure of 7.104 is stored as 7.1 with the 2 beside it, since the JSON
        // number alone cannot show that 7.10 was meant.
        const int decimals = wanted.value("decimals", 3);
        item["value"] = stability::round_half_up(value.get<double>(), decimals);
        item["decimals"] = decimals;
    } else {
        // Whatever is not a number is copied unchanged and gets no decimals member.
        item["value"] = value;
    }
    if (wanted.contains("unit")) {
        item["unit"] = wanted["unit"];
    }
    return item;
}

/// The answers of one question: its own `answers` list when it has one (every
/// key must be in the results), else the file's `answers` (those present).
Json answers_for(const Json& question, const Json& defaults, const Json& results)
{
    Json answer = Json::array();
    const bool own = question.contains("answers");
    // The const subscript needs the key to exist, which own guarantees.
    for (const Json& wanted : own ? question["answers"] : defaults) {
        const std::string key = wanted.at("key").get<std::string>();
        // Suppose the list names a, b and c and the results hold a and c. As the file's defaults
        // it yields two items; as the question's own list it throws on b.
        if (!results.contains(key)) {
            if (own) {
                throw Failure("the engine gave no " + key);
            }
            continue;
        }
        answer.push_back(answer_item(wanted, results));
    }
    // A question with an empty answers list of its own also ends here, because it counts as own
    // and does not fall back to the defaults.
    if (answer.empty()) {
        throw Failure("no answer: none of the answer keys is in the results");
    }
    return answer;
}

// id, problem and given are required, and at throws without them. ship, question and source fall
// back to empty values, so each entry has the same members.
Json catalogue_entry(const Json& question, const Json& defaults)
{
    const std::string id = question.at("id").get<std::string>();
    const std::string problem = question.at("problem").get<std::string>();
    const Json& given = question.at("given");
    if (!stability::IMPLEMENTED().count(problem)) {
        throw Failure("no solver is registered for " + problem);
    }
    // Declared outside the try so that only a failure of the solve itself gets the engine's error
    // kind in front of its message.
    Json results;
    try {
        results = stability::solve(problem, given);
    } catch (const std::exception& error) {
        throw Failure(std::string(stability::error_kind(error)) + ": " + error.what());
    }
    Json entry = Json::object();
    entry["id"] = id;
    entry["problem"] = problem;
    entry["given"] = given;
    entry["ship"] = question.value("ship", "");
    Json prose = Json::object();
    const Json& text = question.value("question", Json::object());
    // A question with only opening and asked still yields five members, three of them empty
    // arrays. A part under any other name is not copied.
    for (const char* part : {"opening", "operations", "spaces", "asked", "other_data"}) {
        prose[part] = text.value(part, Json::array());
    }
    entry["question"] = std::move(prose);
    entry["answer"] = answers_for(question, defaults, results);
    entry["source"] = question.value("source", "");
    return entry;
}

// Gathers the output of all sources. problems is an array in the order read; examples is keyed by
// problem id, so it has room for one example per problem.
struct Catalogue {
    Json problems = Json::array();
    Json examples = Json::object();
};

// The default answers apply to this source alone, while out and ids run on from file to file.
// Questions go first because the examples are looked up among the entries already added.
void add_source(Catalogue& out, const fs::path& path, std::set<std::string>& ids)
{
    const Json source = read_json(path);
    const Json defaults = source.value("answers", Json::array());
    for (const Json& question : source.at("questions")) {
        // Read outside the try, and with a default instead of at, so the handler can put the id in
        // its message and a missing one still gets the file name.
        const std::string id = question.value("id", "");
        try {
            if (id.empty()) {
                throw Failure("a question without an id");
            }
            // insert gives false in second when the id is already there. The set spans all
            // sources, so an id must be unique across the whole catalogue.
            if (!ids.insert(id).second) {
                throw Failure("the id is used twice");
            }
            out.problems.push_back(catalogue_entry(question, defaults));
        } catch (const std::exception& error) {
            throw Failure(path.filename().string() + ", question " + id + ": " + error.what());
        }
    }
    for (const Json& example : source.value("examples", Json::array())) {
        const std::string problem = example.at("problem").get<std::string>();
        const std::string case_id = example.at("case_id").get<std::string>();
        const auto found = std::find_if(out.problems.begin(), out.problems.end(),
                                        [&](const Json& entry) { return entry["id"] == case_id; });
        // The end test has to come first, since found may be dereferenced only when something was
        // found.
        if (found == out.problems.end() || (*found)["problem"] != problem) {
            throw Failure(path.filename().string() + ": example " + problem + " names " + case_id +
                          ", which is no question of that problem in this file");
        }
        if (out.examples.contains(problem)) {
            throw Failure(path.filename().string() + ": a second example for " + problem);
        }
        // given comes from the entry just found, so an example's figures are those of the solved
        // question and cannot drift from them.
        out.examples[problem] = Json{{"case_id", case_id}, {"source", example.value("source", "")},
                                     {"given", (*found)["given"]}};
    }
}

std::string document_text(const Json& document)
{
    // --check compares the whole text, so a change to the indent or the final newline puts both
    // files out of date until they are written again.
    return document.dump(1) + "\n";
}

/// Writes the file, or in check mode tells whether it would change.
bool settle(const fs::path& path, const std::string& text, bool check)
{
    if (check) {
        // Stays false when the file does not exist, so a missing file counts as out of date.
        bool same = false;
        if (fs::exists(path)) {
            // Binary here and in the write below, so no line ends are translated and the
            // comparison is byte for byte on each platform.
            std::ifstream in(path, std::ios::binary);
            std::stringstream current;
            current << in.rdbuf();
            same = current.str() == text;
        }
        std::cout << path.filename().string() << (same ? ": up to date\n" : ": out of date\n");
        return same;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw Failure("cannot write " + path.string());
    }
    std::cout << "wrote " << path.string() << "\n";
    return true;
}

int run(const Options& options)
{
    // Set before any solve, so that add_source works its answers from the folder named in the
    // options.
    stability::set_data_dir(options.data);
    stability::load_units();
    Catalogue catalogue;
    std::set<std::string> ids;
    for (const fs::path& path : source_files(options.questions)) {
        add_source(catalogue, path, ids);
    }
    Json practice = Json::object();
    practice["_generated"] = GENERATED;
    practice["problems"] = catalogue.problems;
    Json examples = Json::object();
    examples["_generated"] = GENERATED;
    examples["examples"] = catalogue.examples;

    const std::string practice_text = document_text(practice);
    const std::string examples_text = document_text(examples);
    bool same = settle(options.data / "practice.json", practice_text, options.check);
    // settle stands to the left of && so that it runs even when practice.json was out of date; the
    // other way round, examples.json would then go unreported.
    same = settle(options.data / "examples.json", examples_text, options.check) && same;
    std::cout << catalogue.problems.size() << " questions, " << catalogue.examples.size() << " worked examples\n";
    // Without --check settle returns true or throws, so the 1 here arises only from a check.
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // The options are parsed inside the try, so a bad one is reported in the same form as a
        // failed question.
        return run(parse_options(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "make_catalogue: " << error.what() << "\n";
        return 1;
    }
}
