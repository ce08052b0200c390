// The common stages of every transverse solve: the question, the hull, the
// initial condition, the weights and free surfaces, the final condition, and
// the closing theory stage; the routing between the answering routes.

#include "stability/problems/loll_transverse/loll_solver.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/figures/loll.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/loll_transverse/loll_helpers.h"
#include "stability/results.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace stability::problems::loll {

// The question is parsed once, here, from the JSON. The table store comes in as a pointer that
// stage_hull later hands to named_ship and Ship, so it must stay alive until run() has finished.
LollSolver::LollSolver(std::string id, const Json& given, const TableStore* store_)
    : problem_id(std::move(id)), store(store_), question(given)
{
}

// The counter goes up before it is used, so a stage's number comes from the order in which the
// stages are opened. Opening one out of turn in run() renumbers those after it.
Stage& LollSolver::open(const std::string& key, const std::string& title, const std::string& formula, bool extra)
{
    return working.stage(++stage_count, key, title, formula, extra);
}

// Prints only the figures the hull could supply, so a missing KM, KB or BM leaves no empty row.
// The initial and final stages share it and differ only in the KM and KB labels; where KM came
// from shows beside KM alone.
void LollSolver::metacentre_lines(Stage& s, const Metacentre& m, const std::string& km_label,
                                  const std::string& kb_label)
{
    if (m.km_m) {
        s.line(km_label, m.how, fmx(m.km_m) + " m");
    }
    if (m.kb_m) {
        s.line(kb_label, "", fmx(m.kb_m) + " m");
    }
    if (m.bm_m) {
        s.line("BM = KM - KB", "", fmx(m.bm_m) + " m");
    }
}

// The calls must keep this order. stage_hull fills the hull that the later stages dereference,
// stage_initial sets W and KG, stage_weights builds the item list, and stage_final sums it. Then
// one answering route runs, the first whose test matches, and works from the condition left in the
// members.
Json LollSolver::run()
{
    stage_read();
    require_condition();
    stage_hull();
    require_hull();
    stage_initial();
    stage_weights();
    stage_final();

    // A stated crane count of zero counts as no cranes, so it does not keep a question from the
    // limit route below.
    const bool cranes = question.crane_count && *question.crane_count != 0.0;
    require_lift_needs();
    // A lift needs both the derrick head's Kg and the weight. With only one of them the question
    // passes by both lift routes and may end in the general one.
    const bool lift_stated = question.derrick_kg_m && question.lift_weight_t;
    // These two problem ids outrank whatever figures are present. After them the figures decide,
    // and order matters: a question with parcels and locations is worked as parcels even if it
    // also states a lift.
    if (problem_id == "P-LIST-MOMENT") {
        solve_moment();
    } else if (problem_id == "P-LIST-TRANSFER") {
        solve_transfer();
    } else if (!question.parcels_t.empty() && !question.locations.empty()) {
        solve_parcels();
    } else if (question.total_to_load_t && (question.space_port_m || question.offset_each_m)) {
        solve_split();
    } else if (lift_stated && question.max_list_deg && !cranes &&
               (problem_id == "P-LIST-MAXGM" || problem_id == "P-LIST-LIMIT" || problem_id == "P-MAXLIST")) {
        // A lift becomes a search for the limit only when a permitted list is stated, no cranes
        // are counted and the id is one of these three. The same figures under another id go to
        // solve_derrick.
        solve_limit();
    } else if (lift_stated) {
        solve_derrick();
    } else if (question.transfer) {
        solve_dbtransfer();
    } else {
        solve_loll_and_list();
    }
    // This has to follow the route, because the verdict is drawn from the loll angle the route
    // leaves in the results.
    stage_theory();
    return results();
}

// ---------------------------------------------------------------------------
// Stage 1

