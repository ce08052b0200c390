// "P-GRAIN-KN": grain by the intact criteria of the Grain Code, worked on the
// righting lever curve.
//
//   lambda_0 = VHM / (SF x W), lambda_40 = 0.8 lambda_0, the heeling arm a
//   straight line between them; the heel where the arm meets the GZ curve;
//   the residual area by Simpson's first rule from the heel to the least of
//   40 degrees, the angle of flooding and (once the curve has turned) the
//   angle of greatest difference. GM >= 0.30 m, heel <= 12 degrees (or the
//   deck edge angle, if less), area >= 0.075 m rad; all three are judged.
//
//   lambda_0 0.1200 m: lambda_40 0.0960 m, and at 20 degrees 0.1080 m.

#include "stability/problems/special/grain.h"
#include "stability/problems/special/grain_kn_solver.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/figures/grain.h"
#include "stability/figures/special.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::special {

using grain_kn::GrainKnSolver;

namespace {

// The grain's heeling arm at the upright, stated or worked from the shift.
constexpr given::Need UPRIGHT_ARM_NEEDS[] = {{{&figures::grain_heeling_arm_upright}}};
constexpr given::Route UPRIGHT_ARM = {"the grain heeling arm curve", UPRIGHT_ARM_NEEDS};
// The righting levers the arms are set against: her displacement and KG,
// stated or loaded by the table.
constexpr given::Need KN_CONDITION_NEEDS[] = {{{&figures::grain_displacement}}, {{&figures::grain_kg}}};
// The order of these needs is relied on: read_loading picks the refusal by index, 0 for the
// displacement and 1 for the KG, so a need put in front would name the wrong figure.
constexpr given::Route KN_CONDITION = {"the grain heeling arm curve against her righting levers",
                                       KN_CONDITION_NEEDS};

using gz::angle_key;
using gz::Curve;
using gz::DEG_PER_RAD;

constexpr const char* LAMBDA_NOTE =
    "lambda_0 is carried UNROUNDED into lambda_40; rounding it first moves the 40 degree arm in the third decimal.";
constexpr const char* LIMIT_NOTE =
    "The Grain Code takes the residual area up to the LEAST of 40 degrees, the angle of flooding and the angle of "
    "maximum difference between the two curves. Ignoring the angle of maximum difference is an error the markers' "
    "report names by name.";
constexpr const char* CUBIC_NOTE =
    "The middle ordinate is read off the drawn curve in every printed answer; here it is taken from a cubic through "
    "the tabulated GZ, which is the same reading to within the width of a pencil line.";
constexpr const char* ALL_THREE_NOTE =
    "All three criteria are evaluated and the area is computed even when the heel has already failed; stopping at "
    "the first failure loses the marks for the rest.";
constexpr const char* NO_CROSSING_NOTE = "The two curves do not cross within the tabulated range.";
constexpr const char* NO_EQUILIBRIUM =
    "The heeling arm stays above the righting lever over the whole tabulated range: she finds no equilibrium within "
    "the tabulated range, so the heel criterion is not met and no residual area is formed.";

}  // namespace

