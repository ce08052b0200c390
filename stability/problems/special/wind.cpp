// "P-WIND": the steady beam wind, its heeling lever held constant with heel,
// and the righting levers it leaves. "P-WIND-IMO": the severe wind and
// rolling criterion, decided here on the steady heel phi0.
//
//   800 m2 with its centroid 6.0 m above the waterline, d 8.0 m: lever 6.0 +
//   8.0 / 2 = 10.000 m, steady moment 48.5 x 800 x 10 / 1000 = 388.0 t m,
//   gusting 582.0 t m; at 20000 t the heeling lever is 0.0194 m.
//
//   504 Pa on 1000 m2 centred 12 m above the keel, d 8 m, 20000 t: Z = 8.000
//   m, lw1 = 504 x 1000 x 8 / (1000 x 9.81 x 20000) = 0.0206 m, lw2 = 1.5 x
//   0.020550 = 0.0308 m.

#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/figures/special.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::special {

// Defaults for the steady pressure and the gust factor. read_question uses them when the question
// states none, or states zero.
inline constexpr double WIND_PRESSURE_KG_PER_M2 = 48.5;
inline constexpr double WIND_GUST_FACTOR = 1.5;
inline constexpr const char* WIND_CRITERION =
    "48.5 kg/m2 steady with a 50 per cent gust, the figure used by every SQA sitting in the corpus from 2018 to 2020";

namespace {

using gz::angle_key;
using gz::Curve;
using gz::DEG_PER_RAD;

// Defaults for the weather criterion's pressure and for g. Both are handed to positive_or in
// WindImoSolver::read, so a figure stated in the question takes their place.
constexpr double IMO_PRESSURE_PA = 504.0;
constexpr double DEFAULT_G = 9.81;

constexpr const char* LEVER_NOTE =
    "The lever ADDS half the draught to the centroid height above the waterline. Subtracting it is an error and using "
    "KB in place of d/2 is an error; the markers' report names both. That is the OPPOSITE of the turning lever, which "
    "does use KB, so the choice is keyed off the problem type and never off what the question happens to print.";
constexpr const char* COLUMN_NOTE =
    "Book A's 'wind moment' column is entered at the displacement and divided by it to give a heeling LEVER that is "
    "constant with heel: no roll-back angle, no cosine squared, no 0.6 rule.";
constexpr const char* FAIRED_NOTE =
    "The peak and the two zeros are read off a faired curve through the residual ordinates, so they carry the width "
    "of a graph reading; the key quotes the tabulated ordinate at 40 degrees rather than the faired peak.";
constexpr const char* LW2_NOTE =
    "lw2 is 1.5 times the UNROUNDED lw1; rounding lw1 first loses the third decimal of lw2.";
constexpr const char* AREAS_NOTE =
    "area b against area a not assessed: the Code also asks that the area under the righting lever beyond phi0 (b) be "
    "at least the area from the roll to windward up to phi0 (a), and those areas are not formed here, so a phi0 "
    "within its limit is not on its own a pass.";

// A stated zero counts as not stated and gives the fallback. Any other value is returned as it
// stands, its sign included.
double positive_or(std::optional<double> value, double fallback)
{
    return value && *value != 0.0 ? *value : fallback;
}

}  // namespace

// ---------------------------------------------------------------------------
// P-WIND

namespace {

// Keys, wording, decimals and units handed to gz::erratum_flag. The keys must stay the same as the
// names stage_residual publishes, since the two workings are matched through them.
const std::vector<ShownFigure> WIND_FIGURES = {
    {"angle_of_steady_wind_heel_deg", "the angle of steady wind heel", 1, "deg"},
    {"angle_of_vanishing_stability_deg", "the end of the range of positive stability", 1, "deg"},
    {"residual_max_gz_m", "the greatest residual righting lever", 3, "m"},
    {"angle_of_residual_max_gz_deg", "the angle of the greatest residual righting lever", 1, "deg"},
};

/// The beam wind, one method per stage: 1 the moment (always), 2 KM from the
/// book (unless stated), 3 the righting levers (with a book), 4 the residual
/// levers (with both a curve and a moment). Worked on the book's KN, or on
/// `fitted_kn` in its place when worked again for the erratum flag.
class WindSolver : SolverBase {
public:
    // With a fitted KN set, stage_gz uses it instead of reading the book, and erratum_flag does
    // nothing.
    explicit WindSolver(const Json& given, std::optional<gz::KNSet> fitted = std::nullopt);

    Json run();

private:
    void read_question();
    void stage_moment();
    void stage_km();
    void form_gm();
    void stage_gz();
    void stage_residual();
    void erratum_flag();

    // A reference, not a copy: the question must outlive the solver. The solver made inside
    // erratum_flag is given the same object.
    const Json& question;
    // Filled in only when the curve is worked again on the erratum's fit. It also marks that
    // second run, so that it does not start a third.
    std::optional<gz::KNSet> fitted_kn;
    double displacement_t = 0.0;
    double kg_m = 0.0;
    // Used twice over: half of it goes into the wind lever, and the KN table may need it as an
    // entry. Without it no moment can be formed from the windage, though the righting levers may
    // still be found.
    std::optional<double> draught_m;
    std::optional<double> windage_area_m2;
    std::optional<double> centroid_above_waterline_m;
    double wind_pressure_kg_per_m2 = WIND_PRESSURE_KG_PER_M2;
    double gust_factor = WIND_GUST_FACTOR;
    // Holds the stated moment after read_question. stage_moment overwrites it when area, centroid
    // and draught are all stated, so a formed moment takes precedence over a stated one.
    std::optional<double> wind_heeling_moment_tm;
    // The stated KM, or the book's once stage_km has run. It stays empty when neither gives one,
    // and GM is then empty too.
    std::optional<double> km_m;
    Water water = Water(SALT_WATER_RD);
    // Empty when no book applies. The stages that read a book are then skipped, and the wind
    // moment is still worked.
    std::optional<Ship> ship;

