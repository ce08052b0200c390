// "P-AIRDRAFT": the clearance of her masts under a span, and what she must do
// to pass.
//
//   Span 40.0 m above the water, 1.0 m clearance required: permitted air
//   draught 39.0 m. A mast 46.0 m above the keel needs a draught of 7.0 m.
//   Masts at 20 and 150 m foap needing 9.0 and 8.0 m, LBP 160 m: the waterline
//   through both has a slope of -1/130, so she must float at A 9.154, F 7.923.
//
// Clearance is always the span's height above the water less her air
// draught, so a ship that rises (discharging) loses clearance. The draught
// under a mast x m forward of the after perpendicular is d_aft - x trim / LBP.

#include "stability/problems/special/airdraft_masts.h"
#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/given/needs.h"
#include "stability/given/rules.h"
#include "stability/figures/grain.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::special {
namespace {

/// Positions closer than this are one position.
constexpr double SAME_POSITION_M = 1e-9;


std::string trim_words(double trim)
{
    return fixed(std::fabs(trim), 3) + (trim >= 0.0 ? " m by the stern" : " m by the head");
}

// None means the question's method matched neither way. With two masts and a length, the waterline
// through their required draughts is then worked instead.
enum class Way { None, Bodily, ConstantDisplacement };

// One floating condition, used both for how she lies and for what she must reach. The two draughts
// are set first and the rest is derived from them. amd_m is the plain mean of the draughts, and
// tmd_m is the draught at the LCF.
struct Condition {
    double draught_aft_m = 0.0;
    double draught_fwd_m = 0.0;
    double trim_m = 0.0;
    double amd_m = 0.0;
    double tmd_m = 0.0;
    // Empty when the LCF is not said to be amidships and no book gives one; tmd_m then equals
    // amd_m.
    std::optional<double> lcf_foap_m;
};

// A change that shows as nothing at one decimal is none: she keeps her
// displacement, and neither cargo nor ballast is named.
std::string change_words(double change_t)
{
    // The test is made on the rounded text, so the words agree with the figure shown: 0.04 t
    // counts as no change, while 0.06 t reads as 0.1 t to load.
    if (fixed(std::fabs(change_t), 1) == "0.0") {
        return std::string("0.0 t (no change of displacement)");
    }
    return fmt(std::fabs(change_t), 1, "t") + (change_t >= 0.0 ? " (ballast to load)" : " (cargo to discharge)");
}

/// One air draught solve, stage by stage: 1 limit, then either 2 fwa (the
/// fresh water form) or 2 masts, 3 present, 4 the condition she must reach
/// (bodily, trim or waterline), 5 final; a stage that does not apply is left
/// out.
class AirdraftSolver : SolverBase {
public:
    explicit AirdraftSolver(const Json& given);

    Json run();

private:
    void read_question();
    void choose_book();
    void deck_height();
    void stage_limit();
    /// Stage 2 of the form with one mast given by its height above the deck.
    void stage_fresh_water();
    void check_question() const;
    /// The draughts she lies at, and a length to spread the trim over.
    bool present_known() const { return draught_fwd_m && draught_aft_m && lbp_m && *lbp_m != 0.0; }
    void read_way();
    void stage_masts();
    void lcf_and_tmd(Condition& c, const char* purpose, Stage& stage) const;
    void stage_present();
    void present_masts(Stage& s, const Condition& c);
    void present_displacement(Stage& s, const Condition& c);
    void governing_mast(Stage& s);
    /// Publishes the trim she must take and marks it set, so stage_final leaves it.
    void set_required_trim(double trim_m);
    void stage_required();
    void stage_bodily();
    void stage_constant_displacement();
    void stage_waterline();
    void stage_final();
    void final_masts(Stage& s, const Condition& c);
    void displacement_change(Stage& s, const Condition& c);

    // Held by reference, so the Json given to the constructor must outlive the solver.
    const Json& question;
    // Without a span there is no limit to meet: the masts form then stops after the present
    // condition, and the fresh water form gives no clearance.
    std::optional<double> span_above_water_m;
    double clearance_required_m = 0.0;
    std::optional<double> draught_fwd_m;
    std::optional<double> draught_aft_m;
    // The single draught. The fresh water form works from it, and choose_book and deck_height
    // prefer it to the end draughts.
    std::optional<double> draught_m;
    std::optional<double> summer_draught_m;
    std::optional<double> summer_freeboard_m;
    std::optional<double> freeboard_m;
    // When stated, this takes the place of the book's displacements in finding the change of
    // displacement.
    std::optional<double> tpc_t_per_cm;
    // The two required draughts work as a pair. When both are stated they come before whatever way
    // the question names.
    std::optional<double> required_draught_aft_m;
    std::optional<double> required_draught_fwd_m;
    bool lcf_amidships = false;
    Water water;

    std::optional<double> permitted_air_draught_m;
    std::optional<Ship> ship;
    std::optional<double> lbp_m;
    std::optional<double> deck_above_keel_m;
    // governing points into this vector, so it must not grow, shrink or be reordered once
    // governing_mast has run.
    std::vector<Mast> masts;
    std::optional<double> mast_above_deck_m;
    Way way = Way::None;
    /// The way names the present draughts under the masts, not the required.
    bool generic_present = false;

