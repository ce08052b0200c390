// Generated over every catalogue question and worked example: each figure
// of a question pushed past her ship's ends is refused, or withheld with a
// sentence naming it. A position is pushed past the bounds of her length,
// breadth and depth its row of the table of figures measures it by; a
// weight lifted off her past all she displaces; a draught past her moulded
// depth; a stated list to 80 degrees, past any deck edge; a permitted list
// to 80 degrees, held to her deck edge with a line.

#include "support/generated_checks.h"

#include "stability/figures/figures.h"
#include "stability/given/given.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using stability::Json;
namespace generated = testsupport::generated;
using stability::given::Axis;

namespace {

// The names the question states her draughts, her lists and a lift by.
const std::string_view DRAUGHTS[] = {"draught_m", "draught_fwd_m", "draught_aft_m", "draught_fwd_obs_m",
                                     "draught_aft_obs_m"};
const std::string_view STATED_LISTS[] = {"initial_list_deg", "list_deg", "list_initial_deg"};
const std::string_view PERMITTED_LISTS[] = {"max_list_deg", "permitted_list_deg"};

bool among(std::string_view name, std::span<const std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// How the type reads a figure at its place: as its rows say, those of the
// parts of the table the type reads first; in a sub-mapping under the
// mapping's own name for it first ("deck" and "height_above_keel_m" read
// as deck_height_above_keel_m).
Axis axis_at(const std::string& problem, const generated::Place& place)
{
    const auto sections = stability::figure_sections(problem);
    const auto first_axis = [&](const std::string& name, bool top) {
        const auto rows = stability::given::figures_named(name, top);
        std::vector<const stability::given::FigureDef*> read;
        for (const stability::given::FigureDef* row : rows) {
            if (std::find(sections.begin(), sections.end(), row->section) != sections.end()) {
                read.push_back(row);
            }
        }
        if (read.empty()) {
            read.assign(rows.begin(), rows.end());
        }
        for (const stability::given::FigureDef* row : read) {
            if (row->axis != Axis::none) {
                return row->axis;
            }
        }
        return Axis::none;
    };
    if (place.top) {
        return first_axis(place.name, true);
    }
    const std::string holder = place.holder.empty() ? std::string() : place.holder.back();
    if (!holder.empty() && holder.find_first_not_of("0123456789") != std::string::npos) {
        for (bool top : {true, false}) {
            if (const Axis axis = first_axis(holder + "_" + place.name, top); axis != Axis::none) {
                return axis;
            }
        }
    }
    return first_axis(place.name, false);
}

// A mapping of the question off the ship: on the quay or over the side.
bool off_the_ship(const Json& holder)
{
    for (const auto& [key, value] : holder.items()) {
        std::string text = key;
        if (value.is_string()) {
            text += " " + value.get<std::string>();
        }
        for (const char* word : {"quay", "outreach", "overside", "over the side"}) {
            if (stability::given::lower(text).find(word) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// The figure past her end along the axis, or nothing where the end is not known.
std::optional<double> past_end(Axis axis, double stated, const generated::ShipEnds& ends)
{
    const double sign = stated < 0.0 ? -1.0 : 1.0;
    switch (axis) {
    case Axis::along:
        return ends.lbp_m ? std::optional<double>(*ends.lbp_m * 1.2) : std::nullopt;
    case Axis::across:
        return ends.breadth_m ? std::optional<double>(sign * (*ends.breadth_m / 2.0 + 5.0)) : std::nullopt;
    case Axis::up:
        return ends.depth_m ? std::optional<double>(*ends.depth_m * 3.0 + 5.0) : std::nullopt;
    case Axis::length:
        return ends.lbp_m ? std::optional<double>(*ends.lbp_m * 1.1 + 10.0) : std::nullopt;
    case Axis::breadth:
        return ends.breadth_m ? std::optional<double>(sign * (*ends.breadth_m + 5.0)) : std::nullopt;
    case Axis::height:
        return ends.depth_m ? std::optional<double>(*ends.depth_m + 2.0) : std::nullopt;
    case Axis::none:
        break;
    }
    return std::nullopt;
}

std::vector<generated::Variant> pushed_past(const testsupport::StoredQuestion& question, const generated::Answer& base)
{
    const generated::ShipEnds ends = generated::ends_of(question.given, base);
    std::vector<generated::Variant> out;
    const auto push = [&](const generated::Place& place, double value, const std::string& why) {
        Json given = question.given;
        given[place.holder / place.name] = value;
        out.push_back({place, std::move(given), place.path + " = " + std::to_string(value) + " (" + why + ")"});
    };
    for (const generated::Place& place : generated::stated_figures(question.given)) {
        const Json& value = question.given.at(place.holder / place.name);
        if (!value.is_number()) {
            continue;
        }
        const double stated = value.get<double>();
        if (place.top && among(place.name, DRAUGHTS)) {
            if (ends.depth_m) {
                push(place, *ends.depth_m + 1.0, "past her depth");
            }
            continue;
        }
        if (place.top && place.name == "weight_t" && question.given.contains("operation") &&
            question.given.at("operation").is_string() &&
            stability::given::lower(question.given.at("operation").get<std::string>()).find("discharg") !=
                std::string::npos) {
            if (const auto figures = base.figures.find("displacement_initial_t"); figures != base.figures.end()) {
                push(place, figures->get<double>() + 1.0, "more than she displaces");
            }
            continue;
        }
        // A list past her deck edge, where her depth gives her one.
        if (place.top && (among(place.name, STATED_LISTS) || among(place.name, PERMITTED_LISTS))) {
            if (stated != 0.0 && (ends.depth_m || !ends.book_key.empty())) {
                push(place, 80.0, "past her deck edge");
            }
            continue;
        }
        const Axis axis = axis_at(question.problem, place);
        if (axis == Axis::none || (axis == Axis::across && !place.top &&
                                   off_the_ship(question.given.at(place.holder)))) {
            continue;
        }
        if (const auto past = past_end(axis, stated, ends)) {
            push(place, *past, "past her ends");
        }
    }
    return out;
}

std::optional<std::string> refused_or_withheld(const generated::Variant& variant, const generated::Answer&,
                                               const generated::Answer& after)
{
    if (after.refused) {
        // Named as stated, or as the figure it gives: a draught past her
        // depth refused as the draught at her perpendiculars it makes, or as
        // past the rows of her book; a list as past her deck edge.
        const bool draught = among(variant.place.name, DRAUGHTS);
        for (const char* words : {"deck edge", "founders"}) {
            if (after.message.find(words) != std::string::npos) {
                return std::nullopt;
            }
        }
        if (after.message.find(variant.place.name) != std::string::npos ||
            (draught && (after.message.find("draught") != std::string::npos ||
                         after.message.find("printed range") != std::string::npos))) {
            return std::nullopt;
        }
        return "refused in a sentence that does not name it: " + after.message;
    }
    if (among(variant.place.name, PERMITTED_LISTS) &&
        generated::working_text(after).find("80 degrees, past her deck edge") != std::string::npos) {
        return std::nullopt;
    }
    return std::string("worked");
}

const generated::Check PAST_HER_ENDS = {"past her ends", pushed_past, refused_or_withheld};

class PastHerEnds : public ::testing::TestWithParam<std::string> {};

TEST_P(PastHerEnds, EachFigurePushedPastHerEndsIsRefusedOrWithheldNamingIt)
{
    generated::run(GetParam(), PAST_HER_ENDS);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, PastHerEnds, generated::problem_types(), testsupport::type_test_name);

}  // namespace
