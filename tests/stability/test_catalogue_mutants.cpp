// Every catalogue question and worked example of every registered problem
// type, mutated: a figure removed, zeroed, negated, made huge or tiny, made
// text, a list or a mapping; a key renamed; a flag in a number's place; a
// side or water word changed; a list emptied or given a foreign element.
// Each mutant must either solve to figures that are all finite, or be refused
// with one of the engine's errors whose message is a sentence for the user,
// free of library internals. New problem types are covered as they register.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/given/given.h"
#include "stability/given/screens.h"
#include "stability/registry.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <condition_variable>
#include <mutex>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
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

/// How one solve ended: refused with a message, or answered; `fault` says
/// what is wrong with it (empty when it is sound).
struct Attempt {
    bool refused = false;
    std::string message;
    std::string fault;
};

/// The bound on one solve, far beyond any solve's time even under the
/// sanitizers: a solve still running past it is taken to hang.
constexpr std::chrono::seconds HANG_BOUND{60};

/// One solve, judged.
Attempt solve_once(const std::string& problem, const Json& mutant)
{
    Attempt out;
    try {
        const Json results = solve(problem, mutant);
        out.fault = fault_in(results, words_of(mutant.dump()), "results");
    } catch (const EngineError& error) {
        out.refused = true;
        out.message = error.what();
        out.fault = fault_in_message(out.message);
    } catch (const std::exception& error) {
        out.fault = std::string("an error that is not the engine's: ") + error.what();
    } catch (...) {
        out.fault = "an exception of no known kind";
    }
    return out;
}

/// The thread the solves run on, one at a time, while the test's own thread
/// waits for each: a solve that never returns fails the run naming its
/// mutant, rather than leaving it to the test's timeout to kill unnamed. A
/// hung solve cannot be stopped, so the run ends there.
class Bench {
public:
    Bench() : m_thread([this] { run(); }) {}
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;
    ~Bench()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    Attempt attempt(const std::string& problem, const Json& mutant)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_problem = &problem;
        m_mutant = &mutant;
        m_done = false;
        m_waiting = true;
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, HANG_BOUND, [this] { return m_done; })) {
            std::cerr << "\nA solve did not return within " << HANG_BOUND.count() << " s: " << g_current << std::endl;
            std::_Exit(EXIT_FAILURE);
        }
        return std::move(m_result);
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_waiting || m_stop; });
            if (m_stop) {
                return;
            }
            m_waiting = false;
            lock.unlock();
            Attempt result = solve_once(*m_problem, *m_mutant);
            lock.lock();
            m_result = std::move(result);
            m_done = true;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::string* m_problem = nullptr;
    const Json* m_mutant = nullptr;
    bool m_waiting = false;
    bool m_done = false;
    bool m_stop = false;
    Attempt m_result;
    std::thread m_thread;  // last: it starts once the rest is in place
};

Attempt attempt(const std::string& problem, const Json& mutant)
{
    static Bench bench;
    return bench.attempt(problem, mutant);
}

/// The outcome of one mutant: empty when it is sound.
std::string judge(const std::string& problem, const Json& mutant)
{
    return attempt(problem, mutant).fault;
}