namespace grain_kn {

// A null fit is the ordinary pass, in which stage_gz_book reads the KN from the book. flag_erratum
// hands in a fitted set for its second pass, and that set then replaces the book's KN.
GrainKnSolver::GrainKnSolver(const Json& given, const Settings& unit_settings, const gz::KNSet* fitted)
    : SolverBase(GRAIN_KN_ID), question(given), settings(unit_settings), fitted_kn(fitted), water(water_of(given))
{
}

// The erratum check has to stand between the two other calls: it compares the results that work()
// has published, and it adds its note to the last stage before finish() closes the working.
Json GrainKnSolver::run()
{
    work();
    flag_erratum();
    return finish();
}

// Takes the same path as run() but stops short of finish(), so a caller who wants only the answer
// gets the "complies" word that publish() wrote, or an empty string if none is there.
std::string GrainKnSolver::verdict()
{
    work();
    flag_erratum();
    return out.value("complies", "");
}

// The order is fixed by what each step leaves behind. The loading table may replace displacement,
// KG and heeling moment, so it comes before KM and the arms; the heel needs both curves; the limit
// needs the heel and the flooding angle; the area needs the limit; the criteria need all of these.
void GrainKnSolver::work()
{
    read();
    read_loading();
    stage_km();
    stage_arms();
    stage_gz();
    read_angles();
    stage_heel();
    find_limit();
    stage_area();
    stage_criteria();
    publish();
}

void GrainKnSolver::read()
{
    note_unknown_ship(question, notes);
    stowage_factor_m3_per_t = num(question, figures::grain_stowage_factor);
    displacement_t = num(question, figures::grain_displacement);
    kg_m = num(question, figures::grain_kg);
    vhm_m4 = num(question, figures::grain_total_vhm);
    draught_m = num(question, figures::grain_draught);
    const StatedKm stated = question_km(question);
    km_m = stated.km_m;
    if (stated.from_kb_bm) {
        // The KM was built up from KB and BM here, so the words of that sum go into the notes for
        // the reader to follow.
        notes.push_back(stated.words + ".");
    }
    gm_m = num(question, figures::grain_gm);
    // A question with its own curve and GM describes its own ship: no book
    // is entered for it, whichever book's range its displacement lies in.
    if (!gm_m || given::value_of(question, figures::grain_gz_curve).is_null()) {
        ship = ship_for(question, displacement_t, draught_m, water, &notes);
    }
}

void GrainKnSolver::read_loading()
{
    // Holds named as full, the question's own compartments or its tween decks
    // (under either name) ask for the loading table; a list of `holds` alone
    // does not.
    const bool wants_table = states_under_main_name(question, figures::grain_full_holds) ||
                             states_under_main_name(question, figures::grain_space_lists) ||
                             !given::value_of(question, figures::grain_tween_decks).is_null();
    // Once the table is wanted, a stowage factor is compulsory and must be above zero, because the
    // table is worked with it and the arms later divide by it.
    if (wants_table) {
        given::found(stowage_factor_m3_per_t.has_value(), question, GRAIN_TABLE_NEEDS[0], GRAIN_TABLE);
        if (*stowage_factor_m3_per_t <= 0.0) {
            throw ValueError("P-GRAIN-KN needs a stowage factor above zero");
        }
        loading = grain_loading(question, ship, *stowage_factor_m3_per_t, working, notes, settings, GRAIN_KN_ID);
        if (loading) {
            // The table's displacement and heeling moment overwrite the stated ones, so every
            // later stage works on the loaded ship and not on the figures read() took from the
            // question.
            displacement_t = loading->final_displacement_t;
            vhm_m4 = loading->total_vhm_m4;
            const auto fsm = num(question, figures::free_surface_moment);
            // The free surface moment is spread over the loaded displacement and added to the
            // solid KG: 2000 t m at 20000 t raises it by 0.100 m. With no moment stated the rise
            // is zero, and a note says so.
            kg_m = loading->final_kg_m + fsm.value_or(0.0) / *displacement_t;
            if (!fsm) {
                notes.push_back("No free surface moment is stated (fsm_tm): none is assumed, and the KG after "
                                "loading is the solid KG.");
            }
        }
    }
    // This check waits until after the loading table, which may have supplied both figures. With
    // no ship either, a question naming an unknown ship is refused on that ground first. If both
    // figures are absent the displacement is the one reported.
    if (!displacement_t || !kg_m) {
        if (!ship) {
            refuse_if_unknown_ship(question, "her holds' volumes and heeling moments");
        }
        given::refuse_missing(KN_CONDITION_NEEDS[displacement_t ? 1 : 0], KN_CONDITION);
    }
    // The arms and the free surface correction divide by the displacement. Past this point the
    // later stages dereference displacement and KG without asking again.
    if (*displacement_t <= 0.0) {
        throw ValueError("P-GRAIN-KN needs a displacement above zero");
    }
}

// Works once everything that does not depend on the heeling moment: condition, KM and GM, righting
// levers and limiting angles. The arms, heel, limit, area and criteria are left to trial(). A
// false return tells the caller to work each moment through the full route instead.
bool GrainKnSolver::prepare_trials()
{
    read();
    read_loading();
    stage_km();
    stage_gz();
    read_angles();
    // A figure that is absent counts as finite, since the later stages have their own way of doing
    // without it; only a NaN or an infinity bars the trials.
    auto finite = [](std::optional<double> value) { return !value || std::isfinite(*value); };
    if (!finite(displacement_t) || !finite(kg_m) || !finite(km_m) || !finite(gm_m) || !finite(draught_m) ||
        !finite(flooding_deg) || !finite(deck_edge_deg)) {
        return false;
    }
    for (const auto& [angle, value] : gz_points) {
        if (!std::isfinite(angle) || !std::isfinite(value)) {
            return false;
        }
    }
    for (const auto& [key, value] : other_chain_gz_m) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    // A book KN set that gz::kn_on_fit accepts also rules the trials out, while a curve with no
    // book set behind it does not.
    return !(book_kn && gz::kn_on_fit(*book_kn));
}

// Reworks only the moment's share of the problem on the state prepare_trials() left, which must
// have returned true. Every member that stage_arms to stage_criteria derive is put back to its
// starting value first. A new derived member has to be reset here too, or one trial will leak into
// the next.
std::optional<bool> GrainKnSolver::trial(double moment_tm)
{
    // The stages present now belong to the shared preparation. Those added below are popped again
    // after the verdict, so that the working does not grow with each moment tried.
    const std::size_t kept = working.stages().size();
    vhm_m4 = moment_tm;
    righting_curve.reset();
    heel_deg.reset();
    graph_readings.clear();
    max_difference_deg.reset();
    // find_limit() only ever lowers the limit, so it must start from 40 again. Without this, a
    // trial that brought it down to 33 degrees would hold the next moment to 33 as well.
    limit_deg = 40.0;
    limit_words = "40 degrees";
    residual_area_mrad.reset();
    heel_limit_deg = 0.0;
    gm_ok.reset();
    area_ok.reset();
    heel_ok = false;
    complies_all = false;
    stage_arms();
    stage_heel();
    find_limit();
    stage_area();
    stage_criteria();
    while (working.stages().size() > kept) {
        working.stages().pop_back();
    }
    auto finite = [](std::optional<double> value) { return !value || std::isfinite(*value); };
    // A result that is not finite gives no verdict rather than a false one, and the caller falls
    // back to the full route. An absent heel or area is allowed, as that is an ordinary outcome.
    if (!std::isfinite(lambda_0_m) || !std::isfinite(lambda_40_m) || !finite(heel_deg) ||
        !finite(max_difference_deg) || !std::isfinite(limit_deg) || !finite(residual_area_mrad)) {
        return std::nullopt;
    }
    return complies_all;
}

// The loaded condition from the book, where the question leaves it out.
void GrainKnSolver::stage_km()
{
    // The book is entered when either KM or draught is lacking, and only the lacking one is filled
    // in; a stated figure is kept.
    if ((!km_m || !draught_m) && ship) {
        ship->refuse_below_lightship(*displacement_t, "the loaded displacement");
        const Hydrostatics h = ship->at_displacement(*displacement_t, water);
        Stage& s2 = working.stage(2, "km", "Draught, KM and GM in the loaded condition", "GM = KM - KG");
        s2.read(h, "the loaded condition");
        // This has to be noted before km_m is filled below, because afterwards a KM read from the
        // book could not be told from a stated one in the working.
        const bool km_read = !km_m;
        if (!draught_m) {
            draught_m = h.tmd_m;
            s2.note("No draught is stated (draught_m): it is read from " + ship->title() +
                    "'s book at the displacement.");
        }
        if (!km_m) {
            km_m = h.km_m;
        }
        if (draught_m) {
            s2.line("Draught", "", fmt(draught_m, 3, "m"));
        }
        if (km_m) {
            s2.line("KM",
                    km_read ? ship->title() + " at " + fixed(*displacement_t, 0) + " t" : "stated in the question",
                    fmt(km_m, 3, "m"));
        }
        if (gm_m) {
            s2.line("GM", "stated in the question", fmt(gm_m, 3, "m"));
        } else if (km_m) {
            s2.note(std::string("No GM is stated (gm_m): it is KM - KG, ") +
                    (km_read ? "the KM read from " + ship->title() + "'s book (km_m is not stated)."
                             : "on the KM stated."));
            // Only a GM that was not stated is worked here: KM 8.500 m less KG 7.900 m gives 0.600
            // m. The unrounded difference is carried and the rounding is left to the printed line.
            gm_m = *km_m - *kg_m;
            const Shown difference = shown_for([&](const Shown& p) { return p(*km_m, 3) - p(*kg_m, 3); }, *gm_m, 3);
            s2.line("GM = KM - KG", difference.text(*km_m, 3) + " - " + difference.text(*kg_m, 3), fmt(gm_m, 3, "m"));
        }
        s2.result("tmd_m", draught_m);
        s2.result("km_m", km_m);
    }
    // Covers the question that states both KM and draught, or has no book, where the stage above
    // is not worked. If KM is unknown too, GM stays empty and the later stages go without it.
    if (!gm_m && km_m) {
        gm_m = *km_m - *kg_m;
    }
}

// The heeling arms.
void GrainKnSolver::stage_arms()
{
    // The upright arm is taken from the first source that serves: the stated arm, then volume
    // times transverse shift, then the volumetric heeling moment. For example, 500 m3 moved 6 m is
    // 3000 m4; with a stowage factor of 1.25 and 20000 t that is 3000 / 25000 = 0.1200 m.
    std::optional<double> l0 = num(question, figures::grain_heeling_arm_upright);
    auto shifted = num(question, figures::grain_volume_shifted);
    auto shift = num(question, figures::grain_transverse_shift);
    // The stowage factor is tested against zero here because only the loading table insists on one
    // above zero; a question without the table arrives with its factor unchecked.
    if (!l0 && shifted && shift && stowage_factor_m3_per_t && *stowage_factor_m3_per_t != 0.0) {
        l0 = *shifted * *shift / (*stowage_factor_m3_per_t * *displacement_t);
    }
    if (!l0 && vhm_m4 && stowage_factor_m3_per_t && *stowage_factor_m3_per_t != 0.0) {
        l0 = *vhm_m4 / (*stowage_factor_m3_per_t * *displacement_t);
    }
    // This asks whether an arm was found, not whether it is zero. A zero arm is a valid case,
    // which stage_heel() answers with no heel.
    if (!l0) {
        given::refuse_missing(UPRIGHT_ARM_NEEDS[0], UPRIGHT_ARM, {}, std::nullopt,
                              "the grain's shift or the holds to work it from");
    }
    if (*l0 < 0.0) {
        throw ValueError("P-GRAIN-KN needs a heeling arm at the upright that is not below zero");
    }
    // A stated 40 degree arm is taken before the four fifths rule. When the rule is used it works
    // on the unrounded upright arm.
    lambda_40_m = num(question, figures::grain_heeling_arm_40).value_or(0.8 * *l0);
    lambda_0_m = *l0;
    Stage& s3 = working.stage(3, "arms", "The grain heeling arms",
                              "lambda_0 = volumetric heeling moment / (SF x W);  lambda_40 = 0.8 lambda_0");
    s3.line("Heeling arm at 0 degrees",
            vhm_m4 && stowage_factor_m3_per_t ? fixed(*vhm_m4, 0) + " / (" + general(*stowage_factor_m3_per_t) + " x " +
                                                    fixed(*displacement_t, 0) + ")"
                                              : std::string(),
            fmt(lambda_0_m, 4, "m"));
    s3.line("Heeling arm at 40 degrees", "0.8 x " + fixed(lambda_0_m, 4), fmt(lambda_40_m, 4, "m"));
    s3.note(LAMBDA_NOTE);
}

// The righting lever curve.
void GrainKnSolver::stage_gz()
{
    // Any setting other than "printed" is taken as "exact", so the later comparisons need test for
    // one word only.
    gz_chain = settings.grain_gz_chain == "printed" ? "printed" : "exact";
    // A curve stated in the question is taken before the book's KN, even when a ship is known.
    const Json& stated_curve = given::value_of(question, figures::grain_gz_curve);
    if (!stated_curve.is_null()) {
        stage_gz_stated(stated_curve);
    } else {
        stage_gz_book();
    }
    // Both branches throw when they end with no points, so back() is valid here. It is the largest
    // angle only while the points stand in ascending order.
    largest_angle_deg = gz_points.back().first;
}

void GrainKnSolver::stage_gz_stated(const Json& stated_curve)
{
    Stage& s4 = working.stage(4, "gz", "The righting lever curve", "GZ as the question prints it");
    for (const auto& [angle, value] : pairs_from_curve(stated_curve)) {
        // The origin is left out because stage_heel() puts in its own, and a point at the same
        // angle as the last one kept is dropped so that no interval of the curve has zero width.
        // Of two such neighbours the first stands.
        if (angle <= 0.0 || (!gz_points.empty() && std::abs(gz_points.back().first - angle) <= 1e-9)) {
            continue;
        }
        gz_points.emplace_back(angle, value);
        s4.line("  " + general(angle) + " deg", "", fmt(value, 3, "m"));
    }
    if (gz_points.empty()) {
        throw ValueError("P-GRAIN-KN: the GZ curve has no angle above 0 degrees");
    }
}

void GrainKnSolver::stage_gz_book()
{
    if (!ship) {
        refuse_if_unknown_ship(question, "her KN at the displacement");
        throw ValueError("P-GRAIN-KN needs either a GZ curve or a book");
    }
    // On the second pass the fitted set is used as it is. The set is kept in book_kn because
    // flag_erratum() starts from it, and because its presence marks a curve formed from KN.
    book_kn = fitted_kn ? *fitted_kn : gz::kn_from_book(*ship, displacement_t, draught_m, water);
    const gz::KNSet& kn = *book_kn;
    Stage& s4 = working.stage(4, "gz", "The righting lever curve", "GZ = KN - KG sin(heel), with the FLUID KG");
    s4.note("No GZ curve is stated (gz_curve): the righting levers are formed from " + ship->title() + "'s KN.");
    s4.line("KN source", "", kn.source);
    for (const std::string& w : kn.warnings) {
        s4.note("Table warning: " + w);
    }
    for (const std::string& n : kn.notes) {
        s4.note(n);
    }
    const int dp = kn.decimals;
    for (std::size_t i = 0; i < kn.size(); ++i) {
        const double angle = kn.angles[i];
        // A blank is skipped and not read as zero: a KN of zero would give a deep negative lever
        // in the middle of the curve.
        if (!kn.exact[i]) {
            s4.note("The KN table is blank at " + general(angle) + " degrees; that angle is left out of the curve.");
            continue;
        }
        // The exact chain rounds nothing: a KN of 4.236 m at 30 degrees with a KG of 7.860 m gives
        // 4.236 - 3.930 = 0.306 m.
        const double exact = *kn.exact[i] - *kg_m * sin_deg(angle);
        // The printed chain follows a hand solution, rounding KG sin(heel) to the table's decimals
        // and then the difference. With two decimals the same point becomes 4.24 - 3.93 = 0.31 m.
        const double printed = r(*kn.printed[i] - r(*kg_m * sin_deg(angle), dp), dp);
        const double carried = gz_chain == "printed" ? printed : exact;
        kn_printed_m.push_back(*kn.printed[i]);
        gz_points.emplace_back(angle, carried);
        // The chain that does not carry the answer is kept beside it, under the angle's key, so
        // that publish() can show both.
        other_chain_gz_m.emplace_back(angle_key(angle), gz_chain == "printed" ? exact : printed);
        const Shown gz_terms =
            shown_for([&](const Shown& p) { return p(*kn.exact[i], 3) - p(*kg_m, 3) * sin_deg(angle); }, carried, 3);
        s4.line("  " + general(angle) + " deg",
                gz_terms.text(*kn.exact[i], 3) + " - " + gz_terms.text(*kg_m, 3) + " x sin " + general(angle),
                fmt(carried, 3, "m"));
        // This can fire only when the printed chain carries the answer, since otherwise the two
        // values compared are the same. In the example above, 0.310 against 0.306 is over the half
        // millimetre and is noted.
        if (std::abs(carried - exact) > 0.0005) {
            s4.note("At " + general(angle) + " degrees the printed chain gives " + fixed(printed, 3) +
                    " and the exact chain " + fixed(exact, 4) + "; the " + gz_chain + " chain carries the answer.");
        }
    }
    if (gz_points.empty()) {
        throw ValueError("P-GRAIN-KN: the KN table gives no ordinate at this condition");
    }
}

// Flooding and deck edge angles.
void GrainKnSolver::read_angles()
{
    flooding_deg = num(question, figures::grain_flooding_angle);
    deck_edge_deg = num(question, figures::grain_deck_edge_angle);
    // The book is opened only for an angle the question leaves out, and each is filled separately,
    // so a stated angle is never overwritten by the table.
    if ((!flooding_deg || !deck_edge_deg) && ship) {
        try {
            const auto table = book_table(*ship, "angle_of_heel_data");
            std::vector<std::string> wanted;
            for (const char* c : {"angle_of_flooding_deg", "angle_deck_edge_immersion_deg"}) {
                // A book's table may hold only one of the two angles; asking only for the columns
                // it has lets that one still be read.
                if (table->has_column(c)) {
                    wanted.emplace_back(c);
                }
            }
            // The angles of her underwater volume: off salt water, at the
            // salt water equivalent, where the KN are read.
            const double entry =
                water.kind() != "salt" ? *displacement_t / water.rd() * SALT_WATER_RD : *displacement_t;
            // The entry is the weight of the same underwater volume in salt water: 20000 t
            // floating at 1.010 takes up the volume that 20297 t would at 1.025.
            const Lookup l = table->interpolate("displacement_t", entry, wanted);
            if (!flooding_deg && table->has_column("angle_of_flooding_deg")) {
                flooding_deg = l.get("angle_of_flooding_deg", true);
            }
            if (!deck_edge_deg && table->has_column("angle_deck_edge_immersion_deg")) {
                deck_edge_deg = l.get("angle_deck_edge_immersion_deg", true);
            }
        } catch (const OutOfRangeError&) {
            // Outside the table (or in a book without one) the angles are not
            // known and the heel limit governs; a damaged table fails the solve.
        } catch (const TableNotFoundError&) {
        }
    }
    // An angle neither stated nor read leaves the heel limit to govern.
    struct Angle {
        const std::optional<double>* value;
        const char* words;
        const given::FigureDef* row;
    };
    // The loop holds pointers to the members, so it sees the angles as they stand after the book
    // has been tried.
    for (const Angle& angle : {Angle{&flooding_deg, "angle of flooding", &figures::grain_flooding_angle},
                               Angle{&deck_edge_deg, "angle of deck edge immersion", &figures::grain_deck_edge_angle}}) {
        if (!angle.value->has_value()) {
            notes.push_back(std::string("No ") + angle.words + " (" + std::string(angle.row->main_name()) + ") is stated" +
                            (ship ? " nor read from " + ship->title() + "'s book" : std::string()) +
                            ": that angle does not limit the criteria.");
        }
    }
}

// The angle of heel.
void GrainKnSolver::stage_heel()
{
    // The tabulated points begin above zero, so the origin is added to let the curve be read from
    // the upright, where small heels are found.
    std::vector<std::pair<double, double>> with_origin = {{0.0, 0.0}};
    with_origin.insert(with_origin.end(), gz_points.begin(), gz_points.end());
    std::optional<double> slope0;
    if (gm_m && *gm_m != 0.0) {
        // At the upright GZ rises by GM for each radian, and the curve is in degrees, so GM is
        // divided by the degrees in a radian: 0.600 m gives about 0.0105 m per degree. With GM
        // absent or zero no starting slope is imposed.
        slope0 = *gm_m / DEG_PER_RAD;
    }
    righting_curve.emplace(with_origin, slope0);
    const Curve& curve = *righting_curve;
    // With no heeling arm she stays upright, so the answer is set directly; the search below is
    // for an arm that meets the curve away from the origin.
    if (lambda_0_m == 0.0 && lambda_40_m <= 0.0) {
        heel_deg = 0.0;
    } else {
        // The search ends at the last tabulated angle, or at 60 degrees if that is less, so no
        // crossing is taken from beyond the table. An empty result means no equilibrium was found,
        // and the later stages test for it.
        heel_deg = cross([&](double t) { return curve(t); }, [this](double t) { return arm_m(t); }, 0.0,
                         std::min(60.0, largest_angle_deg));
    }
    graph_readings = pairs_from_curve(given::value_of(question, figures::grain_residual_levers));
    Stage& s5 = working.stage(5, "heel", "The angle of heel the shifted grain causes",
                              "where the heeling arm curve meets the righting arm curve");
    // A first residual lever of zero marks the crossing on the question's own plot. That angle
    // replaces the computed one, and supplies a heel where the search found none; the computed
    // figure is still quoted in the note.
    if (!graph_readings.empty() && std::abs(graph_readings.front().second) <= 1e-9) {
        const double at = graph_readings.front().first;
        s5.note("The question supplies the residual levers read off its own plot, and the first of them is zero at " +
                general(at) + " degrees, which is where the plot shows the two curves crossing. " +
                (heel_deg ? "Computed from the tabulated ordinates the intersection is at " + fixed(*heel_deg, 2) +
                                " degrees; the reading the question gives is used."
                          : std::string("The reading the question gives is used.")));
        heel_deg = at;
    }
    if (!heel_deg) {
        s5.note(NO_CROSSING_NOTE);
        s5.note(NO_EQUILIBRIUM);
    } else {
        s5.line("Angle of heel", "", fmt(*heel_deg, 2, "deg"));
        s5.line("Heeling arm there", "", fmt(arm_m(*heel_deg), 4, "m"));
    }
}

// The upper limit of the residual area.
void GrainKnSolver::find_limit()
{
    // The limit enters at 40 degrees and is only brought down: flooding at 35 makes it 35,
    // flooding at 50 leaves it alone.
    if (flooding_deg && *flooding_deg < limit_deg) {
        limit_deg = *flooding_deg;
        limit_words = "the angle of flooding";
    }
    if (heel_deg) {
        const Curve& curve = *righting_curve;
        // The search for the greatest difference stops at the flooding angle or the end of the
        // table. An absent or zero flooding angle is replaced by 90 so that it does not cut the
        // range.
        const double top = std::min(largest_angle_deg, flooding_deg && *flooding_deg != 0.0 ? *flooding_deg : 90.0);
        double best = -1e300;
        // The small addition keeps the last station when a whole number of tenths comes out a hair
        // short, as 279.9999999999 for 28 degrees. If the heel is already beyond the top the count
        // is negative, the loop does not run and the angle stays empty.
        const int steps = static_cast<int>(std::floor((top - *heel_deg) / 0.1 + 1e-9));
        for (int i = 0; i <= steps; ++i) {
            const double t = *heel_deg + 0.1 * i;
            const double diff = curve(t) - arm_m(t);
            // The margin makes the first of several equal differences stand, so rounding noise on
            // a flat top cannot push the angle further out.
            if (diff > best + 1e-12) {
                best = diff;
                max_difference_deg = t;
            }
        }
        std::vector<double> upto_40;
        for (const auto& [a, v] : gz_points) {
            if (a <= 40.0 + 1e-9) {
                upto_40.push_back(v);
            }
        }
        // The curve counts as turned when the last tabulated lever up to 40 degrees is below the
        // one before it: 0.85 m at 30 and 0.80 m at 40 has turned, 0.85 m and 0.90 m has not.
        // Fewer than two points cannot show a turn.
        const bool turned = upto_40.size() >= 2 && upto_40.back() < upto_40[upto_40.size() - 2];
        // On a curve still rising at 40 degrees the greatest difference is published but does not
        // cut the area. On a turned one, a difference greatest at 33.4 degrees brings a limit of
        // 40 down to 33.4.
        if (max_difference_deg && turned && *max_difference_deg < limit_deg) {
            limit_deg = *max_difference_deg;
            limit_words = "the angle of maximum difference";
        }
    }
}

// The residual area.
void GrainKnSolver::stage_area()
{
    // stage_heel() must have run first, as it builds the curve dereferenced here.
    const Curve& curve = *righting_curve;
    Stage& s6 = working.stage(6, "area", "The residual dynamical stability",
                              "Simpson's first rule on three ordinates, in metre radians");
    s6.line("Upper limit of the area", "", fixed(limit_deg, 1) + " deg, " + limit_words);
    s6.note(LIMIT_NOTE);
    // Exactly three readings are used as Simpson's three ordinates in place of the computed ones.
    // The interval is taken from the first pair, so the readings are treated as equally spaced.
    if (graph_readings.size() == 3) {
        const double h = graph_readings[1].first - graph_readings[0].first;
        std::vector<double> ords = {graph_readings[0].second, graph_readings[1].second, graph_readings[2].second};
        const gz::SimpsonResult sr = gz::simpson(ords, h, "first");
        residual_area_mrad = sr.area_mrad;
        s6.line("Ordinates read from the graph",
                fixed(ords[0], 3) + ", " + fixed(ords[1], 3) + ", " + fixed(ords[2], 3), "");
        s6.line("Area", "1/3 x " + general(h) + "/57.3 x " + fixed(sr.sum_of_products, 3),
                fmt(residual_area_mrad, 4, "m rad"));
    } else if (heel_deg && limit_deg > *heel_deg + 1e-9) {
        // Half the range is the interval. From a heel of 8 to a limit of 40 degrees it is 16, with
        // stations at 8, 24 and 40. Ordinates of 0, 0.30 and 0.40 m give products of 1.6 and an
        // area of 16 / 3 / 57.3 x 1.6 = 0.149 m rad.
        const double h = (limit_deg - *heel_deg) / 2.0;
        const double stations[3] = {*heel_deg, *heel_deg + h, limit_deg};
        // The first ordinate is written as zero and not computed, since the two curves meet at the
        // heel by definition.
        std::vector<double> ords = {0.0, curve(stations[1]) - arm_m(stations[1]),
                                    curve(stations[2]) - arm_m(stations[2])};
        const gz::SimpsonResult sr = gz::simpson(ords, h, "first");
        residual_area_mrad = sr.area_mrad;
        for (int i = 0; i < 3; ++i) {
            s6.line("  " + fixed(stations[i], 2) + " deg", "", fmt(ords[static_cast<std::size_t>(i)], 4, "m"));
        }
        s6.line("Area", "1/3 x " + fixed(h, 3) + "/57.3 x " + fixed(sr.sum_of_products, 4),
                fmt(residual_area_mrad, 4, "m rad"));
        s6.note(CUBIC_NOTE);
    }
}

// The three criteria.
void GrainKnSolver::stage_criteria()
{
    // The deck edge angle governs only when it is below the set limit: against a limit of 12, an
    // edge at 10.5 gives 10.5 and an edge at 14 leaves 12.
    heel_limit_deg = deck_edge_deg && *deck_edge_deg < settings.grain_heel_limit_deg ? *deck_edge_deg
                                                                                     : settings.grain_heel_limit_deg;
    if (gm_m) {
        // The tiny allowance, here and in the two tests below, lets a figure that equals its limit
        // pass when floating point has left it just on the wrong side.
        gm_ok = *gm_m >= settings.grain_min_gm_m - 1e-12;
    }
    // With no crossing the heel criterion fails outright.
    heel_ok = heel_deg ? *heel_deg <= heel_limit_deg + 1e-12 : false;
    if (residual_area_mrad) {
        area_ok = *residual_area_mrad >= settings.grain_min_area_mrad - 1e-12;
    }
    // The heel result must be true in every case, so a ship with no crossing fails here whatever
    // her GM.
    complies_all = (!gm_ok || *gm_ok) && heel_ok && (!area_ok || *area_ok);
    Stage& s7 = working.stage(7, "criteria", "The three Grain Code criteria",
                              "GM not less than 0.30 m;  heel not more than 12 degrees;  residual area not less than "
                              "0.075 m rad");
    if (gm_m) {
        s7.line("Initial GM", fixed(*gm_m, 3) + " against 0.30", ok(*gm_ok));
    }
    if (heel_deg) {
        // The same test as the one that set the limit, repeated so that the line names the deck
        // edge only when that angle was the one used.
        const bool deck_edge_governs = deck_edge_deg && *deck_edge_deg < settings.grain_heel_limit_deg;
        s7.line("Angle of heel",
                fixed(*heel_deg, 2) + " against " + limit_degrees(heel_limit_deg) +
                    (deck_edge_governs ? " (the deck edge immersion angle, below " +
                                             limit_degrees(settings.grain_heel_limit_deg) + ")"
                                       : ""),
                ok(heel_ok));
        s7.note(grain_verdict(*heel_deg, heel_limit_deg, settings.heel_reading_margin));
    } else {
        s7.line("Angle of heel", "no equilibrium within the tabulated range", ok(false));
    }
    if (residual_area_mrad) {
        s7.line("Residual area", fixed(*residual_area_mrad, 4) + " against 0.075", ok(*area_ok));
    }
    s7.note(ALL_THREE_NOTE);
}

void GrainKnSolver::publish()
{
    if (loading) {
        put(out, {"displacement_final_t"}, loading->final_displacement_t);
        // This is the KG with the free surface correction in it, not the solid figure from the
        // table, so it agrees with the GM and the levers.
        put(out, {"kg_final_m"}, kg_m);
        put(out, {"total_moment_tm"}, loading->total_moment_tm);
        put(out, {"total_vhm_m4"}, loading->total_vhm_m4);
        put(out, {"grain_volume_m3"}, loading->total_volume_m3);
    }
    put(out, {"displacement_t"}, displacement_t);
    put(out, {"kg_m"}, kg_m);
    put(out, {"km_m"}, km_m);
    put(out, {"gm_m"}, gm_m);
    put(out, {"tmd_m", "draught_m"}, draught_m);
    if (vhm_m4 && stowage_factor_m3_per_t && *stowage_factor_m3_per_t != 0.0) {
        // Dividing the volumetric moment by the stowage factor turns m4 into t m: 3000 m4 at 1.25
        // is 2400 t m.
        put(out, {"grain_heeling_moment_tm"}, *vhm_m4 / *stowage_factor_m3_per_t);
    }
    put(out, {"lambda_0_m"}, lambda_0_m);
    put(out, {"lambda_40_m"}, lambda_40_m);
    for (const auto& [angle, value] : gz_points) {
        const std::string k = angle_key(angle);
        put(out, {"gz_" + k + "_m", "gz_" + k + "deg_m"}, value);
    }
    // Printed KN values are gathered only when the curve comes from the book, so this block is
    // passed over for a stated curve. The tag names the chain that did not carry the answer.
    if (!kn_printed_m.empty()) {
        put(out, {"kn_m"}, kn_printed_m);
        const std::string tag = gz_chain == "printed" ? "_exact_" : "_printed_";
        for (const auto& [k, value] : other_chain_gz_m) {
            put(out, {"gz_" + k + tag + "m"}, value);
        }
    }
    put(out, {"theta_f_deg", "angle_of_flooding_deg"}, flooding_deg);
    put(out, {"theta_de_deg", "angle_deck_edge_immersion_deg"}, deck_edge_deg);
    if (heel_deg) {
        put(out, {"angle_of_maximum_difference_deg"}, max_difference_deg);
    }
    put(out, {"limit_angle_deg"}, limit_deg);
    if (heel_deg) {
        put(out, {"heel_deg", "angle_of_heel_deg", "heel_due_to_grain_shift_deg"}, *heel_deg);
        put(out, {"heel_limit_deg"}, heel_limit_deg);
        // The margin is positive while the heel is inside its limit: 12 less 8.4 leaves 3.6
        // degrees.
        put(out, {"heel_margin_deg"}, heel_limit_deg - *heel_deg);
    }
    put(out, {"residual_area_m_rad", "residual_area_mrad"}, residual_area_mrad);
    if (gm_ok) {
        put(out, {"gm_criterion_met"}, ok(*gm_ok));
    }
    put(out, {"heel_criterion_met"}, ok(heel_ok));
    if (area_ok) {
        put(out, {"area_criterion_met"}, ok(*area_ok));
    }
    if (gm_ok) {
        put(out, {"complies_gm"}, yes(*gm_ok));
    }
    put(out, {"complies_heel"}, yes(heel_ok));
    if (area_ok) {
        put(out, {"complies_area"}, yes(*area_ok));
    }
    // verdict() reads this key and kn_route_passes() compares it with "yes", so neither the name
    // nor the word can change alone.
    put(out, {"complies"}, yes(complies_all));
    put(out, {"verdict"}, complies_all ? "complies" : "does not comply");
}

// The keys must match the names publish() writes, as these are the figures compared between the
// two passes.
const std::vector<ShownFigure> GRAIN_FIGURES = {
    {"heel_deg", "the angle of heel", 1, "deg"},
    {"angle_of_maximum_difference_deg", "the angle of greatest difference", 1, "deg"},
    {"residual_area_m_rad", "the residual area", 4, "m rad"},
};

const std::vector<ShownVerdict> GRAIN_VERDICTS = {
    {"complies_heel", "the heel criterion"},
    {"complies_area", "the residual area criterion"},
    {"complies", "the verdict"},
};

// The second pass works a solver of its own on the fit; only its results are
// compared, so its working is dropped with it.
void GrainKnSolver::flag_erratum()
{
    // The comparison makes sense only where the levers came from KN, so a stated curve ends here;
    // so does a working without stages, which would have no last stage to take the note.
    if (!book_kn || working.stages().empty()) {
        return;
    }
    auto again = [this](const gz::KNSet& fit) {
        // The second solver gets the same question and settings, so only the KN differ. It calls
        // work() and not run(): run() would come back to this check and start another pass.
        GrainKnSolver redo(question, settings, &fit);
        redo.work();
        return redo.out;
    };
    if (auto note = erratum_flag(*book_kn, out, again, GRAIN_FIGURES, GRAIN_VERDICTS)) {
        working.stages().back().note(*note);
    }
}

}  // namespace grain_kn

