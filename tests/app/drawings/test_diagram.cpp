// Choosing the condition drawing for a solved problem, the readers of the
// results mapping and the Diagram's SVG document.

#include "app/drawings/diagram.h"
#include "app/drawings/diagram_gather.h"
#include "app/drawings/diagram_kit.h"
#include "app/working/working.h"

#include "stability/errors.h"

#include "app/fixtures/diagram_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using app::for_result;
using app::gather::section_figures;
using diagram_test::fixture;
using diagram_test::text_element;
using diagram_test::texts;
using stability::Json;

// The base comes in by value, so the fixture or shared table it was copied from stays as it was. A
// name present in both takes the value from extra, and a list under that name is replaced whole,
// not joined.
Json with(Json base, const Json& extra)
{
    for (const auto& [key, value] : extra.items()) {
        base[key] = value;
    }
    return base;
}

// Works on its own copy as well. A name the base does not hold is passed by, so a misspelt name
// here would leave the results complete and test something else.
Json without(Json base, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        base.erase(name);
    }
    return base;
}

// Rests on text_element giving an empty string when no text element carries the content.
bool has_text(const std::string& svg, const std::string& content)
{
    return !text_element(svg, content).empty();
}

// ---------------------------------------------------------------------------
// Readers

TEST(DiagramReaders, NumTakesTheFirstRealFiniteNumberAndAStatedZeroStops)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using app::drawing::num;
    // Zero is a stated figure, so the search ends at a and does not go on to 5.5.
    EXPECT_EQ(num(Json{{"a", 0}, {"b", 5.5}}, {"a", "b"}), 0.0);
    // A flag is not read as the number 1; the search passes to the next name.
    EXPECT_EQ(num(Json{{"a", true}, {"b", 5.5}}, {"a", "b"}), 5.5);
    EXPECT_EQ(num(Json{{"a", nan}, {"b", 2}}, {"a", "b"}), 2.0);
    // Both names are present but neither holds a finite number, so the answer is nothing, not the
    // last value tried.
    EXPECT_EQ(num(Json{{"a", inf}, {"b", -inf}}, {"a", "b"}), std::nullopt);
    // A number written as a string is not parsed, and null counts as absent.
    EXPECT_EQ(num(Json{{"a", "7.0"}, {"b", nullptr}}, {"a", "b"}), std::nullopt);
    EXPECT_EQ(num(Json{{"b", 3}}, {"a", "b"}), 3.0);
    // Results that are a list have no names to look up; the reader answers with nothing and does
    // not throw.
    EXPECT_EQ(num(Json::array({1, 2}), {"a"}), std::nullopt);
}

TEST(DiagramReaders, ListOfWantsThreeOrMoreNumbersAndNothingElse)
{
    using app::drawing::list_of;
    const Json r = {{"mixed", {0.1, 0.2, "x", 0.3, 0.4}},
                    {"short", {0.1, 0.2}},
                    {"flags", {0.1, true, 0.3}},
                    {"good", {0, 0.2, 0.4}}};
    // One word among four good numbers refuses the whole list. The Simpson drawing is more
    // lenient: the dispatch table below has it keep the four numbers of the same list.
    EXPECT_EQ(list_of(r, {"mixed"}), std::nullopt);
    EXPECT_EQ(list_of(r, {"short"}), std::nullopt);
    EXPECT_EQ(list_of(r, {"flags"}), std::nullopt);
    // The names are tried in order and a refused list does not end the search: three fail here
    // before good is taken. Its whole-number 0 is accepted as a double.
    EXPECT_EQ(list_of(r, {"mixed", "short", "flags", "good"}), (std::vector<double>{0, 0.2, 0.4}));
}

