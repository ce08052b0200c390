// Final draughts, stages 1 to 5: reading the question, the true mean
// draught, the initial condition, the required final condition and the
// moments about the after perpendicular.

#include "stability/problems/trim_lcb/trim_solver.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/figures/trim.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/results.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace stability::problems::trim {
namespace {

// A missing lever is written out in words, so the list at stage 1 already shows why a moment may
// be lacking at stage 5.
std::string lever_text(const Weight& weight)
{
    const auto lever = weight.lever();
    return lever ? fixed(*lever, 2) + " m foap" : std::string("lever not stated");
}

// Kg, free surface and note are added only where the item has them, so a short line means that
// they are absent or zero.
std::string item_text(const Weight& weight)
{
    std::string text = signed_fixed(weight.w_t, 1) + " t at " + lever_text(weight);
    if (const auto kg = weight.kg()) {
        text += ", Kg " + fixed(*kg, 2) + " m";
    }
    if (weight.fsm_tm != 0.0) {
        text += ", FSM " + fixed(weight.fsm_tm, 0) + " t m";
    }
    if (!weight.note.empty()) {
        text += "  [" + weight.note + "]";
    }
    return text;
}

// Her LBP, where her book prints none: the trim's levers are taken over it.
constexpr given::Need LBP_NEED[] = {{{&figures::lbp}}};
// Names the purpose of the LBP in the refusal that the constructor raises.
constexpr given::Route TRIM_ROUTE = {"the trim and the final draughts", LBP_NEED};
// The condition she starts from: both draughts, a draught at an even keel,
// or her displacement; else her lightship, every weight then built onto it.
constexpr given::Need INITIAL_NEEDS[] = {
    {{&figures::trim_draught_fwd}},
    {{&figures::trim_draught_aft}},
    {{&figures::trim_draught_fwd, &figures::trim_draught_aft, &figures::trim_draught_even_keel,
      &figures::trim_displacement_initial, &figures::trim_lightship, &figures::trim_lightship_weight}}};
// require_start() picks from INITIAL_NEEDS by index: 0 is the forward draught, 1 the aft draught,
// 2 any one way of stating the condition. Reordering the array would make it ask for the wrong
// figure.
constexpr given::Route INITIAL = {"the condition she starts from", INITIAL_NEEDS};

/// Refuses a question that gives no condition to start from: one draught of
/// the two, or neither a condition nor her lightship to build one from.
void require_start(const Question& question)
{
    if (question.has_initial) {
        return;
    }
    // One draught alone cannot give a mean or a trim. The index selects the one that is missing:
    // with the forward draught stated it is 1, the aft draught.
    if (question.draught_fwd_initial_m || question.draught_aft_initial_m) {
        given::refuse_missing(INITIAL_NEEDS[question.draught_fwd_initial_m ? 1 : 0], INITIAL);
    }
    // Without a floating condition the displacement is the plain sum of the items, which is her
    // displacement only if the lightship is among them.
    const bool lightship = std::any_of(question.items.begin(), question.items.end(),
                                       [](const Weight& w) { return w.group == "lightship"; });
    if (!lightship) {
        given::refuse_missing(INITIAL_NEEDS[2], INITIAL);
    }
}

}  // namespace

// Every refusal that needs no table lookup comes here, before a stage is recorded. The stages may
// then rely on a positive `lbp_m` and on a condition to start from.
TrimSolver::TrimSolver(const Json& given, const TableStore* store)
    : question(read_question(given)), ship(question.ship_key, question.lbp_m, store)
{
    const auto lbp = ship.lbp_m();
    // The request for the missing figure is made only when neither source states an LBP; a zero
    // one goes to the plainer refusal below.
    if (!lbp && !question.lbp_m) {
        given::refuse_missing(LBP_NEED[0], TRIM_ROUTE, {}, std::nullopt, "printed in her book");
    }
    if (!lbp || *lbp == 0.0) {
        throw ValueError("no LBP: neither the question nor the book states one");
    }
    require_start(question);
    if (*lbp < 0.0) {
        throw ValueError("an LBP of " + general(*lbp) + " m is not a length; the LBP must be positive");
    }
    // Set only after the checks, because stage 2 divides by it.
    lbp_m = *lbp;
}

// Besides the water's label, the line says by which table columns the ship is read in that water.
void TrimSolver::water_line(Stage& s, const Water& water, const std::string& which) const
{
    s.line("Water, " + which, "", water.label() + "; " + ship.columns_for(water).via);
}

// Copies the steps the lookup recorded while turning a displacement into a table entry. A field
// missing from a step is written as blank.
void TrimSolver::conversion_lines(Stage& s, const Hydrostatics& h) const
{
    for (const Json& line : h.conversion) {
        s.line(line.value("label", ""), line.value("expression", ""), line.value("result", ""));
    }
}

// ---------------------------------------------------------------------------
// Stage 1

