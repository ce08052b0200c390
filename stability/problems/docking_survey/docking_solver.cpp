/*
 * Works a dry-docking question from its given figures to a set of recorded results, writing each
 * step out as lines and notes of a numbered stage. The condition she floats in is built up in
 * `afloat`: the mean draught first, then the book's hydrostatics at that draught or at the
 * displacement, then the question's own figures laid over them. The order matters, because later
 * steps read what earlier ones left in `afloat`. The ship's book, her LBP and the decision whether
 * the book describes her are found on first use and kept for the rest of the solve.
 */
#include "stability/problems/docking_survey/docking_solver.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <cmath>

namespace stability::problems::docking {

namespace {

// Differences below this are floating-point noise: it decides whether the entered draught really
// differs from the exact TMD, and whether an MCTC factor is really other than 1.
constexpr double TINY = 1e-9;

// gm_at_ci breaks out to the final return, so the function still returns a string for a value
// outside the enum.
const char* problem_words(Mode mode)
{
    switch (mode) {
    case Mode::max_trim:
        return "maximum trim to dock with the required GM";
    case Mode::transfer:
        return "ballast transfer to the required trim";
    case Mode::gm_at_ci:
        break;
    }
    return "GM at the critical instant";
}

std::string with_given(std::string text, bool stated)
{
    return stated ? text + " (given)" : text;
}

// The match is exact, so `what` must be spelt as floating_overrides pushes it: "W", "MCTC", "LCF",
// "KM" or "TPC".
bool has(const std::vector<std::string>& stated, const char* what)
{
    return std::find(stated.begin(), stated.end(), what) != stated.end();
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here.
// `question` must be declared before `problem_id`, which moves the string away, and before
// `afloat`, which takes its water from `question`.
DockSolver::DockSolver(const Json& given, std::string problem_id_)
    : question(given, problem_id_),
      problem_id(std::move(problem_id_)),
      afloat("as she floats before docking", question.water)
{
}

Json DockSolver::run()
{
    // Comes first so that a question lacking a needed figure is refused before any stage is
    // opened.
    question.require_needs();
    stage_read();
    // With cargo to work, stage_cargo_operations is called in place of the two plain stages, so it
    // has to leave the solver ready for the docking stages below.
    if (!question.weights.empty()) {
        stage_cargo_operations();
    } else {
        stage_tmd();
        stage_floating();
    }
    // Follows the floating condition and precedes the docking stages, because ballast shifted
    // between the peaks changes the ship she docks as.
    if (question.pre_transfer) {
        stage_pre_transfer();
    }
    // The stages in each case run as a chain, each after those whose figures it builds on, so they
    // can't be reordered freely. A plain transfer goes straight to stage_transfer and needs none
    // of the GM work.
    switch (question.mode()) {
    case Mode::max_trim:
        programme = "maximum trim";
        stage_allowable_loss();
        stage_p_max();
        stage_max_trim();
        stage_transfer();
        break;
    case Mode::transfer:
        programme = "ballast transfer to a required trim";
        stage_transfer();
        break;
    case Mode::gm_at_ci:
        programme = "GM at the critical instant";
        stage_p();
        stage_critical_instant();
        stage_loss();
        stage_gm_ci();
        extra_lost_weight();
        break;
    }
    return results();
}

// ---------------------------------------------------------------------------
// The frame

Stage& DockSolver::stage(const std::string& key, const std::string& title, const std::string& formula, bool extra)
{
    // The counter goes up before it is used, so stages are numbered in the order they are opened;
    // opening one earlier or later renumbers those after it.
    return working.stage(++stage_count, key, title, formula, extra);
}

// Looks for the book once and returns null on this and later calls if there is none. It says only
// that a book exists; book() also asks whether that book describes the ship.
const Ship* DockSolver::ship()
{
    if (!ship_tried) {
        // Set before the lookup, so a key that names no book is not searched for again.
        ship_tried = true;
        // Only a key that names no book, or the two teaching sheets
        // together, means "no book": a book that is there but cannot be
        // read fails the solve with its own sentence.
        bool named = false;
        try {
            // The test is on the key of the book found, not on the text of the question's key.
            named = store().book(question.ship_key).key != "oow";
        } catch (const TableNotFoundError&) {
            named = false;
        }
        if (named) {
            // Stands outside the try block so that an error while loading a named book leaves the
            // solve, even a TableNotFoundError, and is not mistaken for "no book".
            ship_.emplace(question.ship_key, question.lbp_m);
        }
    }
    // Points into the solver's own optional, so the pointer is good only while the solver lives
    // and `ship_` is not replaced.
    return ship_ ? &*ship_ : nullptr;
}

// The question's LBP wins over the book's. Once found it is kept; while neither source has one the
// result stays empty, and callers must test it before dividing by it.
std::optional<double> DockSolver::lbp()
{
    if (!lbp_m) {
        lbp_m = question.lbp_m;
        if (!lbp_m && ship()) {
            lbp_m = ship()->lbp_m();
        }
    }
    return lbp_m;
}

// The verdict is reached on the first call and kept. Its note therefore goes into the first
// caller's stage, and is lost if that caller passes null. The first call should also come after
// the TMD is known, since decide_book may enter the table at `afloat.tmd_m`.
const Ship* DockSolver::book(Stage* st)
{
    const Ship* s = ship();
    if (!s) {
        return nullptr;
    }
    if (!book_applies) {
        book_applies = decide_book(st);
    }
    return *book_applies ? s : nullptr;
}

/// Whether the book describes the ship of the question: a named book always
/// does; otherwise a stated KM must agree with the book's at her condition.
bool DockSolver::decide_book(Stage* st)
{
    // A KM for the floating condition is preferred, as it can be compared like with like; the KM
    // at the critical instant is the fallback. Call this only through book(), which has made sure
    // that `ship_` holds a ship.
    std::optional<double> stated = question.km_m ? question.km_m : question.km_at_ci_m;
    if (!stated || question.ship_stated) {
        return true;
    }
    std::optional<Hydrostatics> h;
    try {
        // A stated displacement is the first choice for entering the table, then the TMD. With
        // neither there is nothing to compare at, and the book is accepted untested.
        if (question.displacement_t) {
            h = ship_->at_displacement(*question.displacement_t, question.water);
        } else if (afloat.tmd_m) {
            h = ship_->at_draught(entered(*afloat.tmd_m), question.water);
        } else {
            return true;
        }
    } catch (const OutOfRangeError& e) {
        if (st) {
            st->note(std::string("The book cannot be read for this ship (") + e.what() +
                     "); the question's figures are used throughout.");
        }
        // A book that does not reach her condition is taken to be another ship's, so it is refused
        // for the whole solve, not just for this reading.
        return false;
    }
    // A stated floating KM must agree within 0.05 m: 8.04 m in the book against 8.00 m stated
    // passes, 8.06 m does not. A KM for the critical instant gets 0.3 m, because it belongs to a
    // different condition from the one looked up. The 1e-12 lets in a difference that sits on the
    // limit but for rounding. A table without a KM fails the test.
    double tolerance = question.km_m ? 0.05 : 0.3;
    bool applies = h->km_m && std::abs(*h->km_m - *stated) <= tolerance + 1e-12;
    if (st) {
        std::string head = "KM " + fixed(*stated) + " m stated; " + h->lookup.table + " gives " + fmt(h->km_m) +
                           " m at the same condition, so the book ";
        st->note(head + (applies ? "describes this ship and is read where the question is silent."
                                 : "does not describe this ship and is not read."));
    }
    return applies;
}

// Call this once the condition is complete: it copies the figures as they stand and works nothing
// out beyond the FSC, the effective KG and the trim in metres.
void DockSolver::record_condition(Stage& st, const Condition& cond)
{
    set(st, "tmd_m", cond.tmd_m);
    set(st, "displacement_t", cond.displacement_t);
    set(st, "volume_m3", cond.volume_m3);
    set(st, "displacement_sw_t", cond.displacement_sw_t);
    set(st, "displacement_fw_t", cond.displacement_fw_t);
    set(st, "mctc_tm_per_cm", cond.mctc_tm_per_cm);
    set(st, "mctc_sw_tm_per_cm", cond.mctc_sw_tm_per_cm);
    set(st, "mctc_fw_tm_per_cm", cond.mctc_fw_tm_per_cm);
    set(st, "lcf_foap_m", cond.lcf_foap_m);
    set(st, "lcb_foap_m", cond.lcb_foap_m);
    set(st, "tpc_t_per_cm", cond.tpc_t_per_cm);
    set(st, "kg_solid_m", cond.kg_m);
    // Without a free surface moment these two keys are not set at all, so a reader must not expect
    // a zero.
    if (cond.fsm_tm != 0.0) {
        set(st, "fsm_total_tm", cond.fsm_tm);
        set(st, "fsc_m", cond.fsc());
    }
    set(st, "kg_effective_m", cond.kg_eff());
    // A condition with no water is treated as salt and gets no extra keys. In dock or fresh water,
    // the displacement and MCTC actually in use are recorded under that water's keys too, and
    // these may be the question's figures rather than the book's.
    std::string kind = cond.water ? cond.water->kind() : "salt";
    if (kind == "dock") {
        set(st, "displacement_dw_t", cond.displacement_t);
        set(st, "mctc_dw_tm_per_cm", cond.mctc_tm_per_cm);
    } else if (kind == "fresh") {
        set(st, "displacement_fw_t", cond.displacement_t);
        set(st, "mctc_fw_tm_per_cm", cond.mctc_tm_per_cm);
    }
    // Trim is held in centimetres but direction_words takes metres, hence the division: 45 cm is
    // passed as 0.45.
    if (cond.trim_cm) {
        set(st, "trim_cm", cond.trim_cm);
        set(st, "trim_m", *cond.trim_cm / 100.0);
        set(st, "trim_direction", Json(direction_words(*cond.trim_cm / 100.0)));
    }
    // The "initial" figures belong to the first condition recorded with a displacement. A missing
    // key and a null one both count as not yet recorded, so later conditions leave a known initial
    // displacement alone.
    auto initial = out.find("displacement_initial_t");
    if (initial == out.end() || initial->is_null()) {
        set(st, "displacement_initial_t", cond.displacement_t);
        set(st, "tmd_initial_m", cond.tmd_m);
        set(st, "volume_initial_m3", cond.volume_m3);
        set(st, "mctc_initial_tm_per_cm", cond.mctc_tm_per_cm);
        set(st, "lcf_initial_foap_m", cond.lcf_foap_m);
        set(st, "lcb_initial_foap_m", cond.lcb_foap_m);
    }
}

// ---------------------------------------------------------------------------
// Stage "read"

void DockSolver::stage_read()
{
    Stage& st = stage("read", "Read the question",
                      "trim = A - F, positive by the stern; P = MCTC x trim_cm / LCF (from the AP)");
    // The first use of the book is in here, so one that is named but can't be read stops the solve
    // at this stage.
    read_lines(st);
    set(st, "lbp_m", lbp());
    set(st, "water_rd", question.water.rd());
}

void DockSolver::read_lines(Stage& st)
{
    // Uses ship() and not book(): no TMD has been worked out yet, so with a stated KM but no
    // displacement decide_book would accept the book untested and that verdict would be kept.
    if (const Ship* s = ship()) {
        st.line("Ship", "", s->title() + " (" + question.book_reason + "), table " + s->hydrostatics().name());
        for (const auto& note : s->notes()) {
            st.note(note);
        }
    } else {
        st.line("Ship", "", clip_text(question.ship_key) + ": no book; every figure comes from the question");
    }
    if (auto length = lbp()) {
        st.line("LBP", "", fixed(*length, 2) + " m (from the " + (question.lbp_m ? "question" : "book") + ")");
    }
    st.line("Water", "", question.water.label());
    for (const auto& note : question.notes) {
        st.note(note);
    }
    // Two draughts take precedence over an even-keel draught, the same choice stage_tmd makes.
    if (question.has_both_draughts()) {
        st.line("Draughts", "",
                "F " + fixed(*question.draught_forward_m) + " m   A " + fixed(*question.draught_aft_m) + " m");
    } else if (question.draught_even_keel_m) {
        st.line("Draught", "", fixed(*question.draught_even_keel_m) + " m even keel");
    }
    if (question.displacement_t) {
        st.line("Displacement", "", fixed(*question.displacement_t, 1) + " t (given)");
    }
    read_figure_lines(st);
    read_operation_lines(st);
    st.line("Problem", "", problem_words(question.mode()));
    if (!question.km_rule.empty()) {
        st.line("KM rule stated", "", question.km_rule + " (" + question.km_rule_source + ")");
    }
}

void DockSolver::read_figure_lines(Stage& st)
{
    if (question.trim_given_m) {
        // The size is printed without its sign because the direction words carry it.
        st.line("Trim stated", "",
                fixed(std::abs(*question.trim_given_m)) + " m " + direction_words(*question.trim_given_m) + " (" +
                    question.trim_given_label + ")");
    }
    if (question.kg_m) {
        st.line("KG", "", fixed(*question.kg_m) + " m (" + (question.kg_is_fluid ? "fluid" : "solid") + ")");
    }
    // These five share one wording, so they are gathered in a table and those the question left
    // out are passed over.
    const std::pair<const char*, std::optional<double>> stated[] = {{"KM", question.km_m},
                                                                    {"KM at the critical instant", question.km_at_ci_m},
                                                                    {"MCTC", question.mctc_tm_per_cm},
                                                                    {"LCF", question.lcf_foap_m},
                                                                    {"TPC", question.tpc_t_per_cm}};
    for (const auto& [label, figure] : stated) {
        if (figure) {
            st.line(label, "", general(*figure) + " (stated in the question)");
        }
    }
    if (question.fsm_extra_tm != 0.0) {
        st.line("Free surface moment", "", fixed(question.fsm_extra_tm, 1) + " t m");
    }
    if (question.gm_required_m) {
        st.line("GM required at the critical instant", "", fixed(*question.gm_required_m) + " m");
    }
    if (question.required_trim_m) {
        st.line("Required trim", "", fixed(*question.required_trim_m) + " m");
    }
}

void DockSolver::read_operation_lines(Stage& st)
{
    for (const auto& wt : question.weights) {
        // The sign shows the operation: plus for loaded, minus for discharged. The lcg may be
        // unknown, so it goes through fmt, which takes an optional, while fixed is given figures
        // known to be there.
        std::string text = signed_fixed(wt.w_t, 1) + " t at " + fmt(wt.lcg_foap_m, 2) + " m foap";
        if (wt.kg_m) {
            text += ", Kg " + fixed(*wt.kg_m, 2) + " m";
        }
        if (!wt.note.empty()) {
            text += "  [" + wt.note + "]";
        }
        st.line("  " + wt.name, "", text);
    }
    if (const auto& t = question.pre_transfer) {
        st.line("Ballast transferred before docking", "",
                fixed(t->weight_t, 2) + " t from the " + t->from + " (Kg " + fixed(t->kg_from_m, 2) + ") to the " +
                    t->to + " (Kg " + fixed(t->kg_to_m, 2) + ")");
    }
    if (!question.tanks.empty()) {
        std::string text;
        for (const auto& tank : question.tanks) {
            text += (text.empty() ? "" : "; ") + tank.name + " (" + fmt(tank.lcg_foap_m, 2) + " m foap)";
        }
        // A distance of zero is treated like none and is not printed.
        if (question.tank_distance_m && *question.tank_distance_m != 0.0) {
            text += "; " + fixed(*question.tank_distance_m) + " m apart";
        }
        st.line("Tanks for a transfer", "", text);
    }
}

// ---------------------------------------------------------------------------
// Stage "tmd"

void DockSolver::stage_tmd()
{
    Stage& st =
        stage("tmd", "The true mean draught", "TMD = AMD + trim x (LBP/2 - LCF_foap) / LBP,  LCF read at the AMD");
    // Without both draughts there is no AMD to correct, so this branch settles the draught as far
    // as it can and returns.
    if (!question.has_both_draughts()) {
        if (question.draught_even_keel_m) {
            // The correction is trim times a lever, so at zero trim it vanishes wherever the LCF
            // lies, and the draught is already the TMD.
            afloat.tmd_m = question.draught_even_keel_m;
            afloat.trim_cm = 0.0;
            st.line("Even keel", "", "TMD = " + fixed(*question.draught_even_keel_m) + " m; no LCF correction needed");
            set(st, "tmd_m", afloat.tmd_m);
            set(st, "trim_m", 0.0);
            set(st, "trim_cm", 0.0);
        } else if (question.displacement_t) {
            // `afloat.tmd_m` is left empty on purpose: that is what makes floating_enter_book read
            // the table by displacement.
            st.skip("The displacement is given rather than the draughts; the draught is read from the table at the "
                    "next stage.");
        } else {
            st.skip("No draughts and no displacement; nothing to correct.");
        }
        // A stated trim replaces the zero of the even-keel case, and is the source of the trim
        // when only a displacement is given.
        if (question.trim_given_m) {
            afloat.trim_cm = *question.trim_given_m * 100.0;
        }
        return;
    }
    double f = *question.draught_forward_m;
    double a = *question.draught_aft_m;
    // For example, F 5.000 m and A 6.000 m give an AMD of 5.500 m and a trim of +1.000 m, or 100
    // cm by the stern.
    amd_m = (a + f) / 2.0;
    double trim = a - f;
    afloat.trim_cm = trim * 100.0;
    st.line("Initial trim = A - F", fixed(a) + " - " + fixed(f),
            signed_fixed(trim) + " m = " + signed_fixed(trim * 100.0, 1) + " cm (" + direction_words(trim) + ")");
    st.line("AMD = (A + F) / 2", "(" + fixed(a) + " + " + fixed(f) + ") / 2", fixed(*amd_m) + " m");
    set(st, "amd_m", amd_m);
    set(st, "trim_m", trim);
    set(st, "trim_cm", trim * 100.0);
    set(st, "trim_initial_m", trim);
    set(st, "trim_initial_cm", trim * 100.0);
    set(st, "draught_fwd_m", f);
    set(st, "draught_aft_m", a);
    tmd_correction(st, trim);
}

void DockSolver::tmd_correction(Stage& st, double trim)
{
    // Starts from the AMD, so each early return below still leaves a usable draught, with a note
    // saying why it was not corrected.
    afloat.tmd_m = amd_m;
    if (question.lcf_foap_m) {
        lcf_at_amd_foap_m = question.lcf_foap_m;
        st.line("LCF", "", fixed(*question.lcf_foap_m) + " m foap (stated in the question)");
        if (!lbp()) {
            // The correction needs the LBP as much as the LCF.
            st.note("No LBP is stated (lbp_m) and no book prints one, so the TMD is taken as the AMD.");
            set(st, "tmd_m", afloat.tmd_m);
            return;
        }
    } else if (ship() && !lbp()) {
        // Her book gives the LCF, but the correction needs the LBP too.
        st.note("No LBP is stated (lbp_m) and her book prints none, so the TMD is taken as the AMD.");
        set(st, "tmd_m", afloat.tmd_m);
        return;
    } else if (!ship()) {
        st.note("No LCF and no book to read one from; the TMD is taken as the AMD.");
        set(st, "tmd_m", afloat.tmd_m);
        return;
    } else {
        // The LCF is read at the AMD because the TMD, which would be the better draught to enter
        // at, is what it is needed to find; the reading is not repeated. ship() is used because
        // the test behind book() may rest on the TMD, which is not final yet.
        Hydrostatics h = ship()->at_draught(*amd_m, question.water);
        st.read(h, "LCF at the apparent mean draught");
        lcf_at_amd_foap_m = h.lcf_foap_m;
        st.line("LCF at the AMD", "table at " + fixed(*amd_m) + " m", fmt(lcf_at_amd_foap_m, 3, "m foap"));
        if (!lcf_at_amd_foap_m) {
            st.note("The table has no LCF; the TMD is taken as the AMD.");
            set(st, "tmd_m", afloat.tmd_m);
            return;
        }
    }
    // Both the LBP and the LCF are known by now, since the branches lacking either have returned.
    // With a trim of +1.000 m, an LBP of 150 m and the LCF 72 m foap, the lever is 75 - 72 = 3 m
    // and the correction 1 x 3 / 150 = 0.020 m, so an AMD of 5.500 m becomes a TMD of 5.520 m.
    double length = *lbp();
    double arm = length / 2.0 - *lcf_at_amd_foap_m;
    double correction = checked_div(trim * arm, length);
    double tmd = *amd_m + correction;
    // Two draughts are kept apart from here: the exact one is stored in `afloat`, and the entered
    // one serves for looking up the table.
    double at = entered(tmd);
    afloat.tmd_m = tmd;
    st.line("LBP/2 - LCF", fixed(length / 2.0) + " - " + fixed(*lcf_at_amd_foap_m),
            signed_fixed(arm) + " m" +
                (length / 2.0 > *lcf_at_amd_foap_m ? " (LCF abaft midships)" : " (LCF forward of midships)"));
    st.line("Correction = trim x (LBP/2 - LCF) / LBP",
            signed_fixed(trim) + " x " + signed_fixed(arm) + " / " + fixed(length, 2),
            signed_to_three(correction) + " m");
    st.line("TMD = AMD + correction", fixed(*amd_m) + " " + signed_fixed(correction, 5),
            fixed(tmd, 5) + " -> " + fixed(at) + " m");
    if (std::abs(at - tmd) > TINY) {
        st.note("The book is entered at the TMD as printed, " + fixed(at) + " m, as the worksheets do; the exact " +
                fixed(tmd, 5) + " m is carried for the record.");
    }
    set(st, "tmd_m", tmd);
    set(st, "tmd_entered_m", at);
    set(st, "lcf_at_amd_foap_m", lcf_at_amd_foap_m);
}

// ---------------------------------------------------------------------------
// Stage "floating"

void DockSolver::stage_floating()
{
    Stage& st = stage("floating", "Hydrostatics as she floats",
                      "Enter the book at the TMD (or on the displacement) and read W, MCTC, LCF, KM and TPC in the "
                      "water she floats in.  V = W / rho");
    // The question's figures go on after the book's so that they win, and the condition is
    // recorded last so that the results hold the figures actually used.
    if (floating_needs_book()) {
        floating_enter_book(st);
    }
    floating_overrides(st);
    floating_lines(st);
    record_condition(st, afloat);
}

// The book can be left closed when W, MCTC and LCF are all stated, and KM too if there is a KG.
// Without a KG no GM can be formed, so a missing KM is no reason to open it. A missing TPC alone
// does not open it either.
bool DockSolver::floating_needs_book() const
{
    return !question.displacement_t || !question.mctc_tm_per_cm || !question.lcf_foap_m ||
           (!question.km_m && question.kg_m);
}

void DockSolver::floating_enter_book(Stage& st)
{
    const Ship* b = book(&st);
    if (!b) {
        st.note("No book for this ship; the figures are the question's.");
        return;
    }
    // With neither a draught nor a displacement the table has no point of entry.
    if (!afloat.tmd_m && !question.displacement_t) {
        return;
    }
    try {
        // The displacement is the way in only when no TMD was found. If both are known the draught
        // is used here, and floating_overrides then puts the stated displacement in place of the
        // book's.
        if (question.displacement_t && !afloat.tmd_m) {
            Hydrostatics h = b->at_displacement(*question.displacement_t, question.water);
            st.read(h, "hydrostatics at the stated displacement");
            for (const auto& line : h.conversion) {
                st.line(line.value("label", ""), line.value("expression", ""), line.value("result", ""));
            }
            st.line("Draught at this displacement", "", fmt(h.tmd_m) + " m");
            afloat.fill(h);
        } else {
            double tmd = *afloat.tmd_m;
            double at = entered(tmd);
            Hydrostatics h = b->at_draught(at, question.water);
            st.read(h, "hydrostatics at the true mean draught, entered at " + fixed(at) + " m");
            afloat.fill(h);
            // Restores the exact TMD after fill, so that the rounded draught used for the lookup
            // does not stand in the record.
            afloat.tmd_m = tmd;
        }
    } catch (const OutOfRangeError& e) {
        // Outside the book's range the question's own figures serve; any
        // other fault of the table fails the solve.
        st.note(std::string("The book could not be read (") + e.what() + "); the question's figures are used.");
    }
}

// Run this once for the condition, after the book has been read: each stated figure adds its code
// to `stated`, which floating_lines uses to mark figures as given, and a second run would add the
// codes again.
void DockSolver::floating_overrides(Stage& st)
{
    if (question.displacement_t) {
        // The question's W is used whatever the gap; the 0.5 t only decides whether to mention it.
        // A book figure of 8000.4 t against 8000 t stated passes without a note.
        if (afloat.displacement_t && std::abs(*afloat.displacement_t - *question.displacement_t) > 0.5) {
            st.note("The book gives " + fixed(*afloat.displacement_t, 1) + " t at this draught; the question states " +
                    fixed(*question.displacement_t, 1) + " t, which is used.");
        }
        afloat.displacement_t = question.displacement_t;
        afloat.stated.push_back("W");
    }
    if (question.mctc_tm_per_cm) {
        afloat.mctc_tm_per_cm = question.mctc_tm_per_cm;
        afloat.stated.push_back("MCTC");
    }
    if (question.lcf_foap_m) {
        afloat.lcf_foap_m = question.lcf_foap_m;
        afloat.stated.push_back("LCF");
    }
    if (question.km_m) {
        // As with W, the 0.02 m governs the note and not the choice of KM.
        if (afloat.km_m && std::abs(*afloat.km_m - *question.km_m) > 0.02) {
            st.note("KM " + fixed(*question.km_m) + " m taken from the question; the book gives " +
                    fixed(*afloat.km_m) + " m.");
        }
        afloat.km_m = question.km_m;
        afloat.km_printed_m = question.km_m;
        afloat.km_source = "stated in the question";
        afloat.stated.push_back("KM");
    }
    if (question.tpc_t_per_cm) {
        afloat.tpc_t_per_cm = question.tpc_t_per_cm;
        afloat.stated.push_back("TPC");
    }
    // A trim stated outright also replaces one worked from the draughts.
    if (question.trim_given_m) {
        afloat.trim_cm = *question.trim_given_m * 100.0;
    }
    afloat.kg_m = question.kg_m;
    afloat.fsm_tm = question.fsm_extra_tm;
    if (question.kg_is_fluid && afloat.kg_m) {
        // A fluid KG already holds the free surface stated beside it: her
        // solid KG is it less the FSC, and the surface is counted once.
        if (afloat.displacement_t && *afloat.displacement_t > 0.0) {
            // A fluid KG of 8.50 m with an FSM of 800 t m at 8000 t has an FSC of 0.10 m, so the
            // solid KG stored is 8.40 m and kg_eff() comes back to 8.50 m. This must follow the
            // choice of displacement above, which it divides by.
            afloat.kg_m = *afloat.kg_m - afloat.fsm_tm / *afloat.displacement_t;
        } else {
            // Without a displacement the KG can't be split. Clearing the moment makes the FSC
            // zero, so kg_eff() gives the fluid KG as stated instead of being unknown.
            afloat.fsm_tm = 0.0;
        }
    }
}

void DockSolver::floating_lines(Stage& st)
{
    bool dock = question.water.kind() == "dock";
    if (afloat.displacement_t) {
        // The product V x rho is shown only when W came from the book in dock water. A stated W
        // need not equal the book's volume times the density, so it is printed on its own as
        // given.
        if (dock && afloat.volume_m3 && afloat.hydro && !has(afloat.stated, "W")) {
            // The volume reads the same on both lines, as the chain carries it.
            const double rd = question.water.rd();
            // The lambda works the product from the volume as it will be printed, with W to one
            // decimal as the figure to be matched.
            const Shown product =
                shown_for([&](const Shown& p) { return p(*afloat.volume_m3, 1) * rd; }, *afloat.displacement_t, 1);
            st.line("Underwater volume V", "", product.text(*afloat.volume_m3, 1) + " m3");
            st.line("Displacement W = V x rho", product.text(*afloat.volume_m3, 1) + " x " + fixed(rd),
                    fixed(*afloat.displacement_t, 1) + " t");
        } else {
            st.line("Displacement W", "", with_given(fixed(*afloat.displacement_t, 1) + " t", has(afloat.stated, "W")));
        }
    }
    if (afloat.mctc_tm_per_cm) {
        bool from_book = afloat.hydro && !has(afloat.stated, "MCTC");
        // The conversion is written out only when it changes the figure, for example 100.00 x
        // 0.9800 = 98.00. A stated MCTC is used as it is and never shown with a factor.
        if (from_book && std::abs(afloat.hydro->mctc_factor - 1.0) > TINY && afloat.hydro->mctc_table_tm_per_cm) {
            st.line("MCTC",
                    afloat.hydro->mctc_column.value_or("mctc") + " " + fixed(*afloat.hydro->mctc_table_tm_per_cm, 2) +
                        " x " + fixed(afloat.hydro->mctc_factor, 4),
                    fixed(*afloat.mctc_tm_per_cm, 2) + " t m/cm");
        } else {
            st.line("MCTC", "", with_given(fixed(*afloat.mctc_tm_per_cm, 2) + " t m/cm", has(afloat.stated, "MCTC")));
        }
    }
    // Printed even when the LCF is unknown, unlike the figures around it, because fmt accepts an
    // empty value.
    st.line("LCF", "", with_given(fmt(afloat.lcf_foap_m, 3, "m foap"), has(afloat.stated, "LCF")));
    if (afloat.lcb_foap_m) {
        st.line("LCB", "", fixed(*afloat.lcb_foap_m) + " m foap");
    }
    if (afloat.km_m) {
        st.line("KM", "", to_three(*afloat.km_m) + " m (" + afloat.km_source + ")");
    }
    if (afloat.tpc_t_per_cm) {
        st.line("TPC", "", with_given(fixed(*afloat.tpc_t_per_cm, 2) + " t/cm", has(afloat.stated, "TPC")));
    }
    if (afloat.trim_cm) {
        st.line("Trim to be taken out on docking", "",
                fixed(std::abs(*afloat.trim_cm), 1) + " cm " + direction_words(*afloat.trim_cm / 100.0));
    }
    if (afloat.kg_m) {
        // This is the solid KG; where the question gave a fluid one, floating_overrides has
        // already taken the FSC out.
        st.line("KG", "", fixed(*afloat.kg_m) + " m");
        // fsc() has a value here only if there is a displacement, so the displacement and
        // effective KG can be read without further tests.
        if (afloat.fsm_tm != 0.0 && afloat.fsc()) {
            st.line("FSC = FSM / W", fixed(afloat.fsm_tm, 1) + " / " + fixed(*afloat.displacement_t, 1),
                    fixed(*afloat.fsc()) + " m");
            st.line("KG effective", fixed(*afloat.kg_m) + " + " + fixed(*afloat.fsc()), fixed(*afloat.kg_eff()) + " m");
        } else if (afloat.fsm_tm != 0.0) {
            st.note("No displacement, so the free surface correction cannot be formed.");
        }
    }
}

} // namespace stability::problems::docking
