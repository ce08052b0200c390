/*
 * Works a draught survey from the observed draughts to a displacement in the dock water, and from
 * there to cargo figures when weights are stated. SurveyQuestion reads and checks the input first,
 * settling the book, water, draughts, mark positions and weights. SurveySolver then runs its
 * stages in a fixed order, each leaving its figures in members that later stages read, so a stage
 * cannot be moved ahead of one it depends on. A trim correction that cannot be formed stays empty
 * and counts as zero in the final sum. Each stage also writes its working, with printed operands
 * chosen separately from the full-precision values carried forward.
 */
#include "stability/problems/docking_survey/survey_solver.h"

#include "stability/problems/docking_survey/docking_common.h"

#include "stability/errors.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/results.h"
#include "stability/tables/table.h"

#include <cmath>

namespace stability::problems::survey {

using docking::num;

namespace {

// The decimals of the longer figure in "longer -> shorter".
int long_decimals(const std::string& pair)
{
    // For "5.4655 -> 5.465" the point stands at 1 and the arrow at 6, so 6 - 1 - 1 = 4 decimals. A
    // longer figure printed without a point gives 0, because the point then found belongs to the
    // shorter figure, after the arrow.
    const std::size_t arrow = pair.find(" -> ");
    const std::size_t point = pair.find('.');
    return point == std::string::npos || point > arrow ? 0 : static_cast<int>(arrow - point - 1);
}

// In metres: the smallest distance between the marks that stage_marks accepts, since the end
// corrections divide by it.
constexpr double TINY = 1e-9;

// A draught survey: the draughts observed forward, aft and amidships (the
// midships one, or both sides' to be meaned).
constexpr given::Need SURVEY_NEEDS[] = {
    {{&figures::survey_draught_fwd}},
    {{&figures::survey_draught_aft}},
    {{&figures::survey_draught_mid, &figures::survey_draught_mid_port, &figures::survey_draught_mid_stbd}}};
// The constructor picks these needs by index (0 forward, 1 aft, 2 amidships), so the order of the
// array above must match its calls to given::found.
constexpr given::Route SURVEY = {"a draught survey", SURVEY_NEEDS};
// Her LBP, where her book prints none.
constexpr given::Need LBP_NEED[] = {{{&figures::lbp}}};

// On each row the first name is the key a stage stores its figure under, and the list holds
// further names for the same figure. Renaming a key in a stage means renaming it here too. The
// table is applied once, in results(), after the stages have run.
const std::vector<results::Alias> SURVEY_ALIASES = {
    {"distance_between_marks_m", {"length_between_marks_m", "distance_between_draught_marks_m"}},
    {"observed_trim_m", {"apparent_trim_m"}},
    {"correction_fp_m", {"correction_fwd_m", "fp_correction_m", "fwd_correction_m"}},
    {"draught_fp_m", {"draught_at_fp_m", "corrected_fwd_m", "corrected_draught_fwd_m", "draught_fwd_corrected_m"}},
    {"correction_ap_m", {"correction_aft_m", "ap_correction_m", "aft_correction_m"}},
    {"draught_ap_m", {"draught_at_ap_m", "corrected_aft_m", "corrected_draught_aft_m", "draught_aft_corrected_m"}},
    {"true_trim_m", {"corrected_trim_m", "trim_m"}},
    {"draught_mid_mean_m", {"midships_mean_m", "midship_mean_m", "mean_midship_draught_m"}},
    {"correction_mid_m",
     {"amidships_correction_m", "amidship_line_correction_m", "mid_correction_m", "midship_correction_m"}},
    {"draught_amidships_m", {"draught_at_amidships_m", "draught_midships_m", "corrected_draught_mid_m"}},
    {"corrected_midship_draught_m",
     {"mean_of_means_m", "quarter_mean_draught_m", "corrected_mid_m", "mean_draught_m", "draught_for_table_m"}},
    {"displacement_sw_t",
     {"displacement_tables_t", "displacement_table_t", "displacement_table_sw_t", "displacement_from_table_t",
      "displacement_at_mom_t", "tabular_displacement_t", "displacement_uncorrected_t"}},
    {"tpc_sw_t_per_cm", {"tpc_t_per_cm"}},
    {"lcf_foap_m", {"lcf_m"}},
    {"first_trim_correction_t", {"first_correction_t", "layer_correction_t"}},
    {"second_trim_correction_t", {"second_correction_t", "nemoto_correction_t"}},
    {"corrected_displacement_sw_t",
     {"displacement_corrected_sw_t", "corrected_displacement_t", "displacement_corrected_t"}},
    {"displacement_dw_t",
     {"displacement_dock_water_t", "dock_water_displacement_t", "displacement_actual_t", "displacement_t",
      "displacement_final_t"}},
    {"cargo_to_load_t", {"max_cargo_to_load_t", "cargo_to_summer_t", "cargo_remaining_t"}},
    {"cargo_on_board_t", {"cargo_t"}},
};

/// A deductible's name from its key: no final "_t", blanks for underscores.
std::string deductible_name(std::string key)
{
    // "fuel_oil_t" becomes "fuel oil": the unit goes first, while its underscore can still be
    // matched, and the remaining underscores become blanks afterwards.
    if (key.size() >= 2 && key.compare(key.size() - 2, 2, "_t") == 0) {
        key.resize(key.size() - 2);
    }
    std::replace(key.begin(), key.end(), '_', ' ');
    return key;
}

/// The weights on board the table names, each its own figure, in the order
/// the question's own names of them are taken.
const given::FigureDef* const DEDUCTIBLES[] = {
    &figures::survey_deductible_constant, &figures::survey_deductible_ballast,
    &figures::survey_deductible_fresh_water, &figures::survey_deductible_fuel, &figures::survey_deductible_hfo,
    &figures::survey_deductible_diesel_oil, &figures::survey_deductible_stores,
    &figures::survey_deductible_miscellaneous, &figures::survey_deductible_fuel_oil,
};

// Gives name and weight pairs from one source: a mapping of weights, else a list of items, else
// the question's own names. The sources are not merged, so a stated mapping or list, even an empty
// one, keeps the question's own names from being counted as well.
std::vector<std::pair<std::string, double>> read_deductibles(const Json& given)
{
    std::vector<std::pair<std::string, double>> out;
    const Json& listed = given::value_of(given, figures::survey_deductible_lists);
    if (listed.is_object()) {
        // A mapping of weights by name: every name holding a number is one,
        // whether the table knows the name or not; a name of a weight (the
        // table's, or any ending "_t") that holds anything else is refused.
        for (const given::FigureDef* row : DEDUCTIBLES) {
            // The value is dropped on purpose; the call is here for the check it makes on a name
            // the table knows. The loop below does the collecting, so adding the weight here would
            // count it twice.
            num(listed, *row);
        }
        for (const auto& [key, value] : listed.items()) {
            if (given::is_number(value)) {
                // Names outside the table are taken as weights too, so they are marked as read
                // here rather than by a table lookup.
                given::note_read(key);
                out.emplace_back(deductible_name(key), value.get<double>());
            } else if (key.size() > 2 && key.compare(key.size() - 2, 2, "_t") == 0) {
                // A string is quoted in the message and anything else is shown as JSON, so a null
                // under "ballast_t" is refused as "ballast_t = null" instead of being passed over
                // as no weight. A name without the "_t" ending that holds a non-number is skipped.
                const std::string stated = value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
                throw ValueError(key + " = " + stated + " cannot be a weight: it must be a number");
            }
        }
    } else if (listed.is_array()) {
        for (const Json& item : listed) {
            if (!item.is_object()) {
                continue;
            }
            // The weight is looked for under the w row first and under the mass row only when that
            // gives nothing, so an item stating both is counted once.
            std::optional<double> weight = num(item, figures::dock_item_w);
            if (!weight) {
                weight = num(item, figures::dock_item_mass);
            }
            const Json& name = given::value_of(item, figures::dock_item_name);
            const std::string named = name.is_null() ? "deductible" : docking::text_form(name);
            // The name is worked out before this check so that the message can say which item
            // lacks its weight. An item without a name is called "deductible".
            if (!weight) {
                throw ValueError("deductible '" + named + "' has no w_t");
            }
            out.emplace_back(named, *weight);
        }
    } else {
        // The question's own names of them, each that is stated.
        for (const given::FigureDef* row : DEDUCTIBLES) {
            // One figure is taken for each row, and it is named after the key the question used,
            // so the working shows the asker's own word for the weight.
            if (auto weight = num(given, *row)) {
                out.emplace_back(deductible_name(*given::first_key(given, *row)), *weight);
            }
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// The question

SurveyQuestion::SurveyQuestion(const Json& given_)
{
    // Anything but an object is treated as an empty question, so it meets the same checks for
    // missing figures as a question that states nothing.
    const Json given = given_.is_object() ? given_ : Json::object();
    BookChoice book = docking::choose_book(given);
    ship_key = std::move(book.key);
    book_reason = std::move(book.reason);
    // The reason has already been moved into the member, so the member is what must be compared
    // here; book.reason no longer holds the text.
    if (book_reason == default_book_reason()) {
        notes.push_back("No ship is named, and no stated LBP points to a book: the MCA Ship A book is the default.");
    }
    // The survey reads her LBP and hydrostatics from her book.
    (void)book_needed(given, "her LBP and hydrostatics at the corrected draughts");
    lbp_m = num(given, figures::lbp);
    // Written as "not greater than zero" so that a NaN is refused along with zero and negative
    // lengths. The LBP is a divisor in later stages.
    if (lbp_m && !(*lbp_m > 0.0)) {
        throw ValueError("the LBP must be greater than zero");
    }
    // A stated relative density wins over words for the water. Without one, the first stated words
    // that water_from recognises are used. If there are none, the water keeps its initial value
    // and a note records the assumption.
    if (auto rd = num(given, figures::dock_water_rd)) {
        water = Water(*rd);
    } else {
        std::optional<Water> named;
        for (const auto& [name, value] : docking::stated(given, figures::dock_water_words)) {
            if ((named = water_from(*value))) {
                break;
            }
        }
        if (named) {
            water = *named;
        } else {
            notes.push_back("No water density stated; salt water (RD 1.025) assumed.");
        }
    }
    std::optional<double> fwd = num(given, figures::survey_draught_fwd);
    std::optional<double> aft = num(given, figures::survey_draught_aft);
    draught_mid_port_m = num(given, figures::survey_draught_mid_port);
    draught_mid_stbd_m = num(given, figures::survey_draught_mid_stbd);
    std::optional<double> mid = num(given, figures::survey_draught_mid);
    draught_mid_stated = mid.has_value();
    // A stated midship draught comes first, then the mean of the two sides, then a single side by
    // itself. Port 5.400 and starboard 5.600 give 5.500, which cancels the effect of a list; one
    // side alone cannot do that, hence the note about her being upright.
    if (!mid && draught_mid_port_m && draught_mid_stbd_m) {
        mid = (*draught_mid_port_m + *draught_mid_stbd_m) / 2.0;
    } else if (!mid && (draught_mid_port_m || draught_mid_stbd_m)) {
        mid = draught_mid_port_m ? draught_mid_port_m : draught_mid_stbd_m;
        const bool port = draught_mid_port_m.has_value();
        notes.push_back(std::string("Only the ") + (port ? "port" : "starboard") +
                        " draught amidships is stated (no " +
                        std::string((port ? figures::survey_draught_mid_stbd : figures::survey_draught_mid_port)
                                        .main_name()) +
                        "); she is assumed upright, and it is taken as the midship draught.");
    }
    // These checks must stay ahead of the dereferences below, which rely on all three draughts
    // being present. The midship check looks at the worked value, so either side's draught alone
    // satisfies it.
    given::found(fwd.has_value(), given, SURVEY_NEEDS[0], SURVEY);
    given::found(aft.has_value(), given, SURVEY_NEEDS[1], SURVEY);
    given::found(mid.has_value(), given, SURVEY_NEEDS[2], SURVEY);
    draught_forward_m = *fwd;
    draught_aft_m = *aft;
    draught_mid_m = *mid;
    // Called after the draughts are known to be there. It appends its own assumptions to the same
    // notes, which stage_read prints in the order they were gathered.
    marks = read_mark_positions(given, notes);
    summer_displacement_t = num(given, figures::survey_summer_displacement);
    lightship_t = num(given, figures::survey_lightship);
    deductibles = read_deductibles(given);
}

// ---------------------------------------------------------------------------
// The solver

SurveySolver::SurveySolver(const Json& given) : question(given) {}

// The end corrections need the mark distance, the midship correction needs the true trim, the
// table needs the mean of means, and both trim corrections need the table. The density comes after
// them all.
Json SurveySolver::run()
{
    stage_read();
    stage_marks();
    stage_perpendiculars();
    stage_amidships();
    stage_mean_of_means();
    stage_table();
    stage_first();
    stage_second();
    stage_displacement();
    // A question that states no summer displacement, lightship or deductible ends at the
    // displacement and has no cargo stage in its working.
    if (question.summer_displacement_t || question.lightship_t || !question.deductibles.empty()) {
        stage_cargo();
    }
    return results();
}

Stage& SurveySolver::stage(const std::string& key, const std::string& title, const std::string& formula, bool extra)
{
    // The counter goes up before it is used, so stages are numbered in the order they are opened,
    // and a stage left out leaves no gap.
    return working.stage(++stage_count, key, title, formula, extra);
}

void SurveySolver::stage_read()
{
    Stage& st =
        stage("read", "Read the question", "Observed draughts at the marks, where the marks are, and the water");
    // The ship is built here rather than in the constructor. It receives the stated LBP along with
    // the book key, and from this point the stages use the length the ship reports, not the one in
    // the question.
    ship.emplace(question.ship_key, question.lbp_m);
    if (!ship->lbp_m()) {
        given::refuse_missing(LBP_NEED[0], SURVEY, {}, std::nullopt, "printed in her book");
    }
    lbp_m = *ship->lbp_m();
    for (const auto& note : ship->notes()) {
        st.note(note);
    }
    for (const auto& note : question.notes) {
        st.note(note);
    }
    st.line("Ship", "", ship->title() + " (" + question.book_reason + "), table " + ship->hydrostatics().name());
    st.line("LBP", "", fixed(lbp_m, 2) + " m (from the " + ship->lbp_source() + ")");
    st.line("Water", "", question.water.label());
    st.line("Observed forward", "", fixed(question.draught_forward_m) + " m, marks " + question.marks.words[FWD]);
    st.line("Observed aft", "", fixed(question.draught_aft_m) + " m, marks " + question.marks.words[AFT]);
    // Both sides are shown when both are stated, even if a separate midship draught is the one
    // used; stage_amidships explains that choice in a note.
    if (question.draught_mid_port_m && question.draught_mid_stbd_m) {
        st.line("Observed amidships", "",
                "port " + fixed(*question.draught_mid_port_m) + " m, starboard " + fixed(*question.draught_mid_stbd_m) +
                    " m, marks " + question.marks.words[MID]);
    } else {
        st.line("Observed amidships", "", fixed(question.draught_mid_m) + " m, marks " + question.marks.words[MID]);
    }
    if (question.summer_displacement_t) {
        st.line("Summer displacement", "", fixed(*question.summer_displacement_t, 0) + " t (salt water)");
    }
    if (question.lightship_t) {
        st.line("Lightship", "", fixed(*question.lightship_t, 0) + " t");
    }
    for (const auto& [name, weight] : question.deductibles) {
        st.line("  " + name, "", fixed(weight, 1) + " t");
    }
    set(st, "lbp_m", lbp_m);
    set(st, "water_rd", question.water.rd());
}

void SurveySolver::stage_marks()
{
    Stage& st = stage("marks", "Distance between the marks and the observed trim",
                      "L_marks = LBP - (fwd marks aft of the FP) + (aft marks aft of the AP);  observed trim = aft - "
                      "fwd");
    double s_f = question.marks.offset_m[FWD];
    double s_a = question.marks.offset_m[AFT];
    // Offsets are positive aft, so moving the forward marks aft shortens the distance and moving
    // the aft marks aft lengthens it. With an LBP of 140 m, forward marks 2 m aft of the FP (+2)
    // and aft marks 3 m forward of the AP (-3), the distance is 140 - 2 - 3 = 135 m.
    marks_distance_m = lbp_m - s_f + s_a;
    // Stops here because stage_perpendiculars divides by this distance: zero would give no finite
    // correction, and a negative one would turn the corrections round.
    if (marks_distance_m <= TINY) {
        throw ValueError("the mark positions leave no distance between the forward and aft marks");
    }
    // Positive means trimmed by the stern. The later stages keep this sign, and the signs of their
    // corrections depend on it.
    observed_trim_m = question.draught_aft_m - question.draught_forward_m;
    st.line("Distance between the marks", fixed(lbp_m, 2) + " " + signed_fixed(-s_f, 2) + " " + signed_fixed(s_a, 2),
            fixed(marks_distance_m, 2) + " m");
    st.line("Observed trim = aft - fwd", fixed(question.draught_aft_m) + " - " + fixed(question.draught_forward_m),
            signed_fixed(observed_trim_m) + " m (" + direction_words(observed_trim_m) + ")");
    set(st, "distance_between_marks_m", marks_distance_m);
    set(st, "observed_trim_m", observed_trim_m);
    set(st, "observed_trim_cm", observed_trim_m * 100.0);
}

// The corrected draughts are worked to four decimals; each such result is
// followed by the same value fixed to three (to_three), the figure a reader
// carries forward: "5.4655 -> 5.465 m" for 5.465455, never 5.466.
void SurveySolver::stage_perpendiculars()
{
    Stage& st = stage("perpendiculars", "Draughts at the perpendiculars",
                      "correction = -(distance the marks lie aft of the perpendicular) x observed trim / L_marks; "
                      "marks abaft their perpendicular read deeper when she trims by the stern");
    double s_f = question.marks.offset_m[FWD];
    double s_a = question.marks.offset_m[AFT];
    // + 0.0 keeps a mark on its perpendicular from printing a correction of -0.0000.
    double c_f = -s_f * observed_trim_m / marks_distance_m + 0.0;
    // With the marks 135 m apart, offsets of +2 and -3 and an observed trim of 1.000 m, the
    // forward correction is -2 x 1 / 135 = -0.0148 m and the aft one is +3 x 1 / 135 = +0.0222 m.
    // Both must use the same observed trim; correcting one end first and using the new trim for
    // the other would bend the waterline.
    double c_a = -s_a * observed_trim_m / marks_distance_m + 0.0;
    draught_fp_m = question.draught_forward_m + c_f;
    draught_ap_m = question.draught_aft_m + c_a;
    // Draughts of 5.000 and 6.000 corrected as above become 4.9852 and 6.0222, a true trim of
    // 1.0370 m. That equals the observed trim stretched from 135 m to the full LBP, 1 x 140 / 135,
    // which is a handy check on the signs.
    true_trim_m = draught_ap_m - draught_fp_m;
    std::string tail = " x " + signed_fixed(observed_trim_m) + " / " + fixed(marks_distance_m, 2);
    st.line("Forward correction = -(marks aft of FP) x trim / L_marks", "-(" + signed_fixed(s_f, 2) + ")" + tail,
            signed_to_three(c_f) + " m");
    st.line("Draught at the FP", fixed(question.draught_forward_m) + " " + signed_fixed(c_f, 6),
            to_three(draught_fp_m) + " m");
    st.line("Aft correction = -(marks aft of AP) x trim / L_marks", "-(" + signed_fixed(s_a, 2) + ")" + tail,
            signed_to_three(c_a) + " m");
    st.line("Draught at the AP", fixed(question.draught_aft_m) + " " + signed_fixed(c_a, 6),
            to_three(draught_ap_m) + " m");
    const std::string trim_text = signed_to_three(true_trim_m);
    // The subtraction is repeated on the operands as they will be printed, against the true trim
    // at the decimals of its longer printed figure. The same object then prints both draughts, so
    // the line shows the operands that were tried. The stored trim stays unrounded.
    const Shown difference = shown_for([&](const Shown& p) { return p(draught_ap_m, 4) - p(draught_fp_m, 4); },
                                       true_trim_m, long_decimals(trim_text));
    st.line("True trim = AP - FP", difference.text(draught_ap_m, 4) + " - " + difference.text(draught_fp_m, 4),
            trim_text + " m (" + direction_words(true_trim_m) + ")");
    st.note("The end corrections use the OBSERVED trim over the distance between the marks; the midship correction, "
            "next, uses the TRUE trim over the LBP.");
    set(st, "correction_fp_m", c_f);
    set(st, "draught_fp_m", draught_fp_m);
    set(st, "correction_ap_m", c_a);
    set(st, "draught_ap_m", draught_ap_m);
    set(st, "true_trim_m", true_trim_m);
    set(st, "true_trim_cm", true_trim_m * 100.0);
    st.result("trim_direction", direction_words(true_trim_m));
    // The words go to the stage record and to the results in separate calls; dropping either would
    // leave the direction out of one of them.
    results::put(out, "trim_direction", Json(direction_words(true_trim_m)));
}

void SurveySolver::stage_amidships()
{
    Stage& st = stage("amidships", "Draught at the midship line",
                      "mean of port and starboard;  correction = -(marks aft of midships) x true trim / LBP");
    if (question.draught_mid_port_m && question.draught_mid_stbd_m) {
        // This mean is for the working only. The value carried on is question.draught_mid_m, which
        // the constructor set to the same mean unless a midship draught was stated outright.
        double mean = (*question.draught_mid_port_m + *question.draught_mid_stbd_m) / 2.0;
        st.line("Mean of port and starboard",
                "(" + fixed(*question.draught_mid_port_m) + " + " + fixed(*question.draught_mid_stbd_m) + ") / 2",
                to_three(mean) + " m");
        // Half a millimetre is the most that rounding to three decimals can account for, so a
        // smaller difference between the stated draught and the mean is not remarked on.
        if (question.draught_mid_stated && std::abs(mean - question.draught_mid_m) > 0.0005) {
            st.note("The stated midship draught " + fixed(question.draught_mid_m) + " m is used.");
        }
    }
    double s_m = question.marks.offset_m[MID];
    // The draughts have been brought to the perpendiculars by now, so the trim acts over the whole
    // LBP. Marks 0.70 m aft of midships with a true trim of 1.000 m and an LBP of 140 m give -0.70
    // x 1 / 140 = -0.005 m. This needs stage_perpendiculars to have run.
    double c_m = -s_m * true_trim_m / lbp_m + 0.0;
    draught_amidships_m = question.draught_mid_m + c_m;
    st.line("Correction = -(marks aft of midships) x true trim / LBP",
            "-(" + signed_fixed(s_m, 2) + ") x " + signed_fixed(true_trim_m, 4) + " / " + fixed(lbp_m, 2),
            signed_to_three(c_m) + " m");
    const std::string mid_text = to_three(draught_amidships_m);
    const Shown sum = shown_for([&](const Shown& p) { return question.draught_mid_m + p(c_m, 6); }, draught_amidships_m,
                                long_decimals(mid_text));
    st.line("Draught at amidships", fixed(question.draught_mid_m, 4) + " " + sum.signed_text(c_m, 6), mid_text + " m");
    set(st, "draught_mid_mean_m", question.draught_mid_m);
    set(st, "correction_mid_m", c_m);
    set(st, "draught_amidships_m", draught_amidships_m);
}

void SurveySolver::stage_mean_of_means()
{
    Stage& st =
        stage("mean_of_means", "Mean of means (the corrected midship draught)", "d = (d_FP + d_AP + 6 x d_mid) / 8");
    // Draughts of 5.000 and 6.000 with 5.600 amidships give (5 + 6 + 33.6) / 8 = 5.575 m. The end
    // draughts alone would mean 5.500, so a sag of 0.100 m adds three quarters of itself. Without
    // hog or sag the result is the plain mean.
    double d = (draught_fp_m + draught_ap_m + 6.0 * draught_amidships_m) / 8.0;
    // The full value is kept in the results, but stage_table works from the entered one, including
    // the two draughts half a metre either side.
    draught_entered_m = docking::entered(d);
    const PrintedLine means = printed_line(
        [&](const Shown& p) {
            return (p(draught_fp_m, 5) + p(draught_ap_m, 5) + 6.0 * p(draught_amidships_m, 5)) / 8.0;
        },
        d, 5);
    st.line("d = (FP + AP + 6 x mid) / 8",
            "(" + means.operands.text(draught_fp_m, 5) + " + " + means.operands.text(draught_ap_m, 5) + " + 6 x " +
                means.operands.text(draught_amidships_m, 5) + ") / 8",
            means.result + " -> " + fixed(draught_entered_m) + " m");
    st.note("The 6:1:1 weighting allows for hog and sag; it is the draught the table is entered on, as printed to "
            "three decimals, which is what the worksheet does.");
    set(st, "corrected_midship_draught_m", d);
    set(st, "draught_entered_m", draught_entered_m);
}

void SurveySolver::stage_table()
{
    Stage& st = stage("table", "Enter the book in salt water at the mean of means",
                      "Displacement, TPC and LCF at d;  MCTC at d + 0.5 and d - 0.5 for the second correction");
    Water salt(SALT_WATER_RD);
    // The draught itself must lie within the book: an error raised here is not caught in this
    // stage and ends the solve. The MCTC readings below are treated more gently, because the
    // survey can go on without them.
    Hydrostatics h = ship->at_draught(draught_entered_m, salt);
    st.read(h, "salt water hydrostatics at the mean of means, entered at " + fixed(draught_entered_m) + " m");
    displacement_sw_t = h.displacement_t;
    tpc_sw_t_per_cm = h.tpc_t_per_cm;
    lcf_foap_m = h.lcf_foap_m;
    st.line("Displacement (salt water column)", "", fixed(displacement_sw_t, 1) + " t");
    st.line("TPC (salt water)", "", fmt(tpc_sw_t_per_cm, 3, "t/cm"));
    st.line("LCF", "", fmt(lcf_foap_m, 3, "m foap"));
    st.note("The corrections are formed in the salt water columns whatever the dock water; the density is applied "
            "once, at the end. Using the dock water TPC here is a named error.");
    // A draught near either end of the table can lose one of this pair while the other is still
    // read; stage_second needs both.
    mctc_upper_tm_per_cm = mctc_at(st, "d + 0.5", draught_entered_m + 0.5);
    mctc_lower_tm_per_cm = mctc_at(st, "d - 0.5", draught_entered_m - 0.5);
    set(st, "displacement_sw_t", displacement_sw_t);
    set(st, "tpc_sw_t_per_cm", tpc_sw_t_per_cm);
    set(st, "lcf_foap_m", lcf_foap_m);
    set(st, "volume_m3", h.volume_m3);
    set(st, "mctc_tm_per_cm", h.mctc_tm_per_cm);
    set(st, "mctc2_tm_per_cm", mctc_upper_tm_per_cm);
    set(st, "mctc1_tm_per_cm", mctc_lower_tm_per_cm);
}

std::optional<double> SurveySolver::mctc_at(Stage& st, const std::string& label, double draught)
{
    // Only a draught outside the table is turned into an empty result and a note; other errors
    // pass through. An MCTC can also come back empty when the book is read but has no such figure,
    // and stage_second handles both cases alike.
    try {
        Hydrostatics h = ship->at_draught(draught, Water(SALT_WATER_RD));
        st.read(h, "MCTC at " + label + " = " + fixed(draught) + " m");
        st.line("MCTC at " + label, fixed(draught) + " m", fmt(h.mctc_tm_per_cm, 3, "t m/cm"));
        return h.mctc_tm_per_cm;
    } catch (const OutOfRangeError& e) {
        st.note("MCTC at " + label + " = " + fixed(draught) + " m cannot be read (" + e.what() +
                "); no second correction.");
        return std::nullopt;
    }
}

void SurveySolver::stage_first()
{
    Stage& st = stage("first", "First trim correction (the layer correction)",
                      "first = true trim_cm x TPC x (LBP/2 - LCF) / LBP,  positive when the LCF lies toward the deeper "
                      "end");
    // Skipping leaves first_correction_t empty, which stage_displacement takes as zero, so a
    // displacement is still given but without the layer correction.
    if (!tpc_sw_t_per_cm || !lcf_foap_m) {
        st.skip("TPC and LCF are both needed.");
        return;
    }
    // The LCF is measured forward from the AP, so a value below half the length lies abaft
    // midships and makes the arm positive. With an LBP of 140 m and an LCF of 68.6 m the arm is 70
    // - 68.6 = +1.4 m.
    double arm = lbp_m / 2.0 - *lcf_foap_m;
    double t_cm = true_trim_m * 100.0;
    // A trim of 100 cm by the stern, a TPC of 20 and an arm of +1.4 m on 140 m give 100 x 20 x 1.4
    // / 140 = +20 t. The sign comes from the product alone; with the same arm and a trim by the
    // head it would be -20 t.
    first_correction_t = t_cm * *tpc_sw_t_per_cm * arm / lbp_m;
    bool abaft = arm > 0;
    st.line("LBP/2 - LCF", fixed(lbp_m / 2.0) + " - " + fixed(*lcf_foap_m),
            signed_fixed(arm) + (abaft ? " m (LCF abaft midships)" : " m (LCF forward of midships)"));
    // The arm is multiplied by trim_cm x TPC / LBP, so its rounding is magnified in the tonnes.
    // With 100 x 20 / 140 = 14.3, an arm rounded by 0.0005 m already moves the result by 0.007 t,
    // so its decimals are chosen from that factor.
    const int arm_decimals = factor_decimals(t_cm * *tpc_sw_t_per_cm / lbp_m, 2);
    const PrintedLine first_terms = printed_line(
        [&](const Shown& p) { return p(t_cm, 2) * p(*tpc_sw_t_per_cm, 3) * p(arm, arm_decimals) / lbp_m; },
        *first_correction_t, 2, true);
    st.line("first = trim_cm x TPC x (LBP/2 - LCF) / LBP",
            first_terms.operands.signed_text(t_cm, 2) + " x " + first_terms.operands.text(*tpc_sw_t_per_cm, 3) + " x " +
                first_terms.operands.signed_text(arm, arm_decimals) + " / " + fixed(lbp_m, 2),
            first_terms.result + " t");
    std::string sign = *first_correction_t >= 0 ? "add" : "subtract";
    // Stern trim with the LCF abaft midships, or head trim with it forward, puts the centre of
    // flotation toward the deeper end. These are the cases where trim and arm have the same sign
    // and the correction is added.
    bool deeper = (true_trim_m > 0) == (arm > 0);
    st.line("Sign", "",
            sign + ": the centre of flotation lies toward the " + (deeper ? "deeper" : "shallower") + " end (trim " +
                direction_words(true_trim_m) + ", LCF " + (abaft ? "abaft" : "forward of") + " midships)");
    st.note("The worksheet prints the formula without its sign. The correction is ADDED when the LCF is on the same "
            "side of midships as the deeper end. On Ship A the LCF crosses midships near 5.6 m, so it must be "
            "computed, never assumed.");
    set(st, "first_trim_correction_t", first_correction_t);
    st.result("first_trim_correction_sign", sign);
    results::put(out, "first_trim_correction_sign", Json(sign));
    set(st, "lcf_arm_m", arm);
}

void SurveySolver::stage_second()
{
    Stage& st = stage("second", "Second trim correction (Nemoto)",
                      "second = 50 x trim_m^2 x (MCTC at d + 0.5 - MCTC at d - 0.5) / LBP,  always added");
    // Both readings are needed for a difference; one alone says nothing about the rate of change.
    // Skipping leaves the correction empty, to be counted as zero.
    if (!mctc_upper_tm_per_cm || !mctc_lower_tm_per_cm) {
        st.skip("The MCTC pair half a metre either side of the draught is not available.");
        return;
    }
    // The two draughts are one metre apart, so the plain difference is already a rate per metre.
    // The order is deeper minus shallower; reversing it would reverse the correction.
    double dm = *mctc_upper_tm_per_cm - *mctc_lower_tm_per_cm;
    // The trim is in metres here, unlike the centimetres of the first correction. Being squared,
    // it gives the same result by the head as by the stern: 1 m of trim with an MCTC difference of
    // 7 on 140 m gives 50 x 1 x 7 / 140 = 2.5 t.
    second_correction_t = 50.0 * true_trim_m * true_trim_m * dm / lbp_m;
    st.line("MCTC difference", fixed(*mctc_upper_tm_per_cm) + " - " + fixed(*mctc_lower_tm_per_cm),
            signed_fixed(dm) + " t m/cm per metre");
    st.line("second = 50 x trim^2 x dMCTC / LBP",
            "50 x " + fixed(true_trim_m, 4) + "^2 x " + signed_fixed(dm) + " / " + fixed(lbp_m, 2),
            signed_fixed(*second_correction_t, 2) + " t");
    st.note("The rate of change of MCTC with draught is what this corrects for; it is added whichever way she trims.");
    set(st, "second_trim_correction_t", second_correction_t);
}

void SurveySolver::stage_displacement()
{
    Stage& st = stage("displacement", "Corrected displacement, then the dock water",
                      "W_sw corrected = table + first + second;  W_dw = W_sw x rho / 1.025");
    // Both corrections carry their own sign, so they are simply summed. An empty one adds nothing.
    double corrected = displacement_sw_t + first_correction_t.value_or(0.0) + second_correction_t.value_or(0.0);
    const double first = first_correction_t.value_or(0.0);
    const double second = second_correction_t.value_or(0.0);
    // Only the printed line uses these shortened operands; the density step below works on the
    // unrounded sum.
    const PrintedLine sum = printed_line(
        [&](const Shown& p) { return p(displacement_sw_t, 1) + p(first, 2) + p(second, 2); }, corrected, 1);
    st.line("Corrected salt water displacement",
            sum.operands.text(displacement_sw_t, 1) + " " + sum.operands.signed_text(first, 2) + " " +
                sum.operands.signed_text(second, 2),
            sum.result + " t");
    double rho = question.water.rd();
    // The volume under water is fixed by the draughts, so the weight follows the density: 10250 t
    // in salt water becomes 10250 x 1.015 / 1.025 = 10150 t in dock water of 1.015. The later
    // cargo figures use this value.
    displacement_dw_t = corrected * rho / SALT_WATER_RD;
    // The kind of water changes only what is printed. The displacement above has been worked by
    // the same formula in either case.
    if (question.water.kind() == "salt") {
        st.line("Water", "", "salt water; no density correction");
    } else {
        const PrintedLine product = printed_line([&](const Shown& p) { return p(corrected, 1) * rho / SALT_WATER_RD; },
                                                 displacement_dw_t, 1);
        st.line("W in the dock water = W_sw x rho / 1.025",
                product.operands.text(corrected, 1) + " x " + fixed(rho) + " / 1.025", product.result + " t");
        st.note("The density is applied after both trim corrections, never before.");
    }
    set(st, "corrected_displacement_sw_t", corrected);
    set(st, "displacement_dw_t", displacement_dw_t);
    set(st, "displacement_t", displacement_dw_t);
}

void SurveySolver::stage_cargo()
{
    Stage& st = stage("cargo", "What the survey is for",
                      "cargo to load = summer displacement - present displacement;  cargo on board = displacement - "
                      "lightship - deductibles",
                      true);
    if (question.summer_displacement_t) {
        // A negative figure is not clipped: it means she already weighs more than the summer
        // displacement by that amount.
        double cargo = *question.summer_displacement_t - displacement_dw_t;
        st.line("Cargo to load to the summer displacement",
                fixed(*question.summer_displacement_t, 0) + " - " + fixed(displacement_dw_t, 1),
                fixed(cargo, 1) + " t");
        st.note("The summer displacement stays the salt water figure and the present displacement is the one in the "
                "dock water: the dock water allowance puts exactly the summer weight in her at the summer mark plus "
                "DWA.");
        set(st, "cargo_to_load_t", cargo);
        set(st, "summer_displacement_t", question.summer_displacement_t);
    }
    std::optional<double> light = question.lightship_t;
    // The book's lightship is a fallback, sought only when deductibles show that the cargo on
    // board is wanted. A stated lightship always takes its place.
    if (!light && !question.deductibles.empty()) {
        light = ship->light_displacement_t();
        if (light) {
            st.note("Lightship " + fixed(*light, 0) + " t taken from the book.");
        }
    }
    // With only a summer displacement stated, the stage ends here and gives no cargo on board. It
    // ends here too when deductibles are stated but neither the question nor the book gives a
    // lightship.
    if (!light) {
        return;
    }
    double total = 0.0;
    std::string parts;
    for (const auto& [name, weight] : question.deductibles) {
        total += weight;
        parts += (parts.empty() ? "" : " + ") + fixed(weight, 1);
    }
    // For 10150 t in the dock water, a lightship of 3000 t and deductibles of 650 t, the cargo on
    // board is 6500 t. Any weight not stated stays in this figure as cargo, which is why the notes
    // say what was deducted.
    double on_board = displacement_dw_t - *light - total;
    if (question.deductibles.empty()) {
        st.note("No deductibles are stated; none are assumed on board besides the cargo.");
    } else {
        std::string named;
        for (std::size_t i = 0; i < question.deductibles.size(); ++i) {
            // Joins the names as "constant, ballast and stores": nothing before the first, "and"
            // before the last, commas between the rest.
            named += (i == 0 ? "" : i + 1 == question.deductibles.size() ? " and " : ", ") +
                     question.deductibles[i].first;
        }
        st.note("The deductibles are the " + named + " stated; no other weight is assumed on board besides the "
                "cargo.");
    }
    st.line("Deductibles", parts.empty() ? "none" : parts, fixed(total, 1) + " t");
    st.line("Cargo on board = W - lightship - deductibles",
            fixed(displacement_dw_t, 1) + " - " + fixed(*light, 0) + " - " + fixed(total, 1),
            fixed(on_board, 1) + " t");
    set(st, "cargo_on_board_t", on_board);
    set(st, "deductibles_t", total);
    set(st, "lightship_t", light);
}

Json SurveySolver::results()
{
    // This comes after the stages because the other names are made from figures already in the
    // results. An early call would find none of them.
    results::publish_aliases(out, SURVEY_ALIASES);
    results::put(out, "problem", Json(docking::SURVEY_ID));
    results::put(out, "programme", Json("draught survey"));
    return finish();
}

} // namespace stability::problems::survey
