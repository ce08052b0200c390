// The frame of the list solver and its first stages: read, initial and
// initial_list, with the book decision and KM at a displacement.

#include "stability/problems/list_fsm/list_solver.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/problems/list_fsm/list_question_parts.h"
#include "stability/numfmt.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"
#include "stability/results.h"
#include "stability/tables/store.h"

#include <cmath>

namespace stability::problems::list_fsm {
namespace {

/// Agreement between a stated KM and the book's, inclusive.
constexpr double KM_AGREEMENT_M = 0.05;
/// Margin for inclusive tolerances on figures carried in binary.
constexpr double MARGIN = 1e-9;

const char* SALT_NOTE = "No water density stated; salt water (RD 1.025) assumed.";


// Callers test for a zero lever first, since a weight on the centreline has no side to name.
std::string lever_words(double lever)
{
    return fx(std::fabs(lever), 2) + " m to " + side_word(lever);
}

}  // namespace

// Reading and checking both happen here, so a question that is refused throws before any stage is
// opened. The store is kept as a bare pointer and handed to Ship later, so it has to outlive the
// solver.
ListSolver::ListSolver(const Json& given, const TableStore* store_) : question(read_question(given)), store(store_)
{
    require_condition(given, question);
}

// The order is fixed, as each stage reads members that earlier ones set: the initial list needs W
// and GM from stage_initial, and stage_fsm needs deep_fsm and fsm_initial_tm. Call it once for
// each solver, because base_items, fs_sources and the stage numbers accumulate and a second run
// would count every row twice.
Json ListSolver::run()
{
    stage_read();
    stage_initial();
    stage_initial_list();
    stage_fsm();
    stage_phases();
    stage_list();
    extra_inverse();
    extra_grabs();
    extra_upright();
    extra_heeled_draught();
    extra_compliance();
    extra_compare_tanks();
    return results();
}

Stage& ListSolver::open(const std::string& key, const std::string& title, const std::string& formula, bool extra)
{
    // The counter is raised before use, so the first stage is number 1, and skipped stages take a
    // number too.
    return working.stage(++stages_opened, key, title, formula, extra);
}

// Opens the book on first need and keeps it, so a question that never calls this is not refused
// for lacking one. The book's notes go once, to the stage that first asked. After a throw ship_
// stays empty and the next call tries again. deck_edge reads an empty ship_ as no book.
Ship& ListSolver::ship(Stage& stage)
{
    if (!ship_) {
        if (question.named.kind == NamedShip::Kind::unknown) {
            refuse_unknown_ship(question.named, "her KM and hydrostatics at the displacement", store);
        }
        if (question.box) {
            throw ValueError("A box-shaped vessel has no book, and this question needs one: her draughts forward "
                             "and aft, a tank or her lightship are read from a ship's book.");
        }
        ship_ = std::make_unique<Ship>(question.ship_key, question.lbp_m, store);
        for (const std::string& note : ship_->notes()) {
            stage.note(note);
        }
    }
    return *ship_;
}

// Settles once whether the book describes this ship; later calls return at once, so the first
// displacement or draught passed in decides for the whole solve. While book_applies is empty the
// matter is open, which is not the same as false.
void ListSolver::decide_book(Stage& stage, double W, std::optional<double> tmd)
{
    if (book_applies) {
        return;
    }
    if (question.box) {
        book_applies = false;
        return;
    }
    // With no KM in the question there is nothing to compare, and the book is the only source of
    // one.
    if (!question.km_m) {
        book_applies = true;
        return;
    }
    if (question.named.kind == NamedShip::Kind::unknown) {
        // A ship named that is no book: her stated KM is all there is (the
        // read stage says so).
        book_applies = false;
        return;
    }
    const std::string stated = fx(*question.km_m, 3);
    std::optional<Hydrostatics> h;
    std::string table_name;
    try {
        Ship& s = ship(stage);
        table_name = s.hydrostatics().name();
        // The draught is used when the caller has it, so that the comparison is made at the very
        // reading the initial condition came from. Otherwise the table is entered on displacement.
        h = tmd ? s.at_draught(*tmd, question.water) : s.at_displacement(W, question.water);
    } catch (const std::exception& error) {
        // Her condition outside the book, or no such book: the stated KM is
        // held. A damaged book fails the solve in its table's words.
        if (is_damaged_book_error(error)) {
            throw;
        }
        book_applies = false;
        stage.note("KM " + stated + " m taken from the question and held throughout; the book cannot be read for "
                   "this ship (" + std::string(error.what()) + ").");
        return;
    }
    // The limit is inclusive. A stated 8.20 m against 8.25 m in the book should agree, yet the
    // difference in binary can come out a hair above 0.05, which the margin absorbs. A book that
    // gives no KM here counts as disagreeing.
    if (h->km_m && std::fabs(*h->km_m - *question.km_m) <= KM_AGREEMENT_M + MARGIN) {
        book_applies = true;
        stage.note("KM " + stated + " m taken from the question for the initial condition; " + table_name + " gives " +
                   fx(*h->km_m, 3) +
                   " m at the same displacement, so the book describes this ship and is read again at the final "
                   "displacement.");
        return;
    }
    book_applies = false;
    stage.note("KM " + stated + " m taken from the question; " + table_name + " gives " + ox(h->km_m, 3) +
               " m at the same displacement, so the book does not describe this ship and the question's KM is held "
               "for every condition.");
}

// Gives KM at any displacement from one of three sources: the box formula, the KM held from the
// question, or the book's table. The source text returned with it explains the figure in the stage
// that prints it.
KmAt ListSolver::km_at(double W, const std::string& purpose, Stage& stage)
{
    if (question.box && !question.km_m) {
        return box_km_at(W);
    }
    // True only while the book is undecided. The first call settles it at this W, and the test
    // below then sees the answer.
    if (!book_ruled_out() && !book_applies) {
        decide_book(stage, W);
    }
    if (book_ruled_out()) {
        // The KM is present here. The book is ruled out only for a box or where the question
        // states a KM, and a box without one has already returned above. No table is entered, so
        // no draught goes back.
        return {question.km_m, "KM held from the question", std::nullopt};
    }
    Ship& s = ship(stage);
    // The water matters as well as W, since the same displacement floats deeper in fresh water
    // than in salt and KM is read at that draught.
    const Hydrostatics h = s.at_displacement(W, question.water);
    stage.read(h, purpose);
    const KmRead read = km_read(h);
    return {read.km,
            s.hydrostatics().name() + " entered at " + fx(W, 1) + " t (draught " + ox(h.tmd_m, 3) + " m); " + read.how,
            h.tmd_m};
}

// KM is worked afresh for each displacement, because d changes with it. W must be above 0, as d is
// a divisor.
KmAt ListSolver::box_km_at(double W) const
{
    const Question::BoxHull& b = *question.box;
    // For a box 100 m x 20 m in salt water, W = 12300 t gives d = 12300 / 2050 = 6 m and KM = 3 +
    // 400 / 72 = 8.556 m.
    const double d = W / (b.length_m * b.breadth_m * question.water.rd());
    const double km = d / 2.0 + b.breadth_m * b.breadth_m / (12.0 * d);
    return {km,
            "box: d = W / (L B rho) = " + fx(W, 1) + " / (" + gx(b.length_m) + " x " + gx(b.breadth_m) + " x " +
                fx(question.water.rd(), 3) + ") = " + fx(d, 4) + " m; KM = d/2 + B^2 / (12 d)",
            d};
}

// ---------------------------------------------------------------------------
// Stage "read"

void ListSolver::stage_read()
{
    // Echoes the question before anything is worked. Apart from water_rd it publishes no results,
    // and the figures appear as stated, before later stages correct or limit them.
    Stage& s = open(
        "read", "Read the question",
        "Transverse moments about the centreline, starboard positive; FSM = i x RD of the liquid in the tank");
    for (const std::string& note : question.notes) {
        s.note(note);
    }
    s.line("Water", "", question.water.label());
    // Draughts forward and aft come before an even keel draught, the same order of choice as in
    // stage_initial, so the line shows the draught that is used.
    if (question.draught_fwd_m && question.draught_aft_m) {
        s.line("Draughts", "",
               "F " + fx(*question.draught_fwd_m, 3) + " m   A " + fx(*question.draught_aft_m, 3) + " m");
    } else if (question.draught_even_m) {
        s.line("Draught", "", fx(*question.draught_even_m, 3) + " m even keel");
    }
    if (question.displacement_t) {
        s.line("Displacement", "", fx(*question.displacement_t, 1) + " t (given)");
    }
    if (question.displacement_after_loss_t) {
        s.line("Displacement after the loss", "", fx(*question.displacement_after_loss_t, 1) + " t (given)");
    }
    if (question.kg_m) {
        s.line("KG", "",
               fx(*question.kg_m, 3) + " m (" + (question.kg_is_fluid ? "fluid, as she lies" : "solid") + ")");
    }
    if (question.gm_m) {
        s.line("GM", "", fx(*question.gm_m, 3) + " m (given; the GM as she lies, fluid where any tank is slack)");
    }
    if (question.gm_solid_given_m) {
        s.line("GM solid", "", fx(*question.gm_solid_given_m, 3) + " m (given)");
    }
    if (question.km_m) {
        s.line(question.km_from_kb_bm ? "KM = KB + BM" : "KM", "",
               fx(*question.km_m, 3) + (question.km_from_kb_bm ? " m (KB and BM given)" : " m (given)"));
    }
    if (question.list_initial_deg) {
        if (*question.list_initial_deg != 0.0) {
            // A list without a side is shown to starboard, the same default that
            // stage_initial_list gives its moment.
            s.line("Initial list", "",
                   fx(*question.list_initial_deg, 2) + " degrees to " +
                       side_word(question.list_initial_side.value_or(STBD)));
        } else {
            s.line("Initial list", "", "upright");
        }
    }
    if (question.listing_moment_given_tm) {
        s.line("Listing moment", "", fx(*question.listing_moment_given_tm, 1) + " t m (given)");
    }
    if (question.gg_h_given_m) {
        s.line("GG_H", "", fx(*question.gg_h_given_m, 4) + " m (given)");
    }
    if (question.tank) {
        const TankGeometry& t = *question.tank;
        std::string text = gx(t.length_m) + " x " + gx(t.breadth_m) + " m";
        if (t.depth_m && *t.depth_m != 0.0) {
            text += " x " + gx(*t.depth_m) + " m deep";
        }
        if (t.compartment_count > 1) {
            text += ", " + std::to_string(t.compartment_count) + " equal compartments (" + t.plane + " division)";
        }
        text += ", liquid RD " + fx(question.tank_rd, 3);
        s.line("Tank", "", text);
    }
    if (question.flooded) {
        const FloodedDeck& f = *question.flooded;
        s.line("Water on deck", "",
               ox(f.length_m, 1) + " x " + ox(f.breadth_m, 2) + " m to a depth of " + ox(f.depth_m, 2) + " m, deck " +
                   ox(f.height_m, 2) + " m above the keel, RD " + fx(f.rd, 3));
    }
    if (question.deep_tank) {
        const Json& d = *question.deep_tank;
        // A missing figure prints as a dash, so an incomplete deep tank can still be echoed here;
        // whether it is complete enough to work is decided in later stages.
        const auto g = [](std::optional<double> x) { return x ? gx(*x) : std::string("-"); };
        s.line("Deep tank", "",
               g(given::num(d, figures::space_length)) + " x " + g(given::num(d, figures::space_breadth)) +
                   " m, " + g(reading::item_weight(d, figures::list_item_weight, figures::list_item_signed_weight)) +
                   " t of RD " + g(given::num(d, figures::tank_liquid_rd)) + " at Kg " +
                   g(given::num(d, figures::list_item_kg)) + " m, discharged in full");
    }
    read_row_lines(s);
    read_requirement_lines(s);
    s.result("water_rd", question.water.rd());
    results::put(out, "water_rd", question.water.rd());
}

// Lists the weights in the order they are worked, with the later operation's rows after the first,
// then the derrick's lifts, the transfer, the shift and the stated free surfaces.
void ListSolver::read_row_lines(Stage& s)
{
    for (const std::vector<Item>* rows : {&question.items, &question.then_items}) {
        for (const Item& item : *rows) {
            std::string text = sx(item.w_t, 1) + " t";
            if (item.kg_m) {
                text += " at Kg " + fx(*item.kg_m, 2) + " m";
            }
            // A lever of 0 is told apart because it has no side. A side the question left open is
            // marked as assumed, so the reader can see which figures rest on that.
            text += item.tcg_m != 0.0 ? ", " + lever_words(item.tcg_m) + (item.side_assumed ? " (side assumed)" : "")
                                      : ", on the centreline";
            if (!item.note.empty()) {
                text += "  [" + item.note + "]";
            }
            s.line("  " + item.name, "", text);
        }
    }
    if (question.derrick()) {
        s.line("Derrick head", "",
               fx(*question.derrick_kg_m, 2) + " m above the keel; " +
                   (question.discharging ? "discharging" : "loading"));
        for (const LiftWeight& lw : question.lift_weights) {
            std::string text = fx(lw.w_t, 1) + " t";
            if (lw.stow_kg_m) {
                text += ", stow Kg " + fx(*lw.stow_kg_m, 2) + " m";
            }
            // A lever that is missing and one of exactly 0 are both left out of the text, so
            // silence here can mean either.
            if (lw.stow_tcg_m && *lw.stow_tcg_m != 0.0) {
                text += ", stow " + lever_words(*lw.stow_tcg_m) + (question.stow_side_assumed ? " (side assumed)" : "");
            }
            if (lw.pickup_tcg_m && *lw.pickup_tcg_m != 0.0) {
                text += ", plumbed " + lever_words(*lw.pickup_tcg_m);
            }
            s.line("  " + lw.name, "", text);
        }
        if (!question.critical_text.empty()) {
            s.line("Critical instant stated", "", question.critical_text);
        }
    }
    if (question.transfer) {
        s.line("Transfer", "",
               gx(question.transfer->w_t) + " t of RD " + fx(question.transfer->rd, 3) + " from " +
                   name_of(question.transfer->from, "tank") + " to " + name_of(question.transfer->to, "tank"));
    }
    if (question.shift) {
        // The weight may be missing while distance and side are known, as when it is to be found.
        // It then shows as a dash, and stage_fsm forms no moment from it.
        s.line("Shift", "",
               (question.shift->w_t ? gx(*question.shift->w_t) : std::string("-")) + " t moved " +
                   gx(question.shift->distance_m) + " m to " + side_word(question.shift->sign) +
                   (question.shift->side_assumed ? " (side assumed)" : ""));
    }
    for (const FsmExtra& extra : question.fsm_extra) {
        s.line(capitalised(extra.label), "", extra.how);
    }
}

// Shows the limits and the means of correction the question offers. The permitted list is printed
// as stated; angles_within_deck_edge may lower it afterwards with a line of its own.
void ListSolver::read_requirement_lines(Stage& s)
{
    if (question.max_list_deg) {
        s.line("Permitted list", "", gx(*question.max_list_deg) + (*question.max_list_deg == 1 ? " degree" : " degrees"));
    }
    if (question.ballast_tank) {
        s.line("Ballast tank available", "", name_of(*question.ballast_tank, "tank"));
    }
    if (question.transfer_tcg_m) {
        s.line("Transfer tanks", "", "centroids " + fx(*question.transfer_tcg_m, 2) + " m each side of the centreline");
    }
    if (question.cargo_split_t) {
        s.line("Cargo to split", "",
               gx(*question.cargo_split_t) + " t, spaces " + ox(question.cargo_split_offset_m, 2) + " m each side");
    }
    if (question.heavy_unit_t) {
        s.line("Heavy unit", "", gx(*question.heavy_unit_t) + " t to be placed to bring her upright");
    }
}

// ---------------------------------------------------------------------------
// Stage "initial"

void ListSolver::stage_initial()
{
    // Finds W and KM by one of three routes, a draught with a box, a draught with the book, or a
    // displacement, then works the free surface, KG and GM from them. If none is open, the stage
    // is skipped and the initial condition stays empty, which later stages have to test for.
    Stage& s = open("initial", "The initial condition",
                    "Enter the table at the TMD (or on the displacement) for W and KM;  KG_solid = KG_fluid - FSM/W "
                    "where the given KG is fluid;  GM = KM - KG");
    // A displacement and a draught after the loss together let identify_water find the water from
    // the table, so the remark that salt water is assumed waits for its outcome.
    const bool loss_pair = question.displacement_after_loss_t && question.tmd_after_loss_m;
    if (!question.water_stated && !loss_pair) {
        s.note(SALT_NOTE);
    }

    std::optional<double> tmd;
    std::optional<double> W;
    std::optional<double> km;
    // Filled only when the table is entered on displacement. It is the draught found there, and
    // initial_results publishes it as her TMD.
    std::optional<double> reading_draught;
    const std::string km_stated_words = question.km_derived      ? "KG + GM, both from the question"
                                        : question.km_from_kb_bm ? "KB + BM, both from the question"
                                                                 : "from the question";

    if (question.kg_by_permitted_list) {
        s.note("No KG is stated (kg_m): the question is answered through the permitted list, as the greatest KG she "
               "may have.");
    }

    // Draughts at the two ends need the LCF and so a book. A box stated this way is refused inside
    // ship(), which leaves only an even keel draught to reach the box branch below.
    if (question.draught_fwd_m && question.draught_aft_m) {
        tmd = tmd_from_draughts(s);
    } else if (question.draught_even_m) {
        tmd = *question.draught_even_m;
        s.line("Even keel", "", "TMD = " + fx(*tmd, 3) + " m");
        results::put(out, "tmd_m", *tmd);
        results::put(out, "tmd_initial_m", *tmd);
    }

    if (tmd && question.box) {
        // Her displacement and KM from her box: W = L B d rho, KB = d/2,
        // BM = B^2 / (12 d).
        const Question::BoxHull& b = *question.box;
        // Set directly, without decide_book, since a box has no table to compare with. It also
        // keeps later lookups, such as the inertia of a transfer tank, away from a book.
        book_applies = false;
        // A box 100 m x 20 m at 6 m in salt water displaces 100 x 20 x 6 x 1.025 = 12300 t.
        W = b.length_m * b.breadth_m * *tmd * question.water.rd();
        s.line("Hull", "", "box-shaped, " + gx(b.length_m) + " x " + gx(b.breadth_m) + " m; no book is read");
        s.line("W = L x B x d x rho",
               gx(b.length_m) + " x " + gx(b.breadth_m) + " x " + fx(*tmd, 3) + " x " + fx(question.water.rd(), 3),
               fx(*W, 1) + " t");
        km = question.km_m;
        if (km) {
            s.line("KM", "", fx(*km, 3) + " m (" + km_stated_words + ")");
        } else {
            // The same formula as in box_km_at, entered with the known draught instead of one
            // found from W, so the initial KM agrees with those of later conditions.
            km = *tmd / 2.0 + b.breadth_m * b.breadth_m / (12.0 * *tmd);
            s.line("KM = d/2 + B^2 / (12 d)",
                   fx(*tmd, 3) + " / 2 + " + gx(b.breadth_m) + "^2 / (12 x " + fx(*tmd, 3) + ")", fx(*km, 3) + " m");
        }
    } else if (tmd) {
        Ship& sh = ship(s);
        const Hydrostatics h = sh.at_draught(*tmd, question.water);
        s.read(h, "initial hydrostatics at the TMD");
        W = h.displacement_t;
        sh.refuse_below_lightship(*W, "the initial displacement (read at her draught)");
        // Run even though the table has just been read: a stated KM must be compared at this
        // draught, and the verdict governs the KM of every later condition.
        decide_book(s, *W, *tmd);
        const KmRead read = km_read(h);
        // The stated KM is used for the initial condition even where the book agrees within the
        // tolerance. The book's own figure then serves only at other displacements.
        km = question.km_m ? question.km_m : read.km;
        if (question.water.kind() == "dock") {
            // In dock water the working is shown as volume x density, so a table without a volume
            // cannot support it and the solve is refused.
            if (!h.volume_m3) {
                throw ValueError("the hydrostatic table gives no underwater volume at " + sentence_figure(*tmd, 3) +
                                 " m, so the displacement in dock water cannot be found");
            }
            s.line("Underwater volume V (fresh water column)", "", fx(*h.volume_m3, 1) + " m3");
            s.line("W = V x rho", fx(*h.volume_m3, 1) + " x " + fx(question.water.rd(), 3), fx(*W, 1) + " t");
        } else {
            s.line("Displacement W", h.displacement_column + " column", fx(*W, 1) + " t");
        }
        s.line("KM", question.km_m ? "" : read.how,
               ox(km, 3) + " m" + (question.km_m ? " (" + km_stated_words + ")" : ""));
        // Where draught and displacement are both stated, the draught wins. A difference of up to
        // 1 t passes without remark; a larger one is noted, and W is left as the table gave it.
        if (question.displacement_t && std::fabs(*question.displacement_t - *W) > 1.0 + MARGIN) {
            s.note("The question also states " + fx(*question.displacement_t, 1) + " t; the draught gives " +
                   fx(*W, 1) + " t. The draught is used.");
        }
        results::put(out, "volume_m3", h.volume_m3);
        results::put(out, "volume_initial_m3", h.volume_m3);
    } else if (question.displacement_t || question.displacement_after_loss_t) {
        if (question.displacement_t) {
            W = *question.displacement_t;
            s.line("Displacement W", "", fx(*W, 1) + " t (given)");
        } else {
            const double lost = question.weight_lost ? std::fabs(question.weight_lost->w_t) : 0.0;
            // Her weight before the loss is rebuilt from the weight after it: 9800 t left after
            // losing 200 t gives 10000 t. The lost weight counts by magnitude, whichever sign it
            // carries, and as 0 when it is not stated.
            W = *question.displacement_after_loss_t + lost;
            s.line("W before the loss = W_after + w lost",
                   fx(*question.displacement_after_loss_t, 1) + " + " + fx(lost, 1), fx(*W, 1) + " t");
        }
        // Has to come before any table is entered, because it may replace question.water, and both
        // the book decision and the KM reading below depend on the water.
        identify_water(s);
        if (!(*W > 0.0)) {
            throw ValueError("the displacement must be above 0 t, not " + sentence_figure(*W, 1) + " t");
        }
        // KM is looked for only when something stated makes use of it. A displacement with free
        // surface alone goes on without a book and leaves KM empty.
        if (question.km_m || question.kg_m || question.gm_m || question.gm_solid_given_m || question.max_list_deg ||
            question.derrick()) {
            // Called for a stated KM as well, even though the table is not needed for that figure:
            // this decides whether later conditions read the book or hold the stated KM.
            decide_book(s, *W);
            if (!question.km_m) {
                const KmAt at = km_at(*W, "initial hydrostatics, entered on displacement", s);
                km = at.km_m;
                reading_draught = at.draught_m;
                s.line("KM", at.source, ox(km, 3) + " m");
            } else {
                km = question.km_m;
                s.line("KM", "", fx(*km, 3) + " m (" + km_stated_words + ")");
            }
        }
    } else {
        // Leaving here keeps displacement_initial_t empty. stage_fsm relies on that to know that
        // moments present initially have not been counted.
        s.skip("No floating condition is stated; the question is about free surface alone.");
        return;
    }
    // Covers the routes by draught as well, where W comes from a table or a box. From here on W is
    // a divisor in FSM / W. The negated comparison also catches a W that is not a number.
    if (!(*W > 0.0)) {
        throw ValueError("the displacement must be above 0 t, not " + sentence_figure(*W, 1) + " t");
    }

    // W and KM are stored first, then the free surface, then KG: initial_kg divides fsm_initial_tm
    // by W and reads km_initial_m, so it cannot go earlier.
    displacement_initial_t = W;
    km_initial_m = km;
    initial_free_surface(s);
    initial_kg(s, *W);

    // Only the key and the title are filled in here. That initial is set at all tells later stages
    // that there is a floating condition to start from.
    Phase p;
    p.key = "initial";
    p.title = "Initial condition";
    initial = p;

    initial_results(reading_draught);
}

// The draught at the LCF, not the mean of the ends, is the one that gives the displacement of a
// trimmed ship. The table is entered once at the plain mean to find the LCF, and the mean is then
// corrected through the trim.
double ListSolver::tmd_from_draughts(Stage& s)
{
    const double F = *question.draught_fwd_m;
    const double A = *question.draught_aft_m;
    Ship& sh = ship(s);
    // The length stated in the question takes the place of the book's. It is a divisor below, so a
    // missing or non-positive one is refused.
    const auto lbp = question.lbp_m ? question.lbp_m : sh.lbp_m();
    if (!lbp || !(*lbp > 0.0)) {
        throw ValueError("draughts forward and aft need an LBP above 0: neither the question nor the book "
                         "states one");
    }
    // Positive when she is deeper aft. The line and the formula keep the sign, while the results
    // hold the magnitude with the direction in words.
    const double trim = A - F;
    const double amd = (A + F) / 2.0;
    const Hydrostatics at_amd = sh.at_draught(amd, question.water);
    s.read(at_amd, "LCF at the apparent mean draught");
    if (!at_amd.lcf_foap_m) {
        throw ValueError("the hydrostatic table gives no LCF at the apparent mean draught " +
                         sentence_figure(amd, 3) + " m, so the true mean draught cannot be found");
    }
    const double lcf = *at_amd.lcf_foap_m;
    // With F = 5 m, A = 6 m, LBP = 140 m and the LCF 68 m foap, the trim is 1 m, the mean 5.5 m
    // and the TMD 5.5 + 1 x (70 - 68) / 140 = 5.514 m. An LCF abaft midships with trim by the
    // stern makes her deeper than the mean, and one forward of midships makes her lighter.
    const double tmd = amd + trim * (*lbp / 2.0 - lcf) / *lbp;
    s.line("Initial trim = A - F", fx(A, 3) + " - " + fx(F, 3), sx(trim, 3) + " m (" + direction_words(trim) + ")");
    s.line("AMD = (A + F) / 2", "(" + fx(A, 3) + " + " + fx(F, 3) + ") / 2", fx(amd, 3) + " m");
    s.line("LCF at AMD", "", fx(lcf, 3) + " m foap");
    s.line("TMD = AMD + trim x (LBP/2 - LCF) / LBP",
           fx(amd, 3) + " + " + sx(trim, 3) + " x (" + fx(*lbp / 2.0, 3) + " - " + fx(lcf, 3) + ") / " +
               fx(*lbp, 2),
           fx(tmd, 4) + " -> " + fx(tmd, 3) + " m");
    results::put(out, "amd_m", amd);
    results::put(out, "trim_m", std::fabs(trim));
    results::put(out, "trim_initial_m", std::fabs(trim));
    results::put(out, "trim_direction", direction_words(trim));
    results::put(out, "lcf_foap_m", lcf);
    results::put(out, "lcf_at_amd_foap_m", lcf);
    results::put(out, "tmd_m", tmd);
    results::put(out, "tmd_initial_m", tmd);
    results::put(out, "lbp_m", *lbp);
    return tmd;
}

// Called last in stage_initial, when every member it reads has been settled. Some may still be
// empty, for instance KG and GM when the question gives neither.
void ListSolver::initial_results(std::optional<double> reading_draught)
{
    results::put(out, "displacement_initial_t", displacement_initial_t);
    results::put(out, "km_initial_m", km_initial_m);
    // The plain initial KG is the effective one, with free surface included; the solid KG has its
    // own key. The initial GM follows the same rule.
    results::put(out, "kg_initial_m", kg_initial_effective_m);
    results::put(out, "kg_solid_initial_m", kg_initial_solid_m);
    results::put(out, "kg_effective_initial_m", kg_initial_effective_m);
    if (fsm_initial_tm != 0.0) {
        results::put(out, "fsm_initial_tm", fsm_initial_tm);
        // The displacement is known to be above 0 here, since stage_initial refuses any other
        // before it stores one.
        results::put(out, "fsc_initial_m", fsm_initial_tm / *displacement_initial_t);
    }
    results::put(out, "gm_initial_m", gm_initial_effective_m);
    results::put(out, "gm_solid_initial_m", gm_initial_solid_m);
    if (reading_draught) {
        results::put(out, "tmd_initial_m", reading_draught);
        // A TMD already published keeps its place; the draught read from the table on displacement
        // only fills a gap.
        if (!out.contains("tmd_m")) {
            results::put(out, "tmd_m", reading_draught);
        }
    }
}

// Tells salt from fresh water by reading the table at the draught after the loss in both and
// seeing which displacement matches the stated one. Without that pair of figures, or with no
// match, the water is left as it was and the salt water note is given.
void ListSolver::identify_water(Stage& s)
{
    if (question.water_stated) {
        return;
    }
    if (!(question.displacement_after_loss_t && question.tmd_after_loss_m)) {
        s.note(SALT_NOTE);
        return;
    }
    const double target = *question.displacement_after_loss_t;
    const double tmd = *question.tmd_after_loss_m;
    double salt_w = 0.0;
    double fresh_w = 0.0;
    try {
        Ship& sh = ship(s);
        // Both readings stay inside the try: a draught outside the table, or no book at all, means
        // only that the water cannot be identified. A damaged book still fails the solve.
        salt_w = sh.at_draught(tmd, Water(SALT_WATER_RD)).displacement_t;
        fresh_w = sh.at_draught(tmd, Water(FRESH_WATER_RD)).displacement_t;
    } catch (const std::exception& error) {
        if (is_damaged_book_error(error)) {
            throw;
        }
        s.note(SALT_NOTE);
        return;
    }
    // The comparison is strict, so a tie goes to salt water. At a draught where salt water gives
    // 10000 t, fresh water gives about 9756 t, and a stated 9757 t is taken as fresh.
    const bool fresh_nearer = std::fabs(fresh_w - target) < std::fabs(salt_w - target);
    const Water nearer(fresh_nearer ? FRESH_WATER_RD : SALT_WATER_RD);
    const double table_w = fresh_nearer ? fresh_w : salt_w;
    // The nearer column must also be close, within 1.5 t inclusive. Otherwise the stated figures
    // fit neither water and nothing is concluded from them.
    if (std::fabs(table_w - target) <= 1.5 + MARGIN) {
        if (!(nearer == question.water)) {
            // Changes the question itself, so that every table reading and box formula after this
            // uses the water that was found.
            question.water = nearer;
            s.note("No water density stated. The worksheet's " + fx(target, 1) + " t at " + fx(tmd, 3) + " m is the " +
                   nearer.label() + " column (" + fx(table_w, 1) + " t), so that water is used.");
        } else {
            s.note("No water density stated; " + fx(target, 1) + " t at " + fx(tmd, 3) + " m matches the " +
                   nearer.label() + " column.");
        }
        return;
    }
    s.note(SALT_NOTE);
}

// Sums into fsm_initial_tm what is slack before anything is done: a deep tank to be discharged,
// compartments to be emptied, and stated moments marked as present. Surfaces that the operation
// creates are left to stage_fsm.
void ListSolver::initial_free_surface(Stage& s)
{
    if (question.deep_tank) {
        const Json& d = *question.deep_tank;
        const auto length = given::num(d, figures::space_length);
        const auto breadth = given::num(d, figures::space_breadth);
        if (length && breadth && *length > 0.0 && *breadth > 0.0) {
            const double i = inertia_rect(*length, *breadth);
            // The RD is that of the liquid in the tank. The water she floats in stands in for it
            // when none is stated, or when the stated one is 0, which would make the free surface
            // vanish.
            double rd = question.water.rd();
            if (auto stated = given::num(d, figures::tank_liquid_rd); stated && *stated != 0.0) {
                rd = *stated;
            }
            const double fsm = i * rd;
            fsm_initial_tm += fsm;
            // Kept so that stage_fsm can take off exactly the moment that was added here when the
            // tank is discharged.
            deep_fsm = DeepFsm{i, rd, fsm};
            s.line("Deep tank i = l b^3 / 12", gx(*length) + " x " + gx(*breadth) + "^3 / 12", fx(i, 1) + " m4");
            const PrintedLine product = printed_line([&](const Shown& p) { return p(i, 1) * rd; }, fsm, 1);
            s.line("Deep tank FSM = i x RD", product.operands.text(i, 1) + " x " + fx(rd, 3),
                   product.result + " t m (present initially)");
            results::put(out, "tank_i_m4", i);
            results::put(out, "deep_tank_fsm_tm", fsm);
        } else {
            s.note("The deep tank is not fully described (its length and breadth are both needed), so its free "
                   "surface cannot be worked.");
        }
    }
    // The compartments count as slack initially only when some are to be emptied. In the other
    // cases the tank's free surface is brought in by tank_geometry.
    if (question.tank && !question.tank_emptied.empty()) {
        const TankGeometry& t = *question.tank;
        const double one = t.inertia_one_m4() * question.tank_rd;
        const int count = static_cast<int>(t.compartment_names().size());
        // All the compartments are counted, not only those to be emptied: three of 64 m4 at RD
        // 1.025 give 3 x 65.6 = 196.8 t m. The rows of tank_geometry then take off 65.6 t m for
        // each one emptied.
        fsm_initial_tm += count * one;
        s.line("Each of the " + std::to_string(count) + " slack compartments, FSM = l (b/n)^3 / 12 x RD",
               gx(t.length_m) + " x " + gx(t.compartment_breadth_m()) + "^3 / 12 x " + fx(question.tank_rd, 3),
               fx(one, 1) + " t m;  " + std::to_string(count) + " x " + fx(one, 1) + " = " + fx(count * one, 1) +
                   " t m present initially");
    }
    // A stated moment is the free surface of her tanks as she lies (the
    // read stage shows it): the initial condition carries it, and every later
    // one through it.
    for (const FsmExtra& extra : question.fsm_extra) {
        if (extra.present_initially) {
            fsm_initial_tm += extra.fsm_tm;
        }
    }
    if (fsm_initial_tm != 0.0) {
        s.line("Free surface present initially", "", fx(fsm_initial_tm, 1) + " t m");
    }
}

// Finds both KG figures, solid and with free surface, from whichever one is known, and GM from
// them. Later conditions need the solid KG, because their own free surfaces are not those of the
// initial one.
void ListSolver::initial_kg(Stage& s, double W)
{
    const double fsc0 = fsm_initial_tm / W;
    std::optional<double> kg = question.kg_m;
    bool fluid = question.kg_is_fluid;
    // A stated KG comes before one worked back from GM, and GM as she lies comes before a solid
    // GM. Working back needs KM; without it KG stays empty.
    if (!kg && question.gm_m && km_initial_m) {
        kg = *km_initial_m - *question.gm_m;
        // A GM as she lies already includes any free surface, so the KG that follows from it is
        // fluid. With no free surface the two are equal and the flag makes no difference to the
        // figures.
        fluid = fsm_initial_tm != 0.0;
        s.line("KG (as she lies) = KM - GM", fx(*km_initial_m, 3) + " - " + fx(*question.gm_m, 3), fx(*kg, 3) + " m");
    } else if (!kg && question.gm_solid_given_m && km_initial_m) {
        kg = *km_initial_m - *question.gm_solid_given_m;
        fluid = false;
        s.line("KG_solid = KM - GM_solid", fx(*km_initial_m, 3) + " - " + fx(*question.gm_solid_given_m, 3),
               fx(*kg, 3) + " m");
    }
    if (kg) {
        if (fluid) {
            kg_initial_effective_m = *kg;
            // With 1230 t m of free surface at 12300 t the correction is 0.1 m, so a fluid KG of
            // 7.5 m has a solid KG of 7.4 m.
            kg_initial_solid_m = *kg - fsc0;
            if (fsm_initial_tm != 0.0) {
                s.line("FSC_initial = FSM / W", fx(fsm_initial_tm, 1) + " / " + fx(W, 1), fx(fsc0, 4) + " m");
                s.line("KG_solid = KG_fluid - FSC", fx(*kg, 3) + " - " + fx(fsc0, 4),
                       fx(*kg_initial_solid_m, 4) + " m");
                s.note("The stated KG is the fluid KG as she lies and already carries the free surface; the solid KG "
                       "is recovered from it before any tank is emptied.");
            }
        } else {
            kg_initial_solid_m = *kg;
            // The reverse case: a solid KG of 7.5 m with the same correction of 0.1 m acts as 7.6
            // m.
            kg_initial_effective_m = *kg + fsc0;
            if (fsm_initial_tm != 0.0) {
                const PrintedLine fsc = printed_line([&](const Shown& p) { return p(fsm_initial_tm, 1) / p(W, 1); },
                                                     fsc0, 4);
                s.line("FSC_initial = FSM / W", fsc.operands.text(fsm_initial_tm, 1) + " / " + fsc.operands.text(W, 1),
                       fsc.result + " m");
                const PrintedLine sum = printed_line([&](const Shown& p) { return p(*kg, 3) + p(fsc0, 4); },
                                                     *kg_initial_effective_m, 4);
                s.line("KG_fluid = KG_solid + FSC", sum.operands.text(*kg, 3) + " + " + sum.operands.text(fsc0, 4),
                       sum.result + " m");
            }
        }
    }
    // Both effective and solid GM need KG and KM. If either is missing they stay empty, except for
    // a GM given on its own, which is taken up below.
    if (kg && km_initial_m) {
        gm_initial_effective_m = *km_initial_m - *kg_initial_effective_m;
        gm_initial_solid_m = *km_initial_m - *kg_initial_solid_m;
        s.line(std::string("GM_initial = KM - KG") + (fsm_initial_tm != 0.0 ? " (fluid)" : ""),
               fx(*km_initial_m, 3) + " - " + fx(*kg_initial_effective_m, 4), fx(*gm_initial_effective_m, 4) + " m");
        // Can speak only where KG was stated as well as GM, since a KG worked back from GM returns
        // the same GM. Differences up to 6 mm are put down to rounding; beyond that KG and KM
        // prevail.
        if (question.gm_m && std::fabs(*question.gm_m - *gm_initial_effective_m) > 0.006 + MARGIN) {
            s.note("The question states GM " + fx(*question.gm_m, 3) + " m where KM - KG gives " +
                   fx(*gm_initial_effective_m, 3) + " m; the question's KG and KM are used.");
        }
    } else if (!kg && question.gm_m) {
        // Without KM no KG can be worked back, but the stated GM is still enough to form the
        // initial listing moment. The solid GM and both KG figures stay empty.
        gm_initial_effective_m = *question.gm_m;
        s.line("GM_initial", "", fx(*question.gm_m, 3) + " m (given; KG not stated)");
    }
}

// ---------------------------------------------------------------------------
// Stage "initial_list"

void ListSolver::stage_initial_list()
{
    // Turns the list she starts with into a signed moment that later conditions carry. A moment
    // stated outright is used before one worked from an angle, and a ship that is upright carries
    // none.
    Stage& s = open("initial_list", "The initial listing moment",
                    "listing moment = W x GM_fluid x tan(list), on the side she lists to");
    // With no list to work from, the deck edge check is made now, as the returns below would miss
    // it and a permitted list still has to be held to the edge. With a list it waits until GM is
    // known to be positive, so that a ship that would loll is refused for that reason first.
    if (!question.list_initial_deg || *question.list_initial_deg == 0.0) {
        angles_within_deck_edge(s);
    }
    if (question.listing_moment_given_tm) {
        listing_moment_initial_tm = *question.listing_moment_given_tm;
        // The magnitude is known but not the side, so the sign of the stored moment means nothing.
        // The flag tells later stages not to name a side from it.
        side_unknown = true;
        s.line("Listing moment", "", fx(listing_moment_initial_tm, 1) + " t m (given; side not stated)");
        results::put(out, "initial_listing_moment_tm", std::fabs(listing_moment_initial_tm));
        return;
    }
    if (!question.list_initial_deg || *question.list_initial_deg == 0.0) {
        s.skip("She is upright to begin with (or no initial list is stated), so the initial listing moment is nil.");
        listing_moment_initial_tm = 0.0;
        return;
    }
    // The moment stays at its starting value of 0, and the skip text tells the reader that the
    // list was not carried on.
    if (!displacement_initial_t || !gm_initial_effective_m) {
        s.skip("An initial list is stated but W or GM is unknown, so its moment cannot be formed.");
        return;
    }
    if (!(*gm_initial_effective_m > 0.0)) {
        throw ValueError("She has no positive GM (" + sx(*gm_initial_effective_m, 4) +
                         " m): she would loll rather than list, so no listing moment can be formed.");
    }
    angles_within_deck_edge(s);
    // With W = 12300 t, GM = 0.5 m and a list of 2 degrees, the moment is 12300 x 0.5 x 0.03492 =
    // 214.8 t m. The side then multiplies it as a sign, positive to starboard, which is also
    // assumed when no side is stated.
    const double t = tan_deg(*question.list_initial_deg);
    listing_moment_initial_tm = *displacement_initial_t * *gm_initial_effective_m * t *
                                question.list_initial_side.value_or(STBD);
    s.line("tan(initial list)", "tan " + fx(*question.list_initial_deg, 2), fx(t, 5));
    s.line("Listing moment = W x GM x tan(list)",
           fx(*displacement_initial_t, 1) + " x " + fx(*gm_initial_effective_m, 4) + " x " +
               fx(t, factor_decimals(*displacement_initial_t * *gm_initial_effective_m, 1, 5)),
           fx(std::fabs(listing_moment_initial_tm), 1) + " t m to " + side_word(listing_moment_initial_tm));
    s.note("A ship already listed carries a listing moment into the table; forgetting it is the error the markers "
           "name most often in this question.");
    results::put(out, "initial_listing_moment_tm", std::fabs(listing_moment_initial_tm));
    results::put(out, "listing_moment_initial_tm", std::fabs(listing_moment_initial_tm));
    results::put(out, "initial_list_side", side_word(listing_moment_initial_tm));
    // When the weight to be shifted is known, the initial list tells how far off the centreline it
    // lies, if it alone causes the list: 214.8 t m over 50 t is 4.30 m. A weight of 0 is passed
    // over, as it would be a divisor.
    if (question.shift && question.shift->w_t && *question.shift->w_t != 0.0) {
        const double d = std::fabs(listing_moment_initial_tm) / std::fabs(*question.shift->w_t);
        s.line("Distance of the weight off the centreline = moment / w",
               fx(std::fabs(listing_moment_initial_tm), 1) + " / " + gx(*question.shift->w_t),
               fx(d, 3) + " m to " + side_word(listing_moment_initial_tm));
        results::put(out, "distance_off_centre_m", d);
    }
}

std::optional<double> ListSolver::deck_edge(double displacement_t, std::optional<double> draught_m) const
{
    // Only a book that has already been opened is used. This method is const and does not open
    // one, so a question that never needed the book has no deck edge to be held to.
    if (!ship_ || book_ruled_out()) {
        return std::nullopt;
    }
    return ship_->deck_edge_deg(displacement_t, draught_m, question.water);
}

// Treats the two angles differently. A stated list is a fact about the ship, so one past the edge
// contradicts the method and is refused; a permitted list is only a limit, so it is lowered and
// the solve goes on.
void ListSolver::angles_within_deck_edge(Stage& s)
{
    if (!displacement_initial_t) {
        return;
    }
    const std::optional<double> dei = deck_edge(*displacement_initial_t, initial_draught());
    if (!dei) {
        return;
    }
    // The initial list is checked where there is one, and otherwise the list the question gives
    // for another purpose. Only one of them is looked at in a call.
    const std::optional<double> stated = question.list_initial_deg ? question.list_initial_deg
                                                                   : question.list_given_deg;
    if (stated && std::fabs(*stated) > *dei + DECK_EDGE_SLACK_DEG) {
        throw ValueError("the stated list of " + gx(std::fabs(*stated)) +
                         " degrees is past her deck edge, which immerses at " + fx(*dei, 2) +
                         " degrees: W x GM x tan(list) does not hold there, so no listing moment can be worked from "
                         "it");
    }
    if (question.max_list_deg && std::fabs(*question.max_list_deg) > *dei + DECK_EDGE_SLACK_DEG) {
        s.line("Permitted list held to her deck edge", "",
               gx(*question.max_list_deg) + " degrees, past her deck edge at " + fx(*dei, 2) +
                   " degrees: the deck edge is the limit");
        // Written back into the question, so that whatever reads the permitted list from here on
        // works with the lowered one. It is rounded to two decimals to match the printed line: an
        // edge at 12.346 degrees turns a permitted 15 into 12.35.
        question.max_list_deg = std::round(*dei * 100.0) / 100.0;
    }
}

}  // namespace stability::problems::list_fsm