TEST(DiagramReaders, FormatterAndEasing)
{
    using app::drawing::ease;
    using app::drawing::fmt;
    // With no further arguments the figure gets three decimals and the unit m. An empty unit, as
    // two lines down, leaves no trailing space.
    EXPECT_EQ(fmt(8.35), "8.350 m");
    EXPECT_EQ(fmt(1234.4, 0, "tm"), "1234 tm");
    EXPECT_EQ(fmt(0.12345, 4, ""), "0.1235");
    // A missing figure becomes empty text, whereas NaN throws, so a failed calculation cannot
    // reach the drawing as a label.
    EXPECT_EQ(fmt(std::nullopt), "");
    EXPECT_THROW(fmt(std::numeric_limits<double>::quiet_NaN()), stability::ArithmeticError);
    EXPECT_EQ(ease(-1), 0.0);
    EXPECT_EQ(ease(0.5), 0.5);
    EXPECT_EQ(ease(2), 1.0);
    // NaN would slip through a plain comparison with 0 and 1, so its result is pinned here: it
    // counts as the start of the movement.
    EXPECT_EQ(ease(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// ---------------------------------------------------------------------------
// Dispatch: results mapping in, kind (or nothing) and title out

struct DispatchCase {
    // Passed to SCOPED_TRACE, so a failure names the row it came from.
    const char* name;
    std::string id;
    Json result;
    std::string kind;  // "" for no drawing
    // Compared only when a kind is expected; rows without a drawing leave it empty.
    std::string title;
};

// Each row gives a problem id, the results and the drawing they must lead to. Many rows take a
// working set of results and drop or add one name, so that the figure which tips the choice stands
// out. P-GZ-CRIT shows the order of fallback: the list of ordinates, then the landmarks, then the
// section, then nothing.
std::vector<DispatchCase> dispatch_cases()
{
    // Within this function the name hides the gathering function section_figures brought in at the
    // top. KG and KM are enough for a section; the row SectionNeedsKm shows that without km_m
    // there is none.
    const Json section_figures = {{"kg_fluid_m", 7.6}, {"km_m", 8.4}};
    // A greatest GZ and its angle are enough to sketch a curve. The angle must be above zero: with
    // 0 in its place, and no section figures to fall back on, the row
    // GzCritLandmarkAngleNotAboveZero expects nothing.
    const Json landmark_figures = {{"max_gz_m", 0.6}, {"angle_max_gz_deg", 38}};
    // When adding a row, mind what else the results could feed.
    // WindPerAngleNamesOfAnotherCountFallToTheSection adds one gz_60deg_m, which breaks the match
    // between names and ordinates, and also KG and KM; without those two it would not show where
    // the choice goes next.
    return {
        {"Simpson", "P-SIMPSON", fixture("simpson"), "curve", "The curve, and Simpson's ordinates"},
        {"SimpsonKeepsTheNumbersOfAMixedList", "P-SIMPSON", Json{{"ordinates_m", {0.1, 0.2, "x", 0.3, 0.4}}}, "curve",
         "The curve, and Simpson's ordinates"},
        {"SimpsonWithoutOrdinates", "P-SIMPSON", without(fixture("simpson"), {"ordinates_m"}), "", ""},
        {"SimpsonWithTooFewNumbers", "P-SIMPSON", Json{{"ordinates", {0.1, "x", 0.3}}}, "", ""},
        {"GzCurve", "P-GZ-CRIT", fixture("gz_crit"), "curve", "The curve of statical stability"},
        {"GzCritWithoutListTakesTheLandmarks", "P-GZ-CRIT", with(landmark_figures, section_figures), "curve",
         "The curve, sketched from its landmarks"},
        {"GzCritWithoutLandmarksTakesTheSection", "P-GZ-CRIT", section_figures, "section", "Where K, B, G and M are"},
        {"GzCritWithNothing", "P-GZ-CRIT", Json::object(), "", ""},
        {"GzCritLandmarkAngleNotAboveZero", "P-GZ-CRIT", Json{{"max_gz_m", 0.6}, {"angle_max_gz_deg", 0}}, "", ""},
        {"WindAtThePerAngleNames", "P-WIND", fixture("wind"), "curve", "The curve of statical stability"},
        {"WindPerAngleNamesOfAnotherCountFallToTheSection", "P-WIND",
         with(fixture("wind"), with(Json{{"gz_60deg_m", 0.3}}, section_figures)), "section", "Where K, B, G and M are"},
        {"GrainCurve", "P-GRAIN-KN", Json{{"gz_m", {0, 0.1, 0.2}}, {"heel_angles_deg", {0, 12, 24}}}, "curve",
         "The curve of statical stability"},
        {"CurveOnlyForItsFamilies", "P-KG-GM", Json{{"gz_m", {0, 0.1, 0.2}}, {"angles_deg", {0, 12, 24}}}, "", ""},
        {"Sketch", "P-GZ-SKETCH", fixture("gz_sketch"), "shape", "The effect on the curve of loading deck cargo"},
        {"SketchOfTheGmAlone", "P-GZ-SKETCH", Json{{"gm", "increased"}}, "shape", "The effect on the curve"},
        {"SketchOfTheLollScenarioHasNoWords", "P-GZ-SKETCH", Json{{"scenario", "angle of loll"}}, "", ""},
        {"Landmarks", "P-GZ-STAGES", fixture("gz_stages"), "curve", "The curve, sketched from its landmarks"},
        {"Strength", "P-STRENGTH", fixture("strength"), "stress", "Load, shear force and bending moment"},
        {"StressCurvesNeedTwoPanels", "P-STRESS-CURVES", without(fixture("strength"), {"load_t_per_m", "shear_force_t"}),
         "", ""},
        {"MaxKg", "P-MAXKG", fixture("maxkg"), "bars", "Her KG against the limit"},
        {"MaxKgWithoutLimitTakesTheSection", "P-MAXKG", section_figures, "section", "Where K, B, G and M are"},
        {"GrainMoment", "P-GRAIN-GHM", fixture("grain_ghm"), "bars", "The grain heeling moment against the limit"},
        {"AirDraught", "P-AIRDRAFT", fixture("airdraft"), "airdraught", "Under the span"},
        {"AirDraughtWithoutSpan", "P-AIRDRAFT", without(fixture("airdraft"), {"permitted_air_draught_m"}), "", ""},
        {"Dock", "P-DOCK", fixture("dock"), "dock", "On the blocks"},
        {"DockNeedsBothDraughts", "P-DOCK", without(fixture("dock"), {"draught_aft_m"}), "", ""},
        {"DockMaxTrim", "P-DOCK-MAXTRIM", fixture("dock_maxtrim"), "dock", "The greatest trim she may enter with"},
        {"DockMaxTrimWithoutTrimTakesTheProfile", "P-DOCK-MAXTRIM",
         with(without(fixture("dock_maxtrim"), {"max_trim_m"}),
              Json{{"draught_fwd_final_m", 4.6}, {"draught_aft_final_m", 5.4}}),
         "profile", "The ship in profile"},
        {"WindCriterion", "P-WIND-IMO", fixture("wind_imo"), "wind", "The severe wind and rolling criterion"},
        {"WindCriterionNeedsPhi0", "P-WIND-IMO", without(fixture("wind_imo"), {"phi0_deg"}), "", ""},
        {"BilgeMid", "P-BILGE-MID", fixture("bilge_mid"), "bilge", "The bilged compartment"},
        {"BilgeEnd", "P-BILGE-END", fixture("bilge_end"), "bilge", "The bilged compartment"},
        {"Permeability", "P-PERMEABILITY", fixture("bilge_mid"), "bilge", "The bilged compartment"},
        {"TrimProfile", "P-TRIM-LCB", fixture("trim_lcb"), "profile", "The ship in profile"},
        {"SurveyProfile", "P-SURVEY", Json{{"draught_fp_m", 5.1}, {"draught_ap_m", 5.9}}, "profile",
         "The ship in profile"},
        {"ListSection", "P-LIST-FSM", fixture("list_fsm"), "section", "Where K, B, G and M are"},
        {"LollSection", "P-LOLL", fixture("loll"), "section", "Where K, B, G and M are"},
        {"SectionNeedsKm", "P-LIST-FSM", without(fixture("list_fsm"), {"km_m"}), "", ""},
        {"IdWithoutADrawing", "P-NOPE", with(fixture("list_fsm"), fixture("trim_lcb")), "", ""},
        {"ResultNotAMapping", "P-LIST-FSM", Json::array({1, 2, 3}), "", ""},
    };
}

TEST(DiagramDispatch, EachResultGetsItsDrawingOrNone)
{
    for (const DispatchCase& c : dispatch_cases()) {
        SCOPED_TRACE(c.name);
        const auto diagram = for_result(c.id, c.result);
        // An empty kind must leave the loop body here, since the checks below need a diagram to
        // look at.
        if (c.kind.empty()) {
            EXPECT_FALSE(diagram.has_value());
            continue;
        }
        // ASSERT ends the whole test on failure, so later rows are not tried; it guards the
        // dereferences that follow.
        ASSERT_TRUE(diagram.has_value());
        EXPECT_EQ(diagram->kind(), c.kind);
        EXPECT_EQ(diagram->title(), c.title);
        EXPECT_FALSE(diagram->note().empty());
        // Choosing a drawing and painting it are separate steps, and painting can throw on figures
        // that were good enough to be chosen. Both ends of the movement are therefore painted for
        // each row that has a drawing.
        EXPECT_NO_THROW(diagram->svg(0.0));
        EXPECT_NO_THROW(diagram->svg(1.0));
    }
}

TEST(DiagramDispatch, ForWorkingReadsTheWorkingsIdAndResults)
{
    // The results stand in the third argument; the second is left as an empty object, so the
    // drawing can come from nothing but the id and the results.
    const app::Working working(QStringLiteral("P-TRIM-LCB"), Json::object(), fixture("trim_lcb"));
    const auto diagram = app::for_working(working);
    ASSERT_TRUE(diagram.has_value());
    EXPECT_EQ(diagram->kind(), "profile");
    // A default Working has nothing to draw, and asking for its diagram gives an empty optional,
    // not an error.
    EXPECT_FALSE(app::for_working(app::Working()).has_value());
}

TEST(DiagramDispatch, TheDefaultWorkedExampleIsDrawnInProfile)
{
    const auto working = app::solve_default();
    ASSERT_TRUE(working.has_value());
    const auto diagram = app::for_working(*working);
    ASSERT_TRUE(diagram.has_value());
    EXPECT_EQ(diagram->kind(), "profile");
    EXPECT_NO_THROW(diagram->svg(0.0));
    const std::string svg = diagram->svg(1.0);
    // The search begins at the closing bracket of the tag and stops after the word, so it finds a
    // text starting with trim whatever figure follows.
    EXPECT_NE(svg.find(">trim "), std::string::npos);
    EXPECT_NE(svg.find(">centre of flotation<"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The figures gathered

TEST(DiagramFigures, AStatedZeroIsHerFigureAndFlagsArePassedOver)
{
    // kg_fluid_m is read before kg_effective_m. Its zero is kept, so the label is 0.000 m and the
    // 8.1 must not appear.
    const auto zero = for_result("P-MAXKG", Json{{"kg_fluid_m", 0}, {"kg_effective_m", 8.1}, {"max_kg_m", 8.2}});
    ASSERT_TRUE(zero);
    EXPECT_TRUE(has_text(zero->svg(1), "0.000 m"));
    EXPECT_FALSE(has_text(zero->svg(1), "8.100 m"));

    // The same results with a flag in the first place: true is not a KG, so the reader goes on to
    // 8.1.
    const auto flag = for_result("P-MAXKG", Json{{"kg_fluid_m", true}, {"kg_effective_m", 8.1}, {"max_kg_m", 8.2}});
    ASSERT_TRUE(flag);
    EXPECT_TRUE(has_text(flag->svg(1), "8.100 m"));
}

TEST(DiagramFigures, ADividedVehicleDeckIsDrawnWithTheDividedDecksG)
{
    // The two KGs lie on either side of KM. Open, GM is 8.25 - 8.964 = -0.714 m; divided, it is
    // 8.25 - 7.878 = 0.372 m. Taking the wrong one would turn a stable ship into an unstable one
    // in the drawing.
    const Json open = {{"kg_fluid_m", 8.964}, {"kg_fluid_one_bulkhead_m", 7.878}, {"km_m", 8.25}};
    Json divided = open;
    divided["deck_divided"] = true;
    const auto as_open = section_figures(open);
    const auto as_divided = section_figures(divided);
    ASSERT_TRUE(as_open && as_divided);
    EXPECT_DOUBLE_EQ(as_open->kg, 8.964);
    EXPECT_DOUBLE_EQ(as_divided->kg, 7.878);
}

TEST(DiagramFigures, SectionAngleIsAMagnitudeOfAtMostSixtyDegrees)
{
    const Json base = {{"kg_m", 7.0}, {"km_m", 7.8}};
    // 65 is over the limit of 60 and is dropped, not cut back to 60. The heel of 5 beside it is
    // not taken instead, so she is drawn upright with the general note.
    const auto loll = for_result("P-LOLL", with(base, Json{{"loll_deg", 65}, {"heel_deg", 5}}));
    ASSERT_TRUE(loll);
    EXPECT_EQ(loll->note(), "Drawn to the figures in the working: the waterline at her draught, and each centre at "
                            "its own height above the keel.");
    EXPECT_EQ(loll->svg(1).find("heeled"), std::string::npos);
    EXPECT_EQ(loll->svg(1).find("rotate("), std::string::npos);

    // The sign is removed for drawing and captions: -8 is written as 8.0. No side is read from the
    // minus sign, so the caption ends at the word degrees.
    const auto list = for_result("P-LIST-FSM", with(base, Json{{"list_deg", -8}}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->note(), "She is drawn at the angle of list the engine calculated: at rest, with G off the "
                            "centreline and directly under M, so there is no lever.");
    EXPECT_TRUE(has_text(list->svg(1), "list 8.0 degrees"));
    EXPECT_TRUE(has_text(list->svg(1), "8.0\u00B0"));

    const auto zero = for_result("P-LIST-FSM", with(base, Json{{"list_final_deg", 0}, {"list_deg", 5}}));
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->svg(1).find("heeled"), std::string::npos);
}

TEST(DiagramFigures, SectionKindIsTheNameTheAngleIsWrittenUnder)
{
    // A list at rest, a loll or a heel, with the side named in the results.
    const Json base = {{"kg_m", 7.0}, {"km_m", 7.8}, {"draught_m", 6.0}};
    // The first row gives the same 5.9 as a list and as a heel, and the list names the caption.
    // The side may come from list_side or heel_side; a side of unknown is left out, so the last
    // two rows share one caption.
    const struct {
        const char* id;
        Json angle;
        const char* caption;
    } cases[] = {
        {"P-LIST-DISTRIB", {{"list_deg", 5.9}, {"heel_deg", 5.9}, {"list_side", "starboard"}},
         "list 5.9 degrees to starboard"},
        {"P-LIST-DERRICK", {{"max_list_deg", 11.2}, {"heel_side", "port"}}, "list 11.2 degrees to port"},
        {"P-LOLL", {{"loll_deg", 7.5}, {"angle_of_loll_deg", 7.5}}, "angle of loll 7.5 degrees"},
        {"P-TURN", {{"heel_deg", 5.0}}, "heeled 5.0 degrees"},
        {"P-TURN", {{"heel_deg", 5.0}, {"heel_side", "unknown"}}, "heeled 5.0 degrees"},
    };
    for (const auto& c : cases) {
        // The base has no angle of its own, so the caption can come only from the row.
        const auto d = for_result(c.id, with(base, c.angle));
        ASSERT_TRUE(d) << c.caption;
        EXPECT_TRUE(has_text(d->svg(1), c.caption)) << c.caption;
    }
    // GG1 is written beside the shift of G when the results give it.
    const auto gg1 = for_result("P-LIST-DISTRIB", with(base, Json{{"list_deg", 5.9}, {"gg_h_m", 0.082}}));
    ASSERT_TRUE(gg1);
    EXPECT_TRUE(has_text(gg1->svg(1), "GG1 0.082 m"));
    // A loll's note says where G is and why the lever is nil.
    const auto loll = for_result("P-LOLL", with(base, Json{{"loll_deg", 7.5}}));
    ASSERT_TRUE(loll);
    // Just the phrase that gives the reason is looked for, so the rest of the note may be
    // reworded.
    EXPECT_NE(loll->note().find("GZ is nil"), std::string::npos);
}

TEST(DiagramFigures, SectionTakesGAndItsShiftAtTheInstantOfTheAngle)
{
    // A derrick's lift publishes G before the lift, with the weight at the
    // head and after it has landed; the drawing pairs each with its own list.
    const Json lift = {{"km_m", 8.16},        {"kg_fluid_m", 7.6},   {"kg_lifted_m", 7.702},
                       {"kg_after_m", 7.188}, {"gg_h_m", 0.0908},   {"gg_h_at_lift_m", 0.0908}};
    // A final list after a lift must come without GG1: over the GM after the lift, 8.16 - 7.188 =
    // 0.972 m, the shift of 0.0908 would mean about 5.3 degrees, not the 1.0 stated. The last two
    // rows hold no lift figures, so their gg_h_m belongs to the angle given and is kept.
    const struct {
        const char* what;
        Json figures;
        double kg;
        std::optional<double> gg1;
    } cases[] = {
        {"the list during the lift goes with G raised by the weight at the head", with(lift, Json{{"list_deg", 11.2}}),
         7.702, 0.0908},
        {"the list after the lift goes with G after it, without the lift's shift",
         with(lift, Json{{"list_final_deg", 1.0}, {"list_deg", 11.2}}), 7.188, std::nullopt},
        {"a list with no lift takes the fluid KG and the stated shift",
         Json{{"km_m", 8.16}, {"kg_fluid_m", 7.5}, {"kg_final_m", 7.6}, {"gg_h_m", 0.05}, {"list_deg", 4.4}}, 7.5,
         0.05},
        {"a final list with no lift keeps the stated shift",
         Json{{"km_m", 8.16}, {"kg_final_m", 7.5}, {"gg_h_m", 0.05}, {"list_final_deg", 4.4}}, 7.5, 0.05},
    };
    for (const auto& c : cases) {
        const auto f = app::gather::section_figures(c.figures);
        ASSERT_TRUE(f) << c.what;
        EXPECT_DOUBLE_EQ(f->kg, c.kg) << c.what;
        // Comparing the optionals themselves covers both outcomes: two empty ones are equal, and
        // an empty one differs from any value, even zero.
        EXPECT_EQ(f->gg1, c.gg1) << c.what;
    }
}

TEST(DiagramFigures, WindCaptionSaysWhetherTheAreasWereCompared)
{
    const char* rule = "area b, from phi1, must exceed area a";
    const char* not_made = "area b against area a not assessed: phi0 is within its limit";
    // Gives two answers, whether the rule is shown and whether the words for no comparison are
    // shown. Checking both at once proves that one caption replaces the other.
    const auto captions = [&](const Json& r) {
        const auto d = for_result("P-WIND-IMO", r);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must
        // return a pair; the line below covers the case of no diagram.
        EXPECT_TRUE(d);
        return d ? std::make_pair(has_text(d->svg(1), rule), has_text(d->svg(1), not_made))
                 : std::make_pair(false, false);
    };
    EXPECT_EQ(captions(fixture("wind_imo")), std::make_pair(true, false));
    // A verdict of no still means that the areas were compared. The caption turns on whether
    // complies is there, not on what it says.
    EXPECT_EQ(captions(with(fixture("wind_imo"), Json{{"complies", "no"}})), std::make_pair(true, false));
    EXPECT_EQ(captions(without(fixture("wind_imo"), {"complies"})), std::make_pair(false, true));
    // The weather criterion's own worked example stops at phi0.
    const auto example = app::solve_default(QStringLiteral("P-WIND-IMO"));
    ASSERT_TRUE(example);
    // The caption is looked at only when the results hold no verdict, since with one the other
    // caption would be due.
    if (!example->result().contains("complies")) {
        const auto d = app::for_working(*example);
        ASSERT_TRUE(d);
        EXPECT_TRUE(has_text(d->svg(1), not_made));
        EXPECT_FALSE(has_text(d->svg(1), rule));
    }
}

TEST(DiagramFigures, SectionKeepsKbOnlyStrictlyBetweenKeelAndM)
{
    const Json base = {{"kg_m", 7.0}, {"km_m", 7.8}};
    // 7.8 is KM itself, so the upper bound is strict, as is the lower one at 0. A KB outside the
    // range removes B from the drawing but leaves the section standing, which the ASSERT in the
    // loop confirms.
    for (double kb : {7.8, 8.2, 0.0, -1.0}) {
        const auto d = for_result("P-LOLL", with(base, Json{{"kb_m", kb}}));
        ASSERT_TRUE(d);
        EXPECT_FALSE(has_text(d->svg(1), "B")) << kb;
    }
    const auto kept = for_result("P-LOLL", with(base, Json{{"kb_m", 4.1}}));
    EXPECT_TRUE(has_text(kept->svg(1), "B"));
    EXPECT_TRUE(has_text(kept->svg(1), "4.100 m"));
}

TEST(DiagramFigures, SimpsonAnglesOfAnotherCountAreNotUsed)
{
    // Three angles cannot be paired with the five ordinates, so the whole angle list is set aside
    // and the axis counts the ordinates from 0 to 4.
    const auto d = for_result("P-SIMPSON", with(fixture("simpson"), Json{{"angles_deg", {0, 10, 20}}}));
    ASSERT_TRUE(d);
    const auto words = texts(d->svg(1));
    EXPECT_TRUE(has_text(d->svg(1), "ordinate"));
    EXPECT_FALSE(has_text(d->svg(1), "angle of heel, degrees"));
    for (const char* label : {"0", "1", "2", "3", "4"}) {
        EXPECT_TRUE(has_text(d->svg(1), label)) << label;
    }
    // 20 could come only from the refused angles, so its absence shows that they were not used in
    // part.
    EXPECT_FALSE(has_text(d->svg(1), "20"));

    const auto stated = for_result("P-SIMPSON", fixture("simpson"));
    EXPECT_TRUE(has_text(stated->svg(1), "angle of heel, degrees"));
    EXPECT_TRUE(has_text(stated->svg(1), "area 0.1234 metre-radians"));
}

TEST(DiagramFigures, SimpsonMultipliersFallBackToTheFirstRule)
{
    // No multipliers are given, so three ordinates get 1, 4, 1, which leaves exactly one gold 4 to
    // count below.
    const auto d = for_result("P-SIMPSON", Json{{"ordinates_m", {0, 0.1, 0.25}}, {"area_mrad", 0}});
    ASSERT_TRUE(d);
    const std::string svg = d->svg(1);
    EXPECT_TRUE(has_text(svg, "x"));
    // The whole run of attributes is matched so that a 4 elsewhere is not counted. It also ties
    // the test to their order in the document.
    EXPECT_EQ(diagram_test::count(svg, "fill=\"#A07A25\" font-weight=\"700\" text-anchor=\"middle\">4<"), 1);
    EXPECT_EQ(svg.find("metre-radians"), std::string::npos);  // a zero area is not captioned
}

TEST(DiagramFigures, WindHeelingLeverFromTheResidualsOrAConstant)
{
    const auto residual = for_result("P-WIND", fixture("wind"));
    ASSERT_TRUE(residual);
    EXPECT_TRUE(has_text(residual->svg(1), "heeling lever"));

    // A lever of zero gives no second curve and no label, while the area caption stays.
    const auto none = for_result("P-GZ-CRIT", with(fixture("gz_crit"), Json{{"heeling_lever_m", 0}}));
    EXPECT_FALSE(has_text(none->svg(1), "heeling lever"));
    EXPECT_TRUE(has_text(none->svg(1), "area to 30 degrees 0.1107 metre-radians"));
}

TEST(DiagramFigures, WindVerdictReadsTrueFalseAndTheWordsYesNo)
{
    // Case and surrounding spaces do not matter for the words. A null pointer in shown means that
    // no verdict may be drawn: neither another word nor the number 1 is taken as yes.
    const struct {
        Json complies;
        const char* shown;
    } cases[] = {
        {true, "complies"}, {"yes", "complies"}, {" YES ", "complies"},
        {false, "DOES NOT comply"}, {"No", "DOES NOT comply"}, {"maybe", nullptr}, {1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complies.dump());
        const auto d = for_result("P-WIND-IMO", with(fixture("wind_imo"), Json{{"complies", c.complies}}));
        ASSERT_TRUE(d);
        const std::string svg = d->svg(1);
        if (c.shown) {
            EXPECT_TRUE(has_text(svg, c.shown));
        } else {
            // Both wordings must be absent; checking one alone would let an unclear value pass as
            // the opposite verdict.
            EXPECT_FALSE(has_text(svg, "complies"));
            EXPECT_FALSE(has_text(svg, "DOES NOT comply"));
        }
    }
}

TEST(DiagramFigures, WindVerdictPrefersTheTrueFalseValue)
{
    Json r = fixture("wind_imo");
    r.erase("complies");
    // With complies gone, the verdict comes from complies_bool alone. Its false must be shown as a
    // failure and not be mistaken for a missing value; erasing it as well then removes the
    // verdict.
    r["complies_bool"] = false;
    EXPECT_TRUE(has_text(for_result("P-WIND-IMO", r)->svg(1), "DOES NOT comply"));
    r.erase("complies_bool");
    const std::string svg = for_result("P-WIND-IMO", r)->svg(1);
    EXPECT_FALSE(has_text(svg, "complies"));
    EXPECT_FALSE(has_text(svg, "DOES NOT comply"));
}

TEST(DiagramFigures, MaxTrimDraughtsLieHalfTheTrimEitherSideOfTheMean)
{
    // TMD 5.0, trim 1.45: aft 5.725 and forward 4.275 at 13 px a metre. Her
    // keel first falls 1.45 x 13 = 18.9 px to the forward end of its flat;
    // on the blocks it is level at y 255, the water level 4.275 m above it.
    const auto d = for_result("P-DOCK-MAXTRIM", fixture("dock_maxtrim"));
    ASSERT_TRUE(d);
    EXPECT_NE(d->svg(0).find("L 102.0 225.0 L 394.0 206.2"), std::string::npos);
    // y is 255 - 4.275 x 13 = 199.4, and both ends have the same height because the water stays
    // level while the ship moves.
    EXPECT_NE(d->svg(1).find("M 18.0 199.4 L 502.0 199.4"), std::string::npos);
    EXPECT_TRUE(has_text(d->svg(1), "P  180.4 t"));
    EXPECT_TRUE(has_text(d->svg(1), "GM at the critical instant  0.300 m"));
}

TEST(DiagramFigures, BilgedCompartmentShareOfTheLength)
{
    const auto end = for_result("P-BILGE-END", fixture("bilge_end"));  // 12 m of 90 m, at the end
    ASSERT_TRUE(end);
    // The hull is 312 px long from x 44, so 12 m of 90 m takes 312 x 12 / 90 = 41.6 px and ends at
    // 85.6.
    EXPECT_NE(end->svg(1).find("d=\"M 44.0 134.3 L 85.6 134.3 L 85.6 244.0"), std::string::npos);

    // The bilging solvers write no compartment length: the default share is drawn.
    const auto mid = for_result("P-BILGE-MID", fixture("bilge_mid"));
    // The default share is 0.22 of the length: 312 x 0.22 = 68.6 px, set evenly about the middle
    // at x 200, which gives 165.7 and 234.3.
    EXPECT_NE(mid->svg(1).find(" L 234.3 244.0 L 165.7 244.0 Z"), std::string::npos);

    // A stated length of 90 m is not drawn; the compartment keeps the same corners as when no
    // length is given.
    const auto longer = for_result("P-BILGE-MID", with(fixture("bilge_mid"), Json{{"compartment_length_m", 90}}));
    EXPECT_NE(longer->svg(1).find(" L 234.3 244.0 L 165.7 244.0 Z"), std::string::npos);

    // An end compartment is drawn at her trim when the results give the bilged
    // draughts at the ends, and without them says the trim is not drawn.
    EXPECT_TRUE(has_text(end->svg(1), "trim not drawn"));
    // Both end draughts are added to the same fixture, so the change in the captions comes from
    // them alone.
    const auto trimmed = for_result("P-BILGE-END", with(fixture("bilge_end"), Json{{"draught_fwd_final_m", 3.3},
                                                                                  {"draught_aft_final_m", 4.8}}));
    ASSERT_TRUE(trimmed);
    EXPECT_FALSE(has_text(trimmed->svg(1), "trim not drawn"));
    EXPECT_TRUE(has_text(trimmed->svg(1), "A 4.800 m"));
    EXPECT_TRUE(has_text(trimmed->svg(1), "F 3.300 m"));
    // Amidships there is no trim to draw, and none is said.
    EXPECT_FALSE(has_text(mid->svg(1), "trim not drawn"));
}

// ---------------------------------------------------------------------------
// The document

TEST(DiagramSvg, HeadAndClampedPositions)
{
    const auto d = for_result("P-TRIM-LCB", fixture("trim_lcb"));
    ASSERT_TRUE(d);
    const std::string svg = d->svg();
    // rfind with position 0 can match only at the very start, so this tests the head as a prefix
    // without searching the rest.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"520\" height=\"300\" viewBox=\"0 0 520 300\" "
                        "fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">",
                        0),
              0u);
    // Six is the length of the closing tag; nothing, not even a line break, may follow it.
    EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>");
    EXPECT_EQ(d->svg(-1), d->svg(0));
    EXPECT_EQ(d->svg(2), d->svg(1));
    // Called without a position, svg gives the finished drawing.
    EXPECT_EQ(svg, d->svg(1));
    // Without this check a drawing that ignored its position would pass the clamping checks above.
    EXPECT_NE(d->svg(0), d->svg(1));
}

TEST(DiagramSvg, APainterThatCannotScaleFailsTheDocument)
{
    // Zero is a stated draught, so the drawing is chosen. There is then no height to scale by, and
    // the error has to come from svg, not from the choice and not as a document with broken
    // coordinates.
    const auto d = for_result("P-BILGE-MID", Json{{"draught_initial_m", 0}, {"draught_final_m", 0}});
    ASSERT_TRUE(d);
    EXPECT_THROW(d->svg(1), stability::ArithmeticError);
    // The same for the other painter, this time at the first position, so the failure does not
    // wait for the end of the movement.
    const auto a = for_result("P-AIRDRAFT", Json{{"air_draught_m", 0}, {"permitted_air_draught_m", 0}});
    ASSERT_TRUE(a);
    EXPECT_THROW(a->svg(0), stability::ArithmeticError);
}

}  // namespace