Json solve_grain_kn(const Json& given, const Settings& settings) { return GrainKnSolver(given, settings).run(); }

bool kn_route_passes(const Ship& ship, double displacement_t, double vcg_m, double moment_tm,
                     const Settings& settings)
{
    // Held to the end of the function so that it covers the whole solve, the reads made by the
    // solver included.
    const given::UnloggedReads unlogged;
    // A stowage factor of 1.0 lets a moment in t m stand in the place of a volumetric one: 2400 t
    // m at 20000 t gives 2400 / (1.0 x 20000) = 0.1200 m, as if the moment were divided by the
    // displacement alone.
    const Json condition = {{"ship", ship.key()},       {"displacement_t", displacement_t},
                            {"kg_m", vcg_m},            {"total_vhm_m4", moment_tm},
                            {"sf_m3_per_t", 1.0}};
    // Only the verdict is read: the working is not closed into the results.
    return GrainKnSolver(condition, settings).verdict() == "yes";
}

// Keeps the question and the solver prepared on it together between trials. The question is
// declared first, so it is built before the solver and outlives it, and the solver is given this
// member and not the argument it was moved from.
struct KnRouteTrials::Worked {
    Json condition;
    GrainKnSolver solver;
    bool trials = false;
    Worked(Json condition_, const Settings& settings) : condition(std::move(condition_)), solver(condition, settings) {}
};