void LollSolver::stage_read()
{
    // This stage only echoes the question and calculates nothing from it. Figures that were
    // assumed rather than stated are marked as such, so a reader can tell them apart before they
    // are used.
    Stage& s = open("read", "Read the question",
                    "FSM = i x RD of the liquid IN THE TANK;  FSC = FSM / W;  KG_fluid = KG_solid + FSC;  GM = KM - "
                    "KG_fluid");
    s.line("Water", "", question.water.label());
    if (question.box) {
        std::string text = gx(question.box->length_m) + " x " + gx(question.box->breadth_m) + " m";
        // A depth of zero is treated as no depth at all, so it is not printed.
        if (question.box->depth_m && *question.box->depth_m != 0.0) {
            text += " x " + gx(*question.box->depth_m) + " m deep";
        }
        s.line("Box-shaped vessel", "", text + "; the tables cannot be used, only formulae");
    }
    // Draughts at both ends take precedence over a single draught, which matches the order of
    // choice in initial_draught when a book is open.
    if (question.draught_fwd_m && question.draught_aft_m) {
        s.line("Draughts", "",
               "F " + fx(*question.draught_fwd_m, 3) + " m   A " + fx(*question.draught_aft_m, 3) + " m");
    } else if (question.draught_m) {
        s.line("Draught", "", fx(*question.draught_m, 3) + " m");
    }
    if (question.displacement_t) {
        s.line("Displacement", "", fx(*question.displacement_t, 1) + " t (given)");
    }
    if (question.kg_m) {
        s.line("KG", "", fx(*question.kg_m, 3) + " m (" + (question.kg_is_fluid ? "fluid" : "solid") + ", given)");
    }
    if (question.km_m) {
        s.line("KM", "",
               fx(*question.km_m, 3) + " m (given)" +
                   (question.km_constant ? ", held constant as the question directs" : ""));
    }
    const std::pair<const char*, std::optional<double>> stated[] = {
        {"KB", question.kb_m}, {"BM", question.bm_m}, {"GM", question.gm_m}, {"GM solid", question.gm_solid_m}};
    for (const auto& [label, value] : stated) {
        if (value) {
            s.line(label, "", fx(*value, 3) + " m (given)");
        }
    }
    if (question.observed_loll_deg) {
        std::string text = fx(*question.observed_loll_deg, 2) + " degrees";
        if (question.loll_side) {
            // side_word tells the side from the sign of a number, so the side is cast to double
            // and passed in the same way as a transverse distance.
            text += " to " + side_word(static_cast<double>(*question.loll_side));
        }
        s.line("Observed loll", "", text + " - a loll, not a list: G is on the centreline");
    }
    // A list of zero degrees is the same as no list. When no side is given starboard is printed,
    // and the assumed flag adds the warning to the line.
    if (question.list_initial_deg && *question.list_initial_deg != 0.0) {
        s.line("Initial list", "",
               fx(*question.list_initial_deg, 2) + " degrees to " +
                   side_word(static_cast<double>(question.list_initial_side.value_or(STBD))) +
                   (question.list_initial_side_assumed ? " (side assumed)" : ""));
    }
    if (question.flood) {
        const DeckFlood& f = *question.flood;
        s.line("Water on deck", "",
               gx(f.length_m) + " x " + gx(f.breadth_m) + " m to a depth of " + gx(f.depth_m) + " m, deck " +
                   gx(f.deck_height_m) + " m above the keel, RD " + fx(f.rd, 3));
    }
    for (const Item& item : question.items) {
        std::string text = sfx(item.w_t, 1) + " t";
        if (item.kg_m) {
            text += " at Kg " + fx(*item.kg_m, 2) + " m";
        }
        // The sign of the transverse distance carries the side. The line therefore prints its size
        // and puts the side into words, and a weight on the centreline gets no distance at all.
        if (item.tcg_m != 0.0) {
            text += ", " + fx(std::fabs(item.tcg_m), 2) + " m to " + side_word(item.tcg_m) +
                    (item.side_assumed ? " (side assumed)" : "");
        }
        if (!item.note.empty()) {
            text += "  [" + item.note + "]";
        }
        s.line("  " + item.name, "", text);
    }
    if (question.max_list_deg) {
        s.line("Permitted list", "", gx(*question.max_list_deg) + (*question.max_list_deg == 1 ? " degree" : " degrees"));
    }
    if (!question.water_stated) {
        s.note("No water density stated; salt water (RD 1.025) assumed.");
    }
    for (const std::string& note : question.notes) {
        s.note(note);
    }
    if (question.flood) {
        s.note("Water lying on an intact deck is ADDED WEIGHT WITH FREE SURFACE, not lost buoyancy: the ship sinks to "
               "a new displacement and the table is re-entered there.");
    }
    if (question.rounding_stated) {
        s.note("The question states the rounding convention it wants: KB, BM, KM and GM are taken to two decimals "
               "before they are used.");
    }
}

// ---------------------------------------------------------------------------
// Stage 2

