// Every worked example and catalogue question, with each figure it states
// dropped in turn (at the question's level, in each item of each list or
// mapping of items, and in each single sub-mapping), is refused in a sentence
// naming the figure, or answered with a note saying what was taken for it,
// or gives the same figures: a figure left out is never worked as nothing
// and the answer reported as though it were stated.

#include "support/generated_checks.h"

#include <gtest/gtest.h>

using stability::Json;
namespace generated = testsupport::generated;

namespace {

std::vector<generated::Variant> dropped(const testsupport::StoredQuestion& question, const generated::Answer&)
{
    std::vector<generated::Variant> out;
    for (const generated::Place& place : generated::stated_figures(question.given)) {
        Json given = question.given;
        given[place.holder].erase(place.name);
        out.push_back({place, std::move(given), place.path + " dropped"});
    }
    return out;
}

bool says(const std::string& text, const generated::Place& place)
{
    for (const std::string& name : generated::names_of(place.name, place.top)) {
        if (generated::names(text, name)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> judged(const generated::Variant& variant, const generated::Answer& base,
                                  const generated::Answer& after)
{
    if (after.refused) {
        if (says(after.message, variant.place)) {
            return std::nullopt;
        }
        return "refused in a sentence that does not name it: " + after.message;
    }
    const std::string changed = generated::first_difference(base, after);
    if (changed.empty()) {
        return std::nullopt;
    }
    for (const std::string& note : generated::new_notes(base, after)) {
        if (says(note, variant.place) || note.find("assum") != std::string::npos ||
            note.find("default") != std::string::npos) {
            return std::nullopt;
        }
    }
    return "answered otherwise with no word of it, first at " + changed;
}

const generated::Check DROPPED = {"dropped figures", dropped, judged};

class Dropped : public ::testing::TestWithParam<std::string> {};

TEST_P(Dropped, EachStatedFigureLeftOutIsRefusedNamedOrChangesNothing) { generated::run(GetParam(), DROPPED); }

INSTANTIATE_TEST_SUITE_P(Catalogue, Dropped, generated::problem_types(), testsupport::type_test_name);

}  // namespace
