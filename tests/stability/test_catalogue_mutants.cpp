// Every catalogue question and worked example of every registered problem
// type, mutated: a figure removed, zeroed, negated, made huge or tiny, made
// text, a list or a mapping; a key renamed; a flag in a number's place; a
// side or water word changed; a list emptied or given a foreign element.
// Each mutant must either solve to figures that are all finite, or be refused
// with one of the engine's errors whose message is a sentence for the user,
// free of library internals. New problem types are covered as they register.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace stability;

namespace {

constexpr int MUTANTS_PER_QUESTION = 20;
constexpr std::uint32_t SEED = 20261215;

/// The question on the bench, so that a crash still names it.
std::string g_current;

extern "C" void report_crash(int signal_number)
{
    const char head[] = "\nCrashed while solving this mutant:\n";
    ssize_t ignored = write(STDERR_FILENO, head, sizeof head - 1);
    ignored = write(STDERR_FILENO, g_current.data(), g_current.size());
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

struct Question {
    std::string label;  // "practice TRIM-A01" or "example P-DOCK"
    std::string problem;
    Json given;
};

Json read_json(const std::string& name)
{
    std::ifstream in(testsupport::source_data_dir() / name, std::ios::binary);
    return in.good() ? Json::parse(in, nullptr, false) : Json::object();
}

std::vector<Question> registered_questions()
{
    const std::set<std::string> implemented = IMPLEMENTED();
    std::vector<Question> questions;
    const Json practice = read_json("practice.json");
    if (practice.contains("problems") && practice["problems"].is_array()) {
        for (const Json& entry : practice["problems"]) {
            const std::string problem = entry.value("problem", "");
            if (implemented.count(problem) != 0 && entry.contains("given") && entry["given"].is_object()) {
                questions.push_back({"practice " + entry.value("id", "?"), problem, entry["given"]});
            }
        }
    }
    const Json examples = read_json("examples.json");
    if (examples.contains("examples") && examples["examples"].is_object()) {
        for (const auto& [problem, example] : examples["examples"].items()) {
            if (implemented.count(problem) != 0 && example.contains("given") && example["given"].is_object()) {
                questions.push_back({"example " + problem, problem, example["given"]});
            }
        }
    }
    return questions;
}

/// FNV-1a: a seed per question that stays put as questions are added.
std::uint32_t seed_of(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash ^ SEED;
}

/// Every place in a `given`: the root's members, list elements, nested members.
void collect_paths(const Json& node, const Json::json_pointer& here, std::vector<Json::json_pointer>& out)
{
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            const Json::json_pointer child = here / key;
            out.push_back(child);
            collect_paths(value, child, out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            const Json::json_pointer child = here / i;
            out.push_back(child);
            collect_paths(node[i], child, out);
        }
    }
}

const std::array<const char*, 12> WORDS = {"port", "starboard", "centre", "fresh", "dock water", "salt water",
                                           "sw",   "",          "P",      "S",     "discharge",  "load"};

/// One mutant of `given`, and what was done to it.
std::pair<Json, std::string> mutate(const Json& given, std::mt19937& random)
{
    std::vector<Json::json_pointer> paths;
    collect_paths(given, Json::json_pointer(), paths);
    Json mutant = given;
    if (paths.empty()) {
        mutant["weights"] = Json::array({42});
        return {mutant, "a foreign list added to an empty question"};
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
        const Json::json_pointer path = paths[random() % paths.size()];
        Json& value = mutant[path];
        const Json::json_pointer parent = path.parent_pointer();
        const bool in_object = mutant[parent].is_object();
        const std::string where = path.to_string();
        switch (random() % 13) {
        case 0:
            if (in_object) {
                mutant[parent].erase(path.back());
                return {mutant, "removed " + where};
            }
            break;
        case 1:
            if (value.is_number()) {
                value = 0;
                return {mutant, "zeroed " + where};
            }
            break;
        case 2:
            if (value.is_number()) {
                value = -value.get<double>();
                return {mutant, "negated " + where};
            }
            break;
        case 3:
            if (value.is_number()) {
                value = 1e9;
                return {mutant, "made huge " + where};
            }
            break;
        case 4:
            if (value.is_number()) {
                value = 1e-12;
                return {mutant, "made tiny " + where};
            }
            break;
        case 5:
            if (value.is_number()) {
                value = value.dump() + " m";
                return {mutant, "made text " + where};
            }
            break;
        case 6:
            if (!value.is_array()) {
                value = Json::array({value});
                return {mutant, "made a list " + where};
            }
            break;
        case 7:
            if (!value.is_object()) {
                value = Json{{"value", value}};
                return {mutant, "made a mapping " + where};
            }
            break;
        case 8:
            if (in_object) {
                Json moved = value;
                mutant[parent].erase(path.back());
                mutant[parent][path.back() + "_renamed"] = moved;
                return {mutant, "renamed " + where};
            }
            break;
        case 9:
            if (value.is_number()) {
                value = (random() % 2) == 0;
                return {mutant, "a flag in place of " + where};
            }
            break;
        case 10:
            if (value.is_string()) {
                value = WORDS[random() % WORDS.size()];
                return {mutant, "word changed at " + where};
            }
            break;
        case 11:
            if (value.is_array() && !value.empty()) {
                value = Json::array();
                return {mutant, "emptied " + where};
            }
            break;
        case 12:
            if (value.is_array()) {
                static const std::array<Json, 4> foreign = {Json(42), Json("cargo"), Json(nullptr), Json::array()};
                value.push_back(foreign[random() % foreign.size()]);
                return {mutant, "a foreign element in " + where};
            }
            break;
        }
    }
    mutant.erase(mutant.begin());
    return {mutant, "removed the first figure"};
}

/// The lower-cased words of a text.
std::set<std::string> words_of(const std::string& text)
{
    std::set<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

/// What is wrong with a solved mutant's results, or empty.
std::string fault_in(const Json& node, const std::set<std::string>& allowed_words, const std::string& where)
{
    if (node.is_number_float() && !std::isfinite(node.get<double>())) {
        return where + " is not a finite number (" + std::to_string(node.get<double>()) + ")";
    }
    if (node.is_string()) {
        for (const char* word : {"nan", "inf", "infinity"}) {
            const std::set<std::string> words = words_of(node.get<std::string>());
            if (words.count(word) != 0 && allowed_words.count(word) == 0) {
                return where + " reads \"" + node.get<std::string>() + "\"";
            }
        }
    }
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            std::string fault = fault_in(value, allowed_words, where + "/" + key);
            if (!fault.empty()) {
                return fault;
            }
        }
    }
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            std::string fault = fault_in(node[i], allowed_words, where + "/" + std::to_string(i));
            if (!fault.empty()) {
                return fault;
            }
        }
    }
    return {};
}