void LollSolver::stage_hull()
{
    // The branches are tried from the most specific to the most general: box dimensions, a solid
    // GM alone, a ship without a book, then a book. Each way out either fills the hull or throws,
    // which the later stages rely on when they dereference it.
    Stage& s = open("hull", "Which hull, and where KM comes from");
    const NamedShip named = named_ship(question.stated, store);
    if (question.box) {
        if (named.kind == NamedShip::Kind::unknown) {
            s.note(unknown_ship_note(named));
        }
        // The tests are written as "not above zero" so that a NaN is refused along with zero and
        // negative sizes.
        if (!(question.box->length_m > 0.0) || !(question.box->breadth_m > 0.0)) {
            throw ValueError("A box-shaped vessel needs a length and a breadth above zero; this one is stated as " +
                             gx(question.box->length_m) + " x " + gx(question.box->breadth_m) + " m.");
        }
        // A stated rounding convention does two things to the hull: it cuts the decimals from 3 to
        // 2 and sets the flag passed last.
        const bool convention = question.rounding_stated;
        hull.emplace("box", question.water, question.box, std::nullopt, question.km_m, question.kb_m, question.bm_m,
                     convention ? 2 : 3, convention);
        s.line("Hull", "", "box-shaped: KB = d/2, BM = B^2 / (12 d), KM = KB + BM");
        s.note(convention ? "The question's own rounding convention is followed, to two decimals."
                          : "A box-shaped vessel is worked to three decimals unless the question states otherwise, "
                            "and it states no rounding; the stability data booklet must not be used for her.");
        if (condition_type() && !(question.box->depth_m && *question.box->depth_m > 0.0)) {
            s.note("No depth is stated for her (box_depth_m), so her deck edge is not known: no angle is judged "
                   "against it and no GZ is worked there.");
        }
        return;
    }
    // A draught counts as stated if there is a single one or a pair. One end draught alone does
    // not count, since no mean can be formed from it.
    const bool draught_stated = question.draught_m || (question.draught_fwd_m && question.draught_aft_m);
    // With a solid GM, no KM and no draught, the fluid GM is a plain subtraction, so no ship needs
    // identifying. If a KM or draught is stated as well, the question goes on to the branches
    // below.
    if (question.gm_solid_m && !question.km_m && !draught_stated) {
        if (named.kind == NamedShip::Kind::unknown) {
            s.note(unknown_ship_note(named));
        }
        hull.emplace("given", question.water, std::nullopt, std::nullopt, std::nullopt, question.kb_m, question.bm_m, 2,
                     false);
        s.line("Hull", "", "the question states the SOLID GM, so the fluid GM is GM_solid - FSC and no table is read");
        return;
    }
    // KM as the question states it, or as KB + BM.
    const StatedKm stated = stated_km(question.km_m, question.kb_m, question.bm_m);
    // A ship named as a box comes here only when no box dimensions were given, because the box
    // branch above has already returned.
    if (named.kind == NamedShip::Kind::unknown || named.kind == NamedShip::Kind::box) {
        // No book describes her: the question's own figures serve, where
        // they are enough.
        if (!stated.km_m && !question.gm_m) {
            // A KM, a KB with a BM, or a GM is enough to go on without a book. With none of these
            // the solve stops here, and the wording depends on whether she was called a box or is
            // simply unknown.
            if (named.kind == NamedShip::Kind::box) {
                throw ValueError("The question names a box-shaped vessel but states neither her length and breadth "
                                 "nor her KM, so KM cannot be found.");
            }
            refuse_unknown_ship(named, "KM", store);
        }
        if (named.kind == NamedShip::Kind::unknown) {
            s.note(unknown_ship_note(named));
        }
        hull.emplace("given", question.water, std::nullopt, std::nullopt, question.km_m, question.kb_m, question.bm_m,
                     2, false);
        s.line("Hull", "", "the question supplies KM (and KB or BM); no table is read");
        return;
    }
    // The reason goes into the working beside the book's title, and at the end of this method it
    // also shows whether the book was only the default.
    auto [key, reason] = infer_book(question.stated);
    std::optional<Ship> ship;
    try {
        ship.emplace(key, question.lbp_m, store);
    } catch (const std::exception& error) {
        // No such book: the question's own figures serve. A damaged one
        // fails the solve in its table's words.
        if (is_damaged_book_error(error)) {
            throw;
        }
        s.note(std::string("The book cannot be opened (") + error.what() + "); the question's own figures are used.");
    }
    // When held is true the question's KM is used for every condition instead of being read again
    // from the book. Three things set it: the question says KM is constant, the book cannot be
    // entered, or the book disagrees with the stated KM.
    bool held = false;
    if (ship && stated.km_m) {
        const std::string table = ship->hydrostatics().name();
        const std::string km_words = stated.words;
        if (question.km_constant) {
            held = true;
            s.note("The question states that KM is to be treated as constant, so it is held at the stated figure for "
                   "every condition.");
        } else {
            // The stated KM is tested against the book at the question's own condition. Agreement
            // shows that the book describes this ship, so KM can be read afresh once weights have
            // moved.
            std::optional<double> book_km;
            // Kept apart from book_km because a book that was entered but gave no KM is a
            // different case from one that could not be entered, and the two lead to different
            // notes.
            bool probed = false;
            try {
                // Displacement is preferred to draught as the way into the book. If neither is
                // set, probed stays false and the stated KM is held.
                if (question.displacement_t) {
                    book_km = km_read(ship->at_displacement(*question.displacement_t, question.water)).km;
                    probed = true;
                } else if (question.draught_m) {
                    book_km = km_read(ship->at_draught(*question.draught_m, question.water)).km;
                    probed = true;
                }
            } catch (const std::exception& error) {
                // Only a failure to enter the table is forgiven here, such as a condition outside
                // its range. A damaged book must stop the solve, or its fault would pass for an
                // ordinary miss.
                if (is_damaged_book_error(error)) {
                    throw;
                }
                probed = false;
            }
            if (!probed) {
                held = true;
                s.note(km_words + " is held throughout; the book cannot be entered for this condition.");
            } else if (book_km_agrees(*stated.km_m, book_km)) {
                s.note(km_words + " agrees with " + table + " at the same condition (" + fx(*book_km, 3) +
                       " m), so the book describes this ship and is read again at the final displacement.");
            } else {
                held = true;
                s.note(km_words + "; " + table + " gives " + fmx(book_km) +
                       " m at the same condition, so the book does not describe this ship and the question's KM is "
                       "held throughout.");
            }
        }
    }
    // A held KM with no draught needs nothing from the book, so the book is dropped. With a
    // draught it is kept, because initial_displacement still reads W from it even though KM is
    // held.
    if (!ship || (held && !draught_stated)) {
        hull.emplace("given", question.water, std::nullopt, std::nullopt, question.km_m, question.kb_m, question.bm_m,
                     2, false);
        s.line("Hull", "", "the question supplies KM (and KB or BM); no table is read");
        return;
    }
    // KM is worked to the decimals its own table column prints. Two is used when the table cannot
    // say.
    int dp = 2;
    try {
        dp = ship->hydrostatics().decimals_of("km_m");
    } catch (const std::exception&) {
        dp = 2;
    }
    // The title is taken now because the ship is moved into the hull on the next statement, while
    // the lines after that still need the name.
    const std::string title = ship->title();
    hull.emplace(held ? "book_held" : "book", question.water, std::nullopt, std::move(ship), question.km_m,
                 question.kb_m, question.bm_m, dp, true);
    s.line("Book", reason, title + ", KM and KB to " + std::to_string(dp) + " decimals");
    if (reason == DEFAULT_BOOK_REASON) {
        // Nothing in the question tells her book: the one taken is said.
        s.note("No ship is named and no figure of hers tells her book: " + title + " is taken as the default.");
    }
}