void TrimSolver::stage_read()
{
    Stage& s = working.stage(1, "read", "Read the question",
                             "trim_initial = A - F (positive by the stern);  AMD = (A + F) / 2");
    s.line("Ship", "", ship.title() + " (" + question.book_reason + "), table " + ship.hydrostatics().name());
    s.line("LBP", "", fixed(lbp_m, 2) + " m (from the " + ship.lbp_source() + ")");
    water_line(s, question.water_initial, "initial");
    // The final water has its own line only where it differs, but both densities are published
    // below in any case.
    if (!(question.water_final == question.water_initial)) {
        water_line(s, question.water_final, "final");
    }
    for (const std::string& note : ship.notes()) {
        s.note(note);
    }
    for (const std::string& note : question.notes) {
        s.note(note);
    }
    results::put(out, "lbp_m", lbp_m);
    results::put(out, "water_rd_initial", question.water_initial.rd());
    results::put(out, "water_rd_final", question.water_final.rd());
    // This call must come before stage 2: it sets `amd_m` and `trim_initial_m`, on which that
    // stage decides whether it has anything to correct.
    read_initial_lines(s);
    read_weight_lines(s);
    read_target_lines(s);
}

// Stated draughts come first, then a displacement, and last no condition at all. Only the draughts
// give an AMD, so the other two routes make stage 2 skip.
void TrimSolver::read_initial_lines(Stage& s)
{
    if (question.draught_fwd_initial_m && question.draught_aft_initial_m) {
        const double F = *question.draught_fwd_initial_m;
        const double A = *question.draught_aft_initial_m;
        // The sign is kept throughout: F 7.800 and A 8.400 give a trim of +0.600 m by the stern
        // and an AMD of 8.100 m.
        const double t = A - F;
        amd_m = (A + F) / 2.0;
        trim_initial_m = t;
        s.line("Draughts", "",
               "F " + fixed(F, 3) + " m   A " + fixed(A, 3) + " m" +
                   (question.even_keel_initial ? "  (even keel)" : ""));
        s.line("Initial trim = A - F", fixed(A, 3) + " - " + fixed(F, 3),
               signed_fixed(t, 3) + " m = " + signed_fixed(t * 100.0, 1) + " cm (" + direction_words(t) + ")");
        s.line("Apparent mean draught AMD = (A + F) / 2", "(" + fixed(A, 3) + " + " + fixed(F, 3) + ") / 2",
               fixed(*amd_m, 3) + " m");
        results::put(out, "draught_fwd_initial_m", F);
        results::put(out, "draught_aft_initial_m", A);
        results::put(out, "amd_m", amd_m);
        results::put(out, "trim_initial_m", t);
        results::put(out, "trim_initial_cm", t * 100.0);
    } else if (question.displacement_initial_t) {
        s.line("Initial displacement", "", fixed(*question.displacement_initial_t, 1) + " t (given)");
        if (question.trim_initial_given_m) {
            s.line("Initial trim", "", signed_fixed(*question.trim_initial_given_m, 3) + " m (given)");
        }
        if (question.lcg_initial_foap_m) {
            s.line("Initial LCG", "", fixed(*question.lcg_initial_foap_m, 3) + " m foap (given)");
        }
        // A stated trim is used as it is. A stated LCG without a trim leaves the trim unset on
        // purpose, since stage 3 then works it from the LCG. With neither, zero trim is assumed,
        // which makes stage 3 take the LCG as equal to the LCB.
        if (question.trim_initial_given_m) {
            trim_initial_m = question.trim_initial_given_m;
        } else if (!question.lcg_initial_foap_m) {
            trim_initial_m = 0.0;
            s.note("No initial trim or LCG stated; the initial condition is taken as even keel, LCG = LCB.");
        }
    } else {
        // `amd_m` and `trim_initial_m` stay empty on this route; stage 5 builds the displacement
        // from the items alone.
        s.line("Initial condition", "", "none; the ship is built up from lightship and every item on the worksheet");
    }
    if (question.kg_initial_m) {
        s.line("Initial KG", "", fixed(*question.kg_initial_m, 3) + " m (given)");
    }
    // Only shown here. Stage 3 turns it into a KG, once the table has given the KM and if no KG is
    // stated.
    if (question.gm_initial_m) {
        s.line("Initial GM", "", fixed(*question.gm_initial_m, 3) + " m (given)");
    }
}

void TrimSolver::read_weight_lines(Stage& s)
{
    if (!question.items.empty()) {
        s.line("Weights", "",
               std::to_string(question.items.size()) + " item(s), loaded positive, discharged negative:");
    }
    for (const Weight& item : question.items) {
        s.line("  " + item.name, "", item_text(item));
    }
    // The moment worked from an inertia takes the place of the plain line, so the same figure is
    // not listed twice. An inertia of 500 m4 at RD 1.025 gives 512.5 t m.
    if (question.fsm_extra_from_inertia) {
        const InertiaFsm& f = *question.fsm_extra_from_inertia;
        s.line("Free surface created", "i x RD = " + general(f.inertia_m4) + " x " + fixed(f.rd, 3),
               fixed(f.moment_tm, 1) + " t m");
    } else if (question.fsm_extra_tm != 0.0) {
        s.line("Free surface moment stated", "", fixed(question.fsm_extra_tm, 1) + " t m");
    }
}