    std::optional<double> gm_m;
    /// The KN the curve was formed on.
    std::optional<gz::KNSet> kn;
    /// (heel deg, GZ m) at each angle the KN gives.
    std::vector<std::pair<double, double>> gz_points;
};

WindSolver::WindSolver(const Json& given, std::optional<gz::KNSet> fitted)
    : SolverBase(WIND_ID), question(given), fitted_kn(std::move(fitted))
{
}

Json WindSolver::run()
{
    // Everything later depends on the figures set here, and the stages below pass their results on
    // through the members, so the order of these calls matters.
    read_question();
    stage_moment();
    // A stated KM takes precedence; the book is opened for KM only when the question gives none.
    if (!km_m && ship) {
        stage_km();
    }
    // Comes after stage_km so that GM can use a KM from the book, and before stage_residual, which
    // takes the curve's slope at the origin from GM.
    form_gm();
    if (ship) {
        stage_gz();
    }
    // Residual levers need at least one righting lever and a moment. stage_residual dereferences
    // the moment and takes gz_points.back() without testing either again.
    if (!gz_points.empty() && wind_heeling_moment_tm) {
        stage_residual();
    }
    // Last of the stages, because it compares figures already in out and adds its note to
    // whichever stage was worked last.
    erratum_flag();
    return finish();
}

// The heel from the wind: her displacement and KG.
constexpr given::Need WIND_CONDITION_NEEDS[] = {{{&figures::special_displacement}}, {{&figures::special_kg}}};
constexpr given::Route WIND_CONDITION = {"the heel from the wind", WIND_CONDITION_NEEDS};

void WindSolver::read_question()
{
    // Must come before the dereferences below, which rely on displacement and KG both being
    // present.
    given::require(question, WIND_CONDITION);
    auto displacement = num(question, figures::special_displacement);
    auto kg = num(question, figures::special_kg);
    // The displacement divides the moment to give the heeling lever, so zero has no meaning here.
    if (*displacement <= 0.0) {
        throw ValueError("P-WIND needs a displacement above zero");
    }
    displacement_t = *displacement;
    kg_m = *kg;
    draught_m = num(question, figures::special_draught);
    windage_area_m2 = num(question, figures::wind_area);
    centroid_above_waterline_m = num(question, figures::wind_centroid);
    wind_pressure_kg_per_m2 = positive_or(num(question, figures::wind_pressure_kg), WIND_PRESSURE_KG_PER_M2);
    gust_factor = positive_or(num(question, figures::wind_gust_factor), WIND_GUST_FACTOR);
    wind_heeling_moment_tm = num(question, figures::wind_moment);
    // KM may be stated directly or built from KB and BM. In the second case the working is
    // recorded as a note, so the reader can see where the KM came from.
    const StatedKm stated = question_km(question);
    km_m = stated.km_m;
    if (stated.from_kb_bm) {
        notes.push_back(stated.words + ".");
    }
    water = water_noted(question, notes);
    // Displacement, draught and water must be settled before this call, since all three are passed
    // to it.
    ship = ship_for(question, displacement_t, draught_m, water, &notes, "her KM and KN at the displacement");
    // The book she is worked in, named or found by her displacement: she
    // never weighs less than its lightship.
    if (ship) {
        ship->refuse_below_lightship(displacement_t, "the displacement");
    }
}

void WindSolver::stage_moment()
{
    // Three outcomes: the moment is formed from the windage, or taken as the question states it,
    // or not found. In the last case the run goes on without residual levers.
    Stage& s1 = working.stage(1, "wind", "The wind heeling moment",
                              "moment = pressure x area x (centroid above the waterline + d/2)");
    if (windage_area_m2 && centroid_above_waterline_m && draught_m) {
        // The wind pushes at the centroid of the windage and the water resists at about half the
        // draught, so the arm of the couple is the distance between the two. A centroid 5.0 m
        // above the waterline at 6.0 m draught gives 5.0 + 3.0 = 8.0 m.
        const double lever = *centroid_above_waterline_m + *draught_m / 2.0;
        // kg/m2 x m2 x m gives kg m, and the 1000 turns it into t m. With 48.5 kg/m2 on 500 m2 and
        // a lever of 8.0 m the moment is 194.0 t m.
        wind_heeling_moment_tm = wind_pressure_kg_per_m2 * *windage_area_m2 * lever / 1000.0;
        s1.line("Lever", general(*centroid_above_waterline_m) + " + " + general(*draught_m) + " / 2",
                fmt(lever, 3, "m"));
        s1.line("Steady wind heeling moment",
                general(wind_pressure_kg_per_m2) + " x " + general(*windage_area_m2) + " x " + fixed(lever, 3) +
                    " / 1000",
                fmt(*wind_heeling_moment_tm, 1, "t m"));
        s1.line("Gusting, x " + general(gust_factor), "", fmt(*wind_heeling_moment_tm * gust_factor, 1, "t m"));
        put(out, {"lever_m"}, lever);
        put(out, {"steady_wind_heeling_moment_tm"}, *wind_heeling_moment_tm);
        // The gusting moment is published for the reader; the residual levers use the steady one.
        put(out, {"gusting_wind_heeling_moment_tm"}, *wind_heeling_moment_tm * gust_factor);
        s1.note(LEVER_NOTE);
        s1.note(std::string("The criterion used is ") + WIND_CRITERION + ".");
    }
    // The figures the moment is formed from that the question leaves out.
    std::string lacking;
    // Each optional is paired with its figure so the note can give the name under which the
    // question would state it. The list is empty exactly when the moment was formed above.
    for (const auto& [figure, row] : {std::pair{&windage_area_m2, &figures::wind_area},
                                      {&centroid_above_waterline_m, &figures::wind_centroid},
                                      {&draught_m, &figures::special_draught}}) {
        if (!figure->has_value()) {
            lacking += (lacking.empty() ? "" : ", ") + std::string(row->main_name());
        }
    }
    if (!lacking.empty() && wind_heeling_moment_tm) {
        s1.note("The moment is not formed from the windage (" + lacking +
                " not stated): it is the one the question states, wind_heeling_moment_tm.");
    } else if (!lacking.empty()) {
        s1.note("No wind heeling moment is found: " + lacking +
                " not stated, nor wind_heeling_moment_tm, so no residual levers are formed.");
    }
    // The stated moment is published under the same key as a formed one, so a reader of the result
    // finds it in one place either way.
    if (!lacking.empty() && wind_heeling_moment_tm) {
        s1.line("Wind heeling moment, from the book's own column", "", fmt(*wind_heeling_moment_tm, 1, "t m"));
        put(out, {"steady_wind_heeling_moment_tm"}, *wind_heeling_moment_tm);
        s1.note(COLUMN_NOTE);
    }
    // Shared by the formed and the stated moment. 194.0 t m at 10000 t gives a lever of 0.0194 m.
    if (wind_heeling_moment_tm) {
        put(out, {"wind_heeling_lever_m"}, *wind_heeling_moment_tm / displacement_t);
    }
}

void WindSolver::stage_km()
{
    // run() calls this only when there is a ship, so the dereference holds.
    const Hydrostatics h = ship->at_displacement(displacement_t, water);
    Stage& s2 = working.stage(2, "km", "KM and GM at this displacement");
    s2.read(h, "KM at the displacement");
    km_m = h.km_m;
    s2.note("No KM is stated (km_m), so it is read from " + ship->title() + "'s book at the displacement.");
    // The book may give no KM here. km_m is then still empty and form_gm publishes nulls.
    if (km_m) {
        s2.line("KM", ship->title() + " at " + fixed(displacement_t, 0) + " t", fixed(*km_m, 3) + " m");
        s2.line("GM = KM - KG", fixed(*km_m, 3) + " - " + fixed(kg_m, 2), fixed(*km_m - kg_m, 3) + " m");
    }
}

// KM and GM are published whether known or not.
void WindSolver::form_gm()
{
    if (km_m) {
        // GM may come out negative: KM 8.00 m with KG 8.20 m gives -0.20 m. It is kept as it is
        // and becomes the slope at the origin in stage_residual.
        gm_m = *km_m - kg_m;
    }
    // put passes an absent figure over, so each name is first opened as null.
    for (const auto& [name, value] : {std::pair{"kmt_m", km_m}, {"km_m", km_m}, {"gm_m", gm_m}}) {
        out[name] = nullptr;
        put(out, name, value);
    }
}

void WindSolver::stage_gz()
{
    // A book whose KN is entered on draught is entered at the draught it
    // gives for her displacement where the question states none.
    std::optional<double> kn_draught_m;
    // KN comes from one of three places: the erratum's fit, the book entered with the draught as
    // stated or absent, or the book entered again with a draught taken from its own hydrostatics.
    try {
        kn = fitted_kn ? *fitted_kn : gz::kn_from_book(*ship, displacement_t, draught_m, water);
    } catch (const OutOfRangeError&) {
        // Caught ahead of TableError so that a condition outside the tables is passed on unchanged
        // and does not lead to the second attempt below.
        throw;
    } catch (const TableError& error) {
        // With a draught stated, a missing draught cannot be the cause, so the table's own error
        // goes out.
        if (draught_m) {
            throw;
        }
        // Built before the fallback is tried, so that both ways it can fail report the real cause,
        // the missing draught, along with the table's message.
        const std::string refusal =
            "draught_m is not stated, and her KN cannot be read without it: " + std::string(error.what());
        try {
            // The draught the hydrostatics give for this displacement and water. It is kept apart
            // from draught_m, so the question's draught still reads as not stated.
            kn_draught_m = ship->at_displacement(displacement_t, water).tmd_m;
        } catch (const OutOfRangeError&) {
            // An out-of-range displacement is reported as a missing draught, because stating one
            // would have avoided this look-up.
            throw ValueError(refusal);
        }
        if (!kn_draught_m) {
            throw ValueError(refusal);
        }
        // An error from this second reading goes straight to the caller, since handlers of the
        // same try block do not catch what another handler throws.
        kn = gz::kn_from_book(*ship, displacement_t, kn_draught_m, water);
    }
    Stage& s3 = working.stage(3, "gz", "The righting lever curve", "GZ = KN - KG sin(heel)");
    s3.line("KN source", "", kn->source);
    // True only when the fallback supplied the draught, so the reader is told of a figure the
    // question did not give.
    if (!draught_m && kn_draught_m) {
        s3.note("No draught is stated (draught_m): her KN table is entered on draught, at " +
                fixed(*kn_draught_m, 3) + " m, the draught " + ship->title() + "'s book gives for her displacement.");
    }
    for (const std::string& w : kn->warnings) {
        s3.note("Table warning: " + w);
    }
    Json kn_list = Json::array();
    Json gz_list = Json::array();
    for (std::size_t i = 0; i < kn->size(); ++i) {
        // An angle without a KN value is left out altogether, so gz_points and the published lists
        // can be shorter than kn->angles.
        if (!kn->exact[i]) {
            continue;
        }
        const double angle = kn->angles[i];
        // KN is measured from the keel, and KG sin(heel) moves it to her own centre of gravity.
        // With KN 4.50 m at 30 degrees and KG 8.00 m, GZ = 4.50 - 8.00 x 0.5 = 0.500 m. The exact
        // KN is used; rounding is left to the published lists.
        const double gz_value = *kn->exact[i] - kg_m * sin_deg(angle);
        gz_points.emplace_back(angle, gz_value);
        kn_list.push_back(r(*kn->exact[i], kn->decimals));
        gz_list.push_back(r(gz_value, 3));
        // The lambda repeats the sum with KN passed through p, next to the unrounded GZ, and the
        // printed KN is then taken from the result. The aim is a printed line that a reader can
        // work through to the printed GZ.
        const Shown gz_terms =
            shown_for([&](const Shown& p) { return p(*kn->exact[i], 3) - kg_m * sin_deg(angle); }, gz_value, 3);
        s3.line("  " + general(angle) + " deg",
                gz_terms.text(*kn->exact[i], 3) + " - " + general(kg_m) + " x sin " + general(angle),
                fmt(gz_value, 3, "m"));
    }
    put(out, {"kn_m"}, kn_list);
    put(out, {"gz_m"}, gz_list);
    for (const auto& [angle, value] : gz_points) {
        const std::string k = angle_key(angle);
        // Two names are offered for the one lever. The value goes in unrounded, unlike the entries
        // of gz_m.
        put(out, {"gz_" + k + "deg_m", "gz_" + k + "_m"}, value);
        // The righting moment is the lever times the displacement: 0.500 m at 10000 t is 5000 t m.
        put(out, {"righting_moment_" + k + "deg_tm"}, value * displacement_t);
    }
}

void WindSolver::stage_residual()
{
    // One arm for all heels: it is not reduced by a cosine as she heels.
    const double arm = *wind_heeling_moment_tm / displacement_t;
    Stage& s4 = working.stage(4, "residual", "The residual righting levers", "GZ - the constant wind heeling lever");
    Json residual = Json::array();
    // GZ is zero when upright, so the residual there is minus the wind arm. This added point lets
    // the curve start below zero and cross it at the steady heel, even when the first KN angle
    // lies well beyond that heel.
    std::vector<std::pair<double, double>> pts = {{0.0, -arm}};
    for (const auto& [angle, value] : gz_points) {
        residual.push_back(r(value - arm, 3));
        pts.emplace_back(angle, value - arm);
        s4.line("  " + general(angle) + " deg", "", fmt(value - arm, 3, "m"));
    }
    put(out, {"residual_gz_m"}, residual);
    std::optional<double> slope0;
    if (gm_m && *gm_m != 0.0) {
        // GM is the slope of GZ at the origin per radian, while the curve is in degrees: 1.20 m /
        // 57.3 = 0.0209 m per degree. Taking off a constant arm leaves the slope unchanged, so it
        // serves the residual curve too. A GM that is unknown or zero gives no slope.
        slope0 = *gm_m / DEG_PER_RAD;
    }
    const Curve curve(pts, slope0);
    // Taken as the end of the tabulated range, so the points must be in ascending order of heel.
    // Both the crossing and the peak are sought no further than this.
    const double top = gz_points.back().first;
    std::optional<double> heel;
    if (arm <= 0.0) {
        // No wind moment: she floats upright, and the residual curve is the
        // righting lever curve itself.
        heel = 0.0;
        s4.note("With no wind heeling moment she stays upright; the residual levers are the righting levers.");
    } else {
        // The steady heel is where the residual curve meets zero, which is where GZ equals the
        // wind arm. An empty result means there is no such heel up to the last tabulated angle.
        heel = cross([&](double t) { return curve(t); }, [](double) { return 0.0; }, 0.0, top);
    }
    if (heel) {
        put(out, {"angle_of_steady_wind_heel_deg"}, *heel);
        s4.line("Angle of steady wind heel", "", fmt(*heel, 1, "deg"));
        // The search starts from the steady heel so that it finds the later zero, where the
        // righting lever falls back to the wind arm. If there is none, the vanishing angle and the
        // range are left unpublished.
        if (auto vanishing = curve.zero_after(*heel)) {
            put(out, {"angle_of_vanishing_stability_deg"}, *vanishing);
            put(out, {"range_of_positive_stability_deg"}, Json::array({r(*heel, 1), r(*vanishing, 1)}));
            s4.line("Range of positive stability", "", fixed(*heel, 1) + " to " + fixed(*vanishing, 1) + " deg");
        }
        // Sought between the steady heel and the last tabulated angle, the stretch that follows
        // equilibrium.
        const auto [at, best] = curve.maximum(*heel, top, 0.01);
        put(out, {"residual_max_gz_m"}, best);
        put(out, {"angle_of_residual_max_gz_deg"}, at);
        s4.line("Greatest residual righting lever", "", fixed(best, 3) + " m at " + fixed(at, 1) + " deg");
        s4.note(FAIRED_NOTE);
    } else {
        s4.note("The residual levers do not rise to zero within the tabulated range: the wind lever exceeds her "
                "righting lever throughout.");
    }
}

// Where the book's KN passes through misprinted cells, the curve worked again
// on the erratum's fit; the note goes to the last stage.
void WindSolver::erratum_flag()
{
    // A run on the fit stops here, which is what keeps the rework below from calling itself
    // without end. The other two tests cover a run that read no KN and one with no stage to carry
    // the note.
    if (fitted_kn || !kn || working.stages().empty()) {
        return;
    }
    // Solves the whole question again with the fitted KN, on a fresh solver, so the figures
    // already in out are not touched.
    const auto again = [this](const gz::KNSet& fit) { return WindSolver(question, fit).run(); };
    if (auto note = gz::erratum_flag(*kn, out, again, WIND_FIGURES, {})) {
        working.stages().back().note(*note);
    }
}

}  // namespace