// ---------------------------------------------------------------------------
// Stage 3

void LollSolver::initial_draught(Stage& s)
{
    // End draughts are turned into a true mean draught only when a book is open, since the LCF
    // comes from its tables. Without a book the single stated draught is used, and it may be
    // absent.
    if (question.draught_fwd_m && question.draught_aft_m && has_ship()) {
        const Ship& ship = *hull->ship;
        const double F = *question.draught_fwd_m;
        const double A = *question.draught_aft_m;
        const double amd = (A + F) / 2.0;
        // Trim is positive by the stern, and the sign must survive into the TMD formula. It is
        // dropped only when the trim is reported.
        const double trim = A - F;
        auto L = ship.lbp_m();
        // LBP is the divisor in the TMD formula, so a missing, zero or negative length is refused
        // here.
        if (!L || !(*L > 0.0)) {
            throw ValueError("No LBP: neither the question nor the book states one, so the true mean draught cannot "
                             "be found.");
        }
        auto lcf = ship.at_draught(amd, question.water).lcf_foap_m;
        if (!lcf) {
            throw ValueError(ship.hydrostatics().name() +
                             " gives no LCF at the mean draught, so the true mean draught cannot be found.");
        }
        // With F 7.000, A 8.000, LBP 180 and LCF 85 m forward of the after perpendicular, the AMD
        // is 7.500 and the trim +1.000. The correction is 1 x (90 - 85) / 180 = 0.0278, so the TMD
        // is 7.5278, rounded to 7.528 m.
        const double tmd_exact = amd + trim * (*L / 2.0 - *lcf) / *L;
        // The rounded draught is the one stored, so the tables are entered with the same figure
        // the working shows.
        const double tmd = round_half_up(tmd_exact, 3);
        s.line("Trim = A - F", fx(A, 3) + " - " + fx(F, 3), sfx(trim, 3) + " m");
        s.line("AMD = (A + F) / 2", "(" + fx(A, 3) + " + " + fx(F, 3) + ") / 2", fx(amd, 3) + " m");
        s.line("LCF at the AMD", "", fx(*lcf, 3) + " m foap");
        s.line("TMD = AMD + trim x (LBP/2 - LCF) / LBP",
               fx(amd, 3) + " + " + sfx(trim, 3) + " x (" + fx(*L / 2.0, 3) + " - " + fx(*lcf, 3) + ") / " +
                   fx(*L, 2),
               fx(tmd_exact, 4) + " -> " + fx(tmd, 3) + " m");
        results::put(out, "amd_m", amd);
        results::put(out, {"trim_m", "trim_initial_m"}, std::fabs(trim));
        results::put(out, {"lcf_at_amd_foap_m", "lcf_at_amd_m"}, *lcf);
        results::put(out, "lbp_m", *L);
        draught_initial_m = tmd;
    } else {
        draught_initial_m = question.draught_m;
    }
}

// Fills whichever of W and draught is missing from the other. A stated displacement always wins;
// if a draught is stated too, both stand as given and neither is worked from the other.
void LollSolver::initial_displacement(Stage& s)
{
    if (question.displacement_t) {
        displacement_initial_t = question.displacement_t;
        s.line("Displacement W", "", fx(*displacement_initial_t, 1) + " t (given)");
        if (!draught_initial_m) {
            draught_initial_m = hull->draught_at(*displacement_initial_t);
            if (draught_initial_m) {
                s.line("Draught at that displacement", "", fx(*draught_initial_m, 4) + " m");
            }
        }
        return;
    }
    // With neither figure W stays empty. That is not an error: stage_final then works the geometry
    // alone.
    if (!draught_initial_m) {
        return;
    }
    // For a box W comes straight from her dimensions: 100 x 20 x 5 m in salt water of RD 1.025
    // gives 10250 t.
    if (hull->kind == "box" && hull->box) {
        const Box& b = *hull->box;
        displacement_initial_t = b.length_m * b.breadth_m * *draught_initial_m * question.water.rd();
        s.line("W = L x B x d x rho",
               gx(b.length_m) + " x " + gx(b.breadth_m) + " x " + gx(*draught_initial_m) + " x " +
                   fx(question.water.rd(), 3),
               fx(*displacement_initial_t, 1) + " t");
        return;
    }
    // A hull that is neither a box nor backed by a book cannot turn a draught into a displacement,
    // so W stays empty for her even when a draught is known.
    if (has_ship()) {
        Hydrostatics h = hull->ship->at_draught(*draught_initial_m, question.water);
        s.read(h, "initial hydrostatics at the true mean draught");
        displacement_initial_t = h.displacement_t;
        hull->refuse_below_lightship(*displacement_initial_t, "the initial displacement (read at her draught)");
        s.line("Displacement W", h.displacement_column + " column", fx(*displacement_initial_t, 1) + " t");
        results::put(out, "displacement_sw_at_draught_t", h.displacement_sw_t);
        results::put(out, {"volume_initial_m3", "initial_volume_m3"}, h.volume_m3);
        if (question.water.kind() != "salt") {
            results::put(out, "displacement_initial_fw_t", *displacement_initial_t);
        }
        // The reading is moved out last, after its figures have been used above. final_results
        // looks at it again for the salt-water column.
        initial_reading = std::move(h);
    }
}

