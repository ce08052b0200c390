// The rules between a question's figures take their figures from rows of the
// table of figures: a name of such a row is judged as its other names are,
// and no rule writes a figure's name of its own.

#include "support/support.h"

#include "stability/errors.h"
#include "stability/figures/figures.h"
#include "stability/given/rules.h"
#include "stability/given/screens.h"
#include "stability/json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace stability;

namespace {

// The string literals of a C++ source, comments and character literals
// passed over; adjacent literals are each their own.
std::vector<std::string> string_literals(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) {
                break;
            }
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) {
                break;
            }
            ++i;
        } else if (text[i] == '\'' || text[i] == '"') {
            const char quote = text[i];
            std::string literal;
            for (++i; i < text.size() && text[i] != quote; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                }
                literal += text[i];
            }
            if (quote == '"') {
                out.push_back(literal);
            }
        }
    }
    return out;
}

std::string source(const std::string& relative)
{
    const auto path = std::filesystem::path(CORVALEN_SOURCE_DIR) / relative;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string refusal(const Json& given, std::span<const std::string_view> sections = {})
{
    try {
        given::check_figures(given, std::nullopt, sections);
    } catch (const ValueError& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(StringLiterals, AreFoundOutsideCommentsWithTheirEscapes)
{
    const auto found = string_literals("f(\"kg_m\", 'x'); // \"lcg_m\"\n/* \"tcg_m\" */ g(\"a\\\"b\" \"c\");");
    EXPECT_EQ(found, (std::vector<std::string>{"kg_m", "a\"b", "c"}));
}

// The rules take their figures from rows: a literal that is a name of the
// table in their source is a figure judged by name, which a row's new name
// would escape.
TEST(GivenRules, WriteNoNameOfAFigureOfTheirOwn)
{
    for (const char* file : {"stability/given/rules.cpp", "stability/given/rules.h"}) {
        const std::string text = source(file);
        ASSERT_FALSE(text.empty()) << file;
        for (const std::string& literal : string_literals(text)) {
            EXPECT_FALSE(given::known_name(given::lower(literal)))
                << file << " names the figure \"" << literal << "\": hand the rule its row instead";
        }
    }
}

// Nor does a solver look a figure up by a name of its own: it hands a reader
// the figure's row, and the readers that take a name (value_of, note_read)
// are for names that are no figure's.
TEST(GivenRules, NoSolverLooksAFigureUpByName)
{
    const std::regex lookup(R"re(\b(?:value_of\s*\(\s*[^,()]+,|note_read\s*\()\s*"([^"]*)")re");
    const auto root = std::filesystem::path(CORVALEN_SOURCE_DIR) / "stability";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "problems")) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        ++files;
        const std::string text = source(std::filesystem::relative(entry.path(), CORVALEN_SOURCE_DIR).string());
        for (std::sregex_iterator at(text.begin(), text.end(), lookup), end; at != end; ++at) {
            EXPECT_FALSE(given::known_name(given::lower((*at)[1].str())))
                << entry.path().filename() << " looks up \"" << (*at)[1] << "\" by name";
        }
    }
    EXPECT_GT(files, 20u);
    // The pattern finds what it is meant to.
    const std::string planted = "given::value_of(question, \"kg_m\"); note_read(\"lcg_m\");";
    EXPECT_EQ(std::distance(std::sregex_iterator(planted.begin(), planted.end(), lookup), std::sregex_iterator()), 2);
}

// A position of an item aboard is judged by every row that says how it is
// measured, whatever its name; names no row marks are not positions.
TEST(GivenRules, AnItemPositionIsJudgedByWhatItsRowMeasures)
{
    const given::ShipExtent ship_a{"Ship A", 137.5, 20.45, 11.8, 4430.0};
    struct Case {
        const char* list;
        Json item;
        const char* refusal;  // the start of it; empty: kept
    };
    const Case cases[] = {
        // A transfer's tanks (137.5 + 5 % = 144.375 m forward of the AP at most).
        {"transfers", {{"from_lcg_m", 150.0}, {"to_lcg_m", 60.0}},
         "transfers[1].from_lcg_m = 150.0 m from the after perpendicular lies outside her length"},
        {"transfers", {{"from_lcg_m", 140.0}, {"lcg_fore_peak_m", -7.0}},
         "transfers[1].lcg_fore_peak_m = -7.0 m from the after perpendicular"},
        // A pair of wing tanks each 10.3 m out: past her side at 10.225 m.
        {"transfers", {{"tcg_each_m", 10.3}}, "transfers[1].tcg_each_m = 10.3 m off the centreline lies outside"},
        // A weight shifted up to 35.5 m, above three times her 11.8 m depth.
        {"items", {{"w_t", 5.0}, {"from_kg_m", 2.0}, {"to_kg_m", 35.5}},
         "items[1].to_kg_m = 35.5 m above the keel lies above her"},
        {"compartments", {{"kg_above_bl_m", 36.0}}, "compartments[1].kg_above_bl_m = 36.0 m above the keel"},
        {"items", {{"w_t", 5.0}, {"from_kg_m", 35.4}, {"to_kg_m", 0.0}}, ""},
        // A weight on the quay, by a figure of the quay under any of its names.
        {"weights", {{"w_t", 100}, {"tcg_m", 18.0}, {"plumbed_m", 18.0}}, ""},
        {"weights", {{"w_t", 100}, {"tcg_m", 18.0}, {"pile_distance_from_centreline_m", 18.0}}, ""},
        {"weights", {{"w_t", 100}, {"tcg_m", 18.0}}, "weights[1].tcg_m = 18.0 m off the centreline"},
        // Only the quay's distance lies past her side: the lift's own Kg and
        // place along her are still judged (35.4 m is three times her depth).
        {"lifts", {{"w_t", 80}, {"kg_m", 40.0}, {"plumbed_m", 16.0}}, "lifts[1].kg_m = 40.0 m above the keel"},
        {"lifts", {{"w_t", 80}, {"lcg_m", 150.0}, {"quay_tcg_m", 16.0}}, "lifts[1].lcg_m = 150.0 m from the after"},
        {"lifts", {{"w_t", 80}, {"kg_m", 8.0}, {"lcg_m", 70.0}, {"plumbed_m", 16.0}}, ""},
        // A side in words is a weight's own side, not the quay's.
        {"weights", {{"w_t", 100}, {"tcg_m", 18.0}, {"transverse_side", "port"}},
         "weights[1].tcg_m = 18.0 m off the centreline"},
        // A height no row marks as above the keel: a derrick head stands higher.
        {"lifts", {{"derrick_head_kg_m", 40.0}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.dump());
        const Json given = {{"ship", "A"}, {c.list, Json::array({c.item})}};
        try {
            given::refuse_positions_outside(given, ship_a);
            EXPECT_STREQ(c.refusal, "");
        } catch (const ValueError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.refusal, 0), 0u) << error.what();
            EXPECT_STRNE(c.refusal, "") << error.what();
        }
    }
}

// Every item row that names a position marks it the same way as every other
// item row carrying the name, or the rule would judge a name by one row's
// meaning in a question that means another.
TEST(GivenRules, ANameOfAPositionAboardIsMeasuredOneWay)
{
    for (const given::FigureDef* row : given::all_figures()) {
        if (row->axis == given::Axis::none || !row->stands_at(false)) {
            continue;
        }
        for (std::string_view name : row->all_names()) {
            for (const given::FigureDef* other : given::figures_named(name, false)) {
                EXPECT_EQ(other->axis, row->axis) << name << ": " << row->id << " and " << other->id;
            }
        }
    }
}

TEST(GivenRules, ADisplacementOfHersUnderAnyNameOfItsRowIsAboveHerLightship)
{
    const given::ShipExtent ship_a{"Ship A", 137.5, 20.45, 11.8, 4430.0};
    for (const char* name : {"summer_displacement_t", "displacement_underdeck_t", "summer_load_displacement_t",
                             "displacement_final_t"}) {
        EXPECT_THROW_MESSAGE(given::refuse_stated_below_lightship(Json{{name, 4000.0}}, ship_a), ValueError,
                             std::string(name) + " of 4000.0 t is below Ship A's lightship of 4430.0 t: she never "
                                                 "weighs less than her light ship, so the question's figures "
                                                 "cannot all be right");
    }
    // Her lightship itself, or a weight, is none of her displacements.
    EXPECT_NO_THROW(given::refuse_stated_below_lightship(Json{{"lightship_t", 4000.0}, {"w_t", 10.0}}, ship_a));
}

// The rules between figures, reached under names of their rows that were not
// judged before, and as the parts of the table the type reads take them.
TEST(GivenRules, TheRulesBetweenFiguresJudgeEveryNameOfTheirRows)
{
    static constexpr std::string_view TRIM[] = {"shared", "trim"};
    static constexpr std::string_view GZ[] = {"shared", "gz"};
    static constexpr std::string_view SPECIAL[] = {"shared", "special", "grain", "gz"};
    const std::string lose = ": she cannot lose all she weighs, so the question's figures cannot all be right";
    struct Case {
        const char* what;
        Json given;
        std::span<const std::string_view> sections;
        std::string refusal;  // the whole of it; empty: kept
    };
    const Case cases[] = {
        // The loll unit reads its KB against the KM at arrival when no other
        // KM is stated: 9.5 > 9.0.
        {"KB against the loll unit's KM at arrival", {{"kb_m", 9.5}, {"km_arrival_m", 9.0}}, {},
         "kb_m = 9.5 m lies above km_arrival_m = 9.0 m: the centre of buoyancy is always below the metacentre, so "
         "KB cannot exceed KM"},
        {"KB initial against KMT", {{"kb_initial_m", 6.0}, {"kmt_m", 5.5}}, {},
         "kb_initial_m = 6.0 m lies above kmt_m = 5.5 m: the centre of buoyancy is always below the metacentre, so "
         "KB cannot exceed KM"},
        // The turning unit reads every name of the one KM row, the KM at
        // arrival among them, so it is judged there too.
        {"KB against the turning unit's KM under another unit's name", {{"kb_m", 9.5}, {"km_arrival_m", 9.0}}, SPECIAL,
         "kb_m = 9.5 m lies above km_arrival_m = 9.0 m: the centre of buoyancy is always below the metacentre, so "
         "KB cannot exceed KM"},
        {"KB below KM", {{"kb_initial_m", 4.0}, {"kmt_m", 8.0}}, {}, ""},
        // 3000 t before the lift, 3000 t consumed.
        {"a displacement before the lift", {{"displacement_before_lift_t", 3000}, {"consumed", {{{"w_t", 3000}}}}},
         {}, "the weights consumed and discharged come to 3000.0 t, at least the 3000.0 t of "
             "displacement_before_lift_t" + lose},
        // 5000 t on entering the dock, 4000 + 1500 t discharged.
        {"a displacement on entering the dock",
         {{"displacement_on_entry_t", 5000}, {"discharge", {{{"w_t", 4000}}, {{"w_t", 1500}}}}}, {},
         "the weights consumed and discharged come to 5500.0 t, at least the 5000.0 t of displacement_on_entry_t" +
             lose},
        // The docking unit's cargo operations: 1000 t loaded, 3500 t
        // discharged from 3000 t leaves 500 t.
        {"loads under another name of the list",
         {{"displacement_t", 3000}, {"cargo_ops", {{{"w_t", 1000}}, {{"w_t", -3500}}}}}, {}, ""},
        // The unit of the curves takes a final displacement as the one it
        // starts from; the trim unit reads it as the one aimed at.
        {"a displacement the type starts from",
         {{"displacement_final_t", 5000}, {"consumption", {{{"w_t", 6000}}}}}, GZ,
         "the weights consumed and discharged come to 6000.0 t, at least the 5000.0 t of displacement_final_t" +
             lose},
        {"a displacement the type aims at", {{"displacement_final_t", 5000}, {"consumption", {{{"w_t", 6000}}}}},
         TRIM, ""},
        // A deep tank's oily water pumped out whole: 2000 t of her 2000 t.
        {"a weight discharged stated whole", {{"displacement_t", 2000}, {"oily_water_weight_t", 2000}}, {},
         "the weights consumed and discharged come to 2000.0 t, at least the 2000.0 t of displacement_t" + lose},
        // A barge whose holds are counted as compartments.
        {"holds counted as compartments", {{"compartments", 3}, {"cargo_t", {{"4", 100}}}}, {},
         "cargo_t names hold 4, but the barge has 3 holds, numbered 1 to 3: there is no such hold to load"},
        {"a hold the barge has", {{"compartments", 3}, {"cargo_t", {{"3", 100}}}}, {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.given, c.sections), c.refusal) << c.what << ": " << c.given.dump();
    }
}

// A range of "zero for none, or at least a floor": the floor is judged by the
// screen wherever the name is stated, and zero passes.
TEST(FigureRanges, ZeroForNoneOrAtLeastTheFloor)
{
    const given::Range range{1.0, false, 6e7, false, true};
    for (double value : {0.0, 1.0, 470.0, 6e7}) {
        EXPECT_TRUE(range.contains(value)) << value;
    }
    for (double value : {-1.0, -0.0001, 1e-300, 0.5, 0.9999, 6.0001e7}) {
        EXPECT_FALSE(range.contains(value)) << value;
    }
    const std::string why = "cannot be a wind heeling moment: it is zero for no wind, or at least 1 t m, as a moment "
                            "so slight heels no ship";
    EXPECT_EQ(refusal(Json{{"wind_heeling_moment_tm", 0.5}}), "wind_heeling_moment_tm = 0.5 t m " + why);
    EXPECT_EQ(refusal(Json{{"wind_heeling_moment_tm", -3}}), "wind_heeling_moment_tm = -3.0 t m " + why);
    EXPECT_EQ(refusal(Json{{"wind_heeling_moment_tm", 0}}), "");
    EXPECT_EQ(refusal(Json{{"wind_heeling_moment_tm", 1}}), "");
    // The range the table gives the name keeps zero in.
    const auto range_of = given::range_of("wind_heeling_moment_tm", true, std::nullopt);
    ASSERT_TRUE(range_of);
    EXPECT_TRUE(range_of->contains(0.0));
    EXPECT_FALSE(range_of->contains(0.5));
}
