// A drawing puts the ship on the waterline of the condition it draws: over
// every worked example and catalogue question, each waterline draught a
// drawing prints is the mean draught the working prints for that condition,
// the last one printed up to the stage drawn (the stage that prints the angle
// the ship is drawn at, or the last stage of the working when she is drawn
// upright).

#include "app/drawings/diagram.h"
#include "app/drawings/diagram_gather.h"

#include "app/fixtures/diagram_support.h"
#include "app/fixtures/every_question.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using stability::Json;

std::string text_of(const Json& line, const char* field)
{
    const auto it = line.find(field);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string lower(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The mean draughts a stage prints, in order, as printed: a table entered at
// a draught, a TMD worked out, a box's draught worked from her displacement,
// and a line that is a draught (not a heeled, end or air draught, nor a
// change of one).
std::vector<std::string> mean_draughts(const Json& stage)
{
    static const std::regex ENTERED(
        R"(\(draught (-?\d+(?:\.\d+)?) m\)|TMD = (-?\d+\.\d+) m|d = W / \(L B rho\) = (-?\d+\.\d+) m)");
    static const std::regex NOT_MEAN(R"(heel|increase|air|deepest|change|forward|fwd|aft|trim|sinkage)");
    static const std::regex FIGURE(R"((-?\d+\.\d+) m)");
    std::vector<std::string> out;
    for (const Json& line : stage.value("lines", Json::array())) {
        for (const char* field : {"expression", "result"}) {
            const std::string text = text_of(line, field);
            for (auto it = std::sregex_iterator(text.begin(), text.end(), ENTERED); it != std::sregex_iterator();
                 ++it) {
                for (int group = 1; group <= 3; ++group) {
                    if ((*it)[group].matched) {
                        out.push_back((*it)[group].str());
                    }
                }
            }
        }
        const std::string label = lower(text_of(line, "label"));
        std::smatch figure;
        const std::string result = text_of(line, "result");
        if ((label.find("draught") != std::string::npos || label.find("tmd") != std::string::npos) &&
            !std::regex_search(label, NOT_MEAN) && std::regex_match(result, figure, FIGURE)) {
            out.push_back(figure[1].str());
        }
    }
    return out;
}

bool prints(const Json& stage, const std::string& figure)
{
    for (const Json& line : stage.value("lines", Json::array())) {
        for (const char* field : {"label", "expression", "result"}) {
            const std::string text = text_of(line, field);
            for (std::size_t at = text.find(figure); at != std::string::npos; at = text.find(figure, at + 1)) {
                const bool before = at > 0 && (std::isdigit(static_cast<unsigned char>(text[at - 1])) ||
                                               text[at - 1] == '.');
                const std::size_t end = at + figure.size();
                const bool after = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
                if (!before && !after) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The same figure to the coarser of the two printings: within one in its
// last place, as one draught held to a few more decimals in one place than
// the other (8.2425 and 8.24249...) prints 8.243 and 8.242.
bool same(const std::string& a, const std::string& b)
{
    auto decimals = [](const std::string& t) {
        const auto dot = t.find('.');
        return dot == std::string::npos ? 0 : static_cast<int>(t.size() - dot - 1);
    };
    const int coarser = std::min(decimals(a), decimals(b));
    return std::fabs(std::stod(a) - std::stod(b)) <= std::pow(10.0, -coarser) + 1e-9;
}

// The draught printed for the condition drawn, or nothing when the working
// prints no mean draught up to the stage drawn.
std::optional<std::string> drawn_stage_draught(const Json& result, std::optional<double> heel, std::string& stage_key)
{
    const Json stages = result.value("_working", Json::array());
    if (stages.empty()) {
        return std::nullopt;
    }
    std::optional<std::size_t> drawn;
    if (heel) {
        char angle[32];
        std::snprintf(angle, sizeof angle, "%.2f", *heel);
        for (std::size_t i = 0; i < stages.size() && !drawn; ++i) {
            if (prints(stages[i], angle)) {
                drawn = i;
            }
        }
    }
    if (!drawn) {
        for (std::size_t i = 0; i < stages.size(); ++i) {
            if (!stages[i].value("extra", false)) {
                drawn = i;
            }
        }
    }
    if (!drawn) {
        drawn = stages.size() - 1;
    }
    stage_key = stages[*drawn].value("key", "");
    std::optional<std::string> last;
    for (std::size_t i = 0; i <= *drawn; ++i) {
        for (const std::string& d : mean_draughts(stages[i])) {
            last = d;
        }
    }
    return last;
}

TEST(DrawnWaterlines, EveryWaterlineADrawingPrintsIsTheDraughtOfTheStageItDraws)
{
    static const std::regex WATERLINE(R"(^waterline\s+(-?\d+\.\d+) m$)");
    int drawn = 0;
    int checked = 0;
    int unprinted = 0;
    for (const core_test::Question& question : core_test::every_question()) {
        const auto diagram = app::for_working(question.working);
        if (!diagram) {
            continue;
        }
        std::string svg;
        try {
            svg = diagram->svg(1.0);
        } catch (const std::exception&) {
            continue;  // a drawing that cannot be scaled is hidden
        }
        for (const std::string& text : diagram_test::texts(svg)) {
            std::smatch match;
            if (!std::regex_match(text, match, WATERLINE)) {
                continue;
            }
            ++drawn;
            std::optional<double> heel;
            if (diagram->kind() == "section") {
                if (const auto f = app::gather::section_figures(question.working.result())) {
                    heel = f->heel;
                }
            }
            std::string stage;
            const auto printed = drawn_stage_draught(question.working.result(), heel, stage);
            if (!printed) {
                ++unprinted;
                continue;
            }
            ++checked;
            if (!same(match[1].str(), *printed)) {
                ADD_FAILURE() << question.where << ": the " << diagram->kind() << " drawing prints \"" << text
                              << "\" where the stage it draws (" << stage << ") prints the draught " << *printed
                              << " m";
            }
        }
    }
    EXPECT_GT(checked, 200);
    RecordProperty("waterlines", drawn);
    RecordProperty("checked", checked);
    RecordProperty("unprinted", unprinted);
    std::printf("%d waterlines drawn, %d checked against their stage, %d with no mean draught printed\n", drawn,
                checked, unprinted);
}

// The worked example of the list with free surface: the final condition is
// drawn on the final waterline, not the one she starts at.
TEST(DrawnWaterlines, TheListWithFreeSurfaceIsDrawnOnItsFinalWaterline)
{
    const auto working = app::solve_default(QStringLiteral("P-LIST-FSM"));
    ASSERT_TRUE(working);
    const auto diagram = app::for_working(*working);
    ASSERT_TRUE(diagram);
    const auto texts = diagram_test::texts(diagram->svg(1.0));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "waterline  6.899 m"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "waterline  6.756 m"), texts.end());
}

// Where an operation ends in another condition than the one she starts in,
// the drawing stands on the waterline of the condition it draws: catalogue
// questions, the waterline drawn and the one it must not be (her starting
// waterline).
TEST(DrawnWaterlines, EachOperationIsDrawnOnTheWaterlineOfTheConditionDrawn)
{
    struct Case {
        const char* id;
        const char* drawn;
        const char* not_drawn;
    };
    const Case cases[] = {
        {"MAXGM-A02", "waterline  6.026 m", "waterline  6.000 m"},  // the list once the weight is stowed
        {"MAXGM-A05", "waterline  6.774 m", "waterline  6.800 m"},  // upright at the critical instant
        {"MAXGM-A08", "waterline  6.016 m", "waterline  6.000 m"},  // every grab aboard
        {"DERRICK-A08", "waterline  6.908 m", "waterline  6.800 m"},  // the list left after the parcels
        {"LOLL-A07", "waterline  6.107 m", "waterline  6.000 m"},  // the tank pressed up
    };
    std::ifstream file(testsupport::source_data_dir() / "practice.json");
    const Json catalogue = Json::parse(file);
    for (const Case& c : cases) {
        const auto& entries = catalogue["problems"];
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const Json& e) { return e.value("id", "") == c.id; });
        ASSERT_NE(entry, entries.end()) << c.id;
        const std::string problem = (*entry)["problem"].get<std::string>();
        const app::Working working(QString::fromStdString(problem), (*entry)["given"],
                                   stability::solve(problem, (*entry)["given"]));
        const auto diagram = app::for_working(working);
        ASSERT_TRUE(diagram) << c.id;
        const auto texts = diagram_test::texts(diagram->svg(1.0));
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.drawn), texts.end()) << c.id;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.not_drawn), texts.end()) << c.id;
    }
}

}  // namespace