void TrimSolver::read_target_lines(Stage& s)
{
    // Must run before the target lines and stage 4, as it fills the required displacement in the
    // solver's own question. A displacement already stated is kept. If the book has no summer
    // figure the target stays empty.
    if (question.wants_summer_displacement && !question.target_displacement_t) {
        if (const auto summer = ship.summer_displacement_t()) {
            question.target_displacement_t = summer;
            s.note("Summer displacement " + fixed(*summer, 0) + " t taken from the book.");
        }
    }
    if (question.target_draught_m) {
        s.line("Required final draught", "",
               fixed(*question.target_draught_m, 3) + " m" + (question.even_keel_final ? " even keel" : "") + " in " +
                   question.water_final.label() + " (" + question.target_key.value_or("") + ")");
    }
    if (question.target_displacement_t) {
        s.line("Required final displacement", "", fixed(*question.target_displacement_t, 1) + " t");
    }
    // Covers both a draught aft that must not change and one stated as a required figure.
    if (aft_to_keep()) {
        s.line("Constraint", "", "draught aft unchanged at " + fmt(question.draught_aft_required_m, 3) + " m");
    }
    if (question.load_total_given_t) {
        s.line("Weight to load", "", fixed(*question.load_total_given_t, 1) + " t (given)");
    }
    for (const Space& space : question.spaces) {
        s.line("Space available: " + space.name, "", "lcg " + fixed(space.lcg_foap_m, 2) + " m foap");
    }
    if (question.transfer) {
        const auto& [aft, fwd] = *question.transfer;
        s.line("Transfer between", "",
               aft.name + " (" + fixed(aft.lcg_foap_m, 2) + " m) and " + fwd.name + " (" + fixed(fwd.lcg_foap_m, 2) +
                   " m)");
    }
    if (question.trim_required_m) {
        s.line("Required trim", "",
               signed_fixed(*question.trim_required_m, 3) + " m (" + direction_words(question.trim_required_m) + ")");
    }
    if (question.depth_m) {
        s.line("Depth of water", "", fixed(*question.depth_m, 3) + " m (" + question.depth_key.value_or("") + ")");
    }
}

// ---------------------------------------------------------------------------
// Stage 2

void TrimSolver::stage_tmd()
{
    // Corrects the mean of the end draughts for an LCF away from midships. The TMD it leaves in
    // `tmd_initial_m` is the draught at which stage 3 enters the table.
    Stage& s = working.stage(2, "tmd", "Enter the hydrostatics: the true mean draught",
                             "TMD = AMD + trim x (LBP/2 - LCF_foap) / LBP,  LCF read at the AMD");
    // The two skip texts separate a displacement given, where stage 3 finds the draught, from a
    // ship built up from lightship, which has no draught yet.
    if (!amd_m || !trim_initial_m) {
        s.skip(question.displacement_initial_t
                   ? "The displacement is given rather than the draughts; the true mean draught is read from the "
                     "table at stage 3."
                   : "No initial floating condition; there is no draught to correct.");
        return;
    }
    // With no trim the correction is zero wherever the LCF lies, so the table is not entered.
    // `lcf_at_amd_foap_m` stays empty and stage 3 publishes the LCF of its own lookup instead.
    if (question.even_keel_initial) {
        tmd_initial_m = *question.draught_aft_initial_m;
        s.line("Even keel", "", "TMD = draught = " + fixed(*tmd_initial_m, 3) + " m; no LCF correction needed");
        results::put(out, "tmd_initial_m", tmd_initial_m);
        return;
    }
    // The TMD is not known yet, so the LCF is read at the AMD, in the water she floats in at the
    // start.
    const Hydrostatics h = ship.at_draught(*amd_m, question.water_initial);
    s.read(h, "LCF at the apparent mean draught");
    if (!h.lcf_foap_m) {
        throw ValueError("the table has no LCF; the TMD cannot be formed");
    }
    const double lcf = *h.lcf_foap_m;
    const double t = *trim_initial_m;
    // Both the trim and the arm keep their signs. With LBP 137.5, LCF 66.75, trim +0.600 and AMD
    // 8.100: arm +2.000, correction 0.6 x 2 / 137.5 = +0.0087, TMD 8.109 m. The same arm with a
    // trim by the head would lower the TMD.
    const double arm = lbp_m / 2.0 - lcf;
    const double correction = t * arm / lbp_m;
    tmd_initial_m = *amd_m + correction;
    // Kept for stage 3, which publishes this LCF in preference to the one at the TMD.
    lcf_at_amd_foap_m = lcf;
    s.line("LCF at AMD", "table at " + fixed(*amd_m, 3) + " m", fixed(lcf, 3) + " m foap");
    s.line("LBP/2 - LCF", fixed(lbp_m / 2.0, 3) + " - " + fixed(lcf, 3),
           signed_fixed(arm, 3) + (lbp_m / 2.0 > lcf ? " m (LCF abaft midships)" : " m (LCF forward of midships)"));
    s.line("Correction = trim x (LBP/2 - LCF) / LBP",
           signed_fixed(t, 3) + " x " + signed_fixed(arm, 3) + " / " + fixed(lbp_m, 2),
           signed_fixed(correction, 4) + " m");
    s.line("TMD = AMD + correction", fixed(*amd_m, 3) + " " + signed_fixed(correction, 5),
           to_three(*tmd_initial_m) + " m");
    // Equal draughts stated one by one also come this far, with zero trim and zero correction; the
    // remark on the deeper end would then mean nothing.
    if (std::fabs(t) > 1e-9) {
        // The correction is positive when a trim by the stern meets an LCF abaft midships, or a
        // trim by the head an LCF forward of it.
        const bool deeper = (t > 0 && lbp_m / 2.0 > lcf) || (t < 0 && !(lbp_m / 2.0 > lcf));
        s.note(deeper ? "The LCF end is the deeper end, so the TMD is greater than the AMD."
                      : "The LCF lies on the shallower side of midships, so the TMD is less than the AMD. Do not "
                        "take the absolute value of (LBP/2 - LCF).");
    }
    results::put(out, "tmd_initial_m", tmd_initial_m);
    results::put(out, "lcf_at_amd_foap_m", lcf);
}