Json solve_wind(const Json& given, const Settings& /*settings*/) { return WindSolver(given).run(); }

// ---------------------------------------------------------------------------
// P-WIND-IMO

namespace {

/// The steady-wind part of the weather criterion, one method per stage.
class WindImoSolver : SolverBase {
public:
    explicit WindImoSolver(const Json& given) : SolverBase(WIND_IMO_ID), question(given) {}

    Json run()
    {
        // read_limit has to come before stage_phi0, which uses the limit to judge whether the
        // stated curve is long enough, and stage_verdict has to follow both.
        read();
        stage_gm();
        stage_levers();
        stage_roll();
        read_limit();
        stage_phi0();
        stage_verdict();
        // Published beside the criterion for the reader; it plays no part in the verdict.
        auto flooding = num(question, figures::imo_downflooding);
        put(out, {"angle_of_downflooding_deg"}, flooding);
        if (!flooding && !working.stages().empty()) {
            working.stages().back().note(
                "No angle of downflooding is stated (angle_of_downflooding_deg), so none is given beside the "
                "criterion.");
        }
        return finish();
    }

private:
    void read();
    void stage_gm();
    void stage_levers();
    void stage_roll();
    void read_limit();
    void stage_phi0();
    void stage_verdict();

    const Json& question;

    double displacement_t = 0.0;
    double draught_m = 0.0;
    double km_m = 0.0;
    double kg_solid_m = 0.0;
    double breadth_m = 0.0;
    double bilge_keel_area_m2 = 0.0;
    double waterline_length_m = 0.0;
    double lateral_area_m2 = 0.0;
    /// The windage area's centre above the keel.
    double lateral_centre_m = 0.0;
    double fsc_m = 0.0;
    double pressure_pa = 0.0;
    double g_m_s2 = 0.0;