namespace {

/// Refuses a box floating at or above her depth, in the bilging unit's
/// words: the deck is under water and the box formulas no longer hold.
void refuse_deck_under_water(const Hull& hull, std::optional<double> draught_m)
{
    if (hull.kind != "box" || !hull.box || !hull.box->depth_m || !draught_m) {
        return;
    }
    const double depth = *hull.box->depth_m;
    // A depth of zero counts as unstated and is let through. A draught exactly equal to the depth
    // is refused, as the deck is then awash.
    if (depth > 0.0 && *draught_m >= depth) {
        throw ValueError("the draught of " + gx(*draught_m) + " m is not below the depth of " + gx(depth) +
                         " m: the deck would be under water before any damage");
    }
}

}  // namespace

void LollSolver::stage_initial()
{
    Stage& s = open("initial", "The initial condition",
                    "Enter on the true mean draught for W;  read KM and KB together so that BM = KM - KB");
    // Draught comes before displacement because W may have to be found from it. The deck check
    // comes after both, since a box given only by her displacement gets her draught in the second
    // call.
    initial_draught(s);
    initial_displacement(s);
    refuse_deck_under_water(*hull, draught_initial_m);
    if (!displacement_initial_t) {
        s.note("No floating condition is stated; the answer rests on the geometry alone - KM, KG and BM as the "
               "question gives them.");
    }
    // Both figures are passed although either may be empty, as a KM stated by the question needs
    // neither.
    metacentre_initial = hull->metacentre(displacement_initial_t, draught_initial_m);
    metacentre_lines(s, metacentre_initial, "KM (initial)", "KB (initial)");
    results::put(out, {"displacement_initial_t", "initial_displacement_t"}, displacement_initial_t);
    results::put(out, "km_initial_m", metacentre_initial.km_m);
    results::put(out, "kb_initial_m", metacentre_initial.kb_m);
    results::put(out, "bm_initial_m", metacentre_initial.bm_m);
    results::put(out, {"tmd_initial_m", "draught_initial_m"}, draught_initial_m);
    initial_kg(s);
    // This comes last because it needs the draught and displacement, and because it may lower the
    // permitted list that the answering routes read.
    angles_within_deck_edge(s);
}

void LollSolver::angles_within_deck_edge(Stage& s)
{
    // A weight lifted off her is part of what she displaces: a box's
    // displacement is formed here from her dimensions, after the question's
    // screens have run.
    if (question.discharging && question.lift_weight_t && displacement_initial_t &&
        *question.lift_weight_t >= *displacement_initial_t) {
        // Equal weights are refused too: taking off exactly W would leave a displacement of zero.
        throw ValueError("the weight lifted (" + std::string(::stability::figures::lift_weight.main_name()) + ") of " +
                         sentence_figure(*question.lift_weight_t, 1) + " t is discharged from a ship of " +
                         sentence_figure(*displacement_initial_t, 1) +
                         " t: she cannot lift off all she weighs, so the question's figures cannot all be right");
    }
    // Without a known deck edge there is nothing to compare against, so both angles pass as
    // stated.
    const std::optional<double> dei = hull->deck_edge_deg(draught_initial_m, displacement_initial_t);
    if (!dei) {
        return;
    }
    // The two angles are treated differently. A stated list is a fact the listing moment is worked
    // from, so one past the deck edge is refused, while a permitted list is only a ceiling and can
    // be lowered. The slack keeps a list stated right at the edge from failing on rounding.
    if (question.list_initial_deg && *question.list_initial_deg > *dei + DECK_EDGE_SLACK_DEG) {
        throw ValueError("the stated list of " + gx(*question.list_initial_deg) +
                         " degrees is past her deck edge, which immerses at " + fx(*dei, 2) +
                         " degrees: W x GM x tan(list) does not hold there, so no listing moment can be worked from "
                         "it");
    }
    if (question.max_list_deg && *question.max_list_deg > *dei + DECK_EDGE_SLACK_DEG) {
        s.line("Permitted list held to her deck edge", "",
               gx(*question.max_list_deg) + " degrees, past her deck edge at " + fx(*dei, 2) +
                   " degrees: the deck edge is the limit");
        // This overwrites the question's own figure, so every route after this uses the lower
        // limit, while the first stage has already printed the original. A deck edge at 14.036
        // degrees becomes a limit of 14.04.
        question.max_list_deg = std::round(*dei * 100.0) / 100.0;
    }
}

// ---------------------------------------------------------------------------
// Stage 4