// ---------------------------------------------------------------------------
// Stage 3

void TrimSolver::stage_initial()
{
    Stage& s = working.stage(3, "initial", "Find the initial displacement",
                             "Enter the table at the TMD (or on the displacement) and read W, MCTC, LCB, LCF and KM.  "
                             "V = W / rho.  LCG_initial = LCB - trim_cm x MCTC / W");
    // `initial_condition` stays empty after this return, and stage 5 takes that as the sign to
    // start from the items alone.
    if (!question.has_initial) {
        s.skip("No initial floating condition; the displacement is the sum of the weight table at stage 5.");
        return;
    }
    // A stated displacement wins over draughts stated beside it. Without one, `has_initial` means
    // that both draughts were read, so stage 2 has already set the TMD used below.
    const bool on_displacement = question.displacement_initial_t.has_value();
    Hydrostatics h = on_displacement ? ship.at_displacement(*question.displacement_initial_t, question.water_initial)
                                     : ship.at_draught(*tmd_initial_m, question.water_initial);
    if (on_displacement) {
        s.read(h, "initial hydrostatics, entered on displacement");
        conversion_lines(s, h);
        if (tmd_initial_m && h.tmd_m) {
            // The TMD from the draughts serves only as a check here. Up to 0.002 m apart counts as
            // agreement: 8.109 against 8.120 m is reported as a difference.
            s.note(std::fabs(*tmd_initial_m - *h.tmd_m) > 0.002
                       ? "The draughts give a TMD of " + fixed(*tmd_initial_m, 3) + " m against " + fixed(*h.tmd_m, 3) +
                             " m at the stated displacement; the question's displacement is used."
                       : "The draughts give TMD " + fixed(*tmd_initial_m, 3) +
                             " m, which agrees with the stated displacement.");
        }
        // From here on the draught belongs to the displacement in use, not to the end draughts.
        tmd_initial_m = h.tmd_m;
        results::put(out, "tmd_initial_m", tmd_initial_m);
    } else {
        s.read(h, "initial hydrostatics at the TMD");
    }
    // The stated figure is carried on exactly as given, not as read back from the table.
    const double W = on_displacement ? *question.displacement_initial_t : h.displacement_t;
    const std::optional<double> kg = initial_lines(s, h, W, on_displacement);
    // Must come before the results below: it creates `initial_condition`, which they read, and may
    // set `trim_initial_m` from a stated LCG.
    initial_lcg(s, h, W);

    results::put(out, "displacement_initial_t", W);
    results::put(out, "volume_initial_m3", h.volume_m3);
    results::put(out, "displacement_initial_sw_t", h.displacement_sw_t);
    results::put(out, "mctc_initial_tm_per_cm", h.mctc_tm_per_cm);
    results::put(out, "lcb_initial_foap_m", h.lcb_foap_m);
    // Prefers the LCF that stage 2 used for the correction; the one at the TMD goes out under its
    // own name on the next line.
    results::put(out, "lcf_initial_foap_m", lcf_at_amd_foap_m ? lcf_at_amd_foap_m : h.lcf_foap_m);
    results::put(out, "lcf_at_tmd_initial_foap_m", h.lcf_foap_m);
    results::put(out, "km_initial_m", h.km_m);
    results::put(out, "kg_initial_m", kg);
    results::put(out, "lcg_initial_foap_m", initial_condition->lcg_foap_m);
    if (trim_initial_m) {
        results::put(out, "trim_initial_m", trim_initial_m);
        results::put(out, "trim_initial_cm", *trim_initial_m * 100.0);
    }
    if (h.km_m && kg) {
        results::put(out, "gm_initial_m", *h.km_m - *kg);
    }
    // KG and hydrostatics are added last because initial_lcg() builds the condition without them.
    // `h` is moved from here, so nothing may read it afterwards.
    initial_condition->kg_solid_m = kg;
    initial_condition->hydrostatics = std::move(h);
}

// Writes the figures read from the table and returns the initial KG, or nothing when neither a KG
// nor a GM with a KM is known.
std::optional<double> TrimSolver::initial_lines(Stage& s, const Hydrostatics& h, double W, bool on_displacement)
{
    s.line(on_displacement ? "Draught at this displacement" : "Entered at TMD", "", fmt(h.tmd_m, 3, "m"));
    if (h.volume_m3) {
        s.line("Underwater volume V", "", fixed(*h.volume_m3, 1) + " m3");
    }
    // In dock water the displacement is shown as a product, for example 20000.0 m3 x 1.010 =
    // 20200.0 t. In other waters it is quoted from its table column.
    if (question.water_initial.kind() == "dock") {
        const double rd = question.water_initial.rd();
        const PrintedLine product = printed_line(
            [&](const Shown& p) { return h.volume_m3 ? p(*h.volume_m3, 1) * rd : 0.0; }, W, 1);
        s.line("Displacement W = V x rho",
               (h.volume_m3 ? product.operands.text(*h.volume_m3, 1) : std::string("-")) + " x " + fixed(rd, 3),
               product.result + " t");
    } else {
        s.line("Displacement W", h.displacement_column + " column", fixed(W, 1) + " t");
    }
    if (h.mctc_table_tm_per_cm) {
        // The product is shown only when the factor really changes the table's figure, as in
        // 150.00 x 0.9756 = 146.34.
        const bool scaled = std::fabs(h.mctc_factor - 1.0) > 1e-9;
        s.line("MCTC",
               scaled ? *h.mctc_column + " " + fixed(*h.mctc_table_tm_per_cm, 2) + " x " + fixed(h.mctc_factor, 4)
                      : *h.mctc_column,
               fmt(h.mctc_tm_per_cm, 2, "t m/cm"));
    }
    s.line("LCB", "", fmt(h.lcb_foap_m, 3, "m foap"));
    s.line("LCF", "", fmt(h.lcf_foap_m, 3, "m foap"));
    s.line("KM", "", fmt(h.km_m, 3, "m"));
    std::optional<double> kg = question.kg_initial_m;
    // A stated KG is never replaced. Otherwise KM 9.000 less GM 1.200 gives 7.800 m; without a KM
    // the KG stays unknown.
    if (!kg && question.gm_initial_m && h.km_m) {
        kg = *h.km_m - *question.gm_initial_m;
        s.line("KG_initial = KM - GM", fixed(*h.km_m, 3) + " - " + fixed(*question.gm_initial_m, 3),
               fixed(*kg, 3) + " m");
    }
    return kg;
}

