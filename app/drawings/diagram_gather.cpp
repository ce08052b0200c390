// Gathering each drawing's figures from a results mapping: one function per
// kind of drawing, in the order for_result tries them.

#include "app/drawings/diagram_gather.h"

#include "app/drawings/diagram_curves.h"
#include "app/drawings/diagram_kit.h"
#include "app/drawings/diagram_ship.h"
#include "app/kit/svg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace app::gather {

using drawing::list_of;
using drawing::num;
using drawing::text_of;
using stability::Json;

namespace {

// Binds one set of figures to its painter. The result holds the kind, title, note and a function
// of t alone, so whoever draws it needs no knowledge of the figures' type. Each gatherer below
// that finds what it needs ends here; one that does not returns nothing instead.
template <typename Figures, typename Paint>
Diagram make(std::string kind, std::string title, std::string note, Figures figures, Paint paint)
{
    // The figures are moved into the lambda, which then owns them. Capturing by reference would
    // leave it pointing at a parameter that is gone once make returns. The lambda is not mutable,
    // so each call with a new t paints from the same unchanged figures.
    return Diagram(std::move(kind), std::move(title), std::move(note),
                   [figures = std::move(figures), paint](double t) { return paint(figures, t); });
}

// Simpson's ordinates keep the numbers of the first list holding three or
// more of them, dropping any other item.
std::optional<std::vector<double>> simpson_ordinates(const Json& r)
{
    // The order of the names is the order of preference. A name that is missing, is not a list or
    // has fewer than three items is passed over, and the next is tried.
    for (const char* name : {"ordinates_m", "gz_ordinates_m", "ordinates", "gz_values_m", "gz_curve_m"}) {
        const auto it = r.find(name);
        if (it == r.end() || !it->is_array() || it->size() < 3) {
            continue;
        }
        std::vector<double> numbers;
        for (const Json& item : *it) {
            if (drawing::is_figure(item)) {
                numbers.push_back(item.get<double>());
            }
        }
        // The count is taken again after the non-figures are dropped: four items of which one is
        // null still give three ordinates, but three items of which one is null give two, and the
        // search goes on to the next name.
        if (numbers.size() >= 3) {
            return numbers;
        }
    }
    return std::nullopt;
}

// Builds the caption with the area to four places. A missing area and an area of exactly 0 both
// give an empty string, which the curve painter takes as no caption and gz_curve takes as no limit
// to the shading.
std::string area_caption(const std::string& before, std::optional<double> area)
{
    if (!area || *area == 0) {
        return {};
    }
    return before + drawing::fmt(area, 4, "") + " metre-radians";
}

// Nothing comes back both when the name has no text and when the text is not a word of change that
// way() knows, so a caller cannot tell the two apart.
std::optional<int> direction(const Json& r, const char* name)
{
    const auto word = text_of(r, name);
    return word ? drawing::way(*word) : std::nullopt;
}

// An empty string counts as blank too, because all_of is true over an empty range. The character
// is taken as unsigned since isspace is undefined for negative values, which a plain char can
// hold.
bool blank(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Takes the largest magnitude and drops its sign: values of -120 and 80 give a maximum of 120. An
// empty list gives 0, the starting value.
std::string peak_caption(const std::vector<double>& values, const char* unit)
{
    double peak = 0;
    for (double v : values) {
        peak = std::max(peak, std::abs(v));
    }
    return "max " + drawing::fmt(peak, 0, unit);
}

// The verdict as true/false, or as the words "yes"/"no" the weather
// criterion writes.
std::optional<bool> verdict(const Json& r)
{
    // There are three outcomes: true, false, and nothing when the name is missing or its value is
    // neither a boolean nor one of the two words.
    const auto it = r.find("complies");
    if (it == r.end()) {
        return std::nullopt;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    if (it->is_string()) {
        std::string word = it->get<std::string>();
        // All white space goes, inside the word as well as around it, and the case is folded next,
        // so " Yes " compares equal to "yes".
        word.erase(std::remove_if(word.begin(), word.end(), [](unsigned char c) { return std::isspace(c); }),
                   word.end());
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (word == "yes") {
            return true;
        }
        if (word == "no") {
            return false;
        }
    }
    return std::nullopt;
}

}  // namespace

// Needs only a list of ordinates; angles, multipliers and area are added when they can be had.
// Unlike gz_curve it puts no origin in front, since an extra ordinate would upset the count the
// multipliers depend on.
Found simpson(const Json& r)
{
    auto ordinates = simpson_ordinates(r);
    if (!ordinates) {
        return std::nullopt;
    }
    drawing::CurveFigures f;
    f.ordinates = std::move(*ordinates);
    // Angles of another count than the ordinates are not used: the ordinates
    // are then numbered instead.
    const auto angles = list_of(r, {"angles_deg", "ordinate_angles_deg"});
    // The two lists must pair one to one, because each ordinate is plotted at the angle with the
    // same index.
    if (angles && angles->size() == f.ordinates.size()) {
        f.angles = *angles;
    } else {
        // Five ordinates are placed at 0, 1, 2, 3 and 4, and the caption of the axis changes with
        // them so that these numbers are not read as degrees.
        for (std::size_t i = 0; i < f.ordinates.size(); ++i) {
            f.angles.push_back(static_cast<double>(i));
        }
        f.x_caption = "ordinate";
    }
    // Multipliers in the results come before those worked out from the count. Five ordinates
    // without stated ones get 1, 4, 2, 4, 1; an even count such as four gets an empty list, and
    // then none are written.
    f.multipliers = list_of(r, {"multipliers", "multipliers_first_rule"})
                        .value_or(drawing::simpson_multipliers(f.ordinates.size()));
    f.area_caption =
        area_caption("area ", num(r, {"area_mrad", "area_first_rule_mrad", "area_to_30_mrad", "area_0_30_mrad"}));
    return make("curve", "The curve, and Simpson's ordinates",
                "Drawn from the ordinates the engine used, at the angles the question states. The gold figures are "
                "the multipliers; the shaded area is what the rule is finding.",
                std::move(f), drawing::curve);
}

// Draws a curve only from levers whose angles are known. The second curve, the origin and the area
// are then added in that order, because the residual levers must be matched with the ordinates
// before the origin lengthens the list.
Found gz_curve(const Json& r)
{
    auto gz = list_of(r, {"gz_m", "gz_exact_m", "righting_lever_m"});
    if (!gz) {
        return std::nullopt;
    }
    auto angles = list_of(r, {"angles_deg", "heel_angles_deg"});
    // Angles that are missing or of the wrong count are looked for in the names of the per-angle
    // results, which are accepted only when they give exactly one angle for each lever.
    if (!angles || angles->size() != gz->size()) {
        angles = drawing::angles_from_keys(r, gz->size());
    }
    // There is no numbering as a fallback here, as there is for Simpson's ordinates: a righting
    // lever means nothing without its angle of heel.
    if (!angles) {
        return std::nullopt;
    }
    drawing::CurveFigures f;
    f.ordinates = std::move(*gz);
    f.angles = std::move(*angles);
    const auto residual = list_of(r, {"residual_gz_m"});
    const auto lever = num(r, {"wind_heeling_lever_m", "heeling_lever_m"});
    // The residual levers are preferred to a single heeling lever because they give its value at
    // each angle. A list of another length cannot be paired with the ordinates, so the single
    // lever is tried instead.
    if (residual && residual->size() == f.ordinates.size()) {
        drawing::SecondCurve second{{}, "heeling lever"};
        for (std::size_t i = 0; i < f.ordinates.size(); ++i) {
            // The residual lever is GZ less the heeling lever, so the heeling lever is GZ less the
            // residual: 0.40 with a residual of 0.25 gives 0.15.
            second.values.push_back(f.ordinates[i] - (*residual)[i]);
        }
        f.second = std::move(second);
    } else if (lever && *lever != 0) {
        // One figure for the lever is repeated at each angle, which makes a level line across the
        // curve. A lever of 0 adds no second curve.
        f.second = drawing::SecondCurve{std::vector<double>(f.ordinates.size(), *lever), "heeling lever"};
    }
    // A curve of statical stability starts at the origin: upright, no lever.
    if (!f.angles.empty() && f.angles.front() > 0) {
        // Angles 10, 20, 30 become 0, 10, 20, 30, and the ordinates gain a 0 in the same place.
        // Both lists must grow together, or their counts would no longer agree. A table that
        // already begins at 0 is left alone.
        f.angles.insert(f.angles.begin(), 0.0);
        f.ordinates.insert(f.ordinates.begin(), 0.0);
        // The heeling lever is not nil when she is upright, so its first value is repeated at 0
        // degrees rather than a zero being put in.
        if (f.second && !f.second->values.empty()) {
            f.second->values.insert(f.second->values.begin(), f.second->values.front());
        }
    }
    f.tangent_gm = num(r, {"gm_at_57p3_m", "initial_tangent_ordinate_at_57p3_deg_m"});
    f.area_caption =
        area_caption("area to 30 degrees ", num(r, {"area_0_30_mrad", "area_to_30_mrad", "area_mrad"}));
    // The shading is cut at 30 degrees only when the caption naming that angle is written, so that
    // the shaded part and the stated area agree.
    if (!f.area_caption.empty()) {
        f.area_to = 30.0;
    }
    return make("curve", "The curve of statical stability",
                "The righting lever at each angle the engine worked, with the area beneath it. Every point is a "
                "calculated figure.",
                std::move(f), drawing::curve);
}

// Works from words of change rather than figures, and needs a readable direction for at least one
// of maximum GZ, vanishing angle or GM. The range of stability can add a note but cannot bring
// about the drawing by itself.
Found gz_sketch(const Json& r)
{
    const auto peak = direction(r, "max_gz");
    const auto vanishing = direction(r, "angle_vanishing_stability");
    const auto gm = direction(r, "gm");
    if (!peak && !vanishing && !gm) {
        return std::nullopt;
    }
    // A direction that is missing or not understood is drawn as unchanged. The direction of GM has
    // no place in the shape: it serves only to allow the drawing, and its text appears as a note.
    drawing::ShapeFigures f{peak.value_or(0), vanishing.value_or(0), {}};
    const std::pair<const char*, const char*> labelled[] = {{"maximum GZ", "max_gz"},
                                                            {"angle of vanishing stability", "angle_vanishing_stability"},
                                                            {"range of positive stability", "range_positive_stability"},
                                                            {"GM", "gm"}};
    for (const auto& [label, name] : labelled) {
        const auto value = text_of(r, name);
        // The note repeats the text as it was given, whether or not way() can read a direction
        // from it. The table has four rows, which is as many notes as the painter writes, so a
        // fifth would not be seen.
        if (value && !blank(*value)) {
            f.notes.push_back(std::string(label) + ": " + *value);
        }
    }
    std::string title = "The effect on the curve";
    // The scenario completes the sentence begun by the title; without one the title stands as it
    // is.
    if (const auto scenario = text_of(r, "scenario"); scenario && !blank(*scenario)) {
        title += " of " + *scenario;
    }
    return make("shape", std::move(title),
                "SHAPE ONLY, and deliberately so. What the engine establishes for this question is the DIRECTION "
                "each landmark moves, and that is what is drawn. No figure here is a calculated value.",
                std::move(f), drawing::shape_change);
}

// Stands in for a plotted curve when there is no table of levers. The points come from
// landmark_curve, and no multipliers or area are set because the points between the landmarks are
// not calculated ordinates.
Found landmarks(const Json& r)
{
    auto built = drawing::landmark_curve(r);
    if (!built) {
        return std::nullopt;
    }
    drawing::CurveFigures f;
    f.ordinates = std::move(built->values);
    f.angles = std::move(built->angles);
    // Reading the peak and its angle after the two lists have been moved out is sound, since both
    // are plain numbers that the moves do not touch.
    f.area_caption =
        "maximum GZ " + drawing::fmt(built->peak) + " at " + svg::general(built->peak_angle) + " degrees";
    return make("curve", "The curve, sketched from its landmarks",
                "Built from the figures the engine established - the maximum righting lever, the angle it occurs at, "
                "and the angle of vanishing stability. It is a sketch of the right shape, not a plotted table.",
                std::move(f), drawing::curve);
}

// Panels are added in the order load, shear, bending, so that each curve comes after the one it is
// the integral of. Any one of the three may be missing.
Found strength(const Json& r)
{
    drawing::StressFigures f;
    if (auto load = list_of(r, {"load_t_per_m"})) {
        // The load alone is marked to be drawn in steps, and it carries no peak caption.
        f.panels.push_back({std::move(*load), "load", drawing::NOTE, true, ""});
    }
    if (auto shear = list_of(r, {"shear_force_t"})) {
        // The caption must be worked out before the list is moved into the panel. The items in the
        // braces are evaluated from left to right, so calling peak_caption there would read a list
        // already emptied.
        std::string caption = peak_caption(*shear, "t");
        f.panels.push_back({std::move(*shear), "shear", drawing::TEAL, false, std::move(caption)});
    }
    if (auto bending = list_of(r, {"bending_moment_tm"})) {
        std::string caption = peak_caption(*bending, "tm");
        f.panels.push_back({std::move(*bending), "bending", drawing::NAVY, false, std::move(caption)});
    }
    // One curve alone cannot show how each follows from the one above it, so at least two are
    // required.
    if (f.panels.size() < 2) {
        return std::nullopt;
    }
    f.length = num(r, {"lbp_m", "length_m"});
    return make("stress", "Load, shear force and bending moment",
                "Shear force is the area under the load curve, and bending moment the area under the shear force "
                "curve. They are stacked on one length so that can be seen.",
                std::move(f), drawing::stress);
}

// Compares two heights above the keel, and gives nothing unless both are found. The fluid KG is
// named first and the solid KG last, because free surface raises the effective G.
Found max_kg(const Json& r)
{
    const auto hers = num(r, {"kg_fluid_m", "kg_effective_m", "actual_kg_m", "kg_final_m", "kg_solid_m"});
    const auto limit = num(r, {"max_kg_m", "max_kg_permitted_m"});
    if (!hers || !limit) {
        return std::nullopt;
    }
    drawing::BarsFigures f;
    f.hers = *hers;
    f.limit = *limit;
    f.her_label = "her KG, fluid";
    f.limit_label = "maximum permissible KG";
    // A KG exactly at the limit is within it: 8.20 against 8.20 passes, 8.21 does not.
    f.verdict = *hers <= *limit ? "Her KG is within the limit" : "Her KG is ABOVE the limit";
    return make("bars", "Her KG against the limit",
                "The whole answer is which of these is taller. The margin is what she has in hand.", std::move(f),
                drawing::bars);
}

// Takes the same form as max_kg, but for moments: the unit changes to tonne-metres and the figures
// are written without decimals.
Found grain_moment(const Json& r)
{
    const auto hers = num(r, {"actual_heeling_moment_tm", "actual_whm_tm", "grain_heeling_moment_tm"});
    const auto limit = num(r, {"max_permissible_heeling_moment_tm", "allowable_whm_tm", "maximum_permissible_tm"});
    if (!hers || !limit) {
        return std::nullopt;
    }
    drawing::BarsFigures f;
    f.hers = *hers;
    f.limit = *limit;
    f.unit = "tm";
    f.places = 0;
    f.her_label = "actual heeling moment";
    f.limit_label = "maximum permissible";
    // The verdict is worked out here from the two moments, and an actual moment equal to the
    // permissible one complies.
    f.verdict = *hers <= *limit ? "She complies" : "She DOES NOT comply";
    // The angle is only an addition at the side; when it is missing or 0 the bars are drawn
    // without it.
    if (const auto heel = num(r, {"approx_heel_deg", "approximate_heel_deg"}); heel && *heel != 0) {
        f.side_caption = "approximate heel " + drawing::fmt(heel, 1, "") + " degrees";
    }
    return make("bars", "The grain heeling moment against the limit",
                "Read at the final displacement and the virtual VCG, displacement first and VCG second.", std::move(f),
                drawing::bars);
}

// Needs both air draughts. Their order in the braces matters, the present one first and the
// permitted one second, since both are plain numbers and an exchange would compile.
Found air_draught(const Json& r)
{
    const auto present =
        num(r, {"air_draught_present_m", "air_draught_m", "present_air_draught_m", "air_draught_aft_present_m"});
    const auto permitted =
        num(r, {"permitted_air_draught_m", "max_permitted_air_draught_m", "permitted_height_above_water_m"});
    if (!present || !permitted) {
        return std::nullopt;
    }
    return make("airdraught", "Under the span",
                "Her masthead comes down to the permitted air draught as she is ballasted. The clearance is what is "
                "left above it.",
                drawing::AirDraughtFigures{*present, *permitted}, drawing::airdraught);
}

Found dock(const Json& r)
{
    const auto fwd = num(r, {"draught_fwd_m", "draught_fwd_initial_m"});
    const auto aft = num(r, {"draught_aft_m", "draught_aft_initial_m"});
    if (!fwd || !aft) {
        return std::nullopt;
    }
    // Only the two draughts are required. The upthrust, the rise of G and the GM are passed on as
    // found, and a missing one does not stop the drawing.
    drawing::DockingFigures f{*fwd,
                              *aft,
                              num(r, {"p_t", "upthrust_p_t", "p_critical_t", "p_at_critical_instant_t"}),
                              num(r, {"virtual_rise_m", "rise_of_g_m", "virtual_rise_of_g_m", "gg1_m"}),
                              num(r, {"gm_at_critical_instant_m", "gm_ci_m", "gm_m"})};
    return make("dock", "On the blocks",
                "She trims down by the stern until she touches, and P grows as she takes the blocks.", std::move(f),
                drawing::docking);
}

// Uses the same painter as dock, but this question gives a mean draught and a trim, so the
// draughts at the ends are worked out from them.
Found dock_max_trim(const Json& r)
{
    const auto tmd = num(r, {"tmd_m", "draught_m", "tmd_on_entry_m", "true_mean_draught_m"});
    const auto trim = num(r, {"max_trim_m", "maximum_trim_m"});
    if (!tmd || !trim) {
        return std::nullopt;
    }
    // Half the trim is taken off forward and half added aft, which makes the stern the deeper end:
    // a mean of 5.0 and a trim of 1.2 give 4.4 forward and 5.6 aft.
    drawing::DockingFigures f{*tmd - *trim / 2,
                              *tmd + *trim / 2,
                              num(r, {"p_t", "p_max_t", "upthrust_t", "p_force_t"}),
                              num(r, {"virtual_rise_of_g_m", "loss_of_gm_m", "virtual_loss_of_gm_m"}),
                              num(r, {"gm_required_m", "gm_m"})};
    return make("dock", "The greatest trim she may enter with",
                "At this trim the upthrust at the stern takes exactly the GM she can afford to lose.", std::move(f),
                drawing::docking);
}

// Both levers and both of the angles phi0 and phi1 are required. The second angle of the
// comparison and the verdict are optional.
Found wind_imo(const Json& r)
{
    const auto lw1 = num(r, {"lw1_m"});
    const auto lw2 = num(r, {"lw2_m"});
    const auto phi0 = num(r, {"phi0_deg"});
    const auto phi1 = num(r, {"phi1_deg"});
    if (!lw1 || !lw2 || !phi0 || !phi1) {
        return std::nullopt;
    }
    // The true/false verdict first; the weather criterion gives one only when
    // the steady heel fails, since within its limit the two areas are still
    // to be compared.
    std::optional<bool> judged = verdict(r);
    // A boolean under this name replaces whatever was read from "complies"; any other type under
    // it is ignored.
    if (const auto it = r.find("complies_bool"); it != r.end() && it->is_boolean()) {
        judged = it->get<bool>();
    }
    drawing::WindFigures f{*lw1, *lw2, *phi0, *phi1, num(r, {"angle_of_downflooding_deg", "phi2_deg"}), judged};
    // Without a verdict the criterion stopped at phi0, within its limit: the
    // two areas were never compared.
    f.areas_assessed = r.contains("complies");
    return make("wind", "The severe wind and rolling criterion",
                "The two heeling levers and the three angles the Code decides it on. Area b, measured from the roll "
                "to windward, must exceed area a.",
                std::move(f), drawing::wind_criterion);
}

// The id is needed because the same results mapping does not say which kind of bilging it is; only
// the end compartment makes her trim.
Found bilge(std::string_view id, const Json& r)
{
    const auto intact = num(r, {"draught_initial_m", "draught_intact_m"});
    const auto bilged = num(r, {"draught_final_m", "draught_bilged_m"});
    if (!intact || !bilged) {
        return std::nullopt;
    }
    drawing::BilgingFigures f{*intact, *bilged, std::nullopt, id == "P-BILGE-END"};
    // The draughts at the ends are read for an end compartment only, where she no longer floats on
    // an even keel. Otherwise the single bilged draught describes her.
    if (f.at_end) {
        f.fwd_bilged = num(r, {"draught_fwd_final_m", "draught_fwd_m", "draught_forward_m"});
        f.aft_bilged = num(r, {"draught_aft_final_m", "draught_aft_m"});
    }
    const auto compartment = num(r, {"compartment_length_m", "bilged_length_m", "compartment_l_m"});
    const auto ship = num(r, {"lbp_m", "length_m", "ship_length_m"});
    // The fraction is set only when the compartment is longer than 0 and shorter than the ship, so
    // it lies strictly between 0 and 1: 12 m in 120 m gives 0.1. In other cases the figures keep
    // their own default.
    if (compartment && ship && *compartment > 0 && *ship != 0 && *compartment < *ship) {
        f.fraction = *compartment / *ship;
    }
    return make("bilge", "The bilged compartment",
                "Lost buoyancy: nothing is added, she simply has less hull to float on, so she settles.",
                std::move(f), drawing::bilging);
}

// The final draughts are named ahead of the general ones, so that a result holding both is drawn
// in its last condition. The initial draughts, the centre of flotation and the length may be
// missing.
Found profile(const Json& r)
{
    const auto fwd = num(r, {"draught_fwd_final_m", "draught_fwd_m", "draught_fp_m", "final_draught_fwd_m"});
    const auto aft = num(r, {"draught_aft_final_m", "draught_aft_m", "draught_ap_m", "final_draught_aft_m"});
    if (!fwd || !aft) {
        return std::nullopt;
    }
    drawing::ProfileFigures f{*fwd,
                              *aft,
                              num(r, {"draught_fwd_initial_m"}),
                              num(r, {"draught_aft_initial_m"}),
                              num(r, {"lcf_foap_m", "lcf_at_amd_foap_m", "lcf_final_foap_m", "lcf_initial_foap_m"}),
                              num(r, {"lbp_m"})};
    return make("profile", "The ship in profile",
                "The draughts run from the initial condition to the final one. The waterline is level; the ship is at "
                "an angle to it.",
                std::move(f), drawing::profile);
}

std::optional<drawing::SectionFigures> section_figures(const Json& r)
{
    // The angle first: the name it is written under says what it is (a list
    // at rest, a loll, or a heel held by an outside moment) and at which
    // instant, and G, M and the shift of G are taken at that same instant.
    std::string_view angle_name;
    std::optional<double> angle;
    for (std::string_view name : ANGLE_KEYS) {
        // The assignment inside the test is meant: the first name that yields a figure ends the
        // search, so the order of ANGLE_KEYS sets the preference. A stated angle of 0 ends it too,
        // since the test is for a figure being present and not for its size.
        if ((angle = num(r, {name}))) {
            angle_name = name;
            break;
        }
    }
    // A lift has three instants: before it, with the weight hanging at the
    // derrick head, and after it has landed. The list at the end of the
    // operation goes with G after it; any other list of a lift is the one
    // during it, with G raised by the weight at the head. The stated shift
    // of G belongs to the lift, so a list after it is drawn without it.
    const bool lift = num(r, {"kg_lifted_m", "gg_h_at_lift_m"}).has_value();
    // Upright, a condition the operation ends in (the parcels loaded, the
    // tank pressed up) is the one drawn when the results hold its draught.
    const bool after = angle_name == "list_final_deg" || angle_name == "final_list_deg" ||
                       (!angle && num(r, {"draught_after_m"}).has_value());
    std::optional<double> kg;
    // The condition after the operation is tested before the lift, because a final list in a
    // lift's results belongs with G after landing and not with G raised by the hanging weight.
    if (after) {
        kg = num(r, {"kg_after_m", "kg_fluid_after_m", "kg_fluid_final_m"});
    } else if (lift) {
        kg = num(r, {"kg_lifted_m"});
    } else if (const auto divided = r.find("deck_divided"); divided != r.end() && *divided == true) {
        // A vehicle deck the question divides: G of the deck she has.
        kg = num(r, {"kg_fluid_one_bulkhead_m"});
    }
    // The special names above may have given nothing, even in a case they are meant for, so the
    // general ones are the fallback for all conditions.
    if (!kg) {
        kg = num(r, {"kg_fluid_m", "kg_effective_m", "fluid_kg_m", "kg_final_m", "kg_m", "kg_solid_m", "kg_initial_m",
                     "kg_at_experiment_m"});
    }
    // M of the same condition: after the operation, the KM read there.
    std::optional<double> km = after ? num(r, {"km_after_m"}) : std::nullopt;
    if (!km) {
        km = num(r, {"km_m", "kmt_m", "km_final_m", "km_initial_m", "kmt_final_m", "km_exact_m"});
    }
    // G and M are the only heights the section cannot do without. The draught, B, the depth and
    // the heel can each be left out.
    if (!kg || !km) {
        return std::nullopt;
    }
    drawing::SectionFigures f{*kg, *km};
    // B is kept only when it lies above the keel and below M. M is above B by BM, which is
    // positive, so a KB outside that range does not belong with this KM.
    if (const auto kb = num(r, {"kb_m", "kb_final_m", "kb_initial_m"}); kb && *kb > 0 && *kb < *km) {
        f.kb = kb;
    }
    // The waterline of the condition drawn: after the operation, the final
    // draught, which may differ from the one she starts at; during a lift
    // held to a permitted list, the critical instant's.
    f.draught = after ? num(r, {"draught_after_m", "tmd_final_m", "draught_final_m", "tmd_m", "draught_m",
                                "draught_initial_m", "tmd_initial_m", "draught_upright_m"})
                      : num(r, {"draught_at_critical_m", "tmd_m", "draught_m", "draught_final_m", "tmd_final_m",
                                "draught_initial_m", "tmd_initial_m", "draught_upright_m"});
    // An angle beyond 60 degrees either way is not drawn, and she is then shown upright; 60 itself
    // is accepted. The sign is dropped, so -5 is drawn as 5, and the side comes only from the
    // words read below.
    if (angle && *angle != 0 && std::abs(*angle) <= 60) {
        f.heel = std::abs(*angle);
        // The kind is read from the name the angle was found under, not from its size. Any name
        // holding neither "loll" nor "list" is taken as a heel held by an outside moment.
        f.kind = angle_name.find("loll") != std::string_view::npos   ? drawing::SectionKind::Loll
                 : angle_name.find("list") != std::string_view::npos ? drawing::SectionKind::List
                                                                      : drawing::SectionKind::Heel;
    }
    if (!(after && lift)) {
        f.gg1 = num(r, {"gg_h_m", "ggh_m", "gg1_m"});
    }
    // The depth is passed on only when it is above 0.
    if (const auto depth = num(r, {"moulded_depth_m", "depth_moulded_m", "depth_m"}); depth && *depth > 0) {
        f.depth = depth;
    }
    // The first of these texts to mention port or starboard settles the side; one that mentions
    // neither is passed over for the next.
    for (const char* name : {"list_side", "heel_side", "side"}) {
        if (const auto side = text_of(r, name)) {
            std::string word = *side;
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // The word is searched for rather than compared whole, so "to port" and "Port side"
            // are both understood.
            if (word.find("port") != std::string::npos) {
                f.to_port = true;
                f.side_named = true;
                break;
            }
            if (word.find("starboard") != std::string::npos) {
                // Starboard leaves to_port as it was and records only that the side was stated,
                // which keeps a named starboard distinct from no side at all.
                f.side_named = true;
                break;
            }
        }
    }
    return f;
}

// Leaves the choice of figures to section_figures and adds only the note, which has to match the
// way she is drawn: upright, heeled, listed or lolled.
Found section(const Json& r)
{
    std::optional<drawing::SectionFigures> figures = section_figures(r);
    if (!figures) {
        return std::nullopt;
    }
    drawing::SectionFigures& f = *figures;
    std::string note = f.heel ? "She is drawn heeled to the angle the engine calculated, with the righting lever GZ "
                                "marked."
                              : "Drawn to the figures in the working: the waterline at her draught, and each centre at "
                                "its own height above the keel.";
    // The general heeled note speaks of a righting lever, which is wrong for a ship at rest at an
    // angle of list or loll, where G and the line of buoyancy are in one vertical. Those two kinds
    // therefore replace it, and a heel keeps it.
    if (f.heel && f.kind == drawing::SectionKind::List) {
        note = "She is drawn at the angle of list the engine calculated: at rest, with G off the centreline and "
               "directly under M, so there is no lever.";
    } else if (f.heel && f.kind == drawing::SectionKind::Loll) {
        note = "She is drawn at the angle of loll the engine calculated: G is still on the centreline, above M, and "
               "B has moved out until it lies under G, so GZ is nil.";
    }
    // The note is chosen before this point because the figures are moved away here, and f refers
    // to the value inside the optional.
    return make("section", "Where K, B, G and M are", std::move(note), std::move(f), drawing::section);
}

}  // namespace app::gather