void LollSolver::stage_weights()
{
    Stage& s = open("weights", "Weights and free surface moments",
                    "i = l b^3 / 12 per compartment (n equal compartments: l b^3 / (12 n^2) in all);  FSM = i x RD of "
                    "the liquid in the tank");
    // The working list starts as a copy, so the rows added here for flood water, holds and tanks
    // never mix with the question's own items.
    items = question.items;
    // The deck cargo on arrival is the sum of its rows.
    std::optional<double> arrival;
    // Deck cargo rows are recognised by the word "absorption" in their note. Changing that wording
    // where the items are made would silently empty the arrival weight.
    for (const Item& item : question.items) {
        if (given::contains(item.note, "absorption")) {
            s.line("  " + item.name + " on arrival", item.note, fx(item.w_t, 1) + " t");
            // The total starts at the first matching row, so it stays empty, not zero, when there
            // is no such cargo.
            arrival = arrival.value_or(0.0) + item.w_t;
        }
    }
    results::put(out, "deck_cargo_arrival_t", arrival);
    results::put(out, "arrival_weight_t", arrival);
    book_tank_capacities(s);
    if (question.flood) {
        deck_flood_row(s, *question.flood);
    }
    if (question.flood_tabulated) {
        const TabulatedFlood& f = *question.flood_tabulated;
        // Volume and inertia are both multiplied by the RD of the flood liquid, not of the water
        // she floats in. At RD 1.025, 500 m3 weighs 512.5 t and an inertia of 1200 m4 gives an FSM
        // of 1230 t m. With no inertia tabulated the FSM is zero.
        const double weight = f.volume_m3 * f.rd;
        const double fsm_hold = f.inertia_m4 ? *f.inertia_m4 * f.rd : 0.0;
        s.line(f.name + ": weight = tabulated volume x RD", gx(f.volume_m3) + " x " + fx(f.rd, 3),
               fx(weight, 1) + " t");
        if (f.inertia_m4) {
            s.line("FSM = tabulated i x RD", gx(*f.inertia_m4) + " x " + fx(f.rd, 3), fx(fsm_hold, 1) + " t m");
        }
        items.push_back(Item{f.name, weight, f.kg_m, 0.0, fsm_hold, ""});
        results::put(out, "water_weight_t", weight);
        results::put(out, "water_kg_m", f.kg_m);
    }
    for (const BallastHold& b : question.ballast_holds) {
        ballast_hold_row(s, b);
    }
    if (question.tank) {
        slack_tank_row(s, *question.tank);
    }
    if (question.fsm_stated_tm && *question.fsm_stated_tm != 0.0) {
        s.line("Free surface moment stated", "", fx(*question.fsm_stated_tm, 1) + " t m");
        // A stated moment joins the list as an item with no weight and no Kg. stage_final then
        // adds it to the FSM without changing W, and the missing Kg does not spoil the vertical
        // moments because the weight is zero.
        items.push_back(Item{"free surface stated", 0.0, std::nullopt, 0.0, *question.fsm_stated_tm, ""});
    }
    default_notes(s);
    // This test has to follow every step that can add an item, a line or a note, otherwise the
    // stage could be marked as skipped while it holds rows.
    if (items.empty()) {
        s.skip("No weight or free surface enters the weight table in this stage.");
    } else if (s.lines.empty() && s.notes.empty()) {
        s.note("The weights are listed with their moments in the next stage.");
    }
}

// ---------------------------------------------------------------------------
// Stage 5