// Links LCG and trim through the trimming moment, in whichever direction is open: a stated LCG
// gives the trim if none is known, and a known trim gives the LCG. What cannot be found stays
// empty, with a note, or is refused.
void TrimSolver::initial_lcg(Stage& s, const Hydrostatics& h, double W)
{
    std::optional<double> lcg;
    const auto lcb = h.lcb_foap_m;
    const auto mctc = h.mctc_tm_per_cm;
    if (question.lcg_initial_foap_m) {
        lcg = question.lcg_initial_foap_m;
        s.line("LCG_initial", "", fixed(*lcg, 3) + " m foap (given)");
        // A lack of MCTC costs only the trim here, since the LCG is stated, so the solve goes on
        // with a note. In the other direction below the LCG depends on it and the question is
        // refused.
        if (!trim_initial_m && (!mctc || *mctc == 0.0)) {
            s.note("The initial trim cannot be found: the table gives no MCTC.");
        } else if (!trim_initial_m) {
            if (!lcb) {
                throw ValueError("the table gives no LCB at the initial condition, so the initial trim cannot be "
                                 "found from the stated LCG");
            }
            // With W 20000, LCB 69.000, LCG 68.400 and MCTC 150: 20000 x 0.6 / 150 = 80 cm. It is
            // positive, by the stern, because G lies abaft B.
            const double t_cm = W * (*lcb - *lcg) / *mctc;
            trim_initial_m = t_cm / 100.0;
            const PrintedLine terms = printed_line(
                [&](const Shown& p) { return p(W, 1) * (p(*lcb, 3) - p(*lcg, 3)) / p(*mctc, 2); }, t_cm, 1, true);
            s.line("Initial trim = W x (LCB - LCG) / MCTC",
                   terms.operands.text(W, 1) + " x (" + terms.operands.text(*lcb, 3) + " - " +
                       terms.operands.text(*lcg, 3) + ") / " + terms.operands.text(*mctc, 2),
                   terms.result + " cm (" + direction_words(*trim_initial_m) + ")");
        }
    } else if (trim_initial_m && lcb) {
        const double t = *trim_initial_m;
        // Without trim G and B are in one vertical, so neither MCTC nor a division is needed, and
        // a table without MCTC will do.
        if (std::fabs(t) <= 1e-9) {
            lcg = lcb;
            s.line("Even keel, so LCG_initial = LCB", "", fixed(*lcg, 3) + " m foap");
        } else {
            if (!mctc || *mctc == 0.0) {
                throw ValueError("the table has no MCTC; the initial LCG cannot be found");
            }
            // The same relation turned round: 80 cm x 150 / 20000 = 0.600 m, so an LCB of 69.000
            // gives an LCG of 68.400. A trim by the head makes the shift negative and puts the LCG
            // forward of the LCB.
            const double shift = checked_div(t * 100.0 * *mctc, W, "the initial LCG");
            lcg = *lcb - shift;
            // The LCB as the chain carries it on both sides of the '=', and the
            // factors of the shift to the decimals its printed figure needs.
            const Shown chain = shown_for([&](const Shown& p) { return p(*lcb, 4) - p(shift, 4); }, *lcg, 3);
            // The extra decimals the first chain needed are passed on, so the shift on the left is
            // worked as finely as it is printed on the right.
            const Shown factors = shown_for(
                [&](const Shown& p) { return p(t * 100.0, 1) * p(*mctc, 2) / p(W, 1); }, shift, 4 + chain.extra);
            s.line("LCG_initial = LCB - trim_cm x MCTC / W  (stage 8 rearranged)",
                   chain.text(*lcb, 4) + " - " + factors.signed_text(t * 100.0, 1) + " x " + factors.text(*mctc, 2) +
                       " / " + factors.text(W, 1),
                   chain.text(*lcb, 4) + " - " + chain.signed_text(shift, 4) + " = " + fixed(*lcg, 3) + " m foap");
            s.note(t > 0 ? "She trims by the stern, so G lies abaft B and the LCG is less than the LCB."
                         : "She trims by the head, so G lies forward of B and the LCG exceeds the LCB.");
        }
    } else if (trim_initial_m) {
        // The LCG stays empty, and stage 5 will then report that the longitudinal moment cannot be
        // formed.
        s.note("The initial LCG cannot be found: the table gives no LCB.");
    } else {
        s.note("The initial LCG cannot be found: no trim and no LCG stated.");
    }
    // The values are given by position, so they must follow the order of the struct's members.
    // This comes last so that a trim found from the LCG is included.
    initial_condition = LoadingCondition{
        question.water_initial, W, lcg, std::nullopt, 0.0, trim_initial_m, std::nullopt, "initial",
    };
}