/// The LBP the rules measure positions along the ship from.
std::optional<double> lbp_of(const Json& given)
{
    const auto stated = given::stated_lbp(given);
    return stated ? stated : book_lbp(given);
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

TEST(CatalogueMutants, EveryFigureOfEveryQuestionHasARangeThatHoldsIt)
{
    // Each figure a problem type reads, in each of its places, has a range
    // in the shared rules, and no catalogue question or worked example falls
    // outside one: each solves.
    set_data_dir(testsupport::source_data_dir());
    std::map<std::string, std::string> unranged;  // name (and place) -> the first question holding it
    for (const Question& question : registered_questions()) {
        const auto lbp = lbp_of(question.given);
        for (const given::Figure& figure : given::figures_of(question.given)) {
            const auto range = given::range_of(figure.name, figure.top, lbp, figure_sections(question.problem));
            if (!range) {
                unranged.emplace(figure.name + (figure.top ? "" : " (in an item)"),
                                 question.label + " " + figure.where);
            } else if (!range->contains(figure.value)) {
                ADD_FAILURE() << question.label << " " << figure.where << " = " << figure.value
                              << " lies outside its range";
            }
        }
        g_current = question.label + " (" + question.problem + ")";
        const Attempt solved = attempt(question.problem, question.given);
        EXPECT_FALSE(solved.refused) << question.label << " is refused: " << solved.message;
        EXPECT_EQ(solved.fault, "") << question.label;
    }
    std::string names;
    for (const auto& [name, where] : unranged) {
        names += "\n  " + name + ", as in " + where;
    }
    EXPECT_TRUE(unranged.empty()) << "figures with no range in the shared rules:" << names;
}

TEST(CatalogueMutants, EveryFigureOutOfItsRangeIsRefusedNamingIt)
{
    // Every figure of every catalogue question and worked example made 0,
    // its negative, 1e308, -1e9 and a text: each mutant is refused naming the
    // figure unless its range holds the value, and no answer holds inf or nan.
    set_data_dir(testsupport::source_data_dir());
    struct Kind {
        const char* name;
        Json (*value)(double original);
    };
    const Kind kinds[] = {
        {"zero", [](double) { return Json(0.0); }},
        {"negative", [](double v) { return Json(-v); }},
        {"1e308", [](double) { return Json(1e308); }},
        {"-1e9", [](double) { return Json(-1e9); }},
        {"a text", [](double v) { return Json(given::text_of(Json(v)) + " m"); }},
    };
    std::map<std::string, std::pair<int, int>> counts;  // kind -> refused, answered
    int failures = 0;
    for (const Question& question : registered_questions()) {
        const auto lbp = lbp_of(question.given);
        for (const given::Figure& figure : given::figures_of(question.given)) {
            const auto range = given::range_of(figure.name, figure.top, lbp, figure_sections(question.problem));
            for (const Kind& kind : kinds) {
                Json mutant = question.given;
                mutant[figure.pointer] = kind.value(figure.value);
                g_current = question.label + " (" + question.problem + "), " + figure.where + " made " + kind.name +
                            ": " + mutant.dump();
                const Attempt outcome = attempt(question.problem, mutant);
                auto& [refused, answered] = counts[kind.name];
                ++(outcome.refused ? refused : answered);
                std::string fault = outcome.fault;
                const Json& value = mutant[figure.pointer];
                const bool outside = value.is_number() && range && !range->contains(value.get<double>());
                if (fault.empty() && outside && !outcome.refused) {
                    fault = "answered, though " + figure.name + " lies outside its range";
                } else if (fault.empty() && outside && outcome.message.find(figure.where) == std::string::npos) {
                    fault = "refused without naming " + figure.where + ": " + outcome.message;
                }
                if (!fault.empty() && ++failures <= 25) {
                    ADD_FAILURE() << g_current << "\n  " << fault;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0) << "the first 25 are shown";
    std::string note = "mutants refused / answered:";
    for (const auto& [kind, count] : counts) {
        note += " " + kind + " " + std::to_string(count.first) + " / " + std::to_string(count.second) + ";";
        RecordProperty(kind + " refused", count.first);
        RecordProperty(kind + " answered", count.second);
    }
    std::cout << note << std::endl;
}

TEST(CatalogueMutants, ImpossibleFiguresAreRefusedNamingTheFigure)
{
    // Expected refusals: a catalogue question (or a type's worked example)
    // given a figure no ship can have, whatever unit works it.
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
        {"BILGE-MID-01", "/length_m", 500, "length_m = 500.0 m cannot be a ship's length between perpendiculars"},
        {"WALL-G01", "/km_m", -9, "km_m = -9.0 m cannot be a KM"},
        {"WALL-G01", "/kb_m", 9.5, "kb_m = 9.5 m lies above km_m = 9.0 m"},
        {"DERRICK-A01", "/derrick_head_kg_m", 120,
         "derrick_head_kg_m = 120.0 m cannot be the height of a derrick or crane head: it must be at most 100 m"},
        {"MOMENT-A01", "/gm_m", 1e9, "gm_m = 1000000000.0 m cannot be a GM"},
        {"BILGE-FLAT-04", "/compartment/tank_top_m", 2.5,
         "the watertight flat at 2 m above the keel lies below the top of the tank it stands over"},
        // A ship no bigger than a million tonnes, whatever unit works her.
        {"FSE-G01", "/displacement_t", 1e308,
         "displacement_t = 1e+308 t cannot be a displacement: it must be above zero and at most 1,000,000 t"},
        {"GHM-A11", "/displacement_t", 1e308, "displacement_t = 1e+308 t cannot be a displacement"},
        {"GHM-A11", "/displacement_t", 5e9, "displacement_t = 5000000000.0 t cannot be a displacement"},
        {"GKN-Q01", "/displacement_t", 2e10, "displacement_t = 2e+10 t cannot be a displacement"},
        {"SIM-10", "/displacement_t", 1e308, "displacement_t = 1e+308 t cannot be a displacement"},
        {"WIMO-02", "/displacement_t", 1e308, "displacement_t = 1e+308 t cannot be a displacement"},
        {"P-STRENGTH", "/lightship_t", 1e308,
         "lightship_t = 1e+308 t cannot be a lightship: it must be above zero and at most 1,000,000 t"},
        {"P-STRESS-CURVES", "/lightship_t", 1e308, "lightship_t = 1e+308 t cannot be a lightship"},
        // B above the keel.
        {"LOLL-G01", "/kb_m", -4.2, "kb_m = -4.2 m cannot be a KB or BM: it must be above zero and at most 60 m"},
        {"TURN-G01", "/kb_m", -1e9, "kb_m = -1e+09 m cannot be a KB or BM"},
        {"WALL-G01", "/kb_m", -1e9, "kb_m = -1e+09 m cannot be a KB or BM"},
        {"LOLL-G03", "/bm_m", -1e9, "bm_m = -1e+09 m cannot be a KB or BM"},
        {"WALL-G02", "/bm_m", -1e9, "bm_m = -1e+09 m cannot be a KB or BM"},
        {"GZS-05", "/bm_m", -1e9, "bm_m = -1e+09 m cannot be a KB or BM"},
        // A weight's Kg within the ship, a derrick head above her keel.
        {"DOCK-A09", "/aft_peak_kg_m", -1e9, "aft_peak_kg_m = -1e+09 m cannot be a Kg: it must lie from 0 to 60 m"},
        {"GZC-A04", "/consumed/0/kg_m", -1e9, "consumed[1].kg_m = -1e+09 m cannot be a Kg"},
        {"P-KG-MOMENTS", "/loaded/0/kg_m", -1e9, "loaded[1].kg_m = -1e+09 m cannot be a Kg"},
        {"P-KG-MOMENTS", "/loaded/1/kg_m", 6.5e6, "loaded[2].kg_m = 6500000.0 m cannot be a Kg"},
        {"KGG-A03", "/cargo_kg_m", -11.2, "cargo_kg_m = -11.2 m cannot be a Kg"},
        {"P-LIST-DERRICK", "/derrick_head_kg_m", -22,
         "derrick_head_kg_m = -22.0 m cannot be the height of a derrick or crane head"},
        {"P-FSE", "/tank/length_m", 2e7, "tank.length_m = 20000000.0 m cannot be a length"},
        {"BILGE-SIDE-12", "/water_depth_m", -1e9,
         "water_depth_m = -1e+09 m cannot be a depth of water: it must be above zero and at most 11,000 m"},
        // The weather criterion's factors and a curve's interval.
        {"WIMO-02", "/s", 1e308, "s = 1e+308 cannot be the factor s: it must lie from 0.035 to 0.1"},
        {"SIM-08", "/interval_deg", 1e308, "interval_deg = 1e+308 deg cannot be an interval of angles"},
        // A GM required is a margin above zero.
        {"KGG-A01", "/required_gm_m", 0,
         "required_gm_m = 0.0 m cannot be a required GM: it must be above zero and at most 10 m"},
        {"KGG-A01", "/required_gm_m", -0.4, "required_gm_m = -0.4 m cannot be a required GM"},
        {"KGG-A03", "/min_gm_m", 12, "min_gm_m = 12.0 m cannot be a required GM"},
        // She cannot lose all she weighs.
        {"KGM-A08", "/consumed_on_passage_t", 1e20, "consumed_on_passage_t = 1e+20 t cannot be a weight"},
        {"KGM-A08", "/consumed_on_passage_t", 15000,
         "the weights consumed and discharged come to 15000.0 t, at least the 15000.0 t of displacement_t"},
        {"P-KG-MOMENTS", "/discharged/0/w_t", 20000,
         "the weights consumed and discharged come to 20000.0 t, at least the 14480.0 t of displacement_t and the "
         "weights loaded"},
        // Each figure in range, together a condition no ship can be in.
        {"P-KG-MOMENTS", "/discharged/0", Json{{"name", "cargo"}, {"w_t", 3200}, {"kg_m", 35}},
         "the final KG (KG_solid = M / W) works out at -"},
        {"P-KG-MOMENTS", "/discharged/0", Json{{"name", "cargo"}, {"w_t", 10300}, {"kg_m", 7.8}},
         "the final displacement of 4180.0 t is below Ship A's lightship of 4430.0 t"},
        {"P-INCLINE", "/items/0/w_t", 5000, "the weights to be taken off her as inclined come to 5035.0 t"},
        {"P-AIRDRAFT", "/aft_mast/height_above_keel_m", 5, "the required draught works out at -35.500 m"},
        {"P-GZ-CRIT", "/displacement_t", 3000, "displacement_t of 3000.0 t is below Ship A's lightship of 4430.0 t"},
        {"GHM-A04", "/initial_displacement_t", 3000, "initial_displacement_t of 3000.0 t is below Ship A's lightship"},
        {"DISTRIB-B03", "/displacement_t", 9000, "displacement_t of 9000.0 t is below Ship B's lightship of 10627.0 t"},
        {"P-DOCK", "/mctc_tm_per_cm", 50000, "the upthrust P works out at "},
        {"P-WIND-IMO", "/gz_curve/200", 0.4, "gz_curve has an ordinate at 200 degrees"},
        {"GZC-G01", "/gz_m/500", 0.1, "gz_m has an ordinate at 500 degrees"},
        // An item aboard lies within her length, breadth and depth.
        {"P-KG-MOMENTS", "/loaded/0/kg_m", 40,
         "loaded[1].kg_m = 40.0 m above the keel lies above her: Ship A's moulded depth is 11.8 m, and nothing "
         "aboard stands more than twice her depth above her deck (35.4 m above the keel)"},
        {"DERRICK-A11", "/locations/0/tcg_m", 12,
         "locations[1].tcg_m = 12.0 m off the centreline lies outside her breadth: Ship A's moulded breadth of 20.45 "
         "m puts her side 10.225 m from it"},
        {"TRIM-A02", "/weights/0/lcg_foap_m", 150,
         "weights[1].lcg_foap_m = 150.0 m from the after perpendicular lies outside her length: Ship A's LBP is "
         "137.5 m"},
        {"TRIM-A02", "/weights/2/lcg_foap_m", -10, "weights[3].lcg_foap_m = -10.0 m from the after perpendicular"},
        {"P-STRENGTH", "/cargo_t/9", 20, "cargo_t names hold 9, but the barge has 5 holds"},
        {"P-GRAIN-GHM", "/holds_full/4", 9, "No. 9 hold: Ship A's book has no row for this space"},
        {"P-GRAIN-GHM", "/holds_full", Json::array({1, 1, 1, 1}), "No. 1 hold is named twice"},
        {"P-GRAIN-GHM", "/tween_decks_full", Json::array({3}), "No. 3 tween deck is named twice"},
    };
    const std::vector<Question> questions = registered_questions();
    for (const Case& c : cases) {
        const auto found = std::find_if(questions.begin(), questions.end(), [&](const Question& q) {
            return q.label == std::string("practice ") + c.id || q.label == std::string("example ") + c.id;
        });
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

// A displacement a unit works out (the weights loaded and discharged, a
// draught read in the book, a book found by her figures) is judged against the
// lightship of the book she is worked in, as a stated one is: refused in the
// shared sentence, and answered from the lightship up.
TEST(CatalogueMutants, AWorkedDisplacementBelowTheLightshipIsRefused)
{
    set_data_dir(testsupport::source_data_dir());
    struct Case {
        const char* id;
        std::vector<std::pair<const char*, Json>> edits;
        const char* message;  // empty: answered
    };
    const Json discharge_cargo = {{"name", "Discharge cargo"}, {"w_t", 9700}, {"kg_m", 5.0}};
    const Case cases[] = {
        // The list unit: 18 000 t + 350 t - the ballast discharged.
        {"LIST-A14", {{"/weights/1/w_t", 13921}},
         "the displacement in the condition 'Final condition' of 4429.0 t is below Ship A's lightship of 4430.0 t: "
         "she never weighs less than her light ship"},
        {"LIST-A14", {{"/weights/1/w_t", 13920}}, ""},
        {"LIST-A13", {{"/draught_fwd_m", 2.0}, {"/draught_aft_m", 2.2}},
         "the initial displacement (read at her draught) of 3901.3 t is below Ship A's lightship of 4430.0 t"},
        // The loll unit: 14 101 t less 9 700 t of cargo.
        {"LOLL-A06", {{"/weights/0", discharge_cargo}},
         "the final displacement of 4401.0 t is below Ship A's lightship of 4430.0 t"},
        {"LOLL-A04", {{"/draught_fwd_m", 2.0}, {"/draught_aft_m", 2.2}},
         "the initial displacement (read at her draught) of 3902.0 t is below Ship A's lightship of 4430.0 t"},
        {"LOLL-A04", {{"/draught_fwd_m", 2.6}, {"/draught_aft_m", 2.8}}, ""},
        // Turning: the book read at her upright draught.
        {"TURN-A05", {{"/draught_m", 2.0}},
         "the displacement at her upright draught of 3703.0 t is below Ship A's lightship of 4430.0 t"},
        // Wind: a ship the question does not name, found in Ship A's book by
        // her displacement.
        {"WIND-A05", {{"/ship", nullptr}, {"/displacement_t", 4000}},
         "the displacement of 4000.0 t is below Ship A's lightship of 4430.0 t"},
        {"WIND-A05", {{"/ship", nullptr}, {"/displacement_t", 4430}}, ""},
    };
    const std::vector<Question> questions = registered_questions();
    for (const Case& c : cases) {
        const auto found = std::find_if(questions.begin(), questions.end(), [&](const Question& q) {
            return q.label == std::string("practice ") + c.id;
        });
        ASSERT_NE(found, questions.end()) << c.id;
        Json given = found->given;
        std::string edits;
        for (const auto& [pointer, value] : c.edits) {
            given[Json::json_pointer(pointer)] = value;
            edits += std::string(" ") + pointer + " = " + value.dump();
        }
        try {
            solve(found->problem, given);
            EXPECT_STREQ(c.message, "") << c.id << edits << " was not refused";
        } catch (const EngineError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << c.id << edits << ": " << error.what();
            EXPECT_STRNE(c.message, "") << c.id << edits << ": " << error.what();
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

// A tank asked to take in or give up more than it holds is worked with a note
// that adds up, saying which way the weight goes; the capacity is the book's
// when the question states none.
TEST(CatalogueMutants, ATankOverItsCapacityIsNotedTheWayTheWeightGoes)
{
    set_data_dir(testsupport::source_data_dir());
    const std::vector<Question> questions = registered_questions();
    const auto found = std::find_if(questions.begin(), questions.end(),
                                    [](const Question& q) { return q.label == "example P-KG-MOMENTS"; });
    ASSERT_NE(found, questions.end());
    struct Case {
        const char* list;
        Json item;
        const char* note;
    };
    const Case cases[] = {
        {"loaded", Json{{"tank", "No. 3 D.B. tank centre"}, {"w_t", 400}, {"kg_m", 0.6}, {"liquid_rd", 0.95}},
         "the tank holds 242.4 m3 x 0.950 = 230.3 t and the question puts 400.0 t into it, 169.7 t more than it "
         "can contain (an erratum in the question; the weight is worked as stated)"},
        {"discharged", Json{{"tank", "No. 3 D.B. tank centre"}, {"w_t", 400}, {"kg_m", 0.6}, {"liquid_rd", 0.95}},
         "the tank holds 242.4 m3 x 0.950 = 230.3 t and the question draws 400.0 t from it, 169.7 t more than it "
         "can contain (an erratum in the question; the tank is slack either way)"},
        {"loaded", Json{{"tank", "No. 3 D.B. tank centre"}, {"w_t", 200}, {"kg_m", 0.6}, {"liquid_rd", 0.95}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.dump());
        Json given = found->given;
        given[c.list].push_back(c.item);
        const std::string working = solve(found->problem, given).at("_working").dump();
        if (*c.note) {
            EXPECT_NE(working.find(c.note), std::string::npos);
        } else {
            EXPECT_EQ(working.find("more than it can contain"), std::string::npos);
        }
    }
}

}  // namespace