const std::array<const char*, 6> INTERNAL_TEXTS = {"json.exception", "basic_string", "stoi", "bad_optional_access",
                                                   "vector::_M_range_check", "std::"};

/// What is wrong with a refusal's message, or empty.
std::string fault_in_message(const std::string& message)
{
    if (message.empty()) {
        return "the refusal has no message";
    }
    for (const char* internal : INTERNAL_TEXTS) {
        if (message.find(internal) != std::string::npos) {
            return std::string("the refusal shows library internals (") + internal + "): " + message;
        }
    }
    return {};
}

/// The outcome of one mutant: empty when it is sound.
std::string judge(const std::string& problem, const Json& mutant)
{
    try {
        const Json results = solve(problem, mutant);
        return fault_in(results, words_of(mutant.dump()), "results");
    } catch (const EngineError& error) {
        return fault_in_message(error.what());
    } catch (const std::exception& error) {
        return std::string("an error that is not the engine's: ") + error.what();
    } catch (...) {
        return "an exception of no known kind";
    }
}

TEST(CatalogueMutants, EveryMutantSolvesToFiniteFiguresOrIsRefusedInASentence)
{
    set_data_dir(testsupport::source_data_dir());
    const std::vector<Question> questions = registered_questions();
    ASSERT_FALSE(questions.empty()) << "no catalogue question of a registered type";
    std::signal(SIGSEGV, report_crash);
    std::signal(SIGABRT, report_crash);
    std::signal(SIGFPE, report_crash);

    int tried = 0;
    int failures = 0;
    for (const Question& question : questions) {
        std::mt19937 random(seed_of(question.label));
        for (int n = 0; n < MUTANTS_PER_QUESTION; ++n) {
            const auto [mutant, change] = mutate(question.given, random);
            g_current = question.label + " (" + question.problem + "), " + change + ": " + mutant.dump();
            const std::string fault = judge(question.problem, mutant);
            ++tried;
            if (!fault.empty() && ++failures <= 25) {
                ADD_FAILURE() << question.label << " (" << question.problem << "), " << change << ": " << fault
                              << "\n  given: " << mutant.dump();
            }
        }
    }
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGFPE, SIG_DFL);
    EXPECT_EQ(failures, 0) << failures << " of " << tried << " mutants failed (the first 25 are shown)";
    RecordProperty("mutants", tried);
}