// ---------------------------------------------------------------------------
// Stage 4

void TrimSolver::stage_new_draught()
{
    // Turns a required draught or displacement into the displacement she must have at the end. The
    // lookup is local to this stage; stage 5 makes another once the final displacement is settled.
    Stage& s = working.stage(4, "new_draught", "Look up the new draught",
                             "Enter the table at the required draught (or on the required displacement) and read the "
                             "final displacement in the final water");
    // `displacement_final_fixed` stays false, so stage 5 takes the sum of the weights as final.
    if (!question.target_draught_m && !question.target_displacement_t) {
        s.skip("No final draught is required; the final displacement follows from the weights at stage 5 and the "
               "new draught is read at stage 8.");
        return;
    }
    const bool dock = question.water_final.kind() == "dock";
    std::optional<Hydrostatics> found;
    // A required draught goes before a required displacement when both are present. It is entered
    // in the final water, where it has to hold.
    if (question.target_draught_m) {
        found = ship.at_draught(*question.target_draught_m, question.water_final);
        const Hydrostatics& h = *found;
        s.read(h, "final hydrostatics at the required draught");
        s.line("Required draught", "", fixed(*question.target_draught_m, 3) + " m in " + question.water_final.label());
        if (dock) {
            s.line("Volume at that draught", "", fmt(h.volume_m3, 1, "m3"));
            s.line("W_final = V x rho", fmt(h.volume_m3, 1) + " x " + fixed(question.water_final.rd(), 3),
                   fixed(h.displacement_t, 1) + " t");
        } else {
            s.line("W_final", h.displacement_column + " column", fixed(h.displacement_t, 1) + " t");
        }
        if (!(question.water_initial == question.water_final) && h.displacement_column == "displacement_sw_t") {
            s.note("Mass is conserved between waters: the limit is the displacement in the final water, " +
                   fixed(h.displacement_t, 1) + " t.");
        }
    } else {
        found = ship.at_displacement(*question.target_displacement_t, question.water_final);
        const Hydrostatics& h = *found;
        s.read(h, "final hydrostatics at the required displacement");
        conversion_lines(s, h);
        s.line("Required displacement", "", fixed(*question.target_displacement_t, 1) + " t");
        s.line("Draught at that displacement", "", fmt(h.tmd_m, 3, "m"));
    }
    // Provisional: final_displacement() replaces it if the question also states the weight to
    // load. The flag tells it that there is a requirement to measure against.
    displacement_final_t = found->displacement_t;
    displacement_final_fixed = true;
    s.line("LCB at the final displacement", "", fmt(found->lcb_foap_m, 3, "m foap"));
    s.line("MCTC", "", fmt(found->mctc_tm_per_cm, 2, "t m/cm"));
    s.line("LCF", "", fmt(found->lcf_foap_m, 3, "m foap"));
}

// ---------------------------------------------------------------------------
// Stage 5

std::string TrimSolver::unstated_figures(const given::FigureDef& item_figure, bool (Weight::*has)() const,
                                         const given::FigureDef& initial_figure) const
{
    // Builds the opening of a note, such as "weights[0].lcg_foap_m and weights[2].lcg_foap_m are
    // not stated"; the caller adds what follows from it.
    std::vector<std::string> names;
    if (initial_condition) {
        // The figure is recognised by its address, not its name: the LCG row asks for the LCG, and
        // any other row is taken to mean the KG.
        const bool known = &initial_figure == &figures::trim_lcg_initial ? initial_condition->lcg_foap_m.has_value()
                                                                          : initial_condition->kg_solid_m.has_value();
        if (!known) {
            names.emplace_back(initial_figure.main_name());
        }
    }
    for (std::size_t i = 0; i < question.items.size(); ++i) {
        if ((question.items[i].*has)()) {
            continue;
        }
        // An item worked from others has no place in the question, and a list shorter than `items`
        // is treated alike; such an item is described by its name instead.
        const std::string& place = i < question.item_places.size() ? question.item_places[i] : std::string();
        names.push_back(place.empty() ? "the " + std::string(item_figure.main_name()) + " of " + question.items[i].name
                                      : place + "." + std::string(item_figure.main_name()));
    }
    std::string text;
    // Commas between the names and "and" before the last: "a", "a and b", "a, b and c".
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    // Keeps the caller's sentence whole when the search finds no gap.
    if (names.empty()) {
        return "A weight has no figure for it";
    }
    return text + (names.size() == 1 ? " is" : " are") + " not stated";
}