void LollSolver::stage_final()
{
    Stage& s = open("final", "The condition she finishes in",
                    "KG_solid = moments / W;  FSC = FSM / W;  KG_fluid = KG_solid + FSC;  GM = KM - KG_fluid, KM read "
                    "at the FINAL displacement");
    // Every formula below divides by W, so without one the stage hands over to the geometry route
    // and returns.
    if (!displacement_initial_t) {
        final_geometry_only(s);
        return;
    }

    double total = *displacement_initial_t;
    // The sum of moments is usable only if the initial KG is known and every item that has weight
    // also has a Kg. One gap makes the whole sum incomplete, whereas an item of zero weight may
    // lack a Kg.
    bool moments_known = kg_initial_m.has_value();
    double moment = kg_initial_m ? *displacement_initial_t * *kg_initial_m : 0.0;
    fsm_tm = 0.0;
    for (const Item& item : items) {
        // Weights carry their sign, so a discharge enters as a negative figure and lowers both the
        // displacement and the moments.
        total += item.w_t;
        fsm_tm += item.fsm_tm;
        if (item.kg_m) {
            moment += item.w_t * *item.kg_m;
        } else if (item.w_t != 0.0) {
            moments_known = false;
        }
    }
    // Everything after this divides by the final displacement, so zero, negative and NaN totals
    // must stop here.
    if (!(total > 0.0)) {
        throw ValueError("The final displacement works out at " + sentence_figure(total, 1) +
                         " t, so there is no ship left afloat to work: check the weights discharged.");
    }
    displacement_final_t = total;
    hull->refuse_below_lightship(total, "the final displacement");
    // A stated FSC is used only when the items bring no free surface moment of their own. Turning
    // it into a moment lets the division below give it back unchanged: 0.12 m x 10000 t = 1200 t
    // m, and 1200 / 10000 = 0.12 m.
    if (fsm_tm == 0.0 && question.fsc_stated_m) {
        fsm_tm = *question.fsc_stated_m * *displacement_final_t;
        s.line("FSM = FSC x W (the correction is what the question states)",
               gx(*question.fsc_stated_m) + " x " + fx(*displacement_final_t, 1), fx(fsm_tm, 1) + " t m");
    }
    final_item_lines(s);
    s.line("W (final)", "", fx(*displacement_final_t, 1) + " t");
    if (moments_known) {
        // Loading 500 t at Kg 12 m into a ship of 10000 t with KG 8 m gives moments of 80000 +
        // 6000 = 86000 t m over 10500 t, so KG_solid is 8.1905 m.
        kg_solid_m = moment / *displacement_final_t;
        s.line("Sum of vertical moments (solid)", "", fx(moment, 1) + " t m");
        s.line("KG_solid = moments / W", fx(moment, 1) + " / " + fx(*displacement_final_t, 1),
               fx(*kg_solid_m, 4) + " m");
        results::put(out, {"vertical_moment_tm", "total_vertical_moment_tm", "moment_tm"}, moment);
    } else {
        // An incomplete sum of moments is dropped and the initial KG carried on. That may itself
        // be empty, in which case GM is taken from the initial GM further down.
        kg_solid_m = kg_initial_m;
    }
    fsc_m = fsm_tm / *displacement_final_t;
    if (fsm_tm != 0.0) {
        s.line("Total free surface moment", "", fx(fsm_tm, 1) + " t m");
        // The rounding here shapes only the printed line. fsc_m keeps its full value for KG_fluid
        // and GM, and the same holds for the KG and GM lines below.
        const RoundedTrue fsc_text = rounded_true(fsc_m, 4);
        const Shown ratio = shown_for([&](const Shown& q) { return q(fsm_tm, 1) / q(*displacement_final_t, 1); }, fsc_m,
                                      fsc_text.decimals);
        s.line("FSC = FSM / W", ratio.text(fsm_tm, 1) + " / " + ratio.text(*displacement_final_t, 1),
               fsc_text.text + " m");
    }
    if (kg_solid_m) {
        kg_fluid_m = *kg_solid_m + fsc_m;
        if (fsm_tm != 0.0) {
            const RoundedTrue kg_text = rounded_true(*kg_fluid_m, 4);
            const Shown sum = shown_for([&](const Shown& q) { return q(*kg_solid_m, 4) + q(fsc_m, 4); }, *kg_fluid_m,
                                        kg_text.decimals);
            s.line("KG_fluid = KG_solid + FSC", sum.text(*kg_solid_m, 4) + " + " + sum.text(fsc_m, 4),
                   kg_text.text + " m");
        }
    }
    // With no items she still floats at her initial draught, so it is passed along. Once there are
    // items that draught no longer belongs to the displacement and must not be used, so the hull
    // works from W alone.
    metacentre_final = items.empty() ? hull->metacentre(*displacement_final_t, draught_initial_m)
                                     : hull->metacentre(*displacement_final_t);
    metacentre_lines(s, metacentre_final, "KM at the final displacement", "KB");
    if (metacentre_final.km_m && kg_fluid_m) {
        gm_final_m = *metacentre_final.km_m - *kg_fluid_m;
        // The solid GM leaves out the free surface, so it exceeds the fluid GM by exactly the FSC.
        // Reading kg_solid_m is valid here because this method fills kg_fluid_m only from it.
        gm_solid_final_m = *metacentre_final.km_m - *kg_solid_m;
        const RoundedTrue gm_text = rounded_true(*gm_final_m, 4, true);
        const Shown difference = shown_for(
            [&](const Shown& q) { return q(*metacentre_final.km_m, 4) - q(*kg_fluid_m, 4); }, *gm_final_m,
            gm_text.decimals);
        s.line("GM = KM - KG_fluid",
               difference.text(*metacentre_final.km_m, 4) + " - " + difference.text(*kg_fluid_m, 4),
               gm_text.text + " m");
    } else if (gm_initial_m) {
        // When KM or KG is missing but an initial GM is known, the free surface correction alone
        // is taken off it: 0.50 - 0.12 gives 0.38 m.
        gm_final_m = *gm_initial_m - fsc_m;
    }
    draught_final_m = metacentre_final.draught_m ? metacentre_final.draught_m : hull->draught_at(*displacement_final_t);
    // The deck check is repeated because weights added since the initial condition can sink a box
    // past her depth.
    refuse_deck_under_water(*hull, draught_final_m);

    // This follows the GM, the displacement and the draught, so all three are settled before it
    // runs. The geometry route ends with the same call.
    form_start();

    final_results();
}

// Without a displacement there is no FSM / W to work, so the solid and fluid KG are set to the
// same figure and the weight table plays no part. GM is KM - KG when both are known, otherwise the
// initial GM, which may be empty.
void LollSolver::final_geometry_only(Stage& s)
{
    metacentre_final = hull->metacentre(std::nullopt, draught_initial_m);
    kg_solid_m = kg_initial_m;
    kg_fluid_m = kg_initial_m;
    if (metacentre_final.km_m && kg_initial_m) {
        gm_final_m = *metacentre_final.km_m - *kg_initial_m;
        const PrintedLine difference = printed_line(
            [&](const Shown& p) { return p(*metacentre_final.km_m, 3) - p(*kg_initial_m, 3); }, *gm_final_m, 4, true);
        s.line("GM = KM - KG",
               difference.operands.text(*metacentre_final.km_m, 3) + " - " + difference.operands.text(*kg_initial_m, 3),
               difference.result + " m");
    } else {
        gm_final_m = gm_initial_m;
    }
    s.note("No displacement is stated, so the answer is the geometry alone.");
    results::put(out, "km_m", metacentre_final.km_m);
    results::put(out, "kb_m", metacentre_final.kb_m);
    results::put(out, "bm_m", metacentre_final.bm_m);
    results::put(out, {"kg_m", "kg_final_m"}, kg_initial_m);
    // The hull's own draught is preferred, and the initial one stands in when it has none. No
    // weight has changed her floating condition on this route.
    draught_final_m = metacentre_final.draught_m ? metacentre_final.draught_m : draught_initial_m;
    form_start();
}