TEST(CatalogueMutants, ImpossibleFiguresAreRefusedNamingTheFigure)
{
    // Expected refusals: a catalogue question given a figure no ship can
    // have, whatever unit works it.
    set_data_dir(testsupport::source_data_dir());
    struct Case {
        const char* id;
        const char* pointer;
        Json value;
        const char* message;  // the start of the refusal
    };
    const Case cases[] = {
        {"WALL-X01", "/box_length_m", 5, "box_length_m = 5.0 m cannot be the length of a vessel"},
        {"WALL-X01", "/box_length_m", 1e300, "box_length_m = 1e+300 m cannot be the length of a vessel"},
        {"WALL-X01", "/box_breadth_m", 75, "box_breadth_m = 75.0 m cannot be a breadth"},
        {"WALL-X01", "/box_depth_m", 0, "box_depth_m = 0.0 m cannot be a depth"},
        {"BILGE-MID-01", "/length_m", 500, "length_m = 500.0 m cannot be the length of a vessel"},
        {"WALL-G01", "/km_m", -9, "km_m = -9.0 m cannot be a KM"},
        {"WALL-G01", "/kb_m", 9.5, "kb_m = 9.5 m lies above km_m = 9.0 m"},
        {"DERRICK-A01", "/derrick_head_kg_m", 75, "derrick_head_kg_m = 75.0 m cannot be the height of a derrick"},
        {"MOMENT-A01", "/gm_m", 1e9, "gm_m = 1000000000.0 m cannot be a GM"},
        {"BILGE-FLAT-04", "/compartment/tank_top_m", 2.5,
         "the watertight flat at 2 m above the keel lies below the top of the tank it stands over"},
    };
    const std::vector<Question> questions = registered_questions();
    for (const Case& c : cases) {
        const auto found = std::find_if(questions.begin(), questions.end(),
                                        [&](const Question& q) { return q.label == std::string("practice ") + c.id; });
        ASSERT_NE(found, questions.end()) << c.id;
        Json given = found->given;
        given[Json::json_pointer(c.pointer)] = c.value;
        try {
            solve(found->problem, given);
            ADD_FAILURE() << c.id << " " << c.pointer << " = " << c.value.dump() << " was not refused";
        } catch (const EngineError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
                << c.id << " " << c.pointer << ": " << error.what();
        }
    }
}

TEST(CatalogueMutants, TheJudgeCatchesWhatItLooksFor)
{
    // The checks themselves, on planted results.
    const Json clean = {{"gm_m", 1.2}, {"_working", Json::array({{{"notes", Json::array({"side: port"})}}})}};
    EXPECT_EQ(fault_in(clean, {}, "results"), "");
    Json bad = clean;
    bad["gm_m"] = std::nan("");
    EXPECT_NE(fault_in(bad, {}, "results"), "");
    const Json worded = {{"_working", Json::array({{{"lines", Json::array({"GM = inf m"})}}})}};
    EXPECT_NE(fault_in(worded, {}, "results"), "");
    EXPECT_EQ(fault_in(worded, {"inf"}, "results"), "") << "a word the question itself holds is allowed";
    const Json inside_a_word = {{"note", "Information: infinite care"}};
    EXPECT_EQ(fault_in(inside_a_word, {}, "results"), "");
    EXPECT_NE(fault_in_message("[json.exception.type_error.302] type must be number"), "");
    EXPECT_NE(fault_in_message(""), "");
    EXPECT_EQ(fault_in_message("The displacement must be positive."), "");
}

}  // namespace