// Sums every weight known so far, settles the final displacement and the load still to be found,
// and then makes the lookup at that displacement. A sought load is not in `moments`, so sums taken
// here are those before loading.
void TrimSolver::stage_moments()
{
    Stage& s = working.stage(
        5, "moments", "Take moments about the AP",
        "W_final = W_initial + sum(w);  longitudinal moment = W_initial x LCG_initial + sum(w x lcg);  "
        "vertical moment = sum(w x Kg);  FSM = sum(i x RD)");
    if (!initial_condition && question.items.empty()) {
        throw ValueError("no initial condition and no weights: there is nothing to work");
    }
    // The ship as she starts is entered as one more weight, in a group of its own, so
    // displacement, LCG and KG come out of the same sums. The group name lets voyage_subtotals()
    // leave her out.
    if (initial_condition) {
        Weight start;
        start.name = "Initial condition";
        start.group = "initial";
        start.w_t = initial_condition->displacement_t;
        start.lcg_foap_m = initial_condition->lcg_foap_m;
        start.kg_m = initial_condition->kg_solid_m;
        moments.add(std::move(start));
    }
    for (const Weight& item : question.items) {
        moments.add(item);
    }
    // Set before the lines and totals, which include it; it belongs to no single item.
    moments.extra_fsm_tm = question.fsm_extra_tm;
    moment_lines(s);
    s.table = Json{{"rows", moments.rows()},
                   {"totals", moments.totals()},
                   {"extra_fsm_tm", moments.extra_fsm_tm},
                   {"subtotals", moments.subtotals_by_group()}};

    // These three describe the ship before any sought load; final_displacement() publishes the
    // first and third under that meaning.
    displacement_known_t = moments.weight_t();
    moment_known_tm = moments.longitudinal_moment_tm();
    lcg_known_foap_m = moments.lcg_foap_m();
    s.line("Sum of weights", "", fixed(displacement_known_t, 1) + " t");
    if (moment_known_tm) {
        s.line("Sum of longitudinal moments", "", fixed(*moment_known_tm, 1) + " t m");
    } else {
        s.note(unstated_figures(figures::trim_item_lcg, &Weight::has_lever, figures::trim_lcg_initial) +
               ", so the longitudinal moment and the LCG cannot be formed.");
    }
    const auto vertical = moments.vertical_moment_tm();
    // A question that gives no Kg for any item is not concerned with KG, so a missing vertical
    // moment is mentioned only when at least one item has one.
    const bool some_kg = std::any_of(question.items.begin(), question.items.end(),
                                     [](const Weight& w) { return w.has_kg(); });
    if (!vertical && some_kg) {
        s.note(unstated_figures(figures::trim_item_kg, &Weight::has_kg, figures::trim_kg_initial) +
               ", so the vertical moment and the KG cannot be formed.");
    }
    if (vertical) {
        s.line("Sum of vertical moments (solid)", "", fixed(*vertical, 1) + " t m");
    }
    const double fsm = moments.fsm_tm();
    if (fsm != 0.0) {
        s.line("Total free surface moment", "", fixed(fsm, 1) + " t m");
    }
    voyage_subtotals(s);
    // Must come before what follows: it sets `displacement_final_t`, the divisor of the KG, and
    // `load_unknown`, which decides whether a KG is formed at all.
    final_displacement(s);

    s.line("W_final", "", fixed(displacement_final_t, 1) + " t");
    results::put(out, "displacement_final_t", displacement_final_t);
    results::put(out, "longitudinal_moment_tm", moment_known_tm);
    results::put(out, "vertical_moment_tm", vertical);
    if (vertical) {
        results::put(out, "vertical_moment_with_fsm_tm", *vertical + fsm);
    }
    results::put(out, "fsm_total_tm", fsm);
    // With a load still to be placed, the vertical moment lacks its share while the final
    // displacement includes it, so no KG is formed here. Otherwise 160000 / 20000 gives 8.000 m,
    // and an FSM of 1000 t m adds 0.050 for an effective KG of 8.050 m.
    if (vertical && !load_unknown) {
        const double kg = checked_div(*vertical, displacement_final_t, "the solid KG");
        const double fsc = checked_div(fsm, displacement_final_t, "the free surface correction");
        kg_solid_m = kg;
        kg_effective_m = kg + fsc;
        s.line("KG_solid = vertical moment / W", fixed(*vertical, 1) + " / " + fixed(displacement_final_t, 1),
               fixed(kg, 3) + " m");
        s.line("FSC = FSM / W", fixed(fsm, 1) + " / " + fixed(displacement_final_t, 1), fixed(fsc, 3) + " m");
        s.line("KG_effective = KG_solid + FSC", fixed(kg, 3) + " + " + fixed(fsc, 3), fixed(*kg_effective_m, 3) + " m");
        results::put(out, "kg_solid_m", kg);
        results::put(out, "fsc_m", fsc);
        results::put(out, "kg_effective_m", kg_effective_m);
    }
    // Refused before the table is entered, so that an impossible displacement is named as such.
    ship.refuse_below_lightship(displacement_final_t, "the final displacement");
    // The hydrostatics that the transfer and clearance stages read. The lookup uses the settled
    // displacement, which may differ from the one found at stage 4.
    hydrostatics_final = ship.at_displacement(displacement_final_t, question.water_final);
}