// Only stores the condition; nothing is worked until the first call of passes().
KnRouteTrials::KnRouteTrials(const Ship& ship, double displacement_t, double vcg_m, const Settings& settings)
    : m_ship(ship), m_displacement_t(displacement_t), m_vcg_m(vcg_m), m_settings(settings)
{
}

// Defined here because Worked is complete only in this source, and the owning pointer needs the
// complete type to destroy it.
KnRouteTrials::~KnRouteTrials() = default;

// Gives the verdict for one moment, preparing the condition on the first call and reusing it after
// that. Wherever the short way cannot answer, the full route is worked afresh for that moment.
bool KnRouteTrials::passes(double moment_tm)
{
    // A moment below nothing (or none at all) is refused, or passed through
    // to the results, by the route itself.
    if (!(moment_tm >= 0.0) || !std::isfinite(moment_tm)) {
        return kn_route_passes(m_ship, m_displacement_t, m_vcg_m, moment_tm, m_settings);
    }
    const given::UnloggedReads unlogged;
    if (!m_worked) {
        // The moment put in here serves only to complete the question; trial() sets its own each
        // time, the first included.
        auto worked = std::make_unique<Worked>(Json{{"ship", m_ship.key()},
                                                    {"displacement_t", m_displacement_t},
                                                    {"kg_m", m_vcg_m},
                                                    {"total_vhm_m4", moment_tm},
                                                    {"sf_m3_per_t", 1.0}},
                                               m_settings);
        // The preparation is finished before the object is stored. If it throws, m_worked stays
        // empty and the next call begins again instead of using a half-worked solver.
        worked->trials = worked->solver.prepare_trials();
        m_worked = std::move(worked);
    }
    if (m_worked->trials) {
        // An empty verdict is not a failure of the criteria; it falls through to the full route
        // below.
        if (const std::optional<bool> verdict = m_worked->solver.trial(moment_tm)) {
            return *verdict;
        }
    }
    return kn_route_passes(m_ship, m_displacement_t, m_vcg_m, moment_tm, m_settings);
}

}  // namespace stability::problems::special
