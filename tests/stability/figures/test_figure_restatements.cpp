// Every worked example and catalogue question, restated with each of its
// figures under every other name the table of figures gives that figure,
// gets the same answer: the same results and the same stage lines, a line
// that prints the name itself aside. A figure stands under each name alike in
// every unit, at the question's level and inside its items (weight rows,
// tanks, spaces). One test per problem type, so that ctest runs them side by
// side. Every name a solve looks up, of a question or of a restatement, is a
// name of the table.

#include "support/line_ledger.h"
#include "support/stored_questions.h"

#include "stability/figures/figures.h"
#include "stability/given/given.h"
#include "stability/json.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace stability;

namespace {

using testsupport::StoredQuestion;

// A restatement that cannot give the same answer, with the reason.
struct Exemption {
    const char* problem;  // "" for every type
    const char* from;
    const char* to;
    const char* reason;
};

const Exemption EXEMPT[] = {
    {"", "", "", ""},  // (none yet)
};

bool exempt(const std::string& problem, const std::string& from, const std::string& to)
{
    for (const Exemption& e : EXEMPT) {
        if ((*e.problem == '\0' || problem == e.problem) && from == e.from && to == e.to) {
            return true;
        }
    }
    return false;
}

const std::string UNUSED_TAIL = " is not used by this type.";

struct Answer {
    bool refused = false;
    std::string text;                 // the results, or the refusal's message
    Json results;                     // the results, when not refused
    std::set<std::string> unused;     // the names the solve says it never read
    std::vector<std::string> past;    // the names it looked up that no row carries
    std::set<std::string> read;       // the ids of the rows it read
};

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty()) {
        return;
    }
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The solve of a question. Under a log of its own (`logged`) the solve is not
// the outermost and so adds no notes on unused names: its answers compare
// with each other, and the log gives the names it looked up.
Answer answer(const std::string& problem, const Json& given, bool logged)
{
    Answer out;
    std::optional<given::ReadLog> log;
    if (logged) {
        log.emplace();
    }
    Json results;
    try {
        results = solve(problem, given);
    } catch (const std::exception& error) {
        out.refused = true;
        out.text = error.what();
    }
    if (log) {
        for (std::string_view id : log->rows()) {
            out.read.insert(std::string(id));
        }
        for (const std::string& name : log->names()) {
            if (!given::known_name(name)) {
                out.past.push_back(name);
            }
        }
    }
    if (out.refused) {
        return out;
    }
    if (results.contains("_working") && !results["_working"].empty()) {
        for (const Json& note : results["_working"][0].value("notes", Json::array())) {
            const std::string text = note.is_string() ? note.get<std::string>() : "";
            if (text.size() > UNUSED_TAIL.size() &&
                text.compare(text.size() - UNUSED_TAIL.size(), UNUSED_TAIL.size(), UNUSED_TAIL) == 0) {
                out.unused.insert(text.substr(0, text.size() - UNUSED_TAIL.size()));
            }
        }
    }
    out.text = results.dump(1);
    out.results = std::move(results);
    return out;
}

// The text with both names marked alike: a line may print the name the
// figure came under. The longer name first, so that one holding the other is
// marked whole.
std::string marked(std::string text, const std::string& a, const std::string& b)
{
    const bool a_first = a.size() >= b.size();
    replace_all(text, a_first ? a : b, "<name>");
    replace_all(text, a_first ? b : a, "<name>");
    return text;
}

// The mapping with `from` renamed `to`, in its place.
Json renamed(const Json& mapping, const std::string& from, const std::string& to)
{
    Json out = Json::object();
    for (const auto& [key, value] : mapping.items()) {
        out[key == from ? to : key] = value;
    }
    return out;
}

struct Restatement {
    std::string from;
    std::string to;
    Json given;
};