namespace {

// The decimals of a weight and its lever for "w t x lever m" to give the
// moment written beside it, rounded once: one and three, more where a worked
// figure (the initial condition's displacement and LCG) needs them, the
// fewest in all.
std::pair<int, int> row_decimals(double weight, double lever, double moment)
{
    // The target is the moment as printed, to one decimal; the search compares texts, so a reader
    // multiplying the printed factors gets the same figure.
    const std::string printed = fixed(moment, 1);
    for (int extra = 0; extra <= 6; ++extra) {
        // For each total of extra decimals the lever gets them first. Weight 20000.04 and lever
        // 68.4 give 1368002.7: 20000.0 x 68.400 fails, one more on the lever fails too, and
        // 20000.04 x 68.400 fits, so the answer is two and three.
        for (int on_weight = 0; on_weight <= std::min(extra, 3); ++on_weight) {
            const int w_decimals = 1 + on_weight;
            const int l_decimals = 3 + extra - on_weight;
            if (fixed(round_half_up(weight, w_decimals) * round_half_up(lever, l_decimals), 1) == printed) {
                return {w_decimals, l_decimals};
            }
        }
    }
    // No pair tried gave the printed moment, so both factors are shown with the most decimals the
    // search allows to either.
    return {4, 9};
}

}  // namespace

void TrimSolver::moment_lines(Stage& s)
{
    // Runs over `moments.items`, not the question's, so the initial condition has its row too.
    for (const Weight& item : moments.items) {
        const auto moment = item.long_moment_tm();
        std::string result = moment ? fixed(*moment, 1) + " t m" : std::string("-");
        if (item.has_kg()) {
            result += ";  x Kg " + fmt(item.kg(), 3) + " = " + fmt(item.vert_moment_tm(), 1) + " t m";
        }
        if (item.fsm_tm != 0.0) {
            result += ";  FSM " + fixed(item.fsm_tm, 1) + " t m";
        }
        // Without a moment there is no product to match, and the ordinary one and three decimals
        // serve.
        const auto [w_decimals, l_decimals] =
            moment && item.lever() ? row_decimals(item.w_t, *item.lever(), *moment) : std::pair<int, int>{1, 3};
        s.line("  " + item.name, signed_fixed(item.w_t, w_decimals) + " t x " + fmt(item.lever(), l_decimals) + " m",
               result);
    }
    if (moments.extra_fsm_tm != 0.0) {
        s.line("  free surface stated separately", "", "FSM " + fixed(moments.extra_fsm_tm, 1) + " t m");
    }
}

// Gives the displacement as it stands after each group of weights, such as cargo operations and
// then consumption.
void TrimSolver::voyage_subtotals(Stage& s)
{
    const Json subtotals = moments.subtotals_by_group();
    std::size_t voyage_groups = 0;
    for (const Json& group : subtotals) {
        if (group["group"] != "initial") {
            ++voyage_groups;
        }
    }
    // A single group would only repeat the sum already written.
    if (voyage_groups <= 1) {
        return;
    }
    for (const Json& group : subtotals) {
        const std::string name = group["group"].get<std::string>();
        if (name == "initial") {
            continue;
        }
        const double running = group["displacement_t"].get<double>();
        // The slug makes the result's name: "cargo operations" gives
        // displacement_after_cargo_operations_t, a key that the alias table in the results also
        // looks for. Changing a group's name changes the result's name.
        results::put(out, "displacement_after_" + slug(name) + "_t", running);
        if (name == "consumption") {
            // Consumption is carried as a negative weight, and the sign is turned so that -350 t
            // is published as 350 t consumed.
            results::put(out, "consumption_t", -group["weight_t"].get<double>());
        }
        s.line("Displacement after " + name, "", fixed(running, 1) + " t");
    }
}

// Chooses between a requirement from stage 4, a stated load with somewhere to go, and the plain
// sum of the weights. The first two set `load_unknown`, even where the amount is stated, because
// its position is still to be dealt with.
void TrimSolver::final_displacement(Stage& s)
{
    if (displacement_final_fixed) {
        if (question.load_total_given_t) {
            load_total_t = *question.load_total_given_t;
            const double sum = displacement_known_t + load_total_t;
            // A difference up to 0.5 t passes without remark. Beyond it a note is written, but in
            // both cases the stated weight decides the final displacement.
            if (std::fabs(sum - displacement_final_t) > 0.5) {
                s.note("The weight to load is stated as " + fixed(load_total_t, 1) + " t, giving " + fixed(sum, 1) +
                       " t against " + fixed(displacement_final_t, 1) +
                       " t at the required draught; the stated weight is used.");
            }
            displacement_final_t = sum;
        } else {
            // With 25000 t required and 21189 t known, 3811 t is to be loaded. A negative result
            // means weight to take out, hence the signed text.
            load_total_t = displacement_final_t - displacement_known_t;
            s.line("Weight to load = W_final - sum so far",
                   fixed(displacement_final_t, 1) + " - " + fixed(displacement_known_t, 1),
                   signed_fixed(load_total_t, 1) + " t");
        }
        load_unknown = true;
    } else if (question.load_total_given_t && (!question.spaces.empty() || aft_to_keep())) {
        load_total_t = *question.load_total_given_t;
        // No draught fixes the end here, so the displacement follows from the load. The load
        // counts only when there are spaces for it or an aft draught to keep.
        displacement_final_t = displacement_known_t + load_total_t;
        load_unknown = true;
    } else {
        displacement_final_t = displacement_known_t;
    }
    // The "before loading" results exist only where a load is dealt with apart from the items;
    // otherwise they would be the same as the final ones.
    if (load_unknown) {
        results::put(out, "displacement_before_loading_t", displacement_known_t);
        results::put(out, "lcg_before_loading_foap_m", lcg_known_foap_m);
        results::put(out, "load_total_t", load_total_t);
    }
}

}  // namespace stability::problems::trim