    // Set at the end of stage_present, so a value here also tells the later stages that both
    // draughts and a length other than zero were known.
    std::optional<Condition> present;
    std::optional<double> displacement_present_t;
    // Not owned. It stays null until governing_mast finds the mast with the least clearance, which
    // needs a span and at least one mast.
    const Mast* governing = nullptr;
    std::optional<Condition> final_condition;
    bool required_trim_set = false;
};

AirdraftSolver::AirdraftSolver(const Json& given) : SolverBase(AIRDRAFT_ID), question(given), water(water_of(given)) {}

void AirdraftSolver::read_question()
{
    note_unknown_ship(question, notes);
    span_above_water_m = num(question, figures::grain_air_span);
    // A clearance that is not stated counts as zero, and stage_limit says so in its note.
    clearance_required_m = num(question, figures::grain_air_clearance).value_or(0.0);
    draught_fwd_m = num(question, figures::grain_air_draught_fwd);
    draught_aft_m = num(question, figures::grain_air_draught_aft);
    draught_m = num(question, figures::grain_draught);
    summer_draught_m = num(question, figures::grain_air_summer_draught);
    summer_freeboard_m = num(question, figures::grain_air_summer_freeboard);
    freeboard_m = num(question, figures::grain_air_freeboard);
    tpc_t_per_cm = num(question, figures::grain_air_tpc);
    required_draught_aft_m = num(question, figures::grain_air_required_aft);
    required_draught_fwd_m = num(question, figures::grain_air_required_fwd);
    const Json& lcf_flag = given::value_of(question, figures::grain_air_lcf_amidships);
    // The flag may come as a boolean or as a number, where anything but zero means yes. Null means
    // no.
    lcf_amidships = lcf_flag.is_boolean()  ? lcf_flag.get<bool>()
                    : lcf_flag.is_number() ? lcf_flag.get<double>() != 0.0
                    : lcf_flag.is_string() ? !lcf_flag.get<std::string>().empty()
                                           : false;
}

// Finds the permitted air draught, the book and the length, in that order. A stated length comes
// before the book's own, and the book's is taken when none is stated. The present and final stages
// spread the trim over this length.
void AirdraftSolver::choose_book()
{
    if (span_above_water_m) {
        permitted_air_draught_m = *span_above_water_m - clearance_required_m;
    }
    ship = ship_for(question, std::nullopt, draught_m ? draught_m : draught_aft_m, water, &notes);
    lbp_m = num(question, figures::grain_air_lbp);
    if (ship && lbp_m) {
        // The ship is built again with the stated length so that her book and the question work
        // from the same LBP, and the notes of the rebuilt ship are added to the answer's.
        ship = Ship(ship->key(), lbp_m);
        for (const std::string& note : ship->notes()) {
            notes.push_back(note);
        }
    }
    if (!lbp_m && ship) {
        lbp_m = ship->lbp_m();
    }
    if (ship && !water_stated(question)) {
        notes.push_back("No water density stated (water_rd); salt water (RD 1.025) assumed for her book's figures.");
    }
}

// Tries the sources in order and keeps the first that serves: the stated height, summer draught
// plus summer freeboard, then the freeboard on the present draught. A summer draught of 9.0 m with
// a freeboard of 3.2 m puts the deck 12.2 m above the keel. With no source the height stays empty,
// which the fresh water form refuses.
void AirdraftSolver::deck_height()
{
    deck_above_keel_m = num(question, figures::grain_air_deck_height);
    if (!deck_above_keel_m && summer_draught_m && summer_freeboard_m) {
        deck_above_keel_m = *summer_draught_m + *summer_freeboard_m;
    }
    if (!deck_above_keel_m && freeboard_m) {
        if (draught_m) {
            deck_above_keel_m = *draught_m + *freeboard_m;
        } else if (draught_fwd_m && draught_aft_m) {
            // Half the sum of the end draughts is the draught amidships, and the freeboard is
            // added to that.
            deck_above_keel_m = (*draught_fwd_m + *draught_aft_m) / 2.0 + *freeboard_m;
        }
    }
}

// Called when a span is stated, after choose_book has formed the permitted air draught shown here.
void AirdraftSolver::stage_limit()
{
    Stage& s1 = working.stage(1, "limit", "The greatest air draught the span allows",
                              "permitted air draught = height of the span - required clearance");
    s1.line("Permitted air draught", general(*span_above_water_m) + " - " + general(clearance_required_m),
            fmt(permitted_air_draught_m, 3, "m"));
    if (!num(question, figures::grain_air_clearance)) {
        s1.note("No required clearance is stated (required_clearance_m): none is assumed.");
    }
    s1.note("Clearance is the height of the span above the water MINUS the air draught. Discharging cargo lifts "
            "the ship and makes the clearance WORSE, which is the trap in every one of these questions.");
    put(out,
        {"permitted_height_above_water_m", "permitted_air_draught_m", "max_air_draught_m",
         "max_permitted_air_draught_m"},
        permitted_air_draught_m);
}

// The air draught in fresh water of a mast stated by its height above the
// deck: her draught, and the deck's height above the keel (stated, or formed
// from a freeboard).
constexpr given::Need FRESH_WATER_NEEDS[] = {{{&figures::grain_draught}}, {{&figures::grain_air_deck_height}}};
// stage_fresh_water picks the needs by index, 0 for the draught and 1 for the deck height, so
// their order must be kept.
constexpr given::Route FRESH_WATER = {"the air draught in fresh water", FRESH_WATER_NEEDS};

// Finds how much deeper she floats in fresh water and takes that off the air draught. With W 20000
// t and TPC 25, FWA is 20000 / 100 = 200 mm, so a draught of 8.0 m becomes 8.2 m. A mast 30 m
// above a deck 12 m up then has an air draught of 42.0 - 8.2 = 33.8 m, and a span of 35 m leaves
// 1.2 m.
void AirdraftSolver::stage_fresh_water()
{
    if (!draught_m) {
        given::refuse_missing(FRESH_WATER_NEEDS[0], FRESH_WATER);
    }
    if (!deck_above_keel_m) {
        given::refuse_missing(FRESH_WATER_NEEDS[1], FRESH_WATER, {}, std::nullopt,
                              "the freeboard to form it from (freeboard_m, summer_freeboard_m)");
    }
    if (!ship) {
        refuse_if_unknown_ship(question, "her TPC at the draught");
        throw ValueError("P-AIRDRAFT (fresh water form) needs a book");
    }
    const Hydrostatics h = ship->at_draught(*draught_m, water);
    // TPC divides in the FWA, so a missing, zero or negative one is refused before it is used.
    if (!h.tpc_t_per_cm || *h.tpc_t_per_cm <= 0.0) {
        throw ValueError("P-AIRDRAFT (fresh water form) needs a TPC column in the book");
    }
    const double displacement_t = h.displacement_t;
    // With W in tonnes and TPC in tonnes per centimetre this formula gives millimetres, hence the
    // division by 1000 before it is added to a draught.
    const double fwa_mm = displacement_t / (4.0 * *h.tpc_t_per_cm);
    const double fwa_m = fwa_mm / 1000.0;
    const double draught_fresh = *draught_m + fwa_m;
    const double head = *deck_above_keel_m + *mast_above_deck_m;
    // The mast head is fixed above the keel, so the deeper fresh water draught makes the air
    // draught smaller and the clearance larger.
    const double air = head - draught_fresh;
    Stage& s2 = working.stage(2, "fwa", "The rise from salt into fresh water", "FWA (mm) = W / (4 x TPC)");
    s2.read(h, "displacement and TPC at the present draught");
    s2.line("FWA", fixed(displacement_t, 0) + " / (4 x " + fixed(*h.tpc_t_per_cm, 2) + ")",
            fixed(fwa_mm, 1) + " mm = " + fixed(fwa_m, 3) + " m");
    s2.line("Draught in fresh water", general(*draught_m) + " + " + fixed(fwa_m, 3), fmt(draught_fresh, 3, "m"));
    s2.line("Mast head above the keel", general(*deck_above_keel_m) + " + " + general(*mast_above_deck_m),
            fmt(head, 3, "m"));
    s2.line("Air draught", fixed(head, 2) + " - " + fixed(draught_fresh, 3), fmt(air, 3, "m"));
    // Stays empty without a span; the air draught is still worked and published.
    std::optional<double> clear;
    if (span_above_water_m) {
        clear = *span_above_water_m - air;
        s2.line("Clearance", general(*span_above_water_m) + " - " + fixed(air, 3), fmt(clear, 3, "m"));
    } else {
        s2.note("No span height is stated (bridge_height_above_water_m), so no permitted air draught or clearance "
                "can be formed.");
    }
    put(out, {"displacement_t"}, displacement_t);
    put(out, {"tpc_t_per_cm"}, h.tpc_t_per_cm);
    put(out, {"fwa_m"}, fwa_m);
    put(out, {"fwa_mm"}, fwa_mm);
    put(out, {"draught_fresh_m"}, draught_fresh);
    put(out, {"air_draught_m"}, air);
    put(out, {"clearance_m"}, clear);
    put(out, {"mast_head_above_keel_m"}, head);
}

// Runs after the fresh water form has had its turn, so a question with no masts must at least
// state a required after draught. Without a span the answer can only be her present air draughts,
// which need both draughts and a length.
void AirdraftSolver::check_question() const
{
    if (masts.empty() && !required_draught_aft_m) {
        throw ValueError("P-AIRDRAFT needs at least one mast (masts, fore_mast, aft_mast, or a mast_above_deck_m for "
                         "the fresh water form), or the pair of draughts the bridge demands (required_draught_aft_m "
                         "and required_draught_fwd_m)");
    }
    if (!span_above_water_m && !present_known()) {
        throw ValueError("P-AIRDRAFT needs the height of the span above the water (bridge_height_above_water_m), or "
                         "the draughts she lies at (draught_fwd_m and draught_aft_m)");
    }
}

void AirdraftSolver::read_way()
{
    // The bodily words are looked for first, so a method that names both ways is taken as bodily.
    const std::string method = given::joined_text(question, figures::grain_air_way);
    if (method.find("bodily") != std::string::npos || method.find("no change of trim") != std::string::npos ||
        method.find("rises bodily") != std::string::npos) {
        way = Way::Bodily;
    } else if (method.find("constant displacement") != std::string::npos) {
        way = Way::ConstantDisplacement;
    }
    // Decides which draughts get the plain names such as draught_at_..._m. With a way stated they
    // go to the present draughts in present_masts, otherwise to the required ones in stage_masts.
    // It must therefore be set before either stage runs.
    generic_present = way != Way::None;
}

// Gives each mast the draught that puts its head exactly at the permitted air draught. The
// constant displacement and waterline stages read required_m from here, so this has to run before
// them.
void AirdraftSolver::stage_masts()
{
    Stage& s2 = working.stage(2, "masts", "The draught each mast needs",
                              "draught needed = height of the mast above the keel - permitted air draught");
    for (Mast& mast : masts) {
        mast.required_m = mast.height_above_keel_m - *permitted_air_draught_m;
        // A mast shorter than the permitted air draught gives a negative figure, such as 38.0 -
        // 39.0 = -1.0 m, so the draught goes through this check before it is shown or published.
        given::refuse_draught_at_keel(*mast.required_m, mast.name + "'s height above the keel of " +
                                                           sentence_figure(mast.height_above_keel_m, 3) + " m");
        s2.line(mast.name + " at " + general(mast.foap_m) + " m foap",
                fixed(mast.height_above_keel_m, 3) + " - " + fixed(*permitted_air_draught_m, 3),
                fmt(mast.required_m, 3, "m"));
        if (mast.formed) {
            s2.note(mast.name + ": " + mast.how + ".");
        }
        for (const std::string& a : mast.aliases()) {
            put_new(out, "draught_required_at_" + a + "_m", *mast.required_m);
            put_new(out, "required_draught_at_" + a + "_m", *mast.required_m);
            if (!generic_present) {
                put_new(out, "draught_at_" + a + "_m", *mast.required_m);
                put_new(out, "draught_under_" + a + "_m", *mast.required_m);
            }
        }
    }
}

void AirdraftSolver::lcf_and_tmd(Condition& c, const char* purpose, Stage& stage) const
{
    c.trim_m = c.draught_aft_m - c.draught_fwd_m;
    c.amd_m = (c.draught_fwd_m + c.draught_aft_m) / 2.0;
    // The plain mean stands as the true mean unless an LCF is found below.
    c.tmd_m = c.amd_m;
    // An LCF said to be amidships comes before the book's. The true mean then comes out equal to
    // the plain mean.
    if (lcf_amidships) {
        c.lcf_foap_m = *lbp_m / 2.0;
    } else if (ship) {
        // The book is entered at the plain mean because the true mean cannot be formed until the
        // LCF is known. It is a single pass: the LCF is not read again at the true mean.
        const Hydrostatics h = ship->at_draught(c.amd_m, water);
        stage.read(h, purpose);
        stage.note("The LCF is not said to be amidships (lcf_amidships), so it is read from " + ship->title() +
                   "'s book.");
        c.lcf_foap_m = h.lcf_foap_m;
    }
    if (c.lcf_foap_m) {
        c.tmd_m = c.draught_aft_m - *c.lcf_foap_m * c.trim_m / *lbp_m;
    }
}

// The order matters here: lcf_and_tmd gives the trim that present_masts spreads along the length,
// and present_masts sets the clearances that governing_mast compares.
void AirdraftSolver::stage_present()
{
    Condition c;
    c.draught_aft_m = *draught_aft_m;
    c.draught_fwd_m = *draught_fwd_m;
    Stage& s3 = working.stage(3, "present", "The condition she lies in",
                              "draught under a mast at X foap = d_aft - X x trim / LBP");
    lcf_and_tmd(c, "LCF at the mean draught", s3);
    s3.line("Trim", general(c.draught_aft_m) + " - " + general(c.draught_fwd_m), trim_words(c.trim_m));
    s3.line("Arithmetic mean draught", "", fmt(c.amd_m, 3, "m"));
    if (c.lcf_foap_m) {
        s3.line("LCF at that mean draught", "", fmt(c.lcf_foap_m, 2, "m foap"));
        s3.line("True mean draught",
                general(c.draught_aft_m) + " - " + fixed(*c.lcf_foap_m, 2) + " x " + fixed(c.trim_m, 3) + " / " +
                    general(*lbp_m),
                fmt(c.tmd_m, 3, "m"));
    }
    present_masts(s3, c);
    // With a TPC stated the change of displacement comes from the change of draught, so no present
    // displacement is read.
    if (ship && !tpc_t_per_cm) {
        present_displacement(s3, c);
    }
    if (span_above_water_m) {
        governing_mast(s3);
    } else {
        s3.note("No span height is stated (bridge_height_above_water_m), so no permitted air draught or clearance "
                "can be formed.");
    }
    // trim_m holds the present trim until stage_final, if it runs, puts the final one in its
    // place.
    put(out, {"trim_initial_m", "trim_m"}, c.trim_m);
    put(out, {"tmd_initial_m", "tmd_m"}, c.tmd_m);
    put(out, {"amd_initial_m"}, c.amd_m);
    put(out, {"lcf_m", "lcf_initial_foap_m"}, c.lcf_foap_m);
    present = c;
}

// Reads the draught under each mast off the straight waterline. With A 9.0, trim 1.0 and LBP 160,
// a mast at 20 m foap has 9.0 - 20 / 160 = 8.875 m under it. If it stands 46 m above the keel its
// air draught is 37.125 m, and a 40 m span leaves 2.875 m.
void AirdraftSolver::present_masts(Stage& s, const Condition& c)
{
    for (Mast& mast : masts) {
        const double draught = c.draught_aft_m - mast.foap_m * c.trim_m / *lbp_m;
        mast.present_draught_m = draught;
        mast.present_air_m = mast.height_above_keel_m - draught;
        s.line("  draught under the " + mast.name, "", fmt(draught, 3, "m"));
        s.line("  air draught at the " + mast.name, "", fmt(mast.present_air_m, 3, "m"));
        // The clearance is set under a span alone; governing_mast reads it without a test and so
        // is called under the same condition.
        if (span_above_water_m) {
            mast.present_clearance_m = *span_above_water_m - *mast.present_air_m;
            s.line("  clearance at the " + mast.name, "", fmt(mast.present_clearance_m, 3, "m"));
        }
        for (const std::string& a : mast.aliases()) {
            put_new(out, "draught_present_at_" + a + "_m", draught);
            if (generic_present) {
                put_new(out, "draught_under_" + a + "_m", draught);
                put_new(out, "draught_at_" + a + "_m", draught);
            }
            // Each of these names is the mast's own, not an alias of another
            // result: a later mast sharing one (a main mast is also read as
            // the fore mast) replaces it.
            for (const std::string& name :
                 {"air_draught_" + a + "_m", "air_draught_" + a + "_mast_m", "air_draught_" + a + "_present_m"}) {
                put(out, name, mast.present_air_m);
            }
            put(out, {"clearance_" + a + "_present_m"}, mast.present_clearance_m);
        }
    }
}

// Enters the book at the true mean draught, which allows for the trim about the LCF. The figure is
// kept for displacement_change, which sets the final displacement against it.
void AirdraftSolver::present_displacement(Stage& s, const Condition& c)
{
    const Hydrostatics h = ship->at_draught(c.tmd_m, water);
    s.read(h, "displacement in the present condition");
    displacement_present_t = h.displacement_t;
    s.line("Displacement", "", fmt(displacement_present_t, 1, "t"));
    put(out, {"displacement_initial_t", "displacement_t"}, displacement_present_t);
    put(out, {"volume_initial_m3"}, h.volume_m3);
}

// Picks the mast with the least clearance as she lies now, not as she will lie. The comparison is
// strict, so of two equal masts the first in the list governs.
void AirdraftSolver::governing_mast(Stage& s)
{
    for (const Mast& mast : masts) {
        if (!governing || *mast.present_clearance_m < *governing->present_clearance_m) {
            // The loop variable must stay a reference: the address is kept after the loop, and
            // that of a copy would dangle.
            governing = &mast;
        }
    }
    if (governing) {
        s.note("The " + governing->name + " governs: it has the least clearance, " +
               fixed(*governing->present_clearance_m, 3) + " m against the " + general(clearance_required_m) +
               " m required.");
        put(out, {"governing_mast"}, Json(governing->name));
    }
}

void AirdraftSolver::set_required_trim(double trim_m)
{
    // Called by the constant displacement stage with the trim it solves for, otherwise by
    // stage_final with the trim of the final draughts.
    put(out, {"required_trim_m", "trim_required_m"}, trim_m);
    put(out, {"required_trim_direction"}, Json(trim_m >= 0.0 ? "by the stern" : "by the head"));
    required_trim_set = true;
}

// Rising or sinking bodily, or trimming at constant displacement, starts
// from the draughts she lies at.
constexpr given::Need PRESENT_NEEDS[] = {{{&figures::grain_air_draught_fwd}}, {{&figures::grain_air_draught_aft}}};
// The length is asked for on its own, once both present draughts are known to be stated.
constexpr given::Need LBP_NEEDS[] = {{{&figures::grain_air_lbp}}};
constexpr given::Route BODILY = {"the bodily rise or sinkage", PRESENT_NEEDS};
constexpr given::Route CONSTANT_DISPLACEMENT = {"the trim at constant displacement", PRESENT_NEEDS};

// Chooses how the final condition is found. A stated pair of required draughts comes first, then
// the way the question names, then the waterline through two masts. If none of them applies,
// final_condition stays empty and there is no final stage.
void AirdraftSolver::stage_required()
{
    // A named way starts from the present condition. That can be missing for want of a draught or
    // for want of a length, and the refusal says which.
    if (!(required_draught_aft_m && required_draught_fwd_m) && way != Way::None && !present) {
        const given::Route& route = way == Way::Bodily ? BODILY : CONSTANT_DISPLACEMENT;
        if (!draught_fwd_m || !draught_aft_m) {
            // The forward draught is asked for first; index 1, the after draught, is used when the
            // forward one is there.
            given::refuse_missing(PRESENT_NEEDS[draught_fwd_m ? 1 : 0], route);
        }
        // The draughts are stated; the length to spread her trim over is not.
        refuse_if_unknown_ship(question, "her length between perpendiculars");
        given::refuse_missing(LBP_NEEDS[0], route);
    }
    // The test inside the message repeats the condition of the waterline branch below, so the two
    // must be changed together or the note will announce work that is not done.
    if (!(required_draught_aft_m && required_draught_fwd_m) && way == Way::None) {
        notes.push_back(std::string("No way to reach the clearance is stated (method): ") +
                        (masts.size() >= 2 && lbp_m ? "the waterline through both masts' required draughts is found."
                                                    : "none is worked."));
    }
    if (required_draught_aft_m && required_draught_fwd_m) {
        // The draughts alone are filled in; stage_final derives the trim, means and LCF from them.
        Condition c;
        c.draught_aft_m = *required_draught_aft_m;
        c.draught_fwd_m = *required_draught_fwd_m;
        final_condition = c;
    } else if (way == Way::Bodily && present) {
        stage_bodily();
    } else if (way == Way::ConstantDisplacement && present && lbp_m) {
        stage_constant_displacement();
    } else if (masts.size() >= 2 && lbp_m) {
        stage_waterline();
    }
}

// Moves both draughts by the same amount until the tallest mast as she lies stands at the
// permitted air draught. With 39.0 m permitted and 37.5 m present she may rise 1.5 m, so A 9.0 and
// F 8.0 become 7.5 and 6.5. With 40.2 m present the rise is -1.2 m and she sinks, to 10.2 and 9.2.
void AirdraftSolver::stage_bodily()
{
    // check_question lets a question without masts through when a required after draught is
    // stated, so the list has to be tested before front() is used.
    if (masts.empty()) {
        throw ValueError("P-AIRDRAFT: the bodily way needs a mast");
    }
    // The tallest mast as she lies leaves the least room to rise.
    const Mast* limiting = &masts.front();
    for (const Mast& mast : masts) {
        if (*mast.present_air_m > *limiting->present_air_m) {
            limiting = &mast;
        }
    }
    const double rise = *permitted_air_draught_m - *limiting->present_air_m;
    Condition c;
    c.draught_aft_m = present->draught_aft_m - rise;
    c.draught_fwd_m = present->draught_fwd_m - rise;
    // The true mean and the LCF are carried over here because stage_final does not work them again
    // on this way.
    c.tmd_m = present->tmd_m - rise;
    c.lcf_foap_m = present->lcf_foap_m;
    final_condition = c;
    const bool sinks = rise < 0.0;
    Stage& s4 = working.stage(4, "bodily",
                              sinks ? "Sinking bodily until the clearance is restored"
                                    : "Rising bodily until the clearance is used up",
                              sinks ? "ballast goes in at the LCF, so the trim does not change"
                                    : "the cargo comes out at the LCF, so the trim does not change");
    if (sinks) {
        s4.line("Bodily sinkage needed",
                fixed(*limiting->present_air_m, 3) + " - " + fixed(*permitted_air_draught_m, 3), fmt(-rise, 3, "m"));
        s4.note("The " + limiting->name + " already stands " + fixed(-rise, 3) +
                " m above the permitted air draught: she must sink bodily by that much, not rise.");
    } else {
        s4.line("Permitted bodily rise",
                fixed(*permitted_air_draught_m, 3) + " - " + fixed(*limiting->present_air_m, 3), fmt(rise, 3, "m"));
    }
    s4.note(std::string("With the trim unchanged the true mean draught ") +
            (sinks ? "rises by the sinkage itself" : "falls by the rise itself") +
            "; re-entering the LCF at the new mean draught would move it by a millimetre and is not what the printed "
            "answer does.");
    // The rise is published with its sign, so a needed sinkage appears as a negative figure.
    put(out, {"permitted_bodily_rise_m"}, rise);
}

// Trims her about the LCF, where the draught stays at the true mean, until the governing mast has
// the draught it needs. With TMD 8.5, LBP 160, LCF 80, and a mast at 20 m foap needing 9.0, the
// trim is 0.5 x 160 / 60 = 1.333 m. That gives A 9.167 and F 7.833, and 9.0 m under the mast.
void AirdraftSolver::stage_constant_displacement()
{
    // No governing mast means there were no masts to compare. Where there is one, a span was
    // stated and stage_masts has set its required draught.
    if (!governing) {
        throw ValueError("P-AIRDRAFT: the constant displacement way needs a mast");
    }
    // Without an LCF she is taken to trim about amidships, in keeping with the plain mean that
    // tmd_m then holds.
    const double lcf = present->lcf_foap_m.value_or(*lbp_m / 2.0);
    // The distance from the LCF to the mast divides in the next step. At the LCF itself it is
    // zero, and no trim would alter the draught there.
    if (std::fabs(lcf - governing->foap_m) <= SAME_POSITION_M) {
        throw ValueError("P-AIRDRAFT: the governing mast stands at the LCF, so trim cannot change its draught");
    }
    const double req = *governing->required_m;
    const double trim = (req - present->tmd_m) * *lbp_m / (lcf - governing->foap_m);
    Condition c;
    c.draught_aft_m = present->tmd_m + lcf * trim / *lbp_m;
    c.draught_fwd_m = c.draught_aft_m - trim;
    final_condition = c;
    Stage& s4 = working.stage(4, "trim", "The trim she must take at constant displacement",
                              "draught at X foap = TMD + (LCF - X) x trim / LBP");
    s4.line("Trim so the " + governing->name + " sinks to " + fixed(req, 3) + " m",
            "(" + fixed(req, 3) + " - " + fixed(present->tmd_m, 3) + ") x " + general(*lbp_m) + " / (" + fixed(lcf, 2) +
                " - " + general(governing->foap_m) + ")",
            trim_words(trim));
    s4.note("The trim, not the displacement, is the free variable, so the answer is the least stern trim that "
            "sinks the governing mast far enough. The equal-clearance trim is a different and larger figure and "
            "is not what a minimum clearance asks for.");
    // Published here with the trim just solved, so that stage_final leaves the required trim as it
    // is.
    set_required_trim(trim);
}

// Draws the line through the first and last masts in the list and extends it to both
// perpendiculars. Both required draughts come from stage_masts.
void AirdraftSolver::stage_waterline()
{
    const Mast& a = masts.front();
    const Mast& b = masts.back();
    // The distance between the two masts divides in the slope, so masts at one position are
    // refused first.
    if (std::fabs(b.foap_m - a.foap_m) <= SAME_POSITION_M) {
        throw ValueError("P-AIRDRAFT: two masts at one position fix no waterline");
    }
    const double slope = (*b.required_m - *a.required_m) / (b.foap_m - a.foap_m);
    Condition c;
    // Foap is measured from the after perpendicular, so going aft from the first mast takes off
    // its foap times the slope. With masts at 20 and 150 m foap needing 9.0 and 8.0 m, that is 9.0
    // + 20 / 130 = 9.154 aft, and forward 9.0 - 140 / 130 = 7.923.
    c.draught_aft_m = *a.required_m - a.foap_m * slope;
    c.draught_fwd_m = *a.required_m + (*lbp_m - a.foap_m) * slope;
    final_condition = c;
    Stage& s4 = working.stage(4, "waterline", "The waterline both masts demand",
                              "a straight line through the two required draughts, extended to the perpendiculars");
    s4.line("Slope",
            "(" + fixed(*b.required_m, 3) + " - " + fixed(*a.required_m, 3) + ") / (" + general(b.foap_m) + " - " +
                general(a.foap_m) + ")",
            fixed(slope, 6) + " m per m");
    s4.line("Draught at the after perpendicular", "", fmt(c.draught_aft_m, 3, "m"));
    s4.line("Draught at the forward perpendicular", "", fmt(c.draught_fwd_m, 3, "m"));
    s4.note("Both masts sit on their limit at once, which is what a MINIMUM clearance forces and what makes the "
            "pair of draughts unique; holding the present trim and sinking bodily is a different and wrong "
            "answer.");
}

// Completes the chosen condition in place, then checks every mast against it and finds the change
// of displacement. The trim must be worked before final_masts, and the true mean before
// displacement_change.
void AirdraftSolver::stage_final()
{
    Condition& c = *final_condition;
    Stage& s5 = working.stage(5, "final", "The condition she must reach");
    // A bodily move keeps the LCF and the true mean that stage_bodily set. The other ways, and a
    // stated pair of draughts even when the method says bodily, have both worked afresh from the
    // final draughts.
    if (way == Way::Bodily && !(required_draught_aft_m && required_draught_fwd_m)) {
        c.trim_m = c.draught_aft_m - c.draught_fwd_m;
        c.amd_m = (c.draught_fwd_m + c.draught_aft_m) / 2.0;
    } else {
        lcf_and_tmd(c, "LCF at the final mean draught", s5);
    }
    s5.line("Draughts", "F " + fixed(c.draught_fwd_m, 3) + "  A " + fixed(c.draught_aft_m, 3), "");
    s5.line("True mean draught", "", fmt(c.tmd_m, 3, "m"));
    final_masts(s5, c);
    put(out, {"draught_aft_m", "draught_aft_final_m", "draught_aft_required_m"}, c.draught_aft_m);
    put(out, {"draught_fwd_m", "draught_fwd_final_m", "draught_fwd_required_m"}, c.draught_fwd_m);
    put(out, {"amd_final_m"}, c.amd_m);
    put(out, {"tmd_final_m", "tmd_required_m"}, c.tmd_m);
    put(out, {"trim_final_m"}, c.trim_m);
    // trim_m is the trim she must reach once there is one, replacing the
    // present trim it was set to.
    put(out, "trim_m", c.trim_m);
    put(out, {"lcf_final_foap_m"}, c.lcf_foap_m);
    if (!required_trim_set) {
        set_required_trim(c.trim_m);
    }
    displacement_change(s5, c);
}

// Works the clearances back from the final draughts, which shows whether the limit is met. A mast
// 48 m above the keel at 20 m foap, on the line A 9.154 F 7.923 with LBP 160, has 9.0 m under it,
// an air draught of 39.0 m and, below a 40 m span, 1.0 m clear.
void AirdraftSolver::final_masts(Stage& s, const Condition& c)
{
    for (const Mast& mast : masts) {
        const double draught = c.draught_aft_m - mast.foap_m * c.trim_m / *lbp_m;
        const double air = mast.height_above_keel_m - draught;
        const double clear = *span_above_water_m - air;
        s.line("  clearance at the " + mast.name, "", fmt(clear, 3, "m"));
        for (const std::string& a : mast.aliases()) {
            put(out, {"clearance_" + a + "_final_m"}, clear);
            put(out, {"air_draught_" + a + "_final_m"}, air);
        }
    }
}

// Finds the change from the book's two displacements when no TPC is stated, otherwise from the
// change of true mean draught times the TPC. With neither a book nor a TPC, or with no present
// condition to compare, no change is published.
void AirdraftSolver::displacement_change(Stage& s, const Condition& c)
{
    std::optional<double> change;
    if (ship && !tpc_t_per_cm) {
        const Hydrostatics h = ship->at_draught(c.tmd_m, water);
        s.read(h, "displacement in the required condition");
        put(out, {"displacement_final_t", "displacement_required_t"}, h.displacement_t);
        put(out, {"volume_required_m3", "volume_final_m3"}, h.volume_m3);
        // The final displacement is published even when the present one is unknown; the difference
        // needs both.
        if (displacement_present_t) {
            change = h.displacement_t - *displacement_present_t;
            // The larger less the smaller: the words say which way it goes.
            const double larger = std::max(h.displacement_t, *displacement_present_t);
            const double smaller = std::min(h.displacement_t, *displacement_present_t);
            const Shown difference =
                shown_for([&](const Shown& p) { return p(larger, 1) - p(smaller, 1); }, std::fabs(*change), 1);
            s.line("Change of displacement", difference.text(larger, 1) + " - " + difference.text(smaller, 1),
                   change_words(*change));
        }
        s.note("No TPC is stated (tpc_t_per_cm): the change of displacement is read from " + ship->title() +
               "'s book.");
    } else if (tpc_t_per_cm && present) {
        // TPC is per centimetre, so the draughts' difference in metres is multiplied by 100. From
        // 8.5 to 8.7 m at a TPC of 25 is 20 cm x 25 = 500 t to load.
        const double cm = (c.tmd_m - present->tmd_m) * 100.0;
        change = cm * *tpc_t_per_cm;
        s.line("Change of displacement", fixed(cm, factor_decimals(*tpc_t_per_cm, 1, 1)) + " cm x " + general(*tpc_t_per_cm),
               change_words(*change));
    }
    // Uses the same rounding test as change_words, so the result agrees with the words. A change
    // of -0.04 t becomes 0.0 and is published as zero ballast, not as cargo to discharge.
    if (change && fixed(std::fabs(*change), 1) == "0.0") {
        change = 0.0;
    }
    if (change) {
        if (*change >= 0.0) {
            put(out, {"ballast_t", "ballast_to_load_t"}, *change);
        } else {
            // The name carries the direction, so the amount goes out as a positive figure.
            put(out, {"cargo_to_discharge_t", "ballast_to_discharge_t"}, -*change);
        }
    }
}

// Runs the stages in the order their results depend on one another. The fresh water form ends
// early, and so does a question without a span once the present condition is worked.
Json AirdraftSolver::run()
{
    read_question();
    choose_book();
    deck_height();
    if (span_above_water_m) {
        stage_limit();
    }
    put(out, {"deck_above_keel_m"}, deck_above_keel_m);

    // Read after deck_height, because the deck's height and the summer draught are handed over for
    // forming the masts' heights.
    masts = mast_records(question, {deck_above_keel_m, summer_draught_m});
    mast_above_deck_m = num(question, figures::grain_air_mast_above_deck);
    // A height above the deck leads to the fresh water form when the question gives no masts;
    // otherwise the masts are worked.
    if (masts.empty() && mast_above_deck_m) {
        stage_fresh_water();
        return finish();
    }
    check_question();
    read_way();
    if (span_above_water_m && !masts.empty()) {
        stage_masts();
    }
    if (present_known()) {
        // When both draughts are stated but the length is missing, this note is not given, since
        // it would wrongly say that the draughts are.
        stage_present();
    } else if (!draught_fwd_m || !draught_aft_m) {
        notes.push_back("The draughts she lies at are not stated (draught_fwd_m and draught_aft_m): her present air "
                        "draught and clearance are not found.");
    }
    if (masts.size() == 1) {
        // The one mast worked; the others a question may name are not.
        std::string others;
        // Names the fore and aft mast fields that the question leaves null, so the reader can see
        // which masts were not given.
        for (const given::FigureDef* row : {&figures::grain_air_fore_mast, &figures::grain_air_aft_mast}) {
            if (given::value_of(question, *row).is_null()) {
                others += (others.empty() ? "" : ", ") + std::string(row->main_name());
            }
        }
        notes.push_back("One mast is stated, the " + masts.front().name + ", and only it is worked" +
                        (others.empty() ? std::string(".") : " (not stated: " + others + ")."));
    }
    // The required condition is measured against the permitted air draught, which does not exist
    // without a span.
    if (!span_above_water_m) {
        return finish();
    }
    stage_required();
    // The final stage spreads the trim over the length, so without one the required draughts are
    // not carried through to clearances.
    if (final_condition && lbp_m) {
        stage_final();
    }
    return finish();
}

}  // namespace

Json solve_airdraft(const Json& given, const Settings& /*settings*/) { return AirdraftSolver(given).run(); }

}  // namespace stability::problems::special
