// Stage "fsm": every free surface of the question as i x RD of the liquid in
// its tank, and the base rows that every later condition carries.

#include "stability/problems/list_fsm/list_solver.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/given/given.h"
#include "stability/problems/list_fsm/list_question_parts.h"
#include "stability/given/screens.h"
#include "stability/numfmt.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"
#include "stability/results.h"

#include <cmath>

namespace stability::problems::list_fsm {
namespace {

// The side comes from the sign, starboard positive, and the distance is printed without it. Only
// an exact 0 reads as the centreline; a centroid of 0.001 m would still print as 0.00 m with a
// side.
std::string centroid_note(double centroid)
{
    if (centroid == 0.0) {
        return "on the centreline";
    }
    return "centroid " + fx(std::fabs(centroid), 2) + " m to " + side_word(centroid);
}

// Builds one row for base_items. Weight and free surface moment are both signed: a discharge
// passes both negative so that they cancel what the ship already carries. Fields not set here,
// such as moment_tm, keep the defaults of Item, and a caller that needs them sets them on the
// returned row.
Item make_row(std::string name, double w, std::optional<double> kg, double tcg, double fsm, std::string note = {})
{
    Item item;
    item.name = std::move(name);
    item.w_t = w;
    item.kg_m = kg;
    item.tcg_m = tcg;
    item.fsm_tm = fsm;
    item.note = std::move(note);
    return item;
}

}  // namespace

// Keeps one free surface in fs_sources and prints its line. It adds nothing to base_items, so
// recording a source changes no condition; the caller pushes the row that carries the moment.
void ListSolver::record(Stage& s, const std::string& label, std::optional<double> i, std::optional<double> rd,
                        double fsm, const std::string& how)
{
    fs_sources.push_back({label, i, rd, fsm});
    std::string expression = how;
    // Without words of its own, a source with both i and RD shows the product. shown_for is handed
    // the same formula and the unrounded moment, so the operands are chosen against the figure
    // printed at the end of the line.
    if (expression.empty() && i && rd) {
        const Shown product = shown_for([&](const Shown& p) { return p(*i, 1) * p(*rd, 3); }, fsm, 1);
        expression = product.text(*i, 1) + " x " + product.text(*rd, 3);
    }
    s.line(label, expression, fx(fsm, 1) + " t m");
}

// Fills in capacities and notes on question.items in place, so stage_fsm calls it before it copies
// those items into tank_items and base_items. Called later, the copies would lack both.
void ListSolver::tank_capacities(Stage& s)
{
    // A tank the question gives no capacity for takes the book's, where the
    // question names a book that lists the tank.
    if (question.ship_named) {
        for (Item& item : question.items) {
            if (!item.is_tank || item.capacity_m3) {
                continue;
            }
            const Ship* book = nullptr;
            try {
                book = &ship(s);
            } catch (const std::exception& error) {
                // No such book: the tank keeps no capacity. A damaged book
                // fails the solve in its table's words.
                if (is_damaged_book_error(error)) {
                    throw;
                }
                return;
            }
            // The capacity is passed as unknown, so it has to come from the book under the item's
            // name. The last argument tells a discharge, a negative weight, from a loading.
            const TankCapacity held = tank_capacity(book, item.name, std::nullopt, item.liquid_rd, item.w_t,
                                                    item.w_t < 0.0);
            item.capacity_m3 = held.capacity_m3;
            if (held.note) {
                item.note += "; " + *held.note;
            }
        }
    }
    // Rows into one tank are held against its capacity together; a single
    // row of a stated capacity carries its own note.
    for (const TankTotal& tank : tank_totals(question.items)) {
        if (tank.rows < 2) {
            continue;
        }
        // No book and no name are passed: the capacity was settled row by row, and here only the
        // summed weight is held against it.
        const TankCapacity held =
            tank_capacity(nullptr, std::nullopt, tank.capacity_m3, tank.rd, tank.w_t, tank.w_t < 0.0);
        if (const auto& note = held.note) {
            s.note(tank.name + ", its " + std::to_string(tank.rows) + " rows taken together: " + *note + ".");
        }
    }
}

// Adds the rows and moments that come on top of the initial condition. Free surface that
// initial_free_surface has already counted in fsm_initial_tm is either taken off again by a
// negative row or left alone, never added a second time.
void ListSolver::stage_fsm()
{
    Stage& s = open("fsm", "Free surface moments",
                    "i = l b^3 / 12 per compartment (n equal compartments: l b^3 / (12 n^2) in all);  FSM = i x RD of "
                    "the liquid in the tank, not of the sea");
    flooded_deck(s);

    // deep_fsm is set by initial_free_surface only when the question has a deep tank with both
    // dimensions, so deep_tank can be dereferenced here without its own test.
    if (deep_fsm) {
        const Json& d = *question.deep_tank;
        const auto weight = reading::item_weight(d, figures::list_item_weight, figures::list_item_signed_weight);
        if (!weight) {
            throw ValueError("the deep tank's weight is not stated, so its discharge cannot be worked");
        }
        // The weight is made negative whichever sign it was stated with. Its free surface is
        // negative too, because the initial condition counted it: a tank 10 m long and 12 m broad
        // with liquid of RD 0.9 has i = 1440 m4, adds 1296 t m initially and takes 1296 t m off
        // here.
        base_items.push_back(make_row("deep tank discharged", -std::fabs(*weight), given::num(d, figures::list_item_kg), 0.0,
                                      -deep_fsm->fsm_tm, "removes the weight and its free surface"));
        record(s, "Deep tank FSM removed on discharge = i x RD", deep_fsm->inertia_m4, deep_fsm->rd, deep_fsm->fsm_tm);
    }

    tank_geometry(s);
    transfer_rows(s);

    // A shift whose weight is not stated gives no moment and adds no row; the read stage shows
    // that weight as a dash.
    if (question.shift && question.shift->w_t) {
        const Shift& sh = *question.shift;
        // The sign carries the direction, starboard positive: 20 t moved 6 m with sign -1 gives
        // -120 t m. Only the magnitude is published as shift_moment_tm.
        const double m = *sh.w_t * sh.distance_m * sh.sign;
        Item row = make_row(gx(*sh.w_t) + " t shifted " + gx(sh.distance_m) + " m to " + side_word(sh.sign), 0.0,
                            std::nullopt, 0.0, 0.0, "w x d, the distance moved");
        // Moving a weight already on board leaves the displacement alone, so the row has weight 0
        // and weight x lever would give nothing. The moment is therefore written into the row
        // directly.
        row.moment_tm = m;
        base_items.push_back(row);
        results::put(out, "shift_moment_tm", std::fabs(m));
    }

    tank_capacities(s);
    for (const Item& item : question.items) {
        if (item.is_tank) {
            tank_items.push_back(item);
            // A tank is listed as a source only when its inertia is known and its moment is not 0.
            // Its row goes into base_items below in either case.
            if (item.inertia_m4 && item.fsm_tm != 0.0) {
                record(s, "FSM of " + item.name + " = i x RD", item.inertia_m4, item.liquid_rd, item.fsm_tm);
            }
        } else if (item.fsm_tm != 0.0) {
            // An item that is no tank has no inertia to show, so its note stands as the working.
            // Where it names no liquid, the RD of the water she floats in is listed.
            record(s, "FSM of " + item.name, std::nullopt, item.liquid_rd.value_or(question.water.rd()), item.fsm_tm,
                   item.note);
        }
        base_items.push_back(item);
    }

    for (const FsmExtra& extra : question.fsm_extra) {
        // A moment present initially is already in fsm_initial_tm, and adding it here would count
        // it twice. The exception is a question with no displacement: stage_initial then returned
        // before initial_free_surface ran, so the moment has been counted nowhere yet.
        if (!extra.present_initially || !displacement_initial_t) {
            fsm_stated_total_tm += extra.fsm_tm;
        }
        record(s, capitalised(extra.label), std::nullopt, std::nullopt, extra.fsm_tm, extra.how);
    }

    for (const CompareTank& tank : question.compare_tanks) {
        // Tanks to be compared are recorded but get no row and join no total here, since they are
        // alternatives and not part of her condition.
        record(s, "FSM if " + tank.name + " is opened = i x RD", tank.inertia_m4, tank.rd, tank.fsm_tm);
    }

    if (fs_sources.empty() && fsm_initial_tm == 0.0) {
        s.skip("No slack tank and no free surface stated in this question.");
    } else if (fsm_initial_tm != 0.0) {
        s.line("Of which present in the initial condition", "", fx(fsm_initial_tm, 1) + " t m");
    }
}

// Treats the water as a loaded weight with a free surface. All four dimensions are needed; if one
// is missing, a note is left and no row is added.
void ListSolver::flooded_deck(Stage& s)
{
    if (!question.flooded) {
        return;
    }
    const FloodedDeck& f = *question.flooded;
    if (!f.length_m || !f.breadth_m || !f.depth_m || !f.height_m) {
        s.note("The flooded deck is not fully described (length, breadth, depth of water and deck height are all "
               "needed).");
        return;
    }
    const double L = *f.length_m;
    const double B = *f.breadth_m;
    const double d = *f.depth_m;
    const double h = *f.height_m;
    // With 20 m x 10 m flooded 0.5 m deep at RD 1.025 and the deck 8 m up, the weight is 102.5 t
    // at Kg 8.25 m, i is 20 x 10^3 / 12 = 1666.7 m4 and the moment 1708.3 t m.
    const double weight = L * B * d * f.rd;
    const double kg = h + d / 2.0;
    // The breadth is the dimension that is cubed, so the order of the two arguments matters.
    const double i = inertia_rect(L, B);
    const double fsm = i * f.rd;
    s.line("Water on deck, weight = l x b x d x RD", gx(L) + " x " + gx(B) + " x " + gx(d) + " x " + fx(f.rd, 3),
           fx(weight, 1) + " t");
    s.line("Kg of the water = deck height + d/2", gx(h) + " + " + gx(d) + "/2", fx(kg, 3) + " m");
    s.line("i = l b^3 / 12 (the breadth of the flooded area)", gx(L) + " x " + gx(B) + "^3 / 12", fx(i, 1) + " m4");
    record(s, "FSM of the water on deck = i x RD", i, f.rd, fsm);
    s.note("Water on a deck is added weight WITH free surface, not lost buoyancy; the ship sinks to a new displacement "
           "and the table is re-entered there.");
    base_items.push_back(make_row("water on deck", weight, kg, 0.0, fsm));
    results::put(out, "water_weight_t", weight);
    results::put(out, "water_kg_m", kg);
    results::put(out, "inertia_m4", i);
}

// Works one tank in one of three ways: compartments emptied, one compartment filled, or, failing
// both, a slack tank that adds free surface only. Emptying is tried first and returns, so a fill
// stated beside it is not worked.
void ListSolver::tank_geometry(Stage& s)
{
    if (!question.tank) {
        return;
    }
    const TankGeometry& t = *question.tank;
    const double rd = question.tank_rd;
    const double b = t.compartment_breadth_m();
    // For a tank 12 m x 12 m in 3 compartments across the breadth, b = 4 m, one compartment has 12
    // x 4^3 / 12 = 64 m4 and all three 192 m4. Undivided it would have 1728 m4, which is n^2 = 9
    // times as much.
    const double i_one = t.inertia_one_m4();
    const double i_all = t.inertia_all_m4();
    const double one = i_one * rd;
    const double all = i_all * rd;
    const std::string n_text = std::to_string(t.compartment_count);

    s.line("Compartment breadth", t.divided() ? gx(t.breadth_m) + " / " + n_text : "", gx(b) + " m");
    s.line("i of one compartment = l (b/n)^3 / 12", gx(t.length_m) + " x " + gx(b) + "^3 / 12", fx(i_one, 1) + " m4");
    if (t.divided()) {
        s.line("i of all " + n_text + " compartments slack = n x i_one = l b^3 / (12 n^2)",
               n_text + " x " + shown_for([&](const Shown& p) { return t.compartment_count * p(i_one, 1); }, i_all, 1)
                                    .text(i_one, 1),
               fx(i_all, 1) + " m4");
    } else if (t.compartment_count > 1) {
        s.note("A transverse division does not reduce the free surface at all.");
    }
    if (t.depth_m || question.tank_sounding_m) {
        s.note("The depth of liquid does not enter the free surface moment.");
    }
    results::put(out, "compartments", static_cast<double>(t.compartment_count));
    results::put(out, "inertia_one_m4", i_one);
    results::put(out, "inertia_m4", i_all);
    results::put(out, "fsm_one_compartment_tm", one);
    results::put(out, "fsm_each_compartment_tm", one);
    results::put(out, "fsm_all_compartments_tm", all);

    const std::vector<std::string> names = t.compartment_names();
    if (!question.tank_emptied.empty()) {
        std::optional<double> depth = question.tank_sounding_m;
        // A stated sounding is preferred. Otherwise the ullage is taken from the tank depth, so 6
        // m less 0.5 m leaves 5.5 m of liquid. With neither route the weight removed cannot be
        // known and the solve is refused below.
        if (!depth && question.tank_ullage_m && t.depth_m) {
            depth = *t.depth_m - *question.tank_ullage_m;
            s.line("Depth of liquid = tank depth - ullage", gx(*t.depth_m) + " - " + gx(*question.tank_ullage_m),
                   fx(*depth, 3) + " m");
        }
        if (!depth) {
            throw ValueError("db_tank.depth_m is not stated, and the depth of liquid in the compartments emptied "
                             "cannot be found from their ullage without it");
        }
        // Written as a negated comparison so that a depth that is not a number also stops here.
        if (!(*depth > 0.0)) {
            s.note("The depth of liquid is not above 0 m, so no liquid is taken out of the compartments.");
            return;
        }
        // This is the weight in one compartment: 12 x 4 x 5.5 x 1.025 = 270.6 t. Half the depth
        // serves as Kg, which puts the bottom of the tank at the keel.
        const double weight = t.length_m * b * *depth * rd;
        const double kg = *depth / 2.0;
        s.line("Weight in each compartment = l x (b/n) x depth x RD",
               gx(t.length_m) + " x " + gx(b) + " x " + fx(*depth, 3) + " x " + fx(rd, 3),
               fx(weight, 1) + " t at Kg " + fx(kg, 3) + " m (half the depth of liquid)");
        record(s, "FSM of each compartment = i_one x RD", i_one, rd, one);
        int count = 0;
        for (const std::string& name : question.tank_emptied) {
            // A name that matches no compartment is noted and left out of count, so the totals
            // published below cover only the compartments that gave a row.
            const auto k = t.index_of(name);
            if (!k) {
                s.note("Compartment '" + name + "' not recognised.");
                continue;
            }
            const double c = t.centroid_tcg_m(*k);
            // Weight and moment are both negative. initial_free_surface counted every compartment
            // as slack, so taking off one moment for each compartment emptied leaves those of the
            // others in place.
            base_items.push_back(make_row(names[*k] + " compartment emptied", -weight, kg, c, -one, centroid_note(c)));
            ++count;
        }
        results::put(out, "liquid_depth_m", *depth);
        results::put(out, "weight_each_compartment_t", weight);
        results::put(out, "ballast_kg_m", kg);
        results::put(out, "ballast_removed_t", weight * count);
        results::put(out, "fsm_removed_tm", one * count);
        return;
    }
    if (question.tank_fill_t) {
        int k = 0;
        if (t.divided()) {
            // A fill side other than starboard is taken as port. Compartment 0 is used when the
            // tank is not divided or has no compartment of that name.
            k = t.index_of(question.tank_fill_side == STBD ? "starboard" : "port").value_or(0);
        }
        const double weight = *question.tank_fill_t;
        // The depth follows from the weight: 100 t of RD 0.9 in a compartment 12 m x 4 m stands
        // 100 / 43.2 = 2.315 m deep, with its Kg at 1.157 m.
        const double depth = weight / (t.length_m * b * rd);
        const double kg = depth / 2.0;
        s.line("Depth of liquid = w / (l x (b/n) x RD)",
               gx(weight) + " / (" + gx(t.length_m) + " x " + gx(b) + " x " + fx(rd, 3) + ")",
               fx(depth, 3) + " m, Kg " + fx(kg, 3) + " m");
        // The refusal compares Kg, not the surface, with the tank top. Kg is half the depth of
        // liquid, so a tank 3 m deep is refused once the liquid would stand more than 6 m deep.
        if (t.depth_m && kg > *t.depth_m + 1e-9) {
            throw ValueError("the " + gx(weight) + " t of liquid loaded would stand " + sentence_figure(depth, 3) +
                             " m deep, its Kg of " + sentence_figure(kg, 3) + " m above the tank top at " +
                             sentence_figure(*t.depth_m, 3) + " m: the tank cannot hold it");
        }
        if (t.depth_m) {
            // Short of that refusal, the load is held against the volume of the one compartment, l
            // x (b/n) x depth, and any sentence that comes back is only noted.
            if (const auto erratum =
                    tank_capacity(nullptr, std::nullopt, t.length_m * b * *t.depth_m, rd, weight, false).sentence()) {
                s.note(*erratum);
            }
        }
        record(s, "FSM of the filled compartment = i_one x RD", i_one, rd, one);
        const double c = t.centroid_tcg_m(k);
        // The moment is added in full because this compartment was not slack before:
        // initial_free_surface counts the tank's compartments only when some are to be emptied.
        base_items.push_back(
            make_row("liquid loaded, " + names[k] + " compartment", weight, kg, c, one, centroid_note(c)));
        results::put(out, "oil_depth_m", depth);
        results::put(out, "liquid_depth_m", depth);
        results::put(out, "oil_kg_m", kg);
        results::put(out, "liquid_kg_m", kg);
        return;
    }
    record(s, t.divided() ? "FSM with every compartment slack = " + n_text + " x i_one x RD" : "FSM = i x RD", i_all,
           rd, all);
    // The liquid is taken as already part of her displacement, so the row has no weight and no Kg
    // and brings in only the moment of all the compartments.
    base_items.push_back(make_row("slack tank (free surface only)", 0.0, std::nullopt, 0.0, all));
}

// Writes the transfer as two rows, the same weight off one tank and on to the other, so the
// displacement does not change while KG and the listing moment may.
void ListSolver::transfer_rows(Stage& s)
{
    if (!question.transfer) {
        return;
    }
    const Transfer& t = *question.transfer;
    const struct {
        const Json* tank;
        double sign;
        const char* word;
    } ends[] = {{&t.from, -1.0, "from"}, {&t.to, +1.0, "to"}};
    for (const auto& end : ends) {
        const Json& tank = *end.tank;
        const std::string name = name_of(tank, "tank");
        std::vector<std::string> notes;
        // A tank with no lever to be found is placed on the centreline. Remarks made while finding
        // the lever are gathered and passed on to the stage.
        const double lever = item_lever(tank, &notes).value_or(0.0);
        for (const std::string& note : notes) {
            s.note(note);
        }
        auto i = stated_inertia(tank, false);
        // An inertia stated in the question comes before the book's. The book is also tried while
        // book_applies is undecided, and ship() throws if the question has no book to give.
        if (!i && !book_ruled_out()) {
            if (auto row = ship(s).tank(name)) {
                i = reading::book_number(*row, "free_surface_moment_of_inertia_m4");
            }
        }
        // Without an inertia the moment is 0 and no source is recorded, but the weight row below
        // is still added.
        const double fsm = i ? *i * t.rd : 0.0;
        if (i) {
            record(s, "FSM of " + name + " (slack after the transfer) = i x RD of the oil", i, t.rd, fsm);
        }
        // Only the weight takes the sign of the end. The moment is positive at both ends, because
        // the tank that gives up oil is left slack as well as the one that receives it.
        base_items.push_back(
            make_row(std::string(end.word) + " " + name, end.sign * t.w_t, given::num(tank, figures::list_item_kg), lever,
                     fsm));
    }
    s.note("Both tanks are slack after the transfer, so both free surfaces apply, each corrected by the RD of the oil, "
           "not of the water alongside.");
}

}  // namespace stability::problems::list_fsm