void LollSolver::final_item_lines(Stage& s) const
{
    for (const Item& item : items) {
        // A free surface with no weight of its own (a slack tank whose
        // contents are already in the displacement) shows its FSM alone.
        const bool surface_only = item.w_t == 0.0 && !item.kg_m && item.fsm_tm != 0.0;
        std::string result;
        if (item.kg_m) {
            result += fx(item.w_t * *item.kg_m, 1) + " t m";
        }
        if (item.fsm_tm != 0.0) {
            // The separator is there to divide the FSM from the vertical moment before it. A row
            // that shows a free surface alone has nothing to divide, so it goes without.
            result += (surface_only ? "FSM " : ";  FSM ") + sfx(item.fsm_tm, 1) + " t m";
        }
        if (!item.note.empty()) {
            result += "  [" + item.note + "]";
        }
        // A free surface row leaves the weight and Kg column blank, so that it does not read as 0
        // t loaded somewhere.
        s.line("  " + item.name, surface_only ? std::string() : sfx(item.w_t, 1) + " t x Kg " + fmx(item.kg_m), result);
    }
}

// Several figures are stored under more than one name, so an answer can be looked up by whichever
// name is asked for. A figure added here should keep its names together in one call, so that they
// cannot drift apart.
void LollSolver::final_results()
{
    results::put(out, {"displacement_final_t", "final_displacement_t"}, displacement_final_t);
    results::put(out, {"km_m", "km_final_m", "kmt_m"}, metacentre_final.km_m);
    results::put(out, "kb_m", metacentre_final.kb_m);
    results::put(out, "bm_m", metacentre_final.bm_m);
    results::put(out, {"kg_solid_m", "kg_solid_final_m"}, kg_solid_m);
    results::put(out, {"kg_final_m", "kg_fluid_m", "fluid_kg_m", "kg_effective_m", "kg_fluid_final_m"}, kg_fluid_m);
    // With no free surface both keys are left out instead of being reported as zero.
    if (fsm_tm != 0.0) {
        results::put(out, {"fsm_tm", "total_fsm_tm"}, fsm_tm);
        results::put(out, "fsc_m", fsc_m);
    }
    results::put(out, "gm_solid_final_m", gm_solid_final_m);
    results::put(out, {"draught_final_m", "final_draught_m", "tmd_final_m"}, draught_final_m);
    results::put(out, {"volume_final_m3", "final_volume_m3"}, metacentre_final.volume_m3);
    // Outside salt water her real displacement differs from the table's salt-water column, so both
    // are reported. The equivalent figure is her volume times the salt-water RD: at 1.025, 10000
    // m3 gives 10250 t.
    if (question.water.kind() != "salt") {
        if (metacentre_final.hydrostatics && metacentre_final.hydrostatics->displacement_sw_t) {
            if (metacentre_final.volume_m3) {
                results::put(out, "equivalent_sw_displacement_t", *metacentre_final.volume_m3 * SALT_WATER_RD);
            }
            results::put(out, "table_displacement_sw_t", metacentre_final.hydrostatics->displacement_sw_t);
        }
        // The initial reading exists only when W was read from a book at her draught. It is absent
        // when the displacement was stated or she is a box.
        if (initial_reading && initial_reading->displacement_sw_t) {
            results::put(out, "table_displacement_sw_t", initial_reading->displacement_sw_t);
        }
    }
}

// ---------------------------------------------------------------------------
// Theory and results

void LollSolver::stage_theory()
{
    Stage& s = open("theory", "A loll is not a list", "", true);
    for (const char* text : LOLL_THEORY) {
        s.note(text);
    }
    // The key is looked for before it is indexed, and the type is checked before the conversion,
    // because a route may leave the angle out or store something that is not a number.
    auto nonzero = [&](const char* name) {
        return out.contains(name) && out[name].is_number() && out[name].get<double>() != 0.0;
    };
    // An angle to either side counts, since only zero is ruled out. Upright ships and plain lists
    // that leave neither angle in the results get the theory notes but no verdict, condition or
    // cure.
    if (nonzero("angle_of_loll_deg") || nonzero("loll_deg")) {
        s.line("Verdict", "", "She is lolling: the GM is negative and G is on the centreline. The condition is "
                              "dangerous.");
        results::put(out, "condition", std::string("lolling"));
        results::put(out, "cure",
                     std::string("lower G: press up the slack tanks on the low side first, one at a time"));
    }
}

// The problem id and programme are added last, after every stage has written its figures, and
// finish() then supplies the value that run() returns.
Json LollSolver::results()
{
    results::put(out, "problem", Json(problem_id));
    results::put(out, "programme", Json(programme));
    return finish();
}

}  // namespace stability::problems::loll