// Every restatement of one question: each stated name of the table the solve
// read, under each other name of each row that carries it and that the solve
// read.
std::vector<Restatement> restatements(const Json& given, const std::set<std::string>& unused,
                                      const std::set<std::string>& read)
{
    std::vector<Restatement> out;
    auto was_read = [&](const given::FigureDef* row) { return read.count(std::string(row->id)) > 0; };
    auto others = [&](const std::string& name, bool top, const Json& holder, auto emit) {
        if (unused.count(name)) {
            return;
        }
        std::set<std::string> seen;
        for (const given::FigureDef* row : given::figures_named(name, top)) {
            if (!was_read(row)) {
                continue;
            }
            for (std::string_view other : row->all_names()) {
                const std::string to(other);
                if (to == name || holder.contains(to) || !seen.insert(to).second) {
                    continue;
                }
                emit(to);
            }
        }
    };
    for (const auto& [key, value] : given.items()) {
        others(key, true, given, [&](const std::string& to) { out.push_back({key, to, renamed(given, key, to)}); });
        // The items of a list or mapping of them: a name renamed in every
        // item that states it.
        const bool list = value.is_array();
        if (!(list || value.is_object())) {
            continue;
        }
        std::vector<std::string> item_names;
        for (const auto& [index, item] : value.items()) {
            if (!item.is_object()) {
                continue;
            }
            for (const auto& [name, member] : item.items()) {
                if (std::find(item_names.begin(), item_names.end(), name) == item_names.end()) {
                    item_names.push_back(name);
                }
            }
        }
        for (const std::string& name : item_names) {
            others(name, false, Json::object(), [&](const std::string& to) {
                Json restated = given;
                Json& items = restated[key];
                bool clash = false;
                for (auto& [index, item] : items.items()) {
                    if (item.is_object() && item.contains(name)) {
                        clash = clash || item.contains(to);
                        item = renamed(item, name, to);
                    }
                }
                if (!clash) {
                    out.push_back({key + "[]." + name, to, std::move(restated)});
                }
            });
        }
    }
    return out;
}

class Restated : public ::testing::TestWithParam<std::string> {};

TEST_P(Restated, EveryNameOfAFigureGivesTheAnswerOfItsMainName)
{
    const std::string& problem = GetParam();
    int questions = 0;
    int restated = 0;
    for (const StoredQuestion& entry : testsupport::stored_questions()) {
        if (entry.problem != problem) {
            continue;
        }
        ++questions;
        const Answer stated = answer(problem, entry.given, false);
        const Answer base = answer(problem, entry.given, true);
        for (const std::string& name : base.past) {
            ADD_FAILURE() << entry.id << " looks up " << name << ", which no row of the table of figures carries";
        }
        for (const Restatement& r : restatements(entry.given, stated.unused, base.read)) {
            const std::string from = r.from.substr(r.from.rfind('.') == std::string::npos ? 0 : r.from.rfind('.') + 1);
            if (exempt(problem, from, r.to)) {
                continue;
            }
            ++restated;
            const Answer after = answer(problem, r.given, true);
            for (const std::string& name : after.past) {
                ADD_FAILURE() << entry.id << " with " << r.from << " stated as " << r.to << " looks up " << name
                              << ", which no row of the table of figures carries";
            }
            const std::string was = marked(base.text, from, r.to);
            const std::string now = marked(after.text, from, r.to);
            EXPECT_EQ(base.refused, after.refused) << entry.id << ": " << r.from << " stated as " << r.to << "\n"
                                                   << (after.refused ? now : was).substr(0, 400);
            // Its lines work out from their printed figures as the question's do.
            for (const std::string& fault : testsupport::failing_beyond(base.results, after.results)) {
                ADD_FAILURE() << entry.id << " with " << r.from << " stated as " << r.to << ", " << fault;
            }
            if (base.refused == after.refused && was != now) {
                // The first line that differs, to name the fault.
                std::size_t at = 0;
                while (at < was.size() && at < now.size() && was[at] == now[at]) {
                    ++at;
                }
                const std::size_t line = was.rfind('\n', at) == std::string::npos ? 0 : was.rfind('\n', at);
                ADD_FAILURE() << entry.id << ": " << r.from << " stated as " << r.to << " changes the answer at\n  "
                              << was.substr(line, 200) << "\nto\n  " << now.substr(line, 200);
            }
        }
    }
    RecordProperty("questions", questions);
    RecordProperty("restatements", restated);
    std::printf("%s: %d questions, %d restatements\n", problem.c_str(), questions, restated);
}


INSTANTIATE_TEST_SUITE_P(Catalogue, Restated, ::testing::ValuesIn(testsupport::stored_problem_types()),
                         testsupport::type_test_name);

}  // namespace