    // The KG with the free surface correction added. kg_solid_m is kept beside it because OG is
    // formed from the solid figure.
    double kg_m = 0.0;
    double gm_m = 0.0;
    double lw1_m = 0.0;
    // The limit and its printed form go together; both keep these defaults unless a deck edge
    // angle is stated.
    double limit_deg = 16.0;
    std::string limit_text = "16";
    // At most one of this, phi0_below_deg and no_equilibrium is set, and stage_verdict reads them
    // to choose its answer. All three stay unset when no curve is stated or when it ends too soon,
    // and then no verdict is given.
    std::optional<double> phi0_deg;
    /// The first stated angle, when phi0 lies below it.
    std::optional<double> phi0_below_deg;
    bool no_equilibrium = false;
};

// The weather criterion: her condition, her hull's figures for the angle of
// roll, and her windage.
constexpr given::Need WEATHER_NEEDS[] = {
    {{&figures::special_displacement}}, {{&figures::imo_draught_moulded}},  {{&figures::special_km}},
    {{&figures::imo_kg_solid}},         {{&figures::imo_breadth_moulded}},  {{&figures::imo_bilge_keel_area}},
    {{&figures::imo_waterline_length}}, {{&figures::wind_area}},            {{&figures::imo_windage_centre}},
};
constexpr given::Route WEATHER = {"the weather criterion", WEATHER_NEEDS};

void WindImoSolver::read()
{
    note_unknown_ship(question, notes);
    struct Required {
        std::optional<double> value;
        const char* words;
    };
    // The assignments below pick these out by index, so the order here and the order there must be
    // changed together.
    Required req[] = {
        {num(question, figures::special_displacement), "the displacement"},
        {num(question, figures::imo_draught_moulded), "the moulded draught"},
        {num(question, figures::special_km), "KM"},
        {num(question, figures::imo_kg_solid), "the solid KG"},
        {num(question, figures::imo_breadth_moulded), "the moulded breadth"},
        {num(question, figures::imo_bilge_keel_area), "the bilge keel area"},
        {num(question, figures::imo_waterline_length), "the waterline length"},
        {num(question, figures::wind_area), "the projected lateral windage area"},
        {num(question, figures::imo_windage_centre), "the height of the windage area's centre above the keel"},
    };
    // Must stand before the dereferences: it is relied on to refuse a question that lacks one of
    // the nine figures.
    given::require(question, WEATHER);
    displacement_t = *req[0].value;
    draught_m = *req[1].value;
    km_m = *req[2].value;
    kg_solid_m = *req[3].value;
    breadth_m = *req[4].value;
    bilge_keel_area_m2 = *req[5].value;
    waterline_length_m = *req[6].value;
    lateral_area_m2 = *req[7].value;
    lateral_centre_m = *req[8].value;
    // Displacement, draught, breadth and waterline length are divisors further on, and an area of
    // zero would give no wind lever. The signs of GM and of Z depend on more than one figure, so
    // they are tested in their own stages.
    for (const auto& [value, words] : {std::pair{displacement_t, "a displacement"},
                                       {draught_m, "a draught"},
                                       {breadth_m, "a breadth"},
                                       {waterline_length_m, "a waterline length"},
                                       {lateral_area_m2, "a lateral windage area"}}) {
        if (value <= 0.0) {
            throw ValueError(std::string("P-WIND-IMO needs ") + words + " above zero");
        }
    }
    for (const given::FigureDef* row : {&figures::free_surface_correction, &figures::imo_bilge_keel_area}) {
        refuse_unprinted(question, *row, num(question, *row), WIND_IMO_ID);
    }
    const auto fsc = num(question, figures::free_surface_correction);
    // An absent correction is taken as zero and noted, while a stated zero passes without the
    // note.
    fsc_m = fsc.value_or(0.0);
    if (!fsc) {
        notes.push_back("No free surface correction is stated (fsc_m): none is assumed, and the KG is the solid KG.");
    }
    // A stated zero falls back to the default here as well; for g that also keeps a zero out of
    // the divisor of lw1.
    pressure_pa = positive_or(num(question, figures::imo_wind_pressure), IMO_PRESSURE_PA);
    g_m_s2 = positive_or(num(question, figures::special_gravity), DEFAULT_G);
}

void WindImoSolver::stage_gm()
{
    // Free surface acts as a rise of the centre of gravity, so it is added to KG and lowers GM: KM
    // 9.50, solid KG 8.20 and correction 0.10 give KG 8.30 and GM 1.20 m.
    kg_m = kg_solid_m + fsc_m;
    gm_m = km_m - kg_m;
    Stage& s1 = working.stage(1, "gm", "The corrected KG and GM", "KG corrected = solid KG + free surface correction");
    s1.line("KG corrected", general(kg_solid_m) + " + " + general(fsc_m), fmt(kg_m, 3, "m"));
    s1.line("GM", general(km_m) + " - " + fixed(kg_m, 3), fmt(gm_m, 3, "m"));
    put(out, {"kg_corrected_m"}, kg_m);
    put(out, {"gm_corrected_m"}, gm_m);
    // stage_roll divides by the square root of GM, so zero or a negative value has to be refused
    // before it runs.
    if (gm_m <= 0.0) {
        throw ValueError("P-WIND-IMO needs a corrected GM above zero for the rolling period");
    }
}

void WindImoSolver::stage_levers()
{
    // Half the draught is taken off here, where the other solver adds it, because this centre is
    // measured from the keel and not from the waterline. A centre 12 m above the keel at 8 m
    // draught is 4 m above the waterline, and 12 - 4 and 4 + 4 both give 8 m.
    const double Z = lateral_centre_m - draught_m / 2.0;
    if (Z <= 0.0) {
        throw ValueError("P-WIND-IMO needs the centre of the windage area above half the draught, so that the wind "
                         "lever is above zero");
    }
    // Pa x m2 x m is a moment in N m, and 1000 g W is the ship's weight in newtons with W in
    // tonnes, so the quotient is a lever in metres. 504 Pa on 800 m2 with Z 7.5 m at 10000 t gives
    // 3024000 / 98100000 = 0.0308 m.
    lw1_m = pressure_pa * lateral_area_m2 * Z / (1000.0 * g_m_s2 * displacement_t);
    const double lw2 = 1.5 * lw1_m;
    Stage& s2 = working.stage(2, "levers", "The wind heeling levers", "lw1 = P A Z / (1000 g W);  lw2 = 1.5 lw1");
    s2.line("Z, centre of the windage area above the centre of the underwater lateral area",
            general(lateral_centre_m) + " - " + general(draught_m) + "/2", fmt(Z, 3, "m"));
    s2.line("lw1",
            general(pressure_pa) + " x " + general(lateral_area_m2) + " x " + fixed(Z, 3) + " / (1000 x " +
                general(g_m_s2) + " x " + general(displacement_t) + ")",
            fmt(lw1_m, 4, "m"));
    // lw1 goes to five places in this line because four can mislead: 1.5 x 0.0206 is 0.0309, while
    // 1.5 x 0.02055 is 0.0308.
    const Shown gust = shown_for([&](const Shown& p) { return 1.5 * p(lw1_m, 5); }, lw2, 4);
    s2.line("lw2", "1.5 x " + gust.text(lw1_m, 5), fmt(lw2, 4, "m"));
    s2.note(LW2_NOTE);
    put(out, {"z_m"}, Z);
    put(out, {"lw1_m"}, lw1_m);
    // The gust lever is published only; phi0 and the verdict rest on lw1.
    put(out, {"lw2_m"}, lw2);
}

void WindImoSolver::stage_roll()
{
    const double b_over_d = breadth_m / draught_m;
    const double ak_ratio = 100.0 * bilge_keel_area_m2 / (waterline_length_m * breadth_m);
    // Negative when the centre of gravity lies below the waterline, which brings r under 0.73. KG
    // 7.0 m at 8.0 m draught gives OG -1.0 m and r = 0.73 - 0.075 = 0.655.
    const double og = kg_solid_m - draught_m;
    const double rr = 0.73 + 0.6 * og / draught_m;
    // Breadth 20 m, draught 8 m and length 140 m give C = 0.373 + 0.0575 - 0.0602 = 0.3703. With
    // GM 1.20 m the period is then 2 x 0.3703 x 20 / 1.0954 = 13.52 s.
    const double C = 0.373 + 0.023 * b_over_d - 0.043 * waterline_length_m / 100.0;
    const double T = 2.0 * C * breadth_m / std::sqrt(gm_m);
    Stage& s3 = working.stage(3, "roll", "The rolling angle",
                              "T = 2 C B / sqrt(GM);  phi1 = 109 k X1 X2 sqrt(r s)");
    s3.line("B / d", general(breadth_m) + " / " + general(draught_m), fixed(b_over_d, 4));
    s3.line("100 Ak / (L B)",
            "100 x " + general(bilge_keel_area_m2) + " / (" + general(waterline_length_m) + " x " + general(breadth_m) +
                ")",
            fixed(ak_ratio, 4));
    s3.line("OG = KG - d", general(kg_solid_m) + " - " + general(draught_m), fmt(og, 3, "m"));
    s3.line("r = 0.73 + 0.6 OG / d", "", fixed(rr, 4));
    s3.line("C = 0.373 + 0.023 B/d - 0.043 L/100", "", fixed(C, 4));
    // Both C and GM are rounded for print in this line, so both go through p; T itself is worked
    // from the unrounded values.
    const Shown period =
        shown_for([&](const Shown& p) { return 2.0 * p(C, 4) * breadth_m / std::sqrt(p(gm_m, 3)); }, T, 2);
    s3.line("Rolling period T",
            "2 x " + period.text(C, 4) + " x " + general(breadth_m) + " / sqrt(" + period.text(gm_m, 3) + ")",
            fmt(T, 2, "s"));
    put(out, {"b_over_d"}, b_over_d);
    put(out, {"ak_ratio"}, ak_ratio);
    put(out, {"og_m"}, og);
    put(out, {"r"}, rr);
    put(out, {"c"}, C);
    put(out, {"roll_period_s"}, T);
    // These factors are taken from the question and not looked up, so the ratios and the period
    // worked above do not feed phi1, apart from r.
    auto x1 = num(question, figures::imo_x1);
    auto x2 = num(question, figures::imo_x2);
    auto k = num(question, figures::imo_k);
    auto s = num(question, figures::imo_s);
    if (x1 && x2 && k && s) {
        // A negative product has no real square root, so it is refused before the radical is
        // taken.
        if (rr * *s < 0.0) {
            throw ValueError("P-WIND-IMO needs r x s not below zero for the angle of roll");
        }
        // With k 1.0, X1 0.95, X2 1.0, r 0.655 and s 0.060, sqrt(0.0393) = 0.1982 and phi1 = 20.53
        // degrees. It is published but does not enter the verdict.
        const double phi1 = 109.0 * *k * *x1 * *x2 * std::sqrt(rr * *s);
        s3.line("phi1",
                "109 x " + general(*k) + " x " + general(*x1) + " x " + general(*x2) + " x sqrt(" + fixed(rr, 4) +
                    " x " + general(*s) + ")",
                fmt(phi1, 2, "deg"));
        s3.note("The worksheet prints phi1 without the radical, which is an extraction loss and not a source error: "
                "the bare product is " +
                fixed(109.0 * *k * *x1 * *x2 * rr * *s, 3) +
                " degrees, while the formula takes the square root of r s, as worked above. X1, X2, k and s come "
                "from IS Code tables 2.3.4-1 to 2.3.4-4.");
        put(out, {"phi1_deg"}, phi1);
    } else {
        // phi1 needs all four factors, so one missing is enough to leave it out. The note names
        // the ones that are absent and the later stages go on without it.
        std::string lacking;
        for (const auto& [factor, row] : {std::pair{x1, &figures::imo_x1},
                                          {x2, &figures::imo_x2},
                                          {k, &figures::imo_k},
                                          {s, &figures::imo_s}}) {
            if (!factor) {
                lacking += (lacking.empty() ? "" : ", ") + std::string(row->main_name());
            }
        }
        s3.note("The angle of roll phi1 is not formed: the IS Code factors " + lacking + " are not stated.");
    }
}

void WindImoSolver::read_limit()
{
    auto deck_edge = num(question, figures::imo_deck_edge);
    if (deck_edge && *deck_edge != 0.0) {
        // The lesser of the two governs: a deck edge at 18 degrees gives 14.4, while one at 25
        // would give 20 and so the limit stays 16.
        limit_deg = std::min(16.0, 0.8 * *deck_edge);
        limit_text = "min(16, 0.8 x " + general(*deck_edge) + ")";
    } else if (!deck_edge) {
        notes.push_back("No angle of deck edge immersion is stated (angle_deck_edge_immersion_deg): the limit of phi0 "
                        "is 16 degrees.");
    }
}

void WindImoSolver::stage_phi0()
{
    // Where the steady wind lever stands against the stated curve: a
    // crossing, phi0 below the first stated angle (a curve stated without its
    // origin that already stands above lw1), no equilibrium up to the limit,
    // or a curve that ends too soon to say.
    const auto pairs = pairs_from_curve(given::value_of(question, figures::imo_gz_curve));
    // Each lever is checked under its own name, the curve's name followed by the angle, so that a
    // refusal can point to the single ordinate.
    for (const auto& [angle, lever] : pairs) {
        refuse_unprinted(question, figures::imo_gz_curve, lever, WIND_IMO_ID,
                         std::string(figures::imo_gz_curve.main_name()) + "." + general(angle));
    }
    if (pairs.empty()) {
        notes.push_back("No GZ curve is stated (gz_curve), so phi0 is not found and the criterion is not decided.");
    }
    if (!pairs.empty()) {
        Stage& s4 = working.stage(4, "phi0", "The steady wind heel angle", "where lw1 crosses the GZ curve");
        std::optional<double> slope0;
        if (gm_m != 0.0) {
            // GM in metres per radian becomes the curve's starting slope in metres per degree.
            slope0 = gm_m / DEG_PER_RAD;
        }
        // Relies on the pairs being in ascending order of angle: the front is taken as the lowest
        // heel and the back as the highest.
        const auto& [first_angle, first_gz] = pairs.front();
        // Here the crossing lies in the stretch the question does not tabulate, so a bound is
        // given and not an invented angle. A curve starting at 10 degrees with 0.150 m against an
        // lw1 of 0.0308 m gives phi0 below 10 degrees.
        if (first_angle > 0.0 && first_gz > lw1_m) {
            phi0_below_deg = first_angle;
            s4.line("phi0", "", "below " + general(first_angle) + " deg");
            s4.note("lw1 (" + fixed(lw1_m, 4) + " m) is already below the stated GZ at the first stated angle, " +
                    general(first_angle) + " degrees (" + fixed(first_gz, 3) +
                    " m): the curve is stated without its origin, and phi0 lies below that angle.");
        } else {
            const Curve curve(pairs, slope0);
            // phi0 is the heel at which the curve reaches lw1, sought from upright to the last
            // stated angle.
            phi0_deg = cross([&](double t) { return curve(t); }, [this](double) { return lw1_m; }, 0.0,
                             pairs.back().first);
            if (phi0_deg) {
                s4.line("phi0", "", fmt(*phi0_deg, 2, "deg"));
                put(out, {"phi0_deg"}, *phi0_deg);
            } else if (pairs.back().first >= limit_deg - 1e-12) {
                // The curve covers every heel the limit allows and does not meet lw1, which is
                // enough to fail her. The small tolerance in the test lets a curve that ends
                // exactly on a computed limit count as reaching it.
                no_equilibrium = true;
                s4.note("lw1 does not meet the stated GZ curve within its range, so no steady heel angle is found.");
            } else {
                // No flag is set here: a crossing might still lie between the end of the curve and
                // the limit, so stage_verdict gives only the limit.
                s4.note("The stated GZ curve ends at " + general(pairs.back().first) +
                        " degrees without reaching lw1 (" + fixed(lw1_m, 4) + " m), short of the " +
                        fixed(limit_deg, 1) +
                        " degree limit: the curve is too short to say where she would settle, and no verdict is "
                        "given.");
            }
        }
    }
}

void WindImoSolver::stage_verdict()
{
    Stage& s5 = working.stage(5, "verdict", "The criterion",
                              "phi0 not more than 16 degrees or 0.8 x the deck edge immersion angle, whichever is the "
                              "less");
    s5.line("Limit", limit_text, fmt(limit_deg, 1, "deg"));
    put(out, {"phi0_limit_deg"}, limit_deg);
    // A bound decides the matter when it is itself within the limit, because phi0 is lower still.
    // The tolerance keeps a rounding error in 0.8 x the deck edge angle from failing a phi0 equal
    // to the limit.
    if (phi0_deg || (phi0_below_deg && *phi0_below_deg <= limit_deg + 1e-12)) {
        const bool heel_ok = phi0_deg ? *phi0_deg <= limit_deg + 1e-12 : true;
        s5.line("phi0", "", phi0_deg ? fmt(*phi0_deg, 1, "deg") : "below " + general(*phi0_below_deg) + " deg");
        // complies_heel answers for the angle alone. The overall complies is left unset when the
        // angle passes, since the areas are not compared.
        put(out, {"complies_heel"}, yes(heel_ok));
        if (heel_ok) {
            s5.line("Verdict", "", "phi0 within its limit; the area test is not made");
            s5.note(AREAS_NOTE);
        } else {
            s5.line("Verdict", "", "does not comply");
            // Failing one part fails the whole criterion, so the overall answer can be given
            // without the areas.
            put(out, {"complies"}, "no");
            put(out, {"complies_bool"}, Json(false));
        }
    } else if (phi0_below_deg) {
        // The bound is too loose to decide: with a first stated angle of 20 degrees and a limit of
        // 16, phi0 might be 12 or 18. No compliance figure is published.
        s5.note("phi0 lies below " + general(*phi0_below_deg) +
                " degrees, the first stated angle, which is beyond the " + fixed(limit_deg, 1) +
                " degree limit: the stated curve does not decide the criterion.");
    } else if (no_equilibrium) {
        s5.line("phi0", "", "none up to " + general(limit_deg) + " deg");
        s5.line("Verdict", "", "does not comply");
        s5.note("The steady wind lever exceeds her righting lever up to " + general(limit_deg) +
                " degrees: she would heel beyond the limit or capsize.");
        // With no equilibrium up to the limit the angle test fails, and the whole criterion with
        // it, so all three answers are published although there is no phi0.
        put(out, {"complies_heel"}, "no");
        put(out, {"complies"}, "no");
        put(out, {"complies_bool"}, Json(false));
    }
}

}  // namespace

Json solve_wind_imo(const Json& given, const Settings& /*settings*/) { return WindImoSolver(given).run(); }

}  // namespace stability::problems::special
