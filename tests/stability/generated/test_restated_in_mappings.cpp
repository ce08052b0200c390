// Every worked example and catalogue question, with a figure of one of its
// single sub-mappings (a tank, a compartment, a deck) restated under each
// other name the table of figures gives it there, gets the same answer: the
// same figures and the same stage lines, a line that prints the name itself
// aside. The names of a figure at the question's level and in lists of items
// are checked beside the table of figures; this reaches the mappings those
// walks do not.

#include "support/generated_checks.h"

#include "stability/figures/figures.h"
#include "stability/given/given.h"

#include <gtest/gtest.h>

#include <algorithm>

using stability::Json;
namespace generated = testsupport::generated;

namespace {

// A member held by a single sub-mapping, not by an item of a list or of a
// mapping of items (whose holder's pattern ends "[]").
bool in_sub_mapping(const generated::Place& place)
{
    if (place.top) {
        return false;
    }
    const std::string holder = place.pattern.substr(0, place.pattern.size() - place.name.size());
    return holder.size() < 3 || holder.compare(holder.size() - 3, 3, "[].") != 0;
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

std::vector<generated::Variant> restated(const testsupport::StoredQuestion& question, const generated::Answer& base)
{
    std::vector<generated::Variant> out;
    for (const generated::Place& place : generated::stated_figures(question.given)) {
        if (!in_sub_mapping(place)) {
            continue;
        }
        const Json& holder = question.given[place.holder];
        // Only the rows the solve read, and only a name every one of them
        // gives the figure: where two rows read carry the name (a transfer's
        // volume and a flooded space's), another name of one of them may be
        // no name of the figure at this place.
        std::vector<std::string> others;
        bool first = true;
        for (const stability::given::FigureDef* row :
             stability::given::figures_named(stability::given::lower(place.name), false)) {
            if (!base.read.count(std::string(row->id))) {
                continue;
            }
            std::vector<std::string> names(row->all_names().begin(), row->all_names().end());
            if (first) {
                others = names;
                first = false;
            } else {
                std::erase_if(others, [&](const std::string& n) {
                    return std::find(names.begin(), names.end(), n) == names.end();
                });
            }
        }
        for (const std::string& to : others) {
            if (to == place.name || holder.contains(to)) {
                continue;
            }
            Json given = question.given;
            given[place.holder] = renamed(holder, place.name, to);
            out.push_back({place, std::move(given), place.path + " stated as " + to, std::nullopt});
        }
    }
    return out;
}

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The stage record with both names marked alike, the longer first so that
// one holding the other is marked whole.
std::string marked(const Json& working, const std::string& a, const std::string& b)
{
    std::string text = working.dump(1);
    replace_all(text, a.size() >= b.size() ? a : b, "<name>");
    replace_all(text, a.size() >= b.size() ? b : a, "<name>");
    return text;
}

std::optional<std::string> judged(const generated::Variant& variant, const generated::Answer& base,
                                  const generated::Answer& after)
{
    if (after.refused) {
        return "refused: " + after.message;
    }
    const std::string changed = generated::first_difference(base, after);
    if (!changed.empty()) {
        return "answered otherwise, first at " + changed;
    }
    const std::string to = variant.what.substr(variant.what.rfind(' ') + 1);
    const std::string was = marked(base.working, variant.place.name, to);
    const std::string now = marked(after.working, variant.place.name, to);
    if (was != now) {
        std::size_t at = 0;
        while (at < was.size() && at < now.size() && was[at] == now[at]) {
            ++at;
        }
        const std::size_t line = was.rfind('\n', at) == std::string::npos ? 0 : was.rfind('\n', at);
        return "its stage lines change at\n  " + was.substr(line, 200) + "\nto\n  " + now.substr(line, 200);
    }
    return std::nullopt;
}

const generated::Check RESTATED = {"restated in sub-mappings", restated, judged};

class RestatedInMappings : public ::testing::TestWithParam<std::string> {};

TEST_P(RestatedInMappings, EveryNameOfASubMappingsFigureGivesTheSameAnswer) { generated::run(GetParam(), RESTATED); }

INSTANTIATE_TEST_SUITE_P(Catalogue, RestatedInMappings, generated::problem_types(), testsupport::type_test_name);

}  // namespace
